#include "app/game.h"

#include <cstdint>  // INT32_MAX

#include "platform/platform.h"
#include "save/record_slots.h"

namespace qel {
namespace {

constexpr int kFrameMs = 17;
// When drawing cannot keep up, frames are still run on time but go unshown, at most this many in a
// row so that the screen keeps moving.
constexpr int kMaxSkippedFrames = 3;
// Further behind than this, the loop gives the time up and starts a new schedule.
constexpr int kMaxLagMs = 6 * kFrameMs;
constexpr int kSystemWriteInterval = 3600;
constexpr int kMuteDebounceFrames = 60;
constexpr int kPointerRows = 22;  // the drawn pointer's height

}  // namespace

Game::Game(Platform& platform, World& world, GameOptions options)
    : platform_(platform), world_(world), options_(options) {}

Game::~Game() = default;

bool Game::Start() {
  // Platform set-up: the stored full-screen option decides the window mode.
  ReadSystemRecord(platform_, world_.system);
  world_.frame.fullScreen = world_.system.image.fullScreen != 0 ? 1 : 0;
  world_.frame.hardwareDevice = world_.frame.fullScreen;
  PlatformSetup setup;
  setup.fullScreen = world_.frame.fullScreen != 0;
  setup.headless = options_.headless;
  setup.paced = options_.paced;
  caption_ = platform_.Utf8ToSjis(setup.caption);
  resetQuestion_ = platform_.Utf8ToSjis("リセットしますか？");
  if (!platform_.Init(setup)) return false;

  // The loading picture stays up while the world is built.
  const int loading = platform_.LoadImage("resource\\bg\\loading.png");
  platform_.ClearScreen();
  if (loading > 0) platform_.DrawImage(190, 60, loading, false);
  platform_.Flip();

  world_.Initialise();
  world_.Prepare();
  scenes_ = std::make_unique<SceenManager>(world_, options_.scenes);
  scenes_->Register();
  platform_.CreateMaskScreen();
  if (loading > 0) platform_.ReleaseImage(loading);
  started_ = true;
  frameNumber_ = 0;
  SampleInput();
  // Frame 0 starts now: pacing counts from here.
  platform_.PaceFrame(kFrameMs, kMaxLagMs);
  world_.frame.showFrame = 1;
  world_.frame.skippedInRow = 0;
  world_.frame.lastFrameTime = platform_.Millis();
  return !platform_.ProcessMessages();
}

int Game::Run() {
  if (!Start()) {
    // Start also stops when the window is closed during start-up: a normal end.
    const bool platformFailed = !started_;
    Shutdown();
    return platformFailed ? -1 : 0;
  }
  while (Frame()) {
  }
  Shutdown();
  return 0;
}

void Game::SampleInput() {
  if (beforeSample) beforeSample(frameNumber_);
  world_.input.Sample(platform_);
  if (afterSample) afterSample(frameNumber_);
}

void Game::Reset() {
  world_.Clear();
  world_.Prepare();
  scenes_->Register();
}

void Game::HandleKeys() {
  // Alt+Enter switches between window and full screen and keeps the choice as the option.
  const bool alt = world_.input.KeyDown(key::kLAlt) || world_.input.KeyDown(key::kRAlt);
  if (alt && world_.input.KeyPressed(key::kReturn)) {
    world_.frame.fullScreen = world_.frame.fullScreen != 0 ? 0 : 1;
    world_.system.image.fullScreen = world_.frame.fullScreen;
    platform_.SetFullScreen(world_.frame.fullScreen != 0);
  }
  // Escape asks before resetting, in a window only.
  if (world_.input.KeyDown(key::kEscape) && world_.frame.fullScreen == 0) {
    if (platform_.MessageBox(resetQuestion_, caption_, MessageButtons::kYesNo) == 0) world_.frame.resetRequest = 1;
  }
  if (world_.input.KeyDown(key::kF12)) world_.frame.resetRequest = 1;
  if (world_.input.KeyPressed(key::kF10) && onKeepSessionKey) onKeepSessionKey(frameNumber_);
  // F11, or a controller's Back button, takes a screenshot.
  const bool back = (world_.input.controller.buttons & pad::kBackButton) != 0;
  if ((world_.input.KeyPressed(key::kF11) || (back && !backHeld_)) && onScreenshotKey) screenshotWanted_ = true;
  backHeld_ = back;
  // F6 flips the sound, at most once every 60 frames while held.
  if (world_.frame.muteDebounce > 0) --world_.frame.muteDebounce;
  if (world_.input.KeyDown(key::kF6) && world_.frame.muteDebounce == 0) {
    world_.frame.muteDebounce = kMuteDebounceFrames;
    world_.system.image.mute ^= 1;
    world_.ApplyVolumes();
  }
}

bool Game::Frame() {
  if (beforeFrame) beforeFrame(frameNumber_);

  // ---- keys and reset -----------------------------------------------------------------
  HandleKeys();
  if (world_.frame.resetRequest) Reset();

  // ---- the scenes -------------------------------------------------------------------------
  platform_.ClearScreen();
  scenes_->Frame();
  world_.DrawNotice();
  DrawPointer();
  if (world_.system.image.showFps) DrawFrameRate();
  if (beforeFlip) beforeFlip(frameNumber_);
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    onScreenshotKey(frameNumber_);
  }
  const bool shown = world_.frame.showFrame != 0;
  if (shown) {
    platform_.Flip();
    ++world_.frame.framesShown;
  } else {
    platform_.DropFrame();
    ++world_.frame.framesSkipped;
  }

