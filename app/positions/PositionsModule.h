#pragma once
// The positions of the accounts and groups as one of the document's modules:
// it owns the collection and offers it to the modules after it (the send
// path moves positions with the orders it sends).
#include <cstdint>
#include <memory>

#include "app/foundation/DocumentModule.h"
#include "app/positions/CustomerPosition.h"

namespace qel {

class PositionHost;

// What the positions take of the document's settings (read once, through
// its settings table).
struct PositionSettings {
  bool showAllocations = false;       // "PLWindow" "ShowAllocations"
  bool costOfPositionEnabled = false; // "PLWindow" "CostOfPositionEnabled"
  int32_t creditLimitPercent = 80;    // "Input" "CreditLimitPercent", 80..100
};

class PositionsModule final : public DocumentModule {
public:
  // The host is the document's side of the positions; the module keeps it
  // as long as the collection.
  explicit PositionsModule(std::unique_ptr<PositionHost> host);
  ~PositionsModule() override;
  PositionsModule(const PositionsModule &) = delete;
  PositionsModule &operator=(const PositionsModule &) = delete;

  const char *Name() const override { return "positions"; }
  ModuleDeclaration Declare() const override;
  void Configure(const PositionSettings &settings) { m_settings = settings; }
  void Connect(ModuleContext &context) override;

  const PositionSettings &Settings() const { return m_settings; }
  // The share of a credit limit at which the positions warn.
  double WarningShare() const { return m_settings.creditLimitPercent / 100.0; }
  CustomerPositionCollection &Positions() { return *m_positions; }

private:
  PositionSettings m_settings;
  std::unique_ptr<PositionHost> m_host;
  std::unique_ptr<CustomerPositionCollection> m_positions;
};

} // namespace qel
