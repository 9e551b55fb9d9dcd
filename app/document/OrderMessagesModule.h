#pragma once
// The messages about orders already out: street busts, account changes of
// spreads, crosses and baskets, the basket and list ids of the station's own
// orders, and strategy completion notices.
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/BasketIdStore.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/StrategyNotices.h"
#include "app/tools/GroupIdBooks.h"

namespace qel {

class ApplierRole;
class BlotterOperations;
class BasketCollectionPort;
class LiztCollectionPort;
class Strategy;
class StrategyParent;

// The blotter and the order windows, as the appliers' hooks reach them.
class AppliedOrderFollowers : public OrderFollowers {
public:
  void SetAppliers(ApplierRole *appliers) { m_appliers = appliers; }
  void AddOrderToBlotter(DotOrder &order) override;
  void NotifyOrderUpdate(DotOrder &order) override;

private:
  ApplierRole *m_appliers = nullptr;
};

// The blotter's customer change, found when a change is sent: the blotter's
// logic connects after the messages, and a station without it moves the
// group's account but no order.
class BlotterCustomerChanges : public CustomerChangeSender {
public:
  void SetBlotter(std::function<BlotterOperations *()> blotter) { m_blotter = std::move(blotter); }
  void SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                          const std::string &rep, const std::string &commission, const std::string &extraCustomer,
                          const std::string &openClose) override;

private:
  std::function<BlotterOperations *()> m_blotter;
};

class OrderMessagesModule final : public DocumentModule, public GroupIdBooks, public StrategyNotices {
public:
  explicit OrderMessagesModule(OrderMessageSettings settings);
  const char *Name() const override { return "Order messages"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;

  OrderMessages &Messages() { return *m_messages; }
  BasketIdSequence &Ids() { return m_ids; }
  OrderFollowers &Followers() { return m_followers; }
  // The books whose basket and list ids the station's own orders must not
  // take (not owned; each may stay null: no book, no id taken).
  void SetBasketCollection(const BasketCollectionPort *baskets) override { m_basketIds = baskets; }
  void SetLiztCollection(const LiztCollectionPort *lists) override { m_listIds = lists; }
  // A new order of this station and the trader's branches was applied.
  void OnOwnOrderApplied(DotOrder &order);
  // The strategy is not read; the notice follows its parent order.
  void OnStrategyDoneNotice(const Strategy *strategy, StrategyParent *parent, int state) override;

private:
  const OrderMessageSettings m_settings;
  const BasketCollectionPort *m_basketIds = nullptr;
  const LiztCollectionPort *m_listIds = nullptr;
  std::optional<OrderMessages> m_messages;
  AppliedOrderFollowers m_followers;
  BlotterCustomerChanges m_customerChanges;
  BlotterOperations *m_blotter = nullptr; // from the hand-over; null: the blotter's logic is not there
  // The next ids in the settings file, for the sequence below.
  SettingsBasketIdStore m_idStore;
  BasketIdSequence m_ids;
};

} // namespace qel
