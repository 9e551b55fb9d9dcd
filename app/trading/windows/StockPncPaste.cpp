// A customer order pasted into the point-and-click window for a principal
// fill, and the print's bookings: the trade report's put-out filed with the
// document, the principal fill on the manual destination and the fill report
// of the customer's order.
#include "app/trading/windows/StockPncPaste.h"

#include <memory>
#include <optional>
#include <string>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/pnc/ActConfig.h"
#include "app/trading/pnc/StockPncCrossPlan.h"
#include "app/trading/pnc/StockPncPrincipalFill.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPointNClick.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockPncPasteSource = "StockPncPaste";
constexpr const char *kStockPncPasteNotConfigured =
    "This account is not configured for ACT.  Please click 'ACT Config'\nto set defaults for this account.";
// Shown when the customer's report is held back by the credit gate. The principal fill passes an
// empty text at the same point.
constexpr const char *kStockPncReportNotSent = "Tarv6 connection is down.  Report NOT SENT.";

} // namespace

// ---- The paste.

void CStockPointNClick::PasteOrder(const StockPncPasteRequest &request) {
  // A principal fill needs the ticket view, its paste view and a live surface. If one is absent,
  // the paste is logged and the ticket stays as it was.
  StockPncTicketView *ticket = m_view.TicketView();
  if (!ticket || !ticket->Paste() || !HasSurface()) {
    BugOutLog(1, kStockPncPasteSource, __LINE__, "CStockPointNClick::PasteOrder(%s) no principal fills in this window",
              request.order.key.c_str());
    return;
  }
  const StockPncPastedOrder &order = request.order;
  StockTicketSourceOrder source;
  source.cash = order.cashSettlement;
  source.nextDay = order.nextDaySettlement;
  source.sellerDays = order.sellerDays;
  // Clearing comes before the prefill, since clearing afterwards would wipe the order's values.
  m_ticket->OnClear();
  // The quantity is the order's Leaves(), the same figure that ReportPastedOrderFill later
  // compares with the printed quantity to decide whether the window closes.
  PrefillTicket({.sideText = order.sideText,
                 .routeName = request.routeName,
                 .quantity = order.Leaves(),
                 .priceText = order.priceText,
                 .timeInForce = order.timeInForce,
                 .branch = order.branch,
                 .account = order.account,
                 .source = source});
  // The symbol and the best-price mode stay with the pasted order.
  plat::ControlSurface &s = Surface();
  s.Enable(kSymbol, false);
  // The mode is switched off before its box is disabled, because the trader can no longer do it
  // afterwards.
  SetMbp(false);
  s.Enable(kMbp, false);
  UpdateQuoteDisplay();
  // The pane's part runs last, on top of the prefill: it fixes the account, locks the route and
  // turns the ticket into a cross.
  m_ticket->PasteOrder(request);
}

