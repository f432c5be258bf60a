// The one door between the game and the machine: window, drawing, input, sound and data files.
//
// Every operation the game needs from the outside world is a virtual member of `Platform`.
// Two implementations exist: the SDL backend (sdl_platform.cpp, windowed or headless) and the
// recording fake (fake_platform.h) that unit tests drive. Nothing outside src/platform includes
// SDL, OpenAL, libpng, libjpeg, libvorbis or iconv.
//
// Handles are ints; -1 means failure. Handle 0 is never a valid handle, so tables can keep 0
// for "not loaded yet". Drawing with an invalid handle draws nothing.
#pragma once

#include <cstdint>      // fixed-width integers
#include <functional>   // the answer listener
#include <string>       // paths, converted text
#include <string_view>  // path and text arguments
#include <utility>      // move
#include <vector>       // byte buffers

namespace qel {

// Key numbering used by the game (the classic PC scan-code set).
namespace key {
inline constexpr int kEscape = 0x01;
inline constexpr int k1 = 0x02;  // digits 1..9 are 0x02..0x0A, 0 is 0x0B
inline constexpr int k0 = 0x0B;
inline constexpr int kBack = 0x0E;
inline constexpr int kTab = 0x0F;
inline constexpr int kQ = 0x10;
inline constexpr int kW = 0x11;
inline constexpr int kE = 0x12;
inline constexpr int kR = 0x13;
inline constexpr int kT = 0x14;
inline constexpr int kY = 0x15;
inline constexpr int kU = 0x16;
inline constexpr int kI = 0x17;
inline constexpr int kO = 0x18;
inline constexpr int kP = 0x19;
inline constexpr int kReturn = 0x1C;
inline constexpr int kLControl = 0x1D;
inline constexpr int kA = 0x1E;
inline constexpr int kS = 0x1F;
inline constexpr int kD = 0x20;
inline constexpr int kF = 0x21;
inline constexpr int kG = 0x22;
inline constexpr int kH = 0x23;
inline constexpr int kJ = 0x24;
inline constexpr int kK = 0x25;
inline constexpr int kL = 0x26;
inline constexpr int kLShift = 0x2A;
inline constexpr int kZ = 0x2C;
inline constexpr int kX = 0x2D;
inline constexpr int kC = 0x2E;
inline constexpr int kV = 0x2F;
inline constexpr int kB = 0x30;
inline constexpr int kN = 0x31;
inline constexpr int kM = 0x32;
inline constexpr int kRShift = 0x36;
inline constexpr int kLAlt = 0x38;
inline constexpr int kSpace = 0x39;
inline constexpr int kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr int kF6 = 0x40;
inline constexpr int kF10 = 0x44;
inline constexpr int kF11 = 0x57;
inline constexpr int kF12 = 0x58;
inline constexpr int kNumpadEnter = 0x9C;
inline constexpr int kRControl = 0x9D;
inline constexpr int kRAlt = 0xB8;
inline constexpr int kHome = 0xC7;
inline constexpr int kUp = 0xC8;
inline constexpr int kPageUp = 0xC9;
inline constexpr int kLeft = 0xCB;
inline constexpr int kRight = 0xCD;
inline constexpr int kEnd = 0xCF;
inline constexpr int kDown = 0xD0;
inline constexpr int kPageDown = 0xD1;
inline constexpr int kInsert = 0xD2;
inline constexpr int kDelete = 0xD3;
}  // namespace key

// Key code for a script name (ESCAPE, F6, LCTRL, UP, A, 7, ..., or any code as KEY_0x1C); -1 when
// unknown.
int KeyCodeFromName(std::string_view name);
// The script name of a key code: its name when it has one, else "KEY_0xNN".
std::string KeyName(int code);

// Direction and button bits of the keyboard-plus-first-pad device.
namespace pad {
inline constexpr int kDown = 1;
inline constexpr int kLeft = 2;
inline constexpr int kRight = 4;
inline constexpr int kUp = 8;
inline constexpr int kButton1 = 16;  // buttons 1..10 are 16 << 0 .. 16 << 9 (keys Z X C A S D Q W Esc Space)
inline constexpr int kButtonCount = 10;  // on a game controller: A B X Y LB RB Back Start, the two stick clicks
inline constexpr int kBackButton = kButton1 << 6;  // a controller's Back (or View, or Select) button
inline constexpr int kStickFull = 1000;  // a stick pushed all the way
inline constexpr int kStickHalf = 500;   // half way: the stick counts as a direction
}  // namespace pad

// Pad bit for a controller button name (A, B, X, Y, LB, RB, BACK, START, LS, RS, and the d-pad's
// UP, DOWN, LEFT, RIGHT); 0 when unknown.
int PadBitFromName(std::string_view name);
// The name of a pad bit (the first of several); "" for none.
std::string_view PadBitName(int bit);

// The first game controller as it is now: buttons and d-pad as pad bits, the sticks -1000 .. 1000
// (x to the right, y downwards). Replays feed one the same way.
struct ControllerState {
  int buttons = 0;  // pad::kButton1 << i for the buttons, pad::kUp .. kRight for the d-pad
  int leftX = 0, leftY = 0;
  int rightX = 0, rightY = 0;
  // The pad bits the controller adds to the keyboard's: its buttons and its d-pad. (The left stick
  // moves the game's pointer instead.)
  int PadBits() const { return buttons; }
};

// Mouse button bits.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;

// Blend modes of SetBlend.
enum class Blend { kNone = 0, kAlpha = 1, kAdd = 2 };

// How a sound is played.
enum class PlayMode { kOnce = 1, kLoop = 3 };

// Buttons of a modal message box.
enum class MessageButtons { kOk, kYesNo };

// Everything the window needs to know before it opens.
struct PlatformSetup {
  std::string caption = "Velnora(ver1.0.0)";
  bool fullScreen = false;
  bool headless = false;          // dummy video driver, software renderer, null audio
  bool paced = true;              // headless only: false runs on a virtual clock that never waits
};

// One synthetic input change, fed by replays and demos (qel-tool's input files).
struct InputEvent {
  enum class Kind { kMove, kPress, kRelease, kWheel, kKeyDown, kKeyUp, kAnswer, kFocus, kPadDown, kPadUp, kStick };
  Kind kind = Kind::kMove;
  int x = 0, y = 0;  // kMove: logical position; kStick: the stick, -1000 .. 1000
  int button = 0;    // kPress / kRelease: kMouseLeft or kMouseRight; kPadDown / kPadUp: a pad bit
  int stick = 0;     // kStick: 0 the left stick, 1 the right one
  int wheel = 0;     // kWheel: +1 up, -1 down
  int key = 0;       // kKeyDown / kKeyUp: key code
  int answer = 0;    // kAnswer: 0 first button (yes/OK), 1 second (no)
  bool focused = true;  // kFocus: the window has the keyboard focus again (false: it lost it)
};

// Backends take the game root (the folder holding data, resource, bgm and save) in their
// constructor; files, text conversion and GameRoot work before Init and without it.
class Platform {
 public:
  virtual ~Platform() = default;

