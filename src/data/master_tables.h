// The master tables: every tab-separated table under data\event\, read once at start-up into
// fixed-capacity arrays indexed by row id.
//
// Every row starts with `used` (a line with this id was read) and `id`. Consumers index the
// arrays directly and test `used` before trusting a row. Texts are Shift-JIS bytes.
//
// Each row type lists its columns, in file order, in `Columns(row, visitor)`: the loader, the
// JSON dump and the lint all walk that one list, so a column is described exactly once.
// The visitor gets Int(int32_t), Real(double), Text(string), Flag(bool) and Split(TextPair).
//
// `MasterTables` is several megabytes: keep it inside a heap-allocated owner (the world),
// never on the stack. Loading rewrites it in place.
#pragma once

#include <array>        // fixed-capacity tables and column groups
#include <cstdint>      // int32_t columns
#include <string>       // text columns
#include <string_view>  // file names

#include "data/table_reader.h"

namespace qel {

class Platform;

// ---- people --------------------------------------------------------------------------------

// data\event\character.txt: name, texts and sprite measures of the unit with the same id.
struct CharacterRow {
  bool used = false;
  int32_t id = 0;
  std::array<std::string, 4> callNames;  // picked by the unit's name stage 0..3
  std::string conversationName;          // speaker name of lines that give none
  std::array<std::string, 3> epithets;   // picked by the unit's epithet index 0..2
  std::string impression;                // the unit's view of the owner
  int32_t dotCellWidth = 0;   // one cell of the dot sprite sheet
  int32_t dotCellHeight = 0;
  int32_t dotWidth = 0;       // field sprite, centred on the object's x
  int32_t dotHeight = 0;      // field sprite, bottom on the object's y
  int32_t hitInsetX = 0;      // collision width is 2 * (dotWidth + hitExtentX - hitInsetX)
  int32_t hitInsetY = 0;      // collision height is 2 * (dotHeight + hitExtentY - hitInsetY)
  int32_t hitExtentX = 0;
  int32_t hitExtentY = 0;
  int32_t faceOffsetX = 0;    // face parts relative to the portrait body
  int32_t faceOffsetY = 0;
  int32_t faceCellWidth = 0;  // one face-part cell of the portrait sheet
  int32_t faceCellHeight = 0;
  int32_t bodyOffsetX = 0;
  int32_t bodyOffsetY = 0;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    for (auto& name : r.callNames) v.Text(name);
    v.Text(r.conversationName);
    for (auto& epithet : r.epithets) v.Text(epithet);
    v.Text(r.impression);
    v.Int(r.dotCellWidth), v.Int(r.dotCellHeight), v.Int(r.dotWidth), v.Int(r.dotHeight);
    v.Int(r.hitInsetX), v.Int(r.hitInsetY), v.Int(r.hitExtentX), v.Int(r.hitExtentY);
    v.Int(r.faceOffsetX), v.Int(r.faceOffsetY), v.Int(r.faceCellWidth), v.Int(r.faceCellHeight);
    v.Int(r.bodyOffsetX), v.Int(r.bodyOffsetY);
  }
};

// Ability slots in the order the unit rules use: 体力 器用 武力 知性 蒐集 感性 社交.
inline constexpr int kAbilityCount = 7;
// The growth columns of unit.txt are not in ability order: column 10 + i feeds this slot.
inline constexpr std::array<int, kAbilityCount> kGrowthColumnAbility = {0, 2, 4, 3, 5, 6, 1};
// Working departments 1..9: 料理 防犯 接客 生産 清掃 輸送 仕入 指揮 開発.
inline constexpr int kDepartmentCount = 9;

