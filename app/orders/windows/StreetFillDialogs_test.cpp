/*
 * Drives the fill ticket, the bust dialog and the text builders behind them without real windows
 * or a router. The builders and field checks are called directly with tables of cases, while the
 * dialogs run modally and a queued script types and clicks as a user would. FillTestView plays the
 * station and turns fills and commissions into wire messages, so the tests compare the final text.
 * A script has to be queued before the DoModal or Run call it plays in, and the fixture's fixed
 * clock supplies the times in the tickets' texts.
 */
#include "app/orders/windows/StreetFillDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Has to agree with the fixture: KTW is its FirmOnHeader, 031226 is its date as month, day and
// year, and 1030 its New York time. Changing the clock there means changing this text too.
constexpr const char *kFillTestStamp = "KTW MAN xxxx R 031226 1030\n";

// The station as the ticket reads it; every send is kept.
class FillTestView : public StreetFillView {
public:
  struct Sent {
    std::string destination;
    char type;
    std::string body;
  };
  std::string TraderId() const override { return "ABCDE"; }
  std::string FirmOnHeader() const override { return "KTW"; }
  // Becomes the second word of the commission message's head, where the report's head has MAN.
  std::string BranchSetting() const override { return "BRX"; }
  bool ShowExtraCustomerField() const override { return showExtra; }
  std::string ExtraCustomerLabel() const override { return "XCUST"; }
  // BEAR has no bar after it, so the ticket's list holds just GSCO and MSCO; the index of an added
  // contra depends on that.
  std::string ContraBrokerList() const override { return "GSCO|MSCO|BEAR"; }
  bool IsTarv6Available() const override { return tarv6; }
  void ReportTarv6Down(const std::string &text) override { down.push_back(text); }
  bool HasRouterClient() const override { return client; }
  // Kept as the outbox writes them.
  int SendStreetFill(const RouterStreetFill &fill) override {
    // A fill that gives no message is answered as refused; it is neither kept nor checked against
    // failFrom.
    const std::optional<RouterWireMessage> message = StreetFillMessage(fill);
    return message ? Send(*message) : RouterOutbox::kRefused;
  }
  int SendStreetCommission(const RouterStreetCommission &commission) override {
    return Send(StreetCommissionMessage(commission));
  }
  int Send(const RouterWireMessage &message) {
    // A failed send is not kept, so the count stops growing and later sends fail too. With
    // failFrom 1 the first message goes out and the rest fail; a negative value turns failing off.
    if (failFrom >= 0 && static_cast<int>(sent.size()) >= failFrom)
      return RouterOutbox::kNoSession;
    sent.push_back({message.destination, message.kind, message.text});
    return RouterOutbox::kSent;
  }

  bool showExtra = true;
  bool tarv6 = true;
  bool client = true;
  int failFrom = -1; // the first send that fails
  std::vector<std::string> down;
  std::vector<Sent> sent;
};

// A working order of branch ABC: 1,000 IBM bought at 10.5 with 400 done.
std::unique_ptr<OrderData> FillTestRecord(int32_t sequence) {
  auto d = std::make_unique<OrderData>();
  d->branch = "ABC";
  d->sequence = sequence;
  d->orderYear = 26;
  d->orderMonth = 3;
  d->orderDay = 12;
  d->sideWord = "BUY";
  d->quantity = 1000;
  // Leaves 600 of the 1,000, the figure Entry repeats as fixed text; the two have to change
  // together.
  d->executed = 400;
  d->symbol = "IBM";
  d->priceText = "10.5";
  d->timeInForce = "DAY";
  d->account = "ACC1";
  d->targetLocation = "NYSE";
  return d;
}

