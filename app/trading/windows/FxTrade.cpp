/*
 * Runs the currency order windows: the list of open ones, the window itself, and the handlers that
 * open, notify and restore windows of this kind. SubscribeQuote picks the symbol to listen to; a
 * quote message or the timer then leads to RefreshQuoteDisplay, which chooses a sell and a buy
 * quote and stores them. A click on a side builds its order from those stored quotes, so a change
 * of pair or of T+3 has to forget them first. The windows take themselves off the list when
 * destroyed, and keep their options and reopening entries in the settings.
 */
#include "app/trading/windows/FxTrade.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "app/trading/fx/CurrencyOrderSend.h"
#include "app/trading/fx/FxTradeWindowSet.h"
#include "app/trading/windows/FxTradeViews.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kFxTradeSource = "FxTrade";
constexpr const char *kFxTradeSection = "FxTrade";
constexpr const char *kFxTradeCaption = "QEL";
constexpr const char *kFxTradeDefaultPair = "EUR/USD";
constexpr uint32_t kFxTradeQuoteChanged = 0x802A;
constexpr int kFxTradeEnterKey = 13;
constexpr plat::ColorRef kFxTradeFlippedColor = plat::Rgb(255, 255, 128);
constexpr plat::ColorRef kFxTradeFaceColor = plat::Rgb(240, 240, 240);
// The currencies that have a flag: the flag shows the currency's code.
constexpr const char *kFxTradeFlagCurrencies = "AUDCADCHFDKKEURGBPHKDJPYMXNNOKNZDPLNSEKSGDTRYUSDZAR";
constexpr plat::ColorRef kFxTradeUpColor = plat::Rgb(0, 128, 0);
constexpr plat::ColorRef kFxTradeDownColor = plat::Rgb(192, 0, 0);
constexpr plat::ColorRef kFxTradeSameColor = plat::Rgb(0, 0, 0);

// The labels a click on a side also takes as the side's button.
constexpr int kFxTradeSellClicks[] = {CFxTrade::kSell,      CFxTrade::kSellPart1, CFxTrade::kSellPart2,
                                      CFxTrade::kSellPart3, CFxTrade::kSellTick,  CFxTrade::kSellWord};
constexpr int kFxTradeBuyClicks[] = {CFxTrade::kBuy,      CFxTrade::kBuyCurrency, CFxTrade::kBuyPart1,
                                     CFxTrade::kBuyPart2, CFxTrade::kBuyPart3,    CFxTrade::kBuyTick,
                                     CFxTrade::kBuyWord};
// Everything of a side that is enabled only for a pair with the dollar.
constexpr int kFxTradeSideControls[] = {
    CFxTrade::kSell,        CFxTrade::kSellWord,  CFxTrade::kSellTick, CFxTrade::kSellCurrency, CFxTrade::kSellPart1,
    CFxTrade::kSellPart2,   CFxTrade::kSellPart3, CFxTrade::kBuy,      CFxTrade::kBuyWord,      CFxTrade::kBuyTick,
    CFxTrade::kBuyCurrency, CFxTrade::kBuyPart1,  CFxTrade::kBuyPart2, CFxTrade::kBuyPart3};

// The window's amount with the chosen decimals.
std::string FxTradeQuantityText(double value, int decimals) {
  char text[64];
  // snprintf ends the text within the buffer whatever the value. With 2 decimals 100000 reads
  // "100000.00", with 0 it reads "100000".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

} // namespace

// ---- the list

CFxTradeVector::~CFxTradeVector() { CloseAll(); }

// An empty pair matches no window, so a request without a pair always goes on to a new one. The
// comparison is exact, with no trimming or change of case.
CFxTrade *CFxTradeVector::FindWindowForPair(const std::string &pair) const {
  if (pair.empty())
    return nullptr;
  const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                  [&pair](const CFxTrade *window) { return window->Pair() == pair; });
  return found == m_windows.end() ? nullptr : *found;
}

