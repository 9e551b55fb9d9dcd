#pragma once
// The station as the child order tickets read it: the parents they send
// children of (found by key each time, so a parent that went is noticed),
// the routes and their destinations, the tickets' settings, the questions
// asked before a child leaves and the parent's own send of a child. The
// frame answers it from the document and the parent-order manager.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/SlaveOrderParams.h"
#include "app/trading/ChildOrderRules.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class OrderEntryDialogs;

// A parent order as the tickets see it when they ask.
struct ChildParentFacts {
  std::string key{}; // the parent-order manager's key of the parent
  std::string name{};
  std::string symbol{};
  std::string side{};
  // The parent's order is a buy to cover (its side text with the cover
  // reads "... COVER").
  bool cover = false;
  std::string priceText{};
  std::string timeInForce{};
  std::string account{};
  // Available less open on close less open on open, at least 0.
  int32_t balance = 0;
  bool option = false;     // the parent is a call or a put
  bool nasdaq = false;     // a stock parent on a NASDAQ symbol
  bool hasOrder = false;   // the parent stands for a parent-queue order
  bool selfLocate = false; // the parent's account's customer has its self-locate mark
};

// The tickets' settings, read when a ticket opens.
struct ChildTicketSettings {
  std::string customQuantity = "500|1000|2500|"; // "PointNClick" "CustomQuantity"
  std::string contraBrokers = "RUZA|";           // "OrderOnTheStreet" "ContraBrokerList"
  std::string clearingBrokers = "DOV|";          // "OrderOnTheStreet" "ClearingBrokerList"
  bool defaultToLocated = false;                 // "Input" "DefaultToLocated"
  bool routeAwayByDefault = false;               // "Input" "RouteAwayByDefault"
  bool boothRouting = false;                     // "Route" "BoothRouting"
  bool defaultToBooth = false;                   // "Route" "DefaultToBooth"
  bool confirmTransmit = true;                   // "Rir" "ConfirmOrderTransmit"
};

// The booth question's answer: an empty id is none.
struct ChildBoothAnswer {
  std::string boothId{};
  std::string exchange{};
  std::string message{};
};

// The parents and their children's sends.
class ChildTicketParents {
public:
  virtual ~ChildTicketParents() = default;
  // None once the parent is gone.
  virtual std::optional<ChildParentFacts> FindParent(const std::string &key) = 0;
  // The parent finds the price (with the discretion item) beyond its own.
  virtual bool IsPriceOutsideParent(const std::string &key, const std::string &price,
                                    const std::string &discretion) = 0;
  // The parent's send of a child; the child's quantity when one came back,
  // 0 when none did (the send path told the trader why).
  virtual int32_t SendChild(const std::string &key, SlaveOrderParams &params) = 0;
};

// The parent symbol's quote line as the single ticket shows it.
struct ChildQuoteLine {
  std::string text{};
  double netChange = 0;
  int tickDirection = -1; // 0, 1 or 2; any other: no tick picture
};

// The parents' securities.
class ChildTicketQuotes {
public:
  virtual ~ChildTicketQuotes() = default;
  // The parent symbol's quote (an option's midpoint rounded for the side);
  // none when no security can be had for it.
  virtual std::optional<ChildQuote> QuoteOf(const std::string &symbol, bool option, bool buy) = 0;
  // The stock quote processor is connected (the quote-based price kinds).
  virtual bool QuotesConnected() = 0;
  virtual std::optional<ChildQuoteLine> QuoteLine(const std::string &symbol, bool option) = 0;
  // The window hears each quote change of the symbol (message 0x802A) while
  // it follows it.
  virtual void FollowQuotes(const std::string &symbol, bool option, plat::WindowId window, bool follow) = 0;
  // One step of the price spin at the price: an option's tick there, else
  // 0.01.
  virtual double PriceStep(const std::string &symbol, bool option, double price) = 0;
};

// The routes a child may take and what they resolve to.
class ChildTicketRoutes {
public:
  virtual ~ChildTicketRoutes() = default;
  virtual ChildTicketSettings TicketSettings() = 0;
  // The option or the stock route table's names, as listed.
  virtual std::vector<std::string> RouteNames(bool option) = 0;
  // The destination of a child on the route; empty when none.
  virtual std::string ResolveChildDestination(const std::string &route, const std::string &symbol, bool option) = 0;
  virtual bool IsPingCapableRoute(const std::string &destination) = 0;
  // The default max show of an option or a stock child.
  virtual std::string DefaultMaxShow(bool option) = 0;
};

// The questions asked before a child leaves.
class ChildTicketQuestions {
public:
  virtual ~ChildTicketQuestions() = default;
  // The live price of the quote words for the parent's side, normalised to
  // the send path's form; empty when refused or cancelled.
  virtual std::string LivePrice(const std::string &price, const std::string &side, const std::string &symbol) = 0;
  // The booth id, exchange and message (symbol empty: for several parents).
  virtual ChildBoothAnswer AskBoothRouting(const std::string &symbol) = 0;
  // The peg and discretion texts ("P-" and "I-" items); none when
  // cancelled.
  virtual std::optional<std::pair<std::string, std::string>> AskPegDiscretion() = 0;
  // The booth message, the missing-prices alert and the limit entry; null:
  // none (a booth message is then empty, a missing price is skipped).
  virtual OrderEntryDialogs *Dialogs() = 0;
};

class ChildOrderTicketView : public virtual ChildTicketParents,
                             public virtual ChildTicketQuotes,
                             public virtual ChildTicketRoutes,
                             public virtual ChildTicketQuestions {};

// The four roles as a ticket keeps them, each asked apart.
struct ChildOrderTicketRoles {
  ChildTicketParents &parents;
  ChildTicketQuotes &quotes;
  ChildTicketRoutes &routes;
  ChildTicketQuestions &questions;
  static ChildOrderTicketRoles Of(ChildOrderTicketView &view) { return {view, view, view, view}; }
};

} // namespace qel
