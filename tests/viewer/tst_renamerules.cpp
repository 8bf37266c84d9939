// SPDX-License-Identifier: GPL-3.0-or-later
#include "renamerules.h"
#include "testcase.h"
#include <QTest>
#include <limits>

using namespace renamer;

namespace {
// Table-driven Qt Test checks of the rename rules, from splitting a file name and reading typed
// numbers up to the walk that names a whole list. Each _data slot fills the rows that the slot of
// the same name then fetches one at a time. Counters that may be missing pass through asRow, so
// one qint64 column can hold either a number or an overflow. The walk checks hand RenameWalk
// callbacks that only record what they are given, and the recorded steps are compared once the
// walk has returned.
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
// Rows give an overflow as this value and a counter as itself (qint64 holds both).
constexpr qint64 Overflow = std::numeric_limits<qint64>::min();

// An empty optional becomes the qint64 minimum, which no 32-bit counter can equal, so an overflow
// can't be mistaken for 0 or for Int32Min.
qint64 asRow(const std::optional<std::int32_t>& v)
{
    return v ? qint64(*v) : Overflow;
}

// A copy of one step as the callback received it, kept so that the comparisons can run after the
// walk.
struct Call {
    int index;
    QString fileName;
    QString newName;
    std::int32_t counter;
};

// The steps come back as the return value and the outcome through result, which must not be null
// because it is written unconditionally.
QList<Call> collect(const QStringList& names, const std::vector<bool>& selected,
                    const RenameInputs& in, WalkResult* result)
{
    QList<Call> calls;
    *result = RenameWalk(names, selected, in, [&](const RenameStep& s) {
        calls.append(Call{s.index, s.fileName, s.newName, s.counter});
        // True reports the action as done, so a walk made through this helper is never stopped by
        // a failing action.
        return true;
    });
    return calls;
}
} // namespace

class TestRenameRules : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void splitFileName_data();
    void splitFileName();
    void numericValue_data();
    void numericValue();
    void startCounter_data();
    void startCounter();
    void advanceCounter_data();
    void advanceCounter();
    void counterText_data();
    void counterText();
    void composeName_data();
    void composeName();
    void composeNewPathJoinsWithoutTestingTheSeparator();
    void beginCounterTextReadsBackAsTheSameCounter_data();
    void beginCounterTextReadsBackAsTheSameCounter();
    void walk_data();
    void walk();
    void walkStopsAtAFailingActionWithoutAdvancing();
    void walkOverflowAfterAnEntryKeepsThatEntrysAction();
};

// In each row base and extension joined give the name again. ComposeName's results rest on the
// same split, since the counter goes between the two parts.
void TestRenameRules::splitFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::newRow("one dot") << "photo.jpg"
                             << "photo"
                             << ".jpg";
    QTest::newRow("last dot counts") << "archive.tar.gz"
                                     << "archive.tar"
                                     << ".gz";
    // The last dot is also the first character here, so the base is empty and the whole name
    // counts as extension.
    QTest::newRow("leading only dot") << ".profile"
                                      << ""
                                      << ".profile";
    // The final dot belongs to the extension; dropping it would lose a character when the parts
    // are joined again.
    QTest::newRow("ends in a dot") << "notes."
                                   << "notes"
                                   << ".";
    QTest::newRow("no dot") << "README"
                            << "README"
                            << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Übersicht.jpeg")
                               << QString::fromUtf8("Übersicht") << ".jpeg";
}

void TestRenameRules::splitFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, base);
    QFETCH(QString, extension);
    const NameParts p = SplitFileName(name);
    QCOMPARE(p.base, base);
    QCOMPARE(p.extension, extension);
}

