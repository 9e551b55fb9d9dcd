#pragma once
// The window side's lifecycle, as the document's modules have theirs. Each
// window area (the positions' windows, the desk book's, the quote watches'...)
// declares the kinds it registers, the document's roles it takes, the views
// of other areas it reads and the views it offers back. The program's one
// list of areas is ordered from those declarations (an area after the areas
// whose views it reads; the written order where they leave it free), each
// area connects in that order, building its views from the roles it finds
// and offering them, and the areas close in reverse: nothing is wired or
// torn down by hand in the frame. A circle of needs, or two areas offering
// one view, is a fault of the program's wiring, refused before any area
// connects.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"

namespace qel {

// The window port as an area's views reach it: windows opened, asked for
// and closed by kind, and the kinds whose open windows the area closes
// through its own list.
class AreaWindows : public TypedWindowOpening {
public:
  using TypedWindowOpening::Open;
  virtual bool HasKind(const std::string &kind) const = 0;
  virtual int CloseByKind(const std::string &kind) = 0;
  // Null takes the closer back.
  virtual void SetKindCloser(const std::string &kind, std::function<int()> closer) = 0;
  // Tells the open windows of a kind (a requery, a redraw); nothing where the
  // port has no windows.
  virtual void NotifyKind(const std::string &kind, WindowNote note) = 0;
  // The same with the note's argument (a strategy's id).
  virtual void NotifyKind(const std::string &kind, WindowNote note, const std::string &argument) = 0;
  // Tells the open windows of every kind, with the note's argument.
  virtual void NotifyAll(WindowNote note, const std::string &argument) = 0;
  // A view offered to the windows at the time of asking, for a view the
  // station offers after the areas connect; null when none.
  virtual void *FindView(std::type_index view) const = 0;
  template <class View> View *FindOffered() const { return static_cast<View *>(FindView(typeid(View))); }
};

struct WindowAreaDeclaration {
  // The document's roles the area's views are built from; a role the
  // document does not offer is found null (an area of a smaller build).
  std::vector<std::type_index> roles = {};
  // The views of other areas its views or its kinds read; an area that
  // offers one connects first. A need no area offers is the station's own
  // and orders nothing: the frame's view, else the role the document's
  // modules offer under its type.
  std::vector<std::type_index> needs = {};
  // The views it offers the windows (and, through the window port, the
  // modules). Offering another is refused.
  std::vector<std::type_index> offers = {};
  // Its registration function (its windows folder's Register...Windows).
  std::function<void(WindowKinds &)> kinds = {};
};

// The types of a declaration's list: Types<AccountChecks, StationRole>().
template <class... Type> std::vector<std::type_index> Types() { return {std::type_index(typeid(Type))...}; }

// The readable name of a type (the demangled name of its type_info).
std::string TypeName(std::type_index type);

// What an area is handed as it connects. It keeps what it takes, never the
// context.
class WindowAreaContext {
public:
  virtual ~WindowAreaContext() = default;
  // A role of the document's modules, found at start-up; null when none, or
  // when the area did not declare it (refused, logged).
  template <class Role> Role *FindRole() const { return static_cast<Role *>(RoleOf(typeid(Role))); }
  // A role every station has: its absence is a fault of the composition,
  // refused with what the area (who: "the desk book's windows") missed.
  template <class Role> Role &NeedRole(const char *who) const {
    if (Role *role = FindRole<Role>())
      return *role;
    throw std::logic_error(std::string(who) + " find no " + TypeName(typeid(Role)));
  }
  // A view offered before: by an area connected earlier or by the station;
  // for a declared need, else the document's role of that type.
  template <class View> View *Find() const { return static_cast<View *>(ViewOf(typeid(View))); }
  // One of the views the area declared; the lifecycle takes it back when the
  // area closes.
  template <class View> void Offer(std::type_identity_t<View> *view) { OfferView(typeid(View), view); }
  virtual plat::WindowServices &Services() = 0;
  virtual AreaWindows &Windows() = 0;
  // The main window, the owner of the area's boxes (0 while there is none).
  virtual plat::WindowId Owner() const = 0;
  // A menu command of the main window the area answers, with its enabler
  // (none: enabled); taken back when the area closes.
  virtual void AddCommand(int id, std::function<void()> handler, std::function<bool()> enabled = {}) = 0;

protected:
  virtual void *RoleOf(std::type_index role) const = 0;
  virtual void *ViewOf(std::type_index view) const = 0;
  virtual void OfferView(std::type_index view, void *pointer) = 0;
};

class WindowArea {
public:
  virtual ~WindowArea() = default;
  // For the trace and the printed graph.
  virtual const char *Name() const = 0;
  virtual WindowAreaDeclaration Declare() const = 0;
  // Builds the area's views from the roles and the views it finds and
  // offers them.
  virtual void Connect(WindowAreaContext &context) = 0;
  // In reverse connect order, while every view is still offered: the area
  // closes its open windows. Its offers and commands are taken back after,
  // and the area is freed last.
  virtual void Close() = 0;
};

// Where the lifecycle puts what the areas offer and register: the frame's
// views, its registry and its menu.
class WindowAreaHost {
public:
  virtual ~WindowAreaHost() = default;
  // The role the document's modules offer under the type; null when none.
  virtual void *FindRole(std::type_index role) const = 0;
  virtual void *FindView(std::type_index view) const = 0;
  virtual void OfferView(std::type_index view, void *pointer) = 0;
  virtual WindowKinds &Kinds() = 0;
  virtual plat::WindowServices &Services() = 0;
  virtual AreaWindows &Windows() = 0;
  virtual plat::WindowId Owner() const = 0;
  virtual void SetCommand(int id, std::function<void()> handler, std::function<bool()> enabled) = 0;
};

// The program's list of areas and their order.
class WindowAreas {
public:
  WindowAreas() = default;
  // Closes what is connected.
  ~WindowAreas();
  WindowAreas(const WindowAreas &) = delete;
  WindowAreas &operator=(const WindowAreas &) = delete;

  void Add(std::unique_ptr<WindowArea> area);
  // The connect order from the declarations; false with the fault when two
  // areas offer one view or their needs go round in a circle.
  bool Order(std::vector<WindowArea *> &order, std::string &fault) const;
  // Registers each area's kinds and connects each in order. False, with
  // nothing registered or connected and the fault logged, on a wiring
  // fault; an area that offers a view it did not declare is refused too
  // (the view is not offered).
  bool Connect(WindowAreaHost &host);
  // In reverse order: each area closes, its offers and commands are taken
  // back and it is freed. Nothing when nothing is connected.
  void Close();
  const std::string &Fault() const { return m_fault; }
  // The areas in connect order, one line each: its kinds, roles, needs and
  // offers (readable type names).
  std::string Graph() const;
  size_t Size() const { return m_areas.size(); }

private:
  class Context;
  struct Connected {
    WindowArea *area = nullptr;
    std::vector<std::type_index> offered;
    std::vector<int> commands;
  };

  std::vector<std::unique_ptr<WindowArea>> m_areas;
  std::vector<Connected> m_connected;
  WindowAreaHost *m_host = nullptr;
  std::string m_fault;
};

} // namespace qel
