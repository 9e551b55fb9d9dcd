#pragma once
// The stock point-and-click windows' join, improve and sweep panels,
// answered over the document: their settings rows, the day's shared sweep
// ids and the sweep's notice to the desk.
#include <functional>
#include <string>

#include "app/orders/OrderUpdateSlots.h"
#include "app/trading/windows/StockPncHitTakeView.h"

namespace qel {

class CBarDoc;
class CStockPointNClickVector;
class HitBidIdSource;

class FrameStockPncHitTake final : public StockPncHitTakeView {
public:
  // ids: the document's sweep-id source (none: no sweep starts).
  FrameStockPncHitTake(CBarDoc &doc, HitBidIdSource *ids) : m_doc(doc), m_ids(ids) {}

  StockPncHitTakeSettings HitTakeSettings() override;
  std::string MakeHitBidTakeOfferID() override;
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override;

private:
  CBarDoc &m_doc;
  HitBidIdSource *m_ids;
};

// Behind the document's stock hit-bid slot: an order of this station's
// sweeps reaches the windows, which follow their rounds.
class FrameStockPncSweepFollower final : public HitBidWindowList {
public:
  // stationId: this station's id, asked at each order.
  FrameStockPncSweepFollower(CStockPointNClickVector &open, std::function<std::string()> stationId)
      : m_open(open), m_stationId(std::move(stationId)) {}
  void OnHitBidTakeOfferOrder(DotOrder &order) override;

private:
  CStockPointNClickVector &m_open;
  std::function<std::string()> m_stationId;
};

} // namespace qel