// The rows fix a lenient reading: blanks, tabs and line feeds are skipped, the longest numeric
// beginning counts, and text without one gives 0 instead of an error.
void TestRenameRules::numericValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("letters only") << "abc" << 0.0;
    QTest::newRow("number then letters") << "12abc" << 12.0;
    // Blanks are skipped even inside a number, so this is 12 and not 1.
    QTest::newRow("blank between digits") << "1 2" << 12.0;
    QTest::newRow("tab and line feed ignored") << "\t4\n2 " << 42.0;
    // Unlike tab and line feed, a carriage return ends the reading, here before any digit was
    // seen.
    QTest::newRow("carriage return is not a blank") << "\r5" << 0.0;
    QTest::newRow("comma ends the number") << "1,5" << 1.0;
    QTest::newRow("decimal point") << "2.5" << 2.5;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("negative") << "-7" << -7.0;
    QTest::newRow("blank after sign") << "- 7" << -7.0;
    QTest::newRow("plus") << "+3" << 3.0;
    QTest::newRow("two signs") << "--5" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("exponent E") << "1E3" << 1000.0;
    // The letter d marks an exponent just as E does: 25 times ten to the power -1 is 2.5.
    QTest::newRow("exponent d") << "25d-1" << 2.5;
    // An exponent that never gets a digit is dropped, and the 7 read before it stands.
    QTest::newRow("exponent without digits") << "7e+" << 7.0;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex lower case, blanks") << "&h 1 f" << 31.0;
    // Four hex digits fill 16 bits and are read as signed: 65535 - 65536 = -1. In the same way
    // 8000 in the next row gives 32768 - 65536 = -32768, while 10000 needs a 17th bit and stays
    // positive.
    QTest::newRow("hex 16-bit is signed") << "&HFFFF" << -1.0;
    QTest::newRow("hex 8000") << "&H8000" << -32768.0;
    QTest::newRow("hex above 16 bits") << "&H10000" << 65536.0;
    QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // Octal 177777 is 65535, so it meets the same 16-bit sign rule as hex FFFF.
    QTest::newRow("octal 16-bit is signed") << "&O177777" << -1.0;
    QTest::newRow("octal stops at 8") << "&O18" << 1.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("ampersand other letter") << "&X12" << 0.0;
    // Only 0 to 9 count. A Unicode-aware test such as QChar::isDigit would accept this character
    // and break the row.
    QTest::newRow("arabic-indic digits are not digits") << QString::fromUtf8("٣") << 0.0;
}

void TestRenameRules::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE allows finite doubles a small relative difference, so a fraction such as 1.2 need
    // not match to the last bit.
    QCOMPARE(NumericValue(text), value);
}

// The text is read as in the numericValue rows, then rounded to a whole number with halves going
// to the even neighbour, and must then fit 32 bits.
void TestRenameRules::startCounter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("counter");
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("letters") << "xyz" << qint64(0);
    QTest::newRow("12abc") << "12abc" << qint64(12);
    QTest::newRow("1 2") << "1 2" << qint64(12);
    // 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 goes up to 4. Rounding
    // halves upwards would give 3 here.
    QTest::newRow("2.5 to even") << "2.5" << qint64(2);
    QTest::newRow("3.5 to even") << "3.5" << qint64(4);
    QTest::newRow("-2.5 to even") << "-2.5" << qint64(-2);
    QTest::newRow("2.51 up") << "2.51" << qint64(3);
    QTest::newRow("1,5") << "1,5" << qint64(1);
    QTest::newRow("largest") << "2147483647" << qint64(Int32Max);
    QTest::newRow("smallest") << "-2147483648" << qint64(Int32Min);
    // The range applies to the rounded value: 2147483647.4 is above the limit as typed but rounds
    // down to exactly the limit.
    QTest::newRow("rounds into range") << "2147483647.4" << qint64(Int32Max);
    QTest::newRow("one past largest") << "2147483648" << Overflow;
    QTest::newRow("3000000000") << "3000000000" << Overflow;
    // This exponent is beyond what a double can hold, and it must still come out as an overflow,
    // not as some counter.
    QTest::newRow("huge exponent") << "1e999" << Overflow;
    // Ten hex digits make 1099511627775. The value must be refused, not cut down to its low 32
    // bits, which would give -1.
    QTest::newRow("long hex") << "&HFFFFFFFFFF" << Overflow;
}

void TestRenameRules::startCounter()
{
    QFETCH(QString, text);
    QFETCH(qint64, counter);
    QCOMPARE(asRow(StartCounter(text)), counter);
}

// The step is text and may be a fraction; the sum is held to the same rounding and range as a
// start counter.
void TestRenameRules::advanceCounter_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("step");
    QTest::addColumn<qint64>("next");
    QTest::newRow("plain") << 10 << "5" << qint64(15);
    QTest::newRow("to zero") << -1 << "1" << qint64(0);
    // 2 + 0.5 = 2.5, which rounds to the even 2, so this step leaves the counter where it was.
    QTest::newRow("sum rounded to even") << 2 << "0.5" << qint64(2);
    QTest::newRow("up to the limit") << Int32Max - 1 << "1" << qint64(Int32Max);
    QTest::newRow("past the limit") << Int32Max << "1" << Overflow;
    QTest::newRow("past the limit by 100") << Int32Max - 50 << "100" << Overflow;
}

void TestRenameRules::advanceCounter()
{
    QFETCH(int, counter);
    QFETCH(QString, step);
    QFETCH(qint64, next);
    QCOMPARE(asRow(AdvanceCounter(counter, step)), next);
}

