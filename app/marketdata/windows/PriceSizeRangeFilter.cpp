/*
 * Shows a trade filter in a dialog and turns the controls back into a filter on OK. OnInitDialog
 * fills the lists and sets the controls from the copy taken at construction; OnOK builds a fresh
 * filter, reads the four bounds and stores the result only when all of them parse. Operators and
 * joins are kept as the first letters of the list texts, so the two methods depend on the same
 * wording and the same list order. A caller reads Filter() after the dialog ends with OK; after
 * Cancel it holds no new values.
 */
#include "app/marketdata/windows/PriceSizeRangeFilter.h"

#include <fmt/printf.h>

#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kPriceSizeRangeFilterSource = "PriceSizeRangeFilter.cpp";
// The first letters, 'G' and 'L', are what the filter stores and what OnInitDialog compares with,
// so rewording these texts changes the stored values.
constexpr const char *kFilterAtLeast = "Greater Than Or Equal To";
constexpr const char *kFilterAtMost = "Less Than Or Equal To";
// An empty bound.
constexpr const char *kFilterNoValue = "-";

// Expects trimmed text: " - " would count as a value, "-" does not.
bool FilterValueGiven(const std::string &text) { return !text.empty() && text != kFilterNoValue; }

} // namespace

CPriceSizeRangeFilter::CPriceSizeRangeFilter(plat::WindowServices &services, const TradeFilter &owner)
    : plat::CDialogModel(services, Template()), m_owner(owner) {}

const plat::DialogTemplate &CPriceSizeRangeFilter::Template() {
  // Built on the first call and shared by every dialog of this class afterwards.
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 330;
    t.cy = 96;
    t.font_face = "MS Sans Serif";
    t.controls = {
        Ctl(kPriceOn, ControlKind::kCheck, "Price:", 6, 8, 36, 10),
        Ctl(kPriceOp1, ControlKind::kDropList, "", 44, 6, 96, 60, plat::kCsVScroll),
        Ctl(kPrice1, ControlKind::kEdit, "", 142, 6, 40, 12, plat::kCsBorder),
        Ctl(kPriceJoin, ControlKind::kDropList, "", 184, 6, 34, 40),
        Ctl(kPriceOp2, ControlKind::kDropList, "", 220, 6, 96, 60, plat::kCsVScroll),
        Ctl(kPrice2, ControlKind::kEdit, "", 278, 22, 40, 12, plat::kCsBorder),
        Ctl(kSizeOn, ControlKind::kCheck, "Size:", 6, 42, 36, 10),
        Ctl(kSizeOp1, ControlKind::kDropList, "", 44, 40, 96, 60, plat::kCsVScroll),
        Ctl(kSize1, ControlKind::kEdit, "", 142, 40, 40, 12, plat::kCsBorder),
        Ctl(kSizeJoin, ControlKind::kDropList, "", 184, 40, 34, 40),
        Ctl(kSizeOp2, ControlKind::kDropList, "", 220, 40, 96, 60, plat::kCsVScroll),
        Ctl(kSize2, ControlKind::kEdit, "", 278, 56, 40, 12, plat::kCsBorder),
        Ctl(kConditionOn, ControlKind::kCheck, "Cond:", 6, 76, 36, 10),
        Ctl(kConditionMode, ControlKind::kDropList, "", 44, 74, 96, 40),
        Ctl(kConditionText, ControlKind::kEdit, "", 142, 74, 76, 12, plat::kCsBorder, 31),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 224, 76, 44, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 274, 76, 44, 14),
    };
    return t;
  }();
  return tmpl;
}

bool CPriceSizeRangeFilter::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  // In all four operator lists index 0 is "at least" and index 1 "at most"; the selections below
  // rely on that order.
  for (int id : {kPriceOp1, kPriceOp2, kSizeOp1, kSizeOp2}) {
    s.AddString(id, kFilterAtLeast);
    s.AddString(id, kFilterAtMost);
  }
  // The first operator starts as "at least" and the second as "at most", so two bounds joined by
  // AND read as a range from low to high.
  for (int id : {kPriceOp1, kSizeOp1})
    s.SetCurSel(id, 0);
  for (int id : {kPriceOp2, kSizeOp2})
    s.SetCurSel(id, 1);
  for (int id : {kPriceJoin, kSizeJoin}) {
    s.AddString(id, "AND");
    s.AddString(id, "OR");
    s.SetCurSel(id, 0);
  }
  s.AddString(kConditionMode, "Contains");
  s.AddString(kConditionMode, "Does not contain");
  s.SetCurSel(kConditionMode, 0);

  const TradeFilter &f = m_owner;
  s.SetCheck(kPriceOn, f.priceOn ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kSizeOn, f.sizeOn ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kConditionOn, f.conditionOn ? plat::kBstChecked : plat::kBstUnchecked);
  // Zero is shown as an empty bound, and any other price with two decimals: 12.5 appears as
  // "12.50".
  s.SetText(kPrice1, f.price1 == 0 ? kFilterNoValue : fmt::sprintf("%0.02lf", f.price1));
  s.SetText(kPrice2, f.price2 == 0 ? kFilterNoValue : fmt::sprintf("%0.02lf", f.price2));
  s.SetText(kSize1, f.size1 == 0 ? kFilterNoValue : fmt::sprintf("%lu", static_cast<unsigned long>(f.size1)));
  s.SetText(kSize2, f.size2 == 0 ? kFilterNoValue : fmt::sprintf("%lu", static_cast<unsigned long>(f.size2)));
  // Only the letter that differs from the default needs a selection. Any other value, also a
  // letter never set, keeps the index chosen above.
  if (f.priceOp1 == 'L')
    s.SetCurSel(kPriceOp1, 1);
  if (f.priceOp2 == 'G')
    s.SetCurSel(kPriceOp2, 0);
  if (f.sizeOp1 == 'L')
    s.SetCurSel(kSizeOp1, 1);
  if (f.sizeOp2 == 'G')
    s.SetCurSel(kSizeOp2, 0);
  if (f.priceJoin == 'O')
    s.SetCurSel(kPriceJoin, 1);
  if (f.sizeJoin == 'O')
    s.SetCurSel(kSizeJoin, 1);
  s.SetText(kConditionText, f.conditionText);
  if (f.conditionMode == 'E')
    s.SetCurSel(kConditionMode, 1);
  return true;
}

