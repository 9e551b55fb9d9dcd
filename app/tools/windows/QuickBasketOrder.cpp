/*
 * Shows the basket templates with index values that keep updating, and turns the chosen one into a
 * basket sent with the side, quantity, customer, route and price base on screen. The timer drives
 * the display: RefreshRows adds rows for new templates, recalculates a preview Basket per row and
 * writes the index columns, then UpdateCashFlow prices the selected template. Send runs through
 * CheckOrder, which fills a request from the controls, then MakeBasket, then the shared rules. The
 * radio buttons hold the side and price base; SideWord and PriceBase read them back through two
 * tables. QuickBasketWindows and the window clear each other's pointer, whichever goes first.
 */
#include "app/tools/windows/QuickBasketOrder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/printf.h>
#include <set>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kQuickBasketSource = "BasketDisplay";
// GetSystemTimeAsFileTime counts in units of 100 nanoseconds, so one second is 10,000,000 of them.
constexpr int64_t kQuickBasketTicksPerSecond = 10'000'000;

struct QuickBasketPriceButton {
  int id;
  const char *base;
};
// One entry wires a button in three places: its command in the constructor, its base word in
// PriceBase, and its unchecking in OnClear and after a send. UpdatePriceBase compares "MKT" and
// "MKT CLO" literally, so changing those two words here changes which bases accept a modifier.
constexpr QuickBasketPriceButton kQuickBasketPriceButtons[] = {
    {CQuickBasketOrder::kMarket, "MKT"},
    {CQuickBasketOrder::kMarketOnClose, "MKT CLO"},
    {CQuickBasketOrder::kLast, "LAST"},
    {CQuickBasketOrder::kBid, "BID"},
    {CQuickBasketOrder::kAsk, "ASK"},
    {CQuickBasketOrder::kMidpoint, "MIDPOINT"},
    {CQuickBasketOrder::kPrevClose, "PREV CLO"},
};

struct QuickBasketSideButton {
  int id;
  const char *word;
};
// The first letter carries meaning: UpdateCashFlow takes a word starting with S as a sale and one
// starting with B as a buy. LocatedRule compares the two SSHRT words in full, so a plain "SL" is
// not treated as a short sale.
constexpr QuickBasketSideButton kQuickBasketSideButtons[] = {
    {CQuickBasketOrder::kBuy, "BUY"},
    {CQuickBasketOrder::kSell, "SL"},
    {CQuickBasketOrder::kSellShort, "SSHRT"},
    {CQuickBasketOrder::kShortExempt, "SSHRT EXEMPT"},
};

// A typed number of the modifier: blank is 0; text that is no number is
// refused with a log line and counts as none given.
std::optional<double> QuickBasketReadModifier(const std::string &text, const char *field) {
  const std::string trimmed = TrimmedCopy(text);
  if (trimmed.empty())
    return 0.0;
  const dov::NumberOr<double> read = dov::ReadPrice(trimmed, field);
  if (!read) {
    // The caller gets nullopt rather than 0, so CheckOrder can tell unreadable text from a blank
    // field and refuse it, while UpdateCashFlow falls back to 0.
    BugOutLog(1, kQuickBasketSource, __LINE__, "CQuickBasketOrder %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

} // namespace

// ---- the rows

void QuickBasketRows::Select(int row) {
  // A row outside the list clears the selection: with 3 rows, Select(3) and Select(-1) both store
  // -1. onSelect is not called from here, so code that selects a row itself has to run
  // OnListSelect or set the dependent fields on its own.
  const int before = m_selected;
  m_selected = row >= 0 && row < GetItemCount() ? row : -1;
  if (before != m_selected)
    Invalidate();
}

// The range is checked again because the row count may have changed since Select. With no
// selection the name is empty, which the callers take as no template.
std::string QuickBasketRows::SelectedName() const {
  return m_selected >= 0 && m_selected < GetItemCount() ? GetItemText(m_selected, kName) : std::string();
}

// Compares whole names, case included, and returns the first match, or -1 when there is none.
int QuickBasketRows::FindName(const std::string &name) const {
  for (int row = 0; row < GetItemCount(); ++row)
    if (GetItemText(row, kName) == name)
      return row;
  return -1;
}

// onSelect runs even when the same row is pressed again, so a press on the selected row also puts
// the template's customer back over a typed one.
void QuickBasketRows::OnRowPress(int row, bool left, unsigned) {
  if (!left)
    return;
  Select(row);
  if (onSelect)
    onSelect();
}

void QuickBasketRows::DeleteAllItems() {
  // Row numbers mean nothing once the rows are gone; a kept number would mark whichever row is
  // later inserted at that place.
  m_selected = -1;
  CListCtrlEx::DeleteAllItems();
}

// The base look is taken first and just the two colours are replaced, so the selected row keeps
// the rest of its cell formatting.
plat::CellLook QuickBasketRows::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  if (row == m_selected) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  }
  return look;
}

// ---- the window

