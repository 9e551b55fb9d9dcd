// A trailing stop and a stop order set up in their dialogs for positions of
// a real document logged on to the local test router: the test plays the
// profit-and-loss window that opens the dialogs (a long stock position, a
// short option position), builds the order request from what the user
// confirmed and hands it to the document's conditional-order manager. Each
// stop's "Conditional" echo reaches the router at "ECHO" and is read back
// with the station's element reader; the document takes it back as its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/BarDocServices.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/COStopOrder.h"
#include "app/orders/conditional/COTrailingStop.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The document as the frame answers the stop dialogs from it.
class StreetStopsDocumentView final : public StopOrderDialogView {
public:
  explicit StreetStopsDocumentView(CBarDoc &doc) : m_doc(doc) {}
  std::vector<std::string> StockRouteNames() override { return Names(m_doc.Appliers().Destinations().StockRoutes()); }
  std::vector<std::string> OptionRouteNames() override { return Names(m_doc.Appliers().Destinations().OptionRoutes()); }
  bool CanTradeAccount(const std::string &account) override { return m_doc.CanTradeAccount(account); }
  Security *FindOrAddSecurity(const std::string &symbol) override {
    Securities *securities = m_doc.Quotes().GetSecurities();
    return securities ? securities->FindOrAdd(symbol, "StopOrderInput", 0, false) : nullptr;
  }
  ControlKitView *ControlKit() override { return nullptr; }

private:
  template <typename Map> static std::vector<std::string> Names(const Map &routes) {
    std::vector<std::string> names;
    for (const auto &entry : routes)
      names.push_back(entry.first);
    return names;
  }
  CBarDoc &m_doc;
};

class StreetBookingsStopsTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    // The echoes come back through the document's own appliers.
    m_doc->Side().InstallAppliers();
    m_fakes.services.SetLoop(&m_loop);
    m_view = std::make_unique<StreetStopsDocumentView>(*m_doc);
    m_manager = m_doc->ConditionalOrders();
    ASSERT_NE(m_manager, nullptr);
  }
  void TearDown() override {
    m_doc.reset();
    m_view.reset();
  }

  // The profit-and-loss window's command on one position row: the dialog
  // filled from the row, run, and after OK the stop made from its fill.
  template <class Dialog>
  std::string RunStopCommand(const StopDialogFill &row, const plat::ScriptedDialogRunner::Script &user) {
    Dialog dialog(m_fakes.services, *m_view);
    dialog.m_fill = row;
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &model) {
      m_dialogWindow = model.GetSafeHwnd();
      user(s, model);
    });
    if (dialog.DoModal() != plat::kIdOk)
      return {};
    const bool stopOrder = std::is_same_v<Dialog, CStopOrderInput>;
    const NewOrderRequest request = BuildStopDialogRequest(dialog.m_fill, stopOrder);
    return stopOrder
               ? m_manager->AddStopOrder(request, dialog.m_fill.route, dialog.m_fill.priceValue)
               : m_manager->AddTrailingStop(request, dialog.m_fill.route, dialog.m_fill.type, dialog.m_fill.priceValue);
  }

  // The echoes the router received, as elements.
  std::vector<std::unique_ptr<dov::XmlElement>> Echoes() const {
    std::vector<std::unique_ptr<dov::XmlElement>> echoes;
    for (const auto &m : m_router->Received())
      if (m.destination == "ECHO") {
        EXPECT_EQ(m.type, 'X');
        echoes.push_back(dov::XmlElement::Parse(m.body));
      }
    return echoes;
  }
  static std::string Attribute(const dov::XmlElement &element, const char *name) {
    const std::string *value = element.GetAttribute(name);
    return value ? *value : "(none)";
  }
  // Whether a window still listens to the security.
  static bool Listens(const Security &security, plat::WindowId window) {
    for (const Security::Listener &listener : security.Listeners())
      if (listener.first == window)
        return true;
    return false;
  }

  plat::FakeWindowServices m_fakes;
  std::unique_ptr<StreetStopsDocumentView> m_view;
  ConditionalOrderManager *m_manager = nullptr;
  plat::WindowId m_dialogWindow = 0;
};

