// The option chain window's link to a master (parent) order and its
// order-window operations. While linked, the ticket is held to the master's
// side, account, branch, coverage and open/close, its route list offers no
// route that would make a master of its own, and the ticket and the sweeps
// send children of the master, capped by what it has free.
#include <algorithm>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/trading/windows/MasterLinkBoxes.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockTicketPlain.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// Ties the window to one master order by its key, and undoes that tie. SetLinkToMasterOrder()
// drops an earlier link, looks the master up, keeps its key and side, then fills and disables the
// controls; ClearLinkToMasterOrder() frees them and puts the routes back. MasterFree() looks the
// master up anew at each call, and the quantity caps here and in the sweep rest on its answer.
// SendMasterChild() turns a filled request into a child of the linked master. The hot-key setters
// write into the same ticket controls, and PreTranslateMessage() settles which handler sees a
// keystroke first.
constexpr const char *kOptionPointNClickMasterSource = "app\\trading\\windows\\OptionPointNClickMaster";
constexpr NumberSettingRow kOptionPointNClickMasterInitialQuantityRow =
    NumberRow("OptionPointNClick", "InitialQuantity", "10", 0, std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kOptionPointNClickMasterMaxQtyRow =
    NumberRow("OptionPointNClick", "HidBidTakeOfferMaxQty", "100", 1, 9999);

} // namespace

// Gives three different answers: nullopt when no master is linked, 0 when a key is held but the
// master can't be found, and the master's unworked quantity otherwise. A linked window whose
// master has gone is thus capped at zero instead of being uncapped, so callers must not treat 0
// and nullopt alike.
std::optional<int32_t> COptionPointNClick::MasterFree() const {
  if (m_masterKey.empty())
    return std::nullopt;
  const std::optional<StockPncMasterFacts> master = m_masters ? m_masters->FindMaster(m_masterKey) : std::nullopt;
  return master ? master->Unworked() : 0;
}

// Caps the two default quantities by what the master has free. With the built-in defaults of 10
// and 100, a master with 5 free shows 5 in both boxes, and one with 500 free shows 10 and 100.
// Without a link nothing is touched.
void COptionPointNClick::ApplyMasterQuantities() {
  const std::optional<int32_t> free = MasterFree();
  if (!free || !HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kQuantity, std::to_string(std::min(*free, ReadSetting(kOptionPointNClickMasterInitialQuantityRow))));
  s.SetSel(kQuantity, 0, -1);
  s.SetFocus(kQuantity);
  s.SetText(kMaxContracts, std::to_string(std::min(*free, ReadSetting(kOptionPointNClickMasterMaxQtyRow))));
  // The spins reach up to the free quantity, not the smaller default, so with 500 free the trader
  // can still raise a quantity of 10.
  m_quantitySpin.SetRange(0, *free);
  m_maxContractsSpin.SetRange(0, *free);
}

// Copies into the child's parameters the request fields named below; side, symbol and account are
// not among them. The price, group id and extra text come as arguments and are not read from the
// request. False means either that no master is linked or that the send itself failed.
bool COptionPointNClick::SendMasterChild(NewOrderRequest &request, const std::string &priceText, bool ignoreAway,
                                         const std::string &groupId, const std::string &extra) {
  if (!m_masters || m_masterKey.empty())
    return false;
  SlaveOrderParams params;
  params.quantity = request.GetQuantity();
  params.priceText = priceText;
  params.route = request.GetRoute();
  params.allOrNone = request.HasFlag(kReqAllOrNone);
  params.deliverTo = m_customer.clearingFirm;
  params.markC = true; // a manual child
  params.timeInForce = request.GetTimeInForce();
  params.noRouteAway = ignoreAway;
  params.gText = groupId;
  params.freeText = extra;
  // A high-frequency sweep's child goes in its order list.
  params.listId = request.GetOrderTextField16();
  return m_masters->SendChild(m_masterKey, params);
}