// data\event\unit.txt: the game rules of a unit (staff 1..129, visitors 130..499).
struct UnitRow {
  bool used = false;
  int32_t id = 0;
  int32_t kind = 0;       // visitor kind: 1 customer, 2 thief
  int32_t listGroup = 0;  // 0..19, the unit list shows groups in this order
  double wageRate = 0.0;  // multiplies the unit's wage
  int32_t column4 = 0;
  std::string column5;
  std::array<int32_t, 4> attributes{};  // attribute ids, 0 = empty slot
  std::array<double, kAbilityCount> growthCoefficients{};  // file order; see kGrowthColumnAbility
  std::array<int32_t, kDepartmentCount> departmentAptitudes{};  // departments 1..9 in order
  int32_t strengthPercent = 0;  // scales a visitor's endurance when above 0
  int32_t rateAPercent = 0;
  int32_t rateBPercent = 0;
  int32_t column29 = 0;
  int32_t rateCPercent = 0;
  std::array<int32_t, 4> innateTraits{};  // trait ids, 0 = none
  int32_t earliestAppearance = 0;         // reputation a visitor needs; below 1 counts as 1

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.kind), v.Int(r.listGroup), v.Real(r.wageRate), v.Int(r.column4), v.Text(r.column5);
    for (auto& attribute : r.attributes) v.Int(attribute);
    for (auto& growth : r.growthCoefficients) v.Real(growth);
    for (auto& aptitude : r.departmentAptitudes) v.Int(aptitude);
    v.Int(r.strengthPercent), v.Int(r.rateAPercent), v.Int(r.rateBPercent), v.Int(r.column29);
    v.Int(r.rateCPercent);
    for (auto& trait : r.innateTraits) v.Int(trait);
    v.Int(r.earliestAppearance);
  }
};

// Growth coefficient of ability slot `abilitySlot` (0..6), undoing the file's column order.
double UnitGrowthCoefficient(const UnitRow& unit, int abilitySlot);

// data\event\unitskill.txt: one skill (id 0 = empty skill slot).
struct UnitSkillRow {
  bool used = false;
  int32_t id = 0;
  std::string name;          // shown in 【】 in messages
  std::string masteredName;  // shown once the slot's skill level is at its maximum
  int32_t icon = 0;          // imageicon.txt id
  int32_t requiredDepartmentA = 0;  // 0 or a department whose level must reach the grade
  int32_t requiredDepartmentB = 0;
  int32_t freeFlag = 0;       // 0: level-gated (20 * grade), one per unit; else free
  int32_t requiredAttribute = 0;
  int32_t grade = 0;          // level gate 20 * grade, maximum skill level 20 * grade + 20
  TextPair description;
  int32_t cost = 0;
  int32_t scope = 0;          // 0 the unit itself, 1 the whole shop
  int32_t effectTarget = 0;   // 0..99, also the unitskilltarget.txt row that words it
  int32_t effectAtStart = 0;  // effect at skill level 0
  int32_t effectAtFull = 0;   // effect at the maximum skill level

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.name), v.Text(r.masteredName), v.Int(r.icon);
    v.Int(r.requiredDepartmentA), v.Int(r.requiredDepartmentB), v.Int(r.freeFlag);
    v.Int(r.requiredAttribute), v.Int(r.grade), v.Split(r.description), v.Int(r.cost);
    v.Int(r.scope), v.Int(r.effectTarget), v.Int(r.effectAtStart), v.Int(r.effectAtFull);
  }
};

// data\event\unitskilltarget.txt: the wording of a skill effect.
struct UnitSkillTargetRow {
  bool used = false;
  int32_t id = 0;
  std::string effectFormat;  // one integer placeholder for the effect's value

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.effectFormat);
  }
};

// data\event\unit_tokusei.txt: one trait (id 0 = none).
struct UnitTraitRow {
  bool used = false;
  int32_t id = 0;
  std::string name;
  int32_t column2 = 0;
  TextPair description;
  std::array<double, 8> traitRates{};
  std::array<int32_t, 9> traitValues{};

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.name), v.Int(r.column2), v.Split(r.description);
    for (auto& rate : r.traitRates) v.Real(rate);
    for (auto& value : r.traitValues) v.Int(value);
  }
};

// ---- shop ----------------------------------------------------------------------------------

// data\event\shop_goods.txt: goods the shop sells.
struct GoodsRow {
  bool used = false;
  int32_t id = 0;
  int32_t category = 0;      // 1..9
  int32_t requiredRank = 0;  // development rank to invent; 0 = known from the start
  std::string name;
  int32_t price = 0;
  int32_t icon = 0;
  int32_t helpCharacter = 0;
  TextPair description;
  std::array<int32_t, 4> materials{};  // material ids, 0 = none

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.category), v.Int(r.requiredRank), v.Text(r.name), v.Int(r.price), v.Int(r.icon);
    v.Int(r.helpCharacter), v.Split(r.description);
    for (auto& material : r.materials) v.Int(material);
  }
};

