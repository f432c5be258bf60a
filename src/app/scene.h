// Scenes: every screen of the game is a scene bound to a fixed id for the whole run. Scenes are
// opened and closed by request flags in their state block; the framework runs the fades, routes
// input to the topmost scene that claims the frame and draws bottom-up.
#pragma once

#include <cstdint>      // int32_t
#include <string>       // questions
#include <string_view>  // question text
#include <utility>      // pair
#include <vector>       // message lists, mouse-target groups

#include "ui/selection_lists.h"

namespace qel {

struct World;
struct PartsOfMouseTarget;

// Scene ids.
namespace scene {
inline constexpr int kSelecter = 1;
inline constexpr int kLoad = 2;
inline constexpr int kOptions = 3;
inline constexpr int kTitle = 4;
inline constexpr int kSave = 5;
inline constexpr int kMain = 7;
inline constexpr int kMemo = 8;
inline constexpr int kStart = 10;
inline constexpr int kMessage = 13;
inline constexpr int kStageClear = 15;
inline constexpr int kStageOpening = 16;
inline constexpr int kNowLoading = 17;
inline constexpr int kStaffRoll = 20;
inline constexpr int kHistory = 22;
inline constexpr int kMenuLog = 23;
inline constexpr int kConfirm = 33;
inline constexpr int kReport = 36;
inline constexpr int kBlockCount = 100;
}  // namespace scene

// The framework's part of a scene's state block (one per scene id, owned by the world).
struct SceneStateBlock {
  uint8_t openRequest = 0;
  uint8_t tookInput = 0;   // processed input this frame; cleared for every block each frame
  uint8_t closeRequest = 0;
  uint8_t closed = 0;      // a dialog's result is ready; cleared when it opens again
  int32_t frameCounter = 0;  // frames with input, wraps after 599
  uint8_t running = 0;
  uint8_t visible = 0;
  uint8_t acceptsInput = 0;
  uint8_t fadingIn = 0;
  uint8_t ending = 0;
  double fadeCounter = 0;
  double fadeLength = 0;
  double alphaFactor = 0;
  int32_t sceneId = 0;
  int32_t longCounter = 0;   // wraps after 5999
  int32_t popInCounter = 0;
  int32_t backdropCaptured = 0;
  int32_t backdropFrames = 0;
  // The rest of the block is interface state: the scene's 300 selection lists.
  SelectionLists selection;
};

// Base of every scene. Virtual operations in slot order: HandleInput, Bind, FrameHook, Draw,
// OnOpen, OnClosing, OnClosed.
class SceenBase {
 public:
  virtual ~SceenBase() = default;

  // Called once per input message while the scene accepts input; true claims the frame.
  virtual bool HandleInput(int message) = 0;
  // Called at registration; overrides call BaseBind first.
  virtual void Bind(int sceneId, World& world) = 0;
  // Called on the frame tick before HandleInput.
  virtual void FrameHook() {}
  virtual void Draw() = 0;
  // The open request was consumed.
  virtual void OnOpen() = 0;
  // The close request was consumed.
  virtual void OnClosing() {}
  // The closing fade has ended.
  virtual void OnClosed() = 0;

  // Runs one frame of the scene's life; `blocked` is the claim of the scenes above. Returns the claim.
  int Update(int blocked);
  // Draws the scene when visible, with its fade.
  void DrawFrame();

  void BaseBind(int sceneId, World& world);
  // Opens over `frames` frames (re-opening while closing brings the scene back at once).
  void OpenWithFade(int frames);
  // Starts the 50-frame closing fade.
  void Close();
  // Close, then tell the scene (OnClosing).
  void CloseAndNotify();
  void AddMouseTargetGroup(PartsOfMouseTarget* targets, int count);
  void ClearMouseTargetGroups() { mouseTargets_.clear(); }
  // Draws an array of targets with the scene's alpha factor times `factor`, each pulsing with the
  // scene's frame counter (brightness back to white first).
  void DrawTargets(PartsOfMouseTarget* targets, int count, double factor = 1.0);
  // Draws the back buffer as it was when the scene opened, blurred a little more each of five frames.
  void DrawBlurredBackdrop(int strength);
  // Lists a place that can be clicked this frame, for the pointer of controller and key play. The
  // framework lists the registered mouse targets that are drawn; a scene lists its other clickable
  // places while it draws. Only a scene that takes input this frame lists anything.
  void ListPointerTarget(int x1, int y1, int x2, int y2);
  void ListPointerTargets(const PartsOfMouseTarget* targets, int count);
  // Asks a yes/no question through the confirm dialog: -1 while pending, else 0 or 1.
  int AskYesNo(std::string_view questionSjis, int answerSe = -1);

  SceneStateBlock& block() { return *block_; }
  const SceneStateBlock& block() const { return *block_; }
  int id() const { return block_ ? block_->sceneId : 0; }
  // Hover tests of every registered target (the frame tick); entering a target plays effect 58.
  void UpdateMouseTargets();
  // Before the scene draws: only the targets it draws this frame can be hovered on the next tick.
  void MarkMouseTargetsNotDrawn();
  bool captured() const { return captured_; }
  // This frame the scene takes input, so what it draws can be pointed at.
  bool ListsPointerTargets() const;
  int captureImage() const { return captureImage_; }
  const std::vector<int>& messages() const { return messages_; }

 protected:
  World* world_ = nullptr;
  SceneStateBlock* block_ = nullptr;
  bool captured_ = false;
  int captureImage_ = -1;
  std::vector<std::pair<PartsOfMouseTarget*, int>> mouseTargets_;
  std::vector<int> messages_;
};

// Base of the modal dialogs: opening plays the dialog sounds and pops the frame in.
class SceenBaseDialog : public SceenBase {
 public:
  void OnOpen() override;
  // Reads the request's arguments and sets the layout.
  virtual void Prepare() = 0;
  // Resets the selection and registers the mouse targets.
  virtual void ResetDialog() {}
  // Called by CloseDialog before the fade starts.
  virtual void OnCloseDialog() {}
  // Closes with the 50-frame fade and marks the result ready.
  void CloseDialog();

 protected:
  std::string buttonLabels_[2][2];
};

}  // namespace qel
