/*
 * Runs a live profit-and-loss window for one basket, with totals converted to a base currency and
 * a virtual list of the basket's lines. Changes to the basket or its securities arrive as window
 * messages and end in UpdateFigures, at once or, within two seconds of the last refresh, by way of
 * a pending flag and a timer. UpdateFigures recalculates the basket, rewrites the total fields and
 * invalidates the list, whose cells are then read through GetCellText from m_lines. The basket
 * stays referenced until the destructor, and LetGo has to undo the timers and registrations before
 * that reference goes.
 */
#include "app/tools/windows/BasketPL.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/printf.h>

#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/Basket.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/CopyKey.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketPLSource = "BasketPL.cpp";
// The main window's tick pictures, for ticks 0, 1 and 2.
constexpr int kBasketPLTickPictures[3] = {2, 1, 3};
// A refresh younger than this leaves quote and basket changes to the timer.
constexpr plat::FileTime kBasketPLPace = 2 * plat::kFileTimePerSecond;

struct BasketPLColumn {
  const char *header;
  int width;
  int format;
};
// Row order must match the CBasketPL column numbers, because captions, sort keys and cell texts
// are all looked up by index. A missing row would still compile and leave a null header at the
// end. The two "(Base)" captions are placeholders that SetBaseCurrency replaces with the real
// currency.
constexpr BasketPLColumn kBasketPLColumns[CBasketPL::kColumnCount] = {
    {"Symbol", 70, plat::kHdfCenter},
    {"Last", 80, plat::kHdfRight},
    {"Bid", 80, plat::kHdfRight},
    {"Ask", 80, plat::kHdfRight},
    {"Size", 80, plat::kHdfRight},
    {"VWAP", 80, plat::kHdfRight},
    {"Benchmark", 80, plat::kHdfRight},
    {"Target Quan", 75, plat::kHdfRight},
    {"Comm Quan", 75, plat::kHdfRight},
    {"Ex Quan", 75, plat::kHdfRight},
    {"Pend. Ex Quan", 85, plat::kHdfRight},
    {"Avg Ex Price", 80, plat::kHdfRight},
    {"Gain (Slippage)", 80, plat::kHdfRight},
    {"Proj P&L", 80, plat::kHdfRight},
    {"Exec P&L", 80, plat::kHdfRight},
    {"Vs VWAP", 80, plat::kHdfRight},
    {"UnExec MktVal", 80, plat::kHdfRight},
    {"Proj P&L (Base)", 80, plat::kHdfRight},
    {"Exec P&L (Base)", 80, plat::kHdfRight},
    {"Exch Rate", 80, plat::kHdfRight},
    {"Currency", 80, plat::kHdfRight},
};
// The copied text names the first 16 columns; each row carries 17 cells.
constexpr int kBasketPLCopiedCells = CBasketPL::kColUnexecValue + 1;
// The names follow the column numbers, not the order on screen, as OnCopy does. The second line
// break leaves an empty line between the names and the first row.
constexpr const char *kBasketPLCopyHeader =
    "Symbol\tLast\tBid\tAsk\tSize\tVWAP\tBenchmark\tTarget Quantity\t"
    "Comm Quan\tEx Quan\tOpen Amt\tAvg Ex Price\tGain (Slippage)\tProj P&L\tExec P&L\tVs VWAP\n\n";
constexpr const char *kBasketPLPrintNote =
    "This report is not to be relied upon as an official confirmation of any trade.";

// A code in neither this set nor the buy set makes OnInitDialog ask for the side. Elsewhere a code
// outside this set is shown and printed as a buy.
bool BasketPLSellCode(char code) { return code == '+' || code == 'H' || code == 'S' || code == 'X'; }
bool BasketPLBuyCode(char code) { return code == 'B' || code == '-'; }

// A percentage: 250 of 1000 gives 25. A zero whole gives 0, so a basket without targets or
// commitments shows 0 instead of a division by zero.
double BasketPLRatio(double part, double whole) { return whole == 0 ? 0 : part / whole * 100; }

std::string BasketPLWhole(double v) { return dov::FormatWholeNumber(v, false); }
std::string BasketPLMoney2(double v) { return dov::FormatMoney2(v, false); }
std::string BasketPLPrice4(double v) { return dov::FormatPrice4(v, false); }

// The sort key of a sortable column; false for the columns that do not sort
// and for a quote column of a line without security (equal to all).
bool BasketPLKey(const BasketItem &line, int column, double &key) {
  const Security *security = line.GetSecurity();
  const BasketLineFigures &f = line.GetFigures();
  switch (column) {
  case CBasketPL::kColLast:
    // The comma expression stores the price and then yields true, so a price of 0 still counts as
    // a key. Without a security the && stops first and key keeps the caller's value.
    return security && ((key = security->GetLast()), true);
  case CBasketPL::kColBid:
    return security && ((key = security->GetBid()), true);
  case CBasketPL::kColAsk:
    return security && ((key = security->GetAsk()), true);
  case CBasketPL::kColVwap:
    return security && ((key = security->GetVwap()), true);
  case CBasketPL::kColBenchmark:
    key = line.GetBenchmarkPrice();
    return true;
  case CBasketPL::kColTarget:
    key = line.GetTargetQuantity();
    return true;
  case CBasketPL::kColCommitted:
    // Cancelled shares no longer count as committed: 1000 sent with 200 cancelled gives 800.
    key = static_cast<double>(line.GetSentQuantity() - line.GetCancelledQuantity());
    return true;
  case CBasketPL::kColExecuted:
    key = static_cast<double>(line.GetExecutedQuantity());
    return true;
  case CBasketPL::kColPending:
    key = static_cast<double>(line.GetOpenQuantity());
    return true;
  case CBasketPL::kColAvgPrice:
    // The average fill price is money over shares, so 15000 for 300 shares gives 50. With nothing
    // executed it is 0 and the division is skipped.
    key =
        line.GetExecutedQuantity() == 0 ? 0 : line.GetExecutedMoney() / static_cast<double>(line.GetExecutedQuantity());
    return true;
  case CBasketPL::kColGain:
    // The slippage itself: ascending lists the largest gain first.
    key = f.projectedSlippage;
    return true;
  case CBasketPL::kColProjPL:
    key = f.projectedPL;
    return true;
  case CBasketPL::kColExecPL:
    key = f.executedPL;
    return true;
  case CBasketPL::kColVsVwap:
    key = f.projectedVsVwap;
    return true;
  case CBasketPL::kColUnexecValue:
    // The part of the projected cost not yet spent: 12000 projected with 7500 executed leaves
    // 4500.
    key = f.projectedCost - line.GetExecutedMoney();
    return true;
  default:
    return false;
  }
}