const plat::DialogTemplate &CQuickBasketOrder::Template() {
  // Built on the first call and shared after that. OnInitDialog walks the same control list to set
  // up resizing, so a control added here moves with the window without further code, provided its
  // id is above zero.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Quick Basket Order";
    t.cx = 452;
    t.cy = 236;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 6, 6, 250, 200),
        Ctl(kCurrencyNote, ControlKind::kStatic, "", 6, 210, 250, 20),
        Ctl(CQuickBasketOrder::kBasketLabel, ControlKind::kStatic, "Basket:", 262, 8, 30, 8),
        Ctl(kTemplateName, ControlKind::kEdit, "", 294, 6, 152, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(kInstructionGroup, ControlKind::kGroup, "Instruction", 262, 22, 90, 60),
        Ctl(kBuy, ControlKind::kRadio, "&Buy", 268, 32, 80, 10, plat::kCsGroup),
        Ctl(kSell, ControlKind::kRadio, "Se&ll", 268, 44, 80, 10),
        Ctl(kSellShort, ControlKind::kRadio, "Sell Shor&t", 268, 56, 80, 10),
        Ctl(kShortExempt, ControlKind::kRadio, "Short E&xempt", 268, 68, 80, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 262, 86, 60, 10, plat::kCsGroup | plat::kCsHidden),
        Ctl(CQuickBasketOrder::kQuantityLabel, ControlKind::kStatic, "Quantity:", 358, 26, 40, 8),
        Ctl(kQuantity, ControlKind::kEdit, "0", 400, 24, 34, 12, plat::kCsBorder),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 434, 24, 10, 12, plat::kCsSetBuddyInt, 100000, 0),
        Ctl(CQuickBasketOrder::kCustomerLabel, ControlKind::kStatic, "Customer:", 358, 42, 40, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 400, 40, 46, 80, plat::kCsAutoScroll | plat::kCsVScroll),
        Ctl(CQuickBasketOrder::kRouteLabel, ControlKind::kStatic, "Route:", 358, 58, 40, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 400, 56, 46, 80, plat::kCsVScroll),
        Ctl(kStrategy, ControlKind::kDropList, "", 358, 72, 88, 80, plat::kCsVScroll | plat::kCsHidden),
        Ctl(CQuickBasketOrder::kTifLabel, ControlKind::kStatic, "TIF:", 358, 90, 40, 8),
        Ctl(kTif, ControlKind::kDropList, "", 400, 88, 46, 80, plat::kCsVScroll),
        Ctl(kPriceGroup, ControlKind::kGroup, " Price ", 262, 100, 90, 100),
        Ctl(kMarket, ControlKind::kRadio, "Market", 268, 110, 80, 10, plat::kCsGroup),
        Ctl(kMarketOnClose, ControlKind::kRadio, "Market On Close", 268, 122, 80, 10),
        Ctl(kLast, ControlKind::kRadio, "Last", 268, 134, 80, 10),
        Ctl(kBid, ControlKind::kRadio, "Bid", 268, 146, 80, 10),
        Ctl(kAsk, ControlKind::kRadio, "Ask", 268, 158, 80, 10),
        Ctl(kMidpoint, ControlKind::kRadio, "Midpoint", 268, 170, 80, 10),
        Ctl(kPrevClose, ControlKind::kRadio, "Prev Close", 268, 182, 80, 10),
        Ctl(kModifierGroup, ControlKind::kGroup, "Aggressiveness", 358, 104, 88, 56, plat::kCsGroup),
        Ctl(kDirection, ControlKind::kDropList, "", 364, 114, 76, 60, plat::kCsUpper | plat::kCsDisabled),
        Ctl(kCents, ControlKind::kEdit, "0", 364, 130, 30, 12, plat::kCsBorder | plat::kCsDisabled),
        Ctl(CQuickBasketOrder::kCentsLabel, ControlKind::kStatic, " Cents", 396, 132, 30, 8),
        Ctl(kPercent, ControlKind::kEdit, "0", 364, 144, 30, 12, plat::kCsBorder | plat::kCsDisabled),
        plat::UpDownCtl(kPercentSpin, kPercent, 394, 144, 10, 12, plat::kCsSetBuddyInt, 99, 0),
        Ctl(CQuickBasketOrder::kPercentLabel, ControlKind::kStatic, "%", 406, 146, 10, 8),
        Ctl(CQuickBasketOrder::kMaxShowLabel, ControlKind::kStatic, "MaxShow", 358, 166, 40, 8),
        Ctl(kMaxShow, ControlKind::kEdit, "", 400, 164, 46, 12, plat::kCsBorder),
        Ctl(kShowAdjusted, ControlKind::kCheck, "Show Adjusted", 358, 180, 88, 10),
        Ctl(kSend, ControlKind::kButton, "&Send", 262, 206, 56, 16, plat::kCsDefault),
        Ctl(kClear, ControlKind::kButton, "Clear", 324, 206, 56, 16),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Close", 386, 206, 56, 16),
        Ctl(kCashFlow, ControlKind::kStatic, "Estimated Cash", 262, 224, 184, 8),
    };
    return t;
  }();
  return tmpl;
}

