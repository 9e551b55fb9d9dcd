#include "app/trading/windows/MasterLinkBoxes.h"

#include <vector>

#include "app/trading/windows/StockTicketPlain.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

void DropMasterRoutes(plat::ControlSurface &s, int routeBox,
                      const std::function<std::string(const std::string &)> &resolve) {
  std::vector<std::string> kept;
  for (int i = 0; i < s.GetCount(routeBox); ++i) {
    const std::string name = s.GetItemText(routeBox, i);
    if (!StockTicketEndsWithMaster(name) && !StockTicketEndsWithMaster(resolve(name)))
      kept.push_back(name);
  }
  s.ResetContent(routeBox);
  for (const std::string &name : kept)
    s.AddString(routeBox, name);
  s.SelectString(routeBox, "DEFAULT");
}

std::string ShowMasterAccount(plat::ControlSurface &s, int accountBox, const std::string &account) {
  int found = -1;
  for (int i = 0; i < s.GetCount(accountBox) && found < 0; ++i)
    if (s.GetItemText(accountBox, i) == account)
      found = i;
  if (found < 0 && !account.empty())
    found = s.AddString(accountBox, account);
  s.SetText(accountBox, found >= 0 ? s.GetItemText(accountBox, found) : std::string());
  return s.GetText(accountBox);
}

} // namespace qel