// Bid size, an x, then ask size, such as "5x12". The same text serves the cell and the sort, so
// the order goes by characters: "100x5" comes before "20x5".
std::string BasketPLSizeText(const BasketItem &line) {
  const Security *s = line.GetSecurity();
  return s ? fmt::sprintf("%ldx%ld", static_cast<long>(s->GetBidSize()), static_cast<long>(s->GetAskSize()))
           : std::string();
}

// -1, 0 or 1 for a column's key; byte-wise for symbol and size.
int BasketPLCompare(const BasketItem &a, const BasketItem &b, int column) {
  if (column == CBasketPL::kColSymbol || column == CBasketPL::kColSize) {
    const std::string x = column == CBasketPL::kColSymbol ? a.GetSymbol() : BasketPLSizeText(a);
    const std::string y = column == CBasketPL::kColSymbol ? b.GetSymbol() : BasketPLSizeText(b);
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  double x = 0, y = 0;
  if (!BasketPLKey(a, column, x) || !BasketPLKey(b, column, y))
    return 0;
  // Two tests with < instead of a subtraction: differences smaller than 1 would be lost when cut
  // to an int, so 10.25 against 10.5 still gives -1.
  return x < y ? -1 : (y < x ? 1 : 0);
}

} // namespace

// The footer's date: English day and month names whatever the locale.
std::string FormatBasketPLStamp(const plat::SystemTime &t) {
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // wMonth counts from 1, so adding 11 modulo 12 maps 1 to "Jan" and 12 to "Dec", while wDayOfWeek
  // already counts from 0 for Sunday. The modulo also keeps both indexes inside their tables. The
  // closing line break puts the note that OnPrint appends on a line of its own.
  return fmt::sprintf("%s %s %3d %02d:%02d:%02d %04d\n", kDays[t.wDayOfWeek % 7], kMonths[(t.wMonth + 11) % 12], t.wDay,
                      t.wHour, t.wMinute, t.wSecond, t.wYear);
}

// Basket and open-window list may both be null, and the methods check for that. An empty currency
// is allowed here and is replaced by the view's base currency in OnInitDialog.
CBasketPL::CBasketPL(plat::WindowServices &services, BasketPLView &view, Basket *basket, std::string currency,
                     BasketMoneyWindows *open)
    : CSizingDialog(services, Template()), m_view(view), m_open(open), m_basket(basket), m_list(services, *this),
      m_currency(std::move(currency)) {
  // This reference keeps the basket alive while the window holds a raw pointer to it. The
  // destructor gives it back.
  if (m_basket)
    m_basket->AddRef();
  OnCommand(kPrint, [this] { OnPrint(); });
  OnCommand(kCopy, [this] { OnCopy(); });
  OnCommand(kAdjFillCostButton, [this] { OnAdjFillCost(); });
  OnCommand(kHiddenDefault, [] {});
  OnCommand(
      kType, [this] { OnBasketTypeChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kDivisor, [this] { OnDivisorChanged(); }, plat::kEnChange);
  OnCommand(
      kDeltas, [this] { OnDeltasChanged(); }, plat::kEnChange);
  OnCommand(
      kBaseShares, [this] { OnBaseSharesChanged(); }, plat::kEnChange);
  OnMessage(kMsgSecurityChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnSecurityChanged();
    return 0;
  });
  OnMessage(kMsgBasketChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnBasketChanged();
    return 0;
  });
  // The list passes its header clicks on to this window because CreateColumns sets m_bParentSorts.
  // wparam is the column, and a nonzero lparam means ascending.
  OnMessage(kWmOwnerSort, [this](plat::WParam wparam, plat::LParam lparam) -> plat::LResult {
    OnSortList(static_cast<int>(wparam), lparam != 0);
    return 0;
  });
  // The list of open windows holds a plain pointer to this object, so LetGo has to take it out
  // before the object goes.
  if (m_open)
    m_open->m_basketPLs.push_back(this);
}

CBasketPL::~CBasketPL() {
  // LetGo comes before Release because Watch(false) still walks the basket's lines to unregister
  // from their securities.
  LetGo();
  if (m_basket)
    m_basket->Release();
  m_basket = nullptr;
}

// The title doubles as the window's identity: Open looks for an existing window by this exact
// text, and OnInitDialog sets it. A change of format must therefore stay in this one method.
std::string CBasketPL::TitleOf(const Basket &basket) {
  return fmt::sprintf("Basket P&L - %s %s@%s", basket.GetBasketId(), basket.GetStationId(), basket.GetBranch());
}

// Ends the window's ties to timers, basket, securities and the open-window list. OnDestroy,
// PostNcDestroy and the destructor all call it, and m_closed lets the first call do the work and
// the later ones return. The flag also stops UpdateFigures from then on.
void CBasketPL::LetGo() {
  if (m_closed)
    return;
  m_closed = true;
  KillTimer(kTimer);
  KillTimer(kCatchUpTimer);
  m_catchUpArmed = false;
  Watch(false);
  if (m_open) {
    auto &open = m_open->m_basketPLs;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
  }
}

