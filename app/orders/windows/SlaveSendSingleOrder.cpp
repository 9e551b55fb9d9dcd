/*
 * Runs one child order ticket from its opening to the sent order. OnInitDialog reads the settings,
 * fills the controls and starts the quote updates; the handlers then keep dependent controls in
 * step, with OnRouteChange deciding what the chosen route offers. OnButtonSend gathers the
 * controls into an entry, has CheckChildOrder judge it, and hands the checked values to
 * SendChecked, which asks the remaining questions, fills SlaveOrderParams and passes them to
 * SendChild. m_street picks the booking or the routed branch along the way. Peg, discretion and
 * booth message are held in members until SendChecked copies them into the order.
 */
#include "app/orders/windows/SlaveSendSingleOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/trading/OptionOrderChecks.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kSlaveSendSingleSource = "SlaveSendSingleOrder.cpp";
constexpr const char *kSlaveSendSingleBoxCaption = "QEL";
// The main window's tick pictures of directions 0, 1 and 2.
constexpr int kSlaveSendSingleTickPictures[3] = {2, 1, 3};

// The checks' questions, answered by the ticket's view.
class SlaveSendSingleChecks final : public ChildOrderChecksStation {
public:
  // Questions, routes and parent are held by reference, so they must outlive the station.
  // OnButtonSend meets this by keeping both the parent copy and the station on its own stack. The
  // route is a copy.
  SlaveSendSingleChecks(ChildTicketQuestions &questions, ChildTicketRoutes &routes, const ChildParentFacts &parent,
                        std::string route, bool street)
      : m_questions(questions), m_routes(routes), m_parent(parent), m_route(std::move(route)), m_street(street) {}
  std::string LivePrice(const std::string &price) override {
    return m_questions.LivePrice(price, m_parent.side, m_parent.symbol);
  }
  // An empty answer means there is no route to resolve: a street booking has none to choose, and a
  // routed ticket may have none selected.
  std::string ResolveChildDestination() override {
    return m_street || m_route.empty() ? std::string()
                                       : m_routes.ResolveChildDestination(m_route, m_parent.symbol, m_parent.option);
  }

private:
  ChildTicketQuestions &m_questions;
  ChildTicketRoutes &m_routes;
  const ChildParentFacts &m_parent;
  std::string m_route;
  bool m_street;
};

// Maps the field a refusal points at to its control id. 0 stands for no control, and OnButtonSend
// then leaves the focus where it is.
int SlaveSendSingleFocusId(ChildOrderFocus focus) {
  switch (focus) {
  case ChildOrderFocus::kQuantity:
    return CSlaveSendSingleOrder::kQuantity;
  case ChildOrderFocus::kPrice:
    return CSlaveSendSingleOrder::kPrice;
  case ChildOrderFocus::kBooth:
    return CSlaveSendSingleOrder::kBooth;
  case ChildOrderFocus::kRoute:
    return CSlaveSendSingleOrder::kRoute;
  case ChildOrderFocus::kContra:
    return CSlaveSendSingleOrder::kContra;
  case ChildOrderFocus::kClearing:
    return CSlaveSendSingleOrder::kClearing;
  case ChildOrderFocus::kNone:
    break;
  }
  return 0;
}

// The words a spun price keeps after its number.
constexpr const char *kSlaveSendSingleKeptWords[] = {"STP", "OB", "CLO", "WOW"};

// Finds a whole word: it must start the text or follow a space, and must end at the text's end, a
// space, '+' or '-'. So "BID+0.05" has the word BID, while "BIDS" has not. The word must not be
// empty, because the search moves on by its length.
bool SlaveSendSingleHasWord(const std::string &text, const char *word) {
  const std::string needle = word;
  size_t at = 0;
  while ((at = text.find(needle, at)) != std::string::npos) {
    const bool startOk = at == 0 || text[at - 1] == ' ';
    const size_t end = at + needle.size();
    const bool endOk = end == text.size() || text[end] == ' ' || text[end] == '+' || text[end] == '-';
    if (startOk && endOk)
      return true;
    // A hit inside a longer word is passed over and the search goes on, so a later whole word is
    // still found.
    at = end;
  }
  return false;
}

} // namespace

