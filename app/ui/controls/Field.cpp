/*
 * Turns values of the owner's current security into draw items, a label and a value for each
 * field. Update runs on new data and adds an item only when what is shown would change; Draw adds
 * label and value regardless, from what the last Update stored. Text fields pass through SetValue,
 * which compares text and colour with those last drawn, while the picture fields compare a tick,
 * currency code or tier of their own. The security is fetched anew from the owner on each call and
 * may be null.
 */
#include "app/ui/controls/Field.h"

#include <cmath>
#include <utility>

#include "app/marketdata/securities/Security.h"
#include "app/ui/controls/FieldStatic.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/Pictures.h"

namespace qel {

namespace {

std::string Trim(const std::string &text) {
  const char *blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  // Text of blanks alone ends here; going on would hand npos to substr, which throws.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The sign's colour: up above zero, down below, normal otherwise.
plat::ColorRef SignColor(const CFieldStatic &owner, double x) {
  // NaN fails both comparisons and gets the normal colour.
  return x > 0 ? owner.m_upColor : x < 0 ? owner.m_downColor : owner.m_normalColor;
}

} // namespace

Field::Field(CFieldStatic &owner, std::string label, std::string long_name)
    : m_owner(owner), m_label(std::move(label)), m_longName(std::move(long_name)) {}

Field::~Field() = default;

const Security *Field::Owned() const { return m_owner.GetSecurity(); }

// The default for fields without a direction. SetValue and Draw call this virtually, so a kind
// changes its colour by overriding it and need not touch the drawing.
plat::ColorRef Field::ValueColor() const { return m_owner.m_normalColor; }

plat::DrawItem Field::LabelItem() const {
  plat::DrawItem item;
  // Label and value share out the keys in pairs: field 3 has 6 for its label and 7 for its value,
  // so no two fields collide.
  item.key = 2 * m_index;
  item.rect = m_labelRect;
  item.text = m_label;
  item.text_color = m_owner.m_labelColor;
  item.align = plat::kDtLeft | plat::kDtTop;
  return item;
}

plat::DrawItem Field::ValueItem(const std::string &text, plat::ColorRef color, bool fill) const {
  plat::DrawItem item;
  item.key = 2 * m_index + 1;
  item.rect = m_valueRect;
  item.text = text;
  item.text_color = color;
  // SetValue asks for the fill because it draws over an older text, which a shorter new one would
  // not cover.
  item.fill = fill ? plat::kColorBtnFace : plat::kDefaultColor;
  item.align = plat::kDtCenter | plat::kDtTop;
  return item;
}

plat::DrawItem Field::PictureItem(int resource, int index, bool fill) const {
  plat::DrawItem item;
  // The same odd key as ValueItem: a field's value slot holds either text or a picture, and
  // FlagField changes between the two.
  item.key = 2 * m_index + 1;
  item.rect = m_valueRect;
  item.fill = fill ? plat::kColorBtnFace : plat::kDefaultColor;
  item.picture = {resource, index};
  return item;
}

void Field::SetValue(FieldCanvas &dc, std::string text) {
  const plat::ColorRef color = ValueColor();
  const bool same = text == m_value;
  // The colour can change while the text stands: with a last price of 10.5, a previous close going
  // from 10 to 11 turns up into down. Comparing text alone would leave the old colour on screen.
  if (same && color == m_drawnColor)
    return;
  if (!same) {
    // Counts changes of text; a redraw for colour alone leaves the version as it is.
    ++m_version;
    m_value = std::move(text);
  }
  m_drawnColor = color;
  dc.items.push_back(ValueItem(m_value, color, true));
}

void Field::Draw(FieldCanvas &dc) {
  dc.items.push_back(LabelItem());
  // Stored so that the next SetValue compares with the colour now on screen, not with that of an
  // earlier update.
  m_drawnColor = ValueColor();
  dc.items.push_back(ValueItem(m_value, m_drawnColor, false));
}

// ---- AutoUpdateField.

template <> void AutoUpdateField<double>::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  if (!s) {
    // Goes together with clearing the text: the next security's value must be formatted again even
    // if it equals the one shown before.
    Forget();
    SetValue(dc, {});
    return;
  }
  const double value = m_getter(*s);
  // An unchanged number skips the formatting, but its colour may depend on other data, such as the
  // previous close, and is still looked at.
  if (Unchanged(*s, value))
    RefreshColor(dc);
  else
    SetValue(dc, dov::FormatPriceText(value));
}

// Same steps as for double, with the value written as a whole number.
template <> void AutoUpdateField<int>::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  if (!s) {
    Forget();
    SetValue(dc, {});
    return;
  }
  const int value = m_getter(*s);
  if (Unchanged(*s, value))
    RefreshColor(dc);
  else
    SetValue(dc, dov::FormatWholeNumber(value, false));
}

