/*
 * Checks report, admin and reject messages by taking records through messages and back, and by
 * parsing short texts and looking at single tags. The fixture resets the process-wide tables
 * around each test and puts a fake clock in place, so results do not depend on the day or on other
 * tests. The later tests feed bad quantities, maturity days and prices to the record readers and
 * expect a result of 1, against 0 for a good record.
 */
#include "libdov/dialect/AdminFix.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

// The tables are reset before and after, so a test neither sees nor leaves entries. m_clock has to
// be declared before m_scoped, which takes a reference to it while the fixture is built and is
// destroyed first.
class ReportAdminTest : public ::testing::Test {
protected:
  void SetUp() override { dialect_testing::ResetProcessTables(); }
  void TearDown() override { dialect_testing::ResetProcessTables(); }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

// Leaves of zero and absent leaves both mean filled: status "2", bit 0x8 set and "0" written. With
// 100 left the status is "1".
TEST_F(ReportAdminTest, ReportStatusFollowsLeaves) {
  struct Case {
    const char *leaves; // null: absent
    const char *status;
    long bits;
    const char *written_leaves;
  } cases[] = {{"0", "2", 0x8, "0"}, {"100", "1", 0, "100"}, {nullptr, "2", 0x8, "0"}};
  for (const auto &c : cases) {
    CReportFIX report;
    // The text starts with bit 0x8 set in each case, so the row with 100 left also shows that the
    // bit is taken away and not just left unset.
    std::string text = R"(<DOVFIX 11="a15-AB-1" 10043="8" )";
    if (c.leaves)
      text += std::string("151=\"") + c.leaves + "\" ";
    text += "/>";
    report.Parse(text, false);
    std::string out;
    ASSERT_GT(report.Format(out, false), 0);
    // The text has no MsgType; the "8" comes from Format.
    EXPECT_STREQ(report.GetField(35), "8");
    EXPECT_STREQ(report.GetField(39), c.status);
    EXPECT_STREQ(report.GetField(150), c.status);
    EXPECT_STREQ(report.GetField(151), c.written_leaves);
    EXPECT_EQ(report.GetFieldInt(10043) & 0x8, c.bits);
  }
}

// "2X" keeps just the order type "2", and 25.5 is written back with six decimals. StopPx is not in
// the text at all and still reads "0.000000" after the parse.
TEST_F(ReportAdminTest, ReportParseNormalisesOrdTypeAndPrices) {
  CReportFIX report;
  report.Parse(R"(<DOVFIX 11="a15-AB-1" 40="2X" 44="25.5"/>)", false);
  EXPECT_STREQ(report.GetField(40), "2");
  EXPECT_STREQ(report.GetField(44), "25.500000");
  EXPECT_STREQ(report.GetField(99), "0.000000");
  EXPECT_DOUBLE_EQ(report.PriceType().limit, 25.5);
}

// Goes through formatted text and a second object, so a value kept only in the first object's
// members would be lost and show up here.
TEST_F(ReportAdminTest, ReportRecordRoundTrip) {
  ZovevReport in;
  in.destination = "NYSE";
  in.branch = "ABC";
  in.sequence = 12;
  in.date = 260105;
  in.time = 101500;
  in.side = "SLD SHRT";
  in.lastShares = 300;
  in.lastPrice = 25.25;
  in.symbol = "IBM";
  in.leaves = 0;
  in.tif = "DAY";
  in.flags = kRptAon | kRptCash | kRptOpen | kRptFirm | kRptPossDupe | kRptNamesLater | (1u << 19);
  in.instrumentFlags = kInstCall;
  in.strike = 150;
  in.maturityMonth = 3;
  in.maturityYear = 2019;
  in.priceType = OrderPriceType{0, 25.5, 0};
  in.contras[0] = {"CTR1", 100, "CTR2", 200};
  // The second contra has a first code but no second one, and the third is empty. This shows that
  // an empty code2 does not end the list while an empty code1 does.
  in.contras[1] = {"CTR3", 5, "", 0};
  in.number10041 = 9;
  in.text10045 = "NOTE";

  CReportFIX msg;
  ASSERT_EQ(msg.LoadFromReport(in), 0);
  std::string wire;
  ASSERT_GT(msg.Format(wire, false), 0);
  CReportFIX back;
  ASSERT_GT(back.Parse(wire, false), 0);
  ZovevReport out;
  back.SaveToReport(out);
  EXPECT_EQ(out.destination, "NYSE");
  EXPECT_EQ(out.branch, "ABC");
  EXPECT_EQ(out.sequence, 12);
  EXPECT_EQ(out.date, 260105);
  EXPECT_EQ(out.time, 101500);
  EXPECT_EQ(out.side, "SLD SHRT");
  EXPECT_EQ(out.lastShares, 300);
  EXPECT_DOUBLE_EQ(out.lastPrice, 25.25);
  EXPECT_EQ(out.symbol, "IBM");
  EXPECT_EQ(out.tif, "DAY");
  // Compares the whole flag word, so a flag gained or lost on the way fails as well, kRptDone
  // being the one addition expected from zero leaves.
  EXPECT_EQ(out.flags, in.flags | kRptDone) << "no leaves: done";
  EXPECT_EQ(out.instrumentFlags, kInstCall);
  EXPECT_DOUBLE_EQ(out.strike, 150);
  EXPECT_EQ(out.maturityMonth, 3);
  EXPECT_EQ(out.maturityYear, 2019);
  EXPECT_DOUBLE_EQ(out.priceType.limit, 25.5);
  EXPECT_EQ(out.contras[0].code1, "CTR1");
  EXPECT_EQ(out.contras[0].number2, 200);
  EXPECT_EQ(out.contras[1].code1, "CTR3");
  EXPECT_EQ(out.contras[2].code1, "");
  EXPECT_EQ(out.number10041, 9);
  EXPECT_EQ(out.text10045, "NOTE");
}

// The tag holds one letter, so the two flags cannot both be written; open is the one that stays.
TEST_F(ReportAdminTest, ReportWithBothOpenAndCloseLoadsOpen) {
  ZovevReport in;
  in.flags = kRptOpen | kRptClose;
  CReportFIX msg;
  msg.LoadFromReport(in);
  EXPECT_STREQ(msg.GetField(77), "O");
}

// The LeavesQty of "100" is gone after Parse, and "0" appears only after Format, which is why the
// tag is looked at twice.
TEST_F(ReportAdminTest, ReplacedAdminFormatsAsCancelled) {
  CAdminFIX admin;
  admin.Parse(R"(<DOVFIX 11="a15-AB-1" 150="5" 151="100"/>)", false);
  EXPECT_EQ(admin.GetField(151), nullptr);
  // 0x408 is 0x8 and 0x400 together, the bits for filled and cancelled; the text itself carried no
  // bits.
  EXPECT_EQ(admin.GetFieldInt(10043), 0x408);
  std::string out;
  ASSERT_GT(admin.Format(out, false), 0);
  EXPECT_STREQ(admin.GetField(35), "8");
  EXPECT_STREQ(admin.GetField(39), "4");
  EXPECT_STREQ(admin.GetField(150), "4");
  EXPECT_STREQ(admin.GetField(151), "0");
}

// The bits are checked after Parse and the tags after Format, because the type and status are not
// complete until then. "G" and "H" both end as "H", and OrdStatus "4" formats as a cancel although
// it sets no bit.
TEST_F(ReportAdminTest, AdminKindsByMessageAndExecType) {
  struct Case {
    const char *fields;
    long bits;
    const char *msg_type;
    const char *exec_type;
    int price_tag;
  } cases[] = {
      {R"(35="9")", 0x1000, "9", nullptr, 44},
      {R"(150="G" 31="25.5")", 0x2000, "8", "H", 31},
      {R"(150="H" 31="25.5")", 0x2000, "8", "H", 31},
      {R"(39="4" 44="25.5")", 0, "8", "4", 44},
  };
  for (const auto &c : cases) {
    CAdminFIX admin;
    admin.Parse(std::string(R"(<DOVFIX 11="a15-AB-1" )") + c.fields + "/>", false);
    EXPECT_EQ(admin.GetFieldInt(10043), c.bits) << c.fields;
    std::string out;
    ASSERT_GT(admin.Format(out, false), 0) << c.fields;
    EXPECT_STREQ(admin.GetField(35), c.msg_type) << c.fields;
    // EXPECT_STREQ takes two null pointers as equal, so the null in the cancel reject's row means
    // that ExecType must stay absent.
    EXPECT_STREQ(admin.GetField(150), c.exec_type) << c.fields;
    // The cancel reject is the one row without a price in its text, so its Price tag is expected
    // to be the zero that Parse writes back. The other rows give 25.5 in the tag that fits their
    // kind.
    EXPECT_STREQ(admin.GetField(c.price_tag), c.price_tag == 31 || c.bits == 0 ? "25.500000" : "0.000000") << c.fields;
  }
}

// A bust is used because it moves quantity and price to LastShares and LastPx; the save has to
// look for them in the same place.
TEST_F(ReportAdminTest, AdminRecordRoundTrip) {
  ZovevAdmin in;
  in.destination = "NYSE";
  in.branch = "ABC";
  in.sequence = 12;
  in.date = 260105;
  in.time = 101500;
  in.side = "BOT";
  in.quantity = 200;
  in.symbol = "IBM";
  in.priceType = OrderPriceType{0, 25.5, 0};
  in.flags = kAdmBusted | kAdmPossDupe | kAdmDnr;
  in.onPriceType = OrderPriceType{0, 26, 0};
  in.correctedPrice = 25.75;
  in.outQuantity = 0;
  in.leaves = 0;
  CAdminFIX msg;
  ASSERT_EQ(msg.LoadFromAdmin(in), 0);
  EXPECT_STREQ(msg.GetField(32), "200") << "a bust carries LastShares";
  EXPECT_STREQ(msg.GetField(31), "25.500000");
  ZovevAdmin out;
  // Saved from the object that was loaded, not from formatted text. onPriceType has no tag, so the
  // check on it below depends on this.
  msg.SaveToAdmin(out);
  EXPECT_EQ(out.branch, "ABC");
  EXPECT_EQ(out.sequence, 12);
  EXPECT_EQ(out.side, "BOT") << "busts keep the execution form";
  EXPECT_EQ(out.quantity, 200);
  EXPECT_DOUBLE_EQ(out.priceType.limit, 25.5);
  EXPECT_EQ(out.flags & (kAdmBusted | kAdmPossDupe | kAdmDnr), kAdmBusted | kAdmPossDupe | kAdmDnr);
  EXPECT_DOUBLE_EQ(out.onPriceType.limit, 26) << "carried by the object";
  EXPECT_DOUBLE_EQ(out.correctedPrice, 25.75);
}

// LastShares (and the other counts) with a sign or past 32 bits refuse the
// whole record: a fill of "-100" would undo real fills, one of eleven digits
// would wrap the order's executed quantity.
TEST_F(ReportAdminTest, SignedOrWideCountsRefuseTheRecord) {
  // 4294967396 is 2^32 + 100, which would look like an ordinary 100 if it were cut to 32 bits.
  // 2147483648 is one more than the largest 32-bit signed value.
  const struct {
    int tag;
    const char *value;
  } kCases[] = {{32, "-100"},    {32, "99999999999"}, {32, "4294967396"},  {32, "2147483648"},
                {32, "100.5.2"}, {151, "-1"},         {151, "99999999999"}};
  for (const auto &c : kCases) {
    ZovevReport in;
    in.branch = "ABC";
    in.sequence = 12;
    in.side = "BOT";
    in.lastShares = 100;
    in.lastPrice = 25.5;
    in.symbol = "IBM";
    CReportFIX report;
    ASSERT_EQ(report.LoadFromReport(in), 0);
    // The report was good until this line, so the one replaced tag is the reason for the refusal.
    // SetField puts the text in directly, without the parse.
    report.SetField(c.tag, c.value);
    ZovevReport out;
    EXPECT_EQ(report.SaveToReport(out), 1) << c.tag << "=" << c.value;
    // The record is filled even when it is refused; the check makes sure no negative count is left
    // in it.
    EXPECT_GE(out.lastShares, 0) << c.tag << "=" << c.value;
  }
  ZovevAdmin bust;
  bust.branch = "ABC";
  bust.sequence = 12;
  bust.side = "BOT";
  bust.quantity = 100;
  bust.symbol = "IBM";
  bust.flags = kAdmBusted;
  CAdminFIX admin;
  ASSERT_EQ(admin.LoadFromAdmin(bust), 0);
  ZovevAdmin read;
  // The unchanged bust has to be accepted first, otherwise the refusals that follow would prove
  // nothing about the quantity.
  EXPECT_EQ(admin.SaveToAdmin(read), 0);
  EXPECT_EQ(read.quantity, 100);
  for (const char *value : {"-100", "99999999999", "4294967396"}) {
    admin.SetField(tag::kLastShares, value);
    EXPECT_EQ(admin.SaveToAdmin(read), 1) << value;
  }
  // A maturity day that is no day is refused too, not narrowed into one.
  admin.SetField(tag::kLastShares, "100");
  // LastShares is good again, so the day alone causes the refusal. Cut to the record's int8_t, 300
  // would become 44; 32 is the first number past the last possible day.
  for (const char *value : {"300", "-1", "32"}) {
    admin.SetField(tag::kMaturityDay, value);
    EXPECT_EQ(admin.SaveToAdmin(read), 1) << value;
  }
  ZovevReport plain;
  plain.branch = "ABC";
  plain.sequence = 12;
  plain.side = "BOT";
  // The largest 32-bit value is still accepted and comes back whole, which fixes the upper limit
  // from the other side.
  plain.lastShares = 2147483647;
  CReportFIX widest;
  ASSERT_EQ(widest.LoadFromReport(plain), 0);
  ZovevReport out;
  EXPECT_EQ(widest.SaveToReport(out), 0);
  EXPECT_EQ(out.lastShares, 2147483647);
}

// Each instruction flag is tried alone and three are tried together, for admins and reports alike,
// since both use the same letters for flags of their own.
TEST_F(ReportAdminTest, InstructionLettersTifMaturityAndDestinationRoundTrip) {
  struct Case {
    uint32_t admin_flags;
    uint32_t report_flags;
    const char *exec_inst;
  } const kCases[] = {
      {kAdmDni, kRptDni, "E"},
      {kAdmDnr, kRptDnr, "F"},
      {kAdmAon, kRptAon, "G"},
      {kAdmNh, kRptNh, "1"},
      {kAdmDni | kAdmAon | kAdmNh, kRptDni | kRptAon | kRptNh, "EG1"},
  };
  // Limits the comparison to the instruction flags, so that other bits set during the save do not
  // matter.
  const uint32_t kAdminLetters = kAdmDni | kAdmDnr | kAdmAon | kAdmNh;
  const uint32_t kReportLetters = kRptDni | kRptDnr | kRptAon | kRptNh;
  for (const Case &c : kCases) {
    ZovevAdmin admin;
    admin.destination = "NYSE";
    admin.branch = "ABC";
    admin.sequence = 12;
    admin.flags = c.admin_flags;
    admin.tif = "GTC";
    admin.maturityDay = 15;
    admin.maturityMonth = 3;
    // A two-digit year goes in and a four-digit one comes out: 24 with month 3 is written as
    // "202403" and read back as 2024 and 3.
    admin.maturityYear = 24;
    CAdminFIX admin_msg;
    ASSERT_EQ(admin_msg.LoadFromAdmin(admin), 0);
    EXPECT_STREQ(admin_msg.GetField(18), c.exec_inst);
    EXPECT_STREQ(admin_msg.GetField(59), "1");
    EXPECT_STREQ(admin_msg.GetField(200), "202403");
    ZovevAdmin admin_out;
    admin_msg.SaveToAdmin(admin_out);
    EXPECT_EQ(admin_out.flags & kAdminLetters, c.admin_flags) << c.exec_inst;
    EXPECT_EQ(admin_out.tif, "GTC");
    EXPECT_EQ(admin_out.maturityDay, 15);
    EXPECT_EQ(admin_out.maturityMonth, 3);
    EXPECT_EQ(admin_out.maturityYear, 2024);
    EXPECT_EQ(admin_out.destination, "NYSE");

    ZovevReport report;
    report.branch = "ABC";
    report.sequence = 12;
    report.flags = c.report_flags;
    CReportFIX report_msg;
    ASSERT_EQ(report_msg.LoadFromReport(report), 0);
    EXPECT_STREQ(report_msg.GetField(18), c.exec_inst);
    ZovevReport report_out;
    report_msg.SaveToReport(report_out);
    EXPECT_EQ(report_out.flags & kReportLetters, c.report_flags) << c.exec_inst;
  }
}

// With no transaction time in the message, the date comes from the fixture's fake clock, which
// stands at 5 January 2026 in New York.
TEST_F(ReportAdminTest, AdminWithoutDateTakesToday) {
  CAdminFIX admin;
  admin.Parse(R"(<DOVFIX 11="a15-AB-1" 35="8" 54="1" 39="4"/>)", false);
  admin.RemoveField(60);
  ZovevAdmin out;
  admin.SaveToAdmin(out);
  EXPECT_EQ(out.date, 260105);
  EXPECT_EQ(out.side, "BUY");
  // The text has OrdStatus "4" and no status bits, so the flag can only come from the status.
  EXPECT_NE(out.flags & kAdmUrOut, 0u);
}

// The first three rows derive the reject from the order's own type. The last two have none: an
// original ID makes it a cancel reject, and an ID alone makes it an order reject.
TEST_F(ReportAdminTest, RejectDerivesItsMessageType) {
  struct Case {
    const char *order;
    const char *msg_type;
    const char *status;
    const char *response_to;
  } cases[] = {
      {R"(<DOVFIX 11="a15-AB-1" 35="D" 38="100" 58="No money"/>)", "8", "8", nullptr},
      {R"(<DOVFIX 11="a15-AB-2" 35="F" 41="a15-AB-1"/>)", "9", "0", "1"},
      {R"(<DOVFIX 11="a15-AB-3" 35="G" 41="a15-AB-1"/>)", "9", "0", "2"},
      {R"(<DOVFIX 11="a15-AB-3" 41="a15-AB-1"/>)", "9", "0", "1"},
      {R"(<DOVFIX 11="a15-AB-3"/>)", "8", "8", nullptr},
  };
  for (const auto &c : cases) {
    CRejectFIX reject;
    // Adding 1 lets a count of 0 pass while -1 fails.
    ASSERT_GT(reject.Parse(c.order, false) + 1, 0);
    std::string out;
    ASSERT_GT(reject.Format(out, false), 0) << c.order;
    CDovFix read;
    ASSERT_GT(read.Parse(out, false), 0) << out;
    EXPECT_STREQ(read.GetField(35), c.msg_type) << c.order;
    EXPECT_STREQ(read.GetField(39), c.status) << c.order;
    // A null means that the tag must be absent, as it is for the rejects of type "8".
    EXPECT_STREQ(read.GetField(434), c.response_to) << c.order;
    // The reject goes out under the ID of the order it refuses.
    EXPECT_EQ(read.GetClOrdID(), reject.Order().GetClOrdID());
  }
  // Text, branch and quantity are asked of the reject before any Format, so they come from the
  // parsed order: "a15-AB-1" gives the branch AB.
  CRejectFIX with_text;
  with_text.Parse(cases[0].order, false);
  EXPECT_STREQ(with_text.GetField(58), "No money");
  EXPECT_EQ(with_text.GetBranch(), "AB");
  EXPECT_EQ(with_text.GetOrderQty(), 100);
}

TEST_F(ReportAdminTest, RejectOfAnUnwritableOrderIsEmpty) {
  CRejectFIX reject;
  reject.Parse(R"(<DOVFIX 35="D"/>)", false); // ClOrdID "a15--": not writable
  // Starts with some text, so the empty result shows that Format clears it and does not merely
  // leave it alone.
  std::string out = "x";
  EXPECT_EQ(reject.Format(out, false), 0);
  EXPECT_EQ(out, "");
}

// Every price field of the three record readers goes through the price
// reader: a text that is no price refuses the whole record (never its leading
// digits), a sign is a price (debit spreads) but no strike, and an absent
// field is 0.
TEST_F(ReportAdminTest, PricesThatAreNoPricesRefuseTheRecord) {
  enum class Reader { kOrder, kReport, kAdmin };
  const struct Field {
    Reader reader;
    int tag;
    bool strike;
  } kFields[] = {
      {Reader::kOrder, tag::kPrice, false},           {Reader::kOrder, tag::kStopPx, false},
      {Reader::kOrder, tag::kStrikePrice, true},      {Reader::kOrder, tag::kCancelPrice, false},
      {Reader::kOrder, tag::kCancelStopPrice, false}, {Reader::kOrder, tag::kChangedPrice, false},
      {Reader::kOrder, tag::kChangedStopPx, false},   {Reader::kOrder, tag::kChangedStrikePrice, true},
      {Reader::kReport, tag::kLastPx, false},         {Reader::kReport, tag::kPrice, false},
      {Reader::kReport, tag::kStopPx, false},         {Reader::kReport, tag::kCorrectedPrice, false},
      {Reader::kReport, tag::kConfirmedPrice, false}, {Reader::kReport, tag::kStrikePrice, true},
      {Reader::kAdmin, tag::kPrice, false},           {Reader::kAdmin, tag::kStopPx, false},
      {Reader::kAdmin, tag::kCorrectedPrice, false},  {Reader::kAdmin, tag::kConfirmedPrice, false},
      {Reader::kAdmin, tag::kStoppedPrice, false},    {Reader::kAdmin, tag::kStrikePrice, true},
  };
  // "12.5.3" must not be read as 12.5, and "1e3" shows that exponents are no prices either. The
  // last row leaves the field out and expects 0.
  const struct Case {
    const char *text; // null: the field is absent
    bool read;        // as a price; a strike refuses every sign
    double value;
  } kCases[] = {{"12.5.3", false, 0},   {"abc", false, 0},     {"1e3", false, 0},
                {"-0.05", true, -0.05}, {"12.50", true, 12.5}, {nullptr, true, 0}};
  // Reads the record of the field's kind; the value is the field's own.
  auto read = [](const Field &field, const std::string &text, double &value) {
    switch (field.reader) {
    case Reader::kOrder: {
      CZovevFIX message;
      // Parsed as raw because the text separates its fields with the byte 0x01 and is not in the
      // DOVFIX element form.
      message.ParseOrder(text, true);
      ZovevOrder r;
      const int result = message.ToZovevOrder(r);
      const std::map<int, double> values = {{tag::kPrice, r.priceType.limit},
                                            {tag::kStopPx, r.priceType.stop},
                                            {tag::kStrikePrice, r.strike},
                                            {tag::kCancelPrice, r.cancelPrice},
                                            {tag::kCancelStopPrice, r.cancelStopPrice},
                                            {tag::kChangedPrice, r.changedPriceType.limit},
                                            {tag::kChangedStopPx, r.changedPriceType.stop},
                                            {tag::kChangedStrikePrice, r.changedStrike}};
      value = values.at(field.tag);
      return result;
    }
    case Reader::kReport: {
      CReportFIX report;
      report.Parse(text, true);
      ZovevReport r;
      const int result = report.SaveToReport(r);
      const std::map<int, double> values = {{tag::kLastPx, r.lastPrice},          {tag::kPrice, r.priceType.limit},
                                            {tag::kStopPx, r.priceType.stop},     {tag::kCorrectedPrice, r.price10046},
                                            {tag::kConfirmedPrice, r.price10047}, {tag::kStrikePrice, r.strike}};
      value = values.at(field.tag);
      return result;
    }
    case Reader::kAdmin: {
      CAdminFIX admin;
      admin.Parse(text, true);
      ZovevAdmin r;
      const int result = admin.SaveToAdmin(r);
      const std::map<int, double> values = {
          {tag::kPrice, r.priceType.limit},         {tag::kStopPx, r.priceType.stop},
          {tag::kCorrectedPrice, r.correctedPrice}, {tag::kConfirmedPrice, r.secondPrice},
          {tag::kStoppedPrice, r.stoppedPrice},     {tag::kStrikePrice, r.strike}};
      value = values.at(field.tag);
      return result;
    }
    }
    // Not reached for the three readers above; -1 would fail the check, which expects 0 or 1.
    return -1;
  };
  for (const Field &field : kFields) {
    for (const Case &c : kCases) {
      // A message that all three readers accept, so the field added below decides the result. The
      // literals are split after each \x01 because a hex escape takes in the digits that follow:
      // "\x0111" would be read as one character.
      std::string text = "35=8\x01"
                         "11=a15-ABC-12\x01"
                         "54=1\x01"
                         "55=IBM\x01"
                         "38=100\x01"
                         "32=100\x01"
                         "151=0\x01";
      if (c.text)
        text += std::to_string(field.tag) + "=" + c.text + "\x01";
      // -0.05 is accepted as a price but refused as a strike, so the same row expects 0 for kPrice
      // and 1 for kStrikePrice.
      const bool reads = c.read && !(field.strike && c.value < 0);
      // Starts at -1, which no row expects, so a value that was not filled in cannot pass for the
      // 0 of an absent field.
      double value = -1;
      const int result = read(field, text, value);
      const std::string what = std::to_string(field.tag) + "=" + (c.text ? c.text : "(absent)");
      EXPECT_EQ(result, reads ? 0 : 1) << what;
      if (reads)
        EXPECT_DOUBLE_EQ(value, c.value) << what;
    }
  }
}

} // namespace
} // namespace dov
