/*
 * Caches each character's graphics, cut from image sheets on first use: DotFrame cuts a 3 x 4 grid
 * of field sprites, Portrait cuts the body and a 6 x 5 grid of face-part cells, and SmallFace
 * loads single pictures. Dots and portraits are marked loaded before their sheet is read, so a
 * missing sheet is looked for once; the release methods reset handles and flags so the next use
 * cuts again. DrawPortrait puts mouth, eye and extra cells, chosen by the face table row, over the
 * body and animates them from one frame counter through MouthFrame and BlinkFrame. Bind must come
 * first; without a platform the lookups return -1 or nullptr.
 */
#include "media/character_graphics.h"

#include <algorithm>  // clamp

#include "data/master_tables.h"
#include "media/draw_context.h"
#include "media/media_files.h"
#include "platform/image_codec.h"
#include "platform/platform.h"

namespace qel {
namespace {

// True when a grid of `columns` x `rows` cells of w x h, `left` pixels from the picture's left
// edge, has a place in a picture: cells of no size, or of a size no picture holds, cut nothing.
bool CellsFit(int32_t w, int32_t h, int columns, int rows, int left = 0) {
  // The products are taken in 64 bits so that a huge cell size cannot overflow; e.g. face cells of
  // 100 x 100 with left 840 need 840 + 600 <= kMaxImageSide and 500 <= kMaxImageSide.
  return w > 0 && h > 0 && left + int64_t(w) * columns <= kMaxImageSide && int64_t(h) * rows <= kMaxImageSide;
}

// A cell of the face-part grid.
struct Cell {
  int column;
  int row;
};

constexpr int kFaceCount = 20;    // faces 1..19
constexpr int kMouthSize = 170;   // mouths are drawn stretched to this square
constexpr int kBodyLift = 75;     // the body stands this much above the given y
constexpr int32_t kMaxPortraitOffset = 1 << 24;

// Eye cells sit in column eyeKind - 1, row 0 open and row 1 half; the fixed and closed eyes take
// column 3 instead, which is why eye kind 4 cannot blink.
constexpr Cell kClosedEyes = {3, 1};
constexpr Cell kFixedEyes = {3, 0};
// Indexed [mouth set][mouth frame]; the cells of mouth sets 0 to 2 reappear in kExtraCells, so one
// cell of the grid can serve as either part.
constexpr Cell kMouthCells[5][3] = {
    {{1, 2}, {2, 2}, {3, 2}},
    {{0, 3}, {1, 3}, {2, 3}},
    {{0, 4}, {1, 4}, {2, 4}},
    {{3, 4}, {4, 4}, {5, 4}},
    {{3, 3}, {4, 3}, {5, 3}},
};
constexpr Cell kExtraCells[11] = {
    {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4},
};
// Mouth frames over a 36-frame talking cycle.
constexpr int kMouthCycle[36] = {1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0, 0, 0, 1, 1, 1,
                                 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0};

// The result stays in 0 to period - 1 for negative values too: Wrap(-1, 36) = ((-1 % 36) + 36) %
// 36 = 35.
int Wrap(int value, int period) { return ((value % period) + period) % period; }

// faceCells is indexed [column][row] and holds -1 where no cell was cut.
int CellImage(const CharacterGraphicsEntry& entry, Cell cell) { return entry.faceCells[cell.column][cell.row]; }

// Id 0 is excluded, so entries_[0] is never handed out.
bool ValidCharacter(int character) { return character >= 1 && character < kCharacterGraphicsCapacity; }

}  // namespace

// E.g. frame 40 while talking wraps to index 4, which gives mouth frame 2.
int MouthFrame(int frameCounter, bool talking) { return talking ? kMouthCycle[Wrap(frameCounter, 36)] : 0; }

int BlinkFrame(int frameCounter, bool blink, int blinkPhase) {
  if (!blink) return 0;
  // The blink cycle is 320 frames long and phase 1 shifts it by half; b 0 to 5 is half-closed, 6
  // to 20 closed, 21 to 25 half again and the rest open. E.g. frame 330 at phase 0 gives b = 10,
  // closed (2).
  const int b = Wrap(frameCounter + 160 * blinkPhase, 320);
  return b < 6 ? 1 : b <= 20 ? 2 : b <= 25 ? 1 : 0;
}

void CharacterGraphics::Bind(DrawContext& draw, const MasterTables& tables) {
  draw_ = &draw;
  platform_ = draw.platform();
  tables_ = &tables;
}

const CharacterGraphicsEntry* CharacterGraphics::Entry(int character) const {
  return ValidCharacter(character) ? &entries_[character] : nullptr;
}

// Releasing needs the platform, so before Bind the entries are only set back to their defaults.
void CharacterGraphics::Reset() {
  for (int character = 1; character < kCharacterGraphicsCapacity; ++character) {
    CharacterGraphicsEntry& entry = entries_[character];
    if (platform_) {
      ReleasePortrait(character);
      ReleaseDots(entry);
      ReleaseSmallFaces(entry);
    }
    entry = CharacterGraphicsEntry{};
  }
}

// ---- dot sprites -------------------------------------------------------------------------------

int CharacterGraphics::DotFrame(int character, int direction, int frame) {
  // The character's sheet is cut on the first request for any of its frames.
  if (!platform_ || !ValidCharacter(character) || direction < 0 || direction > 3 || frame < 0 || frame > 3)
    return -1;
  CharacterGraphicsEntry& entry = entries_[character];
  if (!entry.dotLoaded) CutDots(character, entry);
  const int image = entry.dotFrames[direction][frame];
  // Frames that were not cut, or failed to cut, hold 0 or less and come back as -1.
  return image > 0 ? image : -1;
}

void CharacterGraphics::CutDots(int character, CharacterGraphicsEntry& entry) {
  // Marked loaded even without a sheet, so that a missing file is looked for once.
  entry.dotLoaded = true;
  const int sheet = platform_->LoadImage(DotSheetPath(character));
  if (sheet <= 0) return;
  // The cell size comes from the character table: three walking frames across, the four directions
  // down.
  const CharacterRow& row = tables_->characters[character];
  // Cells beyond what any picture can hold cut nothing (their frames stay empty).
  const bool cellsFit = CellsFit(row.dotCellWidth, row.dotCellHeight, 3, 4);
  for (int direction = 0; direction < 4; ++direction) {
    for (int column = 0; column < 3 && cellsFit; ++column) {
      entry.dotFrames[direction][column] =
          platform_->DeriveImage(column * row.dotCellWidth, direction * row.dotCellHeight, row.dotCellWidth,
                                 row.dotCellHeight, sheet);
    }
    // Frame 3 shares frame 1's handle, which is why ReleaseDots releases only columns 0 to 2,
    // freeing that handle once.
    entry.dotFrames[direction][3] = entry.dotFrames[direction][1];  // walking goes 0, 1, 2, 1
  }
  platform_->ReleaseImage(sheet);
}

void CharacterGraphics::ReleaseDots(CharacterGraphicsEntry& entry) {
  for (auto& frames : entry.dotFrames) {
    for (int column = 0; column < 3; ++column)
      if (frames[column] > 0) platform_->ReleaseImage(frames[column]);
    frames.fill(0);
  }
  entry.dotLoaded = false;
}

// ---- portraits ---------------------------------------------------------------------------------

const CharacterGraphicsEntry* CharacterGraphics::Portrait(int character) {
  if (!platform_ || !ValidCharacter(character)) return nullptr;
  CharacterGraphicsEntry& entry = entries_[character];
  if (!entry.portraitLoaded) CutPortrait(character, entry);
  return &entry;
}

void CharacterGraphics::CutPortrait(int character, CharacterGraphicsEntry& entry) {
  // Offsets and cell sizes are copied even when the sheet turns out to be missing; body and cells
  // start at -1, so a missing sheet leaves nothing to draw or release.
  const CharacterRow& row = tables_->characters[character];
  entry.portraitLoaded = true;
  // Offsets are held to a range where every sum of them with a screen position stays an int;
  // so far off, a part is drawn off the screen either way.
  auto offset = [](int32_t v) { return std::clamp(v, -kMaxPortraitOffset, kMaxPortraitOffset); };
  entry.faceOffsetX = offset(row.faceOffsetX);
  entry.faceOffsetY = offset(row.faceOffsetY);
  entry.faceCellWidth = row.faceCellWidth;
  entry.faceCellHeight = row.faceCellHeight;
  entry.bodyOffsetX = offset(row.bodyOffsetX);
  entry.bodyOffsetY = offset(row.bodyOffsetY);
  entry.body = -1;
  for (auto& column : entry.faceCells) column.fill(-1);
  const int sheet = platform_->LoadImage(PortraitSheetPath(character));
  if (sheet <= 0) return;
  // The body always comes from the sheet's left 840 x 900 pixels; face cells begin at x = 840,
  // e.g. column 2 with a width of 120 starts at 840 + 240 = 1080.
  entry.body = platform_->DeriveImage(0, 0, kPortraitBodyWidth, kPortraitBodyHeight, sheet);
  const int w = row.faceCellWidth;
  const int h = row.faceCellHeight;
  // Cells of no size or too large leave every face cell at -1 while the body is still drawn.
  if (CellsFit(w, h, kFaceGridColumns, kFaceGridRows, kPortraitBodyWidth)) {
    for (int column = 0; column < kFaceGridColumns; ++column)
      for (int r = 0; r < kFaceGridRows; ++r)
        entry.faceCells[column][r] = platform_->DeriveImage(kPortraitBodyWidth + column * w, r * h, w, h, sheet);
  }
  platform_->ReleaseImage(sheet);
}

void CharacterGraphics::ReleasePortrait(int character) {
  if (!platform_ || !ValidCharacter(character)) return;
  CharacterGraphicsEntry& entry = entries_[character];
  // Only a loaded portrait holds handles; an entry that is not loaded is left as it is.
  if (!entry.portraitLoaded) return;
  if (entry.body > 0) platform_->ReleaseImage(entry.body);
  entry.body = -1;
  for (auto& column : entry.faceCells) {
    for (int32_t& image : column) {
      if (image > 0) platform_->ReleaseImage(image);
      image = -1;
    }
  }
  entry.portraitLoaded = false;
}

// Kind 0 always shows the closed eyes and kind 4 always the fixed eyes, whatever the blink. The
// other kinds up to 6 use column kind - 1, and blink frame 2 switches to the closed cell; e.g.
// kind 2 at blink frame 1 gives cell (1, 1).
int CharacterGraphics::EyePart(const CharacterGraphicsEntry& entry, int eyeKind, int blinkFrame) {
  if (eyeKind == 0) return CellImage(entry, kClosedEyes);
  if (eyeKind == 4) return CellImage(entry, kFixedEyes);
  if (eyeKind < 1 || eyeKind > 6 || blinkFrame < 0 || blinkFrame > 2) return -1;
  if (blinkFrame == 2) return CellImage(entry, kClosedEyes);
  return CellImage(entry, {eyeKind - 1, blinkFrame});
}

int CharacterGraphics::MouthPart(const CharacterGraphicsEntry& entry, int mouthSet, int frame) {
  // A set or frame out of range names no cell, so nothing is drawn for the mouth.
  if (mouthSet < 0 || mouthSet > 4 || frame < 0 || frame > 2) return -1;
  return CellImage(entry, kMouthCells[mouthSet][frame]);
}

int CharacterGraphics::ExtraPart(const CharacterGraphicsEntry& entry, int part) {
  if (part < 0 || part > 10) return -1;
  return CellImage(entry, kExtraCells[part]);
}

void CharacterGraphics::DrawPortrait(int character, int x, int y, int face, int frameCounter, bool blink,
                                     bool talking, int blinkPhase) {
  // Faces outside 1 to 19 are skipped before the portrait is cut; a portrait with no body draws
  // nothing, face parts included.
  if (face < 1 || face >= kFaceCount) return;
  const CharacterGraphicsEntry* entry = Portrait(character);
  if (!entry || entry->body <= 0) return;
  const FaceRow& faceRow = tables_->faces[face];
  const int bodyX = x + entry->bodyOffsetX;
  // The body is lifted above y by its offset plus 75: with y 600 and an offset of 20, its top is
  // at 600 - (20 + 75) = 505.
  const int bodyY = y - (entry->bodyOffsetY + kBodyLift);
  platform_->DrawImage(bodyX, bodyY, entry->body, true);
  const int faceX = bodyX + entry->faceOffsetX;
  const int faceY = bodyY + entry->faceOffsetY;

  // Closed-eye faces and mouth set 3 have their mouth frames the other way round.
  int mouth = MouthFrame(frameCounter, talking);
  // E.g. talking frame 3 gives mouth 2, drawn as cell frame 0 on such faces; at rest, 0 becomes 2.
  if (faceRow.mouth == 3 || faceRow.eyes == 0) mouth = 2 - mouth;
  const int mouthImage = MouthPart(*entry, faceRow.mouth, mouth);
  if (mouthImage > 0)
    platform_->DrawImageStretched(faceX, faceY, faceX + kMouthSize, faceY + kMouthSize, mouthImage, true);

  const int blinkFrame = BlinkFrame(frameCounter, blink, blinkPhase);
  const int eyes = EyePart(*entry, faceRow.eyes, blinkFrame);
  if (eyes > 0) platform_->DrawImage(faceX, faceY, eyes, true);

  // The extra part follows the eyelids down, except on faces whose eyes do not blink.
  const bool followsBlink = faceRow.eyes != 0 && faceRow.eyes != 4 && faceRow.eyes != 5;
  const int extra = ExtraPart(*entry, faceRow.extraPart);
  // A part that follows the eyelids moves down 3 pixels per blink frame: 0, 3 or 6.
  if (extra > 0) platform_->DrawImage(faceX, faceY + (followsBlink ? 3 * blinkFrame : 0), extra, true);
}

// ---- small faces -------------------------------------------------------------------------------

int CharacterGraphics::SmallFace(int character, int face) {
  // A handle of 0 means the load has not been tried; a load that returns 0 is tried again on the
  // next call.
  if (!platform_ || !ValidCharacter(character) || face < 1 || face > 4) return -1;
  int32_t& image = entries_[character].smallFaces[face - 1];
  if (image == 0) image = platform_->LoadImage(SmallFacePath(character, face));
  return image > 0 ? image : -1;
}

void CharacterGraphics::ReleaseSmallFaces(CharacterGraphicsEntry& entry) {
  for (int32_t& image : entry.smallFaces) {
    if (image > 0) platform_->ReleaseImage(image);
    // Reset to 0 rather than -1, so the next SmallFace loads the picture again.
    image = 0;
  }
}

}  // namespace qel
