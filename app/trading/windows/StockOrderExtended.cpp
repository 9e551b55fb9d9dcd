/*
 * Runs the extended stock order ticket: a dialog whose fields constrain each other until Send
 * reads them into a form and passes that to SendStockOrderExtended. Each control's command leads
 * to a handler that applies its rule and then calls the handlers that depend on it, so one route
 * change can reach the booth, time in force, peg and algorithm controls. Flags such as
 * m_bProgrammatic, m_bInPeg and m_bInOffset keep the code's own writes from being taken for the
 * user's and stop those calls from circling. ResetTicket puts every new or prefilled ticket into
 * its starting state, and a timer refreshes the quote. With a parent set, the ticket becomes a
 * child order whose side is fixed.
 */
#include "app/trading/windows/StockOrderExtended.h"

#include <algorithm>
#include <fmt/printf.h>
#include <limits>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

// The send path names the min-volume box by the order's own id.
static_assert(CStockOrderExtended::kMinVolume == stockorderextended::kMinVolume);

namespace {

constexpr const char *kStockOrderExtendedWindowSource = "StockOrderExtended.cpp";
constexpr const char *kStockOrderExtendedPlacementSection = "NewOrderInput";
constexpr const char *kStockOrderExtendedTopKey = "NewOrderTop";
constexpr const char *kStockOrderExtendedLeftKey = "NewOrderLeft";

// The first entry is a blank, so list position 0 means no cross. ReadForm relies on this and takes
// the text only for positions above 0; the route list below works the same way.
const char *const kStockOrderExtendedCross[] = {" ", "Opening", "Intraday", "Closing"};
const char *const kStockOrderExtendedNasdaqRoutes[] = {
    " ",    "DOTA", "STGY", "SCAN", "DOTM", "DOTI", "DOTD", "MOPP", "TFTY", "ISAM", "ISPA", "ISBX", "ISCB",
    "ISCX", "ISCN", "ISDA", "ISGA", "ISGX", "ISIS", "ISLF", "ISNY", "ISTR", "SKIP", "SKNY", "SCNF", "SGNF"};
// The form carries the position in this list, not the text: 0 for the blank, 1 CASH, 2 NEXT DAY, 3
// SELLER. Reordering the entries would change what is sent.
const char *const kStockOrderExtendedSettlement[] = {"", "CASH", "NEXT DAY", "SELLER"};

// The not-held destinations: Not Held is a choice only on these.
bool StockOrderExtendedNotHeldRoute(const std::string &destination) {
  static const char *const kRoutes[] = {
      "ABATS",  "ABXOPT",  "AFIXNY", "AMCRY",  "AMEXOHF", "AMXOPT", "AUTOM",   "BACTFIX", "BATS",
      "BATSOP", "BBTAL",   "BCHX",   "BDATK",  "BEDGA",   "BISP",   "BNSDQBX", "BORS",    "BYX",
      "C2",     "CBOEOHF", "CEDGA",  "DATK",   "DFIXNY",  "DTAL",   "EDGA",    "EDGX",    "EDGXOP",
      "EFIXNY", "FEDGX",   "GEDGA",  "IFIXNY", "ISEHF",   "ORS",    "PCXOPT",  "PHLX",    "TAL"};
  // The whole name must match, case included: EDGA is found, while edga or EDGA2 is not.
  return std::any_of(std::begin(kRoutes), std::end(kRoutes), [&](const char *route) { return destination == route; });
}

// Takes off trailing spaces only; leading spaces and tabs stay. Text made of spaces becomes empty.
std::string StockOrderExtendedTrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

} // namespace

