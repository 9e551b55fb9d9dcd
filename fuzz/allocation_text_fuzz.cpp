// The text readers of the allocation store, and the share line, on any
// bytes: each reader keeps to its bounds (ids of at most 15 characters, shares
// with a bounded account and rep, never a negative commission).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/tools/allocations/Allocations.h"
#include "app/tools/allocations/testing/FakeAllocationHost.h"
#include "fuzz/QuietTrace.h"
#include "libdov/session/RouterClient.h"

#include "fuzz/FuzzTarget.h"

namespace allocation_text_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const qel::CCustomerShare share(text);
  if (share.m_account.size() > qel::CCustomerShare::kMaxAccount || share.m_rep.size() > qel::CCustomerShare::kMaxRep ||
      share.m_commission < 0 || !std::isfinite(share.m_share) || share.m_commissionType < 0 ||
      share.m_commissionType > 2)
    __builtin_trap();

  qel::FakeAllocationHost host;
  qel::CAllocations store(qel::AllocationHostRoles::Of(host));
  dov::RouterMessageHeader header;
  store.ParseOrderLines(text, header);
  store.ParseCustomerShares(text, header);
  store.ParseAccountGroup(text);
  store.ParseAllocationDelete(text, header);
  for (const auto &[id, allocation] : store.TextAllocations()) {
    if (id.size() > 15 || id.find(',') == std::string::npos)
      __builtin_trap();
    for (const auto &s : allocation->m_shares) {
      if (s->m_account.size() > qel::CCustomerShare::kMaxAccount || s->m_commission < 0)
        __builtin_trap();
    }
  }
  return 0;
}

} // namespace allocation_text_fuzz

QEL_FUZZ_ENTRY(allocation_text_fuzz)
