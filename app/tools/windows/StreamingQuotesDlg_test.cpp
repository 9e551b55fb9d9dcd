#include "app/tools/windows/StreamingQuotesDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tools/baskets/testing/StreamingQuotesDeskFixture.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using SQD = CStreamingQuotesDlg;
using StreamingQuotesDlgTexts = std::vector<std::string>;

// The window over the desk fixture's station: each desk it opens asks its
// boxes through the window and is listed with the fixture's desks.
class StreamingQuotesDlgTest : public StreamingQuotesDeskFixture, public StreamingQuotesWindowView {
protected:
  std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                StreamingQuotesDeskPrompts &prompts, plat::WindowId window) override {
    StreamingQuotesDesk::Services services = Services();
    auto desk =
        std::make_unique<StreamingQuotesDesk>(StreamingQuotesDesk::Services{.host = services.host,
                                                                            .prompts = prompts,
                                                                            .floatingOrders = services.floatingOrders,
                                                                            .quotes = services.quotes,
                                                                            .quoteTemplates = services.quoteTemplates,
                                                                            .desks = services.desks},
                                              std::move(basketTemplate), "");
    desk->OnInitDialog(window);
    m_desks.Add(desk.get());
    return desk;
  }
  std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate>,
                                                        StreamingBasketOrderPrompts &) override {
    return nullptr;
  }
  StreamingQuotesDeskList *Desks() override { return &m_desks; }
  MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                            const std::string &, const std::string &) override {
    return {};
  }
  LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }

  // The window over the desktop, and its surface.
  SQD *OpenWindow() {
    fakes.services.SetLoop(&loop);
    WindowContext context(fakes.services);
    context.Offer<StreamingQuotesWindowView>(this);
    EXPECT_TRUE(SQD::Open(context, m_template, ""));
    surface = fakes.dialogs.OpenSurface(SQD::kIdd);
    return surface && surface->model() ? dynamic_cast<SQD *>(surface->model()) : nullptr;
  }
  static StreamingQuotesDlgTexts Cells(plat::ListSource &list, int column) {
    StreamingQuotesDlgTexts cells;
    for (int row = 0; row < list.RowCount(); ++row)
      cells.push_back(list.CellText(row, column));
    return cells;
  }
  void TypeLevel(int level, const std::string &bid, const std::string &offer, const std::string &bidSize,
                 const std::string &offerSize) {
    const sqdesk::LevelIds &ids = sqdesk::kLevels[static_cast<size_t>(level)];
    surface->Type(ids.bidAmount, bid);
    surface->Type(ids.offerAmount, offer);
    surface->Type(ids.bidSize, bidSize);
    surface->Type(ids.offerSize, offerSize);
  }
  void ChooseRoute(const std::string &text) {
    for (int i = 0; i < surface->GetCount(sqdesk::kRoute); ++i)
      if (surface->GetItemText(sqdesk::kRoute, i) == text)
        return surface->Choose(sqdesk::kRoute, i);
    ADD_FAILURE() << "no route " << text;
  }

  plat::ManualLoop loop{m_clock};
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(StreamingQuotesDlgTest, OpensOnTheTemplateWithTheDesksControlsAndLists) {
  SQD *window = OpenWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "SPY ARCAQTS - Streaming Quotes");
  EXPECT_EQ(surface->GetItemText(sqdesk::kRoute, surface->GetCurSel(sqdesk::kRoute)), "ARCAQTS (MM)");
  EXPECT_EQ(surface->GetText(sqdesk::kName), "SPYB.BSK");
  EXPECT_EQ(surface->GetText(sqdesk::kNumIssues), "2");
  EXPECT_EQ(surface->GetText(sqdesk::kUnderlyingBid), "500.00");
  EXPECT_EQ(surface->GetCount(sqdesk::kTemplate), 3);
  EXPECT_NE(surface->GetText(sqdesk::kCurrencyLine).find("totals in USD"), std::string::npos);
  // What the window never runs stays disabled; the quote buttons wait for
  // a template.
  for (const int id : {sqdesk::kUseFixedQuote, sqdesk::kFixedBid, sqdesk::kNeverImprove, sqdesk::kSuspendIfCrossed,
                       sqdesk::kIndicesFromFile, sqdesk::kCancelAllSymbols, sqdesk::kAccept, sqdesk::kCancelAll})
    EXPECT_FALSE(surface->IsEnabled(id)) << id;
  EXPECT_EQ(Cells(window->BasketList(), 0), (StreamingQuotesDlgTexts{"IBM", "MSFT"}));
  EXPECT_EQ(Cells(window->BasketList(), 3), (StreamingQuotesDlgTexts{"10.0000", "20.0000"}));
  EXPECT_EQ(window->QuoteBook().RowCount(), 0);
  // A header click sorts the lines; a second one turns the order round.
  window->BasketList().OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 1});
  window->BasketList().OnListEvent({.kind = plat::ListEvent::kHeaderClick, .column = 1});
  EXPECT_EQ(Cells(window->BasketList(), 0), (StreamingQuotesDlgTexts{"MSFT", "IBM"}));
  // The basket list keeps a widened column under "StreamingQuotes"; the
  // quote book draws grid lines as the blotter's switch says (default on).
  window->BasketList().OnListEvent({.kind = plat::ListEvent::kWidthChanged, .column = 2, .value = 90});
  EXPECT_EQ(window->BasketList().Columns()[2].width, 90);
  EXPECT_EQ(dov::GetIniString("StreamingQuotes", "Last", ""), "2;90;1;0;;0;");
  EXPECT_TRUE(window->BasketList().HeaderLook().movable);
  EXPECT_FALSE(window->QuoteBook().HeaderLook().hide_grid);
  // The status lines are bold; the currency line is small.
  EXPECT_TRUE(surface->control(sqdesk::kQuotesStatus).font.bold);
  EXPECT_EQ(surface->control(sqdesk::kCurrencyLine).font.face, "Small Fonts");
  surface->Click(sqdesk::kCloseAndStop);
  EXPECT_EQ(fakes.dialogs.OpenSurface(SQD::kIdd), nullptr);
  EXPECT_TRUE(m_desks.Desks().empty());
}

