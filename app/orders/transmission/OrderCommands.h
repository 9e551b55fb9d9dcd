#pragma once
// The trader's everyday commands on working orders and the text-order
// senders: cancels (plain, balance and stock forms, and the dialect cancel),
// the text order step, hot-key orders, quantity and details changes,
// cancel-all, ping-route orders, and the blotter commands with their
// enabling. The document owns one beside the send path and forwards to it.
// User-interface thread only; a box or dialog may run the loop, so no order
// pointer is kept across one: orders are found again by key.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/TransmissionHost.h"

namespace qel {

class AccountChecks;
class DotOrder;
class OrderTransmission;
struct PingRoute;

struct OrderCommandSettings {
  bool allowDuplicateCancels = false; // "Input" "AllowDuplicateCancels"
  bool confirmOrderTransmit = true;   // "Rir" "ConfirmOrderTransmit"
  bool confirmOrderChangeTB = true;   // "Rir" "ConfirmOrderChangeTB"
  bool modifyOverride = false;        // "MasterOrder" "ModifyOverride"
  // Read once when the document is built (SendPathSettings.h).
};

// How a cancel ended; the callers that only ask "handled" take Handled().
enum class CancelOutcome { kSent, kRefused, kSendFailed };
inline bool Handled(CancelOutcome outcome) { return outcome != CancelOutcome::kRefused; }

// The arguments of the text order step, in the callers' order.
struct TextOrderArgs {
  std::string orderLines;
  std::string customer;
  std::string quantityText;
  std::string side;
  std::string priceText;
  int throttle = 0;
  int newOrder = 1; // 1 new order, 0 change
  bool confirm = false;
  bool programTrade = false;
  int sideCheck = 0;
  std::string branch;
  std::string route;
  std::string symbol;
  bool marketMakerCapacity = false;
  std::string accountLineExtra;
  std::string extraLine;
  std::string timeInForce;
  DotOrder *order = nullptr;
};

// What a ping-route child order's update carries: the admin record (an
// out, a bust) or the execution report that caused it.
struct PingOrderEvent {
  bool hasAdmin = false;
  bool adminOut = false;
  bool adminBusted = false;
  int32_t adminRemaining = 0;
  bool hasReport = false;
  int32_t reportExecuted = 0;
  int32_t reportLeaves = 0;
};

// The send path's roles the commands use.
struct CommandSendRoles {
  SenderIdentity &identity;
  SendPathLinks &links;
  UserNotices &notices;
  TradingPermissions &permissions;
  RouteFacts &routes;
  CreditServerState &creditServer;
  MoneyFacts &money;
};

inline CommandSendRoles CommandSendRolesOf(const SendPathRoles &roles) {
  return {.identity = roles.identity,
          .links = roles.links,
          .notices = roles.notices,
          .permissions = roles.permissions,
          .routes = roles.routes,
          .creditServer = roles.creditServer,
          .money = roles.money};
}

class OrderCommands : public HotKeyOrders {
public:
  OrderCommands(OrderTransmission &transmission, const CommandSendRoles &send, OrderCommandRoles commands,
                AccountChecks &checks, OrderCommandSettings settings);

  void SetPorts(const OrderCommandPorts &ports) { m_ports = ports; }
  const OrderCommandPorts &Ports() const { return m_ports; }
  const OrderCommandSettings &Settings() const { return m_settings; }
  // The confirmations as the settings pages change them.
  void SetSettings(const OrderCommandSettings &settings) { m_settings = settings; }

  // --- cancels
  void CancelOrder(DotOrder *order, bool confirm);
  // How the cancel ended; nullopt when nothing was tried (no open quantity,
  // the user declined, a refusal before the request).
  std::optional<CancelOutcome> CancelOrderOutcome(DotOrder *order, bool confirm);
  CancelOutcome SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                                  const std::string &timeInForce);

  // --- text orders
  int SendOrderMessage(const TextOrderArgs &args);

  // --- hot keys
  bool SendHotKeyOrder(const std::string &key, const std::string &symbol) override;

  // --- changes
  void ChangeOrder(DotOrder *order);
  void ChangeOrderDetails(DotOrder *order);
  bool IsFixMasterOrder(DotOrder *order) const;

  // --- cancel all
  void CancelAll();

  // --- ping routes
  bool NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &orderId, bool child);
  void UpdatePingRouteOrder(DotOrder &order, const PingOrderEvent &event);

  // --- blotter commands and their enabling
  void OnCancelOrder();
  bool OnUpdateCancelOrder();
  void OnChangeQuantity();
  bool OnUpdateChangeQuantity();
  void OnChangePrice();
  bool OnUpdateChangePrice();
  void OnChangeOrderDetails();
  void OnCopyOrderToPnc();
  bool OnUpdateCopyOrderToPnc();
  void OnCrossParentOrders();
  bool OnUpdateCrossParentOrders();
  // A price-step command of either set (Up/Down in cents, Hit the Bid,
  // Join the Offer); false for a command that is none of them.
  bool OnPriceStep(int command);
  bool OnUpdatePriceStep(int command);
  // The commands this module serves, for the frame's routing.
  static std::vector<int> PriceStepCommands();

  // The credit-limit server is required and not connected: reported.
  bool RefuseWithoutCreditServer(const std::string &text);

  // The document's one strategy-link counter: every sender that links a
  // pre-assigned strategy to its order (the order-entry bar, the hot keys)
  // takes its number here, so no two links of the day share one.
  int32_t TakeStrategyReference() { return m_nextStrategyReference++; }

private:
  std::string BuildCancelLines(DotOrder &order, const char *verb, int32_t quantity, bool cutOb);
  std::string CancelQuestion(DotOrder &order, int32_t quantity, bool pingNote);
  std::optional<CancelOutcome> FinishCancel(DotOrder &order, const std::string &lines, const std::string &question,
                                            bool confirm, bool removePing);
  std::optional<CancelOutcome> CancelOrderBalanceForm(DotOrder &order, bool confirm);
  std::optional<CancelOutcome> CancelOrderPlainForm(DotOrder &order, bool confirm);
  bool BuildDialectCancel(const std::string &text, DotOrder &order, const std::string &route, std::string &body);
  DotOrder *FindOrder(const std::string &key);
  int32_t OpenQuantity(DotOrder &order);
  bool IsPingOrder(DotOrder &order);
  bool IsCrossOrder(DotOrder &order);
  bool IsSpreadOrder(DotOrder &order);
  bool SendPingChild(NewOrderRequest &request, const std::string &destination);
  void ErrBox(const std::string &text);
  int Box(const std::string &text, const std::string &title, uint32_t kind);

  OrderTransmission &m_transmission;
  SenderIdentity &m_identity;
  SendPathLinks &m_links;
  UserNotices &m_notices;
  TradingPermissions &m_permissions;
  RouteFacts &m_routes;
  CreditServerState &m_creditServer;
  MoneyFacts &m_money;
  OrderCommandRoles m_commands;
  AccountChecks &m_checks;
  OrderCommandSettings m_settings;
  OrderCommandPorts m_ports;
  int32_t m_nextStrategyReference = 0;
  bool m_massCancelAnswered = false;
};

// Values typed by a user may not carry a line end or another control
// character into a text order: they would add lines to the router's text.
bool HasControlCharacter(const std::string &text);

} // namespace qel
