#pragma once
// What the conditional orders that send real orders (trailing stops, stop
// orders) need of the document beyond the manager's host: the trader, the
// securities and their feeds, the route tables, the customers' deliver-to
// and capacity, the send path and the trader's yes-or-no. The document's
// module implements it; tests use a fake.
#include <string>

#include "app/positions/options/OptionGreeks.h"

namespace qel {

class NewOrderRequest;
class Security;

class ConditionalOrderTrading {
public:
  virtual ~ConditionalOrderTrading() = default;

  virtual std::string GetTraderId() const = 0;
  // The security of a key (stock symbol or option key), made and subscribed
  // when new; null when it cannot be made.
  virtual Security *FindOrAddSecurity(const std::string &key) = 0;
  // Whether the stock quote processor, and the option quote processor (false
  // when the document has none), are connected to their quote servers.
  virtual bool IsStockFeedConnected() const = 0;
  virtual bool IsOptionFeedConnected() const = 0;
  // The router destination of a route name for a symbol; empty when none applies.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) = 0;
  // The account's deliver-to code, else the document's default.
  virtual std::string GetDeliverTo(const std::string &account) = 0;
  // The order capacity letter for the account's customer and the side.
  virtual char GetCapacity(const std::string &account, const std::string &side) = 0;
  // The send path with every pre-send check (rate flag 0, credit and limit
  // checks on); true when sent.
  virtual bool SendNewOrder(NewOrderRequest &request, const std::string &destination) = 0;
  // A Yes/No question to the trader; true for Yes.
  virtual bool AskYesNo(const std::string &question) = 0;
  // The option analytics; null where there are none (the hedges then send nothing).
  virtual OptionGreeksCalculator *GetGreeksCalculator() { return nullptr; }
  // A box for the trader, shown once the event under way has been handled
  // (never inside it).
  virtual void PostMessageBox(const std::string &text) { (void)text; }
};

} // namespace qel
