// The caption, position line and position panel texts of a stock
// point-and-click window.
#include "app/trading/pnc/StockPncCaption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// A plain, undashed symbol with a tier tag, no bands, no status and no link. The key is already
// set, so a case only has to turn on `linked` to get the number 3.
StockPncCaptionFacts StockPncCaptionTestFacts() {
  StockPncCaptionFacts f;
  f.name = "INTL BUSINESS MACH";
  f.recordSymbol = "IBM";
  f.symbol = "IBM";
  f.tierTag = std::string("[N]");
  f.key = "Window3";
  return f;
}

// Each case alters the base facts and compares the whole caption, which pins the order of the
// pieces and the exact blanks between them.
TEST(StockPncCaptionTest, PiecesInOrder) {
  // One minute in 100 ns units: 60 s times 10,000,000. Fifteen of them make 9,000,000,000, the
  // value of kStockPncResumeShown100ns.
  constexpr int64_t kMinute = 600'000'000;
  struct Case {
    const char *what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(StockPncCaptionFacts &);
    std::string caption;
  };
  const std::vector<Case> cases = {
      {"name and tier", [](StockPncCaptionFacts &) {}, "INTL BUSINESS MACH   [N]"},
      {"symbol when no name", [](StockPncCaptionFacts &f) { f.name.clear(); }, "IBM   [N]"},
      {"only the optional pieces",
       [](StockPncCaptionFacts &f) {
         // With both names empty the caption starts directly with the three blanks of the tier
         // tag.
         f.name.clear();
         f.recordSymbol.clear();
         f.linked = true;
       },
       "   [N] - Linked ID 3"},
      {"empty tier tag still ends in three blanks", [](StockPncCaptionFacts &f) { f.tierTag = std::string(); },
       "INTL BUSINESS MACH   "},
      {"no tier tag at all", [](StockPncCaptionFacts &f) { f.tierTag.reset(); }, "INTL BUSINESS MACH"},
      {"upper band only, cleared indicator",
       [](StockPncCaptionFacts &f) {
         // The low band stays 0, which counts as absent, so no " L:" piece appears.
         f.high = 12.5;
         f.tierTag.reset();
       },
       "INTL BUSINESS MACH - (LULD H:12.50)"},
      {"both bands and a visible indicator",
       [](StockPncCaptionFacts &f) {
         f.high = 12.5;
         f.low = 10.25;
         f.bandIndicator = 'A';
         f.tierTag.reset();
       },
       "INTL BUSINESS MACH - (LULD H:12.50 L:10.25 I:A)"},
      {"a blank indicator adds nothing",
       [](StockPncCaptionFacts &f) {
         // A whole price reads "3", while 12.5 in the cases above reads "12.50".
         f.low = 3;
         f.bandIndicator = ' ';
         f.tierTag.reset();
       },
       "INTL BUSINESS MACH - (LULD L:3)"},
      {"a dashed symbol shows its BBc",
       [](StockPncCaptionFacts &f) {
         f.symbol = "BP-L";
         f.name = "BP";
         f.bbc = "LSE";
         f.tierTag.reset();
       },
       "BP (LSE)"},
      {"a plain symbol never shows its BBc", [](StockPncCaptionFacts &f) { f.bbc = "XNYS"; },
       "INTL BUSINESS MACH   [N]"},
      {"a halt always shows",
       [](StockPncCaptionFacts &f) {
         f.status = kStockPncStatusHalt;
         f.statusName = "Trading Halt";
         // Ten hours, far past the resume limit, to show that a halt ignores its age.
         f.statusAge = 600 * kMinute;
       },
       "INTL BUSINESS MACH - Trading Halt   [N]"},
      {"a resume 10 minutes old shows",
       [](StockPncCaptionFacts &f) {
         f.status = kStockPncStatusResume;
         f.statusName = "Resume";
         f.statusAge = 10 * kMinute;
       },
       "INTL BUSINESS MACH - Resume   [N]"},
      {"a resume 20 minutes old after the open does not",
       [](StockPncCaptionFacts &f) {
         f.status = kStockPncStatusResume;
         f.statusName = "Resume";
         f.statusAge = 20 * kMinute;
       },
       "INTL BUSINESS MACH   [N]"},
      {"a resume exactly 15 minutes old does not",
       [](StockPncCaptionFacts &f) {
         f.status = kStockPncStatusResume;
         f.statusName = "Resume";
         // Exactly the limit: 9,000,000,000 is not less than itself, so the status is dropped.
         f.statusAge = 15 * kMinute;
       },
       "INTL BUSINESS MACH   [N]"},
      {"any resume before the open shows",
       [](StockPncCaptionFacts &f) {
         f.status = kStockPncStatusResume;
         f.statusName = "Resume";
         // No age is set, so the flag alone must be enough to show the resume.
         f.beforeOpen = true;
       },
       "INTL BUSINESS MACH - Resume   [N]"},
      {"a resume without a readable stamp does not",
       [](StockPncCaptionFacts &f) {
         f.status = kStockPncStatusResume;
         f.statusName = "Resume";
       },
       "INTL BUSINESS MACH   [N]"},
      {"another status never shows",
       [](StockPncCaptionFacts &f) {
         f.status = 49;
         f.statusName = "Opening Delay";
         // Age 0 would pass the time test, so only the status code can keep this one out.
         f.statusAge = 0;
       },
       "INTL BUSINESS MACH   [N]"},
      {"a linked window shows its number", [](StockPncCaptionFacts &f) { f.linked = true; },
       "INTL BUSINESS MACH   [N] - Linked ID 3"},
      {"a linked window with a two-digit slot",
       [](StockPncCaptionFacts &f) {
         f.linked = true;
         f.key = "Window14";
       },
       "INTL BUSINESS MACH   [N] - Linked ID 14"},
      {"a key of six characters shows no number",
       [](StockPncCaptionFacts &f) {
         f.linked = true;
         // Nothing follows the six characters, so the whole piece is left out and no " - Linked ID
         // " is left dangling.
         f.key = "Window";
       },
       "INTL BUSINESS MACH   [N]"},
  };
  for (const Case &c : cases) {
    // A fresh copy for each case, so that no change carries over into the next.
    StockPncCaptionFacts f = StockPncCaptionTestFacts();
    c.change(f);
    EXPECT_EQ(BuildStockPncCaption(f), c.caption) << c.what;
  }
}

