// `qel-tool text`: draws one line of text with an image font of a game folder onto a transparent
// 1280 x 128 picture, for content authors checking their texts and for golden tests.
#pragma once

#include <ostream>  // output streams
#include <string>   // arguments
#include <vector>   // arguments

namespace qel {

// The width and height of the picture `qel-tool text` writes.
inline constexpr int kTextToolWidth = 1280;
inline constexpr int kTextToolHeight = 128;

// Runs `qel-tool text [--root DIR] --font N [--budget N] [--scale S] TEXT --out FILE.png` (TEXT in
// UTF-8). Exit status 0 when the picture was written, 1 when it could not be, 2 for bad arguments.
int RunTextCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qel
