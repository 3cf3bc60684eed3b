// The hex view on a large item: the time to show it and to page through it,
// against reading the same bytes from the file (the least any viewer pays).
//
//   bench_hexview FILE [PAGES]
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include <QApplication>
#include <QScrollBar>

#include "browser/HexView.h"

using Clock = std::chrono::steady_clock;

static double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: bench_hexview FILE [PAGES]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int pages = argc > 2 ? std::atoi(argv[2]) : 2000;

    // Peer: the bytes read from the file into memory.
    auto t0 = Clock::now();
    std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto t1 = Clock::now();
    double read = Ms(t0, t1);

    trovex::HexView view;
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    view.viewport()->grab();
    // The browser lends the view an item's bytes where they are the item's
    // file image, as here.
    auto t2 = Clock::now();
    view.SetView(trovex::ByteView(bytes.data(), bytes.size()));
    view.viewport()->grab();
    auto t3 = Clock::now();
    double open = Ms(t2, t3);

    auto t4 = Clock::now();
    QScrollBar* bar = view.verticalScrollBar();
    for (int i = 0; i < pages; ++i) {
        bar->setValue(bar->value() + bar->pageStep() * 97);  // far jumps, as a dragged thumb makes
        view.viewport()->grab();
    }
    auto t5 = Clock::now();
    double perPage = Ms(t4, t5) / pages;

    std::printf("bytes: %zu (%llu lines)\n", bytes.size(), static_cast<unsigned long long>(view.LineCount()));
    std::printf("read the file:        %8.1f ms\n", read);
    std::printf("hex view shown:       %8.1f ms   (ratio to reading: %.2f)\n", open, open / read);
    std::printf("one page scrolled to: %8.3f ms   (%d pages)\n", perPage, pages);
    return 0;
}
