/*
 * Runs the ticket on which a trader picks a basket or a template, sets side, units, price and
 * routing, and sends it. Handlers keep the boxes consistent while a timer refreshes the cash
 * estimate. A send reads the controls, validates them, makes or updates the basket and checks the
 * dollar limit; then the dialog ends with OK and Ticket() hands out the values. Listed baskets are
 * reference counted: the list holds one reference per entry, and the basket being sent has one of
 * its own, marked by m_sendHeld, which must be given back when the send is abandoned.
 */
#include "app/tools/windows/BasketOrder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/printf.h>
#include <limits>
#include <map>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketTicketSource = "BasketDisplay";
constexpr uint32_t kBasketTicketErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// The largest number of units Validate accepts when the basket's route resolves to one starting
// with MLMEX: 50 passes, 51 is refused.
constexpr int32_t kBasketTicketMlmexMost = 50;
// A working basket this much sent is done and no longer offered.
constexpr double kBasketTicketDonePercent = 99.6;

// ReadSide turns the first checked box into its word. The first letter of the word matters: OnSide
// and Estimate take 'B' as a buy and anything else as a sell, so a new side needs a word that
// keeps to this.
struct BasketTicketSide {
  int id;
  const char *word;
};
// "Buy to Cover" sends as a buy; its mark is the instruction "3".
constexpr BasketTicketSide kBasketTicketSides[] = {
    {CBasketOrder::kBuy, "BUY"},
    {CBasketOrder::kBuyToCover, "BUY"},
    {CBasketOrder::kBuyMinus, "BUY MINUS"},
    {CBasketOrder::kSell, "SL"},
    {CBasketOrder::kSellPlus, "SL PLUS"},
    {CBasketOrder::kSellShort, "SSHRT"},
    {CBasketOrder::kShortExempt, "SSHRT EXEMPT"},
};
// Between them these two lists hold the seven sides of the table above. SetSides works from them,
// so a side left out of both would be neither enabled nor unchecked when another basket is
// selected.
constexpr int kBasketTicketBuySides[] = {CBasketOrder::kBuy, CBasketOrder::kBuyToCover, CBasketOrder::kBuyMinus};
constexpr int kBasketTicketSellSides[] = {CBasketOrder::kSell, CBasketOrder::kSellPlus, CBasketOrder::kSellShort,
                                          CBasketOrder::kShortExempt};

// A limit box and the text it stands for. The two market boxes are kept out of this table because
// ClearModifiers unchecks whatever is in it, and it runs when a market box has just been chosen.
struct BasketTicketBase {
  int id;
  const char *base;
};
// The limit bases in the order the first checked one decides.
constexpr BasketTicketBase kBasketTicketLimitBases[] = {
    {CBasketOrder::kBenchmark, "BENCH"}, {CBasketOrder::kLast, "LAST"},         {CBasketOrder::kBid, "BID"},
    {CBasketOrder::kAsk, "ASK"},         {CBasketOrder::kMidpoint, "MIDPOINT"}, {CBasketOrder::kPrevClose, "PREV CLO"},
};

// A plain substring test, so "SSHRT" is found in "SSHRT EXEMPT" as well, and "MKT" in "MKT CLO".
// Callers rely on this to catch both forms at once.
bool BasketTicketHas(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// The cast is needed because isalnum is undefined for negative values, which a char above 127 can
// have.
bool BasketTicketAccountCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// Leading blanks are left in place, and Validate then refuses the account because of them.
std::string BasketTicketTrimRight(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.pop_back();
  return text;
}

// Today's local date as the basket id's day is kept: "mm/dd/yy".
std::string BasketTicketToday() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  // The padding matters, because OnInitDialog compares this with the stored date as text: the
  // fifth of March has to start with "03/05/", not "3/5/".
  return fmt::sprintf("%02d/%02d/%02d", local.wMonth, local.wDay, local.wYear % 100);
}

// Goes by the first two letters in either case, so "GTC" and "gtd" count and "DAY" does not. The
// length is checked first, so a one-letter text is not read past its end. Lines with such a time
// in force are not eligible for the booth.
bool BasketTicketIsGoodTill(const std::string &tif) {
  return tif.size() >= 2 && std::toupper(static_cast<unsigned char>(tif[0])) == 'G' &&
         std::toupper(static_cast<unsigned char>(tif[1])) == 'T';
}

// Whether the blank-separated text holds the word.
bool BasketTicketHasWord(const std::string &text, const std::string &word) {
  // Compares whole pieces between blanks, so "U-SPX" is not taken as present in "U-SPXW", which a
  // substring search would do.
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find(' ', at);
    if (text.substr(at, end == std::string::npos ? std::string::npos : end - at) == word)
      return true;
    // Without this exit the next start would be npos + 1, which wraps to 0, and the search would
    // begin again without end.
    if (end == std::string::npos)
      break;
    at = end + 1;
  }
  return false;
}

// The quote the estimate prices a line at; 0 when it is missing.
double BasketTicketQuote(const Security &security, char letter, bool buy) {
  // A market price is taken from the far side of the quote: a buy pays the ask, a sell gets the
  // bid. A letter not listed here leaves 0, which the caller treats as missing; benchmark prices
  // are looked up in Estimate instead, since they belong to the basket's line.
  double quote = 0;
  switch (letter) {
  case 'M':
  case 'C':
    quote = buy ? security.GetAsk() : security.GetBid();
    break;
  case 'B':
    quote = security.GetBid();
    break;
  case 'A':
    quote = security.GetAsk();
    break;
  case 'L':
    quote = security.GetLast();
    break;
  case 'I':
    // Both sides are required. With a bid of 10 and an ask of 10.10 this gives 10.05, while with
    // no ask it gives 0 rather than a misleading 5.
    quote = security.GetBid() > 0 && security.GetAsk() > 0 ? (security.GetBid() + security.GetAsk()) / 2 : 0;
    break;
  case 'V':
    quote = security.GetPreviousClose();
    break;
  default:
    break;
  }
  return std::isfinite(quote) && quote > 0 ? quote : 0;
}

} // namespace

// A basket without a target shows 0.00%, and its percentage is not asked for. FillBaskets also
// compares this text with the entries already listed, so a change of format affects which baskets
// count as new.
std::string BasketTicketEntryText(const Basket &basket) {
  const double percent = basket.Totals().targetQuantity == 0 ? 0 : basket.GetPercentSent();
  return fmt::sprintf("%s - %s (%.2f%% prev. sent)", basket.GetDescription(), basket.GetBasketId(), percent);
}

// Reuses a ticket that is already on screen, resetting it and bringing it to the front. False
// tells the caller that there is none to reuse. The surface is tested for before it is used, since
// a ticket may be registered without having one.
bool BasketTicketWindows::ReloadVisible() {
  if (!m_open || !m_open->HasSurface() || !m_open->Surface().IsWindowVisible())
    return false;
  m_open->Reload();
  m_open->Surface().BringToTop();
  return true;
}

