/*
 * Registers a gtest environment during static initialisation; its set-up creates the QApplication
 * and its tear-down deletes it, so TestApp() may be called only between the two.
 */
#include "QtTestApp.h"

#include <memory>

#include <gtest/gtest.h>

namespace trovex::test {
namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are members declared before app_ and
    // outlive it.
    int argc_ = 1;
    char name_[14] = "dialogs_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
}  // namespace trovex::test
