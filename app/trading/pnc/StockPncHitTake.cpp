/*
 * Turns displayed book rows into a capped series of child orders and an optional balance order,
 * and builds single join orders, with everything passed in as arguments and returned by value.
 * CollectSweepLevels yields levels best first, and RunSweepChildren depends on that order for its
 * cap, worst price and balance destination. The limit from ChooseSweepLimit feeds the question
 * and, through the plan, the intermarket-sweep marks. PlanSweepBalance reads the finished run, so
 * it comes after the children. No state is kept between calls; the outside effects are log lines
 * and the caller's send callback. Refusals come back as text in the result.
 */
#include "app/trading/pnc/StockPncHitTake.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kHitTakeSource = "StockPncHitTake";

// One table row: nasdaq applies when the symbol's nasdaq flag is set, listed otherwise. NYSE, for
// example, gives DATK for a NASDAQ symbol and NYSE for a listed one. The views point at string
// literals, so they stay valid for the whole run.
struct StockPncSweepCode {
  std::string_view centre;
  std::string_view nasdaq;
  std::string_view listed;
};
// Market centres without a row go to DATK for a NASDAQ symbol, TAL else.
constexpr StockPncSweepCode kStockPncSweepCodes[] = {
    {"ISLD", "DATK", "DATK"},     {"CINN", "DATK", "DATK"}, {"INET", "DATK", "DATK"}, {"NAQS", "DATK", "DATK"},
    {"NSDQ", "DATK", "DATK"},     {"ADFN", "DATK", "TAL"},  {"OTC", "DATK", "DATK"},  {"ARCA", "TAL", "TAL"},
    {"ARCX", "TAL", "TAL"},       {"PCX", "DATK", "TAL"},   {"BTRD", "TAL", "TAL"},   {"NYSE", "DATK", "NYSE"},
    {"NYLR", "DATK", "NYSE"},     {"AMEX", "AMEX", "AMEX"}, {"PHLX", "PHLX", "PHLX"}, {"CBSX", "CBSX", "CBSX"},
    {"CHX", "DATK", "CHX"},       {"EDGX", "EDGX", "EDGX"}, {"EDGA", "EDGX", "EDGX"}, {"BATS", "BATS", "BATS"},
    {"BOSX", "NSDQBX", "NSDQBX"},
};

// Calling an empty std::function throws, so the normalizer is tested before use.
std::string StockPncHitTakePrice(const StockPncSweepPlan &plan, double price) {
  const std::string text = dov::FormatPriceText(price);
  return plan.normalizePrice ? plan.normalizePrice(text) : text;
}

} // namespace

// The rows must be sorted best price first, because the walk ends at the first one past the limit.
// maxQuantity is only checked here; the cap on shares is applied when the children are built.
StockPncSweepLevels CollectSweepLevels(const StockPncDisplayedRows &list, bool takeOffer, double limit,
                                       bool sizesInShares, int32_t maxQuantity, bool routesKnown) {
  StockPncSweepLevels out;
  if (maxQuantity <= 0) {
    out.message = "Invalid Max Qty.";
    return out;
  }
  if (!routesKnown) {
    out.message = "No routes found; cancelling order.";
    return out;
  }
  for (int row = 0; row < list.RowCount(); ++row) {
    const std::string label = list.Cell(row, 0);
    if (StockPncIgnoredParticipant(label))
      continue;
    const auto price = dov::ReadPrice(list.Cell(row, 1), "book price");
    if (!price) {
      // A market order's row or a placeholder: no level to take.
      BugOutLog(4, kHitTakeSource, __LINE__, "CollectSweepLevels: %s", price.error().Describe().c_str());
      continue;
    }
    // A buy limited to 10.01 stops at a 10.02 row and reads nothing after it, while unreadable
    // rows before that point are merely skipped.
    if (*price != limit && (takeOffer ? *price > limit : *price < limit))
      break;
    const auto size = dov::ReadQuantity32(list.Cell(row, 2), "book size");
    // Widened to 64 bits before the multiplication: 30,000,000 round lots are 3,000,000,000
    // shares, past what int32_t holds. The -1 is a filler for an unreadable size, which the next
    // test skips.
    const int64_t shares = size ? static_cast<int64_t>(*size) * (sizesInShares ? 1 : 100) : -1;
    if (!size || shares > std::numeric_limits<int32_t>::max()) {
      // Nothing is sent for a level whose size cannot be told.
      BugOutLog(1, kHitTakeSource, __LINE__, "CollectSweepLevels: %s",
                size ? "book size refused: past a share count" : size.error().Describe().c_str());
      continue;
    }
    // The label is cut to four characters before the search, so NSDQX and NSDQ at one price count
    // as the same level.
    StockPncSweepLevel level{label.substr(0, 4), static_cast<int32_t>(shares), *price};
    // A repeat replaces the size instead of adding to it, and the level keeps its first position:
    // 200 then 500 shares leaves 500.
    const auto same = std::find_if(out.levels.begin(), out.levels.end(), [&](const StockPncSweepLevel &l) {
      return l.marketCentre == level.marketCentre && l.price == level.price;
    });
    if (same != out.levels.end())
      same->size = level.size;
    else
      out.levels.push_back(level);
  }
  // Also reached when rows were present but each was skipped or lay past the limit.
  if (out.levels.empty())
    out.message = "No matching orders found.";
  return out;
}

