/*
 * Exercises the import path for order rows from raw input to credit decision. Clipboard text or
 * workbook cells become ImportOrderRow values, CheckImportRow refuses or completes each row
 * through an ImportRowPorts object, and CheckImportReading collects the good rows and counts the
 * errors. DecideImportCredit then judges the good rows as one lot. The ports, prices and credit
 * sources are fakes with fixed answers that each test builds for itself, so the tests share no
 * state and can run in any order.
 */
#include "app/trading/fx/OrderImportRows.h"

#include <gtest/gtest.h>
#include <map>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/trading/fx/testing/FakeFxCredit.h"

namespace qel {
namespace {

// Answers by magic value, so a case picks its outcome through the row alone: customer NOBODY has
// no record, SELFLOC has the second record member set, and route NOWHERE resolves to an empty
// text. The two data members can be changed by a test before the check runs.
class OrderImportRowsPorts : public ImportRowPorts {
public:
  std::string DefaultCustomer() override { return defaultCustomer; }
  std::string DefaultOptionCustomer() override { return "OPTCUST"; }
  std::optional<ImportCustomer> FindCustomer(const std::string &customer) override {
    if (customer == "NOBODY")
      return std::nullopt;
    return ImportCustomer{customer, customer == "SELFLOC"};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    if (route == "NOWHERE")
      return {};
    if (route == "DEFAULT")
      return "NSDQ";
    return route;
  }
  // With only EUR answering true, the JPY booking below takes the other branch and is looked up as
  // USD/JPY.
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR"; }
  bool MayTradeOptions() override { return mayTradeOptions; }
  // Gives the zero character for any arguments, so the 'O' expected in a checked option row can
  // come only from the word OPEN in its symbol.
  char GetOpenCloseIndicator(const std::string &, const std::string &, int32_t, const std::string &) override {
    return 0;
  }
  std::string defaultCustomer = "DEFCUST";
  bool mayTradeOptions = true;
};

TEST(OrderImportRows, InstructionToSide) {
  // One-letter codes and full side words share the table. Matching is by exact case, so "b" gives
  // an empty side as "Q" and an empty text do. C gives plain BUY like B, which means that whoever
  // needs to know about a cover must still look at the instruction.
  const std::map<std::string, std::string> table = {
      {"B", "BUY"},     {"C", "BUY"},       {"BUY", "BUY"}, {"S", "SL"},    {"SL", "SL"},
      {"T", "SSHRT"},   {"SS", "SSHRT"},    {"H", "SSHRT"}, {"X", "SSHRT"}, {"SSHRT", "SSHRT"},
      {"P", "SL PLUS"}, {"M", "BUY MINUS"}, {"Q", ""},      {"", ""},       {"b", ""},
  };
  for (const auto &[instruction, side] : table)
    EXPECT_EQ(ImportInstructionToSide(instruction), side) << instruction;
}

TEST(OrderImportRows, ClipboardLinesAndFields) {
  const std::string longLine(300, 'B');
  // The text mixes semicolons and tabs, a blank line, an overlong line, a CR LF ending and an
  // unfinished last line. The blank line makes no row and is not counted as a bad one.
  const ImportReading reading = ReadImportClipboard("B;100;IBM;;ACCT1\n"
                                                    "\n"
                                                    "S\t200.5\tMSFT\t25.5\t\tNSDQ\t\tGTC\t\t2\t\n" +
                                                        longLine + "\nB;5;AAPL;MKT\r\nS;7;T;1",
                                                    false);
  ASSERT_EQ(reading.rows.size(), 4u);
  EXPECT_TRUE(reading.rows[0].bad); // the empty price keeps its place
  // The customer is the fifth field. If the empty price before it were dropped, ACCT1 would slide
  // into the price's place and the row would look complete.
  EXPECT_EQ(reading.rows[0].customer, "ACCT1");
  const ImportOrderRow &second = reading.rows[1];
  EXPECT_FALSE(second.bad);
  // A fractional quantity is no error: the whole part, 200, goes to quantity, and quantityValue
  // keeps the 200.5 that was read.
  EXPECT_EQ(second.quantity, 200);
  EXPECT_DOUBLE_EQ(second.quantityValue, 200.5);
  EXPECT_EQ(second.customer, "");
  EXPECT_EQ(second.route, "NSDQ");
  EXPECT_EQ(second.tif, "GTC");
  // The settlement is the tenth field. The tab after it opens an empty eleventh field, which does
  // not make the row bad.
  EXPECT_EQ(second.settlement, 2);
  // A line past 255 characters is one bad row; its rest is no row.
  EXPECT_TRUE(reading.rows[2].bad);
  EXPECT_EQ(reading.rows[3].symbol, "AAPL");
  // The line ends in CR LF, so this also shows that the carriage return is not left on the last
  // field.
  EXPECT_EQ(reading.rows[3].priceText, "MKT");
  // Text after the last line feed is not read: the five lines with their
  // line feeds give four rows, and "S;7;T;1" gives none.
}

TEST(OrderImportRows, APastedLineWithoutItsLineFeedIsNotRead) {
  EXPECT_TRUE(ReadImportClipboard("B;5;IBM;10", false).rows.empty());
  const ImportReading reading = ReadImportClipboard("B;5;IBM;10\nS;5;IB", false);
  ASSERT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.rows[0].symbol, "IBM");
  OrderImportRowsPorts ports;
  // The row names no customer and is good only because the ports supply DEFCUST.
  const ImportChecked checked = CheckImportReading(reading, ports, false);
  EXPECT_EQ(checked.good.size(), 1u) << "the count shows the one row read";
  EXPECT_EQ(checked.errors, 0);
}

// A control character must turn the row into an error, not be dropped and not end the field, or
// "B" followed by a zero byte would pass as a buy. The s suffix matters here: it keeps the zero
// byte and the text after it, where a string built from a plain literal would stop at the zero.
TEST(OrderImportRows, ACodeWithAControlCharacterIsNoCode) {
  using namespace std::string_literals;
  // Each line is a good row without its control character.
  for (const std::string &line :
       {"B\0;5;IBM;10;ACCT1\n"s, "BUY\x01;5;IBM;10;ACCT1\n"s, "B;5;IBM;10;ACCT1;;;DAY\x7f\n"s}) {
    OrderImportRowsPorts ports;
    const ImportChecked checked = CheckImportReading(ReadImportClipboard(line, false), ports, false);
    EXPECT_TRUE(checked.good.empty()) << line.size();
    EXPECT_EQ(checked.errors, 1) << line.size();
  }
  // The same three lines without their control characters pass, so the errors above come from that
  // character alone.
  for (const char *line : {"B;5;IBM;10;ACCT1\n", "BUY;5;IBM;10;ACCT1\n", "B;5;IBM;10;ACCT1;;;DAY\n"}) {
    OrderImportRowsPorts ports;
    EXPECT_EQ(CheckImportReading(ReadImportClipboard(line, false), ports, false).good.size(), 1u) << line;
  }
}

TEST(OrderImportRows, ClipboardNumbersGoThroughTheCheckedReaders) {
  // The first three quantities are negative, not a number, and too large for 32 bits. The last
  // line is in order up to its tenth field, where x1 is no settlement. In each case the row is
  // kept and marked bad, so that it can still be counted and reported.
  for (const char *line :
       {"B;-5;IBM;10\n", "B;abc;IBM;10\n", "B;99999999999;IBM;10\n", "B;5;IBM;10;A;R;X;DAY;B;x1\n"}) {
    const ImportReading reading = ReadImportClipboard(line, false);
    ASSERT_EQ(reading.rows.size(), 1u) << line;
    EXPECT_TRUE(reading.rows[0].bad) << line;
  }
}

// Columns count from 0 in the order of the clipboard fields. Numeric cells are fitted to the kind
// of their column: 150.75 becomes quantity 150, 77.9 becomes the text "77", settlement 3.7 becomes
// 3, and price 10.5 becomes the text "10.50".
TEST(OrderImportRows, WorkbookCellsByColumnAndKind) {
  const auto text = [](const char *t) { return WorkbookCell{CellKind::kText, 0, 0, t}; };
  const auto whole = [](int64_t v) { return WorkbookCell{CellKind::kInt, v, static_cast<double>(v), ""}; };
  const auto real = [](double v) { return WorkbookCell{CellKind::kFloat, 0, v, ""}; };
  const WorkbookCell empty{};
  const WorkbookCell error{CellKind::kError, 0, 0, "#N/A"};
  ImportOrderRow row;
  ApplyImportCell(row, 0, text("B"), true);
  ApplyImportCell(row, 1, real(150.75), true);
  ApplyImportCell(row, 2, text("IBM"), true);
  ApplyImportCell(row, 3, real(10.5), true);
  ApplyImportCell(row, 4, whole(12345), true);
  ApplyImportCell(row, 6, real(77.9), true);
  ApplyImportCell(row, 9, real(3.7), true);
  // A workbook stores a time as a fraction of a day, so 0.5 is 12 of 24 hours and reads as
  // 12:00:00.
  ApplyImportCell(row, 11, real(0.5), true);
  // A cell in column 12 is passed over without marking the row bad.
  ApplyImportCell(row, 12, text("ignored"), true);
  EXPECT_FALSE(row.bad);
  EXPECT_EQ(row.quantity, 150);
  EXPECT_EQ(row.priceText, "10.50");
  EXPECT_EQ(row.customer, "12345");
  EXPECT_EQ(row.customerExtra, "77");
  EXPECT_EQ(row.settlement, 3);
  EXPECT_EQ(row.infoTime, "12:00:00");
  struct Case {
    int32_t column;
    WorkbookCell cell;
    bool bad;
  };
  // Instruction, quantity and price may not be empty, while the customer in column 4 may. A number
  // is accepted as a symbol but not as an instruction, an error cell spoils the row even in the
  // route column, and 3000000000 is refused because it lies above the 32-bit limit of 2147483647.
  const Case cases[] = {
      {0, whole(1), true}, {0, empty, true}, {1, empty, true},
      {1, real(-1), true}, {3, empty, true}, {2, whole(5), false},
      {4, empty, false},   {5, error, true}, {1, whole(3000000000LL), true},
  };
  // A fresh row for each case keeps one bad cell from colouring the next result.
  for (const Case &c : cases) {
    ImportOrderRow one;
    ApplyImportCell(one, c.column, c.cell, false);
    EXPECT_EQ(one.bad, c.bad) << c.column;
  }
}

// Builds a row as the readers would leave it, with both quantity members in step. Customer, route,
// time in force and customer extra keep their defaults, so a test sets just those it is about.
ImportOrderRow OrderImportRowsRow(const char *instruction, int32_t quantity, const char *symbol, const char *price) {
  ImportOrderRow row;
  row.instruction = instruction;
  row.quantity = quantity;
  row.quantityValue = quantity;
  row.symbol = symbol;
  row.priceText = price;
  return row;
}

// Each case alters a fresh row that passes as it stands, which the first case proves, so a refusal
// comes from the change and not from the base row.
TEST(OrderImportRows, CheckRowCases) {
  struct Case {
    // The change gets the ports as well as the row, because the case of a trader without options
    // alters an answer of the ports.
    std::function<void(ImportOrderRow &, OrderImportRowsPorts &)> change;
    bool good;
    const char *what;
  };
  const Case cases[] = {
      {[](ImportOrderRow &, auto &) {}, true, "a plain stock row"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "ABCDEFGHIJKLMNOPQRS"; }, true, "19 characters"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "ABCDEFGHIJKLMNOPQRST"; }, false, "20 characters"},
      {[](ImportOrderRow &r, auto &) { r.instruction = "Q"; }, false, "unknown one-letter instruction"},
      {[](ImportOrderRow &r, auto &) { r.instruction = "BUY MINUS"; }, true, "long instruction as it is"},
      {[](ImportOrderRow &r, auto &) { r.quantity = 0; }, false, "quantity 0"},
      {[](ImportOrderRow &r, auto &) { r.customer = "NOBODY"; }, false, "no customer record"},
      {[](ImportOrderRow &r, auto &) { r.customer = "A.B"; }, false, "bad customer"},
      {[](ImportOrderRow &r, auto &) { r.route = "NOWHERE"; }, false, "route resolves to nothing"},
      {[](ImportOrderRow &r, auto &) { r.tif = "SOMETIME"; }, false, "unknown time in force"},
      {[](ImportOrderRow &r, auto &) { r.branch = "ABCDE"; }, false, "long branch"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "IBM CALL 19JAN18 150 OPEN"; }, true, "option"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "IBM CALL 19JAN00 150 OPEN"; }, false, "option year 00"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "IBM CALL 19XYZ18 150 OPEN"; }, false, "option month"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "IBM PUT 19JAN18 150 SHUT"; }, false, "option open/close"},
      {[](ImportOrderRow &r, auto &) { r.symbol = "IBM PUT 19JAN18 150 OPEN", r.priceText = "1.255"; }, false,
       "option price of three decimals"},
      {[](ImportOrderRow &r, OrderImportRowsPorts &p) {
         // The symbol has the form of an accepted option, which leaves the missing permission as
         // the reason for the refusal.
         r.symbol = "IBM PUT 19JAN18 150 OPEN";
         p.mayTradeOptions = false;
       },
       false, "trader without options"},
      {[](ImportOrderRow &r, auto &) { r.route = "FXECHO", r.symbol = "EUR", r.customerExtra = "SD-20260105"; }, true,
       "currency booking"},
      {[](ImportOrderRow &r, auto &) { r.route = "FXECHO", r.symbol = "EUR"; }, false, "booking without SD-"},
      {[](ImportOrderRow &r, auto &) { r.priceText = "$10"; }, false, "a price the price rules refuse"},
      {[](ImportOrderRow &r, auto &) { r.priceText = "MKT"; }, true, "market"},
      {[](ImportOrderRow &r, auto &) {
         r.route = "FXECHO", r.symbol = "EUR", r.customerExtra = "SD-1", r.priceText = "0";
       },
       false, "booking at a rate of 0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Symbol and customer are given in lower case on purpose: the check accepts them so.
    ImportOrderRow row = OrderImportRowsRow("B", 100, "ibm", "10");
    row.customer = "acct1";
    OrderImportRowsPorts ports;
    c.change(row, ports);
    ImportCheckFlags flags;
    EXPECT_EQ(CheckImportRow(row, ports, false, flags), c.good);
  }
}

