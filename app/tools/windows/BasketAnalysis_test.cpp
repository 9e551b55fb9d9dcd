/*
 * Drives the basket analysis window on fake dialogs, quotes, a settable clock and a temporary
 * folder, and checks what it shows, stores and hands to the station. The fixture quotes three
 * symbols and builds one template; Open then gives the window its view and window list through a
 * WindowContext. Tests click on the fake surface or call the window's handlers, then read back the
 * surface's texts, the window's rows, the view's recorded calls, the settings and the benchmark
 * files. Quotes can be changed while a window is open, but its figures follow only when it
 * refreshes. One plain test checks the print heading without a window.
 */
#include "app/tools/windows/BasketAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using BA = CBasketAnalysis;

// Answers the window's questions from the fixture's objects and records its requests as strings,
// so a test can compare a whole sequence at once. It keeps references and owns none of the three
// objects, which must therefore outlive it.
class AnalysisTestView : public BasketAnalysisView {
public:
  AnalysisTestView(BasketCollection &baskets, BasketServices &services, Securities &securities)
      : m_baskets(baskets), m_services(services), m_securities(securities) {}
  // An unknown name gives null, not an error; this is how GONE.BSK leads to a window without a
  // basket.
  std::shared_ptr<const BasketTemplate> FindTemplate(const std::string &name) const override {
    const auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second;
  }
  BasketCollection *Collection() override { return &m_baskets; }
  BasketServices &ServicesForBaskets() override { return m_services; }
  Securities *BasketSecurities() override { return &m_securities; }
  std::string StationId() const override { return "ST1"; }
  std::string Branch() const override { return "NY"; }
  std::string BaseCurrency() const override { return "USD"; }
  // One pair has a rate: USD to EUR, 0.5. Others give 0, even USD to USD, so USD figures that stay
  // at 5000 also show that the window does not multiply by this answer for its base currency.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    return from == "USD" && to == "EUR" ? 0.5 : 0;
  }
  // Send with a benchmarked basket stops at a message box when this is negative.
  int32_t PreviousDaysToShow() const override { return previousDays; }
  // A basket takes precedence over the template in the record: with both given, just "basket " and
  // its id is written. Without a basket the template's name is recorded, or "template none" if
  // that is null as well.
  void MakeCurrent(Basket *basket, std::shared_ptr<const BasketTemplate> basketTemplate) override {
    tickets.push_back(basket ? "basket " + basket->GetBasketId()
                             : "template " + (basketTemplate ? basketTemplate->m_name : std::string("none")));
  }
  // Goes into the same list as MakeCurrent, so the tests also check that the ticket opens after
  // the basket or template was made current.
  void OpenBasketTicket() override { tickets.push_back("ticket"); }
  void ModifyTemplate(const std::string &name) override { modified.push_back(name); }
  void ShowIndexPosition(const std::string &account) override { positions.push_back(account); }

  std::map<std::string, std::shared_ptr<const BasketTemplate>> templates;
  int32_t previousDays = 0;
  std::vector<std::string> tickets;
  std::vector<std::string> modified;
  std::vector<std::string> positions;

private:
  BasketCollection &m_baskets;
  BasketServices &m_services;
  Securities &m_securities;
};

