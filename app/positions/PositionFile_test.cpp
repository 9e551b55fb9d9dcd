/*
 * Tests the positions file from the text reader and the file name pattern up to whole saves and
 * loads on disk. The fixture gives PositionFile real position, index and waiting-entry objects,
 * but fake securities and callbacks that record what they are told. A test sets prices, the
 * pattern, the gate or the chosen file, runs a save or load, then compares the file's bytes, the
 * start positions, the waiting entries and the recorded messages. Files live in a temporary folder
 * that the fixture creates and removes around each test.
 */
#include "app/positions/PositionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/testing/PositionsFixture.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// A security with a price the test sets; created on first ask.
class QuotedFileSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  // A price of 0 counts as no price yet: a loaded line for such a symbol waits in Pending instead
  // of becoming a start position.
  double last = 0;
  double GetLast() const override { return last; }
  bool IsStock() const override { return kind == kKindStock; }
  bool IsOption() const override { return kind == kKindOption; }
};

class QuotedFileSecurities : public Securities {
public:
  // Returns the same object for a repeated symbol. The objects are held by pointer in the map, so
  // a reference a test keeps stays valid while others are added.
  QuotedFileSecurity &Add(const std::string &symbol) {
    auto &slot = m_map[symbol];
    if (!slot)
      slot = std::make_unique<QuotedFileSecurity>(symbol);
    return *slot;
  }
  // An unknown symbol is created with price 0 rather than refused, so a load never fails here for
  // want of a security; only an empty symbol gives null.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    return symbol.empty() ? nullptr : &Add(symbol);
  }

private:
  std::map<std::string, std::unique_ptr<QuotedFileSecurity>> m_map;
};

