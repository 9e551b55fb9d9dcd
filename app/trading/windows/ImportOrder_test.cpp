/*
 * Drives the import dialog through its own controls on fake window services and checks what it
 * lists, sends and says. Orders come from the fake clipboard or a file in a temporary folder, set
 * before the dialog opens. The fake station answers from settable fields and logs the orders,
 * securities and refusals it receives. Rows and controls are checked inside the script while the
 * dialog lives; boxes and sent orders are checked after it returns.
 */
#include "app/trading/windows/ImportOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/trading/fx/testing/FakeFxCredit.h"
#include "app/trading/windows/ImportOrderViews.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using ImportOrderDialog = CImportOrder;

// Stands in for the whole station. It has no credit server, so the batch ends up at the local fake
// credit, whose verdicts a test can set.
class ImportOrderTestStation : public ImportOrderStation {
public:
  // ImportRowPorts
  std::string DefaultCustomer() override { return defaultCustomer; }
  std::string DefaultOptionCustomer() override { return "OPTCUST"; }
  // Each customer exists, and only SELF locates its own shares; FindSendCustomer below must keep
  // to the same rule.
  std::optional<ImportCustomer> FindCustomer(const std::string &customer) override {
    return ImportCustomer{customer, customer == "SELF"};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    return route == "DEFAULT" ? "NSDQ" : route;
  }
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR"; }
  bool MayTradeOptions() override { return true; }
  char GetOpenCloseIndicator(const std::string &, const std::string &, int32_t, const std::string &) override {
    return 0;
  }
  // OrderImportPrices
  double DollarPrice(const ImportOrderRow &) override { return 10; }
  // Leaves DEFAULT unresolved, unlike ResolveDestination above, which turns it into NSDQ.
  std::string ResolveRowDestination(const ImportOrderRow &row) override { return row.route; }
  // ImportOrderDesk
  std::string GetBranch() override { return "BR1"; }
  bool CanTradeEmptyAccount() override { return branchInUse; }
  bool IsQvrBranch() override { return false; }
  bool DefaultToLocated() override { return true; }
  bool ConfirmOrderTransmit() override { return false; }
  bool IsTarv6Available() override { return creditUp; }
  void ReportTarv6Down(const std::string &text) override { refusals.push_back(text); }
  std::optional<std::string> AskOpenFile(const std::string &) override { return path; }
  // Twenty rows by twelve columns, wider and longer than the rows the tests write.
  bool AskRange(std::string &first, std::string &last) override {
    first = "A1";
    last = "L20";
    return true;
  }
  // ImportOrderOutlet
  BatchCreditChecker *CreditServer() override { return nullptr; }
  SpreadLocalCredit &LocalCredit() override { return local; }
  UserNotices &Notices() override { return notices; }
  std::string Station() override { return "ST1"; }
  ImportSendIdentity Identity() override { return {.trader = "TR1", .firm = "DOV"}; }
  std::optional<ImportSendCustomer> FindSendCustomer(const std::string &account) override {
    return ImportSendCustomer{.typeLetter = 'A', .selfLocate = account == "SELF"};
  }
  void FindOrAddSecurity(const std::string &symbol) override { securities.push_back(symbol); }
  // The order is logged before the verdict, so a refused one is in the log too, and the log's size
  // is the number of this attempt. With failAt 2 the second order is refused; 0 refuses none, as
  // the size is at least 1 here.
  bool SendImportedOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    sent.push_back(request.GetSideText() + " " + std::to_string(request.GetQuantity()) + " " + request.GetSymbol() +
                   " " + request.GetCustomer() + " " + request.GetTimeInForce() + " " + request.GetBranch() + " " +
                   args.route);
    return sent.size() != failAt;
  }

  std::string defaultCustomer = "DEFCUST";
  bool branchInUse = false;
  bool creditUp = true;
  // None by default, which the dialog takes as a cancelled file question.
  std::optional<std::string> path;
  size_t failAt = 0;
  FakeFxLocalCredit local;
  FakeFxNotices notices;
  std::vector<std::string> refusals;
  std::vector<std::string> securities;
  std::vector<std::string> sent;
};

