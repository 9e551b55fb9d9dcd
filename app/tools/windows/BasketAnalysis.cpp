/*
 * Shows a basket template priced live: it builds a private basket from the template, registers for
 * its securities' quotes and lists the lines with money and index totals in a chosen currency.
 * Quote messages reach OnSecurityChanged, which redraws through UpdateDisplay or leaves the work
 * to the timer. Choosing a benchmark creates a second basket in the station's collection, and
 * Shown() then gives that one until Send hands it over. m_rows holds bare pointers to the lines of
 * the shown basket, so ClearRows must run when an open window switches baskets. OnDestroy gives up
 * the quote registrations and the window's place in the shared list.
 */
#include "app/tools/windows/BasketAnalysis.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/printf.h>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/CopyKey.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

constexpr const char *kAnalysisSource = "BasketAnalysis.cpp";
constexpr int kMaxDecimals = 10;
// File times count in units of 100 nanoseconds, so the two seconds are built from the per-second
// constant. OnSecurityChanged compares differences of such times with it.
constexpr plat::FileTime kAnalysisThrottle = 2 * plat::kFileTimePerSecond;
constexpr const char *kAnalysisCurrencies[] = {"AUD", "CAD", "CHF", "CNY", "EUR", "GBP",
                                               "JPY", "MXN", "RUB", "USD", "ZAR"};

struct AnalysisColumn {
  const char *header;
  int width;
  int format;
};
// The entries must stand in the order of the column constants, because the position in this table
// becomes the column number that GetCellText and Compare switch on.
constexpr AnalysisColumn kAnalysisColumns[CBasketAnalysis::kColumnCount] = {
    {"Symbol", 70, plat::kHdfCenter}, {"Quantity", 80, plat::kHdfRight}, {"Last", 85, plat::kHdfRight},
    {"Bid", 85, plat::kHdfRight},     {"Ask", 85, plat::kHdfRight},      {"Bench", 85, plat::kHdfRight},
    {"Size", 100, plat::kHdfLeft},    {"Remarks", 1000, plat::kHdfLeft},
};

const char *AnalysisWeightingText(int32_t weighting) {
  switch (weighting) {
  case kWeightingNone:
    return "Portfolio";
  case kCapWeighted:
    return "CAP Weighted";
  case kPriceWeighted:
    return "Price Weighted";
  case kEqualDollarWeighted:
    return "Equal Dollar Weighted";
  default:
    return "Unspecified";
  }
}

// Bid size and ask size as one text, for example 5x12. Compare sorts on this same text.
std::string AnalysisSizeText(const Security &security) {
  return fmt::sprintf("%ldx%ld", static_cast<long>(security.GetBidSize()), static_cast<long>(security.GetAskSize()));
}

