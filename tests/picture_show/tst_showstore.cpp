// SPDX-License-Identifier: GPL-3.0-or-later
// The show store: which keys are read and written, in which order, with which
// defaults, and how the readers turn stored text into numbers.
#include "showstore.h"
#include "showtestsupport.h"
#include "testcase.h"
#include "testsupport.h"
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <limits>

using showtest::AccessLog;
using showtest::readBack;
using showtest::stored;

// Tests that check the order of accesses prepare stored values first, make the AccessLog next, and
// then call ShowStore, so the expected lines hold nothing from the set-up.
class TestShowStore : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no test sees values
    // another one stored.
    void init() { showtest::emptyStore(); }

    void emptyStoreGivesTheDefaults()
    {
        AccessLog log;
        QCOMPARE(ShowStore::readHowMany(), 0);
        // An entry never written reads as the text 0, while a blanked one reads as empty text; the
        // two can be told apart.
        QCOMPARE(ShowStore::readEntry(1), QString("0"));
        QCOMPARE(ShowStore::readDelayText(), QString("5"));
        QCOMPARE(ShowStore::readDelaySeconds(), 5);
        QCOMPARE(ShowStore::readAutoStart(), false);
        QCOMPARE(ShowStore::readShowFile(), true);
        // Nothing is cached: readDelayText and readDelaySeconds each go to the store, which gives
        // two settings/delay lines.
        QCOMPARE(log.lines(), QStringList({"read pictures/HowMany", "read pictures/1",
                                           "read settings/delay", "read settings/delay",
                                           "read settings/autostart", "read settings/showfile"}));
        QVERIFY(!QFileInfo::exists(showtest::storeFile())); // reading writes nothing
    }

    void twoAppendsWriteTheCountBeforeEachEntry()
    {
        AccessLog log;
        ShowStore::appendEntry(1, "/pics/a.jpg");
        ShowStore::appendEntry(2, "/pics/b.jpg");
        // No read line appears, since the number passed to appendEntry is itself written as the
        // new count. The count goes first each time, so swapping the two writes fails here.
        QCOMPARE(log.lines(),
                 QStringList({"write pictures/HowMany=1", "write pictures/1=/pics/a.jpg",
                              "write pictures/HowMany=2", "write pictures/2=/pics/b.jpg"}));
        QCOMPARE(readBack("pictures", "HowMany"), QString("2"));
        QCOMPARE(readBack("pictures", "1"), QString("/pics/a.jpg"));
        QCOMPARE(readBack("pictures", "2"), QString("/pics/b.jpg"));
    }

    void clearBlanksEveryEntryThenTheCount()
    {
        // Four entries are stored under a count of 3, so entry 4 shows that blanking stops at the
        // count and doesn't run on to whatever keys exist.
        for (int n = 1; n <= 4; ++n)
            stored("pictures", QString::number(n), QString("/p/%1.jpg").arg(n));
        stored("pictures", "HowMany", "3");
        AccessLog log;
        ShowStore::blankEntries(ShowStore::readHowMany());
        // With 3 passed in, entries 1 to 3 are blanked in rising order and the count is set to 0
        // last. The leading read comes from the readHowMany call in the argument.
        QCOMPARE(log.lines(),
                 QStringList({"read pictures/HowMany", "write pictures/1=", "write pictures/2=",
                              "write pictures/3=", "write pictures/HowMany=0"}));
        // The keys stay, blank: a cleared entry reads "", not the default.
        QCOMPARE(readBack("pictures", "1"), QString(""));
        QCOMPARE(readBack("pictures", "3"), QString(""));
        QCOMPARE(ShowStore::readEntry(2), QString(""));
        QCOMPARE(readBack("pictures", "4"), QString("/p/4.jpg")); // above N: untouched
        QCOMPARE(readBack("pictures", "HowMany"), QString("0"));

        // The next append overwrites entry 1; 2 and 3 stay blank.
        ShowStore::appendEntry(1, "/new.jpg");
        QCOMPARE(readBack("pictures", "HowMany"), QString("1"));
        QCOMPARE(readBack("pictures", "1"), QString("/new.jpg"));
        QCOMPARE(readBack("pictures", "2"), QString(""));
    }

    void clearOfANegativeCountBlanksNothing()
    {
        stored("pictures", "1", "/p/1.jpg");
        // readHowMany hands -2 on unchanged. No entry lies between 1 and -2, so entry 1 keeps its
        // path, yet the count is still put back to 0.
        stored("pictures", "HowMany", "-2");
        AccessLog log;
        ShowStore::blankEntries(ShowStore::readHowMany());
        QCOMPARE(log.lines(), QStringList({"read pictures/HowMany", "write pictures/HowMany=0"}));
        QCOMPARE(readBack("pictures", "1"), QString("/p/1.jpg"));
    }

    void checkValuesWriteOneOrZeroAndGreyedNothing()
    {
        // The marker is neither 0 nor 1, so a write by either function would change it.
        stored("settings", "autostart", "keep");
        stored("settings", "showfile", "keep");
        AccessLog log;
        ShowStore::writeAutoStart(2);
        ShowStore::writeShowFile(2);
        QVERIFY(log.lines().isEmpty());
        // This readBack stands between two checks of the same log, and the later list names just
        // the two writes, so readBack must leave no line in the log.
        QCOMPARE(readBack("settings", "autostart"), QString("keep"));
        ShowStore::writeAutoStart(1);
        ShowStore::writeShowFile(0);
        QCOMPARE(log.lines(),
                 QStringList({"write settings/autostart=1", "write settings/showfile=0"}));
        QCOMPARE(readBack("settings", "autostart"), QString("1"));
        QCOMPARE(readBack("settings", "showfile"), QString("0"));
    }

    // Where isNumber is false, the value column is a filler that the test never compares.
    void toWholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("12") << "12" << true << 12;
        // A tie goes to the even neighbour: 2.5 lies midway between 2 and 3 and gives 2, 3.5 gives
        // 4, -2.5 gives -2. 2.51 is no tie and goes to the nearer 3.
        QTest::newRow("2.5 to even") << "2.5" << true << 2;
        QTest::newRow("3.5 to even") << "3.5" << true << 4;
        QTest::newRow("2.51 up") << "2.51" << true << 3;
        QTest::newRow("-2.5 to even") << "-2.5" << true << -2;
        QTest::newRow("blanks around") << " 7 " << true << 7;
        QTest::newRow("exponent") << "1e2" << true << 100;
        QTest::newRow("int32 max") << "2147483647" << true << std::numeric_limits<int>::max();
        QTest::newRow("int32 min") << "-2147483648" << true << std::numeric_limits<int>::min();
        // One above the largest int yields no value at all; it is neither clamped nor wrapped
        // round to a negative number.
        QTest::newRow("past int32") << "2147483648" << false << 0;
        QTest::newRow("past 16 bits") << "40000" << true << 40000;
        QTest::newRow("letters") << "ab" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("comma") << "1,5" << false << 0;
        QTest::newRow("nan") << "nan" << false << 0;
        QTest::newRow("inf") << "inf" << false << 0;
    }
    void toWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(int, value);
        const auto n = ShowStore::toWholeNumber(text);
        QCOMPARE(n.has_value(), isNumber);
        if (isNumber) QCOMPARE(*n, value);
    }

    void isOn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("1.0") << "1.0" << true;
        QTest::newRow(" 1") << " 1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("1.5 is not 1") << "1.5" << false;
        // As a whole number 0.9999 would round to 1, so isOn has to compare the unrounded value
        // with 1.
        QTest::newRow("0.9999") << "0.9999" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("yes") << "yes" << false;
    }
    void isOn()
    {
        QFETCH(QString, text);
        QFETCH(bool, on);
        QCOMPARE(ShowStore::isOn(text), on);
    }

    // Hand-edited values: text that is no number reads as the key's default
    // would, and a delay outside 1..65 is brought into that range.
    void storedTextAsTheReadersTakeIt_data()
    {
        // One int column serves all four keys: the two switch readers return bool, which turns
        // into 0 or 1.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("HowMany 3") << "HowMany"
                                   << "3" << 3;
        QTest::newRow("HowMany 2.5") << "HowMany"
                                     << "2.5" << 2;
        QTest::newRow("HowMany many") << "HowMany"
                                      << "many" << 0;
        QTest::newRow("HowMany empty") << "HowMany"
                                       << "" << 0;
        QTest::newRow("HowMany -4") << "HowMany"
                                    << "-4" << -4;
        QTest::newRow("delay 9") << "delay"
                                 << "9" << 9;
        QTest::newRow("delay 3.5") << "delay"
                                   << "3.5" << 4;
        // 0 and -3 are numbers, so they are lifted to the lower limit 1 and don't fall back to the
        // default 5.
        QTest::newRow("delay 0") << "delay"
                                 << "0" << 1;
        QTest::newRow("delay -3") << "delay"
                                  << "-3" << 1;
        QTest::newRow("delay 66") << "delay"
                                  << "66" << 65;
        QTest::newRow("delay 100000") << "delay"
                                      << "100000" << 65;
        // 100000 fits an int and is cut to 65, but 1e30 doesn't fit, so it counts as no number and
        // gives the default 5.
        QTest::newRow("delay huge") << "delay"
                                    << "1e30" << 5;
        QTest::newRow("delay abc") << "delay"
                                   << "abc" << 5;
        QTest::newRow("autostart 1") << "autostart"
                                     << "1" << 1;
        QTest::newRow("autostart on") << "autostart"
                                      << "on" << 0;
        QTest::newRow("autostart 1.0") << "autostart"
                                       << "1.0" << 1;
        QTest::newRow("showfile 0") << "showfile"
                                    << "0" << 0;
        // 2 is a number other than 1, hence off; x is no number, so showfile falls back to its
        // default, on.
        QTest::newRow("showfile 2") << "showfile"
                                    << "2" << 0;
        QTest::newRow("showfile x") << "showfile"
                                    << "x" << 1;
    }
    void storedTextAsTheReadersTakeIt()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, expected);
        stored(key == "HowMany" ? "pictures" : "settings", key, text);
        // No row expects -999, so a misspelt key that matches no reader fails the comparison.
        int got = -999;
        if (key == "HowMany") got = ShowStore::readHowMany();
        if (key == "delay") got = ShowStore::readDelaySeconds();
        if (key == "autostart") got = ShowStore::readAutoStart();
        if (key == "showfile") got = ShowStore::readShowFile();
        QCOMPARE(got, expected);
        // The text reader applies no limits: for a stored 66 readDelaySeconds gives 65 while
        // readDelayText still gives 66.
        if (key == "delay") QCOMPARE(ShowStore::readDelayText(), text); // the editor takes the text
    }

    // A settings file that was edited by hand into a form the store cannot
    // parse: the playlist still reads, and the first write keeps the file as
    // it was beside the new one, wherever the bad line stands.
    void handEditedUnparsableFileLosesNoEntry_data()
    {
        QTest::addColumn<QByteArray>("original");
        // Entries 2 and 3 stand after the bad line, so a parser that stopped there would lose
        // them.
        QTest::newRow("bad line among the entries")
            << QByteArray("[pictures]\nHowMany=3\n1=/photos/one.jpg\nthis line is not a key\n"
                          "2=/photos/two.jpg\n3=/photos/three.jpg\n[settings]\ndelay=4\n");
        QTest::newRow("bad line among the settings")
            << QByteArray("[pictures]\nHowMany=3\n1=/photos/one.jpg\n2=/photos/two.jpg\n"
                          "3=/photos/three.jpg\n[settings]\ndelay=4\nautostart 1\n");
    }
    void handEditedUnparsableFileLosesNoEntry()
    {
        QFETCH(QByteArray, original);
        // The store was emptied, so its folder may not exist yet, and opening a file for writing
        // doesn't create folders.
        QDir().mkpath(QFileInfo(showtest::storeFile()).absolutePath());
        octest::writeFile(showtest::storeFile(), original);

        QCOMPARE(ShowStore::readHowMany(), 3);
        QCOMPARE(ShowStore::readEntry(1), QString("/photos/one.jpg"));
        QCOMPARE(ShowStore::readEntry(2), QString("/photos/two.jpg"));
        QCOMPARE(ShowStore::readEntry(3), QString("/photos/three.jpg"));
        ShowStore::appendEntry(4, "/photos/four.jpg");

        QCOMPARE(ShowStore::readEntry(1), QString("/photos/one.jpg"));
        QCOMPARE(ShowStore::readEntry(2), QString("/photos/two.jpg"));
        QCOMPARE(ShowStore::readEntry(3), QString("/photos/three.jpg"));
        QCOMPARE(ShowStore::readEntry(4), QString("/photos/four.jpg"));
        QCOMPARE(ShowStore::readHowMany(), 4);
        // The default would be 5, so 4 shows that the settings group came through the rewrite too.
        QCOMPARE(ShowStore::readDelayText(), QString("4"));
        const QDir folder = QFileInfo(showtest::storeFile()).dir();
        const QStringList copies = folder.entryList({"Picturade.ini.unreadable-*"}, QDir::Files);
        // appendEntry writes two keys, the count and the entry, yet one copy is expected: the
        // second write must not set the file aside again.
        QCOMPARE(copies.size(), 1);
        QFile copy(folder.filePath(copies.first()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original);
        // The next row counts the copies in this folder again, so this row's must not remain.
        for (const QString& c : copies)
            QFile::remove(folder.filePath(c));
    }
};

QTEST_GUILESS_MAIN(TestShowStore)
#include "tst_showstore.moc"