class ImportOrderTest : public ::testing::Test {
protected:
  ImportOrderTest() { fakes.services.SetLoop(&loop); }
  // Opens a dialog and runs the script inside it. The script is queued first because DoModal
  // returns only when the dialog has ended. A script that leaves it open gets a Cancel click; this
  // also holds after a failed ASSERT, which leaves only the script's own function.
  void Run(std::function<void(plat::FakeSurface &, ImportOrderDialog &)> script) {
    ImportOrderDialog dialog(fakes.services, ImportOrderRoles::Of(station));
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }

  // The loop is built on env's clock, so env has to be declared before it.
  testkit::StationEnv env;
  testkit::TempDir folder{true};
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ImportOrderTestStation station;
};

// Four lines go in and three come out: the second has no price, so it is reported and not listed.
// The last names no customer and gets the default one.
TEST_F(ImportOrderTest, PasteListsGoodRowsReportsBadOnesAndSendsAll) {
  fakes.clipboard.SetText("B;100;ibm;10.5;ACCT1\n"
                          "B;100;IBM;;ACCT1\n"
                          "S;200;MSFT;25;ACCT2;DEFAULT;;GTC;AB1\n"
                          "C;50;AAPL;MKT\n");
  Run([&](plat::FakeSurface &s, ImportOrderDialog &dialog) {
    EXPECT_EQ(s.GetText(ImportOrderDialog::kCount), "0");
    s.Click(ImportOrderDialog::kPaste);
    ASSERT_EQ(dialog.Rows().size(), 3u);
    EXPECT_EQ(s.GetText(ImportOrderDialog::kCount), "3");
    EXPECT_EQ(dialog.List().GetItemText(0, 0), "BUY");
    EXPECT_EQ(dialog.List().GetItemText(0, 2), "IBM");
    // The fourth pasted line sits at index 2, since the bad line takes no place in the list.
    EXPECT_EQ(dialog.List().GetItemText(2, 0), "BUY TO COVER");
    EXPECT_EQ(dialog.List().GetItemText(2, 4), "DEFCUST");
    s.Click(ImportOrderDialog::kSend);
    EXPECT_TRUE(s.modal_ended());
  });
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Errors occurred on '1' items.\n\nB;100;IBM;;ACCT1\n"});
  // Rows without a time in force or branch leave with DAY and BR1, while the second keeps its own
  // GTC and AB1. The cover is listed as BUY TO COVER but sent with side BUY.
  EXPECT_EQ(station.sent,
            (std::vector<std::string>{"BUY 100 IBM ACCT1 DAY BR1 DEFAULT", "SL 200 MSFT ACCT2 GTC AB1 DEFAULT",
                                      "BUY 50 AAPL DEFCUST DAY BR1 DEFAULT"}));
  // All three rows reach the credit check in one batch, not one at a time.
  EXPECT_EQ(station.local.lastBatch.size(), 3u);
}

TEST_F(ImportOrderTest, ACustomerOverItsLimitKeepsEveryRowHome) {
  fakes.clipboard.SetText("B;100;IBM;10;ACCT1\nB;100;IBM;10;ACCT2\n");
  // ACCT2 draws the refusing verdict 3 and ACCT1 draws 1, yet ACCT1's order must stay home as
  // well.
  station.local.verdictFor = [](const std::string &account) { return account == "ACCT2" ? 3 : 1; };
  Run([&](plat::FakeSurface &s, ImportOrderDialog &dialog) {
    s.Click(ImportOrderDialog::kPaste);
    s.Click(ImportOrderDialog::kSend);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(dialog.Rows().size(), 2u);
  });
  EXPECT_TRUE(station.sent.empty());
  // An ASSERT, because the next line reads the first box and must not run without one.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("ACCT2\n\nNo orders in this import will be sent"), std::string::npos) << Boxes()[0];
}

