/*
 * Passes a position adjustment on to the document, which takes the quantity as text: -5 goes out
 * as "-5".
 */
#include "app/ui/frame/FrameOptionPointNClickPositions.h"

#include <string>

#include "app/document/BarDoc.h"

namespace qel {

void FrameOptionPointNClickPositions::AdjustCustomerPosition(const std::string &account, const std::string &symbol,
                                                             int32_t quantity) {
  m_doc.AdjustCustomerPosition(account, symbol, std::to_string(quantity), "");
}

} // namespace qel
