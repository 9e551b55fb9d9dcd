#pragma once
// The single child order ticket without its window: the parent's balance,
// the custom quantity buttons, the routes a child may take, the checks of
// Send in their order, the max show, the instruction item and the question
// asked before a child leaves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

namespace child_order_text {
inline constexpr const char *kInvalidQuantity = "Invalid Quantity.";
inline constexpr const char *kOverBalance = "Quantity exceeds remaining open quantity.";
inline constexpr const char *kMissingPrice = "Missing Price.";
inline constexpr const char *kObWithMarket = "Or Better is not valid for Market orders.";
inline constexpr const char *kPriceError = "Error in Price Field.";
inline constexpr const char *kBoothOddLot = "Booth routing not available for Odd Lots.";
inline constexpr const char *kBoothOrNoRouteAway = "Please select either No Route Away or Booth routing.";
inline constexpr const char *kNoRoute = "No route selected.";
inline constexpr const char *kContraBroker = "Orders on the street require a 4 character Contra Broker";
inline constexpr const char *kClearingBroker = "Orders on the street require a Clearing Broker";
inline constexpr const char *kNoBoothId = "Please specify a BoothID.";
inline constexpr const char *kSellerDays = "Enter seller days";
inline constexpr const char *kOutsideParent =
    "Your price is outside the Master Order price, are you sure you want to continue?";
} // namespace child_order_text

// The parent's balance: its available quantity less its open on-close and
// on-open children, at least 0.
int32_t ChildOrderBalance(int32_t available, int32_t openOnClose, int32_t openOnOpen);

// The captions of the custom quantity buttons ("PointNClick"
// "CustomQuantity"): the first three entries, each at most 31 characters.
std::vector<std::string> ChildQuantityCaptions(std::string_view setting);
// The quantity a custom button puts in: its number, or the balance when the
// number exceeds it; none (and a log line) when the caption is no quantity.
std::optional<int32_t> ChildButtonQuantity(const std::string &caption, int32_t balance);

// The route names a child may take: no "Ping-" routes, no "MASTER" routes,
// and no "DEFAULT" when the default destination is a "MASTER" one.
std::vector<std::string> ChildRouteNames(const std::vector<std::string> &routes, const std::string &defaultDestination);

// What the trader left in the ticket when Send is pressed.
struct ChildOrderEntry {
  bool street = false;
  std::string quantity{};
  int32_t balance = 0;
  std::string price{};
  bool orBetter = false;
  bool onClose = false;
  bool booth = false;
  bool noRouteAway = false;
  std::string contraBroker{};
  std::string clearingBroker{};
};

// The control a refusal puts the focus on.
enum class ChildOrderFocus { kNone, kQuantity, kPrice, kBooth, kRoute, kContra, kClearing };

struct ChildOrderRefusal {
  std::string text;
  ChildOrderFocus focus = ChildOrderFocus::kNone;
  bool errorBox = false; // the system-modal error box, not a box over the ticket
  bool operator==(const ChildOrderRefusal &) const = default;
};
void PrintTo(const ChildOrderRefusal &refusal, std::ostream *os);

// What the station answers between the checks.
class ChildOrderChecksStation {
public:
  virtual ~ChildOrderChecksStation() = default;
  // The live price for the parent's side, normalised; empty is an error.
  virtual std::string LivePrice(const std::string &price) = 0;
  virtual std::string ResolveChildDestination() = 0;
};

struct ChildOrderChecked {
  int32_t quantity = 0;
  std::string price{};
  std::string destination{};
};

// The checks of Send in their order; none when the child may go on.
std::optional<ChildOrderRefusal> CheckChildOrder(const ChildOrderEntry &entry, ChildOrderChecksStation &station,
                                                 ChildOrderChecked &checked);

// The max show the child carries: the edit's text when it is not empty and
// the price is not "MKT CLO", dropped when the quantity is not above it (or
// the text is no quantity, refused with a log line).
std::string ChildMaxShow(const std::string &text, const std::string &price, int32_t quantity);

// The instruction item: "NT-", the combo's entry, "/" and the edit's text
// when typed; blanks become "_"; empty when both are empty.
std::string ChildInstructionText(const std::string &entry, const std::string &typed);

// The question before a child leaves.
std::string ChildConfirmText(const std::string &side, const std::string &quantity, const std::string &symbol,
                             const std::string &price, bool outsideParent);

// The seller days of a "SELLER" settlement: 1 to 180; none (and a log line)
// otherwise.
std::optional<int32_t> ReadChildSellerDays(const std::string &text);

} // namespace qel
