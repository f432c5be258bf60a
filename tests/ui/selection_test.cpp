// Selection lists: the reset on opening, the per-frame timers and MoveSelection.
#include <gtest/gtest.h>

#include "data/game_ids.h"
#include "ui/move_selection.h"
#include "ui/selection_lists.h"
#include "ui_fixture.h"

namespace qel::testing {
namespace {

TEST(SelectionLists, ResetOnOpenBringsEveryListBackToItsFirstItem) {
  SelectionLists sel;
  // Every field is set to 7 so that any field the reset skips still shows it.
  for (SelectionList& l : sel.lists) l.row = l.rows = l.cursor = l.last = 7;
  sel.currentPage = 3, sel.pageLimit = 4, sel.currentList = 2, sel.listLimit = 1, sel.blinkTimer = 50;
  // The reset zeroes the position fields of every list, clears the page and list indices, and sets
  // listLimit to 9. Only the list that was current (list 2) also loses its item count and gets
  // item 0 highlighted at 20.
  sel.ResetOnOpen();
  for (const SelectionList& l : sel.lists) EXPECT_EQ(l.row + l.rows + l.cursor, 0);
  EXPECT_EQ(sel.currentPage + sel.pageLimit + sel.currentList, 0);
  EXPECT_EQ(sel.listLimit, 9);
  EXPECT_EQ(sel.blinkTimer, 0);
  EXPECT_EQ(sel.At(0, 2).last, 0) << "the list that was current";
  EXPECT_EQ(sel.At(0, 2).Highlight(0), 20);
  EXPECT_EQ(sel.At(0, 5).last, 7) << "other lists keep their item counts";
}

TEST(SelectionLists, TimersRunDownAndTheCursorItemFlashesAgain) {
  SelectionLists sel;
  SelectionList& l = sel.Current();
  l.last = 3;
  l.cursor = 2;
  *l.HighlightSlot(0) = 5;
  // Slot 0 starts at 5 and the cursor item at 20. After 199 ticks both have run down to 0, while
  // the blink timer is at 1. The 200th tick refills the blink to 200 and lights the cursor item at
  // 20 again.
  sel.HighlightSelected();  // item 2 at 20, blink 200
  for (int i = 0; i < 199; ++i) sel.TickTimers();
  EXPECT_EQ(l.Highlight(0), 0);
  EXPECT_EQ(l.Highlight(2), 0);
  EXPECT_EQ(sel.blinkTimer, 1);
  sel.TickTimers();
  EXPECT_EQ(sel.blinkTimer, 200);
  EXPECT_EQ(l.Highlight(2), 20);
}

TEST(SelectionLists, HighlightTimersGrowOnlyAsFarAsTheyAreUsed) {
  SelectionList l;
  // Reading past the stored timers gives 0 without growing them. Writing slot 3 grows storage to 4
  // entries. Slots 1000 and -1 give no slot.
  EXPECT_EQ(l.Highlight(500), 0);
  EXPECT_TRUE(l.highlights().empty());
  *l.HighlightSlot(3) = 1;
  EXPECT_EQ(l.highlights().size(), 4u);
  EXPECT_EQ(l.HighlightSlot(1000), nullptr);
  EXPECT_EQ(l.HighlightSlot(-1), nullptr);
}

class MoveSelectionTest : public UiFixture {
 protected:
  // These tests drive MoveSelection on the options scene's block.
  SceneStateBlock& block() { return world->blocks[scene::kOptions]; }
  SelectionLists& sel() { return block().selection; }
};

TEST_F(MoveSelectionTest, CursorStaysOnItemsAndInsideItsWindow) {
  struct Case {
    const char* what;
    int rows, last, cursor, row, item, window;
    int wantCursor, wantRow, wantSound;
  };
  // row is the cursor's line inside the window, from 0 to rows, and never more than cursor. A
  // window step moves the cursor by rows + 1 items, so 2 becomes 7 with row kept. The cursor is
  // clamped to 0..last. The sound follows the requested direction even when the cursor is clamped.
  // With no move, no sound plays.
  const Case cases[] = {
      {"down one", 4, 9, 0, 0, +1, 0, 1, 1, ids::se::kCursorNext},
      {"down at the window's foot", 4, 9, 4, 4, +1, 0, 5, 4, ids::se::kCursorNext},
      {"down past the last item", 4, 9, 9, 4, +1, 0, 9, 4, ids::se::kCursorNext},
      {"up past the first item", 4, 9, 0, 0, -1, 0, 0, 0, ids::se::kCursorBack},
      {"a window down", 4, 9, 2, 2, 0, +1, 7, 2, ids::se::kCursorNext},
      {"a window down past the end", 4, 2, 1, 1, 0, +1, 2, 2, ids::se::kCursorNext},
      {"a window up past the start", 4, 9, 3, 3, 0, -1, 0, 0, ids::se::kCursorBack},
      {"cursor never above its row", 4, 9, 1, 3, 0, 0, 3, 3, 0},
  };
  for (const Case& c : cases) {
    sel().ResetOnOpen();
    SelectionList& l = sel().Current();
    l.rows = c.rows, l.last = c.last, l.cursor = c.cursor, l.row = c.row;
    platform->ClearCalls();
    MoveSelection(*world, block(), c.item, c.window, 0, 0, kMoveCursorSound);
    EXPECT_EQ(l.cursor, c.wantCursor) << c.what;
    EXPECT_EQ(l.row, c.wantRow) << c.what;
    // Every case ends with the cursor item highlighted at 20 and the blink at 200, even when
    // nothing moved.
    EXPECT_EQ(l.Highlight(l.cursor), 20) << c.what;
    EXPECT_EQ(sel().blinkTimer, 200) << c.what;
    const int plays = platform->CountCalls("PlaySound");
    EXPECT_EQ(plays, c.wantSound == 0 ? 0 : 1) << c.what;
    if (c.wantSound != 0) {
      EXPECT_EQ(SePlays(c.wantSound), 1) << c.what;
    }
    world->tables.se[ids::se::kCursorNext].handle = world->tables.se[ids::se::kCursorBack].handle = 0;
  }
}

TEST_F(MoveSelectionTest, ListsAndPagesWrapAtTheirLimits) {
  struct Case {
    int listStep, pageStep;
    int startList, startPage;
    int wantList, wantPage;
  };
  // Limits are inclusive. After the reset listLimit is 9, so list 9 + 1 wraps to 0 and 0 - 1 wraps
  // to 9. pageLimit 2 works the same way for pages.
  const Case cases[] = {{+1, 0, 9, 0, 0, 0}, {-1, 0, 0, 0, 9, 0}, {0, +1, 0, 2, 0, 0}, {0, -1, 0, 0, 0, 2},
                        {+1, 0, 3, 1, 4, 1}};
  for (const Case& c : cases) {
    sel().ResetOnOpen();
    sel().pageLimit = 2;
    sel().currentList = c.startList, sel().currentPage = c.startPage;
    MoveSelection(*world, block(), 0, 0, c.listStep, c.pageStep, kMoveSilent);
    EXPECT_EQ(sel().currentList, c.wantList);
    EXPECT_EQ(sel().currentPage, c.wantPage);
  }
}

TEST_F(MoveSelectionTest, ChangingListsStartsTheNewListAtTopAndHoldsTheDirections) {
  sel().ResetOnOpen();
  SelectionList& next = sel().At(0, 1);
  next.cursor = 5, next.row = 2, next.last = 9, next.rows = 4;
  // A set repeat counter shows that the list change overwrites every direction with -25.
  world->input.repeat[InputState::kDirDown] = 30;
  // Entering list 1 puts its cursor and row back to 0 and plays only the list-change sound.
  MoveSelection(*world, block(), 0, 0, +1, 0, kMoveCursorSound);
  EXPECT_EQ(sel().currentList, 1);
  EXPECT_EQ(next.cursor, 0);
  EXPECT_EQ(next.row, 0);
  for (int r : world->input.repeat) EXPECT_EQ(r, -25);
  EXPECT_EQ(SePlays(ids::se::kListNext), 1);
  EXPECT_EQ(platform->CountCalls("PlaySound"), 1) << "a list change alone plays only its own sound";
  next.cursor = 5;
  // Going back with the silent mode plays nothing, and list 1 is left as it was. The reset to the
  // top applies only to the list being entered.
  MoveSelection(*world, block(), 0, 0, -1, 0, kMoveSilent);
  EXPECT_EQ(sel().currentList, 0);
  EXPECT_EQ(next.cursor, 5) << "going back leaves the list as it was";
  EXPECT_EQ(platform->CountCalls("PlaySound"), 1) << "silent";
}

TEST_F(MoveSelectionTest, GivenSoundAndPageSounds) {
  sel().ResetOnOpen();
  sel().pageLimit = 3;
  // A sound id passed in is played as given. With the cursor-sound mode, a page step forward plays
  // the next sound and a step back plays the back sound.
  MoveSelection(*world, block(), 0, 0, 0, 0, ids::se::kDecide);
  EXPECT_EQ(SePlays(ids::se::kDecide), 1);
  MoveSelection(*world, block(), 0, 0, 0, +1, kMoveCursorSound);
  EXPECT_EQ(SePlays(ids::se::kCursorNext), 1);
  MoveSelection(*world, block(), 0, 0, 0, -1, kMoveCursorSound);
  EXPECT_EQ(SePlays(ids::se::kCursorBack), 1);
}

}  // namespace
}  // namespace qel::testing
