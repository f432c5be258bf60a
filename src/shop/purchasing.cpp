// Purchasing, dispatch and backroom work: what units off the floor do during a business day.
//
// A unit of a dispatch department (輸送, 仕入) travels to the current purchasing destination and
// brings materials home; a unit of a backroom department (料理, 生産, 開発) turns materials into
// goods. Both follow the same cycle, one call per frame: wait out the work timer, come home when
// worn out or loaded, work a step while away, and at home rest until whole, then set out again
// (paying the wage up front). Floor units off the floor rest and may be sent back automatically;
// units on standby cost a point per clock step.
#include <algorithm>    // std::max, std::min, std::clamp
#include <cmath>        // std::trunc
#include <cstdint>      // int32_t, int64_t, uint32_t
#include <string>       // filled texts
#include <string_view>  // UTF-8 templates
#include <vector>       // candidate lists

#include "app/world.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "shop/shop_rules.h"
#include "shop/unit_text.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

// ---- constants of the work cycle -------------------------------------------------------------------

// A unit comes home once it carries more than this many finds.
constexpr int64_t kTripFindLimit = 30;
constexpr int64_t kBackroomFindLimit = 15;
// Frames between two work steps away, between two rest steps at home, and of the long rest after
// research without materials.
constexpr int32_t kWorkStepFrames = 600;
constexpr int32_t kRestStepFrames = 6;
constexpr int32_t kResearchRestFrames = 6'000;
// Research without materials: this many growth passes.
constexpr int kResearchPasses = 15;
// Growth passes after a piece of work: a first draw 0..this decides whether there are any.
constexpr int kGrowthPassDraw = 5;
// The most copies one material takes in a trip's draw: a thousand materials at this weight still
// draw within an int.
constexpr int64_t kMaxFindCopies = 1'000'000;
// The frames the shared redeploy counter waits after sending a unit back to the floor.
constexpr int32_t kRedeployFrames = 600;
// A unit with light fingers pockets a find with this chance in percent.
constexpr int kPocketChance = 10;
// The heroine, who scolds a worker that comes back empty-handed (and never herself).
constexpr int kScolder = ids::unit::kNeina;

// unitState values the work cycle uses.
constexpr int32_t kStateHome = 0;
constexpr int32_t kStateAway = 4;     // away working (dispatch and backroom); floor units: rested
constexpr int32_t kStateDeployed = 5; // paid and waiting to enter the floor

// Message-log categories and colour kinds.
constexpr int kCategoryFinds = 1;
constexpr int kCategoryComings = 2;
constexpr int kCategorySpeech = 4;
constexpr int kCategoryGrowth = 6;
constexpr int kKindSpeech = 1;
constexpr int kKindGood = 3;
constexpr int kKindBad = 4;
constexpr int kKindComings = 6;
constexpr int kNavigationNews = 4;

// Skill-effect entries the work cycle reads.
constexpr int kEffectDoubleFind = 13;        // chance % of doubling a dispatch find
constexpr int kEffectWorkExperience = 21;    // experience bonus % for growth from work
constexpr int kEffectDispatchAmount = 36;    // dispatch amount %
constexpr int kEffectDispatchSkill = 41;     // added to the dispatch proficiency in the trip's cost
constexpr int kEffectFoodAmount = 43;        // backroom amount % for food and drink
constexpr int kEffectGoodsAmount = 44;       // backroom amount % for other goods
constexpr int kEffectDoubleBatch = 45;       // chance % of doubling a backroom batch
constexpr int kEffectSaveMaterial = 47;      // chance % of not using up a material

// Proficiency block of the development department: a developer's reach for new goods.
constexpr int kDevelopmentIndex = department::kDevelopment - 1;

constexpr int kItemCount = 1000;

// Truncates toward zero into an int32, holding values beyond its range at its ends.
int32_t TruncToInt(double x) {
  if (!(x < 2147483647.0)) return INT32_MAX;
  if (!(x > -2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(x));
}

bool IsDispatch(int departmentId) {
  return departmentId == department::kTransport || departmentId == department::kPurchasing;
}
bool IsBackroom(int departmentId) {
  return departmentId == department::kCooking || departmentId == department::kProduction ||
         departmentId == department::kDevelopment;
}
bool IsFloorDepartment(int departmentId) {
  return departmentId == department::kSecurity || departmentId == department::kService ||
         departmentId == department::kCleaning || departmentId == department::kCommand;
}

bool IsFoodOrDrink(int category) { return category == 1 || category == 3; }
bool IsOtherGoods(int category) { return category == 2 || (category >= 4 && category <= 8); }
// Which goods a backroom department makes: 料理 food and drink, 生産 everything else, 開発 all.
bool SuitsDepartment(int departmentId, int category) {
  switch (departmentId) {
    case department::kCooking: return IsFoodOrDrink(category);
    case department::kProduction: return IsOtherGoods(category);
    case department::kDevelopment: return true;
    default: return false;
  }
}

int32_t& Hp(GadgetUnitState& unit) { return unit.abilities[ability::kHp].current; }
int32_t MaxHp(const GadgetUnitState& unit) { return unit.abilities[ability::kHp].value; }
int32_t OwnProficiency(const GadgetUnitState& unit) {
  return IsWorkingDepartment(unit.department) ? unit.proficiency[unit.department - 1].total : 0;
}

// ---- the found list --------------------------------------------------------------------------------

// What a unit away on work has found or made so far. It lives in free words of the unit record so
// that it stays with the unit whichever screen runs the work: word 0 counts the runs, each further
// word is one run of copies of the same item (the item id in the low 10 bits, the copies above).
// A trip makes at most 31 runs (one per work step, and the unit comes home past 30 finds), a
// backroom stint at most 16, so 40 runs always suffice.
class FoundList {
 public:
  static constexpr int kRunCapacity = 40;
  static constexpr uint32_t kIdBits = 10;
  static constexpr uint32_t kIdMask = (1u << kIdBits) - 1;
  static constexpr uint32_t kMaxCopies = (1u << (32 - kIdBits)) - 1;

  explicit FoundList(GadgetUnitState& unit) : words_(unit.tripFinds) {}

  void Clear() { words_[0] = 0; }
  int Runs() const { return std::clamp<int32_t>(words_[0], 0, kRunCapacity); }
  int ItemOf(int run) const { return int(Word(run) & kIdMask); }
  int64_t CopiesOf(int run) const { return int64_t(Word(run) >> kIdBits); }
  // Every find counted once.
  int64_t Size() const {
    int64_t n = 0;
    for (int r = 0; r < Runs(); ++r) n += CopiesOf(r);
    return n;
  }
  // Adds `copies` finds of `itemId`, joining the last run when it holds the same item.
  void Add(int itemId, int64_t copies) {
    if (copies <= 0 || itemId < 0 || itemId >= kItemCount) return;
    const int runs = Runs();
    if (runs > 0 && ItemOf(runs - 1) == itemId) {
      SetRun(runs - 1, itemId, CopiesOf(runs - 1) + copies);
      return;
    }
    if (runs >= kRunCapacity) return;
    SetRun(runs, itemId, copies);
    words_[0] = runs + 1;
  }

 private:
  uint32_t Word(int run) const { return static_cast<uint32_t>(words_[1 + run]); }
  void SetRun(int run, int itemId, int64_t copies) {
    const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(copies, kMaxCopies));
    words_[1 + run] = static_cast<int32_t>((n << kIdBits) | uint32_t(itemId));
  }

  int32_t* words_;
};
static_assert(sizeof(GadgetUnitState::tripFinds) / sizeof(int32_t) >= 1 + FoundList::kRunCapacity,
              "the found list must fit the unit record's free words");
static_assert(kItemCount <= int(FoundList::kIdMask) + 1, "item ids must fit the found list's id bits");

}  // namespace

// ---- the day's work --------------------------------------------------------------------------------

