/*
 * Checks bond bookings from the plain functions up to the ticket window. The first tests run the
 * place, date, text and reading functions over tables of cases. BondBookingMessageTest then takes
 * an entry through record, request and dialect message, in that order, and parses the message back
 * to see what it carries. BondTicketTest works the ticket through a fake dialog surface, with
 * BondTestStation answering as both of the ticket's views and keeping what it is handed. The tests
 * that depend on today's date set the station's clock first, so their expected dates do not move
 * with the day of the run.
 */
#include "app/orders/windows/BondOrderOnTheStreet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/orders/windows/testing/FakeStreetBookingView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Sets year, month and day and leaves the other fields at their defaults. The clock tests add
// their hours with AdvanceMs on top, so they count on the time of day starting at midnight.
plat::SystemTime BondDay(int year, int month, int day) {
  plat::SystemTime date;
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  return date;
}

// Month and day are not padded, so 2 January 2027 reads "2027-1-2"; expected texts must be written
// the same way. The time of day is left out and needs its own check.
std::string BondDayText(const plat::SystemTime &date) {
  return std::to_string(date.wYear) + "-" + std::to_string(date.wMonth) + "-" + std::to_string(date.wDay);
}

// A code is the place's prefix followed by the number, given when the number has exactly the
// place's count of digits: Euroclear turns 12345 into ECLR12345 and refuses 1234. DTC has no
// prefix, so 1234 stands alone.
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
    // Stops the test here on an unknown place, because the next line dereferences the pointer.
    ASSERT_NE(place, nullptr);
    const std::optional<std::string> code = BondSettlementCode(*place, c.number);
    if (c.code)
      EXPECT_EQ(code, std::optional<std::string>(c.code));
    else
      EXPECT_FALSE(code);
  }
  // The blank entry and a name in the wrong case both find nothing: the match is on the list's
  // exact spelling.
  EXPECT_EQ(FindBondSettlementPlace(" "), nullptr);
  EXPECT_EQ(FindBondSettlementPlace("dtc"), nullptr);
  EXPECT_EQ(std::string(FindBondSettlementPlace("Euroclear")->refusal), "Please enter a valid Euroclear number.");

  // The limit is the most the box accepts, while BondSettlementCode wants exactly that length. For
  // a named place the two figures must agree, or a valid number could not be typed.
  const std::pair<const char *, int> limits[] = {{"DTC", 4}, {"Euroclear", 5}, {"Clearstream", 5},
                                                 {"FRB", 9}, {"Mexico", 9},    {" ", 9}};
  for (const auto &[place, limit] : limits)
    EXPECT_EQ(BondSettlementNumberLimit(place), limit) << place;
}