TEST_F(StreetBookingsStopsTest, ATrailingStopAndAStopOrderAreMadeFromTheirDialogsAndEchoed) {
  // A long stock position: a trailing stop 1.25 below the best price.
  const std::string trailing = RunStopCommand<CTrailingStopInput>(
      {.side = "Sell", .quantity = 300, .symbol = "IBM", .branch = "ABC", .account = "ACC1"},
      [&](plat::FakeSurface &s, plat::CDialogModel &) {
        s.Type(StopInputDialog::kPriceValue, "1.25");
        m_fakes.prompt.QueueAnswer(plat::kIdYes);
        s.Click(plat::kIdOk);
      });
  ASSERT_FALSE(trailing.empty());
  EXPECT_EQ(m_fakes.prompt.last().text, "Sell 300 IBM Trailing Stop @ $1.25?");
  Security *ibm = m_doc->Quotes().GetSecurities()->Find("IBM", 0);
  ASSERT_NE(ibm, nullptr);
  EXPECT_FALSE(Listens(*ibm, m_dialogWindow)) << "the closed dialog still listens";

  // A short option position: a stop order that buys it back at 3.40 once
  // the option trades at 3.20.
  const std::string stop = RunStopCommand<CStopOrderInput>(
      {.side = "Buy", .quantity = 10, .symbol = "IBM CALL 19JAN18 150", .branch = "ABC", .account = "ACC1"},
      [&](plat::FakeSurface &s, plat::CDialogModel &) {
        s.Type(StopInputDialog::kPriceValue, "3.20");
        s.Type(StopInputDialog::kOrderPrice, "3.40");
        s.Choose(StopInputDialog::kOpenClose, 1);
        m_fakes.prompt.QueueAnswer(plat::kIdYes);
        s.Click(plat::kIdOk);
      });
  ASSERT_FALSE(stop.empty());
  EXPECT_EQ(m_fakes.prompt.last().text, "Buy 10 IBM CALL 19JAN18 150 Stop Order @ $3.20 STP 3.40?");

  const auto *made = dynamic_cast<const COTrailingStop *>(m_manager->FindOrder(trailing));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), kTrailFixed);
  EXPECT_EQ(made->GetTrailAmount(), 1.25);
  const auto *madeStop = dynamic_cast<const COStopOrder *>(m_manager->FindOrder(stop));
  ASSERT_NE(madeStop, nullptr);
  EXPECT_EQ(madeStop->GetRequest().GetOpenClose(), 'C');
  EXPECT_EQ(madeStop->GetRequest().GetSideText(), "BUY");

  // Both echoes reach the router and read as the stops the user confirmed.
  ASSERT_TRUE(RunUntil([&] { return Echoes().size() == 2; }));
  const std::vector<std::unique_ptr<dov::XmlElement>> echoes = Echoes();
  ASSERT_TRUE(echoes[0] && echoes[1]);
  struct Expected {
    const char *name;
    const char *value;
  };
  const std::vector<std::vector<Expected>> expected = {
      {{"Ty", "TS"},
       {"SubTy", "Fixed"},
       {"Trigger", "1.250000"},
       {"Route", "DEFAULT"},
       {"Sd", "SL"},
       {"Quant", "300"},
       {"Acct", "ACC1"},
       {"Br", "ABC"},
       {"TIF", "DAY"}},
      {{"Ty", "Stop"},
       {"StopPx", "3.200000"},
       {"OrderPx", "3.40"},
       {"Route", "DEFAULT"},
       {"Sd", "BUY"},
       {"Quant", "10"},
       // The echo carries the open/close letter as its number.
       {"OpenClose", "67"}},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(echoes[i]->GetName(), "Conditional");
    for (const Expected &e : expected[i])
      EXPECT_EQ(Attribute(*echoes[i], e.name), e.value) << e.name;
  }

  // The router's copies come back to the document, which dates its stops
  // with them.
  int32_t number = 0;
  int32_t date = 0;
  for (const auto &m : m_router->Received()) {
    if (m.destination != "ECHO")
      continue;
    dov::RouterMessageHeader header;
    header.queue_name = "ECHO";
    header.number = ++number;
    header.type = 'X';
    plat::SystemTime today;
    dov::GetNewYorkSystemTime(today);
    header.year = today.wYear % 100;
    header.month = today.wMonth;
    header.day = today.wDay;
    date = today.wYear * 10000 + today.wMonth * 100 + today.wDay;
    m_doc->OnData(m.body, header, "");
  }
  EXPECT_EQ(m_manager->FindOrder(trailing)->GetDateYyyymmdd(), date);
  EXPECT_EQ(m_manager->FindOrder(stop)->GetDateYyyymmdd(), date);
}

// Cancelling a dialog makes nothing: no stop, no echo.
TEST_F(StreetBookingsStopsTest, ACancelledDialogMakesNoStop) {
  const std::string none = RunStopCommand<CTrailingStopInput>(
      {.side = "Sell", .quantity = 300, .symbol = "IBM", .branch = "ABC", .account = "ACC1"},
      [](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(m_manager->Orders().empty());
  m_loop.RunPending();
  EXPECT_TRUE(Echoes().empty());
}

} // namespace
