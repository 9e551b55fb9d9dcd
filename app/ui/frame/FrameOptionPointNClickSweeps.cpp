#include "app/ui/frame/FrameOptionPointNClickSweeps.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/options/OptionSweep.h"
#include "app/trading/pnc/StockPncWindowSet.h"

namespace qel {

std::string FrameOptionPointNClickSweeps::MakeSweepId() {
  return m_ids ? m_ids->MakeHitBidTakeOfferID() : std::string();
}

void FrameOptionPointNClickSweeps::SendSweepNotice(const std::string &text, const std::string &symbol,
                                                   const std::string &branch) {
  NoticeArgs notice;
  notice.text = text;
  notice.errorLevel = 1;
  notice.branch = branch;
  notice.symbol = symbol;
  m_doc.SendNotice(notice);
}

namespace {

OptionRouteChoice FrameOptionRouteChoice(const DestinationTable &table) {
  OptionRouteChoice choice;
  choice.defaultOptionDestination = table.OptionDefault();
  // A destination the router names "XX" and the exchange's name.
  choice.namedDestination = [&table](const std::string &exchange) {
    const auto &routes = table.OptionRoutes();
    const auto found = routes.find("XX" + exchange);
    return found == routes.end() ? std::string() : found->second;
  };
  for (const auto &[route, queue] : table.OptionRoutes())
    choice.routes.emplace_back(route, queue);
  return choice;
}

} // namespace

std::string FrameOptionPointNClickSweeps::RouteForExchange(const std::string &letter, const std::string &underlying) {
  const std::string route = GetRouteForExchange(FrameOptionRouteChoice(m_destinations), letter, false, false);
  return m_doc.ResolveDestination(route, underlying, true, false, false, false, false);
}

std::string FrameOptionPointNClickSweeps::RouteNameForExchange(const std::string &letter, bool reversed,
                                                               bool preferDefault) {
  return GetRouteForExchange(FrameOptionRouteChoice(m_destinations), letter, reversed, preferDefault);
}

bool FrameOptionPointNClickSweeps::RefuseWithoutCreditServer() {
  if (IsHouseDeskBranch(m_doc.GetBranch()) || m_doc.IsTarv6Available())
    return false;
  m_doc.ReportTarv6Down("");
  return true;
}

void FrameOptionPointNClickSweepFollower::OnHitBidTakeOfferOrder(DotOrder &order) {
  if (!m_stationId || order.GetStationID() != m_stationId())
    return;
  m_open.UpdateHitBidTakeOfferData({.key = order.GetOrderKey(),
                                    .groupId = order.GetExtraItemG(),
                                    .symbol = order.GetSymbol(),
                                    .leaves = order.GetLeavesQuantity(),
                                    .executed = order.GetExecutedQuantity()});
}

} // namespace qel
