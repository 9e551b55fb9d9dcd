#pragma once
// Historical queries of generation 5 and the symbol sets that decide which
// interest bits a symbol uses: the two sets of symbols the time-and-sales
// server lists (short roots of at most 3 characters, long roots), the parser
// of query topic names ("symbol|request id|begin|end", with "|count" for an
// option), and the pieces of request ids and query texts.
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace dov {

inline constexpr size_t kTarv5MaxSymbol = 63;
inline constexpr size_t kTarv5MaxTopicName = 255;
inline constexpr size_t kTarv5MaxIdText = 200;

// Interest bits of generation 5.
enum : uint32_t {
  kTarv5TradesListed = 0x1,
  kTarv5QuotesListed = 0x2,
  kTarv5BestListed = 0x4,
  kTarv5TradesOther = 0x8,
  kTarv5QuotesOther = 0x10,
  kTarv5BestOther = 0x20,
  kTarv5TradesByTimeListed = 0x40,
  kTarv5QuotesByTimeListed = 0x80,
  kTarv5TradesByTimeOther = 0x100,
  kTarv5QuotesByTimeOther = 0x200,
  kTarv5AllCenters = 0xC00,
  kTarv5OptionAll = 0x40000000,
  kTarv5TimeRangeQueryMask = 0x3C0,
  kTarv5CountQueryMask = 0x3F000000,
};

// The two listed-symbol sets and the stored copy of each set's message
// (type 9 for short roots, 12 for long roots).
class ListedSymbolSets {
public:
  // Replaces a set from the message's counted strings (reading to the first
  // that does not read); symbols longer than 63 characters are skipped.
  // Returns false when a length runs past the message (offset tells where);
  // what was read stays.
  bool Replace(std::string_view message, size_t &bad_offset);
  bool IsServerListedSymbol(std::string_view symbol) const;
  const std::set<std::string> &Short() const { return m_short; }
  const std::set<std::string> &Long() const { return m_long; }
  const std::string &ShortMessage() const { return m_shortMessage; }
  const std::string &LongMessage() const { return m_longMessage; }
  // The bit pairs of listed (first) and other (second) symbols swapped to
  // what the sets say of the name's symbol.
  uint32_t AdjustRequestMask(std::string_view name, uint32_t bits) const;

private:
  std::set<std::string> m_short;
  std::set<std::string> m_long;
  std::string m_shortMessage;
  std::string m_longMessage;
};

struct QueryTopicName {
  bool option = false;
  std::string symbol;
  std::string request_id;
  std::string begin;
  std::string end;
  std::string count_text;
  uint32_t count = 0;
  bool operator==(const QueryTopicName &) const = default;
};
void PrintTo(const QueryTopicName &q, std::ostream *os);

// False for an empty name, one without '|' or beginning with it, an empty
// request id, or a field over its bound (symbol and fields 63, request id
// 200, name 255); a count that is not a whole decimal reads as 0.
bool ParseQueryTopicName(QueryTopicName &out, std::string_view name);

// Base-64 digits, most significant first, of "0-9A-Za-z_$".
std::string RequestIdDigits(uint64_t value);
// The time tag of request ids: seconds of the New York time of day plus the
// thread id times 131072, wrapped in 32 bits.
uint32_t RequestTimeValue(int hours, int minutes, int seconds, uint32_t thread_id);

} // namespace dov
