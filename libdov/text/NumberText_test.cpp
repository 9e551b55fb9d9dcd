/*
 * Pins the number and price texts down to the character, and the parser to the bit for decimal
 * input. Fixed tables cover the rules and edge cases, while seeded random loops compare the output
 * with a reference built on the spot from snprintf or strtod. Where a formatter trims or groups,
 * the test applies the same rule to the printf text first, so a change to the trimming has to be
 * made in both places. The tests share no state and can run in any order.
 */
#include "libdov/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace dov {
namespace {

// The function edits its argument in place, so each row copies its literal into a string first.
// "123" and "-123" mark the edge where a full group of three gets no separator in front of it.
TEST(ThousandsSeparators, InsertsLeftOfThePointOnly) {
  struct Case {
    const char *in;
    const char *out;
  } cases[] = {
      {"1234", "1,234"},
      {"-1234", "-1,234"},
      {"123", "123"},
      {"-123", "-123"},
      {"1234567.8912", "1,234,567.8912"},
      {"100000", "100,000"},
      {"", ""},
      {"0.123456", "0.123456"},
  };
  for (const Case &c : cases) {
    std::string text = c.in;
    InsertThousandsSeparators(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(DisplayFormatters, RoundSeparateAndShowZeroAsUnderscore) {
  EXPECT_EQ(FormatMoney2(0, false), "_");
  EXPECT_EQ(FormatInteger(0, false), "0");
  EXPECT_EQ(FormatWholeNumber(0, true), "_");
  EXPECT_EQ(FormatPrice6(0), "_");

  // Halves go away from zero here, unlike printf's "%.0f", which takes an exact tie to the even
  // neighbour: 2.5 gives "3" where printf gives "2", and -1234.5 gives 1,235 where printf gives
  // 1234.
  EXPECT_EQ(FormatWholeNumber(-1234.5, true), "(1,235)");
  EXPECT_EQ(FormatWholeNumber(-1234.5, false), "-1,235");
  EXPECT_EQ(FormatWholeNumber(2.5, false), "3");
  // 1e20 lies beyond the range of a 64-bit integer, so the digits cannot come from a plain integer
  // conversion.
  EXPECT_EQ(FormatWholeNumber(1e20, false), "100,000,000,000,000,000,000");

  EXPECT_EQ(FormatMoney2(1234567.891, false), "1,234,567.89");
  EXPECT_EQ(FormatMoney2(2, false), "2.00");
  EXPECT_EQ(FormatMoney2(0.995, false), "1"); // whole after rounding: no decimals left
  EXPECT_EQ(FormatMoney2(-1234.5, true), "(1,234.50)");
  EXPECT_EQ(FormatPrice4(-0.5, false), "-0.5000");
  EXPECT_EQ(FormatPrice3(-2), "(2.000)");
  EXPECT_EQ(FormatPrice5(1.234567), "1.23457");
  EXPECT_EQ(FormatPrice6(-1.0000004), "(1.000000)");
  EXPECT_EQ(FormatPrice6(1.0000004), "1.000000");
  EXPECT_EQ(FormatInteger(-1234567, true), "(1,234,567)");
  EXPECT_EQ(FormatInteger(-1234567, false), "-1,234,567");
}

TEST(DisplayFormatters, FormatDecimal) {
  // 0.00001 rounds to zero at four decimals without being zero. The last argument decides that
  // case, "_" or "0.0000"; an exact zero is "_" even when the argument is false.
  EXPECT_EQ(FormatDecimal(0.00001, 4, false, true), "_");
  EXPECT_EQ(FormatDecimal(0.00001, 4, false, false), "0.0000");
  EXPECT_EQ(FormatDecimal(0, 4, false, false), "_");
  EXPECT_EQ(FormatDecimal(2.5, 0, false, false), "3");
  EXPECT_EQ(FormatDecimal(-1234.567, 2, true, false), "(1,234.57)");
  EXPECT_EQ(FormatDecimal(1234.5, 3, false, false), "1,234.500");
}

TEST(FormatPriceText, TrimsZerosAndPadsOneDecimal) {
  EXPECT_EQ(FormatPriceText(1.5), "1.50");
  EXPECT_EQ(FormatPriceText(2.0), "2");
  EXPECT_EQ(FormatPriceText(1.125), "1.125");
  EXPECT_EQ(FormatPriceText(-0.25), "-0.25");
  // The full text would be "1234.50"; four bytes hold three characters and the terminator.
  char small[4];
  EXPECT_STREQ(FormatPriceText(1234.5, small, sizeof small), "123");
}

// The quick six-decimal path answers only where it writes exactly what
// printf writes: prices of every size and step, their negatives, values
// next to a rounding tie, and random bit patterns.
TEST(FormatPriceText, QuickPathMatchesPrintfByteForByte) {
  // 0.0078125 is 2^-7, an exact tie at the sixth decimal. 4e9 and 4.5e9 stand on either side of
  // the upper limit of the quick path, and -1e-7 lies below its lower one.
  std::vector<double> values = {1e-6, 0.0078125, -0.0078125, 2.5e-6, 100.55, 199.99, 0.01, 4e9, 4.5e9, 1e300, -1e-7};
  // The seed is fixed and the engine's sequence is set by the C++ standard, so a failing value
  // turns up again on the next run.
  std::mt19937_64 random(20261216);
  for (int i = 0; i < 200000; ++i) {
    const int64_t cents = static_cast<int64_t>(random() % 100000000);
    const int decimals = static_cast<int>(random() % 7);
    double value = static_cast<double>(cents) / std::pow(10.0, decimals);
    if (random() % 2)
      value = -value;
    values.push_back(value);
    // The next double upward, also for negatives, where it lies nearer to zero. It differs from
    // the price by one last bit, which must not change how the digits are rounded wrongly.
    values.push_back(std::nextafter(value, 1e300));
    // An odd multiple of 1/128 has exactly seven decimals, the last one a 5, so six decimals
    // always meet a tie: 3/128 is 0.0234375.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000)) / 128.0); // ties at 2^-7
    uint64_t bits = random();
    double any;
    // Copying the bytes is the defined way to read the bits as a double; a pointer cast would
    // break the aliasing rules.
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any))
      values.push_back(any);
  }
  int quick = 0;
  for (double value : values) {
    char work[64];
    const char *end = dov::FixedSixQuick(value, work);
    // Null is a permitted answer that leaves the value to the exact conversion, so it is skipped
    // here and only limited by the count at the end.
    if (!end)
      continue;
    ++quick;
    // The largest finite double has 309 digits before the point; with sign, point and six decimals
    // that makes 317 characters.
    char want[512];
    std::snprintf(want, sizeof want, "%f", value);
    ASSERT_EQ(std::string(work, static_cast<size_t>(end - work)), std::string(want)) << std::hexfloat << value;
  }
  // Without this floor the test would pass even if the quick path answered null for every value.
  EXPECT_GT(quick, 400000); // the prices go the quick way
}

// The display texts against printf and the separator rule, over prices and
// sizes of every magnitude.
TEST(FormatPriceText, PriceAndWholeNumberTextsMatchTheirPrintfForms) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    // The cast to a signed type comes before the subtraction; in unsigned arithmetic 5 -
    // 1000000000 would wrap to a huge positive number.
    const double price = static_cast<double>(static_cast<int64_t>(random() % 2000000000) - 1000000000) /
                         std::pow(10.0, static_cast<int>(random() % 7));
    char printed[512];
    std::snprintf(printed, sizeof printed, "%f", price);
    std::string want = printed;
    // "%f" always prints a point, so this loop stops there at the latest and never eats zeros of
    // the whole part: "100.000000" becomes "100." and then "100", while "12.500000" becomes "12.5"
    // and then "12.50".
    while (want.back() == '0')
      want.pop_back();
    if (want.back() == '.')
      want.pop_back();
    else if (want[want.size() - 2] == '.')
      want.push_back('0');
    ASSERT_EQ(FormatPriceText(price), want) << price;

    const double size = std::ldexp(static_cast<double>(random() % 1000000), static_cast<int>(random() % 40)) *
                        ((random() % 2) ? -1.0 : 1.0);
    // Zero prints as "_", which has no printf counterpart.
    if (size == 0)
      continue;
    // Half away from zero: 2.5 gives floor(3.0) = 3, and -2.5 gives ceil(-3.0) = -3.
    const double rounded = size < 0 ? std::ceil(size - 0.5) : std::floor(size + 0.5);
    std::snprintf(printed, sizeof printed, "%.0f", rounded);
    std::string grouped = printed;
    InsertThousandsSeparators(grouped);
    ASSERT_EQ(FormatWholeNumber(size, false), grouped) << size;
  }
}

