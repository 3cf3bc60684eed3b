// The values of a news server's status lines (RFC 3977): the status code,
// the numbers of a GROUP reply and the article number and message-id of an
// article reply.
#pragma once

#include <QByteArray>

namespace trovex {

struct NntpReply {
    // The status code of "DDD" or "DDD text"; -1 for anything else.
    static int StatusOf(const QByteArray& line);

    // "211 COUNT FIRST LAST NAME"; false (values untouched) when a number
    // is missing or no number.
    static bool ParseGroup(const QByteArray& line, qint64& count, qint64& first, qint64& last);
    // "22x NUMBER <MESSAGE-ID> ..."; the id without its brackets. False when
    // the number is missing or no number.
    static bool ParseArticle(const QByteArray& line, qint64& number, QByteArray& messageId);
    // A text line of a multi-line reply without its dot-stuffing.
    static QByteArray Unstuffed(const QByteArray& line);
};

}  // namespace trovex
