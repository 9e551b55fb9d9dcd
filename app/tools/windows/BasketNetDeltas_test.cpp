/*
 * Drives the index position window through fake dialogs, menus, prompts and a hand-advanced clock,
 * and checks what the lists, buttons, settings and order list show afterwards. The fixture fills a
 * fake station view with holdings, a basket and templates; each test may change these fields,
 * opens a window and clicks its controls through the surface. Figures follow the view when the
 * window recalculates, so tests that change holdings advance the loop by one interval before
 * reading rows. Most expected numbers come from the fixture's few holdings.
 */
#include "app/tools/windows/BasketNetDeltas.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeStreamingBasketOrder.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using ND = CBasketNetDeltas;

// Cap weighting makes the delta a divisor: shares held / delta x line quantity gives the component
// shares. With delta 50000 and a line of 100, holding 1000 shares comes to 2. The result is not
// const, yet it converts to the const pointers that the view hands out.
std::shared_ptr<BasketTemplate> NetDeltasTestTemplate(const std::string &underlying, double delta,
                                                      const std::vector<std::pair<std::string, double>> &lines) {
  auto made = std::make_shared<BasketTemplate>();
  made->m_name = underlying + ".BSK";
  made->m_underlying = underlying;
  made->m_weighting = kCapWeighted;
  made->m_delta = delta;
  for (const auto &[symbol, quantity] : lines)
    made->AddItem(symbol, quantity);
  return made;
}

// Answers both the figures and the actions of the view from public fields, so a test scripts the
// station by setting them and reads the counters and recorded calls afterwards. The window keeps a
// reference to it, so it has to outlive the windows.
class NetDeltasTestView : public BasketNetDeltasView {
public:
  std::optional<std::vector<std::string>> GroupMembers(const std::string &group) override {
    const auto found = groups.find(group);
    if (found == groups.end())
      return std::nullopt;
    return found->second;
  }
  std::optional<IndexPositionInput> GatherIndexPosition(const std::set<std::string> &customers) override {
    // Counted before the reachability check, so a refused attempt counts too. That lets a test
    // tell a timer that did nothing from one that asked in vain.
    ++gathers;
    if (!reachable)
      return std::nullopt;
    // A copy is handed out with the asked accounts written in, which leaves the scripted input as
    // the test set it for the next call.
    IndexPositionInput gathered = input;
    gathered.customers = customers;
    return gathered;
  }
  std::shared_ptr<const BasketTemplate> FindTemplateByUnderlying(const std::string &symbol) override {
    const auto found = templates.find(symbol);
    return found == templates.end() ? nullptr : found->second;
  }
  std::vector<std::string> CustomerChoices() override { return choices; }
  void ReloadTemplates() override { ++reloads; }
  // An unset `chosen` plays the trader cancelling the chooser, which differs from an OK with an
  // empty list.
  std::optional<std::vector<std::shared_ptr<const BasketTemplate>>> ChooseTemplates(plat::WindowId) override {
    return chosen;
  }
  bool IsStockSymbol(const std::string &symbol) override { return !notStocks.count(symbol); }
  std::string Branch() override { return "NY"; }
  std::string StationId() override { return "ST1"; }
  NeutralizeListSink *NeutralizeLists() override { return &lists; }
  // Records the accounts and answers null, the case where no report could be made, so the window
  // has to cope without one.
  CPMAReport *LaunchRiskAnalysis(const std::vector<std::string> &accounts) override {
    riskAccounts.push_back(accounts);
    return nullptr;
  }

  std::map<std::string, std::vector<std::string>> groups{{"DESK1", {"ACC1", "ACC9"}}};
  IndexPositionInput input;
  bool reachable = true;
  int gathers = 0;
  std::map<std::string, std::shared_ptr<const BasketTemplate>> templates;
  std::vector<std::string> choices{"ACC1", "ACC9", "ZED"};
  int reloads = 0;
  std::optional<std::vector<std::shared_ptr<const BasketTemplate>>> chosen;
  std::set<std::string> notStocks;
  FakeNeutralizeListSink lists;
  std::vector<std::vector<std::string>> riskAccounts;
};