TEST(FormatDoubleTrimmed, ElevenDecimalsTrimmed) {
  EXPECT_EQ(FormatDoubleTrimmed(2.5), "2.50");
  EXPECT_EQ(FormatDoubleTrimmed(3.0), "3");
  EXPECT_EQ(FormatDoubleTrimmed(1.125), "1.125");
}

TEST(FormatDoubleTrimmed, HasTheDigitsOfPrintf) {
  // The digits of "%.11f", then the trim: the windows' decimal columns
  // must read as they did. Ties of the eleventh decimal, values past 64
  // bits, tiny and huge ones (printf's buffer cuts those), signs and
  // non-numbers; then a spread of money and prices.
  std::vector<double> values = {0.5e-11,
                                1.5e-11,
                                2.5e-11,
                                0.125,
                                -0.0,
                                1e-300,
                                123456789.000000000005,
                                1e20,
                                -3.7e19,
                                1e200,
                                -1e300,
                                INFINITY,
                                -INFINITY,
                                NAN,
                                -NAN,
                                0.1,
                                2.675,
                                1.005,
                                99999.99995,
                                7e-12,
                                1.000000000005,
                                2.500000000005,
                                -12345.678901234565,
                                39999.999999999995};
  std::mt19937_64 random(114);
  std::uniform_real_distribution<double> money(-5e7, 5e7);
  // Odd rounds keep amounts up to 5e7 in size; even rounds are divided down to prices of at most
  // 5000.
  for (int i = 0; i < 2000; ++i)
    values.push_back(money(random) / (i % 2 ? 1 : 1e4));
  for (const double value : values) {
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.11f", value);
    // The expectation is cut to 255 characters before trimming. -1e300 has 301 digits before its
    // point, so the cut removes the point as well.
    std::string expected(printed, strnlen(printed, 255));
    // A cut number without a point must keep its zeros, since they belong to the whole part; "inf"
    // and "nan" pass through unchanged too.
    if (expected.find('.') != std::string::npos) {
      while (expected.back() == '0')
        expected.pop_back();
      if (expected.back() == '.')
        expected.pop_back();
      else if (expected[expected.size() - 2] == '.')
        expected += '0';
    }
    EXPECT_EQ(FormatDoubleTrimmed(value), expected) << printed;
  }
}

TEST(FormatPriceByFlags, ChoosesTheFormByFlags) {
  // The bits are tested in the order of PriceFlags, so 0x12 takes two decimals from 0x10 and 0x22
  // four from 0x20, although 0x02 is set in both. 65 is 0x40 plus a bit without a form of its own,
  // and 1 alone falls through to six decimals. With flags 0, 12.3 is no multiple of 1/256 and
  // becomes "12.30".
  struct Case {
    double price;
    unsigned flags;
    const char *text;
  } cases[] = {
      {12.5, 0, "12 1/2"},
      {0.375, 0, "3/8"},
      {12.3, 0, "12.30"},
      {-1.5, 0, "-2 1/2"},
      {0, 0, "0"},
      {7, 0, "7"},
      {1.5, 2, "1.5"},
      {1.5, 0x12, "1.50"},
      {3, 4, "3"},
      {1.5, 0x40, "1.50"},
      {1.5, 65, "1.50"},
      {1.5, 17, "1.50"},
      {1.5, 33, "1.5000"},
      {1.5, 0x80, "1.500"},
      {1.5, 1, "1.500000"},
      {1.5, 0x22, "1.5000"},
      {2.25, 0x02 | 0x100, "2.25000000"}, // not exactly 2: zeros stay
  };
  for (const Case &c : cases) {
    char buffer[32];
    int n = FormatPriceByFlags(c.price, buffer, sizeof buffer, c.flags);
    EXPECT_STREQ(buffer, c.text) << c.price << " flags " << c.flags;
    EXPECT_EQ(n, static_cast<int>(strlen(c.text))) << "returns the length written";
  }
}

