/*
 * Runs the change-price window: the upper half holds free functions that compute and word a new
 * price, the lower half the dialog that feeds them. Each reference radio, On Close, a modifier
 * check or an edit of the price text leads to ApplyReferenceRules, which derives m_reference from
 * the controls and enables or clears the rest. OnOK then works in passes: find a reference price
 * per order, let ResolveMissing fill the gaps, build the requests, and send only after that. A
 * price travels between the passes with 0 meaning missing, -1 market and -2 passed over. Text the
 * window writes itself must go through SetPriceText, or the change handler takes it for typing.
 */
#include "app/orders/windows/ChangePriceEx.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/PriceText.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kChangePriceExSource = "CChangePriceEx";
// Serves twice: the constructor hooks each of these radios to the same handler, and OnPriceChange
// unchecks them before it picks one. A new reference radio has to be added here as well as in the
// chain of ApplyReferenceRules.
constexpr int kReferenceRadios[] = {CChangePriceEx::kOrderPrice,      CChangePriceEx::kMarket,
                                    CChangePriceEx::kMarketOnClose,   CChangePriceEx::kLast,
                                    CChangePriceEx::kBidBuyOfferSell, CChangePriceEx::kOfferBuyBidSell,
                                    CChangePriceEx::kMidpoint,        CChangePriceEx::kPreviousClose};
// The order facts shown for a single order.
constexpr int kOrderFactControls[] = {CChangePriceEx::kBranchSeqLabel,  CChangePriceEx::kBranchSeq,
                                      CChangePriceEx::kSymbolLabel,     CChangePriceEx::kSymbol,
                                      CChangePriceEx::kOrderPriceLabel, CChangePriceEx::kOrderPriceShown,
                                      CChangePriceEx::kLeavesLabel,     CChangePriceEx::kLeaves};
// Equals the distance between two rows in the template, such as 148 to 164 for the edits, so the
// buttons move up by one row when the related order is not shown.
constexpr int kRelatedRowHeight = 16;

// An empty side gives a blank, which matches neither 'B' nor 'S', so callers fall into their
// branch for other sides.
char SideLetter(const std::string &sideText) { return sideText.empty() ? ' ' : sideText[0]; }

std::string TrimRight(std::string text) {
  // The cast matters: isspace is undefined for a negative char, which a byte above 127 becomes
  // where char is signed.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.pop_back();
  return text;
}

std::string Upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The number a price text begins with; 0 for none.
double PriceAtStart(const std::string &text) {
  // Leading blanks are skipped first, and prefix mode lets words follow the number, so " 10.25
  // STP" gives 10.25. Text without a readable number gives 0, which callers treat as no price.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return 0;
  const dov::NumberOr<double> read = dov::ReadPrice(text.substr(first), "change price", dov::ReadMode::kPrefix);
  return read ? *read : 0;
}

// A plain substring search, not a match on whole words: "MKT" is also found inside "MKT CLO", so
// the longer text has to be tested first where the two differ.
bool HasWord(const std::string &text, const char *word) { return text.find(word) != std::string::npos; }

} // namespace

// ---- The rules

double ChangeReferencePrice(int reference, const ChangeOrderFacts &order, double entered,
                            const std::optional<ChangePriceQuote> &quote) {
  // Market and the order price are settled first because they need no quote. The others return 0
  // without one, and OnOK counts that 0 as missing and asks the user.
  const char side = SideLetter(order.sideText);
  switch (reference) {
  case kRefMarket:
    return -1;
  case kRefOrderPrice:
    // A typed price replaces the own price of each selected order. Without one, an order at "10.25
    // STP" gives 10.25 and one with "MKT" in its text gives -1.
    if (entered > 0)
      return entered;
    return HasWord(order.priceText, "MKT") ? -1 : PriceAtStart(order.priceText);
  default:
    break;
  }
  if (!quote)
    return 0;
  switch (reference) {
  case kRefLast:
    return quote->last;
  case kRefBidBuyOfferSell:
    // A side that is neither buy nor sell has no matching quote side, so the result is 0 and the
    // order joins those with a missing price.
    return side == 'B' ? quote->bid : side == 'S' ? quote->ask : 0;
  case kRefOfferBuyBidSell:
    return side == 'B' ? quote->ask : side == 'S' ? quote->bid : 0;
  case kRefMidpoint:
    // With only one side quoted there is no midpoint, so the price counts as missing instead of
    // being halved towards 0.
    if (quote->bid == 0 || quote->ask == 0)
      return 0;
    return side == 'B' ? quote->midForBuy : quote->midForSell;
  case kRefPreviousClose:
    return quote->previousClose;
  default:
    return 0;
  }
}

