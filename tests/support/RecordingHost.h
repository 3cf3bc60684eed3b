// A scan host for tests: confirmations are answered from a queue, messages,
// log lines and previews are recorded, and the trash is a folder.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "grab/GrabHost.h"

namespace trovex::test {

class RecordingHost : public GrabHost {
public:
    // Answers for Confirm, taken from the front; an empty queue answers No.
    std::deque<bool> Answers;
    std::vector<std::string> Questions;
    std::vector<std::pair<MessageKind, std::string>> Messages;
    std::vector<std::string> Lines;
    std::vector<std::string> Hints;
    // Every picture the preview was given (a null picture as an empty one).
    std::vector<Pixmap> Previews;
    int PreviewsCleared = 0;
    std::vector<std::string> PreviewedFiles;
    // Where MoveToTrash puts things; empty: moving fails.
    std::string TrashFolder;
    std::vector<std::string> Trashed;
    // Event pumps seen, and what runs at each (a test's "stop" button).
    int Pumps = 0;
    std::function<void()> OnPump;

    void ProcessMessages() override {
        ++Pumps;
        if (OnPump) OnPump();
    }
    bool Confirm(const std::string& text) override {
        Questions.push_back(text);
        if (Answers.empty()) return false;
        bool yes = Answers.front();
        Answers.pop_front();
        return yes;
    }
    void ShowMessage(MessageKind kind, const std::string& text) override { Messages.emplace_back(kind, text); }
    void SetStatusHint(const std::string& text) override { Hints.push_back(text); }
    void LogAdded(const std::string& line, bool) override { Lines.push_back(line); }
    void LogCleared() override { Lines.clear(); }
    void ShowPreview(const Pixmap* picture) override {
        if (picture)
            Previews.push_back(*picture);
        else
            ++PreviewsCleared;
    }
    void PreviewFile(const std::string& path) override { PreviewedFiles.push_back(path); }
    bool MoveToTrash(const std::string& path) override {
        if (TrashFolder.empty()) return false;
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(TrashFolder, ec);
        fs::path target = fs::path(TrashFolder) / fs::path(path).filename();
        for (int n = 1; fs::exists(target, ec); ++n)
            target = fs::path(TrashFolder) / (fs::path(path).filename().string() + "." + std::to_string(n));
        fs::rename(path, target, ec);
        if (ec) return false;
        Trashed.push_back(path);
        return true;
    }

    // The texts of the messages shown, in order.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : Messages) out.push_back(m.second);
        return out;
    }

    // Whether a log line equals `line`.
    bool Logged(const std::string& line) const {
        for (const auto& l : Lines)
            if (l == line) return true;
        return false;
    }
};

}  // namespace trovex::test
