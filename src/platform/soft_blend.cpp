// Blending rows in memory; the arithmetic is described in soft_blend.h. Each blitter has a plain
// version, used for the last few pixels of a row and where SSE2 is missing, and an SSE2 version
// for four pixels at a time that gives the same bits.
#include "platform/soft_blend.h"

#include <algorithm>  // min
#include <cstring>    // plain copies

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qel::soft_blend {
namespace {

// Reads one 8-bit channel of a 0xAARRGGBB pixel: shift 16 is red, 8 green, 0 blue and 24 alpha.
constexpr int Channel(uint32_t p, int shift) { return int((p >> shift) & 255); }
// Each argument must already lie in 0..255, since a larger value would spill into the next
// channel. The top byte of the result is always 0.
constexpr uint32_t Pack(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// ---- one pixel ------------------------------------------------------------------------------

uint32_t PixelAlphaOne(uint32_t d, uint32_t s) {
  const int a = int(s >> 24);
  if (a == 0) return d;
  if (a == 255) return s;
  // Each product is shifted on its own before the two are added. So s = d = 255 with a = 128 gives
  // 127 + 126 = 253, not 255. The SSE2 version has to shift in the same place to give the same
  // bits.
  const auto mix = [&](int shift) { return ((Channel(s, shift) * a) >> 8) + ((Channel(d, shift) * (255 - a)) >> 8); };
  return Pack(mix(16), mix(8), mix(0));
}

// Example: d = 10, s = 9, a = 1 gives (-1 * 1) >> 8 = -1, so the result is 9 and not 10. The
// four-pixel version keeps this rounding by adding d * 256 before the shift.
uint32_t ConstantAlphaOne(uint32_t d, uint32_t s, int a) {
  // An arithmetic shift of a negative difference rounds towards minus infinity, as SDL's does.
  const auto mix = [&](int shift) { return Channel(d, shift) + (((Channel(s, shift) - Channel(d, shift)) * a) >> 8); };
  return Pack(mix(16), mix(8), mix(0));
}

uint32_t ModulatedOne(uint32_t d, uint32_t s, const PictureBlend& b) {
  // A picture without an alpha channel counts as fully opaque, so the fade alone sets the weight.
  const int sourceAlpha = b.sourceAlpha ? int(s >> 24) : 255;
  // Both divisions truncate, for example 128 * 128 / 255 = 64.
  const int a = sourceAlpha * b.alpha / 255;
  const auto mix = [&](int shift, int multiplier) {
    int c = Channel(s, shift) * multiplier / 255;
    // kCopy writes the tinted colour and ignores both alpha and the screen.
    if (b.mode == PictureBlend::Mode::kCopy) return c;
    c = c * a / 255;
    if (b.mode == PictureBlend::Mode::kAdd) return std::min(255, c + Channel(d, shift));
    // Example: c = 255, a = 128 and d = 100 give 128 + 127 * 100 / 255 = 128 + 49 = 177.
    return c + (255 - a) * Channel(d, shift) / 255;
  };
  return Pack(mix(16, b.r), mix(8, b.g), mix(0, b.b));
}

// `color` is already multiplied by `alpha` in BoxRow. kCopy never reaches this function, so any
// mode other than kAdd blends.
uint32_t BoxOne(uint32_t d, const int color[3], PictureBlend::Mode mode, int alpha) {
  const auto mix = [&](int shift, int c) {
    if (mode == PictureBlend::Mode::kAdd) return std::min(255, Channel(d, shift) + c);
    return (255 - alpha) * Channel(d, shift) / 255 + c;
  };
  return Pack(mix(16, color[0]), mix(8, color[1]), mix(0, color[2]));
}

// ---- four pixels ----------------------------------------------------------------------------

#if defined(__SSE2__)
constexpr int kStep = 4;

// x / 255 cut down, exact for every x below 65536.
__m128i Div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }
// Each pixel's alpha lane (the fourth of its four) copied into all four.
__m128i SpreadAlpha(__m128i x) {
  // After unpacking, each 64-bit half holds one pixel as blue, green, red and alpha lanes. Lane 3
  // of each half is therefore that pixel's alpha.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

int PixelAlphaFour(uint32_t* screen, const uint32_t* source, int count) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255), ones = _mm_set1_epi16(255);
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i alpha = _mm_srli_epi32(s, 24);
    // These are per-pixel masks for alpha 0 and alpha 255; they serve the shortcuts below and the
    // final select.
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), all = _mm_cmpeq_epi32(alpha, full);
    const int noneMask = _mm_movemask_epi8(none), allMask = _mm_movemask_epi8(all);
    // When all four pixels are transparent, the screen is neither read nor written.
    if (noneMask == 0xFFFF) continue;
    __m128i* to = reinterpret_cast<__m128i*>(screen + i);
    if (allMask == 0xFFFF) {
      _mm_storeu_si128(to, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(to);
    const auto half = [&](__m128i s16, __m128i d16) {
      const __m128i a = SpreadAlpha(s16);
      // 255 * 255 fits in an unsigned 16-bit lane, and the logical shift keeps each term exactly
      // as in PixelAlphaOne.
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(ones, a)), 8));
    };
    const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    // In a mixed group, pixels of alpha 0 or 255 take the screen or the source, as PixelAlphaOne's
    // early returns do.
    const __m128i kept = _mm_or_si128(_mm_and_si128(none, d), _mm_and_si128(all, s));
    _mm_storeu_si128(to, _mm_or_si128(_mm_andnot_si128(_mm_or_si128(none, all), mixed), kept));
  }
  // The result is count rounded down to a multiple of four (10 gives 8); the caller blends the
  // remaining pixels one at a time.
  return i;
}

