#pragma once
// The frame's part of the window areas' lifecycle without a frame, over a
// test's window port: the views and kinds in sets of their own, the
// commands in a map (true while a handler is set).
#include <functional>
#include <map>
#include <typeindex>
#include <utility>

#include "app/ui/context/WindowArea.h"
#include "app/ui/frame/testing/AreaWindowsOverPort.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {

class AreaHostOverPort final : public WindowAreaHost {
public:
  AreaHostOverPort(ViewSet roles, DocumentWindows &windows) : m_roles(std::move(roles)), m_windows(windows) {}
  void *FindRole(std::type_index role) const override { return m_roles.Get(role); }
  void *FindView(std::type_index view) const override { return views.Get(view); }
  void OfferView(std::type_index view, void *pointer) override { views.OfferType(view, pointer); }
  WindowKinds &Kinds() override { return kinds; }
  plat::WindowServices &Services() override { return fakes.services; }
  AreaWindows &Windows() override { return m_windows; }
  plat::WindowId Owner() const override { return 0; }
  void SetCommand(int id, std::function<void()> handler, std::function<bool()>) override {
    commands[id] = handler != nullptr;
  }

  ViewSet views;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  std::map<int, bool> commands;

private:
  ViewSet m_roles;
  AreaWindowsOverPort m_windows;
};

} // namespace qel
