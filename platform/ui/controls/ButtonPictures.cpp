/*
 * Tells the picture ids from other numbers by naming them case by case, since they lie scattered:
 * 197 and 201 are pictures, 198 is not.
 */
#include "platform/ui/controls/ButtonPictures.h"

namespace plat {

bool IsButtonPicture(int resource) {
  switch (resource) {
  case kPicScaleOn:
  case kPicScaleOff:
  case kPicSendBuy:
  case kPicPinOn:
  case kPicPinOff:
  case kPicSendNone:
  case kPicSendBuyFocus:
  case kPicSendSell:
  case kPicSendSellFocus:
  case kPicSendOther:
  case kPicSendOtherFocus:
  case kPicPositionOn:
  case kPicPositionOff:
  case kPicDropArrow:
  case kPicDropArrowInactive:
    return true;
  default:
    return false;
  }
}

} // namespace plat