  // ---- life cycle and frame -------------------------------------------------------------
  // Opens the window (or the headless surface) and audio. False when that fails.
  virtual bool Init(const PlatformSetup& setup) = 0;
  // Closes everything Init opened. Safe to call twice.
  virtual void Shutdown() = 0;
  // Pumps window events; true when the window asks to quit.
  virtual bool ProcessMessages() = 0;
  // Clears the back buffer to black.
  virtual void ClearScreen() = 0;
  // Shows the back buffer.
  virtual void Flip() = 0;
  // Ends a frame without showing it: its drawing never reaches the screen (captures taken during
  // the frame still came out exact). The frame loop ends the frames it skips to catch up this way.
  virtual void DropFrame() = 0;
  // Milliseconds since an arbitrary start.
  virtual int Millis() = 0;
  // Gives the processor away for about `ms` milliseconds.
  virtual void Sleep(int ms) = 0;
  // Frame pacing on a fixed schedule: each frame's deadline lies `frameMs` milliseconds after the
  // previous one. Returns once the deadline has passed (at once on the first call, which starts the
  // schedule) with how many milliseconds the loop is behind it, 0 when on time. A loop more than
  // `maxLagMs` behind starts a new schedule from now: that time is given up, not made up. Sleeps
  // rather than spins for all but the last moment.
  virtual int PaceFrame(int frameMs, int maxLagMs) = 0;

