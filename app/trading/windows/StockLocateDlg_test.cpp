// The locate window: its checks of the request and the acceptance (text,
// box and focus), the texts it sends, its rows as the book changes and the
// acceptance that follows the selected request's status.
#include "app/trading/windows/StockLocateDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// FileTime counts in steps of 100 nanoseconds, so ten million of them make one second.
constexpr plat::FileTime kStockLocateDlgSecond = 10000000;

// Stands in for the station with fixed answers. The tests change now, router and the book between
// steps and read the texts that were sent.
class StockLocateDlgTestView final : public StockLocateView {
public:
  StockLocateMgr *Locates() override { return &locates; }
  bool HasRouterClient() override { return router; }
  std::string GetBranch() override { return "ABC"; }
  std::string TraderId() override { return "JD"; }
  std::string StationId() override { return "S1"; }
  // An empty account asks whether the trader may trade any account at all, and anyAccount answers
  // that. Otherwise just "XYZ" passes, which is why the branch "QQQ" is refused below while "XYZ"
  // goes out.
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? anyAccount : account == "XYZ"; }
  std::vector<std::string> Customers() override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() override { return "ACC2"; }
  // Through an outbox of its own over a recording link, so the texts are
  // the ones the router reads.
  int SendLocate(const RouterLocate &locate) override {
    // The link lives for this one call, so its messages are copied into sent before it goes. sent
    // keeps growing over calls until a test clears it.
    RecordingRouterLink link;
    const int result = RouterOutbox(&link).Locate(locate);
    for (const RecordingRouterLink::Sent &message : link.sent)
      sent.push_back(message.body);
    return result;
  }
  // A fixed time makes the Tm attribute predictable: these fields come out as
  // 2026-01-05_09-30-00.000.
  plat::SystemTime NewYorkNow() override {
    plat::SystemTime time;
    time.wYear = 2026;
    time.wMonth = 1;
    time.wDay = 5;
    time.wHour = 9;
    time.wMinute = 30;
    return time;
  }

  // The book's clock is the lambda below, which reads this field at each call. Moving now
  // therefore moves the book's time without touching the loop.
  plat::FileTime now = 1000 * kStockLocateDlgSecond;
  StockLocateMgr locates{[this] { return now; }};
  bool router = true;
  bool anyAccount = true;
  std::vector<std::string> sent;
};

class StockLocateDlgTest : public ::testing::Test {
protected:
  // The loop is handed over before the window is created, so that the window's timer runs on it
  // and AdvanceMs can fire it.
  StockLocateDlgTest() {
    fakes.services.SetLoop(&loop);
    window.Create(0);
  }
  plat::FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(CStockLocateDlg::kIdd); }
  std::vector<std::string> Row(int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < 8; ++column)
      cells.push_back(window.List().GetItemText(row, column));
    return cells;
  }
  // Plays the router's echo of a request. Account, quantity and symbol are fixed here, whatever
  // the window sent; just the id varies.
  void Echo(const std::string &clOrdId) {
    view.locates.OnLocateMessage(view.now, R"(<StockLocate Acct="ACC2" ClOrdID=")" + clOrdId +
                                               R"(" Qty="500" Sym="IBM" Tr="ABC.JD" Type="REQ" />)");
  }
  // Plays the desk's answer. LocCode "R7" and OrderID "OID9" differ on purpose, so a test can tell
  // which of them lands in which field. The same holds for LastQty and Qty.
  void Reserve(const std::string &clOrdId, const char *quantity = "500") {
    view.locates.OnLocateMessage(view.now, R"(<StockLocate ClOrdID=")" + clOrdId + R"(" LocCode="R7" ExecTyp="0" )" +
                                               R"(LastQty="1" Qty=")" + quantity +
                                               R"(" Pr="0.05" OrderID="OID9" Type="RESP" />)");
  }

  // Members are built in this order and destroyed in reverse: the loop needs the clock of env, and
  // the window, which refers to fakes and view, has to go first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockLocateDlgTestView view;
  CStockLocateDlg window{fakes.services, view};
};

TEST_F(StockLocateDlgTest, OpensWithTheDefaultCustomerTheBranchAndAcceptOff) {
  const std::vector<plat::ListColumn> &columns = window.List().Columns();
  ASSERT_EQ(columns.size(), 8u);
  EXPECT_EQ(columns[0].title, "RequestID");
  EXPECT_EQ(columns[7].title, "Status");
  EXPECT_EQ(Surface().GetText(CStockLocateDlg::kCustomer), "ACC2");
  EXPECT_EQ(Surface().GetText(CStockLocateDlg::kBranch), "ABC");
  EXPECT_FALSE(Surface().control(CStockLocateDlg::kAccept).enabled);
  EXPECT_EQ(view.locates.GetWindow(), &window);
}

