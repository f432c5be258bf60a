#include "app/world.h"

#include <algorithm>  // min

#include "platform/platform.h"
#include "save/record_slots.h"

namespace qel {
namespace {

constexpr int kSharedPictureSheet = 13;

}  // namespace

void World::Initialise() {
  LoadMasterTables(*platform, tables);
  clock.Reset();
  draw.Setup(*platform, tables);
  draw.LoadSharedImages();
  characterGraphics.Bind(draw, tables);
  input.Reset();
  input.clock = &clock;
  pointer.assignment = system.image.padButtons;
  pointer.targets = &pointerTargets;
  input.pointer = &pointer;
  events.Bind(*platform, player, system, tables, random);
  events.LoadEvents();
  sound.Setup(*platform, system, tables);
  description = platform->Utf8ToSjis("（ここに説明が表示されます）");
  ClearTextChannels();
  LoadRandomVoices(*platform, randomVoices);
}

void World::Clear() {
  description.clear();
  ClearTextChannels();
  clock.Reset();
  events.ClearPlayQueue();
}

void World::Prepare() {
  frame.resetRequest = 0;
  frame.quitRequest = 0;
  ReadSystemRecord(*platform, system);
  player.Reset();
  ApplyVolumes();
  frame.lastFrameTime = platform->Millis();
  clock.Reset();
  events.playQueue.clear();
  staffRollRunning = 0;
  story = StoryRequests{};
  characterGraphics.Reset();
}

void World::ClearTextChannels() {
  // The hint marks and their re-arm countdown outlive a reset: a hint shown once stays quiet.
  conversationLog.Clear();
  messageLog.Clear();
  navigation.Clear();
  alertOn = 0;
  alertTimer = 0;
}

void World::LoadSceneSheet(int sceneId) {
  // Each scene's picture sheet has the scene's own number.
  draw.LoadPictureSheet(sceneId);
}

void World::ReleaseSceneSheet(int sceneId) {
  // Sheet 13 holds the pictures every screen shares: it stays for the whole run.
  if (sceneId != kSharedPictureSheet) draw.UnloadPictureSheets(sceneId);
}

void World::PlaySe(int effect) { sound.PlaySe(effect, 1.0); }

void World::ApplyVolumes() { sound.ApplyVolumes(); }

void World::DrawFrameRate() {
  draw.x = 1233;
  draw.y = 0;
  draw.DrawNumber(3, frameRate.measured);
}

void World::ShowNotice(std::string textSjis) {
  notice.text = std::move(textSjis);
  notice.framesLeft = ProgramNotice::kFrames;
}

void World::DrawNotice() {
  if (notice.framesLeft <= 0) return;
  --notice.framesLeft;
  // Two lines at most, in font 1 (24-pixel cells) on a dark band; the last half second fades.
  constexpr int kLeft = 864, kRight = 1272, kBottom = 714, kLine = 22;
  const size_t lineBreak = notice.text.find('\n');
  const int lines = lineBreak == std::string::npos ? 1 : 2;
  const int top = kBottom - 12 - kLine * lines;
  const int alpha = std::min(255, notice.framesLeft * 255 / 30);
  platform->SetBrightness(255, 255, 255);
  platform->SetBlend(Blend::kAlpha, alpha * 235 / 255);
  platform->DrawBox(kLeft, top, kRight, kBottom, Platform::Color(16, 16, 32), true);
  platform->SetBlend(Blend::kAlpha, alpha);
  platform->DrawBox(kLeft, top, kRight, kBottom, Platform::Color(200, 170, 90), false);
  platform->SetBlend(Blend::kAlpha, alpha);
  for (int line = 0; line < lines; ++line) {
    draw.x = kLeft + 10;
    draw.y = top + 8 + line * kLine;
    const std::string_view text(notice.text);
    draw.DrawText(1, line == 0 ? text.substr(0, lineBreak) : text.substr(lineBreak + 1));
  }
  platform->SetBlend(Blend::kNone, 0);
}

}  // namespace qel
