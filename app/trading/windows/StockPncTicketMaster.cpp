// The stock point-and-click ticket's link to a master order and its plain
// send: while linked, the ticket is held to the master's side, account and
// branch, its route list offers no MASTER routes, and Send makes a manual
// child of the master.
#include <algorithm>
#include <cctype>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "app/trading/windows/StockTicketPlain.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockPncMasterSource = "StockPncTicketMaster";

// Takes its own copy, so the caller's text is untouched. The cast to unsigned char matters:
// toupper is undefined for a negative char, which an accented letter can be.
std::string StockPncMasterUpper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The linked master as the child send reads it, by key: a master that is
// gone sends nothing.
class StockPncMasterChildLink final : public StockTicketMasterLink {
public:
  // Copies the key and the facts but keeps references to the view and to `linked`, so both must
  // outlive this object. Side and symbol therefore stay as they were when the send began, while
  // the price check and the child send go back to the view by key.
  StockPncMasterChildLink(StockPncMasterView &masters, const std::string &key, const StockPncMasterFacts &facts,
                          const std::string &linked)
      : m_masters(masters), m_key(key), m_facts(facts), m_linked(linked) {}
  // Reads the caller's string on each call. When that string is the pane's own m_masterKey, a link
  // cleared while the send is still running turns this to null.
  const void *LinkedMaster() override { return m_linked.empty() ? nullptr : &m_linked; }
  std::string MasterSide() override { return m_facts.side; }
  std::string MasterSymbol() override { return m_facts.symbol; }
  bool IsPriceOutside(const std::string &priceText, const std::string &discretionItem) override {
    return m_masters.IsPriceOutside(m_key, priceText, discretionItem);
  }
  bool SendChild(SlaveOrderParams &params) override { return m_masters.SendChild(m_key, params); }

private:
  StockPncMasterView &m_masters;
  const std::string m_key;
  const StockPncMasterFacts m_facts;
  const std::string &m_linked;
};

class StockPncMasterPlainStation final : public StockTicketPlainStation {
public:
  StockPncMasterPlainStation(plat::CWndModel &window, StockPncTicketView &view, StockPncMasterView *masters)
      : m_window(window), m_view(view), m_masters(masters) {}
  int Ask(const std::string &text, const std::string &caption, uint32_t flags) override {
    return m_window.MessageBox(text, caption, flags);
  }
  // A child of a master resolves its route through the masters' view. An unlinked order, or one
  // with no masters' view, uses the order entry's route table.
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool linked) override {
    if (linked && m_masters)
      return m_masters->ResolveChildDestination(route, symbol);
    return m_view.OrderEntry().routes.ResolveDestination(route, symbol);
  }
  std::string UserLocates() override { return m_view.UserLocates(); }
  void SaveUserLocates(const std::string &codes) override { m_view.SaveUserLocates(codes); }

private:
  plat::CWndModel &m_window;
  StockPncTicketView &m_view;
  StockPncMasterView *m_masters;
};

} // namespace

// Gives a master only for a pop-up whose host supplied the callback. The callback is asked afresh
// each time, so the answer can change between calls.
std::optional<StockPncMasterFacts> StockPncTicketPane::OwnerMaster() const {
  if (!m_host.popUp || !m_host.ownerMaster)
    return std::nullopt;
  return m_host.ownerMaster();
}

// Shares of the master still free to send, never below zero. With 500 available, 200 openOnClose
// and 100 openOnOpen the result is 200; with 100 available it would be -200 and comes back as 0.
// The subtraction runs in 64 bits so that it can't overflow.
int32_t StockPncMasterFacts::Unworked() const {
  const int64_t room = static_cast<int64_t>(available) - openOnClose - openOnOpen;
  return room > 0 ? static_cast<int32_t>(room) : 0;
}