// Stands in for the font dialog. It records the font it was opened with before writing the answer
// over it, so a test can check both what the trader was shown and what was chosen. An unset answer
// means the dialog was cancelled.
class NetDeltasTestFonts : public plat::FontService {
public:
  bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
    shown.push_back(font);
    if (!answer)
      return false;
    font = *answer;
    return true;
  }
  std::optional<plat::FontChoice> answer;
  std::vector<plat::FontChoice> shown;
};

class NetDeltasTest : public ::testing::Test {
protected:
  NetDeltasTest() {
    fakes.services.SetLoop(&loop);
    fakes.services.SetFonts(&fonts);
    // 1000 shares of an ETF whose cap weighted template (DELTA 50000) holds
    // 100 A and 200 B, and 300 IBM.
    view.templates["ETF"] = NetDeltasTestTemplate("ETF", 50000, {{"A", 100}, {"B", 200}});
    view.input.holdings["ACC1"] = {{.symbol = "ETF", .shares = 1000, .profitLoss = 25},
                                   {.symbol = "IBM", .shares = 300, .profitLoss = -4}};
    // SPX is held by neither account and has no template here, so its summary row can come from
    // this basket alone. It belongs to ACC9 while the holdings belong to ACC1, which shows whether
    // both accounts of a list are counted.
    view.input.baskets = {{.customer = "ACC9",
                           .underlying = "SPX",
                           .side = 'S',
                           .shares = 10000,
                           .delta = 0.5,
                           .percentDone = 40,
                           .profitLoss = 1234.4}};
  }

