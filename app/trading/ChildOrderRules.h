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
  std::string text{};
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

namespace qel {

// ---- The multi child ticket's planning.

enum class ChildRounding { kStandard, kUp, kDown };

// How each parent's child is sized: a fixed number of shares, or a percent
// of the parent's balance rounded to a lot and held within a minimum and a
// maximum (0: none).
struct ChildQuantityPlan {
  bool percentMode = true;
  int32_t shares = 0;
  double percent = 100;
  ChildRounding rounding = ChildRounding::kStandard;
  int32_t lot = 1; // 1, 100, 1000 or the custom lot
  int32_t minimum = 0;
  int32_t maximum = 0;
};

// The child's quantity for a parent of the balance; 0 or less: skipped.
int32_t PlanChildQuantity(const ChildQuantityPlan &plan, int32_t balance);

// A parent's quote as the price kinds read it.
struct ChildQuote {
  double bid = 0;
  double ask = 0;
  double last = 0;
  double mid = 0;
};
// The price of a quote-based kind ('L', 'K', 'S', 'I') for a buy or sell
// parent; 0 when the quote has none (for 'I' both bid and ask are needed).
double ChildQuotePrice(char kind, bool buy, const ChildQuote &quote);
// The limit-entry question's words for a missing quote price.
std::string ChildMissingPricePrompt(char kind, bool buy, const std::string &symbol);
// A quote price moved "More" (+1) or "Less" (-1) aggressive for the side:
// by cents when above 0, else by percent when above 0.
double AdjustChildPrice(double price, int direction, bool buy, int32_t cents, int32_t percent);

// A list of names or symbols the messages show, cut after a fixed number
// of entries.
class ChildNameList {
public:
  // Names: nine, each followed by ",", then "..." once.
  static ChildNameList Names() { return ChildNameList(9, ",", false); }
  // Symbols: nineteen, separated by ", ", then ",..." once.
  static ChildNameList Symbols() { return ChildNameList(19, ", ", true); }
  void Add(const std::string &entry);
  // Whether the entry was added (counted) before.
  bool Contains(const std::string &entry) const;
  int Count() const { return m_count; }
  const std::string &Text() const { return m_text; }

private:
  ChildNameList(int limit, const char *separator, bool between)
      : m_limit(limit), m_separator(separator), m_between(between) {}
  int m_limit;
  const char *m_separator;
  bool m_between;
  int m_count = 0;
  std::vector<std::string> m_entries;
  std::string m_text{};
};

// The refusals after planning.
std::string ChildBoothNotEligibleText(int count, const std::string &names);
inline constexpr const char *kChildNoBoothEligible =
    "There aren't any orders eligible for Booth routing.  Please deselect Booth routing or submit eligible orders.";
inline constexpr const char *kChildNoRouteAwayEligible =
    "There aren't any orders eligible for NoRouteAway.  Please deselect NoRouteAway or submit eligible orders.";
inline constexpr const char *kChildNoneEligible = "No selected orders are eligible to send.";
std::string ChildMissingPricesText(int count, const std::string &symbols);

// The sides line of the question: "BUY,", "BUY TO COVER,", "SELL,", "SELL
// SHORT," for the letters B, C, S and H found in the sides, the last comma
// dropped.
std::string ChildSidesLine(const std::string &sides);

} // namespace qel

namespace qel {

// The booth and NoRouteAway lists a multi send builds over its parents.
class ChildEligibility {
public:
  ChildEligibility(bool booth, bool noRouteAway) : m_booth(booth), m_noRouteAway(noRouteAway) {}
  // One planned parent: its name, child quantity and destination's kind.
  void Add(const std::string &name, int32_t quantity, bool floorRoute, bool exchangeRoute);
  // The first refusal after planning, in order; none when the send goes on.
  std::optional<std::string> Refusal() const;
  const ChildNameList &BoothNames() const { return m_boothNames; }
  const ChildNameList &NoRouteAwayNames() const { return m_noRouteAwayNames; }

private:
  bool m_booth;
  bool m_noRouteAway;
  ChildNameList m_boothNames = ChildNameList::Names();
  ChildNameList m_notEligible = ChildNameList::Names();
  ChildNameList m_noRouteAwayNames = ChildNameList::Names();
};

// What the multi ticket's question is built from.
struct ChildConfirmParts {
  std::string sides{};
  bool percentMode = true;
  std::string shares{};
  std::string percent{};
  int32_t minimum = 0;
  int32_t maximum = 0;
  std::string rounding{}; // "Standard", "Up" or "Down"
  std::string lot{};      // "1 Share", "100 Shares", "1000 Shares" or the custom lot's number
  bool customLot = false;
  std::string names{};
  std::string kind{};
  bool orBetter = false;
  int direction = 0; // 1 More, -1 Less, 0 neither
  int32_t percentAdjustment = 0;
  int32_t cents = 0;
  bool booth = false;
  std::string boothNames{};
  bool noRouteAway = false;
  std::string noRouteAwayNames{};
};
std::string ChildMultiConfirmText(const ChildConfirmParts &parts);

} // namespace qel
