// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' command line after Qt has taken its own options: any
// arguments (the input split at NUL bytes). A path is handed on as the very
// bytes it was given, and decoded only where that gives it back unchanged;
// a program that takes no paths accepts none.
#include "commandline.h"
#include "fuzzsupport.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <vector>

using ocfuzz::check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ocfuzz::Input in(data, size);
    const bool takesPaths = in.byte() & 1;
    QByteArrayList args{"ocellan"};
    while (!in.atEnd() && args.size() < 64)
        args << in.piece();
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    oc::CommandLine line({"ocellan", "Ocellan", "1.0.0", "", takesPaths ? "path" : "", ""});
    if (line.parse(int(args.size()), argv.data())) {
        const QStringList& paths = line.paths();
        const QByteArrayList& bytes = line.pathBytes();
        check(paths.size() == bytes.size(), "paths and their bytes differ in number");
        if (!takesPaths) check(paths.isEmpty(), "a path accepted by a program that takes none");
        qsizetype from = 1;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Each path is one of the arguments, in order.
            while (from < args.size() && args.at(from) != bytes.at(i))
                ++from;
            check(from < args.size(), "a path that is none of the arguments");
            ++from;
            if (QFile::encodeName(QFile::decodeName(bytes.at(i))) == bytes.at(i))
                check(QFile::decodeName(bytes.at(i)) == paths.at(i),
                      "a path decoded otherwise than its bytes");
        }
    }

    // Whether a display is needed: the arguments and one variable from the input.
    QStringList list;
    for (const QByteArray& a : args)
        list << QString::fromLocal8Bit(a);
    QProcessEnvironment env;
    env.insert("QT_QPA_PLATFORM", QString::fromLocal8Bit(args.value(1)));
    const bool missing = oc::displayMissing(list, env);
    if (list.contains("-platform") || list.contains("--platform")) return 0;
    if (args.value(1) == "offscreen" || args.value(1) == "minimal")
        check(!missing, "a display asked for where the platform needs none");
    return 0;
}
