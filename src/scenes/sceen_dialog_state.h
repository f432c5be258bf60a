// The dialogs' answers in the state dump of a replay.
#pragma once

namespace qel {

struct World;
class JsonWriter;

// Writes "dialog": the answers the dialogs last handed back ("answer" of the yes/no dialog,
// "selected" of the selection dialog, "report_result" of the income report).
void WriteDialogState(JsonWriter& json, const World& world);

}  // namespace qel
