// The real machine: an SDL2 window (or a headless software surface), OpenAL Soft sound,
// the data files under the game root and their archives.
//
// Headless (PlatformSetup::headless): SDL's dummy video driver, the software renderer drawing
// into a 1280 x 720 surface, no sound device (sounds keep their bookkeeping but make no noise,
// see audio.h), no game controller, window always active, and message boxes answered from
// the queue of fed answers (else the second button) after printing the question to stderr.
// Drawing is recorded and reaches pixels only when SetRasterize(true) is on or a capture,
// screenshot or read-back needs them (see sdl_canvas.h). An unpaced headless run
// (PlatformSetup::paced false) keeps a virtual millisecond clock instead of the real one: it
// stands still while a frame runs and PaceFrame and Sleep move it forward at once, so replays
// see the same times whatever the machine's speed.
#pragma once

#include <chrono>       // the millisecond clock
#include <cstdint>      // key states, pixels
#include <deque>        // fed message-box answers
#include <memory>       // the canvas
#include <string>       // game root
#include <string_view>  // paths
#include <vector>       // pixels, file bytes

#include "platform/audio.h"
#include "platform/game_files.h"
#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct _SDL_GameController;
union SDL_Event;

namespace qel {

class SdlCanvas;

// Whether an OpenGL driver's GL_RENDERER string names a rasteriser that runs on the processor
// (Mesa's llvmpipe, softpipe, swrast), which the window passes over for SDL's software renderer.
bool IsSoftwareRasteriser(std::string_view glRenderer);

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(std::string gameRoot);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // ---- extras for tools and tests -------------------------------------------------------
  // The back buffer as drawn so far this frame, 1280 x 720 words 0xFFRRGGBB; false before Init.
  bool ReadBackBuffer(std::vector<uint32_t>* pixels);
  // Draw commands recorded this frame and not yet rasterised.
  size_t PendingDrawCommands() const;
  // Without a graphics card, composite in memory (the default) or leave all drawing to SDL's
  // software renderer, for comparing the two (set before Init).
  void ComposeInMemory(bool on) { composeInMemory_ = on; }
  // Headless: decode pictures when they are loaded rather than when first drawn (set before Init;
  // for runs that draw every frame).
  void DecodeOnLoad(bool on) { decodeOnLoad_ = on; }
  // How many bytes of decoded pictures no handle holds any more are kept for loading them again
  // (set before Init).
  void KeepReleasedPictures(size_t bytes) { keptPictureBytes_ = bytes; }
  // From now on, keep the processor milliseconds that making and showing the pixels of each shown
  // frame took (frames whose pixels were made only), with the frame's number counted from here.
  struct DrawTime {
    int frame;  // frames flipped or dropped since KeepDrawTimes
    double ms;
  };
  void KeepDrawTimes() {
    keepDrawTimes_ = true;
    framesKept_ = 0;
  }
  const std::vector<DrawTime>& DrawTimes() const { return drawTimes_; }
  // Read-backs of the renderer's back buffer since Init.
  uint64_t Readbacks() const;
  // Processor milliseconds of one full-screen alpha blend, drawn the way frames are (0 before Init).
  double FullScreenBlendMs();
  // The most memory the process has held in RAM at once since it started, in kilobytes.
  static long PeakResidentKb();
  // Whether sounds reach an output (false headless or without a device).
  bool SoundAudible() const { return audio_.Audible(); }
  // SDL's last complaint on this thread ("" for none), for checking that a step made none.
  static std::string SdlComplaint();
  static void ForgetSdlComplaint();

  // ---- Platform -------------------------------------------------------------------------
  bool Init(const PlatformSetup& setup) override;
  void Shutdown() override;
  bool ProcessMessages() override;
  void ClearScreen() override;
  void Flip() override;
  void DropFrame() override;
  int Millis() override;
  void Sleep(int ms) override;
  int PaceFrame(int frameMs, int maxLagMs) override;

  int LoadImage(std::string_view path) override;
  void ReleaseImage(int image) override;
  int DeriveImage(int x, int y, int w, int h, int source) override;
  int MakeScreenImage() override;
  void CaptureScreen(int image) override;
  bool ImageSize(int image, int* w, int* h) override;

