// The child tickets' kinds: the single ticket, modeless, one per open, and
// the multi ticket, run modally over the parents it is given.
#include <any>

#include "app/orders/windows/SlaveSendMultiOrder.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

void RegisterChildOrderWindows(WindowKinds &kinds) {
  kinds.Add({.kind = kSingleChildOrderKind,
             .open =
                 [](WindowContext &context, const WindowRequest &request) {
                   const auto *given = std::any_cast<ChildTicketRequest>(&request.input);
                   ChildOrderTicketView &view = *context.Find<ChildOrderTicketView>();
                   if (!given || given->parents.size() != 1 || !view.FindParent(given->parents.front()))
                     return WindowResult{};
                   // Owned by its window once made; one whose window cannot be
                   // made is deleted by the runner.
                   auto *ticket =
                       new CSlaveSendSingleOrder(context.services, view, given->parents.front(), given->street);
                   ticket->SetAutoDelete(true);
                   if (!ticket->Create(0))
                     return WindowResult{};
                   ticket->ShowWindow(plat::kSwShowNormal);
                   return WindowResult{.opened = true};
                 },
             .needs = NeedsViews<ChildOrderTicketView>()});
  kinds.Add({.kind = kMultiChildOrderKind,
             .open =
                 [](WindowContext &context, const WindowRequest &request) {
                   const auto *given = std::any_cast<ChildTicketRequest>(&request.input);
                   if (!given)
                     return WindowResult{};
                   CSlaveSendMultiOrder ticket(context.services, *context.Find<ChildOrderTicketView>(), given->parents,
                                               given->street, given->startWithMarket);
                   const int code = ticket.DoModal(0);
                   return WindowResult{.opened = true, .code = code, .output = ticket.SentCount()};
                 },
             .needs = NeedsViews<ChildOrderTicketView>()});
}

} // namespace qel
