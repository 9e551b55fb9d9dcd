/*
 * Collects and checks a trader's change to an existing order through three dialogs: one for
 * quantity, one for price and one for price, quantity, route and order items together. The dialogs
 * copy the order's facts at construction, fill their controls from them in OnInitDialog, and on OK
 * turn the typed texts into result members before EndDialog. A refused entry shows a message and
 * returns without EndDialog, so the dialog stays open and its result members must not be used
 * until it ends with kIdOk. The free functions hold the arithmetic between quantity and leaves,
 * and read and build the item texts of the order's customer extra, a string of blank-separated
 * tokens. Nothing is sent from here.
 */
#include "app/orders/windows/ChangeDialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/windows/TypedRouterText.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kChangeDialogsSource = "ChangeDialogs";
constexpr uint32_t kRefusalBox = plat::kMbOk | plat::kMbIconError;

std::string TrimChangeText(const std::string &text) {
  const char *blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  // A text of nothing but blanks ends here; going on would call substr with npos, which throws.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The number a price text begins with (blanks before it skipped); 0 for
// a text that begins with none.
double LeadingChangePrice(const std::string &text) {
  // Prefix mode lets a price with trailing words be read, so "12.50 STP" counts as 12.5.
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(TrimChangeText(text), "price", dov::ReadMode::kPrefix);
  return read ? *read : 0.0;
}

// The order's facts in the read-only fields every change dialog shows.
void ShowChangeOrderFacts(plat::ControlSurface &s, const ChangeOrderFacts &order, int branchSeq, int symbol, int leaves,
                          int price) {
  s.SetText(branchSeq, fmt::sprintf("%s-%ld", order.branch, static_cast<long>(order.sequence)));
  // The display symbol wins when there is one; the plain symbol is the fallback.
  s.SetText(symbol, order.displaySymbol.empty() ? order.symbol : order.displaySymbol);
  s.SetText(leaves, std::to_string(order.leaves));
  s.SetText(price, order.priceText);
}

// The dialogs' "MS Sans Serif" at a point size, in the pixels of a 96 dpi
// screen.
plat::FontSpec ChangeDialogFont(int points) { return plat::FontSpec{"MS Sans Serif", points * 96 / 72}; }

// The read-only rows of the order's facts at the top of the quantity and
// price dialogs; the order's price shows in priceShown.
void AddChangeOrderFactRows(std::vector<plat::ControlTemplate> &controls, int branchSeq, int symbol, int leaves,
                            int priceShown) {
  constexpr uint32_t kShown = plat::kCsReadOnly | plat::kCsBorder;
  int y = 6;
  for (const auto &[label, id] : {std::pair{"Branch Seq : ", branchSeq}, std::pair{"Symbol :", symbol},
                                  std::pair{"Leaves :", leaves}, std::pair{"Order Price :", priceShown}}) {
    // Labels have the id -1 because no handler addresses them, and sit 2 units below the top of
    // their edit so that the two texts line up.
    controls.push_back(Ctl(-1, ControlKind::kStatic, label, 8, y + 2, 60, 8, plat::kCsRight));
    controls.push_back(Ctl(id, ControlKind::kEdit, "", 72, y, 80, 12, kShown));
    // The four rows start at 6, 20, 34 and 48, and the last one ends at 60. The dialogs place
    // their own controls from 66 down, so a fifth row here would run into them.
    y += 14;
  }
}

// A quantity moved one step by a spin (up when the delta is below 0),
// within 0 and the largest quantity an order holds.
int64_t SpunChangeQuantity(int64_t value, int delta, const ChangeOrderFacts &order) {
  const int64_t step = QuantitySpinStep(order);
  // The sum is done in 64 bits, so stepping up from the largest 32-bit quantity is clamped rather
  // than overflowing. Stepping down stops at 0: a stock order showing 50 goes to 50 - 100 = -50,
  // which becomes 0.
  return std::clamp<int64_t>(delta < 0 ? value + step : value - step, 0, std::numeric_limits<int32_t>::max());
}

// Looks up one item of the customer extra by its name. The details dialog uses it with "M", "P"
// and "I", both to fill its fields and to tell on OK whether they changed.
std::string CustomerExtraItem(const ChangeOrderFacts &order, const char *name) {
  return FindTokenValueString(name, order.customerExtra);
}

} // namespace

// ---- The rules

