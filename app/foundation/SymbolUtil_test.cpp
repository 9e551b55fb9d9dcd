/*
 * Checks the symbol tests, the text readers and the currency rates against tables of inputs and
 * worked numbers. The text tests call the functions directly and need no setup. The rate tests
 * share a fixture whose fake quotes are filled step by step within a test, so the order of the
 * lines there matters: a quote added for one expectation stays in force for the later ones. The
 * fake also lists the pairs it was asked for, which lets a test show that a rate was answered
 * without any quote.
 */
#include "app/foundation/SymbolUtil.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/foundation/testing/FakeFoundationHost.h"

namespace qel {

namespace {

struct TextCase {
  const char *text;
  bool expected;
};

TEST(SymbolUtilTest, OptionSymbols) {
  // The near misses fix the rule of matching separators: "IBM PUT" has no closing one and
  // "IBM_CALL 150" mixes two kinds. In "A  PUT 1" and "IBM __CALL_X" the scan passes a first
  // separator and matches from the second.
  const TextCase cases[] = {
      {"IBM CALL JAN19 150", true},
      {"IBM_PUT_18JAN19_150", true},
      {"IBM PUT", false},
      {"XPUT", false},
      {"IBM CALLX 1", false},
      {"IBM PUT_18JAN19_150", false},
      {"IBM_CALL 150", false},
      {"A  PUT 1", true},
      {"IBM __CALL_X", true},
      {"IBM CAL", false},
      {" PUT ", true},
      {"", false},
      {nullptr, false},
  };
  // The message replaces a null text with a word, since a null character pointer must not be
  // streamed.
  for (const TextCase &c : cases)
    EXPECT_EQ(IsOptionSymbol(c.text), c.expected) << (c.text ? c.text : "null");
}

TEST(SymbolUtilTest, CurrencySymbols) {
  // "EUR/USDX" has the slash but 8 characters, a length that is not accepted. "X_CURRENCYX" passes
  // because only the start of the word after the separator is compared, while "CAD-TNX" fails
  // because that form must match to its end.
  const TextCase cases[] = {
      {"EUR/USD", true},       {"EUR/US", false},     {"EUR/USD CURRENCY", true},
      {"EUR/USD_Q1", true},    {"EUR/USD_X1", false}, {"EUR/USDX", false},
      {"CAD-TN", true},        {"CAD-TNX", false},    {"EUR CURRENCY", true},
      {"EUR_CURRENCY", true},  {"EU", false},         {"EUR", false},
      {"eur currency", false}, {nullptr, false},      {"GBP CURRENC", false},
      {"GBP  CURRENCY", true}, {"X_CURRENCYX", true}, {"GBP CURRENCY_", true},
  };
  for (const TextCase &c : cases)
    EXPECT_EQ(IsCurrencySymbol(c.text), c.expected) << (c.text ? c.text : "null");

  EXPECT_TRUE(IsOptionCurrencyOrMultileg("^MSPREAD1"));
  EXPECT_TRUE(IsOptionCurrencyOrMultileg("EUR/USD"));
  EXPECT_FALSE(IsOptionCurrencyOrMultileg("IBM"));
  EXPECT_FALSE(IsOptionCurrencyOrMultileg(nullptr));
  EXPECT_TRUE(ContainsDash("RY-T"));
  EXPECT_FALSE(ContainsDash(""));
  EXPECT_FALSE(ContainsDash(nullptr));
}

TEST(SymbolUtilTest, SuffixSymbols) {
  // "A--" does have one character after its first dash, but that character is another dash and not
  // 'T' or 'V'. "A-T-V" fails because three characters follow the first dash.
  const TextCase toronto[] = {
      {"RY-T", true}, {"ABC-V", true},  {"-T", false}, {"AB-TX", false}, {"A-T-V", false},
      {"AB-", false}, {"ABC-M", false}, {"", false},   {nullptr, false}, {"A--", false},
  };
  for (const TextCase &c : toronto) {
    EXPECT_EQ(IsTorontoOrVentureSymbol(c.text), c.expected) << (c.text ? c.text : "null");
  }
  EXPECT_TRUE(IsMSuffixSymbol("AMX-M"));
  EXPECT_FALSE(IsMSuffixSymbol("AMX-T"));
  EXPECT_FALSE(IsMSuffixSymbol("A-B-M")); // the first dash decides
}

TEST(SymbolUtilTest, MarketSuffixTests) {
  struct Case {
    const char *symbol;
    bool hasSuffix;
    bool canadian;
    bool mexican;
  };
  // The rows with two dashes separate the two rules: "A-B-M" is Mexican by its last dash, while
  // "A-B-T" is not Canadian, as that test looks at the first. "A-M-T" is neither.
  const Case cases[] = {
      {"RY-T", true, true, false},  {"ABC-V", true, true, false},  {"AMX-M", true, false, true},
      {"-T", true, false, false},   {"-M", true, false, false},    {"A-B-T", true, false, false},
      {"A-B-M", true, false, true}, {"RY-t", true, false, false},  {"RY-TO", true, false, false},
      {"RY-", true, false, false},  {"IBM", false, false, false},  {"BRK B", false, false, false},
      {"", false, false, false},    {"A-M-T", true, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(HasMarketSuffix(c.symbol), c.hasSuffix) << c.symbol;
    EXPECT_EQ(IsCanadianSymbol(c.symbol), c.canadian) << c.symbol;
    EXPECT_EQ(HasMarketSuffixM(c.symbol), c.mexican) << c.symbol;
    // The null-tolerant forms give the same answers for real texts.
    EXPECT_EQ(ContainsDash(c.symbol), c.hasSuffix) << c.symbol;
    EXPECT_EQ(IsTorontoOrVentureSymbol(c.symbol), c.canadian) << c.symbol;
  }
}

TEST(SymbolUtilTest, SymbolSuffixText) {
  // "VOD-L " loses its trailing blank and "SAN-pa" keeps its case. A dash followed by blanks only
  // gives the same empty answer as no dash.
  const std::pair<const char *, const char *> cases[] = {
      {"VOD-L ", "L"}, {"SAN-pa", "pa"}, {"A-B-MI", "MI"}, {"IBM", ""}, {"IBM-", ""}, {"X- \t", ""}, {"", ""},
  };
  for (const auto &[symbol, suffix] : cases)
    EXPECT_EQ(GetSymbolSuffix(symbol), suffix) << symbol;
}

TEST(SymbolUtilTest, PairForeignCurrency) {
  // "EUR/US" is one character too short and gives nothing, while "EURUSD1" is long enough but has
  // no separator in fourth place and comes back whole. "USD/USD" is answered by the dollar-second
  // branch with its first word.
  const std::pair<const char *, const char *> cases[] = {
      {"EUR/USD", "EUR"}, {"USD/JPY", "JPY"}, {"EUR/GBP", "GBP"},     {"EUR CURRENCY", "EUR"}, {"USD/USD", "USD"},
      {"EUR/US", ""},     {"", ""},           {"EURUSD1", "EURUSD1"}, {"GBP/USD_Q1", "GBP"},   {"USD/CAD-TN", "CAD"},
  };
  for (const auto &[pair, currency] : cases)
    EXPECT_EQ(GetPairForeignCurrency(pair), currency) << pair;
}

// The fixed routes go by their ending (a shorter route never matches);
// every other route needs the router's word for the suffix.
TEST(SymbolUtilTest, RoutesForMarketSuffixes) {
  // "L" is known but has no routes, and "MI" is not in the map; both must refuse ARCA. "XX" is
  // also absent, yet MASTER is accepted for it without a lookup.
  const std::map<std::string, std::set<std::string>> sets = {{"PA", {"ARCA"}}, {"L", {}}};
  const struct {
    const char *suffix;
    const char *route;
    bool handles;
  } cases[] = {
      {"PA", "DESKMASTER", true}, {"XX", "MASTER", true}, {"PA", "MASTERX", false}, {"PA", "ASTER", false},
      {"PA", "NYMAN", true},      {"PA", "MAN", true},    {"PA", "AN", false},      {"PA", "AWY", true},
      {"PA", "XAWY", false},      {"PA", "AUTOEX", true}, {"PA", "RUZA", true},     {"PA", "DESKBOOK", true},
      {"PA", "BOOKX", false},     {"PA", "ARCA", true},   {"PA", "arca", false},    {"pa", "ARCA", false},
      {"L", "ARCA", false},       {"MI", "ARCA", false},  {"PA", "", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RouteHandlesSuffix(sets, c.suffix, c.route), c.handles) << c.suffix << " " << c.route;
}

TEST(SymbolUtilTest, KeyValueList) {
  // The old entry shows that the map is cleared first, not added to.
  std::map<std::string, std::string> map{{"old", "x"}};
  // "B|" is dropped for its missing value, and "D|4" because no ';' closes it.
  EXPECT_TRUE(ParseKeyValueList(map, "A|1;B|;C|3;D|4"));
  EXPECT_EQ(map, (std::map<std::string, std::string>{{"A", "1"}, {"C", "3"}}));
  // The second A replaces the first, and the segment that begins with '|' is kept under an empty
  // key.
  EXPECT_TRUE(ParseKeyValueList(map, "A|1;A|2;|empty;noBar;"));
  EXPECT_EQ(map, (std::map<std::string, std::string>{{"A", "2"}, {"", "empty"}}));
  // One unclosed segment yields no entry, so the result is false and the earlier entries are gone.
  EXPECT_FALSE(ParseKeyValueList(map, "A|1"));
  EXPECT_TRUE(map.empty());
}

TEST(SymbolUtilTest, DelimitedTokens) {
  // Eight bytes for a size of 7: the reader writes its final zero after up to seven characters.
  char buffer[8];
  const char *text = "ab,cd";
  const char *next = NextDelimitedToken(text, buffer, 7, ',');
  EXPECT_STREQ(buffer, "ab");
  // The comma is at index 2, so reading goes on at index 3.
  EXPECT_EQ(next, text + 3);
  EXPECT_EQ(NextDelimitedToken(next, buffer, 7, ','), nullptr);
  EXPECT_STREQ(buffer, "cd");

  // A leading delimiter gives an empty token and a non-null position, so an empty token alone does
  // not end a loop.
  next = NextDelimitedToken(",x", buffer, 7, ',');
  EXPECT_STREQ(buffer, "");
  EXPECT_STREQ(next, "x");

  // Ten characters are cut to seven; without a delimiter the result is null and the last three are
  // not delivered.
  EXPECT_EQ(NextDelimitedToken("abcdefghij", buffer, 7, ','), nullptr);
  EXPECT_STREQ(buffer, "abcdefg");
  EXPECT_EQ(NextDelimitedToken(nullptr, buffer, 7, ','), nullptr);
  EXPECT_STREQ(buffer, "");
  // With a zero delimiter the whole text is one token; a search for the zero would return a
  // position past the end.
  EXPECT_EQ(NextDelimitedToken("ab", buffer, 7, '\0'), nullptr);
  EXPECT_STREQ(buffer, "ab");
}

// GoogleTest builds a new fixture for each test, so quotes added in one test do not reach another.
// SetUp keeps the address of the fake quotes that it attaches to m_doc, and the tests fill them
// through that pointer.
class CurrencyRateTest : public ::testing::Test {
protected:
  void SetUp() override { m_securities = &WithCurrencyQuotes(m_doc); }
  FakeCurrencyHost m_doc; // the only role the rates need
  FakeCurrencyQuotes *m_securities = nullptr;
};

TEST_F(CurrencyRateTest, SameCurrencyAndPenceNeedNoQuote) {
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "", "", 0), 1);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, " USD ", "", 0), 1);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "GBX", "GBP", 0), 0.01);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "GBP", "GBX", 0), 100);
  // The 1 is divided by 100 and multiplied by 100 again, hence the comparison with a tolerance.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "GBX", "GBX", 0), 1);
  EXPECT_TRUE(m_securities->asked.empty());

  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(nullptr, "EUR", "EUR", 0), 1);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(nullptr, "USD", "JPY", 0), 0); // no station
}

