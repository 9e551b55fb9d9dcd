/*
 * Runs the dialog in which a user defines or changes a two-legged arbitrage pair and saves it as a
 * template. The constructor builds m_pair, a private working copy, and the control handlers write
 * entries into it, after which most recalculate the spread and refresh the description line.
 * Incoming quote messages just set flags per leg, and the timer applies them. Filling from a
 * stored template replays the same handlers, so the order of those calls matters. Save reads the
 * raw control texts, has them validated and stored through callbacks on this window, then closes
 * it; Cancel drops the copy.
 */
#include "app/tools/windows/ArbitrageTemplate.h"

#include <cmath>
#include <fmt/printf.h>
#include <utility>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Source name passed to BugOutLog with each refused entry, so the log lines of this window can be
// found together.
constexpr const char *kArbTemplateWindowSource = "ArbitrageTemplate";
// Legs are numbered from 1, which lets 3 - leg name the other one. Arrays held per leg are indexed
// with leg - 1.
constexpr int kArbTemplateLegs[] = {1, 2};
// These texts are turned into price type codes by GetPriceTypeCode, and "Midpoint" is also
// selected by name further down. A changed wording here has to be matched in those places.
constexpr const char *kArbTemplateRateTypes[] = {"Bid", "Ask", "Midpoint", "Fixed", "None"};
// The position in this list is the value stored in m_roundingForOBOA: 1 is no rounding, 2 up, 3
// down and 4 up/down. The blank entry at 0 means nothing chosen. Reordering the list would change
// the meaning of templates already saved.
constexpr const char *kArbTemplateRoundings[] = {"", "no rounding", "up", "down", "up/down"};
// General captions of the two one-side-first choices. UpdateEntryTypeCaptions replaces them with
// captions naming a symbol when both legs are on the same side, and puts them back otherwise.
constexpr const char *kArbTemplateBidFirst = "Bid First, but Cxl if Arb Goes Out-of-the-Money";
constexpr const char *kArbTemplateOfferFirst = "Offer First, but Cxl if Arb Goes Out-of-the-Money";
// Pairs separated by '|', each written as three letters, a slash and three letters.
// FillForcedCurrencyList cuts them at fixed positions, so an entry of another shape would give a
// wrong currency name.
constexpr const char *kArbTemplateCurrencyPairs =
    "EUR/USD|USD/CAD|USD/JPY|AUD/USD|GBP/USD|EUR/GBP|EUR/JPY|GBP/AUD|AUD/JPY|AUD/CAD|AUD/CHF|AUD/NZD|CAD/JPY|CHF/"
    "JPY|EUR/AUD|EUR/CAD|EUR/CHF|EUR/DKK|EUR/NOK|EUR/NZD|EUR/PLN|EUR/SEK|GBP/CAD|GBP/CHF|GBP/DKK|GBP/JPY|GBP/NZD|"
    "GBP/SEK|NOK/SEK|NZD/JPY|NZD/USD|USD/CHF|USD/DKK|USD/HKD|USD/MXN|USD/NOK|USD/PLN|USD/SEK|USD/SGD|USD/TRY|USD/ZAR";

// Side codes are characters held in an integer, so '1' is compared and not the number 1. '1' is a
// plain buy and '3' a buy with the minus tick box. '2' is a plain sell, '4' a sell with plus tick,
// '5' a short sale and '6' an exempt short sale. The value 0 means no side yet and fails both
// tests.
bool ArbTemplateIsBuy(int32_t side) { return side == '1' || side == '3'; }
bool ArbTemplateIsSell(int32_t side) { return side == '2' || side == '4' || side == '5' || side == '6'; }

// The route rule of the route lists.
bool ArbTemplateOffersRoute(const std::string &name, const std::string &destination) {
  // A route is left out of the lists if its name is blank, if its name starts with "Ping-" or
  // "Spray-", or if its destination ends in "MASTER". The first two tests look at the name, the
  // last at the destination.
  return !name.empty() && !name.starts_with("Ping-") && !name.starts_with("Spray-") && !destination.ends_with("MASTER");
}

} // namespace

CArbitrageTemplate::CArbitrageTemplate(plat::WindowServices &services, PairTemplateView &view, std::string windowKey,
                                       const PairTemplateRequest &request)
    : CDovScrollDialog(services, Template()), m_view(view), m_windowKey(std::move(windowKey)), m_isNew(request.isNew),
      m_pairKey(request.pairKey) {
  // Without a pair collection m_pair stays null. The window can still be built in that state, and
  // the control handlers return early when they find no pair.
  ArbCollection *pairs = m_view.Pairs();
  if (pairs) {
    // A new template never looks for a live pair, even if the request carries a pair key.
    Arb *live = m_isNew || m_pairKey.empty() ? nullptr : pairs->FindByKey(m_pairKey);
    const ArbTemplateCollection *templates = m_view.Templates();
    const ArbTemplate *stored = templates ? templates->Find(m_windowKey) : nullptr;
    // The order sets which source wins: a new template starts blank, then a live pair is
    // preferred, then the pair handed over in the request, and the stored template comes last.
    // Each source is copied into a fresh Arb, so edits in the window do not write to the live pair
    // directly.
    if (m_isNew)
      m_pair = std::make_unique<Arb>(pairs);
    else if (live)
      m_pair = std::make_unique<Arb>(pairs, *live);
    else if (request.displayPair)
      m_pair = std::make_unique<Arb>(pairs, *request.displayPair);
    else if (stored)
      m_pair = std::make_unique<Arb>(pairs, stored);
    if (m_pair) {
      m_pair->m_windowKey = m_windowKey;
      // A working copy is never activated.
      m_pair->m_idle = 1;
    }
  }
  // Wiring is done whether or not a pair was built, which is why the handlers test m_pair
  // themselves.
  Wire();
}

CArbitrageTemplate::~CArbitrageTemplate() = default;

// Connects the controls shared by both legs to their handlers, then calls WireLeg for each leg.
// Radio buttons of one group share one handler, which reads the whole group again instead of being
// told which button was clicked.
void CArbitrageTemplate::Wire() {
  OnCommand(kSave, [this] { OnBnClickedButtonSave(); });
  OnCommand(kReset, [this] { OnBnClickedButtonReset(); });
  for (const int id : {kMinus, kDividedBy, kPlus, kMultipliedBy, kIgnoreSecond})
    OnCommand(id, [this] { OnOperator(); });
  for (const int id : {kLess, kLessEqual, kGreater, kGreaterEqual})
    OnCommand(id, [this] { OnComparison(); });
  OnCommand(
      kRequiredSpread, [this] { OnRequiredSpread(); }, plat::kEnChange);
  for (const int id : {kBothTogether, kBidFirst, kOfferFirst})
    OnCommand(id, [this] { OnEntryType(); });
  OnCommand(kLegUp, [this] { OnLegUp(); });
  OnCommand(
      kLegUpSeconds, [this] { OnLegUpSeconds(); }, plat::kEnChange);
  OnCommand(kImprove, [this] { OnImprove(); });
  OnCommand(
      kImproveList, [this] { OnImproveList(); }, plat::kCbnSelChange);
  OnCommand(kAlwaysBidOffer, [this] { OnAlwaysBidOffer(); });
  OnCommand(
      kAlwaysPercent, [this] { OnAlwaysPercent(); }, plat::kEnChange);
  OnCommand(kDoNotExecuteSecond, [this] { OnDoNotExecuteSecondSide(); });
  // The message carries the index of the changed security in the main list. The handler only marks
  // which legs are touched; the recalculation waits for OnTimer, so a burst of quotes costs one
  // refresh per tick.
  OnMessage(kMsgSecurityChanged, [this](plat::WParam wparam, plat::LParam) -> plat::LResult {
    OnSecurityPriceChange(static_cast<size_t>(wparam));
    return 0;
  });
  for (const int leg : kArbTemplateLegs)
    WireLeg(leg);
}

// Connects the controls of one leg. The lambdas capture the leg number by value because they run
// long after this call has returned, and they fetch the control ids again through Ids(leg).
void CArbitrageTemplate::WireLeg(int leg) {
  const ArbTemplateLegIds &ids = Ids(leg);
  OnCommand(
      ids.multiplier, [this, leg] { OnMultiplierChange(leg); }, plat::kEnChange);
  // The default percentage is worked out when the focus leaves the multiplier, not at each
  // keystroke. While "1.5" is being typed the box passes through "1", and a percentage based on
  // that would be shown and then replaced. The flag is set by OnMultiplierChange, so leaving the
  // box without a change keeps a percentage typed by hand.
  OnCommand(
      ids.multiplier,
      [this] {
        if (m_multiplierChanged)
          SetDefaultPercentage();
        m_multiplierChanged = false;
      },
      plat::kEnKillFocus);
  for (const int id : {ids.usedBid, ids.usedAsk, ids.usedLast})
    OnCommand(id, [this, leg] { OnPriceUsed(leg); });
  for (const int id : {ids.cashPlus, ids.cashMinus})
    OnCommand(id, [this, leg] { OnCash(leg); });
  OnCommand(
      ids.cash, [this, leg] { OnCash(leg); }, plat::kEnChange);
  // Going back to stock opens the symbol box for typing again and selects its text, so the next
  // key replaces an option symbol left there.
  OnCommand(ids.stock, [this, leg] {
    const ArbTemplateLegIds &own = Ids(leg);
    Enable(own.symbol, true);
    Surface().SetFocus(own.symbol);
    Surface().SetSel(own.symbol, 0, -1);
  });
  // An option symbol comes from the view's own entry step, so the box is locked once one is given.
  // If the user gives none, the leg falls back to stock with an empty symbol. ApplySymbol runs in
  // both cases and reads the box, so the text has to be set before it.
  OnCommand(ids.option, [this, leg] {
    const ArbTemplateLegIds &own = Ids(leg);
    const std::optional<std::string> symbol = m_view.EnterOptionSymbol(GetSafeHwnd());
    if (symbol) {
      Surface().SetText(own.symbol, *symbol);
      Enable(own.symbol, false);
    } else {
      Check(own.stock, true);
      Check(own.option, false);
      Enable(own.symbol, true);
      Surface().SetFocus(own.symbol);
      Surface().SetText(own.symbol, "");
    }
    ApplySymbol(leg);
  });
  OnCommand(
      ids.symbol, [this, leg] { ApplySymbol(leg); }, plat::kEnKillFocus);
  for (const int id : {ids.buy, ids.sell, ids.sellShort, ids.cover, ids.minusTick, ids.plusTick, ids.exempt})
    OnCommand(id, [this, leg, id] { OnLegSide(leg, id); });
  for (const int id :
       {ids.bidQuantity, ids.askQuantity, ids.fixed, ids.percentOrder, ids.percentSize, ids.sizeBid, ids.sizeAsk})
    OnCommand(id, [this, leg] { OnQuantityType(leg); });
  for (const int id : {ids.bidQuantityEdit, ids.askQuantityEdit, ids.fixedEdit, ids.percentOrderEdit,
                       ids.percentSizeEdit, ids.maxEdit})
    OnCommand(
        id, [this, leg, id] { OnQuantityEdit(leg, id); }, plat::kEnKillFocus);
  // Index 0 is the blank entry and -1 means no selection; neither is stored, so the leg keeps its
  // earlier rounding.
  OnCommand(
      ids.rounding,
      [this, leg] {
        const int selection = Surface().GetCurSel(Ids(leg).rounding);
        if (m_pair && selection >= 1 && selection <= 4)
          Item(leg).m_roundingForOBOA = selection;
      },
      plat::kCbnSelChange);
  for (const int id : {ids.market, ids.marketOnClose, ids.last, ids.bid, ids.ask, ids.midpoint})
    OnCommand(id, [this, leg] { OnPriceType(leg); });
  for (const int id : {ids.up, ids.down})
    OnCommand(id, [this, leg, id] { OnUpDown(leg, id); });
  for (const int id : {ids.cents, ids.percent})
    OnCommand(
        id, [this, leg] { OnModifierEdit(leg); }, plat::kEnKillFocus);
  OnCommand(
      ids.maxShow,
      [this, leg] {
        if (m_pair)
          (leg == 1 ? m_pair->m_maxShow1 : m_pair->m_maxShow2) = TrimmedCopy(Surface().GetText(Ids(leg).maxShow));
      },
      plat::kEnKillFocus);
  // Returning a nonzero value stops the spin control from moving its own position. The number
  // lives in the edit box, and OnMaxShowSpin computes it from the text there.
  OnNotify(ids.maxShowSpin, plat::kUdnDeltaPos, [this, leg](const plat::NotifyHeader &, plat::LParam lparam) {
    const auto *press = reinterpret_cast<const plat::NmUpDown *>(lparam);
    OnMaxShowSpin(leg, press ? press->delta : 0);
    return plat::LResult{1};
  });
  OnCommand(
      ids.route, [this, leg] { UpdateMaxShowForRoute(leg); }, plat::kCbnSelChange);
  OnCommand(
      ids.rateType, [this, leg] { OnFxRateType(leg); }, plat::kCbnSelChange);
  // The rate and modifier are read at each change, so the spread follows the typing, and once more
  // when the focus leaves the box.
  for (const int code : {plat::kEnChange, plat::kEnKillFocus}) {
    OnCommand(
        ids.rate, [this, leg] { OnFixedRate(leg); }, code);
    OnCommand(
        ids.modifier, [this, leg] { OnRateModifier(leg); }, code);
  }
  OnCommand(ids.autoFx, [this, leg] { OnAutoFx(leg); });
  for (const int id : {ids.spot, ids.tPlus3})
    OnCommand(id, [this, leg] { OnSettlement(leg); });
  OnCommand(ids.evaluateForeign, [this, leg] { OnEvaluateInForeignCurrency(leg); });
  OnCommand(
      ids.forcedCurrency, [this, leg] { OnForcedCurrency(leg); }, plat::kCbnSelChange);
}

