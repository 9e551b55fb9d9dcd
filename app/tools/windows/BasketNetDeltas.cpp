/*
 * Shows the net index position of a set of customers in three lists: a summary, the positions and
 * the ETFs. On each timer tick the window gathers the holdings through its view, calculates
 * m_figures from them and refills the lists; the export recalculates first and then builds its
 * list from the same figures. Open reuses a window already showing the customer list, otherwise it
 * makes one, which enters the vector of open windows in its constructor and leaves it when
 * destroyed. Font, colour, timer interval and placement are read in OnInitDialog, after which the
 * first calculation runs.
 */
#include "app/tools/windows/BasketNetDeltas.h"

#include <algorithm>
#include <limits>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/ui/context/LayoutPlacement.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kNetDeltasSource = "BasketNetDeltas.cpp";
constexpr int32_t kNetDeltasIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kNetDeltasIntMax = std::numeric_limits<int32_t>::max();

constexpr NumberSettingRow kNetDeltasTimerRow =
    NumberRow(CBasketNetDeltas::kSection, "TimerInterval", "2000", 1, kNetDeltasIntMax);
constexpr NumberSettingRow kNetDeltasOnTopRow =
    NumberRow(CBasketNetDeltas::kSection, "AlwaysOnTop", "0", kNetDeltasIntMin, kNetDeltasIntMax);
constexpr NumberSettingRow kNetDeltasBackColorRow =
    NumberRow(CBasketNetDeltas::kSection, "BackColor", "14811135", 0, 0xFFFFFF);
constexpr TextSettingRow kNetDeltasFaceRow = TextRow(CBasketNetDeltas::kSection, "GridTypeFace", "MS Sans Serif");
// The size is kept in tenths of a point: 80 is 8 points, and the range goes up to 72 points.
// OnSetFont tests a new choice against the same limits.
constexpr NumberSettingRow kNetDeltasPointSizeRow =
    NumberRow(CBasketNetDeltas::kSection, "GridPointSize", "80", 1, 720);
constexpr NumberSettingRow kNetDeltasBoldRow =
    NumberRow(CBasketNetDeltas::kSection, "GridFontBold", "0", kNetDeltasIntMin, kNetDeltasIntMax);
constexpr NumberSettingRow kNetDeltasItalicRow = FlagRow(CBasketNetDeltas::kSection, "GridFontItalic", "0");

// The face name is cut to this length both when it is read and when the trader picks a new font.
constexpr size_t kNetDeltasFaceLength = 31;

// The type sets how the column sorts and also its alignment: BuildLists puts decimal columns to
// the right.
struct NetDeltasColumn {
  const char *name;
  int width;
  uint8_t type;
};
// The order must match the kCol constants, since ShowSummary writes its cells by index. The key
// column has width 0: it is there for NetDeltasRowOf to find a row, not to be read.
constexpr NetDeltasColumn kNetDeltasSummaryColumns[] = {
    {"Key", 0, kSortTextNoCase},  {"UndSym", 70, kSortTextNoCase},    {"Equity", 50, kSortDecimal},
    {"Basket", 50, kSortDecimal}, {"Total Delta", 100, kSortDecimal}, {"P/L", 50, kSortDecimal},
};
// Shared by the positions and the ETFs. The symbol is stored twice, as the hidden key and as the
// visible last column.
constexpr NetDeltasColumn kNetDeltasQuantityColumns[] = {
    {"Key", 0, kSortText},
    {"Pos", 70, kSortDecimal},
    {"Symbol", 70, kSortText},
};

// The row whose first cell is the key, else a new one at the end.
int NetDeltasRowOf(CListCtrlEx &list, const std::string &key) {
  // The comparison is exact, so keys that differ only in case get rows of their own.
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemText(row, 0) == key)
      return row;
  return list.InsertItem(list.GetItemCount(), key);
}

} // namespace

std::string FormatNetDeltaQuantity(double quantity) { return dov::FormatDecimal(quantity, 2, false, true); }

