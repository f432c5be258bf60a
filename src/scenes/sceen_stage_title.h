// The stage title cards: scene 16 opens a stage with its title and subtitle, scene 15 shows
// "STAGE CLEAR!". A band opens from the middle of the screen, the text glides in, and after its
// display time the band closes again; each click halves the time left.
#pragma once

#include <string>  // texts (Shift-JIS)

#include "app/scene.h"

namespace qel {

class SceenStageTitle : public SceenBase {
 public:
  static constexpr int kBandFrames = 30;

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override;
  void OnClosing() override;
  void OnClosed() override {}

  int openCounter() const { return openCounter_; }
  int displayTime() const { return displayTime_; }
  int displayLeft() const { return displayLeft_; }
  int closeCounter() const { return closeCounter_; }

 private:
  bool IsStageClear() const { return id() == scene::kStageClear; }
  // This frame's band height and text opacity, stepping the counters.
  void StepCounters(int* bandHeight, double* textAlpha);
  void DrawText(double alpha);

  int openCounter_ = 0;
  int displayTime_ = 0;
  int displayLeft_ = 0;
  int closeCounter_ = 0;
  std::string clearText_;  // Shift-JIS
};

}  // namespace qel
