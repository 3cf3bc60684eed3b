// A sound source as a read-only byte stream, which an audio sink pulls
// from as its buffer empties.
#pragma once

#include <memory>

#include <QIODevice>

#include "SoundSource.h"

namespace trovex {

class PcmStream : public QIODevice {
    Q_OBJECT
public:
    PcmStream(std::unique_ptr<SoundSource> source, QObject* parent = nullptr);
    ~PcmStream() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended_; }
    // Bytes of PCM handed out so far.
    qint64 Delivered() const { return delivered_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<SoundSource> source_;
    bool ended_ = false;
    qint64 delivered_ = 0;
};

}  // namespace trovex
