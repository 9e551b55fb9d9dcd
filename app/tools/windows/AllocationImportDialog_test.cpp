/*
 * Drives the batch allocation window through fake window services and checks what it shows, groups
 * and sends. Each window test puts orders into the fixture, lets a queued script paste or load
 * rows and click, then compares the dialog's rows and groups, the boxes shown and whatever the
 * fake station recorded. The station, the orders and the prompt log outlive a single dialog run,
 * so tests that open several dialogs must reset or account for what earlier runs left. The row
 * tests need no window, since they call the parser and the error list directly.
 */
#include "app/tools/windows/AllocationImportDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/windows/ExcelRange.h"
#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/allocations/testing/AllocationsFixture.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using ImportDlg = CAllocationImportDialog;

// The station of the import: the fixture's orders, and every check, id,
// dialect allocation and record the window asks for, recorded.
class AllocationImportFakeStation : public AllocationImportStation {
public:
  // One call of CreditCheckAllocation as it arrived. The order pointers are borrowed from the
  // fixture, so tests compare them by identity.
  struct Allocation {
    int32_t total = 0;
    std::vector<DotOrder *> orders;
    std::vector<std::string> lines;
    std::string id;
  };

  std::string GetBranch() override { return branch; }
  bool CanTradeAccount(const std::string &) override { return canTradeAccounts; }
  // Only NOTMINE is refused, which lets a test place one foreign order among the trader's own.
  bool IsMyCustomer(const std::string &account) override { return account != "NOTMINE"; }
  DotOrderCollection *Orders() override { return orders; }
  std::string GetTraderId() override { return "TRD"; }
  std::string GetFirmOnHeader() override { return "DOV"; }
  bool IsHouseDeskBranch() override { return houseDesk; }
  std::optional<std::string> AskOpenFile(const std::string &filter) override {
    filters.push_back(filter);
    return openPath;
  }
  bool HasRouterClient() override { return routerClient; }
  bool HasBusinessLogic() override { return businessLogic; }
  void SendNotice(const std::string &text, const std::string &noticeBranch) override {
    notices.push_back(text + "|" + noticeBranch);
  }
  // The request is recorded first, then duringCheck may change the orders, and only then is the
  // answer given. A refusal therefore still appears in checks, and an order change made here takes
  // effect before the dialog goes on sending.
  bool CheckGroupOrders(const std::vector<AllocationImportCheckItem> &items, std::string &error) override {
    checks.push_back(items);
    if (duringCheck)
      duringCheck();
    error = creditError;
    return creditError.empty();
  }
  // Dialect allocations and text records draw on separate counters. The first group gets
  // BR1-WS01-1 for the dialect and PREFX,1 for its records, so a mix-up between the two ids shows
  // in the expected strings.
  std::string NextAllocationId(bool dialect) override {
    return dialect ? "BR1-WS01-" + std::to_string(++typeXSequence) : "PREFX," + std::to_string(++textSequence);
  }
  // The allocation is recorded before it is judged, so a refused group still counts in allocations
  // while it adds nothing to records.
  bool CreditCheckAllocation(int32_t total, const std::vector<DotOrder *> &allocated,
                             const std::vector<std::string> &lines, const std::string &id) override {
    allocations.push_back({total, allocated, lines, id});
    return refusedAllocation != id;
  }
  // The records as the router's door writes them, one message each.
  int SendAllocationRecords(const RouterAllocationRecords &allocation) override {
    // The link and outbox live for one call only, but the messages collect in the station. The
    // real outbox does the splitting into records, so the expected record texts cover its format
    // as well as the dialog's input.
    Link link(*this);
    RouterOutbox outbox(&link);
    return outbox.AllocationRecords(allocation);
  }

