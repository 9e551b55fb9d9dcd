/*
 * Checks the order request on its own: its stored byte image, the setters with their cuts and
 * refusals, the price text, and reading and writing the customer extra. Text goes in through
 * ParseCustomerExtra or the setters, rests in fixed-width fields, and comes out through
 * FormatCustomerExtra, which also stores what it wrote. Some tests go round the setters by loading
 * bytes with FromImage, to reach values that a setter would cut or refuse. The last test compares
 * the writer with a second, simpler one kept here, field by field. FromImage empties the text
 * member, so that member has to be set after loading.
 */
#include "app/foundation/NewOrderRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fmt/printf.h>
#include <functional>
#include <string_view>
#include <vector>

#include "app/foundation/RouterSafeText.h"
#include "libdov/dialect/CustomerExtra.h"

#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {

namespace {

// GoogleTest builds a new fixture for every test, so each one starts with an empty request.
class NewOrderRequestTest : public ::testing::Test {
protected:
  // The sending station, handed to the writing of the customer extra.
  const std::string m_station = "ST42";
  NewOrderRequest m_req;
};

TEST_F(NewOrderRequestTest, StoredImageKeepsTheFileLayout) {
  m_req.SetSymbol("IBM");
  // Four different bytes, so that a swapped byte order would show: the lowest, 0x04, must come
  // first at offset 92.
  m_req.SetQuantity(0x01020304);
  m_req.SetCall(1);
  m_req.SetPingID("FAAAB");
  m_req.SetTextMember("not stored");
  NewOrderRequest::Image image = m_req.ToImage();
  // Asserted rather than expected, because the checks below index into the image.
  ASSERT_EQ(image.size(), 1120u);
  // Four bytes are compared, so the terminating zero is checked along with the letters.
  EXPECT_EQ(std::memcmp(&image[96], "IBM\0", 4), 0);
  EXPECT_EQ(image[92], 0x04); // little-endian quantity
  EXPECT_EQ(image[95], 0x01);
  EXPECT_EQ(image[1004 + 3], 0x08); // call flag 0x08000000
  EXPECT_EQ(std::memcmp(&image[684], "FAAAB\0", 6), 0);
  for (size_t i = 1080; i < 1112; ++i)
    EXPECT_EQ(image[i], 0) << i;

  // A writer may have left anything in the text member's place.
  std::memset(&image[1080], 0xAB, 32);
  NewOrderRequest back;
  // An old value is put in first; otherwise an empty text member after loading would not prove
  // that loading clears it.
  back.SetTextMember("old");
  ASSERT_TRUE(back.FromImage(image.data(), image.size()));
  EXPECT_EQ(back.GetSymbol(), "IBM");
  EXPECT_EQ(back.GetQuantity(), 0x01020304);
  EXPECT_TRUE(back.HasFlag(kReqCall));
  EXPECT_EQ(back.GetTextMember(), "");
  EXPECT_EQ(back.ToImage(), m_req.ToImage());

  // One byte short is refused, and the request is left empty rather than with its former contents.
  // A caller that ignores the result therefore loses what it had.
  EXPECT_FALSE(back.FromImage(image.data(), 1119));
  EXPECT_EQ(back.GetSymbol(), "");
}

// The stored text leaves room for a terminating zero: 7 characters for the ping id, 63 for the
// symbol, 21 for the customer. Longer input is cut without complaint.
TEST_F(NewOrderRequestTest, TextFieldsAreCutToTheirWidth) {
  m_req.SetPingID("ABCDEFGHIJ");
  EXPECT_EQ(m_req.GetPingID(), "ABCDEFG");
  m_req.SetSymbol(std::string(80, 'S'));
  EXPECT_EQ(m_req.GetSymbol().size(), 63u);
  m_req.SetCustomer(std::string(30, 'C'));
  EXPECT_EQ(m_req.GetCustomer().size(), 21u);
  // The customer starts at offset 181, so this is the byte just after its 21 characters; it has to
  // stay zero.
  EXPECT_EQ(m_req.ToImage()[181 + 21], 0);
}

TEST_F(NewOrderRequestTest, TimeInForceDrivesTheAtTheOpenFlag) {
  // The text is cut to three characters before it is compared, so "OPGX" still raises the flag.
  // The comparison minds case, and any other value lowers the flag again, as "opg" does.
  m_req.SetTimeInForce("OPGX");
  EXPECT_EQ(m_req.GetTimeInForce(), "OPG");
  EXPECT_TRUE(m_req.HasFlag(kReqAtTheOpen));
  m_req.SetTimeInForce("opg");
  EXPECT_EQ(m_req.GetTimeInForce(), "opg");
  EXPECT_FALSE(m_req.HasFlag(kReqAtTheOpen));
}

// Setting one side of a pair clears the other, so a request is never both put and call, or both
// covered and uncovered.
TEST_F(NewOrderRequestTest, ExclusiveFlagPairs) {
  m_req.SetPut(1);
  m_req.SetCall(1);
  EXPECT_FALSE(m_req.HasFlag(kReqPut));
  // 0x100 is not zero as an int, but its low byte is, so the call flag is switched off.
  m_req.SetCall(0x100); // only the low byte counts
  EXPECT_FALSE(m_req.HasFlag(kReqCall));
  m_req.SetCovered(1);
  m_req.SetUncovered(1);
  EXPECT_FALSE(m_req.HasFlag(kReqCovered));
  EXPECT_TRUE(m_req.HasFlag(kReqUncovered));
}

TEST_F(NewOrderRequestTest, WritingMergesTheZTokenOfTheOtherItems) {
  NewOrderRequest a;
  // The Z- item sets the A mark, and S1 becomes the request's own station. That is why S-S1, and
  // not the fixture's ST42, ends every text below.
  a.ParseCustomerExtra("Z-A S-S1");
  a.SetNoRouteAway(1);

  a.SetOtherItems("Q-1 Z-X");
  // The marks come first, then the letters of the Z- token found among the other items: A and G,
  // then X, give Z-AGX. The leading blank is the separator after an account that is empty here.
  EXPECT_EQ(a.FormatCustomerExtra(m_station), " Z-AGX Q-1 S-S1");
  EXPECT_EQ(a.GetOtherItems(), "Q-1 Z-X"); // left as it was
  EXPECT_EQ(a.GetCustomerExtra(), " Z-AGX Q-1 S-S1");

  a.SetOtherItems("Z-X Q-1");
  // When the token stood first, the blank behind it stays, hence two blanks before Q-1. From the
  // middle or the end it is taken out together with one blank.
  EXPECT_EQ(a.FormatCustomerExtra(m_station), " Z-AGX  Q-1 S-S1");
  a.SetOtherItems("Q-1 Z-XY R-2");
  EXPECT_EQ(a.FormatCustomerExtra(m_station), " Z-AGXY Q-1 R-2 S-S1");
}

TEST_F(NewOrderRequestTest, WritingOrderAndStation) {
  // The items are given out of order, because writing follows its own fixed order. The lone 3 sets
  // a flag and is not written back, and E-930 returns as six digits, E-093000.
  m_req.ParseCustomerExtra("ACC.TR.BK 1234 3 CMTA 55 Y-PAR.1 A-SELFLOC E-930 V-013118 MQ-100 M-200 SD-20240102 N-O");
  m_req.SetMmText("MM");
  m_req.SetTextMember("TX");
  EXPECT_EQ(m_req.FormatCustomerExtra(m_station),
            "ACC.TR.BK 1234 CMTA 55 M/M MM Y-PAR.1 A-SELFLOC E-093000 M-200 MQ-100 TA-TX SD-20240102 N-O "
            "V-013118 S-ST42");
  EXPECT_EQ(m_req.GetStation(), "ST42"); // taken from the sender

  // No station handed, none in the request: the text ends without an S- item.
  NewOrderRequest bare;
  EXPECT_EQ(bare.FormatCustomerExtra(""), "");
}

TEST_F(NewOrderRequestTest, WritingCutsTheStoredTextTo127Characters) {
  m_req.ParseCustomerExtra("A-" + std::string(15, 'a') + " C-" + std::string(19, 'c'));
  // The leading blank, the A- and C- items and their separators make 41 characters. With 95 more
  // the text passes 127 before the station is reached, so the S- item is cut off.
  m_req.SetOtherItems(std::string(95, 'o'));
  std::string text = m_req.FormatCustomerExtra(m_station);
  EXPECT_EQ(text.size(), 127u);
  EXPECT_EQ(text, m_req.GetCustomerExtra());
}

TEST_F(NewOrderRequestTest, ReadingAWholeCustomerExtra) {
  // The TA- item in the text below must not replace this; reading leaves the text member alone.
  m_req.SetTextMember("keep");
  m_req.ParseCustomerExtra("ACC.TR.BSK 1234 3 CMTA 55 A-SELFLOC Z-AG MQ-100 TA-XYZ");
  const NewOrderRequestFields &f = m_req.Fields();
  EXPECT_EQ(m_req.GetCustomer(), "ACC");
  EXPECT_STREQ(f.trader, "TR");
  EXPECT_STREQ(f.basketId, "BSK");
  EXPECT_STREQ(f.fourDigitCode, "1234");
  EXPECT_TRUE(m_req.HasFlag(kReqMark3));
  EXPECT_EQ(f.cmta, 55);
  EXPECT_STREQ(f.itemA, "SELFLOC");
  EXPECT_EQ(f.aMark, 1);
  EXPECT_EQ(f.noRouteAway, 0); // only the first letter after Z- is read
  EXPECT_EQ(m_req.GetMinQuantity(), "100");
  EXPECT_EQ(m_req.GetTextMember(), "keep");
}

TEST_F(NewOrderRequestTest, ReadingItems) {
  // A time of three digits is hours and minutes and gets its seconds added: 930 becomes 93000, the
  // same as from five digits. A date is turned from month, day, year into year, month, day: 013118
  // becomes 180131.
  struct Case {
    const char *text;
    int32_t e;
    int32_t v;
  } cases[] = {{"E-930", 93000, 0}, {"E-93000", 93000, 0}, {"V-013118", 0, 180131}};
  for (const Case &c : cases) {
    m_req.ParseCustomerExtra(c.text);
    EXPECT_EQ(m_req.Fields().itemE, c.e) << c.text;
    EXPECT_EQ(m_req.Fields().itemV, c.v) << c.text;
  }

  // A first token without a point is not an account token; unknown letters
  // and two-letter keys are skipped.
  m_req.ParseCustomerExtra("M-500 B-1 OD-18 x-2 M/M 7 SI-3");
  EXPECT_EQ(m_req.GetCustomer(), "");
  EXPECT_EQ(m_req.GetMaxShow(), "500");
  EXPECT_STREQ(m_req.Fields().itemSI, "3");
  EXPECT_EQ(m_req.Fields().cmta, 0); // M/M only counts right after the codes

  m_req.ParseCustomerExtra("ACC. M/M 7");
  EXPECT_EQ(m_req.GetCustomer(), "ACC");
  // Read in this place, a number after M/M counts as the CMTA number.
  EXPECT_EQ(m_req.Fields().cmta, 7);

  // The U- item and the other items survive a read that does not name them.
  m_req.ParseCustomerExtra("U-KEEP");
  m_req.SetOtherItems("Q-1");
  m_req.ParseCustomerExtra("A-1");
  EXPECT_STREQ(m_req.Fields().itemU, "KEEP");
  EXPECT_EQ(m_req.GetOtherItems(), "Q-1");
}

} // namespace

