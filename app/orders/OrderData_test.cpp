/*
 * Exercises the order record from its builders to its fills and allocation, and checks each result
 * field by field. An order record or report is made by a small helper, a test changes the fields
 * it cares about, and the builder's output is compared with a table of inputs and expected values.
 * The option, currency and price-text tests also hand the record a fake document, because the
 * record reaches securities through its host. Two comparisons carry much of the weight: a copy
 * against its source, and a record built from message text against one built from the shared
 * parse. Both rest on the record's own equality, so fills and allocations have to be out of the
 * way first.
 */
#include "app/orders/OrderData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/DocAccess.h"
#include "app/orders/testing/FakeAllocation.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The dialect tables are reset on both sides of a test, so that a test neither depends on the run
// order nor leaves a changed table to the next one. Tests that touch no tables or document, such
// as the fixed-text ones, use plain TEST.
class OrderDataTest : public ::testing::Test {
protected:
  void SetUp() override { dov::dialect_testing::ResetProcessTables(); }
  void TearDown() override { dov::dialect_testing::ResetProcessTables(); }

  // Gives the document (m_doc, the host of the records a test files with it)
  // a fresh securities collection.
  FakeSecurities &UseDocument() {
    // Ownership goes to the document with the unique_ptr. The reference returned is to the object
    // the document now holds, so a test can go on adding securities and reading the list of
    // requests after the handover.
    m_doc.SetSecurities(std::make_unique<FakeSecurities>());
    return *m_doc.securities;
  }

  // The order of these members matters: the scoped clock takes the fake clock by name, so the fake
  // must be declared first. Destruction runs the other way and ends the scope while the fake clock
  // still exists.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeOrderHost m_doc;
};

// The acknowledgement of a limit order to buy 100 IBM, day, branch ABC 12.
dov::ZovevOrder StockOrder() {
  // The baseline most builder tests start from. Date and time are plain numbers: 260105 is 5
  // January 2026 as YYMMDD, and 93005 is 09:30:05 with its leading zero lost. Changing a value
  // here changes the expectations of several tests below.
  dov::ZovevOrder r;
  r.destination = "NYSE";
  r.branch = "ABC";
  r.sequence = 12;
  r.date = 260105;
  r.time = 93005;
  r.side = "BUY";
  r.quantity = 100;
  r.symbol = "IBM";
  r.priceText = "25.50";
  r.tif = "DAY";
  r.capacity = 'A';
  return r;
}

// Strike and expiry come on top of the stock order, and the flags are replaced, not added to. A
// day of 0 means that the message named no expiry day, which is what makes the builder look for
// one. The year may have two or four digits.
dov::ZovevOrder CallOption(int day, int month, int year, double strike) {
  dov::ZovevOrder r = StockOrder();
  r.flags = dov::kOrdCall;
  r.maturityDay = static_cast<int8_t>(day);
  r.maturityMonth = month;
  r.maturityYear = year;
  r.strike = strike;
  return r;
}

// Wraps the given attributes in an order message. The caller writes them with their quotes, as in
// 58="NOTE", and a blank already stands before them. The result is a temporary string, so its
// c_str() is good only within the full expression that calls a builder.
std::string Message(const std::string &tags) { return "<DOVFIX 35=\"D\" 10033=\"ABC\" 10034=\"12\" " + tags + "/>"; }

// --- The record

// A fixed-width field set from a C text leaves the field alone when it holds
// the text already. Against the plain assignment it replaced, over every
// field a case starts from: no text, an empty one, texts shorter than the
// width, as long, longer (cut), the field's own text, a part of the field's
// own text, a width of nothing.
TEST(OrderDataFixedText, SetsAFieldFromACTextAsThePlainAssignmentDid) {
  // Each start is tried against each case, so the field begins empty, equal to the new text,
  // shorter, longer, or long enough to be on the heap in common string implementations.
  const std::string starts[] = {"", "NYSE", "NYS", "NYSEX", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  struct Case {
    const char *text; // nullptr: no text; "=": the field's own; "+2": the field's own from its third character
    size_t width;
  };
  const Case cases[] = {{nullptr, 8},
                        {"", 8},
                        {"NYSE", 8},
                        {"NYSE", 4},
                        {"NYSE", 3},
                        {"NYS", 8},
                        {"NYSEX", 4},
                        {"ARCA", 8},
                        {"NYSE", 0},
                        {"=", 8},
                        {"=", 2},
                        {"+2", 8},
                        {"+2", 1},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 32},
                        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 16}};
  for (const std::string &start : starts) {
    for (const Case &c : cases) {
      // Two separate copies are needed because some cases take the new text from inside the field
      // itself. Each way of assigning must read from its own string; with one shared string the
      // second would see the result of the first.
      std::string before = start;
      std::string after = start;
      auto textOf = [&c](const std::string &field) -> const char * {
        if (c.text && std::string_view(c.text) == "=")
          return field.c_str();
        // The size check keeps the pointer within the string: an empty start has no third
        // character, so the case falls back to the start of the field, which is an empty text.
        if (c.text && std::string_view(c.text) == "+2")
          return field.size() >= 2 ? field.c_str() + 2 : field.c_str();
        return c.text;
      };
      const char *oldText = textOf(before);
      // The reference result. strnlen stops at the terminator or at the width, whichever comes
      // first, so "NYSEX" with width 4 gives "NYSE" and width 0 gives nothing. A null text becomes
      // an empty one without being read.
      before.assign(oldText ? oldText : "", oldText ? strnlen(oldText, c.width) : 0);
      // For "=" and "+2" the source points into the field being written, so the setter must not
      // clear or move the field before it has read the text. Starting from "NYSE", "+2" gives "SE"
      // at width 8 and "S" at width 1.
      OrderData::SetFixedText(after, textOf(after), c.width);
      EXPECT_EQ(after, before) << "'" << start << "' <- " << (c.text ? c.text : "(none)") << " width " << c.width;
    }
  }
}

