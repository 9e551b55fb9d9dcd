#pragma once
// How the document is put together: each area provides a module beside its
// code; the document builds the modules in one written order, connects each
// through the context and tears them down in reverse. A module takes its
// settings (read once, through the document's settings table) at
// construction, registers through the context what it handles (timers,
// menu commands) and what it offers the others (its interfaces), and finds
// the interfaces of the modules built before it there, never the document.
#include <cstdint>
#include <functional>
#include <typeindex>

namespace qel {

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
  // After the order router logon.
  virtual void Logon() {}
  // In reverse start-up order, before any module is freed: the module closes
  // its sessions and threads and lets go of the others.
  virtual void TearDown() {}
};

} // namespace qel
