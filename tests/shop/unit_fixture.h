// A world on the fake platform with hand-made unit, skill and character rows, and the shop rules
// over it. Each test writes only the rows and record fields its case needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>       // the world on the heap
#include <string>       // texts
#include <string_view>  // UTF-8 texts
#include <vector>       // waiting cards and lines

#include "../support/temp_game_root.h"
#include "app/world.h"
#include "platform/fake_platform.h"
#include "shop/shop_rules.h"

namespace qel::testing {

// An empty game folder (the system record is written there), removed with the fixture.
using EmptyGameRoot = TempGameRoot;

class UnitRulesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<FakePlatform>(root.path());
    world = std::make_unique<World>(*platform, 7);
    world->Initialise();  // no game files: every table starts empty
    world->system.Reset();
    side = std::make_unique<UnitSideTables>();
    rules = std::make_unique<GadgetShopRules>(*world, *side);
    rules->RefreshDepartments(true);
  }

  // A staff row with every growth coefficient `growth` (file order) and wage rate 1.
  UnitRow& AddUnit(int id, double growth = 0.0) {
    UnitRow& row = world->tables.units[size_t(id)];
    row.used = true;
    row.id = id;
    row.wageRate = 1.0;
    row.growthCoefficients.fill(growth);
    CharacterRow& character = world->tables.characters[size_t(id)];
    character.used = true;
    character.id = id;
    character.callNames[0] = Sjis("ユニット" + std::to_string(id));
    return row;
  }

  // A contracted unit (standby unless `department` says otherwise) at `level`, recomputed.
  GadgetUnitState& Hire(int id, int level, int department = 10, double growth = 0.0) {
    AddUnit(id, growth);
    GadgetUnitState& unit = world->player.image.units[id];
    unit.department = department;
    unit.level = level;
    rules->RecomputeUnit(false, id);
    return unit;
  }

  // A skill row: level-gated when `freeFlag` is 0, acting on the unit itself unless `scope` is 1.
  UnitSkillRow& AddSkill(int id, int grade, int cost, int freeFlag = 1, int effectTarget = 0, int effectAtStart = 0,
                         int effectAtFull = 0, int scope = 0) {
    UnitSkillRow& row = world->tables.skills[size_t(id)];
    row.used = true;
    row.id = id;
    row.name = Sjis("技" + std::to_string(id));
    row.masteredName = Sjis("極" + std::to_string(id));
    row.grade = grade;
    row.cost = cost;
    row.freeFlag = freeFlag;
    row.effectTarget = effectTarget;
    row.effectAtStart = effectAtStart;
    row.effectAtFull = effectAtFull;
    row.scope = scope;
    return row;
  }

  std::string Sjis(std::string_view utf8) { return platform->Utf8ToSjis(utf8); }
  std::string Utf8(std::string_view sjis) { return platform->SjisToUtf8(sjis); }

  // The navigation cards waiting, as "line1|line2" in UTF-8.
  std::vector<std::string> Cards() {
    std::vector<std::string> out;
    for (const NavigationEntry& e : world->navigation.entries) out.push_back(Utf8(e.line1) + "|" + Utf8(e.line2));
    return out;
  }
  // The message-log lines waiting, in UTF-8.
  std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    for (const MessageLogEntry& e : world->messageLog.entries) out.push_back(Utf8(e.text));
    return out;
  }

  GadgetUnitState& Unit(int id) { return world->player.image.units[id]; }
  GadgetDepartmentState& Department(int id) { return world->player.image.departments[id]; }

  EmptyGameRoot root;
  std::unique_ptr<FakePlatform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<UnitSideTables> side;
  std::unique_ptr<GadgetShopRules> rules;
};

}  // namespace qel::testing