// Registers or unregisters this window with the basket, the security of each line that has one,
// and the underlying. The basket's address goes along as the parameter, and the same window and
// parameter pair is passed to Unadvise on a security.
void CBasketPL::Watch(bool on) {
  if (!m_basket)
    return;
  const plat::WindowId window = GetSafeHwnd();
  const plat::LParam parameter = reinterpret_cast<plat::LParam>(m_basket);
  std::vector<Security *> securities;
  for (const auto &[symbol, line] : m_basket->Items())
    if (Security *security = line->GetSecurity())
      securities.push_back(security);
  if (Security *underlying = m_basket->GetUnderlyingSecurity())
    securities.push_back(underlying);
  for (Security *security : securities)
    on ? security->Advise(window, parameter) : security->Unadvise(window, parameter);
  on ? m_basket->Advise(window, parameter) : m_basket->Unadvise(window);
}

bool CBasketPL::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // Must be settled before CreateColumns, which puts the currency into two captions and the note.
  if (m_currency.empty())
    m_currency = m_view.BaseCurrency();
  s.SetIcon(4);
  if (m_basket)
    s.SetTitle(TitleOf(*m_basket));
  const plat::FontSpec bold{.face = "MS Sans Serif", .height = plat::PointFontPixels(80), .bold = true};
  s.SetFont(kSideBanner, bold);
  s.SetFont(kUnderlyingText, bold);
  auto &sizing = SizingHeader();
  sizing.AddControl(kListGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kSideText, 0, 0, 100, 100);
  sizing.AddControl(kStatusLine, 0, 100, 100, 100);
  sizing.AddControl(kCurrencyNote, 0, 0, 100, 100);
  CreateColumns();
  s.AttachList(kList, &m_list);

  if (m_basket) {
    const char code = m_basket->GetSideCode();
    // An unknown side has to be resolved here, since the labels and the printed heading depend on
    // it. An answer other than 'S' counts as a buy.
    if (!BasketPLBuyCode(code) && !BasketPLSellCode(code))
      m_basket->SetSideCode(m_view.AskBasketSide(*m_basket) == 'S' ? 'S' : 'B');
    RetrieveBasketInfo();
    // The order of these entries is shared with the pick computed below and with kTypes in
    // OnBasketTypeChanged. Moving an entry in one place alone would set the wrong weighting.
    for (const char *entry : {"Portfolio", "CAP Weighted", "Price Weighted", "Equal $ Weighted"})
      s.AddString(kType, entry);
    const int type = m_basket->GetWeighting();
    // A weighting that is none of the three named ones selects entry 0, and the
    // OnBasketTypeChanged call below then writes kWeightingNone to the basket.
    const int pick = type == kCapWeighted ? 1 : type == kPriceWeighted ? 2 : type == kEqualDollarWeighted ? 3 : 0;
    s.SetCurSel(kType, pick);
    s.SetText(kDescription, m_basket->GetDescription());
    s.SetText(kBranch, m_basket->GetBranch());
    s.SetText(kStation, m_basket->GetStationId());
    s.SetText(kAccount, m_basket->GetCustomer());
    s.SetText(kQuantity, fmt::sprintf("%.0f", m_basket->GetShares()));
    // Called directly to bring the edits, captions and index fields into line with the weighting
    // just selected, and to fill in the figures.
    OnBasketTypeChanged();
  }
  LoadWindowPlacement(kSection);
  const int decimals = m_view.AdjustedDecimals();
  // Accepts 0 to 10 decimals for the adjusted value fields. Another setting is logged and
  // m_decimals stays as it was.
  if (decimals >= 0 && decimals <= 10)
    m_decimals = decimals;
  else
    BugOutLog(1, kBasketPLSource, __LINE__, "CBasketPL: %d decimals refused, 2 kept", decimals);
  SetTimer(kTimer, kTimerPeriodMs);
  s.SetFont(kCurrencyNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  return true;
}

void CBasketPL::CreateColumns() {
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  // The list holds no rows of its own to sort. The order lives in m_lines, so this window has to
  // do the sorting.
  m_list.m_bParentSorts = true;
  m_list.EnableColumnLayout(kLayout);
  for (const BasketPLColumn &column : kBasketPLColumns)
    m_list.m_pLayout->AddColumn(column.header, column.width, column.format);
  m_list.CreateColumns();
  // Needs the columns to exist, because it rewrites the captions of two header items.
  SetBaseCurrency(m_currency);
  if (m_basket)
    Surface().SetText(kBasketId, m_basket->GetBasketId());
}

void CBasketPL::RetrieveBasketInfo() {
  if (!m_basket)
    return;
  BugOutLog(4, kBasketPLSource, __LINE__, "CBasketPL::RetrieveBasketInfo() found %d orders for Basket '%s'",
            m_view.CountBasketOrders(*m_basket), m_basket->GetName().c_str());
  // Subscribing comes before Watch, which skips lines that have no security at that moment.
  // Without a securities source the window still opens and works with what the lines already have.
  if (Securities *securities = m_view.BasketSecurities())
    m_basket->Subscribe(*securities);
  m_basket->UpdateSide();
  Watch(true);
  UpdateFigures();
}

// The factor from US dollars to the window's currency. Dollars or an empty currency give 1. A rate
// that is not finite becomes 0, so converted fields show zero instead of "nan" or "inf".
double CBasketPL::Rate() const {
  if (m_currency.empty() || m_currency == "USD")
    return 1;
  const double rate = m_view.CurrencyRate("USD", m_currency);
  return std::isfinite(rate) ? rate : 0;
}

