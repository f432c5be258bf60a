// Shop rules on the sample game: the new-game refresh, the day's refresh and recomputing every
// contracted unit (what a change of skills or departments costs in the middle of a frame).
#include <benchmark/benchmark.h>

#include <memory>  // the world on the heap

#include "app/world.h"
#include "platform/fake_platform.h"
#include "shop/shop_rules.h"

namespace qel {
namespace {

struct ShopWorld {
  ShopWorld() : platform(QEL_GAME_DIR), world(std::make_unique<World>(platform, 3)), rules(*world) {
    world->Initialise();
    rules.ShopRefresh(true);
  }
  FakePlatform platform;
  std::unique_ptr<World> world;
  GadgetShopRules rules;
};

void BM_ShopRefreshNewGame(benchmark::State& state) {
  ShopWorld shop;
  for (auto _ : state) shop.rules.ShopRefresh(true);
}
BENCHMARK(BM_ShopRefreshNewGame)->Unit(benchmark::kMicrosecond);

void BM_ShopRefreshDay(benchmark::State& state) {
  ShopWorld shop;
  for (auto _ : state) shop.rules.ShopRefresh(false);
}
BENCHMARK(BM_ShopRefreshDay)->Unit(benchmark::kMicrosecond);

void BM_RecomputeEveryContractedUnit(benchmark::State& state) {
  ShopWorld shop;
  for (auto _ : state)
    for (int id = 1; id < 130; ++id)
      if (shop.world->player.image.units[id].department != 0) shop.rules.RecomputeUnit(false, id);
}
BENCHMARK(BM_RecomputeEveryContractedUnit)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qel