void GadgetShopRules::DepartmentWork() {
  const bool clockTicked = ClockTicked();
  for (int id = 0; id < kUnitRecordCount; ++id) {
    const GadgetUnitState& unit = Unit(id);
    const int d = unit.department;
    if (IsBackroom(d)) {
      Backroom(id);
    } else if (IsDispatch(d)) {
      Dispatch(id);
    } else if (d == department::kStandby) {
      // Standby pays nothing by the wage table, yet every clock step costs a point.
      if (clockTicked) {
        AddWageTotal(department::kStandby, 1);
        AddFunds(-1);
      }
    } else if (IsFloorDepartment(d) && (unit.unitState == kStateHome || unit.unitState == kStateAway)) {
      RestingWork(id);
    }
  }
}

// The day clock reloads its sub-timer with the period on the frame it steps, before the work runs.
bool GadgetShopRules::ClockTicked() const {
  const PlayerRecordImage& p = world_.player.image;
  return p.clockPeriod > 0 && p.clockSubTimer == p.clockPeriod;
}

// ---- dispatch and backroom: the shared cycle -------------------------------------------------------

void GadgetShopRules::Dispatch(int unitId) {
  if (unitId >= 0 && unitId < kUnitRecordCount) WorkCycle(unitId, false);
}

void GadgetShopRules::Backroom(int unitId) {
  if (unitId >= 0 && unitId < kUnitRecordCount) WorkCycle(unitId, true);
}

// One frame of a dispatch or backroom unit: the timer, coming home, a work step while away, and
// at home a rest step or setting out.
void GadgetShopRules::WorkCycle(int unitId, bool backroom) {
  GadgetUnitState& unit = Unit(unitId);
  if (unit.workTimer >= 1) {
    --unit.workTimer;
    return;
  }
  const int64_t findLimit = backroom ? kBackroomFindLimit : kTripFindLimit;
  if ((Hp(unit) < 1 || FoundList(unit).Size() > findLimit) && unit.unitState != kStateHome)
    ComeHome(unitId, backroom);
  if (unit.unitState != kStateHome) {
    if (unit.unitState == kStateAway) unit.workTimer = kWorkStepFrames;
    if (backroom) BackroomStep(unitId);
    else TripStep(unitId);
  } else if (Hp(unit) < MaxHp(unit)) {
    unit.workTimer = kRestStepFrames;
    RestRecovery(unitId);
  } else {
    SetOut(unitId, backroom);
  }
}

void GadgetShopRules::SetOut(int unitId, bool backroom) {
  GadgetUnitState& unit = Unit(unitId);
  LogMessage(Sjis(backroom ? "%sが裏方に行きました" : "%sがアイテムを探しに行きました"), unitId, kCategoryComings,
             kKindComings);
  const int32_t wage = UnitWage(unitId);
  AddFunds(-wage);
  AddWageTotal(unit.department, wage);
  unit.paidWage = wage;
  unit.unitState = kStateAway;
  if (backroom) unit.workTimer = kWorkStepFrames;
  FoundList(unit).Clear();
}

void GadgetShopRules::ComeHome(int unitId, bool backroom) {
  GadgetUnitState& unit = Unit(unitId);
  unit.unitState = kStateHome;
  const int32_t maxHp = MaxHp(unit);
  const double f = maxHp != 0 ? double(Hp(unit)) / maxHp : 0.0;
  std::string_view line;
  if (backroom) line = f > 0 ? "【%s】が裏方から戻りました" : "【%s】が疲れて仕事を止めてしまいました";
  else line = f > 0 ? "【%s】が出張から戻りました" : "【%s】がボロボロになって戻りました";
  LogMessage(Sjis(line), unitId, kCategoryComings, kKindComings);

  // What is left of the unit is what is left of the wage: the rest comes back.
  const double share = std::clamp(f, 0.0, 1.0);
  AddFunds(TruncToInt(share * unit.paidWage));
  AddWageTotal(unit.department, TruncToInt(-double(unit.paidWage) * share));

  if (FoundList(unit).Size() > 0) {
    BringHomeFinds(unitId, backroom);
  } else {
    LogMessage(Sjis("何の成果も得られませんでした！"), unitId, backroom ? kCategoryComings : kCategoryFinds,
               kKindBad);
    if (unitId != kScolder) LogMessage(Sjis("【%s】「役たたず～っ！！」"), kScolder, kCategorySpeech, kKindSpeech);
  }
  ShowTip(ids::tip::kBackroom);
}

