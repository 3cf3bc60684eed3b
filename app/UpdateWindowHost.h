// The update check's host in the desktop program: the wait window and the
// message boxes, owned by the main window.
#pragma once

#include <QPointer>

#include "update/UpdateHost.h"

class QWidget;

namespace trovex {

class UpdateWaitWindow;

class UpdateWindowHost : public UpdateHost {
public:
    explicit UpdateWindowHost(QWidget* owner) : owner_(owner) {}
    ~UpdateWindowHost() override;

    void ShowMessage(UpdateMessageKind kind, const std::string& title, const std::string& text,
                     bool owned) override;
    void BeginWait(std::function<void()> cancel) override;
    void EndWait() override;

private:
    QWidget* owner_;
    QPointer<UpdateWaitWindow> wait_;
};

}  // namespace trovex
