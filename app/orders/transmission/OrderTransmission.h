#pragma once
// The one road by which orders leave the station: the send path with its
// checks in a fixed order, the symbolic routes, the message text, and the
// new-order and multi-route senders on top of it, with the small order-entry
// helpers that order windows call. The document owns one and forwards its
// send and check operations here. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCapacity.h"
#include "app/orders/transmission/SendContext.h"
#include "app/positions/SecurityFacts.h"

namespace qel {

class CustomerPositionCollection;
class DotOrder;
class NewOrderRequest;
class PositionWindows;
class OrderEntryDialogs;
class OrderRouterLink;
struct SendPathState;

// The settings the senders read once when the document is built
// (SendPathSettings.h).
struct TransmissionSettings {
  bool restrictStockTrading = false;
  std::vector<std::string> prohibitedSymbols;
  bool priceFilterOn = true;
  double priceFilterRange = 0;
  double priceFilterRangeOther = 0;
  double priceFilterRangePercent = 1.5;
  double priceFilterRangePercentOther = 2;
  bool disallowAbovePriceFilter = false;
  bool foreignStockInUsdQuery = true;
  // Where the foreign-suffix refusal sends the trader.
  std::string deskPhone = "(212) 555-0100";
  std::string otcImprovementQueue = "INET";
  std::string defaultCustomer;
  std::string defaultOptionCustomer;
  std::string defaultFxCustomer;
  std::string defaultCustomerOverrides;
  std::string defaultRouteOverrides;
  std::string customerExtraEntries = "M,MaxShow,N|";
  bool messageToBooth = true;
};

// A strategy template as the order helpers see it.
class PreassignedStrategy {
public:
  virtual ~PreassignedStrategy() = default;
  virtual std::string GetName() const = 0;
};

class OrderTransmission {
public:
  OrderTransmission(const SendPathRoles &roles, TransmissionSettings settings);
  ~OrderTransmission();
  // The steps hold references into it.
  OrderTransmission(const OrderTransmission &) = delete;
  OrderTransmission &operator=(const OrderTransmission &) = delete;

  const TransmissionSettings &Settings() const { return m_settings; }
  // The settings read once when the document is built (the steps keep
  // reading them here).
  void Configure(TransmissionSettings settings) { m_settings = std::move(settings); }

  // --- the send path: 1 when the router session took the message. The
  // steps run in the order of the table in OrderTransmission.cpp; the first
  // that refuses ends it.
  int SendMessageToRouter(SendRequest request);
  // The check steps to run; until set (or after nullopt) the host's.
  void UseCheckSteps(std::optional<CheckSteps> steps) { m_checkSteps = steps; }
  // The message text and type letter of an order text; false after the
  // user was told why. When the dialect message was written here, its
  // capacities are given too (else left unset), so that the message need not
  // be read again.
  bool FormatMessageToRouter(const std::string &orderText, const std::string &branch, const std::string &symbol,
                             const std::string &destination, const std::optional<SecurityFacts> &security,
                             bool modification, std::string &message, char &type, DotOrder *original, bool stingy,
                             std::optional<MessageCapacities> *capacities = nullptr);

  // --- senders
  bool SendNewOrder(NewOrderRequest *request, const NewOrderArgs &args);
  bool SendNewMultiOrder(NewOrderRequest &request, const std::string &routes, bool creditCheck, bool limitCheck);

  // --- symbolic routes
  std::string GetBestExchangeRoute(const std::string &side, const std::string &symbol);
  std::string GetStingyRoute(const std::string &side, const std::string &symbol, const std::string &priceText,
                             const std::string &timeInForce);
  std::string GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol);
  std::string TranslateCmsRoute(const std::string &route) const;

  // --- order-entry helpers
  std::string GetDefaultCustomerForSymbol(const std::string &symbol, bool option) const;
  std::string GetDefaultRouteOverride(const std::string &symbol) const;
  std::string GetCustomerExtraEntryCode(const std::string &displayName) const;
  std::string AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                              std::string &boothMessage);
  void AddPreassignedStrategyReference(int32_t number, std::shared_ptr<const PreassignedStrategy> strategy,
                                       const std::string &branch, const std::string &customer);
  std::shared_ptr<const PreassignedStrategy> TakePreassignedStrategy(int32_t number);
  // The one filed under the number, left filed; null when none.
  const PreassignedStrategy *FindPreassignedStrategy(int32_t number) const {
    const auto found = m_preassigned.find(number);
    return found == m_preassigned.end() ? nullptr : found->second.get();
  }

  // --- state the send path keeps
  // New York time (100-ns units) of the last message sent; 0 before one.
  int64_t GetLastSendTime() const;
  size_t GetSendTimeCount() const;

private:
  void ErrBox(const std::string &text);
  std::optional<SecurityFacts> LookupSecurity(const std::string &symbol);
  // A snapshot of the request's security the sender took, and when
  // (plat::HandlerRunCount).
  struct TakenSecurity {
    std::optional<SecurityFacts> facts;
    uint64_t takenAt = 0;
  };
  // The send path over a snapshot the sender took: used while no handler
  // has run since, else taken again.
  int SendMessageToRouter(SendRequest request, TakenSecurity *taken);
  // Runs one step; a step that throws refuses the order.
  SendVerdict RunStep(SendStep &step, SendContext &context);

  SendPathRoles m_roles;
  TransmissionSettings m_settings;
  std::map<int32_t, std::shared_ptr<const PreassignedStrategy>> m_preassigned;
  // The send path's own steps (the others come from the check code).
  struct OwnSteps;
  std::unique_ptr<OwnSteps> m_steps;
  std::optional<CheckSteps> m_checkSteps;
};

// "BUY", "SL"... first letter: 'B' buy, 'S' sell, anything else neither.
char SideLetter(const std::string &side);
// The child quantities of a multi-route order: round lots as evenly as
// possible, the odd lot with the last route (or the first empty one).
std::vector<int32_t> SplitMultiRouteQuantity(int32_t quantity, int32_t roundLot, size_t routes);
// Splits an instruction-code list at blanks and moves "3" to the end.
std::string NormalizeInstructionText(std::string &text, bool add);

} // namespace qel