  DotOrderCollection *orders = nullptr;
  std::string branch = "BR1";
  bool canTradeAccounts = true;
  bool houseDesk = false;
  bool routerClient = true;
  bool businessLogic = true;
  std::optional<std::string> openPath;
  std::string creditError;
  std::string refusedAllocation;
  // Counted from 1 over all records of the station, across groups. Zero refuses none, because the
  // count is compared after the new record has been added.
  size_t failRecord = 0;
  // Runs while the check's answer is awaited (the loop runs meanwhile).
  std::function<void()> duringCheck;
  int typeXSequence = 0;
  int textSequence = 0;
  std::vector<std::string> filters;
  std::vector<std::string> notices;
  std::vector<std::vector<AllocationImportCheckItem>> checks;
  std::vector<Allocation> allocations;
  std::vector<std::string> records;

private:
  // Each message the door writes is recorded; the failRecord-th is refused.
  class Link final : public OrderRouterLink {
  public:
    explicit Link(AllocationImportFakeStation &owner) : m_owner(owner) {}
    int Transmit(const std::string &, char, const std::string &body) override {
      m_owner.records.push_back(body);
      // A nonzero result means the message did not go. The refused message stays in records, so a
      // send that fails at the second record leaves two entries.
      return m_owner.records.size() == m_owner.failRecord ? 5 : 0;
    }
    void RunTimerDuty() override {}

  private:
    AllocationImportFakeStation &m_owner;
  };
};

// Fixture for the window tests. Members are destroyed in reverse order, so the loop goes before
// the clock it was built on, and the station goes before the orders it points to.
class AllocationImportDialogTest : public ::testing::Test {
protected:
  AllocationImportDialogTest() {
    fakes.services.SetLoop(&loop);
    station.orders = &fixture.orders;
  }
  // Opens a new dialog, runs the script in it and returns once the dialog is closed. The fixture's
  // orders and the station's recordings carry over to the next Run.
  void Run(std::function<void(plat::FakeSurface &, ImportDlg &)> script) {
    ImportDlg dialog(fakes.services, station);
    // Scripts are queued in the order the dialogs open: the import window takes this one, and the
    // range prompt that Load opens takes the next. Swapping them would hand the range script to
    // the wrong dialog.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      // Read before the Cancel below, so ended tells whether the dialog closed by itself, as after
      // a completed send. Cancel is clicked only if it is still open, to let DoModal return.
      ended = s.modal_ended();
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    // Queued only when a range is set. A test whose load stops before the range prompt leaves it
    // unset, so that no script remains in the queue for a later dialog.
    if (range)
      fakes.dialogs.QueueScript([this](plat::FakeSurface &s, plat::CDialogModel &) {
        s.SetText(CExcelRange::kFirstCell, range->first);
        s.SetText(CExcelRange::kSecondCell, range->second);
        s.Click(plat::kIdOk);
      });
    dialog.DoModal();
  }
  void Paste(plat::FakeSurface &s, const std::string &text) {
    fakes.clipboard.SetText(text);
    s.Click(ImportDlg::kPaste);
  }
  // The texts of all boxes since the prompt log was last cleared, not just those of the latest
  // Run.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  // A finished order of the trader.
  DotOrder &Finished(int32_t sequence, const std::string &symbol, int32_t executed, const std::string &side = "BUY",
                     const std::string &branch = "BR1", const std::string &account = "HOUSE") {
    return fixture.Order(branch, sequence, symbol, executed, account, side);
  }

  testkit::StationEnv env;
  testkit::TempDir folder{true};
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  AllocationsFixture fixture;
  AllocationImportFakeStation station;
  std::optional<std::pair<std::string, std::string>> range;
  bool ended = false;
};

