/*
 * Runs each stage's story on a timer. RunPeriodicShopChecks counts frames down and, once in every
 * 61 calls, runs RunShopChecksNow. That run checks history, settles tips, runs the stage scripts
 * and then the stage-event table, and sends the travelling merchant only when neither started an
 * event. A ScriptRun is built fresh for each run over the World and reads every condition from
 * done events, flags, bought offers and the player record's stage, days left and clock. A stopping
 * start ends the scripts and skips the table and merchant for that run. Events ask for stage music
 * through a queued flag that RunStageMusic later consumes.
 */
#include "scenes/stage_scripts.h"

#include <algorithm>         // min
#include <cstdint>           // int32_t prices
#include <initializer_list>  // tip lists
#include <iterator>          // size

#include "app/world.h"
#include "data/game_ids.h"
#include "scenes/sceen_dialog_frame.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"

namespace qel {
namespace {

namespace ev = ids::event;
namespace of = ids::offer;

// Passed to MakeContractable in EveryStage together with the three named wanderer ids.
constexpr int kUnitWandererSecond = 86;  // the second of the four wanderers
// Added as debt once per game, after the bakery's story, guarded by the bakery-debt flag.
constexpr int32_t kBakeryDebt = 890'060;
// Written to barrageTarget on every stage-10 run before any event check.
constexpr int32_t kFinalBarrageTarget = 150;
// The eye countdown starts once barrageCount exceeds this share of the target: with a target of
// 150 that is 61 or more.
constexpr double kEyeBreakShare = 0.4;
// Written to bossCountdown when the eye countdown event starts.
constexpr int32_t kEyeCountdownStart = 20;
// A restart at 60 makes the checks run on one call in 61: sixty calls decrement, the next one
// runs.
constexpr int kShopCheckPeriod = 60;      // the checks run when the countdown is out, then it restarts here
constexpr int kEventTableCap = 5;         // the table's call countdown is capped at this on every call
constexpr int kEventTableRestart = 60;    // so that the next call caps it again
// Above this clock value the table is skipped without touching its countdown.
constexpr int kEventTableLatestClock = 40;
// Read by RowConditionHolds for the veteran-shop row, against the system record's defeated
// visitors.
constexpr int kVeteranVisitors = 1000;
// Read by RowConditionHolds for the regular-player row, against the system record's started games.
constexpr int kRegularGames = 5;
// The goods category whose stocks HalveFoodStocks cuts.
constexpr int kGoodsCategoryFood = 1;

// Tips that are marked as shown without ever being shown.
constexpr int kSilentTips[] = {5,  7,  8,  13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30,
                               33, 54, 55, 56, 58, 59, 60, 61, 62, 63, 64, 66, 67, 68, 69, 70, 71, 72, 73,
                               74, 75, 76, 77, 78, 79, 81, 89, 93, 99};

// One run of the scripts: the starts and offers, with what they did.
class ScriptRun {
 public:
  // The rules object and the record reference are taken once per run; p_ aliases the world's
  // player record, so writes such as barrageTarget go straight to the game state.
  explicit ScriptRun(World& world) : w_(world), rules_(ShopRulesOf(world)), p_(world.player.image) {}

  bool Played(int event) const { return w_.events.IsEventDone(event); }
  bool Bought(int offer) const { return rules_.IsOfferBought(offer); }
  int Stage() const { return p_.stageNumber; }
  int DaysLeft() const { return p_.daysLeft; }
  int Clock() const { return p_.dayClock; }

  // Starts an event once; true when it started.
  bool Start(int event) {
    // An event id of 0 or less never queues and counts as not started; once any start succeeds,
    // outcome.started stays true for the rest of the run.
    const bool started = event > 0 && w_.events.QueueEvent(event, true, true, false);
    outcome.started = outcome.started || started;
    return started;
  }
  // A stopping start: when the event starts the stage music is asked for behind it and the run ends.
  bool StartAndStop(int event) {
    // A failed start flags nothing and leaves stopped as it was, so the caller falls through to
    // its next check.
    if (!Start(event)) return false;
    w_.events.QueueSetFlag(ids::flag::kStageMusic, 1);
    outcome.stopped = true;
    return true;
  }
  // Announces an offer (once, while support is open) and sets its price.
  void Offer(int offer, int32_t price) {
    rules_.AnnounceOffer(offer);
    rules_.SetOfferPrice(offer, price);
  }

  void Stage3();
  void Stage4();
  void Stage5();
  void Stage6();
  void Stage7();
  void Stage8();
  void Stage10();
  void EveryStage();
  void BakeryBought();
  void OffersBought();

