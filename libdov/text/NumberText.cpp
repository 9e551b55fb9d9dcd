#include "libdov/text/NumberText.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libdov/text/NumberReaders.h"

namespace dov {
namespace {

// "%f" of the largest double is a little over 300 characters.
constexpr size_t kWorkSize = 512;

void CopyCut(const char *text, char *buffer, size_t size) {
  if (size == 0)
    return;
  size_t n = strnlen(text, size - 1);
  memcpy(buffer, text, n);
  buffer[n] = '\0';
}

// Drops trailing zeros and then a bare point; pads a single decimal to two.
void TrimDecimals(std::string &text) {
  if (text.find('.') == std::string::npos)
    return;
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
    return;
  }
  size_t point = text.find('.');
  if (point != std::string::npos && text.size() - point - 1 == 1)
    text.push_back('0');
}

void CutAfterDecimals(std::string &text, int decimals) {
  size_t point = text.find('.');
  if (point == std::string::npos)
    return;
  size_t end = point + 1 + static_cast<size_t>(decimals);
  if (text.size() > end)
    text.resize(end);
}

void ApplyParentheses(std::string &text) {
  if (text.empty() || text[0] != '-')
    return;
  text[0] = '(';
  text.push_back(')');
}

// printf of one double into the work buffer; the format is a literal at every
// call, so the compiler still checks it.
#define PrintF(format, value) PrintOne([&](char *m_work, size_t m_room) { snprintf(m_work, m_room, format, value); })

template <class Print> std::string PrintOne(Print print) {
  char work[kWorkSize];
  print(work, sizeof work);
  return work;
}

} // namespace

namespace {

// "%.Nf" of a value whose last decimal rounds the same way on either side
// of the product's rounding error (nearly every price): the digits from one
// integer. Null when the exact path must decide (a tie, tiny or huge values).
template <int kDecimals> char *FixedQuick(double value, char *work) {
  constexpr unsigned long long kScale = [] {
    unsigned long long scale = 1;
    for (int i = 0; i < kDecimals; ++i)
      scale *= 10;
    return scale;
  }();
  const double scaled = value * static_cast<double>(kScale);
  const double magnitude = std::fabs(scaled);
  if (!(magnitude >= 1.0 && magnitude < 4.0e15))
    return nullptr;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole; // exact below 2^52
  // The product is within half an ulp of the true one.
  if (std::fabs(fraction - 0.5) <= magnitude * 2.3e-16 + 1e-12)
    return nullptr;
  const long long units = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
  unsigned long long u =
      units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
  char *p = work;
  if (units < 0)
    *p++ = '-';
  p = std::to_chars(p, p + 24, u / kScale).ptr;
  *p++ = '.';
  // The decimals two at a time from the last.
  static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                   "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                   "8081828384858687888990919293949596979899";
  unsigned long long decimals = u % kScale;
  int i = kDecimals;
  for (; i >= 2; i -= 2) {
    const unsigned pair = static_cast<unsigned>(decimals % 100);
    decimals /= 100;
    p[i - 2] = kPairs[2 * pair];
    p[i - 1] = kPairs[2 * pair + 1];
  }
  if (i == 1)
    p[0] = static_cast<char>('0' + decimals);
  return p + kDecimals;
}

} // namespace

char *FixedSixQuick(double value, char *work) { return FixedQuick<6>(value, work); }

