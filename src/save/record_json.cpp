/*
 * Turns the player and system records into one line of JSON text through a small builder. Each
 * builder call appends one key and its value to a string that starts as "{", and Close adds the
 * closing brace. The record functions chain these calls in a fixed key order. A rejected file gets
 * only its kind, valid false and a reason.
 */
#include "save/record_json.h"

#include <cstdint>  // record field types

namespace qel {
namespace {

// Builds one flat JSON object; keys are plain ASCII so only strings need escaping.
class JsonObject {
 public:
  // The lone brace is what Key tests for: while the text is one character long, no key has been
  // written yet, so no comma goes in front.
  JsonObject() { text_ = "{"; }

  JsonObject& String(std::string_view key, std::string_view value) {
    Key(key);
    text_ += '"';
    for (const char c : value) {
      if (c == '"' || c == '\\') {
        text_ += '\\';
        text_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        text_ += "\\u00";
        text_ += kHex[(c >> 4) & 15];
        text_ += kHex[c & 15];
      } else {
        text_ += c;
      }
    }
    text_ += '"';
    return *this;
  }
  JsonObject& Bool(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
  }
  JsonObject& Number(std::string_view key, int64_t value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
  }
  // Writes exactly `count` values from the array, in stored order, separated by ", "; a count of 0
  // gives [].
  JsonObject& Numbers(std::string_view key, const int32_t* values, int count) {
    Key(key);
    text_ += '[';
    for (int i = 0; i < count; ++i) {
      if (i > 0) text_ += ", ";
      text_ += std::to_string(values[i]);
    }
    text_ += ']';
    return *this;
  }
  // The indexes of the non-zero bytes, ascending.
  JsonObject& SetIndexes(std::string_view key, const uint8_t* marks, int count) {
    Key(key);
    text_ += '[';
    bool first = true;
    for (int i = 0; i < count; ++i) {
      if (marks[i] == 0) continue;
      if (!first) text_ += ", ";
      text_ += std::to_string(i);
      first = false;
    }
    text_ += ']';
    return *this;
  }
  // Returns a copy with the brace added, so the builder's own text is left without it.
  std::string Close() { return text_ + "}"; }

 private:
  void Key(std::string_view key) {
    if (text_.size() > 1) text_ += ", ";
    text_ += '"';
    text_ += key;
    text_ += "\": ";
  }

  std::string text_;
};

}  // namespace

// "valid" is true only when the invalid byte is 0. Each count passed with an array (10, 1000,
// 10000) is how many entries the list helpers read from that field.
std::string PlayerRecordJson(const GadgetFilePlayer& player) {
  const PlayerRecordImage& r = player.image;
  return JsonObject()
      .String("kind", "player")
      .Bool("valid", r.invalid == 0)
      .Number("play_frames", r.playFrames)
      .Number("opening_value", r.openingValue)
      .Number("turn_end_step", r.turnEndStep)
      .Numbers("wage_totals", r.wageTotals, 10)
      .Number("stage_number", r.stageNumber)
      .Number("current_destination", r.currentDestination)
      .Number("clock_phase", r.clockPhase)
      .Number("days_left", r.daysLeft)
      .Number("day_clock", r.dayClock)
      .Number("reputation", r.reputation)
      .Number("customers_left", r.customersLeft)
      .Number("thieves_left", r.thievesLeft)
      .Number("durable_stock", r.durableStock)
      .Number("consumable_stock", r.consumableStock)
      .Number("materials", r.materialStock)
      .Number("funds", r.funds)
      .Number("debt", r.debt)
      .Number("history_bonus", r.historyBonus)
      .Number("stage8_payment_total", r.stage8PaymentTotal)
      .SetIndexes("flags", r.storyFlags, 1000)
      .SetIndexes("done_events", r.doneMarks, 10000)
      .Close();
}

// The three mark lists at the end are read over 10,000, 1,000 and 10,000 bytes, and each is
// printed as its set indexes.
std::string SystemRecordJson(const GadgetFileSystem& system) {
  const SystemRecordImage& r = system.image;
  return JsonObject()
      .String("kind", "system")
      .Bool("valid", r.invalid == 0)
      .Number("conversation_font", r.conversationFont)
      .Number("music_volume", r.musicVolume)
      .Number("effect_volume", r.effectVolume)
      .Number("jingle_volume", r.jingleVolume)
      .Number("voice_volume", r.voiceVolume)
      .Number("last_save_slot", r.lastSaveSlot)
      .Numbers("pad_buttons", r.padButtons, 10)
      .Number("mouths_still", r.mouthsStill)
      .Number("game_speed", r.gameSpeed)
      .Number("menus_do_not_pause", r.menusDoNotPause)
      .Number("visitors_defeated", r.visitorsDefeated)
      .Number("games_started", r.gamesStarted)
      .Number("total_frames", r.totalFrames)
      .Number("full_screen", r.fullScreen)
      .Number("mute", r.mute)
      .Number("load_page", r.loadPage)
      .Number("first_start_done", r.firstStartDone)
      .Number("show_level_up", r.showLevelUp)
      .Number("show_items", r.showItems)
      .Number("show_departures", r.showDepartures)
      .Number("show_funds_shortage", r.showFundsShortage)
      .Number("show_unit_messages", r.showUnitMessages)
      .Number("auto_allocate", r.autoAllocate)
      .Number("show_heroine", r.showHeroine)
      .Number("remember_skills", r.rememberSkills)
      .Number("hit_sound", r.hitSound)
      .Number("show_fps", r.showFps)
      .Number("staff_roll_seen", r.staffRollSeen)
      .SetIndexes("read_events", r.readMarks, 10000)
      .SetIndexes("history_achieved", r.historyAchieved, 1000)
      .SetIndexes("skills_announced", r.skillAnnounced, 10000)
      .Close();
}

// Both `kind` and `reason` go through String's escaping, so a reason that holds quotes or control
// bytes still yields a well-formed object.
std::string RejectedRecordJson(std::string_view kind, std::string_view reason) {
  return JsonObject().String("kind", kind).Bool("valid", false).String("reason", reason).Close();
}

}  // namespace qel
