// `qel-tool sheet`: contact sheets of a game folder's pictures for content authors, each picture
// with its id written beside it, cut from the sheets exactly where the tables say.
#pragma once

#include <cstdint>  // pixels
#include <ostream>  // output streams
#include <string>   // arguments and labels
#include <vector>   // arguments and pixels

namespace qel {

// A picture being composed: 0xAARRGGBB pixels, rows top to bottom.
struct ContactPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  ContactPicture(int w, int h, uint32_t fill) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint32_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
};

// Writes `text` (digits, a few lower-case letters, ',', ':', '-', '#', 'x', space) with the tool's
// own small bitmap font, `scale` pixels per font dot, its top-left corner at (x, y).
void WriteLabel(ContactPicture& picture, int x, int y, const std::string& text, uint32_t colour, int scale);
// Width in pixels of a label written by WriteLabel.
int LabelWidth(const std::string& text, int scale);

// Runs `qel-tool sheet [--root DIR] --pictures|--icons|--portrait N|--dots N --out FILE.png`.
// Exit status 0 when the sheet was written, 1 when something it needs is missing, 2 for bad
// arguments.
int RunSheetCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace qel
