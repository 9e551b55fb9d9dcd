// The flexible P/L window itself: opening and closing, the filter panel
// and its Go button, the grouping controls and the column widths they set,
// fonts, colours, average-price decimals, the menus and the timer.
#include <climits>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/positions/windows/FlexPL.h"
#include "app/ui/context/FlexPLKind.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kFlexPLWindowSource = "FlexPL.cpp";
// Settings live in two sections: the look of the list (font, colours, decimals, hide flat) in this
// one, and filters, mode, switches and timer in kFlexPLOwnSection.
constexpr const char *kFlexPLListSection = "PLWindow";
constexpr const char *kFlexPLOwnSection = "FlexPL";
constexpr const char *kFlexPLPlacement = "FlexPL";
// Differs from the placement name above in the case of its last letter. Both are stored names, so
// changing either one would lose what users have saved under it.
constexpr const char *kFlexPLLayoutName = "FlexPl";
constexpr int kFlexPLMinTimer = 500;

constexpr TextSettingRow kFlexPLTypeFaceRow = TextRow(kFlexPLListSection, "TypeFace", "MS Sans Serif");
// Held in tenths of a point: "80" is 8 points, and the upper limit of 7200 is 720 points.
// OnSetFont checks a new size against this same range.
constexpr NumberSettingRow kFlexPLPointSizeRow = NumberRow(kFlexPLListSection, "PointSize", "80", 1, 7200);
constexpr NumberSettingRow kFlexPLFontBoldRow = NumberRow(kFlexPLListSection, "FontBold", "0", INT_MIN, INT_MAX);
constexpr NumberSettingRow kFlexPLFontItalicRow = FlagRow(kFlexPLListSection, "FontItalic", "0");
constexpr NumberSettingRow kFlexPLBackRow = NumberRow(kFlexPLListSection, "PLColor", "14811135", 0, 0xFFFFFF);
constexpr NumberSettingRow kFlexPLLongRow = NumberRow(kFlexPLListSection, "LongPosColor", "16711680", 0, 0xFFFFFF);
constexpr NumberSettingRow kFlexPLShortRow = NumberRow(kFlexPLListSection, "ShortPosColor", "255", 0, 0xFFFFFF);
constexpr NumberSettingRow kFlexPLFlatRow = NumberRow(kFlexPLListSection, "FlatPosColor", "0", 0, 0xFFFFFF);
// The row accepts any integer because OnInitDialog does the checking: a value outside 2 to 6
// becomes 4.
constexpr NumberSettingRow kFlexPLRoundRow = NumberRow(kFlexPLListSection, "RoundAvgPriceTo", "4", INT_MIN, INT_MAX);
constexpr NumberSettingRow kFlexPLHideFlatRow = FlagRow(kFlexPLListSection, "HideFlatPos", "0");

// The six filter keys in the order of CFlexPL::Filter.
constexpr TextSettingRow kFlexPLFilterRows[CFlexPL::kFilters] = {
    TextRow(kFlexPLOwnSection, "Branch"),        TextRow(kFlexPLOwnSection, "Trader"),
    TextRow(kFlexPLOwnSection, "Customer"),      TextRow(kFlexPLOwnSection, "SymbolString"),
    TextRow(kFlexPLOwnSection, "OwnerIDString"), TextRow(kFlexPLOwnSection, "IntroducingBrokerID"),
};
// Entry i is the edit box for the setting in kFlexPLFilterRows[i]; ReadFilters and OnGo walk both
// arrays with one index, so they must be reordered together.
constexpr int kFlexPLFilterBoxes[CFlexPL::kFilters] = {CFlexPL::kBranch, CFlexPL::kTrader,  CFlexPL::kAccount,
                                                       CFlexPL::kSymbol, CFlexPL::kOwnerId, CFlexPL::kBrokerId};
// The mode keys in the order they are read: the first set wins.
constexpr NumberSettingRow kFlexPLModeRows[] = {
    FlagRow(kFlexPLOwnSection, "ShowEachExPrice", "0"),
    FlagRow(kFlexPLOwnSection, "ShowEachOrder", "0"),
    FlagRow(kFlexPLOwnSection, "ShowEachPosition", "0"),
    FlagRow(kFlexPLOwnSection, "ShowConditionalOrders", "0"),
};
// Runs parallel to kFlexPLModeRows and kFlexPLModeButtons: one index gives a mode's setting, value
// and radio button. A new mode needs an entry at the same place in all three.
constexpr CFlexPL::Mode kFlexPLModeOfRow[] = {CFlexPL::Mode::kEachExPrice, CFlexPL::Mode::kEachOrder,
                                              CFlexPL::Mode::kEachPosition, CFlexPL::Mode::kConditional};
constexpr int kFlexPLModeButtons[] = {CFlexPL::kShowEachExPrice, CFlexPL::kShowEachOrder, CFlexPL::kShowEachPosition,
                                      CFlexPL::kShowConditional};
constexpr NumberSettingRow kFlexPLInstructionRow = FlagRow(kFlexPLOwnSection, "ShowEachInstruction", "0");
constexpr NumberSettingRow kFlexPLCustomerRow = FlagRow(kFlexPLOwnSection, "ShowEachCustomer", "0");
constexpr NumberSettingRow kFlexPLOpenCloseRow = FlagRow(kFlexPLOwnSection, "ShowOpenClose", "0");
constexpr NumberSettingRow kFlexPLAllocationsRow = FlagRow(kFlexPLOwnSection, "ShowAllocations", "0");
constexpr TextSettingRow kFlexPLPositionsRow = TextRow(kFlexPLOwnSection, "ShowPositions");
constexpr NumberSettingRow kFlexPLTimerRow = NumberRow(kFlexPLOwnSection, "TimerInterval", "3000", INT_MIN, INT_MAX);
// Starts at 1, so the branch warning appears until the setting is turned off. The spelling of the
// key is part of the stored name.
constexpr NumberSettingRow kFlexPLConfirmRow = FlagRow(kFlexPLOwnSection, "ConfimBranchStartPos", "1");

