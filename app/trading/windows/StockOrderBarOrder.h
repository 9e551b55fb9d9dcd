#pragma once
// The stock order bar's order without its window: the checks of what the
// trader typed, in the bar's fixed order (each refusal with its text, box
// kind and the control that takes the focus), the Located rule the bar
// shares with its check, and the send: a NewOrderRequest handed to the send
// path, or a manual child of the parent order the bar is linked to.
#include <cstdint>
#include <optional>
#include <string>

#include "app/orders/SlaveOrderParams.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

// The bar's controls a refusal names as focus.
namespace stockorderbar {
inline constexpr int kSide = 2108;
inline constexpr int kQuantity = 1000;
inline constexpr int kSymbol = 1839;
inline constexpr int kPrice = 1003;
inline constexpr int kOrBetter = 1855;
inline constexpr int kAccount = 1249;
inline constexpr int kRoute = 1778;
inline constexpr int kBooth = 1065;
inline constexpr int kExtra = 1922;
inline constexpr int kBranch = 1133;
} // namespace stockorderbar

// How a refusal is shown: a plain box over the bar, or the application's
// system-modal error box.
enum class StockOrderBarBox { kBox, kError };

struct StockOrderBarRefusal {
  std::string text{};
  StockOrderBarBox box = StockOrderBarBox::kBox;
  int focus = 0; // 0: the focus stays
  bool operator==(const StockOrderBarRefusal &) const = default;
};

// The bar as the trader left it at Send.
struct StockOrderBarForm {
  std::string side{};
  std::string quantityText{};
  std::string symbol{};
  std::string priceText{};
  bool orBetter = false;
  std::string account{};
  bool accountChosen = false;
  std::string routeText{};
  std::string timeInForce{};
  bool cover = false;
  bool booth = false;
  bool noRouteAway = false;
  bool locatedShown = false;
  bool located = false;
  std::string extra{};
  // The customer-extra entry the bar shows: its label and value (empty: no
  // value, or the entry is hidden).
  std::string entryLabel{};
  std::string entryValue{};
  std::string branch{};
  // The Prefill's U value.
  std::string uValue{};
  // The symbol is already an entry of the symbol box.
  bool symbolKnown = false;
  // Linked to a parent order: the quantity it still has room for.
  std::optional<int64_t> parentRoom{};
};

// What the check worked out; the bar writes these back into its fields.
struct StockOrderBarChecked {
  std::string priceText{};
  std::string account{};
  std::string branch{};
  std::string extra{};
  std::string destination{};
  std::string timeInForce{};
  char capacity = ' ';
  std::string deliverTo{};
  int32_t quantity = 0;
  bool booth = false;
  bool locatedShown = false;
  bool located = false;
};

// The Located box for a side and account: shown when the side is a short
// sale and the account may locate its own shares; checked when it was
// shown already and checked, or newly shown with "DefaultToLocated".
struct StockOrderBarLocated {
  bool shown = false;
  bool checked = false;
};
StockOrderBarLocated StockOrderBarLocatedRule(const std::string &side, const std::string &account,
                                              StockOrderBarLocated before, bool defaultToLocated,
                                              OrderEntryAccounts &accounts);

// What the bar asks beyond the order-entry view.
class StockOrderBarStation {
public:
  virtual ~StockOrderBarStation() = default;
  // The item letter of a customer-extra entry's label; empty when none.
  virtual std::string CustomerExtraEntryCode(const std::string &label) = 0;
  // A question box (caption, buttons and icon as the message-box flags);
  // the button pressed.
  virtual int Ask(const std::string &text, const std::string &caption, uint32_t flags) = 0;
};

// The parent order a linked bar sends its children for, read by key: an
// order that is gone answers no room and sends nothing.
class StockOrderBarParent {
public:
  virtual ~StockOrderBarParent() = default;
  virtual int64_t AvailableQuantity() = 0;
  // The parent's price text as it stands now (a change of the parent moves
  // it); empty once the parent is gone.
  virtual std::string PriceText() = 0;
  virtual bool IsPriceOutside(const std::string &priceText) = 0;
  // True when the child order was made and sent.
  virtual bool SendChild(SlaveOrderParams &params) = 0;
};

// What a linked bar shows of its parent order.
struct StockOrderBarParentFacts {
  std::string key{};
  std::string side{};
  bool cover = false; // the parent buys to cover
  std::string symbol{};
  std::string account{};
  std::string priceText{};
};

struct StockOrderBarVerdict {
  std::optional<StockOrderBarRefusal> refusal{};
  StockOrderBarChecked checked{};
  bool ok() const { return !refusal; }
};
StockOrderBarVerdict ValidateStockOrderBar(const StockOrderBarForm &form, const OrderEntryRoles &view,
                                           StockOrderBarStation &station);

enum class StockOrderBarSendEnd {
  kSent,      // handed to the send path, which took it
  kNotSent,   // the send path (or the parent) refused it and told the user
  kRefused,   // refused here: the refusal says why
  kCancelled, // the trader cancelled a question
};

struct StockOrderBarSendResult {
  StockOrderBarSendEnd end = StockOrderBarSendEnd::kNotSent;
  std::optional<StockOrderBarRefusal> refusal{};
  StockOrderBarChecked checked{};
};

// Checks the bar and sends its order (or the parent's child).
StockOrderBarSendResult SendStockOrderBar(const StockOrderBarForm &form, const OrderEntryRoles &view,
                                          StockOrderBarStation &station, StockOrderBarParent *parent);

// Fills the request from a checked bar (the customer-extra text as it goes
// out); exposed for the order text's tests.
void FillStockOrderBarRequest(const StockOrderBarForm &form, const StockOrderBarChecked &checked,
                              const std::string &extra, const std::string &traderId, NewOrderRequest &request);

} // namespace qel