// The window is destroyed before the holder's memory goes, because its destructor writes to
// m_open. Placement is saved first, while there is still a surface to read it from.
QuickBasketWindows::~QuickBasketWindows() {
  if (m_open && m_open->HasSurface()) {
    if (m_open->Surface().IsWindowVisible())
      m_open->SaveWindowPlacement(CQuickBasketOrder::kPlacementSection);
    m_open->DestroyWindow();
  }
  // m_open is tested again because DestroyWindow may already have deleted the window, whose
  // destructor then set it to null. If the object is still alive it must drop its pointer here, or
  // its destructor would later read a holder that no longer exists.
  if (m_open)
    m_open->ForgetWindows();
}

// Members are initialised in the order the class declares them, not the order written here.
// m_prompts and m_rules are built from m_roles, and m_send takes m_prompts, so m_roles must stay
// declared ahead of all three and m_prompts ahead of m_send.
CQuickBasketOrder::CQuickBasketOrder(plat::WindowServices &services, QuickBasketOrderRoles roles, std::string currency,
                                     QuickBasketWindows *windows)
    : CSizingDialog(services, Template()), m_roles(roles), m_windows(windows), m_currency(std::move(currency)),
      m_list(services), m_send(StreamingBasketOrderRoles::Of(roles.sending.SendStation()), m_prompts,
                               roles.sending.SendCredit(), roles.sending.SendLinks()) {
  OnCommand(kSend, [this] { OnButtonSend(); });
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(kShowAdjusted, [this] { OnShowAdjusted(); });
  for (const QuickBasketSideButton &button : kQuickBasketSideButtons)
    OnCommand(button.id, [this] { OnSide(); });
  for (const QuickBasketPriceButton &button : kQuickBasketPriceButtons)
    OnCommand(button.id, [this, id = button.id] { OnPriceButton(id); });
  OnCommand(
      kRoute, [this] { StrategyRule(); }, plat::kCbnSelChange);
  // The customer can be picked or typed, so both notifications lead to the same rule. OnClear and
  // OnListSelect, which set the customer from code, call LocatedRule themselves.
  OnCommand(
      kCustomer, [this] { LocatedRule(); }, plat::kCbnSelChange);
  OnCommand(
      kCustomer, [this] { LocatedRule(); }, plat::kCbnEditChange);
  OnMessage(kWmListVScroll, [this](plat::WParam, plat::LParam) -> plat::LResult {
    RefreshRows(true);
    return 0;
  });
  m_list.onSelect = [this] { OnListSelect(); };
  // Registered before the window is created; if creation fails and deletes the object, the
  // destructor takes the entry out again.
  if (m_windows)
    m_windows->m_open = this;
}

CQuickBasketOrder::~CQuickBasketOrder() {
  // A later window may have replaced this one in the holder, so the entry is cleared only when it
  // still points here.
  if (m_windows && m_windows->m_open == this)
    m_windows->m_open = nullptr;
}

// The order of the steps matters: settings come before the rows and the modifier words that depend
// on them, list columns before the rows that fill them, and the totals' currency before the first
// RefreshRows, which converts into it.
bool CQuickBasketOrder::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  // The list grows with the window, the controls beside it move right and
  // the currency note moves down.
  auto &sizing = SizingHeader();
  // The four numbers are the share of the window's growth taken by the left, right, top and bottom
  // edges. With 0, 100, 100, 100 the currency note keeps its left edge, widens to the right and
  // slides down at its own height; with 100, 100, 0, 0 a control moves right at its own size.
  for (const plat::ControlTemplate &control : Template().controls) {
    if (control.id == kList)
      sizing.AddControl(control.id, 0, 100, 0, 100);
    else if (control.id == kCurrencyNote)
      sizing.AddControl(control.id, 0, 100, 100, 100);
    else if (control.id > 0)
      sizing.AddControl(control.id, 100, 100, 0, 0);
  }
  LoadWindowPlacement(kPlacementSection);
  // A copy taken once per opening. Of its fields, showAdjusted is the one this window changes
  // later, in OnShowAdjusted.
  m_settings = m_roles.station.Settings();
  m_rules.SetSettings(m_settings);
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableColumnLayout("QuickBasket");
  // The Name column has zero width, so it is not seen, yet it holds the key that FindName and
  // SelectedName read. The columns must be added in the order of QuickBasketRows::Column, since
  // cells are addressed by those numbers.
  m_list.m_pLayout->AddColumn("Name", 0, 0);
  m_list.m_pLayout->AddColumn("Descr", 160, 0);
  m_list.m_pLayout->AddColumn("Last Index", 70, 1);
  m_list.m_pLayout->AddColumn("Bid Index", 70, 1);
  m_list.m_pLayout->AddColumn("Ask Index", 70, 1);
  m_list.CreateColumns();
  s.AttachList(kList, &m_list);
  AddMissingRows();
  // Select does not call onSelect, so OnListSelect is run by hand to fill in the template name and
  // customer.
  if (const int row = m_list.FindName(m_roles.market.LastUsedTemplate()); row >= 0) {
    m_list.Select(row);
    OnListSelect();
  }

  s.SetText(kQuantity, "0");
  m_rules.FillCustomers(kCustomer);
  s.ResetContent(kRoute);
  for (const std::string &route : m_roles.station.RouteNames())
    if (!route.starts_with("Spray-"))
      s.AddString(kRoute, route);
  // A negative result means the station offers no DEFAULT route. It is added then, because OnClear
  // also selects it by name.
  if (s.SelectString(kRoute, "DEFAULT") < 0) {
    s.AddString(kRoute, "DEFAULT");
    s.SelectString(kRoute, "DEFAULT");
  }
  s.ResetContent(kTif);
  m_tif.Attach(*this, kTif);
  s.SelectString(kTif, "DAY");
  m_sendSide = 0;

  // Trailing blanks are cut before the test, so "EUR " becomes "EUR", and an argument of blanks
  // alone counts as no currency and follows the display currency.
  std::string currency = m_currency;
  while (!currency.empty() && currency.back() == ' ')
    currency.pop_back();
  m_followsDisplayCurrency = currency.empty();
  m_currency = currency.empty() ? m_roles.market.DisplayCurrency() : currency;
  ShowCurrencyNote();
  plat::FontSpec small;
  small.face = "Small Fonts";
  small.height = 7;
  s.SetFont(kCurrencyNote, small);
  RefreshRows(true);
  SetTimer(kTimer, 1000);

  FillStrategies();
  s.Show(kStrategy, false);
  UpdatePriceBase();
  s.ResetContent(kDirection);
  s.AddString(kDirection, "");
  // These words are data as well as labels: CheckOrder puts the chosen one in the request and
  // UpdateCashFlow passes it to the price calculation. The blank first entry means no modifier.
  s.AddString(kDirection, m_settings.useUpDown ? "UP" : "MORE");
  s.AddString(kDirection, m_settings.useUpDown ? "DOWN" : "LESS");
  s.SetCurSel(kDirection, 0);
  if (m_settings.useUpDown)
    s.SetText(kModifierGroup, "Modifiers");
  s.SetCheck(kShowAdjusted, m_settings.showAdjusted ? plat::kBstChecked : plat::kBstUnchecked);
  RefreshRows(true);
  return true;
}

