/*
 * Checks the layout entries twice over: first the readers and writers by themselves on literal
 * strings, then whole saves and restores over settings files. The entry tests pin field positions,
 * defaults and validity. The save and restore tests write sections with Set, run the layout
 * against a fake window port and compare what the port was asked with what the files hold
 * afterwards. One port records requests as short texts in order, so a single list comparison
 * covers both what opened and in which sequence. Another answers from a registry of window kinds
 * and keeps entries as its open windows, which lets a saved layout be followed all the way round.
 */
#include "app/document/WindowLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/ui/kernel/WindowServices.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// The length limit lies between 19 characters, accepted, and 20, rejected. A dot or slash passes
// only in a symbol that also has a dash: "BRK.B" fails where "BRK.B-U" passes. An underscore fails
// on either side of the dash.
TEST(LayoutEntryTest, PointNClickSymbols) {
  const struct {
    const char *symbol;
    bool valid;
  } cases[] = {
      {"IBM", true},
      {"BRK B", true},
      {"", false},
      {"ABCDEFGHIJKLMNOPQRS", true},
      {"ABCDEFGHIJKLMNOPQRST", false},
      {"BRK.B", false},
      {"BRK/B", false},
      {"RY-T", true},
      {"BRK.B-U", true},
      {"A/B-C", true},
      {"X*-Y&", true},
      {"AB_C", false},
      {"AB-C_", false},
      {"AB$", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsValidPointNClickSymbol(c.symbol), c.valid) << c.symbol;
}

// Fields are counted from 1: the position takes 1 to 4, the format 5, the symbol 6, and the
// integers keep their own number as index into field.
TEST(LayoutEntryTest, StockPointNClickFields) {
  // 37 fields: position, format, symbol, then 31 integers 7..37.
  std::string all = "10,20,300,400,ABCD,IBM";
  // Each integer field holds its own number, so a reader that is off by one place gives field[n]
  // != n at once.
  for (int n = 7; n <= 37; ++n)
    all += "," + std::to_string(n);
  // The second argument is only the default of field 24. Here the entry carries a 24 of its own,
  // which must win over the 1.
  StockPointNClickEntry e = ParseStockPointNClickEntry(all, 1);
  EXPECT_TRUE(e.valid);
  EXPECT_EQ(e.pos, (LayoutPosition{10, 20, 300, 400}));
  EXPECT_EQ(e.format, "ABCD");
  EXPECT_EQ(e.symbol, "IBM");
  for (int n = 7; n <= 37; ++n)
    EXPECT_EQ(e.field[n], n);

  // A rejected entry still has its fields filled in, so the defaults are checked on bad rows too.
  // In a position, -999 counts as missing just like an empty field, while "a" reads 0 and leaves
  // the entry valid.
  const struct {
    const char *value;
    int showOrders;
    bool valid;
    int field24, field27, field37;
  } cases[] = {
      // Defaults: 24 from "ShowOrders", 37 is 3, the rest 0.
      {"1,2,3,4,,IBM", 0, true, 0, 0, 3},
      {"1,2,3,4,,IBM", 1, true, 1, 0, 3},
      // A missing position field: never opened.
      {",2,3,4,,IBM", 1, false, 1, 0, 3},
      {"1,2,3", 1, false, 1, 0, 3},
      {"1,2,3,-999,,IBM", 1, false, 1, 0, 3},
      // Symbol rules.
      {"1,2,3,4,,", 1, false, 1, 0, 3},
      {"1,2,3,4,,BRK.B", 1, false, 1, 0, 3},
      // Leading digits count; no number reads 0.
      {"1x,2,3,4,,IBM,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,7abc", 1, true, 1, 0, 7},
      {"a,2,3,4,,IBM", 1, true, 1, 0, 3},
  };
  // The entry e is reused for each row, so the value in the trace is what tells a failing row from
  // the others.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    e = ParseStockPointNClickEntry(c.value, c.showOrders);
    EXPECT_EQ(e.valid, c.valid);
    EXPECT_EQ(e.field[24], c.field24);
    EXPECT_EQ(e.field[27], c.field27);
    EXPECT_EQ(e.field[37], c.field37);
  }
  // A dashed symbol takes field 33 for field 27, unless "-M" or Canadian.
  const struct {
    const char *symbol;
    int field27;
  } dashed[] = {{"AB-C", 5}, {"AB-M", 4}, {"RY-T", 4}, {"AB-V", 4}, {"ABC", 4}};
  // Only fields 27 and 33 are filled, with 4 and 5, so the result shows which of the two was read.
  // "AB-C" gives 5; "ABC" has no dash and keeps 4.
  for (const auto &c : dashed) {
    std::string value = std::string("1,2,3,4,,") + c.symbol;
    for (int n = 7; n <= 33; ++n)
      value += n == 27 ? ",4" : n == 33 ? ",5" : ",";
    EXPECT_EQ(ParseStockPointNClickEntry(value, 1).field[27], c.field27) << c.symbol;
  }

  // The three numbers after the symbol are fields 7, 8 and 9, and the first three options come out
  // in the same pattern: on, off, on. The list has 22 options even though the entry stops at field
  // 9.
  e = ParseStockPointNClickEntry("1,2,3,4,,IBM,1,0,1", 0);
  const std::vector<bool> options = e.Options();
  ASSERT_EQ(options.size(), 22u);
  EXPECT_TRUE(options[0]);
  EXPECT_FALSE(options[1]);
  EXPECT_TRUE(options[2]);
  // A text field is cut at 63 characters.
  e = ParseStockPointNClickEntry("1,2,3,4," + std::string(80, 'F') + ",IBM", 0);
  EXPECT_EQ(e.format.size(), 63u);
}