// Gives each test a fixed clock, fake windows and an empty set of orders. Orders a test adds live
// until it ends, so a ticket's entries may hold plain pointers to them.
class StreetFillDialogsTest : public ::testing::Test {
protected:
  StreetFillDialogsTest() {
    fakes.services.SetLoop(&loop);
    plat::SystemTime utc;
    utc.wYear = 2026;
    utc.wMonth = 3;
    utc.wDay = 12;
    utc.wHour = 14; // 10:30 in New York
    utc.wMinute = 30;
    utc.wSecond = 15;
    // Part of the expected text: the commission message ends its time with the last two digits of
    // the milliseconds, so 14:30:15.470 UTC is written as 103015.70.
    utc.wMilliseconds = 470;
    env.clock.SetUtc(utc);
  }

  DotOrder &AddOrder(int32_t sequence) {
    // Records and orders each sit behind their own unique_ptr, so growing the vectors does not
    // move them and references returned earlier stay good.
    records.push_back(FillTestRecord(sequence));
    orders.push_back(std::make_unique<DotOrderImpl>(records.back().get()));
    return *orders.back();
  }
  static StreetFillEntry Entry(DotOrder &order) {
    // The texts are copied now, so a test has to change an order's account before it calls Entry.
    // The contra stays empty, which a one-order ticket refuses until one is set or typed.
    StreetFillEntry entry;
    entry.shown = {.branchSeq = order.GetBranch() + " " + std::to_string(order.GetSequence()),
                   .side = "BOT",
                   .quantity = "600",
                   .symbol = order.GetSymbol(),
                   .price = order.GetPriceText()};
    entry.account = order.GetAccount();
    entry.order = &order;
    return entry;
  }

  testkit::StationEnv env;
  // Built on env's clock, so it has to be declared after env.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FillTestView view;
  // Declared before the orders that point into it, so that the orders are destroyed first.
  std::vector<std::unique_ptr<OrderData>> records;
  std::vector<std::unique_ptr<DotOrderImpl>> orders;
};