class PositionFileTest : public ::testing::Test, protected PositionsFixture {
protected:
  PositionFileTest() {
    starting.SetServices(StartingPositions::Services{.pendingTimer = [this](bool on) { timer.push_back(on); }});
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::path(::testing::TempDir()) / ("qelpos_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  ~PositionFileTest() override { fs::remove_all(dir); }

  // The callbacks capture the fixture and read its fields when called, so a test may change
  // pattern, gateOpen or chosen after making the file. An account is the trader's when it begins
  // with "ACC", which makes "OTHER" a foreign one.
  PositionFile MakeFile() {
    return PositionFile(PositionFile::Sources{
                            .positions = [this]() -> CustomerPositionCollection & { return positions; },
                            .starting = [this]() -> StartingPositions & { return starting; },
                            .index = [this]() -> AccountSymbolIndex & { return index; },
                            .securities = [this] { return &securities; },
                        },
                        PositionFile::Services{
                            .isMine = [](const std::string &account) { return account.rfind("ACC", 0) == 0; },
                            .outputPattern = [this] { return pattern; },
                            .loadAllowed = [this] { return gateOpen; },
                            .reportTarv6Down = [this](const std::string &text) { boxes.push_back(text); },
                            .chooseFile = [this] { return chosen; },
                            .box = [this](const std::string &text, const std::string &title,
                                          bool) { boxes.push_back(title + ": " + text); },
                            .refreshProfitLoss = [this](const std::string &account) { refreshed.push_back(account); },
                        });
  }
  std::string Write(const std::string &name, const std::string &text) {
    const fs::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. Binary mode keeps the line ends exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  static std::string Read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Gives 0 for a missing customer, a missing item and a flat start position alike; a test that
  // must tell them apart has to look at the customer itself.
  int64_t StartQuantity(const std::string &account, const std::string &symbol) {
    CustomerIndividual *customer = positions.FindCustomer(account.c_str());
    CustomerPositionItem *item = customer ? customer->FindItem(symbol) : nullptr;
    return item ? item->GetStartQuantity() : 0;
  }

  AccountSymbolIndex index;
  QuotedFileSecurities securities;
  // Holds on to positions and index, so index has to be declared above it; positions comes from
  // the base class and is built earlier still.
  StartingPositions starting{positions, index};
  fs::path dir;
  std::string pattern = "qelpos_%Y%m%d.csv";
  bool gateOpen = true;
  // Empty stands for a cancelled dialog.
  std::optional<std::string> chosen;
  // Both kinds of message land here: those of the box callback as "title: text", those of
  // reportTarv6Down as the bare text.
  std::vector<std::string> boxes;
  std::vector<std::string> refreshed;
  // One entry for each call of the timer callback, true for on.
  std::vector<bool> timer;
};

TEST_F(PositionFileTest, SaveWritesEveryNonZeroNetPositionOfTheTradersAccounts) {
  StartPosition("ACC1", "IBM", 100, -2500);
  positions.AddAdjustment("ACC1", "IBM", -100, 2500); // flat: no line
  StartPosition("ACC1", "MSFT", -200, 6000);
  StartPosition("ACC2", "AAPL", 50, -500);
  positions.AddAdjustment("ACC2", "AAPL", 25, -250);
  StartPosition("OTHER", "IBM", 10, -100); // not the trader's
  PositionFile file = MakeFile();
  std::string error;
  const fs::path path = dir / "p.csv";
  ASSERT_EQ(file.SavePositions(path.string(), error), 0) << error;
  // ACC1 is 100 - 100 = 0 in IBM and so has no line; ACC2 is 50 + 25 = 75 in AAPL, which shows
  // that adjustments count and not just the start of day.
  EXPECT_EQ(Read(path), "ACC1,MSFT,-200\r\nACC2,AAPL,75\r\n");
  EXPECT_TRUE(boxes.empty()) << "a given name shows nothing";

  // What the save writes, the load reads back the same.
  std::vector<PositionFileLine> lines;
  PositionFileFault fault;
  // The filter accepts every account, so a foreign account's line written by mistake would show up
  // in the comparison.
  ASSERT_TRUE(ReadPositionsFile(
      Read(path), [](const std::string &) { return true; }, lines, fault));
  EXPECT_EQ(lines, (std::vector<PositionFileLine>{{"ACC1", "MSFT", -200, 1}, {"ACC2", "AAPL", 75, 2}}));
}

TEST_F(PositionFileTest, SaveByPatternShowsTheFullPathAndAFailedSaveSaysWhy) {
  StartPosition("ACC1", "IBM", 100, -2500);
  const fs::path before = fs::current_path();
  // The pattern holds no folder, so the save goes to the current directory; it is moved to the
  // test's folder for that one call and put back before the folder is removed.
  fs::current_path(dir);
  // The two blanks at the end must not become part of the file name.
  pattern = "positions.csv  ";
  PositionFile file = MakeFile();
  std::string error;
  EXPECT_EQ(file.SavePositions("", error), 0);
  fs::current_path(before);
  EXPECT_EQ(Read(dir / "positions.csv"), "ACC1,IBM,100\r\n");
  EXPECT_EQ(boxes,
            std::vector<std::string>{"Save Positions: Positions saved to '" + (dir / "positions.csv").string() + "'."});

  boxes.clear();
  const std::string missing = (dir / "no-such-folder" / "p.csv").string();
  EXPECT_EQ(file.SavePositions(missing, error), -1);
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_TRUE(boxes.empty()) << "the caller that named the file reports it";
  // The same path now comes from the pattern with no name given, so the save itself has to show
  // the failure as well as return it.
  pattern = missing;
  EXPECT_EQ(file.SavePositions("", error), -1);
  EXPECT_EQ(boxes, std::vector<std::string>{"Save Positions: Positions could not be saved to '" + missing +
                                            "': No such file or directory"});
}

TEST(PositionFileName, PatternIsExpandedAtTheLocalTime) {
  EXPECT_EQ(ExpandPositionsFileName("qelpos_%Y%m%d.csv", 2018, 1, 26, 9, 30, 0), "qelpos_20180126.csv");
  // Blanks alone are cut to nothing, which selects the default pattern.
  EXPECT_EQ(ExpandPositionsFileName(" \t ", 2018, 1, 26, 9, 30, 0), "qelpos_20180126.csv");
  EXPECT_EQ(ExpandPositionsFileName("pos_%H%M.csv \t", 2018, 1, 26, 9, 5, 0), "pos_0905.csv");
}

TEST(PositionFileRead, LinesAreCheckedWholeBeforeAnyIsApplied) {
  // Lines this filter drops still count: in the marker case below the one line kept is the fourth
  // of the file and carries number 4.
  const auto mine = [](const std::string &account) { return account != "OTHER"; };
  const struct {
    const char *what;
    std::string text;
    bool ok;
    std::vector<PositionFileLine> lines; // when ok
    size_t faultLine;                    // when not
  } cases[] = {
      {"line ends of both kinds, a last line without one",
       "ACC1,IBM,100\r\nACC1,MSFT,-5\nACC2,AAPL,7",
       true,
       {{"ACC1", "IBM", 100, 1}, {"ACC1", "MSFT", -5, 2}, {"ACC2", "AAPL", 7, 3}},
       0},
      {"blanks and tabs around fields, the rest of the line skipped",
       "  ACC1 \t, IBM ,  250 shares,extra\r\n\r\n",
       true,
       {{"ACC1", "IBM", 250, 1}},
       0},
      {"marker lines with 0 and other traders' accounts are left out",
       "ACC1,*RESET*,0\nACC1,*RESETCOMMOD*,0\nOTHER,IBM,5\nACC1,IBM,1\n",
       true,
       {{"ACC1", "IBM", 1, 4}},
       0},
      {"empty file", "", true, {}, 0},
      {"empty symbol", "ACC1,IBM,1\nACC1,,5\nACC1,MSFT,2\n", false, {}, 2},
      {"quantity not a number", "ACC1,IBM,ten\n", false, {}, 1},
      {"quantity past 32 bits", "ACC1,IBM,1\nACC1,IBM,9999999999\n", false, {}, 2},
      {"no quantity field", "ACC1,IBM\n", false, {}, 1},
      {"no comma at all", "ACC1 IBM 100\n", false, {}, 1},
      {"account too long", std::string(32, 'A') + ",IBM,1\n", false, {}, 1},
      {"symbol too long", "ACC1," + std::string(64, 'S') + ",1\n", false, {}, 1},
      {"blank line between lines", "ACC1,IBM,1\n\nACC1,MSFT,2\n", false, {}, 2},
  };
  // Some limits the cases pin down: an account of 32 characters and a symbol of 64 are refused,
  // and 9999999999 is refused rather than wrapped since it exceeds 2147483647. "250 shares" reads
  // as 250, as text after the digits is ignored. A blank line passes at the end of the file but is
  // a fault between two lines.
  for (const auto &c : cases) {
    std::vector<PositionFileLine> lines;
    PositionFileFault fault;
    ASSERT_EQ(ReadPositionsFile(c.text, mine, lines, fault), c.ok) << c.what;
    if (c.ok)
      EXPECT_EQ(lines, c.lines) << c.what;
    else
      EXPECT_EQ(fault.lineNumber, c.faultLine) << c.what << ": " << fault.reason;
  }
  // The fault names what its own line held, never an earlier line's fields.
  std::vector<PositionFileLine> lines;
  PositionFileFault fault;
  ASSERT_FALSE(ReadPositionsFile("ACC1,IBM,1\nBROKEN\n", mine, lines, fault));
  EXPECT_EQ(fault.account, "");
  EXPECT_EQ(fault.symbol, "");
  EXPECT_TRUE(lines.empty()) << "nothing of a file that does not read";
}

TEST_F(PositionFileTest, LoadSetsStartPositionsOfAccountsWithoutServerPositions) {
  StartPosition("ACC9", "IBM", 500, -5000); // from the server: stays
  securities.Add("IBM").last = 25;
  QuotedFileSecurity &option = securities.Add("IBM_CALL_19JAN18_150");
  option.kind = kKindOption;
  option.last = 2.5;
  // One line for each outcome: a marker left out, a stock and an option applied, a symbol without
  // a price left waiting, and an account that already has positions left alone.
  const std::string path = Write("load.csv", "ACC1,*RESET*,0\r\nACC1,IBM,100\r\nACC1,IBM_CALL_19JAN18_150,10\r\n"
                                             "ACC1,NOPRICE,7\r\nACC9,IBM,1\r\n");
  PositionFile file = MakeFile();
  ASSERT_EQ(file.LoadPositions(path), 0);
  EXPECT_EQ(StartQuantity("ACC1", "IBM"), 100);
  const CustomerPositionItem *item = positions.FindCustomer("ACC1")->FindItem("IBM_CALL_19JAN18_150");
  ASSERT_NE(item, nullptr);
  // 10 contracts at 2.5 for 100 shares each cost 2500, and money paid out is negative.
  EXPECT_EQ(item->GetStartLines().at("ACC1")->money, -2500) << "an option's cost is for 100 shares a contract";
  EXPECT_EQ(starting.Pending(), (std::vector<PendingPosition>{{"ACC1", "NOPRICE", 7, 0}}));
  EXPECT_EQ(timer.back(), true) << "the waiting entry arms its timer";
  EXPECT_EQ(StartQuantity("ACC9", "IBM"), 500);
  // Once for the account, not once for each of its lines, and not for ACC9, where nothing changed.
  EXPECT_EQ(refreshed, std::vector<std::string>{"ACC1"});
  // NOPRICE is missing because it still waits and is no position yet.
  EXPECT_EQ(index.Symbols("ACC1"), (std::set<std::string>{"", "IBM", "IBM_CALL_19JAN18_150"}));

  // A second load replaces the first: loaded positions may be replaced.
  securities.Add("NOPRICE").last = 3;
  // NOPRICE now has a price and becomes a position, while MSFT is created on first ask with price
  // 0 and waits. IBM is not in this file, so its 100 from the first load must go.
  ASSERT_EQ(file.LoadPositions(Write("again.csv", "ACC1,MSFT,5\nACC1,NOPRICE,7\n")), 0);
  EXPECT_EQ(StartQuantity("ACC1", "IBM"), 0);
  EXPECT_EQ(StartQuantity("ACC1", "NOPRICE"), 7);
  EXPECT_TRUE(starting.Pending().size() == 1 && starting.Pending()[0].symbol == "MSFT")
      << "the waiting entries of the first load are gone";
}

TEST_F(PositionFileTest, OnlyARegularFileIsWrittenOrReadAndNothingWaits) {
  StartPosition("ACC1", "IBM", 100, -2500);
  PositionFile file = MakeFile();
  const std::string fifo = (dir / "fifo").string();
  // Nobody has the FIFO open, so a plain blocking open would hang the test; opening it for writing
  // without waiting fails with the "No such device or address" expected below. /dev/null does
  // open, so its refusal has to come from a check of the file type.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {fifo, "No such device or address"}, // nobody reads it: refused, not waited on
      {(dir / "folder").string(), "Is a directory"},
      {"/dev/null", "Invalid argument"},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_EQ(file.SavePositions(c.path, error), -1) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
    EXPECT_EQ(file.LoadPositions(c.path), -1) << c.path;
  }
  // A FIFO with a reader is still no file.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // With a reader present the open for writing succeeds, so this time the file type check has to
  // refuse, hence the different error text.
  ASSERT_GE(reader, 0);
  std::string error;
  EXPECT_EQ(file.SavePositions(fifo, error), -1);
  EXPECT_EQ(error, "Invalid argument");
  char byte;
  // 0 is end of file and -1 is no data; 1 would mean that a byte of the positions had got through.
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing was written into it";
  close(reader);
  EXPECT_TRUE(boxes.empty());

  // A regular file, new or old, is written whole (an older, longer one is cut).
  const std::string old = Write("old.csv", std::string(500, 'x'));
  for (const std::string &path : {(dir / "new.csv").string(), old}) {
    ASSERT_EQ(file.SavePositions(path, error), 0) << path << ": " << error;
    // The result is 14 bytes long, so any of the 500 old characters left behind would show.
    EXPECT_EQ(Read(path), "ACC1,IBM,100\r\n") << path;
  }
  EXPECT_EQ(file.LoadPositions(old), 0);
}

TEST_F(PositionFileTest, ABadLineLoadsNothingAndNamesTheLine) {
  // IBM has a price, so the good first line would take effect at once if lines were applied as
  // they are read.
  securities.Add("IBM").last = 25;
  starting.AddPendingPosition("ACC5", "WAITING", 3);
  PositionFile file = MakeFile();
  const std::string path = Write("bad.csv", "ACC1,IBM,100\nACC1,,5\n");
  EXPECT_EQ(file.LoadPositions(path), -1);
  // Not even an empty customer is created for the good line.
  EXPECT_EQ(positions.FindCustomer("ACC1"), nullptr);
  EXPECT_EQ(starting.Pending().size(), 1u) << "earlier waiting entries stay";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Load Positions: Line 2 of '" + path +
                          "' is not a valid position (the account or the symbol is empty).  No positions were loaded.");

  boxes.clear();
  EXPECT_EQ(file.LoadPositions((dir / "missing.csv").string()), -1);
  // A file that does not open is reported by the return value alone, unlike a bad line.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PositionFileTest, LoadCommandAsksTheGateAndTheDialog) {
  gateOpen = false;
  PositionFile file = MakeFile();
  EXPECT_EQ(file.LoadPositionsFromFile(), -1);
  // No title in front: the text came through reportTarv6Down, not the box.
  EXPECT_EQ(boxes, std::vector<std::string>{"Tarv6 connection is down.  Load positions not allowed."});

  gateOpen = true;
  starting.AddPendingPosition("ACC5", "WAITING", 3);
  // Forgets calls made while the entry was added, so that the comparison below sees only those of
  // the load command.
  timer.clear();
  // Cancelling is no failure: the answer is 0, as for a load with nothing to apply.
  EXPECT_EQ(file.LoadPositionsFromFile(), 0) << "cancelled";
  EXPECT_EQ(timer, std::vector<bool>{true}) << "entries still wait: their timer runs again";

  securities.Add("IBM").last = 25;
  chosen = Write("chosen.csv", "ACC1,IBM,10\n");
  EXPECT_EQ(file.LoadPositionsFromFile(), 0);
  EXPECT_EQ(StartQuantity("ACC1", "IBM"), 10);
}

} // namespace
} // namespace qel
