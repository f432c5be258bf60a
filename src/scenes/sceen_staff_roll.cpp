/*
 * Scrolls the credit table and a rising picture up over a fixed backdrop, then holds the closing
 * text until the scene closes itself. Each Draw adds speed_ to scroll_ and places everything from
 * that one value: the picture starts at y 600, the first row 720 pixels below the picture, and the
 * closing text 480 pixels below the last row. Once the closing text has shown, DrawEnd counts
 * frames and sets closeNow_. HandleInput acts on that flag at the next tick by calling
 * CloseAndNotify. OnOpen resets every counter, so each opening replays the roll from the top.
 */
#include "scenes/sceen_staff_roll.h"

#include <algorithm>  // max

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "scenes/sceen_dialog_frame.h"

namespace qel {
namespace {

constexpr int kOpenFadeFrames = 120;
constexpr int kRollX = 50;
constexpr int kEndX = 150;
constexpr int kEndGap = 480;   // between the last row and "おしまい"
constexpr int kEndTopMost = 300;
// A row counts as shown when its top or bottom edge falls in this strip, so rows just above or
// below the screen edges still count.
constexpr int kVisibleTop = -49, kVisibleBottom = 729;
constexpr int kFastScroll = 10;  // added per frame while the left button is held

using K = CreditKind;
constexpr std::array<CreditRow, kCreditRowCount> kCredits = {{
    {K::kHeading, "企画・構成"},
    {K::kName, "qel 制作室"},
    {K::kRemark, "十の章と、ひとつの横丁"},
    {K::kGap70, ""},
    {K::kHeading, "プログラム"},
    {K::kName, "qel 制作室 プログラム班"},
    {K::kRemark, "画面と音の土台、店の決まりごと"},
    {K::kRemark, "営業日と会話の仕組み"},
    {K::kGap70, ""},
    {K::kHeading, "絵"},
    {K::kName, "絵を描くプログラム"},
    {K::kRemark, "背景も顔も、すべてコードで描きました"},
    {K::kGap70, ""},
    {K::kHeading, "音楽・効果音"},
    {K::kName, "音を作るプログラム"},
    {K::kRemark, "曲も効果音も、波形の計算から"},
    {K::kGap70, ""},
    {K::kHeading, "文字"},
    {K::kName, "IPAゴシック"},
    {K::kRemark, "IPAフォントライセンス v1.0 による"},
    {K::kGap70, ""},
    {K::kHeading, "サンプルの物語"},
    {K::kName, "銭ヶ丘横丁の語り部"},
    {K::kRemark, "ねいなの店の十の話"},
    {K::kGap70, ""},
    {K::kHeading, "登場人物"},
    {K::kName, "ねいな"},
    {K::kName, "しずく"},
    {K::kName, "綾乃"},
    {K::kName, "ヤスケ"},
    {K::kRemark, "ほか、横丁の皆さん"},
    {K::kGap70, ""},
    {K::kHeading, "試験"},
    {K::kName, "自動で遊ぶ再生台本"},
    {K::kRemark, "毎日、最初から最後まで遊んでくれました"},
    {K::kGap70, ""},
    {K::kHeading, "道具"},
    {K::kName, "SDL2・OpenAL・libpng・libjpeg・libvorbis"},
    {K::kRemark, "Debian の仲間たちに感謝を"},
    {K::kGap140, ""},
    {K::kHeading, "制作"},
    {K::kName, "qel プロジェクト"},
    {K::kGap70, ""},
    {K::kRemark, "この物語はフィクションです。"},
    {K::kRemark, "実在の人物・団体とは関係ありません。"},
    {K::kGap140, ""},
    {K::kName, "遊んでくれて、ありがとう"},
    {K::kGap35, ""},
    {K::kRemark, "また横丁でお会いしましょう"},
    {K::kGap140, ""},
}};

// Font used for each row kind. Gaps get 0, which DrawRows takes to mean there is nothing to draw.
int CreditFont(CreditKind kind) {
  switch (kind) {
    case K::kHeading: return 5;
    case K::kName: return 3;
    case K::kRemark: return 2;
    default: return 0;
  }
}

}  // namespace

const std::array<CreditRow, kCreditRowCount>& StaffRollCredits() { return kCredits; }

// Every kind includes a 35-pixel base, so a 70-pixel gap moves the next row down 105 pixels. The
// trailing return covers values outside the enum.
int CreditRowAdvance(CreditKind kind) {
  switch (kind) {
    case K::kHeading: return 50;
    case K::kName: return 65;
    case K::kRemark: return 35;
    case K::kGap35: return 35 + 35;
    case K::kGap70: return 70 + 35;
    case K::kGap140: return 140 + 35;
  }
  return 35;
}

void SceenStaffRoll::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  // Converted once here and indexed like kCredits, so Draw only passes stored strings.
  for (size_t i = 0; i < kCredits.size(); ++i) texts_[i] = Sjis(world, kCredits[i].text);
  endText_ = Sjis(world, "おしまい");
}

