#include "app/document/OrderMessagesModule.h"

#include "app/document/DocumentRoles.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/QelAssert.h"

namespace qel {

void AppliedOrderFollowers::AddOrderToBlotter(DotOrder &order) {
  if (m_appliers)
    m_appliers->Appliers().Hooks().AddOrderToBlotter(order);
}

void AppliedOrderFollowers::NotifyOrderUpdate(DotOrder &order) {
  if (m_appliers)
    m_appliers->Appliers().Hooks().NotifyOrderUpdate(order);
}

OrderMessagesModule::OrderMessagesModule(OrderMessageSettings settings)
    : m_settings(std::move(settings)),
      m_ids(
          m_idStore,
          [this](const std::string &branch, const std::string &station, const std::string &id) {
            return m_station && m_station->HasBasketId(branch, station, id);
          },
          [this](const std::string &branch, const std::string &station, const std::string &id) {
            return m_station && m_station->HasListId(branch, station, id);
          }) {}

void OrderMessagesModule::Connect(ModuleContext &context) {
  auto *send = context.Find<SendRole>();
  auto *appliers = context.Find<ApplierRole>();
  m_station = context.Find<StationRole>();
  QEL_ASSERT(send && appliers && m_station, return );
  m_followers.SetAppliers(appliers);
  m_messages.emplace(send->Host(), send->Transmission(), m_settings);
  context.Provide<OrderMessagesModule>(*this);
}

} // namespace qel
