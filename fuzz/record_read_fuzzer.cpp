// Reads a record file from the fuzz input the way the game does (and `qel-tool record dump`, which
// prints an accepted record as JSON).
//
// The first input byte picks the record. With bit 7 clear, bit 0 chooses the player or the system
// record. With bit 7 set it is a small record of 8 + (bits 0 to 5) bytes, and with bit 6 also set
// the harness writes the right record length and digest into the file first: real records are far
// longer than the inputs libFuzzer tries, and the paths behind a valid digest should be reached
// too. The rest of the input is the file.
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t input
#include <memory>   // the records, allocated once
#include <span>     // the file bytes
#include <string>   // repaired files
#include <vector>   // small records of exact size

#include "save/player_record.h"
#include "save/record_file.h"
#include "save/record_json.h"
#include "save/sha256.h"
#include "save/system_record.h"

namespace {

using qel::RecordStatus;

void ReadPlayer(std::span<const uint8_t> file) {
  static const auto player = std::make_unique<qel::GadgetFilePlayer>();
  if (qel::ParseRecord(file, &player->image, int32_t(sizeof player->image), qel::kPlayerMagic) ==
      RecordStatus::kValid) {
    qel::PlayerRecordJson(*player);
  }
}

void ReadSystem(std::span<const uint8_t> file) {
  static const auto system = std::make_unique<qel::GadgetFileSystem>();
  if (qel::ParseRecord(file, &system->image, int32_t(sizeof system->image), qel::kSystemMagic) ==
      RecordStatus::kValid) {
    qel::SystemRecordJson(*system);
  }
}

// Puts the right record length and digest into a copy of the file when its header and image are
// all there.
std::string RepairLengthAndDigest(std::span<const uint8_t> file, int32_t length) {
  std::string copy(file.begin(), file.end());
  const size_t digestAt = qel::kPlayerMagic.size() + 4;
  const size_t lengthAt = digestAt + size_t(qel::kRecordDigestLength);
  const size_t header = lengthAt + 4;
  if (copy.size() >= header + size_t(length)) {
    for (int i = 0; i < 4; ++i) copy[lengthAt + size_t(i)] = char(uint32_t(length) >> (8 * i));
    const std::string digest = qel::Sha256Hex(copy.data() + header, size_t(length));
    copy.replace(digestAt, digest.size(), digest);
  }
  return copy;
}

void ReadSmall(std::span<const uint8_t> file, uint8_t mode) {
  const int32_t length = 8 + (mode & 0x3F);
  std::vector<uint8_t> record(static_cast<size_t>(length));  // exact size, so AddressSanitizer sees any overrun
  if (mode & 0x40) {
    const std::string repaired = RepairLengthAndDigest(file, length);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(repaired.data()), repaired.size());
    qel::ParseRecord(bytes, record.data(), length, qel::kPlayerMagic);
  } else {
    qel::ParseRecord(file, record.data(), length, qel::kPlayerMagic);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::span<const uint8_t> file(data + 1, size - 1);
  switch (mode >> 7 ? 2 : mode % 2) {
    case 0: ReadPlayer(file); break;
    case 1: ReadSystem(file); break;
    default: ReadSmall(file, mode); break;
  }
  return 0;
}