// Runs the form check first, then hands the form, the checked values and an optional master link
// to SendStockTicketPlain. The result starts as kCancelled, which is what a caller gets when there
// is no view or when a send is already running.
StockTicketSendResult StockPncTicketPane::SendOrder(bool oneClick) {
  StockTicketSendResult result;
  result.end = StockTicketSendEnd::kCancelled;
  if (!m_view || m_sending)
    return result;
  const HeldFlag held(m_sending);

  const StockTicketForm form = Form();
  const StockTicketOptions options = Options();
  StockPncTicketStation station(*m_view);
  // CheckForm is given the result to fill in, so when it yields no verdict the result goes back as
  // it left it.
  const std::optional<StockTicketVerdict> checked = CheckForm(form, station, result);
  if (!checked)
    return result;
  const StockTicketVerdict &verdict = *checked;
  // The window must still show the symbol and the link the send began with.
  StockTicketPlainInput input;
  input.oneClick = oneClick;
  // The box counts only while it is visible; a check mark left on a hidden box is ignored.
  input.located = S().IsVisible(kLocated) && Checked(kLocated);
  input.minQuantityVisible = S().IsVisible(kMinQuantity);
  // The pop-up sends its owner's master's children.
  const std::optional<StockPncMasterFacts> owner = IsLinked() ? std::nullopt : OwnerMaster();
  const std::string ownerKey = owner ? owner->key : std::string();
  // Symbol and keys are captured by value, as they stand now, and compared with the live ones when
  // the test is called. Capturing m_masterKey by reference would compare it with itself and never
  // notice a changed link. The owner is asked again only if the send began with an owner key.
  input.stillCurrent = [this, symbol = form.symbol, key = m_masterKey, ownerKey] {
    const std::optional<StockPncMasterFacts> now = ownerKey.empty() ? std::nullopt : OwnerMaster();
    return (m_host.symbol ? m_host.symbol() : std::string()) == symbol && m_masterKey == key &&
           (now ? now->key : std::string()) == ownerKey;
  };
  StockPncMasterView *masters = Masters();
  StockPncMasterPlainStation plain(m_window, *m_view, masters);
  std::optional<StockPncMasterChildLink> link;
  // The last argument is held by reference. Passing m_masterKey itself lets the link follow the
  // pane, while ownerKey is a local declared before `link` and so outlives it.
  if (masters && IsLinked())
    link.emplace(*masters, m_masterKey, m_master, m_masterKey);
  else if (masters && owner)
    link.emplace(*masters, ownerKey, *owner, ownerKey);
  result =
      SendStockTicketPlain(form, options, verdict.checked, input, link ? &*link : nullptr, plain, m_view->OrderEntry());
  if (result.refusal && !result.refusal->text.empty())
    ShowRefusal(*result.refusal);
  return result;
}

// Covers both Buy and Sell, so a caller that wants one side open must enable it after this call,
// as SetLinkToMasterOrder does.
void StockPncTicketPane::SetHeldControls(bool enabled) {
  plat::ControlSurface &s = S();
  for (int id : {kCover, kShort, kExempt, kExtraLabel, kExtra, kAccount, kBranch, kBuy, kSell})
    s.Enable(id, enabled);
}

// Appends what is missing without resetting the list, so the routes already there keep their
// places. Clearing a link uses it to bring back the routes that linking removed. The count is read
// again for each name, so a name given twice is added once.
void StockPncTicketPane::AddMissingRoutes() {
  plat::ControlSurface &s = S();
  if (!m_view)
    return;
  for (const std::string &name : m_view->RouteNames()) {
    if (name.empty())
      continue;
    bool present = false;
    for (int i = 0; i < s.GetCount(kRoute) && !present; ++i)
      present = s.GetItemText(kRoute, i) == name;
    if (!present)
      s.AddString(kRoute, name);
  }
}

// Fills the master list and m_masterChoices in step: the line at index n stands for the key at
// index n, which is how OnMasterChosen finds the master.
void StockPncTicketPane::OnLink() {
  plat::ControlSurface &s = S();
  s.ResetContent(kMasterList);
  m_masterChoices.clear();
  StockPncMasterView *masters = Masters();
  std::vector<StockPncMasterFacts> eligible;
  if (masters)
    eligible = masters->EligibleMasters(m_host.symbol ? m_host.symbol() : std::string());
  std::vector<std::pair<std::string, std::string>> items;
  for (const StockPncMasterFacts &master : eligible)
    items.emplace_back(master.branch + "-" + std::to_string(master.sequence), master.key);
  // Sorted before either list is filled, so that the two stay aligned. The labels sort as text:
  // "A-10" comes before "A-9".
  std::sort(items.begin(), items.end());
  for (const auto &[label, key] : items) {
    s.AddString(kMasterList, label);
    m_masterChoices.push_back(key);
  }
  s.Enable(kMasterList, !items.empty());
  if (items.empty())
    m_window.MessageBox("No Master Orders eligible for linking.", "", plat::kMbIconError | plat::kMbSystemModal);
}

