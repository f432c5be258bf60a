// The floor's objects: pools, the cell grid and the floating numbers.
#include "businessday/field_objects.h"

#include "app/world.h"

namespace qel {

FieldObjects::FieldObjects(World& world, GadgetShopRules& rules) : world_(world), rules_(rules) {}
FieldState& FieldObjects::state() { return world_.field; }
void FieldObjects::ResetPools() {}
void FieldObjects::ResetGrid() {}
void FieldObjects::TickGrid(bool, bool) {}
int FieldObjects::CellRow(double) { return 0; }
int FieldObjects::CellColumn(double) { return 0; }
int32_t FieldObjects::TakeUnitObject(int, bool, int) { return -1; }
void FieldObjects::InitialiseAsStaff(int32_t, int) {}
void FieldObjects::InitialiseAsVisitor(int32_t, int) {}
void FieldObjects::Enter(int32_t) {}
void FieldObjects::PlaceUnit(int32_t, double, double) {}
void FieldObjects::RemoveUnit(int32_t) {}
int32_t FieldObjects::SpawnVisitor(int, int, double) { return -1; }
int32_t FieldObjects::TakeItem() { return -1; }
void FieldObjects::PlaceItem(int32_t, double, double) {}
void FieldObjects::RemoveItem(int32_t) {}
void FieldObjects::AddFloatingNumber(double, double, int32_t, int, double) {}
void FieldObjects::AgeFloatingNumbers() {}

}  // namespace qel