// The same from a string: against the cut assignment it replaced, over
// texts shorter than the width, as long, longer, empty, with a NUL inside,
// and the field itself.
TEST(OrderDataFixedText, SetsAFieldFromAStringAsTheCutAssignmentDid) {
  const std::string starts[] = {"", "NYSE", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  // The last text needs its explicit length of 5, since a literal alone would end at the NUL. A
  // string source is cut by count and not at a NUL: width 3 keeps 'N', 'Y' and the NUL, width 4
  // also the 'S'.
  const std::string texts[] = {"", "NYSE", "NYSEX", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::string("NY\0SE", 5)};
  const size_t widths[] = {0, 3, 4, 5, 16, 32};
  for (const std::string &start : starts) {
    for (const size_t width : widths) {
      for (const std::string &text : texts) {
        std::string before = start;
        std::string after = start;
        before.assign(text, 0, width);
        OrderData::SetFixedText(after, text, width);
        EXPECT_EQ(after, before) << "'" << start << "' <- '" << text << "' width " << width;
      }
      // The field as its own source needs a separate run, because the texts above are different
      // objects from the field. The setter has to cut in place: "NYSE" at width 3 becomes "NYS",
      // and at width 16 it stays as it was.
      std::string before = start;
      std::string after = start;
      before.assign(before, 0, width);
      OrderData::SetFixedText(after, after, width);
      EXPECT_EQ(after, before) << "'" << start << "' itself, width " << width;
    }
  }
}

TEST_F(OrderDataTest, RecordFromAKeyAloneHasTheInitialValues) {
  // Without a message text the markers for unknown values must stay: -0.01 for the limit price and
  // -1 for the MU value and the three offsets. Zero would not do as a marker, since an offset of 0
  // can come in a message.
  auto d = OrderData::FromNewOrder(nullptr);
  EXPECT_EQ(d->instrument, 'S');
  EXPECT_EQ(d->capacityLetter, 'A');
  EXPECT_EQ(d->originLetter, '?');
  EXPECT_EQ(d->listingLetters, "-");
  EXPECT_DOUBLE_EQ(d->limitPriceValue, -0.01);
  EXPECT_DOUBLE_EQ(d->muValue, -1.0);
  EXPECT_EQ(d->pegDifference, -1);
  EXPECT_EQ(d->discretionOffset, -1);
  EXPECT_EQ(d->maxFloor, -1);
  EXPECT_EQ(d->quantity, 0);
  EXPECT_EQ(d->executed, 0);
  // This builder gives the commission text "0.0", while the builders from an order record and from
  // a desk-book message leave it empty. Code that reads the text must accept both.
  EXPECT_EQ(d->commissionText, "0.0");
  EXPECT_TRUE(d->routerMessages.empty());
  EXPECT_FALSE(d->fills);
  EXPECT_FALSE(d->allocation);
  EXPECT_FALSE(d->fromMessage);
}

TEST_F(OrderDataTest, RecordPoolGrowsToItsPeakAndKeepsIt) {
  // The pool belongs to the process, so earlier tests may have left records in it. The test
  // therefore measures from the present size and does not expect an absolute number.
  const size_t before = OrderData::PooledRecords();
  std::vector<std::unique_ptr<OrderData>> records;
  // All these records are alive at once. Even if the pool's present records are all free, asking
  // for 100 more than it holds forces it to grow, so the peak is at least before + 100.
  for (size_t i = 0; i < before + 100; ++i)
    records.push_back(OrderData::FromNewOrder(nullptr));
  const size_t peak = OrderData::PooledRecords();
  EXPECT_GE(peak, before + 100);
  records.clear();
  // Freed records stay in the pool and still count, so the figure is the peak and not the number
  // in use. It must not be read as the number of live orders.
  EXPECT_EQ(OrderData::PooledRecords(), peak);
  // Freed records are taken again before the pool grows.
  for (size_t i = 0; i < before + 100; ++i)
    records.push_back(OrderData::FromNewOrder(nullptr));
  EXPECT_EQ(OrderData::PooledRecords(), peak);
}

TEST_F(OrderDataTest, RecordFromAKeyReadsTheMessageAttributes) {
  // The attributes of the message are read, but the origin letter stays '?' and the commission
  // stays "0.0": those depend on which builder ran and not on whether a message came with the key.
  auto d = OrderData::FromNewOrder(Message(R"(40="2" 44="25" 58="NOTE" 528="P" 15="CAD" 50="SUB")").c_str());
  EXPECT_TRUE(d->fromMessage);
  EXPECT_EQ(d->ordTypeText, "2");
  EXPECT_EQ(d->messageText, "NOTE");
  EXPECT_EQ(d->capacityText, "Principal");
  EXPECT_EQ(d->currency, "CAD");
  EXPECT_EQ(d->senderSubId, "SUB");
  EXPECT_EQ(d->originLetter, '?');
  EXPECT_EQ(d->commissionText, "0.0");
}

TEST_F(OrderDataTest, SecurityTextByInstrument) {
  UseDocument();
  struct Case {
    char instrument;
    const char *symbol;
    const char *description;
    const char *text;
    const char *key;
  } cases[] = {
      {'S', "IBM A", "", "IBM A", "IBM A"},
      {'B', "T 2.5 30", "", "T 2.5 30", "T 2.5 30"},
      {'C', "IBM", "CALL 17JAN19 25.5", "IBM CALL 17JAN19 25.5", "IBM_CALL_17JAN19_25.5"},
      {'P', "IBM", "PUT JAN19 25", "IBM PUT JAN19 25", "IBM_PUT_JAN19_25"},
      {'$', "EUR/USD CURRENCY", "", "EUR/USD", "EUR/USD"},
      {'$', "EUR CURRENCY", "", "EUR/USD", "EUR/USD"},
      {'$', "JPY CURRENCY", "", "USD/JPY", "USD/JPY"},
      {'$', "EUR/USD", "", "EUR/USD", "EUR/USD"},
  };
  // Both forms are asked of the same record. Blanks become '_' only for options in key form; "IBM
  // A" and "T 2.5 30" keep theirs. A currency symbol loses its " CURRENCY" ending and gets its
  // missing half, on the side the pair is named by: EUR gives EUR/USD, but JPY gives USD/JPY.
  for (const Case &c : cases) {
    OrderData d;
    d.host = &m_doc;
    d.instrument = c.instrument;
    d.symbol = c.symbol;
    d.optionDescription = c.description;
    EXPECT_EQ(d.GetSecurityText(false), c.text) << c.symbol;
    EXPECT_EQ(d.GetSecurityText(true), c.key) << c.symbol;
  }
}

TEST_F(OrderDataTest, OptionSecurityKeyIsFoundOnFirstRequest) {
  OrderData option;
  option.instrument = 'C';
  option.symbol = "IBM";
  option.optionDescription = "CALL JAN19 25.5";
  // Without a document the look-up ends empty and must not be remembered as an answer, or the
  // request after the host is set would fail too.
  EXPECT_EQ(option.GetSecurityKey(), "") << "no document yet";

  FakeSecurities &securities = UseDocument();
  option.host = &m_doc;
  // The security is entered under the key form of the option's text, which is what the record asks
  // for. The reference is kept so that the test can change the entry later and see whether the
  // record looks again.
  FakeSecurity &series = securities.Add("IBM_CALL_JAN19_25.5");
  series.key = "IBM190118C00025500";
  series.expiryDay = 18;
  EXPECT_EQ(option.GetSecurityKey(), "IBM190118C00025500") << "whole: a cut key finds another series";
  // The look-up has a second effect: the option's expiry day was still 0, so it is taken from the
  // security found. A call that looks like a plain read can thus change the record.
  EXPECT_EQ(option.maturityDay, 18);
  series.key = "OTHER";
  // The entry now holds another key, but the record answers from its own field. One request in the
  // collection's list confirms that the second and third calls did not reach it.
  EXPECT_EQ(option.GetSecurityKey(), "IBM190118C00025500") << "kept once found";
  EXPECT_EQ(securities.asked.size(), 1u);

  OrderData stock;
  stock.host = &m_doc;
  stock.symbol = "IBM";
  EXPECT_EQ(stock.GetSecurityKey(), "");
  EXPECT_EQ(securities.asked.size(), 1u) << "a stock order does not ask";
}

TEST_F(OrderDataTest, OptionSecurityKeyIsAskedAgainUntilFound) {
  FakeSecurities &securities = UseDocument();
  // The collection turns this name down for now. An empty answer leaves the record's key empty,
  // and an empty key is what makes the next call ask again.
  securities.refused.insert("IBM_CALL_JAN19_25");
  OrderData option;
  option.host = &m_doc;
  option.instrument = 'C';
  option.symbol = "IBM";
  option.optionDescription = "CALL JAN19 25";
  // The day is set beforehand to differ from the 18 that the security gives. The look-up may fill
  // in a missing day but must not overwrite one that came with the order.
  option.maturityDay = 20;
  EXPECT_EQ(option.GetSecurityKey(), "");
  securities.refused.clear();
  securities.Add("IBM_CALL_JAN19_25").key = "K1";
  // The test relies on a second Add of the same name leaving the key set just above in place;
  // otherwise the expected "K1" would be gone.
  securities.Add("IBM_CALL_JAN19_25").expiryDay = 18;
  EXPECT_EQ(option.GetSecurityKey(), "K1");
  EXPECT_EQ(option.maturityDay, 20) << "a known expiry day stays";
  // Two requests: the refused one and the one that found the key. A failed look-up therefore costs
  // a request each time it is repeated.
  EXPECT_EQ(securities.asked.size(), 2u);
}

TEST_F(OrderDataTest, CurrencyIsFoundOnceAndKept) {
  FakeSecurities &securities = UseDocument();
  // One letter too long on purpose: the currency taken from a security is cut to three characters
  // as well, so the stock order below answers "CAD".
  securities.Add("IBM").currencyCode = "CADX";
  securities.Add("IBM_CALL_JAN19_25").currencyCode = "USD";

  OrderData euro;
  euro.host = &m_doc;
  euro.symbol = "IBM";
  euro.customerExtra = "T-SUB O-EUR";
  EXPECT_EQ(euro.GetCurrency(), "EUR");
  EXPECT_TRUE(securities.asked.empty()) << "the O item answers without the securities";

  OrderData stock;
  stock.host = &m_doc;
  stock.symbol = "IBM";
  EXPECT_EQ(stock.GetCurrency(), "CAD");
  EXPECT_EQ(stock.GetCurrency(), "CAD");
  // The whole list is compared, so it proves two things: the order with an "O" item asked for
  // nothing, and the stock order asked once for two calls because the first answer was stored in
  // its currency field.
  EXPECT_EQ(securities.asked, std::vector<std::string>{"IBM"});

  OrderData option;
  option.host = &m_doc;
  option.instrument = 'C';
  option.symbol = "IBM";
  option.optionDescription = "CALL JAN19 25";
  EXPECT_EQ(option.GetCurrency(), "USD");
  // An option asks under its full key form and not under the symbol. The symbol "IBM" would have
  // found the stock, whose currency here is a different one.
  EXPECT_EQ(securities.asked.back(), "IBM_CALL_JAN19_25");

  OrderData given;
  given.host = &m_doc;
  given.currency = "GBP";
  EXPECT_EQ(given.GetCurrency(), "GBP");
}

TEST_F(OrderDataTest, CurrencyWithoutADocumentIsEmptyAndAskedAgain) {
  OrderData stock;
  stock.symbol = "IBM";
  stock.customerExtra = "O-EUR";
  // The document is checked before the customer-extra item, so even "O-EUR" gives nothing without
  // a host. The empty answer is not final: once the host is set, the same record answers "EUR".
  EXPECT_EQ(stock.GetCurrency(), "");
  UseDocument();
  stock.host = &m_doc;
  EXPECT_EQ(stock.GetCurrency(), "EUR");
}

// Every field set apart from its initial value.
std::unique_ptr<OrderData> FullRecord() {
  // The values only have to differ from the initial ones. A field left at its initial value would
  // compare equal even if the copy constructor forgot it, so a field added to the record needs a
  // line here as well.
  auto s = std::make_unique<OrderData>();
  s->securityKey = "KEY";
  s->currency = "EUR";
  s->marked = s->brokerDealer = s->covered = s->uncovered = s->firm = s->customer = true;
  s->nonMember = s->principal = s->cashSettlement = s->nextDaySettlement = s->flag3 = true;
  s->allOrNone = s->doNotReduce = s->doNotIncrease = s->tryToScale = s->notHeld = true;
  s->shownInBlotter = s->answeredByRouter = s->ended = s->stateFlagA = s->linked = true;
  s->zItemC = s->zItemN = s->zItemY = s->zItemZ = s->cancelRequested = s->priceChangeSent = true;
  s->fromMessage = s->impItem = s->tag10072Set = true;
  // Made-up addresses, distinct from null and from each other. The record compares and copies its
  // links as bare pointers, so nothing may follow them while a test holds this record.
  s->slaveOrder = reinterpret_cast<SlaveOrder *>(0x10);
  s->masterOrder = reinterpret_cast<MasterOrder *>(0x20);
  s->arb = reinterpret_cast<Arb *>(0x30);
  s->capacityCode = 3;
  s->maturityDay = 17;
  s->maturityMonth = 1;
  s->maturityYear = 19;
  s->orderMonth = 2;
  s->orderDay = 3;
  s->orderYear = 26;
  s->sellerDays = 5;
  s->strike = 25.5;
  s->stopPrice = 24;
  s->averagePrice = 25.25;
  s->limitPriceValue = 25.5;
  s->muValue = 0.05;
  s->capacityLetter = 'P';
  s->openClose = 'O';
  s->originLetter = 'X';
  s->settlementCode = '1';
  s->instrument = 'C';
  s->listingLetters = "NY";
  s->destinationFirm = "DEST";
  s->branch = "ABC";
  s->timeText = "09:30:05";
  s->sideWord = "BUY";
  s->symbol = "IBM";
  s->timeInForce = "DAY";
  s->account = "ACC";
  s->trader = "TRD";
  s->marketMakerId = "MMID";
  s->routingCode = "RT";
  s->boothCode = "BTH";
  s->thirdIdentityPart = "LOC";
  s->itemG = "GRP";
  s->targetLocation = "AWY";
  s->seriesText = "17JAN19 25.5";
  s->optionDescription = "CALL 17JAN19 25.5";
  s->itemT = "SUB";
  s->changedRoutingText = "CHG";
  s->itemC = "CL1";
  s->itemR = "ABC-11";
  s->allocationId = "AL1";
  s->itemS = "ST1";
  s->stationOverride = "ST2";
  s->commissionText = "1.5";
  s->itemU = "U1";
  s->itemD = "D1";
  s->itemCG = "CG1";
  s->listId = "LIST";
  s->cmtaText = "123";
  s->capacityText = "Agency";
  s->tag5358Text = "5358";
  s->settlementText = "Cash";
  s->customerExtra = "T-SUB";
  s->ordTypeText = "2";
  s->execInstText = "G";
  s->messageText = "NOTE";
  s->cancelRequestId = "a15-ABC-13";
  s->priceText = "25.50";
  s->firstPriceText = "25.40";
  s->senderSubId = "SENDER";
  s->sequence = 12;
  s->time = 93005;
  s->quantity = 1000;
  s->executed = 300;
  s->cancelled = 100;
  s->pendingCancel = 50;
  s->cachedQuantityA = 7;
  s->cachedQuantityB = 8;
  s->pegDifference = 1;
  s->discretionOffset = 2;
  s->maxFloor = 3;
  s->answerTime = 1111;
  s->lastMessageTime = 2222;
  s->routerMessages.push_back(MakeRouterMessageRef(4, 'A', "GTC "));
  auto fill = std::make_unique<OrderFill>();
  fill->quantity = 300;
  // AddFill comes before the commission line because the first fill is what creates the list;
  // until then the pointer is null and there is nothing to hold the amount.
  s->AddFill(std::move(fill));
  s->fills->commissionAmount = 12.5;
  return s;
}

TEST_F(OrderDataTest, CopyTakesEveryFieldButTheMarksListAndFirstTexts) {
  auto s = FullRecord();
  FakeAllocation allocation("AL1");
  s->AttachAllocation(&allocation);
  // The copy is taken while the allocation is attached; otherwise its missing allocation below
  // would prove nothing.
  OrderData c(*s);

  EXPECT_FALSE(c.marked);
  EXPECT_FALSE(c.shownInBlotter);
  EXPECT_EQ(c.listId, "");
  EXPECT_EQ(c.cmtaText, "");
  EXPECT_EQ(c.capacityText, "");
  EXPECT_EQ(c.tag5358Text, "");
  EXPECT_EQ(c.firstPriceText, "");
  EXPECT_FALSE(c.allocation);

  // Every other field is the source's: less what the copy leaves out, the
  // source is the copy field for field. Each record owns its fill list
  // (compared below) and only the source has the allocation: they are set
  // aside for the comparison.
  s->marked = false;
  s->shownInBlotter = false;
  s->listId.clear();
  s->cmtaText.clear();
  s->capacityText.clear();
  s->tag5358Text.clear();
  s->firstPriceText.clear();
  // A unique_ptr compares by address, so two lists with equal contents still differ. Moving them
  // out leaves null on both sides and lets the record's equality judge the remaining fields. They
  // go back afterwards because the checks below read them.
  std::unique_ptr<OrderFillList> sourceFills = std::move(s->fills);
  std::unique_ptr<OrderFillList> copyFills = std::move(c.fills);
  std::unique_ptr<OrderAllocationList> sourceAllocation = std::move(s->allocation);
  EXPECT_EQ(c, *s);
  s->fills = std::move(sourceFills);
  c.fills = std::move(copyFills);
  s->allocation = std::move(sourceAllocation);

  ASSERT_EQ(c.routerMessages.size(), 1u);
  EXPECT_EQ(c.routerMessages[0].number, 4);
  // The "GTC " text given when the reference was made shows up as the number 1 here, so the copy
  // has taken the whole reference and not just its message number.
  EXPECT_EQ(c.routerMessages[0].gtc, 1);
  ASSERT_TRUE(c.fills);
  ASSERT_NE(c.fills.get(), s->fills.get());
  EXPECT_EQ(c.fills->GetCount(), 1);
  EXPECT_DOUBLE_EQ(c.fills->commissionAmount, 12.5);
  EXPECT_NE(c.fills->Get(0), s->fills->Get(0)) << "the fills are copied, not shared";
  // Adding to the copy must leave the source at one fill. Sharing the list would make a desk-book
  // order and a station order count each other's executions.
  c.AddFill(std::make_unique<OrderFill>());
  EXPECT_EQ(s->fills->GetCount(), 1);
}

TEST_F(OrderDataTest, CopyOfAnOrderWithoutFillsHasAnEmptyList) {
  OrderData s;
  OrderData c(s);
  // The source has no list at all, yet the copy has an empty one. A non-null list is therefore no
  // sign that an order was filled; look at the count. It also means that such a copy does not
  // compare equal to its source.
  ASSERT_TRUE(c.fills);
  EXPECT_EQ(c.fills->GetCount(), 0);
}

TEST_F(OrderDataTest, AnOrderWithoutSequenceIsFiledAndFoundUnderOneKey) {
  // The collection files an order under its record's key; a message about the
  // same order looks it up with the key of its date, branch and sequence.
  struct Case {
    int year, month, day;
    const char *branch;
    int32_t sequence;
    long messageDate;
    const char *key;
  } cases[] = {
      {24, 1, 15, "ABC", 0, 240115, "Y1F-ABC-!SEQ!"},
      {2024, 1, 15, "ABC", 0, 240115, "Y1F-ABC-!SEQ!"},
      {24, 1, 15, "ABC", 12, 20240115, "Y1F-ABC-12"},
      {26, 1, 5, "BR", -3, 260105, "a15-BR-!SEQ!"},
  };
  // Years 24 and 2024 give the same date code, as do message dates of six and eight digits, so the
  // form in which a date arrived does not split an order in two. Sequences 0 and -3 both become
  // "!SEQ!"; orders of one branch and day without a number therefore share a key.
  for (const Case &c : cases) {
    OrderData d;
    d.orderYear = static_cast<int16_t>(c.year);
    d.orderMonth = static_cast<int16_t>(c.month);
    d.orderDay = static_cast<int16_t>(c.day);
    d.branch = c.branch;
    d.sequence = c.sequence;
    EXPECT_EQ(FormatOrderKey(d), c.key);
    // Two separate functions make the key, one from the record and one from the parts of a
    // message. If one changes alone, orders are filed under keys that messages no longer find.
    EXPECT_EQ(FormatOrderKey(d), dov::FormatOrderKey(c.messageDate, c.branch, c.sequence)) << c.key;
  }
}

TEST_F(OrderDataTest, BranchSequenceKeyOfTheGoodTillIndex) {
  OrderData d;
  d.branch = "ABC";
  d.sequence = 12;
  // The date is left out here, unlike in the order key, so a report on a later day still forms the
  // same text. The report's own formatter must agree with it, which the last check shows.
  EXPECT_EQ(FormatBranchSequenceKey(d), "ABC-12");
  dov::ZovevReport report;
  report.branch = "ABC";
  report.sequence = 12;
  EXPECT_EQ(FormatBranchSequenceKey(d), dov::FormatReportBranchSequenceKey(report));
}

// --- Builders from order messages

TEST_F(OrderDataTest, AcknowledgedStockOrderWithoutMessageText) {
  dov::ZovevOrder r = StockOrder();
  // The order record is passed as a variable and not as a temporary because the builder takes it
  // by non-const reference and may complete it. Leaving out the host means no document, so nothing
  // is looked up.
  auto d = OrderData::FromZovevOrder(r, nullptr);
  EXPECT_EQ(d->originLetter, 'X');
  EXPECT_EQ(d->instrument, 'S');
  EXPECT_EQ(d->pegDifference, -1);
  EXPECT_EQ(d->discretionOffset, -1);
  EXPECT_EQ(d->maxFloor, -1);
  EXPECT_EQ(d->capacityText, "");
  EXPECT_DOUBLE_EQ(d->muValue, -1.0);
  EXPECT_FALSE(d->fromMessage);
  EXPECT_EQ(d->commissionText, "");
  EXPECT_EQ(d->openClose, 0);
  EXPECT_EQ(d->seriesText, "");
  EXPECT_FALSE(d->fills);
  EXPECT_TRUE(d->routerMessages.empty());
  EXPECT_FALSE(d->allocation);
}

TEST_F(OrderDataTest, FieldsFromTheTextOrderRecordAreCutToTheirWidths) {
  dov::ZovevOrder r = StockOrder();
  r.destination = "NYSEX";
  r.branch = "ABCDEFGHI";
  r.date = 180126;
  r.time = 143005;
  r.exchange = "nyse";
  r.onBehalfOfCompId = "ACCOUNT-0123456789-XYZ";
  r.onBehalfOfSubId = "TRADER-12345";
  r.onBehalfOfLocation = "LOCX";
  r.booth = "BOOTH-123";
  r.routing = "ROUTE-123";
  r.changedRouting = "CHANGED ROUTE";
  r.side = "SSHRT EXEMPT";
  r.symbol = "ABCDEFGHIJKLMNOPQRSTUVW";
  r.priceText = "24 STP 25";
  r.tif = "GTCX";
  r.capacity = 'P';
  r.marketMakerId = "MMIDX";
  r.sellerDays = 5;
  r.targetLocation = "TARGET-LOCATION-LONG";
  r.customerExtra = "T-SUB1 C-CLIENT1 G-GROUP12 R-ABC-11 U-UU D-DD S-STATION";
  // Firm, broker-dealer and covered are switched on here so that the last checks mean something:
  // the builder must leave those three fields false even when the order record carries their
  // flags.
  r.flags = dov::kOrdCash | dov::kOrdAon | dov::kOrdDnr | dov::kOrdDni | dov::kOrdTts | dov::kOrdNh | dov::kOrdFirm |
            dov::kOrdBd | dov::kOrdCvrd;
  r.flag3 = 1;
  auto d = OrderData::FromZovevOrder(r, nullptr);
  EXPECT_EQ(d->destinationFirm, "NYSE");
  EXPECT_EQ(d->branch, "ABCDEFG");
  EXPECT_EQ(d->sequence, 12);
  EXPECT_EQ(d->orderYear, 18);
  EXPECT_EQ(d->orderMonth, 1);
  EXPECT_EQ(d->orderDay, 26);
  EXPECT_EQ(d->time, 143005);
  EXPECT_EQ(d->timeText, "14:30:05");
  // Two letters are kept in the case they came in, so "nyse" gives "ny" and not "NY". Code that
  // compares listing letters has to allow for both.
  EXPECT_EQ(d->listingLetters, "ny");
  EXPECT_EQ(d->account, "ACCOUNT-0123456789-X");
  EXPECT_EQ(d->trader, "TRADER-12");
  EXPECT_EQ(d->thirdIdentityPart, "LOC");
  EXPECT_EQ(d->boothCode, "BOOTH-1");
  EXPECT_EQ(d->routingCode, "ROUTE-1");
  // Not every text has a width: the changed routing and the customer extra are kept whole, while
  // the booth and routing codes beside them are cut to seven characters.
  EXPECT_EQ(d->changedRoutingText, "CHANGED ROUTE");
  EXPECT_EQ(d->sideWord, "SSHRT EXEMPT");
  EXPECT_EQ(d->symbol, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(d->priceText, "24 STP 25");
  EXPECT_EQ(d->firstPriceText, "");
  EXPECT_EQ(d->timeInForce, "GTC");
  EXPECT_EQ(d->capacityLetter, 'P');
  EXPECT_EQ(d->marketMakerId, "MMID");
  EXPECT_EQ(d->sellerDays, 5);
  EXPECT_EQ(d->targetLocation, "TARGET-LOCATION");
  EXPECT_EQ(d->customerExtra, r.customerExtra);
  EXPECT_EQ(d->itemT, "SUB1");
  EXPECT_EQ(d->itemC, "CLIENT1");
  // "GROUP12" is cut to its five characters, but the full value is still there in the customer
  // extra, which is stored as received.
  EXPECT_EQ(d->itemG, "GROUP");
  EXPECT_EQ(d->itemR, "ABC-11");
  EXPECT_EQ(d->itemU, "UU");
  EXPECT_EQ(d->itemD, "DD");
  EXPECT_EQ(d->itemS, "STATION");
  EXPECT_EQ(d->stationOverride, "");
  EXPECT_TRUE(d->cashSettlement);
  EXPECT_FALSE(d->nextDaySettlement);
  EXPECT_TRUE(d->allOrNone);
  EXPECT_TRUE(d->doNotReduce);
  EXPECT_TRUE(d->doNotIncrease);
  EXPECT_TRUE(d->tryToScale);
  EXPECT_TRUE(d->notHeld);
  EXPECT_TRUE(d->flag3);
  // These only the order object sets.
  EXPECT_FALSE(d->firm);
  EXPECT_FALSE(d->brokerDealer);
  EXPECT_FALSE(d->covered);
}

TEST_F(OrderDataTest, ListingLettersOfTheExchangeCode) {
  struct Case {
    const char *exchange;
    const char *letters;
  } cases[] = {{"N", "N"}, {"NYSE", "NY"}, {"aMEX", "aM"}, {"Q", "-"}, {"", "-"}, {"XN", "-"}};
  // The first letter decides: N or A, in either case, keeps up to two letters, and anything else
  // gives "-". "XN" shows that an N further on does not count, and an empty code is accepted.
  for (const Case &c : cases) {
    dov::ZovevOrder r = StockOrder();
    r.exchange = c.exchange;
    EXPECT_EQ(OrderData::FromZovevOrder(r, nullptr)->listingLetters, c.letters) << c.exchange;
  }
}

TEST_F(OrderDataTest, TimeTextOfTheTextOrderRecord) {
  struct Case {
    long time;
    const char *text;
  } cases[] = {{93005, "09:30:05"},   {0, "00:00:00"},  {999999, "99:99:99"},
               {1000000, "100:00:0"}, {-5, "00:00:-5"}, {-93005, "-9:-30:-"}}; // cut to eight
  // The number is split into pairs of digits without a range check, so odd times are shown and not
  // refused. For -93005 the parts are -9, -30 and -5, which makes "-9:-30:-5", nine characters,
  // cut to "-9:-30:-". The cut is what keeps the field within its width.
  for (const Case &c : cases) {
    dov::ZovevOrder r = StockOrder();
    r.time = c.time;
    EXPECT_EQ(OrderData::FromZovevOrder(r, nullptr)->timeText, c.text) << c.time;
  }
}

TEST_F(OrderDataTest, CustomerExtraItemsOfTheTextOrderRecord) {
  struct Case {
    const char *extra;
    const char *symbol;
    char instrument;
    const char *zLetters; // the Z flags that are set, in C N Y Z order
    bool imp;
    const char *cg;
    double mu;
  } cases[] = {
      {"", "IBM", 'S', "", false, "", -1.0},          {"Z-CNYZ", "IBM", 'S', "CNYZ", false, "", -1.0},
      {"T-A Z-YX", "IBM", 'S', "Y", false, "", -1.0}, {"I-5", "IBM", 'S', "", true, "", -1.0},
      {"M-", "IBM", 'S', "", false, "", -1.0},        {"M- P-1", "IBM", 'S', "", true, "", -1.0},
      {"MU-0.05", "IBM", 'S', "", false, "", 0.05},   {"MU-", "IBM", 'S', "", false, "", -1.0},
      {"MU-0", "IBM", 'S', "", false, "", 0.0},       {"CG-GRP1", "IBM", 'S', "", false, "GRP1", -1.0},
      {"", "EUR CURRENCY", '$', "", false, "", -1.0}, {"AI-1", "EUR CURRENCY", 'B', "", false, "", -1.0},
      {"AI-X", "T", 'B', "", false, "", -1.0},
  };
  // An item counts only when it has a value: "M-" does not set the flag, but the "P-1" after it
  // does. "MU-0" is a known value of 0, while "MU-" leaves -1. "MU-0.05" is not mistaken for an
  // "M" item. An "AI" item makes the instrument 'B' even when the symbol looks like a currency.
  for (const Case &c : cases) {
    dov::ZovevOrder r = StockOrder();
    r.customerExtra = c.extra;
    r.symbol = c.symbol;
    auto d = OrderData::FromZovevOrder(r, nullptr);
    // The flags are collected in the fixed order C, N, Y, Z, so one text comparison covers all
    // four and also catches a flag that should not be set.
    std::string z;
    if (d->zItemC)
      z += 'C';
    if (d->zItemN)
      z += 'N';
    if (d->zItemY)
      z += 'Y';
    if (d->zItemZ)
      z += 'Z';
    EXPECT_EQ(d->instrument, c.instrument) << c.extra;
    EXPECT_EQ(z, c.zLetters) << c.extra;
    EXPECT_EQ(d->impItem, c.imp) << c.extra;
    EXPECT_EQ(d->itemCG, c.cg) << c.extra;
    EXPECT_DOUBLE_EQ(d->muValue, c.mu) << c.extra;
  }
}

// The builder splits the items once; what it keeps of each must be what the
// record's own item reader finds: the first item of a key, a value cut to 31
// characters, dashes inside values, stray blanks, and texts of many items.
TEST_F(OrderDataTest, CustomerExtraItemsAgreeWithTheRecordReader) {
  std::string many;
  // Thirty other items come before the two that are wanted, so a splitter with a small fixed
  // number of places would lose "T" and "S" at the end.
  for (int i = 0; i < 30; ++i)
    many += "K" + std::to_string(i) + "-" + std::to_string(i) + " ";
  many += "T-LAST S-STATION";
  const std::string texts[] = {"T-ACC1 C-ID1 G-GROUP7 R-REF U-U1 D-D1 S-ST1", "T-A T-B  C-X-Y -G G-",
                               "  S-" + std::string(40, 'S') + "  D-1-2-3 ", "TT-1 T-2 CC-3 C 4", many};
  for (const std::string &text : texts) {
    dov::ZovevOrder r = StockOrder();
    r.customerExtra = text;
    auto d = OrderData::FromZovevOrder(r, nullptr);
    const std::pair<const char *, const std::string &> kept[] = {{"T", d->itemT},  {"C", d->itemC}, {"R", d->itemR},
                                                                 {"U", d->itemU},  {"D", d->itemD}, {"S", d->itemS},
                                                                 {"CG", d->itemCG}};
    // The expected values are not written out but taken from the record's item reader. The test
    // thus holds the two readers together: a change to how items are split has to be made in both.
    for (const auto &[key, value] : kept)
      EXPECT_EQ(value, dov::GetCustomerExtraValue(key, r)) << key << " of " << text;
    // Item G is compared apart from the others because the record keeps only its first five
    // characters: "GROUP7" is kept as "GROUP".
    EXPECT_EQ(d->itemG, dov::GetCustomerExtraValue("G", r).substr(0, order_width::kItemG)) << text;
  }
}

TEST_F(OrderDataTest, CapacityAndSettlementTextsOfTheMessage) {
  struct Case {
    const char *tags;
    const char *capacity;
    const char *settlement;
    char settlementCode;
  } cases[] = {
      {R"(528="A" 204="1")", "Agency", "", 0},
      {R"(528="R")", "Riskless Principal", "", 0},
      {R"(528="I")", "Individual", "", 0},
      {R"(528="W")", "Agent for Other Member", "", 0},
      {R"(528="G")", "Proprietary", "", 0},
      {R"(528="Z" 204="0")", "", "", 0},
      {R"(528="AA")", "", "", 0},
      {R"(204="0")", "Customer", "", 0},
      {R"(204="1")", "Firm", "", 0},
      {R"(204="2")", "", "", 0},
      {R"(63="0")", "", "", '0'},
      {R"(63="1")", "", "Cash", '1'},
      {R"(63="2")", "", "T+1", '2'},
      {R"(63="6")", "", "Future", '6'},
      {R"(63="7")", "", "WhenAndIfIssued", '7'},
      {R"(63="8")", "", "SellersOption", '8'},
      {R"(63="9")", "", "T+5", '9'},
      {R"(63="C")", "", "", 'C'},
      {R"(63="12")", "", "", '1'},
  };
  // Tag 528 wins over 204 whenever it is present: "Z" is unknown, yet 204="0" is not used in its
  // place. The settlement code takes the first character of tag 63, while the text needs the whole
  // value to match, so "12" gives the code '1' but no text.
  for (const Case &c : cases) {
    dov::ZovevOrder r = StockOrder();
    auto d = OrderData::FromZovevOrder(r, Message(c.tags).c_str());
    EXPECT_EQ(d->capacityText, c.capacity) << c.tags;
    EXPECT_EQ(d->settlementText, c.settlement) << c.tags;
    EXPECT_EQ(d->settlementCode, c.settlementCode) << c.tags;
    EXPECT_TRUE(d->fromMessage);
  }
}

TEST_F(OrderDataTest, AttributesOfTheOrderMessage) {
  dov::ZovevOrder r = StockOrder();
  auto d = OrderData::FromZovevOrder(
      r, Message(R"(40="2X" 44="25" 18="G1" 58="HELLO" 211="5" 389="10" 111="200" 66="LIST1" 10029="123" )"
                 R"(5358="X5" 15="EURO" 50="SENDER" 10072="7")")
             .c_str());
  // The cuts differ by attribute: the order type keeps one character and the currency three
  // ("EURO" gives "EUR"), while the execution instructions "G1" stay whole.
  EXPECT_EQ(d->ordTypeText, "2") << "OrdType is kept as its one accepted character";
  EXPECT_EQ(d->execInstText, "G1");
  EXPECT_EQ(d->messageText, "HELLO");
  EXPECT_EQ(d->pegDifference, 5);
  EXPECT_EQ(d->discretionOffset, 10);
  EXPECT_EQ(d->maxFloor, 200);
  EXPECT_EQ(d->listId, "LIST1");
  EXPECT_EQ(d->cmtaText, "123");
  EXPECT_EQ(d->tag5358Text, "X5");
  EXPECT_EQ(d->currency, "EUR");
  EXPECT_EQ(d->senderSubId, "SENDER");
  EXPECT_TRUE(d->tag10072Set);
  // The record's own fields come from the text order record, not the message.
  EXPECT_EQ(d->symbol, "IBM");
  EXPECT_EQ(d->quantity, 100);

  // Tag 10072 counts as set by its value and not by its presence: "7" sets the flag and "0" does
  // not. The peg difference is the opposite kind: a received 0 is kept and differs from the -1 of
  // an absent tag.
  EXPECT_FALSE(OrderData::FromZovevOrder(r, Message(R"(10072="0")").c_str())->tag10072Set);
  EXPECT_EQ(OrderData::FromZovevOrder(r, Message(R"(40="Z")").c_str())->ordTypeText, "Z");
  EXPECT_EQ(OrderData::FromZovevOrder(r, Message(R"(211="0")").c_str())->pegDifference, 0);
}

// The router's messages of every kind the day brings, and the attributes an
// order takes of them, each way an order type, a price or a number may come.
std::vector<std::string> DayMessages() {
  // The attributes that most of the messages below share. The text starts with a blank so that it
  // can be put straight after a closing quote.
  const std::string common = R"( 54="1" 55="IBM" 40="2" 44="25" 38="500" 59="0" 115="ACC7" 116="TR1" )"
                             R"(60="20260105-09:30:00" 11="a15-AB-7")";
  std::vector<std::string> texts = {
      "<DOVFIX 35=\"D\"" + common + "/>",                                                     // the order's copy
      "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\"" + common + "/>",                                  // acknowledged
      "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"25\" 17=\"E7-1\"" + common + "/>", // a fill
      "<DOVFIX 35=\"8\" 150=\"2\" 39=\"2\" 32=\"400\" 31=\"25.125\" 151=\"0\" 17=\"E7-2\"" + common + "/>",
      "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"25\" 17=\"E7-1\" 43=\"1\"" + common + "/>", // again
      "<DOVFIX 35=\"8\" 150=\"H\" 39=\"1\" 10043=\"8192\" 32=\"100\" 31=\"25\"" + common + "/>",       // busted
      "<DOVFIX 35=\"8\" 150=\"4\" 39=\"4\" 10043=\"1024\"" + common + "/>",                            // out
      "<DOVFIX 35=\"8\" 150=\"5\" 39=\"5\" 41=\"a15-AB-6\" 151=\"300\"" + common + "/>",               // replaced
      "<DOVFIX 35=\"G\" 41=\"a15-AB-6\"" + common + "/>",                                              // a replace
      "<DOVFIX 35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO SHARES\"" + common + "/>",                      // rejected
      "<DOVFIX 35=\"9\" 39=\"0\" 434=\"2\" 41=\"a15-AB-6\" 58=\"TOO LATE\"" + common + "/>",           // refused
      "<DOVFIX 35=\"8\" 150=\"G\" 39=\"2\" 32=\"100\" 31=\"25.5\" 10046=\"25.5\"" + common + "/>",     // corrected
      // A stop order with a price that is no price, and the record's price
      // text with order-type words.
      R"(<DOVFIX 11="a15-AB-8" 35="D" 40="4" 44="12.5.3" 99="24.5" 55="IBM" 10006="STP 24.5 LMT 12.5"/>)",
      R"(<DOVFIX 11="a15-AB-8" 35="D" 40="1" 10006="MKT CLO"/>)",
      R"(<DOVFIX 11="a15-AB-8" 35="D" 40="P" 211="-5" 10006="25 WOW"/>)",
      // Every attribute at once, then each that may be absent, empty,
      // signed, out of range or not a number.
      R"(<DOVFIX 35="D" 40="2X" 44="25" 18="G1" 58="HELLO" 211="5" 389="10" 111="200" 63="1" 66="LIST1" )"
      R"(10029="123" 5358="X5" 528="A" 204="1" 15="EURO" 50="SENDER" 10072="7"/>)",
      R"(<DOVFIX 35="D" 204="0" 63="12" 211="99999999999" 389="-3" 111="x" 10072="0" 15="E"/>)",
      R"(<DOVFIX 35="D" 40="" 18="" 58="" 50="" 10072="" 528="Z"/>)",
      // Message texts that do not parse, or not wholly.
      "",
      "garbage",
      R"(<DOVFIX 58="unterminated)",
      R"(<DOVFIX 35="8" 150="1" 39="1" 32="100")",
      // A text form's order, which its own applier hands over as it came.
      "ORDER ABC-12 260105 093005\nBUY 100 IBM 25.50 DAY\n",
      // A NUL inside the text: what follows it is not the message's.
      std::string(R"(<DOVFIX 35="D" 58="BEFORE")") + '\0' + R"( 50="AFTER"/>)",
  };
  for (const char *ordType : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "N", "P", "S", "Z", "21"})
    texts.push_back(std::string(R"(<DOVFIX 35="D" 44="25" 99="24" 40=")") + ordType + "\"/>");
  // A long message keeps its values on the heap.
  std::string longText = R"(<DOVFIX 35="D" 40="2" 58="LONG")";
  // A hundred extra attributes come before the sender, so "LAST" is found only if the parse kept
  // the whole message and did not stop at some limit.
  for (int tag = 20001; tag < 20101; ++tag)
    longText += " " + std::to_string(tag) + "=\"value of tag " + std::to_string(tag) + "\"";
  texts.push_back(longText + R"( 50="LAST"/>)");
  return texts;
}

