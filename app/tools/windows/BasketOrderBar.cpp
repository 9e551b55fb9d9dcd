/*
 * Runs the dialog bar that sends quick basket orders, the list of open bars, and the functions
 * through which the window system opens, restores and notifies them. OnInitDialog fills the
 * controls, and the change handlers keep them consistent with each other. Send reads them into a
 * request through CheckOrder, has a basket made from the chosen template and passes both to
 * m_rules and m_send. A bar stores its position and template name under its own settings key, and
 * an entry that is left blank is not reopened by the layout. Bars leave the list through Forget,
 * whichever way they end.
 */
#include "app/tools/windows/BasketOrderBar.h"

#include <algorithm>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/WindowList.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketOrderBarSource = "BasketDisplay";
constexpr uint32_t kBasketOrderBarSystemError = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr uint32_t kBasketOrderBarSysKeyDown = 0x0104;
constexpr int kBasketOrderBarIcon = 4;
// How often the bar compares its position with the stored one, so a move reaches the settings up
// to about three seconds later.
constexpr uint32_t kBasketOrderBarTimerMs = 3000;

// The price bases of the bar, after the empty first entry.
constexpr const char *kBasketOrderBarPriceBases[] = {"",    "MKT", "MKT CLO",  "MKT OPEN", "LAST",
                                                     "BID", "ASK", "MIDPOINT", "PREV CLO"};

struct BasketOrderBarTip {
  int id;
  const char *text;
};
constexpr BasketOrderBarTip kBasketOrderBarTips[] = {
    {CBasketOrderBar::kQuantity, "Quantity"},
    {CBasketOrderBar::kCustomer, "Account"},
    {CBasketOrderBar::kRoute, "Route"},
    {CBasketOrderBar::kCover, "Buy to Cover"},
    {CBasketOrderBar::kInstruction,
     "B=BUY -or- M=BUY MINUS -or- C=BUY TO COVER -or- S=SL -or- T=SSHRT -or- X=SSHRT EXEMPT -or- P=SL PLUS"},
};

} // namespace

// ---- the list of bars

CBasketOrderBarVector::~CBasketOrderBarVector() { CloseAll(); }

bool CBasketOrderBarVector::AddBasketOrderBar(CBasketOrderBar *bar) {
  return CreateListedWindow(m_windows, bar) != nullptr;
}

// Takes the front bar until the list is empty. Closing a window normally removes its bar through
// PostNcDestroy and Forget, so the pointer is only compared with the new front before it is used
// again. A bar that is still in front has to be dropped by hand, or the loop would never end.
void CBasketOrderBarVector::CloseAll() {
  while (!m_windows.empty()) {
    CBasketOrderBar *bar = m_windows.front();
    bar->CloseForEnd();
    // A bar whose window never came (or would not go) leaves the list here.
    if (!m_windows.empty() && m_windows.front() == bar) {
      bar->Forget();
    }
  }
}

// ---- the bar

CBasketOrderBar::CBasketOrderBar(plat::WindowServices &services, QuickBasketOrderRoles roles, std::string key,
                                 std::string templateName, plat::Rect position, CBasketOrderBarVector *bars)
    : CDialogModel(services, Template()), m_roles(roles), m_bars(bars), m_key(std::move(key)),
      m_templateName(std::move(templateName)), m_position(position), m_instructionEdit(services),
      m_quantityEdit(services), m_quantitySpin(services),
      m_send(StreamingBasketOrderRoles::Of(roles.sending.SendStation()), m_prompts, roles.sending.SendCredit(),
             roles.sending.SendLinks(), BasketOrderBarSendWindow()) {
  // The wrappers are tied to their control ids here, before the window exists, because
  // OnInitDialog already sets modes and sides through them.
  m_instructionEdit.Attach(*this, kInstruction);
  m_quantityEdit.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_templateBox.Attach(*this, kTemplate);
  m_routeBox.Attach(*this, kRoute);
  m_sendButton.Attach(*this, kSend);
  OnCommand(kSend, [this] { OnButtonSend(); });
  OnCommand(kClear, [this] { Clear(); });
  OnCommand(
      kInstruction, [this] { OnInstructionChange(); }, plat::kEnChange);
  // The instruction edit tells of its cover mark by a click of the box.
  OnCommand(kCover, [this] { OnInstructionChange(); });
  OnCommand(
      kTemplate, [this] { OnTemplateSelect(); }, plat::kCbnSelChange);
  OnCommand(
      kTemplate,
      [this] {
        // OnTemplateChange comes first because it updates m_templateName, which WriteSettings then
        // stores.
        OnTemplateChange();
        WriteSettings();
      },
      plat::kCbnKillFocus);
  OnCommand(
      kCustomer, [this] { LocatedRule(); }, plat::kCbnSelChange);
  // The account can be typed as well as picked, so both notifications run the same rule.
  OnCommand(
      kCustomer, [this] { LocatedRule(); }, plat::kCbnEditChange);
  OnCommand(
      kRoute, [this] { m_rules.StrategyRule(kRoute, kStrategy); }, plat::kCbnSelChange);
  OnCommand(kAlwaysOnTop, [this] { OnAlwaysOnTop(); });
}