// Monday 2026-01-05 10:00 UTC. Template TECH.BSK: 100 IBM (bid 10, ask 11,
// last 10.5) and 200 MSFT (bid 20, ask 21, last 20.5), cap weighted on
// the underlying XTK, divisor 2, an adjustment adding 10 dollars.
class BasketAnalysisTest : public ::testing::Test {
protected:
  BasketAnalysisTest() {
    // The clock is set before any window opens because the date appears in the basket name,
    // "1/5/2026 NY ST1".
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 10});
    fakes.services.SetLoop(&loop);
    // Benchmark files are written to this directory, which is also where BenchFiles counts them.
    settings.values["FilesDirectory"] = folder;
    std::filesystem::create_directories(folder);
    baskets.SetSecurities(&securities);
    // Quote returns a reference to the stored security, so the previous close can be set in the
    // same statement.
    Quote("IBM", 10, 11, 10.5).previousClose = 9;
    Quote("MSFT", 20, 21, 20.5).previousClose = 19;
    Quote("XTK", 100, 101, 100.5);
    auto t = std::make_shared<BasketTemplate>();
    t->m_name = "TECH.BSK";
    t->m_description = "Technology";
    t->m_customer = "ACCT1";
    t->m_underlying = "XTK";
    t->m_weighting = kCapWeighted;
    t->m_divisor = 2;
    // Operation 'A' adds the amount to the money: a bid of 5,000 becomes 5,010.
    t->m_fillAdjustments.push_back({.amount = 10, .operation = 'A', .comment = "fee", .currency = "USD"});
    // MSFT goes in before IBM on purpose of the row checks: IBM appearing first then comes from
    // the window's sorting, not from the order of adding.
    t->AddItem("MSFT", 200);
    t->AddItem("IBM", 100);
    view.templates[t->m_name] = t;
  }

  // Can be called again for a symbol already quoted. The burst test reprices IBM this way while a
  // window is open and expects the window to see the new price.
  QuotedSecurity &Quote(const std::string &symbol, double bid, double ask, double last) {
    QuotedSecurity &q = securities.Add(symbol);
    q.bid = bid;
    q.ask = ask;
    q.last = last;
    return q;
  }
  // Opens a window and points surface at its dialog. The context is local, but the view and window
  // list it offers are fixture members and live on. The check is an EXPECT because gtest's ASSERT
  // macros need a function returning void; the result can therefore be null, and callers that use
  // it assert first.
  BA *Open(const std::string &name = "TECH.BSK") {
    WindowContext context(fakes.services);
    context.Offer<BasketAnalysisView>(&view).Offer<BasketMoneyWindows>(&open);
    EXPECT_TRUE(BA::Open(context, name));
    surface = fakes.dialogs.OpenSurface(BA::kIdd);
    return open.Analyses().empty() ? nullptr : open.Analyses().back();
  }
  // Reads the cells from the top row down as displayed, so comparing a column checks the sort
  // order as well as the texts.
  std::vector<std::string> Column(BA &w, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < static_cast<int>(w.Rows().size()); ++row)
      cells.push_back(w.GetCellText(row, column));
    return cells;
  }
  // The iterator throws if the folder is missing, so a test that removes the folder must create it
  // again before counting.
  size_t BenchFiles() const {
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      count += entry.path().extension() == ".Bch";
    return count;
  }

  // Members are constructed in this order, and each is declared after what it uses: the loop needs
  // env's clock, the collection needs the services and settings, and the view needs the collection
  // and securities. Keep that when adding one.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  std::string folder = env.File("benches/");
  FakeBasketServices basketServices;
  MapBasketSettings settings;
  QuotedSecurities securities;
  BasketCollection baskets{basketServices, settings};
  AnalysisTestView view{baskets, basketServices, securities};
  BasketMoneyWindows open;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  // Not owned. Open sets it anew, so after a second Open it no longer refers to the first window.
  plat::FakeSurface *surface = nullptr;
};

