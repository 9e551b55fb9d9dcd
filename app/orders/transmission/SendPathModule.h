#pragma once
// The send path as one of the document's modules: the order transmission
// with its steps, and what moves positions with the orders it sends. It
// finds the positions through the context and offers the transmission to
// the modules after it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PositionAdjustments.h"
#include "app/orders/transmission/PositionUpdates.h"

namespace qel {

class SendPathModule final : public DocumentModule, public PositionAdjustments {
public:
  // The roles are the document's side of the send path; they outlive the
  // module.
  explicit SendPathModule(const SendPathRoles &roles);
  ~SendPathModule() override;
  SendPathModule(const SendPathModule &) = delete;
  SendPathModule &operator=(const SendPathModule &) = delete;

  const char *Name() const override { return "send path"; }
  ModuleDeclaration Declare() const override;
  // The settings, read once when the document is built.
  void Configure(TransmissionSettings settings, bool showTradesInCommGroup);
  void Connect(ModuleContext &context) override;

  OrderTransmission &Transmission() { return *m_transmission; }
  // Made at connect, over the positions module's collection.
  PositionUpdates &Updates() { return *m_updates; }
  // The order text as the router takes it, with the host's snapshot of the
  // symbol's security (none without a symbol).
  bool FormatMessageToRouter(const std::string &orderText, const std::string &branch, const std::string &symbol,
                             const std::string &destination, DotOrder *original, bool modification,
                             std::string &message, char &type, bool stingy);
  // A manual position adjustment with the host's order-entry dialogs; a
  // refusal is shown in the host's box.
  void MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol, int32_t quantity) override;

private:
  SendPathLinks &m_links;
  UserNotices &m_notices;
  std::unique_ptr<OrderTransmission> m_transmission;
  std::optional<PositionUpdates> m_updates;
};

} // namespace qel
