#pragma once
// Number and price texts of the station.
//
// Two styles live side by side:
// - display formatters (FormatWholeNumber, FormatMoney2, FormatPrice3..6,
//   FormatDecimal, FormatInteger): rounded half away from zero, thousands
//   separators, negatives optionally in parentheses, an exact zero as "_"
//   (FormatInteger prints "0");
// - price formatters (FormatPriceByFlags and the trimmed wrappers): the text
//   that goes into order messages and order texts, chosen by the order's
//   price flags, without separators, with a fraction form for flags 0.
#include <cstddef>
#include <cstdint>
#include <string>

namespace dov {

// The zero text of the display formatters.
inline constexpr const char *kZeroText = "_";

// Price flag bits read by FormatPriceByFlags, in the order they are tested
// (flags 0 alone means the fraction form).
enum PriceFlags : unsigned {
  kPriceFlagGeneral = 0x40, // FormatPriceText
  kPriceFlag2Decimals = 0x10,
  kPriceFlag4Decimals = 0x20,
  kPriceFlag3Decimals = 0x80,
  kPriceFlag8Decimals = 0x02,
  kPriceFlag10Decimals = 0x04,
  // any other non-zero value: 6 decimals
};

// Inserts "," every three digits left of the decimal point (or of the end).
// A leading "-" never gets a separator after it: "-1234" gives "-1,234".
void InsertThousandsSeparators(std::string &text);

// The text of "%f" (six decimals) of most finite values without printf,
// written into work (room for 32 characters); returns its end, or null when
// only the exact conversion can decide (a rounding tie, values under 10^-6
// or over 4*10^9). Byte for byte what printf writes when it answers.
char *FixedSixQuick(double value, char *work);

std::string FormatWholeNumber(double value, bool parentheses);
std::string FormatMoney2(double value, bool parentheses);
std::string FormatPrice3(double value); // negatives always in parentheses
std::string FormatPrice4(double value, bool parentheses);
std::string FormatPrice5(double value); // negatives always in parentheses
std::string FormatPrice6(double value); // negatives always in parentheses
std::string FormatDecimal(double value, int decimals, bool parentheses, bool blank_when_zero);
std::string FormatInteger(int32_t value, bool parentheses);

// "%f" without trailing zeros and a bare point, a single decimal padded to
// two (1.5 gives "1.50", 2.0 gives "2"); at most size - 1 characters are
// copied into the buffer, which is returned.
char *FormatPriceText(double value, char *buffer, size_t size);
std::string FormatPriceText(double value);

// A decimal text without its trailing zeros and then a bare point ("150.500"
// gives "150.5", "150.000" gives "150"); a text without a point is kept.
std::string TrimTrailingZeros(std::string text);

// "%.11f", trimmed as FormatPriceText; at most size - 1 characters.
char *FormatDoubleTrimmed(double value, char *buffer, size_t size);
std::string FormatDoubleTrimmed(double value);

// The price text chosen by the flags (table above) in the caller's buffer;
// returns the length of what it wrote. Flags exactly 2 or 4 drop trailing
// zeros.
int FormatPriceByFlags(double price, char *buffer, size_t size, unsigned flags);
std::string FormatPriceByFlags(double price, unsigned flags, size_t size = 32);

// "12 1/2", "3/8", "-2 1/2" (the whole part is the floor); a price that is
// no multiple of 1/256 uses FormatPriceText. Returns the length written.
int FormatPriceFraction(double price, char *buffer, size_t size);

// 2, 4 and 6 decimals with trailing zeros dropped and one decimal padded to
// two: 1.5 gives "1.50", 2 gives "2", 0 gives "0".
std::string FormatPriceTrimmed(double price);
std::string FormatPriceTrimmed4(double price);
std::string FormatPriceTrimmed6(double price);

// Reads a typed price: a decimal number ("12.25abc" gives 12.25, used 5) or a
// fraction with or without a whole part ("3/8", "12 1/2", "-2 1/2" is -1.5).
// Only the first 31 characters count. Unreadable input, a zero denominator
// and a result that is not a finite number give 0 with used 0.
double ParsePriceText(const char *text, int *used = nullptr);

// A mixed-number price typed into the stock order ticket. The sign is carried
// by whole; a numerator of 0 is the whole number alone.
struct PriceFraction {
  int32_t whole = 0;
  int32_t numerator = 0;
  int32_t denominator = 1;

  static PriceFraction FromDouble(double x);
  static PriceFraction FromText(const char *text);
  std::string ToText() const;
  void Reduce();
};

} // namespace dov