// These texts are also data. The chosen one is saved and compared in full at the next opening, and
// OnPositionsChoice looks for "Start" and "Intra" in it, so rewording an entry changes both.
constexpr const char *kFlexPLPositionsChoices[] = {"Starting Positions", "Intraday Positions", "Total Positions"};

// Name, starting width and alignment of one list column. A width of 0 keeps a column present but
// hidden.
struct FlexPLColumnSpec {
  const char *name;
  int width;
  int format;
};
// The order must match the kCol numbers, because the header items are later fetched by those
// numbers. "P/L (Base)" is a neutral title that RenameBaseColumn replaces while the window is
// open.
constexpr FlexPLColumnSpec kFlexPLColumns[CFlexPL::kColumns] = {
    {"Symbol", 250, plat::kHdfLeft},   {"Instr", 110, plat::kHdfLeft},   {"ExQuan", 60, plat::kHdfRight},
    {"ExPrice", 90, plat::kHdfRight},  {"ExMoney", 90, plat::kHdfRight}, {"OrderName", 100, plat::kHdfLeft},
    {"Cust", 70, plat::kHdfLeft},      {"Seq", 40, plat::kHdfLeft},      {"SymbolQuotes", 0, plat::kHdfLeft},
    {"P/L", 90, plat::kHdfRight},      {"VWAP", 70, plat::kHdfRight},    {"P/L (Base)", 90, plat::kHdfRight},
    {"Currency", 70, plat::kHdfRight}, {"FX Rate", 80, plat::kHdfRight}, {"OwnerID", 80, plat::kHdfRight},
    {"IB ID", 80, plat::kHdfRight},
};

// What the fields switch hides and shows again.
constexpr int kFlexPLFields[] = {
    CFlexPL::kBranch,
    CFlexPL::kTrader,
    CFlexPL::kAccount,
    CFlexPL::kSymbol,
    CFlexPL::kOwnerId,
    CFlexPL::kBrokerId,
    CFlexPL::kBranchLabel,
    CFlexPL::kTraderLabel,
    CFlexPL::kAccountLabel,
    CFlexPL::kSymbolLabel,
    CFlexPL::kChooseAccounts,
    CFlexPL::kModeBox,
    CFlexPL::kSwitchBox,
    CFlexPL::kGo,
    CFlexPL::kHint,
    CFlexPL::kEntriesLabel,
    CFlexPL::kEntries,
    CFlexPL::kShowEachPosition,
    CFlexPL::kShowEachExPrice,
    CFlexPL::kShowEachOrder,
    CFlexPL::kShowEachInstruction,
    CFlexPL::kShowEachAccount,
    CFlexPL::kShowOpenClose,
    CFlexPL::kHideFlat,
    CFlexPL::kShowAllocations,
};

int FlexPLCheck(bool on) { return on ? plat::kBstChecked : plat::kBstUnchecked; }

} // namespace

// An empty currency means that OnInitDialog asks the station for its base currency. Station and
// orders are kept as references and must outlive the window.
CFlexPL::CFlexPL(plat::WindowServices &services, CustomerPLStation &station, FlexPLOrderSource &orders,
                 std::string currency, CFlexPLHolder *holder)
    : CSizingDialog(services, Template()), m_station(station), m_orders(orders), m_holder(holder),
      m_baseCurrency(std::move(currency)), m_list(services) {
  BindHandlers();
  // The holder knows the window from construction on, before it has a surface, which is why Open
  // also tests HasSurface.
  if (m_holder)
    m_holder->m_window = this;
}

CFlexPL::~CFlexPL() {
  LetGoOfRows();
  // Repeats what PostNcDestroy does, for a window that is deleted without having passed through
  // it. The comparison leaves the holder alone if it already points to another window.
  if (m_holder && m_holder->m_window == this)
    m_holder->m_window = nullptr;
}

std::string CFlexPL::Kind() const { return kFlexPLKind.text; }

// Each desk may be null; the code then goes without what it offers, such as the allocations switch
// or the colour chooser. Call this before Create, because OnInitDialog already uses the filter and
// order desks.
void CFlexPL::SetDesks(FlexPLFilterDesk *filters, CustomerPLOrderDesk *orders, CustomerPLLinkDesk *links,
                       CustomerPLCommandView *commands) {
  m_filterDesk = filters;
  m_orderDesk = orders;
  m_linkDesk = links;
  m_commandView = commands;
}

