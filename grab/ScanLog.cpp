/*
 * Keeps the scan's log lines in a bounded list, telling the host of each change, and writes them
 * to a file while one is open.
 */
#include "ScanLog.h"

#include "GrabHost.h"

namespace trovex {

bool ScanLog::OpenFile(const std::string& path) {
    CloseFile();
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void ScanLog::CloseFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void ScanLog::AddLine(const std::string& text) {
    bool dropped = false;
    // Tested before the new line is added, so the list settles at kMaxLines + 1 entries; `dropped`
    // tells the host that the oldest one went.
    if (lines_.size() > kMaxLines) {
        lines_.pop_front();
        dropped = true;
    }
    lines_.push_back(text);
    host_.LogAdded(text, dropped);
}

void ScanLog::WriteFileLine(const std::string& text) {
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void ScanLog::Log(const std::string& text, bool show) {
    if (show) AddLine(text);
    WriteFileLine(text);
}

void ScanLog::Clear() {
    lines_.clear();
    host_.LogCleared();
}

}  // namespace trovex