std::optional<int64_t> ReadEditCount(const std::string &text) {
  // The text goes through the price reader, so a negative number is refused along with text that
  // is no number.
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(TrimChangeText(text), "quantity");
  // This upper bound is what lets callers narrow the count to int32_t without losing digits.
  if (!read || *read > static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  // The cast drops any fraction the reader accepted: 12.5 becomes 12.
  return static_cast<int64_t>(*read);
}

// The part of the order that is no longer open is quantity - leaves, and it stays as it is when
// the leaves change. With quantity 1000 and leaves 400, 600 are gone, so entering 500 leaves gives
// a new quantity of 1100. A result below 1 becomes 0.
int64_t NewQuantityFromLeaves(int64_t leavesEntered, const ChangeOrderFacts &order) {
  const int64_t quantity = leavesEntered + order.quantity - order.leaves;
  return quantity < 1 ? 0 : quantity;
}

// The inverse of NewQuantityFromLeaves: for the same order of 1000 with 400 leaves, a new quantity
// of 1100 gives 500 leaves. A new quantity of 600 or less gives 0, because 600 are already gone.
// Once a value has been cut to 0 the two functions no longer undo each other.
int64_t LeavesFromNewQuantity(int64_t quantityEntered, const ChangeOrderFacts &order) {
  const int64_t leaves = quantityEntered + order.leaves - order.quantity;
  return leaves < 1 ? 0 : leaves;
}

int QuantitySpinStep(const ChangeOrderFacts &order) { return order.IsStock() ? 100 : 10; }

// Takes out the related-order tokens already present and puts the new one at the end: "M-100 R-AB
// P-B" with "XY" becomes "M-100 P-B R-XY". Gives nullopt when the result is longer than
// kCustomerExtraLimit, so the caller can refuse it while its own string is still untouched.
std::optional<std::string> WithRelatedOrderItem(const std::string &customerExtra, const std::string &related) {
  // Each item is a blank-separated token; only a token that begins "R-" is
  // the related order (a "PR-" or "XR-" item is another's).
  std::string kept;
  size_t at = 0;
  while (at < customerExtra.size()) {
    // Blanks are copied one by one, so the spacing between the items that stay is kept inside the
    // string.
    if (customerExtra[at] == ' ') {
      kept += ' ';
      ++at;
      continue;
    }
    // The last token has no blank after it; the minimum turns npos into the end of the string.
    const size_t end = std::min(customerExtra.find(' ', at), customerExtra.size());
    if (customerExtra.compare(at, 2, "R-") == 0) {
      // The blanks after a removed token go with it, otherwise its neighbours would end up two
      // blanks apart.
      at = customerExtra.find_first_not_of(' ', end);
      if (at == std::string::npos)
        at = customerExtra.size();
      continue;
    }
    kept.append(customerExtra, at, end - at);
    at = end;
  }
  // Removing the last token leaves the blank before it behind. Trimming first means that exactly
  // one blank is then put before the new item.
  std::string result = TrimChangeText(kept);
  if (!result.empty())
    result += ' ';
  result += "R-" + related;
  result = TrimChangeText(result);
  // The limit applies to the whole string, the other items included, so a short reference can
  // still fail on an order whose customer extra is nearly full.
  if (result.size() > kCustomerExtraLimit)
    return std::nullopt;
  return result;
}

// Splits a peg item into its base letter, direction and offset. "B-5" gives base B, down, "5";
// "M2" gives base M, up, "2"; a lone "A" gives a base with neither direction set. The offset stays
// text and is not checked here, since it goes straight into an edit field.
PegChoice ReadPegItem(const std::string &peg) {
  PegChoice choice;
  if (peg.empty())
    return choice;
  // Another first letter leaves the base at its initial value, but what follows it is still read
  // as an offset.
  if (peg[0] == 'B' || peg[0] == 'A' || peg[0] == 'M')
    choice.base = peg[0];
  const std::string rest = peg.substr(1);
  if (rest.empty())
    return choice;
  if (rest[0] == '-') {
    choice.down = true;
    choice.cents = rest.substr(1);
  } else {
    choice.up = true;
    choice.cents = rest;
  }
  return choice;
}

// Writes the form ReadPegItem reads: B, down, 5 gives "B-5", and the same going up gives "B5"
// without a sign. The two must stay in step, because the details dialog compares this text with
// the order's own item to find out whether the peg changed.
std::string BuildPegItem(char base, bool down, int64_t cents) {
  if (base != 'B' && base != 'A' && base != 'M')
    return {};
  std::string peg(1, base);
  // An offset of 0 drops the direction as well, so a checked Down box without cents yields the
  // bare base letter.
  if (cents > 0) {
    if (down)
      peg += '-';
    peg += std::to_string(cents);
  }
  return peg;
}

// The text before the first Q is the cents, the text after it up to a blank is the quantity:
// "5Q300" gives "5" and "300". Without a Q the whole text counts as cents and the quantity is
// empty.
std::pair<std::string, std::string> SplitDiscretionItem(const std::string &discretion) {
  const size_t q = discretion.find('Q');
  if (q == std::string::npos)
    return {discretion, {}};
  const std::string quantity = discretion.substr(q + 1);
  return {discretion.substr(0, q), quantity.substr(0, quantity.find(' '))};
}

std::string BuildDiscretionItem(double cents, double quantity) {
  // Written as a negation so that a NaN also gives an empty item. No cents means no discretion,
  // whatever the quantity says.
  if (!(cents > 0))
    return {};
  return dov::FormatPriceText(cents) + "Q" + dov::FormatPriceText(quantity);
}

// A market or pegged text has no number to step from, so it is replaced by a price from the quote
// and the direction of the spin plays no part. Other texts move by one cent: "12.50 STP" going up
// becomes "12.51 STP".
std::string StepChangePriceText(const std::string &text, bool up, const std::string &sideText,
                                const std::optional<ChangeQuote> &quote) {
  const bool market = text.find("MKT") != std::string::npos || text.find("PEG") != std::string::npos;
  double price = 0;
  if (market) {
    const ChangeQuote q = quote.value_or(ChangeQuote{});
    const char side = sideText.empty() ? ' ' : sideText[0];
    // A buy takes the ask and a sell takes the bid. Another or missing side takes the middle, so
    // 10.00 bid and 10.10 ask give 10.05.
    price = side == 'B' ? q.ask : side == 'S' ? q.bid : (q.bid + q.ask) / 2;
  } else {
    price = LeadingChangePrice(text) + (up ? 0.01 : -0.01);
  }
  // The price is held at 0, so spinning down from 0.00 stays there instead of going negative.
  std::string stepped = fmt::format("{:.2f}", std::max(price, 0.0));
  // Only these words survive a step, and they come out in this order however they were typed. MKT
  // and PEG are left out on purpose, as the text now holds a price: "MKT CLO" becomes the quote
  // price followed by CLO.
  for (const char *word : {"STP", "OB", "CLO", "WOW"})
    if (text.find(word) != std::string::npos)
      stepped += std::string(" ") + word;
  return stepped;
}

// ---- CChangeQuantity

const plat::DialogTemplate &CChangeQuantity::Template() {
  // Built on the first call and kept for the life of the program, so the reference handed to the
  // base class constructor stays valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Quantity";
    t.cx = 220;
    t.cy = 150;
    AddChangeOrderFactRows(t.controls, kBranchSeq, kSymbol, kLeavesShown, kPrice);
    t.controls.insert(
        t.controls.end(),
        {
            Ctl(kLeavesLabel, ControlKind::kStatic, "Quantity available for execution (leaves)", 8, 68, 140, 8),
            Ctl(kLeaves, ControlKind::kEdit, "", 150, 66, 50, 12, plat::kCsBorder | plat::kCsAutoScroll),
            plat::UpDownCtl(kLeavesSpin, kLeaves, 200, 66, 10, 12),
            Ctl(kNewQuantityLabel, ControlKind::kStatic, "New Order Quantity", 8, 86, 140, 14),
            Ctl(kNewQuantity, ControlKind::kEdit, "", 150, 86, 50, 14, plat::kCsBorder | plat::kCsAutoScroll),
            plat::UpDownCtl(kNewQuantitySpin, kNewQuantity, 200, 86, 10, 14),
            Ctl(plat::kIdOk, ControlKind::kButton, "OK", 50, 124, 50, 14, plat::kCsDefault),
            Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 120, 124, 50, 14),
        });
    return t;
  }();
  return tmpl;
}