TEST_F(BasketAnalysisTest, OpensOnOneUnitOfTheTemplateOutsideTheCollection) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Basket Analysis : TECH.BSK");
  EXPECT_EQ(baskets.Count(), 0u) << "the analysis basket is the window's own";
  EXPECT_EQ(Column(*w, BA::kSymbolColumn), (std::vector<std::string>{"IBM", "MSFT"}));
  EXPECT_EQ(Column(*w, BA::kLastColumn), (std::vector<std::string>{"10.5000", "20.5000"}));
  // The fixture quotes no sizes, hence the zeros.
  EXPECT_EQ(w->GetCellText(0, BA::kSizeColumn), "0x0");

  // Money at the quotes: bid 100*10 + 200*20 = 5,000; the adjustment adds 10.
  const std::map<int, std::string> statics = {
      {BA::kName, "1/5/2026 NY ST1  (0.00% prev. sent)"},
      {BA::kDescription, "Technology"},
      {BA::kDivisor, "2"},
      {BA::kType, "CAP Weighted"},
      {BA::kIssues, "2"},
      {BA::kShares, "300"},
      {BA::kBidMoney, "5000"},
      {BA::kBidMoneyAdjustment, "10.00"},
      {BA::kBidMoneyAdjusted, "5,010.00"},
      {BA::kAskMoney, "5300"},
      {BA::kLastMoney, "5150"},
  };
  // Ask money is 100*11 + 200*21 = 5,300, last money 100*10.5 + 200*20.5 = 5,150, and shares 100 +
  // 200 = 300. Texts are compared exactly, so the format counts too: plain money has no thousands
  // separator, adjusted money has one and two decimals.
  for (const auto &[id, text] : statics)
    EXPECT_EQ(surface->GetText(id), text) << id;
  EXPECT_TRUE(surface->IsEnabled(BA::kUnderlyingText));

  // Another currency multiplies the figures by its rate.
  surface->Choose(BA::kCurrency, 4); // EUR in the sorted list
  // At the rate 0.5 the bid money of 5,000 becomes 2,500. The adjusted 5,010 becomes 2,505, so the
  // adjustment of 10 is converted along with it.
  EXPECT_EQ(w->DisplayCurrency(), "EUR");
  EXPECT_EQ(surface->GetText(BA::kBidMoney), "2500");
  EXPECT_EQ(surface->GetText(BA::kBidMoneyAdjusted), "2,505.00");
  EXPECT_EQ(w->GetCellText(0, BA::kLastColumn), "10.5000") << "line prices stay in their own currency";
  // The currency arrives in lower case and still has to select the list's "USD" entry and bring
  // back the unconverted figures.
  w->OnBaseCurrencyChanged("usd", true);
  EXPECT_EQ(surface->GetItemText(BA::kCurrency, surface->GetCurSel(BA::kCurrency)), "USD");
  EXPECT_EQ(surface->GetText(BA::kBidMoney), "5000");
  surface->Click(plat::kIdCancel);
}

TEST_F(BasketAnalysisTest, PortfolioTemplatesLeaveTheUnderlyingOffAndAMissingTemplateOpensEmpty) {
  // A copy that differs in name and weighting alone, so the disabled underlying can be put down to
  // the weighting.
  auto portfolio = std::make_shared<BasketTemplate>(*view.templates["TECH.BSK"]);
  portfolio->m_name = "PORT.BSK";
  portfolio->m_weighting = kWeightingNone;
  view.templates[portfolio->m_name] = portfolio;
  Open("PORT.BSK");
  EXPECT_EQ(surface->GetText(BA::kType), "Portfolio");
  EXPECT_FALSE(surface->IsEnabled(BA::kUnderlyingText));
  // Closed before the next Open, because both windows use the dialog id by which Open looks up the
  // surface.
  surface->Click(plat::kIdCancel);

  // The window opens although the view has no such template. With no basket behind it, a benchmark
  // choice and Send must do nothing: no entry in the collection and nothing handed to the view.
  BA *w = Open("GONE.BSK");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->AnalysisBasket(), nullptr);
  EXPECT_TRUE(w->Rows().empty());
  w->OnBenchChoice(BA::kFromBid);
  w->OnSend();
  EXPECT_EQ(baskets.Count(), 0u);
  EXPECT_TRUE(view.tickets.empty());
  // Copy with no rows answers with an error box.
  w->Dispatch(plat::kWmCommand, BA::kCopy, 0);
  EXPECT_EQ(fakes.prompt.last().text, BA::kNoRows);
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbIconError);
  surface->Click(plat::kIdCancel);
}

TEST_F(BasketAnalysisTest, BenchmarkMakesOneBasketInTheCollectionAndSavesItEachTime) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  w->OnBenchChoice(0); // the menu dismissed
  EXPECT_EQ(w->BenchmarkedBasket(), nullptr);

  // The queued pick answers the menu that the button's click brings up, so this choice runs the
  // whole way through the button. The later one calls OnBenchChoice directly.
  fakes.menus.picks = {BA::kFromBid};
  surface->Click(BA::kBenchmark);
  const Basket *benchmarked = w->BenchmarkedBasket();
  ASSERT_NE(benchmarked, nullptr);
  EXPECT_TRUE(benchmarked->IsAnalysisOnly());
  EXPECT_TRUE(benchmarked->IsOriginatedHere());
  EXPECT_EQ(baskets.Count(), 1u);
  EXPECT_EQ(BenchFiles(), 1u);
  // Each line is benchmarked at its own bid, 10 for IBM and 20 for MSFT.
  EXPECT_EQ(Column(*w, BA::kBenchColumn), (std::vector<std::string>{"10.0000", "20.0000"}));

  // The first file is removed so that a count of 1 below proves a new write. Otherwise the old
  // file alone would satisfy it.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  w->OnBenchChoice(BA::kFromAsk);
  EXPECT_EQ(w->BenchmarkedBasket(), benchmarked) << "the second choice keeps the basket";
  EXPECT_EQ(baskets.Count(), 1u);
  EXPECT_EQ(BenchFiles(), 1u) << "and writes its file again";
  EXPECT_EQ(Column(*w, BA::kBenchColumn), (std::vector<std::string>{"11.0000", "21.0000"}));
  // Once benchmarked, the name shows the id of the basket in the collection.
  EXPECT_NE(surface->GetText(BA::kName).find(benchmarked->GetBasketId()), std::string::npos);
  surface->Click(plat::kIdCancel);
}

