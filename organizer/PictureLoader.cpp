/*
 * Turns a file into a QImage, or into a reason why there is none. LoadPicture tries Qt's image
 * reader first, checking the size the header tells before it decodes; when the reader refuses the
 * file or fails, OwnDecoders reads the whole file and picks a decoder by its first bytes. Both
 * ways end in FitInto, so the result fits the wanted size while FullSize keeps the size before
 * scaling.
 */
#include "PictureLoader.h"

#include <cstdlib>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "platform/Pictures.h"
#include "widgets/PreviewPanel.h"

namespace trovex {

namespace {

// Files larger than this are not read into memory for the fallback
// decoders: no picture a scan writes comes near it.
constexpr qint64 kMaxPictureFileBytes = 64 * 1024 * 1024;

bool TooManyPixels(QSize size) {
    return size.isValid() &&
           (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
            static_cast<qint64>(size.width()) * size.height() > kMaxPicturePixels);
}

QString TooLarge(QSize size) {
    return QStringLiteral("the picture of %1 x %2 pixels is larger than Trovex shows").arg(size.width()).arg(size.height());
}

// Of a file with several images (icons, cursors), the one whose side is
// nearest to `side`; the first on a tie.
void PickNearest(QImageReader& reader, int side) {
    int count = reader.imageCount();
    if (count <= 1) return;
    int best = 0, bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i)) break;
        // For side 32 and widths 16, 24 and 48 the distances are 16, 8 and 16, so index 1 wins.
        int distance = std::abs(reader.size().width() - side);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    // The loop may have left the reader on another image, so it is moved back to the chosen one.
    reader.jumpToImage(best);
}

QImage FitInto(const QImage& image, QSize fit) {
    if (!fit.isValid() || image.isNull() || (image.width() <= fit.width() && image.height() <= fit.height()))
        return image;
    return image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

LoadedPicture OwnDecoders(const QString& path, QSize fit, const QString& qtError) {
    LoadedPicture out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.Error = file.errorString();
        return out;
    }
    if (file.size() > kMaxPictureFileBytes) {
        out.Error = QStringLiteral("the file is too large for a preview");
        return out;
    }
    QByteArray bytes = file.readAll();
    ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    try {
        Pixmap picture;
        if (bytes.startsWith("BM"))
            picture = DecodeBmpFile(view);
        else if (IsJpeg(view))
            picture = DecodeJpeg(view);
        else if (IsPng(view))
            picture = DecodePng(view);
        QImage image = ImageOfPixmap(picture);
        if (!image.isNull()) {
            out.FullSize = image.size();
            out.Image = FitInto(image, fit);
            return out;
        }
    } catch (const std::exception& e) {
        out.Error = QString::fromUtf8(e.what());
        return out;
    }
    // No decoder produced an image, so the reason Qt gave earlier is passed on.
    out.Error = qtError;
    return out;
}

}  // namespace

LoadedPicture LoadPicture(const QString& path, PreviewKind kind, int iconSide, QSize fit) {
    LoadedPicture out;
    QString file = kind == PreviewKind::Dialog ? DialogSnapshotOf(path) : path;
    QFileInfo info(file);
    if (!info.isFile()) {
        out.Error = kind == PreviewKind::Dialog ? QStringLiteral("the dialog has no snapshot picture")
                                                : QStringLiteral("the file is gone");
        return out;
    }
    QImageReader reader(file, kind == PreviewKind::Cursor ? QByteArray("cur") : QByteArray());
    // Cursors are read as "cur", as told to the reader; for other kinds the content decides, so a
    // JPEG named ".bmp" can still load.
    reader.setDecideFormatFromContent(kind != PreviewKind::Cursor);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        PickNearest(reader, iconSide);
        QSize size = reader.size();
        if (TooManyPixels(size)) {
            out.FullSize = size;
            out.Error = TooLarge(size);
            return out;
        }
        // A handler that can scale while decoding spares the full-size image. A 5000 x 1 picture
        // for a 100 x 100 fit would come to 100 x 0, so each side is raised to at least 1.
        if (fit.isValid() && size.isValid() && (size.width() > fit.width() || size.height() > fit.height()) &&
            reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        QImage image = reader.read();
        if (!image.isNull()) {
            // size was read before the scaling was set, so it still tells the picture's own size.
            out.FullSize = size.isValid() ? size : image.size();
            out.Image = FitInto(image, fit);
            return out;
        }
    }
    return OwnDecoders(file, fit, reader.errorString());
}

}  // namespace trovex
