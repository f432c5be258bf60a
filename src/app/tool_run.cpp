/*
 * Runs the game, without a window or in one, for a set number of frames, feeding it input from a
 * script file, and can save screenshots at chosen frames, a JSON state file and timing figures.
 * The arguments are parsed into ReplayOptions first, and the script may then supply the seed and
 * the frame count. Unless --keep-saves is given, the platform is pointed at a scratch record
 * folder. The World and Game are made next, and hooks are attached for timing, script input and
 * screenshots. After the loop the game is shut down, and only then is the state file written.
 */
#include "app/tool_run.h"

#include <cstdint>   // INT32_MAX
#include <fstream>   // the state file
#include <map>       // screenshots by frame
#include <memory>    // the world lives on the heap

#include "app/game.h"
#include "app/input_script.h"
#include "app/program_paths.h"
#include "app/save_location.h"
#include "app/state_json.h"
#include "app/tool_support.h"
#include "app/tool_timing.h"
#include "app/world.h"
#include "platform/json_writer.h"
#include "scenes/scene_factory.h"
#include "scenes/sceen_dialog_state.h"
#include "scenes/sceen_main.h"
#include "scenes/sceen_message.h"
#include "shop/shop_state_json.h"
#include "ui/text_channels.h"
#include "platform/sdl_platform.h"

namespace qel {
namespace {

// frames stays -1 until --frames or the script's end line sets it. seedGiven separates an explicit
// --seed from the default, so that a recorded seed never overrides one given on the command line.
struct ReplayOptions {
  std::string root = DefaultGameRoot();
  uint64_t seed = 1;
  bool seedGiven = false;
  int frames = -1;
  std::string inputFile;
  std::multimap<int, std::string> shots;
  std::string stateFile;
  int event = 0;  // an event to preview: queued before the first frame
  bool renderAll = false;
  bool paced = false;
  bool timing = false;
  bool keepSaves = false;
  bool window = false;
  bool sdlDrawing = false;  // SDL's software renderer alone, for comparing pictures
  std::string saveDir;  // --save-dir
};

// A flag that takes a value is matched only when a value follows it. A trailing "--seed" therefore
// falls through to the unknown-argument error. Parsing stops at the first bad argument and returns
// false after printing one message.
bool ParseReplayArgs(const std::vector<std::string>& args, ReplayOptions* o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--root" && hasValue) {
      o->root = args[++i];
    } else if (a == "--seed" && hasValue) {
      if (!ParseNumber(args[++i], &o->seed)) return err << "qel-tool run: bad --seed\n", false;
      o->seedGiven = true;
    } else if (a == "--frames" && hasValue) {
      if (!ParseNumber(args[++i], &o->frames) || o->frames < 0) return err << "qel-tool run: bad --frames\n", false;
    } else if (a == "--input" && hasValue) {
      o->inputFile = args[++i];
    } else if (a == "--shot" && hasValue) {
      const std::string& v = args[++i];
      const size_t colon = v.find(':');
      int frame = 0;
      // The value is split at the first colon: "120:a.png" gives frame 120 and file "a.png". A
      // missing colon, a frame that is not a number, or an empty file name is rejected. Several
      // shots may name the same frame.
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), &frame) || colon + 1 == v.size())
        return err << "qel-tool run: --shot takes FRAME:FILE.png\n", false;
      o->shots.emplace(frame, v.substr(colon + 1));
    } else if (a == "--event" && hasValue) {
      if (!ParseNumber(args[++i], &o->event) || o->event < 1 || o->event >= kEventCapacity)
        return err << "qel-tool run: --event takes an event id from 1 to 9999\n", false;
    } else if (a == "--state" && hasValue) {
      o->stateFile = args[++i];
    } else if (a == "--render-all") {
      o->renderAll = true;
    } else if (a == "--paced") {
      o->paced = true;
    } else if (a == "--timing") {
      o->timing = true;
    } else if (a == "--keep-saves") {
      o->keepSaves = true;
    } else if (a == "--window") {
      o->window = true;
    } else if (a == "--sdl-drawing") {
      o->sdlDrawing = true;
    } else if (a == "--save-dir" && hasValue) {
      o->saveDir = args[++i];
    } else {
      return err << "qel-tool run: unknown argument '" << a << "'\n", false;
    }
  }
  // Either --frames or an input file satisfies this check. An input file without an end line is
  // caught again once the script has been read.
  if (o->frames < 0 && o->inputFile.empty()) return err << "qel-tool run: --frames N is required\n", false;
  return true;
}

}  // namespace

