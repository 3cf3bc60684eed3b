#include "PreviewPanel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ClipDisplay.h"
#include "ClipPlayer.h"
#include "MediaPlayerBar.h"
#include "media/MediaError.h"
#include "platform/Pictures.h"

namespace trovex {

namespace {

// Files above this size are not previewed: the preview is a glance, and a
// picture this large would take seconds to decode on the window's thread.
constexpr qint64 kMaxPreviewBytes = 64 * 1024 * 1024;

}  // namespace

QImage LoadPicture(const QString& path, const char* format) {
    QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPreviewBytes) return {};
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(format == nullptr);
    QImage image = reader.read();
    if (!image.isNull()) return image;
    // Our own decoders know the bitmaps of old executables that Qt's readers
    // refuse (RLE, bit fields, core headers).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    try {
        if (bytes.startsWith("BM")) return ImageOfPixmap(DecodeBmpFile(view));
        if (IsJpeg(view)) return ImageOfPixmap(DecodeJpeg(view));
        if (IsPng(view)) return ImageOfPixmap(DecodePng(view));
    } catch (const PictureError&) {
    }
    return {};
}

PreviewPanel::PreviewPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    img1_ = new QLabel(this);
    img1_->setObjectName(QStringLiteral("Img1"));
    img1_->setAlignment(Qt::AlignCenter);
    // The picture follows the panel's size, never the other way round (a
    // large picture would otherwise hold the splitter open).
    img1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    img1_->setMinimumSize(1, 1);
    layout->addWidget(img1_, 1);
    // Text previews wrap at the panel's width: a line that ran on beyond it
    // would be cut, and a right-to-left line (Arabic, Hebrew) would start
    // out of sight at the right. Each line keeps its own direction.
    lblInfo_ = new QPlainTextEdit(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setReadOnly(true);
    lblInfo_->setFrameShape(QFrame::NoFrame);
    lblInfo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lblInfo_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lblInfo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // It reads as a label on the panel, not as a field to type into.
    QPalette pal = lblInfo_->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    lblInfo_->setPalette(pal);
    layout->addWidget(lblInfo_, 1);
    lblInfo_->hide();

    // The clip is drawn over the whole panel at (2, 2); the player's
    // buttons sit 40 pixels above its bottom, centred.
    player_ = new ClipPlayer(this);
    display_ = new ClipDisplay(this);
    display_->SetPlayer(player_);
    display_->hide();
    mplayer_ = new MediaPlayerBar(this);
    mplayer_->SetPlayer(player_);
    mplayer_->hide();
}

void PreviewPanel::PlaceMedia() {
    display_->setGeometry(rect());
    mplayer_->move((width() - mplayer_->width()) / 2, height() - 40);
    mplayer_->raise();
}

bool PreviewPanel::ShowMedia(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    try {
        player_->Open(MediaBytes::MapFile(path.toStdString()));
    } catch (const MediaError&) {
        // An error in the preview is a beep and nothing else.
        QApplication::beep();
        return false;
    }
    img1_->hide();
    PlaceMedia();
    display_->setVisible(player_->HasVideo());
    mplayer_->show();
    player_->Play();
    return true;
}

void PreviewPanel::ClearPreview() {
    player_->Close();
    display_->hide();
    mplayer_->hide();
    lblInfo_->clear();
    lblInfo_->hide();
    img1_->clear();
    img1_->show();
    picture_ = QImage();
    shown_ = PreviewKind::None;
}

void PreviewPanel::ShowPicture(const QImage& image) {
    picture_ = image;
    if (image.isNull()) {
        img1_->clear();
        return;
    }
    img1_->show();
    FitPicture();
}

QSize PreviewPanel::PictureRoom() const {
    // The panel's inside, not the label's current size: the label may still
    // have the size of what it showed before (a text preview, a hidden
    // state) until the layout runs again.
    QMargins m = layout()->contentsMargins();
    QSize room = contentsRect().marginsRemoved(m).size();
    return room.width() > 16 && room.height() > 16 ? room : QSize(400, 400);
}

void PreviewPanel::FitPicture() {
    if (picture_.isNull()) return;
    // A picture that fits is shown at its own size, pixel for pixel; a
    // larger one is shrunk to the room there is, always from the original.
    QPixmap pm = QPixmap::fromImage(picture_);
    QSize room = PictureRoom();
    if (pm.width() > room.width() || pm.height() > room.height())
        pm = pm.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    img1_->setPixmap(pm);
}

QSize PreviewPanel::ShownPictureSize() const { return img1_->pixmap().size(); }

void PreviewPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceMedia();
    // The splitter moved or the window changed size.
    if (!picture_.isNull() && !img1_->isHidden()) FitPicture();
}

bool PreviewPanel::ShowFile(const QString& path) {
    ClearPreview();
    PreviewKind kind = PreviewKindOf(path);
    switch (kind) {
    case PreviewKind::Picture: {
        // Qt reads no metafiles; a .WMF stays unshown.
        QImage image = LoadPicture(path, nullptr);
        if (image.isNull()) break;
        ShowPicture(image);
        shown_ = kind;
        return true;
    }
    case PreviewKind::Cursor: {
        QImage image = LoadPicture(path, "cur");
        if (image.isNull()) break;
        ShowPicture(image);
        shown_ = kind;
        return true;
    }
    case PreviewKind::Dialog: {
        QImage image = LoadPicture(DialogSnapshotOf(path), nullptr);
        if (image.isNull()) break;
        ShowPicture(image);
        shown_ = kind;
        return true;
    }
    case PreviewKind::Text: {
        if (!QFileInfo(path).isFile()) break;
        img1_->hide();
        lblInfo_->setPlainText(TextPreviewOf(path));
        lblInfo_->show();
        shown_ = kind;
        return true;
    }
    case PreviewKind::Media:
        if (!ShowMedia(path)) break;
        shown_ = kind;
        return true;
    case PreviewKind::None: break;
    }
    img1_->hide();
    return false;
}

bool PreviewPanel::PictureVisible() const { return !img1_->isHidden() && !picture_.isNull(); }
bool PreviewPanel::TextVisible() const { return !lblInfo_->isHidden(); }
QString PreviewPanel::Text() const { return lblInfo_->toPlainText(); }

}  // namespace trovex
