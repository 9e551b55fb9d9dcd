#include "app/marketdata/alerts/StockAlert.h"

#include <fmt/printf.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <utility>

#include "app/marketdata/securities/Security.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kStockAlertSource = "StockAlert";
// Values 1 to 22 (enabled through the low-price thresholds) must be read.
constexpr int kLeastValuesRead = 22;
constexpr int kNumberValues = 25;

// Reads the numbers of a settings line the way the stored format writes
// them: each number may be preceded by blanks, and each is followed by a
// comma. A number past its type, or not finite, stops the line as refused.
class AlertLineReader {
public:
  explicit AlertLineReader(const std::string &line) : m_text(line.c_str()) {}

  enum class Result { kRead, kStopped, kOutOfRange };

  Result ReadWhole(long long least, long long most, long long &out) {
    const char *start = m_text + m_pos;
    char *end = nullptr;
    errno = 0;
    const long long value = std::strtoll(start, &end, 10);
    if (end == start)
      return Result::kStopped;
    if (errno == ERANGE || value < least || value > most)
      return Result::kOutOfRange;
    m_pos += static_cast<size_t>(end - start);
    out = value;
    return Result::kRead;
  }
  Result ReadDouble(double &out) {
    const char *start = m_text + m_pos;
    char *end = nullptr;
    errno = 0;
    const double value = std::strtod(start, &end);
    if (end == start)
      return Result::kStopped;
    if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1))
      return Result::kOutOfRange;
    m_pos += static_cast<size_t>(end - start);
    out = value;
    return Result::kRead;
  }
  bool Comma() {
    if (m_text[m_pos] != ',')
      return false;
    ++m_pos;
    return true;
  }
  // The comment: blanks skipped, then the text up to the next blank, at most
  // the stored length and its comma; one trailing comma (the line's own
  // terminator) removed.
  std::string Comment() {
    while (m_text[m_pos] != '\0' && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
      ++m_pos;
    std::string word;
    while (m_text[m_pos] != '\0' && !std::isspace(static_cast<unsigned char>(m_text[m_pos])) &&
           word.size() < StockAlert::kMaxStoredComment + 1)
      word += m_text[m_pos++];
    if (!word.empty() && word.back() == ',')
      word.pop_back();
    if (word.size() > StockAlert::kMaxStoredComment)
      word.resize(StockAlert::kMaxStoredComment);
    return word;
  }

private:
  const char *m_text;
  size_t m_pos = 0;
};

// The 25 numbers of the line in their stored order.
struct AlertValueSlot {
  double *price = nullptr;
  int32_t *size = nullptr;
};

void AppendCut(std::string &text, const std::string &piece) {
  if (text.size() >= StockAlert::kMaxAlertText)
    return;
  text.append(piece, 0, StockAlert::kMaxAlertText - text.size());
}

template <typename T> bool IsUsed(T threshold, T unused) { return threshold != unused; }

void AppendPriceConditions(std::string &text, const char *field, double current, const PriceThresholds &t,
                           double unused) {
  const std::string now = dov::FormatPriceText(current);
  if (IsUsed(t.greater, unused) && current > t.greater)
    AppendCut(text, fmt::sprintf("%s '%s' Greater Than '%s'.  ", field, now, dov::FormatPriceText(t.greater)));
  if (IsUsed(t.less, unused) && current < t.less)
    AppendCut(text, fmt::sprintf("%s '%s' Less Than '%s'.  ", field, now, dov::FormatPriceText(t.less)));
  if (IsUsed(t.equal, unused) && current == t.equal)
    AppendCut(text, fmt::sprintf("%s '%s' Equal To '%s'.  ", field, now, dov::FormatPriceText(t.equal)));
}

void AppendSizeConditions(std::string &text, const char *field, int32_t current, const SizeThresholds &t) {
  const long now = current;
  if (IsUsed(t.greater, 0) && current > t.greater)
    AppendCut(text, fmt::sprintf("%s '%ld' Greater Than '%ld'. ", field, now, static_cast<long>(t.greater)));
  if (IsUsed(t.less, 0) && current < t.less)
    AppendCut(text, fmt::sprintf("%s '%ld' Less Than '%ld'. ", field, now, static_cast<long>(t.less)));
  if (IsUsed(t.equal, 0) && current == t.equal)
    AppendCut(text, fmt::sprintf("%s '%ld' Equal To '%ld'. ", field, now, static_cast<long>(t.equal)));
}

} // namespace

StockAlert::StockAlert(std::string symbolText) : symbol(std::move(symbolText)) {}

std::string StockAlert::FormatString() const {
  return fmt::sprintf(
      "%d,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%ld,%ld,%ld,%ld,%ld,%ld,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,"
      "%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%.4lf,%s,",
      enabled, askPrice.less, askPrice.greater, askPrice.equal, bidPrice.less, bidPrice.greater, bidPrice.equal,
      static_cast<long>(askSize.less), static_cast<long>(askSize.greater), static_cast<long>(askSize.equal),
      static_cast<long>(bidSize.less), static_cast<long>(bidSize.greater), static_cast<long>(bidSize.equal),
      netChange.less, netChange.greater, netChange.equal, highPrice.less, highPrice.greater, highPrice.equal,
      lowPrice.less, lowPrice.greater, lowPrice.equal, lastPrice.less, lastPrice.greater, lastPrice.equal, comment);
}