std::string FormatNetDeltaFigure(double value) { return dov::FormatDecimal(value, 0, true, true); }

// ---- the open windows

CBasketNetDeltas *CBasketNetDeltasVector::FindBasketNetDeltas(const std::string &customerList) const {
  // Parsing may rewrite a window's customer list, so the text it was opened with is compared too.
  // Asking again with the same words then finds the window instead of making a second one.
  for (CBasketNetDeltas *window : Windows())
    if (window->CustomerList() == customerList || window->OpenedWith() == customerList)
      return window;
  return nullptr;
}

// ---- the window

CBasketNetDeltas::CBasketNetDeltas(plat::WindowServices &services, BasketNetDeltasView &view, std::string customerList,
                                   CBasketNetDeltasVector *open)
    : CSizingDialog(services, Template()), m_view(view), m_open(open), m_customerList(std::move(customerList)),
      m_openedWith(TrimmedCopy(m_customerList)), m_summary(services), m_positions(services), m_etfs(services) {
  OnCommand(kDecompose, [this] { OnDecomposeEtfs(); });
  OnCommand(kOptimize, [this] { OnOptimizeReconstitution(); });
  OnCommand(kAddTemplates, [this] { OnAddTemplates(); });
  OnCommand(kExport, [this] { OnExportToNeutralize(); });
  OnCommand(kRiskAnalysis, [this] { OnLaunchRiskAnalysis(); });
  OnCommand(kTools, [this] { OnTools(); });
  OnCommand(kAlwaysOnTop, [this] { OnAlwaysOnTop(); });
  OnCommand(kSetFont, [this] { OnSetFont(); });
  OnCommand(kShowAllColumns, [this] { OnShowAllColumns(); });
  // Without a vector the window works alone and is not found by later openings.
  if (m_open)
    m_open->Enter(this);
}

CBasketNetDeltas::~CBasketNetDeltas() { LetGo(); }

void CBasketNetDeltas::LetGo() {
  // The pointer is cleared before Leave is called, so the window leaves just once although both
  // PostNcDestroy and the destructor come here.
  if (CBasketNetDeltasVector *open = std::exchange(m_open, nullptr))
    open->Leave(this);
}

bool CBasketNetDeltas::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetTitle(kTitle);
  auto &sizing = SizingHeader();
  sizing.AddControl(kSummary, 0, 100, 0, 0);
  sizing.AddControl(kPositions, 0, 100, 0, 100);
  for (const int id : {kEtfCaption, kOptimize, kAddTemplates, kExport, kCustomer})
    sizing.AddControl(id, 0, 0, 100, 100);
  sizing.AddControl(kEtfs, 0, 100, 100, 100);

  m_timerInterval = static_cast<uint32_t>(ReadSetting(kNetDeltasTimerRow));
  // On top needs exactly 1, while bold takes any value above 0: a stored 2 would mean bold but not
  // on top.
  m_alwaysOnTop = ReadSetting(kNetDeltasOnTopRow) == 1;
  s.SetTopMost(m_alwaysOnTop);
  s.SetIcon(kIcon);

  // The lists are built and attached before the colour and the font are put on them.
  BuildLists();
  m_backColor = static_cast<plat::ColorRef>(ReadSetting(kNetDeltasBackColorRow));
  for (Rows *list : {&m_summary, &m_positions, &m_etfs})
    list->m_back = m_backColor;
  m_font = GridFont{.face = ReadSetting(kNetDeltasFaceRow).substr(0, kNetDeltasFaceLength),
                    .tenths = ReadSetting(kNetDeltasPointSizeRow),
                    .bold = ReadSetting(kNetDeltasBoldRow) > 0,
                    .italic = ReadSetting(kNetDeltasItalicRow) != 0};
  for (const int list : {kSummary, kPositions, kEtfs})
    ApplyFont(list);

  // Has to come before the customer box is filled and before the first Update, as both use the
  // accounts it finds.
  ParseCustomerList();
  for (const std::string &account : m_view.CustomerChoices())
    s.AddString(kCustomer, account);
  // The box starts with the first account of the set, or empty when the list names none. The
  // trader may change it, and the export uses what it says then.
  s.SetText(kCustomer, m_customers.empty() ? std::string() : *m_customers.begin());

  LoadWindowPlacement(kSection);
  SetTimer(kTimer, m_timerInterval);
  // Called once directly, so the figures appear at once and not only after the first interval.
  Update(kTimer);
  return true;
}

