// The newsgroup grabber's options: the news server and its login, the
// download folders, the session's processing and preview options, and the
// groups to scan, picked from the server's group list (which the dialog can
// fetch anew). OK saves them into the settings file; Cancel saves nothing,
// though the server, login and list file boxes reach the program's settings
// as soon as they are left.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

#include "nntp/GroupListRefresh.h"
#include "nntp/RefreshHost.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableView;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace trovex {

class ColourSwatch;
class GroupListModel;

class TfrmCfgNNTP2 : public QDialog, public RefreshHost {
    Q_OBJECT
public:
    // The platform's dialogs, replaceable for tests and scripted pictures:
    // a chosen path or colour, or an empty path / invalid colour on cancel.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& start)>;
    using FilePicker = std::function<QString(QWidget* parent, const QString& title, const QString& start,
                                             const QString& filter)>;
    using ColourPicker = std::function<QColor(QWidget* parent, const QColor& start)>;

    explicit TfrmCfgNNTP2(QWidget* parent = nullptr);
    ~TfrmCfgNNTP2() override;

    void SetFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }
    void SetFilePicker(FilePicker picker) { pickFile_ = std::move(picker); }
    void SetColourPicker(ColourPicker picker) { pickColour_ = std::move(picker); }

    // "&OK": the controls into the settings, and the settings into the file.
    void accept() override;

    QTabWidget* Tabs() const { return tabs_; }
    GroupListModel& SourceModel() const { return *model_; }
    QTableView* SourceView() const { return vstSource_; }
    QListWidget* Destination() const { return DstList_; }
    QLineEdit* SearchBox() const { return edSrch_; }
    QLabel* StatusLabel() const { return lblStatus_; }
    GroupListRefresh& Refresher() { return refresh_; }

    // ">", "<", "&refresh", "&abort".
    void IncludeClicked();
    void ExcludeClicked();
    void RefreshClicked();
    void AbortClicked();

    // RefreshHost: the refresh's status line and boxes.
    void Status(const std::string& text) override;
    bool Confirm(const std::string& title, const std::string& text) override;
    void Message(NewsMessageKind kind, const std::string& title, const std::string& text) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildBasicTab();
    QWidget* BuildPathTab();
    QWidget* BuildLogicTab();
    QWidget* BuildGroupsTab();
    void FillControls();
    void NeedPassClicked();
    void ImagerClicked();
    void NewSrcChanged();
    void BrowseDownloadFolder();
    void BrowseImager();
    void BrowseListFile();
    void LoadListView();
    void SearchChanged(const QString& text);
    void UpdateButtons();
    void AddToDestination(const QString& name);
    QString ServerText() const;
    void ShowRowCount();
    bool HandleKey(QKeyEvent* event);

    FolderPicker pickFolder_;
    FilePicker pickFile_;
    ColourPicker pickColour_;
    GroupListRefresh refresh_{*this};
    GroupListModel* model_ = nullptr;

    QTabWidget* tabs_ = nullptr;
    QLineEdit* edServer_ = nullptr;
    QSpinBox* spPort_ = nullptr;
    QCheckBox* cbTLS_ = nullptr;
    QCheckBox* cbNeedPass_ = nullptr;
    QLineEdit* edUser_ = nullptr;
    QLineEdit* edPass_ = nullptr;
    QCheckBox* cbLogFile_ = nullptr;
    QCheckBox* cbVerbose_ = nullptr;
    QCheckBox* cbRecycle_ = nullptr;
    QLineEdit* edDLPath_ = nullptr;
    QToolButton* sbtBrowDir1_ = nullptr;
    QRadioButton* rbExpand_ = nullptr;
    QRadioButton* rbNoExpand_ = nullptr;
    QLineEdit* edNewSrc_ = nullptr;
    QToolButton* sbtNewSrc_ = nullptr;
    ColourSwatch* Shape1_ = nullptr;
    ColourSwatch* Shape2_ = nullptr;
    QSpinBox* spKBfrom_ = nullptr;
    QSpinBox* spKBto_ = nullptr;
    QRadioButton* rbSingle_ = nullptr;
    QRadioButton* rbDouble_ = nullptr;
    QRadioButton* rbImager_[3] = {};
    QLineEdit* edImager_ = nullptr;
    QToolButton* sbtImager_ = nullptr;
    QTableView* vstSource_ = nullptr;
    QLineEdit* edSrch_ = nullptr;
    QPushButton* IncludeBtn_ = nullptr;
    QPushButton* ExcludeBtn_ = nullptr;
    QListWidget* DstList_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* sbtRefreshNG_ = nullptr;
    QPushButton* sbtAbort_ = nullptr;
    QPushButton* sbtOK_ = nullptr;
    QPushButton* sbtCancel_ = nullptr;
};

}  // namespace trovex
