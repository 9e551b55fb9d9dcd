/*
 * Registers the order windows by handing one WindowKinds object to four functions in turn, so
 * another family of windows needs its own call here.
 */
#include "app/orders/windows/OrderWindowKinds.h"

#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/orders/windows/StreetBookingWindows.h"

namespace qel {

void RegisterOrderWindows(WindowKinds &kinds) {
  RegisterStopOrderWindows(kinds);
  RegisterBondBookingWindows(kinds);
  RegisterStreetBookingWindows(kinds);
  RegisterChildOrderWindows(kinds);
}

} // namespace qel
