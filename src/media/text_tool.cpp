#include "media/text_tool.h"

#include <algorithm>  // clamp, min, max
#include <cstdint>    // pixels
#include <cstdio>     // snprintf
#include <cstdlib>    // strtol, strtod
#include <memory>     // tables and context on the heap
#include <optional>   // --budget

#include "app/program_paths.h"
#include "data/master_tables.h"
#include "media/draw_context.h"
#include "platform/image_codec.h"
#include "platform/sdl_platform.h"
#include "platform/sjis.h"

namespace qel {
namespace {

constexpr const char* kUsage =
    "usage: qel-tool text [--root DIR] --font N [--budget N] [--scale S] TEXT --out FILE.png\n";

struct TextOptions {
  std::string root;
  int font = -1;
  std::optional<int> budget;
  double scale = 1.0;
  std::optional<std::string> text;  // UTF-8
  std::string out;
};

bool ParseInt(const std::string& s, int* value) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || *end != '\0') return false;
  *value = int(v);
  return true;
}

bool ParseReal(const std::string& s, double* value) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0') return false;
  *value = v;
  return true;
}

// Reads the arguments; false (with the reason on `err`) when they do not make a command.
bool ParseTextOptions(const std::vector<std::string>& args, TextOptions* o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--root" && hasValue) {
      o->root = args[++i];
    } else if (a == "--font" && hasValue) {
      if (!ParseInt(args[++i], &o->font)) return err << "qel-tool text: bad --font\n", false;
    } else if (a == "--budget" && hasValue) {
      int budget = 0;
      if (!ParseInt(args[++i], &budget)) return err << "qel-tool text: bad --budget\n", false;
      o->budget = budget;
    } else if (a == "--scale" && hasValue) {
      if (!ParseReal(args[++i], &o->scale) || o->scale <= 0) return err << "qel-tool text: bad --scale\n", false;
    } else if (a == "--out" && hasValue) {
      o->out = args[++i];
    } else if (a.rfind("--", 0) == 0 || o->text) {
      return err << "qel-tool text: unexpected argument '" << a << "'\n", false;
    } else {
      o->text = a;
    }
  }
  if (o->font < 0 || !o->text || o->out.empty()) return err << kUsage, false;
  return true;
}

bool IsMarkup(char16_t c) {
  return c == u'[' || c == u']' || c == u'【' || c == u'】' || c == u'｜' || c == u'《' || c == u'》';
}

// Tells the author about the font and the characters the line needs but the game folder lacks.
void ReportMissing(const MasterTables& tables, const DrawContext& draw, int font, const std::u16string& line,
                   std::ostream& err) {
  if (font >= int(tables.imageFonts.size()) || !tables.imageFonts[font].used)
    err << "qel-tool text: font " << font << " is not in font.txt\n";
  const GlyphRow& first = tables.glyphs[0];
  const int firstCode = first.used ? ((first.highByte & 0xFF) << 8) | (first.lowByte & 0xFF) : -1;
  for (char16_t c : line) {
    if (IsMarkup(c) || draw.glyphLookup[c] != 0 || int(c) == firstCode) continue;
    char code[8];
    std::snprintf(code, sizeof code, "%04X", unsigned(c));
    err << "qel-tool text: '" << Utf8OfChar(c) << "' (U+" << code << ") is not in font_cache.txt; glyph 0 stands in\n";
  }
}

// Draws the line once over `background` (0xRRGGBB) and reads the top of the back buffer.
bool DrawOver(SdlPlatform& platform, DrawContext& draw, int font, const std::string& sjis, uint32_t background,
              std::optional<int> budget, std::vector<uint32_t>* pixels, int* budgetLeft) {
  platform.ClearScreen();
  platform.DrawBox(0, 0, kTextToolWidth, kTextToolHeight, background, true);
  int left = budget.value_or(0);
  draw.DrawText(font, sjis, budget ? &left : nullptr);
  *budgetLeft = left;
  return platform.ReadBackBuffer(pixels);
}

// The picture with its transparency recovered from the line drawn over black and over white: a
// pixel of opacity a and colour c reads a x c over black and a x c + (1 - a) x 255 over white.
std::vector<uint32_t> Unblend(const std::vector<uint32_t>& overBlack, const std::vector<uint32_t>& overWhite) {
  std::vector<uint32_t> out(size_t(kTextToolWidth) * kTextToolHeight);
  for (size_t i = 0; i < out.size(); ++i) {
    int through = 0;  // how much of the background shows, summed over the channels
    for (int shift : {16, 8, 0})
      through += int((overWhite[i] >> shift) & 255) - int((overBlack[i] >> shift) & 255);
    const int alpha = std::clamp(255 - (through + 1) / 3, 0, 255);
    if (alpha == 0) continue;
    uint32_t pixel = uint32_t(alpha) << 24;
    for (int shift : {16, 8, 0}) {
      const int premultiplied = int((overBlack[i] >> shift) & 255);
      pixel |= uint32_t(std::min(255, (premultiplied * 255 + alpha / 2) / alpha)) << shift;
    }
    out[i] = pixel;
  }
  return out;
}

}  // namespace

int RunTextCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TextOptions o;
  o.root = DefaultGameRoot();
  if (!ParseTextOptions(args, &o, err)) return 2;

  SdlPlatform platform(o.root);
  PlatformSetup setup;
  setup.headless = true;
  setup.paced = false;
  if (!platform.Init(setup)) {
    err << "qel-tool text: cannot start the headless renderer\n";
    return 1;
  }
  auto tables = std::make_unique<MasterTables>();
  LoadMasterTable(platform, "font_cache.txt", *tables);
  LoadMasterTable(platform, "font.txt", *tables);
  auto draw = std::make_unique<DrawContext>();
  draw->Setup(platform, *tables);
  draw->scale = o.scale;

  const std::string sjis = platform.Utf8ToSjis(*o.text);
  ReportMissing(*tables, *draw, o.font, platform.SjisToUtf16(sjis), err);

  // The line sits near the bottom of the picture, leaving room above it for ruby.
  const bool known = o.font < int(tables->imageFonts.size());
  const int cell = known ? tables->imageFonts[o.font].size + 10 : 10;
  draw->x = 16;
  draw->y = std::max(5, kTextToolHeight - 7 - int(cell * o.scale));

  std::vector<uint32_t> overBlack, overWhite;
  int budgetLeft = 0;
  if (!DrawOver(platform, *draw, o.font, sjis, 0x000000, o.budget, &overBlack, &budgetLeft) ||
      !DrawOver(platform, *draw, o.font, sjis, 0xFFFFFF, o.budget, &overWhite, &budgetLeft)) {
    err << "qel-tool text: cannot read the drawing back\n";
    platform.Shutdown();
    return 1;
  }
  platform.Shutdown();
  const std::vector<uint32_t> picture = Unblend(overBlack, overWhite);
  if (!EncodePng(o.out, kTextToolWidth, kTextToolHeight, picture.data(), true)) {
    err << "qel-tool text: cannot write " << o.out << "\n";
    return 1;
  }
  if (o.budget) out << "budget " << budgetLeft << "\n";
  return 0;
}

}  // namespace qel
