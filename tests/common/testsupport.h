// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared test seams: scripted message boxes, the program's end recorded and
// fresh temporary folders.

#include "messagebox.h"
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace octest {

/// Records every message box and answers from a script (then OK). Made
/// inside another one, it answers until it goes, then the outer one again.
class MessageBoxRecorder {
  public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    void answer(QList<int> answers) { m_answers = std::move(answers); }
    const QList<oc::MessageBoxCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    QStringList texts() const;

  private:
    QList<oc::MessageBoxCall> m_calls;
    QList<int> m_answers;
    std::function<int(const oc::MessageBoxCall&)> m_previous;
};

/// Makes EndProgram record and return instead of ending the test process.
class EndProgramRecorder {
  public:
    EndProgramRecorder();
    ~EndProgramRecorder();
    bool ended() const;
    int count() const { return m_count; }

  private:
    int m_count = 0;
    std::function<void(int)> m_previous;
};

/// A window's control or menu entry found by its objectName, as a user's tool
/// finds it; a member of a control array by its "Index" as well. A control
/// that is missing, or of another kind, ends the test program with a message.
template <class T = QWidget> T* control(const QObject* window, const char* name, int index = -1)
{
    const QList<T*> found = window->findChildren<T*>(QString::fromUtf8(name));
    for (T* t : found)
        if (index < 0 || t->property("Index").toInt() == index) return t;
    qFatal("no control %s (index %d) of that kind in %s", name, index,
           qPrintable(window->objectName()));
    return nullptr;
}

/// A part a window makes only when it is first needed (the media window's
/// player), found by its objectName; null while it does not exist.
template <class T> T* partIfMade(const QObject* window, const char* name)
{
    return window->findChild<T*>(QString::fromUtf8(name));
}

/// Writes a small picture file (format from the suffix) and returns its path.
QString writePicture(const QString& path, int width, int height, Qt::GlobalColor color = Qt::red);
/// The JPEG file a picture would be saved as, as bytes (to cut short or damage).
QByteArray jpegBytes(const QImage& image);
/// Writes bytes to a file.
void writeFile(const QString& path, const QByteArray& bytes);

/// Writes a small shell program and returns its path; not executable, it is
/// a file that cannot be started.
QString writeProgram(const QString& path, const QByteArray& script = "#!/bin/sh\n",
                     bool executable = true);

/// A program that only notes that it was started, in a folder of its own.
/// Its name holds a blank and a quote, so it must be started as it stands.
class FakeProgram {
  public:
    FakeProgram();
    const QString& path() const { return m_path; }
    /// Whether it has been started (it leaves a file behind).
    bool started() const;

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_marker;
};

/// A BMP file's bytes whose header claims 60,000 x 60,000 pixels at 24 bits
/// with no pixel data behind it: a reader that believes it would ask for
/// 10 GB.
QByteArray hugeClaimedBmp();

/// Writes a mono 16-bit PCM WAV file holding a tone of the given length.
QString writeWav(const QString& path, int milliseconds);
/// Makes a small video file (Motion JPEG in AVI, about one second) with
/// gst-launch-1.0. Returns "" on success, else why it could not.
QString makeVideo(const QString& path);

} // namespace octest