// Padding reaches at least three digits and the minus sign isn't counted among them: -7 becomes
// -007, four characters long. Longer numbers are not cut.
void TestRenameRules::counterText_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "000";
    QTest::newRow("7") << 7 << "007";
    QTest::newRow("42") << 42 << "042";
    QTest::newRow("999") << 999 << "999";
    QTest::newRow("1234") << 1234 << "1234";
    QTest::newRow("-7") << -7 << "-007";
    QTest::newRow("-1234") << -1234 << "-1234";
    // The digits 2147483648 don't fit a positive 32-bit int, so negating the counter in that type
    // before printing it would overflow.
    QTest::newRow("smallest") << Int32Min << "-2147483648";
}

void TestRenameRules::counterText()
{
    QFETCH(int, counter);
    QFETCH(QString, text);
    QCOMPARE(CounterText(counter), text);
}

// The mode column holds the plain number that composeName casts to RenameMode: 0 is Replace, 1
// Before and 2 After. Reordering the enum would silently change what these rows test.
void TestRenameRules::composeName_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("nameText");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("result");
    QTest::newRow("Replace") << 0 << "Holiday"
                             << "photo.jpg" << 7 << "Holiday007.jpg";
    QTest::newRow("Before") << 1 << "Holiday"
                            << "photo.jpg" << 7 << "Holidayphoto007.jpg";
    QTest::newRow("After") << 2 << "Holiday"
                           << "photo.jpg" << 7 << "photoHoliday007.jpg";
    QTest::newRow("Replace, empty text") << 0 << ""
                                         << "a.bmp" << 12 << "012.bmp";
    QTest::newRow("Replace, no extension") << 0 << "x"
                                           << "README" << 7 << "x007";
    // Only the last dot splits the name, so the base is a.b and the counter lands between it and
    // .c.
    QTest::newRow("Before, empty text") << 1 << ""
                                        << "a.b.c" << 3 << "a.b003.c";
    QTest::newRow("After, empty text") << 2 << ""
                                       << "a.b.c" << 3 << "a.b003.c";
    // The typed text is not trimmed; both blanks around the x reach the new name.
    QTest::newRow("text used as typed") << 2 << " x "
                                        << "p.png" << 1 << "p x 001.png";
    QTest::newRow("negative counter") << 0 << "n"
                                      << "q.gif" << -1 << "n-001.gif";
    // With an empty base, Before gives x, nothing, 005 and then .profile.
    QTest::newRow("dot file") << 1 << "x"
                              << ".profile" << 5 << "x005.profile";
}

void TestRenameRules::composeName()
{
    QFETCH(int, mode);
    QFETCH(QString, nameText);
    QFETCH(QString, file);
    QFETCH(int, counter);
    QFETCH(QString, result);
    QCOMPARE(ComposeName(RenameMode(mode), nameText, file, counter), result);
}

void TestRenameRules::composeNewPathJoinsWithoutTestingTheSeparator()
{
    // A slash is put between folder and name even when the folder already ends in one, hence the
    // double slash for the root folder.
    QCOMPARE(ComposeNewPath("/", RenameMode::Replace, "x", "a.txt", 1), QString("//x001.txt"));
    QCOMPARE(ComposeNewPath("/tmp/f", RenameMode::After, "x", "a.txt", 1),
             QString("/tmp/f/ax001.txt"));
}

// A counter of 0 or more is written with a blank where the minus sign would stand. StartCounter
// skips blanks, so the text reads back unchanged even at both ends of the range.
void TestRenameRules::beginCounterTextReadsBackAsTheSameCounter_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QString>("text");
    QTest::newRow("25") << 25 << " 25";
    QTest::newRow("0") << 0 << " 0";
    QTest::newRow("-3") << -3 << "-3";
    QTest::newRow("largest") << Int32Max << " 2147483647";
    QTest::newRow("smallest") << Int32Min << "-2147483648";
}

void TestRenameRules::beginCounterTextReadsBackAsTheSameCounter()
{
    QFETCH(int, counter);
    QFETCH(QString, text);
    QCOMPARE(BeginCounterText(counter), text);
    QCOMPARE(asRow(StartCounter(text)), qint64(counter));
}

