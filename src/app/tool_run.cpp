#include "app/tool_run.h"

#include <algorithm>  // sort
#include <chrono>    // frame timing
#include <cstdio>    // snprintf
#include <fstream>   // input and state files
#include <map>       // screenshots by frame
#include <memory>    // the world lives on the heap
#include <sstream>   // reading the input file

#include "app/game.h"
#include "app/input_script.h"
#include "app/program_paths.h"
#include "app/state_json.h"
#include "app/tool_support.h"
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

struct ReplayOptions {
  std::string root = DefaultGameRoot();
  uint64_t seed = 1;
  int frames = -1;
  std::string inputFile;
  std::multimap<int, std::string> shots;
  std::string stateFile;
  int event = 0;  // an event to preview: queued before the first frame
  bool renderAll = false;
  bool paced = false;
  bool timing = false;
  bool keepSaves = false;
};

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One JSON line: start-up time, frame rate and the spread of frame intervals.
void PrintTiming(std::ostream& out, Clock::time_point launched, Clock::time_point firstFrame,
                 const std::vector<Clock::time_point>& frameStarts) {
  std::vector<double> intervals;
  for (size_t i = 1; i < frameStarts.size(); ++i) intervals.push_back(Ms(frameStarts[i] - frameStarts[i - 1]));
  std::sort(intervals.begin(), intervals.end());
  auto at = [&](double q) { return intervals.empty() ? 0.0 : intervals[size_t(q * double(intervals.size() - 1))]; };
  const double wall = frameStarts.size() > 1 ? Ms(frameStarts.back() - frameStarts.front()) : 0.0;
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"frames\":%zu,\"startup_ms\":%.2f,\"fps\":%.1f,\"interval_ms\":{\"min\":%.3f,"
                "\"median\":%.3f,\"p99\":%.3f,\"max\":%.3f}}\n",
                frameStarts.size(), Ms(firstFrame - launched), wall > 0 ? 1000.0 * double(intervals.size()) / wall : 0.0,
                at(0), at(0.5), at(0.99), intervals.empty() ? 0.0 : intervals.back());
  out << line;
}

bool ParseReplayArgs(const std::vector<std::string>& args, ReplayOptions* o, std::ostream& err) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--root" && hasValue) {
      o->root = args[++i];
    } else if (a == "--seed" && hasValue) {
      if (!ParseNumber(args[++i], &o->seed)) return err << "qel-tool run: bad --seed\n", false;
    } else if (a == "--frames" && hasValue) {
      if (!ParseNumber(args[++i], &o->frames) || o->frames < 0) return err << "qel-tool run: bad --frames\n", false;
    } else if (a == "--input" && hasValue) {
      o->inputFile = args[++i];
    } else if (a == "--shot" && hasValue) {
      const std::string& v = args[++i];
      const size_t colon = v.find(':');
      int frame = 0;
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
    } else {
      return err << "qel-tool run: unknown argument '" << a << "'\n", false;
    }
  }
  if (o->frames < 0) return err << "qel-tool run: --frames N is required\n", false;
  return true;
}

}  // namespace

int RunReplayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Clock::time_point launched = Clock::now();
  ReplayOptions o;
  if (!ParseReplayArgs(args, &o, err)) return 2;
  InputScript script;
  if (!o.inputFile.empty()) {
    std::ifstream in(o.inputFile);
    if (!in) return err << "qel-tool run: cannot read " << o.inputFile << "\n", 2;
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    if (!script.Parse(text.str(), &why)) return err << o.inputFile << ": " << why << "\n", 2;
  }

  SdlPlatform platform(o.root);
  std::unique_ptr<ScratchRecords> scratch;
  if (!o.keepSaves) {
    scratch = std::make_unique<ScratchRecords>("qel-run", o.root);
    platform.SetRecordRoot(scratch->folder());
  }
  auto world = std::make_unique<World>(platform, o.seed);
  Game game(platform, *world, GameOptions{.headless = true, .paced = o.paced, .scenes = MakeGameScene});
  bool shotFailed = false;
  std::vector<Clock::time_point> frameStarts;
  if (o.timing) frameStarts.reserve(size_t(o.frames));
  game.beforeFrame = [&](int) {
    if (o.timing) frameStarts.push_back(Clock::now());
    platform.SetRasterize(o.renderAll);
  };
  game.beforeSample = [&](int frame) {
    for (const InputEvent& e : script.EventsAt(frame)) platform.FeedInput(e);
  };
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
  // A previewed event plays as if game code had started it, without marking it done.
  if (o.event > 0 && !world->events.QueueEvent(o.event, false, true, true)) {
    err << "qel-tool run: event " << o.event << " has no lines\n";
    game.Shutdown();
    return 2;
  }
  bool quit = false;
  while (game.frameNumber() < o.frames) {
    if (!game.Frame()) {
      quit = true;
      break;
    }
  }
  const int frames = game.frameNumber();
  game.Shutdown();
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
  if (o.timing && !frameStarts.empty()) PrintTiming(out, launched, frameStarts.front(), frameStarts);
  return shotFailed ? 1 : 0;
}

}  // namespace qel
