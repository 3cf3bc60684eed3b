#include "Prompt.h"

#include <QInputDialog>
#include <QMessageBox>

namespace trovex {

namespace {
PromptHandler& Handler() {
    static PromptHandler handler;
    return handler;
}
TextPromptHandler& TextHandler() {
    static TextPromptHandler handler;
    return handler;
}
}  // namespace

void SetPromptHandler(PromptHandler handler) { Handler() = std::move(handler); }

bool AskYesNo(QWidget* parent, const QString& text) {
    if (Handler()) return Handler()(PromptKind::YesNo, text);
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void Tell(QWidget* parent, PromptKind kind, const QString& text) {
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    switch (kind) {
    case PromptKind::Error: QMessageBox::critical(parent, QStringLiteral("Error"), text); break;
    case PromptKind::Warning: QMessageBox::warning(parent, QStringLiteral("Warning"), text); break;
    default: QMessageBox::information(parent, QStringLiteral("Information"), text); break;
    }
}

void Tell(QWidget* parent, PromptKind kind, const QString& text, const QString& title, bool plain) {
    if (Handler() || title.isEmpty()) {
        Tell(parent, kind, text);
        return;
    }
    QMessageBox::Icon icon = kind == PromptKind::Error     ? QMessageBox::Critical
                             : kind == PromptKind::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    QMessageBox box(plain ? QMessageBox::NoIcon : icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void SetTextPromptHandler(TextPromptHandler handler) { TextHandler() = std::move(handler); }

bool AskText(QWidget* parent, const QString& title, const QString& label, QString& value) {
    if (TextHandler()) {
        std::optional<QString> answer = TextHandler()(label, value);
        if (!answer) return false;
        value = *answer;
        return true;
    }
    bool ok = false;
    QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    if (ok) value = text;
    return ok;
}

PromptKind PromptKindOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error: return PromptKind::Error;
    case MessageKind::Warning: return PromptKind::Warning;
    default: return PromptKind::Information;
    }
}

}  // namespace trovex
