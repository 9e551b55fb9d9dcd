/*
 * Passes a position adjustment on to the starting positions with the quantity turned into text,
 * and does nothing when there are none.
 */
#include "app/trading/windows/OptionChainPositionsStation.h"

#include <string>

#include "app/positions/StartingPositions.h"

namespace qel {

void OptionChainPositionsStation::AdjustCustomerPosition(const std::string &account, const std::string &symbol,
                                                         int32_t quantity) {
  if (m_starting)
    m_starting->Starting().AdjustCustomerPosition(account, symbol, std::to_string(quantity), "");
}

} // namespace qel