// data\event\shop_goodsmaterial.txt: materials found on purchasing trips.
struct MaterialRow {
  bool used = false;
  int32_t id = 0;
  std::string name;
  int32_t rank = 0;  // find weight 13 - rank; trip cost
  int32_t helpCharacter = 0;
  TextPair description;
  int32_t icon = 0;
  int32_t rareFlag = 0;  // non-zero: rare material
  int32_t category = 0;  // shop_goodsmaterial_kb.txt id
  std::array<int32_t, 8> destinations{};  // shop_siire.txt ids, 0 = none

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.name), v.Int(r.rank), v.Int(r.helpCharacter), v.Split(r.description);
    v.Int(r.icon), v.Int(r.rareFlag), v.Int(r.category);
    for (auto& destination : r.destinations) v.Int(destination);
  }
};

// data\event\shop_goodsmaterial_kb.txt: material categories.
struct MaterialCategoryRow {
  bool used = false;
  int32_t id = 0;
  std::string name;
  double findPercent = 0.0;  // / 100 multiplies the find weight of the category's materials
  int32_t icon = 0;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.name), v.Real(r.findPercent), v.Int(r.icon);
  }
};

// data\event\shop_siire.txt: purchasing destinations (1..29 used).
struct DestinationRow {
  bool used = false;
  int32_t id = 0;
  int32_t baseRank = 0;  // plus purchase level / 20 gives the destination's rank
  std::string name;
  int32_t helpCharacter = 0;
  TextPair description;
  std::array<int32_t, 4> materialCategories{};  // 0 = none
  int32_t requiredOffer = 0;  // 0 or the shop_buy.txt row that opens the destination

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.baseRank), v.Text(r.name), v.Int(r.helpCharacter), v.Split(r.description);
    for (auto& category : r.materialCategories) v.Int(category);
    v.Int(r.requiredOffer);
  }
};

// data\event\shop_buy.txt: offers (1..149 used): remodellings, friends, support, acquisitions.
struct OfferRow {
  bool used = false;
  int32_t id = 0;
  int32_t kind = 0;  // 1 改装, 2 お友達, 3 援助, 4 買収先
  int32_t rank = 0;  // remodellings: unlock rank; price = price * (rank + 1)^3
  std::string name;
  int32_t price = 0;
  int32_t department = 0;  // department index 0..8 whose member limit a remodelling raises
  int32_t column6 = 0;
  int32_t helpCharacter = 0;
  TextPair description;
  int32_t unitGroup = 0;  // shopbuyparty.txt row made contractable (kinds 2 and 4)

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.kind), v.Int(r.rank), v.Text(r.name), v.Int(r.price), v.Int(r.department);
    v.Int(r.column6), v.Int(r.helpCharacter), v.Split(r.description), v.Int(r.unitGroup);
  }
};

// data\event\shopbuyparty.txt: groups of units that an offer makes available.
struct UnitGroupRow {
  bool used = false;
  int32_t id = 0;
  std::string name;
  int32_t column2 = 0;
  std::array<int32_t, 6> units{};  // unit ids, 0 = none
  std::array<int32_t, 4> columns9To12{};

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.name), v.Int(r.column2);
    for (auto& unit : r.units) v.Int(unit);
    for (auto& column : r.columns9To12) v.Int(column);
  }
};

// ---- stages, events and history ------------------------------------------------------------

// data\event\stage.txt: one stage (id = stage number).
struct StageRow {
  bool used = false;
  int32_t id = 0;
  std::string title;
  std::string subtitle;
  int32_t dayCount = 0;     // days left starts at dayCount - 1
  int32_t firstEvent = 0;   // when the stage begins
  int32_t secondEvent = 0;  // after the last business day
  int32_t thirdEvent = 0;   // the stage-end event on the last day
  int32_t fourthEvent = 0;  // when the days run out
  int32_t visitors = 0;     // the day's visitor base
  int32_t busyVisitors = 0; // the busy hours' chance of a visitor in percent of the usual one; 0 = the usual

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.title), v.Text(r.subtitle), v.Int(r.dayCount), v.Int(r.firstEvent);
    v.Int(r.secondEvent), v.Int(r.thirdEvent), v.Int(r.fourthEvent), v.Int(r.visitors), v.Int(r.busyVisitors);
  }
};

