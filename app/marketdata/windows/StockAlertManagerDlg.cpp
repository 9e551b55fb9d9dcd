/*
 * Lists the alerts with their enabled state and lets the trader edit, switch or delete them. The
 * rows are copies of symbol and state taken from the manager; the buttons act on the manager by
 * symbol, and RefreshList then rebuilds the rows from it. Editing itself is handed to the
 * station's EditPriceAlert, whose answer tells whether a refresh is due. Window placement is
 * loaded when the dialog opens and stored when it closes.
 */
#include "app/marketdata/windows/StockAlertManagerDlg.h"

#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

plat::ListColumn AlertManagerColumn(const char *title, plat::ColumnAlign align) {
  plat::ListColumn column;
  column.title = title;
  column.width = 70;
  column.align = align;
  return column;
}

} // namespace

const plat::DialogTemplate &CStockAlertManager::Template() {
  // Built once on the first call and kept for the life of the program, so the returned reference
  // stays good.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.caption = kCaption;
    t.id = kIdd;
    t.style = plat::kDsResizable;
    t.icon = kIcon;
    t.cx = 220;
    t.cy = 180;
    t.font_face = "MS Sans Serif";
    using plat::ControlKind;
    using plat::Ctl;
    t.controls = {
        Ctl(kGroup, ControlKind::kGroup, "Alerts", 4, 2, 150, 160),
        Ctl(kList, ControlKind::kListView, "", 8, 12, 142, 146, plat::kCsBorder),
        Ctl(kNew, ControlKind::kButton, "&New", 160, 6, 56, 14),
        Ctl(kModify, ControlKind::kButton, "&Modify", 160, 22, 56, 14),
        Ctl(kEnable, ControlKind::kButton, "&Enable", 160, 38, 56, 14),
        Ctl(kDisable, ControlKind::kButton, "Di&sable", 160, 54, 56, 14),
        Ctl(kDelete, ControlKind::kButton, "&Delete", 160, 70, 56, 14),
        Ctl(kEnableAll, ControlKind::kButton, "Enable &All", 160, 90, 56, 14),
        Ctl(kDisableAll, ControlKind::kButton, "Disa&ble All", 160, 106, 56, 14),
        Ctl(kDeleteAll, ControlKind::kButton, "Delete A&ll", 160, 122, 56, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Close", 160, 146, 56, 14),
        Ctl(kNote, ControlKind::kStatic, "Alerts are only active during market hours.", 4, 166, 212, 10),
    };
    return t;
  }();
  return tmpl;
}

CStockAlertManager::CStockAlertManager(plat::WindowServices &services, PriceAlertWindowsStation &station)
    : CSizingDialog(services, Template()), m_station(station) {
  // Lets a double click on a row reach OnModify of this dialog.
  m_rows.owner = this;
  m_rows.columns = {AlertManagerColumn("Symbol", plat::ColumnAlign::kLeft),
                    AlertManagerColumn("Enabled", plat::ColumnAlign::kCenter)};
  OnCommand(kNew, [this] { OnNew(); });
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kEnable, [this] { OnSetEnabled(true); });
  OnCommand(kDisable, [this] { OnSetEnabled(false); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kEnableAll, [this] { OnSetAllEnabled(true); });
  OnCommand(kDisableAll, [this] { OnSetAllEnabled(false); });
  OnCommand(kDeleteAll, [this] { OnDeleteAll(); });
}

bool CStockAlertManager::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  SizingHeader().AddControl(kGroup, 0, 100, 0, 100);
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  for (const int id : std::initializer_list<int>{kNew, kModify, kEnable, kDisable, kDelete, kEnableAll, kDisableAll,
                                                 kDeleteAll, plat::kIdCancel})
    SizingHeader().AddControl(id, 100, 100, 0, 0);
  SizingHeader().AddControl(kNote, 0, 0, 100, 100);
  Surface().SetIcon(kIcon);
  // Built from the columns before the list is attached, because HeaderLook takes the column order
  // from it.
  if (!m_rows.layout)
    m_rows.layout = std::make_unique<SourceColumnLayout>(kColumnLayout, m_rows.columns);
  Surface().AttachList(kList, &m_rows);
  // Uses the same section as the save in OnCancel; the two must stay alike for the placement to be
  // found again.
  LoadWindowPlacement(kPlacementSection);
  RefreshList();
  return true;
}

// Clears the selection along with the rows, since its indexes belong to the old list. Without a
// manager the list ends up empty.
void CStockAlertManager::RefreshList() {
  m_rows.lines.clear();
  m_rows.selected.clear();
  if (StockAlertManager *alerts = m_station.PriceAlertManager())
    for (const auto &[symbol, alert] : alerts->Alerts())
      m_rows.lines.emplace_back(symbol, alert->enabled == 1);
  m_rows.Changed();
}

// Returns copies of the symbols, so callers can change the manager and rebuild the rows while they
// work through them. Indexes outside the list are skipped.
std::vector<std::string> CStockAlertManager::SelectedSymbols() const {
  std::vector<std::string> symbols;
  for (int row : m_rows.selected)
    if (row >= 0 && row < m_rows.RowCount())
      symbols.push_back(m_rows.lines[static_cast<size_t>(row)].first);
  return symbols;
}

