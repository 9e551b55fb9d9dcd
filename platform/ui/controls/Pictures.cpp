#include "platform/ui/controls/Pictures.h"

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
    return {};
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
    return 0;
  }
}

} // namespace plat
