// The windows this build has beyond the main window's own, registered with
// the main window's factory. The browser and the organizer register here as
// they arrive.
#pragma once

#include "app/WindowFactory.h"
#include "news/TfrmCfgNNTP2.h"
#include "news/TfrmNewsGrab.h"

namespace trovex {

class ProgramWindows : public WindowFactory {
public:
    QWidget* CreateNewsGrab() override { return new TfrmNewsGrab; }
    QAction* NewsStopAction(QWidget* newsGrab) override {
        auto* window = qobject_cast<TfrmNewsGrab*>(newsGrab);
        return window ? window->StopAction() : nullptr;
    }
    void RunNewsSession(QWidget* newsGrab) override {
        if (auto* window = qobject_cast<TfrmNewsGrab*>(newsGrab)) window->aStartExecute();
    }
};

}  // namespace trovex
