/*
 * Shows a list of fill-cost modifiers in six rows and works out what they make of a basket's
 * projected cost. Opening fills the rows from the caller's list, an edit that matters to the
 * figure reruns the whole chain from the unmodified cost, and saving builds a new list that
 * replaces the caller's in one step. m_loading holds back the calculation while the dialog fills
 * controls itself. While it is open, the dialog is entered in the shared BasketMoneyWindows, so it
 * must take itself out before it goes.
 */
#include "app/tools/windows/PLModifiers.h"

#include <cctype>
#include <cmath>

#include <fmt/printf.h>

#include "app/tools/baskets/Basket.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kPLModifiersSource = "PLModifiers.cpp";
// Names and letters run in the order of the Operation enum, and the same index is the entry in the
// operation lists. A change of order has to be made in all of them together.
constexpr const char *kPLModifierOperations[] = {"None", "Add", "Sub", "Mult", "Div"};
constexpr char kPLModifierLetters[] = {'N', 'A', 'S', 'M', 'D'};
constexpr const char *kPLModifierCurrencies[] = {"EUR", "CAD", "JPY", "MXN", "GBP", "AUD",
                                                 "CHF", "RUB", "CNY", "ZAR", "USD"};

// An infinite or not-a-number rate becomes 0, so an "Add" or "Sub" with it leaves the running
// amount alone instead of spoiling every later step.
double PLModifiersFinite(double rate) { return std::isfinite(rate) ? rate : 0; }

// A row's operation entry for a letter; 0 ("None") for any other.
int PLModifiersOperationIndex(char letter) {
  for (int i = 1; i < 5; ++i)
    if (kPLModifierLetters[i] == letter)
      return i;
  return CPLModifiers::kNone;
}

} // namespace

CPLModifiers::CPLModifiers(plat::WindowServices &services, PLModifiersView &view,
                           std::vector<FillAdjustment> &modifiers, const Basket *basket, BasketMoneyWindows *open)
    : CDialogModel(services, Template()), m_view(view), m_modifiers(modifiers), m_basket(basket), m_open(open) {
  // Entered here and not when the window opens, so LetGo has to run from the destructor too, for a
  // dialog that never got a window.
  if (m_open)
    m_open->m_plModifiers = this;
  for (int row = 0; row < kRowCount; ++row) {
    const RowIds &ids = kRows[static_cast<size_t>(row)];
    // The row is captured by value because the loop variable is gone when the notice arrives. The
    // comment box gets no handler, as its text does not enter the figures.
    OnCommand(
        ids.operation, [this, row] { OnOperationChange(row); }, plat::kCbnSelChange);
    OnCommand(
        ids.amount, [this] { Recalculate(); }, plat::kEnChange);
    OnCommand(
        ids.currency, [this] { Recalculate(); }, plat::kCbnSelChange);
  }
  OnCommand(kReset, [this] { OnReset(); });
}

CPLModifiers::~CPLModifiers() { LetGo(); }

// Clears the shared entry only if it still names this dialog, so one entered later is not removed.
// It runs on destroy and again in the destructor; the second call finds m_open null and does
// nothing.
void CPLModifiers::LetGo() {
  if (m_open && m_open->m_plModifiers == this)
    m_open->m_plModifiers = nullptr;
  m_open = nullptr;
}

char CPLModifiers::OperationLetter(const std::string &name) {
  for (int i = 0; i < 5; ++i) {
    const std::string known = kPLModifierOperations[i];
    // The sizes are compared first because std::equal reads as many characters from name as known
    // has. The casts are needed since tolower is undefined for negative char values.
    if (known.size() == name.size() && std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return kPLModifierLetters[i];
  }
  return 0;
}

std::string CPLModifiers::OperationName(char letter) {
  for (int i = 0; i < 5; ++i)
    if (kPLModifierLetters[i] == letter)
      return kPLModifierOperations[i];
  return {};
}

bool CPLModifiers::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // The lists must have their entries before LoadRows can select in them.
  for (const RowIds &ids : kRows) {
    s.ResetContent(ids.operation);
    for (const char *operation : kPLModifierOperations)
      s.AddString(ids.operation, operation);
    s.ResetContent(ids.currency);
    for (const char *currency : kPLModifierCurrencies)
      s.AddString(ids.currency, currency);
  }
  LoadRows();
  s.SetFont(kNote, plat::FontSpec{.face = "Small Fonts", .height = plat::PointFontPixels(70)});
  if (m_currency.empty())
    m_currency = m_view.BaseCurrency();
  // LoadRows has already calculated once; this runs it again with the currency set, so both
  // figures end up in the currency the note names.
  FormatCurrencyNote(m_currency);
  return true;
}

