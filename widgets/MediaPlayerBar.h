// The player's buttons: Play, Pause and Stop, each enabled when it can act
// on the player it drives.
#pragma once

#include <QWidget>

class QToolButton;

namespace trovex {

class ClipPlayer;

class MediaPlayerBar : public QWidget {
    Q_OBJECT
public:
    explicit MediaPlayerBar(QWidget* parent = nullptr);

    void SetPlayer(ClipPlayer* player);
    // The window's own pictures for the three buttons, and their size.
    void SetLook(const QIcon& play, const QIcon& pause, const QIcon& stop, QSize button);

    QToolButton* PlayButton() const { return play_; }
    QToolButton* PauseButton() const { return pause_; }
    QToolButton* StopButton() const { return stop_; }

private:
    void UpdateButtons();
    ClipPlayer* player_ = nullptr;
    QToolButton* play_;
    QToolButton* pause_;
    QToolButton* stop_;
};

}  // namespace trovex
