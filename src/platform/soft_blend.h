// Rows of pixels blended in memory with the integer steps of SDL's software renderer.
//
// Frames drawn without a graphics card are made in memory rather than by SDL's software blitters,
// which are slow for what a frame is made of. The pictures must stay exactly what SDL draws: many
// draws are repeated over their own results (fades, the blurred backdrop of a dialog), and a
// rounding that differs by one level a step drifts by many levels over a fade. Each function below
// therefore reproduces one of SDL's blitters to the last bit (measured on SDL 2.26 and checked
// against the real renderer by the drawing tests):
// - a picture with an alpha channel over the screen, no colour or alpha multipliers:
//   alpha 0 keeps the screen, alpha 255 copies, else (s * a >> 8) + (d * (255 - a) >> 8);
// - a picture without alpha faded by a constant alpha, no colour multipliers:
//   d + ((s - d) * a >> 8), the shift rounding towards minus infinity;
// - everything else (colour multipliers, faded pictures with alpha, added pictures, and every
//   stretched picture): every
//   product divided by 255 and cut down, s' = s * m / 255, a' = a * fade / 255, then
//   s' * a' / 255 + (255 - a') * d / 255 (blended) or min(255, s' * a' / 255 + d) (added);
// - boxes: c' = c * a / 255, then (255 - a) * d / 255 + c' (blended) or min(255, d + c') (added).
//
// Pixels are 32-bit words 0xAARRGGBB; the screen's top byte means nothing and is left as it comes.
#pragma once

#include <cstdint>  // pixels

namespace qel::soft_blend {

// How SDL would draw a picture, once the game's blend state is turned into SDL's terms.
struct PictureBlend {
  enum class Mode : uint8_t { kCopy, kBlend, kAdd };
  Mode mode = Mode::kCopy;
  bool sourceAlpha = true;  // the picture's alpha channel takes part (an ARGB texture)
  uint8_t r = 255, g = 255, b = 255;  // colour multipliers
  uint8_t alpha = 255;                // alpha multiplier
};

// Draws `count` pixels of `source` onto `screen` the way SDL draws them under `blend`.
void PictureRow(uint32_t* screen, const uint32_t* source, int count, const PictureBlend& blend);

// The same for a stretched picture, whose pixels the caller has already picked (StretchSteps):
// SDL blends stretched pictures with the general arithmetic only, whatever the blend.
void StretchedRow(uint32_t* screen, const uint32_t* picked, int count, const PictureBlend& blend);

// The source pixel SDL picks for each of `count` destination pixels when it stretches `size`
// source pixels over `count` without filtering: 16.16 fixed-point steps of size / count, starting
// half a step in.
void StretchSteps(int size, int count, int* steps);

// A box's colour (0xRRGGBB, already multiplied by the brightness) over `count` screen pixels:
// copied (kCopy), blended with `alpha` (kBlend) or added at `alpha` (kAdd).
void BoxRow(uint32_t* screen, int count, uint32_t color, PictureBlend::Mode mode, uint8_t alpha);

}  // namespace qel::soft_blend
