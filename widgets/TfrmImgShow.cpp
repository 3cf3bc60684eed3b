#include "TfrmImgShow.h"

#include <algorithm>

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "PreviewPanel.h"
#include "Prompt.h"
#include "WindowPlacement.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"

namespace trovex {

namespace {
constexpr int kButtonPanelWidth = 96;
// Each step shrinks both sides to this share of their size.
constexpr double kFitStep = 0.98;
}  // namespace

TfrmImgShow::TfrmImgShow(const QString& path, QWidget* parent) : QDialog(parent), path_(path) {
    setObjectName(QStringLiteral("frmImgShow"));
    setWindowTitle(QStringLiteral("Image viewer"));
    setMinimumSize(200, 200);
    resize(544, 459);

    panel_ = new QFrame(this);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setLineWidth(2);
    image1_ = new QLabel(panel_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1_->installEventFilter(this);
    auto* inner = new QVBoxLayout(panel_);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(image1_);

    auto* buttons = new QWidget(this);
    buttons->setFixedWidth(kButtonPanelWidth);
    auto* column = new QVBoxLayout(buttons);
    auto* ok = new QPushButton(QStringLiteral("&OK"), buttons);
    auto* close = new QPushButton(QStringLiteral("&Close"), buttons);
    auto* del = new QPushButton(QStringLiteral("&delete"), buttons);
    del->setObjectName(QStringLiteral("btnDelete"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(del, &QPushButton::clicked, this, &TfrmImgShow::DeleteFile);
    column->addWidget(ok);
    column->addWidget(close);
    column->addStretch(1);
    column->addWidget(del);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panel_, 1);
    layout->addWidget(buttons);

    ReadWindowPlacement(IniFile(SettingsFile()), section::ImageViewer, *this);
    picture_ = LoadPicture(path_);
}

TfrmImgShow::~TfrmImgShow() {
    try {
        IniFile ini(SettingsFile());
        WriteWindowPlacement(ini, section::ImageViewer, *this);
    } catch (const IniWriteError&) {
        // The position is only a convenience; the next start uses the default.
    }
}

QRect TfrmImgShow::FitRect(QSize picture, QSize display, bool* scaled) {
    // A side below zero would never be reached.
    int W = std::max(0, display.width()), H = std::max(0, display.height());
    // Both sides follow one scale, 0.98 to the power of the steps taken:
    // truncating each side at every step would shave up to a pixel per step
    // off the short side and squash tall or wide pictures.
    double scale = 1.0;
    int w = picture.width(), h = picture.height();
    while (h > H || w > W) {
        scale *= kFitStep;
        w = static_cast<int>(picture.width() * scale);
        h = static_cast<int>(picture.height() * scale);
    }
    bool shrunk = w != picture.width();
    if (scaled) *scaled = shrunk;
    if (!shrunk) return QRect(0, 0, picture.width(), picture.height());
    int left = (W - w) / 2, top = (H - h) / 2;
    return QRect(QPoint(left, top), QPoint(W - left - 1, H - top - 1));
}

bool TfrmImgShow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image1_ && event->type() == QEvent::Resize) Refit();
    return QDialog::eventFilter(watched, event);
}

void TfrmImgShow::Refit() {
    QSize size = image1_->size();
    if (size.isEmpty()) return;
    display_ = QImage(size, QImage::Format_RGB32);
    display_.fill(palette().color(QPalette::Button));
    if (!picture_.isNull()) {
        bool scaled = false;
        QRect target = FitRect(picture_.size(), size, &scaled);
        QPainter p(&display_);
        if (scaled) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, picture_);
        } else {
            p.drawImage(QPoint(0, 0), picture_);
        }
    }
    image1_->setPixmap(QPixmap::fromImage(display_));
}

void TfrmImgShow::DeleteFile() {
    if (!AskYesNo(this, QStringLiteral("Are you sure?"))) return;
    bool deleted = false;
    if (Settings().Recycle) {
        // Qt 6.4 moves into ./files/ of the working folder when the data
        // folder is missing; making it first sends the file to the trash.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        deleted = QFile::moveToTrash(path_);
    } else {
        deleted = QFile::remove(path_);
    }
    if (!deleted) {
        Tell(this, PromptKind::Error, QStringLiteral("Unable to delete %1.").arg(path_));
        return;
    }
    QPainter p(&display_);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(0, 0, display_.width() - 1, display_.height() - 1);
    p.drawLine(display_.width() - 1, 0, 0, display_.height() - 1);
    p.end();
    image1_->setPixmap(QPixmap::fromImage(display_));
}

}  // namespace trovex
