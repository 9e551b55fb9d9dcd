/*
 * Keeps a list of currency pairs in which the text of the first column identifies the row's
 * security; each use looks the security up again by that text. Change messages and renewed option
 * quotes set a pending mark, and RefreshRows, called by the timer, on opening or after an edit,
 * turns that mark into cell texts. Rows start listening when they are loaded, typed in or reset,
 * and LetGo ends this while the row still holds its text. Accepted, emptied and removed rows are
 * stored at once through SaveList, whereas Reset and closing leave the stored list alone.
 */
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"

#include <algorithm>
#include <cctype>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/windows/QuoteWatchKindsTools.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr TextSettingRow kCurrencyQuoteWatchListRow =
    LongTextRow(CCurrencyQuoteWatchEx::kSection, "CurrencyList", kDefaultCurrencyList);
// The lower bound is written as a subtraction because 2147483648 does not fit an int, so negating
// it directly would give a wider type. The whole int range is accepted, and only the value 1 pins
// the window at opening.
constexpr NumberSettingRow kCurrencyQuoteWatchOnTopRow =
    NumberRow(CCurrencyQuoteWatchEx::kSection, "AlwaysOnTop", "0", -2147483647 - 1, 2147483647);

// The entries stand in the order of the Column enum, because cells are written by those indexes.
constexpr QuoteWatchKindsColumn kCurrencyQuoteWatchColumns[CCurrencyQuoteWatchEx::kColumnCount] = {
    {"Currency", 60, 2, 1}, {"Midpoint", 60, 1, 5}, {"Bid", 60, 1, 5},
    {"Ask", 60, 1, 5},      {"High", 60, 1, 5},     {"Low", 60, 1, 5},
};

// The characters pass through `unsigned char` because `std::toupper` is undefined for negative
// values other than EOF, which a plain char above 127 may produce.
std::string CurrencyQuoteWatchUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A null security or one without a quote source gives a default CurrencyQuote, whose `quoted` flag
// tells RefreshRows to try the inverse pair.
CurrencyQuote CurrencyQuoteWatchQuote(QuoteWatchKindsStation &station, const Security *security) {
  if (!security || !station.HasQuoteSource(*security))
    return {};
  return {.quoted = true,
          .midpoint = security->GetMid(),
          .bid = security->GetBid(),
          .ask = security->GetAsk(),
          .high = security->GetHigh(),
          .low = security->GetLow()};
}

} // namespace

CCurrencyQuoteWatchEx::CCurrencyQuoteWatchEx(plat::WindowServices &services, QuoteWatchKindsStation &station,
                                             QuoteWatchKindsDialogs *dialogs, std::shared_ptr<QuoteWatchKindsOpen> open)
    : CQuoteWatchKindsDialog(services, Template(), station, dialogs,
                             {.section = kSection, .listId = kList, .severalSelected = true}),
      m_open(std::move(open), &QuoteWatchKindsOpen::currency, this) {
  // Marks the rows without drawing them, so a burst of price changes costs one redraw at the next
  // tick.
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    SetPending();
    return 0;
  });
  OnCommand(kAdd, [this] { OnAdd(); });
  OnCommand(kRemove, [this] { OnRemove(); });
  OnCommand(kReset, [this] { OnReset(); });
  OnCommand(kAlwaysOnTop, [this] { OnAlwaysOnTop(); });
  m_list.m_bEditLabels = true;
  m_list.m_onBeginLabelEdit = [this](int row) { return OnBeginLabelEdit(row); };
  m_list.m_onEndLabelEdit = [this](int row, const std::string &text) { OnEndLabelEdit(row, text); };
}

