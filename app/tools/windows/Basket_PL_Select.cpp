/*
 * Lists the sent baskets in a sortable window and starts the P&L, change, back-out and cancel
 * actions on the selected ones. For each listed basket the window holds one reference and a set of
 * change registrations, taken in AddBasket and given back in LetGo. Change messages lead to
 * RefreshBasket, which limits how often a basket is recalculated, while a timer picks up newly
 * sent baskets. The selection is a set of row numbers, so inserting and sorting have to renumber
 * it. Stored figures are in dollars and are converted only when a cell's text is made.
 */
#include "app/tools/windows/Basket_PL_Select.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include <fmt/printf.h>

#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/controls/ListPress.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kSentBasketsSource = "Basket_PL_Select.cpp";
// The shortest time between two recalculations of the same basket; RefreshBasket lets a change
// through only when more than this has passed.
constexpr plat::FileTime kSentBasketsThrottle = 2 * plat::kFileTimePerSecond;

struct SentBasketColumn {
  const char *header;
  int width;
  int format;
};
// The entries stand in the order of the column numbers, because the list later asks GetCellText
// for a column by its position. A new column also needs its place in the copy header, GetCellText
// and Compare. Too few entries would still compile and leave a null header at the end.
constexpr SentBasketColumn kSentBasketColumns[CBasket_PL_Select::kColumnCount] = {
    {"Name", 0, plat::kHdfCenter},
    {"Branch", 50, plat::kHdfRight},
    {"StationID", 60, plat::kHdfRight},
    {"ID", 30, plat::kHdfRight},
    {"Date", 70, plat::kHdfRight},
    {"Time", 60, plat::kHdfRight},
    {"Instr", 75, plat::kHdfRight},
    {"Quan", 40, plat::kHdfRight},
    {"Descr", 70, plat::kHdfRight},
    {"Account", 70, plat::kHdfRight},
    {"Fill Cost", 70, plat::kHdfCenter},
    {"Adj Fill Cost", 70, plat::kHdfRight},
    {"Index Fill Cost", 70, plat::kHdfRight},
    {"Index Adj Fill Cost", 70, plat::kHdfRight},
    {"% Complete", 70, plat::kHdfCenter},
    {"Last Index", 70, plat::kHdfRight},
    {"Bid Index", 70, plat::kHdfRight},
    {"Ask Index", 70, plat::kHdfRight},
    {"Last $ Value", 70, plat::kHdfRight},
    {"Bid $ Value", 70, plat::kHdfRight},
    {"Ask $ Value", 70, plat::kHdfRight},
    {"Exec $", 70, plat::kHdfRight},
    {"Exec P&L", 70, plat::kHdfRight},
    {"Exec Value", 70, plat::kHdfRight},
    {"Gain (Slippage)", 70, plat::kHdfRight},
    {"Underlying", 50, plat::kHdfRight},
};

// The copy's header names the account column "Customer".
constexpr const char *kSentBasketCopyHeader =
    "Name\tBranch\tStationID\tID\tDate\tTime\tInstr\tQuan\tDescr\tCustomer\tFill Cost\tAdj Fill Cost\t"
    "Index Fill Cost\tIndex Adj Fill Cost\t% Complete\tLast Index\tBid Index\tAsk Index\tLast $ Value\t"
    "Bid $ Value\tAsk $ Value\tExec $\tExec P&L\tExec Value\tGain (Slippage)\tUnderlying";

// Serves both as the text of the Name column and as its sort key. The widths pad on the left, so
// the branch "AB" and the station "7" give two blanks, AB, four blanks and 7. A blank sorts before
// letters and digits, so shorter codes come before longer ones. Codes longer than the width are
// not cut.
std::string SentBasketNameKey(const Basket &b) {
  return fmt::sprintf("%4s %4s %2s   %d", b.GetBranch(), b.GetStationId(), b.GetBasketId(), b.GetBasketDate());
}

// Hour and minute of the stored time as written, no zone applied; both 0
// when the basket has no time.
std::pair<int, int> SentBasketClock(const Basket &b) {
  plat::SystemTime st;
  // A time that cannot be converted is treated like a missing one.
  if (b.GetBasketTime() == 0 || !plat::FileTimeToSystemTime(b.GetBasketTime(), st))
    return {0, 0};
  return {st.wHour, st.wMinute};
}

