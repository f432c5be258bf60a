#include "media/media_lint.h"

#include <algorithm>  // shown paths use '/'
#include <cstdint>    // file bytes, 64-bit sizes
#include <map>        // files and their sizes
#include <memory>     // heap-held tables
#include <span>       // file bytes

#include "data/master_tables.h"
#include "data/table_tool.h"
#include "media/character_graphics.h"
#include "media/draw_context.h"
#include "media/media_files.h"
#include "platform/image_codec.h"
#include "platform/platform.h"

namespace qel {
namespace {

// Each portrait comes with four small faces.
constexpr int kSmallFaces = 4;

std::string Shown(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Looks files up once and remembers whether they exist and how large their pictures are.
class MediaFiles {
 public:
  explicit MediaFiles(Platform& platform) : platform_(platform) {}

  // False when the file is absent.
  bool Exists(const std::string& path) { return Find(path).exists; }
  // The picture's size; false when the file is absent or not a picture.
  bool Size(const std::string& path, int* width, int* height) {
    const Entry& e = Find(path);
    *width = int(e.width);
    *height = int(e.height);
    return e.picture;
  }
  // What keeps a file named as a picture from loading; empty when nothing does.
  std::string PictureFault(const std::string& path) {
    const Entry& e = Find(path);
    if (!e.exists || !e.isPicture || e.picture) return {};
    if (!e.header) return "is not a PNG or JPEG picture";
    return "is " + std::to_string(e.width) + "x" + std::to_string(e.height) + ", larger than a picture may be (" +
           std::to_string(kMaxImageSide) + " pixels a side, " + std::to_string(kMaxImageBytes >> 20) +
           " MB of pixels): the game does not load it";
  }

 private:
  struct Entry {
    bool exists = false;
    bool isPicture = false;  // named as a picture (.png or .jpg)
    bool header = false;     // its header reads as PNG or JPEG
    bool picture = false;    // and the game can load it
    int64_t width = 0, height = 0;
  };

  const Entry& Find(const std::string& path) {
    auto it = entries_.find(path);
    if (it != entries_.end()) return it->second;
    Entry e;
    e.exists = platform_.FileSize(path) >= 0;
    e.isPicture = path.ends_with(".png") || path.ends_with(".jpg");
    std::vector<uint8_t> bytes;
    if (e.exists && e.isPicture && platform_.ReadWholeFile(path, &bytes)) {
      e.header = PeekImageHeader(std::span<const uint8_t>(bytes.data(), bytes.size()), &e.width, &e.height);
      e.picture = e.header && ImageSizeAllowed(e.width, e.height);
    }
    return entries_.emplace(path, e).first->second;
  }

  Platform& platform_;
  std::map<std::string, Entry> entries_;
};

class MediaLinter {
 public:
  MediaLinter(Platform& platform, const MasterTables& tables) : platform_(platform), tables_(tables), files_(platform) {}

  std::vector<MediaFinding> Run() {
    for (const NamedFile& f : FilesNamedByTables(platform_, tables_)) Need(f.path, f.namedBy);
    CheckCodeFiles();
    CheckRectangles(tables_.images, "image.txt", PictureSheetPath);
    CheckRectangles(tables_.icons, "imageicon.txt", IconSheetPath);
    CheckCharacters();
    return std::move(findings_);
  }

 private:
  void Report(const std::string& path, std::string message) { findings_.push_back({Shown(path), std::move(message)}); }

  // A missing file, or a picture the game cannot load, is reported once, with the first one that
  // names it.
  bool Need(const std::string& path, const std::string& who) {
    if (!files_.Exists(path)) {
      if (reported_.emplace(path, who).second) Report(path, "file is missing (named by " + who + ")");
      return false;
    }
    const std::string fault = files_.PictureFault(path);
    if (fault.empty()) return true;
    if (reported_.emplace(path, who).second) Report(path, fault + " (named by " + who + ")");
    return false;
  }

  // The files the game opens by name, whatever the tables say.
  void CheckCodeFiles() {
    Need("resource\\bg\\loading.png", "start-up");
    Need("resource\\bg\\nowloading.png", "the loading curtain");
    Need("resource\\cg\\main_mask.png", "the main screen");
    for (int n = 1; n <= kEffectImageCount; ++n) Need(EffectImagePath(n), "the drawing context's effects");
    for (int n = 0; n < kLightImageCount; ++n) Need(LightImagePath(n), "the drawing context's lights");
  }

  // Every used row's rectangle lies inside the sheet it is cut from.
  template <class Row, size_t N>
  void CheckRectangles(const std::array<Row, N>& rows, const char* table, std::string (*sheetPath)(int)) {
    for (const Row& r : rows) {
      if (!r.used) continue;
      const std::string sheet = sheetPath(r.sheet);
      const std::string who = std::string(table) + " row " + std::to_string(r.id);
      if (r.fileHandle != 0) {
        Report(std::string("data\\event\\") + table,
               who + ": the handle column holds " + std::to_string(r.fileHandle) + "; it must be 0 (it is ignored)");
      }
      if (!Need(sheet, who)) continue;
      int w = 0, h = 0;
      if (!files_.Size(sheet, &w, &h)) continue;  // Need has said why
      // In 64 bits: a table may hold any 32-bit value.
      if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || int64_t(r.x) + r.width > w ||
          int64_t(r.y) + r.height > h) {
        Report(sheet, who + ": the rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                          std::to_string(r.width) + "x" + std::to_string(r.height) + " does not lie inside the " +
                          std::to_string(w) + "x" + std::to_string(h) + " sheet");
      }
    }
  }

  // A picture that must be at least `minW` x `minH`.
  void NeedAtLeast(const std::string& path, const std::string& who, int64_t minW, int64_t minH) {
    if (!Need(path, who)) return;
    int w = 0, h = 0;
    if (files_.Size(path, &w, &h) && (w < minW || h < minH)) {
      Report(path, "is " + std::to_string(w) + "x" + std::to_string(h) + ", but " + who + " needs at least " +
                       std::to_string(minW) + "x" + std::to_string(minH));
    }
  }

  // Characters with a dot cell need their sprite sheet (3 frames x 4 directions); characters with
  // a face cell need their portrait (body and 6 x 5 part cells) and their four small faces.
  void CheckCharacters() {
    for (const CharacterRow& c : tables_.characters) {
      if (!c.used) continue;
      const std::string who = "character.txt row " + std::to_string(c.id);
      if (c.dotCellWidth > 0 && c.dotCellHeight > 0) {
        NeedAtLeast(DotSheetPath(c.id), who, 3 * int64_t(c.dotCellWidth), 4 * int64_t(c.dotCellHeight));
      }
      if (c.faceCellWidth > 0 && c.faceCellHeight > 0) {
        NeedAtLeast(PortraitSheetPath(c.id), who, kPortraitBodyWidth + kFaceGridColumns * int64_t(c.faceCellWidth),
                    std::max<int64_t>(kPortraitBodyHeight, kFaceGridRows * int64_t(c.faceCellHeight)));
        for (int face = 1; face <= kSmallFaces; ++face) Need(SmallFacePath(c.id, face), who);
      }
    }
  }

  Platform& platform_;
  const MasterTables& tables_;
  MediaFiles files_;
  std::map<std::string, std::string> reported_;
  std::vector<MediaFinding> findings_;
};

}  // namespace

std::vector<MediaFinding> LintMediaFiles(Platform& platform, const MasterTables& tables) {
  return MediaLinter(platform, tables).Run();
}

int RunMediaLint(Platform& platform, std::ostream& out) {
  auto tables = std::make_unique<MasterTables>();
  LoadMasterTables(platform, *tables);
  const std::vector<MediaFinding> findings = LintMediaFiles(platform, *tables);
  for (const MediaFinding& f : findings) out << f.path << ":0: error: " << f.message << '\n';
  return int(findings.size());
}

}  // namespace qel