CFxTrade *CFxTradeVector::OpenWindow(plat::WindowServices &services, FxTradeView &view, const std::string &pair) {
  if (static_cast<int>(m_windows.size()) >= kFxTradeMaxWindows) {
    services.prompt().MessageBox(0, "Maximum number of FX Order Windows are currently displayed.", kFxTradeCaption,
                                 plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return nullptr;
  }
  if (CFxTrade *open = FindWindowForPair(pair)) {
    open->ShowWindow(plat::kSwShowNormal);
    open->Surface().Invalidate();
    open->Surface().BringToTop();
    return open;
  }
  // The key names the settings line under which the window saves its pair and position. Each open
  // window needs its own, so without a free key no window is made.
  const std::string key = GetFreeWindowKey();
  if (key.empty())
    return nullptr;
  return AddWindow(new CFxTrade(services, FxTradeRoles::Of(view), this, key, pair, {}));
}

// Both a new window and one restored from the layout are listed through here.
CFxTrade *CFxTradeVector::AddWindow(CFxTrade *window) { return CreateListedWindow(m_windows, window); }

void CFxTradeVector::CloseAll() { CloseListedWindows(m_windows); }

void CFxTradeVector::ApplyCurrencyPairs() {
  // Walks a copy, because applying a pair reaches into the quotes and the settings, and the loop
  // must stay valid should the list change meanwhile.
  for (CFxTrade *window : std::vector<CFxTrade *>(m_windows))
    window->ApplyCurrencyPair();
}

void CFxTradeVector::RefreshBranchControls() {
  for (CFxTrade *window : m_windows)
    window->RefreshBranchControls();
}

// Removing a window that is not listed does nothing.
void CFxTradeVector::Remove(CFxTrade *window) { std::erase(m_windows, window); }

// ---- the window

const plat::DialogTemplate &CFxTrade::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    t.cx = 227;
    t.cy = 152;
    t.controls = {
        // The side buttons lie under their labels.
        Ctl(kSell, ControlKind::kButton, "", 6, 38, 101, 45),
        Ctl(kBuy, ControlKind::kButton, "", 116, 38, 104, 45),
        Ctl(2201, ControlKind::kStatic, "Currency Pair :", 6, 8, 50, 8),
        Ctl(kPair, ControlKind::kDropList, "", 58, 6, 60, 200, plat::kCsSorted | plat::kCsUpper),
        Ctl(kBaseFlag, ControlKind::kStatic, "", 124, 6, 22, 10, plat::kCsHidden | plat::kCsBorder | plat::kCsCenter),
        Ctl(kQuoteFlag, ControlKind::kStatic, "", 150, 6, 22, 10, plat::kCsHidden | plat::kCsBorder | plat::kCsCenter),
        Ctl(2202, ControlKind::kStatic, "Quantity", 6, 24, 30, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 40, 22, 60, 12, plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 100, 22, 10, 12),
        Ctl(kQuantityCurrency, ControlKind::kStatic, "CUR", 114, 24, 20, 8),
        Ctl(kFlip, ControlKind::kCheck, "Flip", 138, 22, 30, 12),
        Ctl(kTPlus3, ControlKind::kCheck, "T+3", 172, 22, 30, 12),
        Ctl(kSellWord, ControlKind::kStatic, "Sell", 10, 42, 20, 8),
        Ctl(kSellCurrency, ControlKind::kStatic, "CUR", 32, 42, 20, 8),
        Ctl(kSellTick, ControlKind::kStatic, "", 90, 42, 12, 10, plat::kCsCenter),
        Ctl(kSellPart1, ControlKind::kStatic, "SP1", 10, 56, 26, 12),
        Ctl(kSellPart2, ControlKind::kStatic, "SP2", 38, 52, 30, 18),
        Ctl(kSellPart3, ControlKind::kStatic, "SP3", 70, 54, 14, 14),
        Ctl(kSellDealer, ControlKind::kStatic, " ", 10, 72, 90, 8),
        Ctl(kBuyWord, ControlKind::kStatic, "Buy", 120, 42, 20, 8),
        Ctl(kBuyCurrency, ControlKind::kStatic, "CUR", 142, 42, 20, 8),
        Ctl(kBuyTick, ControlKind::kStatic, "", 200, 42, 12, 10, plat::kCsCenter),
        Ctl(kBuyPart1, ControlKind::kStatic, "BP1", 120, 56, 26, 12),
        Ctl(kBuyPart2, ControlKind::kStatic, "BP2", 148, 52, 30, 18),
        Ctl(kBuyPart3, ControlKind::kStatic, "BP3", 180, 54, 14, 14),
        Ctl(kBuyDealer, ControlKind::kStatic, " ", 120, 72, 90, 8),
        Ctl(2203, ControlKind::kStatic, "Account", 6, 92, 30, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 40, 90, 70, 80, plat::kCsSorted | plat::kCsUpper),
        Ctl(2204, ControlKind::kStatic, "Routing", 116, 92, 30, 8),
        Ctl(kRouting, ControlKind::kDropList, "", 150, 90, 70, 60, plat::kCsSorted),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 6, 110, 30, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 40, 108, 40, 12, plat::kCsUpper),
        Ctl(2205, ControlKind::kStatic, "Settle", 116, 110, 30, 8),
        Ctl(kSettle, ControlKind::kEdit, "", 150, 108, 70, 12, plat::kCsDisabled),
        Ctl(kSettings, ControlKind::kButton, "&Settings", 6, 130, 50, 16),
        Ctl(kReset, ControlKind::kButton, "Reset", 116, 130, 50, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 170, 130, 50, 16),
    };
    return t;
  }();
  return tmpl;
}