double ApplyPriceModifier(double price, int modifier, const std::string &sideText, double cents, double percent) {
  // Lets the market marker -1 and a missing 0 pass through untouched, since arithmetic on them
  // would turn a marker into a price.
  if (!(price > 0))
    return price;
  const char side = SideLetter(sideText);
  double sign = 0;
  // More means more willing to trade, so its direction depends on the side. At 10.00 with 5 cents,
  // More gives 10.05 for a buy and 9.95 for a sell, while Up gives 10.05 for both. Less and Down
  // then flip the sign.
  if (modifier == kModMore || modifier == kModLess)
    sign = side == 'B' ? 1 : side == 'S' ? -1 : 0;
  else if (modifier == kModUp || modifier == kModDown)
    sign = 1;
  if (modifier == kModLess || modifier == kModDown)
    sign = -sign;
  if (cents > 0)
    return price + sign * cents / 100;
  // Reached only when cents is not above 0. Two percent More on a sell at 10.00 gives 10.00 * (1 -
  // 0.02) = 9.80.
  if (percent > 0)
    return price * (1 + sign * percent / 100);
  return price;
}

std::string FormatChangedPrice(double price, const ChangeOrderFacts &order, const std::optional<double> &tickRounded) {
  if (price == -1)
    return "MKT";
  // The option test comes before the stock branch, so an option keeps two decimals whether or not
  // a rounded price was passed. A price of 12.5 reads "12.50" here and "12.5000" in the last
  // fallback.
  if (order.IsOption())
    return fmt::format("{:.2f}", price);
  if (order.IsStock() && order.symbol.find('-') == std::string::npos && tickRounded)
    return dov::FormatPriceTrimmed4(*tickRounded);
  return fmt::format("{:.4f}", price);
}

std::string WithChangedPriceWords(std::string text, const ChangeOrderFacts &order, bool typedPrice,
                                  const std::string &typedSuffix, bool onClose) {
  // A typed price brings its own words, so the order's old ones are dropped: typing "10" over "9
  // STP" loses the STP. Only when the price was not typed does the order keep its words.
  if (typedPrice) {
    size_t at = 0;
    while (at < typedSuffix.size()) {
      const size_t start = typedSuffix.find_first_not_of(' ', at);
      if (start == std::string::npos)
        break;
      // find returns npos at the last word, and min turns that into the end of the text, so the
      // loop ends after it.
      const size_t end = std::min(typedSuffix.find(' ', start), typedSuffix.size());
      const std::string word = typedSuffix.substr(start, end - start);
      if (!HasWord(text, word.c_str()))
        text += " " + word;
      at = end;
    }
  } else if (const size_t blank = order.priceText.find(' '); blank != std::string::npos) {
    std::string words = order.priceText.substr(blank);
    // Cuts "CLO" together with the blank before it, four characters in all: " STP CLO" has CLO at
    // 5, so 4 to 7 go and " STP" stays. On Close alone decides whether the word comes back.
    if (const size_t clo = words.find("CLO"); clo != std::string::npos && clo > 0)
      words.erase(clo - 1, 4);
    if (words.find_first_not_of(' ') != std::string::npos)
      text += " " + words.substr(words.find_first_not_of(' '));
  }
  // The check keeps "CLO" from appearing twice when the typed suffix has already added it.
  if (onClose && !HasWord(text, "CLO"))
    text += " CLO";
  return text;
}

std::string ListChangeNames(const std::vector<std::string> &names, const char *tail) {
  std::string list;
  // Exactly 19 names are listed without the tail; the twentieth is replaced by it.
  for (size_t i = 0; i < names.size() && i < 19; ++i)
    list += (i ? ", " : "") + names[i];
  if (names.size() > 19)
    list += tail;
  return list;
}

std::string MissingChangePricesText(const std::vector<std::string> &symbols) {
  const bool one = symbols.size() == 1;
  return fmt::sprintf("There %s %d symbol%s for which I don't have %s...(%s)", one ? "is" : "are",
                      static_cast<int>(symbols.size()), one ? "" : "s", one ? "a price" : "prices",
                      ListChangeNames(symbols, ",...."));
}

std::string SkippedChangesText(const std::vector<std::string> &names) {
  const std::string head =
      names.size() == 1
          ? std::string("The following order couldn't be changed due to an invalid price or quantity:\n\n")
          : fmt::sprintf("The following %i orders couldn't be changed due to invalid prices or quantities:\n\n",
                         static_cast<int>(names.size()));
  return head + ListChangeNames(names, ",...");
}

