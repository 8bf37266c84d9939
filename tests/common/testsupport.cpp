// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "program.h"
#include "services.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <cmath>

namespace octest {

// The handler in force is saved before it is replaced, so nested recorders must go in the reverse
// order of their making. The new handler holds `this`, so the recorder must stay where it was made
// while it is installed.
MessageBoxRecorder::MessageBoxRecorder() : m_previous(oc::services().messageBox)
{
    oc::services().messageBox = [this](const oc::MessageBoxCall& c) {
        m_calls.append(c);
        // Answers are used up from the front: with one scripted, the second box already gets OK.
        return m_answers.isEmpty() ? oc::IdOk : m_answers.takeFirst();
    };
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    oc::services().messageBox = std::move(m_previous);
}

QStringList MessageBoxRecorder::texts() const
{
    QStringList t;
    for (const auto& c : m_calls)
        t.append(c.text);
    return t;
}

// Clears the ended mark on the way in and out, so neither an earlier end nor one recorded here
// leaks across.
EndProgramRecorder::EndProgramRecorder() : m_previous(oc::services().endProgram)
{
    oc::resetProgramEnded();
    oc::services().endProgram = [this](int) { ++m_count; };
}

EndProgramRecorder::~EndProgramRecorder()
{
    oc::services().endProgram = std::move(m_previous);
    oc::resetProgramEnded();
}

// Asks the program's own mark, not m_count; the replacement handler only counts.
bool EndProgramRecorder::ended() const
{
    return oc::programEnded();
}

QString writeProgram(const QString& path, const QByteArray& script, bool executable)
{
    writeFile(path, script);
    // Adds the owner's execute right to the rights the new file already has.
    if (executable)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

// The script creates the marker file, and started() looks for it. Both live in the temporary
// folder, which goes with this object. The marker's path stands in single quotes in the script, so
// it must hold none itself.
FakeProgram::FakeProgram() : m_dir(std::make_unique<QTemporaryDir>())
{
    m_marker = m_dir->filePath("started");
    m_path = writeProgram(m_dir->filePath("sys info's tool"),
                          ("#!/bin/sh\ntouch '" + m_marker + "'\n").toUtf8());
}

bool FakeProgram::started() const
{
    return QFileInfo::exists(m_marker);
}

// 54 bytes are the 14-byte file header and the 40-byte info header. Fields not set stay zero,
// which for the compression means plain pixels.
QByteArray hugeClaimedBmp()
{
    QByteArray bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54, bmp.data() + 10); // pixel data offset
    qToLittleEndian<quint32>(40, bmp.data() + 14); // info header size
    qToLittleEndian<qint32>(60000, bmp.data() + 18);
    qToLittleEndian<qint32>(60000, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);  // planes
    qToLittleEndian<quint16>(24, bmp.data() + 28); // bits per pixel
    return bmp;
}

QString writePicture(const QString& path, int width, int height, Qt::GlobalColor color)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    // Qt picks the format from the suffix but does not know .dib, so that one is named outright.
    const QString fmt = path.endsWith(".dib", Qt::CaseInsensitive) ? "bmp" : QString();
    img.save(path, fmt.isEmpty() ? nullptr : fmt.toLatin1().constData());
    return path;
}

QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "JPG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // A file that cannot be opened is passed over without a word; the test notices by its absence.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString writeWav(const QString& path, int milliseconds)
{
    constexpr int rate = 8000;
    // 500 ms gives 4000 samples, so 8000 bytes of sound.
    const int samples = rate * milliseconds / 1000;
    QByteArray pcm(samples * 2, '\0');
    for (int i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16(8000 * std::sin(2 * M_PI * 440 * i / rate)),
                                pcm.data() + 2 * i);
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + pcm.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes a second, then bytes a sample frame (2), then bits a sample (16); the three must agree
    // with the rate and the single channel.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(pcm.size());
    wav.append(pcm);
    writeFile(path, wav);
    return path;
}

QString makeVideo(const QString& path)
{
    const QString gst = QStandardPaths::findExecutable("gst-launch-1.0");
    if (gst.isEmpty()) return "gst-launch-1.0 is not installed";
    QProcess p;
    p.start(gst, {"-q", "videotestsrc", "num-buffers=15", "!",
                  "video/x-raw,width=160,height=120,framerate=15/1", "!", "jpegenc", "!", "avimux",
                  "!", "filesink", "location=" + path});
    // The wait also fails when the program never started or takes over 30 seconds. The exit code
    // means something only after a normal exit, so that is tested first.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return "gst-launch-1.0 could not make a video: " +
               QString::fromLocal8Bit(p.readAllStandardError());
    // A file that is missing has size 0 as well, so it is caught here.
    if (QFileInfo(path).size() == 0) return "gst-launch-1.0 made an empty video";
    return {};
}

} // namespace octest