int AnalysisCompareBytes(const std::string &a, const std::string &b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <class T> int AnalysisCompareValues(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

} // namespace

// The title is built from the member m_templateName, as the parameter has been moved from by then.
// This relies on m_templateName being declared before m_title, since members are initialised in
// the order of their declaration.
CBasketAnalysis::CBasketAnalysis(plat::WindowServices &services, BasketAnalysisView &view, std::string templateName,
                                 BasketMoneyWindows *open)
    : CSizingDialog(services, Template()), m_view(view), m_open(open), m_templateName(std::move(templateName)),
      m_title(kTitlePrefix + m_templateName), m_list(services, *this) {
  OnCommand(kBenchmark, [this] { OnBench(); });
  OnCommand(kSend, [this] { OnSend(); });
  OnCommand(kModify, [this] { OnModifyBasket(); });
  OnCommand(kIndexPosition, [this] { OnIndexPosition(); });
  OnCommand(kShowSymbols, [this] { OnShowSymbols(); });
  OnCommand(kRefresh, [this] {
    if (HasSurface())
      Surface().Invalidate();
  });
  OnCommand(kCopy, [this] { OnCopy(); });
  OnCommand(kSetFont, [this] { OnSetFont(); });
  OnCommand(kPrint, [this] { OnPrint(); });
  OnCommand(
      kCurrency, [this] { OnCurrencyChosen(); }, plat::kCbnSelChange);
  // Advise registers the window with the securities; their changes arrive here as messages.
  OnMessage(kMsgQuoteChanged, [this](plat::WParam, plat::LParam) -> plat::LResult {
    OnSecurityChanged();
    return 0;
  });
  OnMessage(kWmOwnerSort, [this](plat::WParam wparam, plat::LParam lparam) -> plat::LResult {
    SortBy(static_cast<int>(wparam), lparam != 0);
    return 0;
  });
  // After a scroll the remembered page no longer tells which rows are visible. A page size of 0
  // means unknown, and UpdateRow then repaints for any row until OnPageShown reports the new page.
  const auto viewChanged = [this](plat::WParam, plat::LParam) -> plat::LResult {
    m_rowsPerPage = 0;
    return 0;
  };
  OnMessage(kWmListVScroll, viewChanged);
  OnMessage(kWmListWheel, viewChanged);
  if (m_open)
    m_open->m_analyses.push_back(this);
}

CBasketAnalysis::~CBasketAnalysis() {
  if (m_open)
    std::erase(m_open->m_analyses, this);
  // After a normal close OnDestroy has already unregistered and cleared the flag, so this covers a
  // window that goes without having passed through there.
  if (m_registered)
    Unregister();
}

// The benchmarked basket takes the place of the private one as soon as it exists. The result is
// null when the template was not found.
Basket *CBasketAnalysis::Shown() const { return m_benchmarked ? m_benchmarked : m_analysis.get(); }

bool CBasketAnalysis::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetTitle(m_title);
  s.SetIcon(4);
  for (const int id : {int(kStatsGroup), int(kMoneyGroup), int(kIndexGroup)})
    s.SetTextColor(id, 0xFF0000);
  s.SetFont(kUnderlyingText,
            plat::FontSpec{.face = "MS Sans Serif", .height = plat::PointFontPixels(80), .bold = true});
  SizingHeader().AddControl(kLinesGroup, 0, 100, 0, 100);
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  SizingHeader().AddControl(kNote, 0, 100, 100, 100);

  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  m_list.m_bParentSorts = true;
  m_list.m_nSortColumn = 0;
  m_list.EnableColumnLayout(kLayout);
  for (const AnalysisColumn &column : kAnalysisColumns)
    m_list.m_pLayout->AddColumn(column.header, column.width, column.format);
  m_list.CreateColumns();
  // The saved layout may hold a sort column, but it is taken over only if this table has such a
  // column; otherwise the sort members keep their initial values.
  if (m_list.m_pLayout->m_nSortColumn[0] >= 0 && m_list.m_pLayout->m_nSortColumn[0] < kColumnCount) {
    m_sortColumn = m_list.m_pLayout->m_nSortColumn[0];
    m_ascending = m_list.m_pLayout->m_bSortAscending[0];
  }
  s.AttachList(kList, &m_list);
  m_font = ReadWindowFont();
  ApplyFont();
  for (const char *currency : kAnalysisCurrencies)
    s.AddString(kCurrency, currency);

  // The decimals of the adjusted figures; a stored value no formatter
  // takes is refused for the default.
  const std::string decimals = dov::GetIniString("Basket", "DecimalPlaces", "2");
  // A text such as "12" or "two" is refused and logged, and m_decimals keeps its initial value.
  if (const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(decimals, "DecimalPlaces", 0, kMaxDecimals))
    m_decimals = *read;
  else
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis: \"DecimalPlaces\" '%s' refused (0 to %d), 2 used",
              decimals.c_str(), kMaxDecimals);
  // The basket is built after the list has its columns and sort order, because building it already
  // fills the rows in that order. Without a template the window still opens, with m_analysis null,
  // and the handlers check for that.
  if (!m_templateName.empty())
    if (const std::shared_ptr<const BasketTemplate> found = m_view.FindTemplate(m_templateName))
      BuildAnalysisBasket(*found);

  s.SetCheck(kShowSymbols, dov::GetIniInt(kSection, "ShowUnderlying", 1) != 0 ? 1 : 0);
  OnShowSymbols();
  s.SetFont(kNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  // The currency field can be padded with blanks, so "CAD  " is cut to "CAD". If nothing is left,
  // the station's base currency is used.
  std::string currency = m_analysis ? m_analysis->GetCurrency() : std::string();
  while (!currency.empty() && currency.back() == ' ')
    currency.pop_back();
  if (currency.empty())
    currency = m_view.BaseCurrency();
  OnBaseCurrencyChanged(currency, false);
  LoadWindowPlacement(kPlacementSection);
  SetTimer(kTimer, kTimerPeriodMs);
  m_rowsPerPage = 0;
  // OnShowSymbols above marks the placement as changed, and loading it can resize the window as
  // well. Clearing the flag last keeps the mere opening from counting as a move by the user.
  m_placementChanged = false;
  return true;
}

void CBasketAnalysis::BuildAnalysisBasket(const BasketTemplate &t) {
  // The window keeps the basket itself: it never enters the collection, so
  // no release can file it, number it or delete a bench file for it.
  m_analysis = std::make_unique<Basket>(m_view.ServicesForBaskets(), nullptr);
  Basket &b = *m_analysis;
  b.SetStationId(m_view.StationId());
  b.SetBranch(m_view.Branch());
  b.SetBasketDate(LocalDateNumber());
  b.SetBasketName(t.m_name);
  b.SetCustomer(t.m_customer);
  b.SetCurrency(t.m_currency);
  b.SetDelta(t.m_delta);
  b.SetDescription(t.m_description);
  b.SetDivisor(t.m_divisor);
  b.SetBaseShares(t.m_baseShares);
  b.SetUnderlying(t.m_underlying);
  b.SetWeighting(t.m_weighting);
  b.SetTemplate(m_view.FindTemplate(m_templateName));
  // One share of the basket, so the quantities and totals shown are those of a single unit of the
  // template.
  b.SetShares(1);
  b.SetOriginatedHere(true);
  for (const BasketTemplateItem &item : t.m_items)
    b.AddItem(item.symbol, item.quantity);
  for (const FillAdjustment &adjustment : t.m_fillAdjustments)
    b.AddFillAdjustment(adjustment);
  b.SetSideCode(0);
  // Subscribing comes after the items are added, since it works on the lines the basket holds by
  // then.
  if (Securities *securities = m_view.BasketSecurities())
    b.Subscribe(*securities);
  // The display is filled before the window registers, because UpdateRow looks up the security of
  // a line that has none yet. In the reverse order such a line would be skipped below and its
  // quotes would not reach the window.
  UpdateDisplay();
  for (const auto &[symbol, line] : b.Items())
    if (Security *security = line->GetSecurity())
      security->Advise(GetSafeHwnd(), 0);
  if (Security *underlying = b.GetUnderlyingSecurity())
    underlying->Advise(GetSafeHwnd(), 0);
  m_registered = true;
}

