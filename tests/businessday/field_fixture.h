// A world on the fake platform with hand-made unit and character rows, the shop rules and the
// floor's objects and combat over it. Each test puts only the objects its case needs on the floor.
#pragma once

#include <gtest/gtest.h>

#include <memory>       // the world on the heap
#include <string>       // texts
#include <string_view>  // UTF-8 texts
#include <vector>       // log lines

#include "../support/temp_game_root.h"
#include "app/world.h"
#include "businessday/field_combat.h"
#include "businessday/field_objects.h"
#include "platform/fake_platform.h"
#include "shop/shop_rules.h"

namespace qel::testing {

class FieldFixture : public ::testing::Test {
 protected:
  using Unit = GadgetObjectUnitBattleObjectUnit;

  void SetUp() override { Build(7); }

  // A fresh world with random seed `seed`.
  void Build(uint64_t seed) {
    combat.reset();
    objects.reset();
    rules.reset();
    world.reset();
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, seed);
    world->Initialise();  // no game files: every table starts empty
    world->system.Reset();
    side = std::make_unique<UnitSideTables>();
    rules = std::make_unique<GadgetShopRules>(*world, *side);
    rules->RefreshDepartments(true);
    objects = std::make_unique<FieldObjects>(*world, *rules);
    combat = std::make_unique<FieldCombat>(*world, *rules, *objects);
    objects->ResetPools();
    world->player.image.stageNumber = 1;
    world->player.image.reputation = 1;
    world->field.cloneCooldown = 1000000;  // no clones unless a test wants them
  }

  // A unit row of `kind` with a 48 x 48 sprite whose collision box is 48 x 48.
  UnitRow& AddRow(int id, int kind = 0, int strengthPercent = 0) {
    UnitRow& row = world->tables.units[size_t(id)];
    row.used = true;
    row.id = id;
    row.kind = kind;
    row.wageRate = 1.0;
    row.strengthPercent = strengthPercent;
    if (id < int(world->tables.characters.size())) {
      CharacterRow& character = world->tables.characters[size_t(id)];
      character.used = true;
      character.id = id;
      character.callNames[0] = Sjis("ユニット" + std::to_string(id));
      character.dotWidth = character.dotHeight = 48;
      character.hitInsetX = character.hitInsetY = 24;
    }
    return row;
  }

  // A visitor of `kind` at `level` standing at (x, y).
  int32_t Visitor(int unitId, int kind, double x, double y, int level = 5) {
    if (!world->tables.units[size_t(unitId)].used) AddRow(unitId, kind);
    const int32_t index = objects->TakeUnitObject(unitId, false, level);
    EXPECT_GE(index, 0);
    Unit& unit = world->field.units[index];
    unit.kind = kind;
    objects->InitialiseAsVisitor(index, unitId);
    unit.hitPoints = unit.maxHitPoints;
    objects->Enter(index);
    objects->PlaceUnit(index, y, x);
    return index;
  }

  // A staff unit of `department` with `hitPoints` standing at (x, y).
  int32_t Staff(int unitId, int department, double x, double y, int hitPoints = 100) {
    AddRow(unitId);
    GadgetUnitState& record = world->player.image.units[unitId];
    record.id = unitId;
    record.department = department;
    record.level = 1;
    record.abilities[0].value = hitPoints;
    record.abilities[0].current = hitPoints;
    const int32_t index = objects->TakeUnitObject(unitId, true, 1);
    EXPECT_GE(index, 0);
    objects->InitialiseAsStaff(index, unitId);
    Unit& unit = world->field.units[index];
    unit.hitPoints = unit.maxHitPoints;
    objects->Enter(index);
    objects->PlaceUnit(index, y, x);
    return index;
  }

  Unit& U(int32_t index) { return world->field.units[index]; }

  // The message-log lines waiting, in UTF-8.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (const MessageLogEntry& e : world->messageLog.entries) lines.push_back(Utf8(e.text));
    return lines;
  }

  std::string Sjis(std::string_view utf8) { return platform->Utf8ToSjis(utf8); }
  std::string Utf8(std::string_view sjis) { return platform->SjisToUtf8(sjis); }

  TempGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<UnitSideTables> side;
  std::unique_ptr<GadgetShopRules> rules;
  std::unique_ptr<FieldObjects> objects;
  std::unique_ptr<FieldCombat> combat;
};

}  // namespace qel::testing
