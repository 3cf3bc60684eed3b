// Makes thumbnails on a thread of its own, so that scrolling through a
// folder of thousands of pictures never waits for a decoder. Requests are
// served newest first: the rows on screen now matter, the rows scrolled
// past do not, and the oldest requests are dropped when too many wait.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include "widgets/PreviewKind.h"

namespace trovex {

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(int side, QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    int Side() const { return side_; }
    // Queues a thumbnail of `path`; a path already waiting or in the making
    // is not queued twice.
    void Request(const QString& path, PreviewKind kind);
    // Forgets every waiting request (the list shows another folder).
    void Clear();

signals:
    // A thumbnail made (null when the file shows no picture); delivered on
    // the thread of the loader's owner.
    void Ready(const QString& path, const QImage& thumbnail);

private:
    struct Job {
        QString Path;
        PreviewKind Kind;
    };
    void Run();

    const int side_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    QSet<QString> waiting_;  // queued or in the making
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace trovex
