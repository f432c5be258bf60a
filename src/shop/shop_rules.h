// The shop's rules: units, departments, growth, skills and the economy. One instance per scene
// that applies them; it holds only references, every value it acts on lives in the world object
// (the player record for this game, the system record for what outlives it).
#pragma once

#include <cstdint>      // int32_t
#include <span>         // a unit's skill effects
#include <string>       // names and texts (Shift-JIS)
#include <string_view>  // UTF-8 labels

#include "data/master_tables.h"
#include "save/player_record.h"
#include "shop/economy_report.h"
#include "shop/shop_tables.h"

namespace qel {

struct World;
class SceenBase;

class GadgetShopRules {
 public:
  // `sideTables` are the units' run-time tables (skill effects, learnable skills), shared by every
  // instance of the run; the world owns them.
  GadgetShopRules(World& world, UnitSideTables& sideTables) : world_(world), side_(sideTables) {}
  // The rules on the world's own side tables.
  explicit GadgetShopRules(World& world);

  // ---- units and departments (unit_rules.cpp) -------------------------------------------------
  // Unit ids index the 130 unit records, department ids the 25 department records; ids out of
  // range are ignored (operations do nothing, queries answer 0 or an empty text).

  // The unit record of `unitId` (0..129; others give record 0).
  GadgetUnitState& Unit(int unitId);
  const GadgetUnitState& Unit(int unitId) const;
  // The department record of `departmentId` (0..24; others give record 0).
  GadgetDepartmentState& Department(int departmentId);
  const GadgetDepartmentState& Department(int departmentId) const;
  // The unit's own skill effects, by effect target (100 entries).
  std::span<int32_t, kSkillEffectCount> SkillEffects(int unitId);
  // The unit's call name (the name stage picks one of the four), Shift-JIS; empty when it has none.
  std::string CallName(int unitId) const;

  // Label of department 1..10, Shift-JIS; empty for every other id.
  std::string DepartmentName(int departmentId) const;
  // Label of goods category 1..9, Shift-JIS; empty for every other id.
  std::string CategoryName(int categoryId) const;
  // Rank letter of ranks 0..11, Shift-JIS; "EX" for every other value.
  std::string RankName(int rank) const;

  // Recomputes the unit's derived values (abilities, bonus points, skill effects, proficiency
  // totals); with `init` it first makes the unit a fresh level-1 unit. Ends with the
  // learnability refresh of that unit.
  void RecomputeUnit(bool init, int unitId);
  // Whether `unitId` may hold `skillId` in slot `slotIndex` (-1: in no particular slot).
  // Reason codes: 0 no such skill or held already, 1 allowed, 3 level or department too low,
  // 4 not this unit's skill. The first time a graded skill is found usable it is announced.
  struct SkillCheck {
    bool allowed = false;
    int reason = 0;
  };
  SkillCheck CanUseSkill(int unitId, int skillId, int slotIndex);
  // The department's level / 20 plus the unit's proficiency total in department deptIndex + 1.
  int EffectiveProficiency(int unitId, int deptIndex) const;
  // The slot's current effect value; also brings its skillLevelMax up to date.
  int SkillEffect(UnitSkillSlot& slot) const;
  // The slot's skill name, or its mastered name once the level is at its maximum (Shift-JIS).
  std::string SkillSlotName(const UnitSkillSlot& slot) const;
  // True for a unit that has entered the floor and works in a front-of-shop department.
  bool IsFrontWorker(int unitId) const;
  // Floor powers: 接客 社交 + 知性, 防犯 1.5 x 武力, 清掃 蒐集 + 器用.
  int ServicePower(int unitId) const;
  int SecurityPower(int unitId) const;
  int CleaningPower(int unitId) const;
  // The level a unit gets when it becomes contractable: the working units' mean level + 3.
  int AverageWorkingLevel(int unitId) const;
  // Befriends a unit not yet met: it becomes contractable at the average working level.
  void MakeContractable(int unitId);
  // The unit's daily wage in points (for a contractable unit: its contract price).
  int32_t UnitWage(int unitId) const;
  // True while wages are tripled (from stage 7 until the empire's deal is signed or refused).
  bool WageSurge() const;
  // Clamps every department record and recomputes its wage sum; `reset` restores the defaults.
  void RefreshDepartments(bool reset);
  // The experience one piece of work at strength `base` yields (two draws).
  int32_t RandomGrowth(int base);
  // x rounded down or, with the chance of its fraction, up (one draw).
  int StochasticRound(double x);
  // The two helpers with their draws given: r1 and r2 0..10, r 0..100.
  static int32_t RandomGrowthWith(int base, int r1, int r2);
  static int StochasticRoundWith(double x, int r);
  // Unlocks advice topic `tipId` once per game, with its title on the navigation channel.
  void ShowTip(int tipId);

  // ---- growth and skills (growth.cpp) ---------------------------------------------------------
  // Experience sums (unit, skill and department experience) are held at the largest int32.