// ---- small helpers

ArbItem &CArbitrageTemplate::Item(int leg) { return leg == 2 ? m_pair->m_item2 : m_pair->m_item1; }

bool CArbitrageTemplate::Checked(int id) { return Surface().GetCheck(id) == plat::kBstChecked; }

void CArbitrageTemplate::Check(int id, bool on) {
  Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
}

void CArbitrageTemplate::Enable(int id, bool on) { Surface().Enable(id, on); }

void CArbitrageTemplate::SetNumber(int id, double value) { Surface().SetText(id, dov::FormatPriceTrimmed4(value)); }

// Reads a number from a control. A blank box counts as 0, while unreadable text is logged and
// gives nullopt. Callers use the difference: on nullopt most of them keep the value the pair
// already has, so a half-typed entry does not wipe a good one.
std::optional<double> CArbitrageTemplate::TypedNumber(int id, const char *field) {
  const std::string text = TrimmedCopy(Surface().GetText(id));
  if (text.empty())
    return 0.0;
  const dov::NumberOr<double> read = dov::ReadPrice(text, field);
  if (!read) {
    BugOutLog(2, kArbTemplateWindowSource, __LINE__, "CArbitrageTemplate %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// ---- opening

bool CArbitrageTemplate::OnInitDialog() {
  // The base class sets the dialog up before any control is touched here.
  CDovScrollDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // The caption is kept because ApplySymbol passes it along when it asks for a security.
  m_caption = s.GetTitle().empty() ? std::string(kCaption) : s.GetTitle();
  plat::FontSpec bold{.face = "MS Sans Serif", .height = 8, .bold = true};
  for (const int id : {int(kEvaluationGroup), kLeg1.group, kLeg2.group, int(kDescriptionLine)})
    s.SetFont(id, bold);
  plat::FontSpec large{.face = "Arial", .height = 36};
  for (const int leg : kArbTemplateLegs)
    for (const int id : {Ids(leg).open, Ids(leg).close})
      s.SetFont(id, large);
  const std::vector<std::string> customers = m_view.CustomerChoices();
  // The lists must be filled before a template is shown. FillFromTemplate and
  // SetNewTemplateDefaults select entries by text or by index, and a selection in an empty list
  // finds nothing.
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    s.ResetContent(ids.account);
    for (const std::string &customer : customers)
      s.AddString(ids.account, customer);
    FillRoutes(leg, false);
    s.ResetContent(ids.rateType);
    for (const char *type : kArbTemplateRateTypes)
      s.AddString(ids.rateType, type);
    s.ResetContent(ids.rounding);
    for (const char *rounding : kArbTemplateRoundings)
      s.AddString(ids.rounding, rounding);
  }
  s.ResetContent(kImproveList);
  // OnImproveList recognizes these two entries by the pieces "one " and "max" in their text, so a
  // new wording has to keep those pieces or change that method too.
  s.AddString(kImproveList, "one cent");
  s.AddString(kImproveList, "maximum allowed increment");
  const ArbTemplateCollection *templates = m_view.Templates();
  const ArbTemplate *stored = templates && !m_isNew ? templates->Find(m_windowKey) : nullptr;
  // FillFromTemplate writes into the working pair without testing it, so the test is made here.
  // With no pair or no stored template the window starts from defaults.
  if (m_pair && stored)
    FillFromTemplate(*stored);
  else
    SetNewTemplateDefaults();
  // Opening already showed the legs' securities: the first tick has nothing
  // marked to catch up.
  SetTimer(kTimer, 1000);
  return true;
}

// Rebuilds the route list for stocks or options and tries to keep the current choice. The text has
// to be read before ResetContent empties the list; a blank one falls back to "DEFAULT".
void CArbitrageTemplate::FillRoutes(int leg, bool option) {
  plat::ControlSurface &s = Surface();
  const int id = Ids(leg).route;
  std::string kept = s.GetText(id);
  if (kept.empty())
    kept = "DEFAULT";
  s.ResetContent(id);
  for (const auto &[name, destination] : option ? m_view.OptionRoutes() : m_view.StockRoutes())
    if (ArbTemplateOffersRoute(name, destination))
      s.AddString(id, name);
  s.SelectString(id, kept);
}

// Puts the starting values into the controls and, when there is a pair, into the pair. The first
// part works without a pair, so the window still looks complete then.
void CArbitrageTemplate::SetNewTemplateDefaults() {
  plat::ControlSurface &s = Surface();
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    Check(ids.stock, true);
    s.SetText(ids.multiplier, "1");
    s.SetText(ids.cash, "0");
    Check(ids.cashPlus, true);
    s.SetText(ids.account, m_view.DefaultCustomer());
    s.SetText(ids.maxShow, GetDefaultMaxShowQuantity());
    s.SelectString(ids.route, "DEFAULT");
  }
  // With all three entry types unchecked, OnEntryType stores 0, meaning the user has yet to choose
  // one.
  for (const int id : {kBothTogether, kBidFirst, kOfferFirst})
    Check(id, false);
  OnEntryType();
  if (!m_pair)
    return;
  // The max show handler copies the text to the pair only when the focus leaves the box. Defaults
  // written by code are therefore copied here by hand.
  m_pair->m_maxShow1 = s.GetText(kLeg1.maxShow);
  m_pair->m_maxShow2 = s.GetText(kLeg2.maxShow);
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    // With an empty symbol box this takes the short path of ApplySymbol, which shows the "Symbol
    // 1" and "Symbol 2" placeholders and a spread of 0.
    ApplySymbol(leg);
    Enable(ids.rateType, false);
    OnFxRateType(leg);
    for (const int id : {ids.autoFx, ids.spot, ids.tPlus3}) {
      Enable(id, false);
      Check(id, false);
    }
    (leg == 1 ? m_pair->m_fxRateSymbol1 : m_pair->m_fxRateSymbol2) = TypedNumber(ids.rate, "fixed rate").value_or(0);
  }
  RecalculateAndShow();
}

// Restores the symbol of one leg and then its currency settings. ApplySymbol comes first because
// it leads to ApplyLegSecurity, which may clear or preset the currency controls; values restored
// earlier would be lost.
void CArbitrageTemplate::FillLegCurrency(int leg, const ArbTemplate &stored) {
  plat::ControlSurface &s = Surface();
  const ArbTemplateLegIds &ids = Ids(leg);
  const ArbTemplateItem &item = leg == 1 ? stored.m_item1 : stored.m_item2;
  s.SetText(ids.symbol, item.m_symbol);
  Check(ids.option, item.m_isOption != 0);
  Check(ids.stock, item.m_isOption == 0);
  Enable(ids.symbol, item.m_isOption == 0);
  ApplySymbol(leg);
  // A forced currency is replayed as if the user had picked it: check the box, let the handler
  // fill the list, select the entry. A currency absent from the list is added so that the saved
  // choice survives. OnForcedCurrency presets "Midpoint", so the stored rate type has to be
  // selected after it.
  if (!item.m_forcedCurrency.empty()) {
    Check(ids.evaluateForeign, true);
    OnEvaluateInForeignCurrency(leg);
    if (s.SelectString(ids.forcedCurrency, item.m_forcedCurrency) < 0)
      s.SetCurSel(ids.forcedCurrency, s.AddString(ids.forcedCurrency, item.m_forcedCurrency));
    OnForcedCurrency(leg);
  }
  const int32_t type = leg == 1 ? stored.m_fxTypeSymbol1 : stored.m_fxTypeSymbol2;
  s.SelectString(ids.rateType, GetPriceTypeName(type));
  // A stored 1 means spot and 0 means T+3; a different value would leave both buttons clear.
  Check(ids.spot, item.m_fxSpot == 1);
  Check(ids.tPlus3, item.m_fxSpot == 0);
  // OnFxRateType can blank the rate and modifier boxes when it switches between them, so their
  // stored texts are written after this call.
  OnFxRateType(leg);
  const double rate = leg == 1 ? stored.m_fxRateSymbol1 : stored.m_fxRateSymbol2;
  const double modifier = leg == 1 ? stored.m_fxRateModifierSymbol1 : stored.m_fxRateModifierSymbol2;
  // A fixed type shows its stored rate and no modifier. For other types the rate box shows a live
  // figure, and a modifier is written only if it is not 0.
  if (type == kPriceKindFixed)
    s.SetText(ids.rate, dov::FormatPriceText(rate));
  else if (type != 0 && modifier != 0)
    s.SetText(ids.modifier, dov::FormatPriceText(modifier));
  Check(ids.autoFx, item.m_autoFx != 0);
  (leg == 1 ? m_pair->m_fxRateSymbol1 : m_pair->m_fxRateSymbol2) = TypedNumber(ids.rate, "fixed rate").value_or(0);
  RecalculateAndShow();
}

