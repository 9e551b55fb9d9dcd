/*
 * Runs the ticket that books a stock trade: it lays out the dialog, keeps the dependent controls
 * in step while the trader edits, checks the order and turns it into a record and a request. The
 * constructor ties controls to handlers and OnInitDialog fills the lists. ValidateOrder then
 * copies cleaned field values into members, and SendOrder builds the record from them, so a send
 * needs a successful validation just before it. The quote subscription is tracked in
 * m_boundSymbol, which is empty when nothing is bound.
 */
#include "app/orders/windows/OrderOnTheStreet.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/Validators.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/windows/TypedRouterText.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kStockStreetSource = "OrderOnTheStreet.cpp";
// Posted by the bound security on every change of its quote.
constexpr uint32_t kStockStreetSecurityChanged = 0x802A;

// Matches anywhere in the text, so a side of "SSHRT EXEMPT" also counts as "SSHRT".
bool StockStreetContains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Cuts a list at its bars, drops trailing blanks from each piece and leaves out empty pieces: "USD
// |CAD||" gives "USD" and "CAD". Leading blanks stay.
std::vector<std::string> StockStreetSplit(std::string_view list) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // The test is <= so that the text after a final bar gets its pass too. start then becomes size +
  // 1, which ends the loop, and substr is never called beyond the end.
  while (start <= list.size()) {
    size_t bar = list.find('|', start);
    if (bar == std::string_view::npos)
      bar = list.size();
    std::string piece(list.substr(start, bar - start));
    while (!piece.empty() && piece.back() == ' ')
      piece.pop_back();
    if (!piece.empty())
      pieces.push_back(piece);
    start = bar + 1;
  }
  return pieces;
}

// Puts a blank between items but none before the first, so the result can be extended repeatedly.
void StockStreetAppendItem(std::string &text, const std::string &item) {
  if (!text.empty())
    text += ' ';
  text += item;
}

} // namespace

// Keeps the codes in order of use, latest last. A code already in the list moves to the end
// instead of taking a second place: "A|B|C" with "A" becomes "B|C|A".
std::string AddUserLocate(std::string_view list, const std::string &code) {
  std::vector<std::string> codes = StockStreetSplit(list);
  std::erase(codes, code);
  codes.push_back(code);
  // The front holds the code unused for longest, so a full list of ten that gains a new code loses
  // its first.
  while (codes.size() > 10)
    codes.erase(codes.begin());
  std::string joined;
  for (const std::string &entry : codes) {
    if (!joined.empty())
      joined += '|';
    joined += entry;
  }
  return joined;
}

