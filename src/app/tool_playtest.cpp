#include "app/tool_playtest.h"

#include <algorithm>   // find, count_if, any_of, min, max
#include <array>       // head counts by department
#include <climits>     // INT32_MAX for workers off the floor
#include <cstdio>      // snprintf
#include <deque>       // the input waiting for its frame
#include <iostream>    // the standard output, silenced during a run
#include <map>         // how often each choice was asked
#include <streambuf>   // the silencing buffer
#include <utility>     // the staffing plan's pairs
#include <vector>      // the workers sorted by wage

#include "app/game.h"
#include "app/input_state.h"
#include "app/program_paths.h"
#include "app/tool_support.h"
#include "app/tool_timing.h"
#include "app/world.h"
#include "businessday/field_state.h"
#include "data/game_ids.h"
#include "data/table_rules.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "scenes/interface_selecter.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/sceen_dialog_selecter.h"
#include "scenes/sceen_main.h"
#include "scenes/scene_factory.h"
#include "scenes/shop_menu_lists.h"
#include "scenes/unit_pages_parts.h"
#include "shop/economy_tables.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"

namespace qel {
namespace {

constexpr int kLastUnit = 129;
constexpr int kWorkingDepartments = 9;
constexpr int kSavingStage = 8;
constexpr int kFinalStage = 10;       // the lender charges no interest there
constexpr int kBasicCrew = 6;         // the plain player's staff: four on the floor, a purchaser, a maker
constexpr int kFullShelves = 1'900;   // goods counted on the shelves (each kind counts up to 999)
constexpr int kFullStoreRoom = 900;   // materials (counted up to 999)
constexpr size_t kSurgeCrew = 3;      // floor workers kept while wages surge
constexpr int kSurgeStage = 7;        // the stage whose wages surge until the empire's offer is settled
constexpr int kSurgeWarningClock = 3; // the last clock steps of the day before it
constexpr int kClickGap = 12;         // frames between two clicks of the player
constexpr int kStuckClicks = 6;       // clicks on one spot before the player looks elsewhere
constexpr int kStoryOnlyRank = 99;      // a remodel that only the story announces
constexpr int64_t kBakeryDebt = 890'060;  // what buying the corner bakery adds to the debt
constexpr int kFirstAdviceEvent = 600;  // the advice topics' events, not the story's
constexpr int kLastAdviceEvent = 699;
constexpr int kFrontDepartments[] = {department::kService, department::kSecurity, department::kCleaning};
// The back-room departments whose skill decides the goods invented and the materials found.
constexpr int kSkilledDepartments[] = {department::kDevelopment, department::kPurchasing};
// The staffing plan: departments in the order they are filled, with the head count
// each should reach by then (closed departments are passed over).
constexpr std::pair<int, int> kStaffingPlan[] = {
    {department::kService, 1},     {department::kSecurity, 1},    {department::kCleaning, 1},
    {department::kService, 2},     {department::kPurchasing, 1},  {department::kProduction, 1},
    {department::kSecurity, 2},    {department::kCooking, 1},     {department::kCleaning, 2},
    {department::kPurchasing, 2},  {department::kService, 3},     {department::kSecurity, 3},
    {department::kDevelopment, 1}, {department::kProduction, 2},  {department::kCleaning, 3},
    {department::kTransport, 1},   {department::kCooking, 2},     {department::kService, 4},
    {department::kSecurity, 4},    {department::kCleaning, 4},    {department::kPurchasing, 3},
    {department::kService, 6},     {department::kSecurity, 6},    {department::kCleaning, 6},
    {department::kProduction, 4},  {department::kCooking, 4},     {department::kDevelopment, 3},
    {department::kService, 10},    {department::kSecurity, 10},   {department::kCleaning, 10}};

bool IsFront(int d) { return d == department::kService || d == department::kSecurity || d == department::kCleaning; }

// The menu bar's pages the player looks at: support, purchasing, units, instructions, investment.
constexpr int kTourEntries[] = {0, 1, 3, 4, 5};

// The scenes that sit over the main screen and wait for a click, the topmost first.
constexpr int kClickThrough[] = {scene::kConfirm, scene::kSelecter, scene::kReport,    scene::kMessage,
                                 scene::kStageClear, scene::kStageOpening, scene::kStaffRoll, scene::kStart};

// The screen point of a field cell's centre.
int CellX(int column) { return kFieldOriginX + column * kFieldCellSize + kFieldCellSize / 2; }
int CellY(int row) { return kFieldOriginY + row * kFieldCellSize + kFieldCellSize / 2; }

// Plays the game through its input between frames: clicks where a person clicks (conversations,
// dialogs, the menu bar), and between clicks does what the pages' and the staff panel's clicks
// would do (instructions, deployment and, with the full strategy, contracts, offers, investment).
class AutoPlayer {
 public:
  AutoPlayer(Platform& platform, World& world, Game& game, const PlaytestOptions& o, std::ostream& out)
      : platform_(platform), world_(world), game_(game), o_(o), out_(out) {}