// Only stores its arguments and wires handlers, since the controls do not exist before
// OnInitDialog. The pair is a wish at this point: OnInitDialog takes it out of m_pair and puts it
// back only if the pair list has it. An all-zero position means that none was saved.
CFxTrade::CFxTrade(plat::WindowServices &services, FxTradeRoles roles, CFxTradeVector *windows, std::string key,
                   std::string pair, plat::Rect position)
    : CDialogModel(services, Template()), m_roles(roles), m_windows(windows), m_key(std::move(key)),
      m_pair(std::move(pair)), m_position(position), m_quantitySpin(services) {
  m_quantitySpin.SetLeadingDigitStep(true);
  // A step can cross into the other size tier: its quotes at once, not at
  // the box's loss of the focus.
  m_quantitySpin.SetOnStepped([this] { SubscribeQuote(); });
  OnCommand(
      kPair, [this] { OnPairChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kQuantity, [this] { SubscribeQuote(); }, plat::kEnKillFocus);
  OnCommand(kSell, [this] { OnSell(); });
  OnCommand(kBuy, [this] { OnBuy(); });
  for (const int id : kFxTradeSellClicks) {
    m_sideLabels.push_back(std::make_unique<SideLabel>([this] {
      // A label stands in for its button, so it has to ask for the button's state itself.
      // ApplyCurrencyPair disables the buttons for a pair without the dollar.
      if (Surface().IsEnabled(kSell))
        OnSell();
    }));
    m_sideLabels.back()->Attach(*this, id);
  }
  for (const int id : kFxTradeBuyClicks) {
    m_sideLabels.push_back(std::make_unique<SideLabel>([this] {
      if (Surface().IsEnabled(kBuy))
        OnBuy();
    }));
    m_sideLabels.back()->Attach(*this, id);
  }
  OnCommand(kFlip, [this] { OnFlip(); });
  OnCommand(kTPlus3, [this] { OnTPlus3(); });
  OnCommand(kReset, [this] { ResetWindow(true, true, true); });
  OnCommand(kSettings, [this] { OnSettingsMenu(); });
  // The parameters are ignored: any change redraws both sides from the symbol now subscribed. This
  // does not touch m_refreshPending, so a refresh already pending still runs on the timer.
  OnMessage(kFxTradeQuoteChanged, [this](plat::WParam, plat::LParam) {
    RefreshQuoteDisplay();
    return plat::LResult{0};
  });
}

CFxTrade::~CFxTrade() {
  if (m_windows)
    m_windows->Remove(this);
}

// The exchange clears m_windows, so the destructor does not ask the list a second time. The window
// is off the list before the base class finishes the destruction.
void CFxTrade::PostNcDestroy() {
  if (CFxTradeVector *windows = std::exchange(m_windows, nullptr))
    windows->Remove(this);
  CDialogModel::PostNcDestroy();
}

bool CFxTrade::PreTranslateMessage(const plat::KeyMessage &message) {
  // Enter sends nothing: an order leaves only by a click on a side.
  if (message.message == plat::kWmKeyDown && message.virtual_key == kFxTradeEnterKey)
    return true;
  return CDialogModel::PreTranslateMessage(message);
}

bool CFxTrade::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

// The order of the steps matters. Saved options and lists are loaded first, then the window is
// reset, and only then is the pair applied, because the reset clears the pair and the quotes.
bool CFxTrade::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_quantitySpin.Attach(*this, kQuantitySpin);
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  s.SetText(kQuantity, "100000");
  s.SetFont(kSellPart2, {.face = "Arial", .height = 20, .bold = true});
  s.SetFont(kBuyPart2, {.face = "Arial", .height = 20, .bold = true});
  s.SetFont(kSellPart3, {.face = "Arial", .height = 14, .bold = true});
  s.SetFont(kBuyPart3, {.face = "Arial", .height = 14, .bold = true});
  for (const int id : {int(kTPlus3), int(kSellDealer), int(kBuyDealer)})
    s.SetFont(id, {.face = "Small Fonts", .height = 7});
  const int places = dov::GetIniInt(kFxTradeSection, "QuantityDecimalPlaces", 0);
  dov::WriteIniInt(kFxTradeSection, "QuantityDecimalPlaces", places);
  SetQuantityDecimalPlaces(places);
  // The setters write back what they are given, so a setting that was missing appears with its
  // default: confirmation on, always on top off.
  SetConfirmOrder(dov::GetIniInt(kFxTradeSection, "ConfirmOrder", 1) != 0);
  SetAlwaysOnTop(dov::GetIniInt(kFxTradeSection, "AlwaysOnTop", 0) != 0);
  s.AddString(kPair, "");
  for (const std::string &pair : SplitText(kCurrencyPairList, "|", true))
    s.AddString(kPair, TrimmedCopy(pair));
  s.SetLimitText(kAccount, kMaxAccount);
  for (const std::string &account : m_roles.desk.AccountChoices())
    s.AddString(kAccount, account);
  RefreshBranchControls();
  SetTimer(kTimerId, kTimerMs);
  // Set aside before the reset below, which clears m_pair. It also means that SetDisplayMode runs
  // without a pair and subscribes to nothing yet.
  std::string pair = std::exchange(m_pair, {});
  ResetWindow(true, true, true);
  SetDisplayMode(dov::GetIniInt(kFxTradeSection, "FxExchange", 0));
  if (pair.empty())
    pair = dov::GetIniString(kFxTradeSection, "LastCurrency", kFxTradeDefaultPair);
  // SelectString accepts an item that merely begins with the text, so the selected text is
  // compared as well. A saved "EUR" would select the first pair starting with it, fail the
  // comparison and fall back to the blank first item.
  if (!pair.empty() && s.SelectString(kPair, pair) >= 0 && s.GetText(kPair) == pair) {
    m_pair = pair;
    ApplyCurrencyPair();
  } else {
    s.SetCurSel(kPair, 0);
  }
  // A rectangle of four zeros stands for no saved position, and the window stays where it was
  // created.
  if (m_position.left != 0 || m_position.top != 0 || m_position.right != 0 || m_position.bottom != 0) {
    plat::WindowPlacement placement;
    s.GetPlacement(placement);
    placement.normal = m_position;
    s.SetPlacement(placement);
  }
  s.AddString(kRouting, "RUZA");
  s.AddString(kRouting, "DEFAULT");
  s.SelectString(kRouting, "DEFAULT");
  // The pair's quotes show at once, not a timer tick later.
  if (m_refreshPending && !m_roles.desk.IsStartingUp()) {
    RefreshQuoteDisplay();
    m_refreshPending = false;
  }
  return true;
}

// Brings the whole window in line with m_pair: title, currency labels, enabled sides, flags,
// subscription and saved entry. It does not clear old quotes; OnPairChanged does that before
// calling it.
void CFxTrade::ApplyCurrencyPair() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetTitle(m_pair + " - FX Order");
  // "EUR/USD" gives base "EUR" from the first three characters and quote "USD" from the last
  // three. A text shorter than three characters has no quote currency, and the method stops below.
  const std::string base = m_pair.substr(0, std::min<size_t>(3, m_pair.size()));
  const std::string quote = m_pair.size() >= 3 ? m_pair.substr(m_pair.size() - 3) : std::string();
  s.Show(kBaseFlag, false);
  s.Show(kQuoteFlag, false);
  if (base.empty() || quote.empty())
    return;
  for (const int id : {int(kSellCurrency), int(kBuyCurrency)})
    s.SetText(id, base);
  s.SetText(kQuantityCurrency, m_flipped ? quote : base);
  // EUR/USD and USD/JPY can be traded, EUR/GBP cannot: its sides are disabled, yet its quotes are
  // still subscribed and shown.
  const bool tradable = base == "USD" || quote == "USD";
  for (const int id : kFxTradeSideControls)
    s.Enable(id, tradable);
  // A pair not of the list never reaches the settings line.
  if (m_pair.find(',') == std::string::npos)
    dov::WriteIniString(kFxTradeSection, "LastCurrency", m_pair);
  const std::string flags = kFxTradeFlagCurrencies;
  for (const auto &[currency, id] : {std::pair{base, int(kBaseFlag)}, std::pair{quote, int(kQuoteFlag)}}) {
    // The codes are packed without separators, so a match counts only at a multiple of three.
    // "DCA" is found at offset 2, across "AUD" and "CAD", and is rejected, while "CAD" at offset 3
    // is accepted.
    const size_t at = flags.find(currency);
    if (currency.size() == 3 && at != std::string::npos && at % 3 == 0) {
      s.SetText(id, currency);
      s.Show(id, true);
    }
  }
  SubscribeQuote();
  SaveWindowEntry();
}

