/*
 * Moves the news options and the group list between memory and an open settings file. The options
 * are written straight from the settings record. The group list is stored by position, so
 * rewriting it first reads the old names and counters, then writes each group at its new position
 * with the counters it had, and last deletes the keys beyond the new end.
 */
#include "NewsOptions.h"

#include <map>
#include <optional>

#include "PasswordSeal.h"
#include "SettingsKeys.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// The position a key of [NNTP_Grps] belongs to ("12" and "12_Curr" give
// 12), or nothing for any other key.
std::optional<std::size_t> PositionOfKey(const std::string& key) {
    std::size_t digits = 0;
    while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9') ++digits;
    // Nine digits at most keep std::stoul in range, so a longer number in the file counts as no
    // position instead of throwing.
    if (digits == 0 || digits > 9) return std::nullopt;
    std::string rest = key.substr(digits);
    if (!rest.empty() && !EqualsNoCase(rest, key::CurrSuffix) && !EqualsNoCase(rest, key::LastSuffix))
        return std::nullopt;
    return std::stoul(key.substr(0, digits));
}

}  // namespace

void WriteNewsOptions(const AppSettings& s, IniFile& ini) {
    const char* n = section::NNTP;
    ini.WriteString(n, key::Server, s.Server);
    ini.WriteString(n, key::Name, s.Name);
    ini.WriteString(n, key::Pass, SealPassword(s.Pass, ini.Path()));
    ini.WriteString(n, key::DL_Path, s.DL_Path);
    ini.WriteString(n, key::NewSrc, s.NewSrc);
    ini.WriteBool(n, key::SaveExpand, s.SaveExpand);
    ini.WriteBool(n, key::Verbose, s.Verbose);
    ini.WriteInteger(n, key::KBfrom, static_cast<std::int32_t>(s.KBfrom));
    ini.WriteInteger(n, "KBto", static_cast<std::int32_t>(s.KBTo));
    ini.WriteInteger(n, key::MsgGaugeCol, s.MsgGaugeCol);
    ini.WriteInteger(n, key::GrpGaugeCol, s.GrpGaugeCol);
    ini.WriteString(n, key::Imager, s.Imager);
    ini.WriteInteger(n, key::Port, s.Port);
    ini.WriteBool(n, key::TLS, s.TLS);
    const char* c = section::Config;
    ini.WriteBool(c, key::LogFile, s.LogFile);
    ini.WriteBool(c, key::ImgSingle, s.ImgSingle);
    ini.WriteInteger(c, key::ImagerType, s.ImagerType);
    ini.WriteBool(c, key::Recycle, s.Recycle);
}

std::vector<std::string> ReadNewsGroups(const IniFile& ini) {
    std::vector<std::string> groups;
    std::map<std::string, std::string> values;
    for (auto& [k, v] : ini.ReadSectionValues(section::NNTP_Grps)) values.emplace(k, v);
    // Keys "0", "1" and "3" give two groups: the gap at "2" ends the list.
    for (std::size_t i = 0;; ++i) {
        auto it = values.find(std::to_string(i));
        if (it == values.end() || it->second.empty()) break;
        groups.push_back(it->second);
    }
    return groups;
}

void WriteNewsGroups(IniFile& ini, const std::vector<std::string>& groups) {
    const char* g = section::NNTP_Grps;
    std::vector<std::string> old = ReadNewsGroups(ini);
    struct Counters {
        std::string curr, last;
    };
    // All old counters are read before the first write, because writing position 0 may overwrite
    // values that a group moving to a later position still needs.
    std::vector<Counters> counters;
    for (std::size_t i = 0; i < old.size(); ++i)
        counters.push_back({ini.ReadString(g, std::to_string(i) + key::CurrSuffix, ""),
                            ini.ReadString(g, std::to_string(i) + key::LastSuffix, "")});
    // Each old entry is handed out once, so a name listed twice takes the counters of its first
    // and second old entry in turn.
    std::vector<bool> used(old.size(), false);
    for (std::size_t j = 0; j < groups.size(); ++j) {
        Counters mine;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (!used[i] && old[i] == groups[j]) {
                used[i] = true;
                mine = counters[i];
                break;
            }
        }
        std::string pos = std::to_string(j);
        ini.WriteString(g, pos, groups[j]);
        // A group without a stored counter must delete the key, or it would inherit the one left
        // by the position's former group.
        for (auto [suffix, value] : {std::pair{key::CurrSuffix, &mine.curr}, std::pair{key::LastSuffix, &mine.last}}) {
            if (value->empty()) ini.DeleteKey(g, pos + suffix);
            else ini.WriteString(g, pos + suffix, *value);
        }
    }
    // Going from a, b, c to c, a leaves "2", "2_Curr" and "2_Last" to delete; keys of any other
    // form stay.
    for (const std::string& k : ini.ReadSection(g)) {
        std::optional<std::size_t> position = PositionOfKey(k);
        if (position && *position >= groups.size()) ini.DeleteKey(g, k);
    }
}

}  // namespace trovex
