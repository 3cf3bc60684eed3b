// The browser's notices ("Welcome!", "Form detected!"): a fixed-size dialog
// with a bevelled text, an "&OK" button and a check box "don't show this
// message again" that is shown disabled. "&OK" writes the notice's key in
// [Config] as the negation of the check box. Tests and the screenshot tool
// dismiss the notices through a handler instead of a modal loop.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

class QCheckBox;

namespace trovex {

class InfoDialog : public QDialog {
    Q_OBJECT
public:
    // Replaces the modal loop: the handler sees the notice, which is then
    // accepted as "&OK" would. An empty handler brings the loop back.
    using Handler = std::function<void(InfoDialog& notice)>;
    static void SetHandler(Handler handler);

    // Shows the notice modally (or hands it to the handler).
    void Run();

    QString Heading() const { return heading_; }
    QString Text() const { return text_; }

protected:
    // `key`: the [Config] key "&OK" writes; `heading` may be empty.
    InfoDialog(QWidget* parent, const char* key, int width, int height, const QString& heading, const QString& text);

private:
    void Ok();

    const char* key_;
    QString heading_, text_;
    QCheckBox* check_;
};

}  // namespace trovex