TEST_F(StreamingQuotesDlgTest, AcceptRegistersBothSidesAndTheBookAndCancelAllFollowThem) {
  SQD *window = OpenWindow();
  ASSERT_NE(window, nullptr);
  surface->Choose(sqdesk::kTemplate, 1); // "Basic": 0.05 either side, 500 x 500
  EXPECT_EQ(surface->GetText(sqdesk::kLevels[0].bidAmount), "0.05");
  EXPECT_TRUE(surface->IsEnabled(sqdesk::kAccept));
  surface->Click(sqdesk::kAccept);
  ASSERT_EQ(m_orders.added.size(), 2u);
  EXPECT_EQ(surface->GetText(sqdesk::kCancelAll), "Cancel All");
  EXPECT_TRUE(surface->IsEnabled(sqdesk::kCancelAll));

  // The book shows the floating orders' prices and sizes at the next tick.
  m_orders.figures[window->Desk()->GetBidOrderKey()] = {.price = 499.95, .size = 500};
  m_orders.figures[window->Desk()->GetOfferOrderKey()] = {.price = 500.55, .size = 400};
  loop.AdvanceMs(kStreamingQuotesDeskTimerPeriodMs);
  ASSERT_EQ(window->QuoteBook().RowCount(), 1);
  // The status line and the button states are the desk's.
  EXPECT_FALSE(surface->GetText(sqdesk::kQuotesStatus).empty());
  EXPECT_EQ(surface->GetText(sqdesk::kQuotesStatus), window->Desk()->Control(sqdesk::kQuotesStatus).text);
  EXPECT_EQ(surface->IsEnabled(sqdesk::kDiscard), window->Desk()->Control(sqdesk::kDiscard).enabled);
  EXPECT_EQ(window->QuoteBook().CellText(0, 1), "499.95");
  EXPECT_EQ(window->QuoteBook().CellText(0, 4), "400");

  surface->Click(sqdesk::kCancelAll);
  EXPECT_EQ(m_orders.cancelled.size(), 2u);
  EXPECT_EQ(surface->GetText(sqdesk::kCancelAll), "Reinstate");
  surface->Click(sqdesk::kCloseAndStop);
}

