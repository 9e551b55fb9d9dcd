/*
 * Collects, in four dialogs, which orders to cancel: a filtered group, one order typed by hand, a
 * basket or a list. No cancel is sent from here; each dialog leaves its answers in members and
 * ends with kIdOk for the caller to act on. Route names come from the view and are turned into
 * destinations by ResolveDestination. The basket helpers at the top hold each basket they list,
 * and every hold has to be given back through ReleaseListedBaskets, whichever way the dialog
 * closes.
 */
#include "app/trading/windows/CancelDialogs.h"

#include <set>

#include <fmt/printf.h>

#include "app/foundation/RouterSafeText.h"
#include "app/trading/windows/DialogHelpers.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr uint32_t kCancelUpperEdit = plat::kCsUpper | plat::kCsBorder | plat::kCsAutoScroll;

// The stock route names as the cancel dialogs offer them: once each, no
// empty names, no ping or spray routes.
void CancelDlgAddStockRoutes(const std::vector<std::string> &names, std::set<std::string> &into) {
  // The set removes duplicates and sorts, and it may already hold names from another source. The
  // prefixes include the dash: "Ping-A" is left out, "PingA" stays.
  for (const std::string &name : names)
    if (!name.empty() && !name.starts_with("Ping-") && !name.starts_with("Spray-"))
      into.insert(name);
}

} // namespace

// Picks the baskets this user may cancel. A basket of another branch is listed only for a user who
// may trade all accounts, which is what the empty account name asks.
std::vector<BasketListing> ChooseListedBaskets(BasketChooserView &view, bool skipDone) {
  std::vector<BasketListing> listed;
  const bool allAccounts = view.CanTradeAccount("");
  for (BasketListing &basket : view.ListBaskets()) {
    if (!view.IsMyBranch(basket.branch) && !allAccounts)
      continue;
    // With skipDone a finished basket is left out: 100 done of 100 goes, 40 of 100 stays. A basket
    // with total 0 stays too, since nothing shows it to be finished.
    if (skipDone && basket.total != 0 && !(basket.done < basket.total))
      continue;
    listed.push_back(std::move(basket));
  }
  return listed;
}

std::string BasketListingText(const BasketListing &basket) {
  // The widths pad but do not cut, so a branch of more than four characters shifts the columns
  // after it.
  return fmt::sprintf("%-4s %4s %2s   %d", basket.branch, basket.station, basket.basketId, basket.number);
}

// Fills the box and holds every basket shown. The old content of listed is overwritten without a
// release, so a caller that lists again must call ReleaseListedBaskets first.
void ListBasketsInBox(plat::ControlSurface &s, int listId, BasketChooserView &view, bool skipDone,
                      std::vector<BasketListing> &listed) {
  listed = ChooseListedBaskets(view, skipDone);
  s.ResetContent(listId);
  // Entry i of the box must be listed[i], because PickedBasket uses the selected position as the
  // index. This needs a box that does not sort its entries.
  for (size_t i = 0; i < listed.size(); ++i) {
    view.HoldBasket(listed[i]);
    s.AddString(listId, BasketListingText(listed[i]));
    if (listed[i].current)
      s.SetCurSel(listId, static_cast<int>(i));
  }
}

// Clearing the vector makes a second call do nothing, so OK, Cancel and the destructor can each
// call it without releasing a basket twice.
void ReleaseListedBaskets(BasketChooserView &view, std::vector<BasketListing> &listed) {
  for (const BasketListing &basket : listed)
    view.ReleaseBasket(basket);
  listed.clear();
}

// Returns the position in listed. Without a valid selection it tells the user, puts the focus on
// the list and returns none, and the caller then just leaves the dialog open.
std::optional<size_t> PickedBasket(plat::CWndModel &dialog, int listId, const std::vector<BasketListing> &listed) {
  const int picked = dialog.Surface().GetCurSel(listId);
  if (picked < 0 || static_cast<size_t>(picked) >= listed.size()) {
    dialog.MessageBox("Please Select a Basket.", "QEL", plat::kMbOk | plat::kMbIconError);
    dialog.Surface().SetFocus(listId);
    return std::nullopt;
  }
  return static_cast<size_t>(picked);
}

// ---- CCancelAll

