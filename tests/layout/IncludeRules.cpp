/*
 * Checks the sources below the project root against a table that gives, for each top-level folder,
 * the other folders and outside libraries it may include. CheckIncludes walks the tree and reads
 * each source line by line: an angle-bracket include is turned into a library name and a quoted
 * one into a folder name, and either is looked up in the rule of the including file's top folder.
 * Breaches are collected as text and returned together, so one run shows them all. The table is
 * passed in, so the walk does not depend on the project's own rules.
 */
#include "IncludeRules.h"

#include <fstream>
#include <regex>

namespace trovex::layout {

namespace fs = std::filesystem;

namespace {

std::set<std::string> Union(std::initializer_list<std::set<std::string>> sets) {
    std::set<std::string> all;
    for (const auto& s : sets) all.insert(s.begin(), s.end());
    return all;
}

// Folders whose files are not part of any target and hold no sources.
bool SkippedFolder(const std::string& name) {
    // The prefix test covers names such as build-debug too. CheckIncludes applies this to
    // top-level folders only, so a folder of such a name deeper down is still read.
    return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "help" || name == "docs";
}

// The comparison is case-sensitive: a file ending in .CPP would be passed over.
bool SourceFile(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".c" || ext == ".cc";
}

// The outside library an angle-bracket include belongs to; "std" for the
// C++ and C standard libraries and the system's own headers.
std::string LibraryOf(const std::string& header, const fs::path& qtRoot, std::map<std::string, std::string>& qtCache) {
    // With a start position of 0, rfind can match only at the beginning, which makes it a prefix
    // test.
    auto starts = [&](const char* prefix) { return header.rfind(prefix, 0) == 0; };
    if (header == "jpeglib.h" || header == "jerror.h" || header == "jconfig.h" || header == "jmorecfg.h" ||
        header == "turbojpeg.h")
        return "jpeg";
    if (header == "png.h" || header == "pngconf.h") return "png";
    if (starts("openssl/")) return "openssl";
    if (starts("libavformat/") || starts("libavcodec/") || starts("libavutil/") || starts("libswscale/") ||
        starts("libswresample/"))
        return "ffmpeg";
    if (header == "fluidsynth.h" || starts("fluidsynth/")) return "fluidsynth";
    if (starts("gtest/") || starts("gmock/")) return "gtest";
    if (header.size() > 1 && header[0] == 'Q') {
        const size_t slash = header.find('/');
        // A name with its module in front needs no look at the disk; only a bare one such as
        // <QString> has to be searched for.
        if (slash != std::string::npos) return header.substr(0, slash);  // <QtCore/QString>
        auto found = qtCache.find(header);
        if (found != qtCache.end()) return found->second;
        std::string module = "unknown Qt header";
        // With an error code, a Qt root that cannot be opened gives an empty loop instead of an
        // exception. Bare Qt headers then keep the name "unknown Qt header", which no project rule
        // allows, so they are reported.
        std::error_code ec;
        for (const auto& dir : fs::directory_iterator(qtRoot, ec)) {
            const std::string name = dir.path().filename().string();
            if (name.rfind("Qt", 0) == 0 && fs::exists(dir.path() / header)) {
                module = name;
                break;
            }
        }
        // Failures are remembered as well, so each bare header costs at most one search of the Qt
        // folders per check.
        qtCache[header] = module;
        return module;
    }
    // Whatever was not recognised above ends here and is let through by CheckIncludes. A new
    // outside library must be given a name above before the table can restrict it.
    return "std";
}

// The path must be relative and not empty: tests/grab/x.cpp gives "tests".
std::string TopFolder(const fs::path& relative) { return relative.begin()->string(); }

}  // namespace

const std::map<std::string, FolderRule>& ProjectRules() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<std::string, FolderRule> rules = [] {
        const std::set<std::string> qtWindows = {"QtCore",    "QtGui",        "QtWidgets",
                                                 "QtNetwork", "QtMultimedia", "QtMultimediaWidgets"};
        const std::set<std::string> engines = {"platform", "exeimage", "settings", "grab", "media",
                                               "view",     "nntp",     "update"};
        const std::set<std::string> belowWidgets = Union({engines, {"dialogs"}});
        const std::set<std::string> belowWindows = Union({belowWidgets, {"widgets"}});
        const std::set<std::string> windowFolders = {"app", "browser", "news", "organizer"};
        const std::set<std::string> everyFolder = Union({belowWindows, windowFolders, {"program", "cli"}});
        const std::set<std::string> everyLibrary =
            Union({qtWindows, {"QtTest", "jpeg", "png", "openssl", "ffmpeg", "fluidsynth", "gtest"}});

        std::map<std::string, FolderRule> r;
        // Each rule lists folders first, then libraries. A folder's own name can be left out,
        // since includes within a folder are not checked against the list.
        r["platform"] = {{}, {"jpeg", "png"}};
        r["exeimage"] = {{"platform"}, {}};
        r["settings"] = {{"platform", "exeimage"}, {"openssl"}};
        r["grab"] = {{"platform", "exeimage", "settings"}, {}};
        r["view"] = {{"platform", "exeimage", "settings", "grab", "media"}, {}};
        r["media"] = {{"platform"}, {"ffmpeg", "fluidsynth", "QtCore", "QtMultimedia"}};
        r["nntp"] = {{"platform", "settings"}, {"QtCore", "QtNetwork"}};
        r["update"] = {{"settings"}, {"QtCore", "QtNetwork"}};
        r["dialogs"] = {{"platform", "exeimage"}, {"QtCore", "QtGui", "QtWidgets"}};
        r["widgets"] = {belowWidgets, qtWindows};
        // The four window folders may use everything below them but not one another: a header of
        // browser/ included from app/ is reported, because belowWindows does not hold "browser".
        r["app"] = {belowWindows, qtWindows};
        r["browser"] = {belowWindows, qtWindows};
        r["news"] = {belowWindows, qtWindows};
        r["organizer"] = {belowWindows, qtWindows};
        r["program"] = {everyFolder, qtWindows};
        r["cli"] = {belowWidgets, {"QtCore", "QtGui", "QtWidgets", "QtNetwork", "QtMultimedia"}};
        // The sample's media generator borrows the byte writer at build time;
        // the Windows program itself includes nothing of Trovex.
        r["sample"] = {{"platform"}, {"jpeg"}};
        r["tests"] = {Union({everyFolder, {"tests"}}), everyLibrary};
        // Unlike tests, these three may not include from tests/, as everyFolder does not hold it.
        r["fuzz"] = {everyFolder, everyLibrary};
        r["bench"] = {everyFolder, everyLibrary};
        r["scripts"] = {everyFolder, everyLibrary};
        return r;
    }();
    return rules;
}

