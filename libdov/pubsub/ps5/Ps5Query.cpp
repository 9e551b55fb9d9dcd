#include "libdov/pubsub/ps5/Ps5Query.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"

namespace dov {

namespace {

// The partner bits of listed (first) and other (second) symbols.
constexpr int kPairs[][2] = {{0, 3},   {1, 4},   {2, 5},   {6, 8},   {7, 9},   {10, 11},
                             {12, 13}, {16, 17}, {21, 22}, {24, 25}, {26, 27}, {28, 29}};

uint32_t MoveBits(uint32_t bits, bool to_first) {
  for (const auto &p : kPairs) {
    const uint32_t from = 1u << p[to_first ? 1 : 0];
    const uint32_t to = 1u << p[to_first ? 0 : 1];
    if (bits & from)
      bits = (bits & ~from) | to;
  }
  return bits;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

} // namespace

bool ListedSymbolSets::Replace(std::string_view message, size_t &bad_offset) {
  if (message.empty())
    return true;
  const bool is_short = static_cast<uint8_t>(message[0]) == 9;
  std::set<std::string> &set = is_short ? m_short : m_long;
  std::string &stored = is_short ? m_shortMessage : m_longMessage;
  set.clear();
  stored.assign(1, message[0]);
  BinaryMessageReader reader(message);
  reader.Seek(1);
  for (;;) {
    const int32_t at = reader.Position();
    std::string symbol;
    if (!reader.ReadString(symbol)) {
      // A width code above 2, an empty string or the end close the list; a
      // length that runs past the message is malformed.
      const std::string_view rest = message.substr(static_cast<size_t>(at));
      if (rest.empty() || static_cast<uint8_t>(rest[0]) > 2)
        return true;
      const size_t width = rest[0] == 0 ? 1 : rest[0] == 1 ? 2 : 4;
      if (rest.size() < 1 + width) {
        bad_offset = static_cast<size_t>(at);
        return false;
      }
      uint64_t length = 0;
      for (size_t i = 0; i < width; ++i)
        length |= static_cast<uint64_t>(static_cast<unsigned char>(rest[1 + i])) << (8 * i);
      if (length == 0)
        return true;
      bad_offset = static_cast<size_t>(at);
      return false;
    }
    if (symbol.size() > kTarv5MaxSymbol)
      continue;
    set.insert(symbol);
    AppendLengthPrefixed(stored, symbol);
  }
}

bool ListedSymbolSets::IsServerListedSymbol(std::string_view symbol) const {
  if (symbol.empty())
    return false;
  const size_t blank = symbol.find(' ');
  const size_t root = blank == std::string_view::npos ? symbol.size() : blank;
  const std::string upper = Upper(symbol);
  return root <= 3 ? m_short.count(upper) > 0 : m_long.count(upper) > 0;
}

uint32_t ListedSymbolSets::AdjustRequestMask(std::string_view name, uint32_t bits) const {
  std::string symbol(name.substr(0, std::min(name.find('|'), name.size())));
  if (symbol.size() > kTarv5MaxTopicName)
    symbol.resize(kTarv5MaxTopicName);
  if (m_long.count(symbol))
    bits = MoveBits(bits, true);
  if (m_short.count(symbol))
    bits = MoveBits(bits, false);
  return bits;
}

void PrintTo(const QueryTopicName &q, std::ostream *os) {
  *os << "{" << (q.option ? "option " : "") << q.symbol << "|" << q.request_id << "|" << q.begin << "|" << q.end << "|"
      << q.count_text << " (" << q.count << ")}";
}

bool ParseQueryTopicName(QueryTopicName &out, std::string_view name) {
  out = QueryTopicName{};
  if (name.empty() || name.size() > kTarv5MaxTopicName || name[0] == '|')
    return false;
  const size_t bar1 = name.find('|');
  if (bar1 == std::string_view::npos)
    return false;
  const std::string_view symbol = name.substr(0, bar1);
  const size_t bar2 = name.find('|', bar1 + 1);
  if (bar2 == std::string_view::npos || bar2 == bar1 + 1)
    return false;
  const std::string_view id = name.substr(bar1 + 1, bar2 - bar1 - 1);
  if (symbol.size() > kTarv5MaxSymbol || id.size() > kTarv5MaxIdText)
    return false;
  QueryTopicName q;
  q.symbol = std::string(symbol);
  q.option = IsTarv5OptionSymbol(symbol);
  q.request_id = std::string(id);
  const std::string_view rest = name.substr(bar2 + 1);
  const auto field = [](std::string_view f, std::string &to) {
    if (f.size() > kTarv5MaxSymbol)
      return false;
    to = std::string(f);
    return true;
  };
  // Numbers are read as plain decimals, whatever the locale.
  const auto number = [](std::string_view f) {
    uint32_t v = 0;
    const auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    return ec == std::errc() && p == f.data() + f.size() ? v : 0u;
  };
  const size_t bar3 = rest.find('|');
  if (bar3 != std::string_view::npos && bar3 > 0) {
    if (!field(rest.substr(0, bar3), q.begin))
      return false;
    const std::string_view after = rest.substr(bar3 + 1);
    if (q.option) {
      const size_t bar4 = after.find('|');
      if (bar4 != std::string_view::npos && bar4 > 0) {
        if (!field(after.substr(0, bar4), q.end))
          return false;
        const std::string_view count = after.substr(bar4 + 1);
        if (!count.empty()) {
          if (!field(count, q.count_text))
            return false;
          q.count = number(count);
        }
      } else if (!after.empty()) {
        if (!field(after, q.end))
          return false;
        q.count = number(after);
      }
    } else if (!after.empty() && !field(after, q.end)) {
      return false;
    }
  } else if (!rest.empty() && !field(rest, q.begin)) {
    return false;
  }
  out = std::move(q);
  return true;
}

std::string RequestIdDigits(uint64_t value) {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";
  std::string out;
  do {
    out.insert(out.begin(), kAlphabet[value % 64]);
    value /= 64;
  } while (value > 0);
  return out;
}

uint32_t RequestTimeValue(int hours, int minutes, int seconds, uint32_t thread_id) {
  return static_cast<uint32_t>(seconds) + thread_id * 131072u + static_cast<uint32_t>(minutes) * 60u +
         static_cast<uint32_t>(hours) * 3600u;
}

} // namespace dov
