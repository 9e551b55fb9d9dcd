#include "app/orders/windows/BondOrderOnTheStreet.h"

#include <gtest/gtest.h>

#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/core/Clock.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

plat::SystemTime BondDay(int year, int month, int day) {
  plat::SystemTime date;
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  return date;
}

std::string BondDayText(const plat::SystemTime &date) {
  return std::to_string(date.wYear) + "-" + std::to_string(date.wMonth) + "-" + std::to_string(date.wDay);
}

TEST(BondOrderOnTheStreetTest, SettlementPlacesGiveTheirCodesOnlyForNumbersOfTheirLength) {
  struct Case {
    const char *place;
    const char *number;
    const char *code; // null: refused
  };
  const Case cases[] = {
      {"DTC", "1234", "1234"},
      {"DTC", "123", nullptr},
      {"Euroclear", "12345", "ECLR12345"},
      {"Euroclear", "1234", nullptr},
      {"Clearstream", "54321", "CEDE54321"},
      {"Clearstream", "543210", nullptr},
      {"FRB", "123456789", "USFW123456789"},
      {"Mexico", "987654321", "INDV987654321"},
      {"Mexico", "98765432", nullptr},
      // The box takes digits only; a pasted text does not pass either.
      {"Euroclear", "12 45", nullptr},
      {"DTC", "12\"4", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.place) + " " + c.number);
    const BondSettlementPlace *place = FindBondSettlementPlace(c.place);
    ASSERT_NE(place, nullptr);
    const std::optional<std::string> code = BondSettlementCode(*place, c.number);
    if (c.code)
      EXPECT_EQ(code, std::optional<std::string>(c.code));
    else
      EXPECT_FALSE(code);
  }
  EXPECT_EQ(FindBondSettlementPlace(" "), nullptr);
  EXPECT_EQ(FindBondSettlementPlace("dtc"), nullptr);
  EXPECT_EQ(std::string(FindBondSettlementPlace("Euroclear")->refusal), "Please enter a valid Euroclear number.");

  const std::pair<const char *, int> limits[] = {{"DTC", 4}, {"Euroclear", 5}, {"Clearstream", 5},
                                                 {"FRB", 9}, {"Mexico", 9},    {" ", 9}};
  for (const auto &[place, limit] : limits)
    EXPECT_EQ(BondSettlementNumberLimit(place), limit) << place;
}

TEST(BondOrderOnTheStreetTest, DatesAreNewYorkDaysAndTheDefaultSettlementMayFallOnAWeekend) {
  testkit::StationEnv env;
  // 02:30 UTC on Thursday the 17th is still Wednesday the 16th in New York.
  env.clock.SetUtc(BondDay(2026, 12, 17));
  env.clock.AdvanceMs(150ull * 60 * 1000);
  const plat::SystemTime today = BondNewYorkToday();
  EXPECT_EQ(BondDayText(today), "2026-12-16");
  EXPECT_EQ(today.wHour, 0);
  const plat::SystemTime settlement = DefaultBondSettlementDate(today);
  EXPECT_EQ(BondDayText(settlement), "2026-12-19");
  EXPECT_TRUE(IsWeekendDate(settlement));
  EXPECT_EQ(BondBookingDate(settlement), "261219");
  EXPECT_EQ(BondBookingDate(today), "261216");

  struct Case {
    plat::SystemTime trade;
    const char *settles;
    bool weekend;
  };
  const Case cases[] = {
      {BondDay(2026, 12, 14), "2026-12-17", false}, // Monday
      {BondDay(2026, 12, 18), "2026-12-21", false}, // Friday: over the weekend
      {BondDay(2026, 12, 17), "2026-12-20", true},  // Thursday: a Sunday
      {BondDay(2026, 12, 30), "2027-1-2", true},    // over the year's end
      {BondDay(2028, 2, 27), "2028-3-1", false},    // over a leap day
  };
  for (const Case &c : cases) {
    const plat::SystemTime settles = DefaultBondSettlementDate(c.trade);
    EXPECT_EQ(BondDayText(settles), c.settles) << BondDayText(c.trade);
    EXPECT_EQ(IsWeekendDate(settles), c.weekend) << c.settles;
  }
}