// Shows a stored template by setting controls and calling their handlers. It needs m_pair.
// Handlers called here reset other fields, so the order is symbols and currencies, formula, side
// with quantity and price, the second-side switch, accounts and routes, and the entry type with
// its options.
void CArbitrageTemplate::FillFromTemplate(const ArbTemplate &stored) {
  plat::ControlSurface &s = Surface();
  for (const int leg : kArbTemplateLegs)
    FillLegCurrency(leg, stored);
  ArbCollection *pairs = m_view.Pairs();
  const Arb *live = pairs && !m_pairKey.empty() ? pairs->FindByKey(m_pairKey) : nullptr;
  // Once the live pair has sent an order its symbols can no longer be changed here. This comes
  // after FillLegCurrency, which opens the symbol box for a stock leg.
  if (live && live->m_firstOrderTime > 0) {
    Enable(kLeg1.symbol, false);
    Enable(kLeg2.symbol, false);
  }
  s.SetText(kLeg1.multiplier, dov::FormatPriceText(stored.m_multiplier1));
  s.SetText(kLeg2.multiplier, dov::FormatPriceText(stored.m_multiplier2));
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    // The price used is coded 1 for bid, 2 for ask and 3 for last; OnPriceUsed writes the same
    // codes and 0 for none.
    const int32_t used = leg == 1 ? stored.m_bidAskLastSymbol1 : stored.m_bidAskLastSymbol2;
    Check(ids.usedBid, used == 1);
    Check(ids.usedAsk, used == 2);
    Check(ids.usedLast, used == 3);
    const double cash = leg == 1 ? stored.m_cashComponentSymbol1 : stored.m_cashComponentSymbol2;
    // The sign of the cash component is carried by the two buttons and the box shows the bare
    // amount. A stored -0.25 checks minus and shows "0.25"; OnCash puts the sign back. For 0
    // neither button is checked.
    Check(ids.cashPlus, cash != 0 && cash >= 0);
    Check(ids.cashMinus, cash < 0);
    s.SetText(ids.cash, cash != 0 ? dov::FormatPriceTrimmed4(std::fabs(cash)) : std::string("0"));
  }
  // The stored operator is the position in this list plus one: 1 minus, 2 divided by, 3 plus, 4
  // multiplied by, 5 ignore second. OnOperator repeats the list and must keep the same order,
  // since it reads the buttons back into the pair.
  const int operators[] = {kMinus, kDividedBy, kPlus, kMultipliedBy, kIgnoreSecond};
  for (int i = 0; i < 5; ++i)
    Check(operators[i], stored.m_minusDividedBy == i + 1);
  OnOperator();
  // The comparison codes run from 1 for less to 4 for greater or equal, in the order used by
  // OnComparison.
  const int comparisons[] = {kLess, kLessEqual, kGreater, kGreaterEqual};
  for (int i = 0; i < 4; ++i)
    Check(comparisons[i], stored.m_comparison == i + 1);
  SetNumber(kRequiredSpread, stored.m_requiredSpread);
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    const ArbTemplateItem &item = leg == 1 ? stored.m_item1 : stored.m_item2;
    const int32_t side = item.m_side;
    // One side code can check several boxes. '3' checks both buy and minus tick, '4' checks sell
    // and plus tick, and '6' checks short and exempt. Cover is shown for a buying side alone.
    Check(ids.buy, side == '1' || side == '3');
    Check(ids.cover, ArbTemplateIsBuy(side) && item.m_toCover);
    Check(ids.minusTick, side == '3');
    Check(ids.sell, side == '2' || side == '4');
    Check(ids.plusTick, side == '4');
    Check(ids.sellShort, side == '5' || side == '6');
    Check(ids.exempt, side == '6');
    ArbItem &working = Item(leg);
    working.m_quantityAmount = item.m_quantityAmount;
    working.m_quantityMaxForOBOA = item.m_quantityMaxForOBOA;
    working.m_roundingForOBOA = item.m_roundingForOBOA;
    working.m_quantityType = item.m_quantityType;
    // Quantity types 1 to 3 are shown as whole numbers and the percentage types 4 to 6 with two
    // decimals, so 300 appears as "300" and a percentage of 66.6667 as "66.67". The working leg
    // keeps the unrounded amount.
    const std::string whole = fmt::sprintf("%d", static_cast<int64_t>(item.m_quantityAmount));
    const std::string percent = fmt::sprintf("%.2f", item.m_quantityAmount);
    switch (item.m_quantityType) {
    case 1:
      Check(ids.bidQuantity, true);
      s.SetText(ids.bidQuantityEdit, whole);
      break;
    case 2:
      Check(ids.askQuantity, true);
      s.SetText(ids.askQuantityEdit, whole);
      break;
    case 3:
      Check(ids.fixed, true);
      s.SetText(ids.fixedEdit, whole);
      break;
    case 4:
      Check(ids.percentOrder, true);
      s.SetText(ids.percentOrderEdit, percent);
      break;
    // Types 5 and 6 share one radio button, percentage of the quoted size; the bid or ask button
    // beside it tells them apart.
    case 5:
    case 6:
      Check(ids.percentSize, true);
      s.SetText(ids.percentSizeEdit, percent);
      Check(ids.sizeBid, item.m_quantityType == 5);
      Check(ids.sizeAsk, item.m_quantityType == 6);
      break;
    default:
      break;
    }
    // Maximum and rounding belong to the percentage types. An option leg shows its rounding but
    // cannot change it.
    if (item.m_quantityType >= 4 && item.m_quantityType <= 6) {
      s.SetText(ids.maxEdit, fmt::sprintf("%d", item.m_quantityMaxForOBOA));
      if (item.m_roundingForOBOA >= 1 && item.m_roundingForOBOA <= 4)
        s.SetCurSel(ids.rounding, item.m_roundingForOBOA);
      Enable(ids.rounding, item.m_isOption == 0);
    }
    const int prices[] = {ids.market, ids.marketOnClose, ids.last, ids.bid, ids.ask, ids.midpoint};
    for (int i = 0; i < 6; ++i)
      Check(prices[i], item.m_priceType == i + 1);
    // For market and market on close this zeroes the up and down offset and locks its boxes, so
    // the stored offset is filled in afterwards.
    OnPriceType(leg);
    // Cents win over a percentage if both are stored, and the box of the other one shows "0". The
    // sign goes into the up and down boxes: -5 cents checks down and shows "5".
    if (item.m_centsUpOrDown != 0) {
      Check(ids.up, item.m_centsUpOrDown > 0);
      Check(ids.down, item.m_centsUpOrDown < 0);
      s.SetText(ids.cents, fmt::sprintf("%d", std::abs(item.m_centsUpOrDown)));
      s.SetText(ids.percent, "0");
    } else if (item.m_percentUpOrDown != 0) {
      Check(ids.up, item.m_percentUpOrDown > 0);
      Check(ids.down, item.m_percentUpOrDown < 0);
      s.SetText(ids.percent, dov::FormatPriceTrimmed4(std::fabs(item.m_percentUpOrDown)));
      s.SetText(ids.cents, "0");
    }
    // These stored values are written last for the leg, so they stand over anything the price
    // handler above derived from the buttons.
    working.m_side = item.m_side;
    working.m_toCover = item.m_toCover;
    working.m_priceType = item.m_priceType;
    working.m_centsUpOrDown = item.m_centsUpOrDown;
    working.m_percentUpOrDown = item.m_percentUpOrDown;
  }
  // A second leg of type 4 with 0 percent is how a template records that the second side is not
  // executed. OnDoNotExecuteSecondSide leaves exactly this pair of values, so the check box is
  // derived from them and has no field of its own.
  if (stored.m_item2.m_quantityType == 4 && stored.m_item2.m_quantityAmount == 0) {
    Check(kDoNotExecuteSecond, true);
    OnDoNotExecuteSecondSide();
  }
  // OpenArbitrageTemplate builds the same text from prefix and description to find a window that
  // is already open, so the two must stay alike.
  s.SetTitle(kCaptionPrefix + stored.m_description);
  s.SetText(kDescription, stored.m_description);
  // Account, route and max show follow the second-side switch because that handler sets them back
  // to defaults for leg 2.
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    const std::string &customer = leg == 1 ? stored.m_customer1 : stored.m_customer2;
    // An account that is no longer among the choices is added to the list, so opening and saving a
    // template does not silently change it.
    if (s.SelectString(ids.account, customer) < 0)
      s.SetCurSel(ids.account, s.AddString(ids.account, customer));
    s.SetText(ids.account, customer);
    s.SetText(ids.maxShow, leg == 1 ? stored.m_maxShow1 : stored.m_maxShow2);
    const std::string &route = leg == 1 ? stored.m_route1 : stored.m_route2;
    // The route must match an entry in full. A stored route that the list does not offer leaves
    // the selection as it was.
    for (int i = 0; i < s.GetCount(ids.route); ++i)
      if (s.GetItemText(ids.route, i) == route)
        s.SetCurSel(ids.route, i);
  }
  m_pair->m_maxShow1 = stored.m_maxShow1;
  m_pair->m_maxShow2 = stored.m_maxShow2;
  // Entry types are coded 1 for both together, 2 for bid first and 3 for offer first.
  const int entries[] = {kBothTogether, kBidFirst, kOfferFirst};
  for (int i = 0; i < 3; ++i)
    Check(entries[i], stored.m_sellFirstBuyFirstOrTogether == i + 1);
  // OnEntryType clears the options that do not fit the chosen type, such as the leg-up seconds for
  // bid first. The stored options below must therefore be restored after it.
  OnEntryType();
  if (stored.m_improvePriceIfSpreadPermits > 0) {
    Check(kImprove, true);
    OnImprove();
    // OnImprove has just selected the first entry, so the stored choice is set after it: 2 picks
    // the second entry, another positive value the first. OnImproveList then stores the code that
    // fits the selection.
    s.SetCurSel(kImproveList, stored.m_improvePriceIfSpreadPermits == 2 ? 1 : 0);
    OnImproveList();
  }
  if (stored.m_secondsToWaitToChangePriceIfRequiredSpreadPermits > 0) {
    Check(kLegUp, true);
    s.SetText(kLegUpSeconds, fmt::sprintf("%d", stored.m_secondsToWaitToChangePriceIfRequiredSpreadPermits));
  }
  // A percentage below 0.01 counts as switched off. OnAlwaysBidOffer presets 5 percent, so the
  // stored figure is written after it.
  if (stored.m_alwaysBidOfferMaxPct >= 0.01) {
    Check(kAlwaysBidOffer, true);
    OnAlwaysBidOffer();
    SetNumber(kAlwaysPercent, stored.m_alwaysBidOfferMaxPct);
  }
  RecalculateAndShow();
}

// ---- live figures

void CArbitrageTemplate::RecalculateAndShow() {
  if (!m_pair)
    return;
  // The description line reads the pair's status and in-the-money flag, so both calculations run
  // before it is refreshed.
  m_pair->CalculateSpread();
  m_pair->CheckInTheMoney(false);
  UpdateDescriptionLine();
  plat::ControlSurface &s = Surface();
  SetNumber(kActualSpread, m_pair->m_currentSpread);
  const PairRoles *host = m_pair->GetHost();
  const std::string note = "Positions expressed in currency of trade, totals in " +
                           (host ? host->currencies.GetDocSharedText() : std::string()) +
                           ", except where noted. Spreads in base currency, cash components in currency of trade. FX "
                           "multiplier used to convert foreign currency to base currency. Go to Help | About Currency "
                           "on the main window for more info.";
  // This method runs at keystrokes and quote refreshes, so the note is written only when its text
  // differs from what is shown.
  if (s.GetText(kCurrencyNote) != note)
    s.SetText(kCurrencyNote, note);
}

// Builds one line from both legs, the required spread and the state. Each leg gives its side word,
// "TO COVER" if set, and its symbol, with " vs " between the legs.
void CArbitrageTemplate::UpdateDescriptionLine() {
  if (!m_pair)
    return;
  const Arb &p = *m_pair;
  std::string line;
  for (const int leg : kArbTemplateLegs) {
    const ArbItem &item = leg == 1 ? p.m_item1 : p.m_item2;
    if (leg == 2)
      line += " vs ";
    line += GetSideWord(item.m_side, 1) + " " + (item.m_toCover ? "TO COVER " : "") + item.m_displaySymbol;
  }
  line += " at " + dov::FormatPriceText(p.m_requiredSpread);
  // An undefined status is tested first, because the in-the-money flag says nothing useful while
  // the pair is incomplete.
  if (p.m_status == kArbUndefined || p.m_status == kArbNotDefined)
    line += " -  Not fully defined";
  else
    line += p.m_inTheMoney ? " -  In-The-Money" : " -  Out-Of-The-Money";
  Surface().SetText(kDescriptionLine, line);
}

// Marks the legs touched by a changed quote and does no other work. The index comes from a
// message, so it is checked against the current list size, and the entry itself may be null.
void CArbitrageTemplate::OnSecurityPriceChange(size_t index) {
  Securities *securities = m_view.GetSecurities();
  if (!securities || !m_pair || index >= securities->MainList().size())
    return;
  const Security *security = securities->MainList()[index];
  if (!security)
    return;
  const std::string &symbol = security->GetSymbol();
  if (symbol == m_pair->m_item1.m_underscoreSymbol)
    m_quoteChanged[0] = true;
  else if (symbol == m_pair->m_item2.m_underscoreSymbol)
    m_quoteChanged[1] = true;
  // The exchange rate securities are tested apart from the leg symbols. One currency quote can
  // mark both legs, since both may use the same pair.
  for (const int leg : kArbTemplateLegs)
    if (const Security *fx = Item(leg).GetFxSecurity(); fx && fx->GetSymbol() == symbol)
      m_fxChanged[leg - 1] = true;
}

// Applies the quote changes collected since the last tick. Returning in startup mode leaves the
// flags set, so those changes are picked up by a later tick.
void CArbitrageTemplate::OnTimer(uintptr_t id) {
  if (id != kTimer || !m_pair)
    return;
  const PairRoles *host = m_pair->GetHost();
  if (host && host->station.IsStartupMode())
    return;
  // Legs come before exchange rates because ApplyLegSecurity may change the currency pair of a
  // leg, and the rate shown after it should belong to the current pair.
  for (const int leg : kArbTemplateLegs) {
    if (!m_quoteChanged[leg - 1])
      continue;
    Securities *securities = m_view.GetSecurities();
    if (Security *security = securities ? securities->Find(Item(leg).m_underscoreSymbol, 0) : nullptr)
      ApplyLegSecurity(leg, security);
  }
  for (const int leg : kArbTemplateLegs)
    if (m_fxChanged[leg - 1])
      ShowFxRate(leg);
  m_quoteChanged[0] = m_quoteChanged[1] = false;
  m_fxChanged[0] = m_fxChanged[1] = false;
}