namespace {

std::string PriceTextOf(double value) {
  // Every order, report and quote field of the day is priced through here:
  // the quick path or to_chars write the digits of "%f" without printf's
  // cost.
  std::string text;
  char work[kWorkSize];
  if (std::isfinite(value)) {
    if (char *end = FixedSixQuick(value, work)) {
      // The trim of TrimDecimals, on the digits in place: there is a point.
      while (end[-1] == '0')
        --end;
      if (end[-1] == '.')
        --end;
      else if (end[-2] == '.')
        *end++ = '0';
      return std::string(work, static_cast<size_t>(end - work));
    } else {
      const auto done = std::to_chars(work, work + sizeof work, value, std::chars_format::fixed, 6);
      if (done.ec == std::errc())
        text.assign(work, done.ptr);
    }
  }
  if (text.empty())
    text = PrintF("%f", value);
  TrimDecimals(text);
  return text;
}

double AddHalfUnit(double value, double half) { return value < 0 ? value - half : value + half; }

// Steps shared by FormatMoney2, FormatPrice3, FormatPrice4 and FormatPrice5.
std::string FormatFixedDisplay(double value, int decimals, double half, bool parentheses) {
  if (value == 0)
    return kZeroText;
  std::string text = PriceTextOf(AddHalfUnit(value, half));
  if (text.size() > 30)
    text.resize(30);
  CutAfterDecimals(text, decimals);
  InsertThousandsSeparators(text);
  if (parentheses)
    ApplyParentheses(text);
  return text;
}

// The whole-number text of a double that may not fit a 64-bit integer.
std::string WholeNumberText(double rounded) {
  if (std::fabs(rounded) < 9.0e18) {
    char work[32];
    const auto done = std::to_chars(work, work + sizeof work, static_cast<long long>(rounded));
    return std::string(work, done.ptr);
  }
  return PrintF("%.0f", rounded);
}

// The leading decimal integer of a token, as atoi reads it; past 32 bits it
// reads as 0 (unreadable), never as the nearest bound.
int LeadingInt(const char *token) {
  const NumberOr<int32_t> read = ReadInt32(token, "fraction part", ReadMode::kPrefix);
  return read ? *read : 0;
}

// Length of the decimal number at the start of the text (white space, sign,
// digits, point, exponent), 0 when there is none.
size_t DecimalNumberLength(const char *text) {
  size_t i = 0;
  while (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))
    ++i;
  if (text[i] == '+' || text[i] == '-')
    ++i;
  size_t digits = 0;
  while (isdigit(static_cast<unsigned char>(text[i]))) {
    ++i;
    ++digits;
  }
  if (text[i] == '.') {
    ++i;
    while (isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++digits;
    }
  }
  if (digits == 0)
    return 0;
  if (text[i] == 'e' || text[i] == 'E') {
    size_t j = i + 1;
    if (text[j] == '+' || text[j] == '-')
      ++j;
    if (isdigit(static_cast<unsigned char>(text[j]))) {
      while (isdigit(static_cast<unsigned char>(text[j])))
        ++j;
      i = j;
    }
  }
  return i;
}

// Reads a plain decimal number; strtod alone would also take "inf", "nan"
// and hexadecimal forms, which are no prices.
double ReadDecimal(const char *text, size_t *used) {
  size_t n = DecimalNumberLength(text);
  *used = n;
  if (n == 0)
    return 0;
  // from_chars reads the decimal form as strtod does (both round
  // correctly); the blanks and the plus sign it does not take are passed
  // over, and a value out of its range goes to strtod for its infinity or
  // zero.
  const char *begin = text;
  const char *end = text + n;
  while (*begin == ' ' || (*begin >= '\t' && *begin <= '\r'))
    ++begin;
  if (*begin == '+')
    ++begin;
  double value = 0;
  const std::from_chars_result read = std::from_chars(begin, end, value);
  if (read.ec == std::errc() && read.ptr == end)
    return value;
  std::string number(text, n);
  return strtod(number.c_str(), nullptr);
}

struct Token {
  size_t begin = 0;
  size_t end = 0;
};

bool IsPriceSeparator(char c) { return c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int TokenInt(const std::string &copy, const Token &token) {
  return LeadingInt(copy.substr(token.begin, token.end - token.begin).c_str());
}

// The price text's own trim: trailing blanks, line feeds and tabs (but not a
// tab in the first position) go; leading blanks, control characters and
// bytes of 128 or more go, but never the last character.
void TrimPriceInput(std::string &text) {
  while (!text.empty()) {
    char c = text.back();
    if (c == ' ' || c == '\n' || (c == '\t' && text.size() > 1))
      text.pop_back();
    else
      break;
  }
  size_t skip = 0;
  while (skip + 1 < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[skip]);
    if (c <= ' ' || c >= 128)
      ++skip;
    else
      break;
  }
  text.erase(0, skip);
}

int32_t ClampToInt32(double x) {
  if (!(x == x))
    return 0;
  if (x >= 2147483647.0)
    return INT32_MAX;
  if (x <= -2147483648.0)
    return INT32_MIN;
  return static_cast<int32_t>(x);
}

