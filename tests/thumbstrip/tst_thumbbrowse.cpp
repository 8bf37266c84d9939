// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats.h"
#include "stripcontrols.h"
#include "testcase.h"
#include "testsupport.h"
#include "thumbbrowse.h"
#include "twips.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using oc::OleColor;
using oc::PropBag;
using oc::ThumbBrowse;

namespace {

/// A host window that records the key presses that reach it.
class Host : public QWidget {
  public:
    // One item for each press, in order of arrival: its text, or the key number in angle brackets
    // when it has none. A press the control swallows leaves no item.
    QStringList keys;

  protected:
    // The base class is not called, so the event stays accepted and ends here.
    void keyPressEvent(QKeyEvent* e) override
    {
        keys.append(e->text().isEmpty() ? QString("<%1>").arg(e->key()) : e->text());
    }
};

/// A shown strip of the given pixel size on a host, properties as newly placed.
struct Strip {
    // The host is the parent of the strip and deletes it, so tb needs no delete of its own.
    Host host;
    ThumbBrowse* tb;
    // At the default height of 174 two rows of 70 fit and a third does not: 3 * 70 - 174 leaves 36
    // lines to scroll.
    explicit Strip(QSize size = QSize(432, 174))
    {
        tb = new ThumbBrowse(&host);
        tb->setObjectName("tb");
        tb->InitProperties();
        tb->setGeometry(QRect(QPoint(0, 0), size));
        // The host is 20 pixels larger each way, so it does not clip the strip.
        host.resize(size + QSize(20, 20));
        host.show();
        // A window that is not exposed in time gives a warning, not a failure; the test goes on.
        if (!QTest::qWaitForWindowExposed(&host)) qWarning("host not exposed");
    }
    QColor pixel(int x, int y) const
    {
        return octest::rowsPane(tb)->grab(QRect(x, y, 1, 1)).toImage().pixelColor(0, 0);
    }
    // The defaults serve tests that don't look at the texts. A date of 45000 is a whole day, with
    // no time part.
    void add(const QString& path, const QString& caption = "c", std::int32_t size = 1,
             double date = 45000)
    {
        tb->AddThumb(path, caption, size, date);
    }
};

QColor c(OleColor v)
{
    return oc::toQColor(v);
}

/// The control's own background, where it shows: the band left of the rows.
QColor ownBackground(ThumbBrowse& tb)
{
    // The layout tests find the pane at x 3, so column 1 is outside it and shows the control
    // itself.
    return tb.grab(QRect(1, 1, 1, 1)).toImage().pixelColor(0, 0);
}

/// Left half blue, right half green: shows how a picture was stretched.
QString twoColourPicture(const QString& path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h, Qt::blue);
    // Taking w - w / 2 for the right half leaves no gap when the width is odd: 5 splits into 2 and
    // 3.
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::green);
    // The painter must let go of the image before it is saved.
    p.end();
    img.save(path);
    return path;
}

using Stored = QList<QPair<QString, int>>;

/// Records what a ThumbClick handler was given.
struct Click {
    int index;
    // Held by value, so the checks after the signal do not depend on the argument object still
    // being there.
    oc::ThumbEntry entry;
};

} // namespace

// Drives the ThumbBrowse control through its calls, its signals, and mouse and key events sent to
// its rows pane. Tests that need pixels or input build a Strip; the pure property tests use a bare
// control. With the default height 60 and border 10 a row is 70 lines, so row n covers (n - 1) *
// 70 up to but not including n * 70. Paths such as /none/1.jpg are not meant to load: their rows
// are still added, with texts and colour but no thumbnail.
class TestThumbBrowse : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void eventsAreDeclaredInOrderWithOneArgument();

    void persistence_data();
    void persistence();
    void writesAndReadsInTableOrder();
    void initPropertiesKeepsFirstBackground();
    void settersMarkTheirPropertyAndRedrawNothing();

    void rowGeometryAndColours_data();
    void rowGeometryAndColours();
    void pictureIsStretchedToTheThumbnail();
    void textsAndEntry();
    void bitmapFacts_data();
    void bitmapFacts();
    void badPicturesKeepTheirRow_data();
    void badPicturesKeepTheirRow();
    void repaintNeverReloads();
    void scrollBarFromTheThirdRow();
    void scrollBarHoldsAnyRowCount();
    void scrollBarLooksRightOnceRowsStopComing();
    void repaintReplaysOnlyRowsInView();
    void clsClearsRowsAndKeepsTheColourRunning();
    void changedRowHeightAffectsLaterRowsAndHits();

    void minimumSize_data();
    void minimumSize();
    void layoutPass_data();
    void layoutPass();
    void layoutPassAfterRows();
    void scrolling();

    void hitTest_data();
    void hitTest();
    void releaseAbovePaneHitsThePlaceholder();
    void mouseUpThenThumbClickThenClick();
    void mouseUpHandlerMovesTheHit();
    void thumbClickChangesTheStoredEntry();
    void thumbClickHandlerMayClear();
    void clickDuringTheYieldSeesStoredRows();
    void mouseArguments();
    void keyAsciiZeroSwallowsTheCharacter();
    void keyCodeZeroSwallowsTheKey();
    void changeAndDblClick();
    void handlesAreTheControlsOwn();
};

void TestThumbBrowse::eventsAreDeclaredInOrderWithOneArgument()
{
    const QMetaObject& mo = ThumbBrowse::staticMetaObject;
    QStringList signatures;
    // Starting at methodOffset leaves out the methods inherited from the base classes. The meta
    // object lists signals in the order they are declared, which is what makes the order testable.
    for (int i = mo.methodOffset(); i < mo.methodCount(); ++i)
        if (mo.method(i).methodType() == QMetaMethod::Signal)
            signatures.append(QString::fromLatin1(mo.method(i).methodSignature()));
    const QStringList expected{
        "Click()",
        "Change()",
        "DblClick()",
        "KeyDown(oc::KeyArgs*)",
        "KeyPress(oc::KeyPressArgs*)",
        "KeyUp(oc::KeyArgs*)",
        "Resize()",
        "ThumbClick(oc::ThumbClickArgs*)",
        "MouseDown(oc::MouseArgs*)",
        "MouseMove(oc::MouseArgs*)",
        "MouseUp(oc::MouseArgs*)",
        "Scroll()",
    };
    // Just the first twelve are compared, so further signals may be declared after them but not
    // among them.
    QCOMPARE(signatures.mid(0, expected.size()), expected);
    // These sizes are checked when the test is compiled. KeyCode must stay 16 bits wide, while X
    // and Index take four bytes.
    static_assert(sizeof(oc::KeyArgs::KeyCode) == 2 && sizeof(oc::MouseArgs::X) == 4);
    static_assert(sizeof(oc::ThumbClickArgs::Index) == 4);
}

