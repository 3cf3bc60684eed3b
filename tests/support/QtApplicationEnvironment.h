// One QApplication for a whole test program that shows windows: made before
// the first test and destroyed after the last, while Qt's own statics still
// live. Including this header registers it (once per program).
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QApplication>

namespace trovex::test {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[13] = "trovex_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] inline ::testing::Environment* const kQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace trovex::test
