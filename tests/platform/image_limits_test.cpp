// Picture headers that claim more pixels than the game ever draws are refused before anything is
// allocated for them, and the load fails with -1.
#include <gtest/gtest.h>

#include <cstdint>   // bytes and pixels
#include <fstream>   // the encoded PNG
#include <iterator>  // istreambuf_iterator
#include <memory>    // decoding jobs
#include <string>    // case names
#include <thread>    // waiting for the decoding thread
#include <vector>    // file bytes

#include "platform/image_codec.h"
#include "platform/picture_decoder.h"
#include "platform/sdl_platform.h"
#include "../support/temp_game_root.h"

namespace qel {
namespace {

using Bytes = std::vector<uint8_t>;

void PutBigEndian16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v >> 8);
  b[at + 1] = uint8_t(v);
}

void PutBigEndian32(Bytes& b, size_t at, uint32_t v) {
  PutBigEndian16(b, at, v >> 16);
  PutBigEndian16(b, at + 2, v & 0xFFFF);
}

// The CRC of PNG chunks (ISO 3309, as the PNG format defines it).
uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A real 1 x 1 PNG whose header then claims `w` x `h` (with a fitting CRC, so that only the size
// is wrong).
Bytes PngClaiming(const testing::TempGameRoot& root, uint32_t w, uint32_t h) {
  const uint32_t pixel = 0xFF336699u;
  const std::string path = root.File("one.png");
  root.Write("one.png", "");
  EXPECT_TRUE(EncodePng(path, 1, 1, &pixel, true));
  std::ifstream in(path, std::ios::binary);
  Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (png.size() < 33) return png;
  PutBigEndian32(png, 16, w);  // IHDR data starts at 16: width, height, ...
  PutBigEndian32(png, 20, h);
  PutBigEndian32(png, 29, Crc32(png.data() + 12, 17));  // over "IHDR" and its 13 bytes
  return png;
}

// A baseline grey JPEG of `w` x `h` built by hand: one quantisation table of ones, DC and AC
// Huffman tables of a single one-bit code each (difference 0, end of block), and the data of one
// block, all grey 128. Larger pictures have only their first block's data, which is enough for
// the header to be read.
Bytes JpegOf(uint32_t w, uint32_t h) {
  Bytes j;
  j.reserve(256);
  for (uint8_t b : {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00}) j.push_back(b);
  j.resize(j.size() + 64, 1);
  const Bytes frame = {0xFF, 0xC0, 0x00, 0x0B, 0x08, 0, 0, 0, 0, 0x01, 0x01, 0x11, 0x00};
  const size_t sizeAt = j.size() + 5;
  j.insert(j.end(), frame.begin(), frame.end());
  PutBigEndian16(j, sizeAt, h);
  PutBigEndian16(j, sizeAt + 2, w);
  for (uint8_t table : {0x00, 0x10}) {
    const Bytes huffman = {0xFF, 0xC4, 0x00, 0x14, table, 1};
    j.insert(j.end(), huffman.begin(), huffman.end());
    j.resize(j.size() + 15, 0);
    j.push_back(0x00);
  }
  const Bytes scan = {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00, 0x3F, 0xFF, 0xD9};
  j.insert(j.end(), scan.begin(), scan.end());
  return j;
}

struct PictureCase {
  const char* name;
  Bytes bytes;
  bool allowed;
};

class ImageLimits : public ::testing::Test {
 protected:
  std::vector<PictureCase> Cases() {
    return {
        {"png_1x1", PngClaiming(root_, 1, 1), true},
        {"png_100000x100000", PngClaiming(root_, 100000, 100000), false},
        {"png_16385x1", PngClaiming(root_, 16385, 1), false},
        {"png_8192x8193_over_256MB", PngClaiming(root_, 8192, 8193), false},
        {"png_2147483648x1", PngClaiming(root_, 0x80000000u, 1), false},
        {"jpeg_8x8", JpegOf(8, 8), true},
        {"jpeg_65000x65000", JpegOf(65000, 65000), false},
        {"jpeg_16385x8", JpegOf(16385, 8), false},
    };
  }

  testing::TempGameRoot root_;
};

TEST_F(ImageLimits, OversizedHeadersAreRefusedBeforeDecoding) {
  for (const PictureCase& c : Cases()) {
    int w = -1, h = -1;
    EXPECT_EQ(PeekImageSize(c.bytes, &w, &h), c.allowed) << c.name;
    DecodedImage decoded;
    EXPECT_EQ(DecodeImage(c.bytes, &decoded), c.allowed) << c.name;
    if (!c.allowed) {
      EXPECT_TRUE(decoded.pixels.empty()) << c.name;
    }
  }
}

TEST_F(ImageLimits, SmallPicturesStillDecode) {
  DecodedImage png, jpeg;
  ASSERT_TRUE(DecodeImage(PngClaiming(root_, 1, 1), &png));
  EXPECT_EQ(png.pixels, std::vector<uint32_t>{0xFF336699u});
  ASSERT_TRUE(DecodeImage(JpegOf(8, 8), &jpeg));
  ASSERT_EQ(jpeg.pixels.size(), 64u);
  for (uint32_t p : jpeg.pixels) EXPECT_EQ(p, 0xFF808080u);
}

// The platform's LoadImage says -1 for a refused picture.
TEST_F(ImageLimits, LoadImageGivesMinusOne) {
  const std::vector<PictureCase> cases = Cases();
  for (const PictureCase& c : cases) {
    root_.Write(std::string("resource/") + c.name + ".pic",
                std::string_view(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()));
  }
  SdlPlatform platform(root_.path());
  PlatformSetup setup;
  setup.headless = true;
  ASSERT_TRUE(platform.Init(setup));
  for (const PictureCase& c : cases) {
    const int image = platform.LoadImage(std::string("resource\\") + c.name + ".pic");
    EXPECT_EQ(image > 0, c.allowed) << c.name;
    if (!c.allowed) {
      EXPECT_EQ(image, -1) << c.name;
    }
  }
}

// Pictures decoded ahead come out as decoded on the spot, whether the decoding thread got to them
// first or the caller decoded them itself; a picture that cannot be decoded says so.
TEST_F(ImageLimits, PicturesDecodedAheadAreTheSameAsDecodedOnTheSpot) {
  for (const bool ownThread : {true, false}) {
    PictureDecoder decoder(ownThread);
    std::vector<std::shared_ptr<PictureDecoder::Job>> jobs;
    for (int i = 0; i < 4; ++i) jobs.push_back(decoder.Submit(i % 2 ? JpegOf(8, 8) : PngClaiming(root_, 1, 1)));
    const auto broken = decoder.Submit(PngClaiming(root_, 1, 2));
    if (ownThread) {
      // The thread decodes them all by itself, in order.
      while (!decoder.Done(*broken)) std::this_thread::yield();
    } else {
      EXPECT_FALSE(decoder.Done(*jobs[0])) << "nothing is decoded without a thread until asked for";
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
      decoder.Finish(*jobs[i]);
      ASSERT_TRUE(jobs[i]->ok) << ownThread << " " << i;
      EXPECT_TRUE(decoder.Done(*jobs[i]));
      const std::vector<uint32_t> expected =
          i % 2 ? std::vector<uint32_t>(8 * 8, 0xFF808080u) : std::vector<uint32_t>{0xFF336699u};
      EXPECT_EQ(jobs[i]->image.pixels, expected) << ownThread << " " << i;
    }
    decoder.Finish(*broken);
    EXPECT_FALSE(broken->ok) << ownThread;
  }
}

}  // namespace
}  // namespace qel
