// A player's session kept for bug reports: the recorded input replays to the same game, F10 keeps
// a folder that replays, a crash keeps one by itself, F11 writes a screenshot of the frame shown.
#include <gtest/gtest.h>

#include <algorithm>   // sorting file names
#include <csignal>     // raise
#include <filesystem>  // report folders
#include <fstream>     // reading what was kept
#include <memory>      // world and game on the heap
#include <random>      // the restless player
#include <sstream>     // file text
#include <string>      // texts

#include "../support/temp_game_root.h"
#include "replay_fixture.h"
#include "app/game.h"
#include "app/input_script.h"
#include "app/player_session.h"
#include "app/state_json.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/fake_platform.h"
#include "platform/image_codec.h"
#include "platform/sdl_platform.h"
#include "scenes/sceen_dialog_state.h"
#include "scenes/sceen_main.h"
#include "scenes/sceen_message.h"
#include "scenes/scene_factory.h"
#include "shop/shop_state_json.h"
#include "ui/text_channels.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FullState(const World& world, const SceenManager& scenes, int frames) {
  return StateJson(world, scenes, frames, false, [&](JsonWriter& json) {
    WriteUiState(json, world);
    WriteConversationState(json, world, scenes);
    WriteShopState(json, world);
    WriteDialogState(json, world);
    WriteMainState(json, world);
  });
}

// Where two state dumps part, with a little of each around it ("" when they are equal).
std::string Difference(const std::string& a, const std::string& b) {
  if (a == b) return {};
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const size_t from = at > 60 ? at - 60 : 0;
  return "at byte " + std::to_string(at) + ":\n  " + a.substr(from, 120) + "\n  " + b.substr(from, 120);
}

