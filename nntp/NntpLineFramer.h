// Cuts what a news server sends into lines. A line ends in CR LF (a bare LF
// is taken as well); the line end is not part of the line. A line longer
// than the limit is never buffered whole: it is reported once, and its rest
// is dropped as it arrives.
#pragma once

#include <QByteArray>

#include <functional>

namespace trovex {

class NntpLineFramer {
public:
    // Each returns false to stop the feeding (the connection was closed).
    using LineHandler = std::function<bool(const QByteArray& line)>;
    using TooLongHandler = std::function<bool()>;

    explicit NntpLineFramer(int maxLineBytes) : max_(maxLineBytes) {}

    void Feed(const QByteArray& bytes, const LineHandler& line, const TooLongHandler& tooLong);
    void Clear();

private:
    int max_;
    QByteArray buffer_;
    bool skipping_ = false;  // inside a line already reported as too long
};

}  // namespace trovex
