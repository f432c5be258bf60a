#include "app/world.h"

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

}  // namespace qel
