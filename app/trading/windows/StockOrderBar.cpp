/*
 * Runs the stock order bars: the entry form itself, the list of open bars, and the functions that
 * open, restore and notify them for the window registry. A new bar is filled with its start values
 * in OnInitDialog; a parent order, a stored order or a prefill may then overwrite them. Changes of
 * side, symbol, account or route run handlers that keep the dependent boxes, the caption and the
 * settings entry in step. Sending reads the fields into a form, hands it to SendStockOrderBar and
 * writes the checked values back.
 */
#include "app/trading/windows/StockOrderBar.h"

#include <algorithm>
#include <fmt/printf.h>
#include <limits>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/foundation/windows/DialogPosition.h"
#include "app/foundation/windows/WindowList.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kStockOrderBarSource = "StockOrderBar.cpp";
constexpr const char *kStockOrderBarSection = "StockOrderBar";

// The tool tips of the bar's fields.
const std::pair<int, const char *> kStockOrderBarTips[] = {
    {CStockOrderBar::kQuantity, "Quantity"},
    {CStockOrderBar::kPrice, "Price"},
    {CStockOrderBar::kBooth, "Booth"},
    {CStockOrderBar::kBranch, "Customer Branch"},
    {CStockOrderBar::kAccount, "Account"},
    {CStockOrderBar::kTif, "Time in Force"},
    {CStockOrderBar::kRoute, "Route"},
    {CStockOrderBar::kSymbol, "Symbol"},
    {CStockOrderBar::kCover, "Buy to Cover"},
    {CStockOrderBar::kExtra, "Extra Customer Info"},
    {CStockOrderBar::kSide,
     "B=BUY -or- M=BUY MINUS -or- C=BUY TO COVER -or- S=SL -or- T=SSHRT -or- X=SSHRT EXEMPT -or- P=SL PLUS"},
};

bool StockOrderBarHas(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

} // namespace

// ---- the list of bars

CStockOrderBarVector::~CStockOrderBarVector() { CloseAll(); }

CStockOrderBar *CStockOrderBarVector::OpenWindow(CStockOrderBar *bar) { return CreateListedWindow(m_windows, bar); }

void CStockOrderBarVector::CloseAll() { CloseListedWindows(m_windows); }

// Erasing a bar that is not in the list does nothing.
void CStockOrderBarVector::Remove(CStockOrderBar *bar) { std::erase(m_windows, bar); }

// ---- the bar

