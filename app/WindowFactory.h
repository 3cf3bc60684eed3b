// The windows the main window opens but does not own the code of: the
// resource browser, the newsgroup grabber with its options dialog, and the
// organizer live in folders of their own. The main window asks this
// interface for them; the program registers the real windows at start-up,
// so those folders never need the main window's and it never needs theirs.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace trovex {

class WindowFactory {
public:
    virtual ~WindowFactory() = default;

    // A new resource browser as a job window, opening `file` when it is not
    // empty. Null when this build has no browser.
    virtual QWidget* CreateBrowser(const QString& file) { return nullptr; }
    // A new newsgroup grab window as a job window; null when there is none.
    virtual QWidget* CreateNewsGrab() { return nullptr; }
    // The stop action of a newsgroup grab window, for the toolbar's stop
    // button while its session runs.
    virtual QAction* NewsStopAction(QWidget* newsGrab) { return nullptr; }
    // Runs the session of a newsgroup grab window; returns when it has ended.
    virtual void RunNewsSession(QWidget* newsGrab) {}
    // Shows the newsgroup options dialog modally. False when there is none.
    virtual bool ExecNewsOptions(QWidget* parent) { return false; }
    // Shows the organizer modally. False when there is none; `accepted`
    // tells whether it ended with OK.
    virtual bool ExecOrganizer(QWidget* parent, bool& accepted) { return false; }
};

}  // namespace trovex