  ND *Open(const std::string &customerList) {
    WindowContext context(fakes.services);
    context.Offer<BasketNetDeltasView>(&view).Offer<CBasketNetDeltasVector>(&open);
    ND *window = ND::Open(context, customerList);
    // Fetched after the opening, because the dialog's surface exists from then on. A test that
    // opens a second window therefore has `surface` pointing at the newer one.
    surface = fakes.dialogs.OpenSurface(ND::kIdd);
    return window;
  }
  // Reads a list as text, row by row. Column 0 is the key column in both the summary and the
  // position lists, so the cells start at column 1.
  static std::vector<std::vector<std::string>> Rows(CListCtrlEx &list) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      std::vector<std::string> cells;
      for (int column = 1; column < list.GetColumnCount(); ++column)
        cells.push_back(list.GetItemText(row, column));
      rows.push_back(cells);
    }
    return rows;
  }

  // The order of these members matters: the loop runs on the clock in env, and members are
  // destroyed in reverse, so the view and the list of open windows are still there when the fakes
  // below close leftover windows.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  NetDeltasTestView view;
  NetDeltasTestFonts fonts;
  CBasketNetDeltasVector open;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(NetDeltasTest, OpeningReadsTheGroupShowsTheFiguresAndRecalculatesOnItsTimerOnly) {
  ND *w = Open("GROUP-DESK1 ACC9");
  ASSERT_NE(w, nullptr);
  ASSERT_NE(surface, nullptr);
  // The group is taken out of the list and those of its members not yet named are added at the
  // end: ACC9 was typed already, so ACC1 alone is added behind it.
  EXPECT_EQ(w->CustomerList(), "ACC9 ACC1");
  EXPECT_EQ(w->Customers(), (std::set<std::string>{"ACC1", "ACC9"}));
  EXPECT_EQ(surface->GetTitle(), "Index Position / P&L Summary ACC9 ACC1");
  EXPECT_EQ(surface->GetText(ND::kCustomer), "ACC1");
  EXPECT_EQ(surface->control(ND::kCustomer).items.size(), 3u);
  EXPECT_EQ(w->TimerInterval(), 2000u);
  EXPECT_EQ(open.Windows(), (std::vector<ND *>{w}));

  EXPECT_EQ(Rows(w->PositionsList()), (std::vector<std::vector<std::string>>{{"1,000.00", "ETF"}, {"300.00", "IBM"}}));
  EXPECT_EQ(Rows(w->EtfList()), (std::vector<std::vector<std::string>>{{"1,000.00", "ETF"}}));
  // The sell basket 40 % done: -(10000 x 0.5 x 40 %); nobody holds SPX.
  EXPECT_EQ(Rows(w->SummaryList()), (std::vector<std::vector<std::string>>{
                                        {"ETF", "1,000", "_", "1,000", "25"},
                                        {"SPX", "_", "(2,000)", "(2,000)", "1,234"},
                                    }));
  // ETFs held and not decomposed: nothing to export yet.
  for (const int id : {ND::kOptimize, ND::kAddTemplates, ND::kExport, ND::kCustomer})
    EXPECT_FALSE(surface->IsEnabled(id)) << id;

  // Row 1 of the positions is IBM. The holding changes behind the window's back, so the old 300.00
  // stays on show until a recalculation picks up the 500.
  view.input.holdings["ACC1"][1].shares = 500;
  const int gathers = view.gathers;
  w->Dispatch(plat::kWmTimer, 7, 0);
  EXPECT_EQ(view.gathers, gathers) << "another timer changes nothing";
  EXPECT_EQ(w->PositionsList().GetItemText(1, ND::kColPos), "300.00");
  loop.AdvanceMs(2000);
  EXPECT_EQ(w->PositionsList().GetItemText(1, ND::kColPos), "500.00");

  // While the station's positions cannot be reached the figures stay.
  view.reachable = false;
  // Had the window read this emptied input, both rows would be gone. The two rows that remain show
  // that a refused gather leaves the lists as they were.
  view.input.holdings.clear();
  loop.AdvanceMs(2000);
  EXPECT_EQ(w->PositionsList().GetItemCount(), 2);
  surface->CloseBox();
  EXPECT_TRUE(open.Windows().empty());
}

// Checks the arithmetic of a decomposition: 1000 ETF shares / 50000 x 100 gives 2.00 A, and x 200
// gives 4.00 B, while IBM stays as held. The ETF itself leaves the positions but remains in the
// ETF list.
TEST_F(NetDeltasTest, DecomposingShowsTheComponentStocksInPlaceOfTheEtf) {
  ND *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  surface->Click(ND::kDecompose);
  for (const int id : {ND::kOptimize, ND::kAddTemplates, ND::kExport, ND::kCustomer})
    EXPECT_TRUE(surface->IsEnabled(id)) << id;
  loop.AdvanceMs(2000);
  EXPECT_EQ(Rows(w->PositionsList()),
            (std::vector<std::vector<std::string>>{{"2.00", "A"}, {"4.00", "B"}, {"300.00", "IBM"}}));
  EXPECT_EQ(Rows(w->EtfList()), (std::vector<std::vector<std::string>>{{"1,000.00", "ETF"}}));

  // Unchecked again with ETFs held: the reconstitution buttons go off.
  surface->Click(ND::kOptimize);
  surface->Click(ND::kDecompose);
  EXPECT_FALSE(surface->IsEnabled(ND::kExport));
  EXPECT_EQ(surface->GetCheck(ND::kOptimize), plat::kBstUnchecked);
  EXPECT_EQ(w->EtfList().GetItemCount(), 0);
  surface->CloseBox();
}