void CBasketPL::SetHeaderCaption(int column, const std::string &caption) {
  if (plat::ListHeaderItem *item = m_list.GetHeaderCtrl().GetItem(column))
    item->caption = caption;
}

void CBasketPL::SetBaseCurrency(const std::string &given) {
  std::string currency = given;
  // Upper case matters because Rate compares with "USD" exactly: "usd" would otherwise be looked
  // up as a foreign currency. The cast to unsigned char is needed because toupper is undefined for
  // negative char values.
  for (char &c : currency)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  m_currency = currency;
  SetHeaderCaption(kColProjPLBase, "Proj P&L (" + currency + ")");
  SetHeaderCaption(kColExecPLBase, "Exec P&L (" + currency + ")");
  if (HasSurface())
    Surface().SetText(kCurrencyNote, "Positions expressed in currency of trade, totals in " + currency +
                                         ", except where noted.  Go to Help | About Currency on the main window "
                                         "for more on currency and exchange rates.");
  UpdateFigures();
}

// Rebuilds what the window shows from the basket's present state. It does nothing without a
// basket, before the window exists or after LetGo, so callers need no checks of their own.
void CBasketPL::UpdateFigures() {
  if (!m_basket || m_closed || !HasSurface())
    return;
  // Taken before the work so that the pace counts from the start: after a refresh of 0.3 seconds,
  // 1.7 seconds of the two remain.
  const plat::FileTime started = plat::GetSystemTimeAsFileTime();
  Basket &b = *m_basket;
  // Both calculations have to run before Totals() and the line figures are read below, or the
  // fields would show the previous state.
  b.Recalculate();
  b.CalculateIndexValues();
  plat::ControlSurface &s = Surface();
  const bool sell = BasketPLSellCode(b.GetSideCode());
  s.SetText(kSideText, sell ? "Sell Basket" : "Buy Basket");
  s.SetText(kSideBanner, sell ? "SELL BASKET" : "BUY BASKET");
  s.SetText(kQuantity, fmt::sprintf("%.0f", b.GetShares()));
  s.SetText(kAccount, b.GetCustomer());
  // The main window's tick pictures of ticks 0, 1 and 2; any other tick
  // hides the picture until a known one comes again.
  const Security *underlyingSecurity = b.GetUnderlyingSecurity();
  // -1 stands for no underlying security and falls outside the known ticks, so the picture is
  // hidden.
  const int tick = underlyingSecurity ? underlyingSecurity->GetTickDirection() : -1;
  const bool knownTick = tick >= 0 && tick < 3;
  if (knownTick)
    s.SetImage(kUnderlyingTick, kBasketPLTickPictures[tick]);
  s.Show(kUnderlyingTick, knownTick && b.GetWeighting() != kWeightingNone && !b.GetUnderlying().empty());
  if (const Security *underlying = underlyingSecurity) {
    s.SetText(kUnderlyingText, underlying->GetDescription());
    const double change = underlying->GetNetChange();
    s.SetTextColor(kUnderlyingText, change > 0 ? 0xFF0000 : change < 0 ? 0x0000FF : 0);
  }
  const BasketTotals &t = b.Totals();
  // Width 0 hides the target column once nearly the whole target is committed. With a target of
  // 1000, 980 committed keeps it at 75 and 995 hides it. A zero target keeps it visible.
  if (plat::ListHeaderItem *target = m_list.GetHeaderCtrl().GetItem(kColTarget))
    target->width = t.targetQuantity == 0 || t.committedQuantity < t.targetQuantity * 0.991 ? 75 : 0;

  // One rate is read for the whole pass, so the totals agree with each other. Money is multiplied
  // by it; share counts and percentages are not.
  const double r = Rate();
  const BasketMoneyTotals &m = t.money;
  const BasketMoneyTotals &x = t.index;
  // Pairs each control with its finished text. Gains are the slippage with its sign turned, so a
  // slippage of -250 shows as 250. Unexecuted money is committed cost less executed money: 5000
  // and 3200 give 1800 before conversion.
  const struct {
    int id;
    std::string text;
  } fields[] = {
      {kFillCost, BasketPLWhole(m.projectedCost * r)},
      {kBenchmarkValue, BasketPLWhole(m.benchmarkTarget * r)},
      {kGain, BasketPLWhole(-m.projectedSlippage * r)},
      {kProjectedPL, BasketPLWhole(m.projectedPL * r)},
      {kExecutedPL, BasketPLWhole(m.executedPL * r)},
      {kExecValue, BasketPLWhole(m.executedMarketValue * r)},
      {kVersusVwap, BasketPLWhole(m.projectedVsVwap * r)},
      {kLastValue, BasketPLMoney2(t.lastValue * r)},
      {kBidValue, BasketPLMoney2(t.bidValue * r)},
      {kAskValue, BasketPLMoney2(t.askValue * r)},
      {kIndexFillCost, BasketPLPrice4(x.projectedCost * r)},
      {kIndexBenchmark, BasketPLPrice4(x.benchmarkTarget * r)},
      {kIndexGain, BasketPLPrice4(-x.projectedSlippage * r)},
      {kIndexProjectedPL, BasketPLPrice4(x.projectedPL * r)},
      {kIndexExecutedPL, BasketPLPrice4(x.executedPL * r)},
      {kIndexExecValue, BasketPLMoney2(x.executedMarketValue * r)},
      {kIndexVersusVwap, BasketPLPrice4(x.projectedVsVwap * r)},
      {kIndexLastValue, BasketPLMoney2(t.lastIndex * r)},
      {kIndexBidValue, BasketPLMoney2(t.bidIndex * r)},
      {kIndexAskValue, BasketPLMoney2(t.askIndex * r)},
      {kAdjFillCost, BasketPLWhole(m.adjustedProjectedCost * r)},
      {kAdjLastValue, dov::FormatDecimal(t.adjustedLastValue * r, m_decimals, false, false)},
      {kAdjBidValue, dov::FormatDecimal(t.adjustedBidValue * r, m_decimals, false, false)},
      {kAdjAskValue, dov::FormatDecimal(t.adjustedAskValue * r, m_decimals, false, false)},
      {kIndexAdjFillCost, BasketPLPrice4(x.adjustedProjectedCost * r)},
      {kIndexAdjLastValue, dov::FormatDecimal(t.adjustedLastIndex * r, m_decimals, false, false)},
      {kIndexAdjBidValue, dov::FormatDecimal(t.adjustedBidIndex * r, m_decimals, false, false)},
      {kIndexAdjAskValue, dov::FormatDecimal(t.adjustedAskIndex * r, m_decimals, false, false)},
      // Status.
      {kTargetedMoney, BasketPLWhole(r * m.projectedCost)},
      {kTargetedShares, BasketPLWhole(t.targetQuantity)},
      {kTargetedDoneMoney, BasketPLMoney2(BasketPLRatio(t.executedMoney, m.projectedCost))},
      {kTargetedDoneShares, BasketPLMoney2(BasketPLRatio(static_cast<double>(t.executed), t.targetQuantity))},
      {kCommittedPercentMoney, BasketPLMoney2(BasketPLRatio(m.committedCost, m.projectedCost))},
      {kCommittedPercentShares, BasketPLMoney2(BasketPLRatio(t.committedQuantity, t.targetQuantity))},
      {kCommittedMoney, BasketPLWhole(r * m.committedCost)},
      {kCommittedShares, BasketPLWhole(t.committedQuantity)},
      {kCommittedDoneMoney, BasketPLMoney2(t.fractionDone * 100)},
      {kCommittedDoneShares, BasketPLMoney2(BasketPLRatio(static_cast<double>(t.executed), t.committedQuantity))},
      {kExecutedMoney, BasketPLWhole(r * t.executedMoney)},
      {kExecutedShares, BasketPLWhole(static_cast<double>(t.executed))},
      {kUnexecutedMoney, BasketPLWhole(r * (m.committedCost - t.executedMoney))},
      {kUnexecutedShares, BasketPLWhole(static_cast<double>(t.open))},
  };
  for (const auto &field : fields)
    s.SetText(field.id, field.text);

  // The search for new lines costs a pass over m_lines per basket line, so it runs just when the
  // counts differ. The pointers are borrowed from the basket, which owns the lines.
  if (m_lines.size() != b.GetItemCount())
    for (const auto &[symbol, line] : b.Items())
      if (std::find(m_lines.begin(), m_lines.end(), line.get()) == m_lines.end())
        InsertLine(line.get());
  // The list is virtual: its cells are asked again when it redraws.
  m_list.Invalidate();
  m_lastRefresh = started;
  s.SetText(kStatusLine,
            fmt::sprintf("Total Issues = %ld   Total Shares = %ld   Executed Shares = %ld  Canceled Shares = %ld   "
                         "Open Shares = %ld",
                         static_cast<long>(m_lines.size()), static_cast<long>(t.ordered), static_cast<long>(t.executed),
                         static_cast<long>(t.cancelled), static_cast<long>(t.open)));
}

