// The media half of the lint: what it reports about the picture tables.
#include <gtest/gtest.h>

#include <algorithm>  // count_if
#include <memory>     // heap-held tables
#include <string>     // messages

#include "../support/temp_game_root.h"
#include "data/master_tables.h"
#include "media/media_lint.h"
#include "platform/fake_platform.h"

namespace qel {
namespace {

// Fills four picture rows, two images and two icons, where one row of each kind holds a non-zero
// handle column, runs LintMediaFiles and keeps only findings that mention the handle column.
// Exactly the rows holding 7 and 9 must be reported, each under its own table file and in table
// order, while the rows holding 0 stay silent; any other findings are filtered out so they cannot
// affect the check.
TEST(MediaLint, AHandleColumnOtherThanZeroIsReported) {
  testing::TempGameRoot root;
  FakePlatform platform(root.path());
  auto tables = std::make_unique<MasterTables>();
  const struct {
    bool icon;
    int id, fileHandle;
  } rows[] = {{false, 3, 7}, {false, 4, 0}, {true, 5, 9}, {true, 6, 0}};
  for (const auto& r : rows) {
    if (r.icon) {
      IconRow& row = tables->icons[size_t(r.id)];
      row = IconRow{.used = true, .id = r.id, .width = 8, .height = 8, .sheet = 1, .fileHandle = r.fileHandle};
    } else {
      ImageRow& row = tables->images[size_t(r.id)];
      row = ImageRow{.used = true, .id = r.id, .width = 8, .height = 8, .sheet = 1, .fileHandle = r.fileHandle};
    }
  }
  std::vector<std::string> handleFindings;
  for (const MediaFinding& f : LintMediaFiles(platform, *tables)) {
    // Joining path and message checks both the file a finding names and its wording.
    if (f.message.find("handle column") != std::string::npos) handleFindings.push_back(f.path + ": " + f.message);
  }
  const std::vector<std::string> expected = {
      "data/event/image.txt: image.txt row 3: the handle column holds 7; it must be 0 (it is ignored)",
      "data/event/imageicon.txt: imageicon.txt row 5: the handle column holds 9; it must be 0 (it is ignored)",
  };
  EXPECT_EQ(handleFindings, expected);
}

}  // namespace
}  // namespace qel
