#pragma once
// The document's script object and what it answers the object: the script
// switch ("ScriptAPI"/"Enable", off unless set), the quiet account check,
// the route, the station's facts, the queue of script orders (the credit
// session's batch) and the positions file. The socket bridge finds the
// object here.
#include <memory>
#include <string>

#include "app/automation/script/ScriptHost.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class AccountChecks;
class CScriptAPI;
class CreditCheckBatchQueue;
class CreditSessionLink;
class FoundationHost;
class OrderAppliers;
class PositionsFileSave;
class StationAppliers;
class StationFactsRole;
struct TraderRights;

class ScriptModule final : public DocumentModule, public ScriptHost {
public:
  // defaultToLocated: "Input"/"DefaultToLocated" as the send path read it.
  explicit ScriptModule(bool defaultToLocated);
  ~ScriptModule() override;
  ScriptModule(const ScriptModule &) = delete;
  ScriptModule &operator=(const ScriptModule &) = delete;

  const char *Name() const override { return "Script"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  CScriptAPI &Script() { return *m_script; }

  // --- ScriptHost
  bool IsScriptApiEnabled() override { return m_enabled; }
  bool CheckPermissionToTrade(const std::string &account) override;
  std::string NormalizePrice(const std::string &text) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override;
  ScriptStation Station() override;
  int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                             const std::string &symbol) override;
  bool CanTradeAccount(const std::string &account) override;
  std::optional<ScriptCustomer> FindOrAddKtwCustomer(const std::string &account) override;
  bool QueueOrder(const NewOrderRequest &request, const std::string &destination) override;
  int SavePositions(const std::string &file, std::string &error) override;
  void NoticeRefusal(const std::string &text) override;

private:
  const bool m_defaultToLocated;
  bool m_enabled = false;
  // Found at connect; their modules are connected before this one.
  StationFactsRole *m_station = nullptr;
  AccountChecks *m_checks = nullptr;
  OrderAppliers *m_appliers = nullptr;
  StationAppliers *m_notices = nullptr;
  CreditSessionLink *m_creditLink = nullptr;
  const TraderRights *m_rights = nullptr;
  FoundationHost *m_foundation = nullptr;
  CreditCheckBatchQueue *m_credit = nullptr;
  PositionsFileSave *m_positionFile = nullptr;
  std::unique_ptr<CScriptAPI> m_script;
};

} // namespace qel
