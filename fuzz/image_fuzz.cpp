// Fuzz target: picture decoding as the game loads pictures, PNG through libpng and JPEG through
// libjpeg, with the size peek the lazy loader uses first. Headers that claim too many pixels must
// be refused before anything is allocated for them.
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <span>     // the input as file bytes

#include "platform/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  int width = 0, height = 0;
  if (qel::PeekImageSize(bytes, &width, &height) && !qel::ImageSizeAllowed(width, height)) __builtin_trap();
  qel::DecodedImage image;
  if (qel::DecodeImage(bytes, &image)) {
    if (!qel::ImageSizeAllowed(image.width, image.height)) __builtin_trap();
    if (image.pixels.size() != size_t(image.width) * size_t(image.height)) __builtin_trap();
  }
  return 0;
}
