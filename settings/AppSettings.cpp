#include "AppSettings.h"

#include "SettingsVersion.h"

namespace trovex {

AppSettings& Settings() {
    // The short version exists before any window: the splash screen and the
    // title bars show it.
    static AppSettings settings = [] {
        AppSettings s;
        s.ShortVersion = ShortVersion(ProgramVersion());
        s.StopFlag = false;
        return s;
    }();
    return settings;
}

}  // namespace trovex