// Stricter than the point-and-click reader, which takes "1x" as 1: here "10x", "1.5" and a number
// too large for an int all become kLayoutMissing and make the entry invalid. Blanks around a
// number are allowed, so " -5" reads -5. A good position without text in field 5 is also invalid.
TEST(LayoutEntryTest, OrderBarEntriesTakeWholeNumbersOnly) {
  const struct {
    const char *value;
    bool valid;
    LayoutPosition pos;
  } cases[] = {
      {"10,20,300,80,TECH.BSK,", true, {10, 20, 300, 80}},
      {" -5, 0 ,1,2,TECH.BSK,", true, {-5, 0, 1, 2}},
      {"10,,300,80,TECH.BSK,", false, {10, kLayoutMissing, 300, 80}},
      {"10,20,300,80,,", false, {10, 20, 300, 80}},
      {"10x,20,300,80,TECH.BSK,", false, {kLayoutMissing, 20, 300, 80}},
      {"10,20,99999999999,80,TECH.BSK,", false, {10, 20, kLayoutMissing, 80}},
      {"10,20,1.5,80,TECH.BSK,", false, {10, 20, kLayoutMissing, 80}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    const OrderBarEntry e = ParseOrderBarEntry(c.value);
    // The position is compared for invalid rows as well: one bad number must not disturb the other
    // three.
    EXPECT_EQ(e.valid, c.valid);
    EXPECT_EQ(e.pos, c.pos);
  }
}

// The fields share the comma form but not the meaning: which fields must be filled, and what an
// empty one reads as, differs from kind to kind.
TEST(LayoutEntryTest, OtherCommaKinds) {
  // Empty fields do not all read alike: 5 becomes 1, while 7 and 8 become -1. The link text in
  // field 14 is cut from 40 characters to 31, shorter than the 63 of other text fields.
  const OptionPointNClickEntry o =
      ParseOptionPointNClickEntry("1,2,3,4,,QQQ,,,9,1,11,12,13," + std::string(40, 'L') + ",15,16,17,18,19");
  EXPECT_TRUE(o.valid);
  EXPECT_EQ(o.field5, 1);
  EXPECT_EQ(o.field7, -1);
  EXPECT_EQ(o.field8, -1);
  EXPECT_EQ(o.field[9], 9);
  EXPECT_EQ(o.field[10], 1);
  EXPECT_EQ(o.field[19], 19);
  EXPECT_EQ(o.linkId.size(), 31u);
  // The dot rule of the stock symbols holds for this kind too.
  EXPECT_FALSE(ParseOptionPointNClickEntry("1,2,3,4,1,QQ.Q").valid);

  // The same text goes through five readers to show which fields each needs. "1,2,3,4,S" satisfies
  // the readers that need only field 5, but not the quote watch, which also needs its symbol list
  // in 6. "1,2,3,4,,S,A" suits the analytics reader alone, since it needs 6 and 7 and has a
  // default for 5. A missing position number fails all five.
  const struct {
    const char *value;
    bool analytics, timeAndSales, chart, quoteWatch, orderBar;
  } validity[] = {
      {"1,2,3,4,S,T,U,V", true, true, true, true, true},   {"1,2,3,4", false, false, false, false, false},
      {"1,2,3,4,S", false, true, true, false, true},       {"1,2,3,4,,S,A", true, false, false, false, false},
      {"1,2,3,,S,S,S", false, false, false, false, false},
  };
  for (const auto &c : validity) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ParseAnalyticsEntry(c.value).valid, c.analytics);
    EXPECT_EQ(ParseTimeAndSalesEntry(c.value).valid, c.timeAndSales);
    EXPECT_EQ(ParseChartEntry(c.value).valid, c.chart);
    EXPECT_EQ(ParseQuoteWatchEntry(c.value).valid, c.quoteWatch);
    EXPECT_EQ(ParseOrderBarEntry(c.value).valid, c.orderBar);
  }
  // Field 5 is empty and reads 1, fields 8 and 9 are empty and read -1, and the second account
  // comes from field 10.
  const AnalyticsEntry a = ParseAnalyticsEntry("1,2,3,4,,SPX,ACC1,,,ACC2");
  EXPECT_EQ(a, (AnalyticsEntry{{1, 2, 3, 4}, 1, "SPX", "ACC1", -1, -1, "ACC2", true}));
  // The 9 in the ninth field appears nowhere in the result: the reader passes over it, and the
  // group of four starts at field 10.
  const ChartEntry ch = ParseChartEntry("1,2,3,4,IBM,T6,7,8,9,10,11,12,13");
  EXPECT_EQ(ch, (ChartEntry{{1, 2, 3, 4}, "IBM", "T6", 7, 8, {10, 11, 12, 13}, true}));
  EXPECT_EQ(ParseTimeAndSalesEntry("1,2,3,4,IBM,L1"), (TimeAndSalesEntry{{1, 2, 3, 4}, "IBM", "L1", true}));
  // The symbol list of a watch is not cut at 63; field 7 is visible.
  const std::string list(300, 'S');
  // A list of 300 characters would lose most of its symbols under the usual text limit, so it is
  // compared in full.
  const QuoteWatchEntry q = ParseQuoteWatchEntry("1,2,3,4,Tech," + list + ",0");
  EXPECT_EQ(q.symbolList, list);
  EXPECT_FALSE(q.visible);
  // With no seventh field the watch counts as visible; only the explicit 0 above hides it.
  EXPECT_TRUE(ParseQuoteWatchEntry("1,2,3,4,Tech,IBM").visible);
}

