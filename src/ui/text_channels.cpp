/*
 * Runs the game's on-screen text channels: navigation and hint cards queued in world.navigation,
 * the fading message log in world.messageLog, the conversation backlog in world.conversationLog,
 * and the alert text. The Push and Show functions only queue entries; the per-frame UpdateAndDraw
 * functions advance their timers, move the entries and draw them. Each of those functions loads
 * its channel's picture sheet once it has something to show, and the navigation one unloads its
 * sheet again when its queue empties. Drawing borrows the shared DrawContext, and DrawStateGuard
 * puts its pen state back afterwards. LogViewInput steers the backlog view through the scene's
 * selection lists, and WriteUiState dumps all three queues as JSON.
 */
#include "ui/text_channels.h"

#include <algorithm>  // min, max, clamp
#include <array>      // the hint table
#include <iterator>   // size
#include <span>       // the two navigation lines
#include <utility>    // move

#include "app/input_state.h"
#include "app/world.h"
#include "event/event_store.h"
#include "data/game_ids.h"
#include "data/random_voices.h"
#include "data/table_reader.h"
#include "platform/json_writer.h"
#include "platform/platform.h"
#include "ui/move_selection.h"

namespace qel {
namespace {

// ---- hints -------------------------------------------------------------------------------------

struct Hint {
  // Card kind handed to PushNavigation; 0 means the id has no hint, and ShowHint ignores it.
  int kind = 0;
  std::string_view text;  // UTF-8
};

// Hints by id; ids without a text have no hint.
constexpr std::array<Hint, kHintCount> kHints = {{
    {},
    {1, "スクロールボタンで能力割り振り。<br>Ctrlボタン押しながらで高速化！"},
    {1, "在庫アイテムを黒くすると、<br>入手優先度を下げることができます。"},
    {1, "仕入先は入手する素材に影響します。<br>高ランクほど、いい物が･・・？"},
    {4, "料理部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "開発部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "生産部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "指揮部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "清掃部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "接客部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "防犯部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "輸送部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "仕入部門のレベル上限に達し、<br>成長できないユニットがいます。"},
    {4, "料理部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "開発部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "生産部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "指揮部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "清掃部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "接客部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "防犯部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "輸送部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {4, "仕入部門の技能上限に達し、<br>成長できないユニットがいます。"},
    {}, {}, {}, {}, {}, {}, {}, {}, {},
    {4, "料理部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "開発部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "生産部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "指揮部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "清掃部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "接客部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "防犯部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "輸送部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
    {4, "仕入部門レベルが上限に達しました。<br>【投資】で限界を伸ばす必要があります。"},
}};

// ---- drawing helpers ---------------------------------------------------------------------------

// The card arrives from the right and comes to rest at the top right; it leaves to the right.
constexpr int kCardWidth = 386;
constexpr int kCardHeight = 145;
constexpr int kCardTop = 30;
// 864 + kCardWidth = 1250, so the resting card ends 30 pixels short of the right edge of the
// 1280-pixel screen.
constexpr int kCardShowX = 864;
constexpr int kCardShowOffset = 486;
constexpr int kCardLeaveX = 1280;
constexpr int kCardLeaveOffset = -386;
constexpr int kCardTextX = 30;
constexpr int kCardLine1Y = 55;
constexpr int kCardLine2Y = 75;
constexpr int kCardSingleLineY = 65;
constexpr int kCardFont = 2;
constexpr int kMessageLogFont = 5;
// Frames of fade-in at the start of a message-log entry's life and of fade-out at its end; see
// LogEntryAlphas.
constexpr int kFadeFrames = 30;
// Strip alpha between the two fades; both fade formulas reach 200 at the edge of the fade.
constexpr int kStripAlpha = 200;
constexpr int kAlertFrames = 30;

// Text and highlight colours of the message-log kinds 1..6.
struct LogColours {
  // Becomes the context's colour for the text.
  uint32_t text;
  // Becomes the context's highlightColour while the entry is drawn.
  uint32_t second;
};
// Indexed by the entry's kind clamped to 0..6, so kinds below 0 use row 0 and kinds above 6 use
// row 6.
constexpr std::array<LogColours, 7> kLogColours = {{
    {0xFFFFFF, 0xFFFFFF},
    {0xFFFF9B, 0xFFC864},  // 1: (255, 255, 155), (255, 200, 100)
    {0xFF7D7D, 0xFF9B9B},  // 2: (255, 125, 125), (255, 155, 155)
    {0x9BFF9B, 0xBCFFBC},  // 3: (155, 255, 155), (188, 255, 188)
    {0xD7D7FF, 0x9BBCFF},  // 4: (215, 215, 255), (155, 188, 255)
    {0x9BFFFF, 0x64C8FF},  // 5: (155, 255, 255), (100, 200, 255)
    {0xFFFFFF, 0xFFFFFF},  // 6: white
}};

// Conversation-log colours.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLogGreen = 0x64FF64;      // (100, 255, 100)
constexpr uint32_t kLogRed = 0xFF6464;        // (255, 100, 100)
constexpr uint32_t kSpeakerFirst = 0xFFC8C8;  // (255, 200, 200): the first speaker met
constexpr uint32_t kSpeakerSecond = 0xC8C8FF; // (200, 200, 255)

// The pen and picture state of the shared drawing context, put back after a channel has drawn:
// the context's callers own that state, and the channels must not leave their offsets behind.
class DrawStateGuard {
 public:
  // Copies every context field that the channel drawing code writes, so the destructor can restore
  // all of them whichever way the drawing returns.
  explicit DrawStateGuard(DrawContext& draw)
      : draw_(draw),
        x_(draw.x), y_(draw.y), x2_(draw.x2), y2_(draw.y2), image_(draw.image), transparent_(draw.transparent),
        t_(draw.t), dx1_(draw.dx1), dy1_(draw.dy1), dx2_(draw.dx2), dy2_(draw.dy2), easeDx1_(draw.easeDx1),
        easeDy1_(draw.easeDy1), easeDx2_(draw.easeDx2), easeDy2_(draw.easeDy2), colour_(draw.colour),
        highlight_(draw.highlightColour), scale_(draw.scale) {}
  // Restores on scope exit; a guard must be declared before the first write to the context, as
  // both drawing functions do.
  ~DrawStateGuard() {
    draw_.x = x_, draw_.y = y_, draw_.x2 = x2_, draw_.y2 = y2_, draw_.image = image_;
    draw_.transparent = transparent_, draw_.t = t_;
    draw_.dx1 = dx1_, draw_.dy1 = dy1_, draw_.dx2 = dx2_, draw_.dy2 = dy2_;
    draw_.easeDx1 = easeDx1_, draw_.easeDy1 = easeDy1_, draw_.easeDx2 = easeDx2_, draw_.easeDy2 = easeDy2_;
    draw_.colour = colour_, draw_.highlightColour = highlight_, draw_.scale = scale_;
  }
  // Copying is disabled so that exactly one guard restores each snapshot.
  DrawStateGuard(const DrawStateGuard&) = delete;
  DrawStateGuard& operator=(const DrawStateGuard&) = delete;

 private:
  DrawContext& draw_;
  int32_t x_, y_, x2_, y2_, image_;
  bool transparent_;
  double t_;
  int32_t dx1_, dy1_, dx2_, dy2_;
  bool easeDx1_, easeDy1_, easeDx2_, easeDy2_;
  uint32_t colour_, highlight_;
  double scale_;
};

int PictureHandle(const World& world, int picture) {
  // Ids outside the image table give handle 0 instead of reading past the table.
  if (picture < 0 || picture >= int(world.tables.images.size())) return 0;
  return world.tables.images[size_t(picture)].handle;
}

// A lone "-" marks a line with no text. The card then draws a single line, and
// PushConversationLine skips the line.
bool IsDash(std::string_view line) { return line == "-"; }

// Fills the format's first "%s" with `name`; "%%" is a percent sign, anything else stays as it is.
// Shift-JIS trail bytes never equal '%', but a lead byte is copied with its trail byte anyway.
std::string FillName(std::string_view format, std::string_view name) {
  std::string out;
  out.reserve(format.size() + name.size());
  bool filled = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const auto c = static_cast<unsigned char>(format[i]);
    // The Shift-JIS lead-byte ranges; the byte after a lead byte belongs to the same character.
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    // A lead byte at the very end has no trail byte, so the last branch copies it on its own.
    if (lead && i + 1 < format.size()) {
      out += format[i];
      out += format[++i];
    } else if (c == '%' && i + 1 < format.size() && format[i + 1] == 's' && !filled) {
      out += name;
      filled = true;
      ++i;
    } else if (c == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// Moves the log's entries `n` places toward the old end; the oldest fall off.
void ShiftLog(std::array<ConversationLogEntry, kConversationLogEntries>& log, int n) {
  // The loop runs from the old end down, so each entry is moved before its slot is overwritten.
  // With 5 slots and n = 2, slot 4 takes slot 2, slot 3 takes slot 1 and slot 2 takes slot 0;
  // slots 0 and 1 are then cleared.
  for (int i = kConversationLogEntries - 1; i >= n; --i) log[size_t(i)] = std::move(log[size_t(i - n)]);
  // The second bound keeps an n larger than the log inside the array; in that case the first loop
  // does not run and the whole log is cleared.
  for (int i = 0; i < n && i < kConversationLogEntries; ++i) log[size_t(i)] = ConversationLogEntry{};
}

// ---- navigation steps --------------------------------------------------------------------------

void RearmHints(NavigationMessages& nav) {
  // Marks are cleared once every kHintRearmFrames + 1 calls, after which those hints can be queued
  // again.
  if (nav.rearmCountdown > 0) {
    --nav.rearmCountdown;
    return;
  }
  // Only ids below kRearmedHintsEnd are cleared; hints from that id on stay marked here.
  for (int id = 0; id < kRearmedHintsEnd; ++id) nav.hintMarks[size_t(id)] = 0;
  nav.rearmCountdown = kHintRearmFrames;
}

// Runs the front of the queue down; returns the entry to show, or nullptr once the queue is empty.
NavigationEntry* StepNavigationQueue(NavigationMessages& nav) {
  // Each call uses up one frame of the front entry, show frames first and then leave frames. An
  // entry with both counts at 0 is dropped, and the next entry is tried in the same call.
  while (!nav.entries.empty()) {
    NavigationEntry& front = nav.entries.front();
    if (front.showFrames > 0) {
      --front.showFrames;
      return &front;
    }
    if (front.leaveFrames > 0) {
      --front.leaveFrames;
      return &front;
    }
    nav.entries.pop_front();
  }
  return nullptr;
}

void DrawNavigationCard(World& world, const NavigationEntry& entry) {
  DrawContext& draw = world.draw;
  DrawStateGuard guard(draw);
  // StepNavigationQueue decrements showFrames before returning, so the last arriving frame comes
  // back with showFrames 0. The leaveFrames == leaveStart test keeps that frame in the arriving
  // phase. With showStart 3, t runs 1, 2, 3, and the leaving phase then starts again at t 1.
  const bool showing = entry.showFrames > 0 || entry.leaveFrames == entry.leaveStart;
  const int baseX = showing ? kCardShowX : kCardLeaveX;
  const int offset = showing ? kCardShowOffset : kCardLeaveOffset;
  draw.t = showing ? entry.showStart - entry.showFrames : entry.leaveStart - entry.leaveFrames;
  draw.dx1 = draw.dx2 = offset;
  draw.dy1 = draw.dy2 = 0;
  draw.easeDx1 = draw.easeDx2 = draw.easeDy1 = draw.easeDy2 = false;
  draw.x = baseX;
  draw.y = kCardTop;
  draw.x2 = baseX + kCardWidth;
  draw.y2 = kCardTop + kCardHeight;
  // Kinds 1..4 pick one of four card pictures, starting at kNavigationCard1; other kinds are
  // clamped to the nearer end.
  draw.image = PictureHandle(world, ids::picture::kNavigationCard1 + std::clamp(entry.kind, 1, 4) - 1);
  draw.transparent = true;
  draw.DrawImage();

  draw.colour = kWhite;
  draw.x = baseX + kCardTextX;
  // Without a second line the single line sits at y offset 65, midway between the two-line
  // positions 55 and 75.
  const bool twoLines = !entry.line2.empty() && !IsDash(entry.line2);
  draw.y = kCardTop + (twoLines ? kCardLine1Y : kCardSingleLineY);
  draw.DrawText(kCardFont, entry.line1);
  if (twoLines) {
    draw.y = kCardTop + kCardLine2Y;
    draw.DrawText(kCardFont, entry.line2);
  }
}

// ---- message-log steps -------------------------------------------------------------------------

// One step toward `target`: a tenth of the distance, truncated, plus one pixel.
int StepToward(int value, int target) {
  const int distance = target - value;
  if (distance == 0) return value;
  // The extra pixel keeps the value moving after the tenth truncates to 0, and it never
  // overshoots. From 0 toward 55 the steps are +6, +5, +5 and so on; at a distance of 3 the step
  // is 1. Division truncates toward 0, so negative distances behave the same way.
  return value + distance / 10 + (distance > 0 ? 1 : -1);
}

void MoveLogEntry(MessageLogEntry& entry) {
  // Vertical movement waits until the horizontal slide is done. Afterwards the row target follows
  // `row`, so when entries ahead are erased the remaining entries step upward.
  if (entry.x != kMessageLogX) {
    entry.x = StepToward(entry.x, kMessageLogX);
    return;
  }
  entry.y = StepToward(entry.y, kMessageLogTop + kMessageLogRowHeight * entry.row);
}

// Background and text alpha of an entry with `life` frames left.
std::pair<int, int> LogEntryAlphas(int life) {
  // First branch: the fade-in, 200·(300 − life)/30 for the strip. Life 290 gives 66 for the strip
  // and 85 for the text. The second branch is the fade-out: life 15 gives 100 and 127.
  // DrawLogEntry clamps both results to 0..255.
  if (life > kMessageLogLife - kFadeFrames)
    return {(60000 - 200 * life) / kFadeFrames, (76500 - 255 * life) / kFadeFrames};
  if (life < kFadeFrames) return {life * 200 / kFadeFrames, life * 255 / kFadeFrames};
  return {kStripAlpha, 255};
}

void DrawLogEntry(World& world, const MessageLogEntry& entry) {
  Platform& platform = *world.platform;
  DrawContext& draw = world.draw;
  const auto [stripAlpha, textAlpha] = LogEntryAlphas(entry.life);
  platform.SetBlend(Blend::kAlpha, std::clamp(stripAlpha, 0, 255));
  // Half a row height per byte of the Shift-JIS text, starting 5 pixels left of the text.
  const int stripWidth = kMessageLogRowHeight * int(entry.text.size()) / 2;
  platform.DrawImageStretched(entry.x - 5, entry.y, entry.x - 5 + stripWidth, entry.y + kMessageLogRowHeight,
                              PictureHandle(world, ids::picture::kLogStrip), true);

  // The guard covers only the text; the strip above is drawn through the platform and does not
  // touch the context.
  DrawStateGuard guard(draw);
  const LogColours& colours = kLogColours[size_t(std::clamp(entry.kind, 0, 6))];
  platform.SetBlend(Blend::kAlpha, std::clamp(textAlpha, 0, 255));
  draw.dx1 = draw.dy1 = 0;
  draw.x = entry.x;
  draw.y = entry.y;
  draw.colour = colours.text;
  draw.highlightColour = colours.second;
  draw.DrawText(kMessageLogFont, entry.text);
  // Blend and brightness are platform state the guard does not hold, so they are reset to no
  // blending and full brightness here.
  platform.SetBlend(Blend::kNone, 0);
  platform.SetBrightness(255, 255, 255);
}

}  // namespace

// ---- navigation messages -----------------------------------------------------------------------

void PushNavigation(World& world, std::string_view textSjis, int kind) {
  std::array<std::string, 2> lines;
  // Splits the text into the two card lines; a second line left empty makes the card draw a single
  // line.
  SplitBrLines(textSjis, std::span<std::string>(lines));
  NavigationEntry entry;
  entry.line1 = std::move(lines[0]);
  entry.line2 = std::move(lines[1]);
  entry.kind = kind;
  world.navigation.entries.push_back(std::move(entry));
}

// Ids outside the table give kind 0, so ShowHint returns before indexing hintMarks with such an
// id.
int HintKind(int hintId) { return hintId >= 0 && hintId < kHintCount ? kHints[size_t(hintId)].kind : 0; }

std::string_view HintTextUtf8(int hintId) {
  return hintId >= 0 && hintId < kHintCount ? kHints[size_t(hintId)].text : std::string_view();
}

void ShowHint(World& world, int hintId) {
  if (HintKind(hintId) == 0) return;
  uint8_t& mark = world.navigation.hintMarks[size_t(hintId)];
  // A hint is queued only while its mark is 0, which means once until RearmHints clears the mark.
  if (mark != 0) return;
  mark = 1;
  // The table holds UTF-8, and card text is Shift-JIS.
  PushNavigation(world, world.platform->Utf8ToSjis(HintTextUtf8(hintId)), HintKind(hintId));
}

void UpdateAndDrawNavigation(World& world) {
  NavigationMessages& nav = world.navigation;
  RearmHints(nav);
  const NavigationEntry* shown = StepNavigationQueue(nav);
  if (shown == nullptr) {
    // The sheet is held only while a card is showing: it is loaded on the first frame that has one
    // and unloaded on the first frame with an empty queue.
    if (nav.loaded) world.draw.UnloadPictureSheets(nav.sheet);
    nav.loaded = false;
    return;
  }
  if (!nav.loaded) {
    world.draw.LoadPictureSheet(nav.sheet);
    nav.loaded = true;
  }
  DrawNavigationCard(world, *shown);
}

// ---- message log -------------------------------------------------------------------------------

bool LogCategoryShown(const World& world, int category) {
  const SystemRecordImage& s = world.system.image;
  // Categories 1..6 follow the player's message filters in the system record; any other category,
  // 0 included, is always shown.
  switch (category) {
    case 1: return s.showItems != 0;
    case 2: return s.showDepartures != 0;
    case 3: return s.showFundsShortage != 0;
    case 4: return s.showHeroine != 0;
    case 5: return s.showUnitMessages != 0;
    case 6: return s.showLevelUp != 0;
    default: return true;
  }
}

void AppendLogMessage(World& world, std::string_view textSjis, int kind) {
  MessageLogEntry entry;
  entry.text.assign(textSjis);
  entry.kind = kind;
  // Starts at the y of the row after the last queued entry. Only the first kMessageLogShown
  // entries are aged and drawn each frame, so the rest wait.
  entry.y = kMessageLogTop + kMessageLogRowHeight * int(world.messageLog.entries.size());
  world.messageLog.entries.push_back(std::move(entry));
}

void PushLogMessage(World& world, std::string_view formatSjis, int unitId, int category, int kind) {
  if (!LogCategoryShown(world, category)) return;
  // An unknown or unused unit fills %s with an empty name.
  AppendLogMessage(world, FillName(formatSjis, UnitCallName(world, unitId)), kind);
}

void PushSpeech(World& world, int kind, int situation, int unitId) {
  // Speech belongs to category 5, the unit messages. The check comes before PickLine, so a speech
  // that is filtered out draws no random number.
  if (!LogCategoryShown(world, 5)) return;
  const std::string line =
      PickLine(world.randomVoices, situation, unitId, [&world](int n) { return world.random.Next(n); });
  // No line exists for this situation and unit, so nothing is logged.
  if (line.empty()) return;
  Platform& platform = *world.platform;
  // The brackets are converted from UTF-8 so that the whole text is Shift-JIS, like the name and
  // the line.
  std::string text = platform.Utf8ToSjis("【");
  text += UnitCallName(world, unitId);
  text += platform.Utf8ToSjis("】「");
  text += line;
  text += platform.Utf8ToSjis("」");
  AppendLogMessage(world, text, kind);
}

void UpdateAndDrawMessageLog(World& world) {
  MessageLog& log = world.messageLog;
  // The sheet is loaded the first time entries exist and is not unloaded here.
  if (!log.loaded && !log.entries.empty()) {
    world.draw.LoadPictureSheet(log.sheet);
    log.loaded = true;
  }
  int drawn = 0;
  // `i` advances only when an entry stays, because erase moves the next entry into slot i.
  for (size_t i = 0; i < log.entries.size() && i < size_t(kMessageLogShown);) {
    MessageLogEntry& entry = log.entries[i];
    if (entry.delay > 0) {
      // A line waits its delay, and every line behind it waits with it.
      --entry.delay;
      break;
    }
    // An entry whose life reached 0 on the previous frame has already been drawn at life 0; it is
    // erased now without being drawn.
    if (entry.life <= 0) {
      log.entries.erase(log.entries.begin() + std::ptrdiff_t(i));
      continue;
    }
    entry.life -= 1;
    // `row` counts only the entries drawn this frame, so after an erase the entries behind get
    // lower rows.
    entry.row = drawn++;
    MoveLogEntry(entry);
    DrawLogEntry(world, entry);
    ++i;
  }
}

// ---- conversation log --------------------------------------------------------------------------

void PushLogEntry(World& world, int log, int colourKind, std::string_view textSjis, std::string_view secondSjis) {
  // Log numbers outside 0..kConversationLogs − 1 are ignored.
  if (log < 0 || log >= kConversationLogs) return;
  auto& entries = world.conversationLog.logs[size_t(log)];
  // The newest entry goes into slot 0, and the oldest falls off the end.
  ShiftLog(entries, 1);
  ConversationLogEntry& entry = entries[0];
  entry.kind = LogEntryKind::kText;
  entry.text.assign(textSjis);
  entry.secondText.assign(secondSjis);
  // Colour kinds above 2 keep the colours of a default entry, since ShiftLog reset slot 0; only
  // kind 1 sets the second colour.
  switch (colourKind) {
    case 0: entry.colour = kWhite; break;
    case 1: entry.colour = kLogGreen, entry.secondColour = kWhite; break;
    case 2: entry.colour = kLogRed; break;
    default: break;
  }
}

void PushConversationLine(World& world, const GadgetEventDetail& line) {
  // Only MSG and SYSTEM details enter the backlog.
  if (line.keyword != "MSG" && line.keyword != "SYSTEM") return;
  const int texts = int(std::count_if(line.lines.begin(), line.lines.end(), [](const std::string& l) { return !IsDash(l); }));
  auto& entries = world.conversationLog.logs[0];
  // One extra slot holds the separator. For lines A, -, B: texts is 2, A goes to slot 1, B to slot
  // 0 and the separator to slot 2.
  ShiftLog(entries, texts + 1);
  // Newest first: the last text line at the front, the separator behind the first text line.
  ConversationLogEntry& separator = entries[size_t(texts)];
  separator.kind = LogEntryKind::kSeparator;
  separator.text = "-";
  int slot = texts - 1;
  for (const std::string& text : line.lines) {
    if (IsDash(text)) continue;
    ConversationLogEntry& entry = entries[size_t(slot--)];
    entry.kind = LogEntryKind::kText;
    entry.text = text;
    entry.speaker = line.speaker;
  }
  // Colours are counted from the oldest entry, so entries falling off the old end can flip every
  // colour; the whole log is recoloured after each push.
  RecolourConversationLog(world);
}

void RecolourConversationLog(World& world) {
  auto& entries = world.conversationLog.logs[0];
  // Starting from kSpeakerSecond means the oldest speaker's run flips to kSpeakerFirst.
  uint32_t colour = kSpeakerSecond;
  int previousSpeaker = 0;
  for (int i = kConversationLogEntries - 1; i >= 0; --i) {
    ConversationLogEntry& entry = entries[size_t(i)];
    // Entries without a speaker turn white and leave previousSpeaker unchanged, so a speaker who
    // continues across them keeps the same colour.
    if (entry.speaker == 0) {
      entry.colour = kWhite;
      continue;
    }
    // The colour flips before it is given whenever another speaker takes over.
    if (entry.speaker != previousSpeaker) colour = colour == kSpeakerFirst ? kSpeakerSecond : kSpeakerFirst;
    previousSpeaker = entry.speaker;
    entry.colour = colour;
  }
}

bool LogViewInput(World& world, SceneStateBlock& block, int message) {
  SelectionLists& sel = block.selection;
  ConversationLog& log = world.conversationLog;
  // On list 0, only a wheel-up does anything: it opens the backlog.
  if (sel.currentList == 0) {
    if (message == msg::kWheelUp) {
      sel.At(0, 0).cursor = 0;
      // The view can scroll up to the log's last used entry.
      sel.At(0, kLogViewList).last = log.LastUsed(0);
      log.overlayTimer = kLogViewOverlayFrames;
      // The list step moves to kLogViewList, where MoveSelection puts cursor and row at 0, the
      // newest entries.
      MoveSelection(world, block, 0, 0, +1, 0, kMoveCursorSound);
    }
  } else {
    switch (message) {
      case msg::kRightButtonUp:
        // MoveSelection then adds the list-back sound, because its sound argument is not silent.
        world.PlaySe(ids::se::kCancel);
        MoveSelection(world, block, 0, 0, -1, 0, kMoveCursorSound);
        break;
      case msg::kWheelUp: MoveSelection(world, block, +1, 0, 0, 0, kMoveCursorSound); break;
      case msg::kWheelDown: MoveSelection(world, block, -1, 0, 0, 0, kMoveCursorSound); break;
      // Messages 17 and 18 scroll by a whole view of kLogViewRows items.
      case 17: MoveSelection(world, block, +kLogViewRows, 0, 0, 0, kMoveCursorSound); break;
      case 18: MoveSelection(world, block, -kLogViewRows, 0, 0, 0, kMoveCursorSound); break;
      default: break;
    }
  }
  if (sel.currentList > 0) {
    SelectionList& view = sel.Current();
    // The cursor stops at last − kLogViewRows so the last view stays full, and it stays at 0 when
    // the log has fewer entries than that.
    view.cursor = std::max(0, std::min(view.cursor, view.last - kLogViewRows));
    // While the view is open, each input call drains the overlay timer by 2, down to 0.
    log.overlayTimer = std::max(0, log.overlayTimer - 2);
  }
  // True on the call that opens the view as well, and false on the call that closes it.
  return sel.currentList > 0;
}

// ---- alert -------------------------------------------------------------------------------------

void SetAlert(World& world, std::string_view textSjis) {
  // The alert text lives in world.description, and the timer starts at 30 frames.
  world.description.assign(textSjis);
  world.alertOn = 1;
  world.alertTimer = kAlertFrames;
}

// Only switches the alert off; its text and timer stay as they are.
void ClearAlert(World& world) { world.alertOn = 0; }

// ---- names and state dump ----------------------------------------------------------------------

std::string UnitCallName(const World& world, int unitId) {
  // Unit 0, ids outside the character table and unused rows give an empty name.
  if (unitId <= 0 || unitId >= int(world.tables.characters.size())) return {};
  const CharacterRow& row = world.tables.characters[size_t(unitId)];
  if (!row.used) return {};
  int stage = 0;
  // Units beyond the player's unit array use call name 0; others use their name stage clamped to
  // 0..3.
  if (unitId < int(std::size(world.player.image.units)))
    stage = std::clamp(int(world.player.image.units[unitId].nameStage), 0, 3);
  return row.callNames[size_t(stage)];
}

// Writes three arrays under their keys, converting the Shift-JIS texts to UTF-8 for the JSON.
void WriteUiState(JsonWriter& json, const World& world) {
  Platform& platform = *world.platform;
  json.Key("navigation");
  json.BeginArray();
  for (const NavigationEntry& e : world.navigation.entries) {
    json.BeginObject();
    json.Field("line1", platform.SjisToUtf8(e.line1));
    json.Field("line2", platform.SjisToUtf8(e.line2));
    json.Field("kind", e.kind);
    json.Field("show_frames", e.showFrames);
    json.Field("leave_frames", e.leaveFrames);
    json.EndObject();
  }
  json.EndArray();

  json.Key("message_log");
  json.BeginArray();
  for (const MessageLogEntry& e : world.messageLog.entries) {
    json.BeginObject();
    json.Field("text", platform.SjisToUtf8(e.text));
    json.Field("kind", e.kind);
    json.Field("delay", e.delay);
    json.Field("life", e.life);
    json.EndObject();
  }
  json.EndArray();

  json.Key("conversation_log");
  json.BeginArray();
  // Only conversation log 0 is written, and its empty slots are skipped.
  const auto& log = world.conversationLog.logs[0];
  for (const ConversationLogEntry& e : log) {
    if (e.kind == LogEntryKind::kEmpty) continue;
    json.BeginObject();
    json.Field("kind", int32_t(e.kind));
    json.Field("text", platform.SjisToUtf8(e.text));
    json.Field("speaker", e.speaker);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace qel
