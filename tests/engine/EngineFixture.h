// A scan engine over a temporary folder: settings pointing into it, a host
// that records what the engine asks and shows, and helpers to lay out trees.
#pragma once

#include <deque>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "AppSettings.h"
#include "GrabEngine.h"
#include "OutputKind.h"
#include "TempDir.h"

namespace trovex::test {

class RecordingHost : public GrabHost {
public:
    std::deque<bool> Answers;  // Confirm takes these in turn; No when empty
    std::vector<std::string> Questions, Messages, Trashed;
    std::vector<std::string> Listed;
    int Pumps = 0;
    // Runs at each pump (to stop a scan from the "window").
    std::function<void()> OnPump;

    void ProcessMessages() override {
        ++Pumps;
        if (OnPump) OnPump();
    }
    bool Confirm(const std::string& text) override {
        Questions.push_back(text);
        if (Answers.empty()) return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowMessage(MessageKind, const std::string& text) override { Messages.push_back(text); }
    void LogAdded(const std::string& line, bool) override { Listed.push_back(line); }
    void LogCleared() override { Listed.clear(); }
    bool MoveToTrash(const std::string& path) override {
        Trashed.push_back(path);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        return true;
    }
};

struct EngineFixture {
    TempDir dir;
    AppSettings settings;
    RecordingHost host;
    std::string ini = dir / "Trovex.INI";
    GrabEngine engine{settings, host, ini, dir / "Trovex.LOG"};

    EngineFixture() {
        for (const auto& k : OutputKinds()) settings.*k.Folder = dir / (std::string("out/") + k.Name);
        settings.ExtDefs = "*.EXE;*.DLL";
        settings.HideWarn = true;
        settings.ShowMsgs = true;
        settings.StopFlag = true;
        settings.JPGQuality = 80;
        settings.MaxX = 64;
        settings.MaxY = 32;
    }
    std::string Out(const std::string& kind, const std::string& name = "") const {
        return dir / ("out/" + kind + (name.empty() ? "" : "/" + name));
    }
    // The lines of the list that begin with `prefix`.
    std::vector<std::string> LinesStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : engine.Lines().Lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace trovex::test