TEST_F(OrderDataTest, AnOrderTakesTheSameRecordFromTheSharedParseAsFromItsText) {
  UseDocument();
  for (const std::string &text : DayMessages()) {
    // Each message is applied to a stock order and to an option, since the builder fills different
    // fields for them. The option's expiry day is given, so neither build has to look for it.
    for (dov::ZovevOrder r : {StockOrder(), CallOption(17, 1, 2026, 25)}) {
      // Each build gets its own copy of the order record. The builder may write an expiry day into
      // the one it is given, and the second build would then start from changed input.
      dov::ZovevOrder fromText = r;
      auto own = OrderData::FromZovevOrder(fromText, text.c_str(), &m_doc);
      dov::CDovFix parsed;
      // The parser is handed the whole string, while the build above sees a C text that ends at
      // the first NUL. For the message with a NUL inside, the two records agree only if the parse
      // also ignores what follows the NUL.
      parsed.Parse(text, false);
      dov::ZovevOrder fromParse = r;
      auto shared = OrderData::FromZovevOrder(fromParse, parsed, &m_doc);
      // The record's own equality can be used because neither builder makes fills or an
      // allocation. A field added to the record joins this check without a change here.
      EXPECT_EQ(*own, *shared) << text;
      EXPECT_TRUE(shared->fromMessage) << text;
    }
  }
}