// CheckImportRow changes the row it passes. It splits an option symbol into its parts, fills in a
// missing customer and extends the customer extra, and the credit and send steps rely on those
// members.
TEST(OrderImportRows, CheckRowCompletesTheRow) {
  OrderImportRowsPorts ports;
  ImportCheckFlags flags;
  ImportOrderRow option = OrderImportRowsRow("B", 5, "IBM CALL 19JAN18 150 OPEN", "1.25");
  ASSERT_TRUE(CheckImportRow(option, ports, false, flags));
  EXPECT_EQ(option.orderSymbol, "IBM");
  EXPECT_EQ(option.type, 'C');
  EXPECT_EQ(option.expirationDay, 19);
  EXPECT_EQ(option.expirationMonth, 1);
  // The year stays at the two digits of the symbol: 19JAN18 gives day 19, month 1, year 18.
  EXPECT_EQ(option.expirationYear, 18);
  EXPECT_DOUBLE_EQ(option.strike, 150);
  EXPECT_EQ(option.openClose, 'O');
  // An option row without a customer takes the option default, where the stock row below takes
  // DEFCUST.
  EXPECT_EQ(option.customer, "OPTCUST");
  // The check symbol joins the words of the series with underscores and leaves out OPEN.
  EXPECT_EQ(option.checkSymbol, "IBM_CALL_19JAN18_150");
  ImportOrderRow manual = OrderImportRowsRow("S", 5, "IBM", "10");
  ASSERT_TRUE(CheckImportRow(manual, ports, false, flags));
  EXPECT_EQ(manual.customer, "DEFCUST");
  // The completed row is checked again with another route, so this also shows that a second check
  // of the same row is accepted.
  manual.route = "MAN";
  ASSERT_TRUE(CheckImportRow(manual, ports, false, flags));
  EXPECT_EQ(manual.customerExtra, "RUZA");
  ImportOrderRow booking = OrderImportRowsRow("B", 1000000, "JPY", "110.5");
  booking.route = "FXECHO";
  booking.customerExtra = "SD-20260105";
  ASSERT_TRUE(CheckImportRow(booking, ports, false, flags));
  // The SD- item stays in front and the booking's own items follow it, FQ- repeating the row's
  // quantity of 1000000.
  EXPECT_EQ(booking.customerExtra, "SD-20260105 CN-FX_DEALER FQ-1000000");
  EXPECT_EQ(booking.lookupSymbol, "USD/JPY CURRENCY");
  // Both flags need their own cause: the route ending in MASTER sets the first, and a short sale
  // for a customer whose record has the self-locate member set gives the second.
  ImportOrderRow master = OrderImportRowsRow("T", 5, "IBM", "10");
  master.customer = "SELFLOC";
  master.route = "XMASTER";
  ASSERT_TRUE(CheckImportRow(master, ports, false, flags));
  EXPECT_TRUE(flags.masterRoute);
  EXPECT_TRUE(flags.shortSelfLocated);
}