CBasketOrder::CBasketOrder(plat::WindowServices &services, BasketTicketRoles roles, BasketTicketWindows *windows)
    : CDialogModel(services, Template()), m_roles(roles), m_windows(windows), m_units(services), m_unitsSpin(services),
      m_percent(services), m_percentSpin(services) {
  // Read here and not in OnInitDialog or Reload. A ticket that is reloaded therefore keeps the
  // trader's own choice for this box, while other settings are read afresh.
  m_bConfirmEach = m_roles.station.Settings().confirmEachOrder;
  OnCommand(kSend, [this] { SendBasketOrder(); });
  OnCommand(
      kBasketList, [this] { OnSelectBasket(); }, plat::kCbnSelChange);
  for (const BasketTicketSide &side : kBasketTicketSides)
    OnCommand(side.id, [this] { OnSide(); });
  for (int id : {kMarket, kMarketOnClose, kBenchmark, kLast, kBid, kAsk, kMidpoint, kPrevClose})
    OnCommand(id, [this] { ReadPriceBase(); });
  // The id is captured by value because the handlers run long after the loop variable is gone.
  for (int id : {kUp, kDown})
    OnCommand(id, [this, id] { OnUpDown(id); });
  for (int id : {kCash, kNextDay})
    OnCommand(id, [this, id] { OnSettlement(id); });
  OnCommand(
      kSellerDays, [this] { OnSellerDaysChange(); }, plat::kEnChange);
  OnCommand(kAdd1, [this] { OnAddUnits(1); });
  OnCommand(kAdd5, [this] { OnAddUnits(5); });
  OnCommand(kAdd10, [this] { OnAddUnits(10); });
  OnCommand(kAdd50, [this] { OnAddUnits(50); });
  OnCommand(kClearUnits, [this] { OnAddUnits(0); });
  OnCommand(kAllOrNone, [this] { m_bAllOrNone = IsChecked(kAllOrNone); });
  OnCommand(kDoNotReduce, [this] { m_bDoNotReduce = IsChecked(kDoNotReduce); });
  OnCommand(kTryToStop, [this] { m_bTryToStop = IsChecked(kTryToStop); });
  OnCommand(kIndexArb, [this] { m_bIndexArb = IsChecked(kIndexArb); });
  OnCommand(kConfirmEach, [this] { m_bConfirmEach = IsChecked(kConfirmEach); });
  OnCommand(kCompetingMM, [this] { m_bCompetingMM = IsChecked(kCompetingMM); });
  OnCommand(
      kTif, [this] { OnTifChange(); }, plat::kCbnSelChange);
  OnCommand(
      kDestination, [this] { OnDestinationChange(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount,
      [this] {
        // While a selection change is being reported, a combo box's edit part may still hold the
        // former account. The newly selected row is therefore read by its index, and the edit text
        // serves only when no row is selected.
        const int at = Surface().GetCurSel(kAccount);
        UpdateLocated(at >= 0 ? Surface().GetItemText(kAccount, at) : Surface().GetText(kAccount));
      },
      plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { UpdateLocated(Surface().GetText(kAccount)); }, plat::kCbnEditChange);
  OnCommand(
      kAccount, [this] { OnAccountKillFocus(); }, plat::kCbnKillFocus);
}

CBasketOrder::~CBasketOrder() {
  // Clears the registration only if it is still this ticket's, so that destroying an older ticket
  // does not unregister a newer one.
  if (m_windows && m_windows->m_open == this)
    m_windows->m_open = nullptr;
}

void CBasketOrder::SetCheck(int id, bool on) { Surface().SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); }

bool CBasketOrder::IsChecked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

// Prepares the controls in an order that matters: settings come first, because the fields and
// lists depend on them, and the entries are filled before SelectCurrent looks for the current
// basket among them. The route list is filled after that, so the booth and no-route-away boxes are
// worked out again at the end.
bool CBasketOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  if (m_windows)
    m_windows->m_open = this;
  m_settings = m_roles.station.Settings();
  m_units.Attach(*this, kUnits);
  m_unitsSpin.Attach(*this, kUnitsSpin);
  m_percent.Attach(*this, kPercent);
  m_percentSpin.Attach(*this, kPercentSpin);
  m_sendButton.Attach(*this, kSend);
  m_units.SetMode(3);
  m_units.m_dStep = 1;
  m_units.m_bAllowNegative = 0;

  // Validate asks the same question again before it reads the branch, so the field is checked
  // under the condition on which it was shown.
  const bool branches = m_roles.station.CanTradeAccount("");
  s.Show(kBranch, branches);
  s.Show(kBranchLabel, branches);
  s.SetText(kExtraLabel, m_settings.extraCustDescription);
  s.Show(kExtraLabel, m_settings.showExtraCustomerField);
  s.Show(kExtra, m_settings.showExtraCustomerField);
  s.SetLimitText(kExtra, 32);

  m_tif.Attach(*this, kTif);
  ShowTif("DAY");
  // Without quotes the bases that need a live price go off, and the modifiers with them. The
  // benchmark box is left out on purpose, as OnSelectBasket enables it according to the basket's
  // own benchmarks.
  if (!m_roles.market.IsQuoteFeedConnected())
    for (int id : {kBid, kAsk, kLast, kMidpoint, kPrevClose, kUp, kDown, kOnClose, kCents, kPercent, kCentsLabel,
                   kPercentLabel, kModifierGroup})
      s.Enable(id, false);
  SetupCompetingMM();

  s.ResetContent(kAccount);
  for (const std::string &account : m_roles.station.CustomerChoices())
    s.AddString(kAccount, account);
  s.SetLimitText(kAccount, static_cast<int>(kAccountLength));
  m_strAccount = m_settings.defaultCustomer;
  s.SetText(kAccount, m_strAccount);

  s.SetText(kPercentOfRemainder, "100");
  m_dPercentOfRemainder = 100;
  // An id stored on another day is not carried over. This value stands until an entry is selected,
  // which brings its own id.
  m_strBasketId = m_roles.station.StoredBasketDate() == BasketTicketToday() ? m_roles.station.StoredBasketId() : "AA";
  s.SetText(kBasketId, m_strBasketId);
  s.SetLimitText(kBasketId, 2);
  s.SetLimitText(kBranch, 3);
  s.SetLimitText(kSellerDays, 2);
  m_strBranch = m_roles.station.GetBranch();

  s.ResetContent(kBasketList);
  m_entries.clear();
  FillTemplates();
  // A negative setting leaves the list with templates alone; 0 still lists baskets.
  if (m_settings.numberOfPreviousDaysToShow >= 0)
    FillBaskets(false);
  SelectCurrent();
  // Needed for the case where SelectCurrent finds nothing to select. Otherwise OnSelectBasket has
  // already written the branch of the selected entry.
  s.SetText(kBranch, m_strBranch);

  m_bAllOrNone = m_bDoNotReduce = m_bTryToStop = m_bCash = m_bNextDay = false;
  SetCheck(kConfirmEach, m_bConfirmEach);

  s.ResetContent(kDestination);
  for (const std::string &route : m_roles.market.RouteNames())
    if (!route.empty() && !route.starts_with("Ping-") && !route.starts_with("Spray-"))
      s.AddString(kDestination, route);
  // With no DEFAULT route among those offered, the combo is left without a selection and the
  // trader has to choose one before Validate lets the basket through.
  if (s.SelectString(kDestination, "DEFAULT") < 0)
    s.SetCurSel(kDestination, -1);
  // Selecting from code sends no change notice, so the handler is called by hand.
  OnDestinationChange();

  m_bIndexArb = m_settings.indexArb;
  SetCheck(kIndexArb, m_bIndexArb);
  m_sendButton.SetSide(0);
  m_sendButton.UpdateBitmap(s.GetFocus() == kSend);
  SetTimer(kTimer, 1000);
  return true;
}

void CBasketOrder::SetupCompetingMM() {
  // The box shows only where the desk competes as a market maker; the value
  // always follows what the box shows.
  const bool shown = m_settings.competingMarketMaker == 1;
  Surface().Show(kCompetingMM, shown);
  SetCheck(kCompetingMM, shown);
  m_bCompetingMM = shown;
}

void CBasketOrder::ShowTif(const std::string &tif) {
  plat::ControlSurface &s = Surface();
  m_strTif = tif;
  s.SetText(kTifDescription, GetTifEntryDescription(tif.c_str()));
  if (s.SelectString(kTif, tif) < 0)
    s.SetCurSel(kTif, 0);
}

// Runs at the opening and again on each Reload, so a template whose description is already listed
// is passed over. Two templates with the same description therefore share one row, and the first
// one found is used.
void CBasketOrder::FillTemplates() {
  plat::ControlSurface &s = Surface();
  for (const std::shared_ptr<const BasketTemplate> &basketTemplate : m_roles.market.Templates()) {
    if (!basketTemplate)
      continue;
    const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
      return !entry.basket && entry.text == basketTemplate->m_description;
    });
    if (listed)
      continue;
    // Entry i stands for row i of the combo: SelectCurrent and OnSelectBasket use a single index
    // for both. The two appends have to stay together and in the same order.
    m_entries.push_back({.text = basketTemplate->m_description, .basketTemplate = basketTemplate, .basket = nullptr});
    s.AddString(kBasketList, basketTemplate->m_description);
  }
}

