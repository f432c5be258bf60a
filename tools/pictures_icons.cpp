// Icons (32 x 32): goods and materials as small objects on a tile, material categories on an
// indigo tile, skills as medallions with a character, and the screens' own marks. Shapes are drawn
// in a 32-unit box, so a larger icon size scales them.
#include <algorithm>  // min
#include <cmath>      // arcs
#include <string>     // names
#include <utility>    // pairs of points

#include "pictures_painters.h"

namespace art {
namespace {

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Fills the current path in `c` (lighter at the top) and outlines it in ink.
void Solid(cairo_t* cr, Rgb c, double y0 = 4, double y1 = 28) {
  VerticalGradient(cr, y0, y1, Mix(c, kWhite, 0.3), Mix(c, kBlack, 0.2));
  cairo_fill_preserve(cr);
  SetColour(cr, kInk, 0.85);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// The objects, each in the 32-unit box, in colour `c`.
void Shape(cairo_t* cr, const std::string& shape, Rgb c) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (shape == "riceball") {
    cairo_move_to(cr, 16, 5);
    cairo_curve_to(cr, 24, 5, 28, 22, 26, 25);
    cairo_curve_to(cr, 24, 28, 8, 28, 6, 25);
    cairo_curve_to(cr, 4, 22, 8, 5, 16, 5);
    Solid(cr, kWhite);
    cairo_rectangle(cr, 11, 18, 10, 9);
    Solid(cr, Hex(0x2E3A2E));
  } else if (shape == "egg") {
    Ellipse(cr, 16, 17, 8.5, 11);
    Solid(cr, c);
  } else if (shape == "fish") {
    Ellipse(cr, 14, 16, 10, 6);
    Solid(cr, c);
    cairo_move_to(cr, 23, 16);
    cairo_line_to(cr, 29, 10);
    cairo_line_to(cr, 29, 22);
    cairo_close_path(cr);
    Solid(cr, c);
    cairo_arc(cr, 9, 15, 1.4, 0, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "lobster") {
    Ellipse(cr, 16, 18, 6, 10);
    Solid(cr, c);
    for (double k : {-1.0, 1.0}) {
      Ellipse(cr, 16 + k * 8, 8, 3.5, 4.5);
      Solid(cr, c);
      Line(cr, 16 + k * 3, 10, 16 + k * 11, 3, kInk, 1);
    }
  } else if (shape == "bowl") {
    cairo_move_to(cr, 4, 14);
    cairo_line_to(cr, 28, 14);
    cairo_curve_to(cr, 28, 24, 22, 28, 16, 28);
    cairo_curve_to(cr, 10, 28, 4, 24, 4, 14);
    Solid(cr, c, 14, 28);
    Ellipse(cr, 16, 14, 12, 3.5);
    Solid(cr, Hex(0xE8D7B0), 10, 18);
  } else if (shape == "dango") {
    Line(cr, 6, 28, 27, 5, kWoodDark, 2);
    const Rgb colours[] = {Hex(0xF4A6B8), kWhite, Hex(0x9ACB7A)};
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, 10 + i * 6, 23 - i * 6.5, 5, 0, 2 * M_PI);
      Solid(cr, Mix(colours[i], c, 0.25));
    }
  } else if (shape == "fruit") {
    cairo_arc(cr, 16, 18, 10, 0, 2 * M_PI);
    Solid(cr, c);
    Line(cr, 16, 8, 17, 4, kWoodDark, 2);
    Ellipse(cr, 20, 6, 4, 2);
    Solid(cr, kJade);
  } else if (shape == "broom") {
    Line(cr, 22, 4, 13, 20, kWood, 2.5);
    cairo_move_to(cr, 10, 17);
    cairo_line_to(cr, 17, 21);
    cairo_line_to(cr, 12, 30);
    cairo_line_to(cr, 3, 26);
    cairo_close_path(cr);
    Solid(cr, c);
  } else if (shape == "paper") {
    cairo_rectangle(cr, 7, 5, 18, 23);
    Solid(cr, c);
    for (int i = 0; i < 3; ++i) Line(cr, 11, 11 + i * 5, 21, 11 + i * 5, Mix(c, kInk, 0.5), 1);
  } else if (shape == "scroll") {
    cairo_rectangle(cr, 6, 8, 20, 16);
    Solid(cr, c);
    for (double x : {5.0, 27.0}) {
      cairo_rectangle(cr, x - 2, 5, 4, 22);
      Solid(cr, kWood);
    }
  } else if (shape == "fan") {
    Line(cr, 16, 18, 16, 30, kWoodDark, 2.5);
    cairo_arc(cr, 16, 14, 11, 0, 2 * M_PI);
    Solid(cr, c);
    for (int i = 0; i < 5; ++i) {
      const double a = i * M_PI / 2.5;
      Line(cr, 16, 14, 16 + 9 * std::cos(a), 14 + 9 * std::sin(a), Mix(c, kInk, 0.3), 0.8);
    }
  } else if (shape == "lantern") {
    Ellipse(cr, 16, 17, 10, 11);
    Solid(cr, c);
    for (double y : {12.0, 17.0, 22.0}) Line(cr, 8, y, 24, y, Mix(c, kInk, 0.4), 0.8);
    cairo_rectangle(cr, 11, 4, 10, 3);
    cairo_rectangle(cr, 11, 27, 10, 3);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "stone") {
    cairo_move_to(cr, 5, 22);
    cairo_curve_to(cr, 4, 12, 12, 8, 18, 9);
    cairo_curve_to(cr, 26, 10, 29, 18, 27, 23);
    cairo_curve_to(cr, 24, 28, 8, 28, 5, 22);
    Solid(cr, c);
  } else if (shape == "whetstone") {
    cairo_rectangle(cr, 4, 12, 24, 11);
    Solid(cr, c);
    cairo_rectangle(cr, 4, 21, 24, 5);
    Solid(cr, kWood);
  } else if (shape == "pot") {
    cairo_move_to(cr, 5, 12);
    cairo_line_to(cr, 27, 12);
    cairo_line_to(cr, 25, 26);
    cairo_line_to(cr, 7, 26);
    cairo_close_path(cr);
    Solid(cr, c);
    Line(cr, 3, 14, 7, 14, kInk, 2);
    Line(cr, 25, 14, 29, 14, kInk, 2);
    Ellipse(cr, 16, 10, 7, 2);
    Solid(cr, Mix(c, kBlack, 0.3));
  } else if (shape == "bottle") {
    cairo_move_to(cr, 13, 4);
    cairo_line_to(cr, 19, 4);
    cairo_line_to(cr, 19, 10);
    cairo_curve_to(cr, 26, 13, 26, 28, 16, 28);
    cairo_curve_to(cr, 6, 28, 6, 13, 13, 10);
    cairo_close_path(cr);
    Solid(cr, c);
  } else if (shape == "knife") {
    cairo_move_to(cr, 4, 20);
    cairo_line_to(cr, 22, 8);
    cairo_curve_to(cr, 25, 7, 24, 11, 22, 13);
    cairo_line_to(cr, 8, 22);
    cairo_close_path(cr);
    Solid(cr, c);
    Line(cr, 20, 16, 28, 26, kWoodDark, 4);
  } else if (shape == "cloth") {
    cairo_move_to(cr, 6, 6);
    cairo_line_to(cr, 26, 6);
    cairo_line_to(cr, 28, 26);
    cairo_line_to(cr, 4, 26);
    cairo_close_path(cr);
    Solid(cr, c);
    Line(cr, 6, 12, 27, 12, Mix(c, kWhite, 0.5), 1.5);
    Line(cr, 5, 20, 27, 20, Mix(c, kWhite, 0.5), 1.5);
  } else if (shape == "kimono") {
    cairo_move_to(cr, 10, 4);
    cairo_line_to(cr, 22, 4);
    cairo_line_to(cr, 30, 12);
    cairo_line_to(cr, 24, 14);
    cairo_line_to(cr, 23, 29);
    cairo_line_to(cr, 9, 29);
    cairo_line_to(cr, 8, 14);
    cairo_line_to(cr, 2, 12);
    cairo_close_path(cr);
    Solid(cr, c);
    cairo_move_to(cr, 12, 4);
    cairo_line_to(cr, 17, 14);
    cairo_line_to(cr, 20, 4);
    SetColour(cr, kCream);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, 8, 16, 16, 4);
    Solid(cr, kGold);
  } else if (shape == "herb") {
    Line(cr, 16, 29, 16, 10, Hex(0x3E6B34), 1.6);
    for (int i = 0; i < 3; ++i) {
      for (double k : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, 16 + k * 5, 24 - i * 7);
        cairo_rotate(cr, k * 0.6);
        Ellipse(cr, 0, 0, 5, 2.6);
        cairo_restore(cr);
        Solid(cr, c);
      }
    }
  } else if (shape == "pill") {
    for (auto [x, y] : {std::pair{11.0, 13.0}, {21.0, 13.0}, {16.0, 22.0}}) {
      cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
      Solid(cr, c);
    }
  } else if (shape == "cat") {
    cairo_move_to(cr, 8, 10);
    cairo_line_to(cr, 10, 3);
    cairo_line_to(cr, 14, 8);
    cairo_line_to(cr, 18, 8);
    cairo_line_to(cr, 22, 3);
    cairo_line_to(cr, 24, 10);
    cairo_curve_to(cr, 27, 20, 26, 29, 16, 29);
    cairo_curve_to(cr, 6, 29, 5, 20, 8, 10);
    Solid(cr, c);
    Line(cr, 24, 12, 28, 6, c, 3);
    cairo_arc(cr, 16, 22, 3, 0, 2 * M_PI);
    SetColour(cr, kGold);
    cairo_fill(cr);
  } else if (shape == "gem") {
    cairo_move_to(cr, 9, 6);
    cairo_line_to(cr, 23, 6);
    cairo_line_to(cr, 28, 13);
    cairo_line_to(cr, 16, 28);
    cairo_line_to(cr, 4, 13);
    cairo_close_path(cr);
    Solid(cr, c);
    Line(cr, 4, 13, 28, 13, Mix(c, kWhite, 0.6), 1);
  } else if (shape == "orb") {
    cairo_arc(cr, 16, 16, 11, 0, 2 * M_PI);
    Solid(cr, c);
    cairo_arc(cr, 12, 12, 3, 0, 2 * M_PI);
    SetColour(cr, kWhite, 0.7);
    cairo_fill(cr);
  } else if (shape == "doll") {
    cairo_arc(cr, 16, 9, 6, 0, 2 * M_PI);
    Solid(cr, Hex(0xF6E2CF));
    cairo_move_to(cr, 10, 14);
    cairo_line_to(cr, 22, 14);
    cairo_line_to(cr, 26, 29);
    cairo_line_to(cr, 6, 29);
    cairo_close_path(cr);
    Solid(cr, c);
    cairo_arc(cr, 16, 6, 6, M_PI, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "arm") {
    Line(cr, 7, 24, 22, 9, c, 6);
    cairo_arc(cr, 24, 7, 4, 0, 2 * M_PI);
    Solid(cr, c);
    cairo_arc(cr, 14, 17, 2, 0, 2 * M_PI);
    Solid(cr, kGold);
  } else if (shape == "desk") {
    cairo_rectangle(cr, 3, 11, 26, 6);
    Solid(cr, c);
    cairo_rectangle(cr, 5, 17, 4, 11);
    cairo_rectangle(cr, 23, 17, 4, 11);
    Solid(cr, Mix(c, kBlack, 0.2));
  } else if (shape == "coins") {
    for (int i = 0; i < 3; ++i) {
      Ellipse(cr, 16, 24 - i * 6, 11, 4);
      Solid(cr, c);
    }
    cairo_rectangle(cr, 14, 10, 4, 3);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "koban") {
    for (int i = 0; i < 2; ++i) {
      Ellipse(cr, 12 + i * 8, 16 - i * 2, 7, 11);
      Solid(cr, c);
    }
  } else if (shape == "hairpin") {
    Line(cr, 6, 28, 22, 10, kGold, 2);
    for (int i = 0; i < 5; ++i) {
      cairo_arc(cr, 22 + 5 * std::cos(i * 1.26), 9 + 5 * std::sin(i * 1.26), 3, 0, 2 * M_PI);
      Solid(cr, c);
    }
  } else if (shape == "jar") {
    cairo_move_to(cr, 12, 5);
    cairo_line_to(cr, 20, 5);
    cairo_curve_to(cr, 30, 12, 28, 28, 16, 28);
    cairo_curve_to(cr, 4, 28, 2, 12, 12, 5);
    Solid(cr, c);
    Line(cr, 9, 15, 23, 15, Mix(c, kWhite, 0.5), 1.5);
  } else if (shape == "watch") {
    cairo_arc(cr, 16, 18, 10, 0, 2 * M_PI);
    Solid(cr, c);
    cairo_arc(cr, 16, 18, 7, 0, 2 * M_PI);
    Solid(cr, kCream);
    Line(cr, 16, 18, 16, 13, kInk, 1.2);
    Line(cr, 16, 18, 19, 19, kInk, 1.2);
    cairo_arc(cr, 16, 6, 2.5, 0, 2 * M_PI);
    SetColour(cr, c);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  } else if (shape == "gear") {
    for (int i = 0; i < 16; ++i) {
      const double a0 = i * M_PI / 8, r = (i % 2) ? 9 : 12;
      if (i == 0) cairo_move_to(cr, 16 + r * std::cos(a0), 16 + r * std::sin(a0));
      else cairo_line_to(cr, 16 + r * std::cos(a0), 16 + r * std::sin(a0));
      cairo_line_to(cr, 16 + r * std::cos(a0 + M_PI / 8), 16 + r * std::sin(a0 + M_PI / 8));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 16, 16, 4, 2 * M_PI, 0);
    Solid(cr, c);
  } else if (shape == "twig") {
    Line(cr, 5, 27, 27, 6, c, 2.5);
    Line(cr, 14, 19, 12, 9, c, 1.8);
    Line(cr, 20, 13, 27, 15, c, 1.5);
    Ellipse(cr, 11, 8, 3, 2);
    Solid(cr, kJade);
  } else if (shape == "plank") {
    cairo_rectangle(cr, 3, 9, 26, 7);
    Solid(cr, c);
    cairo_rectangle(cr, 5, 17, 26, 7);
    Solid(cr, Mix(c, kBlack, 0.15));
  } else if (shape == "ingot") {
    cairo_move_to(cr, 5, 24);
    cairo_line_to(cr, 9, 12);
    cairo_line_to(cr, 25, 12);
    cairo_line_to(cr, 29, 24);
    cairo_close_path(cr);
    Solid(cr, c);
  } else if (shape == "spool") {
    cairo_rectangle(cr, 9, 6, 14, 20);
    Solid(cr, c);
    for (double y : {5.0, 25.0}) {
      Ellipse(cr, 16, y + 1, 9, 2.5);
      Solid(cr, kWood);
    }
    for (double y = 10; y < 24; y += 3) Line(cr, 9, y, 23, y + 1, Mix(c, kBlack, 0.25), 0.8);
  } else if (shape == "radish") {
    cairo_move_to(cr, 10, 10);
    cairo_curve_to(cr, 10, 22, 14, 28, 16, 30);
    cairo_curve_to(cr, 18, 28, 22, 22, 22, 10);
    cairo_close_path(cr);
    Solid(cr, c);
    for (double k : {-1.0, 0.0, 1.0}) Line(cr, 16, 10, 16 + k * 6, 2, kJade, 2.5);
  } else if (shape == "mushroom") {
    cairo_rectangle(cr, 13, 14, 6, 14);
    Solid(cr, kCream);
    cairo_move_to(cr, 5, 16);
    cairo_curve_to(cr, 5, 5, 27, 5, 27, 16);
    cairo_close_path(cr);
    Solid(cr, c);
  } else if (shape == "sack") {
    cairo_move_to(cr, 11, 8);
    cairo_curve_to(cr, 2, 14, 3, 29, 16, 29);
    cairo_curve_to(cr, 29, 29, 30, 14, 21, 8);
    cairo_close_path(cr);
    Solid(cr, c);
    Line(cr, 11, 7, 21, 7, kWoodDark, 2);
    Ellipse(cr, 16, 5, 4, 2);
    Solid(cr, Mix(c, kWhite, 0.5));
  } else if (shape == "eye") {
    Ellipse(cr, 16, 16, 12, 8);
    Solid(cr, kWhite);
    cairo_arc(cr, 16, 16, 5, 0, 2 * M_PI);
    Solid(cr, c);
    cairo_arc(cr, 16, 16, 2, 0, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "charm") {
    cairo_rectangle(cr, 10, 3, 12, 26);
    Solid(cr, Hex(0xF1E6C8));
    Line(cr, 16, 7, 16, 25, c, 2);
    Line(cr, 12, 12, 20, 12, c, 1.5);
    Line(cr, 12, 18, 20, 18, c, 1.5);
  } else if (shape == "dye") {
    Ellipse(cr, 16, 20, 12, 7);
    Solid(cr, kWood);
    Ellipse(cr, 16, 17, 10, 4);
    Solid(cr, c);
  } else if (shape == "shell") {
    cairo_move_to(cr, 16, 27);
    cairo_curve_to(cr, 2, 22, 3, 6, 16, 6);
    cairo_curve_to(cr, 29, 6, 30, 22, 16, 27);
    Solid(cr, c);
    for (double k : {-6.0, 0.0, 6.0}) Line(cr, 16, 26, 16 + k, 9, Mix(c, kBlack, 0.3), 0.8);
  } else if (shape == "tea") {
    cairo_move_to(cr, 7, 10);
    cairo_line_to(cr, 25, 10);
    cairo_line_to(cr, 23, 27);
    cairo_line_to(cr, 9, 27);
    cairo_close_path(cr);
    Solid(cr, c);
    Ellipse(cr, 16, 10, 9, 2.5);
    Solid(cr, kJade);
  } else {  // a plain box, for anything without its own shape
    cairo_rectangle(cr, 6, 9, 20, 17);
    Solid(cr, c);
  }
}

void Tile(cairo_t* cr, Rgb fill, Rgb border) {
  RoundedRect(cr, 1, 1, 30, 30, 5);
  VerticalGradient(cr, 0, 32, Mix(fill, kWhite, 0.15), Mix(fill, kBlack, 0.15));
  cairo_fill_preserve(cr);
  SetColour(cr, border);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Scales the 32-unit box to the icon's size.
void Box(cairo_t* cr, const PictureEntry& s) { cairo_scale(cr, s.width / 32.0, s.height / 32.0); }

Rgb Colour(const PictureEntry& s) {
  const std::string name = s.Option("colour", "cream");
  if (name.size() == 6 && name.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
    return Hex(uint32_t(std::stoul(name, nullptr, 16)));
  }
  return NamedColour(name, kCream);
}

// Goods: the object on a cream card.
void PaintGoods(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  Box(cr, s);
  Tile(cr, Hex(0xF2E6CC), kGold);
  Shape(cr, s.Option("shape"), Colour(s));
}

// Materials: the object on a wood tile.
void PaintMaterial(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  Box(cr, s);
  Tile(cr, Hex(0x6E4A2E), Hex(0x3A2414));
  Shape(cr, s.Option("shape"), Colour(s));
}

// Material categories: the object on an indigo tile.
void PaintCategory(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  Box(cr, s);
  Tile(cr, kIndigoLight, kGold);
  Shape(cr, s.Option("shape"), Colour(s));
}

// A medallion with one character: skills, departments, attributes and numbers.
void PaintMedal(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Box(cr, s);
  const Rgb c = Colour(s);
  cairo_arc(cr, 16, 16.5, 14.5, 0, 2 * M_PI);
  SetColour(cr, kBlack, 0.4);
  cairo_fill(cr);
  cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
  VerticalGradient(cr, 2, 30, Mix(c, kWhite, 0.3), Mix(c, kBlack, 0.3));
  cairo_fill_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  LabelInBox(cr, fonts, s.label, 2, 2, 28, 28, 19, kCream, 1.5);
}

// The screens' marks.
void PaintMark(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Box(cr, s);
  const std::string mark = s.Option("mark");
  const Rgb c = Colour(s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (mark == "clock") {
    cairo_arc(cr, 16, 16, 12, 0, 2 * M_PI);
    Solid(cr, kCream);
    Line(cr, 16, 16, 16, 8, kInk, 2);
    Line(cr, 16, 16, 21, 18, kVermilion, 2);
  } else if (mark == "achieved") {
    cairo_arc(cr, 16, 16, 13, 0, 2 * M_PI);
    Solid(cr, kGold);
    cairo_move_to(cr, 16, 6);
    for (int i = 1; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 4 : 9;
      cairo_line_to(cr, 16 + r * std::cos(a), 17 + r * std::sin(a));
    }
    cairo_close_path(cr);
    SetColour(cr, kVermilion);
    cairo_fill(cr);
  } else if (mark == "notachieved") {
    cairo_arc(cr, 16, 16, 12, 0, 2 * M_PI);
    SetColour(cr, Hex(0x6A6676));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else if (mark == "dot") {
    cairo_arc(cr, 16, 16, 8, 0, 2 * M_PI);
    Solid(cr, c);
  } else if (mark == "ring") {
    cairo_arc(cr, 16, 16, 8, 0, 2 * M_PI);
    SetColour(cr, c);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else if (mark == "stamp") {
    RoundedRect(cr, 4, 4, 24, 24, 4);
    SetColour(cr, kVermilion);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    LabelInBox(cr, fonts, s.label, 4, 4, 24, 24, 17, kVermilion, 0);
  } else if (mark == "lock") {
    cairo_arc(cr, 16, 13, 6, M_PI, 2 * M_PI);
    SetColour(cr, Hex(0xB9C0CC));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 8, 13, 16, 13, 2);
    Solid(cr, kGold);
  } else if (mark == "back" || mark == "next") {
    const double k = mark == "next" ? 1 : -1;
    cairo_move_to(cr, 16 - 7 * k, 7);
    cairo_line_to(cr, 16 + 7 * k, 16);
    cairo_line_to(cr, 16 - 7 * k, 25);
    cairo_close_path(cr);
    Solid(cr, kGold);
  }
}

struct NamedPainter {
  const char* name;
  Painter paint;
};

constexpr NamedPainter kPainters[] = {
    {"goods", PaintGoods}, {"material", PaintMaterial}, {"category", PaintCategory},
    {"medal", PaintMedal}, {"mark", PaintMark},
};

}  // namespace

Painter FindIconPainter(const std::string& name) {
  for (const NamedPainter& p : kPainters) {
    if (name == p.name) return p.paint;
  }
  return nullptr;
}

}  // namespace art