// Undoes the registrations of BuildAnalysisBasket over the same lines and the same underlying.
// They were made for m_analysis alone, so a benchmarked basket needs nothing here. The window
// handle must still be valid, as it identifies the registration.
void CBasketAnalysis::Unregister() {
  m_registered = false;
  if (!m_analysis)
    return;
  for (const auto &[symbol, line] : m_analysis->Items())
    if (Security *security = line->GetSecurity())
      security->Unadvise(GetSafeHwnd(), 0);
  if (Security *underlying = m_analysis->GetUnderlyingSecurity())
    underlying->Unadvise(GetSafeHwnd(), 0);
}

// The factor from US dollars to the chosen currency, by which the money and index figures are
// multiplied. No currency or USD gives 1. A rate that is infinite or not a number becomes 0, so
// the totals read as zero instead of showing nonsense.
double CBasketAnalysis::Rate() const {
  if (m_currency.empty() || m_currency == "USD")
    return 1;
  const double rate = m_view.CurrencyRate("USD", m_currency);
  return std::isfinite(rate) ? rate : 0;
}

// Takes over a currency, selects it in the list and rewrites the note. With refresh set it also
// recalculates and redraws at once, which takes care of any pending refresh, and stores a changed
// placement. OnInitDialog passes false, as its placement is not loaded yet.
void CBasketAnalysis::OnBaseCurrencyChanged(const std::string &given, bool refresh) {
  // Currency codes are capitals: "usd" is US dollars, not a code without
  // a rate.
  std::string currency = given;
  for (char &c : currency)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  m_currency = currency;
  if (HasSurface()) {
    plat::ControlSurface &s = Surface();
    // Compares without regard to case and only over the length of the currency, so the first entry
    // that begins with it is selected. A currency missing from the list leaves the selection alone
    // but is still used for the rate.
    const auto begins = [&currency](const std::string &entry) {
      return entry.size() >= currency.size() &&
             std::equal(currency.begin(), currency.end(), entry.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
             });
    };
    for (int i = 0, n = s.GetCount(kCurrency); i < n; ++i)
      if (begins(s.GetItemText(kCurrency, i))) {
        if (s.GetCurSel(kCurrency) != i)
          s.SetCurSel(kCurrency, i);
        break;
      }
    s.SetText(kNote, "Positions expressed in currency of trade, totals in " + currency +
                         ", except where noted.  Go to Help | About Currency on the main window for more on "
                         "currency and exchange rates.");
  }
  if (!refresh)
    return;
  m_refreshPending = false;
  UpdateDisplay();
  SaveIfPlaced();
}

void CBasketAnalysis::SaveIfPlaced() {
  if (!m_placementChanged)
    return;
  SaveWindowPlacement(kPlacementSection);
  m_placementChanged = false;
}

// Recalculates the shown basket and brings the totals, the underlying and the rows up to date. The
// totals must be recalculated first, because ShowStatistics only reads them. Nothing happens while
// the window closes, without a basket or before the surface exists.
void CBasketAnalysis::UpdateDisplay() {
  Basket *shown = Shown();
  if (m_closing || !shown || !HasSurface())
    return;
  shown->Recalculate();
  shown->CalculateIndexValues();
  ShowStatistics(*shown);
  ShowUnderlying();
  // Redrawing is off during the loop, so the many row updates end in one repaint of the list
  // instead of one for each line.
  m_list.SetRedraw(false);
  for (size_t i = 0; i < shown->GetItemCount(); ++i)
    if (BasketItem *line = shown->GetItem(i))
      UpdateRow(*line);
  m_list.SetRedraw(true);
}

