// The ticket's cross pane and the cross send: the two customers and their
// branches follow the "Cross" side, the cross types follow the route, and
// Send on a cross side sends the cross (or the sweep and print of a
// "SWPPRNT" route) with its snapshot, its notices and its orders.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/CrossKey.h"
#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/pnc/StockPncCrossInfo.h"
#include "app/trading/pnc/StockPncCrossPlan.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockPncCrossSource = "StockPncTicketCross";
constexpr TextSettingRow kStockPncDefaultCrossTypeRow = TextRow("PointNClick", "DefaultCrossType", "NBBO");
constexpr const char *kStockPncNotHookedUp = "You are not hooked up to the server.  Error sending Cross Order.";
constexpr const char *kStockPncCrossNotSent = "Tarv6 connection is down.  Cross NOT SENT.";
constexpr uint32_t kStockPncSystemError = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

// UpdateCrossControls enables and disables these together. The Short box is left out because
// UpdateCrossSide rules it by venue and link.
constexpr int kStockPncCrossPaneControls[] = {
    StockPncTicketPane::kCrossBuyLabel,  StockPncTicketPane::kCrossSellLabel,    StockPncTicketPane::kCrossBuyCustomer,
    StockPncTicketPane::kCrossBuyBranch, StockPncTicketPane::kCrossSellCustomer, StockPncTicketPane::kCrossSellBranch,
};

bool StockPncCrossEndsWith(const std::string &text, const char *tail) { return RouteEndsWith(text, tail); }

} // namespace

// Adds the pane at a fixed column, with y0 to y5 as its rows. The customer and branch controls
// start visible but disabled; the type buttons and the print and peg extras start hidden until the
// route calls for them.
void StockPncTicketPane::AddCrossControls(std::vector<plat::ControlTemplate> &controls, int top) {
  using plat::ControlKind;
  using plat::Ctl;
  const int x = 376;
  const int y0 = top, y1 = top + 16, y2 = top + 32, y3 = top + 46, y4 = top + 60, y5 = top + 74;
  const uint32_t off = plat::kCsDisabled;
  std::vector<plat::ControlTemplate> pane = {
      Ctl(kCrossBuyLabel, ControlKind::kStatic, "Buy", x, y0 + 2, 18, 10, off),
      Ctl(kCrossBuyCustomer, ControlKind::kCombo, "", x + 20, y0, 60, 80,
          off | plat::kCsUpper | plat::kCsSorted | plat::kCsVScroll, 20),
      Ctl(kCrossBuyBranch, ControlKind::kEdit, "", x + 84, y0, 30, 12, off | plat::kCsUpper, 7),
      Ctl(kCrossShort, ControlKind::kCheck, "Short", x + 118, y0 + 2, 30, 10, off),
      Ctl(kCrossSellLabel, ControlKind::kStatic, "Sell", x, y1 + 2, 18, 10, off),
      Ctl(kCrossSellCustomer, ControlKind::kCombo, "", x + 20, y1, 60, 80,
          off | plat::kCsUpper | plat::kCsSorted | plat::kCsVScroll, 20),
      Ctl(kCrossSellBranch, ControlKind::kEdit, "", x + 84, y1, 30, 12, off | plat::kCsUpper, 7),
      Ctl(kCrossTypeNbbo, ControlKind::kRadio, "Inside NBBO (CXL otherwise)", x, y2, 110, 10,
          plat::kCsHidden | plat::kCsGroup),
      Ctl(kCrossTypeMidpoint, ControlKind::kRadio, "Midpoint Cross", x, y3, 110, 10, plat::kCsHidden),
      Ctl(kCrossTypeQualifiedContingent, ControlKind::kRadio, "Qualified Contingent Order", x, y4, 110, 10,
          plat::kCsHidden),
      Ctl(kCrossTypeSweep, ControlKind::kRadio, "Sweep and Cross (Exchange specific behavior)", x, y5, 150, 10,
          plat::kCsHidden),
      Ctl(kCrossTypeBidPeg, ControlKind::kRadio, "Bid Peg Cross", x + 114, y2, 60, 10, plat::kCsHidden),
      Ctl(kCrossTypeOfferPeg, ControlKind::kRadio, "Offer Peg Cross", x + 114, y3, 60, 10, plat::kCsHidden),
      Ctl(kCrossTypeCash, ControlKind::kRadio, "Cash Cross", x + 114, y4, 60, 10, plat::kCsHidden),
      Ctl(kCrossTypeNextDay, ControlKind::kRadio, "Next Day Cross", x + 178, y2, 60, 10, plat::kCsHidden),
      Ctl(kCrossTypeTwoDay, ControlKind::kRadio, "Two Day Cross", x + 178, y3, 60, 10, plat::kCsHidden),
      Ctl(kActConfig, ControlKind::kButton, "ACT Config", x + 152, y0, 44, 12, plat::kCsHidden),
      Ctl(kRegNmsExempt, ControlKind::kCheck, "Reg NMS exempt (Don't sweep)", x + 152, y1 + 1, 110, 10,
          plat::kCsHidden),
      Ctl(kPegDiscretion, ControlKind::kCheck, "P / D", 330, y3 + 1, 30, 10, plat::kCsHidden),
      Ctl(kQuickPegDiscretion, ControlKind::kButton, "QuickPD", 330, y4, 36, 12, plat::kCsHidden),
  };
  // The tooltip goes to whatever template is last, so the QuickPD button must stay at the end of
  // the list above.
  pane.back().tooltip = "Click to select quick entry.  Right double click to delete quick entry.";
  controls.insert(controls.end(), pane.begin(), pane.end());
}

void StockPncTicketPane::BindCross(const CommandHook &hook) {
  hook(
      kCross, [this] { OnCross(); }, plat::kBnClicked);
  hook(
      kCrossShort, [this] { OnCrossShort(); }, plat::kBnClicked);
  hook(
      kActConfig, [this] { OnActConfig(); }, plat::kBnClicked);
  // Each handler holds its own copy of the button id, because the loop variable no longer exists
  // when the click arrives.
  for (const StockPncCrossType &type : StockPncCrossTypes())
    hook(
        type.button, [this, button = type.button] { OnCrossType(button); }, plat::kBnClicked);
  hook(
      kBalanceOption, [this] { OnBalanceOption(); }, plat::kBnClicked);
  hook(
      kUpdateMaxSharesOption, [this] { OnUpdateMaxSharesOption(); }, plat::kBnClicked);
  hook(
      kResetSweep, [this] { OnResetSweep(); }, plat::kBnClicked);
  // The flag tells UpdateLocateControls whether the seller was picked from the list (true) or
  // typed (false). Only the seller's box is hooked, since a locate concerns the selling side.
  hook(
      kCrossSellCustomer, [this] { UpdateLocateControls(true); }, plat::kCbnSelChange);
  hook(
      kCrossSellCustomer, [this] { UpdateLocateControls(false); }, plat::kCbnEditChange);
}

