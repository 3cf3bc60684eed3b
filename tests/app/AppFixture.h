// What the window tests share: one QApplication for the whole run, a
// program folder of their own per test (TROVEX_HOME) with a settings file
// that lets a scan run without questions, and a user stand-in that answers
// the message boxes and remembers what they said.
#pragma once

#include <string>
#include <vector>

#include <QString>

#include "tests/support/TempDir.h"
#include "widgets/Prompt.h"

namespace trovex::test {

class AppFixture {
public:
    // `extraConfig` lines go into [Config].
    explicit AppFixture(const std::string& extraConfig = "");
    ~AppFixture();

    TempDir dir;
    std::string home;  // the program folder, with a trailing "/"
    std::string ini;
    std::vector<std::pair<PromptKind, QString>> prompts;
    // The answer to every Yes/No question.
    bool answer = true;

    bool Saw(PromptKind kind, const QString& start) const;
};

}  // namespace trovex::test
