/*
 * Converts key names to key codes and back, and pad-bit names to pad bits and back, all through
 * fixed tables searched in order. KeyCodeFromName tries a single character first (case-insensitive
 * letters and digits), then the named-key table, then the "KEY_0x" form with two hex digits.
 * KeyName searches the same sources and falls back to that hex form, built from the code's low
 * eight bits.
 */
#include <array>        // name table
#include <charconv>     // KEY_0xNN codes
#include <string>       // names made up
#include <string_view>  // names

#include "platform/platform.h"

namespace qel {
namespace {

// Several names may share one code, as ESC and ESCAPE or RETURN and ENTER.
struct NamedKey {
  std::string_view name;
  int code;
};

// The search is linear and in order, so for a code with two names KeyName returns the first
// listed, "ESCAPE" rather than "ESC". F2–F5 and F7–F10 are offsets from kF1.
constexpr std::array kNamedKeys = {
    NamedKey{"ESCAPE", key::kEscape}, NamedKey{"ESC", key::kEscape},     NamedKey{"F1", key::kF1},
    NamedKey{"F2", key::kF1 + 1},     NamedKey{"F3", key::kF1 + 2},      NamedKey{"F4", key::kF1 + 3},
    NamedKey{"F5", key::kF1 + 4},     NamedKey{"F6", key::kF6},          NamedKey{"F7", key::kF1 + 6},
    NamedKey{"F8", key::kF1 + 7},     NamedKey{"F9", key::kF1 + 8},      NamedKey{"F10", key::kF1 + 9},
    NamedKey{"F11", key::kF11},       NamedKey{"F12", key::kF12},        NamedKey{"LCTRL", key::kLControl},
    NamedKey{"RCTRL", key::kRControl}, NamedKey{"LSHIFT", key::kLShift}, NamedKey{"RSHIFT", key::kRShift},
    NamedKey{"LALT", key::kLAlt},     NamedKey{"RALT", key::kRAlt},      NamedKey{"UP", key::kUp},
    NamedKey{"DOWN", key::kDown},     NamedKey{"LEFT", key::kLeft},      NamedKey{"RIGHT", key::kRight},
    NamedKey{"RETURN", key::kReturn}, NamedKey{"ENTER", key::kReturn},   NamedKey{"SPACE", key::kSpace},
    NamedKey{"TAB", key::kTab},       NamedKey{"BACKSPACE", key::kBack}, NamedKey{"HOME", key::kHome},
    NamedKey{"END", key::kEnd},       NamedKey{"PAGEUP", key::kPageUp},  NamedKey{"PAGEDOWN", key::kPageDown},
    NamedKey{"INSERT", key::kInsert}, NamedKey{"DELETE", key::kDelete},
};

// Letters in the order of their keys' codes, row by row.
constexpr std::string_view kLetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Each row's letters have consecutive codes starting here, so 'W' is kQ + 1 and 'S' is kA + 1.
constexpr int kLetterRowStart[] = {key::kQ, key::kA, key::kZ};

// Followed by exactly two hex digits, as in "KEY_0x1D".
constexpr std::string_view kCodePrefix = "KEY_0x";
struct NamedPadBit {
  std::string_view name;
  int bit;
};

// A through RS are kButton1 shifted left by 0 to 9; the four directions use the pad constants.
constexpr std::array kNamedPadBits = {
    NamedPadBit{"A", pad::kButton1 << 0},  NamedPadBit{"B", pad::kButton1 << 1},     NamedPadBit{"X", pad::kButton1 << 2},
    NamedPadBit{"Y", pad::kButton1 << 3},  NamedPadBit{"LB", pad::kButton1 << 4},    NamedPadBit{"RB", pad::kButton1 << 5},
    NamedPadBit{"BACK", pad::kButton1 << 6}, NamedPadBit{"START", pad::kButton1 << 7}, NamedPadBit{"LS", pad::kButton1 << 8},
    NamedPadBit{"RS", pad::kButton1 << 9}, NamedPadBit{"UP", pad::kUp},             NamedPadBit{"DOWN", pad::kDown},
    NamedPadBit{"LEFT", pad::kLeft},       NamedPadBit{"RIGHT", pad::kRight},
};

}  // namespace

// Returns the first name whose bit overlaps `bit`, so a mask holding several bits is named by the
// earliest one in table order; empty when none overlap.
std::string_view PadBitName(int bit) {
  for (const NamedPadBit& b : kNamedPadBits)
    if ((b.bit & bit) != 0) return b.name;
  return "";
}

// The match is exact and case-sensitive, and 0 for an unknown name means no bit.
int PadBitFromName(std::string_view name) {
  for (const NamedPadBit& b : kNamedPadBits)
    if (b.name == name) return b.bit;
  return 0;
}

int KeyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // Only single characters are folded to capitals; longer names must match the table exactly.
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    // '1' to '9' map to consecutive codes from k1; '0' has its own code.
    if (c >= '1' && c <= '9') return key::k1 + (c - '1');
    if (c == '0') return key::k0;
    for (int row = 0; row < 3; ++row) {
      const size_t at = kLetterRows[row].find(c);
      if (at != std::string_view::npos) return kLetterRowStart[row] + int(at);
    }
  }
  for (const NamedKey& k : kNamedKeys)
    if (k.name == name) return k.code;
  // The size check demands exactly two digits, and the whole rest must parse as hex, so "KEY_0x1G"
  // falls through to -1.
  if (name.size() == kCodePrefix.size() + 2 && name.substr(0, kCodePrefix.size()) == kCodePrefix) {
    int code = 0;
    const char* digits = name.data() + kCodePrefix.size();
    const auto [end, ec] = std::from_chars(digits, name.data() + name.size(), code, 16);
    if (ec == std::errc() && end == name.data() + name.size()) return code;
  }
  // -1 marks a name that no table or form matches.
  return -1;
}

std::string KeyName(int code) {
  for (const NamedKey& k : kNamedKeys)
    if (k.code == code) return std::string(k.name);
  for (int row = 0; row < 3; ++row) {
    const int at = code - kLetterRowStart[row];
    if (at >= 0 && at < int(kLetterRows[row].size())) return std::string(1, kLetterRows[row][size_t(at)]);
  }
  // k0 ends the digit range, so that code alone gives '0'; the others count up from '1'.
  if (code >= key::k1 && code <= key::k0) return std::string(1, code == key::k0 ? '0' : char('1' + code - key::k1));
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Any other code is written from its low eight bits, so 0x1D gives "KEY_0x1D", which
  // KeyCodeFromName reads back as 0x1D.
  return std::string(kCodePrefix) + kHex[(code >> 4) & 15] + kHex[code & 15];
}

}  // namespace qel