// Covers the position and the master link alone, together and both missing; the two blanks before
// the dash appear only when both are there.
TEST(StockPncCaptionTest, PositionLine) {
  StockPncPosition shortToday;
  shortToday.todayQuantity = -1500;
  shortToday.todayAverage = 25.125;
  // Zero quantity in a position that exists: it must still print "0 IBM @ $0", unlike a null
  // position, which prints nothing.
  StockPncPosition flat;
  flat.todayAverage = 0;
  const StockPncMasterLink master{.name = "MST", .number = 42};
  struct Case {
    bool showOrders;
    const StockPncPosition *position;
    const StockPncMasterLink *master;
    std::string line;
  };
  const std::vector<Case> cases = {
      {true, &shortToday, nullptr, "(1,500) IBM @ $25.125 for ACCT1"},
      {true, &flat, nullptr, "0 IBM @ $0 for ACCT1"},
      {false, &shortToday, nullptr, ""},
      {true, nullptr, nullptr, ""},
      {true, nullptr, &master, "Linked to Master MST-42"},
      {false, &shortToday, &master, "Linked to Master MST-42"},
      {true, &shortToday, &master, "(1,500) IBM @ $25.125 for ACCT1  - Linked to Master MST-42"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BuildStockPncPositionLine(c.showOrders, c.position, "IBM", "ACCT1", c.master), c.line) << c.line;

  // A line never passes 127 characters.
  const std::string longAccount(200, 'A');
  // The account alone is 200 characters, so the text is cut inside it and the master link is lost
  // entirely.
  EXPECT_EQ(BuildStockPncPositionLine(true, &shortToday, "IBM", longAccount, &master).size(), kStockPncPositionLineMax);
}

TEST(StockPncCaptionTest, PositionPanel) {
  // No position gives share counts of "0" and money of "_". The start box has no profit line and
  // ends in a line break instead.
  EXPECT_EQ(BuildStockPncPositionPanel(nullptr),
            (StockPncPanelTexts{.start = "Start\n0\n_\n", .intraday = "Intraday\n0\n_\n_", .net = "Net\n0\n_\n_"}));

  // Opposite signs make the net differ from both parts: 2000 - 3500 = -1500 shares and -50000 +
  // 87512.5 = 37512.5. The net profit of 1234.5 is unrelated to the intraday -12.5, which shows
  // that it is passed through and not added up.
  StockPncPosition p;
  p.startQuantity = 2000;
  p.startMoney = -50000;
  p.todayQuantity = -3500;
  p.todayMoney = 87512.5;
  p.todayProfitLoss = -12.5;
  p.netProfitLoss = 1234.5;
  EXPECT_EQ(BuildStockPncPositionPanel(&p), (StockPncPanelTexts{.start = "Start\n2,000\n(50,000.00)\n",
                                                                .intraday = "Intraday\n(3,500)\n87,512.50\n(12.50)",
                                                                .net = "Net\n(1,500)\n37,512.50\n1,234.50"}));
}

} // namespace
} // namespace qel
