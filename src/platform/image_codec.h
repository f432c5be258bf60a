// Picture files in and out: PNG and JPEG decoding to 32-bit pixels, PNG encoding for screenshots.
//
// Pixels are 0xAARRGGBB words (B, G, R, A in memory on a little-endian machine), the layout the
// SDL backend's textures use, so a decoded picture goes to the renderer without conversion.
#pragma once

#include <cstdint>  // pixel words, byte buffers
#include <span>     // encoded bytes
#include <string>   // output path
#include <vector>   // pixel storage

namespace qel {

// A decoded picture.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // width * height words, 0xAARRGGBB, rows top to bottom
  bool hasAlpha = false;         // some pixel is not fully opaque
};

// The largest picture decoded: 16384 pixels on a side and 256 MB of pixels. A header that claims
// more is refused before anything is allocated for it.
inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImageBytes = int64_t(256) << 20;
bool ImageSizeAllowed(int64_t width, int64_t height);

// Reads only the size a PNG or JPEG header claims, whatever it is; false when the bytes are
// neither (or the header cannot be read).
bool PeekImageHeader(std::span<const uint8_t> bytes, int64_t* width, int64_t* height);

// Reads only the size of a PNG or JPEG picture; false when the bytes are neither, or when the
// size is not allowed.
bool PeekImageSize(std::span<const uint8_t> bytes, int* width, int* height);

// Decodes PNG or JPEG bytes; false (and `out` untouched) when they cannot be decoded or their size
// is not allowed.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage* out);

// Writes 0xAARRGGBB pixels as an 8-bit PNG, RGBA when `withAlpha`, else RGB. False on failure.
bool EncodePng(const std::string& path, int width, int height, const uint32_t* pixels, bool withAlpha);

}  // namespace qel