// The control is tested first, so a ticket built without a Cross button simply counts as not
// crossing.
bool StockPncTicketPane::CrossOn() const { return S().HasControl(kCross) && Checked(kCross); }

// ---- The side.

void StockPncTicketPane::SetCrossGroupSide(char code) {
  // 'I' is the plain cross and 'J' the cross with a short sale. 'J' also checks the Short box,
  // which SendCrossOrder later reads; 'I' leaves that box as it stands.
  SetSide(code, false);
  if (code == 'J')
    S().SetCheck(kCrossShort, 1);
}

void StockPncTicketPane::OnCross() {
  if (IsLinked()) {
    // With a link the master's side text decides, not the Short box: a side containing "SHRT"
    // gives 'J', any other gives 'I'.
    SetCrossGroupSide(m_master.side.find("SHRT") != std::string::npos ? 'J' : 'I');
    return;
  }
  if (!Checked(kCross))
    return;
  SetCrossGroupSide(Checked(kCrossShort) ? 'J' : 'I');
}

void StockPncTicketPane::OnCrossShort() {
  // Only a plain checked or unchecked state changes the side; any other check value is ignored.
  const int check = S().GetCheck(kCrossShort);
  if (check == 1)
    SetCrossGroupSide('J');
  else if (check == 0)
    SetCrossGroupSide('I');
}

// Returns false in one case only: a linked ticket had Cross checked, the cross is no longer
// offered, and the side has gone back to the master's. In every other case the result is true,
// including a ticket without a Cross button.
bool StockPncTicketPane::UpdateCrossSide(const std::string &destination) {
  plat::ControlSurface &s = S();
  if (!s.HasControl(kCross))
    return true;
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  const bool venue = StockPncCrossEndsWith(destination, "RUZA") || StockPncCrossEndsWith(destination, "CBSX") ||
                     StockPncCrossEndsWith(destination, "CHX") || StockPncCrossEndsWith(destination, "TAL") ||
                     StockPncCrossEndsWith(destination, "SWPPRNT");
  // A cross needs all of these: a crossing venue, a symbol, and a host that says the symbol's
  // cross book is shown. A host without that callback never offers one.
  const bool offered = venue && !symbol.empty() && m_host.crossBookShown && m_host.crossBookShown(symbol);
  if (offered) {
    s.Enable(kCross, true);
    // A linked ticket may choose Short only when its master buys, because the cross's sell side is
    // then the ticket's own. When the master sells, its side text already says whether the sale is
    // short.
    s.Enable(kCrossShort, !IsLinked() || m_master.side.starts_with("B"));
    if (IsLinked()) {
      if (m_master.side.starts_with("B"))
        s.Enable(kBuy, true);
      else if (m_master.side.starts_with("S"))
        s.Enable(kSell, true);
    }
    return true;
  }
  // The cross was on and its venue or book is gone, so both marks are cleared before a new side is
  // set: the master's when linked, none otherwise.
  if (Checked(kCross)) {
    s.SetCheck(kCross, 0);
    s.SetCheck(kCrossShort, 0);
    if (IsLinked()) {
      SetSide(GetFixSideCode(m_master.side.c_str()), false);
      return false;
    }
    SetSide(0, false);
  }
  s.Enable(kCross, false);
  s.Enable(kCrossShort, false);
  return true;
}

// ---- The pane.

void StockPncTicketPane::UpdateCrossControls() {
  plat::ControlSurface &s = S();
  // The guard keeps a nested call from refilling the pane while this one is halfway through it.
  if (!s.HasControl(kCrossBuyLabel) || m_crossGuard)
    return;
  const HeldFlag held(m_crossGuard);
  const bool on = CrossOn();
  // The Buy label's enabled state records whether the pane was on at the last call. The customers
  // and branches are filled only when that changes, so later route refreshes do not overwrite what
  // the user typed.
  if (s.IsEnabled(kCrossBuyLabel) != on) {
    for (int id : kStockPncCrossPaneControls)
      s.Enable(id, on);
    s.ResetContent(kCrossBuyCustomer);
    s.ResetContent(kCrossSellCustomer);
    if (on) {
      for (int i = 0, n = s.GetCount(kAccount); i < n; ++i) {
        const std::string account = s.GetItemText(kAccount, i);
        s.AddString(kCrossBuyCustomer, account);
        s.AddString(kCrossSellCustomer, account);
      }
      const int selected = s.GetCurSel(kAccount);
      // Both customers start as the ticket's account. A picked account is carried over as a
      // selection, a typed one as text.
      if (selected >= 0) {
        s.SetCurSel(kCrossBuyCustomer, selected);
        s.SetCurSel(kCrossSellCustomer, selected);
      } else {
        s.SetText(kCrossBuyCustomer, s.GetText(kAccount));
        s.SetText(kCrossSellCustomer, s.GetText(kAccount));
      }
      std::string branch = TrimmedCopy(s.GetText(kBranch));
      // A blank branch box falls back to the branch held by the order entry accounts.
      if (branch.empty() && m_view)
        branch = m_view->OrderEntry().accounts.GetBranch();
      s.SetText(kCrossBuyBranch, branch);
      s.SetText(kCrossSellBranch, branch);
      // A linked window's master holds its own side of the cross.
      if (IsLinked() && (m_master.side.starts_with("B") || m_master.side.starts_with("S"))) {
        const bool buy = m_master.side.starts_with("B");
        const int customer = buy ? kCrossBuyCustomer : kCrossSellCustomer;
        const int branchEdit = buy ? kCrossBuyBranch : kCrossSellBranch;
        s.SetText(customer, m_master.account);
        s.SetText(branchEdit, m_master.branch);
        s.Enable(customer, false);
        s.Enable(branchEdit, false);
      }
    } else {
      for (int id : {kCrossBuyCustomer, kCrossSellCustomer, kCrossBuyBranch, kCrossSellBranch})
        s.SetText(id, "");
    }
  }
  // In quote-request mode the route counts as empty.
  // The cross types go by the route box as it stands, as the cross send
  // does: a symbol's own route and a suffix route are what the router gets.
  const std::string routeText = TrimmedCopy(s.GetText(kRoute));
  const std::string destination = TrimmedCopy(RouteBoxDestination());
  // The print is recognised from the route box's own text, while the cross types below go by the
  // destination it resolves to.
  const bool print = on && StockPncCrossEndsWith(routeText, "SWPPRNT");
  // Cleared and not just hidden: SendCrossOrder reads the check without asking whether the box is
  // visible, so a leftover mark would go along with the next cross.
  if (!print)
    s.SetCheck(kRegNmsExempt, 0);
  s.Show(kActConfig, print);
  s.Show(kRegNmsExempt, print);

  const std::vector<StockPncCrossType> &types = StockPncCrossTypes();
  const bool chx = StockPncCrossEndsWith(destination, "CHX");
  const bool tal = StockPncCrossEndsWith(destination, "TAL");
  // Only CHX, TAL and CBSX take a cross type. For other destinations the buttons are unchecked as
  // well as hidden, because the send collects checked types without looking at their visibility.
  if (!on || !(chx || tal || StockPncCrossEndsWith(destination, "CBSX"))) {
    for (const StockPncCrossType &type : types) {
      s.SetCheck(type.button, 0);
      s.Show(type.button, false);
    }
    return;
  }
  if (!s.IsVisible(kCrossTypeNbbo))
    for (const StockPncCrossType &type : types)
      s.Show(type.button, true);
  // CHX takes the NBBO type alone: it is checked, the others are disabled, and the stored default
  // is neither read nor changed.
  if (chx) {
    for (const StockPncCrossType &type : types) {
      const bool nbbo = type.button == kCrossTypeNbbo;
      s.SetCheck(type.button, nbbo ? 1 : 0);
      if (!nbbo)
        s.Enable(type.button, false);
    }
    return;
  }
  for (int id : {kCrossTypeNbbo, kCrossTypeMidpoint, kCrossTypeQualifiedContingent, kCrossTypeSweep})
    s.SetCheck(id, 0);
  const std::string stored = ReadSetting(kStockPncDefaultCrossTypeRow);
  // NBBO is the fallback. It stands when the stored text matches no type, and also when it names
  // the two day type, which this pane never offers as a default.
  int chosen = kCrossTypeNbbo;
  for (const StockPncCrossType &type : types)
    if (type.stored == stored && type.button != kCrossTypeTwoDay)
      chosen = type.button;
  for (const StockPncCrossType &type : types)
    s.SetCheck(type.button, type.button == chosen ? 1 : 0);
  // These types are priced by the market, so any typed price is replaced with "MKT".
  if (chosen == kCrossTypeMidpoint || chosen == kCrossTypeBidPeg || chosen == kCrossTypeOfferPeg)
    s.SetText(kPrice, "MKT");
  if (chosen == kCrossTypeBidPeg || chosen == kCrossTypeOfferPeg) {
    s.Show(kQuickPegDiscretion, true);
    s.Show(kPegDiscretion, true);
    // The box starts unchecked each time, so a discretion set for an earlier route does not carry
    // over.
    s.SetCheck(kPegDiscretion, 0);
  }
  // This also re-enables the types that an earlier CHX or TAL route had disabled.
  for (const StockPncCrossType &type : types)
    s.Enable(type.button, type.button != kCrossTypeTwoDay);
  if (!tal)
    return;
  // TAL crosses inside the quote, at the midpoint or sweeping only.
  for (int id : {kCrossTypeQualifiedContingent, kCrossTypeBidPeg, kCrossTypeOfferPeg, kCrossTypeCash, kCrossTypeNextDay,
                 kCrossTypeTwoDay}) {
    // Each type TAL does not take is disabled. If the stored default was one of them, the choice
    // moves to NBBO, so one type stays checked; for a peg type its discretion controls go as well.
    s.Enable(id, false);
    if (!Checked(id))
      continue;
    s.SetCheck(id, 0);
    s.SetCheck(kCrossTypeNbbo, 1);
    if (id == kCrossTypeBidPeg || id == kCrossTypeOfferPeg) {
      s.Show(kQuickPegDiscretion, false);
      s.Show(kPegDiscretion, false);
      s.SetCheck(kPegDiscretion, 0);
    }
  }
}