int CompareBytes(const std::string &a, const std::string &b) {
  // std::string compares as unsigned characters.
  const int c = a.compare(b);
  // Reduces the result to -1, 0 or 1. Upper and lower case differ, and "Z" comes before "a".
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Needs only the < operator of the type; values where neither is less count as equal.
template <class T> int CompareValues(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The stored figure behind a money column, before conversion.
double SentBasketFigure(const Basket &b, int column) {
  const BasketTotals &t = b.Totals();
  switch (column) {
  case CBasket_PL_Select::kFillCost:
    return t.money.projectedCost;
  case CBasket_PL_Select::kAdjFillCost:
    return t.money.adjustedProjectedCost;
  case CBasket_PL_Select::kIndexFillCost:
    return t.index.projectedCost;
  case CBasket_PL_Select::kIndexAdjFillCost:
    return t.index.adjustedProjectedCost;
  case CBasket_PL_Select::kPercentComplete:
    // A basket without a projected cost counts as 0 percent, which avoids a division by zero. With
    // 25,000 executed of 100,000 projected the result is 25.
    return t.money.projectedCost == 0 ? 0 : t.executedMoney / t.money.projectedCost * 100;
  case CBasket_PL_Select::kLastIndex:
    return t.lastIndex;
  case CBasket_PL_Select::kBidIndex:
    return t.bidIndex;
  case CBasket_PL_Select::kAskIndex:
    return t.askIndex;
  case CBasket_PL_Select::kLastValue:
    return t.lastValue;
  case CBasket_PL_Select::kBidValue:
    return t.bidValue;
  case CBasket_PL_Select::kAskValue:
    return t.askValue;
  case CBasket_PL_Select::kExecMoney:
    return t.executedMoney;
  case CBasket_PL_Select::kExecPL:
    return t.money.executedPL;
  case CBasket_PL_Select::kExecValue:
    return t.money.executedMarketValue;
  case CBasket_PL_Select::kGain:
    return t.money.projectedSlippage;
  default:
    return 0;
  }
}

} // namespace

// Connects the buttons and messages to their methods and enters the window in the shared record of
// open windows, when there is one. The list is filled later, in OnInitDialog, once the window
// exists.
CBasket_PL_Select::CBasket_PL_Select(plat::WindowServices &services, SentBasketsView &view, std::string currency,
                                     BasketMoneyWindows *open)
    : CSizingDialog(services, Template()), m_view(view), m_open(open), m_list(services, *this),
      m_currency(std::move(currency)) {
  OnCommand(kPin, [this] { OnPin(); });
  OnCommand(kCopy, [this] { OnCopy(); });
  OnCommand(kChangeBasket, [this] { OnChangeBasket(); });
  OnCommand(kBackOutBasket, [this] { OnBackOutBasket(); });
  OnCommand(kCancelBasket, [this] { OnCancelBasket(); });
  // The lParam is only ever compared with the listed baskets, never read.
  const auto refresh = [this](plat::WParam, plat::LParam lparam) -> plat::LResult {
    RefreshBasket(reinterpret_cast<const Basket *>(lparam));
    return 0;
  };
  // AddBasket registers the basket's address both with the basket and with its securities, so both
  // messages name a basket in the lParam and one handler can serve them.
  OnMessage(kMsgLineQuoteChanged, refresh);
  OnMessage(kMsgBasketChanged, refresh);
  // The rows belong to this window and not to the list control, so the list hands the sort over:
  // the column comes in the wParam, and a nonzero lParam means ascending.
  OnMessage(kWmOwnerSort, [this](plat::WParam wparam, plat::LParam lparam) -> plat::LResult {
    SortBy(static_cast<int>(wparam), lparam != 0);
    return 0;
  });
  if (m_open)
    m_open->m_sentBaskets = this;
}

// The record is cleared only while it still names this window, so that a later window's entry is
// kept. LetGo runs here too for a window deleted without OnDestroy; after OnDestroy it does
// nothing.
CBasket_PL_Select::~CBasket_PL_Select() {
  if (m_open && m_open->m_sentBaskets == this)
    m_open->m_sentBaskets = nullptr;
  LetGo();
}

// Gives back all that AddBasket took, exactly once: m_closed turns a second call into nothing and
// also makes RefreshBasket ignore messages that arrive late.
void CBasket_PL_Select::LetGo() {
  if (m_closed)
    return;
  m_closed = true;
  KillTimer(kTimer);
  // The baskets stay in their collection with their bench files: the
  // window gives back only the reference it took.
  for (Basket *basket : m_rows) {
    // The registrations go before the reference, because the basket may no longer exist after
    // Release.
    Unregister(*basket);
    basket->Release();
  }
  m_rows.clear();
  m_lastRefresh.clear();
  m_selected.clear();
}

void CBasket_PL_Select::OnDestroy() {
  // However the window goes (Cancel, the close box, the program's end), it
  // lets go while its window id still names its registrations.
  LetGo();
  CSizingDialog::OnDestroy();
}

// The order matters: columns and saved sort first, then the baskets, then the pin box, placement
// and timer, and last the currency note.
bool CBasket_PL_Select::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  auto &sizing = SizingHeader();
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(plat::kIdOk), int(kCopy), int(kPin), int(plat::kIdCancel)})
    sizing.AddControl(id, 100, 100, 100, 100);
  sizing.AddControl(kNote, 0, 100, 100, 100);

  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  m_list.m_bParentSorts = true;
  m_list.m_nSortColumn = 0;
  m_list.EnableColumnLayout(kLayout);
  for (const SentBasketColumn &column : kSentBasketColumns)
    m_list.m_pLayout->AddColumn(column.header, column.width, column.format);
  m_list.CreateColumns();
  // The saved sort is taken over before the first basket is added, since AddBasket inserts by it.
  // A saved column outside the valid range is ignored and the default sort stays.
  if (m_list.m_pLayout->m_nSortColumn[0] >= 0 && m_list.m_pLayout->m_nSortColumn[0] < kColumnCount) {
    m_sortColumn = m_list.m_pLayout->m_nSortColumn[0];
    m_ascending = m_list.m_pLayout->m_bSortAscending[0];
    m_list.m_nSortColumn = m_sortColumn;
    m_list.m_bSortAscending = m_ascending ? 1 : 0;
  }
  s.AttachList(kList, &m_list);

  for (Basket *basket : m_view.SentBaskets()) {
    AddBasket(basket);
    // A basket just added has no refresh time yet, so this first calculation is not held back by
    // the throttle.
    RefreshBasket(basket);
  }
  s.SetCheck(kPin, dov::GetIniInt(kSection, "AlwaysOnTop", 0) != 0 ? 1 : 0);
  // Applies the state just put in the box to the window; OnPin reads the box, so the box has to be
  // set first.
  OnPin();
  LoadWindowPlacement(kSection);
  SetTimer(kTimer, kTimerPeriodMs);
  s.SetFont(kNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  std::string currency = m_currency;
  // Trailing blanks are cut before the test, so a currency made only of blanks also falls back to
  // the base currency.
  while (!currency.empty() && currency.back() == ' ')
    currency.pop_back();
  if (currency.empty())
    currency = m_view.BaseCurrency();
  // No refresh is needed here, because the rows were calculated a moment ago and take the currency
  // when they are drawn.
  OnBaseCurrencyChanged(currency, false);
  return true;
}

