#pragma once
// A window port of a test that offers only the order bar's view of the
// station, as the tickets that find it when they ask reach it; it opens
// nothing.
#include <typeindex>
#include <typeinfo>

#include "app/foundation/WindowOpener.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class OrderEntryViewOpener final : public WindowOpener {
public:
  explicit OrderEntryViewOpener(OrderEntryView &view) : m_view(view) {}
  using WindowOpener::Open;
  void OpenCall(const WindowCall &) override {}
  void *FindView(std::type_index view) override {
    return view == std::type_index(typeid(OrderEntryView)) ? &m_view : nullptr;
  }

private:
  OrderEntryView &m_view;
};

} // namespace qel