void TestThumbBrowse::persistence_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QList<int>>("expected"); // width, height, border, light, dark, own background
    // The names expected in a bag saved straight after loading: just the properties that differ
    // from their defaults.
    QTest::addColumn<QStringList>("written");
    const int face = int(oc::SysButtonFace);
    QTest::newRow("no keys stored")
        << Stored{} << QList<int>{80, 60, 10, 0xFFFFFF, 0xE0E0E0, face} << QStringList{};
    QTest::newRow("ThumbWidth 70 alone")
        << Stored{{"ThumbWidth", 70}} << QList<int>{70, 60, 10, 0xFFFFFF, 0xE0E0E0, face}
        << QStringList{"ThumbWidth"};
    // Names are found whatever their case, but are saved again in the control's own spelling.
    QTest::newRow("keys in any case")
        << Stored{{"THUMBBORDER", 5},
                  {"colorlight", int(0x80000000u)},
                  {"cOlOrDaRk", int(0x80000000u)}}
        << QList<int>{80, 60, 5, int(0x80000000u), int(0x80000000u), face}
        << QStringList{"ThumbBorder", "ColorLight", "ColorDark"};
    QTest::newRow("own background")
        << Stored{{"BackColor", 0xFF}} << QList<int>{80, 60, 10, 0xFFFFFF, 0xE0E0E0, 0xFF}
        << QStringList{"BackColor"};
    // 60 is the default height, so it is read but not written back.
    QTest::newRow("values stored at their defaults")
        << Stored{{"ThumbHeight", 60}} << QList<int>{80, 60, 10, 0xFFFFFF, 0xE0E0E0, face}
        << QStringList{};
}

void TestThumbBrowse::persistence()
{
    QFETCH(Stored, stored);
    QFETCH(QList<int>, expected);
    PropBag form;
    // The default passed here, 0x12345, matches no value in the table. Every value is therefore
    // really stored, even a ThumbHeight of 60, which the control itself would leave out.
    for (const auto& kv : stored)
        form.WriteProperty(kv.first, kv.second, 0x12345);
    ThumbBrowse tb;
    tb.ReadProperties(form);
    QCOMPARE(tb.ThumbWidth(), expected[0]);
    QCOMPARE(tb.ThumbHeight(), expected[1]);
    QCOMPARE(tb.ThumbBorder(), expected[2]);
    // The cast lets a colour with the top bit set compare equal to the negative int kept in the
    // list.
    QCOMPARE(int(tb.ColorLight()), expected[3]);
    QCOMPARE(int(tb.ColorDark()), expected[4]);
    QCOMPARE(ownBackground(tb), c(OleColor(expected[5])));
    // BackColor answers the pane's colour whatever the stored background.
    QCOMPARE(tb.BackColor(), oc::SysButtonFace);
    // A new bag, so its keys are what the control wrote and not what was loaded.
    PropBag saved;
    tb.WriteProperties(saved);
    QTEST(saved.keys(), "written");
}

namespace {
// Notes the name of each property asked for and then answers as a plain bag does, so the control
// under test behaves as usual.
class RecordingBag : public PropBag {
  public:
    // Mutable because ReadProperty is const but must still add to the list.
    mutable QStringList reads;
    std::int32_t ReadProperty(const QString& key, std::int32_t d) const override
    {
        reads.append(key);
        return PropBag::ReadProperty(key, d);
    }
};
} // namespace

void TestThumbBrowse::writesAndReadsInTableOrder()
{
    const QStringList order{"BackColor",   "ThumbWidth", "ThumbHeight",
                            "ThumbBorder", "ColorLight", "ColorDark"};
    ThumbBrowse tb;
    RecordingBag form;
    // The bag is empty, so every property falls back to its default; what counts here is the order
    // of the requests.
    tb.ReadProperties(form);
    QCOMPARE(form.reads, order);
    // Five different values, so that two properties swapped on saving or loading would show in the
    // checks below.
    tb.setThumbWidth(1);
    tb.setThumbHeight(2);
    tb.setThumbBorder(3);
    tb.setColorLight(4);
    tb.setColorDark(5);
    PropBag saved;
    saved.WriteProperty("BackColor", 0x123, 0); // the host's own earlier entry
    tb.WriteProperties(saved);
    // BackColor now equals its default and goes; the others follow in order.
    QCOMPARE(saved.keys(), order.mid(1));
    // A second control loads what the first one saved, which closes the round trip.
    ThumbBrowse back;
    back.ReadProperties(saved);
    QCOMPARE(back.ThumbWidth(), 1);
    QCOMPARE(back.ThumbHeight(), 2);
    QCOMPARE(back.ThumbBorder(), 3);
    QCOMPARE(back.ColorLight(), 4u);
    QCOMPARE(back.ColorDark(), 5u);
}

void TestThumbBrowse::initPropertiesKeepsFirstBackground()
{
    ThumbBrowse tb;
    // A value other than the default, so the 80 checked below must come from InitProperties.
    tb.setThumbWidth(5);
    tb.InitProperties();
    QCOMPARE(tb.ThumbWidth(), 80);
    QCOMPARE(tb.ThumbHeight(), 60);
    QCOMPARE(tb.ThumbBorder(), 10);
    QCOMPARE(tb.ColorLight(), 0xFFFFFFu);
    QCOMPARE(tb.ColorDark(), 0xE0E0E0u);
    // This differs from loading an empty bag, which gives the button face colour as the
    // background, as the persistence test shows.
    QCOMPARE(ownBackground(tb), c(0xC0C0C0));
    // A newly placed strip's grey background differs from the stored default.
    PropBag saved;
    tb.WriteProperties(saved);
    QCOMPARE(saved.keys(), QStringList{"BackColor"});
    QCOMPARE(saved.ReadProperty("BackColor", 0), 0xC0C0C0);
}

void TestThumbBrowse::settersMarkTheirPropertyAndRedrawNothing()
{
    Strip s;
    QTemporaryDir dir;
    s.add(octest::writePicture(dir.filePath("a.png"), 20, 20, Qt::red));
    s.add(octest::writePicture(dir.filePath("b.png"), 20, 20, Qt::blue));
    // Taken before any setter runs, for comparison with the pane after all five have run.
    const QImage before = octest::rowsPane(s.tb)->grab().toImage();
    QStringList changed;
    connect(s.tb, &ThumbBrowse::propertyChanged, [&](const QString& n) { changed.append(n); });
    s.tb->setThumbWidth(30);
    s.tb->setThumbHeight(20);
    s.tb->setThumbBorder(2);
    s.tb->setColorLight(0xFF);
    s.tb->setColorDark(0xFF00);
    // Each setter reports its own name once, in the order of the calls.
    QCOMPARE(changed,
             (QStringList{"ThumbWidth", "ThumbHeight", "ThumbBorder", "ColorLight", "ColorDark"}));
    // Even an asked-for redraw must show the old picture. Rows already added keep the sizes and
    // colours they were drawn with; new values count for later rows.
    s.tb->Refresh();
    QCOMPARE(octest::rowsPane(s.tb)->grab().toImage(), before);
    PropBag form;
    changed.clear();
    s.tb->ReadProperties(form);
    // Loading puts the width back from 30 to 80, yet this must not be reported as a change, or a
    // form would count as edited as soon as it was opened.
    QVERIFY(changed.isEmpty());
}