// Each case starts from a default row and compares every field. A commission of 0 keeps type 2, as
// if none were given, while 12.5 switches to type 0. A quantity loses its thousands commas and its
// fraction, so 1,000 reads as 1000 and 100.7 as 100.
TEST(AllocationImportRowTest, PastedLinesReadIntoRows) {
  struct Case {
    std::string line;
    AllocationImportRow row;
  };
  // Longer than the line limit on purpose. The text before the account takes 10 characters, so 255
  // - 10 = 245 letters of it remain in the row.
  const std::string longAccount(300, 'a');
  const Case cases[] = {
      {"buy;1,000;ibm;ab_1;0", {'1', 1000, "IBM", "AB_1", 2, 0, false}},
      {"buy;1,000;ibm;ab_1;12.5", {'1', 1000, "IBM", "AB_1", 0, 12.5, false}},
      {"S\t200\t msft \tacc2\r\n", {'2', 200, "MSFT", "ACC2", 2, 0, false}},
      {"Sell;100.7;IBM;A1", {'2', 100, "IBM", "A1", 2, 0, false}},
      {"XYZ;100;IBM;AB1", {0, 100, "IBM", "AB1", 2, 0, false}},
      // An empty field keeps its place.
      {"B;;IBM;AB1", {'1', 0, "IBM", "AB1", 2, 0, false}},
      // Numbers that do not read, or do not fit an order, are refused.
      {"B;12abc;IBM;A1", {'1', 0, "IBM", "A1", 2, 0, false}},
      {"B;99999999999;IBM;A1", {'1', 0, "IBM", "A1", 2, 0, false}},
      {"B;100;IBM;A1;-5", {'1', 100, "IBM", "A1", 2, 0, true}},
      {"B;100;IBM;A1;1x", {'1', 100, "IBM", "A1", 2, 0, true}},
      {"B;100;IBM;A1;1,250.50;extra", {'1', 100, "IBM", "A1", 0, 1250.5, false}},
      // Only the first 255 characters are read.
      {"B;100;IBM;" + longAccount, {'1', 100, "IBM", std::string(245, 'A'), 2, 0, false}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    AllocationImportRow row;
    ImportDlg::ParsePastedLine(c.line, row);
    EXPECT_EQ(row, c.row);
  }
}

// The messages follow a fixed order of side, quantity, symbol, account and commission, joined by a
// comma without a space. Users see this text in the results box, so the order matters to the load
// tests too.
TEST(AllocationImportRowTest, ErrorsAreListedInOrder) {
  EXPECT_EQ(AllocationImportRow({'1', 100, "IBM", "A1", 2, 0, false}).GetErrors(), "");
  EXPECT_EQ(AllocationImportRow({0, 0, "", "", 2, 0, true}).GetErrors(),
            "Side must be BUY or SELL,Quantity must be greater than zero,Invalid symbol,Invalid account,"
            "Invalid commission");
  EXPECT_EQ(AllocationImportRow({'2', -5, "IBM", "", 2, 0, false}).GetErrors(),
            "Quantity must be greater than zero,Invalid account");
}

// The two IBM rows add up to 100 + 200 = 300, the executed quantity of the one order, although one
// is typed in lower case. The XYZ row is reported and left out, otherwise IBM would come to 400
// and fail. The blank line gives neither a row nor an error. MSFT has no order, so 0 stands
// against 50.
TEST_F(AllocationImportDialogTest, PasteGroupsTheRowsAndChecksThemAgainstFinishedOrders) {
  Finished(1, "IBM", 300);
  Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
    EXPECT_EQ(s.GetText(ImportDlg::kBranch), "BR1");
    EXPECT_TRUE(s.IsVisible(ImportDlg::kPaste));
    Paste(s, "buy;100;IBM;AB1\nbuy;200;ibm;AB2\nXYZ;100;IBM;AB1\n\nsell;50;MSFT;AB1");
    ASSERT_EQ(dialog.Rows().size(), 3u);
    EXPECT_EQ(s.GetText(ImportDlg::kResults),
              "The following errors were encountered during the load:\r\n"
              "Line 3: Side must be BUY or SELL (XYZ;100;IBM;AB1)\r\n" +
                  std::string(ImportDlg::kRule) + "Errors exist in the following symbols:\r\n" +
                  "MSFT,SL: Executed quantity (0) doesn't match allocation quantity(50).\r\n"
                  "These symbols will be skipped.\r\n" +
                  ImportDlg::kRule);
    // The notice carries only the group mismatch, without the load errors or the rule lines, and
    // goes to the station's branch, which the fake appends after the bar.
    EXPECT_EQ(station.notices, (std::vector<std::string>{
                                   "Allocation Import Error: MSFT,SL: Executed quantity (0) doesn't match allocation "
                                   "quantity(50).\r\n|BR1"}));
    CListCtrlEx &list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "BUY");
    EXPECT_EQ(list.GetItemText(1, 1), "200");
    EXPECT_EQ(list.GetItemText(2, 0), "SELL");
    // The row's colour is kept as the item's data, so the test can read it without painting
    // anything.
    EXPECT_EQ(list.GetItemData(0), ImportDlg::kBalancedColor);
    EXPECT_EQ(list.GetItemData(2), ImportDlg::kUnbalancedColor);
  });
}