// Only attaches controls and registers handlers. The lists and starting values wait for
// OnInitDialog, when the controls exist.
CStockOrderExtended::CStockOrderExtended(plat::WindowServices &services, StockOrderExtendedRoles roles)
    : CDialogModel(services, Template()), HotKeyMixin(true), m_roles(roles), m_quantity(services),
      m_quantitySpin(services) {
  m_tif.Attach(*this, kTif);
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  OnCommand(kSend, [this] { OnSend(); });
  OnCommand(kReset, [this] { ResetTicket(true); });
  // The three sides are made exclusive by hand through ChooseOne, which must run before
  // OnSideClicked because that method reads the boxes to work out the side text.
  for (int id : {kBuy, kSell, kShort})
    OnCommand(id, [this, id] {
      ChooseOne(id, {kBuy, kSell, kShort});
      OnSideClicked();
    });
  for (int id : {kCover, kMinus, kPlus, kExempt})
    OnCommand(id, [this] { OnSideClicked(); });
  // The symbol is taken both when an entry is picked and when the field loses focus, so a typed
  // symbol is noticed without reacting to every keystroke.
  OnCommand(
      kSymbol, [this] { OnSymbolChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kSymbol, [this] { OnSymbolChanged(); }, plat::kCbnKillFocus);
  OnCommand(
      kPrice, [this] { OnPriceChanged(); }, plat::kEnChange);
  // The chosen type is marked first, since OnPriceTypeClicked decides from the boxes what to write
  // into the price field.
  for (int id : {kEntered, kMarket, kMarketOnClose})
    OnCommand(id, [this, id] {
      ChooseOne(id, {kEntered, kMarket, kMarketOnClose});
      OnPriceTypeClicked();
    });
  for (int id : {kLast, kBid, kAsk, kMidpoint})
    OnCommand(id, [this, id] {
      ChooseOne(id, {kLast, kBid, kAsk, kMidpoint});
      OnReferenceClicked(id);
    });
  OnCommand(kPeg, [this] { OnPegClicked(); });
  OnCommand(
      kDirection, [this] { OnDirectionChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kCents, [this] { OnCentsChanged(); }, plat::kEnChange);
  OnCommand(
      kPercent, [this] { OnPercentChanged(); }, plat::kEnChange);
  OnCommand(kDiscretion, [this] { OnDiscretionClicked(); });
  OnCommand(
      kRoute, [this] { OnRouteChanged(); }, plat::kCbnSelChange);
  OnCommand(kBooth, [this] { OnBoothClicked(); });
  OnCommand(kNoRouteAway, [this] { OnNoRouteAwayClicked(); });
  OnCommand(
      kTif, [this] { OnTimeInForceChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kSettlement, [this] { OnSettlementChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountEdited(); }, plat::kCbnEditChange);
  OnCommand(
      kAccount, [this] { OnAccountSelected(); }, plat::kCbnSelChange);
  OnCommand(kStartTime, [this] { OnStartTimeClicked(); });
  OnCommand(kEndTime, [this] { OnEndTimeClicked(); });
  // The shared hot-key commands load or send the key's stored order.
  for (const HotKeyCommand &command : HotKeyAccelerators())
    OnCommand(command.id, [this, id = command.id] { OnHotKeyCommand(id); });
}

CStockOrderExtended::~CStockOrderExtended() = default;

// The counterpart of the TicketShown(true) in OnInitDialog. The base call comes last because the
// opener turns on auto delete, so no member may be touched after it.
void CStockOrderExtended::PostNcDestroy() {
  m_roles.presence.TicketShown(false);
  // The callback is moved out before it runs, so it is called at most once even if it leads back
  // here.
  if (auto destroyed = std::exchange(m_destroyed, nullptr))
    destroyed(*this);
  CDialogModel::PostNcDestroy();
}

bool CStockOrderExtended::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void CStockOrderExtended::SetChecked(int id, bool on) {
  Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
}

void CStockOrderExtended::ChooseOne(int chosen, std::initializer_list<int> group) {
  for (int id : group)
    SetChecked(id, id == chosen);
}

// Writes the price without OnPriceChanged treating it as typing. The old flag value is put back
// rather than false, so a write made in the middle of ResetTicket leaves the reset's own guard on.
void CStockOrderExtended::SetPriceField(const std::string &text) {
  const bool was = std::exchange(m_bProgrammatic, true);
  Surface().SetText(kPrice, text);
  m_bProgrammatic = was;
}

// Replaces the list and puts an empty entry first, so position 0 means nothing chosen and entry n
// of the given vector, counted from 0, sits at n + 1.
void CStockOrderExtended::FillList(int id, const std::vector<std::string> &entries) {
  plat::ControlSurface &s = Surface();
  s.ResetContent(id);
  s.AddString(id, "");
  for (const std::string &entry : entries)
    s.AddString(id, entry);
}

bool CStockOrderExtended::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // Read before anything else here, because both the direction list and ResetTicket depend on
  // these settings.
  m_settings = m_roles.reads.TicketSettings();
  for (const char *entry : kStockOrderExtendedCross)
    s.AddString(kNasdaqCross, entry);
  for (const char *entry : kStockOrderExtendedNasdaqRoutes)
    s.AddString(kNasdaqRoute, entry);
  for (const char *entry : kStockOrderExtendedSettlement)
    s.AddString(kSettlement, entry);
  s.SelectString(kTif, "DAY");
  // The two modes give the direction list different positions: UP is 1 and DOWN is 2, but MORE is
  // 2 and LESS is 3. ReadForm evens this out, so a change to either list must be matched there.
  if (m_settings.upDownMode) {
    for (const char *entry : {"", "UP", "DOWN"})
      s.AddString(kDirection, entry);
  } else {
    for (const char *entry : {"", "DEFAULT", "MORE", "LESS"})
      s.AddString(kDirection, entry);
    s.SetText(kModifiers, "Aggressiveness");
  }
  s.SetTitle(kCaption);
  // Runs after the fixed lists are filled, since the reset selects entries in them by position.
  ResetTicket(true);
  s.SetText(kPercent, "0.00");
  s.SetText(kTrigger, "0.00");
  RestorePlacement();
  s.SetFocus(kBuy);
  m_roles.presence.TicketShown(true);
  SetTimer(kTimer, kTimerMs);
  return true;
}

// Moves the window to the stored corner and keeps its size. A missing key reads as -1, and a top
// or left of 0 or less counts as nothing stored, leaving the window where it is.
void CStockOrderExtended::RestorePlacement() {
  plat::ControlSurface &s = Surface();
  const int top = dov::GetIniInt(kStockOrderExtendedPlacementSection, kStockOrderExtendedTopKey, -1);
  const int left = dov::GetIniInt(kStockOrderExtendedPlacementSection, kStockOrderExtendedLeftKey, -1);
  plat::WindowPlacement placement;
  if (top <= 0 || left <= 0 || !s.GetPlacement(placement))
    return;
  plat::Rect moved = placement.normal;
  // Measured before the corner is moved. A window from 100 to 500 with a stored left of 40 ends up
  // from 40 to 440, still 400 wide.
  const int width = moved.right - moved.left;
  const int height = moved.bottom - moved.top;
  moved.left = left;
  moved.top = top;
  moved.right = moved.left + width;
  moved.bottom = moved.top + height;
  if (moved.right <= 0 || moved.bottom <= 0)
    return;
  placement.normal = moved;
  s.SetPlacement(placement);
}

// Stores the top and left of the normal rectangle, the same one RestorePlacement changes. It needs
// a live window, so OnCancel calls it before destroying.
void CStockOrderExtended::SavePlacement() {
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  dov::WriteIniInt(kStockOrderExtendedPlacementSection, kStockOrderExtendedTopKey, placement.normal.top);
  dov::WriteIniInt(kStockOrderExtendedPlacementSection, kStockOrderExtendedLeftKey, placement.normal.left);
}

// Brings the fields back to their starting state, with two exceptions. A linked ticket keeps its
// symbol, account and branch, and a child ticket keeps its side and takes its parent's price. The
// focus argument is false when Prefill still has values to write.
void CStockOrderExtended::ResetTicket(bool focus) {
  plat::ControlSurface &s = Surface();
  const OrderEntryRoles orders = m_roles.reads.Orders();
  const OrderEntrySettings &settings = orders.accounts.Settings();
  const bool linked = !m_linkedId.empty();
  if (!linked) {
    m_symbol.clear();
    m_quote.reset();
    // Forgetting the user's account choice lets the next symbol change fill in that symbol's
    // default account again.
    m_bAccountChosen = false;
  }
  // Held through the whole reset so that price writes do not count as typing and OnSideClicked
  // does not pull the focus to the quantity.
  const bool was = std::exchange(m_bProgrammatic, true);
  if (!m_parent) {
    // Must be emptied by hand: OnSideClicked leaves the side text alone when no side is checked,
    // so the old side would otherwise stay and be sent.
    m_sideText.clear();
    for (int id : {kBuy, kSell, kShort})
      SetChecked(id, false);
    OnSideClicked();
  }
  s.SetText(kQuantity, "0");
  s.Enable(kMaxShow, true);
  s.SetText(kMaxShow, "");
  s.SetText(kMinQuantity, "");
  SetChecked(kAon, false);
  if (!linked) {
    s.SetText(kSymbol, m_settings.defaultStockSymbol);
    OnSymbolChanged();
  }
  // The routes are asked for again at each reset, so the list follows the current ones. Empty
  // names are left out because GetResolvedRoute takes an empty entry as no route.
  s.ResetContent(kRoute);
  for (const std::string &route : m_roles.reads.RouteNames())
    if (!route.empty())
      s.AddString(kRoute, route);
  s.SelectString(kRoute, "DEFAULT");
  OnRouteChanged();
  s.Show(kBooth, settings.boothRouting);
  SetChecked(kBooth, false);
  SetChecked(kNoRouteAway, false);
  if (!linked) {
    s.ResetContent(kAccount);
    for (const std::string &account : m_roles.reads.CustomerChoices())
      if (!account.empty())
        s.AddString(kAccount, account);
    s.SetText(kAccount, settings.defaultCustomer);
  }
  // Shown and checked together, and only for the setting value 1; any other value hides and clears
  // it.
  s.Show(kCmm, m_settings.competingMarketMaker == 1);
  SetChecked(kCmm, m_settings.competingMarketMaker == 1);
  s.SetCurSel(kSettlement, 0);
  OnSettlementChanged();
  s.Show(kDescriptionLabel, m_settings.showExtraField);
  s.Show(kDescription, m_settings.showExtraField);
  s.SetText(kDescriptionLabel, m_settings.extraLabel);
  s.SetText(kDescription, "");
  const bool branches = orders.accounts.CanTradeAccount("");
  s.Show(kBranchLabel, branches);
  s.Show(kBranch, branches);
  if (!linked)
    s.SetText(kBranch, orders.accounts.GetBranch());
  s.SelectString(kTif, "DAY");
  OnTimeInForceChanged();
  s.SetText(kBasket, "");
  SetChecked(kDnr, false);
  SetChecked(kEntered, true);
  SetChecked(kMarket, false);
  SetChecked(kMarketOnClose, false);
  s.SetText(kPrice, "");
  s.Show(kExtraTags, m_settings.showExtraTags);
  s.SetText(kExtraTags, "");
  if (m_parent) {
    // The parent's price as it stands, market forms with their price type;
    // the quantity stays 0 and the spin stops at what the parent has left.
    const std::string price = m_parent->PriceText();
    s.SetText(kPrice, price);
    CheckPriceTypeOf(price);
    // The room is 64-bit but the spin takes 32-bit limits, so it is capped: a room of
    // 3,000,000,000 gives an upper end of 2,147,483,647.
    m_quantitySpin.SetRange(0,
                            static_cast<int32_t>(std::min<int64_t>(ParentRoom(), std::numeric_limits<int32_t>::max())));
  } else {
    m_quantitySpin.SetRange(-1, -1);
  }
  // This also clears Not Held, whose proper state depends on the route; the OnRouteChanged at the
  // end of the reset sets it again.
  for (int id : {kPeg, kDiscretion, kTryToStop, kNotHeld, kCashClose})
    SetChecked(id, false);
  s.SetCurSel(kNasdaqCross, 0);
  s.SetCurSel(kDirection, 0);
  // Boxes set by code do not run their handlers, so these are called directly to empty the
  // discretion fields and drop any price reference left checked.
  OnDiscretionClicked();
  OnPriceTypeClicked();
  if (focus)
    s.SetFocus(kBuy);
  m_bProgrammatic = was;
  // The second run is needed because the lines since the first one changed the time in force, the
  // price type and Not Held, all of which the route rules read or set.
  OnRouteChanged();
}

// Fills a new ticket, either a free one or a child of the given parent. The parent is kept as a
// plain pointer and asked again on every send and reset, so it must stay alive as long as the
// ticket uses it.
bool CStockOrderExtended::Prefill(const std::string &symbol, const std::string &account, const std::string &branch,
                                  StockOrderBarParent *parent, const StockOrderBarParentFacts &facts) {
  plat::ControlSurface &s = Surface();
  // Set before the reset, which would otherwise treat the ticket as a free one and skip the
  // parent's price and the spin limit.
  m_parent = parent;
  ResetTicket(false);
  s.SetText(kSymbol, symbol);
  // Comes before the account is written, because a symbol change can fill in the symbol's default
  // account and would overwrite the given one.
  OnSymbolChanged();
  if (!account.empty())
    s.SetText(kAccount, account);
  if (!branch.empty())
    s.SetText(kBranch, branch);
  for (int id : {kBuy, kSell, kShort})
    SetChecked(id, false);
  const bool free = parent == nullptr;
  for (int id : {kDescription, kBuy, kSell, kShort, kDnr, kBasket, kSettlement})
    s.Enable(id, free);
  if (!free) {
    // A child goes on its parent's side, qualifiers and all.
    for (int id : {kCover, kMinus, kPlus, kExempt})
      SetChecked(id, false);
    // Cleared while no side is checked, so a parent side that matches none of the names below
    // leaves the text empty instead of keeping an older side.
    m_sideText.clear();
    OnSideClicked();
    const std::string side = UpperCopy(TrimmedCopy(facts.side));
    // Checks a side and, unless the second argument is 0, its qualifier. A parent side of " sl
    // plus " is trimmed and raised to SL PLUS, which checks Sell and Plus; the final OnSideClicked
    // turns these back into the same text.
    const auto check = [&](int sideId, int qualifier) {
      SetChecked(sideId, true);
      if (qualifier)
        SetChecked(qualifier, true);
    };
    if (side == "BUY")
      check(kBuy, 0);
    else if (side == "BUY MINUS")
      check(kBuy, kMinus);
    else if (side == "SL")
      check(kSell, 0);
    else if (side == "SL PLUS")
      check(kSell, kPlus);
    else if (side == "SSHRT")
      check(kShort, 0);
    else if (side == "SSHRT EXEMPT")
      check(kShort, kExempt);
    // Set apart from the side names, because the parent's side text does not carry it.
    SetChecked(kCover, facts.cover);
    // Goes through the hot-key path and not SetPriceField, so that OnPriceChanged runs and a
    // parent price of MKT or MKT CLO also checks the matching price type.
    SetHotKeyPrice(facts.priceText);
    // The quantity stays as the reset left it (0); the spin stops at the
    // parent's room.
    s.SetText(kDescription, "");
    SetChecked(kDnr, false);
    s.SetText(kBasket, "");
    s.SetCurSel(kSettlement, 0);
    OnSettlementChanged();
    // A child can never go to a parent-order destination.
    std::vector<std::string> kept;
    // An entry is dropped if either its own name or the destination it resolves to ends in MASTER,
    // since a harmless-looking name can still lead there. The survivors are collected first, so
    // the list is not changed while it is being read.
    for (int i = 0; i < s.GetCount(kRoute); ++i) {
      const std::string entry = s.GetItemText(kRoute, i);
      if (!entry.ends_with("MASTER") && !m_roles.sends.ResolveRoute(entry, m_symbol, false, true).ends_with("MASTER"))
        kept.push_back(entry);
    }
    s.ResetContent(kRoute);
    for (const std::string &route : kept)
      s.AddString(kRoute, route);
    s.SelectString(kRoute, "DEFAULT");
    OnRouteChanged();
  }
  // Works out the side text and the qualifier boxes from what was checked above. For a free ticket
  // no side is checked, and the text stays empty from the reset.
  OnSideClicked();
  return true;
}

// An overdrawn parent counts as having no room, not a negative one; so does a ticket without a
// parent, so callers must check m_parent to tell them apart.
int64_t CStockOrderExtended::ParentRoom() const {
  return m_parent ? std::max<int64_t>(0, m_parent->AvailableQuantity()) : 0;
}

// Marks the ticket as linked, which makes later resets keep the symbol, account and branch. The
// three fields are locked here and are not enabled again by this class.
void CStockOrderExtended::SetLinkedID(const std::string &id) {
  plat::ControlSurface &s = Surface();
  m_linkedId = id;
  s.SetTitle(std::string(kCaption) + " - Linked ID " + id);
  for (int control : {kSymbol, kAccount, kBranch})
    s.Enable(control, false);
}

// ---- the field rules

void CStockOrderExtended::OnSideClicked() {
  plat::ControlSurface &s = Surface();
  // All qualifiers are locked first and only those that fit the side are opened again. Going from
  // Sell with Plus to Buy gives the text BUY, since the Buy branch looks only at Minus, and the
  // locked Plus is then unchecked.
  for (int id : {kCover, kMinus, kPlus, kExempt})
    s.Enable(id, false);
  const bool free = m_parent == nullptr;
  if (Checked(kBuy)) {
    s.Enable(kCover, free);
    s.Enable(kMinus, free);
    m_sideText = Checked(kMinus) ? "BUY MINUS" : "BUY";
  } else if (Checked(kSell)) {
    s.Enable(kPlus, free);
    m_sideText = Checked(kPlus) ? "SL PLUS" : "SL";
  } else if (Checked(kShort)) {
    s.Enable(kExempt, free);
    m_sideText = Checked(kExempt) ? "SSHRT EXEMPT" : "SSHRT";
  }
  // A child's qualifiers are its parent's: disabled, but kept as set.
  if (free)
    for (int id : {kCover, kMinus, kPlus, kExempt})
      if (!s.IsEnabled(id))
        SetChecked(id, false);
  const bool sided = Checked(kBuy) || Checked(kSell) || Checked(kShort);
  // Moves on to the quantity and selects its whole text, so typing replaces it. Skipped while code
  // sets the side, or a reset would steal the focus.
  if (sided && m_settings.tabByDefault && !m_bProgrammatic) {
    s.SetFocus(kQuantity);
    s.SetSel(kQuantity, 0, -1);
  }
  // Has to follow the side text, which decides whether the locate fields are shown.
  UpdateLocateControls();
}

void CStockOrderExtended::OnSymbolChanged() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kSymbol);
  // While a list pick is being reported, the edit part can still hold the old text, so the
  // selected entry is preferred and the typed text is used only when nothing is selected.
  std::string symbol = chosen >= 0 ? s.GetItemText(kSymbol, chosen) : s.GetText(kSymbol);
  symbol = StockOrderExtendedTrimRight(symbol);
  m_symbol = symbol;
  // Dropping the old quote makes the next ShowQuote see a change, so a checked reference such as
  // Bid refills the price from the new symbol.
  m_quote.reset();
  if (!symbol.empty())
    m_roles.reads.Orders().accounts.SetCurrentSecurity(symbol);
  // Each symbol change brings its own default account until the user or a hot key has chosen one;
  // after that the choice is left alone.
  if (!m_bAccountChosen)
    s.SetText(kAccount, m_roles.reads.Orders().accounts.GetDefaultAccountForSymbol(symbol));
  ShowQuote();
  UpdateLocateControls();
}

