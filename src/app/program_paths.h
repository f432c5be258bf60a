// Where the program finds its game data.
#pragma once

#include <string>  // paths

namespace qel {

// The folder "game" beside the running executable.
std::string DefaultGameRoot();

}  // namespace qel
