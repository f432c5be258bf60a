// The SDL backend: window and events, input state, files, sound and text; drawing is in
// sdl_canvas.cpp, sound in audio.cpp.
#include "platform/sdl_platform.h"

#include <SDL.h>

#include <sys/prctl.h>  // timer slack: pacing wakes up on time
#include <sys/resource.h>  // peak memory for timing
#include <unistd.h>     // write and _exit in the termination handler

#include <csignal>    // ending the program while a message box is up
#include <iterator>   // size

#include <algorithm>  // clamp, fill
#include <thread>     // sleeping and yielding while pacing
#include <cctype>     // lower case for renderer names
#include <cmath>      // hypot for the icon
#include <cstdio>     // headless message boxes go to stderr

#include "platform/image_codec.h"
#include "platform/sdl_canvas.h"
#include "platform/sdl_keymap.h"
#include "platform/sjis.h"

#ifndef QEL_ARCHIVE_KEY
#define QEL_ARCHIVE_KEY ""
#endif

namespace qel {
namespace {

// Pacing waits the last moment before a frame's deadline in naps of at most this long.
constexpr std::chrono::microseconds kShortNap{100};

// Keys that press the pad buttons 1..10, in button order.
constexpr int kButtonKeys[10] = {key::kZ, key::kX, key::kC, key::kA, key::kS,
                                 key::kD, key::kQ, key::kW, key::kEscape, key::kSpace};
// Controller buttons that press the pad buttons 1..10, in button order.
constexpr SDL_GameControllerButton kButtonPads[10] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK};

// The window icon: a gold coin with a rim and a shine, drawn here rather than shipped.
SDL_Surface* MakeCoinIcon() {
  constexpr int kSize = 32;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return nullptr;
  auto* pixels = static_cast<uint32_t*>(icon->pixels);
  const int pitch = icon->pitch / 4;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5);
      uint32_t color = 0x00000000;                        // outside: transparent
      if (d < 15.5) color = 0xFF9A6A10;                   // dark rim
      if (d < 13.5) color = 0xFFE8B828;                   // face
      if (d < 10.0 && d > 8.5) color = 0xFFC08A18;        // inner ring
      if (std::abs(x - 15.5) < 1.5 && y > 9 && y < 22) color = 0xFFC08A18;  // the slot mark
      if (std::hypot(x - 10.0, y - 9.0) < 2.5 && d < 13.5) color = 0xFFFFF0B0;  // shine
      pixels[y * pitch + x] = color;
    }
  }
  return icon;
}

// The GL_RENDERER string of an OpenGL renderer (its context is current once it is made); empty
// for other renderers.
std::string OpenGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
  const std::string_view name = info.name;
  if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

int MouseBit(uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return kMouseLeft;
  if (sdlButton == SDL_BUTTON_RIGHT) return kMouseRight;
  return 0;
}

// ---- termination while a message box is up ------------------------------------------------
//
// SDL turns SIGINT and SIGTERM into a quit event, which a message box's own event loop never
// reads: a box raised by a failed write would keep a program that was asked to end alive until
// someone answers it. These handlers wrap SDL's: while a box is up, the signal ends the program
// at once, with the box's text on standard error; at any other time it is noted (a box asked for
// afterwards, such as the settings write on the way out, goes to standard error instead) and
// handed on to SDL.
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gSavedActions[3];
bool gHandlersInstalled = false;
volatile sig_atomic_t gTerminationSignal = 0;
volatile sig_atomic_t gBoxUp = 0;
char gBoxLine[2048];
volatile sig_atomic_t gBoxLineLength = 0;

void OnTermination(int signal) {
  gTerminationSignal = signal;
  if (gBoxUp) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, gBoxLine, size_t(gBoxLineLength));
    ::_exit(128 + signal);
  }
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    if (kTerminationSignals[i] != signal) continue;
    const struct sigaction& saved = gSavedActions[i];
    if (!(saved.sa_flags & SA_SIGINFO) && saved.sa_handler != SIG_DFL && saved.sa_handler != SIG_IGN) {
      saved.sa_handler(signal);
      // SDL's handler puts itself back in place: ours goes back over it.
      struct sigaction action {};
      action.sa_handler = OnTermination;
      sigemptyset(&action.sa_mask);
      sigaction(signal, &action, nullptr);
    } else if (saved.sa_handler == SIG_DFL) {
      ::signal(signal, SIG_DFL);
      ::raise(signal);
    }
  }
}