void CQuickBasketOrder::OnCancel() {
  // Saved before the base class closes the window, and the timer is stopped before that too, so no
  // further tick is started for a window on its way out.
  SaveWindowPlacement(kPlacementSection);
  KillTimer(kTimer);
  CSizingDialog::OnCancel();
}

// Does nothing for a window opened with its own currency or one not yet created. The index columns
// use the currency passed in, but the cash line asks the market role for the display currency, so
// the document must already have switched when this is called.
void CQuickBasketOrder::OnBaseCurrencyChanged(const std::string &currency) {
  if (!m_followsDisplayCurrency || !HasSurface())
    return;
  m_currency = currency;
  ShowCurrencyNote();
  RefreshRows(true);
  UpdateCashFlow();
}

void CQuickBasketOrder::ShowCurrencyNote() {
  Surface().SetText(kCurrencyNote, "Positions expressed in currency of trade, totals in " + m_currency +
                                       ", except where noted.  Go to Help | About Currency on the main window for "
                                       "more on currency and exchange rates.");
}

void CQuickBasketOrder::OnTimer(uintptr_t id) {
  // Nothing is recalculated while the station is starting; the first tick after that catches up.
  if (id != kTimer || m_roles.station.IsStartingUp())
    return;
  RefreshRows(false);
  UpdateCashFlow();
}

// Can be called as often as needed: a name already in m_rows is passed over, so its row keeps the
// preview it was first given. RefreshRows calls it on every pass, which is how a template created
// while the window is open gets its row.
void CQuickBasketOrder::AddMissingRows() {
  for (const std::shared_ptr<const BasketTemplate> &basketTemplate : m_roles.market.Templates()) {
    if (!basketTemplate || m_rows.count(basketTemplate->m_name))
      continue;
    Row &row = m_rows[basketTemplate->m_name];
    const BasketTemplate &t = *basketTemplate;
    Securities *securities = m_roles.market.GetSecurities();
    if (securities)
      for (const BasketTemplateItem &item : t.m_items)
        securities->FindOrAdd(item.symbol, t.m_name.c_str(), 1, false);
    // The preview gets this window as its services. BasketServices is a private base, so the
    // conversion has to be made here, inside the class; make_unique would have no access to it.
    auto preview = std::make_unique<Basket>(static_cast<BasketServices &>(*this), nullptr);
    preview->SetBranch(m_roles.market.GetBranch());
    preview->SetBasketDate(LocalDateNumber());
    preview->SetCurrency(t.m_currency);
    preview->SetCustomer(t.m_customer);
    preview->SetUnderlying(t.m_underlying);
    preview->SetDelta(t.m_delta);
    preview->SetDescription(t.m_description);
    preview->SetDivisor(t.m_divisor);
    preview->SetBaseShares(t.m_baseShares);
    preview->SetWeighting(t.m_weighting);
    preview->SetTemplate(basketTemplate);
    // One share, so the index columns describe a single basket, whatever quantity is typed in the
    // window.
    preview->SetShares(1);
    preview->SetOriginatedHere(true);
    for (const BasketTemplateItem &item : t.m_items)
      preview->AddItem(item.symbol, item.quantity);
    for (const FillAdjustment &adjustment : t.m_fillAdjustments)
      preview->AddFillAdjustment(adjustment);
    // Runs after the items are added and after their symbols were entered in the securities above,
    // so the preview subscribes with its full contents.
    if (securities)
      preview->Subscribe(*securities);
    row.preview = std::move(preview);
    const int at = m_list.InsertItem(m_list.GetItemCount(), t.m_name);
    m_list.SetItemText(at, QuickBasketRows::kDescr, t.m_description);
  }
}