void TestThumbBrowse::rowGeometryAndColours_data()
{
    QTest::addColumn<int>("thumbWidth");
    QTest::addColumn<int>("thumbBorder");
    QTest::addColumn<int>("firstThumbLine");
    QTest::addColumn<int>("lastThumbLine");
    // R 70: thumbnail lines 5 to 64 of each row; R 65: the half pixel of 2.5
    // goes down, lines 3 to 62.
    QTest::newRow("R 70") << 80 << 10 << 5 << 64;
    QTest::newRow("R 65") << 70 << 5 << 3 << 62;
}

void TestThumbBrowse::rowGeometryAndColours()
{
    QFETCH(int, thumbWidth);
    QFETCH(int, thumbBorder);
    QFETCH(int, firstThumbLine);
    QFETCH(int, lastThumbLine);
    // Four rows take at most 280 lines, so all of them fit in 300 without scrolling.
    Strip s(QSize(432, 300));
    s.tb->setThumbWidth(thumbWidth);
    s.tb->setThumbBorder(thumbBorder);
    QTemporaryDir dir;
    const QString red = octest::writePicture(dir.filePath("red.png"), 40, 30, Qt::red);
    for (int i = 0; i < 4; ++i)
        s.add(red);
    // The height is left at 60, so R is 70 or 65.
    const int r = 60 + thumbBorder;
    const QColor light = c(0xFFFFFF), dark = c(0xE0E0E0);
    for (int row = 0; row < 4; ++row) {
        const int top = row * r;
        const QColor rowColour = row % 2 == 0 ? light : dark;
        // The line just above the thumbnail still has the row colour and the next one is red. With
        // the line below the last one checked too, the thumbnail can't be off by a single line.
        QCOMPARE(s.pixel(thumbWidth / 2, top + firstThumbLine - 1), rowColour);
        QCOMPARE(s.pixel(thumbWidth / 2, top + firstThumbLine), QColor(Qt::red));
        QCOMPARE(s.pixel(0, top + lastThumbLine), QColor(Qt::red));
        QCOMPARE(s.pixel(thumbWidth - 1, top + lastThumbLine), QColor(Qt::red));
        QCOMPARE(s.pixel(thumbWidth / 2, top + lastThumbLine + 1), rowColour);
        QCOMPARE(s.pixel(thumbWidth, top + r / 2), rowColour);
        // The box runs the pane's whole width.
        QCOMPARE(s.pixel(octest::rowsPane(s.tb)->width() - 1, top + 1), rowColour);
    }
    QCOMPARE(s.tb->RunningHeight(), 4 * r);
    // Adding rows sets the pane to their total height, here less than the 300 of the strip.
    QCOMPARE(octest::rowsPane(s.tb)->height(), 4 * r);
    // The second row's band. 2000 is wider than the pane, so no text is missed at the right.
    const auto texts = octest::rowsPane(s.tb)->keptDrawing().texts(QRect(0, r, 2000, r));
    QCOMPARE(texts.size(), 3);
    // Half the thumbnail height less 5 is 25. The border plays no part, so the offset is the same
    // for both row heights.
    const double y = r + 25;
    QCOMPARE(texts[0].topLeft, QPointF(thumbWidth + 10, y));
    QCOMPARE(texts[1].topLeft, QPointF(thumbWidth + 130, y));
    QCOMPARE(texts[2].topLeft, QPointF(thumbWidth + 245, y));
}

void TestThumbBrowse::pictureIsStretchedToTheThumbnail()
{
    Strip s;
    QTemporaryDir dir;
    // Wide and low, so keeping proportions would leave bands above and below.
    s.add(twoColourPicture(dir.filePath("wide.png"), 400, 50));
    QCOMPARE(s.pixel(1, 6), QColor(Qt::blue));
    QCOMPARE(s.pixel(1, 63), QColor(Qt::blue));
    QCOMPARE(s.pixel(78, 6), QColor(Qt::green));
    QCOMPARE(s.pixel(78, 63), QColor(Qt::green));
    // Near the seam at x 40 scaling may blend the two colours, so these ask for a strong colour
    // and not an exact one.
    QCOMPARE(s.pixel(30, 35).blue() > 200, true);
    QCOMPARE(s.pixel(50, 35).green() > 200, true);
}

void TestThumbBrowse::textsAndEntry()
{
    Strip s;
    const double date = oc::toOleDate(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    const double midnight = oc::toOleDate(QDateTime(QDate(2021, 12, 31), QTime(0, 0)));
    s.tb->AddThumb("/nowhere/first.jpg", "first.jpg", 1234567, date);
    s.tb->AddThumb("/nowhere/second.jpg", "second.jpg", 0, midnight);
    // Entries count from 1, so the upper bound equals the number of rows. Entry 0 exists too, but
    // stays empty.
    QCOMPARE(s.tb->upperBound(), 2);
    const oc::ThumbEntry& e = s.tb->entry(1);
    QCOMPARE(e.ThumbPath, QString("/nowhere/first.jpg"));
    QCOMPARE(e.ThumbCaption, QString("first.jpg"));
    QCOMPARE(e.ThumbSize, 1234567);
    QCOMPARE(e.ThumbDate, date);
    // Neither path ends in bmp, so the four picture facts stay 0.
    QCOMPARE(e.Width + e.Height + e.Planes + e.Colors, 0);
    QCOMPARE(s.tb->entry(0).ThumbPath, QString());
    const auto& kept = octest::rowsPane(s.tb)->keptDrawing();
    QStringList row1, row2;
    for (const auto& t : kept.texts(QRect(0, 0, 2000, 70)))
        row1.append(t.text);
    for (const auto& t : kept.texts(QRect(0, 70, 2000, 70)))
        row2.append(t.text);
    QCOMPARE(row1, (QStringList{"first.jpg", oc::FormatBytes(1234567), oc::GeneralDate(date)}));
    // A size of 0 prints no digit at all, just the blank and the word.
    QCOMPARE(row2, (QStringList{"second.jpg", " Bytes", oc::GeneralDate(midnight)}));
    QVERIFY(row1[2].size() > row2[2].size()); // the time of day only when not midnight
    // The caption's ink lies where it was printed.
    bool ink = false;
    // The caption starts at x 80 + 10 and y 30 - 5. Glyph shapes depend on the font, so one pixel
    // that is not white anywhere in this area is enough.
    for (int x = 90; x < 140 && !ink; ++x)
        for (int y = 25; y < 45 && !ink; ++y)
            ink = s.pixel(x, y) != c(0xFFFFFF);
    QVERIFY(ink);
}

void TestThumbBrowse::bitmapFacts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("facts");
    QTest::newRow("photo.bmp") << "photo.bmp" << true;
    QTest::newRow("PHOTO.BMP") << "PHOTO.BMP" << true;
    QTest::newRow("a.Bmp") << "a.Bmp" << true;
    QTest::newRow("mybmp") << "mybmp" << true;
    QTest::newRow("photo.dib") << "photo.dib" << false;
    QTest::newRow("photo.bmp with a blank") << "photo.bmp " << false;
}

