/*
 * Trims by locating the outermost non-blank characters; without one the result is empty.
 */
#include "base/Strings.h"

namespace gfx {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

}  // namespace gfx