CStockOrderBar::CStockOrderBar(plat::WindowServices &services, StockOrderBarView &view, std::string key,
                               std::string symbol, plat::Rect position, CStockOrderBarVector *bars)
    : CDialogModel(services, Template()), HotKeyMixin(true), m_view(view), m_bars(bars), m_key(std::move(key)),
      m_strSymbol(std::move(symbol)), m_position(position), m_side(services), m_quantity(services),
      m_quantitySpin(services) {
  // The constructor just binds controls and handlers. The boxes are filled in OnInitDialog, when
  // the window exists.
  m_side.Attach(*this, kSide);
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_side.m_pOwner = this;
  m_side.m_pCoverCheck = kCover;
  m_tif.Attach(*this, kTif);
  OnCommand(kSend, [this] { OnSend(); });
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(kMarket, [this] { OnMarket(); });
  // Leaving the symbol box and picking from its list both count as a change. Typing alone does
  // not, so m_strSymbol lags behind the box until one of them happens.
  OnCommand(
      kSymbol, [this] { OnSymbolChanged(); }, plat::kCbnKillFocus);
  OnCommand(
      kSymbol, [this] { OnSymbolChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kSide, [this] { OnSideChanged(); }, plat::kEnChange);
  OnCommand(
      kAccount, [this] { OnAccountSelected(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountTyped(); }, plat::kCbnEditChange);
  OnCommand(
      kRoute, [this] { OnRouteChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kTif, [this] { OnTifChanged(); }, plat::kCbnSelChange);
  // The shared hot-key commands load or send the key's stored order.
  for (const HotKeyCommand &command : HotKeyAccelerators())
    OnCommand(command.id, [this, id = command.id] { OnHotKeyCommand(id); });
  // The title bar lies outside the client area, so its double click comes as a non-client message.
  // Hits on other parts of the frame are ignored.
  OnMessage(plat::kWmNcLButtonDblClk, [this](plat::WParam hit, plat::LParam) -> plat::LResult {
    if (hit == plat::kHtCaption)
      OnCaptionDoubleClick();
    return 0;
  });
}

CStockOrderBar::~CStockOrderBar() {
  if (m_bars)
    m_bars->Remove(this);
}

// Takes the bar off the list as soon as its window is gone. The pointer is cleared first, so the
// destructor does not go to the list a second time.
void CStockOrderBar::PostNcDestroy() {
  if (CStockOrderBarVector *bars = std::exchange(m_bars, nullptr))
    bars->Remove(this);
  CDialogModel::PostNcDestroy();
}

bool CStockOrderBar::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void CStockOrderBar::SetChecked(int id, bool on) {
  Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
}

// The order matters: the lists and the optional fields are set up first, then the position, then
// OnClear puts in the start values, and the given symbol comes last because OnClear would
// overwrite it.
bool CStockOrderBar::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const StockOrderBarSettings settings = m_view.BarSettings();
  const OrderEntryRoles orders = m_view.Orders();
  m_side.m_bAutoAdvance = settings.tabByDefault ? 1 : 0;
  for (const auto &[id, tip] : kStockOrderBarTips)
    s.SetToolTip(id, tip);

  for (const std::string &account : m_view.CustomerChoices())
    if (!account.empty())
      s.AddString(kAccount, account);

  s.Show(kExtraLabel, settings.showExtraField);
  s.Show(kExtra, settings.showExtraField);
  s.SetText(kExtraLabel, settings.extraLabel);

  // The branch is set even when the field stays hidden, since ReadForm reads it in either case. An
  // empty account asks whether the trader may trade any account.
  s.SetText(kBranch, orders.accounts.GetBranch());
  s.Show(kBranch, orders.accounts.CanTradeAccount(""));

  // The optional entry takes one of three shapes: 'B' is a check box, 'T' a time, and anything
  // else a text value. With no label none of them is shown here. ReadForm later tells the shape by
  // which control is visible.
  if (!settings.entryLabel.empty()) {
    if (settings.entryType == 'B') {
      s.SetText(kEntryCheck, settings.entryLabel);
      s.Show(kEntryCheck, true);
    } else {
      s.SetText(kEntryLabel, settings.entryLabel);
      s.Show(kEntryLabel, true);
      s.Show(settings.entryType == 'T' ? kEntryTime : kEntryValue, true);
      if (settings.entryType == 'T')
        s.SetDateTimeFormat(kEntryTime, "h:mm:ss tt");
    }
  }

  std::vector<std::string> routes = m_view.RouteNames();
  std::sort(routes.begin(), routes.end());
  // Routes whose names start with "Ping-" or "Spray-" are not offered in the box.
  for (const std::string &route : routes)
    if (!route.empty() && !route.starts_with("Ping-") && !route.starts_with("Spray-"))
      s.AddString(kRoute, route);

  s.SetTopMost(settings.alwaysOnTop);
  // A rectangle of four zeros means that no place is known, and the window stays where it was
  // created. The current placement is read first so that just its normal rectangle changes.
  if (m_position.left || m_position.top || m_position.right || m_position.bottom) {
    plat::WindowPlacement placement;
    s.GetPlacement(placement);
    placement.normal = m_position;
    s.SetPlacement(placement);
  }
  s.SetTitle(kCaption);
  // Copied because OnClear runs OnSymbolChanged, which sets m_strSymbol from the still empty box.
  const std::string symbol = m_strSymbol;
  OnClear();
  if (!symbol.empty()) {
    s.SetText(kSymbol, symbol);
    OnSymbolChanged();
  }
  SetTimer(kTimer, kTimerMs);
  return true;
}

// Puts the fields back to their start values. A bar of its own keeps its symbol but loses side,
// price and chosen account; a child bar keeps what it has from its parent and takes the parent's
// price and remaining quantity again.
void CStockOrderBar::OnClear() {
  plat::ControlSurface &s = Surface();
  const StockOrderBarSettings settings = m_view.BarSettings();
  if (m_parent) {
    // The side, symbol and account stay the parent's. The account box
    // holds the parent's account and cannot be changed, so it stays the
    // chosen one: the check must not swap in the symbol's default account.
    s.SetText(kBranch, m_view.Orders().accounts.GetBranch());
    s.SetText(kPrice, m_parent->PriceText());
    BoundToParent(settings.initialQuantity);
  } else {
    s.SetFocus(kSide);
    // Reset before OnSymbolChanged below, which puts in the symbol's default account just when no
    // account was chosen.
    m_bAccountChosen = false;
    SetSideCode(0);
    s.SetText(kQuantity, std::to_string(settings.initialQuantity));
    OnSymbolChanged();
    s.SetText(kPrice, "");
  }
  SetChecked(kOrBetter, false);
  SetChecked(kBooth, false);
  SetChecked(kNoRouteAway, false);
  if (s.GetCount(kTif) > 0)
    s.SetCurSel(kTif, 0);
  OnTifChanged();
  if (!m_parent)
    s.SetText(kBranch, m_view.Orders().accounts.GetBranch());
  s.SelectString(kRoute, "DEFAULT");
  // Has to follow the clearing of the checks above: it sets Booth and No Route Away from the
  // settings for this destination, and clearing them later would undo that.
  OnRouteChanged();
  s.SetText(kExtra, "");
  s.SetText(kEntryValue, "");
  SetChecked(kEntryCheck, false);
}

// The code is the character of the side, such as '1', and 0 empties the field. OnSideChanged is
// called directly so that the Cover and Located boxes follow.
void CStockOrderBar::SetSideCode(int code) {
  Surface().SetText(kSide, code == 0 ? std::string() : GetOrderSideWord(code));
  OnSideChanged();
}

// Fills a bar for a market order that closes once the order is sent. Just the first letter of side
// counts, in either case: "buy" gives '1' and "Sell" gives '2'; other texts leave the side as it
// is. A quantity of zero or less keeps the initial one, and an empty symbol or account leaves its
// field alone.
void CStockOrderBar::Prefill(const std::string &side, const std::string &symbol, int32_t quantity,
                             const std::string &account, const std::string &uValue) {
  plat::ControlSurface &s = Surface();
  m_bCloseAfterSend = true;
  if (quantity > 0)
    s.SetText(kQuantity, std::to_string(quantity));
  s.SetText(kPrice, "MKT");
  if (side.starts_with('B') || side.starts_with('b'))
    SetSideCode('1');
  else if (side.starts_with('S') || side.starts_with('s'))
    SetSideCode('2');
  if (!symbol.empty()) {
    s.SetText(kSymbol, symbol);
    OnSymbolChanged();
  }
  if (!account.empty())
    SelectAccount(account);
  m_uValue = uValue;
}

// Loads a whole stored order. Unlike Prefill it does not make the bar close after sending.
void CStockOrderBar::LoadOrder(const std::string &side, bool cover, const std::string &account,
                               const std::string &branch, const std::string &symbol, const std::string &priceText,
                               int32_t quantity) {
  plat::ControlSurface &s = Surface();
  s.SetText(kSide, side);
  OnSideChanged();
  // The side has to be set first, since the Cover box is visible just for "BUY". A stored cover
  // flag with any other side is dropped here.
  SetChecked(kCover, cover && s.IsVisible(kCover));
  // Selecting the account before the symbol marks it as chosen, so OnSymbolChanged does not
  // replace it with the symbol's default. With an empty account that default may still come in.
  if (!account.empty())
    SelectAccount(account);
  if (!branch.empty())
    s.SetText(kBranch, branch);
  s.SetText(kSymbol, symbol);
  OnSymbolChanged();
  s.SetText(kPrice, priceText);
  s.SetText(kQuantity, std::to_string(quantity));
  s.SetFocus(kQuantity);
  s.SetSel(kQuantity, 0, -1);
}

// Turns the bar into a child of a parent order and takes ownership of parent; a null one changes
// nothing. The identifying fields are copied from facts and then disabled, while price, quantity
// and route stay open to the user.
void CStockOrderBar::LinkParent(std::unique_ptr<StockOrderBarParent> parent, const StockOrderBarParentFacts &facts) {
  plat::ControlSurface &s = Surface();
  if (!parent)
    return;
  // Set before the fields are filled, because the caption written by OnSymbolChanged already needs
  // the parent and its key.
  m_parent = std::move(parent);
  m_parentFacts = facts;
  const OrderEntryRoles orders = m_view.Orders();
  s.SetText(kSide, facts.side);
  OnSideChanged();
  SetChecked(kCover, facts.cover && s.IsVisible(kCover));
  s.SetText(kSymbol, facts.symbol);
  OnSymbolChanged();
  if (!facts.account.empty())
    SelectAccount(facts.account);
  s.SetText(kBranch, orders.accounts.GetBranch());
  s.SetText(kPrice, facts.priceText);
  for (int id : {kSide, kExtra, kBranch, kCover, kAccount, kSymbol})
    s.Enable(id, false);
  // A child never goes to a parent-order destination.
  std::vector<std::string> kept;
  // The routes to keep are collected first and the box refilled afterwards, so no item shifts
  // while the loop counts. A name ending in "MASTER" goes out, and so does "DEFAULT" when it
  // resolves to such a destination for this symbol.
  for (int i = 0; i < s.GetCount(kRoute); ++i) {
    const std::string route = s.GetItemText(kRoute, i);
    if (route.ends_with("MASTER"))
      continue;
    if (route == "DEFAULT" && orders.routes.ResolveDestination(route, facts.symbol).ends_with("MASTER"))
      continue;
    kept.push_back(route);
  }
  s.ResetContent(kRoute);
  for (const std::string &route : kept)
    s.AddString(kRoute, route);
  s.SelectString(kRoute, "DEFAULT");
  OnRouteChanged();
  BoundToParent(m_view.BarSettings().initialQuantity);
  UpdateCaption();
}

// Needs m_parent to be set. A parent with 300 left and an initial quantity of 1000 gives 300; a
// negative remainder counts as 0. The whole number is selected so that typing replaces it.
void CStockOrderBar::BoundToParent(int32_t initialQuantity) {
  plat::ControlSurface &s = Surface();
  const int64_t room = std::max<int64_t>(0, m_parent->AvailableQuantity());
  // The spin stops at what the parent has left.
  m_quantitySpin.SetRange(0, static_cast<int32_t>(std::min<int64_t>(room, std::numeric_limits<int32_t>::max())));
  s.SetText(kQuantity, std::to_string(std::min<int64_t>(room, initialQuantity)));
  s.SetFocus(kQuantity);
  s.SetSel(kQuantity, 0, -1);
}

// Makes account the chosen one, adding it to the list when it is missing. From then on a change of
// symbol leaves it alone until OnClear.
void CStockOrderBar::SelectAccount(const std::string &account) {
  plat::ControlSurface &s = Surface();
  // A combo box selects by prefix, so asking for "ACC1" may land on "ACC10". The text is therefore
  // compared as well, and the exact account added if it differs.
  if (s.SelectString(kAccount, account) < 0 || TrimmedCopy(s.GetText(kAccount)) != account) {
    s.AddString(kAccount, account);
    s.SelectString(kAccount, account);
  }
  s.SetText(kAccount, account);
  m_bAccountChosen = true;
  LocatedRule(account);
}

// Adds a route that arrives while the bar is open. A name already in the box is not added twice,
// and a route the user has selected stays selected.
void CStockOrderBar::AddRoute(const std::string &route) {
  plat::ControlSurface &s = Surface();
  if (route.empty())
    return;
  for (int i = 0; i < s.GetCount(kRoute); ++i)
    if (s.GetItemText(kRoute, i) == route)
      return;
  s.AddString(kRoute, route);
  if (s.GetCurSel(kRoute) < 0)
    s.SelectString(kRoute, "DEFAULT");
}

// Everything that hangs on the symbol is brought up to date here: the default account, the current
// security, the settings entry, the caption and the Located box. An empty symbol is not passed on
// as the current security.
void CStockOrderBar::OnSymbolChanged() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  m_strSymbol = symbol;
  if (!m_bAccountChosen)
    s.SetText(kAccount, m_view.Orders().accounts.GetDefaultAccountForSymbol(symbol));
  if (!symbol.empty())
    m_view.Orders().accounts.SetCurrentSecurity(symbol);
  WriteEntry(symbol);
  UpdateCaption();
  // Reads the account box last, since a default account may just have been put into it.
  LocatedRule(s.GetText(kAccount));
}

// Also runs on every tick of the timer, so the title follows the quote. An empty symbol blanks the
// title, while a missing quote leaves the last one standing.
void CStockOrderBar::UpdateCaption() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kSymbol));
  if (symbol.empty()) {
    s.SetTitle("");
    return;
  }
  const std::optional<StockOrderBarQuote> quote = m_view.FindQuote(symbol);
  if (!quote)
    return;
  static const char *const kTicks[] = {"+  ", "-  ", "   "};
  // A tick of 0 gives a plus, 1 a minus and 2 blanks of the same width. Any other value gives no
  // prefix, which keeps the index inside the table.
  const char *tick = quote->tick >= 0 && quote->tick <= 2 ? kTicks[quote->tick] : "";
  s.SetTitle(tick + quote->line + (m_parent ? " - Linked to Master " + m_parentFacts.key : std::string()));
}

