#pragma once
// The trailing-stop and stop-order dialogs a position's owner opens to set up
// a client-held stop on that position: the user checks the side, quantity
// and prices while the security's last price moves in the dialog, and
// confirms a one-line summary before OK. The dialogs create nothing: the
// opener reads the fill after OK, builds the order request
// (BuildStopDialogRequest) and hands it to the conditional-order manager.
//
// A dialog listens to its one security only while it is open: closing it,
// or giving it another symbol, takes its registration back, so a price
// change never reaches a closed dialog.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/WindowKind.h"
#include "app/marketdata/securities/SecurityWatch.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/SymbolCombo.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class ControlKitView;
class Security;
class WindowKinds;

// What the stop dialogs read of the station, answered by the frame from the
// document.
class StopOrderDialogView {
public:
  virtual ~StopOrderDialogView() = default;
  // The route names of the document's route tables, in their order.
  virtual std::vector<std::string> StockRouteNames() = 0;
  virtual std::vector<std::string> OptionRouteNames() = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The security of a symbol (the quote form of an option), found or made
  // and subscribed; null when none can be.
  virtual Security *FindOrAddSecurity(const std::string &symbol) = 0;
  // What the dialogs' edits and symbol box read; null: none.
  virtual ControlKitView *ControlKit() = 0;
};

// The trailing stop's kinds, as the "$" and "%" buttons choose them.
enum StopTrailType : int { kStopTrailNone = 0, kStopTrailFixed = 1, kStopTrailPercent = 2 };

// What the opener sets before the dialog opens and reads after OK. The
// trailing stop reads type and its trail amount from priceValue; the stop
// order its stop price from priceValue and orderPrice.
struct StopDialogFill {
  std::string side;     // "Sell" for a long position, "Buy" for a short one
  int32_t quantity = 0; // the position's size
  std::string symbol;   // the display form of an option
  double priceValue = 0;
  std::string orderPrice;
  std::string route = "DEFAULT";
  std::string timeInForce = "DAY";
  std::string branch;
  int type = kStopTrailFixed;
  std::string openClose = "CLOSE";
  // The position's account: the opener's, never shown.
  std::string account;
};

// A refused entry: the box's text and the control the focus goes to.
struct StopEntryRefusal {
  std::string message;
  int control = 0;
  bool operator==(const StopEntryRefusal &) const = default;
};

// The entries as the dialog's controls hold them when saved.
struct StopEntries {
  int type = kStopTrailNone; // trailing stop: the checked button
  double quantity = 0;       // the quantity edit's number
  // The opener's quantity, the size of the position: a stop for more would
  // sell (or buy) past flat when it fires.
  int32_t position = 0;
  std::string priceValue; // the trail amount or stop price as typed
  std::string orderPrice; // the stop order's order price as typed
  bool option = false;
  bool sell = true; // the side does not begin with 'B'
  std::string openClose;
  std::string branch;
  std::string route;
};

// The checked entries, or the first refusal in the dialog's order.
struct StopEntriesChecked {
  std::optional<StopEntryRefusal> refusal;
  int type = kStopTrailNone;
  int32_t quantity = 0;
  double priceValue = 0;
  std::string orderPrice; // trimmed: "MKT" or a plain limit price
};
// A sell's percentage trail of 100 or more is refused with this box.
inline constexpr const char *kTrailPercentTooLarge = "A trailing percentage must be less than 100 for a sell";
StopEntriesChecked CheckTrailingStopEntries(const StopEntries &entries);
StopEntriesChecked CheckStopOrderEntries(const StopEntries &entries);

// The confirmation lines: "Sell 100 IBM Trailing Stop @ $1.25?" and
// "Sell 100 IBM Stop Order @ $40 STP MKT?".
std::string TrailingStopConfirmText(const std::string &side, int32_t quantity, const std::string &symbol, int type,
                                    double trailAmount);
std::string StopOrderConfirmText(const std::string &side, int32_t quantity, const std::string &symbol, double stopPrice,
                                 const std::string &orderPrice);

// The route names a stop dialog offers: the table's, without empty names and
// the "Ping-" and "Spray-" routes.
std::vector<std::string> StopDialogRouteNames(const std::vector<std::string> &table);

// The order request the opener hands the conditional-order manager after OK:
// the account, branch, series (an option's fields from its symbol, with
// "OD-" and its expiry day), open/close letter, side ("BUY" or "SL"),
// quantity and time in force; the stop order also its order price.
NewOrderRequest BuildStopDialogRequest(const StopDialogFill &fill, bool stopOrder);

