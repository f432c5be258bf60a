// Draws the sample game's image fonts and writes the glyph list that every font sheet shares.
//
// usage: make_fonts EVENT_DIR CODE_DIR FONT_FILE OUT_GAME_ROOT
//   EVENT_DIR      the authored tables and script (UTF-8, LF): every character of their rows is a glyph
//   CODE_DIR       the game's source tree: every character of its string and character literals is a glyph
//   FONT_FILE      the TrueType font the glyphs are drawn from (IPA Gothic, monospaced)
//   OUT_GAME_ROOT  the game folder; writes data/event/font_cache.txt (code page 932, CR LF),
//                  resource/font/image_fontNN_0.png for every row of font.txt and
//                  resource/font/image_number_NN.png for every row of font_number.txt
//
// Same sources, same bytes: the glyph list is sorted by code, the font is read from its file (no
// font lookup through the system configuration) and every position is rounded to whole pixels.
//
// Glyph cell k of a font sheet lies at ((k mod 100) * cell, (k div 100) * cell), cell = size + 10;
// the drawing puts a cell's top-left 5 pixels above and left of the pen, so a glyph's em box starts
// at (5, 5) inside its cell. Glyphs are white with a dark outline: the text colour is the drawing
// brightness, which tints the white and leaves the outline dark over any picture.
#include <cairo-ft.h>  // cairo font faces from FreeType faces
#include <cairo.h>     // drawing and PNG output
#include <ft2build.h>  // FreeType's configuration, needed before its headers
#include FT_FREETYPE_H  // opening the font file

#include <algorithm>   // min, max
#include <cmath>       // lround
#include <cstdio>      // messages, snprintf
#include <cstdlib>     // atoi
#include <filesystem>  // folders, source walking, atomic rename
#include <fstream>     // reading sources, writing the glyph list
#include <iterator>    // reading whole files
#include <set>         // the collected characters
#include <sstream>     // splitting table lines
#include <string>      // texts and paths
#include <string_view> // decoding
#include <vector>      // rows and glyph lists

#include "platform/sjis.h"

namespace {

namespace fs = std::filesystem;

// A glyph list holds at most this many cells; a sheet row holds 100 of them.
constexpr size_t kGlyphCapacity = 3000;
constexpr int kCellsPerRow = 100;
// The drawing puts the cell's top-left this far above and left of the pen.
constexpr int kCellMargin = 5;
// Cell 0 stands in for every character the list lacks: the full-width space draws as a blank.
constexpr char16_t kFallbackGlyph = u'\u3000';

// The dark outline around every glyph; the fill is white.
constexpr double kOutlineRed = 0.07, kOutlineGreen = 0.04, kOutlineBlue = 0.07, kOutlineAlpha = 0.9;

// One row of font.txt.
struct ImageFont {
  int id = 0;
  int size = 0;
  int wideAdvance = 0;
  int narrowAdvance = 0;
};

// One row of font_number.txt.
struct NumberFont {
  int id = 0;
  int size = 0;
  int advance = 0;
};

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Decodes UTF-8 into code points; a malformed byte is skipped (convert_text refuses such files).
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) {
      ++at;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    out += code;
    at += length;
  }
  return out;
}

// Rows of a table: the lines that do not start with a tab (those are comments), split on tabs.
std::vector<std::vector<std::string>> ReadTableRows(const fs::path& path) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(ReadFile(path));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '\t') continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

// Integer column of a row; 0 where the row is shorter.
int FieldInt(const std::vector<std::string>& row, size_t column) {
  return column < row.size() ? std::atoi(row[column].c_str()) : 0;
}

// The rows of font.txt: id, size, wide advance, narrow advance.
std::vector<ImageFont> ReadImageFonts(const fs::path& path) {
  std::vector<ImageFont> fonts;
  for (const auto& row : ReadTableRows(path)) {
    const ImageFont font{FieldInt(row, 0), FieldInt(row, 1), FieldInt(row, 2), FieldInt(row, 3)};
    if (font.size > 0) fonts.push_back(font);
  }
  return fonts;
}

