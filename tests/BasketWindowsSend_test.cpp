// The quick basket order window on the trading day's station: the window
// reads the document's templates and sends through the baskets' own station
// and credit check; the test router receives one order per line of the
// basket, priced from the live quotes, and the basket's definition after
// them.
#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/windows/BasketDialogsDesk.h"
#include "app/tools/windows/BasketOrder.h"
#include "app/tools/windows/BasketOrderBar.h"
#include "app/tools/windows/QuickBasketOrder.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BasketDay.h"
#include "tests/BasketDeskRolesOf.h"

namespace day {
namespace {

// The window's view over the day's document: its templates and collection,
// the baskets' station and credit check; no ping routes or strategies.
class BasketWindowsDayView final : public qel::QuickBasketOrderView, public qel::QuickBasketSendLinks {
public:
  // Only references are kept, so the document, the send source and the engine must outlive every
  // call made through the view.
  BasketWindowsDayView(qel::CBarDoc &doc, qel::BasketSendSource &sends, qel::DocumentBaskets &engine)
      : m_doc(doc), m_sends(sends), m_engine(engine) {}

  qel::QuickBasketSettings Settings() override { return settings; }
  void WriteShowAdjusted(bool) override {}
  std::string DefaultCustomer() override { return "ACC1"; }
  std::vector<std::string> CustomerAccounts() override { return {"ACC1"}; }
  // The order counts: the tests pick NYSE by its position, with Choose(kRoute, 1).
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "NYSE"}; }
  std::string ResolveRoute(const std::string &route) override {
    return m_sends.SendStation().ResolveDestination(route, "");
  }
  std::optional<qel::BasketOrderCustomer> FindOrAddCustomer(const std::string &account) override {
    return m_sends.SendStation().FindOrAddKtwCustomer(account);
  }
  // The fixed answers from here to IsStartingUp keep the window on its plain path: no override, no
  // strategy templates, not after the close and not starting up.
  bool AnySelfLocatingOverride(const std::vector<std::string> &) override { return false; }
  std::optional<qel::StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  bool IsStartingUp() override { return false; }
  std::string LogonBranch() override { return m_doc.GetBranch(); }
  // Copies the shared pointers out of the store's name-to-template pairs, so the window shares
  // ownership of each template. Without a store the list is empty.
  std::vector<std::shared_ptr<const qel::BasketTemplate>> Templates() override {
    std::vector<std::shared_ptr<const qel::BasketTemplate>> out;
    if (qel::BasketTemplateStore *store = m_engine.Templates())
      for (const auto &[name, basketTemplate] : store->Templates())
        out.push_back(basketTemplate);
    return out;
  }
  std::string LastUsedTemplate() override { return "TECH.BSK"; }
  std::string DisplayCurrency() override { return "USD"; }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return m_sends.SendStation().GetCurrencyConversionRate(from, to);
  }
  qel::Securities *GetSecurities() override { return m_doc.Quotes().GetSecurities(); }
  std::string GetBranch() override { return m_doc.GetBranch(); }
  // The basket is made in the document's own collection, not in the view, which is why a test can
  // look it up there by key after the send. Without a collection the window gets null.
  qel::Basket *MakeBasket(const std::shared_ptr<const qel::BasketTemplate> &basketTemplate, double units) override {
    qel::BasketCollection *collection = m_engine.Collection();
    return collection ? collection->CreateFromTemplate(basketTemplate, m_doc.GetBranch(),
                                                       m_sends.SendStation().GetStationId(), units)
                      : nullptr;
  }
  qel::StreamingBasketOrderStation &SendStation() override { return m_sends.SendStation(); }
  qel::BasketSends::CreditCheck SendCredit() override { return m_sends.SendCredit(); }
  // The view implements both interfaces, so the window and the send path behind it talk to one
  // object and a test finds all its records in one place.
  qel::QuickBasketSendLinks &SendLinks() override { return *this; }
  // Takes the place of the alert dialog: it keeps the text for the test to read and gives the same
  // reply to every call. The first test counts on that reply to stop the basket whose MSFT line
  // has no ask.
  qel::MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &, const std::string &,
                                                 const std::string &, const std::string &) override {
    alerts.push_back(text);
    qel::MissingPricesResult cancel;
    cancel.result = 1;
    cancel.choice = 3;
    return cancel;
  }
  qel::LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  // Agrees without touching the prompt service, so the Yes a test queues there is left for the
  // question about the whole basket.
  bool ConfirmTransmit(const qel::NewOrderRequest &) override { return true; }
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  bool NewPingOrder(const std::string &, qel::NewOrderRequest &, const std::string &) override { return false; }
  bool HasStrategyTemplate(const std::string &) override { return false; }
  std::string GetLogonBranch() override { return m_doc.GetBranch(); }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  // Unlike the fixed answers around it, this call reaches the document and changes its customer
  // choices.
  void AddCustomerChoice(const std::string &account) override { m_doc.AddCustomerChoice(account, false); }

  qel::QuickBasketSettings settings;
  // One entry per alert, in the order raised; an empty list after a send means that no alert was
  // asked for.
  std::vector<std::string> alerts;

