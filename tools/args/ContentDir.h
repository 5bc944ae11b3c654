#pragma once
// Where a program of the game finds the game's content.

#include <string>
#include <vector>

// The content directory beside the running program, with a trailing '/': <prefix>/share/farkle/
// for an installed program, <build>/assets/ for one in a build tree, whichever first holds a
// complete content tree. "" when neither does; `looked`, when given, receives both places.
std::string findContentDir(std::vector<std::string>* looked = nullptr);
