/*
 * Pins down the street booking rules from typed text to send arguments. The first two tests run
 * tables of inputs through the broker list parser and the field checks, with no state shared
 * between rows. The last test follows one booking the way a ticket sends it: the fields fill a
 * dov::ZovevOrder, the record becomes a NewOrderRequest, and the request yields its NewOrderArgs.
 */
#include "app/orders/windows/StreetBookingRules.h"

#include <gtest/gtest.h>

#include "libdov/dialect/ZovevOrder.h"

namespace qel {
namespace {

// An entry counts only once its closing bar is seen, so the tail of "RUZA|ABCD" is dropped, while
// a lone "|" closes one empty entry. Long entries are cut: 40 X's come back as 31.
TEST(StreetBookingRulesTest, BrokerListsTakeOnlyBarTerminatedEntries) {
  struct Case {
    std::string setting;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"RUZA|", {"RUZA"}},
      {"RUZA", {}},
      {"RUZA|ABCD", {"RUZA"}},
      {"RUZA|ABCD|", {"RUZA", "ABCD"}},
      {"", {}},
      {"|", {""}},
      {std::string(40, 'X') + "|", {std::string(31, 'X')}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseStreetBrokerList(c.setting), c.entries) << c.setting;
}

// nullopt means the field is accepted; otherwise the exact refusal text must match. The rows sit
// on both sides of the length limits: a symbol of 19 passes and 20 is refused, an account of 20
// passes and 21 is refused.
TEST(StreetBookingRulesTest, FieldChecksAnswerTheirTexts) {
  struct Case {
    const char *what;
    std::optional<std::string> refusal;
    std::optional<std::string> expected;
  };
  // Held as a std::string so that the "foreign bad" row can append its second text with +.
  const std::string invalidSymbol = street_text::kInvalidSymbol;
  const Case cases[] = {
      {"branch ok", CheckStreetBranch("NY01"), std::nullopt},
      {"branch empty", CheckStreetBranch(""), street_text::kNoBranch},
      {"branch long", CheckStreetBranch("NY012"), street_text::kBranchTooLong},
      {"branch sign", CheckStreetBranch("N_1"), street_text::kInvalidBranch},
      {"symbol ok", CheckStreetSymbol("BRK A"), std::nullopt},
      {"symbol empty", CheckStreetSymbol(""), street_text::kMissingSymbol},
      {"symbol 19", CheckStreetSymbol(std::string(19, 'A')), std::nullopt},
      {"symbol 20", CheckStreetSymbol(std::string(20, 'A')), street_text::kSymbolTooLong},
      {"symbol dot", CheckStreetSymbol("BRK.A"), invalidSymbol},
      {"foreign ok", CheckStreetSymbol("VOD-L.A/B&*"), std::nullopt},
      {"foreign bad", CheckStreetSymbol("VOD-L#"), invalidSymbol + street_text::kForeignSymbol},
      {"account ok", CheckStreetAccount("AB_1-2"), std::nullopt},
      {"account empty", CheckStreetAccount(""), street_text::kMissingCustomer},
      {"account 20", CheckStreetAccount(std::string(20, 'A')), std::nullopt},
      {"account 21", CheckStreetAccount(std::string(21, 'A')), street_text::kCustomerTooLong},
      {"account dot", CheckStreetAccount("AB.C"), street_text::kInvalidCustomer},
      {"brokers ok", CheckStreetBrokers("RUZA", "DOV"), std::nullopt},
      {"contra short", CheckStreetBrokers("RUZ", "DOV"), street_text::kContraBroker},
      {"contra long", CheckStreetBrokers("RUZAA", "DOV"), street_text::kContraBroker},
      {"no clearing", CheckStreetBrokers("RUZA", ""), street_text::kClearingBroker},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.refusal, c.expected) << c.what;
}

TEST(StreetBookingRulesTest, RecordBecomesARouteManRequestWithBrokers) {
  dov::ZovevOrder record;
  record.sequence = 99; // cleared by the fill
  FillStreetBookingRecord(record, {.branch = "NY01",
                                   .side = "SSHRT",
                                   .quantity = 300,
                                   .symbol = "IBM",
                                   .priceText = "MKT CLO",
                                   .tif = "DAY",
                                   .account = "ACC1",
                                   .deliverTo = "GSCOLONG",
                                   .contra = "RUZA",
                                   .customerExtra = "O-EUR"});
  EXPECT_EQ(record.sequence, 0);
  // The record keeps seven of the eight characters of "GSCOLONG", and the request built from it
  // carries on only "GSC".
  EXPECT_EQ(record.destination, "GSCOLON");
  NewOrderRequest request;
  request.FromZovevOrder(record, {.traderId = "TRD", .station = "ST1"});
  EXPECT_EQ(request.GetRoute(), "MAN");
  EXPECT_STREQ(request.Fields().deliverTo, "GSC");
  EXPECT_STREQ(request.Fields().fourDigitCode, "RUZA");
  EXPECT_EQ(request.GetCustomer(), "ACC1");
  EXPECT_EQ(request.GetSideText(), "SSHRT");
  EXPECT_EQ(request.GetQuantity(), 300);
  EXPECT_EQ(request.GetSymbol(), "IBM");
  // The booking sets no such flag itself; it follows from the price text "MKT CLO".
  EXPECT_TRUE(request.HasFlag(kReqMarketOnClose));
  EXPECT_EQ(request.GetBranch(), "NY01");

  const NewOrderArgs args = StreetBookingSendArgs(request);
  EXPECT_EQ(args.route, "MAN");
  EXPECT_EQ(args.rateLimitFlag, 1);
  EXPECT_TRUE(args.creditCheck && args.limitCheck);
  EXPECT_TRUE(args.infoTime.empty() && args.infoSource.empty());
}

} // namespace
} // namespace qel