// Puts every find of the trip into the stock: materials for dispatch, goods for the backroom.
void GadgetShopRules::BringHomeFinds(int unitId, bool backroom) {
  GadgetUnitState& unit = Unit(unitId);
  const FoundList finds(unit);
  LogMessage(FillFormat(Sjis(backroom ? "%sが【%d個】のアイテムを作りました！" : "%sが【%d個】のアイテムを発見しました！"),
                        {CallName(unitId), finds.Size()}),
             unitId, kCategoryFinds, kKindGood);
  const bool lightFingers = UnitHasTrait(world_.tables, unitId, ids::trait::kLightFingers);
  PlayerRecordImage& p = world_.player.image;
  SystemRecordImage& s = world_.system.image;
  for (int run = 0; run < finds.Runs(); ++run) {
    const int item = finds.ItemOf(run);
    if (item < 1 || item >= kItemCount) continue;  // words of an older record: nothing real
    const std::string& name = backroom ? world_.tables.goods[size_t(item)].name : world_.tables.materials[size_t(item)].name;
    for (int64_t copy = 0; copy < finds.CopiesOf(run); ++copy) {
      if (lightFingers && world_.random.Next(100) < kPocketChance) {
        LogMessage(FillFormat(Sjis("%sが【%s】をネコババした！"), {CallName(unitId), std::string_view(name)}), unitId,
                   kCategoryFinds, kKindBad);
        continue;
      }
      uint8_t* discovered;
      uint8_t* everDiscovered;
      if (backroom) {
        p.goods[item].stock = SaturatingAdd(p.goods[item].stock, 1);
        discovered = &p.goods[item].discovered;
        everDiscovered = &s.goodsEverDiscovered[item];
      } else {
        p.materials[item].count = SaturatingAdd(p.materials[item].count, 1);
        discovered = &p.materials[item].discovered;
        everDiscovered = &s.materialsEverDiscovered[item];
      }
      if (!*discovered && !*everDiscovered) {
        Navigate(FillFormat(Sjis(backroom ? "新アイテム発明！<br>【%s】" : "新アイテム発見！<br>【%s】"),
                            {std::string_view(name)}),
                 kNavigationNews);
        *discovered = 1;
      }
      if (!*everDiscovered) {
        // The catalogue outlives the game, so it is written at once.
        *everDiscovered = 1;
        WriteSystemRecord();
      }
    }
  }
  world_.PlaySe(ids::se::kCoin);
  CountStock();
}

// What a piece of work costs in hit points: the work is worked off by the unit's abilities in
// steps, each costing at least one hit point; the fatigue of the first step is softened by the
// unit's skill, and what is left of it weighs on every later step.
void GadgetShopRules::SpendWorkHp(int unitId, int k, int32_t work, int32_t stats, int32_t skill) {
  int32_t& hp = Hp(Unit(unitId));
  double fatigue = 3 * WorkFatigue(k);
  while (work > 0 && hp > 0) {
    work = SaturatingAdd(work, -int64_t{stats});
    int32_t d = TruncToInt(fatigue - skill);
    fatigue -= d;
    if (100 * fatigue > world_.random.Next(100)) d = SaturatingAdd(d, 1);
    hp = SaturatingAdd(hp, -int64_t{std::max(1, d)});
  }
}

// One training step, then the unit is recomputed: a rank gained takes effect at once (the skill
// limit holds the next step to the new total), and so do the skill levels the work raised, with
// their announcements.
void GadgetShopRules::TrainProficiency(int unitId) {
  GainProficiency(unitId);
  RecomputeUnit(false, unitId);
}

void GadgetShopRules::WorkGrowthPass(int unitId, int strength, bool purchasing) {
  GainUnitExperience(unitId, strength, SkillEffects(unitId)[kEffectWorkExperience]);
  TrainProficiency(unitId);
  GadgetUnitState& unit = Unit(unitId);
  if (purchasing) GainPurchaseExperience(world_.player.image.currentDestination, strength + 2);
  // A worn-out worker comes home at its next step.
  if (Hp(unit) < 1) unit.workTimer = 0;
  GainDepartmentExperience(unit.department, strength);
}