void InstallTerminationHandlers() {
  if (gHandlersInstalled) return;
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = OnTermination;
    sigemptyset(&action.sa_mask);
    sigaction(kTerminationSignals[i], &action, &gSavedActions[i]);
  }
  gHandlersInstalled = true;
}

void RemoveTerminationHandlers() {
  if (!gHandlersInstalled) return;
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) sigaction(kTerminationSignals[i], &gSavedActions[i], nullptr);
  gHandlersInstalled = false;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  for (std::string_view mark : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (lower.find(mark) != std::string::npos) return true;
  }
  return false;
}

SdlPlatform::SdlPlatform(std::string gameRoot)
    : files_(std::move(gameRoot), QEL_ARCHIVE_KEY), start_(std::chrono::steady_clock::now()) {}

SdlPlatform::~SdlPlatform() { Shutdown(); }

// ---- life cycle ----------------------------------------------------------------------------

bool SdlPlatform::Init(const PlatformSetup& setup) {
  Shutdown();
  headless_ = setup.headless;
  virtualClock_ = setup.headless && !setup.paced;
  // Sleeps end close to when they were asked to, so pacing needs only a short spin.
  if (!virtualClock_) prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  virtualNow_ = 0;
  // The dummy driver wins over any SDL_VIDEODRIVER in the environment; a window takes SDL's choice.
  if (headless_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");  // keep running while inactive
  // With the software renderer the finished frame goes to the window's own framebuffer (shared
  // memory on X11), not through an OpenGL texture that SDL would otherwise make for it and that,
  // without a graphics card, costs more than drawing the frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (headless_ ? 0 : SDL_INIT_GAMECONTROLLER);
  if (SDL_InitSubSystem(systems) != 0) {
    std::fprintf(stderr, "qel: SDL could not start: %s\n", SDL_GetError());
    return false;
  }
  sdlStarted_ = true;
  if (!headless_) InstallTerminationHandlers();
  if (!(headless_ ? OpenHeadlessSurface() : OpenWindow(setup))) {
    Shutdown();
    return false;
  }
  // Sounds loaded before Init were silent; only sounds loaded from now on can be heard.
  if (!headless_ && !audio_.Open(AudioEngine::Output::kDevice)) {
    std::fprintf(stderr, "qel: no sound device, playing silently\n");
  }
  active_ = true;
  return true;
}

bool SdlPlatform::OpenHeadlessSurface() {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) return false;
  canvas_ = std::make_unique<SdlCanvas>(
      renderer_, [this](std::string_view path, std::vector<uint8_t>* out) { return files_.ReadWhole(path, out); },
      decodeOnLoad_);
  canvas_->ComposeInMemory(composeInMemory_);
  canvas_->KeepReleasedPictures(keptPictureBytes_);
  return canvas_->Init();
}

bool SdlPlatform::OpenWindow(const PlatformSetup& setup) {
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (setup.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(qel::SjisToUtf8(setup.caption).c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight, flags);
  if (!window_) {
    std::fprintf(stderr, "qel: no window: %s\n", SDL_GetError());
    return false;
  }
  if (SDL_Surface* icon = MakeCoinIcon()) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  SDL_ShowCursor(SDL_ENABLE);
  cursorShown_ = true;
  SDL_StopTextInput();  // no input-method window over the game
  OpenFirstController();
  // The graphics card's renderer when it can draw into textures, else the software one. An
  // OpenGL renderer that the driver runs on the processor draws slower and at a higher cost than
  // the software renderer with frames made in memory, so it is passed over unless the player
  // named a renderer with SDL_RENDER_DRIVER.
  const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool rendererNamed = named && *named;
  for (Uint32 kind : {SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE}) {
    renderer_ = SDL_CreateRenderer(window_, -1, kind | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) continue;
    if (kind == SDL_RENDERER_ACCELERATED && !rendererNamed && IsSoftwareRasteriser(OpenGlRendererName(renderer_))) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      continue;
    }
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);  // letterboxed in any window size
    canvas_ = std::make_unique<SdlCanvas>(
        renderer_, [this](std::string_view path, std::vector<uint8_t>* out) { return files_.ReadWhole(path, out); },
        true);
    canvas_->ComposeInMemory(composeInMemory_);
    canvas_->KeepReleasedPictures(keptPictureBytes_);
    if (canvas_->Init()) return true;
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  std::fprintf(stderr, "qel: no renderer: %s\n", SDL_GetError());
  return false;
}

