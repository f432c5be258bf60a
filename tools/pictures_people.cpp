// The people: for every row of character.txt a dot sprite sheet for the shop floor and, for the
// characters with a face cell, a standing portrait with its face parts and four small faces. How
// each one looks comes from game/art/people.txt; the sizes come from the character's row.
//
// The portrait sheet holds the body (840 x 900, its face left blank) and, right of x = 840, a grid
// of 6 x 5 face-part cells of the row's face-cell size, each drawn with the face origin at the
// cell's corner:
//   row 0: open eyes of sets 1..6 (set 4 is the wide-eyed part that never blinks)
//   row 1: half-closed eyes of sets 1, 2, 3, the shared closed eyes, half-closed of sets 5, 6
//   row 2: no brows (extra part 1), then mouth set 0 (neutral) closed, half, open
//   row 3: mouth set 1 (frown) closed, half, open, then mouth set 4 ("o") small to large
//   row 4: brows angry, troubled, raised (extra parts 8..10), then mouth set 3 (smile) open, half,
//          closed: the game runs that set backwards
// Eyes and brows are drawn at their size; mouths are drawn stretched to 170 x 170, so their cells
// are drawn at 128/170 of the face's scale. image_tatie_face.txt puts the faces together.
#include <algorithm>   // min, max
#include <cmath>       // curves
#include <cstdio>      // messages
#include <cstdlib>     // strtol
#include <filesystem>  // output folders
#include <fstream>     // the character table and the looks
#include <map>         // looks by id
#include <sstream>     // splitting lines
#include <string>      // names
#include <vector>      // rows

#include "pictures_painters.h"

namespace art {
namespace {

constexpr int kBodyWidth = 840;
constexpr int kBodyHeight = 900;
constexpr int kGridColumns = 6;
constexpr int kGridRows = 5;
constexpr double kMouthStretch = 170.0 / 128.0;  // mouth cells are drawn at this scale
constexpr int kSmallFaceSize = 100;

// The sizes a character's row gives.
struct Measures {
  int id = 0;
  int dotWidth = 0, dotHeight = 0;
  int faceX = 0, faceY = 0, faceWidth = 0, faceHeight = 0;
};

// One line of people.txt with its colours resolved.
struct Look {
  int id = 0;
  std::string build, style, accessory;
  Rgb hair, eyes, skin, outfit, trim, accent;
  std::string pose = "down";  // how the arms are held in the portrait
  bool hasHair = true;
  int cloth = 0;    // whose cloth the outfit is cut from: its pattern and where the pattern falls
  int pattern = 0;  // the cloth's pattern, from the cloth's id
};

// The ways a portrait holds its arms: hanging at the sides, hands clasped in front, arms folded,
// a hand on the hip, a hand raised to the chin, an open fan at the chest, an abacus in both hands.
constexpr const char* kPoses[] = {"down", "clasp", "fold", "hip", "chin", "fan", "abacus"};

Rgb LookColour(const std::string& name, Rgb fallback) {
  if (name.size() == 6 && name.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
    return Hex(uint32_t(std::strtoul(name.c_str(), nullptr, 16)));
  }
  static const std::pair<const char*, Rgb> kSkins[] = {
      {"fair", Hex(0xFAE3D2)}, {"light", Hex(0xF2D0B5)}, {"tan", Hex(0xD8A47A)},
      {"pale", Hex(0xFCEDE6)}, {"porcelain", Hex(0xFFF5EE)}, {"ink", Hex(0x2C2833)},
  };
  for (const auto& [n, c] : kSkins) {
    if (name == n) return c;
  }
  return NamedColour(name, fallback);
}

// ---- reading -----------------------------------------------------------------------------------------

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

int Int(const std::string& s) { return int(std::strtol(s.c_str(), nullptr, 10)); }

bool ReadMeasures(const std::string& path, std::vector<Measures>* out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '\t') continue;
    const std::vector<std::string> f = SplitTabs(line);
    if (f.size() < 24 || Int(f[0]) <= 0) continue;
    Measures m;
    m.id = Int(f[0]);
    m.dotWidth = Int(f[10]);
    m.dotHeight = Int(f[11]);
    m.faceX = Int(f[18]);
    m.faceY = Int(f[19]);
    m.faceWidth = Int(f[20]);
    m.faceHeight = Int(f[21]);
    out->push_back(m);
  }
  return true;
}

bool ReadLooks(const std::string& path, std::map<int, Look>* out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string field;
    while (fields >> field) f.push_back(field);
    if (f.empty()) continue;
    if (f.size() < 10) {
      std::fprintf(stderr, "%s: error: a look needs ten fields (and may name a pose): %s\n", path.c_str(),
                   line.c_str());
      return false;
    }
    Look look;
    look.id = Int(f[0]);
    look.build = f[1];
    look.hasHair = f[2] != "-" && f[3] != "bald" && f[3] != "-";
    look.hair = LookColour(f[2], Hex(0x2A2420));
    look.style = f[3];
    look.eyes = LookColour(f[4], Hex(0x5A3A2A));
    look.skin = LookColour(f[5], Hex(0xF2D0B5));
    look.outfit = LookColour(f[6], kIndigo);
    look.trim = LookColour(f[7], kGold);
    look.accessory = f[8];
    look.accent = LookColour(f[9], kVermilion);
    look.cloth = look.id;
    for (size_t k = 10; k < f.size(); ++k) {
      if (f[k].rfind("cloth=", 0) == 0) look.cloth = Int(f[k].substr(6));
      else look.pose = f[k];
    }
    look.pattern = look.cloth % 5;
    if (std::find(std::begin(kPoses), std::end(kPoses), look.pose) == std::end(kPoses)) {
      std::fprintf(stderr, "%s: error: no pose is called \"%s\": %s\n", path.c_str(), look.pose.c_str(), line.c_str());
      return false;
    }
    (*out)[look.id] = look;
  }
  return true;
}

// ---- drawing helpers ---------------------------------------------------------------------------------

constexpr Rgb kLine = Hex(0x2A1E22);  // the outline of people

void Outline(cairo_t* cr, double width) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  SetColour(cr, kLine);
  cairo_stroke(cr);
}

// Fills the path with `c` shaded from top to bottom, then outlines it.
void Shade(cairo_t* cr, Rgb c, double y0, double y1, double line) {
  VerticalGradient(cr, y0, y1, Mix(c, kWhite, 0.12), Mix(c, kBlack, 0.22));
  cairo_fill_preserve(cr);
  Outline(cr, line);
}

void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

bool Is(const Look& look, const char* build) { return look.build == build; }
bool Masked(const Look& look) { return Is(look, "blackdoll") || Is(look, "hooded"); }

// ---- the head in portrait scale --------------------------------------------------------------------

// Where the parts of a face lie, from its face origin and face-cell size. The eyes sit low in
// their cell so that the whole head shows when the game draws a portrait at y = 0 (the body's top
// 75 pixels above the screen, the face origin 96 pixels below the body's top).
struct Face {
  double ox, oy, c;  // face origin and cell scale (cell / 128)
  double u() const { return 0.9 * c; }  // the drawing scale of the head
  double cx() const { return ox + 64 * c; }
  double eyeY() const { return oy + 100 * c; }
  double eyeDX() const { return 34 * u(); }
  double browY() const { return eyeY() - 34 * u(); }
  double mouthY() const { return eyeY() + 56 * u(); }
  double top() const { return eyeY() - 104 * u(); }
  double chin() const { return eyeY() + 86 * u(); }
  double halfWidth() const { return 76 * u(); }
};

// ---- eyes, brows and mouths (the face parts) ----------------------------------------------------------

