// The sessions wait in Qt event loops: a core application for the whole run.
#include <QCoreApplication>

#include "tests/support/QtAppEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(
    new trovex::test::QtAppEnvironment<QCoreApplication>("nntp_tests"));
