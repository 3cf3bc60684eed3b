/*
 * Turns the update check's requests into Qt windows: messages go through Tell, and the wait box is
 * held in wait_. BeginWait drops an earlier box first, so one at most is tracked.
 */
#include "UpdateWindowHost.h"

#include "UpdateWaitWindow.h"
#include "widgets/Prompt.h"

namespace trovex {

UpdateWindowHost::~UpdateWindowHost() { EndWait(); }

void UpdateWindowHost::ShowMessage(UpdateMessageKind kind, const std::string& title, const std::string& text,
                                   bool owned) {
    PromptKind prompt = kind == UpdateMessageKind::Error     ? PromptKind::Error
                        : kind == UpdateMessageKind::Warning ? PromptKind::Warning
                                                             : PromptKind::Information;
    Tell(owned ? owner_ : nullptr, prompt, QString::fromStdString(text), QString::fromStdString(title),
         kind == UpdateMessageKind::Plain);
}

void UpdateWindowHost::BeginWait(std::function<void()> cancel) {
    EndWait();
    wait_ = new UpdateWaitWindow(owner_, std::move(cancel));
    wait_->show();
}

void UpdateWindowHost::EndWait() {
    // Hidden, not closed: closing a dialog counts as its Cancel.
    if (!wait_) return;
    // deleteLater leaves the deletion to the event loop, so a call arriving from the box's own
    // Cancel click does not destroy it while its handler runs.
    wait_->hide();
    wait_->deleteLater();
    wait_ = nullptr;
}

}  // namespace trovex
