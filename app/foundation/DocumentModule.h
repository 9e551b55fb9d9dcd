#pragma once
// How the document is put together: each area provides a module beside its
// code; a module declares the interfaces it needs and the ones it offers,
// and the document connects the modules in the order those declarations
// give (the written order where they leave it free) and tears them down in
// reverse. A module takes its settings (read once, through the document's
// settings table) at construction, registers through the context what it
// handles (router elements, timers, menu commands) and what it offers the
// others (its interfaces), and finds the interfaces it declared there, never
// the document.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

// One router message on its way through the document's intake.
struct RouterMessage {
  std::string_view full; // the whole body after the router's header line
  std::string_view copy; // its first 511 characters, what the text readers see
  const dov::RouterMessageHeader &header;
};

// One kind of element message (kind 'X') and the module's handler for it.
// The intake tests the rows in the order they were added; the first whose
// prefix begins the message takes it.
struct RouterElementRow {
  const char *prefix = ""; // compared over its whole length, ignoring case
  const char *name = "";   // in the trace
  // Kept in the message store; what no order takes stays with the
  // document's orphans.
  bool stored = false;
  // Applied only when sent within so many minutes (0: at any age).
  int recentMinutes = 0;
  // False (or none): the element's area is not in this build, and the next
  // rows are tried.
  std::function<bool(const RouterMessage &message)> handler = {};
  // A stored element is stored and applied only when this accepts it (none:
  // always).
  std::function<bool(const RouterMessage &message)> accepts = {};
};

class ModuleContext {
public:
  virtual ~ModuleContext() = default;

  // Offers one of the module's interfaces to the modules connected after it.
  template <typename Interface> void Provide(Interface &service) { ProvideService(typeid(Interface), &service); }
  // The interface a module connected before offers; null when none does.
  template <typename Interface> Interface *Find() const {
    return static_cast<Interface *>(FindService(typeid(Interface)));
  }

  // A timer of the document's timer window that the module answers.
  virtual void AddTimer(uintptr_t id, std::function<void()> tick) = 0;
  // A menu command the module answers, with its enabler (none: enabled).
  virtual void AddCommand(int id, std::function<void()> handler, std::function<bool()> enabled) = 0;
  // An element message of the order router the module applies. A second row
  // with the same prefix is refused (logged): the first keeps it.
  virtual void AddRouterElement(RouterElementRow row) = 0;
  // A local line message of the order router (an "LCL_MSG" text) of one
  // classified kind that the module applies, with the intake's 511-character
  // copy. A second handler of a kind is refused (logged). A context without
  // a router intake has nothing to hand it.
  virtual void AddRouterLine(char kind, std::function<void(const RouterMessage &message)> handler) {
    (void)kind;
    (void)handler;
  }

protected:
  virtual void ProvideService(std::type_index type, void *service) = 0;
  virtual void *FindService(std::type_index type) const = 0;
};

// The interfaces a module finds in the context as it connects (needs) and
// the ones it offers there (offers). A need that no module of some build
// offers (a port of an area not in it, a test's stand-in) is optional: the
// module works without it. The document connects a module after the modules
// that offer what it needs.
struct ModuleDeclaration {
  std::vector<std::type_index> needs = {};
  std::vector<std::type_index> optional = {};
  std::vector<std::type_index> offers = {};
  // What the module takes again at the hand-over, where modules connected
  // after it may offer it (it finds what is there at connect, the rest
  // later): no order follows from these.
  std::vector<std::type_index> late = {};
};

// The types of a declaration's list: Interfaces<DocumentRouter, ApplierRole>().
template <typename... Interface> std::vector<std::type_index> Interfaces() { return {typeid(Interface)...}; }

