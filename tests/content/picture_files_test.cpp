// The built sample game's pictures: the picture table is the manifest laid out on sheets (every id
// the code names has its picture, no two pictures of a sheet overlap), the character pictures
// have the sizes their rows give, the face parts the faces use are drawn, the clone is the
// heroine's double, goods icons show things of their own and the floor shows what lies on it.
#include <gtest/gtest.h>

#include <algorithm>  // max
#include <cstdint>  // pixels
#include <fstream>  // the manifest and the id header
#include <iterator>  // reading the id header whole
#include <map>      // manifest lines by id
#include <memory>   // tables on the heap
#include <regex>    // reading the id header
#include <span>     // file bytes
#include <sstream>  // manifest fields
#include <string>   // paths in messages
#include <vector>   // file bytes

#include "data/game_ids.h"
#include "data/master_tables.h"
#include "media/character_graphics.h"
#include "media/media_files.h"
#include "platform/fake_platform.h"
#include "platform/image_codec.h"

namespace qel {
namespace {

struct ManifestLine {
  int sheet = 0, width = 0, height = 0;
};

// The id -> (sheet, width, height) of game/art/pictures.txt.
std::map<int, ManifestLine> ReadManifest() {
  std::map<int, ManifestLine> lines;
  std::ifstream in(QEL_SOURCE_DIR "/game/art/pictures.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int id = 0;
    ManifestLine m;
    if (fields >> id >> m.sheet >> m.width >> m.height) lines[id] = m;
  }
  return lines;
}

// The ids declared in the `picture` namespace of src/data/game_ids.h, read from its text so that
// an id added there without a list entry is still seen.
std::map<std::string, int> NamedPictureIds() {
  std::ifstream in(QEL_SOURCE_DIR "/src/data/game_ids.h");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t begin = text.find("namespace picture {");
  const size_t end = text.find("}  // namespace picture");
  std::map<std::string, int> ids;
  if (begin == std::string::npos || end == std::string::npos) return ids;
  const std::string block = text.substr(begin, end - begin);
  const std::regex declaration(R"(constexpr int32_t (k\w+) = (\d+);)");
  for (std::sregex_iterator it(block.begin(), block.end(), declaration), last; it != last; ++it) {
    ids[(*it)[1]] = std::stoi((*it)[2]);
  }
  return ids;
}

// The shape each icon of game/art/icons.txt draws ("shape=" among its options), by id.
std::map<int, std::string> IconShapes() {
  std::map<int, std::string> shapes;
  std::ifstream in(QEL_SOURCE_DIR "/game/art/icons.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int id = 0;
    std::string field;
    if (!(fields >> id)) continue;
    while (fields >> field) {
      for (size_t start = 0; start < field.size();) {
        const size_t comma = std::min(field.find(',', start), field.size());
        if (field.compare(start, 6, "shape=") == 0) shapes[id] = field.substr(start + 6, comma - start - 6);
        start = comma + 1;
      }
    }
  }
  return shapes;
}

class BuiltPictures : public ::testing::Test {
 protected:
  void SetUp() override { LoadMasterTables(platform, *tables); }

  bool Decode(const std::string& path, DecodedImage* image) {
    std::vector<uint8_t> bytes;
    return platform.ReadWholeFile(path, &bytes) && DecodeImage(std::span<const uint8_t>(bytes.data(), bytes.size()), image);
  }
  bool Size(const std::string& path, int* w, int* h) {
    std::vector<uint8_t> bytes;
    return platform.ReadWholeFile(path, &bytes) && PeekImageSize(std::span<const uint8_t>(bytes.data(), bytes.size()), w, h);
  }

