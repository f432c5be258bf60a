/*
 * Builds the game-relative paths of media files by filling a printf pattern with zero-padded
 * numbers: each public function hands its own pattern to Format, which takes one or two ints.
 */
#include "media/media_files.h"

#include <cstdio>  // snprintf

namespace qel {
namespace {

// Fills a path pattern with one or two numbers.
std::string Format(const char* pattern, int a, int b = 0) {
  // 96 characters is the cap; snprintf cuts a longer result short. A negative number, or one with
  // more digits than the padding, just makes the path longer.
  char buf[96];
  // Patterns with a single conversion leave `b` unused; printf-style calls ignore surplus
  // arguments.
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

}  // namespace

std::string ImageFontSheetPath(int font) { return Format("resource\\font\\image_font%02d_0.png", font); }
std::string NumberFontSheetPath(int font) { return Format("resource\\font\\image_number_%02d.png", font); }
std::string PictureSheetPath(int sheet) { return Format("resource\\cg\\imagearchive_%02d.png", sheet); }
std::string IconSheetPath(int sheet) { return Format("resource\\icon\\iconlist_%02d.png", sheet); }
std::string EffectImagePath(int n) { return Format("resource\\cg\\effect\\effect%02d.png", n); }
std::string LightImagePath(int n) { return Format("resource\\effect_light\\light_%02d.png", n); }
std::string DotSheetPath(int character) { return Format("resource\\charadot\\dot%03d.png", character); }
std::string PortraitSheetPath(int character) { return Format("resource\\chara_t\\t%03d.png", character); }
// The only path built from two numbers, so the only caller that passes `b`.
std::string SmallFacePath(int character, int face) {
  return Format("resource\\chara_s\\i%03d_%02d.png", character, face);
}
std::string BgmPath(int track) { return Format("bgm\\bgm%03d.ogg", track); }
std::string SePath(int effect) { return Format("resource\\se\\se%03d.ogg", effect); }

}  // namespace qel