void CStockOrderBar::WriteEntry(const std::string &symbol) {
  // The settings line is a list of commas: a symbol that is no symbol (a
  // comma or a control character typed) is not written, the entry stays.
  const bool unsafe = std::any_of(symbol.begin(), symbol.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == ',' || c == 0x7F; });
  // An empty symbol is allowed: the entry then holds the position without a symbol.
  if (unsafe || (!symbol.empty() && SymbolRefusal(symbol, false))) {
    BugOutLog(2, kStockOrderBarSource, __LINE__, "CStockOrderBar(%s): the symbol is not written to the settings",
              m_key.c_str());
    return;
  }
  const std::string entry = FormatKeyedWindowEntry(m_position, symbol);
  // The timer and each change of symbol come through here, so an entry equal to the last one is
  // not written again.
  if (entry == m_strEntry)
    return;
  m_strEntry = entry;
  WriteWindowEntry(entry);
}

void CStockOrderBar::WriteWindowEntry(const std::string &value) {
  dov::WriteIniString(kStockOrderBarSection, m_key, value);
}

// Cover belongs to the exact side "BUY". Any other text hides the box and also clears it, because
// ReadForm reads the check without asking whether it is visible.
void CStockOrderBar::OnSideChanged() {
  plat::ControlSurface &s = Surface();
  const std::string side = s.GetText(kSide);
  if (side != "BUY") {
    s.Show(kCover, false);
    SetChecked(kCover, false);
  } else {
    s.Show(kCover, true);
  }
  LocatedRule(s.GetText(kAccount));
}

