// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"
#include "settingslocation.h"
#include "toolkitlog.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>

namespace oc {

namespace {

struct Store {
    std::unique_ptr<QSettings> settings;
    QDateTime stamp;
    qint64 size = -1;
    /// The file as it now stands has been judged (and kept when a rewrite
    /// would lose any of it).
    bool judged = false;
    /// The command in which the file was last looked at.
    std::uint64_t checkedIn = 0;
    /// Written in memory, not yet on disk.
    bool dirty = false;
    /// A copy of the file was kept: the next write settles it (see settle).
    bool settle = false;
};

int g_commandDepth = 0;
std::uint64_t g_command = 0;
// Within a command the same store is asked for key after key.
QString g_lastApplication;
Store* g_lastStore = nullptr;

std::map<QString, Store>& stores()
{
    static std::map<QString, Store> s;
    return s;
}

void noteFile(Store& s)
{
    QFileInfo fi(s.settings->fileName());
    s.stamp = fi.exists() ? fi.lastModified() : QDateTime();
    s.size = fi.exists() ? fi.size() : -1;
}

std::unique_ptr<QSettings> openFile(const QString& path)
{
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        qCInfo(lcSettings) << "settings file" << path
                           << "has lines that cannot be read; they are left out";
    // Written through a temporary file and a rename, so the file on disk is
    // always whole, whenever the program stops.
    settings->setAtomicSyncRequired(true);
    return settings;
}

// One QSettings per application and file; re-read when another process has
// changed the file since we last looked, which within a command is only once.
Store& store(const QString& application)
{
    if (g_lastStore && application == g_lastApplication) return *g_lastStore;
    const QString path = settingsFilePath(application);
    Store& s = stores()[path];
    if (g_commandDepth > 0) {
        g_lastApplication = application;
        g_lastStore = &s;
        if (s.settings && s.checkedIn == g_command) return s;
        s.checkedIn = g_command;
    }
    if (!s.settings) {
        s.settings = openFile(path);
        noteFile(s);
        return s;
    }
    QFileInfo fi(path);
    const QDateTime stamp = fi.exists() ? fi.lastModified() : QDateTime();
    const qint64 size = fi.exists() ? fi.size() : -1;
    if (stamp != s.stamp || size != s.size) {
        // A fresh reader, so that what it reports about the file (status())
        // is about the file as it stands now, not as it stood before.
        s.settings.reset();
        s.settings = openFile(path);
        s.judged = false;
        noteFile(s);
    }
    return s;
}

// A copy beside the file that no later copy overwrites.
void keepCopy(const QString& file)
{
    const QString base =
        file + ".unreadable-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
    QString copy = base;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = base + '-' + QString::number(n);
    if (QFile::copy(file, copy))
        qCInfo(lcSettings) << "settings file" << file
                           << "would lose lines when written; the original is kept as" << copy;
    else
        qCInfo(lcSettings) << "settings file" << file << "cannot be copied to" << copy;
}

// The file's lines that carry something, each with the section it stands in;
// a section's own header counts as a line of that section. Blank lines and
// line ends carry nothing.
QSet<QPair<QByteArray, QByteArray>> meaningfulLines(const QByteArray& text)
{
    QSet<QPair<QByteArray, QByteArray>> lines;
    QByteArray section;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        const QByteArray bare = line.trimmed();
        if (bare.isEmpty()) continue;
        if (bare.startsWith('[') && bare.endsWith(']')) section = bare;
        lines.insert({section, line});
    }
    return lines;
}

// Whether the file, written back as the store has read it, keeps every one of
// its lines. QSettings reports only lines it cannot parse; it also drops
// comments, turns bytes that are not UTF-8 into U+FFFD and rewrites what it
// spells differently, and none of that is an error to it. So a trial copy is
// written back and every line of the original looked for in it, in its own
// section: sections or keys in another order lose nothing.
bool rewriteKeepsEverything(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray original = f.readAll();
    f.close();
    const QSet<QPair<QByteArray, QByteArray>> lines = meaningfulLines(original);
    if (lines.isEmpty()) return true;
    QTemporaryDir dir;
    if (!dir.isValid()) return false;
    const QString trialPath = dir.filePath("trial.ini");
    {
        QFile trial(trialPath);
        if (!trial.open(QIODevice::WriteOnly) || trial.write(original) != original.size())
            return false;
    }
    QSettings trial(trialPath, QSettings::IniFormat);
    const QStringList keys = trial.allKeys();
    // Lines but no key (comments, empty sections) are all lost by a write.
    if (trial.status() != QSettings::NoError || keys.isEmpty()) return false;
    // A key written and then taken away again leaves the file rewritten with
    // none of its keys changed. Setting one of them to its own value would
    // not do: a key of the section "[]" is listed as "/k", and set, comes
    // back as another.
    const QString scratch = QStringLiteral("ocellan-trial-rewrite");
    trial.setValue(scratch, 0);
    trial.sync();
    trial.remove(scratch);
    trial.sync();
    if (trial.status() != QSettings::NoError) return false;
    QFile rewritten(trialPath);
    if (!rewritten.open(QIODevice::ReadOnly)) return false;
    return meaningfulLines(rewritten.readAll()).contains(lines);
}

// QSettings does not read back every file it writes as it wrote it: a key
// of [General] holding a backslash is read as a group and written elsewhere,
// one backslash each time. So a file it rewrote from a hand edit can change
// again at the next write, and that write would find lines lost and keep a
// copy of the store's own file. Rewritten until it stands still (a few
// rounds at most; the hand edit is in the copy), it reads back as written.
void settle(const QString& path)
{
    QByteArray bytes;
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        bytes = f.readAll();
    }
    const QByteArray written = bytes;
    // Each round in a folder of its own: QSettings keeps a file it has read
    // in memory by its name and would not read it again.
    for (int round = 0; round < 8; ++round) {
        QTemporaryDir dir;
        if (!dir.isValid()) return;
        const QString trialPath = dir.filePath("trial.ini");
        {
            QFile trial(trialPath);
            if (!trial.open(QIODevice::WriteOnly) || trial.write(bytes) != bytes.size()) return;
        }
        // Written afresh from what Qt has read, key by key. A key with an
        // empty group in its name (from "[]", or a run of backslashes) or
        // a backslash still in it is written back shorter at each rewrite,
        // a long run in as many rounds: none of the program's keys is such,
        // and the hand edit is in the copy, so such a key is left out.
        const QString nextPath = dir.filePath("next.ini");
        {
            const QSettings read(trialPath, QSettings::IniFormat);
            QSettings again(nextPath, QSettings::IniFormat);
            for (const QString& key : read.allKeys())
                if (!key.startsWith('/') && !key.contains(QLatin1String("//")) &&
                    !key.contains('\\'))
                    again.setValue(key, read.value(key));
            again.sync();
            // A line it cannot read is left out of what it writes: that too
            // settles; only a file it cannot write ends the rounds.
            if (again.status() == QSettings::AccessError) return;
        }
        QFile trial(nextPath);
        if (!trial.open(QIODevice::ReadOnly)) return;
        const QByteArray next = trial.readAll();
        if (next == bytes) break;
        bytes = next;
    }
    if (bytes == written) return;
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) out.commit();
}

