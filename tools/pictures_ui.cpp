// User-interface pictures: dialog frames and headings, buttons, tabs, bars, badges, cards and the
// small pieces of the main screen. Every one is built from the panel, plate and label of
// pictures_canvas.h, so that they share one look.
#include <algorithm>  // min
#include <cmath>    // arcs
#include <string>   // names
#include <utility>  // pair

#include "pictures_painters.h"

namespace art {

Rgb NamedColour(const std::string& name, Rgb fallback) {
  static const std::pair<const char*, Rgb> kNames[] = {
      {"ink", kInk},         {"indigo", kIndigo},   {"indigolight", kIndigoLight}, {"gold", kGold},
      {"vermilion", kVermilion}, {"cream", kCream}, {"wood", kWood},           {"jade", kJade},
      {"sky", kSky},         {"plum", kPlum},       {"saffron", kSaffron},     {"grey", Hex(0x77737F)},
      {"brown", Hex(0x8E5B3A)}, {"silver", Hex(0xB9C0CC)}, {"black", kBlack},  {"white", kWhite},
  };
  for (const auto& [n, c] : kNames) {
    if (name == n) return c;
  }
  return fallback;
}

namespace {

bool Lit(const PictureEntry& s) { return s.Number("lit") != 0; }
double W(const PictureEntry& s) { return s.width; }
double H(const PictureEntry& s) { return s.height; }

// ---- dialogs -----------------------------------------------------------------------------------

// The page plate of paged dialogs: the current page is drawn at (x1, y1) and the last page at
// (x2, y2) by the game, in the small font.
void PagePlate(cairo_t* cr, double x1, double y1, double x2, double y2) {
  const double left = x1 - 18, top = y1 - 14, right = x2 + 46, bottom = y2 + 36;
  RoundedRect(cr, left, top, right - left, bottom - top, 14);
  SetColour(cr, kInk, 0.55);
  cairo_fill_preserve(cr);
  SetColour(cr, kGold, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_move_to(cr, x2 - 22, y1 + 8);
  cairo_line_to(cr, x1 + 44, y2 + 24);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kGoldLight, 0.9);
  cairo_stroke(cr);
}

void PaintFrame(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Panel(cr, 0, 0, W(s), H(s), s.Number("alpha", 1.0));
  if (s.options.count("page1x")) {
    PagePlate(cr, s.Number("page1x"), s.Number("page1y"), s.Number("page2x"), s.Number("page2y"));
  }
  // A line of help printed on the frame, for what the dialog itself never says (the load dialog's
  // second page is only reached with the wheel).
  if (s.options.count("hint")) {
    Label(cr, fonts, s.Option("hint"), s.Number("hintx", W(s) / 2), s.Number("hinty", H(s) - 20), 20,
          kCreamShade, Align::kCentre, 0);
  }
}

void PaintHeading(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const Rgb fill = NamedColour(s.Option("colour", "vermilion"), kVermilion);
  Plate(cr, 6, 4, W(s) - 12, H(s) - 6, fill, 10);
  // Gold knots at both ends, as on a hanging sign.
  for (double x : {8.0, W(s) - 9}) {
    cairo_arc(cr, x, H(s) / 2, 6, 0, 2 * M_PI);
    SetColour(cr, kGold);
    cairo_fill_preserve(cr);
    SetColour(cr, kGoldDark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  LabelInBox(cr, fonts, s.label, 18, 4, W(s) - 36, H(s) - 8, kHeadingText, kCream);
}

void PaintBigButton(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const double cx = W(s) / 2, cy = H(s) / 2, r = std::min(W(s), H(s)) / 2 - 24;
  const bool yes = s.Option("mark") == "circle";
  if (Lit(s)) Glow(cr, cx, cy, r + 24, kGlow, 0.95);
  cairo_arc(cr, cx, cy + 4, r, 0, 2 * M_PI);
  SetColour(cr, kBlack, 0.4);
  cairo_fill(cr);
  const Rgb body = yes ? kVermilion : kIndigoLight;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
  const Rgb top = Mix(body, kWhite, Lit(s) ? 0.45 : 0.25), bottom = Mix(body, kBlack, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 7);
  SetColour(cr, Lit(s) ? kGoldLight : kGold);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r - 10, 0, 2 * M_PI);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, kGoldLight, 0.5);
  cairo_stroke(cr);
  // The mark: a circle for the first answer, a cross for the second.
  const double my = cy - r * 0.18, m = r * 0.38;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, r * 0.13);
  SetColour(cr, kCream);
  if (yes) {
    cairo_arc(cr, cx, my, m, 0, 2 * M_PI);
  } else {
    cairo_move_to(cr, cx - m, my - m);
    cairo_line_to(cr, cx + m, my + m);
    cairo_move_to(cr, cx + m, my - m);
    cairo_line_to(cr, cx - m, my + m);
  }
  cairo_stroke(cr);
  Label(cr, fonts, s.label, cx, cy + r * 0.66, 36, kCream);
}

// A bar of a list: an indigo plate with a dark square at its left for an icon.
void PaintBar(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const Rgb fill = NamedColour(s.Option("colour", "indigolight"), kIndigoLight);
  Plate(cr, 0, 0, W(s), H(s), fill);
  if (s.Number("iconbox") != 0) {
    const double side = H(s) - 12;
    RoundedRect(cr, 6, 5, side, side, 5);
    SetColour(cr, kInk, 0.5);
    cairo_fill(cr);
  }
  if (Lit(s)) LitOverlay(cr, 0, 0, W(s), H(s));
}

// An advice topic: unread ones carry a vermilion mark, read ones a gold tick on a quieter plate.
void PaintTipEntry(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const bool read = s.Number("read") != 0;
  Plate(cr, 0, 0, W(s), H(s), read ? Mix(kIndigo, kIndigoLight, 0.4) : kIndigoLight);
  const double cx = W(s) - 20, cy = H(s) / 2 - 1;
  if (read) {
    cairo_move_to(cr, cx - 7, cy);
    cairo_line_to(cr, cx - 2, cy + 6);
    cairo_line_to(cr, cx + 8, cy - 7);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, kGold);
    cairo_stroke(cr);
  } else {
    cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
    SetColour(cr, kVermilion);
    cairo_fill_preserve(cr);
    SetColour(cr, kGoldLight);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  if (Lit(s)) LitOverlay(cr, 0, 0, W(s), H(s));
}

// A save or load slot: the accent strip tells the two sets apart; the last used slot is marked.
void PaintSlotRow(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const Rgb accent = NamedColour(s.Option("accent", "vermilion"), kVermilion);
  const bool last = s.Number("last") != 0;
  Plate(cr, 0, 0, W(s), H(s), last ? Mix(kIndigoLight, accent, 0.25) : kIndigoLight);
  RoundedRect(cr, 4, 4, 8, H(s) - 10, 3);
  SetColour(cr, accent);
  cairo_fill(cr);
  if (last) Label(cr, fonts, "前回", W(s) - 30, H(s) / 2 + 6, 15, kGoldLight, Align::kCentre, 2);
  if (Lit(s)) LitOverlay(cr, 0, 0, W(s), H(s));
}

void PaintButton(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const bool off = s.Number("off") != 0;
  const Rgb fill = off ? Hex(0x4A4858) : NamedColour(s.Option("colour", "indigolight"), kIndigoLight);
  Plate(cr, 0, 0, W(s), H(s), fill);
  LabelInBox(cr, fonts, s.label, 0, 0, W(s), H(s) - 2, s.Number("size", kButtonText), off ? Hex(0x9A96A6) : kCream);
  if (Lit(s)) LitOverlay(cr, 0, 0, W(s), H(s));
}

void PaintSliderTrack(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  RoundedRect(cr, 0, 0, W(s), H(s), H(s) / 2);
  SetColour(cr, kInk, 0.85);
  cairo_fill_preserve(cr);
  SetColour(cr, kGoldDark);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  SetColour(cr, kGold, 0.45);
  for (int i = 1; i < 10; ++i) {
    const double x = std::round(W(s) * i / 10) + 0.5;
    cairo_move_to(cr, x, H(s) * 0.3);
    cairo_line_to(cr, x, H(s) * 0.7);
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void PaintSliderFill(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  RoundedRect(cr, 1, 1, W(s) - 2, H(s) - 2, H(s) / 2 - 1);
  VerticalGradient(cr, 0, H(s), kGoldLight, kGoldDark);
  cairo_fill(cr);
  RoundedRect(cr, 4, 3, W(s) - 8, H(s) / 3, H(s) / 6);
  SetColour(cr, kWhite, 0.35);
  cairo_fill(cr);
}

// A choice of the options: plain indigo, or vermilion with a glow when chosen.
void PaintToggle(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const bool on = s.Number("on") != 0;
  Plate(cr, 0, 0, W(s), H(s), on ? kVermilion : kIndigoLight);
  if (on) {
    RoundedRect(cr, 2, 2, W(s) - 5, H(s) - 6, kPlateRadius);
    SetColour(cr, kGlow, 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
}

// A message filter: its label is drawn dark red when off, so the off plate is light paper.
void PaintFilter(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const bool on = s.Number("on") != 0;
  Plate(cr, 0, 0, W(s), H(s), on ? Mix(kJade, kIndigo, 0.45) : kCreamShade);
  cairo_arc(cr, W(s) - 16, H(s) / 2 - 1, 6, 0, 2 * M_PI);
  SetColour(cr, on ? Hex(0x9BFFB0) : Hex(0x8A7E66));
  cairo_fill(cr);
  if (on) Glow(cr, W(s) - 16, H(s) / 2 - 1, 14, Hex(0x9BFFB0), 0.6);
}

// ---- main screen -----------------------------------------------------------------------------------

void PaintTab(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const Rgb fill = NamedColour(s.Option("colour", "vermilion"), kVermilion);
  Plate(cr, 2, 0, W(s) - 4, H(s), fill, 10);
  cairo_arc(cr, W(s) / 2, 12, 4, 0, 2 * M_PI);
  SetColour(cr, kGoldLight);
  cairo_fill(cr);
  const int n = int(Characters(s.label).size());
  const double size = std::min(kTabText, (H(s) - 36) / (n * 1.08));
  VerticalLabel(cr, fonts, s.label, W(s) / 2, (H(s) - n * size * 1.08) / 2 + 8, size, kCream);
}

// The emblems of the button bar.
void Emblem(cairo_t* cr, const std::string& kind, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (kind == "memo") {  // a bound notebook
    RoundedRect(cr, cx - r * 0.7, cy - r, r * 1.4, r * 2, 3);
    SetColour(cr, kCream);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, cx - r * 0.4, cy - r * 0.45 + i * r * 0.45);
      cairo_line_to(cr, cx + r * 0.45, cy - r * 0.45 + i * r * 0.45);
    }
    SetColour(cr, kIndigoLight);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - r * 0.7, cy - r, r * 0.22, r * 2);
    SetColour(cr, kVermilion);
    cairo_fill(cr);
  } else if (kind == "history") {  // a scroll
    cairo_rectangle(cr, cx - r * 0.8, cy - r * 0.6, r * 1.6, r * 1.2);
    SetColour(cr, kCream);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_stroke(cr);
    for (double x : {cx - r * 0.85, cx + r * 0.85}) {
      RoundedRect(cr, x - r * 0.14, cy - r * 0.8, r * 0.28, r * 1.6, r * 0.1);
      SetColour(cr, kWood);
      cairo_fill_preserve(cr);
      SetColour(cr, kInk);
      cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, cx - r * 0.4 + i * r * 0.35, cy - r * 0.4);
      cairo_line_to(cr, cx - r * 0.4 + i * r * 0.35, cy + r * 0.4);
    }
    SetColour(cr, kIndigo);
    cairo_stroke(cr);
  } else if (kind == "system") {  // a cog
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
      const double a = i * M_PI / teeth, rr = (i % 2) ? r * 0.72 : r;
      const double a0 = a - M_PI / teeth / 2, a1 = a + M_PI / teeth / 2;
      if (i == 0) cairo_move_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
      else cairo_line_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
      cairo_line_to(cr, cx + rr * std::cos(a1), cy + rr * std::sin(a1));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.3, 2 * M_PI, 0);
    SetColour(cr, Hex(0xB9C0CC));
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_stroke(cr);
  } else if (kind == "repay") {  // a stack of coins
    for (int i = 3; i >= 0; --i) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy + r * 0.6 - i * r * 0.38);
      cairo_scale(cr, 1, 0.4);
      cairo_arc(cr, 0, 0, r * 0.85, 0, 2 * M_PI);
      cairo_restore(cr);
      SetColour(cr, i == 3 ? kGoldLight : kGold);
      cairo_fill_preserve(cr);
      SetColour(cr, kGoldDark);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

void PaintSquareButton(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Plate(cr, 2, 2, W(s) - 4, H(s) - 4, NamedColour(s.Option("colour", "indigolight"), kIndigoLight), 14);
  Emblem(cr, s.Option("emblem"), W(s) / 2, H(s) * 0.4, W(s) * 0.2);
  LabelInBox(cr, fonts, s.label, 4, H(s) * 0.66, W(s) - 8, H(s) * 0.3, 15, kCream, 2.5);
}

// Rank medallions: the colour climbs with the rank.
void PaintRank(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const Rgb fill = NamedColour(s.Option("colour", "grey"), Hex(0x77737F));
  const double cx = W(s) / 2, cy = H(s) / 2, r = std::min(W(s), H(s)) / 2 - 2;
  cairo_arc(cr, cx, cy + 1, r, 0, 2 * M_PI);
  SetColour(cr, kBlack, 0.4);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy + r, Mix(fill, kWhite, 0.35), Mix(fill, kBlack, 0.25));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetColour(cr, kGold);
  cairo_stroke(cr);
  LabelInBox(cr, fonts, s.label, 1, 1, W(s) - 2, H(s) - 2, H(s) * 0.55, kCream, 2.5);
}

