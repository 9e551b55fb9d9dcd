#pragma once
// Pairs: the document's pairs engine over what the document lends it,
// made at the start-up steps "ArbTemplates" (the templates read once from
// the settings file) and "Arbs" (the collection with its 3-second timer),
// recounted at "EndStartupMode", and let go at their ".Close" steps. The
// module hands the engine to the order-update fan-out (orders whose group id
// begins "A"), the account changes of groups, the stock feed (its pause of
// active pairs), the base currency switch and the frame's exit check, and
// answers the commands "&Stop All My Pairs" (20422), "Pause &All My Pairs"
// (20423) and "&Unpause All My Pairs" (20424), enabled while the collection
// holds a pair.
#include <memory>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/tools/pairs/ArbCollectionSource.h"
#include "app/tools/pairs/PairEngineSource.h"

namespace qel {

class ApplierSlots;
class OrderAppliers;
class BaseCurrencyPairsSlot;
class GroupAccountsBook;
class DocumentPairHost;
class DocumentPairs;
class OrderUpdateSlots;
class QuoteFeedHooks;

inline constexpr int kCmdStopAllMyPairs = 20422;
inline constexpr int kCmdPauseAllMyPairs = 20423;
inline constexpr int kCmdUnpauseAllMyPairs = 20424;

class PairsModule final : public DocumentModule, public PairEngineSource, public ArbCollectionSource {
public:
  PairsModule();
  ~PairsModule() override;
  PairsModule(const PairsModule &) = delete;
  PairsModule &operator=(const PairsModule &) = delete;
  const char *Name() const override { return "Pairs"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Null before the module is connected.
  DocumentPairs *Engine() override { return m_engine.get(); }
  ArbCollection *Arbs() override;
  DocumentPairHost *Host() { return m_host.get(); }

private:
  // Hands the engine's forms to the modules that reach the pairs, or takes
  // back those still handed (off).
  void InstallPorts(bool on);

  // The modules connected before this one; they outlive it.
  OrderUpdateSlots *m_slots = nullptr;
  GroupAccountsBook *m_customers = nullptr;
  OrderAppliers *m_appliers = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  QuoteFeedHooks *m_quotes = nullptr;
  BaseCurrencyPairsSlot *m_baseCurrency = nullptr;
  std::unique_ptr<DocumentPairHost> m_host;
  std::unique_ptr<DocumentPairs> m_engine;
  bool m_tornDown = false;
};

} // namespace qel