// One eye: `kind` 1..6 as in image_tatie_face.txt, `open` 1 (open) or 0.5 (half), `side` -1 left, 1 right.
void Eye(cairo_t* cr, const Look& look, const Face& f, int kind, double open, double side, bool glasses) {
  const double u = f.u(), ex = f.cx() + side * f.eyeDX(), ey = f.eyeY();
  if (Is(look, "hooded") || Is(look, "blackdoll")) {  // glowing slits in the dark
    const double h = (kind == 4 ? 9 : 6) * u * open;
    Glow(cr, ex, ey, 22 * u, look.eyes, 0.5);
    EllipsePath(cr, ex, ey, 11 * u, h);
    SetColour(cr, Mix(look.eyes, kWhite, 0.5));
    cairo_fill(cr);
    return;
  }
  if (Is(look, "dog")) {
    EllipsePath(cr, ex, ey + 4 * u, 11 * u, 13 * u * std::max(open, 0.35));
    SetColour(cr, Hex(0x1A1210));
    cairo_fill(cr);
    cairo_arc(cr, ex - 3 * u, ey - 1 * u, 3.5 * u, 0, 2 * M_PI);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    return;
  }
  const double w = (kind == 4 ? 17 : 15) * u, h = (kind == 4 ? 22 : 20) * u;
  // The upper lid: its slant tells the mood.
  double inner = 0, outer = 0;  // how far the inner and outer ends of the lid come down
  if (kind == 3) inner = 7 * u;
  if (kind == 5) outer = 6 * u;
  if (kind == 6) inner = outer = 8 * u;
  const double lidDrop = (1 - open) * h * 1.4;
  const double xIn = ex - side * w, xOut = ex + side * w;
  const double yIn = ey - h + inner + lidDrop, yOut = ey - h + outer + lidDrop;
  cairo_save(cr);
  // Below the lid only.
  cairo_move_to(cr, xIn, yIn);
  cairo_curve_to(cr, ex - side * w * 0.3, ey - h * 1.25 + lidDrop + (inner + outer) / 2, ex + side * w * 0.4,
                 ey - h * 1.2 + lidDrop + (inner + outer) / 2, xOut, yOut);
  cairo_line_to(cr, xOut, ey + h * 1.2);
  cairo_line_to(cr, xIn, ey + h * 1.2);
  cairo_close_path(cr);
  cairo_clip(cr);
  const double lowerLift = kind == 2 ? 6 * u : 0;  // a smile pushes the lower lid up
  EllipsePath(cr, ex, ey, w, h - lowerLift / 2);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  const bool glass = Is(look, "doll");  // a doll's glass eyes: a large iris ringed with light
  const double ir = (kind == 4 ? 8 : glass ? 13.5 : 11.5) * u;
  EllipsePath(cr, ex + side * 1 * u, ey + 2 * u, ir, ir * 1.35);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, ey - ir * 1.3, 0, ey + ir * 1.3);
  const Rgb dark = Mix(look.eyes, kBlack, 0.55), light = Mix(look.eyes, kWhite, 0.25);
  cairo_pattern_add_color_stop_rgb(p, 0, dark.r, dark.g, dark.b);
  cairo_pattern_add_color_stop_rgb(p, 1, light.r, light.g, light.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  EllipsePath(cr, ex + side * 1 * u, ey + 3 * u, ir * 0.45, ir * 0.65);
  SetColour(cr, Mix(look.eyes, kBlack, 0.75));
  cairo_fill(cr);
  if (glass) {
    EllipsePath(cr, ex + side * 1 * u, ey + 2 * u, ir * 0.8, ir * 1.1);
    SetColour(cr, Mix(look.eyes, kWhite, 0.6), 0.8);
    cairo_set_line_width(cr, 1.6 * u);
    cairo_stroke(cr);
  }
  cairo_arc(cr, ex - side * 3 * u, ey - 5 * u, 3.2 * u, 0, 2 * M_PI);
  SetColour(cr, kWhite);
  cairo_fill(cr);
  cairo_arc(cr, ex + side * 4 * u, ey + 7 * u, 1.6 * u, 0, 2 * M_PI);
  cairo_fill(cr);
  if (kind == 2) {  // the lower lid of a smile
    cairo_move_to(cr, xIn, ey + h);
    cairo_curve_to(cr, ex - side * w * 0.3, ey + h - lowerLift * 1.6, ex + side * w * 0.3, ey + h - lowerLift * 1.6,
                   xOut, ey + h);
    cairo_line_to(cr, xOut, ey + h * 1.3);
    cairo_line_to(cr, xIn, ey + h * 1.3);
    cairo_close_path(cr);
    SetColour(cr, look.skin);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The lash line along the lid, heavier at the outer end.
  cairo_move_to(cr, xIn, yIn);
  cairo_curve_to(cr, ex - side * w * 0.3, ey - h * 1.25 + lidDrop + (inner + outer) / 2, ex + side * w * 0.4,
                 ey - h * 1.2 + lidDrop + (inner + outer) / 2, xOut + side * 3 * u, yOut + 2 * u);
  Outline(cr, 4 * u);
  if (glass) {  // painted lashes standing out from the lid
    for (int k = 0; k < 3; ++k) {
      const double t = 0.55 + k * 0.2, lx = ex + side * w * (t - 0.1), ly = ey - h * 1.1 + lidDrop + outer * t;
      cairo_move_to(cr, lx, ly);
      cairo_line_to(cr, lx + side * 5 * u, ly - 8 * u);
    }
    Outline(cr, 2.4 * u);
  }
  cairo_move_to(cr, ex - side * w * 0.5, ey + h * 0.98);
  cairo_line_to(cr, ex + side * w * 0.6, ey + h * 0.95);
  SetColour(cr, kLine, 0.6);
  cairo_set_line_width(cr, 1.6 * u);
  cairo_stroke(cr);
  if (kind == 5) {  // a tear at the outer corner
    const double tx = xOut - side * 1 * u, ty = ey + h * 0.9;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + 4 * u, ty + 6 * u, tx + 4 * u, ty + 11 * u, tx, ty + 11 * u);
    cairo_curve_to(cr, tx - 4 * u, ty + 11 * u, tx - 4 * u, ty + 6 * u, tx, ty);
    SetColour(cr, Hex(0xAEE0FF), 0.9);
    cairo_fill(cr);
  }
  if (glasses) {
    EllipsePath(cr, ex, ey + 1 * u, w + 5 * u, h + 3 * u);
    SetColour(cr, Hex(0x3A2A1A));
    cairo_set_line_width(cr, 2.4 * u);
    cairo_stroke(cr);
  }
}

void Eyes(cairo_t* cr, const Look& look, const Face& f, int kind, double open) {
  const bool glasses = look.accessory == "glasses";
  for (double side : {-1.0, 1.0}) Eye(cr, look, f, kind, open, side, glasses);
  if (glasses) {
    cairo_move_to(cr, f.cx() - f.eyeDX() + 18 * f.u(), f.eyeY() - 2 * f.u());
    cairo_line_to(cr, f.cx() + f.eyeDX() - 18 * f.u(), f.eyeY() - 2 * f.u());
    SetColour(cr, Hex(0x3A2A1A));
    cairo_set_line_width(cr, 2.4 * f.u());
    cairo_stroke(cr);
  }
  if (kind == 2 && !Masked(look)) {  // a blush goes with the happy eyes
    for (double side : {-1.0, 1.0}) {
      EllipsePath(cr, f.cx() + side * (f.eyeDX() + 6 * f.u()), f.eyeY() + 24 * f.u(), 11 * f.u(), 5 * f.u());
      SetColour(cr, Hex(0xFF8A9A), 0.45);
      cairo_fill(cr);
    }
  }
}

// The shared closed eyes: two lash arcs.
void ClosedEyes(cairo_t* cr, const Look& look, const Face& f) {
  const double u = f.u();
  for (double side : {-1.0, 1.0}) {
    const double ex = f.cx() + side * f.eyeDX(), ey = f.eyeY() + 4 * u;
    if (Masked(look)) {
      cairo_move_to(cr, ex - 10 * u, ey);
      cairo_line_to(cr, ex + 10 * u, ey);
      SetColour(cr, Mix(look.eyes, kBlack, 0.4));
      cairo_set_line_width(cr, 2.5 * u);
      cairo_stroke(cr);
      continue;
    }
    cairo_move_to(cr, ex - 13 * u, ey - 2 * u);
    cairo_curve_to(cr, ex - 6 * u, ey + 6 * u, ex + 6 * u, ey + 6 * u, ex + 13 * u, ey - 2 * u);
    Outline(cr, 3.6 * u);
    cairo_move_to(cr, ex + side * 13 * u, ey - 2 * u);
    cairo_line_to(cr, ex + side * 17 * u, ey - 5 * u);
    Outline(cr, 2.4 * u);
  }
  if (look.accessory == "glasses") {
    for (double side : {-1.0, 1.0}) {
      EllipsePath(cr, f.cx() + side * f.eyeDX(), f.eyeY() + 1 * u, 18 * u, 20 * u);
      SetColour(cr, Hex(0x3A2A1A));
      cairo_set_line_width(cr, 2.4 * u);
      cairo_stroke(cr);
    }
  }
}

// Brows: 0 none, 1 neutral, 8 angry, 9 troubled, 10 raised (the extra parts they fill).
void Brows(cairo_t* cr, const Look& look, const Face& f, int kind) {
  if (kind == 0 || Masked(look)) return;
  const double u = f.u();
  const Rgb c = Is(look, "dog") ? Mix(look.hair, kBlack, 0.3) : Mix(look.hasHair ? look.hair : kLine, kBlack, 0.35);
  for (double side : {-1.0, 1.0}) {
    const double bx = f.cx() + side * f.eyeDX();
    double y = f.browY(), inner = 0, outer = 0;
    if (kind == 8) inner = 7 * u, outer = -3 * u;
    if (kind == 9) inner = -6 * u, outer = 3 * u;
    if (kind == 10) y -= 7 * u;
    cairo_move_to(cr, bx - side * 13 * u, y + inner);
    cairo_curve_to(cr, bx - side * 3 * u, y - 4 * u + inner / 2, bx + side * 6 * u, y - 4 * u + outer / 2,
                   bx + side * 14 * u, y + outer + 1 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.6 * u);
    SetColour(cr, c);
    cairo_stroke(cr);
  }
}

// A mouth of set 0 (neutral), 1 (frown), 3 (smile) or 4 ("o"), `frame` 0 closed to 2 open.
void Mouth(cairo_t* cr, const Look& look, const Face& f, int set, int frame) {
  const double mx = f.cx(), my = f.mouthY();
  if (Masked(look)) {  // in the dark only a slit moves
    const double u = f.u();
    EllipsePath(cr, mx, my, 9 * u, (1 + 2.5 * frame) * u);
    SetColour(cr, Is(look, "hooded") ? Hex(0x3A3640) : Hex(0x5A525E));
    cairo_fill(cr);
    return;
  }
  const double u = f.u() * 1.35;  // mouths read larger than the face's other lines
  const Rgb inside = Hex(0x7A2A30), tongue = Hex(0xE07A80);
  auto open = [&](double w, double h, double lift) {
    cairo_move_to(cr, mx - w, my - lift);
    cairo_curve_to(cr, mx - w * 0.4, my - lift - 2 * u, mx + w * 0.4, my - lift - 2 * u, mx + w, my - lift);
    cairo_curve_to(cr, mx + w * 0.8, my + h, mx - w * 0.8, my + h, mx - w, my - lift);
    SetColour(cr, inside);
    cairo_fill_preserve(cr);
    Outline(cr, 2.4 * u);
    if (h > 6 * u) {
      EllipsePath(cr, mx, my + h * 0.55, w * 0.5, h * 0.25);
      SetColour(cr, tongue);
      cairo_fill(cr);
    }
  };
  if (set == 0) {
    if (frame == 0) {
      cairo_move_to(cr, mx - 7 * u, my);
      cairo_curve_to(cr, mx - 2 * u, my + 1.5 * u, mx + 2 * u, my + 1.5 * u, mx + 7 * u, my);
      Outline(cr, 2.6 * u);
    } else {
      open(frame == 1 ? 6 * u : 8 * u, frame == 1 ? 5 * u : 10 * u, 0);
    }
  } else if (set == 1) {
    if (frame == 0) {
      cairo_move_to(cr, mx - 8 * u, my + 3 * u);
      cairo_curve_to(cr, mx - 3 * u, my - 2 * u, mx + 3 * u, my - 2 * u, mx + 8 * u, my + 3 * u);
      Outline(cr, 2.6 * u);
    } else {
      EllipsePath(cr, mx, my + 2 * u, frame == 1 ? 6 * u : 8 * u, frame == 1 ? 4 * u : 7 * u);
      SetColour(cr, inside);
      cairo_fill_preserve(cr);
      Outline(cr, 2.4 * u);
    }
  } else if (set == 3) {  // stored open, half, closed: the game plays this set backwards
    if (frame == 2) {
      cairo_move_to(cr, mx - 10 * u, my - 2 * u);
      cairo_curve_to(cr, mx - 4 * u, my + 5 * u, mx + 4 * u, my + 5 * u, mx + 10 * u, my - 2 * u);
      Outline(cr, 2.6 * u);
    } else {
      open(frame == 1 ? 9 * u : 12 * u, frame == 1 ? 8 * u : 14 * u, 2 * u);
    }
  } else {  // set 4: a round "o" growing with the frame
    const double r = (4 + 2.5 * frame) * u;
    EllipsePath(cr, mx, my + 2 * u, r * 0.85, r * 1.1);
    SetColour(cr, inside);
    cairo_fill_preserve(cr);
    Outline(cr, 2.4 * u);
  }
}