// Sets up the three lists in the same way from their column tables. Each has its own layout name,
// so the widths of one are not kept under the name of another.
void CBasketNetDeltas::BuildLists() {
  const auto build = [this](Rows &list, int id, const std::string &layout, const auto &columns) {
    list.SetParent(GetSafeHwnd());
    list.EnableColumnLayout(layout);
    std::vector<uint8_t> types;
    for (const NetDeltasColumn &column : columns) {
      // The layout must know its columns before CreateColumns makes them in the list.
      list.m_pLayout->AddColumn(column.name, column.width, column.type == kSortDecimal ? plat::kHdfRight : 0);
      types.push_back(column.type);
    }
    list.CreateColumns();
    list.SetColumnTypes(types);
    list.m_bSortable = true;
    list.EnableFullRowSelect(1);
    Surface().AttachList(id, &list);
  };
  build(m_summary, kSummary, kSection, kNetDeltasSummaryColumns);
  build(m_etfs, kEtfs, std::string(kSection) + "-ETF", kNetDeltasQuantityColumns);
  build(m_positions, kPositions, std::string(kSection) + "-Pos", kNetDeltasQuantityColumns);
}

void CBasketNetDeltas::ApplyFont(int list) {
  Surface().SetFont(list, plat::FontSpec{.face = m_font.face,
                                         .height = plat::PointFontPixels(m_font.tenths),
                                         .bold = m_font.bold,
                                         .italic = m_font.italic});
}

void CBasketNetDeltas::ParseCustomerList() {
  // The qel:: is needed: inside the class the plain name means this method, not the free function.
  // Groups are replaced by their members through the view, and the text that comes back becomes
  // the window's customer list and part of its title.
  const CustomerListParse parse =
      qel::ParseCustomerList(m_customerList, [this](const std::string &group) { return m_view.GroupMembers(group); });
  m_customerList = parse.text;
  m_customers = parse.customers;
  Surface().SetTitle(std::string(kTitle) + " " + m_customerList);
}

// ---- recalculation

void CBasketNetDeltas::Update(uintptr_t timerId) {
  // Ticks of other timers are ignored.
  if (timerId == kTimer)
    Recalculate();
}

void CBasketNetDeltas::Recalculate() {
  std::optional<IndexPositionInput> input;
  // Nothing on the screen is touched until new input is there. If gathering throws or gives no
  // input, the last figures and rows stay, and the next tick tries again.
  try {
    input = m_view.GatherIndexPosition(m_customers);
  } catch (const std::exception &e) {
    BugOutLog(1, kNetDeltasSource, __LINE__, "CBasketNetDeltas::Recalculate() %s: figures kept", e.what());
    return;
  }
  if (!input)
    return;
  // The box is read on each calculation, so a change of it reaches the figures at the next tick
  // even if its handler did not recalculate.
  const bool decompose = Surface().GetCheck(kDecompose) == plat::kBstChecked;
  m_figures = CalculateIndexPosition(
      *input, decompose, [this](const std::string &symbol) { return m_view.FindTemplateByUnderlying(symbol); });

  // Drawing is off while the rows are replaced, so the trader does not see the lists empty at each
  // tick. There is no early return from here on, so the loop below always turns it on again.
  m_positions.SetRedraw(false);
  m_positions.DeleteAllItems();
  FillQuantityRows(m_positions, m_figures.positions);
  m_etfs.SetRedraw(false);
  m_etfs.DeleteAllItems();
  FillQuantityRows(m_etfs, m_figures.etfs);
  ShowSummary();
  // The summary belongs in this loop too: ShowSummary turned its drawing off and leaves it so.
  for (Rows *list : {&m_positions, &m_etfs, &m_summary}) {
    list->ReverseSort();
    list->SetRedraw(true);
  }
  // Exporting needs at least one position, and either no ETFs or the ETFs decomposed. With 5
  // positions and 1 ETF the controls are disabled until Decompose is checked.
  EnableExportControls(m_positions.GetItemCount() > 0 && (m_figures.etfs.empty() || decompose));
}

