/*
 * Opens the window through its registered kind and drives it on a hand-moved clock, with a fake
 * station, fake securities and a fake surface. Settings are written first, then Open, then an
 * advance of 1000 ms for one tick, which is when following begins. After that Remark sends a
 * change through the listeners, and the tests compare the rows, the followed symbols and the saved
 * settings.
 */
#include "app/marketdata/windows/SecurityStatusAlerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using SSA = CSecurityStatusAlerts;

class SecurityStatusAlertsFakeSecurity final : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  // Set directly by the tests; the window reads it through GetRemarks when it handles a change.
  std::string remark;
  std::string GetRemarks() const override { return remark; }
};

class SecurityStatusAlertsFakeStation final : public SecurityStatusAlertsStation {
public:
  Securities *StatusSecurities() override { return &securities; }
  plat::ColorRef StatusBackColor() override { return 0x00FFFF; }
  plat::ColorRef StatusTextColor() override { return 0x0000FF; }
  void EditStatusColors(plat::WindowId) override { ++colorDialogs; }

  FakeSecuritiesOf<SecurityStatusAlertsFakeSecurity> securities;
  int colorDialogs = 0;
};

// The window opened by kind, following the integrated watch "Tech"
// (IBM, MSFT) that the settings hold.
class SecurityStatusAlertsTest : public ::testing::Test {
protected:
  SecurityStatusAlertsTest() {
    fakes.services.SetLoop(&loop);
    plat::SetLoop(&loop);
    // Must be offered before any Open, because the opener looks the station up in the context and
    // refuses without it.
    context.Offer<SecurityStatusAlertsStation>(&station);
    RegisterSecurityStatusAlertsWindow(kinds);
    dov::WriteIniString("IQW1", "DisplayName", "Tech");
    // The doubled bar makes an empty entry, to show that the splitting skips it.
    dov::WriteIniString("IQW1", "Symbols", "IBM||MSFT");
  }
  SSA *Open(const std::string &filter = "Tech") {
    if (!kinds.Open(kSecurityStatusAlertsKind, context, std::string(filter)).opened)
      return nullptr;
    // Fetched again on each opening, as a window opened after a close has a new surface.
    surface = fakes.dialogs.OpenSurface(SSA::kIdd);
    return dynamic_cast<SSA *>(surface ? surface->model() : nullptr);
  }
  std::vector<std::string> Rows(const SSA &w) const {
    std::vector<std::string> out;
    // Joins symbol and remark with a space, so a row whose remark has gone reads "IBM " with the
    // space at its end.
    for (int row = 0; row < w.List().RowCount(); ++row)
      out.push_back(w.List().CellText(row, 0) + " " + w.List().CellText(row, 1));
    return out;
  }
  // A remark changes and the security tells its listeners.
  void Remark(const std::string &symbol, const std::string &remark) {
    SecurityStatusAlertsFakeSecurity &security = station.securities.Add(symbol);
    security.remark = remark;
    security.OnChange();
    // Delivers the notice without moving the clock, so the change in the rows comes from the
    // notice and not from a tick.
    loop.RunPending();
  }

  // Members are built in this order: the loop needs env's clock, and the context needs the fakes'
  // services.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  SecurityStatusAlertsFakeStation station;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
  plat::FakeSurface *surface = nullptr;
};

TEST_F(SecurityStatusAlertsTest, AWatchsSymbolsAreFollowedAndShownOnceTheyHaveARemark) {
  // Written before Open because the window reads it while it starts. With scrolling off, a symbol
  // keeps a single row.
  dov::WriteIniInt(SSA::kSection, "EnableScroll", 0);
  SSA *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetText(SSA::kFilter), "Tech");
  loop.AdvanceMs(1000);
  EXPECT_EQ(w->Watched(), (std::vector<std::string>{"IBM", "MSFT"})) << "the empty entry is skipped";
  EXPECT_TRUE(Rows(*w).empty()) << "no remark yet";
  Remark("MSFT", "Trading Halt");
  Remark("IBM", "Order Imbalance");
  // IBM stands first although MSFT's remark came earlier.
  EXPECT_EQ(Rows(*w), (std::vector<std::string>{"IBM Order Imbalance", "MSFT Trading Halt"}));
  // The row stays, updated in place, when the remark goes.
  Remark("IBM", "");
  EXPECT_EQ(Rows(*w), (std::vector<std::string>{"IBM ", "MSFT Trading Halt"}));
  EXPECT_EQ(w->List().CellLookOf(0, 0).back, 0x00FFFFu);
  // The filter came from the opener, and that choice isn't saved.
  EXPECT_EQ(dov::GetIniString(SSA::kSection, "StartupFilter", ""), "");
}

TEST_F(SecurityStatusAlertsTest, ScrollModeAddsARowPerChangeNewestFirst) {
  SSA *w = Open();
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(1000);
  Remark("IBM", "Halt");
  Remark("IBM", "Resume");
  Remark("IBM", "Halt");
  // Scrolling is on by default. The third change repeats the first one's text and still gets a row
  // of its own.
  EXPECT_EQ(Rows(*w), (std::vector<std::string>{"IBM Halt", "IBM Resume", "IBM Halt"}));
  // Scroll Updates off: the list empties and the next tick shows one row.
  fakes.menus.picks.push_back(SSA::kCmdScrollUpdates);
  surface->Click(SSA::kMenuSettings);
  EXPECT_TRUE(Rows(*w).empty());
  EXPECT_EQ(dov::GetIniString(SSA::kSection, "EnableScroll", ""), "0");
  loop.AdvanceMs(1000);
  // The security still holds "Halt", and following it again reads that at once, without a new
  // notice.
  EXPECT_EQ(Rows(*w), (std::vector<std::string>{"IBM Halt"}));
}

TEST_F(SecurityStatusAlertsTest, AFilterNoEntryHasChangesNothingAndTheChoiceIsKeptForTheNextOpening) {
  SSA *w = Open();
  ASSERT_NE(w, nullptr);
  loop.AdvanceMs(1000);
  // A second open with a filter no entry has leaves the window as it is.
  ASSERT_EQ(Open("Nothing"), w);
  EXPECT_EQ(surface->GetText(SSA::kFilter), "Tech");
  // Two symbols still followed show that the unknown filter didn't reset the window.
  EXPECT_EQ(w->Watched().size(), 2u);
  // Entry 0 is the blank one, and with no stock watches offered the saved "Tech" is entry 1.
  surface->Choose(SSA::kFilter, 1);
  EXPECT_EQ(dov::GetIniString(SSA::kSection, "StartupFilter", ""), "Tech");
  EXPECT_TRUE(w->Watched().empty()) << "forgotten until the next tick";
  surface->CloseBox();
  // Lets the closing finish, so the next Open makes a new window, which takes the saved filter
  // because it is given an empty one.
  loop.RunPending();
  w = Open("");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetText(SSA::kFilter), "Tech");
}

// While the filter's list is open the timer rests, so the rows hold still
// under the trader's eyes; closing the list starts it again.
TEST_F(SecurityStatusAlertsTest, TheTimerRestsWhileTheFilterListIsOpen) {
  SSA *w = Open();
  ASSERT_NE(w, nullptr);
  surface->DropDown(SSA::kFilter, true);
  // Three periods pass, enough for three ticks if the timer were running.
  loop.AdvanceMs(3000);
  EXPECT_TRUE(w->Watched().empty());
  surface->DropDown(SSA::kFilter, false);
  loop.AdvanceMs(1000);
  EXPECT_EQ(w->Watched(), (std::vector<std::string>{"IBM", "MSFT"}));
}

} // namespace
} // namespace qel