TEST(BondOrderOnTheStreetTest, BookingTextWritesAmountsAsNumbersOrAsTyped) {
  BondBookingFacts facts;
  facts.faceValue = 1000000;
  facts.accruedInterest = "1234.5";
  facts.yield = "4.500";
  facts.markup = "0";
  facts.settlementDate = BondDay(2026, 12, 21);
  facts.tradeDate = BondDay(2026, 12, 16);
  EXPECT_EQ(BondBookingText(facts), "FQ-1000000.00 AI-1234.50 SD-261221 TD-261216 YL-4.50 MU-0");

  facts.faceValue = 250000.5;
  facts.accruedInterest = "1,234,567.891";
  facts.yield = "N/A";
  facts.markup = std::nullopt; // "Riskless Principal" not checked
  facts.currency = "EUR";
  EXPECT_EQ(BondBookingText(facts), "FQ-250000.50 AI-1234567.89 SD-261221 TD-261216 YL-N/A O-EUR");

  // A markup left empty writes no item; a value at or below 0 stays as typed.
  facts.markup = "";
  facts.accruedInterest = "-0.25";
  facts.yield = "0.1234567";
  facts.currency.clear();
  EXPECT_EQ(BondBookingText(facts), "FQ-250000.50 AI--0.25 SD-261221 TD-261216 YL-0.123457");
}

TEST(BondOrderOnTheStreetTest, TypedAmountsThatWouldBreakTheirItemAreRefused) {
  EXPECT_EQ(BondBookingValueRefusal("Accrued Int", "12.5"), "");
  EXPECT_EQ(BondBookingValueRefusal("Accrued Int", "1 2"), "The Accrued Int may not hold a blank.");
  EXPECT_EQ(BondBookingValueRefusal("Yield To Maturity", "4\"/>"),
            "The Yield To Maturity may not hold a line end, a control character, '\"', '<' or '>'.");
  EXPECT_NE(BondBookingValueRefusal("Mark up / Mark down", "1\n2"), "");
}

TEST(BondOrderOnTheStreetTest, FaceValueAndPriceAreReadWhole) {
  struct FaceCase {
    const char *text;
    std::optional<double> value;
  };
  const FaceCase faces[] = {
      {"1000000", 1000000},         {"1,000,000", 1000000},       {" 500.75 ", 500.75},    {"0", std::nullopt},
      {"0.5", std::nullopt},        {"-100", std::nullopt},       {"12abc", std::nullopt}, {"", std::nullopt},
      {"2147483647", 2147483647.0}, {"2147483648", std::nullopt}, {"1e9", std::nullopt},
  };
  for (const FaceCase &c : faces)
    EXPECT_EQ(ReadBondFaceValue(c.text), c.value) << c.text;

  struct PriceCase {
    const char *text;
    const char *priceText;
    const char *refusal;
  };
  const PriceCase prices[] = {
      {"", "", "Missing Price."},          {"   ", "", "Missing Price."},        {"101.5", "101.5000000", ""},
      {"99.12345678", "99.1234568", ""},   {"1,001.25", "1001.2500000", ""},     {"0", "", "Error in Price Field."},
      {"-5", "", "Error in Price Field."}, {"MKT", "", "Error in Price Field."}, {"1.2.3", "", "Error in Price Field."},
  };
  for (const PriceCase &c : prices) {
    const BondPriceRead read = ReadBondPrice(c.text);
    EXPECT_EQ(read.priceText, c.priceText) << c.text;
    EXPECT_EQ(read.refusal, c.refusal) << c.text;
  }
}

TEST(BondOrderOnTheStreetTest, SecurityInfoIsAskedOnlyForCusipCharacters) {
  struct Case {
    const char *cusip;
    const char *text; // null: nothing sent
  };
  const Case cases[] = {
      {"", "<SecurityInfoReq Cusip=\"\"/>"},
      {"037833100", "<SecurityInfoReq Cusip=\"037833100\"/>"},
      {"US0378331005", "<SecurityInfoReq Cusip=\"US0378331005\"/>"},
      {"12*@#AB", "<SecurityInfoReq Cusip=\"12*@#AB\"/>"},
      {"037833100\"/><Order x=\"", nullptr},
      {"0378 33100", nullptr},
      {"0378-33100", nullptr},
      {"0378\n", nullptr},
  };
  for (const Case &c : cases) {
    const std::optional<RouterTextMessage> request = SecurityInfoRequest(c.cusip);
    if (!c.text) {
      EXPECT_FALSE(request) << c.cusip;
      continue;
    }
    ASSERT_TRUE(request) << c.cusip;
    EXPECT_EQ(request->destination, "FIX-ME");
    EXPECT_EQ(request->kind, 'X');
    EXPECT_EQ(request->text, c.text);
  }
}

class BondBookingMessageTest : public ::testing::Test {
protected:
  BondBookingEntry Entry(const std::string &descr, const std::string &contra) {
    BondBookingFacts facts;
    facts.faceValue = 1000000;
    facts.accruedInterest = "1234.5";
    facts.yield = "4.5";
    facts.markup = "0.25";
    facts.currency = "EUR";
    facts.settlementDate = BondDay(2026, 12, 21);
    facts.tradeDate = BondDay(2026, 12, 16);
    bookingText = BondBookingText(facts);
    BondBookingEntry entry;
    entry.side = "SL";
    entry.branch = "BR1";
    entry.cusip = "037833100";
    entry.faceValue = facts.faceValue;
    entry.priceText = ReadBondPrice("101.5").priceText;
    entry.account = "ACCT1";
    entry.capacity = 'A';
    entry.trader = "TRD";
    entry.customerExtra = descr.empty() ? bookingText : descr + " " + bookingText;
    entry.contraCode = contra;
    return entry;
  }
  NewOrderRequest Request(const BondBookingEntry &entry) {
    NewOrderRequest request;
    request.FromZovevOrder(BondBookingRecord(entry),
                           RequestSender{.traderId = "TRD", .station = "7", .branch = "BR1", .branches = {"BR1"}});
    return request;
  }