template <> void AutoUpdateField<bool>::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  // No check for an unchanged value is needed: there are three possible texts, and SetValue drops
  // a repeat.
  SetValue(dc, s ? (m_getter(*s) ? "Yes" : "No") : std::string());
}

template <> void AutoUpdateField<std::string>::Update(FieldCanvas &dc) {
  // Without a security a text keeps its last value.
  if (const Security *s = Owned())
    SetValue(dc, m_getter(*s));
}

// These stand after the specialised Update bodies, since a specialisation has to be declared
// before a use that would instantiate the general one.
template class AutoUpdateField<double>;
template class AutoUpdateField<int>;
template class AutoUpdateField<bool>;
template class AutoUpdateField<std::string>;

// ---- The kinds.

UpDownColorField::UpDownColorField(CFieldStatic &owner, std::string label, std::string long_name)
    : AutoUpdateField<double>(owner, std::move(label), std::move(long_name),
                              [](const Security &s) { return s.GetLast(); }) {}

plat::ColorRef UpDownColorField::ValueColor() const {
  const Security *s = Owned();
  if (!s)
    return m_owner.m_normalColor;
  const double last = s->GetLast();
  const double close = s->GetPreviousClose();
  // The price itself is shown, so its colour comes from comparing it with the previous close;
  // equal prices give the normal colour.
  return last > close ? m_owner.m_upColor : last < close ? m_owner.m_downColor : m_owner.m_normalColor;
}

NetChangeField::NetChangeField(CFieldStatic &owner, std::string label, std::string long_name)
    : AutoUpdateField<double>(owner, std::move(label), std::move(long_name),
                              [](const Security &s) { return s.GetNetChange(); }) {}

// The sign is written by hand and the formatter gets the magnitude: -0.25 becomes "-" followed by
// the text of 0.25. Zero is a plain "0" with no sign.
void NetChangeField::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  if (!s) {
    Forget();
    SetValue(dc, {});
    return;
  }
  const double x = s->GetNetChange();
  if (Unchanged(*s, x))
    RefreshColor(dc);
  else if (x > 0)
    SetValue(dc, "+" + dov::FormatPriceText(x));
  else if (x < 0)
    SetValue(dc, "-" + dov::FormatPriceText(-x));
  else
    SetValue(dc, "0");
}

plat::ColorRef NetChangeField::ValueColor() const {
  const Security *s = Owned();
  return s ? SignColor(m_owner, s->GetNetChange()) : m_owner.m_normalColor;
}

NetChangePercentField::NetChangePercentField(CFieldStatic &owner, std::string label, std::string long_name)
    : AutoUpdateField<double>(owner, std::move(label), std::move(long_name),
                              [](const Security &s) { return s.GetNetChange(); }) {}

// The text depends on both net change and previous close, so it is built on each call and SetValue
// decides whether anything is drawn. Testing the net change alone would miss a new close.
void NetChangePercentField::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  if (!s) {
    SetValue(dc, {});
    return;
  }
  const double close = s->GetPreviousClose();
  const double x = s->GetNetChange();
  // Keeps the division below from running with a zero close.
  if (close == 0) {
    SetValue(dc, "NA%");
    return;
  }
  const char *sign = x > 0 ? "+" : x < 0 ? "-" : "";
  // A change of -0.5 on a close of 20 gives 0.5 * 100 / 20 = 2.5, formatted and put between "-"
  // and "%".
  SetValue(dc, sign + dov::FormatMoney2(std::fabs(x) * 100 / close, false) + "%");
}

// Follows the net change alone, so "NA%" can still appear in the up or down colour.
plat::ColorRef NetChangePercentField::ValueColor() const {
  const Security *s = Owned();
  return s ? SignColor(m_owner, s->GetNetChange()) : m_owner.m_normalColor;
}

RoundedAutoUpdateField::RoundedAutoUpdateField(CFieldStatic &owner, std::string label, std::string long_name)
    : AutoUpdateField<double>(owner, std::move(label), std::move(long_name),
                              [](const Security &s) { return s.GetVwap(); }) {}

void RoundedAutoUpdateField::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  // Formatted on each call, so a new m_decimals takes effect at the next update even if the value
  // stands still; values that round to the same text draw nothing.
  SetValue(dc, s ? dov::FormatDecimal(s->GetVwap(), m_decimals, false, false) : std::string());
}

// ---- Tick.

TickField::TickField(CFieldStatic &owner, std::string long_name)
    : AutoUpdateField<int>(owner, std::string(), std::move(long_name),
                           [](const Security &s) { return s.GetTickDirection(); }) {}

// Gives the picture's place in the tick strip; a direction not listed falls to picture 0, as does
// having no security.
int TickField::PictureOf(int tick) {
  switch (tick) {
  case kTickUp:
    return 2;
  case kTickDown:
    return 1;
  case kTickThird:
    return 3;
  default:
    return 0;
  }
}

