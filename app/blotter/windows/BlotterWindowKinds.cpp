/*
 * Ties the order details window to its kind: the opener takes the order from the request and
 * dereferences the OrderDetailsWindows of the context, hence its place among the needs, and a null
 * window is answered as not opened.
 */
#include "app/blotter/windows/BlotterWindowKinds.h"

#include "app/blotter/windows/OrderDetailsDlg.h"

namespace qel {

void RegisterBlotterWindows(WindowKinds &kinds) {
  kinds.Add(kOrderDetailsKind, {.open =
                                    [](WindowContext &context, COrderDetails *const &order) {
                                      COrderDetailsDlg *window = COrderDetailsDlg::FormatSummary(
                                          order, context, *context.Find<OrderDetailsWindows>());
                                      return WindowAnswer<>{.opened = window != nullptr};
                                    },
                                .needs = NeedsViews<OrderDetailsWindows, OrderMessagesView>()});
}

} // namespace qel