  std::string bookingText;
};

TEST_F(BondBookingMessageTest, TheMessageCarriesTheWholeSettlementCodeAndTheBookingItems) {
  struct Case {
    const char *contra;
    const char *recordContra;
  };
  const Case cases[] = {{"ECLR12345", "ECLR"}, {"USFW123456789", "USFW"}, {"RUZA", "RUZA"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.contra);
    const BondBookingEntry entry = Entry("HOLD", c.contra);
    const dov::ZovevOrder record = BondBookingRecord(entry);
    EXPECT_EQ(record.marketMakerId, c.recordContra);
    EXPECT_EQ(record.targetLocation, "MAN");
    EXPECT_EQ(record.destination, "DOV");
    EXPECT_EQ(record.tif, "DAY");

    NewOrderRequest request = Request(entry);
    EXPECT_EQ(BondBookingItemsLost(request, bookingText), "");
    // The settlement date is a whole number the request keeps; the face
    // value with its cents is no whole number and travels as written.
    EXPECT_EQ(request.Fields().itemSD, 261221);
    const BondBookingMessage message = FormatBondBookingMessage(request, c.contra, "7");
    ASSERT_EQ(message.refusal, "");
    dov::CZovevFIX parsed(dov::CZovevFIX::kOrder);
    ASSERT_GT(parsed.Parse(message.text, false), 0) << message.text;
    EXPECT_STREQ(parsed.GetFieldText(dov::tag::kFirmCode), c.contra);
    EXPECT_STREQ(parsed.GetFieldText(dov::tag::kDeliverToCompID), "DOV");
    EXPECT_STREQ(parsed.GetFieldText(dov::tag::kSymbol), "037833100");
    EXPECT_EQ(parsed.GetFieldInt(dov::tag::kOrderQty), 1000000);
    EXPECT_DOUBLE_EQ(parsed.GetFieldDouble(dov::tag::kPrice), 101.5);
    const std::string extra = " " + std::string(parsed.GetCustomerExtra()) + " ";
    for (const char *item :
         {"HOLD", "FQ-1000000.00", "SD-261221", "AI-1234.50", "TD-261216", "YL-4.50", "MU-0.25", "O-EUR"})
      EXPECT_NE(extra.find(std::string(" ") + item + " "), std::string::npos) << item << " in" << extra;

    const SendRequest send = BondBookingSendRequest(request, message.text);
    EXPECT_EQ(send.orderText, message.text);
    EXPECT_EQ(send.side, "SL");
    EXPECT_EQ(send.quantity, 1000000);
    EXPECT_EQ(send.symbol, "037833100");
    EXPECT_EQ(send.customer, "ACCT1");
    EXPECT_EQ(send.route, "MAN");
    EXPECT_EQ(send.timeInForce, "DAY");
    EXPECT_EQ(send.branch, "BR1");
    EXPECT_DOUBLE_EQ(send.priceNumber, 101.5);
    EXPECT_EQ(send.rateLimitFlag, 1);
    EXPECT_FALSE(send.creditCheck);
    EXPECT_TRUE(send.limitCheck);
    EXPECT_FALSE(send.sideCheck);
    EXPECT_FALSE(send.modification);
  }
}

TEST_F(BondBookingMessageTest, ABookingWhoseItemsDoNotFitIsRefusedNotCut) {
  // The request's free text holds 95 characters: a long description and
  // long amounts leave no room for the last booking items.
  BondBookingFacts facts;
  facts.faceValue = 1000;
  facts.accruedInterest = "ACCRUEDINTERESTTEXTLONG";
  facts.yield = "YIELDTEXTTHATISLONGTOO";
  facts.markup = "MARKUPTEXTTHATISLONG";
  facts.settlementDate = BondDay(2026, 12, 21);
  facts.tradeDate = BondDay(2026, 12, 16);
  const std::string text = BondBookingText(facts);
  BondBookingEntry entry = Entry("", "RUZA");
  entry.customerExtra = "WORD1 WORD2 WORD3 WORD4 WORD5 WORD6X " + text;
  const NewOrderRequest request = Request(entry);
  EXPECT_EQ(BondBookingItemsLost(request, text),
            "The booking's items do not fit in the order.  Shorten the Descr. text.");
}

} // namespace
} // namespace qel