// The third argument, true here, switches the source and time rules on. The earlier tests pass
// false, and their rows are good without either.
TEST(OrderImportRows, QvrStockRowsNeedSourceAndTime) {
  struct Case {
    const char *source;
    const char *time;
    bool good;
  };
  // The source is matched without regard to case, and Discretionary needs no time. A time must
  // have two digits in each part and lie within the day: 23:59:59 passes, while 24:00:00, 9:30:00
  // and 09:60:00 do not.
  const Case cases[] = {
      {"chat", "09:30:00", true},   {"EMAIL", "23:59:59", true},  {"Discretionary", "", true},
      {"Fax", "09:30:00", false},   {"Phone", "24:00:00", false}, {"Phone", "9:30:00", false},
      {"Phone", "09:60:00", false}, {"Phone", "09:3a:00", false},
  };
  for (const Case &c : cases) {
    OrderImportRowsPorts ports;
    ImportCheckFlags flags;
    ImportOrderRow row = OrderImportRowsRow("B", 5, "IBM", "10");
    row.infoSource = c.source;
    row.infoTime = c.time;
    EXPECT_EQ(CheckImportRow(row, ports, true, flags), c.good) << c.source << " " << c.time;
  }
}

TEST(OrderImportRows, ReadingReportNamesBadRowsAndMissingDefault) {
  OrderImportRowsPorts ports;
  // Without a default, the second line fails for want of a customer. The first fails on its empty
  // price, and the third names ACCT1 and passes, which makes one good row and two errors.
  ports.defaultCustomer = "";
  const ImportChecked checked =
      CheckImportReading(ReadImportClipboard("B;100;IBM;;ACCT1\nB;5;IBM;10\nS;5;IBM;10;ACCT1\n", false), ports, false);
  ASSERT_EQ(checked.good.size(), 1u);
  EXPECT_EQ(checked.errors, 2);
  EXPECT_EQ(ImportReadingReport(checked),
            (std::vector<std::string>{"Errors occurred on '2' items.\n\nB;100;IBM;;ACCT1\nB;5;IBM;10\n",
                                      "You must have a Default Customer defined to Import without specifying "
                                      "Customer."}));
  // The default customer is still blank here, yet nothing is reported: the message about it
  // depends on a row that needed it.
  EXPECT_TRUE(ImportReadingReport(CheckImportReading({}, ports, false)).empty());
}

