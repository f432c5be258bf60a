/*
 * Checks what Reset does to player and system record images by filling the whole image with a
 * marker byte, calling Reset, and then comparing byte ranges against zero (cleared), the marker
 * (untouched) or a table of default values. The ranges are written as file-format offsets, so a
 * struct layout that drifts from the format fails here. Player records also hold 130 unit records
 * of 768 bytes that must keep only three start words. For the system record, every byte outside
 * two kept ranges and the default fields must end up zero.
 */
#include <gtest/gtest.h>

#include <cstring>  // memset, memcpy on raw images

#include "save/player_record.h"
#include "save/system_record.h"
#include "save_test_support.h"

namespace qel {
namespace {

// The marker differs from zero and from every default value, so a byte that still holds it after
// Reset was never written.
constexpr uint8_t kFill = 0xAB;

// A half-open byte range [begin, end) of a record image, with a name for failure messages.
struct Range {
  const char* name;
  size_t begin;
  size_t end;
};

// Offsets as the file format states them, independent of the struct declarations.
const Range kPlayerCleared[] = {
    {"byte 8", 8, 9},
    {"story flags", 9, 1009},
    {"scalar block", 1012, 5012},
    {"done marks", 5012, 15012},
    {"bytes at 15,012", 15012, 15112},
    {"bytes at 15,112", 15112, 15147},
    {"departments", 114988, 125988},
    {"tip marks", 133988, 134988},
    {"records at 134,988", 134988, 136988},
    {"goods", 136988, 156988},
    {"offers", 156988, 157288},
    {"materials", 157288, 165288},
};

// These must still hold the marker after Reset.
const Range kPlayerKept[] = {
    {"tag", 0, 4},
    {"invalid flag", 4, 5},
    {"bytes 5 to 7", 5, 8},
    {"bytes 1,009 to 1,011", 1009, 1012},
    {"padding at 15,147", 15147, 15148},
    {"int32 pairs at 125,988", 125988, 133988},
    {"purchasing destinations", 165288, 165768},
};

const uint8_t* Bytes(const void* image) { return static_cast<const uint8_t*>(image); }

// Index of the first byte in [begin, end) that is not `value`, or `end`.
size_t FirstOther(const uint8_t* bytes, size_t begin, size_t end, uint8_t value) {
  for (size_t i = begin; i < end; ++i) {
    if (bytes[i] != value) return i;
  }
  return end;
}

TEST(PlayerRecordReset, ClearsTheGameBlocksAndKeepsTheRest) {
  auto player = test::NewPlayer();
  std::memset(&player->image, kFill, sizeof player->image);
  player->Reset();
  const uint8_t* bytes = Bytes(&player->image);
  for (const Range& r : kPlayerCleared) {
    // FirstOther returns end when the whole range matches, so a failure prints the offset of the
    // first stray byte.
    EXPECT_EQ(FirstOther(bytes, r.begin, r.end, 0), r.end) << r.name << " not cleared";
  }
  for (const Range& r : kPlayerKept) {
    EXPECT_EQ(FirstOther(bytes, r.begin, r.end, kFill), r.end) << r.name << " changed";
  }
}

TEST(PlayerRecordReset, UnitRecordsHoldOnlyTheirStartWords) {
  auto player = test::NewPlayer();
  std::memset(&player->image, kFill, sizeof player->image);
  player->Reset();
  // One unit record as Reset must leave it: zero except three int32 words at byte 528, copied in
  // host byte order as int32 fields store them.
  uint8_t expected[768] = {};
  const int32_t startWords[3] = {1, 5, 5};
  std::memcpy(expected + 528, startWords, sizeof startWords);
  // 130 records of 768 bytes from 15,148 end at 114,988, exactly where the departments block in
  // kPlayerCleared begins.
  for (int unit = 0; unit < 130; ++unit) {
    const uint8_t* record = Bytes(&player->image) + 15148 + 768 * unit;
    ASSERT_EQ(std::memcmp(record, expected, sizeof expected), 0) << "unit " << unit;
  }
}

struct SystemDefault {
  const char* name;
  size_t offset;
  // Tells ReadField whether to read a single byte or an int32.
  int size;  // 1 byte or 4 (int32)
  int32_t value;
};

const SystemDefault kSystemDefaults[] = {
    {"music volume", 32, 4, 20},        {"effect volume", 36, 4, 20},     {"pad button 31", 132, 4, 0},
    {"pad button 32", 136, 4, 1},       {"pad button 33", 140, 4, 2},     {"pad button 34", 144, 4, 3},
    {"pad button 35", 148, 4, 4},       {"pad button 36", 152, 4, 5},     {"pad button 40", 168, 4, 1},
    {"game speed", 204, 4, 1},          {"byte 4,009", 4009, 1, 1},       {"level-up messages", 4020, 1, 1},
    {"item messages", 4021, 1, 1},      {"departures", 4022, 1, 1},       {"funds shortage", 4023, 1, 1},
    {"unit messages", 4024, 1, 1},      {"heroine", 4026, 1, 1},          {"hit sound", 4028, 1, 1},
    {"frame rate display", 4029, 1, 1},
};

int32_t ReadField(const uint8_t* bytes, const SystemDefault& field) {
  // A one-byte field reads as 0 to 255, so the marker 0xAB reads as 171 and can never equal a
  // default.
  if (field.size == 1) return bytes[field.offset];
  int32_t value;
  // memcpy reads the four bytes in host order without assuming the offset is aligned.
  std::memcpy(&value, bytes + field.offset, 4);
  return value;
}

TEST(SystemRecordReset, WritesTheDefaultOptions) {
  auto system = test::NewSystem();
  std::memset(&system->image, kFill, sizeof system->image);
  system->Reset();
  for (const SystemDefault& field : kSystemDefaults) {
    EXPECT_EQ(ReadField(Bytes(&system->image), field), field.value) << field.name;
  }
}

// True when offset lies inside any default field; for example, 33 falls in music volume's bytes 32
// to 35, so the zero check skips it.
bool IsDefaultByte(size_t offset) {
  for (const SystemDefault& field : kSystemDefaults) {
    if (offset >= field.offset && offset < field.offset + size_t(field.size)) return true;
  }
  return false;
}

// Restoring defaults clears the read marks with every other carried-over array, but not the
// 10,000 bytes at 15,008 nor the remembered skills.
TEST(SystemRecordReset, ClearsEverythingButTheUninterpretedBytesAndRememberedSkills) {
  auto system = test::NewSystem();
  std::memset(&system->image, kFill, sizeof system->image);
  system->Reset();
  const uint8_t* bytes = Bytes(&system->image);
  const Range kept[] = {{"bytes at 15,008", 15008, 25008}, {"remembered skills", 38008, 40088}};
  for (const Range& r : kept) {
    EXPECT_EQ(FirstOther(bytes, r.begin, r.end, kFill), r.end) << r.name << " changed";
  }
  // ASSERT stops at the first stray byte instead of reporting thousands. The kept bounds on the
  // next line repeat the table above, so changing a range means changing both.
  for (size_t i = 0; i < sizeof system->image; ++i) {
    const bool inKept = (i >= 15008 && i < 25008) || (i >= 38008 && i < 40088);
    if (inKept || IsDefaultByte(i)) continue;
    ASSERT_EQ(bytes[i], 0) << "byte " << i << " not cleared";
  }
}

}  // namespace
}  // namespace qel