// Fits the currency controls of a leg to the currency of its security, then subscribes the
// exchange rate and recalculates. With a null security only the recalculation runs. It is called
// for each marked quote, so the blocks below test the state of a control first and act on a
// change.
void CArbitrageTemplate::ApplyLegSecurity(int leg, Security *security) {
  if (!m_pair)
    return;
  if (security) {
    const ArbTemplateLegIds &ids = Ids(leg);
    plat::ControlSurface &s = Surface();
    if (!security->GetDescription().empty())
      s.SetText(ids.group, security->GetDescription());
    // A security without a currency is treated as a USD one.
    std::string currency = TrimmedCopy(security->GetCurrency());
    if (currency.empty())
      currency = "USD";
    const std::string base = m_pair->GetBaseCurrency();
    if (currency != base) {
      // A security already in a foreign currency has no use for the choice to evaluate in a
      // foreign currency, so that choice is withdrawn. The visibility test lets this happen once
      // and not at each tick.
      if (s.IsVisible(ids.evaluateForeign)) {
        Check(ids.evaluateForeign, false);
        s.Show(ids.evaluateForeign, false);
        s.Show(ids.forcedCurrency, false);
        OnEvaluateInForeignCurrency(leg);
      }
      // A disabled rate type means the leg has just become foreign. Midpoint is preset this once;
      // on later ticks the list is enabled and the user's own choice stays. OnFxRateType reads the
      // list, so the selection is made before it.
      if (!s.IsEnabled(ids.rateType)) {
        Enable(ids.rateType, true);
        s.SelectString(ids.rateType, "Midpoint");
        Enable(ids.spot, true);
        Enable(ids.tPlus3, true);
        OnFxRateType(leg);
        Enable(ids.autoFx, true);
      }
    } else {
      // In the base currency no rate is needed, so the rate fields are blanked unless the user
      // asked to evaluate the leg in a foreign currency.
      if (!Checked(ids.evaluateForeign)) {
        s.SetCurSel(ids.rateType, -1);
        s.SetText(ids.rate, "");
        s.SetText(ids.modifier, "");
        for (const int id : {ids.spot, ids.tPlus3, ids.autoFx})
          Check(id, false);
      }
      if (!s.IsVisible(ids.evaluateForeign)) {
        Check(ids.evaluateForeign, false);
        s.Show(ids.evaluateForeign, true);
        for (const int id : {ids.rateType, ids.modifier, ids.spot, ids.tPlus3, ids.autoFx})
          Enable(id, false);
        Check(ids.spot, false);
        Check(ids.tPlus3, false);
        OnAutoFx(leg);
      }
    }
    SubscribeLegFxPair(currency, leg);
  }
  RecalculateAndShow();
}

// Points a leg at the exchange rate pair for a currency and moves the listener along. GBX is
// looked up as GBP. A currency known to the host is quoted first, as in EUR/USD if EUR is known;
// otherwise USD comes first, as in USD/JPY. USD or a blank currency gives an empty pair name,
// which means no rate is followed.
void CArbitrageTemplate::SubscribeLegFxPair(const std::string &currencyText, int leg) {
  if (!m_pair)
    return;
  const PairRoles *host = m_pair->GetHost();
  const std::string currency = currencyText == "GBX" ? std::string("GBP") : currencyText;
  std::string pairText;
  if (!currency.empty() && currency != "USD")
    pairText = host && host->currencies.IsKnownFxPair(currency) ? currency + "/USD" : "USD/" + currency;
  ArbItem &item = Item(leg);
  // The listener is taken off while the leg still points at the old rate security. After
  // SetLegFxPair the old one could no longer be reached from here.
  if (Security *fx = item.GetFxSecurity(); fx && pairText != item.m_fxPair)
    fx->Unadvise(GetSafeHwnd(), 0);
  if (pairText != item.m_fxPair)
    m_pair->SetLegFxPair(item, pairText, item.m_fxSpot);
  if (Security *fx = item.GetFxSecurity(); fx && !pairText.empty())
    fx->Advise(GetSafeHwnd(), 0);
  ShowFxRate(leg);
}

// Shows the current exchange rate in the rate box. A fixed rate is the user's own entry and is
// left alone. A rate of 0 means none is available yet and is shown as blank.
void CArbitrageTemplate::ShowFxRate(int leg) {
  if (!m_pair || !Item(leg).GetFxSecurity())
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  const int code = GetPriceTypeCode(Surface().GetText(ids.rateType));
  if (code == kPriceKindFixed)
    return;
  const ArbItem &item = Item(leg);
  const double rate = m_pair->GetFxRate(item, code, false, item.GetCurrency(), m_pair->GetBaseCurrency());
  Surface().SetText(ids.rate, rate == 0 ? std::string() : fmt::sprintf("%f", rate));
}

// Takes this window off the listeners of both legs and their exchange rates. It has to run while
// m_pair and the window still exist, because it needs the securities from one and the handle from
// the other.
void CArbitrageTemplate::UnadviseAll() {
  if (!m_pair)
    return;
  for (const int leg : kArbTemplateLegs) {
    ArbItem &item = Item(leg);
    if (!item.m_symbol.empty() && item.m_security)
      item.m_security->Unadvise(GetSafeHwnd(), 0);
    if (Security *fx = item.GetFxSecurity())
      fx->Unadvise(GetSafeHwnd(), 0);
  }
}

// ---- the legs

void CArbitrageTemplate::ApplySymbol(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  // The other leg is needed because its labels name this leg's symbol, for example beside a
  // percentage of the other order.
  const ArbTemplateLegIds &other = Ids(3 - leg);
  plat::ControlSurface &s = Surface();
  const std::string text = TrimmedCopy(s.GetText(ids.symbol));
  s.SetText(ids.symbol, text);
  ArbItem &item = Item(leg);
  const std::string placeholder = leg == 1 ? "Symbol 1" : "Symbol 2";
  // An emptied box clears the leg: placeholders return in this leg's caption and the other leg's
  // labels, and the spread is set to 0.
  if (text.empty()) {
    for (const int id : {ids.group, other.otherSymbolOrder, other.otherSymbolSize})
      s.SetText(id, placeholder);
    m_pair->m_currentSpread = 0;
    s.SetText(kActualSpread, "0");
    item.SetSymbol("");
    RecalculateAndShow();
    return;
  }
  const bool option = IsOptionSymbol(text.c_str());
  for (const int id : {ids.bidShares, ids.askShares, ids.fixedShares, ids.maxShares})
    s.SetText(id, option ? "Contracts" : "Shares");
  // Stocks and options have separate route lists, so the list is rebuilt when the symbol is
  // applied.
  FillRoutes(leg, option);
  // The old security is released before SetSymbol changes the leg, and only if the symbol really
  // differs.
  if (!item.m_symbol.empty() && item.m_underscoreSymbol != text && item.m_security)
    item.m_security->Unadvise(GetSafeHwnd(), 0);
  item.SetSymbol(text);
  const PairRoles *host = m_pair->GetHost();
  // The lookup uses m_underscoreSymbol, not the typed text, so it has to follow SetSymbol.
  Security *security = host ? host->securities.FindOrAddSecurity(item.m_underscoreSymbol, m_caption, 0) : nullptr;
  if (security) {
    security->Advise(GetSafeHwnd(), 0);
    item.m_security = security;
  }
  s.SetText(ids.group, item.m_symbol);
  s.SetText(other.otherSymbolOrder, item.m_underscoreSymbol);
  s.SetText(other.otherSymbolSize, item.m_underscoreSymbol);
  // The entry type captions can contain the leg symbols, so they are rebuilt once the new symbol
  // is in the pair.
  UpdateEntryTypeCaptions();
  RecalculateAndShow();
  ApplyLegSecurity(leg, security);
}

// Turns the side boxes of a leg into one side code. A modifier brings its parent along: clicking
// plus tick on a leg set to buy checks sell, gives '4' and clears buy, minus tick and cover.
// Unchecking plus tick afterwards leaves sell checked and gives '2'.
void CArbitrageTemplate::OnLegSide(int leg, int clicked) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  ArbItem &item = Item(leg);
  item.m_side = 0;
  item.m_toCover = 0;
  if (clicked == ids.minusTick || clicked == ids.cover || clicked == ids.buy) {
    Check(ids.buy, true);
    item.m_toCover = Checked(ids.cover) ? 1 : 0;
    item.m_side = Checked(ids.minusTick) ? '3' : '1';
  } else if (clicked == ids.plusTick || clicked == ids.sell) {
    Check(ids.sell, true);
    item.m_side = Checked(ids.plusTick) ? '4' : '2';
  } else if (clicked == ids.exempt || clicked == ids.sellShort) {
    Check(ids.sellShort, true);
    item.m_side = Checked(ids.exempt) ? '6' : '5';
  }
  // Only the boxes of the other sides are cleared. The modifier belonging to the chosen side stays
  // as the user left it.
  if (item.m_side == '2' || item.m_side == '4') {
    for (const int id : {ids.buy, ids.sellShort, ids.minusTick, ids.cover, ids.exempt})
      Check(id, false);
  } else if (item.m_side == '5' || item.m_side == '6') {
    for (const int id : {ids.buy, ids.sell, ids.minusTick, ids.cover, ids.plusTick})
      Check(id, false);
  } else if (item.m_side == '1' || item.m_side == '3') {
    for (const int id : {ids.sell, ids.sellShort, ids.plusTick, ids.exempt})
      Check(id, false);
  }
  UpdateEntryTypeCaptions();
  UpdateDescriptionLine();
}

// Supplies a maximum and a rounding for the percentage types if none is set. An option gets 200
// and no rounding, a stock 1000 and rounding down. A maximum other than 0 or a rounding already
// chosen is kept. Unreadable text counts as 0 here and is replaced.
void CArbitrageTemplate::ApplyMaxAndRoundingDefaults(int leg) {
  const ArbTemplateLegIds &ids = Ids(leg);
  ArbItem &item = Item(leg);
  plat::ControlSurface &s = Surface();
  Enable(ids.maxEdit, true);
  const bool option = item.IsOption();
  if (TypedNumber(ids.maxEdit, "maximum").value_or(0) == 0) {
    item.m_quantityMaxForOBOA = option ? 200 : 1000;
    s.SetText(ids.maxEdit, fmt::sprintf("%d", item.m_quantityMaxForOBOA));
  }
  Enable(ids.rounding, !option);
  if (s.GetCurSel(ids.rounding) <= 0) {
    item.m_roundingForOBOA = option ? 1 : 3;
    s.SetCurSel(ids.rounding, item.m_roundingForOBOA);
  }
}

// Stores the quantity type of a leg and opens only the boxes that go with it. Types 1 to 3 are bid
// size, ask size and fixed, 4 is a percentage of the other leg's order, and 5 and 6 are
// percentages of the bid or ask size. Afterwards it adjusts the other leg, because the two choices
// depend on each other.
void CArbitrageTemplate::OnQuantityType(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  plat::ControlSurface &s = Surface();
  ArbItem &item = Item(leg);
  const int baseRadios[] = {ids.bidQuantity, ids.askQuantity, ids.fixed};
  const int baseEdits[] = {ids.bidQuantityEdit, ids.askQuantityEdit, ids.fixedEdit};
  bool baseChoice = false;
  for (int i = 0; i < 3; ++i) {
    if (!Checked(baseRadios[i]))
      continue;
    baseChoice = true;
    item.m_quantityType = i + 1;
    // The boxes not in use are set to "0" as well as locked, so a number from an earlier choice
    // does not remain visible.
    for (int j = 0; j < 3; ++j) {
      Enable(baseEdits[j], j == i);
      if (j != i)
        s.SetText(baseEdits[j], "0");
    }
    for (const int id : {ids.percentOrderEdit, ids.percentSizeEdit, ids.maxEdit})
      s.SetText(id, "0");
    for (const int id :
         {ids.percentOrderEdit, ids.percentSizeEdit, ids.sizeBid, ids.sizeAsk, ids.maxEdit, ids.rounding})
      Enable(id, false);
    Check(ids.sizeBid, false);
    Check(ids.sizeAsk, false);
    s.SetCurSel(ids.rounding, 0);
  }
  if (Checked(ids.percentOrder)) {
    item.m_quantityType = 4;
    Enable(ids.percentOrderEdit, true);
    // A percentage already typed is kept; a default is worked out only for 0, blank or unreadable
    // text.
    if (TypedNumber(ids.percentOrderEdit, "percentage").value_or(0) == 0)
      SetDefaultPercentage();
    for (const int id : {ids.bidQuantityEdit, ids.askQuantityEdit, ids.fixedEdit, ids.percentSizeEdit}) {
      s.SetText(id, "0");
      Enable(id, false);
    }
    for (const int id : {ids.sizeBid, ids.sizeAsk}) {
      Check(id, false);
      Enable(id, false);
    }
    ApplyMaxAndRoundingDefaults(leg);
  } else if (Checked(ids.percentSize)) {
    if (Checked(ids.sizeBid))
      item.m_quantityType = 5;
    else if (Checked(ids.sizeAsk))
      item.m_quantityType = 6;
    for (const int id : {ids.percentSizeEdit, ids.sizeBid, ids.sizeAsk})
      Enable(id, true);
    ApplyMaxAndRoundingDefaults(leg);
    for (const int id : {ids.bidQuantityEdit, ids.askQuantityEdit, ids.fixedEdit, ids.percentOrderEdit}) {
      s.SetText(id, "0");
      Enable(id, false);
    }
  }
  // One leg sizes itself and the other follows as a percentage of it. Leg 1 decides through
  // UpdateFollowerLeg. If leg 2 becomes the percentage leg, leg 1 loses that choice; if leg 2
  // takes a size of its own, the own-size choices of leg 1 are cleared.
  if (leg == 1) {
    UpdateFollowerLeg();
  } else {
    const ArbTemplateLegIds &first = Ids(1);
    if (item.m_quantityType == 4 && Checked(ids.percentOrder)) {
      Check(first.percentOrder, false);
      s.SetText(first.percentOrderEdit, "0");
    } else if (baseChoice || Checked(ids.percentSize)) {
      for (const int id : {first.bidQuantity, first.askQuantity, first.fixed, first.percentSize})
        Check(id, false);
    }
  }
  UpdateEntryTypeCaptions();
}