TEST_F(OrderDataTest, MessageTextThatDoesNotParseGivesNoAttributes) {
  dov::ZovevOrder r = StockOrder();
  for (const char *text : {"", "garbage", "<DOVFIX 58=\"unterminated"}) {
    auto d = OrderData::FromZovevOrder(r, text);
    // The flag says that a message was given and not that it could be read: it is true even for an
    // empty text. Only a null pointer leaves it false. The symbol still comes from the order
    // record, so a damaged message does not cost the order its main fields.
    EXPECT_TRUE(d->fromMessage) << text;
    EXPECT_EQ(d->messageText, "") << text;
    EXPECT_EQ(d->pegDifference, -1) << text;
    EXPECT_EQ(d->capacityText, "") << text;
    EXPECT_EQ(d->symbol, "IBM") << text;
  }
}

TEST_F(OrderDataTest, OptionSeriesTextAndDescription) {
  struct Case {
    uint32_t flags;
    int day, month, year;
    double strike;
    const char *series;
    char instrument;
    char openClose;
    const char *description; // null: depends on today's date
  } cases[] = {
      {dov::kOrdCall, 17, 1, 2019, 25.5, "17JAN19 25.5", 'C', 'C', "CALL 17JAN19 25.5"},
      {dov::kOrdCall | dov::kOrdOpen, 17, 1, 19, 25.5, "17JAN19 25.5", 'C', 'O', "CALL 17JAN19 25.5"},
      {dov::kOrdCall, 0, 1, 2019, 25.5, "JAN19 25.5", 'C', 'C', "CALL JAN19 25.5"},
      {dov::kOrdPut, 0, 12, 2019, 25, "DEC19 25", 'P', 'C', "PUT DEC19 25"},
      {dov::kOrdPut | dov::kOrdCall, 3, 3, 2020, 7.125, "03MAR20 7.125", 'C', 'C', "CALL 03MAR20 7.125"},
      {dov::kOrdPut, 17, 1, 0, 1.5, "17JAN 1.5", 'P', 'C', nullptr},
      {dov::kOrdPut, 0, 0, 0, 10, "... 10", 'P', 'C', nullptr},
      {dov::kOrdPut, 0, 13, 19, 10, "...19 10", 'P', 'C', nullptr},
  };
  // A part that is unknown drops out of the series text: day 0 leaves "JAN19", year 0 leaves
  // "17JAN", and a month outside 1 to 12 shows as "...". With both flags set, call wins over put.
  // Without the open flag the order counts as closing, so 'C' there can also mean that nothing was
  // said.
  for (const Case &c : cases) {
    dov::ZovevOrder r = CallOption(c.day, c.month, c.year, c.strike);
    r.flags = c.flags;
    auto d = OrderData::FromZovevOrder(r, nullptr);
    EXPECT_EQ(d->seriesText, c.series);
    EXPECT_EQ(d->instrument, c.instrument) << c.series;
    EXPECT_EQ(d->openClose, c.openClose) << c.series;
    EXPECT_EQ(d->maturityDay, c.day) << c.series;
    EXPECT_EQ(d->maturityMonth, c.month) << c.series;
    // The text shows two digits of the year either way, but the field keeps what came: 2019 stays
    // 2019 and 19 stays 19. Code comparing years has to bring them to one form first.
    EXPECT_EQ(d->maturityYear, c.year) << c.series;
    EXPECT_DOUBLE_EQ(d->strike, c.strike) << c.series;
    if (c.description) {
      EXPECT_EQ(d->optionDescription, c.description) << c.series;
    }
  }
}