// A random number of growth passes: none when the first draw is 0, else passes while the count
// made stays below a fresh draw.
void GadgetShopRules::WorkGrowthPasses(int unitId, int strength, bool purchasing) {
  if (world_.random.Next(kGrowthPassDraw) == 0) return;
  int made = 0;
  do {
    WorkGrowthPass(unitId, strength, purchasing);
    ++made;
  } while (made < world_.random.Next(kGrowthPassDraw));
}

// ---- dispatch: one step of a trip ------------------------------------------------------------------

void GadgetShopRules::TripStep(int unitId) {
  GadgetUnitState& unit = Unit(unitId);
  const PlayerRecordImage& p = world_.player.image;
  const int d = unit.department;
  const int destination = p.currentDestination;
  const auto effects = SkillEffects(unitId);
  const int32_t own = OwnProficiency(unit);
  const int32_t departmentRank = Department(d).departmentLevel / 20;

  // Each material the destination yields and the unit can judge joins the draw, the commoner and
  // the likelier the more copies. The copies are counted, not laid out: a table may weigh a
  // material at hundreds of millions.
  struct Weighted {
    int32_t material;
    int64_t copies;
  };
  std::vector<Weighted> candidates;
  int64_t totalCopies = 0;
  const int materialRows = destination >= 1 ? int(world_.tables.materials.size()) : 0;
  for (int id = 1; id < materialRows; ++id) {
    const MaterialRow& row = world_.tables.materials[size_t(id)];
    if (!row.used) continue;
    if (std::find(row.destinations.begin(), row.destinations.end(), destination) == row.destinations.end()) continue;
    const int r = row.rank;
    const bool qualifies = r <= 2 || (BestProficiency(d - 1, own + departmentRank) + 2 >= r &&
                                      PurchaseRank(destination) + 2 >= r);
    if (!qualifies) continue;
    double v = 13 - r;
    if (d == department::kPurchasing && row.rareFlag) v *= 2;
    const bool knownCategory = row.category >= 0 && row.category < int(world_.tables.materialCategories.size());
    double x = (knownCategory ? world_.tables.materialCategories[size_t(row.category)].findPercent : 0.0) / 100 * v;
    if (row.rareFlag) x *= 0.5;
    if (effects[kEffectDoubleFind] > 0 && world_.random.Next(100) < effects[kEffectDoubleFind]) x *= 2;
    int64_t n = std::max(StochasticRound(x), 1);
    if (world_.player.image.materials[id].lowPriority) n -= 1;
    // Held so that the draw below stays within its range whatever the tables say.
    n = std::min<int64_t>(n, kMaxFindCopies);
    if (n <= 0) continue;
    candidates.push_back({int32_t(id), n});
    totalCopies += n;
  }

  const int s = std::max(PurchaseEffectiveLevel(destination), p.reputation);
  if (candidates.empty()) {
    GainUnitExperience(unitId, s, effects[kEffectWorkExperience]);
    TrainProficiency(unitId);
    GainDepartmentExperience(d, s);
    return;
  }

  int64_t pick = world_.random.Next(int(std::min<int64_t>(totalCopies, INT32_MAX) - 1));
  int material = candidates.back().material;
  for (const Weighted& c : candidates) {
    if (pick < c.copies) {
      material = c.material;
      break;
    }
    pick -= c.copies;
  }
  double amount = world_.random.Next(EffectiveProficiency(unitId, d - 1) + p.stageNumber + 3) + 1;
  if (d == department::kTransport) amount *= 2;
  if (effects[kEffectDispatchAmount] > 0) amount *= 1 + effects[kEffectDispatchAmount] / 100.0;
  FoundList(unit).Add(material, StochasticRound(amount));

  const auto& a = unit.abilities;
  const int rank = world_.tables.materials[size_t(material)].rank;
  const int k = RankSteps(rank, 1);
  const int32_t third = d == department::kTransport ? a[ability::kForce].value : a[ability::kIntellect].value;
  const int32_t stats = TruncToInt(3.0 * (double(a[ability::kSocial].value) + a[ability::kCollecting].value + third));
  const int32_t skill = TruncToInt(3.0 * (double(own) + effects[kEffectDispatchSkill]));
  SpendWorkHp(unitId, k, TruncToInt((20.0 * rank + 6) * 11.5), stats, skill);
  WorkGrowthPasses(unitId, std::max(k, int(p.reputation)), true);
}

