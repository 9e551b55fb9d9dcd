/*
 * Checks price-text normalisation and live-price replacement with fixed tables, random decimals
 * and scripted dialog answers. The normalisation tests first state expected texts, then hold the
 * public function against the variant without the short way, so a change to one path alone shows
 * up as a difference. The live-price tests fill a SecurityFacts by hand and pass either no dialogs
 * or a scripted set, which decides the outcome when the quote is missing. Each test builds its own
 * data, so none relies on another having run.
 */
#include "app/orders/transmission/PriceText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/orders/transmission/testing/FakeTransmissionHost.h"

namespace qel {
namespace {

// An empty expected text means refused. The rows fix the borders: 99999999999.5 passes while
// 100000000000 is refused with either sign, and 0.000001 passes while 0.0000001 is refused.
// Without the fine flag 12.123456 becomes 12.1235, yet 0.000001 keeps its six decimals. A minus
// sign passes only with the negative flag, and words count only in capitals and in known
// combinations, so "MKT CLO" stands and "MKT FOO" does not.
TEST(NormalizePriceTextTest, AcceptedAndRefusedTexts) {
  const struct {
    const char *text;
    bool negative;
    bool fine;
    const char *expected;
  } cases[] = {
      {"  12.50  ", false, false, "12.5"},
      {"0.0625", false, false, "0.0625"},
      {"12.123456", false, true, "12.123456"},
      {"12.123456", false, false, "12.1235"},
      {"10.5 STP 10.75 LMT", false, false, "10.5 STP 10.75 LMT"},
      {"10.5 STP", false, false, "10.5 STP"},
      {"10.5 STP 0", false, false, ""},
      {"mkt", false, false, ""},
      {"XMKT", false, false, ""},
      {"MKT", false, false, "MKT"},
      {"MKT CLO", false, false, "MKT CLO"},
      {"MKT FOO", false, false, ""},
      {"-5", false, false, ""},
      {"-5", true, false, "-5"},
      {"1.2.3", false, false, ""},
      {"1/2", false, false, ""},
      {"0", false, false, ""},
      {"CAB", false, false, "CAB"},
      {"SPREAD", false, false, "SPREAD"},
      {"25 CLO", false, false, "25 CLO"},
      {"25 OB", false, false, "25 OB"},
      {"BAS", false, false, ""},
      {"", false, false, ""},
      {"99999999999.5", false, false, "99999999999.5"},
      {"100000000000", false, false, ""},
      {"-100000000000", true, false, ""},
      {"888888800000000000000000000000", false, false, ""},
      {"0.0000001", false, false, ""},
      {"0.000001", false, false, "0.000001"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(NormalizePriceText(c.text, c.negative, c.fine), c.expected) << c.text;
}

// A plain typed decimal takes a short way; every text, plain or not, gives
// what the whole normalisation gives, under every flag.
TEST(NormalizePriceTextTest, PlainDecimalsAnswerAsTheWholeNormalisation) {
  // These texts sit where a short way could part from the full one: trailing zeros, roundings that
  // may carry into the whole digits (1.99995, 9.99995), eleven against twelve whole digits,
  // blanks, signs, exponents, and runs of 31 and 32 characters.
  std::vector<std::string> texts = {"",
                                    "0",
                                    "00",
                                    "0.",
                                    ".5",
                                    "0.5",
                                    "00.5",
                                    "05",
                                    "5.",
                                    "5.0",
                                    "5.00",
                                    "25.50",
                                    "25.5000",
                                    "25.50000",
                                    "0.000001",
                                    "0.0000001",
                                    "0.0000010",
                                    "0.123456",
                                    "0.1234567",
                                    "1.12345",
                                    "1.1234",
                                    "1.00005",
                                    "1.99995",
                                    "1.99999",
                                    "9.99995",
                                    "0.9999995",
                                    "99999999999.5",
                                    "99999999999.9999",
                                    "999999999999",
                                    "100000000000",
                                    "12345678901.2345",
                                    "1234567890.12345",
                                    "123456789012345",
                                    "1234567890123456",
                                    "0.0",
                                    "0.000",
                                    "0.0000000",
                                    "1..5",
                                    "1.5.",
                                    "1 5",
                                    " 5",
                                    "5 ",
                                    "+5",
                                    "-5",
                                    "5e3",
                                    "1/2",
                                    "5\n",
                                    "\t5",
                                    "0x10",
                                    "1.000000000000000000000000000001",
                                    std::string(31, '9'),
                                    std::string(32, '1'),
                                    "1" + std::string(30, '0')};
  // Numbers of every width at random: whole digits, decimals, zeros before
  // and after.
  std::mt19937 random(20261229);
  // With first set, the leading digit is drawn from 1 to 9, so the number keeps its full width;
  // otherwise it may start with zeros.
  auto digits = [&](size_t n, bool first) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
      out += static_cast<char>('0' + (first && i == 0 ? 1 + random() % 9 : random() % 10));
    return out;
  };
  for (int i = 0; i < 20000; ++i) {
    // Zero to 13 whole digits and, below, zero to 8 decimals reach past both the eleven whole
    // digits and the six decimals that the table above accepts.
    const size_t whole = random() % 14;
    const size_t decimals = random() % 9;
    // About one text in eight may start with a zero, which covers forms such as "05".
    std::string text = whole == 0 ? "0" : digits(whole, random() % 8 != 0);
    // A quarter of the texts without decimals still get a bare point, as in "5.".
    if (decimals > 0 || random() % 4 == 0)
      text += "." + digits(decimals, false);
    // Adds up to two zeros. After a point they are trailing decimals; without one they widen the
    // number, so "12" can become "1200".
    if (random() % 5 == 0)
      text += std::string(random() % 3, '0');
    texts.push_back(text);
  }
  // Ties and their neighbours at four and six decimals.
  for (const char *tie : {"2.00005", "2.00015", "0.0000005", "0.0000015", "1.23455", "1.234565"})
    texts.push_back(tie);
  for (const std::string &text : texts)
    for (const bool negative : {false, true})
      for (const bool fine : {false, true})
        EXPECT_EQ(NormalizePriceText(text, negative, fine), pricetext_testing::NormalizeEveryText(text, negative, fine))
            << text << " negative " << negative << " fine " << fine;
}

// BID+5 adds five cents: 20.00 becomes 20.05. ASK-1% takes one percent off 20.10 and gives 19.899,
// which is not cut to a whole cent. Without a security the live word comes back as typed, and a
// plain price is still trimmed.
TEST(CheckRealtimePriceTest, LiveWordsTakeTheQuote) {
  SecurityFacts security;
  security.symbol = "IBM";
  security.bid = 20.00;
  security.ask = 20.10;
  security.last = 20.05;
  security.mid = 20.05;
  EXPECT_EQ(CheckRealtimePrice("BID+5", "BUY", security, nullptr), "20.05");
  EXPECT_EQ(CheckRealtimePrice("ASK-1%", "SL", security, nullptr), "19.899");
  EXPECT_EQ(CheckRealtimePrice("LAST", "BUY", std::nullopt, nullptr), "LAST");
  EXPECT_EQ(CheckRealtimePrice(" 10.5 ", "BUY", security, nullptr), "10.5");
}

// An offset with two points or past an int of cents prices nothing.
TEST(CheckRealtimePriceTest, BadOffsetsAreRefused) {
  // The bid is set so that the offset, not a missing quote, is what gets refused. 99999999999 is
  // beyond the 2147483647 that a 32-bit int holds.
  SecurityFacts security;
  security.symbol = "IBM";
  security.bid = 20.00;
  for (const char *typed : {"BID+1.2.3", "BID-99999999999", "BID+1..5%"})
    EXPECT_EQ(CheckRealtimePrice(typed, "BUY", security, nullptr), "") << typed;
}

TEST(CheckRealtimePriceTest, MissingQuoteAsksTheUser) {
  SecurityFacts security;
  security.symbol = "IBM";
  ScriptedOrderEntryDialogs dialogs;
  // The second value is the user's choice: 2 turns the price into MKT, 1 goes on to the limit
  // entry and returns its text, and 3 cancels.
  dialogs.missingPrices = {{1}, 2};
  EXPECT_EQ(CheckRealtimePrice("ASK", "BUY", security, &dialogs), "MKT");
  dialogs.missingPrices = {{1}, 1};
  dialogs.limitEntry = {{1}, "12.25", false};
  EXPECT_EQ(CheckRealtimePrice("ASK", "BUY", security, &dialogs), "12.25");
  // The limit entry from the step before is still scripted, so this also shows that cancelling
  // does not pick up its 12.25.
  dialogs.missingPrices = {{1}, 3};
  EXPECT_EQ(CheckRealtimePrice("ASK", "BUY", security, &dialogs), "");
  // Without dialogs nothing can be asked: cancelled.
  EXPECT_EQ(CheckRealtimePrice("ASK", "BUY", security, nullptr), "");
}

// The texts that read a quote are exactly those that name a live price;
// any other comes back trimmed, quote or none.
TEST(CheckRealtimePriceTest, OnlyLivePriceWordsReadTheQuote) {
  SecurityFacts security;
  security.symbol = "IBM";
  security.bid = 20.00;
  security.ask = 20.10;
  security.last = 20.05;
  security.mid = 20.05;
  const struct {
    const char *text;
    bool live;
  } cases[] = {
      {"BID", true},     {" ASK-2 ", true}, {"LAST+1%", true}, {"MID", true},  {"10.5", false},
      {" 10.5 ", false}, {"MKT", false},    {"12 STP", false}, {"bid", false}, {"", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NamesRealtimePrice(c.text), c.live);
    // Live words are left out of this comparison because their result does depend on the quote:
    // LAST gives a price with one and stays LAST without a security.
    if (!c.live)
      EXPECT_EQ(CheckRealtimePrice(c.text, "BUY", security, nullptr),
                CheckRealtimePrice(c.text, "BUY", std::nullopt, nullptr));
  }
}

} // namespace
} // namespace qel