TEST(BondOrderOnTheStreetTest, DatesAreNewYorkDaysAndTheDefaultSettlementMayFallOnAWeekend) {
  // Has to exist before the first date call, as BondNewYorkToday reads the clock set through it.
  testkit::StationEnv env;
  // 02:30 UTC on Thursday the 17th is still Wednesday the 16th in New York.
  env.clock.SetUtc(BondDay(2026, 12, 17));
  // 150 minutes past midnight UTC is 21:30 the evening before in New York, five hours behind in
  // December. A date taken from UTC would give the 17th and fail here.
  env.clock.AdvanceMs(150ull * 60 * 1000);
  const plat::SystemTime today = BondNewYorkToday();
  EXPECT_EQ(BondDayText(today), "2026-12-16");
  // The clock stands at 21:30 in New York, so a zero hour shows that the time of day was dropped.
  EXPECT_EQ(today.wHour, 0);
  // 16 plus 3 is Saturday the 19th. The default is not moved to a weekday; the weekend is refused
  // when the ticket is sent.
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
  // The three days are calendar days, with weekends counted: Friday the 18th settles on Monday the
  // 21st. From 27 February 2028 the count runs 28, 29, 1 March.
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

// The expected texts fix the order of the items as well as their form, so moving an item in the
// booking text breaks this test.
TEST(BondOrderOnTheStreetTest, BookingTextWritesAmountsAsNumbersOrAsTyped) {
  BondBookingFacts facts;
  facts.faceValue = 1000000;
  facts.accruedInterest = "1234.5";
  facts.yield = "4.500";
  // Zero is not above 0, so the markup is written as typed, "MU-0", and not "MU-0.00". The yield
  // of "4.500" is above 0 and comes out as "4.50": trimming stops at two decimals.
  facts.markup = "0";
  facts.settlementDate = BondDay(2026, 12, 21);
  facts.tradeDate = BondDay(2026, 12, 16);
  EXPECT_EQ(BondBookingText(facts), "FQ-1000000.00 AI-1234.50 SD-261221 TD-261216 YL-4.50 MU-0");

  facts.faceValue = 250000.5;
  // The separators go and the cents are rounded: 1,234,567.891 becomes 1234567.89. "N/A" is no
  // number, so the yield passes through as typed.
  facts.accruedInterest = "1,234,567.891";
  facts.yield = "N/A";
  facts.markup = std::nullopt; // "Riskless Principal" not checked
  facts.currency = "EUR";
  EXPECT_EQ(BondBookingText(facts), "FQ-250000.50 AI-1234567.89 SD-261221 TD-261216 YL-N/A O-EUR");

  // A markup left empty writes no item; a value at or below 0 stays as typed.
  facts.markup = "";
  // The minus sign stays because the value is written as typed, which gives the double hyphen in
  // "AI--0.25". The yield below has seven decimals and is rounded to six, 0.123457.
  facts.accruedInterest = "-0.25";
  facts.yield = "0.1234567";
  facts.currency.clear();
  EXPECT_EQ(BondBookingText(facts), "FQ-250000.50 AI--0.25 SD-261221 TD-261216 YL-0.123457");
}

// An empty result means the value may go. The label is put into the sentence, so the trader sees
// which box is meant.
TEST(BondOrderOnTheStreetTest, TypedAmountsThatWouldBreakTheirItemAreRefused) {
  EXPECT_EQ(BondBookingValueRefusal("Accrued Int", "12.5"), "");
  // Blanks separate the items of the booking text: "AI-1 2" would read as the item "AI-1" and a
  // stray word "2".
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
  // The whole part must lie between 1 and 2147483647, the largest 32-bit signed quantity, so 0.5
  // and 2147483648 are both refused. Blanks around the number and thousands separators are
  // accepted; an exponent such as 1e9 is not, and "12abc" is not read as 12.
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
  // An accepted price is written with seven decimals, so 99.12345678 is rounded to 99.1234568.
  // Blanks alone count as an empty box and give "Missing Price.", while zero, a negative or other
  // text is an error in the field. A refused price leaves the price text empty.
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
  // Letters, digits and the signs * @ # pass, and an empty CUSIP still makes a request. A quote
  // would end the attribute early, so it gives no request, as do a blank, a hyphen and a line end.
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
    const std::optional<RouterWireMessage> request = SecurityInfoRequest(c.cusip);
    if (!c.text) {
      EXPECT_FALSE(request) << c.cusip;
      continue;
    }
    // Must hold before the lines below dereference the optional.
    ASSERT_TRUE(request) << c.cusip;
    EXPECT_EQ(request->destination, "FIX-ME");
    EXPECT_EQ(request->kind, 'X');
    EXPECT_EQ(request->text, c.text);
  }
}

// Entry and Request are the first two steps towards a message, kept apart so that a test can
// change the entry in between.
class BondBookingMessageTest : public ::testing::Test {
protected:
  // Besides returning the entry, it stores the booking text in the fixture's bookingText, so call
  // it before reading that member. An empty descr gives the booking text alone, without a leading
  // blank.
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
    // Taken through ReadBondPrice, so the entry carries "101.5000000", the form the ticket's price
    // has, and not the typed text.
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

  // The text made by the last call of Entry; it does not follow a customerExtra that a test
  // replaces afterwards.
  std::string bookingText;
};

