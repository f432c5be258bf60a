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
//
// An event of frame F is part of the input sampled for frame F (frame 0 is the loop's first).
#pragma once

#include <map>          // events by frame
#include <string>       // errors
#include <string_view>  // script text
#include <vector>       // events of one frame

#include "platform/platform.h"

namespace qel {

class InputScript {
 public:
  // Parses a script; false with a message naming the line on the first bad line.
  bool Parse(std::string_view text, std::string* error);
  // The events of one frame, in script order.
  const std::vector<InputEvent>& EventsAt(int frame) const;
  bool empty() const { return events_.empty(); }

 private:
  std::map<int, std::vector<InputEvent>> events_;
};

}  // namespace qel
