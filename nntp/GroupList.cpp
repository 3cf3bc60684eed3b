#include "GroupList.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trovex {

namespace {

// Line index and filter hits of a large list run to megabytes: asked for in
// huge pages, filling them costs a few page faults instead of thousands.
template <typename T>
void ReserveInHugePages(std::vector<T>& v, std::size_t count) {
    v.reserve(count);
    constexpr std::uintptr_t kPage = 4096;
    auto begin = (reinterpret_cast<std::uintptr_t>(v.data()) + kPage - 1) & ~(kPage - 1);
    auto end = reinterpret_cast<std::uintptr_t>(v.data() + v.capacity()) & ~(kPage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

GroupList::~GroupList() { Clear(); }

void GroupList::Clear() {
    if (text_) ::munmap(text_, mapped_);
    text_ = nullptr;
    size_ = 0;
    mapped_ = 0;
    starts_.clear();
    starts_.shrink_to_fit();
    matches_.clear();
    filtering_ = false;
}

GroupList::LoadResult GroupList::Load(const std::string& path) {
    Clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return LoadResult::Unreadable;
    }
    // Read, not mapped: a file cut short by another program while it is
    // shown must not take the program down with it. The bytes go into
    // anonymous memory asked for in huge pages: a list of tens of megabytes
    // then costs a handful of page faults instead of thousands, and no time
    // goes into zeroing memory that the read fills anyway.
    const std::size_t want = static_cast<std::size_t>(st.st_size);
    std::size_t got = 0;
    if (want > 0) {
        void* mem = ::mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mem == MAP_FAILED) {
            ::close(fd);
            return LoadResult::Unreadable;
        }
        ::madvise(mem, want, MADV_HUGEPAGE);
        text_ = static_cast<char*>(mem);
        mapped_ = want;
    }
    while (got < want) {
        ssize_t n = ::read(fd, text_ + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    size_ = got;

    ReserveInHugePages(starts_, got / 24 + 2);
    starts_.push_back(0);
    const char* base = text_;
    const char* p = base;
    const char* end = base + size_;
    while (p < end) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf) break;
        p = static_cast<const char*>(lf) + 1;
        starts_.push_back(static_cast<std::uint32_t>(p - base));
    }
    if (starts_.size() == 1) starts_.clear();
    return LoadResult::Ok;
}

std::string_view GroupList::Line(std::size_t line) const {
    std::size_t begin = starts_[line];
    std::size_t end = starts_[line + 1] - 1;  // the LF
    if (end > begin && text_[end - 1] == '\r') --end;
    return std::string_view(text_ + begin, end - begin);
}

void GroupList::SetFilter(std::string_view needle) {
    filtering_ = true;
    matches_.clear();
    if (needle.empty() || starts_.empty()) return;
    ReserveInHugePages(matches_, LineCount());
    // One search over the whole buffer; each hit names its line (the lines
    // are walked along with the hits), and the search goes on at the next
    // line.
    const char* base = text_;
    const char* end = base + starts_.back();
    const char* p = base;
    std::size_t line = 0;
    while (p < end) {
        const void* hit = ::memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size());
        if (!hit) break;
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        while (starts_[line + 1] <= at) ++line;
        // A hit that reaches into the line end is no hit inside the line.
        if (at + needle.size() <= starts_[line] + Line(line).size()) matches_.push_back(static_cast<std::uint32_t>(line));
        p = base + starts_[line + 1];
    }
}

void GroupList::ClearFilter() {
    filtering_ = false;
    matches_.clear();
    matches_.shrink_to_fit();
}

}  // namespace trovex