// Runs on every timer tick and symbol change. Besides showing the quote it keeps the price field
// in step with the checked reference, but only when the quote differs from the last one.
void CStockOrderExtended::ShowQuote() {
  plat::ControlSurface &s = Surface();
  const std::optional<StockOrderExtendedQuote> quote =
      m_symbol.empty() ? std::nullopt : m_roles.reads.FindQuote(m_symbol);
  if (!quote) {
    s.SetText(kQuote, "");
    s.Show(kTick, false);
    m_quote.reset();
    return;
  }
  s.Show(kTick, true);
  // Tick 0 shows a plus and 1 a minus; any other value shows a blank.
  s.SetText(kTick, quote->tick == 0 ? "+" : quote->tick == 1 ? "-" : " ");
  s.SetText(kQuote, quote->line);
  s.SetTextColor(kQuote, quote->netChange > 0   ? plat::ColorRef{0xFF0000}
                         : quote->netChange < 0 ? plat::ColorRef{0x0000FF}
                                                : plat::ColorRef{0});
  const bool changed = m_quote != quote;
  // Stored before the loop below, because OnReferenceClicked takes its price from m_quote and
  // would otherwise write the previous one.
  m_quote = quote;
  // A pegged ticket keeps its price field as it is. An unchanged quote needs no rewrite either.
  if (!changed || Checked(kPeg))
    return;
  for (int id : {kLast, kBid, kAsk, kMidpoint})
    if (Checked(id)) {
      OnReferenceClicked(id);
      break;
    }
}

