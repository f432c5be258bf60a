// The floor's combat: damage and its floors and caps, defeats and rewards, drops, targeting,
// movement and blocking, pickups, skill effects and auras.
#include <gtest/gtest.h>

#include <algorithm>  // std::count_if, std::find, std::min, std::max
#include <ostream>    // printing spreads
#include <set>        // damage values seen

#include "data/game_ids.h"
#include "field_fixture.h"

namespace qel::testing {
namespace {

// Shared set-ups for the combat tests; each test starts from the fixture's world, and the helpers
// below only change the units they create.
class FieldCombatTest : public FieldFixture {
 protected:
  // A customer attacker with power 10 against a staff victim (defence 0 against customers).
  void PowerTenAgainstStaff(int32_t& visitor, int32_t& staff, int staffHitPoints) {
    // Visitor and Staff return pool indices, and U(index) gives the live unit, so the arrays below
    // are written straight into the object that Damage reads.
    visitor = Visitor(200, object_kind::kCustomer, 100, 100);
    staff = Staff(1, department::kService, 150, 100, staffHitPoints);
    // Power and defence hold one value per opposing kind: slot 0 against customers, 1 against
    // thieves (and staff), 2 against dirt. Setting every slot makes the result independent of
    // which slot Damage picks.
    for (double& p : U(visitor).power) p = 10;
    for (double& d : U(staff).defence) d = 0;
  }

