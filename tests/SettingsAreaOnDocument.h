#pragma once
// The settings sheet's window area connected over a test's document, as the
// program connects it: the roles its start-up finds, the trading windows'
// boxes, the test's window services, and a window port that records what
// the pages tell other windows and open. The page views are found in
// `views`; the main window's view may be offered there before Connect.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/trading/windows/TradingSettingsDialogs.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/windows/SettingsWindowArea.h"

namespace testkit {

// A note one kind of windows (or, kind empty, every kind) was told.
struct SettingsAreaNote {
  std::string kind;
  qel::WindowNote note;
  std::string argument;
  bool operator==(const SettingsAreaNote &) const = default;
};

class SettingsAreaWindows final : public qel::AreaWindows {
public:
  void OpenCall(const qel::WindowCall &call) override { opened.emplace_back(call.Kind()); }
  bool HasKind(const std::string &) const override { return true; }
  int CloseByKind(const std::string &) override { return 0; }
  void SetKindCloser(const std::string &, std::function<int()>) override {}
  void NotifyKind(const std::string &kind, qel::WindowNote note) override { notes.push_back({kind, note, ""}); }
  void NotifyKind(const std::string &kind, qel::WindowNote note, const std::string &argument) override {
    notes.push_back({kind, note, argument});
  }
  void NotifyAll(qel::WindowNote note, const std::string &argument) override { notes.push_back({"", note, argument}); }
  void *FindView(std::type_index) const override { return nullptr; }

  std::vector<std::string> opened;
  std::vector<SettingsAreaNote> notes;
};

class SettingsAreaOnDocument final : public qel::WindowAreaHost {
public:
  SettingsAreaOnDocument(qel::CBarDoc &doc, plat::WindowServices &services)
      : m_roles(qel::FindWindowAreaRoles(doc)), m_services(services) {}
  ~SettingsAreaOnDocument() override { m_areas.Close(); }

  // False with the fault when the area could not connect.
  bool Connect() {
    m_areas.Add(std::make_unique<qel::SettingsWindowArea>(std::make_unique<qel::TradingSettingsDialogs>()));
    return m_areas.Connect(*this);
  }
  void Close() { m_areas.Close(); }
  const std::string &Fault() const { return m_areas.Fault(); }
  template <class View> View *Find() const { return views.Find<View>(); }
  // Runs the Tools command the area answers; false when it answers none.
  bool RunCommand(int id) {
    auto found = commands.find(id);
    if (found == commands.end() || !found->second)
      return false;
    found->second();
    return true;
  }

  void *FindRole(std::type_index role) const override { return m_roles.Get(role); }
  void *FindView(std::type_index view) const override { return views.Get(view); }
  void OfferView(std::type_index view, void *pointer) override { views.OfferType(view, pointer); }
  qel::WindowKinds &Kinds() override { return kinds; }
  plat::WindowServices &Services() override { return m_services; }
  qel::AreaWindows &Windows() override { return windows; }
  plat::WindowId Owner() const override { return 0; }
  void SetCommand(int id, std::function<void()> handler, std::function<bool()>) override {
    commands[id] = std::move(handler);
  }

  qel::ViewSet views;
  qel::WindowKinds kinds;
  SettingsAreaWindows windows;
  std::map<int, std::function<void()>> commands;

private:
  qel::ViewSet m_roles;
  plat::WindowServices &m_services;
  qel::WindowAreas m_areas;
};

} // namespace testkit
