/*
 * Shows profit and loss for a set of accounts in one window, with a detail list per symbol, a
 * summary per underlying and a list per account. The selection text is parsed into accounts,
 * RebuildPositions sums their positions into records keyed by symbol and side, and the records are
 * written into the lists and totals. Price, position and allocation changes set flags that the
 * timer turns into a rebuild, while changes of view, display type or currency rebuild at once. A
 * shared list of open windows spreads such changes and holds one rebuilding flag for its windows.
 * Closing must drop price subscriptions, owned windows and the list entry before the window is
 * destroyed. The last part opens, saves and notifies windows by kind.
 */
#include "app/positions/windows/CustomerPL2.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/FlexPL.h"
#include "app/ui/context/LayoutPlacement.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

namespace {

constexpr const char *kCustomerPL2Source = "CustomerPL";
// A price change this soon after a rebuild waits for the timer.
constexpr plat::FileTime kCustomerPL2PriceBreak = 20'000'001;
// Bounds for settings whose row accepts any int; the code that reads such a setting judges the
// value itself, as OnInitDialog does for the average price decimals.
constexpr int kCustomerPL2IntMin = INT_MIN;
constexpr int kCustomerPL2IntMax = INT_MAX;
constexpr const char *kCustomerPL2Section = CCustomerPL2::kSection;

constexpr NumberSettingRow kPLColorRow = NumberRow(kCustomerPL2Section, "PLColor", "14811135", 0, 0xFFFFFF);
constexpr NumberSettingRow kPLLongColorRow = NumberRow(kCustomerPL2Section, "LongPosColor", "16711680", 0, 0xFFFFFF);
constexpr NumberSettingRow kPLShortColorRow = NumberRow(kCustomerPL2Section, "ShortPosColor", "255", 0, 0xFFFFFF);
constexpr NumberSettingRow kPLFlatColorRow = NumberRow(kCustomerPL2Section, "FlatPosColor", "0", 0, 0xFFFFFF);
constexpr NumberSettingRow kPLCustomerColorRow = NumberRow(kCustomerPL2Section, "CustomerColor", "0", 0, 0xFFFFFF);
constexpr NumberSettingRow kPLRoundRow =
    NumberRow(kCustomerPL2Section, "RoundAvgPriceTo", "4", kCustomerPL2IntMin, kCustomerPL2IntMax);
constexpr NumberSettingRow kPLPriceOptionsRow =
    FlagRow(kCustomerPL2Section, "PriceOptionsAtBuyBidSellOffer", "0", WriteBack::kFlag);
constexpr NumberSettingRow kPLHideFlatDetailsRow = FlagRow(kCustomerPL2Section, "HideFlatPosDetails", "0");
constexpr NumberSettingRow kPLHideFlatSummaryRow = FlagRow(kCustomerPL2Section, "HideFlatPosSummary", "0");
constexpr NumberSettingRow kPLHideAdjustmentsRow = FlagRow(kCustomerPL2Section, "HideAdjustments", "0");
constexpr NumberSettingRow kPLShowAllocationsRow = FlagRow(kCustomerPL2Section, "ShowAllocations", "0");
constexpr NumberSettingRow kPLHideNoTradesRow = FlagRow(kCustomerPL2Section, "HideAccountsWithNoTrades", "0");
constexpr NumberSettingRow kPLHideSummaryRow = FlagRow(kCustomerPL2Section, "HidePositionSummary", "0");
constexpr NumberSettingRow kPLAlwaysOnTopRow = FlagRow(kCustomerPL2Section, "AlwaysOnTop", "0");
constexpr TextSettingRow kPLTypeFaceRow = TextRow(kCustomerPL2Section, "TypeFace", "MS Sans Serif");
constexpr NumberSettingRow kPLPointSizeRow = NumberRow(kCustomerPL2Section, "PointSize", "80", 1, 7200);
constexpr NumberSettingRow kPLFontBoldRow =
    NumberRow(kCustomerPL2Section, "FontBold", "0", kCustomerPL2IntMin, kCustomerPL2IntMax);
constexpr NumberSettingRow kPLFontItalicRow = FlagRow(kCustomerPL2Section, "FontItalic", "0");
constexpr NumberSettingRow kPLOriginalRow = FlagRow(kCustomerPL2Section, "OriginalPandLDisplay", "0");
constexpr TextSettingRow kPLObsoleteReuseRow = TextRow(kCustomerPL2Section, "ReuseOptionPnc");
// This row lives in the "OrderListView" section and not in the window's own; ReadSettings takes a
// value above 0 as on.
constexpr NumberSettingRow kPLGridlinesRow =
    NumberRow("OrderListView", "ShowGridlines", "1", kCustomerPL2IntMin, kCustomerPL2IntMax);

// One column's heading, starting width and alignment. A width of 0 keeps a column in the list but
// out of sight, so its index stays valid and SetColumnWidth can show it later.
struct CustomerPL2Column {
  const char *title;
  int width;
  int format;
};

// The order is a contract with the kCol indexes: cells are written and columns resized by index,
// so a column moved or inserted here needs the same change there.
constexpr CustomerPL2Column kCustomerPL2DetailColumns[CCustomerPL2::kDetailColumns] = {
    {"SymbolQuotes", 0, plat::kHdfLeft},
    {"Symbol", 150, plat::kHdfLeft},
    {"Instr", 0, plat::kHdfRight},
    {"Start Pos", 70, plat::kHdfRight},
    {"Today Position", 70, plat::kHdfRight},
    {"Total Position", 70, plat::kHdfRight},
    {"Previous Price", 70, plat::kHdfRight},
    {"Today Avg ExPrice", 70, plat::kHdfRight},
    {"Total Avg Cost", 70, plat::kHdfRight},
    {"Start Pos MktVal", 80, plat::kHdfRight},
    {"Today Cash Flow", 80, plat::kHdfRight},
    {"Total Cash Flow\n(Start MktVal + Today Cash)", 80, plat::kHdfRight},
    {"Current Price", 70, plat::kHdfRight},
    {"VWAP", 50, plat::kHdfRight},
    {"P/L", 50, plat::kHdfRight},
    {"Cost vs VWAP", 70, plat::kHdfRight},
    {"Currency", 70, plat::kHdfRight},
    {"P/L (Base)", 50, plat::kHdfRight},
    {"FX Rate", 50, plat::kHdfRight},
    {"Cost of Pos", 80, plat::kHdfRight},
    {"GPS", 80, plat::kHdfRight},
    {"Unrealized PL", 80, plat::kHdfRight},
    {"Realized PL", 80, plat::kHdfRight},
    {"SlQtyLimit", 90, plat::kHdfRight},
};
const std::vector<uint8_t> kCustomerPL2DetailKinds = {1, 1, 1, 2, 5, 5, 5, 5, 5, 5, 5, 5,
                                                      5, 5, 5, 5, 1, 1, 5, 5, 5, 5, 5};

constexpr CustomerPL2Column kCustomerPL2SummaryColumns[] = {
    {"Symbol", 100, plat::kHdfLeft},
    {"P&&L", 100, plat::kHdfRight},
    {"Options", 25, plat::kHdfRight},
};
const std::vector<uint8_t> kCustomerPL2SummaryKinds = {1, 5, 2};

constexpr CustomerPL2Column kCustomerPL2AccountColumns[CCustomerPL2::kAccountColumns] = {
    {"Account", 100, plat::kHdfCenter},
    {"Begin Eq", 90, plat::kHdfRight},
    {"P/L", 90, plat::kHdfRight},
    {"Curr Eq", 90, plat::kHdfRight},
    {"% Chg", 45, plat::kHdfRight},
    {"Long $", 80, plat::kHdfRight},
    {"Short $", 80, plat::kHdfRight},
    {"Total $", 80, plat::kHdfRight},
    {"Buying Power $", 100, plat::kHdfRight},
    {"PMA Money", 100, plat::kHdfRight},
    {"LMV", 70, plat::kHdfRight},
    {"SMV", 70, plat::kHdfRight},
    {"Cash Balance", 70, plat::kHdfRight},
    {"Gross Limit", 70, plat::kHdfRight},
    {"Gross Pos", 70, plat::kHdfRight},
    {"Rem Limit", 70, plat::kHdfRight},
    {"Start Adj", 70, plat::kHdfRight},
    {"Loss Limit", 70, plat::kHdfRight},
    {"Shares Traded", 70, plat::kHdfRight},
};

// These texts are also the combo's values: OnInitDialog fills the combo with them,
// SetPositionBreakdown selects by them and OnDisplayTypeChange compares the chosen text with them.
// A second spelling anywhere would break the round trip.
constexpr const char *kDisplayTypeIntraday = "Intraday Pos";
constexpr const char *kDisplayTypeStarting = "Starting Pos";
constexpr const char *kDisplayTypeWithout = "Total Pos without Break Down";
constexpr const char *kDisplayTypeWith = "Total Pos with Break Down";

std::string CustomerPL2Money(double v) { return dov::FormatMoney2(v, false); }

// Quantities are 64 bits in the positions; the integer form takes 32.
std::string CustomerPL2Quantity(int64_t q) {
  // The range is tested before the cast, which would otherwise lose the high bits. 3,000,000,000
  // is above 2,147,483,647 and so takes the whole number form below.
  if (q >= std::numeric_limits<int32_t>::min() && q <= std::numeric_limits<int32_t>::max())
    return dov::FormatInteger(static_cast<int32_t>(q), false);
  return dov::FormatWholeNumber(static_cast<double>(q), false);
}

// The underlying of an option symbol ("IBM_CALL_..."), the symbol itself
// otherwise.
std::string CustomerPL2QuoteSymbol(const std::string &symbol) {
  if (!IsOptionSymbol(symbol.c_str()))
    return symbol;
  // Cuts at the first blank or underscore, so "IBM_CALL_..." gives "IBM". With neither in the text
  // the search yields npos and substr returns the whole symbol.
  return symbol.substr(0, symbol.find_first_of(" _"));
}

// A stock's price for P/L: its last, else the price a caller stored, else
// the midpoint; then kept within the bid and a non-zero offer.
double CustomerPL2PriceOf(const Security &security) {
  double price = security.GetLast();
  if (price == 0)
    price = security.GetStoredPrice();
  if (price == 0)
    price = security.GetMid();
  const double bid = security.GetBid();
  const double ask = security.GetAsk();
  // A zero bid or offer counts as no quote and sets no bound. With last 9.50, bid 10.00 and offer
  // 10.20 the result is 10.00. A price still at 0 is left at 0, which tells CurrentPriceOf to look
  // at the accounts' averages.
  if (price != 0 && bid != 0 && price < bid)
    price = bid;
  if (price != 0 && ask != 0 && price > ask)
    price = ask;
  return price;
}

} // namespace

