/*
 * Loads the tab-separated event script into per-id lists of lines and turns requested events into
 * lines waiting to be played. Bind must come before any load or queue call, because the store
 * keeps pointers to the platform, the player and system records, the tables and the random source.
 * LoadEventsFromBytes files each script line under its id and records which ids got lines, so
 * ClearEvents only has to empty those. QueueEvent and the other Queue calls append to `pending`,
 * and MovePendingToPlayQueue hands that batch to `playQueue` only once the previous batch has been
 * used up.
 */
#include "event/event_store.h"

#include <algorithm>  // find

#include "app/random.h"
#include "data/master_tables.h"
#include "data/table_reader.h"
#include "platform/line_reader.h"
#include "platform/platform.h"
#include "save/player_record.h"
#include "save/record_slots.h"
#include "save/system_record.h"

namespace qel {
namespace {

constexpr const char* kEventScriptPath = "data\\event\\event.txt";
// A story flag under which the lines of one speaker are spoken by another.
constexpr int kFlagSpeakerSwap = 151;
constexpr int kSwappedSpeaker = 94;
constexpr int kSwappedToSpeaker = 7;

// The keywords IsEventCommand accepts; the match is exact, so case matters.
constexpr std::string_view kCommands[] = {"SE",        "TITLE",      "BGM",     "SETFLG", "BG",
                                          "ALERT",     "ALERTCLEAR", "STAFFROLL", "FLASH", "TITLEQUICK",
                                          "IFFLG",     "CHARAERASE", "COMMENT", "END",    "DIRECT"};

// Bounds for indexing events_ and the record marks; the loader also rejects 0, so slot 0 never
// holds lines.
bool ValidEventId(int id) { return id >= 0 && id < kEventCapacity; }

// One script line's columns. A field the line does not have reads as an empty field.
GadgetEventDetail ParseEventLine(const std::vector<std::string_view>& fields, int sequence) {
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string_view(); };
  GadgetEventDetail d;
  d.sequence = sequence;
  d.keyword.assign(field(2));
  d.argument.assign(field(3));
  d.value = ParseInt(field(4));
  // Any nonzero value turns switchOn on, but large and shake need exactly 1: a "2" sets switchOn
  // and leaves large off.
  d.switchOn = ParseInt(field(5)) != 0;
  d.speaker = ParseInt(field(6));
  d.face = ParseInt(field(7));
  d.large = ParseInt(field(8)) == 1;
  d.shake = ParseInt(field(9)) == 1;
  SplitBrLines(field(10), d.lines);
  d.extra = ParseInt(field(11));
  return d;
}

}  // namespace

bool IsEventCommand(std::string_view keyword) {
  return std::find(std::begin(kCommands), std::end(kCommands), keyword) != std::end(kCommands);
}

void EventStore::Bind(Platform& platform, GadgetFilePlayer& player, GadgetFileSystem& system,
                      const MasterTables& tables, Random& random) {
  platform_ = &platform;
  player_ = &player;
  system_ = &system;
  tables_ = &tables;
  random_ = &random;
}

void EventStore::LoadEvents(std::vector<EventLintFinding>* findings) {
  std::vector<uint8_t> bytes;
  if (platform_ == nullptr || !platform_->ReadWholeFile(kEventScriptPath, &bytes)) {
    ClearEvents();
    if (findings) findings->push_back({0, "missing file"});
    return;
  }
  LoadEventsFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), findings);
}

void EventStore::ClearEvents() {
  // Only the ids listed in withLines_ are cleared, which saves a sweep over every slot; this
  // relies on every non-empty slot being listed.
  for (int32_t id : withLines_) events_[size_t(id)].clear();
  withLines_.clear();
}

