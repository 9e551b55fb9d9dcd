/*
 * Makes one conditional order manager when the document connects, publishes it as a service, feeds
 * it the router's echoes and destroys it at teardown. The document's side connects first, because
 * the manager is built on it, and is handed the finished manager last. A Connect after teardown
 * still reaches the side but makes no manager and adds no router row.
 */
#include "app/orders/conditional/ConditionalOrdersModule.h"

#include <utility>

#include "app/orders/conditional/ConditionalOrderManager.h"

namespace qel {

ConditionalOrdersModule::ConditionalOrdersModule(std::unique_ptr<ConditionalOrderDocumentSide> side)
    : m_side(std::move(side)) {}

ConditionalOrdersModule::~ConditionalOrdersModule() { TearDown(); }

ModuleDeclaration ConditionalOrdersModule::Declare() const {
  ModuleDeclaration declaration = m_side->Declare();
  declaration.offers.emplace_back(typeid(ConditionalOrderManager));
  return declaration;
}

void ConditionalOrdersModule::Connect(ModuleContext &context) {
  m_side->Connect(context);
  if (m_tornDown || m_manager)
    return;
  m_manager = std::make_unique<ConditionalOrderManager>(*m_side);
  context.Provide<ConditionalOrderManager>(*m_manager);
  // The echoes the router sends back; one naming no live order (a replay of
  // an earlier run) is left as it is.
  context.AddRouterElement(
      {.prefix = "<Conditional", .name = "Conditional", .handler = [this](const RouterMessage &message) {
         if (m_manager)
           m_manager->ReadEchoMessage(message.full, &message.header);
         return true;
       }});
  m_side->Attach(m_manager.get());
}

void ConditionalOrdersModule::HandOver(const ModuleContext &context) {
  if (!m_tornDown)
    m_side->HandOver(context);
}

void ConditionalOrdersModule::TearDown() {
  if (m_tornDown)
    return;
  m_tornDown = true;
  // The side lets go of its pointer before the manager is destroyed, so it is never left holding a
  // dead one.
  if (m_side)
    m_side->Attach(nullptr);
  m_manager.reset();
}

} // namespace qel
