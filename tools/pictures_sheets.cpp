/*
 * Reads a manifest into PictureEntry records, groups them by sheet, packs each sheet with a
 * skyline packer over a fixed list of candidate widths, then draws every picture through its
 * painter onto a Canvas and writes the sheet PNGs and one position table. PackSheets keeps
 * pointers into the vector ReadManifest filled, so that vector must outlive the sheets and stay
 * unresized. In a PackedSheet, pictures and places match by index, and width 0 marks a sheet no
 * candidate width could hold, which WriteSheets reports as a failure.
 */
#include "pictures_sheets.h"

#include <algorithm>   // sort, max
#include <cstdio>      // messages, snprintf
#include <cstdlib>     // strtod
#include <filesystem>  // output folders, atomic rename
#include <fstream>     // manifests and tables
#include <sstream>     // splitting lines

namespace art {
namespace {

// Splits on any run of whitespace, so tabs and spaces mix freely and a label or option list cannot
// itself contain a space.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string field;
  while (in >> field) out.push_back(field);
  return out;
}

// Rejects empty text and trailing characters: "12" gives 12, "12a" and "" fail.
bool ParseInt(const std::string& text, int* value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0') return false;
  *value = int(v);
  return true;
}

// An item without '=' counts as set to "1", so "colour=jade,lit" gives colour=jade and lit=1; a
// repeated key keeps its last value.
std::map<std::string, std::string> ParseOptions(const std::string& text) {
  std::map<std::string, std::string> out;
  if (text == "-") return out;
  std::istringstream in(text);
  std::string pair;
  while (std::getline(in, pair, ',')) {
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) out[pair] = "1";
    else out[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return out;
}

// The skyline of a sheet being packed: runs of columns and the height each is filled to.
class Skyline {
 public:
  // The segments stay sorted by x, touch end to end and together cover 0..width; the sheet starts
  // as one segment at height 0.
  explicit Skyline(int width) : width_(width) { segments_.push_back({0, 0, width}); }

  // Puts a w x h box as high as it fits (then as far left); false when it is wider than the sheet.
  bool Place(int w, int h, Placement* at) {
    // Only segment starts are tried as x; since they are sorted, the first one too far right ends
    // the search. A strict < keeps the leftmost of equal heights. Example: segments (0, y 10, w
    // 100) and (100, y 0, w 156) on a 256 sheet with w 120: x=0 gives top 10, x=100 gives top 0,
    // so the box goes to (100, 0).
    int bestY = -1, bestX = 0;
    for (const Segment& s : segments_) {
      if (s.x + w > width_) break;
      const int y = TopOver(s.x, w);
      if (bestY < 0 || y < bestY) bestY = y, bestX = s.x;
    }
    if (bestY < 0) return false;
    Raise(bestX, w, bestY + h);
    *at = {bestX, bestY};
    height_ = std::max(height_, bestY + h);
    return true;
  }
  int height() const { return height_; }

 private:
  struct Segment {
    int x, y, width;
  };

  // The highest fill among segments overlapping columns x..x+w.
  int TopOver(int x, int w) const {
    int top = 0;
    for (const Segment& s : segments_) {
      if (s.x + s.width <= x || s.x >= x + w) continue;
      top = std::max(top, s.y);
    }
    return top;
  }

  // Keeps the parts of overlapped segments that stick out on either side, adds the new span,
  // re-sorts by x and merges equal neighbours. Example: (0,0,256) raised by (100,120,30) becomes
  // (0,0,100), (100,30,120), (220,0,36).
  void Raise(int x, int w, int y) {
    std::vector<Segment> next;
    for (const Segment& s : segments_) {
      const int end = s.x + s.width;
      if (end <= x || s.x >= x + w) {
        next.push_back(s);
        continue;
      }
      if (s.x < x) next.push_back({s.x, s.y, x - s.x});
      if (end > x + w) next.push_back({x + w, s.y, end - (x + w)});
    }
    next.push_back({x, y, w});
    std::sort(next.begin(), next.end(), [](const Segment& a, const Segment& b) { return a.x < b.x; });
    segments_.clear();
    for (const Segment& s : next) {
      // Merging neighbours of equal height keeps the segment count low and lets a later wide box
      // span them as one.
      if (!segments_.empty() && segments_.back().y == s.y) segments_.back().width += s.width;
      else segments_.push_back(s);
    }
  }

  int width_;
  int height_ = 0;
  std::vector<Segment> segments_;
};

// Packs `pictures` (already in packing order) into a sheet `width` wide; false when one does not fit.
bool PackInto(const std::vector<const PictureEntry*>& pictures, int width, std::vector<Placement>* places,
              int* height) {
  Skyline sky(width);
  places->clear();
  for (const PictureEntry* p : pictures) {
    Placement at;
    // Padding is added to the right and bottom of every box, so each picture has kSheetPadding
    // blank pixels before its neighbours; the placement is the picture's top-left.
    if (!sky.Place(p->width + kSheetPadding, p->height + kSheetPadding, &at)) return false;
    places->push_back(at);
  }
  *height = sky.height();
  return true;
}

}  // namespace

std::string PictureEntry::Option(const std::string& key, const std::string& fallback) const {
  auto it = options.find(key);
  return it == options.end() ? fallback : it->second;
}

double PictureEntry::Number(const std::string& key, double fallback) const {
  auto it = options.find(key);
  return it == options.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
}

bool ReadManifest(const std::string& path, std::vector<PictureEntry>* out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the manifest\n", path.c_str());
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    PictureEntry entry;
    entry.line = number;
    if (f.size() < 7 || !ParseInt(f[0], &entry.id) || !ParseInt(f[1], &entry.sheet) || !ParseInt(f[2], &entry.width) ||
        !ParseInt(f[3], &entry.height) || entry.width <= 0 || entry.height <= 0) {
      std::fprintf(stderr, "%s:%d: error: expected id sheet width height painter label options\n", path.c_str(),
                   number);
      return false;
    }
    entry.painter = f[4];
    entry.label = f[5] == "-" ? "" : f[5];
    entry.options = ParseOptions(f[6]);
    out->push_back(std::move(entry));
  }
  // Two lines for one id would make the table disagree with a sheet.
  std::vector<int> ids;
  for (const PictureEntry& s : *out) ids.push_back(s.id);
  std::sort(ids.begin(), ids.end());
  for (size_t i = 1; i < ids.size(); ++i) {
    if (ids[i] == ids[i - 1]) {
      std::fprintf(stderr, "%s: error: id %d is listed twice\n", path.c_str(), ids[i]);
      return false;
    }
  }
  return true;
}

