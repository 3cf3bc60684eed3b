// The extra steps for compiled forms found among the resources: the text
// form beside the .DFM, and the pictures inside it.
#include <fstream>

#include "EmbeddedSignatures.h"
#include "FormImages.h"
#include "FormStreamToText.h"
#include "GrabEngine.h"

namespace trovex {

void WriteFormText(GrabEngine& engine, ByteView form, const std::string& target, const std::string& prefix) {
    AppSettings& s = engine.Settings();
    if (!s.SaveFrmText) return;
    std::string text = FormStreamToText(form);
    if (s.ScanDFM) ExtractFormImages(SplitFormLines(text), false, prefix, s, engine.Stats(), engine.Host());
    std::string path = target.substr(0, target.rfind('.')) + ".Txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    ++engine.Stats().OthersSaved;
}

}  // namespace trovex
