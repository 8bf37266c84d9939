// SPDX-License-Identifier: GPL-3.0-or-later
// Relative XDG base directory values are ignored for the whole program: the
// trash, the settings and every folder a library looks up fall back to the
// defaults under the home folder, never below the current folder. GLib reads
// these variables once per process, so each case starts the program's first
// steps afresh in a child process of this test.
#include "settings.h"
#include "testcase.h"
#include "trash.h"
#include "xdgdirs.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <glib.h>

namespace {

constexpr const char* kChildVariable = "OCTEST_XDG_CHILD";

// The child: what a program's main() does first, then every lookup of a base
// folder that the programs make, one "name<TAB>path" line each, and the trash
// of the file named in the variable.
int runChild(int argc, char** argv)
{
    oc::ignoreRelativeXdgDirs();
    QCoreApplication app(argc, argv);
    const auto put = [](const char* name, const QString& path) {
        std::printf("%s\t%s\n", name, qPrintable(path));
    };
    put("glib data", QFile::decodeName(g_get_user_data_dir()));
    put("glib config", QFile::decodeName(g_get_user_config_dir()));
    put("glib cache", QFile::decodeName(g_get_user_cache_dir()));
    put("glib state", QFile::decodeName(g_get_user_state_dir()));
    put("glib runtime", QFile::decodeName(g_get_user_runtime_dir()));
    for (const gchar* const* d = g_get_system_data_dirs(); *d; ++d)
        put("glib data dirs", QFile::decodeName(*d));
    for (const gchar* const* d = g_get_system_config_dirs(); *d; ++d)
        put("glib config dirs", QFile::decodeName(*d));
    const QList<QPair<const char*, QStandardPaths::StandardLocation>> qt = {
        {"qt data", QStandardPaths::GenericDataLocation},
        {"qt config", QStandardPaths::GenericConfigLocation},
        {"qt cache", QStandardPaths::GenericCacheLocation},
        {"qt runtime", QStandardPaths::RuntimeLocation}};
    for (const auto& [name, location] : qt) {
        put(name, QStandardPaths::writableLocation(location));
        for (const QString& d : QStandardPaths::standardLocations(location))
            put("qt search path", d);
    }
    put("settings", oc::settingsFilePath("Ocellan"));
    QString error;
    if (!oc::trashFile(QString::fromLocal8Bit(qgetenv(kChildVariable)), &error))
        put("trash failed", error);
    return 0;
}

} // namespace

class TestXdgDirs : public octest::TestCase {
    Q_OBJECT
  private Q_SLOTS:
    void relativeValuesIgnored_data();
    void relativeValuesIgnored();
    void absoluteValuesKept();
};

void TestXdgDirs::relativeValuesIgnored_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::newRow("data home") << "XDG_DATA_HOME"
                               << "relative/share";
    QTest::newRow("data home, dot") << "XDG_DATA_HOME"
                                    << "./relative/share";
    QTest::newRow("config home") << "XDG_CONFIG_HOME"
                                 << "relative/config";
    QTest::newRow("cache home") << "XDG_CACHE_HOME"
                                << "relative/cache";
    QTest::newRow("state home") << "XDG_STATE_HOME"
                                << "relative/state";
    QTest::newRow("runtime dir") << "XDG_RUNTIME_DIR"
                                 << "relative/run";
    QTest::newRow("data dirs, all relative") << "XDG_DATA_DIRS"
                                             << "relative/a:relative/b";
    QTest::newRow("data dirs, one relative") << "XDG_DATA_DIRS"
                                             << "relative/a:/usr/share";
    QTest::newRow("config dirs") << "XDG_CONFIG_DIRS"
                                 << "relative/xdg:/etc/xdg";
}

void TestXdgDirs::relativeValuesIgnored()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString home = root.path() + "/home";
    const QString cwd = root.path() + "/cwd";
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(cwd));
    const QString doomed = cwd + "/photo.jpg";
    QFile f(doomed);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("picture");
    f.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                          "XDG_RUNTIME_DIR", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        env.remove(v);
    env.insert("HOME", home);
    // The runtime folder falls back to the cache folder; quiet Qt's warning.
    if (variable != "XDG_RUNTIME_DIR") env.insert("XDG_RUNTIME_DIR", root.path());
    env.insert(variable, value);
    env.insert(kChildVariable, doomed);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(cwd);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);

    QMultiMap<QString, QString> found;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            found.insert(QString::fromUtf8(line.left(tab)), QFile::decodeName(line.mid(tab + 1)));
    }
    QVERIFY2(!found.contains("trash failed"), qPrintable(found.value("trash failed")));
    QVERIFY(found.contains("glib data"));
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        QVERIFY2(QDir::isAbsolutePath(it.value()), qPrintable(it.key() + ": " + it.value()));
        QVERIFY2(!it.value().startsWith(cwd), qPrintable(it.key() + ": " + it.value()));
    }
    // The trashed file went to the home trash, where the desktop shows it.
    QVERIFY(!QFileInfo::exists(doomed));
    QVERIFY(!QFileInfo::exists(cwd + "/relative"));
    QVERIFY(QFileInfo::exists(home + "/.local/share/Trash/files/photo.jpg"));
    // And each single folder is its default.
    const QMap<QString, QString> defaults = {{"glib data", home + "/.local/share"},
                                             {"qt data", home + "/.local/share"},
                                             {"glib config", home + "/.config"},
                                             {"qt config", home + "/.config"},
                                             {"glib cache", home + "/.cache"},
                                             {"qt cache", home + "/.cache"},
                                             {"glib state", home + "/.local/state"},
                                             {"settings", home + "/.config/Ocellan/Ocellan.ini"}};
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        QCOMPARE(found.value(it.key()), it.value());
}

void TestXdgDirs::absoluteValuesKept()
{
    // Only the relative ones go: an absolute value, and the absolute entries
    // of a list, stay as they were.
    qputenv("XDG_DATA_HOME", "/abs/share");
    qputenv("XDG_CACHE_HOME", "rel/cache");
    qputenv("XDG_CONFIG_DIRS", "/etc/a:rel/b::/etc/c");
    qputenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    oc::ignoreRelativeXdgDirs();
    QCOMPARE(qgetenv("XDG_DATA_HOME"), QByteArray("/abs/share"));
    QVERIFY(!qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
    QCOMPARE(qgetenv("XDG_CONFIG_DIRS"), QByteArray("/etc/a:/etc/c"));
    QCOMPARE(qgetenv("XDG_DATA_DIRS"), QByteArray("/usr/local/share:/usr/share"));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestXdgDirs t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_xdgdirs.moc"
