// Copying and moving single files so that a failure never leaves a half
// file behind and never loses the one already there.
#pragma once

#include <stdexcept>
#include <string>

namespace trovex {

// A copy or move that failed; the message names both paths and the reason.
class FileTransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TransferOutcome {
    Done,
    SameFile,  // source and target are one file (same device and inode): nothing was done
};

// Copies the regular file `source` to `target`, replacing a file there, and
// creates the target's folder (with its parents) when missing. The bytes
// stream into a temporary file in the target's folder, which is synced and
// then renamed over the target: until that rename the old target stays
// whole, and a failed copy leaves no temporary file. The new file gets the
// default permissions (a read-only source gives a writable copy).
TransferOutcome CopyFileOver(const std::string& source, const std::string& target);

// Moves the regular file `source` to `target`, which must not exist yet:
// a rename on one file system, else a copy as above and then the removal of
// the source.
TransferOutcome MoveFileTo(const std::string& source, const std::string& target);

// True when both paths name one existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace trovex
