#include "app/orders/windows/OrderWindowKinds.h"

#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "app/orders/windows/StopOrderDialogs.h"

namespace qel {

void RegisterOrderWindows(WindowKinds &kinds) {
  RegisterStopOrderWindows(kinds);
  RegisterBondBookingWindows(kinds);
}

} // namespace qel
