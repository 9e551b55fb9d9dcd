#include "app/tools/windows/CrossTickets.h"

#include <algorithm>
#include <any>
#include <fmt/printf.h>
#include <memory>
#include <optional>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/windows/DialogPosition.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/CrossCollection.h"
#include "app/tools/crosses/CrossView.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCrossTicketSource = "CrossTicket";
constexpr uint32_t kTicketBox = plat::kMbOk;
constexpr uint32_t kTicketErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr plat::ColorRef kQuoteUp = plat::Rgb(0, 0, 0xFF);
constexpr plat::ColorRef kQuoteDown = plat::Rgb(0xFF, 0, 0);
constexpr plat::ColorRef kQuoteFlat = plat::Rgb(0, 0, 0);
// "MS Sans Serif" at 7 points, in the pixels of a 96 dpi screen.
const plat::FontSpec kQuoteFont{"MS Sans Serif", 7 * 96 / 72, true};

int32_t SmallerLeaves(DotOrder &first, DotOrder &second) {
  return static_cast<int32_t>(std::min(first.GetLeavesQuantity(), second.GetLeavesQuantity()));
}

} // namespace

// ---- CrossTicketWindows

CrossTicketWindows::~CrossTicketWindows() {
  // A ticket still open goes with its keeper, before the views it reads.
  if (m_stock && m_stock->HasSurface())
    m_stock->DestroyWindow();
  if (m_option && m_option->HasSurface())
    m_option->DestroyWindow();
}

// ---- CCrossTicket

CCrossTicket::CCrossTicket(plat::WindowServices &services, const plat::DialogTemplate &tmpl, CrossTicketView &view,
                           CrossTicketWindows &windows, const char *section)
    : CDialogModel(services, tmpl), m_view(view), m_windows(windows), m_section(section), m_quantity(services),
      m_quantitySpin(services), m_price(services), m_priceSpin(services) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  m_price.Attach(*this, kPrice);
  m_priceSpin.Attach(*this, kPriceSpin);
  m_keep.Attach(*this, kKeep);
  m_quote.Attach(*this, kQuote);
  OnCommand(kSend, [this] { OnCross(); });
  OnCommand(kClear, [this] { OnClear(); });
  OnCommand(
      kRoute, [this] { OnRouteChange(); }, plat::kCbnSelChange);
}

CCrossTicket::~CCrossTicket() { Unwatch(); }

std::string CCrossTicket::Text(int id) const { return HasSurface() ? Surface().GetText(id) : std::string(); }

std::string CCrossTicket::SelectedText(int id) const {
  if (!HasSurface())
    return {};
  const int chosen = Surface().GetCurSel(id);
  return chosen < 0 ? std::string() : Surface().GetItemText(id, chosen);
}

int CCrossTicket::FindExact(int id, const std::string &text) const {
  const plat::ControlSurface &s = Surface();
  for (int i = 0; i < s.GetCount(id); ++i)
    if (s.GetItemText(id, i) == text)
      return i;
  return -1;
}

void CCrossTicket::SetChecked(int id, bool checked) {
  Surface().SetCheck(id, checked ? plat::kBstChecked : plat::kBstUnchecked);
}

bool CCrossTicket::IsChecked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

void CCrossTicket::EnableControls(std::initializer_list<int> ids, bool enable) {
  for (const int id : ids)
    Surface().Enable(id, enable);
}

void CCrossTicket::SetQuantityLimit(int32_t limit) {
  m_quantity.SetValue(limit);
  m_quantitySpin.SetRange(0, limit);
}

void CCrossTicket::SelectRouteStarting(const std::string &route) {
  plat::ControlSurface &s = Surface();
  for (int i = 0; i < s.GetCount(kRoute); ++i) {
    if (!route.empty() && s.GetItemText(kRoute, i).starts_with(route)) {
      s.SetCurSel(kRoute, i);
      return;
    }
  }
}

void CCrossTicket::FillAccounts(const std::string &defaultAccount) {
  plat::ControlSurface &s = Surface();
  for (const int id : {kBuyCustomer, kSellCustomer}) {
    s.ResetContent(id);
    for (const std::string &account : m_view.TicketStation().CustomerAccounts())
      s.AddString(id, account);
    s.SetText(id, defaultAccount);
  }
}

bool CCrossTicket::Box(const std::string &text, int control) {
  MessageBox(text, kCaption, kTicketBox);
  if (control != 0 && HasSurface())
    Surface().SetFocus(control);
  return false;
}

bool CCrossTicket::Refuse(const CrossRefusal &refusal) {
  MessageBox(refusal.text, kCaption, refusal.errorBox ? kTicketErrorBox : kTicketBox);
  if (refusal.control != 0 && HasSurface())
    Surface().SetFocus(refusal.control);
  return false;
}

bool CCrossTicket::CheckCrossQuantityLimit(int32_t limit) {
  const double quantity = m_quantity.GetValue();
  if (quantity <= limit)
    return true;
  MessageBox(fmt::sprintf("%s %d", "Your quantity exceeds the quantity of the Parent Order: ", limit), kCaption,
             kTicketBox);
  Surface().SetFocus(kQuantity);
  m_quantity.SetValue(limit);
  return false;
}

bool CCrossTicket::ReadBranches() {
  CrossTicketStation &station = m_view.TicketStation();
  if (!station.CanTradeAccount({})) {
    m_buyBranch = m_sellBranch = station.GetBranch();
    return true;
  }
  plat::ControlSurface &s = Surface();
  const std::string buy = TrimmedCopy(s.GetText(kBuyBranch));
  const std::string sell = TrimmedCopy(s.GetText(kSellBranch));
  s.SetText(kBuyBranch, buy);
  s.SetText(kSellBranch, sell);
  // Both emptiness checks come before the length and letter checks.
  if (buy.empty())
    return Box("No Branch.", kBuyBranch);
  if (sell.empty())
    return Box("No Branch.", kSellBranch);
  if (auto refused = CheckCrossBranch(buy, kBuyBranch))
    return Refuse(*refused);
  if (auto refused = CheckCrossBranch(sell, kSellBranch))
    return Refuse(*refused);
  m_buyBranch = buy;
  m_sellBranch = sell;
  return true;
}

bool CCrossTicket::ReadCustomers() {
  const std::string buy = TrimmedCopy(Text(kBuyCustomer));
  const std::string sell = TrimmedCopy(Text(kSellCustomer));
  if (buy.empty())
    return Box("Missing Buy Customer", kBuyCustomer);
  if (sell.empty())
    return Box("Missing Sell Customer", kSellCustomer);
  if (auto refused = CheckCrossCustomer(buy, "Missing Buy Customer", kBuyCustomer))
    return Refuse(*refused);
  if (auto refused = CheckCrossCustomer(sell, "Missing Sell Customer", kSellCustomer))
    return Refuse(*refused);
  m_buyCustomer = buy;
  m_sellCustomer = sell;
  CrossTicketAccounts &accounts = m_view.TicketAccounts();
  return !accounts.CheckAccountStopped(m_buyCustomer) && !accounts.CheckAccountStopped(m_sellCustomer);
}

