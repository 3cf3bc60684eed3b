// Running a shell command from a test and capturing its standard output.
#pragma once

#include <string>

namespace trovex::test {

// Standard output of `command` (run by /bin/sh); `status` gets its exit code.
std::string RunCommand(const std::string& command, int* status = nullptr);
// `s` as one word of a /bin/sh command line, in single quotes.
std::string ShellQuote(const std::string& s);
// True when `tool` is on the PATH.
bool HaveTool(const std::string& tool);

}  // namespace trovex::test
