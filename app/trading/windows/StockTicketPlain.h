#pragma once
// The stock tickets' plain send: a window linked to a master order sends a
// manual child of that master; otherwise the ticket becomes a text-form new
// order (routing header, side, quantity, symbol and price, words) handed to
// the document's text-order step. Both run after the ticket's check; the
// steps they share (route, account, Cover, max show, peg and discretion,
// booth, no route away, self locate) are one function so each can be
// checked alone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/orders/SlaveOrderParams.h"
#include "app/trading/windows/StockTicketRequest.h"
#include "app/trading/windows/StockTicketSend.h"
#include "app/trading/windows/StockTicketValidation.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

// A destination whose last six characters are "MASTER" makes master orders
// of its own.
bool StockTicketEndsWithMaster(const std::string &destination);

// The master order a window is linked to, as the child send sees it.
class StockTicketMasterLink {
public:
  virtual ~StockTicketMasterLink() = default;
  // The link as it stands now (it can drop while a box is open).
  virtual const void *LinkedMaster() = 0;
  virtual std::string MasterSide() = 0;
  virtual std::string MasterSymbol() = 0;
  virtual bool IsPriceOutside(const std::string &priceText, const std::string &discretionItem) = 0;
  // False when the master has no manager to send it.
  virtual bool SendChild(SlaveOrderParams &params) = 0;
};

// What the plain send asks beyond the order-entry view.
class StockTicketPlainStation {
public:
  virtual ~StockTicketPlainStation() = default;
  // A question box (caption, buttons and icon as the message-box flags);
  // the button pressed.
  virtual int Ask(const std::string &text, const std::string &caption, uint32_t flags) = 0;
  // linked: the route is for a master's child.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool linked) = 0;
  // "PointNClick" "UserLocates".
  virtual std::string UserLocates() = 0;
  virtual void SaveUserLocates(const std::string &codes) = 0;
};

// The ticket at Send beyond the checked form.
struct StockTicketPlainInput {
  bool oneClick = false; // no confirmation at all
  bool located = false;  // "Located" checked
  bool minQuantityVisible = false;
  std::string captionForPrice{};        // the outside-price question's caption
  std::function<bool()> stillCurrent{}; // same window, symbol and link
};

// The shared steps' result: the send's own copy of what it adds.
struct StockTicketPlainPrep {
  std::string destination{};
  std::string account{};
  std::string branch{};
  std::string extra{};       // the customer-extra text with its items
  std::string maxShowText{}; // empty: no max show
  std::string header = "\n"; // the routing header of the order text
  std::string exchange{};    // "NY" or "AM" with a booth id
  std::string boothId{};     // "B-" and the id
  std::string routingCode{}; // "OVR" with a booth id
  std::string boothMessage{};
  std::string locateCode{}; // "SELFLOC" or empty
  bool confirm = true;
};

// Route, account, Cover, max show, peg and discretion, booth, no route
// away and self locate, in that order; a refusal (or the user's stop: a
// refusal with an empty text) ends the send with nothing sent.
struct StockTicketPlainPrepared {
  std::optional<StockTicketRefusal> refusal{};
  StockTicketPlainPrep prep{};
};
StockTicketPlainPrepared PrepareStockTicketPlainSend(const StockTicketForm &form, const StockTicketChecked &checked,
                                                     const StockTicketPlainInput &input, bool linked,
                                                     StockTicketPlainStation &station, const OrderEntryRoles &entry);

// The N- and D- items of the NASDAQ cross and route lists, each followed by
// a blank; empty when there are none.
std::string StockTicketNasdaqItems(const StockTicketOptions &options);

// A child order's extra text: the NASDAQ items and the imbalance items,
// then (window only) the algorithm, time, volume, aggressiveness and
// trigger items and the locate code.
std::string StockTicketChildExtra(const StockTicketForm &form, const StockTicketOptions &options,
                                  const std::string &destination, bool withAlgorithms);

// The child order's parameter block.
SlaveOrderParams StockTicketChildParams(const StockTicketForm &form, const StockTicketChecked &checked,
                                        const StockTicketPlainPrep &prep, const std::string &extra,
                                        bool minQuantityVisible);

// The text-form order (header, side, quantity, symbol, price, words) and
// the account and branch it goes with.
struct StockTicketOrderText {
  std::string text{};
  std::string extra{}; // the items after the branch
  std::string account{};
  std::string branch{};
};
StockTicketOrderText BuildStockTicketOrderText(const StockTicketForm &form, const StockTicketOptions &options,
                                               const StockTicketChecked &checked, const StockTicketPlainPrep &prep);

// The plain send path after a passed check: the master's child while
// linked, else the order text through the document.
StockTicketSendResult SendStockTicketPlain(const StockTicketForm &form, const StockTicketOptions &options,
                                           const StockTicketChecked &checked, const StockTicketPlainInput &input,
                                           StockTicketMasterLink *master, StockTicketPlainStation &station,
                                           const OrderEntryRoles &entry);

} // namespace qel
