#pragma once
// The pictures of the small buttons: the send button's side pictures (with
// and without the focus) and the two states of the toggles. They are the
// program's own drawings, 16 x 16, named by the resource ids the windows use.
namespace plat {

enum : int {
  kPicScaleOn = 196,
  kPicScaleOff = 197,
  kPicSendBuy = 201, // the buy side without the focus
  kPicPinOn = 227,
  kPicPinOff = 228,
  kPicSendNone = 20004, // no side: the button face, focus or not
  kPicSendBuyFocus = 20010,
  kPicSendSell = 20011,
  kPicSendSellFocus = 20013,
  kPicSendOther = 20441,
  kPicSendOtherFocus = 20442,
  kPicPositionOn = 21222,
  kPicPositionOff = 21223,
  // The scroll bar's down arrow as the platform draws it, and greyed.
  kPicDropArrow = 31004,
  kPicDropArrowInactive = 31005,
};

// Whether the resource is one of these pictures (16 x 16, one image).
bool IsButtonPicture(int resource);

} // namespace plat