// Builds the combo's lines and their keys in parallel, lists first, then baskets, then masters,
// whatever the order of the offers. `selected` is an index into those lines, or -1 when no list or
// basket is current.
StockPncLinkCombo MakeStockPncLinkCombo(const std::vector<StockPncLinkOffer> &offers) {
  using Kind = StockPncLinkOffer::Kind;
  StockPncLinkCombo combo;
  int currentList = -1, currentBasket = -1;
  for (const Kind kind : {Kind::kList, Kind::kBasket, Kind::kMaster})
    for (const StockPncLinkOffer &offer : offers) {
      if (offer.kind != kind)
        continue;
      if (kind == Kind::kMaster) {
        // A master whose shares are all worked has nothing to link to.
        if (int64_t{offer.total} - offer.baseline - offer.executed <= 0)
          continue;
        // The part runs from the fifth character up to the next dash: "ABCD12-7" gives "12". With
        // no dash the count becomes huge and substr takes the rest of the name. The length test
        // comes first because substr throws when it starts past the end.
        const std::string part = offer.name.size() > 4 ? offer.name.substr(4, offer.name.find('-', 4) - 4) : "";
        combo.lines.push_back(fmt::sprintf("%s %s %s %s     %-4s %4s %2s", offer.instrument,
                                           dov::FormatInteger(offer.total, true), offer.symbol, offer.priceText, part,
                                           offer.station, offer.name));
      } else {
        combo.lines.push_back(fmt::sprintf("%-4s %4s %2s", offer.branch, offer.station, offer.id));
        // Taken after the line is pushed, hence the minus one. If several offers of one kind are
        // current, the last one wins.
        if (offer.current)
          (kind == Kind::kList ? currentList : currentBasket) = static_cast<int>(combo.lines.size()) - 1;
      }
      combo.keys.push_back(offer.key);
    }
  // A current basket takes precedence over a current list.
  combo.selected = currentBasket >= 0 ? currentBasket : currentList;
  return combo;
}

// Appends the offers to the combo and keeps m_linkChoices matched to it line by line, for
// LinkComboChoice to read. The combo is left hidden.
void StockPncTicketPane::FillLinkCombo() {
  if (!m_window.HasSurface() || !S().HasControl(kLinkCombo))
    return;
  std::vector<StockPncLinkOffer> offers;
  if (m_view) {
    offers = m_view->LinkOffers();
    if (StockPncMasterView *masters = Masters()) {
      std::vector<StockPncLinkOffer> more = masters->LinkMasters();
      offers.insert(offers.end(), more.begin(), more.end());
    }
  }
  const StockPncLinkCombo combo = MakeStockPncLinkCombo(offers);
  plat::ControlSurface &s = S();
  // Added after what the combo holds: its earlier lines keep their places.
  const int first = s.GetCount(kLinkCombo);
  // Brings the keys to the combo's present length before adding more. Lines with no recorded key
  // get an empty one, which LinkComboChoice then returns.
  m_linkChoices.resize(static_cast<size_t>(std::max(first, 0)));
  for (size_t n = 0; n < combo.lines.size(); ++n) {
    s.AddString(kLinkCombo, combo.lines[n]);
    m_linkChoices.push_back(combo.keys[n]);
  }
  // The selection counts from the first new line: with 2 lines already there and `selected` at 1,
  // index 3 is chosen.
  if (combo.selected >= 0)
    s.SetCurSel(kLinkCombo, first + combo.selected);
  s.Show(kLinkCombo, false);
}

// Gives the key of the chosen line, or an empty string when the control is absent, nothing is
// chosen or the index lies past the recorded keys.
std::string StockPncTicketPane::LinkComboChoice() const {
  const int chosen = S().HasControl(kLinkCombo) ? S().GetCurSel(kLinkCombo) : -1;
  return chosen < 0 || static_cast<size_t>(chosen) >= m_linkChoices.size() ? std::string()
                                                                           : m_linkChoices[static_cast<size_t>(chosen)];
}

void StockPncTicketPane::ResetForNewSymbol() {
  plat::ControlSurface &s = S();
  s.SetCheck(kHidden, 0);
  OnHidden();
  s.ResetContent(kMasterList);
  m_masterChoices.clear();
  OnClear();
  ForgetClickQuantity();
}

