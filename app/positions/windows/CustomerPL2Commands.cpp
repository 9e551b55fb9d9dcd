// The customer P/L window's commands: the account combo and "Prev", the
// detail filter from the summary list, the switches of the "&Tools" and
// "&File" menus, colours and font, "Show All Columns", the splitter between
// the summary and the detail list, and the original P&L display.
#include <algorithm>
#include <set>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

namespace {

// Handed to BugOutLog as the source name by the three refusals below: decimals, colours and font.
constexpr const char *kCustomerPL2CommandsSource = "CustomerPL";
constexpr const char *kCustomerPL2CommandsSection = CCustomerPL2::kSection;

// The order matters: ApplyColors pairs row i with entry i of its own array, so index 1 is the long
// colour in both. A row added or moved here without the same change there would save a colour
// under another key.
constexpr NumberSettingRow kPLCommandsColorRows[] = {
    NumberRow(kCustomerPL2CommandsSection, "PLColor", "14811135", 0, 0xFFFFFF),
    NumberRow(kCustomerPL2CommandsSection, "LongPosColor", "16711680", 0, 0xFFFFFF),
    NumberRow(kCustomerPL2CommandsSection, "ShortPosColor", "255", 0, 0xFFFFFF),
    NumberRow(kCustomerPL2CommandsSection, "FlatPosColor", "0", 0, 0xFFFFFF),
    NumberRow(kCustomerPL2CommandsSection, "CustomerColor", "0", 0, 0xFFFFFF),
};
// The last two numbers are the lowest and highest value allowed. SetRoundAvgPriceTo tests against
// them, and FileMenu offers the same 2 to 6.
constexpr NumberSettingRow kPLCommandsRoundRow = NumberRow(kCustomerPL2CommandsSection, "RoundAvgPriceTo", "4", 2, 6);
constexpr TextSettingRow kPLCommandsTypeFaceRow = TextRow(kCustomerPL2CommandsSection, "TypeFace", "MS Sans Serif");
// Held in tenths of a point: the default 80 is 8 points, and the top of the range, 7200, is 720
// points.
constexpr NumberSettingRow kPLCommandsPointSizeRow = NumberRow(kCustomerPL2CommandsSection, "PointSize", "80", 1, 7200);
constexpr NumberSettingRow kPLCommandsFontBoldRow = FlagRow(kCustomerPL2CommandsSection, "FontBold", "0");
constexpr NumberSettingRow kPLCommandsFontItalicRow = FlagRow(kCustomerPL2CommandsSection, "FontItalic", "0");
constexpr NumberSettingRow kPLCommandsHideNoTradesRow =
    FlagRow(kCustomerPL2CommandsSection, "HideAccountsWithNoTrades", "0");
constexpr NumberSettingRow kPLCommandsOriginalRow = FlagRow(kCustomerPL2CommandsSection, "OriginalPandLDisplay", "0");
constexpr NumberSettingRow kPLCommandsHideSummaryRow = FlagRow(kCustomerPL2CommandsSection, "HidePositionSummary", "0");
constexpr NumberSettingRow kPLCommandsHideFlatDetailsRow =
    FlagRow(kCustomerPL2CommandsSection, "HideFlatPosDetails", "0");
constexpr NumberSettingRow kPLCommandsHideFlatSummaryRow =
    FlagRow(kCustomerPL2CommandsSection, "HideFlatPosSummary", "0");
constexpr NumberSettingRow kPLCommandsHideAdjustmentsRow = FlagRow(kCustomerPL2CommandsSection, "HideAdjustments", "0");
constexpr NumberSettingRow kPLCommandsShowAllocationsRow = FlagRow(kCustomerPL2CommandsSection, "ShowAllocations", "0");

// Window messages the splitter follows (client coordinates in lparam).
constexpr uint32_t kCustomerPL2MouseMove = 0x0200;
constexpr uint32_t kCustomerPL2LButtonDown = 0x0201;
constexpr uint32_t kCustomerPL2LButtonUp = 0x0202;
constexpr int kCustomerPL2CbnDropDown = 7;
// The drag bar stands this far left of the pointer.
constexpr int kCustomerPL2BarOffset = 6;

// The cast to int16_t keeps the sign. A pointer dragged past the left edge can arrive as 0xFFFB,
// which must become -5 and not 65531.
int CustomerPL2PointX(plat::LParam l) { return static_cast<int16_t>(l & 0xFFFF); }
int CustomerPL2PointY(plat::LParam l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }

// Left and top belong to the rectangle, right and bottom do not, so two rectangles that share an
// edge never both claim a point.
bool CustomerPL2Inside(const plat::Rect &r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

// Keeps the bare pointers and takes no ownership, so the views must outlive their use here.
// m_commandView may be null and is tested before each call on it in these commands.
void CCustomerPL2::SetPLViews(CustomerPLCommandView *commands, CustomerPLCreditView *credit) {
  m_commandView = commands;
  m_creditView = credit;
}

// Must run once m_selection holds the account the window opens with: that value is remembered and
// is what OnAccountSelected falls back to when the combo is empty.
void CCustomerPL2::RegisterCommandHandlers() {
  m_openingSelection = m_selection;
  // The account combo is registered twice under one id; the notification code tells a new
  // selection from the list being dropped down.
  OnCommand(
      kAccount, [this] { OnAccountSelected(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountDropDown(); }, kCustomerPL2CbnDropDown);
  OnCommand(kPrev, [this] { OnPrev(); });
  OnCommand(kAllPositions, [this] { ShowAllPositions(); });
  OnCommand(kOriginalPL, [this] { OnOriginalPandL(); });
  OnCommand(kHideNoTrades, [this] { OnHideAccountsWithNoTrades(); });
  OnCommand(kFileMenu, [this] { OnFileMenu(); });
  OnCommand(kToolsMenu, [this] { OnToolsMenu(); });
  OnMessage(kWmShowAllColumns, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnShowAllColumns();
    return 1;
  });
  OnMessage(kCustomerPL2LButtonDown, [this](plat::WParam, plat::LParam l) -> plat::LResult {
    OnLButtonDown(CustomerPL2PointX(l), CustomerPL2PointY(l));
    return 0;
  });
  OnMessage(kCustomerPL2MouseMove, [this](plat::WParam, plat::LParam l) -> plat::LResult {
    OnMouseMove(CustomerPL2PointX(l), CustomerPL2PointY(l));
    return 0;
  });
  OnMessage(kCustomerPL2LButtonUp, [this](plat::WParam, plat::LParam l) -> plat::LResult {
    OnLButtonUp(CustomerPL2PointX(l), CustomerPL2PointY(l));
    return 0;
  });
}

// Returning true means the key is used up and goes no further. Letter keys carry the capital's
// code as virtual key, so the test for 'C' holds with or without Shift or Caps Lock.
bool CCustomerPL2::PreTranslateMessage(const plat::KeyMessage &message) {
  // The window's one accelerator: Ctrl+C copies the current list.
  if (message.message == plat::kWmKeyDown && message.virtual_key == 'C' &&
      Services().keyboard().IsDown(plat::kVkControl)) {
    OnEditCopy();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

// ---- the selection

void CCustomerPL2::ApplyInHouseDisplay(bool allInHouse) {
  // Begin equity and start cash summed over the trader's accounts; a group
  // window takes the group's own.
  double begin = 0, cash = 0;
  // Without a position collection each lookup below gives null and the sums stay 0.
  CustomerPositionCollection *positions = m_station.PLPositions();
  for (const std::string &account : m_accounts) {
    if (!m_station.IsMyCustomer(account) && !m_station.IsMyAllocationAccount(account))
      continue;
    CustomerPosition *position = positions ? positions->FindCustomer(account.c_str()) : nullptr;
    if (!position)
      continue;
    // Recalculated before the equity and cash are read, so that the sums rest on current figures.
    position->CalculateLiquidity(nullptr);
    double each = position->GetBeginningEquity();
    // Stands in for a beginning equity of exactly 0: long value less short value plus cash. With
    // 50000 long, 20000 short and 5000 cash the account adds 35000.
    if (each == 0)
      each = position->GetLongMarketValue(2, 1) - position->GetShortMarketValue(2, 1) + position->GetCash(2);
    begin += each;
    cash += position->GetCash(2);
  }
  // The group's figures replace the sums from the loop; they are not added to them.
  if (m_group) {
    m_group->CalculateLiquidity(nullptr);
    begin = m_group->GetBeginningEquity();
    cash = m_group->GetCash(2);
  }
  // The original display goes off only when the caller passes true and there is some equity or
  // cash to show. True with begin 35000 turns it off; true with both at 0 leaves it on. Nothing is
  // written to the settings here, unlike in OnOriginalPandL, so the stored choice of the user
  // survives.
  m_switches.originalPandLDisplay = !allInHouse || (begin == 0 && cash == 0);
  if (HasSurface())
    Surface().SetCheck(kOriginalPL, m_switches.originalPandLDisplay ? plat::kBstChecked : plat::kBstUnchecked);
}

// Dumps only for a single known account. A selection with a space in it is passed over, and the
// account must be found in the collection before the view is asked about it.
void CCustomerPL2::DumpRiskCacheOfSelection() {
  if (!m_commandView || m_selection.empty() || m_selection.find(' ') != std::string::npos)
    return;
  CustomerPositionCollection *positions = m_station.PLPositions();
  if (positions && positions->FindCustomer(m_selection.c_str()) && m_commandView->IsRiskAnalysisAccount(m_selection))
    m_commandView->DumpRiskCache(m_selection);
}

// Builds the list in a set, so the entries come back sorted and without duplicates. No collection
// gives an empty list.
std::vector<std::string> CCustomerPL2::ComboEntries() const {
  std::set<std::string> entries;
  CustomerPositionCollection *positions = m_station.PLPositions();
  if (!positions)
    return {};
  for (const auto &[account, position] : positions->Individuals())
    if (m_station.IsMyCustomer(account) || m_station.IsMyAllocationAccount(account))
      entries.insert(account);
  // A group is listed only if an account of the same name was entered above, and it then takes
  // that account's place. Accounts A1 and B2 with a group B2 give "A1" and "GROUP-B2". The
  // individuals must therefore be entered first.
  for (const auto &[name, group] : positions->Groups())
    if (entries.count(name)) {
      entries.erase(name);
      entries.insert("GROUP-" + name);
    }
  return {entries.begin(), entries.end()};
}

void CCustomerPL2::OnAccountSelected() {
  plat::ControlSurface &s = Surface();
  const int index = s.GetCurSel(kAccount);
  // A negative index means no list entry is selected; the text in the edit part is taken then.
  const std::string chosen = index >= 0 ? s.GetItemText(kAccount, index) : s.GetText(kAccount);
  // Saved before m_selection is overwritten, since OnPrev goes back to this value.
  m_previousSelection = m_selection;
  m_selection = chosen.empty() ? m_openingSelection : chosen;
  if (TrimmedCopy(m_selection).empty())
    return;
  ApplySelection();
}

// Adds only what the combo lacks. Entries already there stay, even if ComboEntries no longer
// returns them.
void CCustomerPL2::OnAccountDropDown() {
  plat::ControlSurface &s = Surface();
  std::set<std::string> held;
  for (int i = 0; i < s.GetCount(kAccount); ++i)
    held.insert(s.GetItemText(kAccount, i));
  for (const std::string &entry : ComboEntries())
    if (!held.count(entry))
      s.AddString(kAccount, entry);
}

// Swaps the two selections, so a second press undoes the first: from B with A before it, the
// presses give A, then B again.
void CCustomerPL2::OnPrev() {
  std::swap(m_selection, m_previousSelection);
  plat::ControlSurface &s = Surface();
  int found = -1;
  for (int i = 0; i < s.GetCount(kAccount) && found < 0; ++i)
    if (s.GetItemText(kAccount, i) == m_selection)
      found = i;
  // When the combo does not hold the account, found is still -1, which clears the list selection.
  // The text is emptied as well, and the selection is applied all the same.
  s.SetCurSel(kAccount, found);
  if (found < 0)
    s.SetText(kAccount, "");
  ApplySelection();
}

// ---- the detail filter

void CCustomerPL2::ShowAllPositions() {
  // Mode 1 lists all positions, mode 2 those of the underlying in m_filterText. Repeating the
  // current filter returns early and saves clearing and rebuilding the list.
  if (m_filterMode == 1)
    return;
  m_detail.DeleteAllRows();
  m_filterMode = 1;
  m_filterText.clear();
  RebuildPositions(false);
  RebuildCreditServerPanel();
}

void CCustomerPL2::FilterByUnderlying(const std::string &text) {
  // In mode 2 the text counts too: another underlying must still rebuild.
  if (m_filterMode == 2 && m_filterText == text)
    return;
  m_detail.DeleteAllRows();
  m_filterMode = 2;
  m_filterText = text;
  RebuildPositions(false);
  RebuildCreditServerPanel();
}

// Only a click on an existing row in column 0 or 1 sets a filter. A click elsewhere, such as row
// -1 or column 2, lifts it.
void CCustomerPL2::OnSummaryClick(int row, int column) {
  if (row >= 0 && row < m_summary.GetRowCount() && (column == 0 || column == 1))
    FilterByUnderlying(m_summary.GetRowKey(row));
  else
    ShowAllPositions();
}

// Unlike a click, a change to a row out of range leaves the filter as it is.
void CCustomerPL2::OnSummaryItemChanged(int row) {
  if (row >= 0 && row < m_summary.GetRowCount())
    FilterByUnderlying(m_summary.GetRowKey(row));
}

// ---- switches

void CCustomerPL2::OnOriginalPandL() {
  // The check box is the source here: the switch copies its state instead of flipping its own, so
  // the two cannot drift apart.
  m_switches.originalPandLDisplay = Surface().GetCheck(kOriginalPL) == plat::kBstChecked;
  WriteSetting(kPLCommandsOriginalRow, m_switches.originalPandLDisplay ? 1 : 0);
  RebuildPositions(false);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnHideAccountsWithNoTrades() {
  m_switches.hideAccountsWithNoTrades = Surface().GetCheck(kHideNoTrades) == plat::kBstChecked;
  WriteSetting(kPLCommandsHideNoTradesRow, m_switches.hideAccountsWithNoTrades ? 1 : 0);
  m_accountList.DeleteAllRows();
  RebuildPositions(true);
}

// The value is a reference into m_switches and is flipped in place; the command only picks the
// settings row it is saved under. Any command other than the first two lands on the adjustments
// row, so a further switch needs its own branch here.
void CCustomerPL2::FlipToolsSwitch(bool &value, int command) {
  value = !value;
  const NumberSettingRow &row = command == kCmdHideFlatDetails   ? kPLCommandsHideFlatDetailsRow
                                : command == kCmdHideFlatSummary ? kPLCommandsHideFlatSummaryRow
                                                                 : kPLCommandsHideAdjustmentsRow;
  WriteSetting(row, value ? 1 : 0);
  RebuildPositions(true);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnHideFlatPosDetails() { FlipToolsSwitch(m_switches.hideFlatPosDetails, kCmdHideFlatDetails); }

void CCustomerPL2::OnHideFlatPosSummary() { FlipToolsSwitch(m_switches.hideFlatPosSummary, kCmdHideFlatSummary); }

void CCustomerPL2::OnHideAdjustments() { FlipToolsSwitch(m_switches.hideAdjustments, kCmdHideAdjustments); }

void CCustomerPL2::OnShowNewAllocations() {
  // The opposite of what the file holds, so that every window agrees.
  const bool on = ReadSetting(kPLCommandsShowAllocationsRow) == 0;
  // Stored and passed to the document before this window rebuilds and the others are told. If the
  // file holds 1, then 0 is written and each window is set to 0, whatever it showed before.
  WriteSetting(kPLCommandsShowAllocationsRow, on ? 1 : 0);
  m_switches.showAllocations = on;
  if (m_commandView)
    m_commandView->SetDocumentShowAllocations(on);
  ApplyShowAllocations();
  // Passes itself along so that the loop over the windows skips it; it has already rebuilt above.
  if (m_open)
    m_open->SetShowAllocations(this, on);
}

// The receiving end of SetShowAllocations. It neither writes the setting nor calls m_open,
// otherwise the windows would keep telling each other without end.
void CCustomerPL2::TakeShowAllocations(bool on) {
  m_switches.showAllocations = on;
  ApplyShowAllocations();
}

// Marks the positions of the user's own accounts stale first and rebuilds once after the loop, not
// once per account.
void CCustomerPL2::ApplyShowAllocations() {
  CustomerPositionCollection *positions = m_station.PLPositions();
  for (const std::string &account : m_accounts) {
    if (!m_station.IsMyCustomer(account) && !m_station.IsMyAllocationAccount(account))
      continue;
    if (CustomerPosition *position = positions ? positions->FindCustomer(account.c_str()) : nullptr)
      position->MarkStale();
  }
  RebuildPositions(true);
  RebuildCreditServerPanel();
}

// Brings the other windows into line with the switch this one already holds, without touching the
// stored setting or the document.
void CCustomerPL2::InitShowAllocations() {
  ApplyShowAllocations();
  if (m_open)
    m_open->SetShowAllocations(this, m_switches.showAllocations);
}

void CCustomerPL2Vector::SetShowAllocations(CCustomerPL2 *from, bool on) {
  // A window may close while it rebuilds: walk a copy.
  const std::vector<CCustomerPL2 *> windows = m_windows;
  // The copy may still hold the address of a window that has closed. It is therefore only compared
  // with the live list, and followed once found there. This relies on a closing window being taken
  // out of m_windows.
  for (CCustomerPL2 *window : windows)
    if (window != from && std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
      window->TakeShowAllocations(on);
}

void CCustomerPL2Vector::SetTopMost(bool on) {
  // Windows that have no surface are skipped, as there is nothing to set on them.
  for (CCustomerPL2 *window : m_windows)
    if (window->HasSurface())
      window->Surface().SetTopMost(on);
}

// The number of decimals is passed in ready made, so the command id is not used. A value outside
// the row's range, such as 7, is logged and the old rounding stays.
void CCustomerPL2::SetRoundAvgPriceTo(int command, int decimals) {
  static_cast<void>(command);
  if (decimals < kPLCommandsRoundRow.min || decimals > kPLCommandsRoundRow.max) {
    BugOutLog(1, kCustomerPL2CommandsSource, __LINE__, "CCustomerPL2::SetRoundAvgPriceTo() %d refused", decimals);
    return;
  }
  SetAverageDecimals(decimals);
  RebuildPositions(false);
}

// ---- colours and font

void CCustomerPL2::OnSetColor() {
  if (!m_commandView)
    return;
  // The dialog works on a copy, so m_colors is untouched if the choice is cancelled or refused.
  CustomerPLColorSet colors{.list = m_colors.list,
                            .longPos = m_colors.longPos,
                            .shortPos = m_colors.shortPos,
                            .flatPos = m_colors.flatPos,
                            .customer = m_colors.customer};
  if (m_commandView->ChooseColors(colors, GetSafeHwnd()))
    ApplyColors(colors);
}

void CCustomerPL2::ApplyColors(const CustomerPLColorSet &colors) {
  // Same order as kPLCommandsColorRows, which the saving loop below relies on.
  const plat::ColorRef chosen[] = {colors.list, colors.longPos, colors.shortPos, colors.flatPos, colors.customer};
  // All five are tested before the first is stored, so one bad value leaves the whole set as it
  // was. The limit also makes the later cast to int32_t lossless.
  for (const plat::ColorRef color : chosen)
    if (color > 0xFFFFFF) {
      BugOutLog(1, kCustomerPL2CommandsSource, __LINE__, "CCustomerPL2::OnSetColor() colour 0x%X refused", color);
      return;
    }
  m_colors.list = colors.list;
  m_colors.longPos = colors.longPos;
  m_colors.shortPos = colors.shortPos;
  m_colors.flatPos = colors.flatPos;
  m_colors.customer = colors.customer;
  for (size_t i = 0; i < std::size(chosen); ++i)
    WriteSetting(kPLCommandsColorRows[i], static_cast<int32_t>(chosen[i]));
  for (CListCtrlEx2 *list : {&m_accountList, &m_detail, &m_summary})
    list->SetBkColor(m_colors.list);
  m_accountList.SetTextColor(m_colors.customer);
  RebuildPositions(false);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnSetFont() {
  // The setting is in tenths and the dialog in whole points, so the division drops the rest: a
  // stored 85 is offered as 8.
  plat::FontChoice choice{.face = m_listFont.face, .points = ReadSetting(kPLCommandsPointSizeRow) / 10};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  // Widened before the multiplication so that a huge size cannot overflow and slip through the
  // range test. 720 points gives 7200 and passes; 0 and 721 are refused.
  const int64_t tenths = static_cast<int64_t>(choice.points) * 10;
  if (tenths < kPLCommandsPointSizeRow.min || tenths > kPLCommandsPointSizeRow.max || choice.face.empty()) {
    BugOutLog(1, kCustomerPL2CommandsSource, __LINE__, "CCustomerPL2::OnSetFont() %d points refused", choice.points);
    return;
  }
  // The dialog gives a face and a size; weight and slant stay as they were.
  m_listFont.face = choice.face.substr(0, 31);
  m_listFont.height = plat::PointFontPixels(static_cast<int>(tenths));
  WriteSetting(kPLCommandsTypeFaceRow, m_listFont.face);
  WriteSetting(kPLCommandsPointSizeRow, static_cast<int32_t>(tenths));
  WriteSetting(kPLCommandsFontBoldRow, m_listFont.bold ? 1 : 0);
  WriteSetting(kPLCommandsFontItalicRow, m_listFont.italic ? 1 : 0);
  for (const int id : {int(kDetail), int(kSummary), int(kAccounts)})
    Surface().SetFont(id, m_listFont);
  Surface().Invalidate();
}

// ---- columns and the summary grid

void CCustomerPL2::OnShowAllColumns() {
  const bool cost = m_station.CostOfPositionEnabled();
  const bool both = m_view == kViewBuysAndSells;
  // The detail columns are touched only on the position page; the account list below is widened in
  // either case.
  if (m_positionPage) {
    for (int column = 0; column < m_detail.GetColumnCount(); ++column) {
      int width = CListCtrlEx::kShowAllWidth;
      // Some columns stay at width 0 even now: the symbol quotes always, the instruction column
      // outside the buys-and-sells view, and the cost columns when the station has them off. The
      // cost test is a range, so the ids from kColCostOfPos to kColRealized must stay consecutive.
      if (column == kColSymbolQuotes)
        width = 0;
      else if (column == kColInstr)
        width = both ? CListCtrlEx::kShowAllWidth : 0;
      else if (column >= kColCostOfPos && column <= kColRealized)
        width = cost ? CListCtrlEx::kShowAllWidth : 0;
      SetColumnWidth(m_detail, column, width);
    }
  }
  for (int column = 0; column < m_accountList.GetColumnCount(); ++column)
    SetColumnWidth(m_accountList, column, CListCtrlEx::kShowAllWidth);
  if (HasSurface())
    Surface().Invalidate();
}

// The summary is visible only if the position page is up and the switch is off. The detail list is
// then placed again, to take over the freed space or give it back.
void CCustomerPL2::OnHideSummaryGrid() {
  m_switches.hidePositionSummary = !m_switches.hidePositionSummary;
  WriteSetting(kPLCommandsHideSummaryRow, m_switches.hidePositionSummary ? 1 : 0);
  if (HasSurface())
    Surface().Show(kSummary, m_positionPage && !m_switches.hidePositionSummary);
  PlaceDetailBesideSummary();
}

void CCustomerPL2::OnSize(int type, int cx, int cy) {
  if (type == plat::kSizeMinimized)
    return;
  // The base class goes first, so that the placement below reads the rectangles it leaves and has
  // the last word on the detail list.
  CSizingDialog::OnSize(type, cx, cy);
  PlaceDetailBesideSummary();
}

// Lays out the detail list from the summary's rectangle, whose top and bottom it shares. With the
// tab at 0 to 600, the summary at 10 to 200 and a separator 4 wide, the detail list runs from 204
// to 590. With the summary hidden it starts at the summary's own left edge and runs from 10 to
// 600.
void CCustomerPL2::PlaceDetailBesideSummary() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  if (!s.HasControl(kSummary) || !s.HasControl(kSeparator))
    return;
  const plat::Rect summary = s.GetControlRect(kSummary);
  const plat::Rect separator = s.GetControlRect(kSeparator);
  const plat::Rect tab = s.GetControlRect(kTab);
  const plat::Rect detail = s.GetControlRect(kDetail);
  // Takes the further of the two edges, so a detail list reaching beyond the tab is not cut back
  // to it.
  const int tabRight = std::max(tab.right, detail.right);
  plat::Rect placed = summary;
  if (!m_switches.hidePositionSummary) {
    const int width = separator.right - separator.left;
    s.MoveControl(kSeparator, plat::Rect{.left = summary.right,
                                         .top = summary.top,
                                         .right = summary.right + width,
                                         .bottom = summary.bottom});
    // The detail list's right margin inside the tab equals the summary
    // list's left margin.
    const int margin = summary.left - std::min(tab.left, summary.left);
    placed.left = summary.right + width;
    // Never left of its own left edge: in a very narrow window the list shrinks to width 0 and not
    // to a negative one.
    placed.right = std::max(placed.left, tabRight - margin);
  } else {
    placed.right = tabRight;
  }
  s.MoveControl(kDetail, placed);
  s.Invalidate();
}

// ---- the splitter

void CCustomerPL2::OnLButtonDown(int x, int y) {
  // There is nothing to split while the summary is hidden or another page is up.
  if (!HasSurface() || m_switches.hidePositionSummary || !m_positionPage)
    return;
  // The bar is hidden between drags, but its rectangle still marks the spot to grab. It must
  // therefore be kept between the two lists even when unseen.
  if (!CustomerPL2Inside(Surface().GetControlRect(kSeparator), x, y))
    return;
  m_splitterDrag = true;
  Surface().Show(kSeparator, true);
}

// Only the bar follows the pointer; the lists keep their size until the button is released. With
// the pointer at 206 the bar's left edge goes to 200, its width and height unchanged.
void CCustomerPL2::OnMouseMove(int x, int y) {
  static_cast<void>(y);
  if (!m_splitterDrag || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const plat::Rect bar = s.GetControlRect(kSeparator);
  const int left = x - kCustomerPL2BarOffset;
  s.MoveControl(kSeparator,
                plat::Rect{.left = left, .top = bar.top, .right = left + (bar.right - bar.left), .bottom = bar.bottom});
}

// Ends the drag by sizing both lists around the release point. Released at 250 with a bar 4 wide,
// the summary ends at 250, the bar lies hidden at 250 to 254 and the detail list begins at 254,
// its right edge unmoved.
void CCustomerPL2::OnLButtonUp(int x, int y) {
  static_cast<void>(y);
  if (!m_splitterDrag || !HasSurface())
    return;
  m_splitterDrag = false;
  plat::ControlSurface &s = Surface();
  s.Show(kSeparator, false);
  const plat::Rect bar = s.GetControlRect(kSeparator);
  const int barWidth = bar.right - bar.left;
  plat::Rect summary = s.GetControlRect(kSummary);
  // A release left of the summary gives it width 0 and not a negative width.
  summary.right = std::max(summary.left, x);
  s.MoveControl(kSummary, summary);
  s.MoveControl(
      kSeparator,
      plat::Rect{.left = summary.right, .top = bar.top, .right = summary.right + barWidth, .bottom = bar.bottom});
  plat::Rect detail = s.GetControlRect(kDetail);
  // Released beyond the detail list's right edge, the list likewise ends at width 0.
  detail.left = std::min(detail.right, x + barWidth);
  s.MoveControl(kDetail, detail);
}

// ---- the menus

std::vector<plat::PopupMenuItem> CCustomerPL2::FileMenu() const {
  // The ids run on from kCmdRound2, so 4 decimals gets kCmdRound2 + 2, and OnFileMenu reverses the
  // sum. The kCmdRound ids must stay consecutive for this.
  std::vector<plat::PopupMenuItem> round;
  for (int decimals = 2; decimals <= 6; ++decimals)
    round.push_back(
        {.id = kCmdRound2 + decimals - 2, .label = std::to_string(decimals), .checked = m_avgDecimals == decimals});
  // The parent entry's id is one below the first rounding id, and so outside the range OnFileMenu
  // reads as a number of decimals.
  return {
      {.id = kCmdRound2 - 1, .label = "Round Avg Price to Decimal Places", .popup = round},
      {.id = kCmdPrint, .label = "Print Current Position Display"},
  };
}

// Built anew each time the menu opens, so the check marks show the switches as they stand. The
// colour entry is grayed without a view or a colour dialog.
std::vector<plat::PopupMenuItem> CCustomerPL2::ToolsMenu() const {
  const bool chooser = m_commandView && m_commandView->HasColorDialog();
  return {
      {.id = kCmdSetColor, .label = "Set Co&lor", .grayed = !chooser},
      {.id = kCmdSetFont, .label = "Set &Font"},
      {.id = kCmdCopy, .label = "&Copy Current Position Display\tCtrl+C"},
      {.id = kCmdShowAllColumns, .label = "Sho&w All Columns"},
      {},
      {.id = kCmdHideSummaryGrid, .label = "&Hide Summary Grid", .checked = m_switches.hidePositionSummary},
      {.id = kCmdHideFlatDetails, .label = "Hide Flat Positions on &Details", .checked = m_switches.hideFlatPosDetails},
      {.id = kCmdHideFlatSummary, .label = "Hide Flat Positions on &Summary", .checked = m_switches.hideFlatPosSummary},
      {.id = kCmdHideAdjustments, .label = "Hide Ad&justments", .checked = m_switches.hideAdjustments},
      {.id = kCmdShowNewAllocations, .label = "Show New Allocations", .checked = m_switches.showAllocations},
  };
}

void CCustomerPL2::OnFileMenu() {
  // Waits for the pick and acts on the id returned; one that matches no entry does nothing.
  const int picked =
      Services().menus().TrackPopupMenuBelow(FileMenu(), Surface().GetControlScreenRect(kFileMenu), GetSafeHwnd());
  // Turns the id back into decimals: kCmdRound2 gives 2, and the id two above it gives 4.
  if (picked >= kCmdRound2 && picked <= kCmdRound6)
    SetRoundAvgPriceTo(picked, picked - kCmdRound2 + 2);
  else if (picked == kCmdPrint)
    OnFilePrint();
}

void CCustomerPL2::OnToolsMenu() {
  // Each id offered by ToolsMenu needs a case here, or picking the entry has no effect.
  switch (
      Services().menus().TrackPopupMenuBelow(ToolsMenu(), Surface().GetControlScreenRect(kToolsMenu), GetSafeHwnd())) {
  case kCmdSetColor:
    OnSetColor();
    break;
  case kCmdSetFont:
    OnSetFont();
    break;
  case kCmdCopy:
    OnEditCopy();
    break;
  case kCmdShowAllColumns:
    OnShowAllColumns();
    break;
  case kCmdHideSummaryGrid:
    OnHideSummaryGrid();
    break;
  case kCmdHideFlatDetails:
    OnHideFlatPosDetails();
    break;
  case kCmdHideFlatSummary:
    OnHideFlatPosSummary();
    break;
  case kCmdHideAdjustments:
    OnHideAdjustments();
    break;
  case kCmdShowNewAllocations:
    OnShowNewAllocations();
    break;
  default:
    break;
  }
}

} // namespace qel
