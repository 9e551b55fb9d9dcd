/*
 * Puts the positions collection on offer to the other modules and feeds it from the router. The
 * constructor builds the collection over the host, Declare announces it, and Connect publishes it
 * and passes two kinds of router text to its parsers.
 */
#include "app/positions/PositionsModule.h"

#include <string>

#include "app/positions/PositionHost.h"

namespace qel {

// The host must not be null, since the collection is built on a reference to it; m_host is
// declared first, so it is already set here.
PositionsModule::PositionsModule(std::unique_ptr<PositionHost> host)
    : m_host(std::move(host)), m_positions(std::make_unique<CustomerPositionCollection>(*m_host)) {}

// The collection goes before its host.
PositionsModule::~PositionsModule() { m_positions.reset(); }

ModuleDeclaration PositionsModule::Declare() const {
  return {.needs = {}, .optional = {}, .offers = Interfaces<CustomerPositionCollection>()};
}

void PositionsModule::Connect(ModuleContext &context) {
  context.Provide<CustomerPositionCollection>(*m_positions);
  // The router's credit limits and sell-quantity limits of the accounts.
  CustomerPositionCollection &positions = *m_positions;
  // Both handlers hold a reference to the collection, so they must not run once this module is
  // destroyed.
  context.AddRouterElement(
      {.prefix = "<CreditLimit ", .name = "CreditLimit", .handler = [&positions](const RouterMessage &m) {
         positions.ParseCreditLimit(std::string(m.full));
         return true;
       }});
  context.AddRouterElement(
      {.prefix = "<SellQtyLimitChang", .name = "SellQtyLimitChange", .handler = [&positions](const RouterMessage &m) {
         positions.ParseSellQtyLimitChange(std::string(m.full));
         return true;
       }});
}

} // namespace qel
