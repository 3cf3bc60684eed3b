// The resource browser: a job window in which the user picks one file in a
// folder tree, sees its object tree (resources by type, headers, section
// table) and looks at its items one by one on the viewer pages. The window
// never parses bytes itself: the executable image model and the view layer
// give it everything it shows.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "view/ViewerKind.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFileDialog;
class QFileSystemModel;
class QItemSelectionModel;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace trovex {

class ClipDisplay;
class ClipPlayer;
class HexView;
class MediaPlayerBar;
class SoundButton;
class tExeImage;
class tExeObjItem;

class TfrmResBrow : public QWidget {
    Q_OBJECT
public:
    using Page = ViewerPage;
    // The list's view styles, in the order of their toolbar buttons.
    enum class ListStyle { LargeIcons, SmallIcons, List, Report };

    // `startFile`: a file to open first (the program's argument), or empty.
    // Shows the "Welcome!" notice.
    explicit TfrmResBrow(const QString& startFile = QString(), QWidget* parent = nullptr);
    ~TfrmResBrow() override;

    // Opens and shows a file: nothing happens for the file already open or
    // for a folder; a path that is no regular file clears the view.
    void OpenFile(const QString& path);
    // Empties the list and the tree, then fills the tree from the image.
    void BuildTree();
    // Shows the item of the tree's selected node on its viewer page.
    void ShowSelection();
    // Makes `page` the only tab besides "Hex view" and activates it.
    void ShowPage(Page page);
    // Shows `text` on the Information page.
    void ShowInfo(const QString& text);
    void DeleteTempFiles();
    // Files dropped on the window (local paths).
    void DropFiles(const QStringList& paths);
    // The list's view style, as its four toolbar buttons set it.
    void SetListStyle(ListStyle style);
    // Selects `path` in the folder tree; false when the tree cannot show it
    // (the file mask hides it).
    bool SelectInDirTree(const QString& path);

    // The toolbar's "find embedded images..", "select all..", "copy.." and
    // the save command.
    void FindEmbeddedImages();
    void SelectAll();
    void Copy();
    void SaveItem();
    // The item the save command writes: the tree's item when it is a
    // resource that is not a list, or a header or the section table, else
    // the list's row when it is a resource that is not a list; null when
    // there is none.
    tExeObjItem* ItemToSave() const;
    // Answers the save dialog in place of the user (tests, screenshots):
    // given the prepared dialog, returns the accepted path or an empty
    // string for Cancel. An empty handler brings the dialog back.
    using SaveDialogHandler = std::function<QString(QFileDialog& dialog)>;
    void SetSaveDialogHandler(SaveDialogHandler handler) { saveDialogHandler_ = std::move(handler); }
    // Whether a save (a clip export) is running.
    bool Saving() const { return saving_; }

    // State, as the viewers and the saving read it.
    tExeImage* Image() const { return image_.get(); }
    QString OpenedFile() const { return openedFile_; }
    Page CurrentPage() const { return currentPage_; }
    ShownKind Shown() const { return shownKind_; }
    ListStyle CurrentListStyle() const { return listStyle_; }
    QString AviTempFile() const { return QString::fromStdString(aviTempFile_); }
    QString InfoText() const;
    QString DirMask() const;
    // The item of a tree node or list row (null when none).
    tExeObjItem* SelectedTreeItem() const;
    tExeObjItem* SelectedListItem() const;

