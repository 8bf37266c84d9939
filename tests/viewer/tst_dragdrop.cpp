// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the viewer's windows, and dragged out of its file lists
// and its strip.
#include "dragdrop.h"
#include "filerenamer.h"
#include "mainfixture.h"
#include "rowgeometry.h"
#include "stripcontrols.h"
#include "testcase.h"
#include "windowfixture.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

class TestDragDrop : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void dropOnMain_data();
    void dropOnMain();
    void dropOnTessarel_data();
    void dropOnTessarel();
    void dragOut_data();
    void dragOut();

  private:
    Main* startMain();
    QString m_pictures, m_other;
    std::optional<QTemporaryDir> m_dir;
    std::optional<octest::WindowFixture> m_windows;
};

void TestDragDrop::init()
{
    m_dir.emplace();
    m_windows.emplace();
    m_pictures = m_dir->path() + "/pictures";
    m_other = m_dir->path() + "/other";
    QDir().mkpath(m_pictures);
    QDir().mkpath(m_other);
    octest::writePicture(m_pictures + "/a.jpg", 30, 20);
    octest::writePicture(m_pictures + "/b.jpg", 40, 24);
    octest::writePicture(m_other + "/c.jpg", 50, 36);
    octest::writePicture(m_other + "/d.jpg", 60, 44);
}

void TestDragDrop::cleanup()
{
    m_windows.reset();
    m_dir.reset();
    TestCase::cleanup();
}

Main* TestDragDrop::startMain()
{
    Main* m = octest::openMain(m_dir->path() + "/program", m_pictures);
    if (!QTest::qWaitForWindowExposed(m)) qWarning("Main not exposed");
    return m;
}

namespace {
// "@" stands for the test's folder; an entry with "://" is a URL as it stands.
QList<QUrl> urlsOf(const QStringList& entries, const QString& root)
{
    QList<QUrl> urls;
    for (QString e : entries)
        urls.append(e.contains("://") ? QUrl(e) : QUrl::fromLocalFile(e.replace("@", root)));
    return urls;
}
} // namespace

void TestDragDrop::dropOnMain_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QSize>("picture"); // none: the frame shows what it showed before
    const QSize none;
    QTest::newRow("a picture on the file list")
        << "File1" << QStringList{"@/other/d.jpg"} << false << true << "other"
        << "d.jpg" << QSize(60, 44);
    QTest::newRow("a picture on the frame, Shift held")
        << "Image1" << QStringList{"@/other/c.jpg"} << true << true << "other"
        << "c.jpg" << QSize(50, 36);
    QTest::newRow("a folder") << "File1" << QStringList{"@/other"} << false << true << "other"
                              << "" << none;
    QTest::newRow("several: the first")
        << "Dir1" << QStringList{"@/other/c.jpg", "@/pictures/b.jpg"} << false << true << "other"
        << "c.jpg" << QSize(50, 36);
    QTest::newRow("a web address")
        << "File1" << QStringList{"https://example.org/d.jpg"} << false << false << "pictures"
        << "" << none;
    QTest::newRow("a local file and a web address")
        << "File1" << QStringList{"@/other/d.jpg", "https://example.org/d.jpg"} << false << false
        << "pictures"
        << "" << none;
}

// A drop opens as the command line opens a path.
void TestDragDrop::dropOnMain()
{
    QFETCH(QString, over);
    QFETCH(QStringList, dropped);
    Main* m = startMain();
    const octest::MainControls c(m);
    const QSize shownBefore = c.Image1->Picture().pixelSize();
    const auto mime = octest::urlsData(urlsOf(dropped, m_dir->path()));
    QFETCH(bool, shift);
    QFETCH(bool, taken);
    // Taken, it is taken as a copy, even where the desktop proposes a move.
    QCOMPARE(octest::dropOn(m, octest::control(m, qPrintable(over)), *mime,
                            shift ? Qt::ShiftModifier : Qt::NoModifier),
             taken ? Qt::CopyAction : Qt::IgnoreAction);
    QFETCH(QString, folder);
    QCOMPARE(c.Dir1->Path(), m_dir->path() + "/" + folder);
    QCOMPARE(c.File1->Path(), c.Dir1->Path());
    QTEST(c.File1->FileName(), "selected");
    QFETCH(QSize, picture);
    if (picture.isValid())
        QTRY_COMPARE(c.Image1->Picture().pixelSize(), picture);
    else
        QCOMPARE(c.Image1->Picture().pixelSize(), shownBefore);
    // Refused or taken, a drop says nothing.
    QCOMPARE(m_windows->boxes().texts(), QStringList());
}

void TestDragDrop::dropOnTessarel_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("folder");
    QTest::newRow("a folder") << QStringList{"@/other"} << true << "other";
    QTest::newRow("a folder, then a file")
        << QStringList{"@/other", "@/pictures/a.jpg"} << true << "other";
    QTest::newRow("a file") << QStringList{"@/other/c.jpg"} << false << "pictures";
    QTest::newRow("a folder on the web")
        << QStringList{"https://example.org/other/"} << false << "pictures";
}

