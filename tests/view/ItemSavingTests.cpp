// Saving items through the view layer with a host that records what the
// user was asked and told.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "Specimo.h"
#include "exeimage/ExeImage.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"
#include "view/ItemPath.h"
#include "view/ItemSaving.h"
#include "view/SaveHost.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;

class RecordingSaveHost : public SaveHost {
public:
    std::deque<bool> Answers;  // an empty queue answers No
    std::vector<std::string> Questions;
    std::vector<std::string> Messages;
    std::vector<std::string> Statuses;
    int StopBefore = -1;  // FrameProgress answers false from this file on

    bool Confirm(const std::string& text) override {
        Questions.push_back(text);
        if (Answers.empty()) return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowMessage(MessageKind, const std::string& text) override { Messages.push_back(text); }
    bool FrameProgress(int index, int files, const std::string& status) override {
        Statuses.push_back(status);
        return StopBefore < 0 || index < StopBefore;
    }
};

TEST(ItemSaving, NoConversionForTheShownKindWritesNothing) {
    test::TempDir dir;
    test::PeBuilder pe;
    pe.Add(10u, std::string("BLOB"), test::Bytes{'a', 'b', 'c'});
    tExeImage image(dir.Write("x.exe", pe.Build()));
    tExeObjItem* item = FindImageItem(image, "RCData/BLOB");
    ASSERT_NE(item, nullptr);
    // The Multimedia page still up from an earlier picture, showing a kind
    // it cannot convert.
    RecordingSaveHost host;
    SaveResult r = SaveItemAs(*item, {ViewerPage::Multimedia, ShownKind::Other, dir / "x.jpg", {}}, host);
    EXPECT_EQ(r.FilesWritten, 0);
    EXPECT_EQ(host.Messages, std::vector<std::string>{kNotOffered});
    EXPECT_FALSE(fs::exists(dir / "x.jpg"));
    // A named form writes the file first, then the same box follows; an
    // existing file is asked about once.
    dir.Write("x.ico", "old");
    host.Answers = {true};
    r = SaveItemAs(*item, {ViewerPage::Multimedia, ShownKind::Other, dir / "x.ico", {}}, host);
    EXPECT_EQ(r.FilesWritten, 1);
    EXPECT_EQ(host.Questions, std::vector<std::string>{"x.ico already exists.\nDo you want to replace it?"});
    EXPECT_EQ(host.Messages.size(), 2u);
    EXPECT_EQ(test::ReadFileText(dir / "x.ico"), "abc");
}

}  // namespace
}  // namespace trovex
