// Hot keys end to end on a real document logged on to the local test
// router: a template saved through the hot-key window, the document started
// again reading it back from the settings file, and the key pressed in a
// trading window (and sent through the document's hot-key send) reaching
// the router with the template's fields; a disabled key, a stock key in an
// option window and a load-only key send nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/StartupTables.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/windows/HotKeyOrder.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The station's side of the hot-key window, over the document's own table.
class HotKeyIntegrationDialogHost : public HotKeyOrderHost {
public:
  explicit HotKeyIntegrationDialogHost(std::unique_ptr<CBarDoc> &doc) : m_doc(doc) {}
  HotKeyMap &HotKeys() override { return m_doc->Tables().hotKeys; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1"}; }
  std::vector<std::string> StockRouteNames() override { return {"DEFAULT", "NYSE", "ARCA"}; }
  std::vector<std::string> OptionRouteNames() override { return {"DEFAULT", "CBOE"}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  std::string ResolveDestination(const std::string &route) override { return route == "DEFAULT" ? "NYSE" : route; }
  Customer FindOrAddKtwCustomer(const std::string &) override { return {'A', ""}; }
  std::string GetBranch() override { return "ABC"; }
  std::string LogonBranch() override { return "ABC"; }
  std::string TraderId() override { return "TRADER1"; }
  void ReloadHotKeyButtons() override { ++reloads; }
  std::vector<StrategyTemplateInfo> StrategyTemplates() override { return {}; }
  int reloads = 0;
  bool HideAwayBranchStrategies() override { return false; }

private:
  std::unique_ptr<CBarDoc> &m_doc;
};

// A trading window showing one symbol: what the hot-key component asks of
// it is written down, and its send goes to the document.
class HotKeyIntegrationWindow : public HotKeyMixin {
public:
  HotKeyIntegrationWindow(CBarDoc &doc, bool stock, std::string symbol)
      : HotKeyMixin(stock), m_doc(doc), m_symbol(std::move(symbol)) {}
  bool MayUseHotKeys() override { return true; }
  void SetHotKeySide(int side) override { ticket.push_back("side " + std::to_string(side)); }
  void SetHotKeyQuantity(int quantity) override { ticket.push_back("quantity " + std::to_string(quantity)); }
  void SetHotKeyMaxShowMinQuantity(int, int) override { ticket.push_back("items"); }
  const Security *GetHotKeySecurity() override { return nullptr; }
  void SetHotKeyPrice(const std::string &price) override { ticket.push_back("price " + price); }
  void SetHotKeyOB(bool) override {}
  void SetHotKeyRoute(const std::string &route) override { ticket.push_back("route " + route); }
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &account) override { ticket.push_back("account " + account); }
  void SetHotKeyTimeInForce(const std::string &) override {}
  void SetHotKeyCustomerExtra(const std::string &) override {}
  void SetHotKeyOpenClose(char) override {}
  bool SendHotKeyOrder(const std::string &key) override {
    ++sends;
    return m_doc.SendHotKeyOrder(key, m_symbol);
  }
  void ShowHotKeyError(const std::string &text, const std::string &) override { boxes.push_back(text); }

  std::vector<std::string> ticket;
  std::vector<std::string> boxes;
  int sends = 0;

private:
  CBarDoc &m_doc;
  std::string m_symbol;
};

class OrderEntryDialogsHotKeyTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.40|vAp=25.50|vLp=25.45|}"));
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    m_fakes.services.SetLoop(&m_loop);
    dov::WriteIniInt("Input", "HotKeyConfirm", 0);
  }

  // The trader saves a template through the window, as typed.
  void SaveTemplate(const std::string &prefix, const std::string &suffix, bool option, bool disabled, bool loadOnly) {
    auto *dialog = new CHotKeyOrder(m_fakes.services, m_dialogHost);
    dialog->SetAutoDelete(true);
    ASSERT_TRUE(dialog->Create());
    plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(CHotKeyOrder::kIdd);
    s.SetFocus(CHotKeyOrder::kPrefix);
    s.SetFocus(CHotKeyOrder::kSuffix);
    Choose(s, CHotKeyOrder::kPrefix, prefix);
    if (!suffix.empty())
      Choose(s, CHotKeyOrder::kSuffix, suffix);
    s.Click(option ? CHotKeyOrder::kOption : CHotKeyOrder::kStock);
    if (option)
      s.Click(CHotKeyOrder::kOpen);
    if (!loadOnly)
      s.Click(CHotKeyOrder::kLoadOnlyCheck);
    if (disabled)
      s.Click(CHotKeyOrder::kDisable);
    s.Click(CHotKeyOrder::kBuy);
    s.Type(CHotKeyOrder::kQuantityEdit, "300");
    s.Click(CHotKeyOrder::kMarket);
    s.Type(CHotKeyOrder::kAccountCombo, "ACC1");
    Choose(s, CHotKeyOrder::kRouteCombo, option ? "CBOE" : "NYSE");
    s.Click(CHotKeyOrder::kSave);
    EXPECT_TRUE(m_prompt.shown().empty()) << m_prompt.last().text;
    s.CloseBox();
  }
  static void Choose(plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0; i < s.GetCount(id); ++i) {
      if (s.GetItemText(id, i) == text)
        return s.Choose(id, i);
    }
    ADD_FAILURE() << "no entry " << text;
  }
  // The document starts again and reads its hot keys from the settings.
  void Restart() {
    m_doc.reset();
    m_doc = std::make_unique<CBarDoc>();
    m_doc->Session().SetBranch("ABC");
    m_doc->Session().SetTraderName("TRADER1");
    m_doc->Session().SetStationId("STA1");
    m_doc->Side().SetOrderRouter(m_link.get());
    ConnectStockQuotes();
    if (HasFatalFailure())
      return;
    AnnounceStationRoutes();
    auto credit = std::make_unique<FakeCreditLimitSession>();
    credit->connected = true;
    m_credit = credit.get();
    m_doc->Credit().AdoptSession(std::move(credit));
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    ASSERT_TRUE(m_doc->Tables().LoadHotKeys());
  }
  bool OrdersIn(size_t count) {
    return RunUntil([&] { return Orders().size() >= count; });
  }
  std::string Field(const std::string &body, int tag) {
    dov::CZovevFIX order(dov::CZovevFIX::kOrder);
    EXPECT_GT(order.Parse(body, false), 0) << body;
    const char *text = order.GetFieldText(tag);
    return text ? text : "";
  }

  PassingCheckSteps m_checkSteps;
  plat::FakeWindowServices m_fakes;
  plat::ScriptedPromptService m_prompt;
  plat::ScopedPromptService m_scopedPrompt{m_prompt};
  HotKeyIntegrationDialogHost m_dialogHost{m_doc};
};