void CStockOrderBar::OnAccountSelected() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kAccount);
  // While the selection is changing, the text of a combo box may still be the old one, so the
  // account is read from the chosen item. The text serves when nothing is selected.
  const std::string account = chosen >= 0 ? s.GetItemText(kAccount, chosen) : s.GetText(kAccount);
  m_bAccountChosen = true;
  LocatedRule(account);
}

void CStockOrderBar::OnAccountTyped() {
  const std::string typed = Surface().GetText(kAccount);
  // Typing the default customer does not count as a choice, so the symbol may still bring its own
  // account. It does not take back a choice made earlier.
  if (typed != m_view.Orders().accounts.Settings().defaultCustomer)
    m_bAccountChosen = true;
  LocatedRule(typed);
}

// Works out from side and account whether the Located box is shown and ticked. Its present state
// goes in as well and the result is written back. The account is passed in because the box may not
// hold the new one yet.
void CStockOrderBar::LocatedRule(const std::string &account) {
  plat::ControlSurface &s = Surface();
  const OrderEntryRoles orders = m_view.Orders();
  const StockOrderBarLocated now = StockOrderBarLocatedRule(
      s.GetText(kSide), account, {.shown = s.IsVisible(kLocated), .checked = Checked(kLocated)},
      orders.accounts.Settings().defaultToLocated, orders.accounts);
  s.Show(kLocated, now.shown);
  SetChecked(kLocated, now.checked);
}

