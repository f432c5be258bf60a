// A started game on the fake platform, with helpers for the interface tests.
#pragma once

#include <string>       // texts
#include <string_view>  // UTF-8 literals

#include "app_fixture.h"
#include "platform/sjis.h"

namespace qel::testing {

class UiFixture : public GameFixture {
 protected:
  // A UTF-8 literal as the game holds it.
  static std::string Sjis(std::string_view utf8) { return Utf8ToSjis(utf8); }
  // How often sound effect `effect` has been played (it is loaded on its first play).
  int SePlays(int effect) const {
    const int handle = world->tables.se[size_t(effect)].handle;
    return handle > 0 ? platform->CountCalls("PlaySound " + std::to_string(handle) + " once") : 0;
  }
  // Gives picture `id` a loaded image of w x h on `sheet`; returns its handle.
  int GivePicture(int id, int w, int h, int sheet) {
    ImageRow& row = world->tables.images[size_t(id)];
    row.used = true;
    row.id = id;
    row.width = w;
    row.height = h;
    row.sheet = sheet;
    row.handle = platform->LoadImage("picture");
    return row.handle;
  }
  // Recorded calls that start with `prefix`, in order.
  std::vector<std::string> Calls(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : platform->calls)
      if (c.starts_with(prefix)) out.push_back(c);
    return out;
  }
};

}  // namespace qel::testing
