// Compiled form streams come straight out of scanned files: convert every
// input to text; a rejected stream is the expected outcome for most of them.
#include <cstddef>
#include <cstdint>

#include "FormStreamToText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        std::string text = trovex::FormStreamToText(trovex::ByteView(data, size));
        // Touch the result so the whole text is built and read.
        volatile std::size_t length = text.size();
        (void)length;
    } catch (const trovex::eFormStreamError&) {
    }
    return 0;
}
