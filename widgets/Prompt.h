// How the windows ask and tell the user: message boxes with the exact texts
// of the program. The tests and the screenshot tool answer in place of the
// user through a handler.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QMessageBox>
#include <QString>

#include "grab/GrabHost.h"

class QWidget;

namespace trovex {

enum class PromptKind { YesNo, Error, Warning, Information };

// Returns the answer of a YesNo prompt (true for Yes); ignored otherwise.
using PromptHandler = std::function<bool(PromptKind kind, const QString& text)>;

// Replaces the message boxes; an empty handler brings them back.
void SetPromptHandler(PromptHandler handler);

// `title`: the box's title when not the kind's own.
bool AskYesNo(QWidget* parent, const QString& text, const QString& title = QString());
void Tell(QWidget* parent, PromptKind kind, const QString& text);
// The same with a title of its own (empty: the kind's usual one); a `plain`
// box shows no icon.
void Tell(QWidget* parent, PromptKind kind, const QString& text, const QString& title, bool plain = false);
PromptKind PromptKindOf(MessageKind kind);

// Answers a request for a line of text in place of the user: the text, or
// nothing for Cancel.
using TextPromptHandler = std::function<std::optional<QString>(const QString& label, const QString& value)>;
void SetTextPromptHandler(TextPromptHandler handler);

// Asks for a line of text, `value` being the text offered; false when the
// user cancels (`value` is then left alone).
bool AskText(QWidget* parent, const QString& title, const QString& label, QString& value);

// The message box Tell shows. A text with tabs (the scan's summary) is laid
// out as a table: its columns line up and no line wraps.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, PromptKind kind, const QString& text);
// Lines of "label<tabs>value" as rich text: one table row per line, the
// label in the first column, lines without a tab across both.
QString TabbedTextAsTable(const QString& text);

}  // namespace trovex