void CStockOrderBar::OnRouteChanged() {
  plat::ControlSurface &s = Surface();
  const std::string route = s.GetText(kRoute);
  if (route.empty())
    return;
  const OrderEntryRoles orders = m_view.Orders();
  const OrderEntrySettings &settings = orders.accounts.Settings();
  // The boxes depend on the destination, not on the route's name: "DEFAULT" may lead to different
  // places for different symbols.
  const std::string destination = orders.routes.ResolveDestination(route, m_strSymbol);
  if (IsExchangeRoute(destination)) {
    s.Show(kNoRouteAway, true);
    SetChecked(kNoRouteAway, settings.routeAwayByDefault);
  } else {
    SetChecked(kNoRouteAway, false);
    s.Show(kNoRouteAway, false);
  }
  // Booth needs both the setting and an NYSE or AMEX destination. When it is ticked by default, No
  // Route Away is cleared again, so this block has to follow the one above. Hidden boxes are
  // unticked, since ReadForm reads them all the same.
  if (settings.boothRouting && IsNyseOrAmexRoute(destination)) {
    s.Show(kBooth, true);
    SetChecked(kBooth, settings.defaultToBooth);
    if (settings.defaultToBooth)
      SetChecked(kNoRouteAway, false);
  } else {
    SetChecked(kBooth, false);
    s.Show(kBooth, false);
  }
}

void CStockOrderBar::OnTifChanged() {
  // Any time in force that contains "GT", such as "GTC", clears Booth; other values leave it
  // alone.
  if (StockOrderBarHas(Surface().GetText(kTif), "GT"))
    SetChecked(kBooth, false);
}

void CStockOrderBar::OnMarket() {
  Surface().SetText(kPrice, "MKT");
  SetChecked(kOrBetter, false);
}