private:
  qel::CBarDoc &m_doc;
  qel::BasketSendSource &m_sends;
  qel::DocumentBaskets &m_engine;
};

// Registers both windows' kinds and offers the context the view and the two window lists they
// need. A test then quotes prices, drives a fake surface the way a trader would and reads back
// what the router received.
class BasketWindowsSendTest : public BasketDayTest {
protected:
  // The template is written before the day starts, and the view is built only after that, since it
  // needs the running document, its send source and the baskets' engine.
  void SetUp() override {
    WriteTechTemplate();
    StartDay();
    // A fatal failure inside StartDay leaves only StartDay itself, so it has to be checked here
    // before the document is used.
    if (HasFatalFailure())
      return;
    qel::BasketSendSource *sends = Doc().Modules().Find<qel::BasketSendSource>();
    ASSERT_NE(sends, nullptr);
    m_view = std::make_unique<BasketWindowsDayView>(Doc(), *sends, *Module().Engine());
    qel::RegisterQuickBasketOrderWindow(m_kinds);
    qel::RegisterBasketOrderBarWindow(m_kinds);
    // The context is given plain pointers to this fixture's own members, so the members must stay
    // in place for as long as a window is open.
    m_context.Offer<qel::QuickBasketOrderView>(m_view.get());
    m_context.Offer<qel::QuickBasketWindows>(&m_windows);
    m_context.Offer<qel::CBasketOrderBarVector>(&m_bars);
    ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  }
  void TearDown() override {
    // The window goes before the station it reads.
    if (plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(qel::CQuickBasketOrder::kIdd))
      surface->CloseBox();
    // The order bars live in their own list, not under the quick window's dialog id, so they are
    // closed separately, and also before the base class ends the day.
    m_bars.CloseAll();
    BasketDayTest::TearDown();
  }
  plat::FakeSurface &OpenWindow() {
    EXPECT_TRUE(m_kinds.Open(qel::kQuickBasketOrderKind, m_context, std::string()).opened);
    plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(qel::CQuickBasketOrder::kIdd);
    EXPECT_NE(surface, nullptr);
    return *surface;
  }
  // "IBM 200 @ 20.10" for each order the router got for NYSE.
  std::vector<std::string> NyseOrders() {
    std::vector<std::string> orders;
    // Each order must carry a price, as std::stod throws on empty text; the ticket test, whose
    // orders go at market, therefore builds its own list. The two-decimal format makes 20.1 and
    // 20.10 compare equal.
    for (const qel::tools::StationMessage &message : SentTo("NYSE"))
      orders.push_back(Field(message.body, dov::tag::kSymbol) + " " + Field(message.body, dov::tag::kOrderQty) + " @ " +
                       fmt::sprintf("%.2f", std::stod(Field(message.body, dov::tag::kPrice))));
    return orders;
  }

  // Members are destroyed in reverse order: the context first, then the kinds and the window
  // lists, then the view and the fake services. What the context points at thus outlives it.
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<BasketWindowsDayView> m_view;
  qel::QuickBasketWindows m_windows;
  qel::CBasketOrderBarVector m_bars;
  qel::WindowKinds m_kinds;
  qel::WindowContext m_context{m_fakes.services};
};