void StockPncTicketPane::UpdatePegDiscretionControls() {
  plat::ControlSurface &s = S();
  if (!s.HasControl(kPegDiscretion))
    return;
  // This goes by OptionsDestination, where UpdateCrossControls goes by the route box.
  const std::string destination = TrimmedCopy(OptionsDestination());
  const bool pegCross = s.HasControl(kCrossTypeBidPeg) && (Checked(kCrossTypeBidPeg) || Checked(kCrossTypeOfferPeg));
  // The pop-up sends no crosses: peg routes alone offer them there.
  const bool pegRoute = IsPegDiscretionRoute(destination);
  // A peg route qualifies on either kind of ticket. CBSX qualifies only on the full ticket, and
  // only while the bid or offer peg cross is checked.
  const bool applies = m_host.popUp ? pegRoute : pegRoute || (StockPncCrossEndsWith(destination, "CBSX") && pegCross);
  if (!applies) {
    // The mark is removed along with the controls, so a hidden check box never stays checked.
    s.SetCheck(kPegDiscretion, 0);
    if (m_host.popUp)
      OnPegDiscretion();
    s.Show(kQuickPegDiscretion, false);
    s.Show(kPegDiscretion, false);
    return;
  }
  // Controls that are already visible are left alone, which keeps the user's own mark across
  // refreshes.
  if (!s.IsVisible(kQuickPegDiscretion)) {
    s.Show(kQuickPegDiscretion, true);
    s.Show(kPegDiscretion, true);
  }
}

// Stores the clicked type as the default that UpdateCrossControls reads back the next time it sets
// up the types.
void StockPncTicketPane::OnCrossType(int button) {
  for (const StockPncCrossType &type : StockPncCrossTypes()) {
    if (type.button != button)
      continue;
    if (type.market || type.button == kCrossTypeBidPeg || type.button == kCrossTypeOfferPeg)
      S().SetText(kPrice, "MKT");
    WriteSetting(kStockPncDefaultCrossTypeRow, type.stored);
  }
  // Comes last because whether the discretion controls apply depends on which peg type is now
  // checked.
  UpdatePegDiscretionControls();
}

// ---- The sweep options (they sit beside the cross pane).

void StockPncTicketPane::OnBalanceOption() {
  // The two sweep options exclude each other, so checking this one clears the other and takes away
  // the Reset button that belongs to it. Both handlers end by asking the host for a reset, whether
  // the box was checked or unchecked.
  if (Checked(kBalanceOption)) {
    S().SetCheck(kUpdateMaxSharesOption, 0);
    S().Show(kResetSweep, false);
  }
  OnResetSweep();
}

void StockPncTicketPane::OnUpdateMaxSharesOption() {
  // The Reset button is shown exactly while this option is checked.
  const bool update = Checked(kUpdateMaxSharesOption);
  if (update)
    S().SetCheck(kBalanceOption, 0);
  S().Show(kResetSweep, update);
  OnResetSweep();
}

void StockPncTicketPane::OnResetSweep() {
  // The host may leave this callback unset; the reset then does nothing.
  if (m_host.resetHitBidTakeOffer)
    m_host.resetHitBidTakeOffer();
}

// ---- The send.

