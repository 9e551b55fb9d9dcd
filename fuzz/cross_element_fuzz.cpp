// An inbound "<Cross" element of any bytes is read without harm, and the
// collection takes exactly the elements the reader takes: each names a
// station and a group, files the cross under them, and gives it a quantity
// only when the element's was a whole number in range. The cancel element
// the cross then sends is either refused (a value it may not carry) or
// reads back as a cancel of the same station and group; so does a new-cross
// element written with the read values.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/CrossElement.h"
#include "app/tools/crosses/testing/FakeCrossHost.h"
#include "fuzz/QuietTrace.h"
#include "libdov/session/RouterClient.h"

#include "fuzz/FuzzTarget.h"

namespace cross_element_fuzz {
namespace {

// The element the router's outbox wrote.
struct WrittenElement final : qel::OrderRouterLink {
  std::string body;
  int Transmit(const std::string &, char, const std::string &text) override {
    body = text;
    return qel::RouterOutbox::kSent;
  }
  void RunTimerDuty() override {}
};

bool SameCross(const std::optional<qel::InboundCross> &again, char type, const qel::InboundCross &read) {
  return again && again->type == type && again->station == read.station && again->group == read.group;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const std::optional<qel::InboundCross> read = qel::ReadCrossElement(text);

  qel::FakeCrossHost host;
  qel::CrossCollection crosses(&host);
  dov::RouterMessageHeader header;
  header.year = 26;
  header.month = 3;
  header.day = 12;
  const int taken = crosses.OnCrossMessage(text, &header);
  if ((taken == 0) != read.has_value() || (taken != 0 && taken != -1))
    __builtin_trap();
  if (!read)
    return 0;
  if (read->station.empty() || read->group.empty() || (read->type != 'N' && read->type != 'X'))
    __builtin_trap();
  if (read->quantity && *read->quantity < 0)
    __builtin_trap();
  qel::CrossDuo *cross = crosses.FindCross(read->station, read->group);
  if (!cross || cross->GetQuantity() != read->quantity.value_or(0))
    __builtin_trap();

  cross->CancelCross(false);
  if (host.sent.size() > 1 ||
      (host.sent.size() == 1 && !SameCross(qel::ReadCrossElement(host.sent[0].body), 'X', *read)))
    __builtin_trap();

  qel::NewCrossFields fields;
  fields.quantity = read->quantity.value_or(0);
  fields.priceText = read->priceText.value_or("");
  fields.timeInForce = read->timeInForce.value_or("");
  fields.station = read->station;
  fields.group = read->group;
  WrittenElement wire;
  qel::RouterOutbox outbox(&wire);
  if (outbox.NewCross({.destination = "NYSE", .fields = fields}) == qel::RouterOutbox::kSent) {
    const std::optional<qel::InboundCross> again = qel::ReadCrossElement(wire.body);
    if (!SameCross(again, 'N', *read) || again->quantity != fields.quantity ||
        again->priceText.value_or("") != fields.priceText || again->timeInForce.value_or("") != fields.timeInForce)
      __builtin_trap();
  }
  return 0;
}

} // namespace cross_element_fuzz

QEL_FUZZ_ENTRY(cross_element_fuzz)
