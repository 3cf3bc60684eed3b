#include "AppFixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "settings/AppSettings.h"

namespace trovex::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const gQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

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
    Settings() = AppSettings();
    SetPromptHandler([this](PromptKind kind, const QString& t) {
        prompts.emplace_back(kind, t);
        return answer;
    });
}

AppFixture::~AppFixture() {
    SetPromptHandler({});
    Settings() = AppSettings();
    qunsetenv("TROVEX_HOME");
}

bool AppFixture::Saw(PromptKind kind, const QString& start) const {
    for (const auto& [k, t] : prompts)
        if (k == kind && t.startsWith(start)) return true;
    return false;
}

}  // namespace trovex::test
