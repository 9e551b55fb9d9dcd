/*
 * Decides what a cross ticket offers, which entries it refuses and what the two legs' order
 * requests carry, without touching a window. The destination's ending selects the venues, types
 * and type codes; these codes and the references read from a pre-filled order are joined into each
 * leg's extra text, which the fill functions copy into a NewOrderRequest. Checks on typed entries
 * return a refusal or nothing, and the credit check returns a verdict with its box text. No state
 * is kept between calls: results depend on the arguments and on the order, request or credit
 * object passed in.
 */
#include "app/tools/windows/CrossTicketRules.h"

#include <cctype>
#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kCrossRulesSource = "CrossTicket";
// These three lengths are inclusive: the checks refuse with a greater-than test, so a branch of 4
// characters passes and one of 5 is refused.
constexpr size_t kCrossMaxBranch = 4;
constexpr size_t kCrossMaxSymbol = 19;
constexpr size_t kCrossMaxCustomer = 20;

// Compares case-sensitively and at the end of the text, so a prefix before the venue name does not
// matter.
bool EndsWithAny(const std::string &text, std::initializer_list<const char *> ends) {
  for (const char *end : ends)
    if (text.ends_with(end))
      return true;
  return false;
}

// The cast is needed because isalnum has undefined behaviour for a negative char other than EOF,
// which a typed non-ASCII character can be where char is signed.
bool IsCrossLetterOrDigit(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

// A null order gives a key with present false, so order links can be passed in without a test.
// Readers of a key must look at present before they use the branch and sequence.
CrossOrderKey KeyOf(DotOrder *order) {
  if (!order)
    return {};
  return {.branch = order->GetBranch(),
          .sequence = order->GetSequence(),
          .openQuantity = order->GetLeavesQuantity(),
          .present = true};
}

// Branch "AB" and sequence 7 give "AB-7"; the caller puts the "R-" or "RO-" in front.
std::string ReferenceOf(const CrossOrderKey &key) { return key.branch + "-" + std::to_string(key.sequence); }

// The dash belongs to each prefix, so a type code such as "CB-Q" is not taken for a reference.
bool IsReferenceItem(const std::string &item) {
  return item.starts_with("R-") || item.starts_with("RO-") || item.starts_with("RT-");
}

} // namespace

bool IsStockCrossDestination(const std::string &destination) {
  for (const char *venue : kStockCrossVenues)
    if (destination.ends_with(venue))
      return true;
  return false;
}

bool IsOptionCrossDestination(const std::string &destination) {
  for (const char *venue : kOptionCrossVenues)
    if (destination.ends_with(venue))
      return true;
  return false;
}

// Destinations that match none of the three endings get the default record: no types, nothing
// preselected and every switch off. That includes offered venues such as RUZA, so an empty record
// does not mean the destination is refused.
StockCrossVenue StockCrossVenueOf(const std::string &destination) {
  if (destination.ends_with("CBSX"))
    return {.types = {"Qualified Contingent Order"}, .capacity = true, .giveUpWhenSet = true};
  if (destination.ends_with("MRDX"))
    return {.types = {"Qualified Contingent Order", "Average Price Trade", "Inside NBBO"},
            .selected = "Inside NBBO",
            .capacity = true};
  if (destination.ends_with("MLMEX"))
    return {.types = {"Qualified Contingent Order", "Inside NBBO", "TWAP Exception", "VWAP Exception"},
            .selected = "Inside NBBO",
            .capacity = true,
            .forcesCross = true};
  return {};
}

// The order of each list matters, because OptionCrossTypeValue turns a list index into the type's
// value. On AUTOM, "PIXL" at index 0 has the value 1 and "Solicitation" at index 1 has 2.
// Reordering a list changes what an index stands for.
std::vector<std::string> OptionCrossTypesOf(const std::string &destination) {
  if (destination.ends_with("ISP"))
    return {"Solicitation/Customer Match", "Facilitation", "Price Improvement Mechanism"};
  if (destination.ends_with("AUTOM"))
    return {"PIXL", "Solicitation"};
  return {};
}

// Bits 0 to 30 fit a positive 32-bit int. Any index outside that range, such as -1 for no
// selection, gives 0 instead of an invalid shift.
int OptionCrossTypeValue(int index) { return index < 0 || index > 30 ? 0 : 1 << index; }

bool OptionCrossTypeRequired(const std::string &destination) { return destination.ends_with("AUTOM"); }