// The rows of font_number.txt: id, size, a spare column, advance.
std::vector<NumberFont> ReadNumberFonts(const fs::path& path) {
  std::vector<NumberFont> fonts;
  for (const auto& row : ReadTableRows(path)) {
    const NumberFont font{FieldInt(row, 0), FieldInt(row, 1), FieldInt(row, 3)};
    if (font.size > 0) fonts.push_back(font);
  }
  return fonts;
}

// ---- the glyph list ----------------------------------------------------------------------------

// Every character the rows of the tables and the script show (comment lines are never drawn).
void CollectTableCharacters(const fs::path& eventDir, std::set<char32_t>& out) {
  for (const fs::directory_entry& entry : fs::directory_iterator(eventDir)) {
    if (entry.path().extension() != ".txt") continue;
    std::istringstream lines(ReadFile(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      if (line.empty() || line[0] == '\t') continue;
      for (char32_t c : DecodeUtf8(line)) {
        if (c >= 0x20) out.insert(c);
      }
    }
  }
}

// Every non-ASCII character inside the string and character literals of one C++ source; comments
// are skipped, so only texts the game can show count.
void CollectLiteralCharacters(std::string_view code, std::set<char32_t>& out) {
  size_t i = 0;
  while (i < code.size()) {
    if (code.substr(i, 2) == "//") {
      i = code.find('\n', i);
    } else if (code.substr(i, 2) == "/*") {
      i = code.find("*/", i + 2);
      if (i != std::string_view::npos) i += 2;
    } else if (code[i] == '"' || code[i] == '\'') {
      const char quote = code[i];
      size_t end = i + 1;
      while (end < code.size() && code[end] != quote && code[end] != '\n') end += code[end] == '\\' ? 2 : 1;
      for (char32_t c : DecodeUtf8(code.substr(i + 1, std::min(end, code.size()) - i - 1))) {
        if (c >= 0x80) out.insert(c);
      }
      i = end + 1;
    } else {
      ++i;
    }
  }
}

// The literal characters of every C++ source and header under `codeDir`.
void CollectCodeCharacters(const fs::path& codeDir, std::set<char32_t>& out) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(codeDir)) {
    const fs::path ext = entry.path().extension();
    if (ext == ".cpp" || ext == ".h") CollectLiteralCharacters(ReadFile(entry.path()), out);
  }
}

// The characters the game reads: a character goes through code page 932 and back, because the game
// only ever sees what that round trip gives (the wave dash of the sources comes back as the
// full-width tilde). Characters with no Shift-JIS form cannot occur and are left out.
std::set<char16_t> GameCodes(const std::set<char32_t>& characters) {
  qel::SjisConverter converter;
  std::set<char16_t> codes;
  std::string sjis;
  for (char32_t c : characters) {
    if (c > 0xFFFF) continue;
    sjis.clear();
    converter.AppendSjis(static_cast<char16_t>(c), sjis);
    if (sjis == "?" && c != U'?') continue;
    char16_t units[4];
    if (converter.ToUtf16(sjis, units, 4) == 1) codes.insert(units[0]);
  }
  return codes;
}

// The glyph list: cell 0 is the blank that stands in for unknown characters, then the printable
// ASCII and the full-width digits (numbers formatted while the game runs), then every character
// the texts use, in code order.
std::vector<char16_t> BuildGlyphList(const std::set<char32_t>& used) {
  std::set<char32_t> characters = used;
  for (char32_t c = 0x20; c < 0x7F; ++c) characters.insert(c);
  for (char32_t c = U'０'; c <= U'９'; ++c) characters.insert(c);
  std::vector<char16_t> glyphs{kFallbackGlyph};
  for (char16_t code : GameCodes(characters)) {
    if (code != kFallbackGlyph) glyphs.push_back(code);
  }
  return glyphs;
}

