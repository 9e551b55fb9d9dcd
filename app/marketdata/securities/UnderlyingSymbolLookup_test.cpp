/*
 * Tests the lookup against real files in a temporary folder: first how a hand-written file is
 * parsed, then how changes reach the disk and read back. A recording subclass stands in for the
 * feed and collects the requested roots, so the tests can check when a request is made as well as
 * what is returned.
 */
#include "app/marketdata/securities/UnderlyingSymbolLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace qel {
namespace {

class RecordingLookup : public CUnderlyingSymbolLookup {
public:
  using CUnderlyingSymbolLookup::CUnderlyingSymbolLookup;
  std::vector<std::string> requested;

protected:
  void RequestSymbol(const std::string &base) override { requested.push_back(base); }
};

// Gives each test its own folder, named by test and process id so that parallel runs do not
// collide, and removes it afterwards.
struct LookupFixture : ::testing::Test {
  LookupFixture() {
    folder = std::filesystem::temp_directory_path() /
             ("ckp-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~LookupFixture() override { std::filesystem::remove_all(folder); }
  std::string Path() const { return (folder / CUnderlyingSymbolLookup::kFileName).string(); }
  // Binary mode here and in Read keeps CR and LF bytes exactly as they are, which the line-end
  // checks rely on.
  void Write(const std::string &bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::filesystem::path folder;
};

// "ABC LATER" replaces the lower-case "abc xyz" because roots are upper-cased before they are
// stored. The line of 300 letters is 302 characters with its underlying, over the limit of 254,
// and "LAST ONE" shows that a final line needs no line end.
TEST_F(LookupFixture, ReadsEveryLineEndAndSkipsBadLines) {
  Write("abc xyz\n"
        "DEF UVW\r\n"
        "GHI RST\r\r\n"
        "TWO B C\n"
        "NOBLANK\n"
        " LEADING\n"
        "\n"
        "ABC LATER\n" +
        std::string(300, 'L') + " X\n" + "LAST ONE");
  RecordingLookup lookup(folder.string());
  const std::map<std::string, std::string> expected{
      {"ABC", "LATER"}, {"DEF", "UVW"}, {"GHI", "RST"}, {"TWO", "B C"}, {"LAST", "ONE"}};
  EXPECT_EQ(expected, lookup.Entries());
}

TEST_F(LookupFixture, ChangesRewriteTheFileWithCrLf) {
  RecordingLookup lookup(folder.string());
  EXPECT_TRUE(lookup.Entries().empty());
  // Loading from an empty folder must not create the file.
  EXPECT_FALSE(std::filesystem::exists(Path()));

  EXPECT_EQ("", lookup.GetUnderlyingSymbol("spxw"));
  EXPECT_EQ(std::vector<std::string>{"SPXW"}, lookup.requested);
  lookup.SetUnderlyingSymbol("spxw", "spx");
  lookup.SetUnderlyingSymbol("AAPL7", "aapl");
  EXPECT_EQ("AAPL7 AAPL\r\nSPXW SPX\r\n", Read());
  EXPECT_EQ("SPX", lookup.GetUnderlyingSymbol("SpXw"));
  // Still one request: the known root was answered from the map.
  EXPECT_EQ(1u, lookup.requested.size());

  // An unchanged entry leaves the file alone; an empty underlying is not
  // kept; a changed one replaces it.
  std::filesystem::remove(Path());
  lookup.SetUnderlyingSymbol("SPXW", "SPX");
  lookup.SetUnderlyingSymbol("NEW", "");
  EXPECT_FALSE(std::filesystem::exists(Path()));
  lookup.SetUnderlyingSymbol("SPXW", "SPX2");
  EXPECT_EQ("AAPL7 AAPL\r\nSPXW SPX2\r\n", Read());
  // The single directory entry shows that rewriting leaves no temporary file behind.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));

  // What was written reads back.
  RecordingLookup again(folder.string());
  EXPECT_EQ(lookup.Entries(), again.Entries());
  // An empty root is answered at once and must not be requested.
  EXPECT_EQ("", again.GetUnderlyingSymbol(""));
  EXPECT_TRUE(again.requested.empty());
}

} // namespace
} // namespace qel