// Returns the same type names that StockCrossVenueOf lists and StockCrossTypeCodes compares
// against, so the three must keep identical spelling. The letter is the one after "CB-"; "S" maps
// back to the TWAP type, while "T" gives an empty text.
std::string StockCrossTypeOfItem(const std::string &letter) {
  if (letter == "N")
    return "Inside NBBO";
  if (letter == "S")
    return "TWAP Exception";
  if (letter == "M")
    return "VWAP Exception";
  if (letter == "Q")
    return "Qualified Contingent Order";
  if (letter == "A")
    return "Average Price Trade";
  return {};
}

CrossTypeCodes StockCrossTypeCodes(const std::string &destination, const std::string &type, double midpoint,
                                   double price) {
  // A destination outside this list carries no code even when a type is given, so both legs come
  // back empty.
  if (!EndsWithAny(destination, {"CBSX", "MRDX", "MLMEX", "TAL"}))
    return {};
  if (type == "TWAP Exception") {
    // The leg on the reference side carries S, the other T.
    const bool sellIsReference = midpoint > price;
    // With a midpoint of 10.05 and a price of 10 the sell leg gets CB-S and the buy leg CB-T. The
    // comparison is strict, so equal figures put CB-S on the buy leg, as does a midpoint of 0 with
    // a positive price.
    return {.buy = sellIsReference ? "CB-T" : "CB-S", .sell = sellIsReference ? "CB-S" : "CB-T"};
  }
  // Stays empty for a type that matches no branch below, including no type at all; the legs then
  // start without a code.
  std::string code;
  if (type == "Inside NBBO")
    code = "CB-N";
  else if (type == "VWAP Exception")
    code = "CB-M";
  else if (type == "Qualified Contingent Order")
    code = "CB-Q";
  else if (type == "Average Price Trade")
    code = "CB-A";
  return {.buy = code, .sell = code};
}

// Copies what is needed out of the order and its links, so that BuildCrossLegReferences works on
// plain values. A null order gives the defaults, whose capacity of 0 leads to no references.
CrossReferenceFacts ReadCrossReferenceFacts(DotOrder *order) {
  CrossReferenceFacts facts;
  if (!order)
    return facts;
  facts.capacity = order->GetCapacity();
  facts.markup = order->GetMarkup();
  facts.self = KeyOf(order);
  DotOrder *replacement = order->GetBookLinkedOrder();
  facts.replacement = KeyOf(replacement);
  // The replacement has its own link to a principal order, read separately because that one is
  // preferred over the original order's principal. Without a replacement the key is simply not
  // present.
  facts.replacementPrincipal = KeyOf(replacement ? replacement->GetBookLinkingOrder() : nullptr);
  facts.principal = KeyOf(order->GetBookLinkingOrder());
  return facts;
}

std::vector<std::string> BuildCrossLegReferences(const CrossReferenceFacts &facts) {
  // A mark-up of 0 counts as a mark-up; the default of -1 does not. Capacity 3 without one
  // therefore yields no items at all.
  const bool riskless = facts.capacity == 3 && facts.markup >= 0;
  if (facts.capacity != 1 && !riskless)
    return {};
  std::vector<std::string> items;
  // A replacement that still has open quantity is named instead of the order itself. When order 7
  // has been replaced by order 9 with 50 open, the item names 9; once 9 has nothing open, the
  // choice falls back to 7 if that is still open.
  if (facts.replacement.present && facts.replacement.openQuantity > 0)
    items.push_back("R-" + ReferenceOf(facts.replacement));
  else if (facts.self.present && facts.self.openQuantity >= 1)
    items.push_back("R-" + ReferenceOf(facts.self));
  // Agency legs end here, with one item or none.
  if (!riskless)
    return items;
  // Same preference as above, applied to the principal orders: the replacement's comes first, then
  // the order's own.
  if (facts.replacementPrincipal.present && facts.replacementPrincipal.openQuantity > 0)
    items.push_back("RO-" + ReferenceOf(facts.replacementPrincipal));
  else if (facts.principal.present && facts.principal.openQuantity > 0)
    items.push_back("RO-" + ReferenceOf(facts.principal));
  // Added even when no order above was open, so a riskless leg can consist of the mark-up alone.
  items.push_back("RT-" + dov::FormatPriceTrimmed4(facts.markup));
  return items;
}