// The import's M goes directly behind "Z-" of an existing item, wherever that item stands, or into
// a new item at the end. Driver adds a Z after the M, so Z-G becomes Z-MZG.
TEST(OrderImportRows, CustomerExtraMarker) {
  struct Case {
    const char *extra;
    bool driver;
    const char *sent;
  };
  const Case cases[] = {
      {"", false, "Z-M"},     {"D-X1", false, "D-X1 Z-M"}, {"Z-G", false, "Z-MG"},
      {"Z-G", true, "Z-MZG"}, {"", true, "Z-MZ"},          {"D-X1 Z-G", false, "D-X1 Z-MG"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ImportCustomerExtraWithMarker(c.extra, c.driver), c.sent) << c.extra;
  // The list shows the cover that ImportInstructionToSide reduces to BUY.
  ImportOrderRow cover = OrderImportRowsRow("C", 1, "IBM", "1");
  EXPECT_EQ(ImportListSide(cover), "BUY TO COVER");
}

class OrderImportRowsPrices : public OrderImportPrices {
public:
  double DollarPrice(const ImportOrderRow &) override { return 10; }
  std::string ResolveRowDestination(const ImportOrderRow &row) override { return row.route; }
};

// ACCT1 appears twice with ACCT2 between, so a test can tell asking per customer from asking per
// row. The check symbol is set by hand because these rows do not go through CheckImportRow.
std::vector<ImportOrderRow> OrderImportRowsTwoCustomers() {
  std::vector<ImportOrderRow> rows;
  for (const char *customer : {"ACCT1", "ACCT2", "ACCT1"}) {
    ImportOrderRow row = OrderImportRowsRow("BUY", 100, "IBM", "MKT");
    row.customer = customer;
    row.route = "NSDQ";
    row.checkSymbol = "IBM";
    rows.push_back(row);
  }
  return rows;
}

// A null server sends the decision to the local check. Verdict 1 passes and 3 fails, and the one
// failing customer stops the orders of the other too.
TEST(OrderImportRows, CreditIsAllOrNothing) {
  FakeFxLocalCredit local;
  local.verdictFor = [](const std::string &account) { return account == "ACCT2" ? 3 : 1; };
  FakeFxNotices notices;
  OrderImportRowsPrices prices;
  const OrderImportCreditDecision decision =
      DecideImportCredit(OrderImportRowsTwoCustomers(), "AB", "ST1", {nullptr, local, notices, prices});
  EXPECT_FALSE(decision.send);
  EXPECT_EQ(decision.failed, std::vector<std::string>{"ACCT2"});
  EXPECT_EQ(decision.summary, "QEL IMPORT ORDER Credit Check\n\nThe following customer(s) exceeded or will exceed "
                              "their credit limit, or are approaching their limit and have at least one order for "
                              "which we could not get a quote.\nACCT2\n\nNo orders in this import will be sent");
  // The batch handed over holds the orders of the whole import, not just those of the customer
  // being judged.
  EXPECT_EQ(local.lastBatch.size(), 3u);
  // Only reducing orders: the customer passes.
  local.establishing = false;
  EXPECT_TRUE(DecideImportCredit(OrderImportRowsTwoCustomers(), "AB", "ST1", {nullptr, local, notices, prices}).send);
  // A missing quote holds the customer back.
  local.establishing = true;
  local.verdictFor = [](const std::string &account) { return account == "ACCT1" ? 4 : 1; };
  const OrderImportCreditDecision held =
      DecideImportCredit(OrderImportRowsTwoCustomers(), "AB", "ST1", {nullptr, local, notices, prices});
  // Verdict 4 puts the customer in heldBack, but the import is stopped just as it is for a failed
  // one.
  EXPECT_EQ(held.heldBack, std::vector<std::string>{"ACCT1"});
  EXPECT_FALSE(held.send);
}

TEST(OrderImportRows, ServerCreditAsksEachCustomerOnceWithItsFlags) {
  FakeFxCreditServer server;
  // Code -1 lets a customer through with a notice, while -3 is an error and fails the customer.
  server.codeFor = [](const std::string &customer) { return customer == "ACCT1" ? -1 : -3; };
  FakeFxLocalCredit local;
  FakeFxNotices notices;
  OrderImportRowsPrices prices;
  const OrderImportCreditDecision decision =
      DecideImportCredit(OrderImportRowsTwoCustomers(), "AB", "ST1", {&server, local, notices, prices});
  // Three rows lead to two questions, in the order in which the customers first appear.
  EXPECT_EQ(server.customersAsked, (std::vector<std::string>{"ACCT1", "ACCT2"}));
  // Default flags, no MASTER route (4), a market order routed away (0x40).
  EXPECT_EQ(server.flagsSeen, (std::vector<uint32_t>{1u | 4u | 0x40u, 1u | 4u | 0x40u}));
  EXPECT_EQ(server.batchSizes, (std::vector<size_t>{3, 3}));
  EXPECT_EQ(notices.notices, (std::vector<std::string>{"Tarv6 (QEL) IMPORT ORDER Credit Check: limit 5000.",
                                                       "Tarv6 (QEL) IMPORT ORDER Credit Check Error: limit 5000."}));
  EXPECT_EQ(decision.failed, std::vector<std::string>{"ACCT2"});
  // Searching from position 0 only makes this a test of the beginning. The server's heading
  // differs from the one the local check writes.
  EXPECT_EQ(decision.summary.rfind("Tarv6 (QEL) IMPORT ORDER Credit Check\n\n", 0), 0u);
  EXPECT_FALSE(decision.send);
}

} // namespace
} // namespace qel
