// The basket manager and the streaming quotes window on the trading day's
// station: the manager lists the folder's templates, deletes a file after
// asking, adds a template pasted from the clipboard and opens the streaming
// quotes window of a quotable template; on that window the trader's typed
// level goes out as a floating buy and sell of the underlying, a quote move
// reprices them, Cancel All takes them off, and the close box asks before
// it cancels what is live. The window's basket order box sends the
// template's basket after the credit check.
#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/document/DocumentWindows.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketManager.h"
#include "app/tools/windows/BasketManagerDesk.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/tools/windows/testing/NoBasketWindowLinks.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/testing/AreaWindowsOverPort.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BasketDay.h"
#include "tests/BasketDeskRolesOf.h"
#include "tests/BasketWindowStations.h"

namespace day {
namespace {

// The window port as the frame answers it for the kinds these windows open.
class StreamingQuotesWindowPort final : public qel::DocumentWindows {
public:
  explicit StreamingQuotesWindowPort(qel::WindowContext &context) : m_context(context) {
    qel::RegisterStreamingQuotesWindow(m_kinds);
    qel::RegisterBasketTemplateEditor(m_kinds);
  }
  bool FindByTitle(const std::string &) const override { return false; }
  bool DestroyByTitle(const std::string &) override { return false; }
  using qel::DocumentWindows::Open;
  void OpenCall(const qel::WindowCall &call) override { m_kinds.Open(call, m_context); }
  bool HasKind(const std::string &kind) const override { return m_kinds.CanOpen(kind, m_context); }
  int CloseByKind(const std::string &) override { return 0; }

private:
  qel::WindowContext &m_context;
  qel::WindowKinds m_kinds;
};

// SPYB.BSK: IBM 100 and MSFT 200 on SPY, cap weighted with delta 10: at IBM
// 20.00 / 20.10 and MSFT 10.00 / 10.02 its bid is 400.00 and its ask 401.40.
// DOW.BSK is price weighted: it is never quoted.
class StreamingQuotesWindowTest : public BasketDayTest, public qel::StreamingQuotesWindowView {
protected:
  void SetUp() override {
    WriteBasketFile("SPYB.BSK", {"Description=SPY basket", "BASKETTYPE=CapWeighted", "DELTA=10", "CUSTOMER=ACC1",
                                 "CURRENCY=USD", "UNDERLYING=SPY", "100;IBM;", "200;MSFT;"});
    WriteBasketFile("DOW.BSK", {"Description=Dow", "BASKETTYPE=PriceWeighted", "UNDERLYING=DIA", "10;IBM;"});
    StartDay();
    if (HasFatalFailure())
      return;
    m_fakes.services.SetLoop(plat::GetLoop());
    // The trader's own customer among the customer boxes' choices.
    Doc().AddCustomerChoice("ACC1", false);
    ASSERT_TRUE(RunUntil([&] { return Doc().IsMyCustomer("ACC1"); }));
    ASSERT_NO_FATAL_FAILURE(Quote("SPY", 399.90, 400.10, 400.00));
    m_editor = MakeBasketEditorStation(Doc());
    m_context.Offer<qel::StreamingQuotesWindowView>(this);
    m_context.Offer<qel::BasketTemplateEditorView>(m_editor.get());
    m_port = std::make_unique<StreamingQuotesWindowPort>(m_context);
    m_areaWindows = std::make_unique<qel::AreaWindowsOverPort>(*m_port);
    m_manager = std::make_unique<qel::BasketManagerDesk>(m_fakes.services, qel::BasketDeskRolesOf(Doc()),
                                                         *m_areaWindows, m_links, [] { return plat::WindowId(0); });
  }
  void TearDown() override {
    // The windows go before the station they read.
    if (plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd))
      surface->Click(qel::sqdesk::kCloseAndStop);
    BasketDayTest::TearDown();
  }