  // Feeds this frame's input and does the management a player does between clicks.
  void BeforeSample(int frame) {
    while (!queue_.empty() && queue_.front().first <= frame) {
      platform_.FeedInput(queue_.front().second);
      queue_.pop_front();
    }
    WatchDay();
    WatchArrivals();
    WatchGameOver();
    if (frame < nextAction_ || !queue_.empty()) return;
    Act(frame);
  }

  bool done() const { return done_; }
  PlaytestResult& result() { return result_; }

 private:
  // A click as a hand makes it: the pointer moves, the button goes down, then up.
  void Click(int frame, int x, int y, int button) {
    InputEvent move{.kind = InputEvent::Kind::kMove, .x = x, .y = y};
    InputEvent press{.kind = InputEvent::Kind::kPress, .button = button};
    InputEvent release{.kind = InputEvent::Kind::kRelease, .button = button};
    queue_.push_back({frame, move});
    queue_.push_back({frame + 2, press});
    queue_.push_back({frame + 4, release});
    nextAction_ = frame + kClickGap;
  }

  // True while scene `id` runs (a dialog is up, a conversation plays).
  bool Running(int id) const { return world_.blocks[id].running != 0; }

  // The next thing a person would do: click through what is on top, else tend the shop.
  void Act(int frame) {
    if (done_) return;
    if (Running(scene::kTitle)) return Click(frame, 352, 253, kMouseLeft);  // "最初から" once the menu is up
    if (Running(scene::kSave)) return Click(frame, 640, 360, kMouseRight);  // no save between stages
    for (int id : kClickThrough) {
      if (!Running(id)) continue;
      // A choice is made by clicking an entry; when a click lands on none, try the next row down.
      sameSpot_ = id == lastClicked_ ? sameSpot_ + 1 : 0;
      lastClicked_ = id;
      if (id == scene::kSelecter && sameSpot_ < kStuckClicks) {
        const int answer = StoryAnswer();
        if (answer >= 0) return Click(frame, 640, AnswerY(answer), kMouseLeft);
      }
      const int y = id == scene::kSelecter && sameSpot_ >= kStuckClicks ? 150 + (sameSpot_ % 12) * 40 : 300;
      return Click(frame, 640, y, kMouseLeft);
    }
    lastClicked_ = 0;
    ManageShop(frame);
  }

  // The screen height of the middle of the selection dialog's entry `i` (all entries shown).
  static int AnswerY(int i) { return SceenDialogSelecter::BarY(i) + 20; }

  // The answers the player reads before giving: the empire's tribute is paid in the largest sum
  // the shop has in money that is not owed, beyond the reserve for tomorrow, or refused when it
  // has not even the smaller one. -1: any other choice, taken where the click lands.
  // With every story offer taken the tribute is paid the same way; without any it is refused,
  // and the other story choices answer yes or no (StoryChoiceAnswer).
  int StoryAnswer() {
    SceenMain* main = Main();
    const int32_t row = main ? main->storyChoice() : 0;
    if (row != lastChoiceRow_) {
      lastChoiceRow_ = row;
      choiceCount_ = asked_[row]++;
    }
    const bool tribute =
        row == ids::event::kTributeFirst || row == ids::event::kTributeSecond || row == ids::event::kTributeThird;
    if (tribute && o_.story != StoryPlay::kNone) return TributeAnswer(Spendable(), Reserve());
    return StoryChoiceAnswer(o_.story, row, choiceCount_);
  }

  SceenMain* Main() { return dynamic_cast<SceenMain*>(game_.scenes().Find(scene::kMain)); }

  // ---- the shop, while the main screen has the input ----
  void ManageShop(int frame) {
    SceenMain* main = Main();
    const PlayerRecordImage& p = world_.player.image;
    if (!main || !Running(scene::kMain) || !world_.blocks[scene::kMain].acceptsInput || p.openingStep < 3) return;
    if (!world_.events.pending.empty() || !world_.events.playQueue.empty()) return;
    if (TourMenus(frame, *main)) return;
    if (main->state().menuLevel > 0 || main->state().deployUnit != 0) return;
    if (p.dayClock <= 0) return;
    RepayDebt();
    if (o_.full) BorrowForTheFinalStage();
    if (o_.full && (ShopRulesOf(world_).WageSurge() || SurgeTomorrow())) {
      // Wages run at several times their rate: only the cheapest floor crew keeps working.
      SendHomeForTheSurge(*main);
      Deploy(*main);
      nextAction_ = frame + 6;
      return;
    }
    if (RestTheBackRoom()) SendTheBackRoomHome();
    if (dayManaged_ != DayKey()) {
      dayManaged_ = DayKey();
      Rebalance();
      if (o_.full) Invest();
      if (o_.full) ChooseDestination();
      if (o_.full || o_.story == StoryPlay::kAll) BuyOffers();
      SignContracts();
    }
    AssignStandby();
    Deploy(*main);
    nextAction_ = frame + 6;
  }