// Every pair told to be a currency against itself is answered 1 by the
// rates, before any quote is asked for; the pence code and pairs that differ
// only in blanks or case are not told so.
TEST_F(CurrencyRateTest, ACurrencyToItselfIsOneWithoutAQuote) {
  // A pair marked false may still have the rate 1, such as "USD" to an empty word; the quick test
  // just does not promise it.
  const struct {
    const char *from;
    const char *to;
    bool itself;
  } cases[] = {
      {"USD", "USD", true},  {"", "", true},          {"EUR", "EUR", true}, {" USD ", " USD ", true},
      {"usd", "usd", true},  {"XYZ", "XYZ", true},    {"USD", "", false},   {"USD", "usd", false},
      {"GBX", "GBX", false}, {" GBX", " GBX", false}, {"GBP", "GBP", true}, {"GBX", "GBP", false},
      {"USD", "EUR", false}, {"USD ", "USD", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsCurrencyToItself(c.from, c.to), c.itself) << c.from << "/" << c.to;
    if (c.itself) {
      // Exact equality is right here, because no pence scaling touches the 1.
      EXPECT_EQ(GetCurrencyConversionRate(&m_doc, c.from, c.to, 0), 1.0) << c.from;
      EXPECT_EQ(GetCurrencyConversionRate(nullptr, c.from, c.to, 1), 1.0) << c.from;
    }
  }
  EXPECT_TRUE(m_securities->asked.empty());
}

