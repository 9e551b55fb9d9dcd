#pragma once
// What the stock and option cross tickets decide without a window: the cross
// venues and their types, the entry checks, the related-order references of
// a pre-filled leg, the legs' customer-extra texts and their order requests.
// The tickets (CrossTickets.h) only read their controls into these records
// and show what comes back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class DotOrder;
class NewOrderRequest;
class SpreadLocalCredit;

// ---- Venues

// A stock route is offered when its destination ends with one of these.
inline constexpr const char *kStockCrossVenues[] = {"CBSX", "RUZA",  "TEST1",   "MLMEX",
                                                    "MRDX", "MRDLX", "MXMORDL", "AUTOEX"};
inline constexpr const char *kOptionCrossVenues[] = {"ISP", "RUZA", "AUTOEX", "AUTOM", "TEST1"};

bool IsStockCrossDestination(const std::string &destination);
bool IsOptionCrossDestination(const std::string &destination);

// What a stock destination offers on the ticket.
struct StockCrossVenue {
  std::vector<std::string> types{}; // in the venue's order (the combo sorts them)
  std::string selected{};           // the type preselected; empty: none
  bool capacity = false;            // the capacity radios are enabled
  bool giveUpWhenSet = false;       // the give-up fields follow "CBSXGiveup"
  bool forcesCross = false;         // the plain "Cross" side unless pre-filled
  bool operator==(const StockCrossVenue &) const = default;
};
StockCrossVenue StockCrossVenueOf(const std::string &destination);

// The option destination's types in list order; empty for a venue without.
std::vector<std::string> OptionCrossTypesOf(const std::string &destination);
// The "XTy" value of the type at the list index: 1, 2, 4...
int OptionCrossTypeValue(int index);
// A destination whose crosses must name a type.
bool OptionCrossTypeRequired(const std::string &destination);

// ---- Cross types of the stock legs

// The type the "CB" item letter of an order names; empty for any other.
std::string StockCrossTypeOfItem(const std::string &letter);

// The codes the two stock legs carry at the head of their customer-extra
// texts. For "TWAP Exception" the leg on the reference side carries "CB-S"
// and the other "CB-T"; the reference side is the sell side when the
// midpoint lies above the price.
struct CrossTypeCodes {
  std::string buy{};
  std::string sell{};
  bool operator==(const CrossTypeCodes &) const = default;
};
CrossTypeCodes StockCrossTypeCodes(const std::string &destination, const std::string &type, double midpoint,
                                   double price);

// ---- Related-order references

// One order's key as a reference names it, with its open quantity.
struct CrossOrderKey {
  std::string branch{};
  int32_t sequence = 0;
  int64_t openQuantity = 0;
  bool present = false;
};

// What the references read of one pre-filled order.
struct CrossReferenceFacts {
  int32_t capacity = 0; // 1 agency, 3 riskless
  double markup = -1;   // the real-time fill mark-up; -1 none
  CrossOrderKey self{};
  CrossOrderKey replacement{};
  CrossOrderKey replacementPrincipal{}; // the replacement's principal cross order
  CrossOrderKey principal{};            // the order's own principal cross order
};
CrossReferenceFacts ReadCrossReferenceFacts(DotOrder *order);

// The "R-", "RO-" and "RT-" items of one leg, in order; none for an order
// that is neither agency nor riskless with a mark-up.
std::vector<std::string> BuildCrossLegReferences(const CrossReferenceFacts &facts);

// ---- Customer-extra texts

// The most a leg's customer-extra text may hold.
inline constexpr size_t kCrossExtraLimit = 95;

// The items joined by single blanks. An item that would take the text over
// the limit is left out whole (and logged): a cut item would tell the router
// something else than it says.
std::string JoinCrossExtraItems(const std::vector<std::string> &items, const char *leg);

