#pragma once
// The station's windows as the areas' modules reach them: a window opened by
// kind (its layout section name: "PointNClick", "StockOrderBar"...) through
// the registry the window areas fill, and the views the window side offers
// by type. The document's window port is one; the modules find it as a role
// so that none of them needs the port's own header.
#include <any>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace qel {

class WindowsByKind {
public:
  virtual ~WindowsByKind() = default;
  // Opens a window of the kind with the kind's argument (a symbol, an
  // account) and its own record (empty: none); false when the program has
  // no window of the kind or it did not open.
  virtual bool OpenKind(const std::string &kind, const std::string &argument, std::any input) = 0;
  // The view of the type as the window side offers it (a View * of exactly
  // that type); null when it has none.
  virtual void *FindView(std::type_index view) = 0;
  template <class View> View *Find() { return static_cast<View *>(FindView(std::type_index(typeid(View)))); }
};

} // namespace qel
