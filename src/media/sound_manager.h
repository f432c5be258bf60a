// Music and sound effects: one SoundManager, owned by the world, plays the tracks of bgm.txt and
// the effects of se.txt (Ogg Vorbis files loaded on first use), remembers the current track and
// where each stopped track left off, and applies the volume options of the system record.
#pragma once

#include <cstdint>  // int32_t

namespace qel {

class Platform;
class GadgetFileSystem;
struct MasterTables;

// Platform volume 0..255 of an option percent: trunc(percent / 100 x 255), at least 1 for a
// percent above 0, and 0 when muted.
int PlatformVolume(int percent, bool muted);

class SoundManager {
 public:
  // Binds the manager to the options and tables and releases every sound handle (start-up).
  void Setup(Platform& platform, GadgetFileSystem& system, MasterTables& tables);

  // Plays track n looped (0 stops all music). The current track is not restarted. `restart`
  // false continues a track where it was last stopped.
  void PlayBgm(int track, bool restart);
  // Stops a track (or every track, and forgets the current one, for -1), keeping its position.
  void StopBgm(int track);
  // Plays effect n once from the start, at the effect volume times `factor`.
  void PlaySe(int effect, double factor = 1.0);
  // Applies the music volume option (and the mute flag) to the music and the current track.
  void ApplyVolumes();
  // Releases every effect handle, then restarts the current track from the start.
  void ReleaseAll();

  // The track now playing, 0 for none.
  int currentTrack() const { return currentTrack_; }
  // The platform volume an effect plays at (row volume, option, mute, factor).
  int EffectVolume(int effect, double factor) const;
  // The platform volume of the current track.
  int TrackVolume(int track) const;

 private:
  bool Muted() const;

  Platform* platform_ = nullptr;
  GadgetFileSystem* system_ = nullptr;
  MasterTables* tables_ = nullptr;
  int32_t currentTrack_ = 0;
};

}  // namespace qel
