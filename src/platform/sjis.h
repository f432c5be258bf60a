// Conversion between Shift-JIS (code page 932), the game's text encoding, and Unicode.
#pragma once

#include <string>       // results
#include <string_view>  // arguments

namespace qel {

// Bytes that are no valid character become '?'.
std::u16string SjisToUtf16(std::string_view sjis);
std::string SjisToUtf8(std::string_view sjis);
// Characters with no Shift-JIS form become '?'.
std::string Utf8ToSjis(std::string_view utf8);
// True when every byte sequence of the text is a valid Shift-JIS character.
bool IsValidSjis(std::string_view sjis);

}  // namespace qel
