/*
 * A recording test double for the platform interface. Each call with a visible effect is logged as
 * a formatted line in `calls`, and `CountCalls` counts those lines by prefix. The clock `now`
 * moves only through `Millis`, `Flip` and `Sleep`, so frame pacing can be run deterministically.
 * Images, masks and sounds all take handles from the one counter `nextHandle_`, so no two handles
 * are equal. Input arrives through `FeedInput`, and message box answers are taken from a queue.
 * The `failInit`, `failImageLoads` and `failSoundLoads` flags turn the matching calls into
 * failures.
 */
#include "platform/fake_platform.h"

#include <cstdio>   // snprintf
#include <cstring>  // memcpy

#include "platform/sjis.h"

namespace qel {
namespace {

// The result is cut to 255 characters.
std::string Format(const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

}  // namespace

// This is a pure prefix match, so "DrawImage" also counts DrawImageStretched, DrawImageRotated and
// DrawImagePart lines.
int FakePlatform::CountCalls(std::string_view prefix) const {
  int n = 0;
  for (const std::string& c : calls)
    if (std::string_view(c).substr(0, prefix.size()) == prefix) ++n;
  return n;
}

bool FakePlatform::Init(const PlatformSetup& setup) {
  // The call is recorded even when `failInit` makes it fail.
  Record(Format("Init %d %d", setup.fullScreen ? 1 : 0, setup.headless ? 1 : 0));
  return !failInit;
}

void FakePlatform::Flip() {
  ++flips;
  // Each flip moves the clock by `flipMs`.
  now += flipMs;
  Record("Flip");
}

void FakePlatform::DropFrame() {
  ++droppedFrames;
  Record("DropFrame");
}

int FakePlatform::Millis() {
  // Every read moves the clock by `millisStep`, so time passes between reads even without
  // sleeping.
  now += millisStep;
  return now;
}

void FakePlatform::Sleep(int ms) {
  // Zero or negative sleeps change nothing.
  if (ms > 0) {
    now += ms;
    sleptMs += ms;
  }
}

// Tracing with frameMs 16 and lastPace 100: a clock of 110 sleeps 6, sets lastPace to 116 and
// returns 0. A clock of 130 returns 14 late and sets lastPace to 116, so the next frame catches
// up.
int FakePlatform::PaceFrame(int frameMs, int maxLagMs) {
  const int clock = Millis();
  if (lastPace < 0) {
    lastPace = clock;
    return 0;
  }
  const int deadline = lastPace + frameMs;
  if (clock < deadline) {
    Sleep(deadline - clock);
    lastPace = deadline;
    return 0;
  }
  // With maxLagMs 50, deadline 116 and clock 200, the lag of 84 exceeds 50, so the pace resets to
  // 200 instead of trying to catch up.
  lastPace = clock - deadline > maxLagMs ? clock : deadline;
  return clock - deadline;
}

int FakePlatform::LoadImage(std::string_view path) {
  Record("LoadImage " + std::string(path));
  if (failImageLoads) return -1;
  return nextHandle_++;
}

void FakePlatform::ReleaseImage(int image) { Record(Format("ReleaseImage %d", image)); }

int FakePlatform::DeriveImage(int x, int y, int w, int h, int source) {
  // A zero or negative source gets no handle, and nothing is recorded.
  if (source <= 0) return -1;
  const int h2 = nextHandle_++;
  // The size is stored so `ImageSize` reports it.
  imageSizes[h2] = {w, h};
  Record(Format("DeriveImage %d %d %d %d %d -> %d", x, y, w, h, source, h2));
  return h2;
}

int FakePlatform::MakeScreenImage() {
  const int h = nextHandle_++;
  imageSizes[h] = {1280, 720};
  Record(Format("MakeScreenImage -> %d", h));
  return h;
}

void FakePlatform::CaptureScreen(int image) { Record(Format("CaptureScreen %d", image)); }

// The handle is not checked against loaded images. Positive handles with no stored size, such as
// those from `LoadImage`, report 32×32.
bool FakePlatform::ImageSize(int image, int* w, int* h) {
  if (image <= 0) return false;
  auto it = imageSizes.find(image);
  *w = it == imageSizes.end() ? 32 : it->second.first;
  *h = it == imageSizes.end() ? 32 : it->second.second;
  return true;
}

void FakePlatform::DrawImage(int x, int y, int image, bool transparent) {
  Record(Format("DrawImage %d %d %d %d", x, y, image, transparent ? 1 : 0));
}

void FakePlatform::DrawImageStretched(int x1, int y1, int x2, int y2, int image, bool transparent) {
  Record(Format("DrawImageStretched %d %d %d %d %d %d", x1, y1, x2, y2, image, transparent ? 1 : 0));
}

void FakePlatform::DrawImageRotated(double cx, double cy, double scale, double angle, int image,
                                    bool transparent, bool flip) {
  Record(Format("DrawImageRotated %.2f %.2f %.3f %.3f %d %d %d", cx, cy, scale, angle, image, transparent ? 1 : 0,
                flip ? 1 : 0));
}

void FakePlatform::DrawImagePart(int x, int y, int srcX, int srcY, int w, int h, int image, bool transparent) {
  Record(Format("DrawImagePart %d %d %d %d %d %d %d %d", x, y, srcX, srcY, w, h, image, transparent ? 1 : 0));
}

void FakePlatform::DrawBox(int x1, int y1, int x2, int y2, uint32_t color, bool filled) {
  // The color is logged as at least six hex digits.
  Record(Format("DrawBox %d %d %d %d %06x %d", x1, y1, x2, y2, unsigned(color), filled ? 1 : 0));
}

void FakePlatform::DrawDebugText(int x, int y, std::string_view ascii, uint32_t color) {
  // Only the position and text are recorded, not the color.
  Record(Format("DrawDebugText %d %d ", x, y) + std::string(ascii));
}

void FakePlatform::SetBlend(Blend mode, int param) {
  // The recorded param is clamped to 0..255.
  Record(Format("SetBlend %d %d", int(mode), param < 0 ? 0 : param > 255 ? 255 : param));
}

void FakePlatform::SetBrightness(int r, int g, int b) { Record(Format("SetBrightness %d %d %d", r, g, b)); }

void FakePlatform::SetFilter(int filter) { Record(Format("SetFilter %d", filter)); }

int FakePlatform::LoadMask(std::string_view path) {
  Record("LoadMask " + std::string(path));
  return failImageLoads ? -1 : nextHandle_++;
}

void FakePlatform::ReleaseMask(int mask) { Record(Format("ReleaseMask %d", mask)); }

void FakePlatform::DrawMask(int x, int y, int mask, int transMode) {
  Record(Format("DrawMask %d %d %d %d", x, y, mask, transMode));
}

void FakePlatform::SetMaskEnabled(bool on) { Record(Format("SetMaskEnabled %d", on ? 1 : 0)); }

bool FakePlatform::CreateMaskScreen() {
  Record("CreateMaskScreen");
  return true;
}

void FakePlatform::DeleteMaskScreen() { Record("DeleteMaskScreen"); }

void FakePlatform::AllKeys(uint8_t out[256]) { std::memcpy(out, keys, 256); }

// Returns the notches gathered since the last call and resets them.
int FakePlatform::WheelNotches() {
  const int w = wheel;
  wheel = 0;
  return w;
}

// Mouse and pad buttons are bit masks. Keys outside 0..255 are ignored, and stick 0 is the left
// stick while any other is the right.
void FakePlatform::FeedInput(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::kMove: mouseX = e.x, mouseY = e.y; break;
    case InputEvent::Kind::kPress: mouseButtons |= e.button; break;
    case InputEvent::Kind::kRelease: mouseButtons &= ~e.button; break;
    case InputEvent::Kind::kWheel: wheel += e.wheel; break;
    case InputEvent::Kind::kKeyDown:
      if (e.key >= 0 && e.key < 256) keys[e.key] = 1;
      break;
    case InputEvent::Kind::kKeyUp:
      if (e.key >= 0 && e.key < 256) keys[e.key] = 0;
      break;
    case InputEvent::Kind::kAnswer: answers.push_back(e.answer); break;
    case InputEvent::Kind::kFocus: windowActive = e.focused; break;
    case InputEvent::Kind::kPadDown: controller.buttons |= e.button; break;
    case InputEvent::Kind::kPadUp: controller.buttons &= ~e.button; break;
    case InputEvent::Kind::kStick:
      (e.stick == 0 ? controller.leftX : controller.rightX) = e.x;
      (e.stick == 0 ? controller.leftY : controller.rightY) = e.y;
      break;
  }
}

int FakePlatform::LoadSound(std::string_view path) {
  Record("LoadSound " + std::string(path));
  if (failSoundLoads) return -1;
  const int h = nextHandle_++;
  sounds[h] = SoundState{};
  return h;
}

void FakePlatform::ReleaseSound(int sound) {
  Record(Format("ReleaseSound %d", sound));
  sounds.erase(sound);
}

void FakePlatform::PlaySound(int sound, PlayMode mode, bool restart) {
  // The call is logged even for an unknown handle. The mode is only logged, and a restart resets
  // the position.
  Record(Format("PlaySound %d %s%s", sound, mode == PlayMode::kLoop ? "loop" : "once", restart ? " restart" : ""));
  auto it = sounds.find(sound);
  if (it == sounds.end()) return;
  it->second.playing = true;
  if (restart) it->second.position = 0;
}

void FakePlatform::StopSound(int sound) {
  Record(Format("StopSound %d", sound));
  auto it = sounds.find(sound);
  if (it != sounds.end()) it->second.playing = false;
}

bool FakePlatform::SoundPlaying(int sound) {
  auto it = sounds.find(sound);
  return it != sounds.end() && it->second.playing;
}

void FakePlatform::SetSoundVolume(int sound, int volume) {
  Record(Format("SetSoundVolume %d %d", sound, volume));
  auto it = sounds.find(sound);
  if (it != sounds.end()) it->second.volume = volume;
}

void FakePlatform::SetMusicVolume(int volume) {
  Record(Format("SetMusicVolume %d", volume));
  masterVolume = volume;
}

void FakePlatform::SetLoopPointMs(int sound, int ms) {
  Record(Format("SetLoopPointMs %d %d", sound, ms));
  auto it = sounds.find(sound);
  if (it != sounds.end()) it->second.loopMs = ms;
}

void FakePlatform::SetLoopPointSamples(int sound, int samples) {
  Record(Format("SetLoopPointSamples %d %d", sound, samples));
  auto it = sounds.find(sound);
  if (it != sounds.end()) it->second.loopSamples = samples;
}

int FakePlatform::GetPlayPosition(int sound) {
  auto it = sounds.find(sound);
  return it == sounds.end() ? 0 : it->second.position;
}

void FakePlatform::SetPlayPosition(int sound, int samples) {
  Record(Format("SetPlayPosition %d %d", sound, samples));
  auto it = sounds.find(sound);
  if (it != sounds.end()) it->second.position = samples;
}

// The texts are kept as UTF-8. The next queued answer is used; with none queued, the answer is 0
// for an OK box and 1 otherwise, passed through `Answered`.
int FakePlatform::MessageBox(std::string_view textSjis, std::string_view captionSjis, MessageButtons buttons) {
  messageBoxes.push_back({qel::SjisToUtf8(textSjis), qel::SjisToUtf8(captionSjis), buttons});
  if (answers.empty()) return Answered(buttons == MessageButtons::kOk ? 0 : 1);
  const int a = answers.front();
  answers.pop_front();
  return Answered(a);
}

std::u16string FakePlatform::SjisToUtf16(std::string_view sjis) { return qel::SjisToUtf16(sjis); }
std::string FakePlatform::SjisToUtf8(std::string_view sjis) { return qel::SjisToUtf8(sjis); }
std::string FakePlatform::Utf8ToSjis(std::string_view utf8) { return qel::Utf8ToSjis(utf8); }

// Nothing is written; the call is recorded and reported as failed.
bool FakePlatform::SaveScreenshot(const std::string& pngPath) {
  Record("SaveScreenshot " + pngPath);
  return false;
}

}  // namespace qel