// Takes a snapshot of the fields as they stand, with blanks and all; the checks work on this copy
// and not on the window.
StockOrderBarForm CStockOrderBar::ReadForm() {
  plat::ControlSurface &s = Surface();
  StockOrderBarForm form{.side = s.GetText(kSide),
                         .quantityText = s.GetText(kQuantity),
                         .symbol = s.GetText(kSymbol),
                         .priceText = s.GetText(kPrice),
                         .orBetter = Checked(kOrBetter),
                         .account = s.GetText(kAccount),
                         .accountChosen = m_bAccountChosen,
                         .routeText = s.GetText(kRoute),
                         .timeInForce = s.GetText(kTif),
                         .cover = Checked(kCover),
                         .booth = Checked(kBooth),
                         .noRouteAway = Checked(kNoRouteAway),
                         .locatedShown = s.IsVisible(kLocated),
                         .located = Checked(kLocated),
                         .extra = s.GetText(kExtra),
                         .entryLabel = {},
                         .entryValue = {},
                         .branch = s.GetText(kBranch),
                         .uValue = m_uValue,
                         .symbolKnown = false,
                         .parentRoom = std::nullopt};
  // The visible control decides which entry is read. A check box counts when ticked and gives "Y";
  // unticked it leaves label and value empty.
  if (s.IsVisible(kEntryValue)) {
    form.entryLabel = s.GetText(kEntryLabel);
    form.entryValue = s.GetText(kEntryValue);
  } else if (s.IsVisible(kEntryCheck) && Checked(kEntryCheck)) {
    form.entryLabel = s.GetText(kEntryCheck);
    form.entryValue = "Y";
  } else if (s.IsVisible(kEntryTime)) {
    plat::SystemTime time;
    if (s.GetDateTime(kEntryTime, time)) {
      form.entryLabel = s.GetText(kEntryLabel);
      // Always six digits: five seconds past 9:30 becomes "093005".
      form.entryValue = fmt::sprintf("%02d%02d%02d", int{time.wHour}, int{time.wMinute}, int{time.wSecond});
    }
  }
  const std::string symbol = TrimmedCopy(form.symbol);
  // Looks for the trimmed symbol in the box's list; OnSend adds it there when it was not found.
  for (int i = 0; i < s.GetCount(kSymbol) && !form.symbolKnown; ++i)
    form.symbolKnown = s.GetItemText(kSymbol, i) == symbol;
  return form;
}

void CStockOrderBar::ShowRefusal(const StockOrderBarRefusal &refusal) {
  if (refusal.box == StockOrderBarBox::kError)
    MessageBox(refusal.text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  else
    MessageBox(refusal.text, "QEL", plat::kMbOk);
  // The focus moves after the box has been closed. A focus of 0 leaves it where it was.
  if (refusal.focus)
    Surface().SetFocus(refusal.focus);
}

// Sends the order on the form and returns true just when it went out. A refusal is shown to the
// user, a cancelled question is not, and both leave the fields as typed.
bool CStockOrderBar::OnSend() {
  // A second Send while the questions of the first are open sends nothing.
  if (m_bSending)
    return false;
  // The checks may put questions to the user, and while such a box is open another Send can
  // arrive. The flag covers the reading of the form and the whole call.
  m_bSending = true;
  const StockOrderBarForm form = ReadForm();
  const StockOrderBarSendResult result = SendStockOrderBar(form, m_view.Orders(), m_view, m_parent.get());
  m_bSending = false;
  plat::ControlSurface &s = Surface();
  const StockOrderBarChecked &c = result.checked;
  if (result.refusal) {
    ShowRefusal(*result.refusal);
    return false;
  }
  if (result.end == StockOrderBarSendEnd::kCancelled)
    return false;
  // What the check worked out stays in the fields for the next order.
  s.SetText(kPrice, c.priceText);
  s.SetText(kAccount, c.account);
  s.SetText(kExtra, c.extra);
  if (s.IsVisible(kBranch))
    s.SetText(kBranch, c.branch);
  if (!form.symbolKnown)
    s.AddString(kSymbol, TrimmedCopy(form.symbol));
  s.Show(kLocated, c.locatedShown);
  SetChecked(kLocated, c.located);
  const bool sent = result.end == StockOrderBarSendEnd::kSent;
  // A prefilled bar closes once its order went; a refused one keeps it.
  if (sent && m_bCloseAfterSend)
    OnCancel();
  return sent;
}

// Closes the bar for good: its settings entry is emptied, so it is not kept for the next start.
// The timer stops first, as a late tick could write the entry again.
void CStockOrderBar::OnCancel() {
  m_strEntry.clear();
  WriteWindowEntry("");
  KillTimer(kTimer);
  m_strSymbol.clear();
  DestroyWindow();
}

// Closes the bar but leaves the entry of one with a symbol in the settings, from which it can be
// reopened. A bar without a symbol has its entry emptied.
void CStockOrderBar::CloseForEnd() {
  if (m_strSymbol.empty())
    WriteWindowEntry("");
  KillTimer(kTimer);
  DestroyWindow();
}

void CStockOrderBar::OnTimer(uintptr_t timer) {
  if (timer != kTimer)
    return;
  UpdateCaption();
  plat::WindowPlacement placement;
  // While the window is minimised or maximised its place is not recorded, so the saved one stays
  // that of the normal window.
  if (!Surface().GetPlacement(placement) || placement.show_cmd != plat::kSwShowNormal)
    return;
  if (placement.normal == m_position)
    return;
  // Stored before WriteEntry, which builds the entry from m_position.
  m_position = placement.normal;
  WriteEntry(m_strSymbol);
}

// ---- the hot keys' operations

bool CStockOrderBar::PreTranslateMessage(const plat::KeyMessage &message) {
  // The window may be gone once the keystroke ran: nothing of it after.
  if (TakeHotKeystroke(message, *this, [this](const std::string &name) { return m_view.HotKeyKind(name); }))
    return true;
  return CDialogModel::PreTranslateMessage(message);
}

void CStockOrderBar::OnCaptionDoubleClick() {
  const std::string symbol = TrimmedCopy(Surface().GetText(kSymbol));
  if (!symbol.empty())
    m_view.OpenStockPointNClick(symbol);
}

void CStockOrderBar::SetHotKeySide(int side) {
  static const char *const kWords[] = {"BUY", "SL", "SSHRT"};
  // The side is an index into the words above, 0 to 2; anything else is ignored.
  if (side < 0 || side > 2)
    return;
  Surface().SetText(kSide, kWords[side]);
  OnSideChanged();
}

void CStockOrderBar::SetHotKeyQuantity(int quantity) { Surface().SetText(kQuantity, std::to_string(quantity)); }

// A negative value means that the hot key leaves that field alone, while 0 is written. A minimum
// quantity of 100 puts "MQ-100" into the extra field and replaces what was there.
void CStockOrderBar::SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) {
  if (maxShow >= 0)
    Surface().SetText(kEntryValue, fmt::sprintf("%ld", long{maxShow}));
  if (minQuantity >= 0)
    Surface().SetText(kExtra, fmt::sprintf("MQ-%ld", long{minQuantity}));
}

