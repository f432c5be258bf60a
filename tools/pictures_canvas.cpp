/*
 * Draws with Cairo on an in-memory ARGB surface and turns that surface into PNG or JPEG files, and
 * supplies the shared drawing helpers, the label text and a seeded random generator. Painters draw
 * through Canvas::cr(). The writers then flush the surface, read its premultiplied pixels row by
 * row, unpremultiply them and stream them through libpng or libjpeg into a ".part" file. That file
 * is renamed over the target only when every earlier step succeeded. Text goes through one Fonts
 * object, whose FreeType face Cairo owns once it is wrapped. The larger helpers (wave pattern,
 * panel, plate, overlay, label) wrap their work in cairo_save and cairo_restore, so callers keep
 * their own source, line width and clip.
 */
#include "pictures_canvas.h"

#include <cairo-ft.h>   // cairo font faces from FreeType faces
#include <ft2build.h>   // FreeType's configuration, needed before its headers
#include FT_FREETYPE_H  // opening the font files
#include <jpeglib.h>    // JPEG output
#include <png.h>        // PNG output

#include <algorithm>   // min, max
#include <cmath>       // arcs
#include <csetjmp>     // libpng's error return
#include <cstdio>      // FILE for the codecs
#include <filesystem>  // the proportional sibling of the label font, atomic rename
#include <vector>      // pixel rows