// A game on the sample data with a player session attached, driven through the fake platform's
// own input state the way a person drives a window.
struct SessionGame {
  explicit SessionGame(uint64_t seed) : platform(QEL_GAME_DIR) {
    platform.SetRecordRoot(records.path());
    user.dataHome = home.path() + "/data";
    user.picturesHome = home.path() + "/pictures";
    world = std::make_unique<World>(platform, seed);
    game = std::make_unique<Game>(platform, *world,
                                  GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
    session = std::make_unique<PlayerSession>(platform, *world, *game, QEL_GAME_DIR, user, seed, out, err);
  }
  TempGameRoot records, home;
  UserFolders user;
  std::ostringstream out, err;
  FakePlatform platform;
  std::unique_ptr<World> world;
  std::unique_ptr<Game> game;
  std::unique_ptr<PlayerSession> session;
};

// Plays a recorded script again from records as they were at the start; the state after its last frame.
std::string Replay(const std::string& scriptText, const std::string& recordsAtStart) {
  InputScript script;
  std::string why;
  EXPECT_TRUE(script.Parse(scriptText, &why)) << why;
  EXPECT_TRUE(script.seed().has_value());
  EXPECT_GE(script.endFrame(), 0);
  FakePlatform platform(QEL_GAME_DIR);
  platform.SetSaveFolder(recordsAtStart);
  auto world = std::make_unique<World>(platform, script.seed().value_or(0));
  Game game(platform, *world, GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
  game.beforeSample = [&](int frame) {
    for (const InputEvent& e : script.EventsAt(frame)) platform.FeedInput(e);
  };
  EXPECT_TRUE(game.Start());
  while (game.frameNumber() <= script.endFrame() && game.Frame()) platform.ClearCalls();
  return FullState(*world, game.scenes(), game.frameNumber());
}

// A restless player: the pointer wanders and clicks all over, the wheel turns, Ctrl is held now and
// then, Escape is pressed and answered either way, the window loses its focus and gets it back.
// False when the game ended on the way (the title's quit button).
bool PlayRestlessly(SessionGame& g, int frames, uint32_t seed, bool mayReset = true) {
  std::mt19937 dice(seed);
  auto roll = [&](int n) { return int(dice() % uint32_t(n)); };
  for (int i = 0; i < frames; ++i) {
    FakePlatform& p = g.platform;
    if (roll(4) == 0) p.mouseX = roll(1280), p.mouseY = roll(720);
    if (roll(6) == 0) p.mouseButtons ^= kMouseLeft;
    if (roll(40) == 0) p.mouseButtons ^= kMouseRight;
    if (roll(30) == 0) p.wheel += roll(2) == 0 ? 1 : -1;
    if (roll(90) == 0) p.keys[key::kLControl] ^= 1;
    if (roll(400) == 0) {
      p.keys[key::kEscape] = 1;
      p.answers.push_back(mayReset ? roll(2) : 1);
    } else {
      p.keys[key::kEscape] = 0;
    }
    if (roll(300) == 0) p.windowActive = !p.windowActive;
    p.ClearCalls();
    if (!g.game->Frame()) return false;
  }
  return true;
}

// Into a new game the way a newcomer does, then a restless hour in the shop (shortened).
TEST(PlayerSession, RecordedInputReplaysToTheSameGame) {
  SessionGame g(20261214);
  TempGameRoot before;  // the save folder as it was at the start: empty, as the player's
  InputScript newGame;
  std::string why;
  ASSERT_TRUE(newGame.Parse(ReplayText("new_game.replay"), &why)) << why;
  g.game->beforeSample = [&](int frame) {
    for (const InputEvent& e : newGame.EventsAt(frame)) g.platform.FeedInput(e);
  };
  ASSERT_TRUE(g.game->Start());
  for (int i = 0; i < 1300; ++i) g.game->Frame();
  ASSERT_TRUE(PlayRestlessly(g, 2500, 5, false));
  ASSERT_TRUE(g.world->blocks[scene::kMain].running) << "the restless player left the shop";
  // Escape answered "yes" leaves the shop for the title. "No" is also what a replay answers when
  // its answer comes on another frame, so only a "yes" shows that an answer is written on the
  // frame its box was up.
  g.platform.keys[key::kEscape] = 1;
  g.platform.answers.push_back(0);
  const int resetFrame = g.game->frameNumber() + 1;  // the key is read after this frame, the box comes up in the next
  ASSERT_TRUE(g.game->Frame());
  g.platform.keys[key::kEscape] = 0;
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(g.game->Frame());
  ASSERT_FALSE(g.world->blocks[scene::kMain].running) << "yes to the question resets to the title";
  const int last = g.game->frameNumber() - 1;
  g.session->Finish(last);
  const std::string played = FullState(*g.world, g.game->scenes(), g.game->frameNumber());
  const std::string text(g.session->log().Text());

  EXPECT_NE(text.find("0 seed 20261214\n"), std::string::npos);
  EXPECT_NE(text.find("# game: sample\n"), std::string::npos);
  EXPECT_NE(text.find("\n" + std::to_string(last) + " end\n"), std::string::npos);
  EXPECT_NE(text.find("\n" + std::to_string(resetFrame) + " answer yes\n"), std::string::npos);
  for (const char* kind : {" answer no\n", " focus lost\n", " keydown LCTRL\n", " wheel down\n",
                           " press right\n"})
    EXPECT_NE(text.find(kind), std::string::npos) << "the restless player's session has no" << kind;
  EXPECT_EQ(Difference(Replay(text, before.path() + "/save"), played), "");
}

TEST(PlayerSession, StreamedRecordMatchesTheOneKeptInMemory) {
  SessionGame g(3);
  const std::string file = g.home.path() + "/session.txt";
  ASSERT_TRUE(g.session->RecordTo(file));
  ASSERT_TRUE(g.game->Start());
  ASSERT_TRUE(PlayRestlessly(g, 300, 9));
  // Flushed as it goes: what is on disk now is everything so far.
  EXPECT_EQ(ReadText(file), std::string(g.session->log().Text()));
  g.session->Finish(g.game->frameNumber() - 1);
  EXPECT_EQ(ReadText(file), std::string(g.session->log().Text()));
  EXPECT_FALSE(g.session->RecordTo(g.home.path() + "/no-such-folder/session.txt"));
}

// A recording's file that stops taking the script (here /dev/full, a disk that is always full):
// the player is told at once on standard error and in the game, the script goes on in memory, and
// the whole session is kept in the reports folder at the end, where the player is told to look.
TEST(PlayerSession, ARecordingThatCannotBeWrittenIsKeptAtTheEnd) {
  SessionGame g(5);
  ASSERT_TRUE(g.session->RecordTo("/dev/full"));
  ASSERT_TRUE(g.game->Start());
  g.game->Frame();
  EXPECT_NE(g.err.str().find("cannot write the recording /dev/full"), std::string::npos) << g.err.str();
  EXPECT_EQ(g.world->notice.framesLeft, ProgramNotice::kFrames - 1) << "shown on the frame after";
  EXPECT_EQ(g.platform.SjisToUtf8(g.world->notice.text), "録画ファイルに書き込めません。\n終了時に報告フォルダへ残します。");
  PlayRestlessly(g, 200, 4);  // played on, whether or not the title's quit button ended it
  const std::string folder = g.session->Finish(g.game->frameNumber() - 1);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(ReadText(folder + "/input.txt"), std::string(g.session->log().Text()));
  EXPECT_NE(g.session->log().Text().find(" end\n"), std::string_view::npos);
  EXPECT_NE(g.err.str().find(folder + "/input.txt"), std::string::npos) << "the player is told where";
}

// --record never writes over a file that is not a recording (a save record given by mistake);
// an earlier recording, an empty file and a new one are written.
TEST(PlayerSession, ARecordingIsNeverWrittenOverSomethingElse) {
  SessionGame g(6);
  struct Case {
    const char* name;
    const char* before;  // nullptr: no file
    bool taken;
  };
  const Case cases[] = {{"save3.dat", "QELS\x01record bytes", false},
                        {"notes.txt", "my notes", false},
                        {"old.txt", "# a qel session, replayable with ...\n0 seed 1\n", true},
                        {"empty.txt", "", true},
                        {"new.txt", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = g.home.path() + "/" + c.name;
    if (c.before) std::ofstream(file, std::ios::binary) << c.before;
    std::string why;
    EXPECT_EQ(g.session->RecordTo(file, &why), c.taken) << why;
    if (c.taken) {
      EXPECT_EQ(ReadText(file), std::string(g.session->log().Text()));
    } else {
      EXPECT_EQ(ReadText(file), c.before) << "left as it was";
      EXPECT_NE(why.find("not a recording"), std::string::npos) << why;
    }
  }
}

// F10 keeps the input so far and the records as they were when the session started; the folder
// replays to the game as it was on the frame of the key.
TEST(PlayerSession, KeepKeyWritesAFolderThatReplays) {
  SessionGame g(8);
  g.records.Write("save/save3.dat", "as at the start");
  g.session.reset();
  g.session = std::make_unique<PlayerSession>(g.platform, *g.world, *g.game, QEL_GAME_DIR, g.user, 8, g.out, g.err);
  ASSERT_TRUE(g.game->Start());
  g.records.Write("save/save3.dat", "changed later");
  ASSERT_TRUE(PlayRestlessly(g, 500, 22));
  g.platform.keys[key::kF10] = 1;
  const int keyFrame = g.game->frameNumber() + 1;  // sampled after this frame, acted on in the next
  g.game->Frame();
  g.game->Frame();
  const std::string atKey = FullState(*g.world, g.game->scenes(), g.game->frameNumber());
  g.platform.keys[key::kF10] = 0;
  g.game->Frame();

  const fs::path reports = g.user.dataHome + "/qel/reports";
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(reports)) kept.push_back(entry.path());
  ASSERT_EQ(kept.size(), 1u) << "one key press, one folder";
  const fs::path folder = kept[0];
  EXPECT_EQ(folder.filename().string().rfind("sample-", 0), 0u) << folder;
  EXPECT_NE(g.out.str().find(folder.string()), std::string::npos) << "the player is told where";
  EXPECT_GT(g.world->notice.framesLeft, 0) << "on the screen as well";
  const std::string notice = g.platform.SjisToUtf8(g.world->notice.text);
  EXPECT_EQ(notice.rfind("報告用にこの回の記録を残しました。\n", 0), 0u) << notice;
  EXPECT_NE(notice.find(folder.filename().string()), std::string::npos) << notice;
  EXPECT_EQ(ReadText(folder / "save" / "save3.dat"), "as at the start");
  const std::string input = ReadText(folder / "input.txt");
  EXPECT_NE(input.find("\n" + std::to_string(keyFrame) + " end\n"), std::string::npos);
  EXPECT_NE(ReadText(folder / "README.txt").find("qel-tool run --root"), std::string::npos);
  // The replay runs frames 0 to the key's frame, as the game did.
  EXPECT_EQ(Difference(Replay(input, (folder / "save").string()), atKey), "");
}

// A fatal signal keeps the session too, then the program dies of it as it would have.
TEST(PlayerSessionDeathTest, CrashKeepsTheSession) {
  TempGameRoot home;
  std::atomic<size_t> length{13};
  std::atomic<int> last{41};
  SessionReport report;
  report.folder = home.path() + "/reports/crashed";
  report.script = "0 seed 7\n1 move";  // cut at its length, as a session in the middle of a line
  report.scriptLength = &length;
  report.lastFrame = &last;
  report.records = {{"save1.dat", {'a', 'b'}}};
  report.readme = "how to replay";
  EXPECT_EXIT(
      {
        WatchForCrash(&report);
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "session is kept for a bug report in .*/reports/crashed");
  EXPECT_EQ(ReadText(home.path() + "/reports/crashed/input.txt"), "0 seed 7\n1 mo41 end\n");
  EXPECT_EQ(ReadText(home.path() + "/reports/crashed/save/save1.dat"), "ab");
  EXPECT_EQ(ReadText(home.path() + "/reports/crashed/README.txt"), "how to replay");
}

// F11 writes the frame as shown, 1280 x 720, into the pictures folder, and says where.
TEST(PlayerSession, ScreenshotKeyWritesThePictureShown) {
  TempGameRoot records, home;
  SdlPlatform platform(QEL_GAME_DIR);
  platform.SetRecordRoot(records.path());
  UserFolders user{home.path() + "/data", home.path() + "/pictures"};
  auto world = std::make_unique<World>(platform, 1);
  Game game(platform, *world, GameOptions{.headless = true, .paced = false, .scenes = MakeGameScene});
  std::ostringstream out;
  PlayerSession session(platform, *world, game, QEL_GAME_DIR, user, 1, out, out);
  ASSERT_TRUE(game.Start());
  for (int i = 0; i < 120; ++i) game.Frame();
  InputEvent down{InputEvent::Kind::kKeyDown};
  down.key = key::kF11;
  platform.FeedInput(down);
  game.Frame();
  game.Frame();
  auto shotsTaken = [&] {
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(home.path() + "/pictures/qel")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());
    return shots;
  };
  ASSERT_EQ(shotsTaken().size(), 1u) << "a held key takes one picture";
  // The player is told on the screen too, for a while, with the file's path.
  EXPECT_GT(world->notice.framesLeft, 0);
  const std::string notice = platform.SjisToUtf8(world->notice.text);
  EXPECT_EQ(notice.rfind("スクリーンショットを保存しました。\n", 0), 0u) << notice;
  EXPECT_TRUE(notice.ends_with(shotsTaken()[0].filename().string())) << notice;
  // A controller's Back button does the same, once per press; the session records the button.
  InputEvent back{InputEvent::Kind::kPadDown};
  back.button = pad::kBackButton;
  platform.FeedInput(back);
  for (int i = 0; i < 4; ++i) game.Frame();
  game.Shutdown();
  EXPECT_EQ(shotsTaken().size(), 2u);
  EXPECT_NE(std::string(session.log().Text()).find(" pad BACK down\n"), std::string::npos);

  const std::vector<fs::path> shots = shotsTaken();
  EXPECT_EQ(shots[0].extension(), ".png");
  EXPECT_EQ(shots[0].filename().string().rfind("qel-", 0), 0u);
  EXPECT_NE(out.str().find(shots[0].string()), std::string::npos);
  const std::string bytes = ReadText(shots[0]);
  int w = 0, h = 0;
  ASSERT_TRUE(PeekImageSize({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &w, &h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
}

}  // namespace
}  // namespace qel::testing