  void DrawImage(int x, int y, int image, bool transparent) override;
  void DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) override;
  void DrawImageRotated(double cx, double cy, double scale, double angle, int image, bool transparent,
                        bool flip) override;
  void DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent) override;
  void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) override;
  void DrawDebugText(int x, int y, std::string_view ascii, uint32_t color) override;
  void SetBlend(Blend mode, int param) override;
  void SetBrightness(int r, int g, int b) override;
  void SetFilter(int filter) override;

  int LoadMask(std::string_view path) override;
  void ReleaseMask(int mask) override;
  void DrawMask(int x, int y, int mask, int transMode) override;
  void SetMaskEnabled(bool on) override;
  bool CreateMaskScreen() override;
  void DeleteMaskScreen() override;

  bool KeyHeld(int code) override;
  void AllKeys(uint8_t keys[256]) override;
  int PadBits() override;
  void AnalogStick(int* x, int* y) override;
  void MousePosition(int* x, int* y) override;
  int MouseButtons() override;
  int WheelNotches() override;
  bool WindowActive() override;
  ControllerState Controller() override;
  void ShowSystemCursor(bool on) override;
  void FeedInput(const InputEvent& event) override;

  int FileOpen(std::string_view path) override;
  bool FileEof(int file) override;
  int FileReadLine(int file, char* buf, int size) override;
  void FileClose(int file) override;
  long long FileSize(std::string_view path) override;
  bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out) override;
  const std::string& GameRoot() const override;

  int LoadSound(std::string_view path) override;
  void ReleaseSound(int sound) override;
  void PlaySound(int sound, PlayMode mode, bool restart) override;
  void StopSound(int sound) override;
  bool SoundPlaying(int sound) override;
  void SetSoundVolume(int sound, int volume) override;
  void SetMusicVolume(int volume) override;
  void SetLoopPointMs(int sound, int ms) override;
  void SetLoopPointSamples(int sound, int samples) override;
  int GetPlayPosition(int sound) override;
  void SetPlayPosition(int sound, int samples) override;

  int MessageBox(std::string_view textSjis, std::string_view captionSjis, MessageButtons buttons) override;
  std::u16string SjisToUtf16(std::string_view sjis) override;
  std::string SjisToUtf8(std::string_view sjis) override;
  std::string Utf8ToSjis(std::string_view utf8) override;
  void SetFullScreen(bool on) override;

  void SetRasterize(bool on) override { rasterize_ = on; }
  bool SaveScreenshot(const std::string& pngPath) override;
  void SetPicturesWanted(bool on) override;

 private:
  bool OpenWindow(const PlatformSetup& setup);
  bool OpenHeadlessSurface();
  void HandleEvent(const SDL_Event& event, bool* quit);
  void OpenFirstController();
  // Reads where the system's pointer is now, in 1280 x 720 coordinates.
  void FollowPointer();
  uint8_t KeyState(int code) const;
  void MarkModifiersTapped(const uint8_t held[256]);
  int KeyboardPadBits() const;

  GameFiles files_;
  AudioEngine audio_;
  std::chrono::steady_clock::time_point start_;

  bool sdlStarted_ = false;
  bool headless_ = false;
  bool rasterize_ = false;
  bool decodeOnLoad_ = false;
  bool composeInMemory_ = true;
  bool keepDrawTimes_ = false;
  std::vector<DrawTime> drawTimes_;
  int framesKept_ = 0;
  bool virtualClock_ = false;  // headless and unpaced
  bool virtualPaced_ = false;
  int virtualLastPace_ = 0;
  std::chrono::steady_clock::time_point lastPace_{};  // the last deadline
  std::chrono::steady_clock::duration spinMargin_ = std::chrono::microseconds(500);
  std::chrono::steady_clock::duration oversleep_ = std::chrono::microseconds(100);
  int virtualNow_ = 0;         // the virtual clock's milliseconds
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless drawing surface
  size_t keptPictureBytes_ = size_t(32) << 20;
  std::unique_ptr<SdlCanvas> canvas_;
  _SDL_GameController* controller_ = nullptr;  // the first controller found plays
  ControllerState controllerFed_;             // from FeedInput
  bool cursorShown_ = true;
  // The window's place and size before full screen, put back on leaving it.
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;

  uint8_t keysHeld_[256] = {};  // from the keyboard
  uint8_t keysTapped_[256] = {};  // went down since the keys were last read (AllKeys)
  uint8_t keysFed_[256] = {};   // from FeedInput
  int mouseX_ = 0;
  int mouseY_ = 0;
  int buttonsHeld_ = 0;
  int buttonsTapped_ = 0;  // went down since MouseButtons was last read
  int buttonsFed_ = 0;
  int wheel_ = 0;
  bool active_ = true;
  bool focusFed_ = true;  // a replay's window focus (recorded sessions)
  std::deque<int> answers_;  // fed message-box answers
  int musicVolume_ = 255;    // kept for the game to read back through its own state; nothing scales by it
};

}  // namespace qel
