#include "GroupList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trovex {

void GroupList::Clear() {
    text_.clear();
    text_.shrink_to_fit();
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
    // shown must not take the program down with it.
    text_.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < text_.size()) {
        ssize_t n = ::read(fd, text_.data() + got, text_.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text_.resize(got);

    starts_.reserve(got / 24 + 2);
    starts_.push_back(0);
    const char* base = text_.data();
    const char* p = base;
    const char* end = base + text_.size();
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
    return std::string_view(text_).substr(begin, end - begin);
}

void GroupList::SetFilter(std::string_view needle) {
    filtering_ = true;
    matches_.clear();
    if (needle.empty() || starts_.empty()) return;
    // One search over the whole buffer; each hit names its line (the lines
    // are walked along with the hits), and the search goes on at the next
    // line.
    const char* base = text_.data();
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
