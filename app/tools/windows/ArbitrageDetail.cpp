/*
 * Shows one pair's legs and their currency hedges as rows of a list, with the pair's totals below,
 * and keeps them current while the window is open. Open brings an existing window for the pair to
 * the front or creates one that deletes itself; its setup registers it with the pair and the
 * securities behind the rows. Their change messages lead to Refresh, at once or through a catch-up
 * timer when the last refresh is too recent. Refresh finds the pair again by its key each time,
 * since the pair may go while the window stays. LetGo undoes the registrations once, whichever way
 * the window ends.
 */
#include "app/tools/windows/ArbitrageDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {

namespace {

constexpr const char *kArbDetailSource = "Arb.cpp";
constexpr const char *kArbDetailTitle = "Pairs Detail - ";
// A refresh younger than these leaves quote and pair changes to the
// catch-up.
constexpr plat::FileTime kArbDetailQuotePace = 3 * plat::kFileTimePerSecond;
constexpr plat::FileTime kArbDetailPairPace = 1 * plat::kFileTimePerSecond;

struct ArbDetailColumn {
  const char *header;
  int width;
  int format;
};
// CreateColumns adds the columns in this order, and its list of sort types has to follow the same
// order. The key has no width: the user doesn't see it, but FindRow tells the rows apart by it.
constexpr ArbDetailColumn kArbDetailColumns[CArbitrageDetail::kColumnCount] = {
    {"Key", 0, plat::kHdfLeft},       {"Symbol", 70, plat::kHdfLeft},          {"Instr", 70, plat::kHdfLeft},
    {"ExQuan", 60, plat::kHdfRight},  {"Currency", 50, plat::kHdfRight},       {"ExPrice", 70, plat::kHdfRight},
    {"ExMoney", 90, plat::kHdfRight}, {"ExMoney (Base)", 90, plat::kHdfRight}, {"Price", 90, plat::kHdfRight},
    {"P/L", 90, plat::kHdfRight},
};
// Typed sorting: texts by their bytes, figures as decimal numbers (commas
// ignored, parentheses as minus).
constexpr uint8_t kArbDetailText = 0;
constexpr uint8_t kArbDetailDecimal = 5;

// A buy or buy-minus side pays money out; every other side gives quantity.
bool ArbDetailPaysOut(int32_t side) { return side == '1' || side == '3'; }

// A missing security and one without a currency both count as USD, so a row always has a currency
// to convert from.
std::string ArbDetailCurrencyOf(const Security *security) {
  const std::string currency = security ? security->GetCurrency() : std::string();
  return currency.empty() ? std::string("USD") : currency;
}

// Whole shares with separators, a negative count in parentheses, "0" for
// none.
std::string ArbDetailQuantity(int64_t quantity) {
  // The sign is taken off before the separators go in, then shown as parentheses: -1500 becomes
  // "(1,500)".
  std::string text = std::to_string(quantity < 0 ? -quantity : quantity);
  dov::InsertThousandsSeparators(text);
  return quantity < 0 ? "(" + text + ")" : text;
}

} // namespace

// One row of a refresh, built anew each time.
struct CArbitrageDetail::Row {
  std::string key;
  std::string symbol;
  std::string instruction;
  std::string currency;
  // BuildRows gives quantity and money opposite signs: 100 bought for 500 is held as 100 and -500,
  // 100 sold for 500 as -100 and 500. WriteRow picks the row's colour by the sign of the quantity.
  int64_t quantity = 0;
  double money = 0;
  double averagePrice = 0;
  double price = 0;
  double profitLoss = 0;
};

// The view is told last, when both message handlers are in place. LetGo sends the matching
// DetailClosed.
CArbitrageDetail::CArbitrageDetail(plat::WindowServices &services, PairDetailView &view, std::string pairKey)
    : CSizingDialog(services, Template()), m_view(view), m_pairKey(std::move(pairKey)), m_list(services, *this) {
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnQuoteChange();
    return 0;
  });
  OnMessage(kMsgArbChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnPairChange();
    return 0;
  });
  m_view.DetailOpened(*this);
}

// Covers a window that is deleted without having been destroyed first; after an earlier LetGo this
// does nothing.
CArbitrageDetail::~CArbitrageDetail() { LetGo(); }

