// Scenery: the large pictures of the sheets (title layers, logo, curtain, staff roll, the shop
// behind the field) and the pictures that are files of their own (conversation backgrounds, the
// title card, the loading pictures, the field mask, effects and lights). The town is 銭ヶ丘横丁,
// a lane of old shops; every scene is built from the same few pieces: sky, roofs, shop fronts,
// lanterns, wood and stone.
#include <algorithm>   // min, max
#include <cmath>       // curves
#include <cstdio>      // messages, snprintf
#include <filesystem>  // output folders
#include <string>      // paths
#include <tuple>       // detail tables
#include <vector>      // shelf colours

#include "pictures_painters.h"

namespace art {
namespace {

// ---- pieces ----------------------------------------------------------------------------------------

void Sky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  cairo_rectangle(cr, 0, 0, w, h);
  VerticalGradient(cr, 0, h, top, bottom);
  cairo_fill(cr);
}

void Stars(cairo_t* cr, Dice& dice, int count, double w, double h) {
  for (int i = 0; i < count; ++i) {
    const double x = dice.Real(0, w), y = dice.Real(0, h), r = dice.Real(0.5, 1.8);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    SetColour(cr, Mix(kCream, kSky, dice.Real(0, 0.5)), dice.Real(0.35, 0.95));
    cairo_fill(cr);
  }
}

void Moon(cairo_t* cr, double x, double y, double r, Rgb c) {
  Glow(cr, x, y, r * 3.2, c, 0.35);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  SetColour(cr, c);
  cairo_fill(cr);
  for (auto [dx, dy, rr] : {std::tuple{-0.3, -0.2, 0.18}, {0.25, 0.3, 0.12}, {0.1, -0.4, 0.08}}) {
    cairo_arc(cr, x + dx * r, y + dy * r, rr * r, 0, 2 * M_PI);
    SetColour(cr, Mix(c, kInk, 0.12), 0.6);
    cairo_fill(cr);
  }
}

void Cloud(cairo_t* cr, double x, double y, double s, Rgb c, double alpha) {
  for (auto [dx, dy, r] : {std::tuple{0.0, 0.0, 1.0}, {0.9, 0.15, 0.75}, {-0.9, 0.2, 0.7}, {0.4, -0.35, 0.7},
                           {-0.35, -0.3, 0.6}, {1.6, 0.3, 0.45}, {-1.6, 0.35, 0.4}}) {
    cairo_save(cr);
    cairo_translate(cr, x + dx * s, y + dy * s);
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, r * s, 0, 2 * M_PI);
    cairo_restore(cr);
  }
  SetColour(cr, c, alpha);
  cairo_fill(cr);
}

void Lantern(cairo_t* cr, double x, double y, double r, bool lit, Rgb paper = kVermilion) {
  if (lit) Glow(cr, x, y, r * 3.5, kGlow, 0.45);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 1.0, 1.25);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColour(cr, lit ? Mix(paper, kGlow, 0.35) : paper);
  cairo_fill(cr);
  for (double k : {-0.6, -0.2, 0.2, 0.6}) {
    cairo_move_to(cr, x - r * std::sqrt(1 - k * k), y + k * r * 1.25);
    cairo_line_to(cr, x + r * std::sqrt(1 - k * k), y + k * r * 1.25);
  }
  SetColour(cr, kInk, 0.35);
  cairo_set_line_width(cr, std::max(1.0, r / 10));
  cairo_stroke(cr);
  cairo_rectangle(cr, x - r * 0.55, y - r * 1.45, r * 1.1, r * 0.3);
  cairo_rectangle(cr, x - r * 0.55, y + r * 1.15, r * 1.1, r * 0.3);
  SetColour(cr, kInk);
  cairo_fill(cr);
}

// A tiled roof seen from the front: a dark trapezoid with rows of tiles and a ridge.
void Roof(cairo_t* cr, double x, double y, double w, double h, Rgb tile) {
  ClosedPath(cr, {{x - w * 0.06, y + h}, {x + w * 0.08, y}, {x + w * 0.92, y}, {x + w * 1.06, y + h}});
  VerticalGradient(cr, y, y + h, Mix(tile, kWhite, 0.1), Mix(tile, kBlack, 0.3));
  cairo_fill(cr);
  SetColour(cr, Mix(tile, kBlack, 0.45), 0.7);
  cairo_set_line_width(cr, std::max(1.0, h / 14));
  for (double t = 0.25; t < 1.0; t += 0.25) {
    cairo_move_to(cr, x + w * 0.08 - w * 0.14 * t, y + h * t);
    cairo_line_to(cr, x + w * 0.92 + w * 0.14 * t, y + h * t);
  }
  cairo_stroke(cr);
  cairo_rectangle(cr, x + w * 0.06, y - h * 0.12, w * 0.88, h * 0.16);
  SetColour(cr, Mix(tile, kBlack, 0.4));
  cairo_fill(cr);
}

struct Palette {
  Rgb wall, beam, roof, cloth, sky;
  bool night;
};

