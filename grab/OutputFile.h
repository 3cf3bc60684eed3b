// Writing the files of a scan: whole or not at all.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ByteView.h"

namespace trovex {

// A file of the scan's output that could not be written.
class OutputFileError : public std::runtime_error {
public:
    explicit OutputFileError(const std::string& what) : std::runtime_error(what) {}
};

// Creates (or replaces) `path` with `bytes`. When the file cannot be written
// in full (disk full, folder gone) what was written is removed again and
// OutputFileError is thrown, so no half picture is left to pass for a good one.
void WriteOutputFile(const std::string& path, ByteView bytes);

// Creates `path` with `bytes` only when nothing of that name exists (an
// exclusive create, which also never follows a link): a file that appeared
// since its name was chosen is left alone and false is returned, nothing
// written. `announce` runs once the name is the file's, before the bytes are
// written or a failure to create it is raised. Failures as WriteOutputFile.
bool WriteNewOutputFile(const std::string& path, ByteView bytes, const std::function<void()>& announce = {});

// The bytes of a text file: every line followed by a carriage return and a
// line feed.
std::string TextFileBytes(const std::vector<std::string>& lines);

// A text file of TextFileBytes(lines), replacing a file of that name.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Creates `folder` with its parents; false when it does not exist afterwards.
bool CreateOutputFolder(const std::string& folder);

}  // namespace trovex
