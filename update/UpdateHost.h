// How the update check reaches the user: the main window with its wait
// window and message boxes, the terminal in trovex-cli, a recorder in the
// tests. The check itself has no window code.
#pragma once

#include <functional>
#include <string>

namespace trovex {

enum class UpdateMessageKind { Plain, Information, Warning, Error };

class UpdateHost {
public:
    virtual ~UpdateHost() = default;

    // A message box with `text`; an empty `title` stands for the program's
    // own. `owned` is false for a box that belongs to no window.
    virtual void ShowMessage(UpdateMessageKind kind, const std::string& title, const std::string& text,
                             bool owned = true) = 0;
    // The wait window appears while the update page is being fetched; its
    // Cancel button calls `cancel`, which ends the fetch as cancelled.
    virtual void BeginWait(std::function<void()> cancel) {}
    // The wait window goes.
    virtual void EndWait() {}
};

}  // namespace trovex
