/*
 * Shows one file at a time in a panel that holds a picture label, a text area and a clip display
 * with its buttons. ShowFile first clears everything, then picks a branch by the kind of the path,
 * and sets shown_ only once something is on view. The label and the text area share the layout,
 * while the clip display and the buttons float over it and are placed by hand. Every failure ends
 * the same way: nothing visible and false returned.
 */
#include "PreviewPanel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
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
    // The size is checked before a byte is read; a file of exactly 64 MiB still passes.
    if (!info.isFile() || info.size() > kMaxPreviewBytes) return {};
    QImageReader reader(path, format);
    // Deciding from content makes the reader disregard both the extension and a given format, so
    // it is on only when the caller names none.
    reader.setDecideFormatFromContent(format == nullptr);
    QImage image = reader.read();
    if (!image.isNull()) return image;
    // Our own decoders know the bitmaps of old executables that Qt's readers
    // refuse (RLE, bit fields, core headers).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    ByteView view(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
    // The leading bytes choose the decoder, not the extension. A PictureError ends in the null
    // image below, the same answer as for unknown content.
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
    layout->addWidget(img1_, 1);
    textArea_ = new QScrollArea(this);
    textArea_->setWidgetResizable(true);
    textArea_->setFrameShape(QFrame::NoFrame);
    lblInfo_ = new QLabel(textArea_);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo_->setTextFormat(Qt::PlainText);
    lblInfo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    textArea_->setWidget(lblInfo_);
    layout->addWidget(textArea_, 1);
    // A hidden widget takes no room in the layout, so whichever of label and text area is visible
    // gets the whole panel.
    textArea_->hide();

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

void PreviewPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceMedia();
}

// In a panel 300 wide, a bar of 86 starts at x = 107. Raising it keeps the buttons above the clip
// display, which covers the whole panel.
void PreviewPanel::PlaceMedia() {
    display_->setGeometry(rect());
    mplayer_->move((width() - mplayer_->width()) / 2, height() - 40);
    mplayer_->raise();
}

bool PreviewPanel::ShowMedia(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    try {
        // Opening comes before any change to the widgets, so a clip that fails leaves them as they
        // were.
        player_->Open(MediaBytes::MapFile(path.toStdString()));
    } catch (const MediaError&) {
        // An error in the preview is a beep and nothing else.
        QApplication::beep();
        return false;
    }
    img1_->hide();
    // The bar may have been given another size through SetLook since the last resize.
    PlaceMedia();
    // A sound has no picture, so only the buttons appear for it.
    display_->setVisible(player_->HasVideo());
    mplayer_->show();
    player_->Play();
    return true;
}

void PreviewPanel::ClearPreview() {
    // Closing the player stops the old clip before its display is hidden.
    player_->Close();
    display_->hide();
    mplayer_->hide();
    lblInfo_->clear();
    textArea_->hide();
    img1_->clear();
    img1_->show();
    picture_ = QImage();
    shown_ = PreviewKind::None;
}

void PreviewPanel::ShowPicture(const QImage& image) {
    // Keeps the picture at full size; only the label's copy is shrunk. shown_ is left to the
    // caller, so a direct call does not change what Shown reports.
    picture_ = image;
    if (image.isNull()) {
        img1_->clear();
        return;
    }
    QPixmap pm = QPixmap::fromImage(image);
    // Large pictures are shrunk to the panel; small ones keep their pixels.
    QSize room = img1_->size().isValid() && img1_->width() > 16 ? img1_->size() : QSize(400, 400);
    if (pm.width() > room.width() || pm.height() > room.height())
        pm = pm.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    img1_->setPixmap(pm);
    img1_->show();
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
        lblInfo_->setText(TextPreviewOf(path));
        textArea_->show();
        shown_ = kind;
        return true;
    }
    case PreviewKind::Media:
        if (!ShowMedia(path)) break;
        shown_ = kind;
        return true;
    case PreviewKind::None: break;
    }
    // Reached by each branch that broke out. ClearPreview left the empty label visible and shown_
    // at None, so hiding the label is all that remains.
    img1_->hide();
    return false;
}

// isHidden tells whether the widget itself was hidden, so these answers also hold while the window
// is not yet on screen.
bool PreviewPanel::PictureVisible() const { return !img1_->isHidden() && !picture_.isNull(); }
bool PreviewPanel::TextVisible() const { return !textArea_->isHidden(); }
QString PreviewPanel::Text() const { return lblInfo_->text(); }

}  // namespace trovex
