#include "ui/pointer_targets.h"

#include <algorithm>  // max, min
#include <cstdlib>  // abs
#include <limits>   // the worst score

#include "ui/mouse_target.h"

namespace qel {
namespace {

constexpr int kScreenRight = 1279;
constexpr int kScreenBottom = 719;

// How far v lies outside [lo, hi]; 0 inside.
int Outside(int v, int lo, int hi) { return v < lo ? lo - v : v > hi ? v - hi : 0; }

}  // namespace

void PointerTargets::Add(const TargetRect& r) {
  // Only what is on the screen can be pointed at: a panel sliding in counts by its visible part.
  const TargetRect shown{std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, kScreenRight), std::min(r.y2, kScreenBottom)};
  if (shown.x1 <= shown.x2 && shown.y1 <= shown.y2) rects.push_back(shown);
}

void PointerTargets::AddDrawn(const PartsOfMouseTarget* targets, int count) {
  for (int i = 0; i < count; ++i) {
    const PartsOfMouseTarget& t = targets[i];
    if (t.visible && t.enabled && t.active && !t.notDrawn) Add({t.x1, t.y1, t.x2, t.y2});
  }
}

int TargetInDirection(const std::vector<TargetRect>& rects, int x, int y, int dx, int dy) {
  constexpr long long kNone = std::numeric_limits<long long>::max();
  int best = -1, bestInCone = -1;
  long long bestScore = kNone, bestInConeScore = kNone;
  for (size_t i = 0; i < rects.size(); ++i) {
    const TargetRect& r = rects[i];
    if (r.Contains(x, y)) continue;
    // Ahead: the centre lies further along the push than the point.
    const long long ahead = static_cast<long long>(r.CentreX() - x) * dx + static_cast<long long>(r.CentreY() - y) * dy;
    if (ahead <= 0) continue;
    // Aside: across the push, from the point to the rectangle's edge.
    const long long aside = dx != 0 ? Outside(y, r.y1, r.y2) : Outside(x, r.x1, r.x2);
    const long long score = ahead + 2 * aside;
    if (score < bestScore) bestScore = score, best = int(i);
    if (aside <= ahead && score < bestInConeScore) bestInConeScore = score, bestInCone = int(i);
  }
  return bestInCone >= 0 ? bestInCone : best;
}

int NearestTarget(const std::vector<TargetRect>& rects, int x, int y, int reach) {
  int best = -1;
  long long bestDistance = static_cast<long long>(reach) * reach;
  for (size_t i = 0; i < rects.size(); ++i) {
    const TargetRect& r = rects[i];
    const long long ox = Outside(x, r.x1, r.x2), oy = Outside(y, r.y1, r.y2);
    const long long d = ox * ox + oy * oy;
    if (d < bestDistance || (best < 0 && d == bestDistance)) {
      bestDistance = d;
      best = int(i);
    }
  }
  return best;
}

}  // namespace qel