// Changes the currency of the figures and the note below the list. The stored figures are not
// recalculated, because GetCellText applies the rate each time; redrawing the list is enough.
void CBasket_PL_Select::OnBaseCurrencyChanged(const std::string &given, bool refresh) {
  // Currency codes are capitals: "usd" is US dollars, not a code without
  // a rate.
  std::string currency = given;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char &c : currency)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  m_currency = currency;
  if (HasSurface())
    Surface().SetText(kNote, "Positions expressed in currency of trade, totals in " + currency +
                                 ", except where noted.  Go to Help | About Currency on the main window for more on "
                                 "currency and exchange rates.");
  if (!refresh)
    return;
  OnTimerStep();
  m_list.Invalidate();
}

void CBasket_PL_Select::AddBasket(Basket *basket) {
  // Baskets made only to look at a template (an analysis benchmark, a
  // streaming preview) were never sent.
  if (!basket || basket->IsAnalysisOnly() || basket->IsPreview())
    return;
  // The timer and the opening of the window can both offer the same basket; a second entry would
  // take a second reference and register twice.
  if (std::find(m_rows.begin(), m_rows.end(), basket) != m_rows.end())
    return;
  // Keeps the basket alive while m_rows holds its plain pointer; LetGo gives the reference back.
  basket->AddRef();
  auto at = m_rows.begin();
  // Inserts at the place the current sort gives, before rows that compare equal, so the whole list
  // need not be sorted again. Without a valid sort column the basket goes to the top.
  if (m_sortColumn >= 0 && m_sortColumn < kColumnCount)
    at = std::lower_bound(m_rows.begin(), m_rows.end(), basket,
                          [this](const Basket *row, const Basket *added) { return Before(*row, *added); });
  const int row = static_cast<int>(at - m_rows.begin());
  m_rows.insert(at, basket);
  // Selected rows at and after the new one move down with their baskets.
  std::set<int> moved;
  // With a new basket in row 2, a selection of rows 1, 2 and 4 becomes 1, 3 and 5.
  for (const int selected : m_selected)
    moved.insert(selected >= row ? selected + 1 : selected);
  m_selected = std::move(moved);
  m_list.Invalidate();
  // Zero means never refreshed. The entry also tells RefreshBasket that the basket is listed, so
  // it has to exist before messages can have an effect.
  m_lastRefresh[basket] = 0;
  // Subscribing comes before the walk over the lines, which registers only with lines that have a
  // security by then.
  if (Securities *securities = m_view.BasketSecurities())
    basket->Subscribe(*securities);
  const plat::LParam parameter = reinterpret_cast<plat::LParam>(basket);
  for (const auto &[symbol, line] : basket->Items())
    if (Security *security = line->GetSecurity())
      security->Advise(GetSafeHwnd(), parameter);
  basket->Advise(GetSafeHwnd(), parameter);
}

