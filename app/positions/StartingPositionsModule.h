#pragma once
// The start-of-day positions and the account-symbol index they feed: the
// router's "<Position" elements, the adjustments made at the station and
// the positions still waiting for a price, which the pending-position timer
// (123) applies once their symbols have one.
#include <memory>

#include "app/foundation/DocumentModule.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/StartingPositions.h"

namespace qel {

class ApplierRole;
class RouterRole;
class SendRole;
class StationFactsRole;

class StartingPositionsModule final : public DocumentModule, public StartingPositionsSource {
public:
  // showTradesInCommGroup: "Positions"/"ShowTradesInCommGroup".
  explicit StartingPositionsModule(bool showTradesInCommGroup) : m_showTradesInCommGroup(showTradesInCommGroup) {}
  const char *Name() const override { return "Starting positions"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  AccountSymbolIndex &AccountSymbols() { return m_index; }
  // The collection may have been replaced since the last call.
  StartingPositions &Starting() override;

private:
  const bool m_showTradesInCommGroup;
  RouterRole *m_router = nullptr;
  SendRole *m_send = nullptr;
  ApplierRole *m_appliers = nullptr;
  StationFactsRole *m_station = nullptr;
  AccountSymbolIndex m_index;
  std::unique_ptr<StartingPositions> m_starting;
};

} // namespace qel
