/*
 * Feeds the street fill dialog: DocStreetFillView answers it from the document, its settings, the
 * user session and the router outbox, and two free functions turn a ticket into dialog entries and
 * run the dialog. The entries are built first, and their number helps decide which form of the
 * dialog opens. The view holds references and the entries hold borrowed order pointers, so what
 * they point to must outlive the modal run.
 */
#include "app/ui/frame/FrameStreetFills.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/UserSession.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/ui/windows/StationSettingRows.h"

namespace qel {

namespace {

inline constexpr TextSettingRow kStreetFillContraListRow = TextRow("OrderOnTheStreet", "ContraBrokerList", "RUZA|");

} // namespace

std::string DocStreetFillView::TraderId() const { return m_session.GetTraderName(); }
std::string DocStreetFillView::FirmOnHeader() const { return m_settings.firmOnHeader; }
std::string DocStreetFillView::BranchSetting() const { return m_settings.branch; }
bool DocStreetFillView::ShowExtraCustomerField() const { return ReadSetting(kShowExtraCustomerFieldRow) != 0; }
std::string DocStreetFillView::ExtraCustomerLabel() const { return m_settings.extraCustDescription; }
std::string DocStreetFillView::ContraBrokerList() const { return ReadSetting(kStreetFillContraListRow); }
bool DocStreetFillView::IsTarv6Available() const { return m_doc.IsTarv6Available(); }
void DocStreetFillView::ReportTarv6Down(const std::string &text) { m_doc.ReportTarv6Down(text); }
bool DocStreetFillView::HasRouterClient() const { return m_outbox.HasSession(); }

int DocStreetFillView::SendStreetFill(const RouterStreetFill &fill) { return m_outbox.StreetFill(fill); }

int DocStreetFillView::SendStreetCommission(const RouterStreetCommission &commission) {
  return m_outbox.StreetCommission(commission);
}

std::vector<StreetFillEntry> StreetFillEntries(const StreetFillTicket &ticket) {
  // One order comes with the values its command filled; several are each
  // read as one would be.
  const bool several = ticket.orders.size() > 1 || ticket.branchSeq == StreetFills::kMultiple;
  std::vector<StreetFillEntry> entries;
  for (DotOrder *order : ticket.orders) {
    // Null orders are passed over, so there can be fewer entries than orders, or none.
    if (!order)
      continue;
    // With several orders the ticket's own fields can't stand for each of them, so the values are
    // read from the order; a lone order marked kMultiple is treated the same way.
    const StreetFillTicket one = several ? StreetFills::Prefill(*order) : ticket;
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
  if (entries.empty())
    return result;
  // Counted again from the entries: three orders of which two are null leave one entry, which
  // opens the single form unless the ticket is marked kMultiple. This must come before the moves
  // below, after which the entries can't be relied on.
  const bool several = entries.size() > 1 || ticket.branchSeq == StreetFills::kMultiple;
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