// The counterpart of the registrations in AddBasket. Two baskets can hold the same security, so
// the basket's address is passed along to end only this basket's registration and leave the
// other's in place.
void CBasket_PL_Select::Unregister(Basket &basket) {
  basket.Unadvise(GetSafeHwnd());
  const int64_t parameter = reinterpret_cast<int64_t>(&basket);
  for (const auto &[symbol, line] : basket.Items())
    if (Security *security = line->GetSecurity())
      security->Unadvise(GetSafeHwnd(), parameter);
}

void CBasket_PL_Select::RefreshBasket(const Basket *basket) {
  if (!basket || m_closed)
    return;
  // The pointer may come from an old message whose basket is gone, so it serves only as a key to
  // look up. The basket itself is reached through m_rows, where the window's reference keeps it
  // alive.
  const auto found = m_lastRefresh.find(basket);
  if (found == m_lastRefresh.end())
    return;
  const auto row = std::find(m_rows.begin(), m_rows.end(), basket);
  if (row == m_rows.end())
    return;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // After a refresh at second 10, a change at second 12 is dropped and one at 12.1 goes through.
  // Dropped changes are not queued; the next message after the interval brings in the current
  // figures.
  if (found->second != 0 && now - found->second <= kSentBasketsThrottle)
    return;
  Basket &listed = **row;
  listed.UpdateSide();
  listed.Recalculate();
  listed.CalculateIndexValues();
  InvalidateRow(static_cast<int>(row - m_rows.begin()));
  // The time is noted only after the work is done, so calls that were turned away do not push the
  // next refresh back.
  found->second = now;
}

void CBasket_PL_Select::InvalidateRow(int row) {
  // Rows out of view need no redraw. With row 10 at the top and 20 rows to a page, rows 10 to 30
  // count as visible, which covers one partly shown at the bottom. Until the first page is
  // reported m_rowsPerPage is not positive, and the list is redrawn for any row.
  if (m_rowsPerPage > 0 && (row < m_topRow || row > m_topRow + m_rowsPerPage))
    return;
  m_list.Invalidate();
}

// Only adds rows; a listed basket stays until the window closes. Analysis and preview baskets are
// offered again at each step, AddBasket turns them away, and RefreshBasket then finds no entry for
// them.
void CBasket_PL_Select::OnTimerStep() {
  for (Basket *basket : m_view.SentBaskets())
    if (std::find(m_rows.begin(), m_rows.end(), basket) == m_rows.end()) {
      AddBasket(basket);
      RefreshBasket(basket);
    }
}

