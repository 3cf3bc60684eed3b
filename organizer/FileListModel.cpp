/*
 * Lists the matching files of a folder as model rows and supplies their icons, thumbnails and drag
 * data. Refresh builds names_ and its reverse index rows_ together, inside a model reset. A
 * thumbnail takes two passes: data() misses the cache, asks the loader and returns the kind icon
 * for now; ThumbnailReady then stores the picture and emits dataChanged, upon which the view asks
 * again and data() finds it. Drags are written by mimeData and read back by PathsOfPayload, which
 * accepts them only with the matching token.
 */
#include "FileListModel.h"

#include <QApplication>
#include <QDataStream>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QStyle>
#include <QUrl>

#include "PreviewRule.h"
#include "ThumbnailLoader.h"
#include "platform/FolderWalk.h"

namespace trovex {

namespace {
// Thumbnails kept: a few screens of the grid (96 x 96 x 4 bytes each).
constexpr int kCachedThumbnails = 1500;

// What a thumbnail shows: the picture of the preview's picture kinds, and
// the PNG and GIF pictures a scan writes as well (the preview leaves those
// out, but a grid of pictures without them would have holes).
PreviewKind ThumbnailKind(const QString& name) {
    PreviewKind kind = OrganizerPreviewKind(name);
    if (kind == PreviewKind::Picture || kind == PreviewKind::Cursor || kind == PreviewKind::Dialog) return kind;
    QString suffix = QFileInfo(name).suffix();
    if (suffix.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0)
        return PreviewKind::Picture;
    return PreviewKind::None;
}
}  // namespace

FileListModel::FileListModel(QObject* parent)
    : QAbstractListModel(parent), loader_(new ThumbnailLoader(kThumbnailSide, this)), thumbs_(kCachedThumbnails) {
    connect(loader_, &ThumbnailLoader::Ready, this, &FileListModel::ThumbnailReady);
}

FileListModel::~FileListModel() = default;

void FileListModel::SetFolder(const QString& folder) {
    // Setting the same folder again relists it but keeps its thumbnails and pending requests; only
    // a real change drops both.
    if (folder != folder_) {
        loader_->Clear();
        thumbs_.clear();
    }
    folder_ = folder;
    Refresh();
}

void FileListModel::SetMasks(const QString& masks) {
    masks_ = masks;
    Refresh();
}

void FileListModel::Refresh() {
    // Views drop their indexes and row counts at the reset, so names_ and rows_ may be emptied and
    // refilled freely until endResetModel.
    beginResetModel();
    names_.clear();
    rows_.clear();
    if (!folder_.isEmpty()) {
        std::vector<std::string> masks;
        for (const QString& mask : masks_.split(';', Qt::SkipEmptyParts)) masks.push_back(mask.trimmed().toStdString());
        FolderEntries entries = ListFolder(QFile::encodeName(folder_).toStdString());
        for (const std::string& name : entries.Files) {
            for (const std::string& mask : masks) {
                if (MatchesMask(name, mask)) {
                    QString n = QFile::decodeName(QByteArray::fromStdString(name));
                    rows_.insert(n, static_cast<int>(names_.size()));
                    names_.append(n);
                    // One matching mask is enough; without the break, "*.bmp;*.*" would list each
                    // .bmp file twice.
                    break;
                }
            }
        }
    }
    endResetModel();
}

void FileListModel::SetThumbnails(bool on) {
    if (on == thumbnails_) return;
    thumbnails_ = on;
    // Only the waiting requests go. Finished thumbnails stay in the cache and show at once when
    // the view is switched back.
    if (!on) loader_->Clear();
    if (!names_.isEmpty()) emit dataChanged(index(0), index(static_cast<int>(names_.size()) - 1), {Qt::DecorationRole});
}

QString FileListModel::FileName(int row) const { return row >= 0 && row < names_.size() ? names_[row] : QString(); }

QString FileListModel::FilePath(int row) const {
    QString name = FileName(row);
    if (name.isEmpty()) return {};
    // The root folder already ends in a slash, so "/" and "a.bmp" give "/a.bmp", not "//a.bmp".
    return folder_.endsWith('/') ? folder_ + name : folder_ + '/' + name;
}

int FileListModel::RowOf(const QString& name) const { return rows_.value(name, -1); }

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QIcon FileListModel::KindIcon(const QString& name) const {
    // One icon is kept per lower-case suffix, so "a.BMP" and "b.bmp" share an entry. The first
    // file of a suffix decides the icon for the rest, and files without a suffix share the empty
    // key.
    QString suffix = QFileInfo(name).suffix().toLower();
    auto it = kindIcons_.find(suffix);
    if (it != kindIcons_.end()) return *it;
    // The desktop's icon for the type; the plain file icon where the theme
    // has none (and on displays without a theme).
    static QFileIconProvider provider;
    QIcon icon = provider.icon(QFileInfo(name));
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    kindIcons_.insert(suffix, icon);
    return icon;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= names_.size()) return {};
    const QString& name = names_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return name;
    case Qt::ToolTipRole: return thumbnails_ ? name : QVariant();
    case Qt::DecorationRole: {
        if (!thumbnails_) return KindIcon(name);
        PreviewKind kind = ThumbnailKind(name);
        if (kind == PreviewKind::None) return KindIcon(name);
        QString path = FilePath(index.row());
        // A cached null pixmap means the file was tried and gave no picture; it gets the kind icon
        // without a new request, otherwise each repaint would load it again. The pixmap is
        // returned as a copy because the cache may delete its own at a later insert.
        if (QPixmap* thumb = thumbs_.object(path)) return thumb->isNull() ? QVariant(KindIcon(name)) : QVariant(*thumb);
        loader_->Request(path, kind);
        return KindIcon(name);
    }
    default: return {};
    }
}

