#include <cstdio>

namespace trovex::cli {
int Dump(int argc, char** argv) {
    std::fputs("dump: not built yet\n", stderr);
    return 1;
}
}  // namespace trovex::cli
