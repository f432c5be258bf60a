/*
 * Runs the shop's main screen. Every tick drives FrameLogic, which handles the menu, story
 * requests and staff list first, then the opening steps. After that it runs either Preparation
 * before the first placement, or the day clock, department work and battle tick with the turn-end
 * sequence once the clock reaches 0, and finally the autosaver. Other input goes to menu_ first
 * and falls through to placing, recalling and the staff panel. state_ carries the chosen unit and
 * menu level between them; the player image in World holds the clock, the stage and the turn-end
 * step.
 */
#include "scenes/sceen_main.h"

#include <algorithm>  // max, min
#include <array>      // the staff states kept over a floor reset
#include <iostream>   // the autosaver's rotation lines

#include "app/input_state.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"
#include "scenes/sceen_dialog_frame.h"
#include "scenes/stage_scripts.h"
#include "shop/shop_rules.h"
#include "shop/shop_tables.h"
#include "ui/text_channels.h"

namespace qel {
namespace {

// A day runs from 99 down to 0 in steps of Period() frames: about 10,700 frames at normal speed,
// and half that at speed 2.
constexpr int kDayClockStart = 99;
constexpr int kClockPeriod = 108;      // frames per clock step
constexpr int kClockPeriodFast = 54;   // at game speed 2
constexpr int kFastSpeed = 2;
constexpr int kPhaseOnEnter = 3;
constexpr int kPhasePreparation = 1;
constexpr int kFreshDeployFrames = 180;
// Day-start pay is wage × 1.5 × the unit's share of its full hit points.
constexpr double kDayStartWageFactor = 1.5;
// A recall gives back half the wage paid on placing, truncated.
constexpr double kRecallRefund = 0.5;
constexpr int kLastStaffUnit = 129;
// unitState values of the floor staff.
constexpr int32_t kEnteringState = 1;
constexpr int32_t kOnFloorState = 2;
constexpr int32_t kDeployedState = 5;
constexpr int kLastAutosaveStage = 9;
constexpr int kPageSlideFrames = 20;
constexpr int kLastBarEntry = 5;
constexpr const char* kMaskPath = "resource\\cg\\main_mask.png";

// Turn-end steps.
enum TurnEndStep {
  // Once the day clock is 0, RunTurnEnd takes one step per frame in this order; kReport moves on
  // by itself, and the others by the common increment.
  kReport = 0,
  kStageSecondEvent = 1,
  kStageClear = 2,
  kStageFourthEvent = 3,
  kSavePrompt = 4,
  kNextStage = 5,
  kStageDay = 6,
};

// The deployable-staff list's department groups, in panel order: service, command, cleaning,
// security, transport, purchasing, cooking, development, production.
constexpr int kPanelDepartmentOrder[] = {department::kService,   department::kCommand,     department::kCleaning,
                                         department::kSecurity,  department::kTransport,   department::kPurchasing,
                                         department::kCooking,   department::kDevelopment, department::kProduction};

// The speech line a unit says on its way back from the floor (0: none).
int RecallSpeech(int departmentId) {
  switch (departmentId) {
    case department::kSecurity: return 4;
    case department::kService:
    case department::kCleaning:
    case department::kCommand: return 2;
    default: return 0;
  }
}

const StageRow* StageRowOf(const World& world, int stage) {
  if (stage < 0 || stage >= int(world.tables.stages.size())) return nullptr;
  return &world.tables.stages[size_t(stage)];
}

}  // namespace

SceenMain::SceenMain() = default;
SceenMain::~SceenMain() = default;

GadgetShopRules SceenMain::Rules() { return ShopRulesOf(*world_); }

bool SceenMain::StartOnce(int eventId) {
  // Ids of 0 or below are never queued and give false; otherwise QueueEvent's result is passed on,
  // and ChargeInterestAndWarn uses it to choose the repeat warning.
  return eventId > 0 && world_->events.QueueEvent(eventId, true, true, false);
}

int SceenMain::Period() const { return world_->system.image.gameSpeed == kFastSpeed ? kClockPeriodFast : kClockPeriod; }

// ---- life cycle ------------------------------------------------------------------------------------

void SceenMain::Bind(int sceneId, World& world) {
  BaseBind(sceneId, world);
  state_ = MainScreenState{};
  battle_.Initialise(sceneId, world);
  selecter_.Bind(sceneId, world);
  autoSaver_.Bind();
  menu_.Bind(world, *this, state_, *this);
  dragAnchors_[0] = dragAnchors_[1] = -1.0;
  pageSlide_ = 0;
  previousPage_ = 0;
  PrepareTexts();
}

void SceenMain::OnOpen() {
  World& w = *world_;
  OpenWithFade(1);
  w.player.image.clockPhase = kPhaseOnEnter;
  ResetFloor();
  w.PlaySe(ids::se::kOpen);
  state_.menuLevel = 0;
  state_.deployUnit = 0;
  state_.panelOffset = 720;
  state_.barOffset = 720;
  state_.leftColumnOffset = -50;
  state_.rightColumnOffset = 1280;

  Platform& p = *w.platform;
  // A mask left from an earlier entry is released before the new one is loaded, and the new one is
  // drawn only when the load gave a handle above 0.
  if (mask_ > 0) p.ReleaseMask(mask_);
  p.CreateMaskScreen();
  mask_ = p.LoadMask(kMaskPath);
  if (mask_ > 0) p.DrawMask(0, 0, mask_, 1);

  // Opening again over a running screen (a loaded game) registers the targets afresh.
  ClearMouseTargetGroups();
  AddMouseTargetGroup(portraits_, kStaffPanelColumns);
  AddMouseTargetGroup(&switch_, 1);
  menu_.OnEnter();
  w.events.SetFlag(ids::flag::kStageMusic, 1);
  // A loaded game brings its own staff: the list is made afresh on every entry.
  BuildStaffList();
}

// The floor starts empty, but the staff keep what they were doing: a loaded game goes on as the
// saved one would have. Whoever stood on the floor (or was on the way there) has been paid for it
// and walks back to the same cell with the hit points it had; the back room and the trips keep
// their workers away, and the resting stay at rest.
void SceenMain::ResetFloor() {
  PlayerRecordImage& p = world_->player.image;
  // Entering the screen and rebuilding the floor may both come after one load: a unit already on
  // its way back stays so.
  std::array<int32_t, kLastStaffUnit + 1> states{};
  std::array<bool, kLastStaffUnit + 1> returning{};
  for (int id = 1; id <= kLastStaffUnit; ++id) {
    const int32_t was = p.units[id].unitState;
    states[size_t(id)] = was;
    returning[size_t(id)] = was == kEnteringState || was == kOnFloorState ||
                            (was == kDeployedState && world_->field.returningStaff[id] != 0);
  }
  battle_.FieldReset();
  for (int id = 1; id <= kLastStaffUnit; ++id) {
    p.units[id].unitState = returning[size_t(id)] ? kDeployedState : states[size_t(id)];
    world_->field.returningStaff[id] = returning[size_t(id)] ? 1 : 0;
  }
}

void SceenMain::OnClosed() {
  Platform& p = *world_->platform;
  if (mask_ > 0) p.ReleaseMask(mask_);
  mask_ = -1;
  p.DeleteMaskScreen();
}

// ---- input -----------------------------------------------------------------------------------------

bool SceenMain::HandleInput(int message) {
  // Ticks run the frame even while a dialog has the input.
  if (message == msg::kTick) {
    FrameLogic();
    return true;
  }
  // While a dialog has the input, the last messages come again every frame: only the tick counts.
  if (!block_->acceptsInput) return true;
  switch (message) {
    case msg::kLeftButtonUp: LeftClick(); break;
    case msg::kRightButtonUp:
      // The menu gets the right click first; only when it does not take it does the screen step
      // back.
      if (!menu_.Back()) Back();
      break;
    case msg::kWheelUp: Wheel(-1); break;
    case msg::kWheelDown: Wheel(+1); break;
    case msg::kPagePrevious: FlipPage(-1); break;
    case msg::kPageNext: FlipPage(+1); break;
    case msg::kSystemMenu: menu_.OpenSystemMenu(); break;
    default: break;
  }
  return true;
}

void SceenMain::LeftClick() {
  if (menu_.Click()) return;
  const InputState& in = world_->input;
  // With a unit chosen, a click on the field places it and a click anywhere else recalls it.
  if (state_.deployUnit != 0) {
    if (OnField(in.mouseX, in.mouseY))
      PlaceAt(in.mouseX, in.mouseY);
    else
      RecallUnit(state_.deployUnit);
    return;
  }
  ClickStaffPanel();
}

bool SceenMain::ClickStaffPanel() {
  // The panel ignores clicks until its flag is set, and while any menu level is open.
  if (world_->events.GetFlag(ids::flag::kStaffPanel) == 0 || state_.menuLevel > 0) return false;
  if (switch_.hovered) {
    ToggleAutoRedeploy();
    return true;
  }
  for (int i = 0; i < kStaffPanelColumns; ++i) {
    if (!portraits_[i].hovered || portraitUnits_[i] == 0) continue;
    ChooseForDeployment(portraitUnits_[i]);
    return true;
  }
  return false;
}

void SceenMain::Wheel(int direction) {
  if (menu_.Wheel(direction)) return;
  // Scrolling while a unit is chosen recalls it instead of turning the page.
  if (state_.deployUnit != 0) {
    RecallUnit(state_.deployUnit);
    return;
  }
  TurnPanelPage(direction);
}

void SceenMain::FlipPage(int direction) {
  if (menu_.FlipPage(direction)) return;
  if (state_.deployUnit == 0) TurnPanelPage(direction);
}

void SceenMain::Back() {
  MainScreenState& s = state_;
  if (s.menuLevel > 0) {
    s.menuLevel -= 1;
    // The level stepped back to loses its selection, except level 1: going from 3 to 2 sets
    // levelSelection[2] to 0, while going from 2 to 1 keeps it.
    if (s.menuLevel != 1 && s.menuLevel < kMenuLevels) s.levelSelection[s.menuLevel] = 0;
    s.rebuildStaffList = true;
  } else if (s.deployUnit != 0) {
    s.deployUnit = 0;  // the chosen unit stays where it is
  } else {
    s.menuLevel = 1;
    // A negative cursor becomes 1 and one past 5 becomes 5; a cursor of 0 is left as it is.
    if (s.menuCursor < 0) s.menuCursor = 1;
    if (s.menuCursor > kLastBarEntry) s.menuCursor = kLastBarEntry;
  }
}

void SceenMain::TurnPanelPage(int direction) {
  const int entries = int(state_.deployableStaff.size());
  // An empty list gives (0 - 1) / columns = 0 under truncating division, so there is always a page
  // 0.
  const int lastPage = std::max(0, (entries - 1) / kStaffPanelColumns);
  previousPage_ = state_.panelPage;
  int page = state_.panelPage + (direction < 0 ? -1 : 1);
  // Pages wrap: going back from the first page leads to the last, and going on from the last leads
  // to the first.
  if (page < 0) page = lastPage;
  if (page > lastPage) page = 0;
  state_.panelPage = page;
  state_.lastPanelPageChange = direction < 0 ? -1 : 1;
  pageSlide_ = kPageSlideFrames;
}

void SceenMain::ToggleAutoRedeploy() {
  int32_t& s = world_->player.image.autoRedeploySwitch;
  s = (s + 1) % 3;
}

bool SceenMain::OnField(int x, int y) { return x >= kFieldLeft && x <= kFieldRight && y >= kFieldTop && y <= kFieldBottom; }

// ---- deployment ------------------------------------------------------------------------------------

void SceenMain::ChooseForDeployment(int unitId) {
  state_.deployUnit = unitId;
  StartOnce(ids::event::kDeployMode);
}

void SceenMain::PlaceAt(int mouseX, int mouseY) {
  World& w = *world_;
  const int unitId = state_.deployUnit;
  if (unitId <= 0 || unitId > kLastStaffUnit) return;
  GadgetShopRules rules = Rules();
  GadgetUnitState& unit = rules.Unit(unitId);
  // Integer division gives the cell. The position is set for any state, so a chosen unit already
  // on the floor is only moved and stays chosen.
  unit.deployX = (mouseX - kFieldOriginX) / kFieldCellSize;
  unit.deployY = (mouseY - kFieldOriginY) / kFieldCellSize;
  unit.freshDeployCounter = kFreshDeployFrames;
  w.PlaySe(ids::se::kDeploy);
  // A waiting unit (state 4) is paid for and becomes deployed (5), which also ends the choosing.
  if (unit.unitState == 4) {
    // Placing a waiting unit pays its wage; a shortfall becomes debt.
    const int32_t wage = rules.UnitWage(unitId);
    // The tip only warns; the wage is taken either way.
    if (w.player.image.funds < wage) rules.ShowTip(ids::tip::kWageShort);
    rules.AddFunds(-wage);
    rules.AddWageTotal(unit.department, wage);
    unit.paidWage = wage;
    unit.unitState = 5;
    state_.deployUnit = 0;
    StartOnce(ids::event::kTutorialFloor);
    w.PlaySe(ids::se::kDeploy);
  }
  // Set on every placement; from then on FrameLogic runs the day instead of Preparation.
  w.events.SetFlag(ids::flag::kShopOpened, 1);
}

void SceenMain::RecallUnit(int unitId) {
  if (unitId > 0 && unitId <= kLastStaffUnit) {
    World& w = *world_;
    GadgetShopRules rules = Rules();
    GadgetUnitState& unit = rules.Unit(unitId);
    // Only units in states 1, 2 or 5 get the message, speech, removal and refund. A paid wage of
    // 301 gives back 150, which also comes off the department's wage total.
    if (unit.unitState == 1 || unit.unitState == 2 || unit.unitState == 5) {
      PushLogMessage(w, Sjis(w, "%sを帰還させました！"), unitId, 2, 6);
      if (const int line = RecallSpeech(unit.department)) PushSpeech(w, 1, line, unitId);
      battle_.RemoveStaffUnit(unitId);
      const int32_t refund = int32_t(unit.paidWage * kRecallRefund);
      rules.AddFunds(refund);
      rules.AddWageTotal(unit.department, -refund);
    }
    // Any valid unit ends idle, whatever its state was.
    unit.unitState = 0;
    w.field.returningStaff[unitId] = 0;  // a later placing is a new stint
  }
  state_.deployUnit = 0;
}

// ---- the frame logic ---------------------------------------------------------------------------------

void SceenMain::FrameLogic() {
  World& w = *world_;
  menu_.FrameLogic();
  HandleStoryRequests();
  // The list is rebuilt when its flag was cleared or a menu step asked for it.
  if (w.events.GetFlag(ids::flag::kStaffListBuilt) == 0 || state_.rebuildStaffList) {
    BuildStaffList();
    w.events.SetFlag(ids::flag::kStaffListBuilt, 1);
  }
  // A running story choice or opening step takes the whole frame: the clock, the day and the
  // autosaver wait.
  if (selecter_.RunStoryChoice()) return;
  if (RunOpeningSequence()) return;
  if (state_.menuLevel <= 0) state_.menuLevel = 0;
  // The shared clock moves once more while the main screen runs.
  w.clock.Advance();
  if (w.events.GetFlag(ids::flag::kFieldReady) == 0) {
    ResetFloor();
    BuildStaffList();
    w.events.SetFlag(ids::flag::kFieldReady, 1);
  }
  if (w.events.GetFlag(ids::flag::kShopOpened) != 0) {
    // RunTurnEnd holds the frame whenever the clock is at 0, so DayTick and the clock stop during
    // the turn end.
    if (RunTurnEnd()) return;
    DayTick();
  } else {
    Preparation();
  }
  const int stage = w.player.image.stageNumber;
  // Autosaves only in stages 1 to 9; a true result posts the notice.
  if (stage >= 1 && stage <= kLastAutosaveStage && autoSaver_.Tick(*w.platform, w.player, w.system, std::cout))
    PushNavigation(w, Sjis(w, kAutoSaveNotice), kAutoSaveNoticeKind);
}

void SceenMain::HandleStoryRequests() {
  World& w = *world_;
  if (w.story.stageTitle == 0) return;
  w.story.stageTitle = 0;
  w.blocks[scene::kStageOpening].openRequest = 1;
}

bool SceenMain::RunOpeningSequence() {
  World& w = *world_;
  PlayerRecordImage& p = w.player.image;
  // Each case takes one frame, and from step 3 on the sequence returns false. With a first-stage
  // dayCount of 5, step 2 leaves 4 days after the current one.
  switch (p.openingStep) {
    case 0:
      StartOnce(ids::event::kOpening);
      p.openingStep = 1;
      return true;
    case 1:
      p.stageNumber = 1;
      w.blocks[scene::kStageOpening].openRequest = 1;
      p.openingStep = 2;
      return true;
    case 2: {
      p.stageNumber = 1;
      p.dayClock = kDayClockStart;
      const StageRow* row = StageRowOf(w, 1);
      p.daysLeft = (row ? row->dayCount : 0) - 1;
      battle_.SetDayQuotas();
      StartOnce(ids::event::kTutorialChoice);
      p.openingStep = 3;
      return true;
    }
    default:
      return false;
  }
}

void SceenMain::StepDayClock() {
  PlayerRecordImage& p = world_->player.image;
  // The sub-timer counts frames. When it reaches 0 it restarts at the current period, so a speed
  // change applies from the next step, and the clock drops by one, never below 0.
  p.clockSubTimer -= 1;
  if (p.clockSubTimer > 0) return;
  const int period = Period();
  p.clockSubTimer = period;
  p.clockPeriod = period;
  p.dayClock = std::max(0, p.dayClock - 1);
}

void SceenMain::DayTick() {
  World& w = *world_;
  w.events.SetFlag(ids::flag::kTickMark, 0);
  // The story goes on even while the menus pause the day.
  if (w.player.image.openingStep >= 2) {
    RunStageMusic(w);
    RunPeriodicShopChecks(w);
  }
  // With a menu open and menus set to pause, the clock, the department work and the battle stand
  // still.
  if (state_.menuLevel > 0 && w.system.image.menusDoNotPause == 0) return;
  StepDayClock();
  Rules().DepartmentWork();
  battle_.Tick();  // ends with the frame timers
}

void SceenMain::Preparation() {
  GadgetShopRules rules = Rules();
  for (int id = 1; id <= kLastStaffUnit; ++id) {
    GadgetUnitState& unit = rules.Unit(id);
    if (!IsContractedDepartment(unit.department)) continue;
    unit.abilities[ability::kHp].current = unit.abilities[ability::kHp].value;
    // Runs every frame while the shop is closed: contracted units get full hit points, and any not
    // deployed is put into the waiting state 4.
    if (unit.unitState != 5) unit.unitState = 4;
  }
}

// ---- the turn end ----------------------------------------------------------------------------------

bool SceenMain::RunTurnEnd() {
  World& w = *world_;
  PlayerRecordImage& p = w.player.image;
  // Nothing happens until the day clock has run out.
  if (p.dayClock > 0) return false;
  const int stage = p.stageNumber;
  const StageRow* row = StageRowOf(w, stage);
  switch (p.turnEndStep) {
    case kReport:
      return TurnEndReport();
    case kStageSecondEvent:
      if (stage >= 1) {
        int event = row ? row->secondEvent : 0;
        // Stage 7's second event depends on which deal was done; the signed deal is checked first.
        if (stage == 7) {
          if (w.events.IsEventDone(ids::event::kDealSigned))
            event = ids::event::kDealEnding;
          else if (w.events.IsEventDone(ids::event::kEmpireDealRefused))
            event = ids::event::kRefusalEnding;
        }
        StartOnce(event);
      }
      break;
    case kStageClear:
      // Scene opens go out as requests, and the step still advances on the same frame.
      if (p.daysLeft < 1 && stage > 0) w.blocks[scene::kStageClear].openRequest = 1;
      break;
    case kStageFourthEvent:
      if (p.daysLeft <= 0 && stage > 0 && row) StartOnce(row->fourthEvent);
      break;
    case kSavePrompt:
      if (stage > 0) {
        p.clockPhase = kPhasePreparation;
        w.blocks[scene::kSave].openRequest = 1;
      }
      break;
    case kNextStage:
      if (p.daysLeft <= 0) {
        if (row) StartOnce(row->firstEvent);
        p.stageNumber += 1;
        w.blocks[scene::kStageOpening].openRequest = 1;
      }
      break;
    case kStageDay:
      StartStageDay();
      return true;
    default:
      p.turnEndStep = kReport;
      return true;
  }
  p.turnEndStep += 1;
  return true;
}

// Step 0: the income report, then the next day or the stage's end.
bool SceenMain::TurnEndReport() {
  World& w = *world_;
  PlayerRecordImage& p = w.player.image;
  SceneStateBlock& report = w.blocks[scene::kReport];
  GadgetShopRules rules = Rules();
  // The first call opens the report, turns the screen's input off and, from stage 2 on, adds the
  // expected rent to debt; later calls wait while the request is pending or the report runs.
  if (!report.closed) {
    if (report.openRequest || report.running) return true;  // the report is on its way
    w.PlaySe(ids::se::kQuestion);
    block_->acceptsInput = 0;
    state_.inputOff = true;
    report.openRequest = 1;
    if (p.stageNumber > 1) rules.AddDebt(rules.ExpectedRent());
    return true;
  }
  report.closed = 0;
  block_->acceptsInput = 1;
  state_.inputOff = false;
  battle_.SetDayQuotas();
  rules.ResetPeriodTotals();
  // With daysLeft at 1, it becomes 0 and one more day runs; at 0 the stage ends and the turn end
  // goes on to its event step.
  if (p.daysLeft > 0) {
    p.daysLeft -= 1;
    p.dayClock = kDayClockStart;
  } else {
    StartStageEndEvent();
    p.turnEndStep = kStageSecondEvent;
  }
  ChargeInterestAndWarn();
  return true;
}

void SceenMain::ChargeInterestAndWarn() {
  World& w = *world_;
  GadgetShopRules rules = Rules();
  // Interest comes off funds from stage 2 on; a balance below 1 then sets off a warning.
  if (w.player.image.stageNumber > 1) rules.AddFunds(-rules.DailyInterest());
  if (w.player.image.funds >= 1) return;
  // The first day without money has its own event; every later one repeats the warning.
  if (!StartOnce(ids::event::kFundsOut)) w.events.QueueEvent(ids::event::kFundsOutAgain, false, true, false);
}

// The last day of a stage may end in the stage's own closing story.
void SceenMain::StartStageEndEvent() {
  World& w = *world_;
  GadgetShopRules rules = Rules();
  const int stage = w.player.image.stageNumber;
  const StageRow* row = StageRowOf(w, stage);
  const int third = row ? row->thirdEvent : 0;
  // Stages 3, 4 and 5 play their closing event unless the matching offer was bought. Stages 6 and
  // 9 may play a fixed event, stage 10 always plays its closing event, and other stages play none.
  switch (stage) {
    case 3:
      if (!rules.IsOfferBought(ids::offer::kLandDeed)) StartOnce(third);
      break;
    case 4:
      if (!rules.IsOfferBought(ids::offer::kDollTreaty)) StartOnce(third);
      break;
    case 5:
      if (!rules.IsOfferBought(ids::offer::kWatchtower)) StartOnce(third);
      break;
    case 6:
      if (w.events.IsEventDone(ids::event::kSecretRoom) && !rules.IsOfferBought(ids::offer::kSecretRoom))
        StartOnce(ids::event::kSecretRoomLost);
      break;
    case 9:
      if (!rules.IsOfferBought(ids::offer::kCloneHunters)) StartOnce(ids::event::kCloneWins);
      break;
    case 10:
      StartOnce(third);
      break;
    default:
      break;
  }
}

// Step 6: a new stage's first day.
void SceenMain::StartStageDay() {
  World& w = *world_;
  PlayerRecordImage& p = w.player.image;
  GadgetShopRules rules = Rules();
  w.events.SetFlag(ids::flag::kStageMusic, 1);
  w.sound.PlayBgm(ids::bgm::kShopDay, true);
  const StageRow* row = StageRowOf(w, p.stageNumber);
  if (row) StartOnce(row->firstEvent);
  rules.CountStock();
  p.dayClock = kDayClockStart;
  // daysLeft counts the days after this one: a dayCount of 5 gives 4, and a missing row gives -1.
  p.daysLeft = (row ? row->dayCount : 0) - 1;
  battle_.SetDayQuotas();
  rules.ShopRefresh(false);
  p.turnEndStep = kReport;
  PayAtDayStart();
  rules.ShowTip(ids::tip::kNewStage);
}

void SceenMain::PayAtDayStart() {
  GadgetShopRules rules = Rules();
  for (int id = 1; id <= kLastStaffUnit; ++id) {
    const GadgetUnitState& unit = rules.Unit(id);
    const int32_t maxHp = unit.abilities[ability::kHp].value;
    // Units with no full hit points are skipped before the division, as are units outside a
    // contracted department and idle units (state 0).
    if (maxHp <= 0 || !IsContractedDepartment(unit.department) || unit.unitState == 0) continue;
    const double strength = double(unit.abilities[ability::kHp].current) / maxHp;
    // Example: a wage of 100 at 30 of 60 hit points pays 100 × 1.5 × 0.5 = 75, with the product
    // truncated.
    const int32_t pay = int32_t(rules.UnitWage(id) * kDayStartWageFactor * strength);
    rules.AddFunds(-pay);
    rules.AddWageTotal(unit.department, pay);
  }
}

// ---- the staff panel's list ------------------------------------------------------------------------

void SceenMain::BuildStaffList() {
  const PlayerRecordImage& p = world_->player.image;
  std::vector<int32_t>& list = state_.deployableStaff;
  list.clear();
  for (int departmentId : kPanelDepartmentOrder) {
    // Units come grouped by the panel's department order and by id within each group, and the list
    // stops at kDeployableStaffLimit; hired units of other departments never appear.
    for (int id = 1; id <= kLastStaffUnit && int(list.size()) < kDeployableStaffLimit; ++id) {
      const GadgetUnitState& unit = p.units[id];
      if (unit.hired != 0 && unit.department == departmentId) list.push_back(id);
    }
  }
  const int lastPage = std::max(0, (int(list.size()) - 1) / kStaffPanelColumns);
  // A shorter list pulls the current page back within range.
  state_.panelPage = std::clamp(state_.panelPage, 0, lastPage);
  state_.rebuildStaffList = false;
}

}  // namespace qel
