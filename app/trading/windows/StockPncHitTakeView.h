#pragma once
// What the point-and-click window's join, improve and sweep panels read of
// the station beyond the ticket's send path and the one-click routing: their
// settings, the day's hit-bid/take-offer ids and the sweep's notice to the
// desk. The windows' area answers it from the document's roles.
#include <cstdint>
#include <string>

namespace qel {

struct StockPncHitTakeSettings {
  bool confirmImprovedMarket = true;  // "PointNClick" "ConfirmImprovedmarket"
  bool confirmHitBidTakeOffer = true; // "PointNClick" "ConfirmHitBidTakeOffer"
  bool suppressAllWarning = false;    // "PointNClick" "HBTOSuppressAllWarning"
  bool defaultToOrBetter = false;     // "PointNClick" "DefaultToOrBetter"
  int32_t initialQuantity = 500;      // "PointNClick" "InitialQuantity"
  int32_t maxQuantity = 5000;         // "PointNClick" "HidBidTakeOfferMaxQty"
};

class StockPncHitTakeView {
public:
  virtual ~StockPncHitTakeView() = default;
  virtual StockPncHitTakeSettings HitTakeSettings() = 0;
  // The day's next sweep id; empty when they are used up.
  virtual std::string MakeHitBidTakeOfferID() = 0;
  // The sweep's notice (level 1) to the desk.
  virtual void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) = 0;
};

} // namespace qel
