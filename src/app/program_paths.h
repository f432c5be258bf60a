// Where the program finds its game data.
#pragma once

#include <string>  // paths

namespace qel {

// The folder "game" beside the running executable (the build tree, an unpacked folder), else the
// installed sample game beside the program's prefix ("<prefix>/share/qel/game" for
// "<prefix>/bin/qel"); "game" beside the executable when neither is there.
std::string DefaultGameRoot();

}  // namespace qel
