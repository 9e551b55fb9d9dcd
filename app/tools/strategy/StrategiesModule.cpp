#include "app/tools/strategy/StrategiesModule.h"

#include <exception>

#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kStrategiesModuleSource = "StrategiesModule";
} // namespace

StrategiesModule::StrategiesModule(std::unique_ptr<StrategyDocumentSide> side) : m_side(std::move(side)) {}

StrategiesModule::~StrategiesModule() { Drop(); }

ModuleDeclaration StrategiesModule::Declare() const {
  ModuleDeclaration declaration = m_side->Declare();
  declaration.offers.emplace_back(typeid(StrategiesModule));
  declaration.offers.emplace_back(typeid(StrategyManagerSource));
  declaration.offers.emplace_back(typeid(StrategyWindowsSlot));
  declaration.offers.emplace_back(typeid(StrategyTemplateSource));
  declaration.offers.emplace_back(typeid(StrategyTemplateChoices));
  return declaration;
}

void StrategiesModule::Connect(ModuleContext &context) {
  m_side->Connect(context);
  // The modules that attach strategies to parent orders ask for the manager
  // at use: it is made at a later start-up step.
  context.Provide<StrategiesModule>(*this);
  context.Provide<StrategyManagerSource>(*this);
  context.Provide<StrategyWindowsSlot>(*this);
  context.Provide<StrategyTemplateSource>(*this);
  context.Provide<StrategyTemplateChoices>(*this);
  // The router's strategy messages of other stations; the manager's answer
  // is not the router's business. Before the manager is made (and after it
  // is gone) the element is not taken, as in a build without strategies.
  context.AddRouterElement({.prefix = "<Strategy_", .name = "Strategy_", .handler = [this](const RouterMessage &m) {
                              if (!m_manager)
                                return false;
                              // A handler of a router message never takes
                              // the station down.
                              try {
                                (void)m_manager->OnRecvMessageTypeX(std::string(m.full));
                              } catch (const std::exception &e) {
                                BugOutLog(1, kStrategiesModuleSource, __LINE__,
                                          "StrategiesModule::OnRecvMessageTypeX() !!!Catch!!! %s", e.what());
                              }
                              return true;
                            }});
}

void StrategiesModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kStrategyManager) {
    MakeManager();
  } else if (step == StartupStep::kStrategyTemplates) {
    // The templates live below the working folder whatever folder the
    // document keeps its other files in.
    MakeTemplates(kTemplateFolder);
  }
}

void StrategiesModule::OnStrategyDestinations(const std::string &marketOnOpen, const std::string &marketOnClose) {
  if (!m_manager)
    return;
  m_manager->SetOtcMarketOnOpenDest(marketOnOpen);
  m_manager->SetOtcMarketOnCloseDest(marketOnClose);
}

void StrategiesModule::OnClose(ClosingPart part) {
  // The document closes the templates first; the strategies may still name
  // them, so both go together, strategies first.
  if (part == ClosingPart::kStrategyTemplates || part == ClosingPart::kStrategyManager)
    Drop();
}

void StrategiesModule::TearDown() {
  Drop();
  m_tornDown = true;
}

void StrategiesModule::MakeManager() {
  if (m_manager || m_tornDown)
    return;
  m_manager = std::make_unique<StrategyManager>(RolesOf(m_side->Host()));
  m_side->Attach(m_manager.get(), m_templates.get());
}

void StrategiesModule::MakeTemplates(std::string_view folder) {
  if (m_templates || m_tornDown)
    return;
  if (!m_manager) {
    BugOutLog(1, kStrategiesModuleSource, __LINE__,
              "StrategiesModule::MakeTemplates() no strategy manager; templates not loaded");
    return;
  }
  m_templates = std::make_unique<StrategyTemplateManager>(m_manager.get(), std::string(folder));
  m_manager->SetTemplateManager(m_templates.get());
  m_side->Attach(m_manager.get(), m_templates.get());
  m_templates->LoadAllTemplates();
}

void StrategiesModule::Drop() {
  if (!m_manager && !m_templates)
    return;
  // Nothing reaches the managers from here on.
  m_side->Attach(nullptr, nullptr);
  if (m_manager) {
    m_manager->DestroyMembers();
    m_manager->SetTemplateManager(nullptr);
    m_manager.reset();
  }
  m_templates.reset();
}

std::vector<StrategyTemplateChoices::StrategyTemplateInfo> StrategiesModule::StrategyTemplates() {
  std::vector<StrategyTemplateInfo> infos;
  if (!m_templates)
    return infos;
  for (const std::unique_ptr<StrategyTemplate> &strategy : m_templates->Templates()) {
    if (!strategy)
      continue;
    infos.push_back(StrategyTemplateInfo{
        .name = strategy->GetName(), .className = strategy->GetClassName(), .authoredBy = strategy->GetAuthoredBy()});
  }
  return infos;
}

bool StrategiesModule::HideAwayBranchStrategies() { return m_templates && m_templates->GetHideAwayBranchStrategies(); }

} // namespace qel
