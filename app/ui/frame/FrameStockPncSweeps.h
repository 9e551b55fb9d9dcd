#pragma once
// Behind the document's stock hit-bid follower: an order of one of this
// station's stock sweeps reaches the window set, whose window of the sweep
// shows its progress.
#include <functional>
#include <string>

#include "app/orders/OrderUpdateSlots.h"

namespace qel {

class CStockPointNClickVector;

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