// What the two dialogs share: the controls, the route and type-in-force
// lists, the live last price and the confirmation before OK.
class StopInputDialog : public plat::CDialogModel {
public:
  enum : int {
    kSide = 1002,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kSymbol = 1839,
    kPriceValue = 1003,
    kPriceSpin = 1708,
    kOrderPrice = 2920,
    kOrderPriceSpin = 3596,
    kOrderPriceLabel = 2921,
    kFixed = 3441,
    kPercent = 1311,
    kRoute = 1778,
    kTif = 1431,
    kBranch = 1133,
    kOpenClose = 3543,
    kOpenCloseLabel = 2655,
    kLastPrice = 2012,
    kNote = 2013,
  };
  static constexpr int kTifKind = 6;
  static constexpr int kAppIcon = 4;

  ~StopInputDialog() override;

  StopDialogFill m_fill;

  // Moves the dialog to another symbol: the old security's registration is
  // taken back and the new one's made.
  void SetSymbol(const std::string &symbol);
  // The security the dialog listens to; null when none (or closed).
  Security *WatchedSecurity() const { return m_watch.Get(); }

protected:
  StopInputDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl, StopOrderDialogView &view,
                  bool stopOrder);

  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;
  void OnOK() override;
  void OnDestroy() override;

  // The dialog's own checks and line.
  virtual StopEntriesChecked Check(const StopEntries &entries) const = 0;
  virtual std::string ConfirmText() const = 0;
  virtual const char *ClassLabel() const = 0;
  virtual std::vector<std::string> RouteTable() = 0;
  virtual void SetToolTips() = 0;

  bool IsOption() const;
  StopOrderDialogView &m_view;

private:
  void OnPriceChange();
  // The route list of the symbol's kind, the route selected (kept when the
  // table lacks it); the open/close choice shown for an option only.
  void FillRoutes(const std::string &route);
  void ShowOpenClose();
  void Watch(Security *security);
  void Unwatch();
  void ShowLastPrice();

  bool m_stopOrder;
  // The opener's quantity as the dialog opened: the typed quantity's ceiling.
  int32_t m_position = 0;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CSymbolCombo m_symbol;
  CPriceEdit m_priceValue;
  CPriceSpin m_priceSpin;
  CPriceEdit m_orderPrice;
  CPriceSpin m_orderPriceSpin;
  CTIFComboBox m_tif;
  CSendOrderButton m_send;
  SecurityWatch m_watch;
};

class CTrailingStopInput : public StopInputDialog {
public:
  enum : int { kIdd = 403 };
  static constexpr const char *kNoteText = "Note: If this order is no longer liquidating when it is triggered, and you "
                                           "do not have sufficient credit, the order will NOT be sent";

  CTrailingStopInput(plat::WindowServices &services, StopOrderDialogView &view);
  static const plat::DialogTemplate &Template();

protected:
  StopEntriesChecked Check(const StopEntries &entries) const override { return CheckTrailingStopEntries(entries); }
  std::string ConfirmText() const override;
  const char *ClassLabel() const override { return "CTrailingStopInput"; }
  std::vector<std::string> RouteTable() override;
  void SetToolTips() override;
};

class CStopOrderInput : public StopInputDialog {
public:
  enum : int { kIdd = 419 };
  static constexpr const char *kNoteText = "Note: If this order is not liquidating when it is triggered, and you do "
                                           "not have sufficient credit, the order will NOT be sent";

  CStopOrderInput(plat::WindowServices &services, StopOrderDialogView &view);
  static const plat::DialogTemplate &Template();

protected:
  StopEntriesChecked Check(const StopEntries &entries) const override { return CheckStopOrderEntries(entries); }
  std::string ConfirmText() const override;
  const char *ClassLabel() const override { return "CStopOrderInput"; }
  std::vector<std::string> RouteTable() override { return m_view.StockRouteNames(); }
  void SetToolTips() override;
};

// The trailing stop and stop order dialogs, run for the opener's fill: the
// fill as taken when the dialog closed with OK (none otherwise), and the
// dialog's code.
inline constexpr WindowKind<StopDialogFill, std::optional<StopDialogFill>> kTrailingStopInputKind{"TrailingStopInput"};
inline constexpr WindowKind<StopDialogFill, std::optional<StopDialogFill>> kStopOrderInputKind{"StopOrderInput"};
void RegisterStopOrderWindows(WindowKinds &kinds);

} // namespace qel
