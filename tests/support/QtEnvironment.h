// One QApplication for a whole run of a window suite: made before the first
// test and deleted after the last. A suite registers it once:
//   [[maybe_unused]] auto* const gQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment("app_tests"));
// Header only: the support library itself links no Qt.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace trovex::test {

class QtEnvironment : public ::testing::Environment {
public:
    explicit QtEnvironment(const char* name) : name_(name) {}
    void SetUp() override {
        // QApplication keeps references to its arguments for its whole life.
        argv_[0] = const_cast<char*>(name_);
        app_ = new QApplication(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    const char* name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QApplication* app_ = nullptr;
};

}  // namespace trovex::test