  // Unit objects of `kind` (besides `except`) that are active.
  int CountActive(int kind, int32_t except) {
    // Only activeUnits is walked, so a unit that was removed and returned to the pool is not
    // counted even if its kind field still holds the old value.
    const FieldState& f = world->field;
    return int(std::count_if(f.activeUnits.begin(), f.activeUnits.end(),
                             [&](int32_t i) { return i != except && f.units[i].active && f.units[i].kind == kind; }));
  }
};

// With x = 10 the spread runs from trunc(9.0) = 9 to trunc(9.0 + trunc(2.0)) = 11. Three hundred
// draws are enough that every whole value in between turns up, so the set must equal exactly {9,
// 10, 11}.
TEST_F(FieldCombatTest, PowerTenAgainstNoDefenceDealsNineToEleven) {
  int32_t visitor, staff;
  PowerTenAgainstStaff(visitor, staff, 400);
  std::set<int> seen;
  // The staff victim has 400 hit points, but Damage only returns a value and does not apply it, so
  // the victim never falls during the loop.
  for (int i = 0; i < 300; ++i) seen.insert(combat->Damage(visitor, staff));
  EXPECT_EQ(seen, (std::set<int>{9, 10, 11}));
}

// The lowest and highest damage over many strikes.
struct Spread {
  // The lowest and highest damage seen, filled in from a starting pair that any real strike
  // replaces on the first draw.
  int lo, hi;
  // Defaulted equality lets EXPECT_EQ compare a whole spread against the expected one in a single
  // check.
  bool operator==(const Spread&) const = default;
};
// Lets gtest print a failing spread as lo..hi rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Spread& s) { return out << s.lo << ".." << s.hi; }

// Effects 33, 34 and 35 multiply the staff unit's power against customers, thieves and dirt. For
// dirt with 35 = 20, x = 84 gives trunc(75.6) = 75 up to trunc(75.6 + 16) = 91.
TEST_F(FieldCombatTest, StaffStrikeEachKindWithItsOwnPowerAndBonus) {
  // Service power 10, security 40, cleaning 70; visitors have no defence. With x = power - defence
  // the damage runs from trunc(0.9 x) to trunc(0.9 x + trunc(0.2 x)).
  struct Case {
    // Picks both the victim's kind and which of the staff unit's three power slots applies.
    int victimKind;
    int effectId, effect;  // a power bonus of the staff unit (0: none)
    Spread want;
  };
  const Case cases[] = {
      {object_kind::kCustomer, 0, 0, {9, 11}},     // x = 10
      {object_kind::kThief, 0, 0, {36, 44}},       // x = 40
      {object_kind::kDirt, 0, 0, {63, 77}},        // x = 70
      {object_kind::kCustomer, 33, 50, {13, 16}},  // 10 x 1.5 = 15
      {object_kind::kThief, 34, 50, {54, 66}},     // 40 x 1.5 = 60
      {object_kind::kDirt, 35, 20, {75, 91}},      // 70 x 1.2 = 84
      {object_kind::kCustomer, 34, 100, {9, 11}},  // another kind's bonus does nothing
      {object_kind::kThief, 33, 100, {36, 44}},
      {object_kind::kDirt, 34, 100, {63, 77}},
  };
  for (const Case& c : cases) {
    // Resetting the pools gives every case a fresh staff unit and victim, so an effect set in one
    // case cannot carry into the next.
    objects->ResetPools();
    const int32_t staff = Staff(1, department::kService, 100, 100, 400);
    // The unit id is offset by the kind, so each victim kind gets its own id.
    const int32_t victim = Visitor(200 + c.victimKind, c.victimKind, 150, 100, 50);
    U(staff).power[0] = 10;
    U(staff).power[1] = 40;
    U(staff).power[2] = 70;
    // An effect id of 0 means no bonus, so that slot of skillEffects is left alone.
    if (c.effectId) U(staff).skillEffects[c.effectId] = c.effect;
    // The victim gets an unreachable hit-point total so that it can never be near its floor or
    // defeated within 400 strikes.
    U(victim).hitPoints = U(victim).maxHitPoints = 100000;
    // Starts lo at 2^30 and hi at -1, so the first damage value replaces both ends.
    Spread seen{1 << 30, -1};
    for (int i = 0; i < 400; ++i) {
      const int d = combat->Damage(staff, victim);
      seen = {std::min(seen.lo, d), std::max(seen.hi, d)};
    }
    EXPECT_EQ(seen, c.want) << "victim kind " << c.victimKind << " effect " << c.effectId << "=" << c.effect;
  }
}

// Effects 38, 39 and 40 add to the victim's defence against customers, thieves and dirt. Dirt with
// 40 = 25 gives defence 75, so x = 25, which yields trunc(22.5) = 22 up to trunc(22.5 + 5) = 27.
TEST_F(FieldCombatTest, StaffDefendWithTheBlockAndBonusOfTheAttackersKind) {
  // The staff victim's defence: 10 against customers, 30 against thieves and staff, 50 against
  // dirt; attackers strike with power 100 (a staff attacker with its first power only).
  struct Case {
    int attackerKind;
    int effectId, effect;  // a defence bonus of the victim (0: none)
    Spread want;
  };
  const Case cases[] = {
      {object_kind::kCustomer, 0, 0, {81, 99}},     // x = 90
      {object_kind::kThief, 0, 0, {63, 77}},        // x = 70
      {object_kind::kDirt, 0, 0, {45, 55}},         // x = 50
      {object_kind::kStaff, 0, 0, {63, 77}},        // x = 70
      {object_kind::kCustomer, 38, 20, {63, 77}},   // 100 - 30
      {object_kind::kThief, 39, 20, {45, 55}},      // 100 - 50
      {object_kind::kDirt, 40, 25, {22, 27}},       // 100 - 75
      {object_kind::kStaff, 39, 20, {45, 55}},      // staff count as thieves
      {object_kind::kCustomer, 39, 40, {81, 99}},   // another kind's bonus does nothing
      {object_kind::kDirt, 38, 40, {45, 55}},
  };
  for (const Case& c : cases) {
    objects->ResetPools();
    const int32_t victim = Staff(2, department::kService, 150, 100, 100);
    // A staff attacker has to be a different staff unit (number 3, security), because a visitor of
    // kind kStaff would not go through the staff path.
    const int32_t attacker = c.attackerKind == object_kind::kStaff
                                 ? Staff(3, department::kSecurity, 100, 100, 100)
                                 : Visitor(200 + c.attackerKind, c.attackerKind, 100, 100, 50);
    U(attacker).power[0] = 100;
    // Only slot 0 of a staff attacker is non-zero, so the 63..77 result also shows that
    // staff-on-staff damage uses slot 0 of the attacker and slot 1 of the victim.
    U(attacker).power[1] = U(attacker).power[2] = c.attackerKind == object_kind::kStaff ? 0 : 100;
    // Effect 33 is set to 100 on a staff attacker. Because the staff rows still expect the plain x
    // = 70 spread, this checks that the bonus does not apply when a staff unit strikes another
    // staff unit.
    U(attacker).skillEffects[33] = c.attackerKind == object_kind::kStaff ? 100 : 0;  // no bonus on staff
    U(victim).defence[0] = 10;
    U(victim).defence[1] = 30;
    U(victim).defence[2] = 50;
    if (c.effectId) U(victim).skillEffects[c.effectId] = c.effect;
    Spread seen{1 << 30, -1};
    for (int i = 0; i < 400; ++i) {
      // The victim is refilled before every strike. With only 100 hit points it would otherwise
      // drop to zero, and a victim without hit points takes 0 damage, which would ruin the spread.
      U(victim).hitPoints = 100;
      const int d = combat->Damage(attacker, victim);
      seen = {std::min(seen.lo, d), std::max(seen.hi, d)};
    }
    EXPECT_EQ(seen, c.want) << "attacker kind " << c.attackerKind << " effect " << c.effectId << "=" << c.effect;
  }
}

// Effect 19 heals on some frames only: frames 120 and 240 heal, frame 121 does not. Effect 46
// raises the heal as a percentage. With 10 and 50, the heal is 10 x 150 / 100 = 15, so 50 becomes
// 65.
TEST_F(FieldCombatTest, RecoveryOnTheFloorIsRaisedByTheRecoveryBonus) {
  struct Case {
    int frame, recovery, bonus, force;  // frame counter, effects 19, 46 and 4
    int want;                           // hit points after the actions, from 50 of 100 (of 1,000)
    // Defaults to 100, so only the last two cases need a larger maximum to show the rounding
    // without the cap.
    int maxHitPoints = 100;
  };
  const Case cases[] = {
      {120, 10, 0, 0, 60},   {120, 10, 50, 0, 65},  {240, 7, 30, 0, 59},  // 7 x 130 / 100 = 9
      {121, 10, 50, 0, 50},  {120, 0, 50, 0, 50},   {120, 10, 0, 50, 60},  // 武力 % is no recovery bonus
      {120, 60, 0, 0, 100},  // capped
      // Whole points: 100 x 115 / 100 = 115, where 100 x 1.15 in doubles falls just short of it;
      // 3 x 133 / 100 = 3.99 heals 3.
      {120, 100, 15, 0, 165, 1000}, {120, 3, 33, 0, 53, 1000},
  };
  for (const Case& c : cases) {
    objects->ResetPools();
    // The maximum comes from the case, while the starting hit points are forced to 50 on the next
    // line, so every case heals from the same point.
    const int32_t staff = Staff(1, department::kService, 600, 300, c.maxHitPoints);
    U(staff).hitPoints = 50;
    U(staff).skillEffects[19] = c.recovery;
    U(staff).skillEffects[46] = c.bonus;
    U(staff).skillEffects[4] = c.force;
    // Act reads the main scene's frame counter to decide whether this frame heals.
    world->blocks[scene::kMain].frameCounter = c.frame;
    // A single Act is the whole action, and no visitor is present, so the only change to hit
    // points is the heal.
    combat->Act(staff);
    EXPECT_EQ(U(staff).hitPoints, c.want) << "frame " << c.frame << " effects " << c.recovery << "/" << c.bonus;
  }
}

// Power 3 against defence 50 makes x negative, so only the floors decide the result, and every
// strike gives the same value with no spread.
TEST_F(FieldCombatTest, DamageFloorsHoldWhenDefenceOutweighsPower) {
  struct Case {
    bool staffVictim;
    int maxHitPoints;
    int expected;
  } cases[] = {
      {true, 1000, 2},   // staff lose at least a 500th of their maximum
      {true, 499, 1},    // ... and never less than 1
      {false, 115, 1},   // visitors at least 1
  };
  for (const Case& c : cases) {
    objects->ResetPools();
    const int32_t attacker = c.staffVictim ? Visitor(200, object_kind::kThief, 100, 100)
                                           : Staff(1, department::kService, 100, 100);
    const int32_t victim = c.staffVictim ? Staff(2, department::kService, 150, 100, c.maxHitPoints)
                                         : Visitor(201, object_kind::kCustomer, 150, 100);
    // The attacker's kind is the opposite of the victim's, so a staff victim is struck by a thief
    // and a visitor victim by a staff unit.
    for (double& p : U(attacker).power) p = 3;
    for (double& d : U(victim).defence) d = 50;
    U(victim).maxHitPoints = c.maxHitPoints;
    U(victim).hitPoints = c.maxHitPoints;
    // An exact match on all 50 strikes shows the floor is applied after the random spread, with
    // nothing left of the draw. For 1000 hit points the floor is 1000 / 500 = 2.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(combat->Damage(attacker, victim), c.expected) << c.maxHitPoints;
  }
}

TEST_F(FieldCombatTest, DamageIsZeroForAVictimWithoutHitPoints) {
  int32_t visitor, staff;
  PowerTenAgainstStaff(visitor, staff, 400);
  // Only the current hit points are zeroed; the maximum stays at 400, so the zero comes from the
  // victim having nothing left, not from a floor.
  U(staff).hitPoints = 0;
  EXPECT_EQ(combat->Damage(visitor, staff), 0);
}

// Effects 9 (critical rate) and 8 (evasion) are both set to 100, yet the measured rates settle
// near 70% and 80%, so each is capped below its effect value.
TEST_F(FieldCombatTest, CriticalChanceIsHeldAtSeventyAndEvasionAtEightyPercent) {
  const int32_t staff = Staff(1, department::kService, 100, 100, 400);
  const int32_t visitor = Visitor(200, object_kind::kCustomer, 150, 100);
  for (double& p : U(staff).power) p = 10;
  U(staff).skillEffects[9] = 100;  // critical rate
  const int trials = 2000;
  int criticals = 0;
  for (int i = 0; i < trials; ++i) {
    combat->Damage(staff, visitor);
    // Damage records whether the strike was critical in the shared FightContext.
    criticals += world->field.fight.critical;
    // The context is cleared after each strike, so every flag that gets counted belongs to exactly
    // one strike.
    world->field.fight = FightContext{};
  }
  EXPECT_NEAR(criticals / double(trials), 0.70, 0.05);
  // Every critical also adds to the attacker's tally in the player record, and that tally must
  // match the count taken from the flags.
  EXPECT_EQ(world->player.image.units[1].criticalHits, criticals);
  // A critical blow whose draw is above 80 cannot be evaded, and log 2 says so: the name in green,
  // the words in white.
  const ConversationLogEntry& said = world->conversationLog.logs[2][0];
  EXPECT_EQ(Utf8(said.secondText), "は回避できない！");
  EXPECT_EQ(said.colour, 0x64FF64u);
  EXPECT_EQ(said.secondColour, 0xFFFFFFu);

  // The staff unit now dodges the visitor's blows.
  U(staff).skillEffects[8] = 100;
  for (double& p : U(visitor).power) p = 10;
  int evaded = 0;
  // Any blow that lands deals at least 1, so a zero here can only mean the blow was evaded.
  for (int i = 0; i < trials; ++i) evaded += combat->Damage(visitor, staff) == 0;
  EXPECT_NEAR(evaded / double(trials), 0.80, 0.05);
  // Each evasion also adds to the victim's own tally in the player record.
  EXPECT_EQ(world->player.image.units[1].attacksEvaded, evaded);
}

TEST_F(FieldCombatTest, SureHitAndCriticalDamageEffects) {
  const int32_t staff = Staff(1, department::kService, 100, 100, 400);
  const int32_t thief = Visitor(200, object_kind::kThief, 150, 100);
  for (double& p : U(thief).power) p = 10;
  U(staff).skillEffects[8] = 100;
  U(thief).skillEffects[28] = 100;  // the attacker's sure hit beats evasion, unless its draw is 100
  int evaded = 0;
  // With 1000 strikes, the only misses left are the rare draws that the comment above names, so
  // fewer than 20 misses is allowed.
  for (int i = 0; i < 1000; ++i) evaded += combat->Damage(thief, staff) == 0;
  EXPECT_LT(evaded, 20);

  // Criticals deal 3 x damage x effect 23 / 100.
  for (double& p : U(staff).power) p = 10;
  U(staff).skillEffects[9] = 100;
  // Effect 23 = 200 scales critical damage: 3 x d x 200 / 100 = 6d, so the base spread 9..11
  // becomes 54, 60 and 66.
  U(staff).skillEffects[23] = 200;
  U(staff).skillEffects[28] = 100;
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    // Cleared before the strike, so the flag read afterwards describes this strike alone.
    world->field.fight = FightContext{};
    const int d = combat->Damage(staff, thief);
    // Non-critical strikes give 9..11 and are left out, so the set holds only the multiplied
    // values.
    if (world->field.fight.critical) seen.insert(d);
  }
  EXPECT_EQ(seen, (std::set<int>{54, 60, 66}));  // 9..11 x 6
}

TEST_F(FieldCombatTest, VisitorsNeverCriticalNorEvade) {
  int32_t visitor, staff;
  PowerTenAgainstStaff(visitor, staff, 400);
  for (int i = 0; i < 300; ++i) {
    // The flag is cleared each round, so a visitor critical in any round would show up on its own.
    world->field.fight = FightContext{};
    ASSERT_GE(combat->Damage(visitor, staff), 9);
    ASSERT_FALSE(world->field.fight.critical);
    // The staff unit's power is never set by the helper. The visitor's blows are asserted to stay
    // at 9 or more, and the staff unit's blow must stay at least 1, which also shows a visitor
    // victim never evades.
    ASSERT_GE(combat->Damage(staff, visitor), 1);  // staff power 0: still the floor of 1
  }
}

TEST_F(FieldCombatTest, DefeatingACustomerRaisesReputationAndTallies) {
  const int32_t staff = Staff(1, department::kService, 100, 100);
  const int32_t customer = Visitor(200, object_kind::kCustomer, 150, 100);
  PlayerRecordImage& p = world->player.image;
  // Starting 15 points short of nothing makes the reward cross the level threshold in one defeat.
  p.reputationPoints = 15;
  // ApplyDamage takes the attacker, the victim, an amount (negative heals), a flag that enlarges
  // the floating number, and the kind of number to show.
  combat->ApplyDamage(staff, customer, 1000, false, number_kind::kNormal);
  EXPECT_TRUE(U(customer).defeated);
  EXPECT_EQ(U(customer).hitPoints, 0);
  // The fade timer starts at 30 when a unit is defeated, and the busy-floor frame loop removes the
  // unit once it runs out.
  EXPECT_EQ(U(customer).timers[object_timer::kFade], 30);
  EXPECT_EQ(world->system.image.visitorsDefeated, 1);
  EXPECT_EQ(p.units[1].visitorsDefeated, 1);
  // 15 + 20..22 passes the threshold 16 at reputation 1.
  EXPECT_EQ(p.reputation, 2);
  // The points left over after the rise: 35..37 minus the threshold of 16 gives 19..21.
  EXPECT_GE(p.reputationPoints, 19);
  EXPECT_LE(p.reputationPoints, 21);
  const auto lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "お店の評判が上がった！"), lines.end());
  ASSERT_FALSE(world->field.floatingNumbers.empty());
  // The floating number shows the full 1000 requested, not the hit points actually lost.
  EXPECT_EQ(world->field.floatingNumbers[0].value, 1000);

  // A defeated object takes no more damage.
  combat->ApplyDamage(staff, customer, -50, false, number_kind::kNormal);
  EXPECT_EQ(U(customer).hitPoints, 0);
}