bool CCrossTicket::CheckCredit(const std::string &symbol, double amount) {
  if (m_buyCustomer == m_sellCustomer)
    return true;
  const CrossCreditVerdict verdict = CheckCrossCredit({.quantity = m_quantityRead,
                                                       .symbol = symbol,
                                                       .amount = amount,
                                                       .buy = {.side = "Buy", .customer = m_buyCustomer},
                                                       .sell = {.side = "Sell", .customer = m_sellCustomer}},
                                                      m_view.TicketAccounts().LocalCredit());
  if (!verdict.box.empty())
    MessageBox(verdict.box, kCaption, kTicketBox);
  return verdict.go;
}

bool CCrossTicket::PassesCreditGate() {
  CrossTicketSends &sends = m_view.TicketSends();
  if (sends.IsTarv6Available())
    return true;
  sends.ReportTarv6Down();
  return false;
}

bool CCrossTicket::DrawCrossId() {
  m_crossId = m_view.TicketCrosses().MakeCrossID();
  if (!m_crossId.empty())
    return true;
  BugOutLog(1, kCrossTicketSource, __LINE__, "%s: no cross id is free today; nothing sent", m_section);
  MessageBox(kNoCrossIdText, kCaption, kTicketErrorBox);
  return false;
}

bool CCrossTicket::Confirm(const std::string &symbol) {
  if (!m_view.TicketStation().Settings().confirmOrderTransmit)
    return true;
  return MessageBox(CrossConfirmText(m_quantityRead, symbol, m_priceText, m_crossId), kCaption,
                    plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

bool CCrossTicket::OnCross() {
  // The boxes of a send run their own loops: a second press while one is
  // open would send the cross twice.
  if (m_sending) {
    BugOutLog(3, kCrossTicketSource, __LINE__, "%s: Cross pressed while a send is open; ignored", m_section);
    return false;
  }
  m_sending = true;
  if (HasSurface())
    Surface().Enable(kSend, false);
  const bool sent = SendTicket();
  m_sending = false;
  // A ticket closed by its send is gone from the screen already.
  if (HasSurface())
    Surface().Enable(kSend, true);
  return sent;
}

bool CCrossTicket::SendWhole(const WholeCross &cross) {
  const CrossSendOutcome outcome = m_view.TicketCrosses().SendWholeCross(cross);
  if (outcome != CrossSendOutcome::kSent)
    return false;
  if (HasSurface() && !IsChecked(kKeep))
    OnCancel();
  return true;
}

void CCrossTicket::Watch(Security *security) {
  Unwatch();
  const plat::WindowId window = GetSafeHwnd();
  m_security = security;
  if (!security || window == 0)
    return;
  security->Advise(window, 0);
  m_advisedWindow = window;
}

void CCrossTicket::Unwatch() {
  if (m_security && m_advisedWindow != 0)
    m_security->Unadvise(m_advisedWindow, 0);
  m_security = nullptr;
  m_advisedWindow = 0;
}

void CCrossTicket::OnCancel() {
  if (!HasSurface())
    return;
  SaveDialogPosition(this, m_section);
  Unregister();
  Unwatch();
  m_view.TicketStation().EnableOrderBar(true);
  DestroyWindow();
}

void CCrossTicket::OnDestroy() {
  // A window destroyed by its keeper or the frame closes like Escape,
  // without saving the placement.
  Unregister();
  Unwatch();
}

// ---- CStockCrossDlg

const plat::DialogTemplate &CStockCrossDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 300;
    t.cy = 200;
    t.controls = {
        Ctl(kSideCross, ControlKind::kRadio, "Cross", 6, 6, 40, 10, plat::kCsGroup),
        Ctl(kSideShort, ControlKind::kRadio, "Cross Short", 50, 6, 56, 10),
        Ctl(kSideShortExempt, ControlKind::kRadio, "Cross Short Exempt", 110, 6, 80, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 196, 6, 44, 10, plat::kCsHidden | plat::kCsGroup),
        Ctl(kQuantity, ControlKind::kEdit, "", 6, 20, 50, 12),
        Ctl(kQuantitySpin, ControlKind::kUpDown, "", 56, 20, 10, 12),
        Ctl(kSharesLabel, ControlKind::kStatic, "shares", 68, 22, 24, 8),
        Ctl(kSymbol, ControlKind::kCombo, "", 94, 20, 60, 80),
        Ctl(kAtLabel, ControlKind::kStatic, "at", 158, 22, 10, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 170, 20, 50, 12),
        Ctl(kPriceSpin, ControlKind::kUpDown, "", 220, 20, 10, 12),
        Ctl(kTick, ControlKind::kPicture, "", 234, 20, 10, 12),
        Ctl(kQuote, ControlKind::kStatic, "", 6, 36, 288, 10),
        Ctl(kBuyCustomerLabel, ControlKind::kStatic, "Buy Customer", 6, 52, 60, 8),
        Ctl(kBuyCustomer, ControlKind::kCombo, "", 6, 62, 80, 80),
        Ctl(kSellCustomerLabel, ControlKind::kStatic, "Sell Customer", 150, 52, 60, 8),
        Ctl(kSellCustomer, ControlKind::kCombo, "", 150, 62, 80, 80),
        Ctl(kBuyBranchLabel, ControlKind::kStatic, "Buy Branch", 90, 52, 40, 8, plat::kCsHidden),
        Ctl(kBuyBranch, ControlKind::kEdit, "", 90, 62, 40, 12, plat::kCsHidden),
        Ctl(kSellBranchLabel, ControlKind::kStatic, "Sell Branch", 234, 52, 40, 8, plat::kCsHidden),
        Ctl(kSellBranch, ControlKind::kEdit, "", 234, 62, 40, 12, plat::kCsHidden),
        Ctl(kBuyGiveUpLabel, ControlKind::kStatic, "Buy Giveup", 6, 78, 40, 8, plat::kCsHidden),
        Ctl(kBuyGiveUp, ControlKind::kEdit, "", 50, 76, 40, 12, plat::kCsHidden),
        Ctl(kSellGiveUpLabel, ControlKind::kStatic, "Sell Giveup", 150, 78, 40, 8, plat::kCsHidden),
        Ctl(kSellGiveUp, ControlKind::kEdit, "", 194, 76, 40, 12, plat::kCsHidden),
        Ctl(kCapacityLabel, ControlKind::kStatic, "Our Capacity", 6, 94, 50, 8),
        Ctl(kBuyAgency, ControlKind::kRadio, "A", 60, 94, 20, 10, plat::kCsGroup),
        Ctl(kBuyPrincipal, ControlKind::kRadio, "P", 82, 94, 20, 10),
        Ctl(kContraLabel, ControlKind::kStatic, "Contra Cap.", 150, 94, 50, 8, plat::kCsGroup),
        Ctl(kSellAgency, ControlKind::kRadio, "A", 204, 94, 20, 10, plat::kCsGroup),
        Ctl(kSellPrincipal, ControlKind::kRadio, "P", 226, 94, 20, 10),
        Ctl(kSettlementLabel, ControlKind::kStatic, "S&ettlement", 6, 112, 44, 8, plat::kCsGroup),
        Ctl(kSettlement, ControlKind::kDropList, "", 52, 110, 70, 60),
        Ctl(kRouteLabel, ControlKind::kStatic, "Route", 130, 112, 24, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 156, 110, 80, 80),
        Ctl(kCrossTypeLabel, ControlKind::kStatic, "Cross Type", 6, 130, 44, 8),
        Ctl(kCrossType, ControlKind::kDropList, "", 52, 128, 120, 80),
        Ctl(kKeep, ControlKind::kCheck, "&Keep", 6, 180, 40, 14),
        Ctl(kSend, ControlKind::kButton, "Cross", 184, 180, 50, 14, plat::kCsDefault),
        Ctl(kClear, ControlKind::kButton, "&Clear", 240, 180, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CStockCrossDlg::CStockCrossDlg(plat::WindowServices &services, CrossTicketView &view, CrossTicketWindows &windows)
    : CCrossTicket(services, Template(), view, windows, kSection),
      m_symbolBox(true, false, view.TicketStation().ControlKit()) {
  m_symbolBox.Attach(*this, kSymbol);
  for (const int id : {kSideCross, kSideShort, kSideShortExempt})
    OnCommand(id, [this] { OnSideChange(); });
  OnCommand(
      kSellCustomer, [this] { UpdateLocated(true); }, plat::kCbnSelChange);
  OnCommand(
      kSellCustomer, [this] { UpdateLocated(false); }, plat::kCbnEditChange);
  OnCommand(
      kSymbol, [this] { OnSymbolChange(); }, plat::kCbnSelChange);
  OnCommand(
      kSymbol, [this] { OnSymbolChange(); }, plat::kCbnKillFocus);
  OnCommand(
      kCrossType, [this] { OnCrossTypeChange(); }, plat::kCbnSelChange);
  OnMessage(kMsgSecurityChanged, [this](plat::WParam index, plat::LParam) {
    OnPriceChange(static_cast<int64_t>(index));
    return plat::LResult{0};
  });
}

void CStockCrossDlg::Unregister() {
  if (m_windows.m_stock == this)
    m_windows.m_stock = nullptr;
}

bool CStockCrossDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_windows.m_stock = this;
  m_prefilled = false;
  m_quantityLimit = 0;
  m_buyReferences.clear();
  m_sellReferences.clear();
  plat::ControlSurface &s = Surface();
  m_quantity.m_dStep = 100;
  m_price.m_dStep = 0.01;
  s.SetFont(kQuote, kQuoteFont);
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  FillAccounts(settings.defaultCustomer);
  s.ResetContent(kSettlement);
  for (const char *item : {"", "CASH", "NEXT DAY", "T PLUS 2"})
    s.AddString(kSettlement, item);
  // The list is sorted; the route of a CBSX destination is selected (the
  // last one when there are several).
  std::vector<std::string> names;
  std::string cbsx;
  for (const CrossRoute &route : m_view.TicketMarket().StockRoutes()) {
    if (route.name.empty() || route.name.starts_with("Ping-") || route.name.starts_with("Spray-"))
      continue;
    for (const char *venue : kStockCrossVenues)
      if (route.destination.ends_with(venue))
        names.push_back(route.name);
    if (route.destination.ends_with("CBSX"))
      cbsx = route.name;
  }
  std::sort(names.begin(), names.end());
  s.ResetContent(kRoute);
  for (const std::string &name : names)
    s.AddString(kRoute, name);
  s.SetCurSel(kRoute, FindExact(kRoute, cbsx));
  if (m_view.TicketStation().CanTradeAccount({}))
    for (const int id : {kBuyBranchLabel, kBuyBranch, kSellBranchLabel, kSellBranch})
      s.Show(id, true);
  OnClear();
  RestoreDialogPosition(this, kSection);
  SetChecked(kKeep, true);
  s.SetFocus(kSideCross);
  OnRouteChange();
  return false;
}

void CStockCrossDlg::OnClear() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  m_prefilled = false;
  m_quantityLimit = 0;
  m_buyReferences.clear();
  m_sellReferences.clear();
  for (const int id : {kSideCross, kSideShort, kSideShortExempt})
    SetChecked(id, false);
  OnSideChange();
  m_quantity.SetValue(0);
  m_quantitySpin.SetRange(-1, -1);
  EnableControls({kQuantity, kQuantitySpin}, true);
  m_symbolBox.SetOptionMode(true);
  s.SetText(kSymbol, m_symbolBox.DefaultSymbol());
  OnSymbolChange();
  s.Enable(kSymbol, true);
  s.SetText(kPrice, "");
  EnableControls({kPrice, kPriceSpin}, true);
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  s.SetText(kBuyCustomer, settings.defaultCustomer);
  s.SetText(kSellCustomer, settings.defaultCustomer);
  const std::string branch = m_view.TicketStation().GetBranch();
  m_buyBranch = m_sellBranch = branch;
  s.SetText(kBuyBranch, branch);
  s.SetText(kSellBranch, branch);
  EnableControls({kBuyCustomer, kSellCustomer, kBuyBranch, kSellBranch, kSideCross, kSideShort, kSideShortExempt},
                 true);
  s.SetCurSel(kCrossType, FindExact(kCrossType, "Inside NBBO"));
  m_buyParent = m_sellParent = nullptr;
}

void CStockCrossDlg::OnRouteChange() {
  if (!HasSurface())
    return;
  const std::string route = SelectedText(kRoute);
  if (route.empty())
    return;
  plat::ControlSurface &s = Surface();
  m_destination = m_view.TicketMarket().ResolveDestination(TrimmedCopy(route), m_symbol, false);
  s.Enable(kSettlement, true);
  s.ResetContent(kCrossType);
  if (m_prefilled) {
    EnableControls({kSideCross, kSideShort, kSideShortExempt}, false);
  } else {
    EnableControls({kSideShort, kSideShortExempt}, true);
  }
  const StockCrossVenue venue = StockCrossVenueOf(m_destination);
  std::vector<std::string> types = venue.types;
  std::sort(types.begin(), types.end());
  for (const std::string &type : types)
    s.AddString(kCrossType, type);
  s.SetCurSel(kCrossType, venue.selected.empty() ? -1 : FindExact(kCrossType, venue.selected));
  if (venue.forcesCross && !m_prefilled) {
    SetChecked(kSideCross, true);
    SetChecked(kSideShort, false);
    SetChecked(kSideShortExempt, false);
    EnableControls({kSideShort, kSideShortExempt}, false);
    OnSideChange();
  }
  if (!venue.capacity) {
    for (const int id : {kBuyAgency, kBuyPrincipal, kSellAgency, kSellPrincipal})
      SetChecked(id, false);
  }
  EnableControls({kBuyAgency, kBuyPrincipal, kSellAgency, kSellPrincipal}, venue.capacity);
  bool giveUp = false;
  if (venue.giveUpWhenSet)
    giveUp = m_view.TicketStation().Settings().cbsxGiveUp != 0;
  if (!giveUp) {
    s.SetText(kBuyGiveUp, "");
    s.SetText(kSellGiveUp, "");
  }
  for (const int id : {kBuyGiveUpLabel, kBuyGiveUp, kSellGiveUpLabel, kSellGiveUp})
    s.Show(id, giveUp);
  s.Enable(kCrossType, s.GetCount(kCrossType) > 0);
}

void CStockCrossDlg::OnSideChange() {
  if (!HasSurface())
    return;
  m_price.m_cSide = 'C';
  if (IsChecked(kSideCross)) {
    m_buyInstruction = "BUY CROSS";
    m_sellInstruction = "SL CROSS";
  } else if (IsChecked(kSideShort)) {
    m_buyInstruction = "BUY CROSS";
    m_sellInstruction = "SSHRT CROSS";
  } else if (IsChecked(kSideShortExempt)) {
    m_buyInstruction = "BUY CROSS";
    m_sellInstruction = "SSHRT EXEMPT CROSS";
  } else {
    m_buyInstruction.clear();
    m_sellInstruction.clear();
  }
  if (!m_buyInstruction.empty() && !m_sellInstruction.empty())
    Surface().SetFocus(kQuantity);
  UpdateLocated(false);
}

void CStockCrossDlg::UpdateLocated(bool fromSelection) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const auto hide = [&] {
    s.Show(kLocated, false);
    SetChecked(kLocated, false);
  };
  if (m_sellInstruction.find("SSHRT") == std::string::npos)
    return hide();
  const std::string customer = TrimmedCopy(fromSelection ? SelectedText(kSellCustomer) : s.GetText(kSellCustomer));
  const auto record = customer.empty() ? std::nullopt : m_view.TicketAccounts().FindOrAddCustomer(customer);
  if (!record || !record->selfLocate)
    return hide();
  if (s.IsVisible(kLocated))
    return;
  s.Show(kLocated, true);
  SetChecked(kLocated, m_view.TicketStation().Settings().defaultToLocated);
}

void CStockCrossDlg::OnSymbolChange() {
  if (!HasSurface())
    return;
  Unwatch();
  const std::string chosen = SelectedText(kSymbol);
  const std::string symbol = TrimmedCopy(chosen.empty() ? Surface().GetText(kSymbol) : chosen);
  CrossTicketMarket &market = m_view.TicketMarket();
  Security *security = symbol.empty() ? nullptr : market.FindOrAddSecurity(symbol, false, kTitle);
  Watch(security);
  ShowSecurity(security);
  Surface().SetText(kPrice, "");
  if (!symbol.empty())
    market.SetCurrentSecurity(symbol);
}

void CStockCrossDlg::OnPriceChange(int64_t index) { ShowSecurity(m_view.TicketMarket().SecurityAt(index)); }

void CStockCrossDlg::ShowQuote() { ShowSecurity(m_security); }

void CStockCrossDlg::ShowSecurity(Security *security) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  m_price.m_pSecurity = security;
  if (!security) {
    m_quote.SetText("");
    s.SetImage(kTick, 0);
    return;
  }
  const CrossQuote quote = m_view.TicketMarket().QuoteOf(*security);
  s.SetImage(kTick, kTickPictures[quote.tickDirection == 0 ? 0 : quote.tickDirection == 1 ? 1 : 2]);
  m_quote.m_crText = quote.netChange > 0 ? kQuoteUp : quote.netChange < 0 ? kQuoteDown : kQuoteFlat;
  m_quote.SetText(quote.quoteText);
}

