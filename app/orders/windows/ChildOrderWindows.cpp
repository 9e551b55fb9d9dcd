// The child tickets' kinds: the single ticket, modeless, one per open, and
// the multi ticket, run modally over the parents it is given.
#include "app/orders/windows/SlaveSendMultiOrder.h"
#include "app/orders/windows/SlaveSendSingleOrder.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

void RegisterChildOrderWindows(WindowKinds &kinds) {
  kinds.Add(kSingleChildOrderKind,
            {.open =
                 [](WindowContext &context, const ChildTicketRequest &request) {
                   const ChildTicketRequest *given = &request;
                   ChildOrderTicketView &view = *context.Find<ChildOrderTicketView>();
                   if (given->parents.size() != 1 || !view.FindParent(given->parents.front()))
                     return WindowAnswer<>{};
                   // Owned by its window once made; one whose window cannot be
                   // made is deleted by the runner.
                   auto *ticket = new CSlaveSendSingleOrder(context.services, ChildOrderTicketRoles::Of(view),
                                                            given->parents.front(), given->street);
                   ticket->SetAutoDelete(true);
                   if (!ticket->Create(0))
                     return WindowAnswer<>{};
                   ticket->ShowWindow(plat::kSwShowNormal);
                   return WindowAnswer<>{.opened = true};
                 },
             .needs = NeedsViews<ChildOrderTicketView>()});
  kinds.Add(kMultiChildOrderKind,
            {.open =
                 [](WindowContext &context, const ChildTicketRequest &request) {
                   const ChildTicketRequest *given = &request;
                   CSlaveSendMultiOrder ticket(context.services,
                                               ChildOrderTicketRoles::Of(*context.Find<ChildOrderTicketView>()),
                                               given->parents, given->street, given->startWithMarket);
                   const int code = ticket.DoModal(0);
                   return WindowAnswer<int>{.opened = true, .code = code, .output = ticket.SentCount()};
                 },
             .needs = NeedsViews<ChildOrderTicketView>()});
}

} // namespace qel