// ---- the head and body in portrait scale -------------------------------------------------------------

void FacePath(cairo_t* cr, const Face& f) {
  const double u = f.u(), cx = f.cx(), hw = f.halfWidth(), top = f.eyeY() - 45 * u;
  cairo_move_to(cr, cx - hw, top);
  cairo_curve_to(cr, cx - hw, f.eyeY() + 28 * u, cx - hw * 0.6, f.chin() - 14 * u, cx, f.chin());
  cairo_curve_to(cr, cx + hw * 0.6, f.chin() - 14 * u, cx + hw, f.eyeY() + 28 * u, cx + hw, top);
  cairo_curve_to(cr, cx + hw, f.top() - 12 * u, cx - hw, f.top() - 12 * u, cx - hw, top);
  cairo_close_path(cr);
}

// The hair behind the head and body.
void BackHair(cairo_t* cr, const Look& look, const Face& f) {
  if (!look.hasHair) return;
  const double u = f.u(), cx = f.cx(), hw = f.halfWidth(), top = f.top();
  const std::string& s = look.style;
  const double line = 3.2 * u;
  auto fall = [&](double bottom, double spread, bool wavy) {
    cairo_move_to(cr, cx - hw - 10 * u, f.eyeY() - 20 * u);
    cairo_curve_to(cr, cx - hw - 40 * u, top - 30 * u, cx + hw + 40 * u, top - 30 * u, cx + hw + 10 * u,
                   f.eyeY() - 20 * u);
    if (wavy) {
      for (int k = 1; k <= 4; ++k) {
        const double y = f.eyeY() + (bottom - f.eyeY()) * k / 4;
        cairo_curve_to(cr, cx + hw + spread * k / 4 + 22 * u, y - 40 * u, cx + hw + spread * k / 4 - 10 * u,
                       y - 20 * u, cx + hw + spread * k / 4, y);
      }
    } else {
      cairo_curve_to(cr, cx + hw + 30 * u, f.chin(), cx + hw + spread, bottom - 80 * u, cx + hw + spread, bottom);
    }
    cairo_line_to(cr, cx - hw - spread, bottom);
    if (wavy) {
      for (int k = 3; k >= 0; --k) {
        const double y = f.eyeY() - 20 * u + (bottom - f.eyeY()) * k / 4;
        cairo_curve_to(cr, cx - hw - spread * (k + 1) / 4 + 10 * u, y + 20 * u,
                       cx - hw - spread * (k + 1) / 4 - 22 * u, y + 40 * u, cx - hw - spread * k / 4 - 10 * u, y);
      }
    } else {
      cairo_curve_to(cr, cx - hw - spread, bottom - 80 * u, cx - hw - 30 * u, f.chin(), cx - hw - 10 * u,
                     f.eyeY() - 20 * u);
    }
    cairo_close_path(cr);
    Shade(cr, look.hair, top, bottom, line);
  };
  auto tail = [&](double side, double length, double width) {
    // Tied high at the side of the head, swelling outward and tapering to a point.
    const double x0 = cx + side * hw * 0.8, y0 = top + 24 * u;
    cairo_move_to(cr, x0, y0 - width * 0.3);
    cairo_curve_to(cr, x0 + side * width * 2.2, y0 - width * 0.2, x0 + side * width * 2.0, y0 + length * 0.55,
                   x0 + side * width * 0.9, y0 + length);
    cairo_curve_to(cr, x0 + side * width * 1.0, y0 + length * 0.55, x0 + side * width * 0.3, y0 + width * 0.9, x0,
                   y0 + width * 0.5);
    cairo_close_path(cr);
    Shade(cr, look.hair, y0, y0 + length, line);
    EllipsePath(cr, x0 + side * 8 * u, y0, 12 * u, 10 * u);
    SetColour(cr, look.accent);
    cairo_fill_preserve(cr);
    Outline(cr, 2 * u);
  };

  if (s == "long" || s == "wavy") fall(f.chin() + 330 * u, 55 * u, s == "wavy");
  else if (s == "bob" || s == "twintails" || s == "ponytail" || s == "sidetail" || s == "braid" || s == "bun")
    fall(f.chin() + 30 * u, 18 * u, false);
  if (s == "twintails") {
    tail(-1, 360 * u, 46 * u);
    tail(1, 360 * u, 46 * u);
  } else if (s == "sidetail") {
    tail(1, 300 * u, 42 * u);
  } else if (s == "ponytail") {
    cairo_move_to(cr, cx + hw * 0.3, top + 10 * u);
    cairo_curve_to(cr, cx + hw + 90 * u, top + 20 * u, cx + hw + 80 * u, f.chin() + 160 * u, cx + hw + 20 * u,
                   f.chin() + 230 * u);
    cairo_curve_to(cr, cx + hw + 40 * u, f.chin() + 100 * u, cx + hw + 20 * u, top + 80 * u, cx + hw * 0.2, top + 40 * u);
    cairo_close_path(cr);
    Shade(cr, look.hair, top, f.chin() + 230 * u, line);
  } else if (s == "braid") {
    for (int k = 0; k < 7; ++k) {
      EllipsePath(cr, cx - hw - 4 * u + k * 3 * u, f.chin() + 10 * u + k * 34 * u, 20 * u, 22 * u);
      Shade(cr, look.hair, f.chin() + k * 34 * u, f.chin() + 40 * u + k * 34 * u, line);
    }
  } else if (s == "bun" || s == "topknot") {
    const double r = (s == "bun" ? 30 : 18) * u;
    EllipsePath(cr, cx + (s == "bun" ? 10 : 0) * u, top - r * 0.55, r, r * 0.85);
    Shade(cr, look.hair, top - r * 1.4, top, line);
  }
}

// The hair over the forehead and along the cheeks.
void FrontHair(cairo_t* cr, const Look& look, const Face& f) {
  if (!look.hasHair) return;
  const double u = f.u(), cx = f.cx(), hw = f.halfWidth(), top = f.top();
  const std::string& s = look.style;
  const double line = 3.2 * u;
  const bool shortCut = s == "cropped" || s == "topknot";
  const double fringe = shortCut ? top + 34 * u : f.browY() + 6 * u;
  // The cap of hair down to the temples, its fringe cut in pointed locks with round gaps between.
  const double sideY = f.eyeY() + (shortCut ? -28 : 6) * u;
  cairo_move_to(cr, cx - hw - 8 * u, sideY);
  cairo_curve_to(cr, cx - hw - 22 * u, top - 34 * u, cx + hw + 22 * u, top - 34 * u, cx + hw + 8 * u, sideY);
  // Locks: wide, each swelling down to a point, with narrow gaps between them; a doll's fringe is
  // cut straight across.
  const bool straightCut = Is(look, "doll");
  const int locks = straightCut ? 0 : shortCut ? 4 : 5;
  const double rise = shortCut ? 10 * u : 30 * u, span = 2 * hw / std::max(locks, 1);
  cairo_line_to(cr, cx + hw + 2 * u, fringe - rise);
  if (straightCut) {
    cairo_line_to(cr, cx + hw + 2 * u, fringe);
    cairo_line_to(cr, cx - hw - 2 * u, fringe);
  }
  for (int i = 0; i < locks; ++i) {
    const double gx = cx + hw - span * i, nx = gx - span;
    const double tx = gx - span * 0.6, ty = fringe + ((i % 2) ? 5 * u : -2 * u);
    const double gy = fringe - rise * (i == 0 ? 1.0 : 0.9);
    cairo_curve_to(cr, gx, gy + rise * 0.7, tx + span * 0.3, ty - 2 * u, tx, ty);
    cairo_curve_to(cr, tx - span * 0.1, ty - rise * 0.4, nx + span * 0.1, fringe - rise * 0.5, nx, fringe - rise * 0.9);
  }
  cairo_line_to(cr, cx - hw - 8 * u, sideY);
  cairo_close_path(cr);
  Shade(cr, look.hair, top - 30 * u, fringe, line);
  if (s == "spiky") {
    for (int k = 0; k < 6; ++k) {
      const double x = cx - hw + (2 * hw) * k / 5.0;
      ClosedPath(cr, {{x - 14 * u, top + 4 * u}, {x + (k - 2.5) * 6 * u, top - 34 * u}, {x + 14 * u, top + 4 * u}});
    }
    Shade(cr, look.hair, top - 34 * u, top, line);
  }
  // A shine across the crown.
  cairo_arc(cr, cx, top + 62 * u, 52 * u, M_PI * 1.25, M_PI * 1.5);
  SetColour(cr, kWhite, 0.35);
  cairo_set_line_width(cr, 6 * u);
  cairo_stroke(cr);
  // Locks along the cheeks for the longer cuts; a doll's are cut level at the jaw.
  if (straightCut) {
    for (double side : {-1.0, 1.0}) {
      const double x = cx + side * (hw + 4 * u);
      cairo_move_to(cr, x, f.eyeY() - 30 * u);
      cairo_line_to(cr, x, f.chin() - 4 * u);
      cairo_line_to(cr, x - side * 24 * u, f.chin() - 4 * u);
      cairo_line_to(cr, x - side * 20 * u, f.eyeY() - 30 * u);
      cairo_close_path(cr);
      Shade(cr, look.hair, f.eyeY() - 30 * u, f.chin(), line);
    }
  } else if (!shortCut && s != "short" && s != "spiky") {
    for (double side : {-1.0, 1.0}) {
      const double x = cx + side * (hw + 2 * u);
      cairo_move_to(cr, x, f.eyeY() - 30 * u);
      cairo_curve_to(cr, x + side * 8 * u, f.eyeY() + 20 * u, x - side * 4 * u, f.chin() - 10 * u, x - side * 12 * u,
                     f.chin() + 14 * u);
      cairo_curve_to(cr, x - side * 20 * u, f.chin() - 20 * u, x - side * 18 * u, f.eyeY(), x - side * 16 * u,
                     f.eyeY() - 30 * u);
      cairo_close_path(cr);
      Shade(cr, look.hair, f.eyeY() - 30 * u, f.chin(), line);
    }
  }
}

