// How the windows ask and tell the user: message boxes with the exact texts
// of the program. The tests and the screenshot tool answer in place of the
// user through a handler.
#pragma once

#include <functional>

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
void Tell(QWidget* parent, PromptKind kind, const QString& text, const QString& title = QString());
PromptKind PromptKindOf(MessageKind kind);

}  // namespace trovex
