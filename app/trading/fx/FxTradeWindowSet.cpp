/*
 * Turns the place and pair of an order window into one settings line and back, and picks the key
 * for a new window. The formatter and the parser rely on the same field order, so a change to one
 * needs the same change in the other.
 */
#include "app/trading/fx/FxTradeWindowSet.h"

#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kFxTradeWindowSetSource = "FxTradeVector";

} // namespace

std::string FreeFxTradeWindowKey(const std::set<std::string> &taken) {
  for (int i = 0; i < kFxTradeMaxWindows; ++i) {
    const std::string key = "Window" + std::to_string(i);
    if (taken.count(key) == 0)
      return key;
  }
  return {};
}

std::string FormatFxTradeWindowEntry(const FxTradeWindowEntry &entry) {
  std::string pair = entry.pair;
  // A comma inside the pair would read back as a field border, so "EUR,USD" is written as an empty
  // pair, and ParseFxTradeWindowEntry then refuses the whole line instead of restoring a wrong
  // pair.
  if (pair.find(',') != std::string::npos)
    pair.clear();
  return std::to_string(entry.left) + "," + std::to_string(entry.top) + "," + std::to_string(entry.right) + "," +
         std::to_string(entry.bottom) + "," + pair + ",";
}

std::optional<FxTradeWindowEntry> ParseFxTradeWindowEntry(const std::string &line) {
  const std::vector<std::string> fields = SplitText(line, ",", false);
  if (fields.size() < 5)
    return std::nullopt;
  int32_t values[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    const dov::NumberOr<int32_t> value = dov::ReadInt32(fields[i], "currency window placement");
    if (!value) {
      BugOutLog(2, kFxTradeWindowSetSource, __LINE__, "%s", value.error().Describe().c_str());
      return std::nullopt;
    }
    values[i] = *value;
  }
  const std::string pair = TrimmedCopy(fields[4]);
  if (pair.empty())
    return std::nullopt;
  return FxTradeWindowEntry{values[0], values[1], values[2], values[3], pair};
}

} // namespace qel