StockPncSweepLimit ChooseSweepLimit(bool hitBid, double worstPrice, double selectedPrice, double bestBid,
                                    double bestAsk) {
  // Strict comparison: a price equal to the NBBO is not worse. With an ask of 10.02, taking the
  // offer at 10.02 is not past it, and 10.05 is.
  const auto past = [&](double price) { return hitBid ? price < bestBid : price > bestAsk; };
  // Zero or less means the price was not given, and the next source is tried.
  if (worstPrice > 0)
    return {worstPrice, true, past(worstPrice)};
  if (selectedPrice > 0)
    return {selectedPrice, true, past(selectedPrice)};
  return {hitBid ? bestBid : bestAsk, false, false};
}

int32_t SweepQuestionQuantity(const std::vector<StockPncSweepLevel> &levels, int32_t maxQuantity, bool balance) {
  if (balance)
    return maxQuantity;
  int32_t sum = 0;
  for (const StockPncSweepLevel &level : levels) {
    // Clamping to what is left keeps the sum within maxQuantity. Sizes 300, 500 and 400 under 1000
    // add 300, 500 and 200. RunSweepChildren clamps the same way, so the totals agree when no
    // child is refused.
    const int32_t add = std::min(level.size, maxQuantity - sum);
    if (add < 1)
      break;
    sum += add;
  }
  return sum;
}

StockPncSweepQuestion BuildSweepQuestion(const StockPncSweepLimit &limit, bool hitBid, int32_t quantity,
                                         const std::string &symbol, const std::string &limitText,
                                         const std::string &nbboText, bool confirmSetting, bool suppressAll) {
  StockPncSweepQuestion question;
  const char *action = hitBid ? "HIT the BID" : "TAKE the OFFER";
  char text[1024];
  if (limit.explicitLimit && limit.worse) {
    std::snprintf(text, sizeof text,
                  "You have selected a price *WORSE* than the NBBO of %s.  ARE YOU SURE that you want to: "
                  "\r\n\r\n%s for %ld %s at %s or better?",
                  nbboText.c_str(), action, static_cast<long>(quantity), symbol.c_str(), limitText.c_str());
    // The second button, No, is the default here, so pressing Enter does not confirm a worse
    // price.
    question.kind = plat::kMbYesNo | plat::kMbIconWarning | plat::kMbDefButton2;
  } else {
    std::snprintf(text, sizeof text, "%s for %ld %s at %s or better?", action, static_cast<long>(quantity),
                  symbol.c_str(), limitText.c_str());
    question.kind = plat::kMbYesNo | plat::kMbIconQuestion;
  }
  question.text = text;
  // An explicit limit asks even with the confirm setting off, and suppressAll silences both, the
  // worse-price warning included.
  question.ask = (confirmSetting || limit.explicitLimit) && !suppressAll;
  return question;
}