// Quantities mostly double from order to order, so a wrong sum points to the order that was
// wrongly counted or left out. The order without a branch, 800, is expected under every filter
// here, and matching ignores case, as a?1 finds AB1 but not ABC.
TEST_F(AllocationImportDialogTest, OnlyFinishedUnallocatedOrdersOfTheBranchesMatch) {
  struct Case {
    const char *branches;
    int64_t executed;
  };
  Finished(1, "IBM", 100, "BUY", "AB1");
  Finished(2, "IBM", 200, "BUY", "ABC");
  Finished(3, "IBM", 400, "BUY", "XB1");
  Finished(4, "IBM", 800, "BUY", "");
  Finished(5, "IBM", 1600, "BUY", "AB1", "NOTMINE");
  fixture.Order("AB1", 6, "IBM", 0);                                // nothing done
  Finished(7, "IBM", 3200, "BUY", "AB1").SetExecutedQuantity(3100); // 100 still open
  Finished(8, "IBM", 6400, "BUY", "AB1");
  Finished(9, "IBM", 12800, "SELL", "AB1");
  // Order 8 is allocated already.
  fixture.Deliver(AllocationsFixture::Record("LCL_MSG_ALOC_OL", "PREFX,1", "AB1 TRD S 1", {"AB1 8 IBM 20261216"}));
  // Index 7 is the order with sequence 8, as positions count from zero. Without its match text the
  // order would still be free, and the sums below would not prove that allocated orders are
  // skipped.
  ASSERT_FALSE(fixture.orders.GetOrderAt(7)->GetMatchText().empty());
  const Case cases[] = {{"AB*", 100 + 200 + 800},
                        {"a?1", 100 + 800},
                        {"XB1,AB1", 100 + 400 + 800},
                        // Pieces are not trimmed: "XB1 " matches no branch.
                        {" XB1 ,AB1", 100 + 800}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.branches);
    Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
      s.SetText(ImportDlg::kBranch, c.branches);
      Paste(s, "buy;100;IBM;AB1");
      ASSERT_EQ(dialog.Groups().size(), 1u);
      EXPECT_EQ(dialog.Groups().begin()->second.executedQuantity, c.executed);
    });
  }
  // An empty box takes the document's branch again.
  Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
    s.SetText(ImportDlg::kBranch, "  ");
    Paste(s, "buy;100;IBM;AB1");
    EXPECT_EQ(s.GetText(ImportDlg::kBranch), "BR1");
    // Of the orders that qualify, none has branch BR1, so just the one without a branch is left.
    EXPECT_EQ(dialog.Groups().begin()->second.executedQuantity, 800);
    // Leaving the box, even unchanged, drops the rows.
    s.LeaveFocus(ImportDlg::kBranch);
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    EXPECT_EQ(s.GetText(ImportDlg::kResults),
              "No symbols are valid for allocation.\r\n" + std::string(ImportDlg::kRule));
  });
}

// With open or close set on the order, the row's symbol must carry _OPEN or _CLOSE after the
// description. The plain symbol then finds nothing, and it matches only when the flag is zero.
TEST_F(AllocationImportDialogTest, AnOptionOrderMatchesTheRowsOfItsOpenOrCloseSymbol) {
  struct Case {
    char openClose;
    const char *row;
    int64_t executed;
  };
  const Case cases[] = {
      {'O', "buy;5;IBM JAN 100 C_OPEN;AB1", 5},
      {'O', "buy;5;IBM JAN 100 C;AB1", 0},
      {'C', "buy;5;IBM JAN 100 C_CLOSE;AB1", 5},
      {0, "buy;5;IBM JAN 100 C;AB1", 5},
  };
  int32_t sequence = 1000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    OrderData *data = Finished(++sequence, "IBM", 5).GetOrderData();
    data->instrument = 'C';
    data->optionDescription = "JAN 100 C";
    data->symbol = "IBM";
    data->openClose = c.openClose;
    Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
      Paste(s, c.row);
      ASSERT_EQ(dialog.Groups().size(), 1u);
      EXPECT_EQ(dialog.Groups().begin()->second.executedQuantity, c.executed);
    });
    // The next case's order stands alone.
    data->executed = 0;
  }
}