TEST_F(FieldCombatTest, ABeatenBossAsksForItsEventAndTheStageMusic) {
  struct Case {
    int stage, unitId;
    bool bothDone;
    bool asks;
  } cases[] = {
      {4, ids::unit::kVanguard, false, true},
      {4, ids::unit::kVanguard, true, false},  // both of its events have played
      {5, ids::unit::kGeneral, false, true},
      {4, ids::unit::kGeneral, false, false},  // not its stage
      {5, 200, false, false},                  // an ordinary customer
  };
  // A single staff unit serves every case; the pools are not reset here, so the boss is removed at
  // the end of each case instead.
  const int32_t staff = Staff(3, department::kSecurity, 300, 300);
  for (const Case& c : cases) {
    // The pending list is cleared per case so that a request left by an earlier case cannot
    // satisfy a later one.
    world->events.pending.clear();
    world->player.image.stageNumber = c.stage;
    // Both of the vanguard's events have to be marked done to stop the request; the second case
    // sets both at once.
    world->player.image.doneMarks[ids::event::kVanguardBeaten] = c.bothDone;
    world->player.image.doneMarks[ids::event::kVanguardRouted] = c.bothDone;
    const int32_t boss = Visitor(c.unitId, object_kind::kCustomer, 300, 350);
    combat->ApplyDamage(staff, boss, 100000, false, number_kind::kNormal);
    const auto& pending = world->events.pending;
    // The request is a SETFLG event turning the stage-music flag on; only such an entry counts.
    const bool asked = std::any_of(pending.begin(), pending.end(), [](const GadgetEventDetail& d) {
      return d.keyword == "SETFLG" && d.value == ids::flag::kStageMusic && d.switchOn;
    });
    EXPECT_EQ(asked, c.asks) << c.stage << " " << c.unitId;
    // Returning the boss to the pool keeps its unit id from staying on the floor into the next
    // case.
    objects->RemoveUnit(boss);
  }
}