void CBasketAnalysis::ShowStatistics(const Basket &b) {
  plat::ControlSurface &s = Surface();
  const BasketTotals &t = b.Totals();
  const double r = Rate();
  // The share of the target already committed, in percent: 250 of 1000 gives 25.00. An empty
  // target gives 0 instead of a division by zero.
  const double sent = t.targetQuantity == 0 ? 0 : t.committedQuantity / t.targetQuantity * 100;
  s.SetText(kName, fmt::sprintf("%s %s %s %s (%.2f%% prev. sent)", dov::FormatYyyymmdd(b.GetBasketDate()),
                                b.GetBranch(), b.GetStationId(), b.GetBasketId(), sent));
  s.SetText(kDescription, b.GetDescription());
  s.SetText(kDivisor, dov::FormatPriceText(b.GetDivisor()));
  s.SetText(kDeltas, dov::FormatWholeNumber(b.GetDelta(), false));
  s.SetText(kType, AnalysisWeightingText(b.GetWeighting()));
  s.SetText(kIssues, std::to_string(b.GetItemCount()));
  s.SetText(kShares, dov::FormatPriceText(t.targetQuantity));

  const auto adjusted = [this](double value) { return dov::FormatDecimal(value, m_decimals, true, false); };
  struct Row {
    int plain, adjustment, adjustedId;
    double value, adjustedValue;
  };
  // Each figure fills three controls: the plain value, the fill adjustment and the adjusted value.
  // With a value of 1000, an adjusted value of 1010 and a rate of 1.5 they show 1500, 15 and 1515.
  // The adjustment is a difference of unrounded values, so after rounding the three may not add up
  // to the last digit.
  const Row rows[] = {
      {kBidMoney, kBidMoneyAdjustment, kBidMoneyAdjusted, t.bidValue, t.adjustedBidValue},
      {kAskMoney, kAskMoneyAdjustment, kAskMoneyAdjusted, t.askValue, t.adjustedAskValue},
      {kLastMoney, kLastMoneyAdjustment, kLastMoneyAdjusted, t.lastValue, t.adjustedLastValue},
      {kBidIndex, kBidIndexAdjustment, kBidIndexAdjusted, t.bidIndex, t.adjustedBidIndex},
      {kAskIndex, kAskIndexAdjustment, kAskIndexAdjusted, t.askIndex, t.adjustedAskIndex},
      {kLastIndex, kLastIndexAdjustment, kLastIndexAdjusted, t.lastIndex, t.adjustedLastIndex},
  };
  for (const Row &row : rows) {
    s.SetText(row.plain, dov::FormatPriceText(row.value * r));
    s.SetText(row.adjustment, adjusted((row.adjustedValue - row.value) * r));
    s.SetText(row.adjustedId, adjusted(row.adjustedValue * r));
  }
  s.SetText(kMoneyBenchmark, dov::FormatWholeNumber(t.money.benchmarkTarget * r, true));
  s.SetText(kIndexBenchmark, dov::FormatPrice4(t.index.benchmarkTarget * r, true));
}

// Reads the private basket even when a benchmarked one is shown, because the window is registered
// for that basket's underlying. The controls are enabled only for a weighted basket that names an
// underlying.
void CBasketAnalysis::ShowUnderlying() {
  plat::ControlSurface &s = Surface();
  const Basket *b = m_analysis.get();
  const bool enabled = b && b->GetWeighting() != kWeightingNone && !b->GetUnderlying().empty();
  for (const int id : {int(kUnderlyingLabel), int(kUnderlyingTick), int(kUnderlyingText)})
    s.Enable(id, enabled);
  const Security *underlying = b ? b->GetUnderlyingSecurity() : nullptr;
  if (!underlying)
    return;
  const int tick = underlying->GetTickDirection();
  // The tick control is shown only for directions 0 to 2; any other value hides it.
  s.Show(kUnderlyingTick, tick >= 0 && tick <= 2);
  s.SetText(kUnderlyingText, dov::FormatPriceText(underlying->GetLast()) + "  " + underlying->FormatNetChangeText());
  const double change = underlying->GetNetChange();
  // The text colour follows the sign of the net change, and an unchanged price goes back to 0.
  s.SetTextColor(kUnderlyingText, change > 0 ? 0xFF0000 : (change < 0 ? 0x0000FF : 0));
}

// Makes sure the line has a row and a security, then asks for a repaint. A known line keeps its
// position even if its new values would sort elsewhere; the order is renewed by SortBy alone.
void CBasketAnalysis::UpdateRow(BasketItem &line) {
  auto found = std::find(m_rows.begin(), m_rows.end(), &line);
  if (found == m_rows.end()) {
    auto at = m_rows.begin();
    // A new line is inserted where the current sort puts it, ahead of rows that compare equal.
    // Without a valid sort column it goes to the front.
    if (m_sortColumn >= 0 && m_sortColumn < kColumnCount)
      at = std::lower_bound(m_rows.begin(), m_rows.end(), &line,
                            [this](const BasketItem *row, const BasketItem *added) { return Before(*row, *added); });
    found = m_rows.insert(at, &line);
  }
  if (!line.GetSecurity())
    if (Securities *securities = m_view.BasketSecurities())
      line.SetSecurity(securities->FindOrAdd(line.GetSymbol(), m_title.c_str(), 0, false));
  const int row = static_cast<int>(found - m_rows.begin());
  // A row below the visible page needs no repaint. With top row 10 and 20 rows to a page, row 30
  // still repaints and row 31 does not; the extra row allows for one that is partly visible.
  if (m_rowsPerPage > 0 && row > m_topRow + m_rowsPerPage)
    return;
  m_list.Invalidate();
}

// Must run when the shown basket is replaced, since the rows point into the old one. The next
// UpdateDisplay inserts the lines of the new basket.
void CBasketAnalysis::ClearRows() {
  m_rows.clear();
  m_list.Invalidate();
}

// Supplies the text for the screen, for copying and for printing, and takes the column by its
// position in kAnalysisColumns. A row out of range gives an empty text, so a stale row number from
// the list does no harm.
std::string CBasketAnalysis::GetCellText(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size()))
    return {};
  const BasketItem &line = *m_rows[static_cast<size_t>(row)];
  const Security *security = line.GetSecurity();
  switch (column) {
  case kSymbolColumn:
    return line.GetSymbol();
  case kQuantityColumn:
    return dov::FormatPriceText(line.GetTargetQuantity());
  case kBenchColumn:
    return dov::FormatPrice4(line.GetBenchmarkPrice(), false);
  default:
    break;
  }
  // The columns above come from the line itself. Those below need quotes and stay empty while the
  // line has no security.
  if (!security)
    return {};
  switch (column) {
  case kLastColumn:
    return dov::FormatPrice4(security->GetLast(), false);
  case kBidColumn:
    return dov::FormatPrice4(security->GetBid(), false);
  case kAskColumn:
    return dov::FormatPrice4(security->GetAsk(), false);
  case kSizeColumn:
    return AnalysisSizeText(*security);
  case kRemarksColumn:
    return security->GetRemarks();
  default:
    return {};
  }
}

