// The margin requirements windows over the client credit engine: the rows of
// the engine's summary, the positions the window hands it, the report shown
// and saved, and the strategies of one underlying.
#include "app/positions/windows/MarginRequirementsDlg.h"

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "libdov/credit/testing/CreditEngineFixture.h"
#include "libdov/options/MarginStrategy.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// Stands in for the station with plain maps and flags that a test sets directly. It hands out
// account pointers it doesn't own, counts the reads of position lines and keeps saved files in
// memory by path.
class MarginRequirementsDlgTestView : public MarginRequirementsView {
public:
  bool HasCreditProcessor() override { return processor; }
  dov::CreditCheckAccount *FindCreditAccount(const std::string &account) override {
    const auto found = accounts.find(account);
    return found == accounts.end() ? nullptr : found->second;
  }
  std::optional<std::vector<MarginPositionLine>> PositionLines(const std::string &account) override {
    ++lineReads;
    const auto found = lines.find(account);
    // No entry is reported as nullopt, which differs from an account whose list of positions is
    // empty; the ACC3 case depends on it.
    if (found == lines.end())
      return std::nullopt;
    return found->second;
  }
  std::string RegtReportExt() override { return ext; }
  void WriteRegtReportExt(const std::string &format) override { ext = format; }
  std::string WorkingFolder() override { return "/work"; }
  bool SaveTextFile(const std::string &path, const std::string &text) override {
    // The text is recorded even when saveWorks is false, so a test of a failed save has to look at
    // the prompts and not at this map.
    saved[path] = text;
    return saveWorks;
  }
  PLListLook ListLook() override { return {}; }

  bool processor = true;
  std::map<std::string, dov::CreditCheckAccount *> accounts;
  std::map<std::string, std::vector<MarginPositionLine>> lines;
  int lineReads = 0;
  std::string ext;
  bool saveWorks = true;
  std::map<std::string, std::string> saved;
};

// Member order matters here: the loop needs the base fixture's clock, and the window takes
// references to the fakes and the view. They are declared before it so that they outlive it.
class MarginRequirementsDlgTest : public dov::testing::CreditEngineFixture {
protected:
  MarginRequirementsDlgTest() {
    fakes.services.SetLoop(&loop);
    view.accounts["ACC1"] = Profile("ACC1");
    view.accounts["ACC2"] = Profile("ACC2");
    // Three lines for two underlyings: IBM holds stock and short calls, while XYZ is held through
    // an option alone and carries a deliverable of 0. Those two peculiarities of XYZ are what the
    // test of the engine's records checks.
    view.lines["ACC1"] = {
        {.quoteSymbol = "IBM", .option = false, .quantity = 100, .price = 150},
        {.quoteSymbol = "IBM",
         .option = true,
         .quantity = -2,
         .price = 3.5,
         .description = "IBM CALL 16JAN26 160",
         .deliverable = 1,
         .multiplier = 100,
         .underlyingLast = 149},
        {.quoteSymbol = "XYZ",
         .option = true,
         .quantity = 1,
         .price = 1,
         .description = "XYZ PUT 16JAN26 20",
         .deliverable = 0,
         .multiplier = 100,
         .underlyingLast = 21},
    };
    // The price of 0 makes every money figure of this account come out as 0, although it does hold
    // a position.
    view.lines["ACC2"] = {{.quoteSymbol = "MSFT", .option = false, .quantity = -50, .price = 0}};
    window.Create(0);
  }
  // Joins the cells of a row with "|" so that a whole row compares as one string and a failure
  // prints it readably.
  std::vector<std::string> Rows(CListCtrlEx &list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
      std::string text;
      for (int column = 0; column < list.GetColumnCount(); ++column)
        text += (column ? "|" : "") + list.GetItemText(row, column);
      rows.push_back(text);
    }
    return rows;
  }

  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  MarginRequirementsDlgTestView view;
  CMarginRequirementsDlg window{fakes.services, view};
};

