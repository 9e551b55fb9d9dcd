#pragma once
// The station's windows as the areas' modules reach them: a window opened by
// its typed kind (app/foundation/WindowKind.h) through the registry the
// window areas fill (app/ui/context/WindowKinds.h), and the
// views the window side offers by type. The document's window port is one;
// the modules find it as a role (or through StationRole::Windows), so that
// none of them needs the port's own header. A kind the program has no
// window for opens nothing.
#include <any>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "app/foundation/WindowKind.h"

namespace qel {

// What a window opened by kind is asked for. The record each kind takes is
// declared beside the kind and travels here by value.
struct WindowRequest {
  // A symbol, an account, a layout key: the one text most kinds take.
  std::string argument{};
  // The kind's own record (its fill, its choices); empty when it takes none.
  std::any input{};
};

// What the opener gets back.
struct WindowResult {
  // Whether a window of the kind was made (or an open one reused) or its
  // dialog ran; false when the station has none to open.
  bool opened = false;
  // A modal dialog's result code (1 OK, 2 cancel) or the kind's own answer.
  int code = 0;
  // The kind's own answer record, when it has one.
  std::any output{};
};

class WindowOpener : public TypedWindowOpening {
public:
  virtual ~WindowOpener() = default;
  // Opens a window of a kind or runs its dialog, with the kind's argument
  // and record; not opened when the program has no window of the kind.
  virtual WindowResult Open(const std::string &kind, const WindowRequest &request) = 0;
  // Opens a window of the kind with its request, typed.
  using TypedWindowOpening::Open;
  // The typed opening as it reaches the port; the window side answers it
  // from the kind's row. By default nothing opens.
  void OpenCall(const WindowCall & /*call*/) override {}
  // Shows the open window of this id and brings it to the top; false when
  // it is gone.
  virtual bool BringToTopById(uint64_t /*window*/) { return false; }
  // The view of the type as the window side offers it (a View * of exactly
  // that type); null when it has none.
  virtual void *FindView(std::type_index /*view*/) { return nullptr; }
  template <class View> View *Find() { return static_cast<View *>(FindView(std::type_index(typeid(View)))); }
};

} // namespace qel