void CPLModifiers::OnDestroy() {
  // Done before the base class tears down, so a currency change cannot reach a dialog that is
  // going away.
  LetGo();
  CDialogModel::OnDestroy();
}

std::string CPLModifiers::EffectiveCurrency() const { return m_currency.empty() ? std::string("USD") : m_currency; }

// The amounts are held in US dollars and converted only here: 1000 at a rate of 0.9 shows as 900.
// An unknown rate shows 0.
std::string CPLModifiers::DisplayText(double usd) const {
  const std::string currency = EffectiveCurrency();
  const double rate = currency == "USD" ? 1 : PLModifiersFinite(m_view.CurrencyRate("USD", currency));
  return dov::FormatWholeNumber(usd * rate, true);
}

void CPLModifiers::LoadRows() {
  plat::ControlSurface &s = Surface();
  // Filling the rows is not the user typing.
  m_loading = true;
  // All six rows are blanked first, so a reset also empties rows the user filled beyond the end of
  // the list.
  for (const RowIds &ids : kRows) {
    s.SetCurSel(ids.operation, kNone);
    s.SetText(ids.amount, "0.00");
    s.SetText(ids.comment, "");
    s.SetCurSel(ids.currency, -1);
    s.Enable(ids.currency, false);
  }
  m_fillCost = m_basket ? m_basket->Totals().money.projectedCost : 0;
  const size_t shown = std::min(m_modifiers.size(), static_cast<size_t>(kRowCount));
  for (size_t row = 0; row < shown; ++row) {
    const FillAdjustment &modifier = m_modifiers[row];
    const RowIds &ids = kRows[row];
    s.SetCurSel(ids.operation, PLModifiersOperationIndex(modifier.operation));
    s.SetText(ids.amount, fmt::sprintf("%.6f", modifier.amount));
    s.SetText(ids.comment, modifier.comment);
    // Only these two amounts are money; "Mult" and "Div" take plain factors, so their currency
    // list stays disabled.
    if (modifier.operation == 'A' || modifier.operation == 'S') {
      const std::string currency = modifier.currency.empty() ? EffectiveCurrency() : modifier.currency;
      if (s.SelectString(ids.currency, currency) < 0)
        BugOutLog(2, kPLModifiersSource, __LINE__, "CPLModifiers::LoadRows() no currency '%s' in row %zu",
                  currency.c_str(), row + 1);
      s.Enable(ids.currency, true);
    }
  }
  // Cleared before the call, since Recalculate returns at once while the flag is set.
  m_loading = false;
  Recalculate();
}

bool CPLModifiers::ReadAmount(int row, double &amount) const {
  const std::string text = Surface().GetText(kRows[static_cast<size_t>(row)].amount);
  const dov::NumberOr<double> read = ReadBasketNumber(text, "fill cost modifier amount");
  if (!read) {
    BugOutLog(3, kPLModifiersSource, __LINE__, "CPLModifiers: row %d: %s", row + 1, read.error().Describe().c_str());
    return false;
  }
  amount = *read;
  return true;
}

double CPLModifiers::ApplyModifier(double running, double amount, int operation, int currencyIndex) const {
  // Each row's currency list is filled from the same table, so the first row's text at an index
  // serves for any row.
  const std::string currency = currencyIndex >= 0 ? Surface().GetItemText(kRows[0].currency, currencyIndex) : "";
  return Apply(running, amount, operation, currency);
}

// Adding 100 in a currency worth 1.1 dollars turns 1000 into 1110; with no rate known it stays
// 1000.
double CPLModifiers::Apply(double running, double amount, int operation, const std::string &given) const {
  const std::string currency = given.empty() ? EffectiveCurrency() : given;
  switch (operation) {
  case kAdd:
    return running + amount * PLModifiersFinite(m_view.CurrencyRate(currency, "USD"));
  case kSub:
    return running - amount * PLModifiersFinite(m_view.CurrencyRate(currency, "USD"));
  case kMult:
    return running * amount;
  case kDiv:
    return amount != 0 ? running / amount : running;
  default:
    return running;
  }
}

