/*
 * Draws a borderless picture window with a version line and times its own closing. ShowNow starts
 * the clock and forces the first paint; Dismiss closes the window at once or sets a timer for the
 * remaining time.
 */
#include "SplashScreen.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/Art.h"

namespace trovex {

SplashScreen::SplashScreen(const QString& shortVersion)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Closing deletes the object, so it must be created with new and not be used after Dismiss.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(475, 135);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    QPalette yellow = panel->palette();
    yellow.setColor(QPalette::Window, QColor(0xff, 0xf1, 0xa8));
    panel->setPalette(yellow);
    panel->setGeometry(rect());
    auto* picture = new QLabel(panel);
    picture->setPixmap(QPixmap::fromImage(SplashPicture()));
    // Centres the picture in whole pixels: (475 - 466) / 2 and (135 - 126) / 2 both give 4.
    picture->setGeometry((width() - 466) / 2, (height() - 126) / 2, 466, 126);
    auto* version = new QLabel(QStringLiteral("Version ") + shortVersion, panel);
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    version->setFont(f);
    version->setAttribute(Qt::WA_TranslucentBackground);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    version->setGeometry(0, height() - 22, width(), 18);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void SplashScreen::ShowNow() {
    shown_.start();
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashScreen::Dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    // After 400 ms on screen 1100 ms are left; a splash that was never shown has an invalid timer
    // and closes at once.
    qint64 left = shown_.isValid() ? kMinimumShowMs - shown_.elapsed() : 0;
    if (left <= 0) {
        close();
        return;
    }
    QTimer::singleShot(static_cast<int>(left), this, &QWidget::close);
}

}  // namespace trovex