TEST_F(BasketAnalysisTest, SendPreselectsTheTemplateOrHandsOverTheBenchmarkedBasket) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  // Nothing is benchmarked yet, so Send passes no basket, just the template, and then opens the
  // ticket.
  surface->Click(BA::kSend);
  EXPECT_EQ(view.tickets, (std::vector<std::string>{"template TECH.BSK", "ticket"}));

  w->OnBenchChoice(BA::kFromLast);
  // The collection holds exactly this one basket, so the first entry is the benchmarked one. The
  // raw pointer is still good after the window lets go, because the collection keeps the basket.
  Basket *benchmarked = baskets.Baskets().begin()->second.get();
  // Taken while the window still holds its reference, so that the successful Send below can be
  // seen to release exactly one.
  const int32_t held = benchmarked->GetRefCount();
  const std::string id = benchmarked->GetBasketId();
  view.tickets.clear();
  // A negative number of days stops Send halfway: the basket has already been made current when
  // the box appears, no ticket opens, and the window keeps its basket so the trader can send
  // again.
  view.previousDays = -1;
  surface->Click(BA::kSend);
  EXPECT_EQ(fakes.prompt.last().text, BA::kNegativeDays);
  EXPECT_EQ(fakes.prompt.last().caption, "Basket Analysis : TECH.BSK");
  EXPECT_EQ(view.tickets, (std::vector<std::string>{"basket " + id})) << "current, but no ticket";
  EXPECT_EQ(w->BenchmarkedBasket(), benchmarked) << "the window still shows it";
  EXPECT_TRUE(surface->IsEnabled(BA::kSend));

  view.previousDays = 0;
  // Cleared so that the comparison covers the second Send alone.
  view.tickets.clear();
  surface->Click(BA::kSend);
  EXPECT_EQ(view.tickets, (std::vector<std::string>{"basket " + id, "ticket"}));
  EXPECT_EQ(w->BenchmarkedBasket(), nullptr);
  // A line without a benchmark price shows "_", as the window's own analysis basket has none.
  EXPECT_EQ(Column(*w, BA::kBenchColumn), (std::vector<std::string>{"_", "_"})) << "the analysis basket shows again";
  EXPECT_EQ(benchmarked->GetRefCount(), held - 1) << "the window's reference went with it";
  EXPECT_EQ(baskets.Count(), 1u);
  surface->Click(plat::kIdCancel);
}

TEST_F(BasketAnalysisTest, ClosingLeavesTheBenchmarkedBasketAndItsFile) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  w->OnBenchChoice(BA::kFromMidpoint);
  ASSERT_EQ(BenchFiles(), 1u);
  // Leaves by the title bar's close box, where other tests use the Close button.
  surface->CloseBox();
  EXPECT_TRUE(open.Analyses().empty());
  ASSERT_EQ(baskets.Count(), 1u);
  // At least one reference must remain after the window has gone, since the collection still lists
  // the basket.
  EXPECT_GE(baskets.Baskets().begin()->second->GetRefCount(), 1);
  EXPECT_EQ(BenchFiles(), 1u);
}