// data\event\stageenemyy.txt: one cell of the visitor mix, addressed by stage and day slot.
struct VisitorMixCell {
  bool used = false;
  int32_t stage = 0;
  int32_t slot = 0;     // days left in the stage (0 on its last day)
  int32_t percent = 0;  // thief share of the day
};

inline constexpr int kVisitorMixStages = 25;
inline constexpr int kVisitorMixSlots = 15;
using VisitorMixTable =
    std::array<std::array<VisitorMixCell, kVisitorMixSlots>, kVisitorMixStages>;

// data\event\stage_event.txt: timed stage events.
struct StageEventRow {
  bool used = false;
  int32_t id = 0;
  int32_t stage = 0;
  int32_t day = 0;
  int32_t event = 0;          // 0 = the row does nothing
  int32_t requiredEvent = 0;  // 0, or an event that must be done first

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.stage), v.Int(r.day), v.Int(r.event), v.Int(r.requiredEvent);
  }
};

// data\event\event_selecter.txt: the choice offered after an event (id = that event).
struct ChoiceRow {
  bool used = false;
  int32_t id = 0;
  std::array<int32_t, 4> choiceEvents{};  // 0 = the choice is not offered
  std::array<std::string, 4> choiceLabels;
  std::array<std::string, 4> choiceDescriptions;  // split on "<br>" when shown
  int32_t followUpEvent = 0;
  bool followUpOn = false;
  std::string question;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    for (auto& event : r.choiceEvents) v.Int(event);
    for (auto& label : r.choiceLabels) v.Text(label);
    for (auto& description : r.choiceDescriptions) v.Text(description);
    v.Int(r.followUpEvent), v.Flag(r.followUpOn), v.Text(r.question);
  }
};

// data\event\history.txt: achievements.
struct HistoryRow {
  bool used = false;
  int32_t id = 0;
  int32_t event = 0;  // the event whose read mark kind 6 tests
  std::string name;
  TextPair description;
  int32_t column4 = 0;
  int32_t column5 = 0;
  int32_t threshold = 0;  // count to reach for kinds 1..5
  int32_t kind = 0;       // 1 materials, 2 goods, 3 offers, 4 units, 5 skills, 6 read mark, 7 offer
  int32_t bonusPercent = 0;
  int32_t offer = 0;      // shop_buy.txt row tested by kind 7

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.event), v.Text(r.name), v.Split(r.description), v.Int(r.column4), v.Int(r.column5);
    v.Int(r.threshold), v.Int(r.kind), v.Int(r.bonusPercent), v.Int(r.offer);
  }
};

// data\event\tips.txt: advice topics.
struct AdviceRow {
  bool used = false;
  int32_t id = 0;
  int32_t event = 0;  // started when the topic is chosen in the advice dialog
  std::string title;
  int32_t column3 = 0;
  int32_t page = 0;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.event), v.Text(r.title), v.Int(r.column3), v.Int(r.page);
  }
};

// ---- fonts ---------------------------------------------------------------------------------

inline constexpr int kGlyphCapacity = 3000;

// data\event\font_cache.txt: row id k is glyph cell k of every font sheet.
struct GlyphRow {
  bool used = false;
  int32_t id = 0;
  int32_t lowByte = 0;   // UTF-16 code = highByte * 256 + lowByte
  int32_t highByte = 0;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.lowByte), v.Int(r.highByte);
  }
};

// data\event\font.txt: one image font.
struct ImageFontRow {
  bool used = false;
  int32_t id = 0;
  int32_t size = 0;           // glyph cell is size + 10 pixels square
  int32_t advanceWide = 0;    // pen advance for UTF-16 codes 0x100 and above
  int32_t advanceNarrow = 0;  // pen advance below 0x100
  std::array<int32_t, kGlyphCapacity> glyphs{};  // run time: image handle of each cell
  bool loaded = false;                           // run time: the sheet has been cut

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.size), v.Int(r.advanceWide), v.Int(r.advanceNarrow);
  }
};

// data\event\font_number.txt: one digit font.
struct NumberFontRow {
  bool used = false;
  int32_t id = 0;
  int32_t size = 0;  // digit cell is size + 10 pixels square
  int32_t column2 = 0;
  int32_t advance = 0;              // pen advance per digit
  std::array<int32_t, 10> digits{};  // run time: image handles of 0..9
  bool loaded = false;               // run time

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.size), v.Int(r.column2), v.Int(r.advance);
  }
};