  // How fast members of department `departmentId` gain levels: its growth rate, corrected by
  // its wage correction.
  double LevelGrowthFactor(int departmentId) const;
  // How fast members of department `departmentId` train proficiency.
  double SkillGrowthFactor(int departmentId) const;
  // One piece of work at `strength` for the unit: experience (plus `bonusPercent`), a level-up
  // when it is due and the department's level limit allows, and experience for each held skill.
  void GainUnitExperience(int unitId, int strength, double bonusPercent);
  // One piece of work at `strength` for department `departmentId`'s own level.
  void GainDepartmentExperience(int departmentId, int strength);
  // One training step in the unit's own department (1..9); callers recompute the unit after it.
  void GainProficiency(int unitId);
  // Applies the best records and finds the skills each contracted unit can now use, announcing
  // new ones unless `silent`; `unitId` -1 refreshes every unit.
  void RefreshLearnable(bool silent, int unitId);
  // Moves `amount` bonus points into (or, negative, out of) an ability, one point at a time.
  void AdjustAllocation(int unitId, int abilityIndex, int amount);

  // Learning a skill (or forgetting one, skillId 0) is asked yes/no first. LearnSkill does it all
  // for a scene that polls it every frame; the two halves serve tests and other flows.
  enum class LearnStep { kPending, kLearned, kDeclined, kRefused };
  struct SkillLearning {
    bool possible = false;  // false: nothing happens (a line may have been queued)
    int32_t cost = 0;       // points the change takes (negative: a cheaper skill)
    std::string question;   // the yes/no question, Shift-JIS
  };
  // Checks a learning and words its question; a shortfall queues the heroine's line instead.
  SkillLearning PrepareLearnSkill(int unitId, int slot, int skillId);
  // After a yes: pays `cost` from bonus points then 感性, sets the slot and announces it.
  void CommitLearnSkill(int unitId, int slot, int skillId, int32_t cost);
  // The whole flow through `asker`'s yes/no question: call every frame until not kPending.
  // On kLearned the skill page goes back two steps.
  LearnStep LearnSkill(SceenBase& asker, int unitId, int slot, int skillId);

  // The effect line of a skill at its starting value, Shift-JIS.
  std::string SkillEffectText(int skillId) const;
  // The effect line of a held skill at its current value, Shift-JIS.
  std::string SlotEffectText(UnitSkillSlot& slot) const;

  // ---- economy, offers, history and the shop refresh (economy.cpp, economy_refresh.cpp) -------
  // Every sum below that could grow without bound is held at the largest int32 instead of wrapping.

  // Adds to the funds; what a payment leaves below 0 becomes debt and the funds stay at 0.
  void AddFunds(int32_t amount);
  // Adds to the debt.
  void AddDebt(int32_t amount);
  // Adds to this period's wage counter of department 1..10; other ids are ignored.
  void AddWageTotal(int departmentId, int32_t amount);
  // The wage counter of department 1..10 (0 for other ids).
  int32_t WageTotal(int departmentId) const;
  // Starts a new period: every goods item's sales and every wage counter back to 0.
  void ResetPeriodTotals();
  // The rent the end of the day charges ("予想場所代"); also kept as the record's expectedRent.
  int32_t ExpectedRent();
  // The interest the end of the day charges on the debt (none in the last stage).
  int32_t DailyInterest() const;
  // What the lender hands over in the current stage.
  int32_t LoanAmount() const;
  // The price of remodelling offer `offerId`, growing with the cube of its rank.
  int32_t RemodelPrice(int offerId) const;
  // What choosing offer `offerId` costs now: the remodel price, the row's price, or the loan amount.
  int32_t OfferPrice(int offerId) const;
  // The price of investment `method` (0..5) in department `departmentId`.
  int32_t InvestmentPrice(int departmentId, int method) const;
  // True while investment `method` can still raise (or lower) its department value.
  bool InvestmentEnabled(int departmentId, int method) const;
  // Pays for one investment and applies it; false (and a refusal line) when the funds fall short.
  bool Invest(int departmentId, int method);
  // Fills the income report of the current period and remembers its sums in the record.
  void FillReport(IncomeReport& report);
  // Re-evaluates the history rows, announces new achievements and recomputes the sales bonus.
  void CheckHistory();
  // Applies purchases, unlocks offers and departments and, with `newGame`, sets up a new game.
  void ShopRefresh(bool newGame);
  // Counts the stock figures of the status bar (each held at 999).
  void CountStock();

  // Offers. Choosing one is two steps so that the menu can ask yes/no in between: the question
  // (empty when the choice ends at once, the lender's reason queued as a line), then on yes the
  // action.
  // The confirmation question for offer `offerId` (any kind; the loan offer asks about the loan).
  std::string OfferQuestion(int offerId);
  // After a yes: buys offer `offerId` or, for the loan offer, takes the loan. False when refused.
  bool AcceptOffer(int offerId);
  // The repayment button: the question, or empty (with the lender's line) when there is no debt.
  std::string RepaymentQuestion();
  // After a yes: pays off as much of the debt as the funds allow.
  void Repay();
  // Lists offer `offerId` and announces it on the navigation channel, once, while support is open.
  void AnnounceOffer(int offerId);
  // Sets the price of offer `offerId`; the price in force when it is bought is the last one set.
  void SetOfferPrice(int offerId, int32_t price);
  // Takes offer `offerId` off the list again.
  void WithdrawOffer(int offerId);
  // True when offer `offerId` has been bought.
  bool IsOfferBought(int offerId) const;