// An empty bound succeeds with the value 0. Text that is no price is logged and shown in a box,
// the focus goes back to the edit, and false tells OnOK to stop.
bool CPriceSizeRangeFilter::ReadPrice(int id, const char *field, double &value) {
  const std::string text = TrimmedCopy(Surface().GetText(id));
  value = 0;
  if (!FilterValueGiven(text))
    return true;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, field);
  if (!read) {
    BugOutLog(2, kPriceSizeRangeFilterSource, __LINE__, "CPriceSizeRangeFilter::OnOK() %s",
              read.error().Describe().c_str());
    MessageBox(fmt::sprintf("The %s \"%s\" is not a price.", field, text), kCaption, plat::kMbOk | plat::kMbIconError);
    Surface().SetFocus(id);
    return false;
  }
  value = *read;
  return true;
}

bool CPriceSizeRangeFilter::ReadSize(int id, const char *field, uint32_t &value) {
  const std::string text = TrimmedCopy(Surface().GetText(id));
  value = 0;
  if (!FilterValueGiven(text))
    return true;
  // The upper limit is the largest value the 32-bit field holds, so the cast below cannot cut
  // anything off: 4294967295 passes and 4294967296 is refused.
  const dov::NumberOr<int64_t> read = dov::ReadInt64InRange(text, field, 0, UINT32_MAX);
  if (!read) {
    BugOutLog(2, kPriceSizeRangeFilterSource, __LINE__, "CPriceSizeRangeFilter::OnOK() %s",
              read.error().Describe().c_str());
    MessageBox(fmt::sprintf("The %s \"%s\" is not a size.", field, text), kCaption, plat::kMbOk | plat::kMbIconError);
    Surface().SetFocus(id);
    return false;
  }
  value = static_cast<uint32_t>(*read);
  return true;
}

void CPriceSizeRangeFilter::OnOK() {
  plat::ControlSurface &s = Surface();
  // Starts from a new filter instead of m_owner, so a bound left empty keeps the defaults of
  // TradeFilter for its operator and join.
  TradeFilter f;
  f.priceOn = s.GetCheck(kPriceOn) == plat::kBstChecked;
  f.sizeOn = s.GetCheck(kSizeOn) == plat::kBstChecked;
  f.conditionOn = s.GetCheck(kConditionOn) == plat::kBstChecked;
  // Reading stops at the first bad bound, so the user gets one box at a time. Returning here keeps
  // the dialog open and m_filter as it was.
  if (!ReadPrice(kPrice1, "first price", f.price1) || !ReadPrice(kPrice2, "second price", f.price2) ||
      !ReadSize(kSize1, "first size", f.size1) || !ReadSize(kSize2, "second size", f.size2))
    return;
  // The operators and joins are the first letters of their lists' texts.
  auto letter = [&s](int id) {
    // A list without a selection gives '\0' instead of a letter.
    const int index = s.GetCurSel(id);
    const std::string text = index < 0 ? std::string() : s.GetItemText(id, index);
    return text.empty() ? '\0' : text[0];
  };
  // Tests the text and not the number, so a typed 0 still takes its operator.
  if (FilterValueGiven(TrimmedCopy(s.GetText(kPrice1))))
    f.priceOp1 = letter(kPriceOp1);
  // The join belongs to the second bound. With "5" and "-" only priceOp1 is set, while priceJoin
  // and priceOp2 keep their defaults.
  if (FilterValueGiven(TrimmedCopy(s.GetText(kPrice2)))) {
    f.priceJoin = letter(kPriceJoin);
    f.priceOp2 = letter(kPriceOp2);
  }
  if (FilterValueGiven(TrimmedCopy(s.GetText(kSize1))))
    f.sizeOp1 = letter(kSizeOp1);
  if (FilterValueGiven(TrimmedCopy(s.GetText(kSize2)))) {
    f.sizeJoin = letter(kSizeJoin);
    f.sizeOp2 = letter(kSizeOp2);
  }
  const int mode = s.GetCurSel(kConditionMode);
  // The letters match the test in OnInitDialog: 'I' for "Contains", 'E' for everything else,
  // including no selection.
  f.conditionMode = mode >= 0 && s.GetItemText(kConditionMode, mode) == "Contains" ? 'I' : 'E';
  f.conditionText = s.GetText(kConditionText);
  // Stored before the base class handles OK, so Filter() is complete when the dialog ends.
  m_filter = f;
  plat::CDialogModel::OnOK();
}

} // namespace qel