// Writes to a file beside `path` and renames it over, so that a half-written file never looks up to date.
bool WriteAtomically(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

// font_cache.txt: "k<TAB>low byte<TAB>high byte" of each cell's UTF-16 code, code page 932, CR LF.
bool WriteGlyphList(const fs::path& path, const std::vector<char16_t>& glyphs) {
  std::string text = qel::Utf8ToSjis("\tid(字の枠番号) UTF-16の下位バイト 上位バイト") + "\r\n";
  for (size_t k = 0; k < glyphs.size(); ++k) {
    text += std::to_string(k) + "\t" + std::to_string(glyphs[k] & 0xFF) + "\t" + std::to_string(glyphs[k] >> 8) + "\r\n";
  }
  return WriteAtomically(path, text);
}

// ---- drawing -----------------------------------------------------------------------------------

// Tags the FreeType face on the Cairo face that uses it.
const cairo_user_data_key_t kFreeTypeFaceKey{};

// A Cairo font face over a FreeType face read straight from the font file. Cairo's caches may hold
// the face after this object is gone, so the FreeType face is closed by Cairo when it lets go of
// it; the FreeType library lives until the program ends, moments later.
class FontFace {
 public:
  explicit FontFace(const std::string& file) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) return;
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_face_set_user_data(cairoFace_, &kFreeTypeFaceKey, face,
                                  [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  }
  ~FontFace() {
    if (cairoFace_) cairo_font_face_destroy(cairoFace_);
  }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // The face to draw with; null when the file could not be opened.
  cairo_font_face_t* Get() const { return cairoFace_; }

 private:
  cairo_font_face_t* cairoFace_ = nullptr;
};

// Selects the face at `size` pixels, grey antialiasing and full hinting: stems on whole pixels keep
// the 14-pixel font crisp, and the same bytes come out on every run.
void SelectFont(cairo_t* cr, cairo_font_face_t* face, double size) {
  cairo_set_font_face(cr, face);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Paints the current path as a lettering: a dark outline of `outline` pixels' width, an optional
// white stroke of `bold` pixels that thickens the strokes, then the white fill.
void PaintLettering(cairo_t* cr, double outline, double bold) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, outline);
  cairo_set_source_rgba(cr, kOutlineRed, kOutlineGreen, kOutlineBlue, kOutlineAlpha);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  if (bold > 0) {
    cairo_set_line_width(cr, bold);
    cairo_stroke_preserve(cr);
  }
  cairo_fill(cr);
}

// Writes the surface as PNG beside `path` and renames it over.
bool WritePng(cairo_surface_t* surface, const fs::path& path) {
  const std::string temporary = path.string() + ".part";
  if (cairo_surface_write_to_png(surface, temporary.c_str()) != CAIRO_STATUS_SUCCESS) return false;
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

// The outline width of a font: half of it lies outside the glyph, 1.5 pixels around the small sizes
// and a little more for the large ones, enough to read white text over a pale picture.
double OutlineWidth(int size) { return std::max(3.0, size / 6.0); }
// The white stroke that thickens a text glyph: thin strokes of small kanji would otherwise be
// swallowed by their outline.
constexpr double kTextBold = 0.6;

// One image font sheet: every glyph of the list in its cell. A full-width character fills the em
// box (the wide advance leaves a 2-pixel gap), a half-width one the left half of it; a glyph whose
// own advance differs (half-width katakana) is centred in its box. The baseline sits where the
// font's ascent puts it below the top of the em box.
bool DrawImageFontSheet(cairo_font_face_t* face, const ImageFont& font, const std::vector<char16_t>& glyphs,
                        const fs::path& path) {
  const int cell = font.size + 2 * kCellMargin;
  const int rows = static_cast<int>((glyphs.size() + kCellsPerRow - 1) / kCellsPerRow);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCellsPerRow * cell, rows * cell);
  cairo_t* cr = cairo_create(surface);
  SelectFont(cr, face, font.size);
  cairo_font_extents_t metrics;
  cairo_font_extents(cr, &metrics);
  const double baseline = kCellMargin + std::lround(font.size * metrics.ascent / (metrics.ascent + metrics.descent));
  const double outline = OutlineWidth(font.size);
  for (size_t k = 0; k < glyphs.size(); ++k) {
    const std::string utf8 = qel::Utf8OfChar(glyphs[k]);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    const double box = glyphs[k] >= 0x100 ? font.size : font.size / 2;
    const double x = (k % kCellsPerRow) * cell + kCellMargin + std::lround((box - extents.x_advance) / 2);
    cairo_move_to(cr, x, (k / kCellsPerRow) * cell + baseline);
    cairo_text_path(cr, utf8.c_str());
    PaintLettering(cr, outline, kTextBold);
  }
  cairo_destroy(cr);
  const bool ok = WritePng(surface, path);
  cairo_surface_destroy(surface);
  return ok;
}

