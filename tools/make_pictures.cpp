// Draws the sample game's pictures that the program needs before any table is read.
//
// usage: make_pictures OUT_GAME_ROOT
// Writes OUT_GAME_ROOT/resource/bg/loading.png. Same sources, same bytes: everything is drawn from
// code with fixed values, and the font comes from a Debian package.
#include <cairo.h>  // drawing and PNG output

#include <cmath>       // circle arcs
#include <cstdio>      // messages
#include <filesystem>  // output folders
#include <string>      // paths

namespace {

constexpr int kLoadingWidth = 900;
constexpr int kLoadingHeight = 600;
constexpr const char* kFontFamily = "IPAPGothic";

void DrawCoin(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* gold = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r);
  cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.93, 0.55);
  cairo_pattern_add_color_stop_rgb(gold, 1, 0.78, 0.55, 0.12);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_set_source(cr, gold);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gold);
  cairo_set_line_width(cr, r * 0.08);
  cairo_set_source_rgb(cr, 0.55, 0.36, 0.06);
  cairo_stroke(cr);
  // The square hole of an old coin.
  cairo_rectangle(cr, x - r * 0.22, y - r * 0.22, r * 0.44, r * 0.44);
  cairo_set_source_rgb(cr, 0.16, 0.09, 0.12);
  cairo_fill(cr);
}

void DrawCentredText(cairo_t* cr, const char* utf8, double cx, double baseline, double size) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8, &ext);
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, baseline);
  cairo_text_path(cr, utf8);
}

bool DrawLoading(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kLoadingWidth, kLoadingHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kLoadingHeight);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.20, 0.10, 0.16);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.03, 0.06);
  cairo_rectangle(cr, 0, 0, kLoadingWidth, kLoadingHeight);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // A little shop awning across the top.
  for (int i = 0; i < 12; ++i) {
    cairo_rectangle(cr, i * 75.0, 0, 75, 46);
    if (i % 2 == 0) cairo_set_source_rgb(cr, 0.80, 0.20, 0.25);
    else cairo_set_source_rgb(cr, 0.95, 0.90, 0.82);
    cairo_fill(cr);
    cairo_arc(cr, i * 75.0 + 37.5, 46, 37.5, 0, M_PI);
    cairo_fill(cr);
  }

  DrawCoin(cr, 330, 300, 44);
  DrawCoin(cr, 450, 280, 56);
  DrawCoin(cr, 570, 300, 44);

  DrawCentredText(cr, "Velnora", kLoadingWidth / 2.0, 440, 64);
  cairo_set_source_rgb(cr, 0.10, 0.05, 0.08);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1.0, 0.90, 0.60);
  cairo_fill(cr);
  DrawCentredText(cr, "ただいま開店準備中…", kLoadingWidth / 2.0, 510, 30);
  cairo_set_source_rgb(cr, 0.92, 0.88, 0.90);
  cairo_fill(cr);

  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures OUT_GAME_ROOT\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(root / "resource" / "bg", ec);
  const std::string loading = (root / "resource" / "bg" / "loading.png").string();
  if (!DrawLoading(loading)) {
    std::fprintf(stderr, "make_pictures: cannot write %s\n", loading.c_str());
    return 1;
  }
  return 0;
}