// One shop of the lane: plastered upper storey, wooden ground floor, a curtain in the doorway and
// a signboard; at night its windows glow.
void ShopFront(cairo_t* cr, Dice& dice, double x, double ground, double w, double h, const Palette& p,
               const Fonts& fonts, const std::string& sign) {
  const double upper = h * 0.42;
  cairo_rectangle(cr, x, ground - h, w, h);
  SetColour(cr, p.wall);
  cairo_fill(cr);
  // Upper storey windows with lattices.
  for (int i = 0; i < 2; ++i) {
    const double wx = x + w * (0.15 + 0.42 * i), wy = ground - h + upper * 0.3, ww = w * 0.28, wh = upper * 0.45;
    cairo_rectangle(cr, wx, wy, ww, wh);
    SetColour(cr, p.night ? Mix(kGlow, kSaffron, 0.3) : Mix(p.wall, kInk, 0.55));
    cairo_fill(cr);
    for (double k = 1; k < 5; ++k) {
      cairo_move_to(cr, wx + ww * k / 5, wy);
      cairo_line_to(cr, wx + ww * k / 5, wy + wh);
    }
    SetColour(cr, p.beam);
    cairo_set_line_width(cr, std::max(1.0, w / 120));
    cairo_stroke(cr);
  }
  Roof(cr, x, ground - h + upper - h * 0.1, w, h * 0.14, p.roof);
  // Ground floor: posts, doorway and curtain.
  cairo_rectangle(cr, x, ground - h + upper + h * 0.04, w, h - upper - h * 0.04);
  SetColour(cr, p.beam);
  cairo_fill(cr);
  const double door = ground - h + upper + h * 0.12;
  cairo_rectangle(cr, x + w * 0.12, door, w * 0.76, ground - door);
  SetColour(cr, p.night ? Mix(kGlow, kWood, 0.4) : Mix(p.beam, kInk, 0.5));
  cairo_fill(cr);
  const int flaps = 3;
  for (int i = 0; i < flaps; ++i) {
    const double fw = w * 0.76 / flaps;
    RoundedRect(cr, x + w * 0.12 + i * fw + 1, door, fw - 2, (ground - door) * 0.45, 3);
    SetColour(cr, p.cloth);
    cairo_fill(cr);
  }
  // A signboard over the door.
  const double sw = w * 0.5, sh = h * 0.1;
  RoundedRect(cr, x + (w - sw) / 2, door - sh - h * 0.02, sw, sh, 3);
  SetColour(cr, kWoodDark);
  cairo_fill_preserve(cr);
  SetColour(cr, kGold, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  if (!sign.empty()) {
    LabelInBox(cr, fonts, sign, x + (w - sw) / 2, door - sh - h * 0.02, sw, sh, sh * 0.7, kCream, 1);
  }
  // Lanterns at the eaves.
  for (double k : {0.06, 0.94}) Lantern(cr, x + w * k, door + h * 0.06, w * 0.05, p.night);
  (void)dice;
}

// The lane: distant roofs, a row of shop fronts and the street before them.
void Lane(cairo_t* cr, double w, double h, bool night, const Fonts& fonts) {
  Dice dice(night ? 31 : 17);
  const Palette p = night ? Palette{Hex(0x3B3A55), Hex(0x2A1E1A), Hex(0x262838), kIndigoLight, kIndigoDeep, true}
                          : Palette{Hex(0xE9DFC7), Hex(0x6B4528), Hex(0x4B5060), kIndigoLight, kSky, false};
  if (night) {
    Sky(cr, w, h, Hex(0x0C0B1C), Hex(0x2B2650));
    Stars(cr, dice, 160, w, h * 0.45);
    Moon(cr, w * 0.78, h * 0.16, h * 0.07, Hex(0xF6EBC8));
  } else {
    Sky(cr, w, h, Hex(0x6FA8E0), Hex(0xD7ECF6));
    for (int i = 0; i < 6; ++i) Cloud(cr, dice.Real(0, w), dice.Real(h * 0.05, h * 0.3), dice.Real(30, 70), kWhite, 0.85);
  }
  // Far roofs.
  const Rgb far = night ? Hex(0x1B1A30) : Hex(0x8E9BB3);
  for (double x = -40; x < w; x += dice.Real(120, 200)) {
    const double rw = dice.Real(160, 260), top = h * dice.Real(0.36, 0.44);
    Roof(cr, x, top, rw, h * 0.06, far);
    cairo_rectangle(cr, x, top + h * 0.06, rw, h * 0.2);
    SetColour(cr, far);
    cairo_fill(cr);
  }
  const double ground = h * 0.8;
  static const char* kSigns[] = {"米", "茶", "薬", "呉服", "よろず", "酒", "団子"};
  int k = 0;
  for (double x = -60; x < w; x += w / 5.2, ++k) {
    ShopFront(cr, dice, x, ground, w / 5.2 - 8, h * 0.42, p, fonts, kSigns[k % 7]);
  }
  // The street.
  cairo_rectangle(cr, 0, ground, w, h - ground);
  VerticalGradient(cr, ground, h, night ? Hex(0x2C2733) : Hex(0xB89B73), night ? Hex(0x15121C) : Hex(0x8F7250));
  cairo_fill(cr);
  for (int i = 0; i < 70; ++i) {
    const double x = dice.Real(0, w), y = dice.Real(ground + 6, h);
    cairo_arc(cr, x, y, dice.Real(1, 3), 0, 2 * M_PI);
  }
  SetColour(cr, kInk, 0.18);
  cairo_fill(cr);
  // A string of lanterns across the lane.
  cairo_move_to(cr, 0, h * 0.1);
  cairo_curve_to(cr, w * 0.3, h * 0.2, w * 0.7, h * 0.2, w, h * 0.1);
  SetColour(cr, kInk, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int i = 1; i < 12; ++i) {
    const double t = i / 12.0, x = w * t;
    const double y = h * 0.1 + h * 0.1 * 4 * t * (1 - t) * 0.75 / 0.75 + 14;
    Lantern(cr, x, y, 11, night, i % 2 ? kVermilion : kCream);
  }
}

void WoodWall(cairo_t* cr, double x, double y, double w, double h, Dice& dice) {
  const double plank = 46;
  for (double px = x; px < x + w; px += plank) {
    cairo_rectangle(cr, px, y, plank - 2, h);
    SetColour(cr, Mix(kWood, kWoodDark, dice.Real(0.1, 0.5)));
    cairo_fill(cr);
    for (int g = 0; g < 6; ++g) {
      const double gx = px + dice.Real(4, plank - 6);
      cairo_move_to(cr, gx, y);
      cairo_curve_to(cr, gx + dice.Real(-6, 6), y + h * 0.3, gx + dice.Real(-6, 6), y + h * 0.7, gx, y + h);
    }
    SetColour(cr, kWoodDark, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// Jars, boxes and bundles on a shelf board.
void Shelf(cairo_t* cr, Dice& dice, double x, double y, double w) {
  cairo_rectangle(cr, x, y, w, 12);
  SetColour(cr, kWoodLight);
  cairo_fill(cr);
  cairo_rectangle(cr, x, y + 12, w, 6);
  SetColour(cr, kWoodDark);
  cairo_fill(cr);
  for (double px = x + 10; px < x + w - 40;) {
    const int kind = dice.Int(0, 2);
    const double ow = dice.Real(28, 52), oh = dice.Real(30, 64);
    const Rgb c = NamedColour(std::vector<std::string>{"vermilion", "jade", "sky", "saffron", "cream", "plum"}[size_t(dice.Int(0, 5))], kCream);
    if (kind == 0) {  // a jar
      cairo_move_to(cr, px + ow * 0.3, y);
      cairo_curve_to(cr, px - ow * 0.1, y - oh * 0.3, px, y - oh, px + ow * 0.3, y - oh);
      cairo_line_to(cr, px + ow * 0.7, y - oh);
      cairo_curve_to(cr, px + ow, y - oh, px + ow * 1.1, y - oh * 0.3, px + ow * 0.7, y);
      cairo_close_path(cr);
      VerticalGradient(cr, y - oh, y, Mix(c, kWhite, 0.2), Mix(c, kBlack, 0.35));
      cairo_fill(cr);
    } else if (kind == 1) {  // a box
      cairo_rectangle(cr, px, y - oh * 0.7, ow, oh * 0.7);
      SetColour(cr, Mix(c, kWood, 0.6));
      cairo_fill_preserve(cr);
      SetColour(cr, kInk, 0.5);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    } else {  // a wrapped bundle
      cairo_arc(cr, px + ow / 2, y - oh * 0.35, oh * 0.35, 0, 2 * M_PI);
      SetColour(cr, c);
      cairo_fill(cr);
      cairo_move_to(cr, px + ow / 2 - 8, y - oh * 0.7);
      cairo_line_to(cr, px + ow / 2 + 8, y - oh * 0.78);
      SetColour(cr, kInk, 0.6);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
    px += ow + dice.Real(6, 18);
  }
}

// Inside the old general store: wooden walls, shelves, a window of morning light, the counter.
void ShopInterior(cairo_t* cr, double w, double h, uint32_t seed) {
  Dice dice(seed);
  WoodWall(cr, 0, 0, w, h, dice);
  // A paper window on the right with light falling in.
  const double wx = w * 0.68, wy = h * 0.12, ww = w * 0.24, wh = h * 0.34;
  cairo_rectangle(cr, wx, wy, ww, wh);
  SetColour(cr, Hex(0xFFF3D6));
  cairo_fill(cr);
  for (double k = 1; k < 4; ++k) {
    cairo_move_to(cr, wx + ww * k / 4, wy);
    cairo_line_to(cr, wx + ww * k / 4, wy + wh);
    cairo_move_to(cr, wx, wy + wh * k / 4);
    cairo_line_to(cr, wx + ww, wy + wh * k / 4);
  }
  SetColour(cr, kWoodDark);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  ClosedPath(cr, {{wx, wy + wh}, {wx + ww, wy + wh}, {wx + ww * 0.6, h}, {wx - ww * 0.9, h}});
  SetColour(cr, Hex(0xFFF1C8), 0.16);
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) Shelf(cr, dice, w * 0.04, h * (0.24 + 0.2 * i), w * 0.56);
  // The counter.
  cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
  VerticalGradient(cr, h * 0.8, h, kWoodLight, kWoodDark);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, h * 0.8, w, 6);
  SetColour(cr, Hex(0xD9A872));
  cairo_fill(cr);
  Lantern(cr, w * 0.62, h * 0.1, 22, true, kCream);
}

// The castle of the black doll empire under a red moon.
void Castle(cairo_t* cr, double w, double h) {
  Dice dice(44);
  Sky(cr, w, h, Hex(0x120812), Hex(0x3A1420));
  Moon(cr, w * 0.7, h * 0.22, h * 0.11, Hex(0xE0614F));
  const Rgb dark = Hex(0x0A070C);
  // The keep: stacked roofs.
  const double cx = w * 0.42, base = h * 0.82;
  for (int tier = 0; tier < 5; ++tier) {
    const double tw = w * (0.36 - tier * 0.06), th = h * 0.11;
    const double top = base - (tier + 1) * th;
    cairo_rectangle(cr, cx - tw * 0.42, top + th * 0.35, tw * 0.84, th * 0.65);
    SetColour(cr, dark);
    cairo_fill(cr);
    Roof(cr, cx - tw / 2, top, tw, th * 0.4, Hex(0x1A1016));
    for (int k = 0; k < 3 + (4 - tier); ++k) {
      const double wx = cx - tw * 0.36 + k * tw * 0.72 / (2.0 + (4 - tier));
      cairo_rectangle(cr, wx, top + th * 0.55, 6, 9);
      SetColour(cr, Hex(0xE0614F), dice.Real(0.4, 0.9));
      cairo_fill(cr);
    }
  }
  // Stone base and mist.
  ClosedPath(cr, {{cx - w * 0.3, h}, {cx - w * 0.22, base}, {cx + w * 0.22, base}, {cx + w * 0.3, h}});
  SetColour(cr, Hex(0x140E12));
  cairo_fill(cr);
  for (int i = 0; i < 14; ++i) {
    Cloud(cr, dice.Real(0, w), dice.Real(h * 0.75, h), dice.Real(60, 140), Hex(0x5A3040), 0.25);
  }
}

// The stone cellar under the shop, lit by two torches.
void Cellar(cairo_t* cr, double w, double h) {
  Dice dice(55);
  cairo_rectangle(cr, 0, 0, w, h);
  SetColour(cr, Hex(0x2A2624));
  cairo_fill(cr);
  const double bh = 48;
  for (int row = 0; row * bh < h; ++row) {
    const double shift = (row % 2) ? 48 : 0;
    for (double x = -shift; x < w; x += 96) {
      RoundedRect(cr, x + 2, row * bh + 2, 92, bh - 4, 6);
      SetColour(cr, Mix(Hex(0x5A524C), Hex(0x3A3430), dice.Real(0, 1)));
      cairo_fill(cr);
    }
  }
  // The arch into the dark.
  const double ax = w / 2, aw = w * 0.22, top = h * 0.3;
  cairo_move_to(cr, ax - aw, h);
  cairo_line_to(cr, ax - aw, top + aw);
  cairo_arc(cr, ax, top + aw, aw, M_PI, 2 * M_PI);
  cairo_line_to(cr, ax + aw, h);
  cairo_close_path(cr);
  VerticalGradient(cr, top, h, Hex(0x050404), Hex(0x1A1410));
  cairo_fill(cr);
  for (double tx : {w * 0.2, w * 0.8}) {
    Glow(cr, tx, h * 0.42, 220, Hex(0xFF9A40), 0.45);
    cairo_rectangle(cr, tx - 5, h * 0.45, 10, 50);
    SetColour(cr, kWoodDark);
    cairo_fill(cr);
    cairo_move_to(cr, tx, h * 0.36);
    cairo_curve_to(cr, tx + 16, h * 0.41, tx + 10, h * 0.45, tx, h * 0.45);
    cairo_curve_to(cr, tx - 10, h * 0.45, tx - 16, h * 0.41, tx, h * 0.36);
    SetColour(cr, Hex(0xFFD070));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.3, w / 2, h / 2, w * 0.7);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The sky of the ending: dawn over the lane, petals in the wind.
void DawnSky(cairo_t* cr, double w, double h) {
  Dice dice(66);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.35, 0.62);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.98, 0.72, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.9, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  const double sx = w * 0.5, sy = h * 0.72;
  for (int i = 0; i < 18; ++i) {
    const double a = -M_PI + i * M_PI / 17;
    cairo_move_to(cr, sx, sy);
    cairo_line_to(cr, sx + std::cos(a - 0.04) * w, sy + std::sin(a - 0.04) * w);
    cairo_line_to(cr, sx + std::cos(a + 0.04) * w, sy + std::sin(a + 0.04) * w);
    cairo_close_path(cr);
  }
  SetColour(cr, kWhite, 0.08);
  cairo_fill(cr);
  Glow(cr, sx, sy, h * 0.5, Hex(0xFFF0C0), 0.8);
  for (int i = 0; i < 10; ++i) {
    Cloud(cr, dice.Real(0, w), dice.Real(h * 0.08, h * 0.55), dice.Real(40, 90), Hex(0xFFE6D8), 0.55);
  }
  const Rgb roofs = Hex(0x3A2E48);
  for (double x = -40; x < w; x += dice.Real(140, 220)) {
    const double rw = dice.Real(180, 280), top = h * dice.Real(0.8, 0.86);
    Roof(cr, x, top, rw, h * 0.05, roofs);
    cairo_rectangle(cr, x, top + h * 0.05, rw, h);
    SetColour(cr, roofs);
    cairo_fill(cr);
  }
  for (int i = 0; i < 60; ++i) {
    const double x = dice.Real(0, w), y = dice.Real(0, h * 0.9), r = dice.Real(3, 7);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, dice.Real(0, M_PI));
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Hex(0xFFC4D6), 0.85);
    cairo_fill(cr);
  }
}

// The shop at night with its shutters down and rain falling: the backdrop of game over.
void ClosedShop(cairo_t* cr, double w, double h) {
  Dice dice(77);
  Sky(cr, w, h, Hex(0x07070D), Hex(0x1B1A26));
  const double ground = h * 0.84, x = w * 0.22, sw = w * 0.56, sh = h * 0.62;
  Roof(cr, x, ground - sh - h * 0.06, sw, h * 0.1, Hex(0x1E1E28));
  cairo_rectangle(cr, x, ground - sh + h * 0.04, sw, sh - h * 0.04);
  SetColour(cr, Hex(0x2A2424));
  cairo_fill(cr);
  for (double px = x + 10; px < x + sw - 10; px += 34) {
    cairo_rectangle(cr, px, ground - sh * 0.8, 30, sh * 0.8);
    SetColour(cr, Hex(0x3A322E));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, ground, w, h - ground);
  SetColour(cr, Hex(0x0E0D14));
  cairo_fill(cr);
  for (int i = 0; i < 420; ++i) {
    const double rx = dice.Real(0, w), ry = dice.Real(0, h), len = dice.Real(12, 30);
    cairo_move_to(cr, rx, ry);
    cairo_line_to(cr, rx - len * 0.2, ry + len);
  }
  SetColour(cr, Hex(0x8A90B0), 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// ---- sheet pictures ------------------------------------------------------------------------------

// The first title layer: the night sky over the town, its top meeting its bottom so that two
// copies stacked one over the other show no seam while it rises.
void PaintTitleBack(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const double w = s.width, h = s.height;
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.08, 0.06, 0.16);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.17, 0.13, 0.32);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.06, 0.16);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  Dice dice(101);
  Stars(cr, dice, 320, w, h);
  for (int i = 0; i < 9; ++i) Cloud(cr, dice.Real(0, w), dice.Real(60, h - 60), dice.Real(40, 90), kIndigoLight, 0.25);
  Moon(cr, w * 0.8, h * 0.3, 70, Hex(0xF6EBC8));
}

