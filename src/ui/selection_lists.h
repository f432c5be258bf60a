// Selection lists: every scene keeps 300 lists in its state block, addressed by page (0..29) x 10 +
// list (0..9). A list has a cursor (the selected item), the cursor's row in the visible window, the
// window's height and the highest item index, plus a highlight timer per item that makes a newly
// selected item flash. List 1 of page 0 doubles as the conversation backlog: a scene whose current
// list is 1 is in the log view.
//
// Highlight timers exist for up to 1,000 items per list, but most lists never get past a few
// items: each list grows its timers on demand instead of keeping 1,000 of them for every list of
// every scene.
#pragma once

#include <array>    // the 300 lists
#include <cstdint>  // int32_t fields
#include <vector>   // highlight timers, grown on demand

namespace qel {

inline constexpr int kSelectionPages = 30;
inline constexpr int kSelectionListsPerPage = 10;
inline constexpr int kSelectionListCount = kSelectionPages * kSelectionListsPerPage;
inline constexpr int kSelectionItemCapacity = 1000;
inline constexpr int kHighlightFrames = 20;  // a newly selected item flashes this long
inline constexpr int kBlinkFrames = 200;     // the cursor item flashes again after this long
inline constexpr int kLogViewList = 1;       // the list whose being current means "in the log view"

struct SelectionList {
  int32_t row = 0;     // the cursor's row within the visible window
  int32_t rows = 0;    // visible rows - 1
  int32_t cursor = 0;  // index of the selected item
  int32_t last = 0;    // highest item index

  // The item's highlight timer; 0 for items never highlighted or outside 0..999.
  double Highlight(int item) const;
  // The item's highlight timer for writing (grows the timers); nullptr outside 0..999.
  double* HighlightSlot(int item);
  // Sets every timer to 0 (keeps the memory).
  void ClearHighlights();
  // The timers grown so far (items beyond are 0).
  const std::vector<double>& highlights() const { return highlight_; }

 private:
  std::vector<double> highlight_;
};

struct SelectionLists {
  int32_t currentPage = 0;
  int32_t pageLimit = 0;   // highest page index
  int32_t currentList = 0;
  int32_t listLimit = 9;   // highest list index
  double blinkTimer = 0;
  std::array<SelectionList, kSelectionListCount> lists;

  // The list addressed by page and list index (both taken modulo their ranges' sizes).
  SelectionList& At(int page, int list) { return lists[Index(page, list)]; }
  const SelectionList& At(int page, int list) const { return lists[Index(page, list)]; }
  // The current list of the current page.
  SelectionList& Current() { return At(currentPage, currentList); }
  const SelectionList& Current() const { return At(currentPage, currentList); }
  // True while the scene shows the conversation backlog.
  bool InLogView() const { return currentList == kLogViewList; }

  // The reset on opening a scene: every list back to its first item, page 0, list 0, list limit 9.
  void ResetOnOpen();
  // Once per frame in which the scene takes input: the current list's highlight timers and the
  // blink timer run down; when both are out the cursor item flashes again.
  void TickTimers();
  // Sets the selected item's highlight to 20 when it is out, and restarts the blink timer.
  void HighlightSelected();

  static int Index(int page, int list) {
    const int p = ((page % kSelectionPages) + kSelectionPages) % kSelectionPages;
    const int l = ((list % kSelectionListsPerPage) + kSelectionListsPerPage) % kSelectionListsPerPage;
    return p * kSelectionListsPerPage + l;
  }
};

}  // namespace qel
