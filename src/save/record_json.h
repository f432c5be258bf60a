// The records as JSON, for `qel-tool record dump` and the live state of `qel-tool run --state`.
//
// One object on one line. Player keys: kind ("player"), valid, play_frames, opening_value,
// turn_end_step, wage_totals (ten counters in stored order), stage_number, current_destination,
// clock_phase, days_left, day_clock, reputation, customers_left, thieves_left, durable_stock,
// consumable_stock, materials, funds, debt, history_bonus, stage8_payment_total, flags (set story
// flag numbers), done_events (event ids with the done mark).
// System keys: kind ("system"), valid, conversation_font, music_volume, effect_volume,
// jingle_volume, voice_volume, last_save_slot, pad_buttons (ten values), mouths_still, game_speed,
// menus_do_not_pause, visitors_defeated, games_started, total_frames, full_screen, mute,
// load_page, first_start_done, show_level_up, show_items, show_departures, show_funds_shortage,
// show_unit_messages, auto_allocate, show_heroine, remember_skills, hit_sound, show_fps,
// staff_roll_seen, read_events, history_achieved, skills_announced (ids, ascending).
#pragma once

#include <string>       // the JSON text
#include <string_view>  // kind and reason

#include "save/player_record.h"
#include "save/system_record.h"

namespace qel {

// The player record's keys; "valid" is its invalid flag read the other way round.
std::string PlayerRecordJson(const GadgetFilePlayer& player);

// The system record's keys.
std::string SystemRecordJson(const GadgetFileSystem& system);

// What a dump of a rejected file prints: kind, valid false and the reason.
std::string RejectedRecordJson(std::string_view kind, std::string_view reason);

}  // namespace qel
