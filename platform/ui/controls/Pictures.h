#pragma once
// The picture strips painted controls name in their draw items. The pictures
// are the program's own drawings, made by the host; a strip's images share
// one size.
namespace plat {

enum : int {
  kPicKeypadBack = 193,  // the keypad's "<=" arrow, one image
  kPicTickStrip = 31001, // 16 x 16: blank, red down, blue up, black left
  kPicFlagStrip = 31002, // 20 x 13: the 17 currency flags
  kPicTierStrip = 31003, // 32 x 32: blank, shield, stop sign, warning, skull
};

struct PictureSize {
  int cx = 0;
  int cy = 0;
};

// The size of one image of a strip; 0 x 0 for a resource that is no strip.
PictureSize StripImageSize(int resource);
// The number of images a strip holds.
int StripImageCount(int resource);

} // namespace plat
