/*
 * Checks where the expiry day is taken from, in what order the sources are asked and which records
 * receive it. The fixture builds matching call orders and records, and a fake securities
 * collection notes each name it is asked for. That list lets the tests prove both that a look-up
 * happened and that none was made when a day was already known. The last tests cover days outside
 * a month and the form of the look-up name.
 */
#include "app/orders/OptionExpiryDay.h"

#include <gtest/gtest.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/OrderData.h"
#include "libdov/dialect/ZovevOrder.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Order and record describe the same IBM call, one with the year as 19 and the other as 2019, so
// the tests also show that both forms lead to the same security name.
class OptionExpiryDayTest : public ::testing::Test {
protected:
  OrderData CallOrder(int day) {
    OrderData order;
    order.instrument = 'C';
    order.symbol = "IBM";
    order.maturityDay = static_cast<int16_t>(day);
    order.maturityMonth = 1;
    order.maturityYear = 19;
    order.strike = 25;
    // Set by hand and without a day, whatever day is passed, since the order's look-up name is
    // made from this text.
    order.optionDescription = "CALL JAN19 25";
    return order;
  }
  static dov::ZovevOrder CallRecord(int day) {
    dov::ZovevOrder r;
    r.flags = dov::kOrdCall;
    r.symbol = "IBM";
    r.maturityDay = static_cast<int8_t>(day);
    r.maturityMonth = 1;
    r.maturityYear = 2019;
    r.strike = 25;
    return r;
  }

  // Declared before the scoped clock that refers to it, so it is destroyed after it.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeSecurities m_securities;
};

TEST_F(OptionExpiryDayTest, StockOrderIsLeftAlone) {
  OrderData stock;
  // The item would give day 19 if the order were an option; the default instrument ends the call
  // before it is read.
  stock.customerExtra = "OD-19";
  dov::ZovevOrder record = CallRecord(0);
  FillOptionExpiryDay(&m_securities, &stock, &record, nullptr, nullptr);
  EXPECT_EQ(stock.maturityDay, 0);
  EXPECT_EQ(record.maturityDay, 0);

  dov::ZovevOrder stockRecord = CallRecord(0);
  stockRecord.flags = 0;
  stockRecord.customerExtra = "OD-19";
  dov::ZovevReport report;
  // The report alone would qualify as a put, so only the stock record beside it can be what holds
  // the day back.
  report.instrumentFlags = dov::kInstPut;
  FillOptionExpiryDay(&m_securities, nullptr, &stockRecord, nullptr, &report);
  EXPECT_EQ(report.maturityDay, 0) << "one record that is no option stops it";
  EXPECT_TRUE(m_securities.asked.empty());
}

TEST_F(OptionExpiryDayTest, DayFromTheOrdersExtraItemGoesToEveryRecord) {
  OrderData order = CallOrder(0);
  order.customerExtra = "T-SUB OD-19";
  dov::ZovevOrder record = CallRecord(0);
  dov::ZovevAdmin admin;
  admin.flags = dov::kAdmCall;
  dov::ZovevReport report;
  report.instrumentFlags = dov::kInstCall;
  // Differs from the order's 19 to show that the fill does not overwrite a day already there.
  report.maturityDay = 21;
  FillOptionExpiryDay(&m_securities, &order, &record, &admin, &report);
  EXPECT_EQ(order.maturityDay, 19);
  EXPECT_EQ(record.maturityDay, 19);
  EXPECT_EQ(admin.maturityDay, 19);
  EXPECT_EQ(report.maturityDay, 21) << "a record with its own day keeps it";
  EXPECT_TRUE(m_securities.asked.empty());
}

TEST_F(OptionExpiryDayTest, DayFromTheRecordsInTheirOrder) {
  struct Case {
    int recordDay;
    const char *recordExtra;
    int adminDay, reportDay;
    // Each row empties one more source, so the expected day moves from the record's OD item to the
    // admin record and then to the report. "OD-X" is no number and counts as no day.
    int expected;
  } cases[] = {
      {0, "OD-12", 13, 14, 12},
      {0, "", 13, 14, 13},
      {0, "", 0, 14, 14},
      {0, "OD-X", 0, 14, 14},
  };
  for (const Case &c : cases) {
    OrderData order = CallOrder(0);
    dov::ZovevOrder record = CallRecord(c.recordDay);
    record.customerExtra = c.recordExtra;
    dov::ZovevAdmin admin;
    admin.flags = dov::kAdmCall;
    admin.maturityDay = static_cast<int8_t>(c.adminDay);
    dov::ZovevReport report;
    report.instrumentFlags = dov::kInstCall;
    report.maturityDay = c.reportDay;
    FillOptionExpiryDay(&m_securities, &order, &record, &admin, &report);
    EXPECT_EQ(order.maturityDay, c.expected) << c.recordExtra << c.adminDay;
    EXPECT_EQ(record.maturityDay, c.expected) << c.recordExtra << c.adminDay;
  }
}

