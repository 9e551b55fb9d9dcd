// The point-and-click window's part in the hot keys: the fourteen
// operations through which the hot-key mixin loads a key's order into the
// ticket or sends it, and the hot-key button dock held to the window's left
// or right edge.
#include <cctype>
#include <string>

#include "app/foundation/OrderCodeTables.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/windows/HotKeyButtonDialog.h"
#include "app/trading/windows/PopUpOrder.h"
#include "app/trading/windows/StockPointNClick.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {

bool StockPncSameText(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t n = 0; n < a.size(); ++n)
    if (std::toupper(static_cast<unsigned char>(a[n])) != std::toupper(static_cast<unsigned char>(b[n])))
      return false;
  return true;
}

// The list entry equal to the text, case ignored; -1 for none.
int StockPncFindEntry(plat::ControlSurface &s, int id, const std::string &text) {
  for (int i = 0; i < s.GetCount(id); ++i)
    if (StockPncSameText(s.GetItemText(id, i), text))
      return i;
  return -1;
}

// The pop-up when it takes the window's orders: a hot key is loaded into
// the ticket the trader sends from, never into the hidden embedded one.
CPopUpOrder *StockPncHotKeyPopUp(CStockPointNClick &window) {
  CPopUpOrder *popUp = window.PopUpTicket();
  return CStockPointNClick::UsesPopUpTicket() && popUp && popUp->HasSurface() && !window.RspMode() ? popUp : nullptr;
}

} // namespace

void CStockPointNClick::BindHotKeys() {
  for (const HotKeyCommand &command : HotKeyAccelerators())
    OnCommand(command.id, [this, id = command.id] { OnHotKeyCommand(id); });
}

bool CStockPointNClick::MayUseHotKeys() {
  if (!m_ticket->IsLinked())
    return true;
  MessageBox(kHotKeysNotWhenLinked, kStockPncBoxCaption, plat::kMbOk);
  return false;
}

void CStockPointNClick::SetHotKeySide(int side) {
  static constexpr char kCodes[] = {'1', '2', '5'};
  if (side < 0 || side > 2)
    return;
  const char code = kCodes[side];
  plat::ControlSurface &s = Surface();
  if (UsesPopUpTicket() && m_popUp) {
    StockTicketPrefill fill;
    fill.sideText = GetOrderSideWord(code);
    ShowPopUpTicket(fill);
    return;
  }
  ClearSideChecks();
  s.SetCheck(side == 0 ? StockPncTicketPane::kBuy : StockPncTicketPane::kSell, 1);
  if (side == 2)
    s.SetCheck(StockPncTicketPane::kShort, 1);
  m_ticket->SetSide(code, false);
}

void CStockPointNClick::ClearSideChecks() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  for (int id : {StockPncTicketPane::kBuy, StockPncTicketPane::kCover, StockPncTicketPane::kSell,
                 StockPncTicketPane::kShort, StockPncTicketPane::kExempt})
    s.SetCheck(id, 0);
}

void CStockPointNClick::SetHotKeyQuantity(int quantity) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  plat::CWndModel &ticket = popUp ? static_cast<plat::CWndModel &>(*popUp) : *this;
  ticket.Surface().SetText(StockPncTicketPane::kQuantity, std::to_string(quantity));
  // The box's own leaving handler runs as if the trader had typed it, so a
  // hot key's quantity counts as changed from the last click's.
  ticket.Dispatch(plat::kWmCommand, plat::MakeWParam(StockPncTicketPane::kQuantity, plat::kEnKillFocus), 0);
}

void CStockPointNClick::SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  plat::ControlSurface &s = popUp ? popUp->Surface() : Surface();
  if (maxShow >= 0)
    s.SetText(StockPncTicketPane::kMaxShow, std::to_string(maxShow));
  if (minQuantity >= 0 && s.HasControl(stockticket::kMinQuantity))
    s.SetText(stockticket::kMinQuantity, std::to_string(minQuantity));
}

const Security *CStockPointNClick::GetHotKeySecurity() {
  return m_subscribed.empty() ? nullptr : m_view.HotKeySecurity(m_subscribed);
}

void CStockPointNClick::SetHotKeyPrice(const std::string &price) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  (popUp ? popUp->Surface() : Surface()).SetText(StockPncTicketPane::kPrice, price);
}

void CStockPointNClick::SetHotKeyOB(bool on) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  (popUp ? popUp->Surface() : Surface()).SetCheck(StockPncTicketPane::kOrBetter, on ? 1 : 0);
}

