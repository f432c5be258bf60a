// The units page and the instructions page of the shop menu.
#include "scenes/unit_pages.h"

#include "app/world.h"

namespace qel {

struct UnitPages::State {};

UnitPages::UnitPages() : state_(std::make_unique<State>()) {}
UnitPages::~UnitPages() = default;
void UnitPages::Bind(World&, SceenBase&, MainScreenState&, MainScreenActions&) {}
void UnitPages::Open(int) {}
void UnitPages::FrameLogic(int) {}
void UnitPages::Draw(int) {}
bool UnitPages::Click(int) { return false; }
bool UnitPages::Wheel(int, int) { return false; }
bool UnitPages::Back(int) { return false; }

}  // namespace qel