// A sheet row of cells from column A: numbers as numbers, the rest as text.
std::string AllocationImportSheetRow(int row, const std::vector<std::string> &cells) {
  std::string xml = "<row r=\"" + std::to_string(row) + "\">";
  char column = 'A';
  for (const std::string &cell : cells) {
    // The reference is formed before the empty check, so an empty cell is left out of the XML but
    // still uses up its column and later cells keep their place.
    const std::string ref = std::string(1, column++) + std::to_string(row);
    if (cell.empty())
      continue;
    // Digits and dots alone make a numeric cell. 100.9 and the account 12345 are written as
    // numbers, whereas 1,000 has a comma and is written as text.
    const bool number = cell.find_first_not_of("0123456789.") == std::string::npos;
    xml += number ? "<c r=\"" + ref + "\"><v>" + cell + "</v></c>"
                  : "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + cell + "</t></is></c>";
  }
  return xml + "</row>";
}

// Covers reading through the range prompt. IBM comes to 100 + 1000 = 1100, which equals the order,
// so the results end with the quantities being OK.
TEST_F(AllocationImportDialogTest, LoadReadsTheRangeOfTheWorkbook) {
  Finished(1, "IBM", 1100);
  station.openPath = folder.File("Allocations.xlsx");
  testkit::WriteAll(*station.openPath, testing_workbook::ZipParts(testing_workbook::XlsxParts(
                                           {AllocationImportSheetRow(1, {"Side", "Qty", "Symbol", "Account"}) +
                                            AllocationImportSheetRow(2, {"Buy", "100", "ibm", "ab1"}) +
                                            // A quantity typed as text reads as the pasted line's does.
                                            AllocationImportSheetRow(3, {"b", "1,000", "IBM", "AB2", "2.5", "note"}) +
                                            AllocationImportSheetRow(4, {"B", "100.9", "MSFT", "12345"}) +
                                            AllocationImportSheetRow(5, {})})));
  // The lower-case a2 is accepted. Starting at row 2 skips the headings, ending at column E drops
  // the note in column F, and the empty row 5 passes silently.
  range = std::make_pair("a2", "E5");
  Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
    s.Click(ImportDlg::kLoad);
    EXPECT_EQ(station.filters, std::vector<std::string>{ImportDlg::kFileFilter});
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(dialog.Rows()[0], (AllocationImportRow{'1', 100, "IBM", "AB1", 2, 0, false}));
    EXPECT_EQ(dialog.Rows()[1], (AllocationImportRow{'1', 1000, "IBM", "AB2", 0, 2.5, false}));
    EXPECT_EQ(s.GetText(ImportDlg::kResults), "The following errors were encountered during the load:\r\n"
                                              "Line 3: Invalid account (B, 100.9, MSFT, 12345,)\r\n" +
                                                  std::string(ImportDlg::kRule) + "Allocation quantities are OK.\r\n" +
                                                  ImportDlg::kRule);
    EXPECT_EQ(dialog.List().GetItemText(1, 4), "2.50");
  });
  EXPECT_TRUE(Boxes().empty());
}

// Each failure shows exactly one box and adds no rows. The text file is never created, so its name
// alone must cause the refusal, while the broken one has an accepted extension and fails when it
// is read. The range cases use a readable workbook, so the range is what fails.
TEST_F(AllocationImportDialogTest, LoadRefusesFilesAndRangesItCannotRead) {
  struct Case {
    std::string path;
    std::optional<std::pair<std::string, std::string>> range;
    const char *box;
  };
  const std::string broken = folder.File("Broken.xls");
  testkit::WriteAll(broken, "not a workbook");
  const std::string good = folder.File("Good.xlsx");
  testkit::WriteAll(good, testing_workbook::ZipParts(testing_workbook::XlsxParts(
                              {AllocationImportSheetRow(1, {"Buy", "100", "IBM", "AB1"})})));
  const Case cases[] = {
      {folder.File("Allocations.txt"), std::nullopt, ImportDlg::kNotExcelText},
      {broken, std::nullopt, ImportDlg::kNoExcelText},
      {good, std::make_pair("A1", "A1"), ImportDlg::kBadRangeText},
      {good, std::make_pair("", "D1"), ImportDlg::kBadRangeText},
      {good, std::make_pair("A1", "D99999999"), ImportDlg::kBadRangeText},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    // The prompt log is shared by all cases. Without this the second case would also find the
    // first one's box.
    fakes.prompt.Clear();
    station.openPath = c.path;
    range = c.range;
    Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
      s.Click(ImportDlg::kLoad);
      EXPECT_TRUE(dialog.Rows().empty());
    });
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
  }
}