// ---- CChangePriceEx

const plat::DialogTemplate &CChangePriceEx::Template() {
  // Built once on first use and shared by reference from then on, so windows must not alter it;
  // what differs per window is changed on the controls in OnInitDialog.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Price";
    t.cx = 260;
    t.cy = 238;
    const uint32_t ro = plat::kCsReadOnly | plat::kCsBorder;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    // The price edit, its spin and the related order row start hidden, and the modifier checks and
    // amounts start disabled. OnInitDialog shows what fits the selection and ApplyReferenceRules
    // enables what fits the reference.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Price", 4, 4, 150, 124),
        Ctl(kOrderPrice, ControlKind::kRadio, "Order Price", 10, 16, 70, 10, plat::kCsGroup),
        Ctl(kMarket, ControlKind::kRadio, "Market", 10, 28, 70, 10),
        Ctl(kMarketOnClose, ControlKind::kRadio, "Market on Close", 10, 40, 80, 10),
        Ctl(kLast, ControlKind::kRadio, "Last", 10, 52, 70, 10),
        Ctl(kOfferBuyBidSell, ControlKind::kRadio, "Buy on Offer, Sell on Bid", 10, 64, 110, 10),
        Ctl(kBidBuyOfferSell, ControlKind::kRadio, "Buy on Bid, Sell on Offer", 10, 76, 110, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 10, 88, 70, 10),
        Ctl(kPreviousClose, ControlKind::kRadio, "Previous Close", 10, 100, 70, 10),
        Ctl(kPrice, ControlKind::kEdit, "", 84, 14, 56, 12, edit | plat::kCsUpper | plat::kCsHidden, 31),
        plat::UpDownCtl(kPriceSpin, kPrice, 140, 14, 10, 12, plat::kCsHidden),
        Ctl(kOnClose, ControlKind::kCheck, "On Close", 10, 113, 60, 10),
        Ctl(kAggressiveness, ControlKind::kGroup, "Aggressiveness", 160, 4, 96, 70),
        Ctl(kMore, ControlKind::kCheck, "More", 166, 16, 40, 10, plat::kCsDisabled),
        Ctl(kLess, ControlKind::kCheck, "Less", 210, 16, 40, 10, plat::kCsDisabled),
        Ctl(kCentsLabel, ControlKind::kStatic, "Cents", 166, 34, 30, 8),
        Ctl(kCents, ControlKind::kEdit, "", 200, 32, 48, 12, edit | plat::kCsDisabled),
        Ctl(kPercentLabel, ControlKind::kStatic, "%", 166, 52, 30, 8),
        Ctl(kPercent, ControlKind::kEdit, "", 200, 50, 48, 12, edit | plat::kCsDisabled),
        Ctl(kBranchSeqLabel, ControlKind::kStatic, "Branch Seq :", 4, 134, 60, 8, plat::kCsRight),
        Ctl(kBranchSeq, ControlKind::kEdit, "", 68, 132, 70, 12, ro),
        Ctl(kSymbolLabel, ControlKind::kStatic, "Symbol :", 140, 134, 40, 8, plat::kCsRight),
        Ctl(kSymbol, ControlKind::kEdit, "", 184, 132, 70, 12, ro),
        Ctl(kOrderPriceLabel, ControlKind::kStatic, "Order Price :", 4, 150, 60, 8, plat::kCsRight),
        Ctl(kOrderPriceShown, ControlKind::kEdit, "", 68, 148, 70, 12, ro),
        Ctl(kLeavesLabel, ControlKind::kStatic, "Leaves :", 140, 150, 40, 8, plat::kCsRight),
        Ctl(kLeaves, ControlKind::kEdit, "", 184, 148, 70, 12, ro),
        Ctl(kRelatedLabel, ControlKind::kStatic, "Related Order :", 4, 166, 60, 8, plat::kCsRight | plat::kCsHidden),
        Ctl(kRelated, ControlKind::kEdit, "", 68, 164, 100, 12, edit | plat::kCsUpper | plat::kCsHidden),
        Ctl(kConfirmEach, ControlKind::kCheck, "Confirm Each Order", 4, 184, 100, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 70, 216, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 140, 216, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// Only stores the orders and hooks up the handlers; the controls are first filled in OnInitDialog.
// The view is held by reference and must outlive the window.
CChangePriceEx::CChangePriceEx(plat::WindowServices &services, ChangePriceExView &view,
                               std::vector<ChangeOrderFacts> orders)
    : CDialogModel(services, Template()), m_view(view), m_orders(std::move(orders)) {
  for (int id : kReferenceRadios)
    OnCommand(id, [this] { ApplyReferenceRules(); });
  OnCommand(kOnClose, [this] { ApplyReferenceRules(); });
  OnCommand(
      kPrice, [this] { OnPriceChange(); }, plat::kEnChange);
  for (int id : {kMore, kLess})
    OnCommand(id, [this, id] { ToggleModifier(id); });
  // A value in one of cents and percent clears the other.
  OnCommand(
      kCents,
      [this] {
        // The two amounts cannot feed each other endlessly: writing "0" into percent runs its
        // handler, which reads 0 and leaves cents alone. Unreadable text also counts as 0 and
        // clears nothing.
        if (EditNumber(kCents) != 0 && Surface().GetText(kPercent) != "0")
          Surface().SetText(kPercent, "0");
      },
      plat::kEnChange);
  OnCommand(
      kPercent,
      [this] {
        if (EditNumber(kPercent) != 0 && Surface().GetText(kCents) != "0")
          Surface().SetText(kCents, "0");
      },
      plat::kEnChange);
  OnNotify(kPriceSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnPriceSpin(updown->delta);
    // As in Win32, a nonzero answer stops the up-down control from moving its own position, since
    // OnPriceSpin has already worked out the new text.
    return 1;
  });
}

bool CChangePriceEx::Open(plat::WindowServices &services, ChangePriceExView &view, std::vector<ChangeOrderFacts> orders,
                          plat::WindowId parent) {
  if (orders.empty())
    return false;
  auto *window = new CChangePriceEx(services, view, std::move(orders));
  // From here the window owns itself. This has to come before Create, so that a failed creation
  // frees it too and the pointer is not touched again.
  window->SetAutoDelete(true);
  // A failed creation deletes the window.
  if (!window->Create(parent))
    return false;
  window->ShowWindow(plat::kSwShowNormal);
  return true;
}

double CChangePriceEx::EditNumber(int id) {
  const std::string text = Surface().GetText(id);
  // Blank, unreadable and zero amounts all come back as 0, which OnOK takes to mean that no amount
  // was entered.
  if (text.find_first_not_of(' ') == std::string::npos)
    return 0;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text.substr(text.find_first_not_of(' ')), "modifier");
  return read ? *read : 0;
}

