#include "app/orders/transmission/PriceText.h"

#include <cctype>
#include <cmath>
#include <fmt/printf.h>
#include <limits>

#include "app/orders/transmission/OrderEntryDialogs.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kPriceTextSource = "PriceText.cpp";
constexpr double kLargestPriceText = 1e11;

bool Has(const std::string &text, const char *word) { return text.find(word) != std::string::npos; }

std::string Trimmed(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ReplaceFirst(std::string text, const std::string &word, const std::string &with) {
  const auto at = text.find(word);
  if (at != std::string::npos)
    text.replace(at, word.size(), with);
  return text;
}

// Four (or six) decimals with trailing zeros and a bare point dropped.
std::string Decimals(double value, bool six) {
  std::string text = six ? dov::FormatPriceTrimmed6(value) : dov::FormatPriceTrimmed4(value);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  return text;
}

// A typed decimal the whole normalisation gives back as itself less the
// zeros that end its decimals (and then a bare point): digits, no leading
// zero but a lone one, at most one point with a digit before it, the
// decimals within what the normalisation writes (four, six below 1 or with
// fine precision), at most 15 digits that count with the decimals written
// (so that its double prints back as the same digits; so 11 at most before
// the point, below the largest price) and not zero. Empty when the text is
// not one.
std::string PlainDecimal(const std::string &text, bool finePrecision) {
  const size_t size = text.size();
  if (size == 0 || size > 31)
    return {};
  size_t i = 0;
  while (i < size && text[i] >= '0' && text[i] <= '9')
    ++i;
  const size_t whole = i;
  if (whole == 0 || whole > 11 || (whole > 1 && text[0] == '0'))
    return {};
  size_t decimals = 0;
  if (i < size) {
    if (text[i] != '.')
      return {};
    for (++i; i < size; ++i, ++decimals)
      if (text[i] < '0' || text[i] > '9')
        return {};
  }
  const bool belowOne = whole == 1 && text[0] == '0';
  const size_t written = belowOne || finePrecision ? 6 : 4;
  if (decimals > written || (belowOne ? 0 : whole) + written > 15)
    return {};
  // The zeros that end the decimals, then the point.
  size_t end = size;
  if (whole < size) {
    while (end > whole + 1 && text[end - 1] == '0')
      --end;
    if (end == whole + 1)
      --end;
  }
  if (text.find_first_not_of("0.", 0) >= end)
    return {};
  return text.substr(0, end);
}

} // namespace

std::string NormalizePriceText(const std::string &input, bool allowNegative, bool finePrecision) {
  // A typed decimal, the usual price, is its own normalisation.
  if (std::string plain = PlainDecimal(input, finePrecision); !plain.empty())
    return plain;
  return pricetext_testing::NormalizeEveryText(input, allowNegative, finePrecision);
}

std::string pricetext_testing::NormalizeEveryText(const std::string &input, bool allowNegative, bool finePrecision) {
  std::string text = input.substr(0, 31);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || (text.back() == '\t' && text.size() > 1)))
    text.pop_back();
  size_t lead = 0;
  while (lead < text.size() && static_cast<unsigned char>(text[lead]) < '!')
    ++lead;
  text.erase(0, lead);
  if (text.empty())
    return {};
  static const std::string kRefused = "~`!@#$%^&*()_+=|\\{}[]:;\"'<,>?/";
  if (text.find_first_of(kRefused) != std::string::npos)
    return {};
  if (!allowNegative && Has(text, "-"))
    return {};
  // Every word looked for below is of letters: a typed number, the usual
  // price, is looked through for none of them.
  bool letters = false;
  for (char c : text)
    letters = letters || std::isalpha(static_cast<unsigned char>(c));
  const auto HasWord = [letters](const std::string &in, const char *word) { return letters && Has(in, word); };
  if (HasWord(text, "MKT")) {
    if (text[0] != 'M')
      return {};
    if (text.size() == 3)
      return "MKT";
    if (HasWord(text, "CLO"))
      return "MKT CLO";
    if (HasWord(text, "OB"))
      return "MKT OB";
    if (HasWord(text, "WOW"))
      return "MKT WOW";
    return {};
  }
  if (HasWord(text, "CAB") && text[0] == 'C')
    return "CAB";
  if (HasWord(text, "SPREAD") && text[0] == 'S')
    return "SPREAD";
  if (HasWord(text, "EXCZ") && text[0] == 'E')
    return "EXCZ";
  if (HasWord(text, "WOW") && text[0] == 'W')
    return "WOW";
  if (HasWord(text, "BAS") && text[0] != 'B')
    return {};
  if (HasWord(text, "CLO") && text[0] == 'C')
    return "CLO";
  const std::string head = text.substr(0, text.find(' '));
  const auto point = head.find('.');
  if (point != std::string::npos && head.find('.', point + 1) != std::string::npos)
    return {};
  const double value = dov::ParsePriceText(text.c_str());
  if (!std::isfinite(value) || (value <= 0 && !allowNegative))
    return {};
  // Past this no text of the price reads back as the same price: its
  // decimals no longer fit a double, so a normalised text would change each
  // time it was normalised again. No security trades there.
  if (std::fabs(value) >= kLargestPriceText) {
    BugOutLog(1, kPriceTextSource, __LINE__, "NormalizePriceText() price %s refused: too large for a price",
              text.c_str());
    return {};
  }
  std::string out = Decimals(value, std::fabs(value) < 1 || finePrecision);
  // A price too small for its decimals shows as 0, which is no price.
  if (!allowNegative && !(dov::ParsePriceText(out.c_str()) > 0))
    return {};
  if (HasWord(text, "STP")) {
    out += " STP";
    const auto stp = text.find("STP");
    const auto blank = text.find(' ', stp);
    if (blank != std::string::npos) {
      const auto start = text.find_first_of("0123456789.", blank);
      if (start != std::string::npos) {
        const double second = dov::ParsePriceText(text.c_str() + start);
        if (!(second > 0) || !std::isfinite(second))
          return {};
        out += " " + Decimals(second, false);
        if (HasWord(text.substr(start), "LMT"))
          out += " LMT";
      }
    }
  } else if (HasWord(text, "CLO")) {
    out += " CLO";
  } else if (HasWord(text, "OB")) {
    out += " OB";
  } else if (HasWord(text, "WOW")) {
    out += " WOW";
  } else if (HasWord(text, "BAS")) {
    out += " BAS";
  }
  return out;
}

