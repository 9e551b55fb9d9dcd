/*
 * Runs a modal dialog that sends a series of day orders in one symbol, each priced one increment
 * away from the order before. While the user fills it in, the control handlers keep the quote
 * line, the default account, the Located box and Max Show in step with the side, symbol, account
 * and route. Send first goes through ValidateAndCheckCredit, which checks limits and credit for
 * the whole series before any order leaves, and then sends the orders one at a time. m_side,
 * m_fields and m_maxShow carry the values from the check to the sending. m_sent and m_seriesSize
 * remember a series that stopped early, so the next Send can ask before starting over.
 */
#include "app/trading/windows/ScaleOrder.h"

#include <algorithm>
#include <limits>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/trading/windows/ScaleOrderViews.h"
#include "app/ui/context/OrderEntryView.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kScaleOrderSource = "ScaleOrder";
constexpr const char *kScaleOrderCaption = "QEL";
constexpr uint32_t kScaleOrderQuoteChanged = 0x802A;
// The high byte is blue and the low byte red, the reverse of the usual web order.
constexpr plat::ColorRef kScaleOrderBlue = 0xFF0000;
constexpr plat::ColorRef kScaleOrderRed = 0x0000FF;

struct ScaleOrderSideButton {
  int id;
  char side;
};
// Buy and Buy to Cover share the code '1', so m_side cannot tell them apart.
// ValidateAndCheckCredit looks at the Buy to Cover button itself where the difference matters.
constexpr ScaleOrderSideButton kScaleOrderSides[] = {
    {CScaleOrder::kBuy, '1'},
    {CScaleOrder::kBuyToCover, '1'},
    {CScaleOrder::kBuyMinus, '3'},
    {CScaleOrder::kSell, '2'},
    {CScaleOrder::kSellShort, '5'},
    {CScaleOrder::kSellPlus, '4'},
    {CScaleOrder::kSellShortExempt, '6'},
};

} // namespace

// Built by the lambda on the first call and then shared by every dialog of this class, so it must
// not depend on a single dialog's state.
const plat::DialogTemplate &CScaleOrder::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Scale Order";
    t.cx = 300;
    t.cy = 204;
    t.controls = {
        Ctl(kBuy, ControlKind::kRadio, "Buy", 8, 8, 60, 10),
        Ctl(kBuyToCover, ControlKind::kRadio, "Buy to Cover", 8, 20, 60, 10),
        Ctl(kBuyMinus, ControlKind::kRadio, "Buy Minus", 8, 32, 60, 10),
        Ctl(kSell, ControlKind::kRadio, "Sell", 80, 8, 70, 10),
        Ctl(kSellShort, ControlKind::kRadio, "Sell Short", 80, 20, 70, 10),
        Ctl(kSellShortExempt, ControlKind::kRadio, "Sell Short Exempt", 80, 32, 70, 10),
        Ctl(kSellPlus, ControlKind::kRadio, "Sell Plus", 80, 44, 70, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 160, 20, 50, 10),
        Ctl(1, ControlKind::kStatic, "Quantity Per Order:", 8, 62, 70, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 80, 60, 60, 12),
        Ctl(2001, ControlKind::kStatic, "Stock :", 8, 78, 70, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 80, 76, 60, 12),
        Ctl(kPriceLabel, ControlKind::kStatic, "Starting Price :", 8, 94, 70, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 80, 92, 60, 12),
        Ctl(2002, ControlKind::kStatic, "Num of Orders :", 8, 110, 70, 8),
        Ctl(kNumber, ControlKind::kEdit, "", 80, 108, 60, 12),
        Ctl(2003, ControlKind::kStatic, "Increment :", 8, 126, 70, 8),
        Ctl(kIncrement, ControlKind::kEdit, "", 80, 124, 50, 12),
        Ctl(kIncrementSpin, ControlKind::kUpDown, "", 130, 124, 10, 12),
        Ctl(2004, ControlKind::kStatic, "Account :", 150, 62, 40, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 192, 60, 100, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(2005, ControlKind::kStatic, "Route :", 150, 78, 40, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 192, 76, 100, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 150, 94, 40, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 192, 92, 40, 12),
        Ctl(kDescrLabel, ControlKind::kStatic, "Descr", 150, 110, 40, 8),
        Ctl(kDescr, ControlKind::kEdit, "", 192, 108, 100, 12),
        Ctl(kMaxShowLabel, ControlKind::kStatic, "Max Show", 150, 126, 40, 8),
        Ctl(kMaxShow, ControlKind::kEdit, "", 192, 124, 60, 12),
        Ctl(kConfirmEach, ControlKind::kCheck, "Confirm Each Order", 8, 144, 90, 10),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 8, 160, 284, 10),
        Ctl(kSend, ControlKind::kButton, "&Send", 180, 182, 50, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 242, 182, 50, 16),
    };
    return t;
  }();
  return tmpl;
}