// A folder dropped on the renamer opens in its lists; nothing else is taken.
void TestDragDrop::dropOnTessarel()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, folder);
    auto* w = oc::Windows::get<FileRenamer>();
    auto* dir1 = octest::control<oc::DirList>(w, "Dir1");
    auto* file1 = octest::control<oc::FileList>(w, "File1");
    dir1->setPath(m_pictures);
    w->Show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto mime = octest::urlsData(urlsOf(dropped, m_dir->path()));
    QFETCH(bool, taken);
    // Shift held: the desktop proposes a move, and a copy is taken all the same.
    QCOMPARE(octest::dropOn(w, file1, *mime, Qt::ShiftModifier),
             taken ? Qt::CopyAction : Qt::IgnoreAction);
    QCOMPARE(dir1->Path(), m_dir->path() + "/" + folder);
    QCOMPARE(file1->Path(), dir1->Path());
    QCOMPARE(m_windows->boxes().texts(), QStringList());
}

namespace {
enum Source { MainFiles, TessarelFiles, Strip };
} // namespace
Q_DECLARE_METATYPE(Source)

void TestDragDrop::dragOut_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("moveBy"); // past the drag distance when positive, short of it when not
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("dragged");
    QTest::addColumn<int>("clicks");
    const int left = Qt::LeftButton, right = Qt::RightButton;
    // A list's Click comes as the press moves its current entry (any button);
    // the strip's ThumbClick as a button comes up over the row.
    const struct {
        const char* name;
        Source source;
    } sources[] = {
        {"Main's File1", MainFiles}, {"Tessarel's File1", TessarelFiles}, {"strip", Strip}};
    for (const auto& s : sources) {
        const int onPress = s.source == Strip ? 0 : 1;
        QTest::addRow("%s: left drag", s.name) << s.source << left << 2 << false << true << onPress;
        QTest::addRow("%s: click", s.name) << s.source << left << 0 << true << false << 1;
        QTest::addRow("%s: left move short of the distance", s.name)
            << s.source << left << -1 << true << false << 1;
        QTest::addRow("%s: right drag", s.name) << s.source << right << 2 << true << false << 1;
    }
}

// A drag carries the file out only past the drag distance with the left
// button held; anything less stays what it was.
void TestDragDrop::dragOut()
{
    QFETCH(Source, source);
    QFETCH(int, button);
    QFETCH(int, moveBy);
    QFETCH(bool, release);
    Main* m = startMain();
    const octest::MainControls c(m);
    QWidget* target = nullptr;
    QPoint at;
    std::optional<QSignalSpy> clicks;
    std::optional<QSignalSpy> moves;
    int rowMoves = 0;
    if (source == Strip) {
        octest::choose(m, "mnuThumbs");
        QCOMPARE(c.tb->upperBound(), 2);
        QCOMPARE(c.tb->entry(2).ThumbPath, m_pictures + "/b.jpg");
        target = octest::rowsPane(c.tb);
        const oc::RowGeometry g{c.tb->ThumbWidth(), c.tb->ThumbHeight(), c.tb->ThumbBorder()};
        at = QPoint(10, int(g.rowTop(2)) + 5);
        clicks.emplace(c.tb, &oc::ThumbBrowse::ThumbClick);
        moves.emplace(c.tb, &oc::ThumbBrowse::MouseMove);
    } else {
        oc::FileList* files = c.File1;
        if (source == TessarelFiles) {
            auto* w = oc::Windows::get<FileRenamer>();
            files = octest::control<oc::FileList>(w, "File1");
            octest::control<oc::DirList>(w, "Dir1")->setPath(m_pictures);
            w->Show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
        }
        QCOMPARE(files->names(), QStringList({"a.jpg", "b.jpg"}));
        target = files->viewport();
        at = files->visualRect(files->model()->index(1, 0)).center();
        clicks.emplace(files, &oc::FileList::Click);
    }
    const int distance = QApplication::startDragDistance();
    const int by = moveBy == 0 ? 0 : distance + moveBy;
    octest::DragRecorder recorder;
    octest::pressAndMove(target, at, QPoint(by, 0), Qt::MouseButton(button));
    if (moves) rowMoves = int(moves->count());
    if (release)
        octest::mouse(target, QEvent::MouseButtonRelease, at + QPoint(by, 0),
                      Qt::MouseButton(button), Qt::NoButton);

    QFETCH(bool, dragged);
    QCOMPARE(recorder.drags().size(), dragged ? 1 : 0);
    if (dragged) {
        const auto& drag = recorder.drags().first();
        QCOMPARE(drag.urls, QList<QUrl>{QUrl::fromLocalFile(m_pictures + "/b.jpg")});
        QCOMPARE(drag.actions, Qt::DropActions(Qt::CopyAction));
    }
    QTEST(int(clicks->count()), "clicks");
    // Every move over the strip is its MouseMove, the one that starts a drag too.
    if (moves) QCOMPARE(rowMoves, by == 0 ? 0 : std::max(1, std::abs(by) / 2));
}

QTEST_MAIN(TestDragDrop)
#include "tst_dragdrop.moc"