void Accessory(cairo_t* cr, const Look& look, const Face& f) {
  const double u = f.u(), cx = f.cx(), hw = f.halfWidth(), top = f.top();
  const std::string& a = look.accessory;
  const double line = 2.6 * u;
  if (a == "ribbon") {
    const double x = cx + hw * 0.7, y = top + 8 * u;
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + side * 30 * u, y - 30 * u, x + side * 46 * u, y + 4 * u, x + side * 34 * u, y + 16 * u);
      cairo_close_path(cr);
      Shade(cr, look.accent, y - 30 * u, y + 16 * u, line);
    }
    cairo_arc(cr, x, y, 8 * u, 0, 2 * M_PI);
    Shade(cr, look.accent, y - 8 * u, y + 8 * u, line);
  } else if (a == "flower") {
    const double x = cx + hw * 0.75, y = top + 22 * u;
    for (int k = 0; k < 5; ++k) {
      const double ang = k * 2 * M_PI / 5;
      cairo_arc(cr, x + std::cos(ang) * 11 * u, y + std::sin(ang) * 11 * u, 9 * u, 0, 2 * M_PI);
      Shade(cr, look.accent, y - 20 * u, y + 20 * u, line * 0.7);
    }
    cairo_arc(cr, x, y, 6 * u, 0, 2 * M_PI);
    SetColour(cr, kSaffron);
    cairo_fill(cr);
  } else if (a == "hairpin") {
    const double x = cx - hw * 0.6, y = top + 14 * u;
    cairo_move_to(cr, x + 30 * u, y - 24 * u);
    cairo_line_to(cr, x - 10 * u, y + 20 * u);
    SetColour(cr, look.accent);
    cairo_set_line_width(cr, 4 * u);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
      cairo_arc(cr, x - 8 * u + k * 8 * u, y + 30 * u + k * 6 * u, 4 * u, 0, 2 * M_PI);
      SetColour(cr, look.accent);
      cairo_fill(cr);
    }
  } else if (a == "headband") {
    cairo_move_to(cr, cx - hw - 10 * u, f.browY() - 12 * u);
    cairo_curve_to(cr, cx - hw * 0.3, f.browY() - 22 * u, cx + hw * 0.3, f.browY() - 22 * u, cx + hw + 10 * u,
                   f.browY() - 12 * u);
    cairo_line_to(cr, cx + hw + 10 * u, f.browY() - 1 * u);
    cairo_curve_to(cr, cx + hw * 0.3, f.browY() - 10 * u, cx - hw * 0.3, f.browY() - 10 * u, cx - hw - 10 * u,
                   f.browY() - 1 * u);
    cairo_close_path(cr);
    Shade(cr, look.accent, f.browY() - 22 * u, f.browY(), line);
    cairo_move_to(cr, cx + hw + 6 * u, f.browY() - 8 * u);
    cairo_line_to(cr, cx + hw + 40 * u, f.browY() + 20 * u);
    cairo_line_to(cr, cx + hw + 30 * u, f.browY() + 26 * u);
    cairo_close_path(cr);
    Shade(cr, look.accent, f.browY(), f.browY() + 26 * u, line);
  } else if (a == "kerchief") {
    cairo_move_to(cr, cx - hw - 16 * u, f.browY() - 4 * u);
    cairo_curve_to(cr, cx - hw - 10 * u, top - 40 * u, cx + hw + 10 * u, top - 40 * u, cx + hw + 16 * u,
                   f.browY() - 4 * u);
    cairo_curve_to(cr, cx + hw * 0.3, f.browY() - 18 * u, cx - hw * 0.3, f.browY() - 18 * u, cx - hw - 16 * u,
                   f.browY() - 4 * u);
    cairo_close_path(cr);
    Shade(cr, look.accent, top - 30 * u, f.browY(), line);
  } else if (a == "hat") {
    EllipsePath(cr, cx, top + 18 * u, 150 * u, 26 * u);
    Shade(cr, look.accent, top, top + 40 * u, line);
    ClosedPath(cr, {{cx - 70 * u, top + 14 * u}, {cx, top - 60 * u}, {cx + 70 * u, top + 14 * u}});
    Shade(cr, look.accent, top - 60 * u, top + 14 * u, line);
  } else if (a == "scar") {  // an old cut across the left cheek
    const double x0 = cx - 58 * u, y0 = f.eyeY() + 14 * u, x1 = cx - 30 * u, y1 = f.eyeY() + 46 * u;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    for (int k = 1; k <= 3; ++k) {
      const double x = x0 + (x1 - x0) * k / 4, y = y0 + (y1 - y0) * k / 4;
      cairo_move_to(cr, x - 6 * u, y + 5 * u);
      cairo_line_to(cr, x + 6 * u, y - 5 * u);
    }
    SetColour(cr, Mix(look.skin, kVermilionDark, 0.55));
    cairo_set_line_width(cr, 2.6 * u);
    cairo_stroke(cr);
  } else if (a == "halo") {
    EllipsePath(cr, cx, top - 40 * u, 60 * u, 14 * u);
    SetColour(cr, kGoldLight);
    cairo_set_line_width(cr, 6 * u);
    cairo_stroke(cr);
  }
}

// Half the width of the shoulders, by build.
double Shoulders(const Look& look, const Face& f) {
  const double u = f.u();
  if (Is(look, "woman") || Is(look, "oldwoman")) return 122 * u;
  if (Is(look, "boy")) return 128 * u;
  if (Is(look, "man") || Is(look, "oldman")) return 140 * u;
  if (Is(look, "bigman")) return 178 * u;
  if (Is(look, "child") || Is(look, "doll")) return 100 * u;
  if (Is(look, "blackdoll")) return 150 * u;
  return 118 * u;
}

// Where the shoulders meet the neck, and where the sash begins.
double ShoulderY(const Face& f) { return f.chin() + 34 * f.u(); }
double SashY(const Face& f) { return ShoulderY(f) + 190 * f.u(); }

// A hand at (x, y); a doll's hand turns on a ball joint at the wrist.
void Hand(cairo_t* cr, const Look& look, const Face& f, double x, double y) {
  const double u = f.u(), line = 3.2 * u;
  if (Is(look, "doll")) {
    cairo_arc(cr, x, y - 12 * u, 13 * u, 0, 2 * M_PI);
    Shade(cr, Mix(look.skin, kBlack, 0.1), y - 25 * u, y, line * 0.8);
  }
  EllipsePath(cr, x, y + 2 * u, 17 * u, 14 * u);
  Shade(cr, Mix(look.skin, kWood, 0.08), y - 12 * u, y + 16 * u, line);
}

// A hanging kimono sleeve at one side (`side` -1 left, 1 right).
void HangingSleeve(cairo_t* cr, const Look& look, const Face& f, double side) {
  const double u = f.u(), line = 3.2 * u, sy = ShoulderY(f);
  const double x = f.cx() + side * (Shoulders(look, f) - 10 * u);
  cairo_move_to(cr, x, sy + 10 * u);
  cairo_curve_to(cr, x + side * 40 * u, sy + 20 * u, x + side * 60 * u, sy + 200 * u, x + side * 56 * u, sy + 360 * u);
  cairo_line_to(cr, x - side * 24 * u, sy + 360 * u);
  cairo_curve_to(cr, x - side * 20 * u, sy + 240 * u, x - side * 14 * u, sy + 120 * u, x, sy + 10 * u);
  cairo_close_path(cr);
  Shade(cr, Mix(look.outfit, kBlack, 0.08), sy, sy + 360 * u, line);
  cairo_rectangle(cr, std::min(x - side * 24 * u, x + side * 56 * u), sy + 344 * u, 80 * u, 16 * u);
  SetColour(cr, look.trim);
  cairo_fill(cr);
}

// A bent arm in its sleeve: shoulder, elbow and wrist, the sleeve's wide bag hanging under the
// forearm and the cuff in the trim colour; the hand is drawn by the caller.
void BentArm(cairo_t* cr, const Look& look, const Face& f, double sx, double sy, double ex, double ey, double wx,
             double wy) {
  const double u = f.u(), line = 3.2 * u, width = 52 * u;
  const Rgb cloth = Mix(look.outfit, kBlack, 0.08);
  // The bag of the sleeve, from the elbow to most of the way along the forearm.
  const double mx = ex + (wx - ex) * 0.8, my = ey + (wy - ey) * 0.8, drop = 130 * u;
  cairo_move_to(cr, ex, ey - 16 * u);
  cairo_curve_to(cr, ex + (ex - wx) * 0.12, ey + drop, mx, std::max(ey, my) + drop, mx, my);
  cairo_close_path(cr);
  Shade(cr, Mix(cloth, kBlack, 0.12), ey, ey + drop, line);
  // The arm.
  cairo_move_to(cr, sx, sy);
  cairo_line_to(cr, ex, ey);
  cairo_line_to(cr, wx, wy);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kLine);
  cairo_set_line_width(cr, width + 2 * line);
  cairo_stroke_preserve(cr);
  SetColour(cr, cloth);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // The cuff: the last stretch of the forearm in the trim colour.
  const double len = std::hypot(wx - ex, wy - ey), k = std::min(1.0, 14 * u / std::max(len, 1.0));
  cairo_move_to(cr, wx - (wx - ex) * k, wy - (wy - ey) * k);
  cairo_line_to(cr, wx, wy);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  SetColour(cr, look.trim);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// An open folding fan whose pivot is held at (x, y), its ribs spread up and to the left.
void OpenFan(cairo_t* cr, const Look& look, const Face& f, double x, double y) {
  const double u = f.u(), line = 3.2 * u, r = 120 * u, a0 = M_PI * 1.08, a1 = M_PI * 1.62;
  cairo_move_to(cr, x, y);
  cairo_arc(cr, x, y, r, a0, a1);
  cairo_close_path(cr);
  Shade(cr, look.accent, y - r, y, line);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r * 0.45, a0, a1);
  cairo_arc_negative(cr, x, y, r * 0.35, a1, a0);
  cairo_close_path(cr);
  SetColour(cr, Mix(look.accent, kWhite, 0.5));
  cairo_fill(cr);
  for (int k = 0; k <= 8; ++k) {
    const double a = a0 + (a1 - a0) * k / 8;
    cairo_move_to(cr, x + std::cos(a) * r * 0.35, y + std::sin(a) * r * 0.35);
    cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r);
  }
  SetColour(cr, Mix(look.accent, kBlack, 0.45));
  cairo_set_line_width(cr, 1.6 * u);
  cairo_stroke(cr);
  cairo_arc(cr, x, y, r, a0, a1);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 5 * u);
  cairo_stroke(cr);
}

