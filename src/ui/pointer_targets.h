// The places the pointer can land on this frame, for play with a controller or the keys alone.
//
// Every frame the scenes that take input list what can be clicked on them: the framework lists
// the mouse targets they drew, and a scene adds its other clickable places (floor cells, its own
// target arrays) while it draws. At the end of the frame the pad pointer jumps between them with
// the d-pad or the arrow keys and settles on the nearest one when the stick lets go.
#pragma once

#include <vector>  // the frame's rectangles

namespace qel {

class PartsOfMouseTarget;

// A rectangle, inclusive on all sides as mouse targets are.
struct TargetRect {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int CentreX() const { return (x1 + x2) / 2; }
  int CentreY() const { return (y1 + y2) / 2; }
  bool Contains(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  bool operator==(const TargetRect&) const = default;
};

struct PointerTargets {
  std::vector<TargetRect> rects;  // in the order they were listed

  void Clear() { rects.clear(); }
  // Adds the part of `r` on the screen; nothing when it lies wholly off it.
  void Add(const TargetRect& r);
  // The targets of an array that can be pointed at: shown, enabled, active and drawn this frame.
  void AddDrawn(const PartsOfMouseTarget* targets, int count);
};

// The target a push from (x, y) in direction (dx, dy) (each -1, 0 or 1, not both 0) lands on: of
// the targets that do not hold the point and whose centre lies ahead, the one with the smallest
// distance ahead plus twice the distance aside (measured to the rectangle's edge, 0 when the point
// is level with it), the first listed on a tie. Targets within 45 degrees of the push (no further
// aside than ahead) come first; only when there is none does one further aside count. -1 when none
// lies ahead.
int TargetInDirection(const std::vector<TargetRect>& rects, int x, int y, int dx, int dy);

// The target nearest to (x, y) measured to its edge (0 inside), when it lies within `reach`
// pixels; the first listed on a tie. -1 when none is that close.
int NearestTarget(const std::vector<TargetRect>& rects, int x, int y, int reach);

}  // namespace qel
