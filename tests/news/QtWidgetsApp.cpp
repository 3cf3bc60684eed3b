// The windows need a widget application for the whole run.
#include "tests/support/QtEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new trovex::test::QtEnvironment("news_tests"));
