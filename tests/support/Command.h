// Running a shell command from a test and capturing its standard output.
#pragma once

#include <functional>
#include <string>

namespace trovex::test {

// Standard output of `command` (run by /bin/sh); `status` gets its exit code.
std::string RunCommand(const std::string& command, int* status = nullptr);
// `s` as one word of a /bin/sh command line, in single quotes.
std::string ShellQuote(const std::string& s);
// True when `tool` is on the PATH.
bool HaveTool(const std::string& tool);
// Runs `check` (a comparison with a peer tool) when `tool` is on the PATH;
// otherwise marks the running test as skipped, naming the Debian package
// that brings the tool. The test's own checks run either way.
void WithTool(const std::string& tool, const std::string& package, const std::function<void()>& check);

}  // namespace trovex::test