namespace {

// One cross send, from the inputs taken before its first box.
class StockPncCrossSend {
public:
  // The ticket's state, copied out because a message box lets the user go on working in other
  // windows while the send waits. The exceptions are book and dialog, which are pointers to live
  // data and must stay valid until Run returns.
  struct Inputs {
    std::string routeText, destination, symbol, priceText;
    double price = 0.0;
    int32_t quantity = 0;
    StockTicketCrossPane pane;
    bool shortSale = false, located = false, regNmsExempt = false, blockWithNoLocateCode = false;
    std::string locateCode, discretionItem;
    std::vector<int> checkedTypes;
    std::string masterKey;
    char masterSide = 0; // 'B' or 'S' of the linked master
    // When false, the symbol is added to the symbol history once the snapshot has gone out and the
    // cross is going ahead.
    bool symbolInBox = true;
    const StockPncSides *book = nullptr;
    // The customer order pasted for a principal fill as it stands, and the
    // values of its trade report (null: none).
    std::optional<StockPncPastedOrder> pasted;
    // Written as well as read: Run and CheckPrint put the price, quantity, capacity and
    // trade-through values into it before the fill is reported.
    PrintToActValues *dialog = nullptr;
  };
  struct Ui {
    std::function<int(const std::string &text, const std::string &caption, uint32_t kind)> box;
    // Asked after each question whose answer lets the send go on. If it says no, the send is
    // dropped, because the copied inputs no longer match the window.
    std::function<bool()> stillCurrent;
    std::function<void(int id)> focus;
    std::function<std::string(const std::string &)> routeForMarketCenter;
    // The print's confirmation: 6 "Riskless", 7 "Per Config", else cancel.
    std::function<int(const std::string &text)> askRiskless;
    // The print done: the principal fill and the customer's report.
    std::function<void(const std::string &printId)> reportFill;
  };

  StockPncCrossSend(const Inputs &in, StockPncTicketView &ticket, StockPncCrossView &cross, StockPncMasterView *masters,
                    Ui ui)
      : m_in(in), m_ticket(ticket), m_entry(ticket.OrderEntry()), m_cross(cross), m_masters(masters),
        m_ui(std::move(ui)) {}

  StockTicketSendResult Run();

private:
  // The default end is for sends that could not be carried out, such as a connection that is down.
  // Input the checks reject ends as kRefused, and a user's "no" as kCancelled.
  StockTicketSendResult Stop(StockTicketSendEnd end = StockTicketSendEnd::kNotSent) {
    StockTicketSendResult result;
    result.end = end;
    return result;
  }
  void Error(const std::string &text, const char *caption = "QEL") { m_ui.box(text, caption, kStockPncSystemError); }
  bool SendOne(NewOrderRequest &request, const std::string &route, const std::string &timeInForce,
               const std::string &extra, const std::string &locate);
  bool SendCrossAndOrders();
  // The print's checks before the snapshot; false stops the send.
  bool CheckPrint(bool masterAccepted);
  bool CheckCustomerOrderPrice();

  // A reference, so the caller's Inputs must outlive this object.
  const Inputs &m_in;
  StockPncTicketView &m_ticket;
  OrderEntryRoles m_entry;
  StockPncCrossView &m_cross;
  StockPncMasterView *m_masters;
  Ui m_ui;
  StockPncCrossParties m_parties;
  StockPncCrossInfo m_info;
  StockPncCrossSecurity m_security;
  // Empty until Run obtains it; from then on the snapshot, the cross message, the orders and the
  // pending record all carry the same id.
  std::string m_crossId;
  // Run changes this to "SSHRT CROSS" for a short sale, and SendCrossAndOrders builds the sell
  // order from it.
  std::string m_sellSide = "SL CROSS";
  std::string m_extra;
  bool m_carriesType = false;
};

bool StockPncCrossSend::SendOne(NewOrderRequest &request, const std::string &route, const std::string &timeInForce,
                                const std::string &extra, const std::string &locate) {
  const std::string side = request.GetSideText();
  BugOutLog(2, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder() sending order: %s %i %s @ %s",
            side.c_str(), request.GetQuantity(), request.GetSymbol().c_str(), request.GetPriceText().c_str());
  // An order on the linked master's side goes out as that master's child, any other straight to
  // the hand-off. The first letters are compared: with a master side of 'B', "BUY CROSS" is the
  // child and "SL CROSS" goes direct.
  const bool masterSide = !m_in.masterKey.empty() && m_masters && !side.empty() && side[0] == m_in.masterSide;
  if (masterSide) {
    SlaveOrderParams params;
    params.quantity = request.GetQuantity();
    params.priceText = request.GetPriceText();
    params.route = route;
    params.timeInForce = timeInForce;
    params.cross = true;
    params.crossId = m_crossId;
    // The child is built from these parameters and not from the request, so the extra items and
    // the locate must be passed here too. On the direct path the request already carries them.
    params.freeText = extra;
    params.locateCode = locate;
    return m_masters->SendChild(m_in.masterKey, params);
  }
  return m_entry.handOff.SendNewOrder(request, {.route = route});
}

// Sends the cross message first, then the buy order, then the sell order. Each step needs the one
// before it: a failure stops the rest and returns false, and what has already been sent stays
// sent.
bool StockPncCrossSend::SendCrossAndOrders() {
  const StockPncCrossText message = BuildCrossMessage(m_parties);
  if (!message.refusedField.empty()) {
    Error("Invalid " + message.refusedField + ". Error sending Cross Order.", "CROSS ORDER ERROR");
    return false;
  }
  if (!m_entry.checks.IsTarv6Available()) {
    m_entry.checks.ReportTarv6Down(kStockPncCrossNotSent);
    return false;
  }
  if (!m_cross.SendCross(RouterStockCrossOf(m_parties, m_in.destination))) {
    Error(kStockPncNotHookedUp);
    BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Could not send Cross X message");
    return false;
  }
  const std::optional<StockPncCrossType> type = ChooseCrossType(m_in.checkedTypes, m_carriesType);
  const bool sweepType = type && type->button == kCrossTypeSweep;
  // Only the sweep type needs to know which side is the aggressor; it shapes the code that each of
  // the two orders carries.
  const StockPncSweepSide aggressor = sweepType ? CrossAggressor(m_info.side, m_in.price, m_security.known,
                                                                 m_security.bid, m_security.ask, m_in.shortSale)
                                                : StockPncSweepSide::kNone;
  NewOrderRequest request;
  request.Clear();
  request.SetQuantity(m_in.quantity);
  request.SetSymbol(m_in.symbol);
  // A market type overrides the typed price.
  request.SetPriceText(type && type->market ? "MKT" : m_in.priceText.c_str());
  request.SetRoute(m_in.destination);
  request.SetTrader(m_entry.accounts.Settings().traderId);
  request.SetTimeInForce("DAY");
  request.SetPingID(m_crossId);
  request.SetStation(m_cross.StationId());
  if (type && !sweepType && !type->pegField.empty())
    request.SetOrderTextField16B(type->pegField);
  // The first two characters are a prefix that is cut off, so a six-character item passes on its
  // last four. An item of two characters or fewer holds no value and is skipped.
  if (type && !sweepType && m_in.discretionItem.size() > 2)
    request.SetOrderTextField16(m_in.discretionItem.substr(2));

  // Looks the account up, adding it if needed, and falls back to capacity 'A' when no customer
  // comes back.
  const auto capacityOf = [this](const std::string &account) {
    const std::optional<KtwCustomer> customer = m_entry.accounts.FindOrAddCustomer(account);
    return customer ? customer->capacity : 'A';
  };
  // The buy order.
  request.SetSideText("BUY CROSS");
  request.SetBranch(m_parties.buyBranch);
  request.SetCustomer(m_parties.buyCustomer);
  request.SetCapacity(capacityOf(m_parties.buyCustomer));
  // For a sweep type the code depends on side and aggressor, so each order gets its own. Any other
  // type uses one code for both, and no type means no code.
  const std::string buyExtra = sweepType ? SweepAndCrossCode("BUY CROSS", aggressor) : (type ? type->code : "");
  request.SetOtherItems(buyExtra);
  if (!SendOne(request, m_in.destination, "DAY", buyExtra, "")) {
    Error("Error sending Cross Order.");
    BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Error sending cross order %s",
              request.ToText(m_cross.StationId()).c_str());
    return false;
  }
  // The sell order changes only its own side's fields.
  request.SetSideText(m_sellSide);
  request.SetBranch(m_parties.sellBranch);
  request.SetCustomer(m_parties.sellCustomer);
  request.SetCapacity(capacityOf(m_parties.sellCustomer));
  std::string sellExtra = sweepType ? SweepAndCrossCode(m_sellSide, aggressor) : buyExtra;
  const std::string locate = TrimmedCopy(m_in.locateCode);
  // Only the sell order carries the locate. The trim removes the leading blank when there is no
  // code: locate "123" gives "AX-123" alone, or "X AX-123" after a code "X".
  if (!locate.empty())
    sellExtra = TrimmedCopy(sellExtra + " AX-" + locate);
  request.SetOtherItems(sellExtra);
  // Needs all three: Located checked, a short sell side, and a seller whose account locates for
  // itself.
  const bool selfLocated = m_in.located && m_sellSide.find("SHRT") != std::string::npos &&
                           m_entry.accounts.IsSelfLocating(m_parties.sellCustomer);
  if (selfLocated)
    request.SetLocate("SELFLOC");
  if (!SendOne(request, m_in.destination, "DAY", sellExtra, selfLocated ? "SELFLOC" : "")) {
    Error("Error sending Cross Order.");
    BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Error sending cross order %s",
              request.ToText(m_cross.StationId()).c_str());
    return false;
  }
  return true;
}