// The bar-separated kinds store the position in another order than the struct: fourth, first,
// third, second. So {10, 20, 300, 400} is written as 400|10|300|20, and reader and writer must
// agree on this or windows come back with their numbers swapped.
TEST(LayoutEntryTest, BarEntriesKeepTheirFieldOrderBothWays) {
  const PlWindowEntry full{"ACC1", {10, 20, 300, 400}, 3, 1, 2};
  EXPECT_EQ(FormatPlWindowEntry(full), "ACC1|400|10|300|20|3|1|2");
  EXPECT_EQ(ParsePlWindowEntry(FormatPlWindowEntry(full)), full);
  // Unlike the comma kinds, a short entry is filled with defaults: missing position numbers read 0
  // and the last three fields read 1, 0, 0. In the third row the middle one of those fields is 2
  // and reads 0, so it does not pass through as stored.
  const struct {
    const char *value;
    PlWindowEntry want;
  } cases[] = {
      {"ACC1", {"ACC1", {}, 1, 0, 0}},
      {"ACC1|400|10", {"ACC1", {10, 0, 0, 400}, 1, 0, 0}},
      {"GRP|1|2|3|4|2|2|5", {"GRP", {2, 4, 3, 1}, 2, 0, 5}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParsePlWindowEntry(c.value), c.want) << c.value;
  const BasketDeltaEntry delta{"SPX", {1, 2, 3, 4}};
  EXPECT_EQ(FormatBasketDeltaEntry(delta), "SPX|4|1|3|2");
  EXPECT_EQ(ParseBasketDeltaEntry("SPX|4|1|3|2"), delta);
  EXPECT_EQ(ParseBasketDeltaEntry("SPX"), (BasketDeltaEntry{"SPX", {}}));
}

// A window port that records what the layout asked, with a row for every
// layout kind (while lists is set) and every list present.
class RecordingLayoutWindows : public FakeDocumentWindows {
public:
  bool HasKind(const std::string &) const override { return lists; }
  using FakeDocumentWindows::Open;
  // The call is offered to each channel in turn. Channel returns at once when the request belongs
  // to another channel, so the order of the offers does not matter and only the matching one
  // answers.
  void OpenCall(const WindowCall &call) override {
    const std::string kind(call.Kind());
    Channel(call, kStockPointNClickLayout, [&](const std::string &key, const StockPointNClickEntry &e) {
      return Add(kind + " " + key + " " + e.symbol);
    });
    Channel(call, kOptionPointNClickLayout, [&](const std::string &key, const OptionPointNClickEntry &e) {
      return Add(kind + " " + key + " " + e.symbol);
    });
    Channel(call, kOptionAnalyticsLayout,
            [&](const std::string &key, const AnalyticsEntry &e) { return Add("Analytics " + key + " " + e.symbol); });
    Channel(call, kTimeAndSalesLayout, [&](const std::string &key, const TimeAndSalesEntry &e) {
      return Add("TimeAndSales " + key + " " + e.symbol);
    });
    Channel(call, kChartLayout,
            [&](const std::string &key, const ChartEntry &e) { return Add("Chart " + key + " " + e.symbol); });
    // The visible flag is shown as a suffix, so a watch opened with the wrong visibility fails the
    // list comparison.
    Channel(call, kStockQuoteWatchLayout, [&](const std::string &key, const QuoteWatchEntry &e) {
      return Add(kind + " " + key + " " + e.name + (e.visible ? "" : " hidden"));
    });
    // These three kinds share one entry type. Only the channel tells them apart, so the kind goes
    // into the recorded text.
    for (const LayoutChannel<OrderBarEntry> *bar : {&kStockOrderBarLayout, &kBasketOrderBarLayout, &kFxTradeLayout})
      Channel(call, *bar,
              [&](const std::string &key, const OrderBarEntry &e) { return Add(kind + " " + key + " " + e.text); });
    // The text holds just the account, so the whole entry is kept as well for tests that compare
    // position and settings.
    Channel(call, kCustomerPlLayout, [&](const std::string &, const PlWindowEntry &e) {
      plOpened.push_back(e);
      return Add("PL " + e.account);
    });
    Channel(call, kBasketDeltasLayout, [&](const std::string &, const BasketDeltaEntry &e) {
      deltasOpened.push_back(e);
      return Add("Deltas " + e.name);
    });
    // An integrated watch is known by its command number: watch i has
    // kIntegratedQuoteWatchFirstCommand + i - 1, so watch 1 is 20534.
    Channel(call, kIntegratedQuoteWatchLayout, [&](const std::string &, const IntegratedQuoteWatchEntry &e) {
      return Add("IQW " + std::to_string(e.command));
    });
    // Kinds with no saved fields: their opening is driven by flags in the profile, so there is
    // nothing to record beyond the kind.
    for (const LayoutChannel<> *single :
         {&kCurrencyQuoteWatchLayout, &kOptionQuoteWatchLayout, &kIndexQuoteWatchLayout, &kFlexPlLayout,
          &kPairsManagerLayout, &kSecurityStatusAlertsLayout, &kBookOrdersLayout, &kOptionPointNClickLiteLayout})
      Channel(call, *single, [&](const std::string &, const NoLayoutEntry &) {
        return Add(single == &kBookOrdersLayout ? std::string("Book shown") : "Single " + kind);
      });
  }
  int CloseByKind(const std::string &kind) override {
    closed.push_back(kind);
    return 0;
  }

  // Answers a call of the channel: an entry opens through open, the other
  // operations as the fixture's lists say.
  template <class Entry, class Open>
  void Channel(const WindowCall &call, const LayoutChannel<Entry> &channel, Open open) {
    // A null request means the call is for another channel, and it must be left unanswered here.
    const LayoutRequest<Entry> *request = call.RequestOf(channel);
    if (!request)
      return;
    const std::string kind = channel.text;
    // An operation that no branch below fills in is answered with this default, which says nothing
    // was opened.
    WindowAnswer<std::vector<Entry>> answer;
    if (const auto *reopened = std::get_if<LayoutOpenEntry<Entry>>(request)) {
      answer.opened = open(reopened->key, reopened->entry);
    } else if (std::holds_alternative<LayoutSlotCount>(*request)) {
      // Counts travel in code; every kind is given the same 4.
      answer = {.opened = true, .code = 4};
    } else if (std::holds_alternative<LayoutOpenWindows>(*request)) {
      // The output is a vector of the channel's own entry type, so these assignments compile only
      // for the matching type. That is why the choice is made with if constexpr and not with a
      // plain if.
      if constexpr (std::is_same_v<Entry, PlWindowEntry>) {
        // An unset list leaves the default answer, meaning the kind has no list at all. A set but
        // empty list would answer opened with code 0, which is a different case for the save.
        if (plWindows)
          answer = {.opened = true, .code = static_cast<int>(plWindows->size()), .output = *plWindows};
      } else if constexpr (std::is_same_v<Entry, BasketDeltaEntry>) {
        if (deltaWindows)
          answer = {.opened = true, .code = static_cast<int>(deltaWindows->size()), .output = *deltaWindows};
      }
      // These two kinds have no entries to hand over, so an answer with code 1 or 0 is all that
      // tells whether the window is open.
      if (kind == kCurrencyQuoteWatchLayout.text)
        answer = {.opened = true, .code = currency ? 1 : 0};
      if (kind == kBookOrdersLayout.text)
        answer = {.opened = true, .code = book ? 1 : 0};
    } else if (const auto *save = std::get_if<LayoutSave>(request)) {
      // The section is added only when the request names one, giving "BookOrders BookOrders" but
      // plain "QuoteWatch".
      saved.push_back(save->section.empty() ? kind : kind + " " + save->section);
      answer.opened = true;
    } else if (std::holds_alternative<LayoutMakeHidden>(*request)) {
      answer.opened = Add("Book made");
    } else if (std::holds_alternative<LayoutReopen>(*request)) {
      answer.opened = Add("Lite");
    }
    call.Answer(channel, std::move(answer));
  }
  // Returns true so that a handler can record a request and report the window as opened in one
  // expression.
  bool Add(const std::string &what) {
    asked.push_back(what);
    return true;
  }
  bool lists = true;
  bool currency = false;
  bool book = false;
  // Unset and empty differ: unset stands for a program without such a list.
  std::optional<std::vector<PlWindowEntry>> plWindows;
  std::optional<std::vector<BasketDeltaEntry>> deltaWindows;
  std::vector<std::string> asked;
  std::vector<std::string> saved;
  std::vector<PlWindowEntry> plOpened;
  std::vector<BasketDeltaEntry> deltasOpened;
};

// Each test works on its own settings files and its own recording port. Tests set the flags and
// the port's lists first, then call Context() for the run.
class WindowLayoutTest : public ::testing::Test {
protected:
  // Built anew on each call, so a flag changed between two restores takes effect. The context
  // refers to m_portsValue and does not copy it, so it must not outlive the fixture.
  LayoutContext Context() {
    return LayoutContext{m_portsValue, m_optionsOnly, m_showOptionQuotes, m_anyStock, m_useBookQueue};
  }
  // An empty path means the live profile; the layout file has to be named.
  void Set(const std::string &section, const std::string &key, const std::string &value, const std::string &path = {}) {
    plat::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                    path.empty() ? dov::GetIniPath() : path);
  }
  std::string Get(const std::string &section, const std::string &key, const std::string &path = {}) {
    std::string out;
    plat::GetPrivateProfileString(section.c_str(), key.c_str(), "<none>", out, 8192,
                                  path.empty() ? dov::GetIniPath() : path);
    return out;
  }
  // Matches the whole recorded text, not a part of it.
  bool Opened(const std::string &what) const {
    return std::find(m_windows.asked.begin(), m_windows.asked.end(), what) != m_windows.asked.end();
  }

  testkit::TempDir m_dir{true};
  plat::ScopedModuleFileName m_module{"/opt/qel/qel"};
  RecordingLayoutWindows m_windows;
  FakeDocumentPorts m_ports;
  // Points at the fixture's own members, so whatever a test changes in m_windows or m_ports is
  // seen by the next run.
  DocumentPorts m_portsValue{&m_ports.notifier, &m_ports.frame, &m_windows};
  bool m_optionsOnly = false, m_showOptionQuotes = true, m_anyStock = true, m_useBookQueue = false;
};

