#pragma once
// The rules of the one-click currency order: which size tier of the dealers'
// quotes a quantity reads, which dealer's quote each side shows, how a price
// is cut into its big figure, pips and fraction, and what a click sends: the
// side, the quantity in the pair's non-dollar currency and the order's
// customer-extra items, after the checks of the window's entries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// The two dealers of the currency quotes: their names in the quote data and
// the routes their orders go to (settings; these are the defaults).
struct CurrencyDealers {
  std::string nameA = "NATIXIS";
  std::string routeA = "ANATFX";
  std::string nameB = "BMO";
  std::string routeB = "ABMOFX";
};

enum class CurrencyDisplayMode { kBest = 0, kDealerA = 1, kDealerB = 2 };

// One dealer's quote of the subscribed symbol.
struct DealerQuote {
  std::string name{};
  double bid = 0;
  double offer = 0;
  int32_t valueDate = 0; // yyyymmdd
  int32_t bidTime = 0;   // HHMMSS or HHMMSSmmm
  int32_t offerTime = 0;
  std::string quoteId{};
};

// The subscribed security's own quote, used when no dealer quotes the side.
struct CurrencySecurityQuote {
  double bid = 0;
  double offer = 0;
  int32_t valueDate = 0;
  std::string quoteTimeText{};
};

// What one side of the window shows and sends.
struct CurrencySideQuote {
  double price = 0;
  std::string route{};
  int32_t valueDate = 0;
  std::string timeText{};
  std::string quoteId{};
  bool operator==(const CurrencySideQuote &) const = default;
};

enum class CurrencySide { kSell, kBuy };

// The dealer named exactly `name`, or null.
const DealerQuote *FindDealerQuote(const std::vector<DealerQuote> &quotes, const std::string &name);

CurrencySideQuote ChooseCurrencySideQuote(CurrencySide side, CurrencyDisplayMode mode, const DealerQuote *dealerA,
                                          const DealerQuote *dealerB, const CurrencySecurityQuote *security,
                                          const CurrencyDealers &dealers);

// "H:M:S:ms" of a dealer's quote time; empty for 0.
std::string FormatDealerTime(int32_t time);
// "M/D/YYYY" of a yyyymmdd value date; empty for 0.
std::string FormatValueDateText(int32_t valueDate);

// The size in the base currency decides the tier: 6 from 1100000 up, else 5.
// mid: the pair's mid price (1 when unknown or 0).
int CurrencyQuoteTier(double quantity, bool flipped, double mid);
// "EUR/USD_Q5", with "_TT+3" for value in three days.
std::string CurrencyQuoteSymbol(const std::string &pair, int tier, bool tPlus3);

// "1.23", "45", "0" of 1.2345; all "0" for a price not above 0.
struct CurrencyPriceParts {
  std::string bigFigure{};
  std::string pips{};
  std::string fraction{};
  bool operator==(const CurrencyPriceParts &) const = default;
};
CurrencyPriceParts SplitCurrencyPrice(double price);

// A pair quoted in dollars ends in "USD".
bool IsUsdQuotedPair(const std::string &pair);
// The side word a button sends: it names what happens to the non-dollar
// currency ("SL" for the sell button of EUR/USD, "BUY" for that of USD/JPY).
std::string CurrencyButtonSideText(const std::string &pair, CurrencySide side);
// The order's quantity in the non-dollar currency, fraction cut off; none
// when it is not above 0 or passes 2147483647.
std::optional<int32_t> CurrencyOrderQuantity(const std::string &pair, bool flipped, double entered, double price);
// The price the send path checks limits with: the dollar price of one unit
// of the non-dollar currency.
double CurrencyCheckPrice(const std::string &pair, double price);
// "SD-20260105 FQ-1000000 CN-ACCT O-EUR", " Z-W" for value in three days.
std::string CurrencyOrderExtra(int32_t valueDate, double entered, const std::string &account, const std::string &pair,
                               bool flipped, bool tPlus3);

// Where a refusal puts the focus, and how it is shown.
enum class CurrencyOrderField { kNone, kPair, kQuantity, kAccount, kRoute, kBranch };
enum class CurrencyRefusalBox { kWindow, kError };
struct CurrencyOrderRefusal {
  std::string text{};
  CurrencyOrderField focus = CurrencyOrderField::kNone;
  CurrencyRefusalBox box = CurrencyRefusalBox::kWindow;
  bool operator==(const CurrencyOrderRefusal &) const = default;
};

// The window's entries at a click.
struct CurrencyOrderEntry {
  std::string pair{};
  std::string sideText{};
  std::string quantityText{}; // as typed
  bool flipped = false;
  double price = 0;
  std::string account{};
  std::string routing{};
  int32_t valueDate = 0;
  bool branchInUse = false;
  std::string branch{};             // trimmed by the check when in use
  bool offFloorOptionsOnly = false; // the account's record carries '*'
};

// The checks in their order; none when the order may go. The quantity text
// is read through the range-checked reader (a non-number is refused like 0).
std::optional<CurrencyOrderRefusal> CheckCurrencyOrder(CurrencyOrderEntry &entry);

} // namespace qel