    QTreeWidget* TreeView() const { return treeView_; }
    QTreeView* DirTree() const { return dirTree_; }
    QComboBox* Filter() const { return cbFilter_; }
    QStandardItemModel* ListModel() const { return listModel_; }
    QTreeView* ReportView() const { return reportView_; }
    QListView* IconView() const { return iconView_; }
    QTabWidget* Viewer() const { return pcViewer_; }
    QPlainTextEdit* StrViewer() const { return strViewer_; }
    HexView* HexViewer() const { return hexViewer_; }
    QTreeWidget* FileInfo() const { return lvFileInfo_; }
    QLabel* Picture() const { return img1_; }
    QLabel* FormatLabel() const { return lbFormat_; }
    QWidget* PlayerBar() const { return pnMedTop_; }
    // The clip playing on the Multimedia page, where it is drawn, and the
    // play/stop button a sound gets above its hex dump.
    ClipPlayer* Player() const { return player_; }
    ClipDisplay* Display() const { return display_; }
    SoundButton* Sound() const { return soundButton_; }
    QStatusBar* Status() const { return statusBar_; }
    QString StatusText(int panel) const;
    QAction* Action(const char* name) const;
    QMenu* TreeMenu() const { return popTV_; }
    QMenu* ListMenu() const { return popList_; }
    // Enables the save command and the menus' save entries as opening a
    // pop-up menu does.
    void UpdateSaveFromMenus();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateLeftSide(QSplitter* split);
    void CreateRightSide(QSplitter* split);
    void CreateToolbar();
    void CreateMenus();
    void FormShow();
    void SetDirMask(const QString& masks);
    void ClearView();
    void ClearTree();
    void AddTreeLevel(tExeObjItem* owner, QTreeWidgetItem* parent);
    void FillList(tExeObjItem& list);
    void ShowStatus(tExeObjItem& item);
    void ShowHexDump(tExeObjItem& item);
    void ShowContent(tExeObjItem& item, ViewerKind kind);
    // Empties the file info table and fills it: column titles with their
    // widths, then the rows.
    void FillFileInfo(const std::vector<std::pair<const char*, int>>& columns, const std::vector<QStringList>& rows);
    void ShowDialogPreview(tExeObjItem& item);
    void ShowClip(tExeObjItem& item);
    void ShowSoundButton(tExeObjItem& item);
    // Closes a playing clip or sound and hides what showed it.
    void CloseMedia();
    void TreeChanged();
    void ListChanged();
    void PageChanged();
    void UpdateCopy();
    void SetSaveEnabled(bool enabled);
    bool SaveableTreeItem() const;
    // Shows the save dialog prepared for the page on show; the accepted
    // path, or empty.
    QString RunSaveDialog(const QString& proposedName);

    std::unique_ptr<tExeImage> image_;
    QString openedFile_;
    std::string aviTempFile_;
    // No page has been chosen yet: the first choice hides the others.
    Page currentPage_ = Page::Browser;
    ShownKind shownKind_ = ShownKind::Other;
    ListStyle listStyle_ = ListStyle::Report;
    bool clearingTree_ = false;
    bool shown_ = false;
    bool scrollPending_ = false;
    QElapsedTimer scrollSince_;
    QString startFile_;
    SaveDialogHandler saveDialogHandler_;
    // The save dialog's filter entry when it was last accepted (from 1).
    int lastSaveEntry_ = 1;
    bool saving_ = false;
    // A file to open, or a close, asked for while a save ran.
    QString openAfterSave_;
    bool closeAfterSave_ = false;
    // Set to stop a running clip export after the file being written.
    bool stopSaving_ = false;

    QWidget* pnTrees_ = nullptr;
    QComboBox* cbFilter_ = nullptr;
    QSplitter* treeSplit_ = nullptr;
    QSplitter* mainSplit_ = nullptr;
    QTreeView* dirTree_ = nullptr;
    QFileSystemModel* dirModel_ = nullptr;
    QString dirMask_;
    QTreeWidget* treeView_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QTabWidget* pcViewer_ = nullptr;
    QWidget* pages_[6] = {};
    QStackedWidget* listStack_ = nullptr;
    QStandardItemModel* listModel_ = nullptr;
    QItemSelectionModel* listSelection_ = nullptr;
    QTreeView* reportView_ = nullptr;
    QListView* iconView_ = nullptr;
    QPlainTextEdit* strViewer_ = nullptr;
    QLabel* label1_ = nullptr;
    QWidget* pnMedTop_ = nullptr;
    QLabel* lbFormat_ = nullptr;
    MediaPlayerBar* mPlayer_ = nullptr;
    ClipPlayer* player_ = nullptr;
    ClipDisplay* display_ = nullptr;
    SoundButton* soundButton_ = nullptr;
    QLabel* img1_ = nullptr;
    HexView* hexViewer_ = nullptr;
    QTreeWidget* lvFileInfo_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* panel_[2] = {};
    QMenu* popTV_ = nullptr;
    QMenu* popList_ = nullptr;
    QAction* saveTV_ = nullptr;
    QAction* saveList_ = nullptr;
};

}  // namespace trovex
