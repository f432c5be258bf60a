// The input of a whole session, kept as a replay script for `qel-tool run --input`.
//
// After each frame's input is sampled, the changes since the last frame become script lines
// (pointer moves, buttons, wheel notches, keys, controller buttons and sticks, window focus), as
// the machine reported them, before the pad pointer turned them into pointing; message-box answers are added as
// they are given. The script starts with the game's seed and ends, when the session ends, with an
// "end" line, so the replay of the same game folder from the same records plays the same frames.
//
// The text is always kept in memory (a few kilobytes an hour of play), in one buffer that is never
// moved, so that a fatal-signal handler may write it out as it stands; with StreamTo it is also
// written to a file as it grows, flushed every frame.
#pragma once

#include <atomic>   // the length a signal handler may read
#include <cstdint>  // the seed
#include <cstdio>   // the stream
#include <functional>  // the failure callback
#include <memory>   // the buffer
#include <string>   // lines and paths
#include <string_view>  // the text

#include "app/input_state.h"

namespace qel {

class SessionLog {
 public:
  // Room for about a thousand hours of ordinary play; what does not fit is dropped (the stream
  // still gets it).
  static constexpr size_t kCapacity = size_t(8) << 20;

  // `gameName` and `version` go into the heading comments.
  SessionLog(uint64_t seed, std::string_view gameName, std::string_view version);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  // Also writes the script to `path` (everything so far, then each line as it comes). False, with
  // the reason in `why`, when the file cannot be made, or when it is a file of something else (a
  // non-empty regular file that does not start as a session does): that is never overwritten.
  bool StreamTo(const std::string& path, std::string* why = nullptr);
  // Called once, with the reason, when a write to the stream fails (a full disk): the stream is
  // closed then, and the script goes on in memory only.
  std::function<void(const std::string& why)> onStreamFailed;
  // True once a write to the stream has failed.
  bool streamFailed() const { return streamFailed_; }
  // The file streamed to ("" without one).
  const std::string& streamPath() const { return streamPath_; }
  // The input sampled for `frame`.
  void Sampled(int frame, const InputState& in);
  // A message box answered during `frame` (0 first button, 1 second).
  void Answered(int frame, int answer);
  // The session ended after `frame`: the "end" line, in memory and in the stream.
  void Finish(int frame);

  // The script so far (without an end line unless Finish was called).
  std::string_view Text() const { return {buffer_.get(), length_.load(std::memory_order_acquire)}; }
  // Where a signal handler finds the script: the buffer and its length, and the last frame sampled.
  const char* Data() const { return buffer_.get(); }
  const std::atomic<size_t>& Length() const { return length_; }
  const std::atomic<int>& LastFrame() const { return lastFrame_; }

 private:
  void Add(const std::string& line);
  void Flush();
  void StreamFailed();

  std::unique_ptr<char[]> buffer_;
  std::atomic<size_t> length_{0};
  std::atomic<int> lastFrame_{0};
  std::FILE* stream_ = nullptr;
  std::string streamPath_;
  bool streamFailed_ = false;
  bool unflushed_ = false;
  bool first_ = true;
  // The input as last written.
  int mouseX_ = 0, mouseY_ = 0;
  bool left_ = false, right_ = false;
  ControllerState controller_;
  bool focused_ = true;
  uint8_t keys_[256] = {};
};

}  // namespace qel