void CStockCrossDlg::OnCrossTypeChange() {
  if (SelectedText(kCrossType) == "VWAP Exception")
    Surface().SetText(kPrice, "MKT");
}

void CStockCrossDlg::FillFromOrders(DotOrder *first, DotOrder *second) {
  if (!first || !second || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  OnClear();
  m_prefilled = true;
  m_quantityLimit = SmallerLeaves(*first, *second);
  SetQuantityLimit(m_quantityLimit);
  const std::string symbol = first->GetSymbol();
  if (FindExact(kSymbol, symbol) < 0)
    s.AddString(kSymbol, symbol);
  s.SetCurSel(kSymbol, FindExact(kSymbol, symbol));
  s.SetText(kSymbol, symbol);
  OnSymbolChange();
  DotOrder *buy = first->IsBuy() ? first : second;
  DotOrder *sell = first->IsSell() ? first : second;
  m_buyReferences = BuildCrossLegReferences(ReadCrossReferenceFacts(buy));
  m_sellReferences = BuildCrossLegReferences(ReadCrossReferenceFacts(sell));
  s.SetText(kBuyBranch, buy->GetBranch());
  s.SetText(kBuyCustomer, buy->GetAccount());
  const std::string side = sell->GetSide();
  if (side.find("SSHRT ") != std::string::npos && CrossExtraItem(sell->GetCustomerExtra(), "A") == "SELFLOC")
    SetChecked(kLocated, true);
  const int radio = side.find("SSHRT EXEMPT") != std::string::npos ? kSideShortExempt
                    : side.find("SSHRT") != std::string::npos      ? kSideShort
                                                                   : kSideCross;
  for (const int id : {kSideCross, kSideShort, kSideShortExempt})
    SetChecked(id, id == radio);
  s.SetText(kSellBranch, sell->GetBranch());
  s.SetText(kSellCustomer, sell->GetAccount());
  OnSideChange();
  const std::string settlement = first->GetSettlementText();
  s.SetCurSel(kSettlement, FindExact(kSettlement, settlement == "Cash"            ? "CASH"
                                                  : settlement == "T+1"           ? "NEXT DAY"
                                                  : settlement == "SellersOption" ? "T PLUS 2"
                                                                                  : ""));
  SelectRouteStarting(first->GetRoute());
  OnRouteChange();
  const std::string type = StockCrossTypeOfItem(CrossExtraItem(second->GetCustomerExtra(), "CB"));
  if (!type.empty())
    s.SetCurSel(kCrossType, FindExact(kCrossType, type));
  EnableControls({kSideCross, kSideShort, kSideShortExempt, kBuyBranch, kSellBranch, kBuyCustomer, kSellCustomer},
                 false);
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  EnableControls({kQuantity, kQuantitySpin}, settings.leaveQuantityEnabled);
  EnableControls({kPrice, kPriceSpin}, settings.leavePriceEnabled);
  s.SetText(kPrice, first->GetPriceText());
  s.Enable(kSymbol, false);
}

int32_t CStockCrossDlg::FreeQuantity(DotOrder *order) {
  MasterOrder *parent = order ? order->GetMasterOrder() : nullptr;
  if (!parent)
    return 0;
  return parent->GetAvailableQuantity() - parent->GetOpenQuantityOnClose() - parent->GetOpenQuantityOnOpen();
}

void CStockCrossDlg::FillFromMasterOrders(DotOrder *first, DotOrder *second) {
  if (!first || !second || !first->GetMasterOrder() || !second->GetMasterOrder() || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int32_t free = std::min(FreeQuantity(first), FreeQuantity(second));
  SetQuantityLimit(free);
  const std::string symbol = first->GetSymbol();
  if (FindExact(kSymbol, symbol) < 0)
    s.AddString(kSymbol, symbol);
  s.SetCurSel(kSymbol, FindExact(kSymbol, symbol));
  s.SetText(kSymbol, symbol);
  OnSymbolChange();
  s.Enable(kSymbol, false);
  DotOrder *buy = first->IsBuy() ? first : second;
  DotOrder *sell = buy == first ? second : first;
  s.SetText(kBuyBranch, buy->GetBranch());
  s.SetText(kBuyCustomer, buy->GetAccount());
  s.SetText(kSellBranch, sell->GetBranch());
  s.SetText(kSellCustomer, sell->GetAccount());
  EnableControls({kBuyBranch, kSellBranch, kBuyCustomer, kSellCustomer}, false);
  s.SetText(kPrice, first->GetPriceText());
  m_buyParent = buy;
  m_sellParent = sell;
}

bool CStockCrossDlg::Validate() {
  if (!HasSurface())
    return false;
  plat::ControlSurface &s = Surface();
  if (m_buyInstruction.empty() || m_sellInstruction.empty())
    return Box("Missing Instruction.");
  if (!ReadBranches())
    return false;
  const double quantity = m_quantity.GetValue();
  if (!(quantity > 0))
    return Box("Invalid Quantity.", kQuantity);
  m_quantityRead = static_cast<int32_t>(std::min<double>(quantity, INT32_MAX));
  const bool parents = m_buyParent && m_sellParent;
  if (parents && (m_quantityRead > FreeQuantity(m_buyParent) || m_quantityRead > FreeQuantity(m_sellParent)))
    return Box("Quantity exceeds remaining open quantity of one of the selected Master Orders.", kQuantity);
  m_symbol = TrimmedCopy(s.GetText(kSymbol));
  if (auto refused = CheckCrossSymbol(m_symbol, kSymbol))
    return Refuse(*refused);
  const std::string typed = TrimmedCopy(s.GetText(kPrice));
  s.SetText(kPrice, typed);
  const CrossPriceRead price = ReadCrossPrice(typed, false, kPrice);
  if (price.refusal)
    return Refuse(*price.refusal);
  m_priceText = price.text;
  s.SetText(kPrice, m_priceText);
  if (parents) {
    for (DotOrder *order : {m_buyParent, m_sellParent}) {
      MasterOrder *parent = order->GetMasterOrder();
      if (parent && parent->IsPriceOutsideLimit(m_priceText, order->GetDiscretionOffsetText()))
        return Box(fmt::sprintf("Your price is outside the Master Order (%s) price, cross order not sent.",
                                order->GetBranch() + "-" + std::to_string(order->GetSequence())));
    }
  }
  m_destination =
      TrimmedCopy(m_view.TicketMarket().ResolveDestination(TrimmedCopy(SelectedText(kRoute)), m_symbol, false));
  if (m_destination.empty())
    return Box("No route selected");
  if (!m_destination.ends_with("MLMEX") && !SelectedText(kCrossType).empty() && !(CrossPriceNumber(m_priceText) > 0))
    return Box("Cross type requires numeric price.", kPrice);
  if (!ReadCustomers())
    return false;
  double amount = CrossPriceNumber(m_priceText);
  if (amount == 0 && m_security)
    amount = m_view.TicketMarket().QuoteOf(*m_security).last;
  return CheckCredit(m_symbol, amount);
}

bool CStockCrossDlg::RefuseWithNotice(const std::string &text) {
  m_view.TicketSends().SendNotice({.text = text,
                                   .errorLevel = 4,
                                   .branch = m_view.TicketStation().GetBranch(),
                                   .station = m_view.TicketStation().StationId(),
                                   .groupId = m_crossId,
                                   .symbol = m_symbol,
                                   .price = m_priceText});
  return Box(text);
}

StockCrossLeg CStockCrossDlg::LegOf(bool buy, const std::string &extra) {
  plat::ControlSurface &s = Surface();
  CrossTicketStation &station = m_view.TicketStation();
  const std::string &customer = buy ? m_buyCustomer : m_sellCustomer;
  const auto record = m_view.TicketAccounts().FindOrAddCustomer(customer);
  StockCrossLeg leg{.quantity = m_quantityRead,
                    .symbol = m_symbol,
                    .priceText = m_priceText,
                    .destination = m_destination,
                    .trader = station.TraderId(),
                    .crossId = m_crossId,
                    .station = station.StationId(),
                    .settlement = SelectedText(kSettlement),
                    .side = buy ? m_buyInstruction : m_sellInstruction,
                    .branch = buy ? m_buyBranch : m_sellBranch,
                    .customer = customer,
                    .extra = extra};
  const std::string giveUp = s.GetText(buy ? kBuyGiveUp : kSellGiveUp);
  if (!buy || !TrimmedCopy(giveUp).empty())
    leg.giveUp = giveUp;
  leg.capacity = record ? record->rule80a : 0;
  leg.deliverTo = record && !record->firm.empty() ? record->firm : station.Settings().firm;
  if (IsChecked(buy ? kBuyAgency : kSellAgency))
    leg.capacity = 'A';
  else if (IsChecked(buy ? kBuyPrincipal : kSellPrincipal))
    leg.capacity = 'P';
  leg.located = !buy && IsChecked(kLocated);
  return leg;
}

bool CStockCrossDlg::SendTicket() {
  if (!Validate())
    return false;
  if (!PassesCreditGate())
    return false;
  if (!DrawCrossId())
    return false;
  const std::string type = SelectedText(kCrossType);
  CrossTicketMarket &market = m_view.TicketMarket();
  const std::optional<CrossQuote> quote =
      m_security ? std::optional<CrossQuote>(market.QuoteOf(*m_security)) : std::nullopt;
  if (type == "Inside NBBO" && (!market.IsStockFeedConnected() || !quote || quote->bid == 0 || quote->ask == 0))
    return Box("No quote available for selected Security.");
  const double price = CrossPriceNumber(m_priceText);
  const CrossTypeCodes codes = StockCrossTypeCodes(m_destination, type, quote ? quote->midpoint : 0, price);
  if (IsChecked(kSideShort) && quote && quote->stock) {
    if (quote->shortSaleRestricted && price <= quote->bid)
      return RefuseWithNotice(
          "Stock is on Short Sale restriction.  Order cancelled since it would at or below the Best Bid.");
    if (quote->paused)
      return RefuseWithNotice("Stock is Paused due to ciruit breaker.  Order cancelled.");
  }
  if (m_prefilled && !CheckCrossQuantityLimit(m_quantityLimit))
    return false;
  if (!Confirm(m_symbol))
    return false;
  if (FindExact(kSymbol, m_symbol) < 0) {
    Surface().AddString(kSymbol, m_symbol);
    market.AddToSymbolHistory(m_symbol);
  }
  if (type == "Inside NBBO" && quote && quote->stock && (price < quote->bid || price > quote->ask))
    return RefuseWithNotice("Price is outside of NBBO. Order not sent.");

  const CrossLegExtras extras = StockCrossLegExtras(codes, m_buyReferences, m_sellReferences);
  // Both requests are built before anything leaves; each leg's QVR question
  // is asked on its own request.
  auto buyRequest = std::make_shared<NewOrderRequest>();
  auto sellRequest = std::make_shared<NewOrderRequest>();
  FillStockCrossLeg(*buyRequest, LegOf(true, extras.buy));
  FillStockCrossLeg(*sellRequest, LegOf(false, extras.sell));
  CrossTicketSends &sends = m_view.TicketSends();
  const auto legSender = [&sends, this](std::shared_ptr<NewOrderRequest> request, DotOrder *parentOrder) {
    CrossLegSender sender;
    sender.askQvr = [&sends, request]() -> std::optional<QvrTexts> {
      QvrTexts texts;
      if (!sends.AskQvrInformation(*request, texts.source, texts.time))
        return std::nullopt;
      return texts;
    };
    MasterOrder *parent = parentOrder ? parentOrder->GetMasterOrder() : nullptr;
    const bool parentMissing = parentOrder && !parent;
    sender.send = [&sends, request, parent, parentMissing, destination = m_destination](const QvrTexts &qvr) {
      if (parentMissing)
        return false;
      return sends.SendLeg(
          *request, {.destination = destination, .infoTime = qvr.time, .infoSource = qvr.source, .parent = parent});
    };
    return sender;
  };
  WholeCross cross{.destination = m_destination,
                   .fields = {.quantity = m_quantityRead,
                              .priceText = m_priceText,
                              .buyBranch = m_buyBranch,
                              .sellBranch = m_sellBranch,
                              .buyCustomer = m_buyCustomer,
                              .sellCustomer = m_sellCustomer,
                              .trader = m_view.TicketStation().TraderId(),
                              .station = m_view.TicketStation().StationId(),
                              .group = m_crossId,
                              .timeInForce = "DAY",
                              .symbol = m_symbol},
                   .buy = legSender(buyRequest, m_buyParent),
                   .sell = legSender(sellRequest, m_sellParent)};
  return SendWhole(cross);
}

// ---- COptionCrossDlg

const plat::DialogTemplate &COptionCrossDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 280;
    t.cy = 176;
    t.controls = {
        Ctl(kSymbolButton, ControlKind::kButton, "Symbol", 6, 6, 40, 14),
        Ctl(kSymbolLabel, ControlKind::kStatic, "", 50, 9, 150, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 6, 24, 50, 12),
        Ctl(kQuantitySpin, ControlKind::kUpDown, "", 56, 24, 10, 12),
        Ctl(kContractsLabel, ControlKind::kStatic, "Contracts at", 68, 26, 44, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 114, 24, 50, 12),
        Ctl(kPriceSpin, ControlKind::kUpDown, "", 164, 24, 10, 12),
        Ctl(kQuote, ControlKind::kStatic, "", 6, 40, 268, 10),
        Ctl(kBuyGroup, ControlKind::kGroup, "Buy", 6, 52, 130, 74),
        Ctl(kBuyCustomer, ControlKind::kCombo, "", 12, 62, 70, 80),
        Ctl(kBuyBranchLabel, ControlKind::kStatic, "Branch", 86, 62, 40, 8, plat::kCsHidden),
        Ctl(kBuyBranch, ControlKind::kEdit, "", 86, 72, 40, 12, plat::kCsHidden),
        Ctl(kBuyOpen, ControlKind::kRadio, "Open", 12, 90, 34, 10, plat::kCsGroup),
        Ctl(kBuyClose, ControlKind::kRadio, "Close", 50, 90, 34, 10),
        Ctl(kBuyOriginator, ControlKind::kCheck, "Originator", 12, 106, 60, 10, plat::kCsGroup),
        Ctl(kSellGroup, ControlKind::kGroup, "Sell", 144, 52, 130, 74),
        Ctl(kSellCustomer, ControlKind::kCombo, "", 150, 62, 70, 80),
        Ctl(kSellBranchLabel, ControlKind::kStatic, "Branch", 224, 62, 40, 8, plat::kCsHidden),
        Ctl(kSellBranch, ControlKind::kEdit, "", 224, 72, 40, 12, plat::kCsHidden),
        Ctl(kSellOpen, ControlKind::kRadio, "Open", 150, 90, 34, 10, plat::kCsGroup),
        Ctl(kSellClose, ControlKind::kRadio, "Close", 188, 90, 34, 10),
        Ctl(kSellOriginator, ControlKind::kCheck, "Originator", 150, 106, 60, 10, plat::kCsGroup),
        Ctl(kRouteLabel, ControlKind::kStatic, "Route", 6, 134, 24, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 32, 132, 80, 80),
        Ctl(kCrossTypeLabel, ControlKind::kStatic, "Cross Type", 120, 134, 40, 8),
        Ctl(kCrossType, ControlKind::kDropList, "", 162, 132, 112, 80),
        Ctl(kKeep, ControlKind::kCheck, "&Keep", 6, 156, 40, 14),
        Ctl(kSend, ControlKind::kButton, "Cross", 168, 156, 50, 14, plat::kCsDefault),
        Ctl(kClear, ControlKind::kButton, "&Clear", 224, 156, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

COptionCrossDlg::COptionCrossDlg(plat::WindowServices &services, CrossTicketView &view, CrossTicketWindows &windows)
    : CCrossTicket(services, Template(), view, windows, kSection) {
  OnCommand(kSymbolButton, [this] { OnSymbolButton(); });
  OnCommand(kBuyOriginator, [this] { OnBuyOriginator(); });
  OnCommand(kSellOriginator, [this] { OnSellOriginator(); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam index, plat::LParam) {
    OnPriceChange(static_cast<int64_t>(index));
    return plat::LResult{0};
  });
}

void COptionCrossDlg::Unregister() {
  if (m_windows.m_option == this)
    m_windows.m_option = nullptr;
}

bool COptionCrossDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_windows.m_option = this;
  m_quantityLimit = 0;
  m_buyReferences.clear();
  m_sellReferences.clear();
  plat::ControlSurface &s = Surface();
  m_quantity.SetMode(2);
  m_quantity.m_dStep = 10;
  m_price.m_dStep = 0.01;
  m_price.m_cSide = 'C';
  s.SetFont(kQuote, kQuoteFont);
  FillAccounts({});
  std::vector<std::string> names;
  std::string isp;
  for (const CrossRoute &route : m_view.TicketMarket().OptionRoutes()) {
    if (route.name.empty())
      continue;
    for (const char *venue : kOptionCrossVenues)
      if (route.destination.ends_with(venue))
        names.push_back(route.name);
    if (route.destination.ends_with("ISP"))
      isp = route.name;
  }
  std::sort(names.begin(), names.end());
  s.ResetContent(kRoute);
  for (const std::string &name : names)
    s.AddString(kRoute, name);
  s.SetCurSel(kRoute, FindExact(kRoute, isp));
  if (m_view.TicketStation().CanTradeAccount({})) {
    const std::string branch = m_view.TicketStation().GetBranch();
    for (const int id : {kBuyBranchLabel, kBuyBranch, kSellBranchLabel, kSellBranch})
      s.Show(id, true);
    s.SetText(kBuyBranch, branch);
    s.SetText(kSellBranch, branch);
  }
  OnClear();
  RestoreDialogPosition(this, kSection);
  SetChecked(kKeep, true);
  if (!m_view.TicketStation().MayTradeOptions())
    s.Enable(kSend, false);
  s.Enable(kCrossType, false);
  OnRouteChange();
  SetChecked(kBuyOriginator, true);
  SetChecked(kSellOriginator, false);
  return true;
}

void COptionCrossDlg::OnClear() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  m_quantityLimit = 0;
  m_buyReferences.clear();
  m_sellReferences.clear();
  m_quantity.SetValue(0);
  m_quantitySpin.SetRange(-1, -1);
  EnableControls({kQuantity, kQuantitySpin}, true);
  SetSymbolText({});
  s.SetText(kPrice, "");
  EnableControls({kPrice, kPriceSpin}, true);
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  const std::string account =
      settings.defaultOptionCustomer.empty() ? settings.defaultCustomer : settings.defaultOptionCustomer;
  s.SetText(kBuyCustomer, account);
  s.SetText(kSellCustomer, account);
  const std::string branch = m_view.TicketStation().GetBranch();
  m_buyBranch = m_sellBranch = branch;
  s.SetText(kBuyBranch, branch);
  s.SetText(kSellBranch, branch);
  SetChecked(kBuyOriginator, true);
  SetChecked(kSellOriginator, false);
  EnableControls({kSymbolButton, kBuyBranch, kSellBranch, kBuyCustomer, kSellCustomer, kBuyOpen, kBuyClose, kSellOpen,
                  kSellClose, kBuyOriginator, kSellOriginator},
                 true);
  const char preset = settings.optionOpenClose.empty() ? 0 : settings.optionOpenClose[0];
  for (const int id : {kBuyOpen, kSellOpen})
    SetChecked(id, preset == 'O');
  for (const int id : {kBuyClose, kSellClose})
    SetChecked(id, preset == 'C');
}

void COptionCrossDlg::OnRouteChange() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const std::string route = SelectedText(kRoute);
  if (route.empty()) {
    m_destination.clear();
    return;
  }
  m_destination = m_view.TicketMarket().ResolveDestination(TrimmedCopy(route), m_symbol, true);
  const std::vector<std::string> types = OptionCrossTypesOf(m_destination);
  if (types.empty()) {
    s.Enable(kCrossType, false);
    s.SetCurSel(kCrossType, -1);
    return;
  }
  if (!s.IsEnabled(kCrossType)) {
    s.Enable(kCrossType, true);
    if (s.GetCount(kCrossType) > 0)
      s.SetCurSel(kCrossType, 0);
  }
  // A list that is already the venue's keeps its choice.
  if (s.GetCount(kCrossType) > 0 && s.GetItemText(kCrossType, 0) == types.front())
    return;
  s.ResetContent(kCrossType);
  for (const std::string &type : types)
    s.AddString(kCrossType, type);
  s.SetCurSel(kCrossType, -1);
}

void COptionCrossDlg::SetSymbolText(const std::string &symbol) {
  if (!HasSurface())
    return;
  Surface().SetText(kSymbolLabel, symbol);
  SubscribeSymbol();
}

void COptionCrossDlg::SubscribeSymbol() {
  Unwatch();
  std::string symbol = Surface().GetText(kSymbolLabel);
  std::replace(symbol.begin(), symbol.end(), ' ', '_');
  m_symbol = symbol;
  CrossTicketMarket &market = m_view.TicketMarket();
  Security *security = symbol.empty() ? nullptr : market.FindOrAddSecurity(symbol, true, kTitle);
  Watch(security);
  m_price.m_pSecurity = security;
  m_quantity.SetSecurity(security);
  ShowQuote();
  if (!symbol.empty())
    market.SetCurrentSecurity(symbol);
}

void COptionCrossDlg::OnSymbolButton() {
  const std::optional<std::string> symbol = m_view.TicketSends().AskOptionSymbol(GetSafeHwnd());
  if (symbol)
    SetSymbolText(*symbol);
}

void COptionCrossDlg::OnPriceChange(int64_t index) {
  Security *security = m_view.TicketMarket().SecurityAt(index);
  m_price.m_pSecurity = security;
  if (HasSurface())
    m_quote.SetText(security ? m_view.TicketMarket().QuoteOf(*security).quoteText : std::string());
}

void COptionCrossDlg::ShowQuote() {
  if (HasSurface())
    m_quote.SetText(m_security ? m_view.TicketMarket().QuoteOf(*m_security).quoteText : std::string());
}

void COptionCrossDlg::OnBuyOriginator() {
  SetChecked(kBuyOriginator, true);
  SetChecked(kSellOriginator, false);
}

void COptionCrossDlg::OnSellOriginator() {
  SetChecked(kSellOriginator, true);
  SetChecked(kBuyOriginator, false);
}

void COptionCrossDlg::FillFromOrders(DotOrder *first, DotOrder *second) {
  if (!first || !second || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  OnClear();
  m_quantityLimit = SmallerLeaves(*first, *second);
  SetQuantityLimit(m_quantityLimit);
  std::string symbol = first->GetDisplaySymbol();
  std::replace(symbol.begin(), symbol.end(), ' ', '_');
  SetSymbolText(symbol);
  DotOrder *buy = first->IsBuy() ? first : second;
  DotOrder *sell = first->IsSell() ? first : second;
  m_buyReferences = BuildCrossLegReferences(ReadCrossReferenceFacts(buy));
  m_sellReferences = BuildCrossLegReferences(ReadCrossReferenceFacts(sell));
  s.SetText(kBuyBranch, buy->GetBranch());
  s.SetText(kBuyCustomer, buy->GetAccount());
  SetChecked(kBuyOpen, buy->GetOpenClose() == 'O');
  SetChecked(kBuyClose, buy->GetOpenClose() != 'O');
  s.SetText(kSellBranch, sell->GetBranch());
  s.SetText(kSellCustomer, sell->GetAccount());
  SetChecked(kSellOpen, sell->GetOpenClose() == 'O');
  SetChecked(kSellClose, sell->GetOpenClose() != 'O');
  if (CrossExtraItem(buy->GetCustomerExtra(), "SC") == "1A") {
    OnBuyOriginator();
  } else if (CrossExtraItem(sell->GetCustomerExtra(), "SC") == "1A") {
    OnSellOriginator();
  }
  EnableControls({kBuyOpen, kBuyClose, kSellOpen, kSellClose, kBuyOriginator, kSellOriginator}, false);
  SelectRouteStarting(first->GetRoute());
  OnRouteChange();
  const CrossTicketSettings settings = m_view.TicketStation().Settings();
  EnableControls({kQuantity, kQuantitySpin}, settings.leaveQuantityEnabled);
  EnableControls({kPrice, kPriceSpin}, settings.leavePriceEnabled);
  EnableControls({kSymbolButton, kBuyBranch, kSellBranch, kBuyCustomer, kSellCustomer}, false);
  s.SetText(kPrice, first->GetPriceText());
}

bool COptionCrossDlg::Validate() {
  if (!HasSurface())
    return false;
  plat::ControlSurface &s = Surface();
  if (!m_view.TicketStation().MayTradeOptions())
    return Box("You are not permissioned to trade options.");
  if (!ReadBranches())
    return false;
  const double quantity = m_quantity.GetValue();
  if (!(quantity > 0))
    return Box("Invalid Quantity.", kQuantity);
  m_quantityRead = static_cast<int32_t>(std::min<double>(quantity, INT32_MAX));
  m_symbol = s.GetText(kSymbolLabel);
  std::replace(m_symbol.begin(), m_symbol.end(), ' ', '_');
  if (m_symbol.empty())
    return Box("Missing Symbol.");
  const std::string typed = TrimmedCopy(s.GetText(kPrice));
  s.SetText(kPrice, typed);
  const CrossPriceRead price = ReadCrossPrice(typed, true, kPrice);
  if (price.refusal)
    return Refuse(*price.refusal);
  m_priceText = price.text;
  s.SetText(kPrice, m_priceText);
  if (!ReadCustomers())
    return false;
  if (IsChecked(kBuyOpen) == IsChecked(kBuyClose)) {
    MessageBox("You MUST specify either OPEN or CLOSE for the Buy Order", kCaption, kTicketErrorBox);
    return false;
  }
  if (IsChecked(kSellOpen) == IsChecked(kSellClose)) {
    MessageBox("You MUST specify either OPEN or CLOSE for the Sell Order", kCaption, kTicketErrorBox);
    return false;
  }
  double amount = CrossPriceNumber(m_priceText);
  if (amount == 0 && m_security)
    amount = m_view.TicketMarket().QuoteOf(*m_security).last;
  if (!CheckCredit(m_symbol, amount))
    return false;
  m_destination =
      TrimmedCopy(m_view.TicketMarket().ResolveDestination(TrimmedCopy(SelectedText(kRoute)), m_symbol, true));
  if (m_destination.empty())
    return Box("No route selected");
  if (OptionCrossTypeRequired(m_destination) && s.GetCurSel(kCrossType) < 0)
    return Box("Cross type required");
  return true;
}

OptionCrossLeg COptionCrossDlg::LegOf(bool buy, const std::string &extra, const CrossCustomer &customer) {
  CrossTicketStation &station = m_view.TicketStation();
  const std::string &account = buy ? m_buyCustomer : m_sellCustomer;
  const char positions =
      m_view.TicketAccounts().CheckClientCreditLimit(account, buy ? "BUY" : "SL", m_quantityRead, m_symbol);
  return {.quantity = m_quantityRead,
          .symbol = m_symbol,
          .priceText = m_priceText,
          .destination = m_destination,
          .trader = station.TraderId(),
          .crossId = m_crossId,
          .station = station.StationId(),
          .side = buy ? "BUY CROSS" : "SL CROSS",
          .branch = buy ? m_buyBranch : m_sellBranch,
          .account = account,
          .rule80a = customer.rule80a,
          .deliverTo = customer.firm.empty() ? station.Settings().firm : customer.firm,
          .openClose =
              CrossOpenClose(positions, IsChecked(buy ? kBuyOpen : kSellOpen), IsChecked(buy ? kBuyClose : kSellClose)),
          .extra = extra};
}

bool COptionCrossDlg::SendTicket() {
  if (!Validate())
    return false;
  if (!PassesCreditGate())
    return false;
  if (!DrawCrossId())
    return false;
  if (m_quantityLimit >= 1 && !CheckCrossQuantityLimit(m_quantityLimit))
    return false;
  if (!Confirm(m_symbol))
    return false;
  CrossTicketMarket &market = m_view.TicketMarket();
  const std::string underlying = OptionCrossUnderlying(m_symbol);
  if (!underlying.empty())
    market.AddToSymbolHistory(underlying);
  const int chosen = Surface().GetCurSel(kCrossType);
  std::optional<int32_t> crossType;
  if (chosen >= 0)
    crossType = OptionCrossTypeValue(chosen);

  Security *option = market.FindOrAddSecurity(m_symbol, true, kTitle);
  const int expiryDay = option ? market.QuoteOf(*option).expiryDay : 0;
  const CrossLegExtras extras = OptionCrossLegExtras(expiryDay, IsChecked(kBuyOriginator), IsChecked(kSellOriginator),
                                                     m_buyReferences, m_sellReferences);
  CrossTicketAccounts &accounts = m_view.TicketAccounts();
  const CrossCustomer buyCustomer = accounts.FindOrAddCustomer(m_buyCustomer).value_or(CrossCustomer{});
  const CrossCustomer sellCustomer = accounts.FindOrAddCustomer(m_sellCustomer).value_or(CrossCustomer{});
  auto buyRequest = std::make_shared<NewOrderRequest>();
  auto sellRequest = std::make_shared<NewOrderRequest>();
  FillOptionCrossLeg(*buyRequest, LegOf(true, extras.buy, buyCustomer));
  FillOptionCrossLeg(*sellRequest, LegOf(false, extras.sell, sellCustomer));
  CrossTicketSends &sends = m_view.TicketSends();
  // The option ticket asks no QVR question.
  const auto legSender = [&sends, destination = m_destination](std::shared_ptr<NewOrderRequest> request) {
    return CrossLegSender{.askQvr = {}, .send = [&sends, request, destination](const QvrTexts &) {
                            return sends.SendLeg(*request, {.destination = destination});
                          }};
  };
  WholeCross cross{.destination = m_destination,
                   .fields = {.quantity = m_quantityRead,
                              .priceText = m_priceText,
                              .buyBranch = m_buyBranch,
                              .sellBranch = m_sellBranch,
                              .buyCustomer = m_buyCustomer,
                              .sellCustomer = m_sellCustomer,
                              .trader = m_view.TicketStation().TraderId(),
                              .station = m_view.TicketStation().StationId(),
                              .group = m_crossId,
                              .timeInForce = "DAY",
                              .symbol = m_symbol,
                              .crossType = crossType},
                   .buy = legSender(buyRequest),
                   .sell = legSender(sellRequest)};
  return SendWhole(cross);
}

// ---- The kinds

namespace {

template <class Ticket> Ticket *OpenTicket(WindowContext &context, Ticket *(CrossTicketWindows::*current)() const) {
  auto *view = context.Find<CrossTicketView>();
  auto *windows = context.Find<CrossTicketWindows>();
  if (!view || !windows)
    return nullptr;
  Ticket *ticket = (windows->*current)();
  if (!ticket) {
    ticket = new Ticket(context.services, *view, *windows);
    ticket->SetAutoDelete(true);
    if (!ticket->Create(0)) {
      BugOutLog(1, kCrossTicketSource, __LINE__, "%s: the window could not be made", Ticket::kTitle);
      return nullptr;
    }
    // The order bar stays off while a ticket is open; the ticket turns it
    // back on as it closes.
    view->TicketStation().EnableOrderBar(false);
  }
  ticket->ShowWindow(plat::kSwShowNormal);
  ticket->Surface().BringToTop();
  return ticket;
}

} // namespace

void RegisterCrossTicketWindows(WindowKinds &kinds) {
  kinds.Add({.kind = "StockCrossOrder",
             .open = [](WindowContext &context, const WindowRequest &request) -> WindowResult {
               CStockCrossDlg *ticket = OpenTicket<CStockCrossDlg>(context, &CrossTicketWindows::Stock);
               if (!ticket)
                 return {};
               if (const auto *orders = std::any_cast<CrossTicketOrders>(&request.input)) {
                 ticket->OnClear();
                 if (orders->first && orders->first->GetMasterOrder())
                   ticket->FillFromMasterOrders(orders->first, orders->second);
                 else
                   ticket->FillFromOrders(orders->first, orders->second);
               }
               return {.opened = true};
             },
             .needs = NeedsViews<CrossTicketView, CrossTicketWindows>()});
  kinds.Add({.kind = "OptionCrossOrder",
             .open = [](WindowContext &context, const WindowRequest &request) -> WindowResult {
               COptionCrossDlg *ticket = OpenTicket<COptionCrossDlg>(context, &CrossTicketWindows::Option);
               if (!ticket)
                 return {};
               if (const auto *orders = std::any_cast<CrossTicketOrders>(&request.input)) {
                 ticket->OnClear();
                 ticket->FillFromOrders(orders->first, orders->second);
               } else if (!request.argument.empty()) {
                 ticket->SetSymbolText(request.argument);
               }
               return {.opened = true};
             },
             .needs = NeedsViews<CrossTicketView, CrossTicketWindows>()});
}

} // namespace qel