// Items are taken in order, so earlier ones have first claim on the room; callers put the codes
// ahead of the references. The leg name is used just for the log line.
std::string JoinCrossExtraItems(const std::vector<std::string> &items, const char *leg) {
  std::string text;
  for (const std::string &item : items) {
    if (item.empty())
      continue;
    // The mark-up item is written " RT-..." wherever it stands, also as the
    // first item of the text.
    const bool blank = !text.empty() || item.starts_with("RT-");
    // The separating blank counts towards the limit. After 90 characters, "R-AB-1" would give 90 +
    // 1 + 6 = 97 and is left out, but a following "R-B" gives 94 and still goes in, because the
    // loop carries on after a skipped item.
    const size_t grown = text.size() + (blank ? 1 : 0) + item.size();
    if (grown > kCrossExtraLimit) {
      BugOutLog(1, kCrossRulesSource, __LINE__, "Cross %s leg: item '%s' left out, the customer extra would exceed %d",
                leg, item.c_str(), static_cast<int>(kCrossExtraLimit));
      continue;
    }
    if (blank)
      text += ' ';
    text += item;
  }
  return text;
}

// Builds each leg as code first, then that side's own references, so that the limit cuts into
// references before it reaches the code.
CrossLegExtras StockCrossLegExtras(const CrossTypeCodes &codes, const std::vector<std::string> &buyReferences,
                                   const std::vector<std::string> &sellReferences) {
  std::vector<std::string> buy;
  if (!codes.buy.empty())
    buy.push_back(codes.buy);
  buy.insert(buy.end(), buyReferences.begin(), buyReferences.end());
  // The sell leg starts from the buy leg's items without the buy order's
  // references: they name an order of the other side.
  std::vector<std::string> sell;
  // A sell code of its own replaces whatever the buy leg starts with. Without one, the filter
  // keeps the buy code, if there is one, and drops the R-, RO- and RT- items.
  if (!codes.sell.empty())
    sell.push_back(codes.sell);
  else
    for (const std::string &item : buy)
      if (!IsReferenceItem(item))
        sell.push_back(item);
  sell.insert(sell.end(), sellReferences.begin(), sellReferences.end());
  // The limit applies to each leg separately; an item dropped from one leg does not affect the
  // other.
  return {.buy = JoinCrossExtraItems(buy, "buy"), .sell = JoinCrossExtraItems(sell, "sell")};
}

CrossLegExtras OptionCrossLegExtras(int expiryDay, bool buyOriginates, bool sellOriginates,
                                    const std::vector<std::string> &buyReferences,
                                    const std::vector<std::string> &sellReferences) {
  // The day is written as it comes, so an unknown day goes out as "OD-0" and the item is present
  // in both legs.
  const std::string expiry = "OD-" + std::to_string(expiryDay);
  // The two originator flags are independent: both legs can carry SC-1A, or both SC-2A.
  std::vector<std::string> buy{expiry, buyOriginates ? "SC-1A" : "SC-2A"};
  buy.insert(buy.end(), buyReferences.begin(), buyReferences.end());
  std::vector<std::string> sell{expiry, sellOriginates ? "SC-1A" : "SC-2A"};
  sell.insert(sell.end(), sellReferences.begin(), sellReferences.end());
  return {.buy = JoinCrossExtraItems(buy, "buy"), .sell = JoinCrossExtraItems(sell, "sell")};
}

// The first failed test decides the refusal: empty, then too long, then a bad character. The
// control number is passed through so that the ticket knows where to put the focus; nullopt means
// the entry is accepted.
std::optional<CrossRefusal> CheckCrossBranch(const std::string &branch, int control) {
  if (branch.empty())
    return CrossRefusal{.text = "No Branch.", .control = control};
  if (branch.size() > kCrossMaxBranch)
    return CrossRefusal{.text = "Maximum Branch length exceeded.", .errorBox = true, .control = control};
  for (const char ch : branch)
    if (!IsCrossLetterOrDigit(ch))
      return CrossRefusal{.text = "Invalid Branch is entered.  Branch may only contain letters and numbers.",
                          .errorBox = true,
                          .control = control};
  return std::nullopt;
}

std::optional<CrossRefusal> CheckCrossSymbol(const std::string &symbol, int control) {
  if (symbol.empty())
    return CrossRefusal{.text = "Missing Symbol.", .control = control};
  if (symbol.size() > kCrossMaxSymbol)
    return CrossRefusal{.text = "Maximum Symbol length exceeded.", .errorBox = true, .control = control};
  // A dash anywhere marks the symbol as foreign and widens the accepted characters. "RY-T.A"
  // passes, while "BRK.B" is refused for its dot because it has no dash.
  const bool foreign = symbol.find('-') != std::string::npos;
  for (const char ch : symbol) {
    if (IsCrossLetterOrDigit(ch) || ch == ' ')
      continue;
    if (foreign && (ch == '&' || ch == '*' || ch == '-' || ch == '.' || ch == '/'))
      continue;
    std::string text = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
    if (foreign)
      text += "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
    return CrossRefusal{.text = text, .errorBox = true, .control = control};
  }
  return std::nullopt;
}