std::string TrimmedPrice(double price, unsigned flags) {
  char work[31];
  FormatPriceByFlags(price, work, sizeof work, flags);
  std::string text = work;
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
  }
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  size_t point = text.find('.');
  if (point != std::string::npos && text.size() - point - 1 == 1)
    text.push_back('0');
  return text;
}

} // namespace

std::string TrimTrailingZeros(std::string text) {
  if (text.find('.') == std::string::npos)
    return text;
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
}

void InsertThousandsSeparators(std::string &text) {
  size_t mark = text.find('.');
  if (mark == std::string::npos)
    mark = text.size();
  while (mark >= 4 && isdigit(static_cast<unsigned char>(text[mark - 4]))) {
    text.insert(mark - 3, 1, ',');
    mark = text.find(',');
  }
}

std::string FormatWholeNumber(double value, bool parentheses) {
  if (value == 0)
    return kZeroText;
  double rounded = value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5);
  std::string text;
  if (std::fabs(rounded) < 9.0e18) {
    // Digits and separators written once, as InsertThousandsSeparators
    // would leave them.
    char digits[24];
    const long long whole = static_cast<long long>(rounded);
    const unsigned long long magnitude =
        whole < 0 ? 0ULL - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    const char *end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int count = static_cast<int>(end - digits);
    char grouped[32];
    char *p = grouped;
    if (whole < 0)
      *p++ = '-';
    for (int i = 0; i < count; ++i) {
      if (i > 0 && (count - i) % 3 == 0)
        *p++ = ',';
      *p++ = digits[i];
    }
    text.assign(grouped, static_cast<size_t>(p - grouped));
  } else {
    text = WholeNumberText(rounded);
    InsertThousandsSeparators(text);
  }
  if (parentheses)
    ApplyParentheses(text);
  return text;
}

std::string FormatMoney2(double value, bool parentheses) { return FormatFixedDisplay(value, 2, 0.005, parentheses); }
std::string FormatPrice3(double value) { return FormatFixedDisplay(value, 3, 0.0005, true); }
std::string FormatPrice4(double value, bool parentheses) { return FormatFixedDisplay(value, 4, 0.00005, parentheses); }
std::string FormatPrice5(double value) { return FormatFixedDisplay(value, 5, 0.000005, true); }

std::string FormatPrice6(double value) {
  if (value == 0)
    return kZeroText;
  std::string text = PrintF("%.7f", AddHalfUnit(value, 0.0000005));
  if (text.size() > 30)
    text.resize(30);
  CutAfterDecimals(text, 6);
  InsertThousandsSeparators(text);
  ApplyParentheses(text);
  return text;
}

std::string FormatDecimal(double value, int decimals, bool parentheses, bool blank_when_zero) {
  if (value == 0)
    return kZeroText;
  if (decimals < 0)
    decimals = 0;
  double half = 0.5;
  for (int i = 0; i < decimals; ++i)
    half /= 10;
  char work[31];
  FormatDoubleTrimmed(AddHalfUnit(value, half), work, sizeof work);
  std::string text = work;
  CutAfterDecimals(text, decimals);
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  InsertThousandsSeparators(text);
  if (blank_when_zero && text.compare(0, 6, "0.0000") == 0)
    return kZeroText;
  if (parentheses)
    ApplyParentheses(text);
  return text;
}

std::string FormatInteger(int32_t value, bool parentheses) {
  std::string text = std::to_string(value);
  InsertThousandsSeparators(text);
  if (parentheses)
    ApplyParentheses(text);
  return text;
}

char *FormatPriceText(double value, char *buffer, size_t size) {
  CopyCut(PriceTextOf(value).c_str(), buffer, size);
  return buffer;
}

std::string FormatPriceText(double value) { return PriceTextOf(value); }

char *FormatDoubleTrimmed(double value, char *buffer, size_t size) {
  char work[256];
  // to_chars writes the digits of "%.11f" (both round the exact binary
  // value) at a fraction of printf's cost; the rest goes to printf.
  std::to_chars_result done{work, std::errc::value_too_large};
  if (char *end = std::isfinite(value) ? FixedQuick<11>(value, work) : nullptr)
    done = {end, std::errc()};
  else if (std::isfinite(value))
    done = std::to_chars(work, work + sizeof work - 1, value, std::chars_format::fixed, 11);
  if (done.ec == std::errc())
    *done.ptr = '\0';
  else
    snprintf(work, sizeof work, "%.11f", value);
  std::string text = work;
  TrimDecimals(text);
  CopyCut(text.c_str(), buffer, size);
  return buffer;
}