// ---- backroom: one step of work --------------------------------------------------------------------

bool GadgetShopRules::GoodsMakeable(int goodsId) const {
  if (goodsId <= 0 || goodsId >= int(world_.tables.goods.size())) return false;
  for (int32_t m : world_.tables.goods[size_t(goodsId)].materials) {
    if (m == 0) continue;
    if (m < 0 || m >= kItemCount || world_.player.image.materials[m].count < 1) return false;
  }
  return true;
}

// Takes one of each material the goods item needs; a careful worker sometimes saves one.
void GadgetShopRules::UseUpMaterials(int goodsId, int32_t saveChance) {
  for (int32_t m : world_.tables.goods[size_t(goodsId)].materials) {
    if (m <= 0 || m >= kItemCount) continue;
    if (world_.random.Next(100) < saveChance) continue;
    int32_t& count = world_.player.image.materials[m].count;
    count = std::max(0, count - 1);
  }
}

void GadgetShopRules::BackroomStep(int unitId) {
  GadgetUnitState& unit = Unit(unitId);
  const PlayerRecordImage& p = world_.player.image;
  const int d = unit.department;
  const auto effects = SkillEffects(unitId);
  const int32_t own = OwnProficiency(unit);
  const auto& goodsTable = world_.tables.goods;

  // A developer first tries to invent something new it can already make.
  std::vector<int32_t> candidates;
  if (d == department::kDevelopment) {
    const int reach = BestProficiency(kDevelopmentIndex, Department(d).departmentLevel / 20 + own) + 1;
    for (int id = 1; id < int(goodsTable.size()); ++id) {
      const GoodsRow& row = goodsTable[size_t(id)];
      if (!row.used || p.goods[id].discovered) continue;
      if ((row.requiredRank <= 1 || row.requiredRank <= reach) && GoodsMakeable(id)) candidates.push_back(id);
    }
  }
  // Otherwise the department makes the known goods of its kinds. The batch size grows with the
  // reach of the last known item looked at (the unit's own proficiency when that item was not of
  // the department's kinds), as the workshop always reckoned it.
  int batchBonus = 0;
  if (candidates.empty()) {
    const int k = BestProficiency(d - 1, own + Department(d).departmentLevel / 20 + 2);
    for (int id = 1; id < int(goodsTable.size()); ++id) {
      const GoodsRow& row = goodsTable[size_t(id)];
      if (!row.used || !p.goods[id].discovered) continue;
      if (!SuitsDepartment(d, row.category)) {
        batchBonus = own;
        continue;
      }
      batchBonus = k + 1;
      if ((row.requiredRank <= 1 || row.requiredRank <= k + 1) && GoodsMakeable(id)) candidates.push_back(id);
    }
  }

  const int m = std::max({Department(d).departmentLevel, p.reputation, 1});
  if (candidates.empty()) {
    ResearchWithoutMaterials(unitId, std::max(m, unit.level));
    return;
  }

  const int goods = candidates[size_t(world_.random.Next(int(candidates.size()) - 1))];
  const GoodsRow& row = goodsTable[size_t(goods)];
  double amount = world_.random.Next(p.stageNumber + batchBonus + 3) + 1;
  if (d == department::kCooking || d == department::kProduction) amount *= 2;
  if (world_.random.Next(100) < effects[kEffectDoubleBatch]) amount *= 2;
  const int32_t e = IsFoodOrDrink(row.category) ? effects[kEffectFoodAmount]
                    : IsOtherGoods(row.category) ? effects[kEffectGoodsAmount]
                                                 : 0;
  if (e > 0) amount *= 1 + e / 100.0;
  const int pieces = StochasticRound(amount);
  FoundList finds(unit);
  for (int piece = 0; piece < pieces; ++piece) {
    finds.Add(goods, 1);
    if (GoodsMakeable(goods)) UseUpMaterials(goods, effects[kEffectSaveMaterial]);
  }

  const int k = std::max(RankSteps(row.requiredRank, 1), m);
  const auto& a = unit.abilities;
  const int32_t stats = TruncToInt(3.0 * (double(a[ability::kIntellect].value) + a[ability::kDexterity].value));
  SpendWorkHp(unitId, k, TruncToInt((k + 5.0) * 11.5), stats, TruncToInt(3.0 * own));
  WorkGrowthPasses(unitId, k, false);
}

