/*
 * Fills and lays out three quote panels, each a CFieldStatic with a fixed list of fields.
 * SetSymbol swaps the security, clears the stored column widths, asks for quote notices through
 * Advise and redraws; OnQuoteChange then refreshes the fields. RecalcLayout measures labels and
 * values, lets columns and row height grow but not shrink, and returns true when it has placed the
 * fields anew. A field's position in the constructor is its index everywhere else, so the order of
 * the AddField calls and the index ranges in the layout code must change together.
 */
#include "app/ui/controls/QuoteInfo.h"

#include <algorithm>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/controls/ControlSettings.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

// A label never changes after construction: its measure is kept until the
// font changes (which drops every measure).
constexpr uint32_t kLabelVersion = 0;

using Getter = double (*)(const Security &);
using SizeGetter = int (*)(const Security &);

// These wrappers give each quote value a plain function address that the constructors can pass to
// AddField.
double Bid(const Security &s) { return s.GetBid(); }
double Ask(const Security &s) { return s.GetAsk(); }
double High(const Security &s) { return s.GetHigh(); }
double Low(const Security &s) { return s.GetLow(); }
double Open(const Security &s) { return s.GetOpen(); }
double Close(const Security &s) { return s.GetPreviousClose(); }
int BidSize(const Security &s) { return s.GetBidSize(); }
int AskSize(const Security &s) { return s.GetAskSize(); }
int Volume(const Security &s) { return s.GetVolume(); }
// CQuoteInfoOPNCL shows this count under "Vo", where the other two panels show GetVolume.
int UnitVolume(const Security &s) { return s.GetVolumeLots(); }
std::string Symbol(const Security &s) { return s.GetSymbol(); }
std::string Remarks(const Security &s) { return s.GetRemarks(); }
bool ShortSaleRestricted(const Security &s) { return s.IsShortSaleUptickRequired(); }

// The easy-to-borrow word, which the document keeps by symbol.
class EasyToBorrowField : public Field {
public:
  EasyToBorrowField(CFieldStatic &owner, std::string label, std::string long_name)
      : Field(owner, std::move(label), std::move(long_name)) {}
  void Update(FieldCanvas &dc) override {
    const Security *s = m_owner.GetSecurity();
    if (!s)
      return; // a text keeps its last value without a security
    ControlKitView *view = m_owner.View();
    // Without a view there is nobody to ask, and the field is set to an empty text.
    SetValue(dc, view ? view->EasyToBorrowText(s->GetSymbol()) : std::string());
  }
};

// Raises each stored width to the measured one and tells whether any rose: stored 40 and 30
// against measured 35 and 32 become 40 and 32, with true. The loop has no early exit, as every
// column must be updated.
template <size_t N> bool Grow(std::array<int, N> &stored, const std::array<int, N> &measured) {
  bool grew = false;
  for (size_t i = 0; i < N; ++i)
    if (measured[i] > stored[i]) {
      stored[i] = measured[i];
      grew = true;
    }
  return grew;
}

bool GrowHeight(int &stored, int measured) {
  if (measured <= stored)
    return false;
  stored = measured;
  return true;
}

plat::Rect At(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }

// The grid of the stock and option panels: fields first..last in rows of
// five columns; `tick_room` is the field whose value also leaves room for
// the tick picture (its text height more).
struct GridMeasure {
  // MeasureGrid fills the first five slots; the sixth is for the side column that CQuoteInfo
  // measures by itself.
  std::array<int, 6> labels{};
  std::array<int, 6> values{};
  int height = 0;
};

