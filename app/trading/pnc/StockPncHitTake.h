#pragma once
// "Hit Bid" and "Take Offer" of the stock point-and-click window, planned
// without the window: the book levels a sweep takes, its limit and the
// question the trader answers, one child order per level (with the
// intermarket-sweep marks where a child trades through the inside), and the
// order for the balance.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/pnc/StockPncCrossInfo.h"

namespace qel {

// One displayed market-centre price level.
struct StockPncSweepLevel {
  std::string marketCentre; // at most four characters
  int32_t size = 0;         // shares
  double price = 0.0;
  bool operator==(const StockPncSweepLevel &) const = default;
};

// The levels from the best one outward up to the limit (rows at exactly the
// limit are taken); a repeated centre and price keeps the later row's size.
// Without levels, message holds the window's refusal text.
struct StockPncSweepLevels {
  std::vector<StockPncSweepLevel> levels;
  std::string message;
};
StockPncSweepLevels CollectSweepLevels(const StockPncDisplayedRows &list, bool takeOffer, double limit,
                                       bool sizesInShares, int32_t maxQuantity, bool routesKnown);

// The sweep's limit: the Worst Price box, else the clicked row's price,
// else the NBBO price. Explicit for the first two; worse when it lies past
// the NBBO.
struct StockPncSweepLimit {
  double limit = 0.0;
  bool explicitLimit = false;
  bool worse = false;
  bool operator==(const StockPncSweepLimit &) const = default;
};
StockPncSweepLimit ChooseSweepLimit(bool hitBid, double worstPrice, double selectedPrice, double bestBid,
                                    double bestAsk);

// The quantity the question names: Max Qty with "Bid/Offer for Balance",
// else the level sizes in order up to Max Qty, stopping at the first level
// that adds nothing.
int32_t SweepQuestionQuantity(const std::vector<StockPncSweepLevel> &levels, int32_t maxQuantity, bool balance);

struct StockPncSweepQuestion {
  std::string text;
  uint32_t kind = 0; // the box's buttons, icon and default button
  bool ask = false;  // the box is shown
};
// ConfirmHitBidTakeOffer and HBTOSuppressAllWarning decide whether it is
// asked; the notice "HB/TO SENT - " carries the text either way.
StockPncSweepQuestion BuildSweepQuestion(const StockPncSweepLimit &limit, bool hitBid, int32_t quantity,
                                         const std::string &symbol, const std::string &limitText,
                                         const std::string &nbboText, bool confirmSetting, bool suppressAll);

// What every child of one press shares.
struct StockPncSweepPlan {
  StockPncSymbolFacts symbol;
  bool hitBid = false;
  std::string sideWord; // "BUY", "SL" or "SSHRT"
  std::string branch;
  std::string extra; // the extra-customer text, trimmed and checked
  std::string sweepId;
  bool ioc = false;
  bool selfLocate = false; // the account's customer record locates itself
  StockPncSweepLimit limit;
  std::string nbboText;
  int32_t maxQuantity = 0;
  // The document's route table (name to destination, in key order) and its
  // exchange route map ("XX" and the market centre to a code).
  std::map<std::string, std::string> routes;
  std::map<std::string, std::string> exchangeRoutes;
  // The send path's price normalizer; the text as formatted when none.
  std::function<std::string(const std::string &)> normalizePrice;
};

// One child order as it goes to the send path.
struct StockPncSweepChild {
  int32_t quantity = 0;
  std::string priceText;   // the level's price
  std::string orderText;   // header, side, quantity, symbol, price, time in force
  std::string instruction; // branch and customer-extra items
  std::string destination;
  std::string timeInForce; // "OC" or "DAY"
  bool intermarketSweep = false;
  bool operator==(const StockPncSweepChild &) const = default;
};

// The sweep table's code of a market centre by symbol kind.
std::string SweepDestinationCode(const std::string &marketCentre, const StockPncSweepPlan &plan);

// What the children left for the balance order.
struct StockPncSweepRun {
  int32_t swept = 0;
  int expectedOrders = 0;
  std::string worstPriceText;
  std::string balanceDestination;
};
// One child per level while swept stays below Max Qty; `send` answers
// whether the child counts (a refused child is not swept and the next level
// is tried).
StockPncSweepRun RunSweepChildren(const std::vector<StockPncSweepLevel> &levels, const StockPncSweepPlan &plan,
                                  const std::function<bool(const StockPncSweepChild &)> &send);

// The order for what the children left, with "Bid/Offer for Balance".
struct StockPncSweepBalance {
  int32_t quantity = 0;
  std::string priceText; // the worst price the children reached
  std::string route;     // the first level's destination
  std::string timeInForce;
  bool operator==(const StockPncSweepBalance &) const = default;
};
std::optional<StockPncSweepBalance> PlanSweepBalance(bool balanceChecked, const StockPncSweepPlan &plan,
                                                     const StockPncSweepRun &run);

// "Join Bid" and "Penny Bid" buy at the best bid or a cent above it, "Join
// Offer" and "Penny Offer" sell at the best ask or a cent below it.
enum class StockPncJoinButton { kJoinBid, kPennyBid, kJoinOffer, kPennyOffer };
struct StockPncJoinSide {
  char side = '1';
  double price = 0.0;
  bool operator==(const StockPncJoinSide &) const = default;
};
StockPncJoinSide JoinButtonSide(StockPncJoinButton button, double bestBid, double bestAsk);

// A branch the trader typed for the panels' orders: trimmed, at most four
// letters or digits. Refused: the text and whether it is the system-modal
// error box (else the window's box).
struct StockPncBranchCheck {
  std::string branch;
  std::string refusal;
  bool errorBox = false;
};
StockPncBranchCheck CheckPanelBranch(const std::string &typed);

// The join order sent at once ("ConfirmImprovedmarket" off).
struct StockPncJoinOrderInput {
  StockPncSymbolFacts symbol;
  char side = '1';
  bool defaultShort = false; // a sell goes short
  int32_t quantity = 0;
  std::string priceText; // normalized; empty: refused
  bool orBetter = false; // "DefaultToOrBetter"
  // The route table (name to destination) and the two names it is read by.
  std::map<std::string, std::string> routes;
  std::string queNameForOtcImprovement;
  std::string defaultStockDestination;
};
struct StockPncJoinOrder {
  std::string refusal; // empty: send
  bool errorBox = false;
  bool focusSymbol = false;
  std::string sideWord;
  std::string destination;
  std::string orderText;
};
StockPncJoinOrder BuildJoinOrder(const StockPncJoinOrderInput &input);

} // namespace qel