void CBasketNetDeltas::FillQuantityRows(Rows &list, const std::map<std::string, double> &quantities) {
  // The caller has emptied the list and the map holds each symbol once, so each pass adds a row,
  // in symbol order.
  for (const auto &[symbol, quantity] : quantities) {
    const int row = NetDeltasRowOf(list, symbol);
    list.SetItemText(row, kColPos, FormatNetDeltaQuantity(quantity));
    list.SetItemText(row, kColSymbol, symbol);
  }
}

// Leaves the drawing of the summary off; the caller must turn it on again once the rows are in.
void CBasketNetDeltas::ShowSummary() {
  m_summary.SetRedraw(false);
  m_summary.DeleteAllItems();
  for (const auto &[key, figures] : m_figures.summary) {
    const int row = NetDeltasRowOf(m_summary, key);
    m_summary.SetItemText(row, kColUndSym, figures.underlying);
    m_summary.SetItemText(row, kColEquity, FormatNetDeltaFigure(figures.equity));
    m_summary.SetItemText(row, kColBasket, FormatNetDeltaFigure(figures.basket));
    m_summary.SetItemText(row, kColTotalDelta, FormatNetDeltaFigure(figures.totalDelta));
    m_summary.SetItemText(row, kColPL, FormatNetDeltaFigure(figures.profitLoss));
  }
}

void CBasketNetDeltas::EnableExportControls(bool enable) {
  for (const int id : {kOptimize, kAddTemplates, kExport, kCustomer})
    Surface().Enable(id, enable);
}

// ---- the buttons

void CBasketNetDeltas::OnDecomposeEtfs() {
  const bool checked = Surface().GetCheck(kDecompose) == plat::kBstChecked;
  if (checked) {
    // Enabled at once, without waiting for a tick. The next Recalculate applies the full condition
    // again.
    EnableExportControls(true);
    return;
  }
  // With ETFs held and no longer decomposed, the export condition fails, so the controls go off
  // now and the choice of added templates is unchecked with them.
  if (!m_figures.etfs.empty()) {
    EnableExportControls(false);
    Surface().SetCheck(kAddTemplates, plat::kBstUnchecked);
  }
  Surface().SetCheck(kOptimize, plat::kBstUnchecked);
  // Only the rows go; the figures stay, and the next calculation fills the list again.
  m_etfs.DeleteAllItems();
}

void CBasketNetDeltas::OnAddTemplates() {
  m_view.ReloadTemplates();
  const std::optional<std::vector<std::shared_ptr<const BasketTemplate>>> chosen =
      m_view.ChooseTemplates(GetSafeHwnd());
  // A cancelled or empty choice keeps the templates chosen before. A new one replaces them all.
  if (chosen && !chosen->empty()) {
    m_chosenTemplates.clear();
    // Templates are kept by underlying, so one without an underlying is passed over, and of two
    // with the same underlying the later one counts.
    for (const std::shared_ptr<const BasketTemplate> &each : *chosen)
      if (each && !each->m_underlying.empty())
        m_chosenTemplates[each->m_underlying] = each;
  }
  // The box may stay checked only while there is a chosen template behind it.
  if (m_chosenTemplates.empty())
    Surface().SetCheck(kAddTemplates, plat::kBstUnchecked);
}