// Attaches the control wrappers and registers the handlers. The controls are filled later, in
// OnInitDialog. The handlers capture this, so they are valid only as long as the ticket object is.
CSlaveSendSingleOrder::CSlaveSendSingleOrder(plat::WindowServices &services, ChildOrderTicketRoles roles,
                                             std::string parentKey, bool street)
    : plat::CDialogModel(services, Template()), m_roles(roles), m_parent(std::move(parentKey)), m_street(street),
      m_quantity(services), m_quantitySpin(services) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_tif.Attach(*this, kTif);
  m_send.Attach(*this, kSend);
  OnCommand(
      kRoute, [this] { OnRouteChange(); }, plat::kCbnSelChange);
  OnCommand(kHidden, [this] { OnHidden(); });
  OnCommand(kUseBalance, [this] { OnUseBalance(); });
  // The id is captured by value, so each of the three buttons passes its own id to the shared
  // handler.
  for (int id : {kCustom1, kCustom2, kCustom3})
    OnCommand(id, [this, id] { OnCustomQuantity(id); });
  OnCommand(kMarket, [this] { OnMarket(); });
  OnCommand(kPegDiscretion, [this] { OnPegDiscretion(); });
  OnCommand(
      kSettlement, [this] { OnSettlement(); }, plat::kCbnSelChange);
  OnCommand(kSend, [this] { OnButtonSend(); });
  // An up-down control reports a negative delta for one arrow and a positive one for the other;
  // the sign is turned here into the +1 or -1 that OnPriceSpin expects.
  OnNotify(kPriceSpin, plat::kUdnDeltaPos, [this](const plat::NotifyHeader &, plat::LParam lparam) -> plat::LResult {
    if (const auto *updown = reinterpret_cast<const plat::NmUpDown *>(lparam))
      OnPriceSpin(updown->delta < 0 ? 1 : -1);
    // A nonzero result refuses the control's own position change, so its position does not move
    // and OnPriceSpin alone sets the price text.
    return 1;
  });
  OnMessage(kQuoteMessage, [this](plat::WParam, plat::LParam) -> plat::LResult {
    RefreshQuoteLine();
    return 0;
  });
}

bool CSlaveSendSingleOrder::Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void CSlaveSendSingleOrder::Check(int id, bool on) {
  Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
}

// Looks the parent up afresh on each call, so callers see its present balance and must handle an
// empty result. The loss is logged here; code that may run often or needs no log calls FindParent
// directly.
std::optional<ChildParentFacts> CSlaveSendSingleOrder::Parent() {
  std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(m_parent);
  if (!parent)
    BugOutLog(2, kSlaveSendSingleSource, __LINE__, "CSlaveSendSingleOrder parent %s is gone", m_parent.c_str());
  return parent;
}

