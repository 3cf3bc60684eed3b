// trovex-cli loads Qt only for what needs it: dialog pictures (and the
// network commands) load the library that carries Qt on first use; every
// other command and a scan without dialog pictures run without it. The
// dynamic loader's own trace (LD_DEBUG) tells which libraries a run loaded.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/Command.h"
#include "tests/support/DialogBuilder.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;

const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

struct Traced {
    int status = -1;
    std::string out;
    std::string libraries;  // the loader's trace
};

Traced RunTraced(const test::TempDir& dir, const std::string& args) {
    Traced t;
    t.out = test::RunCommand("TROVEX_HOME='" + dir.Path() + "/' LD_DEBUG=libs LD_DEBUG_OUTPUT='" + (dir / "ld") +
                                 "' '" + kCli + "' " + args + " 2>/dev/null",
                             &t.status);
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("ld.", 0) == 0) {
            t.libraries += test::ReadFileText(e.path().string());
            fs::remove(e.path());
        }
    return t;
}

bool LoadedQt(const Traced& t) { return t.libraries.find("libQt6") != std::string::npos; }
// The media layer's decoders, which only saving needs.
bool LoadedMedia(const Traced& t) { return t.libraries.find("libavcodec") != std::string::npos; }

TEST(CliQtLoading, OnlyDialogPicturesLoadQt) {
    test::TempDir dir;
    test::DlgTemplate about;
    about.Caption = "About";
    about.Items.push_back({});
    const std::string exe =
        dir.Write("scan/a.exe", test::PeBuilder()
                                    .Add(5u, std::string("ABOUT"), test::BuildClassicDialog(about))
                                    .Add(10u, std::string("DATA"), test::Bytes{'a', 'b', 'c'})
                                    .Build());
    const std::string ini = dir.Write("grab.ini", "[Config]\nHideWarn=1\nLogFile=0\nSrchDlg=1\nDlgDir=" +
                                                      (dir / "dlg") + "\n");

    Traced text = RunTraced(dir, "grab --ini '" + ini + "' --file '" + exe + "' --set SaveFrmBmp=0");
    EXPECT_EQ(text.status, 0) << text.out;
    ASSERT_FALSE(text.libraries.empty()) << "the loader wrote no trace";
    EXPECT_FALSE(LoadedQt(text));
    EXPECT_FALSE(fs::exists(dir / "dlg/ABOUT.BMP"));

    Traced picture = RunTraced(dir, "grab --ini '" + ini + "' --file '" + exe + "' --set SaveFrmBmp=1");
    EXPECT_EQ(picture.status, 0) << picture.out;
    EXPECT_TRUE(LoadedQt(picture));
    // The picture is named like the dialog's second copy.
    EXPECT_TRUE(fs::exists(dir / "dlg/ABOUT~001.BMP")) << picture.out;

    // Only the re-created dialog needs Qt among the viewers.
    Traced dialog = RunTraced(dir, "view '" + exe + "' Dialog/ABOUT");
    EXPECT_EQ(dialog.status, 0);
    EXPECT_EQ(dialog.out.substr(0, 21), "viewer: Dialog\nsize: ") << dialog.out;
    EXPECT_TRUE(LoadedQt(dialog));

    for (const std::string& args : {"dump '" + exe + "'", "formtext '" + exe + "'", "hexdump '" + exe + "'",
                                   "view '" + exe + "' RCData/DATA", "view '" + exe + "' Dialog",
                                   std::string("--help"), std::string("--version")}) {
        Traced t = RunTraced(dir, args);
        ASSERT_FALSE(t.libraries.empty()) << args;
        EXPECT_FALSE(LoadedQt(t)) << args << "\n" << t.out;
        EXPECT_FALSE(LoadedMedia(t)) << args;
    }
    EXPECT_FALSE(LoadedMedia(text));

    // Saving loads the media layer, and no Qt for it.
    Traced save = RunTraced(dir, "save '" + exe + "' RCData/DATA '" + (dir / "data.bin") + "'");
    EXPECT_EQ(save.status, 0);
    EXPECT_EQ(test::ReadFileText(dir / "data.bin"), "abc");
    EXPECT_TRUE(LoadedMedia(save));
    EXPECT_FALSE(LoadedQt(save));
}

// A copy of the program without its library beside it still runs what
// needs no Qt; what does fails with the reason instead of printing nothing.
TEST(CliQtLoading, WithoutItsLibraryOnlyTheQtCommandsFail) {
    test::TempDir dir;
    fs::create_directories(dir / "alone/bin");
    fs::copy_file(kCli, dir / "alone/bin/trovex-cli");
    test::DlgTemplate about;
    about.Items.push_back({});
    const std::string exe =
        dir.Write("a.exe", test::PeBuilder().Add(5u, std::string("ABOUT"), test::BuildClassicDialog(about)).Build());
    const std::string cli = "TROVEX_HOME='" + dir.Path() + "/' '" + (dir / "alone/bin/trovex-cli") + "' ";

    int status = -1;
    test::RunCommand(cli + "dump '" + exe + "' >/dev/null 2>&1", &status);
    EXPECT_EQ(status, 0);
    const struct {
        std::string args;
        int status;
    } failing[] = {{"view '" + exe + "' Dialog/ABOUT", 1}, {"check-update", 2},
                   {"save '" + exe + "' Dialog/ABOUT '" + (dir / "about.res") + "'", 1}};
    for (const auto& c : failing) {
        std::string err = test::RunCommand(cli + c.args + " 2>&1 >/dev/null", &status);
        EXPECT_EQ(status, c.status) << c.args;
        EXPECT_NE(err.find("trovex-cli: cannot load " + (dir / "alone/lib/trovex/trovex-cli-")), std::string::npos)
            << c.args << ": " << err;
    }
}

}  // namespace
}  // namespace trovex
