// The state of the world's three text channels: navigation messages (one pop-up card at a time at
// the top right), the message log (short coloured lines that slide in at the left and fade out) and
// the conversation log (the backlog of conversation lines). Plain data owned by the world; the
// operations that fill, update and draw them are in ui/text_channels.h.
#pragma once

#include <array>    // hint marks, the conversation logs
#include <cstdint>  // int32_t fields, packed colours
#include <deque>    // the two queues
#include <string>   // texts (Shift-JIS)

namespace qel {

// ---- navigation messages -------------------------------------------------------------------------

inline constexpr int kNavigationShowFrames = 180;
inline constexpr int kNavigationLeaveFrames = 30;
inline constexpr int kNavigationSheet = 18;        // picture sheet of the cards
inline constexpr int kHintCount = 40;              // hint ids 0..39
inline constexpr int kHintRearmFrames = 18000;     // hints 0..19 may show again after this long
inline constexpr int kRearmedHintsEnd = 20;        // hints below this id are re-armed

struct NavigationEntry {
  std::string line1;        // Shift-JIS
  std::string line2 = "-";  // "-" when the text had one line
  int32_t kind = 1;         // 1..4, chooses the card picture
  int32_t showFrames = kNavigationShowFrames;
  int32_t leaveFrames = kNavigationLeaveFrames;
  int32_t showStart = kNavigationShowFrames;
  int32_t leaveStart = kNavigationLeaveFrames;
};

struct NavigationMessages {
  std::deque<NavigationEntry> entries;  // the front one is on screen
  int32_t sheet = kNavigationSheet;
  bool loaded = false;          // the card pictures are cut
  int32_t rearmCountdown = 0;
  std::array<uint8_t, kHintCount> hintMarks{};  // a set mark: the hint was shown

  // A navigation message is waiting or on screen.
  bool HasEntry() const { return !entries.empty(); }
  // Empties the queue; the hint marks and their countdown stay.
  void Clear() { entries.clear(); }
};

// ---- message log ---------------------------------------------------------------------------------

inline constexpr int kMessageLogSheet = 34;  // picture sheet of the background strip
inline constexpr int kMessageLogLife = 300;
inline constexpr int kMessageLogDelay = 20;
inline constexpr int kMessageLogStartX = -500;
inline constexpr int kMessageLogX = 50;
inline constexpr int kMessageLogTop = 100;
inline constexpr int kMessageLogRowHeight = 23;
inline constexpr int kMessageLogShown = 11;  // lines walked (and shown) at once

struct MessageLogEntry {
  std::string text;  // Shift-JIS
  int32_t kind = 6;  // 1..6, chooses the colours
  int32_t x = kMessageLogStartX;
  int32_t y = kMessageLogTop;
  int32_t life = kMessageLogLife;
  int32_t delay = kMessageLogDelay;
  int32_t row = 0;
};

struct MessageLog {
  std::deque<MessageLogEntry> entries;
  int32_t sheet = kMessageLogSheet;
  bool loaded = false;  // the strip picture is cut (it stays for the run)

  void Clear() { entries.clear(); }
};

// ---- conversation log ----------------------------------------------------------------------------

inline constexpr int kConversationLogs = 3;
inline constexpr int kConversationLogEntries = 300;
inline constexpr int kLogViewRows = 22;        // the view scrolls no further than last - 22
inline constexpr int kLogViewOverlayFrames = 15;

enum class LogEntryKind : int32_t { kEmpty = 0, kSeparator = 1, kText = 2 };

struct ConversationLogEntry {
  LogEntryKind kind = LogEntryKind::kEmpty;
  std::string text;        // Shift-JIS
  std::string secondText;  // Shift-JIS
  int32_t speaker = 0;     // character id, 0 for narration
  uint32_t colour = 0;        // packed 0xRRGGBB
  uint32_t secondColour = 0;  // packed 0xRRGGBB
};

struct ConversationLog {
  // Three logs of 300 entries; entry 0 of each is the newest.
  std::array<std::array<ConversationLogEntry, kConversationLogEntries>, kConversationLogs> logs;
  int32_t overlayTimer = 0;  // the log view's fade-in, set to 15 when it opens

  // The highest index of a used entry of a log; 0 when the log is empty.
  int LastUsed(int log) const {
    for (int i = kConversationLogEntries - 1; i > 0; --i)
      if (logs[size_t(log)][size_t(i)].kind != LogEntryKind::kEmpty) return i;
    return 0;
  }
  // Empties all three logs.
  void Clear() {
    for (auto& log : logs)
      for (auto& entry : log) entry = ConversationLogEntry{};
    overlayTimer = 0;
  }
};

}  // namespace qel