TEST_F(FieldCombatTest, AFallenUnitIsWrittenBackAndMourned) {
  const int32_t thief = Visitor(200, object_kind::kThief, 100, 100);
  const int32_t staff = Staff(3, department::kSecurity, 150, 100, 80);
  AddRow(ids::character::kNeina);
  // The true flag draws the floating number at 1.5 scale, and the staff unit's first ability is
  // written back to the player record as 80 - 30 = 50.
  combat->ApplyDamage(thief, staff, 30, true, number_kind::kNormal);
  const GadgetUnitState& unit = world->player.image.units[3];
  EXPECT_EQ(unit.abilities[0].current, 50);
  EXPECT_EQ(unit.hitsTaken, 1);
  EXPECT_EQ(world->field.floatingNumbers.back().scale, 1.5);
  // The 80 damage is more than the 50 left, and the written-back value stops at 0 rather than
  // going negative.
  combat->ApplyDamage(thief, staff, 80, false, number_kind::kNormal);
  EXPECT_TRUE(U(staff).defeated);
  EXPECT_EQ(unit.abilities[0].current, 0);
  EXPECT_EQ(unit.timesDefeated, 1);
  // A fallen staff unit is not counted among defeated visitors.
  EXPECT_EQ(world->system.image.visitorsDefeated, 0);
  const auto lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  // The defeat line comes second to last, and a quoted remark naming the fallen unit is logged
  // after it.
  EXPECT_EQ(lines[lines.size() - 2], "ユニット3がやられた！");
  EXPECT_EQ(lines.back().rfind("【ユニット59】「", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("ユニット3"), std::string::npos) << lines.back();
}

TEST_F(FieldCombatTest, HealingShowsAGreenNumberAndStopsAtTheMaximum) {
  const int32_t staff = Staff(1, department::kService, 100, 100, 100);
  U(staff).hitPoints = 95;
  // A unit can heal itself by passing itself as the attacker. 95 + 20 stops at 100, yet the green
  // number shows the 20 that was asked for.
  combat->ApplyDamage(staff, staff, -20, false, number_kind::kNormal);
  EXPECT_EQ(U(staff).hitPoints, 100);
  EXPECT_EQ(world->field.floatingNumbers.back().kind, number_kind::kHeal);
  EXPECT_EQ(world->field.floatingNumbers.back().value, 20);
}

TEST_F(FieldCombatTest, ADefeatDropsAtMostOneNewDirt) {
  // Registers a dirt row, which drops need in order to create new dirt.
  AddRow(ids::unit::kDirt, 0);
  // The first dirt's event has a line, so that its start can be seen: once, on the first dirt.
  world->events.LoadEventsFromBytes(std::to_string(ids::event::kFirstDirt) + "\t0\tSE\t\t5\t0\t0\t0\t0\t0\t\t0\r\n");
  const int32_t staff = Staff(1, department::kService, 300, 300);
  int dirtDefeats = 0;
  for (int seed = 0; seed < 150; ++seed) {
    // Seeding per defeat makes each of the 150 draws repeatable, so a failure can be reported by
    // its seed.
    world->random.Seed(uint64_t(seed));
    const int32_t customer = Visitor(200, object_kind::kCustomer, 300, 350);
    combat->ApplyDamage(staff, customer, 1000, false, number_kind::kNormal);
    // Passing -1 as the exception means no index is skipped.
    const int dirt = CountActive(object_kind::kDirt, -1);
    ASSERT_LE(dirt, 1) << "seed " << seed;
    dirtDefeats += dirt;
    // Clear the floor for the next defeat.
    for (int32_t i : std::vector<int32_t>(world->field.activeUnits))
      if (i != staff) objects->RemoveUnit(i);
    for (int32_t i : std::vector<int32_t>(world->field.activeItems)) objects->RemoveItem(i);
  }
  // Four chances of 20% each give 1 - 0.8^4 ≈ 0.59, about 89 of 150 defeats; 30 leaves a wide
  // margin.
  EXPECT_GT(dirtDefeats, 30);  // about 1 - 0.8^4 of all defeats
  // Many defeats drop dirt, but the event is queued only once because its done mark is set the
  // first time.
  EXPECT_EQ(world->events.pending.size(), 1u);
  EXPECT_NE(world->player.image.doneMarks[ids::event::kFirstDirt], 0);
}

TEST_F(FieldCombatTest, NewDirtStandsOnTheFloorNearItsSource) {
  AddRow(ids::unit::kDirt, 0);
  const int32_t staff = Staff(1, department::kService, 300, 300);
  for (int seed = 0; seed < 100; ++seed) {
    world->random.Seed(uint64_t(seed));
    // Placed at x = 400 so that the drop range can be checked on both sides.
    const int32_t customer = Visitor(200, object_kind::kCustomer, 400, 300, 6);
    combat->ApplyDamage(staff, customer, 1000, false, number_kind::kNormal);
    for (int32_t i : world->field.activeUnits) {
      const Unit& u = U(i);
      if (u.kind != object_kind::kDirt) continue;
      EXPECT_TRUE(u.entered);
      EXPECT_EQ(u.unitId, ids::unit::kDirt);
      EXPECT_GE(u.level, 1);
      EXPECT_LE(u.level, 11);
      // New dirt lands from three cells to the left (144 pixels) to six cells to the right (288
      // pixels) of the fallen visitor, at 48 pixels per cell.
      EXPECT_GE(u.x, 400 - 144);
      EXPECT_LE(u.x, 400 + 288);
      EXPECT_EQ(u.hitPoints, u.maxHitPoints);
      const auto& list = world->field.cells[u.cellRow][u.cellColumn].visitors;
      // The new dirt must also be entered in the visitor list of its own cell, or targeting and
      // blocking would not see it.
      EXPECT_NE(std::find(list.begin(), list.end(), i), list.end());
    }
    for (int32_t i : std::vector<int32_t>(world->field.activeUnits))
      if (i != staff) objects->RemoveUnit(i);
    for (int32_t i : std::vector<int32_t>(world->field.activeItems)) objects->RemoveItem(i);
  }
}

TEST_F(FieldCombatTest, CoinsTakeStockAndAnExhaustedGoodsGivesAnOrb) {
  AddRow(ids::unit::kDirt, 0);
  PlayerRecordImage& p = world->player.image;
  const int32_t staff = Staff(1, department::kSecurity, 300, 300);
  auto clearFloor = [&] {
    for (int32_t i : std::vector<int32_t>(world->field.activeUnits))
      if (i != staff) objects->RemoveUnit(i);
    for (int32_t i : std::vector<int32_t>(world->field.activeItems)) objects->RemoveItem(i);
  };
  // Goods 5 is still listed for sale but has run out: its coins turn into orbs.
  p.goods[5].discovered = 1;
  int items = 0;
  for (int seed = 0; seed < 30; ++seed) {
    world->random.Seed(uint64_t(seed));
    // Set again every round, because a drop rebuilds goodsForSale from the stock counts.
    world->field.goodsForSale = {5};
    const int32_t thief = Visitor(200, object_kind::kThief, 300, 350);
    combat->ApplyDamage(staff, thief, 1000, false, number_kind::kNormal);
    for (int32_t i : world->field.activeItems) {
      ++items;
      // An orb is item kind 0 with the orb picture, as opposed to a coin's kind 1.
      EXPECT_EQ(world->field.items[i].itemKind, 0);
      EXPECT_EQ(world->field.items[i].image, ids::picture::kOrb);
    }
    clearFloor();
  }
  EXPECT_GT(items, 30);

  // Goods 6 has stock: every coin takes one, and a thief's coins count double.
  p.goods[6].discovered = 1;
  // With 1000 in stock, every coin can take one unit, so the stock check below is exact.
  p.goods[6].stock = 1000;
  int coins = 0;
  for (int seed = 0; seed < 30; ++seed) {
    world->random.Seed(uint64_t(seed));
    // Both goods are offered, but only goods 6 has stock, so every coin should name goods 6.
    world->field.goodsForSale = {5, 6};
    const int32_t thief = Visitor(200, object_kind::kThief, 300, 350);
    combat->ApplyDamage(staff, thief, 1000, false, number_kind::kNormal);
    for (int32_t i : world->field.activeItems) {
      const GadgetObjectUnitBattleObjectItem& item = world->field.items[i];
      // Every drop waits 40 ticks before it can be picked up, whether it is a coin or an orb.
      EXPECT_EQ(item.pickupDelay, 40);
      if (item.itemKind != 1) continue;
      ++coins;
      EXPECT_EQ(item.goodsId, 6);
      EXPECT_EQ(item.coinMultiplier, 2);
      EXPECT_EQ(item.image, ids::picture::kCoin);
    }
    clearFloor();
  }
  EXPECT_GT(coins, 10);
  // Each coin removes exactly one unit of stock, whatever its multiplier.
  EXPECT_EQ(p.goods[6].stock, 1000 - coins);
  EXPECT_EQ(world->field.goodsForSale, std::vector<int32_t>{6}) << "rebuilt by the stock count";
}

TEST_F(FieldCombatTest, ACloneComesWhenNothingIsInStock) {
  AddRow(ids::unit::kDirt, 0);
  AddRow(ids::unit::kClone, object_kind::kCustomer);
  const int32_t staff = Staff(2, department::kService, 300, 300);
  // With the cooldown at zero and nothing for sale, a defeat is allowed to call a clone.
  world->field.cloneCooldown = 0;
  world->field.goodsForSale.clear();
  // The loop stops at the first clone, so the counter shows that one defeat queued exactly one
  // clone.
  for (int seed = 0; seed < 50 && world->player.image.cloneCounter == 0; ++seed) {
    world->random.Seed(uint64_t(seed));
    const int32_t customer = Visitor(200, object_kind::kCustomer, 300, 350);
    combat->ApplyDamage(staff, customer, 1000, false, number_kind::kNormal);
  }
  EXPECT_EQ(world->player.image.cloneCounter, 1);
  // Calling a clone starts the 60 cooldown, which keeps further defeats from calling another
  // straight away.
  EXPECT_EQ(world->field.cloneCooldown, 60);
  ASSERT_EQ(world->field.visitorEntryQueue.size(), 1u);
  const Unit& clone = U(world->field.visitorEntryQueue[0]);
  EXPECT_EQ(clone.unitId, ids::unit::kClone);
  // The clone's level is tied to the shop's reputation: reputation + 10.
  EXPECT_EQ(clone.level, world->player.image.reputation + 10);
}

TEST_F(FieldCombatTest, OnlyTheRightDepartmentChasesAndClaimedVisitorsArePassedOver) {
  const int32_t customer = Visitor(200, object_kind::kCustomer, 300, 300);
  const int32_t guard = Staff(1, department::kSecurity, 200, 300);
  combat->Retarget(guard);
  // The guard neither targets nor claims the customer, so the customer stays free for a service
  // unit.
  EXPECT_EQ(U(guard).unitTarget, -1);  // a security unit does not chase customers
  EXPECT_EQ(U(customer).claimedBy, -1);

  const int32_t server = Staff(2, department::kService, 250, 250);
  combat->Retarget(server);
  EXPECT_EQ(U(server).unitTarget, customer);
  EXPECT_EQ(U(customer).claimedBy, server);
  // A successful retarget starts the 60 timer, and the last part of this test depends on that.
  EXPECT_EQ(U(server).timers[object_timer::kRetarget], 60);

  // A second server passes the claimed customer over; the guard may chase once effect 49 says so.
  const int32_t second = Staff(3, department::kService, 250, 350);
  combat->Retarget(second);
  EXPECT_EQ(U(second).unitTarget, -1);
  U(guard).timers[object_timer::kRetarget] = 0;
  U(guard).skillEffects[49] = 10;
  // The claim is dropped by hand and the guard's timer zeroed, so only effect 49 decides whether
  // the guard may chase a customer now.
  U(customer).claimedBy = -1;
  combat->Retarget(guard);
  EXPECT_EQ(U(guard).unitTarget, customer);

  // Retargeting waits for its timer.
  U(guard).unitTarget = -1;
  combat->Retarget(guard);
  EXPECT_EQ(U(guard).unitTarget, -1);
}

TEST_F(FieldCombatTest, AVisitorThatMayNotBeEngagedEndsTheSearch) {
  // The customer two cells left of the guard is met before the thief further right on the same row
  // of the square; the row is still finished, so the thief there is found.
  Visitor(200, object_kind::kCustomer, 100, 300);
  const int32_t thief = Visitor(201, object_kind::kThief, 300, 300);
  const int32_t guard = Staff(1, department::kSecurity, 200, 300);
  combat->Retarget(guard);
  EXPECT_EQ(U(guard).unitTarget, thief);

  // A thief two rows further down is never reached once the customer's row ends the search.
  objects->RemoveUnit(thief);
  U(guard).timers[object_timer::kRetarget] = 0;
  U(guard).unitTarget = -1;
  // At y 400 the thief sits two rows below the guard's row, so the search would reach that row
  // only after the customer's row.
  const int32_t far = Visitor(202, object_kind::kThief, 200, 400);
  combat->Retarget(guard);
  EXPECT_EQ(U(guard).unitTarget, -1);
  EXPECT_EQ(U(far).claimedBy, -1);
}

TEST_F(FieldCombatTest, FreshlyPlacedStaffSettleBeforeHunting) {
  Visitor(200, object_kind::kCustomer, 300, 300);
  const int32_t server = Staff(2, department::kService, 250, 300);
  // While this counter is above zero the unit does not hunt. Each retarget call takes 30 off it,
  // so 180 becomes 150.
  world->player.image.units[2].freshDeployCounter = 180;
  combat->Retarget(server);
  EXPECT_EQ(U(server).unitTarget, -1);
  EXPECT_EQ(world->player.image.units[2].freshDeployCounter, 150);
}

TEST_F(FieldCombatTest, CustomersWalkRightAndThievesSlower) {
  struct Case {
    int kind;
    int gameSpeed;
    double step;
  } cases[] = {
      {object_kind::kCustomer, 1, 1.0},
      {object_kind::kCustomer, 0, 0.7},
      {object_kind::kCustomer, 2, 2.0},
      {object_kind::kThief, 1, 1.2 * 0.5 * 1.2},  // the kind factor counts twice
  };
  for (const Case& c : cases) {
    objects->ResetPools();
    // The step scales with game speed: speed 0 gives 0.7, speed 1 gives 1.0 and speed 2 gives 2.0.
    world->system.image.gameSpeed = c.gameSpeed;
    const int32_t v = Visitor(200 + c.kind, c.kind, 100, 300);
    // Retarget runs first, as in a frame, so Move has a heading to follow.
    combat->Retarget(v);
    combat->Move(v);
    EXPECT_NEAR(U(v).x, 100 + c.step, 1e-9) << c.kind << " " << c.gameSpeed;
    EXPECT_EQ(U(v).facing, facing::kRight);
    // Move stores the starting x before stepping.
    EXPECT_EQ(U(v).previousX, 100);
  }
}

TEST_F(FieldCombatTest, OthersInTheDestinationCellBlockExceptForSpecials) {
  struct Case {
    double blockerX;
    bool special;
    double expectedX;
  } cases[] = {
      {10, false, 40},   // same cell, boxes overlap: the step is refused
      {10, true, 41},    // bosses push through
      {300, false, 41},  // the blocker stands elsewhere
  };
  for (const Case& c : cases) {
    objects->ResetPools();
    // The walker starts at x 40; the blocker at x 10 shares its cell, while the one at x 300 is
    // elsewhere on the same row. A step is 1 at default speed.
    const int32_t walker = Visitor(200, object_kind::kCustomer, 40, 300);
    // A special walker ignores the overlap and still takes its full step to 41.
    U(walker).special = c.special;
    Visitor(200, object_kind::kCustomer, c.blockerX, 300);
    combat->Retarget(walker);
    combat->Move(walker);
    EXPECT_DOUBLE_EQ(U(walker).x, c.expectedX) << c.blockerX << " " << c.special;
  }
}

TEST_F(FieldCombatTest, AttackCooldownHoldsMovementAndActions) {
  const int32_t v = Visitor(200, object_kind::kCustomer, 100, 300);
  combat->Retarget(v);
  // A cooling visitor keeps its place even though nothing blocks it.
  U(v).timers[object_timer::kAttackCooldown] = 5;
  combat->Move(v);
  EXPECT_EQ(U(v).x, 100);
  // With a guard in the row below, a cooling visitor does not strike either.
  const int32_t guard = Staff(1, department::kSecurity, 100, 348);
  // Read before Act, so any strike would show up as a drop in hit points.
  const double guardBefore = U(guard).hitPoints;
  combat->Act(v);
  EXPECT_EQ(U(guard).hitPoints, guardBefore);
  // Once the cooldown has run out the same step goes ahead.
  U(v).timers[object_timer::kAttackCooldown] = 0;
  // The cooldown is the only thing that changed, so the step that now goes ahead proves it was the
  // cause of the hold.
  combat->Move(v);
  EXPECT_GT(U(v).x, 100);
}

TEST_F(FieldCombatTest, AnyDepartmentStrikesAnAdjacentVisitor) {
  const int32_t guard = Staff(1, department::kSecurity, 200, 300);
  const int32_t customer = Visitor(200, object_kind::kCustomer, 250, 300);
  const double before = U(customer).hitPoints;
  // The guard does not chase customers, yet it strikes a customer in the next cell. Striking sets
  // both the 20 attack cooldown and the 60 retarget timer.
  combat->Act(guard);
  EXPECT_LT(U(customer).hitPoints, before);
  EXPECT_EQ(U(guard).timers[object_timer::kAttackCooldown], 20);
  EXPECT_EQ(U(guard).timers[object_timer::kRetarget], 60);
  // The customer strikes back at the staff in its 3 x 3 cells.
  const double staffBefore = U(guard).hitPoints;
  // The customer has no cooldown of its own, so it strikes back in the same frame.
  combat->Act(customer);
  EXPECT_LT(U(guard).hitPoints, staffBefore);
}

TEST_F(FieldCombatTest, StaffPickUpRipeItemsAround) {
  const int32_t staff = Staff(1, department::kService, 200, 300);
  const int32_t ripe = objects->TakeItem();
  // At (300, 240) the ripe item is within the staff unit's pickup reach; the young one at (300,
  // 160) is placed within reach too, so only its delay keeps it on the floor.
  objects->PlaceItem(ripe, 300, 240);
  world->field.items[ripe].level = 3;
  const int32_t young = objects->TakeItem();
  objects->PlaceItem(young, 300, 160);
  world->field.items[young].pickupDelay = 10;
  const int32_t experienceBefore = world->player.image.units[1].experience;
  combat->Act(staff);
  EXPECT_FALSE(world->field.items[ripe].active);
  EXPECT_TRUE(world->field.items[young].active);
  // The pickup gives experience, sets a 15 cooldown, and rebuilds the unit, so its maximum hit
  // points match the recomputed first ability.
  EXPECT_GT(world->player.image.units[1].experience, experienceBefore);
  EXPECT_EQ(U(staff).timers[object_timer::kAttackCooldown], 15);
  EXPECT_EQ(U(staff).maxHitPoints, world->player.image.units[1].abilities[0].value);

  // A picked-up item is hidden and dropped from activeItems on the next item tick, which also
  // counts down the pickup delay of the items that are still waiting.
  combat->TickItems();
  EXPECT_FALSE(world->field.items[ripe].visible);
  EXPECT_EQ(world->field.activeItems, std::vector<int32_t>{young});
  EXPECT_EQ(world->field.items[young].pickupDelay, 9);
}

TEST_F(FieldCombatTest, ACoinPaysThePriceRaisedByHistoryMultiplierAndSalesEffect) {
  struct Case {
    int historyBonus;
    double multiplier;
    int salesEffect;
    int32_t fundsBefore;
    int32_t fundsAfter;
    int32_t sales;
  } cases[] = {
      {0, 1, 0, 0, 100, 100},
      {10, 2, 50, 0, 330, 330},                  // 100 x 1.1 x 2 x 1.5
      {0, 0.5, 0, 0, 100, 100},                  // the multiplier counts at least once
      {0, 1, 0, 999999950, 999999999, 100},      // funds are held at 999,999,999; sales are not
  };
  // Goods 6 is given a base price of 100 in the tables so that the expected funds can be worked
  // out by hand.
  world->tables.goods[6].used = true;
  world->tables.goods[6].price = 100;
  for (const Case& c : cases) {
    objects->ResetPools();
    PlayerRecordImage& p = world->player.image;
    p.historyBonus = c.historyBonus;
    p.funds = c.fundsBefore;
    // Sales are zeroed per case, because the pools reset but the player record does not.
    p.goods[6].sales = 0;
    const int32_t staff = Staff(1, department::kService, 200, 300);
    U(staff).skillEffects[48] = c.salesEffect;
    const int32_t coin = objects->TakeItem();
    auto& item = world->field.items[coin];
    item.itemKind = 1;
    item.goodsId = 6;
    // Coin multipliers below 1 still pay the price once, so 0.5 pays 100.
    item.coinMultiplier = c.multiplier;
    // At (300, 220) the coin lies within reach of the staff unit at (200, 300).
    objects->PlaceItem(coin, 300, 220);
    combat->Act(staff);
    EXPECT_FALSE(item.active);
    // The last case pays only 49 of the 100, since funds stop at 999,999,999, while the sales
    // tally still records the full 100.
    EXPECT_EQ(p.funds, c.fundsAfter) << c.historyBonus << " " << c.multiplier;
    EXPECT_EQ(p.goods[6].sales, c.sales);
    EXPECT_EQ(world->field.floatingNumbers.back().kind, number_kind::kPoints);
  }
}

TEST_F(FieldCombatTest, ItemsDriftAndSlowDown) {
  const int32_t item = objects->TakeItem();
  objects->PlaceItem(item, 5, 100);
  auto& it = world->field.items[item];
  // The velocity loses 1 per tick, so 5 becomes 4. The upward velocity would take y below 0, so y
  // is held at 0.
  it.velocityX = 5;
  it.velocityY = -5;
  combat->TickItems();
  EXPECT_DOUBLE_EQ(it.velocityX, 4);
  EXPECT_DOUBLE_EQ(it.x, 136);
  EXPECT_DOUBLE_EQ(it.y, 0);  // below 0 becomes 0
  // At 48 pixels per cell, x 136 falls in column 2.
  EXPECT_EQ(it.cellColumn, 2);
}

TEST_F(FieldCombatTest, CommandSkillsSpreadShopWideAndOthersReportADepartmentError) {
  UnitSkillRow& skill = world->tables.skills[500];
  skill.used = true;
  skill.id = 500;
  skill.name = Sjis("号令");
  // Scope 1 makes the skill apply shop-wide through commandEffects; the scope-0 skill below acts
  // only on its owner.
  skill.scope = 1;
  skill.effectTarget = 52;
  skill.effectAtStart = 30;
  skill.effectAtFull = 30;
  UnitSkillRow& own = world->tables.skills[501];
  own.used = true;
  own.id = 501;
  own.scope = 0;
  own.effectTarget = 52;
  own.effectAtStart = 10;
  own.effectAtFull = 10;

  const int32_t commander = Staff(1, department::kCommand, 200, 300);
  world->player.image.units[1].skillSlots[0].skillId = 500;
  const int32_t server = Staff(2, department::kService, 300, 300);
  world->player.image.units[2].skillSlots[0].skillId = 501;
  // The service unit also holds the shop-wide skill, which only a command unit may use, so the
  // server's own copy should raise a department error.
  world->player.image.units[2].skillSlots[1].skillId = 500;

  combat->UpdateSkillEffects(commander, true);
  // The commander's skill raises the shop-wide slot to 30.
  EXPECT_EQ(world->field.commandEffects[52], 30);
  // While the error cooldown is running, the error is not logged at all.
  world->field.departmentErrorCooldown = 10;
  combat->UpdateSkillEffects(server, true);
  // The server takes the larger of its own 10 and the shop-wide 30.
  EXPECT_EQ(U(server).skillEffects[52], 30);  // the larger of its own 10 and the shop-wide 30
  EXPECT_TRUE(LogLines().empty());
  world->field.departmentErrorCooldown = 0;
  combat->UpdateSkillEffects(server, true);
  // Once the cooldown has run out, the error for the server's shop-wide skill is logged.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"【ユニット2】の【号令】が、部門エラーで発揮されない！"});
}

TEST_F(FieldCombatTest, AurasHurtVisitorsStandingInThem) {
  const int32_t staff = Staff(1, department::kService, 24, 24);  // the corner cell
  // Effect 54 = 50 gives an aura of 0.5 in the staff unit's cell and in the cells next to it; two
  // cells away it is 0.
  U(staff).skillEffects[54] = 50;
  combat->SpreadAura(staff);
  const FieldState& f = world->field;
  EXPECT_EQ(f.cells[0][0].staffAura, 0.5);
  EXPECT_EQ(f.cells[1][1].staffAura, 0.5);
  EXPECT_EQ(f.cells[2][2].staffAura, 0);

  const int32_t customer = Visitor(200, object_kind::kCustomer, 90, 90);  // cell (1, 1), 115 hit points
  U(customer).timers[object_timer::kAttackCooldown] = 0;
  objects->RemoveUnit(staff);  // nobody to strike: only the aura acts
  combat->Act(customer);
  // The aura takes 10% of the maximum, scaled by the aura strength: trunc(115 x 0.1 x 0.5) =
  // trunc(5.75) = 5.
  EXPECT_EQ(U(customer).hitPoints, 115 - 5);  // truncate(115 x 0.1 x 0.5)
  EXPECT_EQ(world->field.floatingNumbers.back().kind, number_kind::kSpecial);
  // After an aura hit, the visitor is spared for the next 6 frames, so an immediate second Act
  // changes nothing.
  combat->Act(customer);  // the next 6 frames spare it
  EXPECT_EQ(U(customer).hitPoints, 110);
}

}  // namespace
}  // namespace qel::testing