  // Once a day the player opens the menu bar and looks at every page it offers (opening a page
  // is what makes its tutorial play and its departments open), then closes the bar again.
  bool TourMenus(int frame, SceenMain& main) {
    const MainScreenState& s = main.state();
    if (tourDay_ != DayKey()) {
      if (s.menuLevel != 0 || s.deployUnit != 0 || world_.player.image.dayClock <= 0) return false;
      tourDay_ = DayKey();
      tourStep_ = 0;
      Click(frame, 640, 400, kMouseRight);
      nextAction_ = frame + 30;  // the bar slides in
      return true;
    }
    if (tourStep_ < 0) return false;
    if (s.menuLevel >= 2) return Click(frame, 640, 400, kMouseRight), true;  // back to the bar
    if (s.menuLevel == 0) return tourStep_ = -1, false;
    while (tourStep_ < int(std::size(kTourEntries)) &&
           !shop_menu::BarEntryAvailable(world_, kTourEntries[tourStep_]))
      ++tourStep_;
    if (tourStep_ >= int(std::size(kTourEntries))) {
      tourStep_ = -1;
      Click(frame, 640, 400, kMouseRight);  // the bar closes
      return true;
    }
    const int entry = kTourEntries[tourStep_++];
    Click(frame, entry < 3 ? 25 : 1255, 175 + 160 * (entry % 3), kMouseLeft);
    nextAction_ = frame + 20;
    return true;
  }

  // Identifies the business day (stage and days left).
  int64_t DayKey() const { return world_.player.image.stageNumber * int64_t{1000} + world_.player.image.daysLeft; }

  // The day's wages of the whole staff.
  int64_t Wages() {
    GadgetShopRules rules = ShopRulesOf(world_);
    int64_t wages = 0;
    for (int id = 1; id <= kLastUnit; ++id)
      if (rules.Unit(id).hired && IsContractedDepartment(rules.Unit(id).department)) wages += rules.UnitWage(id);
    return wages;
  }
  // Money the player keeps back for tomorrow's wages and the rent.
  int64_t Reserve() { return 2 * Wages() + world_.player.image.expectedRent; }
  // What the player may spend: money that is owed (a loan forced on the shop) is not for spending.
  int64_t Spendable() const { return int64_t(world_.player.image.funds) - world_.player.image.debt; }

  // Members of department `d`.
  int MemberCount(int d) const {
    const GadgetDepartmentState& dep = world_.player.image.departments[d];
    return int(std::count_if(std::begin(dep.members), std::end(dep.members), [](int32_t m) { return m != 0; }));
  }

  // True when department `d` has a free slot and its level limit admits the unit (the checks the
  // instructions page makes, without the advisor's refusal lines).
  bool HasRoom(int unitId, int d) const {
    // Dolls stay in the shop: no trips.
    const bool trip = d == department::kTransport || d == department::kPurchasing;
    if (trip && UnitHasTrait(world_.tables, unitId, ids::trait::kDoll)) return false;
    const GadgetDepartmentState& dep = world_.player.image.departments[d];
    const int slots = std::min(int(dep.memberLimit), int(std::size(dep.members)));
    return MemberCount(d) < slots && dep.levelLimit >= world_.player.image.units[unitId].level;
  }

  // The floor is always staffed; the other departments wait for the story to open them.
  bool DepartmentOpen(int d) const {
    if (IsFront(d)) return true;
    const std::vector<int32_t> open = shop_menu::InvestmentDepartments(world_);
    return std::find(open.begin(), open.end(), d) != open.end();
  }

  // The units under contract.
  int Heads() const {
    int heads = 0;
    for (int id = 1; id <= kLastUnit; ++id) {
      const GadgetUnitState& u = world_.player.image.units[id];
      if (u.hired && IsContractedDepartment(u.department)) ++heads;
    }
    return heads;
  }
  // The head count per department for the staff it has: the plan's entries are met in order,
  // passing over departments that are not open yet.
  std::array<int, kWorkingDepartments + 1> Targets() const {
    int heads = Heads();
    std::array<int, kWorkingDepartments + 1> target{};
    for (const auto& [d, wanted] : kStaffingPlan) {
      if (!DepartmentOpen(d)) continue;
      const int more = std::min(wanted - target[size_t(d)], heads);
      if (more <= 0) continue;
      target[size_t(d)] += more;
      heads -= more;
    }
    return target;
  }