TEST_F(OrderDataTest, OptionWithoutExpiryDayTakesItThroughTheDocument) {
  dov::ZovevOrder r = CallOption(0, 1, 2019, 25.5);
  r.customerExtra = "OD-18";
  // The "OD-18" item alone is not enough; the day is found through the document. This build also
  // has to leave the order record's day at 0, because the next one uses the same record.
  EXPECT_EQ(OrderData::FromZovevOrder(r, nullptr)->maturityDay, 0) << "no document";

  FakeSecurities &securities = UseDocument();
  auto d = OrderData::FromZovevOrder(r, nullptr, &m_doc);
  EXPECT_EQ(d->maturityDay, 18);
  EXPECT_EQ(d->seriesText, "18JAN19 25.5");
  // This is why the builder takes the order record by non-const reference: the caller goes on with
  // the same expiry day that the new record has.
  EXPECT_EQ(r.maturityDay, 18) << "the record handed in is completed too";

  dov::ZovevOrder fromSecurity = CallOption(0, 1, 2019, 25.5);
  // Without an "OD" item the day comes from the security, found under the key form without a day.
  // The name has to match the series text exactly, strike included.
  securities.Add("IBM_CALL_JAN19_25.5").expiryDay = 17;
  EXPECT_EQ(OrderData::FromZovevOrder(fromSecurity, nullptr, &m_doc)->maturityDay, 17);
}

