#include "app/ui/context/LayoutFields.h"

#include <algorithm>
#include <cstdint>

#include "libdov/log/BugOut.h"

namespace qel {

int LayoutLeadingInt(std::string_view text, int def) {
  if (text.empty())
    return def;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), 2147483648LL);
  value = negative ? -value : value;
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

LayoutCommaFields::LayoutCommaFields(std::string_view value) {
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    const std::string_view field = value.substr(start, comma == std::string_view::npos ? comma : comma - start);
    m_raw.emplace_back(field);
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
}

std::string LayoutCommaFields::Text(size_t n, size_t max) const {
  if (n == 0 || n > m_raw.size())
    return {};
  return m_raw[n - 1].substr(0, std::min(max, kLayoutFieldMax));
}

AnalyticsEntry ParseAnalyticsEntry(std::string_view value) {
  const LayoutCommaFields f(value);
  AnalyticsEntry e;
  e.pos = f.Position();
  e.field5 = f.Int(5, 1);
  e.symbol = f.Text(6);
  e.account = f.Text(7, kAnalyticsAccountMax);
  e.field8 = f.Int(8, -1);
  e.field9 = f.Int(9, -1);
  e.secondAccount = f.Text(10, kAnalyticsAccountMax);
  e.valid = e.pos.Complete() && !e.symbol.empty() && !e.account.empty();
  return e;
}

namespace {

// A text field as the reader takes it back: cut to its limit, and left out
// when it holds a comma, which would move every field after it.
std::string AnalyticsEntryField(const std::string &text, size_t max, const char *what) {
  if (text.find(',') != std::string::npos) {
    BugOutLog(2, "app\\ui\\context\\LayoutFields", __LINE__,
              "FormatAnalyticsEntry() the %s '%s' holds a comma: not saved", what, text.c_str());
    return {};
  }
  return text.substr(0, max);
}

} // namespace

std::string FormatAnalyticsEntry(const AnalyticsEntry &e) {
  std::string line;
  for (const int n : {e.pos.left, e.pos.top, e.pos.right, e.pos.bottom, e.field5})
    line += std::to_string(n) + ",";
  line += AnalyticsEntryField(e.symbol, kLayoutFieldMax, "underlying") + ",";
  line += AnalyticsEntryField(e.account, kAnalyticsAccountMax, "option customer") + ",";
  line += std::to_string(e.field8) + "," + std::to_string(e.field9) + ",";
  line += AnalyticsEntryField(e.secondAccount, kAnalyticsAccountMax, "equity customer");
  return line;
}

} // namespace qel