CScaleOrder::CScaleOrder(plat::WindowServices &services, const OrderEntryRoles &entry, ScaleOrderView &view)
    : CDialogModel(services, Template()), m_entry(entry), m_view(view) {
  for (const ScaleOrderSideButton &button : kScaleOrderSides) {
    const char side = button.side;
    OnCommand(button.id, [this, side] { OnSide(side); });
  }
  // Acts when the field is left, not on each key, so a half-typed symbol is not looked up and does
  // not change the account.
  OnCommand(
      kSymbol, [this] { OnSymbolKillFocus(); }, plat::kEnKillFocus);
  // Typing and picking from the list arrive as separate notifications. The flag tells
  // OnAccountChange which it was, because a pick counts as the user's choice even when it equals
  // the default customer.
  OnCommand(
      kAccount, [this] { OnAccountChange(false); }, plat::kCbnEditChange);
  OnCommand(
      kAccount, [this] { OnAccountChange(true); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountKillFocus(); }, plat::kCbnKillFocus);
  OnCommand(
      kRoute, [this] { OnRouteSelected(); }, plat::kCbnSelChange);
  OnCommand(kSend, [this] { OnButtonSend(); });
  // The quote line follows the symbol's ticks.
  OnMessage(kScaleOrderQuoteChanged, [this](plat::WParam, plat::LParam) {
    ShowQuote();
    return plat::LResult{0};
  });
  OnNotify(kIncrementSpin, plat::kUdnDeltaPos,
           [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
             if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
               OnIncrementSpin(updown->delta);
             return 0;
           });
}

bool CScaleOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const ScaleOrderSettings settings = m_view.Settings();
  s.SetLimitText(kPrice, 15);
  s.SetLimitText(kNumber, 15);
  s.SetLimitText(kIncrement, 6);
  s.SetLimitText(kBranch, 4);
  s.SetLimitText(kAccount, 20);
  s.SetLimitText(kDescr, 32);
  s.SetCheck(kConfirmEach, settings.confirmEachOrder ? plat::kBstChecked : plat::kBstUnchecked);
  const std::string symbol = m_entry.accounts.Settings().defaultStockSymbol;
  // A default symbol takes the same path as a typed one, so the quote line is filled and, if a
  // quote is found, listening starts as the dialog opens.
  if (!symbol.empty()) {
    s.SetText(kSymbol, symbol);
    OnSymbolKillFocus();
  }
  s.SetFocus(kBuy);
  for (const std::string &account : m_view.AccountChoices())
    s.AddString(kAccount, account);
  s.SetText(kAccount, m_entry.accounts.Settings().defaultCustomer);
  for (const std::string &route : m_view.RouteNames()) {
    // rfind with position 0 is a test for a prefix: "Ping-X" is left out of the list, while a name
    // that has "Ping-" further in is kept.
    if (!route.empty() && route.rfind("Ping-", 0) != 0 && route.rfind("Spray-", 0) != 0)
      s.AddString(kRoute, route);
  }
  s.SelectString(kRoute, "DEFAULT");
  s.SetText(kIncrement, "0.01");
  // ValidateAndCheckCredit asks the same question to decide whether the branch comes from this box
  // or from the accounts, so the two places have to agree.
  const bool branchInUse = m_entry.accounts.CanTradeAccount("");
  s.Show(kBranchLabel, branchInUse);
  s.Show(kBranch, branchInUse);
  if (branchInUse)
    s.SetText(kBranch, m_entry.accounts.GetBranch());
  s.SetText(kDescrLabel, settings.extraCustomerLabel);
  s.Show(kDescrLabel, settings.showExtraCustomerField);
  s.Show(kDescr, settings.showExtraCustomerField);
  // Hidden until UpdateLocatedControl finds both a short side and a self-locating account.
  s.Show(kLocated, false);
  // Has to come after the route is selected, since it reads the route box to decide whether Max
  // Show is visible.
  OnRouteSelected();
  return true;
}