  // ---- clocks and counters ------------------------------------------------------------------
  world_.clock.Advance();
  // Both counters stop at their largest value instead of wrapping.
  if (world_.player.image.playFrames < INT32_MAX) world_.player.image.playFrames += 1;
  if (world_.system.image.totalFrames < INT32_MAX) world_.system.image.totalFrames += 1;
  if (world_.system.image.totalFrames % kSystemWriteInterval == 0) WriteSystemRecord(platform_, world_.system);

  // ---- input for the next frame, the end, pacing --------------------------------------------
  ++frameNumber_;
  SampleInput();
  if (world_.frame.quitRequest) return false;
  MeasureFrameRate(shown);
  Pace();
  return !platform_.ProcessMessages();
}

void Game::MeasureFrameRate(bool shown) {
  // Over 50 frames, the rate of the frames that were shown.
  FrameRateMeter& m = world_.frameRate;
  const int now = platform_.Millis();
  if (m.counter == 0) {
    m.remembered = now;
    m.counter = 1;
    m.shown = shown ? 1 : 0;
  } else if (m.counter == 49) {
    m.shown += shown ? 1 : 0;
    const double perFrame = m.shown > 0 ? (now - m.remembered) / double(m.shown) : 0.0;
    m.measured = perFrame > 0 ? int(1000.0 / perFrame) : 0;
    m.counter = 0;
  } else {
    m.shown += shown ? 1 : 0;
    ++m.counter;
  }
}

void Game::DrawFrameRate() { world_.DrawFrameRate(); }

void Game::DrawPointer() {
  // The system's cursor shows the mouse; a controller or the keys get the game's own arrow.
  const bool drawn = world_.pointer.Drawn();
  if (drawn == cursorHidden_) {
    platform_.ShowSystemCursor(!drawn);
    cursorHidden_ = !drawn;
  }
  if (!drawn) return;
  // An arrow pointing up and left with its tip on the pointer: a dark outline, a light face.
  const int x = world_.input.mouseX, y = world_.input.mouseY;
  const uint32_t outline = Platform::Color(20, 20, 40), face = Platform::Color(255, 248, 220);
  platform_.SetBlend(Blend::kNone, 0);
  platform_.SetBrightness(255, 255, 255);
  for (int row = 0; row < kPointerRows + 2; ++row)
    platform_.DrawBox(x - 1, y - 1 + row, x + 1 + row * 2 / 3, y + row, outline, true);
  for (int row = 1; row < kPointerRows; ++row)
    platform_.DrawBox(x, y + row, x + (row - 1) * 2 / 3 + 1, y + row + 1, face, true);
}

void Game::Pace() {
  // An unpaced headless platform keeps a virtual clock that jumps straight to the deadline.
  const int behind = platform_.PaceFrame(kFrameMs, kMaxLagMs);
  world_.frame.lastFrameTime = platform_.Millis();
  // A whole frame behind: the next frame is run but not shown, unless too many were skipped already.
  FrameFlags& f = world_.frame;
  f.showFrame = behind < kFrameMs || f.skippedInRow >= kMaxSkippedFrames ? 1 : 0;
  f.skippedInRow = f.showFrame ? 0 : f.skippedInRow + 1;
}

void Game::Shutdown() {
  if (!started_) return;
  platform_.DeleteMaskScreen();
  WriteSystemRecord(platform_, world_.system);
  platform_.Shutdown();
  started_ = false;
}

}  // namespace qel