TEST_F(OrderDataTest, MarketMakerOfAnAwayOrManualOptionBooking) {
  struct Case {
    uint32_t flags;
    const char *target;
    const char *mmid;
    const char *extra;
    const char *expected;
  } cases[] = {
      {dov::kOrdCall, "MAN1", "", "T-SUB1 ABCD Q-1", "ABCD"},
      {dov::kOrdCall, "MAN", "", "ABCD WXYZ", "ABCD"},
      {dov::kOrdPut, "AWY", "", "T-XYZ1 AB", ""},
      {dov::kOrdPut, "AWY", "", "AB  WXYZ", "WXYZ"},
      {dov::kOrdPut, "AWY", "", "", ""},
      {dov::kOrdCall, "MAN", "FRM1", "ABCD", "FRM1"},
      {dov::kOrdCall, "NYSE", "", "ABCD", ""},
      {dov::kOrdCall, "XMAN", "", "ABCD", ""},
      {0, "MAN", "", "ABCD", ""},
  };
  // The rule needs an option, a target starting with "MAN" or "AWY", and no market maker given.
  // Then the first word of four characters in the customer extra is taken: "AB  WXYZ" gives
  // "WXYZ", and "T-XYZ1 AB" gives nothing. "MAN1" qualifies, "XMAN" does not, and a given "FRM1"
  // stays.
  for (const Case &c : cases) {
    dov::ZovevOrder r = CallOption(17, 1, 2019, 25);
    r.flags = c.flags;
    r.targetLocation = c.target;
    r.marketMakerId = c.mmid;
    r.customerExtra = c.extra;
    EXPECT_EQ(OrderData::FromZovevOrder(r, nullptr)->marketMakerId, c.expected) << c.target << " " << c.extra;
  }
}

