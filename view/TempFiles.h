// The browser's temporary files (a playable copy of a clip): private to the
// user, each with a unique name in the temporary folder.
#pragma once

#include <stdexcept>
#include <string>

namespace trovex {

class eTempFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates a new empty file readable and writable by its owner alone (mode
// 0600) in $TMPDIR (else /tmp), named after `prefix` ("AVI", "BIN") and a
// unique ending, and returns its path. Throws eTempFileError when none can
// be created; there is no fallback to a fixed name that another user could
// have planted.
std::string MakeTempFileName(const std::string& prefix);

// Writes `size` bytes to an existing file made by MakeTempFileName; throws
// eTempFileError when that fails.
void WriteTempFile(const std::string& path, const void* data, std::size_t size);

// Deletes the file at `path` when there is one; `path` is then emptied.
void DeleteTempFile(std::string& path);

}  // namespace trovex