// Collects the widest label and value of each column and the tallest text overall. It only raises
// what is in m, so a caller can add further fields to the same measure.
void MeasureGrid(CFieldStatic &panel, int first, int last, int tick_room, GridMeasure &m) {
  for (int i = first; i <= last; ++i) {
    Field &f = panel.GetField(i);
    const int column = (i - first) % 5;
    // Labels take the even item numbers and values the odd ones, so the two measures of a field do
    // not overwrite each other. The value carries its field's version, since its text can change.
    const plat::Size label = panel.MeasureItem(2 * i, f.Label(), kLabelVersion);
    const plat::Size value = panel.MeasureItem(2 * i + 1, f.MeasuredValue(), f.Version());
    m.labels[column] = std::max(m.labels[column], label.cx);
    m.values[column] = std::max(m.values[column], value.cx + (i == tick_room ? value.cy : 0));
    m.height = std::max({m.height, label.cy, value.cy});
  }
}

// Places fields first..last in the grid; returns the columns' left edges.
std::array<int, 7> PlaceGrid(CFieldStatic &panel, int first, int last, const int *labels, const int *values,
                             int columns, int height) {
  std::array<int, 7> x{};
  // A gap of 1 separates the columns: a label of 20 and a value of 50 put the next column at 71.
  for (int c = 0; c < columns; ++c)
    x[c + 1] = x[c] + labels[c] + values[c] + 1;
  const int pitch = height + 1;
  for (int i = first; i <= last; ++i) {
    Field &f = panel.GetField(i);
    const int column = (i - first) % 5;
    // Integer division gives the row: counted from field 1, field 7 has offset 6 and lands in row
    // 1, column 1.
    const int y = (i - first) / 5 * pitch;
    f.m_labelRect = At(x[column], y, labels[column], height);
    f.m_valueRect = At(x[column] + labels[column], y, values[column], height);
  }
  return x;
}

// The tick picture sits between the first field's label and value.
void PlaceTick(CFieldStatic &panel, int labels0, int height) {
  Field &tick = panel.GetField(0);
  tick.m_labelRect = {};
  tick.m_valueRect = At(labels0, 0, height, height);
  // Makes room for the square picture; MeasureGrid has already widened this column through
  // tick_room.
  panel.GetField(1).m_valueRect.left += height;
}

} // namespace

// ---- CQuoteInfo.

CQuoteInfo::CQuoteInfo(ControlKitView *view) : CFieldStatic(view) {
  // Field 0 is the tick picture and fields 1 to 11 form the grid. VWAP, volume, the side column
  // and the tier follow and are reached through the named indexes.
  AddField<TickField>("Tick");
  AddField<UpDownColorField>("Last", "Last Price");
  AddField<AutoUpdateField<double>>("B", "Bid", &Bid);
  AddField<AutoUpdateField<double>>("A", "Ask", &Ask);
  AddField<AutoUpdateField<double>>("Hi", "High", &High);
  AddField<AutoUpdateField<double>>("Lo", "Low", &Low);
  AddField<NetChangeField>("Chg", "Change");
  AddField<AutoUpdateField<int>>("BS", "Bid Size", &BidSize);
  AddField<AutoUpdateField<int>>("AS", "Ask Size", &AskSize);
  AddField<AutoUpdateField<double>>("O", "Open", &Open);
  AddField<AutoUpdateField<double>>("C", "Close", &Close);
  AddField<NetChangePercentField>("Chg%", "Change Percent");
  AddField<RoundedAutoUpdateField>("Vw", "VWAP");
  AddField<AutoUpdateField<int>>("Vo", "Volume", &Volume);
  AddField<FlagField>("Cur", "Currency");
  AddField<EasyToBorrowField>("ETB", "Easy To Borrow");
  AddField<AutoUpdateField<bool>>("SSR", "Short Sale Restricted", &ShortSaleRestricted);
  AddField<TierField>();
  // Read once per panel, so a later change of the setting does not reach a panel that already
  // exists.
  m_tierPage = ReadSetting(kOtcTierPageRow);
}

CQuoteInfo::~CQuoteInfo() = default;

