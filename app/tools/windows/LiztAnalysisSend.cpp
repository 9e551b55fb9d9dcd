// Sending from the List Analysis window: every item of the list as one
// parent order to "MASTER", and the child orders of the selected items'
// parent orders through the blotter's child-order dialogs.
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kLiztAnalysisSendSource = "LiztDisplay";
constexpr size_t kLiztSendSymbolWidth = 19;

// Keeps at most the first width characters and adds no padding, so "ABCDEFGH" cut to 7 gives
// "ABCDEFG" while shorter or empty text comes back whole.
std::string LiztSendCut(const std::string &text, size_t width) { return text.substr(0, width); }

// The side text of a list side; empty for a side that is none of them.
std::string LiztSendSideText(char side) {
  // 'B' and 'C' both become "BUY", so code that must still tell them apart has to look at the
  // item's side letter and not at this text.
  switch (side) {
  case 'B':
  case 'C':
    return "BUY";
  case 'S':
    return "SL";
  case 'H':
    return "SSHRT";
  case 'X':
    return "SSHRT EXEMPT";
  default:
    return {};
  }
}

// A stock symbol as typed: 1 to 19 letters, digits or blanks, and with a
// "-" also "&", "*", "-", "." and "/".
bool LiztSendStockSymbolValid(const std::string &symbol) {
  if (symbol.empty() || symbol.size() > kLiztSendSymbolWidth)
    return false;
  // The extra marks count only when a dash stands somewhere in the symbol: "BRK-B" and "A-B.C"
  // pass, while "BRK.B" is refused at its dot.
  const bool dashed = symbol.find('-') != std::string::npos;
  for (const char c : symbol) {
    // The character functions are defined only for values of unsigned char and EOF, so a plain
    // char with a negative value must be converted before the calls.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || std::isspace(byte))
      continue;
    if (dashed && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/'))
      continue;
    return false;
  }
  return true;
}

} // namespace

