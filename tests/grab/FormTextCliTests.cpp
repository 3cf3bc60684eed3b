/*
 * Runs the built command-line program through the shell on files in a temporary folder and checks
 * its exit code, standard output and standard error. The codes told apart are 0 for a converted
 * file, 1 for a file that cannot be read or converted, and 2 for a wrong number of arguments.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/FormStreamBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs `trovex-cli formtext` with the given arguments (already quoted).
CliRun FormTextCli(const test::TempDir& dir, const std::string& args) {
    std::string command = std::string("'") + TROVEX_BINARY_DIR + "/bin/trovex-cli' formtext " + args + " >'" +
                          (dir / "out") + "' 2>'" + (dir / "err") + "'";
    int status = std::system(command.c_str());
    // A process ended by a signal has no exit status, so the code below would mean nothing.
    EXPECT_TRUE(WIFEXITED(status)) << command;
    return {WEXITSTATUS(status), test::ReadFileText(dir / "out"), test::ReadFileText(dir / "err")};
}

TEST(FormTextCli, WritesTheTextByteForByte) {
    test::TempDir dir;
    test::FormStreamBuilder b;
    b.Signature().Object("TForm1", "Form1").Name("Caption").String("Gr\xFC\xDF").Name("Data").Binary({1, 2});
    b.End().End();
    std::string path = dir.Write("form.dfm", b.Data());
    CliRun r = FormTextCli(dir, "'" + path + "'");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "object Form1: TForm1\r\n  Caption = 'Gr\xFC\xDF'\r\n  Data = {0102}\r\nend\r\n");
    EXPECT_EQ(r.err, "");
}

TEST(FormTextCli, RejectedStreamAndWrongArguments) {
    test::TempDir dir;
    // The explicit length covers 4 + 7 + 6 + 4 + 1 bytes; the last, 0x14, is the value type 20 at
    // offset 21.
    std::string path = dir.Write("bad.dfm", std::string("TPF0\6TForm1\5Form1\3Tag\x14", 22));
    CliRun rejected = FormTextCli(dir, "'" + path + "'");
    EXPECT_EQ(rejected.exitCode, 1);
    EXPECT_EQ(rejected.out, "");
    EXPECT_EQ(rejected.err, "formtext: " + path + ": Unknown value type 20 at offset 21\n");

    CliRun missing = FormTextCli(dir, "'" + (dir / "none.dfm") + "'");
    EXPECT_EQ(missing.exitCode, 1);
    // Only the file name is checked, not the wording of the error.
    EXPECT_NE(missing.err.find("none.dfm"), std::string::npos);

    EXPECT_EQ(FormTextCli(dir, "").exitCode, 2);
    EXPECT_EQ(FormTextCli(dir, "a b").exitCode, 2);
}

}  // namespace
}  // namespace trovex
