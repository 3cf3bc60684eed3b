// A program folder of its own per test (TROVEX_HOME) with a settings file
// for a news server on 127.0.0.1, loaded into the program's settings, and a
// user stand-in that answers the message boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QString>

#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "widgets/Prompt.h"

namespace trovex::test {

struct NewsWindowFixture {
    TempDir dir;
    ScopedEnv home{"TROVEX_HOME", dir.Path() + "/"};
    std::vector<std::pair<PromptKind, QString>> prompts;
    bool answer = true;

    // `nntp` lines go into [NNTP] first (the first of two equal keys
    // counts), `config` lines into [Config].
    NewsWindowFixture(int port, const std::vector<std::string>& groups, const std::string& nntp = "",
                      const std::string& config = "") {
        std::string text = "[Config]\n" + config + "[NNTP]\n" + nntp + "Server=127.0.0.1\nPort=" + std::to_string(port) +
                           "\nDL_Path=" + dir.Path() + "/News\nKBfrom=0\nTimeout=20\n[NNTP_Grps]\n";
        for (std::size_t i = 0; i < groups.size(); ++i) text += std::to_string(i) + "=" + groups[i] + "\n";
        dir.Write("Trovex.INI", text);
        LoadSettings();
        SetPromptHandler([this](PromptKind kind, const QString& t) {
            prompts.emplace_back(kind, t);
            return answer;
        });
    }
    ~NewsWindowFixture() { SetPromptHandler({}); }

    std::string downloads() const { return dir.Path() + "/News/"; }
};

}  // namespace trovex::test
