#include "app/ui/frame/FrameOptionPointNClickPositions.h"

#include "app/document/BarDoc.h"

namespace qel {

void FrameOptionPointNClickPositions::AdjustCustomerPosition(const std::string &account, const std::string &symbol,
                                                             int32_t quantity) {
  m_doc.MakeCustomerPositionAdjustment(account, symbol, quantity);
}

} // namespace qel
