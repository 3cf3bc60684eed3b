// Decodes every frame of each clip named on the command line through the
// media layer, as the clip viewer and the frame export step through them,
// and prints per clip: frames, size, codec and milliseconds. A clip that
// does not open is reported and counted; the exit status is 1 when any
// failed.
#include <chrono>
#include <cstdio>
#include <string>

#include "media/ClipDecoder.h"
#include "media/MediaError.h"

using namespace trovex;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_media CLIP...\n  decodes every frame of each clip\n", stderr);
        return 2;
    }
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        auto start = std::chrono::steady_clock::now();
        try {
            ClipDecoder clip(MediaBytes::MapFile(argv[i]));
            std::uint64_t checksum = 0;
            for (int n = 0; n < clip.FrameCount(); ++n) checksum += clip.Frame(n).Pixels[0];
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s\t%d frames\t%dx%d\t%s\t%.1f ms\t%llx\n", argv[i], clip.FrameCount(), clip.Width(),
                        clip.Height(), clip.CodecName().c_str(), ms, static_cast<unsigned long long>(checksum));
        } catch (const MediaError& e) {
            std::printf("%s\tfailed: %s\n", argv[i], e.what());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
