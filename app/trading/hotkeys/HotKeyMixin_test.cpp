/*
 * Checks the key command table, the loader's price texts, and how the component guards, loads and
 * sends, with a recording host in place of a real window. The host turns each operation into a
 * short line of text, so a test can compare what was called, with which values and in what order.
 * Tests that press a key first store a template and write the key's switches to the settings, then
 * fire a command, button or keystroke. The switches are read at the press, so they must be written
 * before it.
 */
#include "app/trading/hotkeys/HotKeyMixin.h"

#include <cmath>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A window that writes down what the component asks of it.
class MixinRecordingHost : public HotKeyMixin {
public:
  explicit MixinRecordingHost(bool stock) : HotKeyMixin(stock) {}
  // The two queries, this one and GetHotKeySecurity, leave no entry in calls, so the expected
  // lists hold just what was done to the window.
  bool MayUseHotKeys() override { return mayUse; }
  void SetHotKeySide(int side) override { calls.push_back("side " + std::to_string(side)); }
  void SetHotKeyQuantity(int q) override { calls.push_back("quantity " + std::to_string(q)); }
  void SetHotKeyMaxShowMinQuantity(int m, int q) override {
    calls.push_back("maxshow " + std::to_string(m) + " minqty " + std::to_string(q));
  }
  const Security *GetHotKeySecurity() override { return security; }
  void SetHotKeyPrice(const std::string &p) override { calls.push_back("price " + p); }
  void SetHotKeyOB(bool on) override { calls.push_back(on ? "ob on" : "ob off"); }
  void SetHotKeyRoute(const std::string &r) override { calls.push_back("route " + r); }
  void SetHotKeyStrategy(const std::string &s) override { calls.push_back("strategy " + s); }
  void SetHotKeyAccount(const std::string &a) override { calls.push_back("account " + a); }
  void SetHotKeyTimeInForce(const std::string &t) override { calls.push_back("tif " + t); }
  void SetHotKeyCustomerExtra(const std::string &e) override { calls.push_back("extra " + e); }
  void SetHotKeyOpenClose(char c) override {
    // A zero letter is written as the digit 0; put in as a character it would be an invisible zero
    // byte in the recorded text.
    calls.push_back(std::string("openclose ") + (c ? std::string(1, c) : "0"));
  }
  bool SendHotKeyOrder(const std::string &key) override {
    calls.push_back("send " + key);
    return true;
  }
  void ShowHotKeyError(const std::string &text, const std::string &caption) override {
    calls.push_back("box " + caption + ": " + text);
  }
  // Opens the protected flag to the tests.
  bool ItemsLoaded() const { return m_bHotKeyItemsLoaded; }

  // The defaults describe a window that accepts hot keys and shows no security; a test changes
  // what its case needs.
  bool mayUse = true;
  const Security *security = nullptr;
  std::vector<std::string> calls;
};

// A non-null pointer to stand for a shown security, made from the variable's own address. The
// loader just compares it with null, and it must not be dereferenced, as no Security lives there.
const Security *const kSomeSecurity = reinterpret_cast<const Security *>(&kSomeSecurity);

