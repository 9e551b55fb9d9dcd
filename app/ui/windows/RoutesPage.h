#pragma once
// The "Routes" settings page: the ping routes (an order visits their routes
// in turn, resting at the last one or not) and the spray routes (an order is
// spread over their routes), each a named pseudo-route the trading windows
// offer as "Ping-" or "Spray-" and the name. The page is the only editor of
// the stored definitions: it is filled from the running station each time it
// opens, keeps its rows to itself until apply, then rewrites both settings
// sections and has the station load them again.
//
// RoutesPageModel is the page without a window (load, edit, apply) that the
// settings sheet and the tests drive; CPageRoutes is its window.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// A ping route as the station holds it.
struct RoutesPagePing {
  std::string name;
  bool rest = false;
  std::vector<std::string> routes;
  bool operator==(const RoutesPagePing &) const = default;
};
// A spray route as the station holds it.
struct RoutesPageSpray {
  std::string name;
  std::vector<std::string> routes;
  bool operator==(const RoutesPageSpray &) const = default;
};

// What the Routes page reads of the station and asks of it; the frame
// answers it from the document.
class RoutesPageView {
public:
  virtual ~RoutesPageView() = default;
  // The loaded definitions, in the order the station keeps them.
  virtual std::vector<RoutesPagePing> PingRoutes() = 0;
  virtual std::vector<RoutesPageSpray> SprayRoutes() = 0;
  // The route table's names, in its order ("Ping-" and "Spray-" names
  // included), and the destination a name resolves to (empty: none).
  virtual std::vector<std::string> RouteNames() = 0;
  virtual std::string ResolveDestination(const std::string &route) = 0;
  // Reads the ping routes and then the spray routes again from the settings
  // and offers their names to the route boxes.
  virtual void ReloadRouteDefinitions() = 0;
  // The route picker ("Available Routes" / "Route Order"): the routes chosen
  // in order, or nothing when the user cancelled.
  virtual std::optional<std::vector<std::string>>
  PickRoutes(const std::vector<std::string> &offered, const std::vector<std::string> &chosen, plat::WindowId owner) = 0;
};

// The boxes the page's edits show; the window shows them, tests script them.
class RoutesPageBoxes {
public:
  virtual ~RoutesPageBoxes() = default;
  // The route-name rule with its own message; true when the name passes.
  virtual bool CheckRouteName(bool ping, const std::string &name) = 0;
  virtual void RefuseDuplicateName(bool ping) = 0;
  // The picker left no route: true to delete the row.
  virtual bool AskDeleteWithoutRoutes(bool ping) = 0;
};

enum class RouteList { kPing, kSpray };

// One row of either list, as its cells show it.
struct RoutesPageRow {
  std::string label;  // "Ping-" or "Spray-" and the name
  std::string rest;   // "Yes" or "No" (ping rows)
  std::string routes; // the route names joined with ","
  bool operator==(const RoutesPageRow &) const = default;
};
inline void PrintTo(const RoutesPageRow &row, std::ostream *os) {
  *os << "{" << row.label << ", " << row.rest << ", " << row.routes << "}";
}

class RoutesPageModel {
public:
  static constexpr const char *kPingPrefix = "Ping-";
  static constexpr const char *kSprayPrefix = "Spray-";

  // What an edit did: whether the page is modified now, and the row to
  // select (-1: leave the selection).
  struct EditResult {
    bool modified = false;
    int select = -1;
    bool operator==(const EditResult &) const = default;
  };

  explicit RoutesPageModel(RoutesPageBoxes &boxes) : m_boxes(boxes) {}

  void Load(RoutesPageView &station);
  const std::vector<RoutesPageRow> &Rows(RouteList list) const { return list == RouteList::kPing ? m_ping : m_spray; }
  bool IsModified() const { return m_modified; }