// The auto-redeploy switch: a lamp between "自動" and the setting.
void PaintSwitch(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Plate(cr, 0, 0, W(s), H(s), kIndigo, 10);
  Label(cr, fonts, "自動", W(s) / 2, 24, 16, kCreamShade, Align::kCentre, 2);
  const Rgb lamp = NamedColour(s.Option("lamp", "grey"), Hex(0x55525E));
  const double cy = H(s) / 2 + 2;
  if (s.Option("lamp") != "grey") Glow(cr, W(s) / 2, cy, 18, lamp, 0.7);
  cairo_arc(cr, W(s) / 2, cy, 8, 0, 2 * M_PI);
  SetColour(cr, lamp);
  cairo_fill_preserve(cr);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Label(cr, fonts, s.label, W(s) / 2, H(s) - 12, 20, kCream, Align::kCentre, 2.5);
}

void PaintBadge(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const Rgb fill = NamedColour(s.Option("colour", "indigolight"), kIndigoLight);
  RoundedRect(cr, 0.5, 0.5, W(s) - 1, H(s) - 1, H(s) / 2);
  VerticalGradient(cr, 0, H(s), Mix(fill, kWhite, 0.2), Mix(fill, kBlack, 0.2));
  cairo_fill_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  LabelInBox(cr, fonts, s.label, 0, 0, W(s), H(s), kSmallText, kCream, 2);
}