std::string CFxTrade::QuantityText() const { return TrimmedCopy(Surface().GetText(kQuantity)); }

// Does nothing when called again, because m_subscribed is empty whenever the window listens to no
// symbol. GetSafeHwnd must still be the handle used in Listen, so this has to run before the
// window is destroyed.
void CFxTrade::StopListening() {
  if (!m_subscribed.empty())
    m_roles.quotes.StopListening(m_subscribed, GetSafeHwnd());
  m_subscribed.clear();
}

// Works out the quote symbol from the pair, the size of the order and the T+3 box, and moves the
// subscription if it changed. It must be called after a change to any of these, or the window goes
// on showing prices meant for another size or value date.
void CFxTrade::SubscribeQuote() {
  if (m_pair.empty()) {
    ResetWindow(false, true, true);
    return;
  }
  const std::string requester = m_pair + " - FX Order";
  double mid = m_roles.quotes.PairMid(m_pair, requester);
  // The negated test also catches a mid that is not a number. With no usable mid the rate counts
  // as 1, which treats an amount in either currency as the same size.
  if (!(mid > 0) || !std::isfinite(mid))
    mid = 1;
  // A quantity that is no number reads the first tier; a send refuses it.
  const dov::NumberOr<double> quantity = dov::ReadPrice(QuantityText(), "currency quantity");
  const int tier = CurrencyQuoteTier(quantity ? *quantity : 0, m_flipped, mid);
  const std::string symbol = CurrencyQuoteSymbol(m_pair, tier, Checked(kTPlus3));
  // An unchanged symbol keeps its subscription, so leaving the quantity box without crossing a
  // tier costs nothing. If Listen fails, m_subscribed stays empty, no quotes are read, and the
  // next call tries again.
  if (symbol != m_subscribed) {
    StopListening();
    if (m_roles.quotes.Listen(symbol, requester, GetSafeHwnd()))
      m_subscribed = symbol;
  }
  // Drawing is left to the next timer tick or quote message.
  m_refreshPending = true;
}

// Orders are priced from these two, so clearing them keeps a click from using a quote of the
// former pair or value date.
void CFxTrade::ForgetQuotes() {
  m_sell = {};
  m_buy = {};
}

// Shows the stored quote of one side and reads nothing new. The dealer line is blank without a
// price; otherwise it is one letter followed by the quote's time, 'A' for dealer A's route and 'B'
// for every other route.
void CFxTrade::ShowSide(CurrencySide side) {
  plat::ControlSurface &s = Surface();
  const bool sell = side == CurrencySide::kSell;
  const CurrencySideQuote &quote = sell ? m_sell : m_buy;
  const CurrencyPriceParts parts = SplitCurrencyPrice(quote.price);
  s.SetText(sell ? kSellPart1 : kBuyPart1, parts.bigFigure);
  s.SetText(sell ? kSellPart2 : kBuyPart2, parts.pips);
  s.SetText(sell ? kSellPart3 : kBuyPart3, parts.fraction);
  std::string dealer;
  if (quote.price > 0)
    dealer = std::string(1, quote.route == m_roles.desk.Dealers().routeA ? 'A' : 'B') + quote.timeText;
  s.SetText(sell ? kSellDealer : kBuyDealer, dealer);
}

void CFxTrade::SetTick(int id, const char *mark) {
  plat::ControlSurface &s = Surface();
  const std::string text = mark;
  s.SetText(id, text);
  // A blank mark and the unchanged mark both take the black colour.
  s.SetTextColor(id, text == kTickUp ? kFxTradeUpColor : text == kTickDown ? kFxTradeDownColor : kFxTradeSameColor);
}

// Compares with the price shown before: 1.1002 after 1.1000 marks up, 1.0999 marks down, an equal
// price marks the same. Without a previous price the mark is blanked, as there is nothing to
// compare with. A price that is not finite leaves the old mark standing.
void CFxTrade::ShowTick(int id, double price, double previous) {
  if (!std::isfinite(price))
    return;
  if (!(previous > 0)) {
    SetTick(id, "");
    return;
  }
  SetTick(id, price > previous ? kTickUp : price < previous ? kTickDown : kTickSame);
}

// Reads the dealers' quotes and the security's own quote for the subscribed symbol, chooses one
// for each side by the display mode, and shows them. The chosen quotes stay in m_sell and m_buy,
// which is where SendFxOrder takes its price, value date and quote id.
void CFxTrade::RefreshQuoteDisplay() {
  if (!HasSurface() || m_roles.desk.IsStartingUp())
    return;
  if (m_pair.empty()) {
    m_previousSell = m_previousBuy = 0;
    return;
  }
  const std::vector<DealerQuote> quotes =
      m_subscribed.empty() ? std::vector<DealerQuote>{} : m_roles.quotes.DealerQuotes(m_subscribed);
  const std::optional<CurrencySecurityQuote> security =
      m_subscribed.empty() ? std::nullopt : m_roles.quotes.SecurityQuote(m_subscribed);
  const CurrencyDealers dealers = m_roles.desk.Dealers();
  const DealerQuote *dealerA = FindDealerQuote(quotes, dealers.nameA);
  const DealerQuote *dealerB = FindDealerQuote(quotes, dealers.nameB);
  const auto mode = static_cast<CurrencyDisplayMode>(m_displayMode);
  // Points into the local optional and is good only until this method returns.
  const CurrencySecurityQuote *own = security ? &*security : nullptr;
  m_sell = ChooseCurrencySideQuote(CurrencySide::kSell, mode, dealerA, dealerB, own, dealers);
  m_buy = ChooseCurrencySideQuote(CurrencySide::kBuy, mode, dealerA, dealerB, own, dealers);
  // When both prices are gone the previous ones go too. Otherwise the fall to 0 would show as a
  // down tick.
  if (m_sell.price == 0 && m_buy.price == 0)
    m_previousSell = m_previousBuy = 0;
  ShowSide(CurrencySide::kSell);
  ShowSide(CurrencySide::kBuy);
  ShowTick(kSellTick, m_sell.price, m_previousSell);
  ShowTick(kBuyTick, m_buy.price, m_previousBuy);
  // Stored only after ShowTick has compared the old values; done earlier, each price would be
  // compared with itself and never move.
  m_previousSell = m_sell.price;
  m_previousBuy = m_buy.price;
  // Two value dates show both: the sell side's first.
  std::string settle = FormatValueDateText(m_sell.valueDate);
  if (m_buy.valueDate != m_sell.valueDate)
    settle += " / " + FormatValueDateText(m_buy.valueDate);
  Surface().SetText(kSettle, settle);
}

