#include "Prompt.h"

#include <QMessageBox>

namespace trovex {

namespace {
PromptHandler& Handler() {
    static PromptHandler handler;
    return handler;
}
}  // namespace

void SetPromptHandler(PromptHandler handler) { Handler() = std::move(handler); }

bool AskYesNo(QWidget* parent, const QString& text, const QString& title) {
    if (Handler()) return Handler()(PromptKind::YesNo, text);
    return QMessageBox::question(parent, title.isEmpty() ? QStringLiteral("Confirm") : title, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void Tell(QWidget* parent, PromptKind kind, const QString& text, const QString& title) {
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    auto titled = [&](const char* own) { return title.isEmpty() ? QString::fromLatin1(own) : title; };
    switch (kind) {
    case PromptKind::Error: QMessageBox::critical(parent, titled("Error"), text); break;
    case PromptKind::Warning: QMessageBox::warning(parent, titled("Warning"), text); break;
    default: QMessageBox::information(parent, titled("Information"), text); break;
    }
}

PromptKind PromptKindOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return PromptKind::Error;
    case MessageKind::Warning: return PromptKind::Warning;
    default: return PromptKind::Information;
    }
}

}  // namespace trovex
