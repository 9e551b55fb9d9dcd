/*
 * Runs a ticket window that prices a stock order in a second currency and turns it into a floating
 * order plus a currency hedge. Handlers for typed entries and quote messages mostly just raise
 * pending flags, and the timer then redraws the quotes and prefills the price. A new symbol, limit
 * currency or T + 3 choice renews the quote subscriptions, and the conversion is recomputed from
 * the member strings and the latest pair quote. Send either checks, confirms and hands over a new
 * order, or changes the price of an existing one. Closing runs through OnCancel, which undoes what
 * OnInitDialog and the subscriptions set up.
 */
#include "app/trading/windows/TradeInForeignCurrency.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kForeignTicketSource = "TradeInForeignCurrencyDisplay";
constexpr const char *kForeignTicketSection = "TradeInForeignCurrency";
constexpr const char *kForeignTicketBoxCaption = "QEL";
constexpr uint32_t kForeignTicketQuoteChanged = 0x802A;
constexpr plat::ColorRef kForeignTicketUp = plat::Rgb(0, 0, 255);
constexpr plat::ColorRef kForeignTicketDown = plat::Rgb(255, 0, 0);
constexpr plat::ColorRef kForeignTicketFlat = plat::Rgb(0, 0, 0);
// The currencies that have a flag (GBX shows the pound's).
constexpr const char *kForeignTicketFlags[] = {"AUD", "CAD", "CHF", "DKK", "EUR", "GBP", "GBX", "HKD", "JPY",
                                               "MXN", "NOK", "NZD", "PLN", "SEK", "SGD", "TRY", "USD", "ZAR"};

// The match is exact and case-sensitive. GBX gives "GBP", SEK gives "SEK", and a currency outside
// the table or an empty one gives an empty text, which blanks the flag field.
std::string ForeignTicketFlagText(const std::string &currency) {
  for (const char *known : kForeignTicketFlags)
    if (currency == known)
      return currency == "GBX" ? "GBP" : currency;
  return {};
}

} // namespace

const plat::DialogTemplate &CTradeInForeignCurrencyDisplay::Template() {
  // Built on the first call and kept for the life of the program, so the reference handed to the
  // base class constructor stays valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 330;
    t.cy = 150;
    t.controls = {
        Ctl(2301, ControlKind::kStatic, "Instruction", 6, 6, 50, 8),
        Ctl(kInstruction, ControlKind::kDropList, "", 6, 16, 56, 80),
        Ctl(2302, ControlKind::kStatic, "Quantity", 66, 6, 50, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 66, 16, 50, 12, plat::kCsRight),
        Ctl(2303, ControlKind::kStatic, "Symbol", 120, 6, 50, 8),
        Ctl(kSymbol, ControlKind::kCombo, "", 120, 16, 60, 80, plat::kCsUpper),
        Ctl(kLimitLabel, ControlKind::kStatic, "Limit Price", 184, 6, 70, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 184, 16, 50, 12, plat::kCsRight),
        Ctl(2304, ControlKind::kStatic, "Currency", 238, 6, 40, 8),
        Ctl(kCurrency, ControlKind::kDropList, "", 238, 16, 40, 80, plat::kCsUpper),
        Ctl(kLimitFlag, ControlKind::kStatic, "", 282, 18, 20, 9, plat::kCsCenter),
        Ctl(kTPlus3, ControlKind::kCheck, "T + 3", 282, 4, 40, 10),
        Ctl(kAutoFx, ControlKind::kCheck, "AutoEx FX", 6, 34, 60, 10),
        Ctl(2305, ControlKind::kStatic, "Customer", 70, 34, 40, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 110, 32, 70, 80, plat::kCsUpper),
        Ctl(2306, ControlKind::kStatic, "Route", 184, 34, 30, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 210, 32, 68, 80, plat::kCsSorted),
        Ctl(kBranch, ControlKind::kEdit, "", 282, 32, 40, 12, plat::kCsUpper),
        Ctl(kTradeFlag, ControlKind::kStatic, "", 6, 52, 20, 9, plat::kCsCenter),
        Ctl(kTick, ControlKind::kStatic, "", 28, 52, 10, 9, plat::kCsCenter),
        Ctl(kStockLine, ControlKind::kStatic, "", 40, 52, 284, 10),
        Ctl(kConvertedLine, ControlKind::kStatic, "", 40, 64, 284, 10),
        Ctl(kShowDetails, ControlKind::kCheck, "Show Order Details", 6, 78, 90, 10),
        Ctl(kDetails, ControlKind::kStatic, "", 6, 90, 318, 28),
        Ctl(kClear, ControlKind::kButton, "Clear", 6, 128, 50, 16),
        Ctl(kKeep, ControlKind::kCheck, "&Keep", 160, 128, 40, 16),
        Ctl(kSend, ControlKind::kButton, "Send", 214, 128, 50, 16, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 272, 128, 50, 16),
    };
    return t;
  }();
  return tmpl;
}

