// The router's account attributes ("<LCL_Custs" children) take any text
// without harm, and no record they fill carries a NUL letter.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/testing/FixedStationFacts.h"
#include "app/orders/testing/NullOrderHost.h"
#include "fuzz/QuietTrace.h"
#include "libdov/text/XmlElement.h"

#include "fuzz/FuzzTarget.h"

namespace account_attributes_fuzz {
// Runs the raw text through the appliers first, then parses the same text separately to learn
// which accounts to look up in what the appliers kept. Text that does not parse ends the run
// there, having exercised only the message handler.
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);
  qel::NullOrderHost host;
  qel::DotOrderCollectionImpl orders(host);
  qel::NullApplierHooks hooks;
  const qel::FixedStationFacts facts;
  qel::OrderAppliers appliers(orders, qel::RolesOf(hooks), nullptr, facts, qel::ApplierSettings{});
  appliers.OnLocalCustomersMessage(text);
  const auto element = dov::XmlElement::Parse(text);
  if (!element)
    return 0;
  for (const auto &child : element->GetChildren()) {
    const std::string *account = child->GetAttribute("Acct");
    const qel::CustomerRecord *record = account ? appliers.FindKtwCustomer(*account) : nullptr;
    // A child without Acct, or an account with no record, is passed over. A NUL in either
    // one-letter field aborts the process, which libFuzzer reports as a crash and keeps the input
    // for.
    if (record && (record->capacity == '\0' || record->delivery == '\0'))
      std::abort();
  }
  return 0;
}

} // namespace account_attributes_fuzz

QEL_FUZZ_ENTRY(account_attributes_fuzz)
