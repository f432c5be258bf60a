// Where the records live: the save-folder rules, the copy-over from the old place, portable mode and
// a folder that cannot be made. Every folder here is a temporary one; no test reads the environment's
// real home or data folder.
#include <gtest/gtest.h>
#include <sys/stat.h>  // folder modes

#include <cstdlib>     // setenv
#include <ctime>       // a moment to name files by
#include <filesystem>  // folders
#include <fstream>     // fixture files
#include <iterator>    // istreambuf_iterator
#include <map>         // saved variables
#include <memory>      // the settings record
#include <optional>    // a variable that may be unset
#include <ostream>     // naming the cases
#include <sstream>     // the copy-over line
#include <string>      // paths

#include "../support/temp_game_root.h"
#include "app/save_location.h"
#include "platform/fake_platform.h"
#include "save/player_record.h"
#include "save/record_file.h"
#include "save/record_slots.h"
#include "save/system_record.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

bool IsEmptyFolder(const fs::path& path) { return fs::is_directory(path) && fs::is_empty(path); }

// A temporary place holding a game folder ("<tmp>/<gameName>"), a data home ("<tmp>/data") and room
// for anything else.
struct Places {
  explicit Places(const std::string& gameName = "game") : game(fs::path(tmp.path()) / gameName), data(fs::path(tmp.path()) / "data") {
    fs::create_directories(game);
    fs::create_directories(data);
  }
  testing::TempGameRoot tmp;
  fs::path game;
  fs::path data;
  UserFolders user() const { return {data.string(), {}}; }
};

// ---- the game's name ---------------------------------------------------------------------------

struct NameCase {
  const char* folder;    // the game folder's own name
  const char* nameFile;  // the contents of game-name.txt; nullptr for none
  const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.folder << " / " << (c.nameFile ? c.nameFile : "(no name file)"); }

class GameSaveNameTest : public ::testing::TestWithParam<NameCase> {};

// Four spaces and 101 letters; its first 100 letters.
const std::string kLongNameText = "    " + std::string(101, 'q') + "\n";
const std::string kLongNameCutText(100, 'q');
const char* const kLongName = kLongNameText.c_str();
const char* const kLongNameCut = kLongNameCutText.c_str();

