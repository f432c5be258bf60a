// `qel-tool run`: the game without a window, driven by scripted input.
#pragma once

#include <ostream>  // messages
#include <string>   // arguments
#include <vector>   // arguments

namespace qel {

// args start after "run"; returns the exit status.
int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qel
