#pragma once
// What a customer P/L window asks of the station when the trader acts on
// its rows: the close-out list and the tickets that close one position
// (CustomerPLOrderDesk), and the trading, risk and account windows a row, a
// double click or a button leads to (CustomerPLLinkDesk). None of them
// sends an order itself: each hands the work to the window or list that
// the trader sends from. The frame answers both from the document.
// User-interface thread only.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class CCustomerPL2;

// One position of the close-out list: the symbol, the shares or contracts
// that close it and the side letter ('S' sell, 'B' buy).
struct CustomerPLCloseoutItem {
  std::string symbol{};
  int32_t quantity = 0;
  char side = 0;
  bool operator==(const CustomerPLCloseoutItem &) const = default;
};

// The close-out list as the window makes it; the station adds its own id.
struct CustomerPLCloseoutList {
  std::string branch{};
  std::string customer{};
  std::string description{};
  std::vector<CustomerPLCloseoutItem> items{};
  bool operator==(const CustomerPLCloseoutList &) const = default;
};

// One position to close from a ticket: the closing side ("Sell" or
// "Buy"), the symbol, the size, the window's first account; the window to
// centre the ticket over (0: the ticket's own place). An option's ticket
// also has its underlying and the window's reuse switch.
struct CustomerPLCloseout {
  std::string side{};
  std::string symbol{};
  int32_t quantity = 0;
  std::string account{};
  plat::WindowId centreOver = 0;
  std::string underlying{};
  bool reuse = false;
  bool operator==(const CustomerPLCloseout &) const = default;
};

// How the option point-and-click close-out ended.
enum class CustomerPLOptionTicket : int {
  kPrefilled,  // a window shows the series ready to send
  kNotOpened,  // no window could be made (its opener said why)
  kNoFreeSlot, // every window slot is taken
};

// The stop or trailing stop dialog as the window prefills it.
struct CustomerPLStopFill {
  bool trailing = false;
  std::string side{};
  int32_t quantity = 0;
  std::string symbol{};
  double trigger = 0;
  std::string route{};
  std::string timeInForce{};
  std::string branch{};
  std::string openClose{};
  std::string account{};
  bool operator==(const CustomerPLStopFill &) const = default;
};

void PrintTo(const CustomerPLCloseoutItem &item, std::ostream *os);
void PrintTo(const CustomerPLCloseoutList &list, std::ostream *os);
void PrintTo(const CustomerPLCloseout &closeout, std::ostream *os);
void PrintTo(const CustomerPLStopFill &fill, std::ostream *os);

class CustomerPLOrderDesk {
public:
  virtual ~CustomerPLOrderDesk() = default;
  // "DefaultCustomer" of section "Input": the default trading account.
  virtual std::string DefaultCustomer() = 0;
  // "DefaultOptionCustomer" of section "Input", the default account when
  // empty.
  virtual std::string DefaultOptionCustomer() = 0;
  // The branch the trader logged on with.
  virtual std::string LogonBranch() = 0;
  // The document's branch (the first of the trader's branches).
  virtual std::string Branch() = 0;
  // "CenterForCloseout" of section "Display": the tickets open over the
  // P/L window.
  virtual bool CenterForCloseout() = 0;
  // Saves the list into the list folder; false when it could not be saved
  // (nothing was filed). Saved, it joins the day's lists as the current
  // list and the List Analysis window sends it with its child orders.
  virtual bool FileCloseoutList(const CustomerPLCloseoutList &list) = 0;
  // A prefilled stock order bar (the document refuses past its maximum).
  virtual void OpenStockOrderBar(const CustomerPLCloseout &closeout) = 0;
  virtual CustomerPLOptionTicket OpenOptionTicket(const CustomerPLCloseout &closeout) = 0;
  // Runs the dialog prefilled; on OK the client-held stop is registered.
  // True when it was.
  virtual bool RunStopDialog(const CustomerPLStopFill &fill, plat::WindowId parent) = 0;
  // The blotter's allocation for the symbol and side (the document's gate
  // first).
  virtual void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) = 0;
  // The exercise dialog for the account's option (the document's gate
  // first).
  virtual void ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity,
                               plat::WindowId parent) = 0;
};

// What "QEL Risk Analysis" puts into its report: a group window's group,
// else the words of the selection (accounts, and "GROUP-" words for the
// groups they name).
struct CustomerPLRiskRequest {
  std::string group{};
  std::vector<std::string> accounts{};
  std::vector<std::string> groups{};
  bool operator==(const CustomerPLRiskRequest &) const = default;
};

void PrintTo(const CustomerPLRiskRequest &request, std::ostream *os);

class CustomerPLLinkDesk {
public:
  virtual ~CustomerPLLinkDesk() = default;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  // Each window opens for the account given (empty: none).
  virtual void OpenStockPointNClick(const std::string &symbol, const std::string &account) = 0;
  // An empty series opens the underlying alone.
  virtual void OpenOptionPointNClick(const std::string &underlying, const std::string &series, bool reuse,
                                     const std::string &account) = 0;
  virtual void ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account) = 0;
  virtual void OpenFxTrade(const std::string &pair, const std::string &account) = 0;
  // The account's own P/L window with the default display type.
  virtual void OpenAccountWindow(const std::string &account) = 0;
  // "EnableExercise" of section "PLWindow".
  virtual bool ExerciseEnabled() = 0;
  // The customer record of the account (or group name) is the house's.
  virtual bool IsInHouseCustomer(const std::string &account) = 0;
  // The router has not barred the trader from options.
  virtual bool MayTradeOptions() = 0;
  virtual void OpenQelRiskAnalysis(const CustomerPLRiskRequest &request) = 0;
  // An empty account leaves the report without one.
  virtual void OpenTarv6RiskAnalysis(const std::string &account) = 0;
};

// The two windows a P/L window keeps for itself (cash balances, margin
// requirements): made on first use, refreshed after a selection change,
// let go when the P/L window closes.
class CustomerPLOwnedWindows {
public:
  virtual ~CustomerPLOwnedWindows() = default;
  // "Cash Bal Details": shows the window, made and filled on first use.
  virtual void ShowCashBalances(CCustomerPL2 &owner) = 0;
  // Only a visible cash-balance window is retitled and filled again.
  virtual void RefreshCashBalances(CCustomerPL2 &owner) = 0;
  // An existing margin window is retitled and emptied, and recalculated
  // when visible.
  virtual void RefreshMarginRequirements(CCustomerPL2 &owner) = 0;
  // "Calc Reg-T": the margin window, made on first use, calculated.
  virtual void CalcRegT(CCustomerPL2 &owner) = 0;
  // After each rebuild of a one-account or group window: an existing
  // cash-balance window takes the position and the display type again.
  virtual void AfterRebuild(CCustomerPL2 &owner) = 0;
  virtual void ForgetOwner(CCustomerPL2 &owner) = 0;
};

} // namespace qel
