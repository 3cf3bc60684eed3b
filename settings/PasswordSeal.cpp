#include "PasswordSeal.h"

namespace trovex {

std::string OpenPassword(std::string_view stored, const std::string& settingsFile) {
    return std::string(stored);
}

}  // namespace trovex