namespace {

TEST(NewOrderRequestPriceTest, PriceTextsSetFlagsAndPrices) {
  // `rebuilt` is what GetPriceText writes from the flags and prices, not the text that was given.
  // In "25.1 STP 25.2" the first number is the stop and the second the limit. WOW sets a flag but
  // is not written again, and "MKT OB" leaves neither a market flag nor a price, so nothing is
  // written.
  struct Case {
    const char *text;
    uint32_t flags;
    double limit;
    double stop;
    const char *rebuilt;
  } cases[] = {
      {"MKT", kReqMarket, 0, 0, "MKT"},
      {"MKT CLO", kReqMarket | kReqMarketOnClose, 0, 0, "MKT CLO"},
      {"MKT WOW", kReqMarket | kReqWOW, 0, 0, "MKT"},
      {"MKT OB", kReqOB, 0, 0, ""},
      {"CAB", kReqCAB, 0, 0, "CAB"},
      {"SPREAD", kReqSpread, 0, 0, "SPREAD"},
      {"EXCZ", kReqEXCZ, 0, 0, "EXCZ"},
      {"BAS", 0, 0, 0, ""},
      {"CLO", 0, 0, 0, ""},
      {"25.1", 0, 25.1, 0, "25.10"},
      {"25.1 LMT", 0, 25.1, 0, "25.10"},
      {"25 OB", kReqOB, 25, 0, "25 OB"},
      {"25 WOW", kReqWOW, 25, 0, "25"},
      {"24 CLO", kReqLimitOnClose, 24, 0, "24 CLO"},
      {"25.1 STP", 0, 0, 25.1, "25.10 STP"},
      {"25.1 STP 25.2", 0, 25.2, 25.1, "25.10 STP 25.20"},
      {"25 XYZ", 0, 25, 0, "25"},
      {"", 0, 0, 0, ""},
  };
  for (const Case &c : cases) {
    NewOrderRequest request;
    // Raises the at-the-open flag, which no row expects, so the comparison also shows that it is
    // not one of kReqPriceFlags.
    request.SetTimeInForce("OPG");
    request.SetPriceText(c.text);
    EXPECT_EQ(request.GetFlags() & kReqPriceFlags, c.flags) << c.text;
    EXPECT_DOUBLE_EQ(request.GetLimitPrice(), c.limit) << c.text;
    EXPECT_DOUBLE_EQ(request.GetStopPrice(), c.stop) << c.text;
    // Checked before GetPriceText is called, because that call overwrites the field with the
    // rebuilt text: "25.1" would already read "25.10". The length is bounded since 32 characters
    // can fill the field without a zero.
    EXPECT_EQ(std::string(request.Fields().priceText, strnlen(request.Fields().priceText, 32)), c.text);
    EXPECT_EQ(request.GetPriceText(), c.rebuilt) << c.text;
  }
}

// The price text kept from the last call is given again only for the same
// prices, words and security kind: one request changed in turn, asked twice
// after each change, against a request made afresh from the same fields.
TEST(NewOrderRequestPriceTest, PriceTextAskedAgainIsWrittenFromTheFieldsAsTheyAreNow) {
  NewOrderRequest request;
  auto check = [&](const std::string &step) {
    // Taken before the price text is asked for, so the fresh request gets the fields as the last
    // change left them. Having written no text before, it can only build one from those fields.
    const NewOrderRequest::Image image = request.ToImage();
    NewOrderRequest fresh;
    ASSERT_TRUE(fresh.FromImage(image.data(), image.size()));
    const std::string expected = fresh.GetPriceText();
    EXPECT_EQ(request.GetPriceText(), expected) << step;
    // Asked a second time on purpose: this answer may come from the kept text and has to be the
    // same.
    EXPECT_EQ(request.GetPriceText(), expected) << step;
    const std::string field(request.Fields().priceText, strnlen(request.Fields().priceText, 32));
    EXPECT_EQ(field, expected) << step;
  };
  check("empty");
  // Neighbours in this list differ in little: the same text twice, stop and limit exchanged, "24
  // CLO" and "24" with one price but different words, and "-0" and "0", which compare equal as
  // numbers. A kept text matched on too little would be given out wrongly at one of these steps.
  for (const char *text : {"25.1", "25.1", "25.2", "25.1 STP", "25.1 STP 25.2", "25.2 STP 25.1", "24 CLO", "24", "MKT",
                           "MKT CLO", "CAB", "25 OB", "25", "1.123456", "-0", "0", ""}) {
    request.SetPriceText(text);
    check(text);
  }
  // The same prices under another kind of security, and back.
  request.SetPriceText("1.123456");
  check("a stock's price");
  // Only the symbol changes here. The price stays the same number, yet a currency pair may write
  // it with other decimals, so the kind of security has to count too.
  request.SetSymbol("EUR/USD CURRENCY");
  check("the same price of a currency pair");
  request.SetSymbol("IBM");
  check("the stock again");
  // The fields written from outside the setters.
  NewOrderRequest other;
  other.SetPriceText("30.25 STP 30.5");
  const NewOrderRequest::Image image = other.ToImage();
  // Loading an image replaces the prices without calling a price setter, so a kept text that only
  // the setters drop would be out of date.
  ASSERT_TRUE(request.FromImage(image.data(), image.size()));
  check("another request's fields");
  // A copy asks for its own fields.
  NewOrderRequest copy = request;
  // The copy takes the kept text along; it must neither give that out for its own new price nor
  // disturb the request it came from.
  copy.SetPriceText("12");
  EXPECT_EQ(copy.GetPriceText(), "12");
  check("after its copy changed");
}

TEST(NewOrderRequestPriceTest, CurrencyPricesKeepTheirDecimals) {
  NewOrderRequest request;
  request.SetSymbol("EUR/USD CURRENCY");
  request.SetPriceText("1.123456");
  EXPECT_EQ(request.GetPriceText(), "1.123456");
  // A null pointer is taken like an empty text and clears the price.
  request.SetPriceText(nullptr);
  EXPECT_EQ(request.GetPriceText(), "");
}

} // namespace

