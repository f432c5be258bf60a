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

// The scale applies only while the arc is added. Cairo stores path points in device space, so
// after the restore the path keeps its oval shape, while later strokes and gradients use the
// unscaled box.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Fills the current path in `c` (lighter at the top) and outlines it in ink.
void Solid(cairo_t* cr, Rgb c, double y0 = 4, double y1 = 28) {
  // The gradient spans y0..y1 in box units, from 30% toward white at the top to 20% toward black
  // at the bottom. Shapes outside the default band pass their own range so the shading covers
  // them.
  VerticalGradient(cr, y0, y1, Mix(c, kWhite, 0.3), Mix(c, kBlack, 0.2));
  // fill_preserve keeps the path so the same outline can be stroked. The stroke then clears the
  // path for the next shape.
  cairo_fill_preserve(cr);
  SetColour(cr, kInk, 0.85);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width) {
  // The segment is added to the current path, so any path still pending would be stroked with it,
  // and callers consume theirs first. The round cap set here stays on the context for later
  // strokes.
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Declared ahead because Shape falls back to GoodsShape for names it does not know.
void GoodsShape(cairo_t* cr, const std::string& shape, Rgb c);

// The objects, each in the 32-unit box, in colour `c`.
void Shape(cairo_t* cr, const std::string& shape, Rgb c) {
  // Round joins apply to every outline drawn afterwards.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Names are matched exactly, in the order of the branches. Later parts of each shape are drawn
  // over earlier ones, so the order of the calls is the stacking order.
  if (shape == "riceball") {
    cairo_move_to(cr, 16, 5);
    cairo_curve_to(cr, 24, 5, 28, 22, 26, 25);
    cairo_curve_to(cr, 24, 28, 8, 28, 6, 25);
    cairo_curve_to(cr, 4, 22, 8, 5, 16, 5);
    Solid(cr, kWhite);
    // The dark band is drawn after the white body so it lies over the body's lower part.
    cairo_rectangle(cr, 11, 18, 10, 9);
    Solid(cr, Hex(0x2E3A2E));
  } else if (shape == "egg") {
    Ellipse(cr, 16, 17, 8.5, 11);
    Solid(cr, c);
  } else if (shape == "fish") {
    Ellipse(cr, 14, 16, 10, 6);
    Solid(cr, c);
    // The tail is added after the body and overlaps its right end, and the ink eye goes on last.
    ClosedPath(cr, {{23, 16}, {29, 10}, {29, 22}});
    Solid(cr, c);
    cairo_arc(cr, 9, 15, 1.4, 0, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "lobster") {
    Ellipse(cr, 16, 18, 6, 10);
    Solid(cr, c);
    // k = -1 and k = 1 mirror a claw and a feeler onto each side of the centre line x = 16.
    for (double k : {-1.0, 1.0}) {
      Ellipse(cr, 16 + k * 8, 8, 3.5, 4.5);
      Solid(cr, c);
      Line(cr, 16 + k * 3, 10, 16 + k * 11, 3, kInk, 1);
    }
  } else if (shape == "dango") {
    Line(cr, 6, 28, 27, 5, kWoodDark, 2);
    // The three balls keep their own colours, moved a quarter of the way toward c. Each ball sits
    // 6 right and 6.5 up from the last, along the stick.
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
    ClosedPath(cr, {{10, 17}, {17, 21}, {12, 30}, {3, 26}});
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
    // The handle is drawn first so the disc covers its top end.
    Line(cr, 16, 18, 16, 30, kWoodDark, 2.5);
    cairo_arc(cr, 16, 14, 11, 0, 2 * M_PI);
    Solid(cr, c);
    // Five ribs 72 degrees apart reach from the centre to 9 units out, just inside the disc's
    // radius of 11.
    for (int i = 0; i < 5; ++i) {
      const double a = i * M_PI / 2.5;
      Line(cr, 16, 14, 16 + 9 * std::cos(a), 14 + 9 * std::sin(a), Mix(c, kInk, 0.3), 0.8);
    }
  } else if (shape == "lantern") {
    Ellipse(cr, 16, 17, 10, 11);
    Solid(cr, c);
    for (double y : {12.0, 17.0, 22.0}) Line(cr, 8, y, 24, y, Mix(c, kInk, 0.4), 0.8);
    // The top and bottom caps share one path and are filled together in ink.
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
    // The wooden base is drawn over the lower part of the stone.
    cairo_rectangle(cr, 4, 21, 24, 5);
    Solid(cr, kWood);
  } else if (shape == "pot") {
    ClosedPath(cr, {{5, 12}, {27, 12}, {25, 26}, {7, 26}});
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
  } else if (shape == "kimono") {
    ClosedPath(cr, {{10, 4}, {22, 4}, {30, 12}, {24, 14}, {23, 29}, {9, 29}, {8, 14}, {2, 12}});
    Solid(cr, c);
    // The collar is an open V stroked in cream, not a closed shape.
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
        // Each leaf is moved to its place and tilted 0.6 radians toward its side. Restoring before
        // Solid keeps the gradient and the outline in the plain box while the path keeps its tilt.
        // The leaf pairs sit at y 24, 17 and 10.
        cairo_save(cr);
        cairo_translate(cr, 16 + k * 5, 24 - i * 7);
        cairo_rotate(cr, k * 0.6);
        Ellipse(cr, 0, 0, 5, 2.6);
        cairo_restore(cr);
        Solid(cr, c);
      }
    }
  } else if (shape == "pill") {
    // Each circle is filled and outlined on its own, so the later ones' outlines lie over the
    // earlier circles.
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
    // The tail is drawn after the body, in the body's colour.
    Line(cr, 24, 12, 28, 6, c, 3);
    cairo_arc(cr, 16, 22, 3, 0, 2 * M_PI);
    SetColour(cr, kGold);
    cairo_fill(cr);
  } else if (shape == "gem") {
    ClosedPath(cr, {{9, 6}, {23, 6}, {28, 13}, {16, 28}, {4, 13}});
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
    // The head comes first, then the body over its bottom edge, then the hair as an upper half
    // circle over the top of the head.
    ClosedPath(cr, {{10, 14}, {22, 14}, {26, 29}, {6, 29}});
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
      // Three ovals are stacked upward at y 24, 18 and 12, each covering the one below. The square
      // hole goes on the top coin.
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
    // The crown ring is stroked rather than filled, so the case shows through it.
    cairo_arc(cr, 16, 6, 2.5, 0, 2 * M_PI);
    SetColour(cr, c);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  } else if (shape == "gear") {
    // Sixteen segments of π/8 alternate between radius 12 and radius 9. Each adds two points on
    // the same radius, so teeth and gaps have flat ends. Example: i = 0 runs at radius 12 from
    // (28, 16) to angle π/8, then i = 1 drops to radius 9.
    for (int i = 0; i < 16; ++i) {
      const double a0 = i * M_PI / 8, r = (i % 2) ? 9 : 12;
      // Only the first point starts the path, and every later point is joined to it.
      if (i == 0) cairo_move_to(cr, 16 + r * std::cos(a0), 16 + r * std::sin(a0));
      else cairo_line_to(cr, 16 + r * std::cos(a0), 16 + r * std::sin(a0));
      cairo_line_to(cr, 16 + r * std::cos(a0 + M_PI / 8), 16 + r * std::sin(a0 + M_PI / 8));
    }
    cairo_close_path(cr);
    // A new subpath keeps a line from joining the teeth to the hole. arc_negative runs the hole
    // the opposite way round, so under Cairo's default nonzero fill rule it stays empty.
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
    ClosedPath(cr, {{5, 24}, {9, 12}, {25, 12}, {29, 24}});
    Solid(cr, c);
  } else if (shape == "spool") {
    cairo_rectangle(cr, 9, 6, 14, 20);
    Solid(cr, c);
    for (double y : {5.0, 25.0}) {
      Ellipse(cr, 16, y + 1, 9, 2.5);
      Solid(cr, kWood);
    }
    // Thread lines at y 10, 13, 16, 19 and 22, each falling by 1 from left to right.
    for (double y = 10; y < 24; y += 3) Line(cr, 9, y, 23, y + 1, Mix(c, kBlack, 0.25), 0.8);
  } else if (shape == "radish") {
    cairo_move_to(cr, 10, 10);
    cairo_curve_to(cr, 10, 22, 14, 28, 16, 30);
    cairo_curve_to(cr, 18, 28, 22, 22, 22, 10);
    cairo_close_path(cr);
    Solid(cr, c);
    // Three leaves fan upward from the top of the root, 6 units apart at their tips.
    for (double k : {-1.0, 0.0, 1.0}) Line(cr, 16, 10, 16 + k * 6, 2, kJade, 2.5);
  } else if (shape == "mushroom") {
    // The stem is drawn first so the cap covers its top.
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
  } else if (shape == "coral") {  // a branch of coral
    Line(cr, 16, 29, 16, 16, c, 3.5);
    Line(cr, 16, 20, 8, 9, c, 3);
    Line(cr, 16, 17, 24, 6, c, 3);
    Line(cr, 11, 13, 13, 5, c, 2.4);
    Line(cr, 21, 11, 27, 12, c, 2.4);
    // Paler dots mark the tips of the four branches drawn above.
    for (auto [x, y] : {std::pair{8.0, 9.0}, {24.0, 6.0}, {13.0, 5.0}, {27.0, 12.0}}) {
      cairo_arc(cr, x, y, 1.8, 0, 2 * M_PI);
      SetColour(cr, Mix(c, kWhite, 0.5));
      cairo_fill(cr);
    }
  } else {
    // Any name not handled here goes on to the goods shapes.
    GoodsShape(cr, shape, c);
  }
}