const Security *CStockOrderBar::GetHotKeySecurity() {
  const std::string symbol = TrimmedCopy(Surface().GetText(kSymbol));
  return symbol.empty() ? nullptr : m_view.HotKeySecurity(symbol);
}

// A price containing "MKT" clears Or Better, as the Market button does.
void CStockOrderBar::SetHotKeyPrice(const std::string &price) {
  if (StockOrderBarHas(price, "MKT"))
    SetChecked(kOrBetter, false);
  Surface().SetText(kPrice, price);
}

void CStockOrderBar::SetHotKeyRoute(const std::string &route) {
  if (SelectHotKeyRoute(Surface(), kRoute, route))
    OnRouteChanged();
}

void CStockOrderBar::SetHotKeyAccount(const std::string &account) {
  if (!account.empty())
    SelectAccount(account);
}

// A time in force that is not in the list changes nothing, and its follow-up is skipped.
void CStockOrderBar::SetHotKeyTimeInForce(const std::string &tif) {
  if (!tif.empty() && Surface().SelectString(kTif, tif) >= 0)
    OnTifChanged();
}

void CStockOrderBar::SetHotKeyCustomerExtra(const std::string &extra) {
  if (!extra.empty())
    Surface().SetText(kExtra, extra);
}

// Just the symbol comes from the bar; the order itself is looked up by its key.
bool CStockOrderBar::SendHotKeyOrder(const std::string &key) {
  return m_view.SendHotKeyOrder(key, TrimmedCopy(Surface().GetText(kSymbol)));
}

