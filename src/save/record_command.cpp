/*
 * Implements the "record" subcommand by reading at most one player header plus one player image
 * from a regular file, choosing the record kind from its leading magic, and parsing it with the
 * shared record parser. Judge turns the file into a Verdict, in which an empty reason is what
 * marks a valid record. RunRecordCommand then prints either a one-line verify message or a JSON
 * dump, and returns the matching exit status.
 */
#include "save/record_command.h"

#include <unistd.h>  // read, close

#include <algorithm>  // std::equal on the magic
#include <cerrno>     // EINTR
#include <memory>     // heap records (too big for the stack)
#include <ostream>    // output lines
#include <vector>     // the file bytes

#include "save/record_file.h"
#include "save/record_json.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace qel {
namespace {

constexpr int kExitValid = 0;
constexpr int kExitRejected = 1;
constexpr int kExitUsage = 2;

struct Verdict {
  std::string kind;    // "player", "system" or "unknown"
  std::string reason;  // empty when valid
  std::string json;    // the dump of a valid record
};

// At most what the larger record needs; trailing bytes are ignored by the game too.
// Only a regular file is read (a FIFO would wait for a writer forever).
bool ReadFilePrefix(const std::string& path, std::vector<uint8_t>& bytes) {
  const int fd = OpenRecordForReading(path);
  if (fd < 0) return false;
  // With the nine-character magic the header is 9 + 4 + 64 + 4 = 81 bytes, so the buffer is 81
  // bytes plus the player image.
  bytes.resize(size_t(RecordHeaderSize(kPlayerMagic)) + sizeof(PlayerRecordImage));
  size_t got = 0;
  bool failed = false;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // An interrupted read is retried, and 0 means end of file; on an error the bytes read so far
    // are kept but the call reports failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  // Shrinking to the bytes actually read lets a short file be judged by its true length.
  bytes.resize(got);
  return !failed;
}

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

std::string PrintableMagic(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size() && i < kPlayerMagic.size(); ++i) {
    const uint8_t c = bytes[i];
    // Quotes and backslashes also become '?', because this text is placed inside double quotes in
    // the reason.
    text += (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') ? char(c) : '?';
  }
  return text;
}

template <typename Record, typename ToJson>
Verdict Check(const std::vector<uint8_t>& bytes, std::string kind, std::string_view magic, ToJson toJson) {
  auto record = std::make_unique<Record>();
  const RecordStatus status = ParseRecord(bytes, &record->image, int32_t(sizeof record->image), magic);
  // The JSON stays empty, and the record, which may hold the file's image, is freed here.
  if (status != RecordStatus::kValid) return {std::move(kind), RecordStatusText(status), ""};
  return {std::move(kind), "", toJson(*record)};
}

Verdict Judge(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFilePrefix(path, bytes)) return {"unknown", "file cannot be read", ""};
  if (StartsWith(bytes, kPlayerMagic)) {
    return Check<GadgetFilePlayer>(bytes, "player", kPlayerMagic, PlayerRecordJson);
  }
  if (StartsWith(bytes, kSystemMagic)) {
    return Check<GadgetFileSystem>(bytes, "system", kSystemMagic, SystemRecordJson);
  }
  // A file shorter than the magic that matches neither magic gets the short-header reason, not
  // wrong magic.
  if (bytes.size() < kPlayerMagic.size()) return {"unknown", RecordStatusText(RecordStatus::kShortHeader), ""};
  return {"unknown", "wrong magic \"" + PrintableMagic(bytes) + "\" (neither player nor system record)", ""};
}

int Usage(std::ostream& err) {
  err << "usage: qel-tool record verify FILE\n"
         "       qel-tool record dump FILE\n";
  return kExitUsage;
}

}  // namespace

int RunRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2 || (args[0] != "verify" && args[0] != "dump")) return Usage(err);
  const Verdict verdict = Judge(args[1]);
  const bool valid = verdict.reason.empty();
  if (args[0] == "verify") {
    if (valid) out << "valid " << verdict.kind << " record\n";
    else out << "rejected: " << verdict.reason << '\n';
  } else {
    // A rejected dump still prints JSON, built from the kind and the reason.
    out << (valid ? verdict.json : RejectedRecordJson(verdict.kind, verdict.reason)) << '\n';
  }
  return valid ? kExitValid : kExitRejected;
}

}  // namespace qel
