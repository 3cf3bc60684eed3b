/*
 * Runs commands through popen, with the exit status reported separately from the captured output.
 */
#include "Command.h"

#include <sys/wait.h>

#include <cstdio>

namespace trovex::test {

std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        // A command that can't be started and one ended by a signal both report -1.
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool HaveTool(const std::string& tool) {
    int status = 0;
    RunCommand("command -v '" + tool + "' >/dev/null 2>&1", &status);
    return status == 0;
}

}  // namespace trovex::test