  // ---- images ---------------------------------------------------------------------------
  virtual int LoadImage(std::string_view path) = 0;                    // PNG or JPEG
  virtual void ReleaseImage(int image) = 0;                            // sub-images stay valid: they keep the pixels
  virtual int DeriveImage(int x, int y, int w, int h, int source) = 0;  // shares the parent's pixels
  virtual int MakeScreenImage() = 0;                                   // 1280 x 720 drawable image, no alpha
  virtual void CaptureScreen(int image) = 0;                           // back buffer -> drawable image
  virtual bool ImageSize(int image, int* w, int* h) = 0;

  // ---- drawing --------------------------------------------------------------------------
  virtual void DrawImage(int x, int y, int image, bool transparent) = 0;
  virtual void DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) = 0;
  virtual void DrawImageRotated(double cx, double cy, double scale, double angle, int image,
                                bool transparent, bool flip) = 0;
  virtual void DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image,
                             bool transparent) = 0;
  virtual void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) = 0;
  virtual void DrawDebugText(int x, int y, std::string_view ascii, uint32_t color) = 0;
  static uint32_t Color(int r, int g, int b) {
    return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255);
  }
  virtual void SetBlend(Blend mode, int param) = 0;  // param clamped to 0..255
  virtual void SetBrightness(int r, int g, int b) = 0;
  virtual void SetFilter(int filter) = 0;  // 0 nearest, 1 bilinear

  // Masks: a mask screen the size of the screen; while the mask is on, drawing reaches only
  // the pixels the mask screen leaves open. A mask image is a picture whose dark pixels block
  // and whose light pixels leave open; with transparency mode 1 its white pixels are skipped.
  virtual int LoadMask(std::string_view path) = 0;
  virtual void ReleaseMask(int mask) = 0;
  virtual void DrawMask(int x, int y, int mask, int transMode) = 0;
  virtual void SetMaskEnabled(bool on) = 0;
  virtual bool CreateMaskScreen() = 0;  // all open
  virtual void DeleteMaskScreen() = 0;

  // ---- input (read the state as of the last ProcessMessages) ---------------------------
  virtual bool KeyHeld(int code) = 0;
  virtual void AllKeys(uint8_t keys[256]) = 0;
  virtual int PadBits() = 0;                        // keyboard plus first pad
  virtual void AnalogStick(int* x, int* y) = 0;     // -1000 .. 1000
  virtual void MousePosition(int* x, int* y) = 0;   // logical 1280 x 720
  virtual int MouseButtons() = 0;                   // kMouseLeft | kMouseRight
  virtual int WheelNotches() = 0;                   // since the last call; cleared on read
  virtual bool WindowActive() = 0;
  // The first game controller (with what replays fed); all zero without one.
  virtual ControllerState Controller() = 0;
  // Shows or hides the system's mouse cursor over the window (the game draws its own pointer
  // while a controller or the keys move it).
  virtual void ShowSystemCursor(bool on) = 0;
  // Applies a synthetic input change as if the user had made it.
  virtual void FeedInput(const InputEvent& event) = 0;

  // ---- data files (archive-aware; paths use backslashes, "data\\event\\stage.txt") -----
  virtual int FileOpen(std::string_view path) = 0;
  virtual bool FileEof(int file) = 0;
  // Reads one line (ended by CR LF only) into buf, at most size - 1 bytes, NUL-terminated.
  // A longer line is cut and its remainder read as the next line. Returns the bytes stored, -1 at end.
  virtual int FileReadLine(int file, char* buf, int size) = 0;
  virtual void FileClose(int file) = 0;
  virtual long long FileSize(std::string_view path) = 0;  // -1 when absent
  // The whole file; false when absent.
  virtual bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out) = 0;
  // The game root folder.
  virtual const std::string& GameRoot() const = 0;
  // The folder that holds the record files themselves: "save" under the game root unless the
  // program chose another one (the player's data folder, --save-dir, a replay's scratch folder).
  std::string SaveFolder() const {
    if (!saveFolder_.empty()) return saveFolder_;
    const std::string& root = GameRoot();
    return root.empty() ? "save" : root + (root.back() == '/' ? "save" : "/save");
  }
  void SetSaveFolder(std::string folder) { saveFolder_ = std::move(folder); }
  // Records in "<folder>/save", laid out as in a game folder; "" goes back to the game root's.
  void SetRecordRoot(const std::string& folder) { SetSaveFolder(folder.empty() ? "" : folder + "/save"); }

  // ---- sound ----------------------------------------------------------------------------
  virtual int LoadSound(std::string_view path) = 0;  // Ogg Vorbis
  virtual void ReleaseSound(int sound) = 0;
  virtual void PlaySound(int sound, PlayMode mode, bool restart) = 0;
  virtual void StopSound(int sound) = 0;
  virtual bool SoundPlaying(int sound) = 0;
  virtual void SetSoundVolume(int sound, int volume) = 0;  // 0..255
  virtual void SetMusicVolume(int volume) = 0;             // 0..255
  virtual void SetLoopPointMs(int sound, int ms) = 0;
  virtual void SetLoopPointSamples(int sound, int samples) = 0;
  virtual int GetPlayPosition(int sound) = 0;  // samples
  virtual void SetPlayPosition(int sound, int samples) = 0;

  // ---- system ---------------------------------------------------------------------------
  // Window or full screen (the desktop's resolution); the picture keeps its shape either way.
  virtual void SetFullScreen(bool on) = 0;
  // Modal message box; returns 0 for the first button (OK / yes), 1 for the second (no).
  virtual int MessageBox(std::string_view textSjis, std::string_view captionSjis,
                         MessageButtons buttons) = 0;
  // Told every answer a message box returns (a session recording keeps them).
  void SetAnswerListener(std::function<void(int answer)> listener) { answerListener_ = std::move(listener); }
  // Shift-JIS (code page 932) <-> UTF-16 / UTF-8. Bytes that are no valid character become '?'.
  virtual std::u16string SjisToUtf16(std::string_view sjis) = 0;
  virtual std::string SjisToUtf8(std::string_view sjis) = 0;
  virtual std::string Utf8ToSjis(std::string_view utf8) = 0;

  // ---- headless extras (no-ops in a window) ---------------------------------------------
  // Whether this frame's drawing must reach pixels. Frames that nobody looks at may skip it;
  // captures still come out exact (the backend replays the frame's drawing when asked).
  virtual void SetRasterize(bool on) = 0;
  // Writes the back buffer as drawn so far this frame to a PNG file.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Whether any picture drawn from now on may still be looked at. A run that will take no more
  // screenshots says no, and its drawing then costs nothing: draws are dropped, captures keep
  // nothing and the screen stays black.
  virtual void SetPicturesWanted(bool on) { (void)on; }

 protected:
  // Backends return every message-box answer through this.
  int Answered(int answer) {
    if (answerListener_) answerListener_(answer);
    return answer;
  }

 private:
  std::string saveFolder_;
  std::function<void(int answer)> answerListener_;
};

}  // namespace qel