// Handles typing only. Typing mkt checks Market, and OnPriceTypeClicked then rewrites the field as
// MKT; m_bInPriceChange keeps that rewrite from starting the whole round again.
void CStockOrderExtended::OnPriceChanged() {
  if (m_bProgrammatic || m_bInPriceChange)
    return;
  m_bInPriceChange = true;
  CheckPriceTypeOf(Surface().GetText(kPrice));
  OnPriceTypeClicked();
  m_bInPriceChange = false;
}

// Case and surrounding spaces do not matter, but the words must match exactly. Everything else, an
// empty field included, counts as an entered price, so exactly one of the three boxes ends up
// checked.
void CStockOrderExtended::CheckPriceTypeOf(const std::string &text) {
  const std::string price = UpperCopy(TrimmedCopy(text));
  SetChecked(kMarket, price == "MKT");
  SetChecked(kMarketOnClose, price == "MKT CLO");
  SetChecked(kEntered, price != "MKT" && price != "MKT CLO");
}

void CStockOrderExtended::OnPriceTypeClicked() {
  const std::string price = StockOrderExtendedTrimRight(Surface().GetText(kPrice));
  if (Checked(kEntered)) {
    // Switching back to an entered price removes a market word left in the field; a normal price
    // is kept.
    if (price.find("MKT") != std::string::npos)
      SetPriceField("");
  } else if (Checked(kMarket)) {
    SetPriceField("MKT");
  } else if (Checked(kMarketOnClose)) {
    SetPriceField("MKT CLO");
  }
  const bool typed = Checked(kEntered) || Checked(kMarket) || Checked(kMarketOnClose);
  // A price type and a price reference exclude each other, except under a peg, where Bid, Ask or
  // Midpoint may stay next to Entered or Market.
  if (typed && !Checked(kPeg))
    for (int id : {kLast, kBid, kAsk, kMidpoint})
      SetChecked(id, false);
  UpdateDirectionControls();
  UpdatePegControl();
}

// Copies the chosen side of the quote into the price. A missing last, bid or ask empties the
// field, while a midpoint without both sides leaves it as it was. A bid of 10.00 and an ask of
// 10.04 give 10.02. Under a peg the bid, ask and midpoint are not written.
void CStockOrderExtended::OnReferenceClicked(int id) {
  const bool peg = Checked(kPeg);
  const auto price = [](const std::optional<double> &value) {
    return value ? dov::FormatPriceText(*value) : std::string();
  };
  if (id == kLast) {
    SetPriceField(m_quote ? price(m_quote->last) : std::string());
  } else if (id == kBid || id == kAsk) {
    if (!peg)
      SetPriceField(m_quote ? price(id == kBid ? m_quote->bid : m_quote->ask) : std::string());
  } else if (id == kMidpoint && !peg && m_quote && m_quote->bid && m_quote->ask) {
    // The midpoint of the national best bid and offer.
    SetPriceField(dov::FormatPriceText((*m_quote->bid + *m_quote->ask) / 2));
  }
  // The type boxes must be clear before the call below, which would otherwise see a checked type
  // and remove the reference just chosen.
  if (id == kLast || !peg)
    for (int type : {kEntered, kMarket, kMarketOnClose})
      SetChecked(type, false);
  OnPriceTypeClicked();
}

void CStockOrderExtended::OnPegClicked() {
  plat::ControlSurface &s = Surface();
  if (Checked(kPeg)) {
    // Last cannot be pegged to, so it is locked and cleared. The ampersand marks a label's
    // keyboard shortcut: Last gives its own up while locked, and Bid has one only during a peg.
    s.Enable(kLast, false);
    s.SetText(kLast, "Last");
    s.SetText(kBid, "B&id");
    SetChecked(kLast, false);
    if (Checked(kMarketOnClose)) {
      SetChecked(kMarketOnClose, false);
      SetPriceField("");
    }
  } else {
    s.Enable(kLast, true);
    s.SetText(kLast, "&Last");
    s.SetText(kBid, "Bid");
  }
  OnPriceTypeClicked();
  OnDirectionChanged();
}

