// A read-only view of a whole file, mapped into memory. The file stays open
// (others may read and write it) for as long as the view lives.
#pragma once

#include <cstdint>
#include <string>

#include "ByteView.h"

namespace trovex {

class FileView {
public:
    enum class OpenResult { Ok, Missing, Empty, MapFailed };

    FileView() = default;
    ~FileView();
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Opens and maps `path`. Only regular files are opened: a FIFO or a device
    // would block or never end, and is reported as Missing.
    OpenResult Open(const std::string& path);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    ByteView Bytes() const { return ByteView(data_, size_); }
    std::uint64_t Size() const { return size_; }

private:
    int fd_ = -1;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Why `path` cannot be opened for reading as a regular file (the system's
// reason, or that it is a folder or some other kind of file); empty when it
// can.
std::string FileOpenProblem(const std::string& path);

}  // namespace trovex