TEST_F(NetDeltasTest, TheExportFilesTheComponentListToBeShownNotSent) {
  // Three more ETFs: one whose component is under half a share, one held
  // short, one whose component is no stock.
  view.templates["TINY"] = NetDeltasTestTemplate("TINY", 1000, {{"C", 1}});
  // With delta 1 and one share per line the component count equals the holding: -300 SHORT becomes
  // -300 D, and 5 OPTS becomes 5 OPT. TINY gives 400 / 1000 x 1 = 0.4 C.
  view.templates["SHORT"] = NetDeltasTestTemplate("SHORT", 1, {{"D", 1}});
  view.templates["OPTS"] = NetDeltasTestTemplate("OPTS", 1, {{"OPT", 1}});
  view.notStocks = {"OPT"};
  view.input.holdings["ACC1"].push_back({.symbol = "TINY", .shares = 400});
  view.input.holdings["ACC9"] = {{.symbol = "SHORT", .shares = -300}, {.symbol = "OPTS", .shares = 5}};
  ND *w = Open("ACC1 ACC9");
  ASSERT_NE(w, nullptr);
  surface->Click(ND::kDecompose);
  loop.AdvanceMs(2000);

  // Nothing goes out from here, so nothing is asked: the list is filed and
  // shown in List Analysis, where the trader sends it.
  const size_t boxes = fakes.prompt.shown().size();
  surface->Click(ND::kExport);
  EXPECT_EQ(fakes.prompt.shown().size(), boxes) << fakes.prompt.last().text;
  ASSERT_EQ(view.lists.shown.size(), 1u);
  const NeutralizeList &list = view.lists.shown.front();
  EXPECT_FALSE(list.sendAll);
  EXPECT_EQ(list.branch, "NY");
  EXPECT_EQ(list.stationId, "ST1");
  // The order list carries the one account from the customer field, whereas its description names
  // the window's whole customer list. IBM is missing from the items below because it is held
  // directly and not through an ETF.
  EXPECT_EQ(list.customer, "ACC1");
  EXPECT_EQ(list.description, "Neutralize from deltas for customer(s) ACC1 ACC9");
  // 2 A and 4 B held through the ETF are sold, 300 D short bought back; 0.4
  // C and the option are left out.
  EXPECT_EQ(list.items, (std::vector<NeutralizeListItem>{{.symbol = "A", .quantity = 2, .side = "S"},
                                                         {.symbol = "B", .quantity = 4, .side = "S"},
                                                         {.symbol = "D", .quantity = 300, .side = "B"}}));
  EXPECT_EQ(view.lists.saved, view.lists.shown);
  surface->CloseBox();
}

// The rows run from a missing customer, through one of 21 letters and one with a blank in it, to a
// good customer. Only the last gets past the customer checks and so reaches the check for an empty
// list.
TEST_F(NetDeltasTest, TheExportRefusesABadCustomerAndAnEmptyList) {
  view.input.holdings["ACC1"] = {{.symbol = "IBM", .shares = 300}};
  ND *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(surface->IsEnabled(ND::kExport)) << "no ETFs: the export is open";
  struct Case {
    const char *customer;
    const char *text;
    uint32_t kind;
    int focus;
  };
  constexpr uint32_t kSystemError = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  const Case cases[] = {
      {"", "Missing Customer.", plat::kMbOk, ND::kCustomer},
      {"ABCDEFGHIJKLMNOPQRSTU", "Maximum Customer length exceeded.", kSystemError, ND::kCustomer},
      {"AC C1", "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
       kSystemError, ND::kCustomer},
      // The positions hold no ETF: nothing to neutralise.
      {"ACC1", "No items to neutralize.", plat::kMbOk, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.customer);
    surface->SetText(ND::kCustomer, c.customer);
    // The focus is moved away first, so finding it on the customer field afterwards proves that
    // the refusal put it there. A focus of 0 in a case leaves this unchecked.
    surface->SetFocus(ND::kDecompose);
    surface->Click(ND::kExport);
    EXPECT_EQ(fakes.prompt.last().text, c.text);
    EXPECT_EQ(fakes.prompt.last().kind, c.kind);
    if (c.focus != 0)
      EXPECT_EQ(surface->GetFocus(), c.focus);
  }
  EXPECT_TRUE(view.lists.saved.empty());
  surface->CloseBox();
}

