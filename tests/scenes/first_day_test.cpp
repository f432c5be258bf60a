// A newcomer's first minutes on the sample game, from the title: the player does only what the
// conversations say, clicking on what their words point at, and nothing else. Conversations are
// read with clicks; every other click is one the last conversation asked for.
#include <gtest/gtest.h>

#include <functional>  // stop conditions
#include <memory>      // world and game on the heap

#include "../support/temp_game_root.h"
#include "app/game.h"
#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/fake_platform.h"
#include "scenes/sceen_dialog_selecter.h"
#include "scenes/scene_factory.h"
#include "scenes/shop_menu_layout.h"
#include "scenes/unit_pages_parts.h"
#include "shop/shop_rules.h"

namespace qel::testing {
namespace {

constexpr int kFieldX = 16, kFieldY = 97, kCell = 48;
constexpr int kPortraitX = 63, kPortraitStep = 101, kPortraitY = 619;

class FirstDay : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<FakePlatform>(QEL_GAME_DIR);
    platform->SetRecordRoot(records.path());
    world = std::make_unique<World>(*platform, 11);
    game = std::make_unique<Game>(*platform, *world,
                                  GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
    ASSERT_TRUE(game->Start());
  }

  void Run(int n) {
    for (int i = 0; i < n; ++i) {
      platform->ClearCalls();
      game->Frame();
    }
  }
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Run(1);
    }
    return done();
  }
  // Points, waits for the target to be drawn and pointed at, then presses and releases.
  void ClickAt(int x, int y, int button = kMouseLeft) {
    platform->mouseX = x, platform->mouseY = y;
    Run(3);
    platform->mouseButtons |= button;
    Run(3);
    platform->mouseButtons &= ~button;
    Run(3);
  }
  void ClickAt(const shop_menu::Rect& r) { ClickAt(r.centreX(), r.centreY()); }
  void ClickAt(const unit_pages::Rect& r) { ClickAt(r.CentreX(), r.CentreY()); }
  void RightClick() { ClickAt(640, 360, kMouseRight); }

  bool Up(int id) const { return world->blocks[id].running != 0; }
  bool Talking() const {
    return Up(scene::kMessage) || !world->events.playQueue.empty() || !world->events.pending.empty();
  }
  // Reads whatever is being said (and lets a stage card pass) with clicks on the text.
  void Read() {
    for (int guard = 0; guard < 400; ++guard) {
      Run(2);
      if (!Talking() && !Up(scene::kStageOpening) && !Up(scene::kStageClear)) {
        Run(5);  // a conversation may follow straight on
        if (!Talking()) return;
      }
      ClickAt(640, 560);
    }
    ADD_FAILURE() << "the conversation never ended";
  }
  GadgetUnitState& Unit(int id) { return world->player.image.units[id]; }
  bool Flag(int n) const { return world->events.GetFlag(n) != 0; }

  TempGameRoot records;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
};

TEST_F(FirstDay, FollowingTheTutorialOpensTheShopWithTheThreeStartingStaffOnTheFloor) {
  // The title: a click ends the intro, the next opens the menu; "最初から".
  Run(30);
  ClickAt(640, 400);
  Run(20);
  ClickAt(640, 400);
  ASSERT_TRUE(RunUntil([&] { return world->blocks[scene::kSelecter].tookInput != 0; }, 200));
  ClickAt(SceenDialogSelecter::BarX() + 100, SceenDialogSelecter::BarY(0) + 20);

  // The prologue, the first morning, the chapter card and the question: "教えてもらう".
  ASSERT_TRUE(RunUntil([&] { return Talking(); }, 300));
  for (int guard = 0; guard < 40 && !world->events.IsEventDone(18); ++guard) {
    Read();
    if (Up(scene::kSelecter)) {
      ASSERT_TRUE(RunUntil([&] { return world->blocks[scene::kSelecter].tookInput != 0; }, 200));
      ClickAt(SceenDialogSelecter::BarX() + 100, SceenDialogSelecter::BarY(0) + 20);
    }
    Run(10);
  }
  ASSERT_TRUE(world->events.IsEventDone(18)) << "the lesson was not chosen";
  Read();
  ASSERT_TRUE(Up(scene::kMain));
  ASSERT_FALSE(Flag(ids::flag::kShopOpened));
  for (int id : ids::unit::kStartingStaff) ASSERT_EQ(Unit(id).department, department::kStandby) << id;

  // "画面のどこかを【右クリック】すると、お店の運営メニューが開きますよ。"
  RightClick();
  Read();
  // "まずは右の【指示】をクリックして。"
  ClickAt(shop_menu::TabRect(4, shop_menu::kLeftColumnShown, shop_menu::kRightColumnShown));
  Read();
  // "左の一覧で店員をクリックして選んだら、【接客】か【清掃】の箱をクリックしてね。" and, after
  // the first, "残りの二人にも、同じように持ち場を決めてあげて。": two to 接客, one to 清掃.
  const int departments[3] = {department::kService, department::kService, department::kCleaning};
  for (int d : departments) {
    ClickAt(unit_pages::StandbyRowRect(0));
    ClickAt(unit_pages::DepartmentBoxRect(d - 1));
    Read();
  }
  for (int id : ids::unit::kStartingStaff) EXPECT_NE(Unit(id).department, department::kStandby) << id;

  // "【右クリック】を二回してメニューを閉じてください。そのあと、下の一覧から店員の顔をクリックです！"
  RightClick();
  RightClick();
  Run(30);  // the staff panel slides in
  ASSERT_TRUE(Flag(ids::flag::kStaffPanel));
  // Each face, then a cell of the floor ("店内をクリックした場所に店員が立ちます。"); the first
  // opens the shop ("三人とも店内に並べてあげましょう。").
  for (int i = 0; i < 3; ++i) {
    ClickAt(kPortraitX + kPortraitStep * i + 40, kPortraitY + 40);
    Read();
    ClickAt(kFieldX + kCell * (8 + 4 * i) + kCell / 2, kFieldY + kCell * 6 + kCell / 2);
    Read();
  }

  // An open shop on day 1, its clock running, the three starting staff on the floor.
  Run(300);
  Read();
  const PlayerRecordImage& p = world->player.image;
  EXPECT_TRUE(Flag(ids::flag::kShopOpened));
  EXPECT_EQ(p.stageNumber, 1);
  EXPECT_EQ(p.daysLeft, 2);
  EXPECT_LT(p.dayClock, 99);
  for (int id : ids::unit::kStartingStaff) EXPECT_EQ(Unit(id).unitState, 2) << "unit " << id << " on the floor";
}

}  // namespace
}  // namespace qel::testing