std::vector<PackedSheet> PackSheets(const std::vector<PictureEntry>& entries) {
  std::map<int, std::vector<const PictureEntry*>> bySheet;
  // Pointers into `entries`, which must not move while the returned sheets are in use.
  for (const PictureEntry& s : entries) bySheet[s.sheet].push_back(&s);
  std::vector<PackedSheet> out;
  for (auto& [sheet, pictures] : bySheet) {
    // Tallest first, then widest, then by id, so the same manifest always packs the same way.
    std::sort(pictures.begin(), pictures.end(), [](const PictureEntry* a, const PictureEntry* b) {
      if (a->height != b->height) return a->height > b->height;
      if (a->width != b->width) return a->width > b->width;
      return a->id < b->id;
    });
    int widest = 0;
    // Candidate widths narrower than the widest padded picture cannot hold it and are skipped.
    for (const PictureEntry* p : pictures) widest = std::max(widest, p->width + kSheetPadding);
    PackedSheet best;
    best.sheet = sheet;
    long long bestArea = -1;
    // The first width with the smallest area wins; a strict < keeps the narrower of two equal
    // areas. If none fits, best keeps width 0 and no places.
    for (int width : {256, 512, 1024, 1536, 2048, 2560, 3072, 4096}) {
      if (width < widest) continue;
      std::vector<Placement> places;
      int height = 0;
      if (!PackInto(pictures, width, &places, &height) || height > kMaxSheetSide) continue;
      const long long used = (long long)width * height;
      if (bestArea < 0 || used < bestArea) {
        bestArea = used;
        best.width = width;
        best.height = height;
        best.places = places;
      }
    }
    // Pictures are filled in even when no width fit, so the failure message can name the sheet.
    best.pictures = pictures;
    out.push_back(std::move(best));
  }
  return out;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  // The text goes to a ".part" file first and is renamed over `path`, so `path` never holds a
  // half-written table.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary);
    if (!out || !(out << text)) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

bool WriteSheets(const std::vector<PackedSheet>& sheets, const std::string& folder, const char* pattern,
                 const std::string& tablePath, const std::string& tableComment, const Fonts& fonts,
                 Painter (*find)(const std::string&)) {
  std::error_code ec;
  // A failure here is not checked; it shows up when the first PNG cannot be written.
  std::filesystem::create_directories(folder, ec);
  // Rows keyed by id make the table come out in ascending id whatever the sheet order;
  // ReadManifest has already refused duplicate ids.
  std::map<int, std::string> rows;
  for (const PackedSheet& sheet : sheets) {
    if (sheet.width == 0) {
      std::fprintf(stderr, "make_pictures: sheet %d does not fit in %d x %d\n", sheet.sheet, kMaxSheetSide,
                   kMaxSheetSide);
      return false;
    }
    Canvas canvas(sheet.width, sheet.height);
    for (size_t i = 0; i < sheet.pictures.size(); ++i) {
      const PictureEntry& p = *sheet.pictures[i];
      const Placement at = sheet.places[i];
      const Painter paint = find(p.painter);
      if (!paint) {
        std::fprintf(stderr, "manifest line %d: error: no painter called '%s'\n", p.line, p.painter.c_str());
        return false;
      }
      cairo_t* cr = canvas.cr();
      // Translating and clipping lets each painter draw at (0, 0) without spilling into the
      // padding or a neighbour; the restore drops the clip before the next picture.
      cairo_save(cr);
      cairo_translate(cr, at.x, at.y);
      cairo_rectangle(cr, 0, 0, p.width, p.height);
      cairo_clip(cr);
      paint(cr, p, fonts);
      cairo_restore(cr);
      char row[96];
      // Tab-separated columns, a constant 0 last, and CR LF line ends.
      std::snprintf(row, sizeof row, "%d\t%d\t%d\t%d\t%d\t%d\t0\r\n", p.id, at.x, at.y, p.width, p.height, p.sheet);
      rows[p.id] = row;
    }
    char name[64];
    // `pattern` is a printf format that receives the sheet number.
    std::snprintf(name, sizeof name, pattern, sheet.sheet);
    const std::string path = folder + "/" + name;
    if (!canvas.WritePng(path, true)) {
      std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
      return false;
    }
  }
  // The table opens with a tab-led comment line before the rows.
  std::string table = "\t" + tableComment + "\r\n";
  for (const auto& [id, row] : rows) table += row;
  if (!WriteTextFile(tablePath, table)) {
    std::fprintf(stderr, "make_pictures: cannot write %s\n", tablePath.c_str());
    return false;
  }
  return true;
}

}  // namespace art
