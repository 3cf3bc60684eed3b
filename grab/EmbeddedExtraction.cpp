// Recognises what the bytes of a resource of no standard rendered type are
// (RCData and named types) by their signature and writes them unchanged as
// a file of that kind.
#include "EmbeddedSignatures.h"
#include "GrabEngine.h"
#include "OutputNaming.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/FolderWalk.h"

namespace trovex {

namespace {

// The extension of a resource's name (".AVI" of "INTRO.AVI"), or ".Rc".
std::string NameExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return ".Rc";
    return SafeFileName(name.substr(dot));
}

}  // namespace

void ExtractEmbedded(GrabEngine& engine, tResourceItem& item) {
    AppSettings& s = engine.Settings();
    std::string name;
    try {
        std::uint32_t type = item.ResType();
        if (!s.SrchVersion && (type == 16 || type == 9)) return;
        name = item.GetName();
        ByteView data = item.Bytes();
        const SignatureRow& row = RecogniseEmbedded(data);
        std::uint32_t number = ++(engine.Stats().*row.Found);
        std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
        if (!(s.*row.Switch)) return;
        std::string folder = s.*row.Folder;
        std::string ext = row.Extension ? row.Extension : NameExtension(name);
        std::string target = TargetPath(s, folder, prefix, name, number, ext);
        CreateFolderFor(target);
        target = engine.WriteNewFile(target, data);
        if (row.Saved) ++(engine.Stats().*row.Saved);
        if (row.Kind == SignatureKind::Jpeg) engine.Host().PreviewFile(target);
        if (row.Kind == SignatureKind::Form) WriteFormText(engine, data, target, prefix);
    } catch (const std::exception&) {
        engine.Log("Error accessing \"" + name + "\" ..");
    }
}

}  // namespace trovex
