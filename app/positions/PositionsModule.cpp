#include "app/positions/PositionsModule.h"

#include "app/positions/PositionHost.h"

namespace qel {

PositionsModule::PositionsModule(std::unique_ptr<PositionHost> host)
    : m_host(std::move(host)), m_positions(std::make_unique<CustomerPositionCollection>(*m_host)) {}

// The collection goes before its host.
PositionsModule::~PositionsModule() { m_positions.reset(); }

void PositionsModule::Connect(ModuleContext &context) { context.Provide<CustomerPositionCollection>(*m_positions); }

} // namespace qel