void CBasketNetDeltas::OnOptimizeReconstitution() {
  if (Surface().GetCheck(kOptimize) == plat::kBstChecked) {
    // Neither insert nor emplace replaces an entry that is there. The trader's chosen templates go
    // in first and so win over those found for the summary keys; entries from an earlier press
    // stay as well.
    m_candidateTemplates.insert(m_chosenTemplates.begin(), m_chosenTemplates.end());
    for (const auto &[key, row] : m_figures.summary)
      if (std::shared_ptr<const BasketTemplate> each = m_view.FindTemplateByUnderlying(key))
        m_candidateTemplates.emplace(each->m_underlying, std::move(each));
  }
  // The ETF rows are cleared whether the box was checked or unchecked, and come back with the next
  // calculation.
  m_etfs.SetRedraw(false);
  m_etfs.DeleteAllItems();
  m_etfs.SetRedraw(true);
}

void CBasketNetDeltas::OnExportToNeutralize() {
  // The list is made from what the customers hold now, not from what the
  // last timer saw (the boxes may have changed since).
  Recalculate();
  NeutralizeList list;
  list.branch = m_view.Branch();
  list.stationId = m_view.StationId();
  list.originatedHere = true;
  list.description = "Neutralize from deltas for customer(s) " + m_customerList;
  list.customer = Surface().GetText(kCustomer);
  // The list is filed and shown in List Analysis; the trader sends it from
  // there, so nothing is asked here.
  list.sendAll = false;
  // With the ETFs decomposed, their component stocks go out in their place.
  const bool decompose = Surface().GetCheck(kDecompose) == plat::kBstChecked;
  // One line for each symbol, its quantity taken over unchanged as the deviation. The view tells
  // for each symbol whether it is a stock.
  std::vector<NeutralizeLine> lines;
  for (const auto &[symbol, quantity] : decompose ? m_figures.components : m_figures.etfs)
    lines.push_back({.symbol = symbol, .deviation = quantity, .stock = m_view.IsStockSymbol(symbol)});
  // The window passes itself as the one that shows the boxes, so messages and questions of the
  // export come through ShowMessage, ShowSystemError and AskYesNo below.
  const StreamingBasketOrderResult result =
      RunNeutralizeExport(std::move(list), lines, "the index positions of " + m_customerList, *this,
                          m_view.NeutralizeLists(), "CBasketNetDeltas::OnExportToNeutralize()", kCustomer, false);
  // Zero means that no control is to get the focus.
  if (result.focusControl != 0)
    Surface().SetFocus(result.focusControl);
}

void CBasketNetDeltas::OnLaunchRiskAnalysis() {
  // Each account of the list joins the report: the list's text as one
  // account would name none of them.
  const std::vector<std::string> accounts(m_customers.begin(), m_customers.end());
  // A report that cannot be started is only logged; the trader sees no box.
  if (!m_view.LaunchRiskAnalysis(accounts))
    BugOutLog(1, kNetDeltasSource, __LINE__, "CBasketNetDeltas::OnLaunchRiskAnalysis() no report for %s",
              m_customerList.c_str());
}

// ---- the tools menu

void CBasketNetDeltas::OnTools() {
  // The colour dialog is not in the station yet: its entry stays grey.
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = kAlwaysOnTop, .label = m_alwaysOnTop ? "&Always On Top  (on)" : "&Always On Top"},
      {.id = kSetColor, .label = "Set &Color", .grayed = true},
      {.id = kSetFont, .label = "Set &Font"},
      {.id = kShowAllColumns, .label = "Sho&w All Columns"},
  };
  // The menu gives back the id of the chosen entry. Any id without a case here, as when the menu
  // is closed without a choice, changes nothing.
  switch (Services().menus().TrackPopupMenuBelow(menu, Surface().GetControlScreenRect(kTools), GetSafeHwnd())) {
  case kAlwaysOnTop:
    OnAlwaysOnTop();
    break;
  case kSetFont:
    OnSetFont();
    break;
  case kShowAllColumns:
    OnShowAllColumns();
    break;
  default:
    break;
  }
}