// One entry or flag for nearly every kind, good and bad mixed. A bad entry is not always removed:
// point-and-click and quote watch entries are blanked, analytics and FxTrade entries are only
// passed over.
TEST_F(WindowLayoutTest, RestoreFromProfileOpensValidEntriesAndDropsOnlyTheBadOnesThatAreDropped) {
  Set("PointNClick", "Window0", "1,2,3,4,,IBM");
  Set("PointNClick", "Window1", "1,2,3,4,,ABCDEFGHIJKLMNOPQRST"); // 20 characters: removed
  Set("PointNClick", "Window2", ",2,3,4,,IBM");                   // no left edge: removed
  Set("PointNClick", "Window3", "1,2,3,4,,BRK.B-U");
  Set("OptionPointNClick", "Window0", "1,2,3,4,1,QQQ");
  Set("OptionPositionAnalyticsDlg", "Window0", "1,2,3,4,1,SPX"); // no account: skipped, kept
  Set("OptionPositionAnalyticsDlg", "Window1", "1,2,3,4,1,SPX,ACC1");
  Set("TimeAndSalesDlg", "Window0", "1,2,3,4,MSFT");
  Set("QelChart", "Window0", "1,2,3,4,GE");
  Set("QuoteWatch", "Window0", "1,2,3,4,Tech,IBM MSFT,0");
  Set("QuoteWatch", "Window1", "1,2,3,4,,IBM"); // no name: removed
  // A valid entry in a slot past those that are read: it is neither opened nor removed.
  Set("QuoteWatch", "Window15", "1,2,3,4,Late,IBM");
  Set("StockOrderBar", "Window19", "1,2,3,4,F");
  Set("BasketOrderBar", "Window0", "1,2,3,4,Tech");
  // No text in field 5, so it does not open, yet it must still be there afterwards.
  Set("FxTrade", "Window0", "1,2,3,4");
  Set("CurrencyQuoteWatchEx", "Hide", "0");
  Set("OptionQuoteWatch", "Hide", "1");
  Set("IndexQuoteWatch", "Hide", "0");
  Set("FlexPL", "Hide", "0");
  // For this section a 2 keeps the window closed, whereas the same 2 under IQW1 below still lets
  // the watch open. The flags are not read by one common rule.
  Set("ArbOrder", "Hide", "2");
  Set("PLWindow", "Hide", "0");
  Set("PLWindow", "Window0", "ACC1|400|10|300|20|2|1|0");
  Set("PLWindow", "Window2", "ACC3"); // after the empty slot 1: not read
  Set("IQW1", "DisplayName", "Mine");
  Set("IQW1", "Hide", "2");
  Set("IQW2", "DisplayName", "Other");
  Set("IQW2", "Hide", "1");
  Set("IQW3", "Hide", "0"); // no name
  Set("SecurityStatusAlerts", "ShowOnStartup", "1");
  Set("BasketDeltas", "Hide", "0");
  Set("BasketDeltas", "Window0", "SPX|4|1|3|2");
  Set("QELBOOK", "Hide", "0");
  // The book needs both this flag and a Hide of 0 to be shown.
  m_useBookQueue = true;

  RestoreWindows(Context(), true, false);
  // The order follows the kinds as the restore walks them, not the order of the Set calls. In
  // PointNClick the slots 1 and 2 are bad and slot 3 still opens, while PLWindow stops at its
  // first empty slot.
  const std::vector<std::string> want = {
      "PointNClick Window0 IBM",
      "PointNClick Window3 BRK.B-U",
      "OptionPointNClick Window0 QQQ",
      "Lite",
      "Analytics Window1 SPX",
      "TimeAndSales Window0 MSFT",
      "Chart Window0 GE",
      "QuoteWatch Window0 Tech hidden",
      "Single CurrencyQuoteWatchEx",
      "Single IndexQuoteWatch",
      "PL ACC1",
      "Single FlexPL",
      "StockOrderBar Window19 F",
      "BasketOrderBar Window0 Tech",
      "IQW 20534",
      "Single SecurityStatusAlerts",
      "Deltas SPX",
      "Book shown",
  };
  EXPECT_EQ(m_windows.asked, want);
  // The stored 400|10|300|20 must arrive as {10, 20, 300, 400}.
  EXPECT_EQ(m_windows.plOpened.at(0), (PlWindowEntry{"ACC1", {10, 20, 300, 400}, 2, 1, 0}));
  EXPECT_EQ(Get("PointNClick", "Window1"), "");
  EXPECT_EQ(Get("PointNClick", "Window2"), "");
  EXPECT_EQ(Get("QuoteWatch", "Window1"), "");
  EXPECT_EQ(Get("OptionPositionAnalyticsDlg", "Window0"), "1,2,3,4,1,SPX");
  EXPECT_EQ(Get("FxTrade", "Window0"), "1,2,3,4");
  EXPECT_EQ(Get("QuoteWatch", "Window15"), "1,2,3,4,Late,IBM");
}

