// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderwatch.h"
#include "systemlog.h"
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace oc {

// One inotify instance for the whole program (the system allows a user few of
// them), its watches shared by every FolderWatch on the same folder: the
// system gives one watch per folder and instance.
class FolderWatchHub : public QObject {
  public:
    static FolderWatchHub* get()
    {
        // Never destroyed: a watch may end after the application object has gone.
        static FolderWatchHub* hub = new FolderWatchHub(nullptr);
        return hub;
    }

    int add(FolderWatch* w, const QString& folder)
    {
        if (m_fd < 0) return -1;
        const QByteArray path = QFile::encodeName(folder);
        const int wd =
            inotify_add_watch(m_fd, path.constData(),
                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                  IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK);
        if (wd < 0) {
            qCInfo(lcSystem, "cannot watch %s: %s", path.constData(), std::strerror(errno));
            return -1;
        }
        m_watchers[wd].append(w);
        return wd;
    }

    void remove(FolderWatch* w, int wd)
    {
        auto it = m_watchers.find(wd);
        if (it == m_watchers.end()) return;
        it->removeAll(w);
        if (it->isEmpty()) {
            m_watchers.erase(it);
            if (m_fd >= 0) inotify_rm_watch(m_fd, wd);
        }
    }

  private:
    explicit FolderWatchHub(QObject* parent) : QObject(parent)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            qCInfo(lcSystem, "no folder watching: %s", std::strerror(errno));
            return;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatchHub::read);
    }
    ~FolderWatchHub() override
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    void read()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + ev->len);
                dispatch(*ev);
            }
        }
    }

    void dispatch(const inotify_event& ev)
    {
        if (ev.mask & IN_Q_OVERFLOW) {
            // Changes were lost: every watched folder may differ now.
            for (const QList<FolderWatch*>& ws : std::as_const(m_watchers))
                for (FolderWatch* w : ws)
                    w->noteWhole();
            return;
        }
        const auto it = m_watchers.constFind(ev.wd);
        if (it == m_watchers.constEnd()) return;
        const QList<FolderWatch*> ws = *it;
        if (ev.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
            for (FolderWatch* w : ws)
                w->noteWhole();
            if (ev.mask & IN_IGNORED) {
                // The system dropped the watch (folder gone): so do its watchers.
                m_watchers.remove(ev.wd);
                for (FolderWatch* w : ws)
                    w->m_wd = -1;
            }
            return;
        }
        if (ev.len == 0) return;
        const QString name = QFile::decodeName(QByteArray(ev.name));
        for (FolderWatch* w : ws)
            w->note(name);
    }

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QHash<int, QList<FolderWatch*>> m_watchers;
};

FolderWatch::FolderWatch(QObject* parent) : QObject(parent)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &FolderWatch::report);
}

FolderWatch::~FolderWatch()
{
    watch(QString());
}

bool FolderWatch::watch(const QString& folder)
{
    if (folder == m_folder && m_wd >= 0) return true;
    if (m_wd >= 0) FolderWatchHub::get()->remove(this, m_wd);
    m_wd = -1;
    m_folder = folder;
    m_names.clear();
    m_whole = false;
    m_gather.stop();
    if (folder.isEmpty()) return true;
    m_wd = FolderWatchHub::get()->add(this, folder);
    return m_wd >= 0;
}

void FolderWatch::note(const QString& name)
{
    if (!m_whole) {
        m_names.insert(name);
        if (m_names.size() > kManyNames) noteWhole();
    }
    // Not restarted by later changes: a steady stream is still told twice
    // or more a second.
    if (!m_gather.isActive()) m_gather.start();
}

void FolderWatch::noteWhole()
{
    m_whole = true;
    m_names.clear();
    if (!m_gather.isActive()) m_gather.start();
}

void FolderWatch::report()
{
    const QStringList names(m_names.cbegin(), m_names.cend());
    const bool whole = m_whole;
    m_names.clear();
    m_whole = false;
    Q_EMIT changed(names, whole);
}

MountWatch::MountWatch(QObject* parent) : QObject(parent)
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(FolderWatch::kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &MountWatch::changed);
    // The table tells of a change as an exceptional condition on an open copy.
    m_fd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        qCInfo(lcSystem, "no watching of mounted volumes: %s", std::strerror(errno));
        return;
    }
    auto* notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        if (!m_gather.isActive()) m_gather.start();
    });
}

MountWatch::~MountWatch()
{
    // The notifier, a child, has gone by the time the descriptor closes.
    const int fd = m_fd;
    m_fd = -1;
    qDeleteAll(findChildren<QSocketNotifier*>());
    if (fd >= 0) ::close(fd);
}

} // namespace oc
