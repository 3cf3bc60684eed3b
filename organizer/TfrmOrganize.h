// The image organizer: a modal dialog for sorting the files a scan wrote
// into its output folders. Pick a category or a folder on the left, look
// through its files with a preview (or as a grid of thumbnails), copy them
// by dropping them on a folder of the right tree, trash them on the bin,
// delete, create and clone. Beyond dragging, the keyboard sorts a folder
// file by file: Space or Right keeps a file and goes on, Delete trashes it,
// 1-9 move it to a preset folder (Shift copies), and Ctrl+Z takes the last
// step back.
#pragma once

#include <array>
#include <vector>

#include <QDialog>
#include <QImage>
#include <QSet>
#include <QStringList>

#include "TriageStep.h"
#include "widgets/PreviewKind.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFileSystemModel;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QListView;
class QMimeData;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class QToolButton;
class QTreeView;

namespace trovex {

class ClipDisplay;
class ClipPlayer;
class FileListModel;
class MediaPlayerBar;

class TfrmOrganize : public QDialog {
    Q_OBJECT
public:
    // The category radio buttons, in the order of the top row.
    enum Category { Bitmaps, BigBitmaps, Cursors, Icons, Jpegs, AviClips, Others, CategoryCount };
    static constexpr int kPresetCount = 9;

    explicit TfrmOrganize(QWidget* parent = nullptr);
    ~TfrmOrganize() override;

    // Shows an organizer modally, hints on as OrgTips says. True when it
    // ended with OK (the caller then stores LastDstDir).
    static bool ExecModal(QWidget* parent);

    // Tool tips on every control that has one, or on none.
    void SetHints(bool on);

    // The handlers, callable as the controls call them.
    void rbBmpsClick(Category category);
    void SystemTreeView1Click(bool onRightTree);
    void lbFilesClick();
    void lbFilesDblClick();
    void sbtDelFileClick();
    // Drags that the bin and the right tree take come from this window's
    // file list or picture, and act on the selected files.
    bool imgCrapDragOver(const QMimeData* data) const;
    void imgCrapDragDrop(const QMimeData* data);
    // `pos` in the right tree's viewport.
    bool SystemTreeView2DragOver(QPoint pos, const QMimeData* data);
    void SystemTreeView2DragDrop(QPoint pos, const QMimeData* data);
    // Copies the selected files into `target`, after asking.
    void CopySelectedTo(const QString& target);
    void sbtDelDirClick();
    void sbtMkDirClick();
    void sbtCloneClick();
    void FindDuplicatesClick();

    // Keyboard triage.
    void KeepAndNext();
    void TrashSelected();
    void SendToPreset(int number, bool copy);
    void Undo();
    void SetPreset(int number, const QString& folder);
    QString Preset(int number) const;
    void SetThumbnailView(bool on);

    // Selects `folder` in the left tree and lists it, as a click would.
    bool OpenFolder(const QString& folder);
    // Makes `row` the only selected and the current file.
    void SelectRow(int row);

    // What the tests and the screenshots look at.
    QRadioButton* CategoryButton(Category category) const { return radios_[category]; }
    QTreeView* SourceTree() const { return tree1_; }
    QTreeView* DestinationTree() const { return tree2_; }
    QComboBox* Filter() const { return cbFilt_; }
    QListView* FileList() const { return lbFiles_; }
    FileListModel* Files() const { return files_; }
    QLabel* Bin() const { return imgCrap_; }
    QString PathText() const;
    QString FileNameText() const;
    QString FormatText() const;
    QString InfoText() const;
    QString StatusText() const;
    bool InfoVisible() const;
    QImage Picture() const { return picture_; }
    PreviewKind Previewed() const { return previewed_; }
    ClipPlayer* Player() const { return player_; }
    MediaPlayerBar* PlayerBar() const { return mPlayer_; }
    ClipDisplay* Display() const { return display_; }
    QString SelectedFolder(QTreeView* tree) const;
    int CurrentRow() const;
    QStringList SelectedNames() const;
    QByteArray DragToken() const { return dragToken_; }
    std::size_t UndoDepth() const { return undo_.size(); }

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormCreate();
    void FormClose();
    void SetFilterList(const QString& list);
    bool SelectFolder(QTreeView* tree, const QString& folder);
    void ScrollToCurrent(QTreeView* tree);
    void ResetPreview();
    void ShowPicture(const QImage& image);
    void ShowMedia(const QString& path, qint64 size);
    QStringList SelectedPaths() const;
    // Moves `paths` to the trash; says which could not go. Returns what went.
    std::vector<TrashedItem> TrashPaths(const QStringList& paths);
    // Lists the folder again and puts the current row back by the rule of
    // the delete: the same index, or the last file when the list is shorter.
    void RefreshKeepingRow(int row);
    void PushStep(TriageStep step);
    void SetStatus(const QString& text);
    void ShowDestinationMenu(const QPoint& pos);
    void StartDrag();
    bool OurDrag(const QMimeData* data) const;
    QString DropTargetAt(QPoint pos) const;
    bool HandleDrag(QObject* watched, QEvent* event);
    bool HandleTriageKey(QKeyEvent* event);
    void SaveLayout();
    void RestoreLayout();

    std::array<QRadioButton*, CategoryCount> radios_{};
    QButtonGroup* categories_ = nullptr;
    QFileSystemModel* dirs_ = nullptr;
    QTreeView* tree1_ = nullptr;
    QTreeView* tree2_ = nullptr;
    QComboBox* cbFilt_ = nullptr;
    QListView* lbFiles_ = nullptr;
    FileListModel* files_ = nullptr;
    QToolButton* thumbButton_ = nullptr;
    QPushButton* dupButton_ = nullptr;
    QPushButton* delDir_ = nullptr;
    QPushButton* mkDir_ = nullptr;
    QPushButton* clone_ = nullptr;
    QPushButton* delFile_ = nullptr;
    QLabel* pathLabel_ = nullptr;
    QLabel* waitLabel_ = nullptr;
    QLabel* imgCrap_ = nullptr;
    QLabel* lbFilename_ = nullptr;
    QLabel* lbFormat_ = nullptr;
    QWidget* pnImg_ = nullptr;
    QLabel* image1_ = nullptr;
    QScrollArea* infoArea_ = nullptr;
    QLabel* lblInfo_ = nullptr;
    ClipPlayer* player_ = nullptr;
    ClipDisplay* display_ = nullptr;
    MediaPlayerBar* mPlayer_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* status_ = nullptr;
    QHBoxLayout* columns_ = nullptr;
    QVBoxLayout* left_ = nullptr;

    QImage picture_;
    PreviewKind previewed_ = PreviewKind::None;
    QByteArray dragToken_;
    QPoint dragStart_;
    std::array<QString, kPresetCount> presets_;
    // Trees whose folder was chosen for the user and is kept in view.
    QSet<QTreeView*> keepInView_;
    QTimer* keepTimer_ = nullptr;
    std::vector<TriageStep> undo_;
    // Each control's hint, for SetHints.
    std::vector<std::pair<QWidget*, QString>> hints_;
};

}  // namespace trovex