bool StockAlert::LoadString(const std::string &line) {
  // Read into a copy: a refused line leaves the alert as it was.
  StockAlert read = *this;
  const AlertValueSlot slots[kNumberValues - 1] = {
      {&read.askPrice.less},         {&read.askPrice.greater},         {&read.askPrice.equal},
      {&read.bidPrice.less},         {&read.bidPrice.greater},         {&read.bidPrice.equal},
      {nullptr, &read.askSize.less}, {nullptr, &read.askSize.greater}, {nullptr, &read.askSize.equal},
      {nullptr, &read.bidSize.less}, {nullptr, &read.bidSize.greater}, {nullptr, &read.bidSize.equal},
      {&read.netChange.less},        {&read.netChange.greater},        {&read.netChange.equal},
      {&read.highPrice.less},        {&read.highPrice.greater},        {&read.highPrice.equal},
      {&read.lowPrice.less},         {&read.lowPrice.greater},         {&read.lowPrice.equal},
      {&read.lastPrice.less},        {&read.lastPrice.greater},        {&read.lastPrice.equal}};
  AlertLineReader reader(line);
  using Result = AlertLineReader::Result;
  int values = 0;
  bool refused = false;
  long long whole = 0;
  Result result = reader.ReadWhole(INT_MIN, INT_MAX, whole);
  if (result == Result::kRead) {
    read.enabled = whole != 0 ? 1 : 0;
    values = 1;
    bool more = reader.Comma();
    for (const AlertValueSlot &slot : slots) {
      if (!more)
        break;
      if (slot.price) {
        double value = 0;
        result = reader.ReadDouble(value);
        if (result == Result::kRead)
          *slot.price = value;
      } else {
        result = reader.ReadWhole(INT32_MIN, INT32_MAX, whole);
        if (result == Result::kRead)
          *slot.size = static_cast<int32_t>(whole);
      }
      if (result != Result::kRead)
        break;
      ++values;
      more = reader.Comma();
    }
    if (values == kNumberValues && more)
      read.comment = reader.Comment();
    else if (values >= kLeastValuesRead)
      read.comment.clear();
  }
  refused = result == Result::kOutOfRange;
  if (refused || values < kLeastValuesRead) {
    BugOutLog(1, kStockAlertSource, __LINE__, "StockAlert::LoadString() '%s' Catch!", line.c_str());
    if (refused)
      BugOutLog(1, kStockAlertSource, __LINE__, "StockAlert::LoadString() [%s] value %d is out of range",
                symbol.c_str(), values + 1);
    return false;
  }
  *this = std::move(read);
  return true;
}

std::string StockAlert::GetAlertText(int &flag) const {
  std::string text;
  if (!security)
    return text;
  const Security &s = *security;
  if (const double ask = s.GetAsk(); ask != 0)
    AppendPriceConditions(text, "Ask Price", ask, askPrice, 0);
  if (const double bid = s.GetBid(); bid != 0)
    AppendPriceConditions(text, "Bid Price", bid, bidPrice, 0);
  // An ask size is tested also while there is no ask (its size is 0).
  AppendSizeConditions(text, "Ask Size", s.GetAskSize(), askSize);
  if (const int32_t bidSizeNow = s.GetBidSize(); bidSizeNow != 0)
    AppendSizeConditions(text, "Bid Size", bidSizeNow, bidSize);
  AppendPriceConditions(text, "Net Change", s.GetNetChange(), netChange, kNetChangeUnused);
  if (const double high = s.GetHigh(); high != 0)
    AppendPriceConditions(text, "High Price", high, highPrice, 0);
  if (const double low = s.GetLow(); low != 0)
    AppendPriceConditions(text, "Low Price", low, lowPrice, 0);
  if (const double last = s.GetLast(); last != 0)
    AppendPriceConditions(text, "Last Price", last, lastPrice, 0);
  if (!text.empty()) {
    if (!comment.empty())
      AppendCut(text, " (" + comment + ")");
    flag = 0;
  }
  return text;
}

void PrintTo(const StockAlert &alert, std::ostream *os) {
  *os << "{" << alert.symbol << " [" << alert.FormatString() << "] snoozed=" << alert.snoozedUntil << "}";
}

namespace AlertSnooze {

const char *const kChoices[8] = {"5 minutes", "10 minutes", "15 minutes", "30 minutes",
                                 "1 hour",    "2 hours",    "4 hours",    "Rest of day"};

bool SnoozeUntil(const std::string &choice, plat::FileTime newYorkNow, plat::FileTime &until) {
  until = DismissUntil(newYorkNow);
  // The leading whole number, as the list writes it (none reads as 0).
  const char *text = choice.c_str();
  char *end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  const bool numberFits = errno != ERANGE && number >= 0 && number <= 1'000'000;
  if (choice.find("minute") != std::string::npos) {
    if (!numberFits)
      return false;
    until = newYorkNow + number * 60 * plat::kFileTimePerSecond;
    return true;
  }
  if (choice.find("hour") != std::string::npos) {
    if (!numberFits)
      return false;
    until = newYorkNow + number * 3600 * plat::kFileTimePerSecond;
    return true;
  }
  return choice.find("day") != std::string::npos;
}

} // namespace AlertSnooze

} // namespace qel