void CBasketOrder::FillBaskets(bool onlyNew) {
  plat::ControlSurface &s = Surface();
  // A basket with no target yet is not done, whatever its percentage. Otherwise 99.6 percent ends
  // it, so one sent to 99.5 is still offered.
  const auto done = [](const Basket &basket) {
    return basket.Totals().targetQuantity != 0 && basket.GetPercentSent() >= kBasketTicketDonePercent;
  };
  for (Basket *basket : m_roles.market.Baskets()) {
    if (!basket || !basket->IsOriginatedHere() || basket->IsBackedOut())
      continue;
    std::string text;
    if (onlyNew) {
      // Judged on its figures as they stand; a basket listed already keeps
      // its one entry.
      text = BasketTicketEntryText(*basket);
      const bool listed = std::any_of(m_entries.begin(), m_entries.end(),
                                      [&](const Entry &entry) { return entry.text == text || entry.basket == basket; });
      if (done(*basket) || listed)
        continue;
      basket->UpdateSide();
      basket->Recalculate();
    } else {
      // At the opening the figures are brought up to date before they are judged, because both the
      // done test and the percentage in the entry text depend on them.
      basket->UpdateSide();
      basket->Recalculate();
      if (done(*basket))
        continue;
      text = BasketTicketEntryText(*basket);
    }
    // Keeps the basket alive while its row can be selected. ReleaseBaskets gives this reference
    // back.
    basket->AddRef();
    m_entries.push_back({.text = text, .basketTemplate = basket->GetTemplate(), .basket = basket});
    s.AddString(kBasketList, text);
  }
}

void CBasketOrder::SelectCurrent() {
  Basket *current = m_roles.market.CurrentBasket();
  const std::shared_ptr<const BasketTemplate> currentTemplate = m_roles.market.CurrentTemplate();
  int chosen = -1;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry &entry = m_entries[i];
    // The current basket wins over the current template. A template row is taken only while
    // nothing is chosen, but a matching basket row replaces it even when it comes later in the
    // list.
    if (entry.basket ? current && entry.basket == current
                     : chosen < 0 && currentTemplate && entry.basketTemplate == currentTemplate)
      chosen = static_cast<int>(i);
  }
  if (chosen < 0)
    return;
  if (Basket *basket = m_entries[static_cast<size_t>(chosen)].basket)
    m_strBranch = basket->GetBranch();
  Surface().SetCurSel(kBasketList, chosen);
  OnSelectBasket();
}

void CBasketOrder::SetUnitsControlsEnabled(bool on) {
  for (int id : {kUnits, kAdd1, kAdd5, kAdd10, kAdd50, kClearUnits})
    Surface().Enable(id, on);
}

// Disabling a side also unchecks it, because ReadSide looks at the check alone: a box left checked
// while disabled would still set the instruction.
void CBasketOrder::SetSides(bool buys, bool sells) {
  for (int id : kBasketTicketBuySides) {
    Surface().Enable(id, buys);
    if (!buys)
      SetCheck(id, false);
  }
  for (int id : kBasketTicketSellSides) {
    Surface().Enable(id, sells);
    if (!sells)
      SetCheck(id, false);
  }
}

// Drops the pointer and the mark but not the reference. A caller that has to release the basket
// must keep its own pointer to it before calling this.
void CBasketOrder::ForgetBasket() {
  m_pBasket = nullptr;
  m_sendHeld = false;
}

// Loads the selected entry into the ticket. A basket brings its id, units, branch and allowed
// sides; a template starts without a basket, and one is made when it is sent. The basket and
// template members have to be set before the calls at the end, which walk the template's lines for
// routes, locates and prices.
void CBasketOrder::OnSelectBasket() {
  plat::ControlSurface &s = Surface();
  const int at = s.GetCurSel(kBasketList);
  if (m_entries.empty() || at < 0 || static_cast<size_t>(at) >= m_entries.size())
    return;
  // A basket this ticket made at a refused dollar limit is given back when
  // the trader turns to another entry.
  if (m_sendHeld && m_pBasket) {
    Basket *held = m_pBasket;
    ForgetBasket();
    held->Release();
  }
  m_strBranch = m_roles.station.GetBranch();
  const Entry &entry = m_entries[static_cast<size_t>(at)];
  if (entry.basket) {
    Basket &basket = *entry.basket;
    m_pBasket = &basket;
    m_pBasketTemplate = basket.GetTemplate();
    s.SetText(kBasketText, fmt::sprintf("%-15s (%.2f%% prev. sent)", basket.GetName(), basket.GetPercentSent()));
    s.SetText(kPercentOfRemainder, "100");
    m_strBasketId = basket.GetBasketId();
    s.SetText(kBasketId, m_strBasketId);
    m_units.SetValue(basket.GetShares());
    m_strBranch = basket.GetBranch();
    // Units can be changed while nothing has been sent. After that the line targets are fixed, and
    // SendBasketOrder leaves them alone too.
    SetUnitsControlsEnabled(basket.GetShares() == 0 || basket.GetPercentSent() == 0);
    const bool benchmarks = basket.HasBenchmarks();
    s.Enable(kBenchmark, benchmarks);
    if (!benchmarks)
      SetCheck(kBenchmark, false);
    // A basket that already has a side can go on in the same direction only: 'B' and '-' leave the
    // buy boxes open, and '+', 'H', 'S' and 'X' the sell boxes. Any other code leaves both open.
    switch (basket.GetSideCode()) {
    case 'B':
    case '-':
      SetSides(true, false);
      break;
    case '+':
    case 'H':
    case 'S':
    case 'X':
      SetSides(false, true);
      break;
    default:
      SetSides(true, true);
      break;
    }
  } else {
    m_pBasketTemplate = entry.basketTemplate;
    m_pBasket = nullptr;
    s.SetText(kBasketText, m_pBasketTemplate ? m_pBasketTemplate->m_name : std::string());
    m_strBasketId = m_roles.station.StoredBasketId();
    s.SetText(kBasketId, m_strBasketId);
    SetSides(true, true);
    SetUnitsControlsEnabled(true);
    s.Enable(kBenchmark, false);
    SetCheck(kBenchmark, false);
  }
  if (m_pBasketTemplate) {
    // The customer named by the template replaces what stands in the account field, including an
    // account the trader typed before changing the entry.
    if (!m_pBasketTemplate->m_customer.empty())
      s.SetText(kAccount, m_pBasketTemplate->m_customer);
    if (Securities *securities = m_roles.market.GetSecurities())
      for (const BasketTemplateItem &item : m_pBasketTemplate->m_items)
        securities->FindOrAdd(item.symbol, "QEL", 1, false);
  }
  s.SetText(kBranch, m_strBranch);
  OnDestinationChange();
  UpdateLocated(s.GetText(kAccount));
  UpdateEstimatedCash();
}

void CBasketOrder::ReadSide() {
  m_strInstruction.clear();
  for (const BasketTicketSide &side : kBasketTicketSides)
    if (IsChecked(side.id)) {
      m_strInstruction = side.word;
      break;
    }
}

void CBasketOrder::OnSide() {
  ReadSide();
  // The button takes 0 for no side, 1 for a buy and 2 for a sell. "BUY MINUS" gives 1 and "SSHRT"
  // gives 2, by the first letter.
  m_sendButton.SetSide(m_strInstruction.empty() ? 0 : m_strInstruction[0] == 'B' ? 1 : 2);
  UpdateLocated(Surface().GetText(kAccount));
}

void CBasketOrder::ClearModifiers() {
  plat::ControlSurface &s = Surface();
  for (const BasketTicketBase &base : kBasketTicketLimitBases)
    SetCheck(base.id, false);
  for (int id : {kUp, kDown, kOnClose})
    SetCheck(id, false);
  s.SetText(kCents, "0");
  m_percent.SetValue(0);
}

// Reads the boxes without changing them, so the cash estimate can call it each second while the
// trader is still editing. The market boxes are asked first and win over a checked limit base.
std::string CBasketOrder::CheckedPriceBase() const {
  if (IsChecked(kMarket))
    return "MKT";
  if (IsChecked(kMarketOnClose))
    return "MKT CLO";
  for (const BasketTicketBase &base : kBasketTicketLimitBases)
    if (IsChecked(base.id))
      return base.base;
  return {};
}