void CStockOrderBar::ShowHotKeyError(const std::string &text, const std::string &caption) {
  MessageBox(text, caption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// ---- the kind

namespace {

// The layout's operations: the open bars counted, and the bar of an entry's
// key reopened, once, with its symbol.
WindowAnswer<std::vector<OrderBarEntry>> StockOrderBarLayout(WindowContext &context,
                                                             const LayoutRequest<OrderBarEntry> &request) {
  auto *view = context.Find<StockOrderBarView>();
  auto *bars = context.Find<CStockOrderBarVector>();
  if (!view || !bars)
    return {};
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true, .code = static_cast<int>(bars->Bars().size())};
  const auto *saved = std::get_if<LayoutOpenEntry<OrderBarEntry>>(&request);
  if (!saved)
    return {};
  const OrderBarEntry &entry = saved->entry;
  // An entry without a symbol opens nothing, and a key whose bar is already open does not get a
  // second one.
  if (!entry.valid || entry.text.empty() || bars->Find(saved->key))
    return {};
  // Key and symbol come from saved text, so both are checked before a window is built from them.
  if (!CStockOrderBarVector::IsKey(saved->key) || SymbolRefusal(entry.text, false)) {
    BugOutLog(2, kStockOrderBarSource, __LINE__, "CStockOrderBar: no bar under the key '%s'", saved->key.c_str());
    return {};
  }
  const plat::Rect position{entry.pos.left, entry.pos.top, entry.pos.right, entry.pos.bottom};
  return {.opened = bars->OpenWindow(new CStockOrderBar(context.services, *view, saved->key, entry.text, position,
                                                        bars)) != nullptr};
}

WindowAnswer<> OpenStockOrderBar(WindowContext &context, const StockOrderBarFill &request) {
  auto *view = context.Find<StockOrderBarView>();
  auto *bars = context.Find<CStockOrderBarVector>();
  if (!view || !bars)
    return {};
  const StockOrderBarFill *fill = &request;
  // Every opener of a new bar (the command, the blotter, the streaming
  // quotes, the P/L windows) is told when the bars are all out.
  if (bars->Bars().size() >= static_cast<size_t>(CStockOrderBarVector::kMaxBars)) {
    context.services.prompt().MessageBox(context.owner, "Maximum number of Stock Order Bars are currently displayed.",
                                         "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return {};
  }
  // An empty key means that none is free. It is logged without a box, unlike the limit above.
  const std::string key = bars->GetFreeWindowKey();
  if (key.empty()) {
    BugOutLog(2, kStockOrderBarSource, __LINE__, "CStockOrderBar: all %d bars are open",
              CStockOrderBarVector::kMaxBars);
    return {};
  }
  // A bar asked for by a window opens centred over it; a window already
  // gone leaves the bar at its own place.
  plat::Rect position{};
  if (fill && fill->beside != 0) {
    plat::WindowPlacement placement;
    const plat::CWndModel *opener = context.services.windows().ModelOf(fill->beside);
    if (opener && PlaceDialogBesideWindow(*opener, CStockOrderBar::Template(), placement))
      position = placement.normal;
  }
  CStockOrderBar *bar = bars->OpenWindow(new CStockOrderBar(context.services, *view, key, {}, position, bars));
  if (!bar)
    return {};
  // The three ways of filling exclude each other, and the parent comes first. facts is used just
  // when LinkParent gave a parent; if it gave none, the request falls through to the stored order
  // or the prefill. A request with none of these leaves the bar with its start values.
  StockOrderBarParentFacts facts;
  std::unique_ptr<StockOrderBarParent> parent =
      fill && !fill->parentKey.empty() ? view->LinkParent(fill->parentKey, facts) : nullptr;
  if (parent)
    bar->LinkParent(std::move(parent), facts);
  else if (fill && fill->fromOrder)
    bar->LoadOrder(fill->side, fill->cover, fill->account, fill->branch, fill->symbol, fill->priceText, fill->quantity);
  else if (fill && (!fill->side.empty() || !fill->symbol.empty() || fill->quantity > 0 || !fill->account.empty()))
    bar->Prefill(fill->side, fill->symbol, fill->quantity, fill->account, fill->reference);
  return {.opened = true};
}

// Passes a note on to the open bars. For the on-top note "1" means on and any other text off, and
// bars without a surface are skipped.
void NotifyStockOrderBars(WindowContext &context, WindowNote note, const std::string &argument) {
  auto *bars = context.Find<CStockOrderBarVector>();
  if (!bars)
    return;
  if (note == WindowNote::kRouteAdded)
    bars->AddRoute(argument);
  // The Misc settings page: the open bars stay on top or not.
  if (note == WindowNote::kOrderBarsOnTop)
    for (CStockOrderBar *bar : bars->Bars())
      if (bar->HasSurface())
        bar->Surface().SetTopMost(argument == "1");
}

} // namespace

// Registers the bar's functions under one kind. They find the view and the list through the
// context at each call, so nothing is bound here.
void RegisterStockOrderBarWindow(WindowKinds &kinds) {
  kinds.Add(kStockOrderBarKind, {.open = &OpenStockOrderBar,
                                 .needs = NeedsViews<StockOrderBarView, CStockOrderBarVector>(),
                                 .notify = &NotifyStockOrderBars,
                                 .layout = LayoutRow(kStockOrderBarLayout, &StockOrderBarLayout)});
}

} // namespace qel