bool NamesRealtimePrice(const std::string &text) {
  return Has(text, "BID") || Has(text, "ASK") || Has(text, "LAST") || Has(text, "MID");
}

std::string CheckRealtimePrice(const std::string &input, const std::string &side,
                               const std::optional<SecurityFacts> &security, OrderEntryDialogs *dialogs) {
  std::string t = Trimmed(input);
  if (!security || !NamesRealtimePrice(t))
    return t;
  auto sign = t.find('-');
  if (sign == std::string::npos)
    sign = t.find('+');
  int cents = 0;
  double percent = 0;
  if (sign != std::string::npos) {
    size_t end = sign + 1;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.'))
      ++end;
    const std::string digits = t.substr(sign + 1, end - sign - 1);
    // The offset is typed: two points or a count of cents past an int is
    // refused and nothing is priced.
    double magnitude = 0;
    if (!digits.empty()) {
      const dov::NumberOr<double> read = dov::ReadNonNegativePrice(digits, "price offset");
      if (!read || (!Has(t, "%") && *read > std::numeric_limits<int32_t>::max())) {
        BugOutLog(1, "PriceText", __LINE__, "CheckRealtimePrice(%s) %s", t.c_str(),
                  read ? "price offset out of range" : read.error().Describe().c_str());
        return {};
      }
      magnitude = *read;
    }
    const double signedValue = t[sign] == '-' ? -magnitude : magnitude;
    if (Has(t, "%"))
      percent = signedValue;
    else
      cents = static_cast<int>(signedValue);
  }
  double v = 0;
  std::string word;
  if (Has(t, "BID"))
    v = security->bid, word = "BID";
  if (Has(t, "ASK"))
    v = security->ask, word = "ASK";
  if (Has(t, "LAST"))
    v = security->last, word = "LAST";
  if (Has(t, "MID"))
    v = security->mid, word = "MID";
  // The text to replace: the word with its offset as the user typed it.
  std::string typed = word;
  if (sign != std::string::npos && sign >= t.find(word)) {
    size_t end = sign + 1;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.' || t[end] == '%'))
      ++end;
    typed = t.substr(t.find(word), end - t.find(word));
  }
  if (v != 0) {
    if (cents != 0)
      v += cents / 100.0;
    else if (percent != 0)
      v *= 1 + percent / 100;
  } else {
    int choice = 3;
    for (int tries = 0; dialogs && tries < 100; ++tries) {
      const MissingPricesResult answer = dialogs->RunMissingRTPricesAlert(
          "Unable to get realtime price.  What would you like to do?", "Realtime Price Alert", "Let me enter a price",
          "Send the order at MKT", "Cancel sending this order");
      if (answer.Ok()) {
        choice = answer.choice;
        break;
      }
    }
    if (choice == 1) {
      const LimitEntryResult entry = dialogs->RunLimitEntry(security->symbol);
      if (!entry.Ok())
        return {};
      t = entry.priceText;
      v = dov::ParsePriceText(t.c_str());
      typed.clear();
    } else if (choice == 2) {
      return ReplaceFirst(t, typed, "MKT");
    } else {
      return {};
    }
  }
  if (typed.empty())
    return t;
  const double rounded = security->RoundToTick(v, side.empty() ? 0 : side[0]);
  return ReplaceFirst(t, typed, Decimals(rounded, false));
}

} // namespace qel