// The layout is built on the first call and kept for the life of the program, so the returned
// reference stays valid for every ticket.
const plat::DialogTemplate &COrderOnTheStreet::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kCaption;
    t.cx = 372;
    t.cy = 262;
    // A control with kCsGroup starts a new radio group and ends the one before it. Located carries
    // the flag for that reason, as does Not Held after the price choices. The locate controls
    // start hidden and are shown by OnInitDialog, UpdateLocatedControls or OnLocated.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Instruction ", 6, 4, 96, 104),
        Ctl(kBuy, ControlKind::kRadio, "Buy", 12, 16, 80, 10, plat::kCsGroup),
        Ctl(kBuyToCover, ControlKind::kRadio, "Buy to Cover", 12, 28, 80, 10),
        Ctl(kSell, ControlKind::kRadio, "Sell", 12, 40, 80, 10),
        Ctl(kSellShort, ControlKind::kRadio, "Sell Short", 12, 52, 50, 10),
        Ctl(kSellShortExempt, ControlKind::kRadio, "Sell Short Exempt", 12, 64, 84, 10),
        Ctl(kLocated, ControlKind::kCheck, "Located", 62, 52, 38, 10, plat::kCsHidden | plat::kCsGroup),
        Ctl(kLocateLabel, ControlKind::kStatic, "Locate Code:", 12, 78, 80, 8, plat::kCsHidden),
        Ctl(kLocateCode, ControlKind::kCombo, "", 12, 88, 84, 80,
            kEditStyle | plat::kCsSorted | plat::kCsUpper | plat::kCsHidden | plat::kCsVScroll),
        Ctl(-1, ControlKind::kGroup, "Quantity", 108, 4, 80, 30),
        Ctl(kQuantity, ControlKind::kEdit, "", 114, 16, 58, 12, kEditStyle | plat::kCsRight),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 172, 16, 10, 12),
        Ctl(-1, ControlKind::kGroup, "Stock", 108, 36, 80, 72),
        Ctl(kSymbol, ControlKind::kEdit, "", 114, 48, 68, 12, kEditStyle | plat::kCsUpper),
        Ctl(kRecentSymbols, ControlKind::kListBox, "", 114, 62, 68, 42, plat::kCsBorder | plat::kCsVScroll),
        Ctl(-1, ControlKind::kGroup, "Price", 194, 4, 172, 104),
        Ctl(kPrice, ControlKind::kEdit, "", 200, 16, 70, 12, kEditStyle | plat::kCsRight, 15),
        plat::UpDownCtl(kPriceSpin, kPrice, 270, 16, 10, 12),
    };
    // The ids given here must match the ones OnInitDialog hands to AttachSharedControls; a step
    // added to one list belongs in the other.
    AddPriceKeys(t.controls, 200, 32,
                 {{kStep001, "0.01"},
                  {kStep005, "0.05"},
                  {kStep010, "0.10"},
                  {kStep015, "0.15"},
                  {kStep020, "0.20"},
                  {kStep025, "0.25"},
                  {kStep050, "0.50"},
                  {kStep075, "0.75"}});
    t.controls.insert(
        t.controls.end(),
        {
            Ctl(kMarket, ControlKind::kRadio, "Market", 312, 16, 52, 10, plat::kCsGroup),
            Ctl(kMarketOnClose, ControlKind::kRadio, "Market on Close", 312, 30, 52, 18),
            Ctl(kPriceAsEntered, ControlKind::kRadio, "Price as Entered", 312, 50, 52, 18),
            Ctl(kNotHeld, ControlKind::kCheck, "Not Held", 200, 94, 50, 10, plat::kCsGroup),
            Ctl(kAdditionalInstructions, ControlKind::kCheck, "Additional Instructions", 254, 94, 100, 10),
        });
    AddRouting(t.controls, 6, 112, 74, 124, kBranchLabel);
    t.controls.insert(
        t.controls.end(),
        {
            Ctl(-1, ControlKind::kStatic, "Currency :", 12, 172, 64, 8),
            Ctl(kCurrency, ControlKind::kCombo, "", 80, 170, 40, 80, kEditStyle | plat::kCsUpper | plat::kCsVScroll),
            Ctl(kCash, ControlKind::kCheck, "Cash", 194, 114, 40, 10),
            Ctl(kNextDay, ControlKind::kCheck, "Next Day", 194, 126, 44, 10),
            Ctl(-1, ControlKind::kStatic, "Seller", 242, 114, 30, 8),
            Ctl(kSeller, ControlKind::kEdit, "", 242, 124, 30, 12, kEditStyle | plat::kCsRight, 5),
            Ctl(kTif, ControlKind::kDropList, "", 280, 114, 40, 80, plat::kCsVScroll),
            Ctl(kTifDescription, ControlKind::kStatic, "", 280, 130, 86, 8),
            Ctl(-1, ControlKind::kStatic, "Account", 194, 144, 40, 8),
            Ctl(kAccount, ControlKind::kCombo, "", 194, 154, 80, 80,
                kEditStyle | plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll, 20),
            Ctl(kRisklessPrincipal, ControlKind::kCheck, "Riskless Principal", 280, 156, 80, 10),
            Ctl(kExtraLabel, ControlKind::kStatic, "Descr.", 194, 172, 40, 8),
            Ctl(kExtra, ControlKind::kEdit, "", 194, 182, 80, 12, kEditStyle | plat::kCsUpper, 32),
            Ctl(-1, ControlKind::kStatic, "Mark up / Mark down", 280, 172, 80, 8),
            Ctl(kMarkup, ControlKind::kEdit, "", 280, 182, 60, 12, kEditStyle | plat::kCsRight | plat::kCsDisabled),
            plat::UpDownCtl(kMarkupSpin, kMarkup, 340, 182, 10, 12, plat::kCsDisabled),
        });
    AddSendButtons(t.controls, 6, 200, 240);
    return t;
  }();
  return tmpl;
}

