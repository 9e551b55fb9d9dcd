/*
 * Builds two separate order collections and one notice collection on the same host, then publishes
 * this one desk object to the module context under three interfaces.
 */
#include "app/orders/OrderDesk.h"

#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrderCollection.h"

namespace qel {

OrderDesk::OrderDesk(OrderHost &host)
    : m_mainOrders(std::make_unique<DotOrderCollectionImpl>(host)),
      m_deskBookOrders(std::make_unique<DotOrderCollectionImpl>(host)),
      m_notices(std::make_unique<DotNoticeCollectionImpl>(host)) {}

ModuleDeclaration OrderDesk::Declare() const {
  return {.needs = {}, .optional = {}, .offers = Interfaces<OrderDesk, MainOrderBook, DeskBookOrderBook>()};
}

// Declare lists the same three interfaces as offers, so a change to one list needs the same change
// in the other.
void OrderDesk::Connect(ModuleContext &context) {
  context.Provide<OrderDesk>(*this);
  context.Provide<MainOrderBook>(*this);
  context.Provide<DeskBookOrderBook>(*this);
}

// The notices go first: they name orders of the collections.
OrderDesk::~OrderDesk() {
  m_notices.reset();
  m_deskBookOrders.reset();
  m_mainOrders.reset();
}

} // namespace qel
