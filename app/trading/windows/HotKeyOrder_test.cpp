/*
 * Drives the hot-key dialog on a fake window surface and checks that the host's key map, the ini
 * settings and the list rows agree after each click. A test puts its settings and templates in
 * place, calls Open, fills the form through PickKey, Choose or FillStockBuy, clicks a button and
 * reads the results. Open has to come before those helpers, because they work on the surface it
 * stores. Message boxes land in the fake prompt, where their text is compared word for word.
 */
#include "app/trading/windows/HotKeyOrder.h"

#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using C = CHotKeyOrder;
using L = HotKeyOrderList;

// Answers the dialog with fixed data and keeps what the dialog changes where a test can read it.
// The route lists hold entries the dialog is expected to leave out, so the filter has something to
// work on.
class HotKeyDialogHost : public HotKeyOrderHost {
public:
  HotKeyMap &HotKeys() override { return keys; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  std::vector<std::string> StockRouteNames() override { return {"DEFAULT", "EDGX", "NSDQ", "DOVMASTER", "Ping-A", ""}; }
  std::vector<std::string> OptionRouteNames() override { return {"DEFAULT", "CBOE", ""}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  // DEFAULT becomes NSDQ and any other route stays itself, so EDGX is its own destination when the
  // max show and minimum quantity boxes follow it.
  std::string ResolveDestination(const std::string &route) override { return route == "DEFAULT" ? "NSDQ" : route; }
  // Any account is found. The 'A' returned here is the capacity the save test expects in the
  // stored template.
  Customer FindOrAddKtwCustomer(const std::string &account) override {
    customersAsked.push_back(account);
    return {'A', "DLV"};
  }
  std::string GetBranch() override { return "BR1"; }
  std::string LogonBranch() override { return "BR1"; }
  std::string TraderId() override { return "TRD"; }
  // One template per branch: BR1_JOE belongs to the logon branch BR1, BR2_ANN does not. SLICER's
  // MaxShow type is the one rule 14 refuses for market orders.
  std::vector<StrategyTemplateInfo> StrategyTemplates() override {
    return {{"SLICER", "MaxShow", "BR1_JOE"}, {"VWAP1", "VWAP", "BR2_ANN"}};
  }
  bool HideAwayBranchStrategies() override { return hideAway; }
  void ReloadHotKeyButtons() override { ++reloads; }

  HotKeyMap keys;
  std::vector<std::string> customersAsked;
  bool hideAway = false;
  int reloads = 0;
};

// Members are built in the order declared: the loop needs the clock from env, and the prompt
// service needs the prompt inside fakes. The dialog works on fakes and host, so the destructor
// body closes it before the members go away.
class HotKeyOrderTest : public ::testing::Test {
public:
  // Confirmation is switched off so a plain Save opens no modal warning. The one test that wants
  // the warning writes 1 before it opens the dialog.
  HotKeyOrderTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniInt("Input", "HotKeyConfirm", 0);
  }
  ~HotKeyOrderTest() override {
    // A test may have closed the window itself, and the self-deleting dialog is then gone while
    // m_dialog still holds the old address. The pointer is therefore only compared with null, and
    // the surface tells whether there is still something to close.
    if (m_dialog && m_surface && !m_surface->destroyed())
      m_surface->CloseBox();
  }

  // The dialog deletes itself when it closes, so nobody else may delete the pointer. A second Open
  // overwrites both pointers, so the earlier dialog has to be closed first, as the loop over the
  // rules does.
  plat::FakeSurface &Open() {
    m_dialog = new CHotKeyOrder(fakes.services, host);
    m_dialog->SetAutoDelete(true);
    EXPECT_TRUE(m_dialog->Create());
    m_surface = fakes.dialogs.OpenSurface(C::kIdd);
    return *m_surface;
  }
  CHotKeyOrder &Dialog() { return *m_dialog; }

  // An empty suffix leaves the suffix box as it is, which suits F-keys. The saved key is the two
  // texts joined: "ALT" and "B" give "ALTB".
  void PickKey(const std::string &prefix, const std::string &suffix) {
    plat::FakeSurface &s = *m_surface;
    s.SetFocus(C::kPrefix); // the lists fill on their first focus
    s.SetFocus(C::kSuffix);
    Choose(C::kPrefix, prefix);
    if (!suffix.empty())
      Choose(C::kSuffix, suffix);
  }
  // Picks the first entry whose text matches exactly, so tests need not know list positions. A
  // missing entry fails the test but does not stop it, and the box then keeps its old choice.
  void Choose(int id, const std::string &text) {
    plat::FakeSurface &s = *m_surface;
    for (int i = 0; i < s.GetCount(id); ++i) {
      if (s.GetItemText(id, i) == text)
        return s.Choose(id, i);
    }
    ADD_FAILURE() << "no entry " << text << " in " << id;
  }
  // A buy of 300 ACC1 through EDGX at the bid, a stock template for ALTB.
  void FillStockBuy() {
    plat::FakeSurface &s = *m_surface;
    PickKey("ALT", "B");
    // The type is clicked before the route is chosen, because a switch of security type puts the
    // route back to DEFAULT.
    s.Click(C::kStock);
    // One click therefore turns load-only off. Left on, it would skip the rules for side,
    // quantity, price, customer and route.
    s.Click(C::kLoadOnlyCheck); // Clear leaves it checked
    s.Click(C::kBuy);
    s.Type(C::kQuantityEdit, "300");
    s.Click(C::kBid);
    s.Type(C::kAccountCombo, "ACC1");
    Choose(C::kRouteCombo, "EDGX");
  }
  // The most recent box, from whatever step raised it. A test that must show that no new box came
  // up has to clear the prompt first.
  std::string LastBox() const { return fakes.prompt.last().text; }

  testkit::StationEnv env;
  testkit::TempDir m_dir{true};
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService m_prompt{fakes.prompt};
  HotKeyDialogHost host;
  CHotKeyOrder *m_dialog = nullptr;
  plat::FakeSurface *m_surface = nullptr;
};

// Seeds one template in the host's map and its extras in the settings before Open, then checks the
// row built from both and the state of the empty form.
TEST_F(HotKeyOrderTest, OpensWithTheTemplatesAndAClearForm) {
  NewOrderRequest r;
  r.SetSideText("SL");
  r.SetQuantity(100);
  // Both flags together give the price text "MKT CLO" in the row.
  r.SetFlag(kReqMarket | kReqMarketOnClose, 1);
  host.keys["F5"].request = std::make_unique<NewOrderRequest>(r);
  host.keys["F5"].securityType = 1;
  dov::WriteIniString("HotKeyDescription", "F5", "close out");
  dov::WriteIniString("HotKeyLoadOnly", "F5", "1");
  dov::WriteIniInt("Input", "ShowExtraCustomerField", 0);
  plat::FakeSurface &s = Open();
  EXPECT_EQ(s.GetTitle(), "Hot Keys");
  ASSERT_EQ(Dialog().List().RowCount(), 1);
  const L::Row &row = Dialog().List().RowAt(0);
  EXPECT_EQ(row[L::kKey], "F5");
  EXPECT_EQ(row[L::kInstr], "SL");
  EXPECT_EQ(row[L::kQuantity], "100");
  EXPECT_EQ(row[L::kPrice], "MKT CLO");
  EXPECT_EQ(row[L::kSecurityType], "Stock");
  EXPECT_EQ(row[L::kDescription], "close out");
  // No HotKeyDisabled setting was written for F5, so a missing entry counts as enabled.
  EXPECT_EQ(row[L::kDisabled], "Enabled");
  EXPECT_EQ(row[L::kLoadOnly], "Load");
  EXPECT_FALSE(s.IsVisible(C::kExtraEdit));
  // The list's columns as layout "HotKeyOrder" keeps them.
  EXPECT_EQ(dov::GetIniString("HotKeyOrder", "Quantity", ""), "2;70;1;0;;0;");
  // Column 2 is Quantity. The new width is stored at once and changes only the second field:
  // "2;70;1;0;;0;" becomes "2;90;1;0;;0;".
  Dialog().List().OnListEvent({.kind = plat::ListEvent::kWidthChanged, .column = 2, .value = 90});
  EXPECT_EQ(dov::GetIniString("HotKeyOrder", "Quantity", ""), "2;90;1;0;;0;");
  EXPECT_EQ(s.GetCheck(C::kLoadOnlyCheck), plat::kBstChecked);
  EXPECT_EQ(s.GetText(C::kAccountCombo), "ACC1");
  std::vector<std::string> routes;
  for (int i = 0; i < s.GetCount(C::kRouteCombo); ++i)
    routes.push_back(s.GetItemText(C::kRouteCombo, i));
  // The host offers both "Ping-A" and an empty name among its stock routes, and neither may reach
  // the combo.
  EXPECT_EQ(std::count(routes.begin(), routes.end(), "Ping-A"), 0);
  EXPECT_EQ(std::count(routes.begin(), routes.end(), ""), 0);
}

// Every case starts from the same complete stock buy and spoils it in one respect, so the box that
// appears belongs to the rule under test. Pairs of cases sit on both sides of a limit, such as 20
// and 21 characters for the customer.
TEST_F(HotKeyOrderTest, TheFourteenRulesInTheirOrder) {
  // The change runs after FillStockBuy and before Save. A focus of 0 means the focus is not
  // checked.
  struct Case {
    const char *name;
    std::function<void(HotKeyOrderTest &)> change; // applied to a complete stock buy
    const char *text;                              // nullptr: saved
    int focus;
  };
  auto surface = [](HotKeyOrderTest &t) -> plat::FakeSurface & { return *t.m_surface; };
  const Case cases[] = {
      {"complete", [](HotKeyOrderTest &) {}, nullptr, 0},
      {"1 no prefix", [&](HotKeyOrderTest &t) { t.Choose(C::kPrefix, " "); }, "Missing hot key prefix.", C::kPrefix},
      {"2 no suffix", [&](HotKeyOrderTest &t) { t.Choose(C::kSuffix, " "); }, "Missing hot key suffix.", C::kSuffix},
      {"2 an F-key needs none",
       [&](HotKeyOrderTest &t) {
         // The blank suffix that fails for ALT in the case above passes here, because F3 is a
         // complete key by itself.
         t.Choose(C::kPrefix, "F3");
         t.Choose(C::kSuffix, " ");
       },
       nullptr, 0},
      {"3 no security type", [&](HotKeyOrderTest &t) { surface(t).SetCheck(C::kStock, plat::kBstUnchecked); },
       "Security Type NOT selected.", C::kStock},
      {"4 option without open or close", [&](HotKeyOrderTest &t) { surface(t).Click(C::kOption); },
       "Missing Open/Close.", C::kOpen},
      {"5 load only skips the rest",
       [&](HotKeyOrderTest &t) {
         // The form has load-only off, so this click turns it on. The three lines below would
         // break rules 6, 7 and 9 if those were still applied.
         surface(t).Click(C::kLoadOnlyCheck);
         surface(t).SetCheck(C::kBuy, plat::kBstUnchecked);
         surface(t).Type(C::kQuantityEdit, "");
         surface(t).Type(C::kAccountCombo, "");
       },
       nullptr, 0},
      {"6 no side", [&](HotKeyOrderTest &t) { surface(t).SetCheck(C::kBuy, plat::kBstUnchecked); },
       "Missing Instruction.", 0},
      {"7 quantity 0", [&](HotKeyOrderTest &t) { surface(t).Type(C::kQuantityEdit, "0"); }, "Invalid Quantity.",
       C::kQuantityEdit},
      {"7 quantity no number", [&](HotKeyOrderTest &t) { surface(t).Type(C::kQuantityEdit, "ABC"); },
       "Invalid Quantity.", C::kQuantityEdit},
      {"8 no price", [&](HotKeyOrderTest &t) { surface(t).SetCheck(C::kBid, plat::kBstUnchecked); }, "Missing price.",
       C::kMarket},
      {"9 no account", [&](HotKeyOrderTest &t) { surface(t).Type(C::kAccountCombo, "  "); }, "Missing Customer.",
       C::kAccountCombo},
      {"10 twenty characters pass",
       [&](HotKeyOrderTest &t) { surface(t).Type(C::kAccountCombo, "A234567890123456789B"); }, nullptr, 0},
      {"10 twenty-one do not", [&](HotKeyOrderTest &t) { surface(t).Type(C::kAccountCombo, "A234567890123456789BC"); },
       "Maximum Customer length exceeded.", C::kAccountCombo},
      {"11 a full stop", [&](HotKeyOrderTest &t) { surface(t).Type(C::kAccountCombo, "ACC.1"); },
       "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       C::kAccountCombo},
      {"12 customer extra refused", [&](HotKeyOrderTest &t) { surface(t).Type(C::kExtraEdit, "X<Y"); },
       "Invalid Customer Extra is entered.  Customer Extra may only contain letters, numbers, spaces, underscores, "
       "period, and dashes.",
       C::kExtraEdit},
      {"13 no route",
       [&](HotKeyOrderTest &t) {
         // Selection and text are both emptied, so neither can supply a route.
         surface(t).SetCurSel(C::kRouteCombo, -1);
         surface(t).SetText(C::kRouteCombo, "");
       },
       "No route selected.", C::kRouteCombo},
      {"14 market with a max-show strategy",
       [&](HotKeyOrderTest &t) {
         // The route comes first because the strategy list shows only for a MASTER route. Market
         // price together with SLICER, a MaxShow template, is the refused pair.
         t.Choose(C::kRouteCombo, "DOVMASTER");
         surface(t).Click(C::kMarket);
         t.Choose(C::kStrategyCombo, "SLICER");
       },
       "Max Show strategy not allowed for Market Orders.", C::kStrategyCombo},
      {"14 last with the same strategy passes",
       [&](HotKeyOrderTest &t) {
         t.Choose(C::kRouteCombo, "DOVMASTER");
         // The only difference from the case before is Last in place of Market, which shows that
         // the price choice triggers the rule and not the strategy alone.
         surface(t).Click(C::kLast);
         t.Choose(C::kStrategyCombo, "SLICER");
       },
       nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture, so a template saved by an earlier case would upset the size
    // checks below.
    host.keys.clear();
    plat::FakeSurface &s = Open();
    FillStockBuy();
    c.change(*this);
    // Boxes raised while the form was filled are dropped, so what is left comes from Save.
    fakes.prompt.Clear();
    s.Click(C::kSave);
    if (c.text) {
      EXPECT_EQ(LastBox(), c.text);
      EXPECT_EQ(fakes.prompt.last().caption, "QEL");
      EXPECT_TRUE(host.keys.empty());
      if (c.focus)
        EXPECT_EQ(s.GetFocus(), c.focus);
      // Only case 5 empties the quantity, and that one is saved. In a failing case an empty box
      // here would mean the form had been cleared.
      EXPECT_EQ(s.GetText(C::kQuantityEdit).empty(), false) << "a failed rule keeps the form";
    } else {
      EXPECT_TRUE(fakes.prompt.shown().empty()) << LastBox();
      EXPECT_EQ(host.keys.size(), 1u);
    }
    // Closed before the next Open replaces the pointers, since the destructor can close only the
    // last dialog.
    s.CloseBox();
  }
}

// Follows one save into all its targets: the template in memory, the ini record, the side
// settings, the old button and the list. A second save of the same key then has to replace the row
// and not add one.
TEST_F(HotKeyOrderTest, SaveFillsTheTemplateTheSettingsAndOneRowPerKey) {
  dov::WriteIniInt("Input", "HotKeyConfirm", 1);
  // A button for the key about to be saved. Since ALTB is new to the map, the save has to remove
  // it and have the host reload its buttons once.
  dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;BUY;3|");
  plat::FakeSurface &s = Open();
  FillStockBuy();
  s.Click(C::kUp);
  s.Type(C::kCents, "2");
  s.Click(C::kStop);
  // Of these three items only ZX-1 is kept in the template's other items; M-100 and MQ-50 are
  // taken out.
  s.Type(C::kExtraEdit, " M-100 ZX-1 MQ-50 ");
  // The order is for 300, so a max show of 100 is kept, while the minimum of 400 below is larger
  // than the order and is dropped with a box.
  s.Type(C::kMaxShowEdit, "100");
  s.Type(C::kMinQuanEdit, "400");
  s.Type(C::kDescriptionEdit, "bid up two");
  s.Click(C::kDisable);
  // Queued before Save because the warning is modal: it runs inside the click, and the script is
  // the only chance to answer it.
  fakes.dialogs.QueueScript([](plat::FakeSurface &w, plat::CDialogModel &) {
    EXPECT_EQ(w.GetText(CHotKeyOrderMessageBox::kText), CHotKeyOrderMessageBox::kWarning);
    w.PressKey(plat::kVkEscape);
    EXPECT_FALSE(w.modal_ended()) << "only OK closes the warning";
    w.Click(CHotKeyOrderMessageBox::kDontShow);
    w.Click(plat::kIdOk);
  });
  s.Click(C::kSave);
  // The don't-show box ticked in the script has turned the setting off, so the second save below
  // needs no script.
  EXPECT_EQ(dov::GetIniInt("Input", "HotKeyConfirm", -1), 0);
  EXPECT_EQ(LastBox(), "MinQuan is not saved - the MinQuan should be less than or equal to the quantity inputted.");
  ASSERT_EQ(host.keys.count("ALTB"), 1u);
  const HotKeyEntry &entry = host.keys.at("ALTB");
  EXPECT_EQ(entry.securityType, 1);
  const NewOrderRequest &r = *entry.request;
  EXPECT_EQ(r.GetSideText(), "BUY");
  EXPECT_EQ(r.GetQuantity(), 300);
  EXPECT_EQ(r.GetCustomer(), "ACC1");
  EXPECT_EQ(r.GetCapacity(), 'A');
  EXPECT_EQ(r.GetRoute(), "EDGX");
  EXPECT_EQ(r.GetBranch(), "BR1");
  EXPECT_EQ(r.GetTimeInForce(), "DAY");
  EXPECT_EQ(r.GetOtherItems(), "ZX-1");
  EXPECT_EQ(r.GetMaxShow(), "100");
  EXPECT_EQ(r.GetMinQuantity(), "");
  // Bid, two cents and stop are stored as separate fields, and the list later joins them to "BID
  // Up 2 Cents STP".
  const HotKeyPriceFields price = GetHotKeyPriceFields(r);
  EXPECT_EQ(price.base, 'B');
  EXPECT_EQ(price.cents, 2);
  EXPECT_EQ(price.stop, 1);
  EXPECT_FALSE(r.HasFlag(kReqMarket));
  // The settings: the image, the type, the description and the boxes; the
  // new stock key drops its old button.
  const std::optional<NewOrderRequest> stored = ReadHotKeyRecord("ALTB");
  // The record read back from the settings must match the template in memory image for image, or a
  // restart would load a different order.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->ToImage(), r.ToImage());
  EXPECT_EQ(dov::GetIniString("HotKeyType", "ALTB", ""), "is_Stock");
  EXPECT_EQ(dov::GetIniString("HotKeyDescription", "ALTB", ""), "bid up two");
  EXPECT_EQ(dov::GetIniString("HotKeyDisabled", "ALTB", ""), "1");
  EXPECT_EQ(dov::GetIniString("HotKeyLoadOnly", "ALTB", ""), "0");
  EXPECT_EQ(dov::GetIniString("HotKeyButtons", "PointNClick", "<none>"), "<none>");
  EXPECT_EQ(host.reloads, 1);
  ASSERT_EQ(Dialog().List().RowCount(), 1);
  EXPECT_EQ(Dialog().List().RowAt(0)[L::kPrice], "BID Up 2 Cents STP");
  EXPECT_EQ(Dialog().List().RowAt(0)[L::kDisabled], "Disabled");
  EXPECT_EQ(s.GetCheck(C::kLoadOnlyCheck), plat::kBstChecked) << "cleared after the save";

  // The same key picked again through the key boxes, without Modify: one row.
  FillStockBuy();
  // With 50 as the quantity, the max show of 100 that was fine for 300 is now too large. The
  // template is still saved, but without it.
  s.Type(C::kQuantityEdit, "50");
  s.Type(C::kMaxShowEdit, "100");
  s.Click(C::kSave);
  EXPECT_EQ(LastBox(),
            "MaxShow not saved - the MaxShow quantity should be less than or equal to the quantity inputted.");
  ASSERT_EQ(Dialog().List().RowCount(), 1);
  EXPECT_EQ(Dialog().List().RowAt(0)[L::kQuantity], "50");
  EXPECT_EQ(host.keys.at("ALTB").request->GetMaxShow(), "");
  EXPECT_EQ(dov::GetIniString("HotKeyDescription", "ALTB", ""), "bid up two") << "an empty description writes nothing";
}

// Saves a full stock template and a load-only option template, loads the first back, saves it
// unchanged, then deletes singly and all together. Deleting has to clear the settings as well as
// the map and the list.
TEST_F(HotKeyOrderTest, ModifyLoadsARowAndDeleteRemovesIt) {
  plat::FakeSurface &s = Open();
  FillStockBuy();
  s.Click(C::kLess);
  s.Type(C::kPercent, "0.5");
  s.Click(C::kSave);
  PickKey("F3", "");
  s.Click(C::kOption);
  s.Click(C::kClose);
  s.Click(C::kSave); // load only: key, type and open/close are enough
  ASSERT_EQ(Dialog().List().RowCount(), 2);
  // A reference into the map: it must not be used after F3 is deleted further down.
  const NewOrderRequest &loadOnly = *host.keys.at("F3").request;
  // The form was cleared after the first save, so no side or quantity was entered. A load-only
  // template then holds "?" and 0, with 'C' from the Close button.
  EXPECT_EQ(loadOnly.GetSideText(), "?");
  EXPECT_EQ(loadOnly.GetQuantity(), 0);
  EXPECT_EQ(loadOnly.GetOpenClose(), 'C');
  EXPECT_EQ(dov::GetIniString("HotKeyLoadOnly", "F3", ""), "1");

  fakes.prompt.Clear();
  s.Click(C::kModify);
  // Nothing is selected yet, so both buttons only show a box. The two texts differ in the final
  // full stop, and the comparison is exact.
  EXPECT_EQ(LastBox(), "Please select an order from the list before selecting 'Modify'");
  s.Click(C::kDelete);
  EXPECT_EQ(LastBox(), "Please select an order from the list before selecting 'Delete'.");

  // The test does not rely on the order of the rows, so the index is looked up by key, here and
  // again before the delete.
  const int altb = Dialog().List().RowAt(0)[L::kKey] == "ALTB" ? 0 : 1;
  Dialog().List().OnRowDoubleClick(altb, 0, false);
  EXPECT_EQ(s.GetCheck(C::kStock), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(C::kBuy), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(C::kBid), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(C::kLess), plat::kBstChecked);
  // Typed as 0.5, the percentage comes back with two decimals.
  EXPECT_EQ(s.GetText(C::kPercent), "0.50");
  EXPECT_EQ(s.GetText(C::kQuantityEdit), "300");
  EXPECT_EQ(s.GetText(C::kRouteCombo), "EDGX");
  EXPECT_EQ(s.GetItemText(C::kPrefix, s.GetCurSel(C::kPrefix)), "ALT");
  EXPECT_EQ(s.GetItemText(C::kSuffix, s.GetCurSel(C::kSuffix)), "B");
  EXPECT_EQ(s.GetCheck(C::kLoadOnlyCheck), plat::kBstUnchecked);
  // Saved again as it was loaded: the same template.
  const NewOrderRequest::Image before = host.keys.at("ALTB").request->ToImage();
  s.Click(C::kSave);
  EXPECT_EQ(host.keys.at("ALTB").request->ToImage(), before);
  EXPECT_EQ(Dialog().List().RowCount(), 2);

  Dialog().List().Select(Dialog().List().RowAt(0)[L::kKey] == "F3" ? 0 : 1);
  s.Click(C::kDelete);
  EXPECT_EQ(host.keys.count("F3"), 0u);
  EXPECT_EQ(dov::GetIniString("HotKey", "F3", "<none>"), "<none>");
  EXPECT_EQ(dov::GetIniString("HotKeyLoadOnly", "F3", "<none>"), "<none>");
  ASSERT_EQ(Dialog().List().RowCount(), 1);

  // The answer is queued before the click that asks. Cancel has to leave the remaining ALTB alone;
  // the OK after it empties everything.
  fakes.prompt.QueueAnswer(plat::kIdCancel);
  s.Click(C::kDeleteAll);
  EXPECT_EQ(LastBox(), "Are you sure you want to delete all your HotKeys?");
  EXPECT_EQ(host.keys.size(), 1u);
  fakes.prompt.QueueAnswer(plat::kIdOk);
  s.Click(C::kDeleteAll);
  EXPECT_TRUE(host.keys.empty());
  EXPECT_EQ(Dialog().List().RowCount(), 0);
  EXPECT_EQ(dov::GetIniString("HotKey", "ALTB", "<none>"), "<none>");
}

// Covers what follows from a changed choice: the type sets labels, enabled boxes, route and time
// in force, and the route decides whether strategies are offered.
TEST_F(HotKeyOrderTest, SecurityTypeSwitchesResetRouteAndTimeInForce) {
  plat::FakeSurface &s = Open();
  s.Click(C::kOption);
  EXPECT_FALSE(s.IsEnabled(C::kSellShort));
  EXPECT_FALSE(s.IsEnabled(C::kMarketOnClose));
  EXPECT_EQ(s.GetText(C::kQuantityLabel), "Contracts");
  // Route and time in force are moved off their defaults first, otherwise the reset by the Stock
  // click would not show.
  Choose(C::kRouteCombo, "CBOE");
  Choose(C::kTifCombo, "IOC");
  s.Click(C::kStock);
  EXPECT_EQ(s.GetText(C::kQuantityLabel), "Shares");
  EXPECT_EQ(s.GetText(C::kRouteCombo), "DEFAULT");
  EXPECT_EQ(s.GetText(C::kTifCombo), "DAY");
  EXPECT_FALSE(s.IsEnabled(C::kOpen));
  // A MASTER route shows the strategy list, another hides it; max show and
  // minimum quantity follow the destination.
  Choose(C::kRouteCombo, "DOVMASTER");
  EXPECT_TRUE(s.IsVisible(C::kStrategyCombo));
  Choose(C::kRouteCombo, "EDGX");
  EXPECT_FALSE(s.IsVisible(C::kStrategyCombo));
  EXPECT_TRUE(s.IsEnabled(C::kMaxShowEdit));
  EXPECT_TRUE(s.IsEnabled(C::kMinQuanEdit));
  // The changed option takes effect when the list is filled again. SLICER from BR1 stays, VWAP1
  // from BR2 goes, and with the blank entry that makes 2.
  host.hideAway = true;
  Dialog().FillStrategyList();
  EXPECT_EQ(s.GetCount(C::kStrategyCombo), 2) << "only the logon branch's template and the blank";
}

// Sends raw key messages to the dialog and follows the two key lists as they grow. A true result
// means the key was swallowed, false that it goes on to the control; several checks depend on what
// earlier keys left in the lists, so their order matters.
TEST_F(HotKeyOrderTest, KeyCapture) {
  constexpr uint32_t kSysKeyDown = 0x0104;
  plat::FakeSurface &s = Open();
  // An empty text stands for no selection, so a check never asks for entry -1.
  auto selected = [&](int id) { return s.GetCurSel(id) < 0 ? std::string() : s.GetItemText(id, s.GetCurSel(id)); };
  auto key = [&](uint32_t message, int vk) {
    return Dialog().PreTranslateMessage(plat::KeyMessage{message, vk, s.GetFocus()});
  };

  // Alt+B before the suffix list knows "B": nothing changes, swallowed.
  EXPECT_TRUE(key(kSysKeyDown, 'B'));
  EXPECT_EQ(selected(C::kPrefix), "");
  // F5 adds itself to the prefix list and hides the suffix.
  EXPECT_FALSE(key(plat::kWmKeyDown, 0x74));
  EXPECT_EQ(selected(C::kPrefix), "F5");
  EXPECT_FALSE(s.IsVisible(C::kSuffix));
  // The letter F alone adds nothing; B alone goes to the suffix list only.
  key(plat::kWmKeyDown, 'F');
  key(plat::kWmKeyDown, 'B');
  // The count of 1 proves that F added nothing, since B alone accounts for it.
  EXPECT_EQ(s.GetCount(C::kSuffix), 1);
  EXPECT_EQ(s.GetItemText(C::kSuffix, 0), "B");
  // Ctrl+B selects "B" and "CTRL" once the prefix list holds it.
  s.SetFocus(C::kPrefix);
  // Ctrl is read from the keyboard state and not from the message, so it is set only around the
  // one key and released again.
  fakes.keyboard.ctrl = true;
  key(plat::kWmKeyDown, 'B');
  fakes.keyboard.ctrl = false;
  EXPECT_EQ(selected(C::kPrefix), "CTRL");
  EXPECT_EQ(selected(C::kSuffix), "B");
  // F5 had hidden the suffix list; a prefix that needs a suffix brings it back.
  EXPECT_TRUE(s.IsVisible(C::kSuffix));
  // Alt+B now selects "ALT" and "B".
  EXPECT_TRUE(key(kSysKeyDown, 'B'));
  EXPECT_EQ(selected(C::kPrefix), "ALT");
  // F10 arrives as a system key.
  EXPECT_TRUE(key(kSysKeyDown, 0x79));
  EXPECT_EQ(selected(C::kPrefix), "F10");
  // Keys outside the table reach the control as usual.
  EXPECT_FALSE(key(plat::kWmKeyDown, plat::kVkLeft));
  EXPECT_FALSE(key(kSysKeyDown, plat::kVkLeft));
  EXPECT_TRUE(key(0x0105, 0x12)) << "Alt's own key-up is swallowed";

  // Keys with a template load it as Modify would.
  FillStockBuy();
  // Stores ALTB. The form is then clear with load-only checked, so CTRL+Q below needs no more than
  // key, type and Open.
  s.Click(C::kSave);
  PickKey("CTRL", "Q");
  s.Click(C::kOption);
  s.Click(C::kOpen);
  s.Click(C::kSave);
  fakes.keyboard.ctrl = true;
  key(plat::kWmKeyDown, 'Q');
  fakes.keyboard.ctrl = false;
  // The save had cleared the form, so Option and Open can only be checked because the key loaded
  // its template.
  EXPECT_EQ(s.GetCheck(C::kOption), plat::kBstChecked);
  EXPECT_EQ(s.GetCheck(C::kOpen), plat::kBstChecked);
  // The same Alt+B was swallowed earlier, when no template existed for it.
  EXPECT_FALSE(key(kSysKeyDown, 'B')) << "a loaded template lets the key go on";
  EXPECT_EQ(s.GetCheck(C::kStock), plat::kBstChecked);
  EXPECT_EQ(s.GetText(C::kQuantityEdit), "300");
}

} // namespace
} // namespace qel