// Handlers are registered here but act on a live surface, so none of them does work until the
// dialog exists.
COrderOnTheStreet::COrderOnTheStreet(plat::WindowServices &services, const StreetBookingRoles &view)
    : CStreetBookingTicket(services, Template(), view, kTifList, "COrderOnTheStreet"), m_priceSpin(services),
      m_markupEdit(services), m_markupSpin(services) {
  OnCommand(kBuy, [this] { OnSide(kBuy, "BUY", 'B'); });
  // Buy to Cover stores the same side word as Buy. The difference survives only in the radio
  // button, which ValidateOrder reads again for the instruction text.
  OnCommand(kBuyToCover, [this] { OnSide(kBuyToCover, "BUY", 'B'); });
  OnCommand(kSell, [this] { OnSide(kSell, "SL", 'S'); });
  OnCommand(kSellShort, [this] { OnSide(kSellShort, "SSHRT", 'S'); });
  OnCommand(kSellShortExempt, [this] { OnSide(kSellShortExempt, "SSHRT EXEMPT", 'S'); });
  OnCommand(kMarket, [this] { OnPriceWord("MKT"); });
  OnCommand(kMarketOnClose, [this] { OnPriceWord("MKT CLO"); });
  OnCommand(kPriceAsEntered, [this] { OnPriceWord(""); });
  OnCommand(kClear, [this] { OnClearPrice(); });
  OnCommand(kCash, [this] { OnSettlement(kCash, kNextDay); });
  OnCommand(kNextDay, [this] { OnSettlement(kNextDay, kCash); });
  OnCommand(
      kSeller, [this] { OnSellerChanged(); }, plat::kEnChange);
  OnCommand(
      kTif, [this] { OnTifChanged(); }, plat::kCbnSelChange);
  OnCommand(
      kRecentSymbols, [this] { OnRecentSymbol(); }, plat::kCbnSelChange);
  OnCommand(
      kSymbol, [this] { OnSymbolLeft(); }, plat::kEnKillFocus);
  // The account combo reports three events: a pick from the list, typing, and loss of focus. They
  // are kept apart because a pick is announced before the edit text has changed.
  OnCommand(
      kAccount, [this] { OnAccountChosen(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountEdited(); }, plat::kCbnEditChange);
  OnCommand(
      kAccount, [this] { OnAccountLeft(); }, plat::kCbnKillFocus);
  OnCommand(kRisklessPrincipal, [this] { OnRiskless(); });
  OnCommand(kLocated, [this] { OnLocated(); });
  OnCommand(kSend, [this] { OnButtonSend(); });
  // Being posted, this message can arrive after the ticket has let go of the security;
  // OnSecurityChanged tests for that.
  OnMessage(kStockStreetSecurityChanged, [this](plat::WParam, plat::LParam) {
    OnSecurityChanged();
    return plat::LResult{0};
  });
}

COrderOnTheStreet::~COrderOnTheStreet() = default;

// Attaches the child controls, runs the dialog model's own start, then fills the fields. The side
// is left empty on purpose of the check in ValidateOrder, which refuses until a side button has
// been clicked.
bool COrderOnTheStreet::OnInitDialog() {
  m_priceSpin.Attach(*this, kPriceSpin);
  m_markupEdit.Attach(*this, kMarkup);
  m_markupSpin.Attach(*this, kMarkupSpin);
  AttachSharedControls({kStep001, kStep005, kStep010, kStep015, kStep020, kStep025, kStep050, kStep075});
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();

  // 1: the title, the side and the price choice.
  m_strTitle = s.GetTitle();
  m_strSide.clear();
  s.SetCheck(kPriceAsEntered, plat::kBstChecked);

  // 2-3: the locate box and the customer-extra field.
  m_printToAct = m_view.settings.PrintToAct();
  s.Show(kLocateLabel, m_printToAct);
  s.Show(kLocateCode, m_printToAct);
  if (m_printToAct)
    FillLocateCodes();
  // 4: the branch.
  ShowExtraAndBranch(kBranchLabel);

  // 5: the currencies, none chosen.
  s.ResetContent(kCurrency);
  // The blank entry makes index 0 mean "no currency"; SetSecurity and OnSecurityChanged both rely
  // on that position.
  s.AddString(kCurrency, "");
  std::vector<std::string> currencies = StockStreetSplit(m_view.settings.CurrencyList());
  // USD and GBX are offered even when the settings omit them, and are not listed twice when the
  // settings have them.
  for (const char *extra : {"USD", "GBX"})
    if (std::find(currencies.begin(), currencies.end(), extra) == currencies.end())
      currencies.push_back(extra);
  for (const std::string &currency : currencies)
    s.AddString(kCurrency, currency);

  // 7: the time in force.
  s.SelectString(kTif, m_strTif);
  s.SetText(kTifDescription, GetTifEntryDescription(m_strTif.c_str()));

  // 8: the recent symbols and the accounts.
  FillRecentSymbolsAndAccounts();
  // The default is put in without setting m_bAccountSetByUser, so a symbol may still bring its own
  // account.
  m_strAccount = m_view.trader.DefaultCustomer();
  s.SetText(kAccount, m_strAccount);

  // 9: the markup follows "Riskless Principal" (unchecked).
  s.SetText(kMarkup, "");
  s.Enable(kMarkup, false);
  s.Enable(kMarkupSpin, false);

  // 10-11: the caption and the broker lists, the first of each chosen.
  FillCaptionAndBrokers(kCaption);
  return true;
}

// May be called before the window exists, in which case only the member is set. It does not
// subscribe to the security; SetSecurity does that.
void COrderOnTheStreet::CopySymbol(const std::string &symbol) {
  m_strSymbol = symbol;
  if (HasSurface())
    Surface().SetText(kSymbol, symbol);
}

// Clears the list first, because OnLocated calls this again each time the field reappears and the
// codes would otherwise pile up.
void COrderOnTheStreet::FillLocateCodes() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kLocateCode);
  for (const std::string &code : StockStreetSplit(m_view.settings.UserLocates()))
    s.AddString(kLocateCode, code);
}