  StageScriptOutcome outcome;

 private:
  void CutStocks(int goodsDivisor, int materialDivisor);
  void HalveFoodStocks();

  World& w_;
  GadgetShopRules rules_;
  PlayerRecordImage& p_;
};

void ScriptRun::Stage3() {
  // The deed costs 30,000 once the cheap-deed event has played, else 1,000,000; the price is set
  // again on every run, so the drop applies as soon as that event is done.
  Offer(of::kLandDeed, Played(ev::kDeedCheap) ? 30'000 : 1'000'000);
  if (Played(ev::kRivalThreat)) {
    Offer(of::kGuard, 50'000);
    if (Bought(of::kGuard)) {
      // With more than two days left the guard's arrival leads to the rival backing off; with two
      // or fewer, and no back-off yet, the late variant plays instead. Either stopping start ends
      // the run.
      if (DaysLeft() > 2) {
        Start(ev::kGuardHired);
        if (StartAndStop(ev::kRivalBackOff)) return;
      } else if (!Played(ev::kRivalBackOff)) {
        Start(ev::kGuardHired);
        if (StartAndStop(ev::kRivalLate)) return;
      }
    }
  }
  // Days 5, 4 and 1 each try one stopping event before clock 50; the deed discount on day 1 also
  // needs the guard bought and the back-off played, which is what turns the deed price above to
  // 30,000.
  if (DaysLeft() == 5 && Clock() < 50 && StartAndStop(ev::kRivalVisit)) return;
  if (DaysLeft() == 4 && Clock() < 50 && StartAndStop(ev::kRivalThreat)) return;
  if (DaysLeft() == 1 && Clock() < 50 && Bought(of::kGuard) && Played(ev::kRivalBackOff)) StartAndStop(ev::kDeedCheap);
}

void ScriptRun::Stage4() {
  if (Played(ev::kVanguardBeaten)) {
    Offer(of::kFence, 150'000);
    // Buying the fence starts its stopping event; the fence is offered only after the vanguard is
    // beaten.
    if (Bought(of::kFence) && StartAndStop(ev::kFenceBuilt)) return;
  }
  if (Played(ev::kVanguardRouted)) Offer(of::kDollTreaty, 300'000);
  // The clock must be exactly 50, so the raid is tried at a single moment of day 6.
  if (DaysLeft() == 6 && Clock() == 50) {
    // The raid on the store room: the stocks are cut once, with the event. The run ends here
    // whether it started or not.
    if (Start(ev::kDollRaid)) {
      w_.events.QueueSetFlag(ids::flag::kStageMusic, 1);
      // Integer division: a goods stock of 10 becomes 3 and a material count of 7 becomes 3.
      CutStocks(3, 2);
    }
    outcome.stopped = true;
  }
}

void ScriptRun::Stage5() {
  // Each offer appears once its story event has played; the prices are set again on every run.
  if (Played(ev::kGeneralAttacks)) Offer(of::kArmoury, 500'000);
  if (Played(ev::kDollWorkshop)) Offer(of::kDollWorkshop, 1'500'000);
  if (Played(ev::kGeneralBeaten)) Offer(of::kWatchtower, 500'000);
}

void ScriptRun::Stage6() {
  if (Played(ev::kSecretRoom)) Offer(of::kSecretRoom, 15'000'000);
}

void ScriptRun::Stage7() {
  // The envoy is tried only before clock 80 on the second-last day.
  if (DaysLeft() == 2 && Clock() < 80 && StartAndStop(ev::kEmpireEnvoy)) return;
  if (Played(ev::kEmpireDeal)) {
    // A refused deal is withdrawn, otherwise announced; the price is set either way.
    if (Played(ev::kEmpireDealRefused))
      rules_.WithdrawOffer(of::kEmpireDeal);
    else
      rules_.AnnounceOffer(of::kEmpireDeal);
    rules_.SetOfferPrice(of::kEmpireDeal, 30'000'000);
  }
}

void ScriptRun::Stage8() {
  // Total paid during stage 8, read once for the anger and reward checks.
  const int32_t paid = p_.stage8PaymentTotal;
  if (DaysLeft() == 4 && Clock() < 80 && StartAndStop(ev::kTributeFirst)) return;
  if (DaysLeft() == 3 && Clock() < 80 && StartAndStop(ev::kTributeSecond)) return;
  // On day 2 the checks run in order and the first that starts ends the run: the third tribute
  // before clock 80, anger before 50 when less than 300,000 was paid, the loan shark before 30.
  if (DaysLeft() == 2) {
    if (Clock() < 80 && StartAndStop(ev::kTributeThird)) return;
    if (Clock() < 50 && paid < 300'000 && StartAndStop(ev::kTributeAnger)) return;
    if (Clock() < 30 && StartAndStop(ev::kLoanSharkDefeated)) return;
  }
  // 14,999,999 means the reward needs at least 15,000,000 paid, plus the ledger event, on the last
  // day before clock 30.
  if (DaysLeft() == 1 && Clock() < 30 && paid > 14'999'999 && Played(ev::kTributeLedger)) {
    const bool started = StartAndStop(ev::kTributeReward);
    // The gift is offered free whenever the conditions hold, even on runs where the reward event
    // did not start.
    Offer(of::kTributeGift, 0);
    if (started) return;
  }
}

void ScriptRun::Stage10() {
  p_.barrageTarget = kFinalBarrageTarget;
  // The wipe flag is set directly, not queued, on every stage-10 run.
  w_.events.SetFlag(ids::flag::kFinalWipe, 1);
  if (Clock() < 98 && StartAndStop(ev::kFinalArrival)) return;
  // A plain start: unlike the arrival, the battle queues no stage-music request.
  if (Clock() < 96 && Start(ev::kFinalBattle)) {
    outcome.stopped = true;  // the battle's own music plays on
    return;
  }
  // Example: with a barrageCount of 61 against a target of 150, 61 > 0.4 × 150 = 60, so the eye
  // countdown starts and bossCountdown becomes 20.
  if (p_.barrageCount > kEyeBreakShare * p_.barrageTarget && Start(ev::kEyeCountdown)) {
    p_.bossCountdown = kEyeCountdownStart;
    outcome.stopped = true;
    return;
  }
  // Once barrageCount reaches the target, the stage table's second event for stage 10 starts; this
  // start does not stop the run.
  if (p_.barrageCount >= p_.barrageTarget) Start(w_.tables.stages[10].secondEvent);
}

void ScriptRun::EveryStage() {
  if (Played(ev::kMerchantArrives)) {
    Offer(of::kMerchantPass, 0);
    // The tea house needs both the merchant's visit and stage 6 or later.
    if (Stage() >= 6) Offer(of::kTeaHouse, 1'000'000);
  }
  if (Played(ev::kVeteranShop)) Offer(of::kGarden, 200'000);
  if (Played(ev::kRegularPlayer)) Offer(of::kKitchen, 500'000);
  if (Played(ev::kCloneRumour)) Offer(of::kCloneHunters, 5'000'000);
  if (Played(ev::kNeighbourLeaves)) Offer(of::kAnnex, 30'000'000);
  if (Played(ev::kOldFriends)) {
    // The four wanderers are made contractable again on every run once the old-friends event has
    // played.
    for (int unit : {ids::unit::kWandererStrong, ids::unit::kWandererFirst, kUnitWandererSecond,
                     ids::unit::kWandererLast})
      rules_.MakeContractable(unit);
  }
  // Applies Stage7's withdrawal on every stage, unless the deal was already bought.
  if (!Bought(of::kEmpireDeal) && Played(ev::kEmpireDealRefused)) rules_.WithdrawOffer(of::kEmpireDeal);
}

void ScriptRun::BakeryBought() {
  if (!Bought(of::kBakery)) return;
  // The first successful start halves food stocks and asks for music; on later runs Start fails
  // and the debt branch applies.
  if (Start(ev::kBakeryBought)) {
    w_.events.QueueSetFlag(ids::flag::kStageMusic, 1);
    HalveFoodStocks();
  } else if (w_.events.GetFlag(ids::flag::kBakeryDebt) == 0) {
    // The bakery's hidden debt comes due once per game, after its story.
    w_.events.SetFlag(ids::flag::kBakeryDebt, 1);
    rules_.AddDebt(kBakeryDebt);
  }
}

void ScriptRun::OffersBought() {
  struct Follow {
    int offer;
    int event;
  };
  // Each bought offer paired with the event it starts; Start is tried on every run.
  static constexpr Follow kFollows[] = {
      {of::kArmoury, ev::kArmouryBuilt},    {of::kKitchen, ev::kOfferKitchen},
      {of::kGarden, ev::kOfferGarden},      {of::kTeaHouse, ev::kOfferTeaHouse},
      {of::kWatchtower, ev::kOfferWatchtower}};
  for (const Follow& f : kFollows)
    if (Bought(f.offer)) Start(f.event);
  if (Bought(of::kCloneHunters)) {
    Start(ev::kOfferHunters);
    // Hunters bought during stage 9 also start the stage-9 hunter event.
    if (Stage() == 9) Start(ev::kCloneHunterStage9);
  }
  if (Bought(of::kAnnex)) Start(ev::kOfferAnnex);
  if (Bought(of::kSecretRoom)) Start(ev::kOfferSecretRoom);
  if (Bought(of::kDollWorkshop)) Start(ev::kOfferWorkshop);
  if (Bought(of::kEmpireDeal)) {
    Start(ev::kDealSigned);
    // Peace is offered at 20,000,000 only after the empire deal is bought; buying peace starts its
    // event below.
    Offer(of::kPeace, 20'000'000);
  }
  if (Bought(of::kPeace)) Start(ev::kOfferPeace);
}

void ScriptRun::CutStocks(int goodsDivisor, int materialDivisor) {
  for (GadgetGoodsState& goods : p_.goods) goods.stock /= goodsDivisor;
  for (GadgetMaterialState& material : p_.materials) material.count /= materialDivisor;
}

void ScriptRun::HalveFoodStocks() {
  // Bounded by both the goods table and the player's goods array, so the loop never reads past the
  // shorter of the two.
  for (size_t id = 0; id < w_.tables.goods.size() && id < std::size(p_.goods); ++id) {
    const GoodsRow& row = w_.tables.goods[id];
    // Only used rows in the food category are halved; other goods keep their stock.
    if (row.used && row.category == kGoodsCategoryFood) p_.goods[id].stock /= 2;
  }
}

// The extra condition of a stage-event row, by its event.
bool RowConditionHolds(World& world, int event) {
  switch (event) {
    case ev::kEnvoyReminder:
      // The envoy reminder stays eligible only while the deal event has played and the deal is not
      // bought.
      return !ShopRulesOf(world).IsOfferBought(of::kEmpireDeal) && world.events.IsEventDone(ev::kEmpireDeal);
    case ev::kVeteranShop:
      return world.system.image.visitorsDefeated >= kVeteranVisitors;
    case ev::kRegularPlayer:
      return world.system.image.gamesStarted >= kRegularGames;
    // Any event without an extra rule passes.
    default:
      return true;
  }
}

bool RowFires(World& world, const StageEventRow& row) {
  const PlayerRecordImage& p = world.player.image;
  // A row fires only when used, its event is set and not done, its stage and days left match
  // exactly, its extra condition holds, and it needs no event (0) or its required event is done.
  if (!row.used || row.event <= 0 || world.events.IsEventDone(row.event)) return false;
  if (row.stage != p.stageNumber || row.day != p.daysLeft) return false;
  if (!RowConditionHolds(world, row.event)) return false;
  return row.requiredEvent == 0 || world.events.IsEventDone(row.requiredEvent);
}

void ShowTipWhen(GadgetShopRules& rules, bool condition, std::initializer_list<int> tips) {
  if (!condition) return;
  for (int tip : tips) rules.ShowTip(tip);
}

}  // namespace

int StageMusicTrack(const World& world) {
  switch (world.player.image.stageNumber) {
    case 1:
    case 2:
    case 6: return ids::bgm::kShopDay;
    case 3: return ids::bgm::kRival;
    case 4: return ids::bgm::kDollShadow;
    case 5: return ids::bgm::kGeneral;
    case 7: return ids::bgm::kEnvoy;
    // Stage 8 switches to the clone track once the loan shark is defeated.
    case 8: return world.events.IsEventDone(ev::kLoanSharkDefeated) ? ids::bgm::kClone : ids::bgm::kTribute;
    case 9: return ids::bgm::kClone;
    default: return 0;  // the final stage keeps what is playing
  }
}

void RunStageMusic(World& world) {
  // The flag is cleared before the track is chosen, so each request is used once, even on a stage
  // whose track is 0 and nothing plays.
  if (world.events.GetFlag(ids::flag::kStageMusic) == 0) return;
  world.events.SetFlag(ids::flag::kStageMusic, 0);
  const int track = StageMusicTrack(world);
  if (track > 0) world.sound.PlayBgm(track, true);
}

void RunPeriodicShopChecks(World& world) {
  int32_t& countdown = world.player.image.shopCheckCountdown;
  // The checks run on the call that finds the countdown already at 0.
  if (countdown > 0) {
    --countdown;
    return;
  }
  countdown = kShopCheckPeriod;
  RunShopChecksNow(world);
}

void RunShopChecksNow(World& world) {
  GadgetShopRules rules = ShopRulesOf(world);
  rules.CheckHistory();
  RunTipBookkeeping(world);
  const StageScriptOutcome scripts = RunStageScripts(world);
  // A stopping script skips the table and the merchant; the table's countdown then does not
  // advance on this run.
  if (scripts.stopped) return;
  const bool tableStarted = RunStageEventTable(world);
  // The merchant comes only when neither the scripts nor the table started an event.
  if (!scripts.started && !tableStarted) rules.MerchantVisit();
}

void RunTipBookkeeping(World& world) {
  PlayerRecordImage& p = world.player.image;
  GadgetShopRules rules = ShopRulesOf(world);
  // departmentOpen is indexed from 0 while department ids start at 1.
  const auto open = [&p](int departmentId) { return p.departmentOpen[departmentId - 1] != 0; };
  // Written straight into tipShown, not through ShowTip, on every run.
  for (int tip : kSilentTips) p.tipShown[tip] = 1;
  // An open purchasing department also marks the purchase-level tip as shown without showing it.
  if (open(department::kPurchasing)) p.tipShown[ids::tip::kPurchaseLevel] = 1;

  const EventStore& events = world.events;
  // Each tip group is shown once its flag, department or event is reached; ShowTip is called again
  // on every run while the condition holds.
  ShowTipWhen(rules, events.GetFlag(ids::flag::kShopOpened) != 0,
              {ids::tip::kShopBasics, ids::tip::kServing, ids::tip::kDayClock});
  ShowTipWhen(rules, events.GetFlag(ids::flag::kSupportTab) != 0, {ids::tip::kSupport});
  ShowTipWhen(rules, events.GetFlag(ids::flag::kInstructionsTab) != 0,
              {ids::tip::kInstructions, ids::tip::kDepartments, ids::tip::kInvestment, ids::tip::kLevelLimits,
               ids::tip::kMemberLimits});
  ShowTipWhen(rules, open(department::kPurchasing), {ids::tip::kPurchasing});
  ShowTipWhen(rules, open(department::kTransport), {ids::tip::kTransport});
  ShowTipWhen(rules, open(department::kDevelopment), {ids::tip::kDevelopment});
  ShowTipWhen(rules, open(department::kCooking), {ids::tip::kCooking});
  ShowTipWhen(rules, open(department::kProduction), {ids::tip::kProduction});
  ShowTipWhen(rules, events.IsEventDone(ev::kBusyHours), {ids::tip::kCleaning});
}

StageScriptOutcome RunStageScripts(World& world) {
  ScriptRun run(world);
  // From the second stage the lender comes once, three days before the stage ends.
  if (run.Stage() >= 2 && run.DaysLeft() == 3 && run.Clock() == 60 && run.StartAndStop(ev::kLoansOpen))
    return run.outcome;
  // Stages 1, 2 and 9 have no fixed script of their own.
  switch (run.Stage()) {
    case 3: run.Stage3(); break;
    case 4: run.Stage4(); break;
    case 5: run.Stage5(); break;
    case 6: run.Stage6(); break;
    case 7: run.Stage7(); break;
    case 8: run.Stage8(); break;
    case 10: run.Stage10(); break;
    default: break;
  }
  // A stopped stage script also skips the every-stage offers, the bakery and the bought-offer
  // follow-ups.
  if (run.outcome.stopped) return run.outcome;
  run.EveryStage();
  run.BakeryBought();
  run.OffersBought();
  return run.outcome;
}

bool RunStageEventTable(World& world) {
  PlayerRecordImage& p = world.player.image;
  if (p.dayClock > kEventTableLatestClock) return false;
  int32_t& countdown = p.stageEventCountdown;
  // Trace: after a scan the countdown is 60; the next call caps it to 5 and decrements it to 4,
  // then 3, 2, 1 and 0, and the sixth call finds 0 and scans.
  countdown = std::min(countdown, int32_t(kEventTableCap));
  if (countdown >= 1) {
    --countdown;
    return false;
  }
  // Restarted before the music check, so a scan skipped for the tension track still waits another
  // six calls.
  countdown = kEventTableRestart;
  if (world.sound.currentTrack() == ids::bgm::kTension) return false;
  for (const StageEventRow& row : world.tables.stageEvents) {
    // Rows are scanned in table order; the first whose event fires and queues wins, and a refused
    // queue moves on to the next row.
    if (!RowFires(world, row) || !world.events.QueueEvent(row.event, true, true, false)) continue;
    world.events.QueueSetFlag(ids::flag::kStageMusic, 1);
    return true;
  }
  return false;
}

}  // namespace qel
