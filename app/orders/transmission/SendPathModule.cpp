/*
 * Wires the order transmission and the position updates into the document's modules. The
 * constructor makes the transmission with default settings, Configure replaces them, and Connect
 * builds the updates over the positions collection and offers both interfaces to later modules.
 * Connect has to find that collection before Updates() or a manual adjustment is used, since the
 * updates exist only from then on.
 */
#include "app/orders/transmission/SendPathModule.h"

#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityFacts.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

SendPathModule::SendPathModule(const SendPathRoles &roles)
    : m_links(roles.links), m_notices(roles.notices),
      m_transmission(std::make_unique<OrderTransmission>(roles, TransmissionSettings{})) {}

// The updates go first, the reverse of the order in which the two were made.
SendPathModule::~SendPathModule() {
  m_updates.reset();
  m_transmission.reset();
}

// The transmission exists from construction, so its settings can arrive before Connect; the flag
// is passed on only to updates already made.
void SendPathModule::Configure(TransmissionSettings settings, bool showTradesInCommGroup) {
  m_transmission->Configure(std::move(settings));
  if (m_updates)
    m_updates->SetShowTradesInCommGroup(showTradesInCommGroup);
}

ModuleDeclaration SendPathModule::Declare() const {
  return {.needs = Interfaces<CustomerPositionCollection>(),
          .optional = {},
          .offers = Interfaces<OrderTransmission, PositionAdjustments>()};
}

void SendPathModule::Connect(ModuleContext &context) {
  if (CustomerPositionCollection *positions = context.Find<CustomerPositionCollection>())
    m_updates.emplace(*positions, false);
  else
    BugOutLog(1, "doc", __LINE__, "SendPathModule: no positions module before the send path");
  context.Provide<OrderTransmission>(*m_transmission);
  context.Provide<PositionAdjustments>(*this);
}

bool SendPathModule::FormatMessageToRouter(const std::string &orderText, const std::string &branch,
                                           const std::string &symbol, const std::string &destination,
                                           DotOrder *original, bool modification, std::string &message, char &type,
                                           bool stingy) {
  // Without a facts source or a symbol the security is nullopt, and FindOrAdd is not called.
  SecurityFactsSource *facts = m_links.GetSecurityFacts();
  const std::optional<SecurityFacts> security =
      facts && !symbol.empty() ? facts->FindOrAdd(symbol, "QEL", 0) : std::nullopt;
  return m_transmission->FormatMessageToRouter(orderText, branch, symbol, destination, security, modification, message,
                                               type, original, stingy);
}

void SendPathModule::MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol,
                                                    int32_t quantity) {
  // The dialogs are fetched on each call and handed over before the adjustment runs.
  m_updates->SetDialogs(m_links.GetOrderEntryDialogs());
  m_updates->MakeCustomerPositionAdjustment(account, symbol, quantity, [this](const std::string &text) {
    m_notices.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  });
}

} // namespace qel
