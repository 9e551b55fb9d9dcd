/*
 * Checks the margin report of a credit account: how option symbols become position records, which
 * positions enter the report, and the exact text and total that come out. Most tests put positions
 * on a server account, call WriteMarginReport, then read back the account's records and the steps
 * the optimiser noted. The expected figures follow one simple rule, a tenth of the stock's value
 * plus 100 for each option record whatever its quantity, so they can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/credit/testing/CreditEngineFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace dov {
namespace {

using namespace dov::testing;

class MarginReportTest : public CreditEngineFixture {};

TEST_F(MarginReportTest, OptionSymbolsAreParsedAndWrittenBack) {
  StockAndOptionPositions p;
  // The result is the number of options held after the call, or 0 when the symbol is refused. The
  // expiry 20JAN17 is kept twice, as 1701 for the month and as 170120 for the day.
  EXPECT_EQ(1, p.AddOptionPosition("IBM PUT 20JAN17 150", 3, 1.5, 1, 100));
  // An expiry without a day is accepted: the full date stays 0, and the text is written back
  // without a day.
  EXPECT_EQ(2, p.AddOptionPosition("IBM CALL JAN17 150.5", -2, 2.5, 1, 100));
  EXPECT_EQ(0, p.AddOptionPosition("IBM CALL 20JAN17", 1, 1, 1, 100));
  // A strike or year that is no number of its range adds nothing.
  for (const char *symbol : {"IBM CALL 20JAN17 abc", "IBM CALL 20JAN17 150.5.5", "IBM CALL 20JAN17 -150",
                             "IBM CALL 20JAN17 150x", "IBM CALL 20JAN999999999 150", "IBM CALL 20JANxy 150"})
    EXPECT_EQ(0, p.AddOptionPosition(symbol, 1, 1, 1, 100)) << symbol;
  // The refused symbols above left no partly filled record behind. This must be an ASSERT, since
  // the pointers taken below are dereferenced.
  ASSERT_EQ(2u, p.GetOptionCount());
  const OptionPositionRecord *put = p.GetOption(0);
  EXPECT_EQ(OptionPositionRecord::kPut, put->m_nPutCall);
  EXPECT_EQ(1701, put->m_nExpYYMM);
  EXPECT_EQ(170120, put->m_nExpDate);
  EXPECT_FLOAT_EQ(150, put->m_fStrike);
  EXPECT_EQ("IBM PUT 20JAN17 150", put->GetText());
  EXPECT_EQ("IBM CALL JAN17 150.5", p.GetOption(1)->GetText());
  EXPECT_EQ(0, p.GetOption(1)->m_nExpDate);
  EXPECT_EQ(nullptr, p.GetOption(2));
}

TEST_F(MarginReportTest, ReportOfAnAccountWithoutPositions) {
  // With no server record behind the account, its name prints as an empty text between the quotes.
  CreditCheckAccount empty(nullptr, engine.get());
  std::string report;
  EXPECT_EQ(0, empty.WriteMarginReport(report));
  EXPECT_EQ("\n\n********** Account '' START **********\n"
            "\n\n********** Account '' TotalMinimumMarginRequirement 0.000000 END **********\n",
            report);
}

// An account the server knows, with nothing to cover (no positions, or only
// flat ones), is no failure: a total of 0 and not a line of the trace.
TEST_F(MarginReportTest, AnAccountWithNothingToCoverHasNoMarginAndNoErrorLine) {
  CreditCheckAccount *a = Profile("ACC1");
  std::string report;
  {
    ScopedTraceLines trace;
    EXPECT_EQ(0, a->WriteMarginReport(report));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(trace.Lines().empty()) << trace.Lines().front();
  }
  Position(a, "IBM", Int64Value(2, 0) + NumberValue(17, 150));
  Position(a, "IBM PUT 20JAN17 150", Int64Value(2, 0) + NumberValue(17, 1.5));
  // A new collector starts after the positions are added, so it holds just the lines written by
  // the report.
  ScopedTraceLines trace;
  EXPECT_EQ(0, a->WriteMarginReport(report));
  EXPECT_TRUE(trace.Lines().empty()) << trace.Lines().front();
  EXPECT_EQ("\n\n********** Account 'ACC1' START **********\n"
            "\n\n********** Account 'ACC1' TotalMinimumMarginRequirement 0.000000 END **********\n",
            report);
  EXPECT_TRUE(a->GetMarginSummaries().empty());
  // Flat positions never reach the optimiser, although they carry prices.
  EXPECT_TRUE(optimiser.steps.empty());
}

TEST_F(MarginReportTest, ReportIsWrittenVerbatimWithTheOptimisersStrategies) {
  CreditCheckAccount *a = Profile("ACC1");
  Position(a, "IBM", Int64Value(2, 100) + NumberValue(17, 150));
  Position(a, "IBM PUT 20JAN17 150", Int64Value(2, 2) + NumberValue(17, 1.5));
  Position(a, "IBM CALL 20JAN17 160", Int64Value(2, 0)); // flat: left out
  Position(a, "MSFT", Int64Value(2, 0));                 // flat, no options: no record
  // There is no AAPL stock position, so the record's stock price of 190 comes from field 18 of the
  // option, with a quantity of 0.
  Position(a, "AAPL CALL 20JAN17 200", Int64Value(2, -1) + NumberValue(17, 3) + NumberValue(18, 190));
  std::string report;
  const double total = a->WriteMarginReport(report);
  // AAPL: 0 shares (price from the option's underlying), one option; IBM:
  // 100 x 150 / 10 and one option.
  EXPECT_DOUBLE_EQ(100 + 1500 + 100, total);
  // AAPL comes before IBM although its position was added last. The texts are compared byte for
  // byte, blank lines and six decimals included.
  EXPECT_EQ("\n\n********** Account 'ACC1' START **********\n"
            "\nStock 'AAPL' Qty 0 Price 190.000000\n"
            "\nOption 'AAPL CALL 20JAN17 200' Qty -1 Price 3.000000 Multiplier 100.000000 DeliverableMultiplier "
            "1.000000\n"
            "\nLong stock"
            "\nMinimumMarginRequirement 100.000000\n\n"
            "\nStock 'IBM' Qty 100 Price 150.000000\n"
            "\nOption 'IBM PUT 20JAN17 150' Qty 2 Price 1.500000 Multiplier 100.000000 DeliverableMultiplier "
            "1.000000\n"
            "\nLong stock"
            "\nMinimumMarginRequirement 1600.000000\n\n"
            "\n\n********** Account 'ACC1' TotalMinimumMarginRequirement 1700.000000 END **********\n",
            report);
  // Each record is priced, then solved, before its figures are read.
  EXPECT_EQ((std::vector<std::string>{"compute AAPL", "solve AAPL", "compute IBM", "solve IBM"}), optimiser.steps);
  EXPECT_EQ(nullptr, a->FindPositions("MSFT"));
  EXPECT_NE(nullptr, engine->GetStockAndOptionPositions("ACC1", "IBM"));
  const auto summaries = a->GetMarginSummaries();
  ASSERT_EQ(2u, summaries.size());
  // The second figure is half the stock's value, 0.5 x 100 x 150 = 7500; 1600 is the margin the
  // report printed for IBM.
  EXPECT_EQ((MarginSummary{100, 0.5 * 100 * 150, 1600, 1, 150}), summaries.at("IBM"));

  const std::string file = env.File("margin.txt");
  EXPECT_DOUBLE_EQ(1700, a->SaveMarginReport(file));
  // Binary mode keeps the line ends as they were written, so the file can be compared with the
  // report text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(report, saved.str());
}

// Positions past the record's 32-bit counts are left out, not cut short.
TEST_F(MarginReportTest, PositionsPastTheRecordAreLeftOut) {
  CreditCheckAccount *a = Profile("ACC1");
  // The account record itself holds 3,000,000,000, which is above the 32-bit maximum of
  // 2,147,483,647. The position is therefore dropped on its way into the report's record, not
  // before.
  ASSERT_EQ(3'000'000'000,
            tarv6read::GetCurrentPosition(*Position(a, "BIG", Int64Value(2, 3'000'000'000) + NumberValue(17, 10))));
  Position(a, "IBM", Int64Value(2, 100) + NumberValue(17, 150));
  // The lower bound counts too: this quantity lies below -2,147,483,648. Only this option is
  // dropped; the IBM stock and the call beside it stay.
  Position(a, "IBM PUT 20JAN17 150", Int64Value(2, -3'000'000'000) + NumberValue(17, 1.5));
  Position(a, "IBM CALL 20JAN17 160", Int64Value(2, 2) + NumberValue(17, 1.5));
  std::string report;
  a->WriteMarginReport(report);
  EXPECT_EQ(nullptr, a->FindPositions("BIG"));
  const StockAndOptionPositions *ibm = a->FindPositions("IBM");
  ASSERT_NE(nullptr, ibm);
  EXPECT_EQ(100, ibm->m_nStockQty);
  ASSERT_EQ(1u, ibm->GetOptionCount());
  EXPECT_EQ("IBM CALL 20JAN17 160", ibm->GetOption(0)->GetText());
}

// A source of its own fills the positions instead of the server record.
TEST_F(MarginReportTest, APositionSourceFillsTheReport) {
  // The source is a local object handed over by address, so it has to live until the report has
  // been written.
  struct Source : MarginPositionSource {
    bool FillPositions(CreditCheckAccount &account) override {
      StockAndOptionPositions *p = account.GetOrAddPositions("XYZ");
      p->m_szSymbol = "XYZ";
      p->m_nStockQty = 10;
      p->m_dStockPrice = 10;
      return true;
    }
  } source;
  CreditCheckAccount *a = Profile("ACC1");
  a->SetPositionSource(&source);
  std::string report;
  // No options here, so the margin is 10 x 10 / 10 = 10.
  EXPECT_DOUBLE_EQ(10, a->WriteMarginReport(report));
  EXPECT_NE(std::string::npos, report.find("\nStock 'XYZ' Qty 10 Price 10.000000\n"));
}

} // namespace
} // namespace dov