// Shows that the name and the content of a file decide different things: the name whether the
// facts are filled in, the content whether there is a thumbnail.
void TestThumbBrowse::bitmapFacts()
{
    QFETCH(QString, name);
    QFETCH(bool, facts);
    Strip s;
    QTemporaryDir dir;
    // Every file holds the same bitmap; only the name decides.
    QImage img(33, 17, QImage::Format_Indexed8);
    img.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        img.setColor(i, qRgb(i, i, i));
    // Index 7 of the grey table is the colour (7, 7, 7) looked for in the thumbnail at the end.
    img.fill(7);
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The format is given outright because a name such as "mybmp" has no suffix to choose it by.
    QVERIFY(img.save(&f, "BMP"));
    // Closed before the strip reads the file, so that all the bytes are on disk.
    f.close();
    s.add(dir.filePath(name));
    const oc::ThumbEntry& e = s.tb->entry(1);
    // Width and height differ, 33 and 17, so a swap would be noticed.
    QCOMPARE(e.Width, facts ? 33 : 0);
    QCOMPARE(e.Height, facts ? 17 : 0);
    QCOMPARE(e.Planes, facts ? 1 : 0);
    QCOMPARE(e.Colors, facts ? 256 : 0);
    // Whatever the name, a readable picture gets its thumbnail.
    QCOMPARE(s.pixel(40, 30), QColor(7, 7, 7));
}

void TestThumbBrowse::badPicturesKeepTheirRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Builds a bitmap header that claims 100000 x 100000 pixels of 24 bits, about 30 billion
    // bytes, followed by just 64 bytes of data. Loading must fail cleanly and not try to make room
    // for it.
    QByteArray bigBmp("BM");
    bigBmp += QByteArray(12, '\0');
    QByteArray info(40, '\0');
    info[0] = 40;
    info[4] = char(0xA0), info[5] = char(0x86), info[6] = 1;  // 100000 wide
    info[8] = char(0xA0), info[9] = char(0x86), info[10] = 1; // 100000 high
    info[12] = 1, info[14] = 24;
    bigBmp += info + QByteArray(64, 'x');
    QImage ok(64, 64, QImage::Format_RGB32);
    ok.fill(Qt::red);
    const QByteArray jpeg = octest::jpegBytes(ok);
    // A null array means that no file is written. The next row's QByteArray("") is empty but not
    // null, so there an empty file does get created.
    QTest::newRow("missing") << "missing.jpg" << QByteArray();
    QTest::newRow("empty") << "empty.jpg" << QByteArray("");
    QTest::newRow("not a picture") << "text.jpg" << QByteArray("hello, this is no picture");
    QTest::newRow("truncated jpeg") << "cut.jpg" << jpeg.left(30);
    QTest::newRow("over-large bitmap") << "huge.bmp" << bigBmp;
    // The bytes are not used here; the test goes by this name and makes a folder of it.
    QTest::newRow("a folder") << "folder.jpg" << QByteArray("dir");
}

// A picture that can't be loaded costs the row its thumbnail and nothing else: the entry, the
// three texts and the row colour are there as for any other row.
void TestThumbBrowse::badPicturesKeepTheirRow()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    Strip s;
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name == "folder.jpg")
        QVERIFY(QDir(dir.path()).mkdir(name));
    else if (!bytes.isNull())
        octest::writeFile(path, bytes);
    s.add(path, name, 42, 45000.5);
    QCOMPARE(s.tb->upperBound(), 1);
    QCOMPARE(s.tb->entry(1).ThumbCaption, name);
    QCOMPARE(s.tb->entry(1).ThumbSize, 42);
    QCOMPARE(octest::rowsPane(s.tb)->keptDrawing().texts(QRect(0, 0, 2000, 70)).size(), 3);
    // The thumbnail's place shows the row colour.
    QCOMPARE(s.pixel(40, 35), c(0xFFFFFF));
    // A point near the thumbnail's corner as well as its middle, so a frame or a partly drawn
    // picture would show up.
    QCOMPARE(s.pixel(2, 6), c(0xFFFFFF));
}

void TestThumbBrowse::repaintNeverReloads()
{
    Strip s;
    QTemporaryDir dir;
    const QString path = octest::writePicture(dir.filePath("gone.png"), 30, 30, Qt::red);
    s.add(path);
    // With the file gone, the red can come only from what the pane kept when the row was added.
    QVERIFY(QFile::remove(path));
    octest::rowsPane(s.tb)->repaint();
    QCOMPARE(s.pixel(40, 35), QColor(Qt::red));
}

void TestThumbBrowse::scrollBarFromTheThirdRow()
{
    Strip s; // 174 pixels high, rows of 70
    s.add("/none/1.jpg");
    s.add("/none/2.jpg");
    // Two rows take 140 of the 174 lines, so there is nothing to scroll.
    QVERIFY(octest::stripScrollBar(s.tb)->isHidden());
    s.add("/none/3.jpg");
    QVERIFY(!octest::stripScrollBar(s.tb)->isHidden());
    QCOMPARE(octest::stripScrollBar(s.tb)->maximum(), 36);
    s.add("/none/4.jpg");
    // 4 * 70 - 174 = 106: the range is the part of the rows that does not fit.
    QCOMPARE(octest::stripScrollBar(s.tb)->maximum(), 106);
    // New rows extend the range but do not scroll the strip down to them.
    QCOMPARE(octest::stripScrollBar(s.tb)->value(), 0);
    QCOMPARE(octest::rowsPane(s.tb)->y(), 0);
}

void TestThumbBrowse::scrollBarLooksRightOnceRowsStopComing()
{
    // While rows come the bar is redrawn now and then, not after each row;
    // soon after the last one it shows its final range.
    Strip s;
    for (int i = 1; i <= 6; ++i)
        s.add(QString("/none/%1.jpg").arg(i));
    // A second bar with the same range, steps and size, whose updates were never held back, shows
    // how the strip's bar should look in the end.
    QScrollBar fresh(Qt::Vertical, &s.host);
    fresh.setRange(0, octest::stripScrollBar(s.tb)->maximum());
    fresh.setPageStep(octest::stripScrollBar(s.tb)->pageStep());
    fresh.setSingleStep(octest::stripScrollBar(s.tb)->singleStep());
    fresh.resize(octest::stripScrollBar(s.tb)->size());
    // The bar has its updates switched off while rows arrive, so wait until they are on again, for
    // two seconds at most.
    QTRY_VERIFY_WITH_TIMEOUT(octest::stripScrollBar(s.tb)->updatesEnabled(), 2000);
    // Both images are brought to one format first, since QImage also compares formats.
    QCOMPARE(octest::stripScrollBar(s.tb)->grab().toImage().convertToFormat(QImage::Format_RGB32),
             fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestThumbBrowse::scrollBarHoldsAnyRowCount()
{
    Strip s;
    s.tb->setThumbWidth(70);
    s.tb->setThumbBorder(5);
    const int rows = 1200; // 78,000 lines: far past what a 16-bit Max could reach
    for (int i = 1; i <= rows; ++i)
        s.add(QString("/none/%1.jpg").arg(i), QString::number(i));
    // 78000 - 174 = 77826, which the bar and the pane's position must hold without wrapping.
    const int max = rows * 65 - 174;
    QCOMPARE(octest::stripScrollBar(s.tb)->maximum(), max);
    octest::stripScrollBar(s.tb)->setValue(max);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -max);
    // The last row is in view and answers a click.
    int hit = -1;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) { hit = e->Index; });
    // The point is near the strip's foot. In the pane its y is 170 + 77826 = 77996, and 77996 / 65
    // is just under 1200, so it falls in row 1200.
    const QPoint inView = octest::rowsPane(s.tb)->mapFrom(s.tb, QPoint(100, 170));
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, inView);
    QCOMPARE(hit, rows);
    // The band starts 30 lines above the click, below the top of row 1200 at 77935, so the first
    // text found is that row's caption. value(0) gives an empty text and a plain failure if there
    // is none.
    QCOMPARE(octest::rowsPane(s.tb)
                 ->keptDrawing()
                 .texts(QRect(0, inView.y() - 30, 2000, 40))
                 .value(0)
                 .text,
             QString::number(rows));
}