bool CSlaveSendSingleOrder::OnInitDialog() {
  plat::CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const std::optional<ChildParentFacts> parent = Parent();
  // A parent gone before the window is made leaves it empty; Send says so.
  if (!parent)
    return true;
  // Read once per ticket: the later handlers and SendChecked work from this copy, not from
  // settings changed while the window is open.
  m_settings = m_roles.routes.TicketSettings();
  const plat::FontSpec entryFont{"MS Sans Serif", plat::PointFontPixels(90), false, false};
  s.SetFont(kQuantity, entryFont);
  s.SetFont(kPrice, entryFont);
  s.SetFont(kQuoteText, plat::FontSpec{"MS Sans Serif", plat::PointFontPixels(80), true, false});
  // Only the first letter counts: a side starting with 'B' gives '1', and any other side, short
  // sales included, gives '2'.
  m_send.SetSide(parent->side.starts_with('B') ? '1' : '2');
  s.SetText(kPrice, parent->priceText);

  const std::vector<std::string> captions = ChildQuantityCaptions(m_settings.customQuantity);
  const int buttons[] = {kCustom1, kCustom2, kCustom3};
  for (size_t i = 0; i < 3; ++i) {
    s.Show(buttons[i], i < captions.size());
    if (i < captions.size())
      s.SetText(buttons[i], captions[i]);
  }

  // A missing timer is only logged, since the followed ticks also refresh the quote line.
  if (!SetTimer(kQuoteTimer, kQuoteTimerMs))
    BugOutLog(2, kSlaveSendSingleSource, __LINE__, "CSlaveSendSingleOrder no quote timer");
  // Each tick of the parent's security redraws the quote line.
  m_roles.quotes.FollowQuotes(parent->symbol, parent->option, GetSafeHwnd(), true);
  // The symbol and option flag are kept so that OnDestroy can end the same subscription even when
  // the parent can no longer be found.
  m_followed = parent->symbol;
  m_followedOption = parent->option;
  PostMessage(kQuoteMessage);
  s.SetTitle(parent->name + (m_street ? " - Order on the Street" : " - Child Order"));

  s.Show(kExecutedInternally, false);
  for (int id : {kRouteLabel, kRoute, kTif, kMaxShow, kMaxShowLabel, kPegDiscretion})
    s.Show(id, !m_street);
  for (int id : {kSettlement, kSellerDays, kSettlementLabel, kDaysLabel})
    s.Show(id, m_street);
  for (int id : {kContra, kContraLabel, kClearing, kClearingLabel, kAdditional, kNotHeld})
    s.Show(id, m_street);
  if (m_street) {
    FillStreetBrokerBox(s, kContra, m_settings.contraBrokers);
    FillStreetBrokerBox(s, kClearing, m_settings.clearingBrokers);
  } else {
    s.SelectString(kTif, "DAY");
    s.ResetContent(kRoute);
    const std::string defaultDestination =
        m_roles.routes.ResolveChildDestination("DEFAULT", parent->symbol, parent->option);
    for (const std::string &route : ChildRouteNames(m_roles.routes.RouteNames(parent->option), defaultDestination))
      if (!route.empty())
        s.AddString(kRoute, route);
    s.SelectString(kRoute, "DEFAULT");
  }
  for (const char *entry : {"", "Mantenerse lado de la venta", "Inmediato", "Trabajada", "Durante dia",
                            "Participar no iniciar", "Mantenerse lado de compra", "Porcentaje de volume",
                            "Precio promedio del Mercado en tiempo", "Precio promedio del mercado"})
    s.AddString(kInstruction, entry);
  for (const char *entry : {"", "CASH", "NEXT DAY", "SELLER"})
    s.AddString(kSettlement, entry);
  s.Enable(kSellerDays, false);
  // Must come after the route list is filled and "DEFAULT" selected, because it reads the current
  // selection to set the route-dependent controls.
  OnRouteChange();

  // The box is offered only for a short sale that has an account and may locate for itself. The
  // default check applies only where the box is shown, so a hidden box stays unchecked.
  const bool located = parent->side.find("SHRT") != std::string::npos && !parent->account.empty() && parent->selfLocate;
  s.Show(kLocated, located);
  Check(kLocated, located && m_settings.defaultToLocated);

  // A parent at "MKT CLO", or at "MKT" with time in force "OPG", fixes the child's price, so every
  // control that could change it is locked. An "OPG" parent with a limit price keeps them enabled.
  const bool marketClose = parent->priceText == "MKT CLO";
  const bool opening = parent->timeInForce == "OPG";
  if (marketClose || (opening && parent->priceText == "MKT"))
    for (int id : {kPrice, kPriceSpin, kMarket, kOnClose, kOrBetter})
      s.Enable(id, false);
  if (opening) {
    s.SelectString(kTif, "OPG");
    s.Enable(kTif, false);
  }
  return true;
}

// Resolves the selected route with the caller's choice of option or stock. Empty when the parent
// is gone or no route is selected.
std::string CSlaveSendSingleOrder::Destination(bool asOption) {
  const std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(m_parent);
  if (!parent)
    return {};
  const std::string route = Surface().GetText(kRoute);
  return route.empty() ? std::string() : m_roles.routes.ResolveChildDestination(route, parent->symbol, asOption);
}

