// The six trading windows' hot keys in the running program, each window
// opened through the station's own window kinds and views: a LAST-priced
// key loads its price word into the stock order bar and the stock ticket
// over the security the local quote server feeds through the program's own
// stock feed; each window takes the parts of a template it has a field for
// and leaves the others; and the option windows keep a keystroke only for a
// key the document holds as an option hot key.
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderExtended.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace hot_key_windows_test {

using namespace qel;

// The station started with its frame on a test surface, without a router
// (Start) or against its peers (StartOnPeers).
class HotKeyWindowsStation : public ProgramWindowsOnPeersTest {
protected:
  HotKeyWindowsStation() : ProgramWindowsOnPeersTest({.trader = "jdoe"}) {
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
  }

  CBarDoc &Doc() { return *app->Document(); }
  // A window of the kind opened through the document's window port, as the
  // station's commands open it.
  template <class Window, class Request, class Result>
  Window *Open(const WindowKind<Request, Result> &kind, const std::type_identity_t<Request> &request = {}) {
    if (!windows || !windows->Open(kind, request).opened)
      return nullptr;
    plat::FakeSurface *s = fakes.dialogs.OpenSurface(Window::kIdd);
    return s ? dynamic_cast<Window *>(s->model()) : nullptr;
  }
  static plat::FakeSurface &SurfaceOf(plat::CWndModel &window) {
    return static_cast<plat::FakeSurface &>(window.Surface());
  }
  // A key's template as the hot-key window saves it, in the settings and in
  // the document's table.
  void Program(const std::string &key, const NewOrderRequest &request, const char *type, bool loadOnly) {
    ASSERT_TRUE(WriteHotKeyRecord(key, request));
    dov::WriteIniString("HotKeyType", key, type);
    dov::WriteIniInt("HotKeyLoadOnly", key, loadOnly ? 1 : 0);
    Doc().Tables().AddHotKey(request, key, "", type);
  }
};

// A buy of 300 priced at the last sale, loaded only.
NewOrderRequest LastSaleBuy() {
  NewOrderRequest r;
  r.SetSideText("BUY");
  r.SetQuantity(300);
  r.SetTimeInForce("DAY");
  SetHotKeyPriceFields(r, {.base = 'L', .cents = 0, .percent = 0, .stop = 0});
  return r;
}

TEST_F(HotKeyWindowsStation, ALastPricedKeyLoadsTheLastIntoTheOrderBarAndTheStockTicket) {
  ASSERT_TRUE(StartOnPeers());
  Program("CTRLL", LastSaleBuy(), "is_Stock", true);
  const int command = HotKeyCommandOfKey('L', HotKeyModifier::kCtrl);

  CStockOrderBar *bar = Open<CStockOrderBar>(kStockOrderBarKind, StockOrderBarFill{});
  ASSERT_NE(bar, nullptr);
  plat::FakeSurface &b = SurfaceOf(*bar);
  b.Type(CStockOrderBar::kSymbol, "IBM");
  // Without a quote yet the security is there, and its last is what the
  // server publishes.
  const Security *ibm = bar->GetHotKeySecurity();
  ASSERT_NE(ibm, nullptr) << "the bar's security, found or added by the station";
  EXPECT_EQ(ibm->GetSymbol(), "IBM");
  // The program's feed subscribes the bar's symbol at the server first.
  ASSERT_TRUE(loop.RunUntil([&] { return peers.QuotesHold("IBM"); }, 5'000, 10))
      << "the program's feed never subscribed IBM";
  ASSERT_TRUE(peers.Quotes().Publish("IBM={vBp=25.40|vAp=25.50|vLp=25.45|}"));
  ASSERT_TRUE(loop.RunUntil([&] { return ibm->GetLast() == 25.45; }, 5'000, 10)) << ibm->GetLast();
  bar->OnHotKeyCommand(command);
  EXPECT_EQ(b.GetText(CStockOrderBar::kPrice), "LAST");
  EXPECT_EQ(b.GetText(CStockOrderBar::kSide), "BUY");
  EXPECT_EQ(b.GetText(CStockOrderBar::kQuantity), "300");
  // No symbol, no security: the price word is not loaded.
  b.Type(CStockOrderBar::kSymbol, "");
  EXPECT_EQ(bar->GetHotKeySecurity(), nullptr);
  bar->OnHotKeyCommand(command);
  EXPECT_EQ(b.GetText(CStockOrderBar::kPrice), "");

  CStockOrderExtended *ticket = Open<CStockOrderExtended>(kStockOrderKind);
  ASSERT_NE(ticket, nullptr);
  plat::FakeSurface &t = SurfaceOf(*ticket);
  t.Type(CStockOrderExtended::kSymbol, "IBM");
  t.LeaveFocus(CStockOrderExtended::kSymbol);
  EXPECT_EQ(ticket->GetHotKeySecurity(), ibm) << "one security a symbol";
  ticket->OnHotKeyCommand(command);
  EXPECT_EQ(t.GetText(CStockOrderExtended::kPrice), "LAST");
  EXPECT_EQ(t.GetCheck(CStockOrderExtended::kEntered), 1) << "a price as entered";
  EXPECT_EQ(t.GetCheck(CStockOrderExtended::kBuy), 1);
  EXPECT_TRUE(fakes.prompt.shown().empty()) << fakes.prompt.last().text;
}

// Every control of a window as the trader sees it.
std::map<int, std::string> Controls(const plat::FakeSurface &s) {
  std::map<int, std::string> state;
  for (const int id : s.control_ids()) {
    const plat::FakeControl &c = s.control(id);
    state[id] = c.text + "|" + std::to_string(c.check) + "|" + std::to_string(c.cur_sel) + "|" +
                std::to_string(c.enabled) + "|" + std::to_string(c.visible);
  }
  return state;
}
std::set<int> ChangedControls(const std::map<int, std::string> &before, const std::map<int, std::string> &after) {
  std::set<int> changed;
  for (const auto &[id, state] : after) {
    const auto was = before.find(id);
    if (was == before.end() || was->second != state)
      changed.insert(id);
  }
  return changed;
}

// One operation of the loader and the controls it changes.
struct SetterCase {
  const char *what;
  std::function<void(HotKeyMixin &)> act;
  std::set<int> changed;
};
void RunSetters(HotKeyMixin &window, plat::FakeSurface &s, const std::vector<SetterCase> &cases) {
  for (const SetterCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::map<int, std::string> before = Controls(s);
    c.act(window);
    EXPECT_EQ(ChangedControls(before, Controls(s)), c.changed);
  }
}
const auto kOb = [](bool on) { return [on](HotKeyMixin &w) { w.SetHotKeyOB(on); }; };
const auto kStrategy = [](HotKeyMixin &w) { w.SetHotKeyStrategy("VWAP1"); };
const auto kOpenClose = [](char letter) { return [letter](HotKeyMixin &w) { w.SetHotKeyOpenClose(letter); }; };

TEST_F(HotKeyWindowsStation, EachWindowLoadsTheTemplatesPartsItHasAFieldFor) {
  ASSERT_TRUE(Start());
  {
    SCOPED_TRACE("stock order bar");
    using W = CStockOrderBar;
    W *w = Open<W>(kStockOrderBarKind, StockOrderBarFill{});
    ASSERT_NE(w, nullptr);
    RunSetters(*w, SurfaceOf(*w),
               {{"OB checked", kOb(true), {W::kOrBetter}},
                {"OB cleared", kOb(false), {W::kOrBetter}},
                {"no strategy list", kStrategy, {}},
                {"a stock window has no open/close", kOpenClose('O'), {}}});
  }
  {
    SCOPED_TRACE("stock ticket");
    using W = CStockOrderExtended;
    W *w = Open<W>(kStockOrderKind);
    ASSERT_NE(w, nullptr);
    RunSetters(*w, SurfaceOf(*w),
               {{"no OB box", kOb(true), {}},
                {"no strategy list", kStrategy, {}},
                {"a stock window has no open/close", kOpenClose('C'), {}}});
  }
  {
    SCOPED_TRACE("stock point-and-click");
    using W = CStockPointNClick;
    W *w = Open<W>(kStockPointNClickKind, std::string("IBM"));
    ASSERT_NE(w, nullptr);
    RunSetters(*w, SurfaceOf(*w),
               {{"OB checked", kOb(true), {StockPncTicketPane::kOrBetter}},
                {"a strategy not listed selects none", kStrategy, {StockPncTicketPane::kTemplates}},
                {"a stock window has no open/close", kOpenClose('O'), {}}});
  }
  {
    SCOPED_TRACE("option ticket");
    using W = COptionOrder;
    W *w = Open<W>(kOptionOrderKind);
    ASSERT_NE(w, nullptr);
    RunSetters(*w, SurfaceOf(*w),
               {{"OB pressed", kOb(true), {W::kOb}},
                {"OB released", kOb(false), {W::kOb}},
                {"no strategy list", kStrategy, {}},
                {"close", kOpenClose('C'), {W::kClose}},
                {"open", kOpenClose('O'), {W::kOpen, W::kClose}},
                {"another letter", kOpenClose('X'), {}}});
  }
  {
    SCOPED_TRACE("option chain");
    using W = COptionPointNClick;
    W *w = Open<W>(kOptionPointNClickKind, std::string("IBM"));
    ASSERT_NE(w, nullptr);
    RunSetters(*w, SurfaceOf(*w),
               {{"no OB box", kOb(true), {}},
                {"no strategy list", kStrategy, {}},
                {"close", kOpenClose('C'), {W::kClose}},
                {"open", kOpenClose('O'), {W::kOpen, W::kClose}}});
  }
  {
    SCOPED_TRACE("option ladder");
    using W = COptionPointNClickLite;
    W *w = Open<W>(kOptionPointNClickLiteKind);
    ASSERT_NE(w, nullptr);
    RunSetters(*w, SurfaceOf(*w),
               {{"no max show or min quantity", [](HotKeyMixin &x) { x.SetHotKeyMaxShowMinQuantity(100, 5); }, {}},
                {"no OB box", kOb(true), {}},
                {"no strategy list", kStrategy, {}},
                {"no extra field", [](HotKeyMixin &x) { x.SetHotKeyCustomerExtra("NOTE"); }, {}},
                {"close", kOpenClose('C'), {W::kOpenClose}}});
  }
}

TEST_F(HotKeyWindowsStation, TheOptionWindowsKeepAKeystrokeOnlyForTheDocumentsOptionHotKeys) {
  ASSERT_TRUE(Start());
  NewOrderRequest buy;
  buy.SetSideText("BUY");
  buy.SetQuantity(10);
  // CTRLA is the document's option key, CTRLS its stock key; CTRLB is named
  // an option key by a stale settings row but the document holds no such key.
  Program("CTRLA", buy, "is_Option", true);
  Program("CTRLS", buy, "is_Stock", true);
  dov::WriteIniString("HotKeyType", "CTRLB", "is_Option");
  ASSERT_EQ(Doc().Tables().HotKeyKind("CTRLB"), 0);

  COptionOrder *ticket = Open<COptionOrder>(kOptionOrderKind);
  ASSERT_NE(ticket, nullptr);
  COptionPointNClick *chain = Open<COptionPointNClick>(kOptionPointNClickKind, std::string("IBM"));
  ASSERT_NE(chain, nullptr);
  COptionPointNClickLite *ladder = Open<COptionPointNClickLite>(kOptionPointNClickLiteKind);
  ASSERT_NE(ladder, nullptr);
  const struct {
    const char *name;
    plat::CWndModel *window;
    int focus;
  } windows[] = {{"option ticket", ticket, COptionOrder::kPrice},
                 {"option chain", chain, COptionPointNClick::kPrice},
                 {"option ladder", ladder, COptionPointNClickLite::kPrice}};
  for (const auto &w : windows) {
    SCOPED_TRACE(w.name);
    plat::FakeSurface &s = SurfaceOf(*w.window);
    s.SetFocus(w.focus);
    EXPECT_TRUE(s.PressKey('A', plat::kModCtrl)) << "the document's option key stays with the window";
    EXPECT_FALSE(s.PressKey('S', plat::kModCtrl)) << "a stock key goes on to the focused control";
    EXPECT_FALSE(s.PressKey('B', plat::kModCtrl)) << "a key only the settings name is no hot key";
  }
}

} // namespace hot_key_windows_test
