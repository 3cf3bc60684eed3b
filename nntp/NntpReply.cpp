/*
 * Stateless helpers that take a line apart by position; the two parsers never look at the status
 * code, so it has to be checked separately with StatusOf.
 */
#include "NntpReply.h"

#include <QList>

namespace trovex {

int NntpReply::StatusOf(const QByteArray& line) {
    if (line.size() < 3) return -1;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return -1;
    if (line.size() > 3 && line[3] != ' ') return -1;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

bool NntpReply::ParseGroup(const QByteArray& line, qint64& count, qint64& first, qint64& last) {
    QList<QByteArray> words = line.split(' ');
    if (words.size() < 4) return false;
    bool ok[3];
    qint64 v[3];
    // Two blanks in a row leave an empty word, which is no number: "211  5 1 5" gives false.
    for (int i = 0; i < 3; ++i) v[i] = words[i + 1].toLongLong(&ok[i]);
    if (!ok[0] || !ok[1] || !ok[2]) return false;
    count = v[0];
    first = v[1];
    last = v[2];
    return true;
}

bool NntpReply::ParseArticle(const QByteArray& line, qint64& number, QByteArray& messageId) {
    QList<QByteArray> words = line.split(' ');
    if (words.size() < 2) return false;
    bool ok = false;
    qint64 n = words[1].toLongLong(&ok);
    if (!ok) return false;
    number = n;
    // A reply without an id still succeeds: "223 5" gives number 5 and an empty id.
    QByteArray id = words.value(2);
    if (id.startsWith('<')) id.remove(0, 1);
    if (id.endsWith('>')) id.chop(1);
    messageId = id;
    return true;
}

// Takes off one dot only, so "..x" becomes ".x".
QByteArray NntpReply::Unstuffed(const QByteArray& line) { return line.startsWith('.') ? line.mid(1) : line; }

}  // namespace trovex