TEST_F(BasketAnalysisTest, QuoteBurstsWaitForTheTimer) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  w->OnSecurityChanged(); // refreshes and starts the shared 2 seconds
  Quote("IBM", 12, 13, 12.5);
  // Moves the clock without running the loop, so no timer fires. At one second the change falls
  // inside the shared two seconds and is merely marked as pending, and the old 5000 stays on
  // screen.
  env.clock.AdvanceMs(1000);
  w->Dispatch(BA::kMsgQuoteChanged, 0, 0);
  EXPECT_TRUE(w->RefreshPending());
  EXPECT_EQ(surface->GetText(BA::kBidMoney), "5000");
  // Running the loop for a full period lets the timer do the pending refresh. The new bid money is
  // 100*12 + 200*20 = 5,200.
  loop.AdvanceMs(BA::kTimerPeriodMs);
  EXPECT_FALSE(w->RefreshPending());
  EXPECT_EQ(surface->GetText(BA::kBidMoney), "5200");
  surface->Click(plat::kIdCancel);
}

TEST_F(BasketAnalysisTest, CopySortAndTypeAhead) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  // False sorts descending, which puts MSFT's 200 above IBM's 100.
  w->SortBy(BA::kQuantityColumn, false);
  EXPECT_EQ(Column(*w, BA::kSymbolColumn), (std::vector<std::string>{"MSFT", "IBM"}));
  // The search ignores case and takes a row to start from. "ms" started at row 1 still finds MSFT
  // at row 0, so it wraps round to the top, and -1 means no match.
  EXPECT_EQ(w->FindRow("i", 0), 1);
  EXPECT_EQ(w->FindRow("ms", 1), 0);
  EXPECT_EQ(w->FindRow("x", 0), -1);
  w->Dispatch(plat::kWmCommand, BA::kCopy, 0);
  std::string text;
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  // Rows are copied in the order now displayed, not the order on opening. The fields are symbol,
  // quantity, last, bid, ask, benchmark and size, and a tab also follows the last one.
  EXPECT_EQ(text, std::string(BA::kCopyHeader) + "MSFT\t200\t20.5000\t20.0000\t21.0000\t_\t0x0\t\n" +
                      "IBM\t100\t10.5000\t10.0000\t11.0000\t_\t0x0\t\n");
  surface->Click(plat::kIdCancel);
}

TEST_F(BasketAnalysisTest, ButtonsHandTheTemplateAndAccountToTheStation) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  // The account is the template's m_customer.
  surface->Click(BA::kIndexPosition);
  EXPECT_EQ(view.positions, (std::vector<std::string>{"ACCT1"}));

  // Hiding the symbols shrinks the window to the statistics and is kept.
  const int tall = surface->window_rect().Height();
  // The symbols are shown on opening, so the first click hides them. The height has to be read
  // before it.
  surface->Click(BA::kShowSymbols);
  EXPECT_FALSE(surface->IsVisible(BA::kList));
  EXPECT_LT(surface->window_rect().Height(), tall);
  // The default passed is 1, so a setting that was not written fails the check instead of passing
  // as 0.
  EXPECT_EQ(dov::GetIniInt(BA::kSection, "ShowUnderlying", 1), 0);

  // Modify closes the window itself, so there is no click on Close afterwards and surface is not
  // used again.
  surface->Click(BA::kModify);
  EXPECT_EQ(view.modified, (std::vector<std::string>{"TECH.BSK"}));
  EXPECT_TRUE(open.Analyses().empty()) << "Modify closes the window";
}

// PrintHeading is called on plain texts without a window, so the fixture is not needed.
TEST(BasketAnalysisPrintTest, HeadingNamesEmptyFiguresAsThePrintedReportDoes) {
  struct Case {
    std::vector<std::string> texts; // bid index, divisor, ask index, deltas, last index, type
    std::string lines;              // the three figure lines
  };
  const Case cases[] = {
      {{"", "", "", "", "", ""},
       "Bid Index Val = 0.00                    Divisor : None\r\n"
       "Ask Index Val = 0.00                    Deltas : None\r\n"
       "Last Index Val = 0.00                   Basket Type : UNKNOWN\r\n\r\n"},
      {{"2000", "2", "2007", "1", "2003.5", "Price Weighted"},
       "Bid Index Val = 2000                    Divisor : 2\r\n"
       "Ask Index Val = 2007                    Deltas : 1\r\n"
       "Last Index Val = 2003.5                   Basket Type : Price Weighted\r\n\r\n"},
  };
  // Empty index values print as 0.00, an empty divisor or deltas as None, and an empty type as
  // UNKNOWN. Other texts are printed as they come. The gap after an index value is a fixed run of
  // spaces, so 2003.5, two characters longer than 0.00, pushes "Basket Type" two places to the
  // right.
  for (const Case &c : cases) {
    const auto &t = c.texts;
    EXPECT_EQ(BA::PrintHeading("TECH.BSK", t[0], t[1], t[2], t[3], t[4], t[5]),
              "Basket Name = TECH.BSK            \r\n\r\n" + c.lines);
  }
}

