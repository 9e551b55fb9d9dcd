/*
 * Shows triggered price alerts as rows of symbol and text, and puts the alerts to sleep or opens
 * them for editing. The check finds the window through the shared StockAlertNotifyOpen, which the
 * constructor sets and the window's end clears. Dismiss, Dismiss All and Snooze pass row numbers
 * to SnoozeRows, which writes the time into each alert and drops its row. A double click edits the
 * selected alerts and drops the saved ones. Row numbers are the only selection kept, so each
 * removal of rows also clears the selection.
 */
#include "app/marketdata/windows/StockAlertNotify.h"

#include <algorithm>
#include <strings.h>

#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockAlertNotifySource = "StockAlertNotify.cpp";

plat::ListColumn StockAlertNotifyColumn(const char *title, int width) {
  plat::ListColumn column;
  column.title = title;
  column.width = width;
  return column;
}

} // namespace

const plat::DialogTemplate &CStockAlertNotify::Template() {
  // Built on the first call and kept for the life of the program, so the reference returned stays
  // valid for every window made from it.
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    plat::DialogTemplate t;
    t.cx = 300;
    t.cy = 160;
    t.id = kIdd;
    t.caption = kCaption;
    t.font_face = "MS Sans Serif";
    t.style = plat::kDsResizable;
    t.icon = kIcon;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 4, 4, 292, 100, plat::kCsBorder),
        Ctl(kDismiss, ControlKind::kButton, "Dismiss", 4, 108, 50, 14),
        Ctl(kDismissAll, ControlKind::kButton, "Dismiss All", 58, 108, 50, 14),
        Ctl(kSnooze, ControlKind::kButton, "Snooze for:", 176, 108, 50, 14),
        Ctl(kSnoozeList, ControlKind::kDropList, "", 230, 108, 66, 100, plat::kCsVScroll),
        Ctl(kNote, ControlKind::kStatic,
            "Dismiss will suppress price alerts for the rest of the trading day.\nDismiss && Snooze settings are "
            "reset when QEL is shut down.\nDouble-click an alert on the list above to modify its parameters.",
            4, 126, 292, 30),
    };
    return t;
  }();
  return tmpl;
}

CStockAlertNotify::CStockAlertNotify(plat::WindowServices &services, PriceAlertWindowsStation &station,
                                     std::shared_ptr<StockAlertNotifyOpen> open)
    : CSizingDialog(services, Template()), m_station(station), m_open(std::move(open)) {
  // The rows pass a double click on to their owner, so it must be set before the list is attached
  // in OnInitDialog.
  m_rows.owner = this;
  m_rows.columns = {StockAlertNotifyColumn("Symbol", 50), StockAlertNotifyColumn("Alert", 325)};
  if (m_open)
    m_open->window = this;
  OnCommand(kDismiss, [this] { OnDismiss(); });
  OnCommand(kDismissAll, [this] { OnDismissAll(); });
  OnCommand(kSnooze, [this] { OnSnooze(); });
}

// Clears the shared pointer only while it still names this window, so the end of an older window
// cannot hide a newer one. A window that never got as far as PostNcDestroy is covered here too.
CStockAlertNotify::~CStockAlertNotify() {
  if (m_open && m_open->window == this)
    m_open->window = nullptr;
}

bool CStockAlertNotify::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  SizingHeader().AddControl(kDismiss, 0, 0, 100, 100);
  SizingHeader().AddControl(kDismissAll, 0, 0, 100, 100);
  SizingHeader().AddControl(kNote, 0, 0, 100, 100);
  SizingHeader().AddControl(kSnooze, 100, 100, 100, 100);
  SizingHeader().AddControl(kSnoozeList, 100, 100, 100, 100);
  plat::ControlSurface &s = Surface();
  s.SetIcon(kIcon);
  // The list reads straight from m_rows, a member, so the source lasts as long as the window that
  // shows it.
  s.AttachList(kList, &m_rows);
  for (const char *choice : AlertSnooze::kChoices)
    s.AddString(kSnoozeList, choice);
  // The first snooze time is chosen from the start, so Snooze works without the drop list being
  // opened.
  s.SetCurSel(kSnoozeList, 0);
  LoadWindowPlacement(kPlacementSection);
  return true;
}

// Updating keeps the row's number and a new row goes to the end, so the numbers in the selection
// still mean the same rows while the check adds alerts. An update also takes over the symbol's
// spelling as given in this call.
void CStockAlertNotify::AddAlertRow(const std::string &symbol, const std::string &text) {
  for (auto &line : m_rows.lines)
    if (strcasecmp(line.first.c_str(), symbol.c_str()) == 0) {
      line = {symbol, text};
      m_rows.Changed();
      return;
    }
  m_rows.lines.emplace_back(symbol, text);
  m_rows.Changed();
}

void CStockAlertNotify::ShowNormal() {
  ShowWindow(plat::kSwShowNormal);
  if (HasSurface())
    Surface().Invalidate();
}

void CStockAlertNotify::OnDismiss() {
  if (m_rows.selected.empty()) {
    MessageBox("Please select an alert from the list before selecting 'Dismiss'.", kCaption, plat::kMbOk);
    return;
  }
  // The last argument is left empty because the snooze text is not read when sevenHours is true.
  SnoozeRows({m_rows.selected.begin(), m_rows.selected.end()}, true, {});
}

