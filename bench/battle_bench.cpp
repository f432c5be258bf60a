// The business day on the sample game: a whole day of the floor simulation (10,800 frames, the
// clock stepped every 108 frames as the main screen does) with ten service units deployed, and one
// frame of a crowded floor.
#include <benchmark/benchmark.h>

#include <algorithm>  // std::count_if, std::max
#include <memory>     // the world on the heap

#include "app/world.h"
#include "businessday/battle.h"
#include "platform/fake_platform.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

constexpr int kDayFrames = 10800;
constexpr int kClockPeriod = 108;
constexpr int kDeployedUnits = 10;

struct FloorWorld {
  FloorWorld() : platform(QEL_GAME_DIR), world(std::make_unique<World>(platform, 5)), rules(*world) {
    world->Initialise();
    rules.ShopRefresh(true);
    battle.Initialise(scene::kMain, *world);
  }

  // A fresh day of `stage` with ten service units waiting to enter, spread over the floor.
  void StartDay(int stage) {
    PlayerRecordImage& p = world->player.image;
    p.stageNumber = stage;
    p.daysLeft = 0;
    p.dayClock = 99;
    p.clockPhase = 1;
    p.reputation = std::max(p.reputation, 5);
    p.funds = 1000000;
    battle.FieldReset();
    battle.SetDayQuotas();
    int placed = 0;
    for (int id = 1; id <= 129 && placed < kDeployedUnits; ++id) {
      if (!world->tables.units[size_t(id)].used) continue;
      GadgetUnitState& unit = p.units[id];
      unit.department = 3;
      unit.hired = 1;
      unit.level = 10;
      rules.RecomputeUnit(false, id);
      unit.abilities[0].current = unit.abilities[0].value;
      unit.unitState = 5;
      unit.deployX = 4 + (placed % 5) * 5;
      unit.deployY = 2 + (placed / 5) * 6;
      ++placed;
    }
  }

  // One frame of a running day, with the clock the main screen would step.
  void Frame(int frame) {
    PlayerRecordImage& p = world->player.image;
    if (frame % kClockPeriod == kClockPeriod - 1 && p.dayClock > 0) --p.dayClock;
    p.clockPhase = p.dayClock >= 96 ? 1 : 2;
    battle.Tick();
  }

  int ActiveObjects() const {
    return int(std::count_if(std::begin(world->field.units), std::end(world->field.units),
                             [](const GadgetObjectUnitBattleObjectUnit& u) { return u.active; }));
  }

  FakePlatform platform;
  std::unique_ptr<World> world;
  GadgetShopRules rules;
  InterfaceQelBattle battle;
};

void BM_BusinessDay(benchmark::State& state) {
  FloorWorld floor;
  int most = 0;
  for (auto _ : state) {
    floor.StartDay(int(state.range(0)));
    for (int frame = 0; frame < kDayFrames; ++frame) {
      floor.Frame(frame);
      most = std::max(most, floor.ActiveObjects());
    }
    floor.world->messageLog.entries.clear();
    floor.world->navigation.entries.clear();
  }
  state.counters["most_objects"] = most;
}
BENCHMARK(BM_BusinessDay)->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMillisecond);

// A floor with ten staff units among 150 visitors spread over it: the worst crowd the pools allow,
// one frame at a time (the crowd is set up again every 200 frames, before it thins out).
void BM_CrowdedFrame(benchmark::State& state) {
  FloorWorld floor;
  int frame = 0;
  auto crowd = [&floor, &frame] {
    floor.StartDay(5);
    for (frame = 0; frame < 110; ++frame) floor.Frame(frame);  // the staff have entered
    FieldObjects& objects = floor.battle.objects();
    for (int i = 0; i < 150; ++i) {
      const int32_t index = objects.TakeUnitObject(130, false, 5);
      if (index < 0) break;
      objects.InitialiseAsVisitor(index, 130);
      floor.world->field.units[index].hitPoints = floor.world->field.units[index].maxHitPoints;
      objects.PlaceUnit(index, 24 + (i % 13) * 48, 24 + (i / 13) * 96);
      objects.Enter(index);
    }
  };
  crowd();
  int sinceCrowd = 0;
  for (auto _ : state) {
    floor.Frame(frame++);
    if (++sinceCrowd == 200) {
      state.PauseTiming();
      crowd();
      sinceCrowd = 0;
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = floor.ActiveObjects();
}
BENCHMARK(BM_CrowdedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel
