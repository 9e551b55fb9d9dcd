/*
 * Checks the number readers with tables of texts, where a row gives either the expected value or
 * the fault that must refuse the text. The tables go through one shared runner, which calls the
 * reader through a lambda and compares value, fault and field name. Decimal prices are also
 * compared bit for bit with std::from_chars, on chosen texts and on generated ones. Prefix reads,
 * binary quote prices and the wording of a refusal are tested directly, since they need used(), a
 * double as input or Describe().
 */
#include "libdov/text/NumberReaders.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace dov {
namespace {

// Expected: a value, or the fault that refuses the text.
template <typename T> struct Case {
  // Not owned: the characters must stay alive until RunTable returns.
  const char *text;
  // Presence, not the number, marks a row as readable: {"0", 0} holds a value, while {} in this
  // place means the text must be refused.
  std::optional<T> value;
  // Compared only when value is empty.
  NumberFault fault = NumberFault::kNotANumber;
};

// Callers spell out T because it cannot be deduced from a braced list. The lambdas must pass "qty"
// as the field, which is checked on each refusal. A failed ASSERT leaves only this function, so
// the rest of that table is skipped while the calling test goes on.
template <typename T, typename Reader> void RunTable(const std::vector<Case<T>> &cases, Reader read) {
  for (const auto &c : cases) {
    const auto got = read(c.text);
    if (c.value) {
      // Asserted before *got is read: std::get throws when the variant holds the other side. The
      // message after << is evaluated only on failure, when error() is there to read.
      ASSERT_TRUE(got.ok()) << '"' << c.text << "\": " << got.error().Describe();
      EXPECT_EQ(*got, *c.value) << c.text;
    } else {
      ASSERT_FALSE(got.ok()) << '"' << c.text << "\" read as " << *got;
      EXPECT_EQ(got.error().fault, c.fault) << c.text;
      EXPECT_EQ(got.error().field, "qty") << c.text;
    }
  }
}

// The 20- and 30-digit rows pass 2^64 - 1 and so reach the overflow flag of the digit scan; the
// shorter ones are caught by comparing a 64-bit value with the bounds. "1 2" shows that blanks may
// follow the number but not lead to a second one.
TEST(NumberReaders, Int32TakesItsWholeRangeAndRefusesPastIt) {
  RunTable<int32_t>({{"0", 0},
                     {"  42  ", 42},
                     {"+7", 7},
                     {"-2147483648", INT32_MIN},
                     {"2147483647", INT32_MAX},
                     {"2147483648", {}, NumberFault::kOutOfRange},
                     {"-2147483649", {}, NumberFault::kOutOfRange},
                     {"4294967396", {}, NumberFault::kOutOfRange}, // 2^32 + 100 must not wrap to 100
                     {"99999999999999999999", {}, NumberFault::kOutOfRange},
                     {"999999999999999999999999999999", {}, NumberFault::kOutOfRange},
                     {"", {}, NumberFault::kEmpty},
                     {"   ", {}, NumberFault::kEmpty},
                     {"-", {}, NumberFault::kNotANumber},
                     {"abc", {}, NumberFault::kNotANumber},
                     {"0x10", {}, NumberFault::kTrailing},
                     {"12abc", {}, NumberFault::kTrailing},
                     {"1.5", {}, NumberFault::kTrailing},
                     {"1 2", {}, NumberFault::kTrailing}},
                    [](const char *t) { return ReadInt32(t, "qty"); });
}

TEST(NumberReaders, QuantitiesRefuseASignAndWidth) {
  // The sign is judged before the range, so "-99999999999" is negative rather than out of range.
  // "-0" passes because its magnitude is zero.
  RunTable<int32_t>({{"100", 100},
                     {"0", 0},
                     {"-0", 0},
                     {"-100", {}, NumberFault::kNegative},
                     {"-1", {}, NumberFault::kNegative},
                     {"-99999999999", {}, NumberFault::kNegative},
                     {"2147483648", {}, NumberFault::kOutOfRange},
                     {"4294967296", {}, NumberFault::kOutOfRange}},
                    [](const char *t) { return ReadQuantity32(t, "qty"); });
  // With a minimum of 1, "0" carries no sign and falls to the range check, while "-5" is still
  // reported as negative.
  RunTable<int32_t>({{"1", 1}, {"0", {}, NumberFault::kOutOfRange}, {"-5", {}, NumberFault::kNegative}},
                    [](const char *t) { return ReadSequenceNumber(t, "qty"); });
}

TEST(NumberReaders, WideAndUnsignedCounts) {
  // 9223372036854775808 is 2^63: it fits the unsigned scan but is one past INT64_MAX.
  // 18446744073709551616 is 2^64 and overflows the scan itself at its last digit.
  RunTable<int64_t>({{"4294967296", 4294967296LL},
                     {"9223372036854775807", INT64_MAX},
                     {"9223372036854775808", {}, NumberFault::kOutOfRange},
                     {"18446744073709551616", {}, NumberFault::kOutOfRange},
                     {"-3", {}, NumberFault::kNegative}},
                    [](const char *t) { return ReadCount64(t, "qty"); });
  // The magnitude 2^63 is accepted only with a minus sign, where it is INT64_MIN; one more is
  // refused.
  RunTable<int64_t>({{"-9223372036854775808", INT64_MIN}, {"-9223372036854775809", {}, NumberFault::kOutOfRange}},
                    [](const char *t) { return ReadInt64(t, "qty"); });
  RunTable<uint32_t>(
      {{"4294967295", UINT32_MAX}, {"4294967296", {}, NumberFault::kOutOfRange}, {"-1", {}, NumberFault::kNegative}},
      [](const char *t) { return ReadUInt32(t, "qty"); });
}

TEST(NumberReaders, PricesTakeOnePointAndNothingElse) {
  // The 400 nines have too many digits for the exact sum, so from_chars reports them out of range.
  // That string is a temporary which lives until the end of this whole statement, long enough for
  // RunTable to use its pointer.
  RunTable<double>({{"12.25", 12.25},
                    {" 12.25 ", 12.25},
                    {"-0.5", -0.5},
                    {"+3", 3.0},
                    {".5", 0.5},
                    {"5.", 5.0},
                    {"0", 0.0},
                    {"12.5.3", {}, NumberFault::kTwoPoints},
                    {"1..2", {}, NumberFault::kTwoPoints},
                    {".", {}, NumberFault::kNotANumber},
                    {"inf", {}, NumberFault::kNotANumber},
                    {"nan", {}, NumberFault::kNotANumber},
                    {"0x1p3", {}, NumberFault::kTrailing},
                    {"1e5", {}, NumberFault::kTrailing},
                    {"12.25abc", {}, NumberFault::kTrailing},
                    {"", {}, NumberFault::kEmpty},
                    {std::string(400, '9').c_str(), {}, NumberFault::kNotFinite}},
                   [](const char *t) { return ReadPrice(t, "qty"); });
  RunTable<double>({{"1.5", 1.5}, {"-1.5", {}, NumberFault::kNegative}},
                   [](const char *t) { return ReadNonNegativePrice(t, "qty"); });
}

// A price is added up digit by digit where it lies; the value is the one
// from_chars gives the digits and the point (the reader's way before), to
// the bit, for every length on either side of the exact sum's limit, every
// place of the point, signs, blanks and a prefix's rest.
TEST(NumberReaders, PricesReadToTheBitAsFromChars) {
  // Rebuilds the expected value from the same characters. Blanks and the sign are stepped over by
  // hand because from_chars takes neither leading blanks nor a plus.
  const auto fromChars = [](std::string_view text, NumberOr<double> got) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
      ++i;
    // Indexed without a bound check, so the text must hold a number; check asserts that before
    // calling here.
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
      ++i;
    double magnitude = 0;
    // used() ends after the last digit or point, leaving trailing blanks out: "12.5 " gives 4.
    const auto [stop, error] =
        std::from_chars(text.data() + i, text.data() + got.used(), magnitude, std::chars_format::fixed);
    EXPECT_EQ(error, std::errc()) << text;
    EXPECT_EQ(stop, text.data() + got.used()) << text;
    return negative ? -magnitude : magnitude;
  };
  const auto check = [&](const std::string &text, ReadMode mode) {
    const NumberOr<double> got = ReadPrice(text, "price", mode);
    ASSERT_TRUE(got.ok()) << '"' << text << "\": " << got.error().Describe();
    // Bits are compared because == holds -0.0 and 0.0 equal, which would hide a lost sign in "-0"
    // or "-.0".
    EXPECT_EQ(std::bit_cast<uint64_t>(*got), std::bit_cast<uint64_t>(fromChars(text, got))) << '"' << text << '"';
  };
  // Fifteen digits is the last length read by the exact sum, so "999999999999999" and
  // "9999999999999999" take different paths. "9007199254740993" is 2^53 + 1, halfway between two
  // doubles, and must round to the even one, 9007199254740992.
  for (const char *text : {"0",
                           "-0",
                           "+0",
                           "0.",
                           ".0",
                           "-.0",
                           "5.",
                           ".5",
                           "0.1",
                           "0.2",
                           "0.3",
                           "2.675",
                           "1.005",
                           "19.45",
                           "20",
                           "000012.50",
                           "0.000000000000001",
                           "0.0000000000000001",
                           "999999999999999",
                           "9999999999999999",
                           "999999999999999.9",
                           "99999999999999.99",
                           "9007199254740992",
                           "9007199254740993",
                           "123456789012345",
                           "1234567890123456",
                           "12345678901234567890",
                           "0.123456789012345",
                           "0.1234567890123456",
                           "4503599627370497.5",
                           " 12.5",
                           "12.5 ",
                           "\t-3.25\r",
                           "100000000000000000000000",
                           "0.30000000000000004"})
    check(text, ReadMode::kWhole);
  // "123456789012345X" is 16 characters but 15 digits, so it misses the short-text pass and is
  // still summed exactly; "1234567890123456-" goes to from_chars.
  for (const char *text : {"12.25abc", "19.45 STP", "7.x", ".5/8", "123456789012345X", "1234567890123456-"})
    check(text, ReadMode::kPrefix);
  // Every length from one digit to eighteen, the point at every place, a sign
  // or none, from a fixed seed.
  std::mt19937_64 random(20261229);
  for (int n = 0; n < 20000; ++n) {
    const size_t length = 1 + random() % 18;
    std::string digits;
    for (size_t d = 0; d < length; ++d)
      digits += static_cast<char>('0' + random() % 10);
    // Runs from 0 to length + 1, the last meaning no point. With three digits, 0 gives ".123", 3
    // gives "123." and 4 leaves "123".
    const size_t point = random() % (length + 2);
    if (point <= length)
      digits.insert(point, ".");
    const char *signs[] = {"", "-", "+"};
    check(signs[random() % 3] + digits, ReadMode::kWhole);
  }
}

TEST(NumberReaders, PrefixReadsLeaveTheRestButStillRefuseRange) {
  const auto q = ReadQuantity32("100SHS", "qty", ReadMode::kPrefix);
  ASSERT_TRUE(q.ok());
  EXPECT_EQ(*q, 100);
  EXPECT_EQ(q.used(), 3u);
  // The digits are scanned to their end before the range is judged, so a long number is refused,
  // not cut to the part that fits.
  EXPECT_FALSE(ReadQuantity32("99999999999SHS", "qty", ReadMode::kPrefix).ok());
  EXPECT_FALSE(ReadQuantity32("SHS", "qty", ReadMode::kPrefix).ok());
  const auto p = ReadPrice("12.25abc", "qty", ReadMode::kPrefix);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(*p, 12.25);
  EXPECT_EQ(p.used(), 5u);
  EXPECT_EQ(ReadPrice("12.5.3", "qty", ReadMode::kPrefix).error().fault, NumberFault::kTwoPoints);
  // A prefix read never cuts what still reads as a number to another value.
  for (const char *cut : {"1e5", "0x10", "100.5"})
    EXPECT_EQ(ReadInt32(cut, "qty", ReadMode::kPrefix).error().fault, NumberFault::kTrailing) << cut;
  // "100.5" is absent here because a price takes the point as its own. In the words below, "10X5"
  // reads as 10: its zero follows another digit, so the X starts no hex prefix.
  for (const char *cut : {"1e-3", "0x1p3"})
    EXPECT_EQ(ReadPrice(cut, "qty", ReadMode::kPrefix).error().fault, NumberFault::kTrailing) << cut;
  // A letter that cannot continue the number ends it: the word is read.
  for (const char *word : {"42x", "42east", "42E", "10X5"})
    EXPECT_EQ(*ReadInt32(word, "qty", ReadMode::kPrefix), std::atoi(word)) << word;
}

TEST(NumberReaders, AQuotePriceRunsFromZeroToABillion) {
  const struct {
    double value;
    bool ok;
    // Not read for the accepted rows, whose {} is only a filler.
    NumberFault fault;
  } cases[] = {
      {0.0, true, {}},
      {0.05, true, {}},
      {kMaxQuotePrice, true, {}},
      {-0.01, false, NumberFault::kNegative},
      {1.000001e9, false, NumberFault::kOutOfRange},
      {1e308, false, NumberFault::kOutOfRange},
      {std::numeric_limits<double>::infinity(), false, NumberFault::kNotFinite},
      {std::numeric_limits<double>::quiet_NaN(), false, NumberFault::kNotFinite},
  };
  for (const auto &c : cases) {
    // NaN fails both bounds comparisons and so reaches the refusal, where it is classed as not
    // finite.
    const auto got = CheckQuotePrice(c.value, "bid");
    ASSERT_EQ(got.ok(), c.ok) << c.value;
    if (c.ok)
      EXPECT_EQ(*got, c.value);
    else
      EXPECT_EQ(got.error().fault, c.fault) << c.value;
  }
  // The input has no text of its own, so the refusal quotes the value as "%g" prints it.
  EXPECT_EQ(CheckQuotePrice(1e308, "ask").error().Describe(), "ask \"1e+308\" refused: out of range");
}

TEST(NumberReaders, TheRefusalNamesFieldTextAndReason) {
  const auto r = ReadQuantity32("-100", "LastShares(32)");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Describe(), "LastShares(32) \"-100\" refused: negative");
  // A hundred digits overflow and are refused; the error keeps only the first 40 characters.
  const std::string longText(100, '7');
  EXPECT_EQ(ReadInt32(longText, "f").error().text.size(), 40u);
}

} // namespace
} // namespace dov