CBasketOrderBar::~CBasketOrderBar() { Forget(); }

// Takes the bar out of its list. It may run several times on the way down, from PostNcDestroy and
// again from the destructor; clearing m_bars makes the later calls do nothing.
void CBasketOrderBar::Forget() {
  if (!m_bars)
    return;
  auto &bars = m_bars->m_windows;
  bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
  m_bars = nullptr;
}

std::string CBasketOrderBar::Kind() const { return kBasketOrderBarKind.text; }

// Fills the boxes first, then sets the place, then clears the fields and only then restores the
// saved template. It returns false because Clear has already put the focus on the instruction, and
// true would let the dialog choose the first control instead.
bool CBasketOrderBar::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  // The settings must be in m_rules before the lines below, which read tabByDefault from them.
  m_rules.SetSettings(m_roles.station.Settings());
  s.SetIcon(kBasketOrderBarIcon);
  for (const BasketOrderBarTip &tip : kBasketOrderBarTips)
    s.SetToolTip(tip.id, tip.text);
  m_instructionEdit.m_pOwner = this;
  m_instructionEdit.m_bAutoAdvance = m_rules.Settings().tabByDefault ? 1 : 0;
  m_instructionEdit.m_pCoverCheck = kCover;
  m_sendButton.SetSide(0);
  m_quantityEdit.SetMode(3);
  m_quantityEdit.m_dStep = 1;
  s.SetText(kQuantity, "0");
  plat::FontSpec font;
  font.face = "MS Sans Serif";
  font.height = 9;
  for (int id : {int(kInstruction), int(kQuantity), int(kTemplate), int(kPriceBase)})
    s.SetFont(id, font);
  m_rules.FillStrategies(kStrategy);
  s.Show(kStrategy, false);

  s.ResetContent(kTemplate);
  s.AddString(kTemplate, "");
  for (const std::shared_ptr<const BasketTemplate> &t : m_roles.market.Templates())
    if (t)
      s.AddString(kTemplate, t->m_name);
  s.ResetContent(kPriceBase);
  for (const char *base : kBasketOrderBarPriceBases)
    s.AddString(kPriceBase, base);
  m_rules.FillCustomers(kCustomer);
  s.ResetContent(kRoute);
  for (const std::string &route : m_roles.station.RouteNames())
    AddRoute(route);
  // Added last. AddRoute skips names already in the box, so DEFAULT is listed once even if the
  // station's routes include it, and the next line can select it.
  AddRoute("DEFAULT");
  s.SelectString(kRoute, "DEFAULT");

  s.SetCheck(kAlwaysOnTop, dov::GetIniInt(kSection, "AlwaysOnTop", 0) != 0 ? plat::kBstChecked : plat::kBstUnchecked);
  OnAlwaysOnTop();
  // An all-zero rectangle means no saved place, as for a bar the trader has just opened, and the
  // window stays where the dialog put it.
  if (m_position.left != 0 || m_position.top != 0 || m_position.right != 0 || m_position.bottom != 0) {
    plat::WindowPlacement placement;
    if (s.GetPlacement(placement)) {
      // Only the saved left and top are used; the size comes from the window itself. With a saved
      // corner of 100, 50 and a window 400 wide and 60 high, the result is 100, 50, 500, 110,
      // whatever right and bottom were saved.
      const int width = placement.normal.right - placement.normal.left;
      const int height = placement.normal.bottom - placement.normal.top;
      placement.normal = {m_position.left, m_position.top, m_position.left + width, m_position.top + height};
      // Placing the window must not show it, so the placement is applied as hidden.
      placement.show_cmd = plat::kSwHide;
      s.SetPlacement(placement);
    }
  }
  // Has to run before the template is restored, since it selects the empty template entry. It
  // leaves m_templateName alone, which the loop below still needs.
  Clear();
  // The template of the entry, when the box holds exactly that one.
  for (int i = 1, n = m_templateName.empty() ? 0 : s.GetCount(kTemplate); i < n; ++i) {
    // The search starts at 1 to pass over the empty entry and compares whole names. A prefix
    // match, as the Win32 combo box does it, could take "ABC2" for "ABC".
    if (s.GetItemText(kTemplate, i) != m_templateName)
      continue;
    s.SetCurSel(kTemplate, i);
    s.SetText(kTemplate, m_templateName);
    OnTemplateChange();
    WriteSettings();
    break;
  }
  SetTimer(kTimer, kBasketOrderBarTimerMs);
  // False tells the dialog that the focus is already set.
  return false;
}