struct CrossLegExtras {
  std::string buy{};
  std::string sell{};
  bool operator==(const CrossLegExtras &) const = default;
};
CrossLegExtras StockCrossLegExtras(const CrossTypeCodes &codes, const std::vector<std::string> &buyReferences,
                                   const std::vector<std::string> &sellReferences);
// expiryDay: the option's, 0 when unknown; buyOriginates: the buy
// "Originator" is ticked.
CrossLegExtras OptionCrossLegExtras(int expiryDay, bool buyOriginates, bool sellOriginates,
                                    const std::vector<std::string> &buyReferences,
                                    const std::vector<std::string> &sellReferences);

// ---- Entry checks

// A refused entry: the box text, whether it is the system-modal error box,
// and the control the focus goes to (0: none).
struct CrossRefusal {
  std::string text{};
  bool errorBox = false;
  int control = 0;
  bool operator==(const CrossRefusal &) const = default;
};

std::optional<CrossRefusal> CheckCrossBranch(const std::string &branch, int control);
std::optional<CrossRefusal> CheckCrossSymbol(const std::string &symbol, int control);
std::optional<CrossRefusal> CheckCrossCustomer(const std::string &customer, const char *missing, int control);

// The price text as the legs carry it: trimmed, then normalised (zero and
// negative prices refused); the refusal says which box.
struct CrossPriceRead {
  std::string text{};
  std::optional<CrossRefusal> refusal{};
};
CrossPriceRead ReadCrossPrice(const std::string &typed, bool option, int control);
// The number of a price text; 0 for a word such as "MKT".
double CrossPriceNumber(const std::string &text);

// The local credit check of the two sides.
struct CrossCreditSide {
  std::string side{}; // "Buy" or "Sell"
  std::string customer{};
};
struct CrossCreditCheck {
  int32_t quantity = 0;
  std::string symbol{};
  double amount = 0; // per share
  CrossCreditSide buy{};
  CrossCreditSide sell{};
};
struct CrossCreditVerdict {
  bool go = true;
  std::string box{}; // the refusal or warning; empty: nothing to show
};
CrossCreditVerdict CheckCrossCredit(const CrossCreditCheck &check, SpreadLocalCredit &credit);

// ---- The legs

// What both kinds of leg carry.
struct CrossLegCommon {
  int32_t quantity = 0;
  std::string priceText{};
  std::string destination{};
  std::string trader{};
  std::string crossId{};
  std::string station{};
};

// What a stock leg's request carries.
struct StockCrossLeg {
  CrossLegCommon common{};
  std::string symbol{};
  std::string settlement{}; // "", "CASH", "NEXT DAY", "T PLUS 2"
  std::string side{};
  std::string branch{};
  std::string customer{};
  std::optional<std::string> giveUp{}; // none: no give-up
  char capacity = 0;                   // the customer's record, then the radios
  std::string deliverTo{};
  bool located = false;
  std::string extra{};
};
void FillStockCrossLeg(NewOrderRequest &request, const StockCrossLeg &leg);

struct OptionCrossLeg {
  CrossLegCommon common{};
  std::string symbol{}; // the option symbol as the ticket shows it
  std::string side{};
  std::string branch{};
  std::string account{};
  char rule80a = 'A';
  std::string deliverTo{};
  char openClose = 0;
  std::string extra{};
};
void FillOptionCrossLeg(NewOrderRequest &request, const OptionCrossLeg &leg);

// The open/close letter of a leg: the positions' answer when they decide,
// else the side's buttons.
char CrossOpenClose(char positions, bool open, bool close);

// The question before a send.
std::string CrossConfirmText(int32_t quantity, const std::string &symbol, const std::string &price,
                             const std::string &crossId);

// The first part of an option symbol (before the first blank or '_').
std::string OptionCrossUnderlying(const std::string &symbol);

// The item "name" of a customer-extra text (the text after "name-" up to
// the next blank).
std::string CrossExtraItem(const std::string &extra, const char *name);

} // namespace qel