// The strict order behind both sorting and inserting; no column chosen yet means by symbol.
// Descending tests c > 0 rather than negating the ascending test, so equal lines come before each
// other in neither direction, as the standard algorithms require.
bool CBasketPL::Before(const BasketItem *a, const BasketItem *b) const {
  const int c = BasketPLCompare(*a, *b, m_sortColumn < 0 ? kColSymbol : m_sortColumn);
  return m_ascending ? c < 0 : c > 0;
}

void CBasketPL::InsertLine(BasketItem *line) {
  // First place that keeps the order: before the lines comparing equal.
  const auto at =
      std::lower_bound(m_lines.begin(), m_lines.end(), line,
                       [this](const BasketItem *row, const BasketItem *added) { return Before(row, added); });
  m_lines.insert(at, line);
}

// Takes a header click. A column number out of range falls back to the symbol, while a click on a
// column that does not sort leaves the present order and direction alone.
void CBasketPL::OnSortList(int column, bool ascending) {
  if (column < 0 || column >= kColumnCount)
    column = kColSymbol;
  // The base-currency, rate and currency columns do not sort.
  if (column >= kColProjPLBase)
    return;
  m_sortColumn = column;
  m_ascending = ascending;
  // The stable sort keeps lines with equal keys in their earlier order, so sorting by symbol and
  // then by another column leaves ties in symbol order. A refresh changes figures without moving
  // existing rows.
  std::stable_sort(m_lines.begin(), m_lines.end(),
                   [this](const BasketItem *a, const BasketItem *b) { return Before(a, b); });
  m_list.Invalidate();
}

// Marks a change for later and makes sure a one-shot timer is running. In a burst of changes the
// first arms the timer and the rest just set their flag.
void CBasketPL::Defer(bool &pending, plat::FileTime now) {
  pending = true;
  if (m_catchUpArmed)
    return;
  // The time left until the pace has passed: 0.5 seconds after a refresh it is 1.5 seconds. The
  // min caps it at the full pace if the clock was set back and the elapsed time is negative.
  const plat::FileTime left = std::min(kBasketPLPace, kBasketPLPace - (now - m_lastRefresh));
  // The extra millisecond makes up for the fraction lost in the division, so the timer is not set
  // short. If the timer cannot be started the flag stays false, and the regular timer picks up the
  // pending change.
  m_catchUpArmed = SetTimer(kCatchUpTimer, static_cast<uint32_t>(left / plat::kFileTimePerMs) + 1);
}