// Called once from the constructor, before any control exists. It maps commands, list messages and
// list callbacks to the On... methods, and menu picks are sent back through the same command
// table.
void CFlexPL::BindHandlers() {
  OnCommand(kGo, [this] { OnGo(); });
  // The id is captured by value, so one handler serves all four buttons and still knows which was
  // pressed.
  for (const int id : kFlexPLModeButtons)
    OnCommand(id, [this, id] { OnModeButton(id); });
  for (const int id :
       {int(kShowEachInstruction), int(kShowEachAccount), int(kShowOpenClose), int(kHideFlat), int(kShowAllocations)})
    OnCommand(id, [this, id] { OnSwitch(id); });
  OnCommand(
      kPositionsChoice, [this] { OnPositionsChoice(); }, plat::kCbnSelChange);
  OnCommand(kChooseAccounts, [this] { OnChooseAccounts(); });
  OnCommand(kToggleFields, [this] { OnToggleFields(); });
  OnCommand(kFileMenu, [this] {
    const int picked =
        Services().menus().TrackPopupMenuBelow(FileMenu(), Surface().GetControlScreenRect(kFileMenu), GetSafeHwnd());
    // A result of 0 means nothing was picked. Any other is dispatched as an ordinary command, so a
    // menu item needs only an OnCommand entry below to work.
    if (picked != 0)
      Dispatch(plat::kWmCommand, plat::MakeWParam(static_cast<uint16_t>(picked), 0), 0);
  });
  OnCommand(kToolsMenu, [this] {
    const int picked =
        Services().menus().TrackPopupMenuBelow(ToolsMenu(), Surface().GetControlScreenRect(kToolsMenu), GetSafeHwnd());
    if (picked != 0)
      Dispatch(plat::kWmCommand, plat::MakeWParam(static_cast<uint16_t>(picked), 0), 0);
  });
  OnCommand(kCmdPrint, [this] { OnPrint(); });
  // The five ids must be consecutive: the third, kCmdRound2 + 2, gives 2 + 2 = 4 decimals.
  // FileMenu builds its ids with the reverse sum.
  for (int id = kCmdRound2; id <= kCmdRound6; ++id)
    OnCommand(id, [this, id] { OnRoundAvgPrice(id - kCmdRound2 + 2); });
  OnCommand(kCmdSetColor, [this] { OnSetColor(); });
  OnCommand(kCmdSetFont, [this] { OnSetFont(); });
  OnCommand(kCmdCopy, [this] { OnEditCopy(); });
  OnCommand(kCmdShowAllColumns, [this] { OnShowAllColumns(); });
  OnCommand(kCmdCopyLine, [this] { OnEditCopyLine(); });
  OnCommand(kCmdCloseOutStock, [this] { OnCloseOutStockPosition(); });
  OnCommand(kCmdCloseOutOption, [this] { OnCloseOutOptionPosition(); });
  OnCommand(kCmdAllocate, [this] { OnAllocate(); });
  OnCommand(kCmdOptionPnc, [this] { OnOptionPointNClick(); });
  OnCommand(kCmdStockPnc, [this] { OnStockPointNClick(); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam wparam, plat::LParam) -> plat::LResult {
    OnSecurityPriceChange(wparam);
    return 0;
  });
  OnMessage(kWmOwnerSort, [this](plat::WParam wparam, plat::LParam lparam) -> plat::LResult {
    OnSortRequest(static_cast<int>(wparam), lparam != 0);
    return 0;
  });
  OnMessage(kWmShowAllColumns, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnShowAllColumnsRequest();
    return 1;
  });
  // The list is a member of this window, so callbacks that capture this cannot outlive it.
  m_list.m_onRightClick = [this](int row, int x, int y) { OnRowRightClick(row, x, y); };
  m_list.m_onCellDoubleClick = [this](int row, int column) { OnRowDoubleClick(row, column); };
}

// The surface is tested first because Surface() is only of use once the window has been created.
bool CFlexPL::IsVisible() const { return HasSurface() && Surface().IsWindowVisible(); }

// ---- set-up

