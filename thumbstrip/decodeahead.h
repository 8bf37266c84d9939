// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the pictures of the rows a host is about to add, on every core and
// ahead of the rows, so that adding a row only takes a finished picture.
//
// The paths are taken in their order by one worker per thread; the workers
// run at most a few pictures per thread ahead of the row being added, sleep
// while that many are done and not yet taken, and are woken only once half
// of those are taken, not for every row. The user-interface thread holds the
// lock only to take a finished picture.

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace oc {

class DecodeAhead : public QObject {
    Q_OBJECT
  public:
    using Job = std::function<QImage(const QString& path)>;

    explicit DecodeAhead(QObject* parent = nullptr);
    /// Drops what is pending and waits for the pictures being made.
    ~DecodeAhead() override;

    /// Worker threads; 0 turns decoding ahead off. By default one per core,
    /// less the interface thread's own on a machine of eight or more.
    void setThreadCount(int threads);
    int threadCount() const { return m_threads; }
    /// How many pictures may be done ahead of the row being added: enough
    /// that every worker has its next picture while the rows take theirs.
    int depth() const { return 2 * m_threads; }

    /// Starts on paths, in their order; what was pending before is dropped.
    void start(const QStringList& paths, Job job);
    /// Drops what is pending; each worker stops after its current picture.
    void cancel();
    bool isRunning() const { return bool(m_run); }

    enum class Taken { Done, NotExpected, Cancelled };
    /// Takes the picture made for path, which must be among the next paths
    /// of the run (those before it are passed over as never added). Until it
    /// is done the call yields to pending events, so the window answers
    /// throughout; a cancel or a new start during those yields answers
    /// Cancelled. NotExpected when no run holds path in its next pictures.
    Taken take(const QString& path, QImage* image);

    /// Pictures made ahead and not yet taken (for the strip's tests).
    int pending() const;

  protected:
    bool event(QEvent* e) override;

  private:
    struct Run;
    static void work(std::shared_ptr<Run> run);

    int m_threads;
    QThreadPool m_pool;
    std::shared_ptr<Run> m_run;
};

} // namespace oc
