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

bool IsValidPointNClickSymbol(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 19)
    return false;
  const bool dashed = symbol.find('-') != std::string_view::npos;
  for (const char c : symbol) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '\t';
    const bool extra = c == '/' || c == '.' || c == '-' || c == '*' || c == '&';
    if (!plain && !(dashed && extra))
      return false;
  }
  return true;
}

namespace {

bool LayoutFieldsEndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

StockPointNClickEntry ParseStockPointNClickEntry(std::string_view value, int showOrders) {
  const LayoutCommaFields f(value);
  StockPointNClickEntry e;
  e.pos = f.Position();
  e.format = f.Text(5);
  e.symbol = f.Text(6);
  for (size_t n = 7; n <= 37; ++n)
    e.field[n] = f.Int(n, n == 24 ? showOrders : n == 37 ? 3 : 0);
  // A dashed symbol that is neither "-M" nor Canadian takes field 33 for 27.
  if (e.symbol.find('-') != std::string::npos && !LayoutFieldsEndsWith(e.symbol, "-M") &&
      !LayoutFieldsEndsWith(e.symbol, "-T") && !LayoutFieldsEndsWith(e.symbol, "-V"))
    e.field[27] = e.field[33];
  e.valid = e.pos.Complete() && IsValidPointNClickSymbol(e.symbol);
  return e;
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

namespace {

// A text of a point-and-click line: left out when it holds a comma or a
// control character, cut to what the reader takes.
std::string PointNClickLineField(const std::string &text, const char *writer, const char *what) {
  const bool unsafe = std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == ',' || u < 0x20 || u == 0x7F;
  });
  if (unsafe) {
    BugOutLog(2, "app\\ui\\context\\LayoutFields", __LINE__,
              "%s() the %s holds a comma or a control character: not saved", writer, what);
    return {};
  }
  return text.substr(0, kLayoutFieldMax);
}

} // namespace

std::string FormatStockPointNClickEntry(const StockPointNClickEntry &e) {
  std::string line;
  for (const int n : {e.pos.left, e.pos.top, e.pos.right, e.pos.bottom})
    line += std::to_string(n) + ",";
  line += PointNClickLineField(e.format, "FormatStockPointNClickEntry", "panel mask") + ",";
  line += PointNClickLineField(e.symbol, "FormatStockPointNClickEntry", "symbol");
  for (size_t n = 7; n <= 37; ++n)
    line += "," + std::to_string(e.field[n]);
  return line;
}

OptionPointNClickEntry ParseOptionPointNClickEntry(std::string_view value) {
  const LayoutCommaFields f(value);
  OptionPointNClickEntry e;
  e.pos = f.Position();
  e.field5 = f.Int(5, 1);
  e.symbol = f.Text(6);
  e.field7 = f.Int(7, -1);
  e.field8 = f.Int(8, -1);
  for (size_t n = 9; n <= 19; ++n)
    e.field[n] = n == 14 ? 0 : f.Int(n);
  e.linkId = f.Text(14, 31);
  e.valid = e.pos.Complete() && IsValidPointNClickSymbol(e.symbol);
  return e;
}

std::string FormatOptionPointNClickEntry(const OptionPointNClickEntry &e) {
  std::string line;
  for (const int n : {e.pos.left, e.pos.top, e.pos.right, e.pos.bottom, e.field5})
    line += std::to_string(n) + ",";
  line += PointNClickLineField(e.symbol, "FormatOptionPointNClickEntry", "symbol") + ",";
  line += std::to_string(e.field7) + "," + std::to_string(e.field8);
  for (size_t n = 9; n <= 19; ++n)
    line += "," + (n == 14 ? PointNClickLineField(e.linkId.substr(0, 31), "FormatOptionPointNClickEntry", "linked id")
                           : std::to_string(e.field[n]));
  return line;
}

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
