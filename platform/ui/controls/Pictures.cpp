/*
 * Answers, from a picture's resource number, how large one image is and how many its strip holds;
 * an unknown number gives 0 x 0 and 0.
 */
#include "platform/ui/controls/Pictures.h"

#include "platform/ui/controls/ButtonPictures.h"

namespace plat {

PictureSize StripImageSize(int resource) {
  switch (resource) {
  case kPicKeypadBack:
    return {16, 16};
  case kPicTickStrip:
    return {16, 16};
  case kPicFlagStrip:
    return {20, 13};
  case kPicTierStrip:
    return {32, 32};
  default:
    // A button picture counts as a strip of one 16 x 16 image.
    return IsButtonPicture(resource) ? PictureSize{16, 16} : PictureSize{};
  }
}

int StripImageCount(int resource) {
  switch (resource) {
  case kPicKeypadBack:
    return 1;
  case kPicTickStrip:
    return 4;
  case kPicFlagStrip:
    return 17;
  case kPicTierStrip:
    return 5;
  default:
    return IsButtonPicture(resource) ? 1 : 0;
  }
}

} // namespace plat
