// The deletes the allocation manager sends; the store itself changes when
// the router echoes them back.
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

// The allocation's own branch goes in uncut. When it is empty, the first linked order that has a
// branch supplies it, cut to 9 characters; if none has one, it stays empty. The trader is the
// station's, not the allocation's m_trader.
RouterAllocationDelete CAllocations::DeleteRecord(const CAllocation &allocation) const {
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
  // The date is taken from New York time, so it does not depend on the computer's time zone.
  plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), today);
  return {.allocationId = allocation.m_id,
          .branch = branch,
          .trader = m_host.station.GetTraderId(),
          .firmOnHeader = m_host.station.GetFirmOnHeader(),
          .logonBranch = m_host.station.GetLogonBranch(),
          .newYork = today};
}

// Marks the record as the element form. Br is used as it stands, with no search through the
// orders, and the firm, logon branch and date keep their defaults.
RouterAllocationDelete CAllocations::DeleteRecord(const TypeXAllocation &allocation) const {
  return {.element = true,
          .allocationId = allocation.AllocID,
          .branch = allocation.Br,
          .trader = m_host.station.GetTraderId()};
}

// Builds on the same DeleteRecord as SendDelete, so both start from the same fields.
std::string CAllocations::FormatDeleteRecord(const CAllocation &allocation) const {
  return FormatAllocationDelete(DeleteRecord(allocation));
}

std::string CAllocations::FormatTypeXDelete(const TypeXAllocation &allocation) const {
  return FormatAllocationDelete(DeleteRecord(allocation));
}

bool CAllocations::SendDelete(const CAllocation *allocation) {
  // A null allocation or an absent router client gives false without a box; the box below is for a
  // refused send.
  if (!allocation || !m_host.router.HasRouterClient())
    return false;
  if (m_host.router.SendAllocationDelete(DeleteRecord(*allocation)) != RouterOutbox::kSent) {
    m_host.router.ShowErrorBox("You are not hooked up to the server.  Error sending Allocation Delete.");
    return false;
  }
  return true;
}

bool CAllocations::SendTypeXDelete(const TypeXAllocation *allocation) {
  if (!allocation || !m_host.router.HasRouterClient())
    return false;
  // A refusal is told by the return value alone, so the caller has to report it. True covers a
  // queued delete as well as a sent one.
  return m_host.router.SendAllocationDelete(DeleteRecord(*allocation)) == RouterOutbox::kSent;
}

} // namespace qel
