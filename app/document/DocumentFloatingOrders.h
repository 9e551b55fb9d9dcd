#pragma once
// What the floating orders work with in the document: securities and their
// quotes, tick rounding, the currency rules, the order collection, the send
// and cancel paths and the trader's boxes. Made by the conditional orders'
// side as it connects and offered beside it.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/orders/conditional/FloatingOrderPorts.h"

namespace qel {

class OrderCommands;
class ConditionalOrderTrading;
class MainOrderBook;
class Security;
class SendRole;
class StationFactsRole;

// The floating orders' view of a live security: its own currency text (empty
// when it has none) and the currency it is quoted in ("USD" when neither it
// nor its symbol's exchange suffix names one).
FloatingSecurity DescribeFloatingSecurity(const Security &security);

class DocumentFloatingOrders final : public FloatingOrderServices {
public:
  struct Parts {
    StationFactsRole *station = nullptr;
    SendRole *send = nullptr;
    OrderCommands *commands = nullptr;
    MainOrderBook *desk = nullptr;
    // The stops' send side: routes, deliver-to codes and capacities.
    ConditionalOrderTrading *trading = nullptr;
    // Shows the text once the delivery under way is over.
    std::function<void(const std::string &)> postBox;
  };
  explicit DocumentFloatingOrders(Parts parts) : m_parts(std::move(parts)) {}

  std::optional<FloatingSecurity> FindOrAddSecurity(const std::string &symbol) override;
  double RoundToSecurityTick(const std::string &symbol, double price, char side) override;
  bool IsCurrencyQuotedBeforeUsd(const std::string &currency) override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  DotOrder *FindOrder(const std::string &name) override;
  bool SendNewOrder(NewOrderRequest &request) override;
  bool CancelOrder(DotOrder &order) override;
  int SendMessageToRouter(const CurrencyOrderMessage &message) override;
  void PostFailureBox(const std::string &text) override;
  std::string GetDateCode() override;

private:
  Security *FindOrAdd(const std::string &symbol);

  Parts m_parts;
};

} // namespace qel
