/*
 * Drives the manager and its details window through fake window services against a real allocation
 * store. A test queues a script, DoModal runs it as the dialog opens, and the script clicks, reads
 * cells or queues a script for a nested window. Messages to the router collect in
 * fixture.host.sent and prompts in fakes.prompt, so most checks on them come after the dialog has
 * closed. The fixtures build on one another: an empty store, then three allocations with two of
 * them linked, then helpers that open the details window directly.
 */
#include "app/tools/windows/AllocationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <fmt/printf.h>
#include <vector>

#include "app/tools/allocations/testing/AllocationsFixture.h"
#include "app/tools/windows/AllocationDetails.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class AllocationManagerFakeView : public AllocationManagerView {
public:
  CAllocations *Store() override { return store; }
  AllocationDetailsSettings DetailsSettings() override { return settings; }
  CAllocations *store = nullptr;
  AllocationDetailsSettings settings;
};

class AllocationManagerTest : public ::testing::Test {
protected:
  // The view must point at the store before Run, since the dialog reads it as soon as it opens.
  AllocationManagerTest() {
    fakes.services.SetLoop(&loop);
    view.store = &fixture.Store();
    fixture.host.routerClient = true;
  }
  // The script is queued before DoModal because DoModal is what runs it. Cancel is clicked only if
  // the script has not ended the dialog itself, so a test need not close it. The lambda captures
  // by reference, which holds because DoModal returns before Run does.
  void Run(std::function<void(plat::FakeSurface &, CAllocationManager &)> script) {
    CAllocationManager dialog(fakes.services, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
  }
  // Reads every column, the zero-width key in column 0 included, so expected rows start with the
  // key.
  static std::vector<std::string> Row(CListCtrlEx &list, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < list.GetColumnCount(); ++column)
      cells.push_back(list.GetItemText(row, column));
    return cells;
  }

  // Declaration order counts here: the loop is built from env.clock, so env has to come first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  AllocationsFixture fixture;
  AllocationManagerFakeView view;
};

// The store exists but is empty, so nothing can be selected, and each button answers with its own
// error prompt, in the order of the clicks.
TEST_F(AllocationManagerTest, AnEmptyStoreShowsNoRowsAndAsksForASelection) {
  Run([&](plat::FakeSurface &s, CAllocationManager &dialog) {
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    EXPECT_EQ(s.GetText(CAllocationManager::kCount), "0");
    s.Click(CAllocationManager::kShow);
    s.Click(CAllocationManager::kDelete);
  });
  ASSERT_EQ(fakes.prompt.shown().size(), 2u);
  EXPECT_EQ(fakes.prompt.shown()[0].text, CAllocationManager::kSelectToShow);
  EXPECT_EQ(fakes.prompt.shown()[1].text, CAllocationManager::kSelectToDelete);
  EXPECT_EQ(fakes.prompt.shown()[1].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// The store of the tests below: a text allocation of JSMITH linked to a
// dialect one, and one of ADOE under the same text id.
class AllocationManagerStoreTest : public AllocationManagerTest {
protected:
  // The orders are made first because the records refer to them: the IBM record by branch and
  // sequence 12, the dialect text by the MSFT order key. JSMITH's two records, one with orders and
  // one with an account, build a single allocation. ADOE's has accounts but no orders. That makes
  // two text allocations and one dialect allocation.
  AllocationManagerStoreTest() {
    ibm = &fixture.Order("BR1", 12, "IBM", 100, "HOUSE", "BUY");
    msft = &fixture.Order("BR1", 13, "MSFT", 300, "HOUSE", "SELL");
    fixture.Deliver(
        AllocationsFixture::Record("LCL_MSG_ALOC_OL", "TRD01,5", "BR1 JSMITH P 1", {"BR1 12 IBM 20261216"}));
    fixture.Deliver(
        AllocationsFixture::Record("LCL_MSG_ALOC_CS", "TRD01,5", "BR1 JSMITH P 1", {"ACC1 25 0.02 REP1 1 NOEX"}));
    fixture.Deliver(
        AllocationsFixture::Record("LCL_MSG_ALOC_CS", "TRD01,5", "BR1 ADOE S 2", {"ACC2 100", "ACC3 200 5 R 0 X1"}));
    fixture.Deliver(R"(<Allocation AllocID="BR1-WS01-3" Symbol="MSFT" Br="BR1" Tr="JSMITH" AllocType="P">)"
                    R"(<AllocAcct Acct="A1" Ratio="100" CommType="Table" Rep="R1" Extra="EX"/>)"
                    R"(<Order Name=")" +
                    msft->GetOrderKey() + R"("/></Allocation>)");
    // The link joins ids and names no trader, although JSMITH and ADOE share this text id.
    fixture.Store().LinkIds("TRD01,5", "BR1-WS01-3");
  }
  DotOrder *ibm = nullptr;
  DotOrder *msft = nullptr;
};

// Keys sort as plain text: "BR1-..." comes before "TRD01,5 ADOE", and that before "TRD01,5
// JSMITH". The other tests on this store pick rows by these positions.
TEST_F(AllocationManagerStoreTest, EveryAllocationIsARowSortedByItsKey) {
  Run([&](plat::FakeSurface &s, CAllocationManager &dialog) {
    CListCtrlEx &list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(s.GetText(CAllocationManager::kCount), "3");
    EXPECT_EQ(Row(list, 0),
              (std::vector<std::string>{"BR1-WS01-3", "BR1-WS01-3", "Percentage", "MSFT", "Sell", "0", "A1 : Table"}));
    // Without orders, Symbol and Instr stay blank; with two accounts, Amount and Details show
    // "...".
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"TRD01,5 ADOE BR1", "TRD01,5", "Shares", "", "", "...", "..."}));
    EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"TRD01,5 JSMITH BR1", "TRD01,5", "Percentage", "IBM", "Buy",
                                                      "25.00", "ACC1 : 0.0200 CPS"}));
  });
}

