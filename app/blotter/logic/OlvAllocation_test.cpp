/*
 * Drives olvBusinessLogic against fakes and checks what it sends, shows and opens for allocations,
 * customer changes, street fills and group windows. Dialog callbacks supply the user's answers,
 * the scripted credit server supplies the verdicts, and the fake host collects sent messages,
 * boxes, notices and opened windows for the assertions. Table-driven tests run their cases on one
 * fixture, so a loop has to clear the recorders and set the scripted answers again before it calls
 * the logic. Orders with a back pointer to a local parent or child must drop it before that local
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Both texts are compared as whole boxes, so their spacing and punctuation count: two blanks after
// "server.", and a closing full stop in the second one but not in the first.
constexpr const char *kAllocationFailed = "You are not hooked up to the server.  Error sending Allocation";
constexpr const char *kChangeFailed = "You are not hooked up to the server.  Error sending Change Customer.";

// Credit checker that answers with whatever code the test has set and remembers how it was asked.
// It gives no flags of its own for an account, so the default 0x1 is what the logic has to start
// from.
class ScriptedCreditServer : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &) const override { return std::nullopt; }
  uint32_t GetDefaultCheckFlags() const override { return 0x1; }
  int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &, std::string &text,
                  uint32_t flags) override {
    // Keeps the flags of the latest call; an earlier call's flags are overwritten.
    usedFlags = flags;
    ++calls;
    // This text comes back inside the expected notices and, in parentheses after the account,
    // inside the rejection box. Changing it means changing those strings too.
    text = "Account limit";
    batches.push_back(batch.size());
    return code;
  }
  bool connected = true;
  // The tests use 1 for a pass, -1 for a warning that still lets the allocation go, and -3 for a
  // refusal.
  int code = 1;
  // Counts up over the whole test, so a table that expects a number per case has to set it back to
  // 0 first.
  int calls = 0;
  uint32_t usedFlags = 0;
  std::vector<size_t> batches;
};

// Everything of a text after its stamp line (the stamp carries the clock).
std::string AfterStamp(const std::string &text) {
  // Cuts at the first line break and no further. A local customer change record has an empty line
  // after its stamp, which is why the expected texts begin with a line break before CC_LCL_MSG. A
  // text without a line break comes back whole.
  const size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(end + 1);
}

// Shared setup: a blotter with real item manager and logic, and fakes around them. GoogleTest
// builds a new one for each TEST_F, so state carries over between the cases of a table but not
// between tests.
class AllocationTest : public ::testing::Test {
protected:
  // Members are built in the order they are declared, not as listed here, so the document, view
  // and factory must stay declared above m_manager, and m_host above m_logic.
  AllocationTest() : m_manager(&m_document, &m_view, m_factory, BlotterSettings{}), m_logic(m_host.Roles()) {
    // The server and the positions are declared after the host, so they are hooked in here in the
    // body, when all members exist.
    m_host.creditServer = &m_server;
    m_host.positions = &m_held.positions;
    m_logic.SetActionDialogs(&m_dialogs);
    // Gives IBM a last price of 100; it is the one symbol the fixture prices.
    m_host.send.securities.Add("IBM").last = 100;
  }

  DotOrderImpl &Order(TestOrderSpec spec) {
    // A spec with the symbol XYZ becomes an IBM order, so that it has the priced security. Other
    // symbols, such as "  BRK B ", pass through untouched for the tests of symbol formatting.
    if (spec.symbol == "XYZ")
      spec.symbol = "IBM";
    return m_orders.Make(spec);
  }
  // The fixture keeps ownership and hands out a plain pointer, valid until the test ends even when
  // m_rows grows, because the rows live on the heap. A null order makes a row that stands for a
  // group, such as a basket.
  olvItem *Row(DotOrder *order, int kind = kOlvStandAloneOrder) {
    m_rows.push_back(std::make_unique<TestOrderRow>(m_manager, &m_manager.GetRoot(), order, kind));
    return m_rows.back().get();
  }
  // Returns the link's own list, not a copy. References into it do not survive a further send or a
  // clear. A send that the link refuses does not show up here, which the counts of accepted parts
  // rely on.
  const std::vector<RecordingRouterLink::Sent> &Sent() { return m_host.send.link.sent; }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto &box : m_host.send.boxes)
      texts.push_back(box.text);
    return texts;
  }

  plat::FakeClock m_clock;
  // Declared after m_clock, so it is destroyed first and the clock it was given outlives it.
  plat::ScopedClock m_scoped{m_clock};
  dov::ScopedBugOut m_log;
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeItemFactory m_factory;
  olvItemManager m_manager;
  FakeBlotterLogicHost m_host;
  ScriptedCreditServer m_server;
  PositionsFixture m_held;
  BlotterActionDialogs m_dialogs;
  olvBusinessLogic m_logic;
  TestOrders m_orders;
  // Declared last and therefore destroyed first, while the item manager and the orders that the
  // rows were built with still exist.
  std::vector<std::unique_ptr<TestOrderRow>> m_rows;
};

// --- the "Allocation" element

TEST_F(AllocationTest, ElementOfShareLinesAndOfAChangeOfAccount) {
  // The fills of the two orders, 600 and 400, add up to the 1000 being allocated. The ratios come
  // from that: 600 / 1000 gives 0.60 and 400 / 1000 gives 0.40.
  DotOrderImpl &a = Order({.sequence = 7, .quantity = 1000, .account = "A1", .executed = 600});
  DotOrderImpl &b = Order({.sequence = 8, .quantity = 400, .account = "A1", .executed = 400});
  // A line reads account, quantity in brackets, commission after the dollar sign, rep in
  // parentheses, basis, and extras after the underscore. In the second line the codes b, a, a end
  // up sorted and without the repeat as Extra "ab", while NP- and NT- fill NetPrc and Note. The
  // third line stops after the rep; it yields no AllocAcct and does not fail the call.
  const std::vector<std::string> lines = {
      "ACC*1 [600]$0.02(JS)Cents/Share_NOEX",
      "B2 [400]$TABLE(KL)Table_NET;b;NP-12.5;a;a;NT-call",
      "SHORT [5]$1(X)",
  };
  ASSERT_TRUE(m_logic.CreditCheckAllocation(false, 1000, {&a, &b}, &lines, "X17", "", "", "", "", "", "", false));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].destination, "ALLOC");
  EXPECT_EQ(Sent()[0].type, 'X');
  // The body is compared whole, with its attributes in alphabetical order. The star in ACC*1 is
  // written as an underscore, and a TABLE commission leaves out Comm and gives CommType "Table".
  EXPECT_EQ(Sent()[0].body, "<Allocation AllocID=\"X17\" AllocType=\"S\" Br=\"ABC\" Symbol=\"IBM\" TotQty=\"1000\" "
                            "Tr=\"TRD1\">\n"
                            "\t<AllocAcct Acct=\"ACC_1\" Comm=\"0.02\" CommType=\"CPS\" Qty=\"600\" Ratio=\"0.60\" "
                            "Rep=\"JS\" />\n"
                            "\t<AllocAcct Acct=\"B2\" CommType=\"Table\" Extra=\"ab\" Net=\"Y\" NetPrc=\"12.5\" "
                            "Note=\"call\" Qty=\"400\" Ratio=\"0.40\" Rep=\"KL\" />\n"
                            "\t<Order Name=\"" +
                                a.GetOrderKey() + "\" />\n\t<Order Name=\"" + b.GetOrderKey() + "\" /></Allocation>");

  // Without share lines the new account and commission terms come from the arguments, and the
  // order's own account becomes PrevCust. With a total of 0 there is no TotQty, Qty or Ratio.
  DotOrderImpl &c = Order({.sequence = 9, .account = "OLD"});
  ASSERT_TRUE(m_logic.CreditCheckAllocation(false, 0, {&c}, nullptr, "X18", "NEW", "PERSHARE", "NOREP", "0.01",
                                            "_NOEXCUST", "", false));
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[1].body, "<Allocation AllocID=\"X18\" AllocType=\"S\" Br=\"ABC\" ChgCust=\"Y\" PrevCust=\"OLD\" "
                            "Symbol=\"IBM\" Tr=\"TRD1\">\n"
                            "\t<AllocAcct Acct=\"NEW\" Comm=\"0.01\" CommType=\"CPS\" Rep=\"NOREP\" />\n"
                            "\t<Order Name=\"" +
                                c.GetOrderKey() + "\" /></Allocation>");
}

TEST_F(AllocationTest, PercentagesGoAsWrittenAndAreCheckedOnTheWorkingQuantity) {
  // Of 1000 shares 200 are cancelled and 600 executed, which leaves 200 open. The total passed
  // below is therefore 800, not the order's 1000.
  DotOrderImpl &a = Order({.quantity = 1000, .account = "A1", .executed = 600, .cancelled = 200});
  // With the first argument true the bracketed numbers are percentages. They reach the element
  // unscaled, as Pct 25 and Ratio 25, where a share line would give a fraction such as 0.25.
  const std::vector<std::string> lines = {"P1 [25]$1(R)Total_NOEX", "P2 [75]$1(R)Total_NOEX"};
  m_server.code = 1;
  ASSERT_TRUE(m_logic.CreditCheckAllocation(true, 800, {&a}, &lines, "X1", "", "", "", "", "", "", true));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].body.find("Acct=\"P1\" Comm=\"1\" CommType=\"Total\" Pct=\"25\" Ratio=\"25\""), std::string::npos)
      << Sent()[0].body;
  // Open 200 plus executed 600: a quarter is 200, three quarters 600.
  EXPECT_EQ(m_server.calls, 2);
  // The server's default 0x1 must still be set, with 0x2000 added to it by the logic.
  EXPECT_EQ(m_server.usedFlags, 0x2001u);
}

TEST_F(AllocationTest, CreditCheckPassesAndRefusals) {
  // The order is on account A1 in all cases. The first two rows script a refusal, -3, yet expect 0
  // server calls and a sent allocation: had A1 been checked, they would fail.
  struct Case {
    const char *name;
    std::vector<std::string> lines;
    bool serverConnected;
    int serverCode;
    bool desk;
    bool expected;
    // Tells a stopped check from a finished one: with three refused accounts B1 to B3 the count is
    // 1, and the box names B1 alone.
    int serverCalls;
    std::string box; // empty: none
    // Expected in the order raised. A refusal gives two, the server's answer first and then the
    // same text as the box.
    std::vector<std::string> notices;
  } const kCases[] = {
      {"the order's own customer is not checked", {"A1 [100]$1(R)Table_NOEX"}, true, -3, false, true, 0, "", {}},
      {"two lines of the only customer are not checked",
       {"A1 [50]$1(R)Table_NOEX", "A1 [50]$1(R)Table_NOEX"},
       true,
       -3,
       false,
       true,
       0,
       "",
       {}},
      {"a server warning passes with a notice",
       {"B1 [100]$1(R)Table_NOEX"},
       true,
       -1,
       false,
       true,
       1,
       "",
       {"Tarv6 (QEL) Allocation Credit Check: Account limit."}},
      {"a server refusal on the first account ends the checking",
       {"B1 [10]$1(R)Table_NOEX", "B2 [10]$1(R)Table_NOEX", "B3 [10]$1(R)Table_NOEX"},
       true,
       -3,
       false,
       false,
       1,
       "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - B1 (Account limit).",
       {"Tarv6 (QEL) Allocation Credit Check Error: Account limit.",
        "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - B1 (Account limit)."}},
      {"the house desk sends what was refused",
       {"B1 [100]$1(R)Table_NOEX"},
       true,
       -3,
       true,
       true,
       1,
       "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - B1 (Account limit).\r\n\r\n"
       "ALLOCATION BY DOV DESK:  ALLOCATION WILL BE SENT",
       {"Tarv6 (QEL) Allocation Credit Check Error: Account limit.",
        "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - B1 (Account limit).\r\n\r\n"
        "ALLOCATION BY DOV DESK:  ALLOCATION WILL BE SENT"}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    m_host.send.boxes.clear();
    m_host.send.notices.clear();
    m_server.calls = 0;
    m_server.connected = c.serverConnected;
    m_server.code = c.serverCode;
    m_host.send.desk = c.desk;
    DotOrderImpl &order = Order({.quantity = 100, .account = "A1", .executed = 100});
    EXPECT_EQ(m_logic.CreditCheckAllocation(false, 100, {&order}, &c.lines, "X1", "", "", "", "", "", "", true),
              c.expected);
    // For the house desk a refusal still shows the box, but the call returns true and the
    // allocation goes out, so the box alone does not tell whether something was sent.
    EXPECT_EQ(Sent().size(), c.expected ? 1u : 0u);
    EXPECT_EQ(m_server.calls, c.serverCalls);
    // An empty box text expects an empty list, so an unexpected box fails the case instead of
    // being overlooked.
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    std::vector<std::string> notices;
    for (const NoticeArgs &notice : m_host.send.notices)
      notices.push_back(notice.text);
    EXPECT_EQ(notices, c.notices);
  }
  m_host.send.desk = false;
}

TEST_F(AllocationTest, LocalLimitsListTwentyFailuresThenDots) {
  // With the server away the check falls back on the limits held locally, and the reject text
  // begins with QEL instead of Tarv6.
  m_server.connected = false;
  std::vector<std::string> lines;
  // Sets up accounts L0 to L21, two more than the box will name. Their 22 lines of 100 shares make
  // up the 2200 executed.
  for (int i = 0; i < 22; ++i) {
    const std::string account = "L" + std::to_string(i);
    m_held.CreditLimit(account, 1000, -100000);
    lines.push_back(account + " [100]$1(R)Table_NOEX");
  }
  DotOrderImpl &order = Order({.quantity = 2200, .account = "A1", .executed = 2200});
  EXPECT_FALSE(m_logic.CreditCheckAllocation(false, 2200, {&order}, &lines, "X1", "", "", "", "", "", "", true));
  EXPECT_TRUE(Sent().empty());
  ASSERT_EQ(Boxes().size(), 1u);
  const std::string box = Boxes()[0];
  // rfind with position 0 is a test for a prefix. The wording inside the parentheses is left open.
  EXPECT_EQ(box.rfind("QEL ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - L0 (", 0), 0u)
      << box;
  // Unlike a server refusal, a local one does not stop the walk: L0 to L19 are the twenty names
  // listed, L20 must be absent, and the last closing parenthesis is followed by four dots.
  EXPECT_NE(box.find(", L19 ("), std::string::npos);
  EXPECT_EQ(box.find("L20 ("), std::string::npos);
  EXPECT_EQ(box.substr(box.size() - 5), ")....") << box;
}

TEST_F(AllocationTest, ARefusedPartFailsTheAllocation) {
  struct Case {
    const char *name;
    bool router;
    // Answers the link gives to successive sends, 0 meaning accepted. With {0, 5} the first part
    // goes and the second is refused, so one message remains sent although the call as a whole
    // fails.
    std::deque<int> results;
    size_t sent;
  } const kCases[] = {
      {"no router client", false, {}, 0},
      {"refused first part", true, {5}, 0},
      {"refused second part", true, {0, 5}, 1},
  };
  std::vector<std::string> lines;
  // 300 lines are more than one message takes, which is what forces the second part. They name the
  // order's own account, so no credit check gets in the way.
  for (int i = 0; i < 300; ++i)
    lines.push_back("A1 [1]$1(REP)Cents/Share_NOEX");
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    m_host.send.boxes.clear();
    m_host.send.hasRouter = c.router;
    m_host.send.link.results = c.results;
    DotOrderImpl &order = Order({.quantity = 300, .account = "A1", .executed = 300});
    EXPECT_FALSE(m_logic.CreditCheckAllocation(false, 300, {&order}, &lines, "X1", "", "", "", "", "", "", true));
    EXPECT_EQ(Sent().size(), c.sent);
    // One box for the whole allocation, whichever part failed.
    EXPECT_EQ(Boxes(), std::vector<std::string>{kAllocationFailed});
  }
  m_host.send.hasRouter = true;
}

TEST_F(AllocationTest, FieldsTheRouterCannotTakeAreRefused) {
  // One bad field in one line refuses the whole allocation before anything is sent, unlike a line
  // that is cut short, which is left out. In the control character row the parenthesis after \x01
  // ends the hex escape; a hex digit in that place would become part of the character.
  struct Case {
    const char *name;
    std::string line;
    std::string field;
  } const kCases[] = {
      {"quote in the rep", "A2 [1]$1(R\"P)Table_NOEX", "rep"},
      {"ampersand in the account", "A&2 [1]$1(R)Table_NOEX", "account"},
      {"angle bracket in the extra", "A2 [1]$1(R)Table_NOEX<", "extra"},
      {"control character in the commission", "A2 [1]$1\x01(R)Table_NOEX", "commission"},
      {"a quantity that is no number", "A2 [1x]$1(R)Table_NOEX", "quantity"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.boxes.clear();
    DotOrderImpl &order = Order({.sequence = 44, .account = "A1", .executed = 100});
    const std::vector<std::string> lines = {c.line};
    EXPECT_FALSE(m_logic.CreditCheckAllocation(false, 100, {&order}, &lines, "X1", "", "", "", "", "", "", true));
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(Boxes().size(), 1u);
    // The box has to name both the order and the offending field; what follows "holds" is not
    // fixed here.
    EXPECT_EQ(Boxes()[0].rfind("Order " + order.GetOrderKey() + ": the " + c.field + " holds", 0), 0u) << Boxes()[0];
  }
}

// --- customer change

TEST_F(AllocationTest, CustomerChangeTexts) {
  // Two forms of the same change. An option on the ISPX route sends one CUSTCHG element, while a
  // stock order sends an allocation element followed by a local text record. Empty answers turn
  // into TABLE, NOCOMMISSION, NOREP and NOEXCUST in both forms.
  struct Case {
    const char *name;
    // Outer blanks are dropped and an inner one becomes an underscore, so "  BRK B " is sent as
    // BRK_B. A blank left inside would shift the fields of the text record.
    std::string symbol;
    std::string route;
    char instrument;
    // The forms differ for a year of 18: the element writes 20180126, the local record 180126 as
    // stored.
    int year;
    ChangeCustOnOrderResult answer;
    std::string destination;
    std::string text; // CC_LCL_MSG: the part after the stamp, the time masked as "T"
  } const kCases[] = {
      {"option on an ISP route, defaults, two-digit year",
       "  IBM A ",
       "ISPX",
       'C',
       18,
       {.account = "NEW"},
       "CMS-ISPX",
       "<CUSTCHG BR=\"ABC\" SEQ=\"5\" SYM=\"IBM_A\" DT=\"20180126\" CU=\"NEW\" EXCU=\"NOEXCUST\" BAS=\"TABLE\" "
       "COM=\"NOCOMMISSION\" REP=\"NOREP\"  /> x"},
      {"option on an ISP route, open",
       "IBM",
       "ISPX",
       'P',
       2018,
       {.account = "NEW", .basis = "Total", .rep = "JS", .commission = "5", .extraCustomer = "O-1", .openClose = 'O'},
       "CMS-ISPX",
       "<CUSTCHG BR=\"ABC\" SEQ=\"5\" SYM=\"IBM\" DT=\"20180126\" CU=\"NEW\" EXCU=\"O-1\" BAS=\"Total\" COM=\"5\" "
       "REP=\"JS\" OC=\"O\"  /> x"},
      {"stock, local record, two-digit year, neither open nor close",
       "  BRK B ",
       "NYSE",
       'S',
       18,
       {.account = "NEW", .openClose = 'X'},
       "AWY",
       "\nCC_LCL_MSG ABC 5 BRK_B 180126 NEW NOEXCUST T  TABLE NOCOMMISSION NOREP"},
      {"stock, local record, close",
       "IBM",
       "NYSE",
       'S',
       2018,
       {.account = "NEW", .basis = "Cents/Share", .rep = "JS", .commission = "0.02", .openClose = 'C'},
       "AWY",
       "\nCC_LCL_MSG ABC 5 IBM 20180126 NEW NOEXCUST T  Cents/Share 0.02 JS CLOSE"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    DotOrderImpl &order = Order({.sequence = 5, .symbol = c.symbol, .account = "OLD"});
    order.SetInstrumentLetter(c.instrument);
    order.SetRoute(c.route.c_str());
    order.SetYear(c.year);
    order.SetDay(26);
    order.SetMonth(1);
    // Stands in for the dialog and also checks what the logic shows in it. It holds c by
    // reference, which is fine because it is called within the same pass of the loop.
    m_dialogs.changeCustOnOrder = [&](const ChangeCustOnOrderRequest &request) {
      EXPECT_EQ(request.orderLabel, "ABC 5");
      EXPECT_EQ(request.currentAccount, "OLD");
      return std::optional<ChangeCustOnOrderResult>(c.answer);
    };
    m_logic.ChangeCustomerOnOrders({Row(&order)}, true);
    // For AWY two messages must have gone, the element to ALLOC and then the record. The text
    // checked below is the last one.
    ASSERT_EQ(Sent().size(), c.destination == "AWY" ? 2u : 1u) << (Boxes().empty() ? "" : Boxes()[0]);
    const auto &record = Sent().back();
    EXPECT_EQ(record.destination, c.destination);
    std::string text = record.body;
    if (c.destination == "AWY") {
      EXPECT_EQ(Sent()[0].destination, "ALLOC");
      EXPECT_EQ(record.type, 'L');
      EXPECT_EQ(text.rfind("DOV ABC xxxx R ", 0), 0u) << text;
      text = AfterStamp(text);
      // The searched text is 10 characters long, so this lands on the first character of the time.
      // The stock rows must leave extraCustomer empty, or the text would not be found.
      const size_t time = text.find(" NOEXCUST ") + 10;
      ASSERT_EQ(text[time + 6], '.');
      // The time is nine characters: six, the dot checked above, and two more. Masking it keeps
      // the expected text independent of the clock.
      text.replace(time, 9, "T");
    } else {
      EXPECT_EQ(record.type, 'X');
    }
    EXPECT_EQ(text, c.text);
  }
}

// A group's change of one order answers whether it went out, in either form,
// so a pair's walk stops only where one did not.
TEST_F(AllocationTest, AGroupsCustomerChangeAnswersWhetherItWentOut) {
  // The last row has a blank in the account. The text record separates its fields with blanks, so
  // "NE W" would read as two fields, and the change is refused before any send.
  struct Case {
    const char *name;
    std::string route;
    char instrument;
    bool router;
    std::deque<int> results;
    std::string account;
    bool wentOut;
  } const kCases[] = {
      {"an option's element", "ISPX", 'C', true, {}, "NEW", true},
      {"an option's element the link refused", "ISPX", 'C', true, {1}, "NEW", false},
      {"a stock's text record", "NYSE", 'S', true, {}, "NEW", true},
      {"no router", "NYSE", 'S', false, {}, "NEW", false},
      {"an account that would split the text", "NYSE", 'S', true, {}, "NE W", false},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    m_host.send.link.results = c.results;
    m_host.send.hasRouter = c.router;
    DotOrderImpl &order = Order({.sequence = 5, .account = "OLD"});
    order.SetInstrumentLetter(c.instrument);
    order.SetRoute(c.route.c_str());
    // The rep comes before the commission in this argument list, while the text record writes the
    // commission first. Both are strings, so swapping them would still compile.
    EXPECT_EQ(m_logic.SendCustomerChange(order, c.account, "TABLE", "NOREP", "NOCOMMISSION", "NOEXCUST", ""),
              c.wentOut);
    EXPECT_EQ(!Sent().empty(), c.wentOut);
  }
  m_host.send.hasRouter = true;
}

TEST_F(AllocationTest, CustomerChangeRefusals) {
  // Rows with an empty box are the exemptions: the permission lifts the in-house rule and the
  // house desk lifts the company rule.
  struct Case {
    const char *name;
    std::string allocationText;
    bool child;
    char instrument;
    CustomerCompanyFacts target;
    bool permission;
    bool desk;
    std::string box;
  } const kCases[] = {
      {"allocated",
       "AL1",
       false,
       'S',
       {},
       false,
       false,
       "You cannot change the customer for a trade that has already been allocated.\nPlease delete the allocation "
       "first and then change the customer."},
      {"stock child order",
       "",
       true,
       'S',
       {},
       false,
       false,
       "You cannot change the customer for a Child Order.  Please select the Master Order to send a change."},
      {"other company",
       "",
       false,
       'S',
       {.companyCode = "B"},
       false,
       false,
       "You cannot change the customer to a customer in a different company."},
      {"in-house",
       "",
       false,
       'S',
       {.inHouse = true},
       false,
       false,
       "Change customer to an in-house account is not permitted.  Please call KTW."},
      {"in-house with the permission", "", false, 'S', {.inHouse = true}, true, false, ""},
      {"other company from the house desk", "", false, 'S', {.companyCode = "B"}, false, true, ""},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    m_host.send.boxes.clear();
    // The facts are filed under NEW, the account the dialog answers with below, so they describe
    // the customer being changed to.
    m_host.companies = {{"NEW", c.target}};
    m_host.permissions = c.permission ? std::set<std::string>{"ChgInHs"} : std::set<std::string>{};
    m_host.send.desk = c.desk;
    DotOrderImpl &order = Order({.account = "OLD"});
    order.SetInstrumentLetter(c.instrument);
    order.SetMatchText(c.allocationText);
    // Lives for one pass of the loop, while the order stays in the fixture. The pointer is taken
    // back at the end of the pass, so the order is not left pointing at a dead child.
    SlaveOrder child(100, nullptr, 0);
    if (c.child)
      order.SetSlaveOrder(&child);
    m_dialogs.changeCustOnOrder = [](const ChangeCustOnOrderRequest &) {
      return std::optional<ChangeCustOnOrderResult>(ChangeCustOnOrderResult{.account = "NEW"});
    };
    m_logic.ChangeCustomerOnOrders({Row(&order)}, false);
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // A case either shows its box or sends, not both.
    EXPECT_EQ(Sent().empty(), !c.box.empty());
    order.SetSlaveOrder(nullptr);
  }
  m_host.send.desk = false;
  m_host.send.boxes.clear();
  // An empty selection must not pass silently; it answers with a box of its own.
  m_logic.ChangeCustomerOnOrders({}, true);
  ASSERT_EQ(m_host.send.boxes.size(), 1u);
  EXPECT_EQ(m_host.send.boxes[0].text, "No eligible orders selected.");
  EXPECT_EQ(m_host.send.boxes[0].caption, "QEL");
}

TEST_F(AllocationTest, ParentChangeReachesChildrenOnlyAfterItsOwnRecordWent) {
  // The refused case scripts no trouble for the children themselves. They get no record because
  // the parent's did not go.
  struct Case {
    const char *name;
    int serverCode;
    std::vector<std::string> accounts; // of the local records sent, in order
  } const kCases[] = {
      {"credit passes", 1, {"ABC 1 ", "ABC 2 "}},
      {"credit refused", -3, {}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    m_server.code = c.serverCode;
    DotOrderImpl &parentOrder = Order({.sequence = 1, .account = "OLD"});
    // A local that the order points back to, hence the reset at the end of the pass.
    MasterOrder parent(parentOrder, nullptr);
    parentOrder.SetMasterOrder(&parent);
    // 50 of 100 shares are still alive here, so this child follows its parent. The next one is
    // cancelled in full, 100 of 100, and must be passed over.
    DotOrderImpl &live = Order({.sequence = 2, .quantity = 100, .account = "OLD", .cancelled = 50});
    DotOrderImpl &gone = Order({.sequence = 3, .quantity = 100, .account = "OLD", .cancelled = 100});
    parent.AddSlave(std::make_unique<SlaveOrder>(live, &parent, 0));
    parent.AddSlave(std::make_unique<SlaveOrder>(gone, &parent, 0));
    m_dialogs.changeCustOnOrder = [](const ChangeCustOnOrderRequest &) {
      return std::optional<ChangeCustOnOrderResult>(ChangeCustOnOrderResult{.account = "NEW"});
    };
    m_logic.ChangeCustomerOnOrders({Row(&parentOrder, kOlvMasterOrder)}, false);
    std::vector<std::string> records;
    for (const auto &sent : Sent())
      if (sent.destination == "AWY") {
        const std::string body = AfterStamp(sent.body);
        // Skips the 11 characters of the marker and keeps 6, which is branch, blank, sequence,
        // blank, as in "ABC 2 ". This fits one-digit sequences.
        records.push_back(body.substr(body.find("CC_LCL_MSG ") + 11, 6));
      }
    EXPECT_EQ(records, c.accounts);
    parentOrder.SetMasterOrder(nullptr);
  }
  m_server.code = 1;
}

// One answer is applied to all eligible rows of the selection. The basket is turned away with a
// box, the allocated order is left out without one, and the other two are changed.
TEST_F(AllocationTest, MultiOrderChange) {
  DotOrderImpl &a = Order({.sequence = 1, .account = "OLD1"});
  DotOrderImpl &b = Order({.sequence = 2, .account = "OLD2"});
  DotOrderImpl &allocated = Order({.sequence = 3, .account = "OLD3"});
  allocated.SetMatchText("AL");
  olvItem *basket = Row(nullptr, kOlvBasket);
  // Starts as true so that the check for false below also proves that the dialog was asked.
  bool allOptions = true;
  m_dialogs.changeCustomerMulti = [&](bool options) {
    allOptions = options;
    // kNoCustomerChange keeps each order's own account, so the records carry OLD1 and OLD2 while
    // the rep and the open mark are new.
    return std::optional<ChangeCustomerMultiResult>(
        ChangeCustomerMultiResult{.account = kNoCustomerChange, .rep = "JS", .openClose = 'O'});
  };
  m_logic.ChangeCustomerOnOrders({basket, Row(&a), Row(&b), Row(&allocated)}, false);
  EXPECT_FALSE(allOptions);
  std::vector<std::string> records;
  for (const auto &sent : Sent())
    if (sent.destination == "AWY") {
      std::string body = AfterStamp(sent.body);
      body.replace(body.find(" NOEXCUST ") + 10, 9, "T");
      records.push_back(body);
    }
  EXPECT_EQ(records,
            (std::vector<std::string>{"\nCC_LCL_MSG ABC 1 IBM 20260105 OLD1 NOEXCUST T  TABLE NOCOMMISSION JS OPEN",
                                      "\nCC_LCL_MSG ABC 2 IBM 20260105 OLD2 NOEXCUST T  TABLE NOCOMMISSION JS OPEN"}));
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Please change customer for baskets, lists, or spreads separately."});
  // The marker is not an account and must not reach the customer lookup.
  for (const std::string &account : m_host.customersLookedUp)
    EXPECT_NE(account, kNoCustomerChange);
}

TEST_F(AllocationTest, ChangeTextsRefuseBlanksAndMarkupInFields) {
  DotOrderImpl &order = Order({.account = "OLD"});
  m_dialogs.changeCustOnOrder = [](const ChangeCustOnOrderRequest &) {
    // The blank in "J S" would split the rep in the text record, so neither the allocation element
    // nor the record may go.
    return std::optional<ChangeCustOnOrderResult>(ChangeCustOnOrderResult{.account = "NEW", .rep = "J S"});
  };
  m_logic.ChangeCustomerOnOrders({Row(&order)}, false);
  EXPECT_TRUE(Sent().empty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].rfind("Order " + order.GetOrderKey() + ": the rep holds", 0), 0u);

  m_host.send.boxes.clear();
  // The element to ALLOC is accepted and the local record after it refused. The user still gets
  // the failure box, and just one.
  m_host.send.link.results = {0, 7};
  m_dialogs.changeCustOnOrder = [](const ChangeCustOnOrderRequest &) {
    return std::optional<ChangeCustOnOrderResult>(ChangeCustOnOrderResult{.account = "NEW"});
  };
  m_logic.ChangeCustomerOnOrders({Row(&order)}, false);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kChangeFailed});
}

// --- allocation from the blotter

class OlvAllocateOrdersTest : public AllocationTest {
protected:
  // Scripts both dialogs in a row. The first keeps the proposed choice in m_choice and accepts it
  // unchanged, the second returns the given orders and lines. These are captured by value because
  // the dialogs run after this function has returned.
  void Script(std::vector<DotOrder *> orders, std::vector<std::string> lines, int32_t percentage = 0) {
    m_dialogs.chooseAllocate = [this](const ChooseAllocateRequest &request) {
      m_choice = request;
      return std::optional<ChooseAllocateResult>(request);
    };
    m_dialogs.allocateOrders = [orders, lines, percentage](const ChooseAllocateResult &) {
      return std::optional<AllocateOrdersResult>(AllocateOrdersResult{orders, lines, percentage, 100});
    };
  }
  // Bodies of the local text records with their stamp lines. The allocation element sent before
  // them goes to ALLOC and is not counted.
  std::vector<std::string> Records() {
    std::vector<std::string> records;
    for (const auto &sent : Sent())
      if (sent.destination == "AWY")
        records.push_back(sent.body);
    return records;
  }
  std::string Header(const char *name, int sequence, char type) {
    plat::SystemTime now;
    // Takes the date from the New York clock instead of a fixed text, so the expected header holds
    // whatever time the test runs at.
    dov::GetNewYorkSystemTime(now);
    char date[32];
    std::snprintf(date, sizeof date, " %04d%02d%02d\n", now.wYear, now.wMonth, now.wDay);
    return std::string(name) + date + std::to_string(sequence) + "\nABC TRD1 " + type + " ";
  }
  ChooseAllocateRequest m_choice;
};

TEST_F(OlvAllocateOrdersTest, RecordsByteForByteAndChunkedAt176) {
  std::vector<DotOrder *> orders;
  for (int i = 1; i <= 10; ++i)
    orders.push_back(&Order({.sequence = i, .account = "A1", .executed = 100}));
  // The lines give 600 + 400 for ten orders of 100. The third has no bracketed quantity and is
  // dropped, so the shares record counts 2.
  Script(orders, {"ACC*1 [600]$TABLE(JS)Cents/Share_NOEX", "B2 [400]$0.05(KL)Odd_STEPOUT", "no bracket"});
  // One row is selected, yet all ten orders are recorded: what counts is the list the allocate
  // dialog returns, while the row supplies the proposed branch, side and symbol.
  m_logic.AllocateSelectedOrders({Row(orders[0])});
  EXPECT_EQ(m_choice.branch, "ABC");
  EXPECT_EQ(m_choice.side, 'B');
  EXPECT_EQ(m_choice.symbol, "IBM");
  const std::vector<std::string> records = Records();
  const std::string ol = Header("LCL_MSG_ALOC_OL", 1, 'S');
  const std::string cs = Header("LCL_MSG_ALOC_CS", 1, 'S');
  ASSERT_GE(records.size(), 3u);
  // The stamp is read from the first record, as it depends on the time. Its length counts towards
  // the limit, so the split points cannot be written down as constants.
  const std::string stamp = records[0].substr(0, records[0].find('\n') + 1);
  // Lines are gathered until header and lines reach 176 characters.
  std::vector<std::string> expected;
  std::string lines;
  int count = 0;
  for (int i = 1; i <= 10; ++i) {
    lines += "ABC " + std::to_string(i) + " IBM 20260105\n";
    ++count;
    // Tested after a line is added, so a record may run past 176 by part of a line; the last order
    // flushes the rest. An order line has 19 characters and the header 38, so even without a stamp
    // 38 + 8 * 19 = 190 closes a record by the eighth order, and ten orders need more than one.
    if (stamp.size() + ol.size() + lines.size() >= 176 || i == 10) {
      expected.push_back(stamp + ol + " " + std::to_string(count) + "\n" + lines);
      lines.clear();
      count = 0;
    }
  }
  // The last record is the one with the shares; all those before it list orders.
  ASSERT_EQ(expected.size(), records.size() - 1);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(records[i], expected[i]);
  EXPECT_GT(expected.size(), 1u);
  // A TABLE commission is written as -1 in the text record.
  EXPECT_EQ(records.back(), stamp + cs + " 2\nACC_1 600 -1 JS 1 NOEX\nB2 400 0.05 KLOdd STEPOUT\n");
  EXPECT_EQ(m_host.links, std::vector<std::string>{"1=1"});
}

TEST_F(OlvAllocateOrdersTest, NothingFurtherAfterARefusal) {
  struct Case {
    const char *name;
    bool allocated;
    int serverCode;
    // The sends run in the order element, orders record, shares record. So {0, 9} refuses the
    // orders record and {0, 0, 9} the shares record, which leaves one record out already.
    std::deque<int> results;
    size_t records;
    std::string box;
    size_t links;
  } const kCases[] = {
      {"an allocated order",
       true,
       1,
       {},
       0,
       "An allocation of one or more of these orders has occurred.  This allocation will not be sent.  Please try "
       "again or call KTW for assistance.",
       0},
      {"credit refused",
       false,
       -3,
       {},
       0,
       "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - B2 (Account limit).",
       0},
      {"orders record refused", false, 1, {0, 9}, 0, kAllocationFailed, 0},
      {"shares record refused", false, 1, {0, 0, 9}, 1, kAllocationFailed, 0},
      {"all sent", false, 1, {}, 2, "", 1},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.link.sent.clear();
    m_host.send.boxes.clear();
    m_host.links.clear();
    m_server.code = c.serverCode;
    m_host.send.link.results = c.results;
    DotOrderImpl &order = Order({.side = "SL", .account = "A1", .executed = 100});
    if (c.allocated)
      order.SetMatchText("AL");
    Script({&order}, {"B2 [100]$1(R)Table_NOEX"});
    m_logic.AllocateSelectedOrders({Row(&order)});
    EXPECT_EQ(m_choice.side, 'S');
    EXPECT_EQ(Records().size(), c.records);
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    // The link is made after all three sends were accepted; a shares record that fails leaves
    // none.
    EXPECT_EQ(m_host.links.size(), c.links);
  }
  m_server.code = 1;
}

// A row without an order still opens the choice, with a default branch, side B and an empty
// symbol.
TEST_F(OlvAllocateOrdersTest, ChoiceDefaultsWithoutAnOrder) {
  Script({}, {});
  m_logic.AllocateSelectedOrders({Row(nullptr, kOlvBasket)});
  EXPECT_EQ(m_choice.branch, "ABC");
  EXPECT_EQ(m_choice.side, 'B');
  EXPECT_EQ(m_choice.symbol, "");
  // The logic holds a pointer to this object, so clearing it takes the callbacks away from the
  // logic as well. With no dialog to ask, the call must do nothing.
  m_dialogs = {};
  m_logic.AllocateSelectedOrders({});
  EXPECT_TRUE(Sent().empty());
}

// --- street fills

TEST_F(AllocationTest, StreetFillsByTheShiftRule) {
  DotOrderImpl &a = Order({.sequence = 1});
  DotOrderImpl &b = Order({.sequence = 2});
  // b is selected twice and the basket row has no order. Without the flag the orders go in one
  // call with the repeat removed, 2 in all; with it there is one call per row in selection order,
  // b, a, b. The basket adds nothing in either case.
  const std::vector<olvItem *> rows = {Row(&b), Row(&a), Row(&b), Row(nullptr, kOlvBasket)};
  m_logic.FillOrdersOnTheStreet(rows, false);
  ASSERT_EQ(m_host.streetFills.size(), 1u);
  EXPECT_EQ(m_host.streetFills[0].size(), 2u);
  m_host.streetFills.clear();
  m_logic.FillOrdersOnTheStreet(rows, true);
  EXPECT_EQ(m_host.streetFills, (std::vector<std::vector<DotOrder *>>{{&b}, {&a}, {&b}}));
  m_host.streetFills.clear();
  m_logic.FillOrdersOnTheStreet({Row(nullptr, kOlvBasket)}, false);
  EXPECT_TRUE(m_host.streetFills.empty());
}

TEST_F(AllocationTest, PointAndClickFillTakesOneStockOrder) {
  DotOrderImpl &stock = Order({.sequence = 1});
  DotOrderImpl &option = Order({.sequence = 2});
  option.SetInstrumentLetter('C');
  // A row without an order ends quietly, with neither box nor window.
  struct Case {
    const char *name;
    std::vector<olvItem *> rows;
    std::string box;
    size_t windows;
  } const kCases[] = {
      {"two rows", {Row(&stock), Row(&stock)}, "You can only fill one order at a time.", 0},
      {"an option order", {Row(&option)}, "You can only use this function for stock orders.", 0},
      {"a row without an order", {Row(nullptr, kOlvBasket)}, "", 0},
      {"one stock order", {Row(&stock)}, "", 1},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    m_host.send.boxes.clear();
    m_host.windows.clear();
    m_logic.FillOrderInPointNClick(c.rows, 1);
    EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_EQ(m_host.windows.size(), c.windows);
  }
  // Reads what the last case left behind, so the stock order has to stay the last row of the
  // table.
  EXPECT_EQ(m_host.windows, std::vector<std::string>{"PnC " + stock.GetOrderKey() + " 1"});
}

// A basket or list row of the given id.
class GroupIdRow : public olvItem {
public:
  GroupIdRow(olvItemManager &manager, std::string id) : olvItem(manager, &manager.GetRoot()), m_id(std::move(id)) {}
  std::string GetText(int column) override {
    // Supplies the four columns the window call is made from; any other column reads as empty.
    switch (column) {
    case olvColumn::kID:
      return m_id;
    case olvColumn::kBranch:
      return "ABC";
    case olvColumn::kStation:
      return "ST1";
    case olvColumn::kDateKey:
      return "20260105";
    default:
      return {};
    }
  }
  // The kind is basket even for list ids, so the choice of window in the test below has to come
  // from the id.
  int GetKind() const override { return kOlvBasket; }

private:
  std::string m_id;
};

TEST_F(AllocationTest, BasketIdsComeBeforeNA) {
  // Ids that sort before "NA" as text open a basket window, "NA" and later ones a list window. "N"
  // is a basket because a shorter prefix sorts first. The basket window is also given the date,
  // the list window is not, and an empty id opens nothing.
  struct Case {
    std::string id;
    std::vector<std::string> windows;
  } const kCases[] = {
      {"AB", {"Basket ABC 20260105 ST1 AB"}},
      {"N", {"Basket ABC 20260105 ST1 N"}},
      {"NA", {"List ABC ST1 NA"}},
      {"NB", {"List ABC ST1 NB"}},
      {"", {}},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.id);
    m_host.windows.clear();
    GroupIdRow row(m_manager, c.id);
    m_logic.OpenBasketOrListWindow(&row);
    EXPECT_EQ(m_host.windows, c.windows);
  }
  // A null row must simply be accepted; the check is that the call returns.
  m_logic.OpenBasketOrListWindow(nullptr);
}

} // namespace
} // namespace qel
