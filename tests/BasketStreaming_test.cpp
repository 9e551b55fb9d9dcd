// Streaming basket quotes on the station: two desks of one basket template
// share one quote; Accept registers a floating buy and sell of the
// underlying with the conditional-order manager, priced from the quote
// basket's index values, and the test router receives them at the prices
// worked out by hand; a second Accept cancels the first pair before it
// makes the next; the underlying's fills move the quote's position; over
// the maximum position Accept is refused with its text; the desks still
// open when the station ends are closed with it.
#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/commands/ListCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"
#include "app/tools/baskets/testing/FakeStreamingBasketOrder.h"
#include "app/tools/baskets/testing/FakeStreamingQuotesDesk.h"
#include "app/tools/lists/ListsModule.h"
#include "tests/BasketDay.h"

namespace day {
namespace {

// SPYB.BSK: IBM 100 and MSFT 200 on SPY, cap weighted with delta 10. At
// IBM 20.00 / 20.10 and MSFT 10.00 / 10.02 the quote's basket (one unit) is
// bid (100 x 20.00 + 200 x 10.00) / 10 = 400.00 and ask
// (100 x 20.10 + 200 x 10.02) / 10 = 401.40.
class BasketStreamingTest : public BasketDayTest {
protected:
  void SetUp() override {
    WriteBasketFile("SPYB.BSK", {"Description=SPY basket", "BASKETTYPE=CapWeighted", "DELTA=10", "CUSTOMER=ACC1",
                                 "CURRENCY=USD", "UNDERLYING=SPY", "100;IBM;", "200;MSFT;"});
    StartDay();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(Quote("SPY", 399.90, 400.10, 400.00));
    m_template = Template("SPYB.BSK");
    ASSERT_NE(m_template, nullptr);
  }

  std::unique_ptr<qel::StreamingQuotesDesk> Open(plat::WindowId window) {
    return Module().OpenDesk(m_template, m_prompts, window);
  }
  // The basic level as the trader types it, on the account ACC1.
  static void TypeBasic(qel::StreamingQuotesDesk &desk, const char *bid, const char *offer) {
    desk.SetControlText(qel::sqdesk::kAccount, "ACC1");
    const qel::sqdesk::LevelIds &basic = qel::sqdesk::kLevels[0];
    desk.OnEditChange(basic.bidAmount, bid);
    desk.OnEditChange(basic.offerAmount, offer);
    desk.OnEditChange(basic.bidSize, "500");
    desk.OnEditChange(basic.offerSize, "500");
  }

  // The station's order messages for SPY, in sending order: "D BUY 500 @
  // 399.95", "F SL", ...
  std::vector<std::string> SpyOrders() {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.ReceivedBy(false)) {
      if (Field(message.body, dov::tag::kSymbol) != "SPY")
        continue;
      const std::string type = Field(message.body, dov::tag::kMsgType);
      const std::string side = Field(message.body, dov::tag::kSide) == "1" ? "BUY" : "SL";
      std::string line = type + " " + side;
      if (type == "D")
        line += " " + Field(message.body, dov::tag::kOrderQty) + " @ " +
                fmt::sprintf("%.2f", std::stod(Field(message.body, dov::tag::kPrice)));
      out.push_back(line);
    }
    return out;
  }
  // The floating order's working order is acknowledged at the router.
  bool Working(const std::string &key) {
    return RunUntil([&] {
      auto *floating = dynamic_cast<qel::COFloatingOrder *>(Doc().ConditionalOrders()->FindOrder(key));
      return floating && !floating->IsOrderOut() && floating->GetCurrentOrder() != nullptr;
    });
  }