// The group name itself must not reach the risk analysis: it gets the two member accounts, in a
// single call.
TEST_F(NetDeltasTest, RiskAnalysisTakesEveryAccountOfTheList) {
  ND *w = Open("GROUP-DESK1");
  ASSERT_NE(w, nullptr);
  surface->Click(ND::kRiskAnalysis);
  EXPECT_EQ(view.riskAccounts, (std::vector<std::vector<std::string>>{{"ACC1", "ACC9"}}));
  surface->CloseBox();
}

TEST_F(NetDeltasTest, ChosenTemplatesBecomeCandidatesWithTheSummarysOwn) {
  // Added before the window opens, so that the SPX row which the fixture's basket brings to the
  // summary finds a template of its own.
  view.templates["SPX"] = NetDeltasTestTemplate("SPX", 1, {{"A", 1}});
  auto qqq = NetDeltasTestTemplate("QQQ", 1, {{"B", 1}});
  auto plain = NetDeltasTestTemplate("", 1, {{"B", 1}});
  ND *w = Open("ACC1 ACC9");
  ASSERT_NE(w, nullptr);
  surface->Click(ND::kDecompose);

  // Cancelled with nothing chosen before: the button springs back.
  surface->Click(ND::kAddTemplates);
  // The template folder is read again before the chooser comes up, so a cancelled choice counts as
  // a reload as well.
  EXPECT_EQ(view.reloads, 1);
  EXPECT_TRUE(w->ChosenTemplates().empty());
  EXPECT_EQ(surface->GetCheck(ND::kAddTemplates), plat::kBstUnchecked);

  // A template without an underlying is not kept.
  view.chosen = std::vector<std::shared_ptr<const BasketTemplate>>{qqq, plain};
  surface->Click(ND::kAddTemplates);
  ASSERT_EQ(w->ChosenTemplates().size(), 1u);
  EXPECT_EQ(w->ChosenTemplates().begin()->first, "QQQ");
  EXPECT_EQ(surface->GetCheck(ND::kAddTemplates), plat::kBstChecked);

  // The summary's ETF and SPX rows bring their own templates.
  surface->Click(ND::kOptimize);
  std::set<std::string> candidates;
  for (const auto &[underlying, each] : w->CandidateTemplates())
    candidates.insert(underlying);
  // QQQ was chosen by hand, while ETF and SPX come from the summary's rows. The candidates are
  // keyed by underlying, so one underlying has one candidate.
  EXPECT_EQ(candidates, (std::set<std::string>{"ETF", "QQQ", "SPX"}));
  EXPECT_EQ(w->EtfList().GetItemCount(), 0);
  surface->CloseBox();
}