// Returns one message per problem, each starting with file and line, and an empty list when all
// rules are kept. A root that cannot be opened throws.
std::vector<std::string> CheckIncludes(const fs::path& root, const std::map<std::string, FolderRule>& rules,
                                       const fs::path& qtIncludeRoot) {
    // Group 1 is the opening mark and group 2 the name. Only a line that begins with the directive
    // matches, so one behind // is ignored, but conditionals are not evaluated and an include in a
    // disabled branch still counts.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> problems;
    std::map<std::string, std::string> qtCache;

    for (const auto& top : fs::directory_iterator(root)) {
        const std::string topName = top.path().filename().string();
        // Sources lying directly in the root belong to no folder and are not checked.
        if (!top.is_directory() || SkippedFolder(topName)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            if (!entry.is_regular_file() || !SourceFile(entry.path())) continue;
            const fs::path relative = fs::relative(entry.path(), root);
            const std::string folder = TopFolder(relative);
            auto where = [&](int line) { return relative.generic_string() + ":" + std::to_string(line) + ": "; };
            const auto rule = rules.find(folder);
            // A new top-level folder needs an entry in the table: until then each of its source
            // files gives one message and its includes are not looked at.
            if (rule == rules.end()) {
                problems.push_back(where(1) + "folder \"" + folder + "\" has no include rule");
                continue;
            }
            std::ifstream in(entry.path());
            std::string text;
            int lineNo = 0;
            while (std::getline(in, text)) {
                ++lineNo;
                std::smatch m;
                if (!std::regex_search(text, m, includeLine)) continue;
                const std::string header = m[2];
                if (m[1] == "<") {
                    const std::string library = LibraryOf(header, qtIncludeRoot, qtCache);
                    if (library != "std" && !rule->second.libraries.count(library))
                        problems.push_back(where(lineNo) + "<" + header + "> is " + library + ", which " + folder +
                                           "/ may not use");
                    continue;
                }
                if (header == "TrovexVersion.h") continue;  // generated by the build
                // A bare name must be a file beside the including one, even if the compiler's
                // search path would find it elsewhere; otherwise the folder it comes from would go
                // unchecked.
                if (header.find('/') == std::string::npos) {
                    if (!fs::exists(entry.path().parent_path() / header))
                        problems.push_back(where(lineNo) + "\"" + header +
                                           "\" is not in this folder (name another folder's header with its folder)");
                    continue;
                }
                const fs::path named(header);
                const std::string first = named.begin()->string();
                // Tested before the existence check, because a path with ".." may well exist, yet
                // its first part names no folder the table could judge.
                if (first == "." || first == "..") {
                    problems.push_back(where(lineNo) + "\"" + header + "\" is relative; name it from the project root");
                    continue;
                }
                if (!fs::exists(root / named)) {
                    problems.push_back(where(lineNo) + "\"" + header + "\" does not exist");
                    continue;
                }
                // For example, grab/ may include from exeimage/, but a header from view/ is
                // reported, since grab's rule does not list "view".
                if (first != folder && !rule->second.folders.count(first))
                    problems.push_back(where(lineNo) + "\"" + header + "\": " + folder + "/ may not use " + first +
                                       "/");
            }
        }
    }
    return problems;
}

}  // namespace trovex::layout
