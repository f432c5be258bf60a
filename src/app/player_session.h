// What the windowed game keeps of a player's session: the session's input as a replay script
// (always in memory; with --record also in a file as it goes), the records as they were when it
// started, a copy of both for a bug report on F10 or when the program crashes, and F11's
// screenshots.
#pragma once

#include <cstdint>  // the seed
#include <ostream>  // the lines the player reads
#include <string>   // paths

#include "app/save_location.h"
#include "app/session_log.h"
#include "platform/session_report.h"

namespace qel {

class Game;
class Platform;
struct World;

class PlayerSession {
 public:
  // Reads the records of the platform's save folder as they are now and hooks itself into the
  // game's frames, the platform's message boxes and the F10 and F11 keys. `out` gets one line for
  // each thing kept.
  PlayerSession(Platform& platform, World& world, Game& game, const std::string& gameRoot, const UserFolders& user,
                uint64_t seed, std::ostream& out, std::ostream& err);
  ~PlayerSession();
  PlayerSession(const PlayerSession&) = delete;
  PlayerSession& operator=(const PlayerSession&) = delete;

  // Also writes the script to `path` as it goes. False, with the reason in `why`, when the file
  // cannot be made or holds something else than a recording. Should the file stop taking the
  // script (a full disk), the player is told at once, on standard error and in the game, and the
  // whole session is kept in the reports folder when it ends, as F10 keeps it.
  bool RecordTo(const std::string& path, std::string* why = nullptr) { return log_.StreamTo(path, why); }
  // From now on a crash keeps the session in the reports folder.
  void WatchForCrash();
  // Keeps the session so far, ending on `frame`, in a new folder of the reports folder; its path,
  // or "" when it could not be written.
  std::string Keep(int frame);
  // A screenshot of the frame as drawn so far into the screenshot folder; its path, or "".
  std::string Screenshot();
  // The session ended after `frame`. When its recording could not be written, the whole session
  // is kept as F10 keeps it; that folder, else "".
  std::string Finish(int frame);

  const SessionLog& log() const { return log_; }

 private:
  SessionReport ReportIn(const std::string& folder) const;

  Platform& platform_;
  World& world_;
  Game& game_;
  std::string gameRoot_;
  std::string gameName_;
  UserFolders user_;
  std::ostream& out_;
  std::ostream& err_;
  SessionLog log_;
  std::vector<SessionReport::Record> records_;
  SessionReport crashReport_;
  bool watching_ = false;
};

}  // namespace qel
