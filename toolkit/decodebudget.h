// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for decodes made ahead of need. A picture that its decoder cannot
// make at a reduced size (HEIC, AVIF, PNG, TIFF, ...) is held whole while it
// is decoded; fifteen such photos at once would hold well over a gigabyte.
// The threads that decode ahead share one budget for those decodes and wait
// for room; a decode the user waits for (the frame's) never waits for it.

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

namespace oc {

class DecodeBudget {
  public:
    /// The budget of the whole program.
    static DecodeBudget& shared();
    static constexpr qint64 kDefaultLimit = 256ll << 20;

    void setLimit(qint64 bytes);
    qint64 limit() const;
    /// Waits until bytes fit beside what is held, then holds them. A decode
    /// larger than the whole budget goes ahead when nothing else is held.
    void acquire(qint64 bytes);
    void release(qint64 bytes);
    qint64 held() const;
    /// The most held at once since the last resetPeak().
    qint64 peak() const;
    void resetPeak();

  private:
    mutable std::mutex m_lock;
    std::condition_variable m_room;
    qint64 m_limit = kDefaultLimit;
    qint64 m_held = 0;
    qint64 m_peak = 0;
};

/// While one lives on a thread, that thread's whole-size decodes go through
/// the shared budget. Decode-ahead workers open one; the interface thread
/// never does.
class BudgetedDecodes {
  public:
    BudgetedDecodes();
    ~BudgetedDecodes();
    BudgetedDecodes(const BudgetedDecodes&) = delete;
    BudgetedDecodes& operator=(const BudgetedDecodes&) = delete;
    static bool active();
};

/// Bytes a whole-size decode of a picture of that many pixels holds at its
/// height: the decoder's planes, the picture made from them, its scaled copy.
qint64 wholeDecodeBytes(qint64 pixels);

} // namespace oc