// One number font sheet: digits 0 to 9 in one row of cells. Digits are bold and as tall as the
// font size allows while one still fits its pen advance, centred on the advance and in the em box.
bool DrawNumberFontSheet(cairo_font_face_t* face, const NumberFont& font, const fs::path& path) {
  const int cell = font.size + 2 * kCellMargin;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10 * cell, cell);
  cairo_t* cr = cairo_create(surface);
  // Digit proportions measured at 100 pixels decide the size: 90% of the em box high, and the
  // digit's own advance no wider than the pen advance less the outline.
  SelectFont(cr, face, 100);
  cairo_text_extents_t all;
  cairo_text_extents(cr, "0123456789", &all);
  const double heightPerPixel = all.height / 100;
  const double advancePerPixel = all.x_advance / 10 / 100;
  const double outline = OutlineWidth(font.size);
  const double fontSize = std::min(font.size * 0.9 / heightPerPixel, (font.advance - outline / 2) / advancePerPixel);
  SelectFont(cr, face, fontSize);
  cairo_text_extents(cr, "0123456789", &all);
  const double top = kCellMargin + std::lround((font.size - all.height) / 2 - all.y_bearing);
  const double digitAdvance = all.x_advance / 10;
  for (int d = 0; d < 10; ++d) {
    const char digit[2] = {static_cast<char>('0' + d), 0};
    cairo_move_to(cr, d * cell + kCellMargin + std::lround((font.advance - digitAdvance) / 2), top);
    cairo_text_path(cr, digit);
    PaintLettering(cr, outline + fontSize / 20, fontSize / 24);
  }
  cairo_destroy(cr);
  const bool ok = WritePng(surface, path);
  cairo_surface_destroy(surface);
  return ok;
}

// The file name of a sheet from its printf pattern and font id.
std::string SheetName(const char* format, int id) {
  char name[64];
  std::snprintf(name, sizeof name, format, id);
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_fonts EVENT_DIR CODE_DIR FONT_FILE OUT_GAME_ROOT\n");
    return 2;
  }
  const fs::path eventDir = argv[1];
  const fs::path codeDir = argv[2];
  const std::string fontFile = argv[3];
  const fs::path root = argv[4];

  std::set<char32_t> used;
  CollectTableCharacters(eventDir, used);
  CollectCodeCharacters(codeDir, used);
  const std::vector<char16_t> glyphs = BuildGlyphList(used);
  if (glyphs.size() > kGlyphCapacity) {
    std::fprintf(stderr, "make_fonts: the texts use %zu characters; the glyph list holds %zu\n", glyphs.size(),
                 kGlyphCapacity);
    return 1;
  }

  const FontFace face(fontFile);
  if (!face.Get()) {
    std::fprintf(stderr, "make_fonts: cannot open the font %s\n", fontFile.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(root / "data" / "event", ec);
  fs::create_directories(root / "resource" / "font", ec);
  bool ok = WriteGlyphList(root / "data" / "event" / "font_cache.txt", glyphs);
  for (const ImageFont& font : ReadImageFonts(eventDir / "font.txt")) {
    ok = DrawImageFontSheet(face.Get(), font, glyphs, root / "resource" / "font" / SheetName("image_font%02d_0.png", font.id)) && ok;
  }
  for (const NumberFont& font : ReadNumberFonts(eventDir / "font_number.txt")) {
    ok = DrawNumberFontSheet(face.Get(), font, root / "resource" / "font" / SheetName("image_number_%02d.png", font.id)) && ok;
  }
  if (!ok) {
    std::fprintf(stderr, "make_fonts: cannot write under %s\n", root.string().c_str());
    return 1;
  }
  return 0;
}