void SceenStaffRoll::OnOpen() {
  OpenWithFade(kOpenFadeFrames);
  scroll_ = endFrames_ = 0;
  reachedEnd_ = closeNow_ = false;
  speed_ = 1;
  world_->PlaySe(ids::se::kFanfare);
  world_->events.SetFlag(ids::flag::kEnding, 1);
  world_->system.image.staffRollSeen = 1;
}

bool SceenStaffRoll::OnScreen(int top, int bottom) {
  return (top >= kVisibleTop && top <= kVisibleBottom) || (bottom >= kVisibleTop && bottom <= kVisibleBottom);
}

void SceenStaffRoll::DrawBackgrounds(int y0) {
  World& w = *world_;
  int width = 0, height = 0;
  // The backdrop stays where it is for the whole roll; the picture rises with the rows.
  DrawPictureAt(w, ids::picture::kStaffRollBack, 0, 0);
  PictureSize(w, ids::picture::kStaffRollPicture, &width, &height);
  // The height is looked up each frame so that the visibility test uses the picture's real bottom
  // edge.
  if (OnScreen(y0, y0 + height)) DrawPictureAt(w, ids::picture::kStaffRollPicture, 200, y0);
}

int SceenStaffRoll::DrawRows(int y) {
  for (size_t i = 0; i < kCredits.size(); ++i) {
    const CreditKind kind = kCredits[i].kind;
    const int advance = CreditRowAdvance(kind);
    const int font = CreditFont(kind);
    // The row's full advance, including any gap, is tested as its height.
    if (font != 0 && OnScreen(y, y + advance)) DrawTextAt(*world_, font, kRollX, y, texts_[i]);
    y += advance;
  }
  return y;
}

void SceenStaffRoll::DrawEnd(int y) {
  // Nothing happens before the closing text first comes into view. After that the hold keeps
  // counting even if the text is off screen.
  if (!reachedEnd_ && !OnScreen(y, y + 40)) return;
  if (OnScreen(y, y + 40)) DrawTextAt(*world_, 4, kEndX, y, endText_);
  reachedEnd_ = true;
  // The count runs once per Draw call: the 901st call after the text first shows sets closeNow_.
  if (++endFrames_ > kEndHoldFrames) closeNow_ = true;
}

void SceenStaffRoll::Draw() {
  scroll_ += speed_;
  // The picture climbs one pixel for every two units of scroll_, so scroll_ 200 puts it at y 500.
  const int y0 = 600 - scroll_ / 2;
  DrawBackgrounds(y0);
  SetAlpha(*world_, block().alphaFactor);
  const int afterRows = DrawRows(y0 + 720);
  // The closing text follows the rows up until it reaches y 300, then stays there. For example,
  // afterRows 100 gives max(300, 580) = 580, and afterRows -400 gives 300.
  DrawEnd(std::max(kEndTopMost, afterRows + kEndGap));
  ResetBlend(*world_);
}

bool SceenStaffRoll::HandleInput(int message) {
  if (message != msg::kTick) return true;
  const InputState& in = world_->input;
  // Each button counts only when all three of its input entries are set. The right button
  // subtracts speed_, which cancels the increment Draw makes, so the roll stands still.
  if (in.left[0] && in.left[1] && in.left[2]) scroll_ += kFastScroll;
  if (in.right[0] && in.right[1] && in.right[2]) scroll_ -= speed_;
  if (closeNow_) {
    CloseAndNotify();
    return false;
  }
  return true;
}

}  // namespace qel