// Quotes can arrive far faster than the window can usefully redraw, so one that follows a refresh
// within the pace is put off. After a quiet spell it refreshes at once.
void CBasketPL::OnSecurityChanged() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now - m_lastRefresh <= kBasketPLPace) {
    Defer(m_quotesPending, now);
    return;
  }
  UpdateFigures();
}

void CBasketPL::OnBasketChanged() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (now - m_lastRefresh <= kBasketPLPace) {
    Defer(m_basketPending, now);
    return;
  }
  UpdateFigures();
}

void CBasketPL::OnTimerStep() {
  if (!HasPendingRefresh())
    return;
  // Cleared before the refresh, so that a change marked while it runs is kept for the next step.
  m_quotesPending = m_basketPending = false;
  UpdateFigures();
}

void CBasketPL::OnTimer(uintptr_t id) {
  if (id == kCatchUpTimer) {
    // A window timer repeats until it is killed, and this one is meant to fire once. The flag must
    // be cleared with it, or Defer would not arm the timer again.
    KillTimer(kCatchUpTimer);
    m_catchUpArmed = false;
  }
  if (id == kTimer || id == kCatchUpTimer)
    OnTimerStep();
}

// Supplies the text of a cell for the list, for OnCopy and for printing. Column is the fixed
// column number, not the place on screen. A row or column out of range gives an empty text.
std::string CBasketPL::GetCellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_lines.size()) || !m_lines[static_cast<size_t>(row)])
    return {};
  const BasketItem &line = *m_lines[static_cast<size_t>(row)];
  const Security *security = line.GetSecurity();
  const BasketLineFigures &f = line.GetFigures();
  // Without a security a quote cell stays empty instead of showing a zero price. The arguments are
  // evaluated before this check, which is why the calls test the pointer as well.
  const auto quote = [&](double value) { return security ? BasketPLPrice4(value) : std::string(); };
  // A line without a security or without a currency is treated as traded in US dollars.
  const std::string currency = security && !security->GetCurrency().empty() ? security->GetCurrency() : "USD";
  switch (column) {
  case kColSymbol:
    return line.GetSymbol();
  case kColLast:
    return quote(security ? security->GetLast() : 0);
  case kColBid:
    return quote(security ? security->GetBid() : 0);
  case kColAsk:
    return quote(security ? security->GetAsk() : 0);
  case kColSize:
    return BasketPLSizeText(line);
  case kColVwap:
    return quote(security ? security->GetVwap() : 0);
  case kColBenchmark:
    return BasketPLPrice4(line.GetBenchmarkPrice());
  case kColTarget:
    return BasketPLWhole(line.GetTargetQuantity());
  case kColCommitted:
  case kColExecuted:
  case kColPending: {
    double key = 0;
    BasketPLKey(line, column, key);
    return dov::FormatPriceText(key);
  }
  case kColAvgPrice:
  case kColGain:
  case kColProjPL:
  case kColExecPL:
  case kColVsVwap:
  case kColUnexecValue: {
    double key = 0;
    BasketPLKey(line, column, key);
    // Only the shown value is turned into a gain. The sort key stays the slippage, as BasketPLKey
    // describes.
    if (column == kColGain)
      key = -key;
    return column == kColAvgPrice ? BasketPLPrice4(key) : BasketPLWhole(key);
  }
  case kColProjPLBase:
  case kColExecPLBase: {
    // The empty iterator is there to give both branches one type. It is not compared, because the
    // next line tests m_basket first.
    const auto found = m_basket ? m_basket->Rates().find(currency) : std::map<std::string, double>::const_iterator{};
    // Converts in two steps, line currency to dollars and dollars to the window's currency. A P&L
    // of 200 at 1.1 is 220 dollars, and at a window rate of 1.35 shows as 297. A missing rate
    // counts as 1 for dollars and 0 for other currencies, so such a cell shows zero.
    const double lineRate = m_basket && found != m_basket->Rates().end() ? found->second : (currency == "USD" ? 1 : 0);
    return BasketPLWhole(lineRate * (column == kColProjPLBase ? f.projectedPL : f.executedPL) * Rate());
  }
  case kColRate:
    return m_view.FormatRate(currency, m_currency.empty() ? "USD" : m_currency);
  case kColCurrency:
    return currency;
  default:
    return {};
  }
}

int CBasketPL::FindRow(const std::string &text, int start) const {
  return FindRowByPrefix(static_cast<int>(m_lines.size()), start, text,
                         [this](int row) { return m_lines[static_cast<size_t>(row)]->GetSymbol(); });
}

void CBasketPL::ShowIndexTotals(bool show) {
  plat::ControlSurface &s = Surface();
  for (const int id :
       {int(kIndexGroup), int(kAdjustedIndexGroup), int(kIndexFillCost), int(kIndexBenchmark), int(kIndexGain),
        int(kIndexProjectedPL), int(kIndexExecutedPL), int(kIndexExecValue), int(kIndexExecValueCaption),
        int(kIndexVersusVwap), int(kIndexLastValue), int(kIndexBidValue), int(kIndexAskValue), int(kIndexAdjFillCost),
        int(kIndexAdjLastValue), int(kIndexAdjBidValue), int(kIndexAdjAskValue), int(kAdjustedGroup)})
    s.Show(id, show);
}

