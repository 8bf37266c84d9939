// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline.h"
#include "displaystart.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace oc {

namespace {

void addOptions(QCommandLineParser& parser, const CommandLineSyntax& syntax)
{
    // Qt's own options are single-dash words; read compacted, "-reverse"
    // would mean -v and "-stylesheet" -h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(syntax.description);
    parser.addHelpOption();
    parser.addVersionOption();
    if (!syntax.pathsName.isEmpty())
        parser.addPositionalArgument(syntax.pathsName, syntax.pathsHelp,
                                     "[" + syntax.pathsName + "]");
}

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

} // namespace

bool displayMissing(const QStringList& arguments, const QProcessEnvironment& env)
{
    QString platform = qtOptionValue(arguments, "platform");
    if (platform.isEmpty()) platform = env.value("QT_QPA_PLATFORM");
    // "wayland;xcb" tries each in turn; "offscreen:fontengine=freetype" has options.
    bool needsDisplay = true;
    for (const QString& entry : platform.split(';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(':', 0, 0).trimmed();
        if (name != "xcb" && !name.startsWith("wayland")) needsDisplay = false;
    }
    if (!needsDisplay) return false;
    return env.value("DISPLAY").isEmpty() && env.value("WAYLAND_DISPLAY").isEmpty() &&
           qtOptionValue(arguments, "display").isEmpty();
}

CommandLine::CommandLine(CommandLineSyntax syntax) : m_syntax(std::move(syntax)) {}

bool CommandLine::preflight(int argc, char** argv, int* exitStatus) const
{
    const QStringList arguments = argumentList(argc, argv);
    QCommandLineParser parser;
    addOptions(parser, m_syntax);
    // Qt's options are still among the arguments, so unknown ones are no
    // fault yet; only --help and --version are read here.
    parser.parse(arguments);
    if (parser.isSet("help") || parser.isSet("version")) {
        // A core application touches no display; the help text wants one
        // for the program's name.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(m_syntax.title);
        QCoreApplication::setApplicationVersion(m_syntax.version);
        const QString text = parser.isSet("help") ? parser.helpText()
                                                  : m_syntax.title + " " + m_syntax.version + "\n";
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
        *exitStatus = 0;
        return false;
    }
    if (parser.isSet("help-all")) {
        // Qt lists its own options only through an application of the kind
        // that takes them, and that needs a platform: the minimal one opens
        // no display. The user's Qt options are left out, so none asks for one.
        static char helpAll[] = "--help-all";
        int count = 2;
        char* only[] = {argv[0], helpAll, nullptr};
        qputenv("QT_QPA_PLATFORM", "minimal");
        // Nothing but the help goes out (the platform's remarks are no use here).
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication app(count, only);
        QCoreApplication::setApplicationName(m_syntax.title);
        QCoreApplication::setApplicationVersion(m_syntax.version);
        parser.process(app); // prints and ends the process
        *exitStatus = 0;
        return false;
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (displayMissing(arguments, env)) {
        std::fprintf(stderr,
                     "%s: a graphical display is needed, and DISPLAY and "
                     "WAYLAND_DISPLAY are both unset\n",
                     qPrintable(m_syntax.command));
        *exitStatus = 1;
        return false;
    }
    const DisplayChoice display = chooseDisplay(arguments, env);
    if (!display.fault.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(m_syntax.command), qPrintable(display.fault));
        *exitStatus = 1;
        return false;
    }
    beginPlatformStart(m_syntax.command, display);
    return true;
}

bool CommandLine::parse(const QStringList& arguments)
{
    // The application object exists: its platform has started.
    endPlatformStart();
    QCommandLineParser parser;
    addOptions(parser, m_syntax);
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s: %s Try %s --help.\n", qPrintable(m_syntax.command),
                     qPrintable(parser.errorText()), qPrintable(m_syntax.command));
        return false;
    }
    m_paths = parser.positionalArguments();
    m_pathBytes.clear();
    for (const QString& p : std::as_const(m_paths))
        m_pathBytes << QFile::encodeName(p);
    if (m_syntax.pathsName.isEmpty() && !m_paths.isEmpty()) {
        std::fprintf(stderr, "%s: takes no arguments, but was given \"%s\" (see %s --help)\n",
                     qPrintable(m_syntax.command), qPrintable(m_paths.first()),
                     qPrintable(m_syntax.command));
        return false;
    }
    return true;
}

bool CommandLine::parse(int argc, char** argv)
{
    if (!parse(argumentList(argc, argv))) return false;
    // The parser has taken the paths from these very arguments: before a
    // "--", what starts with "-" (but "-" alone) was one of our options
    // (any other is a fault), and the rest are the paths, in order.
    QByteArrayList bytes;
    bool afterDashes = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (!afterDashes && a == "--")
            afterDashes = true;
        else if (afterDashes || !a.startsWith('-') || a == "-")
            bytes << a;
    }
    if (bytes.size() == m_paths.size()) m_pathBytes = bytes;
    return true;
}

} // namespace oc
