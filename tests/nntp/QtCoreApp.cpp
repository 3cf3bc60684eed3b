// The suite's Qt core application (no widgets): the sockets and requests
// wait in Qt event loops.
#include "tests/support/QtAppEnvironment.h"

[[maybe_unused]] ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(
    new trovex::test::QtAppEnvironment<QCoreApplication>("nntp_tests"));
