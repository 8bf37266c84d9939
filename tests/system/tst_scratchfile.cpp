// SPDX-License-Identifier: GPL-3.0-or-later
// The strip's pictures moved out of memory go to the scratch file in one
// gathered write; they must come back byte for byte, however many.
#include "scratchfile.h"
#include <QByteArray>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <vector>

class TestScratchFile : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void piecesComeBackAsWritten()
    {
        oc::ScratchFile file;
        QVERIFY(!file.write(0, {{"x", 1}})); // not made yet
        QVERIFY(file.open());
        // More pieces than one system call takes, of many sizes, some empty.
        std::vector<QByteArray> blocks;
        std::vector<oc::ScratchFile::Piece> pieces;
        QByteArray whole;
        for (int i = 0; i < 3000; ++i) {
            QByteArray b(i % 7 == 0 ? 0 : 1 + i % 97, char(i * 31));
            blocks.push_back(b);
            whole += b;
        }
        for (const QByteArray& b : blocks)
            pieces.push_back({b.constData(), std::size_t(b.size())});
        const qint64 at = 4096 + 3;
        QVERIFY(file.write(at, pieces));
        QVERIFY(file.write(at + whole.size(), {{"tail", 4}}));
        QByteArray back(whole.size() + 4, '\0');
        QVERIFY(file.read(at, back.data(), std::size_t(back.size())));
        QCOMPARE(back, whole + "tail");
        QVERIFY(!file.read(at, back.data(), std::size_t(back.size()) + 1)); // past the end
        QVERIFY(file.write(at, {}));                                        // nothing to write
    }

    void aWriteCutShortFails()
    {
        oc::ScratchFile file;
        QVERIFY(file.open());
        // The system takes the first part and then refuses the rest, as a
        // full disk would.
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 10000;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        const QByteArray a(6000, 'a'), b(6000, 'b');
        const bool written =
            file.write(0, {{a.constData(), std::size_t(a.size())}, {b.constData(), 6000}});
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        // What did go is where it was asked to be.
        QByteArray back(10000, '\0');
        QVERIFY(file.read(0, back.data(), 10000));
        QCOMPARE(back, a + b.left(4000));
    }
};

QTEST_GUILESS_MAIN(TestScratchFile)
#include "tst_scratchfile.moc"
