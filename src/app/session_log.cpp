#include "app/session_log.h"

#include <cerrno>      // why a write failed
#include <cstring>     // memcpy, strerror
#include <filesystem>  // what is at the recording's path
#include <fstream>     // its first line

#include "platform/platform.h"

namespace qel {
namespace {

// Every script starts with this; a file that does not is no recording.
constexpr std::string_view kHeading = "# a qel session";

// True when `path` is a non-empty regular file that does not start as a script does (a save
// record, a text of the player's): a recording must not write over it.
bool HoldsSomethingElse(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 || ec) return false;
  std::ifstream in(path, std::ios::binary);
  std::string start(kHeading.size(), '\0');
  in.read(start.data(), std::streamsize(start.size()));
  return !in || start != kHeading;
}

}  // namespace

SessionLog::SessionLog(uint64_t seed, std::string_view gameName, std::string_view version)
    : buffer_(new char[kCapacity]) {  // left uninitialised: untouched pages cost no memory
  Add(std::string(kHeading) + ", replayable with: qel-tool run --root GAME --save-dir COPY --input THIS_FILE\n");
  Add("# (GAME: the game folder played; COPY: a copy of the save folder as it was at the start)\n");
  Add("# game: " + std::string(gameName) + "\n");
  Add("# version: " + std::string(version) + "\n");
  Add("0 seed " + std::to_string(seed) + "\n");
}

SessionLog::~SessionLog() {
  if (stream_) std::fclose(stream_);
}

bool SessionLog::StreamTo(const std::string& path, std::string* why) {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (HoldsSomethingElse(path)) {
    if (why) *why = "it exists and is not a recording (it is left as it is)";
    return false;
  }
  stream_ = std::fopen(path.c_str(), "w");
  if (!stream_) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  streamPath_ = path;
  streamFailed_ = false;
  const std::string_view text = Text();
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
    StreamFailed();
    return true;
  }
  unflushed_ = true;
  Flush();
  return true;
}

void SessionLog::Add(const std::string& line) {
  const size_t at = length_.load(std::memory_order_relaxed);
  if (at + line.size() <= kCapacity) {
    std::memcpy(buffer_.get() + at, line.data(), line.size());
    length_.store(at + line.size(), std::memory_order_release);
  }
  if (stream_) {
    if (std::fwrite(line.data(), 1, line.size(), stream_) != line.size()) return StreamFailed();
    unflushed_ = true;
  }
}

void SessionLog::Flush() {
  if (stream_ && unflushed_ && std::fflush(stream_) != 0) return StreamFailed();
  unflushed_ = false;
}

void SessionLog::StreamFailed() {
  const std::string why = std::strerror(errno);
  std::fclose(stream_);
  stream_ = nullptr;
  unflushed_ = false;
  streamFailed_ = true;
  if (onStreamFailed) onStreamFailed(why);
}

void SessionLog::Sampled(int frame, const InputState& in) {
  const std::string at = std::to_string(frame) + " ";
  // The replay's pointer starts wherever its platform puts it: the first frame always says where.
  // The machine's own input: the pad pointer makes the same pointer, clicks and notches of it again.
  const RawPointer& mouse = in.rawMouse;
  const bool left = (mouse.buttons & kMouseLeft) != 0, right = (mouse.buttons & kMouseRight) != 0;
  if (first_ || mouse.x != mouseX_ || mouse.y != mouseY_)
    Add(at + "move " + std::to_string(mouse.x) + " " + std::to_string(mouse.y) + "\n");
  if (left != left_) Add(at + (left ? "press" : "release") + " left\n");
  if (right != right_) Add(at + (right ? "press" : "release") + " right\n");
  for (int i = 0; i < mouse.wheel; ++i) Add(at + "wheel up\n");
  for (int i = 0; i < -mouse.wheel; ++i) Add(at + "wheel down\n");
  const ControllerState& pad = in.controller;
  for (int bit = 1; bit < (pad::kButton1 << pad::kButtonCount); bit <<= 1) {
    if ((pad.buttons & bit) != (controller_.buttons & bit))
      Add(at + "pad " + std::string(PadBitName(bit)) + ((pad.buttons & bit) ? " down\n" : " up\n"));
  }
  if (pad.leftX != controller_.leftX || pad.leftY != controller_.leftY)
    Add(at + "stick " + std::to_string(pad.leftX) + " " + std::to_string(pad.leftY) + "\n");
  if (pad.rightX != controller_.rightX || pad.rightY != controller_.rightY)
    Add(at + "stick right " + std::to_string(pad.rightX) + " " + std::to_string(pad.rightY) + "\n");
  controller_ = pad;
  for (int code = 0; code < 256; ++code) {
    if ((in.keys[code] != 0) != (keys_[code] != 0))
      Add(at + (in.keys[code] ? "keydown " : "keyup ") + KeyName(code) + "\n");
    keys_[code] = in.keys[code] != 0;
  }
  if (in.windowActive != focused_) Add(at + "focus " + (in.windowActive ? "back" : "lost") + "\n");
  first_ = false;
  mouseX_ = mouse.x, mouseY_ = mouse.y;
  left_ = left, right_ = right;
  focused_ = in.windowActive;
  lastFrame_.store(frame, std::memory_order_release);
  Flush();
}

void SessionLog::Answered(int frame, int answer) {
  Add(std::to_string(frame) + " answer " + (answer == 0 ? "yes" : "no") + "\n");
  Flush();
}

void SessionLog::Finish(int frame) {
  Add(std::to_string(frame) + " end\n");
  Flush();
}

}  // namespace qel
