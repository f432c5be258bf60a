// A tiny streaming JSON writer for state dumps and tool output (no allocation beyond the text).
#pragma once

#include <cstdint>      // int64_t
#include <cstdio>       // snprintf
#include <string>       // output
#include <string_view>  // keys and values

namespace qel {

class JsonWriter {
 public:
  void BeginObject() { Separate(), out_ += '{', first_ = true; }
  void EndObject() { out_ += '}', first_ = false; }
  void BeginArray() { Separate(), out_ += '[', first_ = true; }
  void EndArray() { out_ += ']', first_ = false; }
  void Key(std::string_view k) {
    Separate();
    Quote(k);
    out_ += ':';
    first_ = true;  // the value follows without a comma
  }
  void Int(int64_t v) { Separate(), out_ += std::to_string(v); }
  void Bool(bool v) { Separate(), out_ += v ? "true" : "false"; }
  void String(std::string_view s) { Separate(), Quote(s); }
  // Pastes an already formed JSON value.
  void Raw(std::string_view json) { Separate(), out_ += json; }
  // A key with its value, in one call.
  void Field(std::string_view k, int64_t v) { Key(k), Int(v); }
  void Field(std::string_view k, int32_t v) { Key(k), Int(v); }
  void Field(std::string_view k, bool v) { Key(k), Bool(v); }
  void Field(std::string_view k, std::string_view v) { Key(k), String(v); }
  void Field(std::string_view k, const char* v) { Key(k), String(v); }  // not the bool overload
  const std::string& str() const { return out_; }

 private:
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Quote(std::string_view s) {
    out_ += '"';
    for (char c : s) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out_ += buf;
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
  bool first_ = true;
};

}  // namespace qel