void CBasket_PL_Select::OnTimer(uintptr_t id) {
  if (id == kTimer)
    OnTimerStep();
}

// The factor from dollars to the shown currency: at a rate of 0.9 a figure of 1,000 shows as 900.
// An infinite or undefined rate becomes 0, so the converted cells show zero and not nonsense.
double CBasket_PL_Select::Rate() const {
  if (m_currency.empty() || m_currency == "USD")
    return 1;
  const double rate = m_view.CurrencyRate("USD", m_currency);
  return std::isfinite(rate) ? rate : 0;
}

// Makes the text of one cell from the basket's stored totals. Both the drawing and the copy use
// it, so they agree in format and currency. A row outside the list gives an empty text.
std::string CBasket_PL_Select::GetCellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_rows[static_cast<size_t>(row)])
    return {};
  const Basket &b = *m_rows[static_cast<size_t>(row)];
  const BasketTotals &t = b.Totals();
  switch (column) {
  case kName: {
    // A dot marks a basket of another station, a dollar sign one of this station in a branch of
    // the trader, and a star one with this station's id in some other branch.
    char mark = '.';
    if (b.GetStationId() == m_view.StationId())
      mark = m_view.IsMyBranch(b.GetBranch()) ? '$' : '*';
    return fmt::sprintf("%c  %s", mark, SentBasketNameKey(b));
  }
  case kBranch:
    return b.GetBranch();
  case kStation:
    return b.GetStationId();
  case kId:
    return b.GetBasketId();
  case kDate:
    return dov::FormatYyyymmdd(b.GetBasketDate());
  case kTime: {
    const auto [hour, minute] = SentBasketClock(b);
    // SentBasketClock reports a missing time as 0 and 0, which leaves the cell empty.
    return hour == 0 && minute == 0 ? std::string() : fmt::sprintf("%02d:%02d", hour, minute);
  }
  case kInstr:
    return FormatBasketSideWord(b.GetSideCode());
  case kQuan:
    return dov::FormatPriceText(b.GetShares());
  case kDescr:
    return b.GetDescription();
  case kAccount:
    return b.GetCustomer();
  case kFillCost:
  case kAdjFillCost:
  case kExecPL:
    return dov::FormatWholeNumber(SentBasketFigure(b, column) * Rate(), true);
  case kGain:
    // Slippage is stored as a cost, so the sign is turned for the gain: a slippage of 300 at a
    // rate of 1 shows as minus 300.
    return dov::FormatWholeNumber(-t.money.projectedSlippage * Rate(), true);
  case kIndexFillCost:
  case kIndexAdjFillCost:
    return dov::FormatPrice4(SentBasketFigure(b, column) * Rate(), true);
  case kPercentComplete:
    // A percentage has no currency, so no rate is applied.
    return dov::FormatMoney2(b.GetPercentDone(), true);
  case kLastIndex:
  case kBidIndex:
  case kAskIndex:
  case kLastValue:
  case kBidValue:
  case kAskValue:
  case kExecMoney:
  case kExecValue:
    return dov::FormatMoney2(SentBasketFigure(b, column) * Rate(), true);
  case kUnderlying:
    return b.GetUnderlying();
  default:
    return {};
  }
}