// Blanks the quotes, ticks and dealer lines in every case; the three flags add the pair, the T+3
// box and the inputs. Unless clearPair is set the subscription stays as it is, and unticking T+3
// here does not change the symbol, so a caller that needs another one must call SubscribeQuote
// afterwards.
void CFxTrade::ResetWindow(bool clearPair, bool uncheckTPlus3, bool resetInputs) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  if (clearPair) {
    StopListening();
    // Item 0 is the blank line added in OnInitDialog, which sorts before every pair.
    s.SetCurSel(kPair, 0);
    m_pair.clear();
    s.SetText(kQuantityCurrency, "");
  }
  m_previousSell = m_previousBuy = 0;
  for (const int id :
       {int(kSellPart1), int(kSellPart2), int(kSellPart3), int(kBuyPart1), int(kBuyPart2), int(kBuyPart3),
        int(kSellCurrency), int(kBuyCurrency), int(kSettle), int(kSellDealer), int(kBuyDealer)})
    s.SetText(id, "");
  SetTick(kSellTick, kTickSame);
  SetTick(kBuyTick, kTickSame);
  ForgetQuotes();
  if (uncheckTPlus3)
    s.SetCheck(kTPlus3, plat::kBstUnchecked);
  if (resetInputs) {
    SetAccount(m_roles.desk.DefaultFxCustomer());
    s.SetText(kBranch, m_roles.desk.GetBranch());
    s.SetText(kQuantity, FxTradeQuantityText(100000, m_decimals));
    s.SetCheck(kFlip, plat::kBstUnchecked);
    // Setting the check box from code runs no click handler, so the flag and the background are
    // put back by hand to match it.
    m_flipped = false;
    s.SetBackColor(kFxTradeFaceColor);
    s.Invalidate();
  }
  // A symbol still subscribed shows its quotes again at the next tick.
  m_refreshPending = true;
}

// The length limit on the box restrains typing, not text set by code, so a long account is cut
// here.
void CFxTrade::SetAccount(const std::string &account) {
  if (HasSurface())
    Surface().SetText(kAccount, account.substr(0, kMaxAccount));
}

// The branch box is shown only to a user who may trade without an account. Its text is set even
// while hidden, and a branch typed earlier is replaced by the desk's.
void CFxTrade::RefreshBranchControls() {
  if (!HasSurface())
    return;
  const bool inUse = m_roles.desk.CanTradeEmptyAccount();
  Surface().Show(kBranchLabel, inUse);
  Surface().Show(kBranch, inUse);
  Surface().SetText(kBranch, m_roles.desk.GetBranch());
}

void CFxTrade::OnPairChanged() {
  const std::string pair = TrimmedCopy(Surface().GetText(kPair));
  // Runs before m_pair takes the new pair, since a reset that clears the pair would wipe it. A
  // blank choice also ends the subscription; for another pair the old one lasts until
  // ApplyCurrencyPair replaces it. Quantity, account and flip return to their defaults either way.
  ResetWindow(pair.empty(), true, true);
  m_pair = pair;
  ApplyCurrencyPair();
}

// Flipping changes the currency the quantity is in: for EUR/USD the label goes from EUR to USD.
// The same number is then another order size and may fall into another quote tier, so the
// subscription is worked out anew.
void CFxTrade::OnFlip() {
  plat::ControlSurface &s = Surface();
  m_flipped = Checked(kFlip);
  const std::string quote = m_pair.size() >= 3 ? m_pair.substr(m_pair.size() - 3) : std::string();
  s.SetText(kQuantityCurrency, m_flipped ? quote : m_pair.substr(0, std::min<size_t>(3, m_pair.size())));
  s.SetBackColor(m_flipped ? kFxTradeFlippedColor : kFxTradeFaceColor);
  s.Invalidate();
  SubscribeQuote();
}

// Prices for the other value date must not remain clickable, so the quotes and their texts are
// dropped before the new symbol is subscribed. Without a pair, SubscribeQuote resets the window
// and unticks the box again.
void CFxTrade::OnTPlus3() {
  StopListening();
  SetTick(kSellTick, "");
  SetTick(kBuyTick, "");
  m_previousSell = m_previousBuy = 0;
  ForgetQuotes();
  for (const int id : {int(kSettle), int(kSellDealer), int(kBuyDealer)})
    Surface().SetText(id, "");
  SubscribeQuote();
}

// Accepts 2, 4 and 6; any other number shows no decimals. The amount is read back from the box and
// rounded for good: "2500.75" becomes "2501" with 0 places, and returning to 2 gives "2501.00".
// Text that is not a number stays as typed.
void CFxTrade::SetQuantityDecimalPlaces(int places) {
  m_decimals = places == 2 || places == 4 || places == 6 ? places : 0;
  if (HasSurface()) {
    const dov::NumberOr<double> quantity = dov::ReadPrice(QuantityText(), "currency quantity");
    if (quantity)
      Surface().SetText(kQuantity, FxTradeQuantityText(*quantity, m_decimals));
  }
  dov::WriteIniInt(kFxTradeSection, "QuantityDecimalPlaces", places);
}

