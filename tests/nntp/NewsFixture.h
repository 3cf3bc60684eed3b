// What the session tests share: a host that records what the session shows
// and answers its questions, and a settings file with a download folder of
// its own per test.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "nntp/NewsHost.h"
#include "nntp/NewsSession.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "tests/support/TempDir.h"

namespace trovex::test {

struct RecordingNewsHost : NewsHost {
    std::vector<std::string> actions, status, questions;
    std::vector<std::pair<NewsMessageKind, std::string>> messages;
    std::vector<std::string> previews;
    bool answer = true;
    bool closed = false;
    // Runs after each header the scan reads (the tests press "stop filling" here).
    std::function<void()> onHeader;

    void ShowAction(const std::string& text) override { actions.push_back(text); }
    void AddStatusLine(const std::string& text) override { status.push_back(text); }
    void ClearStatus() override { status.clear(); }
    bool Confirm(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    void ShowMessage(NewsMessageKind kind, const std::string& text) override { messages.emplace_back(kind, text); }
    void CloseWindow() override { closed = true; }
    void HeaderScanned() override {
        if (onHeader) onHeader();
    }
    bool ShowPreview(const std::string& path, const std::string&) override {
        previews.push_back(path);
        return true;
    }
    bool SawAction(const std::string& text) const {
        for (const std::string& a : actions)
            if (a == text) return true;
        return false;
    }
};

struct NewsFixture {
    TempDir dir;
    std::string ini = dir / "Trovex.INI";
    std::string downloads = dir / "News/";
    AppSettings settings;
    RecordingNewsHost host;

    // A settings file for a server on 127.0.0.1:`port` with these groups;
    // `nntp` lines go into [NNTP] before the fixture's own (the first of two
    // equal keys counts).
    NewsFixture(int port, const std::vector<std::string>& groups, const std::string& nntp = "") {
        std::string text = "[NNTP]\n" + nntp + "Server=127.0.0.1\nPort=" + std::to_string(port) +
                           "\nDL_Path=" + dir.Path() + "/News\nKBfrom=0\nTimeout=5\n[NNTP_Grps]\n";
        for (std::size_t i = 0; i < groups.size(); ++i) text += std::to_string(i) + "=" + groups[i] + "\n";
        dir.Write("Trovex.INI", text);
        Reload();
    }
    void Reload() { LoadSettings(settings, ini, dir.Path() + "/", ProgramVersion()); }

    std::string Grp(const std::string& key) const {
        return IniFile(ini).ReadString(section::NNTP_Grps, key, "<missing>");
    }
    std::string Err() const { return ReadFileText(downloads + "NewsGrab.ERR"); }
    std::string Log() const { return ReadFileText(downloads + "NewsGrab.LOG"); }
};

}  // namespace trovex::test