// What the send of the window's groups records, with today's header.
class AllocationImportSendTest : public AllocationImportDialogTest {
protected:
  // The first lines that each record is expected to start with. The count is that of the rows in
  // this one record, not of the whole group, and the date is the New York date at the time of the
  // call.
  std::string Head(const char *name, const std::string &id, int count) const {
    plat::SystemTime newYork;
    dov::GetNewYorkSystemTime(newYork);
    return dov::FormatTicketStamp("DOV", "BR1", 'R') + name +
           fmt::sprintf(" %04d%02d%02d\n", newYork.wYear, newYork.wMonth, newYork.wDay) + id + "\nBR1 TRD S " +
           std::to_string(count) + "\n";
  }
};

// IBM buy is 100 + 200 = 300 against 300 and IBM sell 50 against 50, so both go. MSFT asks for 20
// with 10 executed and is skipped without stopping the others.
TEST_F(AllocationImportSendTest, EveryBalancedGroupGoesAsAnAllocationAndItsRecords) {
  DotOrder &buy = Finished(1, "IBM", 300);
  DotOrder &sell = Finished(2, "IBM", 50, "SELL");
  Finished(3, "MSFT", 10);
  Run([&](plat::FakeSurface &s, ImportDlg &) {
    Paste(s, "buy;100;IBM;AB_1\nsell;50;IBM;AB2;12.5\nbuy;200;IBM;AB3\nbuy;20;MSFT;AB3");
    s.Click(ImportDlg::kAllocate);
  });
  EXPECT_TRUE(ended);
  ASSERT_EQ(station.checks.size(), 1u);
  // Items follow the group order, symbol and then side, rather than the pasted order, so the sell
  // row that was pasted second comes last.
  EXPECT_EQ(station.checks[0],
            (std::vector<AllocationImportCheckItem>{{&buy, "AB_1", 100}, {&buy, "AB3", 200}, {&sell, "AB2", 50}}))
      << "one request per row of the balanced groups";
  ASSERT_EQ(station.allocations.size(), 2u);
  EXPECT_EQ(station.allocations[0].total, 300);
  EXPECT_EQ(station.allocations[0].orders, std::vector<DotOrder *>{&buy});
  // In the dialect lines the underscore of AB_1 becomes an asterisk, while the customer records
  // below keep the account as typed.
  EXPECT_EQ(station.allocations[0].lines,
            (std::vector<std::string>{"AB*1[100]$0.00(TRD)Table_NOEX", "AB3[200]$0.00(TRD)Table_NOEX"}));
  EXPECT_EQ(station.allocations[0].id, "BR1-WS01-1");
  EXPECT_EQ(station.allocations[1].lines, std::vector<std::string>{"AB2[50]$12.50(TRD)Total_NOEX"});
  // Each group sends its order record before its customer record, both under the same id. A row
  // without commission is written as 00 with type 2, and the given one as 12.50 with type 0.
  EXPECT_EQ(station.records,
            (std::vector<std::string>{
                Head("LCL_MSG_ALOC_OL", "PREFX,1", 1) + "BR1 1 IBM 20261216\n",
                Head("LCL_MSG_ALOC_CS", "PREFX,1", 2) + "AB_1 100 00 TRD 2 NOEX\nAB3 200 00 TRD 2 NOEX\n",
                Head("LCL_MSG_ALOC_OL", "PREFX,2", 1) + "BR1 2 IBM 20261216\n",
                Head("LCL_MSG_ALOC_CS", "PREFX,2", 1) + "AB2 50 12.50 TRD 0 NOEX\n",
            }));
  EXPECT_EQ(Boxes(), std::vector<std::string>{ImportDlg::kCompletedText});
}

