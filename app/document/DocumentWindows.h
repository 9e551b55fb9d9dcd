#pragma once
// The document's port to the windows: it opens, finds and closes windows and
// tells the open ones what changed through this interface, which the frame
// implements (tests hand it the fake of app/document/testing). The document
// never includes a window, and no window includes the document; a window
// the document asks for by kind is made by the frame with its WindowContext.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/orders/appliers/ApplierPorts.h"

namespace dov {
struct ZovevReport;
} // namespace dov

namespace qel {

class DotOrder;

// An order a new stock order bar opens with; the trader sends it from there.
struct StockOrderBarFill {
  std::string side{};
  std::string symbol{};
  int32_t quantity = 0;
  std::string account{};
  // The text the bar shows as the order's reference (a basket's underlying).
  std::string reference{};
  bool operator==(const StockOrderBarFill &) const = default;
};

// The windows the document opens (by kind), finds (by title), closes and
// tells of changes. A kind the program has no window for opens nothing.
class DocumentWindows {
public:
  virtual ~DocumentWindows() = default;
  virtual bool FindByTitle(const std::string &title) const = 0;
  virtual bool DestroyByTitle(const std::string &title) = 0;
  // Opens a window of a kind (the layout section name, e.g. "OrderBar"),
  // with an optional argument (a symbol, an account); false when it cannot.
  virtual bool OpenByKind(const std::string &kind, const std::string &argument) = 0;
  // Closes every open window of a kind; returns how many closed.
  virtual int CloseByKind(const std::string &kind) = 0;
  // Whether a window with exactly this title is open and visible.
  virtual bool IsTitleVisible(const std::string &title) const { return FindByTitle(title); }
  // Writes the placement of the window with this title into the settings
  // section; false when no such window is open.
  virtual bool SavePlacement(const std::string & /*title*/, const std::string & /*section*/) { return false; }
  // The account boxes of the open trading windows take the account where
  // they do not hold it yet.
  virtual void AddAccountToTradingWindows(const std::string & /*account*/) {}
  // The trading windows read their settings again (the trader's rights
  // changed).
  virtual void ReloadTradingWindowSettings() {}
  // The customer lists changed: the blotter and the main window redraw, the
  // customer P/L windows are marked for refresh.
  virtual void OnCustomerListsChanged() {}
  // The strategy list of the open hot-key dialog is filled again.
  virtual void FillHotKeyStrategyList() {}
  // A route every open stock point-and-click window offers from now on.
  virtual void AddRouteToStockWindows(const std::string & /*route*/) {}
  // Opens the feedback window (modeless); false when there is none to open.
  virtual bool ShowFeedback(const FeedbackWindowText & /*feedback*/) { return false; }
  // A new stock order bar filled with the order (never one already open);
  // false when there is none to open.
  virtual bool OpenStockOrderBar(const StockOrderBarFill & /*fill*/) { return false; }
  // Asks the primary-exchange dialog (modal) for the symbol's listing
  // exchange: the letter chosen on OK, 0 when cancelled, -1 when there is
  // no dialog to ask with.
  virtual int AskPrimaryExchange(const std::string & /*symbol*/) { return -1; }
  // An execution report the appliers filed, for the execution reporter: the
  // report, its order, the caller's number and the report's dialect text.
  virtual void AddReport(const dov::ZovevReport & /*report*/, DotOrder * /*order*/, int32_t /*number*/,
                         std::string_view /*text*/) {}
};

} // namespace qel
