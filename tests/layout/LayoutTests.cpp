// Each folder includes only what the layout allows it: the folders below it
// and the outside libraries of its row.
#include <gtest/gtest.h>

#include "IncludeRules.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using trovex::layout::CheckIncludes;
using trovex::layout::ProjectRules;

namespace {

// Puts every problem on its own line, so that a failed check prints the whole list at once.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

}  // namespace

TEST(Layout, EveryFolderIncludesOnlyWhatItMayUse) {
    // The macros give the real source tree and the Qt headers, so a forbidden include anywhere in
    // that tree fails this test. An empty list is the only pass.
    const auto problems = CheckIncludes(TROVEX_SOURCE_DIR, ProjectRules(), TROVEX_QT_INCLUDE_ROOT);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// A small tree with one include per case shows that the check finds what it
// must find and lets pass what is allowed.
TEST(Layout, TheCheckFlagsForbiddenIncludesAndPassesAllowedOnes) {
    trovex::test::TempDir tree;
    const fs::path root = tree.Path();
    // The three headers exist so that includes of them can be resolved. Ok.cpp and Same.cpp then
    // hold the allowed forms: a folder below, a standard header, and a header of the same folder
    // named with and without its folder.
    tree.Write("platform/ByteView.h", "#pragma once\n");
    tree.Write("grab/GrabEngine.h", "#pragma once\n");
    tree.Write("browser/TfrmResBrow.h", "#pragma once\n");
    tree.Write("exeimage/Ok.cpp", "#include \"platform/ByteView.h\"\n#include <vector>\n");
    tree.Write("grab/Same.cpp", "#include \"GrabEngine.h\"\n#include \"grab/GrabEngine.h\"\n");
    struct Case {
        const char* file;
        const char* text;
        const char* expected;  // a piece of the problem line
    };
    // Each row is a file with a single include that breaks one rule. The last differs: <vector> is
    // harmless, and it is the folder without a row in the rules that is reported.
    const Case cases[] = {
        {"platform/Up.cpp", "#include \"grab/GrabEngine.h\"\n", "platform/ may not use grab/"},
        {"grab/Widgets.cpp", "#include <QWidget>\n", "<QWidget> is QtWidgets"},
        {"grab/Core.cpp", "#include <QtCore/QString>\n", "<QtCore/QString> is QtCore"},
        {"view/Jpeg.cpp", "#include <jpeglib.h>\n", "<jpeglib.h> is jpeg"},
        {"app/Sideways.cpp", "#include \"browser/TfrmResBrow.h\"\n", "app/ may not use browser/"},
        {"news/Sideways.cpp", "#include \"browser/TfrmResBrow.h\"\n", "news/ may not use browser/"},
        {"exeimage/Bare.cpp", "#include \"ByteView.h\"\n", "is not in this folder"},
        {"exeimage/Relative.cpp", "#include \"../platform/ByteView.h\"\n", "is relative"},
        {"exeimage/Missing.cpp", "#include \"platform/Nothing.h\"\n", "does not exist"},
        {"newfolder/New.cpp", "#include <vector>\n", "has no include rule"},
    };
    for (const Case& c : cases) tree.Write(c.file, c.text);

    const auto problems = CheckIncludes(root, ProjectRules(), TROVEX_QT_INCLUDE_ROOT);
    const std::string all = Joined(problems);
    // A problem line counts for a case only if it starts with the case's path, as rfind from
    // position 0 can match nowhere else, and also holds the expected text.
    for (const Case& c : cases) {
        bool found = false;
        for (const auto& line : problems)
            found |= line.rfind(c.file, 0) == 0 && line.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.file << " should be flagged with \"" << c.expected << "\"; got:\n" << all;
    }
    // Ten cases must give exactly ten problems. This is what catches a false alarm on the allowed
    // files, or one include reported twice.
    EXPECT_EQ(problems.size(), std::size(cases)) << all;
}
