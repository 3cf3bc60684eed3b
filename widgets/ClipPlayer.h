// Plays a clip or a sound for the windows: frames from the clip decoder at
// the clip's pace, sound through the sound player. Like the player of the
// Windows media control interface it plays once and stops at the end; a
// new Play then starts again at the beginning.
#pragma once

#include <memory>

#include <QImage>
#include <QObject>

#include "media/MediaBytes.h"
#include "media/SoundPlayer.h"

class QTimer;

namespace trovex {

class ClipDecoder;

class ClipPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Closed, Stopped, Playing, Paused };

    explicit ClipPlayer(QObject* parent = nullptr);
    ~ClipPlayer() override;

    // Opens a clip (its first frame is then shown) or a sound; throws
    // MediaError when the bytes hold neither or are damaged.
    void Open(const MediaBytes& bytes);
    void Close();

    void Play();
    void Pause();
    void Stop();
    // Shows frame n of a clip without playing (stepping).
    void ShowFrame(int n);

    State GetState() const { return state_; }
    bool HasVideo() const { return decoder_ != nullptr; }
    bool HasSound() const { return hasSound_; }
    // The clip's frames (0 for a sound) and the frame shown.
    int FrameCount() const;
    int Position() const;
    QSize FrameSize() const { return picture_.size(); }
    const QImage& Picture() const { return picture_; }
    ClipDecoder* Decoder() const { return decoder_.get(); }
    // Whether the sound plays, or the machine has no audio output.
    SoundPlayer::State SoundState() const { return sound_->GetState(); }

signals:
    void FrameChanged();
    void StateChanged(trovex::ClipPlayer::State state);
    // Playing reached the end.
    void Finished();

private:
    void Tick();
    void ScheduleNext();
    void SetState(State state);
    void StartSound();
    std::unique_ptr<ClipDecoder> decoder_;
    MediaBytes bytes_;
    bool hasSound_ = false;
    SoundPlayer* sound_;
    QTimer* timer_;
    QImage picture_;
    State state_ = State::Closed;
};

}  // namespace trovex
