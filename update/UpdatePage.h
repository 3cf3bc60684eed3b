// The values an update page publishes, read from its META HTTP-EQUIV lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QDate>

#include "TWfiTags.h"

namespace trovex {

struct UpdatePage {
    std::string ProductName;
    std::string ProductVersion;
    std::string ProductDateStr;
    std::string DownloadURL;
    std::string ProductReadMe;
    std::string ProductReadMeExt;
    std::string ProductAuthor;
    std::string ProductAuthorEMail;
    std::string RunParams;
    std::string RedirectURL;  // where the page sends the check on to

    // Reads every line of `body` (CR LF, LF and CR all end a line).
    static UpdatePage Parse(std::string_view body, const TWfiTags& tags);

    // One line of the page. A line whose upper-case form contains
    // "META HTTP-EQUIV" names a tag: the text of the line as received from
    // 17 characters after the start of that match (past `="`) up to the next
    // double quote. When the name equals one of `tags` (letter case counts),
    // its value is the text from 9 characters after the first "CONTENT="
    // (upper case only, past its opening quote) up to the next double quote;
    // no "CONTENT=" gives an empty value. A later line replaces an earlier
    // value; nothing is HTML-decoded.
    void ParseLine(std::string_view line, const TWfiTags& tags);

    bool operator==(const UpdatePage&) const = default;
};

// A date written like "Mar 07, 2002": the month from the first three
// letters (any letter case), the day from the two characters before the
// first ",", the year from the last four characters. Nothing when these do
// not make a real date.
std::optional<QDate> ParseDFSDate(std::string_view text);

}  // namespace trovex