// Runs its full course even when the symbol is the one already shown.
void CQuoteInfo::SetSymbol(const std::string &symbol) {
  SwitchSecurity(nullptr);
  // Zeroed sizes make the next measure count as growth, which places all fields again. Otherwise a
  // symbol with short values would keep the wide columns of the one before it.
  m_labelWidths.fill(0);
  m_valueWidths.fill(0);
  m_rowHeight = 0;
  Securities *securities = m_view ? m_view->GetSecurities() : nullptr;
  Security *security = securities ? securities->FindOrAdd(symbol, nullptr, kKindStock, false) : nullptr;
  SwitchSecurity(security);
  if (security && QuoteWindow())
    security->Advise(QuoteWindow(), 0);
  // Also without a security: the fields then show the empty quote rather
  // than the previous symbol's.
  OnQuoteChange();
  OnPaint();
}

void CQuoteInfo::OnQuoteChange() { UpdateAll(); }

// Works in three steps: measure into m, merge m into the stored sizes, and place the fields only
// if something grew. The stored sizes, not the fresh ones, are used for placing, so the panel does
// not jitter as values get shorter and longer.
bool CQuoteInfo::RecalcLayout() {
  GridMeasure m;
  // Eleven fields fill two rows of five and the first cell of the third row; VWAP and volume use
  // the rest of that row.
  MeasureGrid(*this, 1, 11, 1, m);
  // The sixth column: currency, easy-to-borrow, short-sale restriction.
  for (int i = kCurrencyField; i <= kShortSaleField; ++i) {
    const plat::Size label = MeasureItem(2 * i, GetField(i).Label(), kLabelVersion);
    const plat::Size value = MeasureItem(2 * i + 1, GetField(i).MeasuredValue(), GetField(i).Version());
    m.labels[5] = std::max(m.labels[5], label.cx);
    m.values[5] = std::max(m.values[5], value.cx);
    m.height = std::max({m.height, label.cy, value.cy});
  }
  // Keeps the side column's value at least 20 wide, even when its texts are short or empty.
  m.values[5] = std::max(m.values[5], 20);
  // VWAP spans columns 1 and 2 of the third row, Volume columns 3 and 4.
  const auto span = [&](int i, int column) {
    const plat::Size label = MeasureItem(2 * i, GetField(i).Label(), kLabelVersion);
    const plat::Size value = MeasureItem(2 * i + 1, GetField(i).MeasuredValue(), GetField(i).Version());
    m.labels[column] = std::max(m.labels[column], label.cx);
    m.height = std::max({m.height, label.cy, value.cy});
    const int room = m.values[column] + m.labels[column + 1] + m.values[column + 1];
    if (value.cx > room) {
      // The shortage is split over both value columns and rounded up. Values of 40 and 40 with a
      // label of 15 between them give 95; a text of 100 lacks 5, so each column gets 3 more.
      const int half = (value.cx - room + 1) / 2;
      m.values[column] += half;
      m.values[column + 1] += half;
    }
  };
  span(kVwapField, 1);
  span(kVolumeField, 3);

  bool grew = Grow(m_labelWidths, m.labels);
  // The call stands on the left of || so that it runs even when grew is already true; the other
  // way round, the values would not be stored.
  grew = Grow(m_valueWidths, m.values) || grew;
  grew = GrowHeight(m_rowHeight, m.height) || grew;
  // The rectangles from the last placing still fit, so they are left alone.
  if (!grew)
    return false;

  const int h = m_rowHeight;
  const int pitch = h + 1;
  const auto x = PlaceGrid(*this, 1, 11, m_labelWidths.data(), m_valueWidths.data(), 5, h);
  PlaceTick(*this, m_labelWidths[0], h);
  Field &vwap = GetField(kVwapField);
  vwap.m_labelRect = At(x[1], 2 * pitch, m_labelWidths[1], h);
  // The value runs from the end of its own label to the right edge of the next column, across that
  // column's label space.
  vwap.m_valueRect = {x[1] + m_labelWidths[1], 2 * pitch, x[2] + m_labelWidths[2] + m_valueWidths[2], 2 * pitch + h};
  Field &volume = GetField(kVolumeField);
  volume.m_labelRect = At(x[3], 2 * pitch, m_labelWidths[3], h);
  volume.m_valueRect = {x[3] + m_labelWidths[3], 2 * pitch, x[4] + m_labelWidths[4] + m_valueWidths[4], 2 * pitch + h};
  const int x5 = x[5];
  for (int i = kCurrencyField; i <= kShortSaleField; ++i) {
    Field &f = GetField(i);
    const int y = (i - kCurrencyField) * pitch;
    f.m_labelRect = At(x5, y, m_labelWidths[5], h);
    f.m_valueRect = At(x5 + m_labelWidths[5] + 1, y, m_valueWidths[5], h);
  }
  const plat::Rect &currency = GetField(kCurrencyField).m_valueRect;
  Field &tier = GetField(kTierField);
  tier.m_labelRect = {};
  // The tier picture is 32 by 32, set 5 to the right of the currency value and 5 below its top. It
  // depends on the currency rectangle placed just above.
  tier.m_valueRect = At(currency.right + 5, currency.top + 5, 32, 32);
  return true;
}

