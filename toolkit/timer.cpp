// SPDX-License-Identifier: GPL-3.0-or-later
#include "timer.h"

namespace oc {

Timer::Timer(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
}

bool Timer::setInterval(int ms)
{
    if (ms < 0 || ms > 65535) return false;
    m_interval = ms;
    apply();
    return true;
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    apply();
}

void Timer::apply()
{
    // Changing the interval or enabling restarts the count, as a fresh timer would.
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace oc
