// Fuzzes the table reader with arbitrary bytes as data\event\unit_tokusei.txt, the trait table,
// whose rows mix every common column kind (text, integer, split text, real). The bytes are read
// straight from memory with the platform's line rules: no platform object, no SDL.
#include <cstddef>      // size_t
#include <cstdint>      // uint8_t
#include <memory>       // the tables, kept across runs
#include <string_view>  // the input as file bytes

#include "data/master_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The tables are several megabytes: build them once; each run resets and refills the one table.
  static const std::unique_ptr<qel::MasterTables> tables = std::make_unique<qel::MasterTables>();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qel::LoadMasterTableFromBytes("unit_tokusei.txt", bytes, *tables);
  for (size_t id = 0; id < tables->traits.size(); ++id) {
    // A used row sits at its own id; an unused one was never written.
    const qel::UnitTraitRow& row = tables->traits[id];
    if (row.used ? row.id != static_cast<int32_t>(id) : !row.name.empty()) __builtin_trap();
  }
  return 0;
}