// Sets the ticket up as a cross between the customer and the firm. The customer's side is filled
// from the order and locked, while the firm's side gets a default account that the trader can
// change.
void StockPncTicketPane::PasteOrder(const StockPncPasteRequest &request) {
  StockPncPasteView *paste = m_view ? m_view->Paste() : nullptr;
  if (!paste)
    return;
  plat::ControlSurface &s = S();
  const OrderEntryRoles entry = m_view->OrderEntry();
  const StockPncPastedOrder &order = request.order;
  // All three branch boxes start with the user's own branch. The customer's side is overwritten
  // with the order's branch further down, so the firm's side keeps this one.
  const std::string branch = entry.accounts.GetBranch();
  for (int id : {kBranch, kCrossBuyBranch, kCrossSellBranch})
    s.SetText(id, branch);
  s.SetText(kAccount, order.account);
  m_account = order.account;
  m_accountChosen = true;
  // This copy is frozen at the time of the paste. Later steps use its key to fetch the order's
  // present state through CurrentPastedOrder.
  m_pasted = order;
  // A new paste replaces the dialog, and with it the old order's choices.
  m_printToAct = std::make_unique<CPrintToACT>(m_window.Services(), paste->PrintToAct(), order);
  ActConfig config;
  // Load gives 1 when the account has saved defaults. They go into the dialog's values, so the
  // dialog has to be created before this point.
  const bool configured = config.Load(order.account) == 1;
  if (configured)
    ApplyActConfig(config, m_printToAct->m_values);

  s.Enable(kRoute, false);
  OnRouteChanged();
  // '8' is the FIX side code for a cross.
  SetSide('8', true);
  // The Cross button is disabled along with the others, so its handler is called directly below to
  // open the cross fields.
  for (int id : {kCross, kBuy, kSell, kClear})
    s.Enable(id, false);
  OnCross();

  // The firm's side is the principal account or, when none is set, the default customer. If both
  // are empty the box is left empty for the trader.
  std::string principal = entry.accounts.Settings().principalAccount;
  if (principal.empty())
    principal = entry.accounts.Settings().defaultCustomer;
  // Kept until the print, when ReportPastedOrderFill decides by it whether a put-out is filed.
  m_filePutOut = request.filePutOut;
  if (!m_filePutOut)
    s.SetCheck(kRegNmsExempt, 1);
  // The customer keeps its own side of the cross; the firm takes the other.
  const int customerBox = order.buy ? kCrossBuyCustomer : kCrossSellCustomer;
  // For a buy order the customer takes the buy account and branch boxes and the firm the sell
  // ones; for a sell order it is the other way round.
  const int customerBranch = order.buy ? kCrossBuyBranch : kCrossSellBranch;
  s.SetText(customerBox, order.account);
  s.Enable(customerBox, false);
  s.SetText(customerBranch, order.branch);
  s.Enable(customerBranch, false);
  // An earlier paste of the other side may have held these.
  const int principalBox = order.buy ? kCrossSellCustomer : kCrossBuyCustomer;
  s.SetText(principalBox, principal);
  // For example, pasting a buy order locks the buy customer box. If a sell order is pasted next,
  // that box belongs to the firm and must be opened again.
  s.Enable(principalBox, true);
  s.Enable(order.buy ? kCrossSellBranch : kCrossBuyBranch, true);
  UpdateLocateControls(false);
  // A missing configuration does not stop the paste. The message comes last, when the ticket
  // behind it is already complete.
  if (!configured)
    m_window.MessageBox(kStockPncPasteNotConfigured, "QEL", plat::kMbOk);
}

// Looks the order up again by key, so the caller sees its state now and not at the time of the
// paste. No value means that nothing was pasted or that the order is no longer found.
std::optional<StockPncPastedOrder> StockPncTicketPane::CurrentPastedOrder() const {
  StockPncPasteView *paste = m_view ? m_view->Paste() : nullptr;
  if (!m_pasted || !paste)
    return std::nullopt;
  return paste->FindPastedOrder(m_pasted->key);
}

void StockPncTicketPane::OnActConfig() {
  const std::optional<ActConfigTicket> back =
      RunActConfig(m_printToAct.get(), S().GetText(kPrice), S().GetText(kQuantity), m_window.GetSafeHwnd());
  // No result leaves the ticket's quantity and price untouched.
  if (!back)
    return;
  S().SetText(kQuantity, std::to_string(back->quantity));
  S().SetText(kPrice, back->priceText);
}

// ---- The print's bookings.

bool StockPncTicketPane::PrincipalCreditGate() {
  StockPncCrossView *crosses = m_view->Crosses();
  // A house desk branch passes without the connection being asked about. For other branches, or
  // with no cross view, the Tarv6 connection decides.
  return (crosses && crosses->IsHouseDeskBranch()) || m_view->OrderEntry().checks.IsTarv6Available();
}

