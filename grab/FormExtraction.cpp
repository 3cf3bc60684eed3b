// The extra steps for compiled forms found among the resources: the text
// form beside the .DFM, and the pictures inside it.
#include "EmbeddedSignatures.h"
#include "FormImages.h"
#include "FormStreamToText.h"
#include "GrabEngine.h"
#include "OutputFile.h"

namespace trovex {

void WriteFormText(GrabEngine& engine, ByteView form, const std::string& target, const std::string& prefix) {
    AppSettings& s = engine.Settings();
    if (!s.SaveFrmText) return;
    std::string text = FormStreamToText(form);
    if (s.ScanDFM)
        ExtractFormImages(SplitFormLines(text), false, prefix, s, engine.Stats(), engine.Host(),
                          [&](const std::string& picture) { engine.Replaced(picture); });
    // Beside the .DFM, replacing an older text of that name.
    std::string path = target.substr(0, target.rfind('.')) + ".Txt";
    WriteOutputFile(path, ByteView(text));
    engine.Replaced(path);
    ++engine.Stats().OthersSaved;
}

}  // namespace trovex
