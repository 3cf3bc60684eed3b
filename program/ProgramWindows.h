// The windows this build has beyond the main window's own, registered with
// the main window's factory.
#pragma once

#include "app/WindowFactory.h"
#include "browser/TfrmResBrow.h"
#include "news/TfrmCfgNNTP2.h"
#include "news/TfrmNewsGrab.h"
#include "organizer/TfrmOrganize.h"

namespace trovex {

// Both Create methods return a new window without giving it a parent, so ownership passes to the
// caller.
class ProgramWindows : public WindowFactory {
public:
    QWidget* CreateBrowser(const QString& file) override { return new TfrmResBrow(file); }
    QWidget* CreateNewsGrab() override { return new TfrmNewsGrab; }
    // The cast yields null for a null widget or one of another class, and the answer is then
    // nullptr.
    QAction* NewsStopAction(QWidget* newsGrab) override {
        auto* window = qobject_cast<TfrmNewsGrab*>(newsGrab);
        return window ? window->StopAction() : nullptr;
    }
    void RunNewsSession(QWidget* newsGrab) override {
        if (auto* window = qobject_cast<TfrmNewsGrab*>(newsGrab)) window->aStartExecute();
    }
    // The result of exec() is dropped: true comes back however the dialog was closed.
    bool ExecNewsOptions(QWidget* parent) override {
        TfrmCfgNNTP2 options(parent);
        options.exec();
        return true;
    }
    // The user's answer travels in `accepted`; the return value is true either way.
    bool ExecOrganizer(QWidget* parent, bool& accepted) override {
        accepted = TfrmOrganize::ExecModal(parent);
        return true;
    }
};

}  // namespace trovex
