// Picture sheets from a manifest: every picture the game names by id is one manifest line; the
// generator draws each with its painter, packs the pictures of a sheet without overlap, writes the
// sheet PNGs and the table (image.txt or imageicon.txt) that says where each picture lies.
//
// Manifest lines (UTF-8; '#' starts a comment line; fields separated by tabs or spaces):
//   id  sheet  width  height  painter  label  options
// label and options are "-" when empty; options are key=value pairs joined by commas.
#pragma once

#include <cairo.h>  // painters draw with Cairo

#include <map>     // options
#include <string>  // names and paths
#include <vector>  // manifests

#include "pictures_canvas.h"

namespace art {

// One picture of a manifest.
struct PictureEntry {
  int id = 0;
  int sheet = 0;
  int width = 0;
  int height = 0;
  std::string painter;
  std::string label;  // "" when the manifest says "-"
  std::map<std::string, std::string> options;
  int line = 0;  // manifest line, for messages

  // The option as text, or `fallback`.
  std::string Option(const std::string& key, const std::string& fallback = "") const;
  // The option as a number, or `fallback`.
  double Number(const std::string& key, double fallback = 0) const;
};

// Where the packer put a picture.
struct Placement {
  int x = 0;
  int y = 0;
};

// A sheet's pictures and the size that holds them.
struct PackedSheet {
  int sheet = 0;
  int width = 0;
  int height = 0;
  std::vector<const PictureEntry*> pictures;
  std::vector<Placement> places;  // same order as pictures
};

// Draws one picture into (0, 0, entry.width, entry.height) of `cr`.
using Painter = void (*)(cairo_t* cr, const PictureEntry& entry, const Fonts& fonts);

// Reads a manifest; false with a message on stderr for a line it cannot read.
bool ReadManifest(const std::string& path, std::vector<PictureEntry>* out);

// Packs the pictures of every sheet: a skyline packer over a few candidate widths, keeping the
// smallest sheet; pictures are kept `kSheetPadding` pixels apart so that stretched drawing never
// picks up a neighbour.
std::vector<PackedSheet> PackSheets(const std::vector<PictureEntry>& entries);
inline constexpr int kSheetPadding = 2;
inline constexpr int kMaxSheetSide = 4096;

// Draws and writes every sheet as "<folder>/<pattern with the sheet number>" and the table rows
// "id x y width height sheet 0" (CR LF, ids ascending) to `tablePath`. `find` gives the painter of
// a name (nullptr when there is none). False with a message on the first failure.
bool WriteSheets(const std::vector<PackedSheet>& sheets, const std::string& folder, const char* pattern,
                 const std::string& tablePath, const std::string& tableComment, const Fonts& fonts,
                 Painter (*find)(const std::string&));

// Writes `text` to `path` through a temporary file; false when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace art