namespace qel::testing {
namespace {

// A floor run by hand the way the day's tick runs it: the cell lists must always agree with the
// objects' cells, and staff must get through the visitors.
class BusyFloorTest : public FieldFixture {
 protected:
  // One simulated frame, run in the same order for every unit: timers, skill effects, retarget,
  // move and act. After all units come the item tick and the ageing of floating numbers.
  void Frame(int frame) {
    FieldState& f = world->field;
    // Shop-wide command effects are cleared and rebuilt every 61 frames, so a commander that
    // leaves stops boosting others within one cycle.
    const bool commandFrame = frame % 61 == 0;
    if (commandFrame) std::fill(std::begin(f.commandEffects), std::end(f.commandEffects), 0);
    // Iterates over a copy, because acting can remove units from or add units to activeUnits.
    for (int32_t i : std::vector<int32_t>(f.activeUnits)) {
      Unit& u = f.units[i];
      // Units still waiting to enter, or already returned to the pool, are skipped entirely.
      if (!u.active || !u.entered) continue;
      // Timers count down even for defeated units, which is how the fade timer runs out.
      for (int32_t& t : u.timers) --t;
      if (!u.defeated) {
        if (u.isStaff) combat->UpdateSkillEffects(i, commandFrame);
        combat->Retarget(i);
        combat->Move(i);
        combat->Act(i);
      }
      // A defeated unit stays listed until its 30-frame fade ends, and only then goes back to the
      // pool.
      if (u.defeated && u.timers[object_timer::kFade] <= 0) objects->RemoveUnit(i);
    }
    combat->TickItems();
    objects->AgeFloatingNumbers();
  }