  // Appends a row with an empty name; its index.
  int AddRow(RouteList list);
  // A name edit starts (the row's name is remembered) and ends with the
  // text typed (the starting text when the user cancelled).
  void BeginNameEdit(RouteList list, int row);
  EditResult EndNameEdit(RouteList list, int row, const std::string &text);
  // The "Rest" drop-down's entries and the user's pick.
  static std::vector<std::string> RestChoices() { return {"No", "Yes"}; }
  bool SetRest(int row, const std::string &text);
  // The routes the picker offers for a row.
  std::vector<std::string> OfferedRoutes(RouteList list, int row, RoutesPageView &station) const;
  // Runs the picker for the row; true when the page changed (the user
  // confirmed).
  bool ModifyRoutes(RouteList list, int row, RoutesPageView &station, plat::WindowId owner);
  bool DeleteRow(RouteList list, int row);

  // Writes both sections and has the station reload them; the keys written,
  // as "Section/Key", in the order written.
  std::vector<std::string> Apply(RoutesPageView &station);

private:
  std::vector<RoutesPageRow> &RowsOf(RouteList list) { return list == RouteList::kPing ? m_ping : m_spray; }
  static bool Valid(const std::vector<RoutesPageRow> &rows, int row) {
    return row >= 0 && row < static_cast<int>(rows.size());
  }
  std::string NameOf(RouteList list, const RoutesPageRow &row) const;

  RoutesPageBoxes &m_boxes;
  std::vector<RoutesPageRow> m_ping;
  std::vector<RoutesPageRow> m_spray;
  std::string m_editStartName;
  bool m_modified = false;
};

class CPageRoutes : public plat::CDialogModel, private RoutesPageBoxes {
public:
  enum : int {
    kIdd = 341,
    kPingList = 3109,
    kPingAdd = 3110,
    kPingModify = 3111,
    kPingDelete = 3112,
    kPingHelp = 2614,
    kSprayList = 1097,
    kSprayAdd = 3106,
    kSprayModify = 1095,
    kSprayDelete = 3081,
    kSprayHelp = 2632,
    kApply = 12321,
  };

  explicit CPageRoutes(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageRoutes"; }

  RoutesPageModel &model() { return m_model; }
  plat::ListSource &list(RouteList which) {
    return which == RouteList::kPing ? static_cast<plat::ListSource &>(m_pingRows) : m_sprayRows;
  }
  int Selected(RouteList which) const { return which == RouteList::kPing ? m_pingSelected : m_spraySelected; }
  // The keys the last apply wrote.
  const std::vector<std::string> &KeysWritten() const { return m_keysWritten; }

  static std::string PingHelpText();
  static std::string SprayHelpText();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  class Rows : public plat::ListSource {
  public:
    Rows(CPageRoutes &owner, RouteList which) : m_owner(owner), m_which(which) {}
    int RowCount() const override;
    const std::vector<plat::ListColumn> &Columns() const override;
    std::string CellText(int row, int column) const override;
    plat::CellLook CellLookOf(int row, int column) const override;
    CellEditor CellEditorOf(int row, int column) const override;
    std::string OnCellEditBegin(int row, int column) override;
    void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
    std::vector<std::string> DropDownItems(int row, int column) override;
    void OnDropDownEnd(int row, int column, const std::string &text) override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool on_expander) override;
    void Reset() { NotifyReset(); }

  private:
    CPageRoutes &m_owner;
    RouteList m_which;
  };

  // RoutesPageBoxes
  bool CheckRouteName(bool ping, const std::string &name) override;
  void RefuseDuplicateName(bool ping) override;
  bool AskDeleteWithoutRoutes(bool ping) override;

  void OnAdd(RouteList which);
  void OnModify(RouteList which);
  void OnDelete(RouteList which);
  void AfterEdit(RouteList which, const RoutesPageModel::EditResult &result);
  void Select(RouteList which, int row);
  void Apply();
  int &SelectedRef(RouteList which) { return which == RouteList::kPing ? m_pingSelected : m_spraySelected; }
  Rows &RowsOf(RouteList which) { return which == RouteList::kPing ? m_pingRows : m_sprayRows; }

  RoutesPageView &m_station;
  RoutesPageModel m_model;
  Rows m_pingRows;
  Rows m_sprayRows;
  int m_pingSelected = -1;
  int m_spraySelected = -1;
  std::vector<std::string> m_keysWritten;
};

// Opens the Routes page as a window of its own (brings an open one forward);
// false when the context lacks its view.
bool OpenRoutesPage(const WindowContext &context);

} // namespace qel