void PaintHpFrame(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_rectangle(cr, 0, 0, W(s), H(s));
  SetColour(cr, kInk, 0.85);
  cairo_fill(cr);
  cairo_rectangle(cr, 0.5, 0.5, W(s) - 1, H(s) - 1);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void PaintHpFill(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const Rgb fill = NamedColour(s.Option("colour", "jade"), kJade);
  cairo_rectangle(cr, 0, 0, W(s), H(s));
  VerticalGradient(cr, 0, H(s), Mix(fill, kWhite, 0.45), Mix(fill, kBlack, 0.15));
  cairo_fill(cr);
}

// A koban, the oval gold coin, standing up.
void PaintCoin(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const double cx = W(s) / 2, cy = H(s) / 2;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, (W(s) - 3) / 2, (H(s) - 3) / 2);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 6, 1, cx, cy, H(s) / 2);
  cairo_pattern_add_color_stop_rgb(p, 0, kGoldLight.r, kGoldLight.g, kGoldLight.b);
  cairo_pattern_add_color_stop_rgb(p, 1, kGoldDark.r, kGoldDark.g, kGoldDark.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, Hex(0x5A3F12));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  SetColour(cr, Hex(0x8C6A2F), 0.8);
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, cx - 5, cy + i * 4.5);
    cairo_line_to(cr, cx + 5, cy + i * 4.5);
  }
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - 3, cy - 3, 6, 6);
  SetColour(cr, kGoldLight);
  cairo_fill(cr);
}