bool CFlexPL::OnInitDialog() {
  // The base class goes first, then settings are read into members and controls, and only at the
  // end does OnGo fill the list. Steps that depend on earlier ones are marked below.
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetTitle(kTitle);
  s.SetIcon(kIcon);
  const int bold = ReadSetting(kFlexPLFontBoldRow);
  // The face name is cut to 31 characters, the longest a Windows font description can hold beside
  // its closing zero.
  m_listFont = plat::FontSpec{.face = ReadSetting(kFlexPLTypeFaceRow).substr(0, 31),
                              .height = plat::PointFontPixels(ReadSetting(kFlexPLPointSizeRow)),
                              .bold = bold >= 1,
                              .italic = ReadSetting(kFlexPLFontItalicRow) != 0};
  s.SetFont(kList, m_listFont);
  // Only fills the boxes; the texts become active filters when OnGo runs at the end of this
  // method.
  ReadFilters();
  auto &sizing = SizingHeader();
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kNote, 0, 0, 100, 100);

  m_colors.list = static_cast<plat::ColorRef>(ReadSetting(kFlexPLBackRow));
  // Writing the value straight back leaves the background colour in use recorded in the settings,
  // even if it was only the default.
  WriteSetting(kFlexPLBackRow, static_cast<int32_t>(m_colors.list));
  m_colors.longPos = static_cast<plat::ColorRef>(ReadSetting(kFlexPLLongRow));
  m_colors.shortPos = static_cast<plat::ColorRef>(ReadSetting(kFlexPLShortRow));
  m_colors.flatPos = static_cast<plat::ColorRef>(ReadSetting(kFlexPLFlatRow));
  // The customer colour is fixed and is not read from or written to the settings; OnSetColor sets
  // the same value before its dialog.
  m_colors.customer = 0x00FF00;

  m_list.SetParent(GetSafeHwnd());
  m_list.SetBkColor(m_colors.list);
  m_list.EnableFullRowSelect(0);
  // A header click asks this window to sort (0x8033); the header menu's
  // "Show All Columns" comes here too (0x8037).
  m_list.m_bParentSorts = true;
  m_list.m_bParentShowsAll = true;
  m_list.m_nSortColumn = 0;
  m_list.m_bSortAscending = 1;
  // Columns are added only if the list has no layout yet, so they cannot be added twice.
  if (!m_list.m_pLayout) {
    m_list.EnableColumnLayout(kFlexPLLayoutName);
    for (const FlexPLColumnSpec &column : kFlexPLColumns)
      m_list.m_pLayout->AddColumn(column.name, column.width, column.format);
    m_list.CreateColumns();
  }
  s.AttachList(kList, &m_list);

  // Needs the columns, whose title it changes. No refresh is asked for, since mode, switches and
  // filters are not set yet.
  OnBaseCurrencyChanged(m_baseCurrency.empty() ? m_station.BaseCurrency() : m_baseCurrency, false);

  m_switches.hideFlat = ReadSetting(kFlexPLHideFlatRow) != 0;
  m_switches.newAllocations = ReadSetting(kFlexPLAllocationsRow) != 0;
  const bool allocations = m_filterDesk && m_filterDesk->AllocationSupport();
  // A saved "on" is overruled in memory when allocations are not supported, but the setting itself
  // is left as it was.
  if (!allocations)
    m_switches.newAllocations = false;
  s.SetCheck(kHideFlat, FlexPLCheck(m_switches.hideFlat));
  s.SetCheck(kShowAllocations, FlexPLCheck(m_switches.newAllocations));
  s.Show(kShowAllocations, allocations);

  // Used when no mode key is set. If both "ShowEachOrder" and "ShowEachPosition" are 1, the loop
  // stops at the first and each-order mode is chosen.
  m_mode = Mode::kEachPosition;
  for (size_t i = 0; i < std::size(kFlexPLModeRows); ++i)
    if (ReadSetting(kFlexPLModeRows[i]) != 0) {
      m_mode = kFlexPLModeOfRow[i];
      break;
    }
  for (size_t i = 0; i < std::size(kFlexPLModeButtons); ++i)
    s.SetCheck(kFlexPLModeButtons[i], FlexPLCheck(kFlexPLModeOfRow[i] == m_mode));

  m_switches.eachAccount = ReadSetting(kFlexPLCustomerRow) != 0;
  m_switches.openClose = ReadSetting(kFlexPLOpenCloseRow) != 0;
  m_switches.eachInstruction = ReadSetting(kFlexPLInstructionRow) != 0;
  s.SetCheck(kShowEachAccount, FlexPLCheck(m_switches.eachAccount));
  s.SetCheck(kShowOpenClose, FlexPLCheck(m_switches.openClose));
  s.SetCheck(kShowEachInstruction, FlexPLCheck(m_switches.eachInstruction));

  const int round = ReadSetting(kFlexPLRoundRow);
  // A stored 7 or 1 is replaced by 4 here, since OnRoundAvgPrice ignores values outside its range
  // and would leave the member unset by this step. The call also saves the number; there are no
  // rows to rewrite yet.
  OnRoundAvgPrice(round == 2 || round == 3 || round == 5 || round == 6 ? round : 4);

  // Must follow the reading of mode and switches, because the widths and the state of three check
  // boxes are worked out from them.
  ApplyColumnWidths();
  LoadWindowPlacement(kFlexPLPlacement);

  const int period = ReadSetting(kFlexPLTimerRow);
  // A stored 200 is raised to 500 and saved as 500; the default of 3000 gives one tick in three
  // seconds.
  m_timerPeriod = period < kFlexPLMinTimer ? kFlexPLMinTimer : period;
  WriteSetting(kFlexPLTimerRow, m_timerPeriod);
  SetTimer(kTimer, static_cast<uint32_t>(m_timerPeriod));

  s.ResetContent(kPositionsChoice);
  for (const char *choice : kFlexPLPositionsChoices)
    s.AddString(kPositionsChoice, choice);
  const std::string saved = ReadSetting(kFlexPLPositionsRow);
  // Index 1, "Intraday Positions", stands when nothing is saved or the saved text matches no entry
  // exactly.
  int chosen = 1;
  for (int i = 0; i < static_cast<int>(std::size(kFlexPLPositionsChoices)); ++i)
    if (!saved.empty() && saved == kFlexPLPositionsChoices[i])
      chosen = i;
  s.SetCurSel(kPositionsChoice, chosen);
  // Called directly so that the two position flags are set from the selection before OnGo uses
  // them.
  OnPositionsChoice();
  OnGo();

  s.SetFont(kNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  s.SetText(kToggleFields, "Hide fields");
  return true;
}

// Saved filters are taken as a set. If even one of the six holds text, the others stay empty; only
// when all are empty do branch, account and trader get the user's own defaults. Nothing is saved
// here, as OnGo does that.
void CFlexPL::ReadFilters() {
  std::string texts[kFilters];
  bool any = false;
  for (int i = 0; i < kFilters; ++i) {
    texts[i] = ReadSetting(kFlexPLFilterRows[i]);
    any = any || !texts[i].empty();
  }
  if (!any) {
    texts[kFBranch] = m_station.Branch();
    texts[kFAccount] = m_orderDesk ? m_orderDesk->DefaultCustomer() : std::string();
    texts[kFTrader] = m_filterDesk ? m_filterDesk->LogonTrader() : std::string();
  }
  plat::ControlSurface &s = Surface();
  for (int i = 0; i < kFilters; ++i)
    s.SetText(kFlexPLFilterBoxes[i], texts[i]);
  // The branch box still shows its text when disabled, so a user who may not trade any account
  // keeps the branch but cannot edit it.
  s.Enable(kBranch, m_station.CanTradeAnyAccount());
}

// ---- Go

void CFlexPL::ApplyFilterTexts(const std::string (&texts)[kFilters]) {
  for (int i = 0; i < kFilters; ++i) {
    m_filterText[i] = texts[i];
    m_patterns[i].clear();
    SplitCommaList(texts[i], m_patterns[i]);
    m_filterActive[i] = !texts[i].empty() && texts[i] != "*";
  }
  // Reset first, then set if at least one account pattern is an allocation account, so an earlier
  // Go leaves no trace.
  m_allocationAccount = false;
  for (const std::string &pattern : m_patterns[kFAccount])
    if (m_station.IsMyAllocationAccount(pattern))
      m_allocationAccount = true;
}

