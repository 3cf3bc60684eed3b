// A scan engine over a temporary folder: settings pointing into it and a
// host that records what the engine asks and shows.
#pragma once

#include <deque>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "grab/GrabEngine.h"
#include "settings/AppSettings.h"
#include "settings/OutputKind.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

namespace trovex::test {

struct EngineFixture {
    TempDir dir;
    AppSettings settings;
    RecordingHost host;
    std::string ini = dir / "Trovex.INI";
    GrabEngine engine{settings, host, ini, dir / "Trovex.LOG"};

    EngineFixture() {
        for (const auto& k : OutputKinds()) settings.*k.Folder = dir / (std::string("out/") + k.Name);
        settings.ExtDefs = "*.EXE;*.DLL";
        settings.HideWarn = true;
        settings.ShowMsgs = true;
        settings.StopFlag = true;
        settings.JPGQuality = 80;
        settings.MaxX = 64;
        settings.MaxY = 32;
        host.TrashFolder = dir / "trash";
    }
    std::string Out(const std::string& kind, const std::string& name = "") const {
        return dir / ("out/" + kind + (name.empty() ? "" : "/" + name));
    }
    // The lines of the list that begin with `prefix`.
    std::vector<std::string> LinesStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : engine.Lines().Lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace trovex::test