TEST_P(GameSaveNameTest, ComesFromTheNameFileElseTheFolder) {
  const NameCase& c = GetParam();
  Places places(c.folder);
  if (c.nameFile != nullptr) Write(places.game / kGameNameFile, c.nameFile);
  EXPECT_EQ(GameSaveName(places.game.string()), c.expected);
  // The same through a path with a trailing slash and a detour.
  EXPECT_EQ(GameSaveName(places.game.string() + "/../" + c.folder + "/"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameSaveNameTest,
    ::testing::Values(NameCase{"game", "sample\r\n", "sample"},  // the sample game, written with CR LF
                      NameCase{"game", "  sample  \nsecond line\n", "sample"},
                      NameCase{"my-shop", nullptr, "my-shop"},
                      NameCase{"Shop Game", "\n", "Shop Game"},  // an empty name file names nothing
                      NameCase{"game", "../up/and.away\n", "_._up_and.away"},
                      // Spaces in front go before the name is cut to 100 characters.
                      NameCase{"game", kLongName, kLongNameCut}));

// ---- the rules ------------------------------------------------------------------------------------

enum class Setup { kNoSaveFolder, kOwnSaveFolder, kOwnSaveFolderBuilt, kSaveIsAFile };

struct RuleCase {
  const char* what;
  Setup setup;
  bool chosen;    // --save-dir given
  bool noHome;    // no data home at all
  SaveFolderKind kind;
  const char* folder;     // relative to the temporary place
  const char* oldFolder;  // relative to the temporary place; "" for none
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class SaveLocationRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SaveLocationRuleTest, PicksTheFolder) {
  const RuleCase& c = GetParam();
  Places places;
  Write(places.game / kGameNameFile, "sample\n");
  if (c.setup == Setup::kOwnSaveFolder || c.setup == Setup::kOwnSaveFolderBuilt) fs::create_directories(places.game / "save");
  if (c.setup == Setup::kOwnSaveFolderBuilt) Write(places.game / kBuildTreeMarker, "made by the build\n");
  if (c.setup == Setup::kSaveIsAFile) Write(places.game / "save", "not a folder");
  const std::string chosen = c.chosen ? (fs::path(places.tmp.path()) / "chosen" / ".." / "mine").string() : "";
  const SaveLocation location =
      FindSaveLocation(places.game.string(), chosen, c.noHome ? UserFolders{} : places.user());
  const fs::path base(places.tmp.path());
  EXPECT_EQ(location.kind, c.kind) << c.what;
  EXPECT_EQ(location.folder, (base / c.folder).string()) << c.what;
  EXPECT_EQ(location.oldFolder, *c.oldFolder ? (base / c.oldFolder).string() : "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveLocationRuleTest,
    ::testing::Values(
        RuleCase{"a fresh game folder: the data folder", Setup::kNoSaveFolder, false, false, SaveFolderKind::kUserData,
                 "data/qel/sample", ""},
        RuleCase{"its own writable save folder: portable", Setup::kOwnSaveFolder, false, false,
                 SaveFolderKind::kPortable, "game/save", ""},
        RuleCase{"a build's game folder is never portable; its saves are the old place", Setup::kOwnSaveFolderBuilt,
                 false, false, SaveFolderKind::kUserData, "data/qel/sample", "game/save"},
        RuleCase{"a file called save is no save folder", Setup::kSaveIsAFile, false, false, SaveFolderKind::kUserData,
                 "data/qel/sample", ""},
        RuleCase{"--save-dir wins over portable", Setup::kOwnSaveFolder, true, false, SaveFolderKind::kChosen, "mine",
                 ""},
        RuleCase{"--save-dir wins over the data folder", Setup::kOwnSaveFolderBuilt, true, false,
                 SaveFolderKind::kChosen, "mine", ""},
        RuleCase{"no home at all: the game folder's own", Setup::kNoSaveFolder, false, true,
                 SaveFolderKind::kPortable, "game/save", ""},
        RuleCase{"no home at all and a build's game folder: nowhere, never the build tree",
                 Setup::kOwnSaveFolderBuilt, false, true, SaveFolderKind::kNowhere, kNoSaveFolder, ""}));

TEST(UserFoldersTest, FollowTheDataHomeVariableWhenItIsAbsolute) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* savedXdgValue = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = savedXdgValue ? savedXdgValue : "";
  ::setenv("HOME", "/home/player", 1);
  for (const Case& c : {Case{"/srv/share", "/srv/share"}, Case{nullptr, "/home/player/.local/share"},
                        Case{"", "/home/player/.local/share"}, Case{"relative/share", "/home/player/.local/share"}}) {
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserFoldersFromEnvironment().dataHome, c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  if (savedXdgValue) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

// Screenshots go to the pictures folder: the variable when absolute, else the desktop's
// user-dirs.dirs (with $HOME expanded), else ~/Pictures; always in its "qel" folder.
TEST(UserFoldersTest, PicturesFolderFromVariableThenUserDirsThenHome) {
  testing::TempGameRoot home;
  struct Case {
    const char* variable;  // XDG_PICTURES_DIR; nullptr: unset
    const char* userDirs;  // the user-dirs.dirs line; nullptr: no file
    std::string expected;
  };
  const std::string h = home.path();
  const Case cases[] = {
      {"/srv/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "/srv/shots"},
      {nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"", h + "/Bilder"},
      {nullptr, "XDG_PICTURES_DIR=\"/mnt/photos\"", "/mnt/photos"},
      {"relative", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"", h + "/Pictures"},
      {nullptr, "XDG_PICTURES_DIR=\"Bilder\"", h + "/Pictures"},
      {nullptr, nullptr, h + "/Pictures"},
  };
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"})
    saved[name] = std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt;
  ::setenv("HOME", h.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  for (const Case& c : cases) {
    if (c.variable) ::setenv("XDG_PICTURES_DIR", c.variable, 1);
    else ::unsetenv("XDG_PICTURES_DIR");
    std::filesystem::remove(h + "/.config/user-dirs.dirs");
    if (c.userDirs) home.Write(".config/user-dirs.dirs", std::string("# made by a test\n") + c.userDirs + "\n");
    const UserFolders user = UserFoldersFromEnvironment();
    EXPECT_EQ(user.picturesHome, c.expected) << (c.variable ? c.variable : "(unset)") << " / " << (c.userDirs ? c.userDirs : "(no file)");
    EXPECT_EQ(ScreenshotFolder(user), c.expected + "/qel");
  }
  for (const auto& [name, value] : saved) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }
  EXPECT_EQ(ScreenshotFolder(UserFolders{"/d", ""}), "");
  EXPECT_EQ(ReportsFolder(UserFolders{"/d", ""}), "/d/qel/reports");
  EXPECT_EQ(ReportsFolder(UserFolders{"", "/p"}), "");
}

// A name by date and time that never takes an existing file's place.
TEST(UserFoldersTest, TimedNamesStepPastTakenOnes) {
  testing::TempGameRoot folder;
  std::tm local{};
  local.tm_year = 2026 - 1900, local.tm_mon = 11, local.tm_mday = 14, local.tm_hour = 3, local.tm_min = 4, local.tm_sec = 5;
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  const std::string first = folder.path() + "/qel-2026-12-14_03-04-05.png";
  EXPECT_EQ(TimedName(folder.path(), "qel", when, ".png"), first);
  folder.Write("qel-2026-12-14_03-04-05.png", "x");
  EXPECT_EQ(TimedName(folder.path(), "qel", when, ".png"), folder.path() + "/qel-2026-12-14_03-04-05-2.png");
  folder.Write("qel-2026-12-14_03-04-05-2.png", "x");
  EXPECT_EQ(TimedName(folder.path(), "qel", when, ".png"), folder.path() + "/qel-2026-12-14_03-04-05-3.png");
}

// ---- the copy-over --------------------------------------------------------------------------------

// A file of the size of slot `slot`'s record, starting with `tag`: the copy-over takes nothing else.
std::string Record(int slot, const std::string& tag) {
  const size_t size = slot == kSystemSlot ? RecordHeaderSize(kSystemMagic) + sizeof(SystemRecordImage)
                                          : RecordHeaderSize(kPlayerMagic) + sizeof(PlayerRecordImage);
  std::string bytes(size, '\0');
  bytes.replace(0, tag.size(), tag);
  return bytes;
}

class CopyOverTest : public ::testing::Test {
 protected:
  CopyOverTest() {
    Write(places.game / kGameNameFile, "sample\n");
    Write(places.game / kBuildTreeMarker, "made by the build\n");
    Write(old / "save0.dat", Record(0, "settings"));
    Write(old / "save1.dat", Record(1, "first save"));
    Write(old / "save11.dat", Record(11, "newest autosave"));
    Write(old / "notes.txt", "not a record");
  }
  SaveLocation Location() const { return FindSaveLocation(places.game.string(), "", places.user()); }

  Places places;
  fs::path old = places.game / "save";
  fs::path folder = places.data / "qel" / "sample";
};

TEST_F(CopyOverTest, CopiesTheRecordsOnceAndSaysSo) {
  ASSERT_EQ(Location().folder, folder.string());
  EXPECT_EQ(SavesToCopy(Location()), 3);
  std::ostringstream out;
  EXPECT_EQ(PrepareSaveFolder(Location(), out), 3);
  EXPECT_EQ(out.str(), "qel: copied 3 save files from " + fs::weakly_canonical(old).string() + " to " + folder.string() +
                           " (the old folder is left as it was)\n");
  EXPECT_EQ(Read(folder / "save0.dat"), Record(0, "settings"));
  EXPECT_EQ(Read(folder / "save1.dat"), Record(1, "first save"));
  EXPECT_EQ(Read(folder / "save11.dat"), Record(11, "newest autosave"));
  EXPECT_FALSE(fs::exists(folder / "notes.txt"));
  // Copied, not moved.
  EXPECT_EQ(Read(old / "save0.dat"), Record(0, "settings"));
  EXPECT_EQ(Read(old / "save1.dat"), Record(1, "first save"));
  EXPECT_EQ(Read(old / "save11.dat"), Record(11, "newest autosave"));
  // The new folders are the player's own.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(folder.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);

  // Only on the first start: a save the player removed later does not come back.
  fs::remove(folder / "save1.dat");
  std::ostringstream again;
  EXPECT_EQ(SavesToCopy(Location()), 0);
  EXPECT_EQ(PrepareSaveFolder(Location(), again), 0);
  EXPECT_EQ(again.str(), "");
  EXPECT_FALSE(fs::exists(folder / "save1.dat"));
}

// Only regular files of a record's size come over: a link (here to a file outside any save folder),
// a FIFO, a file too large or too small stay behind, and a link planted where the copy is written
// first is replaced, never followed.
TEST_F(CopyOverTest, TakesOnlyRecordsAndNeverFollowsALink) {
  const fs::path outside = fs::path(places.tmp.path()) / "outside.txt";
  Write(outside, "someone else's file");
  fs::create_symlink(outside, old / "save2.dat");
  ASSERT_EQ(::mkfifo((old / "save4.dat").c_str(), 0600), 0);
  Write(old / "save5.dat", Record(5, "large") + "x");
  Write(old / "save6.dat", "small");
  // A large sparse file: its size says what it is without reading it.
  { std::ofstream(old / "save7.dat", std::ios::binary); }
  fs::resize_file(old / "save7.dat", 100 << 20);
  fs::create_directories(folder);
  fs::create_symlink(outside, folder / "save1.dat.copy");

  std::ostringstream out;
  EXPECT_EQ(SavesToCopy(Location()), 3);
  EXPECT_EQ(PrepareSaveFolder(Location(), out), 3);
  EXPECT_EQ(Read(outside), "someone else's file") << "the planted link was not written through";
  EXPECT_EQ(Read(folder / "save1.dat"), Record(1, "first save"));
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(folder / "save1.dat")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "save1.dat.copy")));
  for (int slot : {2, 4, 5, 6, 7})
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / SlotFileName(slot)))) << "slot " << slot;
}

