#pragma once
// How the document is put together: each area provides a module beside its
// code; the document builds the modules in one written order, connects each
// through the context and tears them down in reverse. A module takes its
// settings (read once, through the document's settings table) at
// construction, registers through the context what it handles (router
// elements, timers, menu commands) and what it offers the others (its
// interfaces), and finds the interfaces of the modules built before it
// there, never the document.
#include <cstdint>
#include <functional>
#include <string_view>
#include <typeindex>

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

class DocumentModule {
public:
  virtual ~DocumentModule() = default;
  // For the trace of start-up and teardown.
  virtual const char *Name() const = 0;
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
  // A named step of the document's start-up or teardown that an area landing
  // later takes: "Baskets" with the files folder, "StrategyManager.MarketOnOpenDest"
  // with the setting's value, "Baskets.Close" as the document closes.
  virtual void OnStep(std::string_view step, std::string_view value) {
    (void)step;
    (void)value;
  }
};

} // namespace qel
