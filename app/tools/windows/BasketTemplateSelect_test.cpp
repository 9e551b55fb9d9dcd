/*
 * Runs the template chooser on a fake surface against a store of five templates, one of them
 * without an underlying symbol. Each script plays the user while DoModal is running, and the
 * dialog's result list is checked after it returns. The tests cover sorted moves, the error box
 * for a move with nothing chosen, templates that leave the store before OK, and a dialog without a
 * store.
 */
#include "app/tools/windows/BasketTemplateSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using BTS = CBasketTemplateSelect;
using BasketTemplateSelectScript = std::function<void(plat::FakeSurface &, BTS &)>;

class BasketTemplateSelectTest : public ::testing::Test {
protected:
  // The templates are added out of alphabetical order, SPY first, so the sorted lists expected
  // later cannot simply come from the order of adding.
  BasketTemplateSelectTest() {
    // Index and ETF templates, and one plain basket without an underlying.
    for (const auto &[name, underlying] : std::vector<std::pair<std::string, std::string>>{
             {"SPY.BSK", "SPY"}, {"DIA.BSK", "DIA"}, {"QQQ.BSK", "QQQ"}, {"TECH.BSK", ""}, {"XLF.BSK", "XLF"}}) {
      auto made = std::make_shared<BasketTemplate>();
      made->m_name = name;
      made->m_underlying = underlying;
      store.Add(made);
    }
  }
  static std::vector<std::string> Items(const plat::FakeSurface &s, int list) {
    std::vector<std::string> items;
    for (int i = 0; i < s.GetCount(list); ++i)
      items.push_back(s.GetItemText(list, i));
    return items;
  }
  static std::vector<std::string> Names(const BTS &dialog) {
    std::vector<std::string> names;
    for (const auto &chosen : dialog.m_result)
      names.push_back(chosen->m_name);
    return names;
  }
  // Runs the dialog with the script as the user; the dialog's result.
  int Run(BTS &dialog, const BasketTemplateSelectScript &script) {
    // Must be queued before DoModal, which plays it. The script and the dialog are captured by
    // reference and outlive that call.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s, dialog); });
    return dialog.DoModal();
  }

  FakeBasketServices services;
  // The store is built from `services`, so it must stay declared after it.
  BasketTemplateStore store{services};
  plat::FakeWindowServices fakes;
};

TEST_F(BasketTemplateSelectTest, OnlyIndexTemplatesAreListedAndMovesKeepBothListsSorted) {
  BTS dialog(fakes.services, &store);
  const int result = Run(dialog, [&](plat::FakeSurface &s, BTS &) {
    EXPECT_EQ(s.GetTitle(), "Basket Template Selection");
    // Kept as the reference state: ">>" must bring exactly these names to Selected, and "<<" must
    // bring them back.
    const std::vector<std::string> opening = {"DIA.BSK", "QQQ.BSK", "SPY.BSK", "XLF.BSK"};
    EXPECT_EQ(Items(s, BTS::kAvailable), opening) << "TECH.BSK has no underlying";
    EXPECT_TRUE(Items(s, BTS::kSelected).empty());

    // Two chosen with Ctrl, then ">".
    s.ChooseMany(BTS::kAvailable, {0, 2});
    s.Click(BTS::kAdd);
    EXPECT_EQ(Items(s, BTS::kAvailable), (std::vector<std::string>{"QQQ.BSK", "XLF.BSK"}));
    EXPECT_EQ(Items(s, BTS::kSelected), (std::vector<std::string>{"DIA.BSK", "SPY.BSK"}));

    // A double click moves the chosen line; one moved back returns to its
    // sorted place.
    s.ChooseMany(BTS::kAvailable, {1});
    s.DoubleClick(BTS::kAvailable);
    s.ChooseMany(BTS::kSelected, {0});
    s.Click(BTS::kRemove);
    EXPECT_EQ(Items(s, BTS::kAvailable), (std::vector<std::string>{"DIA.BSK", "QQQ.BSK"}));
    EXPECT_EQ(Items(s, BTS::kSelected), (std::vector<std::string>{"SPY.BSK", "XLF.BSK"}));
    s.ChooseMany(BTS::kSelected, {1});
    s.DoubleClick(BTS::kSelected);
    EXPECT_EQ(Items(s, BTS::kSelected), (std::vector<std::string>{"SPY.BSK"}));

    // ">>" then "<<" gives the opening state back.
    s.Click(BTS::kAddAll);
    EXPECT_TRUE(Items(s, BTS::kAvailable).empty());
    EXPECT_EQ(Items(s, BTS::kSelected), opening);
    s.Click(BTS::kRemoveAll);
    EXPECT_EQ(Items(s, BTS::kAvailable), opening);
    EXPECT_TRUE(Items(s, BTS::kSelected).empty());
    // ">>" and "<<" work without a chosen line, so no error box has come up.
    EXPECT_TRUE(fakes.prompt.shown().empty());
  });
  // The script ends without pressing OK or Cancel, and the run then counts as cancelled.
  EXPECT_EQ(result, plat::kIdCancel);
  EXPECT_TRUE(dialog.m_result.empty()) << "closing without OK chooses nothing";
}