std::string SdlPlatform::SdlComplaint() { return SDL_GetError(); }

void SdlPlatform::ForgetSdlComplaint() { SDL_ClearError(); }

void SdlPlatform::Shutdown() {
  canvas_.reset();  // textures go before their renderer
  audio_.Close();
  if (controller_) SDL_GameControllerClose(controller_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  controller_ = nullptr;
  renderer_ = nullptr;
  surface_ = nullptr;
  window_ = nullptr;
  if (sdlStarted_) {
    RemoveTerminationHandlers();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  }
  sdlStarted_ = false;
  std::fill(std::begin(keysHeld_), std::end(keysHeld_), uint8_t(0));
  std::fill(std::begin(keysTapped_), std::end(keysTapped_), uint8_t(0));
  buttonsHeld_ = 0;
}

// ---- frame ---------------------------------------------------------------------------------

bool SdlPlatform::ProcessMessages() {
  if (!sdlStarted_) return false;
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event, &quit);
  return quit;
}

void SdlPlatform::HandleEvent(const SDL_Event& event, bool* quit) {
  switch (event.type) {
    case SDL_QUIT:
      *quit = true;
      break;
    case SDL_KEYDOWN:
      if (int code = KeyCodeFromScancode(event.key.keysym.scancode)) {
        MarkModifiersTapped(keysHeld_);
        keysHeld_[code] = keysTapped_[code] = 1;
      }
      break;
    case SDL_KEYUP:
      if (int code = KeyCodeFromScancode(event.key.keysym.scancode)) keysHeld_[code] = 0;
      break;
    case SDL_MOUSEMOTION:  // the renderer has already mapped these to 1280 x 720
      mouseX_ = event.motion.x;
      mouseY_ = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouseX_ = event.button.x;
      mouseY_ = event.button.y;
      buttonsHeld_ |= MouseBit(event.button.button);
      buttonsTapped_ |= MouseBit(event.button.button);
      break;
    case SDL_MOUSEBUTTONUP:
      mouseX_ = event.button.x;
      mouseY_ = event.button.y;
      buttonsHeld_ &= ~MouseBit(event.button.button);
      break;
    case SDL_MOUSEWHEEL:
      wheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        active_ = true;
        FollowPointer();
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        active_ = false;
        buttonsHeld_ = 0;  // a release outside the window never arrives
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) OpenFirstController();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        OpenFirstController();
      }
      break;
    default:
      break;
  }
}