// An abacus held level across the waist.
void HeldAbacus(cairo_t* cr, const Face& f, double y) {
  const double u = f.u(), cx = f.cx(), line = 3.2 * u, w = 120 * u, h = 60 * u;
  RoundedRect(cr, cx - w, y - h / 2, 2 * w, h, 6 * u);
  Shade(cr, kWoodDark, y - h / 2, y + h / 2, line);
  cairo_rectangle(cr, cx - w + 10 * u, y - h / 2 + 8 * u, 2 * w - 20 * u, h - 16 * u);
  SetColour(cr, Hex(0x2A1A12));
  cairo_fill(cr);
  cairo_move_to(cr, cx - w + 10 * u, y - 8 * u);
  cairo_line_to(cr, cx + w - 10 * u, y - 8 * u);
  SetColour(cr, kWoodLight);
  cairo_set_line_width(cr, 3 * u);
  cairo_stroke(cr);
  for (int k = 0; k < 10; ++k) {
    const double bx = cx - w + 22 * u + k * 22 * u;
    for (double by : {y - 16 * u, y + 4 * u, y + 14 * u}) {
      EllipsePath(cr, bx, by, 9 * u, 5 * u);
      SetColour(cr, Hex(0xC98A4B));
      cairo_fill(cr);
    }
  }
}

// The arms of the portrait's pose over the body; `afterFace` draws the parts that lie over the
// face (the raised hand), the other call everything else.
void PoseArms(cairo_t* cr, const Look& look, const Face& f, bool afterFace) {
  const double u = f.u(), cx = f.cx(), s = Shoulders(look, f), sy = ShoulderY(f), oy = SashY(f);
  const std::string& pose = look.pose;
  auto shoulder = [&](double side) { return std::pair{cx + side * (s - 24 * u), sy + 34 * u}; };
  if (afterFace) {
    if (pose == "chin") {  // the right hand raised to the chin, as if weighing something up
      const auto [sx, syy] = shoulder(1);
      BentArm(cr, look, f, sx, syy, cx + s + 10 * u, sy + 210 * u, cx + 52 * u, f.chin() + 24 * u);
      Hand(cr, look, f, cx + 44 * u, f.chin() - 2 * u);
    }
    return;
  }
  if (pose == "down" || pose == "hip" || pose == "chin" || pose == "fan") HangingSleeve(cr, look, f, -1);
  if (pose == "down") HangingSleeve(cr, look, f, 1);
  if (pose == "clasp" || pose == "abacus") {  // both hands before the sash
    const double reach = pose == "abacus" ? 96 * u : 16 * u;
    for (double side : {-1.0, 1.0}) {
      const auto [sx, syy] = shoulder(side);
      BentArm(cr, look, f, sx, syy, cx + side * (s + 6 * u), sy + 170 * u, cx + side * reach, oy + 30 * u);
    }
    if (pose == "abacus") HeldAbacus(cr, f, oy + 20 * u);
    for (double side : {-1.0, 1.0}) Hand(cr, look, f, cx + side * (reach + 4 * u), oy + 34 * u);
  } else if (pose == "fold") {  // the forearms crossed before the chest, the hands in the sleeves
    for (double side : {-1.0, 1.0}) {
      const auto [sx, syy] = shoulder(side);
      BentArm(cr, look, f, sx, syy, cx + side * (s + 4 * u), sy + 190 * u, cx - side * (s - 36 * u),
              sy + 150 * u + side * 10 * u);
    }
  } else if (pose == "hip") {  // the right fist on the hip, the elbow out
    const auto [sx, syy] = shoulder(1);
    BentArm(cr, look, f, sx, syy, cx + s + 64 * u, sy + 150 * u, cx + s - 6 * u, oy + 20 * u);
    Hand(cr, look, f, cx + s - 14 * u, oy + 26 * u);
  } else if (pose == "fan") {  // the right hand holds an open fan at the chest
    const auto [sx, syy] = shoulder(1);
    BentArm(cr, look, f, sx, syy, cx + s + 4 * u, sy + 210 * u, cx + 46 * u, sy + 150 * u);
    OpenFan(cr, look, f, cx + 40 * u, sy + 150 * u);
    Hand(cr, look, f, cx + 40 * u, sy + 150 * u);
  }
}

// The wind-up key in a doll's back, seen over its shoulder.
void WindUpKey(cairo_t* cr, const Face& f, double shoulders) {
  const double u = f.u(), line = 3.2 * u, x = f.cx() + shoulders * 0.55, y = ShoulderY(f) + 40 * u;
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + 110 * u, y - 70 * u);
  SetColour(cr, kLine);
  cairo_set_line_width(cr, 16 * u + 2 * line);
  cairo_stroke_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 16 * u);
  cairo_stroke(cr);
  for (double k : {-1.0, 1.0}) {  // the two wings of the key's bow
    EllipsePath(cr, x + 110 * u + k * 26 * u, y - 70 * u - k * 18 * u + -24 * u, 26 * u, 22 * u);
    Shade(cr, kGold, y - 130 * u, y - 40 * u, line);
    EllipsePath(cr, x + 110 * u + k * 26 * u, y - 70 * u - k * 18 * u - 24 * u, 10 * u, 8 * u);
    SetColour(cr, kGoldDark);
    cairo_fill(cr);
  }
  cairo_arc(cr, x + 110 * u, y - 94 * u, 12 * u, 0, 2 * M_PI);
  Shade(cr, kGold, y - 106 * u, y - 82 * u, line);
}