// One symbol and side of the detail list, summed over the window's accounts.
struct CCustomerPL2::RowRecord {
  std::string symbol;
  std::string displaySymbol;
  std::string quoteSymbol;
  std::string currencyCode;
  std::string currencyText;
  // 'B' or 'S' by the sign of the quantity, '-' in the net view. It is also the end of the
  // record's key, so a symbol can have one record for each side.
  char side = '-';
  double price = 0;
  double profitLoss = 0;
  int64_t startQuantity = 0, todayQuantity = 0, totalQuantity = 0;
  // Sums over the accounts. MakeRows works the averages below out of them again when another
  // account is added, so money and quantity have to be increased together.
  double startMoney = 0, todayMoney = 0, totalMoney = 0;
  double startAverage = 0, todayAverage = 0, totalAverage = 0;
  double vwap = 0;
  double multiplier = 1;
  // Set when the cost figures below were filled; WriteDetailRow leaves the cost cells alone
  // without it.
  bool hasCost = false;
  double costPerUnit = 0, unrealizedPerUnit = 0, unrealized = 0;
  // Empty means no account gave a limit and is shown as "N/A"; a limit of zero is a real one and
  // is shown as "0".
  std::optional<double> sellLimit;
};

// One account's figures during one rebuild. RebuildPositions fills them, adds them to the totals
// and hands them to WriteAccountRow; nothing here outlives the account's turn in the loop.
struct CCustomerPL2::AccountFigures {
  double begin = 0, equity = 0, profitLoss = 0;
  double longMoney = 0, shortMoney = 0, gross = 0, net = 0;
  double lmv = 0, smv = 0, cash = 0;
  double grossLimit = 0, grossPositions = 0, startAdjustment = 0, lossLimit = 0;
  double buyingPower = 0;
  int64_t traded = 0;
};

// ---- the set of open windows

CCustomerPL2 *CCustomerPL2Vector::Find(const std::string &selection) const {
  // Compares with the text ParseSelection leaves in a window, which is trimmed and has the members
  // in place of their group. Null when no window has exactly this text.
  for (CCustomerPL2 *window : m_windows)
    if (window->Selection() == selection)
      return window;
  return nullptr;
}

// Marks the windows that show the account and does no rebuilding here, so a burst of changes costs
// each window one rebuild at its next timer tick.
void CCustomerPL2Vector::SetRefreshFlag(const std::string &account, bool full) {
  for (CCustomerPL2 *window : m_windows)
    if (window->HasAccount(account))
      window->MarkDirty(full);
}

void CCustomerPL2Vector::OnAllocationsChanged() {
  for (CCustomerPL2 *window : m_windows)
    window->MarkAllocationsChanged();
  if (m_flex)
    m_flex->OnAllocationsChanged();
}

void CCustomerPL2Vector::ApplyListColors() {
  for (CCustomerPL2 *window : m_windows)
    window->ApplyListColors();
}

void CCustomerPL2Vector::OnBaseCurrencyChanged(const std::string &code) {
  // A window may close while it rebuilds: walk a copy.
  const std::vector<CCustomerPL2 *> windows = m_windows;
  // A window that has left the list may be destroyed already. Its pointer is therefore just
  // compared, and used once the live list is seen to hold it.
  for (CCustomerPL2 *window : windows)
    if (std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
      window->OnBaseCurrencyChanged(code);
}

void CCustomerPL2Vector::CloseAll() {
  // Each pass has to shorten the list, or the loop would not end. After OnClose the window may be
  // gone, so the test below compares its pointer without reading through it.
  while (!m_windows.empty()) {
    CCustomerPL2 *window = m_windows.back();
    window->OnClose();
    // A window without a surface never leaves by itself.
    if (!m_windows.empty() && m_windows.back() == window) {
      m_windows.pop_back();
      window->ForgetList();
    }
  }
}

// ---- the window

CCustomerPL2::CCustomerPL2(plat::WindowServices &services, CustomerPLStation &station, std::string selection,
                           std::string baseCurrency, CCustomerPL2Vector *open)
    : CSizingDialog(services, Template()), m_station(station), m_open(open), m_selection(std::move(selection)),
      m_baseCurrency(std::move(baseCurrency)), m_detail(services), m_summary(services), m_accountList(services) {
  // The four view buttons share one handler, which finds the new view by reading the buttons
  // instead of being told which was clicked.
  for (const int id : {int(kNet), int(kBuys), int(kSells), int(kBuysAndSells)})
    OnCommand(id, [this] { OnViewChange(); });
  OnCommand(
      kDisplayType, [this] { OnDisplayTypeChange(); }, plat::kCbnSelChange);
  OnCommand(
      kTab, [this] { OnTabChange(); }, plat::kCbnSelChange);
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnPriceChange();
    return 0;
  });
  BindRowCommands();
  // Joins the shared list, through which refresh flags, colors and currency changes arrive. LetGo
  // is the counterpart and leaves it again.
  if (m_open)
    m_open->Enter(this);
  RegisterCommandHandlers();
}

CCustomerPL2::~CCustomerPL2() { LetGo(); }

// Gives up what ties the window to others: owned windows, price subscriptions and the list of open
// windows. OnClose, PostNcDestroy and the destructor all call it, so each part empties its own
// pointer or set first or last and a second call finds nothing to do.
void CCustomerPL2::LetGo() {
  if (CustomerPLOwnedWindows *owned = std::exchange(m_ownedWindows, nullptr))
    owned->ForgetOwner(*this);
  // Unadvise takes the same window handle that Watch gave to Advise, so this has to run while the
  // handle still exists. Find is used instead of FindOrAdd, so that closing does not create a
  // security.
  if (!m_watched.empty()) {
    Securities *securities = m_station.PLSecurities();
    for (const std::string &symbol : m_watched)
      if (Security *security = securities ? securities->Find(symbol, 0) : nullptr)
        security->Unadvise(GetSafeHwnd(), 0);
    m_watched.clear();
  }
  // With m_open null, Rebuilding and SetRebuilding go over to the window's own flag and no longer
  // touch the shared one.
  if (CCustomerPL2Vector *open = std::exchange(m_open, nullptr))
    open->Leave(this);
}

void CCustomerPL2::ReadSettings() {
  m_colors.list = static_cast<plat::ColorRef>(ReadSetting(kPLColorRow));
  // The value read is written back, so the settings hold the color in use even when it came from
  // the default.
  WriteSetting(kPLColorRow, static_cast<int32_t>(m_colors.list));
  m_colors.longPos = static_cast<plat::ColorRef>(ReadSetting(kPLLongColorRow));
  m_colors.shortPos = static_cast<plat::ColorRef>(ReadSetting(kPLShortColorRow));
  m_colors.flatPos = static_cast<plat::ColorRef>(ReadSetting(kPLFlatColorRow));
  m_colors.customer = static_cast<plat::ColorRef>(ReadSetting(kPLCustomerColorRow));
  m_showGridlines = ReadSetting(kPLGridlinesRow) > 0;
}