  // StreamingQuotesWindowView over the baskets module.
  std::unique_ptr<qel::StreamingQuotesDesk> OpenDesk(std::shared_ptr<const qel::BasketTemplate> basketTemplate,
                                                     qel::StreamingQuotesDeskPrompts &prompts,
                                                     plat::WindowId window) override {
    return DeskSource().OpenDesk(std::move(basketTemplate), prompts, window);
  }
  std::unique_ptr<qel::StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const qel::BasketTemplate> basketTemplate,
                                                             qel::StreamingBasketOrderPrompts &prompts) override {
    return DeskSource().MakeBasketOrder(std::move(basketTemplate), prompts);
  }
  qel::StreamingQuotesDeskList *Desks() override { return &DeskSource().Desks(); }
  qel::MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                                 const std::string &, const std::string &) override {
    return {};
  }
  qel::LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  bool ConfirmTransmit(const qel::NewOrderRequest &) override { return true; }

  qel::StreamingDeskSource &DeskSource() { return *Doc().Modules().Find<qel::StreamingDeskSource>(); }

  // The manager's rows: name and description.
  static std::vector<std::string> Rows(qel::CBasketManager &manager) {
    std::vector<std::string> rows;
    for (int i = 0; i < manager.List().GetItemCount(); ++i)
      rows.push_back(manager.List().GetItemText(i, 0) + "|" + manager.List().GetItemText(i, 1));
    return rows;
  }
  static void Select(qel::CBasketManager &manager, const std::string &name) {
    for (int i = 0; i < manager.List().GetItemCount(); ++i)
      if (manager.List().GetItemText(i, 0) == name)
        return manager.List().OnRowPress(i, true, 0);
    ADD_FAILURE() << "no row " << name;
  }
  // Runs the manager (command 20091's window) with the script as the user.
  qel::BasketManagerChoice RunManager(const std::function<void(plat::FakeSurface &, qel::CBasketManager &)> &script) {
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
      script(s, dynamic_cast<qel::CBasketManager &>(dialog));
      if (!s.modal_ended())
        s.Click(qel::CBasketManager::kClose);
    });
    return m_manager->RunBasketManager();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  // The station's order messages for SPY, in sending order: "D BUY 500 @
  // 399.95", "F SL", ...
  std::vector<std::string> SpyOrders() {
    std::vector<std::string> out;
    for (const qel::tools::StationMessage &message : m_station.ReceivedBy(false)) {
      if (Field(message.body, dov::tag::kSymbol) != "SPY")
        continue;
      const std::string type = Field(message.body, dov::tag::kMsgType);
      std::string line = type + " " + (Field(message.body, dov::tag::kSide) == "1" ? "BUY" : "SL");
      if (type == "D")
        line += " " + Field(message.body, dov::tag::kOrderQty) + " @ " +
                fmt::sprintf("%.2f", std::stod(Field(message.body, dov::tag::kPrice)));
      out.push_back(line);
    }
    return out;
  }
  // The streaming window of SPYB.BSK and its surface.
  plat::FakeSurface *OpenQuotes() {
    std::shared_ptr<const qel::BasketTemplate> spy = Template("SPYB.BSK");
    EXPECT_NE(spy, nullptr);
    EXPECT_TRUE(m_port->Open(qel::kStreamingQuotesKind, {.basketTemplate = spy, .route = ""}).opened);
    return m_fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd);
  }

  plat::FakeWindowServices m_fakes;
  qel::WindowContext m_context{m_fakes.services};
  std::unique_ptr<qel::BasketEditorStation> m_editor;
  std::unique_ptr<StreamingQuotesWindowPort> m_port;
  qel::NoBasketWindowLinks m_links;
  std::unique_ptr<qel::AreaWindowsOverPort> m_areaWindows;
  std::unique_ptr<qel::BasketManagerDesk> m_manager;
};

