// A small drawing kit over Cairo for the picture generators: a canvas that owns its surface,
// the label fonts, the shapes every picture shares (panels, plates, labels) and the writers of
// PNG and JPEG files. Same inputs, same bytes: nothing here reads the clock or the system's font
// configuration.
#pragma once

#include <cairo.h>  // the drawing API the painters use directly

#include <cstdint>           // pixels, seeds
#include <initializer_list>  // path points
#include <string>            // paths and labels
#include <utility>           // pair
#include <vector>            // characters of a label

#include "pictures_style.h"

namespace art {

// An ARGB surface with its drawing context; transparent when made.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The drawing context painters draw with.
  cairo_t* cr() const { return cr_; }
  // Size in pixels.
  int width() const { return width_; }
  int height() const { return height_; }

  // Writes the canvas as a PNG: RGBA when `alpha`, else RGB. False when the file cannot be written.
  bool WritePng(const std::string& path, bool alpha) const;
  // Writes the canvas as a baseline JPEG of `quality` (1..100).
  bool WriteJpeg(const std::string& path, int quality) const;

 private:
  int width_;
  int height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// The label fonts, opened once from their files.
class Fonts {
 public:
  // `gothic` is the TrueType file of the label font; a proportional sibling ("ipagp.ttf" next to
  // "ipag.ttf") is used for labels when it is there.
  explicit Fonts(const std::string& gothic);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // False when the font file could not be opened.
  bool ok() const { return label_ != nullptr; }
  // Selects the label face at `size` pixels on `cr`.
  void Use(cairo_t* cr, double size) const;

 private:
  void* library_ = nullptr;  // FT_Library
  cairo_font_face_t* label_ = nullptr;
};

// How a label sits on its anchor point.
enum class Align { kLeft, kCentre, kRight };

// ---- colour and paths --------------------------------------------------------------------------
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
// A rectangle with round corners as the current path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed path through the points, in order.
void ClosedPath(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);
// A vertical gradient from `top` to `bottom` over y0..y1 as the source.
void VerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// A soft radial glow of `c` centred at (x, y): full at the centre, gone at `radius`.
void Glow(cairo_t* cr, double x, double y, double radius, Rgb c, double alpha);

// ---- the shared shapes ---------------------------------------------------------------------------
// The dialog and page panel: dark edge, indigo body with a faint wave pattern, gold trim line and
// small gold corner diamonds. `alpha` is the body's opacity.
void Panel(cairo_t* cr, double x, double y, double w, double h, double alpha = 1.0);
// A sign or bar: a rounded plate in `fill` (lighter at the top) with a gold border.
void Plate(cairo_t* cr, double x, double y, double w, double h, Rgb fill, double radius = kPlateRadius);
// A warm glow over a plate, for pictures under the pointer.
void LitOverlay(cairo_t* cr, double x, double y, double w, double h, double radius = kPlateRadius);
// Fills the clip area with overlapping wave arcs of `c`, `step` pixels apart.
void WavePattern(cairo_t* cr, double x, double y, double w, double h, double step, Rgb c, double alpha);

// A label in `fill` with a dark outline, baseline-centred at (x, y) when centred.
void Label(cairo_t* cr, const Fonts& fonts, const std::string& utf8, double x, double y, double size, Rgb fill,
           Align align = Align::kCentre, double outline = kTextOutline, Rgb outlineColour = kInk);
// A label centred in the box (x, y, w, h), shrunk to fit its width.
void LabelInBox(cairo_t* cr, const Fonts& fonts, const std::string& utf8, double x, double y, double w, double h,
                double size, Rgb fill, double outline = kTextOutline);
// A label written top to bottom, one character under the other, centred on x from y downwards.
void VerticalLabel(cairo_t* cr, const Fonts& fonts, const std::string& utf8, double x, double y, double size,
                   Rgb fill, double outline = kTextOutline);

// ---- randomness -----------------------------------------------------------------------------------
// A small deterministic generator for scattered details (stars, grain, leaves).
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  // The next 32 random bits.
  uint32_t Next();
  // A real in [lo, hi).
  double Real(double lo, double hi);
  // An integer in [lo, hi].
  int Int(int lo, int hi);

 private:
  uint32_t state_;
};

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(const std::string& utf8);

}  // namespace art