// Besides reading the base, this enforces that a market price has no modifiers, by clearing the
// limit boxes, directions, cents and percent. Values wanted from those controls must have been
// read before this call.
void CBasketOrder::ReadPriceBase() {
  m_strPriceBase = CheckedPriceBase();
  if (m_strPriceBase == "MKT" || m_strPriceBase == "MKT CLO") {
    ClearModifiers();
  } else if (!m_strPriceBase.empty()) {
    SetCheck(kMarket, false);
    SetCheck(kMarketOnClose, false);
  }
}

void CBasketOrder::OnUpDown(int id) {
  // The click has toggled the box already.
  if (!IsChecked(id))
    return;
  SetCheck(id == kUp ? kDown : kUp, false);
  SetCheck(kMarket, false);
  SetCheck(kMarketOnClose, false);
}

// Cash, next day and seller's days exclude one another. Checking one box clears the other and
// empties the days.
void CBasketOrder::OnSettlement(int id) {
  if (!IsChecked(id))
    return;
  SetCheck(id == kCash ? kNextDay : kCash, false);
  Surface().SetText(kSellerDays, "");
}

void CBasketOrder::OnSellerDaysChange() {
  // Emptying the field, as OnSettlement does, has to stop here. Otherwise the settlement box that
  // was just checked would be cleared again.
  if (Surface().GetText(kSellerDays).empty())
    return;
  SetCheck(kCash, false);
  SetCheck(kNextDay, false);
}

void CBasketOrder::OnAddUnits(int32_t units) {
  if (units == 0) {
    m_units.SetValue(0);
    return;
  }
  const std::optional<int32_t> now = ReadUnits(true);
  if (!now)
    return;
  // The sum is made in double, so units near the 32-bit maximum do not overflow before the control
  // checks the value. With 12 in the field, adding 5 asks for 17.
  m_units.SetValueChecked(static_cast<double>(*now) + units);
}

void CBasketOrder::OnTifChange() {
  const int at = Surface().GetCurSel(kTif);
  const std::string tif = at >= 0 ? Surface().GetItemText(kTif, at) : std::string();
  m_strTif = tif;
  Surface().SetText(kTifDescription, GetTifEntryDescription(tif.c_str()));
}

// Decides whether the booth and no-route-away boxes are offered, by resolving the chosen route for
// each component until both answers are known. One eligible component is enough to show a box. A
// box that is hidden is unchecked as well, so it does not carry an old choice into a later route.
void CBasketOrder::OnDestinationChange() {
  plat::ControlSurface &s = Surface();
  if (!m_pBasketTemplate) {
    for (int id : {kBooth, kNoRouteAway}) {
      SetCheck(id, false);
      s.Show(id, false);
    }
    return;
  }
  const std::string route = TrimmedCopy(s.GetText(kDestination));
  bool booth = false;
  bool routeAway = false;
  for (const BasketTemplateItem &item : m_pBasketTemplate->m_items) {
    if (booth && routeAway)
      break;
    const std::string destination = m_roles.market.ResolveDestination(route, item.symbol, BasketTicketRouteUse::kList);
    if (m_settings.boothRouting && IsNyseOrAmexRoute(destination) && !BasketTicketIsGoodTill(m_strTif))
      booth = true;
    if (IsExchangeRoute(destination))
      routeAway = true;
  }
  if (routeAway) {
    s.Show(kNoRouteAway, true);
    if (m_settings.routeAwayByDefault)
      SetCheck(kNoRouteAway, true);
  } else {
    s.Show(kNoRouteAway, false);
    SetCheck(kNoRouteAway, false);
  }
  if (booth) {
    s.Show(kBooth, true);
    if (m_settings.defaultToBooth) {
      SetCheck(kBooth, true);
      // Validate refuses a ticket with both boxes checked, so the booth default takes precedence
      // over the route-away default set just above.
      SetCheck(kNoRouteAway, false);
    }
  } else {
    SetCheck(kBooth, false);
    s.Show(kBooth, false);
  }
}

// Shows the "located" box for short sales where a customer locates its own shares. It reads the
// side afresh, as callers may have changed the boxes just before.
void CBasketOrder::UpdateLocated(const std::string &accountText) {
  plat::ControlSurface &s = Surface();
  ReadSide();
  bool wanted = false;
  if (BasketTicketHas(m_strInstruction, "SSHRT")) {
    const std::string account = BasketTicketTrimRight(accountText);
    if (!account.empty()) {
      const std::optional<BasketOrderCustomer> record = m_roles.station.FindOrAddCustomer(account);
      wanted = record && record->selfLocate;
    }
    // With the default customer in the field, a component may go to an account of its own. One
    // such account that locates its own shares is enough to show the box.
    if (!wanted && m_pBasketTemplate && account == m_settings.defaultCustomer)
      for (const BasketTemplateItem &item : m_pBasketTemplate->m_items) {
        const std::optional<std::string> own = m_roles.station.DefaultCustomerOverride(item.symbol);
        if (!own || own->empty())
          continue;
        const std::optional<BasketOrderCustomer> record = m_roles.station.FindOrAddCustomer(*own);
        if (record && record->selfLocate) {
          wanted = true;
          break;
        }
      }
  }
  if (!wanted) {
    s.Show(kLocated, false);
    SetCheck(kLocated, false);
    return;
  }
  // A box already on show keeps the trader's choice. The default is applied only when it appears,
  // or each keystroke in the account field would set it again.
  if (s.IsVisible(kLocated))
    return;
  s.Show(kLocated, true);
  SetCheck(kLocated, m_settings.defaultToLocated);
}

void CBasketOrder::OnAccountKillFocus() {
  std::string account = Surface().GetText(kAccount);
  if (account.size() > kAccountLength)
    account.resize(kAccountLength);
  // Trimmed after the cut, because shortening the text can leave a blank at its new end.
  account = BasketTicketTrimRight(account);
  Surface().SetText(kAccount, account);
  if (!account.empty())
    m_roles.station.AddCustomerToLists(account);
}

// Copies the controls into the members that Ticket() later hands out. Boxes that can be hidden
// count only while visible. Units and percent of remainder are not read here; Validate and
// UpdateEstimatedCash read them separately, since they treat bad input differently.
void CBasketOrder::ReadControls() {
  ReadSide();
  m_bUp = IsChecked(kUp);
  m_bDown = IsChecked(kDown);
  m_bOnClose = IsChecked(kOnClose);
  m_badModifier = ReadModifiers();
  m_bAllOrNone = IsChecked(kAllOrNone);
  m_bDoNotReduce = IsChecked(kDoNotReduce);
  m_bTryToStop = IsChecked(kTryToStop);
  m_bCash = IsChecked(kCash);
  m_bNextDay = IsChecked(kNextDay);
  m_bIndexArb = IsChecked(kIndexArb);
  m_bConfirmEach = IsChecked(kConfirmEach);
  m_bCompetingMM = Surface().IsVisible(kCompetingMM) && IsChecked(kCompetingMM);
  m_bBooth = Surface().IsVisible(kBooth) && IsChecked(kBooth);
  m_bNoRouteAway = Surface().IsVisible(kNoRouteAway) && IsChecked(kNoRouteAway);
  m_bLocated = Surface().IsVisible(kLocated) && IsChecked(kLocated);
  m_strAccount = Surface().GetText(kAccount);
  m_strDestination = TrimmedCopy(Surface().GetText(kDestination));
}

// "1,250" reads as 1250 and "2.9" as 2. An empty field is 0, while text that is no number, or one
// above the 32-bit range, gives nothing, so callers can tell a blank from a mistake.
std::optional<int32_t> CBasketOrder::ReadUnits(bool log) {
  // The edit groups thousands; the fraction is dropped.
  std::string text;
  for (char c : TrimmedCopy(Surface().GetText(kUnits)))
    if (c != m_units.m_cThousandSep)
      text += c;
  if (text.empty())
    return 0;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, "basket units");
  // The range is tested before the conversion, because converting a double that does not fit into
  // an int32_t is undefined.
  if (read && std::trunc(*read) <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(std::trunc(*read));
  // The timer reads this field each second. Remembering the refused text keeps one bad entry from
  // being logged again on each tick.
  if (log && m_badNumberLogged != text) {
    m_badNumberLogged = text;
    BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder %s",
              read ? fmt::sprintf("basket units \"%s\" refused: out of range", text).c_str()
                   : read.error().Describe().c_str());
  }
  return std::nullopt;
}

