/*
 * Orders window areas by the views they declare to need and offer, connects them to a host and
 * takes them down in reverse. Connect sorts first, registers the areas' window kinds, then hands
 * each area a Context that checks its requests against its declaration and records its offers and
 * commands. Close uses those records to withdraw them from the host, and the destructor runs it
 * too. Graph describes the same order as text without needing a host.
 */
#include "app/ui/context/WindowArea.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr char kAreasSource[] = "QEL";

bool Contains(const std::vector<std::type_index> &types, std::type_index type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::string TypeList(const std::vector<std::type_index> &types) {
  if (types.empty())
    return "-";
  std::string text;
  for (const std::type_index &type : types)
    text += (text.empty() ? "" : ", ") + TypeName(type);
  return text;
}

} // namespace

std::string TypeName(std::type_index type) {
  int status = 0;
  // The demangler returns a malloc'd buffer or null, so the text is copied before the free. When
  // demangling fails, the raw type name is used instead.
  char *plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && plain ? plain : type.name();
  std::free(plain);
  // The house's namespace says nothing in a graph of its own types.
  for (const std::string prefix : {"qel::", "(anonymous namespace)::"})
    if (name.rfind(prefix, 0) == 0)
      name.erase(0, prefix.size());
  return name;
}

// What one area is handed: the host's roles and views, and its own offers
// and commands recorded so the close can take them back.
class WindowAreas::Context final : public WindowAreaContext {
public:
  Context(WindowAreaHost &host, const WindowArea &area, const WindowAreaDeclaration &declared, Connected &connected)
      : m_host(host), m_area(area), m_declared(declared), m_connected(connected) {}

  plat::WindowServices &Services() override { return m_host.Services(); }
  AreaWindows &Windows() override { return m_host.Windows(); }
  plat::WindowId Owner() const override { return m_host.Owner(); }
  // The id is recorded after the host takes the handlers, so Close can clear them by setting null
  // ones.
  void AddCommand(int id, std::function<void()> handler, std::function<bool()> enabled) override {
    m_host.SetCommand(id, std::move(handler), std::move(enabled));
    m_connected.commands.push_back(id);
  }

protected:
  // An undeclared role yields null and a log entry even if the host has it, so a new role must be
  // added to the area's declaration before it can be used.
  void *RoleOf(std::type_index role) const override {
    if (!Contains(m_declared.roles, role)) {
      BugOutLog(1, kAreasSource, __LINE__, "WindowAreas: %s asks for %s, which it does not declare: refused",
                m_area.Name(), TypeName(role).c_str());
      return nullptr;
    }
    return m_host.FindRole(role);
  }
  // A declared need no area offered is the station's own: the host's view,
  // else the role the document's modules offer under that type.
  void *ViewOf(std::type_index view) const override {
    // Offered views come first, so an area's offer wins over a host role of the same type. The
    // needs list gates just the fallback.
    if (void *offered = m_host.FindView(view))
      return offered;
    return Contains(m_declared.needs, view) ? m_host.FindRole(view) : nullptr;
  }
  void OfferView(std::type_index view, void *pointer) override {
    if (!Contains(m_declared.offers, view)) {
      BugOutLog(1, kAreasSource, __LINE__, "WindowAreas: %s offers %s, which it does not declare: refused",
                m_area.Name(), TypeName(view).c_str());
      return;
    }
    m_host.OfferView(view, pointer);
    // Offering a view again passes the new pointer to the host, but one record is enough for Close
    // to withdraw it.
    if (!Contains(m_connected.offered, view))
      m_connected.offered.push_back(view);
  }

private:
  WindowAreaHost &m_host;
  const WindowArea &m_area;
  const WindowAreaDeclaration &m_declared;
  Connected &m_connected;
};

WindowAreas::~WindowAreas() { Close(); }

void WindowAreas::Add(std::unique_ptr<WindowArea> area) {
  if (area)
    m_areas.push_back(std::move(area));
}