void CChangePriceEx::SetPriceText(const std::string &text) {
  // The flag makes OnPriceChange ignore the change this write causes. Without it, text set by the
  // window would reselect a radio as though the user had typed it.
  m_programmatic = true;
  Surface().SetText(kPrice, text);
  m_programmatic = false;
}

// False when the orders differ in symbol, where the edit is hidden, or when the reference comes
// from a quote, where it is disabled. OnOK uses it to choose between typed words and the order's
// own.
bool CChangePriceEx::PriceShownAndEnabled() { return Surface().IsVisible(kPrice) && Surface().IsEnabled(kPrice); }

// Pairs with WindowOpened in OnInitDialog, so the view's record of open windows stays right
// however this one closes.
void CChangePriceEx::OnDestroy() { m_view.WindowClosed(*this); }

bool CChangePriceEx::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_view.WindowOpened(*this);
  plat::ControlSurface &s = Surface();
  // Later code, such as OnPriceSpin, takes the front order without checking, so an empty selection
  // has to end here. Open turns it away earlier, but a window built directly does not pass through
  // that.
  if (m_orders.empty()) {
    EndDialog(plat::kIdCancel);
    return true;
  }
  m_upDownWording = m_view.UseUpDownWording();
  if (m_upDownWording) {
    s.SetText(kMore, "Up");
    s.SetText(kLess, "Down");
  }
  const auto moveUp = [&s](std::initializer_list<int> ids, int by) {
    for (int id : ids) {
      plat::Rect r = s.GetControlRect(id);
      r.top -= by;
      r.bottom -= by;
      s.MoveControl(id, r);
    }
  };
  if (m_orders.size() == 1) {
    const ChangeOrderFacts &order = m_orders.front();
    const std::string &text = order.priceText;
    // "MKT CLO" has to be tested before "MKT", which it contains; otherwise a market-on-close
    // order would open as plain market.
    if (HasWord(text, "MKT CLO")) {
      s.SetCheck(kMarketOnClose, plat::kBstChecked);
    } else if (HasWord(text, "MKT")) {
      s.SetCheck(kMarket, plat::kBstChecked);
    } else {
      m_priceText = text;
      s.SetCheck(kOrderPrice, plat::kBstChecked);
    }
    if (!order.relatedOrder.empty()) {
      s.Show(kRelatedLabel, true);
      s.Show(kRelated, true);
      s.SetText(kRelated, order.relatedOrder);
    }
    s.Show(kPrice, true);
    s.Show(kPriceSpin, true);
    // Turns 14 points into a height at 96 dots per inch; integer division makes 14 * 96 / 72 equal
    // 18.
    s.SetFont(kPrice, plat::FontSpec{"MS Sans Serif", 14 * 96 / 72});
    SetPriceText(text);
    s.Show(kConfirmEach, false);
    // The related row stays hidden without a related order, so the buttons close up the gap by one
    // row.
    if (order.relatedOrder.empty())
      moveUp({plat::kIdOk, plat::kIdCancel}, kRelatedRowHeight);
    s.SetText(kBranchSeq, order.name);
    s.SetText(kOrderPriceShown, order.priceText);
    s.SetText(kLeaves, fmt::format("{}", order.leaves));
    s.SetText(kSymbol, order.displaySymbol.empty() ? order.symbol : order.displaySymbol);
    ApplyReferenceRules();
    // Follows ApplyReferenceRules, which may switch On Close and its mark. For "MKT CLO" the rules
    // have already marked and disabled it, so this only acts on priced texts such as "10 CLO".
    if (HasWord(text, "CLO") && s.IsEnabled(kOnClose))
      s.SetCheck(kOnClose, plat::kBstChecked);
    s.SetFocus(kPrice);
    s.SetSel(kPrice, 0, -1);
    // As in Win32, false tells the dialog code that the focus was set here, so it does not move it
    // off the price.
    return false;
  }
  // With several orders no radio is checked at first, so the reference is none and OK does nothing
  // until the user picks one. One typed price can serve them all only if they share a symbol,
  // hence the hidden edit otherwise.
  for (int id : kOrderFactControls)
    s.Show(id, false);
  const bool oneSymbol = std::all_of(m_orders.begin(), m_orders.end(), [&](const ChangeOrderFacts &o) {
    return o.displaySymbol == m_orders.front().displaySymbol && o.symbol == m_orders.front().symbol;
  });
  s.Show(kPrice, oneSymbol);
  s.Show(kPriceSpin, oneSymbol);
  // 48 is three rows of 16: the two rows of order facts and the related row, none of which is
  // shown for several orders.
  moveUp({kConfirmEach, plat::kIdOk, plat::kIdCancel}, 48);
  ApplyReferenceRules();
  return true;
}

