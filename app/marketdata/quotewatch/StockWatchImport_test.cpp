#include "app/marketdata/quotewatch/StockWatchImport.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <vector>

#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class ScriptedImportHost : public StockWatchImportHost, public CellRangePrompt {
public:
  size_t OpenStockWatchCount() const override { return watchCount; }
  bool MakeVisibleWatch(const std::string &storedList) override {
    if (!freeKey)
      return false;
    made.push_back(storedList);
    ++watchCount;
    return true;
  }
  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  bool AskYesNo(const std::string &text) override {
    questions.push_back(text);
    return answer;
  }
  bool AskRange(std::string &startCell, std::string &endCell) override {
    ++rangeAsked;
    if (!range)
      return false;
    startCell = range->first;
    endCell = range->second;
    return true;
  }

  size_t watchCount = 0;
  bool freeKey = true;
  bool answer = true;
  std::optional<std::pair<std::string, std::string>> range;
  int rangeAsked = 0;
  std::vector<std::string> made;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
};

TEST(StockWatchImportTest, Tokens) {
  const struct {
    const char *text;
    const char *list;
  } cases[] = {
      {"ibm, msft;;aapl/b", "IBM|MSFT|AAPL B|"},
      {"IBM MSFT", "IBM MSFT|"},
      {"IBM\r\nMSFT\tT;SPY,QQQ\n", "IBM|MSFT|T|SPY|QQQ|"},
      {";;\n,IBM", "IBM|"},
      {" / . ,X", " |X|"},            // blanks, slashes and points: a separator
      {"VERYLONGSYMBOL,IBM", "IBM|"}, // refused and logged
      {"ABCDEFGHIJK,ABCDEFGHIJKL", "ABCDEFGHIJK|"},
      {"A|B,C", "C|"},                      // "|" would split the stored entry
      {"SYMBOL\r\nIBM\r\n", "SYMBOL|IBM|"}, // a copied column keeps its header
      {"", ""},
      {";,\t", ""},
  };
  dov::ScopedTraceLines trace;
  for (const auto &c : cases)
    EXPECT_EQ(StockListFromText(c.text), c.list) << c.text;
  EXPECT_EQ(StockListFromText(std::string("IBM\0MSFT", 8)), "IBM|");
  EXPECT_TRUE(trace.Has("CStockQuoteWatchManager::StockWatchFromStockList() Parse Failed for 'VERYLONGSYMBOL'"));
  EXPECT_TRUE(trace.Has("refused 'A|B'"));
}

TEST(StockWatchImportTest, Sizes) {
  const struct {
    size_t bytes;
    ImportSize size;
  } cases[] = {{0, ImportSize::kAccepted},
               {1024, ImportSize::kAccepted},
               {1025, ImportSize::kAsk},
               {10240, ImportSize::kAsk},
               {10241, ImportSize::kTooMuch}};
  for (const auto &c : cases)
    EXPECT_EQ(ClassifyImportSize(c.bytes), c.size) << c.bytes;
}

TEST(StockWatchImportTest, PasteAsksAndRefusesByTheClipboardBlock) {
  const WorkbookReader reader;
  const struct {
    size_t textLength; // the block is one byte longer
    bool answer;
    size_t questions;
    size_t messages;
    bool made;
  } cases[] = {
      {1023, false, 0, 0, true}, {1024, true, 1, 0, true}, {1024, false, 1, 0, false}, {10240, false, 0, 1, false}};
  for (const auto &c : cases) {
    ScriptedImportHost host;
    host.answer = c.answer;
    StockWatchImport import(host, host, reader);
    std::string text(c.textLength, ' ');
    text.replace(0, 4, "IBM;");
    EXPECT_EQ(import.OnButtonPaste(text), c.made) << c.textLength;
    EXPECT_EQ(host.questions.size(), c.questions) << c.textLength;
    EXPECT_EQ(host.messages.size(), c.messages) << c.textLength;
    if (c.messages) {
      EXPECT_EQ(host.messages.front(), kTooMuchImportText);
    }
  }
}

TEST(StockWatchImportTest, PasteRefusals) {
  const WorkbookReader reader;
  ScriptedImportHost host;
  StockWatchImport import(host, host, reader);
  EXPECT_FALSE(import.OnButtonPaste(std::nullopt));
  EXPECT_FALSE(import.OnButtonPaste(std::string()));
  EXPECT_EQ(host.messages, (std::vector<std::string>{kEmptyClipboardText, kEmptyClipboardText}));

  EXPECT_FALSE(import.OnButtonPaste(std::string("VERYLONGSYMBOL"))); // nothing kept: nothing made, no box
  host.freeKey = false;
  EXPECT_FALSE(import.OnButtonPaste(std::string("IBM")));
  EXPECT_TRUE(host.made.empty());

  host.watchCount = 15;
  host.messages.clear();
  EXPECT_FALSE(import.OnButtonPaste(std::string("IBM")));
  EXPECT_FALSE(import.OnButtonImport("any.txt"));
  EXPECT_EQ(host.messages, (std::vector<std::string>{kMaxStockWatchesText, kMaxStockWatchesText}));
}

