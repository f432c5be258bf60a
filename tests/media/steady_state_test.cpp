// Drawing a line of text allocates nothing once its font is cut and its buffers have grown: every
// allocation of the process is counted while the same lines are drawn again and again.
#include <gtest/gtest.h>

#include <cstdlib>  // malloc, free
#include <new>      // operator new and delete, bad_alloc

#include "media_fixture.h"

namespace {

// The process-wide allocation count: replacing operator new is the only way to see allocations
// made anywhere below DrawText, so this one counter has to be global.
long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace qel::testing {
namespace {

// The fake with its drawing calls counted instead of recorded as text.
class CountingPlatform : public FakePlatform {
 public:
  void DrawImageStretched(int, int, int, int, int, bool) override { ++draws; }
  void SetBrightness(int, int, int) override { ++brightnessChanges; }
  long draws = 0;
  long brightnessChanges = 0;
};

TEST(SteadyState, DrawingLinesAllocatesNothing) {
  CountingPlatform platform;
  auto tables = std::make_unique<MasterTables>();
  auto draw = std::make_unique<DrawContext>();
  for (int k = 0; k < int(std::size(kGlyphs)); ++k) {
    GlyphRow& row = tables->glyphs[k];
    row = GlyphRow{true, k, kGlyphs[k] & 0xFF, kGlyphs[k] >> 8};
  }
  tables->imageFonts[kFont] = ImageFontRow{};
  tables->imageFonts[kFont].used = true;
  tables->imageFonts[kFont].size = kCell - 10;
  tables->imageFonts[kFont].advanceWide = kWide;
  tables->numberFonts[3].used = true;
  draw->Setup(platform, *tables);
  const std::string lines[] = {
      Sjis("【店長】の[剣]と｜店長《みせち》あいうえおあいうえおあいうえおあいうえおAAAAAAAAAA"),
      Sjis("あいうえお"),
  };
  auto drawFrame = [&] {
    draw->ClearRegions();
    for (const std::string& line : lines) {
      int budget = 30;
      draw->DrawText(kFont, line, &budget);
      draw->DrawText(kFont, line);
    }
    draw->DrawNumber(3, 12345, 8, true);
  };
  drawFrame();  // cuts the fonts and grows the buffers

  const long before = allocations;
  // An explicit call: a new-expression paired with its delete may be optimised away.
  ::operator delete(::operator new(sizeof(int)));
  ASSERT_EQ(allocations, before + 1) << "the count sees allocations";
  for (int frame = 0; frame < 100; ++frame) drawFrame();
  EXPECT_EQ(allocations - before - 1, 0);
  EXPECT_GT(platform.draws, 0);
}

}  // namespace
}  // namespace qel::testing
