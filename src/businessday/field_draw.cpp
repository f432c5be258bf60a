// Drawing the floor's objects, items and floating numbers.
#include "businessday/field_objects.h"

#include <algorithm>  // std::min, std::max, std::clamp
#include <cmath>      // std::abs, std::trunc
#include <string>     // the points text

#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"

namespace qel {

namespace {

using Unit = GadgetObjectUnitBattleObjectUnit;

constexpr int kSpinningUnit = ids::unit::kKururi;  // turns on the spot instead of walking
constexpr int kAppearFlashFrames = 60;
constexpr int kFadeFrames = 30;
constexpr int kDamageFont = 2;  // digit font of the damage numbers
constexpr int kPointsFont = 2;  // image font of the points picked up
constexpr double kPopHeight = 18;  // how high a digit jumps when it pops up
constexpr int kPopFrames = 15;
constexpr int kSettleFrames = 15;

// Walking cycle of the dot sheets: frames 0, 1, 2, 1.
constexpr int kWalkCycle = 4;

// The digit's lift above its resting place at age u: it jumps up, falls back with a small bounce,
// then rests.
double DigitLift(int u, double scale) {
  if (u <= kPopFrames) {
    const double t = double(u) / kPopFrames;  // 0..1: up and back down in a parabola
    return kPopHeight * scale * 4 * t * (1 - t);
  }
  if (u <= kPopFrames + kSettleFrames) {
    const double t = double(u - kPopFrames) / kSettleFrames;  // a smaller hop that dies out
    return kPopHeight * scale * 0.25 * 4 * t * (1 - t);
  }
  return 0;
}

int PictureHandle(const World& world, int picture, int* width = nullptr, int* height = nullptr) {
  if (picture < 0 || picture >= int(world.tables.images.size())) return 0;
  const ImageRow& row = world.tables.images[size_t(picture)];
  if (width) *width = row.width;
  if (height) *height = row.height;
  return row.handle;
}

}  // namespace

void FieldObjects::DrawObjects() {
  const FieldState& field = world_.field;
  for (const auto& row : field.cells) {
    for (const FieldCell& cell : row) {
      for (int32_t i : cell.staff) DrawUnit(field.units[i]);
      for (int32_t i : cell.visitors) DrawUnit(field.units[i]);
    }
  }
  for (const auto& row : field.cells) {
    for (const FieldCell& cell : row) {
      for (int32_t i : cell.items) DrawItem(field.items[i]);
    }
  }
}

void FieldObjects::DrawUnit(const GadgetObjectUnitBattleObjectUnit& unit) {
  if (!unit.entered || !unit.active) return;
  Platform& platform = *world_.platform;
  const int counter = world_.field.dayFrameCounter;

  int direction = std::clamp(int(unit.facing), 0, 3);
  int frame = 0;
  if (unit.unitId == kSpinningUnit) {
    direction = (counter / 10) % 4;
  } else {
    const int age = (counter + unit.poolIndex) % 600;
    const bool walking = std::abs(unit.previousX - unit.x) >= 0.1;
    frame = (walking ? age / 5 : age / 10) % kWalkCycle;
  }
  const int handle = world_.characterGraphics.DotFrame(unit.unitId, direction, frame);

  const double flash = std::max(0.0, double(unit.timers[object_timer::kAppearFlash]) / kAppearFlashFrames);
  const double opacity = unit.defeated ? double(unit.timers[object_timer::kFade]) / kFadeFrames * 255
                                       : (1 - flash) * 255;

  if (handle > 0 && unit.unitId < int(world_.tables.characters.size())) {
    const CharacterRow& character = world_.tables.characters[size_t(unit.unitId)];
    const int width = character.dotWidth;
    const int height = character.dotHeight;
    const int left = int(unit.x - width / 2.0 + kFieldOriginX);
    const int top = int(unit.y - height + kFieldOriginY);
    if (flash > 0) {
      platform.SetBlend(Blend::kAdd, int(flash * 255));
      platform.DrawImageStretched(left, top, left + width, top + height, handle, true);
    }
    platform.SetBlend(Blend::kAlpha, int(opacity));
    platform.DrawImageStretched(left, top, left + width, top + height, handle, true);
  }

  // Hit-point bar: the frame, and the fill of the object's side cut to the hit points left.
  platform.SetBlend(Blend::kAlpha, int(opacity));
  int frameWidth = 0, frameHeight = 0;
  const int barFrame = PictureHandle(world_, ids::picture::kHpBarFrame, &frameWidth, &frameHeight);
  const int barX = int(unit.x - 24 + kFieldOriginX);
  const int barY = int(unit.y - 64 + 107);
  if (barFrame > 0) platform.DrawImageStretched(barX, barY, barX + frameWidth, barY + frameHeight, barFrame, true);
  const int fillPicture = unit.isStaff                          ? ids::picture::kHpFillStaff
                          : unit.kind == object_kind::kThief ? ids::picture::kHpFillThief
                                                                : ids::picture::kHpFillCustomer;
  int fillWidth = 0, fillHeight = 0;
  const int fill = PictureHandle(world_, fillPicture, &fillWidth, &fillHeight);
  if (fill > 0 && unit.maxHitPoints > 0) {
    const int shown = int(std::clamp(unit.hitPoints / unit.maxHitPoints, 0.0, 1.0) * fillWidth);
    // The fill sits centred inside the frame.
    const int fillX = barX + (frameWidth - fillWidth) / 2;
    const int fillY = barY + (frameHeight - fillHeight) / 2;
    if (shown > 0) platform.DrawImageStretched(fillX, fillY, fillX + shown, fillY + fillHeight, fill, true);
  }
  platform.SetBlend(Blend::kNone, 255);
}

void FieldObjects::DrawItem(const GadgetObjectUnitBattleObjectItem& item) {
  if (!item.visible) return;
  const int handle = PictureHandle(world_, item.image);
  if (handle <= 0) return;
  // Items are placed from the view centre, which never moves: they show 64 pixels left of and 97
  // pixels above the feet of a unit standing at the same position.
  const FieldState& field = world_.field;
  const int left = int(item.x - field.viewCentreX + 624);
  const int top = int(item.y - field.viewCentreY + 312);
  world_.platform->DrawImageStretched(left, top, left + item.width, top + item.height, handle, true);
}

void FieldObjects::DrawFloatingNumbers() {
  for (const FloatingNumber& number : world_.field.floatingNumbers) DrawNumber(number);
  Platform& platform = *world_.platform;
  platform.SetBlend(Blend::kNone, 255);
  platform.SetBrightness(255, 255, 255);
}

void FieldObjects::DrawNumber(const FloatingNumber& number) {
  Platform& platform = *world_.platform;
  DrawContext& draw = world_.draw;
  const int opacity = std::clamp(int(number.life * 255 / 7.5), 0, 255);
  const int screenX = int(number.x + kFieldOriginX);
  const int screenY = int(number.y + kFieldOriginY);

  if (number.kind == number_kind::kPoints) {
    const std::string text = std::to_string(number.value) + platform.Utf8ToSjis("点");
    const uint32_t colour = draw.colour;
    const int32_t penX = draw.x, penY = draw.y;
    draw.colour = 0xFFE600;  // (255, 230, 0)
    draw.x = screenX;
    draw.y = int(screenY - (1 - number.life / double(kFloatingNumberLife)) * 30);
    platform.SetBlend(Blend::kAlpha, opacity);
    draw.DrawText(kPointsFont, text);
    draw.colour = colour;
    draw.x = penX;
    draw.y = penY;
    return;
  }

  draw.EnsureNumberFont(kDamageFont);
  if (kDamageFont >= int(world_.tables.numberFonts.size())) return;
  const NumberFontRow& font = world_.tables.numberFonts[kDamageFont];
  const std::string digits = std::to_string(std::max(0, int(number.value)));
  const double cell = (font.size + 10) * number.scale;
  const double advance = font.advance * number.scale;
  const double left = screenX - advance * double(digits.size()) / 2;
  if (number.kind == number_kind::kHeal)
    platform.SetBrightness(0, 255, 155);
  else if (number.kind == number_kind::kSpecial)
    platform.SetBrightness(244, 155, 255);
  else
    platform.SetBrightness(255, 255, 255);
  platform.SetBlend(Blend::kAlpha, opacity);
  for (size_t i = 0; i < digits.size(); ++i) {
    const int age = kFloatingNumberLife - (number.life + 2 * int(i));
    if (age < 0) continue;  // later digits follow two frames apart
    const int handle = font.digits[size_t(digits[i] - '0')];
    if (handle <= 0) continue;
    const int x1 = int(left + i * advance);
    const int y1 = int(screenY - cell - DigitLift(age, number.scale));
    platform.DrawImageStretched(x1, y1, int(x1 + cell), int(y1 + cell), handle, true);
  }
  platform.SetBrightness(255, 255, 255);
}

}  // namespace qel