bool CCurrencyQuoteWatchEx::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  auto &sizing = SizingHeader();
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kHelpNote, 0, 100, 100, 100);
  for (const int id : {int(kAlwaysOnTop), int(kAdd), int(kRemove)})
    sizing.AddControl(id, 100, 100, 100, 100);
  sizing.AddControl(kReset, 0, 0, 100, 100);
  s.SetIcon(4);

  AddColumns(kCurrencyQuoteWatchColumns);

  // The list as read goes straight back, so the file shows the default.
  const std::string stored = ReadSetting(kCurrencyQuoteWatchListRow);
  WriteSetting(kCurrencyQuoteWatchListRow, stored);
  for (const std::string &pair : ParseCurrencyWatchList(stored)) {
    // The set drops duplicates and sorts, the list does neither: a stored "EUR/USD|EUR/USD|" opens
    // with two rows, and Reset later brings back one.
    m_opening.insert(pair);
    m_list.InsertRow(m_list.GetItemCount(), pair);
    Listen(FindSecurity(pair));
  }

  s.SetFont(kHelpNote, plat::FontSpec{.face = "Arial", .height = plat::PointFontPixels(70)});
  m_backColor = ReadQuoteWatchColors(kSection, false).background;
  AttachList(m_backColor);
  LoadWindowPlacement(kSection);
  if (ReadSetting(kCurrencyQuoteWatchOnTopRow) == 1) {
    // The box is checked first because OnAlwaysOnTop takes the wanted state from it.
    s.SetCheck(kAlwaysOnTop, plat::kBstChecked);
    OnAlwaysOnTop();
  }
  SetTimer(kTimer, kRefreshPeriodMs);
  // RefreshRows returns at once unless a change is pending, so the mark is set to get the first
  // prices drawn before the first tick.
  SetPending();
  RefreshRows();
  return true;
}

// Returns null without a collection, for an empty pair (a row just added), or when FindOrAdd
// refuses the pair. A pair not yet known may be added by the lookup, so this is more than a query.
Security *CCurrencyQuoteWatchEx::FindSecurity(const std::string &pair) {
  Securities *securities = Collection();
  return securities && !pair.empty() ? securities->FindOrAdd(pair, nullptr, 0, false) : nullptr;
}

// Finds the security through the row's text, so it must run before the row is deleted.
void CCurrencyQuoteWatchEx::LetGo(int row) {
  StopListening(FindSecurity(TrimmedCopy(m_list.GetItemText(row, kColCurrency))));
}

void CCurrencyQuoteWatchEx::RefreshRows() {
  // The busy test comes first: a nested call leaves the pending mark untouched, and the next tick
  // still draws the change.
  if (m_busy || !TakePending())
    return;
  m_busy = true;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const std::string pair = TrimmedCopy(m_list.GetItemText(row, kColCurrency));
    const Security *security = FindSecurity(pair);
    if (!security)
      continue;
    const CurrencyQuote direct = CurrencyQuoteWatchQuote(m_station, security);
    // The inverse is looked up only when the pair itself has no quote source. If EUR/USD is
    // unquoted and USD/EUR has bid 0.8 and high 0.25, the row shows bid 1.25 and high 4.
    const CurrencyQuote inverse =
        direct.quoted ? CurrencyQuote{} : CurrencyQuoteWatchQuote(m_station, FindSecurity(InverseCurrencyPair(pair)));
    const CurrencyRowTexts texts = FormatCurrencyRow(direct, inverse);
    m_list.SetItemText(row, kColMidpoint, texts.midpoint);
    m_list.SetItemText(row, kColBid, texts.bid);
    m_list.SetItemText(row, kColAsk, texts.ask);
    m_list.SetItemText(row, kColHigh, texts.high);
    m_list.SetItemText(row, kColLow, texts.low);
  }
  m_busy = false;
}

void CCurrencyQuoteWatchEx::OnOptionQuotesRenewed() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    Listen(FindSecurity(TrimmedCopy(m_list.GetItemText(row, kColCurrency))));
  SetPending();
}

void CCurrencyQuoteWatchEx::OnTimer(uintptr_t id) {
  if (id == kTimer)
    RefreshRows();
}

// When BuildCurrencyWatchList yields no value, nothing is written and the previously stored list
// remains.
void CCurrencyQuoteWatchEx::SaveList() {
  std::vector<std::string> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    rows.push_back(m_list.GetItemText(row, kColCurrency));
  if (const std::optional<std::string> stored = BuildCurrencyWatchList(rows))
    WriteSetting(kCurrencyQuoteWatchListRow, *stored);
}

