// Every settings test runs in a folder of its own: the program folder
// (TROVEX_HOME), the home folder and the data folder all point into it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace trovex {

class SettingsTest : public ::testing::Test {
protected:
    // The version the tests give the program, so that they do not depend on
    // the version of the build.
    static constexpr FileVersion kProgram{2, 68, 4, 0};

    test::TempDir dir;
    test::ScopedEnv trovexHome{"TROVEX_HOME", dir.Path()};
    test::ScopedEnv home{"HOME", dir / "home"};
    test::ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    const std::string programFolder = dir.Path() + "/";
    const std::string file = programFolder + "Trovex.INI";

    AppSettings Load() {
        AppSettings s;
        LoadSettings(s, file, programFolder, kProgram);
        return s;
    }
    AppSettings LoadFrom(const std::string& text) {
        dir.Write("Trovex.INI", text);
        return Load();
    }
};

}  // namespace trovex
