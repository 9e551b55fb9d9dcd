#pragma once
// The dialogs that change one working order: its leaves, its price (and the
// related order it names) and its details in one step. None of them sends:
// each hands its values back and the caller checks and sends the change.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the change dialogs show and compare of the order, read by the caller
// when the dialog opens. For a parent order the quantity, executed,
// cancelled and leaves figures are the parent's own.
struct ChangeOrderFacts {
  std::string name; // date code, branch and sequence joined by '-'
  std::string branch;
  int32_t sequence = 0;
  std::string symbol;
  std::string displaySymbol;
  std::string priceText;
  std::string sideText; // 'B' first for buys, 'S' for sells and shorts
  char instrument = 'S';
  int32_t quantity = 0;
  int32_t executed = 0;
  int32_t cancelled = 0;
  int32_t leaves = 0;
  std::string timeInForce;
  std::string route; // the router destination the order went to
  std::string customerExtra;
  std::string relatedOrder;
  bool stingy = false;
  bool parent = false;
  bool child = false;

  bool IsStock() const { return instrument == 'S'; }
  bool IsOption() const { return instrument == 'P' || instrument == 'C'; }
};

// The quote the price spins step from; 0 where the feed has nothing.
struct ChangeQuote {
  double bid = 0;
  double ask = 0;
};

// How a child's new price stands against its parent's.
struct ParentPriceCheck {
  bool reachable = false; // the child's parent order was found
  bool outside = false;
  std::string parentPrice;
};

// What the change dialogs read of the station, answered by the frame from
// the document.
class OrderChangeView {
public:
  virtual ~OrderChangeView() = default;
  // The route list of the order's kind, name and destination, in name order.
  virtual std::vector<std::pair<std::string, std::string>> RouteList(bool option) = 0;
  // The destination of a route name for the symbol; empty when none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                         bool child) = 0;
  // The order's security's quote; nullopt when the station has none.
  virtual std::optional<ChangeQuote> QuoteOf(const ChangeOrderFacts &order) = 0;
  // The parent's price test of a child order at the new price; discretion
  // is the "I-" item or empty.
  virtual ParentPriceCheck CheckParentPrice(const ChangeOrderFacts &order, const std::string &priceText,
                                            const std::string &discretion) = 0;
};

// ---- The rules, each on its own.

// An order's customer extra may hold this many characters, and the related
// order item of a change request this many.
inline constexpr size_t kCustomerExtraLimit = 95;
inline constexpr size_t kRelatedOrderLimit = 15;

// The number a quantity edit holds, its fraction dropped; nullopt for a
// text that is no count (nothing changes then).
std::optional<int64_t> ReadEditCount(const std::string &text);
// A parent's new quantity from its entered leaves, 0 when below 1.
int64_t NewQuantityFromLeaves(int64_t leavesEntered, const ChangeOrderFacts &order);
// The leaves from an entered new quantity, 0 when below 1.
int64_t LeavesFromNewQuantity(int64_t quantityEntered, const ChangeOrderFacts &order);
// The quantity spins' step: 100 for a stock, 10 for anything else.
int QuantitySpinStep(const ChangeOrderFacts &order);

// The customer extra with its "R-" item replaced by (or, without one, ended
// with) "R-" and the related order; nullopt when that would pass the
// order's limit.
std::optional<std::string> WithRelatedOrderItem(const std::string &customerExtra, const std::string &related);

// A peg item ("B", "A3", "M-2") as the peg controls show it.
struct PegChoice {
  char base = 0; // 'B', 'A', 'M' or 0 for none
  bool down = false;
  bool up = false;
  std::string cents; // the offset's size as written
};
PegChoice ReadPegItem(const std::string &peg);
// "B", "A" or "M", then "-" when down and the cents when they are above 0;
// empty without a base.
std::string BuildPegItem(char base, bool down, int64_t cents);
// The discretion item split at 'Q': cents and quantity (up to a blank).
std::pair<std::string, std::string> SplitDiscretionItem(const std::string &discretion);
// FormatPriceText(cents) "Q" FormatPriceText(quantity), empty unless the
// cents are above 0.
std::string BuildDiscretionItem(double cents, double quantity);