// Pegging is offered only for an entered or market price on a destination ending in MASTER. Losing
// either condition removes a peg already set. OnPegClicked leads back here through
// OnPriceTypeClicked, and m_bInPeg ends that loop.
void CStockOrderExtended::UpdatePegControl() {
  if (m_bInPeg)
    return;
  m_bInPeg = true;
  const bool usable = (Checked(kEntered) || Checked(kMarket)) && GetResolvedRoute().ends_with("MASTER");
  Surface().Enable(kPeg, usable);
  if (!usable && Checked(kPeg)) {
    SetChecked(kPeg, false);
    OnPegClicked();
  }
  m_bInPeg = false;
}

void CStockOrderExtended::UpdateDirectionControls() {
  plat::ControlSurface &s = Surface();
  // An offset only makes sense against a reference or a peg. Without one the direction returns to
  // its blank entry and OnDirectionChanged empties both offsets, so no old offset can be sent.
  const bool referenced = Checked(kLast) || Checked(kBid) || Checked(kAsk) || Checked(kMidpoint) || Checked(kPeg);
  if (referenced) {
    s.Enable(kDirection, true);
    if (Checked(kPeg)) {
      s.SetText(kPercent, "0.00");
      s.Enable(kPercent, false);
    } else {
      s.Enable(kPercent, true);
    }
    return;
  }
  s.SetCurSel(kDirection, 0);
  s.Enable(kDirection, false);
  OnDirectionChanged();
}

void CStockOrderExtended::OnDirectionChanged() {
  plat::ControlSurface &s = Surface();
  // Position 0 is the blank entry, so both no selection and the blank count as no direction, and
  // the offsets are then emptied and locked.
  const bool chosen = !TrimmedCopy(s.GetText(kDirection)).empty() && s.GetCurSel(kDirection) > 0;
  s.Enable(kCents, chosen);
  s.Enable(kPercent, chosen);
  if (!chosen) {
    s.SetText(kCents, "");
    s.SetText(kPercent, "0.00");
  }
  // A peg takes its offset in cents only, so the percentage is held at 0.00 even with a direction
  // chosen.
  if (Checked(kPeg)) {
    s.SetText(kPercent, "0.00");
    s.Enable(kPercent, false);
  }
}

// Cents and percent exclude each other: a readable cents value other than 0 puts percent back to
// 0.00. Zero, empty or unreadable text leaves percent alone. The flag stops that write from
// running OnPercentChanged, and every way out must clear it.
void CStockOrderExtended::OnCentsChanged() {
  if (m_bInOffset)
    return;
  m_bInOffset = true;
  const std::string cents = TrimmedCopy(Surface().GetText(kCents));
  if (cents.empty()) {
    m_bInOffset = false;
    return;
  }
  const auto read = dov::ReadInt32(cents, "cents offset");
  if (read && *read != 0)
    Surface().SetText(kPercent, "0.00");
  m_bInOffset = false;
}

// The mirror of OnCentsChanged, except that the cents field is emptied while percent rests at
// 0.00. Typing 1.5 here removes 10 cents; typing 0 does not.
void CStockOrderExtended::OnPercentChanged() {
  if (m_bInOffset)
    return;
  m_bInOffset = true;
  const std::string percent = TrimmedCopy(Surface().GetText(kPercent));
  if (percent.empty()) {
    m_bInOffset = false;
    return;
  }
  const auto read = dov::ReadPrice(percent, "percent offset");
  if (read && *read != 0)
    Surface().SetText(kCents, "");
  m_bInOffset = false;
}

// Turning discretion off also empties its two fields, so amounts typed earlier cannot be sent with
// a later order.
void CStockOrderExtended::OnDiscretionClicked() {
  plat::ControlSurface &s = Surface();
  const bool on = Checked(kDiscretion);
  s.Enable(kDiscretionCents, on);
  s.Enable(kDiscretionQuantity, on);
  if (!on) {
    s.SetText(kDiscretionCents, "");
    s.SetText(kDiscretionQuantity, "");
  }
}

// Resolves the selected entry, not typed text, for the current symbol, so the answer can change
// with either. It is empty when nothing is selected, and the route tests then all see an empty
// destination.
std::string CStockOrderExtended::GetResolvedRoute() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kRoute);
  const std::string route = chosen >= 0 ? s.GetItemText(kRoute, chosen) : std::string();
  return route.empty() ? std::string() : m_roles.sends.ResolveRoute(route, m_symbol, false, false);
}

// Applies all rules that hang on the resolved destination. The order matters: the booth is settled
// before No Route Away, which reads it, and both before the cross fields, which read No Route
// Away.
void CStockOrderExtended::OnRouteChanged() {
  plat::ControlSurface &s = Surface();
  const std::string destination = GetResolvedRoute();
  if (destination.ends_with("MASTER")) {
    for (int id : {kMaxShow, kMinQuantity}) {
      s.SetText(id, "");
      s.Enable(id, false);
    }
    SetChecked(kDiscretion, false);
    // A MASTER destination takes no show size, minimum quantity or discretion. The discretion
    // amounts themselves are emptied by the OnDiscretionClicked further down.
    s.Enable(kDiscretion, false);
  } else {
    s.Enable(kMaxShow, IsElectronicRoute(destination));
    s.Enable(kMinQuantity, m_roles.reads.RouteSupportsMinQuantity(destination));
    s.Enable(kDiscretion, true);
  }
  if (IsAmexRoute(destination)) {
    s.Enable(kCashClose, true);
  } else {
    SetChecked(kCashClose, false);
    s.Enable(kCashClose, false);
  }
  // Ping destinations are fixed to IOC. The field is locked only by this rule, so finding it
  // locked on another route means a Ping route was just left; only then is DAY put back, and a
  // time the user picked survives other route changes.
  if (destination.starts_with("Ping-")) {
    s.SelectString(kTif, "IOC");
    s.Enable(kTif, false);
  } else if (!s.IsEnabled(kTif)) {
    s.SelectString(kTif, "DAY");
    s.Enable(kTif, true);
  }
  const bool notHeld = StockOrderExtendedNotHeldRoute(destination);
  // On a listed destination the box is open and starts unchecked; elsewhere it shows checked but
  // locked. ReadForm counts it only when it is open, so the locked check mark is never sent.
  SetChecked(kNotHeld, !notHeld);
  s.Enable(kNotHeld, notHeld);
  UpdateBoothControl();
  UpdateNoRouteAwayControl();
  UpdateNasdaqCrossControls();
  OnDiscretionClicked();
  UpdatePegControl();
  // The time in force may have been set by code above, so its handler is run here to bring the
  // label, Do Not Reduce and the booth into line.
  OnTimeInForceChanged();
  UpdateAlgorithmLists();
}

// The booth needs the setting, an NYSE or AMEX route and a time in force that does not start with
// GT. The default check is applied only while m_bBoothAuto is on; OnBoothClicked turns it off when
// the user unchecks the box, and a spell without a usable booth turns it on again.
void CStockOrderExtended::UpdateBoothControl() {
  plat::ControlSurface &s = Surface();
  const OrderEntrySettings &settings = m_roles.reads.Orders().accounts.Settings();
  const bool usable =
      settings.boothRouting && IsNyseOrAmexRoute(GetResolvedRoute()) && !UpperCopy(s.GetText(kTif)).starts_with("GT");
  if (usable) {
    s.Enable(kBooth, true);
    if (settings.defaultToBooth && m_bBoothAuto && !Checked(kBooth)) {
      SetChecked(kBooth, true);
      OnBoothClicked();
    }
    return;
  }
  SetChecked(kBooth, false);
  s.Enable(kBooth, false);
  m_bBoothAuto = true;
}