// Fits leg 2 to the quantity choice of leg 1. If leg 1 is a percentage of the other order, leg 2
// must have a size of its own and its percentage choice is closed. In the other case leg 2 is
// forced to type 4 and its own-size controls are cleared and locked.
void CArbitrageTemplate::UpdateFollowerLeg() {
  const ArbTemplateLegIds &first = Ids(1);
  const ArbTemplateLegIds &second = Ids(2);
  plat::ControlSurface &s = Surface();
  if (Checked(first.percentOrder)) {
    for (const int id : {second.bidQuantity, second.askQuantity, second.fixed, second.percentSize}) {
      Enable(id, true);
      Check(id, false);
    }
    Enable(second.percentOrder, false);
    Enable(second.percentOrderEdit, false);
    Check(second.percentOrder, false);
    s.SetText(second.percentOrderEdit, "0");
    return;
  }
  for (const int id : {second.bidQuantityEdit, second.askQuantityEdit, second.fixedEdit, second.percentSizeEdit}) {
    Enable(id, false);
    s.SetText(id, "0");
  }
  for (const int id : {second.bidQuantity, second.askQuantity, second.fixed, second.percentSize}) {
    Enable(id, false);
    Check(id, false);
  }
  Enable(second.percentOrder, true);
  // With the second side not executed its percentage must stay at 0, so the box remains locked and
  // no default is filled in.
  Enable(second.percentOrderEdit, !Checked(kDoNotExecuteSecond));
  Check(second.percentOrder, true);
  m_pair->m_item2.m_quantityType = 4;
  if (TypedNumber(second.percentOrderEdit, "percentage").value_or(0) == 0 && !Checked(kDoNotExecuteSecond))
    SetDefaultPercentage();
}

// Derives the order percentage from the ratio of the multipliers. With multipliers 2 and 3, leg 1
// as the follower gets 2 / 3 * 100, shown as 66.67, and leg 2 as the follower gets 3 / 2 * 100,
// shown as 150.00. The pair keeps the unrounded value. If either multiplier is 0 nothing changes,
// which also avoids a division by zero.
void CArbitrageTemplate::SetDefaultPercentage() {
  if (!m_pair || m_pair->m_multiplier1 == 0 || m_pair->m_multiplier2 == 0)
    return;
  plat::ControlSurface &s = Surface();
  if (Checked(kLeg1.percentOrder)) {
    m_pair->m_item1.m_quantityAmount = m_pair->m_multiplier1 / m_pair->m_multiplier2 * 100;
    s.SetText(kLeg1.percentOrderEdit, fmt::sprintf("%.2f", m_pair->m_item1.m_quantityAmount));
  } else if (Checked(kLeg2.percentOrder)) {
    m_pair->m_item2.m_quantityAmount =
        Checked(kDoNotExecuteSecond) ? 0 : m_pair->m_multiplier2 / m_pair->m_multiplier1 * 100;
    s.SetText(kLeg2.percentOrderEdit, fmt::sprintf("%.2f", m_pair->m_item2.m_quantityAmount));
  }
}

// Stores a quantity when the focus leaves its box. Unreadable text or a number beyond
// kArbQuantityMax in either direction is logged and the leg keeps its old value. The range test
// comes before the conversion to a 32-bit integer.
void CArbitrageTemplate::OnQuantityEdit(int leg, int id) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  ArbItem &item = Item(leg);
  const std::optional<double> value = TypedNumber(id, id == ids.maxEdit ? "maximum" : "quantity");
  if (!value)
    return;
  if (std::fabs(*value) > static_cast<double>(kArbQuantityMax)) {
    BugOutLog(2, kArbTemplateWindowSource, __LINE__, "CArbitrageTemplate quantity %f refused: out of range", *value);
    return;
  }
  if (id == ids.maxEdit) {
    item.m_quantityMaxForOBOA = static_cast<int32_t>(std::trunc(*value));
    return;
  }
  const std::pair<int, int> radios[] = {{ids.bidQuantityEdit, ids.bidQuantity},
                                        {ids.askQuantityEdit, ids.askQuantity},
                                        {ids.fixedEdit, ids.fixed},
                                        {ids.percentSizeEdit, ids.percentSize}};
  // A number counts only if its own radio button is checked, so leaving a box that is not in use
  // changes nothing. Fractions are cut off here, 150.9 becoming 150, while the percentage of the
  // order below keeps its decimals.
  for (const auto &[edit, radio] : radios)
    if (edit == id && Checked(radio))
      item.m_quantityAmount = std::trunc(*value);
  if (id == ids.percentOrderEdit && Checked(ids.percentOrder))
    item.m_quantityAmount = *value;
}

// Stores the price type as its position plus one, from 1 for market to 6 for midpoint. The offset
// controls are locked and zeroed for market and market on close, which carry no price to be moved
// up or down.
void CArbitrageTemplate::OnPriceType(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  const int prices[] = {ids.market, ids.marketOnClose, ids.last, ids.bid, ids.ask, ids.midpoint};
  for (int i = 0; i < 6; ++i)
    if (Checked(prices[i]))
      Item(leg).m_priceType = i + 1;
  const bool market = Checked(ids.market) || Checked(ids.marketOnClose);
  if (market) {
    Check(ids.up, false);
    Check(ids.down, false);
    Surface().SetText(ids.cents, "0");
    Surface().SetText(ids.percent, "0");
  }
  for (const int id : {ids.up, ids.down, ids.cents, ids.percent, ids.centsLabel, ids.percentLabel})
    Enable(id, !market);
}

void CArbitrageTemplate::OnUpDown(int leg, int clicked) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  // The check box already turned over; checking one clears the other.
  if (Checked(clicked))
    Check(clicked == ids.up ? ids.down : ids.up, false);
  // An offset needs a price to start from, so choosing up or down gives up the market types.
  Check(ids.market, false);
  Check(ids.marketOnClose, false);
  ArbItem &item = Item(leg);
  // The boxes hold the bare amount and down supplies the minus sign: 5 cents with down checked is
  // stored as -5. A 0 or blank box is skipped here, so a click does not overwrite an offset with
  // 0.
  const double sign = Checked(ids.down) ? -1 : 1;
  if (const std::optional<double> cents = TypedNumber(ids.cents, "cents"); cents && *cents != 0)
    item.m_centsUpOrDown = static_cast<int32_t>(std::trunc(*cents) * sign);
  if (const std::optional<double> percent = TypedNumber(ids.percent, "percent"); percent && *percent != 0)
    item.m_percentUpOrDown = *percent * sign;
}

// Stores the offset when the focus leaves the cents or percent box. Unlike OnUpDown it accepts 0,
// so emptying a box removes that offset from the leg.
void CArbitrageTemplate::OnModifierEdit(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  ArbItem &item = Item(leg);
  const double sign = Checked(ids.down) ? -1 : 1;
  if (const std::optional<double> cents = TypedNumber(ids.cents, "cents");
      cents && std::fabs(*cents) <= static_cast<double>(kArbQuantityMax))
    item.m_centsUpOrDown = static_cast<int32_t>(std::trunc(*cents) * sign);
  if (const std::optional<double> percent = TypedNumber(ids.percent, "percent"))
    item.m_percentUpOrDown = *percent * sign;
}

// Steps the max show number by 100 for stocks and 10 for options, within 0 and kArbQuantityMax. A
// negative delta raises the number. For a stock "950" goes up to 1050, and "50" goes down to 0. A
// blank box starts from 0; unreadable or out-of-range text is logged and left as it is.
void CArbitrageTemplate::OnMaxShowSpin(int leg, int delta) {
  if (!m_pair || delta == 0)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  const std::string text = TrimmedCopy(Surface().GetText(ids.maxShow));
  int64_t value = 0;
  if (!text.empty()) {
    const dov::NumberOr<int64_t> read = dov::ReadInt64InRange(text, "max show", 0, kArbQuantityMax);
    if (!read) {
      BugOutLog(2, kArbTemplateWindowSource, __LINE__, "CArbitrageTemplate %s", read.error().Describe().c_str());
      return;
    }
    value = *read;
  }
  const int64_t step = Item(leg).IsOption() ? 10 : 100;
  value = delta < 0 ? std::min<int64_t>(value + step, kArbQuantityMax) : std::max<int64_t>(value - step, 0);
  Surface().SetText(ids.maxShow, std::to_string(value));
}

// Shows the max show controls only for a route that ends at an electronic destination. A route may
// resolve differently per symbol, so both must be filled in. If the router gives no destination,
// the route name itself is tested.
void CArbitrageTemplate::UpdateMaxShowForRoute(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  plat::ControlSurface &s = Surface();
  const std::string route = s.GetText(ids.route);
  const std::string symbol = TrimmedCopy(s.GetText(ids.symbol));
  const PairRoles *host = m_pair->GetHost();
  if (route.empty() || symbol.empty() || !host)
    return;
  std::string destination = host->router.ResolveDestination(route, symbol, IsOptionSymbol(symbol.c_str()), false);
  if (destination.empty())
    destination = route;
  const bool electronic = IsElectronicRoute(destination);
  for (const int id : {ids.maxShowLabel, ids.maxShow, ids.maxShowSpin})
    s.Show(id, electronic);
  if (!electronic)
    s.SetText(ids.maxShow, "");
}

// Runs when the box is checked and when it is unchecked. In both cases the controls and fields of
// leg 2 are cleared; the difference is whether most of them are locked or open afterwards. Earlier
// entries of leg 2 do not come back on unchecking.
void CArbitrageTemplate::OnDoNotExecuteSecondSide() {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(2);
  plat::ControlSurface &s = Surface();
  const bool on = Checked(kDoNotExecuteSecond);
  for (const int id : {ids.buy, ids.sell, ids.sellShort, ids.cover, ids.minusTick, ids.plusTick, ids.exempt,
                       ids.bidQuantity, ids.askQuantity, ids.fixed, ids.percentSize, ids.market, ids.marketOnClose,
                       ids.last, ids.bid, ids.ask, ids.midpoint, ids.up, ids.down}) {
    Check(id, false);
    Enable(id, !on);
  }
  for (const int id : {ids.bidQuantityEdit, ids.askQuantityEdit, ids.fixedEdit, ids.percentSizeEdit,
                       ids.percentOrderEdit, ids.cents, ids.percent}) {
    s.SetText(id, "0");
    Enable(id, !on);
  }
  // The percentage choice stays checked, because 0 percent of the other order is how the
  // switched-off side is expressed.
  Check(ids.percentOrder, true);
  for (const int id : {ids.percentOrder, ids.account, ids.route, ids.maxShow})
    Enable(id, !on);
  s.SetText(ids.maxShow, "");
  s.SetText(ids.account, m_view.DefaultCustomer());
  s.SelectString(ids.route, "DEFAULT");
  // These stay locked in both cases. OnQuantityType opens them when a quantity type that needs
  // them is chosen.
  for (const int id : {ids.maxEdit, ids.sizeBid, ids.sizeAsk, ids.rounding})
    Enable(id, false);
  s.SetText(ids.maxEdit, "0");
  Check(ids.sizeBid, false);
  Check(ids.sizeAsk, false);
  s.SetCurSel(ids.rounding, 0);
  ArbItem &item = m_pair->m_item2;
  item.m_side = 0;
  item.m_toCover = 0;
  // Type 4 with amount 0 is the mark that FillFromTemplate looks for when it restores the check
  // box, so the two values belong together.
  item.m_quantityType = 4;
  item.m_quantityAmount = 0;
  item.m_quantityMaxForOBOA = 0;
  item.m_roundingForOBOA = 0;
  item.m_priceType = 0;
  item.m_centsUpOrDown = 0;
  item.m_percentUpOrDown = 0;
  item.m_autoFx = 0;
  item.m_forcedCurrency.clear();
  m_pair->m_maxShow2.clear();
  UpdateEntryTypeCaptions();
  UpdateDescriptionLine();
}