TEST_F(CurrencyRateTest, DollarPairs) {
  m_securities->Add("USD/JPY").mid = 110;
  m_securities->Add("EUR/USD").mid = 1.25;
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "JPY", 0), 110);
  // The same quote of 110 serves three calls: as it stands from the dollar, turned round towards
  // it, and unturned again under mode 1.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "JPY", "USD", 0), 1 / 110.0);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "JPY", "USD", 1), 110);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "EUR", "USD", 0), 1.25);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "EUR", 0), 0.8);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "EUR", 1), 1.25);
  // The pair is requested with the dollar first, as JPY is not a currency quoted with the dollar
  // second.
  EXPECT_EQ(m_securities->asked.front(), "USD/JPY");

  m_securities->Add("GBP/USD").mid = 1.5;
  // Pence use the GBP pair: 1.5 / 100 = 0.015 towards the dollar, and 1 / 1.5 * 100 away from it.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "GBX", "USD", 0), 0.015);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "GBX", 0), 100 / 1.5);
}

TEST_F(CurrencyRateTest, FallbackPriceAndCurrencySecurity) {
  // Only the fallback is set, so the pair price has to come from it.
  m_securities->Add("USD/CAD").fallback = 1.3;
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "CAD", 0), 1.3);

  // No pair quote: the currency's own security gives the rate.
  m_securities->Add("CHF CURRENCY").currencyRate = 2;
  // 2 is dollars per CHF, so the opposite direction gives 1 / 2.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "CHF", "USD", 0), 2);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "CHF", 0), 0.5);
  m_securities->refused.insert("USD/SEK");
  m_securities->Add("SEK CURRENCY").currencyRate = 0.1;
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "SEK", "USD", 0), 0.1);
  // NOK has neither a pair price nor a currency security here, so the rate ends as 0.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "USD", "NOK", 0), 0);
}

