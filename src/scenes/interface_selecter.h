// Story choices: after an event that ends in a choice has been played, the screen that runs the
// story (the main screen, or the new-game start during the prologue) asks the player through the
// selection dialog, starts the chosen event and applies the few choices that change the game
// directly (extra lessons skipped, a windfall, the merchant's dealings, the empire's tribute).
#pragma once

#include <cstdint>  // int32_t

#include "ui/interface_base.h"

namespace qel {

class InterfaceSelecter : public InterfaceBaseSelecter {
 public:
  // The empire's tribute: the second and third answers pay these sums.
  static constexpr int32_t kSmallTribute = 100'000;
  static constexpr int32_t kLargeTribute = 5'000'000;

  // Binds to the calling screen's scene id; no choice is in progress afterwards.
  void Bind(int sceneId, World& world) override;
  // One frame of the story choices. True when it consumed the frame: it opened the selection
  // dialog, applied the answer, or found the dialog's answer meant for someone else.
  virtual bool RunStoryChoice();
  // Applies what choice `choice` (0-based) of the choice after event `eventId` changes in the game.
  virtual void ApplyChoice(int eventId, int choice);

  // The choice row being asked, 0 for none.
  int32_t currentChoice() const { return currentChoice_; }

 protected:
  // The travelling merchant's bargain (choice row 180: how the shop pays him off) and sale (row
  // 286, bought): the merchant's rules settle them.
  virtual void ApplyMerchantOffer(int choice);
  virtual void ApplyMerchantSale();

 private:
  bool AskNextChoice();
  bool SettleAnswer();
  void SkipLessons();
  void PayTribute(int32_t amount);

  int32_t currentChoice_ = 0;
};

}  // namespace qel