// The second title layer: lanterns hanging from the top and the roofs of the lane below; the part
// under the first 720 rows is seen only while the layer sinks into place.
void PaintTitleFront(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const double w = s.width;
  Dice dice(202);
  for (int row = 0; row < 2; ++row) {
    const double y0 = 20 + row * 60;
    cairo_move_to(cr, 0, y0);
    cairo_curve_to(cr, w * 0.3, y0 + 70, w * 0.7, y0 + 70, w, y0);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 1; i < 10; ++i) {
      const double t = i / 10.0;
      const double y = y0 + 70 * 0.75 * 4 * t * (1 - t) * 0.9 + 22;
      Lantern(cr, w * t + row * 40, y, 16 - row * 3, true, i % 2 ? kVermilion : kCream);
    }
  }
  // The lane's roofs against the sky.
  const Rgb near = Hex(0x120F1E), mid = Hex(0x1E1A30);
  for (double x = -60; x < w; x += dice.Real(150, 230)) {
    const double rw = dice.Real(200, 300), top = dice.Real(470, 530);
    Roof(cr, x, top, rw, 50, mid);
    cairo_rectangle(cr, x, top + 50, rw, 1600);
    SetColour(cr, mid);
    cairo_fill(cr);
    for (int k = 0; k < 3; ++k) {
      cairo_rectangle(cr, x + dice.Real(20, rw - 40), top + dice.Real(70, 150), 18, 24);
      SetColour(cr, kGlow, dice.Real(0.5, 0.9));
      cairo_fill(cr);
    }
  }
  for (double x = -100; x < w; x += dice.Real(260, 340)) {
    const double rw = dice.Real(320, 420), top = dice.Real(760, 860);
    Roof(cr, x, top, rw, 80, near);
    cairo_rectangle(cr, x, top + 80, rw, 1600);
    SetColour(cr, near);
    cairo_fill(cr);
    Lantern(cr, x + rw * 0.2, top + 150, 22, true);
  }
  // The title draws this layer 100 pixels in from the screen's left edge: its left end fades out
  // so that the lane melts into the sky there instead of ending in a straight cut.
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 220, 0);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_rectangle(cr, 0, 0, 220, s.height);
  cairo_set_source(cr, fade);
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(fade);
  (void)fonts;
}