CChangeQuantity::CChangeQuantity(plat::WindowServices &services, ChangeOrderFacts order)
    : CDialogModel(services, Template()), m_order(std::move(order)) {
  // Leaving one edit recomputes the other, which keeps the two numbers describing the same order.
  OnCommand(
      kLeaves, [this] { OnKillfocusLeaves(); }, plat::kEnKillFocus);
  OnCommand(
      kNewQuantity, [this] { OnKillfocusNewQuantity(); }, plat::kEnKillFocus);
  for (const auto &[spin, edit] : {std::pair{kLeavesSpin, kLeaves}, std::pair{kNewQuantitySpin, kNewQuantity}}) {
    // The handler runs long after this loop has ended, so it holds the edit's id by value.
    const int buddy = edit;
    OnNotify(spin, plat::kUdnDeltaPos, [this, buddy](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
      if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
        OnSpin(buddy, updown->delta);
      // As with the Win32 notification, a non-zero result stops the control from moving its own
      // position. The edit's text is then changed by OnSpin alone, with its own step and limits.
      return 1;
    });
  }
}

// The total can be edited only on a parent order of which nothing has been cancelled. In other
// cases the leaves are the one number to change.
bool CChangeQuantity::NewQuantityEditable() const { return m_order.parent && m_order.cancelled <= 0; }

bool CChangeQuantity::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kNewQuantityLabel, ChangeDialogFont(12));
  s.SetFont(kNewQuantity, ChangeDialogFont(12));
  // Points become whole pixels with the remainder dropped: 7 points give 9 pixels, while the 12
  // points above give 16.
  s.SetFont(kLeaves, ChangeDialogFont(7));
  s.SetFont(kLeavesLabel, ChangeDialogFont(7));
  ShowChangeOrderFacts(s, m_order, kBranchSeq, kSymbol, kLeavesShown, kPrice);
  s.SetText(kLeaves, std::to_string(m_order.leaves));
  s.SetText(kNewQuantity, std::to_string(m_order.quantity));
  const bool editable = NewQuantityEditable();
  for (int id : {kNewQuantityLabel, kNewQuantity, kNewQuantitySpin})
    s.Enable(id, editable);
  s.SetFocus(kLeaves);
  s.SetSel(kLeaves, 0, -1);
  // False tells the framework, as in MFC, that the focus has been set here; true would let it
  // choose the first control and undo the selection of the leaves.
  return false;
}

// For an order that is not a parent the new quantity keeps showing the order's own. A text that
// does not read as a count changes nothing here and is left for OnOK to refuse.
void CChangeQuantity::OnKillfocusLeaves() {
  if (!m_order.parent)
    return;
  if (const std::optional<int64_t> leaves = ReadEditCount(Surface().GetText(kLeaves)))
    Surface().SetText(kNewQuantity, std::to_string(NewQuantityFromLeaves(*leaves, m_order)));
}