namespace art {
namespace {

// Writes through a temporary name so that an interrupted build never leaves half a file that
// looks up to date.
std::string TemporaryName(const std::string& path) { return path + ".part"; }

// std::filesystem::rename replaces an existing target in one step. The error_code overload reports
// failure as false instead of throwing. When it fails, the ".part" file is left where it is.
bool Commit(const std::string& path) {
  std::error_code ec;
  std::filesystem::rename(TemporaryName(path), path, ec);
  return !ec;
}

// One premultiplied ARGB word of Cairo as straight 8-bit components.
void Unpremultiply(uint32_t argb, uint8_t* out, bool alpha) {
  // Cairo keeps alpha in the top byte of the native-endian word. Red, green and blue sit below it,
  // each already multiplied by alpha.
  const uint32_t a = argb >> 24;
  uint32_t c[3] = {(argb >> 16) & 255, (argb >> 8) & 255, argb & 255};
  // Dividing by alpha undoes the premultiplication, and adding a/2 rounds the result. Example: a =
  // 128 and v = 64 give (16320 + 64) / 128 = 128. Alpha 0 and 255 skip the division: 0 would
  // divide by zero, and 255 leaves every value as it is. The min catches rounding that lands above
  // 255.
  if (a != 0 && a != 255) {
    for (uint32_t& v : c) v = std::min<uint32_t>(255, (v * 255 + a / 2) / a);
  }
  out[0] = uint8_t(c[0]);
  out[1] = uint8_t(c[1]);
  out[2] = uint8_t(c[2]);
  if (alpha) out[3] = uint8_t(a);
}

bool WritePngRows(FILE* file, int width, int height, const uint8_t* data, int stride, bool alpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // The row buffer is made before setjmp. A longjmp back from libpng therefore lands in a frame
  // where the buffer still exists, and its destructor frees it on return.
  std::vector<uint8_t> row(size_t(width) * (alpha ? 4 : 3));
  // libpng reports errors by jumping back to this setjmp, which then returns non-zero. Both
  // structs are destroyed before returning false. The info pointer is passed only when it was
  // created.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  // Level 6 with the usual row filters: small files at a speed the build can afford.
  png_set_compression_level(png, 6);
  // Uses 8 bits per channel and no interlacing. The colour type must match the 3 or 4 bytes that
  // Unpremultiply writes for each pixel.
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int channels = alpha ? 4 : 3;
  for (int y = 0; y < height; ++y) {
    // Cairo rows are `stride` bytes apart, and the stride can exceed width * 4. Each row start is
    // therefore computed from the stride, not from the width.
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width; ++x) Unpremultiply(pixels[x], &row[size_t(x) * channels], alpha);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// ---- canvas --------------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

bool Canvas::WritePng(const std::string& path, bool alpha) const {
  // Cairo may hold drawing work that it has not yet applied. The flush makes the pixel data
  // current before it is read directly.
  cairo_surface_flush(surface_);
  FILE* file = std::fopen(TemporaryName(path).c_str(), "wb");
  if (!file) return false;
  const bool ok = WritePngRows(file, width_, height_, cairo_image_surface_get_data(surface_),
                               cairo_image_surface_get_stride(surface_), alpha);
  // Buffered bytes are written at fclose at the latest, so a failed close means the file is
  // incomplete. The && chain then skips the rename and leaves the old target untouched.
  const bool closed = std::fclose(file) == 0;
  return ok && closed && Commit(path);
}

bool Canvas::WriteJpeg(const std::string& path, int quality) const {
  cairo_surface_flush(surface_);
  FILE* file = std::fopen(TemporaryName(path).c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width_);
  info.image_height = JDIMENSION(height_);
  // Three RGB components per pixel, because JPEG has no alpha channel.
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE limits the quantization tables to baseline values, which the header's baseline JPEG
  // promise depends on.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const uint8_t* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint8_t> row(size_t(width_) * 3);
  for (int y = 0; y < height_; ++y) {
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    // Forcing alpha to 255 makes Unpremultiply take the colour bytes as they are. Transparent
    // areas therefore come out as their premultiplied colour, which is black where nothing was
    // drawn.
    for (int x = 0; x < width_; ++x) Unpremultiply(pixels[x] | 0xFF000000u, &row[size_t(x) * 3], false);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  const bool closed = std::fclose(file) == 0;
  // The rename happens only after the JPEG has been finished and the file closed without error.
  return closed && Commit(path);
}

// ---- fonts ---------------------------------------------------------------------------------------

Fonts::Fonts(const std::string& gothic) {
  FT_Library library = nullptr;
  // When FreeType cannot start, label_ stays null and ok() reports false.
  if (FT_Init_FreeType(&library) != 0) return;
  library_ = library;
  std::filesystem::path file = gothic;
  const std::filesystem::path proportional = file.parent_path() / "ipagp.ttf";
  // The swap happens only when the file is named exactly "ipag.ttf" and the sibling exists. Any
  // other file is opened as given.
  if (file.filename() == "ipag.ttf" && std::filesystem::exists(proportional)) file = proportional;
  FT_Face face = nullptr;
  // When the face cannot be opened, label_ stays null, so ok() reports false.
  if (FT_New_Face(library, file.string().c_str(), 0, &face) != 0) return;
  label_ = cairo_ft_font_face_create_for_ft_face(face, 0);
  // The key's address identifies the user data slot. Being static, it is the same slot for every
  // Fonts object.
  static cairo_user_data_key_t key;
  // Attaching the face as user data, with FT_Done_Face as its destructor, ties the face's lifetime
  // to the Cairo font face. The FreeType face is released when Cairo drops its last reference,
  // which may happen after this object is gone.
  cairo_font_face_set_user_data(label_, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
}

Fonts::~Fonts() {
  if (label_) cairo_font_face_destroy(label_);
  // The library stays: Cairo may still hold the face in its caches until the process ends.
}

void Fonts::Use(cairo_t* cr, double size) const {
  cairo_set_font_face(cr, label_);
  cairo_set_font_size(cr, size);
  // Fixed font options keep glyph rendering independent of the system's font configuration. With
  // metric hinting off, advances are not rounded to pixels, so text widths scale in proportion to
  // the size, as LabelInBox's shrink relies on.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// ---- colour and paths --------------------------------------------------------------------------

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void ClosedPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  // An empty list adds only close_path. The first point starts a new subpath, so the shape is not
  // joined to any earlier current point.
  bool first = true;
  for (auto [x, y] : points) {
    if (first) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is clamped to the range from 0 to half the shorter side. For example, a radius of
  // 20 on a 30 by 50 box becomes 15, and the two short straight sides vanish.
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  // new_sub_path stops the first arc from being joined to an earlier current point. The arcs run
  // clockwise from the top right corner, and each is joined to the last by a straight side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
  cairo_set_source(cr, p);
  // Setting the source gives the context its own reference to the pattern, so releasing the
  // pattern here does not affect the fill that follows.
  cairo_pattern_destroy(p);
}

void Glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha) {
  // Stops at 0, 0.45 and 1 take the glow down to 45% of `alpha` at 0.45 of the radius and to
  // nothing at the edge. Unlike the path helpers, this fills its own circle, and it leaves the
  // pattern as the source.
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// ---- shared shapes -------------------------------------------------------------------------------

void WavePattern(cairo_t* cr, double x, double y, double w, double h, double step, Rgb c, double alpha) {
  cairo_save(cr);
  // The line width grows with the step but never drops below 1. For example, step 56 gives a width
  // of 4.
  cairo_set_line_width(cr, std::max(1.0, step / 14));
  SetColour(cr, c, alpha);
  const double r = step * 0.75;
  int row = 0;
  // Rows are half a step apart, and odd rows shift by half a step, so the arcs interleave like
  // scales. The loops run r past the bottom and one step past each side, so arcs only partly
  // inside the area are drawn too. With step 56, r is 42 and the rows fall at y, y + 28, y + 56
  // and so on.
  for (double cy = y; cy < y + h + r; cy += step / 2, ++row) {
    const double shift = (row % 2) ? step / 2 : 0;
    for (double cx = x - step + shift; cx < x + w + step; cx += step) {
      // Three concentric half circles at 100%, 68% and 36% of r. They span angles π to 2π, which
      // is the upper half because y grows downwards. Each starts its own subpath so the arcs are
      // not joined.
      for (double k : {1.0, 0.68, 0.36}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * k, M_PI, 2 * M_PI);
      }
    }
  }
  // All arcs collect in one path and are stroked in a single call. The caller's clip, as Panel
  // sets it, decides where they show.
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {
void CornerDiamond(cairo_t* cr, double x, double y, double s) {
  cairo_move_to(cr, x, y - s);
  cairo_line_to(cr, x + s, y);
  cairo_line_to(cr, x, y + s);
  cairo_line_to(cr, x - s, y);
  cairo_close_path(cr);
  SetColour(cr, kGold);
  // fill_preserve keeps the diamond's path so the darker outline can be stroked along it.
  cairo_fill_preserve(cr);
  SetColour(cr, kGoldDark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}
}  // namespace

void Panel(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  cairo_save(cr);
  // Dark edge with a soft drop below.
  RoundedRect(cr, x + 2, y + 4, w - 4, h - 4, kFrameRadius);
  SetColour(cr, kBlack, 0.35 * alpha);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w - 2, h - 4, kFrameRadius);
  // The edge is 0.1 more opaque than the body, capped at fully opaque.
  SetColour(cr, kInk, std::min(1.0, alpha + 0.1));
  cairo_fill(cr);
  const double e = kFrameEdge;
  // The body is inset by the edge width on every side. Its radius shrinks by the same amount so
  // the corners stay concentric with the edge.
  RoundedRect(cr, x + e, y + e, w - 2 - 2 * e, h - 4 - 2 * e, kFrameRadius - e);
  VerticalGradient(cr, y, y + h, kIndigo, kIndigoDeep, alpha);
  cairo_fill_preserve(cr);
  // The body path is filled and then becomes the clip, which keeps the wave pattern and the top
  // sheen inside the body.
  cairo_clip(cr);
  WavePattern(cr, x, y, w, h, 56, kGoldLight, kPatternAlpha * alpha);
  // A sheen along the top.
  VerticalGradient(cr, y, y + 60, kWhite, kIndigo, 0.10 * alpha);
  cairo_rectangle(cr, x, y, w, 60);
  cairo_fill(cr);
  // The clip is reset before the trim so that the trim line and the corner diamonds are not cut at
  // the body's edge.
  cairo_reset_clip(cr);
  // Gold trim and its corners.
  const double t = kFrameTrimInset;
  RoundedRect(cr, x + t, y + t, w - 2 - 2 * t, h - 4 - 2 * t, kFrameRadius - t / 2);
  cairo_set_line_width(cr, kFrameTrim);
  SetColour(cr, kGold, 0.9);
  cairo_stroke(cr);
  // One diamond goes at each of the four corners, 2 units inside the corners of the trim's box.
  for (double cx : {x + t + 2, x + w - 2 - t - 2}) {
    for (double cy : {y + t + 2, y + h - 4 - t - 2}) CornerDiamond(cr, cx, cy, 5);
  }
  cairo_restore(cr);
}

void Plate(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double radius) {
  cairo_save(cr);
  // The shadow sits 1 right and 2 down, which the plate's own 1 and 2 smaller size leaves visible.
  RoundedRect(cr, x + 1, y + 2, w - 2, h - 2, radius);
  SetColour(cr, kBlack, 0.35);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w - 1, h - 2, radius);
  VerticalGradient(cr, y, y + h, Mix(fill, kWhite, 0.18), Mix(fill, kBlack, 0.22));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kGold);
  cairo_stroke(cr);
  RoundedRect(cr, x + 3, y + 3, w - 7, h - 8, std::max(1.0, radius - 3));
  cairo_set_line_width(cr, 1);
  SetColour(cr, kGoldLight, 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void LitOverlay(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_save(cr);
  RoundedRect(cr, x, y, w - 1, h - 2, radius);
  // The clip confines the paint below to the plate's shape.
  cairo_clip(cr);
  // A warm light from the top that leaves the middle dark enough for white text.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, kGlow.r, kGlow.g, kGlow.b, kLitGlow * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.45, kSaffron.r, kSaffron.g, kSaffron.b, kLitGlow * 0.18);
  cairo_pattern_add_color_stop_rgba(p, 1, kSaffron.r, kSaffron.g, kSaffron.b, kLitGlow * 0.35);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_reset_clip(cr);
  // The 1.5 inset keeps the 3-wide glow border inside the plate's outline.
  RoundedRect(cr, x + 1.5, y + 1.5, w - 4, h - 5, radius);
  cairo_set_line_width(cr, 3);
  SetColour(cr, kGlow);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- labels --------------------------------------------------------------------------------------

void Label(cairo_t* cr, const Fonts& fonts, const std::string& utf8, double x, double y, double size, Rgb fill,
           Align align, double outline, Rgb outlineColour) {
  // An empty string returns before any state is saved or changed.
  if (utf8.empty()) return;
  cairo_save(cr);
  fonts.Use(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  // x_bearing is the distance from the origin to the ink's left edge, so subtracting it puts the
  // ink at x rather than the origin. Centring and right alignment also subtract half or all of the
  // ink width.
  double left = x - ext.x_bearing;
  if (align == Align::kCentre) left = x - ext.width / 2 - ext.x_bearing;
  if (align == Align::kRight) left = x - ext.width - ext.x_bearing;
  // Rounding to whole pixels keeps horizontal strokes and the baseline aligned to the pixel grid.
  cairo_move_to(cr, std::round(left), std::round(y));
  cairo_text_path(cr, utf8.c_str());
  if (outline > 0) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The stroke is centred on the glyph outline, and the fill drawn next covers its inner half.
    // Doubling the width therefore leaves `outline` units showing outside the glyph.
    cairo_set_line_width(cr, outline * 2);
    SetColour(cr, outlineColour, 0.9);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
}

void LabelInBox(cairo_t* cr, const Fonts& fonts, const std::string& utf8, double x, double y, double w, double h,
                double size, Rgb fill, double outline) {
  if (utf8.empty()) return;
  cairo_save(cr);
  fonts.Use(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  // The room leaves the outline on both sides plus 4 units of margin.
  const double room = w - 2 * outline - 4;
  // A label that is too wide shrinks by the ratio of room to advance. In a medal box of 28 with
  // outline 1.5 the room is 21, so an advance of 30 at size 19 gives size 13.3. A zero advance is
  // never divided by.
  if (ext.x_advance > room && ext.x_advance > 0) size *= room / ext.x_advance;
  // The measuring state is dropped here, and Label selects the font again at the final size.
  cairo_restore(cr);
  // The em box of the label font sits 0.88 of the size above its baseline.
  Label(cr, fonts, utf8, x + w / 2, y + h / 2 + size * 0.36, size, fill, Align::kCentre, outline);
}

void VerticalLabel(cairo_t* cr, const Fonts& fonts, const std::string& utf8, double x, double y, double size,
                   Rgb fill, double outline) {
  // The first baseline lies 0.88 of the size below y. Each following character goes 1.08 of the
  // size lower: at size 20, the baselines fall at y + 17.6, y + 39.2 and so on. An empty string
  // yields no characters and draws nothing.
  double baseline = y + size * 0.88;
  for (const std::string& c : Characters(utf8)) {
    Label(cr, fonts, c, x, baseline, size, fill, Align::kCentre, outline);
    baseline += size * 1.08;
  }
}

std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone sets the length: one byte below 0x80, two below 0xE0, three below 0xF0,
    // and four otherwise. substr stops at the string's end, so a cut-off sequence at the end
    // yields a shorter last piece, and the loop then ends.
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(utf8.substr(i, n));
    i += n;
  }
  return out;
}

// ---- dice ----------------------------------------------------------------------------------------

uint32_t Dice::Next() {
  // Each call applies three xor-shift steps to the state and returns the new state itself.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Dividing by 2^32 maps the 32 bits into [0, 1), so hi itself is never returned.
double Dice::Real(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }

// The modulo maps the bits onto hi - lo + 1 values. For example, Int(1, 6) yields 1 through 6.
int Dice::Int(int lo, int hi) { return lo + int(Next() % uint32_t(hi - lo + 1)); }

}  // namespace art