// Books the firm's side. The checks run in a fixed order: readable quantity, stopped account,
// credit gate, then the send. The text is set only once the first three have passed.
bool StockPncTicketPane::SendPrincipalFill(const StockPncPastedOrder &order, const std::string &customerExtra,
                                           std::string &text) {
  plat::ControlSurface &s = S();
  const OrderEntryRoles entry = m_view->OrderEntry();
  // Paste() must not be null here; ReportPastedOrderFill checks it before calling.
  StockPncPasteView &paste = *m_view->Paste();
  // The quantity comes from the ticket's box and not from the order, so a print may cover just
  // part of what is left.
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(TrimmedCopy(s.GetText(kQuantity)), "Quantity");
  if (!quantity) {
    BugOutLog(1, kStockPncPasteSource, __LINE__, "CStockPointNClick::BuildActFillOrderText %s",
              quantity.error().Describe().c_str());
    return false;
  }
  const RouterPrincipalFill booking{.firm = entry.accounts.Settings().firm,
                                    .orderBuy = order.buy,
                                    .crossShort = Checked(kCrossShort),
                                    .buyBranch = TrimmedCopy(s.GetText(kCrossBuyBranch)),
                                    .sellBranch = TrimmedCopy(s.GetText(kCrossSellBranch)),
                                    .buyCustomer = TrimmedCopy(s.GetText(kCrossBuyCustomer)),
                                    .sellCustomer = TrimmedCopy(s.GetText(kCrossSellCustomer)),
                                    .orderAccount = order.account,
                                    .quantity = *quantity,
                                    .symbol = order.symbol,
                                    .ticketPriceText = TrimmedCopy(s.GetText(kPrice)),
                                    .cashSettlement = order.cashSettlement,
                                    .nextDaySettlement = order.nextDaySettlement,
                                    .sellerDays = order.sellerDays,
                                    .trader = entry.accounts.Settings().traderId,
                                    .customerExtra = customerExtra};
  // The text is built before the account check because the builder works out which account is the
  // principal's.
  const StockPncPrincipalText fill = BuildActFillOrderText(booking);
  if (entry.checks.CheckAccountStopped(fill.principalAccount))
    return false;
  if (!PrincipalCreditGate()) {
    entry.checks.ReportTarv6Down("");
    return false;
  }
  // Handed back so that the caller can log it if the customer's report fails after this fill has
  // gone out.
  text = fill.text;
  // Having no router client counts as a failure here.
  return paste.HasRouterClient() && paste.SendPrincipalFill(booking);
}

