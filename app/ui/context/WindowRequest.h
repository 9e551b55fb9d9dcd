#pragma once
// What the document asks of a window it opens by kind, and what it gets
// back. The kind is the window's layout section name ("OrderBar",
// "Diagnostics"...); the record each kind takes or answers is declared
// beside it and travels here by value.
#include <any>
#include <functional>
#include <string>
#include <vector>

namespace qel {

struct WindowRequest {
  // A symbol, an account, a layout key: the one text most kinds take.
  std::string argument{};
  // The kind's own record (its fill, its choices); empty when it takes none.
  std::any input{};
};

struct WindowResult {
  // Whether a window of the kind was made (or an open one reused) or its
  // dialog ran; false when the station has none to open.
  bool opened = false;
  // A modal dialog's result code (1 OK, 2 cancel) or the kind's own answer.
  int code = 0;
  // The kind's own answer record, when it has one.
  std::any output{};
};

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

// What the main order bar is loaded with: an order of the day and the route
// key whose route it is worked on (empty: the default route).
class DotOrder;
struct OrderBarLoadRequest {
  DotOrder *order = nullptr;
  std::string routeKey{};
};

// What the List Analysis window ("LiztAnalysis") is opened for: the list it
// shows (its collection key, "branch_station_id"; empty: the document's
// current list), and whether it then sends all the list's orders and offers
// their child orders on its next tick. The result's code is 1 when the
// list's orders were sent.
inline constexpr char kLiztAnalysisKind[] = "LiztAnalysis";
struct LiztAnalysisRequest {
  std::string listKey{};
  bool sendAll = false;
  bool autoSendChildOrders = false;
};

// The foreign-currency stock ticket's kind; its request's argument is the
// key of a floating order whose price the ticket changes (empty: a new
// order).
inline constexpr const char *kTradeInForeignCurrencyWindowKind = "TradeInForeignCurrency";

// The pair detail window's kind ("ArbDetail"); its request's argument is
// the pair's key.
inline constexpr const char *kPairDetailWindowKind = "ArbDetail";

// What the settings sheet ("CSettingsSheet") opens with: the kinds of its
// pages in the sheet's order, and the step that runs once when it closes.
inline constexpr char kSettingsSheetKind[] = "CSettingsSheet";
struct SettingsSheetRequest {
  std::vector<std::string> pages{};
  std::function<void()> closed{};
};

} // namespace qel