std::string SweepDestinationCode(const std::string &marketCentre, const StockPncSweepPlan &plan) {
  // The exchange route map comes first and overrides the symbol checks and the table; an entry
  // with an empty code falls through to them.
  const auto mapped = plan.exchangeRoutes.find("XX" + marketCentre);
  if (mapped != plan.exchangeRoutes.end() && !mapped->second.empty())
    return mapped->second;
  // Tested before the table, so ARCA for such a symbol gives DEFAULT and not TAL.
  if (plan.symbol.Canadian() || plan.symbol.MarketSuffixM() || plan.symbol.Foreign())
    return "DEFAULT";
  for (const StockPncSweepCode &code : kStockPncSweepCodes)
    if (code.centre == marketCentre)
      return std::string(plan.symbol.nasdaq ? code.nasdaq : code.listed);
  return plan.symbol.nasdaq ? "DATK" : "TAL";
}

// Calls send synchronously, in level order, at most once per level. The plan's limit is used only
// for the sweep marks; levels are not filtered by it again, so the caller must pass levels already
// cut to the limit.
StockPncSweepRun RunSweepChildren(const std::vector<StockPncSweepLevel> &levels, const StockPncSweepPlan &plan,
                                  const std::function<bool(const StockPncSweepChild &)> &send) {
  StockPncSweepRun run;
  double worst = 0.0;
  bool first = true;
  for (const StockPncSweepLevel &level : levels) {
    if (run.swept >= plan.maxQuantity)
      break;
    StockPncSweepChild child;
    child.quantity = std::min(level.size, plan.maxQuantity - run.swept);
    // A level of size 0 ends the sweep instead of being skipped, as in SweepQuestionQuantity.
    if (child.quantity < 1)
      break;
    // This text is compared with plan.nbboText below, so both must be formatted alike: "10.00"
    // against "10" would count as a different price.
    child.priceText = StockPncHitTakePrice(plan, level.price);
    // The empty text marks the first child. The update happens before send, so a refused child's
    // price counts too.
    if (run.worstPriceText.empty() || (plan.hitBid ? level.price < worst : level.price > worst)) {
      run.worstPriceText = child.priceText;
      worst = level.price;
    }
    child.instruction = plan.branch + " " + plan.extra + " G-" + plan.sweepId;
    child.timeInForce = plan.ioc ? "OC" : "DAY";
    const std::string code = SweepDestinationCode(level.marketCentre, plan);
    child.destination = code;
    // The first route in key order whose destination ends with the code wins: TAL finds XXTAL.
    // Without a match the bare code stays the destination.
    for (const auto &[name, destination] : plan.routes) {
      if (!destination.empty() && RouteEndsWith(destination, code)) {
        child.destination = destination;
        break;
      }
    }
    // Taken from the first child built, whether or not send accepts it.
    if (first)
      run.balanceDestination = child.destination;
    first = false;
    std::string header = "\n";
    // A child priced through the inside under an explicit worse limit
    // sweeps the other markets first; each child carries the mark once.
    if (plan.limit.explicitLimit && plan.limit.worse && child.priceText != plan.nbboText) {
      child.intermarketSweep = true;
      if (IsExchangeRoute(child.destination))
        child.instruction += " Z-I";
      // The header depends on the resolved destination, not the market centre, so the route lookup
      // has to come first.
      if (IsNyseRoute(child.destination))
        header = "\nNY ISO\n";
      else if (IsAmexRoute(child.destination))
        header = "\nAM ISO\n";
    }
    if (plan.selfLocate && plan.sideWord == "SSHRT")
      child.instruction += " A-SELFLOC";
    child.orderText = header + "\n" + plan.sideWord + "\n" + std::to_string(child.quantity) + " " + plan.symbol.symbol +
                      " " + child.priceText + "\n" + child.timeInForce + " ";
    // Only accepted quantity counts, so a refused child's shares stay available to later levels
    // and the balance.
    if (send(child)) {
      run.swept += child.quantity;
      ++run.expectedOrders;
    }
  }
  return run;
}

