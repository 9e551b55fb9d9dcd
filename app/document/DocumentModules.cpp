/*
 * Runs a set of modules through one life: added, connected in dependency order, handed over,
 * stepped, torn down. Each module's declaration of what it needs and offers is read once on
 * adding; Connect() sorts the waiting entries by it and moves them into m_modules, whose order
 * later calls follow, with TearDown() going backwards. While a module connects, m_connecting and
 * m_connectingEntry mark it, so that what it finds or offers can be held against its declaration.
 * Mismatches are logged and collected in m_undeclared but do not stop the work. Timers, commands
 * and interfaces are looked up by id or type in maps that the modules fill.
 */
#include "app/document/DocumentModules.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <set>

#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kDocumentModulesSource = "DocumentModules";

// The class's name as written, without the house namespace.
std::string ReadableName(std::type_index type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the text is copied into a string first and
  // then released with free, which accepts the null of a failed call. On failure the mangled name
  // is used.
  char *demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  constexpr std::string_view kHouse = "qel::";
  // Only a leading prefix goes: "qel::Foo" becomes "Foo", while a "qel::" further inside, as in a
  // template argument, stays.
  if (name.starts_with(kHouse))
    name.erase(0, kHouse.size());
  return name;
}

// typeid looks through the reference to the object itself, so this gives the concrete module's
// class rather than the base's.
std::string ClassOf(const DocumentModule &module) { return ReadableName(typeid(module)); }

bool Lists(const std::vector<std::type_index> &types, std::type_index type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<std::string> NamesOf(const std::vector<std::type_index> &types) {
  std::vector<std::string> names;
  names.reserve(types.size());
  for (std::type_index type : types)
    names.push_back(ReadableName(type));
  return names;
}

} // namespace

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; a value
// outside the enumerators falls through to the empty string.
const char *StepName(StartupStep step) {
  switch (step) {
  case StartupStep::kSprayManager:
    return "SprayManager";
  case StartupStep::kMasterSlaveManager:
    return "MasterSlaveManager";
  case StartupStep::kRtdManager:
    return "RtdManager";
  case StartupStep::kOptionPositions:
    return "OptionPositions";
  case StartupStep::kAllocations:
    return "Allocations";
  case StartupStep::kOrderLists:
    return "OrderLists";
  case StartupStep::kStreamingQuoteTemplates:
    return "StreamingQuoteTemplates";
  case StartupStep::kStreamingQuotes:
    return "StreamingQuotes";
  case StartupStep::kStockAlerts:
    return "StockAlerts";
  case StartupStep::kStrategyManager:
    return "StrategyManager";
  case StartupStep::kStrategyTemplates:
    return "StrategyTemplates";
  case StartupStep::kPositions:
    return "Positions";
  case StartupStep::kArbTemplates:
    return "ArbTemplates";
  case StartupStep::kArbs:
    return "Arbs";
  case StartupStep::kPMACacheDlg:
    return "PMACacheDlg";
  // The reload and the init below are steps of their own, so their names differ from those of the
  // plain SprayManager and RtdManager steps in the trace.
  case StartupStep::kSprayRoutesReload:
    return "SprayManager.LoadRoutes";
  case StartupStep::kRtdManagerInit:
    return "RtdManager.Init";
  case StartupStep::kEndStartupMode:
    return "EndStartupMode";
  }
  return "";
}

const char *StepName(FilesStep step) {
  switch (step) {
  case FilesStep::kBasketTemplates:
    return "BasketTemplates";
  case FilesStep::kBaskets:
    return "Baskets";
  case FilesStep::kLizts:
    return "Lizts";
  }
  return "";
}