std::string FormatDoubleTrimmed(double value) {
  char work[256];
  return FormatDoubleTrimmed(value, work, sizeof work);
}

int FormatPriceByFlags(double price, char *buffer, size_t size, unsigned flags) {
  if (size == 0)
    return 0;
  buffer[0] = '\0';
  if (flags == 0)
    return FormatPriceFraction(price, buffer, size);
  if (flags & kPriceFlagGeneral) {
    FormatPriceText(price, buffer, size - 1);
    return static_cast<int>(strlen(buffer));
  }
  int decimals = 6;
  if (flags & kPriceFlag2Decimals)
    decimals = 2;
  else if (flags & kPriceFlag4Decimals)
    decimals = 4;
  else if (flags & kPriceFlag3Decimals)
    decimals = 3;
  else if (flags & kPriceFlag8Decimals)
    decimals = 8;
  else if (flags & kPriceFlag10Decimals)
    decimals = 10;
  // Prices are written on every order: to_chars gives the digits printf's
  // "%.*f" gives (both exact, ties to even); what does not fit the work
  // buffer, and the infinities and NaN, keep printf's spelling and cut.
  char work[kWorkSize];
  const std::to_chars_result written =
      std::isfinite(price) ? std::to_chars(work, work + sizeof work - 1, price, std::chars_format::fixed, decimals)
                           : std::to_chars_result{nullptr, std::errc::value_too_large};
  if (written.ec == std::errc())
    *written.ptr = '\0';
  else
    snprintf(work, sizeof work, "%.*f", decimals, price);
  std::string text = work;
  if (text.size() > size - 1)
    text.resize(size - 1);
  if ((flags == 2 || flags == 4) && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
    if (!text.empty() && text.back() == '.')
      text.pop_back();
  }
  CopyCut(text.c_str(), buffer, size);
  return static_cast<int>(strlen(buffer));
}

std::string FormatPriceByFlags(double price, unsigned flags, size_t size) {
  std::string out(size, '\0');
  int n = FormatPriceByFlags(price, out.data(), size, flags);
  out.resize(static_cast<size_t>(n));
  return out;
}

int FormatPriceFraction(double price, char *buffer, size_t size) {
  if (size == 0)
    return 0;
  std::string text;
  if (price == 0) {
    text = "0";
  } else {
    double whole = std::floor(price);
    double fraction = std::fabs(price - whole);
    long denominator = 0;
    double numerator = 0;
    if (fraction != 0) {
      for (long d = 2; d <= 256; d *= 2) {
        double scaled = fraction * static_cast<double>(d);
        if (scaled == std::floor(scaled)) {
          denominator = d;
          numerator = scaled;
          break;
        }
      }
    }
    std::string whole_text = whole == 0 ? std::string() : PrintF("%.0f", whole);
    if (denominator != 0) {
      char work[48];
      snprintf(work, sizeof work, "%.0f/%ld", numerator, denominator);
      text = whole_text.empty() ? std::string(work) : whole_text + " " + work;
    } else if (fraction != 0) {
      text = PriceTextOf(price);
    } else {
      text = whole_text;
    }
  }
  CopyCut(text.c_str(), buffer, size);
  return static_cast<int>(strlen(buffer));
}

std::string FormatPriceTrimmed(double price) { return TrimmedPrice(price, 17); }
std::string FormatPriceTrimmed4(double price) { return TrimmedPrice(price, 33); }
std::string FormatPriceTrimmed6(double price) { return TrimmedPrice(price, 1); }