// Checks the print's price against the limit of the pasted customer order. Returns true when the
// price is within it or the user accepts, and false when the user declines or the window has
// changed meanwhile.
bool StockPncCrossSend::CheckCustomerOrderPrice() {
  const StockPncPastedOrder &order = *m_in.pasted;
  // A market order has no limit to be outside of.
  if (order.priceText.find("MKT") != std::string::npos)
    return true;
  const dov::NumberOr<double> limit = dov::ReadPrice(order.priceText, "customer order price", dov::ReadMode::kPrefix);
  const double price = limit ? *limit : 0.0;
  // Outside means worse for the customer: above a buy limit or below a sell limit. With a buy
  // limit of 10.00, a price of 10.05 asks while 10.00 and 9.95 pass; with a sell limit of 10.00,
  // 9.95 asks.
  if (!(order.buy && m_in.price > price) && !(order.IsSell() && m_in.price < price))
    return true;
  BugOutLog(4, kStockPncCrossSource, __LINE__,
            "CStockPointNClick::SendCrossOrder: Prompting for 'Outside customer order price check'");
  // "No" is the default button, so a stray Enter declines.
  const int answer = m_ui.box("Your price is outside the Customer Order price, are you sure you want to continue?",
                              "Point-n-Click", plat::kMbYesNo | plat::kMbDefButton2);
  if (answer != plat::kIdYes) {
    BugOutLog(4, kStockPncCrossSource, __LINE__,
              "CStockPointNClick::SendCrossOrder: User declined 'Outside customer order price check'");
    return false;
  }
  BugOutLog(4, kStockPncCrossSource, __LINE__,
            "CStockPointNClick::SendCrossOrder: User accepted 'Outside customer order price check'");
  return m_ui.stillCurrent();
}

bool StockPncCrossSend::CheckPrint(bool masterAccepted) {
  // A user who has just accepted a price outside the master order is not asked a second time about
  // the customer order.
  if (m_in.pasted && !masterAccepted && !CheckCustomerOrderPrice())
    return false;
  // SendCrossOrder turns a price it cannot read into 0, so this also catches text that is not a
  // number.
  if (m_in.price == 0) {
    m_ui.box("You must enter a numeric price", "QEL", plat::kMbOk);
    m_ui.focus(StockPncTicketPane::kPrice);
    return false;
  }
  // The report must show the price and quantity being printed, not those the dialog was opened
  // with.
  if (m_in.dialog) {
    m_in.dialog->price = m_in.price;
    m_in.dialog->quantity = m_in.quantity;
  }
  m_security = m_cross.CrossSecurity(m_in.symbol);
  if (m_security.tradingPaused) {
    m_ui.box("Trading pause: No executions allowed for this security", "QEL", plat::kMbOk);
    return false;
  }
  // Once this has passed, Run reads the pasted order of a print without testing it again.
  if (!m_in.pasted) {
    BugOutLog(1, kStockPncCrossSource, __LINE__,
              "CStockPointNClick::SendCrossOrder: Trying to do sweep and print but m_pPastedDotOrder==NULL");
    m_ui.box("Customer order not set. Canceling Sweep And Print.", "QEL", plat::kMbOk);
    return false;
  }
  return true;
}