// The side word and the price control's letter are set together. The located controls follow
// because they depend on the side being a short sale.
void COrderOnTheStreet::OnSide(int id, const char *side, char priceSide) {
  TakeSide(id, side);
  m_price.m_cSide = priceSide;
  UpdateLocatedControls(false);
}

// The words passed in are already in the form NormalizePriceText returns, so "MKT CLO" comes
// through validation unchanged. An empty word clears the field for typing.
void COrderOnTheStreet::OnPriceWord(const char *text) {
  m_strPrice = text;
  Surface().SetText(kPrice, m_strPrice);
}

void COrderOnTheStreet::OnClearPrice() {
  plat::ControlSurface &s = Surface();
  m_strPrice.clear();
  s.SetText(kPrice, "");
  // Setting a check from code does not clear the other buttons of the group, so each of the three
  // is set here.
  s.SetCheck(kMarket, plat::kBstUnchecked);
  s.SetCheck(kMarketOnClose, plat::kBstUnchecked);
  s.SetCheck(kPriceAsEntered, plat::kBstChecked);
}

// The two boxes toggle themselves on a click; choosing one settles on it
// alone and drops the seller's days.
void COrderOnTheStreet::OnSettlement(int id, int other) {
  plat::ControlSurface &s = Surface();
  // A click that unchecks the box ends here and leaves the other settlement fields as they are.
  if (!Checked(id))
    return;
  s.SetCheck(other, plat::kBstUnchecked);
  // Clearing the field can raise its change event. OnSellerChanged returns on empty text, so the
  // box just chosen keeps its check.
  s.SetText(kSeller, "");
}

void COrderOnTheStreet::OnSellerChanged() {
  plat::ControlSurface &s = Surface();
  if (s.GetText(kSeller).empty())
    return;
  s.SetCheck(kCash, plat::kBstUnchecked);
  s.SetCheck(kNextDay, plat::kBstUnchecked);
}

// Does for a picked symbol what OnSymbolLeft does for a typed one. The account is settled before
// the located controls are updated, because they depend on which account is shown.
void COrderOnTheStreet::OnRecentSymbol() {
  const std::optional<std::string> symbol = ChosenRecentSymbol();
  if (!symbol)
    return;
  m_strSymbol = *symbol;
  Surface().SetText(kSymbol, *symbol);
  SetSecurity(*symbol);
  ApplyDefaultAccount(m_strSymbol, false);
  UpdateLocatedControls(false);
}

void COrderOnTheStreet::OnSymbolLeft() {
  // An emptied field goes through the same steps: SetSecurity then drops the old subscription and
  // binds nothing.
  m_strSymbol = TrimStreetText(Surface().GetText(kSymbol));
  SetSecurity(m_strSymbol);
  ApplyDefaultAccount(m_strSymbol, false);
  UpdateLocatedControls(false);
}

// Passes true so that the account is taken from the chosen list item, as the edit text may still
// hold the previous one.
void COrderOnTheStreet::OnAccountChosen() {
  m_bAccountSetByUser = true;
  UpdateLocatedControls(true);
}

void COrderOnTheStreet::OnAccountEdited() {
  // Text equal to the default customer does not count as the trader's choice, but typing it back
  // does not take away a mark set earlier.
  if (Surface().GetText(kAccount) != m_view.trader.DefaultCustomer())
    m_bAccountSetByUser = true;
  UpdateLocatedControls(false);
}

void COrderOnTheStreet::OnAccountLeft() {
  plat::ControlSurface &s = Surface();
  // Cuts to 20 characters, the limit of the field, before trimming, so a blank left at the cut
  // goes too.
  m_strAccount = TrimStreetText(s.GetText(kAccount).substr(0, 20));
  s.SetText(kAccount, m_strAccount);
  m_view.customers.AddCustomerToLists(m_strAccount);
}

// Checking the box enables the markup at "0"; unchecking empties and disables it, so no old figure
// stays on view.
void COrderOnTheStreet::OnRiskless() {
  plat::ControlSurface &s = Surface();
  const bool on = Checked(kRisklessPrincipal);
  s.SetText(kMarkup, on ? "0" : "");
  s.Enable(kMarkup, on);
  s.Enable(kMarkupSpin, on);
}

// Selects by exact code. An empty code, "USD" or a currency not in the list leaves the present
// selection alone, so the blank entry stands for dollars here.
void COrderOnTheStreet::SelectCurrency(const std::string &currency) {
  const std::string code = TrimStreetText(currency);
  if (code.empty() || code == "USD")
    return;
  plat::ControlSurface &s = Surface();
  for (int i = 0; i < s.GetCount(kCurrency); ++i)
    if (s.GetItemText(kCurrency, i) == code) {
      s.SetCurSel(kCurrency, i);
      return;
    }
}

