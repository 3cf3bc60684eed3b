#include "UpdateWaitWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace trovex {

UpdateWaitWindow::UpdateWaitWindow(QWidget* owner, std::function<void()> cancel)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), cancel_(std::move(cancel)) {
    setObjectName(QStringLiteral("UpdateWaitWindow"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setWindowModality(Qt::ApplicationModal);
    if (owner) setFont(owner->font());
    setFixedSize(240, 100);
    setCursor(Qt::WaitCursor);

    label_ = new QLabel(QStringLiteral("Checking For Update..."), this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setGeometry(0, 27, 232, 23);

    // The server may never answer; the time limit ends the wait anyway, but
    // the user need not sit it out.
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setGeometry(82, 62, 75, 25);
    cancelButton_->setCursor(Qt::ArrowCursor);
    connect(cancelButton_, &QPushButton::clicked, this, &UpdateWaitWindow::reject);

    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

void UpdateWaitWindow::reject() {
    // The window stays until the fetch has ended and closes it.
    cancelButton_->setEnabled(false);
    if (cancel_) cancel_();
}

}  // namespace trovex
