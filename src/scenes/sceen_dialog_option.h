// The options dialog (scene 3): volumes, game speed, pausing under menus, the speakers' mouths,
// level-up and skill helpers, hit sounds, the frame-rate display and the six message-log filters.
// Every click takes effect at once; there is no cancel. A right click writes the settings to their
// file and closes the dialog.
#pragma once

#include <cstdint>  // setting bytes
#include <string>   // texts (Shift-JIS)

#include "scenes/sceen_dialog_frame.h"
#include "ui/mouse_target.h"

namespace qel {

class sceenDialogOption : public SceenDialogFramed {
 public:
  // The items, in the order of their mouse targets.
  enum Item {
    kMusic,           // slider
    kEffects,         // slider
    kSpeedSlow,
    kSpeedNormal,
    kSpeedFast,
    kMenusPause,      // menus pause the game
    kMenusDoNotPause,
    kMouthsMove,
    kMouthsStill,
    kDefaults,
    kAutoAllocate,    // flips
    kRememberSkills,
    kHitSound,
    kShowFps,
    kItemCount
  };
  static constexpr int kFilterCount = 6;
  // The controller's logical buttons 31 .. 36 shown and changed here (37 .. 40 do nothing).
  static constexpr int kPadCount = 6;
  static constexpr int kSliderLeft = 434;    // value 0 at or left of it
  static constexpr int kSliderLength = 648;  // value 100 this far right of it
  static constexpr int kTestSoundFrames = 30;

  struct Rect {
    int x1, y1, x2, y2;  // inclusive
  };

  bool HandleInput(int message) override;
  void Bind(int sceneId, World& world) override;
  void OnOpen() override;
  void Draw() override;
  void OnClosed() override {}
  void Prepare() override;
  void ResetDialog() override;

  // What a left click on `item` does with the pointer at x `mouseX` (only the sliders read it).
  void ClickItem(int item, int mouseX);
  void TakeDefaultsAnswer();
  // Flips message filter `filter` (0..5).
  void ClickFilter(int filter);
  // The volume a slider click at x sets: (x - 434) x 100 / 648, held to 0..100.
  static int SliderValue(int mouseX);
  // The option byte that message filter `filter` (0..5) switches.
  uint8_t& FilterByte(int filter);
  // Where items and filters lie: where a click lands.
  static Rect ItemRect(int item);
  static int FilterX(int filter) { return 220 + 210 * (filter % 3); }
  static int FilterY(int filter) { return 440 + 45 * (filter / 3); }
  // Gives logical button `index` (0 for 31) the next pad button, A B X Y LB RB Back Start in turn.
  void ClickPadButton(int index);
  static Rect PadButtonRect(int index);

 private:
  static constexpr int kFilterWidth = 200;
  static constexpr int kFilterHeight = 40;

  // True when the button of `item` shows as chosen.
  bool ItemChosen(int item) const;
  void SetSliderFromPointer(int item, int mouseX);
  // Holding the left button on a slider drags its value along.
  void FollowDrags();
  void PlayTestSound();
  void DrawSliders();
  void DrawItemButtons();
  void DrawFilters();
  void DrawPadButtons();
  void DrawRowLabels();
  void ChooseSpeech();

  PartsOfMouseTarget items_[kItemCount];
  PartsOfMouseTarget filters_[kFilterCount];
  PartsOfMouseTarget padButtons_[kPadCount];
  bool dragging_[2] = {};
  bool reopened_ = false;

  struct Texts {
    std::string speech;
    std::string defaultsQuestion;
    std::string help[kItemCount][2];
    std::string buttons[kItemCount];
    std::string filters[kFilterCount];
    std::string rows[7];
    std::string padFunctions[kPadCount];
    std::string padNames[8];
    std::string padHelp[2];
  } texts_;
  bool askingDefaults_ = false;     // the yes/no question of the defaults button is up
  bool answeredThisFrame_ = false;  // its answer came in this frame
};

}  // namespace qel
