#include "app/world.h"

#include <string>  // to_string

#include "platform/platform.h"
#include "save/record_slots.h"

namespace qel {

void World::Initialise() {
  LoadMasterTables(*platform, tables);
  clock.Reset();
  input.Reset();
  input.clock = &clock;
  events.Bind(*platform, player, system, tables, random);
  events.LoadEvents();
  description = platform->Utf8ToSjis("（ここに説明が表示されます）");
  LoadRandomVoices(*platform, randomVoices);
}

void World::Clear() {
  description.clear();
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
}

void World::LoadSceneSheet(int sceneId) {
  // Picture sheets arrive with the picture tables; until then a scene has no sheet to load.
  (void)sceneId;
}

void World::ReleaseSceneSheet(int sceneId) { (void)sceneId; }

void World::PlaySe(int effect) {
  // Sound effects arrive with the sound tables.
  (void)effect;
}

void World::ApplyVolumes() {
  // Music volume: percent of the option, halved, silent when muted.
  const int percent = system.image.musicVolume;
  int v = int(percent / 100.0 * 255);
  if (percent > 0 && v == 0) v = 1;
  if (system.image.mute & 1) v = 0;
  platform->SetMusicVolume(int(v * 0.5));
}

void World::DrawFrameRate() {
  platform->DrawDebugText(1233, 0, std::to_string(frameRate.measured), Platform::Color(255, 255, 255));
}

}  // namespace qel
