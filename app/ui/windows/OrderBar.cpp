/*
 * Takes an order from the entry bar's fields, checks it, and hands it to the view for sending; it
 * also fills the bar from an existing order. Field values live in the attached surface, or in
 * m_fields and the id sets when there is none. During a send, SendOrder collects worked-out values
 * in m_pending, lets EditExtraText and BuildRequest use them, and copies them to the fields after
 * success. The handlers compare fields with m_strSymbol, m_strInstruction and m_bAccountChosen to
 * decide what to forget or default, so code that fills fields must keep those in step.
 */
#include "app/ui/windows/OrderBar.h"

#include <algorithm>
#include <cctype>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

const plat::DialogTemplate &COrderBar::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  // Built once, by the lambda, on the first call; later calls return the same object, and Enable
  // walks its control list too.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Order Entry Bar";
    t.cx = 690;
    t.cy = 16;
    // Each field carries the tool tip the bar shows for it.
    const auto tip = [](plat::ControlTemplate c, const char *text) {
      c.tooltip = text;
      return c;
    };
    t.controls = {
        tip(Ctl(kSideWord, ControlKind::kEdit, "", 2, 2, 44, 12, plat::kCsUpper), "Instruction"),
        tip(Ctl(kQuantity, ControlKind::kEdit, "", 48, 2, 40, 12, plat::kCsUpper), "Quantity"),
        // The spins step their buddies themselves, over the platform's
        // default range.
        plat::UpDownCtl(kQuantitySpin, kQuantity, 80, 2, 8, 12),
        tip(Ctl(kSymbol, ControlKind::kCombo, "", 90, 2, 56, 80, plat::kCsSorted | plat::kCsUpper, 16), "Symbol"),
        tip(Ctl(kPrice, ControlKind::kEdit, "", 148, 2, 48, 12, plat::kCsUpper), "Price"),
        plat::UpDownCtl(kPriceSpin, kPrice, 188, 2, 8, 12),
        tip(Ctl(kAccount, ControlKind::kCombo, "", 198, 2, 56, 80, plat::kCsSorted | plat::kCsUpper, 20), "Account"),
        tip(Ctl(kRoute, ControlKind::kDropList, "", 256, 2, 52, 80, plat::kCsSorted), "Route"),
        Ctl(kNoRouteAway, ControlKind::kCheck, "NoRouteAway", 310, 3, 60, 10),
        Ctl(kStrategy, ControlKind::kDropList, "", 372, 2, 44, 80, plat::kCsSorted | plat::kCsUpper),
        tip(Ctl(kCustomerBranch, ControlKind::kEdit, "", 418, 2, 24, 12), "Customer Branch"),
        tip(Ctl(kRetainOrderData, ControlKind::kCheck, "", 444, 3, 10, 10), "Retain Order Data"),
        tip(Ctl(kClear, ControlKind::kButton, "CLR", 456, 2, 22, 12, plat::kCsDisabled, 0, kClearBitmap),
            "Clear Order Entry"),
        tip(Ctl(kExtraInfo, ControlKind::kEdit, "", 480, 2, 60, 12, 0, 32), "Extra Customer Info"),
        tip(Ctl(kBooth, ControlKind::kCheck, "Booth", 542, 3, 32, 10), "Booth"),
        tip(Ctl(kCover, ControlKind::kCheck, "Cover", 576, 3, 32, 10, plat::kCsHidden), "Buy to Cover"),
        tip(Ctl(kCompetingMarketMaker, ControlKind::kCheck, "CMM", 610, 3, 30, 10), "Competing Market Maker"),
        Ctl(kLocated, ControlKind::kCheck, "Located", 644, 3, 38, 10, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

namespace {

constexpr const char *kOrderBarSource = "OrderBar";

// What a bar without a view goes by.
const OrderEntrySettings kNoSettings;

// Strips blanks but not tabs or line ends: " 100 " gives "100", and text of blanks alone gives an
// empty string.
std::string BarTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool BarContains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The cast matters: std::isalnum has undefined behaviour for a negative char, which a non-ASCII
// letter can be.
bool BarIsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Searches from the start again after each removal, so a match formed by joining the two sides
// goes as well. part must not be empty: an empty string is found at 0 again and again, and the
// loop would not end.
void BarRemoveAll(std::string &text, const std::string &part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
    text.erase(at, part.size());
}

// Puts a blank between words but none in front of the first: "" with "Z-G" gives "Z-G", and
// "M-100" with "Z-G" gives "M-100 Z-G".
void BarAppendWord(std::string &text, const std::string &word) {
  if (!text.empty())
    text += ' ';
  text += word;
}

// The side words the bar sends, exactly as the instruction edit puts them.
bool BarIsSideWord(const std::string &text) {
  for (const char *word : {"BUY", "SL", "SL PLUS", "BUY MINUS", "SSHRT"})
    if (text == word)
      return true;
  return false;
}

// "R-" with "R", " R-" and the remembered value (and the same for "RO-" and
// "RT-"): an empty item goes, a remembered value comes back.
void BarEditRemembered(std::string &text, const char *name, const std::string &value) {
  const std::string item = std::string(name) + "-";
  // What the trader typed wins: a filled item stays and the remembered value is not added. With
  // name R and value AB-12, the text M-100 becomes "M-100 R-AB-12".
  if (BarContains(text, item)) {
    if (FindTokenValue(name, text.c_str()).empty())
      BarRemoveAll(text, item);
  } else if (!value.empty()) {
    text += " " + item + value;
  }
}

// A word of the extra text that looks like a letter-dash item (A-x, MQ-x).
bool BarIsItemWord(const std::string &word) {
  // The first dash has to stand after one or two characters: Z-G and MQ-50 count, while ABC-1 and
  // -5 do not.
  const size_t dash = word.find('-');
  return dash == 1 || dash == 2;
}

// A bar without a surface keeps each control's flag as a set of ids.
void BarMark(std::set<int> &ids, int id, bool in) {
  if (in)
    ids.insert(id);
  else
    ids.erase(id);
}

} // namespace

// view and prompt may both be null. The prompt is kept as a pointer and used whenever a message is
// shown, so it has to outlive the bar. Cover and Located start hidden, as they do in the template.
COrderBar::COrderBar(const OrderEntryRoles *view, plat::PromptService *prompt) : m_prompt(prompt) {
  m_view.Set(view);
  for (int id : {kCover, kLocated})
    m_hidden.insert(id);
}

// kError and kBarError get the error icon and a system-modal box; the other kinds get a plain box
// with an OK button.
void COrderBar::Message(Box kind, const std::string &text) {
  uint32_t type = plat::kMbOk;
  if (kind == Box::kError || kind == Box::kBarError)
    type |= plat::kMbIconError | plat::kMbSystemModal;
  // The box waits for the trader; the trace keeps why the bar stopped.
  BugOutLog(3, kOrderBarSource, __LINE__, "COrderBar::SendOrder() %s", text.c_str());
  // Falls back to the program-wide prompt service when the constructor was given none.
  plat::PromptService &prompt = m_prompt ? *m_prompt : plat::GetPromptService();
  prompt.MessageBox(0, text, kProgramTitle, type);
}

// Returns nothing for text that is not a 32-bit number and logs why. The range is not checked
// here; SendOrder refuses values below 1.
std::optional<int32_t> COrderBar::Quantity() const {
  const std::string text = BarTrim(Pending(kQuantity));
  const auto value = dov::ReadInt32(text, "order bar quantity");
  if (!value) {
    BugOutLog(2, kOrderBarSource, __LINE__, "COrderBar %s", value.error().Describe().c_str());
    return std::nullopt;
  }
  return *value;
}

// The value the current send has worked out, or else the field's own text. Outside a send
// m_pending is empty, so this equals GetFieldText.
std::string COrderBar::Pending(int id) const {
  auto found = m_pending.find(id);
  return found != m_pending.end() ? found->second : GetFieldText(id);
}

std::string COrderBar::RouteText() const { return GetFieldText(kRoute); }

// Empty without a view, which SendOrder reports as a missing route.
std::string COrderBar::Destination(const std::string &symbol) const {
  return m_view ? m_view->routes.ResolveDestination(BarTrim(RouteText()), symbol) : std::string();
}

// The pair is whether the Located box is shown and whether it is ticked. It is shown for a short
// sale in an account that locates its own shares.
std::pair<bool, bool> COrderBar::LocatedState(const std::string &side, const std::string &account) const {
  if (BarContains(side, "SSHRT") && !account.empty() && m_view && m_view->accounts.IsSelfLocating(account)) {
    // A box already on view keeps the trader's tick; one that is about to appear takes the default
    // from the settings.
    if (IsShown(kLocated))
      return {true, IsChecked(kLocated)};
    return {true, m_view->accounts.Settings().defaultToLocated};
  }
  return {false, false};
}

// Runs numbered checks in a fixed order and stops at the first that fails. Values derived on the
// way go to m_pending and not to the fields, so a refused or failed send leaves the trader's text
// as typed. The fields are updated at step 23, once the hand-off reports success.
void COrderBar::SendOrder() {
  // The confirmation and the other questions run their own loops: a held
  // Enter arriving meanwhile sends nothing more.
  if (m_sending)
    return;
  m_sending = true;
  m_pending.clear();
  // Its destructor runs on every return path, so no early exit can leave m_sending set, which
  // would block all later sends, or leave stale values for Pending to return.
  struct Done {
    COrderBar &bar;
    ~Done() {
      bar.m_pending.clear();
      bar.m_sending = false;
    }
  } done{*this};
  // A field that stops the send: the message, then the focus on the field.
  const auto refuse = [this](Box kind, int field, const std::string &text) {
    Message(kind, text);
    FocusField(field);
  };

  // 1-3: side word, quantity, symbol.
  const std::string side = GetFieldText(kSideWord);
  // Compared exactly, including case and blanks.
  if (!BarIsSideWord(side))
    return refuse(Box::kPlain, kSideWord, "Bad Instruction");
  const std::optional<int32_t> quantity = Quantity();
  // A cleared or reset bar holds "0", which is stopped here as well as unreadable text.
  if (!quantity || *quantity < 1)
    return refuse(Box::kError, kQuantity, "Bad or Invalid Quantity");
  std::string symbol = BarTrim(GetFieldText(kSymbol));
  const auto refuseSymbol = [&refuse](const std::string &text) { refuse(Box::kError, kSymbol, text); };
  if (symbol.empty())
    return refuseSymbol("Bad or Missing Symbol");
  if (symbol.size() > 19)
    return refuseSymbol("Maximum Symbol length exceeded.");
  // A dash anywhere marks the symbol as foreign and allows the extra characters: ABC.D is refused
  // for its dot, while ABC.D-X passes.
  const bool foreign = BarContains(symbol, "-");
  for (char c : symbol) {
    if (BarIsAlnum(c) || c == ' ' || (foreign && std::string_view("&*-./").find(c) != std::string_view::npos))
      continue;
    std::string text = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
    if (foreign)
      text += "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
    return refuseSymbol(text);
  }
  // 4-5.
  if (symbol != m_strSymbol)
    ForgetRememberedValues();
  // Set before the price and account steps, so the symbol is already the current security if one
  // of them refuses.
  if (m_view)
    m_view->accounts.SetCurrentSecurity(symbol);

  // 6: price.
  const std::string priceField = GetFieldText(kPrice);
  if (priceField.empty())
    return refuse(Box::kError, kPrice, "Missing Price");
  // With a view, the checked price replaces the typed one. An empty answer skips the normalizing
  // and ends in the same refusal as a price that cannot be normalized.
  std::string price = m_view ? m_view->handOff.CheckRealtimePrice(priceField, side, symbol) : priceField;
  if (!price.empty())
    price = NormalizePriceText(price, false, false);
  if (price.empty())
    return refuse(Box::kError, kPrice, "Error in Price Field");
  // BuildRequest reads the price through Pending, so the normalized text has to be here before it
  // runs.
  m_pending[kPrice] = price;

  // 7-9: account.
  if (!m_bAccountChosen && m_view)
    m_pending[kAccount] = m_view->accounts.GetDefaultAccountForSymbol(symbol);
  // Unless an account was chosen, the line above has put the symbol's default account in
  // m_pending, and that is used instead of the field's text.
  const std::string account = BarTrim(Pending(kAccount));
  // Worked out now but applied to the box after the send. Its second half also decides whether
  // step 14 adds A-SELFLOC. An empty account is acceptable to LocatedState and is refused just
  // below.
  const std::pair<bool, bool> located = LocatedState(side, account);
  const auto refuseAccount = [&refuse](const std::string &text) { refuse(Box::kError, kAccount, text); };
  if (account.empty())
    return refuseAccount("Missing Customer");
  if (account.size() > 20)
    return refuseAccount("Maximum Customer length exceeded.");
  for (char c : account)
    if (!BarIsAlnum(c) && c != '_' && c != '-')
      return refuseAccount("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and "
                           "dashes.");
  m_pending[kAccount] = account;

  // 10-11: destination, with the foreign exchange's suffix on the symbol.
  std::string destination = Destination(symbol);
  // A symbol bound for a foreign exchange gets the exchange's suffix unless it passes the ISIN
  // check or already has one: ABC with suffix X becomes ABC-X.
  if (m_view && m_view->routes.IsForeignExchange(destination) && !CheckIsinCheckDigit(symbol) &&
      GetSymbolSuffix(symbol).empty()) {
    const std::string suffix = m_view->routes.GetForeignExchangeSuffix(destination);
    if (!suffix.empty()) {
      symbol += "-" + suffix;
      m_pending[kSymbol] = symbol;
      // The destination depends on the symbol, so it is resolved again after the suffix is added.
      destination = Destination(symbol);
    }
  }
  // Shows the message without moving the focus, unlike the checks that use refuse.
  if (destination.empty()) {
    Message(Box::kPlain, "No route selected.");
    return;
  }

  // 12: branch.
  const OrderEntrySettings &settings = m_view ? m_view->accounts.Settings() : kNoSettings;
  std::string branch = m_view ? m_view->accounts.GetBranch() : std::string();
  // The same test decides in OnInitDialog whether the branch field is shown. When it fails, the
  // view's branch is used and the field is ignored.
  if (m_view && m_view->accounts.CanTradeAccount("")) {
    branch = BarTrim(GetFieldText(kCustomerBranch));
    if (branch.empty())
      branch = m_view->accounts.GetBranch();
    const auto refuseBranch = [&refuse](const std::string &text) { refuse(Box::kError, kCustomerBranch, text); };
    if (branch.size() > 4)
      return refuseBranch("Maximum Branch length exceeded.");
    for (char c : branch)
      if (!BarIsAlnum(c))
        return refuseBranch("Invalid Branch is entered.  Branch may only contain letters and numbers.");
    m_pending[kCustomerBranch] = branch;
  }

  // 13: strategy.
  const std::string strategy = GetFieldText(kStrategy);
  // The strategy counts while its list is on view, which OnSelChangeRoute arranges for MASTER
  // destinations.
  if (IsShown(kStrategy) && !strategy.empty()) {
    const std::optional<std::string> className =
        m_view ? m_view->strategies.StrategyTemplateClass(strategy) : std::nullopt;
    if (BarContains(price, "MKT") && className && *className == "MaxShow")
      return refuse(Box::kBar, kStrategy, "Max Show strategy not allowed for Market Orders.");
    if (m_view && m_view->strategies.IsAfterMarketClose())
      return refuse(Box::kBar, kStrategy, "Cannot assign strategy after the Market has closed.");
  }

  // 14: the extra text.
  int link = -1;
  // link stays -1 unless EditExtraText puts a strategy link into the text. After a successful
  // send, a value of 0 or more is what registers the link.
  std::string linkTemplate;
  const std::optional<std::string> extra =
      EditExtraText(BarTrim(GetFieldText(kExtraInfo)), destination, symbol, branch, *quantity, link, linkTemplate);
  // EditExtraText has already moved the focus to the extra text, so nothing more is done here.
  if (!extra)
    return;
  std::string extraText = *extra;
  // Replaces any A item, including the one EditExtraText may just have made, so that one locate is
  // sent. The blanks can double up, but the word loop in BuildRequest skips empty words.
  if (located.second) {
    extraText = RemoveTokenValue(extraText, "A");
    if (!extraText.empty())
      extraText += ' ';
    extraText += " A-SELFLOC";
  }

  // 15-16: booth.
  if (IsChecked(kBooth) && IsChecked(kNoRouteAway))
    return refuse(Box::kBar, kBooth, "Please select either No Route Away or Booth routing.");
  // These stay empty unless the booth question below is asked, and BuildRequest uses them under
  // the same three conditions.
  std::string boothId, primaryExchange, boothMessage;
  if (settings.boothRouting && IsNyseOrAmexRoute(destination) && IsChecked(kBooth)) {
    // 99 shares are refused here and 100 go on to the question.
    if (*quantity < 100)
      return refuse(Box::kError, kBooth, "Booth routing not available for Odd Lots.");
    primaryExchange = m_view->routes.GetPrimaryExchange(destination, symbol);
    boothId = m_view->handOff.AskBoothRouting(symbol, primaryExchange, boothMessage);
    if (boothId.empty()) {
      Message(Box::kError, "Please specify a BoothID.");
      return;
    }
  }

  // 17-18: the request.
  m_strTif = BarTrim(m_strTif);
  NewOrderRequest request;
  request.Clear();
  // BuildRequest returns false when there is no view, so the steps below use m_view without
  // testing it.
  if (!BuildRequest(request, branch, symbol, boothId, primaryExchange, boothMessage, extraText))
    return;

  // 19: preassigned ids of ping and spray routes.
  std::string id;
  // Ping is recognised by the resolved destination, Spray by the route the trader picked. Either
  // one must yield an id before the order may go on.
  if (destination.starts_with("Ping-")) {
    id = m_view->routes.PingRouteOrderId(destination);
    if (id.empty()) {
      Message(Box::kError, "Could not get Ping ID. Order not sent.");
      BugOutLog(1, kOrderBarSource, __LINE__, "COrderBar::OnOK: Could not get Ping ID");
      return;
    }
  } else if (BarTrim(RouteText()).starts_with("Spray-")) {
    id = m_view->routes.SprayRouteOrderId(BarTrim(RouteText()));
    if (id.empty()) {
      Message(Box::kError, "Could not get Spray ID. Order not sent.");
      BugOutLog(1, kOrderBarSource, __LINE__, "COrderBar::OnOK: Could not get Spray ID");
      return;
    }
  }
  // Spray ids travel in the same request field as ping ids; for other routes id is empty and the
  // field is left alone.
  if (!id.empty())
    request.SetPingID(id);

  // 20-21: QVR information and the confirmation.
  std::string infoSource, infoTime;
  // A false answer ends the send without a further message from here.
  if (!m_view->handOff.AskQvrInformation(request, infoSource, infoTime))
    return;
  // Asked when the settings call for it. Declining returns the focus to the price, with the fields
  // as they were.
  if (settings.confirmOrderTransmit && !m_view->handOff.ConfirmTransmit(request)) {
    FocusField(kPrice);
    return;
  }

  // 22: hand-off.
  bool sent = false;
  if (destination.starts_with("Ping-")) {
    // Cuts the five characters of "Ping-": Ping-ABC looks up the route ABC. An unknown one is
    // logged and leaves sent false.
    const std::string pingRoute = destination.substr(5);
    if (m_view->routes.HasPingRoute(pingRoute))
      sent = m_view->handOff.NewPingOrder(pingRoute, request, id);
    else
      BugOutLog(1, kOrderBarSource, __LINE__, "COrderBar::OnOK: Could not find ping route %s",
                request.GetRoute().substr(std::min<size_t>(5, request.GetRoute().size())).c_str());
  } else {
    // The bar passes all three switches on.
    sent = m_view->handOff.SendNewOrder(request, {.route = destination,
                                                  .rateLimitFlag = 1,
                                                  .creditCheck = true,
                                                  .limitCheck = true,
                                                  .infoTime = infoTime,
                                                  .infoSource = infoSource});
  }
  // Nothing in m_pending reaches the fields on this path; the guard throws it away.
  if (!sent) {
    FocusField(kPrice);
    return;
  }

  // 23: the send went out; what it worked out stays in the fields.
  for (const auto &[field, text] : m_pending)
    Put(field, text);
  m_strBranch = branch;
  // Touches the box when its state differs from the one the order was sent with.
  if (located.first != IsShown(kLocated) || located.second != IsChecked(kLocated)) {
    Show(kLocated, located.first);
    SetChecked(kLocated, located.second);
  }
  if (!IsChecked(kRetainOrderData))
    m_view->handOff.PostClear();
  // Registered after the hand-off succeeded, so a failed send leaves no reference behind.
  if (link >= 0) {
    BugOutLog(4, kOrderBarSource, __LINE__,
              "COrderBar::SendOrder(%d) Link Strategy '%s' Order sent, hold onto strategy for activation when we get "
              "order ack",
              link, linkTemplate.c_str());
    m_view->strategies.AddPreassignedStrategyReference(link, linkTemplate, branch, account);
  }
  m_view->accounts.AddToSymbolHistory(symbol);
  // LoadOrderFields may have locked these four; the next order starts with them open.
  for (int field : {kSideWord, kQuantity, kPrice, kSymbol})
    EnableField(field, true);
  ForgetRememberedValues();
  FocusField(kPrice);
}

// Turns the trader's extra text into the text that is sent: remembered items come back, a needless
// M item goes, and locate, strategy and Z-G items are added. The check for allowed characters runs
// last so that it covers the added items too. Returns nothing when the text is refused, with the
// focus already on the field. link and linkTemplate change when a strategy link is made.
std::optional<std::string> COrderBar::EditExtraText(std::string text, const std::string &destination,
                                                    const std::string &symbol, const std::string &branch,
                                                    int32_t quantity, int &link, std::string &linkTemplate) {
  // Kept before the edits, so after the send the field shows what the trader typed and not the
  // items added here.
  m_pending[kExtraInfo] = text;
  BarEditRemembered(text, "R", m_strRValue);
  BarEditRemembered(text, "RO", m_strROValue);
  BarEditRemembered(text, "RT", m_strRTValue);

  const std::string maxShow = FindTokenValue("M", text.c_str());
  if (!maxShow.empty()) {
    // The item goes when the route is not electronic or when it would hide nothing. For 500 shares
    // M-500 is removed and M-100 stays. A value that is not a number is logged and left in.
    bool remove = !IsElectronicRoute(destination);
    if (!remove) {
      const auto shown = dov::ReadInt64(maxShow, "order bar maximum shown quantity");
      if (shown)
        remove = *shown >= quantity;
      else
        BugOutLog(2, kOrderBarSource, __LINE__, "COrderBar %s", shown.error().Describe().c_str());
    }
    if (remove)
      BarRemoveAll(text, "M-" + maxShow);
  }

  NormalizeInstructionText(text, IsChecked(kCover));

  const std::string side = GetFieldText(kSideWord);
  if (BarContains(side, "SSHRT") && !destination.starts_with("MASTER") && m_view) {
    // No answer, or room for fewer shares than ordered, leaves the text as it is. Otherwise a
    // generated code takes the place of any A item the trader typed.
    const std::optional<int64_t> room = m_view->accounts.ShortSaleRoom(symbol);
    if (room && quantity <= *room) {
      char alphabet[36];
      dov::InitOrderKeyAlphabet(alphabet);
      const std::string code = dov::MakeTodayOrderKey(alphabet, symbol, branch);
      text = RemoveTokenValue(text, "A");
      BarAppendWord(text, "A-" + code);
    }
  }

  if (destination.starts_with("MASTER") && m_view) {
    const std::string name = GetFieldText(kStrategy);
    // A link number is taken when the name belongs to a known template. With link 7 and branch AB
    // the item reads Q-7-AB.
    if (!name.empty() && m_view->strategies.StrategyTemplateClass(name)) {
      link = m_view->strategies.NextStrategyLink();
      linkTemplate = name;
      BugOutLog(4, kOrderBarSource, __LINE__, "COrderBar::SendOrder(%d) Link Strategy '%s'", link, name.c_str());
      // The branch the router's answer is matched against: the document's
      // logged-on branch, as the hot keys write it.
      text += "Q-" + std::to_string(link) + "-" + m_view->accounts.GetBranch() + " ";
    }
  }
  if (IsChecked(kNoRouteAway))
    BarAppendWord(text, "Z-G");
  // Empty text has nothing to check and is accepted.
  if (!text.empty()) {
    // The text travels in the router's message: what the router reads as
    // markup or separators is refused like any other bad character.
    const bool ok = ValidateCustomerExtra(text, true, 0);
    // This message is for text that passes the customer-extra check but not the router's. Failing
    // either one refuses the send below.
    if (ok && !IsRouterSafeText(text))
      Message(Box::kError, "Invalid Customer Extra is entered.  Customer Extra may only contain letters, numbers, "
                           "spaces, underscores, period, and dashes.");
    if (!ok || !IsRouterSafeText(text)) {
      FocusField(kExtraInfo);
      return std::nullopt;
    }
  }
  return text;
}

// Fills the request from the extra text, the pending values and the settings. It returns false
// without a view, for an unknown time in force, or for a customer limited to options; the last two
// show a message first. Because it reads through Pending, it has to run after SendOrder has stored
// the normalized price and account.
bool COrderBar::BuildRequest(NewOrderRequest &request, const std::string &branch, const std::string &symbol,
                             const std::string &boothId, const std::string &primaryExchange,
                             const std::string &boothMessage, const std::string &extraText) {
  request.ParseCustomerExtra(extraText);
  // The blank in front lets a search for " M-" find an item at the very start as well, without
  // matching letters inside a longer word.
  const std::string formatted = " " + request.FormatCustomerExtra("");
  if (!m_view)
    return false;

  // The words of the extra text that the request's items do not carry.
  std::string freeText;
  size_t at = 0;
  // Walks the text one blank-separated word at a time. The <= is what ends it properly: after the
  // last word at becomes size + 1, and empty text makes one pass that finds an empty word.
  while (at <= extraText.size()) {
    size_t end = extraText.find(' ', at);
    if (end == std::string::npos)
      end = extraText.size();
    const std::string word = BarTrim(extraText.substr(at, end - at));
    at = end + 1;
    if (word.empty())
      continue;
    const std::string spacedFree = " " + freeText;
    bool keep;
    // Items are compared by their letters alone, so one already in the formatted items is dropped
    // whatever its value. Of K-1 and K-2, with no K among the formatted items, K-1 is kept and K-2
    // dropped.
    if (BarIsItemWord(word)) {
      const std::string prefix = " " + word.substr(0, word.find('-') + 1);
      keep = !BarContains(formatted, prefix) && !BarContains(spacedFree, prefix);
    } else {
      // Plain words are compared whole, with a blank on both sides, so a repeated word is kept
      // once: "A B A" leaves "A B".
      const std::string spaced = " " + word + " ";
      keep = !BarContains(formatted, spaced) && !formatted.substr(1).starts_with(word) &&
             !BarContains(spacedFree, spaced) && !freeText.starts_with(word);
    }
    if (keep)
      freeText += word + " ";
  }
  request.SetOtherItems(BarTrim(freeText));

  const std::string side = Pending(kSideWord);
  request.SetSideText(side);
  std::string tifWord = m_strTif;
  // Not Held is a prefix on the time in force: "NH DAY" sets the flag and leaves DAY to look up.
  if (m_strTif.starts_with("NH ")) {
    request.SetNotHeld(1);
    tifWord = m_strTif.substr(3);
  }
  request.SetTimeInForce(GetTifEntryName(tifWord.c_str()));
  if (request.GetTimeInForce().empty()) {
    Message(Box::kBarError, "Invalid TIF: " + m_strTif);
    return false;
  }
  request.SetBranch(branch);
  // SendOrder has already refused an unreadable quantity, so the fallback of 0 is not reached from
  // there.
  request.SetQuantity(Quantity().value_or(0));
  // Resolved with the symbol passed in, which may carry a foreign suffix, so it matches the
  // destination SendOrder settled on.
  const std::string destination = m_view->routes.ResolveDestination(BarTrim(RouteText()), symbol);
  request.SetRoute(destination);
  request.SetSymbol(symbol);
  request.SetPriceText(Pending(kPrice).c_str());
  const std::string account = Pending(kAccount);
  request.SetCustomer(account);
  const std::optional<KtwCustomer> customer = m_view->accounts.FindOrAddCustomer(account);
  const OrderEntrySettings &settings = m_view->accounts.Settings();
  // The customer's own clearing firm comes first; without a customer, or with none on record, the
  // firm in the settings is used.
  request.SetDeliverTo(customer && !customer->clearingFirm.empty() ? customer->clearingFirm : settings.firm);
  if (customer && customer->capacity == '*') {
    Message(Box::kBarError,
            "This customer account is only authorized\nto send Options orders in the off-floor account.");
    return false;
  }
  const bool noRouteAway = IsChecked(kNoRouteAway);
  request.SetNoRouteAway(noRouteAway ? 1 : 0);
  // This block and the booth block below both set the primary exchange and the routing id. They do
  // not meet in one send, because SendOrder refuses an order with both boxes ticked.
  if (noRouteAway && IsNyseRoute(destination)) {
    request.SetPrimaryExchange("NY");
    request.SetRoutingID("SOC");
  }
  request.SetTrader(settings.traderId);
  if (settings.boothRouting && IsNyseOrAmexRoute(destination) && IsChecked(kBooth)) {
    request.SetBoothID(boothId);
    request.SetPrimaryExchange(primaryExchange);
    request.SetRoutingID("OVR");
    request.SetBoothMessage(boothMessage);
  }
  // The capacity follows the side word being sent, not the one last left.
  const std::string capacity = GetOrderCapacityCode(customer ? &*customer : nullptr, side, 0, "");
  // The request takes a single character, so just the first one of the code is used.
  if (!capacity.empty())
    request.SetCapacity(capacity[0]);
  // Buy words start with B; the SL words and SSHRT start with S.
  if (m_strTif == "GTC") {
    if (side.starts_with('B'))
      request.SetDoNotReduce(1);
    else if (side.starts_with('S'))
      request.SetDoNotIncrease(1);
  }
  return true;
}

// The R, RO and RT values come from a loaded order and fit its side and symbol. They are dropped
// when either changes, when the bar is cleared, and after a send, so that they do not end up on a
// different order.
void COrderBar::ForgetRememberedValues() {
  m_strRValue.clear();
  m_strROValue.clear();
  m_strRTValue.clear();
}

// Brings the strategy list and the No Route Away and Booth boxes into line with the selected
// route. Selecting a route in code does not trigger this by itself, which is why AddRoute,
// ClearOrderEntry and others call it afterwards. With no route selected the controls stay as they
// are.
void COrderBar::OnSelChangeRoute() {
  const std::string route = RouteText();
  if (route.empty())
    return;
  // Falls back to the route's own name when it does not resolve, so the tests below still have
  // something to go by.
  std::string destination = m_view ? m_view->routes.ResolveDestination(route, m_strSymbol) : std::string();
  if (destination.empty())
    destination = route;
  const OrderEntrySettings &settings = m_view ? m_view->accounts.Settings() : kNoSettings;

  // Leaving a MASTER route also empties the strategy, so that a hidden choice does not linger.
  const bool master = destination.starts_with("MASTER");
  Show(kStrategy, master);
  if (!master)
    SelectStrategy("");

  if (IsExchangeRoute(destination)) {
    Show(kNoRouteAway, true);
    SetChecked(kNoRouteAway, settings.routeAwayByDefault);
    // On CHX the box is ticked and locked, whatever the default says.
    const bool chx = destination.starts_with("CHX");
    if (chx)
      SetChecked(kNoRouteAway, true);
    EnableField(kNoRouteAway, !chx);
  } else {
    SetChecked(kNoRouteAway, false);
    Show(kNoRouteAway, false);
  }

  // Has to follow the block above: a Booth default that is on unticks No Route Away again, since
  // SendOrder refuses the two together.
  if (settings.boothRouting && IsNyseOrAmexRoute(destination)) {
    Show(kBooth, true);
    SetChecked(kBooth, settings.defaultToBooth);
    if (settings.defaultToBooth)
      SetChecked(kNoRouteAway, false);
  } else {
    Show(kBooth, false);
    SetChecked(kBooth, false);
  }
}

void COrderBar::UpdateShortSaleCheck(bool fromList) {
  // The account list's selected entry is the field's text in this model.
  (void)fromList;
  std::string account = GetFieldText(kAccount);
  account = BarTrim(account);
  // Read before Show changes anything, because LocatedState looks at whether the box is currently
  // shown to decide if its tick is kept.
  const auto [shown, checked] = LocatedState(GetFieldText(kSideWord), account);
  Show(kLocated, shown);
  SetChecked(kLocated, checked);
}

// Prepares a loaded order's extra text for the field. The R, RO and RT items move out of sight
// into the remembered values, which EditExtraText puts back at send time, and a D item is turned
// into a route selection. The result is put in the field with the default M and MQ items appended.
void COrderBar::SetExtraCustomerText(const std::string &input) {
  std::string text = input;
  struct Remembered {
    const char *name;
    std::string *value;
  };
  for (Remembered r :
       {Remembered{"R", &m_strRValue}, Remembered{"RO", &m_strROValue}, Remembered{"RT", &m_strRTValue}}) {
    *r.value = FindTokenValue(r.name, text.c_str());
    // The line above assigns even an empty result, so a value left from an earlier order is
    // replaced in any case.
    if (!r.value->empty())
      text = RemoveTokenValue(text, r.name);
  }
  const std::string key = FindTokenValue("D", text.c_str());
  if (!key.empty() && m_view) {
    const std::string route = m_view->routes.RouteForKey(key);
    // The D item leaves the text when its route could really be selected; otherwise it stays where
    // the trader can see it.
    if (!route.empty() && SelectRoute(route))
      text = RemoveTokenValue(text, "D");
  }
  if (m_view) {
    const OrderEntrySettings &settings = m_view->accounts.Settings();
    if (!settings.defaultMaxShow.empty())
      BarAppendWord(text, "M-" + settings.defaultMaxShow);
    if (!settings.defaultMinQuantity.empty())
      BarAppendWord(text, "MQ-" + settings.defaultMinQuantity);
  }
  Put(kExtraInfo, BarTrim(text));
}

// Fills the bar for the first time. SettingsChanged comes before Settings is read, so that the
// values below are taken after that call.
void COrderBar::OnInitDialog() {
  if (m_view)
    m_view->accounts.SettingsChanged();
  const OrderEntrySettings &settings = m_view ? m_view->accounts.Settings() : kNoSettings;
  Put(kSymbol, settings.defaultStockSymbol);
  m_strBranch = settings.branch;
  Put(kCustomerBranch, settings.branch);
  Put(kAccount, settings.defaultCustomer);
  // The default is stored separately because a click changes the current value and clearing the
  // bar restores it.
  m_nCompetingMarketMaker = m_nCompetingMarketMakerDefault = settings.competingMarketMaker;
  Show(kCompetingMarketMaker, settings.competingMarketMaker == 1);
  SetChecked(kCompetingMarketMaker, settings.competingMarketMaker == 1);
  // Has no effect while the list lacks DEFAULT; AddRoute tries again as long as no route is
  // selected.
  SelectRoute("DEFAULT");
  Show(kBooth, false);
  Show(kNoRouteAway, false);
  if (m_view) {
    Show(kCustomerBranch, m_view->accounts.CanTradeAccount(""));
    m_view->handOff.PostClear();
  }
}

// Returns the bar to its starting state with the default symbol, account and M and MQ items, and
// unlocks the fields a loaded order had locked. Unlike ResetForLoad it goes back to the DEFAULT
// route even when Retain Order Data is ticked.
void COrderBar::ClearOrderEntry() {
  if (m_view)
    m_view->accounts.SettingsChanged();
  const OrderEntrySettings &settings = m_view ? m_view->accounts.Settings() : kNoSettings;
  m_bAccountChosen = false;
  Put(kSideWord, "");
  Show(kCover, false);
  SetChecked(kCover, false);
  Put(kQuantity, "0");
  SetChecked(kBooth, false);
  SetChecked(kNoRouteAway, false);
  Put(kPrice, "");
  SelectRoute("DEFAULT");
  OnSelChangeRoute();
  m_strSymbol = settings.defaultStockSymbol;
  Put(kSymbol, m_strSymbol);
  std::string extra;
  // With defaults of 100 and 50 the text becomes "M-100 MQ-50"; with neither set it is empty.
  if (!settings.defaultMaxShow.empty())
    extra = "M-" + settings.defaultMaxShow;
  if (!settings.defaultMinQuantity.empty())
    BarAppendWord(extra, "MQ-" + settings.defaultMinQuantity);
  Put(kExtraInfo, extra);
  ForgetRememberedValues();
  if (m_view && m_view->accounts.CanTradeAccount("")) {
    m_strBranch = m_view->accounts.GetBranch();
    Put(kCustomerBranch, m_strBranch);
  }
  FocusField(kSideWord);
  m_nCompetingMarketMaker = m_nCompetingMarketMakerDefault;
  SetChecked(kCompetingMarketMaker, m_nCompetingMarketMaker == 1);
  if (m_view)
    Put(kAccount, m_view->accounts.GetDefaultAccountForSymbol(settings.defaultStockSymbol));
  UpdateShortSaleCheck(false);
  for (int id : {kSideWord, kQuantity, kPrice, kSymbol})
    EnableField(id, true);
}

// Empties the bar before an order is loaded. The symbol and the extra text are left blank, since
// the load supplies them, and with Retain Order Data ticked the current route stays. Without a
// view it does nothing.
void COrderBar::ResetForLoad() {
  if (!m_view)
    return;
  const OrderEntrySettings &settings = m_view->accounts.Settings();
  m_bAccountChosen = false;
  Put(kSideWord, "");
  Show(kCover, false);
  SetChecked(kCover, false);
  Put(kQuantity, "0");
  SetChecked(kBooth, false);
  SetChecked(kNoRouteAway, false);
  Put(kPrice, "");
  if (!IsChecked(kRetainOrderData))
    SelectRoute("DEFAULT");
  OnSelChangeRoute();
  Put(kSymbol, "");
  m_strSymbol.clear();
  Put(kExtraInfo, "");
  ForgetRememberedValues();
  if (m_view->accounts.CanTradeAccount("")) {
    m_strBranch = m_view->accounts.GetBranch();
    Put(kCustomerBranch, m_strBranch);
  }
  FocusField(kSideWord);
  m_nCompetingMarketMaker = m_nCompetingMarketMakerDefault;
  SetChecked(kCompetingMarketMaker, m_nCompetingMarketMaker == 1);
  Put(kAccount, m_view->accounts.GetDefaultAccountForSymbol(settings.defaultStockSymbol));
  UpdateShortSaleCheck(false);
  for (int id : {kSideWord, kQuantity, kPrice, kSymbol})
    EnableField(id, true);
}

namespace {

// "<branch>-<sequence>" of an order that still has open quantity (ordered
// less cancelled less executed); empty for none.
std::string BarReferenceOf(DotOrder *order) {
  // Accepts null, so the linked orders can be passed in without a test first.
  if (!order || order->GetLeavesQuantity() <= 0)
    return {};
  return order->GetBranch() + "-" + std::to_string(order->GetSequence());
}

} // namespace

// Gathers what the bar needs from an order without touching the bar. extraItems is written as R,
// RO, RT and D items, the form SetExtraCustomerText takes apart again.
OrderBarLoad MakeOrderBarLoad(DotOrder &order, const std::string &principalAccount) {
  OrderBarLoad load;
  load.side = order.GetSide();
  // 1000 shares with 300 executed load as 700.
  load.openQuantity = order.GetQuantity() - order.GetExecutedQuantity();
  load.symbol = order.GetSymbol();
  load.priceText = order.GetPriceText();

  // The desk book's kind of the order: 1 agency, 3 riskless (worked only
  // with its trade price, -1 for none).
  const int32_t kind = order.GetCapacity();
  const double tradePrice = order.GetMarkup();
  std::string text;
  if (kind == 1 || (kind == 3 && tradePrice >= 0)) {
    DotOrder *linked = order.GetBookLinkedOrder();
    // The linked order's reference comes first; the order's own is used when there is no linked
    // order or it has nothing open.
    std::string reference = BarReferenceOf(linked);
    if (reference.empty())
      reference = BarReferenceOf(&order);
    if (!reference.empty()) {
      BarAppendWord(text, "R-" + reference);
      if (kind == 3) {
        // Looks first at the order that links to the linked one, then at the one that links to
        // this order.
        std::string second = BarReferenceOf(linked ? linked->GetBookLinkingOrder() : nullptr);
        if (second.empty())
          second = BarReferenceOf(order.GetBookLinkingOrder());
        if (!second.empty()) {
          BarAppendWord(text, "RO-" + second);
          // A second reference moves the load to the principal account. accountChosen is set with
          // it, so that LoadOrderFields treats the account as picked even if principalAccount is
          // empty.
          load.account = principalAccount;
          load.accountChosen = true;
        }
        if (tradePrice != -1)
          text += " RT-" + dov::FormatPriceTrimmed4(tradePrice);
      }
    }
  }
  const std::string key = FindTokenValue("D", order.GetCustomerExtra().c_str());
  if (!key.empty())
    text += " D-" + key;
  load.extraItems = BarTrim(text);
  return load;
}

// Null still empties the bar before returning false, so an earlier order's fields do not stay
// behind.
bool COrderBar::LoadOrder(DotOrder *order, const std::string &routeKey) {
  if (!order) {
    ResetForLoad();
    return false;
  }
  const OrderBarLoad load =
      MakeOrderBarLoad(*order, m_view ? m_view->accounts.Settings().principalAccount : std::string());
  return LoadOrderFields(&load, routeKey);
}

// Resets the bar, fills it from the load, then locks fields and runs the symbol handler. The
// remembered text, symbol, side and account flag must be set before that handler, which would
// otherwise forget values or replace the account.
bool COrderBar::LoadOrderFields(const OrderBarLoad *order, const std::string &routeKey) {
  ResetForLoad();
  if (!order)
    return false;
  if (!order->side.empty()) {
    // Kept equal to the field, so that leaving the side field later does not count as a change and
    // drop the remembered values.
    m_strInstruction = order->side;
    Put(kSideWord, order->side);
  }
  Put(kQuantity, std::to_string(order->openQuantity));
  if (!order->symbol.empty()) {
    m_strSymbol = order->symbol;
    Put(kSymbol, m_strSymbol);
  }
  if (!order->priceText.empty())
    Put(kPrice, order->priceText);
  if (!order->account.empty())
    Put(kAccount, order->account);
  // Set before OnKillFocusSymbol below, which would otherwise overwrite the loaded account with
  // the symbol's default.
  if (!order->account.empty() || order->accountChosen)
    m_bAccountChosen = true;
  SetExtraCustomerText(BarTrim(order->extraItems));
  OnSelChangeRoute();
  const OrderEntrySettings &settings = m_view ? m_view->accounts.Settings() : kNoSettings;
  // Side and symbol are locked for a loaded order, and quantity and price follow the settings. A
  // send, a clear or the next reset opens them again.
  EnableField(kSideWord, false);
  EnableField(kQuantity, settings.leaveQuantityEnabledOnLoad);
  EnableField(kPrice, settings.leavePriceEnabledOnLoad);
  EnableField(kSymbol, false);
  // m_strSymbol already equals the loaded symbol, so the R, RO and RT values just remembered
  // survive this call.
  OnKillFocusSymbol();
  if (routeKey.empty())
    SelectRoute("DEFAULT");
  else
    SelectRouteForKey(routeKey);
  FocusField(kRoute);
  return true;
}

// False without a view, for a key with no route, and for a route that is not in the list.
bool COrderBar::SelectRouteForKey(const std::string &key) {
  if (!m_view)
    return false;
  const std::string route = m_view->routes.RouteForKey(key);
  return !route.empty() && SelectRoute(route);
}

void COrderBar::AddRoute(const std::string &route) {
  if (std::find(m_routes.begin(), m_routes.end(), route) == m_routes.end()) {
    // Inserts at the sorted place: B added to A and C goes between them. A route already present
    // is not added twice.
    m_routes.insert(std::upper_bound(m_routes.begin(), m_routes.end(), route), route);
    if (m_surface)
      m_surface->AddString(kRoute, route);
  }
  if (GetFieldText(kRoute).empty())
    SelectRoute("DEFAULT");
  OnSelChangeRoute();
}

void COrderBar::RemoveRoutesBeginningWith(const std::string &prefix) {
  // Every route starts with an empty prefix, so without this test the whole list would go.
  if (prefix.empty())
    return;
  // Read before the list is emptied, because the selection would be gone afterwards.
  const std::string chosen = GetFieldText(kRoute);
  if (std::erase_if(m_routes, [&prefix](const std::string &route) { return route.starts_with(prefix); }) == 0)
    return;
  if (m_surface) {
    m_surface->ResetContent(kRoute);
    for (const std::string &route : m_routes)
      m_surface->AddString(kRoute, route);
  }
  // A removed route must not stay chosen. Without a surface the stored text is cleared by hand,
  // since selecting DEFAULT changes nothing when DEFAULT is not in the list.
  if (chosen.starts_with(prefix) || !SelectRoute(chosen)) {
    if (!m_surface)
      m_fields[kRoute].clear();
    SelectRoute("DEFAULT");
  }
  OnSelChangeRoute();
}

void COrderBar::FillStrategyList() {
  if (!m_view)
    return;
  const std::optional<StrategyTemplateList> list = m_view->strategies.StrategyTemplates();
  if (!list)
    return;
  // The branch is looked up when away branches are to be hidden; otherwise it stays empty and is
  // not compared.
  const std::string ownBranch = list->hideAwayBranchStrategies ? m_view->accounts.GetBranch() : std::string();
  m_strategies.assign(1, std::string());
  // An author AB_x belongs to branch AB; a name without '_' is compared whole. A template name
  // that occurs twice is listed once.
  for (const StrategyTemplateEntry &entry : list->templates) {
    // The author's branch is what stands before the first '_'.
    if (list->hideAwayBranchStrategies && entry.authoredBy.substr(0, entry.authoredBy.find('_')) != ownBranch)
      continue;
    if (std::find(m_strategies.begin(), m_strategies.end(), entry.name) == m_strategies.end())
      m_strategies.push_back(entry.name);
  }
  // The first entry is the blank for no strategy; sorting starts behind it so that it stays first.
  std::sort(m_strategies.begin() + 1, m_strategies.end());
  if (m_surface) {
    // Saved before the reset so that the trader's choice can be put back; if it is no longer
    // listed, the blank entry is chosen below.
    const std::string selected = GetFieldText(kStrategy);
    m_surface->ResetContent(kStrategy);
    for (const std::string &name : m_strategies)
      m_surface->AddString(kStrategy, name);
    Put(kStrategy, selected);
  }
  if (!SelectStrategy(GetFieldText(kStrategy)))
    SelectStrategy("");
}

// The entry must match exactly, case included, and a miss leaves the present selection alone. With
// a surface the position is looked up by text in the control, because a sorted control need not
// keep the order of the bar's own list.
bool COrderBar::SelectInList(int id, const std::vector<std::string> &entries, const std::string &entry) {
  if (std::find(entries.begin(), entries.end(), entry) == entries.end())
    return false;
  if (!m_surface) {
    m_fields[id] = entry;
    return true;
  }
  for (int i = 0, n = m_surface->GetCount(id); i < n; ++i) {
    if (m_surface->GetItemText(id, i) == entry) {
      m_surface->SetCurSel(id, i);
      return true;
    }
  }
  return false;
}

bool COrderBar::SelectRoute(const std::string &route) { return SelectInList(kRoute, m_routes, route); }

bool COrderBar::SelectStrategy(const std::string &name) { return SelectInList(kStrategy, m_strategies, name); }

void COrderBar::OnChangeInstruction() {
  const std::string side = GetFieldText(kSideWord);
  // Cover belongs to a plain BUY. BUY MINUS and the sell words hide the box and also untick it, so
  // a hidden tick cannot count in the send.
  if (side == "BUY") {
    Show(kCover, true);
  } else {
    Show(kCover, false);
    SetChecked(kCover, false);
  }
  UpdateShortSaleCheck(false);
}

void COrderBar::OnKillFocusInstruction() {
  const std::string old = m_strInstruction;
  // Cut to 15 characters first and trimmed after that, so a blank left at the cut goes too.
  m_strInstruction = BarTrim(GetFieldText(kSideWord).substr(0, 15));
  Put(kSideWord, m_strInstruction);
  if (m_strInstruction != old)
    ForgetRememberedValues();
}

// Until an account is chosen, the account follows the symbol with each keystroke. The Located box
// depends on the account and is therefore updated after it.
void COrderBar::OnEditChangeSymbol() {
  if (!m_bAccountChosen && m_view)
    Put(kAccount, m_view->accounts.GetDefaultAccountForSymbol(GetFieldText(kSymbol)));
  UpdateShortSaleCheck(false);
}

void COrderBar::OnSelChangeSymbol(const std::string &entry) {
  if (entry != m_strSymbol)
    ForgetRememberedValues();
  // Set before OnSelChangeRoute, which resolves the route with m_strSymbol and not with the field.
  m_strSymbol = entry;
  Put(kSymbol, entry);
  if (!m_bAccountChosen && m_view) {
    Put(kAccount, m_view->accounts.GetDefaultAccountForSymbol(entry));
    UpdateShortSaleCheck(false);
  }
  OnSelChangeRoute();
}

// Settles the typed symbol: compares it with the last one, stores it cut to 15 characters and
// trimmed, then updates the account, the Located box and the route controls, in that order because
// each depends on what came before. Without a view it stops after storing the symbol.
void COrderBar::OnKillFocusSymbol() {
  const std::string text = GetFieldText(kSymbol);
  if (text != m_strSymbol)
    ForgetRememberedValues();
  m_strSymbol = BarTrim(text.substr(0, 15));
  Put(kSymbol, m_strSymbol);
  if (!m_view)
    return;
  m_view->accounts.SetCurrentSecurity(m_strSymbol);
  if (!m_bAccountChosen)
    Put(kAccount, m_view->accounts.GetDefaultAccountForSymbol(m_strSymbol));
  UpdateShortSaleCheck(false);
  OnSelChangeRoute();
}

void COrderBar::OnSelChangeAccount(const std::string &entry) {
  Put(kAccount, entry);
  // From here on a new symbol no longer replaces the account, until the bar is cleared or reset.
  m_bAccountChosen = true;
  UpdateShortSaleCheck(true);
}

// Typing anything other than the default customer counts as choosing an account. Typing the
// default does not withdraw an earlier choice.
void COrderBar::OnEditChangeAccount() {
  if (m_view && GetFieldText(kAccount) != m_view->accounts.Settings().defaultCustomer)
    m_bAccountChosen = true;
  UpdateShortSaleCheck(false);
}

void COrderBar::OnKillFocusAccount() {
  const std::string account = BarTrim(GetFieldText(kAccount).substr(0, 20));
  Put(kAccount, account);
  if (m_view)
    m_view->accounts.AddCustomerToLists(account);
}

void COrderBar::OnClickCompetingMarketMaker() {
  // The member holds the state and the box is set from it, so a click flips the member first.
  m_nCompetingMarketMaker = m_nCompetingMarketMaker ? 0 : 1;
  SetChecked(kCompetingMarketMaker, m_nCompetingMarketMaker == 1);
}

void COrderBar::OnClickClear() {
  if (m_view)
    m_view->handOff.PostClear();
}

// Hands the in-memory state over to a surface, which from then on is where the values are read and
// written. Null detaches it, and the bar goes back to the values in memory.
void COrderBar::Attach(plat::ControlSurface *surface) {
  m_surface = surface;
  if (!m_surface)
    return;
  m_surface->SetLimitText(kSymbol, 16);
  m_surface->SetLimitText(kAccount, 20);
  m_surface->SetLimitText(kExtraInfo, 32);
  // Route and strategy are left out because they are list selections; they can be restored only
  // after their lists are filled below.
  for (const auto &[id, text] : m_fields)
    if (id != kRoute && id != kStrategy)
      m_surface->SetText(id, text);
  const std::string route = m_fields[kRoute];
  const std::string strategy = m_fields[kStrategy];
  m_surface->ResetContent(kRoute);
  for (const std::string &r : m_routes)
    m_surface->AddString(kRoute, r);
  m_surface->ResetContent(kStrategy);
  for (const std::string &t : m_strategies)
    m_surface->AddString(kStrategy, t);
  SelectRoute(route);
  SelectStrategy(strategy);
  for (int id : {kCover, kLocated})
    m_surface->Show(id, IsShownInMemory(id));
}

// Skips the CLR button, which keeps whatever state it has. Without a surface just m_enabled is
// recorded.
void COrderBar::Enable(bool enable) {
  m_enabled = enable;
  if (!m_surface)
    return;
  for (const plat::ControlTemplate &control : Template().controls)
    if (control.id != kClear)
      m_surface->Enable(control.id, enable);
}

// Writes the text and runs no handler of the bar itself. Code that needs the follow-up work calls
// the handler or uses SetFieldText.
void COrderBar::Put(int id, const std::string &text) {
  if (m_surface)
    m_surface->SetText(id, text);
  else
    m_fields[id] = text;
}

void COrderBar::OnEditInstruction() {
  // The other program's and the keyboard's letter become the side word.
  const std::string text = GetFieldText(kSideWord);
  // A lone letter is removed first and then sent through TypeChar: b becomes BUY, while a letter
  // without a side word leaves the field empty.
  if (text.size() == 1) {
    Put(kSideWord, "");
    TypeChar(kSideWord, text[0], 0);
    return;
  }
  OnChangeInstruction();
}

std::string COrderBar::GetFieldText(int id) const {
  if (m_surface)
    return m_surface->GetText(id);
  auto found = m_fields.find(id);
  return found == m_fields.end() ? std::string() : found->second;
}

// The side word is the one field whose handler runs here; for the others the caller gets the plain
// text change.
void COrderBar::SetFieldText(int id, const std::string &text) {
  Put(id, text);
  if (id == kSideWord)
    OnChangeInstruction();
}

// Applies one keystroke to a field. Side letters become whole words; in other fields the character
// replaces the selection or goes at the end. Disabled fields ignore the key.
void COrderBar::TypeChar(int id, char ch, unsigned) {
  if (!IsFieldEnabled(id))
    return;
  if (id == kSideWord && ch != '\b') {
    // One letter gives the side word; C and V also check Cover, the other
    // letters that give a word clear it, and any other letter is refused.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const char *word = nullptr;
    switch (letter) {
    case 'B':
    case 'C':
    case 'V':
      word = "BUY";
      break;
    case 'M':
      word = "BUY MINUS";
      break;
    case 'S':
      word = "SL";
      break;
    case 'P':
      word = "SL PLUS";
      break;
    case 'T':
    case 'X':
      word = "SSHRT";
      break;
    default:
      return;
    }
    Put(kSideWord, word);
    OnChangeInstruction();
    SetChecked(kCover, letter == 'C' || letter == 'V');
    // Moves on to the quantity by itself, since one letter has completed the side word.
    if (m_tabByDefault)
      FocusField(kQuantity);
    return;
  }
  std::string text = GetFieldText(id);
  // A selection (the whole text, since the focus came) gives way to the
  // character; otherwise it goes at the end, as the other program types.
  size_t from = text.size();
  size_t to = text.size();
  if (m_surface) {
    const plat::Selection sel = m_surface->GetSel(id);
    if (!sel.empty()) {
      // Limited to the text's length, because erase and replace throw when the start lies beyond
      // the end.
      from = std::min(static_cast<size_t>(sel.start), text.size());
      to = std::min(static_cast<size_t>(sel.end), text.size());
    }
  } else if (m_focusSelectsAll && m_focus == id) {
    // Without a surface, a field that has just received the focus counts as fully selected: typing
    // 5 over 100 leaves 5.
    from = 0;
  }
  // Dropped after one key, so the next one is added instead of replacing the text again.
  m_focusSelectsAll = false;
  size_t caret = from;
  // With 100 and no selection, typing 5 gives 1005 with the caret at 4, while a backspace gives 10
  // with the caret at 2. A selection is deleted as a whole, and a backspace in an empty field
  // changes nothing.
  if (ch == '\b') {
    if (from == to && from > 0)
      --from;
    text.erase(from, to - from);
    caret = from;
  } else {
    text.replace(from, to - from, 1, ch);
    caret = from + 1;
  }
  Put(id, text);
  // The caret stays after what was typed, so the next key follows it.
  if (m_surface)
    m_surface->SetSel(id, static_cast<int>(caret), static_cast<int>(caret));
  if (id == kSideWord)
    OnChangeInstruction();
  else if (id == kSymbol)
    OnEditChangeSymbol();
}

// In memory the disabled and hidden states are what is recorded, so a control in neither set is
// enabled and shown. Ticks are recorded the other way round: an id not in the set is unticked.
void COrderBar::EnableField(int id, bool enable) {
  if (m_surface)
    m_surface->Enable(id, enable);
  else
    BarMark(m_disabled, id, !enable);
}

void COrderBar::SetChecked(int id, bool on) {
  if (m_surface)
    m_surface->SetCheck(id, on ? 1 : 0);
  else
    BarMark(m_checked, id, on);
}

void COrderBar::Show(int id, bool show) {
  if (m_surface)
    m_surface->Show(id, show);
  else
    BarMark(m_hidden, id, !show);
}

bool COrderBar::HasAccount(const std::string &account) const {
  return std::find(m_accounts.begin(), m_accounts.end(), account) != m_accounts.end();
}

// Keeps the accounts free of duplicates and in the order they were added.
void COrderBar::AddAccount(const std::string &account) {
  if (!HasAccount(account))
    m_accounts.push_back(account);
}

void COrderBar::RemoveAccount(const std::string &account) {
  m_accounts.erase(std::remove(m_accounts.begin(), m_accounts.end(), account), m_accounts.end());
}

} // namespace qel