TEST_F(OptionExpiryDayTest, OrdersOwnDayWinsOverItsRecords) {
  OrderData order = CallOrder(19);
  dov::ZovevOrder record = CallRecord(21);
  dov::ZovevOrder empty = CallRecord(0);
  FillOptionExpiryDay(&m_securities, &order, &record, nullptr, nullptr);
  // The two disagree and neither is changed; the order's 19 only reaches the second record, which
  // had none.
  EXPECT_EQ(record.maturityDay, 21);
  FillOptionExpiryDay(&m_securities, &order, &empty, nullptr, nullptr);
  EXPECT_EQ(empty.maturityDay, 19);
}

TEST_F(OptionExpiryDayTest, DayFromTheOptionSecurity) {
  OrderData order = CallOrder(0);
  FillOptionExpiryDay(&m_securities, &order, nullptr, nullptr, nullptr);
  EXPECT_EQ(order.maturityDay, 0) << "no quote yet";
  // The look-up is made although no quote exists yet.
  ASSERT_EQ(m_securities.asked.size(), 1u);
  EXPECT_EQ(m_securities.asked[0], "IBM_CALL_JAN19_25") << "subscribed, so a later call finds the day";

  m_securities.Add("IBM_CALL_JAN19_25").expiryDay = 18;
  FillOptionExpiryDay(&m_securities, &order, nullptr, nullptr, nullptr);
  EXPECT_EQ(order.maturityDay, 18);

  // No order is given here, so the name has to be formed from the record's own symbol, strike,
  // month and year.
  dov::ZovevOrder record = CallRecord(0);
  FillOptionExpiryDay(&m_securities, nullptr, &record, nullptr, nullptr);
  EXPECT_EQ(record.maturityDay, 18) << "the record names the same security";

  dov::ZovevReport report;
  // Without the call flag the name must read PUT, and with day 0 it carries no day.
  report.instrumentFlags = dov::kInstPut;
  report.symbol = "IBM";
  report.maturityMonth = 1;
  report.maturityYear = 2019;
  report.strike = 25;
  FillOptionExpiryDay(&m_securities, nullptr, nullptr, nullptr, &report);
  EXPECT_EQ(m_securities.asked.back(), "IBM_PUT_JAN19_25");

  dov::ZovevOrder orphan = CallRecord(0);
  // With no securities collection there is no last source to ask, and the call must still end
  // quietly.
  FillOptionExpiryDay(nullptr, nullptr, &orphan, nullptr, nullptr);
  EXPECT_EQ(orphan.maturityDay, 0) << "without securities the day stays unknown";
}

TEST_F(OptionExpiryDayTest, DayOutsideAMonthIsRefusedAndTheNextSourceAsked) {
  // A day that does not fit a month would wrap in the records' narrow day
  // fields (300 became 44) and name a wrong expiry.
  struct Case {
    const char *orderExtra, *recordExtra;
    int reportDay, quoteDay;
    // "OD--4" splits at its first dash and leaves "-4", below the range. "OD-99999999999" does not
    // even fit 32 bits. "OD-19X" is refused whole, not read as 19, so the report's 12 is used. The
    // row with 1000 has no usable source left, and 16 in the last row comes from the quote.
    int expected;
  } const kCases[] = {
      {"OD-300", "", 12, 0, 12}, {"OD-300", "", 0, 0, 0}, {"OD-99999999999", "", 0, 0, 0},
      {"OD-19X", "", 12, 0, 12}, {"", "OD--4", 9, 0, 9},  {"", "", 1000, 0, 0},
      {"", "", 0, 200, 0},       {"", "", 0, 16, 16},
  };
  for (const Case &c : kCases) {
    // A fresh collection for each row keeps the quote day of one row from answering the next.
    FakeSecurities securities;
    securities.Add("IBM_CALL_JAN19_25").expiryDay = c.quoteDay;
    OrderData order = CallOrder(0);
    order.customerExtra = c.orderExtra;
    dov::ZovevOrder record = CallRecord(0);
    record.customerExtra = c.recordExtra;
    dov::ZovevReport report;
    report.instrumentFlags = dov::kInstCall;
    report.maturityDay = c.reportDay;
    FillOptionExpiryDay(&securities, &order, &record, nullptr, &report);
    EXPECT_EQ(order.maturityDay, c.expected) << c.orderExtra << "|" << c.recordExtra << "|" << c.reportDay;
    EXPECT_EQ(record.maturityDay, c.expected) << c.orderExtra << "|" << c.recordExtra << "|" << c.reportDay;
  }
}

TEST_F(OptionExpiryDayTest, LookupSymbolOfAnOption) {
  EXPECT_EQ(FormatOptionLookupSymbol("IBM", true, 1, 25.5, 2019, 17), "IBM_CALL_17JAN19_25.5");
  // Year 19 and year 2019 are shown alike, and day 0 leaves the month to start the date.
  EXPECT_EQ(FormatOptionLookupSymbol("SPX", false, 12, 2800, 19, 0), "SPX_PUT_DEC19_2800");
}

} // namespace

} // namespace qel
