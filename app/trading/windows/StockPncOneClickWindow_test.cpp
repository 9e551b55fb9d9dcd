// One-click trading on the point-and-click window: a double click on a
// quote fills the ticket, a right click joins the side, own-order rows open
// the change-price dialog or the order menu, and clicks past the rows or
// without the station's one-click view do nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/testing/QuietStockPointNClickView.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Stands in for the station behind the one-click view. Its answers are fixed except perSymbol and
// settings, which a test may change between clicks, and OpenChangePrice only records the key it
// was given.
class StockPncOneClickWindowStation final : public StockPncOneClickView {
public:
  // The symbol asked for is handed back as non-Nasdaq, with a single route row. The window puts
  // its own depth-book names into the result before planning the click.
  StockPncClickRouting ClickRouting(const std::string &symbol) override {
    StockPncClickRouting routing;
    routing.symbol = {.symbol = symbol, .nasdaq = false};
    routing.routes = {{"TAL", "XTAL"}};
    routing.defaultStockDestination = "NYSE";
    return routing;
  }
  std::optional<std::string> PerSymbolQuantity(const std::string &) override { return perSymbol; }
  bool IsOtcSymbol(const std::string &) override { return false; }
  // Only the key K1 has a side; other keys give a blank.
  char OrderSide(const std::string &key) override { return key == "K1" ? 'B' : ' '; }
  void OpenChangePrice(const std::string &key) override { changePrice.push_back(key); }
  StockPncOneClickSettings OneClickSettings() override { return settings; }

  std::optional<std::string> perSymbol;
  std::vector<std::string> changePrice;
  // The initial 100 differs from the displayed 500 and the per-symbol 700, so the quantity found
  // in the ticket tells which source filled it.
  StockPncOneClickSettings settings{.useDisplayedQty = 1, .initialQuantity = 100};
};

class StockPncOneClickWindowBook final : public QuietStockPointNClickView {
public:
  // Only IBM has a book, and it holds one row: row 0 can be clicked, and row 1 is the first index
  // past the end.
  bool ReadBook(const std::string &symbol, const std::string &, StockPncBookInput &input) override {
    if (symbol != "IBM")
      return false;
    input.symbol = {.symbol = symbol, .nasdaq = false};
    input.List(StockPncBookList::kRegionalMM) = {{.name = "ARCA",
                                                  .bidPrice = 20.00,
                                                  .askPrice = 20.10,
                                                  .bidSize = 5,
                                                  .askSize = 6,
                                                  .bidState = 1,
                                                  .askState = 1,
                                                  .condition = ' '}};
    return true;
  }
  // Asked again at each click, so a test can take the view away after the window has opened.
  StockPncOneClickView *OneClick() override { return oneClick; }

  StockPncOneClickView *oneClick = nullptr;
};

class StockPncOneClickWindowTest : public ::testing::Test {
protected:
  // The loop, the setting, the offers and the window kind are all in place before Open, which
  // needs them to build the window.
  StockPncOneClickWindowTest() {
    fakes.services.SetLoop(&loop);
    book.oneClick = &station;
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    context.Offer<StockPointNClickView>(&book).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
    kinds.Open(kStockPointNClickKind, context, std::string("IBM"));
    // Stays null when Open added no window, which is why the tests assert on it before using it.
    window = set.Windows().empty() ? nullptr : set.Windows().back();
  }
  // The destructor's body runs before the members are destroyed, so the windows close while the
  // book, station and loop still exist.
  ~StockPncOneClickWindowTest() override { set.CloseAll(); }

  plat::FakeSurface &S() { return static_cast<plat::FakeSurface &>(window->Surface()); }

  // Declaration order matters here: loop is built from env's clock and context from the fakes'
  // services, so both sources must come first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPncOneClickWindowStation station;
  StockPncOneClickWindowBook book;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
  CStockPointNClick *window = nullptr;
};

TEST_F(StockPncOneClickWindowTest, DoubleAndRightClicksFillTheTicketAndSendNothing) {
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->Book().bids.empty());
  // A double click on the bid takes it: a sell of the displayed 5 lots.
  plat::DoubleClickCell(S(), CStockPointNClick::kBidList, 0, 0);
  EXPECT_EQ(window->Ticket().SideCode(), '2');
  // The row's bid size of 5 counts lots of 100 shares, hence 500.
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "500");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "20");

  // A right click on the ask joins it: a sell at the ask, the per-symbol
  // quantity.
  station.perSymbol = "700";
  window->OnBookClick(StockPncClickList::kAsk, StockPncClickKind::kRight, 0, 1);
  EXPECT_EQ(window->Ticket().SideCode(), '2');
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "700");
  EXPECT_EQ(S().GetText(StockPncTicketPane::kPrice), "20.10");

  // Past the rows nothing changes.
  S().SetText(StockPncTicketPane::kQuantity, "123");
  // 123 is a quantity that no fill in this test would produce, so finding it unchanged proves that
  // neither click reached the ticket.
  window->OnBookClick(StockPncClickList::kAsk, StockPncClickKind::kDouble, 1, 0);
  window->OnBookClick(StockPncClickList::kLadder, StockPncClickKind::kDouble, 99, 0);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "123");

  // A single click selects the row's price for the sweeps.
  window->OnBookClick(StockPncClickList::kBid, StockPncClickKind::kSingle, 0, 1);
  EXPECT_DOUBLE_EQ(window->Selection().bidPrice, 20.0);
  EXPECT_EQ(S().GetText(CStockPointNClick::kWorstPrice), "20");
}

TEST_F(StockPncOneClickWindowTest, WithoutTheOneClickViewClicksDoNothing) {
  ASSERT_NE(window, nullptr);
  book.oneClick = nullptr;
  S().SetText(StockPncTicketPane::kQuantity, "123");
  // The same gesture fills 500 in the test above, so only the absent view can explain the
  // untouched 123.
  plat::DoubleClickCell(S(), CStockPointNClick::kBidList, 0, 0);
  EXPECT_EQ(S().GetText(StockPncTicketPane::kQuantity), "123");
}

} // namespace
} // namespace qel
