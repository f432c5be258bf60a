// Small text helpers of the economy rules: filling the game's printf-style templates and queuing
// the lines characters say.
#pragma once

#include <cstdint>           // int64_t numbers
#include <initializer_list>  // template arguments
#include <string>            // results (Shift-JIS)
#include <string_view>       // templates

namespace qel {

struct World;

// Replaces each "%d" and "%s" of a Shift-JIS template, in order, with the next argument. Shift-JIS
// never uses '%' as the second byte of a character, so the bytes can be scanned directly.
std::string FillText(std::string_view sjisTemplate, std::initializer_list<std::string_view> args);
// A number as the templates print it with "%d".
std::string ToText(int64_t value);
// The UTF-8 text in the game's Shift-JIS.
std::string ToSjis(const World& world, std::string_view utf8);
// Queues a conversation line that character `speaker` says with face 1 (text in UTF-8).
void SayLine(World& world, int speaker, std::string_view utf8);

}  // namespace qel