// Sets the window's title and also serves as the text Open searches by. Both must use this one
// function, or a second window would open for a pair already shown.
std::string CArbitrageDetail::TitleOf(const std::string &description) { return kArbDetailTitle + description; }

// The list gets its columns before it is attached, and the window is registered before the first
// Refresh. When the key finds no pair, the window still opens, but with no title text,
// registration or figures of a pair.
bool CArbitrageDetail::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  auto &sizing = SizingHeader();
  sizing.AddControl(kGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(kRealizedCaption), int(kRealized), int(kPairPLCaption), int(kPairPL), int(kArbIdCaption),
                       int(kArbId), int(kRemainingCaption), int(kRemaining), int(kCurrencyNote), int(plat::kIdCancel)})
    sizing.AddControl(id, 0, 0, 100, 100);

  // Read before the first Refresh, since WriteRow takes its colours and the rounding of average
  // prices from it. It is not read again here, so an open window keeps the look it started with.
  m_look = m_view.ReadLook();
  const plat::FontSpec bold{.face = "MS Sans Serif", .height = plat::PointFontPixels(80), .bold = true};
  for (const int id : {int(kRealized), int(kPairPL), int(kArbId), int(kRemaining)})
    s.SetFont(id, bold);
  CreateColumns();
  s.AttachList(kList, &m_list);
  SetTimer(kTimer, kTimerPeriodMs);

  Arb *pair = m_view.FindPair(m_pairKey);
  if (pair) {
    Watch(*pair);
    m_caption = TitleOf(pair->m_description);
    s.SetTitle(m_caption);
    s.SetText(kArbId, pair->GetArbIDText());
  }
  s.SetFont(kCurrencyNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  // Fills the list without waiting for a change message, and sets the time from which the pacing
  // counts.
  Refresh();
  return true;
}

void CArbitrageDetail::CreateColumns() {
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  // Each row's item data is its text colour.
  m_list.m_nColorMode = 1;
  // The layout is enabled first, then given its columns, and only then turned into the list's real
  // columns.
  m_list.EnableColumnLayout(kLayout);
  for (const ArbDetailColumn &column : kArbDetailColumns)
    m_list.m_pLayout->AddColumn(column.header, column.width, column.format);
  m_list.CreateColumns();
  // Instructions and currencies are words, quantities figures: each column
  // sorts by what it shows, the profit and loss too.
  m_list.m_bSortable = true;
  m_list.SetColumnTypes({kArbDetailText, kArbDetailText, kArbDetailText, kArbDetailDecimal, kArbDetailText,
                         kArbDetailDecimal, kArbDetailDecimal, kArbDetailDecimal, kArbDetailDecimal,
                         kArbDetailDecimal});
}

// Registers for the pair's changes and for those of each security that a row takes figures from.
// LetGo has to undo every step made here.
void CArbitrageDetail::Watch(Arb &pair) {
  const plat::WindowId window = GetSafeHwnd();
  pair.RegisterWindow(window, std::nullopt);
  m_registered = true;
  // Skips a missing security and one already watched. Two legs hedged in the same currency can
  // share a security; advising it once keeps Advise and Unadvise one to one.
  const auto watch = [&](Security *security) {
    if (!security || std::find(m_watched.begin(), m_watched.end(), security) != m_watched.end())
      return;
    security->Advise(window, 0);
    m_watched.push_back(security);
  };
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    watch(m_view.FindOrAddSecurity(leg->GetSymbol()));
    watch(leg->GetFxSecurity());
  }
}

// Reached from OnDestroy, PostNcDestroy and the destructor. The flag is set before anything else,
// so the body runs once, and from then on Refresh does nothing.
void CArbitrageDetail::LetGo() {
  if (m_closed)
    return;
  m_closed = true;
  KillTimer(kTimer);
  KillTimer(kCatchUpTimer);
  const plat::WindowId window = GetSafeHwnd();
  // The pair is looked up again instead of being kept as a pointer: it may have gone since Watch,
  // and then there is nothing to unregister from.
  if (m_registered)
    if (Arb *pair = m_view.FindPair(m_pairKey))
      pair->UnregisterWindow(window);
  // The hedges' securities too: the window listened to them as well.
  for (Security *security : m_watched)
    security->Unadvise(window, 0);
  m_watched.clear();
  m_view.DetailClosed(*this);
}