// All twelve entries are valid, so the number opened depends on Expire alone: 12 is held to 10,
// text without a number gives 5, 3 stays 3 and -1 opens none.
TEST_F(WindowLayoutTest, TheRestoreReadsTheTimeAndSalesLimitAsTheOpenerDoes) {
  for (int n = 0; n < 12; ++n)
    Set("TimeAndSalesDlg", "Window" + std::to_string(n), "1,2,3,4,MSFT");
  const struct {
    const char *expire;
    int windows;
  } cases[] = {{"12", 10}, {"abc", 5}, {"3", 3}, {"-1", 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expire);
    m_windows.asked.clear();
    Set("TimeAndSalesDlg", "Expire", c.expire);
    RestoreWindows(Context(), true, false);
    std::vector<std::string> want;
    for (int n = 0; n < c.windows; ++n)
      want.push_back("TimeAndSales Window" + std::to_string(n) + " MSFT");
    std::vector<std::string> got;
    // Other kinds record requests in the same run, so only those of this kind are picked out
    // before comparing.
    for (const std::string &asked : m_windows.asked)
      if (asked.rfind("TimeAndSales ", 0) == 0)
        got.push_back(asked);
    EXPECT_EQ(got, want);
  }
}

TEST_F(WindowLayoutTest, DisplayFlagsAndMissingKindsOpenNothingAndKeepGoodEntries) {
  Set("PointNClick", "Window0", "1,2,3,4,,IBM");
  Set("PointNClick", "Window1", "1,2,3,4,,BAD!");
  Set("OptionPointNClick", "Window0", "1,2,3,4,1,QQQ");
  Set("OptionPositionAnalyticsDlg", "Window0", "1,2,3,4,1,SPX,ACC1");
  Set("QelChart", "Window0", "1,2,3,4,GE");
  Set("PLWindow", "Hide", "1");
  Set("PLWindow", "Window0", "ACC1");
  Set("QELBOOK", "Hide", "0");
  // Options-only rules out the stock windows and the next flag the option windows; the P/L and
  // book entries are held back by Hide and by the unused book queue.
  m_optionsOnly = true;
  m_showOptionQuotes = false;
  RestoreWindows(Context(), true, false);
  EXPECT_TRUE(m_windows.asked.empty()) << ::testing::PrintToString(m_windows.asked);

  // A station without these window kinds: nothing opens, no good entry goes.
  FakeDocumentWindows none;
  // Every display flag is now favourable, so the missing kinds are the only thing that keeps the
  // windows shut.
  const DocumentPorts noKinds{&m_ports.notifier, &m_ports.frame, &none};
  m_optionsOnly = false;
  m_showOptionQuotes = true;
  RestoreWindows(LayoutContext{noKinds, false, true, true, true}, true, false);
  EXPECT_TRUE(none.opened.empty());
  EXPECT_EQ(Get("PointNClick", "Window0"), "1,2,3,4,,IBM");
  // Even the invalid symbol stays: entries are checked and dropped only for a kind that is
  // actually read.
  EXPECT_EQ(Get("PointNClick", "Window1"), "1,2,3,4,,BAD!");
  EXPECT_EQ(Get("OptionPointNClick", "Window0"), "1,2,3,4,1,QQQ");
}

