#include "NntpLineFramer.h"

namespace trovex {

void NntpLineFramer::Clear() {
    buffer_.clear();
    skipping_ = false;
}

void NntpLineFramer::Feed(const QByteArray& bytes, const LineHandler& line, const TooLongHandler& tooLong) {
    if (skipping_) {
        // The rest of a line already reported is dropped as it arrives.
        qsizetype lf = bytes.indexOf('\n');
        if (lf < 0) return;
        skipping_ = false;
        buffer_ = bytes.mid(lf + 1);
    } else {
        buffer_ += bytes;
    }
    qsizetype pos = 0;
    bool go = true;
    while (go) {
        qsizetype lf = buffer_.indexOf('\n', pos);
        if (lf < 0) break;
        qsizetype len = lf - pos;
        if (len > max_) {
            go = tooLong();
        } else {
            if (len > 0 && buffer_[lf - 1] == '\r') --len;
            go = line(buffer_.mid(pos, len));
        }
        pos = lf + 1;
    }
    if (!go) {
        Clear();
        return;
    }
    buffer_.remove(0, pos);
    if (buffer_.size() > max_) {
        // The line goes on without an end in sight.
        buffer_.clear();
        skipping_ = true;
        if (!tooLong()) Clear();
    }
}

}  // namespace trovex
