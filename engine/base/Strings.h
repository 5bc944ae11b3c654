#pragma once
// Small string helpers shared inside the engine.

#include <string>

namespace gfx {

// `s` without leading and trailing blanks (spaces, tabs, carriage returns, newlines).
std::string trim(const std::string& s);

}  // namespace gfx