// Covers the exits that do not pass through OnCancel, such as the EndDialog after a complete
// series. After a cancel it finds nothing left to stop.
CScaleOrder::~CScaleOrder() { StopListeningToQuote(); }

void CScaleOrder::OnCancel() {
  StopListeningToQuote();
  CDialogModel::OnCancel();
}

// Ends listening with the symbol and window handle stored when it began, not the current ones, so
// it undoes exactly what ShowQuote registered, even from the destructor. Clearing m_listened makes
// a second call do nothing.
void CScaleOrder::StopListeningToQuote() {
  if (!m_listened.empty())
    m_view.ListenToQuote(m_listened, m_listener, false);
  m_listened.clear();
  m_listener = 0;
}

// The price label and the Located box both depend on the side, so both are refreshed here. The
// focus moves on to the quantity only when the setting asks for it.
void CScaleOrder::OnSide(char side) {
  m_side = side;
  plat::ControlSurface &s = Surface();
  s.SetText(kPriceLabel, ScalePriceLabel(side));
  if (m_view.Settings().tabByDefault)
    s.SetFocus(kQuantity);
  UpdateLocatedControl(TrimmedCopy(s.GetText(kAccount)));
}

void CScaleOrder::OnSymbolKillFocus() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  s.SetText(kSymbol, symbol);
  // The symbol's default account is filled in only until the user has chosen one. After that, a
  // change of symbol leaves the account alone.
  if (!m_accountChosen && !symbol.empty())
    s.SetText(kAccount, m_entry.accounts.GetDefaultAccountForSymbol(symbol));
  ShowQuote();
  UpdateLocatedControl(TrimmedCopy(s.GetText(kAccount)));
}

// m_accountChosen is only ever set here, not cleared. With a default of "DEF", typing "DEFG" sets
// it, and going back to "DEF" leaves it set, so a later symbol no longer replaces the account.
void CScaleOrder::OnAccountChange(bool chosen) {
  const std::string text = TrimmedCopy(Surface().GetText(kAccount));
  if (chosen || text != m_entry.accounts.Settings().defaultCustomer)
    m_accountChosen = true;
  UpdateLocatedControl(text);
}

void CScaleOrder::OnAccountKillFocus() {
  // The cut comes before the trim, so leading blanks use up part of the 20 characters.
  std::string account = Surface().GetText(kAccount).substr(0, 20);
  account = TrimmedCopy(account);
  Surface().SetText(kAccount, account);
  if (!account.empty())
    m_entry.accounts.AddCustomerToLists(account);
}

void CScaleOrder::OnRouteSelected() {
  plat::ControlSurface &s = Surface();
  const std::string route = TrimmedCopy(s.GetText(kRoute));
  const std::string destination =
      TrimmedCopy(m_entry.routes.ResolveDestination(route, TrimmedCopy(s.GetText(kSymbol))));
  const bool electronic = !destination.empty() && IsElectronicRoute(destination);
  // The text is cleared as well as hidden, because ValidateAndCheckCredit reads this box without
  // asking whether it is visible. An amount left from an electronic route would otherwise travel
  // with orders to another route.
  if (!electronic)
    s.SetText(kMaxShow, "");
  s.Show(kMaxShow, electronic);
  s.Show(kMaxShowLabel, electronic);
}