const plat::DialogTemplate &CCancelAll::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Cancel All";
    t.cx = 236;
    t.cy = 222;
    // Labels with id -1 are never addressed; the branch label has an id of its own because
    // OnInitDialog may hide it. "&&" shows as a single ampersand, where one "&" would mark a
    // shortcut letter.
    t.controls = {
        Ctl(-1, ControlKind::kStatic,
            "Enter your choices to limit cancelling a group of orders. A '*' allows all, Blank allows none. ", 8, 6,
            220, 18),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 8, 30, 60, 8, plat::kCsRight),
        Ctl(kBranch, ControlKind::kEdit, "", 72, 28, 60, 12, kCancelUpperEdit),
        Ctl(-1, ControlKind::kStatic, "Account :", 8, 46, 60, 8, plat::kCsRight),
        Ctl(kAccount, ControlKind::kEdit, "", 72, 44, 80, 12, kCancelUpperEdit, 20),
        Ctl(-1, ControlKind::kStatic, "Symbol :", 8, 62, 60, 8, plat::kCsRight),
        Ctl(kSymbol, ControlKind::kEdit, "", 72, 60, 80, 12, kCancelUpperEdit),
        Ctl(-1, ControlKind::kStatic, "Trader :", 8, 78, 60, 8, plat::kCsRight),
        Ctl(kTrader, ControlKind::kEdit, "", 72, 76, 80, 12, kCancelUpperEdit),
        Ctl(kAllBuys, ControlKind::kCheck, "All &Buys", 164, 44, 60, 10),
        Ctl(kAllSells, ControlKind::kCheck, "All &Sells", 164, 58, 60, 10),
        Ctl(-1, ControlKind::kStatic, "Sequence # From :", 8, 94, 60, 8, plat::kCsRight),
        Ctl(kSeqFrom, ControlKind::kEdit, "", 72, 92, 40, 12, kCancelUpperEdit),
        Ctl(-1, ControlKind::kStatic, "To :", 116, 94, 16, 8, plat::kCsRight),
        Ctl(kSeqTo, ControlKind::kEdit, "", 136, 92, 40, 12, kCancelUpperEdit),
        Ctl(-1, ControlKind::kStatic, "Basket :", 8, 110, 60, 8, plat::kCsRight),
        Ctl(kBasket, ControlKind::kEdit, "", 72, 108, 24, 12, kCancelUpperEdit, 2),
        Ctl(-1, ControlKind::kStatic, "Route :", 8, 126, 60, 8, plat::kCsRight),
        Ctl(kRoute, ControlKind::kDropList, "", 72, 124, 80, 80, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kConfirmEach, ControlKind::kCheck, "Co&nfirm Each Cancel", 72, 142, 100, 10),
        Ctl(kListed, ControlKind::kCheck, "Listed", 8, 160, 40, 10),
        Ctl(kOtc, ControlKind::kCheck, "OTC", 52, 160, 36, 10),
        Ctl(kForeign, ControlKind::kCheck, "Foreign", 92, 160, 40, 10),
        Ctl(kMexLocal, ControlKind::kCheck, "Mex Local", 136, 160, 44, 10),
        Ctl(kMexGlobal, ControlKind::kCheck, "Mex Global", 184, 160, 48, 10),
        Ctl(-1, ControlKind::kStatic, "Listed, OTC, && Foreign filters apply to Stocks and Options.", 8, 176, 220, 8),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 60, 198, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 126, 198, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CCancelAll::CCancelAll(plat::WindowServices &services, CancelDialogView &view)
    : CDialogModel(services, Template()), m_view(view) {
  // The route is not part of DoDataExchange, so this handler is what keeps m_strRoute in step with
  // the list.
  OnCommand(
      kRoute, [this] { OnSelchangeRoute(); }, plat::kCbnSelChange);
}