// ---- the formula

void CArbitrageTemplate::OnMultiplierChange(int leg) {
  if (!m_pair)
    return;
  const std::optional<double> value = TypedNumber(Ids(leg).multiplier, "multiplier");
  double &multiplier = leg == 1 ? m_pair->m_multiplier1 : m_pair->m_multiplier2;
  // Unreadable text keeps the old multiplier. The flag is raised only for a real change, and the
  // focus handler in WireLeg uses it to decide on a new default percentage.
  if (value && *value != multiplier) {
    multiplier = *value;
    m_multiplierChanged = true;
  }
  RecalculateAndShow();
}

void CArbitrageTemplate::OnPriceUsed(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  const int32_t used = Checked(ids.usedBid) ? 1 : Checked(ids.usedAsk) ? 2 : Checked(ids.usedLast) ? 3 : 0;
  (leg == 1 ? m_pair->m_bidAskLastSymbol1 : m_pair->m_bidAskLastSymbol2) = used;
  RecalculateAndShow();
}

// The minus button makes the amount negative whatever sign was typed: with minus checked, both "5"
// and "-5" give -5. Without it the number is taken as typed.
void CArbitrageTemplate::OnCash(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  const std::optional<double> value = TypedNumber(ids.cash, "cash component");
  if (!value)
    return;
  (leg == 1 ? m_pair->m_cashComponentSymbol1 : m_pair->m_cashComponentSymbol2) =
      Checked(ids.cashMinus) ? -std::fabs(*value) : *value;
  RecalculateAndShow();
}

void CArbitrageTemplate::OnComparison() {
  if (!m_pair)
    return;
  const int ids[] = {kLess, kLessEqual, kGreater, kGreaterEqual};
  // Starting from 0 means that no checked button leaves the comparison undefined, not at its
  // former value.
  m_pair->m_comparison = 0;
  for (int i = 0; i < 4; ++i)
    if (Checked(ids[i]))
      m_pair->m_comparison = i + 1;
  RecalculateAndShow();
}

void CArbitrageTemplate::OnRequiredSpread() {
  if (!m_pair)
    return;
  if (const std::optional<double> value = TypedNumber(kRequiredSpread, "required spread"))
    m_pair->m_requiredSpread = *value;
  RecalculateAndShow();
}

// Stores the operator and opens or closes the formula controls of leg 2. The currency controls are
// then worked out again from the security of leg 2, since its formula controls may just have
// changed.
void CArbitrageTemplate::OnOperator() {
  if (!m_pair)
    return;
  const int ids[] = {kMinus, kDividedBy, kPlus, kMultipliedBy, kIgnoreSecond};
  m_pair->m_minusDividedBy = 0;
  for (int i = 0; i < 5; ++i)
    if (Checked(ids[i])) {
      m_pair->m_minusDividedBy = i + 1;
      break;
    }
  const ArbTemplateLegIds &second = Ids(2);
  plat::ControlSurface &s = Surface();
  const bool ignore = m_pair->m_minusDividedBy == 5;
  // Ignoring the second leg takes it out of the formula: multiplier, price used and cash become 0
  // in the pair and on screen. With a multiplier of 0, SetDefaultPercentage leaves the percentages
  // alone.
  if (ignore) {
    m_pair->m_multiplier2 = 0;
    m_pair->m_bidAskLastSymbol2 = 0;
    m_pair->m_cashComponentSymbol2 = 0;
    s.SetText(second.multiplier, "0");
    s.SetText(second.cash, "0");
    for (const int id : {second.usedBid, second.usedAsk, second.usedLast, second.stock, second.option, second.cashPlus,
                         second.cashMinus, second.evaluateForeign, second.spot, second.tPlus3, second.autoFx})
      Check(id, false);
    s.Show(second.evaluateForeign, true);
    s.SetCurSel(second.rateType, -1);
    s.SetText(second.rate, "");
    s.SetText(second.modifier, "");
    OnAutoFx(2);
  }
  for (const int id : {second.multiplier, second.usedBid, second.usedAsk, second.usedLast, second.stock, second.option,
                       second.cashPlus, second.cashMinus, second.cash, second.evaluateForeign})
    Enable(id, !ignore);
  Securities *securities = m_view.GetSecurities();
  const Security *security = securities && !m_pair->m_item2.m_symbol.empty()
                                 ? securities->Find(m_pair->m_item2.m_underscoreSymbol, 0)
                                 : nullptr;
  std::string currency = security ? TrimmedCopy(security->GetCurrency()) : std::string();
  // An unknown currency does not count as foreign here.
  const bool foreign = security && !currency.empty() && currency != m_pair->GetBaseCurrency();
  Enable(second.evaluateForeign, security && !foreign && !ignore);
  Enable(second.forcedCurrency, security && !foreign);
  // Either the modifier or the rate box is open, not both. A fixed type opens the rate for typing,
  // another chosen type opens the modifier, and with no type both stay locked.
  if (foreign || Checked(second.evaluateForeign)) {
    Enable(second.rateType, true);
    Enable(second.autoFx, true);
    Enable(second.modifier, m_pair->m_fxTypeSymbol2 != 0 && m_pair->m_fxTypeSymbol2 != kPriceKindFixed);
    Enable(second.rate, m_pair->m_fxTypeSymbol2 == kPriceKindFixed);
  } else {
    for (const int id : {second.rateType, second.spot, second.tPlus3, second.rate, second.modifier, second.autoFx})
      Enable(id, false);
  }
  RecalculateAndShow();
}

// ---- currencies

void CArbitrageTemplate::OnFxRateType(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  plat::ControlSurface &s = Surface();
  // The code follows from the text of the list, so callers select the entry before calling this.
  const int code = GetPriceTypeCode(s.GetText(ids.rateType));
  (leg == 1 ? m_pair->m_fxTypeSymbol1 : m_pair->m_fxTypeSymbol2) = code;
  double &rate = leg == 1 ? m_pair->m_fxRateSymbol1 : m_pair->m_fxRateSymbol2;
  double &modifier = leg == 1 ? m_pair->m_fxRateModifierSymbol1 : m_pair->m_fxRateModifierSymbol2;
  if (code == kPriceKindFixed) {
    // An enabled box shows that the type was already fixed. The rate is cleared only on the switch
    // to fixed, so a repeated call does not wipe what the user typed.
    if (!s.IsEnabled(ids.rate)) {
      s.SetText(ids.rate, "");
      rate = 0;
      Enable(ids.rate, true);
    }
    if (s.IsEnabled(ids.modifier)) {
      s.SetText(ids.modifier, "");
      modifier = 0;
      Enable(ids.modifier, false);
    }
  } else {
    if (s.IsEnabled(ids.rate)) {
      s.SetText(ids.rate, "");
      rate = 0;
      Enable(ids.rate, false);
    }
    // Without a selected rate type there is nothing to modify, so the box is cleared and locked.
    // Moving between types such as Bid and Ask keeps the modifier.
    if (s.GetCurSel(ids.rateType) < 0 || !s.IsEnabled(ids.modifier)) {
      s.SetText(ids.modifier, "");
      modifier = 0;
      Enable(ids.modifier, s.GetCurSel(ids.rateType) >= 0);
    }
    ShowFxRate(leg);
  }
  RecalculateAndShow();
}

void CArbitrageTemplate::OnFixedRate(int leg) {
  if (!m_pair)
    return;
  if (const std::optional<double> value = TypedNumber(Ids(leg).rate, "fixed rate"))
    (leg == 1 ? m_pair->m_fxRateSymbol1 : m_pair->m_fxRateSymbol2) = *value;
  RecalculateAndShow();
}

void CArbitrageTemplate::OnRateModifier(int leg) {
  if (!m_pair)
    return;
  if (const std::optional<double> value = TypedNumber(Ids(leg).modifier, "rate modifier"))
    (leg == 1 ? m_pair->m_fxRateModifierSymbol1 : m_pair->m_fxRateModifierSymbol2) = *value;
  RecalculateAndShow();
}

// Takes the setting from the check box, so code that clears the box does so before calling this.
// The flag per leg makes a nested call for the same leg return at once.
void CArbitrageTemplate::OnAutoFx(int leg) {
  if (!m_pair || m_readingAutoFx[leg - 1])
    return;
  m_readingAutoFx[leg - 1] = true;
  Item(leg).m_autoFx = Checked(Ids(leg).autoFx) ? 1 : 0;
  m_readingAutoFx[leg - 1] = false;
}

void CArbitrageTemplate::OnSettlement(int leg) {
  if (!m_pair)
    return;
  ArbItem &item = Item(leg);
  const uint8_t spot = Checked(Ids(leg).spot) ? 1 : 0;
  // Spot and T+3 can belong to different rate securities for the same pair. The listener leaves
  // the old one before SetLegFxPair and joins the new one after it.
  if (spot != item.m_fxSpot) {
    if (Security *fx = item.GetFxSecurity())
      fx->Unadvise(GetSafeHwnd(), 0);
    m_pair->SetLegFxPair(item, item.m_fxPair, spot);
    if (Security *fx = item.GetFxSecurity())
      fx->Advise(GetSafeHwnd(), 0);
  }
  // The rate is not shown here; the mark makes the next tick refresh the box.
  m_fxChanged[leg - 1] = true;
}

// Checking the box offers a list of currencies; unchecking it removes the forced currency and
// clears and locks the rate controls.
void CArbitrageTemplate::OnEvaluateInForeignCurrency(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  plat::ControlSurface &s = Surface();
  if (Checked(ids.evaluateForeign)) {
    Enable(ids.forcedCurrency, true);
    s.Show(ids.forcedCurrency, true);
    FillForcedCurrencyList(leg);
  } else {
    Enable(ids.forcedCurrency, false);
    s.Show(ids.forcedCurrency, false);
    s.ResetContent(ids.forcedCurrency);
    Item(leg).m_forcedCurrency.clear();
    s.SetCurSel(ids.rateType, -1);
    Enable(ids.rateType, false);
    for (const int id : {ids.rate, ids.modifier}) {
      Enable(id, false);
      s.SetText(id, "");
    }
    for (const int id : {ids.autoFx, ids.spot, ids.tPlus3}) {
      Check(id, false);
      Enable(id, false);
    }
    OnAutoFx(leg);
  }
  // The empty currency drops the followed rate in both cases. After checking, a new one is
  // subscribed once a currency is chosen in OnForcedCurrency.
  SubscribeLegFxPair("", leg);
}

// Lists the currencies that form a known pair with the currency of the leg's security. For a USD
// security "EUR/USD" adds EUR and "USD/CAD" adds CAD, while "EUR/GBP" is passed over. The blank
// first entry lets the user take the choice back.
void CArbitrageTemplate::FillForcedCurrencyList(int leg) {
  const ArbTemplateLegIds &ids = Ids(leg);
  plat::ControlSurface &s = Surface();
  s.ResetContent(ids.forcedCurrency);
  s.AddString(ids.forcedCurrency, "");
  const Security *security = Item(leg).m_security;
  std::string currency = security ? TrimmedCopy(security->GetCurrency()) : std::string();
  if (currency.empty())
    currency = "USD";
  const std::string pairs = kArbTemplateCurrencyPairs;
  size_t start = 0;
  while (start <= pairs.size()) {
    // The last pair has no separator after it, so the end is limited to the length of the text.
    // The next start then lies beyond that length and ends the loop.
    const size_t end = std::min(pairs.find('|', start), pairs.size());
    const std::string pair = TrimmedCopy(pairs.substr(start, end - start));
    start = end + 1;
    if (pair.find(currency) == std::string::npos)
      continue;
    s.AddString(ids.forcedCurrency, pair.substr(0, 3) != currency ? pair.substr(0, 3) : pair.substr(4));
  }
  // Rebuilding the list loses its selection, so a forced currency held by the leg is selected
  // again, and added first if the table does not offer it.
  const std::string &forced = Item(leg).m_forcedCurrency;
  if (!forced.empty()) {
    Check(ids.evaluateForeign, true);
    if (s.SelectString(ids.forcedCurrency, forced) < 0)
      s.SetCurSel(ids.forcedCurrency, s.AddString(ids.forcedCurrency, forced));
  }
}

void CArbitrageTemplate::OnForcedCurrency(int leg) {
  if (!m_pair)
    return;
  const ArbTemplateLegIds &ids = Ids(leg);
  plat::ControlSurface &s = Surface();
  const std::string chosen = s.GetText(ids.forcedCurrency);
  for (const int id : {ids.rateType, ids.modifier, ids.autoFx, ids.spot, ids.tPlus3})
    Enable(id, !chosen.empty());
  // A chosen currency starts with the midpoint rate; the blank entry removes the rate type and its
  // settings again.
  if (!chosen.empty()) {
    s.SelectString(ids.rateType, "Midpoint");
    OnFxRateType(leg);
  } else {
    s.SetCurSel(ids.rateType, -1);
    s.SetText(ids.modifier, "");
    for (const int id : {ids.autoFx, ids.spot, ids.tPlus3})
      Check(id, false);
    OnAutoFx(leg);
  }
  SubscribeLegFxPair(chosen, leg);
  Item(leg).m_forcedCurrency = chosen;
}

