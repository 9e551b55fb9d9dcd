/*
 * Checks how a NewOrderRequest turns into the router's order message, how it is filled from an
 * order record, and what security key it gives. For the outgoing direction a request passes
 * through ToZovevOrder into a record and from there through LoadFromZovevOrder into a FIX message,
 * so one tag check covers both steps. Cases start from the same plain stock order and change only
 * what they are about. The key test runs on a fixed clock, because an option without a year takes
 * its year from today's date.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The order message the router would get for a request.
struct SentMessage {
  // The conversion runs once, here; changing the request later does not touch this record or
  // message. "ST1" is the sending station, which shows up as the S-ST1 item at the end of tag
  // 11000.
  explicit SentMessage(NewOrderRequest &request) {
    request.ToZovevOrder(record, "ST1");
    message.LoadFromZovevOrder(record);
  }
  std::string Tag(int tag) const {
    const char *text = message.GetField(tag);
    return text ? text : "<none>";
  }
  dov::ZovevOrder record;
  dov::CZovevFIX message;
};

// A complete limit order for a stock, with no option flag and no second price. The expected values
// below depend on this: a case that changes one field sees the effect of that field alone.
NewOrderRequest StockBuy() {
  NewOrderRequest request;
  request.SetBranch("BR1");
  request.SetSideText("BUY");
  request.SetQuantity(100);
  request.SetSymbol("IBM");
  request.SetTimeInForce("DAY");
  request.SetCustomer("ACC");
  request.SetPriceText("25.5");
  request.SetRoute("EDGX");
  return request;
}

TEST(NewOrderRequestConversionsTest, FieldsReachTheirTags) {
  // Some rows pin down widths: the same customer of 21 characters gives 20 in tag 115 but 19 in
  // tag 1, and a symbol of 30 gives 19 in tag 55. Others pin down which setting wins: cash
  // together with next day gives "1" in tag 63, next day alone "2", and five seller days give "8"
  // there with the 5 in tag 287.
  struct Case {
    const char *name;
    void (*fill)(NewOrderRequest &);
    int tag;
    const char *value;
  } const kCases[] = {
      {"NY exchange", [](NewOrderRequest &r) { r.SetPrimaryExchange("NY"); }, 207, "NY"},
      {"A exchange", [](NewOrderRequest &r) { r.SetPrimaryExchange("A"); }, 207, "A"},
      {"Q exchange", [](NewOrderRequest &r) { r.SetPrimaryExchange("Q"); }, 207, "<none>"},
      {"B exchange", [](NewOrderRequest &r) { r.SetPrimaryExchange("B"); }, 207, "<none>"},
      {"R exchange", [](NewOrderRequest &r) { r.SetPrimaryExchange("R"); }, 207, "<none>"},
      {"account 115", [](NewOrderRequest &r) { r.SetCustomer("123456789012345678901"); }, 115, "12345678901234567890"},
      {"account 1", [](NewOrderRequest &r) { r.SetCustomer("123456789012345678901"); }, 1, "1234567890123456789"},
      {"symbol", [](NewOrderRequest &r) { r.SetSymbol("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"); }, 55, "ABCDEFGHIJKLMNOPQRS"},
      {"route", [](NewOrderRequest &r) { r.SetRoute("DEFAULT"); }, 143, "DEFAULT"},
      {"booth message", [](NewOrderRequest &r) { r.SetBoothMessage("CALL DESK"); }, 10026, "CALL DESK"},
      {"booth id", [](NewOrderRequest &r) { r.SetBoothID("B12"); }, 5152, "B12"},
      {"routing code", [](NewOrderRequest &r) { r.SetRoutingID("OVR"); }, 217, "OVR"},
      {"basket without trader", [](NewOrderRequest &r) { r.SetBasketID("AB"); }, 7468, "AB"},
      {"trader", [](NewOrderRequest &r) { r.SetTrader("TRADER1"); }, 116, "TRADER1"},
      {"exec broker", [](NewOrderRequest &r) { r.SetExecBroker("GS"); }, 76, "GS"},
      {"3 marker", [](NewOrderRequest &r) { r.SetMark3(1); }, 10031, "1"},
      {"no 3 marker", [](NewOrderRequest &) {}, 10031, "<none>"},
      {"cash and next day", [](NewOrderRequest &r) { r.SetCashSettlement(1), r.SetNextDaySettlement(1); }, 63, "1"},
      {"next day", [](NewOrderRequest &r) { r.SetNextDaySettlement(1); }, 63, "2"},
      {"seller days 63", [](NewOrderRequest &r) { r.SetSellerDays(5); }, 63, "8"},
      {"seller days 287", [](NewOrderRequest &r) { r.SetSellerDays(5); }, 287, "5"},
      {"cancel marker", [](NewOrderRequest &r) { r.SetFlag(kReqCancelMarker, 1); }, 10002, "1"},
      {"second price market", [](NewOrderRequest &r) { r.SetSecondPriceMarket(1); }, 10002, "4"},
      {"second limit", [](NewOrderRequest &r) { r.SetSecondLimitPrice(5); }, 10007, "5.000000"},
      // The four-digit code and the CMTA number travel in the customer extra only.
      {"no 9307", [](NewOrderRequest &r) { r.ParseCustomerExtra("ACC. 1234 CMTA 5"); }, 9307, "<none>"},
      {"no 10029", [](NewOrderRequest &r) { r.ParseCustomerExtra("ACC. 1234 CMTA 5"); }, 10029, "<none>"},
      {"extra", [](NewOrderRequest &r) { r.ParseCustomerExtra("ACC. 1234 CMTA 5"); }, 11000, "ACC 1234 CMTA 5 S-ST1"},
      {"at the open", [](NewOrderRequest &r) { r.SetPriceText(""), r.SetTimeInForce("OPG"); }, 40, "1"},
  };
  for (const auto &c : kCases) {
    // Built anew for each row, so nothing set by an earlier row reaches this one.
    NewOrderRequest request = StockBuy();
    c.fill(request);
    SentMessage sent(request);
    EXPECT_EQ(sent.Tag(c.tag), c.value) << c.name;
  }
}

TEST(NewOrderRequestConversionsTest, GoodTillCancelledStockOrders) {
  // Every row asks for do-not-reduce. "E" replaces "F" in tag 18 only where all conditions meet: a
  // selling side (SL or SSHRT), the time in force exactly "GTC", a stock, and no call flag. One
  // row breaks each condition in turn; lower-case "gtc", for instance, keeps "F".
  struct Case {
    const char *symbol;
    const char *side;
    const char *tif;
    bool call;
    const char *execInst; // tag 18
  } const kCases[] = {
      {"IBM", "SL", "GTC", false, "E"}, {"IBM", "BUY", "GTC", false, "F"}, {"IBM", "SSHRT", "GTC", false, "E"},
      {"IBM", "SL", "DAY", false, "F"}, {"IBM", "SL", "gtc", false, "F"},  {"EUR CURRENCY", "SL", "GTC", false, "F"},
      {"IBM", "SL", "GTC", true, "F"},
  };
  for (const auto &c : kCases) {
    NewOrderRequest request = StockBuy();
    request.SetSymbol(c.symbol);
    request.SetSideText(c.side);
    request.SetTimeInForce(c.tif);
    request.SetCall(c.call);
    request.SetDoNotReduce(1); // given by the sender; the rule may take it away
    SentMessage sent(request);
    EXPECT_EQ(sent.Tag(18), c.execInst) << c.symbol << " " << c.side << " " << c.tif;
  }
}

TEST(NewOrderRequestConversionsTest, AnOptionReplacementBecomesASecondLeg) {
  NewOrderRequest request = StockBuy();
  request.SetSymbol("IBM");
  request.SetCall(1);
  request.SetMaturity(17, 1, 2027);
  request.SetStrike(150);
  request.SetCapacity('A');
  request.SetAllOrNone(1);
  request.SetNotHeld(1);
  request.SetOpenClose('O');
  // On an option the second price makes a whole second leg in the changed... members of the
  // record. The same call on a stock, at the end of this test, leaves changeFlags at zero.
  request.SetSecondLimitPrice(5);
  SentMessage sent(request);
  // Refers into `sent`, which lives to the end of the test, so it still shows the first conversion
  // after the request is changed below.
  const dov::ZovevOrder &r = sent.record;
  EXPECT_TRUE(r.changeFlags & dov::kChgCxl);
  EXPECT_TRUE(r.changeFlags & dov::kChgCall);
  EXPECT_TRUE(r.changeFlags & dov::kChgAon);
  EXPECT_FALSE(r.changeFlags & dov::kChgNh); // not among the leg's instructions
  EXPECT_TRUE(r.changeFlags & dov::kChgOpen);
  EXPECT_EQ(r.changedSide, "BUY");
  EXPECT_EQ(r.changedSymbol, "IBM");
  EXPECT_EQ(r.changedQuantity, 100);
  EXPECT_EQ(r.changedMaturityDay, 17);
  EXPECT_EQ(r.changedStrike, 150);
  EXPECT_EQ(r.changedTif, "DAY");
  EXPECT_EQ(r.changedCapacity, 'A');
  EXPECT_EQ(r.changedPriceType.limit, 5);
  // The price of 5 travels with the leg, in tag 10019. It must not also appear as a cancel price
  // or in tag 10007, where a stock carries it.
  EXPECT_EQ(r.cancelPrice, 0);
  EXPECT_EQ(sent.Tag(10007), "<none>");
  EXPECT_EQ(sent.Tag(10019), "5.000000");
  EXPECT_NE(request.ToText("ST1").find("CXL"), std::string::npos);

  // A market second price: the leg is a market order, the first leg has no
  // value 4 in tag 10002.
  request.SetSecondPriceMarket(1);
  SentMessage market(request);
  // Masked, so that other bits in the price flags do not matter to this check.
  EXPECT_EQ(market.record.changedPriceType.flags & dov::kPriceMkt, dov::kPriceMkt);
  EXPECT_EQ(market.Tag(10002), "<none>");

  // A stock keeps its second price on the first leg.
  NewOrderRequest stock = StockBuy();
  stock.SetSecondLimitPrice(5);
  SentMessage stockSent(stock);
  EXPECT_EQ(stockSent.record.changeFlags, 0u);
  EXPECT_EQ(stockSent.Tag(10007), "5.000000");
}

TEST(NewOrderRequestConversionsTest, FromARecord) {
  dov::ZovevOrder record;
  record.destination = "DF";
  record.branch = "BR1";
  record.sequence = 9;
  record.side = "SL";
  record.quantity = 300;
  record.symbol = "IBM";
  record.tif = "GTC";
  record.capacity = 'P';
  record.flags = dov::kOrdAon | dov::kOrdCall | dov::kOrdOpen | dov::kOrdCvrd | dov::kOrdFirm;
  // The account part here disagrees with other members of the record on purpose. The checks show
  // which source wins: ACCOUNT over ACC, the trader id handed in over TR, and the location XY over
  // BK.
  record.customerExtra = "ACC.TR.BK A-SELFLOC Q-1 OD-21 WORD C-CID T-SUB W-WV Z-K";
  record.onBehalfOfCompId = "ACCOUNT";
  record.onBehalfOfLocation = "XY";
  record.marketMakerId = "4321";
  record.cmta = 77;
  record.flag3 = 1;
  record.targetLocation = "EDGX";
  record.priceType.flags = dov::kPriceMkt;
  record.exchange = "N";
  record.routing = "OVR";
  record.booth = "B1";
  record.changedRouting = "HELLO";
  record.maturityMonth = 1;
  record.maturityYear = 27;
  record.strike = 150;

  NewOrderRequest request;
  // The station handed in is not stored as the request's own, as the empty GetStation below shows.
  request.FromZovevOrder(record, {.traderId = "TRADER", .station = "ST9"});
  const NewOrderRequestFields &f = request.Fields();
  // The record's sequence of 9 is not taken over; the request starts without a number.
  EXPECT_EQ(f.sequence, 0);
  EXPECT_EQ(request.GetBranch(), "BR1");
  EXPECT_EQ(request.GetCapacity(), 'P');
  EXPECT_EQ(request.GetCustomer(), "ACCOUNT");
  EXPECT_STREQ(f.trader, "TRADER");
  EXPECT_STREQ(f.basketId, "XY");
  EXPECT_STREQ(f.fourDigitCode, "4321");
  EXPECT_EQ(f.cmta, 77);
  EXPECT_TRUE(request.HasFlag(kReqMark3));
  EXPECT_EQ(request.GetRoute(), "EDGX");
  EXPECT_TRUE(request.HasFlag(kReqMarket));
  EXPECT_TRUE(request.HasFlag(kReqAllOrNone));
  EXPECT_STREQ(f.primaryExchange, "N");
  EXPECT_STREQ(f.routingCode, "OVR");
  EXPECT_STREQ(f.boothId, "B1");
  // The booth message is read from the record's changedRouting, a member whose name does not
  // suggest it.
  EXPECT_EQ(request.GetBoothMessage(), "HELLO");
  EXPECT_STREQ(f.itemA, "SELFLOC");
  EXPECT_STREQ(f.itemC, "CID");
  EXPECT_STREQ(f.itemT, "SUB");
  EXPECT_STREQ(f.itemW, "WV");
  EXPECT_EQ(request.GetStation(), ""); // the record named none
  EXPECT_EQ(request.GetOtherItems(), "Q-1 OD-21 WORD Z-K");
  // The test gives the record a month and a year but no day; the 21 comes from the OD-21 token,
  // which also stays among the other items.
  EXPECT_EQ(request.GetMaturityDay(), 21);
  EXPECT_EQ(request.GetOpenClose(), 'O');
  EXPECT_TRUE(request.HasFlag(kReqCall));
  EXPECT_TRUE(request.HasFlag(kReqCovered));
  EXPECT_TRUE(request.HasFlag(kReqFirm));

  // Written back, every item comes again; the cash-close letter stays with
  // the kept Z- token.
  EXPECT_EQ(request.FormatCustomerExtra("ST9"),
            "ACCOUNT.TRADER.XY 4321 CMTA 77 A-SELFLOC T-SUB C-CID W-WV Q-1 OD-21 WORD Z-K S-ST9");
}

// Decides the order of the two currencies in a key: the known EUR goes before USD, as "EUR/USD",
// while the unknown JPY goes after it, as "USD/JPY". It hands out no quotes, so the keys must come
// from the names alone.
class CurrencyPairs : public CurrencyHost {
public:
  bool IsKnownFxPair(const std::string &text) const override { return text == "EUR"; }
  CurrencyQuotes *GetCurrencyQuotes() override { return nullptr; }
};

TEST(NewOrderRequestConversionsTest, SecurityKeys) {
  plat::FakeClock clock;
  // Declared after the clock it uses, so it is destroyed first and never outlives it.
  plat::ScopedClock scoped(clock);
  plat::SystemTime today{};
  today.wYear = 2026;
  today.wMonth = 2;
  today.wDay = 10;
  // At 17:00 UTC it is still February in every time zone, so the years expected below do not
  // depend on the machine's zone.
  today.wHour = 17;
  clock.SetUtc(today);
  const CurrencyPairs pairs;

  // With today in February 2026 and no year given, January has passed and becomes JAN27, while
  // February is still current and becomes FEB26. Years 2018 and 18 both print as 18. Day 0 is left
  // out, and a month outside 1 to 12 prints as three points. A bare " CURRENCY" names no pair and
  // stays as it is.
  struct Case {
    const char *symbol;
    uint32_t optionFlag;
    int32_t day, month, year;
    double strike;
    const char *key;
  } const kCases[] = {
      {"IBM", 0, 0, 0, 0, 0, "IBM"},
      {"IBM", kReqCall, 19, 1, 2018, 150, "IBM_CALL_19JAN18_150"},
      {"IBM", kReqPut, 0, 1, 18, 150, "IBM_PUT_JAN18_150"},
      {"IBM", kReqPut, 0, 1, 0, 150.5, "IBM_PUT_JAN27_150.5"},
      {"IBM", kReqPut, 0, 2, 0, 150.25, "IBM_PUT_FEB26_150.25"},
      {"IBM", kReqCall, 3, 0, 27, 7, "IBM_CALL_03...27_7"},
      {"IBM", kReqCall, 3, 13, 27, 7, "IBM_CALL_03...27_7"},
      {"EUR CURRENCY", 0, 0, 0, 0, 0, "EUR/USD"},
      {"JPY CURRENCY", 0, 0, 0, 0, 0, "USD/JPY"},
      {"EUR/JPY CURRENCY", 0, 0, 0, 0, 0, "EUR/JPY"},
      {" CURRENCY", 0, 0, 0, 0, 0, " CURRENCY"},
  };
  for (const auto &c : kCases) {
    NewOrderRequest request;
    request.SetSymbol(c.symbol);
    // Stock and currency rows pass a zero mask here, which sets no flag.
    request.SetFlag(c.optionFlag, 1);
    request.SetMaturity(c.day, c.month, c.year);
    request.SetStrike(c.strike);
    EXPECT_EQ(request.GetSecurityKey(&pairs), c.key) << c.key;
  }
  NewOrderRequest eur;
  eur.SetSymbol("EUR CURRENCY");
  // Without a host no pair counts as known, so even EUR goes after USD.
  EXPECT_EQ(eur.GetSecurityKey(nullptr), "USD/EUR");
}

} // namespace

} // namespace qel
