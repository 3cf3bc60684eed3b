#include "BrowserFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTreeWidget>

#include "browser/InfoDialog.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"

namespace trovex::test {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "browser_tests";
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

void AddCaptions(QTreeWidgetItem* node, int depth, std::string& out) {
    out += std::string(2 * static_cast<std::size_t>(depth), ' ') + node->text(0).toStdString() + "\n";
    for (int i = 0; i < node->childCount(); ++i) AddCaptions(node->child(i), depth + 1, out);
}

}  // namespace

BrowserFixture::BrowserFixture(const std::string& extraConfig) : tmp("TMPDIR", std::nullopt) {
    home = dir.Path() + "/";
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    dir.Write("tmp/.keep", "");
    ::setenv("TROVEX_HOME", home.c_str(), 1);
    std::string text = "[Config]\n";
    for (const char* k : {"BmpDir", "IcoDir", "CurDir", "AVIDir", "JPGDir", "WAVDir", "HTMDir", "EXEDir", "TXTDir",
                          "TLBDir", "StringDir", "RCDataDir", "FontDir", "DlgDir", "MenuDir", "IcoBmpDir", "BigBMPDir",
                          "DisabledDir"})
        text += std::string(k) + "=" + home + "out/" + k + "\n";
    text += extraConfig;
    ini = dir.Write("Trovex.INI", text);
    Settings() = AppSettings();
    LoadSettings();
    SetPromptHandler([this](PromptKind kind, const QString& t) {
        prompts.emplace_back(kind, t);
        return answer;
    });
    InfoDialog::SetHandler([this](InfoDialog& notice) { notices.push_back(notice.windowTitle()); });
}

BrowserFixture::~BrowserFixture() {
    InfoDialog::SetHandler({});
    SetPromptHandler({});
    Settings() = AppSettings();
    ::unsetenv("TROVEX_HOME");
}

bool BrowserFixture::Saw(PromptKind kind, const QString& start) const {
    for (const auto& [k, t] : prompts)
        if (k == kind && t.startsWith(start)) return true;
    return false;
}

std::string BrowserFixture::IniText() const { return ReadFileText(ini); }

std::string SpecimoPath() {
#ifdef SPECIMO_EXE
    return SPECIMO_EXE;
#else
    return {};
#endif
}

std::string TreeCaptions(const QTreeWidget& tree) {
    std::string out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) AddCaptions(tree.topLevelItem(i), 0, out);
    return out;
}

}  // namespace trovex::test
