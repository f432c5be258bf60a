// The painters of the picture generator, by family. Each family is one file of tools/.
#pragma once

#include <string>  // names and paths
#include <vector>  // character ids

#include "pictures_sheets.h"

namespace art {

// A named colour of the palette ("vermilion", "indigo", "jade", ...); `fallback` for other names.
Rgb NamedColour(const std::string& name, Rgb fallback);

// User-interface pictures: frames, headings, buttons, tabs, bars, badges, cards (pictures_ui.cpp).
Painter FindUiPainter(const std::string& name);
// Large pictures of the sheets: title layers, logo, curtain, staff roll, the shop behind the field
// (pictures_scenery.cpp).
Painter FindSceneryPainter(const std::string& name);
// The painter of a picture-sheet manifest line: the user-interface family first, then scenery.
Painter FindSheetPainter(const std::string& name);
// Icons: goods, materials, categories, skills and the screens' own icons (pictures_icons.cpp).
Painter FindIconPainter(const std::string& name);

// Writes the pictures that are files of their own: backgrounds, title card, loading pictures,
// the field mask, effects and lights (pictures_scenery.cpp). False with a message on failure.
bool WriteSceneryFiles(const std::string& gameRoot, const Fonts& fonts);

// Writes every character's dot sprite sheet, standing portrait and small faces from the
// character table and the looks manifest (pictures_people.cpp); only the characters of `only`
// when it is not empty. False with a message on failure.
bool WritePeople(const std::string& characterTable, const std::string& looksManifest, const std::string& gameRoot,
                 const std::vector<int>& only);

}  // namespace art