// An empty field means the whole remainder. Values over 100 are passed on as read: Validate
// refuses them, and Estimate caps the shares.
std::optional<double> CBasketOrder::ReadPercentOfRemainder(bool log) {
  const std::string text = TrimmedCopy(Surface().GetText(kPercentOfRemainder));
  if (text.empty())
    return 100.0;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, "percent of remainder");
  if (read)
    return *read;
  if (log && m_badNumberLogged != text) {
    m_badNumberLogged = text;
    BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder %s", read.error().Describe().c_str());
  }
  return std::nullopt;
}

// Returns the id of the control that could not be read, or 0. Validate uses that id both to choose
// its message and to place the focus. On failure the cents and percent members keep their former
// values, so m_badModifier has to be looked at before they are used.
int CBasketOrder::ReadModifiers() {
  const std::string cents = TrimmedCopy(Surface().GetText(kCents));
  const dov::NumberOr<int32_t> readCents = dov::ReadQuantity32(cents.empty() ? "0" : cents, "modifier cents");
  std::string percent;
  for (char c : TrimmedCopy(Surface().GetText(kPercent)))
    if (c != m_percent.m_cThousandSep)
      percent += c;
  const dov::NumberOr<double> readPercent =
      dov::ReadNonNegativePrice(percent.empty() ? "0" : percent, "modifier percent");
  const std::string bad = !readCents     ? readCents.error().Describe()
                          : !readPercent ? readPercent.error().Describe()
                                         : "";
  if (!bad.empty() && m_badNumberLogged != bad) {
    m_badNumberLogged = bad;
    BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder %s", bad.c_str());
  }
  if (!readCents)
    return kCents;
  if (!readPercent)
    return kPercent;
  m_nCents = static_cast<uint32_t>(*readCents);
  m_dPercent = *readPercent;
  return 0;
}

// Returns false so that a check can show its message and end Validate in one statement. A focus of
// 0 leaves the focus where it is.
bool CBasketOrder::Refuse(const std::string &text, int focus) {
  MessageBox(text, "QEL", kBasketTicketErrorBox);
  if (focus != 0)
    Surface().SetFocus(focus);
  return false;
}

bool CBasketOrder::RefuseOwned(const std::string &text, int focus) {
  MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
  if (focus != 0)
    Surface().SetFocus(focus);
  return false;
}

bool CBasketOrder::AskYesNo(const std::string &text, bool noByDefault) {
  const uint32_t kind =
      plat::kMbYesNo | plat::kMbIconQuestion | (noByDefault ? static_cast<uint32_t>(plat::kMbDefButton2) : 0u);
  return MessageBox(text, "QEL", kind) == plat::kIdYes;
}

// Depends on m_nUnits having been read first. With 3 units, a template line of 200 comes to 600
// shares.
double CBasketOrder::LineShares(double templateQuantity) const {
  return static_cast<double>(m_nUnits) * templateQuantity;
}

