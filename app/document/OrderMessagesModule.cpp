/*
 * Connects the messages about orders already sent to the rest of the document. Connect builds the
 * messages from the send role's host, hooks the check of own orders into the appliers and offers
 * the interfaces; HandOver then adds the blotter and the allocation test, and TearDown takes these
 * two away again. What arrives late is reached through functions that look it up when called, so a
 * missing part gives a harmless empty answer.
 */
#include "app/document/OrderMessagesModule.h"

#include "app/foundation/DocumentRoles.h"
#include "app/orders/BasketLists.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/log/QelAssert.h"

namespace qel {

void AppliedOrderFollowers::AddOrderToBlotter(DotOrder &order) {
  // The appliers are null until Connect sets them; until then both followers do nothing.
  if (m_appliers)
    m_appliers->Appliers().Hooks().AddOrderToBlotter(order);
}

void AppliedOrderFollowers::NotifyOrderUpdate(DotOrder &order) {
  if (m_appliers)
    m_appliers->Appliers().Hooks().NotifyOrderUpdate(order, nullptr, nullptr);
}

void BlotterCustomerChanges::SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                                                const std::string &rep, const std::string &commission,
                                                const std::string &extraCustomer, const std::string &openClose) {
  // Covers both an unset function and a blotter that is not there; in either case no change is
  // sent for this order.
  if (BlotterOperations *blotter = m_blotter ? m_blotter() : nullptr)
    blotter->SendCustomerChange(order, customer, basis, rep, commission, extraCustomer, openClose);
}

OrderMessagesModule::OrderMessagesModule(OrderMessageSettings settings)
    : m_settings(std::move(settings)),
      m_ids(
          m_idStore,
          [this](const std::string &branch, const std::string &station, const std::string &id) {
            // The books are read when an id is tested, not when the module is built, so one set
            // later still counts. The functions capture this, which ties them to the module's
            // address.
            return m_basketIds && m_basketIds->HasBasketID(branch, station, id);
          },
          [this](const std::string &branch, const std::string &station, const std::string &id) {
            return m_listIds && m_listIds->HasListID(branch, station, id);
          }) {}

ModuleDeclaration OrderMessagesModule::Declare() const {
  // The three needs are the roles Connect looks up. The blotter and the allocation store are
  // looked up at the hand-over, where each may be null.
  return {.needs = Interfaces<SendRole, ApplierRole, StationRole>(),
          .optional = {},
          .offers = Interfaces<OrderMessagesModule, OrderMessages, GroupIdBooks, StrategyNotices>()};
}

void OrderMessagesModule::Connect(ModuleContext &context) {
  auto *send = context.Find<SendRole>();
  auto *appliers = context.Find<ApplierRole>();
  auto *station = context.Find<StationRole>();
  // Returning here leaves the messages unbuilt, which is why HandOver and TearDown test for them.
  QEL_ASSERT(send && appliers && station, return );
  m_followers.SetAppliers(appliers);
  TransmissionHost &host = send->Host();
  // Has to come before the setters below and before Provide, which hands out a reference to the
  // object made here.
  m_messages.emplace(host, host, host, host, send->Transmission(), m_settings);
  // The blotter's logic connects after this module: it comes at the
  // hand-over.
  m_customerChanges.SetBlotter([this] { return m_blotter; });
  m_messages->SetCustomerChangeSender(&m_customerChanges);
  m_messages->SetCurrentBranch([station] { return station->Branch(); });
  appliers->Appliers().SetOwnOrderCheck([this](DotOrder &order) { OnOwnOrderApplied(order); });
  context.Provide<OrderMessagesModule>(*this);
  context.Provide<OrderMessages>(*m_messages);
  context.Provide<GroupIdBooks>(*this);
  context.Provide<StrategyNotices>(*this);
}

void OrderMessagesModule::HandOver(const ModuleContext &context) {
  m_blotter = context.Find<BlotterOperations>();
  if (!m_messages)
    return;
  // The store is made at its start-up step: asked at each bust.
  AllocationStoreSource *allocations = context.Find<AllocationStoreSource>();
  // An empty allocation id or a store not yet made answers false, so the bust does not count as a
  // customer change.
  m_messages->SetCustomerChangeAllocationTest([allocations](const std::string &allocId) {
    CAllocations *store = allocations ? allocations->Store() : nullptr;
    return store && !allocId.empty() && store->IsChangeCustomerAllocation(allocId);
  });
}

// Clearing the pointer is enough for the blotter, since the function set in Connect reads it at
// each call. The allocation test captured its source, so the function itself is replaced by an
// empty one.
void OrderMessagesModule::TearDown() {
  m_blotter = nullptr;
  if (m_messages)
    m_messages->SetCustomerChangeAllocationTest({});
}

void OrderMessagesModule::OnOwnOrderApplied(DotOrder &order) {
  // Back-out orders carry a three-letter suffix and never move the ids.
  if (BasketOrListIdOf(order).size() == 2)
    m_ids.CheckMyBasketLiztID(&order);
}

void OrderMessagesModule::OnStrategyDoneNotice(const Strategy *, StrategyParent *parent, int state) {
  // The followers go along so that the notice can reach the blotter and the order windows through
  // the appliers' hooks.
  m_messages->OnStrategyDoneNotice(parent, state, m_followers);
}

} // namespace qel