// Drops any present link even when the selection turns out to be invalid, then resets the window,
// links, and fills in side, price and quantity.
void StockPncTicketPane::OnMasterChosen() {
  plat::ControlSurface &s = S();
  const int selected = s.GetCurSel(kMasterList);
  ClearLinkToMasterOrder();
  s.Enable(kMasterList, false);
  if (selected < 0 || static_cast<size_t>(selected) >= m_masterChoices.size())
    return;
  // The window starts over as for a new symbol before it takes the master.
  const std::string key = m_masterChoices[static_cast<size_t>(selected)];
  if (m_host.resetForNewSymbol) {
    m_host.resetForNewSymbol();
  } else {
    ResetForNewSymbol();
    OnResetSweep();
  }
  SetLinkToMasterOrder(key);
  // SetLinkToMasterOrder can return without linking, for instance when the master has gone since
  // the list was filled.
  if (IsLinked())
    RefreshFromMasterOrder();
}

// Looks the master up before touching the old link, so a key that finds nothing leaves the ticket
// as it was. Linking again to the same key skips the clearing, and with it the alert, and applies
// the fresh facts.
void StockPncTicketPane::SetLinkToMasterOrder(const std::string &key) {
  StockPncMasterView *masters = Masters();
  if (key.empty() || !masters)
    return;
  const std::optional<StockPncMasterFacts> master = masters->FindMaster(key);
  if (!master) {
    BugOutLog(1, kStockPncMasterSource, __LINE__, "master order '%s' is gone: no link", key.c_str());
    return;
  }
  if (IsLinked() && m_masterKey != key)
    ClearLinkToMasterOrder();
  m_masterKey = key;
  m_master = *master;
  BugOutLog(3, kStockPncMasterSource, __LINE__, "linked to master order '%s'", master->name.c_str());

  plat::ControlSurface &s = S();
  SetHeldControls(false);
  s.Enable(kCross, false);
  s.Enable(kCrossShort, false);
  // Opens again what SetHeldControls just closed, by the first letter of the side: one starting
  // with S leaves Buy disabled, one starting with B leaves Sell disabled. Any other side enables
  // both.
  s.Enable(kBuy, master->side.rfind('S', 0) != 0);
  s.Enable(kSell, master->side.rfind('B', 0) != 0);

  // The master's account, chosen, and its branch.
  int found = -1;
  // Accounts match without regard to case, and the list's own spelling is the one kept. An account
  // not in the list is added to it.
  for (int i = 0; i < s.GetCount(kAccount) && found < 0; ++i)
    if (StockPncMasterUpper(s.GetItemText(kAccount, i)) == StockPncMasterUpper(master->account))
      found = i;
  if (found < 0)
    found = s.AddString(kAccount, master->account);
  if (found >= 0) {
    s.SetCurSel(kAccount, found);
    s.SetText(kAccount, s.GetItemText(kAccount, found));
  } else {
    s.SetText(kAccount, "");
  }
  m_account = s.GetText(kAccount);
  m_accountChosen = true;
  s.SetText(kBranch, master->branch);
  if (m_host.accountChanged)
    m_host.accountChanged();

  // No route that makes a master of its own.
  std::vector<std::string> kept;
  // A route is dropped if its own name ends with MASTER or if the destination it resolves to for
  // this symbol does. The names are gathered first because the reset wipes the list they are read
  // from.
  for (int i = 0; i < s.GetCount(kRoute); ++i) {
    const std::string name = s.GetItemText(kRoute, i);
    if (!StockTicketEndsWithMaster(name) &&
        !StockTicketEndsWithMaster(masters->ResolveChildDestination(name, master->symbol)))
      kept.push_back(name);
  }
  s.ResetContent(kRoute);
  for (const std::string &name : kept)
    s.AddString(kRoute, name);
  // The default route may be among those just dropped; then no route is selected. OnRouteChanged
  // runs after this, once the selection is settled.
  if (s.SelectString(kRoute, kDefaultRoute) < 0)
    s.SetCurSel(kRoute, -1);
  OnRouteChanged();
  UpdateLocateControls(false);
  if (m_host.linkChanged)
    m_host.linkChanged();
}

