// The file scanning options: the scan part of the settings on nine pages,
// with a folder button for every output folder, a command that moves all
// output folders under a new base folder, and the list of excluded files.
// OK copies the controls into the settings and saves them as one
// replacement of the settings file; Cancel changes nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "settings/AppSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace trovex {

class ColourSwatch;

class TfrmCfgRes : public QDialog {
    Q_OBJECT
public:
    // A folder chooser: the folder chosen, or empty when the user cancelled.
    using FolderPicker = std::function<QString(QWidget* parent, const QString& start)>;
    // A colour chooser: the colour chosen, or an invalid colour on cancel.
    using ColourPicker = std::function<QColor(QWidget* parent, const QColor& start)>;

    explicit TfrmCfgRes(QWidget* parent = nullptr);
    ~TfrmCfgRes() override;

    // Replace the platform's dialogs (tests, scripted screenshots).
    void SetFolderPicker(FolderPicker picker) { pickFolder_ = std::move(picker); }
    void SetColourPicker(ColourPicker picker) { pickColour_ = std::move(picker); }

    static constexpr int kPageCount = 9;
    void ShowPage(int index);
    int CurrentPage() const;
    QString PageCaption(int index) const;

    // OK: copies the controls into the settings and saves them.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // One enabling rule: `dependents` are enabled exactly when `box` is
    // checked; `extra` runs after. `onClick`: also on a click, not only when
    // the box loses the focus.
    struct Rule {
        QCheckBox* box;
        std::vector<QWidget*> dependents;
        bool onClick;
        std::function<void()> extra;
    };
    // A folder button and the edit it fills.
    struct FolderButton {
        QToolButton* button;
        QLineEdit* edit;
    };
    // A control and the field it shows.
    struct TextBinding {
        QLineEdit* edit;
        std::string AppSettings::*field;
    };
    struct CheckBinding {
        QCheckBox* box;
        bool AppSettings::*field;
        bool inverted;  // the box shows "not field"
    };

    void BuildPages();
    void BuildRules();
    void LoadControls(const AppSettings& s);
    void SaveControls(AppSettings& s) const;
    void EnableDependents(const Rule& rule);
    void ApplyRule(const Rule& rule);
    void ApplyRuleOf(QCheckBox* box);
    const Rule& RuleOf(QCheckBox* box) const;
    void ApplyFormRules();
    void BrowseFolder(const FolderButton& folder);
    void ChangeBaseFolder();
    void ChooseColour();
    void CheckDisabledFolder();
    void WarnAboutCleanup(const AppSettings& s);
    void RecolourSpin(QSpinBox* spin);
    // False when the settings file refused the write.
    bool SaveToFile(AppSettings& s);
    std::vector<std::string> ExcludedLines() const;

    QListWidget* pageList_ = nullptr;
    QStackedWidget* pages_ = nullptr;

    // The 18 output folder edits in the order the base-folder command
    // rebases them.
    std::vector<QLineEdit*> folderEdits_;
    std::vector<FolderButton> folderButtons_;
    std::vector<Rule> rules_;
    std::vector<TextBinding> texts_;
    std::vector<CheckBinding> checks_;
    // Controls whose keys do not reach the dialog's key handler.
    std::vector<QWidget*> noKeyHandler_;

    QCheckBox *cbBmp_, *cbIco_, *cbCur_, *cbBigBmp_, *cbJPG_, *cbTLB_, *cbEXE_, *cbHTM_, *cbTxt_, *cbAVI_, *cbWav_;
    QLineEdit *edBmpDir_, *edIcoDir_, *edCurDir_, *edBigBmpDir_, *edJPGDir_, *edTLBdir_, *edEXEdir_, *edHTMdir_,
        *edTxtDir_, *edAVIdir_, *edWavDir_;
    QLineEdit *edSrchDir_, *edBaseDir_;
    QCheckBox *cbIcoBmp_, *cbIco3D_, *cbSplitIco_, *cbDisabled_, *cbSplitGlyph_;
    QLineEdit *edIcoBmpDir_, *edDisabledDir_;
    ColourSwatch* Shape1_;
    QCheckBox *cbStr_, *cbSaveStrID_, *cbDlg_, *cbSaveFrmTxt_, *cbScanDFM_, *cbSaveFrmBmp_, *cbSaveFrmJPG_, *cbMnu_,
        *cbFnt_, *cbRC_, *cbNoVersion_;
    QLineEdit *edStringDir_, *edDlgDir_, *edMenuDir_, *edFontDir_, *edRCDataDir_;
    QRadioButton *rbMnuTxt_, *rbMnuRes_;
    QLineEdit* edExt_;
    QSpinBox *spX_, *spY_;
    QSlider* tbJPG_;
    QButtonGroup *rgDirMode_, *rgFilMode_;
    QCheckBox* cbNoDupes_;
    QPlainTextEdit* Memo1_;
    QCheckBox *cbLogFile_, *cbWarn_, *cbMsgs_, *cbClean_, *cbRecycle_, *cbnoAutoScroll_, *cbOrgTips_, *cbBrow1st_;
    QComboBox* cbResLang_;

    FolderPicker pickFolder_;
    ColourPicker pickColour_;
};

}  // namespace trovex