// Runs the checks in turn and stops at the first refusal, storing the accepted values in the
// members as it goes. Some steps ask the trader or write a tidied text back into a control, so a
// refused ticket may already look slightly different. ReadControls must have run just before, for
// the modifiers and the destination.
bool CBasketOrder::Validate() {
  plat::ControlSurface &s = Surface();
  if (IsChecked(kBooth) && s.IsVisible(kBooth) && IsChecked(kNoRouteAway) && s.IsVisible(kNoRouteAway))
    return Refuse("You can't select both Booth and NoRouteAway.", 0);
  ReadSide();
  if (m_strInstruction.empty())
    return Refuse("Missing Instruction", 0);
  if (s.GetText(kBasketText).empty())
    return Refuse("Missing Basket", 0);

  const std::optional<int32_t> units = ReadUnits(true);
  // Unreadable units count as 0 here and are refused as a missing quantity.
  m_nUnits = units.value_or(0);
  m_settings = m_roles.station.Settings();
  if (m_nUnits <= 0)
    return Refuse("Missing Quantity", kUnits);
  if (m_roles.market.ResolveDestination(m_strDestination, "", BasketTicketRouteUse::kBasket).starts_with("MLMEX") &&
      m_nUnits > kBasketTicketMlmexMost)
    return RefuseOwned(fmt::sprintf("Exceed max quantity %d of route MLMEX.", kBasketTicketMlmexMost), kUnits);
  if (m_nUnits > m_settings.warnAboveQuantity) {
    if (m_settings.disallowAboveQuantity != 0) {
      const std::string text = fmt::sprintf("Your basket order exceeds your '%ld' quantity limit.  Basket not sent.",
                                            static_cast<long>(m_settings.warnAboveQuantity));
      BugOutLog(4, kBasketTicketSource, __LINE__, "%s", text.c_str());
      return RefuseOwned(text, kUnits);
    }
    // The question comes up for a basket of which nothing has been sent. Sending the rest of one
    // that is partly out does not ask about the same large quantity again.
    if ((!m_pBasket || m_pBasket->GetPercentSent() == 0) &&
        !AskYesNo(fmt::sprintf("Are you sure that you want to send '%ld' baskets?", static_cast<long>(m_nUnits)), true))
      return false;
  }

  const std::optional<double> percent = ReadPercentOfRemainder(true);
  if (!percent || *percent > 100)
    return Refuse("Invalid Percent.\nPercent must be less than or equal to 100.0%", kPercentOfRemainder);
  m_dPercentOfRemainder = *percent;

  m_strAccount = s.GetText(kAccount);
  if (m_strAccount.empty())
    return Refuse("Missing Customer", kAccount);
  if (m_strAccount.size() > kAccountLength)
    return Refuse("Maximum Customer length exceeded.", kAccount);
  if (!std::all_of(m_strAccount.begin(), m_strAccount.end(), BasketTicketAccountCharacter))
    return Refuse("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
                  kAccount);
  if (!m_roles.station.FindOrAddCustomer(m_strAccount))
    return Refuse("Customer not added.", kAccount);

  if (m_strTif.empty())
    return Refuse("Missing Time In Force", kTif);
  if (m_strTif == "GTC" && m_roles.station.IsAfterMarketClose())
    return Refuse("GTCs may not be entered or modified after market hours.", 0);
  if (m_strTif == "GTC" && !IsChecked(kDoNotReduce))
    return Refuse("GTC orders require DNR/DNI", kDoNotReduce);
  // The modifiers were read with the other values: choosing a market base
  // clears the controls, not what the trader had typed.
  ReadPriceBase();
  if (m_strPriceBase.empty())
    return Refuse("Missing Price", 0);

  const std::string sellerDays = TrimmedCopy(s.GetText(kSellerDays));
  if (!sellerDays.empty()) {
    // The days go into the order's instruction line: only a number.
    const dov::NumberOr<int32_t> days = dov::ReadQuantity32(sellerDays, "seller days");
    if (!days || *days < 1) {
      if (!days)
        BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder %s", days.error().Describe().c_str());
      return Refuse("Invalid Seller Days.", kSellerDays);
    }
  }
  // This only informs the trader; the send continues after the box is closed.
  if (IsChecked(kCash) || IsChecked(kNextDay) || !sellerDays.empty())
    MessageBox("This settlement is not \"Regular Way\".  You must call KTW to insure for proper delivery.", "QEL",
               kBasketTicketErrorBox);
  m_strSellerDays = sellerDays;

  if (m_roles.station.CanTradeAccount("")) {
    const std::string branch = TrimmedCopy(s.GetText(kBranch));
    if (branch.empty())
      return Refuse("Missing Branch", kBranch);
    if (branch.size() > 4)
      return Refuse("Maximum Branch length exceeded.", kBranch);
    if (!std::all_of(branch.begin(), branch.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
      return Refuse("Invalid Branch is entered.  Branch may only contain letters and numbers.", kBranch);
    m_strBranch = branch;
    s.SetText(kBranch, branch);
  }

  const std::string basketId = TrimmedCopy(s.GetText(kBasketId));
  if (basketId.empty())
    return Refuse("Invalid Basket ID.", kBasketId);
  if (!ValidateBasketId(basketId)) {
    s.SetFocus(kBasketId);
    return false;
  }
  m_strBasketId = basketId;
  s.SetText(kBasketId, basketId);

  if (m_badModifier != 0)
    return Refuse(m_badModifier == kCents ? "Invalid Cents." : "Invalid Percent.", m_badModifier);
  const bool market = BasketTicketHas(m_strPriceBase, "MKT");
  if (m_bDown && m_dPercent > 100)
    return Refuse("You cannot adjust the price down more than 100%", kPercent);
  if (m_nCents != 0 && m_dPercent > 0)
    return Refuse("You can't change BOTH by cents and percent", kCents);
  // An amount needs a direction and a limit base: 25 cents without Up or Down is refused, and so
  // is 25 cents up on a market order. The check below covers the reverse, a direction without an
  // amount.
  if (m_nCents != 0 || m_dPercent > 0) {
    if (!m_bUp && !m_bDown)
      return Refuse("Please select Up or Down.", 0);
    if (market)
      return Refuse(
          fmt::sprintf("You can't specify %s for %s orders", m_nCents != 0 ? "Cents" : "Percent", m_strPriceBase), 0);
  }
  if (m_nCents == 0 && m_dPercent == 0 && (m_bUp || m_bDown))
    return Refuse(fmt::sprintf("How Much %s?", m_bUp ? "Up" : "Down"), 0);
  if ((m_bUp || m_bDown) && market)
    return Refuse(fmt::sprintf("You can't specify %s for %s orders", m_bUp ? "Up" : "Down", m_strPriceBase), 0);
  if (m_bOnClose && market)
    return Refuse("You can't check 'On Close' for Market orders.  Select 'Market On Close' instead.", kOnClose);

  std::string extra = TrimmedCopy(s.GetText(kExtra));
  if (!extra.empty() && !ValidateCustomerExtra(extra, true, GetSafeHwnd())) {
    s.SetFocus(kExtra);
    return false;
  }
  // "Buy to Cover" has the same word as a plain buy, so the box itself is passed on to tell the
  // two apart.
  NormalizeInstructionText(extra, IsChecked(kBuyToCover));
  extra = TrimmedCopy(extra);
  // The text is written back to the field below, so a second attempt at the same ticket finds the
  // item there already. The word check keeps it from being added twice.
  if (m_pBasketTemplate && !m_pBasketTemplate->m_underlying.empty()) {
    const std::string item = "U-" + m_pBasketTemplate->m_underlying;
    if (!BasketTicketHasWord(extra, item))
      extra += " " + item;
  }
  m_strCustomerExtra = TrimmedCopy(extra);
  s.SetText(kExtra, m_strCustomerExtra);

  if (m_strDestination.empty())
    return Refuse("No route selected.", kDestination);

  // Cleared first so that a value from an earlier attempt does not remain when the field is now
  // empty, or is ignored because of an "OPG" time in force or a market-on-close price.
  m_strMaxShow.clear();
  const std::string maxShow = TrimmedCopy(s.GetText(kMaxShow));
  if (!maxShow.empty() && m_strTif != "OPG" && m_strPriceBase != "MKT CLO") {
    if (m_strDestination.starts_with("MASTER"))
      return RefuseOwned("MaxShow not allowed for MASTER orders", kMaxShow);
    // It goes among the order's customer-extra items: a whole number only.
    const dov::NumberOr<int32_t> show = dov::ReadQuantity32(maxShow, "MaxShow");
    if (!show || *show < 1) {
      if (!show)
        BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder %s", show.error().Describe().c_str());
      return RefuseOwned("Invalid MaxShow.", kMaxShow);
    }
    m_strMaxShow = std::to_string(*show);
  }
  return CheckEligibility();
}

// Last step of Validate: collects the symbols that the booth and no-route-away boxes would affect,
// refuses a checked box that affects none, and has the trader confirm the others. Both boxes are
// read again, since the trader's screen is what counts.
bool CBasketOrder::CheckEligibility() {
  plat::ControlSurface &s = Surface();
  m_bBooth = s.IsVisible(kBooth) && IsChecked(kBooth);
  m_bNoRouteAway = s.IsVisible(kNoRouteAway) && IsChecked(kNoRouteAway);
  std::vector<std::string> boothSymbols;
  std::vector<std::string> routeAwaySymbols;
  if (!m_pBasketTemplate) {
    // A missing template is logged and not refused at this point. Both symbol lists then stay
    // empty, so a checked box is refused below.
    BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder::Validate: pBasketTemplate==NULL");
  } else {
    for (const BasketTemplateItem &item : m_pBasketTemplate->m_items) {
      double committed = 0;
      if (m_pBasket)
        if (const BasketItem *line = m_pBasket->FindItem(item.symbol))
          committed = static_cast<double>(line->GetSentQuantity() - line->GetCancelledQuantity());
      // Shares still to go at the chosen percentage, rounded to the nearest whole. A line of 600
      // with 300 sent and 100 cancelled has 200 committed; 50% of the remaining 400 is 200, which
      // meets the booth's minimum of 100.
      const double shares = std::trunc((LineShares(item.quantity) - committed) * m_dPercentOfRemainder / 100 + 0.5);
      const std::string destination =
          m_roles.market.ResolveDestination(m_strDestination, item.symbol, BasketTicketRouteUse::kBasket);
      if (m_settings.boothRouting && m_bBooth && shares >= 100 && IsNyseOrAmexRoute(destination) &&
          !BasketTicketIsGoodTill(m_strTif))
        boothSymbols.push_back(item.symbol);
      if (m_bNoRouteAway && IsExchangeRoute(destination))
        routeAwaySymbols.push_back(item.symbol);
    }
  }
  if (m_bBooth && boothSymbols.empty())
    return RefuseOwned("There aren't any orders eligible for Booth routing.  Please deselect Booth routing or submit "
                       "eligible orders.",
                       0);
  if (m_bNoRouteAway && routeAwaySymbols.empty())
    return RefuseOwned("There aren't any orders eligible for NoRouteAway.  Please deselect NoRouteAway or submit "
                       "eligible orders.",
                       0);
  const auto join = [](const std::vector<std::string> &symbols) {
    std::string text;
    for (const std::string &symbol : symbols)
      text += (text.empty() ? "" : ", ") + symbol;
    return text;
  };
  if (m_bBooth && !AskYesNo("The following symbol(s) will be routed to the Booth:\n" + join(boothSymbols) +
                                "\n\nDo you wish to continue?",
                            false))
    return false;
  if (m_bNoRouteAway && !AskYesNo("The following symbol(s) will be marked NoRouteAway:\n\n" + join(routeAwaySymbols) +
                                      "\n\nDo you wish to continue?",
                                  false))
    return false;
  m_strBoothId.clear();
  m_strBoothFloor.clear();
  m_strBoothMessage.clear();
  // Asks until a booth id is given. "Yes" in the box below means cancelling, so it ends the send,
  // and "No" asks for the id again.
  while (m_bBooth) {
    m_strBoothId = m_roles.station.AskBoothRouting(m_strBoothFloor, m_strBoothMessage);
    if (!m_strBoothId.empty())
      break;
    if (AskYesNo("You must specify a Booth ID.  Cancel sending this basket order?", false))
      return false;
  }
  return true;
}

// Takes the ticket from reading to closing. A template becomes a basket only after the trader has
// confirmed, so a ticket refused in validation uses up no basket id. The dollar limit is checked
// last, because it needs the basket's recalculated value.
void CBasketOrder::SendBasketOrder() {
  // The message boxes below keep handling input while they are open, and Enter reaches this method
  // without the button. The flag therefore has to stop a second send, which the disabled button
  // alone would not do.
  if (m_sending) {
    BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder::SendBasketOrder() a send is still open: refused");
    return;
  }
  m_sending = true;
  Surface().Enable(kSend, false);
  // Restores the flag and the button on whichever return is taken. The surface is tested because
  // ending the dialog may already have taken it away.
  struct Done {
    CBasketOrder &ticket;
    ~Done() {
      ticket.m_sending = false;
      if (ticket.HasSurface())
        ticket.Surface().Enable(kSend, true);
    }
  } done{*this};

  ReadControls();
  if (m_roles.station.RefuseWithoutCreditServer("Tarv6 connection is down.  Basket NOT SENT."))
    return;
  if (!Validate())
    return;
  const std::string unitsText = dov::FormatPriceText(m_nUnits);
  plat::ControlSurface &s = Surface();
  if (m_settings.confirmBasket) {
    std::string question = m_strInstruction + " ";
    if (m_pBasket)
      question += dov::FormatMoney2(m_dPercentOfRemainder, false) + "% of Remainder of  ";
    else if (m_dPercentOfRemainder != 100)
      question += dov::FormatMoney2(m_dPercentOfRemainder, false) + "% of  ";
    question += unitsText + " " + s.GetText(kBasketText) + " @ " + m_strPriceBase;
    if (m_bUp)
      question += " Plus ";
    if (m_bDown)
      question += " Minus ";
    if (m_bUp || m_bDown) {
      if (m_dPercent > 0)
        question += dov::FormatMoney2(m_dPercent, false) + "%";
      if (m_nCents > 0)
        question += dov::FormatWholeNumber(m_nCents, false) + s.GetText(kCentsLabel);
    }
    if (m_bOnClose)
      question += " On Close ";
    question += "\n\nBasket ID " + m_strBasketId + "\n\nDo you wish to continue?";
    if (!AskYesNo(question, false))
      return;
  }

  if (!m_pBasket) {
    Basket *made = m_roles.market.CreateFromTemplate(m_pBasketTemplate, m_strBranch, m_nUnits);
    if (!made || made->GetBasketId().empty()) {
      BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder::SendBasketOrder() no basket made of '%s'",
                m_pBasketTemplate ? m_pBasketTemplate->m_name.c_str() : "");
      Refuse("No basket identifier is left for today.  Basket NOT SENT.", 0);
      return;
    }
    // The collection's reference is the send's until the basket goes out.
    m_pBasket = made;
    m_sendHeld = true;
    made->SetAnalysisOnly(true);
    // The collection assigns the id, which may differ from the one in the field, so the field is
    // corrected and the trader told which id goes out.
    if (made->GetBasketId() != m_strBasketId) {
      m_strBasketId = made->GetBasketId();
      s.SetText(kBasketId, m_strBasketId);
      MessageBox("Basket will be sent with identifier '" + m_strBasketId + "'", "QEL",
                 plat::kMbOk | plat::kMbIconWarning);
    }
  }
  // A separate reference to the basket, because ForgetBasket clears m_pBasket further down while
  // the basket is still needed.
  Basket &basket = *m_pBasket;
  // Changed units rescale the line targets only while nothing has been sent. Lines the template
  // does not know keep their targets.
  const bool unsent = basket.Totals().targetQuantity == 0 || basket.GetPercentSent() == 0;
  if (basket.GetShares() != m_nUnits && unsent && m_pBasketTemplate) {
    basket.SetShares(m_nUnits);
    for (const auto &[symbol, line] : basket.Items())
      if (const BasketTemplateItem *item = m_pBasketTemplate->FindItem(symbol))
        line->SetTargetQuantity(LineShares(item->quantity));
  }
  basket.SetSideCode(ParseBasketSideWord(m_strInstruction));
  basket.SetCustomer(m_strAccount);
  basket.SetOriginatedHere(true);
  // A listed basket gets a reference for the send, next to that of its list entry. Without it,
  // ReleaseBaskets at the end could free the basket that Ticket() hands out. A basket just made is
  // marked as held already.
  if (!m_sendHeld) {
    basket.AddRef();
    m_sendHeld = true;
  }
  // A bench file that cannot be written is logged and does not stop the send.
  if (const int error = basket.SaveBenchFile(); error != 0)
    BugOutLog(1, kBasketTicketSource, __LINE__, "CBasketOrder::SendBasketOrder() bench file of '%s' not written (%d)",
              basket.GetName().c_str(), error);
  basket.Recalculate();

  const double last = basket.Totals().lastValue;
  // The part already sent is taken off once it exceeds 1 percent. With a value of 200,000, 100
  // percent asked and 25 percent sent, the amount is 200,000 - 50,000 = 150,000.
  double amount = m_dPercentOfRemainder / 100 * last;
  if (basket.Totals().targetQuantity != 0 && basket.GetPercentSent() > 1)
    amount -= basket.GetPercentSent() / 100 * last;
  // A negative setting counts as a limit of 0, so a positive amount is then over it.
  const double limit = std::max(0.0, m_settings.basketDollarLimit);
  // An amount that is no number is over any limit.
  if (!std::isfinite(amount) || amount > limit) {
    const std::string money = std::isfinite(amount) ? dov::FormatMoney2(amount, false) : "?";
    // After this refusal the basket stays held, and another attempt uses the same one. Selecting
    // another entry or cancelling the ticket gives it back.
    if (m_settings.disallowAboveLimit) {
      const std::string text =
          fmt::sprintf("Your basket order for $%s exceeds your dollar limit.  Basket not sent.", money);
      BugOutLog(4, kBasketTicketSource, __LINE__, "%s", text.c_str());
      Refuse(text, 0);
      return;
    }
    const std::string text =
        fmt::sprintf("Your basket order for $%s exceeds your dollar limit.\nDo you still want to send it?", money);
    BugOutLog(4, kBasketTicketSource, __LINE__, "%s", text.c_str());
    if (!AskYesNo(text, false)) {
      // Read before the release, when the count still includes the send's reference. If that is
      // the last one, the basket goes with it, so the ticket has to forget it and clear its fields
      // first. A listed basket survives through its entry and stays selected.
      const bool lastReference = basket.GetRefCount() <= 1;
      m_sendHeld = false;
      if (lastReference) {
        ForgetBasket();
        s.SetText(kBasketId, "");
        m_strBasketId.clear();
        s.SetCurSel(kBasketList, -1);
        s.SetText(kBasketText, "");
      }
      basket.Release();
      return;
    }
  }
  // The list's references go, but the send's stays with the basket that Ticket() returns.
  ReleaseBaskets();
  EndDialog(plat::kIdOk);
}

// Copies the members as the last send left them. The result tells whether the dialog ended with
// OK; the basket is a plain pointer, to which the reference taken by the send still belongs.
BasketOrderTicket CBasketOrder::Ticket() const {
  BasketOrderTicket t;
  t.result = Result();
  t.basket = m_pBasket;
  t.account = m_strAccount;
  t.side = m_strInstruction;
  t.priceBasis = m_strPriceBase;
  t.percentOfRemainder = m_dPercentOfRemainder;
  t.units = m_nUnits;
  t.up = m_bUp;
  t.down = m_bDown;
  t.cents = static_cast<int>(m_nCents);
  t.percent = m_dPercent;
  t.onClose = m_bOnClose;
  t.destination = m_strDestination;
  t.basketId = m_strBasketId;
  t.branch = m_strBranch;
  t.description = m_strCustomerExtra;
  t.timeInForce = m_strTif;
  t.allOrNone = m_bAllOrNone;
  t.doNotReduceIncrease = m_bDoNotReduce;
  t.cash = m_bCash;
  t.nextDay = m_bNextDay;
  t.tryToStop = m_bTryToStop;
  t.sellerDays = m_strSellerDays;
  t.maxShow = m_strMaxShow;
  t.confirmEach = m_bConfirmEach;
  t.indexArbitrage = m_bIndexArb;
  t.competingMarketMaker = m_bCompetingMM;
  t.booth = m_bBooth;
  t.boothId = m_strBoothId;
  t.boothExchange = m_strBoothFloor;
  t.boothMessage = m_strBoothMessage;
  t.noRouteAway = m_bNoRouteAway;
  t.located = m_bLocated;
  return t;
}

void CBasketOrder::ReleaseBaskets() {
  for (Entry &entry : m_entries)
    if (Basket *basket = std::exchange(entry.basket, nullptr))
      basket->Release();
}

void CBasketOrder::GiveBack() {
  // A basket made by a send the dollar limit refused was never sent: its
  // id goes back.
  if (m_sendHeld && m_pBasket) {
    Basket *held = m_pBasket;
    ForgetBasket();
    held->Release();
  }
  ReleaseBaskets();
}

void CBasketOrder::OnCancel() {
  // The timer goes first, since its estimate reads the basket that GiveBack may release.
  KillTimer(kTimer);
  GiveBack();
  CDialogModel::OnCancel();
}

void CBasketOrder::OnTimer(uintptr_t id) {
  if (id == kTimer)
    UpdateEstimatedCash();
}

bool CBasketOrder::PreTranslateMessage(const plat::KeyMessage &message) {
  // Enter sends from whichever control has the focus, and the key is then used up, so the dialog's
  // own handling of it does not follow.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn) {
    SendBasketOrder();
    return true;
  }
  return CDialogModel::PreTranslateMessage(message);
}