void CCustomerPL2::CreateLists() {
  struct ListSpec {
    CListCtrlEx2 &list;
    const char *layout;
    const CustomerPL2Column *columns;
    size_t count;
    const std::vector<uint8_t> &kinds;
  };
  std::vector<uint8_t> accountKinds(kAccountColumns, 5);
  accountKinds[0] = 1;
  const ListSpec lists[] = {
      {m_detail, "CustPLPosition", kCustomerPL2DetailColumns, std::size(kCustomerPL2DetailColumns),
       kCustomerPL2DetailKinds},
      {m_summary, "CustPLPosSummary", kCustomerPL2SummaryColumns, std::size(kCustomerPL2SummaryColumns),
       kCustomerPL2SummaryKinds},
      {m_accountList, "CustomerPlAccount", kCustomerPL2AccountColumns, std::size(kCustomerPL2AccountColumns),
       accountKinds},
  };
  const bool cost = m_station.CostOfPositionEnabled();
  // The three lists go through the same steps. The layout test inside makes columns just for a
  // list that has none yet, so a repeated call sets colors and sort kinds without doubling the
  // columns.
  for (const ListSpec &spec : lists) {
    spec.list.SetParent(GetSafeHwnd());
    spec.list.SetBkColor(m_colors.list);
    spec.list.EnableFullRowSelect(0);
    if (!spec.list.m_pLayout) {
      spec.list.EnableColumnLayout(spec.layout);
      for (size_t i = 0; i < spec.count; ++i) {
        int width = spec.columns[i].width;
        // The station decides about the cost columns: 80 wide when cost of position is enabled,
        // else 0, whatever the table says. UpdateViewControls later narrows this to the net view.
        if (&spec.list == &m_detail && i >= kColCostOfPos && i <= kColRealized)
          width = cost ? 80 : 0;
        spec.list.m_pLayout->AddColumn(spec.columns[i].title, width, spec.columns[i].format);
      }
      spec.list.CreateColumns();
    }
    // Refused sort kinds are logged and the list is used all the same; the window still opens.
    if (!spec.list.SetSortKinds(spec.kinds))
      BugOutLog(1, kCustomerPL2Source, __LINE__, "CCustomerPL2: the sort kinds of %s refused", spec.layout);
  }
  m_accountList.SetTextColor(m_colors.customer);
  m_detail.m_bParentShowsAll = true;
  m_accountList.m_bParentShowsAll = true;
}

bool CCustomerPL2::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetTitle(m_selection + kTitleTail);
  s.SetIcon(kIcon);
  // Must come before CreateLists, which paints the lists with the colors read here. The lists in
  // turn are prepared before they are attached to their controls.
  ReadSettings();
  auto &sizing = SizingHeader();
  for (const int id : {int(kTab), int(kDetail), int(kAccounts)})
    sizing.AddControl(id, 0, 100, 0, 100);
  sizing.AddControl(kSummary, 0, 0, 0, 100);
  for (const int id : {int(kNoteLine), int(kNoteLine2), int(kCurrencyLabel), int(kOriginalPL), int(kCalcRegT)})
    sizing.AddControl(id, 0, 0, 100, 100);
  AnchorPanels();
  s.Show(kSeparator, false);
  CreateLists();
  // A caller may pass the currency to the constructor. Open passes none, so its windows start with
  // the station's.
  if (m_baseCurrency.empty())
    m_baseCurrency = m_station.BaseCurrency();
  s.AttachList(kDetail, &m_detail);
  s.AttachList(kSummary, &m_summary);
  s.AttachList(kAccounts, &m_accountList);
  s.ResetContent(kTab);
  s.AddString(kTab, "Position");
  s.AddString(kTab, "Account");
  s.SetCurSel(kTab, 0);
  s.ResetContent(kDisplayType);
  for (const char *text : {kDisplayTypeStarting, kDisplayTypeIntraday, kDisplayTypeWithout, kDisplayTypeWith})
    s.AddString(kDisplayType, text);
  // The combo has to be filled by now, since this selects an entry by its text. The selection is
  // parsed later, in ApplySelection, which then rebuilds the lists in full.
  SetPositionBreakdown(m_displayType, m_breakdown, m_view);

  // "RoundAvgPriceTo" takes 2 to 6; anything else is 4, written back.
  const int round = ReadSetting(kPLRoundRow);
  // A stored 6 is kept, while 1 or 7 becomes 4. SetAverageDecimals also saves the result, so a bad
  // number is corrected in the settings.
  SetAverageDecimals(round >= 2 && round <= 6 ? round : 4);
  m_switches.priceOptionsAtBuyBidSellOffer = ReadSetting(kPLPriceOptionsRow) != 0;
  m_switches.hideFlatPosDetails = ReadSetting(kPLHideFlatDetailsRow) != 0;
  m_switches.hideFlatPosSummary = ReadSetting(kPLHideFlatSummaryRow) != 0;
  m_switches.hideAdjustments = ReadSetting(kPLHideAdjustmentsRow) != 0;
  m_switches.showAllocations = ReadSetting(kPLShowAllocationsRow) != 0;
  m_switches.hideAccountsWithNoTrades = ReadSetting(kPLHideNoTradesRow) != 0;
  m_switches.hidePositionSummary = ReadSetting(kPLHideSummaryRow) != 0;
  m_switches.alwaysOnTop = ReadSetting(kPLAlwaysOnTopRow) != 0;
  m_switches.originalPandLDisplay = ReadSetting(kPLOriginalRow) != 0;
  s.SetCheck(kHideNoTrades, m_switches.hideAccountsWithNoTrades ? plat::kBstChecked : plat::kBstUnchecked);
  // Removes a key the window no longer reads; nothing is taken from it.
  EraseSetting(kPLObsoleteReuseRow);
  s.SetTopMost(m_switches.alwaysOnTop);

  const int bold = ReadSetting(kPLFontBoldRow);
  // The face is cut to 31 characters, the longest name a Windows font description holds beside its
  // closing null.
  const plat::FontSpec font{.face = ReadSetting(kPLTypeFaceRow).substr(0, 31),
                            .height = plat::PointFontPixels(ReadSetting(kPLPointSizeRow)),
                            .bold = bold >= 1,
                            .italic = ReadSetting(kPLFontItalicRow) != 0};
  for (const int id : {int(kDetail), int(kSummary), int(kAccounts)})
    s.SetFont(id, font);
  m_listFont = font;
  const bool house = m_station.IsHouseDeskBranch();
  s.Show(kOriginalPL, house);
  s.SetCheck(kOriginalPL, m_switches.originalPandLDisplay ? plat::kBstChecked : plat::kBstUnchecked);

  // Sets which controls are visible before the selection is applied. Its own rebuild is a partial
  // one; ApplySelection follows with a full one.
  ShowPositionPage(true);
  ApplySelection();
  FillAccountCombo();
  s.SetText(kBranch, m_station.Branch());
  s.Show(kBranch, m_station.CanTradeAnyAccount());
  // Started after the selection is in place. From here on the flags set by changes are served by
  // the ticks.
  SetTimer(kTimer, kTimerPeriodMs);
  const plat::FontSpec note{.face = "Arial", .height = plat::PointFontPixels(70)};
  s.SetFont(kNoteLine, note);
  s.SetFont(kNoteLine2, note);
  // Called with the currency already held, for its side effects: the label, the note, and the
  // heading and widths of the currency columns. An empty currency from the station turns into USD
  // here.
  OnBaseCurrencyChanged(m_baseCurrency);
  InitShowAllocations();
  PlaceDetailBesideSummary();
  return true;
}

void CCustomerPL2::FillAccountCombo() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kAccount);
  s.AddString(kAccount, "");
  for (const std::string &entry : ComboEntries())
    s.AddString(kAccount, entry);
}

// ---- selection

void CCustomerPL2::ApplySelection() {
  if (HasSurface())
    Surface().SetTitle(m_selection + kTitleTail);
  ParseSelection();
  // RebuildPositions clears the detail and summary rows but not the account rows, so rows of
  // accounts that have left the selection must be removed here.
  m_accountList.DeleteAllRows();
  // Reads the view buttons again and rebuilds in full, which fills the lists for the accounts just
  // parsed.
  OnViewChange();
  DumpRiskCacheOfSelection();
}