void TestThumbBrowse::repaintReplaysOnlyRowsInView()
{
    Strip s;
    QTemporaryDir dir;
    const QString red = octest::writePicture(dir.filePath("r.png"), 10, 10, Qt::red);
    for (int i = 0; i < 3000; ++i)
        s.add(red);
    const auto& kept = octest::rowsPane(s.tb)->keptDrawing();
    // Each row keeps five drawing steps, three of them its texts.
    QCOMPARE(kept.stepCount(), 3000 * 5);
    // 174 lines show at most four rows of five steps each, anywhere in the pane.
    for (int top : {0, 100000, 3000 * 70 - 174}) {
        octest::stripScrollBar(s.tb)->setValue(top);
        QVERIFY(kept.stepsIn(QRect(0, top, 432, 174)) <= 4 * 5);
    }
    QCOMPARE(octest::rowsPane(s.tb)->y(), -(3000 * 70 - 174));
    // The middle of the last thumbnail, 35 lines above the end. Being red, it shows that rows this
    // far down are still painted.
    QCOMPARE(s.pixel(40, 3000 * 70 - 35), QColor(Qt::red));
}

void TestThumbBrowse::clsClearsRowsAndKeepsTheColourRunning()
{
    Strip s;
    s.tb->Cls(); // no rows: only hides the scroll bar
    QCOMPARE(s.tb->upperBound(), 0);
    QVERIFY(octest::stripScrollBar(s.tb)->isHidden());
    for (int i = 0; i < 3; ++i)
        s.add("/none/x.jpg"); // light, dark, light
    // Moved off 0, so that the checks below can tell a position that was kept from one that was
    // reset.
    octest::stripScrollBar(s.tb)->setValue(20);
    const QRect paneBefore = octest::rowsPane(s.tb)->geometry();
    s.tb->Cls();
    QCOMPARE(s.tb->upperBound(), 0);
    QCOMPARE(s.tb->RunningHeight(), 0);
    QVERIFY(octest::stripScrollBar(s.tb)->isHidden());
    // Cls hides the bar but leaves its range and value alone, and the pane stays where it was with
    // its old height. Only the entries, the kept drawing and the running height go.
    QCOMPARE(octest::stripScrollBar(s.tb)->maximum(), 36);
    QCOMPARE(octest::stripScrollBar(s.tb)->value(), 20);
    QCOMPARE(octest::rowsPane(s.tb)->geometry(), paneBefore);
    QCOMPARE(octest::rowsPane(s.tb)->keptDrawing().stepCount(), 0);
    QCOMPARE(s.pixel(40, 100), c(oc::SysButtonFace));
    s.add("/none/after.jpg", "after");
    QCOMPARE(s.tb->upperBound(), 1);
    QCOMPARE(s.tb->entry(1).ThumbCaption, QString("after"));
    QCOMPARE(s.pixel(40, 2), c(0xE0E0E0)); // dark follows the light row before Cls
    // The pane shrinks to its single row when that row is added, not in Cls.
    QCOMPARE(octest::rowsPane(s.tb)->height(), 70);
}

void TestThumbBrowse::changedRowHeightAffectsLaterRowsAndHits()
{
    Strip s(QSize(432, 400));
    s.add("/none/1.jpg");
    s.add("/none/2.jpg");     // rows at 0 and 70
    s.tb->setThumbHeight(40); // R 50
    s.add("/none/3.jpg");     // top (3 - 1) * 50 = 100: over the second row
    // The running height adds up the rows as they were added, 70 + 70 + 50 = 190. It is not the
    // foot of the last row, which lies at 150.
    QCOMPARE(s.tb->RunningHeight(), 190);
    QCOMPARE(s.pixel(200, 99), c(0xE0E0E0));  // still row 2's
    QCOMPARE(s.pixel(200, 100), c(0xFFFFFF)); // row 3's box
    QCOMPARE(s.pixel(200, 149), c(0xFFFFFF));
    QCOMPARE(s.pixel(200, 150), c(oc::SysButtonFace)); // past the rows
    QList<int> hits;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) { hits.append(e->Index); });
    for (int y : {10, 60, 120, 149, 150})
        QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(5, y));
    QCOMPARE(hits, (QList<int>{1, 2, 3, 3}));
}

void TestThumbBrowse::minimumSize_data()
{
    QTest::addColumn<QSizeF>("setTwips");
    QTest::addColumn<QSize>("endPx");
    // 2000 twips is 133 1/3 pixels; 134 keeps the strip from being smaller.
    QTest::newRow("1500 x 3000") << QSizeF(1500, 3000) << QSize(134, 200);
    QTest::newRow("2200 x 1000") << QSizeF(2200, 1000) << QSize(oc::twipsToPx(2200), 134);
    // Both sides are whole pixels at 15 twips each, 2235 / 15 = 149 and 8310 / 15 = 554, and above
    // the minimum, so they stay as set.
    QTest::newRow("2235 x 8310") << QSizeF(2235, 8310) << QSize(149, 554);
}

void TestThumbBrowse::minimumSize()
{
    QFETCH(QSizeF, setTwips);
    QFETCH(QSize, endPx);
    Strip s;
    oc::placeTwips(s.tb, 0, 0, setTwips.width(), setTwips.height());
    QCOMPARE(s.tb->size(), endPx);
    QVERIFY(s.tb->WidthTwips() >= 2000 && s.tb->HeightTwips() >= 2000);
    // Rounding to whole pixels may take off half a pixel at most, which is 7.5 twips.
    QVERIFY(s.tb->WidthTwips() >= setTwips.width() - 7.5);
}

void TestThumbBrowse::layoutPass_data()
{
    QTest::addColumn<int>("thumbHeight");
    QTest::addColumn<int>("thumbBorder");
    QTest::addColumn<int>("smallChange");
    QTest::newRow("60 and 10") << 60 << 10 << 70;
    QTest::newRow("60 and 5") << 60 << 5 << 65;
    // SmallChange is height plus border, but a sum of 0 gives 90.
    QTest::newRow("both 0") << 0 << 0 << 90;
    QTest::newRow("0 and 3") << 0 << 3 << 3;
    QTest::newRow("too tall keeps the value") << 40000 << 0 << 90; // from the 0 and 0 pass
}

