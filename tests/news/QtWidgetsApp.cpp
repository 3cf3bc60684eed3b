// The windows need a widget application for the whole run.
#include <QApplication>

#include "tests/support/QtAppEnvironment.h"

[[maybe_unused]] static ::testing::Environment* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(
    new trovex::test::QtAppEnvironment<QApplication>("news_tests"));