// Ornamental coin with a square hole, the emblem of the shop.
void Emblem(cairo_t* cr, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
  cairo_pattern_add_color_stop_rgb(p, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, Hex(0x5A3F12));
  cairo_set_line_width(cr, r * 0.06);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
  cairo_set_line_width(cr, r * 0.03);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - r * 0.24, cy - r * 0.24, r * 0.48, r * 0.48);
  SetColour(cr, kInk);
  cairo_fill(cr);
}

void PaintLogo(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const double w = s.width;
  Emblem(cr, w - 86, 84, 44);
  // The name in gold over a dark outline, with a soft light behind it.
  Glow(cr, w / 2, 150, 360, Hex(0xFFD98A), 0.18);
  cairo_save(cr);
  fonts.Use(cr, 150);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "Velnora", &ext);
  cairo_move_to(cr, (w - ext.width) / 2 - ext.x_bearing, 215);
  cairo_text_path(cr, "Velnora");
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 14);
  SetColour(cr, kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 5);
  SetColour(cr, kVermilionDark);
  cairo_stroke_preserve(cr);
  VerticalGradient(cr, 100, 215, kGoldLight, kGold);
  cairo_fill(cr);
  cairo_restore(cr);
  // The subtitle on a vermilion ribbon.
  const double ry = 300, rh = 70;
  ClosedPath(cr, {{60, ry}, {w - 60, ry}, {w - 90, ry + rh / 2}, {w - 60, ry + rh}, {60, ry + rh},
                    {90, ry + rh / 2}});
  VerticalGradient(cr, ry, ry + rh, kVermilion, kVermilionDark);
  cairo_fill_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Label(cr, fonts, "銭ヶ丘よろず屋繁盛記", w / 2, ry + 48, 40, kCream);
}

// The curtain over the title: shop cloth with the emblem in the middle; its halves part upward and
// downward.
void PaintCurtain(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const double w = s.width, h = s.height;
  cairo_rectangle(cr, 0, 0, w, h);
  VerticalGradient(cr, 0, h, kIndigo, kIndigoDeep);
  cairo_fill(cr);
  for (double x = 0; x < w; x += 40) {
    cairo_rectangle(cr, x, 0, 20, h);
    SetColour(cr, kBlack, 0.08);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  WavePattern(cr, 0, 0, w, h, 80, kGoldLight, 0.05);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, h / 2 - 3, w, 6);
  SetColour(cr, kGold);
  cairo_fill(cr);
  cairo_arc(cr, w / 2, h / 2, 150, 0, 2 * M_PI);
  SetColour(cr, kCream);
  cairo_fill(cr);
  Emblem(cr, w / 2, h / 2, 120);
  Label(cr, fonts, "よろず", w / 2, h / 2 - 150 - 24, 40, kCream);
}

void PaintStaffRollBack(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Lane(cr, s.width, s.height, true, fonts);
  cairo_rectangle(cr, 0, 0, s.width, s.height);
  SetColour(cr, kIndigoDeep, 0.45);
  cairo_fill(cr);
}