TEST_F(CurrencyRateTest, CrossRatesGoThroughTheDollar) {
  m_securities->Add("USD/JPY").mid = 110;
  m_securities->Add("EUR/USD").mid = 1.25;
  // 1.25 dollars per EUR times 110 JPY per dollar is 137.5; the way back turns both quotes round.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "EUR", "JPY", 0), 137.5);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "JPY", "EUR", 0), 1 / 137.5);
  m_securities->Add("GBP/USD").mid = 1.5;
  // 1.5 / 1.25 is 1.2 EUR per pound, and one hundredth of that, 0.012, per penny.
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "GBX", "EUR", 0), 1.5 / 1.25 / 100);
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "EUR", "CAD", 0), 0); // no CAD quote
  // The EUR leg has a price, but one leg without a price is enough to make the cross 0.
  m_securities->refused.insert("USD/MXN");
  EXPECT_DOUBLE_EQ(GetCurrencyConversionRate(&m_doc, "MXN", "EUR", 0), 0);
}

TEST_F(CurrencyRateTest, UsdPairSymbols) {
  EXPECT_EQ(MakeUsdPairSymbol(m_doc, "EUR"), "EUR/USD");
  EXPECT_EQ(MakeUsdPairSymbol(m_doc, "JPY"), "USD/JPY");
}

} // namespace

} // namespace qel