const char *StepName(ClosingPart part) {
  switch (part) {
  case ClosingPart::kAllocations:
    return "Allocations";
  case ClosingPart::kStockAlerts:
    return "StockAlerts";
  case ClosingPart::kLizts:
    return "Lizts";
  case ClosingPart::kOrderLists:
    return "OrderLists";
  case ClosingPart::kBasketTemplates:
    return "BasketTemplates";
  case ClosingPart::kBaskets:
    return "Baskets";
  case ClosingPart::kStreamingQuoteTemplates:
    return "StreamingQuoteTemplates";
  case ClosingPart::kStreamingQuotes:
    return "StreamingQuotes";
  case ClosingPart::kArbTemplates:
    return "ArbTemplates";
  case ClosingPart::kArbs:
    return "Arbs";
  case ClosingPart::kOptionPositions:
    return "OptionPositions";
  case ClosingPart::kStrategyTemplates:
    return "StrategyTemplates";
  case ClosingPart::kStrategyManager:
    return "StrategyManager";
  case ClosingPart::kMasterSlaveManager:
    return "MasterSlaveManager";
  case ClosingPart::kRtdManager:
    return "RtdManager";
  case ClosingPart::kSprayManager:
    return "SprayManager";
  }
  return "";
}

DocumentModules::~DocumentModules() { TearDown(); }

void DocumentModules::AddModule(std::unique_ptr<DocumentModule> module) {
  Entry entry{.module = std::move(module), .declaration = {}};
  // The declaration is kept beside the module: the sorting, the checks during connecting and
  // Graph() all read this copy, so a later change in what Declare() returns has no effect.
  entry.declaration = entry.module->Declare();
  BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::Add() %s", entry.module->Name());
  if (!m_connected) {
    m_waiting.push_back(std::move(entry));
    return;
  }
  // Late: what it needs is offered by now or never.
  m_modules.push_back(std::move(entry));
  // The entry must already be in m_modules here, because ConnectOne() keeps a pointer to it while
  // the module connects.
  ConnectOne(m_modules.back());
}

bool DocumentModules::Connect() {
  const size_t count = m_waiting.size();
  // Who offers each interface: the first module of the written order that
  // declares it (a second offer is refused as it is made).
  std::map<std::type_index, size_t> offeredBy;
  for (size_t i = 0; i < count; ++i)
    for (std::type_index type : m_waiting[i].declaration.offers)
      offeredBy.emplace(type, i);
  // A set, because a module may need several interfaces from one provider. That pair must count
  // once: the provider is taken off the follower's count once, so a second count would never reach
  // zero and would look like a circle.
  std::vector<std::set<size_t>> after(count); // i: the modules that wait for i
  std::vector<size_t> waitingFor(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const ModuleDeclaration &declaration = m_waiting[i].declaration;
    // Optional interfaces order modules just as needs do, and can close a circle too. The late
    // list is left out, so a late interface may still be absent when the module connects.
    for (const std::vector<std::type_index> *list : {&declaration.needs, &declaration.optional})
      for (std::type_index type : *list) {
        auto it = offeredBy.find(type);
        // An interface that no waiting module offers, or that the module offers itself, adds no
        // edge; a need left unmet this way does not make Connect() fail.
        if (it != offeredBy.end() && it->second != i && after[it->second].insert(i).second)
          ++waitingFor[i];
      }
  }
  // Kahn's order, taking the first ready module of the written order each
  // time: where the needs allow it, the written order holds.
  std::vector<size_t> order;
  // Ordered by index, so begin() is the earliest ready module. With modules 0, 1, 2 where 0 needs
  // what 1 offers, ready starts as {1, 2}; taking 1 frees 0, and the order becomes 1, 0, 2.
  std::set<size_t> ready;
  for (size_t i = 0; i < count; ++i)
    if (waitingFor[i] == 0)
      ready.insert(i);
  while (!ready.empty()) {
    const size_t next = *ready.begin();
    ready.erase(ready.begin());
    order.push_back(next);
    for (size_t follower : after[next])
      if (--waitingFor[follower] == 0)
        ready.insert(follower);
  }
  // Modules in a circle never reach a count of zero and so are missing from the order. The message
  // also names modules that only wait behind the circle.
  if (order.size() != count) {
    std::string circle;
    for (size_t i = 0; i < count; ++i)
      if (waitingFor[i] != 0)
        circle += (circle.empty() ? "" : ", ") + ClassOf(*m_waiting[i].module);
    BugOutLog(1, kDocumentModulesSource, __LINE__,
              "DocumentModules::Connect() the needs of %s go round in a circle: no module connected", circle.c_str());
    // m_waiting and m_connected are untouched at this point, so the modules go on waiting and a
    // later Connect() sorts them afresh.
    return false;
  }
  // The indexes in order refer to the written order, so the entries stay in this local list while
  // they are moved out one at a time.
  std::vector<Entry> waiting = std::move(m_waiting);
  m_waiting.clear();
  m_connected = true;
  for (size_t i : order) {
    m_modules.push_back(std::move(waiting[i]));
    ConnectOne(m_modules.back());
  }
  return true;
}