void CChangeQuantity::OnKillfocusNewQuantity() {
  if (const std::optional<int64_t> quantity = ReadEditCount(Surface().GetText(kNewQuantity)))
    Surface().SetText(kLeaves, std::to_string(LeavesFromNewQuantity(*quantity, m_order)));
}

void CChangeQuantity::OnSpin(int edit, int delta) {
  plat::ControlSurface &s = Surface();
  // An unreadable text counts as 0, so the spin also serves to get back to a usable number.
  const int64_t moved = SpunChangeQuantity(ReadEditCount(s.GetText(edit)).value_or(0), delta, m_order);
  s.SetText(edit, std::to_string(moved));
  // The spun value has been limited to a valid quantity before the other edit is derived from it,
  // and the parent rule of OnKillfocusLeaves holds here too.
  if (edit == kLeaves) {
    if (m_order.parent)
      s.SetText(kNewQuantity, std::to_string(NewQuantityFromLeaves(moved, m_order)));
  } else {
    s.SetText(kLeaves, std::to_string(moved + m_order.leaves - m_order.quantity));
  }
}

void CChangeQuantity::OnOK() {
  // Pressing Enter triggers OK while the focus is still in the edit, so its kill-focus handler may
  // not have run. Without this call the leaves read below would not reflect the quantity just
  // typed.
  if (Surface().GetFocus() == kNewQuantity)
    OnKillfocusNewQuantity();
  const std::optional<int64_t> leaves = ReadEditCount(Surface().GetText(kLeaves));
  if (!leaves) {
    MessageBox("Invalid quantity.", "QEL", kRefusalBox);
    Surface().SetFocus(kLeaves);
    return;
  }
  // The leaves are the dialog's result; the new quantity serves only to work them out.
  // ReadEditCount has already refused anything above the 32-bit maximum, so the cast keeps the
  // value.
  m_nNewLeaves = static_cast<int32_t>(*leaves);
  EndDialog(plat::kIdOk);
}

// ---- CChangePrice

const plat::DialogTemplate &CChangePrice::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Price";
    t.cx = 200;
    t.cy = 146;
    AddChangeOrderFactRows(t.controls, kBranchSeq, kSymbol, kLeavesShown, kPriceShown);
    // The related-order label and edit are created hidden; OnInitDialog shows them for an order
    // that already has a reference.
    t.controls.insert(
        t.controls.end(),
        {
            Ctl(kPrice, ControlKind::kEdit, "", 40, 68, 90, 18, plat::kCsBorder | plat::kCsUpper | plat::kCsAutoScroll,
                31),
            plat::UpDownCtl(kPriceSpin, kPrice, 130, 68, 10, 18),
            Ctl(kMarket, ControlKind::kButton, "Market", 146, 70, 44, 14),
            Ctl(kRelatedLabel, ControlKind::kStatic, "Related Order :", 8, 96, 60, 8, plat::kCsRight | plat::kCsHidden),
            Ctl(kRelated, ControlKind::kEdit, "", 72, 94, 100, 12,
                plat::kCsBorder | plat::kCsUpper | plat::kCsAutoScroll | plat::kCsHidden),
            Ctl(plat::kIdOk, ControlKind::kButton, "OK", 40, 122, 50, 14, plat::kCsDefault),
            Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 110, 122, 50, 14),
        });
    return t;
  }();
  return tmpl;
}

CChangePrice::CChangePrice(plat::WindowServices &services, ChangeOrderFacts order)
    : CDialogModel(services, Template()), m_order(std::move(order)) {
  OnCommand(kMarket, [this] {
    m_strPriceText = "MKT";
    Surface().SetText(kPrice, "MKT");
  });
  // With an order the spin only hands the focus back to the price.
  OnNotify(kPriceSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam) -> plat::LResult {
    Surface().SetFocus(kPrice);
    return 1;
  });
}

bool CChangePrice::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kPrice, ChangeDialogFont(14));
  ShowChangeOrderFacts(s, m_order, kBranchSeq, kSymbol, kLeavesShown, kPriceShown);
  // This is the price text the dialog was given before it opened, not the order's price, which
  // stands in the read-only row above.
  s.SetText(kPrice, m_strPriceText);
  // With no reference on the order the edit stays hidden and empty, and OnOK then takes the path
  // that leaves the customer extra alone.
  if (!m_order.relatedOrder.empty()) {
    s.Show(kRelatedLabel, true);
    s.Show(kRelated, true);
    m_strRelatedOrder = m_order.relatedOrder;
    s.SetText(kRelated, m_strRelatedOrder);
  }
  s.SetFocus(kPrice);
  s.SetSel(kPrice, 0, -1);
  return false;
}