// Walks the whole table both ways, then pins single entries by number.
TEST(HotKeyCommandsTest, The84CommandsTheirIdsAndKeystrokes) {
  const auto &table = HotKeyAccelerators();
  std::set<int> ids;
  std::set<std::string> names;
  for (const HotKeyCommand &c : table) {
    ids.insert(c.id);
    names.insert(c.name);
    EXPECT_EQ(HotKeyNameOfCommand(c.id), c.name);
    // The search returns the first match, so two entries with the same key and modifier would give
    // the earlier id here and fail for the later one.
    EXPECT_EQ(HotKeyCommandOfKey(c.virtualKey, c.modifier), c.id) << c.name;
  }
  // The sets drop duplicates, so a full count proves that no id and no name occurs twice.
  EXPECT_EQ(ids.size(), 84u);
  EXPECT_EQ(names.size(), 84u);
  struct Case {
    int id;
    const char *name;
    HotKeyModifier modifier;
    int vk;
  };
  // The rows sit at the ends of the runs, where a wrong start or length shows: ALTG at 20271 and
  // ALTH at 20273 pin the gap, F9 at 21177 and F10 at 21260 the jump between the two function-key
  // runs.
  const Case cases[] = {
      {20265, "ALTA", HotKeyModifier::kAlt, 'A'},   {20271, "ALTG", HotKeyModifier::kAlt, 'G'},
      {20273, "ALTH", HotKeyModifier::kAlt, 'H'},   {20291, "ALTZ", HotKeyModifier::kAlt, 'Z'},
      {20292, "ALT0", HotKeyModifier::kAlt, '0'},   {20301, "ALT9", HotKeyModifier::kAlt, '9'},
      {21169, "F1", HotKeyModifier::kNone, 112},    {21177, "F9", HotKeyModifier::kNone, 120},
      {21178, "CTRL0", HotKeyModifier::kCtrl, '0'}, {21187, "CTRL9", HotKeyModifier::kCtrl, '9'},
      {21188, "CTRLA", HotKeyModifier::kCtrl, 'A'}, {21213, "CTRLZ", HotKeyModifier::kCtrl, 'Z'},
      {21260, "F10", HotKeyModifier::kNone, 121},   {21262, "F12", HotKeyModifier::kNone, 123},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HotKeyNameOfCommand(c.id), c.name);
    EXPECT_EQ(HotKeyCommandOfKey(c.vk, c.modifier), c.id);
  }
  // With no name for this id, the dispatcher returns before it reads any setting.
  EXPECT_EQ(HotKeyNameOfCommand(kOptionCrossOrderCommand), "");
  EXPECT_EQ(HotKeyCommandOfKey('A', HotKeyModifier::kNone), 0);
  EXPECT_EQ(HotKeyCommandOfKey(124, HotKeyModifier::kNone), 0); // F13
  // Windows load the table by its resource id; the program has no other.
  EXPECT_EQ(LoadHotKeyAcceleratorTable(kHotKeyAcceleratorTable), &table);
  for (const int other : {0, 2, 4, 5})
    EXPECT_EQ(LoadHotKeyAcceleratorTable(other), nullptr) << other;
}

TEST(HotKeyCommandsTest, KeystrokesTranslateOnlyWithTheirExactModifiers) {
  struct Case {
    int vk;
    bool ctrl, alt, shift;
    int command;
    const char *what;
  };
  // Alt+7 is 20292 + 7 = 20299 and F12 is 21260 + 2 = 21262. The rows expecting 0 miss in
  // different ways: no modifier on a letter, two modifiers at once, Ctrl or Shift on a function
  // key, and a key past F12.
  const Case cases[] = {
      {'A', true, false, false, 21188, "Ctrl+A"}, {'A', false, true, false, 20265, "Alt+A"},
      {'7', false, true, false, 20299, "Alt+7"},  {112, false, false, false, 21169, "F1"},
      {123, false, false, false, 21262, "F12"},   {'A', false, false, false, 0, "A alone"},
      {'A', true, true, false, 0, "Ctrl+Alt+A"},  {'A', true, false, true, 0, "Ctrl+Shift+A"},
      {116, true, false, false, 0, "Ctrl+F5"},    {112, false, false, true, 0, "Shift+F1"},
      {124, false, false, false, 0, "F13"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HotKeyCommandOfKeystroke(c.vk, c.ctrl, c.alt, c.shift), c.command);
  }
}

class HotKeyMixinTest : public ::testing::Test {
protected:
  // The test framework makes a new fixture object for each test, so each one also gets its own
  // TempDir.
  testkit::TempDir m_dir{true};

  // ASSERT_TRUE returns from the function it stands in, which must therefore return void. A failed
  // store is reported and ends this helper, but the calling test runs on.
  static void Store(const std::string &key, const NewOrderRequest &r) { ASSERT_TRUE(WriteHotKeyRecord(key, r)); }
  // A market order, so its price text is MKT even for a host that shows no security.
  static NewOrderRequest BuyTemplate() {
    NewOrderRequest r;
    r.SetSideText("BUY");
    r.SetQuantity(200);
    r.SetCustomer("ACC1");
    r.SetRoute("ARCA");
    r.SetTimeInForce("DAY");
    r.SetFlag(kReqMarket, 1);
    return r;
  }
};