void CBasketNetDeltas::OnSetColor(plat::ColorRef color) {
  // Only the low 24 bits are kept, which is the range the setting accepts: 0xFF123456 becomes
  // 0x123456.
  m_backColor = color & 0xFFFFFF;
  WriteSetting(kNetDeltasBackColorRow, static_cast<int32_t>(m_backColor));
  m_summary.m_back = m_backColor;
  m_summary.Invalidate();
}

void CBasketNetDeltas::OnSetFont() {
  // The dialog works in whole points, so a stored size of 85 tenths is offered as 8.
  plat::FontChoice choice{
      .face = m_font.face, .points = m_font.tenths / 10, .bold = m_font.bold, .italic = m_font.italic};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  // Widened before the multiplication, so a huge size cannot overflow and slip through the test.
  // 12 points give 120 and pass; 73 give 730, above the limit of 720, and the old font stays
  // untouched.
  const int64_t tenths = static_cast<int64_t>(choice.points) * 10;
  if (tenths < kNetDeltasPointSizeRow.min || tenths > kNetDeltasPointSizeRow.max) {
    BugOutLog(1, kNetDeltasSource, __LINE__, "CBasketNetDeltas::OnSetFont() %d points refused", choice.points);
    return;
  }
  m_font.face = choice.face.substr(0, kNetDeltasFaceLength);
  m_font.tenths = static_cast<int>(tenths);
  m_font.bold = choice.bold;
  m_font.italic = choice.italic;
  // Stored only after the size has passed, so the settings hold no part of a refused choice.
  WriteSetting(kNetDeltasFaceRow, m_font.face);
  WriteSetting(kNetDeltasPointSizeRow, m_font.tenths);
  WriteSetting(kNetDeltasBoldRow, m_font.bold ? 1 : 0);
  WriteSetting(kNetDeltasItalicRow, m_font.italic ? 1 : 0);
  ApplyFont(kSummary);
}

void CBasketNetDeltas::OnShowAllColumns() {
  plat::ListHeader &header = m_summary.GetHeaderCtrl();
  // Every column gets the same width, including the key column that the table starts at width 0.
  for (int column = 0; column < header.GetItemCount(); ++column)
    header.GetItem(column)->width = 100;
  // Called by hand because widths set in code involve no mouse drag whose end would call it.
  m_summary.OnHeaderReleaseCapture();
  Surface().Invalidate();
}

void CBasketNetDeltas::OnAlwaysOnTop() {
  m_alwaysOnTop = !m_alwaysOnTop;
  Surface().SetTopMost(m_alwaysOnTop);
  // Stored as 1 for on, the one value OnInitDialog takes as on.
  WriteSetting(kNetDeltasOnTopRow, m_alwaysOnTop ? 1 : 0);
}

// ---- the boxes of the export

void CBasketNetDeltas::ShowMessage(const std::string &text) { MessageBox(text, kTitle, plat::kMbOk); }