// Eight orders of 100 and five rows of 160 both make 800, so IBM balances. Its orders split into
// records of 6 and 2, its five rows fill one customer record, and MSFT adds one of each kind: 2 +
// 1 + 2 = 5 records.
TEST_F(AllocationImportSendTest, LongGroupsSplitIntoRecordsAndNoRecordGoesEmpty) {
  std::vector<DotOrder *> orders;
  for (int i = 1; i <= 8; ++i)
    orders.push_back(&Finished(i, "IBM", 100));
  Finished(9, "MSFT", 100);
  std::string text;
  for (int i = 1; i <= 5; ++i)
    text += "buy;160;IBM;ACCT" + std::to_string(i) + "\n";
  text += "buy;100;MSFT;ACCT1\n";
  Run([&](plat::FakeSurface &s, ImportDlg &) {
    Paste(s, text);
    s.Click(ImportDlg::kAllocate);
  });
  ASSERT_EQ(station.records.size(), 5u);
  EXPECT_EQ(station.records[0].substr(0, Head("LCL_MSG_ALOC_OL", "PREFX,1", 6).size()),
            Head("LCL_MSG_ALOC_OL", "PREFX,1", 6));
  EXPECT_EQ(station.records[1], Head("LCL_MSG_ALOC_OL", "PREFX,1", 2) + "BR1 7 IBM 20261216\nBR1 8 IBM 20261216\n");
  // The IBM lines fill a record at its last row; the MSFT row that ends the
  // import leaves nothing of IBM to send.
  EXPECT_EQ(station.records[2].substr(0, Head("LCL_MSG_ALOC_CS", "PREFX,1", 5).size()),
            Head("LCL_MSG_ALOC_CS", "PREFX,1", 5));
  EXPECT_EQ(station.records[3], Head("LCL_MSG_ALOC_OL", "PREFX,2", 1) + "BR1 9 MSFT 20261216\n");
  EXPECT_EQ(station.records[4], Head("LCL_MSG_ALOC_CS", "PREFX,2", 1) + "ACCT1 100 00 TRD 2 NOEX\n");
  EXPECT_EQ(station.allocations[0].orders, orders);
}

// The parent's 100 is the sum of its children's 60 and 40. Counting parent and children together
// would give 200 and unbalance the group. At the send the parent is replaced by the children that
// traded, so the idle one is not listed.
TEST_F(AllocationImportSendTest, AParentOrderIsAllocatedThroughItsChildrenThatTraded) {
  DotOrder &parentOrder = Finished(20, "IBM", 100);
  // The orders keep pointers into this local object, so it has to stay alive until the dialog has
  // run.
  MasterOrder parent(parentOrder, &fixture.document);
  parentOrder.SetMasterOrder(&parent);
  DotOrder &first = Finished(21, "IBM", 60);
  DotOrder &second = Finished(22, "IBM", 40);
  DotOrder &idle = fixture.Order("BR1", 23, "IBM", 0);
  for (DotOrder *child : {&first, &second, &idle})
    child->SetSlaveOrder(parent.FindOrAddSlave(*child));
  Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
    Paste(s, "buy;100;IBM;AB1");
    ASSERT_EQ(dialog.Groups().begin()->second.orders, std::vector<DotOrder *>{&parentOrder})
        << "the children are matched through their parent";
    s.Click(ImportDlg::kAllocate);
  });
  ASSERT_EQ(station.allocations.size(), 1u);
  EXPECT_EQ(station.allocations[0].orders, (std::vector<DotOrder *>{&first, &second}));
  ASSERT_FALSE(station.records.empty());
  EXPECT_EQ(station.records[0], Head("LCL_MSG_ALOC_OL", "PREFX,1", 2) + "BR1 21 IBM 20261216\nBR1 22 IBM 20261216\n");
}