// On failure the order is left empty and the fault says why. Areas are only read here, which lets
// Graph share the sort.
bool WindowAreas::Order(std::vector<WindowArea *> &order, std::string &fault) const {
  order.clear();
  std::vector<WindowAreaDeclaration> declared;
  declared.reserve(m_areas.size());
  for (const std::unique_ptr<WindowArea> &area : m_areas)
    declared.push_back(area->Declare());
  std::map<std::type_index, size_t> offeredBy;
  for (size_t i = 0; i < m_areas.size(); ++i)
    for (const std::type_index &view : declared[i].offers) {
      const auto [it, added] = offeredBy.emplace(view, i);
      // The same area listing a view twice is harmless; two different areas would leave the view's
      // provider ambiguous, so that is refused.
      if (!added && it->second != i) {
        fault = "two areas offer " + TypeName(view) + ": " + m_areas[it->second]->Name() + " and " + m_areas[i]->Name();
        return false;
      }
    }
  // A stable topological sort: each round takes the first area, in the
  // written order, whose offering areas are all placed.
  std::vector<bool> placed(m_areas.size(), false);
  // Each round places one area, then scans again from the start. With A needing a view that B
  // offers, written A, B, C: round one skips A and takes B, round two takes A, round three takes
  // C, giving B, A, C.
  for (size_t round = 0; round < m_areas.size(); ++round) {
    bool took = false;
    for (size_t i = 0; i < m_areas.size() && !took; ++i) {
      if (placed[i])
        continue;
      bool ready = true;
      for (const std::type_index &view : declared[i].needs) {
        const auto it = offeredBy.find(view);
        // A need blocks just while another area offers it and is not yet placed. Views nobody
        // offers are left to the host, and an area's own offer does not block it.
        if (it != offeredBy.end() && it->second != i && !placed[it->second])
          ready = false;
      }
      if (ready) {
        placed[i] = true;
        order.push_back(m_areas[i].get());
        took = true;
      }
    }
    // A round that places nothing means the remaining areas wait on each other, directly or
    // through others.
    if (!took) {
      fault = "the needs of these areas go round in a circle:";
      for (size_t i = 0; i < m_areas.size(); ++i)
        if (!placed[i])
          fault += std::string(" ") + m_areas[i]->Name();
      order.clear();
      return false;
    }
  }
  return true;
}

bool WindowAreas::Connect(WindowAreaHost &host) {
  std::vector<WindowArea *> order;
  m_fault.clear();
  // Sorting comes before any change, so a refusal leaves the areas in place and the host
  // untouched.
  if (!Order(order, m_fault)) {
    BugOutLog(1, kAreasSource, __LINE__, "WindowAreas::Connect() refused: %s", m_fault.c_str());
    return false;
  }
  m_host = &host;
  // The areas are freed in reverse connect order: keep them in it.
  std::vector<std::unique_ptr<WindowArea>> ordered;
  for (WindowArea *area : order)
    for (std::unique_ptr<WindowArea> &owned : m_areas)
      if (owned.get() == area)
        ordered.push_back(std::move(owned));
  m_areas = std::move(ordered);
  // Kinds are registered for all areas before the first one connects, so an area's Connect can
  // already rely on the kinds of areas later in the order.
  for (const std::unique_ptr<WindowArea> &area : m_areas) {
    const WindowAreaDeclaration declared = area->Declare();
    if (declared.kinds)
      declared.kinds(host.Kinds());
  }
  for (const std::unique_ptr<WindowArea> &area : m_areas) {
    const WindowAreaDeclaration declared = area->Declare();
    // The record is added before the area connects because the context writes into it. The context
    // ends with this iteration, so an area must not keep a reference to it in its handlers.
    m_connected.push_back(Connected{.area = area.get(), .offered = {}, .commands = {}});
    Context context(host, *area, declared, m_connected.back());
    BugOutLog(4, kAreasSource, __LINE__, "WindowAreas::Connect() %s", area->Name());
    area->Connect(context);
  }
  return true;
}

void WindowAreas::Close() {
  if (!m_host)
    return;
  // Last connected goes first, so an area closes while the areas whose views it needs are still
  // connected. Its own commands and views are withdrawn after its Close returns, and then it is
  // freed.
  while (!m_connected.empty()) {
    const Connected last = m_connected.back();
    BugOutLog(4, kAreasSource, __LINE__, "WindowAreas::Close() %s", last.area->Name());
    last.area->Close();
    for (const int id : last.commands)
      m_host->SetCommand(id, nullptr, nullptr);
    for (const std::type_index &view : last.offered)
      m_host->OfferView(view, nullptr);
    m_connected.pop_back();
    if (!m_areas.empty() && m_areas.back().get() == last.area)
      m_areas.pop_back();
  }
  m_areas.clear();
  // With the host cleared, a further Close, such as the destructor's, returns at once.
  m_host = nullptr;
}

std::string WindowAreas::Graph() const {
  std::vector<WindowArea *> order;
  std::string fault;
  if (!Order(order, fault))
    return "refused: " + fault + "\n";
  std::string text;
  int number = 0;
  for (WindowArea *area : order) {
    const WindowAreaDeclaration declared = area->Declare();
    // Kinds are collected in a local registry, so drawing the graph registers nothing with a host.
    WindowKinds kinds;
    if (declared.kinds)
      declared.kinds(kinds);
    std::string kindList;
    for (const std::string &kind : kinds.Kinds())
      kindList += (kindList.empty() ? "" : ", ") + kind;
    text += std::to_string(++number) + ". " + area->Name() + "\n   kinds: " + (kindList.empty() ? "-" : kindList) +
            "\n   roles: " + TypeList(declared.roles) + "\n   needs: " + TypeList(declared.needs) +
            "\n   offers: " + TypeList(declared.offers) + "\n";
  }
  return text;
}

} // namespace qel
