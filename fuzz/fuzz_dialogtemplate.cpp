// Reads arbitrary bytes as a dialog template, strictly and leniently, and
// prints every field, so that the printing of what was read is exercised as
// well. The first byte picks the layout: odd for 16-bit files, even for
// 32-bit ones.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exeimage/DialogTemplate.h"
#include "exeimage/ExeImage.h"

using namespace trovex;

namespace {

std::string Describe(const DialogName& n) {
    return n.IsOrdinal ? "#" + std::to_string(n.Ordinal) : n.Text;
}

void Print(const DialogTemplate& t) {
    std::string out = Describe(t.Menu) + Describe(t.Class) + t.Caption + t.FontName + t.Damage;
    for (const DialogControl& c : t.Controls) {
        out += Describe(c.Class) + Describe(c.Text);
        out += std::to_string(c.X + c.Y + c.Cx + c.Cy) + std::to_string(c.Id + c.Style + c.ExStyle + c.HelpId);
        out += std::to_string(c.CreationData.size());
    }
    // Kept, so that nothing of the above is optimised away.
    static volatile std::size_t sink;
    sink = sink + out.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    bool win16 = (data[0] & 1) != 0;
    ByteView bytes(data + 1, size - 1);
    try {
        Print(ParseDialogTemplate(bytes, win16));
    } catch (const eExeError&) {
    }
    try {
        DialogTemplate t = ParseDialogTemplatePrefix(bytes, win16);
        if (t.Controls.size() > t.ControlCount) std::abort();
        Print(t);
    } catch (const eExeError&) {
    }
    return 0;
}
