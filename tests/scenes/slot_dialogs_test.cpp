// The save and load dialog and the options dialog, played through the frame loop on the recording
// fake: when saving is allowed, what a slot row shows, the load page that outlives the dialog,
// loading an empty slot and loading a game from the title; the volume sliders, the defaults, the
// choices, the message filters and the settings written on the way out.
#include <gtest/gtest.h>

#include <cstring>  // the page byte at its offset
#include <string>   // texts
#include <vector>   // cases

#include "app/input_state.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "save/record_file.h"
#include "save/record_slots.h"
#include "scenes/sceen_dialog_option.h"
#include "scenes/sceen_save_file_select.h"
#include "title_fixture.h"
#include "shop/shop_tables.h"
#include "ui/text_channels.h"

namespace qel::testing {
namespace {

// Each helper drives the scenes through the frame loop rather than calling their update code
// directly, so preview timing and input readiness are exercised as in play.
class SlotDialogs : public SceneGame {
 protected:
  // Starts the game and lets the title settle under the dialogs.
  void StartGame() {
    Start();
    Run(20);
  }
  SceenSaveFileSelect& OpenSlots(int sceneId) {
    // Setting openRequest on a scene's block asks for it to open. WaitForInput then runs frames
    // until that scene accepts input. EXPECT_TRUE only records a failure, so the scene reference
    // is still returned when input never arrives.
    Block(sceneId).openRequest = 1;
    EXPECT_TRUE(WaitForInput(sceneId));
    return SceneAt<SceenSaveFileSelect>(sceneId);
  }
  // Opens the dialog and waits until every preview has been read.
  SceenSaveFileSelect& OpenSlotsRead(int sceneId) {
    SceenSaveFileSelect& s = OpenSlots(sceneId);
    // RunUntil returns a negative value when the 60-frame limit passes with the condition still
    // false, which is why the result is checked against zero.
    EXPECT_GE(RunUntil([&] { return s.previewsRead() == s.slotCount(); }, 60), 0);
    return s;
  }
  void ClickRow(int row) {
    // The pointer is aimed 100 px right of the row's left edge and 20 px below its top so it lands
    // inside the row. The two frames let the hover register before the click.
    MoveTo(SceenSaveFileSelect::RowX() + 100, SceenSaveFileSelect::RowY(row) + 20);
    Run(2);
    Click();
  }
  // A game with `frames` of play time in save file `file`.
  void WriteSave(int file, int frames, int32_t funds) {
    // The written game is at stage 2, which the load-from-title test checks after loading. An
    // ASSERT failure here returns only from this helper, not from the calling test.
    GadgetFilePlayer game;
    game.image.playFrames = frames;
    game.image.funds = funds;
    game.image.stageNumber = 2;
    ASSERT_TRUE(SaveSlot(*platform, game, file));
  }
  // A missing file has no positive size, so it reads as no save.
  bool FileExists(int slot) { return platform->FileSize("save/" + SlotFileName(slot)) > 0; }
  // Times sound effect n was started since the calls were last cleared.
  int EffectPlays(int effect) const {
    // An effect whose handle is zero or below has no sound to match, so it counts as zero plays
    // instead of building a call string for it.
    const int handle = world->tables.se[size_t(effect)].handle;
    return handle > 0 ? platform->CountCalls("PlaySound " + std::to_string(handle) + " once") : 0;
  }
  // Only the prefix is passed, so plays of any effect are counted. The empty-slot test relies on
  // this to show the cancel sound was the only one.
  int AllEffectPlays() const { return platform->CountCalls("PlaySound "); }
  // Expected dialog texts are compared in the game's Shift JIS encoding, so UTF-8 literals are
  // converted through the platform first.
  std::string Sjis(const char* utf8) { return platform->Utf8ToSjis(utf8); }
};

// ---- saving -------------------------------------------------------------------------------------

TEST(SlotRules, SavingIsAllowedInThePreparationPhaseOrPastTheFirstTurnEndStep) {
  struct Case {
    int clockPhase, turnEndStep;
    bool allowed;
  };
  // Phase 1 is allowed even at step 0. Step 4 also allows phase 2. Phases 0, 2 and 3 at step 0 are
  // refused.
  const Case cases[] = {{1, 0, true}, {2, 0, false}, {3, 0, false}, {0, 0, false}, {2, 4, true}, {1, 4, true}};
  for (const Case c : cases) {
    PlayerRecordImage p{};
    p.clockPhase = c.clockPhase;
    p.turnEndStep = c.turnEndStep;
    // Phase and step are streamed so a failing row can be told apart.
    EXPECT_EQ(SceenSaveFileSelect::SavingAllowed(p), c.allowed) << c.clockPhase << "/" << c.turnEndStep;
  }
}

TEST_F(SlotDialogs, SavingOutsideThePreparationPhaseQueuesTheRefusalAndSavesNothing) {
  StartGame();
  // Phase 2 at step 0 is one of the refused combinations in the table above.
  world->player.image.clockPhase = 2;
  world->player.image.turnEndStep = 0;
  SceenSaveFileSelect& save = OpenSlotsRead(scene::kSave);
  // Emptying the queue first makes back() the line produced by this choice, not one left over from
  // the title.
  world->events.pending.clear();
  // ChooseRow makes the choice directly, with no pointer or click involved.
  save.ChooseRow(3);
  // Refusal opens no confirm question, and file 4 (the file behind row 3) stays unwritten.
  EXPECT_FALSE(Block(scene::kConfirm).openRequest);
  EXPECT_FALSE(FileExists(4));
  ASSERT_FALSE(world->events.pending.empty());
  const GadgetEventDetail& line = world->events.pending.back();
  // The refusal is queued as an ordinary MSG event with speaker 0, so it plays through the event
  // queue rather than as a dialog.
  EXPECT_EQ(line.keyword, "MSG");
  EXPECT_EQ(line.speaker, 0);
  EXPECT_EQ(line.lines[0], Sjis("手動セーブできるのは『準備中』のみです"));
}

TEST_F(SlotDialogs, ASaveAtClockPhaseOneOrTurnEndStepFourWritesTheSlotAndRemembersIt) {
  struct Case {
    int clockPhase, turnEndStep;
  };
  // Gives the tips table a row so the saving tip exists and can be marked shown when a row is
  // chosen.
  Table("tips.txt", "9\t609\tsaving\t0\t1\r\n");
  // Each case starts a new game, so the second case does not begin with the first case's save
  // already written.
  for (const Case c : {Case{1, 0}, Case{2, 4}}) {
    SCOPED_TRACE(c.clockPhase);
    StartGame();
    world->player.image.clockPhase = c.clockPhase;
    world->player.image.turnEndStep = c.turnEndStep;
    world->player.image.playFrames = 5000;
    world->player.image.funds = 4321;
    OpenSlotsRead(scene::kSave);
    // Clicking a row only asks for confirmation; nothing is written until the answer.
    ClickRow(3);
    ASSERT_TRUE(WaitForInput(scene::kConfirm));
    EXPECT_EQ(world->dialog.question, Sjis("このファイルにセーブしますか？"));
    EXPECT_TRUE(world->player.image.tipShown[ids::tip::kSaving]);
    Click();  // the first button is preselected: yes
    // Two frames after the yes let the confirm dialog close and the save complete.
    Run(2);
    EXPECT_TRUE(Block(scene::kSave).closed);
    // The remembered slot is the row number, 3, while the file read back below is 4.
    EXPECT_EQ(world->system.image.lastSaveSlot, 3);
    GadgetFilePlayer back;
    // Reading the file back shows the live funds were written, not only that a slot was
    // remembered.
    ASSERT_TRUE(LoadSlot(*platform, back, 4));
    EXPECT_EQ(back.image.funds, 4321);
    GadgetFileSystem settings;
    // The system record is read from disk too, so lastSaveSlot must have been written out and not
    // only changed in memory.
    ASSERT_TRUE(ReadRecord(*platform, kSaveDirectory, SlotFileName(kSystemSlot), &settings.image,
                           sizeof settings.image, kSystemMagic));
    EXPECT_EQ(settings.image.lastSaveSlot, 3);
  }
}

// ---- what the rows show -------------------------------------------------------------------------

TEST(SlotRules, RowsShowWholeHoursOfPlayTimeUpTo999) {
  struct Case {
    int frames, hours, minutes;
  };
  // At 60 frames a second, an hour is 216,000 frames and a minute is 3,600. So 215,999 frames is 0
  // h 59 min and 234,000 is 1 h 5 min. For 2,000,000,000 frames the hours (9,259) are capped at
  // 999. The minutes come from the full count: 555,555 minutes mod 60 = 15.
  const Case cases[] = {{215'999, 0, 59}, {216'000, 1, 0}, {216'000 + 3'600 * 5, 1, 5}, {2'000'000'000, 999, 15}};
  for (const Case c : cases) {
    EXPECT_EQ(SceenSaveFileSelect::PlayHours(c.frames), c.hours) << c.frames;
    EXPECT_EQ(SceenSaveFileSelect::PlayMinutes(c.frames), c.minutes) << c.frames;
  }
}

TEST_F(SlotDialogs, PreviewsArriveOnePerFrameAndOnlyRealGamesCount) {
  StartGame();
  // 59 frames rounds to no play time at all, so this file must show as empty.
  WriteSave(1, 59, 0);     // less than a second: empty
  WriteSave(2, 60, 777);
  // A file holding only a header-like text and no valid record must read as not holding a game,
  // without stopping the other previews.
  root.Write("save/" + SlotFileName(3), "QEL.02.00 damaged");
  SceenSaveFileSelect& save = OpenSlots(scene::kSave);
  // Just after opening, not every preview has been read, because they are read across frames.
  EXPECT_LT(save.previewsRead(), save.slotCount());
  const int frames = RunUntil([&] { return save.previewsRead() == save.slotCount(); }, 60);
  EXPECT_GE(frames, 5);  // one a frame
  // Preview index is file number minus one: index 0 is file 1, index 1 is file 2 and index 2 is
  // file 3.
  EXPECT_FALSE(save.PreviewHoldsGame(0));
  EXPECT_TRUE(save.PreviewHoldsGame(1));
  EXPECT_EQ(save.Preview(1).funds, 777);
  EXPECT_FALSE(save.PreviewHoldsGame(2));
  // Fifteen more frames leave the count at kSaveSlots, so reading stops once each slot has been
  // read.
  Run(15);
  EXPECT_EQ(save.previewsRead(), SceenSaveFileSelect::kSaveSlots);
}

// ---- loading ------------------------------------------------------------------------------------

TEST_F(SlotDialogs, TheWheelTurnsToTheAutosavesAndTheNextOpeningStaysThere) {
  StartGame();
  SceenSaveFileSelect& load = OpenSlots(scene::kLoad);
  // The load dialog first opens at slot 0 in row 0.
  EXPECT_EQ(load.SlotOfRow(0), 0);
  // One wheel step of -1 turns a page forward. Row 0 then shows slot 10, so a page is ten rows.
  platform->wheel = -1;
  Run(4);
  EXPECT_EQ(load.SlotOfRow(0), 10);
  uint8_t page = 0;
  // The shown page is stored as a single byte at this fixed offset of the system record. memcpy
  // reads it without naming the field.
  std::memcpy(&page, reinterpret_cast<const uint8_t*>(&world->system.image) + 4017, 1);
  EXPECT_EQ(page, 1);
  Click(kMouseRight);
  // Waits up to 100 frames for the right-clicked dialog to become invisible before it is reopened.
  RunUntil([&] { return !Block(scene::kLoad).visible; }, 100);
  // The test keeps using `load`, relying on the scene object at scene::kLoad staying the same
  // across openings.
  OpenSlots(scene::kLoad);
  // Row 9 shows slot 19, so the reopened dialog is still on the page left before closing.
  EXPECT_EQ(load.SlotOfRow(9), 19);
  // The shown page is read first.
  RunUntil([&] { return load.previewsRead() >= 1; }, 30);
  // Slot 10 has been previewed and slot 0 has not, so previews start with the page on screen.
  EXPECT_TRUE(load.PreviewRead(10));
  EXPECT_FALSE(load.PreviewRead(0));
}

TEST_F(SlotDialogs, LoadingAnEmptySlotOnlyPlaysTheCancelSound) {
  StartGame();
  // Funds of 55 would change if a load happened by mistake.
  world->player.image.funds = 55;
  SceenSaveFileSelect& load = OpenSlotsRead(scene::kLoad);
  // Clearing the recorded calls leaves only the sounds caused by the choice to be counted.
  platform->ClearCalls();
  // Row 4 of the first page holds no save, since this test writes none.
  load.ChooseRow(4);
  EXPECT_EQ(EffectPlays(ids::se::kCancel), 1);
  EXPECT_EQ(AllEffectPlays(), 1);
  EXPECT_FALSE(Block(scene::kConfirm).openRequest);
  Run(3);
  // Three frames later the load dialog is still running; choosing an empty slot does not close it.
  EXPECT_TRUE(Running(scene::kLoad));
  EXPECT_EQ(world->player.image.funds, 55);
}

TEST_F(SlotDialogs, LoadingFromTheTitleHandsTheGameToTheMainScreen) {
  StartGame();
  // File 2 is the one shown in row 1 of the first page.
  WriteSave(2, 100'000, 12'345);
  ASSERT_TRUE(Running(scene::kTitle));
  // The flags, alert and log line set here are leftovers of the running game. The checks after
  // loading require each to be gone.
  world->events.SetFlag(ids::flag::kStaffListBuilt, 1);
  world->events.SetFlag(ids::flag::kFieldReady, 1);
  world->alertOn = 1;
  AppendLogMessage(*world, "line", 1);
  OpenSlotsRead(scene::kLoad);
  ClickRow(1);
  ASSERT_TRUE(WaitForInput(scene::kConfirm));
  EXPECT_EQ(world->dialog.question, Sjis("このファイルをロードしますか？"));
  EXPECT_EQ(SceneAt<SceenDialogFramed>(scene::kConfirm).layout().faceCharacter, ids::character::kNeina);
  Click();
  // The load dialog must close within 10 frames of the yes.
  ASSERT_GE(RunUntil([&] { return Block(scene::kLoad).closed != 0; }, 10), 0);
  EXPECT_EQ(world->player.image.funds, 12'345);
  EXPECT_EQ(world->player.image.stageNumber, 2);
  EXPECT_FALSE(Running(scene::kTitle));
  // Depending on the frame the check lands on, the main screen may already be running or only
  // requested.
  EXPECT_TRUE(Running(scene::kMain) || Block(scene::kMain).openRequest);
  // After loading, the stage-music flag is raised so the stage's music is chosen afterwards.
  // RunStageMusic lowers it once handled.
  EXPECT_TRUE(world->events.GetFlag(ids::flag::kStageMusic));
  EXPECT_FALSE(world->events.GetFlag(ids::flag::kStaffListBuilt));
  EXPECT_FALSE(world->events.GetFlag(ids::flag::kFieldReady));
  EXPECT_FALSE(world->alertOn);
  EXPECT_TRUE(world->messageLog.entries.empty());
  // Each department's day words and rates match the fresh tables after loading. Only word 0 and
  // rate 1 are compared.
  for (const GadgetDepartmentState& d : world->player.image.departments) {
    EXPECT_EQ(d.dayWords[0], kDepartmentFreshDayWords[0]);
    EXPECT_EQ(d.dayRates[1], kDepartmentFreshDayRates[1]);
  }
}

TEST_F(SlotDialogs, LoadingRebuildsWhatTheRunningGameHadDerivedAndDropsItsLeftovers) {
  StartGame();
  // The save: unit 2 on standby at level 0, 接客's wage correction stored below its floor of 50,
  // goods 5 never found in it.
  GadgetFilePlayer game;
  game.image.playFrames = 100'000;
  game.image.stageNumber = 2;
  game.image.units[2].department = department::kStandby;
  game.image.departments[department::kService].wageCorrection = 40;
  ASSERT_TRUE(SaveSlot(*platform, game, 2));
  // What the running game leaves behind: a learnable mark unit 2 cannot have, a line in the
  // conversation logs; goods 5 found in an earlier game.
  const int gated = 90;  // a skill for level 100 and up: out of reach of a unit of level 0
  // The skill row is made live, graded 5 and not free, so it stands as a real skill rather than an
  // unused entry.
  UnitSkillRow& skill = world->tables.skills[gated];
  skill.used = true;
  skill.id = gated;
  skill.grade = 5;
  skill.freeFlag = 0;
  // The learnable mark is set by hand. A load that kept the old side tables would leave it at 1.
  world->unitSideTables.learnable[2][gated] = 1;
  // One text entry in log 0 makes LastUsed(0) nonzero unless the logs are cleared.
  world->conversationLog.logs[0][1].kind = LogEntryKind::kText;
  // goodsEverDiscovered sits in the system record, which outlives a game. The loaded save never
  // found goods 5, so its discovered flag can only come from merging this catalogue.
  world->system.image.goodsEverDiscovered[5] = 1;

  OpenSlotsRead(scene::kLoad);
  ClickRow(1);
  ASSERT_TRUE(WaitForInput(scene::kConfirm));
  Click();
  ASSERT_GE(RunUntil([&] { return Block(scene::kLoad).closed != 0; }, 10), 0);
  EXPECT_EQ(world->unitSideTables.learnable[2][gated], 0) << "learnability refreshed";
  EXPECT_EQ(world->conversationLog.LastUsed(0), 0) << "conversation logs cleared";
  // The stored 40 comes back raised to the floor of 50.
  EXPECT_EQ(world->player.image.departments[department::kService].wageCorrection, 50) << "departments refreshed";
  EXPECT_EQ(world->player.image.goods[5].discovered, 1) << "the shop refreshed (catalogue merged)";
}

TEST_F(SlotDialogs, LoadingDropsTheConversationLinesStillWaiting) {
  StartGame();
  WriteSave(2, 100'000, 12'345);
  OpenSlotsRead(scene::kLoad);
  ClickRow(1);
  ASSERT_TRUE(WaitForInput(scene::kConfirm));
  // Lines of the running game wait behind a line still in the play queue (as they do while a
  // conversation plays), so the frame does not hand them on before the answer is read.
  GadgetEventDetail held;
  held.keyword = "COMMENT";
  world->events.playQueue.push_back(held);
  world->events.QueueMessage(Sjis("前のゲームの話"), 0, 0, "-", false);
  world->events.QueueMessage(Sjis("もうひとつ"), 0, 0, "-", false);
  // Two lines wait before the answer; the load must leave none.
  ASSERT_EQ(world->events.pending.size(), 2u);
  Click();
  ASSERT_GE(RunUntil([&] { return Block(scene::kLoad).closed != 0; }, 10), 0);
  // The funds are asserted first so an empty queue is not taken as success when no load happened.
  ASSERT_EQ(world->player.image.funds, 12'345) << "the game was loaded";
  EXPECT_TRUE(world->events.pending.empty());
}

// ---- options ------------------------------------------------------------------------------------

class Options : public SlotDialogs {
 protected:
  // Opens the options over a freshly started game. Five more frames pass before any item is
  // touched.
  sceenDialogOption& OpenOptions() {
    StartGame();
    Block(scene::kOptions).openRequest = 1;
    EXPECT_TRUE(WaitForInput(scene::kOptions));
    Run(5);
    return SceneAt<sceenDialogOption>(scene::kOptions);
  }
  void ClickAt(int x, int y) {
    MoveTo(x, y);
    Run(2);
    Click();
  }
};

TEST(OptionRules, SliderClicksAtOrLeftOf434GiveZeroAndFrom1082AHundred) {
  struct Case {
    int x, value;
  };
  // The band runs from 434 to 1082, 648 px for 100 steps, and values truncate. For example, 441
  // gives 7 × 100 / 648 = 1.08, so 1; 758 gives 324 / 6.48 = 50; and 1081 gives 99.8, so 99.
  // Points beyond either end are clamped.
  const Case cases[] = {{384, 0}, {434, 0}, {441, 1}, {758, 50}, {1081, 99}, {1082, 100}, {1132, 100}};
  for (const Case c : cases) EXPECT_EQ(sceenDialogOption::SliderValue(c.x), c.value) << c.x;
}

TEST_F(Options, ClickingTheSlidersSetsTheVolumesAtOnce) {
  OpenOptions();
  const auto music = sceenDialogOption::ItemRect(sceenDialogOption::kMusic);
  const auto effects = sceenDialogOption::ItemRect(sceenDialogOption::kEffects);
  // x 1100 is right of 1082, so music becomes 100. x 400 is left of 434, so effects become 0. Each
  // y is 20 px into its item.
  ClickAt(1100, music.y1 + 20);
  ClickAt(400, effects.y1 + 20);
  EXPECT_EQ(world->system.image.musicVolume, 100);
  EXPECT_EQ(world->system.image.effectVolume, 0);
  // Changing volumes leaves the dialog open.
  EXPECT_TRUE(Running(scene::kOptions));
}

TEST_F(Options, HoldingTheButtonOnASliderDragsTheVolumeAlong) {
  OpenOptions();
  const int y = sceenDialogOption::ItemRect(sceenDialogOption::kMusic).y1 + 20;
  MoveTo(758, y);
  Run(2);
  // Pressing and holding at x 758 sets 50 without a separate click.
  Hold(kMouseLeft, true);
  Run(3);
  EXPECT_EQ(world->system.image.musicVolume, 50);
  MoveTo(1000, y);
  Run(2);
  // (1000 − 434) × 100 / 648 = 87.3, truncated to 87.
  EXPECT_EQ(world->system.image.musicVolume, 87);
  // While the button is held the drag follows the pointer even off the band. x 300 is left of 434,
  // so the value is clamped to 0.
  MoveTo(300, y + 200);  // off the band, still held
  Run(2);
  EXPECT_EQ(world->system.image.musicVolume, 0);
  Hold(kMouseLeft, false);
  Run(3);
  MoveTo(1000, y);
  Run(3);
  // After release, moving over the band no longer changes the value.
  EXPECT_EQ(world->system.image.musicVolume, 0);  // released: the slider stays
}

TEST_F(Options, EachChoiceSetsItsSetting) {
  sceenDialogOption& options = OpenOptions();
  // A reference to the live system record, so each read after a click sees the new value.
  const SystemRecordImage& s = world->system.image;
  struct Case {
    int item;
    const int32_t* field;
    int32_t value;
  };
  using O = sceenDialogOption;
  // The order makes every click change its setting: fast, slow, normal for speed, then each on/off
  // pair set and unset.
  const std::vector<Case> cases = {
      {O::kSpeedFast, &s.gameSpeed, 2},         {O::kSpeedSlow, &s.gameSpeed, 0},
      {O::kSpeedNormal, &s.gameSpeed, 1},       {O::kMenusDoNotPause, &s.menusDoNotPause, 1},
      {O::kMenusPause, &s.menusDoNotPause, 0},  {O::kMouthsStill, &s.mouthsStill, 1},
      {O::kMouthsMove, &s.mouthsStill, 0},
  };
  for (const Case& c : cases) {
    options.ClickItem(c.item, 0);
    EXPECT_EQ(*c.field, c.value) << c.item;
  }
  struct Flip {
    int item;
    const uint8_t* byte;
  };
  const std::vector<Flip> flips = {{sceenDialogOption::kAutoAllocate, &s.autoAllocate},
                                   {sceenDialogOption::kRememberSkills, &s.rememberSkills},
                                   {sceenDialogOption::kHitSound, &s.hitSound},
                                   {sceenDialogOption::kShowFps, &s.showFps}};
  // Each toggle is flipped twice and must end where it started, so the check holds whatever its
  // default is.
  for (const Flip& f : flips) {
    const uint8_t before = *f.byte;
    options.ClickItem(f.item, 0);
    EXPECT_EQ(*f.byte, before ? 0 : 1) << f.item;
    options.ClickItem(f.item, 0);
    EXPECT_EQ(*f.byte, before) << f.item;
  }
}

TEST_F(Options, TheDefaultsButtonAsksFirstAndRestoresOnlyTheSettings) {
  struct Case {
    int button;       // the answer: left is yes, right is no
    bool restored;
  };
  // The "no" answer is tried first, then "yes", each on a newly opened game.
  for (const Case c : {Case{kMouseRight, false}, Case{kMouseLeft, true}}) {
    OpenOptions();
    SystemRecordImage& s = world->system.image;
    // Settings are set away from their defaults so a restore can be seen.
    s.musicVolume = 70, s.effectVolume = 5, s.gameSpeed = 2, s.showFps = 0, s.menusDoNotPause = 1;
    // What is carried over between games.
    s.readMarks[1] = 1, s.historyAchieved[3] = 1, s.skillAnnounced[7] = 1, s.goodsEverDiscovered[2] = 1;
    s.materialsEverDiscovered[4] = 1, s.bestDepartmentLevel[3] = 9, s.bestPurchaseLevel[1] = 4;
    s.bestTrained[59][2] = 33, s.totalFrames = 123'456, s.gamesStarted = 7, s.visitorsDefeated = 321;
    s.staffRollSeen = 1, s.firstStartDone = 1;
    const auto r = sceenDialogOption::ItemRect(sceenDialogOption::kDefaults);
    ClickAt(r.x1 + 20, r.y1 + 20);
    // The defaults button only opens a confirm question; values stay put until it is answered.
    ASSERT_TRUE(WaitForInput(scene::kConfirm));
    EXPECT_EQ(s.musicVolume, 70) << "nothing changes before the answer";
    Run(20);  // the question pops in
    Click(c.button);
    // The options scene accepting input again means the question has closed.
    ASSERT_GE(RunUntil([&] { return Block(scene::kOptions).acceptsInput != 0; }, 60), 0);
    // The defaults are music 20, effects 20, speed 1, FPS shown and menus pausing.
    EXPECT_EQ(s.musicVolume, c.restored ? 20 : 70);
    EXPECT_EQ(s.effectVolume, c.restored ? 20 : 5);
    EXPECT_EQ(s.gameSpeed, c.restored ? 1 : 2);
    EXPECT_EQ(s.showFps, c.restored ? 1 : 0);
    EXPECT_EQ(s.menusDoNotPause, c.restored ? 0 : 1);
    EXPECT_EQ(s.readMarks[1], 1);
    EXPECT_EQ(s.historyAchieved[3], 1);
    EXPECT_EQ(s.skillAnnounced[7], 1);
    EXPECT_EQ(s.goodsEverDiscovered[2], 1);
    EXPECT_EQ(s.materialsEverDiscovered[4], 1);
    EXPECT_EQ(s.bestDepartmentLevel[3], 9);
    EXPECT_EQ(s.bestPurchaseLevel[1], 4);
    EXPECT_EQ(s.bestTrained[59][2], 33);
    // Play time keeps counting while frames run, so only a lower bound is checked.
    EXPECT_GE(s.totalFrames, 123'456);
    EXPECT_EQ(s.gamesStarted, 7);
    EXPECT_EQ(s.visitorsDefeated, 321);
    EXPECT_EQ(s.staffRollSeen, 1);
    EXPECT_EQ(s.firstStartDone, 1);
    EXPECT_TRUE(Running(scene::kOptions));
  }
}

TEST_F(Options, EachFilterFlipsTheMessageCategoryItGates) {
  OpenOptions();
  // Filter f gates the category at index f. Filters 0 to 5 gate categories 6, 1, 2, 3, 5 and 4.
  const int categories[sceenDialogOption::kFilterCount] = {6, 1, 2, 3, 5, 4};
  for (int f = 0; f < sceenDialogOption::kFilterCount; ++f) {
    const int x = sceenDialogOption::FilterX(f) + 20, y = sceenDialogOption::FilterY(f) + 20;
    ClickAt(x, y);
    // Only the gated category is hidden; every other category from 1 to 6 stays shown.
    EXPECT_FALSE(LogCategoryShown(*world, categories[f])) << f;
    for (int other = 1; other <= 6; ++other) {
      if (other == categories[f]) continue;
      EXPECT_TRUE(LogCategoryShown(*world, other)) << f << " " << other;
    }
    // A second click turns the category back on, so the next filter starts from all shown.
    ClickAt(x, y);
    EXPECT_TRUE(LogCategoryShown(*world, categories[f])) << f;
  }
}

TEST_F(Options, EachPadButtonClickGivesItsLogicalButtonTheNextPadButtonAndTheDefaultsPutThemBack) {
  OpenOptions();
  // Points at the live settings, so values written before a click and read after it are the
  // dialog's.
  int32_t* pad = world->system.image.padButtons;
  struct Case {
    int index;       // logical button 31 + index
    int32_t before, after;
  };
  // A, B, X, Y, LB, RB, Back, Start in turn; Start goes round to A, and so does a stray value.
  const Case cases[] = {{0, 0, 1}, {1, 1, 2}, {4, 4, 5}, {5, 6, 7}, {2, 7, 0}, {3, -4, 0}, {3, 12, 0}};
  for (const Case& c : cases) {
    pad[c.index] = c.before;
    const auto r = sceenDialogOption::PadButtonRect(c.index);
    ClickAt(r.x1 + 10, r.y1 + 10);
    EXPECT_EQ(pad[c.index], c.after) << c.index << " from " << c.before;
  }
  // The cases touch only indices 0 to 5, so indices 6 to 9, captured after all the clicks, show
  // clicks never reach them.
  const int32_t others[4] = {pad[6], pad[7], pad[8], pad[9]};
  // The reset is called directly rather than through the dialog's confirm question.
  world->system.ResetSettings();
  const int32_t defaults[10] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(pad[i], defaults[i]) << i;
  // Logical buttons 37 to 40 are not shown and no click changes them.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(others[i], defaults[6 + i]) << i;
}

TEST_F(Options, PointingAtAnItemShowsItsHelpAndTheSecondPauseButtonHasNone) {
  sceenDialogOption& options = OpenOptions();
  const auto pause = sceenDialogOption::ItemRect(sceenDialogOption::kMenusPause);
  const auto noPause = sceenDialogOption::ItemRect(sceenDialogOption::kMenusDoNotPause);
  // Pointing at the do-not-pause choice shows its own help line.
  MoveTo(noPause.x1 + 10, noPause.y1 + 10);
  Run(3);
  EXPECT_EQ(options.layout().speech[0], Sjis("メニュー操作時もゲームを止めません。"));
  // Pointing at the pause choice shows the dialog's general line instead, since that item has no
  // help of its own.
  MoveTo(pause.x1 + 10, pause.y1 + 10);
  Run(3);
  EXPECT_EQ(options.layout().speech[0], Sjis("ゲームの設定を変更できます"));
}

TEST_F(Options, ARightClickWritesTheSettingsAndCloses) {
  sceenDialogOption& options = OpenOptions();
  options.ClickItem(sceenDialogOption::kSpeedFast, 0);
  Click(kMouseRight);
  // The close is checked without running any frame, so the right click closes the dialog at once.
  EXPECT_TRUE(Block(scene::kOptions).closed);
  GadgetFileSystem settings;
  // The settings file read from disk must already hold the fast speed, so it was written on the
  // way out.
  ASSERT_TRUE(ReadRecord(*platform, kSaveDirectory, SlotFileName(kSystemSlot), &settings.image,
                         sizeof settings.image, kSystemMagic));
  EXPECT_EQ(settings.image.gameSpeed, 2);
}

}  // namespace
}  // namespace qel::testing
