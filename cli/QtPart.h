// What trovex-cli needs Qt for lives in a library of its own, opened the
// first time it is needed: the pictures of re-created dialogs, the user's
// trash, and the commands built on Qt's network classes (the update check
// and the newsgroup commands). Every other command, and a scan without
// dialog pictures, starts and runs without loading Qt at all, as a
// command-line tool should.
#pragma once

namespace trovex {
class tExeImage;
class tResourceItem;
struct Pixmap;
}  // namespace trovex

namespace trovex::cli {

// Changes whenever the table below does: the program and the library must
// come from the same build.
inline constexpr int kQtPartInterface = 2;

struct QtPart {
    int Interface;
    const char* Version;  // the build's version text
    // Re-creates the dialog resource `dialog` of `image` offscreen and draws
    // it; false when it cannot be re-created.
    bool (*RenderDialog)(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture);
    // Prints what the resource browser's information page shows for the
    // dialog resource `dialog` of `image` once it is re-created (a failure or
    // the number of controls stripped), then the size of its picture.
    void (*PrintDialog)(tExeImage& image, tResourceItem& dialog);
    // Moves a file or folder to the user's trash; false when that failed.
    bool (*MoveToTrash)(const char* path);
    // Runs the command `name` of the library (check-update ...) with the
    // arguments after the command's name; -1 when it has no such command.
    int (*RunCommand)(const char* name, int argc, char** argv);
    // Ends what the library started (its application object) while the
    // program still runs normally: Qt cannot be taken down from the exit
    // handlers.
    void (*Shutdown)();
};

// The function of the library that hands out its table.
inline constexpr char kQtPartEntry[] = "trovex_cli_qt_part";

// The Qt part, loaded on the first call from lib/trovex/ beside the
// program's bin folder (the same layout in the build tree and when
// installed). Null when it cannot be loaded; the reason was then written to
// standard error, once.
const QtPart* LoadQtPart();
// Shuts the Qt part down when it was loaded; the program calls it before it
// returns from main.
void EndQtPart();

// trovex-cli save, run from lib/trovex/trovex-cli-save.so beside the Qt
// part: saving carries the media layer, whose libraries take several times
// longer to load than the other commands need to run. 1 when the library
// cannot be loaded (the reason was written to standard error).
int RunSaveCommand(int argc, char** argv);

}  // namespace trovex::cli
