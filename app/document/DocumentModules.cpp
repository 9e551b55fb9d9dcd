#include "app/document/DocumentModules.h"

#include <exception>

#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kDocumentModulesSource = "DocumentModules";
} // namespace

DocumentModules::~DocumentModules() { TearDown(); }

void DocumentModules::AddModule(std::unique_ptr<DocumentModule> module) {
  DocumentModule &added = *module;
  m_modules.push_back(std::move(module));
  m_connecting = added.Name();
  added.Connect(*this);
  m_connecting = nullptr;
  BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::Add() %s", added.Name());
  if (m_handedOver)
    HandOver();
}

void DocumentModules::HandOver() {
  m_handedOver = true;
  for (const auto &module : m_modules)
    module->HandOver(*this);
}

void DocumentModules::Logon() {
  for (const auto &module : m_modules)
    module->Logon();
}

void DocumentModules::TearDown() {
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
    (*it)->TearDown();
  // What the modules registered points into them.
  m_timers.clear();
  m_commands.clear();
  m_elements = RouterElementTable();
  m_services.clear();
  m_handedOver = false;
  while (!m_modules.empty()) {
    BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::TearDown() %s", m_modules.back()->Name());
    m_modules.pop_back();
  }
}

bool DocumentModules::OnTimer(uintptr_t id) {
  auto it = m_timers.find(id);
  if (it == m_timers.end())
    return false;
  // A timer handler never takes the station down, nor keeps the next module
  // on the same beat from its tick.
  for (const std::function<void()> &tick : it->second) {
    try {
      tick();
    } catch (const std::exception &e) {
      BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::OnTimer() !!!Catch!!! timer %lu: %s",
                static_cast<unsigned long>(id), e.what());
    } catch (...) {
      BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::OnTimer() !!!Catch!!! timer %lu",
                static_cast<unsigned long>(id));
    }
  }
  return true;
}

bool DocumentModules::OnCommand(int id) {
  auto it = m_commands.find(id);
  if (it == m_commands.end())
    return false;
  if (it->second.handler)
    it->second.handler();
  return true;
}

std::vector<int> DocumentModules::CommandIds() const {
  std::vector<int> ids;
  ids.reserve(m_commands.size());
  for (const auto &[id, command] : m_commands)
    ids.push_back(id);
  return ids;
}

bool DocumentModules::IsCommandEnabled(int id) const {
  auto it = m_commands.find(id);
  return it == m_commands.end() || !it->second.enabled || it->second.enabled();
}

std::vector<std::string> DocumentModules::Names() const {
  std::vector<std::string> names;
  for (const auto &module : m_modules)
    names.emplace_back(module->Name());
  return names;
}

void DocumentModules::AddTimer(uintptr_t id, std::function<void()> tick) {
  // Several areas work on one beat of the document (the 250-ms timer saves
  // bench files and list files): each module on an id is ticked in turn.
  m_timers[id].push_back(std::move(tick));
}

void DocumentModules::AddCommand(int id, std::function<void()> handler, std::function<bool()> enabled) {
  if (!m_commands.emplace(id, Command{std::move(handler), std::move(enabled)}).second)
    BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::AddCommand() command %d is taken; %s not added",
              id, m_connecting ? m_connecting : "");
}

void DocumentModules::ProvideService(std::type_index type, void *service) {
  if (!m_services.emplace(type, service).second) {
    BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::Provide() %s offered an interface offered before",
              m_connecting ? m_connecting : "");
    return;
  }
  // An interface offered outside a connect (a test's stand-in) reaches the
  // modules handed over before it.
  if (m_handedOver && !m_connecting)
    HandOver();
}

void *DocumentModules::FindService(std::type_index type) const {
  auto it = m_services.find(type);
  return it == m_services.end() ? nullptr : it->second;
}

void DocumentModules::RunStep(std::string_view step, std::string_view value) {
  for (const std::unique_ptr<DocumentModule> &module : m_modules)
    module->OnStep(step, value);
}

} // namespace qel
