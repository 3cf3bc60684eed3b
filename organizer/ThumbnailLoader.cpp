#include "ThumbnailLoader.h"

#include <QPainter>

#include "PictureLoader.h"

namespace trovex {

namespace {
// More waiting requests than a screen holds thumbnails: the oldest were
// scrolled past long ago and are asked for again if they come back.
constexpr std::size_t kMaxWaiting = 512;
// Icon files are thumbnailed by their largest image up to this side.
constexpr int kIconSide = 256;
// Every cell of the grid holds a square: a smaller picture sits in its
// middle, on transparent ground, instead of at the top of its cell.
QImage Centred(const QImage& picture, int side) {
    if (picture.isNull()) return picture;
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    return square;
}

}  // namespace

ThumbnailLoader::ThumbnailLoader(int side, QObject* parent) : QObject(parent), side_(side) {
    worker_ = std::thread([this] { Run(); });
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ThumbnailLoader::Request(const QString& path, PreviewKind kind) {
    {
        std::lock_guard lock(mutex_);
        if (waiting_.contains(path)) return;
        waiting_.insert(path);
        queue_.push_back({path, kind});
        while (queue_.size() > kMaxWaiting) {
            waiting_.remove(queue_.front().Path);
            queue_.pop_front();
        }
    }
    wake_.notify_one();
}

void ThumbnailLoader::Clear() {
    std::lock_guard lock(mutex_);
    for (const Job& job : queue_) waiting_.remove(job.Path);
    queue_.clear();
}

void ThumbnailLoader::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            job = queue_.back();
            queue_.pop_back();
        }
        QImage thumb = Centred(LoadPicture(job.Path, job.Kind, kIconSide, QSize(side_, side_)).Image, side_);
        // Delivered before the path stops waiting: a request made meanwhile
        // finds the thumbnail on its way instead of making it again.
        emit Ready(job.Path, thumb);
        std::lock_guard lock(mutex_);
        waiting_.remove(job.Path);
    }
}

}  // namespace trovex