// The checks run in turn and the first failure returns. The new reference and customer extra are
// stored only after all of them have passed, but m_strPriceText and m_strRelatedOrder take the raw
// field texts at once and hold them even after a refusal.
void CChangePrice::OnOK() {
  plat::ControlSurface &s = Surface();
  m_strPriceText = s.GetText(kPrice);
  m_strRelatedOrder = s.GetText(kRelated);
  if (m_strPriceText.empty()) {
    MessageBox("Missing Price", "QEL", kRefusalBox);
    s.SetFocus(kPrice);
    return;
  }
  // Tested before the general price check so that a fraction such as 10 1/2 gets a message saying
  // what is wrong with it.
  if (m_strPriceText.find('/') != std::string::npos) {
    MessageBox("Please enter a decimal number.  Fractions not allowed.", "QEL", kRefusalBox);
    s.SetFocus(kPrice);
    return;
  }
  // The typed text is cut to 31 characters before trimming, so leading blanks count toward that
  // length.
  const std::string normal = NormalizePriceText(TrimChangeText(m_strPriceText.substr(0, 31)), false, false);
  if (normal.empty()) {
    // A text that is no price is refused here rather than handed back as
    // "no change", so the trader sees why nothing happened.
    MessageBox("Invalid price.", "QEL", kRefusalBox);
    s.SetFocus(kPrice);
    return;
  }
  const std::string related = TrimChangeText(m_strRelatedOrder);
  std::optional<std::string> extra;
  // An emptied field or the same reference as before counts as no change; clearing the field
  // therefore does not remove the order's reference.
  if (!related.empty() && related != m_order.relatedOrder) {
    if (!IsSafeTypedRouterText(related)) {
      MessageBox(TypedRouterTextRefusal("Related Order"), "QEL", kRefusalBox);
      s.SetFocus(kRelated);
      return;
    }
    // The change request carries the reference in an item of its own,
    // which holds no more: a longer one is refused rather than cut.
    if (related.size() > kRelatedOrderLimit) {
      MessageBox(fmt::format("The related order may hold at most {} characters.", kRelatedOrderLimit), "QEL",
                 kRefusalBox);
      s.SetFocus(kRelated);
      return;
    }
    // The new string is built from a copy, so a refusal for length leaves the order's customer
    // extra as it was.
    extra = WithRelatedOrderItem(m_order.customerExtra, related);
    if (!extra) {
      MessageBox(fmt::format("The related order does not fit in the order's customer extra ({} characters).  "
                             "Nothing was changed.",
                             kCustomerExtraLimit),
                 "QEL", kRefusalBox);
      s.SetFocus(kRelated);
      return;
    }
  }
  // The normalized text, not the typed one, is the result, and the field is brought in line with
  // it.
  m_strPriceText = normal;
  s.SetText(kPrice, normal);
  if (extra) {
    m_newRelatedOrder = related;
    m_newCustomerExtra = *extra;
  }
  EndDialog(plat::kIdOk);
}

// ---- CChangeOrderDetails

