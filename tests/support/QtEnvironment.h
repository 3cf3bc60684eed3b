// One QApplication for a whole run of a window suite. A suite registers it
// once:
//   [[maybe_unused]] auto* const gQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment("app_tests"));
#pragma once

#include <QApplication>

#include "tests/support/QtAppEnvironment.h"

namespace trovex::test {

using QtEnvironment = QtAppEnvironment<QApplication>;

}  // namespace trovex::test
