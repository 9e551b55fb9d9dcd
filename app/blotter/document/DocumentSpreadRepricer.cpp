/*
 * Carries out each step of a spread price change by forwarding it to the parts given to Bind. A
 * part that is absent never stops the program: lookups then answer nothing, an empty string or 0,
 * and the checks and sends refuse. Spreads leave here as value snapshots that name their legs by
 * order key, and FindOrder turns such a key back into the live order. Messages to the trader go
 * through the conditional orders' trading side when there is one and into the log otherwise.
 */
#include "app/blotter/document/DocumentSpreadRepricer.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/StationIdentity.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kSource = "DocumentSpreadRepricer";
constexpr const char *kTarv6DownText = "Tarv6 connection is down.  Order NOT SENT.";

// Copies the spread's values, so quantity, leaves and executed stay as they were at this moment; a
// later state needs a fresh lookup. The designated initialisers must keep the declaration order of
// RepriceSpread's members.
RepriceSpread FactsOf(Spread &spread) {
  RepriceSpread facts{.key = spread.GetKey(),
                      .branch = spread.GetBranch(),
                      .station = spread.Station(),
                      .group = spread.Group(),
                      .account = spread.Customer(),
                      .route = spread.GetRoute(),
                      .priceText = spread.GetPriceText(),
                      .timeInForce = spread.GetTimeInForce(),
                      .symbol = spread.GetSymbol(),
                      .allOrNone = spread.IsAllOrNone(),
                      .quantity = spread.GetQuantity(),
                      .leaves = spread.GetLeavesQuantity(),
                      .executed = spread.GetExecutedQuantity(),
                      .legKeys = {}};
  for (DotOrder *leg : spread.Legs())
    facts.legKeys.push_back(leg->GetOrderKey());
  return facts;
}

// The credit check's boxes wait for the end of the event's delivery: a box
// shown now would run the loop inside it.
class PostedNotices final : public UserNotices {
public:
  PostedNotices(UserNotices *notices, ConditionalOrderTrading *trading) : m_notices(notices), m_trading(trading) {}
  // Posts the text and answers OK at once, before anyone has read it, so a caller must not take
  // the result for the trader's choice. The caption and the box flags are dropped.
  int MessageBox(const std::string &text, const std::string &, uint32_t) override {
    if (m_trading)
      m_trading->PostMessageBox(text);
    else
      BugOutLog(1, kSource, __LINE__, "spread price change: %s", text.c_str());
    return plat::kIdOk;
  }
  void SendNotice(const NoticeArgs &notice) override {
    if (m_notices)
      m_notices->SendNotice(notice);
  }

private:
  UserNotices *m_notices;
  ConditionalOrderTrading *m_trading;
};

} // namespace

std::optional<RepriceSpread> DocumentSpreadRepricer::FindSpreadOf(const std::string &station,
                                                                  const std::string &group) {
  // Two things can be absent: the source itself, or the collection it answers with. Both end as
  // nullopt, the same as a spread that isn't found.
  SpreadCollection *spreads = m_parts.spreads ? m_parts.spreads->Spreads() : nullptr;
  Spread *spread = spreads ? spreads->Find(station, group) : nullptr;
  return spread ? std::optional<RepriceSpread>(FactsOf(*spread)) : std::nullopt;
}

std::optional<RepriceSpread> DocumentSpreadRepricer::FindSpread(const std::string &key) {
  SpreadCollection *spreads = m_parts.spreads ? m_parts.spreads->Spreads() : nullptr;
  Spread *spread = spreads ? spreads->FindByKey(key) : nullptr;
  return spread ? std::optional<RepriceSpread>(FactsOf(*spread)) : std::nullopt;
}

// An empty key gives null without asking the book.
DotOrder *DocumentSpreadRepricer::FindOrder(const std::string &orderKey) {
  return m_parts.orders && !orderKey.empty() ? m_parts.orders->MainOrders().FindOrderByKey(orderKey.c_str()) : nullptr;
}

std::string DocumentSpreadRepricer::MakeSpreadId() { return m_parts.ids ? m_parts.ids->MakeSpreadID() : std::string(); }

std::string DocumentSpreadRepricer::GetTraderId() {
  return m_parts.station ? m_parts.station->Identity().trader : std::string();
}

