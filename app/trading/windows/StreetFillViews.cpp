/*
 * Answers the street fill ticket's questions from the station, the send role and the order entry
 * sends, and turns a ticket's orders into dialog entries. The view holds references and keeps no
 * values of its own, so each call asks the roles again and all three must outlive it.
 * RunStreetFillTicket builds the entries with StreetFillEntries, picks the single or the list form
 * of the dialog and stays in DoModal until it ends.
 */
#include "app/trading/windows/StreetFillViews.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/ui/context/OrderEntryDocument.h"
#include "app/ui/windows/StationSettingRows.h"

namespace qel {

namespace {

inline constexpr TextSettingRow kStreetFillContraListRow = TextRow("OrderOnTheStreet", "ContraBrokerList", "RUZA|");

} // namespace

std::string StationStreetFillView::TraderId() const { return m_station.Identity().trader; }
std::string StationStreetFillView::FirmOnHeader() const { return m_station.Settings().firmOnHeader; }
std::string StationStreetFillView::BranchSetting() const { return m_station.Settings().branch; }
bool StationStreetFillView::ShowExtraCustomerField() const { return ReadSetting(kShowExtraCustomerFieldRow) != 0; }
std::string StationStreetFillView::ExtraCustomerLabel() const { return m_station.Settings().extraCustDescription; }
std::string StationStreetFillView::ContraBrokerList() const { return ReadSetting(kStreetFillContraListRow); }
bool StationStreetFillView::IsTarv6Available() const { return m_sends.IsTarv6Available(); }
void StationStreetFillView::ReportTarv6Down(const std::string &text) { m_sends.ReportTarv6Down(text); }
bool StationStreetFillView::HasRouterClient() const { return m_send.Host().Outbox().HasSession(); }

// The outbox's int goes back to the caller unchanged, here and for the commission below.
int StationStreetFillView::SendStreetFill(const RouterStreetFill &fill) {
  return m_send.Host().Outbox().StreetFill(fill);
}

int StationStreetFillView::SendStreetCommission(const RouterStreetCommission &commission) {
  return m_send.Host().Outbox().StreetCommission(commission);
}

std::vector<StreetFillEntry> StreetFillEntries(const StreetFillTicket &ticket) {
  // One order comes with the values its command filled; several are each
  // read as one would be.
  const bool several = ticket.orders.size() > 1 || ticket.branchSeq == kStreetFillMultiple;
  std::vector<StreetFillEntry> entries;
  for (DotOrder *order : ticket.orders) {
    // Null orders are dropped, so the result can be shorter than ticket.orders, or empty; the rest
    // keep their order.
    if (!order)
      continue;
    // The ticket's own values fit only a lone order. With orders A and B each is prefilled anew,
    // so B does not show A's quantity or price.
    const StreetFillTicket one = several ? PrefillStreetFill(*order) : ticket;
    entries.push_back({.shown = {.branchSeq = one.branchSeq,
                                 .side = one.side,
                                 .quantity = one.quantity,
                                 .symbol = one.symbol,
                                 .price = one.price},
                       .account = one.account,
                       .commission = one.commission,
                       .commissionPerShare = one.commissionPerShare,
                       .commissionTotal = one.commissionTotal,
                       .order = order});
  }
  return entries;
}

DialogResult RunStreetFillTicket(plat::WindowServices &services, StreetFillView &view, const StreetFillTicket &ticket,
                                 plat::WindowId parent) {
  std::vector<StreetFillEntry> entries = StreetFillEntries(ticket);
  DialogResult result;
  // Must come before entries.front() below, which needs at least one entry.
  if (entries.empty())
    return result;
  // Counted after the nulls are gone: orders {A, null} give one entry and the single form, unless
  // branchSeq is kStreetFillMultiple, which keeps the list form even for one. Worked out before
  // the entries are moved from.
  const bool several = entries.size() > 1 || ticket.branchSeq == kStreetFillMultiple;
  if (several) {
    CFillOrderOnTheStreet dialog(services, view, std::move(entries));
    result.result = dialog.DoModal(parent);
  } else {
    CFillOrderOnTheStreet dialog(services, view, std::move(entries.front()));
    result.result = dialog.DoModal(parent);
  }
  return result;
}

} // namespace qel