void GadgetShopRules::ResearchWithoutMaterials(int unitId, int strength) {
  GadgetUnitState& unit = Unit(unitId);
  std::string_view line;
  switch (unit.department) {
    case department::kCooking: line = "素材がないので、%sは料理の研究を進めた！"; break;
    case department::kProduction: line = "素材がないので、%sは生産の研究を進めた！"; break;
    default: line = "素材がないので、%sは開発の研究を進めた！"; break;
  }
  LogMessage(Sjis(line), unitId, kCategoryGrowth, kKindBad);
  for (int pass = 0; pass < kResearchPasses; ++pass) {
    GainUnitExperience(unitId, strength, SkillEffects(unitId)[kEffectWorkExperience]);
    TrainProficiency(unitId);
    GainDepartmentExperience(unit.department, strength);
  }
  Hp(unit) = SaturatingAdd(Hp(unit), -int64_t{MaxHp(unit) / 5});
  unit.workTimer = kResearchRestFrames;
}

// ---- resting floor units ---------------------------------------------------------------------------

void GadgetShopRules::RestingWork(int unitId) {
  if (unitId < 0 || unitId >= kUnitRecordCount) return;
  GadgetUnitState& unit = Unit(unitId);
  if (unit.unitState != kStateHome && unit.unitState != kStateAway) return;
  // The rest timer shares the work timer; what a former backroom stint left in it never delays
  // the next rest step beyond its period.
  unit.workTimer = std::min(unit.workTimer, kRestStepFrames);
  if (unit.workTimer > 0) --unit.workTimer;
  if (unit.workTimer <= 0) {
    unit.workTimer = kRestStepFrames;
    RestRecovery(unitId);
  }
  if (Hp(unit) < MaxHp(unit)) {
    unit.unitState = kStateHome;
    return;
  }
  unit.unitState = kStateAway;

  // Rested units go back to the floor one after another, as fast as the staff panel's switch says.
  PlayerRecordImage& p = world_.player.image;
  switch (p.autoRedeploySwitch) {
    case 0: p.redeployCounter = 1; break;
    case 1: p.redeployCounter = SaturatingAdd(p.redeployCounter, -1); break;
    case 2: p.redeployCounter = SaturatingAdd(p.redeployCounter, -10); break;
    default: break;
  }
  if (p.redeployCounter > 0) return;
  p.redeployCounter = 0;
  if (!IsFrontWorker(unitId)) return;
  p.redeployCounter = kRedeployFrames;
  const int32_t wage = UnitWage(unitId);
  AddFunds(-wage);
  AddWageTotal(unit.department, wage);
  unit.paidWage = wage;
  unit.unitState = kStateDeployed;
}

void GadgetShopRules::RestRecovery(int unitId) {
  if (unitId < 0 || unitId >= kUnitRecordCount) return;
  GadgetUnitState& unit = Unit(unitId);
  const int x = world_.system.image.gameSpeed == 2 ? 2 : 1;
  // The recovery bonus skill ("回復力+%d％") speeds resting up by its percent.
  const int32_t bonus = SkillEffects(unitId)[effect::kRecoveryBonus];
  const double r = bonus > 0 ? (1 + bonus / 100.0) / 300 : 1.0 / 300;
  int32_t& hp = Hp(unit);
  hp = SaturatingAdd(hp, x);
  hp = TruncToInt(x * r * MaxHp(unit) + hp);
  hp = std::min(hp, MaxHp(unit));
}

// ---- fatigue -------------------------------------------------------------------------------------

double GadgetShopRules::WorkFatigue(int k) {
  return std::trunc((k + 5.0) * 150 / 100 * 2.5 + 50) / 7.6 / 5;
}

}  // namespace qel