// Turns the selection text into the set of accounts and rewrites the text with members in place of
// groups. With G1 holding ABC and AAB, "ABC GROUP-G1" loses the group word, skips ABC as present,
// gains AAB and ends as "ABC AAB".
void CCustomerPL2::ParseSelection() {
  std::string text = TrimmedCopy(m_selection) + " ";
  m_group = nullptr;
  m_accounts.clear();
  CustomerPositionCollection *positions = m_station.PLPositions();
  int plain = 0, groups = 0;
  CustomerGroup *group = nullptr;
  bool allInHouse = true;
  std::vector<std::string> words;
  // The blank added at the end makes the search succeed for the last word too, so end is never
  // npos here. Neighboring blanks give an empty stretch, which is not taken as a word.
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find(' ', at);
    if (end != at)
      words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  for (std::string word : words) {
    if (word.size() > 31)
      word.resize(31);
    if (word.rfind("GROUP-", 0) != 0) {
      ++plain;
      m_accounts.insert(word);
      // One plain account that the positions know and the command view does not call in-house
      // turns the flag off. Without a command view a known account is not in-house; an unknown
      // account changes nothing.
      if (positions && positions->FindCustomer(word.c_str()) &&
          !(m_commandView && m_commandView->IsInHouseAccount(word)))
        allInHouse = false;
      continue;
    }
    const std::string token = word + " ";
    if (const size_t at = text.find(token); at != std::string::npos)
      text.erase(at, token.size());
    // Counted before the lookup, so an unknown group counts as well: "GROUP-X GROUP-G1" with no
    // group X makes two, and m_group stays null.
    ++groups;
    CustomerGroup *found = positions ? positions->FindGroup(word.substr(6)) : nullptr;
    // An unknown group is left out; the other words still count.
    if (!found) {
      BugOutLog(3, kCustomerPL2Source, __LINE__, "CCustomerPL2::ParseSelection() no group '%s'; skipped", word.c_str());
      continue;
    }
    group = found;
    for (const std::string &member : found->GetMembers()) {
      // The blanks on both sides make this a whole-word test at the start of the text too: AB is
      // not found in " AAB ". A member passed over here comes in through its own word or came in
      // with an earlier group.
      const std::string padded = " " + text;
      if (padded.find(" " + member + " ") != std::string::npos)
        continue;
      m_accounts.insert(member);
      text += member + " ";
    }
  }
  // Set for a selection of exactly one group word and nothing else. RebuildPositions then takes
  // the totals from the group instead of summing the accounts.
  m_group = groups == 1 && plain == 0 ? group : nullptr;
  // The text now names the members, so parsing it a second time would see plain words and leave
  // m_group null. Whoever wants the group again has to set the group word again.
  m_selection = TrimmedCopy(text);
  if (HasSurface())
    Surface().SetTitle((m_group ? "GROUP-" + m_group->GetName() + " (" + m_selection + ")" : m_selection) + kTitleTail);
  // One allocation account among the accounts is enough; UpdateViewControls then disables the
  // closeout button for the whole window.
  m_allocationAccount = false;
  for (const std::string &account : m_accounts)
    if (m_station.IsMyAllocationAccount(account))
      m_allocationAccount = true;
  if (HasSurface())
    Surface().Enable(kCalcRegT, m_accounts.size() == 1);
  ApplyInHouseDisplay(allInHouse);
}

bool CCustomerPL2::HasAccount(const std::string &account) const {
  return !m_accounts.empty() && m_accounts.count(account) != 0;
}

// Asks the positions and not the list, so a symbol whose row is hidden or filtered out still
// counts. The window kind's "shows" answer rests on this.
bool CCustomerPL2::HasSymbol(const std::string &symbol) const {
  CustomerPositionCollection *positions = m_station.PLPositions();
  if (!positions)
    return false;
  for (const std::string &account : m_accounts)
    if (const CustomerPosition *position = positions->FindCustomer(account.c_str()))
      if (position->FindItem(symbol))
        return true;
  return false;
}

// ---- views and display types

void CCustomerPL2::SetPositionBreakdown(int displayType, int breakdown, int view) {
  // A negative view becomes 0. A view that matches no button checks the net button below.
  m_view = view < 0 ? 0 : view;
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    const int checked = m_view == kViewBuys           ? kBuys
                        : m_view == kViewSells        ? kSells
                        : m_view == kViewBuysAndSells ? kBuysAndSells
                                                      : kNet;
    for (const int id : {int(kNet), int(kBuys), int(kSells), int(kBuysAndSells)})
      s.SetCheck(id, id == checked ? plat::kBstChecked : plat::kBstUnchecked);
  }
  const auto combo = [this](const char *text) {
    if (HasSurface())
      Surface().SelectString(kDisplayType, text);
  };
  // Values up to 1 become 1, and the breakdown is kept for type 3 alone: (2, 1) shows starting
  // positions with breakdown 0. A type above 3 leaves the type, breakdown and combo as they were.
  if (displayType <= 1) {
    m_displayType = 1;
    m_breakdown = 0;
    combo(kDisplayTypeIntraday);
  } else if (displayType == 2) {
    m_displayType = 2;
    m_breakdown = 0;
    combo(kDisplayTypeStarting);
  } else if (displayType == 3) {
    m_displayType = 3;
    m_breakdown = breakdown;
    if (breakdown == 0)
      combo(kDisplayTypeWithout);
    else if (breakdown == 1)
      combo(kDisplayTypeWith);
  }
  // Columns and controls are set before the rebuild, which is full because rows made for the
  // former view may have no counterpart in the new one.
  UpdateBreakdownColumns();
  UpdateViewControls();
  RebuildPositions(true);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnViewChange() {
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    // The first checked button wins. If none is checked, the current view stands and its button is
    // checked again, so the window and the buttons agree before the rebuild.
    if (s.GetCheck(kBuys) == plat::kBstChecked)
      m_view = kViewBuys;
    else if (s.GetCheck(kSells) == plat::kBstChecked)
      m_view = kViewSells;
    else if (s.GetCheck(kBuysAndSells) == plat::kBstChecked)
      m_view = kViewBuysAndSells;
    else if (s.GetCheck(kNet) == plat::kBstChecked)
      m_view = kViewNet;
    else {
      const int id = m_view == kViewBuys           ? kBuys
                     : m_view == kViewSells        ? kSells
                     : m_view == kViewBuysAndSells ? kBuysAndSells
                                                   : kNet;
      if (id == kNet)
        m_view = kViewNet;
      s.SetCheck(id, plat::kBstChecked);
    }
  }
  UpdateViewControls();
  RebuildPositions(true);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnDisplayTypeChange() {
  const std::string text = Surface().GetText(kDisplayType);
  // "Total Pos with Break Down" gives type 3 and breakdown 1, "Intraday Pos" gives 1 and 0. A text
  // that is neither intraday nor starting counts as total.
  m_displayType = text == kDisplayTypeIntraday ? 1 : text == kDisplayTypeStarting ? 2 : 3;
  m_breakdown = text == kDisplayTypeWith ? 1 : 0;
  UpdateBreakdownColumns();
  RebuildPositions(true);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnTabChange() {
  // Just index 1 is the account page; the position page is shown for any other answer, such as no
  // selection.
  ShowPositionPage(Surface().GetCurSel(kTab) != 1);
  RebuildPositions(true);
  RebuildCreditServerPanel();
}

// Both pages share one dialog and are switched by visibility. The summary needs the position page
// and the switch that allows it, so it is shown apart from the loop.
void CCustomerPL2::ShowPositionPage(bool positions) {
  m_positionPage = positions;
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    for (const int id :
         {int(kNet), int(kBuys), int(kSells), int(kBuysAndSells), int(kCloseout), int(kBranch), int(kDetail),
          int(kAccountLabel), int(kAccount), int(kPrev), int(kDisplayTypeLabel), int(kDisplayType)})
      s.Show(id, positions);
    s.Show(kSummary, positions && !m_switches.hidePositionSummary);
    s.Show(kAccounts, !positions);
    s.Show(kHideNoTrades, !positions);
  }
  RebuildPositions(false);
  RebuildCreditServerPanel();
}

void CCustomerPL2::SetColumnWidth(CListCtrlEx2 &list, int column, int width) {
  // Acts on a real change and then reports it as if the user had let go of the header, so the list
  // takes the new width over. An equal width or a missing column costs nothing.
  if (plat::ListHeaderItem *item = list.GetHeaderCtrl().GetItem(column); item && item->width != width) {
    item->width = width;
    list.OnHeaderReleaseCapture();
  }
}

void CCustomerPL2::SetColumnTitle(CListCtrlEx2 &list, int column, const std::string &title) {
  if (plat::ListHeaderItem *item = list.GetHeaderCtrl().GetItem(column); item && item->caption != title) {
    item->caption = title;
    list.OnHeaderReleaseCapture();
  }
}

void CCustomerPL2::UpdateViewControls() {
  const bool both = m_view == kViewBuysAndSells;
  const bool net = m_view == kViewNet;
  // The instrument column tells the two rows of one symbol apart, which is needed just when buys
  // and sells are shown together.
  SetColumnWidth(m_detail, kColInstr, both ? 75 : 0);
  const int cost = net && m_station.CostOfPositionEnabled() ? 75 : 0;
  for (int column = kColCostOfPos; column <= kColRealized; ++column)
    SetColumnWidth(m_detail, column, cost);
  if (HasSurface()) {
    // Closing out needs the net view and a selection without allocation accounts; ParseSelection
    // must therefore have set m_allocationAccount before this runs.
    Surface().Enable(kCloseout, net && !m_allocationAccount);
    Surface().Enable(kBranch, net);
  }
}

void CCustomerPL2::UpdateBreakdownColumns() {
  // Intraday shows the today columns, starting the start columns, and total the total columns.
  // Total with breakdown shows all three groups, since on is then true and the total width is 80
  // as well.
  const bool on = m_breakdown != 0;
  const int start = m_displayType == 2 || on ? 80 : 0;
  const int today = m_displayType == 1 || on ? 80 : 0;
  const int total = m_displayType == 1 || m_displayType == 2 ? 0 : 80;
  for (const int column : {int(kColStartPos), int(kColPrevPrice), int(kColStartValue)})
    SetColumnWidth(m_detail, column, start);
  for (const int column : {int(kColTodayPos), int(kColTodayAvg), int(kColTodayCash)})
    SetColumnWidth(m_detail, column, today);
  for (const int column : {int(kColTotalPos), int(kColTotalAvg), int(kColTotalCash)})
    SetColumnWidth(m_detail, column, total);
}

