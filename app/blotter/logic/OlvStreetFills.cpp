// Street fills of the selected orders: with SHIFT held one ticket per order
// in turn, otherwise one ticket for the distinct orders of the selection.
// The point-and-click fill of one stock order and the windows a basket or
// list row opens.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

void olvBusinessLogic::FillOrdersOnTheStreet(const std::vector<olvItem *> &rows, bool shiftDown) {
  if (shiftDown) {
    for (olvItem *row : rows)
      if (DotOrder *order = row ? row->GetOrder() : nullptr)
        m_streetFills.FillOneOnTheStreet(order);
    return;
  }
  // An order selected through several rows counts once.
  std::set<DotOrder *> distinct;
  for (olvItem *row : rows)
    if (DotOrder *order = row ? row->GetOrder() : nullptr)
      distinct.insert(order);
  if (!distinct.empty())
    m_streetFills.FillOnTheStreet(std::vector<DotOrder *>(distinct.begin(), distinct.end()));
}

void olvBusinessLogic::FillOrderInPointNClick(const std::vector<olvItem *> &rows, uint8_t flag) {
  if (rows.size() != 1) {
    ShowError("You can only fill one order at a time.", false);
    return;
  }
  DotOrder *order = rows.front() ? rows.front()->GetOrder() : nullptr;
  if (!order)
    return;
  if (!order->IsStock()) {
    ShowError("You can only use this function for stock orders.", false);
    return;
  }
  m_rowWindows.OpenPointNClickForOrder(*order, flag);
}

void olvBusinessLogic::OpenBasketOrListWindow(olvItem *row) {
  if (!row)
    return;
  const std::string id = row->GetText(olvColumn::kID);
  if (id.empty())
    return;
  const std::string branch = row->GetText(olvColumn::kBranch);
  const std::string station = row->GetText(olvColumn::kStation);
  if (std::strcmp(id.c_str(), "NA") < 0)
    m_rowWindows.OpenBasketWindow(branch, row->GetInt(olvColumn::kDateKey), station, id);
  else
    m_rowWindows.OpenListWindow(branch, station, id);
}

} // namespace qel