// Writes the chosen weighting to the basket and shows the inputs it uses: divisor and base shares
// for price weighting, deltas for cap weighting, divisor and deltas for equal dollar. No selection
// counts as no weighting.
void CBasketPL::OnBasketTypeChanged() {
  if (!m_basket)
    return;
  plat::ControlSurface &s = Surface();
  static constexpr int kTypes[] = {kWeightingNone, kCapWeighted, kPriceWeighted, kEqualDollarWeighted};
  const int pick = s.GetCurSel(kType);
  const int type = pick >= 0 && pick < 4 ? kTypes[pick] : kWeightingNone;
  m_basket->SetWeighting(type);
  const bool divisor = type == kPriceWeighted || type == kEqualDollarWeighted;
  const bool deltas = type == kCapWeighted || type == kEqualDollarWeighted;
  const bool baseShares = type == kPriceWeighted;
  // Filling the edits is not the user typing.
  m_filling = true;
  s.Show(kDivisor, divisor);
  s.Show(kDivisorCaption, divisor);
  s.Show(kDeltas, deltas);
  s.Show(kDeltasCaption, deltas);
  s.Show(kBaseShares, baseShares);
  s.Show(kBaseSharesCaption, baseShares);
  if (divisor)
    s.SetText(kDivisor, fmt::sprintf("%f", m_basket->GetDivisor()));
  if (deltas)
    s.SetText(kDeltas, fmt::sprintf("%f", m_basket->GetDelta()));
  if (baseShares)
    s.SetText(kBaseShares, fmt::sprintf("%f", m_basket->GetBaseShares()));
  m_filling = false;
  if (type == kPriceWeighted)
    s.SetFocus(kDivisor);
  else if (deltas)
    s.SetFocus(kDeltas);
  ShowIndexTotals(type != kWeightingNone);
  const bool underlying = type != kWeightingNone && !m_basket->GetUnderlying().empty();
  s.Show(kUnderlyingText, underlying);
  // A first setting by weighting and underlying. UpdateFigures below decides again and hides the
  // picture if the tick is unknown.
  s.Show(kUnderlyingTick, underlying);
  UpdateFigures();
  RefreshFillAdjustmentRates();
}

// Takes a typed number into the basket and refreshes. Edits made by OnBasketTypeChanged are
// ignored through m_filling.
void CBasketPL::OnEditChanged(int edit) {
  if (!m_basket || m_filling || !HasSurface())
    return;
  const std::string text = Surface().GetText(edit);
  const char *field = edit == kDivisor ? "Divisor" : edit == kDeltas ? "Deltas" : "Base Shrs";
  // A longer text is refused whole: cut short it would be another number.
  if (text.size() > 31) {
    BugOutLog(2, kBasketPLSource, __LINE__, "CBasketPL: %s of %zu characters refused", field, text.size());
    return;
  }
  const dov::NumberOr<double> read = ReadBasketNumber(text, field);
  // A text that is no number (or a half-typed one) leaves the basket as it
  // is.
  if (!read.ok()) {
    BugOutLog(2, kBasketPLSource, __LINE__, "CBasketPL: %s", read.error().Describe().c_str());
    return;
  }
  const double value = read.value();
  const int type = m_basket->GetWeighting();
  // A number is stored just when the present weighting uses that field. Otherwise it is dropped,
  // though the figures are still refreshed.
  if (edit == kDivisor && (type == kPriceWeighted || type == kEqualDollarWeighted))
    m_basket->SetDivisor(value);
  else if (edit == kDeltas && (type == kCapWeighted || type == kEqualDollarWeighted))
    m_basket->SetDelta(value);
  else if (edit == kBaseShares && type == kPriceWeighted)
    m_basket->SetBaseShares(value);
  UpdateFigures();
  RefreshFillAdjustmentRates();
}

void CBasketPL::RefreshFillAdjustmentRates() {
  // Asking subscribes the rates the adjusted figures will need.
  if (m_basket)
    for (const FillAdjustment &adjustment : m_basket->GetFillAdjustments())
      m_view.CurrencyRate(adjustment.currency, "USD");
}

void CBasketPL::OnAdjFillCost() {
  if (!m_basket)
    return;
  // Brings the figures up to date before the adjustments are edited. The refresh at the end shows
  // the effect of the edit.
  UpdateFigures();
  if (!m_view.EditFillAdjustments(*m_basket))
    return;
  // A failed write is logged and no more: the adjustments stay in the basket and the window goes
  // on to show them.
  if (m_basket->SaveBenchFile() != 0)
    BugOutLog(1, kBasketPLSource, __LINE__, "CBasketPL::OnAdjFillCost() the bench file of '%s' was not written",
              m_basket->GetName().c_str());
  UpdateFigures();
}

// Takes the totals from the window's own fields, so the printout matches the screen as of the last
// refresh. An empty field prints as "0.00". The doubled ampersands are not a format escape and
// remain doubled in the returned text.
std::string CBasketPL::PrintHeading() const {
  if (!m_basket || !HasSurface())
    return {};
  const plat::ControlSurface &s = Surface();
  const auto field = [&](int id) {
    const std::string text = s.GetText(id);
    return text.empty() ? std::string("0.00") : text;
  };
  const Basket &b = *m_basket;
  return fmt::sprintf("Branch=%s,  Station_ID=%s,  Basket_ID=%s,  Customer=%s", b.GetBranch(), b.GetStationId(),
                      b.GetBasketId(), b.GetCustomer()) +
         (BasketPLSellCode(b.GetSideCode()) ? "          Sell Basket\r\n\r\n" : "          Buy Basket\r\n\r\n") +
         fmt::sprintf("Total Fill Cost : %s    Total Adj Fill Cost : %s    Total Benchmark Val : %s\r\n",
                      field(kFillCost), field(kAdjFillCost), field(kBenchmarkValue)) +
         fmt::sprintf("Total Gain : %s    Total Proj P&&L : %s    Total Exec P&&L : %s    Total Exec Value : %s    "
                      "Total Vs Vwap : %s \r\n",
                      field(kGain), field(kProjectedPL), field(kExecutedPL), field(kExecValue), field(kVersusVwap)) +
         fmt::sprintf("Index Fill Cost : %s    Index Adj Fill Cost : %s    Index Benchmark Val : %s \r\n",
                      field(kIndexFillCost), field(kIndexAdjFillCost), field(kIndexBenchmark)) +
         fmt::sprintf("Index Gain : %s    Index Proj P&&L : %s    Index Exec P&&L : %s    Index Exec Value : %s    "
                      "Index Vs Vwap : %s \r\n",
                      field(kIndexGain), field(kIndexProjectedPL), field(kIndexExecutedPL), field(kIndexExecValue),
                      field(kIndexVersusVwap));
}

