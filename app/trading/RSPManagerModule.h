#pragma once
// The document's RSP quote desk: the manager of the quote requests, answering
// the appliers' quote-message hook ("S") and offering the windows its desk.
#include <memory>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/trading/RSPManager.h"

namespace qel {

class ApplierSlots;
class DeskBookSends;
class StationFactsRole;

class RSPManagerModule final : public DocumentModule, public RSPQuoteDesk, private RSPStation {
public:
  RSPManagerModule();
  ~RSPManagerModule() override;
  const char *Name() const override { return "RSP quotes"; }
  ModuleDeclaration Declare() const override;
  // Joins the appliers' hooks as the receiver of their quote messages.
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // RSPQuoteDesk
  std::string GetQuoteID() override { return m_manager.GetQuoteID(); }
  bool SendQuoteRequest(RSPInfoClient &client, const RSPSecurityFields &security, const std::string &quoteId) override {
    return m_manager.SendQuoteRequest(client, security, quoteId);
  }
  bool SendOrder(const std::string &destination, const RSPSecurityFields &security, const std::string &quoteId,
                 const std::string &onBehalfOf) override {
    return m_manager.SendOrder(destination, security, quoteId, onBehalfOf);
  }
  RSPManager &Manager() { return m_manager; }

private:
  class HookRelay;
  // RSPStation
  std::string LogonBranch() override;
  std::string TraderName() override;
  std::string StationId() override;
  int SendRspMessage(const RouterRspMessage &message) override;

  StationFactsRole *m_station = nullptr;
  DeskBookSends *m_sends = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  std::unique_ptr<HookRelay> m_relay;
  RSPManager m_manager{this};
};

} // namespace qel