// The goods, each a made thing that no material icon shows.
void GoodsShape(cairo_t* cr, const std::string& shape, Rgb c) {
  // These colours belong to the dishes and wares themselves and do not change with c.
  const Rgb rice = Hex(0xFAF6EC), plate = Hex(0xE8ECF2), lacquer = Hex(0x3A1A1A);
  // The plate's gradient spans only its own 8 units around y, so its shading matches its height.
  auto plateUnder = [&](double y) {
    Ellipse(cr, 16, y, 14, 4.5);
    Solid(cr, plate, y - 4, y + 4);
  };
  if (shape == "boiledegg") {  // two halves, the cut one showing its yolk
    Ellipse(cr, 20, 14, 7, 9);
    Solid(cr, c);
    Ellipse(cr, 12, 19, 8, 9);
    Solid(cr, kWhite);
    cairo_arc(cr, 12, 19, 4.2, 0, 2 * M_PI);
    Solid(cr, kSaffron);
  } else if (shape == "grilledfish") {  // a fish on a long plate with grill marks
    cairo_rectangle(cr, 2, 19, 28, 8);
    Solid(cr, plate, 19, 27);
    Ellipse(cr, 14, 16, 10, 5);
    Solid(cr, c);
    ClosedPath(cr, {{23, 16}, {29, 11}, {29, 21}});
    Solid(cr, c);
    // Three grill marks at x 10, 14 and 18, each slanting 2 units to the left as it goes down.
    for (double x : {10.0, 14.0, 18.0}) Line(cr, x, 12.5, x - 2, 19.5, Mix(c, kInk, 0.6), 1.2);
    cairo_arc(cr, 7, 15, 1.3, 0, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
  } else if (shape == "skewerfish") {  // a whole fish on a skewer, head up, salt on its fins
    // The skewer comes first so the fish covers the middle of it.
    Line(cr, 20, 31, 12, 1, kWood, 1.6);
    cairo_save(cr);
    // The fish is drawn in a frame moved to (16, 15) and turned by -0.26 radians. The gradient
    // ranges that follow are in that frame, so -12..10 spans the body from head to tail. The
    // restore at the end returns the box to normal.
    cairo_translate(cr, 16, 15);
    cairo_rotate(cr, -0.26);
    ClosedPath(cr, {{0, 8}, {-5.5, 15}, {5.5, 15}});
    Solid(cr, c, 8, 15);
    Ellipse(cr, 0, -1, 5.5, 11);
    Solid(cr, c, -12, 10);
    cairo_arc(cr, -1.5, -8, 1.2, 0, 2 * M_PI);
    SetColour(cr, kInk);
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{-4.0, 2.0}, {4.0, 0.0}, {0.0, 13.0}}) {
      cairo_arc(cr, x, y, 1, 0, 2 * M_PI);
      SetColour(cr, kWhite);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  } else if (shape == "fishrice") {  // a clay pot of rice with a red fish on top
    cairo_move_to(cr, 3, 15);
    cairo_line_to(cr, 29, 15);
    cairo_curve_to(cr, 29, 26, 24, 29, 16, 29);
    cairo_curve_to(cr, 8, 29, 3, 26, 3, 15);
    Solid(cr, Hex(0x5A4036), 15, 29);
    Line(cr, 1, 17, 4, 17, kInk, 2.5);
    Line(cr, 28, 17, 31, 17, kInk, 2.5);
    // The rice surface covers the pot's opening, and the fish and its tail lie on top.
    Ellipse(cr, 16, 15, 13, 4);
    Solid(cr, rice, 11, 19);
    Ellipse(cr, 15, 11, 8, 4);
    Solid(cr, c, 7, 15);
    ClosedPath(cr, {{22, 11}, {27, 7}, {27, 14}});
    Solid(cr, c, 7, 15);
  } else if (shape == "persimmons") {  // dried persimmons hung on a cord
    Line(cr, 16, 2, 16, 28, Hex(0xCDB58A), 1.2);
    for (int i = 0; i < 3; ++i) {
      Ellipse(cr, 16, 8 + i * 8.5, 6.5 - i * 0.3, 4.2);
      Solid(cr, c, 4 + i * 8.5, 12 + i * 8.5);
      Line(cr, 13, 5 + i * 8.5, 19, 5 + i * 8.5, Hex(0x4A5A2A), 1.4);
    }
  } else if (shape == "honeyjar") {  // a glass jar of fruit in syrup, its lid tied with cloth
    RoundedRect(cr, 7, 9, 18, 20, 4);
    Solid(cr, Mix(Hex(0xF0C860), kWhite, 0.35), 9, 29);
    // Each fruit piece gets a gradient band of its own height, centred on it.
    for (auto [x, y] : {std::pair{12.0, 22.0}, {20.0, 19.0}, {14.0, 15.0}}) {
      cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
      Solid(cr, c, y - 4, y + 4);
    }
    // The cloth lid is a dome closed along y = 9, with an ink tie line across its base.
    cairo_move_to(cr, 5, 9);
    cairo_curve_to(cr, 8, 3, 24, 3, 27, 9);
    cairo_close_path(cr);
    Solid(cr, kVermilion, 3, 9);
    Line(cr, 7, 9, 25, 9, kInk, 1.2);
  } else if (shape == "candyapple") {  // a glazed apple on a stick
    // The stick is drawn first so the apple covers its top.
    Line(cr, 16, 17, 16, 30, kWoodLight, 2.2);
    cairo_arc(cr, 16, 12, 9, 0, 2 * M_PI);
    Solid(cr, c, 3, 21);
    Ellipse(cr, 12, 9, 3, 2);
    SetColour(cr, kWhite, 0.85);
    cairo_fill(cr);
    Line(cr, 16, 3, 17, 1, kWoodDark, 1.5);
  } else if (shape == "soupbowl") {  // a lacquer bowl of soup with tofu and green onion
    cairo_move_to(cr, 4, 13);
    cairo_line_to(cr, 28, 13);
    cairo_curve_to(cr, 28, 24, 22, 27, 16, 27);
    cairo_curve_to(cr, 10, 27, 4, 24, 4, 13);
    Solid(cr, lacquer, 13, 27);
    // The bowl's foot sits under the rim shape, shaded over its own 3 units.
    cairo_rectangle(cr, 11, 27, 10, 2.5);
    Solid(cr, lacquer, 27, 30);
    Line(cr, 6, 17, 26, 17, kVermilion, 1.2);
    // The soup surface goes over the bowl's opening, then two tofu cubes and three onion dots on
    // top.
    Ellipse(cr, 16, 13, 12, 3.5);
    Solid(cr, c, 10, 17);
    for (double x : {11.0, 18.0}) {
      cairo_rectangle(cr, x, 11.5, 3, 2.5);
      SetColour(cr, kWhite);
      cairo_fill(cr);
    }
    for (double x : {15.0, 22.0, 8.0}) {
      cairo_arc(cr, x, 13.5, 1, 0, 2 * M_PI);
      SetColour(cr, kJade);
      cairo_fill(cr);
    }
  } else if (shape == "noodles") {  // noodles in broth with chopsticks across the bowl
    cairo_move_to(cr, 3, 14);
    cairo_line_to(cr, 29, 14);
    cairo_curve_to(cr, 29, 25, 23, 29, 16, 29);
    cairo_curve_to(cr, 9, 29, 3, 25, 3, 14);
    Solid(cr, c, 14, 29);
    for (double y : {19.0, 23.0}) Line(cr, 7, y, 25, y, Mix(c, kWhite, 0.5), 1);
    Ellipse(cr, 16, 14, 13, 3.8);
    Solid(cr, Hex(0xC8944A), 10, 18);
    // The four noodle curls are collected in one path and stroked together in the colour set after
    // the loop.
    for (int i = 0; i < 4; ++i) {
      cairo_move_to(cr, 7 + i * 5, 13);
      cairo_curve_to(cr, 8 + i * 5, 11, 10 + i * 5, 16, 11 + i * 5, 14);
    }
    SetColour(cr, Hex(0xFFF8E8));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Two chopsticks cross the bowl, the dark one above the light one.
    Line(cr, 6, 9, 29, 4, kWoodDark, 1.8);
    Line(cr, 6, 11, 29, 7, kWoodLight, 1.8);
  } else if (shape == "lidcup") {  // a little cup with its lid, on a saucer
    // The saucer is drawn first so the cup stands on it.
    plateUnder(27);
    ClosedPath(cr, {{8, 14}, {24, 14}, {22, 26}, {10, 26}});
    Solid(cr, c, 14, 26);
    Ellipse(cr, 16, 13, 9.5, 3.5);
    Solid(cr, Mix(c, kWhite, 0.2), 9, 16);
    cairo_arc(cr, 16, 9, 2.5, 0, 2 * M_PI);
    Solid(cr, Mix(c, kWhite, 0.2), 6, 12);
  } else if (shape == "lobsterplate") {  // a lobster grilled in its shell, lying on a plate
    plateUnder(24);
    Ellipse(cr, 14, 17, 11, 5.5);
    Solid(cr, c, 11, 23);
    for (double x : {9.0, 13.0, 17.0}) Line(cr, x, 12, x, 22, Mix(c, kInk, 0.5), 0.9);
    ClosedPath(cr, {{25, 17}, {30, 12}, {30, 22}});
    Solid(cr, c, 11, 23);
    // Two antennae, then two steam curls above the shell.
    Line(cr, 4, 15, 1, 4, kInk, 0.9);
    Line(cr, 5, 14, 8, 3, kInk, 0.9);
    for (double x : {22.0, 26.0}) {
      cairo_move_to(cr, x, 7);
      cairo_curve_to(cr, x - 2, 4, x + 2, 3, x, 1);
      SetColour(cr, kWhite, 0.7);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  } else if (shape == "tray") {  // a lacquered tray on legs with a meal of small dishes
    // The legs are drawn first so the tray top overlaps them.
    cairo_rectangle(cr, 6, 24, 3, 6);
    cairo_rectangle(cr, 23, 24, 3, 6);
    Solid(cr, lacquer, 24, 30);
    ClosedPath(cr, {{1, 17}, {31, 17}, {29, 25}, {3, 25}});
    Solid(cr, kVermilionDark, 17, 25);
    Line(cr, 3, 21, 29, 21, c, 1.2);
    // Three dishes are centred at x 8, 16 and 24 with half widths 5, 6 and 5. The middle dish (x
    // == 16, an exact value) takes c with rice in it, and the outer ones are lacquer with a brown
    // filling.
    for (auto [x, w] : {std::pair{8.0, 5.0}, {16.0, 6.0}, {24.0, 5.0}}) {
      cairo_move_to(cr, x - w, 12);
      cairo_line_to(cr, x + w, 12);
      cairo_curve_to(cr, x + w, 18, x - w, 18, x - w, 12);
      Solid(cr, x == 16 ? c : lacquer, 10, 18);
      Ellipse(cr, x, 12, w, 1.8);
      SetColour(cr, x == 16 ? rice : Hex(0xD08A4A));
      cairo_fill(cr);
    }
  } else if (shape == "paperbundle") {  // a stack of sheets tied with a band
    for (int i = 0; i < 4; ++i) {
      // Four sheets, each 1 unit right of and 4 units above the last and 12% further toward
      // kCreamShade. Later sheets lie over the earlier ones.
      cairo_rectangle(cr, 4 + i, 20 - i * 4, 24, 5);
      Solid(cr, Mix(c, kCreamShade, i * 0.12), 18 - i * 4, 25 - i * 4);
    }
    cairo_rectangle(cr, 14, 7, 5, 19);
    Solid(cr, kVermilion, 7, 26);
  } else if (shape == "sharpener") {  // a whetstone on its wooden stand, wet on top
    ClosedPath(cr, {{3, 22}, {29, 22}, {27, 28}, {5, 28}});
    Solid(cr, kWoodDark, 22, 28);
    ClosedPath(cr, {{5, 22}, {8, 14}, {27, 14}, {27, 22}});
    Solid(cr, c, 14, 22);
    // Three drops, each made of two curves from its top point to its round bottom.
    for (auto [x, y] : {std::pair{13.0, 8.0}, {19.0, 5.0}, {23.0, 9.0}}) {
      cairo_move_to(cr, x, y - 3);
      cairo_curve_to(cr, x + 2.5, y, x + 2, y + 3, x, y + 3);
      cairo_curve_to(cr, x - 2, y + 3, x - 2.5, y, x, y - 3);
      SetColour(cr, kSky);
      cairo_fill(cr);
    }
  } else if (shape == "flask") {  // a round canteen with a stopper and a cord
    // The cord is stroked first so the canteen covers its lower end.
    cairo_move_to(cr, 5, 6);
    cairo_curve_to(cr, 2, 16, 6, 24, 10, 20);
    SetColour(cr, kWoodDark);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_arc(cr, 16, 19, 10, 0, 2 * M_PI);
    Solid(cr, c, 9, 29);
    cairo_arc(cr, 16, 19, 5.5, 0, 2 * M_PI);
    SetColour(cr, Mix(c, kWhite, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 13, 4, 6, 6);
    Solid(cr, kWood, 4, 10);
  } else if (shape == "tenugui") {  // a towel folded over a pole, dotted
    Line(cr, 2, 7, 30, 7, kWood, 2.5);
    cairo_rectangle(cr, 8, 7, 16, 22);
    Solid(cr, c, 7, 29);
    // Dots in four rows of three, 5 apart. Odd rows shift 2.5 to the right, so the pattern
    // staggers.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x) {
        cairo_arc(cr, 11 + x * 5 + (y % 2) * 2.5, 11 + y * 5, 1.1, 0, 2 * M_PI);
        SetColour(cr, kWhite);
        cairo_fill(cr);
      }
    Line(cr, 8, 27, 24, 27, Mix(c, kInk, 0.4), 1);
  } else if (shape == "obi") {  // a rolled sash with its end trailing out
    // The trailing end is drawn first so the roll covers where it starts.
    ClosedPath(cr, {{14, 20}, {30, 25}, {28, 30}, {12, 26}});
    Solid(cr, c, 20, 30);
    Ellipse(cr, 13, 14, 11, 11);
    Solid(cr, c, 3, 25);
    Ellipse(cr, 13, 14, 7, 7);
    SetColour(cr, Mix(c, kBlack, 0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Ellipse(cr, 13, 14, 3, 3);
    SetColour(cr, Mix(c, kBlack, 0.4));
    cairo_fill(cr);
    Line(cr, 16, 24, 29, 28, kGold, 1);
  } else if (shape == "haori") {  // a short jacket, open at the front, its cords tied
    ClosedPath(cr, {{9, 4}, {23, 4}, {31, 10}, {29, 22}, {24, 20}, {24, 25}, {8, 25}, {8, 20}, {3, 22}, {1, 10}});
    Solid(cr, c, 4, 25);
    // Both front edges go into one path and are stroked together.
    cairo_move_to(cr, 12, 4);
    cairo_line_to(cr, 14, 25);
    cairo_move_to(cr, 20, 4);
    cairo_line_to(cr, 18, 25);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Line(cr, 13, 14, 19, 14, kWhite, 1.4);
    cairo_arc(cr, 16, 15.5, 1.8, 0, 2 * M_PI);
    SetColour(cr, kWhite);
    cairo_fill(cr);
  } else if (shape == "yunomi") {  // a tall cup of green tea, steaming
    ClosedPath(cr, {{9, 12}, {23, 12}, {22, 29}, {10, 29}});
    Solid(cr, Hex(0xC8B8A0), 12, 29);
    Line(cr, 10, 20, 22, 20, Hex(0x7A5A4A), 1.2);
    Ellipse(cr, 16, 12, 7, 2);
    Solid(cr, c, 10, 14);
    for (double x : {13.0, 19.0}) {
      cairo_move_to(cr, x, 9);
      cairo_curve_to(cr, x - 3, 6, x + 3, 4, x, 1);
      SetColour(cr, kWhite, 0.8);
      cairo_set_line_width(cr, 1.3);
      cairo_stroke(cr);
    }
  } else if (shape == "kettle") {  // a clay kettle of simmering medicine, handle over the top
    cairo_arc(cr, 15, 19, 10, 0, 2 * M_PI);
    Solid(cr, c, 9, 29);
    ClosedPath(cr, {{24, 18}, {31, 12}, {30, 16}, {24, 22}});
    Solid(cr, c, 12, 22);
    // The handle arc runs from 1.1π to 1.9π, which is over the top of the body.
    cairo_arc(cr, 15, 12, 8, M_PI * 1.1, M_PI * 1.9);
    SetColour(cr, kWoodDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Ellipse(cr, 15, 10, 4, 1.5);
    Solid(cr, Mix(c, kBlack, 0.3), 8, 12);
    cairo_move_to(cr, 30, 9);
    cairo_curve_to(cr, 28, 6, 32, 4, 29, 1);
    SetColour(cr, kWhite, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  } else if (shape == "netsuke") {  // a crystal toggle on its silk cord with a bead
    // The cord is stroked first, then the bead on it, the crystal below, a facet outline and a
    // glint.
    cairo_move_to(cr, 16, 1);
    cairo_line_to(cr, 16, 13);
    SetColour(cr, kVermilion);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, 16, 8, 2.5, 0, 2 * M_PI);
    Solid(cr, kGold, 5, 11);
    cairo_arc(cr, 16, 21, 8, 0, 2 * M_PI);
    Solid(cr, c, 13, 29);
    ClosedPath(cr, {{11, 21}, {16, 15}, {21, 21}, {16, 27}});
    SetColour(cr, kWhite, 0.5);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, 13, 18, 1.6, 0, 2 * M_PI);
    SetColour(cr, kWhite, 0.9);
    cairo_fill(cr);
  } else if (shape == "coinstring") {  // holed coins threaded on a cord in an arc
    cairo_move_to(cr, 3, 8);
    cairo_curve_to(cr, 8, 30, 24, 30, 29, 8);
    SetColour(cr, kVermilion);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i) {
      // The coins are spaced evenly along x and follow half a sine wave down along the cord. For i
      // = 0, t = 1/12 gives x ≈ 5.17 and y ≈ 8 + 18 × 0.259 ≈ 12.66.
      const double t = (i + 0.5) / 6, x = 3 + 26 * t, y = 8 + 18 * std::sin(t * M_PI);
      Ellipse(cr, x, y, 3, 3.6);
      Solid(cr, c, y - 4, y + 4);
    }
    // The knots at both ends share one path and are filled together.
    cairo_arc(cr, 3, 7, 2.2, 0, 2 * M_PI);
    cairo_arc(cr, 29, 7, 2.2, 0, 2 * M_PI);
    SetColour(cr, kVermilion);
    cairo_fill(cr);
  } else if (shape == "kanzashi") {  // a long hairpin with a flower and dangling strands
    Line(cr, 4, 30, 20, 8, kGold, 1.8);
    for (int i = 0; i < 5; ++i) {
      // Five petals 72 degrees apart, starting at the top. They collect in one path and take a
      // single fill and outline.
      const double a = i * 2 * M_PI / 5 - M_PI / 2;
      cairo_arc(cr, 21 + 4.5 * std::cos(a), 8 + 4.5 * std::sin(a), 3, 0, 2 * M_PI);
    }
    Solid(cr, c, 2, 14);
    cairo_arc(cr, 21, 8, 2, 0, 2 * M_PI);
    SetColour(cr, kGold);
    cairo_fill(cr);
    // Three strands hang from the flower, each 2 units longer than the last, with a gold bead at
    // each end.
    for (int i = 0; i < 3; ++i) {
      Line(cr, 18 + i * 3, 13, 18 + i * 3, 22 + i * 2, kGoldLight, 0.8);
      cairo_arc(cr, 18 + i * 3, 23 + i * 2, 1.3, 0, 2 * M_PI);
      SetColour(cr, kGold);
      cairo_fill(cr);
    }
  } else if (shape == "sealedjar") {  // a jar sealed with a talisman and a rope
    cairo_move_to(cr, 11, 6);
    cairo_line_to(cr, 21, 6);
    cairo_curve_to(cr, 30, 12, 28, 29, 16, 29);
    cairo_curve_to(cr, 4, 29, 2, 12, 11, 6);
    Solid(cr, c, 6, 29);
    Ellipse(cr, 16, 6, 6, 2.5);
    Solid(cr, Hex(0xE8DCC0), 3, 9);
    Line(cr, 8, 11, 24, 11, Hex(0xCDB58A), 2);
    // The talisman strip goes over the rope, with vermilion strokes drawn on it.
    cairo_rectangle(cr, 13, 4, 6, 16);
    Solid(cr, Hex(0xF1E6C8), 4, 20);
    Line(cr, 16, 7, 16, 18, kVermilion, 1.3);
    Line(cr, 14, 10, 18, 10, kVermilion, 1);
  } else if (shape == "kobanpile") {  // koban heaped on a lacquer stand
    ClosedPath(cr, {{3, 25}, {29, 25}, {27, 30}, {5, 30}});
    Solid(cr, kVermilionDark, 25, 30);
    // Six coins in rows of three, two and one, drawn bottom row first so the upper coins cover the
    // lower ones. Each gets its own gradient band and two dark marks.
    for (auto [x, y] : {std::pair{8.0, 20.0}, {16.0, 21.0}, {24.0, 20.0}, {12.0, 13.0}, {20.0, 13.0}, {16.0, 6.0}}) {
      Ellipse(cr, x, y, 5, 6.5);
      Solid(cr, c, y - 6, y + 6);
      Line(cr, x - 2, y - 2, x - 2, y + 2, kGoldDark, 0.8);
      Line(cr, x + 2, y - 2, x + 2, y + 2, kGoldDark, 0.8);
    }
  } else {  // a plain box, for anything without its own shape
    // A box fills the same place as the other shapes, for any name without its own drawing.
    cairo_rectangle(cr, 6, 9, 20, 17);
    Solid(cr, c);
  }
}

void Tile(cairo_t* cr, Rgb fill, Rgb border) {
  // The 30-unit tile starts at 1 so its 1-unit border is not cut off at the edges of the 32-unit
  // box. Its gradient covers the whole box, 15% lighter at the top and 15% darker at the bottom.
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
  // A six-character hex string in either case is read as an RGB colour, so "1a2b3c" gives
  // Hex(0x1A2B3C). Anything else, including the "cream" passed as the default, is looked up by
  // name, with kCream as the fallback.
  const std::string name = s.Option("colour", "cream");
  if (name.size() == 6 && name.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
    return Hex(uint32_t(std::stoul(name, nullptr, 16)));
  }
  return NamedColour(name, kCream);
}

// Goods: the object on a cream card.
void PaintGoods(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  // The scale comes first so that the tile and the shape, both drawn in 32 units, fill the icon.
  Box(cr, s);
  Tile(cr, Hex(0xF2E6CC), kGold);
  Shape(cr, s.Option("shape"), Colour(s));
}

// Materials: the object on a wood tile.
void PaintMaterial(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  Box(cr, s);
  // The wood tile has a darker wood border instead of gold.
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
  // The shadow disc is 0.5 lower and 0.5 larger than the medallion, so it shows as a dark rim
  // below it.
  cairo_arc(cr, 16, 16.5, 14.5, 0, 2 * M_PI);
  SetColour(cr, kBlack, 0.4);
  cairo_fill(cr);
  cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
  VerticalGradient(cr, 2, 30, Mix(c, kWhite, 0.3), Mix(c, kBlack, 0.3));
  cairo_fill_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  // The character is fitted to the 28-unit box inside the rim at size 19, and shrunk if it is
  // wider.
  LabelInBox(cr, fonts, s.label, 2, 2, 28, 28, 19, kCream, 1.5);
}

// The screens' marks.
void PaintMark(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Box(cr, s);
  // A mark name that matches no branch draws nothing.
  const std::string mark = s.Option("mark");
  const Rgb c = Colour(s);
  // Round caps and joins are set once, for every mark.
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
    // Ten points 36 degrees apart alternate between radius 9 and radius 4 around (16, 17), forming
    // a five-pointed star.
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
    // With an outline of 0, Label skips the stroke and the stamp's text is only filled.
    LabelInBox(cr, fonts, s.label, 4, 4, 24, 24, 17, kVermilion, 0);
  } else if (mark == "lock") {
    // The shackle is the upper half of a circle, stroked in grey above the gold body.
    cairo_arc(cr, 16, 13, 6, M_PI, 2 * M_PI);
    SetColour(cr, Hex(0xB9C0CC));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 8, 13, 16, 13, 2);
    Solid(cr, kGold);
  } else if (mark == "back" || mark == "next") {
    // k flips the triangle. For "next" the tip points right at x = 23, and for "back" it points
    // left at x = 9.
    const double k = mark == "next" ? 1 : -1;
    ClosedPath(cr, {{16 - 7 * k, 7}, {16 + 7 * k, 16}, {16 - 7 * k, 25}});
    Solid(cr, kGold);
  }
}

struct NamedPainter {
  const char* name;
  Painter paint;
};

// The names by which painters are looked up, each tied to its painting function.
constexpr NamedPainter kPainters[] = {
    {"goods", PaintGoods}, {"material", PaintMaterial}, {"category", PaintCategory},
    {"medal", PaintMedal}, {"mark", PaintMark},
};

}  // namespace

Painter FindIconPainter(const std::string& name) {
  // A linear search with an exact name match. An unknown name gives nullptr.
  for (const NamedPainter& p : kPainters) {
    if (name == p.name) return p.paint;
  }
  return nullptr;
}

}  // namespace art
