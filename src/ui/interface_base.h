// The interface component family: light views bound to a scene id that reach their state through
// the scene's state block and the world. They carry no data of their own beyond the two
// references; what they show lives in the world (the text channels) or in the block (the
// selection lists).
//
//   InterfaceBase           bind (scene id, world)
//   ├─ InterfaceBaseUI        general interface part of a scene
//   ├─ InterfaceBasePlayer    binds itself, its InterfaceNavigation and its InterfaceScrollMessage
//   ├─ InterfaceNavigation    one-time hints and navigation cards
//   ├─ InterfaceScrollMessage message-log pushes
//   └─ InterfaceBaseSelecter  base of selections
#pragma once

#include <string_view>  // texts

namespace qel {

struct World;
struct SceneStateBlock;
struct SelectionLists;

class InterfaceBase {
 public:
  virtual ~InterfaceBase() = default;
  // Stores the world and the state block of `sceneId`.
  virtual void Bind(int sceneId, World& world);

  // True once bound.
  bool bound() const { return world_ != nullptr; }
  World& world() const { return *world_; }
  SceneStateBlock& block() const { return *block_; }

 protected:
  World* world_ = nullptr;
  SceneStateBlock* block_ = nullptr;
};

// The general interface part of a scene.
class InterfaceBaseUI : public InterfaceBase {
 public:
  void Bind(int sceneId, World& world) override;
};

// One-time hints and navigation cards.
class InterfaceNavigation : public InterfaceBase {
 public:
  void Bind(int sceneId, World& world) override;
  // Shows a hint once (see ShowHint in ui/text_channels.h).
  void ShowHint(int hintId) const;
  // Queues a navigation card.
  void PushNavigation(std::string_view textSjis, int kind) const;
  // A navigation message is waiting or on screen.
  bool Waiting() const;
  // One frame of the navigation cards.
  void UpdateAndDraw() const;
};

// Message-log pushes.
class InterfaceScrollMessage : public InterfaceBase {
 public:
  void Bind(int sceneId, World& world) override;
  // Queues a unit's message when its category is shown.
  void PushLogMessage(std::string_view formatSjis, int unitId, int category, int kind) const;
  // Queues a random spoken line of the unit when category 5 is shown.
  void PushSpeech(int kind, int situation, int unitId) const;
  // One frame of the message log.
  void UpdateAndDraw() const;
};

// The player-facing channels of a scene.
class InterfaceBasePlayer : public InterfaceBase {
 public:
  // Binds itself, then its navigation and its message log.
  void Bind(int sceneId, World& world) override;

  InterfaceNavigation navigation;
  InterfaceScrollMessage scrollMessage;
};

// Base of selections: the scene's selection lists and their movement.
class InterfaceBaseSelecter : public InterfaceBase {
 public:
  void Bind(int sceneId, World& world) override;
  // The selection lists of the bound scene.
  SelectionLists& lists() const;
  // MoveSelection on the bound scene.
  void Move(int itemStep, int windowStep, int listStep, int pageStep, int sound) const;
};

}  // namespace qel