bool CQuoteInfo::OnLButtonUp(int x, int y) {
  const Field &tier = GetField(kTierField);
  const plat::Rect &r = tier.m_valueRect;
  // Without a tier label there is nothing to click, even if the rectangle is set. Points on the
  // right and bottom edges count as hits.
  if (tier.Label().empty() || x < r.left || x > r.right || y < r.top || y > r.bottom)
    return false;
  if (m_tierPage.empty()) {
    BugOutLog(2, "QuoteInfo.cpp", __LINE__, "CQuoteInfo::OnLButtonUp: no tier page set (OtcTierPage of Display)");
    return true;
  }
  // Only a web address: the setting must not make the shell run a program.
  if (m_tierPage.rfind("https://", 0) != 0 && m_tierPage.rfind("http://", 0) != 0) {
    BugOutLog(1, "QuoteInfo.cpp", __LINE__, "CQuoteInfo::OnLButtonUp: tier page \"%s\" is no web address, not opened",
              m_tierPage.c_str());
    return true;
  }
  if (plat::WindowServices *services = Services())
    services->shell().Open(m_tierPage, 0);
  return true;
}

// ---- CQuoteInfoBlotter.

CQuoteInfoBlotter::CQuoteInfoBlotter(ControlKitView *view) : CFieldStatic(view) {
  // The order here is also the order from left to right, as this panel is a single row.
  AddField<TickField>("Tick");
  AddField<AutoUpdateField<std::string>>("", "Symbol", &Symbol);
  AddField<UpDownColorField>("Last", "Last Price");
  AddField<NetChangeField>("Chg", "Change");
  AddField<AutoUpdateField<double>>("B", "Bid", &Bid);
  AddField<AutoUpdateField<double>>("A", "Ask", &Ask);
  AddField<AutoUpdateField<int>>("BS", "Bid Size", &BidSize);
  AddField<AutoUpdateField<int>>("AS", "Ask Size", &AskSize);
  AddField<AutoUpdateField<int>>("Vo", "Volume", &Volume);
  AddField<AutoUpdateField<double>>("Hi", "High", &High);
  AddField<AutoUpdateField<double>>("Lo", "Low", &Low);
  AddField<AutoUpdateField<double>>("O", "Open", &Open);
  AddField<AutoUpdateField<double>>("C", "Close", &Close);
  AddField<AutoUpdateField<std::string>>("", "Remarks", &Remarks);
}

CQuoteInfoBlotter::~CQuoteInfoBlotter() = default;

void CQuoteInfoBlotter::SetSymbol(const std::string &symbol, bool is_stock) {
  // The same symbol keeps its security, notices and layout, and is_stock is then not looked at.
  if (m_security && m_security->GetSymbol() == symbol)
    return;
  SwitchSecurity(nullptr);
  ResetLayout();
  Securities *securities = m_view ? m_view->GetSecurities() : nullptr;
  Security *security = securities ? securities->FindOrAdd(symbol, nullptr, is_stock ? kKindStock : 0, false) : nullptr;
  SwitchSecurity(security);
  if (security && QuoteWindow())
    security->Advise(QuoteWindow(), 0);
  OnQuoteChange();
  OnPaint();
}

