/*
 * Reads a replay script file into memory with a size cap, then parses it line by line into
 * per-frame input events, an optional seed and an optional end frame. ReadInputScriptFile only
 * checks the file and loads its bytes, and InputScript::Parse turns that text into a map from
 * frame number to events. Within each frame, events keep script order. A click is spread over two
 * frames: its move and press go at the named frame and its release goes three frames later. Parse
 * stops at the first bad line and reports that line's number. EventsAt then serves each frame's
 * list to the replay loop.
 */
#include "app/input_script.h"

#include <charconv>  // from_chars
#include <filesystem>  // what kind of file a script is
#include <fstream>   // reading it
#include <limits>    // the last frame number
#include <sstream>   // splitting lines

namespace qel {

bool ReadInputScriptFile(const std::string& path, std::string* text, std::string* why) {
  std::error_code ec;
  // The error_code overload does not throw; a failed status leaves `ec` set and is reported the
  // same as a missing file.
  const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
  if (type == std::filesystem::file_type::not_found || ec) {
    *why = "cannot read it";
    return false;
  }
  // Only regular files and pipes get through, so folders, device files and sockets are turned away
  // before any read.
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo) {
    *why = "is not a regular file or a pipe";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *why = "cannot read it";
    return false;
  }
  text->clear();
  char chunk[65536];
  // The last read of a shorter chunk fails but still sets gcount, so the `|| gcount > 0` keeps
  // that tail; the loop ends when a read returns nothing.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text->append(chunk, size_t(in.gcount()));
    // Checked after each chunk, so an endless pipe stops at most one chunk past the cap;
    // `kMaxInputScriptBytes >> 20` prints 64 for the 64 MB limit.
    if (int64_t(text->size()) > kMaxInputScriptBytes) {
      *why = "is longer than " + std::to_string(kMaxInputScriptBytes >> 20) + " MB, more than any session records";
      text->clear();
      return false;
    }
  }
  return true;
}
namespace {

constexpr int kClickReleaseDelay = 3;  // a click's button comes up three frames after it went down

// The whole word must be a number: "12x" fails because `ptr` stops short of `end`, and "+5" fails
// because from_chars takes no leading plus.
bool ParseInt(const std::string& word, int* out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, *out);
  return ec == std::errc() && ptr == end;
}

bool ParseButton(const std::string& word, int* button) {
  if (word == "left") *button = kMouseLeft;
  else if (word == "right") *button = kMouseRight;
  else return false;
  return true;
}

}  // namespace