TEST_F(StockLocateDlgTest, RequestChecksRefuseWithTextAndFocusAndSendNothing) {
  struct Case {
    const char *symbol;
    const char *branch;
    const char *customer;
    const char *quantity;
    const char *text;
    int focus;
  };
  // Each case spoils one field and leaves the others acceptable, so the text shows which check
  // refused. "ABCDE" is too long, while "AB-C" passes the length check and fails on its dash.
  // 99999999999 does not fit in 32 bits.
  const Case cases[] = {
      {"  ", "ABC", "ACC1", "100", CStockLocateDlg::kNoSymbolText, CStockLocateDlg::kSymbol},
      {"IBM", "", "ACC1", "100", "No Branch.", CStockLocateDlg::kBranch},
      {"IBM", "ABCDE", "ACC1", "100", "Maximum Branch length exceeded.", CStockLocateDlg::kBranch},
      {"IBM", "AB-C", "ACC1", "100", "Invalid Branch is entered.  Branch may only contain letters and numbers.",
       CStockLocateDlg::kBranch},
      {"IBM", "QQQ", "ACC1", "100", CStockLocateDlg::kNotAllowedText, CStockLocateDlg::kBranch},
      {"IBM", "ABC", "ACC1", "-5", CStockLocateDlg::kBadQuantityText, CStockLocateDlg::kQuantity},
      {"IBM", "ABC", "ACC1", "99999999999", CStockLocateDlg::kBadQuantityText, CStockLocateDlg::kQuantity},
  };
  for (const Case &c : cases) {
    Surface().SetText(CStockLocateDlg::kSymbol, c.symbol);
    Surface().SetText(CStockLocateDlg::kBranch, c.branch);
    Surface().SetText(CStockLocateDlg::kCustomer, c.customer);
    Surface().SetText(CStockLocateDlg::kQuantity, c.quantity);
    // The focus is parked on the list, which no case expects, so a check that fails to move it is
    // noticed.
    Surface().SetFocus(CStockLocateDlg::kList);
    fakes.prompt.Clear();
    window.OnRequestLocate();
    EXPECT_EQ(fakes.prompt.last().text, c.text) << c.symbol << "|" << c.branch << "|" << c.quantity;
    EXPECT_EQ(Surface().GetFocus(), c.focus) << c.text;
    EXPECT_TRUE(view.sent.empty()) << c.text;
  }
  // A symbol or customer that breaks its rule is refused by that rule.
  for (const char *symbol : {"IB\"M", "I<B"}) {
    // The customer is still the one from the last case above. The wording of these refusals is not
    // pinned, just that a box appeared and nothing was sent.
    Surface().SetText(CStockLocateDlg::kSymbol, symbol);
    Surface().SetText(CStockLocateDlg::kBranch, "ABC");
    Surface().SetText(CStockLocateDlg::kQuantity, "100");
    fakes.prompt.Clear();
    window.OnRequestLocate();
    EXPECT_FALSE(fakes.prompt.shown().empty()) << symbol;
    EXPECT_TRUE(view.sent.empty()) << symbol;
  }
  // Without a router client the button does nothing.
  view.router = false;
  // A blank symbol would draw a refusal if the checks ran, so the empty prompt shows that the
  // router is asked about first.
  Surface().SetText(CStockLocateDlg::kSymbol, "");
  fakes.prompt.Clear();
  window.OnRequestLocate();
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(StockLocateDlgTest, ARequestSendsItsElementAndItsEchoSelectsTheRow) {
  // The blanks around the symbol must be gone in the sent element, but the lower case stays. The
  // customer is not among the listed ones.
  window.Prefill({.symbol = " ibm ", .customer = "NEWACC", .quantity = 500});
  EXPECT_EQ(Surface().GetText(CStockLocateDlg::kCustomer), "NEWACC") << "a missing customer is added";
  Surface().SetText(CStockLocateDlg::kBranch, " XYZ ");
  window.OnRequestLocate();
  ASSERT_EQ(view.sent.size(), 1u) << fakes.prompt.last().text;
  // ReplyTo carries the branch typed in the window, while Tr is made of the station's own branch
  // and trader, "ABC" and "JD". The request id begins with the station id.
  EXPECT_EQ(view.sent[0], R"(<StockLocate Acct="NEWACC" ClOrdID="S1LAAA" Qty="500" ReplyTo="XYZ" SID="S1" )"
                          R"(Sym="ibm" Tm="2026-01-05_09-30-00.000" Tr="ABC.JD" Type="REQ" />)");
  EXPECT_EQ(Surface().GetText(CStockLocateDlg::kBranch), "XYZ") << "the trimmed branch is written back";
  EXPECT_TRUE(window.List().GetItemCount() == 0) << "the book takes the request from its echo only";

  // The request went out for NEWACC and "ibm", but the echo says ACC2 and IBM, and the row is
  // expected to show the echo's values.
  Echo("S1LAAA");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"S1LAAA", "", "ACC2", "IBM", "500", "", "", "Request sent"}));
  EXPECT_EQ(window.SelectedRequestId(), "S1LAAA");
  EXPECT_FALSE(Surface().control(CStockLocateDlg::kAccept).enabled);

  Reserve("S1LAAA");
  EXPECT_EQ(Row(0), (std::vector<std::string>{"S1LAAA", "R7", "ACC2", "IBM", "500", "0.05", "", "Quantity Reserved"}));
  EXPECT_TRUE(Surface().control(CStockLocateDlg::kAccept).enabled);
  // The response id box takes the answer's OrderID; its LocCode went to the second column of the
  // row.
  EXPECT_EQ(Surface().GetText(CStockLocateDlg::kResponseId), "OID9");
  EXPECT_EQ(Surface().GetText(CStockLocateDlg::kReservedQuantity), "500");

  // A second request takes the next id of the day.
  window.OnRequestLocate();
  // The fields still hold the first request's values, so the second passes the same checks without
  // being filled again.
  ASSERT_EQ(view.sent.size(), 2u);
  EXPECT_NE(view.sent[1].find(R"(ClOrdID="S1LAAB")"), std::string::npos);
}

