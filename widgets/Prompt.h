// How the windows ask and tell the user: message boxes with the exact texts
// of the program. The tests and the screenshot tool answer in place of the
// user through a handler.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "grab/GrabHost.h"

class QWidget;

namespace trovex {

enum class PromptKind { YesNo, Error, Warning, Information };

// Returns the answer of a YesNo prompt (true for Yes); ignored otherwise.
using PromptHandler = std::function<bool(PromptKind kind, const QString& text)>;

// Replaces the message boxes; an empty handler brings them back.
void SetPromptHandler(PromptHandler handler);

bool AskYesNo(QWidget* parent, const QString& text);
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

}  // namespace trovex
