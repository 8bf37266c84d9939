// SPDX-License-Identifier: GPL-3.0-or-later
// The documents say what the programs do: the help page names every picture
// type the file list takes and what Add All takes of them, and the README,
// the manual page and the help page give the frame's fit rule with the
// figure the rule itself gives.
#include "filelist.h"
#include "fitrule.h"
#include "main.h"
#include "picture.h"
#include "program.h"
#include "showrules.h"
#include "testcase.h"
#include "testsupport.h"
#include "twips.h"
#include "window.h"
#include "windowfixture.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSource = QStringLiteral(OC_SOURCE_DIR);

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// The endings the help page's list of picture types names, small letters.
QStringList helpTypes()
{
    const QString page = readText(kSource + "/viewer/help/Help.htm");
    const QRegularExpressionMatch list =
        QRegularExpression(R"(<ul class="types">(.*?)</ul>)",
                           QRegularExpression::DotMatchesEverythingOption)
            .match(page);
    QStringList types;
    if (!list.hasMatch()) return types;
    auto it = QRegularExpression(R"(<tt>\.(\w+)</tt>)").globalMatch(list.captured(1));
    while (it.hasNext())
        types << it.next().captured(1).toLower();
    return types;
}

/// The file list's pattern as the main window starts it.
QStringList listedTypes()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("images");
    octest::writePicture(dir.path() + "/images/Lab.jpg", 16, 16);
    oc::setProgramFolder(dir.path());
    const octest::WindowFixture windows;
    Main* m = oc::Windows::startUp<Main>();
    QStringList types;
    for (const QString& glob :
         oc::FileList::splitPattern(octest::control<oc::FileList>(m, "File1")->Pattern())) {
        if (!glob.startsWith("*.")) return {"not an ending: " + glob};
        types << glob.mid(2).toLower();
    }
    return types;
}

/// Text as a reader sees it: troff's and HTML's fixed spaces as spaces,
/// lines joined.
QString plain(QString text)
{
    text.replace("\\ ", " ").replace("&nbsp;", " ").replace('\n', ' ');
    return text.simplified();
}

} // namespace

class TestDocuments : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void helpNamesEveryListedType()
    {
        QStringList listed = listedTypes();
        QStringList named = helpTypes();
        QVERIFY(!listed.isEmpty());
        listed.sort();
        named.sort();
        QCOMPARE(named, listed);
    }

    // What the page says of Add All: every type but the bitmap's other
    // ending, written all small or all capitals.
    void helpSaysWhatAddAllTakes()
    {
        const QString page = plain(readText(kSource + "/viewer/help/Help.htm"));
        QVERIFY(page.contains("but <tt>.dib</tt>, to the playlist"));
        QVERIFY(page.contains("all in small or all in capital letters"));
        const QStringList types = helpTypes();
        QVERIFY(!types.isEmpty());
        for (const QString& type : types) {
            const bool taken = type != "dib";
            QVERIFY2(showrules::isPlaylistPicture("a." + type) == taken, qPrintable(type));
            QVERIFY2(showrules::isPlaylistPicture("a." + type.toUpper()) == taken,
                     qPrintable(type));
            const QString mixed = type.left(1).toUpper() + type.mid(1);
            QVERIFY2(!showrules::isPlaylistPicture("a." + mixed), qPrintable(mixed));
            QVERIFY2(!showrules::isPlaylistPicture("a.b." + type), qPrintable(type));
        }
    }

    void fitRuleAsDocumented_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("units");
        QTest::newRow("README") << "README.md" << true;
        QTest::newRow("manual page") << "data/ocellan.1" << true;
        QTest::newRow("help page") << "viewer/help/Help.htm" << false;
    }
    void fitRuleAsDocumented()
    {
        QFETCH(QString, file);
        QFETCH(bool, units);
        // The smallest width, in a frame 1,000 pixels wide, that the rule
        // zooms: the share of the frame from which pictures are enlarged.
        const int frame = 1000;
        const double frameTwips = oc::pxToTwips(frame);
        int smallestZoomed = 0;
        for (int w = 1; w <= frame && !smallestZoomed; ++w)
            if (PictureFitMode(frameTwips, frameTwips, oc::pixelsToHimetric(w),
                               oc::pixelsToHimetric(1)) == 3)
                smallestZoomed = w;
        QVERIFY(smallestZoomed > 1 && smallestZoomed < frame);
        // The same share in height.
        QCOMPARE(PictureFitMode(frameTwips, frameTwips, oc::pixelsToHimetric(1),
                                oc::pixelsToHimetric(smallestZoomed)),
                 3);
        QCOMPARE(PictureFitMode(frameTwips, frameTwips, oc::pixelsToHimetric(smallestZoomed - 1),
                                oc::pixelsToHimetric(smallestZoomed - 1)),
                 0);
        const QString share = QString::number(qRound(100.0 * smallestZoomed / frame));

        const QString text = plain(readText(kSource + "/" + file));
        QVERIFY2(text.contains("about " + share + " %"), qPrintable(share));
        QVERIFY(text.contains("100 %"));
        QVERIFY(text.contains("own size"));
        if (units) {
            QVERIFY(text.contains("hundredths of a millimetre"));
            QVERIFY(text.contains("size in twips"));
        }
        // What the documents used to say, and the rule does not do.
        QVERIFY(!text.contains("at its own size when it fits"));
        QVERIFY(!text.contains("when it fits the frame"));
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