void SdlPlatform::SetFullScreen(bool on) {
  if (!window_) return;
  const bool isFull = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (on == isFull) return;
  if (on) {
    // Where no window manager carries out the full-screen request, the X server keeps the window's
    // size while SDL takes it for the desktop's, and the picture comes out cropped. Covering the
    // display first makes both agree either way; a window manager then takes it full screen.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Back to the window the player had, told to SDL again so that its size and the window's agree.
  if (windowedW_ > 0 && windowedH_ > 0) {
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
}

void SdlPlatform::FollowPointer() {
  if (!window_ || !renderer_) return;
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  float x = 0, y = 0;
  SDL_RenderWindowToLogical(renderer_, wx, wy, &x, &y);
  mouseX_ = int(x);
  mouseY_ = int(y);
}

void SdlPlatform::OpenFirstController() {
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
}

void SdlPlatform::ClearScreen() {
  if (canvas_) canvas_->BeginFrame();
}

void SdlPlatform::Flip() {
  if (!canvas_) return;
  if (!headless_) canvas_->Present();
  else if (rasterize_) canvas_->Rasterize();
  if (keepDrawTimes_ && canvas_->FramePixelsMade()) drawTimes_.push_back({framesKept_, canvas_->FrameDrawMs()});
  ++framesKept_;
}

void SdlPlatform::SetPicturesWanted(bool on) {
  // A window always shows its pictures.
  if (canvas_ && headless_) canvas_->DiscardDrawing(!on);
}

void SdlPlatform::DropFrame() {
  // The commands stay until the next frame begins; nothing reaches the screen.
  ++framesKept_;
}

uint64_t SdlPlatform::Readbacks() const { return canvas_ ? canvas_->Readbacks() : 0; }

double SdlPlatform::FullScreenBlendMs() { return canvas_ ? canvas_->FullScreenBlendMs() : 0.0; }

long SdlPlatform::PeakResidentKb() {
  rusage usage{};
  return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

int SdlPlatform::Millis() {
  if (virtualClock_) return virtualNow_;
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

void SdlPlatform::Sleep(int ms) {
  if (ms <= 0) return;
  if (virtualClock_) virtualNow_ += ms;
  else SDL_Delay(Uint32(ms));
}

int SdlPlatform::PaceFrame(int frameMs, int maxLagMs) {
  if (virtualClock_) {
    int lag = 0;
    if (virtualPaced_) {
      const int deadline = virtualLastPace_ + frameMs;
      lag = std::max(0, virtualNow_ - deadline);
      virtualNow_ = std::max(virtualNow_, deadline);
      virtualLastPace_ = lag > maxLagMs ? virtualNow_ : deadline;
    } else {
      virtualLastPace_ = virtualNow_;
    }
    virtualPaced_ = true;
    return lag;
  }
  using Clock = std::chrono::steady_clock;
  Clock::time_point now = Clock::now();
  if (lastPace_ == Clock::time_point{}) {
    lastPace_ = now;
    return 0;
  }
  const Clock::time_point deadline = lastPace_ + std::chrono::milliseconds(frameMs);
  if (now >= deadline) {
    const auto lag = std::chrono::duration_cast<std::chrono::milliseconds>(now - deadline);
    lastPace_ = lag.count() > maxLagMs ? now : deadline;
    return int(lag.count());
  }
  // Sleep in one go until a little before the deadline, then yield until it has passed. The
  // margin follows how late the sleeps wake up, so the spin stays short.
  const Clock::duration left = deadline - now;
  if (left > spinMargin_) {
    const Clock::duration want = left - spinMargin_;
    std::this_thread::sleep_for(want);
    const Clock::time_point woke = Clock::now();
    const Clock::duration late = (woke - now) - want;
    oversleep_ = (oversleep_ * 7 + late) / 8;
    spinMargin_ = std::clamp(oversleep_ * 2 + std::chrono::microseconds(50), Clock::duration(std::chrono::microseconds(100)),
                             Clock::duration(std::chrono::milliseconds(2)));
    now = woke;
  }
  // The last moment in short naps rather than yields: a yield is a trip to the kernel that comes
  // straight back on an idle machine, and thousands of them a second cost more than the frame.
  while (now < deadline) {
    const Clock::duration rest = deadline - now;
    if (rest > kShortNap) std::this_thread::sleep_for(std::min<Clock::duration>(rest / 2, kShortNap));
    else std::this_thread::yield();
    now = Clock::now();
  }
  lastPace_ = deadline;
  return 0;
}

// ---- images and drawing --------------------------------------------------------------------

int SdlPlatform::LoadImage(std::string_view path) { return canvas_ ? canvas_->LoadImage(path) : -1; }
void SdlPlatform::ReleaseImage(int image) {
  if (canvas_) canvas_->ReleaseImage(image);
}
int SdlPlatform::DeriveImage(int x, int y, int w, int h, int source) {
  return canvas_ ? canvas_->DeriveImage(x, y, w, h, source) : -1;
}
int SdlPlatform::MakeScreenImage() { return canvas_ ? canvas_->MakeScreenImage() : -1; }
void SdlPlatform::CaptureScreen(int image) {
  if (canvas_) canvas_->CaptureScreen(image);
}
bool SdlPlatform::ImageSize(int image, int* w, int* h) { return canvas_ && canvas_->ImageSize(image, w, h); }

void SdlPlatform::DrawImage(int x, int y, int image, bool transparent) {
  if (canvas_) canvas_->DrawImage(x, y, image, transparent);
}
void SdlPlatform::DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
  if (canvas_) canvas_->DrawImageStretched(x1, y1, x2, y2, image, transparent);
}
void SdlPlatform::DrawImageRotated(double cx, double cy, double scale, double angle, int image, bool transparent,
                                   bool flip) {
  if (canvas_) canvas_->DrawImageRotated(cx, cy, scale, angle, image, transparent, flip);
}
void SdlPlatform::DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent) {
  if (canvas_) canvas_->DrawImagePart(x, y, srcX, srcY, w, h, image, transparent);
}
void SdlPlatform::DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) {
  if (canvas_) canvas_->DrawBox(x1, y1, x2, y2, color, filled);
}
void SdlPlatform::DrawDebugText(int x, int y, std::string_view ascii, uint32_t color) {
  if (canvas_) canvas_->DrawDebugText(x, y, ascii, color);
}
void SdlPlatform::SetBlend(Blend mode, int param) {
  if (canvas_) canvas_->SetBlend(mode, param);
}
void SdlPlatform::SetBrightness(int r, int g, int b) {
  if (canvas_) canvas_->SetBrightness(r, g, b);
}
void SdlPlatform::SetFilter(int filter) {
  if (canvas_) canvas_->SetFilter(filter);
}

int SdlPlatform::LoadMask(std::string_view path) { return canvas_ ? canvas_->LoadMask(path) : -1; }
void SdlPlatform::ReleaseMask(int mask) {
  if (canvas_) canvas_->ReleaseMask(mask);
}
void SdlPlatform::DrawMask(int x, int y, int mask, int transMode) {
  if (canvas_) canvas_->DrawMask(x, y, mask, transMode);
}
void SdlPlatform::SetMaskEnabled(bool on) {
  if (canvas_) canvas_->SetMaskEnabled(on);
}
bool SdlPlatform::CreateMaskScreen() { return canvas_ && canvas_->CreateMaskScreen(); }
void SdlPlatform::DeleteMaskScreen() {
  if (canvas_) canvas_->DeleteMaskScreen();
}

bool SdlPlatform::ReadBackBuffer(std::vector<uint32_t>* pixels) { return canvas_ && canvas_->ReadBackBuffer(pixels); }

size_t SdlPlatform::PendingDrawCommands() const { return canvas_ ? canvas_->PendingCommands() : 0; }

bool SdlPlatform::SaveScreenshot(const std::string& pngPath) {
  std::vector<uint32_t> pixels;
  return ReadBackBuffer(&pixels) && EncodePng(pngPath, kScreenWidth, kScreenHeight, pixels.data(), false);
}

// ---- input ---------------------------------------------------------------------------------

uint8_t SdlPlatform::KeyState(int code) const {
  if (code < 0 || code > 255) return 0;
  return (keysHeld_[code] | keysFed_[code] | keysTapped_[code]) ? 1 : 0;
}

bool SdlPlatform::KeyHeld(int code) { return KeyState(code) != 0; }

void SdlPlatform::MarkModifiersTapped(const uint8_t held[256]) {
  // A key pressed with Alt, Shift or Ctrl keeps the combination for the frame that reads it, even
  // when the modifier is let go before that frame (Alt+Enter typed quickly).
  for (int code : {key::kLAlt, key::kRAlt, key::kLShift, key::kRShift, key::kLControl, key::kRControl})
    if (held[code]) keysTapped_[code] = 1;
}

void SdlPlatform::AllKeys(uint8_t keys[256]) {
  // A key that went down since the last read counts as down once, even when it is up again
  // already: a quick tap sends its press and its release between two frames.
  for (int i = 0; i < 256; ++i) keys[i] = KeyState(i);
  std::fill(std::begin(keysTapped_), std::end(keysTapped_), uint8_t(0));
}

int SdlPlatform::KeyboardPadBits() const {
  int bits = 0;
  if (KeyState(key::kDown) || KeyState(0x50)) bits |= pad::kDown;  // arrows and numpad 2 4 6 8
  if (KeyState(key::kLeft) || KeyState(0x4B)) bits |= pad::kLeft;
  if (KeyState(key::kRight) || KeyState(0x4D)) bits |= pad::kRight;
  if (KeyState(key::kUp) || KeyState(0x48)) bits |= pad::kUp;
  for (int i = 0; i < 10; ++i) {
    if (KeyState(kButtonKeys[i])) bits |= pad::kButton1 << i;
  }
  return bits;
}

ControllerState SdlPlatform::Controller() {
  ControllerState state = controllerFed_;
  if (!controller_) return state;
  auto held = [this](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller_, b) != 0; };
  auto axis = [this](SDL_GameControllerAxis a) {
    return std::clamp(SDL_GameControllerGetAxis(controller_, a) * pad::kStickFull / 32767, -pad::kStickFull,
                      pad::kStickFull);
  };
  if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state.buttons |= pad::kDown;
  if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state.buttons |= pad::kLeft;
  if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state.buttons |= pad::kRight;
  if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) state.buttons |= pad::kUp;
  for (int i = 0; i < pad::kButtonCount; ++i) {
    if (held(kButtonPads[i])) state.buttons |= pad::kButton1 << i;
  }
  // A fed stick that is pushed wins over a real one at rest.
  if (state.leftX == 0 && state.leftY == 0) {
    state.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    state.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
  }
  if (state.rightX == 0 && state.rightY == 0) {
    state.rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    state.rightY = axis(SDL_CONTROLLER_AXIS_RIGHTY);
  }
  return state;
}