// Fires commands under different settings and checks which guard answers, or whether the order is
// sent or loaded.
TEST_F(HotKeyMixinTest, TheDispatcherGuardsThenLoadsOrSends) {
  // ALTH is command 20273, the id that the rows use, apart from the last one.
  Store("ALTH", BuyTemplate());
  struct Case {
    const char *name;
    bool stockWindow;
    bool mayUse;
    const char *type;     // nullptr: absent
    const char *disabled; // nullptr: absent
    const char *loadOnly; // nullptr: absent
    int command;
    std::vector<std::string> first; // the first calls, in order
  };
  const std::string box = "box HotKey Error: ";
  // The disabled 0 row has an empty type, which fits either kind of window, so the option window
  // sends. In the load-only row just the first two calls are listed, though the loader makes more.
  const Case cases[] = {
      {"absent settings send", true, true, nullptr, nullptr, nullptr, 20273, {"send ALTH"}},
      {"window refusing hot keys", true, false, nullptr, nullptr, nullptr, 20273, {}},
      {"option key in a stock window",
       true,
       true,
       "is_Option",
       nullptr,
       nullptr,
       20273,
       {box + "Hotkey is not for Stocks."}},
      {"stock key in an option window",
       false,
       true,
       "is_Stock",
       nullptr,
       nullptr,
       20273,
       {box + "Hotkey is not for Options."}},
      {"disabled", true, true, "is_Stock", "1", nullptr, 20273, {box + "HotKey is disabled."}},
      {"disabled 2 is not disabled", true, true, "is_Stock", "2", nullptr, 20273, {"send ALTH"}},
      {"disabled 0", false, true, "", "0", "0", 20273, {"send ALTH"}},
      {"load only loads, sends nothing", true, true, nullptr, nullptr, "1", 20273, {"side 0", "quantity 200"}},
      {"the menu's command is no hot key", true, true, nullptr, nullptr, nullptr, 20272, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each row writes the three settings again, with an empty text for null, so that nothing
    // carries over from the row before.
    auto put = [](const char *section, const char *value) {
      if (value)
        dov::WriteIniString(section, "ALTH", value);
      else
        dov::WriteIniString(section, "ALTH", "");
    };
    put("HotKeyType", c.type);
    put("HotKeyDisabled", c.disabled);
    put("HotKeyLoadOnly", c.loadOnly);
    MixinRecordingHost host(c.stockWindow);
    host.mayUse = c.mayUse;
    host.OnHotKeyCommand(c.command);
    // A fatal check, because the range below would run past the end of a shorter list.
    ASSERT_GE(host.calls.size(), c.first.size());
    EXPECT_EQ(std::vector<std::string>(host.calls.begin(), host.calls.begin() + c.first.size()), c.first);
    // A refusal, a box or a send must be the whole record; a load is compared by its opening calls
    // alone.
    if (c.first.empty() || c.first.front().starts_with("box") || c.first.front().starts_with("send"))
      EXPECT_EQ(host.calls.size(), c.first.size());
    // Looks through the complete record, so that a load followed by a send would fail even though
    // its first calls match.
    for (const std::string &call : host.calls)
      EXPECT_TRUE(!call.starts_with("send") || c.first.front().starts_with("send")) << call;
  }
}

// Fires the button path with the same kinds of setting, always in a stock window.
TEST_F(HotKeyMixinTest, AButtonPressPassesTheKeyboardGuards) {
  Store("ALTB", BuyTemplate());
  struct Case {
    const char *name;
    bool mayUse;
    const char *type;
    const char *disabled;
    const char *loadOnly;
    const char *key;
    const char *first; // nullptr: nothing at all
  };
  // Two rows expect silence: a window that refuses hot keys shows no box, and an empty key is
  // dropped before any setting is read.
  const Case cases[] = {
      {"sends", true, "", "0", "0", "ALTB", "send ALTB"},
      {"disabled", true, "", "1", "0", "ALTB", "box HotKey Error: HotKey is disabled."},
      {"an option key in a stock window", true, "is_Option", "0", "0", "ALTB",
       "box HotKey Error: Hotkey is not for Stocks."},
      {"the window refuses hot keys", false, "", "0", "0", "ALTB", nullptr},
      {"load only", true, "", "0", "1", "ALTB", "side 0"},
      {"a caption no button shows", true, "", "0", "0", "", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::WriteIniString("HotKeyType", "ALTB", c.type);
    dov::WriteIniString("HotKeyDisabled", "ALTB", c.disabled);
    dov::WriteIniString("HotKeyLoadOnly", "ALTB", c.loadOnly);
    MixinRecordingHost host(true);
    host.mayUse = c.mayUse;
    host.OnHotKeyButton(c.key);
    // Null means that not even an error box may appear, which is why the whole record must be
    // empty.
    if (!c.first) {
      EXPECT_TRUE(host.calls.empty());
      continue;
    }
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.front(), c.first);
    if (std::string(c.first).starts_with("box"))
      EXPECT_EQ(host.calls.size(), 1u);
  }
}

// Follows one full template through the loader in an option window, then a changed one in a stock
// window.
TEST_F(HotKeyMixinTest, TheLoaderCopiesTheTemplateIntoTheWindow) {
  NewOrderRequest r;
  r.SetSideText("SSHRT EXEMPT");
  r.SetQuantity(500);
  r.SetRoute("DOVMASTER");
  r.SetCustomer("ACC9");
  r.SetTimeInForce("OC");
  r.SetOtherItems("ZX-1");
  // This 0 comes out as maxshow 0 in the expected list, while the minimum, which is not set, comes
  // out as -1.
  r.SetOrderTextField8("0");
  r.SetOpenClose('C');
  r.SetFlag(kReqOB, 1);
  // Cents must be 0 here for the percent to be used; with the security set below, 0.5 gives
  // LAST%+0.50.
  SetHotKeyPriceFields(r, {.base = 'L', .cents = 0, .percent = 0.5, .stop = 0});
  Store("CTRL7", r);
  // Without this switch the command would send the order and the loader would not run.
  dov::WriteIniString("HotKeyLoadOnly", "CTRL7", "1");
  MixinRecordingHost option(false);
  option.security = kSomeSecurity;
  // CTRL7 is 21178 + 7 = 21185.
  option.OnHotKeyCommand(21185);
  // The order of the entries is part of the check. The strategy is called with an empty text
  // because the route ends in MASTER while no strategy is stored for CTRL7 yet.
  const std::vector<std::string> expected = {"side 2",          "quantity 500", "price LAST%+0.50",    "ob on",
                                             "route DOVMASTER", "strategy ",    "maxshow 0 minqty -1", "account ACC9",
                                             "tif IOC",         "extra ZX-1",   "openclose C"};
  EXPECT_EQ(option.calls, expected);
  EXPECT_TRUE(option.ItemsLoaded()) << "a max show of 0 counts";

  // In a stock window the open/close operation is never called; a route
  // not ending with MASTER never touches the strategy.
  r.SetRoute("ARCA");
  Store("CTRL7", r);
  // With a strategy now stored, its absence from the calls shows that the route holds it back and
  // not an empty setting.
  dov::WriteIniString("HotKeyStrategy", "CTRL7", "VWAP");
  MixinRecordingHost stock(true);
  // Called directly, so neither the guards nor the load-only switch play a part.
  stock.LoadHotKeyOrder("CTRL7");
  for (const std::string &call : stock.calls) {
    EXPECT_FALSE(call.starts_with("openclose")) << call;
    EXPECT_FALSE(call.starts_with("strategy")) << call;
  }
}

TEST_F(HotKeyMixinTest, LoaderPriceTexts) {
  struct Case {
    const char *name;
    uint32_t flags;
    HotKeyPriceFields price;
    bool security;
    const char *text;
  };
  // NaN is unequal to 0, so it takes the percent branch and prints as +nan.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The last two rows carry a stop but expect an empty text, which shows that the suffix is not
  // added without a base. The market rows need no security.
  const Case cases[] = {
      {"market", kReqMarket, {}, false, "MKT"},
      {"market on close", kReqMarket | kReqMarketOnClose, {}, false, "MKT CLO"},
      {"bid two cents up, stop", 0, {.base = 'B', .cents = 2, .percent = 0, .stop = 1}, true, "BID+2 STP"},
      {"ask down three", 0, {.base = 'A', .cents = -3, .percent = 0, .stop = 0}, true, "ASK-3"},
      {"midpoint", 0, {.base = 'I', .cents = 0, .percent = 0, .stop = 0}, true, "MID"},
      {"cents win over percent", 0, {.base = 'L', .cents = 1, .percent = 0.5, .stop = 0}, true, "LAST+1"},
      {"percent below", 0, {.base = 'L', .cents = 0, .percent = -1.25, .stop = 0}, true, "LAST%-1.25"},
      {"a percent that is no number counts", 0, {.base = 'B', .cents = 0, .percent = nan, .stop = 0}, true, "BID%+nan"},
      {"no security: no relative price", 0, {.base = 'B', .cents = 2, .percent = 0, .stop = 1}, false, ""},
      {"unknown base letter", 0, {.base = 'X', .cents = 2, .percent = 0, .stop = 1}, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewOrderRequest r;
    r.SetFlag(c.flags, 1);
    SetHotKeyPriceFields(r, c.price);
    EXPECT_EQ(HotKeyLoaderPriceText(r, c.security), c.text);
  }
}

// Checks that a load without a usable record ends in one box and no other call on the host.
TEST_F(HotKeyMixinTest, LoadOnlyWithoutATemplateLeavesTheTicketAndSaysSo) {
  dov::WriteIniString("HotKeyLoadOnly", "F3", "1");
  // Both stored texts must count as no order.
  for (const char *stored : {"", "0011"}) {
    SCOPED_TRACE(stored);
    dov::WriteIniString("HotKey", "F3", stored);
    MixinRecordingHost host(false);
    // F3 is 21169 + 3 - 1 = 21171.
    host.OnHotKeyCommand(21171);
    // Comparing the whole list proves that price, route and account were not cleared before the
    // box came up.
    EXPECT_EQ(host.calls, std::vector<std::string>{"box HotKey Error: No order is programmed for HotKey F3."});
  }
}

} // namespace
// A window whose hot-key send closes it: the window set deletes it at once.
class MixinClosingHost : public MixinRecordingHost {
public:
  MixinClosingHost() : MixinRecordingHost(false) {}
  bool SendHotKeyOrder(const std::string &) override {
    // The object must come from new, and nothing of it may be used after this line. Its
    // destruction releases the life token, which is how RunHotKeyKeystroke, still on the stack,
    // learns that the window is gone.
    delete this;
    return true;
  }
};

// Covers the three outcomes of a keystroke: run, not in the table, and window gone.
TEST_F(HotKeyMixinTest, AKeystrokeRunsItsCommandAndTellsAWindowItClosed) {
  Store("CTRLB", BuyTemplate());
  MixinRecordingHost host(false);
  const HotKeyMixin::HotKeyKeystroke ran = host.RunHotKeyKeystroke('B', true, false, false);
  EXPECT_EQ(ran.outcome, HotKeyMixin::HotKeyKeystroke::kRan);
  // The outcome carries the key's name, built from the keystroke, for the window to look up.
  EXPECT_EQ(ran.name, "CTRLB");
  EXPECT_EQ(host.calls, std::vector<std::string>{"send CTRLB"});

  host.calls.clear();
  EXPECT_EQ(host.RunHotKeyKeystroke('B', true, false, true).outcome, HotKeyMixin::HotKeyKeystroke::kNotHotKey);
  EXPECT_EQ(host.RunHotKeyKeystroke(116, true, false, false).outcome, HotKeyMixin::HotKeyKeystroke::kNotHotKey);
  EXPECT_TRUE(host.calls.empty()) << "keys outside the table run nothing";

  // A plain pointer on purpose: the send deletes the object, so an owning pointer would delete it
  // a second time.
  auto *closing = new MixinClosingHost;
  EXPECT_EQ(closing->RunHotKeyKeystroke('B', true, false, false).outcome, HotKeyMixin::HotKeyKeystroke::kGone);
}

} // namespace qel