// A negative delta means up, as Windows up-down controls report it. Only the direction counts: a
// delta of -5 still adds 0.01. Text that is no price counts as 0, so up gives 0.01, and going down
// stops at 0.
void CScaleOrder::OnIncrementSpin(int delta) {
  const dov::NumberOr<double> value = dov::ReadPrice(TrimmedCopy(Surface().GetText(kIncrement)), "scale increment");
  double increment = value ? *value : 0;
  increment += delta < 0 ? 0.01 : -0.01;
  if (increment < 0)
    increment = 0;
  Surface().SetText(kIncrement, dov::FormatDecimal(increment, 2, false, false));
}

void CScaleOrder::UpdateLocatedControl(const std::string &account) {
  plat::ControlSurface &s = Surface();
  const bool shortSale = m_side == '5' || m_side == '6';
  if (shortSale && !account.empty() && m_entry.accounts.IsSelfLocating(account)) {
    // The default check is applied only when the box turns from hidden to visible. Without this
    // test, each change of account or symbol would check it again after the user had cleared it.
    if (!s.IsVisible(kLocated)) {
      s.Show(kLocated, true);
      if (m_entry.accounts.Settings().defaultToLocated)
        s.SetCheck(kLocated, plat::kBstChecked);
    }
    return;
  }
  // Unchecked as it is hidden, so a locate confirmed for one account or side is not still checked
  // when the box comes back.
  s.Show(kLocated, false);
  s.SetCheck(kLocated, plat::kBstUnchecked);
}

// Runs both when the symbol field is left and on each quote message, so it must give the same
// result when nothing has changed.
void CScaleOrder::ShowQuote() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  if (symbol.empty()) {
    StopListeningToQuote();
    s.SetText(kQuoteLine, "");
    return;
  }
  const std::optional<ScaleOrderQuote> quote = m_view.FindQuote(symbol);
  if (!quote) {
    s.SetText(kQuoteLine, "");
    return;
  }
  // Registers only for a new symbol, so the quote messages for the current one do not register
  // again. The old symbol has to be released before m_listened is overwritten, since
  // StopListeningToQuote needs the old name and clears the field afterwards.
  if (symbol != m_listened) {
    StopListeningToQuote();
    m_listened = symbol;
    m_listener = GetSafeHwnd();
    m_view.ListenToQuote(m_listened, m_listener, true);
  }
  // Blue for a rise, red for a fall and colour 0 for no change.
  s.SetTextColor(kQuoteLine, quote->netChange > 0 ? kScaleOrderBlue : quote->netChange < 0 ? kScaleOrderRed : 0);
  s.SetText(kQuoteLine, quote->line);
}

// Shows the refusal, if it has a text, and then moves the focus to the field at fault. The limit
// checks return an empty text, which moves the focus without a second box. The focus is set after
// the box has closed, and a field not in the table leaves it where it was.
void CScaleOrder::Refuse(const ScaleOrderRefusal &refusal) {
  static constexpr std::pair<ScaleOrderField, int> kFocus[] = {
      {ScaleOrderField::kBranch, kBranch},   {ScaleOrderField::kQuantity, kQuantity},
      {ScaleOrderField::kSymbol, kSymbol},   {ScaleOrderField::kPrice, kPrice},
      {ScaleOrderField::kNumber, kNumber},   {ScaleOrderField::kIncrement, kIncrement},
      {ScaleOrderField::kAccount, kAccount}, {ScaleOrderField::kDescr, kDescr},
  };
  if (!refusal.text.empty()) {
    const uint32_t kind = refusal.box == ScaleRefusalBox::kWarning
                              ? plat::kMbOk | plat::kMbIconWarning
                              : plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
    MessageBox(refusal.text, kScaleOrderCaption, kind);
  }
  for (const auto &[field, id] : kFocus) {
    if (field == refusal.focus)
      Surface().SetFocus(id);
  }
}