// Recalculates the previews and rewrites the three index columns. A forced pass takes all rows at
// once, for changes such as a new currency or the adjusted switch that would otherwise wait for
// the interval to run out.
void CQuickBasketOrder::RefreshRows(bool forced) {
  AddMissingRows();
  const int64_t now = plat::GetSystemTimeAsFileTime();
  // The index values are taken as USD amounts and multiplied by this one rate, read once so that
  // all rows of a pass agree.
  const double rate = m_roles.market.CurrencyRate("USD", m_currency);
  for (auto &[name, row] : m_rows) {
    if (!row.preview)
      continue;
    // The timer ticks once a second, but a row waits for 20,000,000 units, or 2 seconds. A tick 1
    // second after a refresh sees 10,000,000 and skips the row; a tick 2 full seconds after it
    // recalculates.
    if (!forced && row.refreshed && now - row.refreshedAt < 2 * kQuickBasketTicksPerSecond)
      continue;
    // m_rows is sorted by name while list rows stand in the order they were inserted, so the row
    // number has to be looked up.
    const int at = m_list.FindName(name);
    if (at < 0)
      continue;
    row.refreshed = true;
    row.refreshedAt = now;
    row.preview->CalculateIndexValues();
    const BasketTotals &totals = row.preview->Totals();
    const auto show = [&](int column, double raw, double adjusted) {
      const double value = (m_settings.showAdjusted ? adjusted : raw) * rate;
      // An index that works out to infinity or not-a-number leaves the cell blank instead of
      // showing a meaningless figure.
      if (!std::isfinite(value)) {
        m_list.SetItemText(at, column, "");
        return;
      }
      m_list.SetItemText(at, column,
                         m_settings.showAdjusted ? dov::FormatDecimal(value, m_settings.decimalPlaces, true, false)
                                                 : dov::FormatPrice4(value, false));
    };
    show(QuickBasketRows::kLastIndex, totals.lastIndex, totals.adjustedLastIndex);
    show(QuickBasketRows::kBidIndex, totals.bidIndex, totals.adjustedBidIndex);
    show(QuickBasketRows::kAskIndex, totals.askIndex, totals.adjustedAskIndex);
  }
}

// Asks the buttons each time, so there is no stored side to fall out of step. The result is empty
// until one is checked, which CheckOrder refuses.
std::string CQuickBasketOrder::SideWord() const {
  for (const QuickBasketSideButton &button : kQuickBasketSideButtons)
    if (Surface().GetCheck(button.id) == plat::kBstChecked)
      return button.word;
  return {};
}

std::string CQuickBasketOrder::PriceBase() const {
  for (const QuickBasketPriceButton &button : kQuickBasketPriceButtons)
    if (Surface().GetCheck(button.id) == plat::kBstChecked)
      return button.base;
  return {};
}

void CQuickBasketOrder::OnSide() {
  // The three selling sides share code '2'; the exact side sent comes from SideWord, not from this
  // value.
  m_sendSide = Surface().GetCheck(kBuy) == plat::kBstChecked ? '1' : '2';
  Surface().Invalidate();
  Surface().SetFocus(kSend);
  LocatedRule();
}

// The button's id is not needed, since UpdatePriceBase reads the checked button itself.
void CQuickBasketOrder::OnPriceButton(int) { UpdatePriceBase(); }

// A modifier applies to a base such as LAST or BID, not to MKT, MKT CLO or no base at all. In
// those cases the three fields are disabled and reset, so no old modifier stays behind in a
// disabled field.
void CQuickBasketOrder::UpdatePriceBase() {
  plat::ControlSurface &s = Surface();
  const std::string base = PriceBase();
  if (!base.empty() && base != "MKT" && base != "MKT CLO") {
    for (int id : {kDirection, kCents, kPercent})
      s.Enable(id, true);
    return;
  }
  // The reset is done just on the change from enabled to disabled; further calls find the fields
  // already off and leave them alone.
  if (s.IsEnabled(kDirection) || s.IsEnabled(kCents) || s.IsEnabled(kPercent)) {
    for (int id : {kDirection, kCents, kPercent})
      s.Enable(id, false);
    s.SetCurSel(kDirection, 0);
    s.SetText(kCents, "0");
    s.SetText(kPercent, "0");
  }
}