// Gives a negative, zero or positive result for the ascending order; Before applies the direction.
// If either security is missing, the price columns compare as equal, while the text columns take
// the missing one as empty.
int CBasketAnalysis::Compare(const BasketItem &a, const BasketItem &b, int column) const {
  const Security *sa = a.GetSecurity();
  const Security *sb = b.GetSecurity();
  switch (column) {
  case kQuantityColumn:
    return AnalysisCompareValues(a.GetTargetQuantity(), b.GetTargetQuantity());
  case kLastColumn:
    return sa && sb ? AnalysisCompareValues(sa->GetLast(), sb->GetLast()) : 0;
  case kBidColumn:
    return sa && sb ? AnalysisCompareValues(sa->GetBid(), sb->GetBid()) : 0;
  case kAskColumn:
    return sa && sb ? AnalysisCompareValues(sa->GetAsk(), sb->GetAsk()) : 0;
  case kBenchColumn:
    return AnalysisCompareValues(a.GetBenchmarkPrice(), b.GetBenchmarkPrice());
  // Sizes are compared as text, character by character, so 1000x5 comes before 200x5.
  case kSizeColumn:
    return AnalysisCompareBytes(sa ? AnalysisSizeText(*sa) : std::string(), sb ? AnalysisSizeText(*sb) : std::string());
  case kRemarksColumn:
    return AnalysisCompareBytes(sa ? sa->GetRemarks().substr(0, 511) : std::string(),
                                sb ? sb->GetRemarks().substr(0, 511) : std::string());
  default:
    return AnalysisCompareBytes(a.GetSymbol(), b.GetSymbol());
  }
}

// Equal lines are not before each other in either direction, as the standard sort and lower_bound
// require. That is why descending tests for c > 0 and does not negate the ascending result.
bool CBasketAnalysis::Before(const BasketItem &a, const BasketItem &b) const {
  const int c = Compare(a, b, m_sortColumn);
  return m_ascending ? c < 0 : c > 0;
}

void CBasketAnalysis::SortBy(int column, bool ascending) {
  if (column < 0 || column >= kColumnCount)
    return;
  m_sortColumn = column;
  m_ascending = ascending;
  // The stable sort keeps the previous order among equal rows: sorting by symbol and then by
  // quantity leaves lines of the same quantity in symbol order.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [this](const BasketItem *a, const BasketItem *b) { return Before(*a, *b); });
  m_list.Invalidate();
}

int CBasketAnalysis::FindRow(const std::string &text, int start) const {
  return FindRowByPrefix(static_cast<int>(m_rows.size()), start, text,
                         [this](int row) { return m_rows[static_cast<size_t>(row)]->GetSymbol(); });
}

// Limits the redraws caused by quotes. With the last redraw at 0 seconds, a change at 1.5 seconds
// is only marked as pending and left to the timer, while one at 2.1 seconds redraws at once.
void CBasketAnalysis::OnSecurityChanged() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // With the shared BasketMoneyWindows the time applies to all analysis windows together, so a
  // redraw in one holds back the others. Without it the window keeps its own time.
  plat::FileTime &last = m_open ? m_open->m_lastAnalysisRefresh : m_lastRefresh;
  if (now - last <= kAnalysisThrottle) {
    m_refreshPending = true;
    return;
  }
  UpdateDisplay();
  last = now;
}

// Catches up on the changes that OnSecurityChanged put off, so the last quote before a quiet spell
// is still shown. Several postponed changes lead to one redraw.
void CBasketAnalysis::OnTimerStep() {
  if (!m_refreshPending)
    return;
  m_refreshPending = false;
  UpdateDisplay();
  SaveIfPlaced();
}

void CBasketAnalysis::OnTimer(uintptr_t id) {
  if (id == kTimer)
    OnTimerStep();
}

void CBasketAnalysis::OnBench() {
  if (!m_analysis)
    return;
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = kFromBid, .label = "From Bid Prices"},
      {.id = kFromAsk, .label = "From Ask Prices"},
      {.id = kFromLast, .label = "From Last Prices"},
      {.id = kFromPreviousClose, .label = "From Prev Day's Close Prices"},
      {.id = kFromMidpoint, .label = "From Midpoint"},
  };
  // A menu closed without a choice ends in the default case of OnBenchChoice, which logs it and
  // changes nothing.
  OnBenchChoice(Services().menus().TrackPopupMenu(menu, 0, 0, GetSafeHwnd()));
}