// The text for an empty entry comes from the caller, which lets the buy and sell customers have
// different messages. It must not be null, since a string is built from it.
std::optional<CrossRefusal> CheckCrossCustomer(const std::string &customer, const char *missing, int control) {
  if (customer.empty())
    return CrossRefusal{.text = missing, .control = control};
  if (customer.size() > kCrossMaxCustomer)
    return CrossRefusal{.text = "Maximum Customer length exceeded.", .errorBox = true, .control = control};
  for (const char ch : customer)
    if (!IsCrossLetterOrDigit(ch) && ch != '_' && ch != '-')
      return CrossRefusal{
          .text = "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
          .errorBox = true,
          .control = control};
  return std::nullopt;
}

// On a refusal the text still holds the trimmed entry: a typed " 0 " comes back as "0" together
// with the refusal. Callers must look at the refusal before they use the text.
CrossPriceRead ReadCrossPrice(const std::string &typed, bool option, int control) {
  CrossPriceRead read;
  read.text = TrimmedCopy(typed);
  if (read.text.empty()) {
    read.refusal = CrossRefusal{.text = "Missing Price.", .control = control};
    return read;
  }
  const std::string normal = NormalizePriceText(read.text, false, !option);
  if (normal.empty()) {
    read.refusal = CrossRefusal{.text = "Error in Price Field.", .control = control};
    return read;
  }
  read.text = normal;
  return read;
}

// A text without a readable number and a price of zero both give 0, so the result cannot tell them
// apart.
double CrossPriceNumber(const std::string &text) {
  const auto value = dov::ReadPrice(text, "cross price", dov::ReadMode::kPrefix);
  return value ? *value : 0;
}

// Checks both sides first, then asks whether the trade establishes a position, and only then
// builds a box. Result 2 warns, 3 and 4 stop, and other values pass.
CrossCreditVerdict CheckCrossCredit(const CrossCreditCheck &check, SpreadLocalCredit &credit) {
  struct Side {
    // Points into the caller's check record, which outlives this local array.
    const CrossCreditSide *side;
    dov::CreditCheckBatch batch;
    std::string name;
    std::string detail;
    int result = 0;
  };
  Side sides[2] = {{.side = &check.buy, .batch = {}, .name = {}, .detail = {}},
                   {.side = &check.sell, .batch = {}, .name = {}, .detail = {}}};
  // This loop must run before IsEstablishingTrade is asked, because CheckCreditLimit fills the
  // name that call takes. Each side has its own batch, so the buy order is not counted in the sell
  // account's check.
  for (Side &side : sides) {
    side.batch.AddOrder(side.side->side, check.quantity, check.symbol, check.amount, side.side->customer);
    side.result = credit.CheckCreditLimit(side.side->customer, side.batch, side.name, side.detail);
  }
  // A result of 4 is the engine's "exceeded with a price it could not
  // read": as binding as 3, never quietly sent.
  const auto stops = [](int result) { return result == 3 || result == 4; };
  const auto warns = [](int result) { return result == 2; };
  const bool anyStop = stops(sides[0].result) || stops(sides[1].result);
  const bool anyWarn = warns(sides[0].result) || warns(sides[1].result);
  // With neither a stop nor a warning the establishing question is not asked, and the default
  // verdict lets the cross go without a box.
  if (!anyStop && !anyWarn)
    return {};
  bool establishing = false;
  // One establishing side is enough to keep the stop or warning for the whole cross, even if the
  // limit was hit on the other side.
  for (const Side &side : sides)
    if (credit.IsEstablishingTrade(side.name, side.side->side, check.quantity, check.symbol))
      establishing = true;
  if (!establishing)
    return {};
  // Lists the sides that the given test picks, buy before sell, each with its customer and the
  // detail text from the check.
  const auto listSides = [&](auto &&which) {
    std::string text;
    for (const Side &side : sides)
      if (which(side.result))
        text += "\r\n" + side.side->customer + "\r\n" + side.detail;
    return text;
  };
  // A stop outranks a warning: with 3 on the buy and 2 on the sell side the cross is refused and
  // the box lists the buy account alone.
  if (anyStop)
    return {.go = false,
            .box = "You have exceeded your credit limit in one of your entry accounts, or these trades would make you "
                   "exceed your limit.  Cross not sent.\r\n" +
                   listSides(stops)};
  return {.go = true,
          .box = "You are approaching your credit limit in one of your entry accounts.\r\n" + listSides(warns)};
}

