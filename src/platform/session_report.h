// A session kept for a bug report: one folder holding the session's input as a replay script and
// the records as they were when the session started, ready for `qel-tool run`.
//
// The player asks for one with a key; a crash (a fatal signal) writes one by itself. The writer
// uses only calls that are safe inside a signal handler (mkdir, open, write, close), and every
// path and text it needs is made before it runs.
#pragma once

#include <atomic>   // the script's length and last frame, as the game leaves them
#include <cstdint>  // record bytes
#include <string>   // paths
#include <vector>   // records

namespace qel {

struct SessionReport {
  // The folder to make; its parent must exist or be makeable one level up at most.
  std::string folder;
  // The script: its bytes (never moved while the game runs), its length and the frame to end on.
  const char* script = nullptr;
  const std::atomic<size_t>* scriptLength = nullptr;
  const std::atomic<int>* lastFrame = nullptr;
  // The record files as they were at the start, by file name.
  struct Record {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Record> records;
  // README.txt's text: how to replay it.
  std::string readme;
};

// The record files (*.dat) of a save folder as they are now.
std::vector<SessionReport::Record> ReadRecordFiles(const std::string& saveFolder);

// Writes the report's folder: input.txt (the script and an "end" line on the last frame),
// save/ with the records, README.txt. False when the folder or a file cannot be written.
bool WriteSessionReport(const SessionReport& report);

// Writes `report` (into its folder) when the program dies of a fatal signal (segmentation fault,
// bus error, arithmetic fault, illegal instruction, abort), prints its folder on standard error,
// then lets the signal take its usual course. The report must outlive the program; the handler
// reaches it through the one pointer it can see. nullptr stops watching.
void WatchForCrash(const SessionReport* report);

}  // namespace qel
