// The "Conditional" echoes the router sends back take any text without harm.
// An echo is taken (0) exactly when it is a "Conditional" element whose "Sta"
// and "Grp" name a kept order; the order then has the header's date and one
// more message, and every other order is left as it was. A header dated out
// of range is never taken.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "fuzz/QuietTrace.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"

#include "fuzz/FuzzTarget.h"

namespace conditional_echo_fuzz {
namespace {

class EchoOnlyOrder final : public qel::ConditionalOrder {
public:
  explicit EchoOnlyOrder(qel::ConditionalOrderManager &manager) : ConditionalOrder(manager, nullptr) {}
  int GetKind() const override { return qel::kCoStopOrder; }
  bool ProcessEvent(const qel::ConditionalOrderEvent &) override { return false; }
  int GetState(std::string *) const override { return qel::kCoActive; }
  bool CancelOrder(bool) override { return false; }
  qel::EchoAttributes GetEchoAttributes() override { return {{"Ty", "Stop"}, {"Sta", "S1"}, {"Grp", GetId()}}; }
  std::string GetEchoWriterName() const override { return "EchoOnlyOrder"; }
};

dov::RouterMessageHeader Header(int year, int month, int day) {
  dov::RouterMessageHeader header;
  header.year = year;
  header.month = month;
  header.day = day;
  return header;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  qel::FakeConditionalOrderHost host;
  qel::ConditionalOrderManager manager(host);
  for (int i = 0; i < 2; ++i)
    if (manager.AddConditionalOrder(std::make_unique<EchoOnlyOrder>(manager), false).empty())
      __builtin_trap();
  qel::ConditionalOrder *first = manager.FindOrder("S1-GAAA");
  qel::ConditionalOrder *second = manager.FindOrder("S1-GAAB");
  if (!first || !second)
    __builtin_trap();

  const dov::RouterMessageHeader outOfRange = Header(26, 13, 6);
  if (manager.ReadEchoMessage(text, &outOfRange) != -1 || first->GetDateYyyymmdd() != 0 ||
      second->GetDateYyyymmdd() != 0)
    __builtin_trap();

  qel::ConditionalOrder *named = nullptr;
  if (const auto element = dov::XmlElement::Parse(text); element && element->GetName() == "Conditional") {
    const std::string *station = element->GetAttribute("Sta");
    const std::string *group = element->GetAttribute("Grp");
    if (station && group)
      named = manager.FindOrder(*station + "-" + *group);
  }
  const dov::RouterMessageHeader header = Header(26, 1, 6);
  const int result = manager.ReadEchoMessage(text, &header);
  if (result != (named ? 0 : -1))
    __builtin_trap();
  for (qel::ConditionalOrder *order : {first, second}) {
    const bool taken = order == named;
    if (order->GetDateYyyymmdd() != (taken ? 20260106 : 0) || order->GetAttachedEntryCount() != (taken ? 1 : 0))
      __builtin_trap();
  }
  return 0;
}

} // namespace conditional_echo_fuzz

QEL_FUZZ_ENTRY(conditional_echo_fuzz)