// Starts from wide limits, '*' for account, symbol, basket and route, narrowed to the user's own
// branch and trader. The defaults go into the members because DoDataExchange passes values between
// members and controls.
bool CCancelAll::OnInitDialog() {
  m_strBranch = m_view.LogonBranch();
  m_strAccount = "*";
  m_strSymbol = "*";
  m_strTrader = m_view.TraderId();
  m_bAllBuys = 1;
  m_bAllSells = 1;
  m_strSeqFrom = "1";
  m_strSeqTo = "*";
  m_strBasket = "*";
  m_strRoute = "*";
  m_bConfirmEach = m_view.ConfirmCancel() ? 1 : 0;
  m_bListed = 1;
  m_bOTC = 1;
  m_bForeign = 1;
  m_bMexLocal = 0;
  m_bMexGlobal = 0;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  std::set<std::string> names;
  // Stock and option routes share one set, so a name found in both is offered once. The ping and
  // spray filter applies to the stock names; option names need only be non-empty.
  CancelDlgAddStockRoutes(m_view.StockRouteNames(), names);
  for (const std::string &name : m_view.OptionRouteNames())
    if (!name.empty())
      names.insert(name);
  s.ResetContent(kRoute);
  // "*" sorts before every route name, so it stays first.
  s.AddString(kRoute, "*");
  for (const std::string &name : names)
    if (name != "*")
      s.AddString(kRoute, name);
  // Entry 0 is "*", which matches the m_strRoute set above, so the route is right even if the user
  // never touches the list.
  s.SetCurSel(kRoute, 0);
  // A trader without the all-accounts permission or any permitted account
  // cancels on the logon branch only.
  if (!m_view.CanTradeAccount("")) {
    s.Show(kBranchLabel, false);
    s.Show(kBranch, false);
  }
  // Written even when the box is hidden, because OnOK reads the branch back from the control
  // either way.
  s.SetText(kBranch, m_strBranch);
  return true;
}

// The limits of 20 and 2 characters repeat those in the template, and each check directly follows
// the transfer of the control it belongs to. A control added to the dialog needs a line here, or
// OnOK will not see its value.
void CCancelAll::DoDataExchange(plat::DataExchange &dx) {
  plat::DDX_Text(dx, kBranch, m_strBranch);
  plat::DDX_Text(dx, kAccount, m_strAccount);
  plat::DDV_MaxChars(dx, kAccount, 20);
  plat::DDX_Text(dx, kSymbol, m_strSymbol);
  plat::DDX_Text(dx, kTrader, m_strTrader);
  plat::DDX_Check(dx, kAllBuys, m_bAllBuys);
  plat::DDX_Check(dx, kAllSells, m_bAllSells);
  plat::DDX_Text(dx, kSeqFrom, m_strSeqFrom);
  plat::DDX_Text(dx, kSeqTo, m_strSeqTo);
  plat::DDX_Text(dx, kBasket, m_strBasket);
  plat::DDV_MaxChars(dx, kBasket, 2);
  plat::DDX_Check(dx, kConfirmEach, m_bConfirmEach);
  plat::DDX_Check(dx, kListed, m_bListed);
  plat::DDX_Check(dx, kOtc, m_bOTC);
  plat::DDX_Check(dx, kForeign, m_bForeign);
  plat::DDX_Check(dx, kMexLocal, m_bMexLocal);
  plat::DDX_Check(dx, kMexGlobal, m_bMexGlobal);
}

// "*" is kept as it is, while any other name is replaced by its destination, so the caller never
// gets the displayed route name back as such.
void CCancelAll::OnSelchangeRoute() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kRoute);
  const std::string name = picked < 0 ? std::string() : s.GetItemText(kRoute, picked);
  if (name == "*") {
    m_strRoute = "*";
    return;
  }
  m_strRoute = m_view.ResolveDestination(name, "", false);
  // A name the first lookup cannot resolve is tried once more with the last argument set. If that
  // fails too, m_strRoute stays empty.
  if (m_strRoute.empty())
    m_strRoute = m_view.ResolveDestination(name, "", true);
}

// Reads the controls, trims every text filter and writes the trimmed texts back, so that members
// and boxes agree when the dialog ends. " * " thus arrives as "*".
void CCancelAll::OnOK() {
  UpdateData(true);
  for (std::string *text :
       {&m_strBranch, &m_strAccount, &m_strSymbol, &m_strTrader, &m_strSeqFrom, &m_strSeqTo, &m_strBasket, &m_strRoute})
    *text = TrimDialogText(*text);
  // The filters are the caller's to check; the dialog refuses nothing.
  UpdateData(false);
  EndDialog(plat::kIdOk);
}

// ---- CFreeCancel