TEST_F(CopyOverTest, NeverOverwritesAFileThere) {
  Write(folder / "save1.dat", Record(1, "played since"));
  std::ostringstream out;
  EXPECT_EQ(SavesToCopy(Location()), 2);
  EXPECT_EQ(PrepareSaveFolder(Location(), out), 2);
  EXPECT_EQ(Read(folder / "save1.dat"), Record(1, "played since"));
  EXPECT_EQ(Read(folder / "save0.dat"), Record(0, "settings"));
  EXPECT_NE(out.str().find("copied 2 save files"), std::string::npos) << out.str();
}

TEST_F(CopyOverTest, EachOldPlaceIsCopiedOnItsFirstStart) {
  std::ostringstream out;
  PrepareSaveFolder(Location(), out);
  // A second checkout of the game, with saves of its own.
  const fs::path second = fs::path(places.tmp.path()) / "second" / "game";
  Write(second / kGameNameFile, "sample\n");
  Write(second / kBuildTreeMarker, "made by the build\n");
  Write(second / "save" / "save0.dat", Record(0, "other settings"));
  Write(second / "save" / "save2.dat", Record(2, "second save"));
  std::ostringstream out2;
  EXPECT_EQ(PrepareSaveFolder(FindSaveLocation(second.string(), "", places.user()), out2), 1);
  EXPECT_EQ(Read(folder / "save0.dat"), Record(0, "settings"));
  EXPECT_EQ(Read(folder / "save2.dat"), Record(2, "second save"));
}