  // The first department of the plan below its head count that can take the unit.
  int ShortDepartment(int unitId) const {
    const auto target = Targets();
    for (const auto& [d, wanted] : kStaffingPlan)
      if (MemberCount(d) < target[size_t(d)] && HasRoom(unitId, d) && (IsFront(d) || !RestTheBackRoom()))
        return d;
    return 0;
  }

  // As departments open, a unit of a department above its head count moves to one below.
  void Rebalance() {
    const auto target = Targets();
    for (int from = 1; from <= kWorkingDepartments; ++from) {
      if (MemberCount(from) <= target[size_t(from)]) continue;
      for (int32_t unitId : world_.player.image.departments[from].members) {
        if (unitId == 0) continue;
        const int to = ShortDepartment(unitId);
        if (to == 0) return;
        if (unit_pages::CheckInstruction(world_, unitId, to) != unit_pages::InstructionRefusal::kNone) continue;
        // A unit on the floor is called back first, as the staff panel does it.
        if (IsFront(from)) Main()->RecallUnit(unitId);
        unit_pages::MoveToDepartment(world_, unitId, to);
        Main()->state().rebuildStaffList = true;
        return;
      }
    }
  }

  // Debt grows by a twentieth a day: it goes as soon as the funds can spare it and still pay a
  // day's wages (a loan forced on the shop goes back the moment it comes).
  void RepayDebt() {
    const PlayerRecordImage& p = world_.player.image;
    if (p.stageNumber == kFinalStage) return;
    if (p.debt > 0 && Spendable() >= Wages()) ShopRulesOf(world_).Repay();
  }

  // The final stage charges no interest: the player clears what it owes and borrows all the
  // lender offers, to pay its staff's way through the barrage, and never pays it back.
  void BorrowForTheFinalStage() {
    const PlayerRecordImage& p = world_.player.image;
    if (p.stageNumber != kFinalStage) return;
    GadgetShopRules rules = ShopRulesOf(world_);
    if (p.debt > 0 && p.funds >= p.debt) rules.Repay();
    if (p.debt > 0) return;
    for (int32_t offerId : shop_menu::OfferList(world_, offer_kind::kLoan))
      if (shop_menu::ViewOffer(world_, offerId).choosable && rules.AcceptOffer(offerId)) return;
  }

  // The empire's pressure raises the wages from stage 7 until its offer is settled: at the end of
  // stage 6 the player sends the staff home before the next day's pay.
  bool SurgeTomorrow() const {
    const PlayerRecordImage& p = world_.player.image;
    return p.stageNumber == kSurgeStage - 1 && p.daysLeft == 0 && p.dayClock <= kSurgeWarningClock &&
           !world_.events.IsEventDone(ids::event::kDealSigned) &&
           !world_.events.IsEventDone(ids::event::kEmpireDealRefused);
  }
  // While wages surge, everyone but the three cheapest floor workers waits on standby.
  void SendHomeForTheSurge(SceenMain& main) {
    GadgetShopRules rules = ShopRulesOf(world_);
    std::vector<std::pair<int32_t, int>> working;  // wage, unit
    for (int id = 1; id <= kLastUnit; ++id) {
      const GadgetUnitState& u = rules.Unit(id);
      if (u.hired && IsContractedDepartment(u.department) && u.department != department::kStandby)
        working.push_back({IsFront(u.department) ? rules.UnitWage(id) : INT32_MAX, id});
    }
    std::sort(working.begin(), working.end());
    for (size_t i = kSurgeCrew; i < working.size(); ++i) {
      const int id = working[i].second;
      if (IsFront(rules.Unit(id).department)) main.RecallUnit(id);
      if (unit_pages::MoveToStandby(world_, id)) main.state().rebuildStaffList = true;
    }
  }

  // When the shelves and the store room are full the full player sends its makers and buyers to
  // standby, where they cost next to nothing, until the stock runs down.
  bool RestTheBackRoom() const {
    const PlayerRecordImage& p = world_.player.image;
    return o_.full && p.durableStock + p.consumableStock >= kFullShelves && p.materialStock >= kFullStoreRoom;
  }
  void SendTheBackRoomHome() {
    for (int id = 1; id <= kLastUnit; ++id) {
      const GadgetUnitState& u = world_.player.image.units[id];
      if (u.hired && IsContractedDepartment(u.department) && u.department != department::kStandby &&
          !IsFront(u.department) && unit_pages::MoveToStandby(world_, id))
        Main()->state().rebuildStaffList = true;
    }
  }

