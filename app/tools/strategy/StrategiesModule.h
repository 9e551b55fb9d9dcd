#pragma once
// The strategy engine in the document: the module makes the strategy manager
// and the template manager when the document reaches their start-up steps
// ("StrategyManager", "StrategyTemplates"), hands the manager the router's
// "<Strategy_" elements, and tears both down with the document (strategies
// first, their templates after). Nothing is made again after the teardown.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/HotKeyOrderChoices.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManagerSource.h"

namespace dov {
class HomeOffice;
}

namespace qel {

class StrategyManager;
class StrategyMachineProbe;
class StrategyTemplateManager;

// What the document lends the strategy engine: the engine's port over the
// document's modules, and the slots through which the document's new orders,
// hot keys and commands reach the managers.
class StrategyDocumentSide {
public:
  virtual ~StrategyDocumentSide() = default;
  // The engine's port; it lives as long as the side.
  virtual StrategyHost &Host() = 0;
  // What Connect finds and offers (the module adds itself).
  virtual ModuleDeclaration Declare() const { return {}; }
  // Finds the document's parts in the context; called first as the module
  // connects.
  virtual void Connect(ModuleContext &context) = 0;
  // Finds what modules connected later offer (the declaration's late
  // interfaces), once every module has connected.
  virtual void HandOver(const ModuleContext & /*context*/) {}
  // The managers the document's slots reach: set as each is made, both null
  // at teardown, after which nothing reaches them.
  virtual void Attach(StrategyManager *manager, StrategyTemplateManager *templates) = 0;
  // The program's upload service, for the support desk's log requests; the
  // service outlives the side. Without one, such requests are refused.
  virtual void SetUploadService(dov::HomeOffice * /*uploads*/) {}
  // The frame's strategy windows (not owned; null: none). Until set, what
  // the engine asks to be shown is only logged.
  virtual void SetWindowOpener(StrategyWindowOpener * /*opener*/) {}
  virtual bool HasWindowOpener() const { return false; }
  // The document's driver orders by name, kept by its strategy commands
  // (none: no strategy finds a driver).
  virtual void SetDriverOrders(std::function<MasterOrder *(const std::string &name)> /*find*/) {}
  // The machine whose memory, processor and disk the strategies weigh (not
  // owned; null: this machine's own). A test day hands a steady one, so that
  // what the engine does does not hang on the load of the machine it runs on.
  virtual void UseMachineProbe(StrategyMachineProbe *probe) = 0;
};

class StrategiesModule final : public DocumentModule,
                               public StrategyManagerSource,
                               public StrategyWindowsSlot,
                               public StrategyTemplateSource,
                               public StrategyTemplateChoices {
public:
  // The template folder below the working folder.
  static constexpr const char *kTemplateFolder = "StrategyTemplates/";

  explicit StrategiesModule(std::unique_ptr<StrategyDocumentSide> side);
  ~StrategiesModule() override;
  StrategiesModule(const StrategiesModule &) = delete;
  StrategiesModule &operator=(const StrategiesModule &) = delete;

  const char *Name() const override { return "Strategies"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override { m_side->HandOver(context); }
  void OnStartupStep(StartupStep step) override;
  void OnStrategyDestinations(const std::string &marketOnOpen, const std::string &marketOnClose) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Null before their steps and after the teardown.
  StrategyManager *Manager() override { return m_manager.get(); }
  StrategyTemplateManager *Templates() override { return m_templates.get(); }
  StrategyDocumentSide &Side() { return *m_side; }
  void SetWindowOpener(StrategyWindowOpener *opener) override { m_side->SetWindowOpener(opener); }
  bool HasWindowOpener() const override { return m_side->HasWindowOpener(); }
  // StrategyTemplateChoices: the loaded templates a hot key may name (none
  // before their step).
  std::vector<StrategyTemplateInfo> StrategyTemplates() override;
  bool HideAwayBranchStrategies() override;

private:
  void MakeManager();
  void MakeTemplates(std::string_view folder);
  void Drop();

  std::unique_ptr<StrategyDocumentSide> m_side;
  // Declared before the manager: the templates go after the strategies.
  std::unique_ptr<StrategyTemplateManager> m_templates;
  std::unique_ptr<StrategyManager> m_manager;
  bool m_tornDown = false;
};

} // namespace qel
