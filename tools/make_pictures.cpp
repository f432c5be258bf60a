// Draws the sample game's pictures. Everything is drawn from code, the manifests under game/art
// and the character table, with one font from a Debian package: same sources, same bytes.
//
// usage:
//   make_pictures sheets FONT_FILE PICTURES_MANIFEST ICONS_MANIFEST OUT_GAME_ROOT
//       the picture sheets resource/cg/imagearchive_NN.png and data/event/image.txt, the icon
//       sheets resource/icon/iconlist_NN.png and data/event/imageicon.txt
//   make_pictures people FONT_FILE CHARACTER_TABLE LOOKS_MANIFEST OUT_GAME_ROOT [ID,ID,...]
//       for every character row (or only the ids given): resource/charadot/dotNNN.png and, with a
//       face cell, resource/chara_t/tNNN.png and resource/chara_s/iNNN_0F.png (faces 1..4)
//   make_pictures scenery FONT_FILE OUT_GAME_ROOT
//       resource/bg (backgrounds, title card, loading pictures), resource/cg/main_mask.png,
//       resource/cg/effect/effectNN.png (1..20), resource/effect_light/light_NN.png (0..9)
//   make_pictures appicon FONT_FILE PICTURES_MANIFEST NAME OUT_FOLDER
//       the program's icon in the hicolor theme's sizes, drawn from the game's coin picture:
//       OUT_FOLDER/hicolor/SIZExSIZE/apps/NAME.png
// The tables are written in the form the game reads (ASCII, CR LF).
#include <algorithm>   // max
#include <cstdio>      // messages
#include <cstdlib>     // atoi
#include <filesystem>  // output folders
#include <sstream>     // splitting the id list
#include <string>      // arguments
#include <vector>      // manifests

#include "pictures_painters.h"

namespace {

bool Sheets(const art::Fonts& fonts, const std::string& pictures, const std::string& icons, const std::string& root) {
  std::vector<art::PictureEntry> pictureSpecs, iconSpecs;
  if (!art::ReadManifest(pictures, &pictureSpecs) || !art::ReadManifest(icons, &iconSpecs)) return false;
  std::error_code ec;
  std::filesystem::create_directories(root + "/data/event", ec);
  return art::WriteSheets(art::PackSheets(pictureSpecs), root + "/resource/cg", "imagearchive_%02d.png",
                          root + "/data/event/image.txt",
                          "id x y width height sheet 0 (written by make_pictures from game/art/pictures.txt)", fonts,
                          art::FindSheetPainter) &&
         art::WriteSheets(art::PackSheets(iconSpecs), root + "/resource/icon", "iconlist_%02d.png",
                          root + "/data/event/imageicon.txt",
                          "id x y width height sheet 0 (written by make_pictures from game/art/icons.txt)", fonts,
                          art::FindIconPainter);
}

// The icon sizes of the hicolor theme that desktops look for, 16 to 256.
constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The coin that customers drop, standing in the middle of a square, scaled as a whole so that it
// keeps its shape and its line weights at every size.
bool AppIcon(const art::Fonts& fonts, const std::string& pictures, const std::string& name, const std::string& out) {
  std::vector<art::PictureEntry> specs;
  if (!art::ReadManifest(pictures, &specs)) return false;
  const art::PictureEntry* coin = nullptr;
  for (const art::PictureEntry& e : specs)
    if (e.painter == "coin" && coin == nullptr) coin = &e;
  const art::Painter paint = art::FindSheetPainter("coin");
  if (coin == nullptr || paint == nullptr) {
    std::fprintf(stderr, "make_pictures: %s has no coin picture\n", pictures.c_str());
    return false;
  }
  for (const int size : kAppIconSizes) {
    art::Canvas canvas(size, size);
    const double scale = double(size) / std::max(coin->width, coin->height);
    cairo_translate(canvas.cr(), (size - coin->width * scale) / 2, (size - coin->height * scale) / 2);
    cairo_scale(canvas.cr(), scale, scale);
    paint(canvas.cr(), *coin, fonts);
    const std::string folder = out + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!canvas.WritePng(folder + "/" + name + ".png", true)) {
      std::fprintf(stderr, "make_pictures: cannot write %s/%s.png\n", folder.c_str(), name.c_str());
      return false;
    }
  }
  return true;
}

// "59,7,2" as ids.
std::vector<int> Ids(const std::string& list) {
  std::vector<int> ids;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) ids.push_back(std::atoi(item.c_str()));
  return ids;
}

int Usage() {
  std::fprintf(stderr,
               "usage: make_pictures sheets FONT_FILE PICTURES_MANIFEST ICONS_MANIFEST OUT_GAME_ROOT\n"
               "       make_pictures people FONT_FILE CHARACTER_TABLE LOOKS_MANIFEST OUT_GAME_ROOT [ID,...]\n"
               "       make_pictures scenery FONT_FILE OUT_GAME_ROOT\n"
               "       make_pictures appicon FONT_FILE PICTURES_MANIFEST NAME OUT_FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  const std::string mode = argv[1];
  const art::Fonts fonts(argv[2]);
  if (!fonts.ok()) {
    std::fprintf(stderr, "make_pictures: cannot open the font %s\n", argv[2]);
    return 1;
  }
  bool ok = false;
  if (mode == "sheets" && argc == 6) ok = Sheets(fonts, argv[3], argv[4], argv[5]);
  else if (mode == "people" && (argc == 6 || argc == 7))
    ok = art::WritePeople(argv[3], argv[4], argv[5], argc == 7 ? Ids(argv[6]) : std::vector<int>());
  else if (mode == "scenery" && argc == 4) ok = art::WriteSceneryFiles(argv[3], fonts);
  else if (mode == "appicon" && argc == 6) ok = AppIcon(fonts, argv[3], argv[4], argv[5]);
  else return Usage();
  return ok ? 0 : 1;
}