// Sets the benchmark prices from the chosen source and stores them. The first choice creates the
// benchmarked basket; a later one finds it in m_benchmarked and only sets new prices, so trying
// several sources uses up one basket id.
void CBasketAnalysis::OnBenchChoice(int command) {
  if (!m_analysis)
    return;
  int kind = 0;
  switch (command) {
  case kFromBid:
    kind = 2;
    break;
  case kFromAsk:
    kind = 3;
    break;
  case kFromLast:
    kind = 4;
    break;
  case kFromPreviousClose:
    kind = 5;
    break;
  case kFromMidpoint:
    kind = 6;
    break;
  default:
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis[%s]::OnBench() called but no benchmark selection. (%d)",
              m_analysis->GetName().c_str(), command);
    return;
  }
  if (!m_benchmarked) {
    // The template is looked up again, as it may have been changed or removed since the window
    // opened. Without it or the collection the window goes on showing the private basket.
    const std::shared_ptr<const BasketTemplate> found = m_view.FindTemplate(m_templateName);
    BasketCollection *collection = m_view.Collection();
    if (!found || !collection)
      return;
    Basket *made = collection->CreateFromTemplate(found, m_view.Branch(), m_view.StationId(), 1);
    if (!made) {
      BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis[%s]::OnBench() no basket id left for the day",
                m_analysis->GetName().c_str());
      return;
    }
    made->SetOriginatedHere(true);
    made->SetAnalysisOnly(true);
    // The window's own reference, which keeps the basket alive while m_benchmarked points to it.
    // SendNow releases it after the hand-over.
    made->AddRef();
    m_benchmarked = made;
    // The rows still point to the lines of the private basket, and UpdateDisplay below fills them
    // from the new one.
    ClearRows();
  }
  m_benchmarked->SetBenchmarks(kind);
  // The collection writes the file under the basket's own checked key.
  if (const int error = m_benchmarked->SaveBenchFile(); error != 0)
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis[%s]::OnBench() bench file not written (%d)",
              m_analysis->GetName().c_str(), error);
  UpdateDisplay();
}

// Runs one send at a time. The button is disabled and m_sending set for the whole send, because
// SendNow can open a message box and other windows, during which another click may arrive.
void CBasketAnalysis::OnSend() {
  if (!m_analysis)
    return;
  if (m_sending) {
    BugOutLog(2, kAnalysisSource, __LINE__, "CBasketAnalysis[%s]::OnSend() refused: a send is running",
              m_analysis->GetName().c_str());
    return;
  }
  m_sending = true;
  Surface().Enable(kSend, false);
  SendNow();
  m_sending = false;
  // The window may have been closed during the send; its controls are then left alone.
  if (!m_closing)
    Surface().Enable(kSend, true);
}

// Hands either the benchmarked basket or, without benchmarks, just the template to the station as
// the current choice and opens the ticket on it.
void CBasketAnalysis::SendNow() {
  if (m_benchmarked && m_benchmarked->HasBenchmarks()) {
    // The bench file is written again before the hand-over, so that it holds the prices the ticket
    // starts from.
    m_benchmarked->SaveBenchFile();
    m_view.MakeCurrent(m_benchmarked, nullptr);
    // A negative number of days stops the send with a message. The window then keeps its
    // benchmarked basket and its reference, so the user can send again.
    if (m_view.PreviousDaysToShow() < 0) {
      MessageBox(kNegativeDays, m_title, plat::kMbOk);
      return;
    }
    // The pointer is cleared and the rows dropped before the release, so that nothing in the
    // window refers to the basket any more. UpdateDisplay then shows the private basket again.
    Basket *handed = m_benchmarked;
    m_benchmarked = nullptr;
    ClearRows();
    UpdateDisplay();
    // The document's current basket holds its own reference now.
    handed->Release();
  } else {
    m_view.MakeCurrent(nullptr, m_analysis->GetTemplate());
  }
  m_view.OpenBasketTicket();
}

void CBasketAnalysis::OnModifyBasket() {
  if (m_analysis)
    m_view.ModifyTemplate(m_templateName);
  // The analysis closes once the template is opened for change, as its private basket was built
  // from the template as it stood before.
  OnCancel();
}

void CBasketAnalysis::OnIndexPosition() {
  m_view.ShowIndexPosition(m_analysis ? m_analysis->GetCustomer() : std::string());
}

// Shows or hides the lines and fits the window height to what is left. It runs on a click and once
// from OnInitDialog, after the stored setting has been put in the check box.
void CBasketAnalysis::OnShowSymbols() {
  plat::ControlSurface &s = Surface();
  const bool shown = s.GetCheck(kShowSymbols) != 0;
  s.SetText(kShowSymbols, std::string(shown ? "Hide" : "Show") + " Symbols");
  for (const int id : {int(kLinesGroup), int(kList), int(kNote)})
    s.Show(id, shown);
  const plat::Rect window = s.GetWindowRect();
  // The height the frame adds around the client area. With 30 of it, a statistics frame of 200 and
  // a lines group of 300, the window becomes 236 high without the symbols and 536 with them.
  const int caption = std::max(0, window.Height() - s.GetClientSize().cy);
  int height = caption + s.GetControlRect(kStatsFrame).Height() + 6;
  if (shown)
    height += s.GetControlRect(kLinesGroup).Height();
  s.MoveWindow({window.left, window.top, window.right, window.top + height});
  dov::WriteIniInt(kSection, "ShowUnderlying", shown ? 1 : 0);
  m_placementChanged = true;
}

void CBasketAnalysis::OnCurrencyChosen() {
  // Like the redraw time, this flag is shared among the analysis windows when they have a common
  // BasketMoneyWindows. A currency change that arrives while another is being handled is ignored.
  bool &choosing = m_open ? m_open->m_choosingCurrency : m_choosingCurrency;
  if (choosing)
    return;
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kCurrency);
  if (chosen < 0)
    return;
  choosing = true;
  OnBaseCurrencyChanged(s.GetItemText(kCurrency, chosen), true);
  choosing = false;
}

