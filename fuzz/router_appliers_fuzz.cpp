// Router messages reach the station's appliers as the router sends them:
// every applier takes any text without harm. The first byte picks the
// applier, the rest is the message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/testing/FixedStationFacts.h"
#include "app/orders/testing/NullOrderHost.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace router_appliers_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size == 0)
    return 0;
  qel::NullOrderHost host;
  qel::DotOrderCollectionImpl orders(host);
  qel::NullApplierHooks hooks;
  const qel::FixedStationFacts facts({"STA1", "AB", "TR1"});
  qel::OrderAppliers appliers(orders, qel::RolesOf(hooks), nullptr, facts, qel::ApplierSettings{});
  const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
  dov::RouterMessageHeader header;
  header.queue_name = "ORDERS";
  header.number = 1;
  header.year = 26;
  header.month = 12;
  header.day = 14;
  header.hour = 10;
  const char kinds[] = "AEJKLOR";
  // Twice: the second pass meets the orders the first one made.
  for (int pass = 0; pass < 2; ++pass) {
    switch (data[0] % 8) {
    case 0:
      appliers.ParseDovFix(text, header, 0);
      break;
    case 1: {
      const std::string copy = text.substr(0, 511);
      const qel::RouterMessage message{text, copy, header};
      qel::TraceHandle trace;
      appliers.ApplyText(kinds[(data[0] / 8) % 7], message, trace);
      break;
    }
    case 2:
      appliers.OnCustomerChangeLine(text, header);
      break;
    case 3:
      appliers.OnTraderCustomerListMessage(text);
      break;
    case 4:
      appliers.UpdateOutQueues(text);
      appliers.Destinations().ResolveDestination("DEFAULT", text.substr(0, 20), {});
      break;
    case 5:
      appliers.OnNoticeMessage(header, text);
      appliers.OnIgnoresMessage(text);
      break;
    case 6:
      appliers.OnLocalCustomersMessage(text);
      appliers.OnEasyToBorrowMessage(text, header);
      break;
    default:
      qel::OrderAppliers::ClassifyRouterText(text, 'S');
      break;
    }
  }
  // Whatever the peer sent, no count it carried may wrap or go below zero.
  for (int32_t i = 0; i < orders.GetOrderCount(); ++i) {
    if (qel::DotOrder *order = orders.GetOrderAt(i); order && order->GetExecutedQuantity() < 0)
      __builtin_trap();
  }
  return 0;
}

} // namespace router_appliers_fuzz

QEL_FUZZ_ENTRY(router_appliers_fuzz)
