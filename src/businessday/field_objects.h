// The operations on the floor's objects: the pools, taking and initialising unit objects, the
// cell grid, the floating numbers and the drawing of all of them. Everything they change lives
// in the world's FieldState.
#pragma once

#include <cstdint>  // int32_t

#include "businessday/field_state.h"

namespace qel {

struct World;
class GadgetShopRules;

class FieldObjects {
 public:
  FieldObjects(World& world, GadgetShopRules& rules);

  // The floor's state in the world.
  FieldState& state();

  // ---- pools and grid -------------------------------------------------------------------------
  // Both pools back to their free lists (every record reset), the grid emptied.
  void ResetPools();
  // Every cell's three lists emptied and both auras 0.
  void ResetGrid();
  // One frame of a running day: in an aura-rebuild frame both auras of every cell go to 0 and,
  // while the boss ability lasts, every visitor-side aura to 1.0.
  void TickGrid(bool rebuildFrame, bool abilityActive);
  // The cell (row, column) of a field position, clamped into the grid.
  static int CellRow(double y);
  static int CellColumn(double x);

  // ---- unit objects ---------------------------------------------------------------------------
  // A reset object from the pool set up for `unitId`: -1 for ids above 499, rows not in use and
  // an empty pool. The index is appended to `activeUnits` (not yet entered: it waits for a queue).
  int32_t TakeUnitObject(int unitId, bool isStaff, int level);
  // Department, maximum hit points, powers and defences from the unit's record.
  void InitialiseAsStaff(int32_t index, int unitId);
  // Powers from the level, hit points from the level and the row's strength, the kind's factors.
  void InitialiseAsVisitor(int32_t index, int unitId);
  // The object has left its entry queue and stands on the floor.
  void Enter(int32_t index);
  // Stores the position and moves the index to the new cell's list of its side when it changed.
  void PlaceUnit(int32_t index, double y, double x);
  // Takes the object off the floor: inactive, back to the pool, out of the active list and its cell.
  void RemoveUnit(int32_t index);
  // A visitor of `unitId` at `level` into the visitor entry queue (nothing when none can be made);
  // answers the pool index or -1.
  int32_t SpawnVisitor(int unitId, int level, double baseSpeed);

  // ---- items ----------------------------------------------------------------------------------
  // A reset, visible item from the pool, appended to `activeItems`; -1 when the pool is empty.
  int32_t TakeItem();
  // Stores the item's position and moves it to the new cell's item list when the cell changed.
  void PlaceItem(int32_t index, double y, double x);
  // Invisible, back to the pool, out of the item list and its cell.
  void RemoveItem(int32_t index);

  // ---- floating numbers -----------------------------------------------------------------------
  // A number of `kind` (number_kind) rising at field position (x, y) for 60 frames.
  void AddFloatingNumber(double x, double y, int32_t value, int kind, double scale);
  // Every number one frame older; spent ones are dropped.
  void AgeFloatingNumbers();

  // ---- drawing (field_draw.cpp) ---------------------------------------------------------------
  // The unit objects cell by cell (staff, then visitors), then the items.
  void DrawObjects();
  // The floating numbers: digits that pop up one after another, or the yellow points text.
  void DrawFloatingNumbers();

 private:
  void DrawUnit(const GadgetObjectUnitBattleObjectUnit& unit);
  void DrawItem(const GadgetObjectUnitBattleObjectItem& item);
  void DrawNumber(const FloatingNumber& number);

  World& world_;
  GadgetShopRules& rules_;
};

}  // namespace qel