namespace {

TEST(NewOrderRequestSettersTest, SecondPricesAndTheirMarketFlag) {
  NewOrderRequest request;
  request.SetSecondLimitPrice(5);
  request.SetSecondStopPrice(4);
  // The market flag and the second prices exclude each other: raising the flag clears both prices,
  // and a price other than zero lowers the flag.
  request.SetSecondPriceMarket(1);
  EXPECT_TRUE(request.HasFlag(kReqSecondPriceMarket));
  EXPECT_EQ(request.Fields().secondLimitPrice, 0);
  EXPECT_EQ(request.Fields().secondStopPrice, 0);
  request.SetSecondStopPrice(0); // a zero price leaves the flag
  EXPECT_TRUE(request.HasFlag(kReqSecondPriceMarket));
  request.SetSecondLimitPrice(5.5);
  EXPECT_FALSE(request.HasFlag(kReqSecondPriceMarket));
  EXPECT_EQ(request.Fields().secondLimitPrice, 5.5);
  // The low byte of 0x200 is zero, so this lowers the flag; lowering it leaves the price as it is.
  request.SetSecondPriceMarket(0x200); // only the low byte counts
  EXPECT_FALSE(request.HasFlag(kReqSecondPriceMarket));
  EXPECT_EQ(request.Fields().secondLimitPrice, 5.5);

  // With the market argument true, the price of 25 is dropped. With false it is stored and the
  // flag goes down, the same rule as in the single setters.
  request.SetReplacedOrder("BR1", 12, 20260105, true, 25);
  EXPECT_TRUE(request.HasFlag(kReqSecondPriceMarket));
  EXPECT_EQ(request.Fields().secondLimitPrice, 0);
  request.SetReplacedOrder("BR1", 12, 20260105, false, 25);
  EXPECT_FALSE(request.HasFlag(kReqSecondPriceMarket));
  EXPECT_EQ(request.Fields().secondLimitPrice, 25);
  EXPECT_STREQ(request.Fields().originalBranch, "BR1");
  EXPECT_EQ(request.Fields().originalSequence, 12);
}

TEST(NewOrderRequestSettersTest, FlagSettersAndNarrowFields) {
  struct Case {
    void (NewOrderRequest::*set)(int);
    uint32_t flag;
  } const kCases[] = {
      {&NewOrderRequest::SetCashSettlement, kReqCashSettlement},
      {&NewOrderRequest::SetNextDaySettlement, kReqNextDaySettlement},
      {&NewOrderRequest::SetMark3, kReqMark3},
      {&NewOrderRequest::SetAllOrNone, kReqAllOrNone},
      {&NewOrderRequest::SetDoNotReduce, kReqDoNotReduce},
      {&NewOrderRequest::SetDoNotIncrease, kReqDoNotIncrease},
      {&NewOrderRequest::SetTryToStop, kReqTryToStop},
      {&NewOrderRequest::SetNotHeld, kReqNotHeld},
      {&NewOrderRequest::SetCashCloseEtf, kReqCashCloseEtf},
  };
  for (const auto &c : kCases) {
    NewOrderRequest request;
    (request.*c.set)(1);
    // The whole flag word is compared, so a setter that touched a second flag would fail here.
    EXPECT_EQ(request.GetFlags(), c.flag);
    (request.*c.set)(0x100);
    EXPECT_EQ(request.GetFlags(), 0u);
  }

  NewOrderRequest request;
  // Text that is too long is cut and still reported as accepted; only characters that cannot
  // travel make a setter return false.
  EXPECT_TRUE(request.SetMinQuantity("12345678"));
  EXPECT_EQ(request.GetMinQuantity(), "1234567");
  EXPECT_EQ(request.ToImage()[716 + 7], 0);
  request.SetCrossingSession('O');
  EXPECT_STREQ(request.Fields().itemN, "O");
  // The start time is written as F- and the end time as E-, and E- comes first in the text.
  request.SetStartTime(93000);
  request.SetEndTime(160000);
  request.SetBoothMessage("CALL ME");
  EXPECT_EQ(request.GetBoothMessage(), "CALL ME");
  EXPECT_EQ(request.FormatCustomerExtra(""), " E-160000 F-093000 MQ-1234567 N-O");
}

// Free text that ends up in a router message is refused before it is
// stored; the field keeps what it had.
TEST(NewOrderRequestSettersTest, TextThatCannotTravelToTheRouterIsRefused) {
  // A blank separates items in the customer extra, so an item holding one would be read back as
  // two. The booth message travels in a tag of its own and may contain blanks.
  struct Setter {
    const char *name;
    bool (NewOrderRequest::*set)(const std::string &);
    bool blankAllowed;
  } const kSetters[] = {
      {"locate", &NewOrderRequest::SetLocate, false},
      {"min quantity", &NewOrderRequest::SetMinQuantity, false},
      {"I item", &NewOrderRequest::SetOrderTextField16, false},
      {"M item", &NewOrderRequest::SetOrderTextField8, false},
      {"P item", &NewOrderRequest::SetOrderTextField16B, false},
      {"R item", &NewOrderRequest::SetRItem, false},
      {"D item", &NewOrderRequest::SetDItem, false},
      {"C item", &NewOrderRequest::SetCItem, false},
      {"T item", &NewOrderRequest::SetTItem, false},
      {"W item", &NewOrderRequest::SetWItem, false},
      {"booth message", &NewOrderRequest::SetBoothMessage, true},
  };
  // The fifth string is split in two because a hex escape takes every hex digit that follows:
  // written in one piece, "\x01B" would be the single character 0x1B.
  const std::string kBad[] = {"A\"B",
                              "A<B",
                              "A>B",
                              "A&B",
                              std::string("A\x01"
                                          "B"),
                              "A\tB",
                              "A\nB",
                              "A\x7F"};
  for (const auto &setter : kSetters) {
    NewOrderRequest request;
    ASSERT_TRUE((request.*setter.set)("OK1")) << setter.name;
    // The whole image is compared after each refusal, so a text stored in part, or a change to any
    // other field, would be noticed.
    const NewOrderRequest::Image before = request.ToImage();
    for (const std::string &bad : kBad) {
      EXPECT_FALSE((request.*setter.set)(bad)) << setter.name << " " << bad;
      EXPECT_EQ(request.ToImage(), before) << setter.name;
    }
    // Has to come last, since the booth message accepts this text and its image changes.
    EXPECT_EQ((request.*setter.set)("A B"), setter.blankAllowed) << setter.name;
  }
}

// A hot-key file edited by hand can hold anything; what could not travel in
// a router message is left out of the customer extra.
TEST(NewOrderRequestSettersTest, WritingLeavesOutUnsafeStoredValues) {
  NewOrderRequest clean;
  clean.SetLocate("SELFLOC");
  clean.SetCItem("CID");
  clean.SetOtherItems("Q-1");
  // The setters would refuse the values below, so they are written straight into the image at the
  // offsets of their fields.
  NewOrderRequest::Image image = clean.ToImage();
  std::memcpy(&image[641], "C<1", 4);   // C- item
  std::memcpy(&image[906], "Q-\"1", 5); // other items
  std::memcpy(&image[760], "S T", 4);   // station with a blank
  NewOrderRequest request;
  ASSERT_TRUE(request.FromImage(image.data(), image.size()));
  // Each bad value is left out on its own, and the A- item between them is still written.
  EXPECT_EQ(request.FormatCustomerExtra(""), " A-SELFLOC");
}

TEST(NewOrderRequestSettersTest, SecurityTypes) {
  // An option flag goes before the symbol, so "EUR CURRENCY" with a call is an option. The word
  // CURRENCY counts only after a blank, which makes "IBMCURRENCY" a stock.
  struct Case {
    const char *symbol;
    uint32_t flags;
    int type;
  } const kCases[] = {
      {"IBM", 0, kRequestStock},
      {"EUR CURRENCY", 0, kRequestCurrencyPair},
      {"EUR/JPY CURRENCY", 0, kRequestCurrencyPair},
      {"EUR CURRENCY", kReqCall, kRequestOption},
      {"IBM", kReqPut, kRequestOption},
      {"IBMCURRENCY", 0, kRequestStock},
  };
  for (const auto &c : kCases) {
    NewOrderRequest request;
    request.SetSymbol(c.symbol);
    request.SetFlag(c.flags, 1);
    EXPECT_EQ(request.GetSecurityType(), c.type) << c.symbol;
  }
}

TEST(NewOrderRequestSettersTest, ReadingItemsOnly) {
  // Collects the log lines, so it has to exist before the calls whose messages are checked.
  dov::ScopedTraceLines trace;
  NewOrderRequest request;
  // Branch and sequence end each of the messages as "BR1-17", which tells the reader of a log
  // which order was meant.
  request.SetBranch("BR1");
  request.SetSequence(17);
  request.ParseCustomerExtra("ACC.TR.BK O-EUR IS-X SI-2 CN-N1 U-U1 A-OLD");
  request.SetOtherItems("Q-1");
  // This call reads codes and items but no account. The tokens are counted from zero, codes
  // included, so MQ-100 is P[7] and TA-T is P[9]. O-USD is refused and the stored EUR stays.
  request.zput_CustomerExtraOnly("1234 3 CMTA 55 A-SELFLOC Z-G E-930 MQ-100 O-USD TA-T");

  // A reference into the request, so the checks after the second call read the new values through
  // it.
  const NewOrderRequestFields &f = request.Fields();
  EXPECT_EQ(request.GetCustomer(), "ACC"); // kept
  EXPECT_STREQ(f.basketId, "BK");
  EXPECT_STREQ(f.itemO, "EUR");
  EXPECT_STREQ(f.itemIS, "X");
  EXPECT_STREQ(f.itemCN, "N1");
  EXPECT_STREQ(f.itemU, "U1");
  EXPECT_EQ(request.GetOtherItems(), "Q-1");
  EXPECT_STREQ(f.fourDigitCode, "1234");
  EXPECT_TRUE(request.HasFlag(kReqMark3));
  EXPECT_EQ(f.cmta, 55);
  EXPECT_STREQ(f.itemA, "SELFLOC");
  EXPECT_EQ(f.noRouteAway, 1);
  EXPECT_EQ(f.itemE, 93000);
  EXPECT_EQ(request.GetMinQuantity(), ""); // MQ- is no item here
  EXPECT_TRUE(trace.Has("NewOrderRequest::zput_CustomerExtraOnly(\"1234 3 CMTA 55 A-SELFLOC Z-G E-930 MQ-100 O-USD "
                        "TA-T\") Invalid item:  P[7] = 'MQ-100'     BR1-17"));
  EXPECT_TRUE(trace.Has("Invalid letter-dash of 'O-'     BR1-17"));
  EXPECT_TRUE(trace.Has("P[9] = 'TA-T'"));

  // A first token that is not four digits is an item like any other.
  request.zput_CustomerExtraOnly("ACC.TR S-ST1");
  // The 1234 of the first call is cleared, not kept, when the text brings no code.
  EXPECT_STREQ(f.fourDigitCode, "");
  EXPECT_EQ(request.GetStation(), "ST1");
  EXPECT_TRUE(trace.Has("P[0] = 'ACC.TR'"));
}

TEST(NewOrderRequestSettersTest, NumbersFromOutsideAreRangeChecked) {
  dov::ScopedTraceLines trace;
  // Numbers that do not fit 32 bits give 0 instead of wrapping round. For E- the digits before a
  // letter still count, so "1200xyz" becomes 120000, while a date needs six digits and nothing
  // else. "SD--5" is the key SD- followed by minus five.
  struct Case {
    const char *text;
    int32_t e, sd, v, cmta;
  } const kCases[] = {
      {"E-99999999999", 0, 0, 0, 0}, {"E-abc", 0, 0, 0, 0},         {"E-1200xyz", 120000, 0, 0, 0},
      {"SD-4294967296", 0, 0, 0, 0}, {"SD--5", 0, -5, 0, 0},        {"V-0131", 0, 0, 0, 0},
      {"V-01311X", 0, 0, 0, 0},      {"V-123118", 0, 0, 181231, 0}, {"ACC. CMTA 99999999999 A-1", 0, 0, 0, 0},
  };
  for (const auto &c : kCases) {
    NewOrderRequest request;
    request.ParseCustomerExtra(c.text);
    EXPECT_EQ(request.Fields().itemE, c.e) << c.text;
    EXPECT_EQ(request.Fields().itemSD, c.sd) << c.text;
    EXPECT_EQ(request.Fields().itemV, c.v) << c.text;
    EXPECT_EQ(request.Fields().cmta, c.cmta) << c.text;
  }
  EXPECT_TRUE(trace.Has("refused"));
}

// The customer extra as the request wrote it before its values were
// appended in place: every value copied out, numbers through printf. The
// station it would take is handed back in `station`.
std::string CustomerExtraWrittenByCopies(const NewOrderRequestFields &fields, const std::string &textMember,
                                         const std::string &stationIfNone, std::string &station) {
  // A field may be filled to its last byte without a zero, so the length is bounded by the width.
  auto text = [](const char *field, size_t width) { return std::string(field, strnlen(field, width)); };
// A macro, because sizeof needs the array member itself; passed to a function as a pointer it
// would lose its width.
#define FIELD(name) text(fields.name, sizeof fields.name)
  auto safe = [](std::string_view value) { return IsRouterSafeItem(value); };
  auto number = [](const char *format, int32_t value) { return fmt::sprintf(format, value); };
  std::string out;
  if (safe(FIELD(customer)))
    out = FIELD(customer);
  // Does not depend on the customer: a trader without an account is written as ".TR".
  if (fields.trader[0] && safe(FIELD(trader)))
    out += "." + FIELD(trader);
  if (fields.basketId[0] && safe(FIELD(basketId)))
    out += "." + FIELD(basketId);
  // Written even when the account is empty, which is why texts without an account start with a
  // blank.
  out += ' ';
  if (fields.fourDigitCode[0] && safe(FIELD(fourDigitCode)))
    out += FIELD(fourDigitCode) + " ";
  if (fields.cmta != 0)
    out += number("CMTA %d ", fields.cmta);
  if (fields.mmText[0] && safe(FIELD(mmText)))
    out += "M/M " + FIELD(mmText) + " ";
  auto items = [&](std::initializer_list<std::pair<const char *, std::string>> list) {
    // A value that is empty or cannot travel drops only its own item; the rest of the list goes
    // on.
    for (const auto &[key, value] : list)
      if (!value.empty() && safe(value))
        out += std::string(key) + "-" + value + " ";
  };
  items({{"Y", FIELD(itemY)},
         {"A", FIELD(itemA)},
         {"D", FIELD(itemD)},
         {"G", FIELD(itemG)},
         {"R", FIELD(itemR)},
         {"T", FIELD(itemT)},
         {"X", FIELD(itemX)}});
  // Six is the least number of digits, not the most: 930 gives E-000930, -5 gives E--00005, and
  // 1234567 keeps all seven digits.
  if (fields.itemE != 0)
    out += number("E-%06d ", fields.itemE);
  if (fields.itemF != 0)
    out += number("F-%06d ", fields.itemF);
  items({{"I", FIELD(itemI)},
         {"M", FIELD(itemM)},
         {"MQ", FIELD(itemMQ)},
         {"O", FIELD(itemO)},
         {"P", FIELD(itemP)},
         {"U", FIELD(itemU)},
         {"C", FIELD(itemC)},
         {"W", FIELD(itemW)},
         {"IS", FIELD(itemIS)},
         {"SI", FIELD(itemSI)},
         {"TA", textMember}});
  if (fields.itemSD != 0)
    out += number("SD-%d ", fields.itemSD);
  if (fields.itemFQ != 0)
    out += number("FQ-%d ", fields.itemFQ);
  items({{"CN", FIELD(itemCN)}});
  // The other items are judged as one text, because blanks are allowed between them. A single bad
  // character drops them all, and that happens before any Z- or N- token is taken out.
  std::string other = FIELD(otherItems);
  if (!IsRouterSafeText(other))
    other.clear();
  // The limit of 15 letters includes those already there, so marks are never pushed out by letters
  // from a token.
  auto appendLetters = [](std::string &letters, const std::string &more) {
    for (char ch : more)
      if (letters.size() < 15)
        letters += ch;
  };
  std::string z;
  if (fields.aMark)
    z += 'A';
  if (fields.cMark)
    z += 'C';
  if (fields.noRouteAway)
    z += 'G';
  if ((fields.flags & kReqCashCloseEtf) != 0)
    z += 'K';
  if (fields.wMark)
    z += 'W';
  // Only a request with a mark takes the Z- token out of the other items. Without one the token
  // stays where it was and is written with them, and the N- token below follows the same rule.
  if (!z.empty()) {
    appendLetters(z, dov::customer_extra::Take(other, "Z"));
    out += "Z-" + z + " ";
  }
  if (fields.itemN[0] != '\0' && safe(std::string(1, fields.itemN[0]))) {
    std::string n(1, fields.itemN[0]);
    appendLetters(n, dov::customer_extra::Take(other, "N"));
    out += "N-" + n + " ";
  }
  if (!other.empty())
    out += other + " ";
  // The number is held as year, month, day and written as month, day, year: 180131 gives 01, 31
  // and 18, so V-013118.
  if (fields.itemV != 0) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "V-%02d%02d%02d ", (fields.itemV / 100) % 100, fields.itemV % 100,
                  fields.itemV / 10000);
    out += buffer;
  }
  // The request's own station goes first; only one handed in is cut here, to leave room for the
  // zero. It is given back even when its characters keep it out of the text.
  station = fields.station[0] ? FIELD(station) : stationIfNone.substr(0, sizeof fields.station - 1);
  if (!station.empty() && safe(station))
    out += "S-" + station + " ";
