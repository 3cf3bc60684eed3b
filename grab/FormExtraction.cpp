// The extra steps for compiled forms found among the resources.
#include "EmbeddedSignatures.h"
#include "GrabEngine.h"

namespace trovex {

void WriteFormText(GrabEngine& engine, ByteView form, const std::string& target, const std::string& prefix) {}

}  // namespace trovex
