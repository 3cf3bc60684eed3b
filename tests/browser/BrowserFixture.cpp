/*
 * Sets up and clears away the surroundings in which a browser window is tested, and offers helpers
 * that show a browser and find nodes of its tree by path. The constructor first points the
 * environment at a temporary program folder and writes the settings file there, then loads the
 * settings and installs handlers that record prompts and notices. These are shared by the whole
 * process, so a fixture must exist before its browser is created, and two fixtures must not
 * overlap.
 */
#include "BrowserFixture.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "browser/TfrmResBrow.h"

#include "browser/InfoDialog.h"
#include "settings/AppSettings.h"
#include "settings/OutputKind.h"
#include "settings/SettingsFile.h"
#include "tests/support/QtEnvironment.h"

namespace trovex::test {

namespace {

// The variable exists for its initializer alone: it registers the environment before main runs,
// and googletest owns the object from then on.
[[maybe_unused]] ::testing::Environment* const gQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment("browser_tests"));

// Goes depth first, a parent before its children, so a node at depth 2 is written with four blanks
// in front.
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
    // Each kind gets a folder named after its key, as in BmpDir=<home>out/BmpDir, so saved files
    // stay inside the test's own folder.
    for (const OutputKindInfo& kind : OutputKinds())
        text += std::string(kind.FolderKey) + "=" + home + "out/" + kind.FolderKey + "\n";
    text += extraConfig;
    ini = dir.Write("Trovex.INI", text);
    // Starting from the defaults keeps values of an earlier test out of this one. Loading has to
    // wait until the file is written and TROVEX_HOME names its folder.
    Settings() = AppSettings();
    LoadSettings();
    SetPromptHandler([this](PromptKind kind, const QString& t) {
        prompts.emplace_back(kind, t);
        // Read when a prompt comes up, so a test can change the reply between two prompts.
        return answer;
    });
    InfoDialog::SetHandler([this](InfoDialog& notice) { notices.push_back(notice.windowTitle()); });
}

// Both handlers hold this fixture's address, so they are taken out before its members go.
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

std::unique_ptr<TfrmResBrow> ShownBrowser(const std::string& file) {
    auto b = std::make_unique<TfrmResBrow>(QString::fromStdString(file));
    b->resize(1000, 700);
    b->show();
    // ASSERT cannot be used in a function that returns a value; a failure is recorded and the
    // browser still handed back.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(b.get()));
    return b;
}

QString NodePath(QTreeWidgetItem* node) {
    QString path = node->text(0);
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) path = up->text(0) + QLatin1Char('/') + path;
    return path;
}

QTreeWidgetItem* TreeNode(TfrmResBrow& browser, const QString& path) {
    // Walks the whole tree and builds each node's path anew; if two nodes share a path, the first
    // in tree order is returned.
    for (QTreeWidgetItemIterator it(browser.TreeView()); *it; ++it)
        if (NodePath(*it) == path) return *it;
    return nullptr;
}

std::string TreeCaptions(const QTreeWidget& tree) {
    std::string out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) AddCaptions(tree.topLevelItem(i), 0, out);
    return out;
}

}  // namespace trovex::test
