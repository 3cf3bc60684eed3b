// A play/stop button for a sound (WAVE, MIDI, MP3) with a line beside it
// that says what happens: playing, no audio output on this machine, or
// why the sound cannot be played.
#pragma once

#include <QWidget>

#include "media/MediaBytes.h"

class QLabel;
class QPushButton;

namespace trovex {

class ClipPlayer;

class SoundButton : public QWidget {
    Q_OBJECT
public:
    explicit SoundButton(QWidget* parent = nullptr);

    // The sound the button plays; a sound that does not decode disables
    // the button, the line says why, and the result is false.
    bool SetSound(const MediaBytes& bytes);
    void Clear();

    QPushButton* Button() const { return button_; }
    QString StatusText() const;
    ClipPlayer* Player() const { return player_; }

private:
    void Toggle();
    void UpdateLook();
    ClipPlayer* player_;
    QPushButton* button_;
    QLabel* status_;
    QString error_;
};

}  // namespace trovex