TEST_F(BondBookingMessageTest, TheMessageCarriesTheWholeSettlementCodeAndTheBookingItems) {
  struct Case {
    const char *contra;
    const char *recordContra;
  };
  // The record keeps four characters of the contra: ECLR12345 is cut to ECLR, while RUZA fits
  // whole. The message must carry the whole code in both cases.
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
    // The code is passed beside the request because the record the request was read from holds
    // just its first four characters.
    const BondBookingMessage message = FormatBondBookingMessage(request, c.contra, "7");
    ASSERT_EQ(message.refusal, "");
    dov::CZovevFIX parsed(dov::CZovevFIX::kOrder);
    ASSERT_GT(parsed.Parse(message.text, false), 0) << message.text;
    EXPECT_STREQ(parsed.GetFieldText(dov::tag::kFirmCode), c.contra);
    EXPECT_STREQ(parsed.GetFieldText(dov::tag::kDeliverToCompID), "DOV");
    EXPECT_STREQ(parsed.GetFieldText(dov::tag::kSymbol), "037833100");
    EXPECT_EQ(parsed.GetFieldInt(dov::tag::kOrderQty), 1000000);
    EXPECT_DOUBLE_EQ(parsed.GetFieldDouble(dov::tag::kPrice), 101.5);
    // A blank is put at both ends so that each item can be looked for as a whole word, the first
    // and last included. Without it, "MU-0.25" would also be found inside "MU-0.251".
    const std::string extra = " " + std::string(parsed.GetCustomerExtra()) + " ";
    for (const char *item :
         {"HOLD", "FQ-1000000.00", "SD-261221", "AI-1234.50", "TD-261216", "YL-4.50", "MU-0.25", "O-EUR"})
      EXPECT_NE(extra.find(std::string(" ") + item + " "), std::string::npos) << item << " in" << extra;

    // The send path gets the text unchanged, along with side, quantity, symbol and price as
    // separate values. Both must describe the same order, so they are checked against the same
    // entry.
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
  // None of the three amounts is a number, so they go into the text at full length. The
  // description takes 36 characters and the booking text 107, which with the blank between them
  // makes 144, far over the 95.
  facts.accruedInterest = "ACCRUEDINTERESTTEXTLONG";
  facts.yield = "YIELDTEXTTHATISLONGTOO";
  facts.markup = "MARKUPTEXTTHATISLONG";
  facts.settlementDate = BondDay(2026, 12, 21);
  facts.tradeDate = BondDay(2026, 12, 16);
  const std::string text = BondBookingText(facts);
  BondBookingEntry entry = Entry("", "RUZA");
  // Replaces the extra that Entry built, so the check below must be given the local text and not
  // the fixture's bookingText.
  entry.customerExtra = "WORD1 WORD2 WORD3 WORD4 WORD5 WORD6X " + text;
  // Building the request does not report the lost items; BondBookingItemsLost finds them by
  // comparing the request with the text. It therefore has to run before a message is formatted
  // from the request.
  const NewOrderRequest request = Request(entry);
  EXPECT_EQ(BondBookingItemsLost(request, text),
            "The booking's items do not fit in the order.  Shorten the Descr. text.");
}

// The station as the bond ticket's tests answer it.
class BondTestStation : public FakeStreetBookingView, public BondBookingView {
public:
  // The ticket tests rely on these answers: ACC1 is the account a new ticket shows, the CUSIP
  // 912828XG0 switches it to TREAS, GHOST is refused, and the capacity 'P' turns up in the sent
  // message. They are set after SetUpBondDesk so that they stand over what it sets.
  BondTestStation() {
    SetUpBondDesk();
    customerChoices = {"ACC1", "BONDS"};
    overrides = {{"912828XG0", "TREAS"}};
    unknownAccounts = {"GHOST"};
    customerCapacity = 'P';
  }

