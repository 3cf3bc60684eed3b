// What the browser's window tests share: one QApplication for the run, a
// program folder per test (TROVEX_HOME) whose settings file names output
// folders inside it, the settings loaded from it, and stand-ins for the
// user that answer message boxes and notices and remember them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "widgets/Prompt.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace trovex {
class TfrmResBrow;
}

namespace trovex::test {

class BrowserFixture {
public:
    // `extraConfig` lines go into [Config].
    explicit BrowserFixture(const std::string& extraConfig = "");
    ~BrowserFixture();

    TempDir dir;
    std::string home;  // the program folder, with a trailing "/"
    std::string ini;
    ScopedEnv tmp;
    std::vector<std::pair<PromptKind, QString>> prompts;
    // The titles of the notices shown ("Welcome!", "Form detected!").
    std::vector<QString> notices;
    bool answer = true;

    bool Saw(PromptKind kind, const QString& start) const;
    std::string IniText() const;
};

// The sample program, or an empty string when the build has none.
std::string SpecimoPath();

// A browser of 1000 x 700 pixels on the screen, with `file` open (none for
// an empty path).
std::unique_ptr<TfrmResBrow> ShownBrowser(const std::string& file);
// A node's captions from the top, joined by "/", and the node of such a
// path (null when there is none).
QString NodePath(QTreeWidgetItem* node);
QTreeWidgetItem* TreeNode(TfrmResBrow& browser, const QString& path);

// The tree's captions, one line per node: two blanks per level, then the
// caption (as trovex-cli dump indents them).
std::string TreeCaptions(const QTreeWidget& tree);

}  // namespace trovex::test