double ParsePriceText(const char *text, int *used) {
  if (used)
    *used = 0;
  if (!text)
    return 0;
  std::string copy(text, strnlen(text, 31));
  double value = 0;
  size_t consumed = 0;
  if (copy.find('/') == std::string::npos) {
    value = ReadDecimal(copy.c_str(), &consumed);
  } else {
    Token tokens[3];
    int count = 0;
    size_t i = 0;
    while (count < 3 && i < copy.size()) {
      while (i < copy.size() && IsPriceSeparator(copy[i]))
        ++i;
      if (i == copy.size())
        break;
      tokens[count].begin = i;
      while (i < copy.size() && !IsPriceSeparator(copy[i]))
        ++i;
      tokens[count].end = i;
      ++count;
    }
    if (count < 2)
      return 0;
    bool slash_before_second = copy.find('/', tokens[0].end) < tokens[1].begin;
    if (slash_before_second) {
      int denominator = TokenInt(copy, tokens[1]);
      if (denominator == 0)
        return 0;
      value = static_cast<double>(TokenInt(copy, tokens[0])) / denominator;
      consumed = tokens[1].end;
    } else if (count == 3) {
      int denominator = TokenInt(copy, tokens[2]);
      if (denominator == 0)
        return 0;
      value = TokenInt(copy, tokens[0]) + static_cast<double>(TokenInt(copy, tokens[1])) / denominator;
      consumed = tokens[2].end;
    } else {
      return 0;
    }
  }
  if (!std::isfinite(value))
    return 0;
  if (used)
    *used = static_cast<int>(consumed);
  return value;
}

PriceFraction PriceFraction::FromDouble(double x) {
  PriceFraction f;
  if (x == 0 || !std::isfinite(x))
    return f;
  double magnitude = std::floor(std::fabs(x));
  f.whole = ClampToInt32(x < 0 ? -magnitude : magnitude);
  double rest = std::fabs(x) - magnitude;
  f.numerator = static_cast<int32_t>(rest * 256);
  f.denominator = 256;
  if (f.numerator / 256.0 == rest) {
    f.Reduce();
    return f;
  }
  double hundredths = rest * 100;
  if (hundredths == std::floor(hundredths)) {
    f.numerator = static_cast<int32_t>(hundredths);
    f.denominator = 100;
    return f;
  }
  f.Reduce();
  return f;
}

PriceFraction PriceFraction::FromText(const char *text) {
  PriceFraction f;
  f.denominator = 0;
  if (!text)
    return f;
  std::string copy(text, strnlen(text, 19));
  TrimPriceInput(copy);
  size_t slash = copy.find('/');
  if (copy.find('.') != std::string::npos) {
    size_t consumed = 0;
    double v = ReadDecimal(copy.c_str(), &consumed);
    if (!std::isfinite(v))
      v = 0;
    double floor_v = std::floor(v);
    f.whole = ClampToInt32(floor_v);
    f.denominator = 100;
    f.numerator = ClampToInt32((v - floor_v) * 100 + 0.49);
  } else if (slash == std::string::npos) {
    double v = 0;
    if (sscanf(copy.c_str(), "%lf", &v) != 1 || !std::isfinite(v))
      v = 0;
    return FromDouble(v);
  } else {
    bool all_digits = true;
    bool digit_after_other = false;
    bool seen_other = false;
    for (size_t i = 0; i < slash; ++i) {
      bool digit = isdigit(static_cast<unsigned char>(copy[i])) != 0;
      if (!digit) {
        all_digits = false;
        seen_other = true;
      } else if (seen_other) {
        digit_after_other = true;
      }
    }
    if (all_digits)
      sscanf(copy.c_str(), "%d %*c %d", &f.numerator, &f.denominator);
    else if (digit_after_other)
      sscanf(copy.c_str(), "%d %d %*c %d", &f.whole, &f.numerator, &f.denominator);
    else
      sscanf(copy.c_str(), "%d %*c %d", &f.numerator, &f.denominator);
  }
  if (f.denominator == 0)
    f.numerator = 0;
  return f;
}

std::string PriceFraction::ToText() const {
  char work[48];
  if (numerator == 0) {
    snprintf(work, sizeof work, "%d", whole);
    return work;
  }
  int32_t d = denominator == 0 ? 1 : denominator;
  if (whole != 0)
    snprintf(work, sizeof work, "%d %d/%d", whole, numerator, d);
  else
    snprintf(work, sizeof work, "%d/%d", numerator, d);
  return work;
}

void PriceFraction::Reduce() {
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
}

} // namespace dov