TEST_F(MarginRequirementsDlgTest, TheEnginesSummaryFillsTheRowsAndTheyStay) {
  // 0.1 of the stock's value and 100 an option, as the fake optimiser has it.
  EXPECT_DOUBLE_EQ(window.Calculate("ACC1"), 1500 + 100 + 100);
  // IBM's $1,600.00 is 0.1 * 100 * 150 = 1500 for the stock plus 100 for its option line; XYZ has
  // only the 100. The $7,500.00 is half of the 15,000 the stock is worth, and XYZ's 21.00 is the
  // underlying's last price, since it has no stock line.
  const std::vector<std::string> acc1 = {"IBM|100|$7,500.00|$1,600.00|1|150.00", "XYZ|0|$0|$100.00|1|21.00"};
  EXPECT_EQ(Rows(window.List()), acc1);
  EXPECT_FALSE(window.ReportText().empty());
  // The engine keeps no window: a later report reads the server's record.
  const int reads = view.lineReads;
  std::string report;
  view.accounts["ACC1"]->WriteMarginReport(report);
  EXPECT_EQ(view.lineReads, reads);
  // Another account's symbols join; the first account's rows stay.
  EXPECT_DOUBLE_EQ(window.Calculate("ACC2"), 0);
  std::vector<std::string> both = acc1;
  // A short quantity shows in parentheses, and a price of 0 shows as "_".
  both.push_back("MSFT|(50)|$0|$0|0|_");
  EXPECT_EQ(Rows(window.List()), both);
  // Without the processor, or for an account the engine does not know,
  // nothing is computed and the rows stay.
  view.processor = false;
  EXPECT_DOUBLE_EQ(window.Calculate("ACC1"), 0);
  view.processor = true;
  EXPECT_DOUBLE_EQ(window.Calculate("NOBODY"), 0);
  // Calculate returned 0 for MSFT too, where it did add a row, so the return value alone can't
  // tell a refusal from a zero requirement. The unchanged rows do.
  EXPECT_EQ(Rows(window.List()), both);
}

TEST_F(MarginRequirementsDlgTest, ThePositionsReachTheEnginesRecords) {
  window.Calculate("ACC1");
  dov::CreditCheckAccount &account = *view.accounts["ACC1"];
  const dov::StockAndOptionPositions *ibm = account.FindPositions("IBM");
  // An assertion that ends the test, because the lines below dereference the pointer.
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->m_szAccount, "ACC1");
  EXPECT_EQ(ibm->m_nStockQty, 100);
  EXPECT_EQ(ibm->m_dStockPrice, 150);
  EXPECT_EQ(ibm->m_nLpSeconds, 3);
  ASSERT_EQ(ibm->GetOptionCount(), 1u);
  EXPECT_EQ(ibm->GetOption(0)->GetText(), "IBM CALL 16JAN26 160");
  // The sign survives the hand-over: a negative quantity is a short position.
  EXPECT_EQ(ibm->GetOption(0)->m_nQuantity, -2);
  // An underlying held only through options takes the underlying's price;
  // a deliverable of 0 counts as 1.
  const dov::StockAndOptionPositions *xyz = account.FindPositions("XYZ");
  ASSERT_NE(xyz, nullptr);
  EXPECT_EQ(xyz->m_dStockPrice, 21);
  EXPECT_FLOAT_EQ(xyz->GetOption(0)->m_fDeliverableMultiplier, 1);
  // An account without a positions record gives the engine nothing.
  view.accounts["ACC3"] = Profile("ACC3");
  EXPECT_DOUBLE_EQ(window.Calculate("ACC3"), 0);
}