// Sets and saves the decimals without a range test of its own; OnInitDialog checks the stored
// number before it calls this.
void CCustomerPL2::SetAverageDecimals(int decimals) {
  m_avgDecimals = decimals;
  WriteSetting(kPLRoundRow, decimals);
}

void CCustomerPL2::ApplyListColors() {
  // Fixed colors, which replace the configured list color that CreateLists has set.
  m_accountList.SetBkColor(0xD3D3D3);
  m_detail.SetBkColor(0xE6D8AD);
  m_summary.SetBkColor(0xE6D8AD);
}

// ---- refresh

void CCustomerPL2::MarkDirty(bool full) {
  m_dirty = true;
  // A waiting full request is never weakened: after MarkDirty(true), MarkDirty(false) leaves the
  // next rebuild a full one.
  if (!m_fullRequested)
    m_fullRequested = full;
}

void CCustomerPL2::MarkAllocationsChanged() {
  m_allocationChanged = true;
  m_fullRequested = true;
}

void CCustomerPL2::OnPriceChange() {
  // File times count units of 100 nanoseconds, so the break is about two seconds since the end of
  // the last rebuild, whatever caused that one. Inside it the change is just noted, and the timer
  // picks it up.
  if (plat::GetSystemTimeAsFileTime() - m_lastRebuild <= kCustomerPL2PriceBreak) {
    m_pricePending = true;
    return;
  }
  RebuildPositions(false);
  RebuildCreditServerPanel();
}

void CCustomerPL2::OnTimer(uintptr_t /*id*/) { OnTimerTick(); }

void CCustomerPL2::OnTimerTick() {
  // Returns with the flags untouched, so requests made during startup are served by the first tick
  // after it.
  if (m_station.IsStartupMode())
    return;
  if (!m_pricePending && !m_dirty && !m_allocationChanged && !m_fullRequested)
    return;
  const bool full = m_fullRequested;
  // Cleared before the rebuild, so that a price, position or allocation mark made while it runs
  // stays set for the next tick. The full request was copied above for this run.
  m_pricePending = m_dirty = m_allocationChanged = false;
  RebuildPositions(full);
  RebuildCreditServerPanel();
  m_fullRequested = false;
}

void CCustomerPL2::OnBaseCurrencyChanged(const std::string &code) {
  // An empty code means USD. With USD as base, the base P/L and rate columns get width 0 and the
  // currency label is hidden.
  m_baseCurrency = code.empty() ? "USD" : code;
  const bool usd = m_baseCurrency == "USD";
  if (HasSurface()) {
    Surface().SetText(kCurrencyLabel, "Currency: " + m_baseCurrency);
    Surface().Show(kCurrencyLabel, !usd);
  }
  SetColumnTitle(m_detail, kColPLBase, "P/L (" + m_baseCurrency + ")");
  SetColumnWidth(m_detail, kColPLBase, usd ? 0 : 90);
  SetColumnWidth(m_detail, kColFxRate, usd ? 0 : 90);
  // The base P/L cells hold converted texts, so they must be written again at the new rate.
  RebuildPositions(true);
  RebuildCreditServerPanel();
  if (HasSurface())
    Surface().SetText(kNoteLine, "Positions expressed in currency of trade, totals in " + m_baseCurrency +
                                     ", except where noted.  Go to Help | About Currency on the main window for "
                                     "more on currency and exchange rates.");
}

double CCustomerPL2::GetCurrentPrice(CustomerPositionItem &item) {
  Securities *securities = m_station.PLSecurities();
  return CurrentPriceOf(item,
                        securities ? securities->FindOrAdd(item.GetSymbol(), m_selection.c_str(), 0, false) : nullptr);
}

double CCustomerPL2::CurrentPriceOf(CustomerPositionItem &item, Security *security) {
  if (!security)
    return 0;
  // A quoted or stored price wins; the accounts' averages are looked at when the security gives 0.
  if (const double price = CustomerPL2PriceOf(*security); price != 0)
    return price;
  CustomerPositionCollection *positions = m_station.PLPositions();
  double fallback = 0;
  // The last account that holds the symbol decides, as each one found overwrites the one before.
  // The average is the net side's for the current display type.
  for (const std::string &account : m_accounts) {
    const CustomerPosition *position = positions ? positions->FindCustomer(account.c_str()) : nullptr;
    if (CustomerPositionItem *held = position ? position->FindItem(item.GetSymbol()) : nullptr)
      fallback = held->GetAveragePrice(1, m_displayType, 0);
  }
  // A price the security has is never replaced by the accounts' own.
  if (fallback != 0 && security->GetStoredPrice() == 0)
    security->SetStoredPrice(fallback);
  return fallback;
}

// Windows in one list share the flag, so while one rebuilds, RebuildPositions of any other returns
// at once. A window outside a list has its own flag.
bool CCustomerPL2::Rebuilding() const { return m_open ? m_open->m_rebuilding : m_ownRebuilding; }

void CCustomerPL2::SetRebuilding(bool on) { (m_open ? m_open->m_rebuilding : m_ownRebuilding) = on; }

// The quantity the display type is about: with start 100 and today -40, type 1 gives -40, type 2
// gives 100 and type 3 the total of 60.
int64_t CCustomerPL2::Chosen(int64_t start, int64_t today, int64_t total) const {
  return m_displayType == 1 ? today : m_displayType == 2 ? start : total;
}

// Adds one position to the records: first it settles which sides the view shows, then it makes a
// record for each side or merges the side into the one an earlier account made. Called once per
// position and account within a rebuild.
void CCustomerPL2::MakeRows(CustomerPositionItem &item, std::map<std::string, std::unique_ptr<RowRecord>> &records) {
  const int t = m_displayType;
  // The model's adjustment argument: 1 counts adjustments in and 0 leaves them out. The
  // quantities, money and profit of a row have to use the same choice.
  const int a = m_switches.hideAdjustments ? 0 : 1;
  // Model sides: 1 net, 2 buys, 3 sells.
  struct Part {
    int side;
    char letter;
  };
  std::vector<Part> parts;
  const auto chosenOf = [&](int side) {
    const int64_t start = item.GetQuantity(side, 2, a);
    const int64_t today = item.GetQuantity(side, 1, a);
    return Chosen(start, today, start + today);
  };
  // Zero would give 'S', so the callers below test for zero before they ask for a letter.
  const auto letter = [](int64_t q) { return q > 0 ? 'B' : 'S'; };
  switch (m_view) {
  case kViewNet:
    // Tests the buys and the sells, not their net. A symbol bought 100 and sold 100 is flat but
    // has traded, so it still gets a row that carries its profit or loss.
    if (item.GetQuantity(2, t, a) == 0 && item.GetQuantity(3, t, a) == 0)
      return;
    parts.push_back({1, '-'});
    break;
  case kViewBuys:
  case kViewSells: {
    const int side = m_view == kViewBuys ? 2 : 3;
    const int64_t chosen = chosenOf(side);
    if (chosen == 0)
      return;
    parts.push_back({side, letter(chosen)});
    break;
  }
  default:
    // Up to two parts, one per side with a quantity. A position with neither makes no record.
    for (const int side : {2, 3})
      if (const int64_t chosen = chosenOf(side); chosen != 0)
        parts.push_back({side, letter(chosen)});
    break;
  }
  Securities *securities = m_station.PLSecurities();
  Security *security = securities ? securities->FindOrAdd(item.GetSymbol(), m_selection.c_str(), 0, false) : nullptr;
  const bool oneAccount = m_accounts.size() <= 1;
  // The cost figures are per account and the merge below does not add them up, so they are taken
  // for a single account alone.
  const bool cost = oneAccount && m_station.CostOfPositionEnabled();
  for (const Part &part : parts) {
    // For example "IBM-B", "IBM-S" or "IBM--" in the net view. The map is sorted by this key,
    // which gives rows a steady order of insertion.
    const std::string key = item.GetSymbol() + "-" + part.letter;
    const int64_t start = item.GetQuantity(part.side, 2, a);
    const int64_t today = item.GetQuantity(part.side, 1, a);
    // The start columns are the day's opening figures: the adjustments are
    // today's, as their quantity is.
    const double startMoney = item.GetMoney(part.side, 2, 0);
    const double todayMoney = item.GetTodayMoney(part.side) + (a ? item.GetAdjustmentMoney(part.side) : 0);
    const double totalMoney = item.GetMoney(part.side, 3, a);
    const double pl = item.GetProfitLoss(part.side, t, a);
    const StartPositionLine *first = item.FirstStartLine();
    std::optional<double> limit;
    // A negative limit in the start line means none, and so does a missing start line; zero passes
    // as a limit.
    if (first && first->sellQuantityLimit >= 0)
      limit = first->sellQuantityLimit;
    auto found = records.find(key);
    if (found != records.end()) {
      RowRecord &r = *found->second;
      r.profitLoss += pl;
      r.startQuantity += start;
      r.todayQuantity += today;
      r.totalQuantity += start + today;
      r.startMoney += startMoney;
      r.todayMoney += todayMoney;
      r.totalMoney += totalMoney;
      // An account without a limit adds nothing: 500 and none stay 500, and 500 and 200 make 700.
      if (limit)
        r.sellLimit = r.sellLimit.value_or(0) + *limit;
      // Averages are formed from the sums, as an average of averages would ignore the sizes. 100
      // at 10 and 300 at 12 make 4,600 over 400, or 11.50, not 11. A zero quantity or multiplier
      // gives 0 instead of a division by zero.
      const auto average = [&r](double money, int64_t quantity) {
        return quantity == 0 || r.multiplier == 0 ? 0 : std::fabs(money / static_cast<double>(quantity)) / r.multiplier;
      };
      r.startAverage = average(r.startMoney, r.startQuantity);
      r.todayAverage = average(r.todayMoney, r.todayQuantity);
      r.totalAverage = average(r.totalMoney, r.totalQuantity);
      continue;
    }
    auto made = std::make_unique<RowRecord>();
    RowRecord &r = *made;
    r.symbol = item.GetSymbol().substr(0, 64);
    r.displaySymbol = item.GetDisplaySymbol().substr(0, 64);
    r.quoteSymbol = CustomerPL2QuoteSymbol(item.GetSymbol());
    // Without a security the code is "ERR" while the text shown comes from the position, so the
    // row can still be written.
    r.currencyCode = security ? security->GetCurrency().substr(0, 16) : "ERR";
    r.currencyText = security ? security->GetCurrencyText() : item.GetCurrency();
    r.side = part.letter;
    r.price = CurrentPriceOf(item, security);
    r.profitLoss = pl;
    r.startQuantity = start;
    r.todayQuantity = today;
    r.totalQuantity = start + today;
    r.startMoney = startMoney;
    r.todayMoney = todayMoney;
    r.totalMoney = totalMoney;
    // The first account's averages come from the position itself; a further account replaces them
    // with averages of the summed money.
    r.startAverage = item.GetAveragePrice(part.side, 2, 0);
    r.todayAverage = item.GetAveragePrice(part.side, 1, a);
    r.totalAverage = item.GetAveragePrice(part.side, 3, a);
    // Stocks alone carry a VWAP. The 0 for the rest also keeps the cost against VWAP cell from
    // being written.
    r.vwap = security && security->IsStock() ? security->GetVwap() : 0;
    r.multiplier = item.GetMultiplier();
    r.sellLimit = limit;
    // The sell side of a Buys and Sells pair carries no cost.
    if (cost && !(m_view == kViewBuysAndSells && part.side == 3)) {
      r.hasCost = true;
      r.costPerUnit = m_station.CostPerUnit(item.GetSymbol());
      r.unrealizedPerUnit = item.GetUnrealizedPerShare();
      // Quantity without its sign, times multiplier, times the figure per unit: 200 short at 0.25
      // per unit with multiplier 1 gives 50.00, the sign coming from the per-unit figure alone.
      r.unrealized =
          std::fabs(static_cast<double>(Chosen(start, today, start + today))) * r.multiplier * r.unrealizedPerUnit;
    }
    records.emplace(key, std::move(made));
  }
}