void CChangePriceEx::ApplyReferenceRules() {
  plat::ControlSurface &s = Surface();
  const auto checked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  // Market and Market on Close share one reference, because both yield -1; the difference between
  // them lives in On Close and in the price text.
  m_reference = checked(kOrderPrice)                          ? kRefOrderPrice
                : checked(kMarket) || checked(kMarketOnClose) ? kRefMarket
                : checked(kLast)                              ? kRefLast
                : checked(kBidBuyOfferSell)                   ? kRefBidBuyOfferSell
                : checked(kOfferBuyBidSell)                   ? kRefOfferBuyBidSell
                : checked(kMidpoint)                          ? kRefMidpoint
                : checked(kPreviousClose)                     ? kRefPreviousClose
                                                              : kRefNone;
  // Market on Close forces the On Close mark and locks it, so the two controls cannot contradict
  // each other.
  if (checked(kMarketOnClose)) {
    s.SetCheck(kOnClose, plat::kBstChecked);
    s.Enable(kOnClose, false);
  } else if (m_reference == kRefNone) {
    s.SetCheck(kOnClose, plat::kBstUnchecked);
    s.Enable(kOnClose, false);
  } else if (!s.IsEnabled(kOnClose)) {
    // Coming out of the locked state the forced mark is dropped. If On Close was already enabled
    // this branch is skipped, and a mark the user made survives a change of reference.
    s.Enable(kOnClose, true);
    s.SetCheck(kOnClose, plat::kBstUnchecked);
  }
  // Relies on the enum order: kRefLast and the values above it are the quote references. Market
  // and none have no number to move, so the modifiers are cleared and, below, their amounts go
  // back to "0".
  const bool modifiers = m_reference == kRefOrderPrice || m_reference >= kRefLast;
  for (int id : {kMore, kLess}) {
    s.Enable(id, modifiers);
    if (!modifiers)
      s.SetCheck(id, plat::kBstUnchecked);
  }
  const bool priceEnabled = m_reference == kRefOrderPrice || m_reference == kRefMarket;
  s.Enable(kPrice, priceEnabled);
  s.Enable(kPriceSpin, priceEnabled);
  if (m_reference == kRefMarket)
    SetPriceText(checked(kOnClose) ? "MKT CLO" : "MKT");
  // Acts only when the focus sits on the radio itself. While the user types in the edit this
  // method also runs, and selecting the whole text then would let the next key wipe it out.
  if (m_reference == kRefOrderPrice && s.GetFocus() == kOrderPrice && s.IsVisible(kPrice)) {
    s.SetFocus(kPrice);
    s.SetSel(kPrice, 0, -1);
  }
  const bool amounts = checked(kMore) || checked(kLess);
  for (int id : {kCents, kPercent}) {
    s.Enable(id, amounts);
    if (!amounts)
      s.SetText(id, "0");
  }
}