TEST_F(StreetFillDialogsTest, ContraListKeepsBarEndedCodes) {
  struct Case {
    std::string list;
    std::vector<std::string> codes;
  };
  // A bar ends a code rather than parting two, so the gap in A||B| counts as an empty code in its
  // place.
  const Case cases[] = {
      {"GSCO|MSCO|BEAR", {"GSCO", "MSCO"}},
      {"RUZA|", {"RUZA"}},
      {"", {}},
      {"NOBAR", {}},
      {"A||B|", {"A", "", "B"}},
      {std::string(40, 'X') + "|", {std::string(31, 'X')}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ContraBrokerCodes(c.list), c.codes) << c.list;
}

TEST_F(StreetFillDialogsTest, ReportLinesFollowTheOrder) {
  const plat::SystemTime ny{.wHour = 10, .wMinute = 30, .wSecond = 15};
  // The leaves are those before the fill: 600 less the 100 filled gives LVS 500 in the fifth line.
  StreetFillOrderFacts stock{.branch = "ABC", .sequence = 7, .priceText = "10.5", .timeInForce = "DAY", .leaves = 600};
  const StreetFillShown shown{
      .branchSeq = "ABC 7", .side = "BOT", .quantity = "100", .symbol = "IBM", .price = "10.5", .contra = "GSCO"};
  EXPECT_EQ(FormatStreetFillReport(kFillTestStamp, stock, shown, 100, false, ny),
            std::string(kFillTestStamp) +
                "ABC 7\nBOT\n100 IBM 10.5\nON 10.5 LMT \nLVS 500 DAY\n\n000 GSCO0 /0 103015\n");

  struct Case {
    const char *name;
    StreetFillOrderFacts order;
    int64_t filled;
    // Set for an order of a several-order ticket. The fifth line then reads FILLS even where the
    // numbers would leave shares over, as with 100 filled of 600.
    bool whole;
    std::string line4;
    std::string line5;
    std::string line6; // empty: a stock's report has none
  };
  // The option variants build on this one. It has no capacity set and reads OPEN CUST; dealer
  // copies it, keeps the opening mark and gains BD from its W.
  StreetFillOrderFacts put = stock;
  put.stock = false;
  put.openClose = 'O';
  StreetFillOrderFacts closingFirm = put;
  closingFirm.openClose = 'C';
  closingFirm.capacity = 'P';
  StreetFillOrderFacts dealer = put;
  dealer.capacity = 'W';
  StreetFillOrderFacts market = stock;
  market.priceText = "MKT";
  StreetFillOrderFacts stop = stock;
  stop.priceText = "10.5 STP";
  stop.stopPrice = 10.5;
  const Case cases[] = {
      {"the rest filled", stock, 600, false, "ON 10.5 LMT ", "FILLS DAY", ""},
      {"one of several always fills", stock, 100, true, "ON 10.5 LMT ", "FILLS DAY", ""},
      {"a customer's opening option", put, 100, false, "ON 10.5 LMT ", "LVS 500 DAY", "OPEN CUST "},
      {"a firm's closing option", closingFirm, 100, false, "ON 10.5 LMT ", "LVS 500 DAY", "CLOSE FIRM"},
      {"a broker-dealer's option", dealer, 100, false, "ON 10.5 LMT ", "LVS 500 DAY", "OPEN CUST BD"},
      {"a market order", market, 100, false, "ON MKT ", "LVS 500 DAY", ""},
      {"a stop", stop, 100, false, "ON 10.5 STP LMT STP ", "LVS 500 DAY", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = FormatStreetFillReport(kFillTestStamp, c.order, shown, c.filled, c.whole, ny);
    std::string expected = std::string(kFillTestStamp) + "ABC 7\nBOT\n100 IBM 10.5\n" + c.line4 + "\n" + c.line5 + "\n";
    // An option's line stands ahead of the blank line. For a stock even the line end must be left
    // out, or the text would hold two blank lines.
    if (!c.line6.empty())
      expected += c.line6 + "\n";
    EXPECT_EQ(text, expected + "\n000 GSCO0 /0 103015\n");
  }

  // The router's reader takes the booked execution from it.
  dov::ZovevReport record;
  // Zero means the text was read. Anything else ends the test here, before fields of an unread
  // record are compared.
  ASSERT_EQ(dov::ParseZovevReport(FormatStreetFillReport(kFillTestStamp, stock, shown, 100, false, ny), record, true),
            0);
  EXPECT_EQ(record.branch, "ABC");
  EXPECT_EQ(record.sequence, 7);
  EXPECT_EQ(record.leaves, 500);
}

TEST_F(StreetFillDialogsTest, CommissionMessageFields) {
  // The one-digit parts show the zero padding, 9:05:07 becoming 090507, and the 947 milliseconds
  // give .47, their last two digits.
  const plat::SystemTime ny{.wHour = 9, .wMinute = 5, .wSecond = 7, .wMilliseconds = 947};
  // Blanks part the words of the message, so the symbol loses its outer blanks and its inner one
  // becomes an underscore: BRK_B. The date drops its century, 20260312 becoming 260312.
  const StreetFillOrderFacts order{.branch = "ABC", .sequence = 7, .symbol = " BRK B ", .date = 20260312};
  const std::string head = std::string(kFillTestStamp) + "\nCC_LCL_MSG ABC 7 BRK_B 260312 ";
  struct Case {
    StreetCommissionFields fields;
    std::string rest;
  };
  // A missing value is written as a word, NOEXCUST, NOCOMMISSION or NOREP, so the words after it
  // keep their places. The rep is cut to three letters, ABCDE to ABC, while JS stays whole.
  const Case cases[] = {
      {{.customer = "ACC1",
        .extraCustomer = "X1",
        .kind = StreetCommissionKind::kTable,
        .commission = "0.0000",
        .rep = "ABCDE"},
       "ACC1 X1 090507.47  TABLE 0.0000 ABC "},
      {{.customer = "ACC2", .kind = StreetCommissionKind::kTotal, .commission = "5", .rep = "JS"},
       "ACC2 NOEXCUST 090507.47  TOTAL 5 JS "},
      {{.customer = "ACC2", .kind = StreetCommissionKind::kPerShare},
       "ACC2 NOEXCUST 090507.47  PERSHARE NOCOMMISSION NOREP "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FormatStreetCommissionMessage(kFillTestStamp, order, c.fields, ny), head + c.rest);
}

TEST_F(StreetFillDialogsTest, DialectReportCarriesRouteAndCommission) {
  const plat::SystemTime ny{.wHour = 10, .wMinute = 30};
  const StreetFillOrderFacts order{
      .branch = "ABC", .sequence = 7, .priceText = "10.5", .timeInForce = "DAY", .leaves = 600};
  // The dialect message is made from the finished report text, so the cases share one report and
  // differ in the commission alone.
  const std::string text = FormatStreetFillReport(
      kFillTestStamp, order,
      {.branchSeq = "ABC 7", .side = "BOT", .quantity = "300", .symbol = "IBM", .price = "10.5", .contra = "GSCO"}, 300,
      false, ny);
  struct Case {
    const char *name;
    std::optional<StreetDialectCommission> tags;
    const char *type;       // tag 13, null: absent
    const char *commission; // tag 12, null: absent
  };
  // A per-share commission travels as the amount for the whole fill, 300 at 0.02 giving 6.000000,
  // under the same type 3 as a total. A total goes as its text, so an empty one leaves out tag 12
  // but keeps tag 13.
  const Case cases[] = {
      {"cents a share", StreetDialectCommission{StreetCommissionKind::kPerShare, "0.02", 6}, "3", "6.000000"},
      {"a total", StreetDialectCommission{StreetCommissionKind::kTotal, "5", 0}, "3", "5"},
      {"an empty total", StreetDialectCommission{StreetCommissionKind::kTotal, "", 0}, "3", nullptr},
      {"the table", StreetDialectCommission{StreetCommissionKind::kTable, "0.0000", 0}, nullptr, nullptr},
      {"one of several", std::nullopt, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> message = BuildStreetFillDialect(text, c.tags);
    // The optional is dereferenced below, so an empty one has to end the test here.
    ASSERT_TRUE(message);
    dov::CReportFIX report;
    ASSERT_GT(report.Parse(*message, false), 0) << *message;
    EXPECT_STREQ(report.GetFieldText(dov::tag::kTargetLocationID), "MAN");
    EXPECT_STREQ(report.GetFieldText(dov::tag::kSymbol), "IBM");
    EXPECT_EQ(report.HasField(dov::tag::kCommType), c.type != nullptr);
    if (c.type) {
      EXPECT_STREQ(report.GetFieldText(dov::tag::kCommType), c.type);
    }
    EXPECT_EQ(report.HasField(dov::tag::kCommission), c.commission != nullptr);
    if (c.commission) {
      EXPECT_STREQ(report.GetFieldText(dov::tag::kCommission), c.commission);
    }
  }
  // Text that cannot be read as a report gives an empty result, not a partial message.
  EXPECT_FALSE(BuildStreetFillDialect("not a report", std::nullopt));
}

TEST_F(StreetFillDialogsTest, TypedFieldsAreCheckedInTheTicketsOrder) {
  using F = CFillOrderOnTheStreet;
  const std::string invalidCustomer =
      "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
  struct Case {
    const char *name;
    StreetFillTyped typed;
    std::string refusal; // empty: passes
    int field;
  };
  // Equal to the leaves of 1000 passed below: it shows that a thousands comma is read and that
  // filling exactly what is left passes, while 1001 is refused.
  const StreetFillTyped good{
      .quantity = "1,000", .price = "10.5", .contra = "GSCO", .account = "AB_C-9", .rep = "JS", .extraCustomer = "X"};
  // Changes one field of a copy of good, so a refusal can come from that field alone.
  auto with = [&](auto change) {
    StreetFillTyped typed = good;
    change(typed);
    return typed;
  };
  // The price has to be a number above zero from end to end; 10.5 STP is refused although it
  // begins with one.
  const Case cases[] = {
      {"all good", good, "", 0},
      {"no price", with([](auto &t) { t.price = "0"; }), "Missing Price.", F::kPrice},
      {"a negative price", with([](auto &t) { t.price = "-1"; }), "Missing Price.", F::kPrice},
      {"a price with words", with([](auto &t) { t.price = "10.5 STP"; }), "Missing Price.", F::kPrice},
      {"no quantity", with([](auto &t) { t.quantity = "0"; }), "Bad Quantity.", F::kQuantity},
      {"a quantity with letters", with([](auto &t) { t.quantity = "10x"; }), "Bad Quantity.", F::kQuantity},
      {"more than is left", with([](auto &t) { t.quantity = "1001"; }),
       "You entered more shares than are left on this trade", F::kQuantity},
      {"no contra", with([](auto &t) { t.contra = "  "; }), "You must enter a contra for this trade", F::kContra},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto refusal = CheckStreetFillOrderFields(c.typed, 1000);
    EXPECT_EQ(refusal ? refusal->text : "", c.refusal);
    EXPECT_EQ(refusal ? refusal->field : 0, c.field);
  }

  // Twenty characters pass and 21 do not. Blanks alone count as a missing customer, while a blank
  // inside the name breaks the character rule.
  const std::pair<std::string, std::string> customers[] = {
      {"ACC1", ""},
      {"  ", "Missing Customer."},
      {std::string(20, 'A'), ""},
      {std::string(21, 'A'), "Maximum Customer length exceeded."},
      {"A.B", invalidCustomer},
      {"A B", invalidCustomer},
  };
  for (const auto &[account, refusal] : customers) {
    const auto got = CheckStreetFillCustomer(account);
    EXPECT_EQ(got ? got->text : "", refusal) << account;
  }

  // These texts become single words of blank-separated messages, where an extra customer such as A
  // B would read as two and shift the words after it.
  const Case words[] = {
      {"all good", good, "", 0},
      {"a contra of two words", with([](auto &t) { t.contra = "GS CO"; }), "The Contra may not hold a blank.",
       F::kContra},
      {"a rep with a line end", with([](auto &t) { t.rep = "J\nS"; }),
       "The Rep may not hold a line end, a control character, '\"', '<' or '>'.", F::kRep},
      {"an extra customer with a quote", with([](auto &t) { t.extraCustomer = "A\"B"; }),
       "The Extra Customer may not hold a line end, a control character, '\"', '<' or '>'.", F::kExtraCustomer},
      {"an extra customer of two words", with([](auto &t) { t.extraCustomer = "A B"; }),
       "The Extra Customer may not hold a blank.", F::kExtraCustomer},
  };
  for (const Case &c : words) {
    SCOPED_TRACE(c.name);
    const auto refusal = CheckStreetFillWords(c.typed);
    EXPECT_EQ(refusal ? refusal->text : "", c.refusal);
    EXPECT_EQ(refusal ? refusal->field : 0, c.field);
  }
}

TEST_F(StreetFillDialogsTest, OneOrderOpensWithItsValuesAndSendsReportThenCommission) {
  DotOrder &order = AddOrder(7);
  StreetFillEntry entry = Entry(order);
  // Not among the two codes the station's list yields, so the ticket has to append it as the third
  // entry, index 2.
  entry.shown.contra = "RUZA";
  CFillOrderOnTheStreet ticket(fakes.services, view, entry);
  using F = CFillOrderOnTheStreet;
  // The script runs inside DoModal further down. A failed ASSERT leaves only the script, and the
  // checks after DoModal still run.
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(F::kBranchSeq), "ABC 7");
    EXPECT_EQ(s.GetText(F::kQuantity), "600");
    EXPECT_EQ(s.GetText(F::kAccount), "ACC1");
    EXPECT_EQ(s.GetText(F::kRep), "ABCDE");
    EXPECT_EQ(s.GetText(F::kCommission), "0.0000");
    EXPECT_EQ(s.GetText(F::kExtraLabel), "XCUST");
    EXPECT_EQ(s.GetCheck(F::kTable), plat::kBstChecked);
    // A four-letter contra of the order is added, chosen and fixed.
    ASSERT_EQ(s.GetCount(F::kContra), 3);
    EXPECT_EQ(s.GetItemText(F::kContra, 2), "RUZA");
    EXPECT_EQ(s.GetCurSel(F::kContra), 2);
    EXPECT_FALSE(s.IsEnabled(F::kContra));
    // Half of the 600 leaves, so the report must read LVS 300. At .02 a share the order's own
    // commission text becomes 6.00, while the message carries the rate as typed.
    s.Type(F::kQuantity, "300");
    s.Click(F::kPerShare);
    s.Type(F::kCommission, ".02");
    // Typed in lower case and sent as XC1.
    s.Type(F::kExtraCustomer, "xc1");
    s.Click(F::kSend);
    EXPECT_TRUE(s.modal_ended());
  });
  EXPECT_EQ(ticket.DoModal(), plat::kIdOk);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_EQ(view.sent[0].destination, "AWY");
  // This order is not marked as coming from an order message, so its report goes as plain text of
  // kind L.
  EXPECT_EQ(view.sent[0].type, 'L');
  EXPECT_EQ(view.sent[0].body, std::string(kFillTestStamp) +
                                   "ABC 7\nBOT\n300 IBM 10.5\nON 10.5 LMT \nLVS 300 DAY\n\n000 RUZA0 /0 103015\n");
  EXPECT_EQ(view.sent[1].destination, "AWY");
  EXPECT_EQ(view.sent[1].body,
            "KTW BRX xxxx R 031226 1030\n\nCC_LCL_MSG ABC 7 IBM 260312 ACC1 XC1 103015.70  PERSHARE .02 ABC ");
  EXPECT_EQ(order.GetNumberText(), "6.00");
}

TEST_F(StreetFillDialogsTest, RefusalsAndFailuresOfOneOrder) {
  using F = CFillOrderOnTheStreet;
  // The defaults describe an undisturbed run, so a case names just what it changes and what it
  // expects to differ.
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> play = {};
    bool tarv6 = true;
    bool client = true;
    int failFrom = -1;
    std::vector<int> answers = {}; // queued for the boxes
    std::string box = {};          // the last box; empty: none
    bool stays = false;            // the ticket stays open
    size_t sent = 0;               // messages that went out
    std::string commission = {};   // the order's commission text after
  };
  // Entry brings no contra, so cases meant to get past that check type GSCO. The first case does
  // not, and its box shows that the quantity is checked before the contra.
  const Case cases[] = {
      {.name = "a refused quantity keeps the ticket open",
       .play = [](plat::FakeSurface &s) { s.Type(F::kQuantity, "601"); },
       .box = "You entered more shares than are left on this trade",
       .stays = true},
      {.name = "no contra",
       .play = [](plat::FakeSurface &) {},
       .box = "You must enter a contra for this trade",
       .stays = true},
      {.name = "a commission that is no number",
       .play =
           [](plat::FakeSurface &s) {
             s.Type(F::kContra, "GSCO");
             s.Type(F::kCommission, "1e");
           },
       .box = "The commission must be a number.",
       .stays = true},
      {.name = "a total of zero, not confirmed",
       .play =
           [](plat::FakeSurface &s) {
             s.Type(F::kContra, "GSCO");
             s.Click(F::kTotal);
             // A blank amount counts as zero for a total and raises the same question. The answer
             // No leaves the ticket open with nothing sent.
             s.Type(F::kCommission, " ");
           },
       .answers = {plat::kIdNo},
       .box = F::kZeroCommission,
       .stays = true},
      {.name = "a total of zero, confirmed",
       .play =
           [](plat::FakeSurface &s) {
             s.Type(F::kContra, "GSCO");
             // The commission field still holds its opening 0.0000, so the question comes up. Yes
             // sends both messages and gives that text to the order.
             s.Click(F::kTotal);
           },
       .answers = {plat::kIdYes},
       .box = F::kZeroCommission,
       .sent = 2,
       .commission = "0.0000"},
      {.name = "a bad account",
       .play =
           [](plat::FakeSurface &s) {
             s.Type(F::kContra, "GSCO");
             s.Type(F::kAccount, "A.B");
           },
       .box = "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       .stays = true},
      {.name = "the credit server down",
       .play = [](plat::FakeSurface &s) { s.Type(F::kContra, "GSCO"); },
       .tarv6 = false},
      {.name = "no router client",
       .play = [](plat::FakeSurface &s) { s.Type(F::kContra, "GSCO"); },
       .client = false,
       .box = F::kReportNotSent},
      {.name = "the report not sent",
       .play = [](plat::FakeSurface &s) { s.Type(F::kContra, "GSCO"); },
       .failFrom = 0,
       .box = F::kReportNotSent},
      {.name = "the commission not sent",
       .play = [](plat::FakeSurface &s) { s.Type(F::kContra, "GSCO"); },
       .failFrom = 1,
       .box = F::kCommissionNotSent,
       .sent = 1},
      {.name = "scale keeps the ticket open after a send",
       .play =
           [](plat::FakeSurface &s) {
             s.Type(F::kContra, "GSCO");
             // With scale on, a completed send does not close the ticket. The commission kind is
             // still the table, which leaves the order's commission text empty even though both
             // messages went out.
             s.Click(F::kScale);
           },
       .stays = true,
       .sent = 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    for (int answer : c.answers)
      fakes.prompt.QueueAnswer(answer);
    // Drops the messages and settings of the case before. The settings have to be in place before
    // the ticket runs, since it reads them through a reference to this object.
    view = FillTestView();
    view.tarv6 = c.tarv6;
    view.client = c.client;
    view.failFrom = c.failFrom;
    // A new order for each case, although the number repeats, so the commission text starts out
    // empty.
    DotOrder &order = AddOrder(7);
    CFillOrderOnTheStreet ticket(fakes.services, view, Entry(order));
    bool stayed = false;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      c.play(s);
      s.Click(F::kSend);
      // Read inside the script right after the click, because once DoModal returns the dialog is
      // over in either case.
      stayed = !s.modal_ended();
    });
    ticket.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.box);
    EXPECT_EQ(stayed, c.stays);
    EXPECT_EQ(view.sent.size(), c.sent);
    // The credit server's failure is told through the view and not in a box, which is why that
    // case expects an empty box text.
    EXPECT_EQ(view.down, c.tarv6 ? std::vector<std::string>{} : std::vector<std::string>{F::kFillNotSent});
    EXPECT_EQ(order.GetNumberText(), c.commission);
  }
}

