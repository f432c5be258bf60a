// The world object: all state of one run of the game lives here. The program owns exactly one;
// every test makes its own. Components receive references to the members they need when the
// world is initialised and keep them for the whole run.
#pragma once

#include <cstdint>  // int32_t
#include <string>   // texts

#include "app/animation_clock.h"
#include "app/input_state.h"
#include "app/pad_pointer.h"
#include "app/random.h"
#include "app/scene.h"
#include "businessday/field_state.h"
#include "data/master_tables.h"
#include "data/random_voices.h"
#include "event/event_store.h"
#include "media/character_graphics.h"
#include "media/draw_context.h"
#include "media/sound_manager.h"
#include "save/player_record.h"
#include "save/system_record.h"
#include "ui/channel_state.h"
#include "ui/pointer_targets.h"

namespace qel {

class Platform;

// The program's own word to the player (a report kept, a screenshot taken, a recording that
// cannot be written), shown for a while in the bottom right corner, over the scenes, where it
// covers neither the funds nor the floor. Never saved.
struct ProgramNotice {
  static constexpr int kFrames = 300;  // five seconds
  std::string text;  // Shift-JIS; a line break starts a second line
  int32_t framesLeft = 0;
};

// Frame-level flags of the main loop.
struct FrameFlags {
  uint8_t resetRequest = 0;
  uint8_t fullScreen = 0;
  uint8_t hardwareDevice = 0;
  uint8_t quitRequest = 0;
  int32_t lastFrameTime = 0;
  int32_t muteDebounce = 0;
  // Catching up: a frame that starts a whole frame or more behind the schedule is run but not
  // shown, at most kMaxSkippedFrames in a row.
  uint8_t showFrame = 1;         // the frame being run will be shown
  int32_t skippedInRow = 0;      // frames not shown since the last shown one
  int64_t framesShown = 0;       // since start
  int64_t framesSkipped = 0;     // since start
};

// Requests the conversation raises for the main screen to act on.
struct StoryRequests {
  uint8_t stageTitle = 0;         // show the current stage's title card (the TITLE command)
  uint8_t conversationEnded = 0;  // END was reached, or the game-over effect ran out
};

// The measured frame rate, recomputed every 50 frames.
struct FrameRateMeter {
  int32_t measured = 0;  // frames shown per second
  int32_t counter = 0;
  int32_t remembered = 0;
  int32_t shown = 0;     // frames shown since the counter restarted
};

// One entry of the selection dialog, as its caller fills it.
struct DialogEntry {
  bool shown = false;       // listed at all
  bool selectable = true;   // may be chosen (a listed entry that is not is drawn dimmed)
  std::string label;        // Shift-JIS
  std::string help[2];      // two help lines shown while the entry is pointed at; Shift-JIS
};

// What a caller hands a dialog before opening it, and what the dialog hands back. The caller
// fills the arguments, sets the dialog's open request and reads the result once the dialog's
// closed flag is set.
struct DialogRequest {
  static constexpr int kEntryCount = 4;

  // ---- yes/no dialog (scene 33) ----------------------------------------------------------
  std::string question;     // Shift-JIS; "<br>" splits it into the two speech lines
  int32_t questionFace = 0; // character whose face asks; 0: character 59. Cleared when answered
  int32_t answerSe = -1;    // sound effect of either answer; -1: effect 44
  int32_t answer = 0;       // 0 the first button (yes), 1 the second (no, or a right click)

  // ---- selection dialog (scene 1) --------------------------------------------------------
  std::string title;        // Shift-JIS; "<br>" splits it into two lines
  int32_t titleFace = 0;    // 0: character 59
  DialogEntry entries[kEntryCount];
  bool mayCancel = false;   // a right click closes the dialog without a choice
  int32_t selected = -1;    // the chosen entry 0..3, or -1 when cancelled

  // ---- income report (scene 36) ------------------------------------------------------------
  int32_t reportResult = 0;  // -1 once the report has closed itself

  // Forgets the selection dialog's arguments (every entry hidden, no title, no face, no cancel).
  void ClearSelecter() {
    title.clear();
    titleFace = 0;
    for (DialogEntry& e : entries) e = DialogEntry{};
    mayCancel = false;
  }
};

struct World {
  explicit World(Platform& platform, uint64_t seed = 1) : platform(&platform), random(seed) {}
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Once, at start-up, after the platform is up.
  void Initialise();
  // On reset, before Prepare.
  void Clear();
  // At start-up and on every reset: reads the system record and brings the run-time parts to
  // their fresh state.
  void Prepare();
  // Empties the conversation logs, the message log and the navigation messages (Initialise and Clear).
  void ClearTextChannels();

  // Scene picture sheets: each scene names one; entering loads it, leaving releases it.
  void LoadSceneSheet(int sceneId);
  void ReleaseSceneSheet(int sceneId);
  // Plays a sound effect at the normal volume.
  void PlaySe(int effect);
  // Applies the volume options (and the mute flag) to every playing sound.
  void ApplyVolumes();
  // Draws the measured frame rate in the top right corner with digit font 3.
  void DrawFrameRate();
  // Shows `textSjis` as the program's notice for ProgramNotice::kFrames frames.
  void ShowNotice(std::string textSjis);
  // Draws the notice while it lasts and counts its frames down.
  void DrawNotice();

  Platform* platform;
  Random random;
  RandomVoiceTable randomVoices;
  SoundManager sound;  // the current track; bound to the system record and the tables
  EventStore events;  // the script, the pending lines, the play queue and the pending selections
  uint8_t staffRollRunning = 0;
  StoryRequests story;
  std::string description;  // Shift-JIS; also the alert text that the conversation's ALERT sets
  uint8_t alertOn = 0;       // ALERT sets it, ALERTCLEAR and loading a game clear it
  int32_t alertTimer = 0;    // ALERT sets 30; nothing counts it down
  GadgetFileSystem system;
  GadgetFilePlayer player;
  UnitSideTables unitSideTables{};  // per-unit values the shop rules derive; never saved
  DrawContext draw;  // every text and picture is drawn through it
  SceneStateBlock blocks[scene::kBlockCount];
  DialogRequest dialog;
  CharacterGraphics characterGraphics;  // dot sprites, portraits and small faces per character id
  FrameRateMeter frameRate;
  AnimationClock clock;
  ConversationLog conversationLog;  // the backlog of conversation lines, and the log view's overlay timer
  MessageLog messageLog;            // the short lines at the left
  NavigationMessages navigation;    // the cards at the top right, and the hint marks
  InputState input;
  PadPointer pointer;            // controller and key play: where the pointer is and what moves it
  PointerTargets pointerTargets;  // what can be clicked this frame, listed while the scenes draw
  FrameFlags frame;
  ProgramNotice notice;
  MasterTables tables;
  FieldState field;  // the shop floor of the business day
};

}  // namespace qel