namespace {

// What every leg's request carries: the cross's figures and its group.
void FillCrossLegCommon(NewOrderRequest &request, const CrossLegCommon &common) {
  // Must come first: a request may be reused for the next leg, and fields that are set
  // conditionally, such as the give-up or the locate, would otherwise keep the earlier leg's
  // values.
  request.Clear();
  request.SetQuantity(common.quantity);
  request.SetPriceText(common.priceText.c_str());
  request.SetRoute(common.destination);
  request.SetTrader(common.trader);
  request.SetTimeInForce("DAY");
  request.SetPingID(common.crossId);
  request.SetStation(common.station);
}

} // namespace

void FillStockCrossLeg(NewOrderRequest &request, const StockCrossLeg &leg) {
  FillCrossLegCommon(request, leg.common);
  request.SetSymbol(leg.symbol);
  // Any other text, the empty one included, leaves the settlement fields as Clear left them.
  if (leg.settlement == "CASH")
    request.SetCashSettlement(1);
  else if (leg.settlement == "NEXT DAY")
    request.SetNextDaySettlement(1);
  else if (leg.settlement == "T PLUS 2")
    request.SetSellerDays(2);
  request.SetSideText(leg.side);
  request.SetBranch(leg.branch);
  request.SetCustomer(leg.customer);
  // An absent give-up leaves the broker untouched, while a present one is set even if trimming
  // empties it. Trailing blanks are dropped from a copy because the leg is const: "GU1  " becomes
  // "GU1".
  if (leg.giveUp) {
    std::string giveUp = *leg.giveUp;
    while (!giveUp.empty() && giveUp.back() == ' ')
      giveUp.pop_back();
    request.SetExecBroker(giveUp);
  }
  request.SetCapacity(leg.capacity);
  request.SetDeliverTo(leg.deliverTo);
  if (leg.located)
    request.SetLocate("SELFLOC");
  request.SetOtherItems(leg.extra);
}

void FillOptionCrossLeg(NewOrderRequest &request, const OptionCrossLeg &leg) {
  FillCrossLegCommon(request, leg.common);
  // Without its four parts the series stays out, symbol included: the send
  // path then refuses the leg with its own text.
  ParseOptionSymbolText(leg.symbol, &request);
  request.SetSideText(leg.side);
  request.SetBranch(leg.branch);
  request.SetCustomer(leg.account);
  // Firm and customer exclude each other: 'P' is firm and every other letter, the default 'A'
  // included, is customer. 'W' and '*' carry the marker below on top of the customer flag.
  if (leg.rule80a == 'P')
    request.SetFlag(kReqFirm, 1);
  else
    request.SetFlag(kReqCustomer, 1);
  if (leg.rule80a == 'W' || leg.rule80a == '*')
    request.SetFlag(kReqBDMarker, 1);
  request.SetDeliverTo(leg.deliverTo);
  request.SetOpenClose(leg.openClose);
  request.SetOtherItems(leg.extra);
}

// Letters other than 'O' and 'C' from the positions count as undecided and the buttons are
// consulted, open before close. The result is 0 when nothing decides.
char CrossOpenClose(char positions, bool open, bool close) {
  if (positions == 'O' || positions == 'C')
    return positions;
  if (open)
    return 'O';
  if (close)
    return 'C';
  return 0;
}

std::string CrossConfirmText(int32_t quantity, const std::string &symbol, const std::string &price,
                             const std::string &crossId) {
  // The quantity is shown with thousands separators, 12500 as "12,500"; the price text is inserted
  // unchanged, so a word such as "MKT" can appear.
  return "Cross " + dov::FormatInteger(quantity, false) + " of " + symbol + " @ " + price + "\nCross ID " + crossId +
         "\n\nDo you wish to continue?";
}

// Without a blank or underscore the search gives npos and substr returns the whole symbol.
std::string OptionCrossUnderlying(const std::string &symbol) { return symbol.substr(0, symbol.find_first_of(" _")); }

std::string CrossExtraItem(const std::string &extra, const char *name) { return FindTokenValue(name, extra.c_str()); }

} // namespace qel
