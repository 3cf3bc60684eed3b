// The directory chooser of a folder scan: a folder tree from the file-system
// root, a field to type or paste a path, "include subdirectories", OK and
// Cancel. It remembers its position in the settings file (section DirSel).
#pragma once

#include <QDialog>

class QCheckBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace trovex {

class TfrmDirSel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDirSel(QWidget* parent = nullptr);
    ~TfrmDirSel() override;

    void SetRecursive(bool recursive);
    bool Recursive() const;
    // Selects `dir` when it exists and keeps it in view while the tree
    // fills in.
    void SelectDir(const QString& dir);
    // The folder in the path field (the tree's, or one typed over it), or
    // empty when the field names no folder.
    QString SelectedDir() const;

    QTreeView& Tree() const { return *sysTV_; }
    QLineEdit& PathField() const { return *edPath_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SavePosition();
    void RestorePosition();
    // Shows `dir` in the tree: selects it and scrolls it into view.
    void ShowInTree(const QString& dir);

    QFileSystemModel* model_;
    QTreeView* sysTV_;
    QLineEdit* edPath_;
    QCheckBox* cbRecursive_;
    QPushButton* ok_;
    // The folder to keep in view until the user moves the selection: the
    // tree is filled by a background reader, and every folder it loads
    // above this one pushes it further down.
    QString keepInView_;
    bool scrollPending_ = false;
    bool followingTree_ = true;
};

}  // namespace trovex