// Puts a ticket that stayed open back to its starting state, and adds new templates and baskets to
// the rows it has. Setting boxes from code runs no handlers, so the side, the price base and the
// route are read again by explicit calls.
void CBasketOrder::Reload() {
  plat::ControlSurface &s = Surface();
  for (const BasketTicketSide &side : kBasketTicketSides)
    SetCheck(side.id, false);
  OnSide();
  m_units.SetValue(0);
  s.SetText(kPercentOfRemainder, "100");
  m_dPercentOfRemainder = 100;
  SetCheck(kMarket, false);
  SetCheck(kMarketOnClose, false);
  ClearModifiers();
  ReadPriceBase();
  for (int id : {kAllOrNone, kDoNotReduce, kTryToStop, kCash, kNextDay})
    SetCheck(id, false);
  m_bAllOrNone = m_bDoNotReduce = m_bTryToStop = m_bCash = m_bNextDay = false;
  s.SetText(kSellerDays, "");
  m_settings = m_roles.station.Settings();
  SetupCompetingMM();
  m_bIndexArb = m_settings.indexArb;
  SetCheck(kIndexArb, m_bIndexArb);
  m_strAccount = m_settings.defaultCustomer;
  s.SetText(kAccount, m_strAccount);
  s.SetText(kExtra, "");
  ShowTif("DAY");
  s.SetCurSel(kTif, 0);
  m_strBranch = m_roles.station.GetBranch();
  FillTemplates();
  if (m_settings.numberOfPreviousDaysToShow >= 0)
    FillBaskets(true);
  SelectCurrent();
  s.SetText(kBranch, m_strBranch);
  if (s.SelectString(kDestination, "DEFAULT") >= 0)
    OnDestinationChange();
}