int ConstantAlphaFour(uint32_t* screen, const uint32_t* source, int count, int alpha) {
  // d + ((s - d) * a >> 8) == (d * (256 - a) + s * a) >> 8, which stays within 16 bits.
  const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(short(alpha)), rest = _mm_set1_epi16(short(256 - alpha));
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i* to = reinterpret_cast<__m128i*>(screen + i);
    const __m128i d = _mm_loadu_si128(to);
    const auto half = [&](__m128i s16, __m128i d16) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d16, rest), _mm_mullo_epi16(s16, a)), 8);
    };
    _mm_storeu_si128(to, _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                          half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))));
  }
  return i;
}

int ModulatedFour(uint32_t* screen, const uint32_t* source, int count, const PictureBlend& b) {
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(255);
  // Lanes per pixel: blue, green, red, alpha.
  const __m128i multipliers = _mm_setr_epi16(b.b, b.g, b.r, b.alpha, b.b, b.g, b.r, b.alpha);
  // Without an alpha channel every source alpha byte is forced to 255, matching ModulatedOne's
  // 255.
  const __m128i opaque = b.sourceAlpha ? zero : _mm_set1_epi32(int(0xFF000000u));
  // Shortcuts that give the same bits: a blended or added pixel of alpha 0 leaves the screen as it
  // is (its colour is weighted by 0, the screen's by 255 / 255), and a plainly blended pixel of
  // alpha 255 replaces it.
  const bool skipClear = b.sourceAlpha && b.mode != PictureBlend::Mode::kCopy;
  // The AND of the four bytes is 255 only when each multiplier is 255.
  const bool copySolid = skipClear && b.mode == PictureBlend::Mode::kBlend && (b.r & b.g & b.b & b.alpha) == 255;
  const __m128i full = _mm_set1_epi32(255);
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    const __m128i s = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i)), opaque);
    __m128i* to = reinterpret_cast<__m128i*>(screen + i);
    if (skipClear) {
      const __m128i alpha = _mm_srli_epi32(s, 24);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
      if (copySolid && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, full)) == 0xFFFF) {
        _mm_storeu_si128(to, s);
        continue;
      }
    }
    const __m128i d = _mm_loadu_si128(to);
    const auto half = [&](__m128i s16, __m128i d16) {
      // The colour lanes take the tint and the alpha lane takes the fade, giving a = alpha * fade
      // / 255.
      const __m128i tinted = Div255(_mm_mullo_epi16(s16, multipliers));  // colours and the faded alpha
      if (b.mode == PictureBlend::Mode::kCopy) return tinted;
      const __m128i a = SpreadAlpha(tinted);
      const __m128i weighted = Div255(_mm_mullo_epi16(tinted, a));
      // The sum is at most 510; packing with unsigned saturation gives min(255, ...).
      if (b.mode == PictureBlend::Mode::kAdd) return _mm_add_epi16(weighted, d16);  // packing caps at 255
      return _mm_add_epi16(weighted, Div255(_mm_mullo_epi16(_mm_sub_epi16(ones, a), d16)));
    };
    _mm_storeu_si128(to, _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                          half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))));
  }
  return i;
}