// The kimono (or armour, or fur) below the head, with sleeves, collar and sash.
void Body(cairo_t* cr, const Look& look, const Face& f, Dice& dice) {
  const double u = f.u(), cx = f.cx();
  const double shoulders = Shoulders(look, f);
  const double sy = ShoulderY(f), bottom = kBodyHeight + 10;
  const double line = 3.2 * u;
  if (Is(look, "doll")) WindUpKey(cr, f, shoulders);
  // Neck.
  cairo_rectangle(cr, cx - 20 * u, f.chin() - 30 * u, 40 * u, sy - f.chin() + 50 * u);
  SetColour(cr, Mix(look.skin, kBlack, 0.12));
  cairo_fill_preserve(cr);
  Outline(cr, line);
  if (Is(look, "doll")) {  // the head turns on a ball joint
    cairo_arc(cr, cx, f.chin() + 14 * u, 24 * u, 0, 2 * M_PI);
    Shade(cr, Mix(look.skin, kBlack, 0.06), f.chin() - 10 * u, f.chin() + 38 * u, line);
  }
  // Torso.
  cairo_move_to(cr, cx - shoulders, bottom);
  cairo_curve_to(cr, cx - shoulders - 6 * u, sy + 140 * u, cx - shoulders + 4 * u, sy + 20 * u, cx - shoulders * 0.55,
                 sy);
  cairo_line_to(cr, cx + shoulders * 0.55, sy);
  cairo_curve_to(cr, cx + shoulders - 4 * u, sy + 20 * u, cx + shoulders + 6 * u, sy + 140 * u, cx + shoulders,
                 bottom);
  cairo_close_path(cr);
  Shade(cr, look.outfit, sy, bottom, line);
  // A pattern on the cloth.
  cairo_save(cr);
  ClosedPath(cr, {{cx - shoulders, bottom}, {cx - shoulders, sy + 20 * u}, {cx + shoulders, sy + 20 * u},
                    {cx + shoulders, bottom}});
  cairo_clip(cr);
  const Rgb ink = Mix(look.outfit, Mix(look.trim, kWhite, 0.3), 0.5);
  if (Is(look, "blackdoll")) {
    for (double y = sy + 40 * u; y < bottom; y += 34 * u) {
      cairo_rectangle(cr, cx - shoulders, y, 2 * shoulders, 4 * u);
      SetColour(cr, look.trim, 0.8);
      cairo_fill(cr);
    }
  } else if (look.pattern == 1) {
    for (int k = 0; k < 40; ++k) {
      cairo_arc(cr, dice.Real(cx - shoulders, cx + shoulders), dice.Real(sy, bottom), 5 * u, 0, 2 * M_PI);
      SetColour(cr, ink, 0.5);
      cairo_fill(cr);
    }
  } else if (look.pattern == 2) {
    for (double x = cx - shoulders; x < cx + shoulders; x += 26 * u) {
      cairo_rectangle(cr, x, sy, 8 * u, bottom - sy);
      SetColour(cr, ink, 0.25);
      cairo_fill(cr);
    }
  } else if (look.pattern == 3) {
    WavePattern(cr, cx - shoulders, sy, 2 * shoulders, bottom - sy, 40 * u, ink, 0.35);
  } else if (look.pattern == 4) {
    for (int k = 0; k < 14; ++k) {
      const double x = dice.Real(cx - shoulders, cx + shoulders), y = dice.Real(sy + 40 * u, bottom);
      for (int p = 0; p < 5; ++p) {
        const double a = p * 2 * M_PI / 5;
        cairo_arc(cr, x + std::cos(a) * 7 * u, y + std::sin(a) * 7 * u, 5 * u, 0, 2 * M_PI);
      }
      SetColour(cr, ink, 0.45);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  if (Is(look, "blackdoll")) {  // shoulder guards instead of a collar
    for (double side : {-1.0, 1.0}) {
      ClosedPath(cr, {{cx + side * shoulders * 0.5, sy - 6 * u}, {cx + side * (shoulders + 40 * u), sy + 20 * u},
                        {cx + side * (shoulders + 30 * u), sy + 160 * u},
                        {cx + side * (shoulders - 30 * u), sy + 150 * u}});
      Shade(cr, Mix(look.outfit, kIndigo, 0.2), sy, sy + 160 * u, line);
      for (double y = sy + 40 * u; y < sy + 150 * u; y += 32 * u) {
        cairo_move_to(cr, cx + side * (shoulders - 26 * u), y);
        cairo_line_to(cr, cx + side * (shoulders + 32 * u), y + 6 * u);
      }
      SetColour(cr, look.trim);
      cairo_set_line_width(cr, 3 * u);
      cairo_stroke(cr);
    }
    return;
  }
  // The collar: the under-layer in the trim colour, crossed left over right.
  const double vy = sy + 120 * u;
  ClosedPath(cr, {{cx - 34 * u, sy - 4 * u}, {cx, vy}, {cx + 34 * u, sy - 4 * u}, {cx + 20 * u, sy - 4 * u},
                    {cx, vy - 40 * u}, {cx - 20 * u, sy - 4 * u}});
  Shade(cr, look.trim, sy, vy, line * 0.8);
  ClosedPath(cr, {{cx - 20 * u, sy - 4 * u}, {cx, vy - 40 * u}, {cx + 20 * u, sy - 4 * u}});
  SetColour(cr, Mix(look.skin, kBlack, 0.06));
  cairo_fill(cr);
  // The sash.
  const double oy = SashY(f);
  ClosedPath(cr, {{cx - shoulders - 4 * u, oy}, {cx + shoulders + 4 * u, oy}, {cx + shoulders + 8 * u, oy + 70 * u},
                    {cx - shoulders - 8 * u, oy + 70 * u}});
  Shade(cr, look.trim, oy, oy + 70 * u, line);
  cairo_move_to(cr, cx - shoulders, oy + 36 * u);
  cairo_line_to(cr, cx + shoulders, oy + 36 * u);
  SetColour(cr, look.accent);
  cairo_set_line_width(cr, 6 * u);
  cairo_stroke(cr);
  if (look.accessory == "scarf") {
    cairo_move_to(cr, cx - 60 * u, sy - 16 * u);
    cairo_curve_to(cr, cx - 30 * u, sy + 20 * u, cx + 30 * u, sy + 20 * u, cx + 60 * u, sy - 16 * u);
    cairo_line_to(cr, cx + 64 * u, sy + 20 * u);
    cairo_curve_to(cr, cx + 30 * u, sy + 50 * u, cx - 30 * u, sy + 50 * u, cx - 64 * u, sy + 20 * u);
    cairo_close_path(cr);
    Shade(cr, look.accent, sy - 16 * u, sy + 50 * u, line);
    ClosedPath(cr, {{cx + 30 * u, sy + 30 * u}, {cx + 50 * u, sy + 160 * u}, {cx + 16 * u, sy + 150 * u}});
    Shade(cr, look.accent, sy, sy + 160 * u, line);
  }
  PoseArms(cr, look, f, false);
}

// A dog sitting up: a round head with floppy ears, a muzzle where the mouth goes, fur below.
void DogBody(cairo_t* cr, const Look& look, const Face& f) {
  const double u = f.u(), cx = f.cx(), line = 3.2 * u;
  const Rgb fur = look.hair;
  cairo_move_to(cr, cx - 160 * u, kBodyHeight + 10);
  cairo_curve_to(cr, cx - 170 * u, f.chin() + 200 * u, cx - 90 * u, f.chin(), cx, f.chin());
  cairo_curve_to(cr, cx + 90 * u, f.chin(), cx + 170 * u, f.chin() + 200 * u, cx + 160 * u, kBodyHeight + 10);
  cairo_close_path(cr);
  Shade(cr, fur, f.chin(), kBodyHeight, line);
  EllipsePath(cr, cx, f.chin() + 160 * u, 70 * u, 110 * u);
  SetColour(cr, Mix(fur, kWhite, 0.55));
  cairo_fill(cr);
  EllipsePath(cr, cx, f.chin() + 10 * u, 70 * u, 16 * u);
  Shade(cr, look.trim, f.chin(), f.chin() + 20 * u, line);
}

void DogHead(cairo_t* cr, const Look& look, const Face& f) {
  const double u = f.u(), cx = f.cx(), line = 3.2 * u;
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, cx + side * 50 * u, f.top() + 10 * u);
    cairo_curve_to(cr, cx + side * 130 * u, f.top(), cx + side * 130 * u, f.eyeY() + 60 * u, cx + side * 100 * u,
                   f.eyeY() + 80 * u);
    cairo_curve_to(cr, cx + side * 80 * u, f.eyeY() + 40 * u, cx + side * 70 * u, f.eyeY(), cx + side * 40 * u,
                   f.top() + 30 * u);
    cairo_close_path(cr);
    Shade(cr, Mix(look.hair, kWoodDark, 0.4), f.top(), f.eyeY() + 80 * u, line);
  }
  FacePath(cr, f);
  Shade(cr, look.hair, f.top(), f.chin(), line);
  EllipsePath(cr, cx, f.mouthY() - 8 * u, 40 * u, 28 * u);
  SetColour(cr, Mix(look.hair, kWhite, 0.6));
  cairo_fill(cr);
  EllipsePath(cr, cx, f.mouthY() - 22 * u, 10 * u, 7 * u);
  SetColour(cr, Hex(0x2A1A1A));
  cairo_fill(cr);
}

// A hood that hides everything but a pair of eyes.
void Hood(cairo_t* cr, const Look& look, const Face& f) {
  const double u = f.u(), cx = f.cx(), line = 3.2 * u;
  cairo_move_to(cr, cx - 190 * u, kBodyHeight + 10);
  cairo_curve_to(cr, cx - 200 * u, f.chin() + 80 * u, cx - 130 * u, f.top() - 60 * u, cx, f.top() - 62 * u);
  cairo_curve_to(cr, cx + 130 * u, f.top() - 60 * u, cx + 200 * u, f.chin() + 80 * u, cx + 190 * u,
                 kBodyHeight + 10);
  cairo_close_path(cr);
  Shade(cr, look.outfit, f.top() - 60 * u, kBodyHeight, line);
  FacePath(cr, f);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, f.eyeY(), 10 * u, cx, f.eyeY(), 110 * u);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.04, 0.07);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.11, 0.15);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_move_to(cr, cx, f.chin() + 20 * u);
  cairo_line_to(cr, cx, kBodyHeight);
  SetColour(cr, look.trim);
  cairo_set_line_width(cr, 4 * u);
  cairo_stroke(cr);
}

// The helmet of the black dolls; `horns` adds the golden crest of their general.
void Helmet(cairo_t* cr, const Look& look, const Face& f, bool horns) {
  const double u = f.u(), cx = f.cx(), line = 3.2 * u;
  cairo_move_to(cr, cx - 130 * u, f.eyeY() + 10 * u);
  cairo_curve_to(cr, cx - 110 * u, f.top() - 70 * u, cx + 110 * u, f.top() - 70 * u, cx + 130 * u, f.eyeY() + 10 * u);
  cairo_line_to(cr, cx + 96 * u, f.eyeY() + 40 * u);
  cairo_curve_to(cr, cx + 60 * u, f.browY() - 4 * u, cx - 60 * u, f.browY() - 4 * u, cx - 96 * u, f.eyeY() + 40 * u);
  cairo_close_path(cr);
  Shade(cr, Hex(0x1E1C24), f.top() - 70 * u, f.eyeY() + 40 * u, line);
  cairo_move_to(cr, cx - 90 * u, f.browY() - 10 * u);
  cairo_curve_to(cr, cx - 40 * u, f.browY() - 24 * u, cx + 40 * u, f.browY() - 24 * u, cx + 90 * u, f.browY() - 10 * u);
  SetColour(cr, look.trim);
  cairo_set_line_width(cr, 5 * u);
  cairo_stroke(cr);
  if (horns) {
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, cx + side * 10 * u, f.browY() - 24 * u);
      cairo_curve_to(cr, cx + side * 60 * u, f.top() - 40 * u, cx + side * 90 * u, f.top() - 110 * u,
                     cx + side * 70 * u, f.top() - 160 * u);
      cairo_curve_to(cr, cx + side * 60 * u, f.top() - 100 * u, cx + side * 30 * u, f.top() - 40 * u, cx,
                     f.browY() - 30 * u);
      cairo_close_path(cr);
      Shade(cr, kGold, f.top() - 160 * u, f.browY(), line);
    }
  }
}

// The portrait body: everything but the face parts.
void PortraitBody(cairo_t* cr, const Look& look, const Face& f) {
  Dice dice(uint32_t(look.cloth * 7 + 1));
  const double u = f.u(), line = 3.2 * u;
  if (Is(look, "dog")) {
    DogBody(cr, look, f);
    DogHead(cr, look, f);
    return;
  }
  if (Is(look, "hooded")) {
    Hood(cr, look, f);
    return;
  }
  BackHair(cr, look, f);
  Body(cr, look, f, dice);
  // Ears, then the face.
  for (double side : {-1.0, 1.0}) {
    EllipsePath(cr, f.cx() + side * (f.halfWidth() - 2 * u), f.eyeY() + 12 * u, 12 * u, 18 * u);
    Shade(cr, look.skin, f.eyeY(), f.eyeY() + 30 * u, line);
  }
  FacePath(cr, f);
  Shade(cr, look.skin, f.top(), f.chin() + 40 * u, line);
  if (!Masked(look)) {  // a hint of a nose
    cairo_move_to(cr, f.cx() + 2 * u, f.eyeY() + 30 * u);
    cairo_line_to(cr, f.cx() - 1 * u, f.eyeY() + 36 * u);
    SetColour(cr, kLine, 0.45);
    cairo_set_line_width(cr, 2 * u);
    cairo_stroke(cr);
  }
  if (Is(look, "doll")) {  // painted round cheeks and the hinged jaw of a puppet
    for (double side : {-1.0, 1.0}) {
      cairo_arc(cr, f.cx() + side * 44 * u, f.eyeY() + 40 * u, 11 * u, 0, 2 * M_PI);
      SetColour(cr, Hex(0xFF7A8A), 0.55);
      cairo_fill(cr);
      cairo_move_to(cr, f.cx() + side * 20 * u, f.mouthY() + 4 * u);
      cairo_line_to(cr, f.cx() + side * 18 * u, f.chin() - 6 * u);
      SetColour(cr, kLine, 0.55);
      cairo_set_line_width(cr, 2 * u);
      cairo_stroke(cr);
    }
  }
  if (Is(look, "oldwoman") || Is(look, "oldman")) {  // lines of age
    for (double side : {-1.0, 1.0}) {
      cairo_move_to(cr, f.cx() + side * 30 * u, f.eyeY() + 44 * u);
      cairo_curve_to(cr, f.cx() + side * 36 * u, f.eyeY() + 52 * u, f.cx() + side * 34 * u, f.eyeY() + 60 * u,
                     f.cx() + side * 28 * u, f.eyeY() + 66 * u);
      SetColour(cr, kLine, 0.35);
      cairo_set_line_width(cr, 2 * u);
      cairo_stroke(cr);
    }
  }
  if (Is(look, "bigman") || Is(look, "oldman")) {
    if (look.id % 2 == 0 || Is(look, "oldman")) {  // a beard for some of the older and bigger men
      cairo_move_to(cr, f.cx() - 60 * u, f.eyeY() + 40 * u);
      cairo_curve_to(cr, f.cx() - 50 * u, f.chin() + 40 * u, f.cx() + 50 * u, f.chin() + 40 * u, f.cx() + 60 * u,
                     f.eyeY() + 40 * u);
      cairo_curve_to(cr, f.cx() + 30 * u, f.chin() - 10 * u, f.cx() - 30 * u, f.chin() - 10 * u, f.cx() - 60 * u,
                     f.eyeY() + 40 * u);
      cairo_close_path(cr);
      Shade(cr, look.hasHair ? look.hair : Hex(0x5A4A3A), f.eyeY(), f.chin() + 40 * u, line);
    }
  }
  if (Is(look, "blackdoll")) {
    Helmet(cr, look, f, look.accessory == "horns");
    return;
  }
  FrontHair(cr, look, f);
  Accessory(cr, look, f);
  PoseArms(cr, look, f, true);
}