std::string DocumentSpreadRepricer::GetStationId() {
  return m_parts.station ? m_parts.station->Identity().stationId : std::string();
}

// Looks the table up backwards, from queue to route, and the first match wins. With the one pair
// route "A", queue "Q1", the destination "Q1" gives "A", while "Q2" has no match and comes back
// unchanged.
std::string DocumentSpreadRepricer::RouteOfOutQueue(const std::string &destination) {
  if (!m_parts.appliers)
    return destination;
  for (const auto &[route, queue] : m_parts.appliers->Appliers().Destinations().OptionRoutes()) {
    if (queue == destination)
      return route;
  }
  return destination;
}

// Builds the leg's request from the order, with this station as the sender. Without station facts
// the trader, station and branch are left empty, but the request is still made.
NewOrderRequest DocumentSpreadRepricer::LegRequest(DotOrder &leg) {
  const StationIdentity identity = m_parts.station ? m_parts.station->Identity() : StationIdentity{};
  const std::string branch = m_parts.station ? m_parts.station->Branch() : std::string();
  NewOrderRequest request;
  request.FromOrder(
      leg, RequestSender{
               .traderId = identity.trader, .station = identity.stationId, .branch = branch, .branches = {branch}});
  return request;
}

// The last price, or the mid while the last is 0: last 0 and mid 12.5 give 12.5, last 12.4 gives
// 12.4. A result of 0 also stands for a security that could not be had.
double DocumentSpreadRepricer::CreditPrice(const std::string &securityKey) {
  Securities *securities = m_parts.quotes ? m_parts.quotes->GetSecurities() : nullptr;
  Security *security =
      securities && !securityKey.empty() ? securities->FindOrAdd(securityKey, "QEL", 0, false) : nullptr;
  if (!security)
    return 0;
  const double last = security->GetLast();
  return last != 0 ? last : security->GetMid();
}

bool DocumentSpreadRepricer::CheckCredit(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request) {
  if (!m_parts.send)
    return false;
  ConditionalOrderTrading *trading = m_parts.conditional ? m_parts.conditional->GetHost().GetTrading() : nullptr;
  // The notices and the local positions live on this stack frame and serve only for the duration
  // of the check. The server checker is handed on as it is, null included.
  PostedNotices notices(&static_cast<UserNotices &>(m_parts.send->Host()), trading);
  PositionsSpreadCredit local(m_parts.send->Positions());
  return CheckSpreadCredit(batch, request, {.server = m_parts.credit, .local = local, .notices = notices});
}

// Closed without the credit server's state, and then silently; the refusal is reported only when
// that state exists and says the server is unavailable.
bool DocumentSpreadRepricer::PassesCreditGate(const std::string &) {
  if (m_parts.services && m_parts.services->IsTarv6Available())
    return true;
  if (m_parts.services)
    m_parts.services->ReportTarv6Down(kTarv6DownText);
  return false;
}

bool DocumentSpreadRepricer::SendNewOrder(NewOrderRequest &request, const std::string &route) {
  return m_parts.send && m_parts.send->SendNewOrder(request, route, false);
}

int DocumentSpreadRepricer::SendReplacement(const RouterSpreadReplacement &spread) {
  // A missing send path is answered with the outbox's own no-session code, so the caller handles
  // both through one result.
  if (!m_parts.send)
    return RouterOutbox::kNoSession;
  return m_parts.send->Host().Outbox().SpreadReplacement(spread);
}

void DocumentSpreadRepricer::ShowError(const std::string &text) {
  ConditionalOrderTrading *trading = m_parts.conditional ? m_parts.conditional->GetHost().GetTrading() : nullptr;
  if (trading)
    trading->PostMessageBox(text);
  else
    BugOutLog(1, kSource, __LINE__, "spread price change: %s", text.c_str());
}

// Needs the answer now, so unlike ShowError it has no log to fall back on: without a trading side
// the question is not put and counts as No.
bool DocumentSpreadRepricer::AskYesNo(const std::string &question) {
  ConditionalOrderTrading *trading = m_parts.conditional ? m_parts.conditional->GetHost().GetTrading() : nullptr;
  return trading && trading->AskYesNo(question);
}

} // namespace qel