// Orders two baskets by one column and returns a negative, zero or positive number, always for
// ascending order; Before applies the direction. Most columns compare the stored values and not
// the cell text, so amounts sort as numbers.
int CBasket_PL_Select::Compare(const Basket &a, const Basket &b, int column) const {
  switch (column) {
  case kBranch:
    return CompareBytes(a.GetBranch(), b.GetBranch());
  case kStation:
    return CompareBytes(a.GetStationId(), b.GetStationId());
  case kId:
    return CompareBytes(a.GetBasketId(), b.GetBasketId());
  case kDate:
    return CompareValues(a.GetBasketDate(), b.GetBasketDate());
  case kTime:
    return CompareValues(a.GetBasketTime(), b.GetBasketTime());
  case kInstr:
    // Only the first 31 characters of the side's word take part in the comparison.
    return CompareBytes(FormatBasketSideWord(a.GetSideCode()).substr(0, 31),
                        FormatBasketSideWord(b.GetSideCode()).substr(0, 31));
  case kQuan:
    return CompareValues(a.GetShares(), b.GetShares());
  case kDescr:
    return CompareBytes(a.GetDescription(), b.GetDescription());
  case kAccount:
    return CompareBytes(a.GetCustomer(), b.GetCustomer());
  case kUnderlying:
    return CompareBytes(a.GetUnderlying(), b.GetUnderlying());
  case kFillCost:
  case kAdjFillCost:
  case kIndexFillCost:
  case kIndexAdjFillCost:
  case kPercentComplete:
  case kLastIndex:
  case kBidIndex:
  case kAskIndex:
  case kLastValue:
  case kBidValue:
  case kAskValue:
  case kExecMoney:
  case kExecPL:
  case kExecValue:
  case kGain:
    // The currency is left out here, since one rate applies to all rows alike.
    return CompareValues(SentBasketFigure(a, column), SentBasketFigure(b, column));
  default:
    // The Name column comes here, as does a column number without a case of its own.
    return CompareBytes(SentBasketNameKey(a), SentBasketNameKey(b));
  }
}

// Has to be false for equal baskets in both directions, as std::lower_bound and std::stable_sort
// require. The descending case therefore tests c > 0 and does not simply negate the ascending
// answer.
bool CBasket_PL_Select::Before(const Basket &a, const Basket &b) const {
  const int c = Compare(a, b, m_sortColumn);
  return m_ascending ? c < 0 : c > 0;
}

void CBasket_PL_Select::SortBy(int column, bool ascending) {
  if (column < 0 || column >= kColumnCount)
    return;
  m_sortColumn = column;
  m_ascending = ascending;
  // The selection follows its baskets.
  std::set<const Basket *> selected;
  // The selected baskets are remembered by address before the sort, because the row numbers mean
  // other baskets afterwards.
  for (const int row : m_selected)
    selected.insert(m_rows[static_cast<size_t>(row)]);
  // The stable sort keeps equal rows in their earlier order: sorting by date and then by account
  // leaves each account's baskets in date order.
  std::stable_sort(m_rows.begin(), m_rows.end(), [this](const Basket *a, const Basket *b) { return Before(*a, *b); });
  m_selected.clear();
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (selected.count(m_rows[i]))
      m_selected.insert(static_cast<int>(i));
  m_list.Invalidate();
}

// Searches the basket ids, whichever column is sorted. A negative result means no match, as
// OnRowKey expects.
int CBasket_PL_Select::FindRow(const std::string &text, int start) const {
  return FindRowByPrefix(static_cast<int>(m_rows.size()), start, text,
                         [this](int row) { return m_rows[static_cast<size_t>(row)]->GetBasketId(); });
}

// Replaces the whole selection and drops row numbers outside the list. SortBy and StartCommand
// index m_rows with the selection unchecked and rely on this.
void CBasket_PL_Select::SelectRows(const std::set<int> &rows) {
  m_selected.clear();
  for (const int row : rows)
    if (row >= 0 && row < static_cast<int>(m_rows.size()))
      m_selected.insert(row);
  m_list.Invalidate();
}

// Opens a P&L window for each selected basket. With nothing selected it shows a message and puts
// the focus back on the list.
void CBasket_PL_Select::OnOpenPL() {
  if (m_selected.empty()) {
    MessageBox(kSelectFirst, kTitle, plat::kMbIconError | plat::kMbSystemModal);
    Surface().SetFocus(kList);
    return;
  }
  // Walks a copy of the selection, because opening a window can run other code that changes
  // m_selected.
  for (const int row : std::vector<int>(m_selected.begin(), m_selected.end())) {
    Basket *basket = row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)] : nullptr;
    if (!basket) {
      BugOutLog(1, kSentBasketsSource, __LINE__, "CBasket_PL_Select::OnOK() pBasket == NULL");
      continue;
    }
    // The view looks for an open window by this title before it makes a new one, so the text has
    // to match the caption of the P&L window.
    const std::string title =
        fmt::sprintf("Basket P&L - %s %s@%s", basket->GetBasketId(), basket->GetStationId(), basket->GetBranch());
    // A window that fails to open is logged, and the remaining baskets are still tried.
    if (!m_view.OpenBasketPL(*basket, title))
      BugOutLog(1, kSentBasketsSource, __LINE__, "CBasket_PL_Select::OnOK() no window for '%s'", title.c_str());
  }
}

