// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding part of a picture at its own size, and reading its size from the header.
#include "orientedphoto.h"
#include "picturepart.h"
#include "testcase.h"
#include "testsupport.h"
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

class TestPicturePart : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // A picture in four coloured quarters; each format gives back the part asked for.
    void partOfEachFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("bmp") << "q.bmp" << 0;
        QTest::newRow("dib") << "q.dib" << 0;
        QTest::newRow("jpg") << "q.jpg" << 24;
        QTest::newRow("png named .gif") << "q.gif" << 0;
    }
    void partOfEachFormat()
    {
        QFETCH(QString, name);
        QFETCH(int, tolerance);
        QImage img(200, 100, QImage::Format_RGB32);
        QPainter p(&img);
        p.fillRect(0, 0, 100, 50, Qt::red);
        p.fillRect(100, 0, 100, 50, Qt::green);
        p.fillRect(0, 50, 100, 50, Qt::blue);
        p.fillRect(100, 50, 100, 50, Qt::white);
        p.end();
        const QString path = m_dir.filePath(name);
        // A name that lies about the format is read by its content.
        QVERIFY(img.save(path, name.endsWith(".gif")   ? "PNG"
                               : name.endsWith(".dib") ? "BMP"
                                                       : nullptr));
        QCOMPARE(oc::PictureFileSize(path), QSize(200, 100));

        const QImage part = oc::LoadPicturePart(path, QRect(80, 40, 40, 20));
        QCOMPARE(part.size(), QSize(40, 20));
        const auto near = [&](QPoint at, QColor want) {
            const QColor c = part.pixelColor(at);
            return std::abs(c.red() - want.red()) <= tolerance &&
                   std::abs(c.green() - want.green()) <= tolerance &&
                   std::abs(c.blue() - want.blue()) <= tolerance;
        };
        QVERIFY(near({5, 3}, Qt::red));
        QVERIFY(near({35, 3}, Qt::green));
        QVERIFY(near({5, 17}, Qt::blue));
        QVERIFY(near({35, 17}, Qt::white));

        // A part reaching past the picture is cut to it; one wholly outside is nothing.
        QCOMPARE(oc::LoadPicturePart(path, QRect(150, 80, 100, 100)).size(), QSize(50, 20));
        QVERIFY(oc::LoadPicturePart(path, QRect(300, 0, 10, 10)).isNull());
    }

    // Parts are asked for in the upright picture's pixels, whichever way the
    // camera was held: the reader takes them back into the file's own.
    void partOfAnUprightPhoto_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRect>("part");
        QTest::addColumn<QString>("seen");
        const QRect across(40, 0, 80, 48);  // straddles the top quarters
        const QRect corner(80, 48, 80, 48); // the bottom right quarter
        const QRect low(0, 16, 80, 80);     // left, top to bottom quarter
        for (int o = 1; o <= 8; ++o) {
            const QString n = QString::number(o);
            QTest::newRow(qPrintable(n + " across")) << o << across << "red green red green";
            QTest::newRow(qPrintable(n + " corner"))
                << o << corner << "yellow yellow yellow yellow";
            QTest::newRow(qPrintable(n + " low")) << o << low << "red red blue blue";
        }
    }
    void partOfAnUprightPhoto()
    {
        QFETCH(int, orientation);
        QFETCH(QRect, part);
        QFETCH(QString, seen);
        const QString path = octest::writeOrientedPhoto(
            m_dir.filePath(QString("turned%1.jpg").arg(orientation)), orientation, QSize(160, 96));
        QCOMPARE(oc::PictureFileSize(path), QSize(160, 96));
        const QImage img = oc::LoadPicturePart(path, part);
        QCOMPARE(img.size(), part.size());
        QCOMPARE(octest::cornersSeen(img, img.rect()), seen);
    }

    void noPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << "";
        QTest::newRow("missing") << m_dir.filePath("missing.jpg");
        QTest::newRow("text") << m_dir.filePath("text.bmp");
        QTest::newRow("folder") << m_dir.path();
    }
    void noPicture()
    {
        QFETCH(QString, path);
        octest::writeFile(m_dir.filePath("text.bmp"), "plain text, no picture");
        QVERIFY(!oc::PictureFileSize(path).isValid());
        QVERIFY(oc::LoadPicturePart(path, QRect(0, 0, 10, 10)).isNull());
    }

  private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestPicturePart)
#include "tst_picturepart.moc"
