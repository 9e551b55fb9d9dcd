/*
 * Turns the route, the cross-type buttons, the sweep result and the parties' values into the
 * decisions and texts of one cross or print. The mode says whether the book is swept and whether a
 * cross type applies. The sweep side, remaining quantity and sweep list then feed the aggressor,
 * the swept share and the confirmation question. The router message and the snapshot attributes
 * pass the same value check, so either is refused whole under the name of one field. Nothing is
 * kept between calls except a constant table of cross types.
 */
#include "app/trading/pnc/StockPncCrossPlan.h"

#include <algorithm>
#include <cstdio>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

bool StockPncCrossSafe(const std::string &value) { return IsStockCrossValue(value); }

// The parties' values with the names a refusal box gives them.
std::string StockPncCrossRefused(const StockPncCrossParties &p) {
  // The order decides which name is reported when several values are bad, since the first one
  // wins. The quantity is not listed because it is a number and cannot hold markup.
  const std::pair<const char *, const std::string *> fields[] = {
      {"Price", &p.priceText},          {"Buy Branch", &p.buyBranch},       {"Sell Branch", &p.sellBranch},
      {"Buy Customer", &p.buyCustomer}, {"Sell Customer", &p.sellCustomer}, {"Trader", &p.trader},
      {"Station", &p.station},          {"Cross ID", &p.crossId},           {"Symbol", &p.symbol},
  };
  for (const auto &[name, value] : fields)
    if (!StockPncCrossSafe(*value))
      return name;
  return {};
}

} // namespace

std::string StockPncCrossTwoDecimals(double value) {
  return value == 0 ? "0.00" : dov::FormatDecimal(value, 2, false, false);
}

StockPncCrossMode DecideCrossMode(const std::string &routeText, const std::string &resolvedRoute, bool regNmsExempt,
                                  bool dialogRiskless) {
  StockPncCrossMode mode;
  mode.sweepAndPrint = RouteEndsWith(routeText, "SWPPRNT");
  // Riskless is tested before the exemption, so a print that is both gets only the note
  // "RisklessConfig;". Neither flag affects a plain cross.
  if (mode.sweepAndPrint && dialogRiskless) {
    mode.notes = "RisklessConfig;";
    mode.skipSweep = true;
  } else if (mode.sweepAndPrint && regNmsExempt) {
    mode.notes = "NoSweep;";
    mode.skipSweep = true;
  }
  const bool typed = RouteEndsWith(resolvedRoute, "CBSX") || RouteEndsWith(resolvedRoute, "TAL");
  // Needs skipSweep to be settled above. A resolved route ending in "CHX" gets neither a sweep nor
  // a type, while "XXARCA" gets a sweep and no type.
  mode.sweep = !typed && !RouteEndsWith(resolvedRoute, "CHX") && !mode.skipSweep;
  mode.carriesType = typed;
  return mode;
}

const std::vector<StockPncCrossType> &StockPncCrossTypes() {
  // Row order is the precedence ChooseCrossType applies. The table is built on first use and lives
  // until the program ends, so the returned reference stays valid.
  static const std::vector<StockPncCrossType> kTypes = {
      {kCrossTypeNbbo, "CB-N", "NBBO", false, ""},
      {kCrossTypeMidpoint, "CB-M", "Midpoint", true, ""},
      {kCrossTypeQualifiedContingent, "CB-Q", "QC", false, ""},
      {kCrossTypeSweep, "CB-S", "Sweep", false, ""},
      {kCrossTypeBidPeg, "CB-P", "Bid", false, "B"},
      {kCrossTypeOfferPeg, "CB-P", "Offer", false, "A"},
      {kCrossTypeCash, "CB-C", "Cash", false, ""},
      {kCrossTypeNextDay, "CB-X", "NextDay", false, ""},
      {kCrossTypeTwoDay, "CB-2", "TwoDay", false, ""},
  };
  return kTypes;
}

std::optional<StockPncCrossType> ChooseCrossType(const std::vector<int> &checked, bool carriesType) {
  if (!carriesType)
    return std::nullopt;
  // Walks the table, not the checked list, so the order of checked does not matter: two-day and QC
  // together give "CB-Q".
  for (const StockPncCrossType &type : StockPncCrossTypes())
    if (std::find(checked.begin(), checked.end(), type.button) != checked.end())
      return type;
  return std::nullopt;
}

StockPncSweepSide CrossAggressor(StockPncSweepSide sweepSide, double crossPrice, bool securityKnown, double bid,
                                 double ask, bool shortSale) {
  if (sweepSide != StockPncSweepSide::kNone)
    return sweepSide;
  if (!securityKnown)
    return StockPncSweepSide::kNone;
  // With 10.00 and 10.02 the midpoint is 10.01: a cross at 10.00 is the seller's and one at 10.01
  // the buyer's, because the comparison is strict.
  if (crossPrice < (bid + ask) / 2)
    return shortSale ? StockPncSweepSide::kSellShort : StockPncSweepSide::kSell;
  return StockPncSweepSide::kBuy;
}

std::string SweepAndCrossCode(const std::string &orderSideWord, StockPncSweepSide aggressor) {
  if (aggressor == StockPncSweepSide::kNone)
    return orderSideWord.starts_with("B") ? "CB-S" : "CB-T";
  const std::string aggressorWord = GetSideWord(static_cast<char>(aggressor), 1);
  // Only first letters are compared, so "SL CROSS" and "SSHRT CROSS" both count as the seller's
  // side. An empty word on either side gives "CB-T".
  return !orderSideWord.empty() && !aggressorWord.empty() && orderSideWord[0] == aggressorWord[0] ? "CB-S" : "CB-T";
}