// --- The desk book's builder

dov::RouterMessageHeader BookHeader() {
  // The header's date, 2 January, is chosen apart from the date in the order ids used below: the
  // key test above shows "a15" for 5 January. A test can so tell which of the two a builder used.
  dov::RouterMessageHeader h;
  h.queue_name = "BOOKQ";
  h.year = 26;
  h.month = 1;
  h.day = 2;
  h.hour = 10;
  h.minute = 15;
  h.second = 30;
  return h;
}

TEST_F(OrderDataTest, DeskBookOrderFromTheMessageAndItsHeader) {
  dov::CZovevFIX msg;
  msg.ParseOrder(R"(<DOVFIX 11="a15-ABC-12" 35="D" 54="1" 38="100" 55="IBM" 40="2" 44="25.5" 59="0" 115="ACC" )"
                 R"(116="TRD" 143="NYSE" 47="A" 58="NOTE" 528="R" 50="SENDER" 10072="1" 11000="T-SUB S-ST1"/>)",
                 false);
  dov::RouterMessageHeader header = BookHeader();
  auto d = OrderData::FromDovFix(msg, &header);
  EXPECT_EQ(d->branch, "ABC");
  EXPECT_EQ(d->sequence, 12);
  EXPECT_EQ(d->sideWord, "BUY");
  EXPECT_EQ(d->quantity, 100);
  EXPECT_EQ(d->symbol, "IBM");
  EXPECT_EQ(d->priceText, "25.50");
  EXPECT_EQ(d->timeInForce, "DAY");
  EXPECT_EQ(d->account, "ACC");
  EXPECT_EQ(d->trader, "TRD");
  EXPECT_EQ(d->itemT, "SUB");
  EXPECT_EQ(d->itemS, "ST1");
  EXPECT_EQ(d->targetLocation, "BOOKQ") << "the queue name stands for the route";
  EXPECT_EQ(d->orderYear, 26);
  EXPECT_EQ(d->orderMonth, 1);
  // The message has no transaction time, so date and time come from the header. The id
  // "a15-ABC-12" gives branch and sequence but not the day, which would have been 5.
  EXPECT_EQ(d->orderDay, 2);
  EXPECT_EQ(d->time, 101530);
  EXPECT_EQ(d->timeText, "10:15:30");
  EXPECT_EQ(d->originLetter, 'X');
  EXPECT_TRUE(d->fromMessage);
  EXPECT_EQ(d->capacityCode, 3);
  EXPECT_EQ(d->capacityText, "Riskless Principal");
  EXPECT_EQ(d->messageText, "NOTE");
  EXPECT_EQ(d->senderSubId, "") << "the desk book does not read the sender";
  // The message does carry 10072="1", and a station order would have the flag set. The desk book's
  // builder reads fewer attributes, so the same message gives different records on the two paths.
  EXPECT_FALSE(d->tag10072Set);
  EXPECT_EQ(d->commissionText, "");
  EXPECT_FALSE(d->fills);
  EXPECT_TRUE(d->routerMessages.empty());
}

TEST_F(OrderDataTest, DeskBookOrderKeepsItsOwnTransactTime) {
  dov::CZovevFIX msg;
  msg.ParseOrder(R"(<DOVFIX 11="a15-ABC-12" 35="D" 60="20180126-14:30:05" 143="NYSE"/>)", false);
  dov::RouterMessageHeader header = BookHeader();
  header.queue_name = "BOOK-QUEUE-NAME-LONG";
  auto d = OrderData::FromDovFix(msg, &header);
  // With tag 60 present the message's own time is used, 26 January 2018, and the header supplies
  // only the queue name, cut to fifteen characters.
  EXPECT_EQ(d->orderYear, 18);
  EXPECT_EQ(d->orderDay, 26);
  EXPECT_EQ(d->time, 143005);
  EXPECT_EQ(d->targetLocation, "BOOK-QUEUE-NAME");

  // No header is allowed: the target then comes from tag 143 of the message. Without tag 60 there
  // would be no header to take a time from either, so this message keeps its own.
  auto headless = OrderData::FromDovFix(msg, nullptr);
  EXPECT_EQ(headless->targetLocation, "NYSE");
}

TEST_F(OrderDataTest, DeskBookCapacityCode) {
  struct Case {
    const char *tags;
    int32_t code;
  } cases[] = {
      {R"(528="A")", 1}, {R"(528="P" 47="A")", 2}, {R"(528="R")", 3}, {R"(528="X" 47="A")", 1},
      {R"(47="P")", 2},  {R"(47="R")", 0},         {"", 0},           {R"(528="AP")", 0},
  };
  // An unknown 528 falls back to tag 47 here: "X" with 47="A" gives 1. The capacity text works
  // differently and does not fall back once 528 is present. Riskless principal, 3, comes only from
  // 528, since 47="R" gives 0.
  for (const Case &c : cases) {
    dov::CZovevFIX msg;
    msg.ParseOrder(std::string("<DOVFIX 11=\"a15-ABC-12\" 35=\"D\" ") + c.tags + "/>", false);
    EXPECT_EQ(OrderData::FromDovFix(msg, nullptr)->capacityCode, c.code) << c.tags;
  }
}

// --- The execution-report builder

dov::ZovevReport Report() {
  // A partial fill of 300 with 700 still open. Both numbers are needed, because a report names no
  // order quantity and the builder has to work it out.
  dov::ZovevReport p;
  p.destination = "NYSEX";
  p.branch = "ABC";
  p.sequence = 12;
  p.date = 180126;
  p.time = 143005;
  p.side = "BOT";
  p.lastShares = 300;
  p.leaves = 700;
  p.symbol = "IBM";
  p.lastPrice = 25.5;
  p.priceType.limit = 25.5;
  p.tif = "DAY";
  p.targetLocation = "NYSE";
  return p;
}