  // Every active entered object is listed once, in its own cell, on its own side.
  void ExpectListsAgree() {
    const FieldState& f = world->field;
    for (int r = 0; r < kFieldRows; ++r) {
      for (int c = 0; c < kFieldColumns; ++c) {
        for (int32_t i : f.cells[r][c].visitors) {
          ASSERT_TRUE(f.units[i].active && !f.units[i].isStaff) << i;
          // Row and column are packed as r x 100 + c so that one assertion compares both at once.
          ASSERT_EQ(f.units[i].cellRow * 100 + f.units[i].cellColumn, r * 100 + c) << i;
        }
        for (int32_t i : f.cells[r][c].staff) ASSERT_TRUE(f.units[i].active && f.units[i].isStaff) << i;
        for (int32_t i : f.cells[r][c].items) ASSERT_TRUE(f.items[i].visible) << i;
      }
    }
    for (int32_t i : f.activeUnits) {
      const Unit& u = f.units[i];
      if (!u.entered) continue;
      const auto& list = u.isStaff ? f.cells[u.cellRow][u.cellColumn].staff : f.cells[u.cellRow][u.cellColumn].visitors;
      ASSERT_EQ(std::count(list.begin(), list.end(), i), 1) << i;
    }
  }
};

TEST_F(BusyFloorTest, StaffServeCatchAndCleanWhileTheListsStayConsistent) {
  AddRow(ids::unit::kDirt, 0);
  const int32_t server = Staff(1, department::kService, 480, 240, 500);
  const int32_t guard = Staff(2, department::kSecurity, 480, 336, 500);
  const int32_t cleaner = Staff(3, department::kCleaning, 480, 432, 500);
  for (int32_t s : {server, guard, cleaner}) {
    // Abilities from growth, so that the rebuild after every orb keeps them.
    const int id = U(s).unitId;
    world->tables.units[size_t(id)].growthCoefficients.fill(100);
    world->tables.units[size_t(id)].departmentAptitudes.fill(5);  // visitors' blows stay at the floor of 1
    GadgetUnitState& unit = world->player.image.units[id];
    unit.level = 20;
    // The unit is recomputed before InitialiseAsStaff copies its abilities into the floor object.
    rules->RecomputeUnit(false, id);
    objects->InitialiseAsStaff(s, id);
    U(s).hitPoints = U(s).maxHitPoints;
    ASSERT_GE(U(s).defence[1], 5);
    // The deploy cell is derived from the pixel position at 48 pixels per cell.
    unit.deployX = int(U(s).x / 48);
    unit.deployY = int(U(s).y / 48);
  }
  int spawned = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    // A visitor enters every 40 frames at the left edge, and every third one (frame % 120) is a
    // thief. The y position steps by 7 pixels per frame modulo 400, spreading visitors over the
    // rows.
    if (frame % 40 == 0) {
      const int kind = frame % 120 == 0 ? object_kind::kThief : object_kind::kCustomer;
      Visitor(200 + kind, kind, 0, 150 + (frame * 7) % 400, 3);
      ++spawned;
    }
    Frame(frame);
    ExpectListsAgree();
    // A fatal failure inside a helper only leaves the helper, so the test stops here rather than
    // piling up errors.
    if (HasFatalFailure()) return;
  }
  // 3000 frames bring 75 visitors, so more than 25 have to be defeated.
  EXPECT_GT(world->system.image.visitorsDefeated, spawned / 3);
  EXPECT_GT(world->player.image.units[1].visitorsDefeated, 0);
  EXPECT_GT(world->player.image.units[2].visitorsDefeated, 0);
  // The cleaner only meets dirt, which appears only when others defeat visitors, so its tally
  // shows that drops reach it.
  EXPECT_GT(world->player.image.units[3].visitorsDefeated, 0);  // the dirt the others left behind
  EXPECT_GT(world->player.image.reputation, 1);
}

TEST_F(BusyFloorTest, AFullFloorSkipsWhatThePoolsCannotHold) {
  AddRow(ids::unit::kDirt, 0);
  for (int s = 1; s <= 10; ++s) {
    // Ten staff units spread across x 96..960, with departments cycling through 1 + s % 9.
    const int32_t index = Staff(s, 1 + s % 9, 96.0 * s, 48.0 * (s % 12) + 24, 300);
    for (double& p : U(index).power) p = 60;
  }
  // Every other object the pool holds is a visitor spread over the floor.
  for (int i = 0; world->field.unitPool.freeList.size() > 0; ++i) {
    const int kind = 1 + i % 3;
    Visitor(200 + kind, kind, (i * 53) % 1340, (i * 31) % 620, 2);
  }
  // A full pool leaves kUnitObjectCount - 1 units active.
  ASSERT_EQ(world->field.activeUnits.size(), size_t(kUnitObjectCount - 1));
  for (int frame = 0; frame < 600; ++frame) {
    Frame(frame);
    ExpectListsAgree();
    if (HasFatalFailure()) return;
    // Drops that cannot get a pool slot are skipped rather than overrunning the pools, so the
    // counts never climb past capacity.
    ASSERT_LE(world->field.activeUnits.size(), size_t(kUnitObjectCount - 1));
    ASSERT_LE(world->field.activeItems.size(), size_t(kItemObjectCount - 1));
  }
  EXPECT_GT(world->system.image.visitorsDefeated, 20);
}

}  // namespace
}  // namespace qel::testing
