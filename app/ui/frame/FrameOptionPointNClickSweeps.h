#pragma once
// The option chain windows' sweeps, answered by the document: the day's
// sweep id from the document's one id source (shared with the stock
// windows), the notices through the document's notice sender, and the route
// of an exchange letter from the option routes the router announced.
#include <functional>
#include <string>

#include "app/orders/OrderUpdateSlots.h"
#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class CBarDoc;
class DestinationTable;
class HitBidIdSource;

class FrameOptionPointNClickSweeps final : public OptionPointNClickSweeps {
public:
  // destinations: the routes the router announced; ids: the document's
  // sweep-id source (none: no sweep starts).
  FrameOptionPointNClickSweeps(CBarDoc &doc, const DestinationTable &destinations, HitBidIdSource *ids)
      : m_doc(doc), m_destinations(destinations), m_ids(ids) {}

  std::string MakeSweepId() override;
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override;
  std::string RouteForExchange(const std::string &letter, const std::string &underlying) override;
  std::string RouteNameForExchange(const std::string &letter, bool reversed, bool preferDefault) override;
  bool RefuseWithoutCreditServer() override;

private:
  CBarDoc &m_doc;
  const DestinationTable &m_destinations;
  HitBidIdSource *m_ids;
};

// Behind the document's option hit-bid slot: an order of this station's
// option sweeps reaches the windows of its sweep and underlying, which follow
// it by its key.
class FrameOptionPointNClickSweepFollower final : public HitBidWindowList {
public:
  // stationId: this station's id, asked at each order.
  FrameOptionPointNClickSweepFollower(COptionPointNClickVector &open, std::function<std::string()> stationId)
      : m_open(open), m_stationId(std::move(stationId)) {}
  void OnHitBidTakeOfferOrder(DotOrder &order) override;

private:
  COptionPointNClickVector &m_open;
  std::function<std::string()> m_stationId;
};

} // namespace qel
