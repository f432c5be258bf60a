// Drawing the floor's objects, items and floating numbers.
#include "businessday/field_objects.h"

#include "app/world.h"

namespace qel {

void FieldObjects::DrawObjects() {}
void FieldObjects::DrawFloatingNumbers() {}
void FieldObjects::DrawUnit(const GadgetObjectUnitBattleObjectUnit&) {}
void FieldObjects::DrawItem(const GadgetObjectUnitBattleObjectItem&) {}
void FieldObjects::DrawNumber(const FloatingNumber&) {}

}  // namespace qel
