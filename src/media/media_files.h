// Where the media files lie under the game root. Paths use backslashes, as every game path does.
#pragma once

#include <string>  // paths

namespace qel {

// Image font f: "resource\font\image_font%02d_0.png".
std::string ImageFontSheetPath(int font);
// Digit font f: "resource\font\image_number_%02d.png".
std::string NumberFontSheetPath(int font);
// Picture sheet n (1..99): "resource\cg\imagearchive_%02d.png".
std::string PictureSheetPath(int sheet);
// Icon sheet n (1..10): "resource\icon\iconlist_%02d.png".
std::string IconSheetPath(int sheet);
// Effect picture n (1..20): "resource\cg\effect\effect%02d.png".
std::string EffectImagePath(int n);
// Light picture n (0..9): "resource\effect_light\light_%02d.png".
std::string LightImagePath(int n);
// A character's dot sprite sheet: "resource\charadot\dot%03d.png".
std::string DotSheetPath(int character);
// A character's standing portrait sheet: "resource\chara_t\t%03d.png".
std::string PortraitSheetPath(int character);
// A character's small face 1..4: "resource\chara_s\i%03d_%02d.png".
std::string SmallFacePath(int character, int face);
// Music track n: "bgm\bgm%03d.ogg".
std::string BgmPath(int track);
// Sound effect n: "resource\se\se%03d.ogg".
std::string SePath(int effect);

}  // namespace qel
