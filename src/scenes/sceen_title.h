// The title screen (scene 4): two picture layers slide into place while the screen fades in, the
// logo drops and bounces, a curtain opens from the middle, and a prompt pulses until the player
// clicks. The first click only hurries the intro; the next opens the menu (new game, continue,
// options, quit) in the selection dialog.
#pragma once

#include <string>  // texts (Shift-JIS)

#include "app/scene.h"

namespace qel {

class SceenTitle : public SceenBase {
 public:
  // Menu entries, in the order the selection dialog lists them.
  enum MenuEntry { kNewGame, kContinue, kOptions, kQuit, kMenuEntryCount };

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void Draw() override;
  void OnOpen() override;
  void OnClosed() override {}

  int introLeft() const { return introLeft_; }
  int curtainLeft() const { return curtainLeft_; }
  int promptLeft() const { return promptLeft_; }
  double logoPosition() const { return logoPosition_; }
  // True while the intro, the prompt's fade or the curtain still runs.
  bool IntroRunning() const { return introLeft_ > 0 || promptLeft_ > 0 || curtainLeft_ > 0; }

 private:
  void StepLogo();
  void DrawLayers(double alpha);
  void DrawLogo(double alpha);
  void DrawPrompt();
  void DrawCurtain();
  void SkipIntro();
  void OpenMenu();
  void ActOnMenuChoice(int choice);
  void DrawTwice(int picture, int x1, int y1, int x2, int y2, double alpha);

  int introLength_ = 120;
  int introLeft_ = 0;
  int curtainLeft_ = 0;
  int curtainLength_ = 60;
  int promptLeft_ = 0;
  int promptLength_ = 60;
  double logoPosition_ = -720;
  double logoVelocity_ = 1;
  bool versionShown_ = false;
  struct Texts {
    std::string prompt, credit, version, extraName, menuTitle;
    std::string names[kMenuEntryCount];
    std::string help[kMenuEntryCount][2];
  } texts_;
};

}  // namespace qel