void CQuickBasketOrder::OnClear() {
  plat::ControlSurface &s = Surface();
  // Clearing the selection does not trigger OnListSelect, so the template name and customer are
  // reset by hand below.
  m_list.Select(-1);
  m_sendSide = 0;
  for (const QuickBasketSideButton &button : kQuickBasketSideButtons)
    s.SetCheck(button.id, plat::kBstUnchecked);
  s.SetText(kQuantity, "1");
  for (const QuickBasketPriceButton &button : kQuickBasketPriceButtons)
    s.SetCheck(button.id, plat::kBstUnchecked);
  // Must follow the unchecking above: with no price button checked it also disables and zeroes the
  // modifier fields.
  UpdatePriceBase();
  s.SetText(kTemplateName, "");
  s.SetText(kCustomer, m_roles.station.DefaultCustomer());
  s.SelectString(kRoute, "DEFAULT");
  StrategyRule();
  LocatedRule();
}

void CQuickBasketOrder::OnShowAdjusted() {
  m_settings.showAdjusted = Surface().GetCheck(kShowAdjusted) == plat::kBstChecked;
  // Stored with the station at once, without waiting for the window to close. The forced refresh
  // then switches values and number format together.
  m_roles.station.WriteShowAdjusted(m_settings.showAdjusted);
  RefreshRows(true);
}

void CQuickBasketOrder::FillStrategies() { m_rules.FillStrategies(kStrategy); }

void CQuickBasketOrder::StrategyRule() { m_rules.StrategyRule(kRoute, kStrategy); }

// Gathers what the shared rule needs: whether the side is a short sale, the customer as typed, and
// the symbols in the selected row's preview. With no row selected the symbol list is normally
// empty. It has to run again whenever side, customer or template changes.
void CQuickBasketOrder::LocatedRule() {
  const std::string side = SideWord();
  std::vector<std::string> symbols;
  if (const auto found = m_rows.find(m_list.SelectedName()); found != m_rows.end() && found->second.preview)
    for (const auto &[symbol, item] : found->second.preview->Items())
      symbols.push_back(symbol);
  m_rules.LocatedRule(kLocated, side == "SSHRT" || side == "SSHRT EXEMPT", TrimmedCopy(Surface().GetText(kCustomer)),
                      symbols);
}

void CQuickBasketOrder::OnListSelect() {
  plat::ControlSurface &s = Surface();
  const std::string name = m_list.SelectedName();
  s.SetText(kTemplateName, name);
  std::string customer;
  for (const std::shared_ptr<const BasketTemplate> &t : m_roles.market.Templates())
    if (t && t->m_name == name)
      customer = t->m_customer;
  // The template's own customer wins; a template without one gets the station's default. Either
  // way a customer typed earlier is overwritten.
  s.SetText(kCustomer, customer.empty() ? m_roles.station.DefaultCustomer() : customer);
  LocatedRule();
}

void CQuickBasketOrder::Refuse(const std::string &text, int focus, bool systemModal) {
  m_rules.Refuse(text, focus, systemModal);
}

// Stops at the first failure, having told the user and named the control to go to. After false,
// request may be partly filled and must not be sent.
bool CQuickBasketOrder::CheckOrder(QuickBasketSendRequest &request, int32_t &units) {
  plat::ControlSurface &s = Surface();
  if (m_list.Selected() < 0) {
    Refuse("Missing Basket", kList);
    return false;
  }
  request.side = SideWord();
  if (request.side.empty()) {
    Refuse("Missing Instruction", kInstructionGroup);
    return false;
  }
  units = m_rules.ReadUnits(s.GetText(kQuantity));
  if (units < 1) {
    Refuse("Missing Quantity", kQuantity);
    return false;
  }
  // Read ahead of the other route checks because the limit on units is tested together with the
  // route.
  const std::string routeText = TrimmedCopy(s.GetText(kRoute));
  if (!m_rules.CheckUnits(units, routeText, kQuantity))
    return false;
  request.customer = TrimmedCopy(s.GetText(kCustomer));
  const std::optional<char> capacity = m_rules.CheckCustomer(request.customer, kCustomer, "Missing Customer");
  if (!capacity)
    return false;
  request.capacity = *capacity;
  // Run once more before the modifiers are read, so that a market base has them reset to blank and
  // zero and the checks below pass them as none given.
  UpdatePriceBase();
  request.priceBase = PriceBase();
  if (request.priceBase.empty()) {
    Refuse("Missing Price", kMarket);
    return false;
  }
  request.timeInForce = GetTifEntryName(TrimmedCopy(s.GetText(kTif)).c_str());
  if (request.timeInForce.empty()) {
    Refuse("Missing TIF", kTif);
    return false;
  }

  const bool upDown = m_settings.useUpDown;
  request.direction = UpperCopy(TrimmedCopy(s.GetText(kDirection)));
  const std::optional<double> cents = QuickBasketReadModifier(s.GetText(kCents), "modifier cents");
  const std::optional<double> percent = QuickBasketReadModifier(s.GetText(kPercent), "modifier percent");
  if (!request.direction.empty()) {
    // Comparing the two tests for equality catches both wrong cases: 5 cents with 2 percent, and 0
    // with 0. Exactly one must be set, so 5 cents with 0 percent passes. Unreadable text in either
    // field is refused as well.
    if (!cents || !percent || (*cents != 0) == (*percent != 0)) {
      Refuse(upDown ? "Please enter either cents or percent for the Modifier."
                    : "Please enter either cents or percent for Aggressiveness.",
             kCents);
      return false;
    }
    // Percent may run from 0 to just under 100: 99.5 passes and 100 does not. Cents must not be
    // negative but have no upper limit here.
    if (*percent >= 100 || *percent < 0 || *cents < 0) {
      Refuse(upDown ? "Please enter a value less than 100 percent for the Modifier."
                    : "Please enter a value less than 100 percent for Aggressiveness.",
             kPercent);
      return false;
    }
    request.cents = *cents;
    request.percent = *percent;
  } else if (!cents || !percent || *cents != 0 || *percent != 0) {
    // Without a direction both numbers must be blank or zero; otherwise a typed amount would be
    // dropped without the user knowing.
    Refuse(upDown ? "Please select Up or Down for the Modifier or clear the Modifier cents and percent."
                  : "Please select More or Less for Aggressiveness or clear the Aggressiveness cents and percent.",
           kDirection);
    return false;
  }

  return m_rules.CheckRouteStrategyAndShow(request, routeText, {kRoute, kStrategy, kMaxShow, kLocated});
}

