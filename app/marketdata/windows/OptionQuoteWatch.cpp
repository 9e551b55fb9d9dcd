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
// A row's symbol as the refresh and the save read it.
constexpr size_t kOptionQuoteWatchRowRoom = 62;

constexpr QuoteWatchKindsColumn kOptionQuoteWatchColumns[COptionQuoteWatch::kColumnCount] = {
    {"Symbol", 170, 0, 1}, {"Last", 60, 1, 5},         {"Net Chg", 60, 1, 5},    {"Vol", 40, 1, 2},
    {"Bid", 60, 1, 5},     {"Bid Mkt Cntr", 75, 0, 1}, {"Ask", 60, 1, 5},        {"Ask Mkt Cntr", 75, 0, 1},
    {"Size", 60, 1, 1},    {"Open Int Vol", 75, 1, 2}, {"Prev Close", 65, 1, 5}, {"Prev Close Mkt Cntr", 80, 0, 1},
};

std::string OptionQuoteWatchPrice(double value) { return dov::FormatPriceText(value).substr(0, 30); }

std::string OptionQuoteWatchRowSymbol(const CListCtrlEx &list, int row) {
  return list.GetItemText(row, COptionQuoteWatch::kColSymbol).substr(0, kOptionQuoteWatchRowRoom);
}

} // namespace

COptionQuoteWatch::COptionQuoteWatch(plat::WindowServices &services, QuoteWatchKindsStation &station,
                                     QuoteWatchKindsDialogs *dialogs, std::shared_ptr<QuoteWatchKindsOpen> open)
    : CQuoteWatchKindsDialog(services, Template(), station, dialogs,
                             {.section = kSection, .listId = kList, .severalSelected = false}),
      m_open(std::move(open)) {
  if (m_open)
    m_open->option = this;
  RefreshOnChanges([this] { RefreshRows(); });
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  m_list.m_onDoubleClick = [this](int row, int) { OnDoubleClick(row); };
}

COptionQuoteWatch::~COptionQuoteWatch() {
  if (m_open && m_open->option == this)
    m_open->option = nullptr;
}

bool COptionQuoteWatch::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_caption = s.GetTitle();
  auto &sizing = SizingHeader();
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kAdd, 0, 0, 100, 100);
  sizing.AddControl(kDelete, 100, 100, 100, 100);

  AddColumns(kOptionQuoteWatchColumns);
  m_backColor = ReadQuoteWatchColors(kSection, false).background;
  AttachList(m_backColor);
  LoadList();
  RefreshRows();
  SortAndStart(kTimer);
  return true;
}

Security *COptionQuoteWatch::FindSecurity(const std::string &symbol) {
  Securities *securities = Collection();
  if (!securities)
    return nullptr;
  std::string spelled = symbol;
  std::replace(spelled.begin(), spelled.end(), ' ', '_');
  return securities->FindOrAdd(spelled, m_caption.c_str(), 0, false);
}

void COptionQuoteWatch::LoadList() {
  for (const std::string &symbol : ParseOptionWatchList(ReadSetting(kOptionQuoteWatchListRow))) {
    Security *security = FindSecurity(symbol);
    if (!security)
      continue;
    const std::string &text = security->GetSymbol();
    if (m_list.FindText(text) < 0) {
      const int row = m_list.InsertRow(m_list.GetItemCount(), text);
      for (int column = kColLast; column < kColumnCount; ++column)
        m_list.SetItemText(row, column, "");
      m_symbols.insert(text);
    }
    Listen(security);
  }
}

void COptionQuoteWatch::SaveList() {
  std::vector<std::string> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    rows.push_back(OptionQuoteWatchRowSymbol(m_list, row));
  // A row that cannot be stored keeps the list stored before (logged).
  if (const std::optional<std::string> stored = BuildOptionWatchList(rows))
    WriteSetting(kOptionQuoteWatchListRow, *stored);
}

void COptionQuoteWatch::RefreshRows() {
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const Security *security = FindSecurity(OptionQuoteWatchRowSymbol(m_list, row));
    if (!security)
      continue;
    m_list.SetItemText(row, kColLast, OptionQuoteWatchPrice(security->GetLast()));
    m_list.SetItemText(row, kColNetChange, OptionQuoteWatchPrice(security->GetNetChange()));
    m_list.SetItemText(row, kColVolume, dov::FormatWholeNumber(security->GetVolume(), true));
    m_list.SetItemText(row, kColBid, OptionQuoteWatchPrice(security->GetBid()));
    m_list.SetItemText(row, kColBidCenter, security->GetBidExchangeName());
    m_list.SetItemText(row, kColAsk, OptionQuoteWatchPrice(security->GetAsk()));
    m_list.SetItemText(row, kColAskCenter, security->GetAskExchangeName());
    m_list.SetItemText(row, kColSize,
                       std::to_string(security->GetBidSize()) + "x" + std::to_string(security->GetAskSize()));
    m_list.SetItemText(row, kColOpenInterest, dov::FormatWholeNumber(security->GetOpenInterest(), true));
    m_list.SetItemText(row, kColPrevClose, OptionQuoteWatchPrice(security->GetPreviousClose()));
    m_list.SetItemText(row, kColPrevCloseCenter, security->GetRecordText3());
  }
}

void COptionQuoteWatch::OnOptionQuotesRenewed() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    Listen(FindSecurity(OptionQuoteWatchRowSymbol(m_list, row)));
  RefreshRows();
}

void COptionQuoteWatch::OnTimer(uintptr_t id) {
  if (id == kTimer && TakePending())
    RefreshRows();
}

void COptionQuoteWatch::OnAdd() {
  if (!m_dialogs)
    return;
  const std::optional<std::string> entered = m_dialogs->EnterOptionSymbol(GetSafeHwnd());
  if (!entered)
    return;
  if (HoldsRecordSeparator(*entered)) {
    MessageBox("A symbol cannot hold \",\" or \"|\".", kCaption, plat::kMbOk | plat::kMbIconError);
    return;
  }
  Security *security = FindSecurity(*entered);
  if (!security)
    return;
  const int row = m_list.InsertRow(m_list.GetItemCount(), *entered);
  for (int column = kColLast; column < kColumnCount; ++column)
    m_list.SetItemText(row, column, "");
  Listen(security);
  m_symbols.insert(security->GetSymbol());
  RefreshRows();
  SaveList();
}

void COptionQuoteWatch::OnDelete() {
  const int row = m_list.FirstSelected();
  if (row < 0)
    return;
  StopListening(FindSecurity(OptionQuoteWatchRowSymbol(m_list, row)));
  m_list.DeleteRow(row);
  SaveList();
}

void COptionQuoteWatch::OnDoubleClick(int row) {
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  const std::string text = m_list.GetItemText(row, kColSymbol);
  m_station.SetCurrentSecurity(text);
  if (const Security *security = FindSecurity(text))
    m_station.OpenOptionPointNClick(security->GetUnderlyingSymbol(), text);
}

void COptionQuoteWatch::OnSetColor() { ChooseBackground(kDefaultBackground, m_backColor); }

void COptionQuoteWatch::OnCancel() {
  SaveWindowPlacement(kSection);
  KillTimer(kTimer);
  SaveList();
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    StopListening(FindSecurity(OptionQuoteWatchRowSymbol(m_list, row)));
  m_symbols.clear();
  BugOutLog(3, kOptionQuoteWatchSource, __LINE__, "COptionQuoteWatch::OnCancel() closed");
  DestroyWindow();
}

} // namespace qel
