#include "ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include <QTimer>

#include "PixmapImage.h"
#include "media/ClipDecoder.h"
#include "media/MediaError.h"
#include "media/MediaKind.h"
#include "media/MediaLimits.h"
#include "media/SoundDecoding.h"

namespace trovex {

namespace {

// A frame stays up at least one frame time of the fastest rate played and
// at most two seconds, whatever the time stamps of a damaged clip say.
constexpr double kMaxFrameSeconds = 2;

}  // namespace

ClipPlayer::ClipPlayer(QObject* parent) : QObject(parent), sound_(new SoundPlayer(this)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &ClipPlayer::Tick);
    connect(sound_, &SoundPlayer::Finished, this, [this] {
        // A sound alone ends with its sound.
        if (!decoder_ && state_ == State::Playing) {
            SetState(State::Stopped);
            emit Finished();
        }
    });
}

ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::SetState(State state) {
    if (state == state_) return;
    state_ = state;
    emit StateChanged(state);
}

void ClipPlayer::Open(const MediaBytes& bytes) {
    Close();
    MediaKind kind = MediaKindOf(bytes.View());
    if (IsClipKind(kind)) {
        try {
            auto decoder = std::make_unique<ClipDecoder>(bytes);
            picture_ = ImageOfPixmap(decoder->Frame(0));
            hasSound_ = decoder->HasSound();
            decoder_ = std::move(decoder);
        } catch (const MediaError& clipError) {
            // A clip without pictures that can be shown may still carry a
            // sound track, which plays alone; else the clip's error stands.
            try {
                OpenSound(bytes);
            } catch (const MediaError&) {
                throw clipError;
            }
            hasSound_ = true;
        }
    } else if (IsSoundKind(kind)) {
        // Opened once to know that it decodes; played from its bytes.
        OpenSound(bytes);
        hasSound_ = true;
    } else {
        throw MediaError("Not a clip or sound: the data is no AVI, QuickTime, MPEG, WAVE, MP3 or MIDI file.");
    }
    bytes_ = bytes;
    SetState(State::Stopped);
    emit FrameChanged();
}

void ClipPlayer::Close() {
    timer_->stop();
    sound_->Stop();
    decoder_.reset();
    bytes_ = MediaBytes();
    hasSound_ = false;
    bool hadPicture = !picture_.isNull();
    picture_ = QImage();
    SetState(State::Closed);
    if (hadPicture) emit FrameChanged();
}

int ClipPlayer::FrameCount() const { return decoder_ ? decoder_->FrameCount() : 0; }
int ClipPlayer::Position() const { return decoder_ ? decoder_->Position() : 0; }

void ClipPlayer::StartSound() {
    try {
        sound_->Play(bytes_);
    } catch (const MediaError&) {
        // A clip whose sound track is damaged still plays its pictures.
    }
}

void ClipPlayer::Play() {
    if (state_ == State::Closed || state_ == State::Playing) return;
    if (state_ == State::Paused) {
        sound_->Resume();
        SetState(State::Playing);
        if (decoder_) ScheduleNext();
        return;
    }
    if (!decoder_) {
        StartSound();
        if (sound_->GetState() == SoundPlayer::State::Playing) SetState(State::Playing);
        return;
    }
    // Played to the end before: start again at the beginning.
    if (Position() >= FrameCount() - 1 && FrameCount() > 1) ShowFrame(0);
    if (Position() == 0 && hasSound_) StartSound();
    SetState(State::Playing);
    ScheduleNext();
}

void ClipPlayer::Pause() {
    if (state_ != State::Playing) return;
    timer_->stop();
    sound_->Pause();
    SetState(State::Paused);
}

void ClipPlayer::Stop() {
    if (state_ != State::Playing && state_ != State::Paused) return;
    timer_->stop();
    sound_->Stop();
    SetState(State::Stopped);
}

void ClipPlayer::ShowFrame(int n) {
    if (!decoder_) return;
    n = std::clamp(n, 0, decoder_->FrameCount() - 1);
    picture_ = ImageOfPixmap(decoder_->Frame(n));
    emit FrameChanged();
}

void ClipPlayer::ScheduleNext() {
    int n = Position();
    if (n + 1 >= FrameCount()) {
        timer_->stop();
        SetState(State::Stopped);
        emit Finished();
        return;
    }
    double wait = decoder_->FrameTime(n + 1) - decoder_->FrameTime(n);
    wait = std::clamp(wait, 1 / kMaxFramesPerSecond, kMaxFrameSeconds);
    timer_->start(static_cast<int>(std::lround(wait * 1000)));
}

void ClipPlayer::Tick() {
    if (state_ != State::Playing || !decoder_) return;
    try {
        ShowFrame(Position() + 1);
    } catch (const MediaError&) {
        // A frame that cannot be shown ends the play; its last picture stays.
        timer_->stop();
        SetState(State::Stopped);
        emit Finished();
        return;
    }
    ScheduleNext();
}

}  // namespace trovex