void DocumentModules::ConnectOne(Entry &entry) {
  m_connecting = entry.module->Name();
  m_connectingEntry = &entry;
  entry.module->Connect(*this);
  // Cleared before the hand-over below: finds made there are not checked against the declaration,
  // and an offer made there counts as made outside a connect.
  m_connectingEntry = nullptr;
  m_connecting = nullptr;
  for (std::type_index type : entry.declaration.offers) {
    // Looks only for the type being present, whichever module registered it.
    auto it = m_services.find(type);
    if (it == m_services.end()) {
      const std::string line = ClassOf(*entry.module) + " does not offer " + ReadableName(type);
      BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::Connect() %s", line.c_str());
      m_undeclared.push_back(line);
    }
  }
  BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::Connect() %s", entry.module->Name());
  // A module connected late: every module takes what it now offers.
  if (m_handedOver)
    HandOver();
}

void DocumentModules::HandOver() {
  // Set before the loop, so an interface newly offered during a hand-over starts another round. A
  // module's HandOver can therefore run several times and has to bear repetition.
  m_handedOver = true;
  for (const Entry &entry : m_modules)
    entry.module->HandOver(*this);
}

void DocumentModules::Logon() {
  for (const Entry &entry : m_modules)
    entry.module->Logon();
}

void DocumentModules::TearDown() {
  // All modules are told to tear down before any is freed, so each can still reach the others and
  // the registered interfaces during its own TearDown.
  for (auto it = m_modules.rbegin(); it != m_modules.rend(); ++it)
    it->module->TearDown();
  // What the modules registered points into them.
  m_timers.clear();
  // The handlers are destroyed while the modules they may refer to still exist.
  m_commands.clear();
  m_elements = RouterElementTable();
  m_services.clear();
  m_handedOver = false;
  while (!m_modules.empty()) {
    BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::TearDown() %s", m_modules.back().module->Name());
    // Popped one by one because the order in which a vector destroys its elements on clear() is
    // not something to rely on.
    m_modules.pop_back();
  }
  // Never connected: nothing of theirs is registered.
  while (!m_waiting.empty())
    m_waiting.pop_back();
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
  // True means that the id is registered, even if every tick threw.
  return true;
}

bool DocumentModules::OnCommand(int id) {
  auto it = m_commands.find(id);
  if (it == m_commands.end())
    return false;
  // A command registered with an empty handler still counts as answered. Unlike in a timer tick,
  // an exception from the handler passes on to the caller.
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
  // A registered command without an enabled check is enabled as well; only a check that returns
  // false disables one.
  return it == m_commands.end() || !it->second.enabled || it->second.enabled();
}

std::vector<std::string> DocumentModules::Names() const {
  std::vector<std::string> names;
  for (const Entry &entry : m_modules)
    names.emplace_back(entry.module->Name());
  return names;
}

std::vector<DocumentModules::GraphRow> DocumentModules::Graph() const {
  std::vector<GraphRow> rows;
  // Modules still waiting for Connect() are not listed, and the late list has no column.
  for (const Entry &entry : m_modules)
    rows.push_back({.module = ClassOf(*entry.module),
                    .needs = NamesOf(entry.declaration.needs),
                    .optional = NamesOf(entry.declaration.optional),
                    .offers = NamesOf(entry.declaration.offers)});
  return rows;
}