// The document's start-up steps that carry no value, in the order the
// document runs them; each is named after the part an area makes there.
enum class StartupStep : uint8_t {
  kSprayManager,            // "SprayManager": the spray routes, as the document is made
  kMasterSlaveManager,      // "MasterSlaveManager": the parent orders' manager
  kRtdManager,              // "RtdManager": the spreadsheet server's manager
  kOptionPositions,         // "OptionPositions": the option positions' rate polling
  kAllocations,             // "Allocations": the allocation store, once the machine name is settled
  kOrderLists,              // "OrderLists": the order-list groups
  kStreamingQuoteTemplates, // "StreamingQuoteTemplates"
  kStreamingQuotes,         // "StreamingQuotes": the streaming quote register
  kStockAlerts,             // "StockAlerts": the price alerts
  kStrategyManager,         // "StrategyManager"
  kStrategyTemplates,       // "StrategyTemplates": loaded below the working folder
  kPositions,               // "Positions": the open-order position notifications
  kArbTemplates,            // "ArbTemplates": the pairs' templates
  kArbs,                    // "Arbs": the pairs' collection
  kPMACacheDlg,             // "PMACacheDlg": the portfolio-margin cache
  kSprayRoutesReload,       // "SprayManager.LoadRoutes": the spray routes read again with the ping routes
  kRtdManagerInit,          // "RtdManager.Init": the spreadsheet connections are served from here on
  kEndStartupMode,          // "EndStartupMode": the router's day replay is over
};

// The start-up steps whose part reads its files from the document's files
// folder.
enum class FilesStep : uint8_t {
  kBasketTemplates, // "BasketTemplates"
  kBaskets,         // "Baskets": the day's baskets
  kLizts,           // "Lizts": the day's order lists
};

// The parts the document closes at teardown, one at a time, in the
// document's order ("<part>.Close").
enum class ClosingPart : uint8_t {
  kAllocations,             // "Allocations.Close"
  kStockAlerts,             // "StockAlerts.Close"
  kLizts,                   // "Lizts.Close"
  kOrderLists,              // "OrderLists.Close"
  kBasketTemplates,         // "BasketTemplates.Close"
  kBaskets,                 // "Baskets.Close"
  kStreamingQuoteTemplates, // "StreamingQuoteTemplates.Close"
  kStreamingQuotes,         // "StreamingQuotes.Close"
  kArbTemplates,            // "ArbTemplates.Close"
  kArbs,                    // "Arbs.Close"
  kOptionPositions,         // "OptionPositions.Close": the checkpoint files are written
  kStrategyTemplates,       // "StrategyTemplates.Close"
  kStrategyManager,         // "StrategyManager.Close"
  kMasterSlaveManager,      // "MasterSlaveManager.Close"
  kRtdManager,              // "RtdManager.Close"
  kSprayManager,            // "SprayManager.Close"
};

class DocumentModule {
public:
  virtual ~DocumentModule() = default;
  // For the trace of start-up and teardown.
  virtual const char *Name() const = 0;
  // What the module finds and offers in Connect (none: neither).
  virtual ModuleDeclaration Declare() const { return {}; }
  // Registers what the module handles and finds what it works with.
  virtual void Connect(ModuleContext &context) = 0;
  // The hand-over, once every module has connected: a module that works
  // with what modules connected after it offer finds those interfaces here
  // and keeps them (typed), never the context. Run again when a test puts a
  // stand-in in place of an interface or adds a module later, so the
  // stand-in reaches every module that took the interface.
  virtual void HandOver(const ModuleContext &context) { (void)context; }
  // After the order router logon.
  virtual void Logon() {}
  // In reverse start-up order, before any module is freed: the module closes
  // its sessions and threads and lets go of the others.
  virtual void TearDown() {}

  // The document's start-up steps, each at the point the document's order
  // puts it; a module takes the ones that make its parts.
  virtual void OnStartupStep(StartupStep step) { (void)step; }
  virtual void OnFilesStep(FilesStep step, const std::string &folder) {
    (void)step;
    (void)folder;
  }
  // "Baskets.NumberOfPreviousDaysToShow": how many days of bench files the
  // baskets read back.
  virtual void OnBenchDays(int days) { (void)days; }
  // "StrategyManager.MarketOnOpenDest" and "StrategyManager.MarketOnCloseDest":
  // the routes of the strategies' market-on-open and market-on-close orders.
  virtual void OnStrategyDestinations(const std::string &marketOnOpen, const std::string &marketOnClose) {
    (void)marketOnOpen;
    (void)marketOnClose;
  }
  // The document closes one part, in its teardown order.
  virtual void OnClose(ClosingPart part) { (void)part; }
};

} // namespace qel
