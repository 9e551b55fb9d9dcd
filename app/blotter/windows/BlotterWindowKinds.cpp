#include "app/blotter/windows/BlotterWindowKinds.h"

#include "app/blotter/windows/OrderDetailsDlg.h"

namespace qel {

void RegisterBlotterWindows(WindowKinds &kinds) {
  kinds.Add({.kind = "OrderDetails",
             .open =
                 [](WindowContext &context, const WindowRequest &request) {
                   auto *const *order = std::any_cast<COrderDetails *>(&request.input);
                   if (!order)
                     return WindowResult{};
                   COrderDetailsDlg *window =
                       COrderDetailsDlg::FormatSummary(*order, context, *context.Find<OrderDetailsWindows>());
                   return WindowResult{.opened = window != nullptr};
                 },
             .needs = NeedsViews<OrderDetailsWindows, OrderMessagesView>()});
}

} // namespace qel