void CStockAlertManager::OnNew() {
  // The empty symbol asks for a new alert. The list is rebuilt only if the call reports a save.
  if (m_station.EditPriceAlert("", 0))
    RefreshList();
}

void CStockAlertManager::OnModify() {
  const std::vector<std::string> symbols = SelectedSymbols();
  if (symbols.empty()) {
    MessageBox("Please select an alert from the list before selecting 'Modify'", kCaption, plat::kMbOk);
    return;
  }
  bool saved = false;
  // The call stands left of the || on purpose: the other way round, the first saved alert would
  // short-circuit the rest and their dialogs would never open.
  for (const std::string &symbol : symbols)
    saved = m_station.EditPriceAlert(symbol, GetSafeHwnd()) || saved;
  if (saved)
    RefreshList();
}

void CStockAlertManager::OnDelete() {
  const std::vector<std::string> symbols = SelectedSymbols();
  if (symbols.empty()) {
    MessageBox("Please select an alert from the list before selecting 'Delete'", kCaption, plat::kMbOk);
    return;
  }
  // Deletes by symbol, not by row, so removing one alert cannot shift the next target.
  if (StockAlertManager *alerts = m_station.PriceAlertManager())
    for (const std::string &symbol : symbols)
      alerts->DeleteAlert(symbol);
  RefreshList();
}

void CStockAlertManager::OnSetEnabled(bool enabled) {
  const std::vector<std::string> symbols = SelectedSymbols();
  if (symbols.empty()) {
    MessageBox(enabled ? "Please select an alert from the list before selecting 'Enable'"
                       : "Please select an alert from the list before selecting 'Disable'",
               kCaption, plat::kMbOk);
    return;
  }
  StockAlertManager *alerts = m_station.PriceAlertManager();
  bool changed = false;
  for (const std::string &symbol : symbols) {
    // A missing manager also ends in a null alert, so each selected symbol then gets the failure
    // message and the loop goes on with the next.
    StockAlert *alert = alerts ? alerts->FindOrAddAlert(symbol) : nullptr;
    if (!alert) {
      MessageBox(enabled ? "Can't find alert.  Enable failed." : "Can't find alert.  Disable failed.", kCaption,
                 plat::kMbOk);
      continue;
    }
    // The state is stored as 1 or 0, which is what RefreshList compares against. SaveAlert follows
    // for each alert, as setting the member only changes the one in memory.
    alert->enabled = enabled ? 1 : 0;
    alerts->SaveAlert(*alert);
    changed = true;
  }
  // One refresh after the loop is enough, and none if no alert was changed.
  if (changed)
    RefreshList();
}

void CStockAlertManager::OnSetAllEnabled(bool enabled) {
  if (StockAlertManager *alerts = m_station.PriceAlertManager())
    alerts->SetAllEnabled(enabled ? 1 : 0);
  // Rebuilds the rows in any case, which also drops the selection.
  RefreshList();
}

void CStockAlertManager::OnDeleteAll() {
  if (StockAlertManager *alerts = m_station.PriceAlertManager())
    alerts->DeleteAllAlerts();
  RefreshList();
}

// The Close button carries the cancel id, so closing with it comes through here. The placement is
// saved first, while the dialog is still open.
void CStockAlertManager::OnCancel() {
  SaveWindowPlacement(kPlacementSection);
  CSizingDialog::OnCancel();
}

std::string CStockAlertManager::Rows::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const auto &line = lines[static_cast<size_t>(row)];
  // The first column is the symbol, the second the state as YES or NO; any further column is
  // blank.
  return column == 0 ? line.first : column == 1 ? (line.second ? "YES" : "NO") : std::string();
}

plat::ListHeaderLook CStockAlertManager::Rows::HeaderLook() const {
  plat::ListHeaderLook look;
  look.movable = true;
  // Until OnInitDialog has made the layout, the look keeps its default column order.
  if (layout)
    look.order = layout->Order();
  return look;
}

void CStockAlertManager::Rows::OnListEvent(const plat::ListEvent &event) {
  // The layout gets the event first, and the header is announced as changed only if it answers
  // true.
  if (layout && layout->OnListEvent(event, columns))
    NotifyHeaderChanged();
}

void CStockAlertManager::Rows::OnRowDoubleClick(int row, int, bool) {
  if (row < 0 || row >= RowCount())
    return;
  // Narrows the selection to this row, so that OnModify edits one alert even if several were
  // selected before.
  selected = {row};
  owner->OnModify();
}

namespace {

// Shows the dialog only if the station and its manager exist. The methods above still test the
// manager on each use, since they ask the station for it anew every time.
WindowAnswer<> OpenStockAlertManagerKind(WindowContext &context, const NoWindowRecord &) {
  PriceAlertWindowsStation *station = context.Find<PriceAlertWindowsStation>();
  if (!station || !station->PriceAlertManager())
    return {};
  CStockAlertManager dialog(context.services, *station);
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

} // namespace

// Registers the station view as a need of this kind, the same view the open function looks up.
void RegisterStockAlertManagerWindow(WindowKinds &kinds) {
  kinds.Add(kStockAlertManagerKind,
            {.open = &OpenStockAlertManagerKind, .needs = NeedsViews<PriceAlertWindowsStation>()});
}

} // namespace qel
