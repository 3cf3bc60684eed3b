#include "Check4Updates.h"

#include "TWebFileInfo.h"
#include "UpdateHost.h"
#include "UpdateVersion.h"
#include "settings/AppSettings.h"

namespace trovex {

namespace {

constexpr char kNoUpdateInfo[] =
    "Could not retrieve update information from the Internet.\nDo you have an active Internet connection and "
    "-if required-\nconfigured the \"WebProxy=\" setting in Trovex.INI correctly?\n\nIf your problems continue, "
    "please contact me\nvia my email address listed in the \"About\" tab.";
constexpr char kNoNewerVersion[] = "Sorry, but today, no newer version could be found.";

}  // namespace

UpdateOutcome Check4Updates(TWebFileInfo& info, UpdateHost& host, const AppSettings& settings,
                            const std::string& runningVersion) {
    // Setting the address again would throw away what this run already
    // fetched; a second check must not ask the server again.
    if (info.HomeURL() != settings.UpdateURL) info.SetHomeURL(settings.UpdateURL);
    info.CurrentVersion = runningVersion;
    info.TimeoutSeconds = settings.UpdateTimeout;
    // A proxy setting whose port is no port fails like an unreachable
    // proxy: the error names the setting to look at.
    const bool proxyRead = info.SetProxy(settings.WebProxy);
    if (!proxyRead || !info.FetchUpdateInfo(host)) {
        if (proxyRead && info.Cancelled()) return UpdateOutcome::Cancelled;
        host.ShowMessage(UpdateMessageKind::Error, "", kNoUpdateInfo);
        return UpdateOutcome::Failed;
    }

    const std::string& theirs = info.Product().ProductVersion;
    if (!IsNewerVersion(theirs, runningVersion)) {
        host.ShowMessage(UpdateMessageKind::Information, "", kNoNewerVersion);
        return UpdateOutcome::NoNewer;
    }
    host.ShowMessage(UpdateMessageKind::Plain, "Update found!",
                     "Trovex has detected that since " + info.Product().ProductDateStr + ",\nVersion " + theirs +
                         " is available!\n(you are running Version " + settings.ShortVersion +
                         ").\n\nFeel free to download it from my website whenever you like.",
                     false);
    return UpdateOutcome::NewerFound;
}

}  // namespace trovex