void PaintStaffRollPicture(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const double w = s.width, h = s.height;
  DawnSky(cr, w, h);
  Dice dice(9);
  const Palette p{Hex(0xEFE3C9), Hex(0x6B4528), Hex(0x4B5060), kVermilion, kSky, false};
  ShopFront(cr, dice, w * 0.2, h * 0.92, w * 0.6, h * 0.6, p, fonts, "よろず屋");
  RoundedRect(cr, 4, 4, w - 8, h - 8, 10);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

// ---- the shop floor ------------------------------------------------------------------------------

// Where the shop's fittings stand around the floor, in screen pixels. The main screen draws this
// picture first; the field mask keeps the floor tiles and the people off these boxes, so that the
// back wall's shelves, the entrance on the left (where the visitors come in), the counter on the
// right and the barrels by the door show through.
struct FloorBox {
  double x, y, w, h;
};
constexpr FloorBox kBackWall{16, 97, 1264, 64};
constexpr FloorBox kEntrance{16, 161, 48, 559};
constexpr FloorBox kCounter{1168, 161, 112, 144};
constexpr FloorBox kBarrels{64, 161, 48, 48};
constexpr FloorBox kFittings[] = {kBackWall, kEntrance, kCounter, kBarrels};

// Goods on a low shelf board: the jars, boxes and bundles of a shelf at a little over half size.
void SmallShelf(cairo_t* cr, Dice& dice, double x, double y, double w) {
  constexpr double kScale = 0.5;
  cairo_save(cr);
  cairo_scale(cr, kScale, kScale);
  Shelf(cr, dice, x / kScale, y / kScale, w / kScale);
  cairo_restore(cr);
}

// The shop's entrance: an open doorway with the street's light, a shop curtain over it and a
// stone step.
void Entrance(cairo_t* cr, const Fonts& fonts, const FloorBox& b) {
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  VerticalGradient(cr, b.y, b.y + b.h, Hex(0xF6E7C0), Hex(0xC9B48A));
  cairo_fill(cr);
  for (double px : {b.x, b.x + b.w - 8}) {
    cairo_rectangle(cr, px, b.y, 8, b.h);
    SetColour(cr, kWoodDark);
    cairo_fill(cr);
  }
  // The curtain: three indigo panels with the shop's mark, cut from the top.
  const double cw = (b.w - 16) / 2;
  for (int k = 0; k < 2; ++k) {
    cairo_rectangle(cr, b.x + 8 + k * cw + 1, b.y, cw - 2, 110);
    SetColour(cr, Hex(0x2D3A73));
    cairo_fill(cr);
  }
  VerticalLabel(cr, fonts, "商い", b.x + b.w / 2, b.y + 28, 22, kCream, 2);
  // The step at the threshold, every few cells down the doorway.
  for (double y = b.y + 150; y < b.y + b.h; y += 144) {
    RoundedRect(cr, b.x + 10, y, b.w - 20, 20, 4);
    SetColour(cr, Hex(0x8E8A80));
    cairo_fill(cr);
  }
}

// The counter: a wooden desk with a lattice screen, an abacus, a cash box and a beckoning cat.
void Counter(cairo_t* cr, const FloorBox& b) {
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  VerticalGradient(cr, b.y, b.y + b.h, kWoodLight, kWoodDark);
  cairo_fill(cr);
  cairo_rectangle(cr, b.x, b.y, b.w, 12);
  SetColour(cr, Hex(0xD9A872));
  cairo_fill(cr);
  // The lattice screen on the desk's front.
  for (double lx = b.x + 10; lx < b.x + b.w - 4; lx += 14) {
    cairo_move_to(cr, lx, b.y + 40);
    cairo_line_to(cr, lx, b.y + b.h - 10);
  }
  for (double ly = b.y + 40; ly < b.y + b.h - 6; ly += 18) {
    cairo_move_to(cr, b.x + 8, ly);
    cairo_line_to(cr, b.x + b.w - 6, ly);
  }
  SetColour(cr, kWoodDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The abacus on the top.
  RoundedRect(cr, b.x + 8, b.y + 14, 56, 22, 3);
  SetColour(cr, kWoodDark);
  cairo_fill(cr);
  for (int row = 0; row < 2; ++row)
    for (int bead = 0; bead < 6; ++bead) {
      cairo_arc(cr, b.x + 14 + bead * 9, b.y + 20 + row * 10, 3.2, 0, 2 * M_PI);
      SetColour(cr, Hex(0xC98A4B));
      cairo_fill(cr);
    }
  // The cash box.
  cairo_rectangle(cr, b.x + 72, b.y + 14, 30, 22);
  SetColour(cr, kVermilionDark);
  cairo_fill(cr);
  cairo_rectangle(cr, b.x + 80, b.y + 22, 14, 4);
  SetColour(cr, kGold);
  cairo_fill(cr);
  // The beckoning cat, on the desk's end.
  const double cx = b.x + b.w - 24, cy = b.y + b.h - 26;
  cairo_arc(cr, cx, cy, 14, 0, 2 * M_PI);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy - 20, 11, 0, 2 * M_PI);
  cairo_fill(cr);
  for (double ex : {-7.0, 7.0}) {
    ClosedPath(cr, {{cx + ex - 4, cy - 26}, {cx + ex * 1.3, cy - 36}, {cx + ex + 4, cy - 26}});
  }
  cairo_fill(cr);
  cairo_arc(cr, cx + 14, cy - 12, 5, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy - 6, 4, 0, 2 * M_PI);
  SetColour(cr, kGold);
  cairo_fill(cr);
  for (double ex : {-4.0, 4.0}) {
    cairo_arc(cr, cx + ex, cy - 21, 1.6, 0, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, cx - 14, cy - 12, 28, 3);
  SetColour(cr, kVermilion);
  cairo_fill(cr);
}

// Two barrels by the door, one with umbrellas in it.
void Barrels(cairo_t* cr, const FloorBox& b) {
  cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  SetColour(cr, Hex(0x6B4A2E));
  cairo_fill(cr);
  for (int k = 0; k < 2; ++k) {
    const double bx = b.x + 4 + k * 22, by = b.y + 14 + k * 6;
    RoundedRect(cr, bx, by, 20, b.h - 18 - k * 6, 5);
    VerticalGradient(cr, by, b.y + b.h, kWoodLight, kWoodDark);
    cairo_fill(cr);
    for (double hy : {by + 5.0, b.y + b.h - 10.0}) {
      cairo_rectangle(cr, bx, hy, 20, 3);
      SetColour(cr, kInk, 0.6);
      cairo_fill(cr);
    }
  }
  for (int u = 0; u < 3; ++u) {
    cairo_move_to(cr, b.x + 8 + u * 4, b.y + 16);
    cairo_line_to(cr, b.x + 4 + u * 6, b.y + 2);
  }
  SetColour(cr, kVermilion);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

// The floor boards in the shadow of a closed shop, a board to each half of a field cell's height
// (the floor tiles lay the light over them). Board ends fall anywhere along a row.
constexpr double kFloorTop = 97, kFloorBoard = 24;
void FloorBoards(cairo_t* cr, Dice& dice, double w, double h) {
  for (double y = kFloorTop; y < h; y += kFloorBoard) {
    for (double x = dice.Real(-200, 0); x < w;) {
      const double length = dice.Real(150, 330);
      cairo_rectangle(cr, x, y, length - 1, kFloorBoard);
      SetColour(cr, Mix(Hex(0x6A482E), Hex(0x5A3C26), dice.Real(0, 1)));
      cairo_fill(cr);
      for (int g = 0; g < 2; ++g) {  // the grain
        const double gy = y + dice.Real(5, kFloorBoard - 5);
        cairo_move_to(cr, x + 6, gy);
        cairo_curve_to(cr, x + length * 0.3, gy + dice.Real(-3, 3), x + length * 0.7, gy + dice.Real(-3, 3),
                       x + length - 8, gy);
      }
      SetColour(cr, kWoodDark, 0.45);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      x += length;
    }
  }
}

// What lies about on the shop floor. It is painted under the floor's light, so the people walk
// over it and nothing on it stands in their way: the lanterns' light on the boards, a straw mat
// and a braided rug by the door, a cushion near the counter, petals blown in from the street and a
// handbill someone dropped.
void FloorProps(cairo_t* cr, Dice& dice) {
  // The lanterns' light where the back wall meets the floor.
  for (double lx : {300.0, 980.0}) {
    cairo_save(cr);
    cairo_translate(cr, lx, 176);
    cairo_scale(cr, 170, 52);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, 176, 4, lx, 176, 170);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.78, 0.45, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.78, 0.45, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // A straw mat with black cloth edges.
  {
    const double x = 430, y = 338, w = 194, h = 118;
    cairo_rectangle(cr, x, y, w, h);
    SetColour(cr, Hex(0xB8A868));
    cairo_fill(cr);
    for (double ly = y + 4; ly < y + h; ly += 4) {
      cairo_move_to(cr, x + 10, ly);
      cairo_line_to(cr, x + w - 10, ly);
    }
    SetColour(cr, Hex(0x8A7A44), 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double ex : {x, x + w - 10}) {
      cairo_rectangle(cr, ex, y, 10, h);
      SetColour(cr, Hex(0x22202A));
      cairo_fill(cr);
    }
  }
  // A round braided rug in rings of indigo, cream and vermilion.
  {
    const double cx = 200, cy = 500;
    const Rgb rings[] = {Hex(0x2D3A73), kCream, kVermilion, Hex(0x2D3A73), kCream, kVermilion};
    for (int k = 0; k < 6; ++k) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, 1.25, 1);
      cairo_arc(cr, 0, 0, 60 - k * 10, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColour(cr, Mix(rings[k], kWood, 0.25));
      cairo_fill(cr);
    }
  }
  // A square floor cushion, set down askew near the counter.
  {
    cairo_save(cr);
    cairo_translate(cr, 1080, 380);
    cairo_rotate(cr, 0.2);
    RoundedRect(cr, -34, -34, 68, 68, 10);
    SetColour(cr, Hex(0x8E2A2A));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x5A1A1A));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double t : {-1.0, 1.0}) {  // the tufts at the corners and the middle
      for (double v : {-1.0, 1.0}) {
        cairo_arc(cr, t * 22, v * 22, 3, 0, 2 * M_PI);
        SetColour(cr, kGold);
        cairo_fill(cr);
      }
    }
    cairo_arc(cr, 0, 0, 4, 0, 2 * M_PI);
    SetColour(cr, kGold);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // Petals blown in through the door.
  for (int k = 0; k < 16; ++k) {
    const double px = 80 + dice.Real(0, 220) * dice.Real(0.4, 1), py = dice.Real(240, 600);
    cairo_save(cr);
    cairo_translate(cr, px, py);
    cairo_rotate(cr, dice.Real(0, M_PI));
    cairo_scale(cr, 6, 3.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Hex(0xF6B8C8));
    cairo_fill(cr);
  }
  // A dropped handbill.
  {
    cairo_save(cr);
    cairo_translate(cr, 800, 540);
    cairo_rotate(cr, -0.35);
    cairo_rectangle(cr, -26, -34, 52, 68);
    SetColour(cr, kCream);
    cairo_fill(cr);
    cairo_rectangle(cr, -18, -26, 36, 14);
    SetColour(cr, kVermilion);
    cairo_fill(cr);
    for (int k = 0; k < 4; ++k) {
      cairo_move_to(cr, -18, -2 + k * 8);
      cairo_line_to(cr, 18 - (k % 2) * 10, -2 + k * 8);
    }
    SetColour(cr, kInk, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

// The main screen's backdrop: the shop around its floor.
void PaintMainBackground(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Dice dice(7);
  WoodWall(cr, 0, 0, s.width, s.height, dice);
  Dice floorDice(11);  // a dice of its own, so that the shelves keep their goods
  FloorBoards(cr, floorDice, s.width, s.height);
  FloorProps(cr, floorDice);
  // The back wall: two boards of goods under hanging lanterns and the shop's sign.
  const FloorBox& wall = kBackWall;
  cairo_rectangle(cr, wall.x, wall.y - 14, wall.w, wall.h + 14);
  VerticalGradient(cr, wall.y - 14, wall.y + wall.h, Hex(0x6E4B2F), Hex(0x4A3020));
  cairo_fill(cr);
  SmallShelf(cr, dice, 70, wall.y + 30, 1090);
  SmallShelf(cr, dice, 70, wall.y + wall.h - 4, 1090);
  Plate(cr, 566, wall.y + 4, 148, 26, kWoodDark, 6);
  LabelInBox(cr, fonts, "よろず屋", 566, wall.y + 4, 148, 26, 20, kGoldLight, 2);
  for (double lx : {300.0, 980.0}) Lantern(cr, lx, wall.y + 14, 9, true, kVermilion);
  Entrance(cr, fonts, kEntrance);
  Counter(cr, kCounter);
  Barrels(cr, kBarrels);
  // A shadow where the floor meets the fittings.
  cairo_rectangle(cr, wall.x, wall.y + wall.h, wall.w, 6);
  SetColour(cr, kInk, 0.35);
  cairo_fill(cr);
}

struct NamedPainter {
  const char* name;
  Painter paint;
};

constexpr NamedPainter kPainters[] = {
    {"titleback", PaintTitleBack},         {"titlefront", PaintTitleFront},
    {"logo", PaintLogo},                   {"curtain", PaintCurtain},
    {"staffrollback", PaintStaffRollBack}, {"staffrollpicture", PaintStaffRollPicture},
    {"mainbackground", PaintMainBackground},
};

// ---- files -----------------------------------------------------------------------------------------

using Backdrop = void (*)(cairo_t*, double, double, const Fonts&);

bool WriteBackground(const std::string& path, Backdrop paint, const Fonts& fonts) {
  Canvas canvas(1280, 720);
  paint(canvas.cr(), 1280, 720, fonts);
  return canvas.WriteJpeg(path, 90);
}

void LaneDay(cairo_t* cr, double w, double h, const Fonts& fonts) { Lane(cr, w, h, false, fonts); }
void LaneNight(cairo_t* cr, double w, double h, const Fonts& fonts) { Lane(cr, w, h, true, fonts); }
void Interior(cairo_t* cr, double w, double h, const Fonts&) { ShopInterior(cr, w, h, 3); }
void CastleBackdrop(cairo_t* cr, double w, double h, const Fonts&) { Castle(cr, w, h); }
void CellarBackdrop(cairo_t* cr, double w, double h, const Fonts&) { Cellar(cr, w, h); }
void DawnBackdrop(cairo_t* cr, double w, double h, const Fonts&) { DawnSky(cr, w, h); }
void ClosedShopBackdrop(cairo_t* cr, double w, double h, const Fonts&) { ClosedShop(cr, w, h); }
// The staff roll's backdrop again, for the screen that rests after the roll.
void StaffRollBackdrop(cairo_t* cr, double w, double h, const Fonts& fonts) {
  Lane(cr, w, h, true, fonts);
  cairo_rectangle(cr, 0, 0, w, h);
  SetColour(cr, kIndigoDeep, 0.45);
  cairo_fill(cr);
}

// The title card of the prologue: a paper scroll with the chapter's name.
// It fills the screen; the card stands in its upper part, above the narration window.
bool WriteTitleCard(const std::string& path, const Fonts& fonts) {
  Canvas canvas(1280, 720);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, 1280, 720);
  SetColour(cr, kInk);
  cairo_fill(cr);
  // The prologue's narration window covers the screen from y 470 down: the scroll keeps above it.
  cairo_translate(cr, 240, 0);
  RoundedRect(cr, 90, 40, 620, 400, 6);
  VerticalGradient(cr, 40, 440, kCream, kCreamShade);
  cairo_fill(cr);
  for (double x : {70.0, 710.0}) {
    RoundedRect(cr, x, 24, 20, 432, 8);
    SetColour(cr, kWoodDark);
    cairo_fill(cr);
  }
  Emblem(cr, 400, 140, 60);
  Label(cr, fonts, "序章", 400, 300, 72, kInk, Align::kCentre, 0);
  Label(cr, fonts, "銭ヶ丘横丁", 400, 380, 40, kVermilionDark, Align::kCentre, 0);
  return canvas.WritePng(path, false);
}

bool WriteNowLoading(const std::string& path, const Fonts& fonts) {
  Canvas canvas(1280, 720);
  cairo_t* cr = canvas.cr();
  Sky(cr, 1280, 720, kIndigoDeep, kInk);
  for (int i = 0; i < 3; ++i) Emblem(cr, 1000 + i * 70, 620, 26);
  Label(cr, fonts, "Now Loading", 960, 690, 34, kCream, Align::kRight);
  return canvas.WritePng(path, false);
}

// The loading picture, shown before any table is read: an awning, three coins and the name.
bool WriteLoading(const std::string& path, const Fonts& fonts) {
  Canvas canvas(900, 600);
  cairo_t* cr = canvas.cr();
  Sky(cr, 900, 600, Hex(0x33192A), Hex(0x0D080F));
  for (int i = 0; i < 12; ++i) {
    cairo_rectangle(cr, i * 75.0, 0, 75, 46);
    SetColour(cr, i % 2 == 0 ? kVermilion : kCream);
    cairo_fill(cr);
    cairo_arc(cr, i * 75.0 + 37.5, 46, 37.5, 0, M_PI);
    cairo_fill(cr);
  }
  Emblem(cr, 330, 300, 44);
  Emblem(cr, 450, 280, 56);
  Emblem(cr, 570, 300, 44);
  Label(cr, fonts, "Velnora", 450, 440, 64, kGoldLight, Align::kCentre, 3);
  Label(cr, fonts, "ただいま開店準備中…", 450, 510, 30, kCream, Align::kCentre, 0);
  return canvas.WritePng(path, false);
}

// The field mask: white where the floor and the people on it may show, black over the status bar
// above the field, the strip left of it and the shop's fittings around the floor.
bool WriteMainMask(const std::string& path) {
  Canvas canvas(1280, 720);
  cairo_t* cr = canvas.cr();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  SetColour(cr, kBlack);
  cairo_paint(cr);
  cairo_rectangle(cr, 16, 97, 1280 - 16, 720 - 97);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  for (const FloorBox& b : kFittings) cairo_rectangle(cr, b.x, b.y, b.w, b.h);
  SetColour(cr, kBlack);
  cairo_fill(cr);
  return canvas.WritePng(path, false);
}

// ---- effects and lights --------------------------------------------------------------------------

void Star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double turn) {
  for (int i = 0; i < points * 2; ++i) {
    const double a = turn + i * M_PI / points, r = (i % 2) ? r2 : r1;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// Twenty effect pictures (128 x 128): sparks, rings, slashes, puffs and marks for the field and
// the conversations.
void PaintEffect(cairo_t* cr, int n, double s) {
  const double c = s / 2;
  Dice dice(uint32_t(500 + n));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (n) {
    case 1:  // white spark
      Glow(cr, c, c, c, kWhite, 0.6);
      Star(cr, c, c, c * 0.9, c * 0.12, 4, 0);
      SetColour(cr, kWhite);
      cairo_fill(cr);
      break;
    case 2:  // gold burst
      Glow(cr, c, c, c, kGlow, 0.7);
      Star(cr, c, c, c * 0.85, c * 0.3, 8, 0.2);
      SetColour(cr, kGoldLight);
      cairo_fill(cr);
      break;
    case 3:  // ring
      cairo_arc(cr, c, c, c * 0.75, 0, 2 * M_PI);
      cairo_set_line_width(cr, c * 0.12);
      SetColour(cr, kGlow, 0.9);
      cairo_stroke(cr);
      break;
    case 4:  // slash
      cairo_move_to(cr, s * 0.12, s * 0.85);
      cairo_curve_to(cr, s * 0.4, s * 0.5, s * 0.6, s * 0.3, s * 0.9, s * 0.12);
      cairo_set_line_width(cr, s * 0.08);
      SetColour(cr, kWhite, 0.95);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, s * 0.18);
      SetColour(cr, kSky, 0.4);
      cairo_stroke(cr);
      break;
    case 5:  // hit stars
      for (int i = 0; i < 5; ++i) {
        Star(cr, dice.Real(s * 0.2, s * 0.8), dice.Real(s * 0.2, s * 0.8), dice.Real(10, 22), 5, 5, dice.Real(0, 1));
        SetColour(cr, kSaffron);
        cairo_fill(cr);
      }
      break;
    case 6:  // smoke puff
      for (int i = 0; i < 7; ++i) {
        cairo_arc(cr, c + dice.Real(-30, 30), c + dice.Real(-20, 24), dice.Real(18, 30), 0, 2 * M_PI);
        SetColour(cr, Hex(0xD8D4DE), 0.55);
        cairo_fill(cr);
      }
      break;
    case 7:  // heart
      cairo_move_to(cr, c, s * 0.8);
      cairo_curve_to(cr, s * 0.1, s * 0.5, s * 0.2, s * 0.15, c, s * 0.35);
      cairo_curve_to(cr, s * 0.8, s * 0.15, s * 0.9, s * 0.5, c, s * 0.8);
      SetColour(cr, Hex(0xFF6E8A));
      cairo_fill(cr);
      break;
    case 8:  // coin sparkle
      Emblem(cr, c, c, c * 0.45);
      for (int i = 0; i < 4; ++i) {
        Star(cr, c + std::cos(i * M_PI / 2 + 0.7) * c * 0.75, c + std::sin(i * M_PI / 2 + 0.7) * c * 0.75, 12, 3, 4, 0);
        SetColour(cr, kWhite);
        cairo_fill(cr);
      }
      break;
    case 9:  // music note
      cairo_arc(cr, c - 10, s * 0.72, 14, 0, 2 * M_PI);
      cairo_rectangle(cr, c + 1, s * 0.2, 6, s * 0.52);
      cairo_rectangle(cr, c + 1, s * 0.2, 30, 10);
      SetColour(cr, kSky);
      cairo_fill(cr);
      break;
    case 10:  // sweat drop
      cairo_move_to(cr, c, s * 0.15);
      cairo_curve_to(cr, c + 30, s * 0.5, c + 30, s * 0.8, c, s * 0.8);
      cairo_curve_to(cr, c - 30, s * 0.8, c - 30, s * 0.5, c, s * 0.15);
      SetColour(cr, Hex(0x9AD4FF));
      cairo_fill_preserve(cr);
      SetColour(cr, Hex(0x3A78B0));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      break;
    case 11:  // anger mark
      cairo_set_line_width(cr, 10);
      SetColour(cr, kVermilion);
      for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, i * M_PI / 2);
        cairo_arc(cr, 28, 28, 20, M_PI, 1.5 * M_PI);
        cairo_stroke(cr);
        cairo_restore(cr);
      }
      break;
    case 12:  // question mark
    case 13: {  // exclamation mark
      cairo_new_path(cr);
      const double x = c;
      cairo_set_line_width(cr, 12);
      SetColour(cr, n == 12 ? kSky : kSaffron);
      if (n == 12) {
        cairo_arc(cr, x, s * 0.36, 22, M_PI, 2.2 * M_PI);
        cairo_line_to(cr, x, s * 0.62);
      } else {
        cairo_move_to(cr, x, s * 0.15);
        cairo_line_to(cr, x, s * 0.62);
      }
      cairo_stroke(cr);
      cairo_arc(cr, x, s * 0.8, 8, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    }
    case 14:  // lightning
      ClosedPath(cr, {{s * 0.55, s * 0.05}, {s * 0.25, s * 0.55}, {s * 0.48, s * 0.55}, {s * 0.35, s * 0.95},
                        {s * 0.78, s * 0.4}, {s * 0.55, s * 0.4}});
      SetColour(cr, Hex(0xFFF27A));
      cairo_fill(cr);
      break;
    case 15:  // petals
      for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        cairo_translate(cr, dice.Real(20, s - 20), dice.Real(20, s - 20));
        cairo_rotate(cr, dice.Real(0, M_PI));
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, 12, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Hex(0xFFB8CE));
        cairo_fill(cr);
      }
      break;
    case 16:  // splash
      for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5 + 0.2;
        cairo_arc(cr, c + std::cos(a) * c * 0.6, c + std::sin(a) * c * 0.6, 7, 0, 2 * M_PI);
        SetColour(cr, Hex(0x7FC8FF), 0.85);
        cairo_fill(cr);
      }
      break;
    case 17:  // flame
      Glow(cr, c, s * 0.6, c, Hex(0xFF8A30), 0.6);
      cairo_move_to(cr, c, s * 0.1);
      cairo_curve_to(cr, c + 40, s * 0.45, c + 40, s * 0.85, c, s * 0.85);
      cairo_curve_to(cr, c - 40, s * 0.85, c - 40, s * 0.45, c, s * 0.1);
      SetColour(cr, Hex(0xFFC04A));
      cairo_fill(cr);
      break;
    case 18:  // ice crystal
      cairo_set_line_width(cr, 6);
      SetColour(cr, Hex(0xBFEFFF));
      for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, c + std::cos(i * M_PI / 3) * c * 0.8, c + std::sin(i * M_PI / 3) * c * 0.8);
        cairo_line_to(cr, c - std::cos(i * M_PI / 3) * c * 0.8, c - std::sin(i * M_PI / 3) * c * 0.8);
      }
      cairo_stroke(cr);
      break;
    case 19:  // dark swirl
      for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, c, c, c * (0.3 + 0.2 * i), i, i + 4.2);
        cairo_set_line_width(cr, 9 - 2 * i);
        SetColour(cr, Hex(0x7A3A9A), 0.8);
        cairo_stroke(cr);
      }
      break;
    default: {  // a pillar of light
      cairo_rectangle(cr, c - 18, 0, 36, s);
      cairo_pattern_t* p = cairo_pattern_create_linear(c - 18, 0, c + 18, 0);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 0);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.9, 0.9);
      cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 0.9, 0);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      break;
    }
  }
}