// Resolves the selected route and resets the controls that depend on it, so a max show,
// instruction or box the trader set for the former route is replaced.
void CSlaveSendSingleOrder::OnRouteChange() {
  plat::ControlSurface &s = Surface();
  const std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(m_parent);
  if (!parent)
    return;
  const int index = s.GetCurSel(kRoute);
  const std::string route = index < 0 ? std::string() : s.GetItemText(kRoute, index);
  const std::string destination =
      route.empty() ? std::string() : m_roles.routes.ResolveChildDestination(route, parent->symbol, parent->option);
  const std::string maxShow = m_roles.routes.DefaultMaxShow(parent->option);
  const bool electronic = IsElectronicRoute(destination);

  // Hidden needs all four: a destination not ending in "MASTER", an electronic route, ping
  // capability, and a parent that is not an option.
  const bool hiddenOffered = !destination.ends_with("MASTER") && electronic &&
                             m_roles.routes.IsPingCapableRoute(destination) && !parent->option;
  s.Enable(kHidden, hiddenOffered);
  // A check left from the former route would still count as hidden, so it is removed, and OnHidden
  // is run to enable the max show field again.
  if (!hiddenOffered && Checked(kHidden)) {
    Check(kHidden, false);
    OnHidden();
  }
  // Hidden wins with "0", then an electronic route gets the default, and any other destination
  // gets an empty field.
  s.SetText(kMaxShow, Checked(kHidden) ? std::string("0") : electronic ? maxShow : std::string());
  s.Show(kMaxShow, electronic && !m_street);
  s.Show(kMaxShowLabel, electronic && !m_street);

  const bool telvora = destination == "TELVORA";
  s.Show(kInstruction, telvora);
  s.Show(kInstructionText, telvora);
  s.SetText(kInstructionText, "");
  s.SetCurSel(kInstruction, -1);

  // The booth and route-away boxes below serve routed children only; SendChecked's street branch
  // reads neither.
  if (m_street)
    return;
  const bool exchange = IsExchangeRoute(destination);
  s.Show(kNoRouteAway, exchange);
  Check(kNoRouteAway, exchange && m_settings.routeAwayByDefault);
  // The booth box needs both the setting and a NYSE or Amex destination. Where it is checked by
  // default, the route-away check made just above is taken back.
  const bool booth = m_settings.boothRouting && IsNyseOrAmexRoute(destination);
  s.Show(kBooth, booth);
  Check(kBooth, booth && m_settings.defaultToBooth);
  if (booth && m_settings.defaultToBooth)
    Check(kNoRouteAway, false);
}

// Hidden is expressed as a max show of "0" in a locked field. Unchecking unlocks the field and
// restores the default for the current route.
void CSlaveSendSingleOrder::OnHidden() {
  plat::ControlSurface &s = Surface();
  if (Checked(kHidden)) {
    s.SetText(kMaxShow, "0");
    s.Enable(kMaxShow, false);
    return;
  }
  s.Enable(kMaxShow, true);
  // Resolved as stock, in line with OnRouteChange, which offers Hidden only when the parent is not
  // an option.
  const std::string destination = Destination(false);
  if (destination.empty())
    return;
  const std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(m_parent);
  const bool offered = !destination.ends_with("MASTER") && IsElectronicRoute(destination);
  s.SetText(kMaxShow, offered && parent ? m_roles.routes.DefaultMaxShow(parent->option) : std::string());
}

void CSlaveSendSingleOrder::OnUseBalance() {
  if (const std::optional<ChildParentFacts> parent = Parent())
    Surface().SetText(kQuantity, std::to_string(parent->balance));
}

// The button's caption is the source of the amount: it is read back and turned into a quantity
// against the parent's present balance. A caption that gives no quantity leaves the field as it
// was.
void CSlaveSendSingleOrder::OnCustomQuantity(int id) {
  const std::optional<ChildParentFacts> parent = Parent();
  if (!parent)
    return;
  if (const std::optional<int32_t> quantity = ChildButtonQuantity(Surface().GetText(id), parent->balance))
    Surface().SetText(kQuantity, std::to_string(*quantity));
}

void CSlaveSendSingleOrder::OnMarket() {
  Check(kOnClose, false);
  Surface().SetText(kPrice, "MKT");
}

