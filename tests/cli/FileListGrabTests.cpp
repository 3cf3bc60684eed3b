// trovex-cli grab for scripts and large jobs: a scan of the files of a list
// (--files-from), the summary as JSON (--summary json), and GNU parallel
// sharing one list out among two workers.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <map>

#include "tests/support/Command.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;

const std::string kCli = std::string(TROVEX_BINARY_DIR) + "/bin/trovex-cli";

// Settings whose every output folder lies under `out`.
std::string IniText(const std::string& out, const std::string& extra) {
    std::string text = "[Config]\nHideWarn=1\nShowMsgs=1\nLogFile=0\nNoDupes=0\nExtDefs=*.EXE\nSrchRCData=1\n";
    for (const char* k : {"BmpDir", "IcoDir", "CurDir", "AVIDir", "JPGDir", "WAVDir", "HTMDir", "EXEDir", "TXTDir",
                          "TLBDir", "StringDir", "RCDataDir", "FontDir", "DlgDir", "MenuDir", "IcoBmpDir", "BigBMPDir",
                          "DisabledDir"})
        text += std::string(k) + "=" + out + "/" + k + "\n";
    return text + extra;
}

std::vector<std::uint8_t> ExeWith(const std::string& resource, std::uint8_t fill) {
    return test::PeBuilder().Add(10u, resource, test::Bytes(40, fill)).Build();
}

// The last line of `out`, read as a JSON object.
QJsonObject LastLineJson(const std::string& out) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string last = text.substr(text.rfind('\n') + 1);
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(last), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << last;
    return doc.object();
}

// Every file under `root`, by its path below it, with its bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = test::ReadFileText(e.path().string());
    return files;
}

