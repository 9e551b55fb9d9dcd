#pragma once
// What the credit engine needs of its neighbours, as interfaces so that the
// engine does not depend on who supplies them:
// - CreditEngineHost: the credit-limit session that started the engine;
// - CreditQuoteClient: the session's application master, with the server's
//   liveness, prices and reference data;
// - CreditExposureModel: what an order would do to a server position (gross
//   exposure, scenario values, the account's scenario totals).
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/pubsub/ps6/Tarv6Data.h"

namespace dov {

class ps6Manager;
class ps6Publisher;

class CreditEngineHost {
public:
  virtual ~CreditEngineHost() = default;
  // A server record changed (worker thread).
  virtual void OnAccountUpdate(CTarv6Data *record, uint32_t a, uint32_t b) = 0;
  // True once the session is being torn down.
  virtual bool IsStopping() const = 0;
};

// Reads are called on the user-interface thread while the worker writes; an
// implementation guards each container with its own lock and the flags are
// atomics. The record look-ups of Tarv6QuoteSource classify new positions.
class CreditQuoteClient : public Tarv6QuoteSource {
public:
  // The server is connected and its clock ticks.
  virtual bool IsLive() const = 0;
  // Orders of an account the engine does not know are refused without
  // creating it.
  virtual bool KeepUnknownAccountsOut() const = 0;
  // The station's best idea of a symbol's price; 0 when none.
  virtual double GetPriceEstimate(std::string_view symbol) = 0;
  virtual bool IsIpoSymbol(std::string_view symbol) = 0;
  virtual bool IsClosingOnlySeries(std::string_view symbol) = 0;
  // New York market open reached today; market close reached after it.
  virtual bool IsMarketOpen() const = 0;
  virtual bool IsMarketClosed() const = 0;
  // Asks the server for the account's topic (mask 7).
  virtual void RequestAccountTopic(const std::string &name) = 0;

  // ---- the session's side (the credit worker) ------------------------------
  // The manager the worker opens its publisher on; none for a client without
  // a link of its own.
  virtual ps6Manager *GetManager() { return nullptr; }
  // The publisher a silent clock closes so that it reconnects; null to forget
  // it (any thread: the session clears it while stopping).
  virtual void SetSession(ps6Publisher *session) { (void)session; }
  virtual void SetKeepUnknownAccountsOut(bool on) { (void)on; }

  // ---- the station's side (user-interface thread, before a check) -----------
  // "_" reads as a blank; option symbols go to the option prices.
  virtual void SetLastPrice(std::string_view symbol, double price) {
    (void)symbol;
    (void)price;
  }
  // An option root's underlying, contract multiplier and deliverable ratio;
  // an empty underlying and values not above 0 are left as they are.
  virtual void SetSymbolTerms(std::string_view root, std::string_view underlying, double multiplier, double ratio) {
    (void)root;
    (void)underlying;
    (void)multiplier;
    (void)ratio;
  }
  // Annual volatility in percent.
  virtual void SetVolatility(std::string_view symbol, double volatility) {
    (void)symbol;
    (void)volatility;
  }
};

class CreditExposureModel {
public:
  virtual ~CreditExposureModel() = default;
  // The symbol's margin requirement with the order added (dollars, >= 0).
  virtual double GetBuyMarginRequirement(const CTarv6PositionData &p, int32_t quantity, double money) = 0;
  virtual double GetSellMarginRequirement(const CTarv6PositionData &p, int32_t quantity, double money) = 0;
  // Whether the order adds to the position's exposure in the bucket.
  virtual bool AddsToBucket(const CTarv6PositionData &p, int bucket, char side, int32_t quantity) = 0;
  // The order's value (dollars, negative for a loss) in the bucket.
  virtual double GetScenarioValue(const CTarv6PositionData &p, int bucket, char side, int32_t quantity, double price,
                                  int count, double money_price, bool ignore_cost_only) = 0;
  // Fills the account's order contribution (OrderScenarioTotals) and totals
  // (ServerScenarioTotals) by bucket; with accumulate the order is added to
  // what is there. Without a position only empties them (accumulate off).
  virtual void ComputeOrderExposure(CTarv6Account &account, CTarv6PositionData *p, char side, int32_t quantity,
                                    double price, bool accumulate, int count, double money_price) = 0;
};

} // namespace dov
