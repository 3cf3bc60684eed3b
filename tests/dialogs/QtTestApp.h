// The widget application the dialog tests draw with (the suite runs on Qt's
// offscreen platform). It is made before the first test and destroyed after
// the last, while Qt's own statics still live.
#pragma once

#include <QApplication>

namespace trovex::test {

inline QApplication& TestApp() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

}  // namespace trovex::test
