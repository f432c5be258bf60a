/*
 * Writes the shop's part of the state dump through a JsonWriter, reading only the world's player
 * record and changing nothing. WriteShopState writes five keys in a fixed order into an object the
 * caller has already opened: the met units, departments 1..10, the open and bought offer ids, and
 * the discovered goods and materials with their counts. Each of the two helpers writes one
 * complete object, for one unit or one department.
 */
#include "shop/shop_state_json.h"

#include <cstdint>  // record fields

#include "app/world.h"
#include "platform/json_writer.h"
#include "shop/economy_tables.h"
#include "shop/shop_tables.h"

namespace qel {
namespace {

// The "hp" field is the current hit points and "max_hp" the 体力 value. The abilities and allocated
// arrays are parallel, both in the record's ability order. Every slot is written, so an empty one
// appears as skill 0.
void WriteUnit(JsonWriter& j, const GadgetUnitState& unit) {
  j.BeginObject();
  j.Field("id", unit.id);
  j.Field("department", unit.department);
  j.Field("level", unit.level);
  j.Field("experience", unit.experience);
  j.Field("hp", unit.abilities[ability::kHp].current);
  j.Field("max_hp", unit.abilities[ability::kHp].value);
  j.Key("abilities");
  j.BeginArray();
  for (const UnitAbility& a : unit.abilities) j.Int(a.value);
  j.EndArray();
  j.Key("allocated");
  j.BeginArray();
  for (const UnitAbility& a : unit.abilities) j.Int(a.allocated);
  j.EndArray();
  j.Field("bonus_points", unit.bonusPoints);
  j.Key("slots");
  j.BeginArray();
  for (const UnitSkillSlot& slot : unit.skillSlots) {
    j.BeginObject();
    j.Field("skill", slot.skillId);
    j.Field("level", slot.skillLevel);
    j.EndObject();
  }
  j.EndArray();
  j.Key("proficiency");
  j.BeginArray();
  for (const UnitProficiency& p : unit.proficiency) j.Int(p.total);
  j.EndArray();
  j.Field("hired", unit.hired);
  j.Field("unit_state", unit.unitState);
  j.EndObject();
}

// The id comes from the caller's loop index. Only nonzero member ids are listed, so an empty seat
// leaves no entry and the array's length is the number of members.
void WriteDepartment(JsonWriter& j, int id, const GadgetDepartmentState& d) {
  j.BeginObject();
  j.Field("id", int32_t(id));
  j.Key("members");
  j.BeginArray();
  for (int32_t member : d.members)
    if (member != 0) j.Int(member);
  j.EndArray();
  j.Field("level", d.departmentLevel);
  j.Field("member_limit", d.memberLimit);
  j.Field("level_limit", d.levelLimit);
  j.Field("skill_limit", d.skillLimit);
  j.Field("level_growth_rate", d.levelGrowthRate);
  j.Field("skill_growth_rate", d.skillGrowthRate);
  j.Field("wage_correction", d.wageCorrection);
  j.Field("growth_investments", d.growthInvestments);
  j.Field("wages", d.departmentWages);
  j.EndObject();
}

}  // namespace

void WriteShopState(JsonWriter& j, const World& world) {
  const PlayerRecordImage& p = world.player.image;
  // Units not yet met (department 0) are left out: they are every unit of a fresh game.
  j.Key("units");
  j.BeginArray();
  for (const GadgetUnitState& unit : p.units)
    if (unit.department != department::kNone) WriteUnit(j, unit);
  j.EndArray();

  j.Key("departments");
  j.BeginArray();
  // Only departments 1..10 are written; record 0 and records 11..24 never appear in the dump.
  for (int id = department::kCooking; id <= department::kStandby; ++id) WriteDepartment(j, id, p.departments[id]);
  j.EndArray();

  j.Key("offers");
  j.BeginObject();
  j.Key("open");
  j.BeginArray();
  // Both offer lists hold ids in ascending order, tested by the record's own flags for every id
  // below kOfferRecordCount.
  for (int id = 0; id < kOfferRecordCount; ++id)
    if (p.offers[id].offerOpen) j.Int(id);
  j.EndArray();
  j.Key("bought");
  j.BeginArray();
  for (int id = 0; id < kOfferRecordCount; ++id)
    if (p.offers[id].offerBought) j.Int(id);
  j.EndArray();
  j.EndObject();

  j.Key("goods");
  j.BeginArray();
  // All 1000 goods records, and below all 1000 material records, are scanned. Those not yet
  // discovered are skipped whatever their stock or count.
  for (int id = 0; id < 1000; ++id) {
    if (!p.goods[id].discovered) continue;
    j.BeginObject();
    j.Field("id", int32_t(id));
    j.Field("stock", p.goods[id].stock);
    j.EndObject();
  }
  j.EndArray();

  j.Key("materials");
  j.BeginArray();
  for (int id = 0; id < 1000; ++id) {
    if (!p.materials[id].discovered) continue;
    j.BeginObject();
    j.Field("id", int32_t(id));
    j.Field("count", p.materials[id].count);
    j.EndObject();
  }
  j.EndArray();
}

}  // namespace qel