// Lets go before the base class does its part, while the window's id is still there to unregister
// with.
void CArbitrageDetail::OnDestroy() {
  LetGo();
  CSizingDialog::OnDestroy();
}

void CArbitrageDetail::PostNcDestroy() {
  LetGo();
  CSizingDialog::PostNcDestroy();
}

// Gives two to four rows: each leg, followed by its hedge if it has one. Quantities and money add
// the total to the current figure, in 64 bits so that the sum of two large counts can't overflow.
std::vector<CArbitrageDetail::Row> CArbitrageDetail::BuildRows(Arb &pair) const {
  std::vector<Row> rows;
  for (const ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    Row row;
    // The side is part of the key, so a leg that changes side gets a new row. The underscore keeps
    // a leg's key apart from that of a hedge with the same symbol and side.
    row.key = leg->GetSymbol() + "_" + GetSideWord(leg->m_side, 1);
    row.symbol = leg->GetDisplaySymbol();
    row.instruction = GetOrderSideWord(leg->m_side);
    row.currency = ArbDetailCurrencyOf(leg->m_security);
    row.quantity = int64_t{leg->m_executedQuantityTotal} + leg->m_executedQuantity;
    row.money = leg->m_executedMoneyTotal + leg->m_executedMoney;
    // The average is taken before the signs are turned, so it stays positive for a sale as well.
    // The contract size is divided out: 10 contracts of size 100 for 2500 give 250 each and a
    // price of 2.5. With nothing executed the average stays 0.
    if (row.quantity != 0) {
      row.averagePrice = row.money / static_cast<double>(row.quantity);
      if (leg->m_contractSize != 0)
        row.averagePrice /= leg->m_contractSize;
    }
    row.price = leg->m_security ? leg->m_security->GetMarkPrice() : 0;
    row.profitLoss = leg->GetProfitLoss();
    // One of the two figures turns negative, never both: money for a side that pays out, quantity
    // for the others.
    if (ArbDetailPaysOut(leg->m_side))
      row.money = -row.money;
    else
      row.quantity = -row.quantity;
    rows.push_back(row);

    const Security *hedge = leg->GetFxSecurity();
    if (!hedge)
      continue;
    Row fx;
    fx.key = hedge->GetSymbol() + GetSideWord(leg->m_fxSide, 1);
    fx.symbol = hedge->GetSymbol();
    fx.instruction = GetOrderSideWord(leg->m_fxSide);
    fx.currency = ArbDetailCurrencyOf(hedge);
    fx.quantity = int64_t{leg->m_fxExecutedQuantityTotal} + leg->m_fxExecutedQuantity;
    fx.money = leg->m_fxExecutedMoneyTotal + leg->m_fxExecutedMoney;
    // No contract size here, unlike the legs: the hedge's average is plain money per unit.
    if (fx.quantity != 0)
      fx.averagePrice = fx.money / static_cast<double>(fx.quantity);
    // The first security present in this order supplies the price, even when it isn't the one that
    // gives the row its symbol. With none of them the price stays 0.
    for (const Security *quoted : {leg->m_fxSecurity1, leg->m_fxSecurity2, leg->m_fxSecurity3, leg->m_fxSecurity})
      if (quoted) {
        fx.price = quoted->GetMarkPrice();
        break;
      }
    fx.profitLoss = leg->GetFxProfitLoss();
    if (ArbDetailPaysOut(leg->m_fxSide))
      fx.money = -fx.money;
    else
      fx.quantity = -fx.quantity;
    rows.push_back(fx);
  }
  return rows;
}

// Searches by the key each time because sorting can move a row, so a row number kept from an
// earlier refresh could point at another one. Gives -1 when the key has no row yet.
int CArbitrageDetail::FindRow(const std::string &key) const {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_list.GetItemText(row, kColKey) == key)
      return row;
  return -1;
}