// ---- sound ---------------------------------------------------------------------------------

// data\event\bgm.txt: music tracks (id = track number, file bgm\bgm%03d.ogg).
struct BgmRow {
  bool used = false;
  int32_t id = 0;
  std::string title;
  int32_t volume = 0;             // percent of the music volume; 1 or less means 100
  int32_t loopPoint = 0;          // 0 = loop from the start
  int32_t loopInMilliseconds = 0; // non-zero: loopPoint is in milliseconds, else samples
  int32_t handle = 0;             // run time: sound handle, 0 until loaded
  int32_t resumePosition = 0;     // run time: samples played when the track was stopped

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.title), v.Int(r.volume), v.Int(r.loopPoint), v.Int(r.loopInMilliseconds);
  }
};

// data\event\se.txt: sound effects (id = effect number, file resource\se\se%03d.ogg).
struct SeRow {
  bool used = false;
  int32_t id = 0;
  std::string title;
  int32_t volume = 0;  // percent
  int32_t handle = 0;  // run time: sound handle, 0 until loaded

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.title), v.Int(r.volume);
  }
};

// data\event\me.txt and data\event\voice_me.txt: loaded and covered by the volume rules only.
struct MeRow {
  bool used = false;
  int32_t id = 0;
  std::string title;
  int32_t volume = 0;  // percent

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.title), v.Int(r.volume);
  }
};

// data\event\voice_se.txt: loaded only.
struct VoiceSeRow {
  bool used = false;
  int32_t id = 0;
  std::string title;
  int32_t column2 = 0;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.title), v.Int(r.column2);
  }
};

// ---- pictures ------------------------------------------------------------------------------

// data\event\image.txt: where a picture lies in resource\cg\imagearchive_%02d.png.
struct ImageRow {
  bool used = false;
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t sheet = 0;   // 1..99
  int32_t handle = 0;  // the picture's image handle at run time; never read from the file
  int32_t fileHandle = 0;  // the file's handle column, written as 0; only the lint looks at it

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.x), v.Int(r.y), v.Int(r.width), v.Int(r.height), v.Int(r.sheet), v.Int(r.fileHandle);
  }
};

// data\event\imageicon.txt: where an icon lies in resource\icon\iconlist_%02d.png.
struct IconRow {
  bool used = false;
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t sheet = 0;   // 1..10
  int32_t handle = 0;  // the icon's image handle at run time; never read from the file
  int32_t fileHandle = 0;  // the file's handle column, written as 0; only the lint looks at it

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Int(r.x), v.Int(r.y), v.Int(r.width), v.Int(r.height), v.Int(r.sheet), v.Int(r.fileHandle);
  }
};

// data\event\image_tatie_face.txt: how a portrait face is put together (1..19 used).
struct FaceRow {
  bool used = false;
  int32_t id = 0;
  std::string label;
  int32_t column2 = 0;
  int32_t eyes = 0;       // 0 shared closed eyes, 4 fixed part, 1..6 that eye set
  int32_t extraPart = 0;  // drawn over the eyes
  int32_t mouth = 0;      // mouth set 0..4
  int32_t column6 = 0;
  bool column7 = false;

  // Visits the columns in file order (Row may be const).
  template <class Row, class V>
  static void Columns(Row& r, V& v) {
    v.Text(r.label), v.Int(r.column2), v.Int(r.eyes), v.Int(r.extraPart), v.Int(r.mouth);
    v.Int(r.column6), v.Flag(r.column7);
  }
};

// ---- all tables ----------------------------------------------------------------------------