std::optional<StockPncSweepBalance> PlanSweepBalance(bool balanceChecked, const StockPncSweepPlan &plan,
                                                     const StockPncSweepRun &run) {
  // An empty worst price means no child was built, which leaves no price or route for a balance.
  if (!balanceChecked || run.swept >= plan.maxQuantity || run.worstPriceText.empty())
    return std::nullopt;
  return StockPncSweepBalance{plan.maxQuantity - run.swept, run.worstPriceText, run.balanceDestination,
                              plan.ioc ? "OC" : "DAY"};
}

StockPncJoinSide JoinButtonSide(StockPncJoinButton button, double bestBid, double bestAsk) {
  switch (button) {
  case StockPncJoinButton::kJoinBid:
    return {'1', bestBid};
  case StockPncJoinButton::kPennyBid:
    return {'1', bestBid + 0.01};
  case StockPncJoinButton::kJoinOffer:
    return {'2', bestAsk};
  case StockPncJoinButton::kPennyOffer:
    break;
  }
  // Reached for kPennyOffer.
  return {'2', bestAsk - 0.01};
}

StockPncBranchCheck CheckPanelBranch(const std::string &typed) {
  StockPncBranchCheck check;
  const size_t first = typed.find_first_not_of(' ');
  // A non-space character exists here, so the backward search finds one too: " NYC " has first 1
  // and last 3, giving length 3.
  if (first != std::string::npos)
    check.branch = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
  if (check.branch.empty()) {
    check.refusal = "No Branch.";
  } else if (check.branch.size() > 4) {
    check.refusal = "Maximum Branch length exceeded.";
    // The unsigned char parameter matters: std::isalnum is undefined for negative char values.
    check.errorBox = true;
  } else if (std::any_of(check.branch.begin(), check.branch.end(), [](unsigned char c) { return !std::isalnum(c); })) {
    check.refusal = "Invalid Branch is entered.  Branch may only contain letters and numbers.";
    check.errorBox = true;
  }
  return check;
}

// The checks run in order and the first failure returns. Side word and destination may already be
// filled when a later check refuses, so callers must go by refusal alone.
StockPncJoinOrder BuildJoinOrder(const StockPncJoinOrderInput &input) {
  StockPncJoinOrder order;
  const std::string &symbol = input.symbol.symbol;
  if (input.quantity < 1) {
    order.refusal = "Invalid Quantity.";
    return order;
  }
  if (symbol.empty()) {
    order.refusal = "Symbol must be specified.";
    order.focusSymbol = true;
    return order;
  }
  if (symbol.size() > 19) {
    order.refusal = "Maximum Symbol length exceeded.";
    order.errorBox = true;
    return order;
  }
  const bool dashed = input.symbol.Dashed();
  const auto allowed = [dashed](unsigned char c) {
    return std::isalnum(c) || c == ' ' || (dashed && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/'));
  };
  if (!std::all_of(symbol.begin(), symbol.end(), allowed)) {
    order.refusal = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
    if (dashed)
      order.refusal += "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
    order.errorBox = true;
    return order;
  }
  if (input.symbol.nasdaq) {
    // A missing route name yields an empty destination, refused below together with an empty
    // default destination.
    const auto found = input.routes.find(input.queNameForOtcImprovement);
    order.destination = found == input.routes.end() ? std::string() : found->second;
  } else if (!dashed) {
    order.destination = input.defaultStockDestination;
  } else {
    order.destination = "DEFAULT";
  }
  if (order.destination.empty()) {
    BugOutLog(4, kHitTakeSource, __LINE__,
              "CStockPointNClick::OnButtonJoinPennyBidOffer() Error reconciling Output Destination Queue.");
    order.refusal = "Invalid Destination.";
    return order;
  }
  // Only a sell is switched to short; a buy ignores defaultShort.
  order.sideWord = GetOrderSideWord(input.side == '2' && input.defaultShort ? '5' : input.side);
  if (input.priceText.empty()) {
    order.refusal = "Invalid Price.";
    return order;
  }
  order.orderText = "\n\n" + order.sideWord + "\n" + std::to_string(input.quantity) + " " + symbol + " " +
                    input.priceText + (input.orBetter ? " OB" : "") + "\nDAY ";
  return order;
}

} // namespace qel
