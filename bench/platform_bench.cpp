// Headless frame cost of the SDL backend: recording only (what replays pay when nobody looks),
// and rasterising a full-screen blended picture, a busy sprite frame and a masked floor, drawn whole
// and kept from the frame before.
#include <benchmark/benchmark.h>

#include <cstdlib>     // mkdtemp
#include <filesystem>  // the throw-away game root
#include <string>      // paths
#include <vector>      // picture pixels

#include "platform/image_codec.h"
#include "platform/sdl_platform.h"

namespace qel {
namespace {

// A game root holding the benchmark's pictures, removed at exit.
class BenchRoot {
 public:
  BenchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-platform-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(root_ / "resource");
    Write("sprite.png", 64, 64, [](int x, int y) { return (x + y) % 2 ? 0xC0FFC040u : 0xFF4080FFu; });
    Write("tile.png", 24, 24, [](int x, int y) { return 0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 10); });
    Write("screen.png", 1280, 720, [](int x, int y) { return 0xFF000000u | uint32_t(x % 256) << 8 | uint32_t(y % 256); });
    // A floor-shaped mask: open inside a rounded field, blocked around it.
    Write("mask.png", 1280, 720, [](int x, int y) {
      const bool open = x >= 16 && x < 1264 && y >= 97 && y < 721 && (x - 640) * (x - 640) / 400 + y / 2 > 60;
      return open ? 0xFFFFFFFFu : 0xFF000000u;
    });
  }
  ~BenchRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string path() const { return root_.string(); }

 private:
  template <typename Fill>
  void Write(const char* name, int w, int h, Fill pixel) {
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = pixel(x, y);
    EncodePng((root_ / "resource" / name).string(), w, h, pixels.data(), true);
  }

  std::filesystem::path root_;
};

struct HeadlessGame {
  BenchRoot root;
  SdlPlatform platform{root.path()};
  int sprite = -1, tile = -1, screen = -1;

  HeadlessGame() {
    PlatformSetup setup;
    setup.headless = true;
    platform.Init(setup);
    sprite = platform.LoadImage("resource\\sprite.png");
    tile = platform.LoadImage("resource\\tile.png");
    screen = platform.LoadImage("resource\\screen.png");
    platform.CreateMaskScreen();
    platform.DrawMask(0, 0, platform.LoadMask("resource\\mask.png"), 1);
  }
};

// About what a busy game screen draws: 200 sprites in assorted blend modes.
void DrawSprites(SdlPlatform& p, int sprite, int frame) {
  for (int i = 0; i < 200; ++i) {
    p.SetBlend(i % 3 == 0 ? Blend::kAlpha : (i % 3 == 1 ? Blend::kAdd : Blend::kNone), 128 + i % 100);
    p.DrawImage((i * 37 + frame) % 1216, (i * 53) % 656, sprite, true);
  }
  p.SetBlend(Blend::kNone, 0);
}

void BM_HeadlessFrameRecordOnly(benchmark::State& state) {
  HeadlessGame game;
  game.platform.SetRasterize(false);
  int frame = 0;
  for (auto _ : state) {
    game.platform.ClearScreen();
    DrawSprites(game.platform, game.sprite, frame++);
    game.platform.Flip();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameRecordOnly);

// Frames that begin as the frame before began start from that frame's kept pixels: the frames
// below change an early draw every frame so that they are drawn whole, except where said.
void BM_HeadlessFrameFullScreenBlend(benchmark::State& state) {
  HeadlessGame game;
  game.platform.SetRasterize(true);
  int frame = 0;
  for (auto _ : state) {
    game.platform.ClearScreen();
    game.platform.SetBlend(Blend::kAlpha, 160 + frame++ % 2);
    game.platform.DrawImage(0, 0, game.screen, true);
    game.platform.SetBlend(Blend::kNone, 0);
    game.platform.Flip();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameFullScreenBlend)->Unit(benchmark::kMillisecond);

void BM_HeadlessFrameSpritesRasterised(benchmark::State& state) {
  HeadlessGame game;
  game.platform.SetRasterize(true);
  int frame = 0;
  for (auto _ : state) {
    game.platform.ClearScreen();
    game.platform.DrawImage(0, 0, game.screen, false);
    DrawSprites(game.platform, game.sprite, frame++);
    game.platform.Flip();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrameSpritesRasterised)->Unit(benchmark::kMillisecond);

// The main game screen's floor: 28 x 13 tiles at twice their size under the field mask, drawn
// whole (`floorChanges`: its brightness changes every frame) or the same in every frame with the
// sprites moving over it, as in a business day.
void DrawMaskedFloor(benchmark::State& state, bool floorChanges) {
  HeadlessGame game;
  game.platform.SetRasterize(true);
  int frame = 0;
  for (auto _ : state) {
    game.platform.ClearScreen();
    game.platform.DrawImage(0, 0, game.screen, false);
    game.platform.SetMaskEnabled(true);
    const int level = floorChanges ? 188 + frame % 2 : 188;
    game.platform.SetBrightness(level, level, level);
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 28; ++x)
        game.platform.DrawImageStretched(16 + x * 48, 97 + y * 48, 64 + x * 48, 145 + y * 48, game.tile, true);
    game.platform.SetBrightness(255, 255, 255);
    DrawSprites(game.platform, game.sprite, floorChanges ? 0 : frame);
    game.platform.SetMaskEnabled(false);
    game.platform.Flip();
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_HeadlessFrameMaskedFloor(benchmark::State& state) { DrawMaskedFloor(state, true); }
BENCHMARK(BM_HeadlessFrameMaskedFloor)->Unit(benchmark::kMillisecond);
void BM_HeadlessFrameMaskedFloorKept(benchmark::State& state) { DrawMaskedFloor(state, false); }
BENCHMARK(BM_HeadlessFrameMaskedFloorKept)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qel
