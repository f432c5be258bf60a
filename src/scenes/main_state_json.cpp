// The main screen's part of the state dump: where the game stands in its day and stage, the staff
// and what is on the floor — what a tester wants to see after N frames of a replay.
#include <cstdint>  // record fields

#include "app/world.h"
#include "data/game_ids.h"
#include "platform/json_writer.h"
#include "scenes/sceen_main.h"
#include "shop/shop_tables.h"

namespace qel {
namespace {

// Writes its fields straight into the enclosing object, so stage, funds and the rest sit beside
// running and staff in "main".
void WriteTurn(JsonWriter& j, const World& world) {
  const PlayerRecordImage& p = world.player.image;
  j.Field("stage", p.stageNumber);
  j.Field("days_left", p.daysLeft);
  j.Field("day_clock", p.dayClock);
  j.Field("clock_phase", p.clockPhase);
  j.Field("turn_end_step", p.turnEndStep);
  j.Field("opening_step", p.openingStep);
  j.Field("funds", p.funds);
  j.Field("debt", p.debt);
  j.Field("reputation", p.reputation);
  j.Field("customers_left", p.customersLeft);
  j.Field("thieves_left", p.thievesLeft);
  j.Field("auto_redeploy", p.autoRedeploySwitch);
  j.Key("flags");
  j.BeginObject();
  // Flags are written as booleans: any non-zero value counts as set.
  j.Field("staff_panel", world.events.GetFlag(ids::flag::kStaffPanel) != 0);
  j.Field("shop_opened", world.events.GetFlag(ids::flag::kShopOpened) != 0);
  j.Field("staff_list_built", world.events.GetFlag(ids::flag::kStaffListBuilt) != 0);
  j.Field("field_ready", world.events.GetFlag(ids::flag::kFieldReady) != 0);
  j.EndObject();
}

void WriteStaff(JsonWriter& j, const World& world) {
  j.Key("staff");
  j.BeginArray();
  // Ids run from 1 to kLastStaff inclusive. A unit whose department is not a contracted one is
  // left out, so only contracted units appear.
  for (int id = 1; id <= ids::unit::kLastStaff; ++id) {
    const GadgetUnitState& unit = world.player.image.units[id];
    if (!IsContractedDepartment(unit.department)) continue;
    j.BeginObject();
    j.Field("id", int32_t(id));
    j.Field("unit_state", unit.unitState);
    j.Field("department", unit.department);
    // Only the current hit points are written.
    j.Field("hp", unit.abilities[ability::kHp].current);
    j.EndObject();
  }
  j.EndArray();
}

void WriteFloor(JsonWriter& j, const World& world) {
  const FieldState& field = world.field;
  const PlayerRecordImage& p = world.player.image;
  j.Key("floor");
  j.BeginObject();
  j.Key("units");
  j.BeginArray();
  for (int32_t index : field.activeUnits) {
    // An active index outside the unit pool is skipped rather than read.
    if (index < 0 || index >= kUnitObjectCount) continue;
    const GadgetObjectUnitBattleObjectUnit& u = field.units[index];
    j.BeginObject();
    j.Field("id", u.unitId);
    j.Field("kind", u.kind);
    j.Field("x", int32_t(u.x));
    j.Field("y", int32_t(u.y));
    j.Field("hp", int32_t(u.hitPoints));
    j.Field("entered", u.entered);
    j.EndObject();
  }
  j.EndArray();
  j.Key("items");
  j.BeginArray();
  // Items are filtered the same way, against the item pool size.
  for (int32_t index : field.activeItems) {
    if (index < 0 || index >= kItemObjectCount) continue;
    const GadgetObjectUnitBattleObjectItem& item = field.items[index];
    j.BeginObject();
    j.Field("kind", item.itemKind);
    j.Field("x", int32_t(item.x));
    j.Field("y", int32_t(item.y));
    j.Field("goods", item.goodsId);
    j.EndObject();
  }
  j.EndArray();
  // Only the lengths of the two entry queues are written, as counts of entries still waiting.
  j.Field("staff_waiting", int64_t(field.staffEntryQueue.size()));
  j.Field("visitors_waiting", int64_t(field.visitorEntryQueue.size()));
  // The barrage block sits inside floor, but its values come from the player record, not from the
  // field state.
  j.Key("barrage");
  j.BeginObject();
  j.Field("count", p.barrageCount);
  j.Field("target", p.barrageTarget);
  j.Field("boss_countdown", p.bossCountdown);
  j.Field("ability_turns", p.abilityTurns);
  j.EndObject();
  j.EndObject();
}

}  // namespace

// Key order: running, then the turn fields and flags, then the staff array, then the floor object.
void WriteMainState(JsonWriter& json, const World& world) {
  json.Key("main");
  json.BeginObject();
  json.Field("running", world.blocks[scene::kMain].running != 0);
  WriteTurn(json, world);
  WriteStaff(json, world);
  WriteFloor(json, world);
  json.EndObject();
}

}  // namespace qel
