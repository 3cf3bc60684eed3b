/*
 * Walks through the head line by line, decodes each line for display and collects the ones with
 * content; opening a file just supplies that head. Empty lines are left out but still count
 * towards the limit of 100.
 */
#include "TextPreview.h"

#include <QFile>

#include "platform/Text.h"

namespace trovex {

namespace {
constexpr int kPreviewLines = 100;
}  // namespace

QString TextPreviewOfHead(const QByteArray& head) {
    QString out;
    int lines = 0;
    qsizetype pos = 0;
    while (pos < head.size() && lines < kPreviewLines) {
        qsizetype end = pos;
        while (end < head.size() && head[end] != '\n' && head[end] != '\r') ++end;
        QByteArray raw = head.mid(pos, end - pos);
        ++lines;
        // CR LF is one line break: skipping the CR here keeps it from counting as two lines.
        if (end < head.size() && head[end] == '\r' && end + 1 < head.size() && head[end + 1] == '\n') ++end;
        pos = end + 1;
        if (raw.isEmpty()) continue;
        std::string text = DisplayText(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())));
        QString line = QString::fromStdString(text);
        if (line.size() > kTextPreviewLineChars) line = line.left(kTextPreviewLineChars) + QChar(0x2026);
        out += line + '\n';
    }
    return out;
}

QString TextPreviewOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return TextPreviewOfHead(file.read(kTextPreviewBytes));
}

}  // namespace trovex