// Ends the subscription once: the symbol is cleared afterwards, so the several closing paths may
// all call this and the later calls do nothing.
void COrderOnTheStreet::LeaveSecurity() {
  if (m_boundSymbol.empty())
    return;
  m_view.securities.UnadviseSecurity(m_boundSymbol, GetSafeHwnd());
  m_boundSymbol.clear();
}

// Moves the ticket to another security. The old subscription ends first, even when the new symbol
// is empty or unknown, so quotes of the former stock no longer reach the currency logic.
void COrderOnTheStreet::SetSecurity(const std::string &symbol) {
  plat::ControlSurface &s = Surface();
  LeaveSecurity();
  s.SetCurSel(kCurrency, 0);
  if (symbol.empty())
    return;
  const std::optional<StreetSecurity> security = m_view.securities.FindOrAddSecurity(symbol, m_strTitle, false);
  if (!security)
    return;
  // The symbol is remembered only when the subscription was accepted, so LeaveSecurity never ends
  // one that was not taken.
  if (m_view.securities.AdviseSecurity(symbol, GetSafeHwnd()))
    m_boundSymbol = symbol;
  m_view.securities.SetCurrentSecurity(symbol);
  s.SetCurSel(kCurrency, 0);
  SelectCurrency(security->currency);
}

// A quote that arrives after the symbol was bound may bring its currency;
// a currency the trader chose or typed stays.
void COrderOnTheStreet::OnSecurityChanged() {
  if (!HasSurface() || m_boundSymbol.empty())
    return;
  plat::ControlSurface &s = Surface();
  // Both tests are needed: a currency typed by hand may have no list index, while index 0 is the
  // blank entry and counts as no choice.
  if (s.GetCurSel(kCurrency) > 0 || !s.GetText(kCurrency).empty())
    return;
  const std::optional<StreetSecurity> security = m_view.securities.FindOrAddSecurity(m_boundSymbol, m_strTitle, false);
  if (security)
    SelectCurrency(security->currency);
}

// Shows the Located box for a short sale on a self-locating account and hides it otherwise. Calls
// may repeat freely: while the box stays visible its check is not touched.
void COrderOnTheStreet::UpdateLocatedControls(bool fromSelection) {
  plat::ControlSurface &s = Surface();
  bool show = false;
  if (StockStreetContains(m_strSide, "SSHRT")) {
    std::string account;
    if (fromSelection) {
      const int index = s.GetCurSel(kAccount);
      if (index >= 0)
        account = s.GetItemText(kAccount, index);
    } else {
      account = s.GetText(kAccount);
    }
    account = TrimStreetText(account);
    show = !account.empty() && m_view.customers.IsSelfLocating(account);
  }
  // Hiding also unchecks, so a tick made for a short sale cannot follow the order when the side or
  // account changes.
  if (!show) {
    s.Show(kLocated, false);
    s.SetCheck(kLocated, plat::kBstUnchecked);
  } else if (!s.IsVisible(kLocated)) {
    s.Show(kLocated, true);
    // The default applies at the moment the box appears. A trader who unchecks it is not overruled
    // by the next update.
    if (m_view.trader.DefaultToLocated())
      s.SetCheck(kLocated, plat::kBstChecked);
  }
  // A check set from code raises no click, so the locate code field is brought into line by a
  // direct call.
  OnLocated();
}

void COrderOnTheStreet::OnLocated() {
  plat::ControlSurface &s = Surface();
  // The code field shows when Located is checked or when m_printToAct is on. The list is refilled
  // only as the field goes from hidden to visible, which leaves a code being typed undisturbed.
  if (!Checked(kLocated) && !m_printToAct) {
    s.Show(kLocateLabel, false);
    s.Show(kLocateCode, false);
  } else if (!s.IsVisible(kLocateCode)) {
    s.Show(kLocateLabel, true);
    s.Show(kLocateCode, true);
    FillLocateCodes();
  }
}

