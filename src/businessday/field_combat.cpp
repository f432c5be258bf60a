// Targeting, movement, strikes, damage, defeats and their rewards, items and skill effects.
#include "businessday/field_combat.h"

#include <algorithm>    // std::min, std::max, std::clamp
#include <cmath>        // std::atan2, std::cos, std::sin, std::trunc, std::abs
#include <initializer_list>  // the texts a format is filled with
#include <numbers>      // std::numbers::pi for degree draws
#include <string>       // composed log lines
#include <string_view>  // UTF-8 formats
#include <vector>       // copies of cell lists

#include "app/world.h"
#include "businessday/field_objects.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "platform/platform.h"
#include "shop/shop_rules.h"
#include "ui/text_channels.h"

namespace qel {

namespace {

using Unit = GadgetObjectUnitBattleObjectUnit;
using Item = GadgetObjectUnitBattleObjectItem;

// Frames between target searches. Retarget returns early while this timer runs, and Act and
// PickUpItems set it again, so a unit that keeps striking or collecting does not search again.
constexpr int kRetargetFrames = 60;
// Attack cooldown after a strike. While it is above 0, Move keeps the unit in place and Act does
// nothing.
constexpr int kStrikeCooldown = 20;
// Shorter cooldown after a pickup. When Act goes on to strike in the same call, the strike's 20
// replaces it.
constexpr int kPickupCooldown = 15;
// A unit can suffer its cell's aura at most once in this many frames.
constexpr int kCellEffectFrames = 6;
// Fade timer given to a unit at the moment it is defeated.
constexpr int kFadeFrames = 30;
// Search radii in cells. Radius 7 covers up to a 15 by 15 square of cells around the unit; radius
// 4 covers up to 9 by 9.
constexpr int kUnitSearchRadius = 7;
constexpr int kItemSearchRadius = 4;
// Recover heals only on main-scene frames that are a multiple of 120.
constexpr int kRecoveryPeriod = 120;
// Upper bound for the per-unit statistics. Each is raised through CapAdd, so 999999 plus 1 stays
// 999999.
constexpr int kStatisticCap = 999999;
constexpr int kVisitorsDefeatedCap = 99999;
// The first 11 counted hit sounds play at full volume and later ones at half. Only full-volume
// plays raise the counter.
constexpr int kHitSoundsAtFullVolume = 11;
// An item cannot be picked up during its first 40 frames, while it is still sliding out from the
// defeated visitor.
constexpr int kItemPickupDelay = 40;
constexpr double kItemLaunchSpeed = 3;
constexpr double kItemStep = 9;
// Speed applies this cap before the target and skill multipliers, so the final speed can go above
// 3.
constexpr double kSpeedCap = 3;
constexpr double kDirtHomeX = 11520;  // where dirt without prey drifts
constexpr double kDirtHomeY = 11520;
// On this stage, staff with no target walk straight left instead of back to their deploy spot.
constexpr int kLastStage = 10;

// Skill effects the floor reads, by effect id.
namespace fx {
// Indexes into a unit's skillEffects. Evasion and critical are percents, capped at 80 and 70 by
// the rolls that read them.
constexpr int kEvasion = 8;
constexpr int kCritical = 9;
constexpr int kRecovery = 19;
constexpr int kRecoveryBonus = 46;    // percent more from every recovery
constexpr int kExperience = 21;
constexpr int kCriticalDamage = 23;
constexpr int kSureHit = 28;
constexpr int kPowerVsCustomer = 33;  // then thieves 34, dirt 35
constexpr int kDefenceVsCustomer = 38;
constexpr int kDefenceVsThief = 39;   // also against staff
constexpr int kDefenceVsDirt = 40;
constexpr int kSales = 48;
constexpr int kChaseCustomer = 49;    // then thieves 50, dirt 51
constexpr int kSpeed = 52;
constexpr int kAura = 54;
}  // namespace fx

// Sound effects of the floor that have no shared name.
constexpr int kSeStaffDown = ids::se::kStrike;
// Played when an orb or coin is collected, but only while the hit-sound option is on.
constexpr int kSePickup = ids::se::kCoin;

// Events of the floor, named for what they mark here.
constexpr int kEventVanguardDown = ids::event::kVanguardBeaten;  // 266
constexpr int kEventVanguardRouted = ids::event::kVanguardRouted;  // 31
constexpr int kEventGeneralDown = ids::event::kGeneralBeaten;     // 268

// The heroine watches the floor and cries over every fallen unit.
constexpr int kCrier = ids::character::kNeina;

// Message categories of the message log (0: always shown).
constexpr int kAlways = 0;
// Log passes a line on only when LogCategoryShown allows its category; kAlways is never filtered.
constexpr int kCategoryItems = 1;
constexpr int kCategoryHeroine = 4;
constexpr int kCategoryUnits = 5;
constexpr int kCategoryGrowth = 6;

// Spoken-line situations.
constexpr int kSpeechDefeated = 9;

// Runs `visit(row, column)` over the cells of the square of `radius` around (row, column), row by
// row from the top, each row left to right, clipped to the grid. `visit` answers true to stop the
// whole walk; `endOfRow(row)` is asked after each row and may stop it too.
template <class Visit, class EndOfRow>
bool WalkSquare(int row, int column, int radius, Visit visit, EndOfRow endOfRow) {
  // Both bounds are clipped to the grid, so a unit near an edge walks a smaller, uneven square.
  for (int r = std::max(0, row - radius); r <= std::min(kFieldRows - 1, row + radius); ++r) {
    for (int c = std::max(0, column - radius); c <= std::min(kFieldColumns - 1, column + radius); ++c) {
      if (visit(r, c)) return true;
    }
    // endOfRow is asked once after each clipped row. FindVisitorTarget uses it to stop the search
    // at the row where it met a refusal.
    if (endOfRow(r)) return true;
  }
  return false;
}

// Overload without a row check: only `visit` can stop this walk.
template <class Visit>
bool WalkSquare(int row, int column, int radius, Visit visit) {
  return WalkSquare(row, column, radius, visit, [](int) { return false; });
}

// Converts whole degrees from a random draw into radians for cos and sin.
double Radians(int degrees) { return degrees * std::numbers::pi / 180.0; }

int32_t CapAdd(int32_t value, int64_t amount, int64_t cap) {
  // The sum is done in 64 bits, so it cannot overflow before the cap is applied. Only the top is
  // capped; a negative amount is not floored.
  return static_cast<int32_t>(std::min<int64_t>(int64_t(value) + amount, cap));
}

// The effect that raises power against a visitor kind (1..3), and the one that speeds the chase.
int PowerEffect(int kind) { return fx::kPowerVsCustomer + kind - 1; }
// Kinds 1 to 3 map onto consecutive effect ids: a thief (2) gives power effect 34 and chase effect
// 50, and dirt (3) gives 35 and 51.
int ChaseEffect(int kind) { return fx::kChaseCustomer + kind - 1; }

// Fills each "%s" of a UTF-8 format with the next Shift-JIS text; the format's own characters are
// converted piece by piece, so no Shift-JIS byte is ever read as a format character.
std::string FillSjis(Platform& platform, std::string_view formatUtf8, std::initializer_list<std::string_view> args) {
  // If there are fewer arguments than "%s" marks, the extra marks become empty. Extra arguments
  // are ignored.
  std::string out;
  auto arg = args.begin();
  size_t start = 0;
  // The search restarts after each mark, so text between two marks is converted on its own.
  for (size_t at = formatUtf8.find("%s"); at != std::string_view::npos; at = formatUtf8.find("%s", start)) {
    out += platform.Utf8ToSjis(formatUtf8.substr(start, at - start));
    if (arg != args.end()) out += *arg++;
    start = at + 2;
  }
  // The tail after the last mark, or the whole format when it has no mark.
  out += platform.Utf8ToSjis(formatUtf8.substr(start));
  return out;
}

// What the heroine cries when a unit falls: she names the fallen unit in each.
constexpr std::string_view kCries[6] = {
    "【%s】「あーん、%sが死んだ－！」",       "【%s】「%sがやられた、使えない！」",
    "【%s】「%sー！」",                         "【%s】「なにやってるんですか、%s！！」",
    "【%s】「しっかりしてください、%s！！」", "【%s】「%sはもうだめです、次！！」",
};
// Used when the fallen unit is the crier herself; it is filled with her name only.
constexpr std::string_view kOwnCry = "【%s】「ホギャアアアアア！！」";
// Her friend falls and she calls for the advisor instead.
constexpr std::string_view kFriendCry = "【%s】「しずくさーん！ しずくさん、代わりに出てー！！」";
// Logged when a clone arrives, filled with the clone character's call name.
constexpr std::string_view kCloneGreeting = "【%s】「ふふっ、このお店……わたしがもらってあげる」";

}  // namespace

// Keeps references only, so the world, rules and objects must outlive this object.
FieldCombat::FieldCombat(World& world, GadgetShopRules& rules, FieldObjects& objects)
    : world_(world), rules_(rules), objects_(objects) {}

// ---- targeting --------------------------------------------------------------------------------------

void FieldCombat::Retarget(int32_t index) {
  Unit& self = world_.field.units[index];
  // Most frames leave the current heading unchanged; the whole method runs at most once per 60
  // frames for each unit.
  if (self.timers[object_timer::kRetarget] > 0) return;
  self.timers[object_timer::kRetarget] = kRetargetFrames;

  bool search = true;
  if (self.isStaff) {
    // A unit just placed on the floor first settles in before it hunts.
    GadgetUnitState& unit = rules_.Unit(self.unitId);
    // Each retarget lowers the counter by 30 and skips the search. A counter of 90 becomes 60, 30,
    // then 0, skipping three searches before the fourth one hunts.
    if (unit.freshDeployCounter > 0) {
      unit.freshDeployCounter -= 30;
      search = false;
    }
  } else {
    // Visitors first release a claim whose hunter is gone, so another staff unit can pick them.
    DropStaleClaim(index);
  }

  // Only staff and dirt chase units. Customers and thieves never get a unit target and fall
  // through to HeadWithoutTarget.
  const bool hunts = self.isStaff || self.kind == object_kind::kDirt;
  if (hunts && !KeepsUnitTarget(index)) {
    self.unitTarget = -1;
    // When the search is skipped, the target stays -1 and the unit heads for its item or home
    // instead.
    if (search) self.unitTarget = self.isStaff ? FindVisitorTarget(index) : FindStaffTarget(index);
  }
  if (self.isStaff && self.unitTarget < 0) {
    // Staff look for items only while they have no unit target. An item target is kept while the
    // item is still active.
    const bool keepsItem = self.itemTarget >= 0 && world_.field.items[self.itemTarget].active;
    if (!keepsItem) self.itemTarget = search ? FindItemTarget(index) : -1;
  }

  if (hunts && self.unitTarget >= 0) {
    const Unit& target = world_.field.units[self.unitTarget];
    // Heads at the target's position as it is now. Between retargets the unit keeps that heading
    // even if the target moves.
    HeadFor(index, target.x, target.y, true);
  } else if (self.isStaff && self.itemTarget >= 0) {
    const Item& item = world_.field.items[self.itemTarget];
    HeadFor(index, item.x, item.y, true);
  } else {
    HeadWithoutTarget(index);
  }
}

bool FieldCombat::KeepsUnitTarget(int32_t index) const {
  const int32_t target = world_.field.units[index].unitTarget;
  if (target < 0) return false;
  const Unit& other = world_.field.units[target];
  // A target is kept while it is active and not defeated, however far it has moved.
  return other.active && !other.defeated;
}

void FieldCombat::DropStaleClaim(int32_t index) {
  Unit& self = world_.field.units[index];
  if (self.claimedBy < 0) return;
  const Unit& hunter = world_.field.units[self.claimedBy];
  // Only the victim's mark is cleared here; the hunter's own unitTarget is left alone.
  if (!hunter.active || hunter.defeated) self.claimedBy = -1;
}

bool FieldCombat::MayEngage(int32_t staff, int visitorKind) const {
  const Unit& self = world_.field.units[staff];
  // Index 0 is never read, because kinds outside 1 to 3 are refused first.
  static constexpr int kDepartmentFor[4] = {0, department::kService, department::kSecurity, department::kCleaning};
  if (visitorKind < object_kind::kCustomer || visitorKind > object_kind::kDirt) return false;
  // A unit outside the matching department can still engage through a power or chase effect. For
  // example, cleaning staff with a thief chase effect of 10 may go after thieves.
  return self.department == kDepartmentFor[visitorKind] || self.skillEffects[PowerEffect(visitorKind)] > 0 ||
         self.skillEffects[ChaseEffect(visitorKind)] > 0;
}

// Squares grow from radius 0 to 7 and each is walked whole, so the inner cells are looked at again
// at every radius. A visitor this unit may not engage ends the look at its cell, and the search
// ends with the row it stands in (the larger squares are never tried).
int32_t FieldCombat::FindVisitorTarget(int32_t index) {
  FieldState& field = world_.field;
  const Unit& self = field.units[index];
  int32_t found = -1;
  for (int radius = 0; radius <= kUnitSearchRadius; ++radius) {
    bool refused = false;  // a visitor this unit may not engage was met in this row
    const bool stop = WalkSquare(
        self.cellRow, self.cellColumn, radius,
        [&](int r, int c) {
          // Visitors are checked in list order, and the first claimable one that this unit may
          // engage is taken.
          for (int32_t v : field.cells[r][c].visitors) {
            Unit& visitor = field.units[v];
            if (!visitor.active || visitor.defeated) continue;
            // A visitor claimed by another staff unit is skipped, not refused, so it does not stop
            // the search.
            if (visitor.claimedBy >= 0 && visitor.claimedBy != index) continue;
            if (!MayEngage(index, visitor.kind)) {
              refused = true;
              break;  // the rest of this cell's list is not looked at
            }
            // The claim stops other staff from choosing this visitor until DropStaleClaim finds
            // the hunter gone.
            visitor.claimedBy = index;
            found = v;
            return true;
          }
          return false;
        },
        [&](int) { return refused; });
    if (stop) break;
  }
  return found;
}

// Dirt goes for any staff; one that someone else has claimed loses that claim and is passed over.
int32_t FieldCombat::FindStaffTarget(int32_t index) {
  FieldState& field = world_.field;
  const Unit& self = field.units[index];
  int32_t found = -1;
  // Unlike the visitor search, nothing ends this search early except a find or the last radius.
  for (int radius = 0; radius <= kUnitSearchRadius && found < 0; ++radius) {
    WalkSquare(self.cellRow, self.cellColumn, radius, [&](int r, int c) {
      for (int32_t s : field.cells[r][c].staff) {
        Unit& staff = field.units[s];
        if (!staff.active || staff.defeated) continue;
        if (staff.claimedBy >= 0) {
          // The cleared claim lets a later search by any dirt take this staff unit.
          staff.claimedBy = -1;
          continue;
        }
        staff.claimedBy = index;
        found = s;
        return true;
      }
      return false;
    });
  }
  return found;
}

int32_t FieldCombat::FindItemTarget(int32_t index) {
  FieldState& field = world_.field;
  const Unit& self = field.units[index];
  int32_t found = -1;
  // Items are not claimed, so several staff units can head for the same item.
  for (int radius = 0; radius <= kItemSearchRadius && found < 0; ++radius) {
    WalkSquare(self.cellRow, self.cellColumn, radius, [&](int r, int c) {
      for (int32_t i : field.cells[r][c].items) {
        if (!field.items[i].active) continue;
        found = i;
        return true;
      }
      return false;
    });
  }
  return found;
}

void FieldCombat::HeadFor(int32_t index, double tx, double ty, bool wobble) {
  Unit& self = world_.field.units[index];
  double angle = std::atan2(ty - self.y, tx - self.x);
  if (wobble) {
    // Two draws, one added and one subtracted, move the heading by their difference in radians
    // around the true direction.
    angle += world_.random.Next(50) / 100.0;
    angle -= world_.random.Next(50) / 100.0;
  }
  self.directionX = std::cos(angle);
  self.directionY = std::sin(angle);
}

void FieldCombat::HeadWithoutTarget(int32_t index) {
  Unit& self = world_.field.units[index];
  if (self.isStaff) {
    if (world_.player.image.stageNumber == kLastStage) {
      self.directionX = -1;
      self.directionY = 0;
      return;
    }
    const GadgetUnitState& unit = rules_.Unit(self.unitId);
    // The deploy spot is the deploy cell index times the cell size, which is the cell's corner in
    // pixels.
    HeadFor(index, unit.deployX * double(kFieldCellSize), unit.deployY * double(kFieldCellSize), false);
  } else if (self.kind == object_kind::kDirt) {
    // Dirt with no prey wanders, wobbling, toward this fixed spot.
    HeadFor(index, kDirtHomeX, kDirtHomeY, true);
  } else {
    // Customers and thieves with no target always walk right.
    self.directionX = 1;
    self.directionY = 0;
  }
}

// ---- movement ---------------------------------------------------------------------------------------

double FieldCombat::Speed(int32_t index) const {
  const FieldState& field = world_.field;
  const Unit& self = field.units[index];
  // kindSpeedFactor is included here, and Move multiplies by it again when it takes the step.
  double s = self.baseSpeed * self.kindSpeedFactor;
  const int gameSpeed = world_.system.image.gameSpeed;
  // Game speed 0 slows units to 0.7 and speed 2 doubles them; speed 1 leaves them unchanged.
  if (gameSpeed == 0) s *= 0.7;
  if (gameSpeed == 2) s *= 2;
  s = std::min(s, kSpeedCap);
  if (self.isStaff) {
    if (UnitHasTrait(world_.tables, self.unitId, ids::trait::kQuick)) s *= 1.2;
    if (UnitHasTrait(world_.tables, self.unitId, ids::trait::kSlow)) s *= 0.85;
  }
  if (self.kind == object_kind::kThief) s *= 0.5;
  if (self.unitTarget >= 0) {
    // Any chase goes 1.5 times faster. Example: base 2, factor 1, game speed 1, a target and a
    // chase effect of 20 give 2 × 1.5 × 1.2 = 3.6.
    s *= 1.5;
    const int targetKind = field.units[self.unitTarget].kind;
    if (targetKind >= object_kind::kCustomer && targetKind <= object_kind::kDirt) {
      const int chase = self.skillEffects[ChaseEffect(targetKind)];
      if (chase > 0) s *= 1 + chase / 100.0;
    }
  }
  // The speed effect is added as a flat amount: 30 adds 0.3 pixels per frame.
  if (self.skillEffects[fx::kSpeed] > 0) s += self.skillEffects[fx::kSpeed] / 100.0;
  if (self.isStaff && rules_.Unit(self.unitId).freshDeployCounter > 0) s *= 1.15;
  return s;
}

bool FieldCombat::Blocked(int32_t index, double y, double x) const {
  const FieldState& field = world_.field;
  const Unit& self = field.units[index];
  // Only the destination cell's lists are checked; objects in neighbouring cells never block.
  const FieldCell& cell = field.cells[FieldObjects::CellRow(y)][FieldObjects::CellColumn(x)];
  // A neighbour blocks when it is close along EITHER axis, not only when the boxes overlap; inside
  // one 48-pixel cell that is always so, so in practice nobody steps where another object stands.
  auto blocks = [&](int32_t other) {
    if (other == index) return false;
    const Unit& o = field.units[other];
    return std::abs(o.y - y) < (self.heightExtent + o.heightExtent) / 2.0 ||
           std::abs(o.x - x) < (self.widthExtent + o.widthExtent) / 2.0;
  };
  return std::any_of(cell.visitors.begin(), cell.visitors.end(), blocks) ||
         std::any_of(cell.staff.begin(), cell.staff.end(), blocks);
}

void FieldCombat::Move(int32_t index) {
  Unit& self = world_.field.units[index];
  // previousX is recorded every frame, even when the unit then stays still.
  self.previousX = self.x;
  if (self.timers[object_timer::kAttackCooldown] > 0) return;
  const double s = Speed(index);
  // The new position is clamped to the field, so a unit pushing against an edge slides along it.
  const double x = std::clamp(self.x + s * self.directionX * self.kindSpeedFactor, 0.0, kFieldCoordinateMax);
  const double y = std::clamp(self.y + s * self.directionY * self.kindSpeedFactor, 0.0, kFieldCoordinateMax);
  // Special units skip the block check and can pass through others.
  if (!self.special && Blocked(index, y, x)) return;
  objects_.PlaceUnit(index, y, x);
  // When both components are equal in size, the vertical facing wins.
  if (std::abs(self.directionY) < std::abs(self.directionX))
    self.facing = self.directionX > 0 ? facing::kRight : facing::kLeft;
  else
    self.facing = self.directionY > 0 ? facing::kDown : facing::kUp;
}

// ---- actions ----------------------------------------------------------------------------------------

void FieldCombat::Act(int32_t index) {
  Unit& self = world_.field.units[index];
  int32_t& cooldown = self.timers[object_timer::kAttackCooldown];
  // At double game speed, any cooldown above 7.5 is cut to 7, so strikes come faster.
  if (world_.system.image.gameSpeed == 2 && cooldown > 7.5) cooldown = 7;
  if (cooldown > 0) return;
  // Recovery and aura damage come before the defeated check, because an aura can defeat the unit
  // right here.
  Recover(index);
  SufferCellAura(index);
  if (!self.active || self.defeated) return;
  // Only staff collect. A pickup sets the cooldown, but the strike below still happens in the same
  // call.
  if (self.isStaff) PickUpItems(index);
  const int32_t victim = FindVictim(index);
  if (victim < 0) return;
  self.timers[object_timer::kRetarget] = kRetargetFrames;
  // The strike resets both timers, so a unit in combat keeps its target and heading until the
  // fight moves off.
  cooldown = kStrikeCooldown;
  Strike(index, victim);
}

void FieldCombat::Recover(int32_t index) {
  Unit& self = world_.field.units[index];
  const int heal = self.skillEffects[fx::kRecovery];
  if (heal <= 0 || self.hitPoints >= self.maxHitPoints) return;
  if (world_.blocks[scene::kMain].frameCounter % kRecoveryPeriod != 0) return;
  // The recovery bonus skill heals its percent more here too, as it does while resting; reckoned
  // in whole points so that a round percent never comes out one short (100 and 15% make 115).
  const int bonus = self.skillEffects[fx::kRecoveryBonus];
  // Integer percent: heal 7 with bonus 10 gives 770 / 100 = 7, and the result is never below 1
  // point.
  const int64_t amount = bonus > 0 ? int64_t{heal} * (100 + int64_t{bonus}) / 100 : heal;
  self.hitPoints = std::min<double>(self.hitPoints + double(std::max<int64_t>(amount, 1)), self.maxHitPoints);
}

void FieldCombat::SufferCellAura(int32_t index) {
  Unit& self = world_.field.units[index];
  if (self.special) return;
  if (self.timers[object_timer::kCellEffect] > 0) return;
  self.timers[object_timer::kCellEffect] = kCellEffectFrames;
  const FieldCell& cell = world_.field.cells[self.cellRow][self.cellColumn];
  // Staff suffer the visitors' aura and visitors suffer the staff aura. SpreadAura writes the
  // staff aura.
  const double aura = self.isStaff ? cell.visitorAura : cell.staffAura;
  if (aura <= 0) return;
  // Example: 200 max hit points and an aura of 0.3 give trunc(200 × 0.1 × 0.3) = 6 damage, or 1 at
  // least.
  const int damage = std::max(1, static_cast<int>(std::trunc(self.maxHitPoints * 0.1 * aura)));
  // The unit is passed as its own attacker, so ApplyDamage's staff tally of defeated visitors
  // never counts an aura defeat.
  ApplyDamage(index, index, damage, false, number_kind::kSpecial);
}

void FieldCombat::PickUpItems(int32_t index) {
  FieldState& field = world_.field;
  Unit& self = field.units[index];
  WalkSquare(self.cellRow, self.cellColumn, 1, [&](int r, int c) {
    // Collect only marks the item inactive; TickItems removes it from the lists later.
    const std::vector<int32_t> items = field.cells[r][c].items;  // collecting never changes the lists
    for (int32_t i : items) {
      const Item& item = field.items[i];
      // Items still within their pickup delay are left for later frames.
      if (!item.active || item.pickupDelay > 0) continue;
      Collect(index, i);
      self.timers[object_timer::kRetarget] = kRetargetFrames;
      self.timers[object_timer::kAttackCooldown] = kPickupCooldown;
    }
    return false;
  });
}

int32_t FieldCombat::FindVictim(int32_t index) const {
  const FieldState& field = world_.field;
  const Unit& self = field.units[index];
  int32_t victim = -1;
  WalkSquare(self.cellRow, self.cellColumn, 1, [&](int r, int c) {
    const FieldCell& cell = field.cells[r][c];
    // Staff look for visitors, and every visitor kind looks for staff. The first one found in row
    // order across the 3 by 3 block is struck.
    for (int32_t o : self.isStaff ? cell.visitors : cell.staff) {
      const Unit& other = field.units[o];
      if (o == index || !other.active || other.defeated) continue;
      victim = o;
      return true;
    }
    return false;
  });
  return victim;
}

// ---- strikes and damage -----------------------------------------------------------------------------

void FieldCombat::Strike(int32_t attacker, int32_t victim) {
  FieldState& field = world_.field;
  const Unit& target = field.units[victim];
  // A target already at 0 hit points is skipped before the fight context is reset.
  if (target.hitPoints <= 0) return;
  // Cleared before every strike, so critical and evaded flags never carry over from the last
  // strike.
  field.fight = FightContext{};
  field.fight.attacker = attacker;
  field.fight.target = victim;
  const int32_t damage = Damage(attacker, victim);
  // The sound plays only for hits on visitors that do damage, and only while the hit-sound option
  // is on.
  if (damage > 0 && !target.isStaff && world_.system.image.hitSound) {
    if (field.hitSoundCounter < kHitSoundsAtFullVolume) {
      world_.sound.PlaySe(ids::se::kServe, 1.0);
      ++field.hitSoundCounter;
    } else {
      world_.sound.PlaySe(ids::se::kServe, 0.5);
    }
  }
  ApplyDamage(attacker, victim, damage, field.fight.critical, number_kind::kNormal);
}

int32_t FieldCombat::Damage(int32_t attacker, int32_t victim) {
  FieldState& field = world_.field;
  Unit& a = field.units[attacker];
  Unit& v = field.units[victim];
  if (v.hitPoints <= 0) return 0;

  // The attacker's power against the victim's kind (staff are met with power 1, unboosted).
  double power = a.power[0];
  if (v.kind >= object_kind::kCustomer && v.kind <= object_kind::kDirt) {
    // power[0..2] match customer, thief and dirt. A power effect of 25 makes 40 into 50.
    power = a.power[v.kind - 1];
    const int bonus = a.skillEffects[PowerEffect(v.kind)];
    if (bonus >= 1) power *= 1 + bonus / 100.0;
  }
  const int roundedPower = rules_.StochasticRound(power);

  // The victim's defence against the attacker's kind.
  double defence;
  int guard;
  // A thief attacker, and anything else that is not a customer or dirt, is met with defence[1] and
  // the thief guard.
  if (a.kind == object_kind::kCustomer) {
    defence = v.defence[0];
    guard = v.skillEffects[fx::kDefenceVsCustomer];
  } else if (a.kind == object_kind::kDirt) {
    defence = v.defence[2];
    guard = v.skillEffects[fx::kDefenceVsDirt];
  } else {
    defence = v.defence[1];
    guard = v.skillEffects[fx::kDefenceVsThief];
  }
  // The guard effect adds flatly to defence.
  if (guard > 0) defence += guard;

  const int x = static_cast<int>(std::trunc(roundedPower - defence));
  // Example: power 50 against defence 10 gives x = 40, and the damage is random.Next(8) plus 36.
  int32_t d = static_cast<int32_t>(std::trunc(world_.random.Next(static_cast<int>(std::trunc(x * 0.2))) + x * 0.9));
  // Staff always take at least 1/500 of their maximum: 2000 maximum hit points means at least 4
  // per hit.
  if (v.isStaff) d = std::max(d, static_cast<int32_t>(v.maxHitPoints / 500));
  d = std::max(d, 1);

  if (RollCritical(attacker)) {
    const int boost = a.skillEffects[fx::kCriticalDamage];
    // A critical hit triples damage. A critical damage effect of 150 makes it d × 3 × 1.5, so 40
    // becomes 180.
    d = boost > 0 ? static_cast<int32_t>(std::trunc(d * 3 * boost / 100.0)) : d * 3;
  }
  // Evasion is rolled after the critical, so even a critical hit can be turned to 0.
  if (d >= 1 && RollEvasion(attacker, victim)) d = 0;
  return d;
}

bool FieldCombat::RollCritical(int32_t attacker) {
  Unit& a = world_.field.units[attacker];
  const int rate = a.skillEffects[fx::kCritical];
  // A rate of 25 means Next(100) below 25; rates above 70 still give a 70 percent chance.
  const double chance = std::min(rate >= 1 ? rate / 100.0 : 0.0, 0.7);
  if (!(world_.random.Next(100) < chance * 100)) return false;
  world_.field.fight.critical = true;
  if (a.isStaff) {
    GadgetUnitState& unit = rules_.Unit(a.unitId);
    unit.criticalHits = CapAdd(unit.criticalHits, 1, kStatisticCap);
  }
  return true;
}

bool FieldCombat::RollEvasion(int32_t attacker, int32_t victim) {
  FieldState& field = world_.field;
  const Unit& a = field.units[attacker];
  const Unit& v = field.units[victim];
  const int sureHit = a.skillEffects[fx::kSureHit];
  // The sure-hit effect is its own roll. If it succeeds, the victim gets no evasion roll at all.
  if (sureHit > 0 && world_.random.Next(100) < sureHit) return false;
  const int r = world_.random.Next(100);
  // Roughly one critical hit in five cannot be evaded. The log line appears only when the fight
  // context allows it.
  if (field.fight.critical && r > 80) {
    if (field.fight.mayReportCannotEvade) {
      PushLogEntry(world_, 2, 1, UnitCallName(world_, v.unitId), world_.platform->Utf8ToSjis("は回避できない！"));
    }
    return false;
  }
  const int dodge = v.skillEffects[fx::kEvasion];
  // Evasion is capped at 80 percent, so no unit evades every strike.
  const double chance = std::min(dodge > 0 ? dodge / 100.0 : 0.0, 0.8);
  if (!(chance * 100 > world_.random.Next(100))) return false;
  field.fight.evaded = true;
  if (v.isStaff) {
    GadgetUnitState& unit = rules_.Unit(v.unitId);
    unit.attacksEvaded = CapAdd(unit.attacksEvaded, 1, kStatisticCap);
  }
  return true;
}

void FieldCombat::ApplyDamage(int32_t attacker, int32_t victim, int32_t amount, bool critical, int displayKind) {
  FieldState& field = world_.field;
  Unit& a = field.units[attacker];
  Unit& v = field.units[victim];
  // Damage from or to an already defeated unit is ignored, even damage already on its way within
  // the same frame.
  if (a.defeated || v.defeated) return;

  // A negative amount heals, and the clamp holds the result between 0 and the maximum.
  v.hitPoints = std::clamp(v.hitPoints - amount, 0.0, double(v.maxHitPoints));
  // Fractional hit points below 1 count as defeated.
  const bool defeatedNow = v.hitPoints < 1;
  if (defeatedNow) {
    v.defeated = true;
    v.timers[object_timer::kFade] = kFadeFrames;
    if (v.isStaff)
      OnStaffDefeated(victim);
    else
      OnVisitorDefeated(victim);
  }
  // Only visitors count toward a unit's tally (a unit worn down by an aura does not).
  if (a.isStaff && defeatedNow && !v.isStaff) {
    GadgetUnitState& unit = rules_.Unit(a.unitId);
    unit.visitorsDefeated = CapAdd(unit.visitorsDefeated, 1, kStatisticCap);
  }
  if (v.isStaff) {
    GadgetUnitState& unit = rules_.Unit(v.unitId);
    // The field hit points are written back to the unit's record after every hit, so they survive
    // a recall.
    unit.abilities[ability::kHp].current = static_cast<int32_t>(v.hitPoints);
    unit.abilities[ability::kHp].value = v.maxHitPoints;
    // This counts every call, including 0 damage from an evaded strike and aura damage.
    unit.hitsTaken = CapAdd(unit.hitsTaken, 1, kStatisticCap);
    if (defeatedNow) unit.timesDefeated = CapAdd(unit.timesDefeated, 1, kStatisticCap);
  }

  // Negative amounts show as heals, aura damage shows as special, and everything else shows as
  // normal.
  const int kind = amount < 0 ? number_kind::kHeal
                   : displayKind == number_kind::kSpecial ? number_kind::kSpecial
                                                          : number_kind::kNormal;
  const double scale = critical ? 1.5 : 1.0;
  // Each axis is moved by the difference of two draws, so the number lands near the victim.
  double nx = v.x + world_.random.Next(20);
  nx -= world_.random.Next(20);
  double ny = v.y + world_.random.Next(20);
  ny -= world_.random.Next(20);
  objects_.AddFloatingNumber(nx, ny, amount < 0 ? -amount : amount, kind, scale);

  if (amount >= 0 && critical && amount > 0) world_.PlaySe(ids::se::kCriticalHit);
  // Rewards come only for visitor defeats, and after all statistics have been updated.
  if (defeatedNow && !v.isStaff) Reward(victim);
}

// ---- defeats ------------------------------------------------------------------------------------------

void FieldCombat::OnVisitorDefeated(int32_t victim) {
  const Unit& v = world_.field.units[victim];
  world_.PlaySe(ids::se::kDefeat);
  const int stage = world_.player.image.stageNumber;
  bool asked = false;
  // The first vanguard defeat asks for the beaten event; later defeats ask for the routed event
  // only once the beaten one counts as done.
  if (stage == 4 && v.unitId == ids::unit::kVanguard) {
    if (!world_.events.IsEventDone(kEventVanguardDown)) {
      StartEventOnce(kEventVanguardDown);
      asked = true;
    } else if (!world_.events.IsEventDone(kEventVanguardRouted)) {
      StartEventOnce(kEventVanguardRouted);
      asked = true;
    }
  } else if (stage == 5 && v.unitId == ids::unit::kGeneral) {
    StartEventOnce(kEventGeneralDown);
    asked = true;
  }
  // The stage's music comes back once the boss's event has played.
  if (asked) world_.events.QueueSetFlag(ids::flag::kStageMusic, 1);
  // The overall tally of defeated visitors, capped at 99999.
  int32_t& tally = world_.system.image.visitorsDefeated;
  tally = std::min(tally + 1, kVisitorsDefeatedCap);
}

void FieldCombat::OnStaffDefeated(int32_t victim) {
  const Unit& v = world_.field.units[victim];
  world_.PlaySe(kSeStaffDown);
  PushSpeech(world_, 1, kSpeechDefeated, v.unitId);
  // Always logged, whatever the category options.
  PushLogMessage(world_, world_.platform->Utf8ToSjis("%sがやられた！"), v.unitId, kAlways, 4);
  CryOver(v.unitId);
}

void FieldCombat::CryOver(int unitId) {
  Platform& platform = *world_.platform;
  const std::string crier = UnitCallName(world_, kCrier);
  std::string line;
  if (unitId == kCrier) {
    line = FillSjis(platform, kOwnCry, {crier});
  } else if (unitId == ids::unit::kCryingOne) {
    line = FillSjis(platform, kFriendCry, {crier});
  } else {
    // The clamp keeps the index within the six cries.
    const int pick = std::min(world_.random.Next(6), 5);
    line = FillSjis(platform, kCries[pick], {crier, UnitCallName(world_, unitId)});
  }
  Log(line, kCategoryHeroine, 1);
}

// ---- rewards ----------------------------------------------------------------------------------------

void FieldCombat::Reward(int32_t victim) {
  RaiseReputation();
  DropItems(victim);
}

void FieldCombat::RaiseReputation() {
  PlayerRecordImage& p = world_.player.image;
  // Growth is drawn from reputation plus 2, and the points are capped at INT32_MAX.
  p.reputationPoints = CapAdd(p.reputationPoints, rules_.RandomGrowth(p.reputation + 2), INT32_MAX);
  const int64_t n = std::min(p.reputation + 1, 1000);
  // Example: at reputation 4, n = 5 and the threshold is 250. Points above 250 lose 250, and
  // reputation becomes 5.
  const int64_t threshold = 2 * n * n * n;
  if (p.reputation < threshold && p.reputationPoints > threshold) {
    p.reputationPoints = static_cast<int32_t>(p.reputationPoints - threshold);
    // At most one level is gained per defeat, whatever the surplus.
    p.reputation += 1;
    Log(world_.platform->Utf8ToSjis("お店の評判が上がった！"), kCategoryGrowth, 3);
  }
}

void FieldCombat::DropItems(int32_t victim) {
  FieldState& field = world_.field;
  // Nothing drops when the item pool has no free slot, not even dirt.
  if (field.itemPool.freeList.empty()) return;
  const int kind = field.units[victim].kind;
  // The drop count is 1 plus random.Next(6). Each drop rolls its own outcome below.
  const int count = 1 + world_.random.Next(6);
  bool dirtDropped = false;
  // At most one new dirt per defeat: a second one turns into an orb.
  auto dropDirt = [&]() {
    if (dirtDropped) {
      CreateItem(victim, false);
      return;
    }
    dirtDropped = true;
    SpawnNewDirt(victim);
  };
  for (int i = 0; i < count; ++i) {
    if (kind == object_kind::kDirt) {
      // Defeated dirt gives dirt one time in five and an orb otherwise.
      if (world_.random.Next(100) < 20)
        dropDirt();
      else
        CreateItem(victim, false);
      continue;
    }
    // For other visitors: about 20 percent dirt, then an orb at 31 percent of the rest. A clone
    // comes only when the clone cooldown is over and no goods are left for sale. Otherwise a coin
    // drops.
    if (world_.random.Next(100) <= 19) {
      dropDirt();
    } else if (world_.random.Next(100) < 31) {
      CreateItem(victim, false);
    } else if (field.cloneCooldown <= 0 && world_.random.Next(100) < 50 && field.goodsForSale.empty()) {
      // A clone arrival also drops dirt, and it counts as this defeat's one dirt.
      CloneArrives();
      dropDirt();
    } else {
      CreateItem(victim, true);
    }
  }
}

bool FieldCombat::SpawnNewDirt(int32_t victim) {
  FieldState& field = world_.field;
  const Unit& v = field.units[victim];
  // The new dirt's level is the victim's level plus one draw and minus another.
  int level = v.level + world_.random.Next(5);
  level -= world_.random.Next(5);
  const int32_t index = objects_.TakeUnitObject(ids::unit::kDirt, false, level);
  if (index < 0) return false;
  Unit& dirt = field.units[index];
  dirt.kind = object_kind::kDirt;
  objects_.InitialiseAsVisitor(index, ids::unit::kDirt);
  dirt.hitPoints = dirt.maxHitPoints;
  // The x offset ranges wider to the right than to the left; the y offset is balanced.
  double x = v.x + world_.random.Next(288);
  x -= world_.random.Next(144);
  double y = v.y + world_.random.Next(144);
  y -= world_.random.Next(144);
  objects_.PlaceUnit(index, std::clamp(y, 0.0, kFieldCoordinateMax), std::clamp(x, 0.0, kFieldCoordinateMax));
  objects_.Enter(index);
  // A scattering heading, kept until its first retarget (that comes in its first frame on the floor).
  const double theta = Radians(world_.random.Next(360));
  // A scattering speed of magnitude 3, kept until the first retarget.
  dirt.directionX = 3 * std::cos(theta);
  dirt.directionY = 3 * std::sin(theta);
  StartEventOnce(ids::event::kFirstDirt);
  return true;
}

void FieldCombat::CloneArrives() {
  FieldState& field = world_.field;
  PlayerRecordImage& p = world_.player.image;
  // A clone enters at reputation plus 10 with base speed 1.0.
  objects_.SpawnVisitor(ids::unit::kClone, p.reputation + 10, 1.0);
  Log(FillSjis(*world_.platform, kCloneGreeting, {UnitCallName(world_, ids::character::kClone)}), kCategoryUnits, 2);
  rules_.ShowTip(ids::tip::kClone);
  p.cloneCounter = CapAdd(p.cloneCounter, 1, INT32_MAX);
  static constexpr struct {
    int count;
    int event;
  } kCloneMilestones[] = {{10, ids::event::kClonesTen},
                          {30, ids::event::kClonesThirty},
                          {70, ids::event::kClonesSeventy},
                          {100, ids::event::kClonesHundred}};
  for (const auto& milestone : kCloneMilestones) {
    // The comparison is strict, so the ten-clones event is first asked for at the eleventh clone.
    if (p.cloneCounter > milestone.count) StartEventOnce(milestone.event);
  }
  // This blocks further clones for 30 or 60 counts of the clone cooldown, depending on game speed.
  field.cloneCooldown = world_.system.image.gameSpeed == 2 ? 30 : 60;
}

void FieldCombat::CreateItem(int32_t victim, bool coin) {
  FieldState& field = world_.field;
  const Unit& v = field.units[victim];
  const int32_t index = objects_.TakeItem();
  if (index < 0) return;
  Item& item = field.items[index];
  // The item keeps the victim's level, which CollectOrb later uses for experience.
  item.level = v.level;
  item.pickupDelay = kItemPickupDelay;
  item.height = 32;
  item.width = 24;
  const double theta = Radians(world_.random.Next(360));
  // Each item is launched in a random direction at speed 3.
  item.velocityX = kItemLaunchSpeed * std::cos(theta);
  item.velocityY = kItemLaunchSpeed * std::sin(theta);
  // It starts as an orb, and only a coin with stock in hand turns into a coin.
  item.itemKind = 0;
  item.image = ids::picture::kOrb;
  if (coin) {
    std::vector<int32_t>& forSale = field.goodsForSale;
    if (!forSale.empty()) {
      const int pick = world_.random.Next(int(forSale.size()) - 1);
      const int32_t goodsId = forSale[size_t(pick)];
      // A goods id is taken off the list, so it backs at most one coin until the list is filled
      // again.
      forSale.erase(forSale.begin() + pick);
      GadgetGoodsState& goods = world_.player.image.goods[goodsId];
      // With no stock, or no goods listed, a coin request drops an orb.
      if (goods.stock > 0) {
        goods.stock -= 1;
        item.itemKind = 1;
        item.image = ids::picture::kCoin;
        item.goodsId = goodsId;
        // Coins dropped by thieves are worth double when collected.
        item.coinMultiplier = v.kind == object_kind::kThief ? 2 : 1;
      }
    }
    // Stock is recounted after every coin request, even when no coin was made.
    rules_.CountStock();
  }
  objects_.PlaceItem(index, v.y, v.x);
}

// ---- items ------------------------------------------------------------------------------------------

void FieldCombat::TickItems() {
  FieldState& field = world_.field;
  // The loop walks a copy, because RemoveItem changes activeItems.
  const std::vector<int32_t> items = field.activeItems;  // removal changes the list
  for (int32_t index : items) {
    Item& item = field.items[index];
    if (!item.visible) continue;
    if (item.pickupDelay > 0) --item.pickupDelay;
    // Speed decays to 0.8 each frame and each step is 9 × speed: from launch speed 3, the item
    // slides about 108 pixels in all.
    item.velocityX *= 0.8;
    item.velocityY *= 0.8;
    // Held to the field as the unit positions are (a value of exactly 18,432 is let through).
    auto clampCoordinate = [](double c) { return c < 0 ? 0.0 : c > 18432 ? kFieldCoordinateMax : c; };
    objects_.PlaceItem(index, clampCoordinate(item.y + kItemStep * item.velocityY),
                       clampCoordinate(item.x + kItemStep * item.velocityX));
    // Collected items are removed on the next item tick.
    if (!item.active) objects_.RemoveItem(index);
  }
}

void FieldCombat::Collect(int32_t staff, int32_t item) {
  if (world_.field.items[item].itemKind == 1)
    CollectCoin(staff, item);
  else
    CollectOrb(staff, item);
  // The item is used up even when a light-fingered unit keeps the coin.
  world_.field.items[item].active = false;
}

void FieldCombat::CollectOrb(int32_t staff, int32_t item) {
  const Unit& self = world_.field.units[staff];
  const int unitId = self.unitId;
  const int level = world_.field.items[item].level;
  rules_.GainUnitExperience(unitId, level, self.skillEffects[fx::kExperience]);
  rules_.GainProficiency(unitId);
  // The unit is recomputed and its field object rebuilt, so new stats take effect at once.
  rules_.RecomputeUnit(false, unitId);
  objects_.InitialiseAsStaff(staff, unitId);
  if (world_.system.image.hitSound) world_.PlaySe(kSePickup);
  rules_.GainDepartmentExperience(rules_.Unit(unitId).department, level);
}

void FieldCombat::CollectCoin(int32_t staff, int32_t item) {
  FieldState& field = world_.field;
  const Unit& self = field.units[staff];
  const Item& coin = field.items[item];
  // Light-fingered units keep one coin in ten: nothing is paid and nothing is counted.
  if (UnitHasTrait(world_.tables, self.unitId, ids::trait::kLightFingers) && world_.random.Next(100) < 10) {
    PushLogMessage(world_, world_.platform->Utf8ToSjis("%sが点をネコババした！"), self.unitId, kCategoryItems, 4);
    return;
  }
  PlayerRecordImage& p = world_.player.image;
  // Example: price 100, history bonus 20, a thief coin and a sales effect of 10 give 100 × 1.2 × 2
  // × 1.1 = 264.
  double value = rules_.GoodsPrice(coin.goodsId) * (1 + p.historyBonus / 100.0) * std::max(1.0, coin.coinMultiplier);
  const int sales = self.skillEffects[fx::kSales];
  if (sales > 0) value *= 1 + sales / 100.0;
  const auto points = static_cast<int64_t>(std::trunc(value));
  // Each coin adds at most kFundsCap to funds, while the goods' sales count the full points.
  rules_.AddFunds(int32_t(std::min<int64_t>(points, kFundsCap)));
  // The sales count is kept only for goods ids inside the goods table.
  if (coin.goodsId >= 0 && coin.goodsId < int(std::size(p.goods))) {
    GadgetGoodsState& goods = p.goods[coin.goodsId];
    goods.sales = CapAdd(goods.sales, points, INT32_MAX);
  }
  if (world_.system.image.hitSound) world_.PlaySe(kSePickup);
  double nx = self.x + world_.random.Next(20);
  nx -= world_.random.Next(20);
  double ny = self.y + world_.random.Next(20);
  ny -= world_.random.Next(20);
  objects_.AddFloatingNumber(nx, ny, static_cast<int32_t>(points), number_kind::kPoints, 1.0);
}

// ---- skill effects and auras ------------------------------------------------------------------------

void FieldCombat::UpdateSkillEffects(int32_t index, bool commandFrame) {
  FieldState& field = world_.field;
  Unit& self = field.units[index];
  // Visitors keep the effects they were given.
  if (!self.isStaff) return;
  GadgetUnitState& unit = rules_.Unit(self.unitId);
  const auto& skills = world_.tables.skills;
  auto rowOf = [&](const UnitSkillSlot& slot) -> const UnitSkillRow* {
    if (slot.skillId <= 0 || slot.skillId >= int(skills.size())) return nullptr;
    const UnitSkillRow& row = skills[size_t(slot.skillId)];
    if (!row.used || row.effectTarget < 0 || row.effectTarget >= kCommandEffectCount) return nullptr;
    return &row;
  };

  if (commandFrame) {
    for (UnitSkillSlot& slot : unit.skillSlots) {
      const UnitSkillRow* row = rowOf(slot);
      // Scope 1 skills are shared through the command department. A unit in another department
      // only logs a department error, while the error cooldown allows it.
      if (!row || row->scope != 1) continue;
      if (unit.department == department::kCommand) {
        int32_t& shared = field.commandEffects[row->effectTarget];
        // The strongest value among command units wins; values only rise here.
        shared = std::max(shared, rules_.SkillEffect(slot));
      } else if (field.departmentErrorCooldown <= 0) {
        Log(FillSjis(*world_.platform, "【%s】の【%s】が、部門エラーで発揮されない！",
                     {UnitCallName(world_, self.unitId), row->name}),
            kAlways, 4);
      }
    }
  }

  // Own effects are rebuilt from zero every call.
  for (int32_t& value : self.skillEffects) value = 0;
  for (UnitSkillSlot& slot : unit.skillSlots) {
    const UnitSkillRow* row = rowOf(slot);
    if (!row || row->scope != 0) continue;
    int32_t& own = self.skillEffects[row->effectTarget];
    own = std::max(own, rules_.SkillEffect(slot));
  }
  for (int i = 0; i < kObjectEffectCount; ++i)
    self.skillEffects[i] = std::max(self.skillEffects[i], field.commandEffects[i]);
}

void FieldCombat::SpreadAura(int32_t index) {
  FieldState& field = world_.field;
  const Unit& self = field.units[index];
  const int aura = self.skillEffects[fx::kAura];
  if (aura <= 0) return;
  WalkSquare(self.cellRow, self.cellColumn, 1, [&](int r, int c) {
    // The value is overwritten, not maxed, so where auras overlap the last unit in loop order sets
    // the cell.
    field.cells[r][c].staffAura = aura / 100.0;
    return false;
  });
}

// ---- small helpers ----------------------------------------------------------------------------------

void FieldCombat::StartEventOnce(int eventId) { world_.events.QueueEvent(eventId, true, true, false); }

void FieldCombat::Log(std::string_view textSjis, int category, int kind) {
  // Lines in a hidden category are dropped, not queued.
  if (LogCategoryShown(world_, category)) AppendLogMessage(world_, textSjis, kind);
}

}  // namespace qel