const plat::DialogTemplate &CChangeOrderDetails::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Order Details";
    t.cx = 300;
    t.cy = 206;
    const uint32_t ro = plat::kCsReadOnly | plat::kCsBorder;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Original Order", 4, 4, 292, 46),
        Ctl(-1, ControlKind::kStatic, "Branch Seq : ", 10, 16, 50, 8, plat::kCsRight),
        Ctl(kBranchSeq, ControlKind::kEdit, "", 62, 14, 80, 12, ro),
        Ctl(-1, ControlKind::kStatic, "Symbol :", 150, 16, 50, 8, plat::kCsRight),
        Ctl(kSymbol, ControlKind::kEdit, "", 202, 14, 88, 12, ro),
        Ctl(-1, ControlKind::kStatic, "Leaves :", 10, 32, 50, 8, plat::kCsRight),
        Ctl(kLeavesShown, ControlKind::kEdit, "", 62, 30, 80, 12, ro),
        Ctl(-1, ControlKind::kStatic, "Order Price :", 150, 32, 50, 8, plat::kCsRight),
        Ctl(kPriceShown, ControlKind::kEdit, "", 202, 30, 88, 12, ro),
        Ctl(-1, ControlKind::kGroup, "New Order", 4, 54, 292, 124),
        Ctl(-1, ControlKind::kStatic, "Price :", 10, 68, 50, 8, plat::kCsRight),
        Ctl(kPrice, ControlKind::kEdit, "", 62, 66, 70, 12, edit | plat::kCsUpper, 31),
        plat::UpDownCtl(kPriceSpin, kPrice, 132, 66, 10, 12),
        Ctl(kMarket, ControlKind::kButton, "Mkt", 146, 66, 30, 12),
        Ctl(-1, ControlKind::kStatic, "Quantity :", 10, 84, 50, 8, plat::kCsRight),
        Ctl(kQuantity, ControlKind::kEdit, "", 62, 82, 70, 12, edit),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 132, 82, 10, 12),
        Ctl(kMore, ControlKind::kRadio, "More", 146, 83, 34, 10, plat::kCsGroup),
        Ctl(kLess, ControlKind::kRadio, "Less", 182, 83, 34, 10),
        Ctl(-1, ControlKind::kStatic, "TIF :", 10, 100, 50, 8, plat::kCsRight),
        Ctl(kTif, ControlKind::kDropList, "", 62, 98, 70, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Route :", 146, 100, 40, 8, plat::kCsRight),
        Ctl(kRoute, ControlKind::kDropList, "", 190, 98, 100, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Max Show :", 10, 116, 50, 8, plat::kCsRight),
        Ctl(kMaxShow, ControlKind::kEdit, "", 62, 114, 70, 12, edit),
        Ctl(-1, ControlKind::kGroup, "Peg", 10, 132, 180, 40),
        Ctl(kPegBid, ControlKind::kCheck, "Bid", 16, 144, 34, 10),
        Ctl(kPegAsk, ControlKind::kCheck, "Ask", 52, 144, 34, 10),
        Ctl(kPegMid, ControlKind::kCheck, "Midpoint", 88, 144, 44, 10),
        Ctl(-1, ControlKind::kStatic, "Modifiers", 16, 158, 34, 8),
        Ctl(kPegUp, ControlKind::kCheck, "Up", 52, 157, 30, 10),
        Ctl(kPegDown, ControlKind::kCheck, "Down", 84, 157, 34, 10),
        Ctl(kPegCents, ControlKind::kEdit, "", 136, 156, 40, 12, edit),
        Ctl(-1, ControlKind::kGroup, "Discretion", 196, 132, 94, 40),
        Ctl(-1, ControlKind::kStatic, "Cents", 200, 144, 30, 8),
        Ctl(kDiscrCents, ControlKind::kEdit, "", 240, 142, 44, 12, edit),
        Ctl(-1, ControlKind::kStatic, "Quantity", 200, 158, 30, 8),
        Ctl(kDiscrQuantity, ControlKind::kEdit, "", 240, 156, 44, 12, edit),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 90, 186, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 160, 186, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CChangeOrderDetails::CChangeOrderDetails(plat::WindowServices &services, OrderChangeView &view, ChangeOrderFacts order)
    : CDialogModel(services, Template()), m_view(view), m_order(std::move(order)), m_tif(0) {
  // These boxes behave like radio buttons that can also all be off, which is how the trader asks
  // for no peg at all.
  for (int id : {kPegBid, kPegAsk, kPegMid})
    OnCommand(id, [this, id] { Toggle(id, {kPegBid, kPegAsk, kPegMid}); });
  for (int id : {kPegUp, kPegDown})
    OnCommand(id, [this, id] { Toggle(id, {kPegUp, kPegDown}); });
  OnCommand(kMarket, [this] { Surface().SetText(kPrice, "MKT"); });
  OnNotify(kPriceSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnPriceSpin(updown->delta);
    return 1;
  });
  OnNotify(kQuantitySpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam);
    if (!updown)
      return 1;
    // This field holds the amount to add or take away, not a total; the spin moves it by the same
    // step as the quantity dialog.
    const int64_t value = ReadEditCount(Surface().GetText(kQuantity)).value_or(0);
    Surface().SetText(kQuantity, std::to_string(SpunChangeQuantity(value, updown->delta, m_order)));
    return 1;
  });
}

void CChangeOrderDetails::Toggle(int clicked, std::initializer_list<int> set) {
  plat::ControlSurface &s = Surface();
  // The click has already flipped the box: what it shows now is what the
  // trader wants for it, and the others of the set clear when it is on.
  if (s.GetCheck(clicked) != plat::kBstChecked)
    return;
  for (int id : set)
    if (id != clicked)
      s.SetCheck(id, plat::kBstUnchecked);
}

