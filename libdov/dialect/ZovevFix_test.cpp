/*
 * Checks the order message from both ends: text records are loaded into a CZovevFIX and formatted,
 * and raw or element texts are parsed and turned back into records. Many tests start from one
 * plain limit order and change just the fields they are about, so an expected value not set in the
 * test comes from that order. The longest test formats a record in two ways and demands the same
 * bytes. Others read one message twice, to show that what a read writes back does not alter the
 * next read. The last test needs no message and calls the price word parser directly.
 */
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/testing/DialectTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "libdov/dialect/Tags.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

// Shared by the message tests, which use process-wide tables and a clock; both are put into a
// known state around each test, so the tests can run in any order.
class ZovevFixTest : public ::testing::Test {
protected:
  // The tables are reset at both ends: before, so entries left by other tests in the process do
  // not count, and after, so this test leaves none behind.
  void SetUp() override { dialect_testing::ResetProcessTables(); }
  void TearDown() override { dialect_testing::ResetProcessTables(); }

  // Must be declared before m_scoped: members are built in declaration order and destroyed in
  // reverse, so the clock exists for as long as the scope that refers to it.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

// A limit order to buy 100 IBM at 25.5, day, branch ABC sequence 12.
ZovevOrder ZovevLimitOrder() {
  ZovevOrder r;
  r.destination = "NYSE";
  r.branch = "ABC";
  r.sequence = 12;
  // Six digits, YYMMDD: 260105 becomes the date part 20260105 of tag 60.
  r.date = 260105;
  // HHMMSS as a number, so the leading zero is lost: 93000 is written as 09:30:00.
  r.time = 93000;
  r.side = "BUY";
  r.quantity = 100;
  r.symbol = "IBM";
  r.priceType.limit = 25.5;
  r.tif = "DAY";
  r.capacity = 'A';
  r.account = "ACC1";
  // Two items split at the blank. T-ALLOC also fills tag 79 with ALLOC and TA-TRADER1 fills tag 50
  // with TRADER1, while the whole text travels in tag 11000.
  r.customerExtra = "T-ALLOC TA-TRADER1";
  return r;
}

TEST_F(ZovevFixTest, NewOrderFromRecordInElementForm) {
  CZovevFIX msg;
  ASSERT_EQ(msg.LoadFromZovevOrder(ZovevLimitOrder()), 0);
  std::string out;
  EXPECT_GT(msg.Format(out, false), 0);
  // Compares whole bytes, so the order of the fields is pinned as well as their values. The price
  // shows the six decimals of "%.6f", and MsgType is D because the record carries no cancel or
  // replace.
  EXPECT_EQ(out, "<DOVFIX 11=\"a15-ABC-12\" 128=\"NYSE\" 10033=\"ABC\" 10034=\"12\" 60=\"20260105-09:30:00\" 54=\"1\" "
                 "38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"25.500000\" 59=\"0\" 47=\"A\" 1=\"ACC1\" 79=\"ALLOC\" "
                 "50=\"TRADER1\" 35=\"D\" 11000=\"T-ALLOC TA-TRADER1\"/>");
}

TEST_F(ZovevFixTest, RecordRoundTripsThroughTheMessage) {
  ZovevOrder in = ZovevLimitOrder();
  // Starts from the limit order and fills most other fields, so a field lost on the way out or on
  // the way back shows up as a difference below.
  in.flags = kOrdAon | kOrdNh | kOrdCash | kOrdOpen | kOrdCust | kOrdCvrd | kOrdCall | kOrdBd | kOrdPossDupe;
  in.symbol = "SPX";
  in.maturityDay = 15;
  in.maturityMonth = 3;
  in.maturityYear = 2019;
  in.strike = 2800;
  // The members are flags, limit and stop, in that order: limit 25 and stop 24, which reads back
  // as the text "24 STP 25" with the stop first.
  in.priceType = OrderPriceType{0, 25, 24};
  in.exchange = "CB";
  in.routing = "RT1";
  in.routing2 = "RT2";
  in.booth = "B-12";
  in.cmta = 123;
  in.marketMaker = "MM1";
  in.marketMakerId = "FRM1";
  in.flag3 = 1;
  in.onBehalfOfCompId = "FIRM";
  in.onBehalfOfSubId = "SUB";
  in.onBehalfOfLocation = "LOC";
  in.replacedBranch = "XYZ";
  in.replacedSequence = 7;
  // Given with eight digits on purpose: the read returns dates with six, so 20180126 is expected
  // back as 180126.
  in.replacedDate = 20180126;
  in.changeFlags = kChgCxl | kChgPut | kChgOpen;
  in.changedSide = "SL";
  in.changedQuantity = 50;
  in.changedSymbol = "SPX";
  in.changedPriceType = OrderPriceType{kPriceMkt, 0, 0};
  in.leaves = 40;
  in.giveUp = "GU1";

  CZovevFIX msg;
  msg.LoadFromZovevOrder(in);
  std::string wire;
  ASSERT_GT(msg.Format(wire, false), 0);
  // A second message does the reading, so what comes back can only have travelled through the
  // text.
  CZovevFIX back;
  ASSERT_GT(back.ParseOrder(wire, false), 0);
  ZovevOrder out;
  back.ToZovevOrder(out);

  EXPECT_EQ(out.destination, in.destination);
  EXPECT_EQ(out.branch, in.branch);
  EXPECT_EQ(out.sequence, in.sequence);
  EXPECT_EQ(out.date, 260105);
  EXPECT_EQ(out.time, 93000);
  EXPECT_EQ(out.flags, in.flags);
  EXPECT_EQ(out.side, "BUY");
  EXPECT_EQ(out.symbol, "SPX");
  EXPECT_EQ(out.maturityDay, 15);
  EXPECT_EQ(out.maturityMonth, 3);
  EXPECT_EQ(out.maturityYear, 2019);
  EXPECT_DOUBLE_EQ(out.strike, 2800);
  EXPECT_DOUBLE_EQ(out.priceType.limit, 25);
  EXPECT_DOUBLE_EQ(out.priceType.stop, 24);
  EXPECT_EQ(out.priceText, "24 STP 25");
  EXPECT_EQ(out.tif, "DAY");
  EXPECT_EQ(out.capacity, 'A');
  EXPECT_EQ(out.exchange, "CB");
  EXPECT_EQ(out.booth, "B-12");
  EXPECT_EQ(out.cmta, 123);
  EXPECT_EQ(out.marketMaker, "MM1");
  EXPECT_EQ(out.marketMakerId, "FRM1");
  EXPECT_EQ(out.flag3, 1);
  EXPECT_EQ(out.onBehalfOfCompId, "FIRM");
  EXPECT_EQ(out.onBehalfOfLocation, "LOC");
  EXPECT_EQ(out.replacedBranch, "XYZ");
  EXPECT_EQ(out.replacedSequence, 7);
  EXPECT_EQ(out.replacedDate, 180126);
  // Masked to the three bits set above, so this check says nothing about other change bits the
  // read may add. The changed price type below is compared in the same way.
  EXPECT_EQ(out.changeFlags & (kChgCxl | kChgPut | kChgOpen), kChgCxl | kChgPut | kChgOpen);
  EXPECT_EQ(out.changedSide, "SL");
  EXPECT_EQ(out.changedQuantity, 50);
  EXPECT_EQ(out.changedPriceType.flags & kPriceMkt, kPriceMkt);
  EXPECT_EQ(out.leaves, 40);
  EXPECT_EQ(out.giveUp, "GU1");
  EXPECT_EQ(out.account, "ACC1");
  EXPECT_EQ(out.customerExtra, in.customerExtra);
}

// A new order's message written straight from its record is the message
// loaded from the record, given the same stores and removals, and formatted:
// the same bytes, the same capacities; where the direct way declines, the
// loaded message is the one to send (or to refuse).
TEST_F(ZovevFixTest, OrderWrittenFromItsRecordIsTheLoadedMessageFormatted) {
  using Field = CDovFix::FieldValue;
  // The stores that turn the loaded record into a pending new order. They give the MsgType,
  // without which the direct writing declines.
  const std::vector<Field> newOrder = {{tag::kMsgType, "D"}, {tag::kText, "Pending"}};
  const std::vector<int> branchAndSequence = {tag::kBranch, tag::kSequence};
  // One record change with the stores and removals applied after it. Both ways of writing get the
  // same three inputs.
  struct Case {
    const char *what;
    std::function<void(ZovevOrder &)> change;
    std::vector<Field> after;
    std::vector<int> removed;
    // Rows that leave this out must be written directly and match the loaded message; rows with
    // false must be declined, and no text is compared for them.
    bool direct = true;
  };
  const Case cases[] = {
      {"a limit day buy", [](ZovevOrder &) {}, newOrder, branchAndSequence},
      {"no record time, so no stamp",
       [](ZovevOrder &r) {
         // With neither date nor time there is nothing to stamp, so both ways must agree on a
         // message without the record's time.
         r.date = 0;
         r.time = 0;
       },
       newOrder, branchAndSequence},
      {"a time of another day", [](ZovevOrder &r) { r.date = 250101; }, newOrder, branchAndSequence},
      {"market, stop and stop limit prices",
       [](ZovevOrder &r) {
         // Limit 25 and stop 24 with the matching text, plus a changed price type that is market
         // alone, so one row covers the order's prices and the changed ones.
         r.priceType = OrderPriceType{0, 25, 24};
         r.priceText = "24 STP 25";
         r.changedPriceType = OrderPriceType{kPriceMkt, 0, 0};
       },
       newOrder, branchAndSequence},
      {"an option to open with every instruction",
       [](ZovevOrder &r) {
         r.flags = kOrdAon | kOrdNh | kOrdDni | kOrdTts | kOrdCash | kOrdOpen | kOrdCust | kOrdCvrd | kOrdCall |
                   kOrdBd | kOrdPrin;
         r.maturityDay = 15;
         r.maturityMonth = 3;
         r.maturityYear = 2027;
         r.strike = 150;
         r.exchange = "CB";
         r.routing = "RT1";
         r.booth = "77";
         r.cmta = 123;
         r.giveUp = "GUX";
         r.sellerDays = 5;
       },
       newOrder, branchAndSequence},
      {"customer items naming fields the record also writes",
       [](ZovevOrder &r) { r.customerExtra = "T-ALLOC TA-TRADER1 O-GBP IS-GB00BH4HKS39 HB-XYZ A-LOC1 MT-1 MS-2"; },
       newOrder, branchAndSequence},
      {"the child quote and the stingy mark",
       [](ZovevOrder &) {},
       {{132, "2.3"},
        {133, "2.4"},
        {134, "0"},
        {135, "10"},
        {387, "1000"},
        {tag::kTag10072, "1"},
        {tag::kMsgType, "D"},
        {tag::kText, "Pending"}},
       branchAndSequence},
      {"a store over a field the record wrote keeps its place",
       [](ZovevOrder &) {},
       {{tag::kSenderSubID, "OTHER"}, {tag::kMsgType, "D"}, {tag::kText, "Pending"}},
       branchAndSequence},
      {"an empty store is no store",
       [](ZovevOrder &) {},
       {{tag::kSenderSubID, ""}, {tag::kMsgType, "D"}, {tag::kText, "Pending"}},
       branchAndSequence},
      {"the last field removed leaves its blank", [](ZovevOrder &) {}, newOrder, {tag::kText, tag::kBranch}},
      {"a removal of a field not there", [](ZovevOrder &) {}, newOrder, {9999}},
      {"no customer items, no account",
       [](ZovevOrder &r) {
         r.customerExtra.clear();
         r.account.clear();
       },
       newOrder, branchAndSequence},
      {"no sequence yet", [](ZovevOrder &r) { r.sequence = 0; }, newOrder, branchAndSequence},
      // Declined: the loaded message refuses or the caller must fill the type.
      {"no branch, so no order id", [](ZovevOrder &r) { r.branch.clear(); }, newOrder, branchAndSequence, false},
      {"a quote in a value", [](ZovevOrder &r) { r.symbol = "IB\"M"; }, newOrder, branchAndSequence, false},
      {"an angle bracket in the customer items", [](ZovevOrder &r) { r.customerExtra = "T-A<B"; }, newOrder,
       branchAndSequence, false},
      {"a control byte in a store",
       [](ZovevOrder &) {},
       {{tag::kMsgType, "D"}, {tag::kText, "Pen\tding"}},
       branchAndSequence,
       false},
      {"no type given", [](ZovevOrder &) {}, {{tag::kText, "Pending"}}, branchAndSequence, false},
      {"the order id among the stores",
       [](ZovevOrder &) {},
       {{tag::kClOrdID, "a15-ABC-12"}, {tag::kMsgType, "D"}},
       branchAndSequence,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ZovevOrder r = ZovevLimitOrder();
    c.change(r);
    CZovevFIX loaded;
    ASSERT_EQ(loaded.LoadFromZovevOrder(r), 0);
    // Stores come before removals, as FormatOrderFromRecord applies them. The row that removes
    // kText depends on this: that field exists only once the stores have put it there.
    for (const Field &f : c.after)
      loaded.SetField(f.tag, std::string(f.value));
    for (int t : c.removed)
      loaded.RemoveField(t);
    std::string expected;
    // A refused message may leave something in the output, so it is emptied; a row expected to be
    // written directly then fails clearly against an empty text.
    if (loaded.Format(expected, false) <= 0)
      expected.clear();

    // A new message for each row, because FormatOrderFromRecord spends the one it is called on. It
    // also has to outlive the field list, whose values are valid only while it lives.
    CZovevFIX direct;
    std::vector<Field> fields;
    std::string written;
    const int length = direct.FormatOrderFromRecord(r, c.after, c.removed, written, fields);
    // A result of 0 means declined, which is a legal answer and not an error, so it is compared
    // with the row's flag before any text is looked at.
    EXPECT_EQ(length > 0, c.direct) << expected;
    if (length <= 0)
      continue;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(static_cast<size_t>(length), written.size());
    // The returned fields must agree with the loaded message too, not just the text. The search
    // runs to the end of the list, so the last entry of a tag counts, and a tag not listed leaves
    // an empty value to compare.
    for (int t : {tag::kRule80A, tag::kChangedRule80A, tag::kMsgType, tag::kSymbol}) {
      std::string value;
      for (const Field &f : fields)
        if (f.tag == t)
          value = f.value;
      EXPECT_EQ(value, loaded.GetFieldText(t)) << t;
    }
  }
}

TEST_F(ZovevFixTest, EightDigitRecordDatesAreLoggedAndUsed) {
  ZovevOrder r = ZovevLimitOrder();
  // Eight digits instead of the usual six: 20260105 must give the same stamp as 260105, without a
  // second century put in front.
  r.date = 20260105;
  CZovevFIX msg;
  msg.LoadFromZovevOrder(r);
  EXPECT_STREQ(msg.GetField(60), "20260105-09:30:00");
}

TEST_F(ZovevFixTest, RecordTextsCannotInjectFields) {
  ZovevOrder r = ZovevLimitOrder();
  // The literal is split after the separator because a hex escape takes all hex digits that follow
  // it; written in one piece, the 44 would become part of the escape.
  r.symbol = "IBM\x01"
             "44=0.01";
  CZovevFIX msg;
  msg.LoadFromZovevOrder(r);
  EXPECT_EQ(msg.GetField(55), nullptr) << "the symbol holding a separator is refused";
  // Had the symbol been written as it stands, its tail would read as a second tag 44 of 0.01. The
  // record's own limit must still be the price found.
  EXPECT_STREQ(msg.GetField(44), "25.500000");
}

TEST_F(ZovevFixTest, MsgTypeIsFilledFromTheOrderBits) {
  // A null expectation means the field must be missing: EXPECT_STREQ takes two null pointers as
  // equal and a null against a text as different. For an order, 10002=1 alone gives F, and with
  // 151=100 it gives G.
  struct Case {
    int32_t kind;
    const char *fields;
    const char *msg_type;
    const char *exec_type;
  } cases[] = {
      {CZovevFIX::kOrder, "", "D", nullptr},
      {CZovevFIX::kOrder, "10005=1\x01", "8", nullptr},
      {CZovevFIX::kOrder, "10002=1\x01", "F", nullptr},
      {CZovevFIX::kOrder,
       "10002=1\x01"
       "151=100\x01",
       "G", nullptr},
      {CZovevFIX::kOrder, "10009=2\x01", "G", nullptr},
      {CZovevFIX::kOrder, "35=Q\x01", "Q", nullptr},
      {CZovevFIX::kReport, "10005=1\x01", "8", "0"},
      {CZovevFIX::kReport, "10002=1\x01", "8", "6"},
      {CZovevFIX::kReport, "10009=2\x01", "8", "E"},
      {CZovevFIX::kReport, "", "8", "0"},
      {CZovevFIX::kReport, "150=2\x01", nullptr, "2"},
  };
  for (const auto &c : cases) {
    CZovevFIX msg(c.kind);
    msg.Parse(c.fields, true);
    // The parsed texts carry no order id, so one is stored before formatting.
    msg.SetField(11, "a15-AB-1");
    std::string out;
    msg.Format(out, false);
    EXPECT_STREQ(msg.GetField(35), c.msg_type) << c.fields;
    EXPECT_STREQ(msg.GetField(150), c.exec_type) << c.fields;
    // OrdStatus is only looked for where both types are expected. The report that came with 150=2
    // has a null message type and is left out.
    if (c.msg_type && c.exec_type && c.kind == CZovevFIX::kReport && !msg.GetField(39))
      ADD_FAILURE() << "OrdStatus follows ExecType: " << c.fields;
  }
}

TEST_F(ZovevFixTest, ParseOrderNormalisesPrices) {
  CZovevFIX msg;
  // The price is rewritten with six decimals, 25.1 to 25.100000, and the zero stop is removed
  // instead of being written as 0.000000.
  msg.ParseOrder(R"(<DOVFIX 11="a15-AB-1" 40="2" 44="25.1" 99="0"/>)", false);
  EXPECT_STREQ(msg.GetField(44), "25.100000");
  EXPECT_EQ(msg.GetField(99), nullptr);
  EXPECT_DOUBLE_EQ(msg.PriceType().limit, 25.1);
  CZovevFIX zero;
  // Order type 1 with a price of 0 is a market order: the flag is set in the price type and the
  // zero price leaves the message.
  zero.ParseOrder(R"(<DOVFIX 11="a15-AB-1" 40="1" 44="0"/>)", false);
  EXPECT_EQ(zero.GetField(44), nullptr);
  EXPECT_EQ(zero.PriceType().flags & kPriceMkt, kPriceMkt);
  CZovevFIX kept;
  // The last argument is keep_as_read, so the zero price stays the text that came.
  kept.ParseOrder(R"(<DOVFIX 11="a15-AB-1" 44="0"/>)", false, true);
  EXPECT_STREQ(kept.GetField(44), "0");
}

TEST_F(ZovevFixTest, SyncOrdTypeKeepsPeggedAndForexTypes) {
  // The price type is a plain limit in each row, so tag 40 alone decides the result: P and F stay,
  // while 1 is corrected to 2 both in the return value and in the message.
  struct Case {
    const char *tag40;
    char result;
    const char *written;
  } cases[] = {{"P", 'P', "P"}, {"F", 'F', "F"}, {"1", '2', "2"}, {"2", '2', "2"}};
  for (const auto &c : cases) {
    CZovevFIX msg;
    msg.SetField(40, c.tag40);
    msg.PriceType() = OrderPriceType{0, 25, 0};
    EXPECT_EQ(msg.SyncOrdType(), c.result) << c.tag40;
    EXPECT_STREQ(msg.GetField(40), c.written) << c.tag40;
  }
}

TEST_F(ZovevFixTest, PriceTextOfTheMessage) {
  // Without tag 10006 the text is built from the price type: stop, STP, limit, with whole prices
  // bare and others at two decimals (25, 25.50). The kPriceCab flag adds no word, and a text in
  // tag 10006 replaces the built one.
  struct Case {
    OrderPriceType price_type;
    const char *tag10006;
    const char *text;
  } cases[] = {
      {{0, 25, 24}, nullptr, "24 STP 25"},  {{kPriceMkt | kPriceClo, 0, 0}, nullptr, "MKT CLO"},
      {{0, 25.5, 0}, nullptr, "25.50"},     {{kPriceCab, 25.5, 0}, nullptr, "25.50"},
      {{0, 25.5, 0}, "MY TEXT", "MY TEXT"},
  };
  for (const auto &c : cases) {
    CZovevFIX msg;
    msg.PriceType() = c.price_type;
    if (c.tag10006)
      msg.SetField(10006, c.tag10006);
    EXPECT_EQ(msg.GetPriceText(), c.text);
  }
}

// A second read of an order gives the record of the first: the read writes
// the price type back into the message, which must not change what a later
// read takes. Every order type the dialect knows, and some it does not, with
// and without a limit and a stop, as an order and as a reject's order (the
// reject is read for its order text, then for the record it is applied with).
TEST_F(ZovevFixTest, ASecondReadOfAnOrderGivesTheRecordOfTheFirst) {
  // 27 type letters with four price combinations give 108 texts, each checked as an order and as a
  // reject's order.
  const std::string types = "123456789ABCDEFGHIJKLMNOPSX";
  const char *const prices[] = {"", R"( 44="19.50")", R"( 99="20")", R"( 44="19.50" 99="20")"};
  for (const char type : types) {
    for (const char *price : prices) {
      const std::string text = std::string(R"(<DOVFIX 35="8" 150="8" 39="8" 11="a15-AB-7" 54="1" 55="IBM" )") +
                               R"(38="500" 58="REJ-NO SHARES" 40=")" + type + "\"" + price + "/>";
      CZovevFIX order;
      order.ParseOrder(text, false);
      CRejectFIX reject;
      reject.Parse(text, false);
      // The reject's order is used through a pointer into the reject, so the reject must stay
      // alive for the whole loop.
      for (CZovevFIX *message : {&order, &reject.Order()}) {
        ZovevOrder first;
        // A value returned by ReadZovevOrder means the record was refused; an empty result means
        // it was read.
        const bool firstRefused = message->ReadZovevOrder(first).has_value();
        std::string firstText;
        // Formatting between the two reads captures what the first one wrote back, so a message
        // that keeps changing is caught even when the records agree.
        message->Format(firstText, false);
        ZovevOrder second;
        const bool secondRefused = message->ReadZovevOrder(second).has_value();
        std::string secondText;
        message->Format(secondText, false);
        EXPECT_TRUE(first == second) << text << ": " << first.priceText << " " << first.priceType.flags << " "
                                     << first.priceType.limit << " " << first.priceType.stop << " / "
                                     << second.priceText << " " << second.priceType.flags << " "
                                     << second.priceType.limit << " " << second.priceType.stop;
        EXPECT_EQ(firstRefused, secondRefused) << text;
        EXPECT_EQ(firstText, secondText) << text;
      }
      // A reject is read for its order text, then for the record it is
      // applied with: that record is a first read's.
      CRejectFIX applied;
      applied.Parse(text, false);
      (void)applied.ToOrderText();
      ZovevOrder appliedRecord;
      (void)applied.Order().ReadZovevOrder(appliedRecord);
      // Parsed from the same text but never asked for its order text, so its record is a true
      // first read to compare with.
      CRejectFIX fresh;
      fresh.Parse(text, false);
      ZovevOrder freshRecord;
      (void)fresh.Order().ReadZovevOrder(freshRecord);
      EXPECT_TRUE(appliedRecord == freshRecord) << text;
    }
  }
  // A market-on-close type with a limit and a stop keeps its close mark and
  // its stop on every read; its text is of the stop-limit written back.
  CRejectFIX reject;
  reject.Parse(R"(<DOVFIX 35="8" 150="8" 39="8" 11="a15-AB-7" 40="5" 44="19.50" 99="20"/>)", false);
  (void)reject.ToOrderText();
  ZovevOrder record;
  (void)reject.Order().ReadZovevOrder(record);
  // Flags, limit, stop: the close mark of type 5 survives next to both prices. The message itself
  // now says type 4, stop limit, which is why the text below has no CLO.
  EXPECT_EQ(record.priceType, (OrderPriceType{kPriceClo, 19.5, 20}));
  EXPECT_EQ(record.priceText, "20 STP 19.50");
  EXPECT_STREQ(reject.Order().GetField(tag::kOrdType), "4");
}

TEST_F(ZovevFixTest, ConversionEdgeCases) {
  // A six-digit tag 200 splits into year and month, 201903 giving 2019 and 3; a four-digit one
  // gives neither, and both stay 0.
  struct Case {
    const char *text;
    const char *branch;
    int32_t sequence;
    int32_t date, time;
    int32_t month, year;
  } cases[] = {
      {"10033=BRX\x01"
       "10034=42\x01"
       "60=20180126-14:30:05\x01",
       "BRX", 42, 180126, 143005, 0, 0},
      {"200=201903\x01", "", 0, 260105, 93000, 3, 2019},
      {"200=2019\x01", "", 0, 260105, 93000, 0, 0},
  };
  for (const auto &c : cases) {
    CZovevFIX msg;
    msg.Parse(c.text, true);
    ZovevOrder r;
    msg.ToZovevOrder(r);
    EXPECT_EQ(r.branch, c.branch) << c.text;
    EXPECT_EQ(r.sequence, c.sequence) << c.text;
    EXPECT_EQ(r.maturityMonth, c.month) << c.text;
    EXPECT_EQ(r.maturityYear, c.year) << c.text;
  }
  CZovevFIX flags;
  // Tag 18 holds several one-letter instructions run together: G is all or none, F do not reduce
  // and 1 not held.
  flags.Parse("18=GF1\x01"
              "54=7\x01"
              "59=6\x01",
              true);
  ZovevOrder r;
  flags.ToZovevOrder(r);
  // The mask also includes kOrdDni, which tag 18 does not name, so the check fails if that bit is
  // set by mistake.
  EXPECT_EQ(r.flags & (kOrdAon | kOrdDnr | kOrdNh | kOrdDni), kOrdAon | kOrdDnr | kOrdNh);
  EXPECT_EQ(r.side, "UNDISCLOSED");
  EXPECT_EQ(r.tif, "") << "GTD has no word";
  CZovevFIX unknown_side;
  unknown_side.Parse("54=Z\x01", true);
  ZovevOrder s;
  unknown_side.ToZovevOrder(s);
  EXPECT_EQ(s.side, "");
}

// A quantity that is signed or past 32 bits, or a maturity day that is no
// day, refuses the record: it is never read as 0 or narrowed into a day.
TEST_F(ZovevFixTest, SignedOrWideQuantitiesAndDaysRefuseTheOrder) {
  // The wide values are picked for what narrowing would make of them: 4294967396 is 2^32 + 100 and
  // would pass as 100 in 32 bits, and 2147483648 is one past the largest signed 32-bit number.
  const struct {
    int tag;
    const char *value;
  } kCases[] = {{tag::kOrderQty, "-100"},      {tag::kOrderQty, "99999999999"},        {tag::kLeavesQty, "4294967396"},
                {tag::kChangedOrderQty, "-1"}, {tag::kChangedLeavesQty, "2147483648"}, {tag::kMaturityDay, "300"},
                {tag::kMaturityDay, "-1"},     {tag::kChangedMaturityDay, "32"}};
  for (const auto &c : kCases) {
    CZovevFIX msg;
    msg.Parse("38=200\x01"
              "205=19\x01",
              true);
    ZovevOrder r;
    // The message converts before the change, so the refusal further down can only come from the
    // one field that is replaced.
    ASSERT_EQ(msg.ToZovevOrder(r), 0);
    EXPECT_EQ(r.quantity, 200);
    EXPECT_EQ(r.maturityDay, 19);
    msg.SetField(c.tag, c.value);
    ZovevOrder refused;
    EXPECT_EQ(msg.ToZovevOrder(refused), 1) << c.tag << "=" << c.value;
  }
}

TEST(ParseOrderTypeWords, ReadsTypedPrices) {
  // A number before STP is the stop and one after it the limit, so "25.10 STP 25.20" gives stop
  // 25.10 and limit 25.20. An unknown word after MKT is ignored, but after a price it gives 1.
  struct Case {
    const char *text;
    int result;
    int32_t flags;
    double limit, stop;
  } cases[] = {
      {"MKT CLO", 0, kPriceMkt | kPriceClo, 0, 0},
      {"mkt wow", 0, kPriceMkt | kPriceWow, 0, 0},
      {"MKT XYZ", 0, kPriceMkt, 0, 0},
      {"25.10 STP", 0, 0, 0, 25.10},
      {"25.10 STP 25.20", 0, 0, 25.20, 25.10},
      {"25.10 XYZ", 1, 0, 25.10, 0},
      {"25.10", 0, 0, 25.10, 0},
      {"25.10 LMT", 0, 0, 25.10, 0},
      {"25 OB", 0, kPriceOb, 25, 0},
      {"25 CLO", 0, kPriceClo, 25, 0},
      {"BAS", 0, kPriceBas, 0, 0},
      {"CLO", 0, kPriceClo, 0, 0},
      {"", 1, 0, 0, 0},
      {"   ", 1, 0, 0, 0},
      // Words are split at blanks only, in any number; the type words are
      // compared without case, the stop's word with it.
      {"  25.10   STP   25.20 ", 0, 0, 25.20, 25.10},
      {"25.10 stp 25.20", 1, 0, 25.10, 0},
      {"25.10\tSTP", 0, 0, 25.10, 0},
      {"Mkt   Ob", 0, kPriceMkt | kPriceOb, 0, 0},
      {"spread", 0, kPriceSpread, 0, 0},
      {"SPREADS", 0, 0, 0, 0},
      // The words are read from the first 31 characters, the stop from the
      // whole text.
      {"25.10 XYZ                      STP 25.20", 0, 0, 0, 25.10},
      {"25.10 XYZ                      CLO", 1, 0, 25.10, 0},
  };
  for (const auto &c : cases) {
    // A fresh price type for each row, because the parser only adds to what it is given and flags
    // of an earlier row would remain.
    OrderPriceType pt;
    EXPECT_EQ(ParseOrderTypeWords(pt, c.text), c.result) << c.text;
    // Also compared for rows that return 1: "25.10 XYZ" is not understood, yet its limit of 25.10
    // has already been stored.
    EXPECT_EQ(pt.flags, c.flags) << c.text;
    EXPECT_DOUBLE_EQ(pt.limit, c.limit) << c.text;
    EXPECT_DOUBLE_EQ(pt.stop, c.stop) << c.text;
  }
}

} // namespace
} // namespace dov
