#pragma once
// The document's parent orders and spray routes: the parent-order manager
// with the slots it fills (the order model's parent access, the fan-out's
// parent links, the appliers' parent family, the order commands' parent
// answers) and the spray manager. Both are made and dropped at the
// document's named steps ("SprayManager", "MasterSlaveManager" and their
// ".Close"); the spray routes load again at "SprayManager.LoadRoutes".
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/MasterOrderLookup.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/trading/SprayManager.h"

namespace qel {

class ApplierRole;
class FoundationHost;
class MasterSlaveManager;
class OrderAppliers;
class OrderCommandHooks;
class TraderAccounts;
class OrderCommands;
class MainOrderBook;
class OrderHost;
class OrderTransmission;
class OrderUpdateSlots;
class ParentOrderAccessSlot;
class StationFactsRole;
class StationListsRole;
class ParentOrdersModule final : public DocumentModule,
                                 public ParentOrderManagerSource,
                                 public SprayManagerSource,
                                 public MasterOrderLookup {
public:
  ParentOrdersModule();
  ~ParentOrdersModule() override;
  ParentOrdersModule(const ParentOrdersModule &) = delete;
  ParentOrdersModule &operator=(const ParentOrdersModule &) = delete;

  const char *Name() const override { return "ParentOrders"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Null before the document's step makes them and after it drops them.
  MasterSlaveManager *Manager() override { return m_manager.get(); }
  SprayManager *Spray() override { return m_spray.get(); }
  // MasterOrderLookup: through the manager while it is made.
  MasterOrder *FindMasterOrder(const std::string &key) override;

private:
  class Adapters;
  void MakeManager();
  void DropManager();

  // Found at connect; the modules offering them are connected before this
  // one and outlive it.
  struct Parts {
    ApplierRole *appliers = nullptr;
    OrderCommands *commands = nullptr;
    TraderAccounts *commandHost = nullptr;
    OrderCommandHooks *commandHooks = nullptr;
    StationFactsRole *station = nullptr;
    StationListsRole *lists = nullptr;
    OrderHost *orders = nullptr;
    ParentOrderAccessSlot *access = nullptr;
    OrderUpdateSlots *slots = nullptr;
    OrderAppliers *orderAppliers = nullptr;
    OrderTransmission *transmission = nullptr;
    FoundationHost *foundation = nullptr;
    MainOrderBook *desk = nullptr;
  };
  Parts m_parts;
  std::unique_ptr<SprayManager> m_spray;
  std::unique_ptr<Adapters> m_adapters;
  std::unique_ptr<MasterSlaveManager> m_manager;
};

} // namespace qel
