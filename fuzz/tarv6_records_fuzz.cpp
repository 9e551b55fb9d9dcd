// Account and position payloads come from the credit-limit server: Apply
// must take any bytes without reading past them, leave the record untouched
// when it calls them malformed, and what GetChanges writes must apply again.
//
// Input: the first byte picks the record (even: account, odd: position);
// the rest is the payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

#include "fuzz/FuzzTarget.h"

namespace tarv6_records_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const std::string_view payload(reinterpret_cast<const char *>(data) + 1, size - 1);
  dov::Tarv6UpdateCounter counter;
  if (data[0] % 2) {
    dov::CTarv6PositionData position("IBM 2026 CALL 150", counter, nullptr);
    const dov::CTarv6PositionData fresh("IBM 2026 CALL 150", counter, nullptr);
    const dov::Tarv6ApplyResult r = position.Apply(payload, counter.Next());
    if (!r.ok && (r.offset < 0 || static_cast<size_t>(r.offset) > payload.size()))
      __builtin_trap();
    if (!r.ok && !(position.GetValues() == fresh.GetValues()))
      __builtin_trap();
    std::string changes;
    if (position.GetChanges(changes, 0, 0x2, nullptr) != 0) {
      dov::BinaryMessageReader reader(changes);
      uint8_t marker = 0;
      std::string symbol;
      if (!reader.ReadByte(marker) || marker != 1 || !reader.ReadString(symbol))
        __builtin_trap();
      dov::CTarv6PositionData copy(symbol, counter, nullptr);
      if (!copy.Apply(std::string_view(changes).substr(static_cast<size_t>(reader.Position())), counter.Next()).ok)
        __builtin_trap();
    }
    return 0;
  }
  dov::CTarv6Account account("ACC1", counter);
  const dov::Tarv6ApplyResult r = account.Apply(payload, counter.Next());
  if (!r.ok) {
    if (r.offset < 0 || static_cast<size_t>(r.offset) > payload.size())
      __builtin_trap();
    const dov::CTarv6Account fresh("ACC1", counter);
    if (!(account.GetValues() == fresh.GetValues()))
      __builtin_trap();
  }
  std::string changes, image;
  if (account.GetChanges(changes, 0, 0x7, &image) != 0) {
    std::string name;
    name.push_back(0);
    dov::AppendLengthPrefixed(name, "ACC1");
    if (changes.compare(0, name.size(), name) != 0)
      __builtin_trap();
    std::string rest = changes.substr(name.size());
    if (!image.empty()) {
      rest.push_back(static_cast<char>(dov::kTarv6StringListSection));
      dov::AppendLengthPrefixed(rest, image);
    }
    dov::CTarv6Account copy("ACC1", counter);
    if (!copy.Apply(rest, counter.Next()).ok)
      __builtin_trap();
  }
  return 0;
}

} // namespace tarv6_records_fuzz

QEL_FUZZ_ENTRY(tarv6_records_fuzz)