TEST_F(CopyOverTest, WaitsForSavesToAppearInTheOldPlace) {
  fs::remove_all(old);
  fs::create_directories(old);
  std::ostringstream out;
  EXPECT_EQ(PrepareSaveFolder(Location(), out), 0);
  EXPECT_TRUE(IsEmptyFolder(folder));
  Write(old / "save3.dat", Record(3, "late save"));
  EXPECT_EQ(PrepareSaveFolder(Location(), out), 1);
  EXPECT_EQ(Read(folder / "save3.dat"), Record(3, "late save"));
}

TEST_F(CopyOverTest, NotIntoAFolderChosenByHand) {
  const fs::path mine = fs::path(places.tmp.path()) / "mine";
  std::ostringstream out;
  EXPECT_EQ(PrepareSaveFolder(FindSaveLocation(places.game.string(), mine.string(), places.user()), out), 0);
  EXPECT_TRUE(IsEmptyFolder(mine));
  EXPECT_EQ(out.str(), "");
}

// ---- where the game's writes land ---------------------------------------------------------------

// Writes the settings record the way the game does at its first start.
bool FirstStartWrite(const SaveLocation& location, FakePlatform* platform) {
  platform->SetSaveFolder(location.folder);
  auto settings = std::make_unique<GadgetFileSystem>();
  settings->Reset();
  return WriteSystemRecord(*platform, *settings);
}

