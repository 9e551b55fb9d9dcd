#pragma once
// A quote processor as the securities collection sees it: the collection
// subscribes and releases symbols through it, and each side of a pairing
// knows the other whichever attaches first.
#include <string>

namespace qel {

class ISecurities;
class Security;

class IPriceFeed {
public:
  virtual ~IPriceFeed() = default;
  // kind is Security::GetType(); the client name may be null. Nonzero when the
  // feed accepted the symbol and will report it.
  virtual unsigned Subscribe(const char *symbol, int kind, const char *client) = 0;
  // The second (point-and-click) subscription: book and extra data.
  virtual unsigned SubscribeSecondFeed(const char *symbol, int kind, const char *client) = 0;
  virtual unsigned Unsubscribe(const char *symbol, int kind, const char *client) = 0;
  virtual bool IsConnected() = 0;
  // Stores the sink; on the first non-null one, hands itself to the sink's
  // feed setter, which calls back once and stops.
  virtual void SetSecuritiesSink(ISecurities *sink) = 0;
};

// The securities collection as the quote processors see it.
class ISecurities {
public:
  virtual ~ISecurities() = default;
  virtual void SetStockFeed(IPriceFeed *feed) = 0;
  virtual void SetOptionFeed(IPriceFeed *feed) = 0;
  // A quote update of a filed symbol: its change notice to the listeners.
  virtual void OnPriceChange(const char *symbol, int kind) = 0;
  virtual void OnPriceChangePNC(const char *symbol, int kind) = 0;
  // After a feed (re)connected: 1 stocks, 2 options, other values all kinds.
  virtual void ResubscribeAll(int which) = 0;
  // Kind 0 takes the first of any kind (main list only).
  virtual Security *Find(const char *symbol, int kind) = 0;
  virtual Security *FindPNC(const char *symbol, int kind) = 0;
};

} // namespace qel