bool StockPncTicketPane::SendCustomerFillReport(const StockPncPastedOrder &order, std::string &text) {
  plat::ControlSurface &s = S();
  const OrderEntryRoles entry = m_view->OrderEntry();
  StockPncPasteView &paste = *m_view->Paste();
  // An unreadable quantity would be reported as 0, but SendPrincipalFill runs first on the same
  // box and refuses such a text.
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(TrimmedCopy(s.GetText(kQuantity)), "Quantity");
  const plat::SystemTime now = paste.PrintToAct().NewYorkNow();
  // The report carries two prices: the one on the ticket, at which the print was made, and the
  // order's own. The side text is turned into its FIX code and back into a word, so the report
  // uses the code table's wording.
  const RouterPrincipalFillReport report{.stamp = dov::FormatTicketStamp(paste.FirmOnHeader(), "MAN", 'R'),
                                         .branch = order.branch,
                                         .sequence = order.sequence,
                                         .sideWord = GetSideWord(GetFixSideCode(order.sideText.c_str()), 0),
                                         .quantity = quantity ? *quantity : 0,
                                         .symbol = order.symbol,
                                         .ticketPriceText = TrimmedCopy(s.GetText(kPrice)),
                                         .orderPriceText = order.priceText,
                                         .timeInForce = order.timeInForce,
                                         .mmid = order.mmid,
                                         .hour = now.wHour,
                                         .minute = now.wMinute,
                                         .second = now.wSecond};
  // Built ahead of the gate, so the caller has the text to log even when the report is not sent.
  text = BuildActFillReportText(report);
  if (!PrincipalCreditGate()) {
    entry.checks.ReportTarv6Down(kStockPncReportNotSent);
    return false;
  }
  if (!paste.HasRouterClient())
    return true;
  if (!paste.SendFillReport(report)) {
    m_window.MessageBox("You are not hooked up to the server.  Error sending myself a report", "QEL",
                        plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  return true;
}

// Books a print against the pasted order. The sequence is to save the defaults, build and check
// the put-out, file it, send the principal fill and then send the customer's report. Filing comes
// before the fill because the fill's execution report looks for the filed put-out.
void StockPncTicketPane::ReportPastedOrderFill(const std::string &printId) {
  StockPncPasteView *paste = m_view ? m_view->Paste() : nullptr;
  if (!paste || !m_printToAct || !m_pasted)
    return;
  const std::optional<StockPncPastedOrder> current = CurrentPastedOrder();
  if (!current) {
    BugOutLog(1, kStockPncPasteSource, __LINE__, "CStockPointNClick::ReportPastedOrderFill(%s) order %s has gone",
              printId.c_str(), m_pasted->key.c_str());
    return;
  }
  const StockPncPastedOrder &order = *current;
  plat::ControlSurface &s = S();
  // Taken before anything is sent, so the comparison at the end uses what was open when the print
  // was made.
  const int32_t leaves = order.Leaves();
  PrintToActValues &values = m_printToAct->m_values;
  // The trader's choices become the account's defaults before anything is
  // sent, so they survive a failed send.
  ActConfigFromDialog(values).Save(order.account);
  const plat::SystemTime now = paste->PrintToAct().NewYorkNow();
  StockPncCrossView *crosses = m_view->Crosses();
  const StockPncPutOut putOut = BuildActPutOut(values, {.trader = m_view->OrderEntry().accounts.Settings().traderId,
                                                        .stationId = crosses ? crosses->StationId() : std::string(),
                                                        .year = now.wYear,
                                                        .month = now.wMonth,
                                                        .day = now.wDay,
                                                        .orderBranch = order.branch,
                                                        .orderSequence = order.sequence,
                                                        .orderSideText = order.sideText,
                                                        .orderBuy = order.buy,
                                                        .crossShort = Checked(kCrossShort),
                                                        .buyBranch = TrimmedCopy(s.GetText(kCrossBuyBranch)),
                                                        .sellBranch = TrimmedCopy(s.GetText(kCrossSellBranch))});
  // A refused field stops the booking before anything is filed or sent, though the account's
  // defaults have already been saved.
  if (!putOut.refusedField.empty()) {
    m_window.MessageBox("Invalid " + putOut.refusedField + ". Error sending principal fill", "QEL",
                        plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  if (!paste->HasRouterClient())
    return;
  // The principal fill carries the order's key in its "X" item; its
  // execution report completes the filed put-out.
  if (m_filePutOut)
    paste->TradeReports().FilePutOut(order.key, putOut.text);
  // The locate code counts only while its box is visible; text left in a hidden box is ignored.
  const std::string locate = s.IsVisible(kLocateCode) ? TrimmedCopy(s.GetText(kLocateCode)) : std::string();
  // The code joins the recent list before the send, so it is remembered even if the send fails.
  if (!locate.empty())
    m_view->SaveUserLocates(UpdateUserLocates(m_view->UserLocates(), locate));
  const std::string extra = ActFillCustomerExtra(order.key, printId, values.ourCapacity, locate);
  std::string principalText, reportText;
  // The firm's fill goes first. If it fails, the customer's report is not attempted, so the
  // customer is not told of a fill the firm does not have.
  if (!SendPrincipalFill(order, extra, principalText)) {
    m_window.MessageBox("Error sending principal fill", "QEL", plat::kMbOk);
    return;
  }
  if (!SendCustomerFillReport(order, reportText)) {
    // The firm has its fill but the customer's order does not: the desk
    // books the report by hand from these texts.
    BugOutLog(1, kStockPncPasteSource, __LINE__,
              "CStockPointNClick::ReportPastedOrderFill principal fill sent, customer report not: %s^%s",
              principalText.c_str(), reportText.c_str());
    // The notice needs a cross view; the log entry and the message box appear with or without one.
    if (crosses)
      crosses->SendNotice(printId + ": Principal fill sent, customer order fill not sent for " + order.key);
    m_window.MessageBox("Error sending customer order fill", "QEL", plat::kMbOk);
    return;
  }
  // The window closes only when the print used up the order. With 1000 left, a print of 1000
  // closes it, while a print of 400 keeps it open for the remainder.
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(TrimmedCopy(s.GetText(kQuantity)), "Quantity");
  if (quantity && *quantity == leaves && m_host.close)
    m_host.close();
}

} // namespace qel
