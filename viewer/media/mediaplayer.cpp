// SPDX-License-Identifier: GPL-3.0-or-later
#include "mediaplayer.h"
#include "messagebox.h"
#include "toolkitlog.h"
#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <algorithm>
#include <climits>

MediaPlayer::MediaPlayer(QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_screen(new QWidget(this)),
      m_play(new QToolButton(this)), m_stop(new QToolButton(this)),
      m_seek(new QSlider(Qt::Horizontal, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_screen->setObjectName("screen");
    m_screen->setAutoFillBackground(true);
    QPalette black = m_screen->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_screen->setPalette(black);
    auto* screenLayout = new QVBoxLayout(m_screen);
    screenLayout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_screen, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 0, 4, 4);
    m_play->setObjectName("play");
    m_play->setToolTip("Play");
    m_stop->setObjectName("stop");
    m_stop->setToolTip("Stop");
    m_stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_seek->setObjectName("position");
    bar->addWidget(m_play);
    bar->addWidget(m_stop);
    bar->addWidget(m_seek, 1);
    m_layout->addLayout(bar);

    connect(m_play, &QToolButton::clicked, this, &MediaPlayer::playButtonClick);
    connect(m_stop, &QToolButton::clicked, this, &MediaPlayer::stopButtonClick);
    connect(m_seek, &QSlider::sliderMoved, this, [this](int ms) {
        if (m_player) m_player->setPosition(ms);
    });
    updateButtons();
}

namespace {

// Where players that may be stuck are taken down. Never stopped or
// destroyed: a thread stuck in a pipeline cannot be joined, and the process
// ends around it.
QThread* retirementThread()
{
    static QThread* thread = [] {
        auto* t = new QThread;
        t->setObjectName("retired players");
        t->start(QThread::LowestPriority);
        return t;
    }();
    return thread;
}

} // namespace

MediaPlayer::~MediaPlayer()
{
    if (m_player && stillLoading()) {
        retirePlayer();
        return;
    }
    // The player goes first, while the outputs it feeds still exist.
    if (m_player) {
        m_player->stop();
        delete m_player;
        m_player = nullptr;
    }
}

bool MediaPlayer::stillLoading() const
{
    return m_player && m_player->mediaStatus() == QMediaPlayer::LoadingMedia;
}

void MediaPlayer::retirePlayer()
{
    // A pipeline still opening its file may never come back: GStreamer's MIDI
    // parser spins for good on a damaged track, and stopping it, or giving
    // it another file, waits on it. So the player is left to end on a thread
    // of its own, with the outputs it feeds, and the next file gets a new one.
    QMediaPlayer* player = m_player;
    QAudioOutput* audio = m_audio;
    QVideoWidget* video = m_video;
    m_player = nullptr;
    m_audio = nullptr;
    m_video = nullptr;
    player->disconnect(this);
    video->hide();
    if (m_screen->layout()) m_screen->layout()->removeWidget(video);
    video->setParent(nullptr);
    audio->setParent(nullptr);
    player->setParent(nullptr);
    player->moveToThread(retirementThread());
    QMetaObject::invokeMethod(
        player,
        [player, audio, video] {
            delete player;
            // Back on the user-interface thread, where they belong.
            QMetaObject::invokeMethod(
                qApp,
                [audio, video] {
                    delete audio;
                    delete video;
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void MediaPlayer::createPlayer()
{
    m_player = new QMediaPlayer(this);
    m_player->setObjectName("player");
    // An audio output is needed even on a machine with no sound device:
    // without one, a file with sound does not play at all.
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_video = new QVideoWidget(m_screen);
    m_video->setObjectName("video");
    // The video is drawn in a window of its own, held by a container widget
    // inside the video widget. Unless that container is native, its window
    // hangs from the top-level window and is clipped by nothing: the part of
    // the player above the window's client area then covers the menu bar.
    // Native, it and its ancestors are clipped as the widgets are. The
    // container learns that it is native when it is shown, and places its
    // window by that only from its next resize on: so shown at once, before
    // the layout gives it its size.
    for (QWidget* holder : m_video->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        holder->winId();
    m_screen->layout()->addWidget(m_video);
    m_video->show();
    m_player->setVideoOutput(m_video);

    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error e) {
        if (e == QMediaPlayer::NoError) return;
        qCInfo(oc::lcMedia) << "cannot play" << m_fileName << ":" << m_player->errorString();
        onFailure();
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s != QMediaPlayer::InvalidMedia) return;
        qCInfo(oc::lcMedia) << "cannot play" << m_fileName << ": not a sound or video the"
                            << "system's media framework knows";
        onFailure();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &MediaPlayer::updateButtons);
    connect(m_player, &QMediaPlayer::durationChanged, this, &MediaPlayer::updatePosition);
    connect(m_player, &QMediaPlayer::positionChanged, this, &MediaPlayer::updatePosition);
}

void MediaPlayer::setFileName(const QString& path)
{
    m_fileName = path;
    ++m_generation;
    m_reported = false;
    if (stillLoading()) retirePlayer();
    if (path.isEmpty()) {
        if (m_player) {
            m_player->stop();
            m_player->setSource(QUrl());
        }
        updateButtons();
        updatePosition();
        return;
    }
    if (!m_player) createPlayer();
    // A folder at the root gives "//name": one file for the file system, but
    // a network host for a URL.
    const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(path));
    if (m_player->source() == url)
        m_player->stop(); // the same file again: from its start
    else
        m_player->setSource(url);
    m_player->play();
    updateButtons();
}

void MediaPlayer::setCurrentPosition(double seconds)
{
    if (!m_player) return;
    if (seconds < 0)
        m_player->stop();
    else
        m_player->setPosition(static_cast<qint64>(seconds * 1000));
}

void MediaPlayer::onFailure()
{
    // Reported after the player's own signal has returned, and once per file:
    // the player may signal the same failure more than once.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, generation] { reportOpenFailure(generation); }, Qt::QueuedConnection);
}

void MediaPlayer::reportOpenFailure(quint64 generation)
{
    if (generation != m_generation || m_reported) return;
    m_reported = true;
    oc::MsgBox("Could not find the requested file.", oc::MbOkOnly);
}

void MediaPlayer::playButtonClick()
{
    if (!m_player || m_fileName.isEmpty()) return;
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

void MediaPlayer::stopButtonClick()
{
    if (m_player) m_player->stop();
}

void MediaPlayer::updateButtons()
{
    const bool playing = m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_play->setToolTip(playing ? "Pause" : "Play");
    const bool holding = m_player && !m_fileName.isEmpty();
    m_play->setEnabled(holding);
    m_stop->setEnabled(holding);
    m_seek->setEnabled(holding);
}

void MediaPlayer::updatePosition()
{
    if (m_seek->isSliderDown()) return;
    const QSignalBlocker block(m_seek);
    const qint64 duration = m_player && !m_fileName.isEmpty() ? m_player->duration() : 0;
    m_seek->setRange(0, static_cast<int>(std::min<qint64>(duration, INT_MAX)));
    m_seek->setValue(duration > 0 ? static_cast<int>(std::min(m_player->position(), duration)) : 0);
}
