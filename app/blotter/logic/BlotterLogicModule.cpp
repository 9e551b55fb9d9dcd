/*
 * Makes the order-action logic over the document's blotter host and publishes it through the
 * module context. Connect finds the host, builds the logic on its roles, provides that object
 * under two interfaces, then provides the module itself under two more, whose Logic() hands out
 * the same object.
 */
#include "app/blotter/logic/BlotterLogicModule.h"

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "libdov/log/BugOut.h"

namespace qel {

BlotterLogicModule::BlotterLogicModule() = default;
// Defined here, where olvBusinessLogic is a complete type; the header only forward-declares it,
// and the unique_ptr member needs the full type to delete it.
BlotterLogicModule::~BlotterLogicModule() = default;

ModuleDeclaration BlotterLogicModule::Declare() const {
  return {.needs = Interfaces<BlotterLogicHost>(),
          .optional = {},
          .offers = Interfaces<OrderRepricer, BlotterOperations, BlotterLogicModule, BlotterLogicSource>()};
}

void BlotterLogicModule::Connect(ModuleContext &context) {
  BlotterLogicHost *host = context.Find<BlotterLogicHost>();
  if (!host) {
    BugOutLog(2, "BlotterLogicModule", __LINE__, "BlotterLogicModule: no blotter host; no order repricer offered");
    return;
  }
  // Must come before the Provide calls, which dereference m_logic.
  m_logic = std::make_unique<olvBusinessLogic>(RolesOf(*host));
  context.Provide<OrderRepricer>(*m_logic);
  context.Provide<BlotterOperations>(*m_logic);
  context.Provide<BlotterLogicModule>(*this);
  context.Provide<BlotterLogicSource>(*this);
}

void BlotterLogicModule::TearDown() {}

} // namespace qel