  int SendMessageToRouter(SendRequest request) override {
    sends.push_back(std::move(request));
    return sendResult;
  }
  // Kept as the outbox writes it.
  int SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) override {
    // Runs the real request builder, so a CUSIP it refuses adds nothing to texts and the tests can
    // count what would have gone out.
    const std::optional<RouterWireMessage> message = SecurityInfoRequest(request.cusip);
    if (!message)
      return RouterOutbox::kRefused;
    texts.push_back(*message);
    return 0;
  }
  void ErrBox(const std::string &text, const std::string &) override { errBoxes.push_back(text); }

  int sendResult = 1;
  std::vector<SendRequest> sends;
  std::vector<RouterWireMessage> texts;
  std::vector<std::string> errBoxes;
};

class BondTicketTest : public ::testing::Test {
protected:
  BondTicketTest() {
    fakes.services.SetLoop(&loop);
    // Wednesday 16 December 2026, 15:00 in New York.
    env.clock.SetUtc(BondDay(2026, 12, 16));
    // 20:00 UTC is 15:00 in New York, so both places have the same date and the ticket tests do
    // not depend on the conversion.
    env.clock.AdvanceMs(20ull * 3600 * 1000);
  }

  // A ticket on the desktop; the surface the user works.
  plat::FakeSurface &Open() {
    // Nobody owns the ticket: with auto-delete on, it deletes itself when its window goes. The
    // tests end it with DestroyWindow and must not use the pointer afterwards, nor after a send
    // that closed the ticket, until Open sets it again.
    ticket = new CBondOrderOnTheStreet(fakes.services, RolesOf(station), station);
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create(0));
    plat::FakeSurface *surface = fakes.dialogs.OpenSurface(CBondOrderOnTheStreet::kIdd);
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // Everything a booking needs, typed: a buy of a million face value of a
  // CUSIP, contra RUZA, settling on Monday the 21st.
  void FillGood(plat::FakeSurface &s) {
    s.Click(CBondOrderOnTheStreet::kBuy);
    s.Type(CBondOrderOnTheStreet::kFaceValue, "1,000,000");
    s.Type(CBondOrderOnTheStreet::kCusip, "037833100");
    // Leaving the box is what sends the security-information request and defaults the account;
    // typing alone does not stand in for it.
    s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
    s.Type(CBondOrderOnTheStreet::kPrice, "101.5");
    s.Type(CBondOrderOnTheStreet::kAccrued, "1234.5");
    s.Type(CBondOrderOnTheStreet::kYield, "4.500");
    s.Type(CBondOrderOnTheStreet::kExtra, "HOLD");
    s.Choose(CBondOrderOnTheStreet::kContra, 1);
    // Without this date the box keeps its default, Saturday the 19th, and validation refuses the
    // booking.
    s.EnterDateTime(CBondOrderOnTheStreet::kSettlementDate, BondDay(2026, 12, 21));
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const plat::ShownPrompt &box : fakes.prompt.shown())
      out.push_back(box.text);
    return out;
  }

  // The order of these members matters: the loop is built on the clock in env, and the scoped
  // prompt on the one in fakes. Members are built from top to bottom and destroyed in reverse, so
  // each outlives what uses it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService scopedPrompt{fakes.prompt};
  BondTestStation station;
  CBondOrderOnTheStreet *ticket = nullptr;
};