// Every master table, in load order. Capacities are part of the data: ids run 0..capacity-1.
struct MasterTables {
  std::array<StageRow, 25> stages;
  std::array<UnitGroupRow, 35> unitGroups;
  VisitorMixTable visitorMix;
  std::array<DestinationRow, 30> destinations;
  std::array<MaterialCategoryRow, 20> materialCategories;
  std::array<MaterialRow, 1000> materials;
  std::array<GoodsRow, 1000> goods;
  std::array<OfferRow, 150> offers;
  std::array<UnitRow, 500> units;
  std::array<UnitSkillRow, 10000> skills;
  std::array<UnitSkillTargetRow, 100> skillTargets;
  std::array<UnitTraitRow, 100> traits;
  std::array<AdviceRow, 1000> advice;
  std::array<HistoryRow, 1000> history;
  std::array<GlyphRow, kGlyphCapacity> glyphs;
  std::array<ImageFontRow, 30> imageFonts;
  std::array<NumberFontRow, 30> numberFonts;
  std::array<BgmRow, 100> bgm;
  std::array<MeRow, 15> me;
  std::array<SeRow, 70> se;
  std::array<MeRow, 7> voiceMe;
  std::array<VoiceSeRow, 15> voiceSe;
  std::array<CharacterRow, 400> characters;
  std::array<ChoiceRow, 10000> choices;
  std::array<ImageRow, 500> images;
  std::array<IconRow, 1000> icons;
  std::array<FaceRow, 20> faces;
  std::array<StageEventRow, 100> stageEvents;
};

// Calls `f(fileName, member)` for every table in load order, with a pointer to the table's
// member of MasterTables; fileName is the bare name under data\event\ ("stage.txt").
template <class F>
void ForEachMasterTableMember(F&& f) {
  f("stage.txt", &MasterTables::stages);
  f("shopbuyparty.txt", &MasterTables::unitGroups);
  f("stageenemyy.txt", &MasterTables::visitorMix);
  f("shop_siire.txt", &MasterTables::destinations);
  f("shop_goodsmaterial_kb.txt", &MasterTables::materialCategories);
  f("shop_goodsmaterial.txt", &MasterTables::materials);
  f("shop_goods.txt", &MasterTables::goods);
  f("shop_buy.txt", &MasterTables::offers);
  f("unit.txt", &MasterTables::units);
  f("unitskill.txt", &MasterTables::skills);
  f("unitskilltarget.txt", &MasterTables::skillTargets);
  f("unit_tokusei.txt", &MasterTables::traits);
  f("tips.txt", &MasterTables::advice);
  f("history.txt", &MasterTables::history);
  f("font_cache.txt", &MasterTables::glyphs);
  f("font.txt", &MasterTables::imageFonts);
  f("font_number.txt", &MasterTables::numberFonts);
  f("bgm.txt", &MasterTables::bgm);
  f("me.txt", &MasterTables::me);
  f("se.txt", &MasterTables::se);
  f("voice_me.txt", &MasterTables::voiceMe);
  f("voice_se.txt", &MasterTables::voiceSe);
  f("character.txt", &MasterTables::characters);
  f("event_selecter.txt", &MasterTables::choices);
  f("image.txt", &MasterTables::images);
  f("imageicon.txt", &MasterTables::icons);
  f("image_tatie_face.txt", &MasterTables::faces);
  f("stage_event.txt", &MasterTables::stageEvents);
}

// Calls `f(fileName, table)` for every table in load order. Works on a const MasterTables too.
template <class Tables, class F>
void ForEachMasterTable(Tables& tables, F&& f) {
  ForEachMasterTableMember([&](std::string_view name, auto member) { f(name, tables.*member); });
}

// Number of rows of the table read from `fileName` (stages for stageenemyy.txt); 0 when no
// table is read from a file of that name.
int TableCapacity(std::string_view fileName);

// Platform path of a file under data\event\ ("data\\event\\stage.txt").
std::string DataEventPath(std::string_view fileName);

// The kinds of the columns after the id, one letter each in column order: i integer, r real,
// t text, f flag, s split text ("ttiiiiii..." for stage.txt). Empty for an unknown file name;
// "iii" for stageenemyy.txt (stage, slot, percent).
std::string TableColumnKinds(std::string_view fileName);

// Loads every master table, in load order. A missing file leaves its table empty. An empty
// line is no row; a line with fewer fields than its table has columns fills the missing
// columns as empty fields (empty text, 0, false; a split text gets "" and "-").
void LoadMasterTables(Platform& platform, MasterTables& tables);

// Loads the one table whose file name (as in ForEachMasterTable) is `fileName`, through the
// platform. False for an unknown name or a missing file (the table is then empty).
bool LoadMasterTable(Platform& platform, std::string_view fileName, MasterTables& tables);

// Loads one table from the bytes of its file, with the same line rules as the platform's
// reading (fuzzing and tools). False for an unknown name.
bool LoadMasterTableFromBytes(std::string_view fileName, std::string_view bytes,
                              MasterTables& tables);

}  // namespace qel
