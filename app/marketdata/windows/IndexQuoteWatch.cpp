/*
 * Shows a list of indexes with their prices, tick arrow and colours, and lets the user add indexes
 * from three combo boxes. Opening reads the stored symbols, fills the rows, draws them once and
 * then starts sorting and the timer. RefreshRows looks up each row's security by symbol and
 * rewrites all its cells, so adding an index or choosing colours ends with a call to it. Adding
 * and deleting store the list at once, and closing stores it again before the rows are let go.
 */
#include "app/marketdata/windows/IndexQuoteWatch.h"

#include "app/foundation/IndexNames.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/quotewatch/IndexTables.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// The list is kept in the "Input" section and not in the window's own section, which holds the
// colours and the placement.
constexpr TextSettingRow kIndexQuoteWatchListRow = LongTextRow("Input", "IndexQuoteWatchList", kDefaultIndexWatchList);

// The order has to agree with the kCol indexes, since RefreshRows fills the cells by those
// numbers.
constexpr QuoteWatchKindsColumn kIndexQuoteWatchColumns[CIndexQuoteWatch::kColumnCount] = {
    {"Symbol", 90, 0, 1},  {"Desc", 150, 0, 1},     {"Last", 90, 1, 5}, {"Bid", 60, 1, 5}, {"Ask", 60, 1, 5},
    {"Net Chg", 80, 1, 5}, {"Net Chg %", 65, 1, 5}, {"High", 90, 1, 5}, {"Low", 90, 1, 5},
};

// Cuts the text at 30 characters; shorter texts pass unchanged.
std::string IndexQuoteWatchPrice(double value) { return dov::FormatPriceText(value).substr(0, 30); }

// Directions 0, 1 and 2 have arrows of their own; every other value gives the blank image, so an
// unexpected direction shows no arrow.
int IndexQuoteWatchTickImage(int tickDirection) {
  switch (tickDirection) {
  case 0:
    return CIndexQuoteWatch::kIndexTickUp;
  case 1:
    return CIndexQuoteWatch::kIndexTickDown;
  case 2:
    return CIndexQuoteWatch::kIndexTickLeft;
  default:
    return CIndexQuoteWatch::kIndexTickBlank;
  }
}

} // namespace

CIndexQuoteWatch::CIndexQuoteWatch(plat::WindowServices &services, QuoteWatchKindsStation &station,
                                   QuoteWatchKindsDialogs *dialogs, std::shared_ptr<QuoteWatchKindsOpen> open)
    : CSymbolQuoteWatch(services, Template(), station, dialogs,
                        {.section = kSection, .listId = kList, .severalSelected = false}, kTimer),
      m_open(std::move(open), &QuoteWatchKindsOpen::index, this) {
  // The pressed button names its list (the three share one handler).
  OnCommand(kNasdaqAdd, [this] { OnAdd(kNasdaqList); });
  OnCommand(kOtherAdd, [this] { OnAdd(kOtherList); });
  OnCommand(kAmexAdd, [this] { OnAdd(kAmexList); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kDeleteAll, [this] { OnDeleteAll(); });
}

bool CIndexQuoteWatch::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // Must be set before the rows are loaded, because FindSecurity passes this caption along with
  // each symbol.
  m_caption = s.GetTitle();
  auto &sizing = SizingHeader();
  for (const int id : {int(kNasdaqCaption), int(kOtherCaption), int(kAmexCaption)})
    sizing.AddControl(id, 0, 0, 100, 100);
  for (const int id : {int(kNasdaqList), int(kOtherList), int(kAmexList)})
    sizing.AddControl(id, 0, 100, 100, 100);
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(kNasdaqAdd), int(kOtherAdd), int(kAmexAdd), int(kDelete), int(kDeleteAll)})
    sizing.AddControl(id, 100, 100, 100, 100);

  FillNasdaqIndexCombo(&s, kNasdaqList);
  FillOtherIndexCombo(&s, kOtherList);

  AddColumns(kIndexQuoteWatchColumns);
  // The colours are read before AttachList, which takes the background, and before RefreshRows,
  // which works out each row's colour from them.
  m_colors = ReadQuoteWatchColors(kSection, false);
  AttachList(m_colors.background);
  // Rows have to exist before RefreshRows can fill them, and sorting starts once their cells hold
  // values.
  LoadList();
  RefreshRows();
  SortAndStart(kTimer);
  return true;
}

// Null without a collection or when FindOrAdd returns none; RefreshRows skips such a row and
// leaves its cells as they were.
Security *CIndexQuoteWatch::FindSecurity(const std::string &symbol) {
  Securities *securities = Collection();
  return securities ? securities->FindOrAdd(symbol, m_caption.c_str(), kKindOption, false) : nullptr;
}