const plat::DialogTemplate &CFreeCancel::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Free Form Cancel";
    t.cx = 330;
    t.cy = 84;
    // The date control can be set to no date, which OnOK has to refuse. The lengths given here
    // limit typing only; OnOK checks the contents again for blanks and for characters the router
    // cannot carry.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Branch", 6, 6, 28, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 6, 16, 28, 12, kCancelUpperEdit, 4),
        Ctl(-1, ControlKind::kStatic, "Seq", 38, 6, 30, 8),
        Ctl(kSequence, ControlKind::kEdit, "", 38, 16, 36, 12, kCancelUpperEdit | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "Give Up", 78, 6, 30, 8),
        Ctl(kGiveUp, ControlKind::kEdit, "", 78, 16, 28, 12, kCancelUpperEdit, 3),
        Ctl(-1, ControlKind::kStatic, "Date", 110, 6, 30, 8),
        Ctl(kDate, ControlKind::kDateTime, "", 110, 16, 64, 12, plat::kCsDtShowNone),
        Ctl(-1, ControlKind::kStatic, "TIF", 178, 6, 30, 8),
        Ctl(kTif, ControlKind::kDropList, "", 178, 16, 40, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Customer", 222, 6, 60, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 222, 16, 100, 80,
            kCancelUpperEdit | plat::kCsVScroll | plat::kCsSorted),
        Ctl(-1, ControlKind::kStatic, "Instr", 6, 34, 40, 8),
        Ctl(kInstruction, ControlKind::kEdit, "", 6, 44, 48, 12, kCancelUpperEdit, 12),
        Ctl(-1, ControlKind::kStatic, "Quant", 58, 34, 40, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 58, 44, 44, 12, kCancelUpperEdit | plat::kCsRight, 10),
        Ctl(-1, ControlKind::kStatic, "Symbol", 106, 34, 40, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 106, 44, 60, 12, kCancelUpperEdit),
        Ctl(-1, ControlKind::kStatic, "Price", 170, 34, 40, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 170, 44, 50, 12, kCancelUpperEdit | plat::kCsRight, 15),
        Ctl(-1, ControlKind::kStatic, "Lvs", 224, 34, 30, 8),
        Ctl(kLeaves, ControlKind::kEdit, "", 224, 44, 36, 12, kCancelUpperEdit | plat::kCsRight, 6),
        Ctl(-1, ControlKind::kStatic, "Route", 264, 34, 40, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 264, 44, 58, 80, plat::kCsVScroll | plat::kCsSorted),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 106, 64, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 172, 64, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CFreeCancel::CFreeCancel(plat::WindowServices &services, CancelDialogView &view)
    : CDialogModel(services, Template()), m_view(view), m_tif(0) {
  // Copies each pick to m_strTif, because OnOK reads the other fields but not this one.
  OnCommand(
      kTif,
      [this] {
        const int picked = Surface().GetCurSel(kTif);
        m_strTif = picked < 0 ? std::string() : Surface().GetItemText(kTif, picked);
      },
      plat::kCbnSelChange);
}

// Fills in what can be known beforehand: firm, branch, route "DEFAULT", "DAY", the preferred
// customer and today's date. Sequence, instruction, quantity, symbol, price and leaves are left to
// the user.
bool CFreeCancel::OnInitDialog() {
  m_tif.Attach(*this, kTif);
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kGiveUp, m_view.Firm());
  s.SetText(kBranch, m_view.LogonBranch());
  std::set<std::string> routes;
  CancelDlgAddStockRoutes(m_view.StockRouteNames(), routes);
  s.ResetContent(kRoute);
  for (const std::string &name : routes)
    s.AddString(kRoute, name);
  s.SelectString(kRoute, "DEFAULT");
  // m_strTif is set by hand only if the list really has "DAY"; otherwise it would name a choice
  // the box does not show.
  if (s.SelectString(kTif, "DAY") >= 0)
    m_strTif = "DAY";
  s.ResetContent(kCustomer);
  s.AddString(kCustomer, "");
  for (const std::string &account : m_view.CustomerAccounts())
    s.AddString(kCustomer, account);
  const std::string preferred = m_view.DefaultCustomer();
  // Compares whole texts, so a preferred "AB" cannot select "AB1". If the customer is not in the
  // list, nothing is selected here.
  if (!preferred.empty())
    for (int i = 0, n = s.GetCount(kCustomer); i < n; ++i)
      if (s.GetItemText(kCustomer, i) == preferred) {
        s.SetCurSel(kCustomer, i);
        break;
      }
  plat::SystemTime today;
  plat::GetLocalTime(today);
  s.SetDateTime(kDate, &today);
  return true;
}

// Returns nothing, which lets OnOK write "return Refuse(...)": the message is shown, the focus
// goes to the field at fault and the dialog stays open.
void CFreeCancel::Refuse(const char *text, int id) {
  MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  Surface().SetFocus(id);
}

