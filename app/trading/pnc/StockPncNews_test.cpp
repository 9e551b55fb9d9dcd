// The "News" button's address: the symbol as the provider names it, the
// template checked, the settings read.
#include "app/trading/pnc/StockPncNews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

TEST(StockPncNewsTest, SymbolsByProvider) {
  struct Case {
    const char *provider, *symbol, *mappedProvider, *text;
  };
  const std::vector<Case> cases = {
      {"Yahoo", "RY-T", "Yahoo", "RY.TO"},
      {"yahoo", "ABC-L", "yahoo", "ABC.L"},
      {"Yahoo", "GCM-M", "Yahoo", "GCM.MX"},
      {"Yahoo", "D05-SG", "Yahoo", "D05.SI"},
      {"Google", "VOD-L", "Google", "LON%3AVOD"},
      {"Google", "SHOP-T", "Google", "TSE%3ASHOP"},
      {"Google", "XYZ-v", "Google", "CVE%3AXYZ"},
      // Case counts in the suffix table; an unknown suffix names itself.
      {"Google", "XYZ-V", "Google", "V%3AXYZ"},
      {"Bing", "VOD-L", "Google", "LON%3AVOD"},
      // A plain symbol keeps the provider.
      {"Bing", "IBM", "Bing", "IBM"},
      // A leading '-' is no suffix.
      {"Yahoo", "-X", "Yahoo", "-X"},
      // What a symbol may hold never reaches the address raw.
      {"Yahoo", "A&B", "Yahoo", "A%26B"},
      {"Google", "A&B-L", "Google", "LON%3AA%26B"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MapStockPncNewsSymbol(c.provider, c.symbol),
              (StockPncNewsSymbol{.provider = c.mappedProvider, .text = c.text}))
        << c.provider << " " << c.symbol;
}

TEST(StockPncNewsTest, TemplateChecks) {
  using Kind = StockPncNewsAction::Kind;
  struct Case {
    const char *urlTemplate;
    Kind kind;
    const char *address;
  };
  const std::vector<Case> cases = {
      {"http://news.example/q?s=##SYMB##", Kind::kOpen, "http://news.example/q?s=IBM"},
      {"HTTPS://news.example/##SYMB##/##SYMB##", Kind::kOpen, "HTTPS://news.example/IBM/IBM"},
      {"news.example/q?s=##SYMB##", Kind::kOpen, "http://news.example/q?s=IBM"},
      {"http://news.example/q", Kind::kBadTemplate, ""},
      {"", Kind::kBadTemplate, ""},
  };
  for (const Case &c : cases) {
    std::string kept;
    const StockPncNewsAction action = BuildStockPncNews("Yahoo", "IBM", c.urlTemplate, kept);
    EXPECT_EQ(action.kind, c.kind) << c.urlTemplate;
    EXPECT_EQ(action.address, c.address) << c.urlTemplate;
  }
  // A bad template never replaces the one kept.
  std::string kept = "http://news.example/##SYMB##";
  EXPECT_EQ(BuildStockPncNews("Yahoo", "IBM", "broken", kept).kind, Kind::kBadTemplate);
  EXPECT_EQ(kept, "http://news.example/##SYMB##");
  // No symbol: nothing.
  EXPECT_EQ(BuildStockPncNews("Yahoo", "", "http://x/##SYMB##", kept).kind, Kind::kNothing);
}

TEST(StockPncNewsTest, ReadsTheProvidersTemplate) {
  testkit::TempDir dir{true};
  std::string kept;
  // No template: refused, and the station writes no address of its own.
  StockPncNewsAction action = ReadStockPncNews("IBM", kept);
  EXPECT_EQ(action.kind, StockPncNewsAction::Kind::kBadTemplate);
  EXPECT_EQ(action.provider, "Yahoo");
  EXPECT_EQ(dov::GetIniString("News", "YahooURL", "?"), "?");

  dov::WriteIniString("News", "Provider", "Bing");
  dov::WriteIniString("News", "BingURL", "https://bing.example/##SYMB##");
  dov::WriteIniString("News", "GoogleURL", "https://google.example/?q=##SYMB##");
  EXPECT_EQ(ReadStockPncNews("IBM", kept).address, "https://bing.example/IBM");
  EXPECT_EQ(ReadStockPncNews("VOD-L", kept).address, "https://google.example/?q=LON%3AVOD");
}

} // namespace
} // namespace qel