// One click either turns a price word into its quoted number or moves a typed number by one step.
// For a buy at "MKT" with an ask of 20.10, either arrow gives "20.10"; the step starts with the
// next click.
void CSlaveSendSingleOrder::OnPriceSpin(int direction) {
  plat::ControlSurface &s = Surface();
  const std::optional<ChildParentFacts> parent = Parent();
  if (!parent)
    return;
  const std::string text = s.GetText(kPrice);
  const bool buy = parent->side.starts_with('B');
  const std::optional<ChildQuote> quote = m_roles.quotes.QuoteOf(parent->symbol, parent->option, buy);
  // Without a quote the default values stand in, so the word branches below need no check of their
  // own.
  const ChildQuote q = quote.value_or(ChildQuote{});
  double price = 0;
  if (SlaveSendSingleHasWord(text, "MKT"))
    price = buy ? q.ask : q.bid;
  else if (SlaveSendSingleHasWord(text, "BID"))
    price = q.bid;
  else if (SlaveSendSingleHasWord(text, "ASK"))
    price = q.ask;
  else if (SlaveSendSingleHasWord(text, "LAST"))
    price = q.last;
  else if (SlaveSendSingleHasWord(text, "MID"))
    price = q.mid;
  else {
    // Blank text counts as price 0, so the up arrow on an empty stock ticket gives "0.01". Text
    // that does not begin with a readable price is logged and left untouched.
    const std::string trimmed = TrimOptionOrderText(text);
    if (!trimmed.empty()) {
      const dov::NumberOr<double> read = dov::ReadNonNegativePrice(trimmed, "child price", dov::ReadMode::kPrefix);
      if (!read) {
        BugOutLog(2, kSlaveSendSingleSource, __LINE__, "CSlaveSendSingleOrder price refused: %s",
                  read.error().Describe().c_str());
        return;
      }
      price = *read;
    }
    // Options ask for the step at the current price, because it may depend on it; everything else
    // moves by 0.01.
    const double step = parent->option ? m_roles.quotes.PriceStep(parent->symbol, true, price) : 0.01;
    price += direction * step;
  }
  // Stepping down from "0.00" stays at "0.00" and never shows a negative price.
  price = std::max(price, 0.0);
  // The prefix read drops what follows the number, so the kept words are appended again: "10.25
  // STP" stepped up becomes "10.26 STP", and "MKT CLO" becomes the quoted number and "CLO".
  std::string shown = fmt::format("{:.2f}", price);
  for (const char *word : kSlaveSendSingleKeptWords)
    if (SlaveSendSingleHasWord(text, word))
      shown += std::string(" ") + word;
  s.SetText(kPrice, shown);
  s.SetFocus(kPrice);
}

// Checking the box asks for both texts, and unchecking forgets them. The texts have no control of
// their own, so SendChecked takes them from the members.
void CSlaveSendSingleOrder::OnPegDiscretion() {
  if (!Checked(kPegDiscretion)) {
    m_peg.clear();
    m_discretion.clear();
    return;
  }
  const std::optional<std::pair<std::string, std::string>> answer = m_roles.questions.AskPegDiscretion();
  m_peg = answer ? answer->first : std::string();
  m_discretion = answer ? answer->second : std::string();
  // Removes each occurrence, searching from the start again after every cut, so none is left even
  // where a cut joins a new one.
  const auto strip = [](std::string &text, const std::string &item) {
    for (size_t at; (at = text.find(item)) != std::string::npos;)
      text.erase(at, item.size());
  };
  strip(m_peg, "P-");
  strip(m_discretion, "I-");
  // The box mirrors the result: a cancelled question, or answers with nothing left after
  // stripping, unchecks it.
  Check(kPegDiscretion, !m_peg.empty() || !m_discretion.empty());
}

// Seller days mean something only with "SELLER"; any other choice clears and locks the field, so
// no old number stays on display.
void CSlaveSendSingleOrder::OnSettlement() {
  plat::ControlSurface &s = Surface();
  const bool seller = s.GetText(kSettlement) == "SELLER";
  if (!seller)
    s.SetText(kSellerDays, "");
  s.Enable(kSellerDays, seller);
}