void CQuoteInfoBlotter::OnQuoteChange() { UpdateAll(); }

void CQuoteInfoBlotter::ResetLayout() {
  m_labelWidths.fill(0);
  m_valueWidths.fill(0);
  m_rowHeight = 0;
  // Must be cleared together with the widths: RecalcLayout skips unchanged fields while this is
  // set, and their columns would stay at zero width.
  m_laid = false;
}

// Lays out one row and measures only the fields whose version has changed. A new measure epoch, a
// reset or an unattached panel makes the next call measure all of them.
bool CQuoteInfoBlotter::RecalcLayout() {
  std::array<int, kColumns> labels{};
  std::array<int, kColumns> values{};
  int height = 0;
  if (m_laidEpoch != MeasureEpoch())
    m_laid = false;
  // Every field is measured, the remarks last among them; widths only grow,
  // so a field unchanged since it was last measured is skipped.
  for (int j = 0; j < kColumns; ++j) {
    const Field &f = GetField(j);
    // A skipped field leaves 0 in labels and values, which is harmless because Grow ignores
    // anything not larger than the stored width.
    if (m_laid && m_laidVersions[j] == f.Version())
      continue;
    m_laidVersions[j] = f.Version();
    const plat::Size label = MeasureItem(2 * j, f.Label(), kLabelVersion);
    const plat::Size value = MeasureItem(2 * j + 1, f.MeasuredValue(), f.Version());
    labels[j] = label.cx;
    values[j] = value.cx;
    height = std::max({height, label.cy, value.cy});
  }
  // Measures taken before the panel is attached are not relied on; the next call then measures
  // every field again.
  m_laid = IsAttached();
  m_laidEpoch = MeasureEpoch();
  values[0] = height; // the square tick picture
  bool grew = Grow(m_labelWidths, labels);
  grew = Grow(m_valueWidths, values) || grew;
  grew = GrowHeight(m_rowHeight, height) || grew;
  if (!grew)
    return false;
  int x = 0;
  for (int j = 0; j < kColumns; ++j) {
    Field &f = GetField(j);
    f.m_labelRect = At(x, 0, m_labelWidths[j], m_rowHeight);
    f.m_valueRect = At(x + m_labelWidths[j], 0, m_valueWidths[j], m_rowHeight);
    // Neighbouring fields are 3 apart.
    x += m_labelWidths[j] + m_valueWidths[j] + 3;
  }
  return true;
}

// ---- CQuoteInfoOPNCL.

CQuoteInfoOPNCL::CQuoteInfoOPNCL(ControlKitView *view) : CFieldStatic(view) {
  AddField<TickField>("Tick");
  AddField<NetChangeField>("Chg", "Change");
  AddField<NetChangePercentField>("%", "Change Percent");
  AddField<AutoUpdateField<double>>("Lo", "Low", &Low);
  AddField<AutoUpdateField<double>>("Hi", "High", &High);
  AddField<AutoUpdateField<int>>("Vo", "Volume", &UnitVolume);
  AddField<AutoUpdateField<int>>("BS", "Bid Size", &BidSize);
  AddField<AutoUpdateField<double>>("B", "Bid", &Bid);
  AddField<UpDownColorField>("Last", "Last Price");
  AddField<AutoUpdateField<double>>("A", "Ask", &Ask);
  AddField<AutoUpdateField<int>>("AS", "Ask Size", &AskSize);
  // These last five fields have no getter: their texts are set from outside through SetDelta and
  // its sister methods.
  AddField<Field>("D", "Delta");
  AddField<Field>("G", "Gamma");
  AddField<Field>("IV", "Implied Volatility");
  AddField<Field>("UndBid", "Underlying Bid Price");
  AddField<Field>("UndAsk", "Underlying Ask Price");
}

CQuoteInfoOPNCL::~CQuoteInfoOPNCL() = default;

