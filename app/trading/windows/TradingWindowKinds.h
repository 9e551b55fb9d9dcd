#pragma once
// The window kinds of order entry, as the station opens them by kind.
#include "app/foundation/WindowKind.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

inline constexpr PlainWindowKind kTipOfTheDayKind{"TipOfTheDay"};
inline constexpr PlainWindowKind kAboutBoxKind{"AboutBox"};
inline constexpr PlainWindowKind kWindowManagerKind{"WindowManager"};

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

// Adds the rows of the hot-key window (kHotKeyOrderKind, over the
// HotKeyOrderWindows its context offers), the primary-exchange question
// (kPrimaryExchangeKind), the tip of the day (a new one each time), the
// About box and the window manager, both modal, and the reject pop-up with
// its locate offer (kRejectWithLocateKind, over the RejectLocateView its
// context offers; one kept, a newer reject replacing it), and the
// cancel-basket and cancel-list windows (kCancelBasketKind over the
// BasketChooserView, kCancelLiztKind over the LiztChooserView;
// app/ui/context/OrderDialogRequests.h), modal.
void RegisterTradingWindows(WindowKinds &kinds);

} // namespace qel