// The parent is copied once here, and the checks, the questions and the sending all use that copy.
// A refusal shows its text, moves the focus and keeps the ticket open with its entries.
void CSlaveSendSingleOrder::OnButtonSend() {
  plat::ControlSurface &s = Surface();
  const std::optional<ChildParentFacts> parent = Parent();
  if (!parent) {
    MessageBox("The parent order is no longer available.", kSlaveSendSingleBoxCaption, plat::kMbOk);
    return;
  }
  // The two routing boxes count only on a routed ticket and while visible, so a box withdrawn by
  // OnRouteChange cannot influence the checks.
  const ChildOrderEntry entry{.street = m_street,
                              .quantity = s.GetText(kQuantity),
                              .balance = parent->balance,
                              .price = s.GetText(kPrice),
                              .orBetter = Checked(kOrBetter),
                              .onClose = Checked(kOnClose),
                              .booth = !m_street && s.IsVisible(kBooth) && Checked(kBooth),
                              .noRouteAway = !m_street && s.IsVisible(kNoRouteAway) && Checked(kNoRouteAway),
                              .contraBroker = s.GetText(kContra),
                              .clearingBroker = s.GetText(kClearing)};
  s.SetText(kPrice, TrimOptionOrderText(entry.price));
  SlaveSendSingleChecks station(m_roles.questions, m_roles.routes, *parent, s.GetText(kRoute), m_street);
  ChildOrderChecked checked;
  if (const std::optional<ChildOrderRefusal> refusal = CheckChildOrder(entry, station, checked)) {
    if (refusal->errorBox)
      MessageBox(refusal->text, kSlaveSendSingleBoxCaption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    else
      MessageBox(refusal->text, kSlaveSendSingleBoxCaption, plat::kMbOk);
    if (const int focus = SlaveSendSingleFocusId(refusal->focus))
      s.SetFocus(focus);
    return;
  }
  if (!SendChecked(*parent, checked))
    BugOutLog(4, kSlaveSendSingleSource, __LINE__, "%s", kNotSentLog);
  // The scale box keeps the ticket open for a further child. Without it the window closes once
  // SendChecked returns, whether it returned true or false.
  if (!Checked(kScale))
    Close();
}

// Runs after CheckChildOrder has passed, so quantity, price and destination come from the checked
// values, not from the controls. Each early return happens before SendChild, so nothing has been
// sent when a question is declined.
bool CSlaveSendSingleOrder::SendChecked(const ChildParentFacts &parent, const ChildOrderChecked &checked) {
  plat::ControlSurface &s = Surface();
  SlaveOrderParams params;
  params.quantity = checked.quantity;
  params.priceText = checked.price;
  params.route = m_street ? std::string("MAN") : s.GetText(kRoute);
  params.markC = true;
  // With the scale box one ticket can send several times; clearing first keeps the last child's
  // message out of this one.
  m_boothMessage.clear();
  if (m_street) {
    if (Checked(kAdditional)) {
      // The message is optional: if the dialogs are absent or the answer is not Ok, the booking
      // goes on without one.
      OrderEntryDialogs *dialogs = m_roles.questions.Dialogs();
      const BoothMessageResult answer = dialogs ? dialogs->RunBoothMessage() : BoothMessageResult{};
      m_boothMessage = answer.Ok() ? answer.message : std::string();
    }
    params.deliverTo = TrimOptionOrderText(s.GetText(kClearing));
    params.extraPrefix = TrimOptionOrderText(s.GetText(kContra));
    params.notHeld = Checked(kNotHeld);
  } else {
    const bool nyseOrAmex = IsNyseOrAmexRoute(checked.destination);
    // The document's automatic booth rule stays off until its settings
    // source exists; only the box asks for the booth.
    if (m_settings.boothRouting && nyseOrAmex && s.IsVisible(kBooth) && Checked(kBooth)) {
      ChildBoothAnswer booth = m_roles.questions.AskBoothRouting(parent.symbol);
      // Only exchanges "N" and "A" can carry a booth. Any other answer empties the id, so it ends
      // in the same refusal as a missing id.
      if (booth.exchange != "N" && booth.exchange != "A")
        booth.boothId.clear();
      if (booth.boothId.empty()) {
        MessageBox(child_order_text::kNoBoothId, kSlaveSendSingleBoxCaption, plat::kMbOk);
        return false;
      }
      // Exchange "N" with booth id "12" gives primary exchange "NY", routing code "OVR" and booth
      // "B-12".
      params.primaryExchange = booth.exchange == "N" ? "NY" : "AM";
      params.routingCode = "OVR";
      params.boothId = "B-" + booth.boothId;
      m_boothMessage = booth.message;
    }
    // With no selection or an empty name, timeInForce is left at its default.
    const int tif = s.GetCurSel(kTif);
    const std::string tifText = tif < 0 ? std::string() : GetTifEntryName(s.GetItemText(kTif, tif).c_str());
    if (!tifText.empty())
      params.timeInForce = tifText;
    if (s.IsVisible(kNoRouteAway) && Checked(kNoRouteAway)) {
      params.noRouteAway = true;
      // The route-away flag applies to any route with the box checked, but the "NY" and "SOC" pair
      // is added only for a NYSE destination.
      if (IsNyseRoute(checked.destination)) {
        params.primaryExchange = "NY";
        params.routingCode = "SOC";
      }
    }
    if (std::string maxShow = ChildMaxShow(s.GetText(kMaxShow), checked.price, checked.quantity); !maxShow.empty())
      params.maxShow = std::move(maxShow);
    if (!m_discretion.empty())
      params.discretion = m_discretion;
    if (!m_peg.empty())
      params.peg = m_peg;
  }
  if (!m_boothMessage.empty())
    params.boothMessage = m_boothMessage;

  // A price outside the parent's forces the question even when confirmations are switched off. A
  // parent without an order is never asked about.
  const bool outside = m_roles.parents.IsPriceOutsideParent(parent.key, checked.price, m_discretion);
  if (parent.hasOrder && (m_settings.confirmTransmit || outside)) {
    const std::string text =
        ChildConfirmText(parent.side, std::to_string(checked.quantity), parent.symbol, checked.price, outside);
    if (MessageBox(text, kSlaveSendSingleBoxCaption, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
      return false;
  }
  if (s.IsVisible(kLocated) && Checked(kLocated))
    params.locateCode = "SELFLOC";
  params.freeText = ChildInstructionText(s.GetText(kInstruction), s.GetText(kInstructionText));
  if (m_street) {
    const std::string settlement = s.GetText(kSettlement);
    params.cashSettlement = settlement == "CASH";
    params.nextDaySettlement = settlement == "NEXT DAY";
    if (settlement == "SELLER") {
      // "SELLER" cannot go without a readable number of days; the send stops here and the trader
      // is told.
      const std::optional<int32_t> days = ReadChildSellerDays(s.GetText(kSellerDays));
      if (!days) {
        MessageBox(child_order_text::kSellerDays, kSlaveSendSingleBoxCaption, plat::kMbOk);
        return false;
      }
      params.sellerDays = *days;
    }
  }
  // Only a result above zero counts as sent; zero or a negative value makes OnButtonSend log the
  // failure.
  return m_roles.parents.SendChild(parent.key, params) > 0;
}

// Reached from the timer, the posted first message and the ticks, so it may run when there is no
// surface and then does nothing. It uses FindParent directly, so a vanished parent is not logged
// at each refresh.
void CSlaveSendSingleOrder::RefreshQuoteLine() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const std::optional<ChildParentFacts> parent = m_roles.parents.FindParent(m_parent);
  const std::optional<ChildQuoteLine> line =
      parent ? m_roles.quotes.QuoteLine(parent->symbol, parent->option) : std::nullopt;
  // Without a line only the tick picture is hidden; the last quote text stays.
  if (!line) {
    s.Show(kTick, false);
    return;
  }
  // The direction indexes a table of three pictures, so values outside 0 to 2 hide the picture and
  // never reach the table.
  const bool tick = line->tickDirection >= 0 && line->tickDirection <= 2;
  s.Show(kTick, tick);
  if (tick)
    s.SetImage(kTick, kSlaveSendSingleTickPictures[line->tickDirection]);
  s.SetText(kQuoteText, line->text);
  // Blue for a rise, red for a fall, black for no change.
  const plat::ColorRef colour = line->netChange > 0   ? plat::Rgb(0, 0, 255)
                                : line->netChange < 0 ? plat::Rgb(255, 0, 0)
                                                      : plat::Rgb(0, 0, 0);
  s.SetTextColor(kQuoteText, colour);
}

void CSlaveSendSingleOrder::OnTimer(uintptr_t timer) {
  if (timer == kQuoteTimer)
    RefreshQuoteLine();
}

// The flag is set before the window is destroyed, so a second call, even one made during the
// destruction, does nothing.
void CSlaveSendSingleOrder::Close() {
  if (m_closed)
    return;
  m_closed = true;
  KillTimer(kQuoteTimer);
  DestroyWindow();
}

void CSlaveSendSingleOrder::OnCancel() { Close(); }

// Ends the subscription before the base class handles the destruction, while the window handle is
// still at hand. An empty m_followed means that OnInitDialog found no parent and never subscribed.
void CSlaveSendSingleOrder::OnDestroy() {
  if (!m_followed.empty())
    m_roles.quotes.FollowQuotes(m_followed, m_followedOption, GetSafeHwnd(), false);
  m_followed.clear();
  CDialogModel::OnDestroy();
}

} // namespace qel
