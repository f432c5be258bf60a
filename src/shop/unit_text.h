// Filling the game's message formats. The formats hold "%s" for a text and "%d" for a number;
// both are Shift-JIS, whose second bytes never equal '%', so the placeholders can be found byte by
// byte.
#pragma once

#include <cstdint>           // int64_t numbers
#include <initializer_list>  // the arguments
#include <string>            // the result
#include <string_view>       // format and texts
#include <variant>           // a text or a number

namespace qel {

using FormatArgument = std::variant<std::string_view, int64_t>;

// `format` with its "%s" and "%d" placeholders replaced in order by `arguments`; placeholders
// beyond the arguments stay as they are (a later step may fill a remaining "%s").
inline std::string FillFormat(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  std::string out;
  out.reserve(format.size() + 32);
  auto next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const bool placeholder = format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd');
    if (!placeholder || next == arguments.end()) {
      out += format[i];
      continue;
    }
    if (const auto* text = std::get_if<std::string_view>(&*next)) out += *text;
    else out += std::to_string(std::get<int64_t>(*next));
    ++next;
    ++i;
  }
  return out;
}

}  // namespace qel
