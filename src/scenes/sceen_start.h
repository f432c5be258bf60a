// The new-game start (scene 10): the screen goes white, the prologue plays (or, for a player who
// has seen it, is offered to be skipped), its story choice is asked, and the new game is set up
// before the main screen takes over. One pass of steps per opening.
#pragma once

#include <string>  // the question (Shift-JIS)

#include "app/scene.h"
#include "scenes/interface_selecter.h"

namespace qel {

class SceenStart : public SceenBase {
 public:
  enum Step { kAskPrologue, kStoryChoice, kSetUpGame, kHandOver, kDone };

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override;
  void OnClosed() override {}

  int step() const { return step_; }
  int whiteOut() const { return whiteOut_; }

 private:
  void AskPrologue();
  void RunStoryChoice();
  void SetUpGame();
  void HandOver();
  void StartNewGame();

  int step_ = kDone;
  int whiteOut_ = 0;
  InterfaceSelecter selecter_;
  std::string skipQuestion_;  // Shift-JIS
};

}  // namespace qel
