/*
 * Runs a list window of option series, one row per symbol, with quote columns filled from the
 * securities collection. OnInitDialog builds the columns, loads the stored symbols, fills the rows
 * and then starts the timer. The symbol text in a row is its key: refreshing and double clicking
 * both look the security up again through FindSecurity. Adding or deleting a row stores the list
 * at once, and closing stores it once more before the rows are let go.
 */
#include "app/marketdata/windows/OptionQuoteWatch.h"

#include <algorithm>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kOptionQuoteWatchSource = "OptionQuoteWatch";
constexpr TextSettingRow kOptionQuoteWatchListRow = LongTextRow("Input", "OptionQuoteWatchList", "");

// Entries stand in the order of the Column enum, because cells are written by those indexes. A new
// column needs its entry here at the same position as in the enum.
constexpr QuoteWatchKindsColumn kOptionQuoteWatchColumns[COptionQuoteWatch::kColumnCount] = {
    {"Symbol", 170, 0, 1}, {"Last", 60, 1, 5},         {"Net Chg", 60, 1, 5},    {"Vol", 40, 1, 2},
    {"Bid", 60, 1, 5},     {"Bid Mkt Cntr", 75, 0, 1}, {"Ask", 60, 1, 5},        {"Ask Mkt Cntr", 75, 0, 1},
    {"Size", 60, 1, 1},    {"Open Int Vol", 75, 1, 2}, {"Prev Close", 65, 1, 5}, {"Prev Close Mkt Cntr", 80, 0, 1},
};

// The price text is cut to at most 30 characters.
std::string OptionQuoteWatchPrice(double value) { return dov::FormatPriceText(value).substr(0, 30); }

// A new row's quote columns start blank.
void OptionQuoteWatchBlankRow(CListCtrlEx &list, int row) {
  // Starting at kColLast leaves the symbol in column 0 untouched.
  for (int column = COptionQuoteWatch::kColLast; column < COptionQuoteWatch::kColumnCount; ++column)
    list.SetItemText(row, column, "");
}

} // namespace

COptionQuoteWatch::COptionQuoteWatch(plat::WindowServices &services, QuoteWatchKindsStation &station,
                                     QuoteWatchKindsDialogs *dialogs, std::shared_ptr<QuoteWatchKindsOpen> open)
    : CSymbolQuoteWatch(services, Template(), station, dialogs,
                        {.section = kSection, .listId = kList, .severalSelected = false}, kTimer),
      m_open(std::move(open), &QuoteWatchKindsOpen::option, this) {
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  m_list.m_onDoubleClick = [this](int row, int) { OnDoubleClick(row); };
}

bool COptionQuoteWatch::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // FindSecurity passes this caption on with each lookup, so it is read before RefreshRows makes
  // the first one.
  m_caption = s.GetTitle();
  auto &sizing = SizingHeader();
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kAdd, 0, 0, 100, 100);
  sizing.AddControl(kDelete, 100, 100, 100, 100);

  AddColumns(kOptionQuoteWatchColumns);
  m_backColor = ReadQuoteWatchColors(kSection, false).background;
  AttachList(m_backColor);
  // Rows need the columns and the attached list to be in place, and they are filled once before
  // SortAndStart so the window does not begin with blank quotes.
  LoadList();
  RefreshRows();
  SortAndStart(kTimer);
  return true;
}

Security *COptionQuoteWatch::FindSecurity(const std::string &symbol) {
  Securities *securities = Collection();
  if (!securities)
    return nullptr;
  // Only the lookup uses the changed spelling: "AB CD" is looked up as "AB_CD", while the row
  // keeps the text as entered.
  std::string spelled = symbol;
  std::replace(spelled.begin(), spelled.end(), ' ', '_');
  return securities->FindOrAdd(spelled, m_caption.c_str(), 0, false);
}

void COptionQuoteWatch::LoadList() {
  LoadRows(ParseOptionWatchList(ReadSetting(kOptionQuoteWatchListRow)),
           [this](int row, const std::string &) { OptionQuoteWatchBlankRow(m_list, row); });
}