// Carries the send through in order: checks, sweep plan, cross id, confirmation, snapshot, then
// orders. Up to the snapshot a refusal returns at once or, where it should be on record, clears
// "sending" and adds a note, so the snapshot still goes out with the reason. No order leaves
// before the snapshot has been sent.
StockTicketSendResult StockPncCrossSend::Run() {
  // The credit-limit session must be up unless the desk trades for itself.
  if (!m_cross.IsHouseDeskBranch() && !m_entry.checks.IsTarv6Available()) {
    m_entry.checks.ReportTarv6Down("");
    return Stop();
  }
  if (!m_cross.HasCrossCollection())
    return Stop();
  // The mode settles from the route, the destination and the print's options whether this is a
  // print, whether the sweep is skipped and whether a cross type is carried. It also supplies the
  // first notes.
  const StockPncCrossMode mode = DecideCrossMode(m_in.routeText, m_in.destination, m_in.regNmsExempt,
                                                 m_in.dialog && m_in.dialog->ourCapacity == "Riskless");
  m_carriesType = mode.carriesType;
  std::string notes = mode.notes;
  bool skip = mode.skipSweep;
  bool masterAccepted = false;
  if (!m_in.masterKey.empty() && m_masters &&
      m_masters->IsPriceOutside(m_in.masterKey, m_in.priceText, m_in.discretionItem)) {
    // The box defaults to "No". Accepting is remembered so that CheckPrint does not repeat a
    // similar question.
    const int answer = m_ui.box("Your price is outside the Master Order price, are you sure you want to continue?",
                                "Point-n-Click", plat::kMbYesNo | plat::kMbDefButton2);
    if (answer != plat::kIdYes || !m_ui.stillCurrent())
      return Stop(StockTicketSendEnd::kCancelled);
    masterAccepted = true;
  }
  const bool print = mode.sweepAndPrint;
  if (print && !CheckPrint(masterAccepted))
    return Stop(StockTicketSendEnd::kRefused);

  dov::XmlElement snapshot("CrossSnapshot");
  const int32_t n = m_in.quantity;
  // A print cannot fill more than the customer order still has open: with 500 left, 600 is refused
  // and 500 passes.
  if (print && m_in.pasted->Leaves() < n) {
    Error("Order quantity exceeds outstanding quantity.", "SWEEP ERROR");
    return Stop(StockTicketSendEnd::kRefused);
  }
  // Turned off by a refusal or a "no" that still has to be recorded; it is acted on only after the
  // snapshot is sent.
  bool sending = true;
  // Read afresh for every cross, since CheckPrint fills it only for prints and a box may have been
  // open in between.
  m_security = m_cross.CrossSecurity(m_in.symbol);
  // These three venues take the cross without a separate sweep of the book, and a skipped sweep is
  // treated the same way.
  const bool sweepWanted = !StockPncCrossEndsWith(m_in.destination, "CBSX") &&
                           !StockPncCrossEndsWith(m_in.destination, "CHX") &&
                           !StockPncCrossEndsWith(m_in.destination, "TAL") && !skip;
  // Stands in when the host has no book. It is static so that the rows shown below never refer to
  // a temporary.
  static const std::vector<BookRow> kNoRows;
  const StockPncBookRowsShown bids(m_in.book ? m_in.book->bids : kNoRows);
  const StockPncBookRowsShown asks(m_in.book ? m_in.book->asks : kNoRows);
  const StockPncCrossMarket market{.symbol = m_in.symbol,
                                   .securityKnown = m_security.known,
                                   .bid = m_security.bid,
                                   .ask = m_security.ask,
                                   .sizesInShares = m_security.sizesInShares,
                                   .bids = &bids,
                                   .asks = &asks};
  m_info = BuildInfoForCross(market,
                             {.priceText = m_in.priceText,
                              .route = m_in.destination,
                              .quantity = n,
                              .shortSale = m_in.shortSale,
                              .noSweep = !sweepWanted,
                              .routesKnown = m_cross.RoutesKnown()},
                             &snapshot);
  if (!m_info.ok) {
    if (!m_info.message.empty())
      m_ui.box(m_info.message, "QEL", plat::kMbOk);
    BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Could not build MM list");
    return Stop(StockTicketSendEnd::kRefused);
  }
  // Without a sweep nothing is taken from the book, so the plan is emptied and the full quantity
  // is left to cross.
  if (!sweepWanted) {
    m_info.sweeps.clear();
    m_info.side = StockPncSweepSide::kNone;
    m_info.remaining = n;
  }
  const StockPncCrossSettings settings = m_cross.CrossSettings();
  double share = 0.0;
  // A skipped sweep takes no share of the print, so the limit does not apply to it.
  if (print && !skip) {
    share = SweepShare(n, m_info.remaining);
    const dov::NumberOr<double> limit = dov::ReadPrice(settings.riskPercentLimit, "RiskPercentLimit");
    // A limit that cannot be read stops the send outright; it is not taken as "no limit".
    if (!limit) {
      BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - %s",
                limit.error().Describe().c_str());
      Error("The sweep percent limit \"" + settings.riskPercentLimit + "\" is not a number.  Order discarded.",
            "SWEEP ERROR");
      return Stop(StockTicketSendEnd::kRefused);
    }
    m_cross.SaveRiskPercentLimit(dov::FormatDecimal(*limit, 2, false, false));
    // Too large a share does not return here. The note and the cleared flag let the snapshot
    // record the refusal, and the confirmation below is not asked.
    if (const std::optional<std::string> refusal = SweepShareRefusal(share, *limit)) {
      Error(*refusal, "SWEEP ERROR");
      notes += "SweepPercentExceeded;";
      sending = false;
    }
  }

  m_crossId = m_cross.MakeCrossID();
  if (m_crossId.empty()) {
    Error("Could not get Cross ID. Error sending Cross Order.", "CROSS ORDER ERROR");
    BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Could not get Cross Order ID");
    return Stop();
  }
  // The short sale renames the sell side and turns planned sell sweeps into short sells; sweeps
  // that buy are left as they are.
  if (m_in.shortSale) {
    m_sellSide = "SSHRT CROSS";
    if (m_info.side == StockPncSweepSide::kSell)
      m_info.side = StockPncSweepSide::kSellShort;
    // Blocks only when the sale is marked Located, the setting demands a code and the code is
    // blank or just spaces. The cursor then goes to the locate box.
    if (m_in.located && m_in.blockWithNoLocateCode && TrimmedCopy(m_in.locateCode).empty()) {
      Error("Missing required locate code for Short Sale");
      BugOutLog(3, kStockPncCrossSource, __LINE__,
                "CStockPointNClick::SendCrossOrder: Short sale blocked with no locate code");
      m_ui.focus(StockPncTicketPane::kLocateCode);
      return Stop(StockTicketSendEnd::kRefused);
    }
  }
  // The customers and branches are trimmed once here, so the snapshot, the cross message, the
  // orders and the pending record all use the same text.
  m_parties = {.quantity = n,
               .priceText = m_in.priceText,
               .buyBranch = TrimmedCopy(m_in.pane.buyBranch),
               .sellBranch = TrimmedCopy(m_in.pane.sellBranch),
               .buyCustomer = TrimmedCopy(m_in.pane.buyCustomer),
               .sellCustomer = TrimmedCopy(m_in.pane.sellCustomer),
               .trader = m_entry.accounts.Settings().traderId,
               .station = m_cross.StationId(),
               .crossId = m_crossId,
               .symbol = m_in.symbol};
  // Returns the name of the first field it rejects, or an empty text when all were accepted.
  const std::string refused = SetCrossSnapshotAttributes(snapshot, m_parties, print ? "SWPPRINT" : m_in.destination);
  if (!refused.empty()) {
    Error("Invalid " + refused + ". Error sending Cross Order.", "CROSS ORDER ERROR");
    return Stop(StockTicketSendEnd::kRefused);
  }
  // Records the sweep's share to two decimals, as in "RP12.50;" for 12.5.
  if (print && !skip)
    notes += "RP" + StockPncCrossTwoDecimals(share) + ";";

  // One setting asks before every cross, the other only when there are sweeps to send. Nothing is
  // asked when the send has already been refused.
  if (sending && (settings.confirmOrderTransmit || (!m_info.sweeps.empty() && settings.confirmSweepAndCross))) {
    const bool riskless = m_in.dialog && m_in.dialog->ourCapacity == "Riskless";
    // A print asks about the whole quantity, a cross about what the sweep leaves: with 1000 in the
    // ticket and 700 remaining, the question names 1000 or 700.
    const std::string question = BuildCrossQuestion({.sweepAndPrint = print,
                                                     .quantity = print ? n : m_info.remaining,
                                                     .symbol = m_in.symbol,
                                                     .priceText = m_in.priceText,
                                                     .sweepSide = m_info.side,
                                                     .sweeps = m_info.sweeps,
                                                     .skipSweep = skip,
                                                     .riskless = riskless,
                                                     .regNmsExempt = m_in.regNmsExempt,
                                                     .share = share,
                                                     .crossId = m_crossId});
    // The question goes out as a notice, and each outcome follows with the cross id in front, so
    // the two can be matched.
    m_cross.SendNotice(question);
    const int64_t asked = m_cross.NowSeconds();
    const int answer =
        print ? m_ui.askRiskless(question) : m_ui.box(question, "QEL", plat::kMbYesNo | plat::kMbIconQuestion);
    // The window, its symbol or its link changed while the box was open.
    if (!m_ui.stillCurrent())
      return Stop(StockTicketSendEnd::kCancelled);
    bool perConfig = false;
    // For a print, Yes stands for "Riskless": the capacity is set accordingly and the sweep is
    // dropped, so the loop further down sends no orders.
    if (print && answer == plat::kIdYes) {
      if (m_in.dialog)
        m_in.dialog->ourCapacity = "Riskless";
      skip = true;
      m_cross.SendNotice(m_crossId + ": User accepted cross order");
      // Notes are appended in the order things happen, each closed by a semicolon, and are written
      // to the snapshot in one go.
      notes += "AcceptedRiskless;";
    } else if (answer == (print ? plat::kIdNo : plat::kIdYes)) {
      perConfig = print;
      m_cross.SendNotice(m_crossId + ": User accepted cross order");
      notes += "AcceptedConfig;";
    } else {
      m_cross.SendNotice(m_crossId + ": User canceled cross order");
      notes += "Declined;";
      sending = false;
    }
    // Only prints time out, and only past the limit: with 30 seconds allowed, an answer after 30
    // passes and one after 31 is dropped. The time runs whatever the answer was, so the notes can
    // hold both "Declined;" and "ConfirmTimeout;".
    if (print && m_cross.NowSeconds() - asked > settings.confirmTimeout) {
      m_cross.SaveCrossConfirmTimeout(settings.confirmTimeout);
      const std::string text = fmt::sprintf("Cross confirmation timed out after %i seconds", settings.confirmTimeout);
      m_ui.box(text, "QEL", kStockPncSystemError);
      m_cross.SendNotice(m_crossId + ": " + text);
      notes += "ConfirmTimeout;";
      sending = false;
    }
    // Under the restriction a short sale must be priced above the bid. With a bid of 10.00, a
    // price of 10.00 is blocked and 10.01 goes through. A riskless print does not come here, as it
    // sends no sweep.
    if (perConfig && m_in.shortSale && m_security.shortSaleRestricted && m_security.bid >= m_in.price) {
      const std::string text = m_in.symbol + " is on Short Sale Restriction.  Cross blocked.";
      m_cross.SendNotice(m_crossId + ": " + text);
      Error(text, "Sweep Error");
      notes += "SSR;";
      sending = false;
    }
  }
  // Must follow the last addition to the notes, as the snapshot takes the text as it stands here.
  snapshot.SetAttribute("Notes", notes);
  if (!m_entry.checks.IsTarv6Available()) {
    m_entry.checks.ReportTarv6Down(kStockPncCrossNotSent);
    return Stop();
  }
  // Goes out even when the send was declined or blocked, and before any order; if it cannot be
  // sent, no order follows.
  if (!m_cross.SendCrossSnapshot({.destination = print ? "XSNAP" : m_in.destination, .snapshot = snapshot})) {
    Error(kStockPncNotHookedUp);
    BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Could not send CrossSnapshot");
    return Stop();
  }
  if (!sending)
    return Stop(StockTicketSendEnd::kCancelled);
  if (!m_in.symbolInBox)
    m_entry.accounts.AddToSymbolHistory(m_in.symbol);

  // Holds what is needed to finish the cross later. It is used only at the very end, when sweep
  // orders have gone out first.
  StockPncCrossRecord record{.buyCustomer = m_parties.buyCustomer,
                             .sellCustomer = m_parties.sellCustomer,
                             .buyBranch = m_parties.buyBranch,
                             .sellBranch = m_parties.sellBranch,
                             .priceText = m_in.priceText,
                             .route = m_in.destination,
                             .locateCode = {},
                             .shortSale = m_in.shortSale,
                             .quantity = n,
                             .masterKey = m_in.masterKey};
  const std::string locate = TrimmedCopy(m_in.locateCode);
  // The locate is put on the sweep orders, kept with the pending cross and added to the user's
  // saved locates.
  if (!locate.empty()) {
    m_extra = " AX-" + locate;
    record.locateCode = locate;
    m_ticket.SaveUserLocates(UpdateUserLocates(m_ticket.UserLocates(), locate));
  }
  m_extra = TrimmedCopy(m_extra);

  // A print's sweep orders are the firm's: the sweep account, else the
  // principal side of the cross.
  const bool customerBuys = print && m_in.pasted->sideText.starts_with("B");
  const std::string printAccount = !settings.actSweepAccount.empty() ? settings.actSweepAccount
                                   : customerBuys                    ? m_parties.sellCustomer
                                                                     : m_parties.buyCustomer;
  // The branch follows the principal's side even when a separate sweep account is set.
  const std::string printBranch = customerBuys ? m_parties.sellBranch : m_parties.buyBranch;
  std::string firstPrice;
  bool first = true;
  // One immediate-or-cancel order per planned entry, all on the same side and under the same cross
  // id. A skipped sweep loops over an empty list, because m_info may still hold entries when the
  // user chose "Riskless".
  for (const StockPncSweepEntry &entry : skip ? std::vector<StockPncSweepEntry>{} : m_info.sweeps) {
    const bool buySide = m_info.side == StockPncSweepSide::kBuy;
    NewOrderRequest request;
    request.Clear();
    const std::string price = dov::FormatPriceText(entry.price);
    if (first)
      firstPrice = price;
    first = false;
    request.SetPriceText(price.c_str());
    request.SetSideText(GetSideWord(static_cast<char>(m_info.side), 1));
    request.SetQuantity(entry.size);
    const std::string account = print ? printAccount : buySide ? m_parties.buyCustomer : m_parties.sellCustomer;
    request.SetCustomer(account);
    const std::string route = m_ui.routeForMarketCenter ? m_ui.routeForMarketCenter(entry.mmid) : std::string();
    request.SetRoute(route);
    request.SetSymbol(m_in.symbol);
    request.SetTimeInForce(GetTifEntryName("IOC"));
    request.SetBranch(print ? printBranch : buySide ? m_parties.buyBranch : m_parties.sellBranch);
    request.SetTrader(m_entry.accounts.Settings().traderId);
    request.SetNoRouteAway(1);
    request.SetPingID(m_crossId);
    request.SetStation(m_cross.StationId());
    // Tested before sending, so an entry without a route ends the run. Orders sent for earlier
    // entries stand.
    if (route.empty()) {
      Error("Error resolving route.");
      BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Could not resolve route %s",
                entry.mmid.c_str());
      return Stop();
    }
    // Each order priced away from the first is an intermarket sweep; the
    // mark is added once, never once more per level.
    std::string extra = m_extra;
    // The formatted prices are compared as text with the first entry's. For 10.00, 10.00 and
    // 10.01, only the third order gets the mark.
    if (price != firstPrice)
      extra = TrimmedCopy(extra + " Z-I");
    request.SetOtherItems(extra);
    if (const std::optional<KtwCustomer> customer = m_entry.accounts.FindOrAddCustomer(account))
      request.SetCapacity(customer->capacity);
    // Here the order's own side text and account decide, so a sweep that buys is never marked as
    // self-located.
    const bool selfLocated = m_in.located && request.GetSideText().find("SHRT") != std::string::npos &&
                             m_entry.accounts.IsSelfLocating(account);
    if (selfLocated)
      request.SetLocate("SELFLOC");
    if (!SendOne(request, route, "IOC", extra, selfLocated ? "SELFLOC" : "")) {
      Error("Error sending Cross Order. Halting send.");
      BugOutLog(1, kStockPncCrossSource, __LINE__, "CStockPointNClick::SendCrossOrder - Error sending cross order %s",
                request.ToText(m_cross.StationId()).c_str());
      return Stop();
    }
  }
  StockTicketSendResult result;
  if (print) {
    // The sweep traded through the book: the print is an intermarket sweep.
    if (!m_info.sweeps.empty() && !skip && m_in.dialog) {
      m_in.dialog->l2 = "3";
      m_in.dialog->tradeThroughExempt = 1;
    }
    if (m_ui.reportFill)
      m_ui.reportFill(m_crossId);
    result.end = StockTicketSendEnd::kSent;
    return result;
  }
  // With nothing swept, the cross message and its two orders can go out now.
  if (m_info.sweeps.empty() || skip) {
    if (!SendCrossAndOrders())
      return Stop();
    result.end = StockTicketSendEnd::kSent;
    return result;
  }
  // Sweep orders are out, so the cross itself is not sent here. It is stored under a key made of
  // the station and the cross id, the same id the sweep orders carry.
  m_cross.AddPendingCross(MakeCrossKey(m_cross.StationId(), m_crossId), record);
  result.end = StockTicketSendEnd::kSent;
  return result;
}

} // namespace