void CChangePriceEx::OnPriceChange() {
  // Turns away two kinds of change: text written by SetPriceText, and changes raised while this
  // handler is still at work on the radios and the price.
  if (m_programmatic || m_inPriceChange)
    return;
  m_inPriceChange = true;
  plat::ControlSurface &s = Surface();
  const std::string text = Upper(TrimRight(s.GetText(kPrice)));
  for (int id : kReferenceRadios)
    s.SetCheck(id, plat::kBstUnchecked);
  if (text == "MKT CLO") {
    s.SetCheck(kMarketOnClose, plat::kBstChecked);
  } else if (text == "MKT") {
    s.SetCheck(kMarket, plat::kBstChecked);
  } else {
    s.SetCheck(kOrderPrice, plat::kBstChecked);
  }
  // Runs after the radio is chosen, since it reads the radios, and before the CLO test below,
  // since it decides whether On Close is enabled.
  ApplyReferenceRules();
  if (text != "MKT CLO" && text != "MKT" && HasWord(text, "CLO") && s.IsEnabled(kOnClose))
    s.SetCheck(kOnClose, plat::kBstChecked);
  m_inPriceChange = false;
}

void CChangePriceEx::ToggleModifier(int clicked) {
  plat::ControlSurface &s = Surface();
  // Unchecks the opposite modifier, so at most one is on; unchecking the clicked one leaves
  // neither, and the rules then disable and zero the amounts.
  if (s.GetCheck(clicked) == plat::kBstChecked)
    s.SetCheck(clicked == kMore ? kLess : kMore, plat::kBstUnchecked);
  ApplyReferenceRules();
}

void CChangePriceEx::OnPriceSpin(int delta) {
  plat::ControlSurface &s = Surface();
  const std::string text = s.GetText(kPrice);
  const ChangeOrderFacts &first = m_orders.front();
  const std::optional<ChangePriceQuote> quote = m_view.QuoteOf(first);
  double start = PriceAtStart(text);
  // Market and pegged texts carry no usable starting number, so stepping begins at the bid for a
  // buy and the ask for a sell, or at 0 without a quote.
  if (HasWord(text, "MKT") || HasWord(text, "PEG")) {
    const char side = SideLetter(first.sideText);
    if (!quote)
      start = 0;
    else if (side == 'B')
      start = quote->bid;
    else if (side == 'S')
      start = quote->ask;
  }
  const double step = first.IsStock() && quote && quote->increment > 0 ? quote->increment : 0.01;
  // A negative delta raises the price, as the up arrow of a Win32 up-down control sends it. With a
  // step of 0.01, 10.00 becomes 10.01 or 9.99, and the price stops at 0.
  const double moved = std::max(0.0, delta < 0 ? start + step : start - step);
  std::string stepped = step >= 0.01 ? fmt::format("{:.2f}", moved) : fmt::format("{:.4f}", moved);
  // These words survive the step, so "10.00 STP" becomes "10.01 STP". "MKT" is not among them, so
  // stepping turns a market text into a priced one.
  for (const char *word : {"STP", "OB", "CLO", "WOW"})
    if (HasWord(text, word))
      stepped += std::string(" ") + word;
  // Written directly and not through SetPriceText, so OnPriceChange runs as for typing and selects
  // Order Price when the text was "MKT".
  s.SetText(kPrice, stepped);
  s.SetFocus(kPrice);
}