// Through the window port, a kind opens from its entry only when the
// program has a window of its section's kind; the others are not asked, so
// their good entries stay.
TEST_F(WindowLayoutTest, TheWindowPortOpensTheKindsTheProgramHasFromTheirEntries) {
  class KindWindows : public FakeDocumentWindows {
  public:
    bool HasKind(const std::string &kind) const override { return kind == "StockOrderBar" || kind == "FlexPL"; }
  };
  KindWindows windows;
  // Notifier and frame are null, which a restore from the profile has to manage without.
  const DocumentPorts ports{nullptr, nullptr, &windows};
  Set("StockOrderBar", "Window3", "1,2,3,4,IBM");
  Set("BasketOrderBar", "Window0", "1,2,3,4,Tech");
  Set("FlexPL", "Hide", "0");
  Set("CurrencyQuoteWatchEx", "Hide", "0");
  RestoreWindows(LayoutContext{ports, false, true, true, false}, true, false);
  // A window opened by its Hide flag has an empty key, while one opened from an entry carries the
  // slot name.
  const std::vector<std::pair<std::string, std::string>> want = {{"FlexPL", ""}, {"StockOrderBar", "Window3"}};
  EXPECT_EQ(windows.opened, want);
  EXPECT_EQ(windows.openByKind["StockOrderBar"], 1);
  EXPECT_EQ(windows.openByKind.count("BasketOrderBar"), 0u);
  EXPECT_EQ(Get("BasketOrderBar", "Window0"), "1,2,3,4,Tech");

  // Without a window port nothing opens, no list exists and the entries stay.
  const DocumentPorts none{};
  // With no port at all, the save still writes its flags: a P/L list that cannot be had is saved
  // as Hide 1.
  RestoreWindows(LayoutContext{none, false, true, true, false}, true, false);
  SaveOpenWindows(LayoutContext{none, false, true, true, false});
  EXPECT_EQ(Get("PLWindow", "Hide"), "1");
  EXPECT_EQ(Get("StockOrderBar", "Window3"), "1,2,3,4,IBM");
  EXPECT_EQ(windows.opened, want);
}

