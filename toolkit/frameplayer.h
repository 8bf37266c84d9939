// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays a moving picture (an animated GIF, WebP, an AVIF sequence): its
// frames are decoded on a thread of their own, already scaled to the size
// they are drawn at, and shown each for its own delay, as many times as the
// file says. The interface thread only draws: a key pressed while a picture
// plays never waits behind a decode. When every frame of the picture fits in
// the memory budget, each is decoded once and the later passes show the kept
// frames; a longer or larger picture is decoded again pass by pass, a few
// frames ahead of what shows.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class QImageReader;

namespace oc {

/// How many frames the reader's picture has to show (1 for a still). Only
/// the file's structure is read, no frame decoded.
int frameCountOf(QImageReader& reader);

class FramePlayer : public QObject {
    Q_OBJECT
  public:
    explicit FramePlayer(QObject* parent = nullptr);
    ~FramePlayer() override;

    /// Starts the file's frames from the first, each scaled over size
    /// (device pixels). Whatever played before stops.
    void play(const QString& path, QSize size);
    /// Stops and forgets the frames.
    void stop();
    /// A paused player keeps its frame and decodes nothing more.
    void setPaused(bool paused);

    QString path() const { return m_path; }
    QSize size() const { return m_size; }
    /// Started and not yet at the end of its last pass.
    bool isPlaying() const;
    /// The frame to draw now; null until the first has been decoded.
    QImage frame() const { return m_frame.image; }
    /// Its number in the file, from 0; -1 before the first.
    int frameNumber() const { return m_frame.number; }
    /// How long it shows, in ms.
    int frameDelay() const { return m_frame.delay; }
    /// Frames decoded since play(), over every pass.
    int framesDecoded() const { return m_decoded; }
    /// Whether every frame is kept: the passes after the first decode nothing.
    bool keepsEveryFrame() const;

    /// A frame's delay as the file gives it (ms) to the delay it is shown
    /// for: under 20 ms is taken as 100 ms, as web browsers show such files.
    static int shownDelay(int fileDelay);
    /// Bytes of decoded frames one picture may keep (128 MiB unless set).
    static qint64 memoryBudget();
    static void setMemoryBudget(qint64 bytes);

  Q_SIGNALS:
    /// Another frame is to be drawn.
    void frameChanged();
    /// The last pass has shown its last frame, which stays.
    void finished();

  private:
    struct Frame {
        QImage image;
        int delay = 0;
        int number = -1;
    };
    struct Shared;
    static void decodeFrames(const std::shared_ptr<Shared>& s, const QString& path, QSize size,
                             qint64 budget);
    void takeFrames();
    void advance();
    void showFrame(Frame f);

    QString m_path;
    QSize m_size;
    std::shared_ptr<Shared> m_shared;
    QTimer m_timer;
    Frame m_frame;
    /// Every frame of the first pass while they all fit the budget.
    std::vector<Frame> m_kept;
    bool m_due = false;
    bool m_paused = false;
    bool m_finished = false;
    int m_pass = 0;
    int m_loops = 0;
    int m_decoded = 0;
    /// Where the next frame comes from, once every frame is kept.
    int m_keptNext = -1;
};

} // namespace oc
