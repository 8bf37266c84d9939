// SPDX-License-Identifier: GPL-3.0-or-later
#include "decodebudget.h"
#include <algorithm>

namespace oc {

namespace {
// Counts the bytes reserved for decodes: acquire blocks until its bytes fit, release gives them
// back and wakes the waiters, and one mutex guards limit, count and peak. Each acquire needs a
// release of the same amount. This separate per-thread counter needs no lock, and lets
// BudgetedDecodes objects nest.
thread_local int t_budgeted = 0;
}

DecodeBudget& DecodeBudget::shared()
{
    static DecodeBudget budget;
    return budget;
}

void DecodeBudget::setLimit(qint64 bytes)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_limit = std::max<qint64>(0, bytes);
    }
    m_room.notify_all();
}

qint64 DecodeBudget::limit() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_limit;
}

void DecodeBudget::acquire(qint64 bytes)
{
    if (bytes <= 0) return;
    std::unique_lock<std::mutex> hold(m_lock);
    // At the default limit three 84,000,000-byte decodes fit (252,000,000) and a fourth waits.
    // Without the zero test, a request above the limit would wait forever.
    m_room.wait(hold, [&] { return m_held == 0 || m_held + bytes <= m_limit; });
    m_held += bytes;
    m_peak = std::max(m_peak, m_held);
}

void DecodeBudget::release(qint64 bytes)
{
    if (bytes <= 0) return;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_held = std::max<qint64>(0, m_held - bytes);
    }
    // Waiters ask for different sizes, so all wake and recheck; a single one woken might not fit
    // while another would.
    m_room.notify_all();
}

qint64 DecodeBudget::held() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_held;
}

qint64 DecodeBudget::peak() const
{
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_peak;
}

void DecodeBudget::resetPeak()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // Bytes still held count towards the new peak, so it does not restart at zero.
    m_peak = m_held;
}

BudgetedDecodes::BudgetedDecodes()
{
    ++t_budgeted;
}

BudgetedDecodes::~BudgetedDecodes()
{
    --t_budgeted;
}

bool BudgetedDecodes::active()
{
    return t_budgeted > 0;
}

qint64 wholeDecodeBytes(qint64 pixels)
{
    // Measured on 12-megapixel HEIC photos: about 85 MB each at the height of
    // the decode (luma and chroma planes, the 32-bit picture, the scaled copy).
    return pixels * 7;
}

} // namespace oc