// Copies the rows in their current sort order, with tabs between the cells and a line feed after
// each row, so a spreadsheet can take them. The columns keep their fixed order, to match
// kCopyHeader, even if the user has moved them on screen.
void CBasketAnalysis::OnCopy() {
  if (m_rows.empty()) {
    MessageBox(kNoRows, m_title, plat::kMbIconError);
    return;
  }
  std::string text = kCopyHeader;
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
    for (int column = 0; column < kColumnCount; ++column) {
      if (column > 0)
        text += '\t';
      text += GetCellText(row, column);
    }
    text += '\n';
  }
  if (!Services().clipboard().SetText(text))
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis::OnCopy() the clipboard took nothing");
}

// Reads the stored font value by value; one that is missing or refused falls back to its default
// without affecting the others.
CBasketAnalysis::WindowFont CBasketAnalysis::ReadWindowFont() {
  WindowFont font;
  const std::string face = dov::GetIniString(kPlacementSection, "TypeFace", font.face);
  if (!face.empty())
    font.face = face.substr(0, 31);
  const auto number = [](const char *key, int fallback, int32_t low, int32_t high) {
    const std::string text = dov::GetIniString(kPlacementSection, key, std::to_string(fallback));
    if (const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(text, key, low, high))
      return static_cast<int>(*read);
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis: \"%s\" '%s' refused (%d to %d), %d used", key,
              text.c_str(), low, high, fallback);
    return fallback;
  };
  // The size is kept in tenths of a point, so 10 to 720 means 1 to 72 points, the same range
  // OnSetFont accepts.
  font.tenths = number("PointSize", font.tenths, 10, 720);
  // Anything from 1 to 1000 counts as bold, which admits a stored font weight as well as the plain
  // 1 that OnSetFont writes.
  font.bold = number("FontBold", 0, 0, 1000) > 0;
  font.italic = number("FontItalic", 0, 0, 1) != 0;
  return font;
}

void CBasketAnalysis::ApplyFont() {
  const plat::FontSpec chosen{.face = m_font.face,
                              .height = plat::PointFontPixels(m_font.tenths),
                              .bold = m_font.bold,
                              .italic = m_font.italic};
  plat::ControlSurface &s = Surface();
  // The underlying's text and the currency note keep fonts of their own.
  for (const plat::ControlTemplate &control : Template().controls)
    if (control.id > 0 && control.id != kUnderlyingText && control.id != kNote && s.HasControl(control.id))
      s.SetFont(control.id, chosen);
}

// Lets the user pick a font, stores it and applies it. A cancelled dialog or a refused size
// changes neither the window nor the settings.
void CBasketAnalysis::OnSetFont() {
  // The dialog works in whole points: a stored 85 tenths is offered as 8 and, once confirmed, is
  // kept as 80.
  plat::FontChoice choice{
      .face = m_font.face, .points = m_font.tenths / 10, .bold = m_font.bold, .italic = m_font.italic};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return;
  if (choice.points < 1 || choice.points > 72) {
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis::OnSetFont() %d points refused", choice.points);
    return;
  }
  if (!choice.face.empty())
    m_font.face = choice.face.substr(0, 31);
  m_font.tenths = choice.points * 10;
  m_font.bold = choice.bold;
  m_font.italic = choice.italic;
  dov::WriteIniString(kPlacementSection, "TypeFace", m_font.face);
  dov::WriteIniInt(kPlacementSection, "PointSize", m_font.tenths);
  dov::WriteIniInt(kPlacementSection, "FontBold", m_font.bold ? 1 : 0);
  dov::WriteIniInt(kPlacementSection, "FontItalic", m_font.italic ? 1 : 0);
  ApplyFont();
  Surface().Invalidate();
}

// Builds the heading from texts alone, without touching the window. An empty figure is printed as
// 0.00, an empty divisor or delta as None and an empty type as UNKNOWN.
std::string CBasketAnalysis::PrintHeading(const std::string &templateName, const std::string &bidIndex,
                                          const std::string &divisor, const std::string &askIndex,
                                          const std::string &deltas, const std::string &lastIndex,
                                          const std::string &type) {
  const auto orElse = [](const std::string &text, const char *empty) {
    return text.empty() ? std::string(empty) : text;
  };
  return fmt::sprintf("Basket Name = %s            \r\n\r\n", templateName) +
         fmt::sprintf("Bid Index Val = %s                    Divisor : %s\r\n", orElse(bidIndex, "0.00"),
                      orElse(divisor, "None")) +
         fmt::sprintf("Ask Index Val = %s                    Deltas : %s\r\n", orElse(askIndex, "0.00"),
                      orElse(deltas, "None")) +
         fmt::sprintf("Last Index Val = %s                   Basket Type : %s\r\n\r\n", orElse(lastIndex, "0.00"),
                      orElse(type, "UNKNOWN"));
}

