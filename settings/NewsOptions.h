// The newsgroup grabber's settings as its options dialog saves them, and
// the list of groups to scan with each group's article counters.
#pragma once

#include <string>
#include <vector>

#include "AppSettings.h"

namespace trovex {

class IniFile;

// Writes the keys the news options dialog saves on OK: in [NNTP] Server,
// Name, Pass (sealed, next to the settings file of `ini`), DL_Path, NewSrc,
// SaveExpand, Verbose, KBfrom, KBto (numbers without their fraction),
// MsgGaugeCol, GrpGaugeCol, Imager, Port and TLS; in [Config] LogFile,
// ImgSingle, ImagerType and Recycle. Throws SealError or IniWriteError.
void WriteNewsOptions(const AppSettings& settings, IniFile& ini);

// The groups of [NNTP_Grps]: keys "0", "1", ... up to the first that is
// missing or empty.
std::vector<std::string> ReadNewsGroups(const IniFile& ini);

// Makes `groups` the list of [NNTP_Grps], keys "0" to "n-1" in this order.
// Each group keeps its own counters (POS_Curr, POS_Last), moved to its new
// position; a group new to the list has none, and the keys of positions
// beyond the list, names and counters, are removed.
void WriteNewsGroups(IniFile& ini, const std::vector<std::string>& groups);

}  // namespace trovex
