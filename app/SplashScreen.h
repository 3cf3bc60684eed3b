// The start-up picture: shown before anything else, gone when the main
// window becomes active, but not before it has been up for a moment.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace trovex {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(const QString& shortVersion);
    // The splash stays at least this long, however fast the main window
    // comes: a picture that flashes for a tenth of a second is only noise.
    static constexpr int kMinimumShowMs = 1500;

    // Shows the splash and paints it at once.
    void ShowNow();
    // Closes the splash, at once when it has been shown for kMinimumShowMs,
    // otherwise as soon as it has.
    void Dismiss();

private:
    QElapsedTimer shown_;
    bool dismissing_ = false;
};

}  // namespace trovex