TEST_F(StreamingQuotesWindowTest, TheManagerListsDeletesPastesAndOpensTheQuotesWindow) {
  // Start-up mode refuses the quotes window with its own text.
  qel::BasketManagerChoice choice = RunManager([&](plat::FakeSurface &s, qel::CBasketManager &manager) {
    EXPECT_EQ(Rows(manager), (std::vector<std::string>{"DOW.BSK|Dow", "SPYB.BSK|SPY basket"}));
    EXPECT_EQ(s.GetText(qel::CBasketManager::kCount), "2");
    Select(manager, "DOW.BSK");
    EXPECT_FALSE(s.IsEnabled(qel::CBasketManager::kStreamQuotes));
    Select(manager, "SPYB.BSK");
    ASSERT_TRUE(s.IsEnabled(qel::CBasketManager::kStreamQuotes))
        << ::testing::PrintToString(m_manager->GetCustomerChoices()) << " mine " << m_manager->IsMyCustomer("ACC1");
    s.Click(qel::CBasketManager::kStreamQuotes);
    EXPECT_EQ(m_fakes.prompt.last().text,
              "Currently in startup mode.  Streaming quotes may be initiated after startup is complete.");
  });
  EXPECT_FALSE(choice.ok);
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd), nullptr);
  Doc().EndStartupMode();

  m_fakes.clipboard.SetText("100\tIBM\r\n300\tMSFT\r\n");
  choice = RunManager([&](plat::FakeSurface &s, qel::CBasketManager &manager) {
    // Delete asks with the file's full path; Yes removes the file.
    Select(manager, "DOW.BSK");
    m_fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(qel::CBasketManager::kDelete);
    EXPECT_FALSE(std::filesystem::exists(BasketFile("DOW.BSK")));
    EXPECT_EQ(Rows(manager), (std::vector<std::string>{"SPYB.BSK|SPY basket"}));

    // The clipboard's lines open the editor; its save adds the template.
    m_fakes.dialogs.QueueScript([](plat::FakeSurface &editor, plat::CDialogModel &) {
      editor.Type(qel::CBasketCreateModify::kFileName, "PASTED");
      editor.Click(qel::CBasketCreateModify::kSave);
    });
    s.Click(qel::CBasketManager::kPaste);
    EXPECT_EQ(s.GetText(qel::CBasketManager::kCount), "2") << ::testing::PrintToString(Boxes());

    // Stream Quotes opens the window of the template's underlying; the
    // manager stays.
    Select(manager, "SPYB.BSK");
    s.Click(qel::CBasketManager::kStreamQuotes);
    EXPECT_FALSE(s.modal_ended());
  });
  EXPECT_TRUE(std::filesystem::exists(BasketFile("PASTED.BSK")));
  plat::FakeSurface *quotes = m_fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd);
  ASSERT_NE(quotes, nullptr);
  EXPECT_EQ(DeskSource().Desks().Desks().size(), 1u);
  EXPECT_EQ(quotes->GetTitle().rfind("SPY ", 0), 0u);
}

