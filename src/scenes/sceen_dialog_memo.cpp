/*
 * Lists the advice topics the player has been shown, each topic group starting on a fresh page of
 * 16, and replays a topic's event when its entry is clicked. ListUnlockedTopics builds slots_
 * during Prepare. Draw maps the current page onto the 16 targets every frame, and HandleInput
 * reads their hover state to pick a slot. A zero in slots_ is padding that draws and plays
 * nothing.
 */
#include "scenes/sceen_dialog_memo.h"

#include <algorithm>  // max

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"

namespace qel {
namespace {

constexpr int kOpeningFadeFrames = 30;
constexpr int kTopicCapacity = 1000;

// The speech, by a draw of 0..5: the first two lines one time in six each, the others two in six.
constexpr const char* kSpeeches[] = {"なにか聞きたいことがあるの？", "ねむい", "客を呼ぶ準備はできてる？",
                                     "ヒマそうな顔しているわね"};
constexpr int kSpeechByDraw[6] = {0, 1, 2, 2, 3, 3};

}  // namespace

void SceenDialogMemo::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  slots_.clear();
}

void SceenDialogMemo::ResetDialog() {
  OpenWithFade(kOpeningFadeFrames);
  world_->PlaySe(ids::se::kOpen);
  block().selection.Current().ClearHighlights();
  for (PartsOfMouseTarget& t : targets_) t = PartsOfMouseTarget{};
  AddMouseTargetGroup(targets_, kPerPage);
}

void SceenDialogMemo::ListUnlockedTopics() {
  slots_.clear();
  const auto& advice = world_->tables.advice;
  for (int group = 1; group <= kGroups; ++group) {
    bool groupStarted = false;
    for (int id = 1; id < kTopicCapacity; ++id) {
      const AdviceRow& row = advice[size_t(id)];
      // A topic is listed only if its row is in use, belongs to this group and has already been
      // shown to the player.
      if (!row.used || row.page != group || !world_->player.image.tipShown[id]) continue;
      // Before a group's first topic the list is padded with zeros to the next multiple of 16:
      // with 3 topics in group 1, slots 3..15 become 0 and group 2 begins at slot 16. An empty
      // list needs no padding, and a group with no shown topics takes no page.
      if (!groupStarted) {
        while (slots_.size() % kPerPage != 0) slots_.push_back(0);
        groupStarted = true;
      }
      slots_.push_back(id);
    }
  }
}

void SceenDialogMemo::Prepare() {
  ListUnlockedTopics();
  layout_.currentPage = 0;
  // Pages are counted over the padded slots; the list always ends on a topic, so padding never
  // adds a trailing empty page.
  layout_.lastPage = std::max(0, (int(slots_.size()) - 1) / kPerPage);
  layout_.faceCharacter = ids::character::kShizuku;
  layout_.framePicture = ids::picture::kTipFrame;
  layout_.frameX = 180;
  layout_.frameY = 80;
  layout_.headingPicture = ids::picture::kTipHeading;
  layout_.headingX = 802;
  layout_.headingY = 42;
  layout_.faceX = 221;
  layout_.faceY = 560;
  SetSpeech(Sjis(*world_, kSpeeches[kSpeechByDraw[world_->random.Next(5)]]));
}

void SceenDialogMemo::Draw() {
  World& w = *world_;
  DrawDialogFrame();
  DrawFaceAndSpeech();
  DrawPageNumbers();
  for (int i = 0; i < kPerPage; ++i) {
    PartsOfMouseTarget& t = targets_[i];
    const size_t slot = size_t(layout_.currentPage * kPerPage + i);
    const int topic = slot < slots_.size() ? slots_[slot] : 0;
    t.visible = false;
    // Padding zeros and slots past the list leave the target hidden.
    if (topic == 0) continue;
    // Read or unread follows whether the topic's event has been read; hovering swaps to the lit
    // form of the same picture.
    const bool read = w.events.IsEventRead(w.tables.advice[size_t(topic)].event);
    int picture = read ? ids::picture::kTipRead : ids::picture::kTipUnread;
    if (t.hovered) picture = read ? ids::picture::kTipReadLit : ids::picture::kTipUnreadLit;
    t.Show();
    t.SetRect(EntryX(i), EntryY(i), EntryX(i) + kEntryWidth - 1, EntryY(i) + kEntryHeight - 1);
    t.picture = PictureHandle(w, picture);
    t.boxes = t.picture == 0;
    t.boxColour = read ? 0x303030 : 0x203050;
    t.label = w.tables.advice[size_t(topic)].title;
    t.labelDx = 20;
    t.labelDy = 11;
  }
  DrawMouseTargets(targets_, kPerPage);
}

void SceenDialogMemo::PlayTopic(int slot) {
  // Guards both the list bound and the padding zeros before the slot's topic is looked up.
  if (slot < 0 || size_t(slot) >= slots_.size() || slots_[size_t(slot)] == 0) return;
  // Not marked done: the advice can be heard any number of times.
  world_->events.QueueEvent(world_->tables.advice[size_t(slots_[size_t(slot)])].event, false, true, false);
}

bool SceenDialogMemo::HandleInput(int message) {
  // Topics are played on release of the left button; every other message, the closing right button
  // included, goes to the page handling.
  if (message == msg::kLeftButtonUp) {
    for (int i = 0; i < kPerPage; ++i)
      if (targets_[i].hovered) PlayTopic(layout_.currentPage * kPerPage + i);
  } else {
    HandlePageInput(message);
  }
  return true;  // modal
}

}  // namespace qel
