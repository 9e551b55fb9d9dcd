/*
 * Runs the spread ticket's export against fakes: a small ticket is opened modally, a queued script
 * calls the export from inside that modal run, and a recording view keeps what it is asked. The
 * saved watches are made by writing ini settings, which are read back afterwards to see what the
 * export saved. The cases of the table share one view and one set of settings and run in order, so
 * each expects the running totals left by those before it.
 */
#include "app/trading/windows/SpreadQuoteWatchExport.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

constexpr int kButton = 3646;

// The export takes an owner window and one of its buttons, so this ticket has that button, and
// Cancel for the script to end the modal run.
class ExportTestTicket : public plat::CDialogModel {
public:
  explicit ExportTestTicket(plat::WindowServices &services) : CDialogModel(services, Template()) {}
  static const plat::DialogTemplate &Template() {
    static const plat::DialogTemplate tmpl = [] {
      plat::DialogTemplate t;
      t.id = 9300;
      t.caption = "Spread";
      t.cx = 120;
      t.cy = 40;
      t.controls = {plat::Ctl(kButton, plat::ControlKind::kButton, "Add to Quote Watch", 4, 4, 80, 14),
                    plat::Ctl(plat::kIdCancel, plat::ControlKind::kButton, "Cancel", 4, 22, 50, 14)};
      return t;
    }();
    return tmpl;
  }
};

class ExportTestView : public SpreadQuoteWatchView {
public:
  std::string MakeMultilegSymbol(const std::vector<QuoteWatchExportLeg> &legs) override {
    // Recorded before failMake is looked at, so a refused attempt counts too: the last case
    // expects 4 made and still no "^M4" anywhere.
    made.push_back(legs);
    // Numbered by attempts so far, which keeps repeated exports of the same legs apart: "^M1",
    // then "^M2".
    return failMake ? std::string() : "^M" + std::to_string(made.size());
  }
  bool AddToOpenQuoteWatch(const std::string &title, const std::string &symbol) override {
    // One title stands for the one open watch; while openTitle is empty, any named watch is
    // answered as closed.
    if (title != openTitle)
      return false;
    added.push_back(symbol);
    return true;
  }
  void OpenSavedQuoteWatch(int watch) override { opened.push_back(watch); }

  bool failMake = false;
  std::string openTitle;
  std::vector<std::vector<QuoteWatchExportLeg>> made;
  std::vector<std::string> added;
  std::vector<int> opened;
};

class SpreadQuoteWatchExportTest : public ::testing::Test {
protected:
  SpreadQuoteWatchExportTest() { fakes.services.SetLoop(&loop); }
  QuoteWatchExport Export(std::vector<int> picks) {
    fakes.menus.picks = std::move(picks);
    QuoteWatchExport result = QuoteWatchExport::kNothing;
    ExportTestTicket ticket(fakes.services);
    // Queued before DoModal, which returns once the ticket has closed; the captured locals outlive
    // the script for that reason.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      result = ExportSpreadToQuoteWatch(ticket, kButton, legs, view);
      s.Click(plat::kIdCancel);
    });
    ticket.DoModal();
    return result;
  }

  // Declared before loop, which is built from env.clock: members are built in the order of
  // declaration.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ExportTestView view;
  const std::vector<QuoteWatchExportLeg> legs{{.side = '1', .ratio = 1, .quoteSymbol = "IBM_CALL_19JAN18_150"},
                                              {.side = '2', .ratio = 2, .quoteSymbol = "IBM_CALL_19JAN18_160"}};
};

TEST_F(SpreadQuoteWatchExportTest, WithoutASavedWatchThereIsNoMenu) {
  dov::WriteIniString("IQW2", "Symbols", "IBM");
  EXPECT_FALSE(HasSavedQuoteWatch());
  // A pick of 2 is ready, so kNothing comes from the missing display name and not from a dismissed
  // menu.
  EXPECT_EQ(Export({2}), QuoteWatchExport::kNothing);
  EXPECT_TRUE(fakes.menus.shown.empty());
  EXPECT_TRUE(view.made.empty());
}

TEST_F(SpreadQuoteWatchExportTest, TheChosenWatchGetsTheSpreadsSymbol) {
  dov::WriteIniString("IQW2", "DisplayName", "Techs");
  dov::WriteIniString("IQW2", "Symbols", "IBM|MSFT");
  dov::WriteIniString("IQW9", "DisplayName", "Banks");
  dov::WriteIniString("IQW15", "DisplayName", "Last");
  EXPECT_TRUE(HasSavedQuoteWatch());
  // The open window is matched by its full title, prefix and display name together; of the three
  // watches just "Banks" is open.
  view.openTitle = "Quote Watch - Banks";
  struct Case {
    const char *name;
    int pick;
    bool failMake;
    QuoteWatchExport result;
    size_t made;
    std::vector<std::string> added;
    std::vector<int> opened;
    std::string techSymbols;
  };
  // The counts and lists are totals: "Banks" uses up "^M1", so the first export to "Techs" makes
  // the second multileg and appends "^M2".
  const Case cases[] = {
      {"dismissed", 0, false, QuoteWatchExport::kNothing, 0, {}, {}, "IBM|MSFT"},
      {"a watch without a name", 3, false, QuoteWatchExport::kNothing, 0, {}, {}, "IBM|MSFT"},
      {"the open watch takes it, the settings untouched",
       9,
       false,
       QuoteWatchExport::kAddedToOpenWatch,
       1,
       {"^M1"},
       {},
       "IBM|MSFT"},
      {"a closed watch saves it and opens",
       2,
       false,
       QuoteWatchExport::kSavedAndOpened,
       2,
       {"^M1"},
       {2},
       "IBM|MSFT|^M2"},
      {"exported again: a second symbol",
       2,
       false,
       QuoteWatchExport::kSavedAndOpened,
       3,
       {"^M1"},
       {2, 2},
       "IBM|MSFT|^M2|^M3"},
      {"no multileg made: nothing saved or opened",
       2,
       true,
       QuoteWatchExport::kNoSymbol,
       4,
       {"^M1"},
       {2, 2},
       "IBM|MSFT|^M2|^M3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.failMake = c.failMake;
    EXPECT_EQ(Export({c.pick}), c.result);
    EXPECT_EQ(view.made.size(), c.made);
    EXPECT_EQ(view.added, c.added);
    EXPECT_EQ(view.opened, c.opened);
    EXPECT_EQ(dov::GetIniString("IQW2", "Symbols", ""), c.techSymbols);
  }
  ASSERT_FALSE(fakes.menus.shown.empty());
  // The ids are the watch numbers and not menu positions: 2, 9 and 15, with 15 the highest watch
  // there is.
  EXPECT_EQ(fakes.menus.shown.back(),
            (std::vector<plat::PopupMenuItem>{
                {.id = 2, .label = "Techs"}, {.id = 9, .label = "Banks"}, {.id = 15, .label = "Last"}}));
  EXPECT_EQ(view.made.front(), legs);
}

} // namespace
} // namespace qel
