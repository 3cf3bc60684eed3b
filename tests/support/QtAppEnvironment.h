// The Qt application a suite's windows or sockets need: one for the whole
// run, made before the first test and destroyed after the last, while Qt's
// own statics still live. A suite registers it once:
//
//   [[maybe_unused]] static auto* const kQt =
//       ::testing::AddGlobalTestEnvironment(new QtAppEnvironment<QApplication>("news_tests"));
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace trovex::test {

template <typename App>
class QtAppEnvironment : public ::testing::Environment {
public:
    explicit QtAppEnvironment(std::string name) : name_(std::move(name)) { argv_[0] = name_.data(); }
    void SetUp() override { app_ = std::make_unique<App>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<App> app_;
};

}  // namespace trovex::test