// An experience orb: a small flame of spirit light.
void PaintOrb(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const double cx = W(s) / 2, cy = H(s) * 0.62, r = W(s) * 0.36;
  Glow(cr, cx, cy, W(s) / 2, Hex(0x7FFFE0), 0.7);
  cairo_move_to(cr, cx, 2);
  cairo_curve_to(cr, cx + r * 0.3, cy - r * 1.4, cx + r * 1.2, cy - r * 0.6, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r * 1.1, cy - r * 0.9, cx - r * 0.2, cy - r * 1.1, cx, 2);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 2, cy, 1, cx, cy, r * 1.6);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.55, 1.0, 0.9);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.6, 0.7);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// The lamplight on the floor boards, drawn on whole pixels so that it stays crisp at twice its
// size. The boards themselves, and whatever lies on them, are painted on the shop's backdrop in
// the shadow of a closed shop; a tile lays the light over its cell at half strength and marks the
// two boards' edges, their ends meeting at the tile's right edge. The other tile of the checker is
// a shade darker so that the cells read without a grid. Where no tile is drawn the floor lies dark.
void PaintFloorTile(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  constexpr double kLight = 0.5;  // how much of the floor's colour the light gives
  const bool alt = s.Number("alt") != 0;
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  const Rgb base = alt ? Hex(0xAE805A) : Hex(0xB68862);
  const double board = H(s) / 2;
  Dice dice(uint32_t(s.id));
  for (int b = 0; b < 2; ++b) {
    const double y = b * board;
    cairo_rectangle(cr, 0, y, W(s), board);
    SetColour(cr, Mix(base, kWoodDark, b == 1 ? 0.06 : 0.0), kLight);
    cairo_fill(cr);
    cairo_rectangle(cr, dice.Int(2, int(W(s)) - 10), y + dice.Int(4, int(board) - 4), dice.Int(5, 8), 1);
    SetColour(cr, Mix(base, kWoodDark, 0.22), kLight);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y, W(s), 1);
    SetColour(cr, Mix(base, kWhite, 0.12), 0.7);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, y + board - 1, W(s), 1);
    SetColour(cr, Mix(base, kInk, 0.3), 0.8);
    cairo_fill(cr);
  }
  cairo_rectangle(cr, W(s) - 1, 0, 1, H(s) - 1);
  SetColour(cr, Mix(base, kInk, 0.2), 0.7);
  cairo_fill(cr);
}