void TestThumbBrowse::layoutPass()
{
    QFETCH(int, thumbHeight);
    QFETCH(int, thumbBorder);
    Strip s;
    s.tb->setThumbHeight(0);
    s.tb->setThumbBorder(0);
    // This first pass leaves SmallChange at 90, a known value for the "too tall" row to keep.
    s.tb->resize(300, 300); // SmallChange 90 first
    s.tb->setThumbHeight(thumbHeight);
    s.tb->setThumbBorder(thumbBorder);
    int resizes = 0;
    QRect paneAtResize;
    connect(s.tb, &ThumbBrowse::Resize, [&] {
        ++resizes;
        // Read inside the handler, to show that the pane already has its new place when Resize is
        // raised.
        paneAtResize = octest::rowsPane(s.tb)->geometry();
    });
    s.tb->resize(300, 400);
    QCOMPARE(resizes, 1);
    QCOMPARE(octest::stripScrollBar(s.tb)->geometry(), QRect(282, 0, 18, 400));
    // The pane is as wide as the strip less the bar, 300 - 18, but starts at 3, so its last three
    // columns reach into the bar's place.
    QCOMPARE(octest::rowsPane(s.tb)->geometry(), QRect(3, 0, 282, 400));
    QCOMPARE(paneAtResize, QRect(3, 0, 282, 400));
    QTEST(octest::stripScrollBar(s.tb)->singleStep(), "smallChange");
    // A page is the full height of the strip.
    QCOMPARE(octest::stripScrollBar(s.tb)->pageStep(), 400);
}

void TestThumbBrowse::layoutPassAfterRows()
{
    Strip s;
    for (int i = 0; i < 5; ++i)
        s.add("/none/x.jpg"); // 350 lines, Max 176
    octest::stripScrollBar(s.tb)->setValue(100);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -100);
    // The range drops from 176 to 350 - 180 = 170. The value of 100 still fits, so nothing moves.
    s.tb->resize(432, 180);
    // The pane keeps all its rows and its place; the bar's range follows the height.
    QCOMPARE(octest::rowsPane(s.tb)->geometry(), QRect(3, -100, 414, 350));
    QCOMPARE(octest::stripScrollBar(s.tb)->value(), 100);
    QCOMPARE(octest::stripScrollBar(s.tb)->maximum(), 170);
    QCOMPARE(octest::stripScrollBar(s.tb)->pageStep(), 180);
    QVERIFY(!octest::stripScrollBar(s.tb)->isHidden());
    QCOMPARE(s.tb->RunningHeight(), 350);
    // Scrolled to the end, the last row fills the control's foot.
    octest::stripScrollBar(s.tb)->setValue(octest::stripScrollBar(s.tb)->maximum());
    QCOMPARE(octest::rowsPane(s.tb)->y(), -170);
    const QImage shown = s.tb->grab().toImage();
    // The same point in both systems: the pane lies 3 to the right and 170 up, so strip (200, 175)
    // is pane (197, 345), five lines above the end of the rows.
    QCOMPARE(shown.pixelColor(200, 175), s.pixel(197, 345));
    QVERIFY(shown.pixelColor(200, 175) != c(0xC0C0C0));
    // Grown past its rows, the strip shows them all from the top, without a bar.
    s.tb->resize(432, 400);
    // The 350 lines of rows fit in 400, so the pane goes back to the top and fills the strip.
    QCOMPARE(octest::rowsPane(s.tb)->geometry(), QRect(3, 0, 414, 400));
    QVERIFY(octest::stripScrollBar(s.tb)->isHidden());
    s.add("/none/y.jpg");
    // Six rows take 420, more than the strip, so the pane grows beyond it again.
    QCOMPARE(octest::rowsPane(s.tb)->height(), 420);
}

void TestThumbBrowse::scrolling()
{
    Strip s;
    for (int i = 0; i < 10; ++i)
        s.add("/none/x.jpg"); // Max 526
    int scrolls = 0;
    // The pane's top is 0 or less, so 1 would mean that the handler had not run.
    int paneTopAtScroll = 1;
    connect(s.tb, &ThumbBrowse::Scroll, [&] {
        ++scrolls;
        paneTopAtScroll = octest::rowsPane(s.tb)->y();
    });
    // Arrows, track and code: no event, the pane follows.
    octest::stripScrollBar(s.tb)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -70);
    octest::stripScrollBar(s.tb)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is the strip's height: 70 + 174 = 244.
    QCOMPARE(octest::rowsPane(s.tb)->y(), -244);
    octest::stripScrollBar(s.tb)->setValue(10);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -10);
    QCOMPARE(scrolls, 0);
    // Dragging the box: Scroll once per move, before the pane moves.
    octest::stripScrollBar(s.tb)->setSliderDown(true);
    // With the slider down, setting its position counts as a drag and not as a change made by
    // code.
    octest::stripScrollBar(s.tb)->setSliderPosition(200);
    QCOMPARE(scrolls, 1);
    QCOMPARE(paneTopAtScroll, -10);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -200);
    octest::stripScrollBar(s.tb)->setSliderPosition(300);
    octest::stripScrollBar(s.tb)->setSliderDown(false);
    // Two moves gave two events; letting go adds none.
    QCOMPARE(scrolls, 2);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -300);
    // A lower Max pulls Value down and the pane with it.
    octest::stripScrollBar(s.tb)->setMaximum(50);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -50);
    // The wheel over the rows scrolls them.
    octest::stripScrollBar(s.tb)->setMaximum(526);
    // Back to the top with the full range, so the wheel has room to scroll down.
    octest::stripScrollBar(s.tb)->setValue(0);
    // An angle of -120 is one notch towards the user, which scrolls down.
    QWheelEvent wheel(QPointF(50, 50), octest::rowsPane(s.tb)->mapToGlobal(QPointF(50, 50)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(octest::rowsPane(s.tb), &wheel);
    // How far a notch goes depends on the system's wheel setting, so just the direction is
    // checked.
    QVERIFY(octest::stripScrollBar(s.tb)->value() > 0);
    QCOMPARE(octest::rowsPane(s.tb)->y(), -octest::stripScrollBar(s.tb)->value());
}

void TestThumbBrowse::hitTest_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("index");
    QTest::newRow("Y 0") << 0 << int(Qt::LeftButton) << 1;
    QTest::newRow("Y 69") << 69 << int(Qt::LeftButton) << 1;
    // 70 is the first line of row 2 while 69 still belongs to row 1; 209 is the last line of row
    // 3.
    QTest::newRow("Y 70") << 70 << int(Qt::LeftButton) << 2;
    QTest::newRow("Y 209") << 209 << int(Qt::LeftButton) << 3;
    QTest::newRow("right button") << 100 << int(Qt::RightButton) << 2;
    QTest::newRow("middle button") << 150 << int(Qt::MiddleButton) << 3;
}