// Checks everything first and stores afterwards, so a refused entry leaves the members as they
// were. The first problem found ends the attempt, and the user sees one message at a time.
void CFreeCancel::OnOK() {
  plat::ControlSurface &s = Surface();
  const auto read = [&s](int id) { return TrimDialogText(s.GetText(id)); };
  const std::string branch = read(kBranch);
  if (branch.empty())
    return Refuse("Please enter a valid branch.", kBranch);
  const std::string sequenceText = read(kSequence);
  const dov::NumberOr<int32_t> sequence = dov::ReadSequenceNumber(sequenceText, "free-form cancel sequence");
  if (!sequence) {
    BugOutLog(2, "FreeCancel", __LINE__, "CFreeCancel::OnOK() %s", sequence.error().Describe().c_str());
    return Refuse("Please enter a valid Sequence number.", kSequence);
  }
  const std::string giveUp = read(kGiveUp);
  if (giveUp.empty())
    return Refuse("Please enter a give-up.", kGiveUp);
  plat::SystemTime date;
  // The control may hold no date at all; a year of 0 is treated the same way.
  if (!s.GetDateTime(kDate, date) || date.wYear == 0)
    return Refuse("Please enter a valid date.", kDate);
  struct Required {
    int id;
    std::string *member;
    const char *text;
  };
  // The order of the rows is relied on below: typed[i] belongs to required[i], and the route
  // lookup takes the symbol as typed[3]. A row put in before kSymbol would hand it another field.
  const Required required[] = {
      {kCustomer, &m_strCustomer, "Please enter a customer."},
      {kInstruction, &m_strInstruction, "Please enter an instruction."},
      {kQuantity, &m_strQuantity, "Please enter a quantity."},
      {kSymbol, &m_strSymbol, "Please enter a symbol."},
      {kPrice, &m_strPrice, "Please enter a price."},
      {kLeaves, &m_strLeaves, "Please enter a lvs quantity."},
  };
  std::vector<std::string> typed;
  for (const Required &field : required) {
    typed.push_back(read(field.id));
    if (typed.back().empty())
      return Refuse(field.text, field.id);
  }
  // Every field goes into the cancelled order's report to the router: a
  // character that would end its value or split a field is refused.
  const std::pair<int, const std::string *> carried[] = {{kBranch, &branch}, {kGiveUp, &giveUp}};
  for (const auto &[id, text] : carried)
    if (!IsRouterSafeText(*text))
      return Refuse(kInvalidText, id);
  // By now typed has one entry per row, so i also finds the control to focus. The sequence and the
  // date need no such check, as they are kept as numbers.
  for (size_t i = 0; i < typed.size(); ++i)
    if (!IsRouterSafeText(typed[i]))
      return Refuse(kInvalidText, required[i].id);
  const int routePick = s.GetCurSel(kRoute);
  const std::string routeName = routePick < 0 ? std::string() : s.GetItemText(kRoute, routePick);
  // The destination is looked up for the typed symbol, so this has to come after the symbol was
  // checked. No route picked and a route that cannot be resolved end in the same refusal.
  const std::string destination =
      routeName.empty() ? std::string() : m_view.ResolveDestination(routeName, typed[3], false);
  if (destination.empty())
    return Refuse("Please select a route.", kRoute);
  // Nothing can be refused from here on; the members are filled together and the caller sees a
  // complete set.
  m_strBranch = branch;
  m_nSequence = *sequence;
  m_strGiveUp = giveUp;
  m_nMonth = date.wMonth;
  m_nDay = date.wDay;
  m_nYear = date.wYear;
  for (size_t i = 0; i < typed.size(); ++i)
    *required[i].member = typed[i];
  m_strRoute = destination;
  EndDialog(plat::kIdOk);
}

// ---- CCancelBasket

