// Scripted input for replays: one event per line, "FRAME ACTION ARGS", '#' starts a comment.
//
//   move X Y              the pointer moves to (X, Y) in 1280 x 720 coordinates
//   press left|right      a mouse button goes down
//   release left|right    a mouse button goes up
//   click left|right X Y  move, press at FRAME, release at FRAME + 3 (FRAME at most 2147483644)
//   wheel up|down         one wheel notch
//   keydown NAME          a key goes down (ESCAPE, F6, F12, LCTRL, RCTRL, UP, DOWN, LEFT, RIGHT,
//   keyup NAME            RETURN, SPACE, letters, digits)
//   answer yes|no         answers the next message box
//   focus lost|back       the window loses or regains the keyboard focus
//   seed N                (frame 0 only) the game's seed, used when the run names none
//   end                   the last frame of a recorded session: the replay stops after it
//   pad BUTTON down|up    a game controller's button goes down or up (A, B, X, Y, LB, RB, BACK,
//                         START, LS, RS, and the d-pad's UP, DOWN, LEFT, RIGHT)
//   stick [left|right] X Y  a controller stick rests at (X, Y), each -1000 .. 1000 (y downwards);
//                         the left one unless named
//
// An event of frame F is part of the input sampled for frame F (frame 0 is the loop's first).
#pragma once

#include <cstdint>      // the seed
#include <map>          // events by frame
#include <optional>     // the seed
#include <string>       // errors
#include <string_view>  // script text
#include <vector>       // events of one frame

#include "platform/platform.h"

namespace qel {

// The longest script read: a recorded session holds a few kilobytes an hour, so this is far beyond
// any session, and anything longer is not a script.
inline constexpr int64_t kMaxInputScriptBytes = int64_t(64) << 20;

// Reads the script file at `path` into `text`: a regular file or a pipe of at most
// kMaxInputScriptBytes. False with the reason in `why` for anything else (a folder, a device such
// as /dev/zero, a longer file or stream).
bool ReadInputScriptFile(const std::string& path, std::string* text, std::string* why);

class InputScript {
 public:
  // Parses a script; false with a message naming the line on the first bad line.
  bool Parse(std::string_view text, std::string* error);
  // The events of one frame, in script order.
  const std::vector<InputEvent>& EventsAt(int frame) const;
  bool empty() const { return events_.empty(); }
  // The seed the script names, if any.
  const std::optional<uint64_t>& seed() const { return seed_; }
  // The frame of the script's "end" line; -1 without one.
  int endFrame() const { return endFrame_; }

 private:
  std::map<int, std::vector<InputEvent>> events_;
  std::optional<uint64_t> seed_;
  int endFrame_ = -1;
};

}  // namespace qel
