// The conversation scene: plays the play queue line by line over whatever screen is up.
//
// Command lines (music, sound, backgrounds, flags, title cards, effects) act at once; message
// lines are shown in one of three message windows with a name plate, portraits at the sides and
// a typewriter reveal, and wait for the player. Shown lines go to the conversation log, which the
// wheel opens as a backlog over the scene.
#pragma once

#include <array>        // the three windows and two portrait sides
#include <deque>        // title-card queue
#include <string>       // the caption
#include <string_view>  // command arguments
#include <vector>       // portraits, loaded characters, played tracks

#include "app/scene.h"
#include "scenes/conversation_parts.h"

namespace qel {

class JsonWriter;
class SceenManager;

class SceenMessage : public SceenBase {
 public:
  // One update: the log view first, then commands, the window choice, the reveal and advancing.
  bool HandleInput(int message) override;
  // Binding resets the windows, the portraits and the background.
  void Bind(int sceneId, World& world) override;
  // Title cards, background, the active window with its portraits or an effect, flash, backlog.
  void Draw() override;
  // Called once per line the framework moves into the play queue.
  void OnOpen() override;
  // The closing fade is over: the background, the loaded portraits and the tracks it started go.
  void OnClosed() override;

  // Runs the front line of the play queue when it is a command; false for a message line.
  bool ExecuteCommand();

  // ---- what tests and the state dump read ----------------------------------------------------
  int activeWindow() const { return activeWindow_; }
  const conversation::MessageWindow& window(int n) const { return windows_[size_t(n)]; }
  int reveal() const { return reveal_; }
  bool pageComplete() const { return pageComplete_; }
  // Side 0: the left portraits (window 1); side 1: the right portraits (window 2).
  const std::vector<conversation::PortraitEntry>& portraits(int side) const { return portraits_[size_t(side)]; }
  const std::deque<conversation::TitleCard>& titleCards() const { return titleCards_; }
  int background() const { return background_; }
  const conversation::DirectEffect& effect() const { return effect_; }
  const conversation::Flash& flash() const { return flash_; }
  const std::vector<int>& playedTracks() const { return playedTracks_; }
  const std::string& caption() const { return caption_; }

 private:
  // ---- update ------------------------------------------------------------------------------------
  // Windows hidden, reveal and speakers forgotten, portraits gone.
  void HideWindows();
  void CloseConversation();
  void ReleaseTitleCards();
  void WalkTitleCards(int message);
  // Puts a message line into its window (narration in 0, speakers alternating in 1 and 2).
  void TakeMessageLine(const GadgetEventDetail& line);
  // The speaker of a newly taken line steps forward on its side; the others there step back.
  void StagePortrait(int side, int speaker, int face);
  // Ctrl or the pad's first button held: pages show at once and advance by themselves.
  bool SkipHeld() const;
  // The shown line goes to the log and the next line comes to the front.
  void Advance();

  // ---- commands ---------------------------------------------------------------------------------
  void PlayMusic(std::string_view argument);
  void SetBackground(std::string_view path);
  void ReleaseBackground();
  void AddTitleCard(std::string_view path);
  void StartFlash();
  void RunDirect(const GadgetEventDetail& line);

  // ---- per frame (run while drawing, so that effects keep time whatever has the input) ----------
  void StepFrame();
  void StepPortraits(int side);
  void StepEffect();
  void StepShake(bool shaking);
  void StepWindowX();

  // ---- drawing ------------------------------------------------------------------------------------
  // Alpha blending at a (0..1) times the scene's fade.
  void SetAlpha(double a);
  void DrawTitleCards();
  void DrawBackground();
  void DrawPortraits();
  void DrawPortraitSide(int side);
  void DrawActiveWindow();
  void DrawName(const GadgetEventDetail& line, int x, int y);
  void DrawLines(const GadgetEventDetail& line, int x, int y);
  void DrawPageMark(int x);
  void DrawFlash();
  void DrawEffect();
  void DrawBand(double height, double alpha);
  void DrawTiledBand(int picture, int y, int height, int offset);
  void DrawCaption(std::string_view textSjis, double alpha, double appearTime);
  void DrawBacklog();

  std::array<conversation::MessageWindow, conversation::kWindowCount> windows_{};
  int activeWindow_ = 0;
  int reveal_ = 0;
  bool pageComplete_ = false;
  int lastSpeaker_ = -1;
  int lastSequence_ = -1;
  int advanceWait_ = 0;
  int decideLock_ = 0;
  int wait_ = 0;
  static constexpr int kShakeFrames = 20;  // a shaking line shakes for its first 20 frames
  int shakeFrames_ = 0;                    // frames left of the window shake of the current line
  int shakeX_ = 0, shakeY_ = 0;
  std::array<std::vector<conversation::PortraitEntry>, 2> portraits_;
  std::vector<int> loadedCharacters_;  // portraits cut during this conversation
  std::vector<int> playedTracks_;      // tracks BGM lines started during this conversation
  std::deque<conversation::TitleCard> titleCards_;
  int restWait_ = -1;  // frames before a click ends the rest after the story's end; -1 before it
  int background_ = -1;
  conversation::Flash flash_;
  conversation::DirectEffect effect_;
  std::string caption_;  // Shift-JIS
  bool opened_ = false;
  int messageWindowImage_ = -1;
  std::string gameOverText_;  // Shift-JIS
  std::string pageMark_;      // Shift-JIS
};

// Writes the key "conversation" of the state dump: whether the scene is open, the active window,
// the front line, the reveal and whether the page is complete.
void WriteConversationState(JsonWriter& json, const World& world, const SceenManager& scenes);

}  // namespace qel
