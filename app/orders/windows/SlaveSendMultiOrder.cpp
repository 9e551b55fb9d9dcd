/*
 * Runs the ticket that turns one set of inputs into a child order for each eligible parent.
 * OnInitDialog fills the controls once; after that the click handlers keep dependent controls in
 * step, and OnButtonSend reads the controls afresh. A send checks the input, plans a quantity,
 * destination and price per parent, settles missing prices, asks for confirmation and booth, and
 * only then calls SendChild. A stop before the sends leaves the ticket open with nothing sent.
 * Parents are looked up by name at each use, so one that can no longer be found is passed over.
 */
#include "app/orders/windows/SlaveSendMultiOrder.h"

#include <algorithm>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/OptionOrderChecks.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kSlaveSendMultiSource = "SlaveSendMultiOrder.cpp";
constexpr const char *kSlaveSendMultiBoxCaption = "QEL";

// Ties a price radio to the letter that OnPriceKind returns and to the wording used in the
// confirmation question. The rest of the send works with the letter alone.
struct SlaveSendMultiKind {
  int id;
  char letter;
  const char *text;
};
// A new price kind needs a row here, since the constructor hooks up the radios from this table.
// Its letter must also be handled where OnButtonSend picks quotes and price texts.
constexpr SlaveSendMultiKind kSlaveSendMultiKinds[] = {
    {CSlaveSendMultiOrder::kMarket, 'M', "MKT"},           {CSlaveSendMultiOrder::kMarketOnClose, 'C', "MKT CLO"},
    {CSlaveSendMultiOrder::kLimit, 'P', "LIMIT"},          {CSlaveSendMultiOrder::kLast, 'L', "LAST"},
    {CSlaveSendMultiOrder::kBuyOfferSellBid, 'K', "BOSB"}, {CSlaveSendMultiOrder::kBuyBidSellOffer, 'S', "BBSO"},
    {CSlaveSendMultiOrder::kMidpoint, 'I', "MIDPOINT"},    {CSlaveSendMultiOrder::kThisPrice, 'F', "FIXED"},
};

// These four kinds take their price from a quote and are the ones More and Less can adjust.
// OnButtonSend makes the same split by excluding M, C, P and F, so the two tests must stay in
// agreement.
bool SlaveSendMultiQuoteKind(char letter) { return letter == 'L' || letter == 'K' || letter == 'S' || letter == 'I'; }