void CFxTrade::SetConfirmOrder(bool on) {
  m_confirm = on;
  dov::WriteIniInt(kFxTradeSection, "ConfirmOrder", on ? 1 : 0);
}

void CFxTrade::SetAlwaysOnTop(bool on) {
  if (HasSurface())
    Surface().SetTopMost(on);
  // The window keeps no field for this; the settings line is the record, and OnSettingsMenu reads
  // it back for its check marks.
  dov::WriteIniInt(kFxTradeSection, "AlwaysOnTop", on ? 1 : 0);
}

// Any mode other than 1 (dealer A) or 2 (dealer B) becomes 0, the best of them. The choice is
// saved and also told to the desk.
void CFxTrade::SetDisplayMode(int mode) {
  m_displayMode = mode == 1 || mode == 2 ? mode : 0;
  dov::WriteIniInt(kFxTradeSection, "FxExchange", m_displayMode);
  m_roles.desk.RememberDisplayMode(m_displayMode);
  // Dealer B quotes for value in three days: its quotes are those of the
  // T+3 symbol, so the window listens to that one from now on.
  const bool tPlus3Now = m_displayMode == 2 && HasSurface() && !Checked(kTPlus3);
  // Ticked before SubscribeQuote below, which builds the symbol from this box.
  if (tPlus3Now)
    Surface().SetCheck(kTPlus3, plat::kBstChecked);
  // Drops the quotes chosen under the former mode, but keeps the pair, the T+3 box and the inputs.
  ResetWindow(false, false, false);
  if (tPlus3Now && !m_pair.empty())
    SubscribeQuote();
  RefreshQuoteDisplay();
}

// The menu is built anew on each click, so its check marks follow the current state. The chosen id
// goes straight to RunMenuCommand, which ignores an id it does not know.
void CFxTrade::OnSettingsMenu() {
  const auto item = [](int id, const char *label, bool checked) {
    return plat::PopupMenuItem{.id = id, .label = label, .checked = checked};
  };
  const bool onTop = dov::GetIniInt(kFxTradeSection, "AlwaysOnTop", 0) != 0;
  const std::vector<plat::PopupMenuItem> menu = {
      {.label = "Set Quantity Decimal Places",
       .popup = {item(kCmdDecimals0, "0", m_decimals == 0), item(kCmdDecimals2, "2", m_decimals == 2),
                 item(kCmdDecimals4, "4", m_decimals == 4), item(kCmdDecimals6, "6", m_decimals == 6)}},
      {.label = "Confirm Order",
       .popup = {item(kCmdConfirmOn, "Confirm Order Enabled", m_confirm),
                 item(kCmdConfirmOff, "Confirm Order Disabled", !m_confirm)}},
      {.label = "Always on Top",
       .popup = {item(kCmdOnTopOn, "Always on Top Enabled", onTop),
                 item(kCmdOnTopOff, "Always on Top Disabled", !onTop)}},
      {.label = "Display",
       .popup = {item(kCmdDisplayBest, "Best", m_displayMode == 0), item(kCmdDisplayA, "A", m_displayMode == 1),
                 item(kCmdDisplayB, "B", m_displayMode == 2)}},
  };
  RunMenuCommand(
      Services().menus().TrackPopupMenuBelow(menu, Surface().GetControlScreenRect(kSettings), GetSafeHwnd()));
}

void CFxTrade::RunMenuCommand(int id) {
  switch (id) {
  case kCmdDecimals0:
  case kCmdDecimals2:
  case kCmdDecimals4:
  case kCmdDecimals6:
    // Relies on the four ids standing in a row: the third is two past the first and gives 4.
    SetQuantityDecimalPlaces((id - kCmdDecimals0) * 2);
    break;
  case kCmdConfirmOn:
  case kCmdConfirmOff:
    SetConfirmOrder(id == kCmdConfirmOn);
    break;
  case kCmdOnTopOn:
  case kCmdOnTopOff:
    SetAlwaysOnTop(id == kCmdOnTopOn);
    break;
  case kCmdDisplayBest:
  case kCmdDisplayA:
  case kCmdDisplayB:
    // The display ids must run in the order of the modes: best 0, A 1, B 2.
    SetDisplayMode(id - kCmdDisplayBest);
    break;
  default:
    break;
  }
}

void CFxTrade::OnSell() { SendFxOrder(CurrencySide::kSell); }

void CFxTrade::OnBuy() {
  SendFxOrder(CurrencySide::kBuy);
  if (HasSurface())
    Surface().Invalidate();
}