TEST_F(BasketTemplateSelectTest, AMoveWithoutAChosenLineSaysSoAndChangesNothing) {
  struct Case {
    int button;
    int list;
    const char *text;
  };
  const Case cases[] = {
      {BTS::kAdd, BTS::kAvailable, "Please Make a Selection from the List"},
      {BTS::kRemove, BTS::kSelected, "Please Select a Template from the List"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The prompt is shared by the rows, and the script expects exactly one box.
    fakes.prompt.Clear();
    BTS dialog(fakes.services, &store);
    Run(dialog, [&](plat::FakeSurface &s, BTS &) {
      s.ChooseMany(BTS::kAvailable, {3});
      s.Click(BTS::kAdd); // XLF selected, so that Selected has a line
      // Adding XLF leaves lines in both lists; both choices are then cleared, so the box appears
      // for want of a choice and not of lines.
      s.ChooseMany(BTS::kAvailable, {});
      s.ChooseMany(BTS::kSelected, {});
      // Focus is parked on OK so that finding it on the list afterwards proves the refused move
      // put it there.
      s.SetFocus(plat::kIdOk);
      s.Click(c.button);
      // ASSERT leaves the script here if no box was shown, since the checks below read the last
      // one.
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.last().text, c.text);
      EXPECT_EQ(fakes.prompt.last().caption, "Basket Template Selection");
      EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      EXPECT_EQ(s.GetFocus(), c.list);
      EXPECT_EQ(Items(s, BTS::kAvailable), (std::vector<std::string>{"DIA.BSK", "QQQ.BSK", "SPY.BSK"}));
      EXPECT_EQ(Items(s, BTS::kSelected), (std::vector<std::string>{"XLF.BSK"}));
    });
  }
}

TEST_F(BasketTemplateSelectTest, OkHandsBackTheChosenTemplatesTheStoreStillHolds) {
  struct Case {
    const char *name;
    std::vector<int> chosen; // lines of Available
    bool removeOne;          // QQQ.BSK leaves the store while the dialog is open
    std::vector<std::string> result;
  };
  const Case cases[] = {
      {"nothing chosen", {}, false, {}},
      {"three", {0, 1, 3}, false, {"DIA.BSK", "QQQ.BSK", "XLF.BSK"}},
      {"one of them gone", {0, 1, 3}, true, {"DIA.BSK", "XLF.BSK"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a store of its own, so removing QQQ.BSK does not reach the fixture's store or
    // the next row.
    BasketTemplateStore held{services};
    for (const auto &[name, basketTemplate] : store.Templates())
      held.Add(basketTemplate);
    BTS dialog(fakes.services, &held);
    const int result = Run(dialog, [&](plat::FakeSurface &s, BTS &) {
      if (!c.chosen.empty()) {
        s.ChooseMany(BTS::kAvailable, c.chosen);
        s.Click(BTS::kAdd);
      }
      if (c.removeOne)
        held.Remove("QQQ.BSK");
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(result, plat::kIdOk);
    EXPECT_EQ(Names(dialog), c.result);
    EXPECT_TRUE(fakes.prompt.shown().empty());
  }
}

TEST_F(BasketTemplateSelectTest, SingleMovesNeverTakeANameTwice) {
  BTS dialog(fakes.services, nullptr);
  Run(dialog, [&](plat::FakeSurface &s, BTS &d) {
    EXPECT_EQ(s.GetCount(BTS::kAvailable), 0) << "no store lists nothing";
    // SPY.BSK was never in Available, yet the move succeeds: only the selected set decides, and it
    // refuses the second try.
    EXPECT_TRUE(d.MoveToSelected("SPY.BSK"));
    EXPECT_FALSE(d.MoveToSelected("SPY.BSK"));
    d.MoveToAvailable("DIA.BSK"); // never selected: not moved back
    // The single moves do not redraw the lists. This call returns SPY.BSK to Available and
    // redraws, which the check on the list text needs.
    d.OnRemoveAll();
    EXPECT_EQ(Items(s, BTS::kAvailable), (std::vector<std::string>{"SPY.BSK"}));
    // Selects SPY.BSK again, so OK runs with a name chosen and the empty result comes from the
    // missing store.
    s.Click(BTS::kAddAll);
    s.Click(plat::kIdOk);
  });
  EXPECT_TRUE(dialog.m_result.empty()) << "without a store nothing is found";
}

} // namespace
} // namespace qel