// Stands in for the font dialog. It records the font the dialog was opened on and then replies
// with answer; an empty answer plays the cancelled dialog.
class AnalysisFonts : public plat::FontService {
public:
  bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
    // Recorded first, because font is both input and output and is overwritten below.
    shown.push_back(font);
    if (!answer)
      return false;
    font = *answer;
    return true;
  }
  std::optional<plat::FontChoice> answer;
  std::vector<plat::FontChoice> shown;
};

TEST_F(BasketAnalysisTest, PrintFontAndTheCopyKey) {
  // Written before Open, as the window takes its font from these settings when it opens. The
  // refused size does not spoil the rest of the entry: Courier is still used, at the default 80
  // tenths, which is 8 points.
  dov::WriteIniString(BA::kPlacementSection, "PointSize", "99999"); // refused: the default stands
  dov::WriteIniString(BA::kPlacementSection, "TypeFace", "Courier");
  EXPECT_EQ(BA::ReadWindowFont(), (BA::WindowFont{.face = "Courier", .tenths = 80, .bold = false, .italic = false}));
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->control(BA::kName).font.face, "Courier");

  // Print: the lines in the list's order, the heading and the note.
  w->Dispatch(plat::kWmCommand, BA::kPrint, 0);
  ASSERT_EQ(fakes.printer.documents.size(), 1u);
  std::string printed;
  // The "|" marks where each printed item ends, so a search for "IBM|" matches the end of a cell.
  // Comparing the two positions then checks the order of the lines.
  for (const auto &page : fakes.printer.documents[0].pages)
    for (const plat::PrintedItem &item : page)
      printed += item.text + "|";
  EXPECT_NE(printed.find("Basket Name = TECH.BSK"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Bid Index Val = "), std::string::npos);
  EXPECT_NE(printed.find(BA::kPrintNote), std::string::npos);
  EXPECT_LT(printed.find("IBM|"), printed.find("MSFT|"));
  EXPECT_NE(printed.find("Page 1 of 1"), std::string::npos);

  // Set Font: the choice is kept and set on the controls; a size no font
  // has is refused.
  AnalysisFonts fonts;
  // The service keeps a pointer to this local object, so it is taken out again at the end of the
  // test, before fonts is destroyed. The fixture's fakes live longer than it does.
  fakes.services.SetFonts(&fonts);
  // 500 points is refused, and the controls keep Courier.
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 500};
  w->Dispatch(plat::kWmCommand, BA::kSetFont, 0);
  EXPECT_EQ(surface->control(BA::kName).font.face, "Courier");
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 12, .bold = true, .italic = true};
  w->Dispatch(plat::kWmCommand, BA::kSetFont, 0);
  EXPECT_EQ(surface->control(BA::kName).font.face, "Arial");
  EXPECT_TRUE(surface->control(BA::kName).font.bold);
  EXPECT_TRUE(surface->control(BA::kName).font.italic);
  // Sizes are stored in tenths of a point, so 12 points read back as 120.
  EXPECT_EQ(BA::ReadWindowFont().tenths, 120);
  EXPECT_TRUE(BA::ReadWindowFont().bold);
  EXPECT_TRUE(BA::ReadWindowFont().italic);
  // The refused choice counts too, since the dialog was shown for it.
  ASSERT_EQ(fonts.shown.size(), 2u);
  EXPECT_EQ(fonts.shown[0], (plat::FontChoice{.face = "Courier", .points = 8}));
  // The dialog opens on the style as kept; plain again, plain is kept.
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 12};
  w->Dispatch(plat::kWmCommand, BA::kSetFont, 0);
  EXPECT_EQ(fonts.shown[2], (plat::FontChoice{.face = "Arial", .points = 12, .bold = true, .italic = true}));
  EXPECT_FALSE(surface->control(BA::kName).font.bold);
  EXPECT_FALSE(BA::ReadWindowFont().italic);

  // The key goes to the control with the focus, so the list is given it first. Ctrl is a state of
  // the fake keyboard and is released afterwards so that it does not affect later input.
  surface->SetFocus(BA::kList);
  fakes.keyboard.ctrl = true;
  surface->PressKey('C');
  fakes.keyboard.ctrl = false;
  std::string text;
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  EXPECT_EQ(text.substr(0, std::string(BA::kCopyHeader).size()), BA::kCopyHeader);
  surface->Click(plat::kIdCancel);
  fakes.services.SetFonts(nullptr);
}

