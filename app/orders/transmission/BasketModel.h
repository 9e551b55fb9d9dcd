#pragma once
// The basket model as the basket senders see it: a basket's lines with their
// target, sent and cancelled quantities and working prices, the basket's own
// marks and files, the document's current basket, and the basket windows'
// dialogs. The basket model above this layer (Basket and BasketItem)
// implements the two views; tests hand fakes. User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/orders/transmission/OrderEntryDialogs.h"

namespace qel {

// A working price that sends the line at market, and one that skips it.
inline constexpr double kBasketPriceMarket = -1;
inline constexpr double kBasketPriceSkip = -2;

// The missing-symbol list of the basket alerts: counts the symbol and lists
// at most 19 names joined by ", ", then ",...." once.
void AddMissingSymbol(std::string &list, int &count, const std::string &symbol);

class BasketItemSendView {
public:
  virtual ~BasketItemSendView() = default;
  virtual std::string GetSymbol() const = 0;
  virtual double GetTargetQuantity() const = 0;
  virtual int64_t GetSentQuantity() const = 0;
  virtual void AddSentQuantity(int64_t quantity) = 0;
  virtual int64_t GetCancelledQuantity() const = 0;
  virtual double GetBenchmarkPrice() const = 0;
  virtual void SetBenchmarkPrice(double price) = 0;
  // The price a send fills in before its orders go; kBasketPriceMarket and
  // kBasketPriceSkip are the two special values.
  virtual double GetWorkingPrice() const = 0;
  virtual void SetWorkingPrice(double price) = 0;
};

class BasketSendView {
public:
  virtual ~BasketSendView() = default;
  virtual std::string GetName() const = 0;
  // Two letters; the account suffix of the basket's orders.
  virtual std::string GetBasketId() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetStationId() const = 0;
  virtual std::string GetCustomer() const = 0;
  // Set once the basket was backed out.
  virtual bool IsBackedOut() const = 0;
  virtual size_t GetItemCount() const = 0;
  // Null past the end: the basket may change while a dialog runs.
  virtual BasketItemSendView *GetItem(size_t index) = 0;
  // Percent of the full quantities the sends have sent so far (kept by the
  // senders, not worked out from the lines), and the last send's share.
  virtual double GetCumulativePercentSent() const = 0;
  virtual void SetCumulativePercentSent(double percent) = 0;
  virtual void SetLastPercentSent(double percent) = 0;
  // Clears the mark of a basket made from a template and not yet sent.
  virtual void ClearNotYetSent() = 0;
  virtual void Recalculate() = 0;
  virtual void Release() = 0;
  // 0, or the system error number of a file that could not be written.
  virtual int SaveBenchFile() = 0;
};

// The document's current basket and template, and the basket definition
// message the router keeps.
class BasketBook {
public:
  virtual ~BasketBook() = default;
  // Forgets the current basket and template.
  virtual void ClearCurrent() = 0;
  // Makes a known template the current one; false for an unknown name.
  virtual bool SelectTemplate(const std::string &name) = 0;
  virtual void SendBasketTypeXMessage(BasketSendView &basket) = 0;
};

// --- the basket windows' dialogs (result 1 is OK)

// The basket order ticket, after it validated and confirmed its values.
struct BasketOrderTicket : DialogResult {
  // Not owned. It comes with a reference for the send, which the basket
  // keeps once sent and which a send cancelled at its missing prices gives
  // back.
  BasketSendView *basket = nullptr;
  std::string account;
  std::string side; // "BUY", "BUY MINUS", "SL", "SL PLUS", "SSHRT", "SSHRT EXEMPT"
  std::string priceBasis;
  double percentOfRemainder = 100;
  int32_t units = 0; // basket units the lines' targets were made for
  bool up = false;
  bool down = false;
  int cents = 0;
  double percent = 0; // used only when cents is 0
  bool onClose = false;
  std::string destination;
  std::string basketId;
  std::string branch;
  // The ticket's customer-extra text; it follows the branch on each order.
  std::string description;
  std::string timeInForce;
  bool allOrNone = false;
  bool doNotReduceIncrease = false;
  bool cash = false;
  bool nextDay = false;
  bool tryToStop = false;
  std::string sellerDays;
  std::string maxShow;
  bool confirmEach = false;
  bool indexArbitrage = false;
  bool competingMarketMaker = false;
  bool booth = false;
  std::string boothId;
  std::string boothExchange;
  std::string boothMessage;
  bool noRouteAway = false;
  bool located = false;
};

// The change and back-out dialogs: a basket and how to price its orders.
struct BasketRepriceChoice : DialogResult {
  BasketSendView *basket = nullptr; // with one reference, for the command
  std::string priceBasis;
  bool up = false;
  bool down = false;
  int cents = 0;
  double percent = 0; // used only when cents is 0
  bool onClose = false;
  bool confirmEach = false;
};

struct BackoutInstructionResult : DialogResult {
  bool sellShort = false;
  bool located = false;
};

struct MissingPriceResult : DialogResult {
  std::string priceText; // the price field as it was left
};

class BasketDialogs {
public:
  virtual ~BasketDialogs() = default;
  // A visible "Basket Orders" window is shown, updated and brought to the
  // top: true. None, or a hidden one: false.
  virtual bool RaiseBasketOrdersWindow() = 0;
  virtual BasketOrderTicket RunBasketOrder() = 0;
  virtual BasketRepriceChoice RunChangeBasket() = 0;
  virtual BasketRepriceChoice RunBackOutOfBasket() = 0;
  // "Back Out Instruction"; the Located box shows only when allowed.
  virtual BackoutInstructionResult RunBasketBackoutInstruction(bool locatedAllowed, bool locatedTicked) = 0;
  virtual MissingPriceResult RunMissingPrice(const std::string &text, const std::string &priceText) = 0;
};

} // namespace qel