// Both groups balance when Allocate is clicked. The record delivered during the check takes the
// IBM order away, so groups built before the check must not be used for the send. MSFT still goes,
// with its two records.
TEST_F(AllocationImportSendTest, OrdersAreFoundAgainAfterTheCheck) {
  Finished(1, "IBM", 100);
  Finished(2, "MSFT", 100);
  // Another station's allocation of the IBM order comes in meanwhile.
  station.duringCheck = [&] {
    fixture.Deliver(AllocationsFixture::Record("LCL_MSG_ALOC_OL", "OTHER,1", "BR1 ADOE S 1", {"BR1 1 IBM 20261216"}));
  };
  Run([&](plat::FakeSurface &s, ImportDlg &) {
    Paste(s, "buy;100;IBM;AB1\nbuy;100;MSFT;AB1");
    s.Click(ImportDlg::kAllocate);
  });
  ASSERT_EQ(station.allocations.size(), 1u) << "the IBM group is no longer balanced";
  EXPECT_EQ(station.allocations[0].lines, std::vector<std::string>{"AB1[100]$0.00(TRD)Table_NOEX"});
  EXPECT_EQ(station.records.size(), 2u);
  EXPECT_NE(station.records[0].find("BR1 2 MSFT"), std::string::npos);
}

// Tells refusals that stop everything from those that concern one group. The failed checks leave
// both rows and an open dialog, while a refused group still ends in the completed box.
TEST_F(AllocationImportSendTest, RefusalsStopTheSendWhereTheyAre) {
  struct Case {
    const char *name;
    std::function<void()> set;
    std::vector<std::string> boxes;
    size_t allocations;
    size_t records;
    bool ended;
    size_t rowsLeft;
  };
  const std::string failed = "Tarv6 (QEL) GROUP ORDER Credit Check Error AB1 over";
  const Case cases[] = {
      {"no router", [&] { station.routerClient = false; }, {ImportDlg::kNotHookedUpText}, 0, 0, false, 2},
      {"no blotter logic", [&] { station.businessLogic = false; }, {}, 0, 0, false, 2},
      {"credit refused", [&] { station.creditError = failed; }, {failed}, 0, 0, false, 2},
      {"house desk goes on",
       [&] {
         // The same credit error as in the case before, but for the house desk it is only a
         // warning: its text is shown with an added line and both groups go, giving 2 allocations
         // and 4 records.
         station.creditError = failed;
         station.houseDesk = true;
       },
       {failed + ImportDlg::kHouseDeskGoesOn, ImportDlg::kCompletedText},
       2,
       4,
       true,
       2},
      // A group the blotter refuses sends nothing of its own; the next goes.
      {"group refused", [&] { station.refusedAllocation = "BR1-WS01-1"; }, {ImportDlg::kCompletedText}, 2, 2, true, 2},
      // A record that does not go stops the send; the group that went leaves
      // the table so a second Allocate cannot book it twice.
      {"record fails", [&] { station.failRecord = 2; }, {ImportDlg::kSendFailedText}, 1, 2, false, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new station clears the recordings and flags and restarts the ids, so BR1-WS01-1 is the IBM
    // group in every case. It also clears the orders pointer, which has to be set again, and
    // c.set() must come after it or its change would be lost.
    station = AllocationImportFakeStation();
    station.orders = &fixture.orders;
    fakes.prompt.Clear();
    // The orders are created once and reused. The fake send does not mark them as allocated, so
    // they balance again in each case, and adding them a second time would double the executed
    // quantity.
    if (fixture.orders.GetOrderCount() == 0) {
      Finished(1, "IBM", 100);
      Finished(2, "MSFT", 100);
    }
    c.set();
    size_t rowsLeft = 0;
    Run([&](plat::FakeSurface &s, ImportDlg &dialog) {
      Paste(s, "buy;100;IBM;AB1\nbuy;100;MSFT;AB1");
      s.Click(ImportDlg::kAllocate);
      // Taken inside the script, because the dialog no longer exists once Run returns.
      rowsLeft = dialog.Rows().size();
    });
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(station.allocations.size(), c.allocations);
    EXPECT_EQ(station.records.size(), c.records);
    EXPECT_EQ(ended, c.ended);
    EXPECT_EQ(rowsLeft, c.rowsLeft);
  }
}

} // namespace
} // namespace qel