CTradeInForeignCurrencyDisplay::CTradeInForeignCurrencyDisplay(plat::WindowServices &services,
                                                               ForeignCurrencyTicketDesk &desk,
                                                               ForeignCurrencyTicketOutlet &outlet,
                                                               std::string changeKey)
    : CDialogModel(services, Template()), m_desk(desk), m_outlet(outlet), m_changeKey(std::move(changeKey)) {
  // Does no work itself: it marks the quotes as stale, and the next timer tick redraws them once
  // however many keystrokes came in between.
  const auto pending = [this] { m_refreshPending = true; };
  OnCommand(kInstruction, pending, plat::kCbnSelChange);
  OnCommand(kInstruction, pending, plat::kCbnKillFocus);
  OnCommand(kQuantity, pending, plat::kEnChange);
  OnCommand(kQuantity, pending, plat::kEnKillFocus);
  OnCommand(kPrice, pending, plat::kEnChange);
  OnCommand(
      kPrice,
      [this] {
        // The label is blanked at once so that it does not show a conversion of the old price;
        // UpdateQuotes writes the new one at the next tick when a pair is listened to.
        Surface().SetText(kLimitLabel, "");
        m_refreshPending = true;
      },
      plat::kEnKillFocus);
  // Handled only when the field loses the focus, so half-typed symbols are not subscribed to.
  OnCommand(
      kSymbol, [this] { OnSymbolChanged(); }, plat::kCbnKillFocus);
  OnCommand(
      kCurrency, [this] { OnCurrencyChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kCurrency, [this] { OnCurrencyChanged(); }, plat::kCbnKillFocus);
  // The pair's symbol depends on this box, so a click has to renew the subscriptions and not just
  // the display.
  OnCommand(kTPlus3, [this] { UpdateStockAndFxSymbol(); });
  OnCommand(kAutoFx, pending);
  OnCommand(kShowDetails, [this] { ShowDetails(); });
  OnCommand(
      kCustomer, [this] { m_customerChosen = true; }, plat::kCbnSelChange);
  // Typing counts as a choice only when the text differs from the desk's default customer. Once
  // set, the flag stops OnSend from replacing the customer with the symbol's default.
  OnCommand(
      kCustomer,
      [this] {
        if (TrimmedCopy(Surface().GetText(kCustomer)) != m_desk.DefaultCustomer())
          m_customerChosen = true;
      },
      plat::kCbnEditChange);
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(kSend, [this] { OnSend(); });
  OnMessage(kForeignTicketQuoteChanged, [this](plat::WParam, plat::LParam) {
    // The timer catches up: a busy quote redraws four times a second.
    m_refreshPending = true;
    return plat::LResult{0};
  });
}

CTradeInForeignCurrencyDisplay::~CTradeInForeignCurrencyDisplay() = default;

bool CTradeInForeignCurrencyDisplay::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

// The lists are filled before OnClear, which selects entries in them, and the floating order is
// laid over those defaults last.
bool CTradeInForeignCurrencyDisplay::OnInitDialog() {
  CDialogModel::OnInitDialog();
  BugOutLog(2, kForeignTicketSource, __LINE__, "CTradeInForeignCurrencyDisplay::OnInitDialog");
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  // The blank first entry stands for no instruction: Instruction() trims it to an empty text.
  for (const char *instruction : {" ", "Buy", "Sell", "Sell Short"})
    s.AddString(kInstruction, instruction);
  for (const std::string &route : m_desk.RouteNames())
    s.AddString(kRoute, route);
  // The blank entry must stay at index 0, because OnClear selects that index when there is no
  // usable default currency.
  s.AddString(kCurrency, "");
  bool usd = false;
  for (const std::string &currency : m_desk.CurrencyList()) {
    const std::string trimmed = TrimmedCopy(currency);
    if (trimmed.empty())
      continue;
    s.AddString(kCurrency, trimmed);
    usd = usd || trimmed == "USD";
  }
  // Dollars must be on offer even when the desk's list lacks them, as one side of the trade is in
  // USD.
  if (!usd)
    s.AddString(kCurrency, "USD");
  for (const std::string &account : m_desk.AccountChoices())
    s.AddString(kCustomer, account);
  for (const int id : {int(kStockLine), int(kConvertedLine), int(kDetails)})
    s.SetFont(id, {.face = "Consolas", .height = 10});
  // OnSend asks the same question: a shown branch field is read from the ticket, a hidden one is
  // replaced by the desk's branch.
  s.Show(kBranch, m_desk.CanTradeEmptyAccount());
  OnClear();
  // When the key is no longer known, m_changesPrice stays false and the ticket works as one for a
  // new order.
  if (!m_changeKey.empty()) {
    if (const std::optional<ForeignFloatingOrder> order = m_outlet.FindFloatingOrder(m_changeKey))
      EnterChangePriceMode(*order);
    else
      BugOutLog(2, kForeignTicketSource, __LINE__,
                "CTradeInForeignCurrencyDisplay::OnInitDialog no floating order %s; a new order instead",
                m_changeKey.c_str());
  }
  const int top = dov::GetIniInt(kForeignTicketSection, "Top", -1);
  const int left = dov::GetIniInt(kForeignTicketSection, "Left", -1);
  plat::WindowPlacement placement;
  // Only the position is restored; the size comes from the current placement. For a window 500
  // wide, a stored Left of 100 gives a right edge of 600. A missing, zero or negative value leaves
  // the window where it is.
  if (top > 0 && left > 0 && s.GetPlacement(placement)) {
    const int width = placement.normal.right - placement.normal.left;
    const int height = placement.normal.bottom - placement.normal.top;
    placement.normal = {left, top, left + width, top + height};
    s.SetPlacement(placement);
  }
  // Paired with the EnableOrderBar(true) in OnCancel, so each way of closing the ticket has to
  // pass through there.
  m_outlet.EnableOrderBar(false);
  SetTimer(kTimerId, kTimerMs);
  return true;
}

// Expects the lists to be filled and OnClear to have run. The symbol, limit currency and T + 3 box
// are set before UpdateStockAndFxSymbol, which derives the pair from them, and the price is filled
// before any timer tick, so PrefillPrice finds it taken and leaves it alone.
void CTradeInForeignCurrencyDisplay::EnterChangePriceMode(const ForeignFloatingOrder &order) {
  plat::ControlSurface &s = Surface();
  m_changesPrice = true;
  s.SetTitle(std::string(kCaption) + " - Change Price for " + order.key);
  m_symbol = order.symbol;
  s.SetText(kSymbol, m_symbol);
  // Codes 1, 2 and 5 select Buy, Sell and Sell Short; any other code selects the blank entry. The
  // texts must equal those added in OnInitDialog, because the loop below compares them exactly.
  const char side = GetFixSideCode(order.sideText.c_str());
  const char *instruction = side == '1' ? "Buy" : side == '2' ? "Sell" : side == '5' ? "Sell Short" : " ";
  for (int i = 0; i < s.GetCount(kInstruction); ++i)
    if (s.GetItemText(kInstruction, i) == instruction)
      s.SetCurSel(kInstruction, i);
  s.SetText(kQuantity, std::to_string(order.quantity));
  s.SetText(kCustomer, order.account);
  m_customerChosen = true;
  s.SetText(kBranch, order.branch);
  // An empty or unlisted route leaves the selection that OnClear made.
  for (int i = 0; i < s.GetCount(kRoute); ++i)
    if (!order.route.empty() && s.GetItemText(kRoute, i) == order.route)
      s.SetCurSel(kRoute, i);
  m_limitCurrency = order.limitCurrency;
  // A found entry is accepted only if its whole text equals the order's currency. Otherwise the
  // currency is added, so an order in one that the desk does not list still shows correctly.
  if (s.SelectString(kCurrency, m_limitCurrency) < 0 || TrimmedCopy(s.GetText(kCurrency)) != m_limitCurrency) {
    s.AddString(kCurrency, m_limitCurrency);
    s.SelectString(kCurrency, m_limitCurrency);
  }
  s.SetText(kLimitFlag, ForeignTicketFlagText(m_limitCurrency));
  s.SetText(kPrice, dov::FormatPriceText(order.limitPrice));
  s.SetCheck(kTPlus3, order.tPlus3 ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kAutoFx, order.autoFx ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kShowDetails, plat::kBstChecked);
  // kPrice stays out of this list so that the new limit can be typed.
  for (const int id : {int(kInstruction), int(kQuantity), int(kSymbol), int(kCurrency), int(kCustomer), int(kRoute),
                       int(kAutoFx), int(kTPlus3), int(kBranch)})
    s.Enable(id, false);
  UpdateStockAndFxSymbol();
  ShowDetails();
}

void CTradeInForeignCurrencyDisplay::OnTimer(uintptr_t timerId) {
  if (timerId != kTimerId)
    return;
  // Each flag is cleared before its work starts, so a request raised during the work survives. The
  // refresh goes first because UpdateQuotes may learn the trade currency, subscribe the pair and
  // ask for a prefill, which then runs in this same tick.
  if (m_refreshPending) {
    m_refreshPending = false;
    UpdateQuotes();
  }
  if (m_prefillPending) {
    m_prefillPending = false;
    PrefillPrice();
  }
}

std::string CTradeInForeignCurrencyDisplay::Instruction() const { return TrimmedCopy(Surface().GetText(kInstruction)); }

// Builds a fresh conversion on each call, so the result reflects the entries and the rate at that
// moment and does not follow later quotes. Without a pair, or before its first quote, it is built
// with no quote; SubscribePair needs it in that state to find the pair's symbol.
ForeignCurrencyConversion CTradeInForeignCurrencyDisplay::Conversion() const {
  std::optional<ForeignPairQuote> quote;
  if (!m_pairListened.empty())
    if (const std::optional<ForeignPairQuoteState> pair = m_desk.PairQuote(m_pairListened))
      quote = ForeignPairQuote{pair->bid, pair->ask};
  return ForeignCurrencyConversion(
      {.tradeCurrency = m_tradeCurrency, .limitCurrency = m_limitCurrency, .instruction = Instruction()}, quote,
      [this](const std::string &currency) { return m_desk.IsUsdQuoted(currency); });
}

// Names that are empty are skipped, so a second call does nothing. It needs the window handle the
// subscriptions were made with and therefore has to run before the window is destroyed.
void CTradeInForeignCurrencyDisplay::DropSecurities() {
  for (std::string *symbol : {&m_stockListened, &m_pairListened}) {
    if (!symbol->empty())
      m_desk.StopListening(*symbol, GetSafeHwnd());
    symbol->clear();
  }
  m_pairSymbol.clear();
}

// Starts the stock and pair subscriptions over from m_symbol and m_limitCurrency. The old ones are
// dropped first, even when the symbol is now empty, so that no quote of the former stock reaches
// the ticket.
void CTradeInForeignCurrencyDisplay::UpdateStockAndFxSymbol() {
  BugOutLog(2, kForeignTicketSource, __LINE__, "CTradeInForeignCurrencyDisplay::UpdateStockAndFxSymbol");
  plat::ControlSurface &s = Surface();
  DropSecurities();
  s.SetText(kStockLine, "");
  s.SetText(kConvertedLine, "");
  m_tradeCurrency.clear();
  if (m_symbol.empty())
    return;
  // m_stockListened is set only when the desk accepts the symbol; while it is empty, UpdateQuotes
  // and PrefillPrice do nothing. The trade currency may still be unknown here, in which case
  // UpdateQuotes picks it up from a later quote.
  if (m_desk.Listen(m_symbol, kCaption, GetSafeHwnd())) {
    m_stockListened = m_symbol;
    if (const std::optional<ForeignStockQuote> stock = m_desk.StockQuote(m_symbol))
      m_tradeCurrency = stock->tradeCurrency;
  }
  s.SetText(kTradeFlag, ForeignTicketFlagText(m_tradeCurrency));
  SubscribePair();
  m_refreshPending = true;
  m_prefillPending = true;
}

void CTradeInForeignCurrencyDisplay::SubscribePair() {
  if (!m_pairListened.empty())
    m_desk.StopListening(m_pairListened, GetSafeHwnd());
  // Cleared before Conversion() is called, so the old pair's rate is not applied to the new
  // currencies. m_pairListened and m_pairSymbol change together: both name the pair, or both are
  // empty.
  m_pairListened.clear();
  m_pairSymbol.clear();
  const std::string pair = Conversion().PairSymbol(Checked(kTPlus3));
  if (!pair.empty() && m_desk.Listen(pair, kCaption, GetSafeHwnd())) {
    m_pairListened = pair;
    m_pairSymbol = pair;
  }
}

// Redraws everything that depends on a quote, and returns early while there is no window, no stock
// subscription or no stock quote.
void CTradeInForeignCurrencyDisplay::UpdateQuotes() {
  if (!HasSurface() || m_stockListened.empty())
    return;
  plat::ControlSurface &s = Surface();
  const std::optional<ForeignStockQuote> stock = m_desk.StockQuote(m_stockListened);
  if (!stock)
    return;
  // Tick 0 draws a blue upward triangle, 1 a red downward one, and any other value a black
  // diamond.
  s.SetText(kTick, stock->tick == 0 ? "\u25B2" : stock->tick == 1 ? "\u25BC" : "\u25C6");
  s.SetTextColor(kTick, stock->tick == 0   ? kForeignTicketUp
                        : stock->tick == 1 ? kForeignTicketDown
                                           : kForeignTicketFlat);
  s.SetText(kStockLine, stock->line);
  // These colours follow the net change, not the tick: a stock up on the day whose last tick was
  // down has blue lines beside a red triangle.
  const plat::ColorRef color = stock->netChange > 0   ? kForeignTicketUp
                               : stock->netChange < 0 ? kForeignTicketDown
                                                      : kForeignTicketFlat;
  s.SetTextColor(kStockLine, color);
  s.SetTextColor(kConvertedLine, color);
  if (stock->tradeCurrency != m_tradeCurrency) {
    // The stock's first quote tells its currency: the pair follows it.
    m_tradeCurrency = stock->tradeCurrency;
    s.SetText(kTradeFlag, ForeignTicketFlagText(m_tradeCurrency));
    SubscribePair();
    // When the timer made this call, the prefill follows in the same tick, because OnTimer looks
    // at this flag afterwards.
    m_prefillPending = true;
  }
  if (m_pairListened.empty())
    return;
  const ForeignCurrencyConversion conversion = Conversion();
  const std::string converted = conversion.ConvertedPrice(TrimmedCopy(s.GetText(kPrice)));
  // Shows what the typed limit comes to in the stock's own currency; with nothing to convert, the
  // plain caption returns.
  s.SetText(kLimitLabel, converted.empty() ? std::string("Limit Price") : converted + " " + m_tradeCurrency);
  std::string line;
  // Without a rate the stock's prices are not shown in the other currency.
  if (const std::optional<double> f = conversion.FactorToLimitCurrency();
      f && !m_tradeCurrency.empty() && !m_limitCurrency.empty()) {
    // All four figures use the same factor. At 1.25, a last price of 20 becomes 25 and a net
    // change of 0.4 becomes 0.5, shown after " +". A zero or negative change gets two spaces in
    // place of the plus. The leading blanks are the symbol's length plus two, at most 18: a
    // three-letter symbol gives five.
    const auto price = [&](double value) { return dov::FormatPriceTrimmed4(value * *f); };
    line = std::string(std::min<size_t>(m_symbol.size() + 2, 18), ' ') + price(stock->last) +
           (stock->netChange > 0 ? " +" : "  ") + price(stock->netChange) + "  " + price(stock->bid) + "-" +
           price(stock->ask) + " " + m_limitCurrency;
  }
  // Also written when the line is empty, which wipes the prices of a rate that is no longer there.
  s.SetText(kConvertedLine, line);
  // The details contain converted amounts, so they are renewed with each redraw while they are on
  // show.
  if (Checked(kShowDetails))
    ShowDetails();
}

// Suggests the stock's last price in the limit currency, but only into an empty price field, so
// typed prices and a floating order's limit are kept. Equal currencies get no suggestion, since
// there is nothing to convert.
void CTradeInForeignCurrencyDisplay::PrefillPrice() {
  plat::ControlSurface &s = Surface();
  if (m_symbol.empty() || !TrimmedCopy(s.GetText(kPrice)).empty() || m_stockListened.empty() ||
      m_tradeCurrency.empty() || m_limitCurrency.empty() || m_tradeCurrency == m_limitCurrency)
    return;
  const std::optional<ForeignStockQuote> stock = m_desk.StockQuote(m_stockListened);
  const std::optional<double> factor = Conversion().FactorToLimitCurrency();
  if (!stock || !factor)
    return;
  // A last price of 50 at a factor of 0.8 suggests 40. A zero or non-finite result leaves the
  // field empty.
  const double price = stock->last * *factor;
  if (price != 0 && std::isfinite(price))
    s.SetText(kPrice, dov::FormatPriceTrimmed4(price));
}

// An unreadable quantity is described as 0. The hedge is a parameter and not read from the box,
// because OnSend may go on without it while the box is still ticked.
std::string CTradeInForeignCurrencyDisplay::Describe(bool withHedge) const {
  const dov::NumberOr<int32_t> quantity =
      dov::ReadQuantity32(TrimmedCopy(Surface().GetText(kQuantity)), "foreign order quantity");
  return DescribeForeignCurrencyOrder(Conversion(), quantity ? *quantity : 0, m_symbol,
                                      TrimmedCopy(Surface().GetText(kPrice)), withHedge);
}

void CTradeInForeignCurrencyDisplay::ShowDetails() {
  Surface().SetText(kDetails, Checked(kShowDetails) ? Describe(Checked(kAutoFx)) : std::string());
}

void CTradeInForeignCurrencyDisplay::OnSymbolChanged() {
  const std::string symbol = TrimmedCopy(Surface().GetText(kSymbol));
  // Leaving the field without a change must not drop and renew the subscriptions. OnSend relies on
  // this too, since it calls this handler each time.
  if (symbol == m_symbol)
    return;
  m_symbol = symbol;
  UpdateStockAndFxSymbol();
}

void CTradeInForeignCurrencyDisplay::OnCurrencyChanged() {
  const std::string currency = TrimmedCopy(Surface().GetText(kCurrency));
  // The same entry can arrive through the selection, the loss of focus and OnSend; only the first
  // of them finds a difference and resubscribes.
  if (currency == m_limitCurrency)
    return;
  m_limitCurrency = currency;
  Surface().SetText(kLimitFlag, ForeignTicketFlagText(currency));
  UpdateStockAndFxSymbol();
  m_prefillPending = true;
}

// Puts the ticket into the state of a new order. OnInitDialog uses it for the first fill as well,
// so it must not depend on earlier entries.
void CTradeInForeignCurrencyDisplay::OnClear() {
  BugOutLog(2, kForeignTicketSource, __LINE__, "CTradeInForeignCurrencyDisplay::OnBnClickedButtonClear");
  plat::ControlSurface &s = Surface();
  s.SetCurSel(kInstruction, 0);
  s.SetText(kQuantity, "0");
  m_symbol.clear();
  m_tradeCurrency.clear();
  for (const int id : {int(kSymbol), int(kPrice), int(kLimitLabel), int(kTradeFlag), int(kLimitFlag), int(kDetails),
                       int(kStockLine), int(kConvertedLine), int(kTick)})
    s.SetText(id, "");
  s.SetText(kLimitLabel, "Limit Price");
  m_limitCurrency = m_desk.DefaultLimitCurrency();
  // If the default currency is missing or not in the list, the member is emptied along with the
  // selection, so that the two agree and a later choice is seen as a change.
  if (m_limitCurrency.empty() || s.SelectString(kCurrency, m_limitCurrency) < 0) {
    m_limitCurrency.clear();
    s.SetCurSel(kCurrency, 0);
  }
  s.SetText(kLimitFlag, ForeignTicketFlagText(m_limitCurrency));
  for (const int id : {int(kAutoFx), int(kTPlus3), int(kShowDetails)})
    s.SetCheck(id, plat::kBstUnchecked);
  s.SetText(kCustomer, m_desk.DefaultCustomer());
  // Reset after the customer field is written, so that nothing the write sets off can leave the
  // flag raised.
  m_customerChosen = false;
  s.SelectString(kRoute, "DEFAULT");
  s.SetText(kBranch, m_desk.GetBranch());
  DropSecurities();
  m_refreshPending = true;
  m_prefillPending = true;
}

// Order matters here: the entries are taken over first, then checked, then both requests are
// built, and only after the confirmation is anything handed to the outlet. Each refusal or No
// before that leaves the ticket open with its entries.
void CTradeInForeignCurrencyDisplay::OnSend() {
  BugOutLog(2, kForeignTicketSource, __LINE__, "CTradeInForeignCurrencyDisplay::OnBnClickedButtonSend");
  if (m_changesPrice) {
    SendPriceChange();
    return;
  }
  plat::ControlSurface &s = Surface();
  // The typed entries count even before their fields lost the focus.
  OnSymbolChanged();
  OnCurrencyChanged();
  // The default for this symbol goes in only while the user has not picked or typed a customer; it
  // must be in the field before the entry below reads it.
  if (!m_customerChosen && !m_symbol.empty())
    s.SetText(kCustomer, m_desk.DefaultCustomerForSymbol(m_symbol));
  ForeignOrderEntry entry{.instruction = Instruction(),
                          .quantityText = s.GetText(kQuantity),
                          .symbol = m_symbol,
                          .priceText = s.GetText(kPrice),
                          .customer = TrimmedCopy(s.GetText(kCustomer)),
                          .route = s.GetText(kRoute),
                          .branchInUse = m_desk.CanTradeEmptyAccount(),
                          .branch = s.GetText(kBranch)};
  if (!entry.branchInUse)
    entry.branch = m_desk.GetBranch();
  const ForeignCurrencyConversion conversion = Conversion();
  ForeignOrderChecked checked;
  if (const std::optional<ForeignOrderRefusal> refusal =
          CheckForeignCurrencyOrder(entry, conversion, m_outlet, checked)) {
    // Leads from the refused entry to the control that gets the focus. A new ForeignOrderField
    // needs a row here, or the focus stays where it was.
    static constexpr std::pair<ForeignOrderField, int> kFocus[] = {{ForeignOrderField::kInstruction, kInstruction},
                                                                   {ForeignOrderField::kQuantity, kQuantity},
                                                                   {ForeignOrderField::kSymbol, kSymbol},
                                                                   {ForeignOrderField::kPrice, kPrice},
                                                                   {ForeignOrderField::kCurrency, kCurrency},
                                                                   {ForeignOrderField::kCustomer, kCustomer},
                                                                   {ForeignOrderField::kRoute, kRoute},
                                                                   {ForeignOrderField::kBranch, kBranch}};
    MessageBox(refusal->text, kForeignTicketBoxCaption,
               refusal->box == ForeignOrderBox::kError ? plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal
                                                       : plat::kMbOk);
    for (const auto &[field, id] : kFocus)
      if (field == refusal->focus)
        s.SetFocus(id);
    return;
  }
  // The fields are brought into line with the entry as it stands after the check, because that is
  // the text the order uses.
  s.SetText(kPrice, entry.priceText);
  if (entry.branchInUse)
    s.SetText(kBranch, entry.branch);
  // Read once, so the settlement date in the hedge's items and the one tested for AutoEx FX come
  // from the same quote. Without a subscribed stock or a pair quote no order is made.
  const std::optional<ForeignPairQuoteState> pair =
      m_pairListened.empty() ? std::nullopt : m_desk.PairQuote(m_pairListened);
  if (m_stockListened.empty() || !pair)
    return;
  NewOrderRequest stock;
  stock.Clear();
  // The stock order carries the limit converted into the stock's currency; the limit as typed goes
  // separately to AddFloatingOrder.
  stock.SetPriceText(checked.convertedPrice.c_str());
  if (m_tradeCurrency != "USD")
    stock.SetOtherItems(TrimmedCopy(ApplyCustomerExtraText(stock, "O-" + m_tradeCurrency, "")));
  stock.SetBranch(entry.branch);
  stock.SetSideText(checked.sideText);
  stock.SetQuantity(checked.quantity);
  stock.SetSymbol(m_symbol);
  stock.SetCustomer(entry.customer);
  stock.SetTrader(m_outlet.TraderId());
  stock.SetTimeInForce("DAY");
  stock.SetStation(m_outlet.StationId());
  stock.SetRoute(checked.destination);
  m_outlet.FillIdentity(stock, entry.customer);

  const bool tPlus3 = Checked(kTPlus3);
  // The hedge is filled in whether or not AutoEx FX is ticked. AddFloatingOrder receives it either
  // way, with autoFx as a separate argument.
  NewOrderRequest hedge;
  hedge.Clear();
  const std::optional<double> rate = conversion.Rate();
  hedge.SetPriceText(dov::FormatPriceText(rate ? *rate : 0).c_str());
  // For foreign currency EUR, customer C1, settlement date 123 and T + 3 ticked, the items read
  // "O-EUR CN-C1 SD-123 Z-W". A date of zero or less leaves out the SD part.
  std::string items = "O-" + conversion.ForeignCurrency() + " CN-" + entry.customer;
  if (pair->settlementDate > 0)
    items += " SD-" + std::to_string(pair->settlementDate);
  if (tPlus3)
    items += " Z-W";
  hedge.SetOtherItems(TrimmedCopy(ApplyCustomerExtraText(hedge, items, "")));
  // Only the first seven characters of the pair's symbol are kept: one beginning with "EUR/USD"
  // becomes "EUR/USD CURRENCY", whatever follows them.
  hedge.SetSymbol(m_pairSymbol.substr(0, 7) + " CURRENCY");
  hedge.SetBranch(entry.branch);
  hedge.SetTimeInForce("DAY");
  hedge.SetSideText(conversion.Side() == '1' ? "BUY" : "SL");
  hedge.SetQuantity(checked.hedgeQuantity);
  hedge.SetRoute("ABMOFX");
  hedge.SetCustomer(entry.customer);
  hedge.SetTrader(m_outlet.TraderId());
  m_outlet.FillIdentity(hedge, entry.customer);

  bool autoFx = Checked(kAutoFx);
  // The hedge needs the outlet's consent, a positive quantity and a positive settlement date. If
  // one is lacking, the user may still send the stock order alone; the second button is the
  // default, so going on takes a deliberate Yes.
  if (autoFx && (!m_outlet.AutoFxPossible() || checked.hedgeQuantity <= 0 || pair->settlementDate <= 0)) {
    if (MessageBox("Could not generate auto FX order.  FX will NOT be sent.  Do you wish to continue?",
                   kForeignTicketBoxCaption, plat::kMbYesNo | plat::kMbDefButton2) != plat::kIdYes)
      return;
    // Changes the local copy only; the confirmation text, the floating order and the log line
    // below all use it, so they agree.
    autoFx = false;
  }
  if (MessageBox(Describe(autoFx) + "\r\n\r\nDo you wish to continue?", kForeignTicketBoxCaption,
                 plat::kMbYesNo | plat::kMbDefButton2) != plat::kIdYes)
    return;
  // This is the limit in m_limitCurrency, kept beside the converted price so that the floating
  // order knows the amount that was typed.
  const dov::NumberOr<double> limit = dov::ReadPrice(entry.priceText, "foreign limit price");
  const std::string key = m_outlet.AddFloatingOrder(stock, limit ? *limit : 0, m_limitCurrency, hedge, tPlus3, autoFx);
  BugOutLog(2, kForeignTicketSource, __LINE__,
            autoFx
                ? "CTradeInForeignCurrencyDisplay::OnBnClickedButtonSendSent floating order with AutoFx with key '%s'"
                : "CTradeInForeignCurrencyDisplay::OnBnClickedButtonSendSent floating order NO AutoFx with key '%s'",
            key.c_str());
  m_outlet.AddToSymbolHistory(m_symbol);
  // With Keep ticked the ticket stays open with its entries for another order. Otherwise OnCancel
  // closes the window, and nothing of the ticket is used after it.
  if (!Checked(kKeep))
    OnCancel();
}

void CTradeInForeignCurrencyDisplay::SendPriceChange() {
  plat::ControlSurface &s = Surface();
  // The floating order can disappear while the ticket is open, so it is looked up before the price
  // is judged; if it has gone, the ticket closes without a message box.
  if (!m_outlet.FindFloatingOrder(m_changeKey)) {
    BugOutLog(2, kForeignTicketSource, __LINE__,
              "CTradeInForeignCurrencyDisplay::OnBnClickedButtonSend floating order %s has gone; nothing changed",
              m_changeKey.c_str());
    OnCancel();
    return;
  }
  std::string price = s.GetText(kPrice);
  std::optional<ForeignOrderRefusal> refusal = CheckForeignLimitPrice(price);
  // A stop or any other price form that is no plain limit cannot be the
  // order's limit in its currency.
  double limit = 0;
  // Passing the first check is not enough: the text must also read as a number above zero. "0" is
  // readable but refused without a log line, while unreadable text is refused and logged.
  if (!refusal) {
    const dov::NumberOr<double> read = dov::ReadPrice(price, "foreign limit price");
    if (read && *read > 0)
      limit = *read;
    else
      refusal = ForeignOrderRefusal{"Invalid Price.", ForeignOrderField::kPrice};
    if (!read)
      BugOutLog(2, kForeignTicketSource, __LINE__, "%s", read.error().Describe().c_str());
  }
  if (refusal) {
    MessageBox(refusal->text, kForeignTicketBoxCaption, plat::kMbOk);
    s.SetFocus(kPrice);
    return;
  }
  s.SetText(kPrice, price);
  // A failure here is only logged, and the ticket closes in both cases.
  if (!m_outlet.ChangeFloatingOrderPrice(m_changeKey, limit))
    BugOutLog(2, kForeignTicketSource, __LINE__,
              "CTradeInForeignCurrencyDisplay::OnBnClickedButtonSend floating order %s has gone; nothing changed",
              m_changeKey.c_str());
  OnCancel();
}

// Stores the corner of the same normal rectangle that OnInitDialog moves, and has to run while the
// window still exists.
void CTradeInForeignCurrencyDisplay::SavePosition() {
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  dov::WriteIniInt(kForeignTicketSection, "Top", placement.normal.top);
  dov::WriteIniInt(kForeignTicketSection, "Left", placement.normal.left);
}

// The common way out for Cancel, a finished Send and a price change. The timer stops first, so no
// tick works on dropped subscriptions; dropping them and saving the position still need the
// window, so DestroyWindow comes last.
void CTradeInForeignCurrencyDisplay::OnCancel() {
  BugOutLog(2, kForeignTicketSource, __LINE__, "CTradeInForeignCurrencyDisplay::OnBnClickedCancel");
  KillTimer(kTimerId);
  DropSecurities();
  SavePosition();
  m_outlet.EnableOrderBar(true);
  DestroyWindow();
}

namespace {

// The request's argument: the key of a floating order whose price the
// ticket changes; empty for a new order.
WindowAnswer<> OpenTradeInForeignCurrency(WindowContext &context, const std::string &floatingKey) {
  // The one view is passed twice, as desk and as outlet. The ticket keeps references to it, so the
  // view has to outlive the window. The pointers are used without a test and rely on the view
  // being named under .needs in the registration below.
  return {.opened = CreateModelessWindow(
              new CTradeInForeignCurrencyDisplay(context.services, *context.Find<ForeignCurrencyTicketView>(),
                                                 *context.Find<ForeignCurrencyTicketView>(), floatingKey))};
}

} // namespace

void RegisterTradeInForeignCurrencyWindow(WindowKinds &kinds) {
  kinds.Add(kTradeInForeignCurrencyWindowKind,
            {.open = &OpenTradeInForeignCurrency, .needs = NeedsViews<ForeignCurrencyTicketView>()});
}

} // namespace qel
