// The deletes the allocation manager sends; the store itself changes when
// the router echoes them back.
#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace qel {

std::string CAllocations::FormatDeleteRecord(const CAllocation &allocation) const {
  std::string branch = allocation.m_branch;
  if (branch.empty()) {
    for (DotOrder *order : allocation.m_orders) {
      const std::string own = order->GetBranch();
      if (!own.empty()) {
        branch = own.substr(0, 9);
        break;
      }
    }
  }
  plat::SystemTime today;
  plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), today);
  const std::string logonBranch = m_host.GetLogonBranch();
  return dov::FormatTicketStamp(m_host.GetFirmOnHeader(), logonBranch, 'R') + "LCL_MSG_ALOC_DEL" +
         fmt::sprintf(" %04d%02d%02d\n", today.wYear, today.wMonth, today.wDay) + allocation.m_id + " " + branch + " " +
         m_host.GetTraderId() + "\n" + logonBranch + "\n";
}

std::string CAllocations::FormatTypeXDelete(const TypeXAllocation &allocation) const {
  dov::XmlElement element;
  element.SetName("Allocation");
  element.SetAttribute("AllocID", allocation.AllocID);
  element.SetAttribute("Br", allocation.Br);
  element.SetAttribute("Tr", m_host.GetTraderId());
  element.SetAttribute("Del", "Y");
  return element.ToString();
}

bool CAllocations::SendDelete(const CAllocation *allocation) {
  if (!allocation || !m_host.HasRouterClient())
    return false;
  if (m_host.SendRouterText({.destination = "AWY", .kind = 'L', .text = FormatDeleteRecord(*allocation)}) !=
      RouterOutbox::kSent) {
    m_host.ShowErrorBox("You are not hooked up to the server.  Error sending Allocation Delete.");
    return false;
  }
  return true;
}

bool CAllocations::SendTypeXDelete(const TypeXAllocation *allocation) {
  if (!allocation || !m_host.HasRouterClient())
    return false;
  return m_host.SendRouterAllocation({.destination = "ALLOC", .element = FormatTypeXDelete(*allocation)}) ==
         RouterOutbox::kSent;
}

} // namespace qel
