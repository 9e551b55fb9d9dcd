// Street fills of the selected orders: with SHIFT held one ticket per order
// in turn, otherwise one ticket for the distinct orders of the selection.
#include <set>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"

namespace qel {

void olvBusinessLogic::FillOrdersOnTheStreet(const std::vector<olvItem *> &rows, bool shiftDown) {
  if (shiftDown) {
    for (olvItem *row : rows)
      if (DotOrder *order = row ? row->GetOrder() : nullptr)
        m_host.FillOneOnTheStreet(order);
    return;
  }
  // An order selected through several rows counts once.
  std::set<DotOrder *> distinct;
  for (olvItem *row : rows)
    if (DotOrder *order = row ? row->GetOrder() : nullptr)
      distinct.insert(order);
  if (!distinct.empty())
    m_host.FillOnTheStreet(std::vector<DotOrder *>(distinct.begin(), distinct.end()));
}

} // namespace qel