bool InputScript::Parse(std::string_view text, std::string* error) {
  std::istringstream lines{std::string(text)};
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    // A '#' anywhere cuts the rest of the line, so an event may carry a trailing comment.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    int frame = 0;
    if (!ParseInt(w[0], &frame) || frame < 0) return fail("bad frame number '" + w[0] + "'");
    if (w.size() < 2) return fail("missing action");
    const std::string& action = w[1];
    InputEvent e;
    // `w` holds the frame, the action and then the arguments, so an action with n arguments needs
    // exactly n + 2 words; extra words are an error.
    auto need = [&](size_t n) { return w.size() == n + 2; };
    if (action == "move" || action == "click") {
      int button = 0;
      // For a click, w[2] is the button, so the coordinates start at w[3]; for a move they start
      // at w[2].
      const size_t xAt = action == "click" ? 3 : 2;
      if (!need(xAt) || !ParseInt(w[xAt], &e.x) || !ParseInt(w[xAt + 1], &e.y) ||
          (action == "click" && !ParseButton(w[2], &button)))
        return fail("usage: " + action + (action == "click" ? " left|right X Y" : " X Y"));
      // The release lands at frame + 3; for frame 2147483645 that would overflow int, so the
      // highest allowed frame is 2147483644, whose release lands on INT_MAX.
      if (action == "click" && frame > std::numeric_limits<int>::max() - kClickReleaseDelay)
        return fail("frame number '" + w[0] + "' leaves no frame for the click's release");
      e.kind = InputEvent::Kind::kMove;
      // A click also records this move first, so the pointer is at (X, Y) before the press in the
      // same frame.
      events_[frame].push_back(e);
      if (action == "click") {
        InputEvent press{InputEvent::Kind::kPress};
        press.button = button;
        events_[frame].push_back(press);
        InputEvent release{InputEvent::Kind::kRelease};
        release.button = button;
        events_[frame + kClickReleaseDelay].push_back(release);
      }
    } else if (action == "press" || action == "release") {
      if (!need(1) || !ParseButton(w[2], &e.button)) return fail("usage: " + action + " left|right");
      e.kind = action == "press" ? InputEvent::Kind::kPress : InputEvent::Kind::kRelease;
      events_[frame].push_back(e);
    } else if (action == "wheel") {
      if (!need(1) || (w[2] != "up" && w[2] != "down")) return fail("usage: wheel up|down");
      e.kind = InputEvent::Kind::kWheel;
      e.wheel = w[2] == "up" ? 1 : -1;
      events_[frame].push_back(e);
    } else if (action == "keydown" || action == "keyup") {
      if (!need(1)) return fail("usage: " + action + " NAME");
      e.key = KeyCodeFromName(w[2]);
      if (e.key < 0) return fail("unknown key '" + w[2] + "'");
      e.kind = action == "keydown" ? InputEvent::Kind::kKeyDown : InputEvent::Kind::kKeyUp;
      events_[frame].push_back(e);
    } else if (action == "answer") {
      if (!need(1) || (w[2] != "yes" && w[2] != "no")) return fail("usage: answer yes|no");
      e.kind = InputEvent::Kind::kAnswer;
      // "yes" maps to 0 and "no" to 1.
      e.answer = w[2] == "yes" ? 0 : 1;
      events_[frame].push_back(e);
    } else if (action == "focus") {
      if (!need(1) || (w[2] != "lost" && w[2] != "back")) return fail("usage: focus lost|back");
      e.kind = InputEvent::Kind::kFocus;
      e.focused = w[2] == "back";
      events_[frame].push_back(e);
    } else if (action == "seed") {
      uint64_t seed = 0;
      if (!need(1)) return fail("usage: seed N");
      const char* end = w[2].data() + w[2].size();
      // The seed is read as a full 64-bit unsigned number, with the same whole-word rule as
      // ParseInt.
      const auto [ptr, ec] = std::from_chars(w[2].data(), end, seed);
      if (ec != std::errc() || ptr != end) return fail("usage: seed N");
      if (frame != 0) return fail("the seed belongs to frame 0");
      // A second seed line on frame 0 replaces the first.
      seed_ = seed;
    } else if (action == "end") {
      if (!need(0)) return fail("usage: end");
      // A later "end" line replaces an earlier one.
      endFrame_ = frame;
    } else if (action == "pad") {
      if (!need(2) || (w[3] != "down" && w[3] != "up")) return fail("usage: pad BUTTON down|up");
      e.button = PadBitFromName(w[2]);
      // PadBitFromName is treated as giving 0 for a name it does not know.
      if (e.button == 0) return fail("unknown pad button '" + w[2] + "'");
      e.kind = w[3] == "down" ? InputEvent::Kind::kPadDown : InputEvent::Kind::kPadUp;
      events_[frame].push_back(e);
    } else if (action == "stick") {
      // "stick X Y" is the left stick; "stick left|right X Y" names it.
      const bool named = w.size() == 5;
      // Five words means the stick is named; four words means the left stick; any other count
      // fails the size check below.
      if (named && w[2] != "left" && w[2] != "right") return fail("usage: stick [left|right] X Y");
      const size_t xAt = named ? 3 : 2;
      if (w.size() != xAt + 2 || !ParseInt(w[xAt], &e.x) || !ParseInt(w[xAt + 1], &e.y) || e.x < -pad::kStickFull ||
          e.x > pad::kStickFull || e.y < -pad::kStickFull || e.y > pad::kStickFull)
        return fail("usage: stick [left|right] X Y, each -1000 .. 1000");
      e.kind = InputEvent::Kind::kStick;
      // 0 is the left stick and 1 the right.
      e.stick = named && w[2] == "right" ? 1 : 0;
      events_[frame].push_back(e);
    } else {
      return fail("unknown action '" + action + "'");
    }
  }
  return true;
}

const std::vector<InputEvent>& InputScript::EventsAt(int frame) const {
  // Frames without events get a shared static empty list, so the returned reference stays valid
  // for the caller.
  static const std::vector<InputEvent> kNone;
  auto it = events_.find(frame);
  return it == events_.end() ? kNone : it->second;
}

}  // namespace qel
