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
    if (s.ScanDFM) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        ExtractFormImages(lines, false, prefix, s, engine.Stats(), engine.Host());
    }
    std::string path = target.substr(0, target.rfind('.')) + ".Txt";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
    ++engine.Stats().OthersSaved;
}

}  // namespace trovex
