// Turns the sample game's authored texts (UTF-8, LF) into the form the game reads (code page 932,
// CR LF).
//
// usage: convert_text SOURCE OUTPUT
// Fails with a message "SOURCE:LINE:COLUMN: ..." and a non-zero exit status when the source is not
// valid UTF-8 or holds a character that has no Shift-JIS form; the output is then not written, so
// the build stops instead of shipping a '?' in a line of dialogue.
#include <cstdio>      // messages
#include <filesystem>  // output folders and the atomic rename
#include <fstream>     // reading the source, writing the output
#include <iterator>    // reading the whole source
#include <optional>    // a failed decode
#include <string>      // texts and paths
#include <string_view> // decoding

#include "platform/sjis.h"

namespace {

// One decoded character: its code point and how many bytes of UTF-8 it took.
struct Decoded {
  char32_t code = 0;
  size_t length = 0;
};

// Decodes the UTF-8 character at the start of `text`; nothing for a malformed sequence.
std::optional<Decoded> DecodeUtf8(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return std::nullopt;
  char32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  return Decoded{code, length};
}

// Converts the whole text; on failure prints where and returns false.
bool ConvertText(const std::string& sourceName, std::string_view text, std::string& out) {
  qel::SjisConverter converter;
  int line = 1;
  int column = 1;
  // Some editors start a UTF-8 file with a byte order mark; it is no character of the text.
  size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (at < text.size()) {
    const std::optional<Decoded> decoded = DecodeUtf8(text.substr(at));
    if (!decoded) {
      std::fprintf(stderr, "%s:%d:%d: error: the text is not valid UTF-8\n", sourceName.c_str(), line, column);
      return false;
    }
    const char32_t code = decoded->code;
    if (code == U'\n') {
      out += "\r\n";
      ++line;
      column = 0;
    } else if (code == U'\r') {
      // The authored files use LF; a stray CR would end up doubled, so it is dropped.
    } else {
      const size_t before = out.size();
      if (code <= 0xFFFF) converter.AppendSjis(static_cast<char16_t>(code), out);
      const bool lost = code > 0xFFFF || (out.size() == before + 1 && out.back() == '?' && code != U'?');
      if (lost) {
        std::fprintf(stderr, "%s:%d:%d: error: U+%04X (\"%.*s\") has no Shift-JIS form\n", sourceName.c_str(), line,
                     column, static_cast<unsigned>(code), static_cast<int>(decoded->length), text.data() + at);
        return false;
      }
    }
    at += decoded->length;
    ++column;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: convert_text SOURCE OUTPUT\n");
    return 2;
  }
  const std::string sourceName = argv[1];
  const std::filesystem::path outputPath = argv[2];
  std::ifstream source(sourceName, std::ios::binary);
  if (!source) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", sourceName.c_str());
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  if (!ConvertText(sourceName, text, converted)) return 1;

  // Written beside the output and renamed over it, so a half-written file never looks up to date.
  std::error_code ignored;
  std::filesystem::create_directories(outputPath.parent_path(), ignored);
  const std::filesystem::path temporary = outputPath.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(converted.data(), static_cast<std::streamsize>(converted.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "%s: error: cannot write the file\n", temporary.string().c_str());
      return 1;
    }
  }
  std::error_code renameError;
  std::filesystem::rename(temporary, outputPath, renameError);
  if (renameError) {
    std::fprintf(stderr, "%s: error: %s\n", outputPath.string().c_str(), renameError.message().c_str());
    return 1;
  }
  return 0;
}
