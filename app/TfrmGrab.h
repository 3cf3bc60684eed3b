// The grab window: where scans run. It drives the scan engine on the window
// thread and is the engine's host: the log list, the preview of the item
// just written, the questions and messages of a scan, the status hint.
#pragma once

#include <deque>
#include <memory>

#include <QElapsedTimer>
#include <QWidget>

#include "dialogs/QtDialogRenderer.h"
#include "grab/GrabEngine.h"

class QAction;
class QListView;
class QSplitter;

namespace trovex {

class LogListModel;
class PreviewPanel;

class TfrmGrab : public QWidget, public GrabHost {
    Q_OBJECT
public:
    explicit TfrmGrab(QWidget* parent = nullptr);
    ~TfrmGrab() override;

    // The three scans; each returns when its scan has ended.
    void ScanAll();
    // Scans PendingScanDir when set; otherwise asks for a folder and leaves
    // the choice in PendingScanDir.
    void ScanDir();
    // Scans CurrentFile when set; otherwise asks for a file and leaves the
    // choice in CurrentFile.
    void ScanFile();

    QAction* ScanAllAction() const { return aScanAll_; }
    QAction* ScanDirAction() const { return aScanDir_; }
    QAction* ScanFileAction() const { return aScanFile_; }
    QAction* StopAction() const { return aStop_; }
    QAction* HelpAction() const { return aHelp_; }

    bool Scanning() const { return scanning_; }
    GrabEngine& Engine() { return *engine_; }
    LogListModel& LogModel() const { return *model_; }
    QListView& LogList() const { return *lb_; }
    PreviewPanel& Preview() const { return *panel2_; }
    // Shows the selected line's file in the preview (a click or a key in
    // the list); nothing while a scan runs.
    void RunPreview();

    // How well the last scan kept the window alive: the number of event
    // pumps and the longest time between two of them.
    int PumpCount() const { return pumps_; }
    qint64 LongestPumpGapNs() const { return longestGapNs_; }

    // GrabHost
    void ProcessMessages() override;
    bool Confirm(const std::string& text) override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void SetStatusHint(const std::string& text) override;
    void LogAdded(const std::string& line, bool droppedOldest) override;
    void LogCleared() override;
    void SetScanning(bool scanning) override;
    void ShowPreview(const Pixmap* picture) override;
    void PreviewFile(const std::string& path) override;
    bool MoveToTrash(const std::string& path) override;
    void Beep() override;
    bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) override;

signals:
    void ScanningChanged(bool scanning);
    void StatusHint(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Hands the lines gathered since the last time to the list.
    void FlushLog();

private:
    void AfterScan();

    std::unique_ptr<GrabEngine> engine_;
    // Re-creates dialogs offscreen for the snapshots beside the .DLG files.
    QtDialogRenderer dialogs_;
    LogListModel* model_;
    QListView* lb_;
    QSplitter* splitter1_;
    PreviewPanel* panel2_;
    QAction* aScanAll_;
    QAction* aScanDir_;
    QAction* aScanFile_;
    QAction* aStop_;
    QAction* aHelp_;
    bool scanning_ = false;
    bool previewing_ = false;
    bool scrollPending_ = false;
    int pumps_ = 0;
    qint64 longestGapNs_ = 0;
    QElapsedTimer sincePump_;
    // Lines wait here during a scan and reach the list a few times a
    // second: every change of a long list lays it out anew.
    std::deque<QString> pending_;
    std::size_t pendingDrops_ = 0;
    QElapsedTimer sinceFlush_;
};

}  // namespace trovex
