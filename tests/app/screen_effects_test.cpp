// The scene framework's screen effects drawn through the headless SDL backend and read back as
// pixels: the opening fade, the closing fade of the captured screen, and the blurred backdrop of
// dialogs. Each is compared with a small golden picture (a crop around what changes) within two
// levels per channel, and one pixel of each is checked against its value worked out by hand.
//
// To renew a golden picture after a deliberate change (a new compositor that rounds differently),
// run the test with QEL_UPDATE_GOLDEN=1 and look at tests/app/golden/*.png before keeping them.
#include <gtest/gtest.h>

#include <cstdint>     // pixels
#include <cstdlib>     // getenv, abs
#include <fstream>     // reading pictures
#include <iterator>    // istreambuf_iterator
#include <map>         // pictures by frame
#include <memory>      // world and scenes on the heap
#include <set>         // frames to read back
#include <string>      // paths
#include <vector>      // pixels

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/scene.h"
#include "app/world.h"
#include "platform/image_codec.h"
#include "platform/sdl_platform.h"

namespace qel::testing {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kScreenW = 1280, kScreenH = 720;

// The screen below everything: white in the top left quarter, black elsewhere. It claims the
// frames nothing above it claims, so that the game goes on.
class BackdropScene : public SceenBase {
 public:
  bool HandleInput(int) override { return true; }
  void Bind(int id, World& w) override { BaseBind(id, w); }
  void Draw() override {
    Platform& p = *world_->platform;
    p.SetBlend(Blend::kNone, 0);
    p.DrawBox(0, 0, kScreenW, kScreenH, 0x000000, true);
    p.DrawBox(0, 0, kScreenW / 2, kScreenH / 2, kWhite, true);
  }
  void OnOpen() override { OpenWithFade(1); }
  void OnClosed() override {}
};

// A scene above it: a red square over the middle of the screen drawn with whatever blending the
// framework set for its fade, or only the blurred backdrop.
class ProbeScene : public SceenBase {
 public:
  ProbeScene(int fade, bool blurs) : fade_(fade), blurs_(blurs) {}
  bool HandleInput(int) override { return true; }
  void Bind(int id, World& w) override { BaseBind(id, w); }
  void Draw() override {
    if (blurs_) return DrawBlurredBackdrop(2);
    world_->platform->DrawBox(600, 320, 680, 400, kRed, true);
  }
  void OnOpen() override { OpenWithFade(fade_); }
  void OnClosed() override {}

 private:
  int fade_;
  bool blurs_;
};

struct Crop {
  int x, y, w, h;
};

class ScreenEffects : public ::testing::Test {
 protected:
  // Starts the game with the backdrop as the title and the probe as the options scene.
  void Start(int fade, bool blurs) {
    world = std::make_unique<World>(platform, 5);
    auto scenes = [fade, blurs](int id) -> std::unique_ptr<SceenBase> {
      if (id == scene::kTitle) return std::make_unique<BackdropScene>();
      if (id == scene::kOptions) return std::make_unique<ProbeScene>(fade, blurs);
      return nullptr;
    };
    game = std::make_unique<Game>(platform, *world, GameOptions{.headless = true, .paced = false, .scenes = scenes});
    game->beforeFlip = [this](int frame) {
      if (!wanted.contains(frame)) return;
      std::vector<uint32_t> pixels;
      ASSERT_TRUE(platform.ReadBackBuffer(&pixels));
      shots[frame] = std::move(pixels);
    };
    ASSERT_TRUE(game->Start());
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(game->Frame());
  }
  // The frame the next call of Frame runs.
  int NextFrame() const { return game->frameNumber(); }
  uint32_t Pixel(int frame, int x, int y) { return shots[frame][size_t(y) * kScreenW + x] & 0xFFFFFF; }

  // Compares the crop of the frame's picture with golden picture `name`.
  void ExpectGolden(int frame, const Crop& c, const std::string& name) {
    ASSERT_TRUE(shots.contains(frame)) << "no picture of frame " << frame;
    std::vector<uint32_t> crop;
    for (int y = c.y; y < c.y + c.h; ++y)
      for (int x = c.x; x < c.x + c.w; ++x) crop.push_back(0xFF000000u | Pixel(frame, x, y));
    const std::string golden = std::string(QEL_APP_GOLDEN_DIR) + "/" + name;
    if (std::getenv("QEL_UPDATE_GOLDEN")) {
      ASSERT_TRUE(EncodePng(golden, c.w, c.h, crop.data(), false));
      GTEST_SKIP() << "golden picture written to " << golden << "; look at it before keeping it";
    }
    std::ifstream in(golden, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedImage expected;
    ASSERT_TRUE(DecodeImage(bytes, &expected)) << "no golden picture at " << golden;
    ASSERT_EQ(expected.width, c.w);
    ASSERT_EQ(expected.height, c.h);
    int differing = 0;
    for (int i = 0; i < c.w * c.h; ++i) {
      if (Near(crop[size_t(i)], expected.pixels[size_t(i)], 2)) continue;
      if (++differing <= 5)
        ADD_FAILURE() << name << " pixel (" << c.x + i % c.w << ", " << c.y + i / c.w << "): " << std::hex
                      << (crop[size_t(i)] & 0xFFFFFF) << " != " << (expected.pixels[size_t(i)] & 0xFFFFFF);
    }
    EXPECT_EQ(differing, 0) << name;
  }
  static bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
      if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
    return true;
  }
  static uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

