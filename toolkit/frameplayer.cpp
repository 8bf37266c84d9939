// SPDX-License-Identifier: GPL-3.0-or-later
#include "frameplayer.h"
#include "picturereader.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace oc {

namespace {

std::atomic<qint64> g_budget{qint64(128) << 20};

// Its own threads: a long picture's decoder runs as long as the picture
// plays, and must never hold up the pool that others wait on.
void waitForThePools();

QThreadPool& decoders()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(16);
        qAddPostRoutine(waitForThePools);
        return p;
    }();
    return *pool;
}

// One thread that gives back the frames of pictures no longer shown.
QThreadPool& releases()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// A decoder still at work when the program ends would run on in readers
// that are being unloaded: the application waits for it (a stopped one
// ends after the frame it decodes).
void waitForThePools()
{
    decoders().waitForDone(2000);
    releases().waitForDone(2000);
}

// Ready to draw: in the painter's native formats and at the drawn size, so
// that drawing a frame is a copy.
QImage prepared(const QImage& decoded, QSize size)
{
    const QImage::Format format =
        decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (!size.isValid() || size.isEmpty() || decoded.size() == size)
        return decoded.convertToFormat(format);
    return decoded.convertToFormat(format).scaled(size, Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
}

} // namespace

int frameCountOf(QImageReader& reader)
{
    return reader.supportsAnimation() ? qMax(reader.imageCount(), 1) : 1;
}

struct FramePlayer::Shared {
    std::mutex lock;
    std::condition_variable room;
    bool cancelled = false;
    /// Decoded, not yet shown, in the order they show.
    std::deque<Frame> ahead;
    qint64 aheadBytes = 0;
    /// The frames do not all fit the budget: the decoder makes every pass.
    bool streaming = false;
    /// The decoder has made its last frame.
    bool ended = false;
    /// As the reader gives it: -1 for ever, else the passes after the first.
    int loopCount = 0;
    int decoded = 0;
    /// The player told of new frames; cleared when it stops listening.
    FramePlayer* receiver = nullptr;
    bool told = false;

    // With the lock held.
    void tell()
    {
        if (!receiver || told) return;
        told = true;
        FramePlayer* to = receiver;
        QMetaObject::invokeMethod(
            to,
            [to, self = this] {
                if (to->m_shared.get() == self) to->takeFrames();
            },
            Qt::QueuedConnection);
    }
    qint64 aheadLimit(qint64 budget) const { return qMax<qint64>(budget / 4, 1); }
};

FramePlayer::FramePlayer(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePlayer::advance);
}

FramePlayer::~FramePlayer()
{
    stop();
}

int FramePlayer::shownDelay(int fileDelay)
{
    return fileDelay < 20 ? 100 : fileDelay;
}

qint64 FramePlayer::memoryBudget()
{
    return g_budget;
}

void FramePlayer::setMemoryBudget(qint64 bytes)
{
    g_budget = qMax<qint64>(bytes, 0);
}

void FramePlayer::stop()
{
    m_timer.stop();
    if (m_shared) {
        {
            const std::lock_guard lock(m_shared->lock);
            m_shared->cancelled = true;
            m_shared->receiver = nullptr;
        }
        m_shared->room.notify_all();
        m_shared.reset();
    }
    if (!m_kept.empty() || !m_frame.image.isNull()) {
        // Giving back tens of megabytes of frames holds the system's memory
        // map, which the next picture's decode needs for its own: not on the
        // interface thread, and only once that picture is up.
        QElapsedTimer stopped;
        stopped.start();
        releases().start([kept = std::move(m_kept), frame = std::move(m_frame), stopped]() mutable {
            const qint64 wait = 250 - stopped.elapsed();
            if (wait > 0) QThread::msleep(quint64(wait));
            kept.clear();
            frame = Frame();
        });
        m_kept.clear();
    }
    m_path.clear();
    m_size = QSize();
    m_frame = Frame();
    m_due = m_finished = false;
    m_pass = m_loops = m_decoded = 0;
    m_keptNext = -1;
}

void FramePlayer::play(const QString& path, QSize size)
{
    stop();
    m_path = path;
    m_size = size;
    m_shared = std::make_shared<Shared>();
    m_shared->receiver = this;
    m_due = true;
    const qint64 budget = memoryBudget();
    decoders().start([s = m_shared, path, size, budget] { decodeFrames(s, path, size, budget); });
}

