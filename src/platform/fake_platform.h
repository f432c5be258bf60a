// A recording stand-in for the machine, for unit tests: it serves scripted input and a scripted
// clock, records every draw and sound call as a line of text, and reads real files under a
// game root (usually a temporary folder the test fills).
#pragma once

#include <deque>   // queued message-box answers
#include <map>     // image sizes
#include <string>  // recorded calls
#include <vector>  // recordings

#include "platform/game_files.h"
#include "platform/platform.h"

namespace qel {

struct RecordedMessageBox {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  MessageButtons buttons;
};

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(std::string gameRoot = ".") : files_(std::move(gameRoot)) {}

  // ---- what tests look at and set ------------------------------------------------------
  std::vector<std::string> calls;                  // "DrawImage 10 20 3 1", "PlaySound 4 loop restart" ...
  std::vector<RecordedMessageBox> messageBoxes;
  std::deque<int> answers;                         // next message-box answers; empty: second button
  int now = 0;                                     // the millisecond clock
  int millisStep = 0;                              // added to the clock on every Millis call
  bool quit = false;                               // ProcessMessages reports this
  bool failInit = false;
  bool failImageLoads = false;                     // LoadImage returns -1
  bool failSoundLoads = false;
  uint8_t keys[256] = {};
  int padBits = 0;                                 // the keyboard's part of the pad bits
  int stickX = 0, stickY = 0;
  ControllerState controller;                      // the first game controller
  bool systemCursor = true;
  int mouseX = 0, mouseY = 0;
  int mouseButtons = 0;
  int wheel = 0;
  bool windowActive = true;
  std::map<int, std::pair<int, int>> imageSizes;   // handle -> size; default 32 x 32
  int flips = 0;
  int droppedFrames = 0;
  int flipMs = 0;                                  // the clock moves this much while a frame is shown (a slow draw)
  int sleptMs = 0;
  int masterVolume = 0;

  // Number of recorded calls starting with `prefix`.
  int CountCalls(std::string_view prefix) const;
  void ClearCalls() { calls.clear(); }

  // ---- Platform -------------------------------------------------------------------------
  bool Init(const PlatformSetup& setup) override;
  void Shutdown() override { calls.push_back("Shutdown"); }
  bool ProcessMessages() override { return quit; }
  void ClearScreen() override { calls.push_back("ClearScreen"); }
  void Flip() override;
  void DropFrame() override;
  int Millis() override;
  void Sleep(int ms) override;
  int PaceFrame(int frameMs, int maxLagMs) override;
  int lastPace = -1;  // the deadline PaceFrame last waited for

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

  bool KeyHeld(int code) override { return code >= 0 && code < 256 && keys[code] != 0; }
  void AllKeys(uint8_t out[256]) override;
  int PadBits() override { return padBits | controller.PadBits(); }
  void AnalogStick(int* x, int* y) override { *x = stickX, *y = stickY; }
  void MousePosition(int* x, int* y) override { *x = mouseX, *y = mouseY; }
  int MouseButtons() override { return mouseButtons; }
  int WheelNotches() override;
  bool WindowActive() override { return windowActive; }
  ControllerState Controller() override { return controller; }
  void ShowSystemCursor(bool on) override { systemCursor = on; }
  void FeedInput(const InputEvent& event) override;

  int FileOpen(std::string_view path) override { return files_.Open(path); }
  bool FileEof(int file) override { return files_.Eof(file); }
  int FileReadLine(int file, char* buf, int size) override { return files_.ReadLine(file, buf, size); }
  void FileClose(int file) override { files_.Close(file); }
  long long FileSize(std::string_view path) override { return files_.Size(path); }
  bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out) override {
    return files_.ReadWhole(path, out);
  }
  const std::string& GameRoot() const override { return files_.Root(); }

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
  void SetFullScreen(bool on) override { Record(on ? "SetFullScreen 1" : "SetFullScreen 0"); }
  std::u16string SjisToUtf16(std::string_view sjis) override;
  std::string SjisToUtf8(std::string_view sjis) override;
  std::string Utf8ToSjis(std::string_view utf8) override;

  void SetRasterize(bool on) override { rasterize_ = on; }
  bool SaveScreenshot(const std::string& pngPath) override;
  bool rasterizing() const { return rasterize_; }

  // Per-sound state the tests can read.
  struct SoundState {
    bool playing = false;
    int volume = 255;
    int position = 0;
    int loopMs = 0;
    int loopSamples = 0;
  };
  std::map<int, SoundState> sounds;

 private:
  void Record(std::string line) { calls.push_back(std::move(line)); }

  GameFiles files_;
  int nextHandle_ = 1;
  bool rasterize_ = true;
};

}  // namespace qel