// Also runs when nothing is linked, as OnMasterChosen does on each choice. The alert and the
// return to the default branch and account are then skipped, but the routes, held controls and
// located box are still put back.
void StockPncTicketPane::ClearLinkToMasterOrder() {
  plat::ControlSurface &s = S();
  StockPncMasterView *masters = Masters();
  const bool linked = IsLinked();
  // Comes before the facts are reset, since the text needs the master's name.
  if (linked && masters && masters->MasterSettings().alertOnClearLink) {
    const std::string text = "Link to master order '" + m_master.name + "' cleared!";
    m_window.MessageBox(text, "", plat::kMbIconWarning);
    masters->SendNotice(text);
  }
  // Gone before the window hears of the account: its position line drops
  // the master.
  m_masterKey.clear();
  m_master = {};
  // Uses the value read at the top, from before the key was cleared.
  if (linked && m_view) {
    const OrderEntryRoles entry = m_view->OrderEntry();
    s.SetText(kBranch, entry.accounts.GetBranch());
    m_account = entry.accounts.Settings().defaultCustomer;
    s.SetText(kAccount, m_account);
    m_accountChosen = false;
    if (m_host.accountChanged)
      m_host.accountChanged();
  }
  AddMissingRoutes();
  SetHeldControls(true);
  OnRouteChanged();
  s.SetCheck(kLocated, 0);
  s.Show(kLocated, false);
  UpdateLocateControls(false);
  if (m_host.linkChanged)
    m_host.linkChanged();
}

// Takes the master's latest facts and writes side, price and quantity over what the ticket shows.
// If the master can't be found, the last known facts and the controls stay as they are.
void StockPncTicketPane::RefreshFromMasterOrder() {
  StockPncMasterView *masters = Masters();
  if (!IsLinked() || !masters)
    return;
  const std::optional<StockPncMasterFacts> master = masters->FindMaster(m_masterKey);
  if (!master)
    return;
  m_master = *master;
  plat::ControlSurface &s = S();
  TakeMasterSide();
  s.SetText(kPrice, master->priceText);
  const StockPncMasterSettings settings = masters->MasterSettings();
  const int32_t unworked = master->Unworked();
  // The symbol's own initial quantity wins over the window's setting; one
  // that does not read is logged and the setting used.
  int32_t initial = settings.initialQuantity;
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  if (const std::optional<std::string> text = masters->PerSymbolQuantity(symbol)) {
    // An override of zero counts as none, and the window's setting stands.
    const dov::NumberOr<int32_t> read = dov::ReadQuantity32(*text, "DefaultInitQtyOverrides", dov::ReadMode::kPrefix);
    if (!read)
      BugOutLog(1, kStockPncMasterSource, __LINE__, "%s", read.error().Describe().c_str());
    else if (*read != 0)
      initial = *read;
  }
  // The quantity never exceeds what is unworked: an initial 500 with 400 unworked gives 400, and
  // 300 gives 300. With balanceForMaster on, the whole unworked amount is used whatever the
  // initial quantity.
  const int32_t quantity = settings.balanceForMaster ? unworked : std::min(initial, unworked);
  m_lastQuantity = quantity;
  s.SetText(kQuantity, std::to_string(quantity));
  // Selects the whole quantity, so that typing replaces it.
  s.SetSel(kQuantity, 0, -1);
  s.SetFocus(kQuantity);
}

// The side code sets the side; Cover is read from the description instead, and is only ever
// checked here, not cleared.
void StockPncTicketPane::TakeMasterSide() {
  SetSide(GetFixSideCode(m_master.side.c_str()), false);
  if (m_master.sideDescription.find("COVER") != std::string::npos)
    S().SetCheck(kCover, 1);
}

// Unlike AddMissingRoutes, this starts from an empty list and leaves it in sorted order. Without a
// view the list stays empty.
void StockPncTicketPane::RebuildRouteList() {
  plat::ControlSurface &s = S();
  s.ResetContent(kRoute);
  StockPncMasterView *masters = Masters();
  if (m_view) {
    std::vector<std::string> names = m_view->RouteNames();
    // Sorting is needed for more than order: unique drops only neighbouring duplicates.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string &name : names) {
      if (name.empty())
        continue;
      if (IsLinked()) {
        if (StockTicketEndsWithMaster(name))
          continue;
        // The default route can pass the name test and still resolve to a MASTER destination for
        // the linked symbol, so its destination is tested as well.
        if (name == kDefaultRoute && masters &&
            StockTicketEndsWithMaster(masters->ResolveChildDestination(name, m_master.symbol)))
          continue;
      }
      s.AddString(kRoute, name);
    }
  }
  s.SelectString(kRoute, kDefaultRoute);
  OnRouteChanged();
}

} // namespace qel
