#pragma once
// What the one-click currency order window reads of the station and how its
// orders leave, in three roles the frame answers from the document.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/SendContext.h"
#include "app/trading/fx/CurrencyOrderRules.h"
#include "app/trading/fx/CurrencyOrderSend.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

// The quotes of the pairs and of their dealers' size tiers.
class FxTradeQuotes {
public:
  virtual ~FxTradeQuotes() = default;
  // The mid of the plain pair's quote (its security found or added for the
  // requester); 0 when there is none.
  virtual double PairMid(const std::string &pair, const std::string &requester) = 0;
  // Finds or adds the tier symbol's security and has it post the window its
  // change message; false without one.
  virtual bool Listen(const std::string &symbol, const std::string &requester, plat::WindowId window) = 0;
  virtual void StopListening(const std::string &symbol, plat::WindowId window) = 0;
  // The dealers' quotes of the tier symbol, in their order of arrival.
  virtual std::vector<DealerQuote> DealerQuotes(const std::string &symbol) = 0;
  // The tier symbol's own quote; none without a security.
  virtual std::optional<CurrencySecurityQuote> SecurityQuote(const std::string &symbol) = 0;
};

class FxTradeDesk {
public:
  virtual ~FxTradeDesk() = default;
  virtual std::vector<std::string> AccountChoices() = 0;
  // "DefaultFXCustomer": the account a reset window starts with.
  virtual std::string DefaultFxCustomer() = 0;
  virtual std::string GetBranch() = 0;
  virtual bool CanTradeEmptyAccount() = 0;
  // No quote display is drawn while the station starts.
  virtual bool IsStartingUp() = 0;
  // The display mode the document remembers for the next window.
  virtual void RememberDisplayMode(int mode) = 0;
  virtual void EnableOrderBar(bool enable) = 0;
  // The dealers' names and routes.
  virtual CurrencyDealers Dealers() = 0;
};

class FxTradeOutlet {
public:
  virtual ~FxTradeOutlet() = default;
  // The send confirmation over the request (false: not OK).
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
  virtual std::string TraderId() = 0;
  // The account's deliver-to and capacity for the side (the account's
  // record found or added), the firm's and 'A' without one.
  virtual CurrencyOrderIdentity Identity(const std::string &account, const std::string &side) = 0;
  // The account's record carries the off-floor options mark.
  virtual bool IsOffFloorOptionsOnly(const std::string &account) = 0;
  // The request's security key ("EUR/USD").
  virtual std::string SecurityKey(const NewOrderRequest &request) = 0;
  // The send path with every pre-send check.
  virtual int SendMessageToRouter(SendRequest request) = 0;
};

class FxTradeView : public virtual FxTradeQuotes, public virtual FxTradeDesk, public virtual FxTradeOutlet {};

// The three roles as a window keeps them, each asked apart.
struct FxTradeRoles {
  FxTradeQuotes &quotes;
  FxTradeDesk &desk;
  FxTradeOutlet &outlet;
  static FxTradeRoles Of(FxTradeView &view) { return {view, view, view}; }
};

} // namespace qel