void CStockAlertNotify::OnDismissAll() {
  std::vector<int> all;
  for (int row = 0; row < m_rows.RowCount(); ++row)
    all.push_back(row);
  // SnoozeRows puts to sleep every alert it can reach and keeps the rows it could not; the
  // clearing below removes those as well.
  SnoozeRows(all, true, {});
  // Every row goes, also one whose alert is gone.
  m_rows.lines.clear();
  m_rows.selected.clear();
  m_rows.Changed();
  Close();
}

void CStockAlertNotify::OnSnooze() {
  if (m_rows.selected.empty()) {
    MessageBox("Please select an alert from the list before selecting 'Snooze'.", kCaption, plat::kMbOk);
    return;
  }
  const int choice = Surface().GetCurSel(kSnoozeList);
  // A negative index means that no entry of the drop list is chosen, so there is no text to read a
  // time from.
  if (choice < 0) {
    MessageBox("Please select an snooze time before selecting 'Snooze'.", kCaption, plat::kMbOk);
    return;
  }
  // The shown text itself is passed on, and AlertSnooze turns it into a time. The choices
  // therefore have to be texts that SnoozeUntil can read.
  SnoozeRows({m_rows.selected.begin(), m_rows.selected.end()}, false, Surface().GetItemText(kSnoozeList, choice));
}

void CStockAlertNotify::SnoozeRows(const std::vector<int> &rows, bool sevenHours, const std::string &choice) {
  // The time is taken once, so all rows of one click wake at the same moment. It is New York local
  // time, and snoozedUntil is kept in it.
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  plat::FileTime until = AlertSnooze::DismissUntil(now);
  if (!sevenHours && !AlertSnooze::SnoozeUntil(choice, now, until))
    MessageBox(AlertSnooze::kSnoozeReadError, kCaption, plat::kMbOk);
  // Without a manager no alert can be found, so each chosen row goes the way of the failed lookup
  // below and stays in the list.
  StockAlertManager *alerts = m_station.PriceAlertManager();
  std::vector<std::pair<std::string, std::string>> kept;
  // Rows are copied to a new list instead of being erased one by one, so the numbers in rows stay
  // right during the walk. With rows 0 to 3 and 1 and 3 chosen, 0 and 2 are kept in their order.
  for (int row = 0; row < m_rows.RowCount(); ++row) {
    const auto &line = m_rows.lines[static_cast<size_t>(row)];
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
      kept.push_back(line);
      continue;
    }
    StockAlert *alert = alerts ? alerts->FindOrAddAlert(line.first) : nullptr;
    if (!alert) {
      BugOutLog(2, kStockAlertNotifySource, __LINE__, "CStockAlertNotify::SnoozeRows() no alert of '%s'",
                line.first.c_str());
      kept.push_back(line);
      continue;
    }
    alert->snoozedUntil = until;
  }
  m_rows.lines = std::move(kept);
  // The selected numbers belong to the old list; kept on, they would point at other alerts or past
  // the end.
  m_rows.selected.clear();
  m_rows.Changed();
  if (m_rows.lines.empty())
    Close();
}

void CStockAlertNotify::OnEditSelected() {
  // Works on a copy, since rows and selection may change while an alert is being edited. For the
  // same reason each row number is tested again before use.
  const std::set<int> chosen = m_rows.selected;
  std::vector<std::string> saved;
  for (int row : chosen) {
    if (row < 0 || row >= m_rows.RowCount())
      continue;
    // The symbol is copied, not referenced, so it stays good for saved even when the row changes
    // during the edit.
    const std::string symbol = m_rows.lines[static_cast<size_t>(row)].first;
    if (m_station.EditPriceAlert(symbol, GetSafeHwnd()))
      saved.push_back(symbol);
  }
  if (saved.empty())
    return;
  // Rows are removed by symbol and only after the last edit. Erasing inside the loop would shift
  // the rows still to come: with 0 and 1 chosen, removing 0 would make 1 name the former row 2.
  auto &lines = m_rows.lines;
  lines.erase(std::remove_if(
                  lines.begin(), lines.end(),
                  [&](const auto &line) { return std::find(saved.begin(), saved.end(), line.first) != saved.end(); }),
              lines.end());
  m_rows.selected.clear();
  m_rows.Changed();
}

// Dismiss All can come here twice, from SnoozeRows once no row is left and then directly; the flag
// lets only the first call save and destroy.
void CStockAlertNotify::Close() {
  if (m_closed)
    return;
  m_closed = true;
  // The placement is read from the window, so it is saved before the window is destroyed.
  SaveWindowPlacement(kPlacementSection);
  DestroyWindow();
}

void CStockAlertNotify::OnCancel() { Close(); }

void CStockAlertNotify::PostNcDestroy() {
  // The pointer is cleared before the base call, after which this object may be gone. From then on
  // the check finds no window and makes a new one.
  if (m_open && m_open->window == this)
    m_open->window = nullptr;
  CSizingDialog::PostNcDestroy();
}

std::string CStockAlertNotify::Rows::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const auto &line = lines[static_cast<size_t>(row)];
  return column == kColSymbol ? line.first : column == kColAlert ? line.second : std::string();
}

void CStockAlertNotify::Rows::OnRowDoubleClick(int row, int, bool) {
  if (row < 0 || row >= RowCount())
    return;
  // A double click inside the selection edits all selected alerts; outside it, the row hit becomes
  // the only selected one first.
  if (!selected.count(row))
    selected = {row};
  owner->OnEditSelected();
}

} // namespace qel
