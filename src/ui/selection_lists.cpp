/*
 * Keeps each selection list's highlight timers and the shared blink timer. Timers grow only
 * through HighlightSlot; reading through Highlight never grows them. TickTimers runs the timers
 * down once per frame and restarts the cursor item's flash once both its timer and the blink timer
 * are out.
 */
#include "ui/selection_lists.h"

#include <algorithm>  // fill

namespace qel {

double SelectionList::Highlight(int item) const {
  if (item < 0 || item >= int(highlight_.size())) return 0;
  return highlight_[size_t(item)];
}

double* SelectionList::HighlightSlot(int item) {
  if (item < 0 || item >= kSelectionItemCapacity) return nullptr;
  // Growing pads with zeros, so every item up to this one gets a slot: asking for item 5 on an
  // empty list grows it to 6 timers, all 0 except the one written.
  if (item >= int(highlight_.size())) highlight_.resize(size_t(item) + 1, 0.0);
  return &highlight_[size_t(item)];
}

void SelectionList::ClearHighlights() { std::fill(highlight_.begin(), highlight_.end(), 0.0); }

void SelectionLists::ResetOnOpen() {
  for (SelectionList& list : lists) list.row = list.rows = list.cursor = 0;
  currentPage = 0;
  pageLimit = 0;
  SelectionList& current = Current();
  current.cursor = 0;
  current.last = 0;
  if (double* first = current.HighlightSlot(0)) *first = kHighlightFrames;
  currentList = 0;
  listLimit = 9;
  blinkTimer = 0;
}

void SelectionLists::TickTimers() {
  SelectionList& current = Current();
  // Only timers that were ever set can be above 0: the grown part covers every live one.
  const int end = std::min<int>(current.last + 1, int(current.highlights().size()));
  for (int item = 0; item < end; ++item) {
    double* timer = current.HighlightSlot(item);
    if (*timer > 0) *timer -= 1;
  }
  if (blinkTimer > 0) blinkTimer -= 1;
  // Highlight reads 0 for an item whose timer was never grown, so a newly reached cursor item also
  // flashes; += on that 0 gives the full 20 frames.
  if (current.Highlight(current.cursor) == 0 && blinkTimer == 0) {
    blinkTimer = kBlinkFrames;
    if (double* timer = current.HighlightSlot(current.cursor)) *timer += kHighlightFrames;
  }
}

void SelectionLists::HighlightSelected() {
  double* timer = Current().HighlightSlot(Current().cursor);
  if (timer && *timer == 0) *timer = kHighlightFrames;
  blinkTimer = kBlinkFrames;
}

}  // namespace qel