// A whole number typed in the ticket (its first 31 characters); 0 for an
// empty box, none (and a log line) for a text that is no such number.
std::optional<int32_t> SlaveSendMultiWhole(const std::string &typed, const char *field) {
  std::string text = TrimOptionOrderText(typed.substr(0, 31));
  // Commas go before the empty test and the parse: "1,500" reads as 1500, and a box holding just
  // "," counts as empty and gives 0.
  std::erase(text, ',');
  if (text.empty())
    return 0;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(text, field);
  if (!read) {
    BugOutLog(2, kSlaveSendMultiSource, __LINE__, "CSlaveSendMultiOrder %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

} // namespace

// The two quantity radios share one handler, as do the price radios, because those handlers read
// the checked state instead of being told which control was clicked. More and Less pass their id,
// since the clicked box decides which one is switched off.
CSlaveSendMultiOrder::CSlaveSendMultiOrder(plat::WindowServices &services, ChildOrderTicketRoles roles,
                                           std::vector<std::string> parentKeys, bool street, bool startWithMarket)
    : plat::CDialogModel(services, Template()), m_roles(roles), m_parents(std::move(parentKeys)), m_street(street),
      m_startWithMarket(startWithMarket), m_shares(services), m_sharesSpin(services) {
  m_shares.Attach(*this, kShares);
  m_sharesSpin.Attach(*this, kSharesSpin);
  m_tif.Attach(*this, kTif);
  OnCommand(kSharesMode, [this] { OnQuantityMode(); });
  OnCommand(kPercentMode, [this] { OnQuantityMode(); });
  for (const SlaveSendMultiKind &kind : kSlaveSendMultiKinds)
    OnCommand(kind.id, [this] { OnPriceKind(); });
  OnCommand(kMore, [this] { OnMoreLess(kMore); });
  OnCommand(kLess, [this] { OnMoreLess(kLess); });
  OnCommand(
      kRoute, [this] { OnRouteChange(); }, plat::kCbnSelChange);
  OnCommand(kHidden, [this] { OnHidden(); });
  OnCommand(kSend, [this] { OnButtonSend(); });
}

bool CSlaveSendMultiOrder::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void CSlaveSendMultiOrder::Check(int id, bool on) {
  Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
}

// Returns nothing, so OnButtonSend can write "return Refuse(...)" to explain and stop in one step,
// with the ticket still open. A focus of 0 leaves the focus where it is, for refusals that belong
// to no single box.
void CSlaveSendMultiOrder::Refuse(const std::string &text, int focus) {
  MessageBox(text, kSlaveSendMultiBoxCaption, plat::kMbOk);
  if (focus != 0)
    Surface().SetFocus(focus);
}

// The order matters here: the settings are loaded before the broker boxes and OnRouteChange use
// them, and the route list is filled and selected before OnRouteChange reads it.
bool CSlaveSendMultiOrder::OnInitDialog() {
  plat::CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_settings = m_roles.routes.TicketSettings();
  const plat::FontSpec entryFont{"MS Sans Serif", plat::PointFontPixels(90), false, false};
  for (int id : {kShares, kSharesSpin, kPercent, kMinimum, kMaximum, kLotCustomShares, kCents, kPercentAdjust})
    s.SetFont(id, entryFont);
  // Without a quote connection the four quote-based kinds are unchecked as well as disabled, so
  // none of them can remain the chosen kind.
  const bool quotes = m_roles.quotes.QuotesConnected();
  for (int id : {kLast, kBuyOfferSellBid, kBuyBidSellOffer, kMidpoint}) {
    if (!quotes)
      Check(id, false);
    s.Enable(id, quotes);
  }
  // The ticket starts as 100 percent of the balance, standard rounding, to the nearest share.
  // OnQuantityMode must follow the check of the percent radio, as it enables the boxes from it.
  Check(kPercentMode, true);
  Check(kStandard, true);
  Check(kLot1, true);
  s.SetText(kPercent, "100");
  OnQuantityMode();

  bool stock = false;
  bool option = false;
  bool located = false;
  std::vector<ChildParentFacts> parents;
  for (const std::string &name : m_parents)
    if (std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(name))
      parents.push_back(std::move(*parent));
  for (const ChildParentFacts &parent : parents) {
    (parent.option ? option : stock) = true;
    // One short parent with an account and self-locate is enough to offer the Located box. The
    // send tests each parent again, so the other parents get no locate code from it.
    if (parent.side.find("SHRT") != std::string::npos && !parent.account.empty() && parent.selfLocate)
      located = true;
  }
  const std::string title = s.GetTitle();
  s.Show(kExecutedInternally, false);
  for (int id : {kRouteLabel, kRoute, kTif, kBooth, kNoRouteAway, kMaxShow, kMaxShowLabel})
    s.Show(id, !m_street);
  // These controls and the ones hidden just above are opposites: the street form shows brokers and
  // Not Held, the child form shows route, TIF and max show.
  for (int id : {kContra, kContraLabel, kClearing, kClearingLabel, kStreetGroup, kAdditional, kNotHeld})
    s.Show(id, m_street);
  if (m_street) {
    s.SetTitle(title + " - Order on the Street");
    FillStreetBrokerBox(s, kContra, m_settings.contraBrokers);
    FillStreetBrokerBox(s, kClearing, m_settings.clearingBrokers);
  } else {
    s.SetTitle(title + " - Child Order");
    s.SelectString(kTif, "DAY");
    // "DEFAULT" goes when a parent's default child destination is a
    // "MASTER" one.
    bool dropDefault = false;
    for (const ChildParentFacts &parent : parents)
      dropDefault = dropDefault ||
                    m_roles.routes.ResolveChildDestination("DEFAULT", parent.symbol, parent.option).ends_with("MASTER");
    s.ResetContent(kRoute);
    // With stock and option parents mixed, option is true and the option list of routes is loaded,
    // which is why the trader is then told that some routes are missing.
    for (const std::string &route : m_roles.routes.RouteNames(option)) {
      // Blank names, names ending in "MASTER" and names starting with "Ping-" are kept out of the
      // list that the trader picks from.
      if (route.empty() || route.ends_with("MASTER") || route.starts_with("Ping-"))
        continue;
      if (route == "DEFAULT" && dropDefault)
        continue;
      s.AddString(kRoute, route);
    }
    s.SelectString(kRoute, "DEFAULT");
  }
  OnRouteChange();
  if (!m_street && stock && option)
    MessageBox(kBothKinds, kSlaveSendMultiBoxCaption, plat::kMbOk | plat::kMbIconError);
  s.Show(kLocated, located);
  Check(kLocated, located && m_settings.defaultToLocated);
  // Either branch sets the state of the adjustment controls: checking Market goes through
  // OnPriceKind, while a start with no kind chosen disables them directly.
  if (m_startWithMarket) {
    Check(kMarket, true);
    OnPriceKind();
  } else {
    EnableAdjustments(false);
  }
  return true;
}

// Enables one set of quantity boxes and disables the other. The lot choice is untouched, and
// OnButtonSend reads minimum and maximum in both modes, taking an empty box as 0.
void CSlaveSendMultiOrder::OnQuantityMode() {
  plat::ControlSurface &s = Surface();
  const bool shares = Checked(kSharesMode);
  for (int id : {kShares, kSharesSpin, kSharesLabel})
    s.Enable(id, shares);
  for (int id : {kPercent, kPercentLabel, kPercentNote, kMinimum, kMaximum, kMinimumLabel, kMaximumLabel,
                 kRoundingGroup, kStandard, kUp, kDown})
    s.Enable(id, !shares);
}

void CSlaveSendMultiOrder::EnableAdjustments(bool quoteKind) {
  plat::ControlSurface &s = Surface();
  for (int id : {kOrBetter, kAggressiveGroup, kMore, kLess})
    s.Enable(id, quoteKind);
  // The boxes are cleared before adjust is worked out, so leaving a quote kind also disables the
  // two amounts and resets them to "0". With More on and 5 cents typed, a switch to Market ends
  // with More off and 0 cents.
  if (!quoteKind)
    for (int id : {kOrBetter, kMore, kLess})
      Check(id, false);
  const bool adjust = Checked(kMore) || Checked(kLess);
  for (int id : {kCents, kPercentAdjust, kCentsLabel, kPercentAdjustLabel})
    s.Enable(id, adjust);
  if (!adjust) {
    s.SetText(kCents, "0");
    s.SetText(kPercentAdjust, "0");
  }
}

// Takes the first checked radio in table order. It also changes controls: for a kind without a
// quote, EnableAdjustments clears More, Less and the amounts, and OnButtonSend relies on that.
char CSlaveSendMultiOrder::OnPriceKind() {
  char letter = 0;
  for (const SlaveSendMultiKind &kind : kSlaveSendMultiKinds)
    if (Checked(kind.id)) {
      letter = kind.letter;
      break;
    }
  EnableAdjustments(SlaveSendMultiQuoteKind(letter));
  return letter;
}

void CSlaveSendMultiOrder::OnMoreLess(int id) {
  // The box toggled itself; the other one goes off when this one is on.
  const int other = id == kMore ? kLess : kMore;
  if (Checked(id))
    Check(other, false);
  // Market and market on close have no price to move, so asking for an adjustment drops them. The
  // trader may then have no kind chosen, which OnButtonSend refuses.
  Check(kMarket, false);
  Check(kMarketOnClose, false);
  plat::ControlSurface &s = Surface();
  for (int control : {kOrBetter, kAggressiveGroup, kMore, kLess})
    s.Enable(control, true);
  const bool adjust = Checked(kMore) || Checked(kLess);
  for (int control : {kCents, kPercentAdjust, kCentsLabel, kPercentAdjustLabel})
    s.Enable(control, adjust);
  if (!adjust) {
    s.SetText(kCents, "0");
    s.SetText(kPercentAdjust, "0");
  }
}

// Resolves the chosen route for each parent, because one route name can lead to different
// destinations by symbol. Booth and NoRouteAway need one matching parent; Hidden and the typed
// price need all of them to match.
void CSlaveSendMultiOrder::OnRouteChange() {
  if (m_street)
    return;
  plat::ControlSurface &s = Surface();
  const std::string route = s.GetText(kRoute);
  const std::string tif = s.GetText(kTif);
  bool option = false;
  bool stock = false;
  bool booth = false;
  bool exchange = false;
  // These two start true and are narrowed by each parent found. If no parent is found they stay
  // true, and Hidden and the typed price are shown.
  bool allTelvora = true;
  bool allHidden = true;
  for (const std::string &name : m_parents) {
    const std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(name);
    if (!parent)
      continue;
    const std::string destination =
        route.empty() ? std::string() : m_roles.routes.ResolveChildDestination(route, parent->symbol, false);
    if (!parent->symbol.empty())
      (parent->option ? option : stock) = true;
    // A booth is offered when the setting allows it, the TIF does not begin with "GT", and at
    // least one parent resolves to a NYSE or AMEX route.
    booth = booth || (m_settings.boothRouting && IsNyseOrAmexRoute(destination) && !tif.starts_with("GT"));
    exchange = exchange || IsExchangeRoute(destination);
    allTelvora = allTelvora && destination == "TELVORA";
    allHidden = allHidden && IsElectronicRoute(destination) && m_roles.routes.IsPingCapableRoute(destination);
  }
  // The flags are equal when the parents are mixed or when none counted. No single default fits
  // then, so the box is blanked; otherwise it gets the default for stock or for option.
  s.SetText(kMaxShow, option == stock ? std::string() : m_roles.routes.DefaultMaxShow(option));
  s.Show(kNoRouteAway, exchange);
  Check(kNoRouteAway, exchange && m_settings.routeAwayByDefault);
  s.Show(kBooth, booth);
  Check(kBooth, booth && m_settings.defaultToBooth);
  // OnButtonSend refuses Booth together with NoRouteAway, so when both would be on by default the
  // booth wins.
  if (booth && m_settings.defaultToBooth)
    Check(kNoRouteAway, false);
  s.Show(kHidden, allHidden);
  // The box is unchecked before OnHidden runs, because OnHidden reads it to decide whether max
  // show is to be opened again.
  if (!allHidden && Checked(kHidden)) {
    Check(kHidden, false);
    OnHidden();
  }
  for (int id : {kThisPrice, kPrice, kPriceSpin})
    s.Show(id, allTelvora);
  // The typed price is dropped together with its controls, so a radio the trader can no longer see
  // does not stay the chosen kind.
  if (!allTelvora) {
    s.SetText(kPrice, "0");
    Check(kThisPrice, false);
  }
}

// Hidden is expressed as a max show of "0" in a locked box. The enabled test on the way back means
// that text is cleared just when the box had been locked, and a max show typed by the trader
// survives.
void CSlaveSendMultiOrder::OnHidden() {
  plat::ControlSurface &s = Surface();
  if (Checked(kHidden)) {
    s.SetText(kMaxShow, "0");
    s.Enable(kMaxShow, false);
  } else if (!s.IsEnabled(kMaxShow)) {
    s.Enable(kMaxShow, true);
    s.SetText(kMaxShow, "");
  }
}

// Replaces each price of 0 in planned with a typed price, -1 for market or -2 for skip, and leaves
// prices already found alone. Choice 2 sends all missing ones to the market, 3 cancels, and any
// other choice asks parent by parent, so two parents in one symbol are asked separately.
bool CSlaveSendMultiOrder::SettleMissingPrices(std::vector<Planned> &planned, char kind, int missing,
                                               const std::string &symbols) {
  BugOutLog(3, kSlaveSendMultiSource, __LINE__, "CSlaveSendMultiOrder::OnButtonSend() %ld Price errors",
            static_cast<long>(missing));
  OrderEntryDialogs *dialogs = m_roles.questions.Dialogs();
  if (!dialogs)
    return false;
  // A closed alert cancels like its third choice: nothing goes on a guess.
  const MissingPricesResult choice = dialogs->RunMissingRTPricesAlert(
      ChildMissingPricesText(missing, symbols), kMissingTitle, kAskPrompt, kSendMarket, kCancelAll);
  if (!choice.Ok() || choice.choice == 3)
    return false;
  for (Planned &child : planned) {
    if (child.price != 0)
      continue;
    if (choice.choice == 2) {
      child.price = -1;
      continue;
    }
    const std::string prompt = ChildMissingPricePrompt(kind, child.parent.side.starts_with('B'), child.parent.symbol);
    // Asks again until there is a usable answer. An unreadable text is logged and asked again, "0"
    // is asked again without a log line, and "25.10" is taken.
    for (;;) {
      const LimitEntryResult answer = dialogs->RunLimitEntry(prompt);
      // A closed question skips the parent, as "Skip This Stock" does.
      if (!answer.Ok() || answer.skipped) {
        child.price = -2;
        break;
      }
      if (answer.priceText.find("MKT") != std::string::npos) {
        child.price = -1;
        break;
      }
      const dov::NumberOr<double> price =
          dov::ReadNonNegativePrice(TrimOptionOrderText(answer.priceText), "child limit price");
      if (price && *price > 0) {
        // A typed price is treated like a quote from here on, so More or Less is still applied to
        // it before it is sent.
        child.price = *price;
        break;
      }
      if (!price)
        BugOutLog(2, kSlaveSendMultiSource, __LINE__, "CSlaveSendMultiOrder %s", price.error().Describe().c_str());
    }
  }
  return true;
}

// Works in lettered stages that must keep their order: every question and refusal comes before the
// first SendChild, since a child already sent is not taken back here.
void CSlaveSendMultiOrder::OnButtonSend() {
  plat::ControlSurface &s = Surface();
  // A. The checks.
  const bool sharesMode = Checked(kSharesMode);
  ChildQuantityPlan plan;
  plan.percentMode = !sharesMode;
  const std::string sharesText = s.GetText(kShares);
  const std::string percentText = s.GetText(kPercent);
  if (sharesMode) {
    const std::optional<int32_t> shares = SlaveSendMultiWhole(sharesText, "child shares");
    if (!shares || *shares <= 0)
      return Refuse(child_order_text::kInvalidQuantity, kShares);
    plan.shares = *shares;
  }
  // An empty box gives 0 and passes; unreadable or negative text is refused.
  const std::optional<int32_t> minimum = SlaveSendMultiWhole(s.GetText(kMinimum), "child minimum");
  const std::optional<int32_t> maximum = SlaveSendMultiWhole(s.GetText(kMaximum), "child maximum");
  if (!minimum || *minimum < 0)
    return Refuse(child_order_text::kInvalidQuantity, kMinimum);
  if (!maximum || *maximum < 0)
    return Refuse(child_order_text::kInvalidQuantity, kMaximum);
  plan.minimum = *minimum;
  plan.maximum = *maximum;
  plan.rounding = Checked(kUp) ? ChildRounding::kUp : Checked(kDown) ? ChildRounding::kDown : ChildRounding::kStandard;
  if (!sharesMode) {
    const std::optional<int32_t> percent = SlaveSendMultiWhole(percentText, "child percent");
    if (!percent || *percent < 1 || *percent > 100)
      return Refuse("Invalid Percent.", kPercent);
    plan.percent = *percent;
  }
  // The caption is for the confirmation question, the plan's lot for the calculation. With none of
  // the other three radios checked, the lot stays at the plan's own default.
  std::string lotCaption = "1 Share";
  if (Checked(kLotCustom)) {
    const std::optional<int32_t> lot = SlaveSendMultiWhole(s.GetText(kLotCustomShares), "child rounding lot");
    if (!lot || *lot < 1)
      return Refuse("Invalid Shares for Rounding.", kLotCustomShares);
    plan.lot = *lot;
    lotCaption = std::to_string(*lot);
  } else if (Checked(kLot100)) {
    plan.lot = 100;
    lotCaption = "100 Shares";
  } else if (Checked(kLot1000)) {
    plan.lot = 1000;
    lotCaption = "1000 Shares";
  }
  // The number is parsed for checking, but it is this trimmed text that later goes into the order.
  const std::string fixedPrice = TrimOptionOrderText(s.GetText(kPrice).substr(0, 31));
  if (Checked(kThisPrice)) {
    const dov::NumberOr<double> price = dov::ReadNonNegativePrice(fixedPrice, "child fixed price");
    if (!price || *price <= 0)
      return Refuse("Invalid price.", kPrice);
  }
  // Must run before More and Less are read below: for a kind without a quote it clears both, which
  // makes direction 0 and skips the adjustment checks.
  const char kind = OnPriceKind();
  if (kind == 0)
    return Refuse(child_order_text::kMissingPrice, 0);
  const int direction = Checked(kMore) ? 1 : Checked(kLess) ? -1 : 0;
  int32_t cents = 0;
  int32_t percentAdjust = 0;
  if (direction != 0) {
    const std::optional<int32_t> readCents = SlaveSendMultiWhole(s.GetText(kCents), "child cents");
    const std::optional<int32_t> readPercent = SlaveSendMultiWhole(s.GetText(kPercentAdjust), "child percent");
    if (!readCents)
      return Refuse("Invalid Cents.", kCents);
    if (!readPercent)
      return Refuse("Invalid Percent.", kPercentAdjust);
    cents = *readCents;
    percentAdjust = *readPercent;
    // Exactly one amount must be given. With More on, 0 and 0 asks "How Much More?", 5 cents with
    // 2 percent is refused, and 5 cents with 0 percent passes.
    if (cents == 0 && percentAdjust == 0)
      return Refuse(std::string("How Much ") + (direction > 0 ? "More" : "Less") + "?", kCents);
    if (cents != 0 && percentAdjust != 0)
      return Refuse("Please enter Cents or Percent.", kCents);
    if (percentAdjust < 0 || percentAdjust > 100)
      return Refuse("Invalid Percent.", kPercentAdjust);
    if (cents < 0)
      return Refuse("Invalid Cents.", kCents);
  }
  std::string boothMessage;
  // Street children carry the fixed route "MAN"; otherwise the route picked by the trader replaces
  // it.
  std::string route = "MAN";
  if (m_street) {
    if (Checked(kAdditional)) {
      OrderEntryDialogs *dialogs = m_roles.questions.Dialogs();
      const BoothMessageResult answer = dialogs ? dialogs->RunBoothMessage() : BoothMessageResult{};
      // Closing the instructions question does not stop the send; it goes on with an empty
      // message.
      boothMessage = answer.Ok() ? answer.message : std::string();
    }
    if (const std::optional<std::string> refusal = CheckStreetBrokers(s.GetText(kContra), s.GetText(kClearing))) {
      MessageBox(*refusal, kSlaveSendMultiBoxCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return;
    }
  } else {
    route = s.GetText(kRoute);
    if (route.empty())
      return Refuse(child_order_text::kNoRoute, kRoute);
  }
  // A box counts only while it is visible, so a choice the current route does not offer has no
  // effect.
  const bool booth = !m_street && s.IsVisible(kBooth) && Checked(kBooth);
  const bool noRouteAway = !m_street && s.IsVisible(kNoRouteAway) && Checked(kNoRouteAway);
  if (booth && noRouteAway)
    return Refuse(kBothBoothAndNoRouteAway, kBooth);

  // B. The common values.
  std::string tif;
  std::string maxShow;
  if (!m_street) {
    // With nothing selected the TIF stays empty, and the order's time in force is then left unset.
    const int index = s.GetCurSel(kTif);
    tif = index < 0 ? std::string() : GetTifEntryName(s.GetItemText(kTif, index).c_str());
    maxShow = TrimOptionOrderText(s.GetText(kMaxShow));
  }

  // C. Planning.
  std::vector<Planned> planned;
  ChildEligibility eligibility(booth, noRouteAway);
  ChildNameList names = ChildNameList::Names();
  ChildNameList missing = ChildNameList::Symbols();
  std::string sides;
  for (const std::string &name : m_parents) {
    const std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(name);
    if (!parent)
      continue;
    // The balance is the one found at this moment, not when the ticket opened. A parent whose plan
    // comes to 0 or less is dropped without a message.
    const int32_t quantity = PlanChildQuantity(plan, parent->balance);
    if (quantity <= 0)
      continue;
    Planned child{.parent = *parent, .quantity = quantity};
    // The destination serves the exchange and booth checks. The order itself carries the route
    // name as picked.
    child.destination =
        m_street ? std::string("MAN") : m_roles.routes.ResolveChildDestination(route, parent->symbol, false);
    eligibility.Add(parent->name, quantity, IsNyseOrAmexRoute(child.destination), IsExchangeRoute(child.destination));
    // Collects each side once for the question: sides "B", "S", "B" give "B,S,".
    if (sides.find(parent->side) == std::string::npos)
      sides += parent->side + ",";
    if (!names.Contains(parent->name))
      names.Add(parent->name);
    if (kind != 'M' && kind != 'C' && kind != 'P' && kind != 'F') {
      const bool buy = parent->side.starts_with('B');
      const std::optional<ChildQuote> quote = m_roles.quotes.QuoteOf(parent->symbol, parent->option, buy);
      // No quote and a quote price of 0 are treated alike: the price stays 0 and the symbol joins
      // the list that SettleMissingPrices handles.
      const double price = quote ? ChildQuotePrice(kind, buy, *quote) : 0;
      if (price == 0)
        missing.Add(parent->symbol);
      child.price = price;
    }
    planned.push_back(std::move(child));
  }

  // D. Refusals after planning.
  if (const std::optional<std::string> refusal = eligibility.Refusal())
    return Refuse(*refusal, 0);
  // E. Missing prices.
  if (missing.Count() > 0 && !SettleMissingPrices(planned, kind, missing.Count(), missing.Text()))
    return;
  // F. Nothing to send.
  if (planned.empty()) {
    MessageBox(kChildNoneEligible, kSlaveSendMultiBoxCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // G. The question.
  if (m_settings.confirmTransmit) {
    // Shares and percent are shown as typed, while minimum and maximum are the parsed values. Any
    // answer other than Yes returns to the ticket.
    const ChildConfirmParts parts{.sides = sides,
                                  .percentMode = !sharesMode,
                                  .shares = sharesText,
                                  .percent = percentText,
                                  .minimum = plan.minimum,
                                  .maximum = plan.maximum,
                                  .rounding = plan.rounding == ChildRounding::kUp     ? "Up"
                                              : plan.rounding == ChildRounding::kDown ? "Down"
                                                                                      : "Standard",
                                  .lot = lotCaption,
                                  .customLot = Checked(kLotCustom),
                                  .names = names.Text(),
                                  .kind =
                                      [&] {
                                        for (const SlaveSendMultiKind &entry : kSlaveSendMultiKinds)
                                          if (entry.letter == kind)
                                            return std::string(entry.text);
                                        return std::string();
                                      }(),
                                  .orBetter = Checked(kOrBetter),
                                  .direction = direction,
                                  .percentAdjustment = percentAdjust,
                                  .cents = cents,
                                  .booth = booth,
                                  .boothNames = eligibility.BoothNames().Text(),
                                  .noRouteAway = noRouteAway,
                                  .noRouteAwayNames = eligibility.NoRouteAwayNames().Text()};
    if (MessageBox(ChildMultiConfirmText(parts), kSlaveSendMultiBoxCaption, plat::kMbYesNo | plat::kMbIconQuestion) !=
        plat::kIdYes)
      return;
  }
  // H. The booth.
  ChildBoothAnswer boothAnswer;
  if (booth) {
    // Repeats until a booth ID is given or the trader agrees to cancel. Yes means cancel here, so
    // No brings the booth question back.
    for (;;) {
      boothAnswer = m_roles.questions.AskBoothRouting("");
      if (!boothAnswer.boothId.empty())
        break;
      if (MessageBox(kNoBoothIdQuestion, kSlaveSendMultiBoxCaption, plat::kMbYesNo) == plat::kIdYes)
        return;
    }
    // Booth is possible just for non-street orders and the instructions above just for street
    // ones, so this never overwrites a message typed there.
    if (!boothAnswer.message.empty())
      boothMessage = boothAnswer.message;
  }

  // I. The sends.
  m_sent = 0;
  for (Planned &child : planned) {
    const ChildParentFacts &parent = child.parent;
    const long quantity = child.quantity;
    if (child.price == -2) {
      BugOutLog(3, kSlaveSendMultiSource, __LINE__, "CSlaveSendMultiOrder::OnButtonSend() User wants to skip %s %ld",
                parent.symbol.c_str(), quantity);
      continue;
    }
    if (child.price == 0 && kind != 'C' && kind != 'F' && kind != 'M' && kind != 'P') {
      BugOutLog(3, kSlaveSendMultiSource, __LINE__, "CSlaveSendMultiOrder::OnButtonSend() No price, skipping %s %ld",
                parent.symbol.c_str(), quantity);
      continue;
    }
    // The order of the tests matters: -1 must become "MKT" before the quote branch, or it would be
    // adjusted as if it were a price.
    std::string priceText;
    if (kind == 'P')
      priceText = parent.priceText;
    else if (kind == 'M' || child.price == -1)
      priceText = "MKT";
    else if (kind == 'C')
      priceText = "MKT CLO";
    else if (kind == 'F')
      priceText = fixedPrice;
    else {
      const double price = AdjustChildPrice(child.price, direction, parent.side.starts_with('B'), cents, percentAdjust);
      // A downward adjustment can use up a low price entirely; such a child is skipped rather than
      // sent at zero or below.
      if (price <= 0) {
        BugOutLog(3, kSlaveSendMultiSource, __LINE__,
                  "CSlaveSendMultiOrder::OnButtonSend() No price to send, skipping %s %ld", parent.symbol.c_str(),
                  quantity);
        continue;
      }
      priceText = dov::FormatPriceTrimmed4(price);
      if (priceText.empty()) {
        BugOutLog(3, kSlaveSendMultiSource, __LINE__,
                  "CSlaveSendMultiOrder::OnButtonSend() NULL price, skipping %s %ld", parent.symbol.c_str(), quantity);
        continue;
      }
    }
    priceText = priceText.substr(0, 31);
    SlaveOrderParams params;
    params.quantity = child.quantity;
    params.priceText = priceText;
    params.route = route;
    params.markC = true;
    if (booth) {
      params.primaryExchange = boothAnswer.exchange;
      params.boothId = boothAnswer.boothId;
      params.routingCode = "OVR";
    }
    if (!boothMessage.empty())
      params.boothMessage = boothMessage;
    // The street form passes the clearing broker as deliverTo and the contra broker as
    // extraPrefix; TIF, max show and NoRouteAway are left unset for it.
    if (m_street) {
      params.deliverTo = TrimOptionOrderText(s.GetText(kClearing));
      params.extraPrefix = TrimOptionOrderText(s.GetText(kContra));
      params.notHeld = Checked(kNotHeld);
    } else {
      if (!tif.empty())
        params.timeInForce = tif;
      // An "OPG" order gets no max show, and neither does one for which ChildMaxShow returns an
      // empty text.
      if (tif != "OPG") {
        if (std::string shown = ChildMaxShow(maxShow, priceText, child.quantity); !shown.empty())
          params.maxShow = std::move(shown);
      }
      // Decided per child: with parents resolving to different places, just those bound for an
      // exchange route carry the flag.
      params.noRouteAway = noRouteAway && IsExchangeRoute(child.destination);
    }
    if (s.IsVisible(kLocated) && Checked(kLocated) && parent.side.find("SHRT") != std::string::npos &&
        parent.selfLocate)
      params.locateCode = "SELFLOC";
    // A failed send is logged and the loop goes on, so SentCount can be lower than the number
    // planned. Skipped children count in the planned total logged below.
    if (m_roles.parents.SendChild(parent.key, params) > 0)
      ++m_sent;
    else
      BugOutLog(3, kSlaveSendMultiSource, __LINE__,
                "CSlaveSendMultiOrder::OnButtonSend() pMaster->SendNewOrder() failed, order NOT sent %s %ld",
                parent.symbol.c_str(), quantity);
  }
  BugOutLog(3, kSlaveSendMultiSource, __LINE__,
            "CSlaveSendMultiOrder::OnButtonSend() pMaster->SendNewOrder() Total of %ld orders sent of %ld",
            static_cast<long>(m_sent), static_cast<long>(planned.size()));
  // With Scale checked the ticket stays open for another send, which starts its count at 0 again.
  // Otherwise it closes with OK even if some children failed or were skipped.
  if (!Checked(kScale))
    EndDialog(plat::kIdOk);
}

} // namespace qel