// The result column is the counter after the walk, which is the next number to be used and not the
// last one given out.
void TestRenameRules::walk_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<bool>>("selected");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QStringList>("newNames");
    QTest::addColumn<qint64>("result");

    const QStringList five = {"a.jpg", "b.jpg", "c.png", "d", "e.gif"};
    // Entries 1, 2 and 4 get 10, 15 and 20, and one more step of 5 leaves 25. The unselected
    // entries 0 and 3 use up no number.
    QTest::newRow("1, 2 and 4 of 5")
        << five << QList<bool>{false, true, true, false, true} << "10"
        << "5" << QList<int>{1, 2, 4} << QStringList{"bx010.jpg", "cx015.png", "ex020.gif"}
        << qint64(25);
    QTest::newRow("past three digits")
        << five << QList<bool>{true, true} << "999"
        << "1" << QList<int>{0, 1} << QStringList{"ax999.jpg", "bx1000.jpg"} << qint64(1001);
    QTest::newRow("through zero") << five << QList<bool>{true, true} << "-1"
                                  << "1" << QList<int>{0, 1}
                                  << QStringList{"ax-001.jpg", "bx000.jpg"} << qint64(1);
    // With no entry to name, the counter is never advanced and comes back as the 7 it began with.
    QTest::newRow("none selected") << five << QList<bool>(5, false) << "7"
                                   << "3" << QList<int>{} << QStringList{} << qint64(7);
    // Four flags for five names: an entry without a flag counts as not selected, so e.gif is left
    // alone.
    QTest::newRow("flags shorter than the list")
        << five << QList<bool>{false, false, false, true} << "1"
        << "1" << QList<int>{3} << QStringList{"dx001"} << qint64(2);
    // The begin text is checked before any entry is handled, so the callback is never called.
    QTest::newRow("begin overflows: no action") << five << QList<bool>(5, true) << "3000000000"
                                                << "1" << QList<int>{} << QStringList{} << Overflow;
}

void TestRenameRules::walk()
{
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, selected);
    QFETCH(QString, begin);
    QFETCH(QString, step);
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, newNames);
    QFETCH(qint64, result);

    WalkResult r;
    const QList<Call> calls = collect(names, std::vector<bool>(selected.begin(), selected.end()),
                                      RenameInputs{RenameMode::After, "x", begin, step}, &r);
    QList<int> gotIndexes;
    QStringList gotNames;
    for (const Call& c : calls) {
        gotIndexes.append(c.index);
        gotNames.append(c.newName);
        // The index is the position in the full list, not among the selected entries; otherwise
        // this lookup would fetch the wrong name.
        QCOMPARE(c.fileName, names.at(c.index));
        QCOMPARE(c.newName, ComposeName(RenameMode::After, "x", c.fileName, c.counter));
    }
    QCOMPARE(gotIndexes, indexes);
    QCOMPARE(gotNames, newNames);
    QCOMPARE(asRow(r.counter), result);
    QCOMPARE(r.ok(), result != Overflow);
    QCOMPARE(r.done, int(indexes.size()));
}

void TestRenameRules::walkStopsAtAFailingActionWithoutAdvancing()
{
    const QStringList names = {"a", "b", "c", "d"};
    QList<std::int32_t> counters;
    // Entry 0 takes counter 1, entry 1 is skipped, and entry 2 takes 2 and fails, which ends the
    // walk there.
    const WalkResult r =
        RenameWalk(names, {true, false, true, true},
                   RenameInputs{RenameMode::Replace, "n", "1", "1"}, [&](const RenameStep& s) {
                       counters.append(s.counter);
                       return s.index != 2;
                   });
    QCOMPARE(counters, (QList<std::int32_t>{1, 2})); // entry 3 is never tried
    QCOMPARE(r.failure, WalkFailure::ActionFailed);
    QCOMPARE(r.stoppedAt, 2);
    // Only entry 0 counts as done; the failing entry is reported through stoppedAt instead.
    QCOMPARE(r.done, 1);
    QVERIFY(!r.counter);
}

void TestRenameRules::walkOverflowAfterAnEntryKeepsThatEntrysAction()
{
    WalkResult r;
    // Entry 0 gets 2147483646 and entry 1 gets 2147483647. Advancing after entry 1 then overflows,
    // so the third name is never reached.
    const QList<Call> calls = collect({"a", "b", "c"}, {true, true, true},
                                      RenameInputs{RenameMode::Replace, "", "2147483646", "1"}, &r);
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls.at(1).newName, QString("2147483647"));
    QCOMPARE(r.failure, WalkFailure::Overflow);
    // The walk stopped at entry 1 although its action succeeded, so done is 2 and includes that
    // entry, unlike after a failed action.
    QCOMPARE(r.stoppedAt, 1);
    QCOMPARE(r.done, 2);
    QVERIFY(!r.counter);
}

// This main creates a QCoreApplication only, so the test runs without a display.
QTEST_GUILESS_MAIN(TestRenameRules)
#include "tst_renamerules.moc"