void TestThumbBrowse::hitTest()
{
    QFETCH(int, y);
    QFETCH(int, button);
    Strip s(QSize(432, 300));
    // Path, caption and size are all made from the row number, so the checks can tell whether the
    // entry handed over belongs to the index.
    for (int i = 1; i <= 3; ++i)
        s.add(QString("/none/%1.jpg").arg(i), QString("c%1").arg(i), i * 10);
    QList<Click> clicks;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) {
        clicks.append({e->Index, e->Entry});
    });
    // X is not looked at: over the thumbnail and over the texts alike.
    for (int x : {5, 300})
        QTest::mouseClick(octest::rowsPane(s.tb), Qt::MouseButton(button), {}, QPoint(x, y));
    QCOMPARE(clicks.size(), 2);
    QFETCH(int, index);
    for (const Click& k : clicks) {
        QCOMPARE(k.index, index);
        QCOMPARE(k.entry.ThumbPath, QString("/none/%1.jpg").arg(index));
        QCOMPARE(k.entry.ThumbCaption, QString("c%1").arg(index));
        QCOMPARE(k.entry.ThumbSize, index * 10);
        QCOMPARE(k.entry.ThumbDate, 45000.0);
    }
    // Below the last row nothing is hit.
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(5, 210));
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(5, 290));
    QCOMPARE(clicks.size(), 2);
}

void TestThumbBrowse::releaseAbovePaneHitsThePlaceholder()
{
    Strip s;
    // Size and date are not 0, so the zeros checked below can't have come from row 1.
    s.add("/none/1.jpg", "one", 5, 7);
    QList<Click> clicks;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) {
        clicks.append({e->Index, e->Entry});
    });
    // The press on the pane keeps the mouse reporting to it above its edge.
    QTest::mousePress(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    // -30 is within one row height above the pane and gives index 0, the empty entry. The later
    // release at -71 is further up than that and hits nothing, so one click is recorded in all.
    QTest::mouseRelease(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, -30));
    QTest::mousePress(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, -71));
    QCOMPARE(clicks.size(), 1);
    const Click& k = clicks[0];
    QCOMPARE(k.index, 0);
    QVERIFY(k.entry.ThumbPath.isEmpty() && k.entry.ThumbCaption.isEmpty());
    QCOMPARE(k.entry.ThumbSize + k.entry.Width + k.entry.Height + k.entry.Planes + k.entry.Colors,
             0);
    QCOMPARE(k.entry.ThumbDate, 0.0);
}

void TestThumbBrowse::mouseUpThenThumbClickThenClick()
{
    Strip s;
    s.add("/none/1.jpg");
    QStringList order;
    // The lambdas take no argument; Qt lets a slot ignore those a signal carries.
    connect(s.tb, &ThumbBrowse::MouseDown, [&] { order << "MouseDown"; });
    connect(s.tb, &ThumbBrowse::MouseUp, [&] { order << "MouseUp"; });
    connect(s.tb, &ThumbBrowse::ThumbClick, [&] { order << "ThumbClick"; });
    connect(s.tb, &ThumbBrowse::Click, [&] { order << "Click"; });
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(order, (QStringList{"MouseDown", "MouseUp", "ThumbClick", "Click"}));
    // Released off the pane it is no click; a right button is none either.
    order.clear();
    QTest::mousePress(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, -10));
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::RightButton, {}, QPoint(10, 10));
    // ThumbClick depends on the hit alone. It comes for the release at -10, which hits entry 0,
    // and for the right button too. Click is missing in both cases.
    QCOMPARE(order, (QStringList{"MouseDown", "MouseUp", "ThumbClick", "MouseDown", "MouseUp",
                                 "ThumbClick"}));
}

void TestThumbBrowse::mouseUpHandlerMovesTheHit()
{
    Strip s;
    for (int i = 1; i <= 3; ++i)
        s.add(QString("/none/%1.jpg").arg(i));
    QList<int> hits;
    // The hit test runs after MouseUp and uses the Y its handlers leave behind. 10 becomes 80 and
    // hits row 2, while 150 becomes 220, past the three rows, so the second click gives no hit.
    connect(s.tb, &ThumbBrowse::MouseUp, [](oc::MouseArgs* e) { e->Y += 70; });
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) { hits.append(e->Index); });
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 150));
    QCOMPARE(hits, QList<int>{2});
}

void TestThumbBrowse::thumbClickChangesTheStoredEntry()
{
    Strip s;
    s.add("/none/1.jpg", "one", 5, 7);
    QList<int> indexes;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) {
        indexes.append(e->Index);
        // A changed index has no effect: the edits still go to row 1, and the second click reports
        // 1 again.
        e->Index = 99;
        e->Entry.ThumbPath = "/changed.jpg";
        e->Entry.ThumbCaption += "!";
        e->Entry.ThumbSize = 6;
        e->Entry.ThumbDate = 8;
        e->Entry.Width = 3;
    });
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(indexes, (QList<int>{1, 1}));
    const oc::ThumbEntry& e = s.tb->entry(1);
    QCOMPARE(e.ThumbPath, QString("/changed.jpg"));
    // Two marks, because the second click was handed the entry as the first one had left it.
    QCOMPARE(e.ThumbCaption, QString("one!!"));
    QCOMPARE(e.ThumbSize, 6);
    QCOMPARE(e.ThumbDate, 8.0);
    QCOMPARE(e.Width, 3);
}

void TestThumbBrowse::thumbClickHandlerMayClear()
{
    Strip s;
    for (int i = 0; i < 40; ++i)
        s.add("/none/x.jpg", "old");
    QString seen;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) {
        // The handler empties the list and fills it again while its own event is still running.
        // The entry it holds must survive this, so it can't be a reference into the stored rows.
        s.tb->Cls();
        for (int i = 0; i < 100; ++i)
            s.tb->AddThumb("/none/y.jpg", "new", 1, 1);
        // The entry handed in is still the one that was hit.
        seen = e->Entry.ThumbCaption;
        e->Entry.ThumbCaption = "written after Cls";
    });
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(seen, QString("old"));
    QCOMPARE(s.tb->upperBound(), 100);
    // Row 1 exists again by now, but is another row. What the handler wrote after Cls must be
    // dropped and not land there.
    QCOMPARE(s.tb->entry(1).ThumbCaption, QString("new"));
}

// Rows are stored before AddThumb lets waiting events run, so a click handled in the middle of the
// call already finds the new row.
void TestThumbBrowse::clickDuringTheYieldSeesStoredRows()
{
    Strip s;
    s.add("/none/1.jpg", "one");
    QList<int> hits;
    int rowsWhenHit = 0;
    connect(s.tb, &ThumbBrowse::ThumbClick, [&](oc::ThumbClickArgs* e) {
        hits.append(e->Index);
        rowsWhenHit = s.tb->upperBound();
    });
    // A release queued while rows are added runs in AddThumb's yield.
    auto* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(10, 80), QPointF(10, 80),
                                  Qt::LeftButton, Qt::LeftButton, {});
    auto* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(10, 80), QPointF(10, 80),
                                    Qt::LeftButton, Qt::NoButton, {});
    // postEvent takes over the events and deletes them, so they are made with new and not freed
    // here. Nothing is delivered until events are next processed, which happens inside the add
    // below.
    QCoreApplication::postEvent(octest::rowsPane(s.tb), press);
    QCoreApplication::postEvent(octest::rowsPane(s.tb), release);
    s.add("/none/2.jpg", "two");
    QCOMPARE(hits, QList<int>{2});
    QCOMPARE(rowsWhenHit, 2);
}

