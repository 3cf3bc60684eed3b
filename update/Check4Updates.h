// The update check as the user asks for it: fetch the update page, compare
// its version with the running one, and say what came out.
#pragma once

#include <string>

namespace trovex {

struct AppSettings;
class TWebFileInfo;
class UpdateHost;

enum class UpdateOutcome { NewerFound, NoNewer, Failed, Cancelled };

// Points `info` at the settings' UpdateURL (keeping the values of an earlier
// fetch of the same address), WebProxy and UpdateTimeout, fetches, and shows
// one of the check's messages through `host`: "Update found!", the "Sorry,
// ..." note, or the error that asks about the connection and the proxy
// setting. `runningVersion` is the long form of the program's own version
// (2.68.4.0); the message names settings.ShortVersion. A fetch the user
// cancelled ends without a further message.
UpdateOutcome Check4Updates(TWebFileInfo& info, UpdateHost& host, const AppSettings& settings,
                            const std::string& runningVersion);

}  // namespace trovex