bool CChangePriceEx::ResolveMissing(std::vector<Pending> &pending, int missing,
                                    const std::vector<std::string> &symbols) {
  OrderEntryDialogs *dialogs = m_view.Dialogs();
  // The choices are 1 to prompt for each price, 2 to send at market and 3 to give up. Without
  // dialogs it stays 3, so the method returns before the prompt loop uses the pointer.
  int choice = 3;
  if (dialogs) {
    const MissingPricesResult answer = dialogs->RunMissingRTPricesAlert(
        MissingChangePricesText(symbols), "Change Price Alert", "Prompt for prices I do not have.",
        "Send to the Market those symbols whose price I do not have.", "Cancel all changes.");
    // Closed without a choice gives up the changes, as the third choice.
    choice = answer.Ok() ? answer.choice : 3;
  }
  BugOutLog(4, kChangePriceExSource, __LINE__, "CChangePriceEx::OnOK: %d order(s) without a price, choice %d", missing,
            choice);
  if (choice == 3)
    return false;
  for (Pending &p : pending) {
    if (p.price != 0)
      continue;
    if (choice == 2) {
      p.price = -1;
      continue;
    }
    const char side = SideLetter(p.order.sideText);
    std::string label;
    switch (m_reference) {
    case kRefMidpoint:
      label = "Midpoint for ";
      break;
    case kRefLast:
      label = "Last for ";
      break;
    case kRefBidBuyOfferSell:
      label = side == 'B' ? "Bid for " : "Ask for ";
      break;
    case kRefOfferBuyBidSell:
      label = side == 'B' ? "Ask for " : "Bid for ";
      break;
    default:
      label = "Previous close for ";
      break;
    }
    label += p.order.displaySymbol.empty() ? p.order.symbol : p.order.displaySymbol;
    // Repeats the question until it gets a price above 0, a market answer or a closed dialog; an
    // empty, unreadable or zero entry leaves the price at 0 and asks again.
    while (p.price == 0) {
      const LimitEntryResult entry = dialogs->RunLimitEntry(label);
      // A closed question skips the order: nothing is sent on a guess.
      if (!entry.Ok() || entry.skipped) {
        // Being neither 0 nor -1 nor positive, -2 ends the loop and makes the third pass drop the
        // order without listing it as skipped.
        p.price = -2;
        break;
      }
      if (HasWord(Upper(entry.priceText), "MKT")) {
        p.price = -1;
        break;
      }
      const size_t first = entry.priceText.find_first_not_of(' ');
      const dov::NumberOr<double> read =
          first == std::string::npos
              ? dov::NumberOr<double>(dov::NumberError{"price", "", dov::NumberFault::kEmpty})
              : dov::ReadNonNegativePrice(entry.priceText.substr(first), "prompted price", dov::ReadMode::kPrefix);
      if (read && *read > 0)
        p.price = *read;
    }
  }
  return true;
}