// The empty row is not stored here; SaveList runs once its label has been accepted or left blank.
void CCurrencyQuoteWatchEx::OnAdd() {
  m_list.ClearSelection();
  m_list.InsertRow(0, "");
  m_list.SelectRow(0, true);
  // The new row's label opens for the pair at the user's click on it.
  Surface().SetFocus(kList);
}

// Only an empty row can be edited, so a pair is never changed in place and its listening never has
// to move to another security.
bool CCurrencyQuoteWatchEx::OnBeginLabelEdit(int row) const { return m_list.GetItemText(row, kColCurrency).empty(); }

// Ends in one of four ways: blank text deletes the row, a separator or a refused pair leaves the
// row empty, a pair held elsewhere replaces the older row, and a new pair starts listening. The
// refusals return before SaveList.
void CCurrencyQuoteWatchEx::OnEndLabelEdit(int row, const std::string &typed) {
  const std::string text = CurrencyQuoteWatchUpper(TrimmedCopy(typed));
  if (text.empty()) {
    m_list.DeleteRow(row);
    SetPending();
    RefreshRows();
    SaveList();
    return;
  }
  // The rows are stored as one text split at "|", so such a pair would come back as different
  // rows.
  if (HoldsRecordSeparator(text)) {
    MessageBox("A currency pair cannot hold \",\" or \"|\".", kCaption, plat::kMbOk | plat::kMbIconError);
    return;
  }
  int other = -1;
  for (int each = 0; each < m_list.GetItemCount() && other < 0; ++each)
    if (each != row && CurrencyQuoteWatchUpper(m_list.GetItemText(each, kColCurrency)) == text)
      other = each;
  // The older row's listening carries over to the edited row, so neither LetGo nor Listen is
  // called.
  if (other >= 0) {
    m_list.DeleteRow(other);
    // Deleting a row above moves the edited one up: with `row` 3 and `other` 1, the text belongs
    // in row 2. With `other` below, the index holds.
    if (other < row)
      --row;
    m_list.SetItemText(row, kColCurrency, text);
    SetPending();
    RefreshRows();
    SaveList();
    return;
  }
  Security *security = FindSecurity(text);
  if (!security)
    return; // refused: the row stays empty
  Listen(security);
  SetPending();
  m_list.SetItemText(row, kColCurrency, text);
  RefreshRows();
  SaveList();
}

void CCurrencyQuoteWatchEx::OnRemove() {
  // The first selected row is asked for afresh each time because a deletion shifts the indexes:
  // with rows 0 and 2 selected, the second one is at 1 after the first is gone.
  for (int row = m_list.FirstSelected(); row >= 0; row = m_list.FirstSelected()) {
    LetGo(row);
    m_list.DeleteRow(row);
  }
  SaveList();
}

// Lets go of the present rows before their texts vanish, then refills from the opening set in
// sorted order. The prices follow at the next tick, and the stored list is not touched.
void CCurrencyQuoteWatchEx::OnReset() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    LetGo(row);
  m_list.DeleteAllItems();
  for (const std::string &pair : m_opening) {
    m_list.InsertRow(m_list.GetItemCount(), pair);
    Listen(FindSecurity(pair));
  }
  SetPending();
}

void CCurrencyQuoteWatchEx::OnAlwaysOnTop() {
  const bool onTop = Surface().GetCheck(kAlwaysOnTop) == plat::kBstChecked;
  // Only the window's order changes: its place and size stay.
  Surface().SetTopMost(onTop);
  WriteSetting(kCurrencyQuoteWatchOnTopRow, onTop ? 1 : 0);
}

void CCurrencyQuoteWatchEx::OnSetColor() { ChooseBackground(kDefaultBackground, m_backColor); }

// Stores the placement and does not close the window, so Enter leaves the watch open.
void CCurrencyQuoteWatchEx::OnOK() { SaveWindowPlacement(kSection); }

// The flag makes a second call do nothing. The timer stops and the rows are let go before the
// window is destroyed, while the list can still be read.
void CCurrencyQuoteWatchEx::CloseWatch() {
  if (m_closed)
    return;
  m_closed = true;
  SaveWindowPlacement(kSection);
  KillTimer(kTimer);
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    LetGo(row);
  DestroyWindow();
}

} // namespace qel
