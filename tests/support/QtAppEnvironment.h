// One Qt application object for a whole run of a suite: made before the
// first test and deleted after the last. `App` is QCoreApplication for the
// suites without windows, QApplication (QtEnvironment.h) for the others.
// Header only: the support library itself links no Qt.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace trovex::test {

template <class App>
class QtAppEnvironment : public ::testing::Environment {
public:
    explicit QtAppEnvironment(const char* name) : name_(name) {}
    void SetUp() override {
        // The application keeps references to its arguments for its whole life.
        argv_[0] = const_cast<char*>(name_);
        app_ = new App(argc_, argv_);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    const char* name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    App* app_ = nullptr;
};

}  // namespace trovex::test