// The deploy-mode grid: one square per field cell once drawn at twice its size.
void PaintGrid(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  const double step = s.Number("step", 24);
  cairo_rectangle(cr, 0, 0, W(s), H(s));
  SetColour(cr, kSky, 0.18);
  cairo_fill(cr);
  for (double x = 0; x < W(s); x += step) cairo_rectangle(cr, x, 0, 1, H(s));
  for (double y = 0; y < H(s); y += step) cairo_rectangle(cr, 0, y, W(s), 1);
  SetColour(cr, kCream, 0.7);
  cairo_fill(cr);
}

// The beam across the top of the main screen, with a short curtain hem along its bottom.
void PaintStatusBar(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const double hem = 14;
  cairo_rectangle(cr, 0, 0, W(s), H(s) - hem);
  VerticalGradient(cr, 0, H(s) - hem, Hex(0x3A2617), Hex(0x241710));
  cairo_fill(cr);
  Dice dice(7);
  for (int i = 0; i < 60; ++i) {
    const double y = dice.Real(4, H(s) - hem - 4), x = dice.Real(0, W(s));
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + dice.Real(60, 220), y + dice.Real(-1, 1));
  }
  SetColour(cr, kWoodLight, 0.12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, H(s) - hem - 3, W(s), 3);
  SetColour(cr, kGold);
  cairo_fill(cr);
  // The hem: indigo cloth cut in flaps over a dark lining.
  cairo_rectangle(cr, 0, H(s) - hem, W(s), hem);
  SetColour(cr, kIndigoDeep);
  cairo_fill(cr);
  const double flap = 64;
  for (double x = 0; x < W(s); x += flap) {
    RoundedRect(cr, x + 1, H(s) - hem, flap - 2, hem, 4);
    SetColour(cr, kIndigoLight);
    cairo_fill(cr);
  }
}

void PaintPhase(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  Plate(cr, 0, 0, W(s), H(s), NamedColour(s.Option("colour", "jade"), kJade), H(s) / 2 - 2);
  LabelInBox(cr, fonts, s.label, 0, 0, W(s), H(s) - 2, 20, kCream, 2.5);
}