// The earlier link is cleared before the lookup, so a key that finds no master leaves the window
// unlinked and not tied to the old one. Clearing first also brings back the routes the previous
// master's filter took out, before the list is filtered for the new one.
void COptionPointNClick::SetLinkToMasterOrder(const std::string &masterKey) {
  if (!HasSurface())
    return;
  ClearLinkToMasterOrder();
  const std::optional<StockPncMasterFacts> master =
      m_masters && !masterKey.empty() ? m_masters->FindMaster(masterKey) : std::nullopt;
  if (!master) {
    BugOutLog(1, kOptionPointNClickMasterSource, __LINE__,
              "COptionPointNClick::SetLinkToMasterOrder('%s') no such master: not linked", masterKey.c_str());
    return;
  }
  // The key has to be in place before ApplyMasterQuantities() runs below, as MasterFree() answers
  // nullopt without it and the caps would be skipped.
  m_masterKey = masterKey;
  m_masterSide = master->side;
  BugOutLog(3, kOptionPointNClickMasterSource, __LINE__, "COptionPointNClick linked to master order '%s'",
            master->name.c_str());
  plat::ControlSurface &s = Surface();

  DropMasterRoutes(s, kRoute,
                   [&](const std::string &name) { return m_masters->ResolveChildDestination(name, master->symbol); });
  s.SetText(kStatusBar, fmt::sprintf("Linked to Master %s", master->name));

  // The master's side, and the sweep that would go against it off.
  s.Enable(kBuy, false);
  s.Enable(kSell, false);
  // Only the first letter of the side counts. A buying master sets ticket side '1' and turns off
  // the hit-bid sweep, which sells; a selling one sets '2' and turns off take-offer. Another
  // letter changes neither the side nor the sweeps.
  if (master->side.starts_with('B')) {
    SetTicketSide('1');
    s.Enable(kHitBid, false);
  } else if (master->side.starts_with('S')) {
    SetTicketSide('2');
    s.Enable(kTakeOffer, false);
  }
  UpdateSellStockShort();

  // Its customer extra, account, branch, coverage and open/close, held.
  s.Enable(kDescr, false);
  s.Enable(kDescrLabel, false);
  s.SetText(kDescr, master->customerExtra);
  m_account = ShowMasterAccount(s, kAccount, master->account);
  // Counts the master's account as chosen; OnPositionAccountChosen(true) ignores the box while
  // this is false.
  m_accountChosen = true;
  s.Enable(kAccount, false);
  s.SetText(kBranch, master->branch);
  s.Enable(kBranch, false);
  // Covered wins if the master carries both flags, so the two boxes are not checked together. With
  // neither flag both stay empty, as do open and close for a letter other than O or C.
  s.SetCheck(kCovered, master->covered ? 1 : 0);
  s.SetCheck(kUncovered, !master->covered && master->uncovered ? 1 : 0);
  s.SetCheck(kOpen, master->openClose == 'O' ? 1 : 0);
  s.SetCheck(kClose, master->openClose == 'C' ? 1 : 0);
  for (const int id : {kCovered, kUncovered, kOpen, kClose})
    s.Enable(id, false);

  s.SetText(kPrice, master->priceText);
  OnSelChangeRoute();
  // Comes last because it moves the focus to the quantity and selects its text, ready to be typed
  // over.
  ApplyMasterQuantities();
}

// Returns at once when nothing is linked, so callers need not check first. m_clearingLink keeps a
// call that comes back in from the work below from clearing a second time.
void COptionPointNClick::ClearLinkToMasterOrder() {
  if (m_clearingLink || m_masterKey.empty() || !HasSurface())
    return;
  m_clearingLink = true;
  BugOutLog(3, kOptionPointNClickMasterSource, __LINE__, "COptionPointNClick link to master order '%s' cleared",
            m_masterKey.c_str());
  // Key and side go before OnClear(), so whatever runs from there finds no link and MasterFree()
  // sets no cap.
  m_masterKey.clear();
  m_masterSide.clear();
  m_quantitySpin.SetRange(-1, -1);
  m_maxContractsSpin.SetRange(-1, -1);
  OnClear();
  plat::ControlSurface &s = Surface();
  if (m_orders)
    for (const std::string &route : m_orders->routes.OptionRouteNames()) {
      // An empty route name starts as present and is thereby skipped; names still in the list are
      // not added twice.
      bool present = route.empty();
      for (int i = 0; i < s.GetCount(kRoute) && !present; ++i)
        present = s.GetItemText(kRoute, i) == route;
      if (!present)
        s.AddString(kRoute, route);
    }
  s.SetText(kStatusBar, "");
  // The sweep buttons come back only if the station does not block option trading, while the other
  // controls are enabled in either case.
  const bool blocked = m_orders && m_orders->station.OptionTradingBlocked();
  for (const int id : {kBuy, kSell, kDescr, kDescrLabel, kAccount, kBranch, kOpen, kClose, kCovered, kUncovered})
    s.Enable(id, true);
  s.Enable(kHitBid, !blocked);
  s.Enable(kTakeOffer, !blocked);
  s.SetCheck(kCovered, 0);
  s.SetCheck(kUncovered, 0);
  m_clearingLink = false;
}