int SdlPlatform::PadBits() { return KeyboardPadBits() | Controller().PadBits(); }

void SdlPlatform::AnalogStick(int* x, int* y) {
  const ControllerState c = Controller();
  int sx = c.leftX, sy = c.leftY;
  // The keyboard's arrows push the stick all the way.
  const int keys = KeyboardPadBits();
  if (keys & pad::kLeft) sx = -1000;
  if (keys & pad::kRight) sx = 1000;
  if (keys & pad::kUp) sy = -1000;
  if (keys & pad::kDown) sy = 1000;
  *x = std::clamp(sx, -1000, 1000);
  *y = std::clamp(sy, -1000, 1000);
}

void SdlPlatform::ShowSystemCursor(bool on) {
  if (window_ && on != cursorShown_) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
  cursorShown_ = on;
}

void SdlPlatform::MousePosition(int* x, int* y) {
  *x = mouseX_;
  *y = mouseY_;
}

int SdlPlatform::MouseButtons() {
  // A button that went down since the last read counts as down once, even when it is up again
  // already: a touchpad's tap sends its press and its release together.
  const int buttons = buttonsHeld_ | buttonsFed_ | buttonsTapped_;
  buttonsTapped_ = 0;
  return buttons;
}

int SdlPlatform::WheelNotches() {
  const int notches = wheel_;
  wheel_ = 0;
  return notches;
}

