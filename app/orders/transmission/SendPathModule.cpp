#include "app/orders/transmission/SendPathModule.h"

#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/BugOut.h"

namespace qel {

SendPathModule::SendPathModule(std::unique_ptr<TransmissionHost> host)
    : m_host(std::move(host)), m_transmission(std::make_unique<OrderTransmission>(*m_host, TransmissionSettings{})) {}

// The transmission goes before its host.
SendPathModule::~SendPathModule() {
  m_updates.reset();
  m_transmission.reset();
}

void SendPathModule::Configure(TransmissionSettings settings, bool showTradesInCommGroup) {
  m_transmission->Configure(std::move(settings));
  if (m_updates)
    m_updates->SetShowTradesInCommGroup(showTradesInCommGroup);
}

void SendPathModule::Connect(ModuleContext &context) {
  if (CustomerPositionCollection *positions = context.Find<CustomerPositionCollection>())
    m_updates.emplace(*positions, false);
  else
    BugOutLog(1, "doc", __LINE__, "SendPathModule: no positions module before the send path");
  context.Provide<OrderTransmission>(*m_transmission);
}

} // namespace qel