// ---- The order-window operations.

bool COptionPointNClick::MayUseHotKeys() {
  // The setters below do not look at the link themselves; this answer is what tells a caller to
  // leave a linked ticket alone.
  if (m_masterKey.empty())
    return true;
  MessageBox(kHotKeysNotWhenLinked, "", plat::kMbOk);
  return false;
}

void COptionPointNClick::SetHotKeySide(int side) {
  if (side != 0 && side != 1)
    return;
  SetTicketSide(side == 0 ? '1' : '2');
  UpdateSellStockShort();
}

void COptionPointNClick::SetHotKeyQuantity(int quantity) {
  if (HasSurface())
    Surface().SetText(kQuantity, std::to_string(quantity));
}

// A negative number leaves its box as it is, while 0 is written.
void COptionPointNClick::SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) {
  if (!HasSurface())
    return;
  if (maxShow >= 0)
    Surface().SetText(kMaxShow, std::to_string(maxShow));
  if (minQuantity >= 0)
    Surface().SetText(kMinQty, std::to_string(minQuantity));
}

const Security *COptionPointNClick::GetHotKeySecurity() {
  if (!m_orders || m_optionSymbol.empty())
    return nullptr;
  // Adds the series to the quotes store if it is not there yet, so that the find on the next line
  // has a record to return.
  m_orders->quotes.FindOrAddOption(m_optionSymbol, m_setup.key);
  return m_orders->quotes.FindOption(m_optionSymbol);
}

void COptionPointNClick::SetHotKeyPrice(const std::string &price) {
  if (HasSurface())
    Surface().SetText(kPrice, price);
}

void COptionPointNClick::SetHotKeyRoute(const std::string &route) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Only an exact match is selected. An empty or unknown route keeps the current one, yet
  // OnSelChangeRoute() still runs.
  for (int i = 0; i < s.GetCount(kRoute) && !route.empty(); ++i)
    if (s.GetItemText(kRoute, i) == route) {
      s.SetCurSel(kRoute, i);
      s.SetText(kRoute, route);
      break;
    }
  OnSelChangeRoute();
}

void COptionPointNClick::SetHotKeyAccount(const std::string &account) {
  if (!HasSurface() || account.empty())
    return;
  plat::ControlSurface &s = Surface();
  bool present = false;
  for (int i = 0; i < s.GetCount(kAccount) && !present; ++i)
    present = s.GetItemText(kAccount, i) == account;
  if (!present)
    s.AddString(kAccount, account);
  SelectAccount(account);
  // As an account the trader picks: the spread ticket and the positions
  // shown follow it.
  if (m_spreadOrder)
    m_spreadOrder->SetAccount(account);
  OnPositionAccountChosen(true);
}

void COptionPointNClick::SetHotKeyTimeInForce(const std::string &tif) {
  if (!HasSurface() || tif.empty())
    return;
  Surface().SelectString(kTif, tif);
  OnSelChangeTif();
}

void COptionPointNClick::SetHotKeyCustomerExtra(const std::string &extra) {
  if (!HasSurface() || extra.empty())
    return;
  Surface().SetText(kDescr, extra);
  // The box and m_descr are set together because the sweep takes its children's description from
  // m_descr, not from the box.
  m_descr = extra;
}

void COptionPointNClick::SetHotKeyOpenClose(char letter) {
  if (!HasSurface() || (letter != 'O' && letter != 'C'))
    return;
  Surface().SetCheck(kOpen, letter == 'O' ? 1 : 0);
  Surface().SetCheck(kClose, letter == 'C' ? 1 : 0);
}

bool COptionPointNClick::SendHotKeyOrder(const std::string &key) {
  return m_orders && m_orders->sends.SendHotKeyOrder(key, m_optionSymbol);
}

void COptionPointNClick::ShowHotKeyError(const std::string &text, const std::string &caption) {
  MessageBox(text, caption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool COptionPointNClick::PreTranslateMessage(const plat::KeyMessage &message) {
  // Enter in the in-place edit commits it.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn &&
      message.control_id == kInPlaceEdit) {
    // Committing here also closes the edit and lowers m_editing, so the kill-focus that may follow
    // finds nothing open and does not apply the text twice.
    OnKillFocusInPlaceEdit();
    return true;
  }
  if (TakeTicketKey(message))
    return true;
  // The window may be gone once the keystroke ran: nothing of it after.
  if (m_hAccel && m_orders && TakeOptionHotKeystroke(*this, m_orders->sends, message, *this))
    return true;
  return CMagDialog::PreTranslateMessage(message);
}

} // namespace qel
