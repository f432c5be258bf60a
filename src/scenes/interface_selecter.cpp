/*
 * Runs story choices one frame at a time. While the selecter block is not closed, it takes the
 * next pending choice row and fills the shared dialog request. Once the dialog has closed, it
 * queues the chosen event and applies any direct game effect. currentChoice_ links the two halves:
 * it holds the row being asked from the frame that opens the dialog to the frame that reads the
 * answer, and 0 there means the answer belongs to another asker.
 */
#include "scenes/interface_selecter.h"

#include <algorithm>  // all_of
#include <vector>     // pending choices

#include "app/scene.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "scenes/sceen_dialog_frame.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

// The lessons that skipping the basics (choice 2 after event 15) counts as done.
constexpr int32_t kLessonFlags[] = {ids::flag::kWageReportTab, ids::flag::kBasicsLearned, ids::flag::kInstructionsTab,
                                    ids::flag::kInvestmentTab, ids::flag::kStaffPanel,    ids::flag::kHintsShown,
                                    ids::flag::kLessonMenus,   ids::flag::kLessonFloor};
constexpr int32_t kLessonEvents[] = {9, 17, 18, 35, 192, 242, 243, 244, 245, 246, 247,
                                     248, 249, 250, 251, 252, 254, 255, 256};
// SkipLessons counts on exactly eight lesson flags.
static_assert(sizeof(kLessonFlags) / sizeof(kLessonFlags[0]) == 8);

constexpr int32_t kWindfall = 800'000;

}  // namespace

void InterfaceSelecter::Bind(int sceneId, World& world) {
  InterfaceBaseSelecter::Bind(sceneId, world);
  currentChoice_ = 0;
}

bool InterfaceSelecter::RunStoryChoice() {
  if (!world_->blocks[scene::kSelecter].closed) return AskNextChoice();
  return SettleAnswer();
}

bool InterfaceSelecter::AskNextChoice() {
  std::vector<int32_t>& pending = world_->events.pendingSelections;
  if (pending.empty()) return false;
  const int32_t rowId = pending.front();
  // The row is removed before it is checked, so an out-of-range or empty row is dropped for good
  // and the frame is handed back to the caller (false).
  pending.erase(pending.begin());
  if (rowId <= 0 || rowId >= int32_t(world_->tables.choices.size())) return false;
  const ChoiceRow& row = world_->tables.choices[size_t(rowId)];
  // A row that offers no choice at all is not asked: its dialog would have no entry to close it
  // (lint reports such a row).
  if (std::all_of(row.choiceEvents.begin(), row.choiceEvents.end(), [](int32_t e) { return e == 0; })) return false;

  currentChoice_ = rowId;
  world_->PlaySe(ids::se::kQuestion);
  // Input to the calling screen stays off until SettleAnswer turns it back on.
  block_->acceptsInput = 0;
  DialogRequest& r = world_->dialog;
  r.ClearSelecter();
  r.title = row.question;
  r.mayCancel = false;
  for (int i = 0; i < DialogRequest::kEntryCount; ++i) {
    // An entry is filled only when its event is non-zero; e.g. choice events {31, 0, 40} fill
    // entries 0 and 2 and skip 1.
    if (row.choiceEvents[size_t(i)] == 0) continue;
    r.entries[i].shown = true;
    r.entries[i].selectable = true;
    r.entries[i].label = row.choiceLabels[size_t(i)];
    SplitTwoLines(row.choiceDescriptions[size_t(i)], r.entries[i].help);
  }
  world_->blocks[scene::kSelecter].openRequest = 1;
  return true;
}

bool InterfaceSelecter::SettleAnswer() {
  // The dialog answered somebody else, who clears its flag.
  if (currentChoice_ == 0) return true;
  block_->acceptsInput = 1;
  world_->blocks[scene::kSelecter].closed = 0;
  const int chosen = world_->dialog.selected;
  const ChoiceRow& row = world_->tables.choices[size_t(currentChoice_)];
  // A selected index outside 0..kEntryCount-1 queues and applies nothing, but the choice still
  // ends below.
  if (chosen >= 0 && chosen < DialogRequest::kEntryCount) {
    world_->events.QueueEvent(row.choiceEvents[size_t(chosen)], true, true, true);
    // The follow-up event is queued after the chosen event.
    if (row.followUpOn) world_->events.QueueEvent(row.followUpEvent, true, true, true);
    ApplyChoice(currentChoice_, chosen);
  }
  currentChoice_ = 0;
  return true;
}

void InterfaceSelecter::ApplyChoice(int eventId, int choice) {
  // eventId is the choice row id held in currentChoice_, and choice is 0-based; e.g. choice 1 on
  // the tutorial row skips the lessons.
  switch (eventId) {
    case ids::event::kTutorialChoice:
      if (choice == 0) world_->events.QueueEvent(ids::event::kTutorialDeploy, true, true, false);
      if (choice == 1) SkipLessons();
      break;
    case ids::event::kBonusChoice:
      if (choice == 0) ShopRulesOf(*world_).AddFunds(kWindfall);
      break;
    case ids::event::kMerchantOffer:
      ApplyMerchantOffer(choice);
      break;
    case ids::event::kMerchantSale:
      if (choice == 0) ApplyMerchantSale();
      break;
    case ids::event::kTributeFirst:
    case ids::event::kTributeSecond:
    case ids::event::kTributeThird:
      if (choice == 1) PayTribute(kSmallTribute);
      if (choice == 2) PayTribute(kLargeTribute);
      break;
    default:
      break;
  }
}

void InterfaceSelecter::ApplyMerchantOffer(int choice) { ShopRulesOf(*world_).ApplyMerchantThreat(choice); }

void InterfaceSelecter::ApplyMerchantSale() { ShopRulesOf(*world_).AcceptMerchantSale(); }

void InterfaceSelecter::SkipLessons() {
  for (int32_t flag : kLessonFlags) world_->events.SetFlag(flag, 1);
  for (int32_t event : kLessonEvents) world_->player.image.doneMarks[event] = 1;
}

void InterfaceSelecter::PayTribute(int32_t amount) {
  // A tribute is subtracted from the funds and added to a running total; e.g. two large tributes
  // add 10'000'000 to stage8PaymentTotal.
  ShopRulesOf(*world_).AddFunds(-amount);
  world_->player.image.stage8PaymentTotal += amount;
}

}  // namespace qel