// Gathers the ticket's state into Inputs and callbacks, then hands over to StockPncCrossSend.
// Without a view, or while another send is running, it returns kCancelled and does nothing.
StockTicketSendResult StockPncTicketPane::SendCrossOrder() {
  StockTicketSendResult result;
  result.end = StockTicketSendEnd::kCancelled;
  StockPncCrossView *crosses = m_view ? m_view->Crosses() : nullptr;
  if (!m_view || m_sending)
    return result;
  // Held until the method returns, so a second click while one of the boxes is open cannot start
  // another send.
  const HeldFlag held(m_sending);

  // The inputs as they stand before the first box.
  const StockTicketForm form = Form();
  StockPncTicketStation station(*m_view);
  // On failure CheckForm leaves its outcome in result, which is returned as it is.
  const std::optional<StockTicketVerdict> checked = CheckForm(form, station, result);
  if (!checked)
    return result;
  const StockTicketVerdict &verdict = *checked;
  if (!verdict.checked.warning.empty())
    m_window.MessageBox(verdict.checked.warning, "Stock PNC", plat::kMbOk);
  // Comes after the form checks, so the user still sees their messages on a ticket that has no
  // cross view.
  if (!crosses)
    return result;
  plat::ControlSurface &s = S();
  StockPncCrossSend::Inputs in;
  in.routeText = TrimmedCopy(s.GetText(kRoute));
  in.destination = TrimmedCopy(RouteBoxDestination());
  in.symbol = form.symbol;
  // The price text from the check takes precedence over the typed one when it is not empty.
  in.priceText = verdict.checked.priceText.empty() ? form.priceText : verdict.checked.priceText;
  const dov::NumberOr<double> price = dov::ReadPrice(in.priceText, "Price");
  // An unreadable price becomes 0, which CheckPrint refuses for a print.
  in.price = price ? *price : 0.0;
  in.quantity = verdict.checked.quantity;
  in.pane = form.cross;
  in.shortSale = Checked(kCrossShort);
  in.located = Checked(kLocated);
  in.regNmsExempt = s.HasControl(kRegNmsExempt) && Checked(kRegNmsExempt);
  in.blockWithNoLocateCode = m_view->TicketSettings().blockWithNoLocateCode;
  // A code left in a hidden box is ignored.
  if (s.IsVisible(kLocateCode))
    in.locateCode = s.GetText(kLocateCode);
  in.discretionItem = form.discretionItem;
  for (const StockPncCrossType &type : StockPncCrossTypes())
    if (s.HasControl(type.button) && Checked(type.button))
      in.checkedTypes.push_back(type.button);
  if (IsLinked()) {
    in.masterKey = m_masterKey;
    // Only the first letter is kept; SendOne compares it with the first letter of each order's
    // side.
    in.masterSide = m_master.side.empty() ? 0 : m_master.side[0];
  }
  in.symbolInBox = !m_host.symbolInBox || m_host.symbolInBox();
  in.book = m_host.book;
  in.pasted = CurrentPastedOrder();
  // Points straight into the open dialog, so what the send writes is there when the fill is
  // reported.
  in.dialog = m_printToAct ? &m_printToAct->m_values : nullptr;
  // Copies of the symbol and link at the start, against which stillCurrent compares the window's
  // present ones.
  const std::string symbol = form.symbol;
  const std::string link = m_masterKey;
  StockPncCrossSend::Ui ui{
      .box = [this](const std::string &text, const std::string &caption,
                    uint32_t kind) { return m_window.MessageBox(text, caption, kind); },
      .stillCurrent =
          [this, symbol, link] {
            // The window is tested first, so the host is not asked for its symbol once the window
            // has gone.
            return m_window.HasSurface() && (m_host.symbol ? m_host.symbol() : std::string()) == symbol &&
                   m_masterKey == link;
          },
      .focus =
          [this](int id) {
            if (S().HasControl(id))
              S().SetFocus(id);
          },
      .routeForMarketCenter = m_host.routeForMarketCenter,
      .askRiskless =
          [this](const std::string &text) {
            return AskRisklessOrPerConfig(m_window.Services().prompt(), m_window.GetSafeHwnd(), text);
          },
      .reportFill = [this](const std::string &printId) { ReportPastedOrderFill(printId); }};
  // The send keeps a reference to "in", which is why it is run here, while "in" is still in scope.
  StockPncCrossSend send(in, *m_view, *crosses, Masters(), std::move(ui));
  return send.Run();
}

} // namespace qel
