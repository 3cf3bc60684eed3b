// What the update tests share: a Qt core application for the whole run (the
// network classes need its event loop), a host that records what the check
// tells the user, and settings that point the check at a test server.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/AppSettings.h"
#include "update/UpdateHost.h"

namespace trovex::test {

struct ShownMessage {
    UpdateMessageKind Kind;
    std::string Title;
    std::string Text;
    bool Owned;
};

class RecordingUpdateHost : public UpdateHost {
public:
    void ShowMessage(UpdateMessageKind kind, const std::string& title, const std::string& text,
                     bool owned) override {
        EXPECT_EQ(waiting, 0) << "a message box while the wait window is up: " << text;
        messages.push_back({kind, title, text, owned});
    }
    void BeginWait(std::function<void()> cancel) override {
        ++waiting;
        ++waits;
        if (onWait) onWait(cancel);
    }
    void EndWait() override { --waiting; }

    std::vector<ShownMessage> messages;
    int waiting = 0;  // the wait window is up while this is 1
    int waits = 0;
    // Called when the wait window appears, with its Cancel action.
    std::function<void(std::function<void()>)> onWait;
};

// Settings of a program at 2.68.4.0 ("2.68d") checking `url`.
inline AppSettings UpdateSettings(const std::string& url, int timeoutSeconds = 20) {
    AppSettings s;
    s.UpdateURL = url;
    s.UpdateTimeout = timeoutSeconds;
    s.ShortVersion = "2.68d";
    return s;
}

inline constexpr char kRunningVersion[] = "2.68.4.0";
inline constexpr char kNoUpdateInfoStart[] = "Could not retrieve update information from the Internet.\n";

}  // namespace trovex::test