// Works like the booth rule: leaving the exchange routes clears the box and allows the default
// again. The default also gives way to a checked booth, since the two exclude each other.
void CStockOrderExtended::UpdateNoRouteAwayControl() {
  plat::ControlSurface &s = Surface();
  const std::string destination = GetResolvedRoute();
  if (!IsExchangeRoute(destination)) {
    SetChecked(kNoRouteAway, false);
    s.Enable(kNoRouteAway, false);
    m_bNoRouteAwayAuto = true;
    return;
  }
  s.Enable(kNoRouteAway, true);
  if (m_roles.reads.Orders().accounts.Settings().routeAwayByDefault && m_bNoRouteAwayAuto && !Checked(kBooth) &&
      !Checked(kNoRouteAway)) {
    SetChecked(kNoRouteAway, true);
    OnNoRouteAwayClicked();
  }
  // Destinations ending in CHX always go without routing away, so the box is checked and locked
  // whatever the setting or the user's earlier choice, and the handler then unchecks the booth.
  if (destination.ends_with("CHX")) {
    SetChecked(kNoRouteAway, true);
    s.Enable(kNoRouteAway, false);
    OnNoRouteAwayClicked();
  }
}

// Checking the booth unchecks No Route Away. Whichever of the two is unchecked afterwards also
// loses its automatic default, so the next route update does not check it again against the user's
// choice.
void CStockOrderExtended::OnBoothClicked() {
  if (Checked(kBooth))
    SetChecked(kNoRouteAway, false);
  if (!Checked(kBooth))
    m_bBoothAuto = false;
  if (!Checked(kNoRouteAway))
    m_bNoRouteAwayAuto = false;
  UpdateNasdaqCrossControls();
}

// The same exclusion from the other side: checking this box removes the booth and ends the booth's
// automatic default.
void CStockOrderExtended::OnNoRouteAwayClicked() {
  if (Checked(kNoRouteAway))
    SetChecked(kBooth, false);
  if (!Checked(kNoRouteAway))
    m_bNoRouteAwayAuto = false;
  if (!Checked(kBooth))
    m_bBoothAuto = false;
  UpdateNasdaqCrossControls();
}

// The cross is open only for destinations ending in SOES or DATK, and the onward route also needs
// No Route Away unchecked. A locked list goes back to its blank entry, which ReadForm turns into
// empty text.
void CStockOrderExtended::UpdateNasdaqCrossControls() {
  plat::ControlSurface &s = Surface();
  const std::string destination = GetResolvedRoute();
  const bool nasdaq = destination.ends_with("SOES") || destination.ends_with("DATK");
  s.Enable(kNasdaqCross, nasdaq);
  s.Enable(kNasdaqCrossLabel, nasdaq);
  const bool route = nasdaq && !Checked(kNoRouteAway);
  s.Enable(kNasdaqRoute, route);
  s.Enable(kNasdaqRouteLabel, route);
  if (!nasdaq)
    s.SetCurSel(kNasdaqCross, 0);
  if (!route)
    s.SetCurSel(kNasdaqRoute, 0);
}

void CStockOrderExtended::OnTimeInForceChanged() {
  plat::ControlSurface &s = Surface();
  const std::string tif = s.GetText(kTif);
  s.SetText(kTifLabel, GetTifEntryDescription(tif.c_str()));
  // GTC forces Do Not Reduce on and locks it. Finding the box locked under another time in force
  // means GTC was left, so it is cleared and opened; a box the user checked is open and stays as
  // it is. A child's box is locked for good, so both branches pass it by.
  if (tif == "GTC") {
    if (s.IsEnabled(kDnr)) {
      SetChecked(kDnr, true);
      s.Enable(kDnr, false);
    }
  } else if (!s.IsEnabled(kDnr) && !m_parent) {
    SetChecked(kDnr, false);
    s.Enable(kDnr, true);
  }
  // The booth is closed to times in force starting with GT, so it is checked again after each
  // change.
  UpdateBoothControl();
}

// The number of days belongs to SELLER alone; for any other settlement it is emptied so that an
// old number is not sent.
void CStockOrderExtended::OnSettlementChanged() {
  plat::ControlSurface &s = Surface();
  const bool seller = UpperCopy(s.GetText(kSettlement)) == "SELLER";
  s.Enable(kDays, seller);
  if (!seller)
    s.SetText(kDays, "");
}

void CStockOrderExtended::OnAccountEdited() {
  // From here on symbol changes no longer replace the account. Only the reset of a ticket that is
  // not linked takes this back.
  m_bAccountChosen = true;
  UpdateLocateControls();
}

void CStockOrderExtended::OnAccountSelected() {
  m_bAccountChosen = true;
  UpdateLocateControls();
}

void CStockOrderExtended::UpdateLocateControls() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kAccount);
  const std::string account =
      StockOrderExtendedTrimRight(chosen >= 0 ? s.GetItemText(kAccount, chosen) : s.GetText(kAccount));
  const OrderEntryRoles orders = m_roles.reads.Orders();
  // The locate fields appear for either short side, exempt or not, when the account locates for
  // itself.
  const bool locating =
      m_sideText.find("SSHRT") != std::string::npos && !account.empty() && orders.accounts.IsSelfLocating(account);
  if (locating) {
    // This method runs on every account edit and symbol change, so fields already showing are left
    // alone; filling them again would wipe the code the user entered.
    if (s.IsVisible(kLocated))
      return;
    s.Show(kLocated, true);
    SetChecked(kLocated, orders.accounts.Settings().defaultToLocated);
    s.Show(kLocateLabel, true);
    s.Show(kLocateCode, true);
    s.ResetContent(kLocateCode);
    // The locates arrive as one text with bars between them: B7|A3 is listed as A3, then B7.
    std::vector<std::string> codes = SplitText(m_roles.sends.UserLocates(), "|", true);
    std::sort(codes.begin(), codes.end());
    for (const std::string &code : codes)
      s.AddString(kLocateCode, code);
    return;
  }
  // Hiding also clears, so a later short order starts from the default and not from an old locate.
  s.Show(kLocated, false);
  SetChecked(kLocated, false);
  s.Show(kLocateLabel, false);
  s.Show(kLocateCode, false);
  s.ResetContent(kLocateCode);
  s.SetText(kLocateCode, "");
}