void CBasket_PL_Select::StartCommand(int command, const char *handler) {
  // The command takes one basket. The set is ordered, so with several rows selected it is the
  // topmost one. The handler's name serves only the log.
  Basket *basket = m_selected.empty() ? nullptr : m_rows[static_cast<size_t>(*m_selected.begin())];
  if (!basket) {
    BugOutLog(1, kSentBasketsSource, __LINE__, "CBasket_PL_Select::%s() pBasket == NULL", handler);
    return;
  }
  m_view.StartBasketCommand(*basket, command);
}

void CBasket_PL_Select::OnContextMenu() {
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = kChangeBasket, .label = "Change Basket..."},
      {.id = kBackOutBasket, .label = "Back Out Basket..."},
      {.id = kCancelBasket, .label = "Cancel Basket..."},
  };
  // The chosen id comes back as the return value, so the handlers are called from here; any other
  // value, as when the menu is closed without a choice, does nothing.
  switch (Services().menus().TrackPopupMenu(menu, 0, 0, GetSafeHwnd())) {
  case kChangeBasket:
    OnChangeBasket();
    break;
  case kBackOutBasket:
    OnBackOutBasket();
    break;
  case kCancelBasket:
    OnCancelBasket();
    break;
  default:
    break;
  }
}

// Copies the header and the selected rows in list order, with tabs between cells so a spreadsheet
// can split them. The line break goes before each row, so the text has none at its end. With no
// selection only the header is copied.
void CBasket_PL_Select::OnCopy() {
  std::string text = kSentBasketCopyHeader;
  for (const int row : m_selected) {
    text += "\r\n";
    for (int column = 0; column < kColumnCount; ++column) {
      text += GetCellText(row, column);
      if (column + 1 < kColumnCount)
        text += '\t';
    }
  }
  if (!Services().clipboard().SetText(text))
    BugOutLog(1, kSentBasketsSource, __LINE__, "CBasket_PL_Select::OnCopy() the clipboard took nothing");
}

// The check box is the source of the state: it is read, applied to the window and written to the
// settings, so the next opening finds it again.
void CBasket_PL_Select::OnPin() {
  const bool onTop = Surface().GetCheck(kPin) != 0;
  Surface().SetTopMost(onTop);
  dov::WriteIniInt(kSection, "AlwaysOnTop", onTop ? 1 : 0);
}

bool CBasket_PL_Select::PreTranslateMessage(const plat::KeyMessage &message) {
  const plat::KeyboardState &keys = Services().keyboard();
  // Acts only on a key pressed in the list with Ctrl down and Shift up. Returning true marks the
  // key as used; all other keys go on to the base class.
  if (message.message == plat::kWmKeyDown && message.control_id == kList && keys.IsDown(plat::kVkControl) &&
      !keys.IsDown(plat::kVkShift)) {
    if (message.virtual_key == 'A') {
      std::set<int> all;
      for (int row = 0; row < static_cast<int>(m_rows.size()); ++row)
        all.insert(row);
      SelectRows(all);
      return true;
    }
    if (message.virtual_key == 'C') {
      OnCopy();
      return true;
    }
  }
  return CSizingDialog::PreTranslateMessage(message);
}

void CBasket_PL_Select::OnCancel() {
  // The placement is saved while the window still exists, and not again once LetGo has run.
  if (!m_closed)
    SaveWindowPlacement(kSection);
  DestroyWindow();
}

void CBasket_PL_Select::PostNcDestroy() {
  // The record is cleared before the base class runs, because a self-deleting window may be gone
  // afterwards.
  if (m_open && m_open->m_sentBaskets == this)
    m_open->m_sentBaskets = nullptr;
  CSizingDialog::PostNcDestroy();
}

// The column is not looked at, so a selected row is highlighted over its full width; an empty look
// leaves the list's own colours.
plat::CellLook CBasket_PL_Select::BasketRows::CellLookOf(int row, int) const {
  if (!m_owner.m_selected.count(row))
    return {};
  return {.text = plat::kSelectionText, .back = plat::kSelectionBack};
}