void flush(Store& s)
{
    const QString folder = QFileInfo(s.settings->fileName()).absolutePath();
    if (!QDir().mkpath(folder)) qCInfo(lcSettings) << "cannot make the settings folder" << folder;
    s.settings->sync();
    if (s.settings->status() == QSettings::AccessError)
        qCInfo(lcSettings) << "cannot write settings file" << s.settings->fileName();
    if (s.settle && s.settings->status() != QSettings::AccessError) {
        s.settle = false;
        const QString path = s.settings->fileName();
        settle(path);
        s.settings.reset();
        s.settings = openFile(path);
    }
    s.dirty = false;
    noteFile(s);
}

QString groupKey(const QString& section, const QString& key)
{
    // QSettings treats "/" as a group separator; keep section and key whole.
    QString sec = section;
    QString k = key;
    sec.replace('/', QChar(0x2215));
    k.replace('/', QChar(0x2215));
    return sec + '/' + k;
}

} // namespace

QString settingsFilePath(const QString& application)
{
    return settingsFolder() + '/' + application + '/' + application + ".ini";
}

void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    Store& s = store(application);
    if (!s.judged) {
        // A write rewrites the whole file as QSettings has understood it: keep
        // a hand-edited original beside it before the first write when that
        // would lose any of it. A file the program wrote itself comes back
        // line for line and is not copied.
        if (!rewriteKeepsEverything(s.settings->fileName())) {
            keepCopy(s.settings->fileName());
            s.settle = true;
        }
        s.judged = true;
    }
    // Qt's INI reader takes a U+FEFF that begins a value, or follows a
    // character it wrote escaped, for a byte-order mark and drops it: a file
    // name holding one would come back as another's. Such a value is kept
    // as its UTF-8 bytes, which come back whole.
    if (value.contains(QChar(0xFEFF)))
        s.settings->setValue(groupKey(section, key), value.toUtf8());
    else
        s.settings->setValue(groupKey(section, key), value);
    if (g_commandDepth > 0)
        s.dirty = true;
    else
        flush(s);
}

std::int64_t HighestNumberedKey(const QString& application, const QString& section)
{
    Store& s = store(application);
    QString sec = section;
    sec.replace('/', QChar(0x2215));
    s.settings->beginGroup(sec);
    const QStringList keys = s.settings->childKeys();
    s.settings->endGroup();
    std::int64_t highest = 0;
    for (const QString& k : keys) {
        if (k.isEmpty() || k.size() > 18 || k.front() == '0') continue;
        if (!std::all_of(k.begin(), k.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max<std::int64_t>(highest, k.toLongLong());
    }
    return highest;
}

bool SettingsChangedElsewhere(const QString& application)
{
    const QString path = settingsFilePath(application);
    const auto it = stores().find(path);
    if (it == stores().end() || !it->second.settings) return false;
    const Store& s = it->second;
    const QFileInfo fi(path);
    const QDateTime stamp = fi.exists() ? fi.lastModified() : QDateTime();
    const qint64 size = fi.exists() ? fi.size() : -1;
    return stamp != s.stamp || size != s.size;
}

SettingsCommand::SettingsCommand()
{
    if (g_commandDepth++ == 0) ++g_command;
}

SettingsCommand::~SettingsCommand()
{
    if (--g_commandDepth > 0) return;
    g_lastStore = nullptr;
    for (auto& [path, s] : stores())
        if (s.dirty) flush(s);
}

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue)
{
    Store& s = store(application);
    const QVariant v = s.settings->value(groupKey(section, key));
    if (!v.isValid()) return defaultValue;
    // A hand-written value with commas comes back as a list; it is still one text.
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(',');
    if (v.metaType().id() == QMetaType::QByteArray) {
        // As WriteSetting keeps a value with a U+FEFF: the first one too is text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return utf8(v.toByteArray());
    }
    return v.toString();
}

} // namespace oc
