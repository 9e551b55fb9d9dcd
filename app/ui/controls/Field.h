#pragma once
// Quote fields: one labelled value of a quote panel ("Bid", "Chg", "Vo"),
// read live from the panel's security, with a long name for its tool tip.
// Fields are plain objects owned by their panel (CFieldStatic). They draw by
// adding items to the canvas the panel hands them; the panel passes what
// changed to its control, so a stream of quote changes repaints only the
// values that moved. A field's items are keyed by its place in the panel:
// label 2 * index, value 2 * index + 1.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls/DrawList.h"

namespace qel {

class CFieldStatic;
class Security;

// What the fields of one pass drew, in drawing order.
struct FieldCanvas {
  std::vector<plat::DrawItem> items;
};

// A security's tick as the quote fields read it.
enum Tick_enum : int { kTickUp = 0, kTickDown = 1, kTickThird = 2, kTickNone = 255 };

class Field {
public:
  Field(CFieldStatic &owner, std::string label, std::string long_name);
  virtual ~Field();
  Field(const Field &) = delete;
  Field &operator=(const Field &) = delete;

  // Shows the text: when it (or the colour it is drawn in) differs from
  // what is shown, stores it and draws the value rectangle anew, filled with
  // the button face, the text centred and top-aligned.
  virtual void SetValue(FieldCanvas &dc, std::string text);
  // Recomputes the value from the owner's security and shows it. Plain
  // fields are given their values by the panel.
  virtual void Update(FieldCanvas &) {}
  // The label left-aligned in the label colour, then the stored value.
  virtual void Draw(FieldCanvas &dc);

  const std::string &Label() const { return m_label; }
  const std::string &Value() const { return m_value; }
  const std::string &LongName() const { return m_longName; }
  // The text the panel measures for the value's width (empty for pictures).
  virtual const std::string &MeasuredValue() const { return m_value; }
  // Moves on whenever the label or the measured value changes, so the panel
  // measures again only what changed.
  uint32_t Version() const { return m_version; }

  // Set by the panel's layout, in the panel's client coordinates.
  plat::Rect m_labelRect;
  plat::Rect m_valueRect;
  // The field's place in its panel: its items' keys.
  int m_index = 0;

protected:
  // The colour the value is drawn in now.
  virtual plat::ColorRef ValueColor() const;
  plat::DrawItem LabelItem() const;
  plat::DrawItem ValueItem(const std::string &text, plat::ColorRef color, bool fill) const;
  plat::DrawItem PictureItem(int resource, int index, bool fill) const;
  const Security *Owned() const;

  CFieldStatic &m_owner;
  std::string m_label;
  std::string m_value;
  std::string m_longName;
  plat::ColorRef m_drawnColor = plat::kDefaultColor;
  uint32_t m_version = 0;
};

// A value read through a getter of the security. The text rules by type:
// double FormatPriceText; int (sizes, volumes) FormatWholeNumber ("_" for
// zero); bool "Yes"/"No"; text unchanged. Without a security the text is
// empty, except that a text field keeps its last value.
template <typename T> class AutoUpdateField : public Field {
public:
  using Getter = T (*)(const Security &);
  AutoUpdateField(CFieldStatic &owner, std::string label, std::string long_name, Getter getter)
      : Field(owner, std::move(label), std::move(long_name)), m_getter(getter) {}
  void Update(FieldCanvas &dc) override;

protected:
  // The value last shown, so an unchanged value of the same security is
  // not written out again (only its colour is looked at).
  bool Unchanged(const Security &s, T value) {
    if (m_shownFrom == &s && m_shown == value)
      return true;
    m_shownFrom = &s;
    m_shown = value;
    return false;
  }
  void Forget() { m_shownFrom = nullptr; }
  // Draws the value again when only its colour changed.
  void RefreshColor(FieldCanvas &dc) {
    const plat::ColorRef color = ValueColor();
    if (color == m_drawnColor)
      return;
    m_drawnColor = color;
    dc.items.push_back(ValueItem(m_value, color, true));
  }

  Getter m_getter;
  const Security *m_shownFrom = nullptr;
  T m_shown{};
};

template <> void AutoUpdateField<double>::Update(FieldCanvas &dc);
template <> void AutoUpdateField<int>::Update(FieldCanvas &dc);
template <> void AutoUpdateField<bool>::Update(FieldCanvas &dc);
template <> void AutoUpdateField<std::string>::Update(FieldCanvas &dc);
extern template class AutoUpdateField<double>;
extern template class AutoUpdateField<int>;
extern template class AutoUpdateField<bool>;
extern template class AutoUpdateField<std::string>;

// The last price, blue above the previous close, red below, black when equal
// or without a security.
class UpDownColorField : public AutoUpdateField<double> {
public:
  UpDownColorField(CFieldStatic &owner, std::string label, std::string long_name);

protected:
  plat::ColorRef ValueColor() const override;
};

// "+0.25", "-0.25" or "0", coloured by the sign.
class NetChangeField : public AutoUpdateField<double> {
public:
  NetChangeField(CFieldStatic &owner, std::string label, std::string long_name);
  void Update(FieldCanvas &dc) override;

protected:
  plat::ColorRef ValueColor() const override;
};

// The net change in percent of the previous close: "+1.25%", "_%", "NA%"
// without a close; coloured by the sign of the change.
class NetChangePercentField : public AutoUpdateField<double> {
public:
  NetChangePercentField(CFieldStatic &owner, std::string label, std::string long_name);
  void Update(FieldCanvas &dc) override;

protected:
  plat::ColorRef ValueColor() const override;
};

// The VWAP with four decimals.
class RoundedAutoUpdateField : public AutoUpdateField<double> {
public:
  RoundedAutoUpdateField(CFieldStatic &owner, std::string label, std::string long_name);
  void Update(FieldCanvas &dc) override;

private:
  int m_decimals = 4;
};

// The tick arrow: blank, down (red), up (blue) or the third state (black
// left arrow), drawn at the value rectangle's top-left corner.
class TickField : public AutoUpdateField<int> {
public:
  TickField(CFieldStatic &owner, std::string long_name);
  void Update(FieldCanvas &dc) override;
  void Draw(FieldCanvas &dc) override;
  int StoredTick() const { return m_tick; }
  // The picture of a tick: 0 blank, 1 down, 2 up, 3 third state.
  static int PictureOf(int tick);

private:
  int m_tick = kTickNone;
};

// The currency: a flag for the 17 known currencies, else the code as text.
class FlagField : public AutoUpdateField<std::string> {
public:
  FlagField(CFieldStatic &owner, std::string label, std::string long_name);
  void Update(FieldCanvas &dc) override;
  void Draw(FieldCanvas &dc) override;
  const std::string &MeasuredValue() const override;
  // The currency's picture number: 0 none, else the flag number plus 1.
  static int PictureOf(const std::string &currency);

private:
  std::string m_currency;
};

// The OTC market tier's warning sign; its label and long name name the tier.
class TierField : public AutoUpdateField<int> {
public:
  TierField(CFieldStatic &owner);
  void Update(FieldCanvas &dc) override;
  void Draw(FieldCanvas &dc) override;
  int StoredTier() const { return m_tier; }
  static int PictureOf(int tier);

private:
  int m_tier = 0;
};

} // namespace qel