  // Standby units get their instructions as soon as a department wants them.
  void AssignStandby() {
    for (int unitId : unit_pages::StandbyUnits(world_)) {
      const int d = ShortDepartment(unitId);
      if (d == 0) continue;
      if (unit_pages::CheckInstruction(world_, unitId, d) != unit_pages::InstructionRefusal::kNone) continue;
      unit_pages::MoveToDepartment(world_, unitId, d);
      Main()->state().rebuildStaffList = true;
    }
  }

  // Rested floor staff goes back onto the floor, spread over it.
  void Deploy(SceenMain& main) {
    GadgetShopRules rules = ShopRulesOf(world_);
    for (int id = 1; id <= kLastUnit; ++id) {
      const GadgetUnitState& unit = rules.Unit(id);
      if (!unit.hired || !IsFront(unit.department) || unit.unitState != 4) continue;
      const int i = placed_++;
      main.ChooseForDeployment(id);
      main.PlaceAt(CellX(2 + (i * 7) % 23), CellY(1 + (i * 5) % 11));
    }
  }

  // Befriended units are signed while the funds and the day's sales can carry their wages (the
  // plain player stops at a crew of six).
  void SignContracts() {
    GadgetShopRules rules = ShopRulesOf(world_);
    for (int id = 1; id <= kLastUnit; ++id) {
      if (rules.Unit(id).department != department::kContractable) continue;
      if (!o_.full && Heads() >= kBasicCrew) return;
      const int32_t price = unit_pages::ContractPrice(rules, id);
      if (Spendable() - price < Reserve()) continue;
      // A unit costs its wage about three times a day: the shop must sell enough to carry it.
      if (3 * (Wages() + rules.UnitWage(id)) > lastSales_) continue;
      unit_pages::SignContract(world_, rules, id, price);
    }
  }

  // Friends, remodels and acquisitions are bought when the funds stay above the reserve.
  void BuyOffers() {
    GadgetShopRules rules = ShopRulesOf(world_);
    for (int kind : {offer_kind::kFriend, offer_kind::kRemodel, offer_kind::kAcquisition}) {
      for (int32_t offerId : shop_menu::OfferList(world_, kind)) {
        const shop_menu::OfferEntry e = shop_menu::ViewOffer(world_, offerId);
        if (!e.choosable || e.bought) continue;
        const OfferRow& row = world_.tables.offers[size_t(offerId)];
        // The bakery is offered as a remodel, but what it brings is the story's.
        const bool story = IsStoryOffer(row.kind, row.rank) || offerId == ids::offer::kBakery;
        if (story && o_.story == StoryPlay::kNone) continue;
        if (!story && !o_.full) continue;
        // The last stages are for saving up: only the hunters that keep the clone away are bought
        // (unless every story offer is to be taken).
        const bool takeAll = story && o_.story == StoryPlay::kAll;
        if (!takeAll && SavingUp() && offerId != ids::offer::kCloneHunters) continue;
        // The bakery's debt comes with it: the player who reads the warning keeps enough for both.
        const int64_t extra = offerId == ids::offer::kBakery ? kBakeryDebt : 0;
        if (Spendable() - rules.OfferPrice(offerId) - extra < Reserve()) continue;
        rules.AcceptOffer(offerId);
      }
    }
  }

  // The full player sends its buyers somewhere else each day, round the places open to them, so
  // that every kind of material comes in (the plain player never leaves the first one).
  void ChooseDestination() {
    std::vector<int> open;
    for (int d = 1; d < int(std::size(world_.player.image.destinations)); ++d)
      if (world_.player.image.destinations[d].open) open.push_back(d);
    if (open.empty()) return;
    ShopRulesOf(world_).SelectDestination(open[size_t(daysManaged_++) % open.size()]);
  }

  // The final stage's barrage is paid in points: from stage 8 on the player saves for it.
  bool SavingUp() const { return world_.player.image.stageNumber >= kSavingStage; }

  // Level limits first on the floor (so that grown staff may stay), then faster growth; then the
  // skill limits of development and purchasing, which decide how far the goods and materials go.
  void Invest() {
    if (SavingUp()) return;
    GadgetShopRules rules = ShopRulesOf(world_);
    auto invest = [&](int d, int method) {
      if (!rules.InvestmentEnabled(d, method)) return;
      if (Spendable() - rules.InvestmentPrice(d, method) < 2 * Reserve()) return;
      rules.Invest(d, method);
    };
    for (int method : {invest::kRaiseLevelLimit, invest::kFasterLevels})
      for (int d : kFrontDepartments) invest(d, method);
    for (int d : kSkilledDepartments)
      if (DepartmentOpen(d)) invest(d, invest::kRaiseSkillLimit);
  }