// Finds the record's row by symbol, or adds one at the end. When buys and sells are shown
// together, a symbol can have two rows, and the sign of total tells which one belongs to the
// record.
int CCustomerPL2::FindOrInsertDetailRow(const RowRecord &record, int64_t total) {
  int row = m_detail.FindRow(record.symbol, -1);
  if (m_view == kViewBuysAndSells) {
    // A row of the other side is passed over.
    while (row >= 0) {
      // A BUY row does not fit a total of -50, nor a SELL row one of 50; the search then goes on
      // after that row. An empty instrument text or a total of 0 contradicts neither.
      const std::string instr = m_detail.GetCellText(row, kColInstr);
      const bool contradicts =
          (!instr.empty() && instr[0] == 'B' && total < 0) || (!instr.empty() && instr[0] == 'S' && total > 0);
      if (!contradicts)
        break;
      row = m_detail.FindRow(record.symbol, row);
    }
  }
  if (row >= 0)
    return row;
  // New rows go to the end, and RebuildPositions counts on it: its written flags are kept by row
  // number, which an insertion further up would shift.
  row = m_detail.InsertRow(m_detail.GetRowCount(), record.symbol);
  Watch(record.symbol);
  return row;
}

int CCustomerPL2::FindOrInsertSummaryRow(const std::string &underlying) {
  const int row = m_summary.FindRow(underlying, -1);
  return row >= 0 ? row : m_summary.InsertRow(m_summary.GetRowCount(), underlying);
}

int CCustomerPL2::FindOrInsertAccountRow(const std::string &account) {
  const int row = m_accountList.FindRow(account, -1);
  return row >= 0 ? row : m_accountList.InsertRow(m_accountList.GetRowCount(), account);
}

// Subscribes the window to a symbol's price changes once. The symbol is noted just when a security
// was there to advise, so a failed attempt is repeated when the symbol next gets a new row, and
// LetGo releases what was really taken.
void CCustomerPL2::Watch(const std::string &symbol) {
  if (m_watched.count(symbol) || !GetSafeHwnd())
    return;
  Securities *securities = m_station.PLSecurities();
  if (Security *security = securities ? securities->FindOrAdd(symbol, m_selection.c_str(), 0, false) : nullptr) {
    security->Advise(GetSafeHwnd(), 0);
    m_watched.insert(symbol);
  }
}

int CCustomerPL2::WriteDetailRow(const RowRecord &r, int64_t chosen, bool oneAccountOrGroup) {
  const int row = FindOrInsertDetailRow(r, r.totalQuantity);
  if (row < 0)
    return row;
  // Currency symbols need more places than the user's setting of 2 to 6 offers, so they get a
  // fixed 8.
  const int decimals = IsCurrencySymbol(r.symbol.c_str()) ? 8 : m_avgDecimals;
  const auto average = [decimals](double v) { return dov::FormatDecimal(v, decimals, false, false); };
  const double rate = m_station.CurrencyRate(r.currencyCode, m_baseCurrency);
  // A limit summed over loose accounts is not shown: it appears for one account or one group, and
  // "N/A" stands for the rest.
  std::string limit = "N/A";
  if (oneAccountOrGroup && r.sellLimit)
    limit = *r.sellLimit == 0 ? "0" : dov::FormatWholeNumber(*r.sellLimit, false);
  std::string costVsVwap;
  // Both figures must be known, as a difference from 0 would look like a real cost. An average of
  // 10.50 against a VWAP of 10.20 gives 0.30.
  if (r.totalAverage != 0 && r.vwap != 0)
    costVsVwap = CustomerPL2Money(r.totalAverage - r.vwap);
  const std::pair<int, std::string> cells[] = {
      {kColSymbol, r.displaySymbol},
      {kColInstr, r.side == 'B'   ? "BUY"
                  : r.side == 'S' ? "SELL"
                                  : "-"},
      {kColStartPos, CustomerPL2Quantity(r.startQuantity)},
      {kColTodayPos, CustomerPL2Quantity(r.todayQuantity)},
      {kColTotalPos, CustomerPL2Quantity(r.totalQuantity)},
      {kColPrevPrice, average(r.startAverage)},
      {kColTodayAvg, average(r.todayAverage)},
      {kColTotalAvg, average(r.totalAverage)},
      {kColStartValue, CustomerPL2Money(r.startMoney)},
      {kColTodayCash, CustomerPL2Money(r.todayMoney)},
      {kColTotalCash, CustomerPL2Money(r.totalMoney)},
      {kColCurrentPrice, dov::FormatPrice4(r.price, false)},
      {kColVwap, dov::FormatPrice4(r.vwap, false)},
      {kColPL, CustomerPL2Money(r.profitLoss)},
      {kColCurrency, r.currencyText},
      {kColPLBase, CustomerPL2Money(rate * r.profitLoss)},
      {kColFxRate, m_station.FormatRate(r.currencyCode, m_baseCurrency)},
      {kColSellLimit, limit},
  };
  for (const auto &[column, text] : cells)
    m_detail.SetCellText(row, column, text);
  if (!costVsVwap.empty())
    m_detail.SetCellText(row, kColCostVsVwap, costVsVwap);
  if (m_station.CostOfPositionEnabled() && r.hasCost) {
    m_detail.SetCellText(row, kColCostOfPos, average(r.costPerUnit));
    m_detail.SetCellText(row, kColGps, CustomerPL2Money(r.unrealizedPerUnit));
    m_detail.SetCellText(row, kColUnrealized, CustomerPL2Money(r.unrealized));
    // Equal to the cent: nothing realized.
    const bool same = std::trunc((r.profitLoss + 0.005) * 100) == std::trunc((r.unrealized + 0.005) * 100);
    // The underscore marks nothing realized. 50.00 against 49.996 both come to 5000 whole cents
    // once half a cent is added, so the pair counts as equal; 50.00 against 48.00 shows 2.00.
    m_detail.SetCellText(row, kColRealized, same ? "_" : CustomerPL2Money(r.profitLoss - r.unrealized));
  }
  // Colored by the quantity of the display type, so a losing long row still has the long color.
  // The summary rows are colored by profit instead.
  m_detail.SetRowColor(row, chosen > 0 ? m_colors.longPos : chosen < 0 ? m_colors.shortPos : m_colors.flatPos);
  return row;
}

