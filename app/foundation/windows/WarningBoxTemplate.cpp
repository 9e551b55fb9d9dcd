/*
 * Builds a fresh message box template on each call, adding the caller's styles to the two fixed
 * ones.
 */
#include "app/foundation/windows/WarningBoxTemplate.h"

#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The button labelled OK carries kIdCancel, so a press arrives under that id and not as kIdOk.
// Heading and text start empty and the check starts hidden, for the window using the template to
// fill in or show.
plat::DialogTemplate WarningBoxTemplate(uint32_t style) {
  plat::DialogTemplate t;
  t.id = WarningBoxIds::kIdd;
  t.caption = "QEL";
  t.cx = 201;
  t.cy = 120;
  t.style = plat::kDsSystemModal | plat::kDsSetForeground | style;
  t.controls = {
      Ctl(-1, ControlKind::kPicture, "", 8, 11, 20, 20, 0, 0, 252),
      Ctl(WarningBoxIds::kHeading, ControlKind::kStatic, "", 41, 3, 143, 8),
      Ctl(WarningBoxIds::kText, ControlKind::kStatic, "", 41, 16, 143, 66),
      Ctl(plat::kIdCancel, ControlKind::kButton, "OK", 73, 93, 50, 14, plat::kCsDefault),
      Ctl(WarningBoxIds::kDontShow, ControlKind::kCheck, "Do not show this warning again.", 8, 108, 117, 11,
          plat::kCsHidden),
  };
  return t;
}

} // namespace qel
