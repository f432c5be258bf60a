/*
 * Binds each interface view to the world and to the state block of its scene id, then forwards the
 * view's calls to the free functions of the text channels and of selection movement. The bound
 * world goes to the channel calls, and the world and block go to the selection calls. The views
 * keep only these two pointers, so every call other than Bind needs Bind to have run first.
 * InterfaceBasePlayer's Bind also binds its two member views to the same scene and world.
 */
#include "ui/interface_base.h"

#include "app/world.h"
#include "ui/move_selection.h"
#include "ui/text_channels.h"

namespace qel {

void InterfaceBase::Bind(int sceneId, World& world) {
  world_ = &world;
  // The block's address is taken from the world here, so the view reaches the scene's block
  // without looking it up again on each call.
  block_ = &world.blocks[sceneId];
}

void InterfaceBaseUI::Bind(int sceneId, World& world) { InterfaceBase::Bind(sceneId, world); }

void InterfaceNavigation::Bind(int sceneId, World& world) { InterfaceBase::Bind(sceneId, world); }

void InterfaceNavigation::ShowHint(int hintId) const { qel::ShowHint(*world_, hintId); }

void InterfaceNavigation::PushNavigation(std::string_view textSjis, int kind) const {
  qel::PushNavigation(*world_, textSjis, kind);
}

bool InterfaceNavigation::Waiting() const { return world_->navigation.HasEntry(); }

void InterfaceNavigation::UpdateAndDraw() const { UpdateAndDrawNavigation(*world_); }

void InterfaceScrollMessage::Bind(int sceneId, World& world) { InterfaceBase::Bind(sceneId, world); }

void InterfaceScrollMessage::PushLogMessage(std::string_view formatSjis, int unitId, int category, int kind) const {
  qel::PushLogMessage(*world_, formatSjis, unitId, category, kind);
}

void InterfaceScrollMessage::PushSpeech(int kind, int situation, int unitId) const {
  qel::PushSpeech(*world_, kind, situation, unitId);
}

void InterfaceScrollMessage::UpdateAndDraw() const { UpdateAndDrawMessageLog(*world_); }

void InterfaceBasePlayer::Bind(int sceneId, World& world) {
  // Binding the members with the same scene and world makes the player view and its navigation and
  // message-log views reach the same channels in the same world.
  InterfaceBase::Bind(sceneId, world);
  navigation.Bind(sceneId, world);
  scrollMessage.Bind(sceneId, world);
}

void InterfaceBaseSelecter::Bind(int sceneId, World& world) { InterfaceBase::Bind(sceneId, world); }

// block_ is null until Bind runs, so this must not be called on an unbound view.
SelectionLists& InterfaceBaseSelecter::lists() const { return block_->selection; }

void InterfaceBaseSelecter::Move(int itemStep, int windowStep, int listStep, int pageStep, int sound) const {
  MoveSelection(*world_, *block_, itemStep, windowStep, listStep, pageStep, sound);
}

}  // namespace qel
