#include "app/orders/windows/StreetBookingWindows.h"

#include <string>
#include <variant>

#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/OrderOnTheStreet.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {
namespace {

// Owned by its window once made; a ticket whose window cannot be made is
// deleted by the runner.
template <class Ticket> Ticket *StreetTicketOpen(WindowContext &context) {
  auto *ticket = new Ticket(context.services, RolesOf(*context.Find<StreetBookingView>()));
  ticket->SetAutoDelete(true);
  if (!ticket->Create(0))
    return nullptr;
  ticket->ShowWindow(plat::kSwShowNormal);
  return ticket;
}

} // namespace

void RegisterStreetBookingWindows(WindowKinds &kinds) {
  kinds.Add(kStockOrderOnTheStreetKind, {.open =
                                             [](WindowContext &context, const std::string &symbol) {
                                               COrderOnTheStreet *ticket = StreetTicketOpen<COrderOnTheStreet>(context);
                                               if (!ticket)
                                                 return WindowAnswer<>{};
                                               if (!symbol.empty())
                                                 ticket->CopySymbol(symbol);
                                               return WindowAnswer<>{.opened = true};
                                             },
                                         .needs = NeedsViews<StreetBookingView>()});
  kinds.Add(kOptionOrderOnTheStreetKind,
            {.open =
                 [](WindowContext &context, const std::variant<NoWindowRecord, OptionStreetBookingSeries> &request) {
                   COptionOrderOnTheStreet *ticket = StreetTicketOpen<COptionOrderOnTheStreet>(context);
                   if (!ticket)
                     return WindowAnswer<>{};
                   const auto *loaded = std::get_if<OptionStreetBookingSeries>(&request);
                   if (loaded && !loaded->series.empty())
                     ticket->LoadSeries(loaded->series, loaded->putCall);
                   return WindowAnswer<>{.opened = true};
                 },
             .needs = NeedsViews<StreetBookingView>()});
}

} // namespace qel
