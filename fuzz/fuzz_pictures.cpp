// Every picture decoder on the same bytes. A decoded picture must be
// consistent and come back unchanged through a 32-bit .BMP file.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Pictures.h"

using namespace trovex;

namespace {

// Round trips are skipped for large pictures to keep the fuzzer fast.
constexpr std::size_t kMaxRoundTripPixels = 4096;

void Check(const Pixmap& p) {
    if (p.IsNull() || p.Pixels.size() != static_cast<std::size_t>(p.Width) * p.Height) std::abort();
    if (p.Pixels.size() > kMaxRoundTripPixels) return;
    std::vector<std::uint8_t> file = EncodeBmp(p, true);
    Pixmap back = DecodeBmpFile(ByteView(file.data(), file.size()));
    // 24 bits when all is opaque; and a picture whose every alpha is 0
    // reads back opaque: such 32-bit files have an unused fourth byte.
    bool translucent = false, anyAlpha = false;
    for (std::uint32_t px : p.Pixels) {
        translucent |= (px >> 24) != 0xFF;
        anyAlpha |= (px >> 24) != 0;
    }
    const std::uint32_t force = translucent && anyAlpha ? 0 : 0xFF000000u;
    if (back.Pixels.size() != p.Pixels.size()) std::abort();
    for (std::size_t i = 0; i < p.Pixels.size(); ++i)
        if (back.Pixels[i] != (p.Pixels[i] | force)) std::abort();
}

template <class Decode>
void Try(Decode decode, ByteView data) {
    try {
        Check(decode(data));
    } catch (const PictureError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteView input(data, size);
    Try(DecodeDib, input);
    Try(DecodeIconImage, input);
    Try(DecodeBmpFile, input);
    Try(DecodePng, input);
    Try(DecodeJpeg, input);
    if (size > 0) {
        try {
            DibBitsOffset(input);
        } catch (const PictureError&) {
        }
    }
    return 0;
}
