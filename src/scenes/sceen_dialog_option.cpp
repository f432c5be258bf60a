/*
 * Shows and edits the system settings: two volume sliders, rows of choice buttons, on/off toggles,
 * message filters and a pad button mapping, all written straight into the system record image.
 * Geometry helpers give each item's rectangle. Draw rebuilds the mouse targets from the current
 * settings every frame, and HandleInput reads their hover state to change the settings. Sliders
 * follow the pointer while the left button is held, the defaults button raises a yes/no question
 * that is polled until answered, and closing with the right button saves the system record first.
 */
#include "scenes/sceen_dialog_option.h"

#include <algorithm>  // clamp, max

#include "app/input_state.h"
#include "app/pad_pointer.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "save/record_slots.h"

namespace qel {
namespace {

constexpr int kOpeningFadeFrames = 30;
constexpr int kTestSound = ids::se::kCoin;  // short and bright: easy to judge a volume by
constexpr uint32_t kFilterOffColour = 0x642C2C;  // (100, 44, 44)
constexpr int kFilterLabelRoom = 176;   // left of the lamp
constexpr int kFilterLabelAdvance = 8;  // font 1 moves 8 pixels per Shift-JIS byte
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 40;
constexpr int kLabelAdvance = 11;  // font 5 moves 11 pixels per Shift-JIS byte
constexpr int kMusicSliderY = 123;
constexpr int kEffectSliderY = 203;
constexpr int kSliderHeight = 43;
constexpr int kTrackOffsetY = 10;   // the track lies 10 pixels into the clickable band
constexpr int kTrackHeight = 23;
constexpr int kSliderRight = 1132;
constexpr int kSliderGrab = 50;     // the band reaches this far left of the track
constexpr int kValueX = 330;        // the volume in figures, between the row's name and the track
// Left edges of the buttons of a choice row; a two-way row uses only the first two.
constexpr int kChoiceX[3] = {434, 604, 774};
constexpr int kSpeedY = 262;
constexpr int kPauseY = 307;
constexpr int kMouthY = 352;
constexpr int kFlipX = 960;
constexpr int kFlipTop = 262;
constexpr int kFlipStep = 45;
constexpr int kDefaultsY = 485;
constexpr int kYes = 0;  // the first answer of the yes/no dialog

// The two lines that replace the speech while an item is pointed at; an item without help leaves
// the speech as it is.
constexpr const char* kHelp[sceenDialogOption::kItemCount][2] = {
    {"ＢＧＭの音量を調整します。", "デフォルトはかなり小さくしていますので、大きくした方が良いかも"},
    {"効果音の音量を調整します。", "ＢＧＭとの、いいバランスを見つけてください"},
    {"キャラの移動スピードを遅くします。", "ゆっくり操作ができるので、安全ですよ"},
    {"ゲームスピードを中くらいにします。", "標準的な速度です"},
    {"ゲームスピードを早くします。", "どうしようもなくなるかも"},
    {"", ""},
    {"メニュー操作時もゲームを止めません。", "設定の時間はすこぶる長いので、ゲームを効率的に進められますよ"},
    {"会話イベント時に、私たちが口をパクパクさせます。", "流れは自然になりますけど、マウスのクリック回数が増えますね"},
    {"会話イベント時に、私たちが口をパクパクさせません。", "流れは不自然ですけど、読むのは早くなります。ちょっと寂しいですね"},
    {"設定をデフォルトを戻します。", "わけがわからなくなったら、これでクリアしちゃってください"},
    {"レベルアップ時、自動でパラメータを割り振ります。", "ボーナスは、すべて【『感性』】のアップに使用します"},
    {"一度セットしたスキルを、", "次プレイ以後習得可能になると自動でセットします"},
    {"ヒット字の効果音を消します。", "ユニットが増えると、うるさくなりすぎるんですよね"},
    {"右上のFPS表示を消します。", "60を大きく下回るときは、通常より下回っているようです"},
};

// The buttons' own labels (the sliders have none).
constexpr const char* kButtonLabels[sceenDialogOption::kItemCount] = {
    "", "", "遅い", "普通", "速い", "止める", "止めない", "動かす", "動かさない",
    "デフォルト", "自動振分", "スキル記憶", "ヒット音", "FPS表示"};

constexpr const char* kFilterLabels[sceenDialogOption::kFilterCount] = {
    "レベルアップ", "アイテム入手＋作成", "ユニット出発＋帰還", "資金不足", "ユニットメッセージ", "ねいなの発言"};

// The controller's row: what each logical button does, and the pad buttons by value.
constexpr const char* kPadFunctionLabels[sceenDialogOption::kPadCount] = {"決定", "キャンセル", "スキップ",
                                                                          "メニュー", "前ページ", "次ページ"};
constexpr const char* kPadButtonNames[8] = {"A", "B", "X", "Y", "LB", "RB", "BACK", "START"};
constexpr const char* kPadHelp[2] = {"パッドのボタンの割り当てです。", "クリックするたびに、次のボタンに替わります"};
constexpr int kPadY = 540;
constexpr int kPadLeft = 330;
constexpr int kPadStep = 131;
constexpr int kPadWidth = 125;
constexpr int kPadHeight = 35;

// What each row of settings is, at the left of the frame.
constexpr const char* kRowLabels[7] = {"ＢＧＭ", "効果音", "ゲーム速度", "メニュー中", "会話中の口", "メッセージ表示", "パッド"};
// Each row's label sits 10 pixels below the top of its controls, the pad row's 5.
constexpr int kRowLabelY[7] = {kMusicSliderY + 10, kEffectSliderY + 10, kSpeedY + 10, kPauseY + 10,
                               kMouthY + 10,       410,                 kPadY + 5};

// Inclusive rectangle of a standard button: ButtonAt(434, 262) spans x 434..593 and y 262..301.
sceenDialogOption::Rect ButtonAt(int x, int y) { return {x, y, x + kButtonWidth - 1, y + kButtonHeight - 1}; }

}  // namespace

// ---- geometry ---------------------------------------------------------------------------------------

sceenDialogOption::Rect sceenDialogOption::ItemRect(int item) {
  switch (item) {
    case kMusic: return {kSliderLeft - kSliderGrab, kMusicSliderY, kSliderRight, kMusicSliderY + kSliderHeight - 1};
    case kEffects: return {kSliderLeft - kSliderGrab, kEffectSliderY, kSliderRight, kEffectSliderY + kSliderHeight - 1};
    case kSpeedSlow:
    case kSpeedNormal:
    // A choice row's buttons index kChoiceX by their offset from the row's first item, so each
    // item keeps its column.
    case kSpeedFast: return ButtonAt(kChoiceX[item - kSpeedSlow], kSpeedY);
    case kMenusPause:
    case kMenusDoNotPause: return ButtonAt(kChoiceX[item - kMenusPause], kPauseY);
    case kMouthsMove:
    case kMouthsStill: return ButtonAt(kChoiceX[item - kMouthsMove], kMouthY);
    case kDefaults: return ButtonAt(kFlipX, kDefaultsY);
    // Every item past kDefaults stacks in the right column 45 pixels apart from kFlipTop: the one
    // two steps past kAutoAllocate lies at y 262 + 90 = 352.
    default: return ButtonAt(kFlipX, kFlipTop + kFlipStep * (item - kAutoAllocate));
  }
}

sceenDialogOption::Rect sceenDialogOption::PadButtonRect(int index) {
  // Pad buttons sit 131 pixels apart from x 330, so index 2 starts at 330 + 262 = 592.
  const int x = kPadLeft + kPadStep * index;
  return {x, kPadY, x + kPadWidth - 1, kPadY + kPadHeight - 1};
}

int sceenDialogOption::SliderValue(int mouseX) {
  // The percentage of the track length the pointer lies right of the track's left end, truncated;
  // positions in the grab band left of the track give negatives that clamp to 0, those past the
  // end clamp to 100.
  return std::clamp((mouseX - kSliderLeft) * 100 / kSliderLength, 0, 100);
}

uint8_t& sceenDialogOption::FilterByte(int filter) {
  SystemRecordImage& s = world_->system.image;
  // Maps a filter index to its flag in the system record; index 5 and any index above it land on
  // the heroine's messages.
  switch (filter) {
    case 0: return s.showLevelUp;
    case 1: return s.showItems;
    case 2: return s.showDepartures;
    case 3: return s.showFundsShortage;
    case 4: return s.showUnitMessages;
    default: return s.showHeroine;
  }
}

// ---- life -------------------------------------------------------------------------------------------

void sceenDialogOption::Bind(int sceneId, World& world) {
  // All labels and help lines are converted once; help entries empty in the source stay empty,
  // which ChooseSpeech reads as no help.
  BaseBind(sceneId, world);
  texts_.speech = Sjis(world, "ゲームの設定を変更できます");
  texts_.defaultsQuestion = Sjis(world, "設定をデフォルトに戻しますか？（遊んだ記録は消えません）");
  for (int i = 0; i < kItemCount; ++i) {
    texts_.help[i][0] = Sjis(world, kHelp[i][0]);
    texts_.help[i][1] = Sjis(world, kHelp[i][1]);
    texts_.buttons[i] = Sjis(world, kButtonLabels[i]);
  }
  for (int i = 0; i < kFilterCount; ++i) texts_.filters[i] = Sjis(world, kFilterLabels[i]);
  for (int i = 0; i < 7; ++i) texts_.rows[i] = Sjis(world, kRowLabels[i]);
  for (int i = 0; i < kPadCount; ++i) texts_.padFunctions[i] = Sjis(world, kPadFunctionLabels[i]);
  for (int i = 0; i < 8; ++i) texts_.padNames[i] = Sjis(world, kPadButtonNames[i]);
  for (int i = 0; i < 2; ++i) texts_.padHelp[i] = Sjis(world, kPadHelp[i]);
}

void sceenDialogOption::OnOpen() {
  // Re-opened during its closing fade, the dialog is back at once and says nothing.
  reopened_ = block().ending != 0;
  SceenDialogFramed::OnOpen();
}

void sceenDialogOption::ResetDialog() {
  OpenWithFade(kOpeningFadeFrames);
  // A reopened dialog skips the opening sound; drags and any pending question are dropped either
  // way.
  if (!reopened_) world_->PlaySe(ids::se::kOpen);
  dragging_[0] = dragging_[1] = false;
  askingDefaults_ = false;
  for (PartsOfMouseTarget& t : items_) t = PartsOfMouseTarget{};
  for (PartsOfMouseTarget& t : filters_) t = PartsOfMouseTarget{};
  for (PartsOfMouseTarget& t : padButtons_) t = PartsOfMouseTarget{};
  // Three target groups registered in this order; Draw refreshes the same arrays every frame.
  AddMouseTargetGroup(items_, kItemCount);
  AddMouseTargetGroup(filters_, kFilterCount);
  AddMouseTargetGroup(padButtons_, kPadCount);
}

void sceenDialogOption::Prepare() {
  layout_.framePicture = ids::picture::kOptionFrame;
  layout_.headingPicture = ids::picture::kOptionHeading;
  layout_.frameX = 140;
  layout_.frameY = 23;
  layout_.headingX = 141;
  layout_.headingY = 14;
  layout_.faceX = 181;
  layout_.faceY = 575;
  layout_.faceCharacter = kDefaultDialogFace;
  SetSpeech(texts_.speech);
}

// ---- input ------------------------------------------------------------------------------------------

void sceenDialogOption::ClickItem(int item, int mouseX) {
  World& w = *world_;
  SystemRecordImage& s = w.system.image;
  // Every item click plays the sound, slider clicks included.
  w.PlaySe(ids::se::kHoverStrong);
  switch (item) {
    case kMusic:
    case kEffects: SetSliderFromPointer(item, mouseX); break;
    case kSpeedSlow:
    case kSpeedNormal:
    // A choice row stores the button's offset within the row, so the fast button stores 2 and the
    // second mouth button stores 1.
    case kSpeedFast: s.gameSpeed = item - kSpeedSlow; break;
    case kMenusPause:
    case kMenusDoNotPause: s.menusDoNotPause = item - kMenusPause; break;
    case kMouthsMove:
    case kMouthsStill: s.mouthsStill = item - kMouthsMove; break;
    case kDefaults:
      // Asked first; a yes puts the settings back and keeps what is carried over between games.
      askingDefaults_ = true;
      // Only opens the question; TakeDefaultsAnswer calls AskYesNo again with the same text on
      // later messages to poll for the answer.
      AskYesNo(texts_.defaultsQuestion);
      break;
    // Toggles write only 0 or 1.
    case kAutoAllocate: s.autoAllocate = s.autoAllocate ? 0 : 1; break;
    case kRememberSkills: s.rememberSkills = s.rememberSkills ? 0 : 1; break;
    case kHitSound: s.hitSound = s.hitSound ? 0 : 1; break;
    case kShowFps: s.showFps = s.showFps ? 0 : 1; break;
    default: break;
  }
}

void sceenDialogOption::ClickFilter(int filter) {
  // Filter toggles play no sound, unlike items and pad buttons.
  if (filter < 0 || filter >= kFilterCount) return;
  uint8_t& shown = FilterByte(filter);
  shown = shown ? 0 : 1;
}

void sceenDialogOption::ClickPadButton(int index) {
  if (index < 0 || index >= kPadCount) return;
  world_->PlaySe(ids::se::kHoverStrong);
  // The value is the index of the pad button name DrawPadButtons shows; each click moves to the
  // next and wraps from the last assignable value back to 0.
  int32_t& value = world_->system.image.padButtons[index];
  // A value the settings file brought from elsewhere starts the round again at A.
  value = value >= 0 && value < pad_function::kAssignable - 1 ? value + 1 : 0;
}

void sceenDialogOption::SetSliderFromPointer(int item, int mouseX) {
  int32_t& volume = item == kMusic ? world_->system.image.musicVolume : world_->system.image.effectVolume;
  // The new volume takes effect at once through ApplyVolumes; saving happens only on closing.
  volume = SliderValue(mouseX);
  world_->ApplyVolumes();
}

void sceenDialogOption::FollowDrags() {
  for (int k = 0; k < 2; ++k) {
    if (!dragging_[k]) continue;
    // Releasing the button anywhere ends the drag on the next tick.
    if (!world_->input.left[0]) {
      dragging_[k] = false;
      continue;
    }
    // k is passed as the item: index 0 is the music slider and index 1 the effects slider, the
    // same order DrawSliders uses.
    SetSliderFromPointer(k, world_->input.mouseX);
  }
}

void sceenDialogOption::PlayTestSound() {
  // While the effects band is pointed at, the test sound repeats once every kTestSoundFrames
  // frames, so it can be heard at the volume just set.
  if (items_[kEffects].hovered && block().frameCounter % kTestSoundFrames == 0) world_->PlaySe(kTestSound);
}

void sceenDialogOption::TakeDefaultsAnswer() {
  const int answer = AskYesNo(texts_.defaultsQuestion);
  // A negative answer means the question is still open.
  if (answer < 0) return;
  askingDefaults_ = false;
  // Swallows the rest of this frame's messages, so the click that answered is not also taken as a
  // click on the buttons beneath.
  answeredThisFrame_ = true;
  // A no just closes the question and leaves the settings untouched.
  if (answer != kYes) return;
  // Volumes are applied again because the reset can change them.
  world_->system.ResetSettings();
  world_->ApplyVolumes();
}

bool sceenDialogOption::HandleInput(int message) {
  // Nothing is handled while the scene is not running or is fading out, yet the messages are still
  // consumed.
  if (!block().running || block().ending) return true;
  // While the question is up the last messages come again every frame: each one polls, and the
  // click that asked must not act again once the answer is in.
  if (message == msg::kTick) answeredThisFrame_ = false;
  if (askingDefaults_) {
    TakeDefaultsAnswer();
    return true;
  }
  if (answeredThisFrame_) return true;
  switch (message) {
    case msg::kTick:
      FollowDrags();
      PlayTestSound();
      break;
    case msg::kLeftButtonDown:
      // A press starts a drag only on the slider band it lands on; the value follows on the next
      // tick through FollowDrags.
      for (int k = 0; k < 2; ++k) dragging_[k] = items_[k].hovered;
      break;
    case msg::kLeftButtonUp:
      // Release ends both drags, then acts on every hovered target; a release over a slider band
      // sets it once more through ClickItem.
      dragging_[0] = dragging_[1] = false;
      for (int i = 0; i < kItemCount; ++i)
        if (items_[i].hovered) ClickItem(i, world_->input.mouseX);
      for (int f = 0; f < kFilterCount; ++f)
        if (filters_[f].hovered) ClickFilter(f);
      for (int b = 0; b < kPadCount; ++b)
        if (padButtons_[b].hovered) ClickPadButton(b);
      break;
    case msg::kRightButtonUp:
      // The settings reach the file only here; clicks and the defaults reset change the record in
      // memory.
      WriteSystemRecord(*world_->platform, world_->system);
      CloseDialog();
      break;
    default:
      break;
  }
  return true;  // modal
}

// ---- drawing ----------------------------------------------------------------------------------------

bool sceenDialogOption::ItemChosen(int item) const {
  const SystemRecordImage& s = world_->system.image;
  // The sliders and the defaults button never look chosen.
  switch (item) {
    case kSpeedSlow:
    case kSpeedNormal:
    case kSpeedFast: return s.gameSpeed == item - kSpeedSlow;
    case kMenusPause:
    case kMenusDoNotPause: return s.menusDoNotPause == item - kMenusPause;
    case kMouthsMove:
    case kMouthsStill: return s.mouthsStill == item - kMouthsMove;
    case kAutoAllocate: return s.autoAllocate == 1;
    case kRememberSkills: return s.rememberSkills == 1;
    case kHitSound: return s.hitSound == 1;
    case kShowFps: return s.showFps == 1;
    default: return false;
  }
}

void sceenDialogOption::ChooseSpeech() {
  // Starts from the general line each frame; a hovered item with help, then a hovered pad button,
  // overwrites it, so a later hovered target wins.
  SetSpeech(texts_.speech);
  for (int i = 0; i < kItemCount; ++i) {
    // Items whose help line is empty leave the line already chosen.
    if (!items_[i].hovered || texts_.help[i][0].empty()) continue;
    layout_.speech[0] = texts_.help[i][0];
    layout_.speech[1] = texts_.help[i][1];
  }
  for (const PartsOfMouseTarget& t : padButtons_) {
    if (!t.hovered) continue;
    layout_.speech[0] = texts_.padHelp[0];
    layout_.speech[1] = texts_.padHelp[1];
  }
}

void sceenDialogOption::Draw() {
  DrawDialogFrame();
  // The speech is chosen before the face is drawn so the help of the hovered item shows in the
  // same frame.
  ChooseSpeech();
  DrawFaceAndSpeech();
  DrawRowLabels();
  DrawSliders();
  DrawItemButtons();
  DrawFilters();
  DrawPadButtons();
}

void sceenDialogOption::DrawRowLabels() {
  World& w = *world_;
  SetAlpha(w, block().alphaFactor);
  for (int i = 0; i < 7; ++i) DrawTextAt(w, 5, 200, kRowLabelY[i], texts_.rows[i]);
  ResetBlend(w);
}

void sceenDialogOption::DrawSliders() {
  World& w = *world_;
  const int values[2] = {w.system.image.musicVolume, w.system.image.effectVolume};
  for (int k = 0; k < 2; ++k) {
    // The band is pointable but draws nothing of its own.
    PartsOfMouseTarget& band = items_[k];
    const Rect r = ItemRect(k);
    band.Show();
    band.SetRect(r.x1, r.y1, r.x2, r.y2);
    band.boxes = false;
    band.glowOnEnter = false;
    band.picture = 0;
    band.DrawWithAlpha(w.draw, block().alphaFactor, block().frameCounter);
  }
  SetAlpha(w, block().alphaFactor);
  for (int k = 0; k < 2; ++k) {
    const int y = ItemRect(k).y1 + kTrackOffsetY;
    // Filled width scales the clamped volume: at 40 the fill covers 40 percent of kSliderLength,
    // truncated.
    const int filled = std::clamp(values[k], 0, 100) * kSliderLength / 100;
    // A picture handle of 0 means its sheet is not loaded, and plain boxes are drawn for the track
    // and the fill.
    if (PictureHandle(w, ids::picture::kSliderTrack) > 0)
      DrawPictureAt(w, ids::picture::kSliderTrack, kSliderLeft, y);
    else
      w.platform->DrawBox(kSliderLeft, y, kSliderLeft + kSliderLength, y + kTrackHeight, 0x303040, true);
    // A zero volume draws no fill at all.
    if (filled > 0) {
      if (PictureHandle(w, ids::picture::kSliderFill) > 0)
        DrawPictureStretched(w, ids::picture::kSliderFill, kSliderLeft, y, kSliderLeft + filled, y + kTrackHeight);
      else
        w.platform->DrawBox(kSliderLeft, y, kSliderLeft + filled, y + kTrackHeight, 0x6080C0, true);
    }
    DrawContext& d = w.draw;
    // Offsets are cleared so the figure sits at kValueX on the track's row, with digit font 2 and
    // three digits.
    d.dx1 = d.dy1 = d.dx2 = d.dy2 = 0;
    d.x = kValueX;
    d.y = y;
    d.DrawNumber(2, std::clamp(values[k], 0, 100), 3);
  }
  ResetBlend(w);
}

void sceenDialogOption::DrawItemButtons() {
  World& w = *world_;
  // Starts after the two sliders, which DrawSliders sets up.
  for (int i = kSpeedSlow; i < kItemCount; ++i) {
    PartsOfMouseTarget& t = items_[i];
    const Rect r = ItemRect(i);
    const bool chosen = ItemChosen(i);
    t.Show();
    t.SetRect(r.x1, r.y1, r.x2, r.y2);
    t.picture = PictureHandle(w, chosen ? ids::picture::kOptionButtonOn : ids::picture::kOptionButton);
    t.boxes = t.picture == 0;
    t.boxColour = chosen ? 0x405080 : 0x202030;
    t.label = texts_.buttons[i];
    t.font = 5;
    // Centres the label by Shift-JIS byte count: a two-character label of 4 bytes starts at (160 -
    // 44) / 2 = 58; a label wider than the button starts at 0.
    t.labelDx = std::max(0, (kButtonWidth - int(t.label.size()) * kLabelAdvance) / 2);
    t.labelDy = 9;
  }
  DrawMouseTargets(&items_[kSpeedSlow], kItemCount - kSpeedSlow);
}

void sceenDialogOption::DrawFilters() {
  World& w = *world_;
  for (int f = 0; f < kFilterCount; ++f) {
    PartsOfMouseTarget& t = filters_[f];
    const bool on = FilterByte(f) != 0;
    t.Show();
    t.SetRect(FilterX(f), FilterY(f), FilterX(f) + kFilterWidth - 1, FilterY(f) + kFilterHeight - 1);
    t.picture = PictureHandle(w, on ? ids::picture::kFilterButtonOn : ids::picture::kFilterButton);
    t.boxes = t.picture == 0;
    t.boxColour = on ? 0x304060 : 0x201818;
    t.label = texts_.filters[f];
    // Small enough that the longest label keeps clear of the lamp at the right end.
    t.font = 1;
    t.textColour = on ? 0xFFFFFF : kFilterOffColour;
    // Same centring over 176 pixels at 8 per byte: a four-character label of 8 bytes starts at
    // (176 - 64) / 2 = 56.
    t.labelDx = std::max(0, (kFilterLabelRoom - int(t.label.size()) * kFilterLabelAdvance) / 2);
    t.labelDy = 12;
  }
  DrawMouseTargets(filters_, kFilterCount);
}

void sceenDialogOption::DrawPadButtons() {
  World& w = *world_;
  const int32_t* values = w.system.image.padButtons;
  for (int b = 0; b < kPadCount; ++b) {
    PartsOfMouseTarget& t = padButtons_[b];
    const Rect r = PadButtonRect(b);
    t.Show();
    t.SetRect(r.x1, r.y1, r.x2, r.y2);
    t.picture = PictureHandle(w, ids::picture::kOptionButton);
    t.boxes = t.picture == 0;
    t.boxColour = 0x202030;
    const int value = values[b];
    // The label joins the function name, a space and the assigned button's name; a value outside
    // 0..7 shows "-".
    t.label = texts_.padFunctions[b] + " " + (value >= 0 && value < 8 ? texts_.padNames[value] : std::string("-"));
    t.font = 1;
    t.textColour = 0xFFFFFF;
    // Centred like the filters but over the button's 125 pixels: a 6-byte label starts at (125 -
    // 48) / 2 = 38.
    t.labelDx = std::max(0, (kPadWidth - int(t.label.size()) * kFilterLabelAdvance) / 2);
    t.labelDy = 9;
  }
  DrawMouseTargets(padButtons_, kPadCount);
}

}  // namespace qel