int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RunCosts costs;
  ReplayOptions o;
  if (!ParseReplayArgs(args, &o, err)) return 2;
  InputScript script;
  if (!o.inputFile.empty()) {
    std::string text, why;
    if (!ReadInputScriptFile(o.inputFile, &text, &why)) return err << "qel-tool run: " << o.inputFile << " " << why << "\n", 2;
    if (!script.Parse(text, &why)) return err << o.inputFile << ": " << why << "\n", 2;
  }
  // A recorded session names its seed and its last frame.
  if (!o.seedGiven && script.seed()) o.seed = *script.seed();
  // The end line names the last frame to play, so the count is one more: an end frame of 599 gives
  // 600 frames. The INT32_MAX guard keeps the +1 from overflowing.
  if (o.frames < 0 && script.endFrame() >= 0) o.frames = script.endFrame() < INT32_MAX ? script.endFrame() + 1 : INT32_MAX;
  if (o.frames < 0) return err << "qel-tool run: --frames N is required (the input file has no end line)\n", 2;

  SdlPlatform platform(o.root);
  // The game's own save folder, found as the game finds it; without --keep-saves a scratch copy.
  const SaveLocation saves = FindSaveLocation(o.root, o.saveDir, UserFoldersFromEnvironment());
  std::unique_ptr<ScratchRecords> scratch;
  if (o.keepSaves) {
    PrepareSaveFolder(saves, out);
    platform.SetSaveFolder(saves.folder);
  } else {
    // The player's save folder is copied into the scratch folder, so the run sees existing saves
    // but writes only to the copy. The copy is removed when scratch is destroyed on any return.
    // The run must stop if the folder was not made, because an empty record root would mean the
    // game's own folder.
    scratch = std::make_unique<ScratchRecords>("qel-run", saves.folder);
    if (!scratch->ok()) {
      return err << "qel-tool run: " << scratch->error() << " (the game's own saves are used only with --keep-saves)\n",
             1;
    }
    platform.SetRecordRoot(scratch->folder());
  }
  // Pictures are decoded as they load when every frame is drawn, as in the game's window.
  platform.DecodeOnLoad(o.renderAll);
  platform.ComposeInMemory(!o.sdlDrawing);
  auto world = std::make_unique<World>(platform, o.seed);
  Game game(platform, *world,
            GameOptions{.headless = !o.window, .paced = o.paced || o.window, .scenes = MakeGameScene});
  bool shotFailed = false;
  // Reserving one slot per frame up front keeps the vector from growing during the frames being
  // timed.
  if (o.timing) costs.frameStarts.reserve(size_t(o.frames));
  game.beforeFrame = [&](int) {
    if (o.timing) costs.FrameStarts();
    platform.SetRasterize(o.renderAll);
  };
  // The script's events for this frame reach the platform just before the game samples input, so
  // each event is seen on exactly the frame it names.
  game.beforeSample = [&](int frame) {
    for (const InputEvent& e : script.EventsAt(frame)) platform.FeedInput(e);
  };
  // Shots are taken before the flip, so they show the frame as displayed. A failed write is
  // reported and makes the exit status 1, but the run continues.
  game.beforeFlip = [&](int frame) {
    auto [from, to] = o.shots.equal_range(frame);
    for (auto it = from; it != to; ++it) {
      if (!platform.SaveScreenshot(it->second)) {
        err << "qel-tool run: cannot write " << it->second << "\n";
        shotFailed = true;
      }
    }
  };

  if (!game.Start()) {
    err << "qel-tool run: the platform did not start\n";
    return 1;
  }
  if (o.timing) platform.KeepDrawTimes();
  // A previewed event plays as if game code had started it, without marking it done.
  if (o.event > 0 && !world->events.QueueEvent(o.event, false, true, true)) {
    err << "qel-tool run: event " << o.event << " has no lines\n";
    game.Shutdown();
    return 2;
  }
  bool quit = false;
  // The loop ends at the frame count or when Frame returns false. The quit flag is recorded in the
  // state file.
  while (game.frameNumber() < o.frames) {
    if (!game.Frame()) {
      quit = true;
      break;
    }
  }
  // The frame count and the timing costs are read while the platform is still up, before Shutdown.
  const int frames = game.frameNumber();
  if (o.timing) costs.Collect(platform, *world);
  game.Shutdown();
  // The world and scenes outlive Shutdown, so the state can still be written from them. The stream
  // is checked once after all writes, and any failure gives exit status 1.
  if (!o.stateFile.empty()) {
    std::ofstream state(o.stateFile, std::ios::binary);
    state << StateJson(*world, game.scenes(), frames, quit, [&](JsonWriter& json) {
      WriteUiState(json, *world);
      WriteConversationState(json, *world, game.scenes());
      WriteShopState(json, *world);
      WriteDialogState(json, *world);
      WriteMainState(json, *world);
    });
    if (!state) return err << "qel-tool run: cannot write " << o.stateFile << "\n", 1;
  }
  if (o.timing) PrintTiming(out, costs);
  return shotFailed ? 1 : 0;
}

}  // namespace qel
