#include "QtTestApp.h"

#include "tests/support/QtAppEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(
    new trovex::test::QtAppEnvironment<QApplication>("dialogs_tests"));