TEST_F(StreetFillDialogsTest, SeveralOrdersFillEachCompletely) {
  using F = CFillOrderOnTheStreet;
  DotOrder &first = AddOrder(7);
  DotOrder &dialect = AddOrder(8);
  // Makes this order's report go out as a dialect message of kind X, addressed by target location
  // and branch, instead of as plain text to AWY.
  dialect.SetFromOrderMessage(true);
  dialect.SetAccount("ACC2");
  DotOrder &done = AddOrder(9);
  // With all 1,000 done nothing is left to fill, and the ticket passes over the order.
  done.SetExecutedQuantity(1000);
  // Counted from zero over both kinds of message: order 7 uses 0 and 1, order 8's report is 2, and
  // what follows fails.
  view.failFrom = 3; // the second order's commission message
  CFillOrderOnTheStreet ticket(fakes.services, view,
                               std::vector<StreetFillEntry>{Entry(first), Entry(dialect), Entry(done)});
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(F::kBranchSeq), F::kMultiple);
    // The placeholder is for show: each message takes its own order's account, as ACC1 in the
    // second body.
    EXPECT_EQ(s.GetText(F::kAccount), F::kMultiple);
    for (int id : {F::kAccount, F::kQuantity, F::kPrice})
      EXPECT_FALSE(s.IsEnabled(id)) << id;
    EXPECT_EQ(s.GetCheck(F::kTotal), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(F::kPerShare), plat::kBstUnchecked);
    // A total applies to each order and is not shared out among them, so orders 7 and 8 both end
    // up with 5.
    s.Type(F::kCommission, "5");
    s.Click(F::kSend);
    EXPECT_TRUE(s.modal_ended());
  });
  EXPECT_EQ(ticket.DoModal(), plat::kIdOk);
  ASSERT_EQ(view.sent.size(), 3u);
  // No contra was typed and several orders still go out, so the last line has no code before its
  // 0. The full 600 are filled, hence FILLS.
  EXPECT_EQ(view.sent[0].body,
            std::string(kFillTestStamp) + "ABC 7\nBOT\n600 IBM 10.5\nON 10.5 LMT \nFILLS DAY\n\n000 0 /0 103015\n");
  EXPECT_TRUE(view.sent[1].body.ends_with("ABC 7 IBM 260312 ACC1 NOEXCUST 103015.70  TOTAL 5 ABC "))
      << view.sent[1].body;
  EXPECT_EQ(view.sent[2].destination, "NYSE;ABC;HOME");
  EXPECT_EQ(view.sent[2].type, 'X');
  dov::CReportFIX report;
  ASSERT_GT(report.Parse(view.sent[2].body, false), 0) << view.sent[2].body;
  EXPECT_STREQ(report.GetFieldText(dov::tag::kTargetLocationID), "MAN");
  // Reports of a several-order ticket carry no commission tags; the commission is left to the
  // message that follows each report.
  EXPECT_FALSE(report.HasField(dov::tag::kCommType));
  EXPECT_EQ(first.GetNumberText(), "5");
  // The order holds the commission although its message did not go out, so setting the text does
  // not depend on that send.
  EXPECT_EQ(dialect.GetNumberText(), "5");
  // Sends were failing by this point, so view.sent could not show an attempt for order 9. The
  // empty commission text is what tells that it was passed over.
  EXPECT_EQ(done.GetNumberText(), "");
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(StreetFillDialogsTest, BustDialogShowsTheFillAndGivesWhatWasTyped) {
  using B = CBustOrderOnTheStreet;
  const BustDialogInput input{
      .orderId = "ABC-7", .side = "SLD PUT", .symbol = "IBM 19MAR26 100", .price = "10.25", .quantity = "300"};
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(B::kBranchSeq), "ABC-7");
    EXPECT_EQ(s.GetText(B::kSide), "SLD PUT");
    EXPECT_EQ(s.GetText(B::kSymbol), "IBM 19MAR26 100");
    EXPECT_EQ(s.GetText(B::kQuantity), "300");
    EXPECT_EQ(s.GetText(B::kPrice), "10.25");
    // The result loses the outer blanks but keeps the last zero: 10.250 is not rewritten as 10.25.
    s.Type(B::kPrice, " 10.250 ");
    s.Click(plat::kIdOk);
  });
  const BustDialogResult typed = B::Run(fakes.services, input);
  EXPECT_TRUE(typed.Ok());
  EXPECT_EQ(typed.price, "10.250");
  EXPECT_EQ(typed.quantity, "300");

  // Cancelling has to give an empty price even though the fields were filled from the input.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  const BustDialogResult cancelled = B::Run(fakes.services, input);
  EXPECT_FALSE(cancelled.Ok());
  EXPECT_TRUE(cancelled.price.empty());
}

} // namespace
} // namespace qel