TEST_F(BondTicketTest, StartsOnTheSettingsWithTheSettlementThreeDaysAfterTodayInNewYork) {
  // The settings go in before Open, because the ticket fills its lists and labels from them as it
  // starts.
  station.ini[{"OrderOnTheStreet", "ContraBrokerList"}] = "RUZA|ABCD";
  station.ini[{"Input", "5LetterExtraCustDescription"}] = "Memo";
  plat::FakeSurface &s = Open();
  EXPECT_EQ(s.GetTitle(), "Bond Order on the Street");
  ASSERT_EQ(s.GetCount(CBondOrderOnTheStreet::kContra), 2);
  EXPECT_EQ(s.GetItemText(CBondOrderOnTheStreet::kContra, 0), "");
  EXPECT_EQ(s.GetItemText(CBondOrderOnTheStreet::kContra, 1), "RUZA");
  EXPECT_EQ(s.GetCurSel(CBondOrderOnTheStreet::kContra), 0);
  const std::vector<std::string> places = {" ", "DTC", "Euroclear", "Clearstream", "FRB", "Mexico"};
  ASSERT_EQ(s.GetCount(CBondOrderOnTheStreet::kPlace), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(s.GetItemText(CBondOrderOnTheStreet::kPlace, i), places[static_cast<size_t>(i)]);
  // No place is selected on a new ticket, not even the blank entry at index 0. Choosing a contra
  // broker later does select index 0, so code that reads the place has to treat both as no place.
  EXPECT_EQ(s.GetCurSel(CBondOrderOnTheStreet::kPlace), -1);
  plat::SystemTime trade;
  plat::SystemTime settles;
  ASSERT_TRUE(s.GetDateTime(CBondOrderOnTheStreet::kTradeDate, trade));
  ASSERT_TRUE(s.GetDateTime(CBondOrderOnTheStreet::kSettlementDate, settles));
  EXPECT_EQ(BondDayText(trade), "2026-12-16");
  EXPECT_EQ(BondDayText(settles), "2026-12-19");
  EXPECT_FALSE(s.IsEnabled(CBondOrderOnTheStreet::kTradeDate));
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kExtraLabel), "Memo");
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kAccount), "ACC1");
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kBranch), "ABC");
  EXPECT_FALSE(s.IsEnabled(CBondOrderOnTheStreet::kMarkup));
  // Checking the box enables the markup, which then reads "0". If the trader leaves it so, the
  // booking carries "MU-0".
  s.Click(CBondOrderOnTheStreet::kRisklessPrincipal);
  EXPECT_TRUE(s.IsEnabled(CBondOrderOnTheStreet::kMarkup));
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kMarkup), "0");
  ticket->DestroyWindow();

  station.canTradeAccounts = false;
  station.ini[{"Input", "ShowExtraCustomerField"}] = "0";
  plat::FakeSurface &narrow = Open();
  EXPECT_FALSE(narrow.IsVisible(CBondOrderOnTheStreet::kBranch));
  EXPECT_FALSE(narrow.IsVisible(CBondOrderOnTheStreet::kExtra));
  ticket->DestroyWindow();
}

TEST_F(BondTicketTest, PlaceAndContraResetEachOtherAndThePlaceLimitsTheNumber) {
  plat::FakeSurface &s = Open();
  // A booking has one contra code, from either the settlement place or the contra broker. Choosing
  // one therefore puts the other back to its blank entry.
  s.Choose(CBondOrderOnTheStreet::kContra, 1);
  s.Choose(CBondOrderOnTheStreet::kPlace, 2); // Euroclear
  EXPECT_EQ(s.GetCurSel(CBondOrderOnTheStreet::kContra), 0);
  s.Type(CBondOrderOnTheStreet::kSettlementNumber, "1234567");
  // Seven digits were typed and five stay, the Euroclear length.
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kSettlementNumber), "12345");
  // A new place empties the number, since the five digits for Euroclear cannot be a DTC number of
  // four.
  s.Choose(CBondOrderOnTheStreet::kPlace, 1); // DTC
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kSettlementNumber), "");
  s.Type(CBondOrderOnTheStreet::kSettlementNumber, "1234567");
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kSettlementNumber), "1234");
  s.Choose(CBondOrderOnTheStreet::kContra, 1);
  EXPECT_EQ(s.GetCurSel(CBondOrderOnTheStreet::kPlace), 0);
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kSettlementNumber), "");
  ticket->DestroyWindow();
}