// Updates the row with this key in place or adds one at the end. When the list refuses the new
// row, it is left out of this refresh and tried again at the next.
void CArbitrageDetail::WriteRow(const Row &row, const std::string &baseCurrency) {
  int item = FindRow(row.key);
  if (item < 0)
    item = m_list.InsertItem(m_list.GetItemCount(), row.key);
  if (item < 0)
    return;
  // A rate that isn't a finite number is counted as 0 further down, which keeps "nan" or "inf" out
  // of the base currency column.
  const double rate = m_view.CurrencyRate(row.currency, baseCurrency);
  // Currency prices need more digits than share prices, so they aren't rounded to the places the
  // user chose for average prices.
  const std::string averagePrice = IsCurrencySymbol(row.symbol.c_str())
                                       ? dov::FormatDoubleTrimmed(row.averagePrice)
                                       : dov::FormatDecimal(row.averagePrice, m_look.roundAvgPriceTo, true, false);
  const std::pair<int, std::string> cells[] = {
      {kColSymbol, row.symbol},
      {kColInstr, row.instruction},
      {kColCurrency, row.currency},
      {kColExQuan, ArbDetailQuantity(row.quantity)},
      {kColExPrice, averagePrice},
      {kColExMoney, dov::FormatMoney2(row.money, true)},
      {kColExMoneyBase, dov::FormatMoney2(row.money * (std::isfinite(rate) ? rate : 0), true)},
      {kColPrice, dov::FormatPrice4(row.price, false)},
      {kColPL, dov::FormatMoney2(row.profitLoss, true)},
  };
  for (const auto &[column, text] : cells)
    m_list.SetItemText(item, column, text);
  m_list.SetItemData(item, row.quantity > 0   ? m_look.longColor
                           : row.quantity < 0 ? m_look.shortColor
                                              : m_look.flatColor);
}

// Returns early when the window is closed, has no surface yet or its pair is gone. The figures
// shown then stay as they are, and so does the time of the last refresh.
void CArbitrageDetail::Refresh() {
  Arb *pair = m_closed || !HasSurface() ? nullptr : m_view.FindPair(m_pairKey);
  if (!pair)
    return;
  plat::ControlSurface &s = Surface();
  const std::string baseCurrency = m_view.BaseCurrency();
  // Drawing is off while the rows change, so they appear together. The early return comes before
  // this line, so drawing can't be left switched off by it.
  m_list.SetRedraw(false);
  // Rows are never taken out: a row whose key went (a hedge whose side
  // changed) keeps its last figures.
  for (const Row &row : BuildRows(*pair))
    WriteRow(row, baseCurrency);
  if (plat::ListHeaderItem *header = m_list.GetHeaderCtrl().GetItem(kColExMoneyBase))
    header->caption = "ExMoney (" + baseCurrency + ")";
  s.SetText(kPairPL, pair->FormatPairPL());
  s.SetText(kRealized, pair->FormatExecutedSpread());
  // An id the pair received after the window opened shows too.
  s.SetText(kArbId, pair->GetArbIDText());
  // Cancelled shares count as not ordered: with a total of 1000, 600 ordered and 100 of those
  // cancelled, 1000 - (600 - 100) leaves 500. The sum is made in 64 bits.
  const ArbItem &driver = pair->GetDriverItem();
  const int64_t remaining =
      int64_t{pair->m_totalSharesSymbol1} - (int64_t{driver.m_orderedQuantity} - driver.m_cancelledQuantity);
  s.SetText(kRemaining, fmt::sprintf("%ld of %s", static_cast<long>(remaining), driver.GetDisplaySymbol()));
  s.SetText(kCurrencyNote, "Positions expressed in currency of trade, totals in " + baseCurrency +
                               ", except where noted.  Go to Help | About Currency on the main window for more on "
                               "currency and exchange rates.");
  // Both paces count from here, whether the refresh came from a message, a timer or the opening of
  // the window.
  m_lastRefresh = plat::GetSystemTimeAsFileTime();
  m_list.SetRedraw(true);
}