// Ten lights (256 x 256) for additive drawing: soft glows in the palette's colours, a ring and
// a star.
void PaintLight(cairo_t* cr, int n, double s) {
  static const Rgb kColours[] = {kWhite, kGlow, kSky, kJade, Hex(0xFF9AB8), kSaffron, kPlum, kVermilion};
  const double c = s / 2;
  if (n < 8) {
    Glow(cr, c, c, c, kColours[n], 0.9);
  } else if (n == 8) {
    cairo_arc(cr, c, c, c * 0.7, 0, 2 * M_PI);
    cairo_set_line_width(cr, c * 0.2);
    SetColour(cr, kGlow, 0.6);
    cairo_stroke(cr);
    Glow(cr, c, c, c, kGlow, 0.3);
  } else {
    Glow(cr, c, c, c * 0.6, kWhite, 0.6);
    Star(cr, c, c, c * 0.95, c * 0.08, 4, 0);
    SetColour(cr, kWhite, 0.8);
    cairo_fill(cr);
  }
}

}  // namespace

Painter FindSceneryPainter(const std::string& name) {
  for (const NamedPainter& p : kPainters) {
    if (name == p.name) return p.paint;
  }
  return nullptr;
}

bool WriteSceneryFiles(const std::string& root, const Fonts& fonts) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* folder : {"resource/bg", "resource/cg/effect", "resource/effect_light"}) {
    fs::create_directories(fs::path(root) / folder, ec);
  }
  struct Background {
    const char* name;
    Backdrop paint;
  };
  // The chapter and game-over backdrop, then the backgrounds the event script names.
  const Background backgrounds[] = {
      {"bg000.jpg", ClosedShopBackdrop}, {"bg001.jpg", LaneDay},        {"bg002.jpg", Interior},
      {"bg003.jpg", LaneNight},          {"bg004.jpg", CastleBackdrop}, {"bg005.jpg", CellarBackdrop},
      {"bg006.jpg", DawnBackdrop},      {"bg007.jpg", StaffRollBackdrop},
  };
  const std::string bg = root + "/resource/bg/";
  bool ok = true;
  for (const Background& b : backgrounds) ok = ok && WriteBackground(bg + b.name, b.paint, fonts);
  ok = ok && WriteTitleCard(bg + "card_prologue.png", fonts) && WriteNowLoading(bg + "nowloading.png", fonts) &&
       WriteLoading(bg + "loading.png", fonts) && WriteMainMask(root + "/resource/cg/main_mask.png");
  for (int n = 1; ok && n <= 20; ++n) {
    Canvas canvas(128, 128);
    PaintEffect(canvas.cr(), n, 128);
    char name[64];
    std::snprintf(name, sizeof name, "/resource/cg/effect/effect%02d.png", n);
    ok = canvas.WritePng(root + name, true);
  }
  for (int n = 0; ok && n < 10; ++n) {
    Canvas canvas(256, 256);
    PaintLight(canvas.cr(), n, 256);
    char name[64];
    std::snprintf(name, sizeof name, "/resource/effect_light/light_%02d.png", n);
    ok = canvas.WritePng(root + name, true);
  }
  if (!ok) std::fprintf(stderr, "make_pictures: cannot write the scenery under %s\n", root.c_str());
  return ok;
}

}  // namespace art
