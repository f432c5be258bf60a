// Text drawing cost: one 40-character line on the recording fake, with the fake's own recording
// of the draw calls (the "renderer") and with the draw calls reduced to counters, so that the
// difference shows what the drawing context itself costs per line.
#include <benchmark/benchmark.h>

#include <memory>  // tables and context on the heap
#include <string>  // lines

#include "data/master_tables.h"
#include "media/draw_context.h"
#include "platform/fake_platform.h"
#include "platform/sjis.h"

namespace {

// The fake with the per-glyph calls counted instead of formatted and stored.
class CountingPlatform : public qel::FakePlatform {
 public:
  void DrawImageStretched(int, int, int, int, int, bool) override { ++draws; }
  void SetBrightness(int, int, int) override { ++brightnessChanges; }
  long draws = 0;
  long brightnessChanges = 0;
};

// A font of 1,000 glyphs covering the characters of the lines below.
struct TextSetup {
  explicit TextSetup(qel::Platform& platform) {
    const std::u16string chars = u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"
                                 u"店長品物客棚値段仕入在庫ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int k = 0; k < int(chars.size()); ++k) {
      tables->glyphs[k] = qel::GlyphRow{true, k, chars[k] & 0xFF, chars[k] >> 8};
    }
    tables->imageFonts[3].used = true;
    tables->imageFonts[3].size = 22;
    tables->imageFonts[3].advanceWide = 24;
    tables->imageFonts[3].advanceNarrow = 12;
    draw->Setup(platform, *tables);
    draw->x = 100;
    draw->y = 545;
    draw->DrawText(3, plain);  // cuts the font
  }

  std::unique_ptr<qel::MasterTables> tables = std::make_unique<qel::MasterTables>();
  std::unique_ptr<qel::DrawContext> draw = std::make_unique<qel::DrawContext>();
  // 40 characters each.
  const std::string plain = qel::Utf8ToSjis("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ店長");
  const std::string markup =
      qel::Utf8ToSjis("【店長】は｜仕入《しいれ》の[品物]を棚にABCD0123あいうえおかきくけこさしすせそ");
};

void BM_DrawTextLineRecorded(benchmark::State& state) {
  qel::FakePlatform platform;
  TextSetup s(platform);
  const std::string& line = state.range(0) ? s.markup : s.plain;
  int lines = 0;
  for (auto _ : state) {
    int budget = 35;
    s.draw->ClearRegions();
    s.draw->DrawText(3, line, &budget);
    if (++lines == 1000) {  // keep the recording small
      platform.ClearCalls();
      lines = 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextLineRecorded)->Arg(0)->Arg(1)->ArgName("markup");

void BM_DrawTextLineContextOnly(benchmark::State& state) {
  CountingPlatform platform;
  TextSetup s(platform);
  const std::string& line = state.range(0) ? s.markup : s.plain;
  for (auto _ : state) {
    int budget = 35;
    s.draw->ClearRegions();
    s.draw->DrawText(3, line, &budget);
    benchmark::DoNotOptimize(budget);
  }
  state.counters["glyphs_per_line"] = double(platform.draws) / double(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTextLineContextOnly)->Arg(0)->Arg(1)->ArgName("markup");

}  // namespace