void CPLModifiers::Recalculate() {
  if (m_loading || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // A basket applies its modifiers to one unit of itself (its shares): the
  // dialog shows what the basket will show.
  const double shares = m_basket && m_basket->GetShares() != 0 ? m_basket->GetShares() : 1;
  // With a cost of 10000 and 10 shares the chain starts at 1000. An "Add" of 5 dollars gives 1005
  // and, multiplied back, 10050: the amount counts once per share. For "Mult" and "Div" the shares
  // cancel out.
  double adjusted = m_fillCost / shares;
  for (int row = 0; row < kRowCount; ++row) {
    const RowIds &ids = kRows[static_cast<size_t>(row)];
    const int operation = s.GetCurSel(ids.operation);
    // A list with nothing selected gives -1, so this passes over both that and "None".
    if (operation <= kNone)
      continue;
    // Leaving the loop early keeps the last good figures, on screen and in m_adjustedFillCost,
    // until the text is a number again.
    double amount = 0;
    // A half-typed amount shows no figure made up from it.
    if (!ReadAmount(row, amount))
      return;
    adjusted = ApplyModifier(adjusted, amount, operation, s.GetCurSel(ids.currency));
  }
  // Modifiers past the sixth have no row but stay in the list and count.
  for (size_t i = kRowCount; i < m_modifiers.size(); ++i) {
    // These carry on from the value the rows left, because order counts: adding 5 and then
    // doubling differs from doubling first.
    const FillAdjustment &hidden = m_modifiers[i];
    adjusted = Apply(adjusted, hidden.amount, PLModifiersOperationIndex(hidden.operation), hidden.currency);
  }
  adjusted *= shares;
  // Nothing to adjust: the basket shows 0 whatever its modifiers add.
  if (m_basket && m_fillCost == 0)
    adjusted = 0;
  m_adjustedFillCost = adjusted;
  s.SetText(kFillCost, DisplayText(m_fillCost));
  s.SetText(kAdjustedFillCost, DisplayText(m_adjustedFillCost));
}

void CPLModifiers::OnOperationChange(int row) {
  plat::ControlSurface &s = Surface();
  const RowIds &ids = kRows[static_cast<size_t>(row)];
  const int operation = s.GetCurSel(ids.operation);
  if (operation <= kNone) {
    // Setting the amount would raise its change notice; the flag holds that back, so the row is
    // calculated once, at the end.
    m_loading = true;
    s.SetText(ids.amount, "0.00");
    m_loading = false;
    s.Enable(ids.currency, false);
  } else {
    s.Enable(ids.currency, operation == kAdd || operation == kSub);
    s.SetFocus(ids.amount);
  }
  Recalculate();
}

void CPLModifiers::OnReset() {
  if (MessageBox(kResetQuestion, kTitle, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return;
  // The caller's list is not touched before Save, so loading it again brings back the original
  // rows.
  LoadRows();
}

void CPLModifiers::FormatCurrencyNote(const std::string &currency) {
  // Stored even without a window: a currency given before opening is kept, as OnInitDialog asks
  // for the base currency only when this is empty.
  m_currency = currency;
  if (!HasSurface())
    return;
  Surface().SetText(kNote, "Positions expressed in currency of trade, totals in " + currency +
                               ", except where noted.  Go to Help | About Currency on the main window for more "
                               "on currency and exchange rates.");
  Recalculate();
}

void CPLModifiers::OnOK() {
  plat::ControlSurface &s = Surface();
  // Gathered apart from the caller's list, so a refusal in any row returns with that list
  // unchanged and the dialog still open.
  std::vector<FillAdjustment> saved;
  for (int row = 0; row < kRowCount; ++row) {
    const RowIds &ids = kRows[static_cast<size_t>(row)];
    const int operation = s.GetCurSel(ids.operation);
    // Rows set to "None" are dropped and later ones move up. With seven modifiers and one row set
    // to "None", six are saved, and the former seventh has a row the next time.
    if (operation <= kNone || operation > kDiv)
      continue;
    FillAdjustment modifier;
    if (!ReadAmount(row, modifier.amount)) {
      MessageBox(kNotANumber, kTitle, plat::kMbOk | plat::kMbIconWarning);
      s.SetFocus(ids.amount);
      return;
    }
    // The basket and template files keep a modifier as "amount;op;comment;
    // currency": a ';' in the comment would move the currency.
    modifier.comment = s.GetText(ids.comment);
    if (modifier.comment.find(';') != std::string::npos) {
      MessageBox(kSemicolonInComment, kTitle, plat::kMbOk | plat::kMbIconWarning);
      s.SetFocus(ids.comment);
      return;
    }
    modifier.operation = OperationLetter(kPLModifierOperations[operation]);
    const int currency = s.GetCurSel(ids.currency);
    // Taken whatever the operation is; for "Mult" and "Div" Apply does not use it.
    modifier.currency = currency >= 0 ? s.GetItemText(ids.currency, currency) : std::string();
    saved.push_back(std::move(modifier));
  }
  // Those past the sixth row were never shown: they stay as they were.
  for (size_t i = kRowCount; i < m_modifiers.size(); ++i)
    saved.push_back(m_modifiers[i]);
  // m_modifiers is a reference, so this assignment replaces the caller's own list, before the
  // dialog ends and the caller goes on.
  m_modifiers = std::move(saved);
  EndDialog(plat::kIdOk);
}

} // namespace qel
