/*
 * Drives the bust dialog with scripted user actions: one run picks lines and sends, the other
 * sends with nothing picked and then cancels. The scripts run inside DoModal, so controls are
 * checked there, while the result members are checked after it returns.
 */
#include "app/tools/windows/BustBookOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class BustBookOrderTest : public ::testing::Test {
protected:
  BustBookOrderTest() { fakes.services.SetLoop(&loop); }

  // E.1 is not live, so two of the three fills should be listed. Those two add up to the executed
  // total: 100 + 1200 = 1300.
  static BookBustFacts Facts() {
    return {"a15-ABC-7",
            "BOT",
            "IBM",
            1300,
            {{"E.0", 12.5, 100, true}, {"E.1", 12.5, 50, false}, {"E.2", 12.25, 1200, true}}};
  }
  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    // Reads line by line, so the comparisons cover the order of the items as well as their texts.
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(BustBookOrderTest, ListsTheLiveFillsAndPicksOneLineInAllThree) {
  CBustBookOrder dialog(fakes.services, Facts());
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CBustBookOrder::kOrderName), "a15-ABC-7");
    EXPECT_EQ(s.GetText(CBustBookOrder::kInstruction), "BOT");
    EXPECT_EQ(s.GetText(CBustBookOrder::kSymbol), "IBM");
    EXPECT_EQ(Items(s, CBustBookOrder::kQuantity), (std::vector<std::string>{"100", "1,200"}));
    EXPECT_EQ(Items(s, CBustBookOrder::kPrice), (std::vector<std::string>{"12.5000", "12.2500"}));
    EXPECT_EQ(Items(s, CBustBookOrder::kExecution), (std::vector<std::string>{"E.0", "E.2"}));
    for (const int id : {CBustBookOrder::kExecution, CBustBookOrder::kPrice, CBustBookOrder::kQuantity}) {
      const int line = id == CBustBookOrder::kPrice ? 0 : 1;
      s.Choose(id, line);
      for (const int other : {CBustBookOrder::kQuantity, CBustBookOrder::kPrice, CBustBookOrder::kExecution})
        EXPECT_EQ(s.GetCurSel(other), line);
    }
    s.Click(CBustBookOrder::kSend);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_strExecutionId, "E.2");
  // The price comes back as the listed text, the quantity as a number without its separator.
  EXPECT_EQ(dialog.m_strPrice, "12.2500");
  EXPECT_EQ(dialog.m_nQuantity, 1200);
}

TEST_F(BustBookOrderTest, SendWithoutAChoiceIsRefusedAndCancelSendsNothing) {
  CBustBookOrder dialog(fakes.services, Facts());
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    // The refusal must leave the dialog open, so the script has to cancel it before DoModal can
    // return.
    s.Click(CBustBookOrder::kSend);
    EXPECT_FALSE(s.modal_ended());
    EXPECT_EQ(fakes.prompt.last().text, "Missing Price.");
    EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    EXPECT_EQ(s.GetFocus(), CBustBookOrder::kPrice);
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  EXPECT_EQ(dialog.m_strExecutionId, "");
  EXPECT_EQ(dialog.m_nQuantity, 0);
}

} // namespace
} // namespace qel
