#include "app/orders/windows/OrderWindowKinds.h"

#include "app/orders/windows/StreetBookingWindows.h"

namespace qel {

void RegisterOrderWindows(WindowKinds &kinds) {
  // The street bookings' tickets and the change dialogs register here.
  static_cast<void>(kinds);
  RegisterStreetBookingWindows(kinds);
}

} // namespace qel