TEST_F(AllocationManagerStoreTest, ShowOpensTheSelectedAllocation) {
  struct Case {
    int row;
    std::string id;
    std::vector<std::string> customer;
  };
  // Rows 2 and 1 share an id, so they prove that the trader in the key decides which allocation
  // opens; row 0 takes the dialect path. The expected cells are those of the first account only,
  // such as ACC2 of ADOE's two.
  const Case cases[] = {
      {2, "TRD01,5", {"ACC1", "25.00", "0.020000", "CPS", "REP1", ""}},
      {1, "TRD01,5", {"ACC2", "100", "0.000000", "Total", "", ""}},
      {0, "BR1-WS01-3", {"A1", "_", "0.000000", "Table", "R1", "EX"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    std::vector<std::string> shown;
    std::string method;
    Run([&](plat::FakeSurface &s, CAllocationManager &) {
      // Queued from inside the manager's script and before the double click, so that the details
      // window opened by the click is the one that runs it. The cast below relies on that order.
      fakes.dialogs.QueueScript([&](plat::FakeSurface &detailsSurface, plat::CDialogModel &model) {
        auto &details = static_cast<CAllocationDetails &>(model);
        shown = Row(details.Customers(), 0);
        method = detailsSurface.GetText(CAllocationDetails::kId);
      });
      plat::DoubleClickCell(s, CAllocationManager::kList, c.row, 1);
    });
    EXPECT_EQ(method, c.id);
    EXPECT_EQ(shown, c.customer);
  }
}

// Row 2 is JSMITH's text allocation. Its row and the linked dialect row both go, so one of three
// remains: ADOE's, which has the same id but another trader.
TEST_F(AllocationManagerStoreTest, DeleteSendsTheDeletesOfTheAllocationAndItsLinkedTwin) {
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Run([&](plat::FakeSurface &s, CAllocationManager &dialog) {
    plat::PressRow(s, CAllocationManager::kList, 2);
    s.Click(CAllocationManager::kDelete);
    ASSERT_EQ(dialog.List().GetItemCount(), 1);
    EXPECT_EQ(dialog.List().GetItemText(0, 0), "TRD01,5 ADOE BR1");
    EXPECT_EQ(s.GetText(CAllocationManager::kCount), "1");
  });
  EXPECT_EQ(fakes.prompt.shown().front().text, "Are you sure you want to delete 'TRD01,5'?");
  // Nothing echoes the deletes here, so the store still holds both allocations after the dialog
  // closes, and the expected message bodies can be formatted from them.
  const CAllocation &text = *fixture.Store().TextAllocations().find("TRD01,5")->second;
  const TypeXAllocation &typeX = *fixture.Store().TypeXAllocations().find("BR1-WS01-3")->second;
  // The selected allocation's delete is sent first, the linked one's second.
  ASSERT_EQ(fixture.host.sent.size(), 2u);
  EXPECT_EQ(fixture.host.sent[0].body, fixture.Store().FormatDeleteRecord(text));
  EXPECT_EQ(fixture.host.sent[1].body, fixture.Store().FormatTypeXDelete(typeX));
  EXPECT_EQ(fixture.Store().TextAllocations().size(), 2u) << "the store waits for the router's echo";
}

TEST_F(AllocationManagerStoreTest, DeletingTheDialectRowDeletesItsTextTwinAndNoAnswerSendsNothing) {
  // Answers are used in the order queued: No for the first click, Yes for the second.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Run([&](plat::FakeSurface &s, CAllocationManager &dialog) {
    plat::PressRow(s, CAllocationManager::kList, 0);
    s.Click(CAllocationManager::kDelete);
    EXPECT_EQ(dialog.List().GetItemCount(), 3);
    // No new press is needed: the refused delete left the rows and the selection as they were.
    s.Click(CAllocationManager::kDelete);
    ASSERT_EQ(dialog.List().GetItemCount(), 1);
    EXPECT_EQ(dialog.List().GetItemText(0, 0), "TRD01,5 ADOE BR1") << "the link names JSMITH's allocation";
  });
  ASSERT_EQ(fixture.host.sent.size(), 2u);
  // Starting from the dialect row reverses the order: 'X', the dialect delete, goes before 'L',
  // the text one.
  EXPECT_EQ(fixture.host.sent[0].type, 'X');
  EXPECT_EQ(fixture.host.sent[1].type, 'L');
}