void CStockOrderExtended::UpdateAlgorithmLists() {
  if (m_bInAlgorithms)
    return;
  m_bInAlgorithms = true;
  plat::ControlSurface &s = Surface();
  const std::string destination = GetResolvedRoute();
  // The algorithm fields open for foreign exchanges and for the few destinations named here; names
  // ending in INSTUK count too.
  const bool algorithmic = m_roles.reads.Orders().routes.IsForeignExchange(destination) || destination == "DARK1" ||
                           destination == "CSCROSS" || destination == "LIQUID" || destination.ends_with("INSTUK");
  // The panel is switched only when its state really changes, so moving between two algorithmic
  // routes does not reset what was entered.
  if (algorithmic != s.IsEnabled(kAlgorithm)) {
    OpenTicketAlgorithmPanel(s, algorithmic, "0.00");
  }
  if (algorithmic) {
    const TicketAlgorithmLists &lists = TicketAlgorithmListsFor(destination);
    // The marker entry tells whether the list already belongs to this destination. If it does, the
    // lists are not refilled and the user's selection survives.
    bool held = false;
    for (int i = 0; i < s.GetCount(kAlgorithm) && !held; ++i)
      held = s.GetItemText(kAlgorithm, i) == lists.marker;
    if (!held) {
      FillList(kAlgorithm, lists.algorithms);
      FillList(kAggressiveness, lists.aggressiveness);
      // These destinations take an algorithm but none of the finer fields, so those are locked and
      // set to neutral values. The two time handlers are called by hand because clearing the boxes
      // in code does not run them.
      if (destination.ends_with("INSTUK")) {
        for (int id : {kStartTime, kEndTime, kMinVolume, kAggressiveness, kTrigger})
          s.Enable(id, false);
        s.SetCurSel(kAggressiveness, 0);
        SetChecked(kStartTime, false);
        SetChecked(kEndTime, false);
        s.SetText(kMinVolume, "0");
        s.SetText(kTrigger, "0.00");
        OnStartTimeClicked();
        OnEndTimeClicked();
      }
    }
  }
  m_bInAlgorithms = false;
}

void CStockOrderExtended::OnStartTimeClicked() { FollowTicketAlgorithmStart(Surface()); }

void CStockOrderExtended::OnEndTimeClicked() { FollowTicketAlgorithmEnd(Surface()); }

// ---- sending

std::optional<int32_t> CStockOrderExtended::PickerTime(int check, int picker) const {
  // Gives no time when the box is unchecked or the picker has none. Otherwise the digits are
  // packed as hours, minutes and seconds: 9:30:15 becomes 93015 and 16:00:00 becomes 160000.
  plat::SystemTime time;
  if (!Checked(check) || !Surface().GetDateTime(picker, time))
    return std::nullopt;
  return int32_t{time.wHour} * 10000 + int32_t{time.wMinute} * 100 + int32_t{time.wSecond};
}

// Takes one snapshot of the controls, so the checks and questions of a send work on fixed values.
// Several hidden or locked fields are read as empty or off, whatever text they still hold.
StockOrderExtendedForm CStockOrderExtended::ReadForm() {
  plat::ControlSurface &s = Surface();
  StockOrderExtendedForm form;
  form.description = s.IsVisible(kDescription) ? s.GetText(kDescription) : std::string();
  form.located = s.IsVisible(kLocated) && Checked(kLocated);
  form.locateCode = s.IsVisible(kLocateCode) ? s.GetText(kLocateCode) : std::string();
  form.sideText = m_sideText;
  form.timeInForce = s.GetText(kTif);
  form.branch = s.GetText(kBranch);
  form.quantityText = s.GetText(kQuantity);
  form.basketId = s.GetText(kBasket);
  const int route = s.GetCurSel(kRoute);
  form.routeText = route >= 0 ? s.GetItemText(kRoute, route) : std::string();
  form.symbol = m_symbol;
  form.peg = Checked(kPeg);
  form.reference = Checked(kLast)       ? ExtendedPriceReference::kLast
                   : Checked(kBid)      ? ExtendedPriceReference::kBid
                   : Checked(kAsk)      ? ExtendedPriceReference::kAsk
                   : Checked(kMidpoint) ? ExtendedPriceReference::kMidpoint
                                        : ExtendedPriceReference::kNone;
  form.priceType = Checked(kEntered)         ? ExtendedPriceType::kEntered
                   : Checked(kMarket)        ? ExtendedPriceType::kMarket
                   : Checked(kMarketOnClose) ? ExtendedPriceType::kMarketOnClose
                                             : ExtendedPriceType::kNone;
  form.priceText = s.GetText(kPrice);
  form.booth = Checked(kBooth);
  form.upDownMode = m_settings.upDownMode;
  const int direction = s.GetCurSel(kDirection);
  // Aggressiveness mode lists DEFAULT first: it adds no offset.
  form.direction = m_settings.upDownMode ? std::max(direction, 0) : std::max(direction - 1, 0);
  form.centsText = s.GetText(kCents);
  form.percentText = s.GetText(kPercent);
  form.discretion = Checked(kDiscretion);
  form.discretionCents = s.GetText(kDiscretionCents);
  form.discretionQuantity = s.GetText(kDiscretionQuantity);
  const int account = s.GetCurSel(kAccount);
  form.account = s.GetText(kAccount);
  // Falls back to the selected entry when the edit part is empty.
  if (form.account.empty() && account >= 0)
    form.account = s.GetItemText(kAccount, account);
  form.settlement = std::max(s.GetCurSel(kSettlement), 0);
  form.daysText = s.GetText(kDays);
  form.maxShowText = s.IsEnabled(kMaxShow) ? s.GetText(kMaxShow) : std::string();
  form.minQuantityText = s.IsEnabled(kMinQuantity) ? s.GetText(kMinQuantity) : std::string();
  form.allOrNone = Checked(kAon);
  form.noRouteAway = Checked(kNoRouteAway);
  form.cover = Checked(kCover);
  form.notHeld = Checked(kNotHeld) && s.IsEnabled(kNotHeld);
  form.tryToStop = Checked(kTryToStop);
  form.cashClose = Checked(kCashClose);
  form.nasdaqCross = s.GetCurSel(kNasdaqCross) > 0 ? s.GetText(kNasdaqCross) : std::string();
  form.nasdaqRoute = s.GetCurSel(kNasdaqRoute) > 0 ? s.GetText(kNasdaqRoute) : std::string();
  form.doNotReduce = Checked(kDnr);
  form.competingMarketMaker = Checked(kCmm);
  // When the panel is closed the form keeps its initial algorithm values, and nothing left in
  // those fields is read.
  if (s.IsEnabled(kAlgorithm)) {
    form.algorithms.algorithm = std::max(s.GetCurSel(kAlgorithm), 0);
    form.algorithms.aggressiveness = std::max(s.GetCurSel(kAggressiveness), 0);
    form.algorithms.minVolumeText = s.GetText(kMinVolume);
    form.algorithms.maxVolumeText = s.GetText(kMaxVolume);
    form.algorithms.triggerText = s.GetText(kTrigger);
    form.algorithms.startTime = PickerTime(kStartTime, kStartPicker);
    form.algorithms.endTime = PickerTime(kEndTime, kEndPicker);
    form.algorithms.nextDay = Checked(kNextDay);
  }
  form.extraTags = s.IsVisible(kExtraTags) ? s.GetText(kExtraTags) : std::string();
  form.keep = Checked(kKeep);
  return form;
}