void CQuoteInfoOPNCL::SetSymbol(const std::string &symbol) {
  SwitchSecurity(nullptr);
  m_labelWidths.fill(0);
  m_valueWidths.fill(0);
  m_rowHeight = 0;
  Securities *securities = m_view ? m_view->GetSecurities() : nullptr;
  // An empty symbol clears the panel without a lookup, so no entry is added for it.
  Security *security = symbol.empty() || !securities ? nullptr : securities->FindOrAdd(symbol, nullptr, 0, false);
  SwitchSecurity(security);
  // The fields are refreshed at once, also for a null security, and again after Advise in case the
  // quote has changed in the meantime.
  OnQuoteChange();
  if (security && QuoteWindow())
    security->Advise(QuoteWindow(), 0);
  if (security)
    OnQuoteChange();
  OnPaint();
}

void CQuoteInfoOPNCL::OnQuoteChange() { UpdateAll(); }

// Rounds to two decimals by moving the value half a hundredth away from zero and cutting the text:
// 0.126 becomes 0.131 and is cut to 0.13, and -0.126 gives -0.13. An exact zero has its own text.
std::string CQuoteInfoOPNCL::GreekText(double value) {
  if (value == 0)
    return dov::kZeroText;
  std::string text = dov::FormatPriceText(value + (value < 0 ? -0.005 : 0.005));
  const size_t point = text.find('.');
  // The 3 covers the point and two digits; a text with fewer decimals is not padded.
  if (point != std::string::npos && text.size() > point + 3)
    text.resize(point + 3);
  dov::InsertThousandsSeparators(text);
  return text;
}

// Sets one of the values that come from outside. The flag belongs to that value alone: a nested
// call for the same value is dropped, while one for another value goes through.
void CQuoteInfoOPNCL::SetGreek(int field, double value, bool &busy) {
  if (busy)
    return;
  busy = true;
  try {
    FieldCanvas dc;
    GetField(field).SetValue(dc, GreekText(value));
    // The layout is recalculated after the new text is set and before the flush, which needs to
    // know whether the fields have moved.
    Flush(dc, RecalcLayout());
  } catch (...) {
    // Without this reset, one exception would block the field for good.
    busy = false;
    throw;
  }
  busy = false;
}

void CQuoteInfoOPNCL::SetDelta(double value) { SetGreek(kDelta, value, m_inDelta); }
void CQuoteInfoOPNCL::SetGamma(double value) { SetGreek(kGamma, value, m_inGamma); }
void CQuoteInfoOPNCL::SetImpliedVolatility(double value) { SetGreek(kImpliedVolatility, value, m_inVolatility); }
void CQuoteInfoOPNCL::SetUnderlyingBid(double value) { SetGreek(kUnderlyingBid, value, m_inUnderlyingBid); }
void CQuoteInfoOPNCL::SetUnderlyingAsk(double value) { SetGreek(kUnderlyingAsk, value, m_inUnderlyingAsk); }

bool CQuoteInfoOPNCL::RecalcLayout() {
  GridMeasure m;
  // Fifteen fields make three full rows of five, with room for the tick picture in front of field
  // 1's value.
  MeasureGrid(*this, 1, 15, 1, m);
  std::array<int, kColumns> labels{};
  std::array<int, kColumns> values{};
  // This panel stores only kColumns widths, so the unused extra slot of the shared measure is left
  // out; Grow needs arrays of equal length.
  std::copy_n(m.labels.begin(), kColumns, labels.begin());
  std::copy_n(m.values.begin(), kColumns, values.begin());
  bool grew = Grow(m_labelWidths, labels);
  grew = Grow(m_valueWidths, values) || grew;
  grew = GrowHeight(m_rowHeight, m.height) || grew;
  if (!grew)
    return false;
  PlaceGrid(*this, 1, 15, m_labelWidths.data(), m_valueWidths.data(), kColumns, m_rowHeight);
  PlaceTick(*this, m_labelWidths[0], m_rowHeight);
  return true;
}

} // namespace qel