void TickField::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  const int tick = s ? m_getter(*s) : kTickNone;
  // This field bypasses SetValue, so m_tick is its whole memory of what is shown; m_value and
  // m_version are left alone.
  if (tick == m_tick)
    return;
  m_tick = tick;
  dc.items.push_back(PictureItem(plat::kPicTickStrip, s ? PictureOf(tick) : 0, true));
}

void TickField::Draw(FieldCanvas &dc) {
  // No label: the label slot stays empty.
  plat::DrawItem label = LabelItem();
  label.text.clear();
  dc.items.push_back(label);
  dc.items.push_back(PictureItem(plat::kPicTickStrip, PictureOf(m_tick), false));
}

// ---- Flag.

FlagField::FlagField(CFieldStatic &owner, std::string label, std::string long_name)
    : AutoUpdateField<std::string>(owner, std::move(label), std::move(long_name),
                                   [](const Security &s) { return s.GetCurrency(); }) {}

// Numbers start at 1 so that 0 can mean a code without a flag. GBX shares the picture of GBP.
int FlagField::PictureOf(const std::string &currency) {
  static const std::map<std::string, int> kFlags = {
      {"AUD", 1},  {"CAD", 2},  {"CHF", 3},  {"DKK", 4},  {"EUR", 5},  {"GBP", 6},
      {"GBX", 6},  {"HKD", 7},  {"JPY", 8},  {"MXN", 9},  {"NOK", 10}, {"NZD", 11},
      {"PLN", 12}, {"SEK", 13}, {"SGD", 14}, {"TRY", 15}, {"USD", 16}, {"ZAR", 17},
  };
  auto it = kFlags.find(currency);
  return it == kFlags.end() ? 0 : it->second;
}

const std::string &FlagField::MeasuredValue() const {
  // A flag is measured by its code's text as well: the column is at least
  // 20 pixels wide anyway.
  return m_currency;
}

void FlagField::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  // Trimmed before the comparison, so "USD " and "USD" count as the same code and both find the
  // flag.
  const std::string code = Trim(s ? m_getter(*s) : std::string());
  if (code == m_currency)
    return;
  m_currency = code;
  // Raised here because the flag path never reaches SetValue, which otherwise does the counting.
  ++m_version;
  m_longName = code.empty() ? "Currency" : "Currency: " + code;
  const int picture = PictureOf(code);
  if (picture == 0) {
    SetValue(dc, code);
    return;
  }
  // The flag covers the text: a later code without a flag must draw again
  // even when it is the text shown before the flag.
  m_value.clear();
  // The strip counts from 0, the table from 1: USD is 16 in the table and picture 15 in the strip.
  dc.items.push_back(PictureItem(plat::kPicFlagStrip, picture - 1, true));
}

void FlagField::Draw(FieldCanvas &dc) {
  dc.items.push_back(LabelItem());
  const int picture = PictureOf(m_currency);
  // The same choice as in Update, made from the stored code, so a full redraw shows the flag or
  // text that the last update settled on.
  if (picture == 0) {
    m_drawnColor = ValueColor();
    dc.items.push_back(ValueItem(m_value, m_drawnColor, false));
  } else {
    dc.items.push_back(PictureItem(plat::kPicFlagStrip, picture - 1, false));
  }
}

// ---- Tier.

TierField::TierField(CFieldStatic &owner)
    : AutoUpdateField<int>(owner, std::string(), std::string(), [](const Security &s) { return s.GetOtcTier(); }) {}

// Unlike the flags, 0 is itself a picture in the strip, used for a tier not listed, so callers
// pass the result on without subtracting 1.
int TierField::PictureOf(int tier) {
  switch (tier) {
  case 21:
    return 1;
  case 22:
    return 2;
  case 30:
    return 3;
  case 99:
    return 4;
  default:
    return 0;
  }
}

void TierField::Update(FieldCanvas &dc) {
  const Security *s = Owned();
  const int tier = s ? m_getter(*s) : 0;
  if (tier == m_tier)
    return;
  m_tier = tier;
  // Label and long name change with the tier and do not pass through SetValue, so the version is
  // raised by hand.
  ++m_version;
  switch (tier) {
  case 21:
    m_label = "Limited Info";
    m_longName = "OTC Pink Limited Information";
    break;
  case 22:
    m_label = "No Info";
    m_longName = "OTC Pink No Information";
    break;
  case 30:
    m_label = m_longName = "Grey Market";
    break;
  case 99:
    m_label = m_longName = "Caveat Emptor";
    break;
  default:
    // Reached also when the security goes away, which counts as tier 0: the previous tier's names
    // must not stay behind.
    m_label.clear();
    m_longName.clear();
    break;
  }
  dc.items.push_back(PictureItem(plat::kPicTierStrip, PictureOf(tier), false));
}

void TierField::Draw(FieldCanvas &dc) {
  dc.items.push_back(LabelItem());
  dc.items.push_back(PictureItem(plat::kPicTierStrip, PictureOf(m_tier), false));
}

} // namespace qel