void EventStore::LoadEventsFromBytes(std::string_view bytes, std::vector<EventLintFinding>* findings) {
  ClearEvents();
  LineReader reader(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  char buf[kShortLineBuffer];
  std::vector<std::string_view> fields;
  int physicalLine = 1;
  int sequence = 0;
  while (!reader.Eof()) {
    const size_t before = reader.position();
    const int n = reader.ReadLine(buf, sizeof buf);
    if (n < 0) break;
    const size_t consumed = reader.position() - before;
    // A line that ends normally consumes its bytes plus CR LF: 10 bytes of text advance the reader
    // by 12. If the reader moved less, the buffer filled first, and the next read returns the rest
    // under the same line number. A last line without CR LF counts as ended through Eof.
    const bool endedLine = consumed == size_t(n) + 2 || reader.Eof();
    const int lineNumber = physicalLine;
    if (!endedLine && findings) findings->push_back({lineNumber, "line longer than 255 bytes: the rest is read as a line of its own"});
    if (endedLine) ++physicalLine;
    const std::string_view line(buf, size_t(n));
    // Lines starting with a tab are skipped silently and take no sequence number.
    if (!line.empty() && line[0] == '\t') continue;
    SplitTextViews(line, "\t", fields);
    const int id = ParseInt(fields.empty() ? std::string_view() : fields[0]);
    // Dropped lines still use up a number, so sequences follow file order but can have gaps.
    const int thisSequence = sequence++;
    if (id < 1 || id >= kEventCapacity) {
      if (findings) findings->push_back({lineNumber, "event id " + std::to_string(id) + " is not 1 to 9999: line dropped"});
      continue;
    }
    // Short lines are only a warning, and the line is still kept.
    if (findings && fields.size() < 12)
      findings->push_back({lineNumber, "event " + std::to_string(id) + ": " + std::to_string(fields.size()) +
                                           " fields of 12; the missing ones read as empty", false});
    // The first line of an id registers it for ClearEvents.
    if (events_[size_t(id)].empty()) withLines_.push_back(id);
    events_[size_t(id)].push_back(ParseEventLine(fields, thisSequence));
  }
}

bool EventStore::QueueEvent(int eventId, bool markDone, bool showReadState, bool force) {
  if (!ValidEventId(eventId) || events_[size_t(eventId)].empty()) return false;
  PlayerRecordImage& p = player_->image;
  SystemRecordImage& s = system_->image;
  // Without force, an event already marked done queues nothing and returns false.
  if (!force && p.doneMarks[eventId]) return false;
  const bool swapSpeaker = p.storyFlags[kFlagSpeakerSwap] != 0;
  for (const GadgetEventDetail& line : events_[size_t(eventId)]) {
    GadgetEventDetail copy = line;
    // Read state is taken before this call sets the mark below, so the first playing shows as
    // unread.
    copy.read = showReadState && s.readMarks[eventId] != 0;
    if (swapSpeaker && copy.speaker == kSwappedSpeaker) copy.speaker = kSwappedToSpeaker;
    pending.push_back(std::move(copy));
  }
  if (markDone) p.doneMarks[eventId] = 1;
  // The system record is written only when the read mark changes, whether or not markDone is set.
  if (!s.readMarks[eventId]) {
    s.readMarks[eventId] = 1;
    WriteSystemRecord(*platform_, *system_);
  }
  // Events that have a used choices row also queue their id for a selection.
  if (tables_->choices[size_t(eventId)].used) pendingSelections.push_back(eventId);
  return true;
}

void EventStore::QueueMessage(std::string_view textSjis, int speaker, int face, std::string_view nameSjis,
                              bool switchOn) {
  GadgetEventDetail d;
  // Speaker -1 means a system message shown with speaker 0. An empty name for a known speaker is
  // filled from that character's conversationName.
  const bool system = speaker == -1;
  d.keyword = system ? "SYSTEM" : "MSG";
  d.speaker = system ? 0 : speaker;
  d.face = face;
  d.argument.assign(nameSjis);
  if (d.argument.empty() && d.speaker > 0 && size_t(d.speaker) < tables_->characters.size())
    d.argument = tables_->characters[size_t(d.speaker)].conversationName;
  d.value = 0;
  d.sequence = random_->Next(1000);
  SplitBrLines(textSjis, d.lines);
  d.switchOn = switchOn;
  pending.push_back(std::move(d));
}

void EventStore::QueueSetFlag(int flag, int value) {
  GadgetEventDetail d;
  d.keyword = "SETFLG";
  // The flag number goes in value and the on/off state in switchOn, the same columns a script
  // SETFLG line uses.
  d.value = flag;
  d.switchOn = value != 0;
  d.sequence = 0;
  pending.push_back(std::move(d));
}

void EventStore::ClearPlayQueue() {
  pending.clear();
  pendingSelections.clear();
}

int EventStore::MovePendingToPlayQueue() {
  // While playQueue still holds lines, nothing moves and pending waits for a later call.
  if (!playQueue.empty() || pending.empty()) return 0;
  const int moved = int(pending.size());
  for (GadgetEventDetail& d : pending) playQueue.push_back(std::move(d));
  pending.clear();
  return moved;
}

void EventStore::SetFlag(int flag, int value) {
  // Out-of-range flags are ignored, and value is cut to a byte, so 256 is stored as 0.
  if (flag >= 0 && flag < kStoryFlagCount) player_->image.storyFlags[flag] = uint8_t(value);
}

int EventStore::GetFlag(int flag) const {
  return flag >= 0 && flag < kStoryFlagCount ? player_->image.storyFlags[flag] : 0;
}

bool EventStore::IsEventDone(int eventId) const { return ValidEventId(eventId) && player_->image.doneMarks[eventId]; }

bool EventStore::IsEventRead(int eventId) const { return ValidEventId(eventId) && system_->image.readMarks[eventId]; }

const std::vector<GadgetEventDetail>& EventStore::Event(int eventId) const {
  // Invalid ids get a reference to one shared empty list, so callers can always hold a reference.
  static const std::vector<GadgetEventDetail> kNone;
  return ValidEventId(eventId) ? events_[size_t(eventId)] : kNone;
}

}  // namespace qel