void CChangePriceEx::OnOK() {
  plat::ControlSurface &s = Surface();
  // Derives the reference afresh from the controls, which the later passes and ResolveMissing read
  // from m_reference.
  ApplyReferenceRules();
  if (m_reference == kRefNone)
    return;
  if (!m_view.HasBlotter()) {
    BugOutLog(1, kChangePriceExSource, __LINE__, "CChangePriceEx::OnOK() Failed to get COrderListView pointer");
    return;
  }
  const bool typedPrice = PriceShownAndEnabled();
  std::string normal;
  std::string suffix;
  if (typedPrice) {
    // The normalised text is written back so that the user sees what is used. For "12.50 STP" the
    // suffix is " STP", and the number is read separately below.
    normal = NormalizePriceText(s.GetText(kPrice), false, false);
    SetPriceText(normal);
    m_priceText = normal;
    if (const size_t blank = normal.find(' '); blank != std::string::npos)
      suffix = normal.substr(blank);
  }
  const bool upChecked = s.GetCheck(kMore) == plat::kBstChecked;
  const bool downChecked = s.GetCheck(kLess) == plat::kBstChecked;
  m_modifier = upChecked     ? (m_upDownWording ? kModUp : kModMore)
               : downChecked ? (m_upDownWording ? kModDown : kModLess)
                             : kModNone;
  m_cents = EditNumber(kCents);
  m_percent = EditNumber(kPercent);
  const uint32_t errorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  if (m_modifier != kModNone && m_cents == 0 && m_percent == 0) {
    MessageBox(m_upDownWording ? "Please enter cents or percent for Modifier."
                               : "Please enter cents or percent for Aggressiveness.",
               "QEL", errorBox);
    s.SetFocus(kCents);
    return;
  }
  const bool single = m_orders.size() == 1;
  // Several orders at their own prices, with no typed text and no modifier, would each keep the
  // price they have, so this stops before any order is looked up.
  if (!single && m_reference == kRefOrderPrice && m_modifier == kModNone && normal.empty()) {
    MessageBox(m_upDownWording ? "You have not changed the price!  Select 'Up' or 'Down' for the Modifier and "
                                 "specify an amount."
                               : "You have not changed the price!  Select 'More' or 'Less' for Aggressiveness and "
                                 "specify an amount.",
               "QEL", errorBox);
    return;
  }

  // First pass: the reference price of every order as it is now.
  const double entered = m_reference == kRefOrderPrice && !normal.empty() ? PriceAtStart(normal) : 0;
  std::vector<Pending> pending;
  std::vector<std::string> missingSymbols;
  int missing = 0;
  for (const ChangeOrderFacts &held : m_orders) {
    // The orders held since opening may have changed or gone, so each is looked up again by name;
    // one that is gone is logged and left out.
    std::optional<ChangeOrderFacts> order = m_view.FindOrder(held.name);
    if (!order) {
      BugOutLog(2, kChangePriceExSource, __LINE__, "CChangePriceEx::OnOK: %s is gone", held.name.c_str());
      continue;
    }
    Pending p{*order, 0};
    // A quote is fetched only for the references that need one, so market and order price changes
    // work without it.
    const std::optional<ChangePriceQuote> quote =
        m_reference >= kRefLast ? m_view.QuoteOf(p.order) : std::optional<ChangePriceQuote>();
    p.price = ChangeReferencePrice(m_reference, p.order, entered, quote);
    if (p.price == 0) {
      ++missing;
      missingSymbols.push_back(p.order.displaySymbol.empty() ? p.order.symbol : p.order.displaySymbol);
    }
    pending.push_back(std::move(p));
  }
  if (missing > 0 && !ResolveMissing(pending, missing, missingSymbols))
    return;

  // Third pass: the new price texts and the change requests.
  const std::string related = TrimRight(s.IsVisible(kRelated) ? s.GetText(kRelated) : std::string());
  const bool onClose = s.GetCheck(kOnClose) == plat::kBstChecked;
  std::vector<std::string> skipped;
  std::vector<std::pair<NewOrderRequest, std::string>> requests;
  for (const Pending &p : pending) {
    // Drops the orders marked -2 by ResolveMissing; market orders at -1 go on.
    if (p.price != -1 && !(p.price > 0))
      continue;
    const ChangeOrderFacts &order = p.order;
    const char side = SideLetter(order.sideText);
    const double price =
        p.price > 0 ? ApplyPriceModifier(p.price, m_modifier, order.sideText, m_cents, m_percent) : p.price;
    std::optional<double> rounded;
    if (price > 0 && order.IsStock())
      rounded = m_view.RoundToTick(order, price, side);
    std::string text = FormatChangedPrice(price, order, rounded);
    text = NormalizePriceText(WithChangedPriceWords(text, order, typedPrice, suffix, onClose), false, false);
    const char *why = nullptr;
    if (text.empty())
      why = "empty price";
    else if (order.leaves < 1)
      why = "invalid quantity";
    else if (text == order.priceText) {
      if (single) {
        MessageBox("You have not changed the price!", "QEL", errorBox);
        return;
      }
      why = "no change in price";
    }
    std::optional<NewOrderRequest> request;
    if (!why) {
      // The request is built here but not sent. Collecting them all first lets the user see what
      // cannot be changed, and back out, before any change goes out.
      request = m_view.BuildChange(order.name, text, related);
      if (!request)
        why = "no change request";
    }
    if (why) {
      BugOutLog(4, kChangePriceExSource, __LINE__, "CChangePriceEx::OnOK: Skipping %s (%s)", order.name.c_str(), why);
      skipped.push_back(order.name);
      continue;
    }
    requests.emplace_back(std::move(*request), order.name);
  }
  if (!skipped.empty()) {
    std::string text = SkippedChangesText(skipped);
    if (requests.empty()) {
      MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconWarning);
      return;
    }
    text += requests.size() == 1
                ? std::string("\n\nDo you want to continue submitting the 1 valid changed order?")
                : fmt::sprintf("\n\nDo you want to continue submitting the other %i valid changed orders?",
                               static_cast<int>(requests.size()));
    if (MessageBox(text, "QEL", plat::kMbYesNo | plat::kMbIconWarning) != plat::kIdYes)
      return;
  }
  // A single order follows the user's setting, because its Confirm Each Order box is hidden;
  // several follow the box.
  const bool confirm = single ? m_view.ConfirmOrderTransmit() : s.GetCheck(kConfirmEach) == plat::kBstChecked;
  // For a single order, a declined confirmation or failed send returns with the window still open.
  // Among several the loop goes on to the next order, and the window closes at the end.
  for (auto &[request, name] : requests) {
    if (confirm && !m_view.ConfirmChange(request)) {
      if (single)
        return;
      continue;
    }
    if (!m_view.SendChange(request, name) && single)
      return;
  }
  EndDialog(plat::kIdOk);
}

} // namespace qel