void TestThumbBrowse::mouseArguments()
{
    Strip s;
    QList<QList<double>> downs, moves;
    connect(s.tb, &ThumbBrowse::MouseDown, [&](oc::MouseArgs* e) {
        downs.append({double(e->Button), double(e->Shift), e->X, e->Y});
    });
    connect(s.tb, &ThumbBrowse::MouseMove, [&](oc::MouseArgs* e) {
        moves.append({double(e->Button), double(e->Shift), e->X, e->Y});
    });
    QTest::mousePress(octest::rowsPane(s.tb), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 20));
    // A move has no button of its own; the ones held down come in the set of buttons.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 25), QPointF(12, 25), Qt::NoButton,
                     Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier);
    QCoreApplication::sendEvent(octest::rowsPane(s.tb), &move);
    QTest::mouseRelease(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mousePress(octest::rowsPane(s.tb), Qt::MiddleButton, Qt::ShiftModifier, QPoint(1, 2));
    // Left is 1 and middle 4, while Ctrl counts as 2 and Shift as 1.
    QCOMPARE(downs, (QList<QList<double>>{{1, 2, 10, 20}, {4, 1, 1, 2}}));
    // Held buttons and modifiers add up: left 1 and right 2 make 3, Shift 1 and Alt 4 make 5.
    QCOMPARE(moves.value(0), (QList<double>{3, 5, 12, 25}));
}

void TestThumbBrowse::keyAsciiZeroSwallowsTheCharacter()
{
    Strip s;
    octest::rowsPane(s.tb)->setFocus();
    QList<int> downs, presses, ups;
    // -1 means that the handler leaves the character as it is; 0 and above are written back into
    // the event.
    std::int16_t replaceWith = -1;
    connect(s.tb, &ThumbBrowse::KeyDown, [&](oc::KeyArgs* e) { downs << e->KeyCode << e->Shift; });
    connect(s.tb, &ThumbBrowse::KeyPress, [&](oc::KeyPressArgs* e) {
        presses << e->KeyAscii;
        if (replaceWith >= 0) e->KeyAscii = replaceWith;
    });
    connect(s.tb, &ThumbBrowse::KeyUp, [&](oc::KeyArgs* e) { ups << e->KeyCode << e->Shift; });
    QTest::keyClick(octest::rowsPane(s.tb), 'a');
    QTest::keyClick(octest::rowsPane(s.tb), 'A', Qt::ShiftModifier);
    // The Shift key is a key of its own: code 16, and Shift down while it is.
    QCOMPARE(downs, (QList<int>{65, 0, 16, 1, 65, 1}));
    // The Shift press raises KeyDown but no KeyPress, since it makes no character.
    QCOMPARE(presses, (QList<int>{'a', 'A'}));
    QCOMPARE(ups, (QList<int>{65, 0, 65, 1, 16, 0}));
    const QString shiftKey = QString("<%1>").arg(Qt::Key_Shift);
    QCOMPARE(s.host.keys, (QStringList{"a", shiftKey, "A"}));
    s.host.keys.clear();
    replaceWith = 0;
    QTest::keyClick(octest::rowsPane(s.tb), Qt::Key_B);
    // With KeyAscii set to 0 the press does not reach the host at all.
    QCOMPARE(s.host.keys, QStringList{});
    replaceWith = 'Z';
    QTest::keyClick(octest::rowsPane(s.tb), Qt::Key_C);
    // The host gets the replacement and not the character typed.
    QCOMPARE(s.host.keys, QStringList{"Z"});
    // A character past U+7FFF reads negative and goes on unchanged.
    replaceWith = -1;
    presses.clear();
    QKeyEvent cjk(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x9A6C)));
    QCoreApplication::sendEvent(octest::rowsPane(s.tb), &cjk);
    // 0x9A6C is 39532, which as a signed 16-bit number is -26004. The handler leaves it alone, and
    // the host still gets the character itself.
    QCOMPARE(presses, QList<int>{std::int16_t(0x9A6C)});
    QCOMPARE(s.host.keys.last(), QString(QChar(0x9A6C)));
}

void TestThumbBrowse::keyCodeZeroSwallowsTheKey()
{
    Strip s;
    octest::rowsPane(s.tb)->setFocus();
    bool swallow = false;
    QList<int> codes;
    connect(s.tb, &ThumbBrowse::KeyDown, [&](oc::KeyArgs* e) {
        codes << e->KeyCode;
        if (swallow) e->KeyCode = 0;
    });
    QTest::keyClick(octest::rowsPane(s.tb), Qt::Key_F5);
    QTest::keyClick(octest::rowsPane(s.tb), Qt::Key_Down);
    swallow = true;
    QTest::keyClick(octest::rowsPane(s.tb), Qt::Key_F5);
    // The swallowed press is still seen by the handler; it is the host that gets two keys and not
    // three.
    QCOMPARE(codes, (QList<int>{116, 40, 116}));
    QCOMPARE(s.host.keys,
             (QStringList{QString("<%1>").arg(Qt::Key_F5), QString("<%1>").arg(Qt::Key_Down)}));
}

void TestThumbBrowse::changeAndDblClick()
{
    Strip s;
    int changes = 0, doubles = 0, clicks = 0;
    connect(s.tb, &ThumbBrowse::Change, [&] { ++changes; });
    connect(s.tb, &ThumbBrowse::DblClick, [&] { ++doubles; });
    connect(s.tb, &ThumbBrowse::Click, [&] { ++clicks; });
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Giving the pane a picture raises Change once.
    octest::rowsPane(s.tb)->setPicture(oc::Picture(img));
    QCOMPARE(changes, 1);
    QCOMPARE(s.pixel(1, 1), QColor(Qt::red));
    // A double click: press, release, the second press, release.
    QTest::mouseClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(octest::rowsPane(s.tb), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(doubles, 1);
    // The release that ends a double click raises no second Click.
    QCOMPARE(clicks, 1); // the first press and release only
}

void TestThumbBrowse::handlesAreTheControlsOwn()
{
    Strip s;
    const std::int32_t wnd = s.tb->hWnd();
    QVERIFY(wnd != 0);
    QCOMPARE(wnd, std::int32_t(s.tb->winId()));
    // The control answers the same number for both handles.
    QCOMPARE(s.tb->hDC(), wnd);
    // Asking never gives the pane a window of its own.
    QCOMPARE(octest::rowsPane(s.tb)->internalWinId(), WId(0));
}

// These tests show windows, take the focus and grab pixels, so they need the full application
// object and not the one without a GUI.
QTEST_MAIN(TestThumbBrowse)
#include "tst_thumbbrowse.moc"
