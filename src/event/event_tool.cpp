/*
 * Runs the event store outside a running game for content authors. A LooseStore builds its own
 * GadgetFilePlayer, GadgetFileSystem, MasterTables and Random and binds a fresh EventStore to
 * them, so the script can be loaded with nothing else set up. RunEventsCommand loads the script
 * and prints the events that have lines as JSON, writing each line with WriteEventLineJson and
 * turning its texts from Shift-JIS to UTF-8. RunEventLint loads the script while collecting
 * findings, prints them, then checks every text of every event line for valid Shift-JIS.
 */
#include "event/event_tool.h"

#include <memory>  // the tables and records live on the heap

#include "app/random.h"
#include "data/master_tables.h"
#include "platform/json_writer.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace qel {
namespace {

// The parts an event store needs when it runs outside the game.
struct LooseStore {
  // The store keeps references to these members, bound in the constructor body after all of them
  // exist, so the LooseStore must outlive every use of its store.
  std::unique_ptr<GadgetFilePlayer> player = std::make_unique<GadgetFilePlayer>();
  std::unique_ptr<GadgetFileSystem> system = std::make_unique<GadgetFileSystem>();
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
  Random random;
  EventStore store;
  explicit LooseStore(Platform& platform) { store.Bind(platform, *player, *system, *tables, random); }
};

}  // namespace

void WriteEventLineJson(Platform& platform, const GadgetEventDetail& line, JsonWriter& j) {
  j.BeginObject();
  j.Field("keyword", platform.SjisToUtf8(line.keyword));
  j.Field("argument", platform.SjisToUtf8(line.argument));
  j.Field("sequence", line.sequence);
  j.Field("value", line.value);
  j.Field("switch", line.switchOn);
  j.Field("speaker", line.speaker);
  j.Field("face", line.face);
  j.Key("lines");
  j.BeginArray();
  for (const std::string& text : line.lines) j.String(platform.SjisToUtf8(text));
  j.EndArray();
  j.Field("large", line.large);
  j.Field("shake", line.shake);
  j.Field("extra", line.extra);
  j.EndObject();
}

std::string EventLinesJson(Platform& platform, const std::deque<GadgetEventDetail>& lines) {
  JsonWriter j;
  j.BeginArray();
  for (const GadgetEventDetail& line : lines) WriteEventLineJson(platform, line, j);
  j.EndArray();
  return j.str();
}

int RunEventsCommand(Platform& platform, std::optional<int> id, std::ostream& out) {
  LooseStore loose(platform);
  loose.store.LoadEvents();
  JsonWriter j;
  j.BeginObject();
  // Walks every id from 0 to kEventCapacity - 1 rather than EventsWithLines, so the JSON keys come
  // out in ascending id order; with an id given, only that event is written, and nothing at all
  // when it has no lines.
  for (int e = 0; e < kEventCapacity; ++e) {
    const auto& lines = loose.store.Event(e);
    if (lines.empty() || (id && *id != e)) continue;
    j.Key(std::to_string(e));
    j.BeginArray();
    for (const GadgetEventDetail& line : lines) WriteEventLineJson(platform, line, j);
    j.EndArray();
  }
  j.EndObject();
  out << j.str() << "\n";
  return 0;
}

int RunEventLint(Platform& platform, std::ostream& out) {
  LooseStore loose(platform);
  std::vector<EventLintFinding> findings;
  loose.store.LoadEvents(&findings);
  int errors = 0;
  for (const EventLintFinding& f : findings) {
    // Warnings are printed with their prefix, but only errors add to the count.
    out << "event.txt:" << f.line << ": " << (f.error ? "" : "warning: ") << f.message << "\n";
    if (f.error) ++errors;
  }
  // Text that is no valid Shift-JIS shows as '?' in the game.
  for (int32_t e : loose.store.EventsWithLines()) {
    for (const GadgetEventDetail& line : loose.store.Event(e)) {
      bool valid = IsValidSjis(line.argument);
      for (const std::string& t : line.lines) valid = valid && IsValidSjis(t);
      if (!valid) {
        // The printed position is the line's sequence plus one, its ordinal among the split lines,
        // not a file line number like the findings above carry.
        out << "event.txt: event " << e << " (line " << line.sequence + 1
            << " of the split lines): text that is not valid Shift-JIS\n";
        ++errors;
      }
    }
  }
  // The count covers errors from both passes; warnings never raise it, so 0 means no error was
  // found.
  return errors;
}

}  // namespace qel