TEST_F(WindowLayoutTest, SaveWritesTheDocumentsEntriesAndRestoreReadsThemBack) {
  // The titles stand for the open windows; one that is also in hidden is open but not shown, and
  // is saved as Hide 1.
  m_windows.titles = {"Option Quote Watch", "Index Quote Watch", "Pairs Manager", "Flex P/L", "Quote Watch - Mine"};
  m_windows.hidden = {"Index Quote Watch"};
  m_windows.currency = true;
  m_windows.plWindows = std::vector<PlWindowEntry>{{"ACC1", {1, 2, 3, 4}, 3, 1, 2}, {"GRP", {}, 1, 0, 0}};
  // Left over from a longer list. Two windows are open now, so slot 2 must be blanked, or the next
  // restore would read on past the real entries.
  Set("PLWindow", "Window2", "STALE");
  Set("PLWindow", "Window3", "STALE");
  Set("IQW1", "DisplayName", "Mine");
  // Named but with no open window, so its Hide must turn from 0 to 1.
  Set("IQW2", "DisplayName", "Gone");
  Set("IQW2", "Hide", "0");
  SaveOpenWindows(Context());

  const struct {
    const char *section, *key, *value;
  } written[] = {
      {"OptionQuoteWatch", "Hide", "0"},
      {"CurrencyQuoteWatchEx", "Hide", "0"},
      {"IndexQuoteWatch", "Hide", "1"},
      {"ArbOrder", "Hide", "0"},
      {"FlexPL", "Hide", "0"},
      {"PLWindow", "Hide", "0"},
      {"QELBOOK", "Hide", "1"},
      {"PLWindow", "Window0", "ACC1|4|1|3|2|3|1|2"},
      {"PLWindow", "Window1", "GRP|0|0|0|0|1|0|0"},
      {"PLWindow", "Window2", ""},
      {"IQW1", "Hide", "0"},
      {"IQW2", "Hide", "1"},
      {"BasketDeltas", "Hide", "1"},
      {"BasketDeltas", "Window0", ""},
  };
  for (const auto &w : written)
    EXPECT_EQ(Get(w.section, w.key), w.value) << w.section << " " << w.key;
  // The windows that write their own entries and placements were asked to.
  const std::vector<std::string> saved = {"QuoteWatch", "SecurityStatusAlerts SecurityStatusAlerts",
                                          "OptionPointNClickLite", "BookOrders BookOrders"};
  EXPECT_EQ(m_windows.saved, saved);

  // Requests recorded during the save are cleared so that only those of the restore count.
  m_windows.asked.clear();
  RestoreWindows(Context(), true, false);
  // Stops here on a wrong count, since the lines below index the list.
  ASSERT_EQ(m_windows.plOpened.size(), 2u);
  EXPECT_EQ(m_windows.plOpened[0], (*m_windows.plWindows)[0]);
  EXPECT_EQ(m_windows.plOpened[1], (*m_windows.plWindows)[1]);
  EXPECT_TRUE(Opened("IQW 20534"));
  // 20535 is watch 2, saved as hidden above.
  EXPECT_FALSE(Opened("IQW 20535"));
}

// The title alone does not count: with it set but the port answering 0 windows, the book is saved
// hidden. Only the port's answer changes the result.
TEST_F(WindowLayoutTest, TheBookWindowShownUnderAFilteredTitleIsSavedShown) {
  m_windows.titles = {"Book Orders - Filtered by IBM"};
  SaveOpenWindows(Context());
  EXPECT_EQ(Get("QELBOOK", "Hide"), "1");
  m_windows.book = true;
  SaveOpenWindows(Context());
  EXPECT_EQ(Get("QELBOOK", "Hide"), "0");
}

TEST_F(WindowLayoutTest, SaveLayoutCopiesTheProfileAndRestoreLayoutReadsTheCopy) {
  m_windows.titles = {"Flex P/L"};
  Set("StockOrderBar", "Window0", "1,2,3,4,IBM");
  // Old content that must be gone afterwards: the layout file is replaced, not merged.
  testkit::WriteAll(dov::GetLayoutIniPath(), "[old]\nx=1\n");
  ASSERT_TRUE(SaveLayout(Context()));
  EXPECT_EQ(testkit::ReadAll(dov::GetLayoutIniPath()), testkit::ReadAll(dov::GetIniPath()));
  EXPECT_TRUE(m_ports.notifier.boxes.empty());

  // Restore Layout: the tool windows close, the frame is asked back ...
  RestoreWindows(Context(), false, false);
  EXPECT_TRUE(m_windows.asked.empty());
  // Eighteen layout kinds plus the two extra ones make 20. Adding a kind changes this number.
  EXPECT_EQ(m_windows.closed.size(), 20u); // every layout kind, the light option windows, the integrated watches
  EXPECT_NE(std::find(m_windows.closed.begin(), m_windows.closed.end(), "StockOrderBar"), m_windows.closed.end());
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgRestoreWindowLayout), 1u);
  // ... and its answer reads the layout file, not the profile.
  Set("StockOrderBar", "Window0", "1,2,3,4,MSFT");
  Set("FlexPL", "Hide", "1");
  m_windows.asked.clear();
  RestoreWindows(Context(), false, true);
  EXPECT_TRUE(Opened("StockOrderBar Window0 IBM"));
  EXPECT_TRUE(Opened("Single FlexPL"));

  // Without a layout file only what the live profile asks for opens.
  std::remove(dov::GetLayoutIniPath().c_str());
  // Integrated watches follow the live profile even when the layout file is being restored. Watch
  // 4 gives 20534 + 4 - 1 = 20537. The MSFT order bar in the profile does not open, so there is no
  // general fall-back to the profile.
  Set("IQW4", "DisplayName", "Four");
  Set("IQW4", "Hide", "0");
  m_windows.asked.clear();
  RestoreWindows(Context(), false, true);
  EXPECT_EQ(m_windows.asked, (std::vector<std::string>{"Lite", "IQW 20537"}));
}

