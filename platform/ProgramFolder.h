// Where Trovex keeps its own files (settings, scan log, default output
// folders).
#pragma once

#include <string>

namespace trovex {

// The folder that holds the running executable, with a trailing "/".
std::string ExecutableFolder();

// The user's home folder ($HOME, else the account's entry), as it stands.
std::string HomeFolder();

// The folder of the files installed with the program (the help book,
// Specimo.EXE) for an installed copy: PREFIX/share/trovex/ when the
// executable sits in PREFIX/bin/ and that folder exists; empty for a build
// tree or a portable copy, whose files lie beside the executable.
std::string InstalledDataFolder();
std::string InstalledDataFolderFor(const std::string& exeFolder);

// The program folder, always with a trailing "/":
// - the folder named by the environment variable TROVEX_HOME, when it is set
//   and not empty (tests and portable setups use it);
// - else, for an installed copy (see InstalledDataFolder), the per-user
//   folder $XDG_DATA_HOME/Trovex (~/.local/share/Trovex when XDG_DATA_HOME
//   is unset or not absolute), created when missing, whoever runs it;
// - else the folder of the running executable, when it can be written to (a
//   build tree or a portable copy);
// - else the per-user folder as for an installed copy.
std::string ProgramFolder();

// The same rule for an executable in `exeFolder`.
std::string ProgramFolderFor(const std::string& exeFolder);

}  // namespace trovex
