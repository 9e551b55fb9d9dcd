#pragma once
// The stock point-and-click windows' join, improve and sweep panels,
// answered over the document: their settings rows, the day's shared sweep
// ids and the sweep's notice to the desk.
#include <string>

#include "app/trading/windows/StockPncHitTakeView.h"

namespace qel {

class CBarDoc;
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

} // namespace qel
