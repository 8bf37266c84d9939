// SPDX-License-Identifier: GPL-3.0-or-later
// Once a whole-size decode ahead has run, a large block freed goes back to
// the system at once, however large the blocks freed before it: a worker's
// next decode then starts from no held memory instead of the last one's
// planes.
#include "decodebudget.h"
#include "freedmemory.h"
#include "picture.h"
#include "testsupport.h"
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// Allocated, touched and freed so that the compiler keeps both calls.
bool mappedApart(std::size_t bytes)
{
    const std::size_t before = mallinfo2().hblks;
    void* volatile block = std::malloc(bytes);
    if (!block) return false;
    std::memset(block, 1, bytes);
    const bool apart = mallinfo2().hblks > before;
    std::free(block);
    return apart;
}

} // namespace

class TestFreedMemory : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void largeBlocksStayApartAfterAWholeDecodeAhead()
    {
        if (!oc::largeBlocksKeptApart()) QSKIP("a sanitizer's allocator is in use");
        QTemporaryDir dir;
        // PNG is decoded whole, on a worker's budget as decode-ahead runs it.
        const QString png = dir.filePath("whole.png");
        octest::writePicture(png, 64, 48, Qt::darkCyan);
        {
            const oc::BudgetedDecodes ahead;
            QVERIFY(!oc::LoadPicture(png, {16, 12}).isEmpty());
        }
        // Left to itself, the allocator raises its bound when the 24 MB
        // block is freed, and the 4 MB one then comes from (and stays in)
        // the heap.
        QVERIFY(mappedApart(24u << 20));
        QVERIFY(mappedApart(4u << 20));
        QVERIFY(mappedApart(1u << 20));
        // Small blocks still come from the heap.
        QVERIFY(!mappedApart(64u << 10));
    }
};

QTEST_MAIN(TestFreedMemory)
#include "tst_freedmemory.moc"