// ---- files of a character ---------------------------------------------------------------------------

// The face parts of the grid: what each of the 6 x 5 cells holds.
void DrawCell(cairo_t* cr, const Look& look, const Face& f, int column, int row) {
  if (row == 0) {
    Eyes(cr, look, f, column + 1, 1.0);
  } else if (row == 1) {
    if (column == 3) ClosedEyes(cr, look, f);
    else Eyes(cr, look, f, column + 1, 0.5);  // sets 1, 2, 3, 5, 6
  } else {
    // Brows and mouths: brows at their size, mouths at the size they are stretched from.
    struct Part {
      int brows, mouthSet, frame;
    };
    static const Part kParts[3][6] = {
        {{1, -1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, -1, 0}, {0, -1, 0}},
        {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 4, 0}, {0, 4, 1}, {0, 4, 2}},
        {{8, -1, 0}, {9, -1, 0}, {10, -1, 0}, {0, 3, 0}, {0, 3, 1}, {0, 3, 2}},
    };
    const Part& p = kParts[row - 2][column];
    if (p.brows) Brows(cr, look, f, p.brows);
    if (p.mouthSet >= 0) {
      cairo_save(cr);
      cairo_scale(cr, 1 / kMouthStretch, 1 / kMouthStretch);
      Mouth(cr, look, f, p.mouthSet, p.frame);
      cairo_restore(cr);
    }
  }
}

bool WritePortrait(const std::string& path, const Look& look, const Measures& m) {
  const int cw = m.faceWidth, ch = m.faceHeight;
  Canvas canvas(kBodyWidth + kGridColumns * cw, std::max(kBodyHeight, kGridRows * ch));
  cairo_t* cr = canvas.cr();
  const Face body{double(m.faceX), double(m.faceY), cw / 128.0};
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, kBodyWidth, kBodyHeight);
  cairo_clip(cr);
  PortraitBody(cr, look, body);
  cairo_restore(cr);
  for (int column = 0; column < kGridColumns; ++column) {
    for (int row = 0; row < kGridRows; ++row) {
      cairo_save(cr);
      cairo_translate(cr, kBodyWidth + column * cw, row * ch);
      cairo_rectangle(cr, 0, 0, cw, ch);
      cairo_clip(cr);
      DrawCell(cr, look, Face{0, 0, cw / 128.0}, column, row);
      cairo_restore(cr);
    }
  }
  return canvas.WritePng(path, true);
}

// A small face: the head and shoulders on a tile of the character's colours, with one of four
// expressions (1 normal, 2 smile, 3 troubled, 4 surprised).
bool WriteSmallFace(const std::string& path, const Look& look, const Measures& m, int expression) {
  Canvas canvas(kSmallFaceSize, kSmallFaceSize);
  cairo_t* cr = canvas.cr();
  const double s = kSmallFaceSize;
  RoundedRect(cr, 1, 1, s - 2, s - 2, 10);
  VerticalGradient(cr, 0, s, Mix(look.outfit, kWhite, 0.45), Mix(look.outfit, kIndigoDeep, 0.5));
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  const Face f{double(m.faceX), double(m.faceY), m.faceWidth / 128.0};
  const double span = 260 * f.u();
  cairo_scale(cr, s / span, s / span);
  cairo_translate(cr, -(f.cx() - span / 2), -(f.eyeY() - span * 0.52));
  PortraitBody(cr, look, f);
  struct Expression {
    int eyes, brows, mouthSet, frame;
  };
  static const Expression kExpressions[4] = {{1, 1, 0, 0}, {2, 1, 3, 1}, {1, 9, 1, 0}, {4, 10, 4, 1}};
  const Expression& e = kExpressions[expression - 1];
  Eyes(cr, look, f, e.eyes, 1.0);
  Brows(cr, look, f, e.brows);
  Mouth(cr, look, f, e.mouthSet, e.frame);
  cairo_restore(cr);
  RoundedRect(cr, 1.5, 1.5, s - 3, s - 3, 10);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return canvas.WritePng(path, true);
}

// ---- dot sprites ------------------------------------------------------------------------------------