void CCustomerPL2::WriteAccountRow(const std::string &account, const AccountFigures &f) {
  const int row = FindOrInsertAccountRow(account);
  if (row < 0)
    return;
  const double r = m_station.CurrencyRate("USD", m_baseCurrency);
  // The P/L cell shows the change in equity and not f.profitLoss, so that it agrees with the two
  // equity cells beside it.
  const double change = f.equity - f.begin;
  // The start is taken without its sign, so a gain stays positive: from -1,000 to -500 is +50
  // percent. A start of 0 shows "0" instead of dividing. The ratio is the same in each currency
  // and needs no rate.
  const std::string percent = f.begin == 0 ? "0" : CustomerPL2Money(change / std::fabs(f.begin) * 100);
  const std::pair<int, std::string> cells[] = {
      {kColBeginEq, CustomerPL2Money(f.begin * r)},
      {kColAccountPL, CustomerPL2Money(change * r)},
      {kColCurrEq, CustomerPL2Money(f.equity * r)},
      {kColPctChange, percent},
      {kColLong, CustomerPL2Money(f.longMoney * r)},
      {kColShort, CustomerPL2Money(f.shortMoney * r)},
      {kColTotal, CustomerPL2Money(f.gross * r)},
      {kColBuyingPower, CustomerPL2Money(f.buyingPower)},
      {kColPmaMoney, CustomerPL2Money(0)},
      {kColLmv, CustomerPL2Money(f.lmv)},
      {kColSmv, CustomerPL2Money(f.smv)},
      {kColCashBalance, CustomerPL2Money(f.cash)},
      {kColGrossLimit, CustomerPL2Money(f.grossLimit)},
      {kColGrossPos, CustomerPL2Money(f.grossPositions)},
      {kColRemLimit, CustomerPL2Money(f.grossLimit - f.grossPositions)},
      {kColStartAdj, CustomerPL2Money(f.startAdjustment)},
      {kColLossLimit, CustomerPL2Money(f.lossLimit)},
      {kColSharesTraded, dov::FormatWholeNumber(static_cast<double>(f.traded), false)},
  };
  for (const auto &[column, text] : cells)
    m_accountList.SetCellText(row, column, text);
}

// Works out the records, lists, totals and panels from the current positions. A full run empties
// the detail and summary lists first; a partial one updates rows in place, which keeps them from
// being removed and made again on each price change.
void CCustomerPL2::RebuildPositions(bool full) {
  if (Rebuilding() || m_closed)
    return;
  // From here to the end the flag is set and drawing is off. The code between has no return; one
  // added there would leave the list frozen and block the rebuilds of the windows that share the
  // flag.
  SetRebuilding(true);
  const bool net = m_view == kViewNet;
  m_detail.SetRedraw(false);
  if (full) {
    m_detail.DeleteAllRows();
    m_summary.DeleteAllRows();
  }
  const int t = m_displayType;
  const int a = m_switches.hideAdjustments ? 0 : 1;
  CustomerPositionCollection *positions = m_station.PLPositions();
  std::map<std::string, std::unique_ptr<RowRecord>> records;
  CustomerPLTotals totals;
  // The panels below read the figures this rebuild has just worked out.
  std::vector<const CustomerPosition *> calculated;
  // Account rows cost writing and drawing, so they are made just while the account tab is
  // selected. OnTabChange rebuilds, which fills them when the user turns to it.
  const bool accountsShown = HasSurface() && Surface().GetCurSel(kTab) == 1;
  if (accountsShown)
    m_accountList.SetRedraw(false);
  for (const std::string &account : m_accounts) {
    // An account may be in the text without being the user's; it is skipped here and adds nothing
    // to rows or totals.
    if (!m_station.IsMyCustomer(account) && !m_station.IsMyAllocationAccount(account))
      continue;
    CustomerPosition *position = positions ? positions->FindCustomer(account.c_str()) : nullptr;
    if (!position)
      continue;
    totals.excludesOpenOrders = position->Limits().excludesOpenOrders;
    // The account's figures and rows read each security once.
    CustomerPosition::FiguresPass pass(*position);
    // Runs before the figures are read below, so that gross positions and the panels rest on this
    // rebuild's numbers.
    position->CalculateLiquidity(nullptr);
    calculated.push_back(position);
    AccountFigures f;
    // Intraday figures start from nothing, so begin stays 0 there. Otherwise a beginning equity of
    // 0 is replaced by opening long less short value plus cash: 1,000 - 400 + 200 gives 800.
    if (t != 1) {
      f.begin = position->GetBeginningEquity();
      if (f.begin == 0)
        f.begin = position->GetLongMarketValue(2, a) - position->GetShortMarketValue(2, a) + position->GetCash(2);
    }
    f.equity = position->GetEquity(t);
    f.profitLoss = position->GetProfitLossTotal(t, a);
    f.longMoney = position->GetLongMoney(t, a);
    f.shortMoney = position->GetShortMoney(t, a);
    f.gross = position->GetGrossMoney(t, a);
    f.net = position->GetNetMoney(t, a);
    f.lmv = position->GetLongMarketValue(t, a);
    f.smv = position->GetShortMarketValue(t, a);
    f.cash = position->GetCash(t);
    f.grossLimit = position->GetEffectiveGrossLimit();
    f.grossPositions = position->GetLiquidity();
    f.startAdjustment = position->GetStartingGross();
    f.lossLimit = position->Limits().loss;
    f.traded = position->GetTradedQuantityTotal();
    totals.beginEquity += f.begin;
    totals.change += f.equity - f.begin;
    totals.profitLoss += f.profitLoss;
    totals.currentEquity += f.equity;
    totals.beginPlusPL += f.begin + f.profitLoss;
    totals.longMarketValue += f.lmv;
    totals.shortMarketValue += f.smv;
    totals.cash += f.cash;
    // Currency pairs are left out of the rows and thereby of the summary, which is built from the
    // records.
    for (const auto &[symbol, item] : position->Items())
      if (!item->IsCurrencyPair())
        MakeRows(*item, records);
    const double power = position->GetBuyingPower();
    // What today's gross has not used yet: 10,000 less 4,000 leaves 6,000. Intraday, or with no
    // positive power, the figure is 0.
    f.buyingPower = t == 1 || power <= 0 ? 0 : power - position->GetGrossMoney(1, a);
    totals.buyingPower += f.buyingPower;
    // An account is hidden when both its gross and its net are 0, so a hedged account with a net
    // of 0 but open positions stays in view. Its figures are in the totals either way.
    if (accountsShown && !(m_switches.hideAccountsWithNoTrades && f.grossPositions == 0 && f.net == 0))
      WriteAccountRow(account, f);
  }
  if (accountsShown)
    m_accountList.SetRedraw(true);

  // Groups the records by underlying: a stock at +100 and an option on it at -30 become one entry
  // of 70 with one option row. It runs before the filters below, so hidden detail rows still
  // count.
  m_summaryEntries.clear();
  for (const auto &[key, record] : records) {
    const std::string &under = record->quoteSymbol.empty() ? record->symbol : record->quoteSymbol;
    SummaryEntry &entry = m_summaryEntries[under];
    entry.profitLoss += record->profitLoss;
    if (IsOptionSymbol(record->symbol.c_str()))
      ++entry.optionRows;
    entry.position += Chosen(record->startQuantity, record->todayQuantity, record->totalQuantity);
  }
  const bool oneAccountOrGroup = m_accounts.size() <= 1 || m_group != nullptr;
  // Remembers which rows this run has written, by row number. It starts with the rows kept from
  // before and grows as WriteDetailRow appends new ones.
  std::vector<bool> written(static_cast<size_t>(m_detail.GetRowCount()), false);
  for (const auto &[key, record] : records) {
    const int64_t chosen = Chosen(record->startQuantity, record->todayQuantity, record->totalQuantity);
    // Flat rows are hidden in the net view; in the other views a record with no quantity was not
    // made in the first place.
    if (chosen == 0 && net && m_switches.hideFlatPosDetails)
      continue;
    // Mode 2 compares the underlying, so a stock and its options pass together; mode 3 below
    // compares the full symbol, so one instrument passes.
    if (m_filterMode == 2 && record->quoteSymbol != m_filterText)
      continue;
    if (m_filterMode == 3 && record->symbol != m_filterText)
      continue;
    const int row = WriteDetailRow(*record, chosen, oneAccountOrGroup);
    if (row >= 0) {
      if (static_cast<size_t>(row) >= written.size())
        written.resize(static_cast<size_t>(row) + 1, false);
      written[static_cast<size_t>(row)] = true;
    }
  }
  // Rows this rebuild does not make keep their texts with no position
  // until the next full rebuild. (Rows are added at the end, so the rows
  // before the writes keep their places.)
  const std::string none = "0";
  for (int row = 0; row < m_detail.GetRowCount(); ++row)
    if ((static_cast<size_t>(row) >= written.size() || !written[static_cast<size_t>(row)]) &&
        !m_detail.GetCellText(row, kColTotalPos).empty())
      m_detail.SetCellText(row, kColTotalPos, none);
  for (const auto &[under, entry] : m_summaryEntries) {
    if (net && m_switches.hideFlatPosSummary && entry.position == 0)
      continue;
    const int row = FindOrInsertSummaryRow(under);
    m_summary.SetCellText(row, 1, CustomerPL2Money(entry.profitLoss));
    m_summary.SetCellText(row, 2, dov::FormatInteger(entry.optionRows, false));
    m_summary.SetRowColor(row, entry.profitLoss > 0   ? m_colors.longPos
                               : entry.profitLoss < 0 ? m_colors.shortPos
                                                      : m_colors.flatPos);
  }
  // Sorting may move rows, so it has to follow the loops above that find them by number.
  m_detail.ReverseSort();
  if (m_group) {
    // A group window's panels show the group's own figures.
    m_group->CalculateLiquidity(nullptr);
    calculated.push_back(m_group);
    CustomerPLTotals group;
    group.beginEquity = t == 1 ? 0 : m_group->GetBeginningEquity();
    group.currentEquity = m_group->GetEquity(t);
    group.change = group.currentEquity - group.beginEquity;
    group.profitLoss = m_group->GetProfitLossTotal(t, a);
    group.beginPlusPL = group.beginEquity + group.profitLoss;
    group.longMarketValue = m_group->GetLongMarketValue(t, a);
    group.shortMarketValue = m_group->GetShortMarketValue(t, a);
    group.cash = m_group->GetCash(t);
    // Buying power stays the sum over the member accounts; the other figures come from the group
    // itself.
    group.buyingPower = totals.buyingPower;
    group.excludesOpenOrders = m_group->Limits().excludesOpenOrders;
    totals = group;
  }
  m_totals = totals;
  UpdateEquityPanels(m_totals, calculated);
  // Owned windows follow one account or one group. For a mixed selection there is no single owner
  // of the figures, so they are not told.
  if (m_ownedWindows && (m_group || m_accounts.size() == 1))
    m_ownedWindows->AfterRebuild(*this);
  // Taken at the end, so the break before the next price-driven rebuild does not include the time
  // this one took.
  m_lastRebuild = plat::GetSystemTimeAsFileTime();
  m_detail.SetRedraw(true);
  SetRebuilding(false);
}