void CBasket_PL_Select::BasketRows::OnRowPress(int row, bool left, unsigned keys) {
  const int count = RowCount();
  if (row < 0 || row >= count) {
    // A plain left click below the last row clears the selection. With Ctrl or Shift held it is
    // kept, so a missed click does not lose a selection being built up.
    if (left && !(keys & (plat::kMkControl | plat::kMkShift)))
      m_owner.SelectRows({});
    return;
  }
  if (!left) {
    // A right click keeps a selection it lands in and opens the menu.
    if (!m_owner.m_selected.count(row))
      m_owner.SelectRows({row});
    m_owner.OnContextMenu();
    return;
  }
  // The new selection is worked out from the old one, the pressed row, the anchor and the held
  // keys. The anchor m_nFocusedItem moves only when the result says so, so that a later range
  // still starts from the right row.
  const plat::PressedSelection pressed = plat::LeftPressSelection(m_owner.m_selected, row, m_nFocusedItem, count, keys);
  if (pressed.anchorMoved)
    m_nFocusedItem = row;
  m_owner.SelectRows(pressed.rows);
}

void CBasket_PL_Select::BasketRows::OnRowDoubleClick(int row, int, bool) {
  // A double click inside a selection of several rows keeps it and opens them all; on an
  // unselected row, only that row is opened.
  if (row >= 0 && row < RowCount() && !m_owner.m_selected.count(row))
    m_owner.SelectRows({row});
  m_owner.OnOpenPL();
}

void CBasket_PL_Select::BasketRows::OnRowKey(int virtualKey, unsigned keys) {
  // Ctrl combinations belong to the window's shortcuts and must not start a search.
  if (keys & plat::kMkControl)
    return;
  const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
  const bool digit = virtualKey >= '0' && virtualKey <= '9';
  if (!letter && !digit)
    return;
  // The virtual key codes of A to Z and 0 to 9 equal their characters, so the key can be used as
  // the search text. The search starts after the focused row, so pressing the same key again moves
  // on to the next match.
  const int row = m_owner.FindRow(std::string(1, static_cast<char>(virtualKey)), m_nFocusedItem + 1);
  if (row < 0)
    return;
  m_nFocusedItem = row;
  m_owner.SelectRows({row});
}

// Keeps what InvalidateRow needs to tell whether a row is in view.
void CBasket_PL_Select::BasketRows::OnPageShown(int top, int rowsPerPage) {
  m_owner.m_topRow = top;
  m_owner.m_rowsPerPage = rowsPerPage;
}

// Keeps to one window: one already open under the title is shown and raised. False means that the
// context has no view of the sent baskets or that the window could not be created.
bool CBasket_PL_Select::Open(const WindowContext &context) {
  plat::WindowRegistry &windows = context.services.windows();
  if (const plat::WindowId open = windows.FindByTitle(kTitle, true)) {
    windows.Show(open, plat::kSwShow);
    windows.BringToTop(open);
    return true;
  }
  SentBasketsView *view = context.Find<SentBasketsView>();
  if (!view)
    return false;
  // The empty currency makes OnInitDialog take the view's base currency. The record of open
  // windows may be null, and the window tests it before each use.
  auto *window = new CBasket_PL_Select(context.services, *view, {}, context.Find<BasketMoneyWindows>());
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

namespace {

WindowAnswer<> OpenSentBaskets(WindowContext &context, const NoWindowRecord &) {
  return {.opened = CBasket_PL_Select::Open(context)};
}

} // namespace

// The collection keeps ownership and the result holds plain pointers in the collection's order. A
// null collection gives an empty list.
std::vector<Basket *> CollectionBaskets(const BasketCollection *collection) {
  std::vector<Basket *> all;
  if (collection)
    for (const auto &[key, basket] : collection->Baskets())
      all.push_back(basket.get());
  return all;
}

void RegisterSentBasketsWindow(WindowKinds &kinds) {
  // Names both views that Open looks up in the context.
  kinds.Add(kBasketPLSelectKind,
            {.open = &OpenSentBaskets, .needs = NeedsViews<SentBasketsView, BasketMoneyWindows>()});
}

} // namespace qel
