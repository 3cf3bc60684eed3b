// What the terminal commands of the news grabber share: the settings of an
// INI file, a core application for the sockets' events, and questions
// answered from --yes.
#include <cstdio>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "settings/AppSettings.h"
#include "settings/SettingsFile.h"

namespace trovex::cli {

void LoadIniSettings(AppSettings& settings, const std::string& ini) {
    try {
        LoadSettings(settings, ini);
    } catch (const std::exception& e) {
        // Every key was read; only the file refused to be written.
        std::fprintf(stderr, "%s\n", e.what());
    }
    if (!settings.PassProblem.empty()) std::fprintf(stderr, "%s\n", settings.PassProblem.c_str());
}

std::unique_ptr<QCoreApplication> MakeCoreApplication() {
    // The application keeps a reference to its argument count for its whole life.
    static int argc = 1;
    static char name[] = "trovex-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool AnswerFromFlag(const std::string& question, bool yes) {
    std::fprintf(stderr, "%s\n-> %s\n", question.c_str(), yes ? "Yes" : "No");
    return yes;
}

}  // namespace trovex::cli