TEST(StockWatchImportTest, CellsRowByRow) {
  WorkbookSheet sheet;
  sheet.Put(0, 0) = {.kind = CellKind::kText, .text = " IBM "};
  sheet.Put(0, 1) = {.kind = CellKind::kText, .text = "MSFT"};
  sheet.Put(1, 0) = {.kind = CellKind::kInt, .whole = 7, .number = 7, .text = {}};
  sheet.Put(1, 1) = {.kind = CellKind::kText, .text = "   "};
  sheet.Put(2, 1) = {.kind = CellKind::kText, .text = "A,B"};
  sheet.Put(3, 0) = {.kind = CellKind::kError, .text = "#N/A"};
  sheet.Put(3, 1) = {.kind = CellKind::kText, .text = "X|Y"};
  dov::ScopedTraceLines trace;
  EXPECT_EQ(StockListFromCells(sheet, {0, 0, 3, 1}, "A1"), "IBM|MSFT| | |");
  EXPECT_TRUE(trace.Has("Could not convert cell to BSTR.  Start:A1 Offset:(2,1)"));
  EXPECT_TRUE(trace.Has("Could not convert cell to BSTR.  Start:A1 Offset:(4,1)"));
  EXPECT_TRUE(trace.Has("skipped.  Start:A1 Offset:(3,2)"));
  EXPECT_TRUE(trace.Has("skipped.  Start:A1 Offset:(4,2)"));
  // Past the sheet's cells a range reads empty cells; a vast range stops once the limit is passed.
  const size_t vast = StockListFromCells(sheet, {0, 0, 1048575, 16383}, "A1").size();
  EXPECT_GT(vast, kImportRefusedAbove);
  EXPECT_LE(vast, kImportRefusedAbove + 2);
}

class StockWatchImportFileTest : public ::testing::Test {
protected:
  std::string Write(const std::string &name, const std::string &bytes) {
    const std::string path = m_env.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  testkit::StationEnv m_env;
  WorkbookReader m_reader;
  ScriptedImportHost m_host;
  StockWatchImport m_import{m_host, m_host, m_reader};
};

TEST_F(StockWatchImportFileTest, TextFilesImportLikeAListPerLine) {
  EXPECT_TRUE(m_import.OnButtonImport(Write("a.txt", "ibm,msft\taapl;t\r\nspy")));
  EXPECT_TRUE(m_import.OnButtonImport(Write("b.csv", "IBM\nMSFT\nAAPL\nT\nSPY\n")));
  ASSERT_EQ(m_host.made.size(), 2u);
  EXPECT_EQ(m_host.made[0], "IBM|MSFT|AAPL|T|SPY|");
  EXPECT_EQ(m_host.made[1], m_host.made[0]);

  EXPECT_FALSE(m_import.OnButtonImport(Write("big.txt", std::string(10241, 'A'))));
  EXPECT_EQ(m_host.messages.back(), kTooMuchImportText);
  m_host.answer = false;
  EXPECT_FALSE(m_import.OnButtonImport(Write("mid.txt", std::string(1025, ';'))));
  EXPECT_EQ(m_host.questions.back(), kImportQuestionText);

  EXPECT_FALSE(m_import.OnButtonImport(m_env.File("missing.txt")));
  EXPECT_EQ(m_host.messages.back(), "The system cannot find the file specified.");
  EXPECT_FALSE(m_import.OnButtonImport(""));
  EXPECT_EQ(m_host.made.size(), 2u);
}

TEST_F(StockWatchImportFileTest, WorkbookRanges) {
  const std::string path = Write("list.XLS", testing_workbook::XlsWorkbook({
                                                 {0, 0, std::string("IBM")},
                                                 {0, 1, std::string("MSFT")},
                                                 {1, 0, 12.5},
                                                 {2, 1, std::string("VERYLONGSYMBOL")},
                                             }));
  const struct {
    std::optional<std::pair<std::string, std::string>> range;
    std::optional<std::string> list;
    const char *message;
  } cases[] = {
      {std::pair{"a1", "b3"}, "IBM|MSFT| | |VERYLONGSYMBOL|", nullptr}, // the watch skips the long one as it loads
      {std::pair{"B3", "A1"}, "IBM|MSFT| | |VERYLONGSYMBOL|", nullptr},
      {std::pair{"A1", "A1"}, std::nullopt, kInvalidRangeText},
      {std::pair{"", "B2"}, std::nullopt, kInvalidRangeText},
      {std::pair{"A1", "ZZZZ9"}, std::nullopt, kInvalidRangeText},
      {std::nullopt, std::nullopt, nullptr}, // cancelled
  };
  for (const auto &c : cases) {
    m_host.made.clear();
    m_host.messages.clear();
    m_host.range = c.range;
    EXPECT_EQ(m_import.OnButtonImport(path), c.list.has_value());
    EXPECT_EQ(m_host.made, c.list ? std::vector<std::string>{*c.list} : std::vector<std::string>{});
    EXPECT_EQ(m_host.messages, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
  }

  m_host.messages.clear();
  const int asked = m_host.rangeAsked;
  EXPECT_FALSE(m_import.OnButtonImport(Write("broken.xlsx", "not a workbook")));
  ASSERT_EQ(m_host.messages.size(), 1u);
  EXPECT_NE(m_host.messages[0].find("Import failed."), std::string::npos);
  EXPECT_EQ(m_host.rangeAsked, asked); // no range is asked of a file that cannot be read
}

} // namespace
} // namespace qel
