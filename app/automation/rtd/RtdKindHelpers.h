#pragma once
// Small pieces the topic kinds share: text matching without regard to case,
// the help texts' length limits and the value forms of numbers.
#include <cstdint>
#include <limits>
#include <string>
#include <strings.h>

#include "app/automation/rtd/RtdServer.h"
#include "app/automation/rtd/RtdTopic.h"

namespace qel::rtd {

inline bool SameText(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }
inline bool SameText(const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// head + list, the list cut to listMax characters and the whole to totalMax.
inline std::string LimitedHelp(const char *head, std::string list, size_t listMax, size_t totalMax) {
  if (list.size() > listMax)
    list.resize(listMax);
  std::string text = head + list;
  if (text.size() > totalMax)
    text.resize(totalMax);
  return text;
}

// A whole number as a cell value: an integer while it fits 32 bits, else a
// double (a cell never shows a wrapped figure).
inline RtdValue WholeValue(int64_t n) {
  if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
    return RtdValue::Integer(static_cast<int32_t>(n));
  return RtdValue::Double(static_cast<double>(n));
}

// A number that reads as an empty cell when it is 0, whatever the
// ReturnZeros setting.
inline RtdValue NonZeroDouble(double d) { return d == 0 ? RtdValue::Text("") : RtdValue::Double(d); }
inline RtdValue PositiveWhole(int64_t n) { return n > 0 ? WholeValue(n) : RtdValue::Text(""); }

// A text of decimal digits only.
inline bool IsDigitsOnly(const std::string &text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// A property word of a kind and its index.
struct PropWord {
  const char *text;
  int index;
};

// The index of the first word equal to the text without regard to case; 0
// for none.
template <size_t N> int MatchPropWord(const PropWord (&words)[N], const std::string &text) {
  for (const PropWord &word : words)
    if (SameText(text, word.text))
      return word.index;
  return 0;
}

// The name of a property (from -2 down) in a table that starts at -2.
template <size_t N> std::string PropTableName(const char *const (&names)[N], int index) {
  int at = -2 - index;
  return at >= 0 && at < static_cast<int>(N) ? names[at] : "";
}

// The index (from -2 down) of the first name equal to the text without
// regard to case; 0 for none.
template <size_t N> int PropTableIndex(const char *const (&names)[N], const std::string &text) {
  for (size_t n = 0; n < N; ++n)
    if (SameText(text, names[n]))
      return -2 - static_cast<int>(n);
  return 0;
}

// A change check's pass takes at most one new sequence number, shared by
// every property it finds changed.
class PassNumber {
public:
  explicit PassNumber(RTD_Topic &topic) : m_topic(topic) {}
  int Take(int old) {
    if (m_number == 0)
      m_number = m_topic.TakeSeqNum(old);
    return m_number;
  }
  bool Taken() const { return m_number != 0; }
  int Number() const { return m_number; }

private:
  RTD_Topic &m_topic;
  int m_number = 0;
};

} // namespace qel::rtd
