// The shop's rules: units, departments, growth, skills and the economy. One instance per scene
// that applies them; it holds only references, every value it acts on lives in the world object
// (the player record for this game, the system record for what outlives it).
#pragma once

#include <cstdint>  // int32_t
#include <string>   // names and texts (Shift-JIS)

namespace qel {

struct World;

class GadgetShopRules {
 public:
  explicit GadgetShopRules(World& world) : world_(world) {}

  // ---- units and departments (unit_rules.cpp) -------------------------------------------------
  // (declarations of the unit rules go here)

  // ---- growth and skills (growth.cpp) ---------------------------------------------------------
  // (declarations of the growth rules go here)

  // ---- economy, offers, history and the shop refresh (economy.cpp) ----------------------------
  // (declarations of the economy rules go here)

 private:
  World& world_;
};

}  // namespace qel