// The staff panel: eight portrait slots 101 pixels apart from x = 63.
void PaintStaffPanel(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_rectangle(cr, 0, 4, W(s), H(s) - 4);
  VerticalGradient(cr, 0, H(s), kIndigo, kIndigoDeep, 0.88);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 2, W(s), 2);
  SetColour(cr, kGold);
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    RoundedRect(cr, 63 + 101 * i - 2, 8, 100, H(s) - 10, 8);
    SetColour(cr, kInk, 0.45);
    cairo_fill_preserve(cr);
    SetColour(cr, kGoldDark, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void PaintPanel(cairo_t* cr, const PictureEntry& s, const Fonts&) { Panel(cr, 0, 0, W(s), H(s), s.Number("alpha", 0.95)); }

void PaintDepartmentBox(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  Plate(cr, 0, 0, W(s), H(s), kIndigo, 10);
  RoundedRect(cr, 4, 4, W(s) - 9, 28, 7);
  SetColour(cr, kIndigoLight, 0.9);
  cairo_fill(cr);
  if (Lit(s)) LitOverlay(cr, 0, 0, W(s), H(s), 10);
}

void PaintFill(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  const Rgb fill = NamedColour(s.Option("colour", "jade"), kJade);
  RoundedRect(cr, 0, 0, W(s), H(s), H(s) / 2);
  VerticalGradient(cr, 0, H(s), Mix(fill, kWhite, 0.4), Mix(fill, kBlack, 0.1));
  cairo_fill(cr);
}

// A band that fades out at both ends, under a line of text.
void PaintHintBand(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W(s), 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.06, 0, 0, 0, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 0.94, 0, 0, 0, 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void PaintCellCursor(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  RoundedRect(cr, 2.5, 2.5, W(s) - 5, H(s) - 5, 6);
  SetColour(cr, kGlow, 0.18);
  cairo_fill_preserve(cr);
  SetColour(cr, kGoldLight);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// ---- channels ----------------------------------------------------------------------------------

// A navigation card. The game stretches it over (864, 30) to (1250, 175) at the top right and
// writes the message's lines 55 and 75 pixels down (a single line at 65), 30 in from the left. The
// top of the picture is left clear, so that the card shows below the status bar's funds and debt;
// the kind's colour runs down the left edge, and its tag sits at the bottom right, under the text.
void PaintNavigationCard(cairo_t* cr, const PictureEntry& s, const Fonts& fonts) {
  const Rgb accent = NamedColour(s.Option("colour", "sky"), kSky);
  const double top = 46, bottom = 132;
  RoundedRect(cr, 2, top + 4, W(s) - 4, bottom - top - 2, 12);
  SetColour(cr, kBlack, 0.35);
  cairo_fill(cr);
  RoundedRect(cr, 0, top, W(s) - 4, bottom - top - 4, 12);
  VerticalGradient(cr, top, bottom, kIndigo, kIndigoDeep, 0.94);
  cairo_fill(cr);
  cairo_save(cr);
  RoundedRect(cr, 0, top, W(s) - 4, bottom - top - 4, 12);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, top, 12, bottom - top);
  SetColour(cr, accent);
  cairo_fill(cr);
  cairo_restore(cr);
  RoundedRect(cr, 0, top, W(s) - 4, bottom - top - 4, 12);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double tagW = 104, tagH = 20, tagX = W(s) - 4 - 14 - tagW, tagY = bottom - 4 - 8 - tagH;
  cairo_move_to(cr, 30, tagY + tagH / 2 + 0.5);
  cairo_line_to(cr, tagX - 10, tagY + tagH / 2 + 0.5);
  SetColour(cr, kGold, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  RoundedRect(cr, tagX, tagY, tagW, tagH, tagH / 2);
  SetColour(cr, accent);
  cairo_fill(cr);
  LabelInBox(cr, fonts, s.label, tagX, tagY, tagW, tagH, 14, kCream, 2);
}

// Behind a message-log line; stretched to the line's length.
void PaintLogStrip(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, W(s), 0);
  cairo_pattern_add_color_stop_rgba(p, 0, kIndigoDeep.r, kIndigoDeep.g, kIndigoDeep.b, 0.85);
  cairo_pattern_add_color_stop_rgba(p, 0.8, kIndigoDeep.r, kIndigoDeep.g, kIndigoDeep.b, 0.75);
  cairo_pattern_add_color_stop_rgba(p, 1, kIndigoDeep.r, kIndigoDeep.g, kIndigoDeep.b, 0.0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 0, 0, 2, H(s));
  SetColour(cr, kGold, 0.8);
  cairo_fill(cr);
}

// The message window of conversations, with its name plate at the top left: the game writes the
// speaker's name 30 pixels in and 15 down, and the text from 75 down.
void PaintMessageWindow(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  Panel(cr, 0, 0, W(s), H(s), 0.86);
  RoundedRect(cr, 14, 8, 280, 40, 10);
  VerticalGradient(cr, 8, 48, kIndigoLight, kIndigo, 0.95);
  cairo_fill_preserve(cr);
  SetColour(cr, kGold);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 300, 28.5);
  cairo_line_to(cr, W(s) - 30, 28.5);
  SetColour(cr, kGold, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The stage title band: stretched from a sliver to the whole screen, so it reads at any height.
void PaintStageBand(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_rectangle(cr, 0, 0, W(s), H(s));
  VerticalGradient(cr, 0, H(s), kIndigoDeep, kIndigo);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, W(s), H(s));
  cairo_clip(cr);
  WavePattern(cr, 0, 0, W(s), H(s), 36, kGoldLight, 0.06);
  cairo_restore(cr);
  for (double y : {6.0, 11.0, H(s) - 12, H(s) - 7}) {
    cairo_rectangle(cr, 0, y, W(s), y == 6.0 || y == H(s) - 7 ? 2 : 1);
    SetColour(cr, kGold);
    cairo_fill(cr);
  }
}

void PaintSolid(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  SetColour(cr, NamedColour(s.Option("colour", "black"), kBlack));
  cairo_paint(cr);
}

// Glow bands of the chapter effect: drawn additively and tiled across the screen, so the light
// wraps around at the sides.
void PaintGlowBand(cairo_t* cr, const PictureEntry& s, const Fonts&) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H(s));
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.5, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.9, 0.6, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.85, 0.5, 0);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  Dice dice(uint32_t(s.id));
  for (int i = 0; i < int(W(s) / 10); ++i) {
    const double x = dice.Real(0, W(s)), y = H(s) / 2 + dice.Real(-0.35, 0.35) * H(s);
    const double r = dice.Real(3, H(s) / 7);
    for (double shift : {-W(s), 0.0, W(s)}) {
      if (x + shift + r < 0 || x + shift - r > W(s)) continue;
      Glow(cr, x + shift, y, r, kGoldLight, dice.Real(0.2, 0.6));
    }
  }
}

struct NamedPainter {
  const char* name;
  Painter paint;
};

constexpr NamedPainter kPainters[] = {
    {"frame", PaintFrame},
    {"heading", PaintHeading},
    {"bigbutton", PaintBigButton},
    {"bar", PaintBar},
    {"tipentry", PaintTipEntry},
    {"slotrow", PaintSlotRow},
    {"button", PaintButton},
    {"slidertrack", PaintSliderTrack},
    {"sliderfill", PaintSliderFill},
    {"toggle", PaintToggle},
    {"filter", PaintFilter},
    {"tab", PaintTab},
    {"squarebutton", PaintSquareButton},
    {"rank", PaintRank},
    {"switch", PaintSwitch},
    {"badge", PaintBadge},
    {"hpframe", PaintHpFrame},
    {"hpfill", PaintHpFill},
    {"coin", PaintCoin},
    {"orb", PaintOrb},
    {"floortile", PaintFloorTile},
    {"grid", PaintGrid},
    {"statusbar", PaintStatusBar},
    {"phase", PaintPhase},
    {"staffpanel", PaintStaffPanel},
    {"panel", PaintPanel},
    {"deptbox", PaintDepartmentBox},
    {"fill", PaintFill},
    {"hintband", PaintHintBand},
    {"cellcursor", PaintCellCursor},
    {"navcard", PaintNavigationCard},
    {"logstrip", PaintLogStrip},
    {"messagewindow", PaintMessageWindow},
    {"stageband", PaintStageBand},
    {"solid", PaintSolid},
    {"glowband", PaintGlowBand},
};

}  // namespace

Painter FindUiPainter(const std::string& name) {
  for (const NamedPainter& p : kPainters) {
    if (name == p.name) return p.paint;
  }
  return nullptr;
}

Painter FindSheetPainter(const std::string& name) {
  if (Painter p = FindUiPainter(name)) return p;
  return FindSceneryPainter(name);
}

}  // namespace art