void CStockPointNClick::SetHotKeyRoute(const std::string &route) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  plat::ControlSurface &s = popUp ? popUp->Surface() : Surface();
  if (route.empty())
    return;
  const int found = StockPncFindEntry(s, StockPncTicketPane::kRoute, route);
  if (found < 0)
    return;
  s.SetCurSel(StockPncTicketPane::kRoute, found);
  (popUp ? popUp->Ticket() : *m_ticket).OnRouteChanged();
}

void CStockPointNClick::SetHotKeyStrategy(const std::string &strategy) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  plat::ControlSurface &s = popUp ? popUp->Surface() : Surface();
  if (s.HasControl(stockticket::kTemplates))
    s.SetCurSel(stockticket::kTemplates, StockPncFindEntry(s, stockticket::kTemplates, strategy));
}

void CStockPointNClick::SetHotKeyAccount(const std::string &account) {
  if (account.empty())
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(StockPncTicketPane::kAccount, account);
  m_ticket->OnAccountChanged(false);
  SelectAccount(account);
  s.SetFocus(StockPncTicketPane::kAccount);
}

void CStockPointNClick::SetHotKeyTimeInForce(const std::string &tif) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  if (!tif.empty())
    (popUp ? popUp->Surface() : Surface()).SelectString(StockPncTicketPane::kTimeInForce, tif);
}

void CStockPointNClick::SetHotKeyCustomerExtra(const std::string &extra) {
  CPopUpOrder *popUp = StockPncHotKeyPopUp(*this);
  if (!extra.empty())
    (popUp ? popUp->Surface() : Surface()).SetText(StockPncTicketPane::kExtra, extra);
}

bool CStockPointNClick::SendHotKeyOrder(const std::string &key) {
  return !m_subscribed.empty() && m_view.SendHotKeyOrder(key, m_subscribed);
}

void CStockPointNClick::ShowHotKeyError(const std::string &text, const std::string &caption) {
  MessageBox(text, caption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// ---- The dock.

void CStockPointNClick::CreateHotKeyDock() {
  m_dockSide = m_setup.dock.right ? kRight : kLeft;
  m_dock = std::make_unique<CHotKeyButtonDialog>(Services(), *this);
  if (!m_dock->Create(GetSafeHwnd())) {
    m_dock.reset();
    return;
  }
  // The dock showed itself for its buttons; one the trader had turned off
  // stays off until he turns it on again (or the buttons are set anew).
  m_dockWanted = m_setup.dock.shown;
  if (!m_dockWanted && m_dockShown) {
    m_dock->ShowWindow(plat::kSwHide);
    m_dockShown = false;
  }
  AddFollower(m_dock.get(), m_dockSide);
  m_dock->HoldTo(*this, m_dockSide);
  PlaceHotKeyDock();
}

void CStockPointNClick::OnHotKeyDockButton(const std::string &name) {
  // The keyboard path's checks hold for the dock too: a master-linked
  // window or a disabled key sends nothing from either.
  if (!name.empty())
    HotKeyMixin::OnHotKeyButton(name);
}

void CStockPointNClick::OnHotKeyDockHidden() { m_dockShown = false; }

void CStockPointNClick::OnHotKeyDockShown() {
  m_dockShown = true;
  m_dockWanted = true;
  PlaceHotKeyDock();
}

void CStockPointNClick::OnHotKeyButtons() {
  if (!m_dock)
    return;
  m_dockShown = !m_dockShown;
  m_dockWanted = m_dockShown;
  m_dock->ShowWindow(m_dockShown ? plat::kSwShowNormal : plat::kSwHide);
  if (m_dockShown)
    PlaceHotKeyDock();
  SaveWindowSettings();
}

void CStockPointNClick::OnSwitchHotKeyDockSide() {
  if (!m_dock)
    return;
  RemoveFollower(m_dock.get());
  m_dockSide = m_dockSide == kRight ? kLeft : kRight;
  AddFollower(m_dock.get(), m_dockSide);
  m_dock->HoldTo(*this, m_dockSide);
  PlaceHotKeyDock();
  SaveWindowSettings();
}

void CStockPointNClick::PlaceHotKeyDock() {
  if (!m_dock || !HasSurface() || !m_dock->HasSurface())
    return;
  plat::WindowPlacement own;
  if (Surface().GetPlacement(own))
    m_dock->FollowWindow(own.normal);
}

void CStockPointNClick::OnMasterMoved() {
  CMagDialog::OnMasterMoved();
  // The window moved: the dock goes back over its edge.
  PlaceHotKeyDock();
}

void CStockPointNClick::ReloadHotKeyButtons() {
  if (m_dock)
    m_dock->ReloadButtons();
}

void CStockPointNClickVector::ReloadHotKeyButtonDialogs() {
  for (CStockPointNClick *window : Windows())
    window->ReloadHotKeyButtons();
}

} // namespace qel
