// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timer that ticks every Interval ms (at most 65,535) while Enabled;
// an interval of 0 gives no ticks.

#include <QObject>
#include <QTimer>

namespace oc {

class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(QObject* parent = nullptr);

    int Interval() const { return m_interval; }
    /// Refuses (returns false, keeps the old value) an interval outside 0..65535.
    bool setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    /// Runs one tick now, as the timer would.
    void fire() { Q_EMIT Tick(); }

  Q_SIGNALS:
    void Tick();

  private:
    void apply();
    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = false;
};

} // namespace oc
