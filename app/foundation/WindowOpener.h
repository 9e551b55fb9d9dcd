#pragma once
// The station's windows as the areas' modules reach them: a window opened by
// its typed kind (app/foundation/WindowKind.h) through the registry the
// window areas fill (app/ui/context/WindowKinds.h), and the
// views the window side offers by type. The document's window port is one;
// the modules find it as a role (or through StationRole::Windows), so that
// none of them needs the port's own header. A kind the program has no
// window for opens nothing.
#include <cstdint>
#include <typeindex>
#include <typeinfo>

#include "app/foundation/WindowKind.h"

namespace qel {

class WindowOpener : public TypedWindowOpening {
public:
  ~WindowOpener() override = default;
  // Opens a window of the kind with its request, typed; the window side
  // answers the call (OpenCall) from the kind's row.
  using TypedWindowOpening::Open;
  // Shows the open window of this id and brings it to the top; false when
  // it is gone.
  virtual bool BringToTopById(uint64_t /*window*/) { return false; }
  // The view of the type as the window side offers it (a View * of exactly
  // that type); null when it has none.
  virtual void *FindView(std::type_index /*view*/) { return nullptr; }
  template <class View> View *Find() { return static_cast<View *>(FindView(std::type_index(typeid(View)))); }
};

} // namespace qel