TEST_F(BasketWindowsSendTest, TheQuickWindowsBasketReachesTheRouterOneOrderPerLine) {
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  using Q = qel::CQuickBasketOrder;
  plat::FakeSurface &s = OpenWindow();
  s.Click(Q::kBuy);
  s.SetText(Q::kQuantity, "2");
  s.SetText(Q::kCustomer, "ACC1");
  s.Choose(Q::kRoute, 1); // NYSE
  s.Click(Q::kAsk);
  // The answer is queued before the click because the question is asked while Click(kSend) is
  // still running.
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(Q::kSend);
  ASSERT_FALSE(m_fakes.prompt.shown().empty());
  EXPECT_EQ(m_fakes.prompt.shown().front().text, "BUY 2 TECH.BSK @ ASK\n\nBasket ID AA\n\nDo you wish to continue?");
  EXPECT_TRUE(m_view->alerts.empty());

  qel::Basket *basket = Collection().Find("ABC20260105STA1_AA");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetSideCode(), 'B');
  // Nothing has been filled, hence 0 executed shares. The router's orders are compared only once
  // the basket's own orders are in place.
  ASSERT_TRUE(Attached(*basket, 0, 0));
  EXPECT_EQ(NyseOrders(), (std::vector<std::string>{"IBM 200 @ 20.10", "MSFT 400 @ 10.02"}));
  // The definition follows the orders, so it may still be on its way when they have arrived; the
  // loop runs until it is there.
  RunUntil([&] { return !SentTo("ECHO").empty(); });
  ASSERT_EQ(SentTo("ECHO").size(), 1u) << "the basket's definition after its orders";

  // A line without an ask is never priced from 0: the trader cancels at the
  // alert, and nothing more reaches the router.
  Quote("MSFT", 10.00, 0, 10.01);
  s.Click(Q::kAsk);
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(Q::kSend);
  ASSERT_EQ(m_view->alerts.size(), 1u);
  EXPECT_EQ(m_view->alerts[0], "There are 1 symbols for which I don't have prices...(MSFT)");
  // The condition is never true, so the loop runs for its full time. An order sent by mistake
  // would have the chance to arrive before the count is checked again.
  RunUntil([] { return false; }, 500);
  EXPECT_EQ(NyseOrders().size(), 2u);
  EXPECT_EQ(Collection().Find("ABC20260105STA1_AB"), nullptr) << "the cancelled basket is not kept";
}

TEST_F(BasketWindowsSendTest, TheOrderBarsBasketReachesTheRouterOneOrderPerLine) {
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  using B = qel::CBasketOrderBar;
  ASSERT_TRUE(m_kinds.Open(qel::kBasketOrderBarKind, m_context, qel::NoWindowRecord{}).opened);
  ASSERT_EQ(m_bars.Bars().size(), 1u);
  // The bar is reached through the list it was added to. The cast holds because the context was
  // built on the fake window services, whose surfaces are FakeSurface objects.
  auto &s = static_cast<plat::FakeSurface &>(m_bars.Bars().front()->Surface());
  // The instruction is typed as a letter, and a cover is still worded as BUY in the question
  // checked below.
  s.TypeChars(B::kInstruction, "C"); // buy to cover
  s.SetText(B::kQuantity, "2");
  // Template and price base are found by their text, so the test does not depend on where they
  // stand in the lists. If the text is absent nothing is chosen, and the checks after the send
  // fail.
  for (int i = 0; i < s.GetCount(B::kTemplate); ++i)
    if (s.GetItemText(B::kTemplate, i) == "TECH.BSK")
      s.Choose(B::kTemplate, i);
  for (int i = 0; i < s.GetCount(B::kPriceBase); ++i)
    if (s.GetItemText(B::kPriceBase, i) == "BID")
      s.Choose(B::kPriceBase, i);
  s.SetText(B::kCustomer, "ACC1");
  s.Choose(B::kRoute, 1); // NYSE
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s.Click(B::kSend);
  ASSERT_FALSE(m_fakes.prompt.shown().empty());
  EXPECT_EQ(m_fakes.prompt.shown().front().text, "BUY 2 TECH.BSK @ BID\n\nBasket ID AA\n\nDo you wish to continue?");

  qel::Basket *basket = Collection().Find("ABC20260105STA1_AA");
  ASSERT_NE(basket, nullptr);
  ASSERT_TRUE(Attached(*basket, 0, 0));
  // Both lines take the bid, 20.00 and 10.00, where the quick window's test above took the ask
  // from the same quotes.
  EXPECT_EQ(NyseOrders(), (std::vector<std::string>{"IBM 200 @ 20.00", "MSFT 400 @ 10.00"}));
  RunUntil([&] { return !SentTo("ECHO").empty(); });
  ASSERT_EQ(SentTo("ECHO").size(), 1u) << "the basket's definition after its orders";
  EXPECT_EQ(s.GetCurSel(B::kPriceBase), 0) << "the price base emptied after the send";
}

