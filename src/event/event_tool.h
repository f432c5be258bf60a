// Event inspection for content authors: `qel-tool events` and the script half of `qel-tool lint`.
#pragma once

#include <deque>     // play queue
#include <optional>  // one event or all
#include <ostream>   // output
#include <string>    // JSON text
#include <vector>    // lines

#include "event/event_store.h"

namespace qel {

class Platform;
class JsonWriter;

// Writes one line as {"keyword", "argument", "sequence", "value", "switch", "speaker", "face",
// "lines", "large", "shake", "extra"} with texts in UTF-8.
void WriteEventLineJson(Platform& platform, const GadgetEventDetail& line, JsonWriter& json);
// A list of lines as a JSON array.
std::string EventLinesJson(Platform& platform, const std::deque<GadgetEventDetail>& lines);

// Prints the events that have lines (or only `id`) as a JSON object keyed by event id.
int RunEventsCommand(Platform& platform, std::optional<int> id, std::ostream& out);
// Prints one line per finding in the event script, "event.txt:LINE: message"; returns the
// number of errors.
int RunEventLint(Platform& platform, std::ostream& out);

}  // namespace qel