const plat::DialogTemplate &CCancelBasket::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Cancel A Basket";
    t.cx = 160;
    t.cy = 84;
    // The list has no sort style, which keeps its entries in the order of m_listed.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Basket Name", 6, 4, 148, 32),
        Ctl(kBasketList, ControlKind::kDropList, "", 14, 16, 132, 80, plat::kCsVScroll),
        Ctl(kConfirmEach, ControlKind::kCheck, "Confirm Each Cancel", 14, 42, 100, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 20, 62, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 90, 62, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CCancelBasket::CCancelBasket(plat::WindowServices &services, BasketChooserView &view, bool confirmEach)
    : CDialogModel(services, Template()), m_view(view), m_confirmSetting(confirmEach) {}

// Covers a dialog that goes away without OK or Cancel; after either of those the list is already
// empty and nothing is released again.
CCancelBasket::~CCancelBasket() { ReleaseBaskets(); }

bool CCancelBasket::OnInitDialog() {
  m_bConfirmEach = m_confirmSetting ? 1 : 0;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetCheck(kConfirmEach, m_bConfirmEach ? plat::kBstChecked : plat::kBstUnchecked);
  // Finished baskets are not offered, since they have nothing left to cancel. The holds taken here
  // last until ReleaseBaskets.
  ListBasketsInBox(s, kBasketList, m_view, true, m_listed);
  return true;
}

void CCancelBasket::ReleaseBaskets() { ReleaseListedBaskets(m_view, m_listed); }

void CCancelBasket::OnOK() {
  const std::optional<size_t> picked = PickedBasket(*this, kBasketList, m_listed);
  if (!picked)
    return;
  m_bConfirmEach = Surface().GetCheck(kConfirmEach) == plat::kBstChecked ? 1 : 0;
  // The listing is copied before the release, because ReleaseBaskets empties m_listed and the
  // index would then point at nothing. The copy carries no hold of its own.
  m_pBasket = m_listed[*picked];
  ReleaseBaskets();
  EndDialog(plat::kIdOk);
}

void CCancelBasket::OnCancel() {
  // The holds go back before the base class ends the dialog.
  ReleaseBaskets();
  CDialogModel::OnCancel();
}

// ---- CCancelLizt

std::string LiztListingText(const LiztListing &list) {
  // Same columns as a basket's text, without the number at the end.
  return fmt::sprintf("%-4s %4s %2s", list.branch, list.station, list.listId);
}

const plat::DialogTemplate &CCancelLizt::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Cancel A List";
    t.cx = 160;
    t.cy = 84;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Select List", 6, 4, 148, 32),
        Ctl(kListList, ControlKind::kDropList, "", 14, 16, 132, 80, plat::kCsVScroll),
        Ctl(kConfirmEach, ControlKind::kCheck, "Confirm Each Cancel", 14, 42, 100, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 20, 62, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 90, 62, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// current is the list to select when the dialog opens; without one, or if it is not among the
// lists shown, nothing is selected.
CCancelLizt::CCancelLizt(plat::WindowServices &services, LiztChooserView &view, bool confirmEach,
                         std::optional<LiztListing> current)
    : CDialogModel(services, Template()), m_view(view), m_confirmSetting(confirmEach), m_current(std::move(current)) {
  OnCommand(kConfirmEach, [this] { OnConfirmEachCancel(); });
}

void CCancelLizt::OnConfirmEachCancel() {
  // Follows every click, so the member is current even if the dialog is then left by Cancel; OnOK
  // reads the box once more.
  m_bConfirmEach = Surface().GetCheck(kConfirmEach) == plat::kBstChecked ? 1 : 0;
}

bool CCancelLizt::OnInitDialog() {
  m_bConfirmEach = m_confirmSetting ? 1 : 0;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetCheck(kConfirmEach, m_bConfirmEach ? plat::kBstChecked : plat::kBstUnchecked);
  const bool allAccounts = m_view.CanTradeAccount("");
  m_listed.clear();
  s.ResetContent(kListList);
  // Branch rule as for baskets, but lists are not held, so there is nothing to release on closing.
  for (LiztListing &list : m_view.ListLizts()) {
    if (!allAccounts && !m_view.IsMyBranch(list.branch))
      continue;
    s.AddString(kListList, LiztListingText(list));
    // The size is taken before the list is appended, so it equals the position of the entry just
    // added: with two lists already kept, the third is entry 2. Counting skipped lists would
    // select the wrong entry.
    if (m_current && m_current->SameList(list))
      s.SetCurSel(kListList, static_cast<int>(m_listed.size()));
    // Moved last, because the text and the comparison above still need the list's contents.
    m_listed.push_back(std::move(list));
  }
  return true;
}

void CCancelLizt::OnOK() {
  const int picked = Surface().GetCurSel(kListList);
  // Covers both no selection and a position outside m_listed; the dialog stays open with the focus
  // on the list.
  if (picked < 0 || static_cast<size_t>(picked) >= m_listed.size()) {
    MessageBox("Please Select a List.", "QEL", plat::kMbOk | plat::kMbIconError);
    Surface().SetFocus(kListList);
    return;
  }
  m_bConfirmEach = Surface().GetCheck(kConfirmEach) == plat::kBstChecked ? 1 : 0;
  m_pLizt = m_listed[static_cast<size_t>(picked)];
  EndDialog(plat::kIdOk);
}

} // namespace qel
