#pragma once
// What a basket asks of the station, of the collection that holds it and of
// the orders it follows. The document (and the basket collection) implement
// these; tests hand the fakes of testing/FakeBasketServices.h.
// User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Basket;

// The station's services a basket uses.
class BasketServices {
public:
  virtual ~BasketServices() = default;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) = 0;
  // Posts through the message loop; false when the window is gone.
  virtual bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) = 0;
  // The document's default currency text for a fill adjustment without one.
  virtual std::string GetDocSharedText() = 0;
  // A file that could not be read or written: a system-modal error box.
  virtual void ShowFileError(const std::string &text) = 0;
};

// The collection that holds a basket: the last Release hands the basket back
// to it. The calls come in this order; Remove deletes the basket, so the
// basket touches nothing of itself after it.
class BasketOwner {
public:
  virtual ~BasketOwner() = default;
  // The id goes back to the day's counter when it was the last one given.
  virtual void RollBackBasketID(Basket &basket) = 0;
  // Only for baskets that were never more than an analysis or a preview: a
  // sent basket keeps its bench file for the day's benchmark.
  virtual void DeleteBenchFile(Basket &basket) = 0;
  virtual void Remove(Basket &basket) = 0;
  // Writes the basket's bench file: 0, or the system error number.
  virtual int SaveBenchFile(Basket &basket) = 0;
};

// A parent order's figures as a basket line counts them.
struct BasketParentFigures {
  int32_t executed = 0;
  int32_t openIntraday = 0;
  int32_t cancelled = 0;
  int32_t available = 0;
};

// One router order as a basket reads it, as roles: a part of the baskets or
// a test takes only the role it uses; the document answers them all as one
// BasketOrderView per order.

// What the order is and the basket it belongs to.
class BasketOrderIdentity {
public:
  virtual ~BasketOrderIdentity() = default;
  // "BUY", "SL", "SSHRT", "SL PLUS", "BUY MINUS", "SSHRT EXEMPT".
  virtual std::string GetSideText() const = 0;
  virtual std::string GetSymbol() const = 0;
  // Two letters, and a third 'B' on a back-out order.
  virtual std::string GetBasketID() const = 0;
  virtual bool IsChildOrder() const = 0;
  virtual bool IsExcludedFromTarget() const = 0;
  // A non-empty "R-" customer-extra item.
  virtual bool HasCustomerExtraR() const = 0;
  // The router acknowledged the order open.
  virtual bool IsOpen() const = 0;
  virtual int64_t GetLinkedObject() const = 0;
};

// The order's quantities and fills.
class BasketOrderFills {
public:
  virtual ~BasketOrderFills() = default;
  virtual int32_t GetQuantity() const = 0;
  // The parent record's figures when the order has one.
  virtual int32_t GetTotalQuantity() const = 0;
  virtual int32_t GetExecutedTotal() const = 0;
  virtual int32_t GetCancelledQuantity() const = 0;
  virtual int32_t GetOpenQuantity() const = 0;
  // Quantity neither cancelled nor executed.
  virtual int32_t GetRemainingQuantity() const = 0;
  virtual double GetAveragePrice() const = 0;
  virtual std::optional<BasketParentFigures> GetMasterOrder() const = 0;
};

// When the order was entered: the order's own date and time.
class BasketOrderTimes {
public:
  virtual ~BasketOrderTimes() = default;
  virtual int32_t GetYear() const = 0;
  virtual int32_t GetMonth() const = 0;
  virtual int32_t GetDay() const = 0;
  // HHMMSS.
  virtual int32_t GetOrderTime() const = 0;
};

// The whole order. The document keeps one view per order for as long as the
// order lives, so a line may hold the pointer.
class BasketOrderView : public virtual BasketOrderIdentity,
                        public virtual BasketOrderFills,
                        public virtual BasketOrderTimes {};

// The two roles of one order a basket line sums, each asked apart; both name
// the same order, which outlives the line.
struct BasketOrderRoles {
  const BasketOrderIdentity &identity;
  const BasketOrderFills &fills;
  static BasketOrderRoles Of(const BasketOrderView &order) { return {order, order}; }
};

} // namespace qel
