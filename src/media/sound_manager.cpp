/*
 * Plays music and effects through the platform, using the bgm and se tables and the system
 * record's volume and mute options. Setup stores the three pointers every other method reads
 * through, and it must run first; methods that return early on a null platform_ cover the case
 * where it has not. A row handle of 0 means no load has been tried yet, and a handle that is not
 * positive means there is nothing to play. PlayBgm, StopBgm and ReleaseAll share currentTrack_.
 */
#include "media/sound_manager.h"

#include "data/master_tables.h"
#include "media/media_files.h"
#include "platform/platform.h"
#include "save/system_record.h"

namespace qel {
namespace {

// The music plays at half the platform volume, effects at 70 % of it.
constexpr double kMusicShare = 0.5;
constexpr double kEffectShare = 0.7;

}  // namespace

int PlatformVolume(int percent, bool muted) {
  if (muted) return 0;
  // Example: percent 50 gives 0.5 x 255 = 127.5, truncated to 127.
  int v = int(percent / 100.0 * 255);
  if (percent > 0 && v == 0) v = 1;
  return v;
}

void SoundManager::Setup(Platform& platform, GadgetFileSystem& system, MasterTables& tables) {
  platform_ = &platform;
  system_ = &system;
  tables_ = &tables;
  ReleaseAll();
}

bool SoundManager::Muted() const { return (system_->image.mute & 1) != 0; }

void SoundManager::PlayBgm(int track, bool restart) {
  if (!platform_ || track < 0 || track >= int(tables_->bgm.size())) return;
  // Track 0 goes through StopBgm(-1), which stops every row and clears currentTrack_.
  if (track == 0) return StopBgm(-1);
  if (track == currentTrack_) return;
  // Stopping the old track saves its position before the new one starts.
  if (currentTrack_ != 0) StopBgm(currentTrack_);
  currentTrack_ = track;
  BgmRow& row = tables_->bgm[track];
  if (row.handle == 0) row.handle = platform_->LoadSound(BgmPath(track));
  if (row.handle > 0) {
    platform_->StopSound(row.handle);
    // With restart false the track seeks to the resumePosition that StopBgm saved.
    if (!restart) platform_->SetPlayPosition(row.handle, row.resumePosition);
    // A loopPoint of 0 sets no loop point; loopInMilliseconds picks the unit the value is given
    // in.
    if (row.loopPoint != 0) {
      if (row.loopInMilliseconds != 0)
        platform_->SetLoopPointMs(row.handle, row.loopPoint);
      else
        platform_->SetLoopPointSamples(row.handle, row.loopPoint);
    }
    platform_->PlaySound(row.handle, PlayMode::kLoop, restart);
  }
  ApplyVolumes();
}

void SoundManager::StopBgm(int track) {
  if (!platform_) return;
  auto stop = [&](BgmRow& row) {
    if (row.handle > 0) {
      row.resumePosition = platform_->GetPlayPosition(row.handle);
      platform_->StopSound(row.handle);
      platform_->ReleaseSound(row.handle);
    }
    row.handle = 0;  // a failed load is tried again next time
  };
  if (track == -1) {
    for (BgmRow& row : tables_->bgm) stop(row);
    // Only the -1 form clears currentTrack_. Stopping a single track leaves currentTrack_ as it
    // was, so a later PlayBgm of that same number returns at the currentTrack_ check.
    currentTrack_ = 0;
  } else if (track > 0 && track < int(tables_->bgm.size())) {
    stop(tables_->bgm[track]);
  }
}

int SoundManager::EffectVolume(int effect, double factor) const {
  if (!tables_ || effect < 0 || effect >= int(tables_->se.size())) return 0;
  // Example: option 100, not muted, gives 255, then 255 x 0.7 = 178; a factor of 0.5 gives 89; a
  // row volume of 80 gives 71.
  const int f = int(PlatformVolume(system_->image.effectVolume, Muted()) * kEffectShare);
  if (f <= 0) return 0;
  const int g = int(f * factor);
  const int volume = int(tables_->se[effect].volume / 100.0 * g);
  // Once f is positive the result is at least 1, so a quiet row or a small factor still plays.
  return volume < 1 ? 1 : volume;
}

void SoundManager::PlaySe(int effect, double factor) {
  if (!platform_ || effect < 0 || effect >= int(tables_->se.size())) return;
  SeRow& row = tables_->se[effect];
  if (row.handle == 0) row.handle = platform_->LoadSound(SePath(effect));
  if (row.handle <= 0) return;
  platform_->SetSoundVolume(row.handle, EffectVolume(effect, factor));
  platform_->PlaySound(row.handle, PlayMode::kOnce, true);
}

int SoundManager::TrackVolume(int track) const {
  const int music = int(PlatformVolume(system_->image.musicVolume, Muted()) * kMusicShare);
  // Track 0 or an out-of-range track yields the plain music volume, which ApplyVolumes sends as
  // the global music volume.
  if (track <= 0 || track >= int(tables_->bgm.size())) return music;
  const int percent = tables_->bgm[track].volume;
  // A row percent of 0 or 1 uses the full music volume. Example: music 127 with a row percent of
  // 80 gives 101.
  return percent > 1 ? int(percent / 100.0 * music) : music;
}

void SoundManager::ApplyVolumes() {
  if (!platform_) return;
  platform_->SetMusicVolume(TrackVolume(0));
  if (currentTrack_ > 0 && tables_->bgm[currentTrack_].handle > 0)
    platform_->SetSoundVolume(tables_->bgm[currentTrack_].handle, TrackVolume(currentTrack_));
  // The jingle and voice tables are covered by the same rule, but nothing loads their sounds.
}

void SoundManager::ReleaseAll() {
  if (!platform_) return;
  for (SeRow& row : tables_->se) {
    if (row.handle > 0) platform_->ReleaseSound(row.handle);
    row.handle = 0;
  }
  // StopBgm(-1) zeroes currentTrack_, so the track is saved first so that it can be replayed from
  // the start.
  const int track = currentTrack_;
  if (track == 0) return;
  StopBgm(-1);
  PlayBgm(track, true);
}

}  // namespace qel