// Collects the fields into m_fields and stops at the first failed check, in this order: field
// rules with the series limits, customer text, route, quote, credit. OnButtonSend relies on
// m_fields and m_maxShow only after a true. On a false they may hold half-checked values, and the
// next call reads most of them from the controls again.
bool CScaleOrder::ValidateAndCheckCredit() {
  plat::ControlSurface &s = Surface();
  m_fields.side = m_side;
  m_fields.quantityText = TrimmedCopy(s.GetText(kQuantity));
  m_fields.symbol = s.GetText(kSymbol);
  m_fields.priceText = TrimmedCopy(s.GetText(kPrice));
  m_fields.numberText = s.GetText(kNumber);
  m_fields.incrementText = s.GetText(kIncrement);
  m_fields.account = s.GetText(kAccount);
  m_fields.descr = s.GetText(kDescr);
  m_fields.branchInUse = m_entry.accounts.CanTradeAccount("");
  m_fields.branch = m_fields.branchInUse ? s.GetText(kBranch) : m_entry.accounts.GetBranch();
  m_maxShow = TrimmedCopy(s.GetText(kMaxShow));
  const std::string sideWord = GetOrderSideWord(m_side);
  const std::string route = TrimmedCopy(s.GetText(kRoute));
  std::string resolved;
  // Without a side or a price there is nothing to compare with the market, so resolved stays empty
  // and CheckScaleFields judges the fields as they are.
  if (m_side != 0 && !m_fields.priceText.empty()) {
    resolved = m_entry.handOff.CheckRealtimePrice(m_fields.priceText, sideWord, TrimmedCopy(m_fields.symbol));
    resolved = resolved.empty() ? std::string() : NormalizePriceText(resolved, false, false);
  }
  // Handed to CheckScaleFields so that the limits are tested on the figures it works out. It
  // captures by reference, so it sees m_fields as it stands at the time of the call.
  const ScaleLimitsCheck limits = [&](const ScaleSeriesFigures &figures) -> std::optional<ScaleOrderRefusal> {
    static constexpr const char *kQuantityText = "Total scale order quantity exceeds your limit.";
    static constexpr const char *kMoneyText = "Total scale order money exceeds your limit.";
    // The total is wider than the 32 bits the limit checks take, so it is tested before the cast.
    // For example, 1000 orders of 3,000,000 make 3,000,000,000, above the maximum of
    // 2,147,483,647, and the series is refused.
    if (figures.totalQuantity > std::numeric_limits<int32_t>::max())
      return ScaleOrderRefusal{kQuantityText, ScaleOrderField::kNumber};
    const auto total = static_cast<int32_t>(std::max<int64_t>(figures.totalQuantity, 0));
    bool overridden = false;
    // The refusal carries no text because CheckShareLimit is given the wording itself. If the user
    // overrides the share limit, the dollar limits below are skipped as well.
    if (!m_view.CheckShareLimit(total, overridden, sideWord, m_fields.symbol, resolved, route, kQuantityText))
      return ScaleOrderRefusal{"", ScaleOrderField::kNumber};
    // Each order has its own price, so the money is worked out over the whole series and not as
    // the total quantity times the starting price.
    const double money =
        ScaleSeriesMoney(figures.quantity, figures.startPrice, figures.increment, IsScaleUpward(m_side), figures.count);
    if (!overridden && !m_view.CheckDollarLimits(money, sideWord, total, m_fields.symbol, resolved, kMoneyText))
      return ScaleOrderRefusal{"", ScaleOrderField::kNumber};
    return std::nullopt;
  };
  ScaleSeriesFigures figures;
  // Before the account check the box shows the symbol's customer when none
  // was chosen; the series keeps the account read above.
  if (std::optional<ScaleOrderRefusal> refusal = CheckScaleFields(m_fields, resolved, limits, figures)) {
    Refuse(*refusal);
    return false;
  }
  if (!m_fields.descr.empty() && !ValidateCustomerExtra(m_fields.descr, true, GetSafeHwnd())) {
    s.SetFocus(kDescr);
    return false;
  }
  // Put back before the instruction tokens are added, so the box shows the customer's text without
  // them and a second Send does not start from text that already holds A-SELFLOC.
  s.SetText(kDescr, m_fields.descr);
  NormalizeInstructionText(m_fields.descr, s.GetCheck(kBuyToCover) == plat::kBstChecked);
  // An existing A value is taken out first, so A-SELFLOC does not end up beside a different one.
  if (s.GetCheck(kLocated) == plat::kBstChecked && s.IsVisible(kLocated))
    m_fields.descr = TrimmedCopy(RemoveTokenValue(m_fields.descr, "A") + " A-SELFLOC");
  m_fields.descr = TrimmedCopy(m_fields.descr);
  ScaleCreditRequest request;
  request.sideWord = sideWord;
  request.quantity = figures.quantity;
  request.symbol = m_fields.symbol;
  request.account = m_fields.account;
  request.destination = TrimmedCopy(m_entry.routes.ResolveDestination(route, m_fields.symbol));
  request.branch = m_fields.branch;
  request.station = m_view.Station();
  if (request.destination.empty()) {
    MessageBox("No route selected.", kScaleOrderCaption, plat::kMbOk);
    return false;
  }
  // The credit request needs a reference price, which comes from the quote, so without one the
  // series is refused and not sent unchecked.
  const std::optional<ScaleOrderQuote> quote = m_view.FindQuote(m_fields.symbol);
  if (!quote) {
    MessageBox("A quote is required to check credit limit.  Please try again.  Scale order NOT sent.",
               kScaleOrderCaption, plat::kMbOk);
    return false;
  }
  // Side words that begin with 'B' use the midpoint rounded for buying, the others the one rounded
  // for selling.
  request.referencePrice = ScaleReferencePrice(
      quote->last, sideWord.starts_with('B') ? quote->roundedMidBuy : quote->roundedMidSell, quote->previousClose);
  // The prices of all the orders go into a single request, so a series that credit cannot carry is
  // stopped before its first order.
  request.prices = ScaleSeriesPrices(m_fields.priceText, m_fields.incrementText, IsScaleUpward(m_side), figures.count);
  if (!CheckScaleCredit(request, {m_view.CreditServer(), m_view.LocalCredit(), m_view.Notices()}))
    return false;
  // Written back only once everything has passed, so after a failed check the user still finds
  // these boxes as typed. When the branch is not in use, its box gets its own text back and not
  // the stored branch.
  s.SetText(kSymbol, m_fields.symbol);
  s.SetText(kPrice, m_fields.priceText);
  s.SetText(kAccount, m_fields.account);
  s.SetText(kBranch, m_fields.branchInUse ? m_fields.branch : s.GetText(kBranch));
  return true;
}

