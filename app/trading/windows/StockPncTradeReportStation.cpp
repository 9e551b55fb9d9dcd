#include "app/trading/windows/StockPncTradeReportStation.h"

#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

plat::SystemTime StockPncTradeReportStation::NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

void StockPncTradeReportStation::FilePutOut(const std::string &orderKey, const std::string &text) {
  if (!m_appliers || orderKey.empty() || text.empty()) {
    BugOutLog(1, "StockPncTradeReportStation", __LINE__, "put-out of '%s' not filed", orderKey.c_str());
    return;
  }
  // Completed and sent by the execution report of the order whose "X" item
  // names it.
  m_appliers->WaitingTradeReports()[orderKey] = text;
}

} // namespace qel