  // ---- watching the day ----
  void WatchDay() {
    const PlayerRecordImage& p = world_.player.image;
    const bool report = Running(scene::kReport);
    if (report) {
      // The report shows the day's sums; they are cleared when it closes.
      sales_ = p.periodSalesTotal;
      lastSales_ = sales_;
      funds_ = p.funds;
      debt_ = p.debt;
    }
    if (reportOpen_ && !report) PrintDay();
    reportOpen_ = report;
    if (p.stageNumber != stage_) {
      if (stage_ >= 1 && p.stageNumber == stage_ + 1) result_.stagesCleared = stage_;
      stage_ = p.stageNumber;
      if (stage_ > o_.stages) done_ = true;
    }
    result_.stageReached = std::max(result_.stageReached, std::min(stage_, o_.stages));
    // The last stage ends in the staff roll instead of a next stage.
    if (world_.events.GetFlag(ids::flag::kEnding) != 0 && !done_) {
      result_.stagesCleared = std::max(result_.stagesCleared, stage_);
      done_ = true;
    }
  }

  // Customers and thieves stepping onto the floor: when the first came (in seconds of running day clock) and how
  // many came per ten clock steps of the open and of the busy phase.
  void WatchArrivals() {
    const PlayerRecordImage& p = world_.player.image;
    const FieldState& field = world_.field;
    const bool running = field.dayFrameCounter != lastDayFrame_;
    lastDayFrame_ = field.dayFrameCounter;
    if (running) ++dayFrames_;
    if (running && p.dayClock != lastClock_) {
      lastClock_ = p.dayClock;
      if (p.dayClock < kOpeningClock) ++(BusyClock(p.dayClock) ? busySteps_ : openSteps_);
    }
    for (int i = 0; i < kUnitObjectCount; ++i) {
      const GadgetObjectUnitBattleObjectUnit& u = field.units[i];
      const bool visitor = u.active && u.entered && !u.isStaff &&
                           (u.kind == object_kind::kCustomer || u.kind == object_kind::kThief);
      if (visitor && !seen_[i]) {
        if (firstArrival_ < 0) firstArrival_ = dayFrames_;
        ++(BusyClock(p.dayClock) ? busyArrivals_ : openArrivals_);
      }
      seen_[i] = visitor;
    }
  }
  // The clock values of the busy phase (繁忙) as the status bar shows them.
  static bool BusyClock(int c) { return (c >= 51 && c <= 59) || (c >= 6 && c <= 9); }
  static double PerTenSteps(int arrivals, int steps) { return steps > 0 ? 10.0 * arrivals / steps : 0.0; }

  // One line per business day, from the sums the income report showed.
  void PrintDay() {
    const PlayerRecordImage& p = world_.player.image;
    int handled = 0;
    int staff = 0;
    int floor = 0;
    for (int id = 1; id <= kLastUnit; ++id) {
      handled += p.units[id].visitorsDefeated;
      if (p.units[id].hired && IsContractedDepartment(p.units[id].department)) ++staff;
      if (p.units[id].hired && IsFront(p.units[id].department)) ++floor;
    }
    // The goods on sale: a coin takes one of these kinds at random, so their mean price is what
    // a sale is worth.
    GadgetShopRules rules = ShopRulesOf(world_);
    int kinds = 0;
    int topRank = 0;
    int64_t prices = 0;
    for (int g = 1; g < int(std::size(p.goods)); ++g) {
      if (!p.goods[g].discovered || p.goods[g].stock <= 0) continue;
      ++kinds;
      prices += rules.GoodsPrice(g);
      if (g < int(world_.tables.goods.size())) topRank = std::max(topRank, int(world_.tables.goods[size_t(g)].requiredRank));
    }
    const int rows = int(world_.tables.stages.size());
    const bool known = p.stageNumber >= 0 && p.stageNumber < rows;
    const int dayCount = known ? world_.tables.stages[size_t(p.stageNumber)].dayCount : 0;
    char line[320];
    std::snprintf(line, sizeof line,
                  "stage %d day %d/%d funds %d debt %d sales %d handled %d reputation %d staff %d (floor %d) "
                  "stock %d (%d kinds, mean price %d, top rank %d) materials %d first visitor %.1fs visitors per 10 steps open %.1f busy %.1f\n",
                  p.stageNumber, dayCount - p.daysLeft, dayCount, funds_, debt_, sales_, handled - handledBefore_,
                  p.reputation, staff, floor, p.durableStock + p.consumableStock, kinds,
                  kinds > 0 ? int(prices / kinds) : 0, topRank, p.materialStock,
                  firstArrival_ < 0 ? -1.0 : firstArrival_ / 60.0, PerTenSteps(openArrivals_, openSteps_),
                  PerTenSteps(busyArrivals_, busySteps_));
    out_ << line;
    dayFrames_ = 0;
    firstArrival_ = -1;
    openArrivals_ = busyArrivals_ = openSteps_ = busySteps_ = 0;
    handledBefore_ = handled;
    result_.daysPlayed += 1;
  }