// ---- closing

PlWindowEntry CCustomerPL2::LayoutEntry() const {
  // The normal rectangle is saved, so a minimized or maximized window comes back at its usual
  // size. The account text is the selection as ParseSelection left it.
  return PlWindowEntry{.account = m_selection,
                       .rect = NormalLayoutRect(*this),
                       .positionView = m_displayType,
                       .breakDown = m_breakdown == 1 ? 1 : 0,
                       .viewSelector = m_view};
}

// The first call undoes the window's ties and sets m_closed, which stops further rebuilds; a
// repeated call goes straight to DestroyWindow. LetGo comes before the destruction because ending
// the subscriptions needs the handle.
void CCustomerPL2::OnClose() {
  if (!m_closed) {
    KillTimer(kTimer);
    // The saved layout keeps the neutral title.
    SetColumnTitle(m_detail, kColPLBase, "P/L (Base)");
    m_detail.OnHeaderReleaseCapture();
    m_accountList.OnHeaderReleaseCapture();
    m_summaryEntries.clear();
    LetGo();
    m_closed = true;
  }
  DestroyWindow();
}

void CCustomerPL2::PostNcDestroy() {
  // Covers a window destroyed without OnClose. After OnClose there is nothing left and the call
  // does nothing.
  LetGo();
  CSizingDialog::PostNcDestroy();
}

// ---- opening by kind

CCustomerPL2 *CCustomerPL2::Open(const WindowContext &context, const CustomerPLOpenRequest &request) {
  auto *station = context.Find<CustomerPLStation>();
  auto *open = context.Find<CCustomerPL2Vector>();
  if (!station || !open)
    return nullptr;
  CCustomerPL2 *window = open->Find(request.accounts);
  // A window already in view for the same accounts is reused: it is marked for a partial refresh
  // at the next tick and brought to the front. Otherwise a new one is made.
  if (window && window->HasSurface() && window->Surface().IsWindowVisible()) {
    window->MarkDirty(false);
    window->ShowWindow(plat::kSwShowNormal);
    window->Surface().BringToTop();
  } else {
    auto made = std::make_unique<CCustomerPL2>(context.services, *station, request.accounts, std::string(), open);
    // ParseSelection asks the command view which accounts are in-house, so the views are handed
    // over before the window joins the list.
    made->SetPLViews(context.Find<CustomerPLCommandView>(), context.Find<CustomerPLCreditView>());
    window = open->Add(std::move(made));
  }
  if (!window)
    return nullptr;
  window->SetOrderDesks(context.Find<CustomerPLOrderDesk>(), context.Find<CustomerPLLinkDesk>(),
                        context.Find<CustomerPLOwnedWindows>());
  // An all-zero placement means none was asked for. The current placement is read first, so that
  // the normal rectangle alone is replaced and the other fields keep their values.
  if (!request.placement.IsZero()) {
    plat::WindowPlacement placement;
    window->Surface().GetPlacement(placement);
    placement.normal = plat::Rect{.left = request.placement.left,
                                  .top = request.placement.top,
                                  .right = request.placement.right,
                                  .bottom = request.placement.bottom};
    window->Surface().SetPlacement(placement);
  }
  // Applied last, to a new and to a reused window alike. Without applyValues the window keeps its
  // own display type, breakdown and view.
  if (request.applyValues)
    window->SetPositionBreakdown(request.displayType, request.breakdown, request.view);
  return window;
}

namespace {

// The layout's operations: the open windows' entries in list order, and a
// saved entry, which goes back through the document's opener (it keeps its
// recent list).
WindowAnswer<std::vector<PlWindowEntry>> CustomerPLLayout(WindowContext &context,
                                                          const LayoutRequest<PlWindowEntry> &request) {
  if (std::holds_alternative<LayoutOpenWindows>(request)) {
    const CCustomerPL2Vector *open = context.Find<CCustomerPL2Vector>();
    return open ? OpenWindowsLayoutAnswer<PlWindowEntry>(open->Windows()) : WindowAnswer<std::vector<PlWindowEntry>>{};
  }
  const auto *saved = std::get_if<LayoutOpenEntry<PlWindowEntry>>(&request);
  CustomerPLOpener *opener = context.Find<CustomerPLOpener>();
  // A saved entry with a blank account text is turned down here, before the opener is asked, and
  // the empty answer reports that nothing was opened.
  if (!saved || !opener || TrimmedCopy(saved->entry.account).empty())
    return {};
  opener->OpenCustomerPLWindow(saved->entry);
  return {.opened = true};
}

WindowAnswer<> OpenCustomerPLKind(WindowContext &context,
                                  const std::variant<std::string, CustomerPLOpenRequest> &request) {
  CustomerPLOpenRequest open;
  // A bare text stands for the accounts with default values for the rest; a full request is taken
  // over as it is.
  if (const CustomerPLOpenRequest *given = std::get_if<CustomerPLOpenRequest>(&request))
    open = *given;
  else
    open.accounts = std::get<std::string>(request);
  if (TrimmedCopy(open.accounts).empty()) {
    BugOutLog(1, kCustomerPL2Source, __LINE__, "CCustomerPL2: opened without accounts");
    return {};
  }
  return {.opened = CCustomerPL2::Open(context, open) != nullptr};
}

// The Misc settings page: the open windows' average prices take the
// decimals; a text that is no whole number is refused (logged) and changes
// nothing, as the window refuses a number out of its range.
void NotifyCustomerPLWindows(WindowContext &context, WindowNote note, const std::string &argument) {
  if (note != WindowNote::kAveragePriceDecimals)
    return;
  auto *open = context.Find<CCustomerPL2Vector>();
  if (!open)
    return;
  // The text is read once, before the loop, so a bad one changes no window instead of some of
  // them.
  const dov::NumberOr<int32_t> decimals = dov::ReadInt32(argument, "average price decimals");
  if (!decimals) {
    BugOutLog(1, kCustomerPL2Source, __LINE__, "CCustomerPL2: average price decimals '%s' refused", argument.c_str());
    return;
  }
  // The page's menu command has no window of its own: the decimals decide.
  for (CCustomerPL2 *window : open->Windows())
    window->SetRoundAvgPriceTo(0, *decimals);
}

} // namespace

void RegisterCustomerPLWindow(WindowKinds &kinds) {
  // Ties the functions above to the kind: opening, the views it needs, settings notes, whether an
  // open window holds a symbol, and the saved layout. The "shows" answer is false when there is no
  // window list.
  kinds.Add(kCustomerPLKind, {.open = &OpenCustomerPLKind,
                              .needs = NeedsViews<CustomerPLStation, CCustomerPL2Vector>(),
                              .notify = &NotifyCustomerPLWindows,
                              .shows =
                                  [](WindowContext &context, const std::string &symbol) {
                                    const auto *open = context.Find<CCustomerPL2Vector>();
                                    return open && std::any_of(open->Windows().begin(), open->Windows().end(),
                                                               [&symbol](const CCustomerPL2 *window) {
                                                                 return window->HasSymbol(symbol);
                                                               });
                                  },
                              .layout = LayoutRow(kCustomerPlLayout, &CustomerPLLayout)});
}

} // namespace qel
