/*
 * Passes hand-booked fills to the fill ticket window and allocation requests to the blotter, after
 * asking whether the credit server is available. Fills drop orders with nothing open, become one
 * ticket, and reach the window through RunTicket. The module supplies the window port and the
 * blotter as callbacks asked at each use, so either may appear or go away while the same
 * StreetFills object stays in service.
 */
#include "app/document/commands/StreetFills.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include <fmt/printf.h>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SecurityTypeName.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderFills.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

constexpr const char *kFillSource = "BarDoc.cpp";

// Widened before subtracting so the result cannot overflow int. A quantity of 1000 with 300
// executed and 200 cancelled leaves 500; with 900 executed it gives -100, which is why callers
// test for <= 0.
int64_t OpenQuantity(DotOrder &order) {
  return int64_t{order.GetQuantity()} - int64_t{order.GetExecutedQuantity()} - int64_t{order.GetCancelledQuantity()};
}

} // namespace

StreetFillTicket StreetFills::Prefill(DotOrder &order) { return PrefillStreetFill(order); }

// An unset tarv6Available counts as down. The caller picks the refusal text, so fills and
// allocations report different messages.
bool StreetFills::Gate(const char *refusal) {
  if (m_reads.tarv6Available && m_reads.tarv6Available())
    return true;
  if (m_reads.reportTarv6Down)
    m_reads.reportTarv6Down(refusal);
  return false;
}

StreetFillWindow *StreetFills::Window() const {
  return FindWindowView<StreetFillWindow>(m_reads.windows ? m_reads.windows() : nullptr);
}

// Returns 1 once the ticket has been run, whatever was done in it, and 0 if there is no window.
// The caller name is used only for the log.
int StreetFills::RunTicket(const StreetFillTicket &ticket, const char *caller) {
  StreetFillWindow *window = Window();
  if (!window) {
    BugOutLog(2, kFillSource, __LINE__, "CBarDoc::%s() no fill ticket in this station: %s not shown", caller,
              ticket.branchSeq.c_str());
    return 0;
  }
  BugOutLog(4, kFillSource, __LINE__, "CBarDoc::%s() ticket for %s", caller, ticket.branchSeq.c_str());
  window->RunFillOrderOnTheStreet(ticket);
  return 1;
}

int StreetFills::FillOnTheStreet(std::vector<DotOrder *> orders) {
  // The set is ours from here; it goes out of scope on every path.
  if (!Gate(kFillRefused))
    return 0;
  // An order with nothing open has nothing to fill; a ticket for it would
  // offer a negative quantity, so it is left out as a single fill leaves it.
  std::erase_if(orders, [](DotOrder *order) { return !order || OpenQuantity(*order) <= 0; });
  if (orders.empty())
    return 0;
  // Counted after the filtering: three orders with 500, 0 and 0 open leave one, which gets its own
  // prefilled ticket instead of the multiple one.
  if (orders.size() == 1)
    return RunTicket(Prefill(*orders.front()), "FillOnTheStreet");
  StreetFillTicket ticket;
  ticket.branchSeq = kMultiple;
  ticket.orders = std::move(orders);
  return RunTicket(ticket, "FillOnTheStreet");
}

// Null gives 0 and an order with nothing open gives 1, whereas FillOnTheStreet returns 0 when its
// filtering leaves no order.
int StreetFills::FillOneOnTheStreet(DotOrder *order) {
  if (!Gate(kFillRefused))
    return 0;
  if (!order)
    return 0;
  // Nothing left to fill counts as handled, so a run over the selection
  // goes on to the next order.
  if (OpenQuantity(*order) <= 0)
    return 1;
  return RunTicket(Prefill(*order), "FillOneOnTheStreet");
}

void StreetFills::AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) {
  if (!Gate(kAllocationRefused))
    return;
  BlotterOperations *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  if (!blotter) {
    BugOutLog(2, kFillSource, __LINE__, "CBarDoc::AllocateFromWindow() no blotter to allocate through");
    return;
  }
  blotter->SendAllocation(branch, side, symbol);
}

// Looks only for the window, not at the gate, so a fill can be enabled and still be refused.
bool StreetFills::CanFillOnTheStreet() const { return Window() != nullptr; }

bool StreetFills::CanAllocateFromWindow() const { return m_reads.blotter && m_reads.blotter() != nullptr; }

ModuleDeclaration StreetFillsModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState, BlotterOperations>(),
          .optional = {},
          .offers = Interfaces<StreetFillsModule, StreetFillDesk, StreetFills, WindowAllocation>()};
}

void StreetFillsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *services = context.Find<CreditServerState>();
  if (!station || !services) {
    BugOutLog(1, kFillSource, __LINE__, "StreetFillsModule::Connect() a module it needs is missing");
    return;
  }
  // The blotter callback reads m_blotter through this module at each call, so HandOver and
  // TearDown take effect without rebuilding m_fills.
  m_fills.emplace(
      StreetFillReads{.tarv6Available = [services] { return services->IsTarv6Available(); },
                      .reportTarv6Down = [services](const std::string &text) { services->ReportTarv6Down(text); },
                      .windows = [station] { return station->Ports().windows; },
                      .blotter = [this] { return m_blotter; }});
  // May still be null if the blotter connects later; HandOver repeats the lookup, so a null here
  // is not treated as an error.
  m_blotter = context.Find<BlotterOperations>();
  context.Provide<StreetFillsModule>(*this);
  context.Provide<StreetFills>(*m_fills);
  context.Provide<StreetFillDesk>(*m_fills);
  context.Provide<WindowAllocation>(*m_fills);
}

void StreetFillsModule::HandOver(const ModuleContext &context) { m_blotter = context.Find<BlotterOperations>(); }

// From here CanAllocateFromWindow is false and an allocation that passes the gate is only logged.
// m_fills stays, since the context was given references to it.
void StreetFillsModule::TearDown() { m_blotter = nullptr; }

} // namespace qel