// Settings are written when they change and read at the next opening. The test therefore changes
// them in one window, closes it, and checks what a second one starts with.
TEST_F(NetDeltasTest, ToolsMenuKeepsItsSettings) {
  ND *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  fakes.menus.picks = {ND::kAlwaysOnTop};
  surface->Click(ND::kTools);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  EXPECT_TRUE(fakes.menus.shown[0][1].grayed) << "no colour dialog in the station";
  EXPECT_TRUE(w->IsAlwaysOnTop());
  EXPECT_TRUE(surface->top_most());
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "AlwaysOnTop", -1), 1);

  // A size the settings refuse changes nothing; a good one is kept.
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 500};
  fakes.menus.picks = {ND::kSetFont};
  surface->Click(ND::kTools);
  EXPECT_EQ(surface->control(ND::kSummary).font.face, "MS Sans Serif");
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 12, .bold = true, .italic = true};
  fakes.menus.picks = {ND::kSetFont};
  surface->Click(ND::kTools);
  EXPECT_EQ(surface->control(ND::kSummary).font.face, "Arial");
  EXPECT_TRUE(surface->control(ND::kSummary).font.bold);
  EXPECT_TRUE(surface->control(ND::kSummary).font.italic);
  EXPECT_EQ(surface->control(ND::kPositions).font.face, "MS Sans Serif") << "the others at the next opening";
  // The size is kept in tenths of a point, so 12 points are stored as 120.
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "GridPointSize", 0), 120);
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "GridFontBold", 0), 1);
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "GridFontItalic", 0), 1);
  ASSERT_FALSE(fonts.shown.empty());
  EXPECT_FALSE(fonts.shown.back().bold) << "the dialog opened on the plain font kept before";

  fakes.menus.picks = {ND::kShowAllColumns};
  surface->Click(ND::kTools);
  for (int column = 0; column < w->SummaryList().GetColumnCount(); ++column)
    EXPECT_EQ(w->SummaryList().GetHeaderCtrl().GetItem(column)->width, 100) << column;

  // Called directly because the menu entry is grayed without a colour dialog.
  w->OnSetColor(0x123456);
  EXPECT_EQ(w->SummaryList().BackColor(), 0x123456u);
  EXPECT_EQ(dov::GetIniInt("BasketDeltas", "BackColor", 0), 0x123456);
  surface->CloseBox();

  // The next window reads what was kept; an interval out of range is
  // refused for the default.
  dov::WriteIniInt("BasketDeltas", "TimerInterval", 0);
  ND *next = Open("ACC1");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(surface->top_most());
  EXPECT_EQ(next->BackColor(), 0x123456u);
  EXPECT_EQ(surface->control(ND::kPositions).font.face, "Arial");
  EXPECT_EQ(next->TimerInterval(), 2000u);
  surface->CloseBox();
}

TEST_F(NetDeltasTest, TheKindRaisesTheOpenWindowOfAListAndReportsTheLayoutsEntries) {
  WindowKinds kinds;
  RegisterBasketNetDeltasWindow(kinds);
  WindowContext context(fakes.services);
  context.Offer<BasketNetDeltasView>(&view).Offer<CBasketNetDeltasVector>(&open);
  // The first call makes the window. The second finds it by the text it was opened with, the third
  // by the list it keeps once the group is replaced, so one window remains after three requests.
  ASSERT_TRUE(kinds.Open(kBasketNetDeltasKind, context, std::string("GROUP-DESK1")).opened);
  // The same list, as typed or as the window keeps it, finds that window.
  ASSERT_TRUE(kinds.Open(kBasketNetDeltasKind, context, std::string("GROUP-DESK1")).opened);
  ASSERT_TRUE(kinds.Open(kBasketNetDeltasKind, context, std::string("ACC1 ACC9")).opened);
  EXPECT_EQ(open.Windows().size(), 1u);
  EXPECT_FALSE(kinds.Open(kBasketNetDeltasKind, context, std::string("  ")).opened);

  const BasketDeltaEntry saved{.name = "ACC7", .rect = {.left = 10, .top = 20, .right = 310, .bottom = 220}};
  ASSERT_TRUE(
      kinds.Open(kBasketDeltasLayout, context, LayoutOpenEntry<BasketDeltaEntry>{.key = {}, .entry = saved}).opened);
  ASSERT_EQ(open.Windows().size(), 2u);

  const auto listed = kinds.Open(kBasketDeltasLayout, context, LayoutOpenWindows{});
  EXPECT_TRUE(listed.opened);
  // The code is the number of entries reported, and the entries come in the order the windows
  // opened. The second must equal the saved entry, rectangle included, so that saving and opening
  // a layout again does not move the window.
  EXPECT_EQ(listed.code, 2);
  const std::vector<BasketDeltaEntry> *entries = &listed.output;
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "ACC1 ACC9");
  EXPECT_EQ((*entries)[1], saved);
}

} // namespace
} // namespace qel