// The price text stepped by a spin: from the marketable quote (ask for a
// buy, bid for a sell, the midpoint otherwise) when it holds "MKT" or
// "PEG", else its number moved by 0.01; never below 0, "%.2f", with " STP",
// " OB", " CLO" and " WOW" kept in that order.
std::string StepChangePriceText(const std::string &text, bool up, const std::string &sideText,
                                const std::optional<ChangeQuote> &quote);

// ---- The dialogs.

class CChangeQuantity : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 105,
    kBranchSeq = 2465,
    kSymbol = 1001,
    kLeavesShown = 1822,
    kPrice = 1003,
    kLeaves = 3696,
    kLeavesLabel = 3697,
    kLeavesSpin = 3698,
    kNewQuantity = 3702,
    kNewQuantityLabel = 3699,
    kNewQuantitySpin = 3701,
  };

  CChangeQuantity(plat::WindowServices &services, ChangeOrderFacts order);
  static const plat::DialogTemplate &Template();

  // The leaves wanted, after OK.
  int32_t m_nNewLeaves = 0;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  bool NewQuantityEditable() const;
  void OnKillfocusLeaves();
  void OnKillfocusNewQuantity();
  void OnSpin(int edit, int delta);
  ChangeOrderFacts m_order;
};

// The ids both price-changing dialogs give the order's facts and the new
// price.
struct ChangePriceRowIds {
  enum : int {
    kBranchSeq = 2465,
    kSymbol = 1001,
    kLeavesShown = 1822,
    kPriceShown = 1003,
    kPrice = 1027,
    kPriceSpin = 1708,
    kMarket = 1050,
  };
};

class CChangePrice : public plat::CDialogModel, public ChangePriceRowIds {
public:
  enum : int {
    kIdd = 204,
    kRelatedLabel = 2618,
    kRelated = 2617,
  };

  // The caller sets m_strPriceText to the order's price text first.
  CChangePrice(plat::WindowServices &services, ChangeOrderFacts order);
  static const plat::DialogTemplate &Template();

  // The new price text after OK.
  std::string m_strPriceText;
  std::string m_strRelatedOrder;
  // Set when OK changed the related order: the order takes both.
  std::optional<std::string> m_newRelatedOrder;
  std::string m_newCustomerExtra;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  ChangeOrderFacts m_order;
};

class CChangeOrderDetails : public plat::CDialogModel, public ChangePriceRowIds {
public:
  enum : int {
    kIdd = 296,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kMore = 2016,
    kLess = 2017,
    kTif = 1431,
    kRoute = 1778,
    kMaxShow = 2338,
    kPegBid = 2752,
    kPegAsk = 2753,
    kPegMid = 2754,
    kPegUp = 2750,
    kPegDown = 2751,
    kPegCents = 2755,
    kDiscrCents = 2554,
    kDiscrQuantity = 2552,
  };

  CChangeOrderDetails(plat::WindowServices &services, OrderChangeView &view, ChangeOrderFacts order);
  static const plat::DialogTemplate &Template();

  // The results after OK.
  std::string m_strRoute;
  std::string m_strPeg;
  std::string m_strDiscr;
  std::string m_strMaxShow;
  std::string m_strPriceText;
  std::string m_strTif;
  int32_t m_nNewLeaves = 0;
  int32_t m_nLeavesAtOpen = 0;
  int32_t m_nExecutedAtOpen = 0;

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnBnClickedOk(); }
  virtual void OnBnClickedOk();

private:
  void Toggle(int clicked, std::initializer_list<int> set);
  void OnPriceSpin(int delta);
  OrderChangeView &m_view;
  ChangeOrderFacts m_order;
  CTIFComboBox m_tif;
  std::optional<ChangeQuote> m_quote;
  bool m_quoteRead = false;
};

} // namespace qel
