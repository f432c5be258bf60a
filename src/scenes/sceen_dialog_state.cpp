/*
 * Writes the three answers in world.dialog into the replay state dump as one "dialog" object, in
 * fixed key order.
 */
#include "scenes/sceen_dialog_state.h"

#include "app/world.h"
#include "platform/json_writer.h"

namespace qel {

void WriteDialogState(JsonWriter& json, const World& world) {
  json.Key("dialog");
  json.BeginObject();
  json.Field("answer", world.dialog.answer);
  json.Field("selected", world.dialog.selected);
  json.Field("report_result", world.dialog.reportResult);
  json.EndObject();
}

}  // namespace qel