// The fixed-decimal forms write printf's digits: the ties of binary
// fractions, the values just beside them, negatives, values past the work
// buffer and the infinities and NaN.
TEST(FormatPriceByFlags, FixedFormsWritePrintfsDigits) {
  // 0.125 is a true tie at two decimals and goes to the even digit, "0.12". 2.675 and 1.005 only
  // look like ties: the stored doubles lie just below, so printf gives "2.67" and "1.00".
  const double values[] = {0.125,  0.375,    2.675,     1.005, -0.005,    -0.0,      0.0000005,
                           25.5,   1e-7,     99.99995,  1e15,  123456.5,  -123.4565, 1e300,
                           -1e300, HUGE_VAL, -HUGE_VAL, NAN,   0.1 + 0.2, 1.0 / 3,   1e11 + 0.5};
  // 0x102 and 0x104 carry an extra bit because flags of exactly 2 or 4 would drop trailing zeros
  // and no longer match "%.*f".
  const struct {
    unsigned flags;
    int decimals;
  } forms[] = {{1, 6}, {0x12, 2}, {0x22, 4}, {0x80, 3}, {0x102, 8}, {0x104, 10}};
  std::mt19937_64 random(7);
  std::vector<double> all(std::begin(values), std::end(values));
  // The shift leaves 53 bits, which a double holds exactly, and scaling by a power of two adds no
  // rounding.
  for (int i = 0; i < 2000; ++i)
    all.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60)) * (i % 2 ? 1 : -1));
  for (const auto &form : forms) {
    for (const double value : all) {
      char expected[512];
      snprintf(expected, sizeof expected, "%.*f", form.decimals, value);
      char buffer[400];
      FormatPriceByFlags(value, buffer, sizeof buffer, form.flags);
      ASSERT_EQ(std::string(buffer), std::string(expected).substr(0, sizeof buffer - 1))
          << value << " flags " << form.flags;
    }
  }
}

TEST(FormatPriceByFlags, CutsToTheBuffer) {
  char buffer[5];
  // The result is the length written after the cut, 4, not the full length of 10 that snprintf
  // would report for "123.456000".
  EXPECT_EQ(FormatPriceByFlags(123.456, buffer, sizeof buffer, 1), 4);
  EXPECT_STREQ(buffer, "123.");
  EXPECT_EQ(FormatPriceByFlags(123.456, buffer, 0, 1), 0);
  EXPECT_EQ(FormatPriceByFlags(1.5, 17), "1.50");
}

TEST(TrimmedPrices, DropZerosKeepTwoDecimals) {
  EXPECT_EQ(FormatPriceTrimmed(1.5), "1.50");
  EXPECT_EQ(FormatPriceTrimmed(2), "2");
  EXPECT_EQ(FormatPriceTrimmed(0), "0");
  EXPECT_EQ(FormatPriceTrimmed(1.125), "1.12"); // C rounding of an exact tie
  EXPECT_EQ(FormatPriceTrimmed4(1.125), "1.125");
  EXPECT_EQ(FormatPriceTrimmed6(1.125), "1.125");
  EXPECT_EQ(FormatPriceTrimmed6(0.1234567), "0.123457");
}