  // ---- purchasing, dispatch and backroom work (purchasing.cpp) -------------------------------

  // One frame of a running business day for every unit off the floor: dispatch (transport,
  // purchasing), backroom work (cooking, production, development), standby pay, and the rest and
  // automatic redeployment of the floor departments' units.
  void DepartmentWork();
  // One step of a transport or purchasing unit: set out, travel and find, come home.
  void Dispatch(int unitId);
  // One step of a cooking, production or development unit: set out, make goods, come home.
  void Backroom(int unitId);
  // One step of a floor-department unit that is off the floor: rest and, at full hit points,
  // the automatic redeployment the staff panel's switch sets.
  void RestingWork(int unitId);
  // One recovery step of a unit that is off the floor (a 300th of its maximum plus 1; twice at
  // fast speed).
  void RestRecovery(int unitId);
  // Purchase experience for destination `destinationId` at `strength`, with its level-ups.
  void GainPurchaseExperience(int destinationId, int strength);
  // Makes an open destination the current one (with its navigation line); others are ignored.
  void SelectDestination(int destinationId);
  // Flips the low-priority mark of a material or the priority mark of a goods item.
  void TogglePriority(int itemId, bool isMaterial);
  // The destination's rank and effective level.
  int PurchaseRank(int destinationId) const;
  int PurchaseEffectiveLevel(int destinationId) const;
  // The best proficiency total in department deptIndex + 1 over units 1..129, at most `limit`.
  int BestProficiency(int deptIndex, int limit) const;
  // The price of goods `goodsId` in the current stage.
  int32_t GoodsPrice(int goodsId) const;
  // The fatigue of work at strength k (also a visitor's power at level k).
  static double WorkFatigue(int k);
  // The travelling merchant and the visitor events of the periodic shop checks.
  void MerchantVisit();
  // The merchant's sale was accepted: the offered materials and their price.
  void AcceptMerchantSale();
  // Outcome 0..3 of the merchant's threat (event 180).
  void ApplyMerchantThreat(int outcome);

 private:
  // ---- purchasing: the steps of the work cycle (purchasing.cpp) ----
  void WorkCycle(int unitId, bool backroom);
  void ComeHome(int unitId, bool backroom);
  void BringHomeFinds(int unitId, bool backroom);
  void SetOut(int unitId, bool backroom);
  void TripStep(int unitId);
  void BackroomStep(int unitId);
  void ResearchWithoutMaterials(int unitId, int strength);
  void UseUpMaterials(int goodsId, int32_t saveChance);
  bool GoodsMakeable(int goodsId) const;
  void SpendWorkHp(int unitId, int k, int32_t work, int32_t stats, int32_t skill);
  void WorkGrowthPasses(int unitId, int strength, bool purchasing);
  void WorkGrowthPass(int unitId, int strength, bool purchasing);
  void TrainProficiency(int unitId);
  bool ClockTicked() const;

 private:
  // ---- economy: the steps of the shop refresh (economy_refresh.cpp) ----
  void SetUpNewGame();
  void RestoreBestRecords();
  void MergeCatalogue();
  void OpenDepartments();
  void OpenDestinations();
  void RefreshOffers();
  void CountMemberLimits();

  World& world_;
  UnitSideTables& side_;

  // ---- units and growth: helpers (unit_rules.cpp, growth.cpp) ----
  const UnitSkillRow* SkillRow(int skillId) const;
  const UnitRow& UnitTableRow(int unitId) const;
  std::string Sjis(std::string_view utf8) const;
  void RecomputeAbilities(GadgetUnitState& unit);
  void RecomputeSkillEffects(GadgetUnitState& unit);
  void ApplyEffectPercentages(GadgetUnitState& unit);
  void RefreshProficiencyTotals(GadgetUnitState& unit);
  bool RemoveRefusedSkills(GadgetUnitState& unit);
  void ApplyRememberedSkills(GadgetUnitState& unit);
  void AnnounceSkillInvention(const GadgetUnitState& unit, const UnitSkillRow& skill);
  void LevelUp(GadgetUnitState& unit, int32_t need);
  void LiftDollMaker(int newLevel);
  void GainSkillExperience(GadgetUnitState& unit, int strength);
  void ApplyBestRecords();
  void RefreshUnitLearnable(bool silent, int unitId);
  void WriteSystemRecord();
  bool RefuseUncontracted(const GadgetUnitState& unit);
  // The text channels, as the unit and growth rules use them.
  void Navigate(std::string_view textSjis, int kind);
  void Hint(int hintId);
  void LogMessage(std::string_view textSjis, int unitId, int category, int kind);
  void Speak(int kind, int unitId, int lineType);
  bool NavigationShowing() const;
};

}  // namespace qel