TEST_F(BasketWindowsSendTest, TheTicketsBasketReachesTheRouterThroughTheDocument) {
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  using T = qel::CBasketOrder;
  qel::BasketDialogsDesk dialogs{m_fakes.services, qel::BasketDeskRolesOf(Doc()), [] { return plat::WindowId(0); }};
  // The ports hold the address of the local dialogs object, so the document is given empty ports
  // at the end of the test, before that object goes away.
  Doc().Baskets().SetPorts({&dialogs, &Module().Engine()->Book()});
  std::string estimate;
  // The script is only queued here. It runs inside DoBasketOrder, while the ticket is open, and
  // hands the estimate out through the captured string for the check made afterwards.
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    ASSERT_EQ(s.GetItemText(T::kBasketList, 0), "Tech basket");
    s.Choose(T::kBasketList, 0);
    s.Click(T::kBuy);
    s.SetText(T::kUnits, "2");
    // The test's feed is not the station's own: the quote bases stay off.
    EXPECT_FALSE(s.IsEnabled(T::kAsk));
    s.Click(T::kMarket);
    s.SetText(T::kAccount, "ACC1");
    EXPECT_EQ(s.GetText(T::kDestination), "DEFAULT");
    static_cast<T &>(dialog).UpdateEstimatedCash();
    estimate = s.GetText(T::kEstimatedCash);
    m_fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(T::kSend);
    EXPECT_TRUE(s.modal_ended());
  });
  Doc().Baskets().DoBasketOrder();
  // 200 x 20.10 is 4,020 and 400 x 10.02 is 4,008, together 8,028; the parentheses mark money
  // going out.
  EXPECT_EQ(estimate, "Est Cash: (8,028.00)") << "200 IBM and 400 MSFT bought at the ask";
  ASSERT_FALSE(m_fakes.prompt.shown().empty());
  EXPECT_EQ(m_fakes.prompt.shown().front().text, "BUY 2 TECH.BSK @ MKT\n\nBasket ID AA\n\nDo you wish to continue?");

  qel::Basket *basket = Collection().Find("ABC20260105STA1_AA");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetSideCode(), 'B');
  ASSERT_TRUE(Attached(*basket, 0, 0));
  std::vector<std::string> orders;
  // All that the router received is read here, not just one route's messages, because the ticket
  // went to DEFAULT. Messages with the symbol "?" are left out, and an empty price field is what
  // tells an order at market.
  for (const qel::tools::StationMessage &message : m_station.ReceivedBy(false))
    if (Field(message.body, dov::tag::kSymbol) != "?")
      orders.push_back(Field(message.body, dov::tag::kSymbol) + " " + Field(message.body, dov::tag::kOrderQty) +
                       (Field(message.body, dov::tag::kPrice).empty() ? " at market" : " priced"));
  EXPECT_EQ(orders, (std::vector<std::string>{"IBM 200 at market", "MSFT 400 at market"}));
  RunUntil([&] { return !SentTo("ECHO").empty(); });
  EXPECT_EQ(SentTo("ECHO").size(), 1u) << "the basket's definition after its orders";
  // The second ticket below depends on this figure: a basket sent in full is no longer listed,
  // which leaves one entry.
  EXPECT_EQ(basket->GetCumulativePercentSent(), 100);

  // A second ticket offers the working basket no more: it is sent in full.
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(T::kBasketList), 1) << "only the template";
  });
  Doc().Baskets().DoBasketOrder();
  Doc().Baskets().SetPorts({});
}

} // namespace
} // namespace day
