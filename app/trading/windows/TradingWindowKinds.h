#pragma once
// The window kinds of order entry, as the station opens them by kind.
#include "app/ui/context/WindowKinds.h"

namespace qel {

// The one hot-key window the station keeps: made on the first open, brought
// to the top on the next.
class HotKeyOrderWindows {
public:
  virtual ~HotKeyOrderWindows() = default;
  // Makes and shows the window, or brings the open one to the top; false
  // when it could not be made.
  virtual bool Open() = 0;
  // Shows the open window and brings it to the top; false when none is open.
  virtual bool BringToTop() = 0;
  // The open window's strategy list is filled again.
  virtual void FillStrategyList() = 0;
};

// Adds the rows of the hot-key window ("HotKeyOrder", over the
// HotKeyOrderWindows its context offers), the primary-exchange question
// ("PrimaryExchange": the symbol is the argument, the code the letter chosen
// or 0 when cancelled), the tip of the day ("TipOfTheDay", a new one each
// time), the About box ("AboutBox") and the window manager
// ("WindowManager"), both modal, and the reject pop-up with its locate offer
// ("RejectWithLocate", over the RejectLocateView its context offers; one
// kept, a newer reject replacing it), and the cancel-basket and cancel-list
// windows (kCancelBasketKind over the BasketChooserView, kCancelLiztKind
// over the LiztChooserView; app/ui/context/OrderDialogRequests.h), modal.
void RegisterTradingWindows(WindowKinds &kinds);

} // namespace qel