TEST(PortableModeTest, KeepsEverythingInTheGameFolder) {
  Places places;
  fs::create_directories(places.game / "save");
  const SaveLocation location = FindSaveLocation(places.game.string(), "", places.user());
  std::ostringstream out;
  EXPECT_EQ(PrepareSaveFolder(location, out), 0);
  FakePlatform platform(places.game.string());
  ASSERT_TRUE(FirstStartWrite(location, &platform));
  EXPECT_TRUE(fs::is_regular_file(places.game / "save" / "save0.dat"));
  EXPECT_TRUE(IsEmptyFolder(places.data));
  EXPECT_EQ(out.str(), "");
}

TEST(BuiltGameFolderTest, WritesOnlyIntoTheDataFolder) {
  Places places;
  Write(places.game / kGameNameFile, "sample\n");
  Write(places.game / kBuildTreeMarker, "made by the build\n");
  fs::create_directories(places.game / "save");
  const SaveLocation location = FindSaveLocation(places.game.string(), "", places.user());
  std::ostringstream out;
  PrepareSaveFolder(location, out);
  FakePlatform platform(places.game.string());
  ASSERT_TRUE(FirstStartWrite(location, &platform));
  EXPECT_TRUE(fs::is_regular_file(places.data / "qel" / "sample" / "save0.dat"));
  EXPECT_TRUE(IsEmptyFolder(places.game / "save"));
}

TEST(UnwritableSaveFolderTest, TellsThePlayerAndWritesNothingElsewhere) {
  // A data home that is a file: neither it nor anything under it can be made.
  Places places;
  const fs::path blocked = fs::path(places.tmp.path()) / "blocked";
  Write(blocked, "a file");
  for (const bool chosen : {false, true}) {
    const SaveLocation location = chosen ? FindSaveLocation(places.game.string(), (blocked / "saves").string(), places.user())
                                         : FindSaveLocation(places.game.string(), "", UserFolders{blocked.string(), {}});
    std::ostringstream out;
    EXPECT_EQ(PrepareSaveFolder(location, out), 0);
    FakePlatform platform(places.game.string());
    // Reading the settings says what is wrong: the folder, not a file that is not there.
    platform.SetSaveFolder(location.folder);
    GadgetFileSystem settings;
    std::ostringstream said;
    ReadSystemRecord(platform, settings, said);
    EXPECT_EQ(said.str(), location.folder + "/save0.dat: no such file: a part of the save folder's path is a file, "
                                            "not a folder; the settings start from their defaults and cannot be saved\n");
    platform.messageBoxes.clear();
    EXPECT_FALSE(FirstStartWrite(location, &platform));
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(Read(blocked), "a file");
    EXPECT_FALSE(fs::exists(places.game / "save"));
    EXPECT_TRUE(IsEmptyFolder(places.data));
  }
}

}  // namespace
}  // namespace qel
