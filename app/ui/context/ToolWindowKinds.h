#pragma once
// The tool windows the document's commands and the layout open, as typed
// kinds: the document and the modules below the windows open them through
// the window port, and each window area adds its row beside its window.
// Their texts are the windows' layout section names.
#include <cstdint>
#include <string>
#include <variant>

#include "app/foundation/StockPointNClickKind.h"
#include "app/foundation/WindowKind.h"

namespace qel {

// The order tickets and dialogs the menu opens.
inline constexpr PlainWindowKind kStockOrderKind{"StockOrder"};
inline constexpr PlainWindowKind kOptionOrderKind{"OptionOrder"};
// The scale order dialog, modal.
inline constexpr PlainWindowKind kScaleOrderKind{"ScaleOrder"};
// What the locate dialog's openers fill in; the one locate window opens for
// its arguments or a symbol alone.
struct StockLocateArgs {
  std::string symbol;
  std::string customer;
  int32_t quantity = 0;
};
inline constexpr WindowKind<std::variant<std::string, StockLocateArgs>> kStockLocateKind{"StockLocate"};
inline constexpr PlainWindowKind kStockQuoteWatchManagerKind{"StockQuoteWatchManager"};
inline constexpr PlainWindowKind kStockAlertManagerKind{"StockAlertManager"};
// The price alert dialog, opened for a symbol (empty: none filled in).
inline constexpr TextWindowKind kStockAlertKind{"StockAlert"};
inline constexpr PlainWindowKind kBasketPLSelectKind{"BasketPLSelect"};
// The basket order bars, as the settings pages tell them.
inline constexpr PlainWindowKind kBasketOrderBarWindowKind{"BasketOrderBar"};
inline constexpr PlainWindowKind kAccountDetailKind{"AccountDetail"};

// An option chain on the underlying, on the series when one is named.
struct OptionChainOpen {
  std::string underlying{};
  std::string series{};
  const std::string *Text() const { return &underlying; }
  bool operator==(const OptionChainOpen &) const = default;
};
// A closing order prefilled from a position (the P/L windows): the series,
// the closing side ("Buy" or "Sell"), the contracts and the account. The
// kind's answer when no window slot is free: not opened, code
// kOptionPointNClickNoFreeSlot, and no box (the asker says it).
struct OptionPointNClickPrefill {
  std::string underlying{};
  std::string optionSymbol{};
  std::string side{};
  int32_t quantity = 0;
  std::string account{};
};
inline constexpr int kOptionPointNClickNoFreeSlot = -2;
// The option chain window: an underlying alone (none: an empty window), with
// its series, or a closing order.
inline constexpr WindowKind<std::variant<std::string, OptionChainOpen, OptionPointNClickPrefill>>
    kOptionPointNClickKind{"OptionPointNClick"};

// The tickets that book trades done on the street: the stock ticket for a
// symbol copied into it (bound when its box is next left; empty: none), the
// option ticket empty or loaded with a chain's series ("IBM 17JAN20 150")
// and its put or call word, and the bond ticket.
struct OptionStreetBookingSeries {
  std::string series{};
  std::string putCall{};
  const std::string *Text() const { return &series; }
  bool operator==(const OptionStreetBookingSeries &) const = default;
};
inline constexpr TextWindowKind kStockOrderOnTheStreetKind{"StockOrderOnTheStreet"};
inline constexpr WindowKind<std::variant<NoWindowRecord, OptionStreetBookingSeries>> kOptionOrderOnTheStreetKind{
    "OptionOrderOnTheStreet"};
inline constexpr PlainWindowKind kBondOrderOnTheStreetKind{"BondOrderOnTheStreet"};

// A time and sales window of a symbol, or the symbol shown in the window of
// its link id.
struct TimeAndSalesOpen {
  std::string symbol{};
  std::string linkId{};
  const std::string *Text() const { return &symbol; }
  bool operator==(const TimeAndSalesOpen &) const = default;
};
inline constexpr WindowKind<std::variant<std::string, TimeAndSalesOpen>> kTimeAndSalesKind{"TimeAndSalesDlg"};

// A chart of the symbol (none: an empty chart).
inline constexpr TextWindowKind kQelChartKind{"QelChart"};

// A stock quote watch by its key ("Window0"...): the open watch of the key
// comes to the front.
inline constexpr TextWindowKind kStockQuoteWatchKind{"QuoteWatch"};
// An integrated quote watch by its section ("IQW1"...) or, without one, by
// its command: the "New..." command's makes a watch under the first free
// number, a saved watch's command opens that watch.
struct IntegratedQuoteWatchOpen {
  std::string section{};
  int command = 0;
  const std::string *Text() const { return &section; }
  bool operator==(const IntegratedQuoteWatchOpen &) const = default;
};
inline constexpr WindowKind<IntegratedQuoteWatchOpen> kIntegratedQuoteWatchKind{"IntegratedQuoteWatch"};

// The security status alerts, shown with the filter (empty: as they were,
// a new window unfiltered).
inline constexpr TextWindowKind kSecurityStatusAlertsKind{"SecurityStatusAlerts"};
// The session's one desk book window, made and shown ("hide": made hidden).
inline constexpr TextWindowKind kBookOrdersKind{"BookOrders"};

// The single quote watches: opening one that is open shows it.
inline constexpr PlainWindowKind kOptionQuoteWatchKind{"OptionQuoteWatch"};
inline constexpr PlainWindowKind kIndexQuoteWatchKind{"IndexQuoteWatch"};
inline constexpr PlainWindowKind kCurrencyQuoteWatchKind{"CurrencyQuoteWatchEx"};

} // namespace qel
