// The record file format and the crash-safe way it is written.
//
// File layout (integers little-endian):
//   0        magic, ASCII, no terminator ("QEL.02.00" player records, "QEL.03.00" the system record)
//   9        digest length n (int32), 64
//   13       digest: SHA-256 of the record image as 64 lowercase hexadecimal characters
//   13 + n   record length m (int32): 165,768 player, 44,988 system
//   17 + n   the record image (m bytes)
//
// Writing never touches the old file until the new one is complete on disk: the bytes go to
// "<name>.tmp" in the same directory, which is flushed, fsynced and renamed over the target, and
// then the directory is fsynced. A crash or power cut at any point leaves either the old file or
// the new one. When a step before the rename fails the player sees "データの書き込みに失敗しました。",
// the old file stays as it was and the game goes on; when only the folder flush after the rename
// fails, the new file is in place and the player is told that instead.
//
// Reading checks the header first: the magic, a digest length of at most 64 and a record length
// equal to the record's size. A file that fails there (or is shorter than its header) is rejected
// before anything more is read, so nothing is ever read past a buffer and a file of another kind
// or release never lands on the record. The image is then read straight over the caller's record
// and its digest checked; after a rejected read the record may hold the file's image, so every
// caller resets it.
#pragma once

#include <cstdint>      // int32 lengths
#include <span>         // in-memory files
#include <string>       // paths
#include <string_view>  // names and magic

#include "platform/platform.h"

namespace qel {

inline constexpr std::string_view kPlayerMagic = "QEL.02.00";
inline constexpr std::string_view kSystemMagic = "QEL.03.00";
inline constexpr int32_t kRecordDigestLength = 64;
inline constexpr std::string_view kSaveDirectory = "save";
inline constexpr std::string_view kWriteFailedText = "データの書き込みに失敗しました。";
inline constexpr std::string_view kWriteFailedCaption = "Velnora";
// Shown when the new file is in place but its folder could not be flushed to the disk.
inline constexpr std::string_view kWriteNotFlushedText = "データを書き込みましたが、ディスクへの反映を確認できませんでした。";

// Why a read accepted or rejected a file.
enum class RecordStatus {
  kValid,
  kMissing,           // no such file
  kNoFolder,          // no such file, since a part of the folder's path is a file, not a folder
  kUnreadable,        // exists but cannot be opened or read
  kShortHeader,       // ends inside the magic, the lengths or the digest
  kBadDigestLength,   // digest length negative or above 64
  kBadRecordLength,   // record length other than the record's size
  kShortRecord,       // ends inside the record image
  kWrongMagic,
  kWrongDigest,
  kFlaggedInvalid,    // digest fits, but the image's invalid flag is set
};

// One line saying what the status means ("digest does not match the record").
const char* RecordStatusText(RecordStatus status);

// Bytes of the header in front of a record image carrying this magic.
inline constexpr int32_t RecordHeaderSize(std::string_view magic) {
  return int32_t(magic.size()) + 4 + kRecordDigestLength + 4;
}

// Checks a whole file held in memory and copies its record image over `record`.
RecordStatus ParseRecord(std::span<const uint8_t> file, void* record, int32_t length, std::string_view magic);

// Opens `path` read-only when it is a regular file; -1 (errno set, EINVAL for a FIFO, device or
// directory) otherwise. Never blocks, so a FIFO under a record's name cannot hang a reader.
int OpenRecordForReading(const std::string& path);

// Reads and checks the file at `path` into `record` (standard file functions, no archives). Only a
// regular file is read; anything else is kUnreadable.
RecordStatus ReadRecordFile(const std::string& path, void* record, int32_t length, std::string_view magic);

// The complete file for a record image: header and image, as it is written to disk.
std::string EncodeRecordFile(const void* record, int32_t length, std::string_view magic);

// What a write achieved.
enum class WriteOutcome {
  kWritten,     // the new file is in place and on the disk
  kNotFlushed,  // the new file is in place, but its folder could not be flushed
  kFailed,      // nothing changed: the old file is untouched
};

// The message box text for an outcome; empty when there is nothing to report.
std::string_view WriteOutcomeText(WriteOutcome outcome);

// Writes the record crash-safely to `path`.
WriteOutcome WriteRecordFileOutcome(const std::string& path, const void* record, int32_t length, std::string_view magic);
// The same; true when the new file is in place.
bool WriteRecordFile(const std::string& path, const void* record, int32_t length, std::string_view magic);

// The two halves of WriteRecordFile, for a caller that has work to do between the new file being
// complete on disk (as "<path>.tmp") and its taking the name: the first writes and syncs the
// temporary file (nothing under `path` changes), the second renames it over `path` and syncs the
// directory. Each removes the temporary file when it fails.
inline std::string TemporaryPathOf(const std::string& path) { return path + ".tmp"; }
bool WriteRecordTemporaryFile(const std::string& path, const void* record, int32_t length, std::string_view magic);
WriteOutcome CommitRecordTemporaryFile(const std::string& path);

// Creates `path` as a new file holding `bytes` and syncs it: whatever is under the name first (a
// stale file, a link) is removed, never followed. False when it could not be written whole.
bool WriteNewFile(const std::string& path, std::string_view bytes);

// Reads `path` into `bytes` when it is a regular file (not a link, FIFO or device) of exactly
// `size` bytes; false otherwise.
bool ReadRecordSizedFile(const std::string& path, int64_t size, std::string* bytes);

// "<dir>/<name>" joined with "/", where the directory "save" is the platform's save folder (the
// game root's "save" unless the program chose another) and any other directory is under the
// game root.
std::string RecordPath(const Platform& platform, std::string_view dir, std::string_view name);

// Creates the directory when missing, then writes crash-safely; shows the message box of the
// outcome when there is something to report, and returns false when nothing was written.
bool WriteRecord(Platform& platform, std::string_view dir, std::string_view name, const void* record,
                 int32_t length, std::string_view magic);

// Moves a rejected record file aside to "<path>.damaged-N" (the first N from 1 whose name is free;
// no existing file is ever replaced) and returns the new path, or "" when it could not be moved.
std::string KeepDamagedRecordFile(const std::string& path);

// WriteRecord in two halves (see WriteRecordTemporaryFile); each shows the message box of its
// outcome when there is something to report and returns false when nothing was written.
bool WriteRecordTemporary(Platform& platform, std::string_view dir, std::string_view name, const void* record,
                          int32_t length, std::string_view magic);
bool CommitRecordTemporary(Platform& platform, std::string_view dir, std::string_view name);

// Reads and checks a record file; false when it is missing or rejected (the caller resets).
bool ReadRecord(Platform& platform, std::string_view dir, std::string_view name, void* record, int32_t length,
                std::string_view magic);

}  // namespace qel