TEST_F(OrderDataTest, OrderFirstSeenInAnExecutionReport) {
  auto d = OnDataReport(Report(), nullptr);
  // The order quantity is the shares of this fill plus those left: 300 + 700 = 1000.
  EXPECT_EQ(d->quantity, 1000);
  // The fill that brought the record into being is not counted yet. It is applied in a later step
  // like any other, and counting it here would make it 600 instead of 300.
  EXPECT_EQ(d->executed, 0);
  EXPECT_EQ(d->originLetter, 'X');
  // A blank and not the usual 'A': a report does not say the capacity, and the default letter
  // would claim agency.
  EXPECT_EQ(d->capacityLetter, ' ');
  EXPECT_TRUE(d->answeredByRouter);
  EXPECT_FALSE(d->fromMessage);
  EXPECT_EQ(d->sideWord, "BUY");
  EXPECT_EQ(d->destinationFirm, "NYSE");
  EXPECT_EQ(d->branch, "ABC");
  EXPECT_EQ(d->sequence, 12);
  EXPECT_EQ(d->orderYear, 18);
  EXPECT_EQ(d->orderMonth, 1);
  EXPECT_EQ(d->orderDay, 26);
  EXPECT_EQ(d->timeText, "14:30:05");
  EXPECT_EQ(d->symbol, "IBM");
  EXPECT_EQ(d->timeInForce, "DAY");
  EXPECT_EQ(d->targetLocation, "NYSE");
  EXPECT_EQ(d->listingLetters, "-");
  EXPECT_EQ(d->account, "");
  EXPECT_EQ(d->instrument, 'S');
  EXPECT_FALSE(d->fills);
  EXPECT_TRUE(d->routerMessages.empty());
}

TEST_F(OrderDataTest, ReportSideWordsInOrderForm) {
  struct Case {
    const char *side;
    const char *word;
  } cases[] = {{"BOT", "BUY"}, {"SLD", "SL"}, {"SLD SHRT", "SSHRT"}, {"BUY", "BUY"}, {"XYZ", "XYZ"}, {"", ""}};
  // A report speaks of what was done and an order of what is asked, so the words are turned into
  // the order's form. Words outside the table pass through unchanged, including an empty one, so
  // the field may hold a text the rest of the program does not know.
  for (const Case &c : cases) {
    dov::ZovevReport p = Report();
    p.side = c.side;
    EXPECT_EQ(OnDataReport(p, nullptr)->sideWord, c.word) << c.side;
  }
}

TEST_F(OrderDataTest, ReportPriceTextAndFlags) {
  UseDocument(); // the document's orders show plain price texts
  struct Case {
    dov::OrderPriceType type;
    uint32_t flags;
    const char *text;
    bool aon, nextDay, cash, nh;
  } cases[] = {
      {{0, 25, 24}, 0, "24 STP 25", false, false, false, false},
      {{dov::kPriceMkt | dov::kPriceClo, 0, 0}, dov::kRptAon, "MKT CLO", true, false, false, false},
      {{dov::kPriceOb, 25.5, 0}, dov::kRptNextDay, "25.50 OB", false, true, false, false},
      {{0, 0, 0}, dov::kRptCash | dov::kRptNh, "", false, false, true, true},
  };
  // In the first row the limit is 25 and the stop 24, and the stop is written first: "24 STP 25".
  // Whole prices show no decimals, while 25.5 is shown as "25.50". With no price and no type the
  // text is empty, not "0".
  for (const Case &c : cases) {
    dov::ZovevReport p = Report();
    p.priceType = c.type;
    p.flags = c.flags;
    auto d = OnDataReport(p, nullptr, &m_doc);
    EXPECT_EQ(d->priceText, c.text);
    EXPECT_EQ(d->allOrNone, c.aon) << c.text;
    EXPECT_EQ(d->nextDaySettlement, c.nextDay) << c.text;
    EXPECT_EQ(d->cashSettlement, c.cash) << c.text;
    EXPECT_EQ(d->notHeld, c.nh) << c.text;
  }
}

TEST_F(OrderDataTest, ReportForAnOptionOrACurrencyPair) {
  dov::ZovevReport call = Report();
  call.instrumentFlags = dov::kInstCall;
  call.maturityDay = 17;
  call.maturityMonth = 1;
  call.maturityYear = 2019;
  call.strike = 25.5;
  auto d = OnDataReport(call, nullptr);
  EXPECT_EQ(d->instrument, 'C');
  EXPECT_EQ(d->seriesText, "17JAN19 25.5");
  EXPECT_EQ(d->optionDescription, "CALL 17JAN19 25.5");
  EXPECT_EQ(d->openClose, 'C');
  // Opening or closing comes from the report's general flags, while call or put comes from the
  // instrument flags. As with orders, a missing open flag is read as closing.
  call.flags = dov::kRptOpen;
  EXPECT_EQ(OnDataReport(call, nullptr)->openClose, 'O');

  dov::ZovevReport fx = Report();
  fx.symbol = "EUR CURRENCY";
  // No flag marks a currency pair; the symbol's ending alone makes the instrument '$'.
  EXPECT_EQ(OnDataReport(fx, nullptr)->instrument, '$');
}

TEST_F(OrderDataTest, ReportWithItsMessageText) {
  auto d = OnDataReport(Report(), Message(R"(58="LATE" 15="EUR" 528="A")").c_str());
  EXPECT_TRUE(d->fromMessage);
  EXPECT_EQ(d->messageText, "LATE");
  EXPECT_EQ(d->currency, "EUR");
  EXPECT_EQ(d->capacityText, "Agency");
  // Tag 528 in the message fills the capacity text but leaves the letter blank, so the two can
  // disagree on whether the capacity is known.
  EXPECT_EQ(d->capacityLetter, ' ');
}

// --- Fills and allocation through the record

TEST_F(OrderDataTest, RecordFillAppliesEachExecutionOnce) {
  OrderData d;
  // The fills differ in nothing but the possible-duplicate flag, so that flag alone decides the
  // outcomes below.
  auto fill = [](bool possDupe) {
    auto f = std::make_unique<OrderFill>();
    f->quantity = 100;
    f->price = 25.5;
    f->reportNumber2 = 7;
    if (possDupe)
      f->flags = kFillPossDupe;
    return f;
  };
  EXPECT_TRUE(d.RecordFill(fill(false)));
  ASSERT_TRUE(d.fills);
  EXPECT_FALSE(d.RecordFill(fill(true))) << "a repeated report is not applied again";
  EXPECT_TRUE(d.RecordFill(fill(false))) << "a second execution of the same size is";
  // The repeat was refused but is still in the list, which therefore holds 3 fills for 2 applied
  // executions. The return value of RecordFill and not the count tells whether quantities may be
  // changed.
  EXPECT_EQ(d.fills->GetCount(), 3);
  EXPECT_FALSE(d.RecordFill(nullptr));
}

TEST_F(OrderDataTest, AllocationAttachments) {
  OrderData d;
  FakeAllocation first("AL1");
  // The same id in a different object: the record must go by the id and not by the address.
  FakeAllocation same("AL1");
  FakeAllocation other("AL2");

  d.AddAllocationEntry("ACC1", 100, 1.5, nullptr, "a", "b", "c");
  EXPECT_FALSE(d.allocation) << "no entry without an allocation";

  d.AttachAllocation(&first);
  ASSERT_TRUE(d.allocation);
  EXPECT_EQ(d.allocation->GetAllocationId(), "AL1");
  d.AddAllocationEntry("ACC1", 100, 1.5, nullptr, "a", "b", "c");
  d.AddAllocationEntry("ACC1", 50, 0, nullptr, "", "", "");
  d.AttachAllocation(&same);
  EXPECT_EQ(d.allocation->GetCount(), 2) << "the same allocation id keeps its entries";
  // Attaching an equal id changes nothing, not even the object referred to: the list still points
  // to the first allocation. That object is not owned by the record, so it has to outlive the
  // attachment.
  EXPECT_EQ(d.allocation->GetAllocation(), &first);
  d.AttachAllocation(nullptr);
  EXPECT_EQ(d.allocation->GetCount(), 2);

  const OrderAllocationEntry *entry = d.allocation->Get(0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->account, "ACC1");
  EXPECT_EQ(entry->quantity, 100);
  EXPECT_DOUBLE_EQ(entry->amount, 1.5);
  EXPECT_EQ(entry->text1, "a");
  EXPECT_EQ(entry->text2, "b");
  EXPECT_EQ(entry->text3, "c");
  // Two entries for one account stay separate and are not added up, so a reader who wants the
  // account's total has to sum what the search returns.
  EXPECT_EQ(d.allocation->FindByAccount("ACC1").size(), 2u);

  // A different id replaces the list and its entries are lost, so whatever is still needed from
  // them has to be read before the new allocation is attached.
  d.AttachAllocation(&other);
  EXPECT_EQ(d.allocation->GetAllocationId(), "AL2");
  EXPECT_EQ(d.allocation->GetCount(), 0) << "another allocation starts empty";
  d.DetachAllocation();
  EXPECT_FALSE(d.allocation);
}

} // namespace

} // namespace qel