// Reads, checks, saves and applies the filters, in that order. A refusal at any check returns
// early, so the settings, the active filters and the rows all stay as the last accepted Go left
// them.
void CFlexPL::OnGo() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Passed to the validators and tested before each message, because OnInitDialog also calls this
  // method, when the user may not see the window yet.
  const bool visible = IsVisible();
  const plat::WindowId window = GetSafeHwnd();
  std::string texts[kFilters];
  bool allEmpty = true;
  for (int i = 0; i < kFilters; ++i) {
    texts[i] = TrimmedCopy(s.GetText(kFlexPLFilterBoxes[i]));
    allEmpty = allEmpty && texts[i].empty();
  }
  // Empty texts skip their check, as they mean no filter. Owner id and IB id have no check at all
  // and are used as typed.
  if (!texts[kFBranch].empty() && !ValidateBranch(texts[kFBranch], visible, window, true))
    return;
  if (!texts[kFTrader].empty() && !ValidateTrader(texts[kFTrader], visible, window))
    return;
  if (!texts[kFAccount].empty() && !ValidateCustomer(texts[kFAccount], visible, window, true))
    return;
  if (!texts[kFSymbol].empty() && !ValidateSymbol(texts[kFSymbol], visible, window, true))
    return;
  // allEmpty looks at the trimmed texts, so boxes with only spaces count as empty. A "*" counts as
  // an entry here, although it does not make its filter active.
  if (allEmpty && m_filterDesk && m_filterDesk->ViewsAllQueues()) {
    if (visible)
      MessageBox("ALL Queue users must enter at least one filter.", "QEL", plat::kMbOk);
    return;
  }
  // Written only after every check has passed, so a refused text does not come back at the next
  // opening.
  for (int i = 0; i < kFilters; ++i)
    WriteSetting(kFlexPLFilterRows[i], texts[i]);
  ApplyFilterTexts(texts);
  // Must follow ApplyFilterTexts, which decides whether the branch filter is active. The warning
  // does not hold up the rebuild below: it is modeless and the method goes on.
  if (visible && Active(kFBranch) && m_startPositions && ReadSetting(kFlexPLConfirmRow) != 0 && m_filterDesk)
    m_filterDesk->ShowBranchStartWarning();
  UpdateDisplay(true);
}

// ---- grouping controls

void CFlexPL::OnModeButton(int id) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  for (size_t i = 0; i < std::size(kFlexPLModeButtons); ++i) {
    // The mode changes only if the button is really checked after the press, so a command that
    // leaves it unchecked keeps the current mode.
    if (kFlexPLModeButtons[i] != id || s.GetCheck(id) != plat::kBstChecked)
      continue;
    m_mode = kFlexPLModeOfRow[i];
    // The others are cleared by hand, so just one button is checked whatever the dialog's own
    // radio grouping does.
    for (const int other : kFlexPLModeButtons)
      if (other != id)
        s.SetCheck(other, plat::kBstUnchecked);
  }
  ApplyColumnWidths();
  SaveDisplayMode();
}

// Writes 1 for the current mode and 0 for the rest, so that the next opening finds a single key
// set. It then rebuilds the rows and moves the focus to the list.
void CFlexPL::SaveDisplayMode() {
  for (size_t i = 0; i < std::size(kFlexPLModeRows); ++i)
    WriteSetting(kFlexPLModeRows[i], kFlexPLModeOfRow[i] == m_mode ? 1 : 0);
  UpdateDisplay(true);
  if (HasSurface())
    Surface().SetFocus(kList);
}

// Takes the new state from the check box, so code that calls it directly must set the box first,
// as OnShowAllColumnsRequest does. Each case stores the switch, saves it and adjusts the column it
// governs; the rebuild follows for all.
void CFlexPL::OnSwitch(int id) {
  if (!HasSurface())
    return;
  const bool on = Surface().GetCheck(id) == plat::kBstChecked;
  switch (id) {
  case kShowEachInstruction:
    m_switches.eachInstruction = on;
    WriteSetting(kFlexPLInstructionRow, on ? 1 : 0);
    SetColumnWidth(kColInstr, on ? 110 : 0);
    break;
  case kShowEachAccount:
    m_switches.eachAccount = on;
    WriteSetting(kFlexPLCustomerRow, on ? 1 : 0);
    SetColumnWidth(kColCust, on ? 70 : 0);
    break;
  case kShowOpenClose:
    m_switches.openClose = on;
    WriteSetting(kFlexPLOpenCloseRow, on ? 1 : 0);
    break;
  case kHideFlat:
    m_switches.hideFlat = on;
    WriteSetting(kFlexPLHideFlatRow, on ? 1 : 0);
    break;
  case kShowAllocations:
    m_switches.newAllocations = on;
    WriteSetting(kFlexPLAllocationsRow, on ? 1 : 0);
    // The account column is shared with "Show Each Account": turning allocations off with that
    // switch on keeps the width at 70, and the column closes only when both are off.
    SetColumnWidth(kColCust, on || m_switches.eachAccount ? 70 : 0);
    break;
  default:
    // An unknown id returns here and so causes no rebuild.
    return;
  }
  UpdateDisplay(true);
}

