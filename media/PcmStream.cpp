/*
 * Turns a QIODevice read into a read of whole frames from the sound source and latches the end, so
 * the source is not asked again after it.
 */
#include "PcmStream.h"

#include "MediaError.h"

namespace trovex {

PcmStream::PcmStream(std::unique_ptr<SoundSource> source, QObject* parent)
    : QIODevice(parent), source_(std::move(source)) {
    open(QIODevice::ReadOnly);
}

PcmStream::~PcmStream() = default;

qint64 PcmStream::readData(char* data, qint64 maxSize) {
    if (ended_) return 0;
    // Only whole frames are delivered: stereo takes 4 bytes a frame, so a maxSize of 4098 asks for
    // 1024 frames, 4096 bytes.
    const qint64 frameBytes = 2 * static_cast<qint64>(source_->Format().Channels);
    std::size_t frames = static_cast<std::size_t>(maxSize / frameBytes);
    if (frames == 0) return 0;
    std::size_t got = 0;
    try {
        got = source_->Read(reinterpret_cast<std::int16_t*>(data), frames);
    } catch (const MediaError&) {
        // Sound that breaks off mid-way ends there, as on a player.
        got = 0;
    }
    if (got == 0) {
        ended_ = true;
        return 0;
    }
    qint64 bytes = static_cast<qint64>(got) * frameBytes;
    delivered_ += bytes;
    return bytes;
}

}  // namespace trovex
