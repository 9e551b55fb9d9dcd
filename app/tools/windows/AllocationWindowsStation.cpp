/*
 * Answers the allocation windows' questions by forwarding each to one of the document's roles,
 * with no state of its own beyond those roles. Sessions, stores and logic are asked for again at
 * each call, so a session that comes or goes between two calls is noticed. Optional parts that are
 * absent turn into plain answers such as false, null or an empty string. CheckGroupOrders does the
 * most work: it rebuilds each order as a new request, prices it and sends the whole set to the
 * credit session as one batch.
 */
#include "app/tools/windows/AllocationWindowsStation.h"

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/DeskNotices.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/allocations/Allocations.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

namespace {

// The source the import's securities are asked for under.
constexpr const char *kAllocationWindowsSubscriber = "QEL";

} // namespace

std::string AllocationWindowsStation::GetBranch() { return m_roles.station.Branch(); }

bool AllocationWindowsStation::CanTradeAccount(const std::string &account) {
  return m_roles.rights.CanTradeAccount(account);
}

bool AllocationWindowsStation::IsMyCustomer(const std::string &account) { return m_roles.rights.IsMyCustomer(account); }

// The address of a reference, so this implementation never returns the null that the interface
// allows for.
DotOrderCollection *AllocationWindowsStation::Orders() { return &m_roles.orders.MainOrders(); }

std::string AllocationWindowsStation::GetTraderId() { return m_roles.spreads.TicketStation().GetTraderId(); }

std::string AllocationWindowsStation::GetFirmOnHeader() { return m_roles.station.Settings().firmOnHeader; }

// The qel:: prefix is needed: without it the name would find this member, which takes no argument,
// instead of the free function.
bool AllocationWindowsStation::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_roles.station.Branch()); }

// The filter goes unused, since a typed path has nothing to filter. No notifier, a declined
// question and an answer of blanks alone all give nullopt, so the caller sees one kind of cancel.
std::optional<std::string> AllocationWindowsStation::AskOpenFile(const std::string &) {
  // The platform has no file dialog yet: the path is asked as a line; an
  // empty answer is a cancel.
  UserNotifier *notifier = m_roles.station.Notifier();
  std::string path;
  if (!notifier || !notifier->AskLine("Open", "Excel workbook of allocations to import:", path))
    return std::nullopt;
  path = TrimmedCopy(path);
  if (path.empty())
    return std::nullopt;
  return path;
}

bool AllocationWindowsStation::HasRouterClient() { return m_roles.send.Host().Outbox().HasSession(); }

bool AllocationWindowsStation::HasBusinessLogic() {
  // Two steps can be missing: the source itself, or the logic it holds at this moment.
  return m_roles.blotterLogic && m_roles.blotterLogic->Logic() != nullptr;
}

void AllocationWindowsStation::SendNotice(const std::string &text, const std::string &branch) {
  m_roles.notices.SendDeskNotice(NoticeArgs{
      .text = text, .errorLevel = 4, .branch = branch, .station = m_roles.spreads.TicketStation().GetStationId()});
}

// Returns false with an empty error when there is no session, which lets the caller tell that case
// from a refusal that carries the server's text. The error is cleared first so that no text of an
// earlier check survives.
bool AllocationWindowsStation::CheckGroupOrders(const std::vector<AllocationImportCheckItem> &items,
                                                std::string &error) {
  error.clear();
  CreditLimitSession *session = m_roles.credit.Session();
  if (!session)
    return false;
  SpreadTicketStation &spreads = m_roles.spreads.TicketStation();
  const RequestSender sender{
      .traderId = spreads.GetTraderId(), .station = spreads.GetStationId(), .branch = m_roles.station.Branch()};
  Securities *securities = m_roles.quotes.GetSecurities();
  dov::CreditCheckBatch batch;
  for (const AllocationImportCheckItem &item : items) {
    // An item without an order is left out of the batch; the others are still checked.
    if (!item.order)
      continue;
    // The order offered again for the row's account and shares, valued at
    // its security's last price in dollars (0 when unknown).
    NewOrderRequest request;
    // The order is copied first, then the row's account and quantity replace its own. Reversing
    // the steps would let the copy overwrite the row's values.
    request.FromOrder(*item.order, sender);
    request.SetCustomer(item.account);
    request.SetQuantity(item.quantity);
    // The key is taken from the finished request and serves both the price lookup and the batch
    // entry. An empty key, or no securities, skips the lookup.
    const std::string key = request.GetSecurityKey(&m_roles.foundation);
    Security *security =
        securities && !key.empty() ? securities->FindOrAdd(key, kAllocationWindowsSubscriber, 0, false) : nullptr;
    const std::optional<SecurityFacts> facts = QuoteFactsOf(security);
    // The currency is read only when facts exist, so this relies on QuoteFactsOf giving none for a
    // null security. A last price of 50 at a rate of 1.10 is sent as 55.
    const double price =
        facts ? facts->last * m_roles.spreads.TicketChecks().GetCurrencyRateToUsd(security->GetCurrency()) : 0;
    batch.AddGroupOrder(request.GetSideText(), request.GetQuantity(), key, price, request.GetCustomer(),
                        request.GetRoute(), request.GetPriceText());
  }
  batch.SetReplacing(true);
  return session->CheckGroupOrders(batch, error);
}

// An empty id means that there is no store to number the allocation.
std::string AllocationWindowsStation::NextAllocationId(bool dialect) {
  CAllocations *store = Store();
  return store ? store->NextSequence(dialect) : std::string();
}

bool AllocationWindowsStation::CreditCheckAllocation(int32_t total, const std::vector<DotOrder *> &orders,
                                                     const std::vector<std::string> &customerLines,
                                                     const std::string &allocationId) {
  // Both a missing source and a source without logic end in false, the same answer as a refusal;
  // HasBusinessLogic tells them apart beforehand.
  olvBusinessLogic *logic = m_roles.blotterLogic ? m_roles.blotterLogic->Logic() : nullptr;
  if (!logic)
    return false;
  // By shares, without the per-account check: the import made its own.
  return logic->CreditCheckAllocation(false, total, orders, &customerLines, allocationId, "", "", "", "", "", "",
                                      false);
}

int AllocationWindowsStation::SendAllocationRecords(const RouterAllocationRecords &records) {
  return m_roles.send.Host().Outbox().AllocationRecords(records);
}

CAllocations *AllocationWindowsStation::Store() { return m_roles.store ? m_roles.store->Store() : nullptr; }

AllocationDetailsSettings AllocationWindowsStation::DetailsSettings() {
  // The setting is a number: any value but 0 shows the field.
  return {.showExtraCustomerField = ReadSetting(kShowExtraCustomerFieldRow) != 0,
          .extraCustomerTitle = ReadSetting(kExtraCustDescriptionRow)};
}

} // namespace qel
