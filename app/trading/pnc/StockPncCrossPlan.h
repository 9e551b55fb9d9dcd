#pragma once
// A cross or a sweep and print from the stock point-and-click window,
// decided without the window: which mode the route asks for and whether the
// book is swept, the cross type's code for each cross order, the share of
// a print that was swept, the question the trader confirms, the "<Cross"
// message and the "CrossSnapshot" attributes, and the list of recent
// locate codes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/RouterRecords.h"
#include "app/trading/pnc/StockPncCrossInfo.h"
#include "platform/ui/kernel/Prompt.h"

namespace dov {
class XmlElement;
}

namespace qel {

struct StockPncCrossMode {
  bool sweepAndPrint = false; // the route box ends in "SWPPRNT"
  bool skipSweep = false;     // riskless or Reg NMS exempt print
  bool sweep = false;         // the book is swept before the cross
  bool carriesType = false;   // the resolved route takes a cross type
  std::string notes;          // "RisklessConfig;" or "NoSweep;"
  bool operator==(const StockPncCrossMode &) const = default;
};
// routeText is the route box's text, resolvedRoute the destination it
// resolves to; dialogRiskless: the print's trade report says "Riskless".
StockPncCrossMode DecideCrossMode(const std::string &routeText, const std::string &resolvedRoute, bool regNmsExempt,
                                  bool dialogRiskless);

// The cross-type buttons, in the order the first checked one is taken.
enum StockPncCrossTypeButton : int {
  kCrossTypeNbbo = 3122,
  kCrossTypeMidpoint = 1767,
  kCrossTypeQualifiedContingent = 3124,
  kCrossTypeSweep = 3123,
  kCrossTypeBidPeg = 3468,
  kCrossTypeOfferPeg = 3469,
  kCrossTypeCash = 3470,
  kCrossTypeNextDay = 3471,
  kCrossTypeTwoDay = 3472,
};
struct StockPncCrossType {
  int button = 0;
  std::string code;     // "CB-N"...; "CB-S" stands for "CB-S"/"CB-T"
  std::string stored;   // the value the button keeps as the default
  bool market = false;  // both orders priced "MKT"
  std::string pegField; // "B" or "A"
};
const std::vector<StockPncCrossType> &StockPncCrossTypes();
// The first checked button's type; none without one or when the route
// takes no type.
std::optional<StockPncCrossType> ChooseCrossType(const std::vector<int> &checked, bool carriesType);

// The aggressor of a "Sweep and Cross": the sweep side when set, else the
// seller below the security's midpoint and the buyer otherwise; none
// without a security.
StockPncSweepSide CrossAggressor(StockPncSweepSide sweepSide, double crossPrice, bool securityKnown, double bid,
                                 double ask, bool shortSale);
// "CB-S" for the order on the aggressor's side, "CB-T" for the other; the
// buy order is "CB-S" without an aggressor.
std::string SweepAndCrossCode(const std::string &orderSideWord, StockPncSweepSide aggressor);

// The swept share of a print in percent, and the refusal when it passes the
// limit ("RiskPercentLimit").
double SweepShare(int32_t quantity, int32_t remaining);
// A share with two decimals as the question and the notes show it ("0.00"
// when nothing was swept).
std::string StockPncCrossTwoDecimals(double value);
std::optional<std::string> SweepShareRefusal(double share, double limit);

// The confirmation question (sent as a notice first).
struct StockPncCrossQuestion {
  bool sweepAndPrint = false;
  int32_t quantity = 0; // N for a print, the remaining quantity for a cross
  std::string symbol;
  std::string priceText;
  StockPncSweepSide sweepSide = StockPncSweepSide::kNone;
  std::vector<StockPncSweepEntry> sweeps;
  bool skipSweep = false;
  bool riskless = false;
  bool regNmsExempt = false;
  double share = 0.0;
  std::string crossId;
};
std::string BuildCrossQuestion(const StockPncCrossQuestion &question);

// The parties and figures of one cross.
struct StockPncCrossParties {
  int32_t quantity = 0;
  std::string priceText;
  std::string buyBranch, sellBranch;
  std::string buyCustomer, sellCustomer;
  std::string trader, station;
  std::string crossId;
  std::string symbol;
};
// The router's texts, or the name of the first value that would break them
// ('"', '<', '>', '&', a byte outside 1..126): nothing is built then.
struct StockPncCrossText {
  std::string text;
  std::string refusedField;
};
StockPncCrossText BuildCrossMessage(const StockPncCrossParties &parties);
// The cross as the router's door takes it, to the destination.
RouterStockCross RouterStockCrossOf(const StockPncCrossParties &parties, const std::string &destination);
// The snapshot's attributes after "Ask" and "Bid"; refusedField as above.
std::string SetCrossSnapshotAttributes(dov::XmlElement &snapshot, const StockPncCrossParties &parties,
                                       const std::string &destination);

// The sweep-and-print confirmation, titled "QEL" with the question icon:
// 6 for "Riskless", 7 for "Per Config", anything else cancels.
int AskRisklessOrPerConfig(plat::WindowId owner, const std::string &text);
// The same box through the window's own prompt service.
int AskRisklessOrPerConfig(plat::PromptService &prompt, plat::WindowId owner, const std::string &text);

// "UserLocates": the code moved (or added) to the end, at most ten kept,
// the oldest dropped first; empty entries are skipped.
std::string UpdateUserLocates(const std::string &list, const std::string &code);

} // namespace qel