TEST_F(BondTicketTest, LeavingTheCusipBoxAsksTheRouterAndDefaultsTheAccount) {
  plat::FakeSurface &s = Open();
  // An empty box is asked about as well; it gives the first of the two requests counted below.
  s.Type(CBondOrderOnTheStreet::kCusip, "");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  s.Type(CBondOrderOnTheStreet::kCusip, "912828XG0");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kAccount), "TREAS");
  // The quote makes the request builder refuse the text, so the count stays at two after three
  // departures from the box.
  s.Type(CBondOrderOnTheStreet::kCusip, "9128\"/><X");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  ASSERT_EQ(station.texts.size(), 2u);
  EXPECT_EQ(station.texts[0].text, "<SecurityInfoReq Cusip=\"\"/>");
  EXPECT_EQ(station.texts[1].text, "<SecurityInfoReq Cusip=\"912828XG0\"/>");
  EXPECT_EQ(station.texts[1].destination, "FIX-ME");
  // An account the trader chose stays.
  s.Choose(CBondOrderOnTheStreet::kAccount, 1);
  s.Type(CBondOrderOnTheStreet::kCusip, "037833100");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  EXPECT_EQ(s.GetText(CBondOrderOnTheStreet::kAccount), "BONDS");
  ticket->DestroyWindow();
}

TEST_F(BondTicketTest, ARefusedBookingSaysWhyAndSendsNothing) {
  using T = CBondOrderOnTheStreet;
  struct Case {
    const char *name;
    // Runs on a ticket that is otherwise ready to send, so the message shown comes from this one
    // change.
    std::function<void(plat::FakeSurface &)> spoil;
    // Null marks the case without a side, which the loop handles apart and expects to say "Missing
    // Instruction."
    const char *box;
    int focus; // 0: not checked
  };
  const Case cases[] = {
      {"no side", [](plat::FakeSurface &s) { s.SetCheck(T::kBuy, plat::kBstUnchecked); }, nullptr, 0},
      {"bad branch", [](plat::FakeSurface &s) { s.Type(T::kBranch, "AB-C"); },
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", T::kBranch},
      {"no face value", [](plat::FakeSurface &s) { s.Type(T::kFaceValue, "0"); }, "Bad Quantity.", T::kFaceValue},
      {"no CUSIP", [](plat::FakeSurface &s) { s.Type(T::kCusip, " "); }, "Missing Symbol.", T::kCusip},
      {"no price", [](plat::FakeSurface &s) { s.Type(T::kPrice, ""); }, "Missing Price.", T::kPrice},
      {"zero price", [](plat::FakeSurface &s) { s.Type(T::kPrice, "0"); }, "Error in Price Field.", T::kPrice},
      {"unknown customer", [](plat::FakeSurface &s) { s.Type(T::kAccount, "GHOST"); }, "Customer not added.", 0},
      {"no accrued interest", [](plat::FakeSurface &s) { s.Type(T::kAccrued, " "); }, "Please enter Accrued Interest.",
       T::kAccrued},
      {"accrued interest breaking the text", [](plat::FakeSurface &s) { s.Type(T::kAccrued, "12\"/>"); },
       "The Accrued Int may not hold a line end, a control character, '\"', '<' or '>'.", T::kAccrued},
      {"no yield", [](plat::FakeSurface &s) { s.Type(T::kYield, ""); }, "Please enter Yield to Maturity.", T::kYield},
      {"riskless without markup",
       [](plat::FakeSurface &s) {
         // The click has to come first: it enables the markup box and leaves "0" in it, which
         // would pass as a markup until it is emptied.
         s.Click(T::kRisklessPrincipal);
         s.Type(T::kMarkup, "");
       },
       "Please enter markup-markdown .", T::kMarkup},
      {"settling on a Saturday",
       [](plat::FakeSurface &s) { s.EnterDateTime(T::kSettlementDate, BondDay(2026, 12, 19)); },
       CBondOrderOnTheStreet::kWeekendSettlement, 0},
      {"a short Euroclear number",
       [](plat::FakeSurface &s) {
         // The place goes before the number, since choosing a place clears the number box.
         s.Choose(T::kPlace, 2);
         s.Type(T::kSettlementNumber, "1234");
       },
       "Please enter a valid Euroclear number.", T::kSettlementNumber},
      {"blank place, empty contra", [](plat::FakeSurface &s) { s.Choose(T::kContra, 0); },
       "Orders on the street require a 4 character Contra Broker", T::kContra},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The prompts are shared by all cases; clearing them keeps an earlier case's message from
    // being taken for this one's.
    fakes.prompt.Clear();
    plat::FakeSurface &s = Open();
    FillGood(s);
    c.spoil(s);
    if (!c.box) // the side cannot be unset by a click
      ticket->m_strSide.clear();
    s.Click(T::kSend);
    // A refused ticket stays open with its boxes. The lines below still read the surface and
    // destroy the ticket, so the test stops here if it closed.
    ASSERT_FALSE(s.destroyed());
    const std::vector<std::string> boxes = Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), c.box ? c.box : "Missing Instruction.");
    if (c.focus) {
      EXPECT_EQ(s.GetFocus(), c.focus);
    }
    EXPECT_TRUE(station.sends.empty());
    ticket->DestroyWindow();
  }
}