TEST_F(StreamingQuotesWindowTest, TypedLevelsGoOutAsFloatingOrdersThatFollowTheQuotes) {
  Doc().EndStartupMode();
  ASSERT_TRUE(Subscribed({"IBM", "MSFT", "SPY"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  Quote("SPY", 399.90, 400.10, 400.00);
  plat::FakeSurface *s = OpenQuotes();
  ASSERT_NE(s, nullptr);
  s->Type(qel::sqdesk::kAccount, "ACC1");
  const qel::sqdesk::LevelIds &basic = qel::sqdesk::kLevels[0];
  // A size that is no round lot is refused and nothing goes out.
  s->Type(basic.bidAmount, "0.05");
  s->Type(basic.offerAmount, "0.05");
  s->Type(basic.bidSize, "550");
  s->Type(basic.offerSize, "500");
  s->Click(qel::sqdesk::kAccept);
  EXPECT_EQ(m_fakes.prompt.last().text, "Bid size must be a round lot.");
  EXPECT_TRUE(SpyOrders().empty());

  // Bid 5 cents under the basket's bid, offer 5 cents over its ask.
  s->Type(basic.bidSize, "500");
  s->Click(qel::sqdesk::kAccept);
  ASSERT_TRUE(RunUntil([&] { return SpyOrders().size() == 2; })) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(SpyOrders(), (std::vector<std::string>{"D SL 500 @ 401.45", "D BUY 500 @ 399.95"}));
  EXPECT_EQ(s->GetText(qel::sqdesk::kCancelAll), "Cancel All");
  EXPECT_TRUE(s->IsEnabled(qel::sqdesk::kCancelAll));

  // A quote move reprices both: the router sees each order changed.
  Quote("IBM", 20.10, 20.20, 20.15);
  ASSERT_TRUE(RunUntil([&] { return SpyOrders().size() == 4; })) << ::testing::PrintToString(SpyOrders());
  EXPECT_EQ(SpyOrders(), (std::vector<std::string>{"D SL 500 @ 401.45", "D BUY 500 @ 399.95", "G SL", "G BUY"}));

  // Cancel All takes both off.
  RunUntil([] { return false; }, 3'000);
  const size_t before = SpyOrders().size();
  s->Click(qel::sqdesk::kCancelAll);
  ASSERT_TRUE(RunUntil([&] { return SpyOrders().size() == before + 2; })) << ::testing::PrintToString(SpyOrders());
  EXPECT_EQ(SpyOrders()[before].rfind("F ", 0), 0u);
  EXPECT_EQ(SpyOrders()[before + 1].rfind("F ", 0), 0u);
  EXPECT_EQ(s->GetText(qel::sqdesk::kCancelAll), "Reinstate");

  // The close box asks first; No keeps the window.
  m_fakes.prompt.QueueAnswer(plat::kIdNo);
  s->CloseBox();
  EXPECT_EQ(m_fakes.prompt.last().text, "Close window & stop Streaming Quotes?");
  ASSERT_NE(m_fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd), nullptr);
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s->CloseBox();
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd), nullptr);
  EXPECT_TRUE(DeskSource().Desks().Desks().empty());
  EXPECT_EQ(Doc().GetStreamingQuotes()->Count(), 0u);
}

TEST_F(StreamingQuotesWindowTest, TheBasketOrderBoxSendsTheTemplatesBasketAfterItsQuestion) {
  Doc().EndStartupMode();
  ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  plat::FakeSurface *s = OpenQuotes();
  ASSERT_NE(s, nullptr);
  using Box = qel::StreamingBasketOrderControls;
  // A quantity that is no number is refused with its focus; nothing goes.
  s->Type(Box::kInstruction, "BUY");
  // The Send button's picture follows the side.
  const auto *window = dynamic_cast<qel::CStreamingQuotesDlg *>(s->model());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SendButton().m_nSide, '1');
  s->Type(Box::kQuantity, "2x");
  s->Choose(Box::kPriceChoice, 4); // ASK
  s->Type(Box::kRoute, "NYSE");
  s->Type(Box::kCustomer, "ACC1");
  s->Click(Box::kSend);
  EXPECT_EQ(s->GetFocus(), Box::kQuantity) << ::testing::PrintToString(Boxes());
  EXPECT_TRUE(SentTo("NYSE").empty());

  // Two baskets at the ask after the trader's Yes: one order per line.
  s->Type(Box::kQuantity, "2");
  m_fakes.prompt.QueueAnswer(plat::kIdYes);
  s->Click(Box::kSend);
  EXPECT_EQ(m_fakes.prompt.last().text, "BUY 2 SPYB.BSK @ ASK\n\nBasket ID AA\n\nDo you wish to continue?");
  ASSERT_TRUE(RunUntil([&] { return SentTo("NYSE").size() == 2; })) << ::testing::PrintToString(Boxes());
  std::vector<std::string> orders;
  for (const qel::tools::StationMessage &message : SentTo("NYSE"))
    orders.push_back(Field(message.body, dov::tag::kSymbol) + " " + Field(message.body, dov::tag::kOrderQty) + " @ " +
                     fmt::sprintf("%.2f", std::stod(Field(message.body, dov::tag::kPrice))));
  EXPECT_EQ(orders, (std::vector<std::string>{"IBM 200 @ 20.10", "MSFT 400 @ 10.02"}));
}

} // namespace
} // namespace day
