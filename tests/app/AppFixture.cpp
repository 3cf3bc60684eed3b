/*
 * Gives a window test its own program folder, settings file and answering user, and takes them
 * away again in the destructor. The environment variable, the settings record and the prompt
 * handler are process-wide, so two fixtures must not be alive together.
 */
#include "AppFixture.h"

#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "tests/support/QtEnvironment.h"

namespace trovex::test {

namespace {
[[maybe_unused]] ::testing::Environment* const gQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment("app_tests"));
}  // namespace

AppFixture::AppFixture(const std::string& extraConfig) {
    home = dir.Path() + "/";
    qputenv("TROVEX_HOME", QByteArray::fromStdString(home));
    std::string text = "[Config]\nHideWarn=1\nShowMsgs=1\nLogFile=0\nExtDefs=*.EXE\n";
    for (const char* k : {"BmpDir", "IcoDir", "CurDir", "AVIDir", "JPGDir", "WAVDir", "HTMDir", "EXEDir", "TXTDir",
                          "TLBDir", "StringDir", "RCDataDir", "FontDir", "DlgDir", "MenuDir", "IcoBmpDir", "BigBMPDir",
                          "DisabledDir"})
        text += std::string(k) + "=" + home + "out/" + k + "\n";
    text += extraConfig;
    ini = dir.Write("Trovex.INI", text);
    // Drops whatever an earlier test in this process left in the shared record.
    Settings() = AppSettings();
    SetPromptHandler([this](PromptKind kind, const QString& t) {
        prompts.emplace_back(kind, t);
        return answer;
    });
}

AppFixture::~AppFixture() {
    // The handler captures `this`, so it must be removed before the fixture's memory goes.
    SetPromptHandler({});
    Settings() = AppSettings();
    qunsetenv("TROVEX_HOME");
}

// Matches the beginning of a message, so callers can leave out counts or system error texts that
// follow.
bool AppFixture::Saw(PromptKind kind, const QString& start) const {
    for (const auto& [k, t] : prompts)
        if (k == kind && t.startsWith(start)) return true;
    return false;
}

}  // namespace trovex::test