void CIndexQuoteWatch::LoadList() {
  // The description depends only on the symbol, so it is set once per loaded row and RefreshRows
  // does not touch it.
  LoadRows(ParseIndexWatchList(ReadSetting(kIndexQuoteWatchListRow)), [this](int row, const std::string &symbol) {
    m_list.SetItemText(row, kColDesc, GetIndexDescription(symbol));
  });
}

void CIndexQuoteWatch::SaveList() {
  // When BuildIndexWatchList yields no value, the setting keeps its former text.
  if (const std::optional<std::string> stored = BuildIndexWatchList(RowSymbols()))
    WriteSetting(kIndexQuoteWatchListRow, *stored);
}

// Redraws every row on each call, with no pending mark to wait for, so callers see their change
// immediately.
void CIndexQuoteWatch::RefreshRows() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const Security *security = FindSecurity(RowSymbol(row));
    if (!security)
      continue;
    // The tick direction and the net change are each read once, so the arrow, the cells and the
    // row colour of one pass agree.
    const int tick = security->GetTickDirection();
    const double netChange = security->GetNetChange();
    m_list.SetStateImage(row, IndexQuoteWatchTickImage(tick));
    m_list.SetItemText(row, kColLast, IndexQuoteWatchPrice(security->GetLast()));
    m_list.SetItemText(row, kColBid, IndexQuoteWatchPrice(security->GetBid()));
    m_list.SetItemText(row, kColAsk, IndexQuoteWatchPrice(security->GetAsk()));
    m_list.SetItemText(row, kColHigh, IndexQuoteWatchPrice(security->GetHigh()));
    m_list.SetItemText(row, kColLow, IndexQuoteWatchPrice(security->GetLow()));
    m_list.SetItemText(row, kColNetChange, IndexQuoteWatchPrice(netChange));
    m_list.SetItemText(row, kColNetChangePercent,
                       FormatIndexWatchPercent(NetChangePercent(netChange, security->GetPreviousClose())));
    // The item data of a row carries its colour, so it is not free to hold anything else.
    m_list.SetItemData(row, QuoteWatchRowColor(m_colors, tick, netChange));
  }
}

// A negative selection means that nothing is chosen in that combo. The empty text then gives an
// empty symbol and no row is added, though the list is still stored and redrawn.
void CIndexQuoteWatch::OnAdd(int listId) {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(listId);
  const std::string text = chosen >= 0 ? s.GetItemText(listId, chosen) : std::string();
  const std::string symbol = text.empty() ? std::string() : GetIndexSymbolFromText(text);
  // An index found in the list already is not added again, so its security is not taken a second
  // time either.
  if (!symbol.empty() && m_list.FindText(symbol) < 0) {
    const int row = m_list.InsertRow(m_list.GetItemCount(), symbol);
    m_list.SetItemText(row, kColDesc, text);
    TakeRowSecurity(FindSecurity(symbol));
  }
  SaveList();
  RefreshRows();
}

void CIndexQuoteWatch::OnDelete() {
  // Taken before the deletion, because afterwards no selection is left to ask for. Deleting row 2
  // of five moves the old row 3 to index 2, and that row becomes selected.
  const int row = m_list.FirstSelected();
  if (!DeleteSelectedRow())
    return;
  // The row that took the deleted one's place is selected.
  m_list.SelectRow(row, true);
  SaveList();
}

void CIndexQuoteWatch::OnDeleteAll() {
  // The rows are let go first, while their symbols can still be read from the list.
  LetGoOfRows();
  m_list.DeleteAllItems();
  SaveList();
}

void CIndexQuoteWatch::OnSetColor() {
  // Without a dialogs object no colours can be asked for, so the command does nothing.
  if (!m_dialogs)
    return;
  QuoteWatchColors shown = m_colors;
  // The separator colour is not this window's: grey stands in its place.
  shown.separator = 0x808080;
  const std::optional<QuoteWatchColors> chosen = m_dialogs->ChooseWatchColors(shown, GetSafeHwnd());
  // No choice was made: the colours in use and the stored ones both stay.
  if (!chosen)
    return;
  // Taken over before RefreshRows, which computes the row colours from `m_colors`; otherwise the
  // rows would keep the old scheme until a later refresh.
  m_colors = *chosen;
  WriteQuoteWatchColors(kSection, m_colors, false);
  m_list.SetBkColor(m_colors.background);
  RefreshRows();
}

// The flag keeps a repeated close from running this twice. The timer stops first, so no refresh
// meets a half-closed window, and the list is stored while it still has its rows. DestroyWindow
// comes last because the steps before it use the list and the window.
void CIndexQuoteWatch::OnCancel() {
  if (m_closed)
    return;
  m_closed = true;
  KillTimer(kTimer);
  SaveList();
  LetGoOfRows();
  ForgetSymbols();
  SaveWindowPlacement(kSection);
  DestroyWindow();
}

} // namespace qel