// The used count includes leading blanks and blanks around the slash: "  7" uses 3 and "1 3 / 8"
// uses 7. A minus belongs to the whole part alone, so "-2 1/2" is -2 + 0.5, matching what
// FormatPriceByFlags writes for -1.5. "0x10" stops after the 0, whereas strtod would read a
// hexadecimal 16.
TEST(ParsePriceText, ReadsDecimalsAndFractions) {
  struct Case {
    const char *text;
    double value;
    int used;
  } cases[] = {
      {"12 1/2", 12.5, 6},
      {"-2 1/2", -1.5, 6},
      {"3/8", 0.375, 3},
      {"12.25abc", 12.25, 5},
      {"  7", 7, 3},
      {"1 3 / 8", 1.375, 7},
      {"3 /8", 0.375, 4},
      {"1e2", 100, 3},
      {"abc", 0, 0},
      {"/", 0, 0},
      {"5/", 0, 0},
      {"", 0, 0},
      // a zero denominator is unreadable input, never an infinite price
      {"3/0", 0, 0},
      {"1 3/0", 0, 0},
      // no non-finite prices from text either
      {"inf", 0, 0},
      {"nan", 0, 0},
      {"1e999", 0, 0},
      {"0x10", 0, 1},
  };
  for (const Case &c : cases) {
    // Starting from -1 shows that the parser stores a 0 on failure instead of leaving the variable
    // alone.
    int used = -1;
    double value = ParsePriceText(c.text, &used);
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  EXPECT_EQ(ParsePriceText(nullptr), 0);
}

// A decimal price reads as the C library's strtod reads it, to the last
// bit: halfway cases, long fractions, exponents, signs, leading blanks and
// values past the range of a double.
TEST(ParsePriceText, DecimalsReadAsStrtodReadsThem) {
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and rounds to the even one,
  // 9007199254740992. 1e-320 is a subnormal, 1e-400 underflows to zero and 1e309 overflows.
  std::vector<std::string> texts = {"0.1",
                                    "25.5",
                                    "+3.25",
                                    "-0",
                                    " \t-7.125",
                                    "1e2",
                                    "2.5e-3",
                                    "1E+5",
                                    "9007199254740993",
                                    "0.30000000000000004",
                                    "1e308",
                                    "1e309",
                                    "1e-320",
                                    "1e-400",
                                    "123456789012.345678",
                                    ".5",
                                    "5.",
                                    "-.25e1",
                                    "0.000001",
                                    "99.99995"};
  std::mt19937_64 random(11);
  for (int i = 0; i < 3000; ++i) {
    std::string text = (i % 3 == 0) ? "-" : "";
    text += std::to_string(random() % 100000);
    text += ".";
    const int decimals = static_cast<int>(random() % 17);
    for (int d = 0; d < decimals; ++d)
      text += static_cast<char>('0' + random() % 10);
    if (i % 7 == 0)
      text += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
    texts.push_back(text.substr(0, 31));
  }
  for (const std::string &text : texts) {
    const double value = ParsePriceText(text.c_str());
    const double expected = std::strtod(text.c_str(), nullptr);
    // The one intended difference from strtod: where that overflows to infinity, the parser
    // reports 0.
    if (!std::isfinite(expected)) {
      EXPECT_EQ(value, 0) << text;
      continue;
    }
    // Comparing bytes also tells -0 from 0, which compare equal as doubles.
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << ": " << value << " against " << expected;
  }
}

// Thirty blanks put the "1" at the 31st character and the "2" beyond the limit, so the value is 1
// and not 12.
TEST(ParsePriceText, OnlyTheFirst31CharactersCount) {
  std::string text(30, ' ');
  text += "12";
  int used = -1;
  EXPECT_EQ(ParsePriceText(text.c_str(), &used), 1);
  EXPECT_EQ(used, 31);
}

// The whole part is cut toward zero, so -1.5 is -1 with 1/2, while the fraction text of
// FormatPriceByFlags uses the floor, "-2 1/2"; the two conventions must not be mixed. A whole
// number is known by its numerator of 0, not by its denominator, which is 1 for 0 but 256 for 5.
TEST(PriceFraction, FromDouble) {
  struct Case {
    double x;
    int whole, numerator, denominator;
  } cases[] = {
      {0, 0, 0, 1},       {0.5, 0, 1, 2},   {0.3, 0, 30, 100}, {0.07, 0, 17, 256},
      {12.375, 12, 3, 8}, {-1.5, -1, 1, 2}, {5, 5, 0, 256},
  };
  for (const Case &c : cases) {
    PriceFraction f = PriceFraction::FromDouble(c.x);
    EXPECT_EQ(f.whole, c.whole) << c.x;
    EXPECT_EQ(f.numerator, c.numerator) << c.x;
    EXPECT_EQ(f.denominator, c.denominator) << c.x;
  }
}

// Typed fractions keep their denominator, while decimals become hundredths that are not reduced:
// "12.5" gives "12 50/100". Digits after the second decimal are lost, so "0.375" gives "37/100".
// Unreadable text and a zero denominator both end as "0".
TEST(PriceFraction, TextRoundTrips) {
  struct Case {
    const char *in;
    const char *out;
  } cases[] = {
      {"1 3/8", "1 3/8"},      {"1  3 / 8", "1 3/8"}, {"5/0", "0"}, {"3/8", "3/8"},      {"12.5", "12 50/100"},
      {"  2.25 ", "2 25/100"}, {"0.5", "50/100"},     {"7", "7"},   {"0.375", "37/100"}, {"abc", "0"},
      {"3 /8", "3/8"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PriceFraction::FromText(c.in).ToText(), c.out) << c.in;
}

// 12/32 goes to 6/16 and then 3/8, where the odd numerator ends the halving; the whole part stays
// as it is.
TEST(PriceFraction, ReduceHalvesWhileEven) {
  PriceFraction f{2, 12, 32};
  f.Reduce();
  EXPECT_EQ(f.numerator, 3);
  EXPECT_EQ(f.denominator, 8);
  EXPECT_EQ(f.ToText(), "2 3/8");
  // A denominator of 0 set directly in the struct is printed as 1.
  PriceFraction zero_denominator{0, 3, 0};
  EXPECT_EQ(zero_denominator.ToText(), "3/1");
}

} // namespace
} // namespace dov
