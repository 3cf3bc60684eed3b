// The directory chooser of a folder scan: a folder tree from the file-system
// root, "include subdirectories", OK and Cancel. It remembers its position
// in the settings file (section DirSel).
#pragma once

#include <QDialog>

class QCheckBox;
class QFileSystemModel;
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
    // Selects and shows `dir` when it exists.
    void SelectDir(const QString& dir);
    // The selected folder, or empty.
    QString SelectedDir() const;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SavePosition();
    void RestorePosition();

    QFileSystemModel* model_;
    QTreeView* sysTV_;
    QCheckBox* cbRecursive_;
    QPushButton* ok_;
};

}  // namespace trovex
