#pragma once
// The ladder's order ticket without its window: the checks and the filling
// of the request in their order (BuildOrderRequest), the max-show and
// destination items, the cancels' choice of orders and their report, and
// the master link's destinations and quantity.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/trading/OptionLadder.h"
#include "app/trading/OptionOrderChecks.h"

namespace qel {

class NewOrderRequest;

namespace ladder_order_text {
inline constexpr const char *kNoSeries = "No series selected";
inline constexpr const char *kMissingInstruction = "Missing Instruction.";
inline constexpr const char *kMissingCustomer = "Missing Customer.";
inline constexpr const char *kNoBranch = "Please specify a branch";
inline constexpr const char *kBadQuantity = "Bad Quantity.";
inline constexpr const char *kMissingPrice = "Missing Price.";
inline constexpr const char *kPriceError = "Error in Price Field.";
inline constexpr const char *kOpenOrClose = "Please specify OPEN or CLOSE.";
inline constexpr const char *kOverMaster = "Quantity exceeds outstanding Master order quantity.";
inline constexpr const char *kConfirmCancelAll = "Cancel all orders in this series for this customer?";
} // namespace ladder_order_text

// What the checks ask of the station between them.
class LadderOrderStation {
public:
  virtual ~LadderOrderStation() = default;
  virtual std::string DefaultOptionAccountFor(const std::string &underlying) = 0;
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  // The live price of the quote words (the series' security).
  virtual std::string CheckRealtimePrice(const std::string &text, const std::string &side,
                                         const std::string &series) = 0;
  virtual std::string NormalizePriceText(const std::string &text) = 0;
  // 'O' or 'C' when the account's position tells, anything else otherwise.
  virtual char AutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                             const std::string &series) = 0;
  virtual std::string ResolveOptionDestination(const std::string &route, const std::string &underlying) = 0;
};

// The ticket as the trader left it.
struct LadderOrderInput {
  bool optionsForbidden = false;
  std::string side{}; // "BUY" or "SL"
  bool accountChosen = false;
  std::string account{};
  std::string branch{};
  std::string quantity{};
  std::string price{};
  std::string tif{};
  std::string openClose{}; // "OPEN", "CLOSE" or empty
  std::string series{};
  std::string underlying{};
  std::string destination{}; // the route name chosen
  int expirationDay = 0;     // of the series' quote record; 0 without one
  std::string trader{};
  // The linked master order's available quantity; none without a link.
  std::optional<int32_t> masterAvailable{};
};

// What the checks wrote back into the ticket.
struct LadderOrderShown {
  std::string account{};
  std::string price{};
};

// Runs the checks and fills the request; none when the order may go.
// A refusal of kind kOwn with no text is a silent one.
std::optional<OptionOrderRefusal> BuildLadderOrderRequest(NewOrderRequest &request, const LadderOrderInput &input,
                                                          LadderOrderStation &station, LadderOrderShown &shown);

// The max-show text an order of the quantity carries: the setting when the
// quantity is above its value, else empty. A setting that is not a
// quantity is refused with a log line and no max show is set.
std::string LadderMaxShowText(const std::string &setting, int32_t quantity);
// The customer-extra text with the destination's " D-" item when it has one,
// trimmed and cut to 95 characters.
std::string AppendLadderRouteItem(const std::string &extra, const std::string &routeValue);

// The order "Cxl BB" or "Cxl BA" cancels: the first own-order row from the
// top; none when the list has none.
std::optional<std::string> FirstOwnOrderRow(const std::vector<OptionLadderRow> &rows);
// The own-order rows "Cxl All" cancels: the bids', then the offers'.
std::vector<std::string> AllOwnOrderRows(const std::vector<OptionLadderRow> &bids,
                                         const std::vector<OptionLadderRow> &offers);
// "3 orders canceled", "1 order canceled".
std::string LadderCancelReport(int count);

// Whether the link to a master order drops a destination: it is, or
// resolves to, a "MASTER" destination.
bool IsLadderMasterDestination(const std::string &item, const std::string &resolved);
// The quantity a link allows (the master's available less its open
// on-close and on-open children, at least 0) and the one it puts in (the
// smaller of that and the initial quantity).
struct LadderLinkQuantity {
  int32_t available = 0;
  int32_t quantity = 0;
  bool operator==(const LadderLinkQuantity &) const = default;
};
LadderLinkQuantity LadderLinkedQuantity(int32_t available, int32_t openOnClose, int32_t openOnOpen,
                                        int32_t initialQuantity);

} // namespace qel
