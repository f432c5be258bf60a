// Fuzz target: the replay input-script reader (qel-tool run --input), fed as a whole script.
#include <cstddef>      // size_t
#include <cstdint>      // uint8_t
#include <string>       // the error line
#include <string_view>  // the input as script text

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::InputScript script;
  std::string why;
  const bool parsed = script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &why);
  // A refused script always says which line; an accepted one says nothing.
  if (parsed != why.empty()) __builtin_trap();
  if (!parsed && why.rfind("line ", 0) != 0) __builtin_trap();
  for (int frame : {0, 1, 3, 2147483647}) {
    for (const qel::InputEvent& e : script.EventsAt(frame)) {
      if (e.kind == qel::InputEvent::Kind::kKeyDown && e.key < 0) __builtin_trap();
    }
  }
  return 0;
}