// Checks the series once and then sends it order by order. The dialog closes after a complete
// series; after a failure it stays open with m_sent telling how far it got.
void CScaleOrder::OnButtonSend() {
  plat::ControlSurface &s = Surface();
  // A series stopped after, say, 3 of 10 orders is not resumed: Yes sends all 10 again from the
  // first price, on top of the 3 already out. Any other answer sends nothing.
  if (m_sent > 0 && m_sent < m_seriesSize &&
      MessageBox("The last series stopped after " + std::to_string(m_sent) + " of " + std::to_string(m_seriesSize) +
                     " orders.  Start again from the first price?",
                 kScaleOrderCaption, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return;
  if (!ValidateAndCheckCredit())
    return;
  m_entry.accounts.AddToSymbolHistory(m_fields.symbol);
  static_cast<void>(m_entry.accounts.FindOrAddCustomer(m_fields.account));
  const std::string route = TrimmedCopy(s.GetText(kRoute));
  // Resolved again because the check keeps its destination only in the credit request.
  const std::string destination = TrimmedCopy(m_entry.routes.ResolveDestination(route, m_fields.symbol));
  if (destination.empty()) {
    MessageBox("No route selected.", kScaleOrderCaption, plat::kMbOk | plat::kMbIconWarning);
    return;
  }
  // Branch, customer text and Max Show are joined into one string, which travels in the order's
  // branch argument.
  const std::string extra = ScaleBranchExtra(m_fields.branch, m_fields.descr, m_maxShow);
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(m_fields.quantityText, "scale quantity");
  const std::string quantityText = dov::FormatPriceText(quantity ? *quantity : 0);
  const bool confirm = s.GetCheck(kConfirmEach) == plat::kBstChecked;
  const dov::NumberOr<int32_t> count = dov::ReadInt32(TrimmedCopy(m_fields.numberText), "scale number of orders");
  const int32_t n = count ? *count : 0;
  // Reset only after the checks have passed, so a refused Send keeps the count of the earlier
  // stopped series and the question is asked again next time.
  m_sent = 0;
  m_seriesSize = n;
  if (n <= 0) {
    EndDialog(plat::kIdOk);
    return;
  }
  const std::string sideWord = GetOrderSideWord(m_side);
  const bool upward = IsScaleUpward(m_side);
  std::string price = m_fields.priceText;
  // At the top of each pass m_sent orders have gone out and price belongs to the next one. The
  // loop ends on a failed send, a full count or a missing next price. With n = 3 it sends at
  // m_sent 0, 1 and 2 and works out a next price only twice.
  while (true) {
    TextOrderArgs args;
    args.orderLines = ScaleOrderText(sideWord, quantityText, m_fields.symbol, price);
    args.customer = m_fields.account;
    args.quantityText = quantityText;
    args.side = sideWord;
    args.priceText = price;
    args.throttle = 0;
    args.newOrder = 1;
    args.confirm = confirm;
    args.branch = extra;
    args.route = destination;
    args.symbol = m_fields.symbol;
    args.timeInForce = "DAY";
    // Zero means the order was not sent. Earlier orders stand, and m_sent does not count this one.
    // If it was the first, m_sent is still 0 and the next Send starts without the question.
    if (m_view.Entry().checks.SendOrderMessage(args) == 0) {
      BugOutLog(4, kScaleOrderSource, __LINE__, "CScaleOrder::OnButtonSend() Order not transmitted ('%s')",
                args.orderLines.c_str());
      MessageBox("Error sending order.  Scale order will not continue.", kScaleOrderCaption,
                 plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return;
    }
    ++m_sent;
    // Tested before the next price is worked out, so a complete series does not end in an error
    // about a price that no order needs.
    if (m_sent >= n) {
      EndDialog(plat::kIdOk);
      return;
    }
    price = NextScalePrice(price, s.GetText(kIncrement), upward);
    // An empty text means there is no valid next price. The orders already sent stay out, and the
    // message tells how many.
    if (price.empty()) {
      MessageBox(std::to_string(m_sent) + " of " + std::to_string(n) +
                     " orders sent.  Next Order Price would be invalid.  No more orders will be sent.",
                 kScaleOrderCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return;
    }
  }
}

namespace {

// The view is used without a null test because the registration below lists ScaleOrderView among
// the window's needs. Dropping it there would make this dereference unsound.
WindowAnswer<> RunScaleOrder(WindowContext &context, const NoWindowRecord &) {
  ScaleOrderView &view = *context.Find<ScaleOrderView>();
  CScaleOrder dialog(context.services, view.Entry(), view);
  return {.opened = true, .code = dialog.DoModal(context.owner)};
}

} // namespace

void RegisterScaleOrderWindow(WindowKinds &kinds) {
  kinds.Add(kScaleOrderKind, {.open = &RunScaleOrder, .needs = NeedsViews<ScaleOrderView>()});
}

} // namespace qel
