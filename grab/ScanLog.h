// The scan's log: the lines the grab window lists (at most 30001) and, when
// the LogFile setting is on, the log file, flushed after every line so it
// survives a crash.
#pragma once

#include <cstdio>
#include <deque>
#include <string>

namespace trovex {

class GrabHost;

class ScanLog {
public:
    // The list drops its oldest line before a new one once it holds more
    // than this many.
    static constexpr std::size_t kMaxLines = 30000;

    explicit ScanLog(GrabHost& host) : host_(host) {}
    ~ScanLog() { CloseFile(); }
    ScanLog(const ScanLog&) = delete;
    ScanLog& operator=(const ScanLog&) = delete;

    // Creates or truncates the log file; false when it cannot be created.
    bool OpenFile(const std::string& path);
    void CloseFile();
    bool FileOpen() const { return file_ != nullptr; }

    // One entry: listed when `show` (the ShowMsgs setting), written to the
    // log file when it is open.
    void Log(const std::string& text, bool show);
    // A line for the list only.
    void AddLine(const std::string& text);
    // A line for the file only.
    void WriteFileLine(const std::string& text);
    void Clear();

    const std::deque<std::string>& Lines() const { return lines_; }

private:
    GrabHost& host_;
    std::deque<std::string> lines_;
    std::FILE* file_ = nullptr;
};

}  // namespace trovex
