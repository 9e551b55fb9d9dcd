// An allocation message of any bytes, delivered twice to a store whose day
// holds orders, a pending parted allocation and account groups, is applied
// without harm: no order ever gives away more than it executed, and the store
// still answers its windows.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/FakePositionHost.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/allocations/testing/FakeAllocationHost.h"
#include "fuzz/QuietTrace.h"
#include "libdov/session/RouterClient.h"

#include "fuzz/FuzzTarget.h"

namespace allocation_message_fuzz {
namespace {

// Seeds an allocation store with two orders, one part of a two-part allocation and an account
// group, sends the input through it twice, then checks totals and ids. The orders differ only in
// sequence and executed quantity (100 and 7 of 1000), so the same message meets a roomy limit and
// a tight one. The collection takes the order data; the pointers handed back are what the final
// checks read.
qel::DotOrder *AddOrder(qel::DotOrderCollectionImpl &orders, int32_t sequence, int32_t executed) {
  auto d = std::make_unique<qel::OrderData>();
  d->branch = "BR1";
  d->sequence = sequence;
  d->orderYear = 26;
  d->orderMonth = 12;
  d->orderDay = 16;
  d->sideWord = "BUY";
  d->quantity = 1000;
  d->executed = executed;
  d->symbol = "IBM";
  d->account = "HOUSE";
  return orders.AddOrder(std::move(d));
}

int32_t Given(qel::DotOrder &order) {
  int32_t total = 0;
  for (int32_t i = 0; i < order.GetAllocationEntryCount(); ++i)
    total += order.GetAllocationEntry(i)->quantity;
  return total;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  qel::FakeOrderDocument document;
  qel::DotOrderCollectionImpl orders(document);
  qel::FakePositionHost positionHost;
  positionHost.allocationsShown = true;
  qel::CustomerPositionCollection positions(positionHost);
  qel::FakeAllocationHost host;
  host.orders = &orders;
  host.positions = &positions;
  qel::DotOrder *first = AddOrder(orders, 12, 100);
  qel::DotOrder *second = AddOrder(orders, 13, 7);
  // Declared after the host, orders and positions it works with, so it is destroyed before them.
  qel::CAllocations store(qel::AllocationHostRoles::Of(host));
  store.SetPLRefresh(&host);
  dov::RouterMessageHeader header;
  // Only part one of two is sent, so the input meets an unfinished allocation. The order name
  // comes from the first order's own key, which ties the allocation to an order the store can
  // find.
  store.AllocationMessage(R"(<Allocation AllocID="BR1-WS01-1" Symbol="IBM" Br="BR1" Tr="T" AllocType="P" )"
                          R"(Append="1OF2"><AllocAcct Acct="A" Ratio="50"/><Order Name=")" +
                              first->GetOrderKey() + R"("/></Allocation>)",
                          header);
  store.AllocationMessage(R"(<AllocAcctGrp MSTR="M" SUBA="S1 S2"/>)", header);

  const std::string_view text(reinterpret_cast<const char *>(data), size);
  store.AllocationMessage(text, header);
  // A repeat must not count twice: if 60 of the 100 executed were given and then added again, the
  // total of 120 would trap below.
  store.AllocationMessage(text, header);

  if (Given(*first) > first->GetExecutedQuantity() || Given(*second) > second->GetExecutedQuantity())
    __builtin_trap();
  // The map key and the id inside each entry must agree, and a null entry traps before it is read.
  for (const auto &[id, allocation] : store.TypeXAllocations()) {
    if (!allocation || allocation->AllocID != id)
      __builtin_trap();
    (void)store.FormatTypeXDelete(*allocation);
  }
  for (const auto &[id, allocation] : store.TextAllocations()) {
    if (!allocation || allocation->m_id != id || id.size() > 15)
      __builtin_trap();
  }
  (void)store.GetSubAccount("M", 1);
  return 0;
}

} // namespace allocation_message_fuzz

QEL_FUZZ_ENTRY(allocation_message_fuzz)
