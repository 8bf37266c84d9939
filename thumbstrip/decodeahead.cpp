// SPDX-License-Identifier: GPL-3.0-or-later
#include "decodeahead.h"
#include "decodebudget.h"
#include "freedmemory.h"
#include "threadpriority.h"
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace oc {

namespace {
const QEvent::Type kPictureDone = QEvent::Type(QEvent::registerEventType());

int defaultThreads()
{
    // On a machine of many cores one is left to the interface thread, which
    // takes every row: the rows came faster that way, cold and warm, than
    // with a worker on every core. On a few cores each one's decodes count
    // for more.
    const int cores = std::max(1, QThread::idealThreadCount());
    return cores >= 8 ? cores - 1 : cores;
}
} // namespace

struct DecodeAhead::Run {
    QStringList paths;
    Job job;
    std::size_t depth = 1;
    QObject* waker = nullptr;

    std::mutex lock;
    std::condition_variable room;
    struct Slot {
        QImage image;
        bool done = false;
    };
    std::vector<Slot> slots;
    std::size_t next = 0;     // the next path a worker takes
    std::size_t consumed = 0; // every path before it is taken or passed over
    std::size_t waitingFor = std::size_t(-1);
    int sleeping = 0;
    bool cancelled = false;
};

DecodeAhead::DecodeAhead(QObject* parent) : QObject(parent), m_threads(defaultThreads())
{
    m_pool.setMaxThreadCount(m_threads);
}

DecodeAhead::~DecodeAhead()
{
    cancel();
    m_pool.waitForDone();
}

void DecodeAhead::setThreadCount(int threads)
{
    cancel();
    m_threads = std::max(0, threads);
    m_pool.setMaxThreadCount(std::max(1, m_threads));
}

void DecodeAhead::start(const QStringList& paths, Job job)
{
    cancel();
    if (m_threads == 0 || paths.isEmpty()) return;
    auto run = std::make_shared<Run>();
    run->paths = paths;
    run->job = std::move(job);
    run->depth = std::size_t(depth());
    run->waker = this;
    run->slots.resize(std::size_t(paths.size()));
    m_run = run;
    for (int i = 0; i < m_threads; ++i)
        m_pool.start([run] { work(run); });
}

void DecodeAhead::cancel()
{
    if (!m_run) return;
    {
        const std::lock_guard<std::mutex> hold(m_run->lock);
        m_run->cancelled = true;
        m_run->slots.clear();
    }
    m_run->room.notify_all();
    m_run.reset();
}

void DecodeAhead::work(std::shared_ptr<Run> run)
{
    // Below the interface thread, and within the memory that whole-size
    // decodes share: a key or a click is answered as on an idle machine.
    lowerCurrentThreadPriority();
    const BudgetedDecodes budgeted;
    std::unique_lock<std::mutex> hold(run->lock);
    const std::size_t count = std::size_t(run->paths.size());
    for (;;) {
        const auto canGo = [&] {
            return run->cancelled || run->next >= count || run->next < run->consumed + run->depth;
        };
        if (!canGo()) {
            ++run->sleeping;
            run->room.wait(hold, canGo);
            --run->sleeping;
        }
        if (run->cancelled || run->next >= count) return;
        const std::size_t i = run->next++;
        if (i < run->consumed) continue;
        hold.unlock();
        QImage image = run->job(run->paths.at(qsizetype(i)));
        // The whole picture is gone by now; what it held goes back at once.
        if (BudgetedDecodes::takeWholeDecode()) returnFreedMemory();
        hold.lock();
        if (run->cancelled) return;
        run->slots[i].image = std::move(image);
        run->slots[i].done = true;
        // Only a row that is already waiting needs the interface woken.
        if (run->waitingFor == i) {
            run->waitingFor = std::size_t(-1);
            QCoreApplication::postEvent(run->waker, new QEvent(kPictureDone));
        }
    }
}

bool DecodeAhead::event(QEvent* e)
{
    // Its only purpose was to end the wait in take().
    if (e->type() == kPictureDone) return true;
    return QObject::event(e);
}

DecodeAhead::Taken DecodeAhead::take(const QString& path, QImage* image)
{
    const std::shared_ptr<Run> run = m_run;
    if (!run) return Taken::NotExpected;
    std::unique_lock<std::mutex> hold(run->lock);
    // A file gone since the listing gets no row: look a little further on.
    const std::size_t count = std::size_t(run->paths.size());
    std::size_t index = run->consumed;
    const std::size_t end = std::min(count, run->consumed + run->depth + 1);
    while (index < end && run->paths.at(qsizetype(index)) != path)
        ++index;
    if (index >= end) return Taken::NotExpected;
    for (std::size_t i = run->consumed; i < index; ++i)
        run->slots[i].image = QImage();
    run->consumed = index;

    // Passing over rows that never came opens room for the sleeping workers.
    if (!run->slots[index].done && run->sleeping > 0 && run->next < run->consumed + run->depth) {
        hold.unlock();
        run->room.notify_all();
        hold.lock();
    }
    QPointer<DecodeAhead> alive(this);
    while (!run->slots[index].done) {
        run->waitingFor = index;
        hold.unlock();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        hold.lock();
        if (!alive || run->cancelled) return Taken::Cancelled;
    }
    *image = std::move(run->slots[index].image);
    run->slots[index].image = QImage();
    run->consumed = index + 1;
    const bool wake =
        run->sleeping > 0 && run->next < count && run->next <= run->consumed + run->depth / 2;
    hold.unlock();
    if (wake) run->room.notify_all();
    return Taken::Done;
}

int DecodeAhead::pending() const
{
    if (!m_run) return 0;
    const std::lock_guard<std::mutex> hold(m_run->lock);
    int n = 0;
    for (std::size_t i = m_run->consumed; i < m_run->slots.size() && i < m_run->next; ++i)
        n += m_run->slots[i].done ? 1 : 0;
    return n;
}

} // namespace oc