void FramePlayer::setPaused(bool paused)
{
    if (paused == m_paused) return;
    m_paused = paused;
    if (paused) {
        if (m_timer.isActive()) {
            m_timer.stop();
            m_due = true;
        }
        return;
    }
    if (m_due) advance();
}

bool FramePlayer::isPlaying() const
{
    return m_shared && !m_finished;
}

bool FramePlayer::keepsEveryFrame() const
{
    return m_keptNext >= 0;
}

void FramePlayer::takeFrames()
{
    if (!m_shared) return;
    {
        const std::lock_guard lock(m_shared->lock);
        m_shared->told = false;
        m_decoded = m_shared->decoded;
    }
    if (m_due) advance();
}

void FramePlayer::advance()
{
    if (!m_shared || m_finished) return;
    m_due = true;
    if (m_paused) return;
    if (m_keptNext >= 0) {
        // Every frame is kept: the passes after the first decode nothing.
        if (m_keptNext == int(m_kept.size())) {
            ++m_pass;
            if (m_loops >= 0 && m_pass > m_loops) {
                m_finished = true;
                Q_EMIT finished();
                return;
            }
            m_keptNext = 0;
        }
        showFrame(m_kept[size_t(m_keptNext++)]);
        return;
    }
    Frame next;
    bool streaming = false;
    {
        const std::lock_guard lock(m_shared->lock);
        streaming = m_shared->streaming;
        m_loops = m_shared->loopCount;
        m_decoded = m_shared->decoded;
        if (m_shared->ahead.empty()) {
            if (!m_shared->ended) return; // shown when it comes
            if (streaming || m_kept.size() < 2) {
                m_finished = true;
                Q_EMIT finished();
                return;
            }
        } else {
            next = std::move(m_shared->ahead.front());
            m_shared->ahead.pop_front();
            m_shared->aheadBytes -= next.image.sizeInBytes();
        }
    }
    m_shared->room.notify_all();
    if (next.number < 0) {
        // The first pass has ended with every frame kept.
        m_keptNext = int(m_kept.size());
        advance();
        return;
    }
    if (streaming)
        m_kept.clear();
    else
        m_kept.push_back(next);
    showFrame(std::move(next));
}

void FramePlayer::showFrame(Frame f)
{
    m_due = false;
    m_frame = std::move(f);
    m_timer.start(m_frame.delay);
    Q_EMIT frameChanged();
}

void FramePlayer::decodeFrames(const std::shared_ptr<Shared>& s, const QString& path, QSize size,
                               qint64 budget)
{
    // Behind the interface thread for the cores: a key's picture is decoded
    // there and goes first.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
    const auto finish = [&](Shared& shared) {
        const std::lock_guard lock(shared.lock);
        shared.ended = true;
        shared.tell();
    };
    qint64 firstPassBytes = 0;
    for (int pass = 0;; ++pass) {
        PictureReader opened(path);
        if (!opened.canRead()) break;
        QImageReader& reader = opened.reader();
        int n = 0;
        for (;;) {
            {
                const std::lock_guard lock(s->lock);
                if (s->cancelled) return;
            }
            QImage decoded;
            if (!opened.read(&decoded)) break;
            QImage image = prepared(decoded, size);
            if (image.isNull()) break;
            const int delay = FramePlayer::shownDelay(reader.nextImageDelay());
            const qint64 bytes = image.sizeInBytes();
            std::unique_lock lock(s->lock);
            if (pass == 0 && n == 0) s->loopCount = reader.loopCount();
            if (pass == 0 && !s->streaming) {
                firstPassBytes += bytes;
                if (firstPassBytes > budget) s->streaming = true;
            }
            // While the frames do not all fit, only a few are made ahead of
            // what shows.
            s->room.wait(lock, [&] {
                return s->cancelled || !s->streaming || s->ahead.empty() ||
                       s->aheadBytes + bytes <= s->aheadLimit(budget);
            });
            if (s->cancelled) return;
            s->ahead.push_back({std::move(image), delay, n++});
            s->aheadBytes += bytes;
            ++s->decoded;
            s->tell();
        }
        if (n == 0) break;
        {
            const std::lock_guard lock(s->lock);
            if (!s->streaming || (s->loopCount >= 0 && pass >= s->loopCount)) break;
        }
    }
    finish(*s);
}

} // namespace oc
