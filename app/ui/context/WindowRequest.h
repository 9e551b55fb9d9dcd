#pragma once
// The records the window kinds of this row take and answer, and the notes
// their open windows are told. Each kind is typed by its request and answer
// (app/foundation/WindowKind.h); its text is the window's layout section
// name ("OrderBar", "Diagnostics"...).
#include <functional>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/foundation/WindowOpener.h"

namespace qel {

// What the windows are told when something they show changed (with the
// note's argument where it names one).
enum class WindowNote : int {
  kStrategyListChanged,    // the strategy templates changed: lists refill
  kAccountAdded,           // an account (the argument) the trading windows' account boxes take
  kTradingSettingsChanged, // the trader's rights changed: the trading windows read their settings again
  kCustomerListsChanged,   // the customer lists changed: the windows showing them redraw
  kRouteAdded,             // a route (the argument) the stock point-and-click windows offer from now on
  kStrategyChanged,        // a strategy (its id, the argument) has new lines or figures: its windows refresh
  kStrategyGone,           // a strategy (its id, the argument) is gone: its windows let go of it
  kOptionQuotesRenewed,    // the option feed subscribed again: the option windows listen and redraw
  kTimeAndSalesRequery,    // the time-and-sales service reconnected: its windows query again
  // The settings pages changed what the point-and-click windows read: they
  // read their settings again (argument "1": they stay on top, "0": they do
  // not, empty: as they are).
  kPointNClickSettingsChanged,
  kQuoteServersChanged,  // the quote servers changed: the windows read their settings and subscribe again
  kOrderBarsOnTop,       // the order bars stay on top (argument "1") or not ("0")
  kAveragePriceDecimals, // the P/L windows' average prices take the decimals (the argument)
};

// What the feedback window shows: the router's title and message, and a
// link with its tool tip and button text.
struct FeedbackText {
  std::string title;
  std::string message;
  std::string url;
  std::string toolTip;
  std::string buttonText;
};
inline constexpr WindowKind<FeedbackText> kFeedbackKind{"Feedback"};

// A sent basket's P/L window, for the basket (never null).
class Basket;
inline constexpr WindowKind<Basket *> kBasketPLKind{"BasketPL"};
// A basket template's analysis window, for the template's name.
inline constexpr TextWindowKind kBasketAnalysisKind{"BasketAnalysis"};
// The currency booking window.
inline constexpr PlainWindowKind kBookFxTradeKind{"BookFxTrade"};
// An order's details window, for the order's details (never null).
class COrderDetails;
inline constexpr WindowKind<COrderDetails *> kOrderDetailsKind{"OrderDetails"};

// The start-up box, shown once the logon's steps are done.
inline constexpr PlainWindowKind kStartupDialogKind{"StartupDialog"};

// What the main order bar is loaded with: an order of the day and the route
// key whose route it is worked on (empty: the default route).
class DotOrder;
struct OrderBarLoadRequest {
  DotOrder *order = nullptr;
  std::string routeKey{};
};
// The answer's code is 1 when the bar took the order.
inline constexpr WindowKind<OrderBarLoadRequest> kOrderBarKind{"OrderBar"};

// What the List Analysis window ("LiztAnalysis") is opened for: the list it
// shows (its collection key, "branch_station_id"; empty: the document's
// current list), and whether it then sends all the list's orders and offers
// their child orders on its next tick. The result's code is 1 when the
// list's orders were sent.
struct LiztAnalysisRequest {
  std::string listKey{};
  bool sendAll = false;
  bool autoSendChildOrders = false;
};
inline constexpr WindowKind<LiztAnalysisRequest> kLiztAnalysisKind{"LiztAnalysis"};

// The foreign-currency stock ticket's kind; its request's argument is the
// key of a floating order whose price the ticket changes (empty: a new
// order).
inline constexpr TextWindowKind kTradeInForeignCurrencyWindowKind{"TradeInForeignCurrency"};

// The pair detail window's kind ("ArbDetail"); its request's argument is
// the pair's key.
inline constexpr TextWindowKind kPairDetailWindowKind{"ArbDetail"};

// What the settings sheet ("CSettingsSheet") opens with: the kinds of its
// pages in the sheet's order, and the step that runs once when it closes.
struct SettingsSheetRequest {
  std::vector<std::string> pages{};
  std::function<void()> closed{};
};
inline constexpr WindowKind<SettingsSheetRequest> kSettingsSheetKind{"CSettingsSheet"};

} // namespace qel