// Sets the two flags that say whether starting positions and the day's orders count, and saves the
// text. It does not rebuild the list, so a new choice shows at the next rebuild, for example after
// Go.
void CFlexPL::OnPositionsChoice() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kPositionsChoice);
  // With nothing selected the text is empty, which falls through to the last branch and turns both
  // flags on, as "Total Positions" does.
  const std::string text = chosen < 0 ? std::string() : TrimmedCopy(s.GetItemText(kPositionsChoice, chosen));
  if (text.find("Start") != std::string::npos) {
    m_startPositions = true;
    m_intradayOrders = false;
  } else if (text.find("Intra") != std::string::npos) {
    m_startPositions = false;
    m_intradayOrders = true;
  } else {
    m_startPositions = m_intradayOrders = true;
  }
  WriteSetting(kFlexPLPositionsRow, text);
}

void CFlexPL::SetColumnWidth(int column, int width) {
  // Does nothing for a column that has no header item or already has the width, so repeated calls
  // cost little and leave the list undisturbed.
  if (plat::ListHeaderItem *item = m_list.GetHeaderCtrl().GetItem(column); item && item->width != width) {
    item->width = width;
    m_list.OnHeaderReleaseCapture();
  }
}

// Works out widths from the mode and the switches in two passes: first a base width for each
// column the mode touches, then the columns that also depend on a switch or on each-order mode.
// Widths the user has dragged are replaced.
void CFlexPL::ApplyColumnWidths() {
  const bool conditional = m_mode == Mode::kConditional;
  if (conditional) {
    // A conditional row pairs two parents, so these ten columns are closed in that mode.
    for (const int column : {int(kColInstr), int(kColExQuan), int(kColExPrice), int(kColCust), int(kColVwap),
                             int(kColPLBase), int(kColCurrency), int(kColFxRate), int(kColOwnerId), int(kColIbId)})
      SetColumnWidth(column, 0);
  } else {
    const std::pair<int, int> widths[] = {{kColInstr, 110},  {kColExQuan, 60}, {kColExPrice, 90},  {kColCust, 70},
                                          {kColVwap, 70},    {kColPLBase, 90}, {kColCurrency, 70}, {kColFxRate, 80},
                                          {kColOwnerId, 50}, {kColIbId, 50}};
    for (const auto &[column, width] : widths)
      SetColumnWidth(column, width);
  }
  if (HasSurface()) {
    // The switches keep their values while the mode hides them.
    plat::ControlSurface &s = Surface();
    // Only the boxes are unchecked in conditional mode, not m_switches, so leaving the mode brings
    // the earlier ticks back.
    s.SetCheck(kShowEachInstruction, FlexPLCheck(!conditional && m_switches.eachInstruction));
    s.SetCheck(kShowEachAccount, FlexPLCheck(!conditional && m_switches.eachAccount));
    s.SetCheck(kShowOpenClose, FlexPLCheck(!conditional && m_switches.openClose));
    for (const int id : {int(kShowEachInstruction), int(kShowEachAccount), int(kShowOpenClose)})
      s.Enable(id, !conditional);
  }
  const bool eachOrder = m_mode == Mode::kEachOrder;
  // Order name and sequence belong to a single order, so they are open only when each row is one
  // order.
  SetColumnWidth(kColOrderName, eachOrder ? 100 : 0);
  SetColumnWidth(kColSeq, eachOrder ? 40 : 0);
  // Must come after the table above, which opens both columns regardless of the switches. With
  // "Show Each Account" off, the account column goes to 70 there and back to 0 here.
  SetColumnWidth(kColInstr, m_switches.eachInstruction && !conditional ? 110 : 0);
  SetColumnWidth(kColCust, m_switches.eachAccount && !conditional ? 70 : 0);
}

// ---- base currency, timer, decimals, font, colours, columns

void CFlexPL::RenameBaseColumn() {
  plat::ListHeaderItem *item = m_list.GetHeaderCtrl().GetItem(kColPLBase);
  if (!item) {
    m_renamePending = true;
    return;
  }
  m_renamePending = false;
  const std::string title = "P/L (" + m_baseCurrency + ")";
  if (item->caption != title) {
    item->caption = title;
    m_list.Invalidate();
  }
}

// Used at set-up, with refresh false, and for later changes. An empty currency becomes "USD", so
// title and note always name one. The title belongs to the list and is set even without a surface;
// the note needs the surface.
void CFlexPL::OnBaseCurrencyChanged(const std::string &currency, bool refresh) {
  m_baseCurrency = currency.empty() ? "USD" : currency;
  RenameBaseColumn();
  if (HasSurface())
    Surface().SetText(kNote, "Positions expressed in currency of trade, totals in " + m_baseCurrency +
                                 ", except where noted.  Go to Help | About Currency on the main window for more on "
                                 "currency and exchange rates.");
  if (refresh)
    UpdateDisplay(false);
}

void CFlexPL::OnTimer(uintptr_t id) {
  if (id == kTimer)
    OnTimerTick();
}

// Carries out work that was put off by setting a flag, so many changes within one period lead to
// one update. While the window is hidden the flags stay set, and the work is done on the first
// tick after it is shown.
void CFlexPL::OnTimerTick() {
  if (m_station.IsStartupMode() || !IsVisible())
    return;
  if (m_rebuildPending) {
    // Cleared before the work, so a change that arrives during the rebuild sets it again and is
    // not lost.
    m_rebuildPending = false;
    UpdateDisplay(false);
  } else if (m_pandlPending) {
    m_pandlPending = false;
    UpdatePandL();
  }
}