#undef FIELD
  // Trailing blanks go before the cut to 127, not after it, so a cut text may still end in a
  // blank. A text of blanks alone becomes empty.
  const size_t last = out.find_last_not_of(' ');
  out.resize(last == std::string::npos ? 0 : last + 1);
  return out.substr(0, 127);
}

// Clears the field first, so nothing is left behind a shorter value. A value as long as the field
// fills it without a terminating zero, which the long cases need.
template <size_t N> void Fill(char (&field)[N], std::string_view value) {
  std::memset(field, 0, N);
  std::memcpy(field, value.data(), std::min(value.size(), N));
}

TEST(CustomerExtraWriting, AppendedInPlaceAsTheCopiesWroteIt) {
  struct Case {
    const char *name;
    // std::function rather than a plain function pointer, because one row captures the long text.
    std::function<void(NewOrderRequestFields &)> fill;
    std::string textMember;
    std::string station;
  };
  const std::string full(200, 'w');
  const std::vector<Case> cases = {
      {"none", [](NewOrderRequestFields &) {}, "", ""},
      {"none with a station", [](NewOrderRequestFields &) {}, "", "ST42"},
      {"a long station cut to its field", [](NewOrderRequestFields &) {}, "", "STATION42"},
      {"the request's own station", [](NewOrderRequestFields &f) { Fill(f.station, "OWN"); }, "", "ST42"},
      {"an account", [](NewOrderRequestFields &f) { Fill(f.customer, "ACC1"); }, "", "ST1"},
      {"one item", [](NewOrderRequestFields &f) { Fill(f.itemA, "SELFLOC"); }, "", ""},
      {"the text member alone", [](NewOrderRequestFields &) {}, "TX", "S1"},
      {"many",
       [](NewOrderRequestFields &f) {
         Fill(f.customer, "ACCOUNT12345");
         Fill(f.trader, "TRADER");
         Fill(f.basketId, "BK");
         Fill(f.fourDigitCode, "1234");
         f.cmta = 55;
         Fill(f.mmText, "MM");
         Fill(f.itemY, "PAR.1");
         Fill(f.itemA, "SELFLOC");
         Fill(f.itemD, "D1");
         Fill(f.itemG, "G1");
         Fill(f.itemR, "R1");
         Fill(f.itemT, "T1");
         Fill(f.itemX, "X1");
         // Set as a raw number, this is written E-000930; only reading the text "E-930" adds the
         // seconds.
         f.itemE = 930;
         f.itemF = 160000;
         Fill(f.itemI, "I1");
         Fill(f.itemM, "200");
         Fill(f.itemMQ, "100");
         Fill(f.itemO, "JPY");
         Fill(f.itemP, "P1");
         Fill(f.itemU, "SPY");
         Fill(f.itemC, "C1");
         Fill(f.itemW, "W1");
         Fill(f.itemIS, "US0000000001");
         Fill(f.itemSI, "SI1");
         f.itemSD = 20240102;
         f.itemFQ = 7;
         Fill(f.itemCN, "CN1");
         f.aMark = 1;
         f.cMark = 1;
         f.noRouteAway = 1;
         f.wMark = 1;
         f.flags |= kReqCashCloseEtf;
         f.itemN[0] = 'O';
         // Both tokens go to their own items here: Z-ACGKWXY from the five marks and XY, and N-OP.
         // Q-1 and OD-19 remain as the other items.
         Fill(f.otherItems, "Q-1 Z-XY N-P OD-19");
         f.itemV = 13118;
       },
       "TAX", "ST42"},
      {"long: every field at its width, no terminator",
       [&full](NewOrderRequestFields &f) {
         Fill(f.customer, full);
         Fill(f.trader, full);
         Fill(f.basketId, full);
         Fill(f.fourDigitCode, full);
         Fill(f.mmText, full);
         Fill(f.itemA, full);
         Fill(f.itemC, full);
         Fill(f.itemIS, full);
         Fill(f.otherItems, std::string(sizeof f.otherItems, 'o'));
         Fill(f.station, full);
       },
       std::string(40, 't'), "ST"},
      {"long: cut where a blank falls at the 127th character",
       [](NewOrderRequestFields &f) {
         Fill(f.itemA, std::string(15, 'a'));
         Fill(f.itemC, std::string(19, 'c'));
         Fill(f.otherItems, std::string(50, 'o') + " " + std::string(40, 'p'));
       },
       "", "ST42"},
      {"unsafe bytes in the values",
       [](NewOrderRequestFields &f) {
         Fill(f.customer, "AC C");
         Fill(f.trader, "T<R");
         Fill(f.basketId, "B\x01");
         Fill(f.fourDigitCode, "1&2");
         Fill(f.mmText, "M\"M");
         Fill(f.itemA, "A>");
         Fill(f.itemMQ, "1 0");
         Fill(f.itemCN, "\x7F");
         f.itemN[0] = ' ';
         Fill(f.otherItems, "Q-1 <x>");
         // This station is not empty, so no other takes its place: GetStation still returns it,
         // but no S- item is written.
         Fill(f.station, "S\tT");
       },
       "T A", ""},
      {"unsafe bytes in the other items with a mark",
       [](NewOrderRequestFields &f) {
         f.aMark = 1;
         // The other items are dropped whole before their token could be taken, so only Z-A is
         // written, without the B.
         Fill(f.otherItems, "Z-B \x02");
       },
       "", "S"},
      {"bytes past 0x7F stay",
       [](NewOrderRequestFields &f) {
         Fill(f.customer, "\xC3\xA9t\xE9");
         Fill(f.itemO, "\xFF");
       },
       "", ""},
      {"empty items among set ones",
       [](NewOrderRequestFields &f) {
         Fill(f.customer, "");
         Fill(f.trader, "TR");
         Fill(f.itemY, "");
         Fill(f.itemA, "A1");
         Fill(f.itemX, "");
         Fill(f.itemCN, "");
         // Blanks alone are allowed and are not empty, so they are written and widen the gap
         // before S-S1.
         Fill(f.otherItems, "   ");
       },
       "", "S1"},
      {"a trader without an account", [](NewOrderRequestFields &f) { Fill(f.trader, "TR"); }, "", ""},
      {"the Z and N tokens merged, letters capped",
       [](NewOrderRequestFields &f) {
         f.aMark = 1;
         f.itemN[0] = 'O';
         // Both items reach the limit: the A mark and 14 letters from the token give
         // Z-ABCDEFGHIJKLMNO, and O with 14 more gives N-OPQRSTUVWXYZABC.
         Fill(f.otherItems, "Z-BCDEFGHIJKLMNOPQRS N-PQRSTUVWXYZABCDEF Q-1");
       },
       "", ""},
      {"the Z token first and alone",
       [](NewOrderRequestFields &f) {
         f.wMark = 1;
         Fill(f.otherItems, "Z-X");
       },
       "", ""},
      {"an N token with no N item stays among the others",
       [](NewOrderRequestFields &f) { Fill(f.otherItems, "N-P Z-Q"); }, "", ""},
      {"numbers below zero and at their ends",
       [](NewOrderRequestFields &f) {
         f.cmta = -5;
         f.itemE = -5;
         f.itemF = INT32_MIN;
         f.itemSD = INT32_MAX;
         f.itemFQ = -1;
         // Division and remainder keep the sign in each part, so this is written as V--31-18-1.
         f.itemV = -13118;
       },
       "", ""},
      {"numbers of more digits than the width",
       [](NewOrderRequestFields &f) {
         f.itemE = 1234567;
         f.itemF = 1;
         // 2147483647 gives 36, 47 and 214748, so the year part is wider than two digits:
         // V-3647214748.
         f.itemV = INT32_MAX;
       },
       "", ""},
      {"a time of 1:02:03 and a date of one digit each",
       [](NewOrderRequestFields &f) {
         f.itemE = 10203;
         f.itemV = 10101;
       },
       "", ""},
      {"a date below a year", [](NewOrderRequestFields &f) { f.itemV = 5; }, "", ""},
      {"a date of minus one", [](NewOrderRequestFields &f) { f.itemV = -1; }, "", ""},
  };
  for (const Case &c : cases) {
    // Starts with every byte zero, so a row only has to name the fields it sets.
    NewOrderRequestFields fields{};
    c.fill(fields);
    std::string expectedStation;
    const std::string expected = CustomerExtraWrittenByCopies(fields, c.textMember, c.station, expectedStation);
    NewOrderRequest request;
    // The struct's own bytes serve as the image, so its size has to be the one that FromImage
    // accepts.
    ASSERT_TRUE(request.FromImage(reinterpret_cast<const uint8_t *>(&fields), sizeof fields)) << c.name;
    // Has to follow the loading, which empties the text member.
    request.SetTextMember(c.textMember);
    EXPECT_EQ(request.FormatCustomerExtra(c.station), expected) << c.name;
    EXPECT_EQ(request.GetCustomerExtra(), expected) << c.name;
    // Writing also settles the station: one that was handed in is stored in the request. The text
    // written once more below must not change because of that.
    EXPECT_EQ(request.GetStation(), expectedStation) << c.name;
    // Written again, the text is the same.
    EXPECT_EQ(request.FormatCustomerExtra(c.station), expected) << c.name;
  }
}

} // namespace

} // namespace qel
