/*
 * Connects one play session to its recording and its reports. The constructor hooks the game's
 * sample, answer, F10 and F11 callbacks into the SessionLog and this object. ReportIn packs the
 * log, the start-time records and a replay README for a folder, which Keep writes, WatchForCrash
 * arms and Finish uses when streaming failed. Each failure goes to out_ or err_ and appears in
 * game as a notice with a shortened path. The destructor unhooks only the crash watch and the
 * answer listener.
 */
#include "app/player_session.h"

#include <cstdlib>     // the home folder, for short paths
#include <cstring>     // strlen
#include <ctime>       // names by date and time
#include <filesystem>  // absolute paths for the replay line

#include "app/game.h"
#include "app/world.h"
#include "data/game_ids.h"
#include "platform/platform.h"

namespace qel {
namespace {

constexpr const char* kVersion = "qel " QEL_VERSION;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A path for the notice's second line (48 half-width characters): the home folder as "~", and a
// longer path cut at the front.
std::string NoticePath(const std::string& path) {
  // For example, with HOME /home/x, /home/x/a/b shows as ~/a/b; the trailing "/" in the test keeps
  // /home/xy from matching.
  constexpr size_t kRoom = 48;
  std::string shown = path;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' && shown.rfind(std::string(home) + "/", 0) == 0)
    shown = "~" + shown.substr(std::strlen(home));
  // A longer path keeps its last 45 characters behind "...", 48 in all.
  if (shown.size() > kRoom) shown = "..." + shown.substr(shown.size() - (kRoom - 3));
  return shown;
}

}  // namespace

PlayerSession::PlayerSession(Platform& platform, World& world, Game& game, const std::string& gameRoot,
                             const UserFolders& user, uint64_t seed, std::ostream& out, std::ostream& err)
    : platform_(platform),
      world_(world),
      game_(game),
      gameRoot_(std::filesystem::absolute(gameRoot).lexically_normal().string()),
      gameName_(GameSaveName(gameRoot)),
      user_(user),
      out_(out),
      err_(err),
      log_(seed, gameName_, kVersion),
      records_(ReadRecordFiles(platform.SaveFolder())) {
  // The callbacks capture this, so they must not run after this object is gone.
  game_.afterSample = [this](int frame) { log_.Sampled(frame, world_.input); };
  platform_.SetAnswerListener([this](int answer) { log_.Answered(game_.frameNumber(), answer); });
  game_.onKeepSessionKey = [this](int frame) { Keep(frame); };
  game_.onScreenshotKey = [this](int) { Screenshot(); };
  log_.onStreamFailed = [this](const std::string& why) {
    err_ << "qel: cannot write the recording " << log_.streamPath() << " (" << why
         << "); it goes on in memory and is kept in the reports folder when the game ends" << std::endl;
    world_.ShowNotice(platform_.Utf8ToSjis("録画ファイルに書き込めません。\n終了時に報告フォルダへ残します。"));
  };
}

PlayerSession::~PlayerSession() {
  if (watching_) qel::WatchForCrash(nullptr);
  platform_.SetAnswerListener(nullptr);
}

SessionReport PlayerSession::ReportIn(const std::string& folder) const {
  SessionReport report;
  report.folder = folder;
  report.script = log_.Data();
  // These point at the log's own counters rather than copying their values.
  report.scriptLength = &log_.Length();
  report.lastFrame = &log_.LastFrame();
  report.records = records_;
  report.readme =
      "A qel session kept for a bug report (" + std::string(kVersion) + ", game '" + gameName_ + "').\n"
      "\n"
      "input.txt is the session's input, frame by frame; save/ holds the records as they were when\n"
      "the session started. Attach the whole folder to the report. On the same game folder, this\n"
      "plays the session again, frame for frame (the replay works on a copy of save/):\n"
      "\n"
      "  qel-tool run --root " + Quoted(gameRoot_) + " --save-dir " + Quoted(folder + "/save") +
      " --input " + Quoted(folder + "/input.txt") + " --state end.json\n";
  return report;
}

void PlayerSession::WatchForCrash() {
  const std::string reports = ReportsFolder(user_);
  if (reports.empty()) return;
  // The crash folder's timed name is fixed when the watch is armed, not when the crash happens.
  crashReport_ = ReportIn(TimedName(reports, gameName_ + "-crash", std::time(nullptr), ""));
  qel::WatchForCrash(&crashReport_);
  watching_ = true;
}

std::string PlayerSession::Keep(int frame) {
  const std::string reports = ReportsFolder(user_);
  if (reports.empty()) {
    out_ << "qel: no folder to keep the session in (no home folder)" << std::endl;
    return {};
  }
  const std::string folder = TimedName(reports, gameName_, std::time(nullptr), "");
  SessionReport report = ReportIn(folder);
  // The kept script ends at `frame` rather than at the log's own last frame.
  std::atomic<int> last{frame};
  report.lastFrame = &last;
  if (!WriteSessionReport(report)) {
    out_ << "qel: could not keep the session in " << folder << std::endl;
    world_.ShowNotice(platform_.Utf8ToSjis("報告用の記録を残せませんでした。\n" + NoticePath(folder)));
    return {};
  }
  out_ << "Session kept for a bug report in " << folder << " (README.txt there says how to replay it)"
       << std::endl;
  world_.ShowNotice(platform_.Utf8ToSjis("報告用にこの回の記録を残しました。\n" + NoticePath(folder)));
  return folder;
}

std::string PlayerSession::Screenshot() {
  const std::string folder = ScreenshotFolder(user_);
  // MakeFolder creates any missing parents with mode 0755.
  if (folder.empty() || !MakeFolder(folder)) {
    out_ << "qel: no folder for screenshots" << (folder.empty() ? "" : " (" + folder + ")") << std::endl;
    world_.ShowNotice(platform_.Utf8ToSjis("スクリーンショットを保存できませんでした。\n" + NoticePath(folder)));
    return {};
  }
  // TimedName adds -2, -3 and so on when a file of that time already exists.
  const std::string path = TimedName(folder, "qel", std::time(nullptr), ".png");
  if (!platform_.SaveScreenshot(path)) {
    out_ << "qel: could not write the screenshot " << path << std::endl;
    world_.ShowNotice(platform_.Utf8ToSjis("スクリーンショットを保存できませんでした。\n" + NoticePath(path)));
    return {};
  }
  // The sound plays only once the file is written.
  world_.PlaySe(ids::se::kCoin);
  out_ << "Screenshot: " << path << std::endl;
  world_.ShowNotice(platform_.Utf8ToSjis("スクリーンショットを保存しました。\n" + NoticePath(path)));
  return path;
}

std::string PlayerSession::Finish(int frame) {
  // When streaming worked, the file already holds the session and nothing extra is kept.
  if (!log_.streamFailed()) {
    log_.Finish(frame);
    return {};
  }
  // The kept folder's script ends on the frame by itself; the one in memory gets its end after.
  const std::string folder = Keep(frame);
  log_.Finish(frame);
  // An empty folder means Keep failed and has already reported why.
  if (!folder.empty()) {
    err_ << "qel: the recording " << log_.streamPath() << " could not be written; the whole session is in "
         << folder << "/input.txt" << std::endl;
  } else {
    err_ << "qel: the recording " << log_.streamPath() << " could not be written, nor kept in a report" << std::endl;
  }
  return folder;
}

}  // namespace qel