bool CChangeOrderDetails::OnInitDialog() {
  m_tif.Attach(*this, kTif);
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kRoute, ChangeDialogFont(10));
  // The typed change is applied to this figure on OK, so the new leaves follow from the number the
  // order had when the dialog opened.
  m_nLeavesAtOpen = m_order.leaves;
  m_nExecutedAtOpen = m_order.executed;
  ShowChangeOrderFacts(s, m_order, kBranchSeq, kSymbol, kLeavesShown, kPriceShown);

  const bool option = m_order.IsOption();
  std::string current;
  std::string stingyRoute;
  bool offerDefault = true;
  // A child order is not offered a way to a master route: names ending in MASTER are left out
  // below, and DEFAULT goes as well when it resolves to a destination ending that way.
  if (m_order.child) {
    const std::string destination = m_view.ResolveDestination("DEFAULT", m_order.symbol, option, true);
    offerDefault = !destination.ends_with("MASTER");
  }
  s.ResetContent(kRoute);
  for (const auto &[name, destination] : m_view.RouteList(option)) {
    if (name.empty() || name.starts_with("Ping-") || name.starts_with("Spray-"))
      continue;
    if (m_order.child && (name.ends_with("MASTER") || (name == "DEFAULT" && !offerDefault)))
      continue;
    // When several routes lead to the order's destination the last one in the list is preselected,
    // whereas for STINGY the first is kept.
    if (destination == m_order.route)
      current = name;
    if (stingyRoute.empty() && destination == "STINGY")
      stingyRoute = name;
    s.AddString(kRoute, name);
  }
  // A stingy order shows the stingy route whatever destination it carries, provided such a route
  // is in the list.
  if (m_order.stingy && !stingyRoute.empty())
    current = stingyRoute;
  // The list sorts itself, so the position at which a route was added says nothing about where it
  // is now and it is looked up by its text. If no route matched, nothing gets selected and OK
  // reads an empty route name.
  for (int i = 0, n = s.GetCount(kRoute); i < n && !current.empty(); ++i)
    if (s.GetItemText(kRoute, i) == current)
      s.SetCurSel(kRoute, i);

  s.SetText(kMaxShow, CustomerExtraItem(m_order, "M"));
  const PegChoice peg = ReadPegItem(CustomerExtraItem(m_order, "P"));
  s.SetCheck(kPegBid, peg.base == 'B' ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kPegAsk, peg.base == 'A' ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kPegMid, peg.base == 'M' ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kPegDown, peg.down ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kPegUp, peg.up ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetText(kPegCents, peg.cents);
  const auto [cents, quantity] = SplitDiscretionItem(CustomerExtraItem(m_order, "I"));
  s.SetText(kDiscrCents, cents);
  s.SetText(kDiscrQuantity, quantity);

  s.SetText(kPrice, m_order.priceText);
  // An order's time in force stays choosable even when the list of this
  // station does not offer it, so "no change" keeps it as it was.
  if (!m_order.timeInForce.empty() && s.SelectString(kTif, m_order.timeInForce) < 0) {
    s.AddString(kTif, m_order.timeInForce);
    s.SetCurSel(kTif, s.GetCount(kTif) - 1);
  }
  // SelectString accepts an item that merely begins with the text, as in Win32. This pass moves
  // the selection to the item that equals it.
  for (int i = 0, n = s.GetCount(kTif); i < n; ++i)
    if (s.GetItemText(kTif, i) == m_order.timeInForce)
      s.SetCurSel(kTif, i);
  // A change of 0 with More checked means the leaves stay as they are, so an untouched dialog is
  // recognized as no change.
  s.SetText(kQuantity, "0");
  s.SetCheck(kMore, plat::kBstChecked);
  s.SetCheck(kLess, plat::kBstUnchecked);
  // The price and quantity of a parent order are not changed here. The disabled fields keep their
  // texts and OK still reads them, giving the order's own price and a change of 0.
  if (m_order.parent)
    for (int id : std::initializer_list<int>{kPrice, kPriceSpin, kMarket, kQuantity, kQuantitySpin})
      s.Enable(id, false);
  // Peg, discretion and max show are open for stock orders only; for others the boxes and fields
  // keep what was filled in above and are read back on OK.
  if (!m_order.IsStock())
    for (int id : {kPegBid, kPegAsk, kPegMid, kPegUp, kPegDown, kPegCents, kDiscrCents, kDiscrQuantity, kMaxShow})
      s.Enable(id, false);
  // The quote is fetched once; later price spins work from this snapshot and not from a live
  // market.
  m_quote = m_view.QuoteOf(m_order);
  m_quoteRead = true;
  return true;
}

void CChangeOrderDetails::OnPriceSpin(int delta) {
  // Without a quote the spin does nothing, even for a plain numeric price that could be stepped
  // without one.
  if (!m_quoteRead || !m_quote)
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kPrice, StepChangePriceText(s.GetText(kPrice), delta < 0, m_order.sideText, m_quote));
}