void FileListModel::ThumbnailReady(const QString& path, const QImage& thumbnail) {
    // The cache owns the pixmap and, as each entry costs 1, evicts the least recently used beyond
    // kCachedThumbnails. A null image is stored too, as a null pixmap.
    thumbs_.insert(path, new QPixmap(QPixmap::fromImage(thumbnail)));
    int row = RowOf(QFileInfo(path).fileName());
    // The result may arrive after the folder or the masks changed. Comparing the full path keeps a
    // late "/a/x.png" from repainting the row of "/b/x.png", which has the same name.
    if (row >= 0 && FilePath(row) == path) emit dataChanged(index(row), index(row), {Qt::DecorationRole});
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    // An invalid index stands for the empty area of the view, where no drag may start.
    if (index.isValid()) f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList FileListModel::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

QByteArray FileListModel::DragPayload(const QStringList& paths) const {
    // A stream, not lines: a Linux file name may hold a line break.
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // PathsOfPayload reads in this same order, token first; change both together.
    out << dragToken_ << paths;
    return payload;
}

QStringList FileListModel::PathsOfPayload(const QByteArray& payload, const QByteArray& token) {
    // A model whose token was never set writes an empty one, which would equal an empty `token`
    // here and let its drag through.
    if (token.isEmpty()) return {};
    QDataStream in(payload);
    QByteArray from;
    QStringList paths;
    in >> from >> paths;
    // Cut-off or foreign bytes leave the stream in an error state, so half-read paths are not
    // returned.
    if (in.status() != QDataStream::Ok || from != token) return {};
    return paths;
}

QMimeData* FileListModel::mimeData(const QModelIndexList& indexes) const {
    QStringList paths;
    QList<QUrl> urls;
    // A row given by several indexes is dragged once.
    QSet<int> seen;
    for (const QModelIndex& i : indexes) {
        QString path = FilePath(i.row());
        if (path.isEmpty() || seen.contains(i.row())) continue;
        seen.insert(i.row());
        paths.append(path);
        urls.append(QUrl::fromLocalFile(path));
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), DragPayload(paths));
    // Other programs (a file manager, an image editor) take the files too.
    data->setUrls(urls);
    return data;
}

}  // namespace trovex