// A prompt that plays the trader clicking Send again while its box is up.
class AnalysisSendAgainPrompt : public plat::PromptService {
public:
  // The text is recorded before during runs, so a box opened from inside it would appear as a
  // second entry. As during runs for each box, a nested Send that opened one would start it again.
  int MessageBox(plat::WindowId, const std::string &text, const std::string &, uint32_t) override {
    texts.push_back(text);
    if (during)
      during();
    return plat::kIdOk;
  }
  std::function<void()> during;
  std::vector<std::string> texts;
};

TEST_F(BasketAnalysisTest, ASecondSendWaitsForTheFirst) {
  BA *w = Open();
  ASSERT_NE(w, nullptr);
  // With a benchmarked basket and a negative number of days, Send is certain to stop at the box,
  // which is the moment the second Send needs.
  w->OnBenchChoice(BA::kFromBid);
  view.previousDays = -1;
  view.tickets.clear();
  AnalysisSendAgainPrompt prompt;
  // Starts as true so that the check below also fails if the box never came up and during never
  // ran.
  bool enabledDuringBox = true;
  prompt.during = [&] {
    enabledDuringBox = surface->IsEnabled(BA::kSend);
    // Called directly, past the disabled button, so the refusal has to come from the window and
    // not from the control.
    w->OnSend();
  };
  fakes.services.SetPrompt(&prompt);
  surface->Click(BA::kSend);
  // Put back before the local prompt is destroyed.
  fakes.services.SetPrompt(&fakes.prompt);
  EXPECT_EQ(prompt.texts, (std::vector<std::string>{BA::kNegativeDays})) << "one box: the second Send was refused";
  EXPECT_FALSE(enabledDuringBox);
  // The one entry is the first Send making the basket current; the second added nothing, and no
  // ticket opened.
  EXPECT_EQ(view.tickets.size(), 1u);
  EXPECT_TRUE(surface->IsEnabled(BA::kSend));
  surface->Click(plat::kIdCancel);
}

// The basket manager's Analyze opens the kind by template: the open window
// of a template is raised, another template gets its own, and a station
// without the analysis view opens nothing.
TEST_F(BasketAnalysisTest, AnalyzeOpensOneWindowPerTemplateThroughTheKind) {
  WindowKinds kinds;
  RegisterBasketAnalysisWindow(kinds);
  WindowContext context(fakes.services);
  context.Offer<BasketAnalysisView>(&view).Offer<BasketMoneyWindows>(&open);
  // The opener knows nothing of kinds or context: it hands a WindowCall to this function, which
  // opens the window. The function returns nothing, so the opener's result is not taken from it.
  const BasketAnalysisOpener opener([&](const WindowCall &call) { kinds.Open(call, context); });
  EXPECT_TRUE(opener.OpenBasketAnalysis("TECH.BSK"));
  EXPECT_TRUE(opener.OpenBasketAnalysis("TECH.BSK"));
  EXPECT_EQ(open.Analyses().size(), 1u);
  EXPECT_TRUE(opener.OpenBasketAnalysis("GONE.BSK"));
  EXPECT_EQ(open.Analyses().size(), 2u);

  // Offers neither the view nor the window list. A template name not used so far makes sure that
  // no open window could be raised in its place.
  WindowContext bare(fakes.services);
  const BasketAnalysisOpener without([&](const WindowCall &call) { kinds.Open(call, bare); });
  EXPECT_FALSE(without.OpenBasketAnalysis("OTHER.BSK"));
  // An opener built on a null function answers false instead of calling it.
  EXPECT_FALSE(BasketAnalysisOpener(nullptr).OpenBasketAnalysis("TECH.BSK"));
  EXPECT_EQ(open.Analyses().size(), 2u);
}

} // namespace
} // namespace qel