void DocumentModules::AddTimer(uintptr_t id, std::function<void()> tick) {
  // Several areas work on one beat of the document (the 250-ms timer saves
  // bench files and list files): each module on an id is ticked in turn.
  m_timers[id].push_back(std::move(tick));
}

void DocumentModules::AddCommand(int id, std::function<void()> handler, std::function<bool()> enabled) {
  // emplace keeps the first registration, so a second handler for the same id is dropped. Timers
  // differ: there, handlers on one id add up.
  if (!m_commands.emplace(id, Command{std::move(handler), std::move(enabled)}).second)
    BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::AddCommand() command %d is taken; %s not added",
              id, m_connecting ? m_connecting : "");
}

void DocumentModules::ProvideService(std::type_index type, void *service) {
  // An undeclared offer is noted but still registered below. Connect() could not order other
  // modules by it, though, since it sorts by declarations alone.
  if (m_connectingEntry && !Lists(m_connectingEntry->declaration.offers, type)) {
    const std::string line = ClassOf(*m_connectingEntry->module) + " offers " + ReadableName(type);
    BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::Provide() undeclared: %s", line.c_str());
    m_undeclared.push_back(line);
  }
  if (!m_services.emplace(type, service).second) {
    BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::Provide() %s offered an interface offered before",
              m_connecting ? m_connecting : "");
    // Leaving here also ends the recursion when a module offers the same interface at each
    // hand-over: the second offer is a duplicate and starts no new round.
    return;
  }
  // An interface offered outside a connect (a test's stand-in) reaches the
  // modules handed over before it.
  if (m_handedOver && !m_connecting)
    HandOver();
}

void *DocumentModules::Offered(std::type_index type) const {
  const auto it = m_services.find(type);
  return it == m_services.end() ? nullptr : it->second;
}

void *DocumentModules::FindService(std::type_index type) const {
  auto it = m_services.find(type);
  // Checked only while a module connects. The result is the same either way: an undeclared find
  // still gets the interface, or null when it is not offered.
  if (m_connectingEntry && !Lists(m_connectingEntry->declaration.needs, type) &&
      !Lists(m_connectingEntry->declaration.optional, type) && !Lists(m_connectingEntry->declaration.late, type)) {
    const std::string line = ClassOf(*m_connectingEntry->module) + " finds " + ReadableName(type) +
                             (it == m_services.end() ? " (not offered)" : "");
    BugOutLog(1, kDocumentModulesSource, __LINE__, "DocumentModules::Find() undeclared: %s", line.c_str());
    m_undeclared.push_back(line);
  }
  return it == m_services.end() ? nullptr : it->second;
}

void DocumentModules::RunStep(StartupStep step) {
  BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::RunStep() %s", StepName(step));
  for (const Entry &entry : m_modules)
    entry.module->OnStartupStep(step);
}

void DocumentModules::RunStep(FilesStep step, const std::string &folder) {
  BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::RunStep() %s", StepName(step));
  for (const Entry &entry : m_modules)
    entry.module->OnFilesStep(step, folder);
}

void DocumentModules::SetBenchDays(int days) {
  for (const Entry &entry : m_modules)
    entry.module->OnBenchDays(days);
}

void DocumentModules::SetStrategyDestinations(const std::string &marketOnOpen, const std::string &marketOnClose) {
  for (const Entry &entry : m_modules)
    entry.module->OnStrategyDestinations(marketOnOpen, marketOnClose);
}

void DocumentModules::Close(ClosingPart part) {
  BugOutLog(4, kDocumentModulesSource, __LINE__, "DocumentModules::Close() %s", StepName(part));
  // Goes in start-up order, not in reverse as TearDown() does; the sequence of the parts is up to
  // the caller.
  for (const Entry &entry : m_modules)
    entry.module->OnClose(part);
}

} // namespace qel
