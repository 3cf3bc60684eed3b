// The widget application that dialog snapshots need. A scan from the
// terminal never shows a window, display or not: Qt's offscreen platform
// draws everything in memory.
#include <memory>

#include <QApplication>

namespace trovex::cli {

std::unique_ptr<QApplication> MakeOffscreenApplication() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to its argument count for its whole life.
    static int argc = 1;
    static char name[] = "trovex-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace trovex::cli