TEST_F(MarginRequirementsDlgTest, ViewReportComputesFirstAndRaisesTheSameWindow) {
  window.Calculate("ACC1");
  window.Calculate("NOBODY"); // empties the report
  window.Calculate("ACC1");
  window.OnViewReport();
  window.OnViewReport();
  // The two open dialogs are the margin window itself and one report window; a second report would
  // make three.
  EXPECT_EQ(fakes.dialogs.OpenCount(), 2u);
  plat::FakeSurface *report = fakes.dialogs.OpenSurface(CLpModelDialog::kIdd);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetTitle(), "ACC1 Reg-T Report");
  const std::string text = report->GetText(CLpModelDialog::kText);
  EXPECT_NE(text.find("\r\n********** Account 'ACC1' START **********\r\n"), std::string::npos) << text;
  // Its OK closes it; the next view opens a new one.
  report->Click(CLpModelDialog::kOk);
  // A window that was merely hidden would still be found here, so null shows that OK really closed
  // it.
  EXPECT_EQ(fakes.dialogs.OpenSurface(CLpModelDialog::kIdd), nullptr);
  window.OnViewReport();
  EXPECT_NE(fakes.dialogs.OpenSurface(CLpModelDialog::kIdd), nullptr);
}

TEST_F(MarginRequirementsDlgTest, SavedReportsAreNamedSafelyInTheWorkingFolder) {
  // Each character that doesn't suit a file name becomes one underscore, while the hyphen in a
  // stamp is kept. In the next case "..\X" turns into "___X", and with the separator after "regt"
  // that gives four underscores in a row.
  EXPECT_EQ(CMarginRequirementsDlg::ReportFileName("AC/C 1", "2026/01/05 10:00"), "regt_AC_C_1_2026_01_05_10_00.txt");
  EXPECT_EQ(CMarginRequirementsDlg::ReportFileName("..\\X", "20260105-100000"), "regt____X_20260105-100000.txt");
  plat::SystemTime now{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15, .wMinute = 4, .wSecond = 9};
  env.clock.SetUtc(now);
  plat::SystemTime local;
  plat::GetLocalTime(local);
  // The expected stamp is built from the local time instead of the literal hour above, so the test
  // holds whatever offset local time has from UTC.
  const std::string stamp = fmt::sprintf("%04d%02d%02d-%02d%02d%02d", local.wYear, local.wMonth, local.wDay,
                                         local.wHour, local.wMinute, local.wSecond);
  window.Calculate("ACC1");
  // Rows and report are copied before the save, because saving must leave what the window shows
  // untouched.
  const std::vector<std::string> rows = Rows(window.List());
  const std::string kept = window.ReportText();
  // With no format stored yet, saving falls back to the default and writes it back to the view.
  view.ext = "";
  window.OnSaveReport();
  EXPECT_EQ(view.ext, CMarginRequirementsDlg::kDefaultReportExt);
  const std::string path = "/work/regt_ACC1_" + stamp + ".txt";
  // Checked by count first, since indexing the map below would silently insert an empty text for a
  // missing path.
  ASSERT_EQ(view.saved.count(path), 1u);
  EXPECT_NE(view.saved[path].find("\r\n********** Account 'ACC1' START"), std::string::npos);
  EXPECT_EQ(fakes.prompt.last().text, "Reg-T report has been saved to '" + path + "'");
  EXPECT_EQ(Rows(window.List()), rows);
  EXPECT_EQ(window.ReportText(), kept);
  // A file that cannot be written shows nothing.
  fakes.prompt.Clear();
  view.saveWorks = false;
  window.OnSaveReport();
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(MarginRequirementsDlgTest, ADoubleClickShowsTheSymbolsStrategies) {
  window.Calculate("ACC1");
  window.OnDblClkList(0);
  ASSERT_NE(window.Details(), nullptr);
  plat::FakeSurface *details = fakes.dialogs.OpenSurface(CMarginRequirementDetailsDlg::kIdd);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->GetTitle(), "ACC1 - Margin Requirement Details For Underlying Symbol - IBM");
  // The reference is used to the end of the test, even after the other account hides the details,
  // so the details object has to stay alive while hidden.
  CListCtrlEx &list = window.Details()->List();
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 1), "100");
  EXPECT_EQ(list.GetItemText(0, 2), "$7,500.00");
  // A strategy without cost gets no row; one without stock says so.
  window.Details()->ClearRows();
  dov::testing::FakeMarginStrategyEntry none;
  none.rate = 1;
  window.Details()->AddStrategyRow(none);
  EXPECT_EQ(list.GetItemCount(), 0);
  // The null positions pointer leaves the strategy without stock, which leads to the text in
  // column 1. The cost is multiplied by the committed quantity: 2 * 125.5 = 251.00.
  dov::MarginStrategy single("Single", nullptr);
  single.m_fCommitted = 2;
  single.m_fMarginCost = 125.5f;
  window.Details()->AddStrategyRow(single);
  ASSERT_EQ(list.GetItemCount(), 1);
  EXPECT_EQ(list.GetItemText(0, 0), "Single");
  EXPECT_EQ(list.GetItemText(0, 1), CMarginRequirementDetailsDlg::kNoStockText);
  EXPECT_EQ(list.GetItemText(0, 2), "$251.00");
  // Another account hides the details.
  window.Calculate("ACC2");
  // Hiding goes together with clearing the rows, so figures of ACC1 can't reappear under ACC2.
  EXPECT_FALSE(details->IsWindowVisible());
  EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(MarginRequirementsDlgTest, EachStrategyKindHasItsPicture) {
  dov::StockAndOptionPositions positions;
  positions.AddOptionPosition("IBM CALL 16JAN26 160", 1, 1, 1, 100);
  positions.AddOptionPosition("IBM PUT 16JAN26 140", 1, 1, 1, 100);
  // Plain pointers to legs that the positions object owns; it has to outlive each strategy built
  // below.
  dov::OptionStrategyLeg *call = positions.m_Options[0].get();
  dov::OptionStrategyLeg *put = positions.m_Options[1].get();
  struct Case {
    const char *kind;
    dov::OptionStrategyLeg *leg;
    int32_t legQuantity;
    int32_t stock;
    int picture;
  };
  // The picture follows from the kind, from whether the first leg is a call or a put, and from the
  // sign of its quantity. Where both directions are listed, the short picture is 11 above the long
  // one: 17 and 6 for a single call, 20 and 9 for a single put. A single without a leg is decided
  // by its stock: 100 shares give 11, none gives 22.
  const Case cases[] = {
      {"CoveredCall", call, -1, 100, 2}, {"CoveredPut", put, -1, -100, 3}, {"LongSpread", call, 1, 0, 7},
      {"LongSpread", put, 1, 0, 10},     {"ShortSpread", call, -1, 0, 18}, {"ShortSpread", put, -1, 0, 21},
      {"Strangle", call, -1, 0, 24},     {"Strangle", call, 1, 0, 13},     {"Condor", put, -1, 0, 19},
      {"Single", call, -1, 0, 17},       {"Single", call, 1, 0, 6},        {"Single", put, -1, 0, 20},
      {"Single", put, 1, 0, 9},          {"Single", nullptr, 0, 0, 22},    {"Single", nullptr, 0, 100, 11},
      {"ShortBox", nullptr, 0, 0, 0},    {"IronButterfly", put, 1, 0, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.legQuantity) + " " + std::to_string(c.stock));
    // The optimiser's name of the condor kind is "LongCondor"; the strangle
    // has none of its own.
    const std::string kind = c.kind;
    dov::MarginStrategy strategy(kind == "Condor" ? "LongCondor" : kind, &positions);
    if (kind == "Strangle")
      strategy.m_nKind = dov::kStrangle;
    // Only the first leg is filled, so every expected picture has to be reachable from that leg,
    // its quantity and the stock.
    strategy.m_pLeg[0] = c.leg;
    strategy.m_nCommittedQty[0] = c.legQuantity;
    strategy.m_nStockAlloc = c.stock;
    EXPECT_EQ(CMarginRequirementDetailsDlg::GetStrategyImage(strategy), c.picture);
  }
}

} // namespace
} // namespace qel