// Accepts 2 to 6 decimals and ignores anything else. Only the text of the price column changes, so
// the rows are rewritten in place and need no rebuild.
void CFlexPL::OnRoundAvgPrice(int decimals) {
  if (decimals < 2 || decimals > 6)
    return;
  m_avgDecimals = decimals;
  WriteSetting(kFlexPLRoundRow, decimals);
  // Row i of the list shows m_display[i]. The loop stops at the shorter of the two, so it stays in
  // range if they differ in length for a moment.
  for (size_t i = 0; i < m_display.size() && static_cast<int>(i) < m_list.GetRowCount(); ++i)
    m_list.SetCellText(static_cast<int>(i), kColExPrice, GetCellText(*m_display[i], kColExPrice));
}

void CFlexPL::OnSetFont() {
  // The dialog works in whole points and the setting in tenths: a stored 85 is offered as 8.
  plat::FontChoice choice{.face = m_listFont.face, .points = ReadSetting(kFlexPLPointSizeRow) / 10};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  // Worked out in 64 bits so that a huge number of points cannot overflow before the range check.
  const int64_t tenths = static_cast<int64_t>(choice.points) * 10;
  // A size of 0 gives 0 tenths, below the minimum of 1, and is refused, as is anything over 720
  // points or an empty face. The refusal is logged and the old font stays.
  if (tenths < kFlexPLPointSizeRow.min || tenths > kFlexPLPointSizeRow.max || choice.face.empty()) {
    BugOutLog(1, kFlexPLWindowSource, __LINE__, "CFlexPL::OnSetFont() %d points refused", choice.points);
    return;
  }
  m_listFont.face = choice.face.substr(0, 31);
  m_listFont.height = plat::PointFontPixels(static_cast<int>(tenths));
  WriteSetting(kFlexPLTypeFaceRow, m_listFont.face);
  WriteSetting(kFlexPLPointSizeRow, static_cast<int32_t>(tenths));
  // The dialog supplies only face and size; bold and italic are written back as they were read at
  // set-up.
  WriteSetting(kFlexPLFontBoldRow, m_listFont.bold ? 1 : 0);
  WriteSetting(kFlexPLFontItalicRow, m_listFont.italic ? 1 : 0);
  Surface().SetFont(kList, m_listFont);
  Surface().Invalidate();
}

void CFlexPL::OnSetColor() {
  if (!m_commandView)
    return;
  // The chooser edits a copy, so cancelling leaves the current colours and settings untouched.
  CustomerPLColorSet colors = m_colors;
  colors.customer = 0x00FF00;
  if (!m_commandView->ChooseColors(colors, GetSafeHwnd()))
    return;
  m_colors = colors;
  WriteSetting(kFlexPLBackRow, static_cast<int32_t>(m_colors.list));
  WriteSetting(kFlexPLLongRow, static_cast<int32_t>(m_colors.longPos));
  WriteSetting(kFlexPLShortRow, static_cast<int32_t>(m_colors.shortPos));
  WriteSetting(kFlexPLFlatRow, static_cast<int32_t>(m_colors.flatPos));
  m_list.SetBkColor(m_colors.list);
  // Rows carry their own colours, so each is redrawn; the new list background alone would not
  // change them.
  for (size_t i = 0; i < m_display.size(); ++i)
    RedrawRow(static_cast<int>(i));
  if (HasSurface())
    Surface().Invalidate();
}

void CFlexPL::OnShowAllColumns() {
  for (int column = 0; column < kColumns; ++column)
    if (column != kColSymbolQuotes)
      SetColumnWidth(column, CListCtrlEx::kShowAllWidth);
  m_list.Invalidate();
}

// Answers the header menu. Besides widening the columns it turns on the instruction and account
// switches, since those columns have separate values only when the rows are split that way.
void CFlexPL::OnShowAllColumnsRequest() {
  if (HasSurface()) {
    for (const int id : {int(kShowEachInstruction), int(kShowEachAccount)})
      if (Surface().GetCheck(id) != plat::kBstChecked) {
        // The box is set before the call because OnSwitch reads it to learn the new state.
        Surface().SetCheck(id, plat::kBstChecked);
        OnSwitch(id);
      }
  }
  // Comes after the switches, whose handler would otherwise set the two columns back to 110 and
  // 70.
  OnShowAllColumns();
  BuildRows();
}

// Hides or shows the filter and grouping controls and lets the list take or give back the space.
// Hidden boxes keep their texts and OnGo can still read them.
void CFlexPL::OnToggleFields() {
  if (!HasSurface())
    return;
  m_fieldsHidden = !m_fieldsHidden;
  plat::ControlSurface &s = Surface();
  const bool allocations = m_filterDesk && m_filterDesk->AllocationSupport();
  // The allocations switch is shown again only if it was offered in the first place.
  for (const int id : kFlexPLFields)
    s.Show(id, !m_fieldsHidden && (id != kShowAllocations || allocations));
  s.SetText(kToggleFields, m_fieldsHidden ? "Show fields" : "Hide fields");
  s.Invalidate();
  const plat::Size size = s.GetClientSize();
  // The window's size has not changed, so the layout is run by hand with the current size; without
  // this the list would stay where it was.
  OnSize(plat::kSizeRestored, size.cx, size.cy);
}

void CFlexPL::OnSize(int type, int cx, int cy) {
  if (type == plat::kSizeMinimized)
    return;
  // The base class places the list by the ordinary rules first, which also puts it back when the
  // fields are shown. The correction for hidden fields has to come after it.
  CSizingDialog::OnSize(type, cx, cy);
  if (!m_fieldsHidden || !HasSurface() || !Surface().HasControl(kList))
    return;
  plat::Rect list = Surface().GetControlRect(kList);
  // Moves only the top edge. In template units the list grows from 90..176 to 24..176, starting
  // where the hidden branch box stands.
  list.top = Surface().GetControlRect(kBranch).top;
  Surface().MoveControl(kList, list);
}