// Also serves routes that arrive while the bar is open, hence the check for a window. Empty and
// already listed names are ignored.
void CBasketOrderBar::AddRoute(const std::string &route) {
  // The bar sends no ping or spray orders.
  if (route.empty() || route.starts_with("Ping-") || route.starts_with("Spray-") || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  bool listed = false;
  for (int i = 0, n = s.GetCount(kRoute); i < n && !listed; ++i)
    listed = s.GetItemText(kRoute, i) == route;
  if (!listed)
    s.AddString(kRoute, route);
  // A box left without a selection falls back to DEFAULT; a route the trader has chosen is not
  // disturbed.
  if (s.GetCurSel(kRoute) < 0)
    s.SelectString(kRoute, "DEFAULT");
}

// Puts the fields back to their starting values, for the Clear button, F10 and the opening of the
// bar. Title, sides and the located mark are brought in line too, and the cover text collected by
// earlier sends is emptied here.
void CBasketOrderBar::Clear() {
  plat::ControlSurface &s = Surface();
  s.SetTitle(kCaption);
  s.SetFocus(kInstruction);
  s.SetText(kInstruction, "");
  OnInstructionChange();
  s.SetText(kQuantity, "0");
  s.SetCurSel(kTemplate, 0);
  s.SetCurSel(kPriceBase, 0);
  s.SelectString(kRoute, "DEFAULT");
  s.SetText(kCustomer, m_roles.station.DefaultCustomer());
  m_coverText.clear();
  s.SetCurSel(kStrategy, 0);
  s.Show(kStrategy, false);
  // Repeated at the end because the account and template have changed since OnInstructionChange
  // ran the rule above.
  LocatedRule();
}

// Brings the cover box, the Send button's side and the located mark in line with the instruction
// text.
void CBasketOrderBar::OnInstructionChange() {
  plat::ControlSurface &s = Surface();
  const std::string text = s.GetText(kInstruction);
  // Cover is a buy to cover a short: no other side has it.
  if (text == "BUY") {
    s.Show(kCover, true);
  } else {
    s.Show(kCover, false);
    // The mark is removed along with the box, so a hidden check cannot reach the next order
    // through CheckOrder.
    s.SetCheck(kCover, plat::kBstUnchecked);
  }
  m_sendButton.SetSide(static_cast<unsigned char>(GetFixSideCode(text.c_str())));
  s.Invalidate();
  LocatedRule();
}

// While a combo box reports a new selection, its edit text can still be the old one. The chosen
// entry is therefore copied into the text first, because OnTemplateChange reads the text.
void CBasketOrderBar::OnTemplateSelect() {
  plat::ControlSurface &s = Surface();
  const int index = s.GetCurSel(kTemplate);
  if (index >= 0)
    s.SetText(kTemplate, s.GetItemText(kTemplate, index));
  OnTemplateChange();
  WriteSettings();
}

// Exact match on the name, first hit wins; null for an empty or unknown name. The shared pointer
// keeps the template alive for the caller.
std::shared_ptr<const BasketTemplate> CBasketOrderBar::FindTemplate(const std::string &name) const {
  if (name.empty())
    return nullptr;
  for (const std::shared_ptr<const BasketTemplate> &t : m_roles.market.Templates())
    if (t && t->m_name == name)
      return t;
  return nullptr;
}

// Takes the box's template as the bar's own: name, title, account and subscription follow it. Text
// that matches no entry has no selection, so the previous template name stays.
void CBasketOrderBar::OnTemplateChange() {
  plat::ControlSurface &s = Surface();
  if (s.GetCurSel(kTemplate) < 0)
    return;
  m_templateName = TrimmedCopy(s.GetText(kTemplate));
  if (m_templateName.empty()) {
    s.SetTitle("");
  } else {
    const std::shared_ptr<const BasketTemplate> found = FindTemplate(m_templateName);
    // The title falls back to the name when the template is unknown or has no description.
    s.SetTitle(found && !found->m_description.empty() ? found->m_description : m_templateName);
    // Overwrites the account each time, with the template's own customer when it has one and the
    // station's default otherwise.
    s.SetText(kCustomer, found && !found->m_customer.empty() ? found->m_customer : m_roles.station.DefaultCustomer());
    if (Securities *securities = m_roles.market.GetSecurities(); found && securities)
      found->Subscribe(*securities);
  }
  LocatedRule();
}

std::vector<std::string> CBasketOrderBar::TemplateSymbols() const {
  std::vector<std::string> symbols;
  if (const std::shared_ptr<const BasketTemplate> found = FindTemplate(TrimmedCopy(Surface().GetText(kTemplate))))
    for (const BasketTemplateItem &item : found->m_items)
      symbols.push_back(item.symbol);
  return symbols;
}

// Run after every change of side, account or template. "SHRT" is searched for inside the text, so
// both "SSHRT" and "SSHRT EXEMPT" count as short sales; the template's symbols are collected just
// for those.
void CBasketOrderBar::LocatedRule() {
  plat::ControlSurface &s = Surface();
  const bool shortSale = s.GetText(kInstruction).find("SHRT") != std::string::npos;
  m_rules.LocatedRule(kLocated, shortSale, TrimmedCopy(s.GetText(kCustomer)),
                      shortSale ? TemplateSymbols() : std::vector<std::string>{});
}

void CBasketOrderBar::WriteSettings() {
  dov::WriteIniString(kSection, m_key, FormatKeyedWindowEntry(m_position, m_templateName));
}

// Serves the check box and the opening, where it applies the state just read from the settings and
// writes the same value back.
void CBasketOrderBar::OnAlwaysOnTop() {
  plat::ControlSurface &s = Surface();
  const bool on = s.GetCheck(kAlwaysOnTop) == plat::kBstChecked;
  dov::WriteIniInt(kSection, "AlwaysOnTop", on ? 1 : 0);
  s.SetTopMost(on);
}

// F10 clears the bar. Windows delivers that key as a system key message, so a test for the
// ordinary key-down alone would miss it.
bool CBasketOrderBar::PreTranslateMessage(const plat::KeyMessage &message) {
  if ((message.message == plat::kWmKeyDown || message.message == kBasketOrderBarSysKeyDown) &&
      message.virtual_key == plat::kVkF1 + 9) {
    Clear();
    Surface().SetFocus(kInstruction);
    return true;
  }
  return CDialogModel::PreTranslateMessage(message);
}

void CBasketOrderBar::OnTimer(uintptr_t id) {
  if (id != kTimer || !HasSurface())
    return;
  plat::WindowPlacement placement;
  // A minimized, maximized or hidden window is left out, so only a place in the normal state is
  // stored.
  if (!Surface().GetPlacement(placement) || placement.show_cmd != plat::kSwShowNormal)
    return;
  if (placement.normal == m_position)
    return;
  m_position = placement.normal;
  WriteSettings();
}

void CBasketOrderBar::OnCancel() {
  // Closed by the trader: not opened again at the next start.
  dov::WriteIniString(kSection, m_key, "");
  KillTimer(kTimer);
  DestroyWindow();
}

// Closing at the end of the session, unlike OnCancel, keeps the entry of a bar that has a
// template, so the layout can reopen it. A bar without a template would come back empty, so its
// entry is blanked.
void CBasketOrderBar::CloseForEnd() {
  if (m_templateName.empty())
    dov::WriteIniString(kSection, m_key, "");
  if (HasSurface()) {
    KillTimer(kTimer);
    DestroyWindow();
    return;
  }
  Forget();
}

// Leaves the list before the base class finishes with the window, so the list never holds a bar
// that is already gone.
void CBasketOrderBar::PostNcDestroy() {
  Forget();
  CDialogModel::PostNcDestroy();
}

// Locks the controls that could start a second send, reset the fields or change the template while
// a send runs.
void CBasketOrderBar::SetSending(bool on) {
  for (int id : {int(kSend), int(kClear), int(kTemplate)})
    Surface().Enable(id, !on);
}

// Reads and checks the controls in order and stops at the first refusal. On false the outputs may
// be half filled and must not be used.
bool CBasketOrderBar::CheckOrder(QuickBasketSendRequest &request, int32_t &units, std::string &templateName) {
  plat::ControlSurface &s = Surface();
  request.side = TrimmedCopy(s.GetText(kInstruction));
  if (request.side.empty()) {
    m_rules.Refuse("Missing Instruction.", kInstruction);
    return false;
  }
  // The cover mark stays until Clear empties the cover text.
  NormalizeInstructionText(m_coverText, s.GetCheck(kCover) == plat::kBstChecked);
  units = m_rules.ReadUnits(s.GetText(kQuantity));
  if (units < 1) {
    m_rules.Refuse("Invalid Quantity.", kQuantity);
    return false;
  }
  const std::string routeText = TrimmedCopy(s.GetText(kRoute));
  if (!m_rules.CheckUnits(units, routeText, kQuantity))
    return false;
  // Catches typed text that matches no entry. The empty entry at index 0 passes here with an empty
  // name and is refused in OnButtonSend, where FindTemplate returns null for it.
  if (s.GetCurSel(kTemplate) < 0) {
    m_rules.Refuse("Missing Basket", kTemplate);
    return false;
  }
  templateName = TrimmedCopy(s.GetText(kTemplate));
  request.priceBase = TrimmedCopy(s.GetText(kPriceBase));
  if (s.GetCurSel(kPriceBase) < 0 || request.priceBase.empty()) {
    m_rules.Refuse("Missing Price.", kPriceBase);
    return false;
  }
  request.customer = TrimmedCopy(s.GetText(kCustomer));
  const std::optional<char> capacity = m_rules.CheckCustomer(request.customer, kCustomer, "Missing Customer.");
  if (!capacity)
    return false;
  request.capacity = *capacity;
  if (!m_rules.CheckRouteStrategyAndShow(request, routeText, {kRoute, kStrategy, kMaxShow, kLocated}))
    return false;
  // "MKT OPEN" goes out as OPG; the other bases, "MKT CLO" included, go out as DAY.
  request.timeInForce = request.priceBase.find("OPEN") != std::string::npos ? "OPG" : "DAY";
  request.instructions = TrimmedCopy(m_coverText);
  return true;
}

void CBasketOrderBar::OnButtonSend() {
  // Checked first, since m_send handles one send at a time and the request must not be rebuilt
  // under an open one.
  if (m_send.IsBusy()) {
    BugOutLog(1, kBasketOrderBarSource, __LINE__, "CBasketOrderBar::OnButtonSend() a send is still open: refused");
    return;
  }
  QuickBasketSendRequest request;
  int32_t units = 0;
  std::string templateName;
  if (!CheckOrder(request, units, templateName))
    return;
  StreamingBasketOrderStation &station = m_roles.sending.SendStation();
  // A house desk branch may send without the Tarv6 connection; other branches are refused before a
  // basket is made.
  if (!station.IsHouseDeskBranch() && !station.IsTarv6Available()) {
    station.ReportTarv6Down("Tarv6 connection is down.  Basket NOT SENT.");
    return;
  }
  const std::shared_ptr<const BasketTemplate> basketTemplate = FindTemplate(templateName);
  if (!basketTemplate) {
    m_rules.Refuse("Missing Basket", kTemplate);
    return;
  }
  SetSending(true);
  Basket *basket = m_roles.sending.MakeBasket(basketTemplate, units);
  // Noted before the send, so the basket pointer need not be touched afterwards. A null basket or
  // one without an id still goes to SendMadeBasket, and the focus then returns to the instruction.
  const bool made = basket && !basket->GetBasketId().empty();
  const QuickBasketSendResult result = m_rules.SendMadeBasket(basket, m_send, request, units, templateName);
  SetSending(false);
  if (!made)
    Surface().SetFocus(kInstruction);
  if (result.resetPriceBase)
    Surface().SetCurSel(kPriceBase, 0);
}

// ---- the kind

namespace {

// The layout's operations: the open bars counted, and the bar of an entry's
// key reopened, once.
WindowAnswer<std::vector<OrderBarEntry>> BasketOrderBarLayout(WindowContext &context,
                                                              const LayoutRequest<OrderBarEntry> &request) {
  // Answers two kinds of request. Without a saved entry it returns the number of open bars as the
  // code; with one it reopens that bar, unless the entry is invalid or blank or a bar with the key
  // is already open.
  auto *view = context.Find<QuickBasketOrderView>();
  auto *bars = context.Find<CBasketOrderBarVector>();
  const auto *saved = std::get_if<LayoutOpenEntry<OrderBarEntry>>(&request);
  if (!view || !bars || (!saved && !std::holds_alternative<LayoutOpenWindows>(request)))
    return {};
  if (!saved)
    return {.opened = true, .code = static_cast<int>(bars->Bars().size())};
  // The bar of the key, once, with its template and place.
  if (!saved->entry.valid || saved->entry.text.empty() || bars->Find(saved->key))
    return {};
  if (!CBasketOrderBarVector::IsKey(saved->key)) {
    BugOutLog(2, kBasketOrderBarSource, __LINE__, "CBasketOrderBar: no bar under the key '%s'", saved->key.c_str());
    return {};
  }
  const LayoutPosition &pos = saved->entry.pos;
  return {.opened = bars->AddBasketOrderBar(new CBasketOrderBar(context.services, QuickBasketOrderRoles::Of(*view),
                                                                saved->key, saved->entry.text,
                                                                {pos.left, pos.top, pos.right, pos.bottom}, bars))};
}

WindowAnswer<> OpenBasketOrderBar(WindowContext &context, const NoWindowRecord &) {
  auto *view = context.Find<QuickBasketOrderView>();
  auto *bars = context.Find<CBasketOrderBarVector>();
  if (!view || !bars)
    return {};
  // A new bar, as the trader asks for one.
  StreamingBasketOrderStation &station = view->SendStation();
  // The same connection rule as for a send, applied before a key is taken.
  if (!station.IsHouseDeskBranch() && !station.IsTarv6Available()) {
    station.ReportTarv6Down("Tarv6 connection is down.  Order not allowed.");
    return {};
  }
  const std::string key = bars->GetFreeWindowKey();
  if (key.empty()) {
    context.services.prompt().MessageBox(context.owner, "Maximum number of Basket Order Bars are currently displayed.",
                                         "QEL", kBasketOrderBarSystemError);
    return {};
  }
  // The empty name and zero rectangle open the bar with no template and at the dialog's own place.
  return {.opened = bars->AddBasketOrderBar(
              new CBasketOrderBar(context.services, QuickBasketOrderRoles::Of(*view), key, {}, {}, bars))};
}

void NotifyBasketOrderBars(WindowContext &context, WindowNote note, const std::string &argument) {
  auto *bars = context.Find<CBasketOrderBarVector>();
  if (!bars)
    return;
  if (note == WindowNote::kRouteAdded)
    bars->AddRoute(argument);
  // The Misc settings page: the open bars stay on top or not.
  if (note == WindowNote::kOrderBarsOnTop)
    for (CBasketOrderBar *bar : bars->Bars())
      if (bar->HasSurface())
        bar->Surface().SetTopMost(argument == "1");
}

} // namespace

void RegisterBasketOrderBarWindow(WindowKinds &kinds) {
  kinds.Add(kBasketOrderBarKind, {.open = &OpenBasketOrderBar,
                                  .needs = NeedsViews<QuickBasketOrderView, CBasketOrderBarVector>(),
                                  .notify = &NotifyBasketOrderBars,
                                  .layout = LayoutRow(kBasketOrderBarLayout, &BasketOrderBarLayout)});
}

} // namespace qel
