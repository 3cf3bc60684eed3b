// The newsgroup grabber's window: the session's progress ("Info"), the
// previews of the pictures it saved ("Images"), its status list ("Status",
// shown with Verbose) and the pending articles ("Pending files"). The main
// window creates it as a job window and runs its session to the end.
#pragma once

#include <QWidget>

#include <memory>

#include "nntp/NewsHost.h"
#include "nntp/NewsSession.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace trovex {

class PendingGridModel;
class PicturePreview;

class TfrmNewsGrab : public QWidget, public NewsHost {
    Q_OBJECT
public:
    explicit TfrmNewsGrab(QWidget* parent = nullptr);
    ~TfrmNewsGrab() override;

    // Runs a session to its end (the "Scan &Newsgroups" action).
    void aStartExecute();

    QAction* StartAction() const { return aStart_; }
    QAction* StopAction() const { return aStop_; }
    NewsSession& Session() { return *session_; }
    QTabWidget* Tabs() const { return tabs_; }
    QPlainTextEdit* StatusList() const { return status_; }
    QTableView* PendingGrid() const { return grid_; }
    PendingGridModel& PendingModel() const { return *model_; }
    QLabel* ActionLabel() const { return action_; }

    // The "&delete" button: the selected rows go.
    void DeleteSelectedRows();
    // A click on a preview (5.2's rules): `right` for the current picture.
    void OpenPreview(bool right);

    // NewsHost: what the session shows in the window.
    void ShowAction(const std::string& text) override;
    void AddStatusLine(const std::string& text) override;
    void ClearStatus() override;
    bool Confirm(const std::string& text) override;
    void ShowMessage(NewsMessageKind kind, const std::string& text) override;
    void SetRunning(bool running) override;
    void SetConnected(bool connected) override;
    void CloseWindow() override;
    void SetText(NewsText which, const std::string& text) override;
    void SetGauge(NewsGauge which, int percent) override;
    void ShowMessageProgress() override;
    void SetFillingEnabled(bool enabled) override;
    void ArticleInfoChanged(const ArticleInfo& current, const ArticleInfo& previous) override;
    void PendingChanged() override;
    void ShiftPreviews() override;
    bool ShowPreview(const std::string& path, const std::string& caption) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildInfoTab();
    void BuildImagesTab();
    void BuildPendingTab();
    void StopClicked();
    void CloseSoon();

    std::unique_ptr<NewsSession> session_;
    PendingGridModel* model_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QAction* aStart_ = nullptr;
    QAction* aStop_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* fillingButton_ = nullptr;
    QLabel* action_ = nullptr;
    QLabel* groupLabel_ = nullptr;
    QLabel* articleLabel_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QProgressBar* msgGauge_ = nullptr;
    QProgressBar* grpGauge_ = nullptr;
    QLabel* info_[2][4] = {};  // [current, previous][sender, subject, file name, size]
    QLabel* stats_[4] = {};    // checked, bytes, online in group, online total
    QPlainTextEdit* status_ = nullptr;
    QTableView* grid_ = nullptr;
    PicturePreview* previews_[2] = {};  // left (previous), right (current)
    QLabel* captions_[2] = {};          // Label5, Label7
    bool closeAfterRun_ = false;
};

}  // namespace trovex