TEST(CliGrabList, ScansTheListedFilesWhateverTheirNamesAndKeepsTheExclusions) {
    test::TempDir dir;
    dir.Write("scan/with blank.exe", ExeWith("ONE.BIN", 1));
    dir.Write("scan/Bücher.dat", ExeWith("TWO.BIN", 2));  // no mask matches: listed all the same
    dir.Write("scan/excluded.exe", ExeWith("THREE.BIN", 3));
    const std::string ini =
        dir.Write("grab.ini", IniText(dir / "out", "[ExcludeFiles]\nCount=1\nFile1=" + (dir / "scan/excluded.exe") +
                                                       "\n"));
    // CR LF and LF lines, empty lines, a relative path and a missing file.
    dir.Write("list.txt", "scan/with blank.exe\r\n\r\n" + (dir / "scan/Bücher.dat") + "\n\n" +
                              (dir / "scan/excluded.exe") + "\r\n" + (dir / "scan/missing.exe") + "\n");

    for (const std::string source : {"'list.txt'", "- < list.txt"}) {
        SCOPED_TRACE(source);
        fs::remove_all(dir / "out");
        int status = -1;
        std::string out = test::RunCommand("cd '" + dir.Path() + "' && TROVEX_HOME='" + dir.Path() + "/' '" + kCli +
                                               "' grab --ini '" + ini + "' --files-from " + source +
                                               " --summary json 2>'" + (dir / "err") + "'",
                                           &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_TRUE(fs::exists(dir / "out/RCDataDir/ONE.BIN")) << out;
        EXPECT_TRUE(fs::exists(dir / "out/RCDataDir/TWO.BIN")) << out;
        EXPECT_FALSE(fs::exists(dir / "out/RCDataDir/THREE.BIN"));
        EXPECT_NE(out.find("processing " + (dir / "scan/with blank.exe") + " .."), std::string::npos) << out;
        const std::string skipped = "skipped, not a regular file: " + (dir / "scan/missing.exe") + "\n";
        EXPECT_NE(test::ReadFileText(dir / "err").find(skipped), std::string::npos);

        QJsonObject summary = LastLineJson(out);
        EXPECT_EQ(summary.value("TotalSaved").toInt(-1), 2);
        EXPECT_EQ(summary.value("TotalFound").toInt(-1), 2);
        EXPECT_EQ(summary.value("exit").toInt(-1), 0);
        // Every counter of the summary, each under its name.
        for (const char* kind : {"Bitmaps", "Cursors", "Icons", "Pictures", "Clips", "Sounds", "Text", "Exec",
                                 "Libraries", "Web", "Others"}) {
            EXPECT_TRUE(summary.value(QString(kind) + "Found").isDouble()) << kind;
            EXPECT_TRUE(summary.value(QString(kind) + "Saved").isDouble()) << kind;
        }
        EXPECT_TRUE(summary.value("MetafilesFound").isDouble());
    }

    // A scan that cannot start still ends with its JSON line.
    int status = -1;
    std::string out = test::RunCommand("cd '" + dir.Path() + "' && '" + kCli + "' grab --ini '" + ini +
                                           "' --files-from list.txt --summary json --set WAVDir=/proc/trovex"
                                           " 2>/dev/null",
                                       &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(LastLineJson(out).value("exit").toInt(-1), 1);

    for (const char* bad : {"--files-from", "--files-from list.txt --all", "--files-from list.txt --recursive",
                            "--all --summary xml"}) {
        test::RunCommand("'" + kCli + "' grab --ini '" + ini + "' " + bad + " 2>/dev/null", &status);
        EXPECT_EQ(status, 2) << bad;
    }
    test::RunCommand("'" + kCli + "' grab --ini '" + ini + "' --files-from '" + (dir / "nolist") + "' 2>/dev/null",
                     &status);
    EXPECT_EQ(status, 1);
}

TEST(CliGrabList, TwoParallelWorkersOnOneListGiveTheOutputOfOneRun) {
    if (!test::HaveTool("parallel")) GTEST_SKIP() << "GNU parallel is not installed";
    test::TempDir dir;
    std::string list;
    const char* const names[] = {"a.exe", "b c.exe", "Ärger.exe", "d.exe", "e.exe", "f.exe", "g.exe"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // The same resource name in several files: one folder per input file
        // keeps them apart, whichever worker writes them.
        const std::string resource = i % 2 ? "SAME.BIN" : "OWN" + std::to_string(i) + ".BIN";
        list += dir.Write(std::string("archive/") + names[i], ExeWith(resource, static_cast<std::uint8_t>(i))) + "\n";
    }
    dir.Write("list.txt", list);
    // DirMode 2: one output folder per input file.
    dir.Write("one.ini", IniText(dir / "one", "DirMode=2\n"));
    for (const char* worker : {"w1.ini", "w2.ini"}) dir.Write(worker, IniText(dir / "two", "DirMode=2\n"));

    int status = -1;
    std::string single = test::RunCommand("cd '" + dir.Path() + "' && TROVEX_HOME='" + dir.Path() + "/' '" + kCli +
                                              "' grab --ini one.ini --files-from list.txt --summary json 2>&1",
                                          &status);
    ASSERT_EQ(status, 0) << single;
    std::string workers = test::RunCommand(
        "cd '" + dir.Path() + "' && TROVEX_HOME='" + dir.Path() + "/' parallel --will-cite --pipe -N 2 -j2 \"'" + kCli +
            "' grab --ini w{%}.ini --files-from - --summary json\" < list.txt 2>&1",
        &status);
    ASSERT_EQ(status, 0) << workers;

    std::map<std::string, std::string> one = Tree(dir / "one"), two = Tree(dir / "two");
    EXPECT_EQ(one.size(), std::size(names));
    EXPECT_EQ(one, two);

    // Each worker's last line is its JSON summary; together they count what
    // the single run counted.
    int jobs = 0, saved = 0;
    std::size_t at = 0;
    while ((at = workers.find("{\"BitmapsFound\"", at)) != std::string::npos) {
        std::size_t end = workers.find('\n', at);
        saved += LastLineJson(workers.substr(at, end - at)).value("TotalSaved").toInt();
        ++jobs;
        at = end;
    }
    EXPECT_EQ(jobs, 4);  // seven lines, two per job
    EXPECT_EQ(saved, LastLineJson(single).value("TotalSaved").toInt(-1));
}

}  // namespace
}  // namespace trovex
