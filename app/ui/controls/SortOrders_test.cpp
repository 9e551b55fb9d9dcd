/*
 * Runs the sort dialog modally against a four-column layout and a matching header. Each test
 * queues a script, which DoModal then plays against the fake surface, and afterwards checks what
 * the layout holds.
 */
#include "app/ui/controls/SortOrders.h"

#include <gtest/gtest.h>

#include "app/ui/controls/ColumnLayout.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/ListHeader.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class SortOrdersTest : public ::testing::Test {
protected:
  // Columns go into the layout and the header in the same order, so an index means the same column
  // in both.
  SortOrdersTest() {
    fakes.services.SetLoop(&loop);
    for (const char *name : {"Side", "Symbol", "Qty", "Price"}) {
      layout.AddColumn(name, 50, 0);
      header.InsertItem(header.GetItemCount(), {.caption = name, .width = 50});
    }
  }

  // Declared first because the loop is built on its clock.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ColumnLayout layout{"Blotter"};
  plat::ListHeader header;
};

TEST_F(SortOrdersTest, OpensOnTheLayoutsKeys) {
  layout.m_nSortColumn[0] = 2;
  layout.m_bSortAscending[0] = false;
  CSortOrders dialog(fakes.services, &layout, &header);
  // The script must be queued before DoModal, which runs it and returns the button that closed the
  // dialog.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Sort");
    // Four columns plus "(none)".
    ASSERT_EQ(s.GetCount(CSortOrders::kPrimary), 5);
    EXPECT_EQ(s.GetItemText(CSortOrders::kPrimary, 0), "(none)");
    EXPECT_EQ(s.GetItemText(CSortOrders::kPrimary, s.GetCurSel(CSortOrders::kPrimary)), "Qty");
    EXPECT_EQ(s.GetCheck(CSortOrders::kPrimaryDescending), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(CSortOrders::kPrimaryAscending), plat::kBstUnchecked);
    EXPECT_EQ(s.GetCurSel(CSortOrders::kSecondary), 0);
    EXPECT_EQ(s.GetCurSel(CSortOrders::kTertiary), 0);
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  EXPECT_EQ(layout.m_nSortColumn[0], 2);
}

// The user's picks in the three lists and the direction buttons, and what
// the layout's keys hold afterwards.
TEST_F(SortOrdersTest, OkWritesTheChosenKeysAndCancelKeepsThem) {
  struct Case {
    int picks[3];  // list positions (0 "(none)")
    int clicks[3]; // 1 ascending, -1 descending, 0 no click
    int button;
    int columns[3]; // the layout's sort columns afterwards
    bool ascending[3];
  } cases[] = {
      {{0, 3, 0}, {0, -1, 0}, plat::kIdOk, {-1, 2, -1}, {true, false, true}},
      {{4, 1, 2}, {-1, 1, -1}, plat::kIdOk, {3, 0, 1}, {false, true, false}},
      {{4, 1, 2}, {-1, 1, -1}, plat::kIdCancel, {0, -1, -1}, {true, true, true}},
  };
  const int lists[3] = {CSortOrders::kPrimary, CSortOrders::kSecondary, CSortOrders::kTertiary};
  const int up[3] = {CSortOrders::kPrimaryAscending, CSortOrders::kSecondaryAscending, CSortOrders::kTertiaryAscending};
  const int down[3] = {CSortOrders::kPrimaryDescending, CSortOrders::kSecondaryDescending,
                       CSortOrders::kTertiaryDescending};
  for (const Case &c : cases) {
    // Each case starts from column 0 ascending with the other keys unused, which is also what the
    // Cancel row expects to find afterwards.
    layout.m_nSortColumn[0] = 0;
    layout.m_nSortColumn[1] = layout.m_nSortColumn[2] = -1;
    for (bool &a : layout.m_bSortAscending)
      a = true;
    CSortOrders dialog(fakes.services, &layout, &header);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      for (int k = 0; k < 3; ++k) {
        s.Choose(lists[k], c.picks[k]);
        // No click leaves the direction loaded from the layout, here ascending.
        if (c.clicks[k] != 0)
          s.Click(c.clicks[k] > 0 ? up[k] : down[k]);
      }
      s.Click(c.button);
    });
    EXPECT_EQ(dialog.DoModal(), c.button);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(layout.m_nSortColumn[k], c.columns[k]) << k;
      EXPECT_EQ(layout.m_bSortAscending[k], c.ascending[k]) << k;
    }
  }
}

TEST_F(SortOrdersTest, WithoutAViewTheListsStayEmptyAndWithoutALayoutOkDoesNothing) {
  // The layout is present, so it is the missing header alone that keeps the lists empty.
  CSortOrders no_view(fakes.services, &layout, nullptr);
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CSortOrders::kPrimary), 0);
    s.Click(plat::kIdCancel);
  });
  no_view.DoModal();
  CSortOrders no_layout(fakes.services, nullptr, &header);
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    s.Click(plat::kIdOk);
    // OK without a layout must not end the dialog; the Cancel that follows is what lets DoModal
    // return.
    EXPECT_FALSE(dialog.Ended());
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(no_layout.DoModal(), plat::kIdCancel);
}

} // namespace
} // namespace qel
