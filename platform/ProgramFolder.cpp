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

std::string InstalledDataFolderFor(const std::string& exeFolder) {
    std::filesystem::path bin = std::filesystem::path(exeFolder).parent_path();  // drops the trailing "/"
    if (bin.filename() != "bin") return {};
    std::filesystem::path data = bin.parent_path() / "share" / "trovex";
    std::error_code ec;
    return std::filesystem::is_directory(data, ec) ? WithSlash(data.string()) : std::string();
}

std::string InstalledDataFolder() { return InstalledDataFolderFor(ExecutableFolder()); }

namespace {

// The per-user folder of the XDG rule: a relative XDG_DATA_HOME is ignored.
std::string UserDataFolder() {
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty() || data.front() != '/') data = WithSlash(HomeFolder()) + ".local/share";
    std::string folder = WithSlash(data) + "Trovex";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows up at the first write
    return WithSlash(folder);
}

}  // namespace

std::string ProgramFolderFor(const std::string& exeFolder) {
    std::string home = Env("TROVEX_HOME");
    if (!home.empty()) return WithSlash(home);
    // An installed copy: its folder belongs to the system, the settings to
    // the user, even when the user may write there (root, or a prefix in
    // the user's home).
    if (!InstalledDataFolderFor(exeFolder).empty()) return UserDataFolder();
    if (!exeFolder.empty() && ::access(exeFolder.c_str(), W_OK) == 0) return WithSlash(exeFolder);
    return UserDataFolder();
}

std::string ProgramFolder() { return ProgramFolderFor(ExecutableFolder()); }

}  // namespace trovex