// ---- entry type

std::string CArbitrageTemplate::EntryTypeWording() const {
  // Names what the percentage applies to: the order size if both sides go out together, and the
  // executed size for the other entry types.
  return m_pair && m_pair->m_sellFirstBuyFirstOrTogether == 1 ? "% of the order size of" : "% of the executed size of";
}

// Stores the entry type and keeps only the options that fit it. Price improvement and the
// always-bid-or-offer setting go with one side first, while leg-up goes with both together. With
// nothing checked the type is 0 and the option controls stay as they are.
void CArbitrageTemplate::OnEntryType() {
  if (!m_pair)
    return;
  plat::ControlSurface &s = Surface();
  if (Checked(kBothTogether)) {
    m_pair->m_sellFirstBuyFirstOrTogether = 1;
    Check(kImprove, false);
    Enable(kImprove, false);
    Enable(kImproveList, false);
    s.SetCurSel(kImproveList, -1);
    Check(kAlwaysBidOffer, false);
    for (const int id : {kAlwaysBidOffer, kAlwaysPercent, kAlwaysAway})
      Enable(id, false);
    for (const int id : {kLegUp, kLegUpSeconds, kLegUpText})
      Enable(id, true);
  } else if (Checked(kBidFirst) || Checked(kOfferFirst)) {
    m_pair->m_sellFirstBuyFirstOrTogether = Checked(kBidFirst) ? 2 : 3;
    for (const int id : {kImprove, kImproveList, kAlwaysBidOffer, kAlwaysPercent, kAlwaysAway})
      Enable(id, true);
    Check(kLegUp, false);
    s.SetText(kLegUpSeconds, "0");
    for (const int id : {kLegUp, kLegUpSeconds, kLegUpText})
      Enable(id, false);
  } else {
    m_pair->m_sellFirstBuyFirstOrTogether = 0;
  }
  // The options may just have been cleared on screen, so both handlers read them again. A list
  // selection of -1 stores 0 for the improvement, and an unchecked leg-up box stores 0 seconds.
  OnImproveList();
  OnLegUpSeconds();
  const std::string wording = EntryTypeWording();
  s.SetText(kLeg1.percentOrderLabel, wording);
  s.SetText(kLeg2.percentOrderLabel, wording);
}

// Adapts the two one-side-first choices to the sides of the legs. If both legs buy, bidding first
// can mean only one leg, so the caption names its symbol and the offer choice is closed; two
// selling legs work the other way round.
void CArbitrageTemplate::UpdateEntryTypeCaptions() {
  if (!m_pair)
    return;
  plat::ControlSurface &s = Surface();
  // The leg that sizes itself goes first. If leg 1 is a percentage of the other order, leg 2
  // leads. With both legs buying, leg 1 as the follower and XYZ in leg 2, the open choice reads
  // "Bid for XYZ First".
  const int lead = m_pair->m_item1.m_quantityType == 4 ? 2 : 1;
  const std::string leadSymbol = Item(lead).m_symbol;
  const std::string otherSymbol = Item(3 - lead).m_symbol;
  const int32_t side1 = m_pair->m_item1.m_side;
  const int32_t side2 = m_pair->m_item2.m_side;
  if (ArbTemplateIsBuy(side1) && ArbTemplateIsBuy(side2)) {
    constexpr const char *kFormat = "Bid for %s First, but Cxl if Arb Goes Out-of-the-Money";
    Enable(kBidFirst, true);
    s.SetText(kBidFirst, fmt::sprintf(kFormat, leadSymbol));
    Check(kOfferFirst, false);
    Enable(kOfferFirst, false);
    s.SetText(kOfferFirst, fmt::sprintf(kFormat, otherSymbol));
  } else if (ArbTemplateIsSell(side1) && ArbTemplateIsSell(side2)) {
    constexpr const char *kFormat = "Offer %s First, but Cxl if Arb Goes Out-of-the-Money";
    Enable(kOfferFirst, true);
    s.SetText(kOfferFirst, fmt::sprintf(kFormat, leadSymbol));
    Check(kBidFirst, false);
    Enable(kBidFirst, false);
    s.SetText(kBidFirst, fmt::sprintf(kFormat, otherSymbol));
  } else {
    Enable(kBidFirst, true);
    Enable(kOfferFirst, true);
    s.SetText(kBidFirst, kArbTemplateBidFirst);
    s.SetText(kOfferFirst, kArbTemplateOfferFirst);
  }
}

void CArbitrageTemplate::OnLegUp() {
  if (!m_pair)
    return;
  if (Checked(kLegUp)) {
    Surface().SetFocus(kLegUpSeconds);
    return;
  }
  // Taking the check away removes the waiting time; checking the box only moves the focus to the
  // seconds.
  m_pair->m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 0;
  Surface().SetText(kLegUpSeconds, "0");
}

// Stores the waiting time. An unchecked box gives 0 whatever the text says. A negative, too large
// or unreadable number is refused and the former value stays; a fraction is cut, so 2.9 becomes 2.
void CArbitrageTemplate::OnLegUpSeconds() {
  if (!m_pair)
    return;
  int32_t seconds = 0;
  if (Checked(kLegUp)) {
    const std::optional<double> value = TypedNumber(kLegUpSeconds, "leg-up seconds");
    if (!value)
      return;
    if (*value < 0 || *value > static_cast<double>(kArbQuantityMax)) {
      BugOutLog(2, kArbTemplateWindowSource, __LINE__, "CArbitrageTemplate leg-up seconds %f refused", *value);
      return;
    }
    seconds = static_cast<int32_t>(std::trunc(*value));
  }
  m_pair->m_secondsToWaitToChangePriceIfRequiredSpreadPermits = seconds;
}

void CArbitrageTemplate::OnImprove() {
  if (!m_pair)
    return;
  const bool on = Checked(kImprove);
  m_pair->m_improvePriceIfSpreadPermits = on ? 1 : 0;
  // Switching on selects "one cent", the entry that matches the 1 just stored.
  if (on)
    Surface().SetCurSel(kImproveList, 0);
  Enable(kImproveList, on);
}

// Derives the code from the entry's text: "one " gives 1, "max" gives 2, and no selection gives 0.
void CArbitrageTemplate::OnImproveList() {
  if (!m_pair)
    return;
  const int selection = Surface().GetCurSel(kImproveList);
  const std::string text = selection < 0 ? std::string() : Surface().GetItemText(kImproveList, selection);
  m_pair->m_improvePriceIfSpreadPermits = text.find("one ") != std::string::npos  ? 1
                                          : text.find("max") != std::string::npos ? 2
                                                                                  : 0;
}

void CArbitrageTemplate::OnAlwaysBidOffer() {
  if (!m_pair)
    return;
  plat::ControlSurface &s = Surface();
  if (Checked(kAlwaysBidOffer)) {
    Enable(kAlwaysPercent, true);
    // Switching on presets 5 percent in the pair and in the box. The captions lose the part about
    // cancelling when the pair goes out of the money.
    m_pair->m_alwaysBidOfferMaxPct = 5.0;
    s.SetText(kAlwaysPercent, "5");
    s.SetText(kBidFirst, "Bid First");
    s.SetText(kOfferFirst, "Offer First");
    return;
  }
  Enable(kAlwaysPercent, false);
  m_pair->m_alwaysBidOfferMaxPct = 0;
  s.SetText(kAlwaysPercent, "");
  s.SetText(kBidFirst, kArbTemplateBidFirst);
  s.SetText(kOfferFirst, kArbTemplateOfferFirst);
}

// A percentage counts only while its box is checked; otherwise the pair holds 0, which means off.
void CArbitrageTemplate::OnAlwaysPercent() {
  if (!m_pair)
    return;
  if (!Checked(kAlwaysBidOffer)) {
    m_pair->m_alwaysBidOfferMaxPct = 0;
    return;
  }
  if (const std::optional<double> value = TypedNumber(kAlwaysPercent, "always bid or offer percentage"))
    m_pair->m_alwaysBidOfferMaxPct = *value;
}

// ---- Reset, Save, Cancel

void CArbitrageTemplate::ResetLegControls(int leg) {
  // Sets the controls of one leg and many of its fields in the working pair back to their starting
  // state. It needs m_pair, which the Reset handler tests first.
  const ArbTemplateLegIds &ids = Ids(leg);
  const ArbTemplateLegIds &other = Ids(3 - leg);
  plat::ControlSurface &s = Surface();
  ArbItem &item = Item(leg);
  const std::string placeholder = leg == 1 ? "Symbol 1" : "Symbol 2";
  (leg == 1 ? m_pair->m_multiplier1 : m_pair->m_multiplier2) = 1;
  s.SetText(ids.multiplier, "1");
  s.SetText(ids.symbol, "");
  // The placeholder of this leg also goes into the labels of the other leg, which had named its
  // symbol.
  for (const int id : {ids.group, other.otherSymbolOrder, other.otherSymbolSize})
    s.SetText(id, placeholder);
  (leg == 1 ? m_pair->m_cashComponentSymbol1 : m_pair->m_cashComponentSymbol2) = 0;
  s.SetText(ids.cash, "0");
  Check(ids.cashPlus, true);
  Check(ids.cashMinus, false);
  for (const int id : {ids.usedBid, ids.usedAsk, ids.usedLast})
    Check(id, false);
  item.m_side = 0;
  for (const int id : {ids.buy, ids.sell, ids.sellShort, ids.cover, ids.minusTick, ids.plusTick, ids.exempt}) {
    Check(id, false);
    Enable(id, true);
  }
  for (const int id :
       {ids.bidQuantity, ids.askQuantity, ids.fixed, ids.percentOrder, ids.percentSize, ids.sizeBid, ids.sizeAsk})
    Check(id, false);
  s.SetText(ids.maxEdit, "0");
  s.SetCurSel(ids.rounding, 0);
  for (const int id : {ids.bidQuantityEdit, ids.askQuantityEdit, ids.fixedEdit, ids.percentOrderEdit}) {
    Enable(id, true);
    s.SetText(id, "0");
  }
  for (const int id : {ids.market, ids.marketOnClose, ids.last, ids.bid, ids.ask, ids.midpoint})
    Check(id, false);
  for (const int id : {ids.up, ids.down}) {
    Enable(id, true);
    Check(id, false);
  }
  for (const int id : {ids.cents, ids.percent}) {
    Enable(id, true);
    s.SetText(id, "0");
  }
  if (!item.m_symbol.empty()) {
    if (item.m_security)
      item.m_security->Unadvise(GetSafeHwnd(), 0);
    item.SetSymbol("");
  }
  s.SetText(ids.account, m_view.DefaultCustomer());
  s.SetText(ids.maxShow, GetDefaultMaxShowQuantity());
  s.SelectString(ids.route, "DEFAULT");
  UpdateMaxShowForRoute(leg);
  for (const int id : {ids.fxLabel, ids.rateType, ids.spot, ids.tPlus3, ids.autoFx, ids.rate})
    Enable(id, false);
  s.SetCurSel(ids.rateType, -1);
  for (const int id : {ids.spot, ids.tPlus3, ids.autoFx})
    Check(id, false);
  OnAutoFx(leg);
  s.SetText(ids.rate, "");
  // The selection and the rate text are cleared before this call, so the handler stores the state
  // of an empty rate type.
  OnFxRateType(leg);
  Check(ids.evaluateForeign, false);
  s.Show(ids.evaluateForeign, false);
  s.ResetContent(ids.forcedCurrency);
  s.Show(ids.forcedCurrency, false);
}

// Empties the working pair and the controls but leaves the stored template alone until Save. The
// description box keeps its text.
void CArbitrageTemplate::OnBnClickedButtonReset() {
  if (!m_pair)
    return;
  // The listeners are removed first, while the legs still hold the securities they are registered
  // with.
  UnadviseAll();
  for (const int leg : kArbTemplateLegs)
    ResetLegControls(leg);
  m_pair->m_currentSpread = 0;
  m_pair->m_requiredSpread = 0;
  Surface().SetText(kActualSpread, "0");
  Surface().SetText(kRequiredSpread, "0");
  m_pair->m_minusDividedBy = 0;
  m_pair->m_bidAskLastSymbol1 = 0;
  m_pair->m_bidAskLastSymbol2 = 0;
  m_pair->m_comparison = 0;
  for (const int id : {kMinus, kDividedBy, kPlus, kMultipliedBy, kIgnoreSecond, kLess, kLessEqual, kGreater,
                       kGreaterEqual, kDoNotExecuteSecond})
    Check(id, false);
  for (const int id : {kBothTogether, kBidFirst, kOfferFirst})
    Check(id, false);
  OnEntryType();
  UpdateDescriptionLine();
}

