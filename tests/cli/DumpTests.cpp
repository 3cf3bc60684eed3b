// trovex-cli dump: the exact text scripts rely on.
#include <gtest/gtest.h>

#include "tests/support/Command.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

TEST(CliDump, TreeHeadersAndSectionTable) {
    test::TempDir dir;
    test::PeBuilder b;
    b.ExtraSections = {".text"};
    test::Bytes icon = test::MakeIconImage(16, 16, 4);
    b.Add(6u, 1u, test::MakeStringTable({"a"})).Add(std::string("PNG"), std::string("LOGO"), test::Bytes(10, 1));
    b.Add(3u, 1u, icon).Add(14u, 7u, test::MakeGroup(1, {{16, 16, 16, 4, std::uint32_t(icon.size()), 1}}));
    std::string file = dir.Write("x.exe", b.Build());
    int status = -1;
    std::string out = test::RunCommand("'" + kCli + "' dump '" + file + "'", &status);
    EXPECT_EQ(status, 0);
    // The tree: name, tab, offset, tab, size; two blanks per level. List
    // nodes (types and icon groups) show their directory's offset in the
    // resource directory and no size, resources their data's address.
    std::string tree = out.substr(0, out.find("[DOS Header]"));
    EXPECT_EQ(tree,
              "PNG\t48\t-1\n"
              "  LOGO\t8516\t10\n"
              "String\t96\t-1\n"
              "  1\t8828\t34\n"
              "Icon\t120\t-1\n"
              "  7\t216\t-1\n"
              "    16 X 16 16 Colors\t8532\t296\n"
              "EXE Objects\t0\t-1\n"
              "  Headers\t0\t-1\n"
              "    DOS Header\t0\t-1\n"
              "    PE Header\t128\t-1\n"
              "  Sections\t0\t-1\n"
              "    Object Table\t0\t-1\n");
    EXPECT_NE(out.find("[DOS Header]\nMagic number=$5A4D\n"), std::string::npos);
    EXPECT_NE(out.find("[PE Header]\nSignature=$00004550\n--- File Header ---=\nMachine=$014C\n"), std::string::npos);
    std::string table = out.substr(out.find("[Object Table]"));
    EXPECT_EQ(table,
              "[Object Table]\n"
              "Name\tVirtSize\tRVA\tPhysSize\tPhysOfs\tFlags\n"
              "-------\t--------\t--------\t--------\t--------\t--------\n"
              ".text\t00000200\t00001000\t00000200\t00000200\t60000020\n"
              ".rsrc\t000002BC\t00002000\t00000400\t00000400\t40000040\n");
}

TEST(CliDump, RefusedFilesAndWrongArguments) {
    test::TempDir dir;
    int status = -1;
    std::string out = test::RunCommand("'" + kCli + "' dump '" + dir.Write("t.txt", std::string("text")) + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "EXE Objects\t0\t-1\n");
    // What cannot be opened is an error naming the file, not an empty tree.
    for (const std::string& path : {dir / "missing.exe", dir.Path()}) {
        out = test::RunCommand("'" + kCli + "' dump '" + path + "' 2>&1", &status);
        EXPECT_EQ(status, 1) << path;
        EXPECT_EQ(out.rfind("trovex-cli dump: cannot open " + path + ": ", 0), 0u) << out;
    }
    test::RunCommand("'" + kCli + "' dump 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
    test::RunCommand("'" + kCli + "' frobnicate 2>/dev/null", &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace trovex