double SweepShare(int32_t quantity, int32_t remaining) {
  if (quantity <= 0)
    return 0.0;
  // The cast comes before the multiplication, so the times 100 is done in double and cannot
  // overflow an int: (1000 - 700) * 100 / 1000 = 30.
  return static_cast<double>(quantity - remaining) * 100.0 / quantity;
}

std::optional<std::string> SweepShareRefusal(double share, double limit) {
  if (!(share > limit))
    return std::nullopt;
  char text[160];
  std::snprintf(text, sizeof text, "Sweep percent of %0.2f%% exceeds limit of %0.2f%%.  Order discarded.", share,
                limit);
  return std::string(text);
}

std::string BuildCrossQuestion(const StockPncCrossQuestion &q) {
  std::string text = q.sweepAndPrint ? "Print " : "Cross ";
  text += dov::FormatInteger(q.quantity, false) + " of " + q.symbol + " @ " + q.priceText;
  if (!q.sweeps.empty()) {
    // Any side but kBuy reads "SELL", short sales included. The last entry ends in a line break
    // and the ID line starts with one, which leaves a blank line between them.
    text += std::string("\nAfter ") + (q.sweepSide == StockPncSweepSide::kBuy ? "BUY" : "SELL") + "\n";
    for (const StockPncSweepEntry &entry : q.sweeps)
      text += entry.mmid + ": " + dov::FormatInteger(entry.size, false) + " @ " +
              dov::FormatPriceByFlags(entry.price, dov::kPriceFlag4Decimals) + "\n";
  }
  if (q.sweepAndPrint) {
    if (q.skipSweep) {
      // The two flags are independent here, so both lines appear when both are set, unlike the
      // single note of DecideCrossMode.
      if (q.riskless)
        text += "\nRiskless: Skipping sweep";
      if (q.regNmsExempt)
        text += "\nReg NMS exempt: Skipping sweep";
    } else {
      text += "\nRisk Percentage=" + StockPncCrossTwoDecimals(q.share) + "%";
    }
    text += "\nPrint ID ";
  } else {
    text += "\nCross ID ";
  }
  return text + q.crossId + "\n\nDo you wish to continue?";
}

RouterStockCross RouterStockCrossOf(const StockPncCrossParties &p, const std::string &destination) {
  return RouterStockCross{.destination = destination,
                          .quantity = p.quantity,
                          .priceText = p.priceText,
                          .buyBranch = p.buyBranch,
                          .sellBranch = p.sellBranch,
                          .buyCustomer = p.buyCustomer,
                          .sellCustomer = p.sellCustomer,
                          .trader = p.trader,
                          .station = p.station,
                          .crossId = p.crossId,
                          .symbol = p.symbol};
}

StockPncCrossText BuildCrossMessage(const StockPncCrossParties &p) {
  const std::string refused = StockPncCrossRefused(p);
  if (!refused.empty())
    return {.text = {}, .refusedField = refused};
  // When FormatStockCross returns nothing, text and refusedField are both empty, so an empty
  // refusedField alone does not prove that a message was built.
  return {.text = FormatStockCross(RouterStockCrossOf(p, {})).value_or(std::string()), .refusedField = {}};
}

std::string SetCrossSnapshotAttributes(dov::XmlElement &snapshot, const StockPncCrossParties &p,
                                       const std::string &destination) {
  // The destination is checked first and reported as "Route". The checks all run before the first
  // SetAttribute, so a refusal leaves the snapshot as it was.
  const std::string refused = StockPncCrossSafe(destination) ? StockPncCrossRefused(p) : "Route";
  if (!refused.empty())
    return refused;
  snapshot.SetAttribute("Sym", p.symbol);
  snapshot.SetAttribute("Px", p.priceText);
  snapshot.SetAttribute("SellCust", p.sellCustomer);
  snapshot.SetAttribute("SellBr", p.sellBranch);
  snapshot.SetAttribute("BuyCust", p.buyCustomer);
  snapshot.SetAttribute("BuyBr", p.buyBranch);
  snapshot.SetAttribute("Sta", p.station);
  snapshot.SetAttribute("Tr", p.trader);
  snapshot.SetAttribute("Dest", destination);
  snapshot.SetAttribute("Quan", dov::FormatShort("%i", p.quantity));
  snapshot.SetAttribute("Grp", p.crossId);
  return {};
}

int AskRisklessOrPerConfig(plat::WindowId owner, const std::string &text) {
  return AskRisklessOrPerConfig(plat::GetPromptService(), owner, text);
}

int AskRisklessOrPerConfig(plat::PromptService &prompt, plat::WindowId owner, const std::string &text) {
  // Yes and No change only their captions, so the result is still the code of the button pressed.
  return prompt.MessageBoxWithCaptions(owner, text, "QEL", plat::kMbYesNoCancel | plat::kMbIconQuestion,
                                       {{plat::kIdYes, "Riskless"}, {plat::kIdNo, "Per Config"}});
}

std::string UpdateUserLocates(const std::string &list, const std::string &code) {
  std::vector<std::string> codes;
  size_t start = 0;
  // The <= lets the loop run once for an empty list. With no further bar, min stops at the end of
  // the list and start moves one past it, which ends the loop.
  while (start <= list.size()) {
    const size_t bar = std::min(list.find('|', start), list.size());
    codes.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
  const auto same = std::find(codes.begin(), codes.end(), code);
  if (same != codes.end())
    codes.erase(same);
  codes.push_back(code);
  // Cut after the append, so the newest code is kept: ten codes plus "K" make eleven, and "A"
  // goes.
  while (codes.size() > 10)
    codes.erase(codes.begin());
  std::string joined;
  for (const std::string &c : codes)
    if (!c.empty())
      joined += (joined.empty() ? "" : "|") + c;
  return joined;
}

} // namespace qel
