#pragma once
// Trade reporting of the stock point-and-click window, answered from the
// order appliers: the "Print to ACT" dialog's station, and the table of waiting
// trade reports the window files a put-out into until the principal fill's
// report arrives.
#include <string>

#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/trading/windows/PrintToACT.h"

namespace qel {

class OrderAppliers;

class StockPncTradeReportStation final : public PrintToActView, public StockPncTradeReportDesk {
public:
  // appliers may be null (a document that never started): nothing is filed
  // and the dialog keeps its defaults.
  explicit StockPncTradeReportStation(OrderAppliers *appliers) : m_appliers(appliers) {}

  // PrintToActView
  bool DocumentReachable() override { return m_appliers != nullptr; }
  plat::SystemTime NewYorkNow() override;

  // StockPncTradeReportDesk
  void FilePutOut(const std::string &orderKey, const std::string &text) override;

private:
  OrderAppliers *m_appliers;
};

} // namespace qel
