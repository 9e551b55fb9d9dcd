/*
 * Runs SpreadQuoteWatchStation against real securities, a fake price feed and a temporary folder,
 * and checks the two steps of exporting a spread to a quote watch. Legs first become a multileg
 * symbol, which is registered in the securities and saved to Multileg.xml. That symbol then goes
 * to an integrated watch found by its window title, or the caller gets false and can open a saved
 * watch by number. The station reaches the securities through a callback that may return null, and
 * it knows of open watches only after SetOpenWatches.
 */
#include "app/trading/windows/SpreadQuoteWatchStation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class SpreadQuoteWatchStationTest : public ::testing::Test {
protected:
  SpreadQuoteWatchStationTest() {
    // Test names differ within the fixture, so no two of its tests share a folder and find each
    // other's Multileg.xml.
    folder = std::filesystem::temp_directory_path() /
             ("spread-watch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    securities.SetStockFeed(&feed);
  }
  ~SpreadQuoteWatchStationTest() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  Securities securities;
  FakePriceFeed feed;
  FakeDocumentWindows windows;
};

// A spread becomes a new multileg each time, saved after the definitions
// already on disk, which stay.
TEST_F(SpreadQuoteWatchStationTest, EachExportIsANewMultilegSavedWithTheOthers) {
  {
    // A separate Securities puts ^M0 on disk only. The fixture's own list never holds it, so the
    // numbering from ^M1 below has to come from the saved file.
    Securities earlier;
    earlier.SetStockFeed(&feed);
    MultilegBook book(earlier, folder.string());
    ASSERT_EQ(book.CreateMultileg("kept", {{'1', 1, earlier.FindOrAdd("MSFT", nullptr, 0, false)}}), "^M0");
  }
  SpreadQuoteWatchStation watch([this] { return &securities; }, windows, folder.string());
  const std::vector<QuoteWatchExportLeg> legs{{.side = '1', .ratio = 1, .quoteSymbol = "IBM"},
                                              {.side = '2', .ratio = 2, .quoteSymbol = "MSFT"}};
  const std::string first = watch.MakeMultilegSymbol(legs);
  // The same legs a second time get a new symbol; an equal spread is not looked up and reused.
  const std::string second = watch.MakeMultilegSymbol(legs);
  EXPECT_EQ(first, "^M1");
  EXPECT_EQ(second, "^M2");
  const auto *made = dynamic_cast<const MultilegSecurity *>(securities.FindMultileg(first));
  ASSERT_NE(made, nullptr);
  // Side 1 reads as BUY and side 2 as SL, each followed by its ratio. The text lists the MSFT leg
  // first although IBM was passed first, so it does not follow the order of the export.
  EXPECT_EQ(made->GetLegsText(), "SL 2 MSFT/BUY 1 IBM");
  std::ifstream in(folder / "Multileg.xml");
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // ^M0 is looked for as well, because a save that wrote only the new definitions would lose it.
  for (const char *symbol : {"^M0", "^M1", "^M2"})
    EXPECT_NE(saved.find(std::string("Symbol=\"") + symbol + "\""), std::string::npos) << symbol;
}