void CBasketPL::OnPrint() {
  if (!m_basket || m_lines.empty())
    return;
  plat::SystemTime now;
  plat::GetLocalTime(now);
  // The job borrows the list and asks it for cells through PrintCellText. Both outlive the Print
  // call.
  CListCtrlPrint job(Services(), GetSafeHwnd());
  job.m_strJobName = TitleOf(*m_basket);
  job.m_pList = &m_list;
  job.m_strTitle = PrintHeading();
  job.m_strFooter = FormatBasketPLStamp(now) + kBasketPLPrintNote;
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
  Surface().SetFocus(kType);
}

void CBasketPL::OnCopy() {
  if (m_lines.empty()) {
    MessageBox(kNoLinesToCopy, m_basket ? TitleOf(*m_basket) : std::string("Basket P&L"), plat::kMbIconError);
    return;
  }
  std::string text = kBasketPLCopyHeader;
  for (int row = 0; row < static_cast<int>(m_lines.size()); ++row) {
    // Cells go out by column number, whatever order the user dragged the columns into, so they
    // stay under the fixed names of the header. Tabs separate the 17 cells and a line break ends
    // the row; empty cells keep their tab.
    for (int column = 0; column < kBasketPLCopiedCells; ++column) {
      text += GetCellText(row, column);
      text += column + 1 < kBasketPLCopiedCells ? '\t' : '\n';
    }
  }
  if (!Services().clipboard().SetText(text))
    BugOutLog(1, kBasketPLSource, __LINE__, "CBasketPL::OnCopy() the clipboard took nothing");
}

bool CBasketPL::PreTranslateMessage(const plat::KeyMessage &message) {
  // Handled ahead of the dialog's own key processing. Returning true marks the keystroke as used
  // up.
  if (plat::IsCopyKeystroke(message, Services().keyboard())) {
    OnCopy();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

void CBasketPL::OnCancel() {
  // Skips the saving once LetGo has run. The steps need the window and its list, so they come
  // before DestroyWindow.
  if (!m_closed) {
    // A bench file written before keeps the figures the window changed.
    if (m_basket && !m_basket->GetBenchFilePath().empty() && m_basket->GetSaveTime() != 0)
      m_basket->SaveBenchFile();
    SaveWindowPlacement(kSection);
    // Puts back the neutral "(Base)" captions, so that the header call below finds the table's
    // names and not this window's currency.
    SetHeaderCaption(kColProjPLBase, kBasketPLColumns[kColProjPLBase].header);
    SetHeaderCaption(kColExecPLBase, kBasketPLColumns[kColExecPLBase].header);
    m_list.OnHeaderReleaseCapture();
  }
  DestroyWindow();
}

void CBasketPL::OnDestroy() {
  // Runs before the base class, while the window handle that Unadvise needs is still there.
  LetGo();
  CSizingDialog::OnDestroy();
}

void CBasketPL::PostNcDestroy() {
  // Usually finds the work done by OnDestroy. It has to precede the base call, because a
  // self-deleting window may be gone after it.
  LetGo();
  CSizingDialog::PostNcDestroy();
}

// Printing goes by the columns' places on screen, so a place is turned into a column number here.
// With the order 2, 0, 1 the first printed column is number 2. A place beyond the order array is
// used as the number itself.
std::string CBasketPL::LineRows::PrintCellText(int row, int column) const {
  const std::vector<int> order = GetHeaderCtrl().GetOrderArray();
  if (column < 0 || column >= GetColumnCount())
    return {};
  const int shown = column < static_cast<int>(order.size()) ? order[static_cast<size_t>(column)] : column;
  return CellText(row, shown);
}

// The view is required and its absence returns false. The open-window list is optional: without it
// the window opens but is not entered anywhere.
bool CBasketPL::Open(const WindowContext &context, Basket &basket) {
  BasketPLView *view = context.Find<BasketPLView>();
  if (!view)
    return false;
  return Open(context.services, *view, basket, context.Find<BasketMoneyWindows>());
}

bool CBasketPL::Open(plat::WindowServices &services, BasketPLView &view, Basket &basket, BasketMoneyWindows *open) {
  plat::WindowRegistry &windows = services.windows();
  // One window per title: a second request brings the first window forward and counts as success.
  // Baskets with the same id, station and branch therefore share a window.
  if (const plat::WindowId shown = windows.FindByTitle(TitleOf(basket), true)) {
    windows.Show(shown, plat::kSwShow);
    windows.BringToTop(shown);
    return true;
  }
  // The empty currency makes the window take the view's base currency. It deletes itself when
  // closed, so no caller owns it.
  auto *window = new CBasketPL(services, view, &basket, {}, open);
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

namespace {

// Adapts the registry's generic call to Open. A null basket is logged and answered with a default
// answer.
WindowAnswer<> OpenBasketPLKind(WindowContext &context, Basket *const &basket) {
  if (!basket) {
    BugOutLog(1, kBasketPLSource, __LINE__, "CBasketPL: opened without a basket");
    return {};
  }
  return {.opened = CBasketPL::Open(context, *basket), .code = 0, .output = {}};
}

} // namespace

void RegisterBasketPLWindow(WindowKinds &kinds) {
  kinds.Add(kBasketPLKind, {.open = &OpenBasketPLKind, .needs = NeedsViews<BasketPLView, BasketMoneyWindows>()});
}

} // namespace qel
