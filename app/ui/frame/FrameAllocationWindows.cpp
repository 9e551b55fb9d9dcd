/*
 * Supplies the allocation import with the user's identity, orders, credit checks and sends, and
 * gives the allocation manager its store and display settings. Identity comes from the document
 * and the ticket station, group checks go to the credit-limit session, allocation checks to the
 * blotter logic, and records to the router outbox. The session, store, notifier and blotter logic
 * can be absent; the methods that need them then answer false, null, empty or no value.
 */
#include "app/ui/frame/FrameAllocationWindows.h"

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/document/BarDoc.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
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

// The m_spreads reference is bound from m_parts, not from the moved parameter, so m_parts has to
// stay declared before it in the class.
FrameAllocationWindows::FrameAllocationWindows(CBarDoc &doc, const FrameDocumentRoles &roles, Parts parts)
    : m_doc(doc), m_roles(roles), m_parts(std::move(parts)), m_spreads(m_parts.spreads) {}

std::string FrameAllocationWindows::GetBranch() { return m_doc.GetBranch(); }

bool FrameAllocationWindows::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

bool FrameAllocationWindows::IsMyCustomer(const std::string &account) { return m_doc.IsMyCustomer(account); }

DotOrderCollection *FrameAllocationWindows::Orders() { return &m_roles.mainOrders; }

std::string FrameAllocationWindows::GetTraderId() { return m_spreads.TicketStation().GetTraderId(); }

std::string FrameAllocationWindows::GetFirmOnHeader() { return m_roles.settings.firmOnHeader; }

// The qel:: prefix is needed: inside the class the bare name finds this member, which takes no
// argument, and hides the free function.
bool FrameAllocationWindows::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

std::optional<std::string> FrameAllocationWindows::AskOpenFile(const std::string &) {
  // The platform has no file dialog yet: the path is asked as a line; an
  // empty answer is a cancel.
  std::string path;
  // A missing notifier and a dismissed question both count as a cancel.
  if (!m_parts.notifier || !m_parts.notifier->AskLine("Open", "Excel workbook of allocations to import:", path))
    return std::nullopt;
  // Trimming comes before the empty test, so an answer of blanks alone is a cancel too, and "
  // day.xlsx " becomes "day.xlsx".
  path = TrimmedCopy(path);
  if (path.empty())
    return std::nullopt;
  return path;
}

bool FrameAllocationWindows::HasRouterClient() { return m_roles.outbox.HasSession(); }

bool FrameAllocationWindows::HasBusinessLogic() {
  return m_roles.blotterLogic && m_roles.blotterLogic->Logic() != nullptr;
}

// The branch is the caller's choice, while the station is the one this ticket station reports.
void FrameAllocationWindows::SendNotice(const std::string &text, const std::string &branch) {
  m_doc.SendNotice(
      NoticeArgs{.text = text, .errorLevel = 4, .branch = branch, .station = m_spreads.TicketStation().GetStationId()});
}

bool FrameAllocationWindows::CheckGroupOrders(const std::vector<AllocationImportCheckItem> &items, std::string &error) {
  // Cleared first so that no text from an earlier check survives. When there is no credit session
  // the result is false with error still empty, and callers need wording of their own for that
  // case.
  error.clear();
  // The session is fetched on each call because it can come and go while the windows stay open. An
  // unset function is treated like no session.
  CreditLimitSession *session = m_parts.creditSession ? m_parts.creditSession() : nullptr;
  if (!session)
    return false;
  const RequestSender sender{.traderId = m_spreads.TicketStation().GetTraderId(),
                             .station = m_spreads.TicketStation().GetStationId(),
                             .branch = m_doc.GetBranch()};
  Securities *securities = m_roles.quotes.GetSecurities();
  dov::CreditCheckBatch batch;
  for (const AllocationImportCheckItem &item : items) {
    // Rows without a matched order are left out of the batch, so the verdict says nothing about
    // them.
    if (!item.order)
      continue;
    // The order offered again for the row's account and shares, valued at
    // its security's last price in dollars (0 when unknown).
    NewOrderRequest request;
    // The order is copied first and the row's account and shares are set over it; in the reverse
    // order the copy could overwrite them. A row of 300 shares from an order of 1000 is checked as
    // 300.
    request.FromOrder(*item.order, sender);
    request.SetCustomer(item.account);
    request.SetQuantity(item.quantity);
    const std::string key = request.GetSecurityKey(&m_roles.foundation);
    // The security stays null when there is no securities store or the request gives no key. The
    // row is still checked, without a known price.
    Security *security =
        securities && !key.empty() ? securities->FindOrAdd(key, kAllocationWindowsSubscriber, 0, false) : nullptr;
    const std::optional<SecurityFacts> facts = QuoteFactsOf(security);
    // The currency is read from the security when facts exist, which relies on QuoteFactsOf giving
    // none for a null security. A last price of 20 at a rate of 1.25 is checked at 25.
    const double price =
        facts ? facts->last * m_spreads.TicketChecks().GetCurrencyRateToUsd(security->GetCurrency()) : 0;
    batch.AddGroupOrder(request.GetSideText(), request.GetQuantity(), key, price, request.GetCustomer(),
                        request.GetRoute(), request.GetPriceText());
  }
  // The rows restate orders that already exist, so the batch is marked as replacing before the
  // session checks it.
  batch.SetReplacing(true);
  return session->CheckGroupOrders(batch, error);
}

// An empty id means that there is no store to number from; callers have to test for it before
// using the id.
std::string FrameAllocationWindows::NextAllocationId(bool dialect) {
  CAllocations *store = Store();
  return store ? store->NextSequence(dialect) : std::string();
}

bool FrameAllocationWindows::CreditCheckAllocation(int32_t total, const std::vector<DotOrder *> &orders,
                                                   const std::vector<std::string> &customerLines,
                                                   const std::string &allocationId) {
  olvBusinessLogic *logic = m_roles.blotterLogic ? m_roles.blotterLogic->Logic() : nullptr;
  // Without blotter logic the answer is false, the same as a failed check; HasBusinessLogic tells
  // the two cases apart.
  if (!logic)
    return false;
  // By shares, without the per-account check: the import made its own.
  return logic->CreditCheckAllocation(false, total, orders, &customerLines, allocationId, "", "", "", "", "", "",
                                      false);
}

int FrameAllocationWindows::SendAllocationRecords(const RouterAllocationRecords &records) {
  return m_roles.outbox.AllocationRecords(records);
}

CAllocations *FrameAllocationWindows::Store() { return m_parts.store ? m_parts.store->Store() : nullptr; }

AllocationDetailsSettings FrameAllocationWindows::DetailsSettings() {
  // Both values are read from the settings on each call, so a change shows the next time the
  // details are asked for. Any nonzero number turns the extra field on.
  return {.showExtraCustomerField = ReadSetting(kShowExtraCustomerFieldRow) != 0,
          .extraCustomerTitle = ReadSetting(kExtraCustDescriptionRow)};
}

} // namespace qel
