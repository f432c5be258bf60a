// Fuzz target: the event script reader, fed as the whole of event.txt.
#include <cstddef>  // size_t
#include <cstdint>  // uint8_t
#include <memory>   // heap records
#include <string_view>

#include "app/random.h"
#include "data/master_tables.h"
#include "event/event_store.h"
#include "save/player_record.h"
#include "save/system_record.h"

namespace {

// One fixture for every run: the player, system and table records live on the heap, and the event
// store is refilled from each input.
struct Rig {
  std::unique_ptr<qel::GadgetFilePlayer> player = std::make_unique<qel::GadgetFilePlayer>();
  std::unique_ptr<qel::GadgetFileSystem> system = std::make_unique<qel::GadgetFileSystem>();
  std::unique_ptr<qel::MasterTables> tables = std::make_unique<qel::MasterTables>();
  qel::Random random;
  qel::EventStore store;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Kept for the whole process and never deleted.
  static Rig* rig = new Rig;  // built once: the tables are large
  std::vector<qel::EventLintFinding> findings;
  rig->store.LoadEventsFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), &findings);
  // Sums the sizes of every field read, so each loaded line is really walked. For example, keyword
  // "if" with argument "x" adds 3, and 4 if it counts as a command.
  size_t total = 0;
  for (int32_t id : rig->store.EventsWithLines()) {
    for (const qel::GadgetEventDetail& line : rig->store.Event(id)) {
      total += line.keyword.size() + line.argument.size() + line.lines[0].size() + line.lines[2].size();
      if (qel::IsEventCommand(line.keyword)) ++total;
    }
  }
  // Testing the sum makes it used, so the loops that read every line are kept.
  return total == size_t(-1) ? 1 : 0;
}
