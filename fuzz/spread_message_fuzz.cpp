// The router's "<Spread" messages take any text without harm. A message is
// applied (0) only when it names its type, branch, station and group within
// their bounds; the spread it names then gives back a cancel element that
// reads as the same branch, station and group, and its quantity is a whole
// number of spreads. A refused message (-1) changes no spread and stores
// nothing. Legs are the orders' own: no message moves their totals.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/testing/FakeSpreadHost.h"
#include "fuzz/QuietTrace.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"

#include "fuzz/FuzzTarget.h"

namespace spread_message_fuzz {
namespace {

struct Snapshot {
  size_t spreads = 0;
  std::string branch, customer, priceText, timeInForce;
  int32_t quantity = 0;
  int64_t legLeaves = 0, legExecuted = 0;
  size_t traced = 0;
  bool operator==(const Snapshot &) const = default;
};

Snapshot Take(qel::SpreadCollection &spreads, qel::Spread &known, const qel::FakeSpreadHost &host) {
  return {spreads.Spreads().size(), known.GetBranch(),      known.Customer(),
          known.GetPriceText(),     known.GetTimeInForce(), known.GetQuantity(),
          known.LegLeaves(),        known.LegExecuted(),    host.traced.size()};
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  qel::FakeSpreadHost host;
  qel::SpreadCollection spreads(host);
  qel::OrderData record;
  record.branch = "B1";
  record.sequence = 1;
  record.orderYear = 26;
  record.orderMonth = 1;
  record.orderDay = 5;
  record.sideWord = "BUY";
  record.symbol = "IBM";
  record.quantity = 10;
  record.executed = 4;
  record.itemG = "BAAC";
  record.itemS = "S1";
  qel::DotOrderImpl leg(&record);
  host.Add(leg);
  dov::RouterMessageHeader header;
  header.year = 26;
  header.month = 1;
  header.day = 5;
  if (spreads.OnSpreadMessage(R"(<Spread MTy="N" Brn="B1" Sta="S1" Grp="BAAC" Qty="10" Prc="-1.25"/>)", header) != 0)
    __builtin_trap();
  qel::Spread *known = spreads.FileLegOrder(leg);
  if (!known)
    __builtin_trap();

  const Snapshot before = Take(spreads, *known, host);
  const int result = spreads.OnSpreadMessage(text, header);
  const Snapshot after = Take(spreads, *known, host);
  if (after.legLeaves != before.legLeaves || after.legExecuted != before.legExecuted)
    __builtin_trap();
  if (result == -1) {
    if (after != before)
      __builtin_trap();
    return 0;
  }
  if (result != 0 || after.traced != before.traced + 1)
    __builtin_trap();

  const auto element = dov::XmlElement::Parse(text);
  if (!element)
    __builtin_trap();
  const std::string *station = element->GetAttribute("Sta");
  const std::string *group = element->GetAttribute("Grp");
  const std::string *branch = element->GetAttribute("Brn");
  if (!station || !group || !branch || station->size() > qel::SpreadCollection::kMaxIdText ||
      group->size() > qel::SpreadCollection::kMaxIdText)
    __builtin_trap();
  qel::Spread *spread = spreads.Find(*station, *group);
  if (!spread || spread->GetBranch() != *branch || spread->GetQuantity() < 0 || spread->GetQuantity() > 999999999)
    __builtin_trap();
  // The cancel goes back to the router: it must say exactly this spread.
  const auto cancel = dov::XmlElement::Parse(spread->BuildCancelMessage());
  if (!cancel || cancel->GetName() != "Spread")
    __builtin_trap();
  const std::string *cancelType = cancel->GetAttribute("MTy");
  const std::string *cancelBranch = cancel->GetAttribute("Brn");
  const std::string *cancelStation = cancel->GetAttribute("Sta");
  const std::string *cancelGroup = cancel->GetAttribute("Grp");
  if (!cancelType || *cancelType != "X" || !cancelBranch || *cancelBranch != *branch || !cancelStation ||
      *cancelStation != *station || !cancelGroup || *cancelGroup != *group || cancel->GetAttributes().size() != 4)
    __builtin_trap();
  return 0;
}

} // namespace spread_message_fuzz

QEL_FUZZ_ENTRY(spread_message_fuzz)
