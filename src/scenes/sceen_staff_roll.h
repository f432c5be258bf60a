// The staff roll (scene 20), opened by the ending's script: two pictures and fifty rows of credits
// scroll up, then "おしまい" stays until the roll closes itself 900 frames later. Holding the left
// button runs it eleven times as fast; holding the right button stops it.
#pragma once

#include <array>    // the credit rows
#include <string>   // texts (Shift-JIS)

#include "app/scene.h"

namespace qel {

// A row of the credits: a heading, a name, a remark, or a gap of 35, 70 or 140 pixels.
enum class CreditKind { kHeading, kName, kRemark, kGap35, kGap70, kGap140 };

struct CreditRow {
  CreditKind kind;
  const char* text;  // UTF-8; empty for gaps
};

inline constexpr int kCreditRowCount = 50;

// The credits, top to bottom.
const std::array<CreditRow, kCreditRowCount>& StaffRollCredits();
// How far below a row the next one starts.
int CreditRowAdvance(CreditKind kind);

class SceenStaffRoll : public SceenBase {
 public:
  static constexpr int kEndHoldFrames = 900;

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override;
  void OnClosed() override {}

  int scroll() const { return scroll_; }
  int speed() const { return speed_; }
  int endFrames() const { return endFrames_; }
  bool reachedEnd() const { return reachedEnd_; }
  bool closeNow() const { return closeNow_; }

 private:
  // True when a row from `top` to `bottom` shows on screen.
  static bool OnScreen(int top, int bottom);
  void DrawBackgrounds(int y0);
  // Draws the rows from `y`; returns where the row after the last would start.
  int DrawRows(int y);
  void DrawEnd(int y);

  int scroll_ = 0;
  int speed_ = 1;
  int endFrames_ = 0;
  bool reachedEnd_ = false;
  bool closeNow_ = false;
  std::array<std::string, kCreditRowCount> texts_;  // Shift-JIS
  std::string endText_;                              // Shift-JIS
};

}  // namespace qel