TEST_F(StockLocateDlgTest, AcceptanceIsBoundByTheReservedQuantity) {
  Echo("S1LAAA");
  Reserve("S1LAAA");
  // No request left this window, so the row is selected by hand instead of by its echo.
  window.OnSelectRow(0);
  ASSERT_TRUE(Surface().control(CStockLocateDlg::kAccept).enabled);
  // 600 is above the 500 reserved and is refused; exactly 500, tried next, is allowed.
  Surface().SetText(CStockLocateDlg::kAcceptQuantity, "600");
  window.OnAcceptPrice();
  EXPECT_EQ(fakes.prompt.last().text, CStockLocateDlg::kTooMuchText);
  EXPECT_TRUE(view.sent.empty());

  Surface().SetText(CStockLocateDlg::kAcceptQuantity, "500");
  window.OnAcceptPrice();
  ASSERT_EQ(view.sent.size(), 1u);
  // The acceptance names the reservation by the LocCode, so OrderID is "R7" here and not the
  // "OID9" of the answer.
  EXPECT_EQ(view.sent[0],
            R"(<StockLocate Acct="ACC2" ClOrdID="S1LAAA" OrderID="R7" Pr="0.05" Qty="500" )"
            R"(ReplyTo="ABC" SID="S1" Sym="IBM" Tm="2026-01-05_09-30-00.000" Tr="ABC.JD" Type="ACCPT" />)");

  // A reserved quantity the desk wrote as no number accepts nothing.
  view.sent.clear();
  // One step of the clock gives the second answer a later time than the first.
  view.now += 1;
  Reserve("S1LAAA", "lots");
  window.OnSelectRow(0);
  // Even a quantity of 1 must fail, and with the text for a bad quantity, not the one for too
  // much.
  Surface().SetText(CStockLocateDlg::kAcceptQuantity, "1");
  window.OnAcceptPrice();
  EXPECT_EQ(fakes.prompt.last().text, CStockLocateDlg::kBadQuantityText);
  EXPECT_TRUE(view.sent.empty());
}

TEST_F(StockLocateDlgTest, TheTimerExpiresWaitingRequestsAndClosingLeavesTheBook) {
  Echo("S1LAAA");
  // Two clocks have to move: this one makes the request 16 seconds old for the book, and the loop
  // then fires the timer on which the window lets it expire.
  view.now += 16 * kStockLocateDlgSecond;
  loop.AdvanceMs(CStockLocateDlg::kTimerMs);
  EXPECT_EQ(Row(0)[7], "Expired");
  // The book outlives its window, so it must no longer point to it once the window is destroyed.
  window.DestroyWindow();
  EXPECT_EQ(view.locates.GetWindow(), nullptr);
}

} // namespace
} // namespace qel