bool SdlPlatform::WindowActive() { return (headless_ || active_) && focusFed_; }

void SdlPlatform::FeedInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kMove:
      mouseX_ = event.x;
      mouseY_ = event.y;
      break;
    case InputEvent::Kind::kPress:
      buttonsFed_ |= event.button;
      buttonsTapped_ |= event.button;
      break;
    case InputEvent::Kind::kRelease:
      buttonsFed_ &= ~event.button;
      break;
    case InputEvent::Kind::kWheel:
      wheel_ += event.wheel;
      break;
    case InputEvent::Kind::kKeyDown:
      if (event.key >= 0 && event.key < 256) {
        MarkModifiersTapped(keysFed_);
        keysFed_[event.key] = keysTapped_[event.key] = 1;
      }
      break;
    case InputEvent::Kind::kKeyUp:
      if (event.key >= 0 && event.key < 256) keysFed_[event.key] = 0;
      break;
    case InputEvent::Kind::kAnswer:
      answers_.push_back(event.answer);
      break;
    case InputEvent::Kind::kFocus:
      focusFed_ = event.focused;
      break;
    case InputEvent::Kind::kPadDown:
      controllerFed_.buttons |= event.button;
      break;
    case InputEvent::Kind::kPadUp:
      controllerFed_.buttons &= ~event.button;
      break;
    case InputEvent::Kind::kStick:
      (event.stick == 0 ? controllerFed_.leftX : controllerFed_.rightX) = std::clamp(event.x, -1000, 1000);
      (event.stick == 0 ? controllerFed_.leftY : controllerFed_.rightY) = std::clamp(event.y, -1000, 1000);
      break;
  }
}

// ---- files ---------------------------------------------------------------------------------

int SdlPlatform::FileOpen(std::string_view path) { return files_.Open(path); }
bool SdlPlatform::FileEof(int file) { return files_.Eof(file); }
int SdlPlatform::FileReadLine(int file, char* buf, int size) { return files_.ReadLine(file, buf, size); }
void SdlPlatform::FileClose(int file) { files_.Close(file); }
long long SdlPlatform::FileSize(std::string_view path) { return files_.Size(path); }
bool SdlPlatform::ReadWholeFile(std::string_view path, std::vector<uint8_t>* out) {
  return files_.ReadWhole(path, out);
}
const std::string& SdlPlatform::GameRoot() const { return files_.Root(); }