std::vector<plat::PopupMenuItem> CFlexPL::FileMenu() const {
  std::vector<plat::PopupMenuItem> decimals;
  for (int places = 2; places <= 6; ++places)
    decimals.push_back(
        {.id = kCmdRound2 + places - 2, .label = std::to_string(places), .checked = places == m_avgDecimals});
  return {
      {.id = kCmdPrint, .label = "Print Current Position Display"},
      {.id = 0, .label = "Round Avg Price to Decimal Places", .popup = decimals},
  };
}

std::vector<plat::PopupMenuItem> CFlexPL::ToolsMenu() const {
  return {
      {.id = kCmdSetColor, .label = "Set Co&lor"},
      {.id = kCmdSetFont, .label = "Set &Font"},
      {.id = kCmdCopy, .label = "&Copy Current Position Display\tCtrl+C"},
      {.id = kCmdShowAllColumns, .label = "Sho&w All Columns"},
  };
}

bool CFlexPL::PreTranslateMessage(const plat::KeyMessage &message) {
  // The window's one accelerator: Ctrl+C copies the rows.
  if (message.message == plat::kWmKeyDown && message.virtual_key == 'C' &&
      Services().keyboard().IsDown(plat::kVkControl)) {
    // Returning true marks the key as handled, so it goes no further; other keys are left to the
    // base class.
    OnEditCopy();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

// ---- closing

void CFlexPL::SaveAndLetGo() {
  if (m_closed)
    return;
  m_closed = true;
  SaveWindowPlacement(kFlexPLPlacement);
  KillTimer(kTimer);
  // The saved column layout keeps the neutral title.
  if (plat::ListHeaderItem *item = m_list.GetHeaderCtrl().GetItem(kColPLBase))
    item->caption = "P/L (Base)";
  // Must follow the change of title, so that the list takes over the neutral one and not a title
  // with today's currency.
  m_list.OnHeaderReleaseCapture();
  ClearRows();
}

void CFlexPL::OnClose() {
  // Runs before DestroyWindow because the placement can only be read from a window that still
  // exists. DestroyWindow then leads to OnDestroy, where the repeated call returns at once.
  SaveAndLetGo();
  DestroyWindow();
}

void CFlexPL::OnDestroy() {
  // The station's shut-down destroys the window without closing it.
  SaveAndLetGo();
  CSizingDialog::OnDestroy();
}

void CFlexPL::PostNcDestroy() {
  // The last stop for a destroyed window. Everything here must come before the base class call,
  // which may delete a window set to delete itself.
  LetGoOfRows();
  if (m_holder && m_holder->m_window == this)
    m_holder->m_window = nullptr;
  // With the holder forgotten, the destructor leaves it alone.
  m_holder = nullptr;
  CSizingDialog::PostNcDestroy();
}

// ---- opening by kind

CFlexPL *CFlexPL::Open(const WindowContext &context) {
  auto *station = context.Find<CustomerPLStation>();
  auto *orders = context.Find<FlexPLOrderSource>();
  auto *holder = context.Find<CFlexPLHolder>();
  if (!station || !orders || !holder)
    return nullptr;
  // A window that is registered but has no surface cannot be shown, so a new one is made in that
  // case.
  if (CFlexPL *open = holder->Window(); open && open->HasSurface()) {
    open->ShowWindow(plat::kSwShowNormal);
    open->UpdateDisplay(false);
    open->Surface().BringToTop();
    return open;
  }
  auto *window = new CFlexPL(context.services, *station, *orders, std::string(), holder);
  // The desks are optional and may come back null. They are set before Create so that set-up can
  // use them.
  window->SetDesks(context.Find<FlexPLFilterDesk>(), context.Find<CustomerPLOrderDesk>(),
                   context.Find<CustomerPLLinkDesk>(), context.Find<CustomerPLCommandView>());
  // From here on the window owns itself, and the returned pointer is valid only until the window
  // is destroyed.
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return nullptr;
  window->ShowWindow(plat::kSwShowNormal);
  return window;
}

namespace {

// The layout's operations: whether the window is open, and the window
// opened.
WindowAnswer<std::vector<NoLayoutEntry>> FlexPLLayout(WindowContext &context,
                                                      const LayoutRequest<NoLayoutEntry> &request) {
  // Asking whether the window is open opens nothing: the answer is code 1 or 0. Only the
  // open-entry request creates or raises the window, and any other request gets an empty answer.
  if (std::holds_alternative<LayoutOpenWindows>(request)) {
    const CFlexPLHolder *holder = context.Find<CFlexPLHolder>();
    const bool open = holder && holder->Window();
    return {.opened = open, .code = open ? 1 : 0};
  }
  if (std::holds_alternative<LayoutOpenEntry<NoLayoutEntry>>(request))
    return {.opened = CFlexPL::Open(context) != nullptr};
  return {};
}

WindowAnswer<> OpenFlexPLKind(WindowContext &context, const NoWindowRecord &) {
  return {.opened = CFlexPL::Open(context) != nullptr};
}

} // namespace

// Makes the window known to the table of window kinds. The needed views listed are the same three
// that Open insists on, so the two lists should change together; the desks are left out because
// the window works without them.
void RegisterFlexPLWindow(WindowKinds &kinds) {
  kinds.Add(kFlexPLKind, {.open = &OpenFlexPLKind,
                          .needs = NeedsViews<CustomerPLStation, FlexPLOrderSource, CFlexPLHolder>(),
                          .shows =
                              [](WindowContext &context, const std::string &symbol) {
                                const auto *holder = context.Find<CFlexPLHolder>();
                                return holder && holder->IsSymbolListed(symbol);
                              },
                          .layout = LayoutRow(kFlexPlLayout, &FlexPLLayout)});
}

} // namespace qel