TEST_F(AllocationManagerStoreTest, AFailedTextDeleteLeavesTheLinkedAllocationAlone) {
  // Makes the host refuse the send. The attempt is still recorded in sent, which is why one entry
  // is expected below and not none.
  fixture.host.sendResult = 3;
  fakes.prompt.QueueAnswer(plat::kIdYes);
  Run([&](plat::FakeSurface &s, CAllocationManager &dialog) {
    plat::PressRow(s, CAllocationManager::kList, 2);
    s.Click(CAllocationManager::kDelete);
    // Two rows and not three, because the selected row is removed before the send is tried; the
    // linked row stays because the send failed.
    EXPECT_EQ(dialog.List().GetItemCount(), 2);
  });
  ASSERT_EQ(fixture.host.sent.size(), 1u);
  EXPECT_EQ(fixture.host.boxes,
            std::vector<std::string>{"You are not hooked up to the server.  Error sending Allocation Delete."});
}

// The details window over the text allocation of the store test.
class AllocationDetailsTest : public AllocationManagerStoreTest {
protected:
  // Opens the details window without the manager. The settings are read when the window is
  // constructed, so a test must change view.settings before this call.
  void Open(const CAllocation *allocation, std::function<void(plat::FakeSurface &, CAllocationDetails &)> script) {
    CAllocationDetails details(fakes.services, allocation, view.settings);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s, details); });
    details.DoModal();
  }
  // Picks by trader among the allocations that share the text id; null if that trader has none.
  const CAllocation *Text(const std::string &trader) {
    auto [first, last] = fixture.Store().TextAllocations().equal_range("TRD01,5");
    for (; first != last; ++first)
      if (first->second->m_trader == trader)
        return first->second.get();
    return nullptr;
  }
};