void CStockOrderExtended::ShowRefusal(const StockTicketRefusal &refusal) {
  if (refusal.box == StockTicketBox::kError)
    MessageBox(refusal.text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  else if (refusal.box == StockTicketBox::kMinQuantity)
    MessageBox(refusal.text, "Inavlid Input", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  else
    MessageBox(refusal.text, "QEL", plat::kMbOk);
  // Done after the message, so the user lands on the field to correct once the box is closed. A
  // focus of 0 names no field and leaves the focus alone.
  if (refusal.focus)
    Surface().SetFocus(refusal.focus);
}

// Reads the form, has it checked and sent, then shows the outcome. A successful send can close the
// window, and an auto-deleted ticket is then gone, so callers must use only the returned value
// afterwards.
StockOrderExtendedEnd CStockOrderExtended::OnSend() {
  // A second Send while the questions of the first are open sends nothing.
  if (m_bSending)
    return StockOrderExtendedEnd::kCancelled;
  plat::ControlSurface &s = Surface();
  // Send can be reached before the symbol field loses focus, so the symbol is taken over here;
  // otherwise the form could carry the previous one.
  OnSymbolChanged();
  m_bSending = true;
  const StockOrderExtendedForm form = ReadForm();
  bool known = false;
  for (int i = 0; i < s.GetCount(kSymbol) && !known; ++i)
    known = s.GetItemText(kSymbol, i) == m_symbol;
  // Price changes made while the send is running must not be taken for typing, which would alter
  // the price type.
  m_bProgrammatic = true;
  const StockOrderExtendedResult result =
      SendStockOrderExtended(form, known, m_roles.reads.Orders(), m_roles.sends, m_parent);
  m_bProgrammatic = false;
  m_bSending = false;
  const StockOrderExtendedChecked &c = result.checked;
  // What the checks worked out stays in the fields, also after a refusal.
  if (!c.symbol.empty() && c.symbol != m_symbol) {
    s.SetText(kSymbol, c.symbol);
    m_symbol = c.symbol;
  }
  if (!c.priceText.empty())
    SetPriceField(c.priceText);
  if (result.refusal) {
    ShowRefusal(*result.refusal);
    return result.end;
  }
  if (result.end == StockOrderExtendedEnd::kCancelled)
    return result.end;
  if (!known && !m_parent)
    s.AddString(kSymbol, m_symbol);
  // Offers the rest of the parent as the next child's quantity, asked afresh after the send: if
  // 700 of 1,000 are left, the field shows 700. A negative answer shows 0.
  if (m_parent && result.end == StockOrderExtendedEnd::kSent)
    s.SetText(kQuantity, std::to_string(std::max<int64_t>(0, m_parent->AvailableQuantity())));
  // Comes last, because it destroys the window. The result is a local copy, so returning its end
  // afterwards touches no member.
  if (result.close)
    OnCancel();
  return result.end;
}

// The timer is stopped and the placement stored while the window still exists; after DestroyWindow
// neither would be possible.
void CStockOrderExtended::OnCancel() {
  KillTimer(kTimer);
  SavePlacement();
  DestroyWindow();
}

void CStockOrderExtended::OnTimer(uintptr_t timer) {
  if (timer == kTimer)
    ShowQuote();
}

// ---- the hot keys' operations

bool CStockOrderExtended::PreTranslateMessage(const plat::KeyMessage &message) {
  // The window may be gone once the keystroke ran: nothing of it after.
  if (TakeHotKeystroke(message, *this, [this](const std::string &name) { return m_roles.hotKeys.HotKeyKind(name); }))
    return true;
  return CDialogModel::PreTranslateMessage(message);
}

// 0 is buy, 1 sell and 2 short; any other number changes nothing. OnSideClicked then drops
// qualifiers that do not fit the new side.
void CStockOrderExtended::SetHotKeySide(int side) {
  if (side < 0 || side > 2)
    return;
  for (int id : {kBuy, kSell, kShort})
    SetChecked(id, false);
  SetChecked(side == 0 ? kBuy : side == 1 ? kSell : kShort, true);
  OnSideClicked();
}

void CStockOrderExtended::SetHotKeyQuantity(int quantity) { Surface().SetText(kQuantity, std::to_string(quantity)); }

// A negative number means the key does not set that field, so it keeps its text; 0 is a real value
// and is written.
void CStockOrderExtended::SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) {
  if (maxShow >= 0)
    Surface().SetText(kMaxShow, fmt::sprintf("%ld", long{maxShow}));
  if (minQuantity >= 0)
    Surface().SetText(kMinQuantity, fmt::sprintf("%ld", long{minQuantity}));
}

const Security *CStockOrderExtended::GetHotKeySecurity() {
  return m_symbol.empty() ? nullptr : m_roles.hotKeys.HotKeySecurity(m_symbol);
}

void CStockOrderExtended::SetHotKeyPrice(const std::string &price) {
  Surface().SetText(kPrice, price);
  // Cleared so that OnPriceChanged does not return at once. Without it a stored price of MKT would
  // be written while Entered stayed checked.
  m_bProgrammatic = false;
  OnPriceChanged();
}

void CStockOrderExtended::SetHotKeyRoute(const std::string &route) { SelectHotKeyRoute(Surface(), kRoute, route); }

// An account not yet in the list is added, so it can be selected like the others. It then counts
// as chosen, and a later symbol change does not replace it. An empty account changes nothing.
void CStockOrderExtended::SetHotKeyAccount(const std::string &account) {
  plat::ControlSurface &s = Surface();
  if (account.empty())
    return;
  bool present = false;
  for (int i = 0; i < s.GetCount(kAccount) && !present; ++i)
    present = s.GetItemText(kAccount, i) == account;
  if (!present)
    s.AddString(kAccount, account);
  s.SelectString(kAccount, account);
  s.SetText(kAccount, account);
  m_bAccountChosen = true;
  UpdateLocateControls();
}

void CStockOrderExtended::SetHotKeyTimeInForce(const std::string &tif) {
  if (!tif.empty())
    Surface().SelectString(kTif, tif);
}

void CStockOrderExtended::SetHotKeyCustomerExtra(const std::string &extra) {
  if (!extra.empty())
    Surface().SetText(kDescription, extra);
}

bool CStockOrderExtended::SendHotKeyOrder(const std::string &key) {
  return m_roles.hotKeys.SendHotKeyOrder(key, m_symbol);
}

void CStockOrderExtended::ShowHotKeyError(const std::string &text, const std::string &caption) {
  MessageBox(text, caption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// ---- the kind

void RegisterStockOrderExtendedWindow(WindowKinds &kinds) {
  // Registers how this window kind is opened: each opening makes a new ticket. The answer stays
  // empty when the context has no view or the window cannot be created, and says opened only after
  // the ticket is shown.
  kinds.Add(kStockOrderKind, {.open =
                                  [](WindowContext &context, const NoWindowRecord &) {
                                    auto *view = context.Find<StockOrderExtendedView>();
                                    if (!view)
                                      return WindowAnswer<>{};
                                    // Owned by its window once made; the runner deletes one
                                    // whose window cannot be made.
                                    auto *ticket =
                                        new CStockOrderExtended(context.services, StockOrderExtendedRoles::Of(*view));
                                    ticket->SetAutoDelete(true);
                                    if (!ticket->Create(0)) {
                                      BugOutLog(1, kStockOrderExtendedWindowSource, __LINE__,
                                                "CBarDoc::OnEnterNewOrder() Window creation failed");
                                      return WindowAnswer<>{};
                                    }
                                    ticket->ShowWindow(plat::kSwShowNormal);
                                    return WindowAnswer<>{.opened = true};
                                  },
                              .needs = NeedsViews<StockOrderExtendedView>()});
}

} // namespace qel