void CBasketAnalysis::OnPrint() {
  plat::ControlSurface &s = Surface();
  plat::SystemTime now;
  plat::GetLocalTime(now);
  static const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string stamp =
      fmt::sprintf("%s %s %2d %02d:%02d:%02d %d\n", kDays[now.wDayOfWeek % 7], kMonths[(now.wMonth + 11) % 12],
                   now.wDay, now.wHour, now.wMinute, now.wSecond, now.wYear);
  CListCtrlPrint job(Services(), GetSafeHwnd());
  job.m_strJobName = m_title;
  job.m_pList = &m_list;
  // The figures are taken from the controls, so the page shows the same rounding and currency as
  // the screen.
  job.m_strTitle = PrintHeading(m_templateName, s.GetText(kBidIndex), s.GetText(kDivisor), s.GetText(kAskIndex),
                                s.GetText(kDeltas), s.GetText(kLastIndex), s.GetText(kType));
  job.m_strFooter = stamp + kPrintNote;
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
}

bool CBasketAnalysis::PreTranslateMessage(const plat::KeyMessage &message) {
  // The window's accelerator: Ctrl+C copies the lines.
  if (plat::IsCopyKeystroke(message, Services().keyboard())) {
    OnCopy();
    // Returning true marks the key as handled, so it is not passed on to the focused control.
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

std::string CBasketAnalysis::LineRows::PrintCellText(int row, int column) const {
  // The printed columns come in the header's display order.
  const std::vector<int> order = GetHeaderCtrl().GetOrderArray();
  if (column < 0 || column >= GetColumnCount())
    return {};
  // If the user has dragged the third column to second place, the order is 0, 2, 1 and printed
  // column 1 takes the text of column 2. A column beyond the order array stands for itself.
  const int shown = column < static_cast<int>(order.size()) ? order[static_cast<size_t>(column)] : column;
  return CellText(row, shown);
}

void CBasketAnalysis::OnSize(int type, int cx, int cy) {
  CSizingDialog::OnSize(type, cx, cy);
  if (type == 1) // minimised
    return;
  // A new size changes how many rows fit, so the page counts as unknown until the list reports it
  // again. The changed placement is written by a later SaveIfPlaced or on closing.
  m_rowsPerPage = 0;
  m_placementChanged = true;
}

// The placement is saved while the window still exists, before DestroyWindow takes its position
// away.
void CBasketAnalysis::OnCancel() {
  if (!m_closing)
    SaveWindowPlacement(kPlacementSection);
  DestroyWindow();
}

void CBasketAnalysis::OnDestroy() {
  // However the window goes, it lets go while its window id still names its
  // registrations.
  if (!m_closing) {
    m_closing = true;
    KillTimer(kTimer);
    Unregister();
    if (m_open)
      std::erase(m_open->m_analyses, this);
    // The benchmarked basket stays in the collection with its bench file,
    // and with the window's reference, so that closing never deletes it.
    m_benchmarked = nullptr;
  }
  CSizingDialog::OnDestroy();
}

void CBasketAnalysis::PostNcDestroy() {
  if (m_open)
    std::erase(m_open->m_analyses, this);
  // With the pointer cleared, the destructor has no list left to remove itself from.
  m_open = nullptr;
  CSizingDialog::PostNcDestroy();
}

// Called back by the list with the page it shows; UpdateRow uses both values to skip repaints for
// rows further down.
void CBasketAnalysis::LineRows::OnPageShown(int top, int rowsPerPage) {
  m_owner.m_topRow = top;
  m_owner.m_rowsPerPage = rowsPerPage;
}

// Opens one window per template: if a window of that title exists, it is shown and brought to the
// front instead. The result is false when the station offers no BasketAnalysisView or the window
// cannot be created.
bool CBasketAnalysis::Open(const WindowContext &context, const std::string &templateName) {
  plat::WindowRegistry &windows = context.services.windows();
  if (const plat::WindowId open = windows.FindByTitle(kTitlePrefix + templateName, true)) {
    windows.Show(open, plat::kSwShow);
    windows.BringToTop(open);
    return true;
  }
  BasketAnalysisView *view = context.Find<BasketAnalysisView>();
  if (!view)
    return false;
  auto *window = new CBasketAnalysis(context.services, *view, templateName, context.Find<BasketMoneyWindows>());
  // The window was made with new and no caller keeps the pointer, so it has to delete itself when
  // it closes.
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShow);
  return true;
}

// Lets other code ask for an analysis by template name without knowing the window class. The call
// goes through m_open, which fills in result; without an opener, or if the kind did not open, the
// answer is false.
bool BasketAnalysisOpener::OpenBasketAnalysis(const std::string &templateName) const {
  if (!m_open)
    return false;
  WindowAnswer<> result;
  m_open(WindowCall(kBasketAnalysisKind, templateName, result));
  if (!result.opened)
    BugOutLog(1, kAnalysisSource, __LINE__, "CBasketAnalysis: the station has no analysis window for '%s'",
              templateName.c_str());
  return result.opened;
}

namespace {

WindowAnswer<> OpenAnalysisKind(WindowContext &context, const std::string &templateName) {
  return {.opened = CBasketAnalysis::Open(context, templateName), .code = 0, .output = {}};
}

} // namespace

void RegisterBasketAnalysisWindow(WindowKinds &kinds) {
  // Both views are declared as needs of the kind, so the shared list and redraw time are asked for
  // along with the view that supplies the basket.
  kinds.Add(kBasketAnalysisKind,
            {.open = &OpenAnalysisKind, .needs = NeedsViews<BasketAnalysisView, BasketMoneyWindows>()});
}

} // namespace qel