// A refusal is either a box or a report to the station, so each case fills one text and leaves the
// other empty. A branch of one blank counts as none, and five letters are too many.
TEST_F(ImportOrderTest, SendPreconditionsRefuseWithTheirTexts) {
  struct Case {
    const char *name;
    std::function<void(ImportOrderTestStation &, plat::FakeSurface &)> change;
    const char *box;
    const char *report;
  };
  const Case cases[] = {
      {"no branch",
       [](auto &st, plat::FakeSurface &s) { st.branchInUse = true, s.SetText(ImportOrderDialog::kBranch, " "); },
       "No Branch.", ""},
      {"long branch",
       [](auto &st, plat::FakeSurface &s) { st.branchInUse = true, s.SetText(ImportOrderDialog::kBranch, "ABCDE"); },
       "Maximum Branch length exceeded.", ""},
      {"credit server down", [](auto &st, plat::FakeSurface &) { st.creditUp = false; }, "",
       "Tarv6 connection is down.  Import of orders NOT ALLOWED."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    // A fresh station drops the fields and logs of the case before, as clearing the prompt drops
    // its boxes.
    station = ImportOrderTestStation();
    fakes.clipboard.SetText("B;100;IBM;10;ACCT1\n");
    Run([&](plat::FakeSurface &s, ImportOrderDialog &) {
      s.Click(ImportOrderDialog::kPaste);
      // Changed after the paste, so a good row is already listed and the refusal comes from Send.
      c.change(station, s);
      s.Click(ImportOrderDialog::kSend);
    });
    EXPECT_TRUE(station.sent.empty());
    EXPECT_EQ(Boxes(), std::string(c.box).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_EQ(station.refusals,
              std::string(c.report).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
  }
  fakes.prompt.Clear();
  // A new dialog starts with no rows. The credit server is still down from the last case, yet the
  // box is the one for an empty list.
  Run([&](plat::FakeSurface &s, ImportOrderDialog &) { s.Click(ImportOrderDialog::kSend); });
  EXPECT_EQ(Boxes(), std::vector<std::string>{"No orders to send."});
}

// A line counts only once its line feed is there, so the MSFT order is left out without an error
// box; the count of 1 is what tells the user.
TEST_F(ImportOrderTest, APastedLastLineWithoutItsLineFeedIsNotReadAndTheCountSaysSo) {
  fakes.clipboard.SetText("B;100;IBM;10;ACCT1\nB;5;MSFT;10;ACCT1");
  Run([&](plat::FakeSurface &s, ImportOrderDialog &dialog) {
    s.Click(ImportOrderDialog::kPaste);
    ASSERT_EQ(dialog.Rows().size(), 1u);
    EXPECT_EQ(s.GetText(ImportOrderDialog::kCount), "1");
  });
  EXPECT_TRUE(Boxes().empty()) << "a line not read is no bad row";
}

// The refusal of A2 does not stop the import: A3 is still tried and sent. Only A2 stays listed, so
// another Send would not repeat the two that left.
TEST_F(ImportOrderTest, ASendRefusedMidwayKeepsOnlyTheRowsNotSent) {
  fakes.clipboard.SetText("B;1;IBM;10;A1\nB;2;IBM;10;A2\nB;3;IBM;10;A3\n");
  station.failAt = 2;
  Run([&](plat::FakeSurface &s, ImportOrderDialog &dialog) {
    s.Click(ImportOrderDialog::kPaste);
    s.Click(ImportOrderDialog::kSend);
    EXPECT_FALSE(s.modal_ended());
    ASSERT_EQ(dialog.Rows().size(), 1u);
    EXPECT_EQ(dialog.Rows()[0].customer, "A2");
  });
  // Three attempts, the refused one among them.
  EXPECT_EQ(station.sent.size(), 3u);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"2 of 3 imported orders sent.  The orders not sent stay listed."});
}

// The row of empty cells is passed over without a box, so two rows are listed. The price 10.5 is
// kept as the text 10.50.
TEST_F(ImportOrderTest, WorkbookRowsAreReadAndAnUnreadableFileIsRefused) {
  const std::string path = folder.File("Orders.csv");
  testkit::WriteAll(path, "B,100,IBM,10.5,ACCT1\n,,,,\nT,5,XYZ,2,SELF\n");
  station.path = path;
  Run([&](plat::FakeSurface &s, ImportOrderDialog &dialog) {
    s.Click(ImportOrderDialog::kImport);
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0].priceText, "10.50");
    // A short sale of a self-locating customer shows Located, checked.
    EXPECT_TRUE(s.IsVisible(ImportOrderDialog::kLocated));
    EXPECT_EQ(s.GetCheck(ImportOrderDialog::kLocated), plat::kBstChecked);
  });
  // The message is evaluated only on failure, when there is a box to index.
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
  // A path with no file behind it ends in one box and an empty list.
  station.path = folder.File("missing.xlsx");
  Run([&](plat::FakeSurface &s, ImportOrderDialog &dialog) {
    s.Click(ImportOrderDialog::kImport);
    EXPECT_TRUE(dialog.Rows().empty());
  });
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot initiate communication with Excel.  Import failed."});
}

} // namespace
} // namespace qel
