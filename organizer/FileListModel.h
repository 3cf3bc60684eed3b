// The organizer's file list: the regular files of one folder that match the
// filter's masks, sorted by name without regard to case, each with the icon
// of its kind or, in the thumbnail view, a thumbnail made in the background.
// Rows hold names only; nothing is read from a file until its row is drawn,
// so a folder of 10,000 pictures lists at once.
#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStringList>

#include "widgets/PreviewKind.h"

namespace trovex {

class ThumbnailLoader;

class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Dragged rows carry this type: the token of the window they came from
    // and the full paths.
    static constexpr char kMimeType[] = "application/x-trovex-organizer-files";
    static constexpr int kThumbnailSide = 96;

    explicit FileListModel(QObject* parent = nullptr);
    ~FileListModel() override;

    // Lists `folder` (empty: nothing).
    void SetFolder(const QString& folder);
    QString Folder() const { return folder_; }
    // Masks separated by ";" ("*.bmp;*.ico"); "*.*" lists every file.
    void SetMasks(const QString& masks);
    QString Masks() const { return masks_; }
    // Lists the folder again.
    void Refresh();
    void SetThumbnails(bool on);
    bool Thumbnails() const { return thumbnails_; }
    void SetDragToken(const QByteArray& token) { dragToken_ = token; }

    QString FileName(int row) const;
    QString FilePath(int row) const;
    // The row of `name`, or -1.
    int RowOf(const QString& name) const;
    // The payload of a drag of these paths.
    QByteArray DragPayload(const QStringList& paths) const;
    // The paths of a payload made by a model with `token`; empty when the
    // payload came from elsewhere.
    static QStringList PathsOfPayload(const QByteArray& payload, const QByteArray& token);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    void ThumbnailReady(const QString& path, const QImage& thumbnail);
    QIcon KindIcon(const QString& name) const;

    QString folder_;
    QString masks_ = QStringLiteral("*.*");
    QStringList names_;
    QHash<QString, int> rows_;
    bool thumbnails_ = false;
    QByteArray dragToken_;
    ThumbnailLoader* loader_;
    // Made thumbnails, by full path; a null pixmap marks a file that gives
    // none. Enough for several screens of the grid.
    mutable QCache<QString, QPixmap> thumbs_;
    mutable QHash<QString, QIcon> kindIcons_;
};

}  // namespace trovex
