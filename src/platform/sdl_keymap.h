// From the physical keys SDL reports to the game's key numbering (see `namespace key` in platform.h).
#pragma once

namespace qel {

// Game key code (1..255) of an SDL scancode, which is the key's USB HID usage number
// (A = 4, Escape = 41, F12 = 69, left Ctrl = 224, ...); 0 for keys the game has no code for.
int KeyCodeFromScancode(int scancode);

}  // namespace qel
