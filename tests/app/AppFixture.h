// What the window tests share: one QApplication for the whole run, a
// program folder of their own per test (TROVEX_HOME) with a settings file
// that lets a scan run without questions, and a user stand-in that answers
// the message boxes and remembers what they said.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "tests/support/PromptRecorder.h"
#include "tests/support/TempDir.h"

namespace trovex::test {

class AppFixture : public PromptRecorder {
public:
    // `extraConfig` lines go into [Config].
    explicit AppFixture(const std::string& extraConfig = "");
    ~AppFixture();

    TempDir dir;
    std::string home;  // the program folder, with a trailing "/"
    std::string ini;
};

}  // namespace trovex::test