// One catch-up timer serves both kinds of change and keeps the earlier due time. After a refresh
// at second 10, a quote change is due at 13; a pair change then moves the timer forward to 11. In
// the opposite order the timer stays at 11, and that step takes up the quote change too.
void CArbitrageDetail::Defer(bool &pending, plat::FileTime pace) {
  pending = true;
  const plat::FileTime due = m_lastRefresh + pace;
  if (m_catchUpDue != 0 && m_catchUpDue <= due)
    return;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // A due time already past gives no wait, which the line below raises to the shortest timer of 1
  // ms.
  const plat::FileTime wait = due > now ? due - now : 0;
  const plat::FileTime unitsPerMs = plat::kFileTimePerSecond / 1000;
  // Whole milliseconds, rounded up: the catch-up never comes early.
  const auto ms = static_cast<uint32_t>(std::max<plat::FileTime>(1, (wait + unitsPerMs - 1) / unitsPerMs));
  // The due time is noted only if the timer started. Otherwise the pending flag remains, and the
  // periodic timer picks the change up.
  if (SetTimer(kCatchUpTimer, ms))
    m_catchUpDue = due;
}

// With a refresh at second 10, a quote change at 12 waits for the catch-up at 13, while one at 14
// refreshes at once. A burst of quotes thus costs one refresh and not one for each message.
void CArbitrageDetail::OnQuoteChange() {
  if (plat::GetSystemTimeAsFileTime() - m_lastRefresh <= kArbDetailQuotePace) {
    Defer(m_quotePending, kArbDetailQuotePace);
    return;
  }
  Refresh();
}

// Works like OnQuoteChange with a shorter pace, so the pair's own changes show sooner than moves
// in the market.
void CArbitrageDetail::OnPairChange() {
  if (plat::GetSystemTimeAsFileTime() - m_lastRefresh <= kArbDetailPairPace) {
    Defer(m_pairPending, kArbDetailPairPace);
    return;
  }
  Refresh();
}

// During startup the pending flags stay set, so the change isn't lost: a later step of the
// periodic timer shows it. One refresh answers both kinds of change, so both flags are cleared
// together.
void CArbitrageDetail::OnTimerStep() {
  if (m_view.IsStartupMode() || !HasPendingRefresh())
    return;
  m_quotePending = m_pairPending = false;
  Refresh();
}

void CArbitrageDetail::OnTimer(uintptr_t id) {
  // The catch-up is meant to fire once, so its timer is stopped here. The due time must be cleared
  // as well: left standing, it would make Defer believe a timer is still running and never start
  // another.
  if (id == kCatchUpTimer) {
    KillTimer(kCatchUpTimer);
    m_catchUpDue = 0;
    OnTimerStep();
  } else if (id == kTimer) {
    OnTimerStep();
  }
}

// Without a pair view in the context there is nothing to show, and the answer is false.
bool CArbitrageDetail::Open(const WindowContext &context, const std::string &pairKey) {
  PairDetailView *view = context.Find<PairDetailView>();
  return view && Open(context.services, *view, pairKey);
}

// Returns true when the pair's window is on screen afterwards, whether found or new, and false
// when the key has no pair or the window can't be created.
bool CArbitrageDetail::Open(plat::WindowServices &services, PairDetailView &view, const std::string &pairKey) {
  const Arb *pair = view.FindPair(pairKey);
  if (!pair) {
    BugOutLog(2, kArbDetailSource, __LINE__, "CArbitrageDetail: no pair '%s' to show", pairKey.c_str());
    return false;
  }
  plat::WindowRegistry &windows = services.windows();
  if (const plat::WindowId shown = windows.FindByTitle(TitleOf(pair->m_description), true)) {
    windows.Show(shown, plat::kSwShow);
    windows.BringToTop(shown);
    return true;
  }
  // Nobody keeps this pointer: the window owns itself. Self-deletion is switched on before Create,
  // so that it also covers a creation that fails; after such a failure the pointer must not be
  // used.
  auto *window = new CArbitrageDetail(services, view, pairKey);
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

namespace {

// Only the opened flag tells success from failure; the code is 0 and the output empty either way.
WindowAnswer<> OpenArbitrageDetailKind(WindowContext &context, const std::string &pairKey) {
  return {.opened = CArbitrageDetail::Open(context, pairKey), .code = 0, .output = {}};
}

} // namespace

// Naming PairDetailView as a need tells the window kinds which view Open will look for in the
// context.
void RegisterArbitrageDetailWindow(WindowKinds &kinds) {
  kinds.Add(kPairDetailWindowKind, {.open = &OpenArbitrageDetailKind, .needs = NeedsViews<PairDetailView>()});
}

} // namespace qel
