// The media in the world: set up by Initialise, reached through the world's hooks (scene picture
// sheets, sound effects, volumes, the frame-rate display) and told the fade of the drawing scene.
#include <gtest/gtest.h>

#include <filesystem>  // game root
#include <fstream>     // table files
#include <memory>      // world on the heap
#include <string>      // paths and calls
#include <utility>     // pair
#include <vector>      // seen fades

#include "app/scene.h"
#include "app/world.h"
#include "platform/fake_platform.h"
#include "../support/temp_game_root.h"

namespace qel::testing {
namespace {

class WorldMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are written before Initialise reads them.
    root.WriteTable("font_number.txt", "3\t10\t0\t12\r\n");
    root.WriteTable("image.txt", "40\t0\t0\t16\t16\t5\t0\r\n41\t0\t0\t16\t16\t13\t0\r\n");
    root.WriteTable("se.txt", "28\topen\t100\r\n");
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 1);
    world->Initialise();
    world->Prepare();
    // Clearing the calls leaves the counts below to the test's own calls.
    platform->ClearCalls();
  }

  TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
};

TEST_F(WorldMedia, SceneSheetsComeAndGoExceptTheSharedSheet) {
  // image.txt rows 40 and 41 name sheets 5 and 13 in their sixth column; loading a sheet gives its
  // rows handles.
  world->LoadSceneSheet(5);
  world->LoadSceneSheet(13);
  EXPECT_GT(world->tables.images[40].handle, 0);
  EXPECT_GT(world->tables.images[41].handle, 0);
  world->ReleaseSceneSheet(5);
  world->ReleaseSceneSheet(13);
  EXPECT_EQ(world->tables.images[40].handle, 0);
  EXPECT_GT(world->tables.images[41].handle, 0) << "sheet 13 stays for the whole run";
}

TEST_F(WorldMedia, HooksPlayEffectsAndApplyVolumes) {
  world->system.image.effectVolume = 100;
  world->system.image.musicVolume = 100;
  world->PlaySe(28);
  // The effect number is written with three digits in the file name.
  EXPECT_EQ(platform->CountCalls("LoadSound resource\\se\\se028.ogg"), 1);
  EXPECT_EQ(platform->sounds[world->tables.se[28].handle].volume, 178);
  world->ApplyVolumes();
  EXPECT_EQ(platform->masterVolume, 127);
}

TEST_F(WorldMedia, FrameRateIsDrawnWithDigitFontThreeInTheTopRightCorner) {
  world->frameRate.measured = 60;
  world->DrawFrameRate();
  EXPECT_EQ(platform->CountCalls("LoadImage resource\\font\\image_number_03.png"), 1);
  // 60 is drawn from the right: the 0 at x 1240, the 6 twelve pixels left of it, each 20 wide.
  EXPECT_EQ(platform->CountCalls("DrawImageStretched 1240 -5 1260 15 "), 1) << "the 0";
  EXPECT_EQ(platform->CountCalls("DrawImageStretched 1228 -5 1248 15 "), 1) << "the 6";
}

TEST_F(WorldMedia, PrepareReleasesCharacterGraphics) {
  world->characterGraphics.SmallFace(3, 1);
  // Prepare lets the loaded small face go and zeroes its handle.
  world->Prepare();
  EXPECT_EQ(world->characterGraphics.Entry(3)->smallFaces[0], 0);
  EXPECT_EQ(platform->CountCalls("ReleaseImage"), 1);
}

// A scene that remembers the fade the drawing context was told while it drew.
class FadeProbe : public SceenBase {
 public:
  bool HandleInput(int) override { return false; }
  void Bind(int sceneId, World& world) override { BaseBind(sceneId, world); }
  // Records the fade the context holds at each draw.
  void Draw() override { seen.emplace_back(world_->draw.fadeProgress, world_->draw.fadeLength); }
  void OnOpen() override { OpenWithFade(10); }
  void OnClosed() override {}
  std::vector<std::pair<double, double>> seen;
};

TEST_F(WorldMedia, DrawingSceneTellsTheContextItsFade) {
  FadeProbe scene;
  scene.Bind(scene::kTitle, *world);
  world->blocks[scene::kTitle].openRequest = 1;
  for (int i = 0; i < 2; ++i) {
    scene.Update(0);
    scene.DrawFrame();
  }
  world->blocks[scene::kTitle].closeRequest = 1;
  scene.Update(0);
  scene.DrawFrame();
  // Two opening frames count 1 and 2 of the fade of 10; after the close request the context holds
  // 49 of 50.
  const std::vector<std::pair<double, double>> expected = {{1, 10}, {2, 10}, {49, 50}};
  EXPECT_EQ(scene.seen, expected);
}

}  // namespace
}  // namespace qel::testing