// A station's window port answered from a registry, as the frame answers
// it: the customer P/L and basket deltas rows keep their open windows as
// entries and answer the layout through their typed channels only.
class RegistryLayoutWindows : public FakeDocumentWindows {
public:
  // Both rows open nothing through the ordinary call, so an entry can reach the lists only through
  // the layout channel. The handlers capture this, so the object must stay where it was built.
  RegistryLayoutWindows() {
    kinds.Add(kCustomerPLKind,
              {.open = [](WindowContext &,
                          const std::variant<std::string, CustomerPLOpenRequest> &) { return WindowAnswer<>{}; },
               .layout = LayoutRow(kCustomerPlLayout, [this](WindowContext &, const LayoutRequest<PlWindowEntry> &r) {
                 return Answer(pl, r);
               })});
    kinds.Add(
        TextWindowKind(kBasketDeltasLayout.text),
        {.open = [](WindowContext &, const std::string &) { return WindowAnswer<>{}; },
         .layout = LayoutRow(kBasketDeltasLayout, [this](WindowContext &, const LayoutRequest<BasketDeltaEntry> &r) {
           return Answer(deltas, r);
         })});
  }
  // The registry decides, so only the two kinds added above are reported as present and the layout
  // asks for no others.
  bool HasKind(const std::string &kind) const override { return kinds.CanOpen(kind, context); }
  using FakeDocumentWindows::Open;
  void OpenCall(const WindowCall &call) override { kinds.Open(call, context); }

  // Gives out a copy of the list when asked for the open windows and appends when told to open an
  // entry. Every other request gets an unopened answer.
  template <class Entry>
  static WindowAnswer<std::vector<Entry>> Answer(std::vector<Entry> &open, const LayoutRequest<Entry> &request) {
    if (std::holds_alternative<LayoutOpenWindows>(request))
      return {.opened = true, .code = static_cast<int>(open.size()), .output = open};
    const auto *saved = std::get_if<LayoutOpenEntry<Entry>>(&request);
    if (!saved)
      return {};
    open.push_back(saved->entry);
    return {.opened = true};
  }

  // Declared before the context, which is constructed from it.
  plat::WindowServices services;
  WindowContext context{services};
  WindowKinds kinds;
  std::vector<PlWindowEntry> pl;
  std::vector<BasketDeltaEntry> deltas;
};

// Save Layout and Restore Layout over the typed channels of a registry: the
// open windows' entries go into the layout file in their saved form and
// come back to the same kinds, in list order, as they were.
TEST_F(WindowLayoutTest, ASavedLayoutRestoresTheOpenWindowsThroughTheirTypedChannels) {
  RegistryLayoutWindows windows;
  const DocumentPorts ports{&m_ports.notifier, &m_ports.frame, &windows};
  const LayoutContext context{ports, false, true, true, false};
  // Two P/L windows with different settings, one at an all-zero position, show that the order is
  // kept and that zeros survive the trip.
  const std::vector<PlWindowEntry> pl = {{"ACC1", {1, 2, 3, 4}, 3, 1, 2}, {"GROUP-DESK", {0, 0, 0, 0}, 2, 0, 1}};
  const std::vector<BasketDeltaEntry> deltas = {{"SPX", {10, 20, 30, 40}}};
  windows.pl = pl;
  windows.deltas = deltas;
  ASSERT_TRUE(SaveLayout(context));
  EXPECT_EQ(Get("PLWindow", "Window0", dov::GetLayoutIniPath()), "ACC1|4|1|3|2|3|1|2");
  EXPECT_EQ(Get("BasketDeltas", "Window0", dov::GetLayoutIniPath()), "SPX|40|10|30|20");

  // The live profile changes after the save; Restore Layout closes the
  // windows and reads the layout file back.
  Set("PLWindow", "Window0", "OTHER|1|1|1|1|1|0|0");
  // Stands in for the closing of the windows, as this port does not empty its lists itself. Old
  // entries left here would be followed by the restored ones and the comparison would fail.
  windows.pl.clear();
  windows.deltas.clear();
  RestoreWindows(context, false, false);
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgRestoreWindowLayout), 1u);
  RestoreWindows(context, false, true);
  EXPECT_EQ(windows.pl, pl);
  EXPECT_EQ(windows.deltas, deltas);
}

TEST_F(WindowLayoutTest, SaveLayoutWithoutAProfileOrAPlaceToCopySaysSo) {
  // The profile cannot be a file: a folder stands in its way.
  std::filesystem::create_directory(dov::GetIniPath());
  EXPECT_FALSE(SaveLayout(Context()));
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Unable to find layout configuration to save.");
  std::filesystem::remove(dov::GetIniPath());
  // With the first folder gone the profile can be written again, and the failure moves on to the
  // copy, which has its own message.
  std::filesystem::create_directory(dov::GetLayoutIniPath());
  // Emptied so that the box read below can only come from the second attempt.
  m_ports.notifier.boxes.clear();
  EXPECT_FALSE(SaveLayout(Context()));
  ASSERT_FALSE(m_ports.notifier.boxes.empty());
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Unable to save layout configuration.");
}

} // namespace
} // namespace qel
