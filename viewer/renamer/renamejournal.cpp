// SPDX-License-Identifier: GPL-3.0-or-later
#include "renamejournal.h"
#include "program.h"
#include "renamefile.h"
#include "systemlog.h"
#include "xdgdirs.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace renamer {

namespace {

// Records rename batches in a line-based journal, so that a batch cut short can be finished later
// and the last one given back. A batch's whole list of moves is written and synced before its
// first rename, state lines follow as it proceeds, and reading replays the lines into batches with
// their flags. Recovery and undo look up which file lies under each recorded name, by device and
// inode, and hand the moves still possible to RunMoves. Writing, reading and compacting take no
// lock themselves: the functions at the end hold it around a whole run.
const QString kFileName = QStringLiteral("renames.journal");
// The lock has a file of its own because compaction renames a new file over the journal, and a
// lock held on the old journal file would no longer cover the new one.
const QString kLockName = QStringLiteral("renames.lock");
const QString kTempStart = QStringLiteral(".tessarel-");

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

/// A JSON string, written by hand: a batch of many thousand names is
/// written before its first rename, and this is the cheap way.
void putString(QByteArray& out, const QString& s)
{
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (const char c : utf8) {
        // Plain char may be signed, and then the bytes of a non-ASCII letter would be negative and
        // pass for control characters below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            out += esc;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Both numbers in hexadecimal: device 2049 and inode 255 give 801:ff.
QByteArray identityText(const FileIdentity& f)
{
    return QByteArray::number(qulonglong(f.device), 16) + ':' +
           QByteArray::number(qulonglong(f.inode), 16);
}

std::optional<FileIdentity> parseIdentity(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    // Refuses a text with no colon as well as one with nothing before it. An empty or
    // non-hexadecimal part after the colon fails in the conversion instead.
    if (colon <= 0) return std::nullopt;
    bool ok1 = false, ok2 = false;
    const FileIdentity f{text.left(colon).toULongLong(&ok1, 16),
                         text.mid(colon + 1).toULongLong(&ok2, 16)};
    if (!ok1 || !ok2) return std::nullopt;
    return f;
}

// The first 16 hexadecimal digits of the hash, that is 64 bits. The reader relies on this fixed
// width to find the space before the body.
QByteArray checksum(const QByteArray& body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16);
}

QByteArray line(const QByteArray& body)
{
    return checksum(body) + ' ' + body + '\n';
}

// The type goes in unescaped, so it must be a plain word such as done; only the id passes through
// putString.
QByteArray stateLine(const char* type, const QString& id)
{
    QByteArray body = "{\"t\":\"";
    body += type;
    body += "\",\"id\":";
    putString(body, id);
    body += '}';
    return line(body);
}

QByteArray batchLine(const JournalBatch& b)
{
    QByteArray body;
    body.reserve(64 + qsizetype(b.entries.size()) * 64);
    body += "{\"t\":\"batch\",\"id\":";
    putString(body, b.id);
    body += ",\"at\":";
    putString(body, QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    body += ",\"dir\":";
    putString(body, b.folder);
    body += ",\"tmp\":";
    putString(body, b.tempPrefix);
    body += ",\"undoes\":";
    putString(body, b.undoes);
    body += ",\"e\":[";
    bool first = true;
    for (const BatchEntry& e : b.entries) {
        if (!first) body += ',';
        first = false;
        body += '[';
        putString(body, e.from);
        body += ',';
        putString(body, e.to);
        body += ",\"";
        body += identityText(e.file);
        body += "\"]";
    }
    body += "]}";
    return line(body);
}

// The batch as compaction writes it again, its flags turned back into state lines. A temps line is
// not carried over, since reading keeps nothing of it.
QByteArray batchLines(const JournalBatch& b)
{
    QByteArray out = batchLine(b);
    if (b.finished) out += stateLine("done", b.id);
    if (b.undone) out += stateLine("undone", b.id);
    return out;
}

bool writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // A write may take only part of the data, so the loop goes on from where it ended; a
        // signal that interrupts it is no failure.
        const ssize_t n = ::write(fd, p, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// A new or renamed file's directory entry is synced apart from its contents. This is a best
// effort: a failure is not reported.
void syncFolder(const QString& folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// Opens the journal (or its lock) only when it is a plain file of ours, and
/// keeps it to the user alone.
int openOwnFile(const QString& path, int flags)
{
    const int fd = ::open(encoded(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st;
    // Asked of the open descriptor and not of the path, so the answer concerns the very file that
    // will be read or written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        // Set after the close, which could change errno, because append logs it as the reason.
        errno = EPERM;
        return -1;
    }
    if ((st.st_mode & 07777) != 0600) ::fchmod(fd, 0600);
    return fd;
}

/// Every missing folder of `path` made for the user alone, as the state
/// folder's parents should be; the last one is made private if it is not.
bool makePrivateFolder(const QString& path)
{
    const QByteArray p = encoded(path);
    // Each prefix that ends at a slash or at the end of the path is made in turn. For /a/b the
    // calls are for /a (i = 2) and /a/b (i = 4); starting at 1 leaves out the empty prefix before
    // the first slash.
    for (qsizetype i = 1; i <= p.size(); ++i) {
        if (i < p.size() && p[i] != '/') continue;
        const QByteArray part = p.left(i);
        // EEXIST is accepted whatever lies there; the check after the loop decides whether the
        // last part is a real folder owned by the user.
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0) return ::chmod(p.constData(), 0700) == 0;
    return true;
}

QString randomId()
{
    const quint64 v = QRandomGenerator::system()->generate64();
    // Padded to 16 digits, so that begin can always take eight of them for the temporary names.
    return QString::number(v, 16).rightJustified(16, u'0');
}

bool parseBatch(const QJsonObject& o, JournalBatch* b)
{
    b->id = o.value("id").toString();
    b->folder = o.value("dir").toString();
    b->tempPrefix = o.value("tmp").toString();
    b->undoes = o.value("undoes").toString();
    // The folder must be absolute and the prefix a bare name with the known start, since recovery
    // builds the paths it renames from these fields.
    if (b->id.isEmpty() || !b->folder.startsWith(u'/') || !b->tempPrefix.startsWith(kTempStart) ||
        !IsFileName(b->tempPrefix) || !o.value("e").isArray())
        return false;
    const QJsonArray entries = o.value("e").toArray();
    b->entries.reserve(std::size_t(entries.size()));
    for (const QJsonValue& v : entries) {
        const QJsonArray a = v.toArray();
        if (a.size() != 3 || !a[0].isString() || !a[1].isString() || !a[2].isString()) return false;
        BatchEntry e{a[0].toString(), a[1].toString(), {}};
        const std::optional<FileIdentity> f = parseIdentity(a[2].toString());
        // One bad entry refuses the whole batch, and read then sets the journal aside. Entries
        // that keep their name count as bad, so writers must leave them out.
        if (!f || !IsFileName(e.from) || !IsFileName(e.to) || e.from == e.to) return false;
        e.file = *f;
        b->entries.push_back(std::move(e));
    }
    return true;
}

/// Which move cannot take its new name: the name is held by a file that is
/// not one of the moves' own, or by a move's file that stays where it is.
std::vector<char> blockedMoves(const QString& folder, const std::vector<Move>& moves)
{
    const int n = int(moves.size());
    std::vector<char> out(std::size_t(n), 0);
    QHash<QString, int> byFrom, byTo;
    byFrom.reserve(n);
    byTo.reserve(n);
    for (int i = 0; i < n; ++i) {
        byFrom.insert(moves[std::size_t(i)].from, i);
        byTo.insert(moves[std::size_t(i)].to, i);
    }
    std::vector<int> work;
    for (int i = 0; i < n; ++i) {
        const Move& m = moves[std::size_t(i)];
        // A name held by another of the moves is not yet an obstacle: it becomes free if that move
        // goes ahead, which the second loop settles.
        if (byFrom.contains(m.to)) continue;
        const std::optional<FileIdentity> there = IdentityOf(oc::fullPath(folder, m.to));
        // Only a clear "no such file" counts as free; a name that cannot be looked up for another
        // reason blocks the move too.
        if (there || errno != ENOENT) {
            out[std::size_t(i)] = 1;
            work.push_back(i);
        }
    }
    // A blocked file keeps its name, which blocks the move waiting for that name, and so on
    // backwards. With a to b, b to c, and c held by a stranger, b is blocked first and then a.
    // Each move enters the list at most once, so the loop ends even on a cycle.
    while (!work.empty()) {
        const int x = work.back();
        work.pop_back();
        const auto it = byTo.constFind(moves[std::size_t(x)].from);
        if (it == byTo.cend() || out[std::size_t(*it)]) continue;
        out[std::size_t(*it)] = 1;
        work.push_back(*it);
    }
    return out;
}

bool isAt(const QString& folder, const QString& name, const FileIdentity& file)
{
    const std::optional<FileIdentity> there = IdentityOf(oc::fullPath(folder, name));
    return there && *there == file;
}

/// Finishes one interrupted batch from wherever its files are now.
bool completeBatch(RenameJournal& journal, const JournalBatch& b)
{
    std::vector<Move> moves;
    for (int i = 0; i < int(b.entries.size()); ++i) {
        const BatchEntry& e = b.entries[std::size_t(i)];
        // The index is the entry's place in the journaled batch, counted over all entries and not
        // just those still to move, or the name would not match the one given in the interrupted
        // run.
        const QString temp = b.tempName(i);
        // The file already has its new name. Thanks to this test the same batch can be completed
        // again after a further interruption.
        if (isAt(b.folder, e.to, e.file)) continue;
        if (isAt(b.folder, e.from, e.file))
            moves.push_back(Move{e.from, e.to, temp, e.from});
        else if (isAt(b.folder, temp, e.file))
            moves.push_back(Move{temp, e.to, temp, e.from});
        // Otherwise the file was moved away by someone else: not ours to chase.
    }
    const std::vector<char> blocked = blockedMoves(b.folder, moves);
    std::vector<Move> free;
    bool stranded = false;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (!blocked[i]) {
            free.push_back(moves[i]);
            continue;
        }
        // Its new name went to another file: back to its old name, if that is free.
        const Move& m = moves[i];
        // A blocked file still under its old name simply stays there; only one under its temporary
        // name has to be moved back.
        if (m.from == m.temp && oc::RenameFileNoReplace(oc::fullPath(b.folder, m.temp),
                                                        oc::fullPath(b.folder, m.home)) != 0) {
            qCWarning(oc::lcRename) << "left under its temporary name:" << m.temp;
            stranded = true;
        }
    }
    const RunResult r = RunMoves(b.folder, free, [&] { journal.tempsPlaced(b.id); });
    // Without a done line the batch stays unfinished, so the next completion tries again to bring
    // the file out of its temporary name.
    if (r.leftUnderTemp || stranded) return false;
    journal.finish(b);
    return true;
}

int completeAll(RenameJournal& journal)
{
    int completed = 0;
    // The loop runs over a list read beforehand, so the lines that completeBatch appends do not
    // disturb it.
    for (const JournalBatch& b : journal.read())
        if (!b.finished && completeBatch(journal, b)) ++completed;
    return completed;
}

} // namespace

QString JournalBatch::tempName(int index) const
{
    // For example .tessarel-1a2b3c4d-2 for the third entry. Writer and recovery both build the
    // name here, so it need not be stored per entry.
    return tempPrefix + QString::number(index);
}

RenameJournal::RenameJournal() : m_folder(defaultFolder()) {}

RenameJournal::RenameJournal(const QString& folder) : m_folder(folder) {}

RenameJournal::~RenameJournal()
{
    if (m_lockFd >= 0) ::close(m_lockFd);
}

QString RenameJournal::defaultFolder()
{
    return oc::xdgStateHome() + "/ocellan";
}

QString RenameJournal::path() const
{
    return m_folder + "/" + kFileName;
}

bool RenameJournal::ensureFolder()
{
    if (makePrivateFolder(m_folder)) return true;
    qCWarning(oc::lcRename) << "no private folder for the journal:" << m_folder
                            << std::strerror(errno);
    return false;
}

bool RenameJournal::lock(bool wait)
{
    // Locking does not count: a second call succeeds at once, and a single unlock lets the lock
    // go.
    if (m_lockFd >= 0) return true;
    if (!ensureFolder()) return false;
    const int fd = openOwnFile(m_folder + "/" + kLockName, O_RDWR | O_CREAT);
    if (fd < 0) return false;
    // Without waiting, a lock held elsewhere makes this fail at once; with waiting, it blocks
    // until the holder lets go.
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno == EINTR) continue;
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

void RenameJournal::unlock()
{
    if (m_lockFd < 0) return;
    ::close(m_lockFd); // closing lets the lock go
    m_lockFd = -1;
}

bool RenameJournal::append(const QByteArray& lines, bool sync)
{
    if (!ensureFolder()) return false;
    // Must be asked before the open below, which creates the file.
    const bool existed = QFile::exists(path());
    const int fd = openOwnFile(path(), O_RDWR | O_CREAT);
    if (fd < 0) {
        qCWarning(oc::lcRename) << "cannot open" << path() << std::strerror(errno);
        return false;
    }
    // A line cut short by a kill would run into this one: it goes first.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last = '\n';
    if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') {
        QFile f;
        QByteArray all;
        ::lseek(fd, 0, SEEK_SET);
        if (f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) all = f.readAll();
        f.close();
        // Keeps everything up to and including the last newline. If there is none, lastIndexOf
        // gives -1, keep is 0 and the file is emptied.
        const qsizetype keep = all.lastIndexOf('\n') + 1;
        if (::ftruncate(fd, off_t(keep)) != 0) {
            ::close(fd);
            return false;
        }
    }
    ::lseek(fd, 0, SEEK_END);
    bool ok = writeAll(fd, lines);
    // With sync, success means the lines have been flushed to disk. The batch line needs this,
    // because renames start right after it.
    if (ok && sync) ok = ::fsync(fd) == 0;
    ::close(fd);
    // A journal just created also needs its folder synced, or its name could be missing after a
    // crash although its contents were flushed.
    if (ok && sync && !existed) syncFolder(m_folder);
    if (!ok) qCWarning(oc::lcRename) << "cannot write" << path() << std::strerror(errno);
    return ok;
}

void RenameJournal::setAside()
{
    const QString base =
        path() + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    QString target = base;
    // Tries the plain name first, then -2, -3 and so on while the name is taken, so an earlier
    // damaged journal is not replaced.
    for (int i = 2; oc::RenameFileNoReplace(path(), target) == EEXIST; ++i)
        target = base + "-" + QString::number(i);
    m_setAside = target;
    qCWarning(oc::lcRename) << "damaged; set aside as" << target;
}

std::vector<JournalBatch> RenameJournal::read()
{
    std::vector<JournalBatch> batches;
    const int fd = openOwnFile(path(), O_RDONLY);
    // A journal that is missing or cannot be opened reads as one without batches.
    if (fd < 0) return batches;
    QFile f;
    QByteArray data;
    if (f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) data = f.readAll();
    f.close();

    QHash<QString, std::size_t> byId;
    // Drops the batches already read as well: once one complete line is bad, nothing from this
    // journal is acted on.
    const auto damaged = [&](const char* why) {
        qCWarning(oc::lcRename) << why;
        setAside();
        batches.clear();
        return batches;
    };
    // A last line without its end is a write a kill cut short: never acted on.
    const qsizetype end = data.lastIndexOf('\n') + 1;
    qsizetype at = 0;
    while (at < end) {
        const qsizetype nl = data.indexOf('\n', at);
        const QByteArray l = data.mid(at, nl - at);
        at = nl + 1;
        const qsizetype space = l.indexOf(' ');
        // The checksum is 16 characters long, so the first space must stand at index 16.
        if (space != 16) return damaged("a line without its checksum");
        const QByteArray body = l.mid(space + 1);
        if (checksum(body) != l.left(space)) return damaged("a line whose checksum fails");
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return damaged("a line that does not parse");
        const QJsonObject o = doc.object();
        const QString type = o.value("t").toString();
        if (type == "batch") {
            JournalBatch b;
            // State lines find their batch by id, so an id that occurs twice would make them
            // ambiguous.
            if (!parseBatch(o, &b) || byId.contains(b.id))
                return damaged("a batch that is unsound");
            byId.insert(b.id, batches.size());
            batches.push_back(std::move(b));
            continue;
        }
        const auto it = byId.constFind(o.value("id").toString());
        // The batch line comes before its state lines, so an unknown id here means that a record
        // is lost.
        if (it == byId.cend()) return damaged("a record of no batch");
        JournalBatch& b = batches[*it];
        if (type == "done")
            b.finished = true;
        else if (type == "undone")
            b.undone = true;
        else if (type != "temps")
            return damaged("a record of no known kind");
    }
    return batches;
}

void RenameJournal::compactIfLarge()
{
    struct stat st;
    if (::stat(encoded(path()).constData(), &st) != 0 || st.st_size <= MaxBytes) return;
    const std::vector<JournalBatch> batches = read();
    // The newest batches that fit into half the bound (always the newest
    // one, and every batch not yet finished), in their order.
    std::vector<QByteArray> kept;
    qint64 size = 0;
    for (auto it = batches.rbegin(); it != batches.rend(); ++it) {
        QByteArray lines = batchLines(*it);
        const bool needed = !it->finished || kept.empty();
        // Skips rather than stops, so a smaller, older batch may still fit. With a half bound of
        // 50 and finished batches of 30, 30 and 10, newest first, the first and third are kept.
        // Unfinished batches are kept even beyond the bound, since recovery needs them.
        if (!needed && size + lines.size() > MaxBytes / 2) continue;
        size += lines.size();
        kept.push_back(std::move(lines));
    }
    const QString next = path() + ".new";
    ::unlink(encoded(next).constData());
    // O_EXCL insists on a new file, which is why a copy left by an earlier attempt is unlinked
    // first.
    const int fd = openOwnFile(next, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) return;
    bool ok = true;
    // The batches were collected newest first; writing them in reverse restores the order in which
    // undo looks for the last one.
    for (auto it = kept.rbegin(); it != kept.rend() && ok; ++it)
        ok = writeAll(fd, *it);
    // Flushed before the rename, so that the journal's name does not pass to a copy that is not
    // yet on disk.
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
    // Our own file, replaced by its shorter copy in one step.
    if (ok && ::rename(encoded(next).constData(), encoded(path()).constData()) == 0)
        syncFolder(m_folder);
    else
        ::unlink(encoded(next).constData());
}

bool RenameJournal::begin(JournalBatch& batch)
{
    // The id and prefix are filled in before anything can fail: callers go on without a journal
    // when this returns false, and still need temporary names.
    batch.id = randomId();
    batch.tempPrefix = kTempStart + batch.id.left(8) + "-";
    batch.finished = batch.undone = false;
    if (!ensureFolder()) return false;
    // Comes before the append, so the new batch is not part of what is compacted.
    compactIfLarge();
    return append(batchLine(batch), true);
}

void RenameJournal::tempsPlaced(const QString& id)
{
    // Only a hint for a reader: the files are found by who they are.
    append(stateLine("temps", id), false);
}

void RenameJournal::finish(const JournalBatch& batch)
{
    QByteArray lines = stateLine("done", batch.id);
    // An undo and the batch it undoes are closed in one append. Recovery ends here too, so an undo
    // that was interrupted and completed later also marks its original.
    if (!batch.undoes.isEmpty()) lines += stateLine("undone", batch.undoes);
    append(lines, true);
}

void RenameJournal::markUndone(const QString& id)
{
    // Used when no file can go back, so that the next undo moves on to an earlier batch.
    append(stateLine("undone", id), true);
}

int CompleteInterruptedBatches(RenameJournal& journal)
{
    // The common start: nothing was ever renamed.
    if (!QFile::exists(journal.path())) return 0;
    // Does not wait: if the lock is held, another run is under way, and its unfinished batch is
    // not an interrupted one.
    if (!journal.lock(false)) return 0;
    const int completed = completeAll(journal);
    journal.unlock();
    return completed;
}

UndoResult UndoLastBatch(RenameJournal& journal)
{
    UndoResult result;
    if (!QFile::exists(journal.path()) || !journal.lock(true)) return result;
    // Interrupted batches are finished first, because the search below passes over unfinished
    // ones.
    completeAll(journal);
    const std::vector<JournalBatch> batches = journal.read();
    auto last = batches.rbegin();
    // Searches from the newest. After batches A and B and an undo of B, the undo is skipped for
    // being one and B for being undone, so A is next.
    while (last != batches.rend() && (!last->undoes.isEmpty() || last->undone || !last->finished))
        ++last;
    if (last == batches.rend()) {
        journal.unlock();
        return result;
    }
    const JournalBatch& b = *last;
    result.found = true;
    result.folder = b.folder;

    std::vector<Move> moves;
    std::vector<const BatchEntry*> of;
    for (const BatchEntry& e : b.entries) {
        if (isAt(b.folder, e.to, e.file)) {
            // The move runs backwards, so its home is the batch's new name, where the file returns
            // if the undo fails midway. The temporary name is filled in once the undo has its
            // prefix.
            moves.push_back(Move{e.to, e.from, QString(), e.to});
            of.push_back(&e);
        } else if (!isAt(b.folder, e.from, e.file)) {
            ++result.notGivenBack; // moved or deleted since
        }
    }
    const std::vector<char> blocked = blockedMoves(b.folder, moves);
    JournalBatch undo;
    undo.folder = b.folder;
    undo.undoes = b.id;
    std::vector<Move> free;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (blocked[i]) {
            ++result.notGivenBack;
            continue;
        }
        undo.entries.push_back(BatchEntry{moves[i].from, moves[i].to, of[i]->file});
        free.push_back(moves[i]);
    }
    if (free.empty()) {
        journal.markUndone(b.id);
        journal.unlock();
        return result;
    }
    const bool journaled = journal.begin(undo);
    // Only now, since begin sets the prefix. The entries of undo and free were added in step, so
    // index i gives the same name that recovery would look for.
    for (std::size_t i = 0; i < free.size(); ++i)
        free[i].temp = undo.tempName(int(i));
    const RunResult r = RunMoves(b.folder, free, [&] {
        if (journaled) journal.tempsPlaced(undo.id);
    });
    // Also closes an undo that stopped partway; only a file left under a temporary name keeps it
    // open for recovery.
    if (journaled && !r.leftUnderTemp) journal.finish(undo);
    result.givenBack = r.renamed;
    result.notGivenBack += int(free.size()) - r.renamed;
    journal.unlock();
    return result;
}

RunResult RunPlannedBatch(RenameJournal& journal, const QString& folder,
                          const std::vector<BatchEntry>& entries)
{
    JournalBatch b;
    b.folder = folder;
    // An entry that keeps its name must not reach the journal: parseBatch refuses it, and the
    // whole journal would be set aside at the next read.
    for (const BatchEntry& e : entries)
        if (e.from != e.to) b.entries.push_back(e);
    if (b.entries.empty()) return RunResult{};
    const bool locked = journal.lock(true);
    const bool journaled = journal.begin(b);
    if (!journaled) qCWarning(oc::lcRename) << "renaming without a journal: no undo";
    std::vector<Move> moves;
    moves.reserve(b.entries.size());
    for (int i = 0; i < int(b.entries.size()); ++i) {
        const BatchEntry& e = b.entries[std::size_t(i)];
        // The name before the batch serves as home, so a file caught under its temporary name by a
        // failed run goes back to it.
        moves.push_back(Move{e.from, e.to, b.tempName(i), e.from});
    }
    const RunResult r = RunMoves(folder, std::move(moves), [&] {
        if (journaled) journal.tempsPlaced(b.id);
    });
    // Written even if the run stopped early. Undo checks where each file really is, so entries
    // that were not renamed do no harm there.
    if (journaled && !r.leftUnderTemp) journal.finish(b);
    if (locked) journal.unlock();
    return r;
}

} // namespace renamer