void CBasketNetDeltas::ShowSystemError(const std::string &text) {
  MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool CBasketNetDeltas::AskYesNo(const std::string &text, const std::string &title, bool noByDefault) {
  // The second button of a yes/no box is No, so with noByDefault a hasty Enter declines.
  const uint32_t kind =
      plat::kMbYesNo | plat::kMbIconQuestion | (noByDefault ? static_cast<uint32_t>(plat::kMbDefButton2) : 0u);
  return MessageBox(text, title, kind) == plat::kIdYes;
}

// ---- closing

BasketDeltaEntry CBasketNetDeltas::LayoutEntry() const {
  // The name is the parsed customer list, which Open accepts again when the layout is restored.
  return BasketDeltaEntry{.name = m_customerList, .rect = NormalLayoutRect(*this)};
}

void CBasketNetDeltas::CloseWindow() {
  // The timer is stopped and the placement saved once, even if closing is asked for twice. Saving
  // comes before DestroyWindow, while there is still a window with a position to save.
  if (!m_closed) {
    m_closed = true;
    KillTimer(kTimer);
    SaveWindowPlacement(kSection);
  }
  DestroyWindow();
}

void CBasketNetDeltas::PostNcDestroy() {
  // The window leaves the vector before the base class finishes the destruction, so it can no
  // longer be found there by then.
  LetGo();
  CSizingDialog::PostNcDestroy();
}

// ---- opening by kind

CBasketNetDeltas *CBasketNetDeltas::Open(const WindowContext &context, const std::string &customerList,
                                         const BasketDeltaEntry *saved) {
  // Both the view and the vector are required; without either of them, or with a blank customer
  // list, nothing is opened and the result is null.
  auto *view = context.Find<BasketNetDeltasView>();
  auto *open = context.Find<CBasketNetDeltasVector>();
  if (!view || !open)
    return nullptr;
  const std::string text = TrimmedCopy(customerList);
  if (text.empty())
    return nullptr;
  // An entry without a surface cannot be shown, so it does not count as open and a new window is
  // made.
  if (CBasketNetDeltas *shown = open->FindBasketNetDeltas(text); shown && shown->HasSurface()) {
    shown->ShowWindow(plat::kSwShow);
    shown->Surface().BringToTop();
    return shown;
  }
  // The vector is handed the ownership; the pointer that comes back only refers to the window and
  // may be null.
  CBasketNetDeltas *made =
      open->AddBasketNetDeltas(std::make_unique<CBasketNetDeltas>(context.services, *view, text, open));
  if (made && saved) {
    // Only a window restored from a layout gets a rectangle here; an ordinary opening keeps the
    // placement loaded for the section.
    plat::WindowPlacement placement;
    placement.show_cmd = plat::kSwShowNormal;
    placement.normal = plat::Rect{
        .left = saved->rect.left, .top = saved->rect.top, .right = saved->rect.right, .bottom = saved->rect.bottom};
    made->Surface().SetPlacement(placement);
  }
  return made;
}

namespace {

// The layout's operations: the open windows' entries in list order, and a
// window reopened from its entry.
WindowAnswer<std::vector<BasketDeltaEntry>> BasketNetDeltasLayout(WindowContext &context,
                                                                  const LayoutRequest<BasketDeltaEntry> &request) {
  // Without a vector the answer is an empty one, not an error. A request of neither kind handled
  // here gets the same.
  if (std::holds_alternative<LayoutOpenWindows>(request)) {
    const CBasketNetDeltasVector *open = context.Find<CBasketNetDeltasVector>();
    return open ? OpenWindowsLayoutAnswer<BasketDeltaEntry>(open->Windows())
                : WindowAnswer<std::vector<BasketDeltaEntry>>{};
  }
  if (const auto *saved = std::get_if<LayoutOpenEntry<BasketDeltaEntry>>(&request))
    return {.opened = CBasketNetDeltas::Open(context, saved->entry.name, &saved->entry) != nullptr};
  return {};
}

WindowAnswer<> OpenBasketNetDeltasKind(WindowContext &context, const std::string &customers) {
  // Also true when a window for these customers was already there and was only brought to the
  // front.
  return {.opened = CBasketNetDeltas::Open(context, customers) != nullptr};
}

} // namespace

void RegisterBasketNetDeltasWindow(WindowKinds &kinds) {
  // The needs name the same two views that Open looks up in the context.
  kinds.Add(kBasketNetDeltasKind, {.open = &OpenBasketNetDeltasKind,
                                   .needs = NeedsViews<BasketNetDeltasView, CBasketNetDeltasVector>(),
                                   .layout = LayoutRow(kBasketDeltasLayout, &BasketNetDeltasLayout)});
}

} // namespace qel
