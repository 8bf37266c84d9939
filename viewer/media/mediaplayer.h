// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media window's player control. Given a file name it opens the file and
// plays it by itself; given "" it stops and holds nothing. A file it cannot
// open is reported once, in the program's own words, and playing goes on
// with the next file.
//
//  MediaPlayer
//  +-- screen (the video surface; black for sound files) --+
//  +-- play (and pause), stop, position ---------------------+
//
// Qt's player, its audio output and its video surface are made when the
// first file is given: bringing up the media framework costs more than the
// rest of the program's start-up, and the window is loaded hidden at start.

#include <QString>
#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QVBoxLayout;
class QVideoWidget;

class MediaPlayer : public QWidget {
    Q_OBJECT
  public:
    explicit MediaPlayer(QWidget* parent = nullptr);
    ~MediaPlayer() override;

    QString FileName() const { return m_fileName; }
    /// Opens and plays a file (the same name again plays it again from its
    /// start); "" stops and holds nothing.
    void setFileName(const QString& path);
    /// Moves to a position in seconds; a position before the start stops the player.
    void setCurrentPosition(double seconds);

  private:
    void createPlayer();
    /// The player has not yet opened its file (it may never).
    bool stillLoading() const;
    /// Leaves the player to end by itself, away from the user-interface thread.
    void retirePlayer();
    void reportOpenFailure(quint64 generation);
    void onFailure();
    void playButtonClick();
    void stopButtonClick();
    void updateButtons();
    void updatePosition();

    QString m_fileName;
    quint64 m_generation = 0; ///< counts the files given, so a late report of an old one is dropped
    bool m_reported = false;
    QVBoxLayout* m_layout;
    QWidget* m_screen;
    QToolButton* m_play;
    QToolButton* m_stop;
    QSlider* m_seek;
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QVideoWidget* m_video = nullptr;
};
