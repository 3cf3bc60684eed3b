// Compiled form streams come straight out of scanned files: convert every
// input to text (a rejected stream is the expected outcome for most), then
// run the picture extraction on the text into a temporary folder, as a scan
// with ScanDFM does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "grab/FormImages.h"
#include "grab/FormStreamToText.h"
#include "grab/GrabHost.h"
#include "grab/GrabStats.h"
#include "settings/AppSettings.h"

namespace {

class QuietHost : public trovex::GrabHost {
public:
    bool Confirm(const std::string&) override { return false; }
    void ShowMessage(trovex::MessageKind, const std::string&) override {}
    bool MoveToTrash(const std::string&) override { return false; }
};

// The folder outlives every static object: the exit handler that removes it
// runs after static destructors.
const std::string& Folder() {
    static const std::string* folder = [] {
        auto* f = new std::string(
            (std::filesystem::temp_directory_path() / ("trovex-fuzz-form-" + std::to_string(getpid()))).string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*folder, ec);
        });
        return f;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    try {
        text = trovex::FormStreamToText(trovex::ByteView(data, size));
    } catch (const trovex::eFormStreamError&) {
        return 0;
    }
    std::vector<std::string> lines = trovex::SplitFormLines(text);
    trovex::AppSettings settings;
    settings.BmpDir = Folder() + "/bmp";
    settings.IcoDir = Folder() + "/ico";
    settings.JPGQuality = 75;
    trovex::GrabStats stats;
    QuietHost host;
    trovex::ExtractFormImages(lines, size % 2 == 1, "", settings, stats, host);
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
