// The shop management menus of the main screen.
#include "scenes/shop_menu.h"

#include "app/world.h"

namespace qel {

struct ShopMenu::Pages {};

ShopMenu::ShopMenu() : pages_(std::make_unique<Pages>()) {}
ShopMenu::~ShopMenu() = default;
void ShopMenu::Bind(World&, SceenBase&, MainScreenState&, MainScreenActions&) {}
void ShopMenu::OnEnter() {}
void ShopMenu::FrameLogic() {}
void ShopMenu::DrawStatusBar() {}
void ShopMenu::DrawButtonBar() {}
void ShopMenu::DrawMenu() {}
bool ShopMenu::Click() { return false; }
bool ShopMenu::Wheel(int) { return false; }

}  // namespace qel