TEST_F(OrderEntryDialogsHotKeyTest, ASavedKeySendsItsTemplateAfterARestart) {
  SaveTemplate("ALT", "B", false, false, false);
  SaveTemplate("CTRL", "D", false, true, false);
  SaveTemplate("F5", "", false, false, true);
  SaveTemplate("ALT", "O", true, false, false);
  m_prompt.Clear();
  Restart();
  const HotKeyMap &keys = m_doc->Tables().hotKeys;
  ASSERT_EQ(keys.count("ALTB"), 1u);
  EXPECT_EQ(keys.at("ALTB").securityType, 1);
  EXPECT_EQ(keys.at("ALTB").request->GetQuantity(), 300);
  EXPECT_EQ(keys.at("ALTO").securityType, 2);
  EXPECT_EQ(keys.size(), 4u);

  HotKeyIntegrationWindow stock(*m_doc, true, "IBM");
  HotKeyIntegrationWindow option(*m_doc, false, "IBM_CALL_19JAN18_150");
  // Refused or load-only keys first: none reaches the router.
  stock.OnHotKeyCommand(HotKeyCommandOfKey('D', HotKeyModifier::kCtrl));
  EXPECT_EQ(stock.boxes, std::vector<std::string>{"HotKey is disabled."});
  option.OnHotKeyCommand(HotKeyCommandOfKey('B', HotKeyModifier::kAlt));
  EXPECT_EQ(option.boxes, std::vector<std::string>{"Hotkey is not for Options."});
  stock.OnHotKeyCommand(HotKeyCommandOfKey(0x74, HotKeyModifier::kNone));
  EXPECT_EQ(stock.ticket,
            (std::vector<std::string>{"side 0", "quantity 300", "price MKT", "route NYSE", "account ACC1"}));
  EXPECT_EQ(stock.sends, 0);
  EXPECT_EQ(option.sends, 0);

  // The key in the stock window, then the document's own hot-key send.
  stock.OnHotKeyCommand(HotKeyCommandOfKey('B', HotKeyModifier::kAlt));
  EXPECT_EQ(stock.sends, 1);
  ASSERT_TRUE(OrdersIn(1)) << (m_prompt.shown().empty() ? "" : m_prompt.last().text);
  EXPECT_TRUE(m_doc->SendHotKeyOrder("ALTB", "IBM"));
  ASSERT_TRUE(OrdersIn(2));
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 2u) << "the refused and load-only keys sent nothing";
  for (const auto &order : orders) {
    EXPECT_EQ(order.destination, "NYSE");
    EXPECT_EQ(Field(order.body, dov::tag::kSide), "1");
    EXPECT_EQ(Field(order.body, dov::tag::kOrderQty), "300");
    EXPECT_EQ(Field(order.body, dov::tag::kSymbol), "IBM");
    EXPECT_EQ(Field(order.body, dov::tag::kOrdType), "1");
    EXPECT_NE(order.body.find("ACC1"), std::string::npos) << order.body;
    EXPECT_NE(order.body.find("ZA-H"), std::string::npos) << order.body;
  }
}

} // namespace
