#pragma once
// The program's window areas in one list, and the frame as the host their
// lifecycle offers into: the frame's views and window port, its registry of
// kinds and its menu. The areas' order comes from their declarations
// (WindowAreas); this list is only the written order they start from.
#include <functional>
#include <string>

#include "app/ui/context/MainMenuTail.h"
#include "app/ui/context/WindowArea.h"

namespace qel {

class CBarDoc;
class CMainFrame;
class FramePorts;

// Every window area the program has, in their written order.
void AddProgramWindowAreas(WindowAreas &areas);

// The document's roles the areas declare, looked up once at start-up: the
// one place the window side finds the document's modules.
ViewSet FindWindowAreaRoles(CBarDoc &doc);

// It is also the main window's menu tails as the areas fill them.
class FrameAreaHost final : public WindowAreaHost, public AreaWindows, public MainMenuTail {
public:
  FrameAreaHost(FramePorts &ports, CMainFrame &frame, plat::WindowServices &services, ViewSet roles)
      : m_ports(ports), m_frame(frame), m_services(services), m_roles(std::move(roles)) {}

  void *FindRole(std::type_index role) const override { return m_roles.Get(role); }
  void *FindView(std::type_index view) const override;
  void OfferView(std::type_index view, void *pointer) override;
  WindowKinds &Kinds() override;
  plat::WindowServices &Services() override { return m_services; }
  AreaWindows &Windows() override { return *this; }
  plat::WindowId Owner() const override;
  // A command taken back does nothing and is greyed.
  void SetCommand(int id, std::function<void()> handler, std::function<bool()> enabled) override;

  void OpenCall(const WindowCall &call) override;
  bool HasKind(const std::string &kind) const override;
  int CloseByKind(const std::string &kind) override;
  void SetKindCloser(const std::string &kind, std::function<int()> closer) override;
  void NotifyKind(const std::string &kind, WindowNote note) override;
  void NotifyKind(const std::string &kind, WindowNote note, const std::string &argument) override;
  void NotifyAll(WindowNote note, const std::string &argument) override;

  void SetMenuTail(const std::string &title, const Items &items) override;

private:
  FramePorts &m_ports;
  CMainFrame &m_frame;
  plat::WindowServices &m_services;
  ViewSet m_roles;
};

} // namespace qel
