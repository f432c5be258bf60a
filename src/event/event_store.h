// Story events: the script's lines by event id, the lines waiting to be played, story flags and
// the read and done marks of each event.
//
// Game code starts an event by its id; its lines are copied into the pending lines, which the
// scene framework moves into the play queue when that is empty; the conversation scene drains
// the queue from the front.
#pragma once

#include <array>        // the three message lines
#include <cstdint>      // int32_t fields
#include <deque>        // the play queue
#include <memory>       // copies
#include <string>       // texts (Shift-JIS)
#include <string_view>  // text arguments
#include <vector>       // event lines, pending lines

namespace qel {

class Platform;
class Random;
class GadgetFilePlayer;
class GadgetFileSystem;
struct MasterTables;

inline constexpr int kEventCapacity = 10000;
inline constexpr int kStoryFlagCount = 1000;
// Story flag 2 holds the result of the last IFFLG.
inline constexpr int kFlagCompareResult = 2;

// One line of an event: a command, or a message with its speaker and up to three text lines.
class GadgetEventDetail {
 public:
  virtual ~GadgetEventDetail() = default;
  // A copy of this line.
  virtual std::unique_ptr<GadgetEventDetail> Copy() const { return std::make_unique<GadgetEventDetail>(*this); }

  std::string keyword = "\xFF";  // command keyword, or "MSG" / "SYSTEM" on message lines
  std::string argument;          // command argument, or the speaker's name
  int32_t sequence = 0;          // ordinal of the line in the script file
  int32_t value = 0;             // numeric argument (the flag of SETFLG and IFFLG)
  bool switchOn = false;         // flag value of SETFLG and IFFLG
  int32_t speaker = 0;           // character id, 0 for narration
  int32_t face = 0;              // portrait face number
  std::array<std::string, 3> lines;
  bool read = false;   // the event had been read before, when queued to show it
  bool large = false;  // the large single-line style
  bool shake = false;  // the message window shakes
  int32_t extra = 0;
};

// What the script reader found wrong, for content authors (the game itself stays silent).
struct EventLintFinding {
  int line;  // 1-based line of the file
  std::string message;
  bool error = true;  // false: a warning, the line is still read
};

class EventStore {
 public:
  // Binds the store to what it reads and writes; called once when the world is initialised.
  void Bind(Platform& platform, GadgetFilePlayer& player, GadgetFileSystem& system, const MasterTables& tables,
            Random& random);

  // Empties every event and reads data\event\event.txt. Findings, when asked for, list the lines
  // the reader dropped or cut.
  void LoadEvents(std::vector<EventLintFinding>* findings = nullptr);
  // Reads the script from bytes already in memory (same rules as the file).
  void LoadEventsFromBytes(std::string_view bytes, std::vector<EventLintFinding>* findings = nullptr);

  // Copies the event's lines into the pending lines. False (and nothing changes) when the id is
  // out of range, the event has no lines, or it is done and not forced.
  bool QueueEvent(int eventId, bool markDone, bool showReadState, bool force);
  // Appends one message line made by the game; speaker -1 makes it a SYSTEM line.
  void QueueMessage(std::string_view textSjis, int speaker, int face, std::string_view nameSjis, bool switchOn);
  // Appends a SETFLG line.
  void QueueSetFlag(int flag, int value);
  // Empties the pending lines and the pending selections.
  void ClearPlayQueue();
  // Moves every pending line to the end of the play queue when the queue is empty; returns
  // how many moved.
  int MovePendingToPlayQueue();

  void SetFlag(int flag, int value);
  int GetFlag(int flag) const;
  bool IsEventDone(int eventId) const;
  bool IsEventRead(int eventId) const;

  // The lines of an event (empty for an id out of range).
  const std::vector<GadgetEventDetail>& Event(int eventId) const;
  // The ids of the events that have lines, in the order the script first names them.
  const std::vector<int32_t>& EventsWithLines() const { return withLines_; }

  std::vector<GadgetEventDetail> pending;     // waiting for the play queue
  std::deque<GadgetEventDetail> playQueue;    // consumed from the front by the conversation
  std::vector<int32_t> pendingSelections;     // events whose choice comes next

 private:
  Platform* platform_ = nullptr;
  GadgetFilePlayer* player_ = nullptr;
  GadgetFileSystem* system_ = nullptr;
  const MasterTables* tables_ = nullptr;
  Random* random_ = nullptr;
  std::vector<std::vector<GadgetEventDetail>> events_ = std::vector<std::vector<GadgetEventDetail>>(kEventCapacity);
  std::vector<int32_t> withLines_;
  // Empties every event (only the filled ones need touching).
  void ClearEvents();
};

// The event keywords the conversation executes; every other keyword is a message line.
bool IsEventCommand(std::string_view keyword);

}  // namespace qel
