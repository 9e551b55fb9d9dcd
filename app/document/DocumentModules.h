#pragma once
// The document's modules in their start-up order, and what they registered:
// the interfaces they offer each other, their timers and their commands.
// Modules are added once, connected in the order added, and torn down and
// freed in reverse.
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

class DocumentModules final : public ModuleContext {
public:
  DocumentModules() = default;
  ~DocumentModules() override;
  DocumentModules(const DocumentModules &) = delete;
  DocumentModules &operator=(const DocumentModules &) = delete;

  // Adds and connects the module; its reference back for the document's
  // accessors.
  template <typename Module> Module &Add(std::unique_ptr<Module> module) {
    Module &added = *module;
    AddModule(std::move(module));
    return added;
  }
  // Once every module is added: each module's hand-over (DocumentModule::
  // HandOver). From then on a module added, an interface offered or a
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

  // Hands every module, in start-up order, a named step of the document's
  // start-up or teardown (DocumentModule::OnStep).
  void RunStep(std::string_view step, std::string_view value = {});

  // Puts service in the place of the interface a module offered (a test
  // standing in for one part of a module, such as the option analytics).
  template <typename Interface> void Replace(Interface &service) {
    m_services[typeid(Interface)] = &service;
    if (m_handedOver)
      HandOver();
  }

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
  void AddModule(std::unique_ptr<DocumentModule> module);
  void ProvideService(std::type_index type, void *service) override;
  void *FindService(std::type_index type) const override;

  std::vector<std::unique_ptr<DocumentModule>> m_modules;
  std::map<std::type_index, void *> m_services;
  // Each id ticks the modules that registered it, in start-up order.
  std::map<uintptr_t, std::vector<std::function<void()>>> m_timers;
  std::map<int, Command> m_commands;
  RouterElementTable m_elements;
  const char *m_connecting = nullptr;
  bool m_handedOver = false;
};

} // namespace qel