  FakePlatform platform{QEL_GAME_DIR};
  std::unique_ptr<MasterTables> tables = std::make_unique<MasterTables>();
};

TEST_F(BuiltPictures, EveryPictureIdTheCodeNamesHasItsPicture) {
  const std::map<int, ManifestLine> manifest = ReadManifest();
  const std::map<std::string, int> named = NamedPictureIds();
  ASSERT_GT(named.size(), 40u) << "game_ids.h could not be read";
  for (const auto& [name, id] : named) {
    EXPECT_TRUE(manifest.count(id)) << "picture::" << name << " (" << id << ") is not in game/art/pictures.txt";
    EXPECT_TRUE(tables->images[size_t(id)].used) << "picture::" << name << " (" << id << ") has no row in image.txt";
  }
}

TEST_F(BuiltPictures, TableRowsAreTheManifestLines) {
  const std::map<int, ManifestLine> manifest = ReadManifest();
  ASSERT_FALSE(manifest.empty());
  int rows = 0;
  for (const ImageRow& row : tables->images) rows += row.used ? 1 : 0;
  EXPECT_EQ(rows, int(manifest.size()));
  for (const auto& [id, m] : manifest) {
    const ImageRow& row = tables->images[size_t(id)];
    ASSERT_TRUE(row.used) << id;
    EXPECT_EQ(row.sheet, m.sheet) << id;
    EXPECT_EQ(row.width, m.width) << id;
    EXPECT_EQ(row.height, m.height) << id;
  }
}

TEST_F(BuiltPictures, NoTwoPicturesOfASheetOverlap) {
  std::vector<const ImageRow*> used;
  for (const ImageRow& row : tables->images) {
    if (row.used) used.push_back(&row);
  }
  for (size_t i = 0; i < used.size(); ++i) {
    for (size_t j = i + 1; j < used.size(); ++j) {
      const ImageRow& a = *used[i];
      const ImageRow& b = *used[j];
      if (a.sheet != b.sheet) continue;
      const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
      EXPECT_TRUE(apart) << "pictures " << a.id << " and " << b.id << " overlap on sheet " << a.sheet;
    }
  }
}

TEST_F(BuiltPictures, CharacterPicturesHaveTheSizesOfTheirRows) {
  int portraits = 0;
  for (const CharacterRow& row : tables->characters) {
    if (!row.used) continue;
    int w = 0, h = 0;
    ASSERT_TRUE(Size(DotSheetPath(row.id), &w, &h)) << DotSheetPath(row.id);
    EXPECT_EQ(w, 3 * row.dotCellWidth) << DotSheetPath(row.id);
    EXPECT_EQ(h, 4 * row.dotCellHeight) << DotSheetPath(row.id);
    if (row.faceCellWidth <= 0) continue;
    ++portraits;
    ASSERT_TRUE(Size(PortraitSheetPath(row.id), &w, &h)) << PortraitSheetPath(row.id);
    EXPECT_EQ(w, 840 + kFaceGridColumns * row.faceCellWidth) << PortraitSheetPath(row.id);
    EXPECT_EQ(h, std::max(900, kFaceGridRows * row.faceCellHeight)) << PortraitSheetPath(row.id);
    for (int face = 1; face <= 4; ++face) {
      ASSERT_TRUE(Size(SmallFacePath(row.id, face), &w, &h)) << SmallFacePath(row.id, face);
      EXPECT_EQ(w, 100);
      EXPECT_EQ(h, 100);
    }
  }
  EXPECT_GT(portraits, 20);
}

// Goods are made things: no goods icon draws what a material's icon draws, and no two goods
// look alike.
TEST_F(BuiltPictures, GoodsIconsShowNoMaterialAndNoOtherGoods) {
  const std::map<int, std::string> shapes = IconShapes();
  std::map<std::string, int> materialShapes;
  for (const MaterialRow& m : tables->materials) {
    if (m.used && shapes.count(m.icon)) materialShapes[shapes.at(m.icon)] = m.id;
  }
  ASSERT_GT(materialShapes.size(), 20u) << "icons.txt could not be read";
  std::map<std::string, int> goodsShapes;
  int goods = 0;
  for (const GoodsRow& g : tables->goods) {
    if (!g.used) continue;
    ++goods;
    ASSERT_TRUE(shapes.count(g.icon)) << "goods " << g.id << " names icon " << g.icon << ", which draws no shape";
    const std::string& shape = shapes.at(g.icon);
    EXPECT_FALSE(materialShapes.count(shape))
        << "goods " << g.id << " draws a " << shape << ", as the icon of material " << materialShapes[shape] << " does";
    const auto [it, fresh] = goodsShapes.emplace(shape, g.id);
    EXPECT_TRUE(fresh) << "goods " << g.id << " and " << it->second << " both draw a " << shape;
  }
  EXPECT_GT(goods, 30);
}

// The clone is the heroine's double: the same body, pixel for pixel, and eyes of another colour.
TEST_F(BuiltPictures, TheCloneHasTheHeroinesBodyAndOtherEyes) {
  DecodedImage clone, heroine;
  ASSERT_TRUE(Decode(PortraitSheetPath(ids::character::kClone), &clone));
  ASSERT_TRUE(Decode(PortraitSheetPath(ids::character::kNeina), &heroine));
  ASSERT_EQ(clone.width, heroine.width);
  ASSERT_EQ(clone.height, heroine.height);
  const CharacterRow& row = tables->characters[size_t(ids::character::kNeina)];
  int bodyDifferences = 0, eyeDifferences = 0;
  for (int y = 0; y < clone.height; ++y) {
    for (int x = 0; x < clone.width; ++x) {
      const size_t at = size_t(y) * size_t(clone.width) + size_t(x);
      const bool differs = clone.pixels[at] != heroine.pixels[at];
      if (x < 840 && y < 900) bodyDifferences += differs ? 1 : 0;
      if (x >= 840 && x < 840 + row.faceCellWidth && y < row.faceCellHeight) eyeDifferences += differs ? 1 : 0;
    }
  }
  EXPECT_EQ(bodyDifferences, 0);
  EXPECT_GT(eyeDifferences, 100) << "the open eyes of set 1 are the heroine's";
}

// The floor tiles lay light over the backdrop's floor rather than cover it, so that what lies on
// the floor in the backdrop shows under the people: a board is half see-through.
TEST_F(BuiltPictures, FloorTilesLetTheBackdropThrough) {
  for (const int tile : {ids::picture::kFloorTile, ids::picture::kFloorTileAlt}) {
    const ImageRow& row = tables->images[size_t(tile)];
    ASSERT_TRUE(row.used) << tile;
    DecodedImage sheet;
    ASSERT_TRUE(Decode(PictureSheetPath(row.sheet), &sheet));
    // Near the top of the first board, clear of its edges and of the knot in its grain.
    const uint32_t alpha = sheet.pixels[size_t(row.y + 2) * size_t(sheet.width) + size_t(row.x + 3)] >> 24;
    EXPECT_GT(alpha, 64u) << "picture " << tile;
    EXPECT_LT(alpha, 192u) << "picture " << tile;
  }
}

// Opaque pixels in cell (column, row) of a portrait's face-part grid.
int InkInCell(const DecodedImage& sheet, const CharacterRow& row, int column, int gridRow) {
  int ink = 0;
  for (int y = gridRow * row.faceCellHeight; y < (gridRow + 1) * row.faceCellHeight; ++y) {
    for (int x = 840 + column * row.faceCellWidth; x < 840 + (column + 1) * row.faceCellWidth; ++x) {
      ink += (sheet.pixels[size_t(y) * sheet.width + x] >> 24) > 128 ? 1 : 0;
    }
  }
  return ink;
}

// A few characters of every kind of build: girl, woman, black doll, dog, hooded, doll, and the men
// who only talk.
class FaceParts : public BuiltPictures, public ::testing::WithParamInterface<int> {};

TEST_P(FaceParts, EyesAndMouthsOfEveryFaceAreDrawn) {
  const CharacterRow& row = tables->characters[size_t(GetParam())];
  ASSERT_TRUE(row.used);
  DecodedImage sheet;
  ASSERT_TRUE(Decode(PortraitSheetPath(row.id), &sheet));
  // Cells hold their own grid positions, so the game's part choice says which cell it takes.
  CharacterGraphicsEntry entry;
  for (int c = 0; c < kFaceGridColumns; ++c)
    for (int r = 0; r < kFaceGridRows; ++r) entry.faceCells[size_t(c)][size_t(r)] = 1 + c * kFaceGridRows + r;
  for (int f = 1; f <= 19; ++f) {
    const FaceRow& face = tables->faces[size_t(f)];
    ASSERT_TRUE(face.used) << "face " << f;
    for (int blink = 0; blink <= 2; ++blink) {
      const int eyes = CharacterGraphics::EyePart(entry, face.eyes, blink) - 1;
      EXPECT_GT(InkInCell(sheet, row, eyes / kFaceGridRows, eyes % kFaceGridRows), 20)
          << "face " << f << " blink " << blink;
    }
    for (int frame = 0; frame <= 2; ++frame) {
      const int mouth = CharacterGraphics::MouthPart(entry, face.mouth, frame) - 1;
      EXPECT_GT(InkInCell(sheet, row, mouth / kFaceGridRows, mouth % kFaceGridRows), 4)
          << "face " << f << " mouth frame " << frame;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Characters, FaceParts, ::testing::Values(59, 7, 2, 62, 94, 107, 31, 41, 42));

}  // namespace
}  // namespace qel
