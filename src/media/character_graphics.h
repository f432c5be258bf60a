// Character graphics: per character, the dot sprites of the field, the standing portrait with its
// face parts, and the small face pictures. Everything is cut on first use and kept until it is
// released (the conversation scene releases the portraits it loaded when it closes).
//
// The portrait sheet holds the body in its left 840 x 900 pixels and a grid of face-part cells of
// the character's face-cell size to the right of x = 840. Eyes, mouths and extra parts are cells of
// that grid; a face of image_tatie_face.txt names which ones make it up.
#pragma once

#include <array>    // per-character entries and image grids
#include <cstdint>  // handles

namespace qel {

class Platform;
class DrawContext;
struct MasterTables;

// Every character the character table can hold (ids 1..399): the staff above 99 and the
// visitors walk the floor as well.
inline constexpr int kCharacterGraphicsCapacity = 400;
inline constexpr int kFaceGridColumns = 6;
inline constexpr int kFaceGridRows = 5;
// A standing portrait's sheet: the body at its left, the face-part grid right of it.
inline constexpr int kPortraitBodyWidth = 840;
inline constexpr int kPortraitBodyHeight = 900;

// The cached graphics of one character.
struct CharacterGraphicsEntry {
  bool dotLoaded = false;
  std::array<std::array<int32_t, 4>, 4> dotFrames{};  // [direction][frame]; frame 3 is frame 1 again
  bool portraitLoaded = false;
  int32_t body = -1;
  int32_t faceOffsetX = 0, faceOffsetY = 0;      // face origin relative to the body
  int32_t faceCellWidth = 0, faceCellHeight = 0;  // one face-part cell
  int32_t bodyOffsetX = 0, bodyOffsetY = 0;
  std::array<std::array<int32_t, kFaceGridRows>, kFaceGridColumns> faceCells{};  // [column][row], -1 none
  std::array<int32_t, 4> smallFaces{};  // faces 1..4; 0 until loaded
};

// The mouth frame (0..2) of a talking face at `frameCounter`; 0 at rest.
int MouthFrame(int frameCounter, bool talking);
// The eye frame (0 open, 1 half, 2 closed) at `frameCounter`; `blinkPhase` shifts the blink by
// 160 frames so that two faces on screen do not blink together.
int BlinkFrame(int frameCounter, bool blink, int blinkPhase);

class CharacterGraphics {
 public:
  // Binds the cache to the drawing context (and its platform) and the character and face tables.
  void Bind(DrawContext& draw, const MasterTables& tables);
  // Releases everything loaded and forgets it (start-up and every reset).
  void Reset();

  // The dot sprite of a character, direction 0..3, frame 0..3; -1 when there is none.
  int DotFrame(int character, int direction, int frame);
  // The character's entry with its portrait cut; nullptr for an id outside 1..399.
  const CharacterGraphicsEntry* Portrait(int character);
  // Small face 1..4 of a character; -1 for another face or when the file is missing.
  int SmallFace(int character, int face);
  // Releases the body and face parts of a loaded portrait and marks it not loaded.
  void ReleasePortrait(int character);
  // Draws a standing portrait with face `face` (1..19) at (x, y): body, mouth, eyes, extra part.
  void DrawPortrait(int character, int x, int y, int face, int frameCounter, bool blink, bool talking,
                    int blinkPhase);

  // Face parts of a cut portrait: -1 when the kind, set or frame names none.
  static int EyePart(const CharacterGraphicsEntry& entry, int eyeKind, int blinkFrame);
  static int MouthPart(const CharacterGraphicsEntry& entry, int mouthSet, int frame);
  static int ExtraPart(const CharacterGraphicsEntry& entry, int part);

  // The entry of a character as it stands (nothing is loaded); nullptr outside 1..399.
  const CharacterGraphicsEntry* Entry(int character) const;

 private:
  void CutDots(int character, CharacterGraphicsEntry& entry);
  void CutPortrait(int character, CharacterGraphicsEntry& entry);
  void ReleaseDots(CharacterGraphicsEntry& entry);
  void ReleaseSmallFaces(CharacterGraphicsEntry& entry);

  DrawContext* draw_ = nullptr;
  Platform* platform_ = nullptr;  // the drawing context's
  const MasterTables* tables_ = nullptr;
  std::array<CharacterGraphicsEntry, kCharacterGraphicsCapacity> entries_{};
};

}  // namespace qel
