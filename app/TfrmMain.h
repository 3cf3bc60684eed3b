// The main window: the frame around the job windows, with the program's
// menu, toolbar and status bar. It starts every job and keeps its commands
// enabled or disabled while one runs.
#pragma once

#include <memory>

#include <QMainWindow>
#include <QPointer>

#include "RecentScans.h"

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace trovex {

class TfrmGrab;
class TWebFileInfo;
class WindowFactory;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    enum class Job { ScanAll, ScanDir, ScanFile, ScanNG, ResBrow };

    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Recomputes which commands are enabled.
    void UpdateActionStates();
    // Closes the job windows, opens the one for `job` and, for the scans,
    // runs it to its end.
    void StartJob(Job job);
    // A click on an entry of the recent-scans list.
    void OpenRecent(const QString& entry);
    void AddRecent(const QString& entry);
    const RecentScans& Recent() const { return recent_; }

    QAction* Action(const char* name) const;
    QToolButton* Button(const char* name) const;
    QMenu* RecentMenu() const { return recentMenu_; }
    QMdiArea* Area() const { return mdi_; }
    // The grab window of the current job, or null.
    TfrmGrab* Grab() const;
    bool JobRunning() const { return jobRunning_; }

    // Where the windows of the browser, the newsgroup grabber and the
    // organizer come from; without one their commands say they are missing.
    void SetWindowFactory(WindowFactory* factory) { factory_ = factory; }

    // The handler of aCheck4Updates: asks the update page (once per run)
    // whether a newer version exists and says so.
    void Check4Updates();
    // The update page's reader, kept for the whole run.
    TWebFileInfo& WebInfo() { return *webInfo_; }

    // Brings the window to the front (a second start of the program asks
    // for it).
    void BringToFront();
    // Opens the resource browser on `file` (the program's argument, or a
    // file a second start handed over).
    void BrowseFile(const QString& file);

signals:
    // The job window has been created and the toolbar points at it.
    void JobWindowReady(QWidget* child);
    // The window became active (the splash screen goes then).
    void Activated();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolbars();
    void CreateStatusBar();
    void LoadLayout();
    void SaveLayout();
    void CrashRecoveryCheck();
    void RebuildRecentMenu();
    void RestoreToolbar();
    void AddJobWindow(QWidget* child);
    void NotInThisBuild(const QString& what);
    // [Config] LastDstDir := the field, after the organizer ended with OK.
    void StoreLastDstDir();
    QAction* MakeAction(const char* name, const char* caption, const char* hint, const QKeySequence& key,
                        int glyph);

    QMdiArea* mdi_;
    WindowFactory* factory_ = nullptr;
    // The newsgroup grab window while it is open: a job window too.
    QPointer<QWidget> newsWindow_;
    QMenu* recentMenu_ = nullptr;
    QToolBar* mainBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    RecentScans recent_;
    std::unique_ptr<TWebFileInfo> webInfo_;
    bool jobRunning_ = false;
    bool closeAfterJob_ = false;
    bool updatesAttached_ = true;
    QString browseFile_;
};

// "dd.MM.yy" becomes "dd.MM.yyyy": a short date format with a two-digit
// year gets four digits; any other format stays as it is.
QString WidenShortYear(const QString& format);
// The short date format the windows show dates in: the user's, widened.
QString ProgramShortDateFormat();

}  // namespace trovex