// The list is locked along with the buttons, so the selection cannot be changed by a press while a
// send is running.
void CQuickBasketOrder::SetSending(bool on) {
  for (int id : {kSend, kClear, kList})
    Surface().Enable(id, !on);
}

void CQuickBasketOrder::OnButtonSend() {
  // Dialogs of a running send still let messages through, so a second Send can arrive here before
  // the first has returned.
  if (m_send.IsBusy()) {
    BugOutLog(1, kQuickBasketSource, __LINE__, "CQuickBasketOrder::OnButtonSend() a send is still open: refused");
    return;
  }
  QuickBasketSendRequest request;
  int32_t units = 0;
  if (!CheckOrder(request, units))
    return;
  // The template is looked up afresh by name, because the collection can have changed since the
  // row was added. If it has gone, the send is refused as a missing basket.
  const std::string name = m_list.SelectedName();
  std::shared_ptr<const BasketTemplate> basketTemplate;
  for (const std::shared_ptr<const BasketTemplate> &t : m_roles.market.Templates())
    if (t && t->m_name == name)
      basketTemplate = t;
  if (!basketTemplate) {
    Refuse("Missing Basket", kList);
    return;
  }
  SetSending(true);
  Basket *basket = m_roles.sending.MakeBasket(basketTemplate, units);
  // Worked out before the basket is handed over, so the pointer need not be read again after
  // SendMadeBasket returns.
  const bool made = basket && !basket->GetBasketId().empty() && ValidateBasketId(basket->GetBasketId());
  const QuickBasketSendResult result = m_rules.SendMadeBasket(basket, m_send, request, units, name);
  if (!made)
    Surface().SetFocus(kList);
  SetSending(false);
  if (result.resetPriceBase) {
    for (const QuickBasketPriceButton &button : kQuickBasketPriceButtons)
      Surface().SetCheck(button.id, plat::kBstUnchecked);
    // With the buttons unchecked this also clears the modifier, so the next order has to choose
    // its price anew.
    UpdatePriceBase();
  }
  if (result.completed)
    Surface().SetFocus(kList);
}

