// PNG through libpng's simplified API, JPEG through libjpeg (turbo, which writes BGRA directly).
#include "platform/image_codec.h"

#include <png.h>

#include <csetjmp>  // libjpeg reports errors by longjmp
#include <cstdio>   // FILE, which jpeglib.h needs declared first
#include <cstring>  // memcmp of signatures

#include <jpeglib.h>

namespace qel {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= 24 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool HasTranslucentPixel(const std::vector<uint32_t>& pixels) {
  for (uint32_t p : pixels) {
    if ((p >> 24) != 0xFF) return true;
  }
  return false;
}

bool DecodePng(std::span<const uint8_t> bytes, DecodedImage* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  if (!ImageSizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = int(image.width);
  out->height = int(image.height);
  out->hasAlpha = HasTranslucentPixel(pixels);
  out->pixels = std::move(pixels);
  return true;
}

// libjpeg calls error_exit on any fault and expects it not to return.
struct JpegErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JumpOutOfJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorTrap*>(info->err)->jump, 1);
}

void IgnoreJpegMessage(j_common_ptr) {}

// Everything the decoder touches lives outside the function that calls setjmp, so the
// longjmp never skips a destructor.
struct JpegJob {
  std::span<const uint8_t> bytes;
  bool headerOnly = false;
  bool anySize = false;  // a header of any size is read (and nothing decoded)
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint32_t>* pixels = nullptr;
  jpeg_decompress_struct info;
  JpegErrorTrap trap;
};

bool RunJpeg(JpegJob* job) {
  job->info.err = jpeg_std_error(&job->trap.manager);
  job->trap.manager.error_exit = JumpOutOfJpeg;
  job->trap.manager.output_message = IgnoreJpegMessage;
  if (setjmp(job->trap.jump)) {
    jpeg_destroy_decompress(&job->info);
    return false;
  }
  jpeg_create_decompress(&job->info);
  jpeg_mem_src(&job->info, job->bytes.data(), static_cast<unsigned long>(job->bytes.size()));
  jpeg_read_header(&job->info, TRUE);
  job->width = job->info.image_width;
  job->height = job->info.image_height;
  if (!(job->anySize && job->headerOnly) && !ImageSizeAllowed(job->info.image_width, job->info.image_height)) {
    jpeg_destroy_decompress(&job->info);
    return false;
  }
  if (!job->headerOnly) {
    job->info.out_color_space = JCS_EXT_BGRA;  // alpha bytes come out as 0xFF
    jpeg_start_decompress(&job->info);
    job->pixels->assign(size_t(job->width) * job->height, 0);
    while (job->info.output_scanline < job->info.output_height) {
      JSAMPROW row = reinterpret_cast<JSAMPROW>(job->pixels->data() +
                                                size_t(job->info.output_scanline) * job->width);
      jpeg_read_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_decompress(&job->info);
  }
  jpeg_destroy_decompress(&job->info);
  return true;
}

}  // namespace

bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height * 4 <= kMaxImageBytes;
}

bool PeekImageHeader(std::span<const uint8_t> bytes, int64_t* width, int64_t* height) {
  if (IsPng(bytes)) {
    // The IHDR chunk always comes first: width and height at offsets 16 and 20.
    *width = ReadBigEndian32(bytes.data() + 16);
    *height = ReadBigEndian32(bytes.data() + 20);
    return true;
  }
  if (IsJpeg(bytes)) {
    JpegJob job;
    job.bytes = bytes;
    job.headerOnly = true;
    job.anySize = true;
    if (!RunJpeg(&job)) return false;
    *width = job.width;
    *height = job.height;
    return true;
  }
  return false;
}

bool PeekImageSize(std::span<const uint8_t> bytes, int* width, int* height) {
  int64_t w = 0, h = 0;
  if (!PeekImageHeader(bytes, &w, &h) || !ImageSizeAllowed(w, h)) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage* out) {
  if (IsPng(bytes)) return DecodePng(bytes, out);
  if (!IsJpeg(bytes)) return false;
  std::vector<uint32_t> pixels;
  JpegJob job;
  job.bytes = bytes;
  job.pixels = &pixels;
  if (!RunJpeg(&job)) return false;
  out->width = int(job.width);
  out->height = int(job.height);
  out->hasAlpha = false;
  out->pixels = std::move(pixels);
  return true;
}

bool EncodePng(const std::string& path, int width, int height, const uint32_t* pixels, bool withAlpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  if (withAlpha) {
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
  }
  // libpng's simplified writer has no "skip the fourth byte" layout, so pack BGR rows first.
  std::vector<uint8_t> bgr(size_t(width) * height * 3);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    bgr[i * 3 + 0] = uint8_t(pixels[i]);
    bgr[i * 3 + 1] = uint8_t(pixels[i] >> 8);
    bgr[i * 3 + 2] = uint8_t(pixels[i] >> 16);
  }
  image.format = PNG_FORMAT_BGR;
  return png_image_write_to_file(&image, path.c_str(), 0, bgr.data(), 0, nullptr) != 0;
}

}  // namespace qel