// Fills one order record and reuses it for the whole list: the fields before the loop hold for all
// orders, and those inside it are set again as each item is worked. An item that cannot be sent is
// skipped and the walk goes on. The result is false when there is no list, no item or no customer;
// otherwise it is true, even if no order was accepted.
bool CLiztAnalysis::SendAllOrdersToMaster() {
  Lizt *list = CurrentList();
  if (!list)
    return false;
  if (list->Items().empty()) {
    MessageBox("No list items to send.", "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  list->RecalculateTotals();
  const std::string account = list->m_Customer;
  // This first lookup decides whether the send can start. It also supplies the firm, the rule80a
  // letter, the self-locate flag and a fallback capacity for the items below, whatever their side.
  const std::optional<LiztSendCustomer> customer = m_view.sends.FindOrAddCustomer(account, "BUY");
  if (!customer) {
    MessageBox("Customer not added.", "", plat::kMbOk);
    return false;
  }
  const std::string listId = list->GetListID();
  dov::ZovevOrder record;
  record.destination = LiztSendCut(customer->firm, 7);
  record.branch = LiztSendCut(list->m_Branch, 7);
  record.onBehalfOfSubId = LiztSendCut(m_view.sends.TraderId(), 9);
  record.account = LiztSendCut(account, 20);
  record.onBehalfOfCompId = record.account;
  record.tif = "DAY";
  // The list's id, the order's third identity part, files the order under
  // the list.
  record.onBehalfOfLocation = LiztSendCut(list->m_ListID, 3);
  // Read once before the loop, so that the orders of one send all follow the same setting.
  const bool defaultToLocated = m_view.sends.DefaultToLocated();
  Securities *securities = m_view.lists.ListSecurities();

  long sent = 0;
  for (const auto &[key, itemPointer] : list->Items()) {
    LiztItem &item = *itemPointer;
    // The side is set afresh for every item: one of an unknown side is
    // never sent on the side of the item before it.
    const std::string side = LiztSendSideText(item.m_side);
    if (side.empty()) {
      BugOutLog(1, kLiztAnalysisSendSource, __LINE__,
                "CLiztAnalysis::SendAllOrdersToMaster() %s: side '%c' is none of B, C, S, H and X; not sent",
                key.c_str(), item.m_side);
      continue;
    }
    record.side = side;
    // The capacity can depend on the side, so the account is asked again with the item's own side;
    // if that yields no customer, the code found for "BUY" is used. An option keeps this value,
    // while a stock gets its capacity from rule80a below.
    const std::optional<LiztSendCustomer> sideCustomer = m_view.sends.FindOrAddCustomer(account, side);
    record.capacity = sideCustomer ? sideCustomer->capacityCode : customer->capacityCode;
    record.symbol = LiztSendCut(item.GetRootSymbol(), kLiztSendSymbolWidth);
    const ListSymbolForms &forms = item.m_forms;
    const bool option = forms.putCall == 'P' || forms.putCall == 'C';
    if (!option) {
      if (!LiztSendStockSymbolValid(item.GetSymbol()))
        continue;
      m_view.sends.AddToSymbolHistory(item.GetSymbol());
      record.capacity = AdjustCapacityForShortExempt(customer->rule80a, side.c_str(), 0, nullptr);
      // The record may still describe an option from the item before, so put or call, open or
      // close, maturity and strike are cleared before a stock uses it.
      record.flags &= ~(dov::kOrdPut | dov::kOrdCall | dov::kOrdOpen | dov::kOrdClose);
      record.maturityDay = 0;
      record.maturityMonth = 0;
      record.maturityYear = 0;
      record.strike = 0;
    }

    // The quantity: the target rounded half up; none past what an order
    // carries.
    const double rounded = std::floor(item.m_targetQuantity + 0.5);
    // Written as "not at least 1" so that a target that is not a number is skipped too, since each
    // comparison with it is false. The upper bound must be tested before the cast below, because
    // converting a double outside the range of int32_t is undefined.
    if (!(rounded >= 1) || rounded > std::numeric_limits<int32_t>::max()) {
      if (rounded > std::numeric_limits<int32_t>::max())
        BugOutLog(1, kLiztAnalysisSendSource, __LINE__,
                  "CLiztAnalysis::SendAllOrdersToMaster() %s: target %.0f is more than one order carries; not sent",
                  key.c_str(), item.m_targetQuantity);
      continue;
    }
    record.quantity = static_cast<int32_t>(rounded);

    if (option) {
      record.flags &= ~(dov::kOrdPut | dov::kOrdCall | dov::kOrdOpen | dov::kOrdClose);
      record.flags |= forms.putCall == 'P' ? dov::kOrdPut : dov::kOrdCall;
      // The check needs the final quantity and side, so it comes after both are set. An answer of
      // 'O' or 'C' wins; otherwise the letter held with the option symbol is used, and if that is
      // neither, the order goes out with no open or close flag.
      char effect = m_view.sends.OpenCloseLetter(account, side, record.quantity, item.GetSecuritySymbol());
      if (effect != 'O' && effect != 'C')
        effect = forms.openClose;
      if (effect == 'O')
        record.flags |= dov::kOrdOpen;
      else if (effect == 'C')
        record.flags |= dov::kOrdClose;
      record.maturityDay = static_cast<int8_t>(forms.expiryDay);
      record.maturityMonth = forms.expiryMonth;
      record.maturityYear = forms.expiryYear;
      record.strike = forms.strike;
      // The three flags are cleared first because they may remain from the option before. 'P' then
      // sets the firm flag alone, 'W' and '*' set customer and bd together, and other letters set
      // customer alone.
      record.flags &= ~(dov::kOrdFirm | dov::kOrdCust | dov::kOrdBd);
      if (customer->rule80a == 'P') {
        record.flags |= dov::kOrdFirm;
      } else {
        record.flags |= dov::kOrdCust;
        if (customer->rule80a == 'W' || customer->rule80a == '*')
          record.flags |= dov::kOrdBd;
      }
    }

    std::string destination = m_view.sends.ResolveDestination("MASTER", item.GetSecuritySymbol());
    if (destination.empty())
      destination = "MASTER";
    // The record takes shortened copies of the destination, 15 and 7 characters, while the option
    // route lookup and the request below use the full text.
    record.changedRouting = LiztSendCut(destination, 15);
    record.routing2 = LiztSendCut(destination, 7);

    std::string priceText;
    // A target price of -1 or 0 means that no limit was given, so the item goes as a market order.
    if (item.m_targetPrice == -1 || item.m_targetPrice == 0) {
      priceText = "MKT";
    } else {
      priceText = NormalizePriceText(dov::FormatPriceText(item.m_targetPrice), false, false);
      if (priceText.empty()) {
        BugOutLog(1, kLiztAnalysisSendSource, __LINE__,
                  "CLiztAnalysis::SendAllOrdersToMaster() %s: price %f is no order price; not sent", key.c_str(),
                  item.m_targetPrice);
        continue;
      }
    }
    // Added before the words are parsed, so that the price type and the price text agree; a market
    // item on the close becomes "MKT CLO".
    if (item.m_targetOnClose)
      priceText += " CLO";
    // Starts from a fresh value because the record is reused and the price type of the item before
    // must not carry over.
    record.priceType = dov::OrderPriceType{};
    dov::ParseOrderTypeWords(record.priceType, priceText.c_str());
    record.priceText = priceText;

    std::string instructions;
    // Replaces the extra fields left by the item before, so it has to run ahead of the
    // SetCustomerExtraValue calls below, whose values it would otherwise drop. Here a 'C' item is
    // still told apart from a 'B' item, though both have the side "BUY".
    record.ReplaceCustomerExtra(NormalizeInstructionText(instructions, item.m_side == 'C'));
    if (option) {
      dov::SetCustomerExtraValue("OD", fmt::sprintf("%i", forms.expiryDay).c_str(), record);
      const std::string value = m_view.sends.OptionRouteValue(destination);
      if (!value.empty())
        dov::SetCustomerExtraValue("D", value.c_str(), record);
    }
    // The search matches "SSHRT" and "SSHRT EXEMPT" alike, so sides 'H' and 'X' both qualify. The
    // customer's flag and the setting must both be on.
    if (side.find("SSHRT") != std::string::npos && customer->selfLocate && defaultToLocated)
      dov::SetCustomerExtraValue("A", "SELFLOC", record);
    if (!list->m_orderExtra.empty())
      dov::SetCustomerExtraValue("U", list->m_orderExtra.c_str(), record);
    dov::SetCustomerExtraValue("S", list->m_StationID.c_str(), record);
    if (!item.m_ClOrdId.empty())
      dov::SetCustomerExtraValue("C", item.m_ClOrdId.c_str(), record);
    if (!item.m_RelatedOrder.empty())
      dov::SetCustomerExtraValue("R", item.m_RelatedOrder.c_str(), record);
    // Zero stands for no strategy. A stock item whose strategy names an existing template draws a
    // number, which travels in the order's "Q" field: link 7 with branch "AB" is written as
    // "7-AB".
    int link = 0;
    if (!option && !item.m_Strategy.empty() && m_view.sends.StrategyTemplateExists(item.m_Strategy)) {
      link = m_view.sends.NextStrategyLink();
      BugOutLog(4, kLiztAnalysisSendSource, __LINE__, "CLiztAnalysis::SendAllOrdersToMaster(%d) Link Strategy '%s'",
                link, item.m_Strategy.c_str());
      dov::SetCustomerExtraValue("Q", fmt::sprintf("%i-%s", link, list->m_Branch).c_str(), record);
    }

    // The security found is kept on the item, so a later use of the item need not look it up
    // again.
    if (!item.m_security && securities)
      item.m_security = securities->FindOrAdd(item.GetSecuritySymbol(), listId.c_str(), 0, false);
    // The reference is the price in the text, but a market order has none to offer, so the
    // security's last price replaces it. "MKT CLO" counts as market too, since only the start of
    // the text is compared.
    double reference = dov::ParsePriceText(priceText.c_str());
    if ((reference == 0 || priceText.rfind("MKT", 0) == 0) && item.m_security)
      reference = item.m_security->GetLast();
    SendRequest request;
    // The text is made from the finished record, so a field set after this line would not reach
    // the order.
    request.orderText = dov::FormatZovevOrderText(record);
    request.side = side;
    request.quantity = record.quantity;
    request.symbol = item.GetSecuritySymbol();
    request.priceText = priceText;
    request.customer = record.account;
    request.route = destination;
    request.timeInForce = record.tif;
    request.branch = record.branch;
    request.priceNumber = reference;
    request.sideCheck = true;
    // Only a result of 1 counts as accepted. The strategy is then registered under the same link
    // number that the order carries; for a refused order nothing is registered.
    const bool accepted = m_view.sends.SendMessageToRouter(request) == 1;
    if (accepted) {
      ++sent;
      if (link != 0) {
        BugOutLog(4, kLiztAnalysisSendSource, __LINE__,
                  "CLiztAnalysis::SendAllOrdersToMaster(%d) Link Strategy '%s' Order sent, hold onto strategy for "
                  "activation when we get order ack",
                  link, item.m_Strategy.c_str());
        m_view.sends.AddPreassignedStrategyReference(link, item.m_Strategy, list->m_Branch, account);
      }
    }
    // The benchmark is filled only while it is 0, so a later send keeps the first price. This
    // happens whether or not the router accepted the order, but not for items skipped earlier in
    // the loop.
    if (item.m_benchPrice == 0 && item.m_security)
      item.m_benchPrice = item.m_security->GetLast();
  }
  BugOutLog(3, kLiztAnalysisSendSource, __LINE__, "CLiztAnalysis::SendAllOrdersToMaster() %s, %ld sent", listId.c_str(),
            sent);
  if (sent > 0)
    m_view.sends.AddCustomerChoice(account);
  BugOutLog(4, kLiztAnalysisSendSource, __LINE__, "CLiztAnalysis::SendAllOrdersToMaster() saving Benchmark for Lizt %s",
            list->m_ListName.c_str());
  // Saved after the loop so that the benchmark prices set there are stored with the list.
  SaveList(*list);
  return true;
}

// ---- child orders

void CLiztAnalysis::OnButtonSend() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  const std::vector<TreeItem> rows = SelectedRows();
  if (rows.empty()) {
    MessageBox("Please select one or more items to send.", "", plat::kMbOk);
    return;
  }
  // One row goes through the check of its target quantity; several rows go to the dialogs without
  // that check.
  if (rows.size() == 1) {
    SingleItemSend();
    return;
  }
  BugOutLog(3, kLiztAnalysisSendSource, __LINE__,
            "CLiztAnalysis::OnButtonSend() %s.  Processing request to send %ld orders.", list->m_ListID.c_str(),
            static_cast<long>(rows.size()));
  ProcessMultiOrder();
}

void CLiztAnalysis::OnTreeCtrlDblClick() {
  Lizt *list = CurrentList();
  BugOutLog(3, kLiztAnalysisSendSource, __LINE__, "CLiztAnalysis::OnTreeCtrlDblClick() %s",
            list ? list->m_ListID.c_str() : "");
  if (list)
    SingleItemSend();
}

// Works on the focused row, or on the first selected row when none has the focus. The child-order
// dialogs open only while the item's target exceeds what is already committed.
void CLiztAnalysis::SingleItemSend() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  TreeItem focused = Tree().Tree().GetSelectedItem();
  if (focused == plat::kNoTreeItem) {
    const std::vector<TreeItem> rows = SelectedRows();
    focused = rows.empty() ? plat::kNoTreeItem : rows.front();
  }
  const std::string symbol = SymbolOfRow(focused);
  if (symbol.empty())
    return;
  // A row may show a symbol that the list has no item for yet; one is then added so that its
  // quantities can be compared.
  LiztItem *item = list->FindItem(symbol);
  if (!item)
    item = list->AddItem(symbol, 0);
  if (!item)
    return;
  // Counts what was executed before today plus what was sent today, less what was canceled: 300 +
  // 500 - 200 gives 600, so a target of 1000 still opens the dialogs and a target of 600 does not.
  // Widening the first term makes the whole sum 64-bit.
  const double committed =
      static_cast<double>(int64_t{item->m_priorQuanExec} + item->m_todayQuanSent - item->m_QuanCan);
  if (item->m_targetQuantity > committed)
    OnSendManualSlaveorder();
  else
    MessageBox("Target quantity met for this item.", "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// Brings the totals up to date, runs the dialogs for the selected orders and then saves the list
// that is current afterwards.
void CLiztAnalysis::ProcessMultiOrder() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  list->RecalculateTotals();
  OnSendManualSlaveorder();
  // The dialogs may have run the loop: the list is found again.
  if (Lizt *still = CurrentList()) {
    BugOutLog(4, kLiztAnalysisSendSource, __LINE__, "CLiztAnalysis::ProcessMultiOrder() saving Benchmark for Lizt %s",
              still->m_ListName.c_str());
    SaveList(*still);
  }
}

void CLiztAnalysis::OnSendManualSlaveorder() {
  Lizt *list = CurrentList();
  if (!list)
    return;
  BugOutLog(3, kLiztAnalysisSendSource, __LINE__, "CLiztAnalysis::OnSendManualSlaveorder() %s", list->m_ListID.c_str());
  const LiztOrderSet parents = CollectSelectedOrders(true);
  if (parents.empty()) {
    MessageBox("No orders selected.", "", plat::kMbOk);
    return;
  }
  BugOutLog(3, kLiztAnalysisSendSource, __LINE__,
            "CLiztAnalysis::OnSendManualSlaveorder() %s, %ld Master orders selected", list->m_ListID.c_str(),
            static_cast<long>(parents.size()));
  // The list pointer is not used after this call, because the dialogs may run the message loop and
  // the list may be gone when they return.
  m_view.strategies.SendManualChildOrders(false, parents, m_bAutoSendChildOrders, GetSafeHwnd());
}

} // namespace qel
