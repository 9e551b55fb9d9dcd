#pragma once
// The stock point-and-click windows' join, improve and sweep panels, on the
// modules' roles: their settings rows, the day's shared sweep ids and the
// sweep's notice to the desk.
#include <string>

#include "app/trading/windows/StockPncHitTakeView.h"

namespace qel {

class DeskNoticeSender;
class HitBidIdSource;

class StockPncHitTakeStation final : public StockPncHitTakeView {
public:
  // ids: the day's sweep-id source (none: no sweep starts); notices: none
  // sends no notice.
  StockPncHitTakeStation(HitBidIdSource *ids, DeskNoticeSender *notices) : m_ids(ids), m_notices(notices) {}

  StockPncHitTakeSettings HitTakeSettings() override;
  std::string MakeHitBidTakeOfferID() override;
  void SendSweepNotice(const std::string &text, const std::string &symbol, const std::string &branch) override;

private:
  HitBidIdSource *m_ids;
  DeskNoticeSender *m_notices;
};

} // namespace qel
