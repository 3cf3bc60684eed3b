#include "ProgramFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace trovex {

namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return WithSlash(std::filesystem::current_path(ec).string());
    return WithSlash(exe.parent_path().string());
}

std::string ProgramFolderFor(const std::string& exeFolder) {
    std::string home = Env("TROVEX_HOME");
    if (!home.empty()) return WithSlash(home);
    if (!exeFolder.empty() && ::access(exeFolder.c_str(), W_OK) == 0) return WithSlash(exeFolder);

    // An installed copy: its folder belongs to the system, the settings to
    // the user. The XDG rule: a relative XDG_DATA_HOME is ignored.
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty() || data.front() != '/') data = WithSlash(HomeFolder()) + ".local/share";
    std::string folder = WithSlash(data) + "Trovex";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows up at the first write
    return WithSlash(folder);
}

std::string ProgramFolder() { return ProgramFolderFor(ExecutableFolder()); }

}  // namespace trovex