// Collects what the controls hold as plain text and choices. Numbers are not parsed here; that is
// left to the checks, which can then show a message and put the focus on the faulty box. It also
// works without a pair.
ArbTemplateEntries CArbitrageTemplate::ReadEntries() {
  plat::ControlSurface &s = Surface();
  ArbTemplateEntries entries;
  for (const int leg : kArbTemplateLegs) {
    const ArbTemplateLegIds &ids = Ids(leg);
    ArbTemplateLegEntries &e = entries.legs[leg - 1];
    e.symbol = s.GetText(ids.symbol);
    // The leg's security as its symbol found it: its quote's lot.
    const Security *security = m_pair ? Item(leg).m_security : nullptr;
    // The lot size is taken over only if it is positive; otherwise the entry keeps its initial
    // value.
    if (security && security->GetLotSize() > 0)
      e.roundLot = security->GetLotSize();
    e.rateType = s.GetText(ids.rateType);
    e.rateText = s.GetText(ids.rate);
    e.autoFx = Checked(ids.autoFx);
    e.spot = Checked(ids.spot);
    e.tPlus3 = Checked(ids.tPlus3);
    e.priceUsed = Checked(ids.usedBid) ? 1 : Checked(ids.usedAsk) ? 2 : Checked(ids.usedLast) ? 3 : 0;
    e.multiplierText = s.GetText(ids.multiplier);
    e.cashText = s.GetText(ids.cash);
    const std::pair<int, ArbQuantityChoice> quantities[] = {{ids.bidQuantity, ArbQuantityChoice::kBidSize},
                                                            {ids.askQuantity, ArbQuantityChoice::kAskSize},
                                                            {ids.fixed, ArbQuantityChoice::kFixed},
                                                            {ids.percentOrder, ArbQuantityChoice::kPercentOrder},
                                                            {ids.percentSize, ArbQuantityChoice::kPercentSize}};
    for (const auto &[id, choice] : quantities)
      if (Checked(id))
        e.quantity = choice;
    e.sizeSide = Checked(ids.sizeBid) ? 1 : Checked(ids.sizeAsk) ? 2 : 0;
    e.bidQuantityText = s.GetText(ids.bidQuantityEdit);
    e.askQuantityText = s.GetText(ids.askQuantityEdit);
    e.fixedQuantityText = s.GetText(ids.fixedEdit);
    e.percentOrderText = s.GetText(ids.percentOrderEdit);
    e.percentSizeText = s.GetText(ids.percentSizeEdit);
    e.maxText = s.GetText(ids.maxEdit);
    const int rounding = s.GetCurSel(ids.rounding);
    e.roundingText = rounding < 0 ? std::string() : s.GetItemText(ids.rounding, rounding);
    const int prices[] = {ids.market, ids.marketOnClose, ids.last, ids.bid, ids.ask, ids.midpoint};
    for (int i = 0; i < 6; ++i)
      if (Checked(prices[i]))
        e.priceType = i + 1;
    e.up = Checked(ids.up);
    e.down = Checked(ids.down);
    e.centsText = s.GetText(ids.cents);
    e.percentText = s.GetText(ids.percent);
    e.cover = Checked(ids.cover);
    e.account = s.GetText(ids.account);
    e.route = s.GetText(ids.route);
  }
  // Operator and comparison come from the pair, where their handlers have already turned the
  // buttons into codes.
  entries.op = m_pair ? m_pair->m_minusDividedBy : 0;
  entries.comparison = m_pair ? m_pair->m_comparison : 0;
  entries.requiredSpreadText = s.GetText(kRequiredSpread);
  entries.entryType = Checked(kBothTogether) ? 1 : Checked(kBidFirst) ? 2 : Checked(kOfferFirst) ? 3 : 0;
  entries.doNotExecuteSecond = Checked(kDoNotExecuteSecond);
  entries.description = s.GetText(kDescription);
  return entries;
}

void CArbitrageTemplate::OnBnClickedButtonSave() {
  // The checks show message boxes, and the window goes on receiving commands while one is open. A
  // second Save that arrives in that time is refused.
  if (m_saving) {
    BugOutLog(2, kArbTemplateWindowSource, __LINE__,
              "CArbitrageTemplate::OnBnClickedButtonSave() refused: a box of "
              "the previous Save is still open");
    return;
  }
  m_saving = true;
  // The destructor clears the flag when Save returns early, so the user can correct an entry and
  // try again.
  struct ArbTemplateSavingFlag {
    bool &flag;
    ~ArbTemplateSavingFlag() { flag = false; }
  } clear{m_saving};
  ArbCollection *pairs = m_view.Pairs();
  ArbTemplateCollection *templates = m_view.Templates();
  if (!pairs || !templates) {
    ShowMessage("Arb Template not available.");
    return;
  }
  ArbTemplateEntries entries = ReadEntries();
  const ArbTemplateCustomerTest mine = [this](const std::string &account) { return m_view.IsMyCustomer(account); };
  // The window passes itself to the checks, which use the callbacks at the end of the class to
  // show messages, ask questions, move the focus and correct single controls.
  if (!ValidateArbTemplateEntries(m_pair.get(), entries, pairs->GetHost(), *templates, m_windowKey, mine, *this))
    return;
  // The boxes let the loop run: the live pair is looked up again.
  Arb *live = m_pairKey.empty() ? nullptr : pairs->FindByKey(m_pairKey);
  const ArbTemplateStore store{.windowKey = m_windowKey, .isNew = m_isNew, .livePair = live};
  UnadviseAll();
  if (!StoreArbTemplate(store, *m_pair, entries, *templates, *this)) {
    // Still open: the listeners come back.
    for (const int leg : kArbTemplateLegs)
      if (Security *security = Item(leg).m_security)
        security->Advise(GetSafeHwnd(), 0);
    return;
  }
  Close(true);
}

// Only the working copy is dropped; nothing is written to the templates.
void CArbitrageTemplate::OnCancel() { Close(false); }

// The order matters. The timer stops first, the listeners are removed while pair and window handle
// still exist, then the pair goes, and the window is destroyed last. From the reset on, handlers
// that still run find no pair and return.
void CArbitrageTemplate::Close(bool) {
  KillTimer(kTimer);
  UnadviseAll();
  m_pair.reset();
  DestroyWindow();
}

bool CArbitrageTemplate::PreTranslateMessage(const plat::KeyMessage &message) {
  // Enter neither saves nor closes the window.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn)
    return true;
  return CDovScrollDialog::PreTranslateMessage(message);
}

// ---- the checks' side of the window

void CArbitrageTemplate::ShowMessage(const std::string &text) {
  Services().prompt().MessageBox(GetSafeHwnd(), text, kProgramTitle, plat::kMbOk);
}

// No is the default button, so pressing Enter in the box does not confirm. Anything other than Yes
// counts as a refusal.
bool CArbitrageTemplate::AskYesNo(const std::string &text) {
  return Services().prompt().MessageBox(GetSafeHwnd(), text, "QEL",
                                        plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) == plat::kIdYes;
}

// Moves the focus to the control that a failed check points at. Leg 0 stands for an entry that
// belongs to neither leg; the ids of leg 1 are then loaded but not needed for controls such as the
// required spread.
void CArbitrageTemplate::Focus(ArbEntry entry, int leg) {
  const ArbTemplateLegIds &ids = Ids(leg == 0 ? 1 : leg);
  int id = 0;
  switch (entry) {
  case ArbEntry::kNone:
    return;
  case ArbEntry::kSymbol:
    id = ids.symbol;
    break;
  case ArbEntry::kRate:
    id = ids.rate;
    break;
  case ArbEntry::kSpot:
    id = ids.spot;
    break;
  case ArbEntry::kPriceUsedBid:
    id = ids.usedBid;
    break;
  case ArbEntry::kPriceUsedAsk:
    id = ids.usedAsk;
    break;
  case ArbEntry::kMultiplier:
    id = ids.multiplier;
    break;
  case ArbEntry::kCash:
    id = ids.cash;
    break;
  case ArbEntry::kOperatorMinus:
    id = kMinus;
    break;
  case ArbEntry::kComparisonLess:
    id = kLess;
    break;
  case ArbEntry::kRequiredSpread:
    id = kRequiredSpread;
    break;
  // The target is the box beside the checked quantity type. If none is checked the id stays 0 and
  // the focus does not move.
  case ArbEntry::kQuantityEdit: {
    const std::pair<int, int> edits[] = {{ids.bidQuantity, ids.bidQuantityEdit},
                                         {ids.askQuantity, ids.askQuantityEdit},
                                         {ids.fixed, ids.fixedEdit},
                                         {ids.percentOrder, ids.percentOrderEdit},
                                         {ids.percentSize, ids.percentSizeEdit}};
    for (const auto &[radio, edit] : edits)
      if (Checked(radio))
        id = edit;
    break;
  }
  case ArbEntry::kMaxEdit:
    id = ids.maxEdit;
    break;
  case ArbEntry::kSizeBid:
    id = ids.sizeBid;
    break;
  case ArbEntry::kRounding:
    id = ids.rounding;
    break;
  case ArbEntry::kBuy:
    id = ids.buy;
    break;
  case ArbEntry::kPercentOrder:
    id = ids.percentOrder;
    break;
  case ArbEntry::kMarket:
    id = ids.market;
    break;
  case ArbEntry::kPriceBid:
    id = ids.bid;
    break;
  case ArbEntry::kPriceAsk:
    id = ids.ask;
    break;
  case ArbEntry::kCents:
    id = ids.cents;
    break;
  case ArbEntry::kDescription:
    id = kDescription;
    break;
  case ArbEntry::kAccount:
    id = ids.account;
    break;
  case ArbEntry::kRoute:
    id = ids.route;
    break;
  case ArbEntry::kEntryBoth:
    id = kBothTogether;
    break;
  }
  if (id != 0)
    Surface().SetFocus(id);
}

void CArbitrageTemplate::ClearSymbol1() { Surface().SetText(kLeg1.symbol, ""); }

// Sets the box from code and then calls its handler directly, so that leg 2 is cleared and locked
// as it is after a click.
void CArbitrageTemplate::CheckDoNotExecuteSecondSide() {
  Check(kDoNotExecuteSecond, true);
  OnDoNotExecuteSecondSide();
}

void CArbitrageTemplate::UncheckPercentOrder1() { Check(kLeg1.percentOrder, false); }

// ---- the kind

namespace {

// Opens the window for a new or stored template. It answers with opened set to true if a window is
// shown or an open one was brought forward, and with an empty answer if the view, the key or the
// stored template is missing.
WindowAnswer<> OpenArbitrageTemplate(WindowContext &context, const PairTemplateOpen &request) {
  auto *view = context.Find<PairTemplateView>();
  if (!view || request.windowKey.empty())
    return {};
  const PairTemplateRequest &input = request.request;
  const ArbTemplateCollection *templates = view->Templates();
  if (!input.isNew) {
    const ArbTemplate *stored = templates ? templates->Find(request.windowKey) : nullptr;
    if (!stored)
      return {};
    const std::string caption = std::string(CArbitrageTemplate::kCaptionPrefix) + stored->m_description;
    // A stored template has one window at most under its caption. If that window is already open
    // it is brought to the front, so two working copies of one template are not edited side by
    // side.
    if (const plat::WindowId open = context.services.windows().FindByTitle(caption, true)) {
      context.services.windows().BringToTop(open);
      return {.opened = true};
    }
  } else if (templates && templates->Templates().size() >= static_cast<size_t>(kArbTemplateKeyCount)) {
    context.services.prompt().MessageBox(0, arbtpl::kNoFreeKey, kProgramTitle, plat::kMbOk);
    return {};
  }
  // With auto delete set the window owns itself, so no pointer is kept here. After a failed Create
  // the pointer must not be used again.
  auto *window = new CArbitrageTemplate(context.services, *view, request.windowKey, input);
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return {}; // deleted by the failed creation
  window->ShowWindow(plat::kSwShowNormal);
  return {.opened = true};
}

} // namespace

// Makes this window kind known together with its open function, and declares that it needs a
// PairTemplateView, which the open function looks up in the context.
void RegisterArbitrageTemplateWindow(WindowKinds &kinds) {
  kinds.Add(kPairTemplateWindowKind, {.open = &OpenArbitrageTemplate, .needs = NeedsViews<PairTemplateView>()});
}

} // namespace qel
