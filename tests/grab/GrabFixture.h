// Scans of hand-built executables: every test gets a folder of its own that
// is the program folder (TROVEX_HOME), holds the output folders at their
// default places and the scanned files under "in/".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grab/GrabEngine.h"
#include "platform/ByteWriter.h"
#include "platform/Pictures.h"
#include "settings/AppSettings.h"
#include "settings/OutputKind.h"
#include "settings/SettingsFile.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace trovex {

using test::Bytes;

class GrabTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::ScopedEnv trovexHome{"TROVEX_HOME", dir.Path()};
    test::RecordingHost host;
    AppSettings s;
    std::unique_ptr<GrabEngine> engine;

    GrabTest() {
        LoadSettings(s, dir / "Trovex.INI", dir.Path() + "/", FileVersion{2, 68, 4, 0});
        s.HideWarn = true;
        s.ShowMsgs = true;
        s.LogFile = false;
        s.ExtDefs = "*.exe";
        s.SrchDlg = s.SrchMenu = true;
        engine = std::make_unique<GrabEngine>(s, host, dir / "Trovex.INI", dir / "Trovex.LOG");
    }

    // Writes an executable into "in/" and returns its path.
    std::string Exe(const std::string& name, const Bytes& image) { return dir.Write("in/" + name, image); }
    std::string Exe(const std::string& name, test::PeBuilder& b) { return Exe(name, b.Build()); }

    void ScanFile(const std::string& path) { engine->ScanFile(path); }
    void ScanIn() { engine->ScanDir(dir / "in", false); }

    // Points every output folder below `root` (a folder of the test's own).
    void OutputsBelow(const std::string& root) {
        for (const auto& k : OutputKinds()) s.*k.Folder = JoinPathOf(root, k.Name);
    }
    static std::string JoinPathOf(const std::string& a, const std::string& b) { return a + "/" + b; }

    // The files below `folder`, as paths relative to it, sorted.
    static std::vector<std::string> Files(const std::string& folder) {
        namespace fs = std::filesystem;
        std::vector<std::string> out;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return out;
        for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) out.push_back(fs::relative(it->path(), folder).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    bool Logged(const std::string& line) const { return host.Logged(line); }
    static std::string Invalid(const std::string& name) {
        return "Resource \"" + name + "\" seems to be invalid or incompatible.";
    }
};

// A 24-bit bitmap resource whose pixel (x, y), top row first, is rgb(x, y)
// (0x00RRGGBB).
inline Bytes Dib24(int width, int height, const std::function<std::uint32_t(int, int)>& rgb) {
    ByteWriter w;
    std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    w.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1).U16(24);
    w.U32(0).U32(stride * static_cast<std::uint32_t>(height)).U32(0).U32(0).U32(0).U32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = rgb(x, y);
            w.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF);
        }
        w.Align(4);
    }
    return w.Take();
}

// A 32-bit icon image with alpha whose pixel (x, y), top row first, is
// argb(x, y) (0xAARRGGBB); its AND mask is all zero.
inline Bytes Icon32(int width, int height, const std::function<std::uint32_t(int, int)>& argb) {
    ByteWriter w;
    std::uint32_t maskStride = (static_cast<std::uint32_t>(width) + 31) / 32 * 4;
    std::uint32_t size = (4 * static_cast<std::uint32_t>(width) + maskStride) * static_cast<std::uint32_t>(height);
    w.U32(40).U32(static_cast<std::uint32_t>(width)).U32(2 * static_cast<std::uint32_t>(height)).U16(1).U16(32);
    w.U32(0).U32(size).U32(0).U32(0).U32(0).U32(0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) w.U32(argb(x, y));
    w.Fill(maskStride * static_cast<std::uint32_t>(height));
    return w.Take();
}

// A cursor image: hot spot, then the icon image.
inline Bytes CursorImage(std::uint16_t hotX, std::uint16_t hotY, const Bytes& image) {
    Bytes out(4 + image.size());
    out[0] = hotX & 0xFF;
    out[1] = static_cast<std::uint8_t>(hotX >> 8);
    out[2] = hotY & 0xFF;
    out[3] = static_cast<std::uint8_t>(hotY >> 8);
    std::copy(image.begin(), image.end(), out.begin() + 4);
    return out;
}

inline Pixmap DecodeFile(const std::string& path) {
    Bytes b = test::ReadFileBytes(path);
    return DecodeBmpFile(ByteView(b.data(), b.size()));
}

inline std::uint32_t Rgb(std::uint32_t px) { return px & 0xFFFFFF; }

}  // namespace trovex
