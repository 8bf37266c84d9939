#include "testsupport.h"
#include "program.h"
#include <QFile>
#include <QImage>

namespace octest {

MessageBoxRecorder::MessageBoxRecorder()
{
    oc::setMessageBoxHook([this](const oc::MessageBoxCall& c) {
        m_calls.append(c);
        return m_answers.isEmpty() ? oc::IdOk : m_answers.takeFirst();
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { oc::setMessageBoxHook({}); }

QStringList MessageBoxRecorder::texts() const
{
    QStringList t;
    for (const auto& c : m_calls) t.append(c.text);
    return t;
}

EndProgramRecorder::EndProgramRecorder()
{
    oc::resetProgramEnded();
    oc::setEndProgramHook([this](int) { ++m_count; });
}

EndProgramRecorder::~EndProgramRecorder()
{
    oc::setEndProgramHook({});
    oc::resetProgramEnded();
}

bool EndProgramRecorder::ended() const { return oc::programEnded(); }

QString writePicture(const QString& path, int width, int height, Qt::GlobalColor color)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    const QString fmt = path.endsWith(".dib", Qt::CaseInsensitive) ? "bmp" : QString();
    img.save(path, fmt.isEmpty() ? nullptr : fmt.toLatin1().constData());
    return path;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

} // namespace octest