// Adds up what the basket would cost or bring in, buys negative and sells positive. A line without
// a security or a price marks the estimate as missing, and the loop goes on, so the sum must not
// be shown when that mark is set.
BasketCashEstimate CBasketOrder::Estimate(const std::string &priceBase) {
  BasketCashEstimate estimate;
  const std::shared_ptr<const BasketTemplate> basketTemplate = m_pBasket ? m_pBasket->GetTemplate() : [&] {
    const int at = Surface().GetCurSel(kBasketList);
    return at >= 0 && static_cast<size_t>(at) < m_entries.size() ? m_entries[static_cast<size_t>(at)].basketTemplate
                                                                 : nullptr;
  }();
  // At most one of these two adjusts the price. Down 2 percent gives a factor of 0.98 and no
  // offset; up 25 cents gives an offset of 0.25 and a factor of 1. Without a direction neither
  // applies.
  const double factor = (m_bUp || m_bDown) && m_dPercent != 0 ? 1 + (m_bDown ? -m_dPercent : m_dPercent) / 100 : 1;
  const double offset = (m_bUp || m_bDown) && m_dPercent == 0 ? (m_bDown ? -1.0 : 1.0) * m_nCents / 100 : 0;
  const char letter = BasketPriceLetter(priceBase, BasketBasisKind::kSend);
  if (!basketTemplate || letter == 0 || m_strInstruction.empty()) {
    estimate.missing = true;
    return estimate;
  }
  const bool buy = m_strInstruction[0] == 'B';
  Securities *securities = m_roles.market.GetSecurities();
  std::map<std::string, double> rates;
  double sum = 0;
  for (const BasketTemplateItem &item : basketTemplate->m_items) {
    double shares = 0;
    const BasketItem *line = m_pBasket ? m_pBasket->FindItem(item.symbol) : nullptr;
    if (m_pBasket) {
      if (!line)
        continue;
      const double remaining =
          line->GetTargetQuantity() - static_cast<double>(line->GetSentQuantity() - line->GetCancelledQuantity());
      // The second term caps the shares at what is left, because the field may hold more than 100
      // percent before Validate has seen it: with 250 left, 50% gives 125, and 120% gives 250
      // instead of 300.
      shares = std::min(std::trunc(remaining * m_dPercentOfRemainder / 100 + 0.5), std::trunc(remaining + 0.5));
    } else {
      shares = std::trunc(m_dPercentOfRemainder / 100 * LineShares(item.quantity) + 0.5);
    }
    // Written as a negated comparison so that a share count that is no number is skipped as well.
    if (!(shares >= 1))
      continue;
    Security *security = securities ? securities->FindOrAdd(item.symbol, "QEL", 0, false) : nullptr;
    if (!security) {
      estimate.missing = true;
      continue;
    }
    std::string currency = TrimmedCopy(security->GetCurrency());
    if (currency.empty())
      currency = "USD";
    auto rate = rates.find(currency);
    // Rates are kept per currency for the length of one estimate. A rate of 0 is asked for again
    // with the next line, and the new answer has to replace the old one, which a plain insert
    // would not do.
    if (rate == rates.end() || rate->second == 0)
      rate = rates.insert_or_assign(currency, m_roles.market.CurrencyRate(currency, "USD")).first;
    const double price =
        letter == 'H' ? (line ? line->GetBenchmarkPrice() : 0) : BasketTicketQuote(*security, letter, buy);
    if (!std::isfinite(price) || price <= 0) {
      estimate.missing = true;
      continue;
    }
    // The cents are added before the percentage applies. Buying 100 shares at 20 with 25 cents up,
    // in dollars, adds -2,025.
    sum += (price + offset) * factor * (buy ? -shares : shares) * rate->second;
  }
  // The sum so far is in dollars and is converted once, at the end, into the station's base
  // currency, with dollars standing in when none is named.
  const std::string base = TrimmedCopy(m_roles.market.BaseCurrency());
  estimate.sum = sum * m_roles.market.CurrencyRate("USD", base.empty() ? "USD" : base);
  if (!std::isfinite(estimate.sum))
    estimate.missing = true;
  return estimate;
}

// Called on each timer tick and when an entry is selected, so it must not disturb what the trader
// is typing: it reads the controls and writes the estimate text alone.
void CBasketOrder::UpdateEstimatedCash() {
  plat::ControlSurface &s = Surface();
  ReadControls();
  const std::optional<int32_t> units = ReadUnits(true);
  m_nUnits = units.value_or(0);
  // An unreadable percentage counts as 100 for the estimate, whereas Validate refuses it.
  m_dPercentOfRemainder = ReadPercentOfRemainder(true).value_or(100);
  const std::string base = CheckedPriceBase();
  const std::shared_ptr<const BasketTemplate> chosen = m_pBasket ? m_pBasket->GetTemplate() : m_pBasketTemplate;
  // An unfinished ticket shows nothing at all. "Missing Data" is kept for one that could be priced
  // but lacks a quote, a security or a usable rate.
  if (!chosen || base.empty() || m_strInstruction.empty() || m_badModifier != 0) {
    s.SetText(kEstimatedCash, "");
    return;
  }
  const BasketCashEstimate estimate = Estimate(base);
  s.SetText(kEstimatedCash, estimate.missing ? "Est Cash: (Missing Data)"
                                             : "Est Cash: " + dov::FormatDecimal(estimate.sum, 2, true, false));
}

} // namespace qel