TEST_F(StreamingQuotesDlgTest, TypedLevelsAreCheckedAndTheFaultTakesTheFocus) {
  OpenWindow();
  ASSERT_NE(surface, nullptr);
  ChooseRoute("ARCA");
  surface->Type(sqdesk::kAccount, "ACC2");
  EXPECT_EQ(m_desks.Desks().front()->Control(sqdesk::kAccount).text, "ACC2");
  TypeLevel(0, "0.05", "0.05", "500", "500");
  TypeLevel(1, "0.04", "0.10", "500", "500"); // level 2's bid is not above level 1's
  surface->Click(sqdesk::kAccept);
  EXPECT_TRUE(m_orders.added.empty());
  ASSERT_FALSE(fakes.prompt.shown().empty());
  EXPECT_EQ(fakes.prompt.last().text, "Levels must increase in value.");
  EXPECT_EQ(surface->GetFocus(), sqdesk::kLevels[1].bidAmount);

  // The spins step an amount by a cent and a size by a round lot, never
  // below zero, and the desk takes what they show.
  surface->Spin(SQD::kPriceSpinFirst + 2, true); // level 2's bid amount
  EXPECT_EQ(surface->GetText(sqdesk::kLevels[1].bidAmount), "0.05");
  EXPECT_EQ(m_desks.Desks().front()->Control(sqdesk::kLevels[1].bidAmount).text, "0.05");
  surface->Spin(SQD::kSizeSpinFirst + 1, true); // level 1's offer size
  EXPECT_EQ(surface->GetText(sqdesk::kLevels[0].offerSize), "600");
  surface->Type(sqdesk::kLevels[0].bidSize, "0");
  surface->Spin(SQD::kSizeSpinFirst, false);
  EXPECT_EQ(surface->GetText(sqdesk::kLevels[0].bidSize), "0");
  surface->Click(sqdesk::kCloseAndStop);
}

TEST_F(StreamingQuotesDlgTest, TheCloseBoxAsksAndNoKeepsTheWindowAndItsOrders) {
  OpenWindow();
  ASSERT_NE(surface, nullptr);
  surface->Choose(sqdesk::kTemplate, 1);
  surface->Click(sqdesk::kAccept);
  ASSERT_EQ(m_orders.added.size(), 2u);
  // Escape never closes it.
  EXPECT_TRUE(surface->PressKey(plat::kVkEscape));
  ASSERT_NE(fakes.dialogs.OpenSurface(SQD::kIdd), nullptr);

  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->CloseBox();
  EXPECT_EQ(fakes.prompt.last().text, "Close window & stop Streaming Quotes?");
  ASSERT_NE(fakes.dialogs.OpenSurface(SQD::kIdd), nullptr);
  EXPECT_TRUE(m_orders.cancelled.empty());

  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->CloseBox();
  EXPECT_EQ(fakes.dialogs.OpenSurface(SQD::kIdd), nullptr);
  EXPECT_EQ(m_orders.cancelled.size(), 2u);
  EXPECT_TRUE(m_desks.Desks().empty());
  EXPECT_EQ(m_register.Count(), 0u);
}

TEST_F(StreamingQuotesDlgTest, ASecondOpenOfTheSameUnderlyingAndRouteRaisesTheFirst) {
  OpenWindow();
  // The desk's route text is the route it chose; asked with it, the open
  // window is raised and no second one made.
  WindowContext context(fakes.services);
  context.Offer<StreamingQuotesWindowView>(this);
  EXPECT_TRUE(SQD::Open(context, m_template, m_desks.Desks().front()->GetRouteText()));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  surface->Click(sqdesk::kCloseAndStop);
}

} // namespace
} // namespace qel