// Turns typed price text into one fixed form, or returns an empty string when it is not
// acceptable; ValidateOrder reads empty as a price error. Words are matched in capitals. A limit
// with a stop such as "25 STP 24 LMT" is rebuilt piece by piece: the first number, STP, the stop
// number, LMT.
std::string COrderOnTheStreet::NormalizePriceText(std::string_view input, bool optionDecimals) {
  // 1: at most 31 characters, trailing and leading blanks off.
  std::string text(input.substr(0, 31));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t'))
    text.pop_back();
  size_t lead = 0;
  // '!' is the first visible ASCII character, so blanks and control characters are skipped.
  // Stopping at the last character keeps the index in range.
  while (lead + 1 < text.size() && static_cast<unsigned char>(text[lead]) < '!')
    ++lead;
  text.erase(0, lead);
  if (text.empty())
    return {};

  // 2: characters no price holds.
  if (text.find_first_of("-~`!@#$%^&*()_+=|\\{}[]:;\"'<,>?/") != std::string::npos)
    return {};

  // 3: market words.
  const size_t mkt = text.find("MKT");
  if (mkt != std::string::npos) {
    // MKT has to open the text: "5 MKT" is refused.
    if (mkt != 0)
      return {};
    std::string result = "MKT";
    const std::string rest = text.substr(3);
    if (rest.empty())
      return result;
    // The first match decides, in the order CLO, OB, WOW. Anything else after MKT, as in "MKT 5",
    // is refused.
    if (StockStreetContains(rest, "CLO"))
      return result + " CLO";
    if (StockStreetContains(rest, "OB"))
      return result + " OB";
    if (StockStreetContains(rest, "WOW"))
      return result + " WOW";
    return {};
  }

  // 4: the words that stand alone.
  const auto word = [&text](const char *w) { return StockStreetContains(text, w) && text.front() == w[0]; };
  // The word may stand anywhere, but the text must begin with its first letter. "CAB 1" therefore
  // gives "CAB", while "5 CLO" passes on to the number step and keeps CLO as a suffix.
  if (word("CAB"))
    return "CAB";
  if (word("SPREAD"))
    return "SPREAD";
  if (word("EXCZ"))
    return "EXCZ";
  if (word("WOW"))
    return "WOW";
  if (StockStreetContains(text, "BAS"))
    return {};
  if (word("CLO"))
    return "CLO";

  // 5: a number, one decimal point in its first word at most.
  const std::string first = text.substr(0, text.find(' '));
  // Counts points in the first word alone: "1.2.3" is refused, while "25.5 STP 24.5" is allowed
  // because its second point belongs to the stop price.
  if (std::count(first.begin(), first.end(), '.') > 1)
    return {};
  // Prefix mode reads the leading number and tolerates what follows; the suffix step below looks
  // at the rest of the text.
  const dov::NumberOr<double> value = dov::ReadPrice(text, "street price", dov::ReadMode::kPrefix);
  if (!value) {
    BugOutLog(2, kStockStreetSource, __LINE__, "COrderOnTheStreet::NormalizePriceText %s",
              value.error().Describe().c_str());
    return {};
  }
  // Written as a negated comparison so that a value that is not a number is refused along with
  // zero.
  if (!(*value > 0))
    return {};
  // With optionDecimals, prices of 1 and above use the four-decimal form; smaller prices, and
  // prices without that flag, use the six-decimal form.
  std::string result =
      optionDecimals && *value >= 1 ? dov::FormatPriceTrimmed4(*value) : dov::FormatPriceTrimmed6(*value);

  // 6: the suffixes.
  const size_t stp = text.find("STP");
  // Without a stop, one suffix at most is kept.
  if (stp == std::string::npos) {
    if (StockStreetContains(text, "CLO"))
      result += " CLO";
    else if (StockStreetContains(text, "OB"))
      result += " OB";
    else if (StockStreetContains(text, "WOW"))
      result += " WOW";
    return result;
  }
  result += " STP";
  const size_t blank = text.find(' ', stp);
  if (blank == std::string::npos)
    return result;
  size_t at = blank;
  // Skips words between STP and the stop price and halts at a digit or a point. If there is none,
  // the result ends with STP and has no stop price.
  while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])) && text[at] != '.')
    ++at;
  if (at == text.size())
    return result;
  const std::string rest = text.substr(at);
  const dov::NumberOr<double> stop = dov::ReadPrice(rest, "street stop price", dov::ReadMode::kPrefix);
  if (!stop) {
    BugOutLog(2, kStockStreetSource, __LINE__, "COrderOnTheStreet::NormalizePriceText %s",
              stop.error().Describe().c_str());
    return {};
  }
  if (!(*stop > 0) || StockStreetContains(rest, "/"))
    return {};
  result += " " + dov::FormatPriceTrimmed4(*stop);
  // LMT is looked for after the start of the stop number, so its place in the text matters.
  if (StockStreetContains(rest, "LMT"))
    result += " LMT";
  return result;
}

