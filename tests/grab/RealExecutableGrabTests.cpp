// Scans of real Windows executables shipped by Debian packages: every
// picture comes out, and standard readers open every file written.
#include "GrabFixture.h"
#include "tests/support/Command.h"

namespace trovex {
namespace {

using test::RealExecutable;

TEST_F(GrabTest, RealExecutablesEndToEnd) {
    std::string launcher = RealExecutable("/usr/lib/python3/dist-packages/distlib/w64.exe");
    std::string stub = RealExecutable("/usr/share/nsis/Stubs/zlib-x86-ansi");
    if (launcher.empty() || stub.empty()) GTEST_SKIP() << "python3-distlib or nsis is not installed";
    s.MaxX = s.MaxY = 0;
    s.SrchString = true;
    ScanFile(launcher);
    // The launcher's one group holds seven images.
    EXPECT_EQ(engine->Stats().IconsFound, 7u);
    EXPECT_EQ(engine->Stats().IconsSaved, 7u);
    EXPECT_EQ(Files(s.IcoDir).size(), 7u);

    // Cleanup empties the output folders before the next scan, so the single icon file expected
    // below is the stub's own. Without it the launcher's seven would still be counted.
    s.Cleanup = true;
    ScanFile(stub);
    EXPECT_EQ(Files(s.BmpDir), std::vector<std::string>{"110.BMP"});
    EXPECT_EQ(Files(s.IcoDir).size(), 1u);
    EXPECT_EQ(Files(s.DlgDir).size(), 9u);
    EXPECT_EQ(engine->Stats().BitmapsSaved, engine->Stats().BitmapsFound);
    for (const auto& l : host.Lines) EXPECT_EQ(l.find("invalid"), std::string::npos) << l;

    Pixmap bitmap = DecodeFile(s.BmpDir + "/110.BMP");
    EXPECT_GT(bitmap.Width, 0);
    test::WithTool("identify", "imagemagick", [&] {
        int status = -1;
        // The format has no newline at its end, so the output can be compared with the bare width
        // and height. Stderr is merged in, so a warning from the tool breaks the match as well.
        std::string out = test::RunCommand("identify -format '%w %h' '" + s.BmpDir + "/110.BMP' 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out, std::to_string(bitmap.Width) + " " + std::to_string(bitmap.Height));
    });
    test::WithTool("icotool", "icoutils", [&] {
        // The stub's scan replaced the launcher's icons, so they are extracted again for the tool
        // to read.
        ScanFile(launcher);
        for (const auto& f : Files(s.IcoDir)) {
            int status = -1;
            std::string out = test::RunCommand("icotool -l '" + s.IcoDir + "/" + f + "' 2>&1", &status);
            EXPECT_EQ(status, 0) << f << ": " << out;
            // The listing has one line per image, so a single newline shows that each file holds
            // just one image of the group.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << f << ": " << out;
        }
    });
}

}  // namespace
}  // namespace trovex
