// Confirmed changes and cancels of parent orders: the child orders that no
// longer fit are cancelled, at once by the station that sent the latest
// child, after a wait by every other station.
#include <strings.h>

#include <cstdio>
#include <random>

#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Types.h"

namespace qel {
namespace {

// Turns a confirmed change or cancel of a parent order into cancels of the child orders that no
// longer fit it. The message handler works out the new quantity or price, tells the user, and
// files a request under the parent's MasterOrder in m_parentRequests. An armed request cancels at
// once outside startup; the others wait for their arm time. The timer then goes through the filed
// requests, rebuilding the child list each pass, and drops a request once no child is left to
// cancel. A separate map of recent requests drives the beep and the later blotter refresh.
const char *const kParentOrderRequestsSource = "app\\document\\ParentOrderRequests";

} // namespace

// Header may be null: the message time is then 0, so the notice is still posted but the age check
// stops the request before any child order is touched.
void OrderAppliers::ProcessMasterOrderChangeOrCancelRequest(const dov::RouterMessageHeader *header,
                                                            std::string_view orderText, const dov::ZovevOrder &record,
                                                            DotOrder *parent) {
  // 1.
  const plat::FileTime messageTime = header ? dov::SystemTimeRecordToFileTime(header) : 0;
  if (!parent) {
    BugOutLog(1, kParentOrderRequestsSource, __LINE__,
              "CBarDoc::ProcessMasterOrderChangeOrCancelRequest() Can't find master order or master order update "
              "for %s-%ld",
              header ? header->queue_name.c_str() : "", header ? static_cast<long>(header->number) : 0L);
    return;
  }
  // 2.
  if (!parent->GetAccount().empty() && !m_links.m_hooks.accounts.IsKnownAccount(parent->GetAccount()))
    return;
  // 3.
  const bool cancelFlag = (record.flags & dov::kOrdCxl) != 0;
  const bool replace = (record.changeFlags & dov::kChgCxl) != 0;
  if (!cancelFlag && !replace) {
    BugOutLog(1, kParentOrderRequestsSource, __LINE__,
              "CBarDoc::ProcessMasterOrderChangeOrCancelRequest() Nothing to change for %s %ld", record.branch.c_str(),
              static_cast<long>(record.sequence));
    return;
  }
  // kOrdCxl covers two cases, told apart by leaves: 0 cancels the parent, while 300 cuts it to
  // 300. Without that flag only the price changes, and newQuantity is -1 to say that no quantity
  // was given.
  const bool cancel = cancelFlag && record.leaves == 0;
  const bool quantityChange = cancelFlag && record.leaves != 0;
  const int32_t newQuantity = cancel ? 0 : quantityChange ? record.leaves : -1;
  const double newPrice = !cancelFlag ? record.priceType.limit : 0;
  // 4.
  char text[512];
  const char *action;
  if (cancel) {
    action = "Cancelling";
    std::snprintf(text, sizeof text, "%s %d %s\r\nMaster Order %s", parent->GetSide().c_str(), parent->GetQuantity(),
                  parent->GetDisplaySymbol().c_str(), parent->GetOrderKey().c_str());
  } else if (quantityChange) {
    action = "Changing Quantity";
    std::snprintf(text, sizeof text, "Changing %s %d %s %s to %d\r\nMaster Order %s", parent->GetSide().c_str(),
                  parent->GetQuantity(), parent->GetDisplaySymbol().c_str(), parent->GetPriceText().c_str(),
                  newQuantity, parent->GetOrderKey().c_str());
  } else {
    action = "Changing Price";
    char old[32];
    // The price being replaced comes from the record's cancel side; priceText holds the new one.
    if (record.flags & dov::kOrdCxlMkt)
      std::snprintf(old, sizeof old, "MKT");
    else
      std::snprintf(old, sizeof old, "%.2f", record.cancelPrice);
    std::snprintf(text, sizeof text, "%s %d %s %s to %s\r\nMaster Order %s", parent->GetSide().c_str(),
                  parent->GetQuantity(), parent->GetDisplaySymbol().c_str(), old, record.priceText.c_str(),
                  parent->GetOrderKey().c_str());
  }
  // 5, 6.
  if (m_settings.showMasterOrderPopup && IsRecentMessage(header, 5))
    Box(text, std::string("Master Order Change ") + action);
  // Posted ahead of the age check, so an old message still leaves a notice.
  PostNotice({.header = header,
              .message = std::string(orderText),
              .noticeText = std::string("Master Auto Change/Cancel Request:  ") + action + " " + text,
              .order = &record,
              .account = parent->GetAccount()});
  // 7. Only a fresh confirmation moves child orders.
  if (dov::GetNewYorkTimeAsFileTime() - messageTime > 30 * plat::kFileTimePerSecond)
    return;
  MasterOrder *master = parent->GetMasterOrder();
  if (!master) {
    BugOutLog(1, kParentOrderRequestsSource, __LINE__,
              "CBarDoc::ProcessMasterOrderChangeOrCancelRequest() Nothing to change for %s %ld", record.branch.c_str(),
              static_cast<long>(record.sequence));
    return;
  }
  // try_emplace keeps the time of an entry already there, so a second request does not prolong the
  // beeping.
  m_parentRequests.m_recentRequests.try_emplace(master, messageTime);
  m_parentRequests.m_parentOrderObjects[master] = parent;
  bool mustGo;
  // A quantity change goes on only if the new total is at or below what is executed plus open.
  // With 400 executed and 300 open, 700 or less continues and 800 returns, as the children still
  // fit. A new price containing MKT also ends here.
  if (cancel)
    mustGo = parent->GetWorkingOpenQuantity() > 0;
  else if (quantityChange)
    mustGo = m_links.m_family &&
             newQuantity <= m_links.m_family->GetExecutedQuantity(*master) + m_links.m_family->GetOpenQuantity(*master);
  else
    mustGo = record.priceText.find("MKT") == std::string::npos;
  // The recent entry is already filed, so the timer beeps and refreshes the blotter even when a
  // running strategy ends the work here.
  if (!mustGo || !m_links.m_family || m_links.m_family->IsStrategyRunning(*master))
    return;
  const std::vector<DotOrder *> children = m_links.m_family->BuildListOfSlavesToCancel(*master, newQuantity, newPrice);
  if (children.empty())
    return;
  ParentRequest request{false, newQuantity, newPrice, 0};
  // The station that sent the latest child acts at once; a latest child of
  // another trader or station counts as none, and this station waits.
  if (DotOrder *latest = m_links.m_family->HasChildren(*master) ? m_links.m_family->GetLatestChild(*master) : nullptr) {
    std::string sender = latest->GetOnBehalfOfSubId();
    if (!latest->GetExtraItemS().empty())
      sender += "_" + latest->GetExtraItemS();
    // Compared without regard to case, as sub id, underscore and extra item against trader,
    // underscore and station id.
    request.armed = UpperCopy(sender) == UpperCopy(m_links.m_facts.Trader() + "_" + m_links.m_facts.StationId());
  }
  if (!request.armed) {
    if (!m_parentRequests.m_armRandom)
      m_parentRequests.m_armRandom.emplace(static_cast<unsigned>(dov::GetNewYorkTimeAsFileTime()));
    std::mt19937 &random = *m_parentRequests.m_armRandom;
    // The wait is 30 to 59 seconds when the family's base name is this station's branch, otherwise
    // 60 to 89. The random part keeps waiting stations from all acting at the same moment.
    const int64_t wait = m_links.m_family->GetBaseName(*master) == m_links.m_facts.Branch() ? 30 : 60;
    request.armTime =
        dov::GetNewYorkTimeAsFileTime() + (wait + static_cast<int64_t>(random() % 30)) * plat::kFileTimePerSecond;
  }
  auto &requests = cancel ? m_parentRequests.m_cancelRequests : m_parentRequests.m_changeRequests;
  // A request already filed for this parent stays unchanged; the newer one then gets at most the
  // immediate cancel below.
  if (!requests.try_emplace(master, request).second)
    BugOutLog(1, kParentOrderRequestsSource, __LINE__,
              "CBarDoc::ParseMasterOrderCancelReplaceRequest() Can't save Master Order Change/Cancel request - Will "
              "only make one pass '%.*s'",
              static_cast<int>(orderText.size()), orderText.data());
  // During startup the request is only filed; the timer takes it up once startup is over.
  if (!m_links.m_facts.IsStartupMode() && request.armed)
    m_links.m_family->CancelListOfSlaves(*master, children);
}

// The flag is shared by both maps and turns away a nested call, which could otherwise erase
// entries under the running loop.
void OrderAppliers::ProcessMasterOrderRequests(std::map<MasterOrder *, ParentRequest> &requests) {
  if (m_links.m_facts.IsStartupMode() || m_parentRequests.m_processingRequests || !m_links.m_family)
    return;
  m_parentRequests.m_processingRequests = true;
  const plat::FileTime now = dov::GetNewYorkTimeAsFileTime();
  for (auto it = requests.begin(); it != requests.end();) {
    MasterOrder *master = it->first;
    ParentRequest &request = it->second;
    // While cancels are pending the request is left for a later pass, so the same children are not
    // cancelled twice.
    if (!master || m_links.m_family->GetPendingCancelQuantity(*master) > 0) {
      ++it;
      continue;
    }
    // Built afresh each pass, because fills and cancels since the last one alter which children
    // still have to go.
    const std::vector<DotOrder *> children =
        m_links.m_family->BuildListOfSlavesToCancel(*master, request.newQuantity, request.newPrice);
    if (children.empty()) {
      it = requests.erase(it);
      continue;
    }
    if (!request.armed && now >= request.armTime)
      request.armed = true;
    // The request stays filed after the cancel; a later pass removes it when the list comes back
    // empty, or tries again for what remains.
    if (request.armed)
      m_links.m_family->CancelListOfSlaves(*master, children);
    ++it;
  }
  m_parentRequests.m_processingRequests = false;
}

void OrderAppliers::OnMasterOrderRequestTimer() {
  if (!m_parentRequests.m_cancelRequests.empty())
    ProcessMasterOrderRequests(m_parentRequests.m_cancelRequests);
  if (!m_parentRequests.m_changeRequests.empty())
    ProcessMasterOrderRequests(m_parentRequests.m_changeRequests);
  // Recent entries expire separately from the filed requests, which may wait longer than 30
  // seconds to be armed.
  if (m_parentRequests.m_recentRequests.empty())
    return;
  if (m_settings.beepOnCancelOrChange)
    PlaySound("");
  const plat::FileTime now = dov::GetNewYorkTimeAsFileTime();
  // Expiry runs only when more than 15 seconds have passed since the last run, so an entry can
  // outlive its 30 seconds: one aged 31 stays if the last run was 10 seconds ago.
  if (now - m_parentRequests.m_lastExpiryPass <= 15 * plat::kFileTimePerSecond)
    return;
  m_parentRequests.m_lastExpiryPass = now;
  for (auto it = m_parentRequests.m_recentRequests.begin(); it != m_parentRequests.m_recentRequests.end();) {
    if (it->second + 30 * plat::kFileTimePerSecond < now) {
      if (DotOrder *order = m_parentRequests.m_parentOrderObjects[it->first])
        m_links.m_hooks.followers.AddOrderToBlotter(*order);
      it = m_parentRequests.m_recentRequests.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace qel