// Reads the fields into the result members first, then looks for a difference from the order, and
// only then checks the price and the size of the leaves. The members are overwritten along the
// way, so after a refusal they hold a mix of new and earlier values.
void CChangeOrderDetails::OnBnClickedOk() {
  plat::ControlSurface &s = Surface();
  const int route = s.GetCurSel(kRoute);
  m_strRoute = route < 0 ? std::string() : s.GetItemText(kRoute, route);
  // A base of 0 stands for no peg; BuildPegItem then gives an empty item and ignores any offset.
  char base = 0;
  if (s.GetCheck(kPegBid) == plat::kBstChecked)
    base = 'B';
  else if (s.GetCheck(kPegAsk) == plat::kBstChecked)
    base = 'A';
  else if (s.GetCheck(kPegMid) == plat::kBstChecked)
    base = 'M';
  const std::optional<int64_t> pegCents = ReadEditCount(s.GetText(kPegCents));
  const std::string pegCentsText = TrimChangeText(s.GetText(kPegCents));
  // A bad offset matters only when a base is checked; otherwise it is passed over without a
  // message.
  if (base && !pegCentsText.empty() && !pegCents) {
    MessageBox("Invalid peg offset.", "QEL", kRefusalBox);
    s.SetFocus(kPegCents);
    return;
  }
  m_strPeg = BuildPegItem(base, s.GetCheck(kPegDown) == plat::kBstChecked, pegCents.value_or(0));

  const std::string discrCentsText = TrimChangeText(s.GetText(kDiscrCents));
  const std::string discrQuantityText = TrimChangeText(s.GetText(kDiscrQuantity));
  double discrCents = 0;
  double discrQuantity = 0;
  // The cents decide whether there is a discretion. Without them the quantity is neither checked
  // nor used; with them an empty quantity counts as 0.
  if (!discrCentsText.empty()) {
    const dov::NumberOr<double> cents = dov::ReadNonNegativePrice(discrCentsText, "discretion cents");
    const dov::NumberOr<double> quantity = discrQuantityText.empty()
                                               ? dov::NumberOr<double>(0.0, 0)
                                               : dov::ReadNonNegativePrice(discrQuantityText, "discretion quantity");
    if (!cents || !quantity) {
      BugOutLog(2, kChangeDialogsSource, __LINE__, "discretion '%s' '%s' refused", discrCentsText.c_str(),
                discrQuantityText.c_str());
      MessageBox("Invalid discretion.", "QEL", kRefusalBox);
      s.SetFocus(kDiscrCents);
      return;
    }
    discrCents = *cents;
    discrQuantity = *quantity;
  }
  m_strDiscr = BuildDiscretionItem(discrCents, discrQuantity);

  const std::string maxShowText = TrimChangeText(s.GetText(kMaxShow));
  m_strMaxShow.clear();
  if (!maxShowText.empty()) {
    const dov::NumberOr<double> maxShow = dov::ReadNonNegativePrice(maxShowText, "max show");
    if (!maxShow) {
      MessageBox("Invalid max show.", "QEL", kRefusalBox);
      s.SetFocus(kMaxShow);
      return;
    }
    // The number is written back in the common price format, and it is this text that is compared
    // with the order's item below. A stored item spelled differently therefore counts as a change
    // even when the value is the same.
    m_strMaxShow = dov::FormatPriceText(*maxShow);
  }
  m_strPriceText = s.GetText(kPrice);
  const std::optional<int64_t> change = ReadEditCount(s.GetText(kQuantity));
  if (!change) {
    MessageBox("Invalid quantity.", "QEL", kRefusalBox);
    s.SetFocus(kQuantity);
    return;
  }
  const bool less = s.GetCheck(kLess) == plat::kBstChecked;
  // From 400 leaves at opening, Less with 100 gives 300 and More with 100 gives 500. The 64-bit
  // result can go below 0 or past the 32-bit range without wrapping, and the checks further down
  // deal with both.
  const int64_t leaves = less ? m_nLeavesAtOpen - *change : m_nLeavesAtOpen + *change;
  const int tif = s.GetCurSel(kTif);
  m_strTif = tif < 0 ? std::string() : s.GetItemText(kTif, tif);

  const bool option = m_order.IsOption();
  // Routes are compared by where they lead, so choosing another name for the same destination is
  // not a change.
  const bool sameRoute = m_view.ResolveDestination(m_strRoute, m_order.symbol, option, m_order.child) ==
                         m_view.ResolveDestination(m_order.route, m_order.symbol, option, m_order.child);
  if (sameRoute && m_strPeg == CustomerExtraItem(m_order, "P") && m_strDiscr == CustomerExtraItem(m_order, "I") &&
      m_strMaxShow == CustomerExtraItem(m_order, "M") && m_strPriceText == m_order.priceText &&
      m_strTif == m_order.timeInForce && leaves == m_order.leaves) {
    MessageBox("No changes made.", "QEL", kRefusalBox);
    return;
  }
  // The normalized text serves only as a test here; m_strPriceText goes back to the caller as
  // typed, unlike in the price dialog.
  if (NormalizePriceText(m_strPriceText, false, false).empty()) {
    MessageBox("Invalid price.", "QEL", kRefusalBox);
    s.SetFocus(kPrice);
    return;
  }
  // Taking away everything that is open is refused as well: 400 less 400 leaves 0, which is not a
  // valid size for the changed order.
  if (leaves <= 0) {
    MessageBox("Invalid quantity (too low).", "QEL", kRefusalBox);
    s.SetFocus(kQuantity);
    return;
  }
  // Two amounts that are valid alone can add up to more than 32 bits hold, for example 2147483600
  // leaves plus 100, and the cast below would garble the sum.
  if (leaves > std::numeric_limits<int32_t>::max()) {
    MessageBox("Invalid quantity.", "QEL", kRefusalBox);
    s.SetFocus(kQuantity);
    return;
  }
  m_nNewLeaves = static_cast<int32_t>(leaves);
  if (m_order.child) {
    const std::string discretion = TrimChangeText(m_strDiscr).empty() ? std::string() : "I-" + m_strDiscr;
    // A child's price is measured against its parent's, with the discretion passed in the form of
    // a customer extra item. If the parent cannot be reached the change is logged and still goes
    // through. A price outside the parent's needs an explicit Yes, and the second button is the
    // default so that a stray Enter does not confirm it.
    const ParentPriceCheck parent = m_view.CheckParentPrice(m_order, m_strPriceText, discretion);
    if (!parent.reachable) {
      BugOutLog(1, kChangeDialogsSource, __LINE__,
                "CChangeOrderDetails::OnBnClickedOk Encountered slave order but could not get either slave or master "
                "(%s)",
                m_order.name.c_str());
    } else if (parent.outside &&
               MessageBox(fmt::sprintf("Your price is outside the Master Order (%s) price, are you sure you want to "
                                       "continue?",
                                       parent.parentPrice),
                          "QEL", plat::kMbYesNo | plat::kMbDefButton2 | plat::kMbIconQuestion) != plat::kIdYes) {
      return;
    }
  }
  EndDialog(plat::kIdOk);
}

} // namespace qel