// Gathers the entry, checks it, fills a request, asks for confirmation if that is on, and hands
// the formatted message to the router. Each step can end the send, and nothing leaves before the
// last call.
void CFxTrade::SendFxOrder(CurrencySide side) {
  plat::ControlSurface &s = Surface();
  // A copy, so the order keeps the price, value date and quote id of the click even if the quotes
  // are refreshed while a message box is open.
  const CurrencySideQuote quote = side == CurrencySide::kSell ? m_sell : m_buy;
  CurrencyOrderEntry entry;
  entry.pair = m_pair;
  entry.sideText = m_pair.empty() ? std::string() : CurrencyButtonSideText(m_pair, side);
  entry.quantityText = QuantityText();
  entry.flipped = m_flipped;
  entry.price = quote.price;
  entry.account = TrimmedCopy(s.GetText(kAccount));
  entry.routing = s.GetText(kRouting);
  entry.valueDate = quote.valueDate;
  entry.branchInUse = m_roles.desk.CanTradeEmptyAccount();
  // The box counts only while it is shown to the user; otherwise the desk's branch is sent.
  entry.branch = entry.branchInUse ? s.GetText(kBranch) : m_roles.desk.GetBranch();
  // Shows the refusal and then puts the focus on the control of the field it names. A field
  // missing from the table leaves the focus where it was.
  const auto refuse = [this, &s](const CurrencyOrderRefusal &refusal) {
    static constexpr std::pair<CurrencyOrderField, int> kFocus[] = {{CurrencyOrderField::kPair, kPair},
                                                                    {CurrencyOrderField::kQuantity, kQuantity},
                                                                    {CurrencyOrderField::kAccount, kAccount},
                                                                    {CurrencyOrderField::kRoute, kRouting},
                                                                    {CurrencyOrderField::kBranch, kBranch}};
    const uint32_t kind = refusal.box == CurrencyRefusalBox::kError
                              ? plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal
                              : plat::kMbOk;
    MessageBox(refusal.text, kFxTradeCaption, kind);
    for (const auto &[field, id] : kFocus)
      if (field == refusal.focus)
        s.SetFocus(id);
  };
  if (const std::optional<CurrencyOrderRefusal> refusal = CheckCurrencyOrder(entry)) {
    refuse(*refusal);
    return;
  }
  // Shows the branch as the entry now holds it, which is the one the message will carry.
  if (entry.branchInUse)
    s.SetText(kBranch, entry.branch);
  // The account's record is found (or added) only for an order that passed
  // every other check.
  const CurrencyOrderIdentity identity = m_roles.outlet.Identity(entry.account, entry.sideText);
  entry.offFloorOptionsOnly = m_roles.outlet.IsOffFloorOptionsOnly(entry.account);
  // Checked again for offFloorOptionsOnly, which could not be known before the account's record
  // was looked up.
  if (const std::optional<CurrencyOrderRefusal> refusal = CheckCurrencyOrder(entry)) {
    refuse(*refusal);
    return;
  }
  const bool tPlus3 = Checked(kTPlus3);
  NewOrderRequest request;
  CurrencyOrderIdentity sender = identity;
  // Added to a copy, because the identity found for the account comes without this station's
  // trader id being set here.
  sender.trader = m_roles.outlet.TraderId();
  if (!FillCurrencyOrderRequest(entry, quote, tPlus3, sender, request)) {
    refuse({.text = "Quantity exceeds maximum allowed value."});
    return;
  }
  // With confirmation off the order goes without a question. A refusal ends the send quietly, as
  // the user has just given it.
  if (m_confirm && !m_roles.outlet.ConfirmTransmit(request))
    return;
  const std::string text = FormatCurrencyOrderMessage(request, entry.branch, tPlus3, quote.quoteId);
  // An empty message means that none could be formatted, and nothing is sent.
  if (text.empty())
    return;
  // Credit and limit checks are requested and the side check is not. The router gets the price
  // twice: as the request's text, and as a number for checking from CurrencyCheckPrice. There is
  // no original, since this is a new order and not a modification.
  m_roles.outlet.SendMessageToRouter({.orderText = text,
                                      .side = entry.sideText,
                                      .quantity = request.GetQuantity(),
                                      .symbol = m_roles.outlet.SecurityKey(request),
                                      .priceText = request.GetPriceText(),
                                      .customer = entry.account,
                                      .route = request.GetRoute(),
                                      .timeInForce = request.GetTimeInForce(),
                                      .branch = entry.branch,
                                      .rateLimitFlag = 1,
                                      .priceNumber = CurrencyCheckPrice(m_pair, quote.price),
                                      .creditCheck = true,
                                      .limitCheck = true,
                                      .sideCheck = false,
                                      .modification = false,
                                      .original = nullptr});
}

// Fills an open window from an order so that it can be sent again; a fill that did not come from
// an order is ignored. The pair must be applied already, because the quantity, flip and T+3 steps
// each subscribe for it.
void CFxTrade::LoadFromOrder(const FxTradeFill &order) {
  if (!HasSurface() || !order.fromOrder)
    return;
  plat::ControlSurface &s = Surface();
  const double entered = std::trunc(order.enteredQuantity);
  const std::string base = order.symbol.substr(0, order.symbol.find('/'));
  const double quantity = order.quantity;
  // Works out from the two amounts whether the order was entered flipped. For EUR/USD, 100000
  // entered and 100000 ordered means not flipped, while 100000 entered and 90909 ordered means
  // flipped. With USD as the base the test is reversed: equal amounts mean flipped.
  const bool flip = base == "USD" ? entered == quantity : entered != quantity;
  SetAccount(order.account);
  s.SetText(kQuantity, FxTradeQuantityText(entered, m_decimals));
  SubscribeQuote();
  s.SetCheck(kFlip, flip ? plat::kBstChecked : plat::kBstUnchecked);
  OnFlip();
  const CurrencyDealers dealers = m_roles.desk.Dealers();
  if (order.route == dealers.routeB)
    SetDisplayMode(2);
  else if (order.route == dealers.routeA)
    SetDisplayMode(1);
  int routing = -1;
  // Takes the first item that begins with the order's route. An empty route is kept out because
  // every text begins with it; it ends at "DEFAULT" like a route that matches nothing.
  for (int i = 0; i < s.GetCount(kRouting) && routing < 0 && !order.route.empty(); ++i)
    if (s.GetItemText(kRouting, i).starts_with(order.route))
      routing = i;
  if (routing >= 0)
    s.SetCurSel(kRouting, routing);
  else
    s.SelectString(kRouting, "DEFAULT");
  // Comes after SetDisplayMode, which ticks this box for dealer B; the order's own value date has
  // the last word.
  s.SetCheck(kTPlus3, order.tPlus3 ? plat::kBstChecked : plat::kBstUnchecked);
  OnTPlus3();
  RefreshQuoteDisplay();
  s.SetText(kBranch, order.branch);
}

void CFxTrade::WriteEntry(const std::string &value) {
  // m_entry remembers the last value written, so an unchanged entry costs no write.
  if (value == m_entry)
    return;
  m_entry = value;
  dov::WriteIniString(kFxTradeSection, m_key, value);
}

