// The floor's objects: pools, the cell grid and the floating numbers.
#include "businessday/field_objects.h"

#include <algorithm>  // std::find, std::clamp, std::erase
#include <cmath>      // std::trunc

#include "app/world.h"
#include "shop/shop_rules.h"

namespace qel {

namespace {

// TakeUnitObject refuses unit ids above this even when the unit table holds more rows.
constexpr int kLastUnitId = 499;
// Every newly taken unit object starts its appear-flash timer here; DrawUnit divides the timer by
// the same 60, so the additive flash fades from full to nothing as the timer runs down.
constexpr int kAppearFlashFrames = 60;
// The stay timer every visitor gets from InitialiseAsVisitor.
constexpr int kVisitorStayFrames = 6000;

// Removes the first occurrence of `index` from a list of pool indices.
void EraseIndex(std::vector<int32_t>& list, int32_t index) {
  const auto it = std::find(list.begin(), list.end(), index);
  if (it != list.end()) list.erase(it);
}

bool Contains(const std::vector<int32_t>& list, int32_t index) {
  return std::find(list.begin(), list.end(), index) != list.end();
}

// Moves `index` from the list of its old cell to the list of its new one; an object that is in no
// list yet (fresh from the pool) is appended to the new cell's list.
template <class ListOf>
void MoveBetweenCells(FieldState& field, int32_t index, int32_t& cellRow, int32_t& cellColumn, int newRow,
                      int newColumn, ListOf listOf) {
  // The lambda decides which of the cell's three lists is meant, so units and items share this
  // code.
  std::vector<int32_t>& oldList = listOf(field.cells[cellRow][cellColumn]);
  std::vector<int32_t>& newList = listOf(field.cells[newRow][newColumn]);
  // When the cell changes, the index is erased from the old list and appended to the new one; an
  // object in no list yet finds nothing to erase and is simply appended. In the same cell it is
  // appended only if missing, so placing an object again never lists it twice.
  if (newRow != cellRow || newColumn != cellColumn) {
    EraseIndex(oldList, index);
    newList.push_back(index);
  } else if (!Contains(newList, index)) {
    newList.push_back(index);
  }
  // The stored cell is written back through the references, because the next move and RemoveUnit
  // or RemoveItem erase from the list this cell names.
  cellRow = newRow;
  cellColumn = newColumn;
}

// A body's extent on one axis: twice the sprite size plus the hit extent less the inset. Worked out
// in 64 bits and held within a million pixels, far beyond the field, so that extreme table values
// neither overflow here nor when two extents are added.
constexpr int64_t kMaxBodyExtent = 1'000'000;
// For example, dot size 32, hit extent 8 and inset 4 give 2 * (32 + 8 - 4) = 72.
int32_t BodyExtent(int32_t dotSize, int32_t hitExtent, int32_t hitInset) {
  const int64_t extent = 2 * (int64_t(dotSize) + hitExtent - hitInset);
  return int32_t(std::clamp(extent, -kMaxBodyExtent, kMaxBodyExtent));
}

// Calls with an index outside the pool arrays do nothing instead of indexing past them.
bool ValidUnitIndex(int32_t index) { return index >= 0 && index < kUnitObjectCount; }
bool ValidItemIndex(int32_t index) { return index >= 0 && index < kItemObjectCount; }

}  // namespace

FieldObjects::FieldObjects(World& world, GadgetShopRules& rules) : world_(world), rules_(rules) {}

FieldState& FieldObjects::state() { return world_.field; }

// ---- pools and grid ---------------------------------------------------------------------------------

void FieldObjects::ResetPools() {
  // Each object is reset and given back its array position as its pool index; DrawUnit offsets the
  // walking animation by this index so that objects do not step in unison.
  FieldState& field = world_.field;
  for (int i = 0; i < kUnitObjectCount; ++i) {
    field.units[i].Reset();
    field.units[i].poolIndex = i;
  }
  for (int i = 0; i < kItemObjectCount; ++i) {
    field.items[i].Reset();
    field.items[i].poolIndex = i;
  }
  field.unitPool.Reset(kUnitObjectCount);
  field.itemPool.Reset(kItemObjectCount);
  // The battle's lists mirror the pools' active objects, so they empty with them.
  field.activeUnits.clear();
  field.activeItems.clear();
  // The cell lists hold pool indices as well, so the grid is cleared with the pools.
  ResetGrid();
}

void FieldObjects::ResetGrid() {
  for (auto& row : world_.field.cells) {
    for (FieldCell& cell : row) cell = FieldCell{};
  }
}

// Only rebuild frames touch the grid: staff auras drop to 0, and visitor auras start at 1 while
// the ability is active and at 0 otherwise. SpreadAura then adds the staff's auras back for this
// frame.
void FieldObjects::TickGrid(bool rebuildFrame, bool abilityActive) {
  if (!rebuildFrame) return;
  for (auto& row : world_.field.cells) {
    for (FieldCell& cell : row) {
      cell.staffAura = 0;
      cell.visitorAura = abilityActive ? 1.0 : 0.0;
    }
  }
}

// Truncation toward zero followed by a clamp puts any position off the field into an edge cell: a
// y of two and a half cells gives row 2, a slightly negative y gives row 0, and anything past the
// last row gives kFieldRows - 1.
int FieldObjects::CellRow(double y) {
  return std::clamp(static_cast<int>(std::trunc(y / kFieldCellSize)), 0, kFieldRows - 1);
}

int FieldObjects::CellColumn(double x) {
  return std::clamp(static_cast<int>(std::trunc(x / kFieldCellSize)), 0, kFieldColumns - 1);
}

// ---- unit objects -----------------------------------------------------------------------------------

int32_t FieldObjects::TakeUnitObject(int unitId, bool isStaff, int level) {
  // The id must be at most kLastUnitId, inside the unit table and on a used row; failing that, or
  // with no free pool slot, nothing is taken and -1 comes back.
  if (unitId < 0 || unitId > kLastUnitId || unitId >= int(world_.tables.units.size())) return -1;
  const UnitRow& row = world_.tables.units[size_t(unitId)];
  if (!row.used) return -1;
  FieldState& field = world_.field;
  const int32_t index = field.unitPool.Take();
  if (index < 0) return -1;
  GadgetObjectUnitBattleObjectUnit& unit = field.units[index];
  // Reset clears whatever the slot's previous occupant left, so the pool index has to be set again
  // afterwards.
  unit.Reset();
  unit.unitId = unitId;
  unit.poolIndex = index;
  unit.isStaff = isStaff;
  unit.kind = row.kind;
  unit.level = level;
  unit.active = true;
  // Visitors beyond the character table have no sprite and no body to collide with.
  if (unitId < int(world_.tables.characters.size())) {
    const CharacterRow& character = world_.tables.characters[size_t(unitId)];
    if (character.used) {
      unit.widthExtent = BodyExtent(character.dotWidth, character.hitExtentX, character.hitInsetX);
      unit.heightExtent = BodyExtent(character.dotHeight, character.hitExtentY, character.hitInsetY);
    }
  }
  // Every new object shows the appear flash first.
  unit.timers[object_timer::kAppearFlash] = kAppearFlashFrames;
  field.activeUnits.push_back(index);
  return index;
}

// The maximum hit points come from the unit's HP ability; the current hit points are not set here.
void FieldObjects::InitialiseAsStaff(int32_t index, int unitId) {
  if (!ValidUnitIndex(index)) return;
  GadgetObjectUnitBattleObjectUnit& object = world_.field.units[index];
  const GadgetUnitState& unit = rules_.Unit(unitId);
  object.unitId = unitId;
  object.kind = object_kind::kStaff;
  object.department = unit.department;
  object.maxHitPoints = unit.abilities[ability::kHp].value;
  object.power[0] = rules_.ServicePower(unitId);
  object.power[1] = rules_.SecurityPower(unitId);
  object.power[2] = rules_.CleaningPower(unitId);
  // Proficiency is indexed by department minus one, so service, security and cleaning fill slots 0
  // to 2, in the same order as the powers above.
  object.defence[0] = unit.proficiency[department::kService - 1].total;
  object.defence[1] = unit.proficiency[department::kSecurity - 1].total;
  object.defence[2] = unit.proficiency[department::kCleaning - 1].total;
}

void FieldObjects::InitialiseAsVisitor(int32_t index, int unitId) {
  if (!ValidUnitIndex(index)) return;
  GadgetObjectUnitBattleObjectUnit& object = world_.field.units[index];
  object.unitId = unitId;
  object.department = 0;
  // A visitor has the same power in all three slots, worked out from its level, and no defence.
  const double power = GadgetShopRules::WorkFatigue(object.level);
  for (int i = 0; i < 3; ++i) {
    object.power[i] = power;
    object.defence[i] = 0;
  }
  object.kindSpeedFactor = 1.0;
  // Example: level 3 gives trunc(8 * 11.5) = 92; a strength of 150 percent makes that 138, and a
  // thief then has trunc(103.5) = 103. A strength of zero or less leaves the value unchanged.
  double hitPoints = std::trunc((object.level + 5) * 11.5);
  if (unitId >= 0 && unitId < int(world_.tables.units.size())) {
    const int strength = world_.tables.units[size_t(unitId)].strengthPercent;
    if (strength > 0) hitPoints = std::trunc(hitPoints * strength / 100);
  }
  // The kind used here was copied from the unit row by TakeUnitObject. Thieves also move 1.2 times
  // as fast.
  if (object.kind == object_kind::kThief) {
    object.kindSpeedFactor = 1.2;
    hitPoints = std::trunc(hitPoints * 0.75);
  } else if (object.kind == object_kind::kDirt) {
    hitPoints = std::trunc(hitPoints * 1.5);
  }
  object.maxHitPoints = static_cast<int32_t>(hitPoints);
  object.timers[object_timer::kStay] = kVisitorStayFrames;
}

void FieldObjects::Enter(int32_t index) {
  if (!ValidUnitIndex(index)) return;
  GadgetObjectUnitBattleObjectUnit& object = world_.field.units[index];
  object.entered = true;
  object.defeated = false;
  // Raising a zero maximum to 1 gives every entered object a positive maximum to divide its hit
  // points by.
  if (object.maxHitPoints == 0) object.maxHitPoints = 1;
}

void FieldObjects::PlaceUnit(int32_t index, double y, double x) {
  if (!ValidUnitIndex(index)) return;
  GadgetObjectUnitBattleObjectUnit& object = world_.field.units[index];
  object.y = y;
  object.x = x;
  // The staff flag picks whether the cell's staff list or its visitors list holds the object.
  const bool staff = object.isStaff;
  MoveBetweenCells(world_.field, index, object.cellRow, object.cellColumn, CellRow(y), CellColumn(x),
                   [staff](FieldCell& cell) -> std::vector<int32_t>& { return staff ? cell.staff : cell.visitors; });
}

void FieldObjects::RemoveUnit(int32_t index) {
  if (!ValidUnitIndex(index)) return;
  FieldState& field = world_.field;
  GadgetObjectUnitBattleObjectUnit& object = field.units[index];
  // The cell list to erase from is the one named by the stored cell, which PlaceUnit keeps
  // current.
  object.active = false;
  field.unitPool.GiveBack(index);
  EraseIndex(field.activeUnits, index);
  // An object recalled before it left its queue must not appear later.
  EraseIndex(field.staffEntryQueue, index);
  EraseIndex(field.visitorEntryQueue, index);
  FieldCell& cell = field.cells[object.cellRow][object.cellColumn];
  EraseIndex(object.isStaff ? cell.staff : cell.visitors, index);
}

// The visitor starts at full hit points and with its base speed. It is neither placed nor entered
// here; it only waits in the visitor entry queue.
int32_t FieldObjects::SpawnVisitor(int unitId, int level, double baseSpeed) {
  const int32_t index = TakeUnitObject(unitId, false, level);
  if (index < 0) return -1;
  InitialiseAsVisitor(index, unitId);
  GadgetObjectUnitBattleObjectUnit& object = world_.field.units[index];
  object.hitPoints = object.maxHitPoints;
  object.baseSpeed = baseSpeed;
  world_.field.visitorEntryQueue.push_back(index);
  return index;
}

// ---- items ------------------------------------------------------------------------------------------

int32_t FieldObjects::TakeItem() {
  // Items need no table row, so only a full pool fails. A taken item belongs to no cell until
  // PlaceItem files it.
  FieldState& field = world_.field;
  const int32_t index = field.itemPool.Take();
  if (index < 0) return -1;
  GadgetObjectUnitBattleObjectItem& item = field.items[index];
  item.Reset();
  item.poolIndex = index;
  item.active = true;
  item.visible = true;
  field.activeItems.push_back(index);
  return index;
}

void FieldObjects::PlaceItem(int32_t index, double y, double x) {
  if (!ValidItemIndex(index)) return;
  GadgetObjectUnitBattleObjectItem& item = world_.field.items[index];
  item.y = y;
  item.x = x;
  MoveBetweenCells(world_.field, index, item.cellRow, item.cellColumn, CellRow(y), CellColumn(x),
                   [](FieldCell& cell) -> std::vector<int32_t>& { return cell.items; });
}

// The item is hidden as well, so DrawItem skips it.
void FieldObjects::RemoveItem(int32_t index) {
  if (!ValidItemIndex(index)) return;
  FieldState& field = world_.field;
  GadgetObjectUnitBattleObjectItem& item = field.items[index];
  item.visible = false;
  item.active = false;
  field.itemPool.GiveBack(index);
  EraseIndex(field.activeItems, index);
  EraseIndex(field.cells[item.cellRow][item.cellColumn].items, index);
}

// ---- floating numbers -------------------------------------------------------------------------------

void FieldObjects::AddFloatingNumber(double x, double y, int32_t value, int kind, double scale) {
  // Every number starts with kFloatingNumberLife frames left; DrawNumber fades it over its last
  // 7.5 frames and lets each later digit start two frames after the one before.
  world_.field.floatingNumbers.push_back(FloatingNumber{x, y, value, kind, kFloatingNumberLife, scale});
}

// A number added with life L is aged to 0 by the L-th call and erased in that same call.
void FieldObjects::AgeFloatingNumbers() {
  std::vector<FloatingNumber>& numbers = world_.field.floatingNumbers;
  for (FloatingNumber& number : numbers) --number.life;
  std::erase_if(numbers, [](const FloatingNumber& number) { return number.life <= 0; });
}

}  // namespace qel