  TempGameRoot root;
  SdlPlatform platform{root.path()};
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
  std::set<int> wanted;                          // frames to read back
  std::map<int, std::vector<uint32_t>> shots;  // their pictures
};

// The square sits on the middle of the screen: a quarter of it over white, the rest over black.
constexpr Crop kSquare{560, 280, 160, 160};

TEST_F(ScreenEffects, AnOpeningFadeDrawsTheSceneAtItsShareOfTheFade) {
  Start(8, false);
  Run(5);  // the backdrop is up
  world->blocks[scene::kOptions].openRequest = 1;
  // The fade counter drops before drawing: on the third frame of an 8-frame fade it is 5, so the
  // scene is drawn at (8 - 5) / 8 = 0.375, alpha trunc(0.375 x 255) = 95.
  const int third = NextFrame() + 2;
  wanted.insert(third);
  Run(3);
  // Red at 95 over black: (95, 0, 0); over white: (255, 160, 160).
  EXPECT_TRUE(Near(Pixel(third, 660, 340), Rgb(95, 0, 0), 2)) << std::hex << Pixel(third, 660, 340);
  EXPECT_TRUE(Near(Pixel(third, 620, 340), Rgb(255, 160, 160), 2)) << std::hex << Pixel(third, 620, 340);
  EXPECT_EQ(Pixel(third, 700, 340), 0u) << "beside the square";
  ExpectGolden(third, kSquare, "fade-in-375.png");
}

TEST_F(ScreenEffects, AClosingSceneFadesOutAsItsCapturedScreenAlongTheQuickCurve) {
  Start(1, false);
  world->blocks[scene::kOptions].openRequest = 1;
  Run(10);
  world->blocks[scene::kOptions].closeRequest = 1;
  // The first closing frame draws the scene at 49 / 50 (alpha 249) and captures the screen: the
  // square reads (249, 0, 0) over black and (255, 6, 6) over white. Frame k of the fade then shows
  // the capture at trunc(p / 100 x 255) with p = trunc(0.8^(k - 1) x 100): k = 4 gives p = 51 and
  // alpha 130, over the backdrop drawn anew.
  const int fourth = NextFrame() + 3;
  wanted.insert(fourth);
  Run(4);
  // Over black: 249 x 130 / 255 = 126.9; over white: 255, and 6 x 130 / 255 + 255 x 125 / 255 = 128.1.
  EXPECT_TRUE(Near(Pixel(fourth, 660, 340), Rgb(127, 0, 0), 2)) << std::hex << Pixel(fourth, 660, 340);
  EXPECT_TRUE(Near(Pixel(fourth, 620, 340), Rgb(255, 128, 128), 2)) << std::hex << Pixel(fourth, 620, 340);
  EXPECT_EQ(Pixel(fourth, 100, 100), kWhite) << "the capture of the backdrop over the backdrop";
  ExpectGolden(fourth, kSquare, "fade-out-capture-k4.png");
}

TEST_F(ScreenEffects, TheBlurredBackdropSmearsTheScreenForFiveFramesAndThenStays) {
  Start(1, true);
  Run(5);
  world->blocks[scene::kOptions].openRequest = 1;
  const int first = NextFrame();
  for (int k = 0; k < 8; ++k) wanted.insert(first + k);
  Run(8);
  // The first call (odd: offsets 10, 5, 0 and -5 in x and in y, x outermost) draws the captured
  // screen, again at alpha 2 x 30 = 60, then the 16 shifted copies at 60, each taking the pixel
  // 60 / 255 of the way to what it shows. At (637, 340) the copies shifted by -5 in x show black
  // (x 642), the rest white: white, then four steps toward black, 255 x (195 / 255)^4 = 87.2. At
  // (637, 357) the copies shifted by -5 in x or in y show black: W W W B three times, then B B B B B,
  // 57.3. Each step rounds, so these two are allowed three levels.
  EXPECT_TRUE(Near(Pixel(first, 637, 340), Rgb(87, 87, 87), 3)) << std::hex << Pixel(first, 637, 340);
  EXPECT_TRUE(Near(Pixel(first, 637, 357), Rgb(57, 57, 57), 3)) << std::hex << Pixel(first, 637, 357);
  EXPECT_EQ(Pixel(first, 600, 300), kWhite) << "beyond the reach of the copies";
  EXPECT_EQ(Pixel(first, 700, 400), 0u);
  ExpectGolden(first, Crop{608, 328, 64, 64}, "blurred-backdrop-1.png");
  // The fifth call is the last that blurs: from then on every frame shows the same picture.
  for (int k = 5; k < 8; ++k)
    for (int x = 600; x < 680; ++x)
      ASSERT_TRUE(Near(Pixel(first + k, x, 357), Pixel(first + 4, x, 357), 2)) << "frame " << k << " x " << x;
  EXPECT_FALSE(Near(Pixel(first + 4, 637, 357), Pixel(first + 3, 637, 357), 0)) << "still blurring on the fifth";
}

}  // namespace
}  // namespace qel::testing