// Uses the position last seen by OnTimer or given at construction, not a fresh reading.
void CFxTrade::SaveWindowEntry() {
  WriteEntry(FormatFxTradeWindowEntry({.left = m_position.left,
                                       .top = m_position.top,
                                       .right = m_position.right,
                                       .bottom = m_position.bottom,
                                       .pair = m_pair}));
}

// Does two jobs: draws quotes that are pending, and notices that the window has moved. A move is
// saved at the first tick that sees it.
void CFxTrade::OnTimer(uintptr_t timerId) {
  if (timerId != kTimerId)
    return;
  if (m_refreshPending && !m_roles.desk.IsStartingUp()) {
    RefreshQuoteDisplay();
    m_refreshPending = false;
  }
  plat::WindowPlacement placement;
  // A minimized or maximized window is skipped, so only a normal position is ever saved.
  if (!Surface().GetPlacement(placement) || placement.show_cmd != plat::kSwShowNormal)
    return;
  if (placement.normal == m_position)
    return;
  m_position = placement.normal;
  SaveWindowEntry();
}

// The user's own close. The entry is emptied so that the window does not come back at the next
// start, whereas CloseForEnd keeps it.
void CFxTrade::OnCancel() {
  m_roles.desk.EnableOrderBar(true);
  m_entry.clear();
  dov::WriteIniString(kFxTradeSection, m_key, "");
  plat::WindowPlacement placement;
  if (Surface().GetPlacement(placement)) {
    dov::WriteIniInt(kFxTradeSection, "Top", placement.normal.top);
    dov::WriteIniInt(kFxTradeSection, "Left", placement.normal.left);
  }
  // The timer and the subscription end before DestroyWindow, while the handle they were made with
  // is still valid.
  KillTimer(kTimerId);
  StopListening();
  m_pair.clear();
  DestroyWindow();
}

// Closes the window without forgetting it: an entry with a pair stays in the settings for the next
// start, and only that of a window without a pair is emptied.
void CFxTrade::CloseForEnd() {
  if (m_pair.empty())
    dov::WriteIniString(kFxTradeSection, m_key, "");
  KillTimer(kTimerId);
  StopListening();
  DestroyWindow();
}

// ---- the kind

namespace {

// The layout's operations: the open windows counted, and the window of an
// entry's key reopened, once, with its pair.
WindowAnswer<std::vector<OrderBarEntry>> FxTradeLayout(WindowContext &context,
                                                       const LayoutRequest<OrderBarEntry> &request) {
  auto *view = context.Find<FxTradeView>();
  auto *windows = context.Find<CFxTradeVector>();
  if (!view || !windows)
    return {};
  // Answers with the number of open windows and opens nothing.
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(windows->Windows().size())};
  const auto *saved = std::get_if<LayoutOpenEntry<OrderBarEntry>>(&request);
  if (!saved)
    return {};
  const OrderBarEntry &entry = saved->entry;
  const std::string pair = TrimmedCopy(entry.text);
  // Refuses an entry that is invalid or has no pair, a key that is not one of this list's, and a
  // key whose window is already open. The last makes a repeated restore harmless.
  if (!entry.valid || pair.empty() || !CFxTradeVector::IsKey(saved->key) || windows->Find(saved->key)) {
    BugOutLog(2, kFxTradeSource, __LINE__, "CFxTradeVector: no window restored under the key '%s'", saved->key.c_str());
    return {};
  }
  const plat::Rect position{entry.pos.left, entry.pos.top, entry.pos.right, entry.pos.bottom};
  // The saved key is used again, so the window goes on updating the entry it came from.
  return {.opened = windows->AddWindow(new CFxTrade(context.services, FxTradeRoles::Of(*view), windows, saved->key,
                                                    pair, position)) != nullptr};
}

// Takes either a bare pair or a request with a fill. OpenWindow may return a window already open
// for the pair, and the order's values then replace what was entered there.
WindowAnswer<> OpenFxTrade(WindowContext &context, const std::variant<std::string, FxTradeRequest> &request) {
  auto *view = context.Find<FxTradeView>();
  auto *windows = context.Find<CFxTradeVector>();
  if (!view || !windows)
    return {};
  const FxTradeRequest *asked = std::get_if<FxTradeRequest>(&request);
  const FxTradeFill *fill = asked ? &asked->fill : nullptr;
  // An order's symbol may carry its kind ("EUR/USD CURRENCY").
  std::string pair = TrimmedCopy(asked ? asked->pair : std::get<std::string>(request));
  // Trimmed first, because a leading blank would cut away the whole text. Without a blank, find
  // returns npos and the pair stays whole.
  pair = pair.substr(0, pair.find(' '));
  CFxTrade *window = windows->OpenWindow(context.services, *view, pair);
  if (!window)
    return {};
  // An order fills the whole window; any other fill brings only its account, if it has one.
  if (fill && fill->fromOrder)
    window->LoadFromOrder(*fill);
  else if (fill && !fill->account.empty())
    window->SetAccount(fill->account);
  return {.opened = true};
}

// Renewed option quotes make each window apply its pair again, and changed trading settings may
// show or hide the branch box. Other notes are ignored.
void NotifyFxTrade(WindowContext &context, WindowNote note, const std::string &) {
  auto *windows = context.Find<CFxTradeVector>();
  if (!windows)
    return;
  if (note == WindowNote::kOptionQuotesRenewed)
    windows->ApplyCurrencyPairs();
  else if (note == WindowNote::kTradingSettingsChanged)
    windows->RefreshBranchControls();
}

} // namespace

void RegisterFxTradeWindow(WindowKinds &kinds) {
  kinds.Add(kFxTradeWindowKind, {.open = &OpenFxTrade,
                                 .needs = NeedsViews<FxTradeView, CFxTradeVector>(),
                                 .notify = &NotifyFxTrade,
                                 .layout = LayoutRow(kFxTradeLayout, &FxTradeLayout)});
}

} // namespace qel
