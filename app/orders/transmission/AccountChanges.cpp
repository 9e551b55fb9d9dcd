// A spread, a cross or a basket moved to another account after it was sent:
// the back office hears of it through an account-change text to the manual
// desk, and each order of the group is moved too.
#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kAccountChangesSource = "BarDoc.cpp";
constexpr const char *kNotHookedUp = "You are not hooked up to the server.  Error sending Change Customer";

// A date of zero or below becomes eight zeros, so the field keeps its width in the blank-separated
// text. 20240307 splits into 2024, 03 and 07 and comes out as "20240307".
std::string GroupDateText(int32_t yyyymmdd) {
  if (yyyymmdd <= 0)
    return "00000000";
  return fmt::sprintf("%04d%02d%02d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// Packs the order's date into the form the basket's date number has, so the two compare as plain
// integers: 7 March 2024 gives 20240000 + 300 + 7 = 20240307.
int32_t OrderDateNumber(DotOrder &order) {
  return order.GetFullYear() * 10000 + order.GetMonth() * 100 + order.GetDay();
}

} // namespace

// The account goes into blank-separated texts and a quoted attribute: a line
// end, a control character, a blank or a double quote would change what the
// back office reads, so the change is refused before anything moves.
bool OrderMessages::CheckAccountText(const std::string &account) {
  if (!account.empty() && IsPrintableText(account) && account.find_first_of(" \"") == std::string::npos)
    return true;
  ErrorBox("The account may not be empty or hold a blank, a double quote, a line end or a control character.  "
           "Change Customer not sent.");
  return false;
}

// The branch the trader works now, not the one of start-up: the router
// settings page may have moved it since, and the list and pair changes stamp
// with the current one too.
std::string OrderMessages::AccountChangeStamp() const {
  // The start-up branch serves only while no m_currentBranch callback is set.
  return Stamp(m_currentBranch ? m_currentBranch() : m_settings.branchCode, 'R');
}

// A house desk branch passes whatever the state of the connection. For others a missing connection
// is reported here, so callers just return on false. They ask before opening their dialog, which
// spares the trader an entry that could not be sent.
bool OrderMessages::CreditServerGate(const char *what) {
  if (m_identity.IsHouseDeskBranch() || m_creditServer.IsTarv6Available())
    return true;
  m_creditServer.ReportTarv6Down(fmt::sprintf("Tarv6 connection is down.  %s change account not allowed.", what));
  return false;
}

// The group's text goes first and the legs follow only if it was sent, so a failed send leaves
// every leg on its old account. Without m_customerChanges the group text still goes and the legs
// are passed over.
void OrderMessages::OnChangeSpreadAccount() {
  if (!CreditServerGate("Spread") || !m_dialogs)
    return;
  SpreadChangeResult answer = m_dialogs->RunSpreadChangeCust();
  if (!answer.Ok() || !answer.spread || !CheckAccountText(answer.account))
    return;
  AccountChangeSpread &spread = *answer.spread;
  // The 0 stands where the line for a single order has its sequence number. Group 7 of station ST1
  // in branch BR moved to ACC1 gives "BR 0 Spread_7_ST1 20240307 ACC1 NOEXCUST ", with the closing
  // blank included.
  const std::string identity =
      fmt::sprintf("%s 0 Spread_%s_%s %s %s NOEXCUST ", spread.GetBranch(), spread.GetGroupId(), spread.GetStation(),
                   GroupDateText(spread.GetDateNumber()), answer.account);
  bool sent = false;
  if (!Send("AWY", 'L', FormatAccountChangeText(AccountChangeStamp(), identity), sent)) {
    ErrorBox(kNotHookedUp);
    return;
  }
  for (DotOrder *leg : spread.GetLegs()) {
    if (!leg)
      continue;
    // The trader's choice for the leg's display symbol wins and is cut to its first character.
    // With no choice the leg's own open/close character is used, and if that is 0 too the text
    // stays empty.
    const std::string &choice = answer.openClose[leg->GetDisplaySymbol()];
    std::string openClose = choice.substr(0, 1);
    if (openClose.empty() && leg->GetOpenClose() != 0)
      openClose = std::string(1, leg->GetOpenClose());
    if (m_customerChanges)
      m_customerChanges->SendCustomerChange(*leg, answer.account, "TABLE", "NOREP", "NOCOMMISSION", "NOEXCUST",
                                            openClose);
  }
}

// Sends the group text for a cross and shows the error box itself on failure, so the caller needs
// only the result to decide whether to go on to the orders.
bool OrderMessages::FormatAccountChangeMessage(int32_t crossDate, const std::string &branch, const std::string &groupId,
                                               const std::string &station, const std::string &account) {
  const std::string identity =
      fmt::sprintf("%s 0 Cross_%s_%s %s %s NOEXCUST ", branch, groupId, station, GroupDateText(crossDate), account);
  bool sent = false;
  if (Send("AWY", 'L', FormatAccountChangeText(AccountChangeStamp(), identity), sent))
    return true;
  ErrorBox(kNotHookedUp);
  return false;
}

void OrderMessages::OnChangeCrossAccount() {
  if (!CreditServerGate("Cross") || !m_dialogs)
    return;
  const CrossChangeResult answer = m_dialogs->RunCrossChangeCust();
  if (!answer.Ok() || !answer.cross || !CheckAccountText(answer.account))
    return;
  AccountChangeCross &cross = *answer.cross;
  cross.UpdateCustomerText(answer.account, "");
  // A failed group text ends the change here, before any order of the cross gets its customer
  // change.
  if (!FormatAccountChangeMessage(cross.GetDateNumber(), cross.GetBranch(), cross.GetGroupId(), cross.GetStation(),
                                  answer.account))
    return;
  for (DotOrder *order : cross.GetOrders()) {
    // The last argument is empty because the cross dialog's answer is not asked for an open/close
    // choice, unlike the spread's.
    if (order && m_customerChanges)
      m_customerChanges->SendCustomerChange(*order, answer.account, "TABLE", "NOREP", "NOCOMMISSION", "NOEXCUST", "");
  }
}

void OrderMessages::OnChangeBasketAccount() {
  if (!CreditServerGate("Basket") || !m_dialogs)
    return;
  const BasketChangeResult answer = m_dialogs->RunBasketChangeCust();
  if (!answer.Ok() || !answer.basket || !CheckAccountText(answer.account))
    return;
  AccountChangeBasket &basket = *answer.basket;
  basket.SetCustomer(answer.account);
  basket.SaveBenchFile();
  basket.OnChange();
  // These four values name the basket in the group text and are also what each order is matched
  // against further down.
  const std::string branch = basket.GetBranch();
  const std::string station = basket.GetStation();
  const std::string basketId = basket.GetBasketId();
  const int32_t date = basket.GetDateNumber();
  const std::string identity = fmt::sprintf("%s 0 Basket_%s_%s %ld %s NOEXCUST ", branch, basketId, station,
                                            static_cast<long>(date), answer.account);
  // Made once, so the group text and the line of each order carry the same stamp.
  const std::string stamp = AccountChangeStamp();
  bool sent = false;
  if (!Send("AWY", 'L', FormatAccountChangeText(stamp, identity), sent)) {
    ErrorBox(kNotHookedUp);
    return;
  }
  DotOrderCollection *orders = m_links.GetOrders();
  if (!orders)
    return;
  // The basket's orders are picked out of the document's whole collection. Branch, station (the
  // order's extra item S), basket id and date must all agree; an order that differs in one of them
  // is left alone.
  for (int32_t i = 0; i < orders->GetOrderCount(); ++i) {
    DotOrder *order = orders->GetOrderAt(i);
    if (!order || order->GetBranch() != branch || order->GetExtraItemS() != station ||
        BasketOrListIdOf(*order) != basketId || OrderDateNumber(*order) != date)
      continue;
    // The text line takes the symbol as AccountChangeSymbol writes it, while the element built
    // below takes the order's symbol unchanged.
    const std::string symbol = AccountChangeSymbol(order->GetSymbol());
    // Here the year has two digits, so 7 March 2024 is "240307", where the group text above
    // carries the full 20240307.
    const std::string line =
        fmt::sprintf("%s %d %s %02d%02d%02d %s NOEXCUST ", order->GetBranch(), order->GetSequence(), symbol,
                     order->GetFullYear() % 100, order->GetMonth(), order->GetDay(), answer.account);
    // A failed send ends the walk at once; orders earlier in the collection have had their
    // messages sent by then.
    if (!Send("AWY", 'L', FormatAccountChangeText(stamp, line), sent)) {
      ErrorBox(kNotHookedUp);
      return;
    }
    // Each order needs two messages: the text line to "AWY" and this element to the order's own
    // route, translated first by TranslateCmsRoute.
    const std::string element = FormatCustomerChangeElement(
        order->GetBranch(), order->GetSequence(), order->GetSymbol(), OrderDateNumber(*order), answer.account);
    if (!Send(m_transmission.TranslateCmsRoute(order->GetRoute()), 'X', element, sent)) {
      ErrorBox(std::string(kNotHookedUp) + ".");
      return;
    }
  }
  // Reached only when the collection was there and no send failed.
  BugOutLog(2, kAccountChangesSource, __LINE__, "CBarDoc::OnChangeBasketAccount() basket %s_%s moved to %s",
            basketId.c_str(), station.c_str(), answer.account.c_str());
}

} // namespace qel
