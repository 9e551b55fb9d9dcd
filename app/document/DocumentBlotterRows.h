#pragma once
// The blotter's rows under the document: the registry of every order's row,
// fed with each new order of the day (the appliers' new-order path) and each
// applied change (the order-update fan-out), laid out on the document's
// 250-ms timer. Without a view it runs headless; the view takes the same
// registry when it lands.
#include <memory>

#include "app/blotter/BlotterPorts.h"
#include "app/document/OrderUpdateSlots.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class CommandsModule;
class RouterRole;
class olvItemManager;

class DocumentBlotterRows final : public DocumentModule, public BlotterDocument, public BlotterOrderFollower {
public:
  // settings: the colours and extra fields (ReadBlotterSettings); the
  // auto-moves and the refresh rate are taken from the document's settings
  // at Connect. factory: the row kinds; none gives the plain kinds.
  explicit DocumentBlotterRows(BlotterSettings settings, std::unique_ptr<olvItemFactory> factory = nullptr);
  ~DocumentBlotterRows() override;
  const char *Name() const override { return "BlotterRows"; }
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // --- BlotterDocument
  bool IsStartUpMode() override;
  bool IsMyCustomer(const std::string &account) override;
  bool IsMyAllocationAccount(const std::string &account) override;

  // --- BlotterOrderFollower: nothing thrown leaves them.
  void AddOrder(DotOrder &order) override;
  // Refreshes the order's row (made when it has none) and tests it again
  // against the column filters and the account filter.
  void OnOrderUpdate(DotOrder &order) override;

  // Null before Connect and after TearDown.
  olvItemManager *Manager() const { return m_manager.get(); }

private:
  BlotterSettings m_settings;
  std::unique_ptr<olvItemFactory> m_factory;
  std::unique_ptr<olvItemManager> m_manager;
  RouterRole *m_router = nullptr;
  CommandsModule *m_commands = nullptr;
  OrderUpdateSlots *m_slots = nullptr;
};

} // namespace qel
