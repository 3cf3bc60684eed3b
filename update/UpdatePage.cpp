#include "UpdatePage.h"

#include <algorithm>
#include <charconv>

namespace trovex {

namespace {

// The match and the tag name start are counted in bytes: upper-casing only
// ASCII letters keeps the upper-case line the same length as the received
// one, whatever the page's encoding.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The text of `line` from `start` up to the next double quote; empty when
// no quote closes it.
std::string_view Quoted(std::string_view line, std::size_t start) {
    if (start > line.size()) return {};
    std::size_t end = line.find('"', start);
    if (end == std::string_view::npos) return {};
    return line.substr(start, end - start);
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::optional<int> Decimal(std::string_view s) {
    s = TrimBlanks(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

UpdatePage UpdatePage::Parse(std::string_view body, const TWfiTags& tags) {
    UpdatePage page;
    while (!body.empty()) {
        std::size_t end = body.find_first_of("\r\n");
        page.ParseLine(body.substr(0, end), tags);
        if (end == std::string_view::npos) break;
        std::size_t next = end + 1;
        if (body[end] == '\r' && next < body.size() && body[next] == '\n') ++next;
        body.remove_prefix(next);
    }
    return page;
}

void UpdatePage::ParseLine(std::string_view line, const TWfiTags& tags) {
    static constexpr std::string_view kMeta = "META HTTP-EQUIV";
    static constexpr std::string_view kContent = "CONTENT=";
    std::size_t meta = UpperAscii(line).find(kMeta);
    if (meta == std::string::npos) return;
    std::string_view name = Quoted(line, meta + kMeta.size() + 2);
    if (name.empty()) return;

    std::size_t content = line.find(kContent);
    std::string value(content == std::string_view::npos ? std::string_view()
                                                         : Quoted(line, content + kContent.size() + 1));
    const std::pair<const std::string*, std::string*> targets[] = {
        {&tags.VersionTag, &ProductVersion},  {&tags.DateTag, &ProductDateStr},
        {&tags.DownloadTag, &DownloadURL},    {&tags.ProductNameTag, &ProductName},
        {&tags.ReadMeTag, &ProductReadMe},    {&tags.RedirectTag, &RedirectURL},
        {&tags.ReadMeExtTag, &ProductReadMeExt}, {&tags.AuthorTag, &ProductAuthor},
        {&tags.AuthorEMailTag, &ProductAuthorEMail}, {&tags.RunParamsTag, &RunParams},
    };
    for (const auto& [tag, target] : targets)
        if (!tag->empty() && *tag == name) *target = value;
}

std::optional<QDate> ParseDFSDate(std::string_view text) {
    static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    if (text.size() < 3) return std::nullopt;
    // The month is where the three letters stand in the list, counted in
    // steps of three from 1, as the page's own rule has it.
    std::size_t at = kMonths.find(UpperAscii(text.substr(0, 3)));
    if (at == std::string_view::npos) return std::nullopt;
    int month = static_cast<int>((at + 1 + 2) / 3);

    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma < 2 || text.size() < 4) return std::nullopt;
    std::optional<int> day = Decimal(text.substr(comma - 2, 2));
    std::optional<int> year = Decimal(text.substr(text.size() - 4));
    if (!day || !year) return std::nullopt;
    QDate date(*year, month, *day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace trovex