void COptionQuoteWatch::SaveList() {
  // A row that cannot be stored keeps the list stored before (logged).
  if (const std::optional<std::string> stored = BuildOptionWatchList(RowSymbols()))
    WriteSetting(kOptionQuoteWatchListRow, *stored);
}

void COptionQuoteWatch::RefreshRows() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    // The lookup goes by the row's symbol, not by a remembered position, so it holds after rows
    // are sorted or deleted. A row without a security keeps the text it has.
    const Security *security = FindSecurity(RowSymbol(row));
    if (!security)
      continue;
    m_list.SetItemText(row, kColLast, OptionQuoteWatchPrice(security->GetLast()));
    m_list.SetItemText(row, kColNetChange, OptionQuoteWatchPrice(security->GetNetChange()));
    m_list.SetItemText(row, kColVolume, dov::FormatWholeNumber(security->GetVolume(), true));
    m_list.SetItemText(row, kColBid, OptionQuoteWatchPrice(security->GetBid()));
    m_list.SetItemText(row, kColBidCenter, security->GetBidExchangeName());
    m_list.SetItemText(row, kColAsk, OptionQuoteWatchPrice(security->GetAsk()));
    m_list.SetItemText(row, kColAskCenter, security->GetAskExchangeName());
    // Bid size comes first: a bid size of 10 and an ask size of 25 read "10x25".
    m_list.SetItemText(row, kColSize,
                       std::to_string(security->GetBidSize()) + "x" + std::to_string(security->GetAskSize()));
    m_list.SetItemText(row, kColOpenInterest, dov::FormatWholeNumber(security->GetOpenInterest(), true));
    m_list.SetItemText(row, kColPrevClose, OptionQuoteWatchPrice(security->GetPreviousClose()));
    m_list.SetItemText(row, kColPrevCloseCenter, security->GetRecordText3());
  }
}

void COptionQuoteWatch::OnAdd() {
  if (!m_dialogs)
    return;
  const std::optional<std::string> entered = m_dialogs->EnterOptionSymbol(GetSafeHwnd());
  if (!entered)
    return;
  // The check comes before FindSecurity, which can add to the collection, so a refused symbol
  // leaves neither a security nor a row behind.
  if (HoldsRecordSeparator(*entered)) {
    MessageBox("A symbol cannot hold \",\" or \"|\".", kCaption, plat::kMbOk | plat::kMbIconError);
    return;
  }
  Security *security = FindSecurity(*entered);
  if (!security)
    return;
  // The row goes in at the end, and the index InsertRow returns is the one blanked, so quote cells
  // are empty until RefreshRows fills them.
  OptionQuoteWatchBlankRow(m_list, m_list.InsertRow(m_list.GetItemCount(), *entered));
  TakeRowSecurity(security);
  RefreshRows();
  SaveList();
}

void COptionQuoteWatch::OnDelete() {
  // The stored list is rewritten only when a row was really removed.
  if (DeleteSelectedRow())
    SaveList();
}

void COptionQuoteWatch::OnDoubleClick(int row) {
  // An index outside the list, such as -1 or the item count itself, is dropped before any text is
  // read.
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  const std::string text = m_list.GetItemText(row, kColSymbol);
  // The symbol becomes the current security even when the lookup below finds nothing; only the
  // point-and-click window depends on the lookup, since it needs the underlying symbol.
  m_station.SetCurrentSecurity(text);
  if (const Security *security = FindSecurity(text))
    m_station.OpenOptionPointNClick(security->GetUnderlyingSymbol(), text);
}

void COptionQuoteWatch::OnSetColor() { ChooseBackground(kDefaultBackground, m_backColor); }

// The order matters: the placement and the row symbols are read while the window and its list
// still exist, the timer stops before the rows are let go, and DestroyWindow comes last.
void COptionQuoteWatch::OnCancel() {
  SaveWindowPlacement(kSection);
  KillTimer(kTimer);
  SaveList();
  LetGoOfRows();
  ForgetSymbols();
  BugOutLog(3, kOptionQuoteWatchSource, __LINE__, "COptionQuoteWatch::OnCancel() closed");
  DestroyWindow();
}

} // namespace qel
