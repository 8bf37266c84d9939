// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <map>
#include <memory>

namespace oc {

namespace {

struct Store {
    std::unique_ptr<QSettings> settings;
    QDateTime stamp;
    qint64 size = -1;
    /// The file as it now stands has been judged (and kept when unparsable).
    bool judged = false;
};

std::map<QString, Store>& stores()
{
    static std::map<QString, Store> s;
    return s;
}

QString configHome()
{
    const QByteArray env = qgetenv("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(QString::fromLocal8Bit(env)))
        return QString::fromLocal8Bit(env);
    return QDir::homePath() + "/.config";
}

void noteFile(Store& s)
{
    QFileInfo fi(s.settings->fileName());
    s.stamp = fi.exists() ? fi.lastModified() : QDateTime();
    s.size = fi.exists() ? fi.size() : -1;
}

// One QSettings per application and file; re-read when another process has
// changed the file since we last looked.
Store& store(const QString& application)
{
    const QString path = settingsFilePath(application);
    Store& s = stores()[path];
    if (!s.settings) {
        s.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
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
        s.settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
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
    QFile::copy(file, copy);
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
    return configHome() + '/' + application + '/' + application + ".ini";
}

void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value)
{
    Store& s = store(application);
    if (!s.judged) {
        // QSettings drops the lines it could not parse when it rewrites the
        // file: keep the hand-edited original beside it before the first write.
        // It parses an INI file one section at a time, as keys of that section
        // are asked for, and reports a bad line only then: asking for every
        // key has it judge the whole file, whichever section is written.
        (void)s.settings->allKeys();
        if (s.settings->status() == QSettings::FormatError) keepCopy(s.settings->fileName());
        s.judged = true;
    }
    QDir().mkpath(QFileInfo(s.settings->fileName()).absolutePath());
    s.settings->setValue(groupKey(section, key), value);
    s.settings->sync();
    noteFile(s);
}

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& defaultValue)
{
    Store& s = store(application);
    const QVariant v = s.settings->value(groupKey(section, key));
    if (!v.isValid()) return defaultValue;
    // A hand-written value with commas comes back as a list; it is still one text.
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(',');
    return v.toString();
}

} // namespace oc
