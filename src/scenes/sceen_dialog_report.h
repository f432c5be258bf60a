// The income report (scene 36), shown at the end of every business day: what each department was
// paid and what each goods category sold, the rent to come from the second stage on, and who
// collects. The figures count up into place; the report closes itself after ten seconds, and each
// click halves the time left.
#pragma once

#include <cstdint>  // int32_t figures

#include "scenes/sceen_dialog_frame.h"
#include "shop/economy_report.h"

namespace qel {

class SceenDialogReportSyuusi : public SceenDialogFramed {
 public:
  static constexpr int kAutoCloseFrames = 600;

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;

  // Frames until the report closes itself.
  int timer() const { return timer_; }
  // The figures as the report has them and as they are shown this frame.
  const IncomeReport& report() const { return report_; }
  const IncomeReport& shown() const { return shown_; }
  // True when the rent line is shown (from the second stage on).
  bool showsRent() const;
  // One frame of a figure counting up: a twentieth of the way, then one more unit.
  static int32_t EaseToward(int32_t shown, int32_t target);

 private:
  void ChooseSpeech();
  void EaseFigures();
  void DrawWages(int x, int y);
  void DrawSales(int x, int y);

  IncomeReport report_;
  IncomeReport shown_;
  int timer_ = 0;
  int selection_ = 0;
  struct Texts {
    std::string wagesHeading, salesHeading, department, points, kinds, standby, total, rent, autoClose;
    std::string lastStage, collect;
  } texts_;
};

}  // namespace qel
