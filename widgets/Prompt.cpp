/*
 * Puts questions and messages to the user, or to a handler when one is set. Two handlers live for
 * the whole program, one for message boxes and one for text input, and each call looks at its own
 * first. When a handler answers, no window opens and the call returns at once; otherwise a modal
 * box blocks until the user closes it.
 */
#include "Prompt.h"

#include <QInputDialog>
#include <QMessageBox>

namespace trovex {

namespace {
// A static inside the function is built on first use, so a handler can be set however early the
// call comes.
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

bool AskYesNo(QWidget* parent, const QString& text, const QString& title) {
    if (Handler()) return Handler()(PromptKind::YesNo, text);
    // Yes is the default button, and any other way out of the box counts as no.
    return QMessageBox::question(parent, title.isEmpty() ? QStringLiteral("Confirm") : title, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void Tell(QWidget* parent, PromptKind kind, const QString& text) {
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    // The temporary owner lives to the end of the statement, so the box is destroyed only after
    // exec returns.
    MakeMessageBox(parent, kind, text)->exec();
}

// Kinds other than Error and Warning, YesNo included, get the Information look. The caller owns
// the box and must run it while the parent still exists.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, PromptKind kind, const QString& text) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Information");
    if (kind == PromptKind::Error) {
        icon = QMessageBox::Critical;
        title = QStringLiteral("Error");
    } else if (kind == PromptKind::Warning) {
        icon = QMessageBox::Warning;
        title = QStringLiteral("Warning");
    }
    auto box = std::make_unique<QMessageBox>(icon, title, text, QMessageBox::Ok, parent);
    // A label shows a tab as one blank, so tabbed columns need a table.
    if (text.contains(QLatin1Char('\t'))) {
        box->setTextFormat(Qt::RichText);
        // Replaces the plain text given to the constructor. The table escapes its cells, so "<" or
        // "&" in a message still shows as written.
        box->setText(TabbedTextAsTable(text));
    }
    return box;
}

QString TabbedTextAsTable(const QString& text) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        qsizetype tab = line.indexOf(QLatin1Char('\t'));
        html += QStringLiteral("<tr>");
        if (tab < 0) {
            // An empty row would collapse, so a blank keeps the gap between paragraphs.
            QString cell = line.isEmpty() ? QStringLiteral("&nbsp;") : line.toHtmlEscaped();
            html += QStringLiteral("<td colspan=\"2\" style=\"white-space:pre\">") + cell + QStringLiteral("</td>");
        } else {
            // Skips the whole run of tabs: "Files:" with two tabs and "12" has its first tab at 6
            // and its value at 8. Tabs further on stay in the value.
            qsizetype value = tab;
            while (value < line.size() && line[value] == QLatin1Char('\t')) ++value;
            html += QStringLiteral("<td style=\"white-space:pre\">") + line.left(tab).toHtmlEscaped() +
                    QStringLiteral("&nbsp;&nbsp;</td><td style=\"white-space:pre\">") +
                    line.mid(value).toHtmlEscaped() + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void Tell(QWidget* parent, PromptKind kind, const QString& text, const QString& title, bool plain) {
    if (Handler() || title.isEmpty()) {
        // Three arguments select the other overload, since title has no default here, so this does
        // not call itself. The handler never sees the title.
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
        // Only a missing answer means Cancel; an empty text is accepted and replaces the value.
        if (!answer) return false;
        value = *answer;
        return true;
    }
    bool ok = false;
    QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    // On Cancel the dialog returns an empty string, which must not overwrite the caller's text.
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
