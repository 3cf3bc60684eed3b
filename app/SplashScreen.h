// The start-up picture: shown before anything else, gone as soon as the
// main window becomes active.
#pragma once

#include <QWidget>

namespace trovex {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(const QString& shortVersion);
    // Shows the splash and paints it at once.
    void ShowNow();
};

}  // namespace trovex
