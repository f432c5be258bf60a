#include "save/player_record.h"

#include <cstring>  // memset over record blocks

namespace qel {
namespace {

// Clears the image bytes from `begin` up to (not including) `end`.
void ClearBytes(PlayerRecordImage& image, size_t begin, size_t end) {
  std::memset(reinterpret_cast<unsigned char*>(&image) + begin, 0, end - begin);
}

void ResetUnit(GadgetUnitState& unit) {
  std::memset(&unit, 0, sizeof unit);
  for (int i = 0; i < 3; ++i) unit.floorStartWords[i] = kUnitFloorStartWords[i];
}

}  // namespace

void GadgetFilePlayer::Reset() {
  image.unused8 = 0;
  std::memset(image.storyFlags, 0, sizeof image.storyFlags);
  // The whole scalar block, from its first word up to the done marks.
  ClearBytes(image, offsetof(PlayerRecordImage, openingStep), offsetof(PlayerRecordImage, doneMarks));
  std::memset(image.doneMarks, 0, sizeof image.doneMarks);
  std::memset(image.unused15012, 0, sizeof image.unused15012);
  std::memset(image.unused15112, 0, sizeof image.unused15112);
  for (GadgetUnitState& unit : image.units) ResetUnit(unit);
  std::memset(image.departments, 0, sizeof image.departments);
  std::memset(image.tipShown, 0, sizeof image.tipShown);
  std::memset(image.unused134988, 0, sizeof image.unused134988);
  std::memset(image.goods, 0, sizeof image.goods);
  std::memset(image.offers, 0, sizeof image.offers);
  std::memset(image.materials, 0, sizeof image.materials);
}

}  // namespace qel