// Runs the checks in order and stops at the first failure, storing cleaned values in members as it
// goes. The order counts: live prices need the side and symbol, and the capacity needs the
// customer. A false return can leave some members already updated.
bool COrderOnTheStreet::ValidateOrder() {
  plat::ControlSurface &s = Surface();
  // 1: the side.
  if (m_strSide.empty())
    return Refuse(street_text::kMissingInstruction, 0);

  // 2: the branch, typed only by traders who may choose accounts.
  if (!ValidateBranch())
    return false;

  // 3: the currency.
  const std::string currency = TrimStreetText(s.GetText(kCurrency));
  // A blank currency is accepted, and SendOrder then adds no currency item.
  if (!currency.empty() && !ValidateCurrency(currency)) {
    s.SetFocus(kCurrency);
    return false;
  }

  // 4: the quantity, a whole number of shares.
  if (!ValidateQuantity())
    return false;

  // 5: the symbol.
  m_strSymbol = TrimStreetText(s.GetText(kSymbol));
  if (const auto refusal = CheckStreetSymbol(m_strSymbol))
    return Refuse(*refusal, kSymbol);

  // 6: the price, live words replaced, then normalised.
  std::string price = TrimStreetText(s.GetText(kPrice));
  // An empty field and an unreadable price get different messages, which is why emptiness is
  // tested before normalising.
  if (price.empty())
    return Refuse(street_text::kMissingPrice, kPrice);
  price = NormalizePriceText(m_view.sends.CheckRealtimePrice(price, m_strSide, m_strSymbol));
  if (price.empty())
    return Refuse(street_text::kPriceError, kPrice);
  m_strPrice = price;
  // The normalised price goes back on screen, so the trader sees the text that will be booked.
  s.SetText(kPrice, price);

  // 7: a settlement other than regular way is worth a call, not a refusal.
  m_strSellerDays = TrimStreetText(s.GetText(kSeller));
  // Reset on each attempt, because SendOrder copies the value into the record even when the field
  // is blank.
  m_sellerDaysValue = 0;
  if (!m_strSellerDays.empty()) {
    const dov::NumberOr<int32_t> days = dov::ReadInt32InRange(m_strSellerDays, "seller days", 0, 99999);
    if (!days) {
      BugOutLog(2, kStockStreetSource, __LINE__, "COrderOnTheStreet::ValidateOrder %s",
                days.error().Describe().c_str());
      return Refuse("Invalid Seller days.", kSeller);
    }
    m_sellerDaysValue = *days;
  }
  // The box informs and validation goes on; no return follows it.
  if (Checked(kCash) || Checked(kNextDay) || !m_strSellerDays.empty())
    MessageBox("This settlement is not \"Regular Way\".  You must call KTW to insure for proper delivery.", "QEL",
               kErrorBox);

  // 8-9: the account.
  ApplyDefaultAccount(m_strSymbol, false);
  UpdateLocatedControls(false);
  const std::optional<KtwCustomer> customer = ReadAccount();
  if (!customer)
    return false;

  // 10: the capacity.
  m_cCapacity = m_view.customers.CapacityFor(*customer, m_strSide);

  // 11: a located short sale may have to name its locate.
  if (Checked(kLocated) && TrimStreetText(s.GetText(kLocateCode)).empty() && m_view.trader.BlockWithNoLocateCode()) {
    MessageBox("Missing required locate code for Short Sale", "QEL", kErrorBox);
    BugOutLog(3, kStockStreetSource, __LINE__,
              "CStockPointNClick::SendOrderEx: Short sale blocked with no locate code");
    s.SetFocus(kLocateCode);
    return false;
  }

  // 12: the customer extra, instruction words in the house order.
  std::optional<std::string> extra = ReadCustomerExtra();
  // No value means the extra was refused; an empty string is a valid extra.
  if (!extra)
    return false;
  // Buy to Cover is passed from the radio button, since m_strSide says "BUY" for both kinds of
  // purchase.
  NormalizeInstructionText(*extra, Checked(kBuyToCover));
  m_strCustomerExtra = TrimStreetText(*extra);

  // 13: the markup of a riskless principal trade.
  m_strMarkup.clear();
  if (Checked(kRisklessPrincipal)) {
    m_strMarkup = TrimStreetText(s.GetText(kMarkup));
    s.SetText(kMarkup, m_strMarkup);
    // Only a missing markup is refused here; SendOrder decides how the text is written.
    if (m_strMarkup.empty())
      return Refuse("Please enter markup-markdown .", kMarkup);
  }

  // 14-15: the brokers.
  if (!ValidateBrokers())
    return false;

  // What the trader typed that travels inside the router's text.
  const std::string locate = TrimStreetText(s.GetText(kLocateCode));
  // Each value goes with the label of its field; an empty result means the four passed.
  const std::string typed = FirstTypedRouterTextRefusal({{"Contra Broker", m_strContraBroker},
                                                         {"Prime Broker", m_strClearingBroker},
                                                         {"Mark up / Mark down", m_strMarkup},
                                                         {"Locate Code", locate}});
  if (!typed.empty())
    return Refuse(typed, 0);

  // 16: the booth instruction.
  m_strBoothMessage.clear();
  // Asked last, so the trader is not prompted for an order that another check would refuse.
  if (Checked(kAdditionalInstructions)) {
    const std::optional<std::string> message = m_view.sends.AskBoothMessage();
    // Dismissing the prompt does not stop the order, which goes on with an empty message.
    if (message) {
      if (!IsSafeTypedRouterText(*message))
        return Refuse(TypedRouterTextRefusal("Additional Instructions"), kAdditionalInstructions);
      m_strBoothMessage = *message;
    }
  }
  return true;
}

