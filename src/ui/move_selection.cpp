#include "ui/move_selection.h"

#include <algorithm>  // min, max

#include "app/world.h"
#include "data/game_ids.h"

namespace qel {
namespace {

// Wraps a page or list index that stepped outside 0..limit to the other end.
int Wrap(int value, int limit) {
  if (value < 0) return limit;
  if (value > limit) return 0;
  return value;
}

// The cursor sounds: forward is effect 33, backward 34; a move by lists alone says nothing here.
int CursorSound(int itemStep, int windowStep, int pageStep) {
  if (itemStep > 0 || windowStep > 0 || pageStep > 0) return ids::se::kCursorNext;
  if (itemStep < 0 || windowStep < 0 || pageStep < 0) return ids::se::kCursorBack;
  return 0;
}

// Keeps the list's row inside its window and its cursor on an item.
void ClampList(SelectionList& list) {
  list.row = std::min(list.row, list.rows);
  if (list.cursor > list.last) {
    list.cursor = list.last;
    list.row = std::min(list.rows, list.last);
  }
  if (list.cursor < 0) {
    list.cursor = 0;
    list.row = 0;
  }
  list.cursor = std::max(list.cursor, list.row);
}

}  // namespace

void MoveSelection(World& world, SceneStateBlock& block, int itemStep, int windowStep, int listStep, int pageStep,
                   int sound) {
  SelectionLists& sel = block.selection;
  SelectionList& before = sel.Current();

  if (sound > 0) {
    world.PlaySe(sound);
  } else if (sound == kMoveCursorSound) {
    if (const int effect = CursorSound(itemStep, windowStep, pageStep); effect > 0) world.PlaySe(effect);
  }
  if (listStep != 0) {
    if (sound != kMoveSilent) world.PlaySe(listStep > 0 ? ids::se::kListNext : ids::se::kListBack);
    // A direction held through a list change waits before it repeats.
    world.input.HoldRepeats();
  }

  before.cursor += itemStep;
  before.row += itemStep;
  before.cursor += windowStep * (before.rows + 1);

  sel.currentList = Wrap(sel.currentList + listStep, sel.listLimit);
  sel.currentPage = Wrap(sel.currentPage + pageStep, sel.pageLimit);
  SelectionList& after = sel.Current();
  if (listStep > 0) after.cursor = after.row = 0;

  ClampList(after);
  sel.HighlightSelected();
}

}  // namespace qel
