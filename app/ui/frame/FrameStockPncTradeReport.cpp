#include "app/ui/frame/FrameStockPncTradeReport.h"

#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

plat::SystemTime FrameStockPncTradeReport::NewYorkNow() {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return now;
}

void FrameStockPncTradeReport::FilePutOut(const std::string &orderKey, const std::string &text) {
  if (!m_appliers || orderKey.empty() || text.empty()) {
    BugOutLog(1, "FrameStockPncTradeReport", __LINE__, "put-out of '%s' not filed", orderKey.c_str());
    return;
  }
  // Completed and sent by the execution report of the order whose "X" item
  // names it.
  m_appliers->WaitingTradeReports()[orderKey] = text;
}

} // namespace qel
