#pragma once
// The document's modules in their start-up order, and what they registered:
// the interfaces they offer each other, their timers and their commands.
// Modules are added once in a written order and connected together: each
// after the modules that offer what it declared it needs (the written order
// where the declarations leave it free); torn down and freed in reverse of
// that order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/document/RouterElementTable.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

// The step's name in the trace.
const char *StepName(StartupStep step);
const char *StepName(FilesStep step);
const char *StepName(ClosingPart part);

class DocumentModules final : public ModuleContext {
public:
  DocumentModules() = default;
  ~DocumentModules() override;
  DocumentModules(const DocumentModules &) = delete;
  DocumentModules &operator=(const DocumentModules &) = delete;

  // Adds the module, connected by Connect() (or at once when added after
  // it); its reference back for the document's accessors.
  template <typename Module> Module &Add(std::unique_ptr<Module> module) {
    Module &added = *module;
    AddModule(std::move(module));
    return added;
  }
  // Connects the modules added so far in the order their declarations give.
  // False, with nothing connected, when their needs go round in a circle.
  bool Connect();
  // Once every module is connected: each module's hand-over (DocumentModule::
  // HandOver). From then on a module connected, an interface offered or a
  // stand-in put in place hands every module over again.
  void HandOver();
  void Logon();
  // Tears every module down, last first, then frees them, last first
  // (idempotent).
  void TearDown();

  // False when no module answers the timer or the command.
  bool OnTimer(uintptr_t id);
  bool OnCommand(int id);
  // True for a command no module answers (the frame decides).
  bool IsCommandEnabled(int id) const;
  // The commands some module answers, in id order.
  std::vector<int> CommandIds() const;

  // Hands every module, in start-up order, a step of the document's start-up
  // or teardown (DocumentModule's hooks).
  void RunStep(StartupStep step);
  void RunStep(FilesStep step, const std::string &folder);
  void SetBenchDays(int days);
  void SetStrategyDestinations(const std::string &marketOnOpen, const std::string &marketOnClose);
  void Close(ClosingPart part);

  // One module of the graph: its class, its declaration by interface name.
  struct GraphRow {
    std::string module;
    std::vector<std::string> needs;
    std::vector<std::string> optional;
    std::vector<std::string> offers;
  };
  // The connected modules in their order.
  std::vector<GraphRow> Graph() const;
  // What a module did in Connect that its declaration does not say
  // ("Module finds Interface", "Module offers Interface"), and a declared
  // offer the module did not make.
  const std::vector<std::string> &Undeclared() const { return m_undeclared; }

  // Puts service in the place of the interface a module offered (a test
  // standing in for one part of a module, such as the option analytics).
  template <typename Interface> void Replace(Interface &service) {
    m_services[typeid(Interface)] = &service;
    if (m_handedOver)
      HandOver();
  }

  // The interface offered under the type, found by type (the window side
  // resolves the roles its areas and windows declare this way); null when no
  // module offers it. Not a module's find: nothing is logged as undeclared.
  void *Offered(std::type_index type) const;

  // The modules' names in start-up order.
  std::vector<std::string> Names() const;

  void AddTimer(uintptr_t id, std::function<void()> tick) override;
  void AddCommand(int id, std::function<void()> handler, std::function<bool()> enabled) override;
  void AddRouterElement(RouterElementRow row) override { m_elements.Add(std::move(row)); }
  void AddRouterLine(char kind, std::function<void(const RouterMessage &message)> handler) override {
    m_elements.AddLine(kind, std::move(handler));
  }
  // The element rows the modules added, for the router intake.
  const RouterElementTable &Elements() const { return m_elements; }

private:
  struct Command {
    std::function<void()> handler;
    std::function<bool()> enabled;
  };
  struct Entry {
    std::unique_ptr<DocumentModule> module;
    ModuleDeclaration declaration;
  };
  void AddModule(std::unique_ptr<DocumentModule> module);
  void ConnectOne(Entry &entry);
  void ProvideService(std::type_index type, void *service) override;
  void *FindService(std::type_index type) const override;

  // Connected, in their order.
  std::vector<Entry> m_modules;
  // Added, waiting for Connect().
  std::vector<Entry> m_waiting;
  bool m_connected = false;
  mutable std::vector<std::string> m_undeclared;
  const Entry *m_connectingEntry = nullptr;
  std::map<std::type_index, void *> m_services;
  // Each id ticks the modules that registered it, in start-up order.
  std::map<uintptr_t, std::vector<std::function<void()>>> m_timers;
  std::map<int, Command> m_commands;
  RouterElementTable m_elements;
  const char *m_connecting = nullptr;
  bool m_handedOver = false;
};

} // namespace qel
