#include "DialogSnapshot.h"

#include "GrabEngine.h"

namespace trovex {

void SnapshotDialog(GrabEngine& engine, tResourceItem& item, const std::string& dlgTarget) {
    try {
        engine.Log("Can't re-create this dialog.");
    } catch (...) {
    }
}

}  // namespace trovex
