#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include "PcmStream.h"
#include "SoundDecoding.h"

namespace trovex {

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() { Release(); }

void SoundPlayer::SetState(State state) {
    if (state == state_) return;
    state_ = state;
    emit StateChanged(state);
}

void SoundPlayer::Release(bool later) {
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        // From the sink's own signal it must outlive the emission.
        if (later) sink_->deleteLater();
        else delete sink_;
        sink_ = nullptr;
    }
    if (stream_) {
        if (later) stream_->deleteLater();
        else delete stream_;
        stream_ = nullptr;
    }
}

SoundPlayer::State SoundPlayer::Play(const MediaBytes& bytes) {
    Release();
    // Decoding comes first: damaged data is an error with or without an
    // output to play it on.
    std::unique_ptr<SoundSource> source = OpenSound(bytes);
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        SetState(State::NoOutput);
        return state_;
    }
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(source->Format().SampleRate);
    format.setChannelCount(source->Format().Channels);
    if (!device.isFormatSupported(format)) {
        // The output's own rate and channels, converted while decoding.
        QAudioFormat preferred = device.preferredFormat();
        PcmFormat wanted{preferred.sampleRate(), std::min(preferred.channelCount(), 2)};
        source = OpenSound(bytes, wanted);
        format.setSampleRate(source->Format().SampleRate);
        format.setChannelCount(source->Format().Channels);
    }
    stream_ = new PcmStream(std::move(source));
    sink_ = new QAudioSink(device, format);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State s) {
        if (!sink_) return;
        if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
            Release(true);
            SetState(State::NoOutput);
        } else if (s == QAudio::IdleState && stream_ && stream_->atEnd()) {
            Release(true);
            SetState(State::Stopped);
            emit Finished();
        }
    });
    sink_->start(stream_);
    // The sink may report its failure from within start(); the handler
    // above has then released it and set the state.
    if (!sink_) return state_;
    if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
        Release();
        SetState(State::NoOutput);
        return state_;
    }
    SetState(State::Playing);
    return state_;
}

void SoundPlayer::Stop() {
    Release();
    SetState(State::Stopped);
}

void SoundPlayer::Pause() {
    if (sink_ && state_ == State::Playing) sink_->suspend();
}

void SoundPlayer::Resume() {
    if (sink_ && state_ == State::Playing) sink_->resume();
}

}  // namespace trovex
