// Plays a sound (WAVE, MP3, MIDI, a clip's sound track) on the default
// audio output. A machine without audio output is a normal state, not an
// error: the player says so and plays nothing.
#pragma once

#include <QObject>

#include "MediaBytes.h"

class QAudioSink;

namespace trovex {

class PcmStream;

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Playing, NoOutput };

    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Starts the sound from its beginning and returns Playing, or NoOutput
    // when there is no audio output. Throws MediaError when the bytes hold
    // no sound that decodes (whether or not there is an output).
    State Play(const MediaBytes& bytes);
    // Ends the sound; the state is Stopped again, whatever the last Play
    // found.
    void Stop();
    // Holds and resumes a playing sound.
    void Pause();
    void Resume();
    State GetState() const { return state_; }

signals:
    void StateChanged(trovex::SoundPlayer::State state);
    // The sound played to its end.
    void Finished();

private:
    void SetState(State state);
    void Release(bool later = false);
    QAudioSink* sink_ = nullptr;
    PcmStream* stream_ = nullptr;
    State state_ = State::Stopped;
};

}  // namespace trovex