TEST_F(AllocationDetailsTest, TheWindowShowsTheOrdersTheAccountsAndTheSummary) {
  // Set before the window opens. The same price appears as 10.125 in the summary and with four
  // decimals, 10.1250, in the order row.
  ibm->SetAveragePrice(10.125);
  Open(Text("JSMITH"), [&](plat::FakeSurface &s, CAllocationDetails &details) {
    EXPECT_EQ(s.GetText(CAllocationDetails::kId), "TRD01,5");
    EXPECT_EQ(s.GetText(CAllocationDetails::kMethod), "Percentage of Shares Traded");
    EXPECT_EQ(s.GetText(CAllocationDetails::kSummary), "BUY 100 IBM @ 10.125");
    EXPECT_EQ(Row(details.Orders(), 0),
              (std::vector<std::string>{"BR1", "12", "IBM", "100", "100", "10.1250", "HOUSE"}));
    // The caption follows the method: "Percent" for this 'P' allocation, "Shares" for ADOE's 'S'
    // one in the next test.
    EXPECT_EQ(details.Customers().GetHeaderCtrl().GetItem(1)->caption, "Percent");
    EXPECT_EQ(details.Customers().GetHeaderCtrl().GetItem(5)->caption, "Extra");
  });
}

TEST_F(AllocationDetailsTest, CopyAndPrintCarryTheLists) {
  struct Case {
    bool extra;
    std::string customerHeader;
    std::string customerRow;
  };
  // Turning the extra field off drops its caption and value, but the tab after Rep stays in both
  // the header and the row.
  const Case cases[] = {
      {true, "\tCustomer\tShares\tCommission\tType\tRep\tExtra\n", "\tACC3\t200\t5.000000\tTotal\tR\tX1\n"},
      {false, "\tCustomer\tShares\tCommission\tType\tRep\t\n", "\tACC3\t200\t5.000000\tTotal\tR\t\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.extra);
    view.settings.showExtraCustomerField = c.extra;
    Open(Text("ADOE"), [&](plat::FakeSurface &s, CAllocationDetails &details) {
      EXPECT_EQ(s.GetText(CAllocationDetails::kSummary), "") << "no orders: no summary";
      s.Click(CAllocationDetails::kEditCopy);
      EXPECT_EQ(details.Customers().GetColumnCount(), c.extra ? 6 : 5);
      // The printed text pads each of the five columns to 20 characters, left-aligned. ADOE's
      // allocation has no orders, so the average price is blank.
      std::string header =
          "\r\n\r\nAllocation Details for ID = TRD01,5\r\nAverage Price:  \r\n\r\n" +
          fmt::sprintf("%-20s %-20s %-20s %-20s %-20s", "Account", "Shares", "Commission", "Type", "Rep") +
          (c.extra ? "Extra" : "") + "\r\n\r\n";
      header += fmt::sprintf("%-20s %-20s %-20s %-20s %-20s", "ACC2", "100", "0.000000", "Total", "") +
                (c.extra ? std::string(20, ' ') : "") + "\r\n";
      // The extra field is right-aligned in 20 characters: 18 spaces and "X1" here, 20 spaces for
      // ACC2, which has none.
      header += fmt::sprintf("%-20s %-20s %-20s %-20s %-20s", "ACC3", "200", "5.000000", "Total", "R") +
                (c.extra ? std::string(18, ' ') + "X1" : "") + "\r\n\r\n\r\n";
      EXPECT_EQ(details.PrintHeader(), header);
    });
    std::string copied;
    // The copy was made by the click inside the script; the clipboard keeps it after the window
    // has closed.
    ASSERT_TRUE(fakes.clipboard.GetText(copied));
    EXPECT_EQ(copied, "Allocation Details for ID = TRD01,5\r\nAverage Price:  \r\n\r\n"
                      "\tBranch\tSeq\tSymbol\tQuan\tQuan Done\tPrice Done\tAcct\n\n\n" +
                          c.customerHeader +
                          (c.extra ? "\tACC2\t100\t0.000000\tTotal\t\t\n" : "\tACC2\t100\t0.000000\tTotal\t\t\n") +
                          c.customerRow + "\n\n");
  }
}

} // namespace
} // namespace qel
