// The common look of the modal dialogs, and the small drawing helpers the title and presentation
// scenes share with them.
//
// A dialog sits on a blurred copy of the screen behind it; its frame pops in over 15 frames with
// an additive glow that shrinks onto it; a character's face speaks two lines beside it; paged
// dialogs show their page numbers at the bottom right. Every dialog derives from SceenDialogFramed
// and sets its layout in Prepare.
#pragma once

#include <cstdint>      // packed colours
#include <cstdio>       // snprintf
#include <string>       // speech lines (Shift-JIS)
#include <string_view>  // texts to draw

#include "app/scene.h"
#include "ui/mouse_target.h"

namespace qel {

struct World;
class GadgetShopRules;

// The shop's rules acting on the world's game.
GadgetShopRules ShopRulesOf(World& world);

// ---- pictures and texts ---------------------------------------------------------------------------
// The image handle of picture `picture` of image.txt; 0 while it has none (its sheet is not loaded).
int PictureHandle(const World& world, int picture);
// The picture's size from image.txt; false (and 0 x 0) when it has no row.
bool PictureSize(const World& world, int picture, int* width, int* height);
// Draws a picture stretched into (x1, y1)-(x2, y2) at the current blending.
void DrawPictureStretched(World& world, int picture, int x1, int y1, int x2, int y2);
// Draws a picture at its own size with its top-left corner at (x, y).
void DrawPictureAt(World& world, int picture, int x, int y);
// Draws one line of Shift-JIS text at (x, y) with image font `font` in `colour`, without appear
// offsets and at scale 1.
void DrawTextAt(World& world, int font, int x, int y, std::string_view textSjis, uint32_t colour = 0xFFFFFF);
// Draws one line of Shift-JIS text at (x, y) at the current blending, keeping the drawing context's
// scale and appear offsets (the caller sets and restores them).
void DrawTextWithContext(World& world, int font, int x, int y, std::string_view textSjis, uint32_t colour);
// A text of the game (UTF-8 in the sources) in the Shift-JIS form it has at run time.
std::string Sjis(World& world, std::string_view utf8);
// printf-style formatting of a Shift-JIS format (Shift-JIS never hides a '%' in a double-byte
// character) with integer or C-string arguments.
template <class... Args>
std::string FormatSjis(const std::string& formatSjis, Args... args) {
  const int n = std::snprintf(nullptr, 0, formatSjis.c_str(), args...);
  if (n <= 0) return {};
  std::string out(size_t(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), formatSjis.c_str(), args...);
  out.resize(size_t(n));
  return out;
}
// Alpha blending at `alpha` (0..1, clamped) of full opacity.
void SetAlpha(World& world, double alpha);
// Additive blending at `alpha` (0..1, clamped) of full strength.
void SetAdditive(World& world, double alpha);
// Ends any blending.
void ResetBlend(World& world);
// The Shift-JIS text split at "<br>" into two lines (the second "-" when absent).
void SplitTwoLines(std::string_view textSjis, std::string lines[2]);

// ---- the dialog frame -----------------------------------------------------------------------------
inline constexpr int kDefaultDialogFace = 59;  // the heroine asks when a caller names nobody
inline constexpr int kPopInFrames = 15;
inline constexpr int kBackdropStrength = 4;    // the blurred backdrop's overlay alpha is 4 x 30
inline constexpr int kFaceSize = 100;

// Where a dialog's parts lie and what its face says (set by each dialog's Prepare).
struct DialogLayout {
  int framePicture = 0;
  int headingPicture = 0;
  int frameX = 0, frameY = 0;
  int headingX = 0, headingY = 0;
  int faceX = 0, faceY = 0;
  int faceCharacter = 0;   // 0: no face
  std::string speech[2];   // Shift-JIS; an empty or "-" line is not drawn
  int currentPage = 0;
  int lastPage = 0;
};

class SceenDialogFramed : public SceenBaseDialog {
 public:
  const DialogLayout& layout() const { return layout_; }

 protected:
  // The blurred backdrop, the pop-in glow while it runs, the frame and its heading.
  void DrawDialogFrame();
  // The backdrop, the frame and the heading without the pop-in (dialogs that draw it last).
  void DrawDialogFrameWithoutPopIn();
  // The additive glow of the opening frame; shrinks the pop-in counter by a third and one.
  void DrawPopIn();
  // The face (100 x 100 at the face position - 5, alpha 201) and the two speech lines beside it.
  void DrawFaceAndSpeech();
  // Current page + 1 at (969, 565) and last page + 1 at (1044, 615) with digit font 2.
  void DrawPageNumbers();
  // Draws mouse targets with the scene's alpha (the pulse follows the scene's frame counter).
  void DrawMouseTargets(PartsOfMouseTarget* targets, int count, double factor = 1.0);
  // The speech: a Shift-JIS text split at "<br>" into the two lines.
  void SetSpeech(std::string_view textSjis);
  // One page back (not below 0) or forward (not past the last page).
  void TurnPage(int step);
  // The input of a dialog with pages: the right button closes it, the wheel and the left and
  // right directions turn the pages. False for any other message.
  bool HandlePageInput(int message);

  DialogLayout layout_;

 private:
  void DrawFrameBody(double alpha);
};

}  // namespace qel