  qel::ScriptedDeskPrompts m_prompts;
  std::shared_ptr<const qel::BasketTemplate> m_template;
};

TEST_F(BasketStreamingTest, AcceptQuotesTheBasketsFairValueAndFollowsThePosition) {
  std::unique_ptr<qel::StreamingQuotesDesk> first = Open(901);
  std::unique_ptr<qel::StreamingQuotesDesk> second = Open(902);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // One quote for both desks of the template, counted twice.
  qel::StreamingQuote *quote = first->GetQuote();
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(second->GetQuote(), quote);
  qel::StreamingQuoteCollection &quotes = *Doc().GetStreamingQuotes();
  EXPECT_EQ(quotes.Count(), 1u);
  EXPECT_EQ(quotes.GetUserCount(quote), 2);
  EXPECT_EQ(Module().Desks().Desks().size(), 2u);

  ASSERT_TRUE(Subscribed({"IBM", "MSFT", "SPY"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  Quote("SPY", 399.90, 400.10, 400.00);

  // Bid 5 cents under the basket's bid, offer 5 cents over its ask.
  TypeBasic(*first, "0.05", "0.05");
  ASSERT_TRUE(first->OnAccept()) << ::testing::PrintToString(m_prompts.shown);
  EXPECT_EQ(quote->GetState(), qel::StreamingQuote::kActiveQuoting);
  EXPECT_EQ(quote->GetAccount(), "ACC1");
  const std::string bid = first->GetBidOrderKey();
  const std::string offer = first->GetOfferOrderKey();
  ASSERT_TRUE(Working(bid));
  ASSERT_TRUE(Working(offer));
  EXPECT_EQ(SpyOrders(), (std::vector<std::string>{"D SL 500 @ 401.45", "D BUY 500 @ 399.95"}));
  first->OnTimer(qel::kStreamingQuotesDeskTimer);
  ASSERT_EQ(first->GetQuoteBook().size(), 1u);
  EXPECT_EQ(first->GetQuoteBook()[0], (qel::StreamingQuoteBookRow{"", "399.95", "500", "401.45", "500"}));

  // The bid 10 cents under: the running pair is cancelled, then the next
  // pair goes.
  first->OnEditChange(qel::sqdesk::kLevels[0].bidAmount, "0.10");
  ASSERT_TRUE(first->OnAccept()) << ::testing::PrintToString(m_prompts.shown);
  ASSERT_TRUE(Working(first->GetBidOrderKey()));
  ASSERT_TRUE(Working(first->GetOfferOrderKey()));
  EXPECT_EQ(SpyOrders(), (std::vector<std::string>{"D SL 500 @ 401.45", "D BUY 500 @ 399.95", "F BUY", "F SL",
                                                   "D SL 500 @ 401.45", "D BUY 500 @ 399.90"}));
  for (const std::string &key : {bid, offer})
    EXPECT_NE(Doc().ConditionalOrders()->FindOrder(key)->GetState(nullptr), qel::kCoActive) << key;

  // The underlying's fills move the quote's position for both desks.
  qel::tools::TestRouter &router = *m_station.Router(false);
  ASSERT_TRUE(router.Fill(RouterOrder("SPY", '1'), 300, 399.90));
  ASSERT_TRUE(RunUntil([&] { return quote->GetPosition() == 300; })) << quote->GetPosition();
  ASSERT_TRUE(router.Fill(RouterOrder("SPY", '2'), 100, 401.45));
  ASSERT_TRUE(RunUntil([&] { return quote->GetPosition() == 200; })) << quote->GetPosition();
  second->OnTimer(qel::kStreamingQuotesDeskTimer);
  EXPECT_EQ(second->Control(qel::sqdesk::kUnderlyingDeltas).text, "200");
  EXPECT_EQ(second->Control(qel::sqdesk::kNetDeltas).text, "200.00");

  // Over the maximum position nothing is changed.
  first->SetControlText(qel::sqdesk::kMaxPosition, "150");
  first->OnMaxPositionKillFocus();
  EXPECT_EQ(quote->GetMaxPosition(), 150);
  first->OnEditChange(qel::sqdesk::kLevels[0].bidAmount, "0.20");
  m_prompts.shown.clear();
  const size_t sent = SpyOrders().size();
  EXPECT_FALSE(first->OnAccept());
  EXPECT_EQ(m_prompts.shown,
            (std::vector<std::string>{
                "message: You are currently in excess of your maximum position.  Changes not submitted."}));
  RunUntil([] { return false; }, 1'000);
  EXPECT_EQ(SpyOrders().size(), sent);

  // The station ends with both desks open: they close with it.
  EndStation();
  EXPECT_TRUE(first->IsClosing());
  EXPECT_TRUE(second->IsClosing());
  EXPECT_EQ(first->GetQuote(), nullptr);
}

// The desk's basket order box on the document: two baskets of the template
// bought at the ask, one order per line through the send path after the
// credit check, the basket filed with its definition to "ECHO"; a line's
// deviation opens a stock order bar.
TEST_F(BasketStreamingTest, TheBasketOrderBoxSendsTheTemplatesBasket) {
  qel::ScriptedBasketOrderPrompts prompts;
  std::unique_ptr<qel::StreamingBasketOrder> box = Module().MakeBasketOrder(m_template, prompts);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  box->OnInstructionChange("BUY");
  qel::StreamingBasketOrderBox &values = box->Box();
  values.instruction = "BUY";
  values.quantityText = "2";
  values.priceChoice = "ASK";
  values.route = "NYSE";
  values.customer = "ACC1";
  const qel::StreamingBasketOrderResult sent = box->OnBnClickedButtonBasketSendOrder();
  ASSERT_TRUE(sent.ok) << sent.message << " " << ::testing::PrintToString(prompts.shown);
  EXPECT_EQ(prompts.shown,
            (std::vector<std::string>{"YES/no QEL: BUY 2 SPYB.BSK @ ASK\n\nBasket ID AA\n\nDo you wish to continue?"}));

  qel::Basket *basket = Collection().Find("ABC20260105STA1_AA");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetSideCode(), 'B');
  EXPECT_TRUE(basket->IsOriginatedHere());
  ASSERT_TRUE(Attached(*basket, 0, 0));
  std::vector<std::string> orders;
  for (const qel::tools::StationMessage &message : SentTo("NYSE"))
    orders.push_back(Field(message.body, dov::tag::kSymbol) + " " + Field(message.body, dov::tag::kOrderQty) + " @ " +
                     fmt::sprintf("%.2f", std::stod(Field(message.body, dov::tag::kPrice))));
  EXPECT_EQ(orders, (std::vector<std::string>{"IBM 200 @ 20.10", "MSFT 400 @ 10.02"}));
  // The basket's echo goes out after its orders.
  RunUntil([&] { return !SentTo("ECHO").empty(); });
  const std::vector<qel::tools::StationMessage> echo = SentTo("ECHO");
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_NE(echo[0].body.find("Sd=\"B\""), std::string::npos) << echo[0].body;
  EXPECT_NE(echo[0].body.find("Qu=\"2\""), std::string::npos) << echo[0].body;

  const qel::StreamingBasketOrderResult bar =
      box->OnSendOrderToNeutralize({{.symbol = "IBM", .deviation = 250.4, .stock = true}}, "ACC1");
  EXPECT_TRUE(bar.ok) << bar.message;
  EXPECT_EQ(m_station.Ports().windows.orderBars,
            (std::vector<qel::StockOrderBarFill>{{"Sell", "IBM", 250, "ACC1", "SPY"}}));
}

// The box's neutralize export on the document: the list of the deviations
// joins the day's order lists as the current list, its file in the list
// folder.
TEST_F(BasketStreamingTest, TheNeutralizeExportFilesItsListAmongTheOrderLists) {
  qel::ScriptedBasketOrderPrompts prompts;
  std::unique_ptr<qel::StreamingBasketOrder> box = Module().MakeBasketOrder(m_template, prompts);
  ASSERT_NE(box, nullptr);
  qel::ListsModule *listsModule = Doc().Modules().Find<qel::ListsModule>();
  ASSERT_NE(listsModule, nullptr);
  qel::LiztCollection *lizts = listsModule->Lizts();
  ASSERT_NE(lizts, nullptr);
  const size_t before = lizts->Lists().size();
  const qel::StreamingBasketOrderResult exported = box->OnExportToListToNeutralize(
      {{.symbol = "IBM", .deviation = 250.4, .stock = true}, {.symbol = "MSFT", .deviation = -100, .stock = true}},
      "ACC1");
  ASSERT_TRUE(exported.ok) << exported.message << " " << ::testing::PrintToString(prompts.shown);
  ASSERT_EQ(lizts->Lists().size(), before + 1);
  const qel::Lizt *made = nullptr;
  for (const auto &[key, list] : lizts->Lists())
    if (list->m_Description == "Neutralize SPY for customer ACC1")
      made = list.get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_Customer, "ACC1");
  ASSERT_NE(made->FindItem("IBM"), nullptr);
  EXPECT_EQ(made->FindItem("IBM")->m_side, 'S');
  ASSERT_NE(made->FindItem("MSFT"), nullptr);
  EXPECT_EQ(made->FindItem("MSFT")->m_side, 'B');
  EXPECT_TRUE(std::filesystem::exists(made->m_path)) << made->m_path;
  qel::ListCommandsModule *listCommands = Doc().Modules().Find<qel::ListCommandsModule>();
  ASSERT_NE(listCommands, nullptr);
  ASSERT_NE(listCommands->Lists(), nullptr);
  EXPECT_EQ(listCommands->Lists()->CurrentList(),
            (qel::ListKey{.branch = made->m_Branch, .station = made->m_StationID, .listId = made->m_ListID}));
}

} // namespace
} // namespace day
