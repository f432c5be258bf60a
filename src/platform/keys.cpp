#include <array>        // name table
#include <string_view>  // names

#include "platform/platform.h"

namespace qel {
namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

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
constexpr int kLetterRowStart[] = {key::kQ, key::kA, key::kZ};

}  // namespace

int KeyCodeFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c >= '1' && c <= '9') return key::k1 + (c - '1');
    if (c == '0') return key::k0;
    for (int row = 0; row < 3; ++row) {
      const size_t at = kLetterRows[row].find(c);
      if (at != std::string_view::npos) return kLetterRowStart[row] + int(at);
    }
  }
  for (const NamedKey& k : kNamedKeys)
    if (k.name == name) return k.code;
  return -1;
}

}  // namespace qel