int BoxFour(uint32_t* screen, int count, const int color[3], PictureBlend::Mode mode, int alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_setr_epi16(short(color[2]), short(color[1]), short(color[0]), 0, short(color[2]),
                                   short(color[1]), short(color[0]), 0);
  // keep is 255 - alpha. The zero alpha lane of c leaves kAdd's top byte as the screen had it.
  const __m128i keep = _mm_set1_epi16(short(255 - alpha));
  int i = 0;
  for (; i + kStep <= count; i += kStep) {
    __m128i* to = reinterpret_cast<__m128i*>(screen + i);
    const __m128i d = _mm_loadu_si128(to);
    const auto half = [&](__m128i d16) {
      if (mode == PictureBlend::Mode::kAdd) return _mm_add_epi16(d16, c);
      return _mm_add_epi16(Div255(_mm_mullo_epi16(d16, keep)), c);
    };
    _mm_storeu_si128(to, _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero))));
  }
  return i;
}
#else
// Without SSE2 these handle no pixels and return 0, so the callers' per-pixel loops cover the
// whole row.
int PixelAlphaFour(uint32_t*, const uint32_t*, int) { return 0; }
int ConstantAlphaFour(uint32_t*, const uint32_t*, int, int) { return 0; }
int ModulatedFour(uint32_t*, const uint32_t*, int, const PictureBlend&) { return 0; }
int BoxFour(uint32_t*, int, const int[3], PictureBlend::Mode, int) { return 0; }
#endif

}  // namespace

void PictureRow(uint32_t* screen, const uint32_t* source, int count, const PictureBlend& b) {
  if (count <= 0) return;
  // A row is tinted when any colour multiplier is below 255.
  const bool tinted = (b.r & b.g & b.b) != 255, faded = b.alpha != 255;
  using Mode = PictureBlend::Mode;
  // Untinted kCopy is a plain copy, because ModulatedOne's kCopy ignores alpha too.
  if (b.mode == Mode::kCopy && !tinted) {
    std::memcpy(screen, source, size_t(count) * 4);
    return;
  }
  if (b.mode == Mode::kBlend && !tinted && b.sourceAlpha && !faded) {
    for (int i = PixelAlphaFour(screen, source, count); i < count; ++i) screen[i] = PixelAlphaOne(screen[i], source[i]);
    return;
  }
  // A picture without alpha and without a fade is an opaque copy; with a fade it uses the
  // constant-alpha rounding.
  if (b.mode == Mode::kBlend && !tinted && !b.sourceAlpha) {
    if (!faded) {
      std::memcpy(screen, source, size_t(count) * 4);
      return;
    }
    for (int i = ConstantAlphaFour(screen, source, count, b.alpha); i < count; ++i)
      screen[i] = ConstantAlphaOne(screen[i], source[i], b.alpha);
    return;
  }
  // Everything left, including every kAdd and every tinted row, takes the general arithmetic.
  for (int i = ModulatedFour(screen, source, count, b); i < count; ++i) screen[i] = ModulatedOne(screen[i], source[i], b);
}

void StretchedRow(uint32_t* screen, const uint32_t* picked, int count, const PictureBlend& b) {
  if (count <= 0) return;
  // Only an untinted copy skips the general path; a stretched plain blend still goes through
  // ModulatedFour and ModulatedOne.
  if (b.mode == PictureBlend::Mode::kCopy && (b.r & b.g & b.b) == 255) {
    std::memcpy(screen, picked, size_t(count) * 4);
    return;
  }
  for (int i = ModulatedFour(screen, picked, count, b); i < count; ++i) screen[i] = ModulatedOne(screen[i], picked[i], b);
}

void StretchSteps(int size, int count, int* steps) {
  // count must be positive, and `steps` must hold count entries. Example: size 3 and count 6 give
  // step 32768, starting at 16384, which picks 0, 0, 1, 1, 2, 2.
  const uint32_t step = (uint32_t(size) << 16) / uint32_t(count);
  uint32_t at = step / 2;
  for (int i = 0; i < count; ++i, at += step) steps[i] = int(at >> 16);
}

void BoxRow(uint32_t* screen, int count, uint32_t color, PictureBlend::Mode mode, uint8_t alpha) {
  if (count <= 0) return;
  if (mode == PictureBlend::Mode::kCopy) {
    // The colour is stored as given, including its top byte.
    std::fill(screen, screen + count, color);
    return;
  }
  // Example: a red of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
  const int premultiplied[3] = {Channel(color, 16) * alpha / 255, Channel(color, 8) * alpha / 255,
                                Channel(color, 0) * alpha / 255};
  for (int i = BoxFour(screen, count, premultiplied, mode, alpha); i < count; ++i)
    screen[i] = BoxOne(screen[i], premultiplied, mode, alpha);
}

}  // namespace qel::soft_blend
