// Writers killed with SIGKILL at random points never leave a damaged or empty record file: after
// every kill the file reads back as the last record known to be complete or a newer one.
//
// The writes are of the system record, the one the game writes most often; player records take
// the same path and are only longer, which would make a thousand rounds slow without testing more.
#include <gtest/gtest.h>
#include <signal.h>    // kill, SIGKILL
#include <sys/wait.h>  // waitpid
#include <unistd.h>    // fork, pipe, _exit

#include <algorithm>   // std::max for kill points
#include <chrono>      // kill points
#include <filesystem>  // choosing the folder, spotting interrupted writes
#include <random>      // kill points
#include <thread>      // sleeping until the kill point

#include "save/record_file.h"
#include "save_test_support.h"

namespace qel {
namespace {

constexpr int kKills = 1000;
constexpr int32_t kLength = int32_t(sizeof(SystemRecordImage));

// Version v of the record: its total frames are v and its visitor count 3v, so a file mixing two
// versions or holding a torn image cannot pass for a whole one even if its digest did.
void StampVersion(GadgetFileSystem& system, int32_t version) {
  system.image.totalFrames = version;
  system.image.visitorsDefeated = 3 * version;
  system.image.readMarks[version % 10000] = 1;
}

// The child: announces its first write on `ready`, then writes newer versions until killed.
[[noreturn]] void WriteVersionsUntilKilled(const std::string& path, GadgetFileSystem& system, int32_t first,
                                           int ready) {
  const char go = 1;
  if (::write(ready, &go, 1) != 1) ::_exit(1);
  for (int32_t version = first;; ++version) {
    StampVersion(system, version);
    WriteRecordFile(path, &system.image, kLength, kSystemMagic);
  }
}

// Where kills land. A write spends most of its time encoding before it touches any file, and how
// long that takes depends on the machine's load, so the kill point follows the writes: a kill that
// came before the file was opened moves the next one later, a kill after a finished write moves it
// earlier. Each kill lands at a random point around that estimate.
class KillPoint {
 public:
  std::chrono::microseconds Next(std::mt19937& random) {
    const int64_t spread = std::max<int64_t>(150, estimate_ / 4);
    std::uniform_int_distribution<int64_t> around(std::max<int64_t>(0, estimate_ - spread), estimate_ + spread);
    return std::chrono::microseconds(around(random));
  }
  void TooEarly() { estimate_ += Step(); }
  void TooLate() { estimate_ = std::max<int64_t>(0, estimate_ - Step()); }

 private:
  int64_t Step() const { return std::max<int64_t>(20, estimate_ / 16); }

  int64_t estimate_ = 300;
};

// Forks a writer, kills it `after` its first write began, and waits for it to be gone.
void KillWriterAfter(const std::string& path, GadgetFileSystem& system, int32_t first,
                     std::chrono::microseconds after) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) WriteVersionsUntilKilled(path, system, first, ready[1]);
  char go;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  std::this_thread::sleep_for(after);
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A killed process loses nothing that already reached the page cache, so what this test proves
// (the file is replaced whole or not at all) does not depend on the disk under it; a memory-backed
// folder keeps a thousand rounds of fsyncs from costing many seconds.
std::string KillTestFolder() {
  std::error_code error;
  return std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
}

TEST(RecordKill, KilledWritersLeaveTheOldOrTheNewRecord) {
  test::TempRoot root(KillTestFolder());
  const std::string path = root.path() + "/save0.dat";
  auto system = test::NewSystem();
  system->Reset();
  StampVersion(*system, 0);
  ASSERT_TRUE(WriteRecordFile(path, &system->image, kLength, kSystemMagic));

  std::mt19937 random(20240601);
  KillPoint killPoint;
  auto loaded = test::NewSystem();
  int32_t lastVersion = 0;
  int interruptedWrites = 0;  // kills that left the temporary file behind
  int newerVersions = 0;      // kills after which the file held a newer record
  for (int kill = 0; kill < kKills; ++kill) {
    KillWriterAfter(path, *system, lastVersion + 1, killPoint.Next(random));
    const bool interrupted = std::filesystem::remove(path + ".tmp");
    if (interrupted) ++interruptedWrites;

    ASSERT_EQ(ReadRecordFile(path, &loaded->image, kLength, kSystemMagic), RecordStatus::kValid)
        << "damaged file after kill " << kill;
    const int32_t version = loaded->image.totalFrames;
    ASSERT_EQ(loaded->image.visitorsDefeated, 3 * version) << "kill " << kill;
    ASSERT_GE(version, lastVersion) << "an older record came back after kill " << kill;
    if (version > lastVersion) {
      ++newerVersions;
      killPoint.TooLate();
    } else if (!interrupted) {
      killPoint.TooEarly();
    }
    lastVersion = version;
  }
  RecordProperty("interrupted_writes", interruptedWrites);
  RecordProperty("newer_versions", newerVersions);
  // The kills must have landed inside writes and after whole ones, or the test proved nothing.
  // The split depends on the machine's load (and on sanitizers), so the floor is modest.
  EXPECT_GT(interruptedWrites, kKills / 50);
  EXPECT_GT(newerVersions, kKills / 50);
}

}  // namespace
}  // namespace qel