TEST_F(BondTicketTest, ABookingGoesToTheSendPathWholeAndTheTicketEndsUnlessKeptOpen) {
  plat::FakeSurface &s = Open();
  FillGood(s);
  // Choosing Euroclear puts the contra broker RUZA from FillGood back to blank, so the message
  // carries ECLR12345.
  s.Choose(CBondOrderOnTheStreet::kPlace, 2);
  s.Type(CBondOrderOnTheStreet::kSettlementNumber, "12345");
  s.Click(CBondOrderOnTheStreet::kRisklessPrincipal);
  s.Type(CBondOrderOnTheStreet::kCurrency, "EUR");
  s.Click(CBondOrderOnTheStreet::kSend);
  EXPECT_TRUE(s.destroyed());
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  ASSERT_EQ(station.sends.size(), 1u);
  const SendRequest &send = station.sends[0];
  EXPECT_EQ(send.side, "BUY");
  EXPECT_EQ(send.quantity, 1000000);
  EXPECT_EQ(send.route, "MAN");
  EXPECT_EQ(send.customer, "ACC1");
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  ASSERT_GT(message.Parse(send.orderText, false), 0) << send.orderText;
  EXPECT_STREQ(message.GetFieldText(dov::tag::kFirmCode), "ECLR12345");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kDeliverToCompID), "DOV");
  EXPECT_STREQ(message.GetFieldText(dov::tag::kRule80A), "P");
  // Padded so that each item matches as a whole word: " MU-0 " must not be satisfied by an item
  // such as "MU-0.25".
  const std::string extra = " " + std::string(message.GetCustomerExtra()) + " ";
  for (const char *item : {"HOLD", "FQ-1000000.00", "SD-261221", "AI-1234.50", "TD-261216", "YL-4.50", "MU-0", "O-EUR"})
    EXPECT_NE(extra.find(std::string(" ") + item + " "), std::string::npos) << item << " in" << extra;
  EXPECT_EQ(station.customerChoicesAdded, std::vector<std::string>{"ACC1"});

  // Kept open: the ticket stays with what was typed; a declined confirmation
  // sends nothing.
  station.confirmOrderTransmit = true;
  station.confirmAnswer = false;
  // The first ticket deleted itself on sending, so it needs no DestroyWindow, and Open can reuse
  // the pointer.
  plat::FakeSurface &kept = Open();
  FillGood(kept);
  kept.Click(CBondOrderOnTheStreet::kKeepOpen);
  kept.Click(CBondOrderOnTheStreet::kSend);
  EXPECT_FALSE(kept.destroyed());
  EXPECT_EQ(station.confirmed.size(), 1u);
  // Still the one send from the first ticket: the trader was asked once, declined, and nothing was
  // added.
  EXPECT_EQ(station.sends.size(), 1u);
  EXPECT_EQ(kept.GetText(CBondOrderOnTheStreet::kCusip), "037833100");
  ticket->DestroyWindow();
}

} // namespace
} // namespace qel