// ---- sound ---------------------------------------------------------------------------------

int SdlPlatform::LoadSound(std::string_view path) {
  std::vector<uint8_t> bytes;
  if (!files_.ReadWhole(path, &bytes)) return -1;
  return audio_.Load(std::move(bytes));
}
void SdlPlatform::ReleaseSound(int sound) { audio_.Release(sound); }
void SdlPlatform::PlaySound(int sound, PlayMode mode, bool restart) {
  audio_.Play(sound, mode == PlayMode::kLoop, restart);
}
void SdlPlatform::StopSound(int sound) { audio_.Stop(sound); }
bool SdlPlatform::SoundPlaying(int sound) { return audio_.Playing(sound); }
void SdlPlatform::SetSoundVolume(int sound, int volume) { audio_.SetVolume(sound, volume); }
void SdlPlatform::SetMusicVolume(int volume) { musicVolume_ = std::clamp(volume, 0, 255); }
void SdlPlatform::SetLoopPointMs(int sound, int ms) { audio_.SetLoopStartMs(sound, ms); }
void SdlPlatform::SetLoopPointSamples(int sound, int samples) { audio_.SetLoopStart(sound, samples); }
int SdlPlatform::GetPlayPosition(int sound) { return int(audio_.Position(sound)); }
void SdlPlatform::SetPlayPosition(int sound, int samples) { audio_.SetPosition(sound, samples); }

// ---- system --------------------------------------------------------------------------------

int SdlPlatform::MessageBox(std::string_view textSjis, std::string_view captionSjis, MessageButtons buttons) {
  const std::string text = qel::SjisToUtf8(textSjis);
  const std::string caption = qel::SjisToUtf8(captionSjis);
  const int fallback = buttons == MessageButtons::kYesNo ? 1 : 0;  // the second button, or OK
  if (!answers_.empty() || headless_ || !window_) {
    const int answer = answers_.empty() ? fallback : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    std::fprintf(stderr, "[%s] %s -> %d\n", caption.c_str(), text.c_str(), answer);
    return Answered(answer);
  }
  // Asked to end: nobody is there to answer, so the box is only said.
  if (gTerminationSignal != 0) {
    std::fprintf(stderr, "qel: %s: %s (not shown: the program is ending)\n", caption.c_str(), text.c_str());
    return Answered(fallback);
  }
  const int length = std::snprintf(gBoxLine, sizeof gBoxLine, "qel: %s: %s (the program was ended while this was shown)\n",
                                   caption.c_str(), text.c_str());
  gBoxLineLength = std::clamp(length, 0, int(sizeof gBoxLine) - 1);
  const SDL_MessageBoxButtonData yesNo[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "はい"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "いいえ"},
  };
  const SDL_MessageBoxButtonData ok[1] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
  SDL_MessageBoxData box{};
  box.flags = (buttons == MessageButtons::kYesNo ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_ERROR) |
              SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = window_;
  box.title = caption.c_str();
  box.message = text.c_str();
  box.numbuttons = buttons == MessageButtons::kYesNo ? 2 : 1;
  box.buttons = buttons == MessageButtons::kYesNo ? yesNo : ok;
  int pressed = -1;
  gBoxUp = 1;
  const int shown = SDL_ShowMessageBox(&box, &pressed);
  gBoxUp = 0;
  // Back from the box, the window is the player's again: without a window manager nothing would
  // hand it the keyboard back or say so, and the pointer may have moved while the box had it.
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  active_ = true;
  FollowPointer();
  if (shown != 0 || pressed < 0) return Answered(fallback);
  // The box swallowed the key releases; start clean so a held key is read afresh.
  std::fill(std::begin(keysHeld_), std::end(keysHeld_), uint8_t(0));
  std::fill(std::begin(keysTapped_), std::end(keysTapped_), uint8_t(0));
  buttonsHeld_ = 0;
  buttonsTapped_ = 0;
  return Answered(pressed);
}

std::u16string SdlPlatform::SjisToUtf16(std::string_view sjis) { return qel::SjisToUtf16(sjis); }
std::string SdlPlatform::SjisToUtf8(std::string_view sjis) { return qel::SjisToUtf8(sjis); }
std::string SdlPlatform::Utf8ToSjis(std::string_view utf8) { return qel::Utf8ToSjis(utf8); }

}  // namespace qel