  // The lender's last visit ends the game: its conversation carries the game-over effect.
  void WatchGameOver() {
    auto isEnd = [](const GadgetEventDetail& l) { return l.keyword == "DIRECT" && l.argument == "23"; };
    if (std::any_of(world_.events.pending.begin(), world_.events.pending.end(), isEnd) ||
        std::any_of(world_.events.playQueue.begin(), world_.events.playQueue.end(), isEnd)) {
      result_.gameOver = true;
      done_ = true;
    }
  }

  int daysManaged_ = 0;
  Platform& platform_;
  World& world_;
  Game& game_;
  const PlaytestOptions& o_;
  std::ostream& out_;
  std::deque<std::pair<int, InputEvent>> queue_;
  PlaytestResult result_;
  int nextAction_ = 30;
  int lastClicked_ = 0;
  int sameSpot_ = 0;
  int32_t lastChoiceRow_ = 0;
  int choiceCount_ = 0;
  std::map<int32_t, int> asked_;
  int placed_ = 0;
  int64_t dayManaged_ = -1;
  int64_t tourDay_ = -1;
  int tourStep_ = -1;
  int stage_ = 0;
  bool reportOpen_ = false;
  int32_t sales_ = 0, funds_ = 0, debt_ = 0;
  int32_t lastSales_ = 0;
  int handledBefore_ = 0;
  bool done_ = false;
  // The day's arrivals.
  static constexpr int kOpeningClock = 96;  // the preparation phase ends here
  int32_t lastDayFrame_ = -1;
  int lastClock_ = -1;
  int dayFrames_ = 0;
  int firstArrival_ = -1;
  int openArrivals_ = 0, busyArrivals_ = 0, openSteps_ = 0, busySteps_ = 0;
  bool seen_[kUnitObjectCount] = {};
};

// A stream buffer that swallows everything.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
};

}  // namespace

bool IsStoryOffer(int kind, int rank) {
  return kind == offer_kind::kFriend || kind == offer_kind::kAcquisition ||
         (kind == offer_kind::kRemodel && rank == kStoryOnlyRank);
}

int StoryChoiceAnswer(StoryPlay story, int32_t row, int asked) {
  if (story == StoryPlay::kPlanned) return -1;
  const bool yes = story == StoryPlay::kAll;
  switch (row) {
    case ids::event::kBonusChoice:
    case ids::event::kMerchantSale:
      return yes ? 0 : 1;
    case ids::event::kTributeFirst:
    case ids::event::kTributeSecond:
    case ids::event::kTributeThird:
      return yes ? -1 : 0;
    case ids::event::kMerchantOffer:
      return ((yes ? 0 : 2) + asked) % 4;
    default:
      return -1;
  }
}

std::string StoryEventsLine(const std::vector<int32_t>& eventsWithLines, const std::function<bool(int)>& done) {
  std::string line = "story events:";
  for (int32_t id : eventsWithLines) {
    if (id >= kFirstAdviceEvent && id <= kLastAdviceEvent) continue;
    if (done(id)) line += " " + std::to_string(id);
  }
  return line;
}

int TributeAnswer(int64_t spendable, int64_t reserve) {
  if (spendable - InterfaceSelecter::kLargeTribute >= reserve) return 2;
  if (spendable - InterfaceSelecter::kSmallTribute >= reserve) return 1;
  return 0;
}

PlaytestResult RunPlaytest(Platform& platform, const PlaytestOptions& options, std::ostream& out) {
  auto world = std::make_unique<World>(platform, options.seed);
  Game game(platform, *world,
            GameOptions{.headless = !options.window, .paced = options.window, .scenes = MakeGameScene});
  AutoPlayer player(platform, *world, game, options, out);
  // Pictures are made only while somebody may still look at them: every frame in a window or with
  // --render-all, else up to the last screenshot (which may show a screen captured before it).
  const int lastShot = options.shots.empty() ? -1 : options.shots.rbegin()->first;
  game.beforeFrame = [&](int frame) {
    if (options.beforeFrame) options.beforeFrame();
    platform.SetRasterize(options.renderAll);
    platform.SetPicturesWanted(options.renderAll || options.window || frame <= lastShot);
  };
  game.beforeSample = [&](int frame) { player.BeforeSample(frame); };
  game.beforeFlip = [&](int frame) {
    auto [from, to] = options.shots.equal_range(frame);
    for (auto it = from; it != to; ++it)
      if (!platform.SaveScreenshot(it->second)) out << "cannot write " << it->second << "\n";
  };
  PlaytestResult& r = player.result();
  if (!game.Start()) {
    out << "verdict: the platform did not start\n";
    return r;
  }
  if (options.afterStart) options.afterStart();
  while (game.frameNumber() < options.framesMax && !player.done()) {
    if (!game.Frame()) break;
    if (options.afterFrame) options.afterFrame();
  }
  r.frames = game.frameNumber();
  out << StoryEventsLine(world->events.EventsWithLines(), [&](int id) { return world->events.IsEventDone(id); })
      << "\n";
  if (options.beforeShutdown) options.beforeShutdown(*world);
  game.Shutdown();
  out << "verdict: stage " << r.stageReached << " reached, " << r.stagesCleared << " cleared, game over "
      << (r.gameOver ? "yes" : "no") << ", " << r.daysPlayed << " days, " << r.frames << " frames\n";
  return r;
}

int RunPlaytestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const std::function<std::unique_ptr<Platform>(const std::string& root)>& makePlatform) {
  std::string root = DefaultGameRoot();
  PlaytestOptions o;
  bool timing = false;
  bool sdlDrawing = false;  // SDL's software renderer alone, for comparing pictures
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--root" && hasValue) {
      root = args[++i];
    } else if (a == "--seed" && hasValue) {
      if (!ParseNumber(args[++i], &o.seed)) return err << "qel-tool playtest: bad --seed\n", 2;
    } else if (a == "--stages" && hasValue) {
      if (!ParseNumber(args[++i], &o.stages) || o.stages < 1) return err << "qel-tool playtest: bad --stages\n", 2;
    } else if (a == "--frames-max" && hasValue) {
      if (!ParseNumber(args[++i], &o.framesMax) || o.framesMax < 1)
        return err << "qel-tool playtest: bad --frames-max\n", 2;
    } else if (a == "--shot" && hasValue) {
      const std::string& v = args[++i];
      const size_t colon = v.find(':');
      int frame = 0;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), &frame) || colon + 1 >= v.size())
        return err << "qel-tool playtest: --shot takes FRAME:FILE.png\n", 2;
      o.shots.emplace(frame, v.substr(colon + 1));
    } else if (a == "--strategy" && hasValue) {
      const std::string& s = args[++i];
      if (s != "basic" && s != "full") return err << "qel-tool playtest: --strategy is basic or full\n", 2;
      o.full = s == "full";
    } else if (a == "--story" && hasValue) {
      const std::string& s = args[++i];
      if (s != "all" && s != "none") return err << "qel-tool playtest: --story is all or none\n", 2;
      o.story = s == "all" ? StoryPlay::kAll : StoryPlay::kNone;
    } else if (a == "--render-all") {
      o.renderAll = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--timing") {
      timing = true;
    } else if (a == "--sdl-drawing") {
      sdlDrawing = true;
    } else {
      return err << "qel-tool playtest: unknown argument '" << a << "'\n", 2;
    }
  }
  std::unique_ptr<Platform> platform = makePlatform(root);
  if (sdlDrawing) {
    auto* sdl = dynamic_cast<SdlPlatform*>(platform.get());
    if (!sdl) return err << "qel-tool playtest: --sdl-drawing needs the SDL platform\n", 2;
    sdl->ComposeInMemory(false);
  }
  RunCosts costs;
  if (timing) {
    auto* sdl = dynamic_cast<SdlPlatform*>(platform.get());
    if (!sdl) return err << "qel-tool playtest: --timing needs the SDL platform\n", 2;
    sdl->DecodeOnLoad(o.renderAll);
    o.beforeFrame = [&] { costs.FrameStarts(); };
    o.afterStart = [sdl] { sdl->KeepDrawTimes(); };
    o.beforeShutdown = [&costs, sdl](const World& world) { costs.Collect(*sdl, world); };
  }
  ScratchRecords scratch("qel-playtest");  // a new game on empty records
  if (!scratch.ok()) return err << "qel-tool playtest: " << scratch.error() << "\n", 1;
  platform->SetRecordRoot(scratch.folder());
  // The autosaver reports its file rotation on the standard output, where it would bury the day
  // lines: those go to `out`'s own buffer while the standard output is silenced.
  std::ostream lines(out.rdbuf());
  NullBuffer silent;
  std::streambuf* const standard = std::cout.rdbuf(&silent);
  const PlaytestResult r = RunPlaytest(*platform, o, lines);
  std::cout.rdbuf(standard);
  if (timing) PrintTiming(out, costs);
  return r.frames > 0 && !r.gameOver ? 0 : 1;
}

}  // namespace qel
