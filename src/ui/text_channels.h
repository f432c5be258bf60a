// The operations of the world's text channels: navigation messages and hints, the message log
// with its category filters, the conversation log and its log view, and the alert (description
// text) the conversation sets. Texts are Shift-JIS.
#pragma once

#include <string>       // call names
#include <string_view>  // texts

namespace qel {

struct World;
struct SceneStateBlock;
class GadgetEventDetail;
class JsonWriter;

// ---- navigation messages ---------------------------------------------------------------------
// Splits the text on "<br>" into two lines and queues a card of `kind` (1..4).
void PushNavigation(World& world, std::string_view textSjis, int kind);
// Shows hint `hintId` once: nothing when the id has no hint or its mark is set.
void ShowHint(World& world, int hintId);
// The hint's kind (1..4) and UTF-8 text; kind 0 and an empty text for ids without a hint.
int HintKind(int hintId);
std::string_view HintTextUtf8(int hintId);
// One frame of the navigation messages: the re-arm countdown, the queue walk and the card drawing.
void UpdateAndDrawNavigation(World& world);

// ---- message log -----------------------------------------------------------------------------
// Queues the format with the unit's call name for its one "%s", unless the category's option is off.
void PushLogMessage(World& world, std::string_view formatSjis, int unitId, int category, int kind);
// Queues "【name】「line」" with a random spoken line of the unit for the situation (category 5).
void PushSpeech(World& world, int kind, int situation, int unitId);
// Queues a ready text with a kind (1..6), without any filter.
void AppendLogMessage(World& world, std::string_view textSjis, int kind);
// True when the message option of `category` lets its lines through (categories 1..6 each have one).
bool LogCategoryShown(const World& world, int category);
// One frame of the message log: delays, lives, movement, fades and drawing.
void UpdateAndDrawMessageLog(World& world);

// ---- conversation log ------------------------------------------------------------------------
// Inserts a text entry at the front of log `log` (0..2); colour kind 0 white, 1 green, 2 red.
void PushLogEntry(World& world, int log, int colourKind, std::string_view textSjis, std::string_view secondSjis = {});
// Records a shown MSG or SYSTEM line in log 0: a separator and its text lines, then recolours.
void PushConversationLine(World& world, const GadgetEventDetail& line);
// Gives the speakers of log 0 their alternating colours, oldest first.
void RecolourConversationLog(World& world);
// The log-view (backlog) input of a scene: wheel up opens, the wheel scrolls, the right button
// closes. Returns the claim: true while the scene is in the view.
bool LogViewInput(World& world, SceneStateBlock& block, int message);

// ---- alert (the description text) ------------------------------------------------------------
// The conversation's ALERT: the description text becomes `textSjis`, alert on, timer 30.
void SetAlert(World& world, std::string_view textSjis);
// The conversation's ALERTCLEAR: alert off.
void ClearAlert(World& world);

// ---- names and state dump ----------------------------------------------------------------------
// The unit's call name by its name stage; empty when the unit has none.
std::string UnitCallName(const World& world, int unitId);
// Writes "navigation", "message_log" and "conversation_log" of the state dump (texts in UTF-8).
void WriteUiState(JsonWriter& json, const World& world);

}  // namespace qel