// Builds the record from what ValidateOrder stored, asks for confirmation and hands the order
// over. It returns 0 when the short sale is refused, kIdCancel when no confirmed request comes
// back, and otherwise the result of SendConfirmed.
int COrderOnTheStreet::SendOrder() {
  plat::ControlSurface &s = Surface();
  // 1: the symbol is remembered whatever becomes of the booking.
  m_view.securities.AddToSymbolHistory(m_strSymbol);

  // 3: the currency.
  std::string extra = m_strCustomerExtra;
  // Items are added to a local copy of the extra, so a second send from the same ticket does not
  // repeat them. A currency of CAD adds "O-CAD".
  const std::string currency = TrimStreetText(s.GetText(kCurrency));
  if (!currency.empty())
    StockStreetAppendItem(extra, "O-" + currency);

  // 4: a short sale of a stock that is hard to borrow needs room on the
  // easy-to-borrow list, and then carries its locate key.
  if (StockStreetContains(m_strSide, "SSHRT")) {
    const std::optional<StreetSecurity> security = m_view.securities.FindOrAddSecurity(m_strSymbol, m_strTitle, false);
    if (security && security->notEasyToBorrow) {
      const std::optional<int64_t> room = m_view.securities.ShortSaleRoom(m_strSymbol);
      // Unknown room counts as none. With room for 500, an order for 500 passes and one for 501 is
      // refused.
      if (!room || m_quantityValue > *room) {
        MessageBox("Stock not easy-to-borrow.", "QEL", kErrorBox);
        return 0;
      }
      char alphabet[36];
      dov::InitOrderKeyAlphabet(alphabet);
      extra = TrimStreetText(extra);
      // The key is made from the symbol and branch and travels in the extra text behind "A-".
      StockStreetAppendItem(extra, "A-" + dov::MakeTodayOrderKey(alphabet, m_strSymbol, m_strBranch));
    }
  }

  // 5: the markup; a value above 0 is written as the number it is.
  if (Checked(kRisklessPrincipal)) {
    std::string markup = m_strMarkup;
    // The whole text must read as a number to be rewritten. Other text, and a zero, goes as typed
    // without commas, so "0" is sent as "MU-0".
    const dov::NumberOr<double> value = dov::ReadPrice(markup, "markup", dov::ReadMode::kWhole);
    if (value && *value > 0)
      markup = dov::FormatPriceTrimmed6(*value);
    std::erase(markup, ',');
    if (!markup.empty())
      StockStreetAppendItem(extra, "MU-" + markup);
  }

  // 2, 6-8: the record.
  dov::ZovevOrder &record = *m_record;
  // Fills the fields shared by the street tickets; the lines after it add what belongs to a stock
  // booking.
  FillStreetBookingRecord(record, BookingFields(m_strSymbol, extra));
  record.capacity = m_cCapacity;
  // The booth message is cut to 31 characters for the record.
  record.changedRouting = m_strBoothMessage.substr(0, 31);
  // "BUY" is the one side word that begins with B, so purchases get kOrdDnr and the sales, short
  // or not, get kOrdDni.
  if (m_strTif == "GTC")
    record.flags |= m_strSide.starts_with('B') ? dov::kOrdDnr : dov::kOrdDni;
  if (Checked(kCash))
    record.flags |= dov::kOrdCash;
  else if (Checked(kNextDay))
    record.flags |= dov::kOrdNd;
  record.sellerDays = m_sellerDaysValue;
  if (Checked(kNotHeld))
    record.flags |= dov::kOrdNh;

  // 9-10: the locate items; the code is remembered before the confirmation.
  if (Checked(kLocated))
    dov::SetCustomerExtraValue("A", "SELFLOC", record);
  // The code does not depend on the Located box, because with m_printToAct the field is shown
  // without it.
  const std::string locate = TrimStreetText(s.GetText(kLocateCode));
  if (!locate.empty()) {
    dov::SetCustomerExtraValue("AX", locate.c_str(), record);
    m_view.settings.SaveUserLocates(AddUserLocate(m_view.settings.UserLocates(), locate));
  }

  // 11-14: the request, the confirmation and the hand-off.
  std::optional<NewOrderRequest> request = ConfirmedRequest();
  // Without a confirmed request nothing is handed off, though the symbol history and the locate
  // list have already been updated.
  if (!request)
    return plat::kIdCancel;
  return SendConfirmed(*request);
}

void COrderOnTheStreet::OnClosingAfterSend() { LeaveSecurity(); }

void COrderOnTheStreet::OnCancel() {
  // The subscription is ended with the window's handle, so it goes before the base class closes
  // the dialog.
  LeaveSecurity();
  CDialogModel::OnCancel();
}

// Covers a window destroyed without a cancel or a send; after either of those it finds nothing
// left to release.
void COrderOnTheStreet::OnDestroy() { LeaveSecurity(); }

} // namespace qel