// Each refusal is an empty symbol. In the ratio case the first leg is good, so one bad leg rejects
// the whole spread.
TEST_F(SpreadQuoteWatchStationTest, LegsThatCannotBeQuotedMakeNothing) {
  struct Case {
    const char *name;
    bool withSecurities;
    std::vector<QuoteWatchExportLeg> legs;
  };
  const Case cases[] = {
      {"no securities", false, {{.side = '1', .ratio = 1, .quoteSymbol = "IBM"}}},
      {"no legs", true, {}},
      {"a ratio of 0",
       true,
       {{.side = '1', .ratio = 1, .quoteSymbol = "IBM"}, {.side = '2', .ratio = 0, .quoteSymbol = "MSFT"}}},
      {"no symbol", true, {{.side = '1', .ratio = 1, .quoteSymbol = ""}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SpreadQuoteWatchStation watch([&] { return c.withSecurities ? &securities : nullptr; }, windows, folder.string());
    EXPECT_EQ(watch.MakeMultilegSymbol(c.legs), "");
  }
  // Checked after the loop, so these two lines cover all the cases: a refusal leaves neither a
  // multileg in memory nor a file on disk.
  EXPECT_TRUE(securities.Multilegs().empty());
  EXPECT_FALSE(std::filesystem::exists(folder / "Multileg.xml"));
}

// No watch window takes a row yet: the symbol goes to the saved symbols and
// the watch opens through its kind, as the layout opens it.
TEST_F(SpreadQuoteWatchStationTest, ASavedWatchOpensThroughItsKind) {
  SpreadQuoteWatchStation watch([this] { return &securities; }, windows, folder.string());
  windows.titles.insert("Quote Watch - Techs");
  // The title is known to the fake windows, yet the answer is false, since this station was given
  // no list of open watches.
  EXPECT_FALSE(watch.AddToOpenQuoteWatch("Quote Watch - Techs", "^M1"));
  // The number becomes the settings section name: 4 opens IQW4.
  watch.OpenSavedQuoteWatch(4);
  EXPECT_EQ(windows.opened,
            (std::vector<std::pair<std::string, std::string>>{{kIntegratedQuoteWatchKind.text, "IQW4"}}));
}

// The integrated watch's view of a station that only has securities.
class SpreadQuoteWatchStationStation final : public IntegratedQuoteWatchStation {
public:
  explicit SpreadQuoteWatchStationStation(Securities &securities) : m_securities(securities) {}
  // The one call with an answer; the other overrides do nothing because the test only adds rows.
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenStockPointNClick(const std::string &, bool) override {}
  void OpenOptionPointNClick(const std::string &, const std::string &) override {}
  void OpenFxOrder(const std::string &) override {}
  void FillTicketsFromQuote(const std::string &, char, double) override {}
  void DefinePriceAlert(const std::string &, plat::WindowId) override {}
  void RefillWatchMenu() override {}

private:
  Securities &m_securities;
};

// An open watch of that title takes the symbol as its last row and saves it.
TEST_F(SpreadQuoteWatchStationTest, AnOpenWatchTakesTheSymbolAsARow) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::SetLoop(&loop);
  SpreadQuoteWatchStationStation station(securities);
  // Shared by the window and the station under test, and declared outside the inner block so that
  // it outlives both.
  CIntegratedQuoteWatchVector open;
  {
    plat::FakeWindowServices fakes;
    fakes.services.SetLoop(&loop);
    // These settings go in before the window is built: DisplayName Techs gives the title "Quote
    // Watch - Techs", and Symbols gives the first row, IBM.
    dov::WriteIniString("IQW4", "DisplayName", "Techs");
    dov::WriteIniString("IQW4", "Symbols", "IBM");
    auto *window = new CIntegratedQuoteWatch(fakes.services, station, nullptr, open, "IQW4");
    // The window deletes itself when closed, so the test has no delete and must not use the
    // pointer after CloseAll.
    window->SetAutoDelete(true);
    ASSERT_TRUE(window->Create(0));
    SpreadQuoteWatchStation watch([this] { return &securities; }, windows, folder.string());
    watch.SetOpenWatches(&open);
    EXPECT_FALSE(watch.AddToOpenQuoteWatch("Quote Watch - Other", "^M1"));
    EXPECT_TRUE(watch.AddToOpenQuoteWatch("Quote Watch - Techs", "^M1"));
    // Two rows, IBM and the new symbol, also show that the refused call for the other title added
    // nothing here.
    ASSERT_EQ(window->Rows().size(), 2u);
    EXPECT_EQ(window->Rows()[1].symbol, "^M1");
    EXPECT_EQ(dov::GetIniString("IQW4", "Symbols", ""), "IBM|^M1");
    // Closes the window while the fake services and the loop it was built on still exist.
    open.CloseAll();
  }
  plat::ClearLoop(&loop);
}

} // namespace
} // namespace qel
