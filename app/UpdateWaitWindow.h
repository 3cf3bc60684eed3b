// The window the update check shows while it waits for the update page: a
// small modal box with one line of text and a Cancel button.
#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QPushButton;

namespace trovex {

class UpdateWaitWindow : public QDialog {
    Q_OBJECT
public:
    // `cancel` ends the fetch; the check then closes the window itself.
    UpdateWaitWindow(QWidget* owner, std::function<void()> cancel);

    QLabel* Label() const { return label_; }
    QPushButton* CancelButton() const { return cancelButton_; }

    void reject() override;

private:
    std::function<void()> cancel_;
    QLabel* label_;
    QPushButton* cancelButton_;
};

}  // namespace trovex