// Estimates the money the order would move: positive when selling, negative when buying. The line
// is left blank when no template or usable price base is chosen. The fields are read as they
// stand, without the refusals of CheckOrder.
void CQuickBasketOrder::UpdateCashFlow() {
  plat::ControlSurface &s = Surface();
  std::shared_ptr<const BasketTemplate> basketTemplate;
  const std::string name = m_list.SelectedName();
  for (const std::shared_ptr<const BasketTemplate> &t : m_roles.market.Templates())
    if (t && !name.empty() && t->m_name == name)
      basketTemplate = t;
  if (!basketTemplate) {
    s.SetText(kCashFlow, "");
    return;
  }
  const dov::NumberOr<int32_t> read = dov::ReadQuantity32(TrimmedCopy(s.GetText(kQuantity)), "basket units");
  // A quantity that cannot be read counts as 0, so the items round to 0 shares and add nothing.
  const double units = read ? *read : 0;
  const std::string side = SideWord();
  const std::string direction = UpperCopy(TrimmedCopy(s.GetText(kDirection)));
  const double percent =
      direction.empty() ? 0 : QuickBasketReadModifier(s.GetText(kPercent), "modifier percent").value_or(0);
  const double cents = direction.empty() ? 0 : QuickBasketReadModifier(s.GetText(kCents), "modifier cents").value_or(0);
  const std::string base = PriceBase();
  char letter = BasketPriceLetter(base, BasketBasisKind::kSend);
  if (letter == 'H')
    letter = 0;
  if (letter == 0) {
    s.SetText(kCashFlow, "");
    return;
  }
  Securities *securities = m_roles.market.GetSecurities();
  std::map<std::string, double> rates;
  double sum = 0;
  bool missing = false;
  for (const BasketTemplateItem &item : basketTemplate->m_items) {
    // Rounds to the nearest whole share, halves upward: 2.5 per basket times 3 baskets is 7.5,
    // which gives 8. An item of 0.4 for one basket gives 0 and is skipped.
    const double shares = std::trunc(item.quantity * units + 0.5);
    if (!std::isfinite(shares) || shares < 1)
      continue;
    const double n = side.starts_with("S") ? shares : -shares;
    Security *security = securities ? securities->FindOrAdd(item.symbol, "", 0, false) : nullptr;
    if (!security) {
      missing = true;
      continue;
    }
    std::string currency = TrimmedCopy(security->GetCurrency());
    if (currency.empty())
      currency = "USD";
    auto rate = rates.find(currency);
    // Rates are kept per currency for the length of this call, so items sharing a currency also
    // share one rate and one lookup.
    if (rate == rates.end())
      rate = rates.emplace(currency, m_roles.market.CurrencyRate(currency, "USD")).first;
    double price = 0;
    switch (letter) {
    case 'A':
      price = security->GetAsk();
      break;
    case 'B':
      price = security->GetBid();
      break;
    case 'L':
      price = security->GetLast();
      break;
    case 'I':
      // Both quotes must be positive. A bid of 10 with no ask would otherwise average to 5; here
      // it gives 0, which is handled as a missing price below.
      price = security->GetBid() > 0 && security->GetAsk() > 0 ? (security->GetBid() + security->GetAsk()) / 2 : 0;
      break;
    case 'V':
      price = security->GetPreviousClose();
      break;
    default:
      // Other letters use the side of the quote the order would meet: a buy pays the ask, a sale
      // receives the bid.
      price = side.starts_with("B") ? security->GetAsk() : security->GetBid();
      break;
    }
    if (!std::isfinite(price) || price <= 0) {
      missing = true;
      continue;
    }
    // Summed in USD, whatever currency the items trade in. Selling 100 shares at a modified price
    // of 10, with a rate of 1.1, adds 1,100; buying them subtracts the same.
    sum += QuickBasketModifiedPrice(price, side, direction, percent, cents) * n * rate->second;
  }
  // Second half of the conversion, from USD to the display currency, applied once to the whole
  // sum.
  sum *= m_roles.market.CurrencyRate("USD", m_roles.market.DisplayCurrency());
  // One item without a security or price is enough to withhold the total, since a partial sum
  // would look like a complete one.
  if (missing || !std::isfinite(sum)) {
    s.SetText(kCashFlow, "Estimated Cash Flow: (Missing Data)");
    return;
  }
  s.SetText(kCashFlow, "Estimated Cash Flow: " + dov::FormatDecimal(sum, 2, true, true));
}

// ---- the previews' services

double CQuickBasketOrder::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  return m_roles.market.CurrencyRate(from, to);
}

bool CQuickBasketOrder::PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  // Through the loop, as the day's baskets post to their listeners; a window
  // already gone takes nothing.
  plat::MessageLoop *loop = plat::GetLoop();
  return loop && loop->PostMessage(window, message, wparam, lparam);
}

// Goes to the log without a message box, so a preview's error does not interrupt the trader.
void CQuickBasketOrder::ShowFileError(const std::string &text) {
  BugOutLog(1, kQuickBasketSource, __LINE__, "CQuickBasketOrder preview: %s", text.c_str());
}

// ---- the kind

namespace {

// Answers with a default, unopened result when the view or the holder is not offered. If a visible
// window exists it is brought forward as it is and the argument is not applied, so asking for EUR
// while a USD window is open shows the USD one.
WindowAnswer<> OpenQuickBasketOrder(WindowContext &context, const std::string &argument) {
  auto *view = context.Find<QuickBasketOrderView>();
  auto *windows = context.Find<QuickBasketWindows>();
  if (!view || !windows)
    return {};
  if (CQuickBasketOrder *open = windows->Open(); open && open->HasSurface() && open->Surface().IsWindowVisible()) {
    open->Surface().BringToTop();
    return {.opened = true};
  }
  auto *window = new CQuickBasketOrder(context.services, QuickBasketOrderRoles::Of(*view), argument, windows);
  // From here the window owns itself, so no pointer is kept for deleting it. Once Create has
  // failed, the pointer must not be used again.
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return {}; // deleted by the failed creation
  window->ShowWindow(plat::kSwShowNormal);
  window->Surface().BringToTop();
  return {.opened = true};
}

} // namespace

// The needs list names the same two roles that OpenQuickBasketOrder looks up, so the two have to
// be changed together.
void RegisterQuickBasketOrderWindow(WindowKinds &kinds) {
  kinds.Add(kQuickBasketOrderKind,
            {.open = &OpenQuickBasketOrder, .needs = NeedsViews<QuickBasketOrderView, QuickBasketWindows>()});
}

} // namespace qel
