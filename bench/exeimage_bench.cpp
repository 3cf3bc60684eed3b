// Opens and walks every executable of a folder (every node, every file
// image, every header line) and compares the time with reading the same
// files with cat.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"

using namespace trovex;
namespace fs = std::filesystem;

namespace {

// These three are reset at the start of each round, so the report shows the counts of the last
// round and not a sum over rounds.
std::size_t bytesWritten = 0;
std::size_t nodes = 0;
std::size_t errors = 0;

void Walk(tExeObjList* list) {
    std::vector<tExeObjItem*> items;
    try {
        items = list->GetItems();
    } catch (const eExeError&) {
        ++errors;
        // A throw from this second call leaves Walk. For a nested list the caller's loop counts it
        // and goes on with the next sibling; for the top list main counts it.
        items = list->GetItems();
    }
    for (tExeObjItem* item : items) {
        ++nodes;
        // One try per item: a failing step skips the item's remaining steps, its children
        // included, but not its siblings.
        try {
            item->GetName();
            tStrings lines;
            std::string text;
            item->AssignLVValues(lines);
            item->AssignLVTable(lines, text);
            bytesWritten += item->FileImage().size();
            if (item->IsList()) Walk(item->GetList());
        } catch (const eExeError&) {
            ++errors;
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_exeimage FOLDER [ROUNDS]\n");
        return 2;
    }
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<std::string> files;
    std::uintmax_t total = 0;
    for (auto& e : fs::recursive_directory_iterator(argv[1])) {
        if (!e.is_regular_file()) continue;
        files.push_back(e.path().string());
        total += e.file_size();
    }
    std::string list = (fs::temp_directory_path() / "trovex-bench-files.txt").string();
    {
        // The block closes the stream, which flushes the list before xargs reads it. Names end in
        // a zero byte to match xargs -0, so blanks in a path do not split it.
        std::ofstream out(list);
        for (auto& f : files) out << f << '\0';
    }
    std::string cat = "xargs -0 cat < '" + list + "' > /dev/null";
    // Warm the page cache so both sides read from memory.
    if (std::system(cat.c_str()) != 0) return 1;

    double walk = 1e99, read = 1e99;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        bytesWritten = nodes = errors = 0;
        for (auto& f : files) {
            try {
                tExeImage image(f);
                // A failure here is caught separately, so whatever ResourceList already holds is
                // still walked.
                try {
                    image.GetResources();
                } catch (const eExeError&) {
                    ++errors;
                }
                if (image.ResourceList) Walk(image.ResourceList.get());
            } catch (const eExeError&) {
                ++errors;
            }
        }
        // The fastest round is kept as the one least disturbed by other load: 0.9, 0.7 and 0.8 s
        // give 0.7. The huge start value makes the first round replace it.
        walk = std::min(walk, Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        // This time includes starting the shell, xargs and cat, not just the reading.
        if (std::system(cat.c_str()) != 0) return 1;
        read = std::min(read, Seconds(t0));
    }
    std::remove(list.c_str());
    double mb = total / 1e6;
    std::printf("files: %zu, %.1f MB; nodes: %zu; file images: %.1f MB; errors: %zu\n", files.size(), mb, nodes,
                bytesWritten / 1e6, errors);
    std::printf("walk (best of %d): %.3f s = %.0f files/s, %.1f MB/s\n", rounds, walk, files.size() / walk, mb / walk);
    std::printf("cat  (best of %d): %.3f s = %.0f files/s, %.1f MB/s\n", rounds, read, files.size() / read, mb / read);
    // Above 1 the walk is slower than cat: 0.6 s against 0.2 s prints 3.00.
    std::printf("ratio walk/cat: %.2f\n", walk / read);
    return 0;
}