// One walking frame of the chibi figure in a 64-unit cell: direction 0 up, 1 right, 2 down,
// 3 left; frame 0 and 2 are the steps, 1 standing.
void Sprite(cairo_t* cr, const Look& look, int direction, int frame) {
  const bool left = direction == 3;
  if (left) {  // left is right seen in a mirror
    cairo_translate(cr, 64, 0);
    cairo_scale(cr, -1, 1);
    direction = 1;
  }
  const double step = frame == 0 ? -1 : frame == 2 ? 1 : 0;
  const double line = 1.3;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  EllipsePath(cr, 32, 60, 15, 3.5);
  SetColour(cr, kBlack, 0.3);
  cairo_fill(cr);
  if (Is(look, "dust")) {  // a ball of fluff that bounces
    const double bounce = frame == 1 ? 0 : -3;
    for (int k = 0; k < 12; ++k) {
      const double a = k * M_PI / 6;
      cairo_arc(cr, 32 + std::cos(a) * 11, 46 + bounce + std::sin(a) * 9, 6, 0, 2 * M_PI);
    }
    SetColour(cr, look.outfit);
    cairo_fill(cr);
    cairo_arc(cr, 32, 46 + bounce, 11, 0, 2 * M_PI);
    SetColour(cr, Mix(look.outfit, kWhite, 0.25));
    cairo_fill(cr);
    if (direction != 0) {
      for (double x : direction == 2 ? std::vector<double>{27, 37} : std::vector<double>{36, 42}) {
        cairo_arc(cr, x, 45 + bounce, 2.2, 0, 2 * M_PI);
        SetColour(cr, kInk);
        cairo_fill(cr);
      }
    }
    return;
  }
  if (Is(look, "dog")) {
    const Rgb fur = look.hair;
    if (direction == 1) {
      EllipsePath(cr, 30, 46, 15, 8);
      Shade(cr, fur, 38, 54, line);
      for (double x : {20.0, 38.0}) {
        cairo_rectangle(cr, x + step * (x < 30 ? 2 : -2), 50, 5, 9);
        Shade(cr, fur, 50, 59, line);
      }
      cairo_arc(cr, 44, 36, 9, 0, 2 * M_PI);
      Shade(cr, fur, 27, 45, line);
      EllipsePath(cr, 40, 33, 4, 7);
      Shade(cr, Mix(fur, kWoodDark, 0.4), 26, 40, line);
      cairo_arc(cr, 47, 35, 1.6, 0, 2 * M_PI);
      SetColour(cr, kInk);
      cairo_fill(cr);
      cairo_arc(cr, 53, 38, 1.8, 0, 2 * M_PI);
      cairo_fill(cr);
    } else {
      EllipsePath(cr, 32, 48, 11, 10);
      Shade(cr, fur, 38, 58, line);
      cairo_arc(cr, 32, 34, 11, 0, 2 * M_PI);
      Shade(cr, fur, 23, 45, line);
      for (double side : {-1.0, 1.0}) {
        EllipsePath(cr, 32 + side * 11, 34, 4, 8);
        Shade(cr, Mix(fur, kWoodDark, 0.4), 26, 42, line);
      }
      if (direction == 2) {
        for (double x : {28.0, 36.0}) {
          cairo_arc(cr, x, 33, 1.8, 0, 2 * M_PI);
          SetColour(cr, kInk);
          cairo_fill(cr);
        }
        cairo_arc(cr, 32, 38, 1.8, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    }
    return;
  }
  const bool big = Is(look, "bigman") || Is(look, "blackdoll");
  const bool small = Is(look, "child") || Is(look, "doll");
  const double bodyW = big ? 13 : small ? 8 : 10, bodyTop = small ? 38 : 35, feet = 58;
  const double headY = small ? 26 : 22, headR = small ? 12 : 13;
  // Long hair hangs behind the body when seen from behind or the side.
  const bool longHair = look.hasHair && (look.style == "long" || look.style == "wavy");
  if (longHair && direction != 2) {
    RoundedRect(cr, 32 - 11 - (direction == 1 ? 3 : 0), headY, 22, 24, 8);
    Shade(cr, look.hair, headY, headY + 24, line);
  }
  // A doll's wind-up key shows behind it, or on its back when it walks away.
  auto key = [&](double x, double y, double lean) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + lean * 6, y - 5);
    SetColour(cr, kGoldDark);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double k : {-1.0, 1.0}) {
      EllipsePath(cr, x + lean * 6 + k * 3.2, y - 6 - k * lean * 0.5, 3, 2.2);
      Shade(cr, kGold, y - 9, y - 3, line * 0.6);
    }
  };
  if (Is(look, "doll") && direction == 1) key(32 - bodyW, bodyTop + 6, -1);
  if (Is(look, "doll") && direction == 2) key(32 + bodyW - 2, bodyTop + 2, 1);
  // Legs: one steps out, the other back.
  const bool side = direction == 1;
  for (double k : {-1.0, 1.0}) {
    double x = 32 + k * (side ? 2 : 4), y = bodyTop + 12;
    double length = feet - y - (step * k > 0 ? 2 : 0);
    if (side) x += step * k * 3;
    cairo_rectangle(cr, x - 2.5, y, 5, length);
    Shade(cr, Mix(look.outfit, kInk, 0.45), y, y + length, line);
  }
  // The body and the sash.
  ClosedPath(cr, {{32 - bodyW * 0.8, bodyTop}, {32 + bodyW * 0.8, bodyTop}, {32 + bodyW, bodyTop + 15},
                    {32 - bodyW, bodyTop + 15}});
  Shade(cr, look.outfit, bodyTop, bodyTop + 15, line);
  if (!Is(look, "hooded")) {
    cairo_rectangle(cr, 32 - bodyW * 0.9, bodyTop + 7, bodyW * 1.8, 3);
    SetColour(cr, look.trim);
    cairo_fill(cr);
  }
  if (Is(look, "doll") && direction == 0) key(32, bodyTop + 6, 1);
  // Arms swing against the legs.
  for (double k : side ? std::vector<double>{1.0} : std::vector<double>{-1.0, 1.0}) {
    const double ax = side ? 32 + step * 3 : 32 + k * (bodyW + 1.5);
    cairo_rectangle(cr, ax - 2, bodyTop + 1 - (side ? 0 : step * k), 4, 10);
    Shade(cr, Mix(look.outfit, kBlack, 0.1), bodyTop, bodyTop + 12, line);
  }
  // The head.
  if (Is(look, "hooded")) {
    cairo_move_to(cr, 32 - headR - 3, headY + 14);
    cairo_curve_to(cr, 32 - headR - 4, headY - headR - 6, 32 + headR + 4, headY - headR - 6, 32 + headR + 3, headY + 14);
    cairo_close_path(cr);
    Shade(cr, look.outfit, headY - headR, headY + 14, line);
    if (direction != 0) {
      for (double x : direction == 2 ? std::vector<double>{27, 37} : std::vector<double>{38}) {
        EllipsePath(cr, x, headY + 2, 2.4, 1.4);
        SetColour(cr, look.eyes);
        cairo_fill(cr);
      }
    }
    return;
  }
  cairo_arc(cr, 32, headY, headR, 0, 2 * M_PI);
  Shade(cr, look.skin, headY - headR, headY + headR, line);
  if (Is(look, "blackdoll")) {  // helmet and glowing eyes
    cairo_arc(cr, 32, headY - 1, headR + 2, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    Shade(cr, Hex(0x1E1C24), headY - headR, headY, line);
    cairo_rectangle(cr, 32 - headR - 2, headY - 2, 2 * headR + 4, 2);
    SetColour(cr, look.trim);
    cairo_fill(cr);
    if (look.accessory == "horns") {
      for (double k : {-1.0, 1.0}) {
        ClosedPath(cr, {{32 + k * 2, headY - headR}, {32 + k * 9, headY - headR - 10},
                          {32 + k * 5, headY - headR - 1}});
        Shade(cr, kGold, headY - headR - 10, headY - headR, line * 0.7);
      }
    }
    if (direction != 0) {
      for (double x : direction == 2 ? std::vector<double>{27, 37} : std::vector<double>{39}) {
        EllipsePath(cr, x, headY + 3, 2.6, 1.5);
        SetColour(cr, look.eyes);
        cairo_fill(cr);
      }
    }
    return;
  }
  // Hair: a cap that covers the whole head from behind, the top and one side from the side.
  if (look.hasHair) {
    if (direction == 0) {
      cairo_arc(cr, 32, headY, headR + 1, 0, 2 * M_PI);
    } else if (direction == 1) {
      cairo_move_to(cr, 32 + headR * 0.8, headY - headR * 0.2);
      cairo_curve_to(cr, 32 + headR, headY - headR * 1.5, 32 - headR * 1.4, headY - headR * 1.3, 32 - headR - 1,
                     headY + headR * 0.7);
      cairo_line_to(cr, 32 - headR * 0.2, headY + headR * 0.3);
      cairo_line_to(cr, 32 + headR * 0.2, headY - headR * 0.35);
      cairo_close_path(cr);
    } else {
      cairo_move_to(cr, 32 - headR - 1, headY + 3);
      cairo_curve_to(cr, 32 - headR - 2, headY - headR * 1.5, 32 + headR + 2, headY - headR * 1.5, 32 + headR + 1,
                     headY + 3);
      cairo_line_to(cr, 32 + headR * 0.5, headY - headR * 0.35);
      cairo_line_to(cr, 32, headY - headR * 0.15);
      cairo_line_to(cr, 32 - headR * 0.5, headY - headR * 0.35);
      cairo_close_path(cr);
    }
    Shade(cr, look.hair, headY - headR, headY + headR, line);
    const std::string& s = look.style;
    auto blob = [&](double x, double y, double rx, double ry) {
      EllipsePath(cr, x, y, rx, ry);
      Shade(cr, look.hair, y - ry, y + ry, line);
    };
    if (s == "twintails" && direction != 1) {
      blob(32 - headR - 3, headY + 6, 4, 8);
      blob(32 + headR + 3, headY + 6, 4, 8);
    } else if (s == "twintails") {
      blob(32 - headR - 1, headY + 6, 4, 8);
    } else if (s == "ponytail" || s == "sidetail") {
      blob(direction == 1 ? 32 - headR - 2 : 32 + headR + 2, headY + 4, 4, 8);
    } else if (s == "bun" || s == "topknot") {
      blob(32, headY - headR - 2, s == "bun" ? 6 : 4, s == "bun" ? 5 : 3);
    } else if (s == "braid" && direction != 0) {
      blob(direction == 1 ? 28 : 24, headY + 12, 3, 7);
    }
  }
  // Eyes.
  if (direction == 2) {
    for (double x : {27.0, 37.0}) {
      EllipsePath(cr, x, headY + 3, 1.8, 2.6);
      SetColour(cr, kInk);
      cairo_fill(cr);
    }
  } else if (direction == 1) {
    EllipsePath(cr, 39, headY + 3, 1.6, 2.6);
    SetColour(cr, kInk);
    cairo_fill(cr);
  }
  // A few accessories that read at this size.
  const std::string& a = look.accessory;
  if (a == "ribbon" || a == "flower") {
    cairo_arc(cr, direction == 1 ? 28 : 40, headY - headR + 1, 3.5, 0, 2 * M_PI);
    Shade(cr, look.accent, headY - headR - 3, headY - headR + 4, line * 0.7);
  } else if (a == "headband" || a == "kerchief" || a == "thiefcloth") {
    cairo_rectangle(cr, 32 - headR - 1, headY - 5, 2 * headR + 2, a == "headband" ? 3 : 5);
    SetColour(cr, look.accent);
    cairo_fill(cr);
    if (a == "thiefcloth" && direction != 0) {  // the cloth tied under the nose
      cairo_rectangle(cr, direction == 1 ? 34 : 32 - headR, headY + 5, direction == 1 ? headR - 2 : 2 * headR, 4);
      SetColour(cr, look.accent);
      cairo_fill(cr);
    }
  } else if (a == "hat") {
    EllipsePath(cr, 32, headY - headR + 4, headR + 9, 4);
    Shade(cr, look.accent, headY - headR, headY - headR + 8, line);
    ClosedPath(cr, {{32 - 10, headY - headR + 3}, {32, headY - headR - 8}, {32 + 10, headY - headR + 3}});
    Shade(cr, look.accent, headY - headR - 8, headY - headR + 3, line);
  } else if (a == "halo") {
    EllipsePath(cr, 32, headY - headR - 5, 9, 2.5);
    SetColour(cr, kGoldLight);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  } else if (a == "glasses" && direction == 2) {
    for (double x : {27.0, 37.0}) {
      cairo_arc(cr, x, headY + 3, 3.5, 0, 2 * M_PI);
      SetColour(cr, kInk);
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
    }
  }
}

bool WriteDots(const std::string& path, const Look& look, const Measures& m) {
  Canvas canvas(3 * m.dotWidth, 4 * m.dotHeight);
  cairo_t* cr = canvas.cr();
  for (int direction = 0; direction < 4; ++direction) {
    for (int frame = 0; frame < 3; ++frame) {
      cairo_save(cr);
      cairo_translate(cr, frame * m.dotWidth, direction * m.dotHeight);
      cairo_rectangle(cr, 0, 0, m.dotWidth, m.dotHeight);
      cairo_clip(cr);
      cairo_scale(cr, m.dotWidth / 64.0, m.dotHeight / 64.0);
      Sprite(cr, look, direction, frame);
      cairo_restore(cr);
    }
  }
  return canvas.WritePng(path, true);
}

}  // namespace

bool WritePeople(const std::string& characterTable, const std::string& looksManifest, const std::string& root,
                 const std::vector<int>& only) {
  std::vector<Measures> rows;
  std::map<int, Look> looks;
  if (!ReadMeasures(characterTable, &rows)) {
    std::fprintf(stderr, "make_pictures: cannot read %s\n", characterTable.c_str());
    return false;
  }
  if (!ReadLooks(looksManifest, &looks)) {
    std::fprintf(stderr, "make_pictures: cannot read %s\n", looksManifest.c_str());
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* folder : {"resource/charadot", "resource/chara_t", "resource/chara_s"}) {
    fs::create_directories(fs::path(root) / folder, ec);
  }
  for (const Measures& m : rows) {
    if (!only.empty() && std::find(only.begin(), only.end(), m.id) == only.end()) continue;
    auto it = looks.find(m.id);
    if (it == looks.end()) {
      std::fprintf(stderr, "%s: error: character %d of %s has no look\n", looksManifest.c_str(), m.id,
                   characterTable.c_str());
      return false;
    }
    const Look& look = it->second;
    char name[96];
    bool ok = true;
    if (m.dotWidth > 0 && m.dotHeight > 0) {
      std::snprintf(name, sizeof name, "/resource/charadot/dot%03d.png", m.id);
      ok = WriteDots(root + name, look, m);
    }
    if (ok && m.faceWidth > 0 && m.faceHeight > 0) {
      std::snprintf(name, sizeof name, "/resource/chara_t/t%03d.png", m.id);
      ok = WritePortrait(root + name, look, m);
      for (int face = 1; ok && face <= 4; ++face) {
        std::snprintf(name, sizeof name, "/resource/chara_s/i%03d_%02d.png", m.id, face);
        ok = WriteSmallFace(root + name, look, m, face);
      }
    }
    if (!ok) {
      std::fprintf(stderr, "make_pictures: cannot write the pictures of character %d\n", m.id);
      return false;
    }
  }
  return true;
}

}  // namespace art
