/*
 * Re-prices the open orders of a list, or a given set of orders, by sending a cancel/replace for
 * each. OnOK checks the chosen list and basis, asks for confirmation and calls SendChangeList,
 * whose first pass gathers Pending entries, quotes and a credit batch. ResolveMissingPrices and
 * CheckCredit can then stop the whole run before SendOne takes the orders one at a time. The steps
 * share the price code, the amounts and the m_changeRefPrice of the list's items. Prompts run the
 * message loop, so lists and orders are looked up again by key afterwards.
 */
#include "app/tools/windows/ChangeLizt.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <fmt/printf.h>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/BasketModel.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kChangeLiztSource = "lizt";
constexpr uint32_t kChangeLiztErrorBox = plat::kMbOk | plat::kMbIconError;
// A dialog that keeps coming back without an answer is taken as cancelled
// rather than holding the trader in a loop.
constexpr int kChangeLiztMaxPrompts = 20;
// The reference prices of the items: none, market, skip.
constexpr double kChangeLiztNoRef = 0;
// A usable reference is above 0, which leaves 0 and the negative values free as marks. They are
// stored as they stand, so == finds them.
constexpr double kChangeLiztMarketRef = -1;
constexpr double kChangeLiztSkipRef = -2;

// Ties a radio button to the letter the pricing code tests and to the name shown in the
// confirmation question.
struct ChangeLiztBasis {
  int radio;
  char code;
  const char *name;
};
// The constructor, OnPriceChoice and ValidateChange all loop over this table. A new basis that
// reads a quote also needs its letter in ChangeLiztQuoted, ChangeLiztQuote and
// ChangeLiztPromptWords.
constexpr ChangeLiztBasis kChangeLiztBases[] = {
    {CChangeLizt::kMarket, 'M', "MKT"},
    {CChangeLizt::kMarketOnClose, 'C', "MKT CLO"},
    {CChangeLizt::kOrderPrice, 'P', "ORDER PRICE"},
    {CChangeLizt::kLast, 'L', "LAST"},
    {CChangeLizt::kBuyOfferSellBid, 'K', "BOSB"},
    {CChangeLizt::kBuyBidSellOffer, 'S', "BBSO"},
    {CChangeLizt::kMidpoint, 'I', "MIDPOINT"},
};

// Must agree with the cases of ChangeLiztQuote: a letter named here but not handled there would
// read as a missing quote for each item.
bool ChangeLiztQuoted(char code) { return code == 'K' || code == 'S' || code == 'L' || code == 'I'; }

// Folds NaN, infinity and negative prices into 0, the one value that means "no price" in this
// code.
double ChangeLiztPositive(double price) { return std::isfinite(price) && price > 0 ? price : 0; }

// The price a quoted basis reads for an item: 0 when the quote lacks it.
double ChangeLiztQuote(const Security &security, char code, bool buy) {
  // With a bid of 10.00 and an ask of 10.10, a buy reads 10.10 under K and 10.00 under S; a sell
  // reads the opposite side.
  switch (code) {
  case 'K':
    return ChangeLiztPositive(buy ? security.GetAsk() : security.GetBid());
  case 'S':
    return ChangeLiztPositive(buy ? security.GetBid() : security.GetAsk());
  case 'L':
    return LiztValuationPrice(&security);
  case 'I': {
    const double bid = ChangeLiztPositive(security.GetBid());
    const double ask = ChangeLiztPositive(security.GetAsk());
    // Both sides are needed. With a bid of 10 and no ask, the plain average would be 5 and pass
    // for a real price.
    return bid > 0 && ask > 0 ? (bid + ask) / 2 : 0;
  }
  default:
    return 0;
  }
}

// Names the same side of the quote that ChangeLiztQuote reads, so the price typed by hand stands
// in for the one that was missing.
const char *ChangeLiztPromptWords(char code, bool buy) {
  switch (code) {
  case 'K':
    return buy ? "Ask for " : "Bid for ";
  case 'S':
    return buy ? "Bid for " : "Ask for ";
  case 'L':
    return "Last for ";
  case 'I':
    return "Midpoint for ";
  default:
    return "";
  }
}

int64_t ChangeLiztOpen(DotOrder &order) {
  // Widened before subtracting. An order for 500 with 200 executed and 100 cancelled has 200 open;
  // the result can be 0 or less, and such orders are passed over.
  return int64_t{order.GetQuantity()} - order.GetExecutedQuantity() - order.GetCancelledQuantity();
}

bool ChangeLiztBlank(const std::string &text) { return text.find_first_not_of(" \t") == std::string::npos; }

} // namespace

// One order of the change between its passes.
struct CChangeLizt::Pending {
  // The key is kept instead of a DotOrder pointer because prompts run between the passes and the
  // order may be gone by the second.
  std::string key;
  std::string symbol; // the item's symbol (the order's display symbol)
  std::string side;
  // Open shares as of the first pass, used for the credit check; SendOne reads the leaves quantity
  // from the order again.
  int64_t open = 0;
  bool buy = false;
  bool checked = false; // in the credit batch
  // Set by CheckCredit. SendOne holds these orders back when m_exceeded is on.
  bool establishing = false;
};

std::string ChangeLiztListingText(const ChangeLiztKey &key) {
  // The widths line the entries up in the chooser: branch padded on the right, station and list id
  // on the left. Longer texts are not cut.
  return fmt::sprintf("%-4s %4s %2s", key.branch, key.station, key.listId);
}

CChangeLizt::CChangeLizt(plat::WindowServices &services, ChangeLiztView &view, std::vector<std::string> orderKeys)
    : CDialogModel(services, Template()), m_view(view), m_orderKeys(std::move(orderKeys)), m_percentEdit(services) {
  m_percentEdit.Attach(*this, kPercent);
  for (const ChangeLiztBasis &basis : kChangeLiztBases)
    OnCommand(basis.radio, [this, id = basis.radio] { OnPriceChoice(id); });
  OnCommand(kMore, [this] { OnMoreLess(kMore); });
  OnCommand(kLess, [this] { OnMoreLess(kLess); });
  OnCommand(kConfirmEach, [this] { OnConfirmEachOrder(); });
}

bool CChangeLizt::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_bConfirmEach = m_view.ConfirmEachOrderDefault();
  s.SetCheck(kConfirmEach, m_bConfirmEach ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetFont(kTitle, plat::FontSpec{.face = {}, .height = 24, .bold = true, .italic = false, .underline = true});
  // Bases that read a quote are offered only if the feed is connected when the dialog opens;
  // market, on-close and order price stay available without it.
  const bool feed = m_view.IsQuoteFeedConnected();
  for (const int id : {int(kLast), int(kBuyOfferSellBid), int(kBuyBidSellOffer), int(kMidpoint)})
    s.Enable(id, feed);
  m_percentEdit.m_nMode = 3;
  m_percentEdit.m_dStep = 1;
  m_percentEdit.m_nDecimals = 2;

  const bool allLists = m_view.CanTradeAccount("");
  const std::optional<ChangeLiztKey> current = m_view.CurrentList();
  s.ResetContent(kListChooser);
  m_listed.clear();
  if (LiztCollection *lizts = m_view.Lizts()) {
    for (const auto &[name, list] : lizts->Lists()) {
      if (!allLists && !m_view.IsMyBranch(list->m_Branch))
        continue;
      ChangeLiztKey key{.branch = list->m_Branch, .station = list->m_StationID, .listId = list->m_ListID};
      s.AddString(kListChooser, ChangeLiztListingText(key));
      // m_listed grows in step with the chooser, so its size before the push is the line just
      // added. OnOK relies on this to turn a line back into a key, which requires the chooser to
      // keep insertion order.
      if (current && key == *current)
        s.SetCurSel(kListChooser, static_cast<int>(m_listed.size()));
      m_listed.push_back(std::move(key));
    }
  }
  // With orders selected beforehand the chooser is locked, but OnOK still takes the list from its
  // line, so the current list marked above is the one used.
  const bool selected = !m_orderKeys.empty();
  s.SetText(kTitle, selected ? "Change Selected Items" : "Change List");
  s.Enable(kListChooser, !selected);
  // No basis is chosen yet: the amounts wait for one.
  for (const int id : {int(kMore), int(kLess)})
    s.Enable(id, false);
  EnableAggressiveness();
  return true;
}

void CChangeLizt::OnPriceChoice(int id) {
  plat::ControlSurface &s = Surface();
  for (const ChangeLiztBasis &basis : kChangeLiztBases)
    if (basis.radio == id) {
      m_priceCode = basis.code;
      m_priceName = basis.name;
    }
  const bool market = m_priceCode == 'M' || m_priceCode == 'C';
  // A market price has no amount to move by, so More and Less are dropped, and
  // EnableAggressiveness below then puts the amounts back to 0.
  if (market) {
    m_bMore = m_bLess = false;
    s.SetCheck(kMore, plat::kBstUnchecked);
    s.SetCheck(kLess, plat::kBstUnchecked);
  }
  s.Enable(kAggressive, !market);
  s.Enable(kMore, !market);
  s.Enable(kLess, !market);
  EnableAggressiveness();
}

void CChangeLizt::OnMoreLess(int id) {
  plat::ControlSurface &s = Surface();
  // References let one body serve both buttons. A second click on the active one turns it off, and
  // turning one on turns the other off, so both are never on together.
  bool &clicked = id == kMore ? m_bMore : m_bLess;
  bool &other = id == kMore ? m_bLess : m_bMore;
  clicked = !clicked;
  if (clicked)
    other = false;
  s.SetCheck(kMore, m_bMore ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kLess, m_bLess ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kMarket, plat::kBstUnchecked);
  s.SetCheck(kMarketOnClose, plat::kBstUnchecked);
  EnableAggressiveness();
}

void CChangeLizt::OnConfirmEachOrder() { m_bConfirmEach = Surface().GetCheck(kConfirmEach) == plat::kBstChecked; }

void CChangeLizt::EnableAggressiveness() {
  plat::ControlSurface &s = Surface();
  const bool on = m_bMore || m_bLess;
  for (const int id : {int(kCents), int(kPercent), int(kCentsLabel), int(kPercentLabel)})
    s.Enable(id, on);
  // Resetting the texts keeps an amount typed earlier from coming back when More or Less is
  // switched on again.
  if (!on) {
    s.SetText(kCents, "0");
    s.SetText(kPercent, "0");
  }
}

// Returns false in all cases, so a validator can show the box and fail in one statement. A focus
// of 0 leaves the focus where it is.
bool CChangeLizt::Refuse(const std::string &text, int focus) {
  MessageBox(text, changelizt::kBoxCaption, kChangeLiztErrorBox);
  if (focus != 0)
    Surface().SetFocus(focus);
  return false;
}

bool CChangeLizt::ReadAmounts() {
  plat::ControlSurface &s = Surface();
  double values[2] = {0, 0};
  const std::pair<int, const char *> fields[] = {{kCents, "list change cents"}, {kPercent, "list change percent"}};
  for (int i = 0; i < 2; ++i) {
    const std::string text = s.GetText(fields[i].first);
    // A blank field counts as 0, the value it starts with, and is not an error.
    if (ChangeLiztBlank(text))
      continue;
    const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, fields[i].second);
    if (!read) {
      BugOutLog(1, kChangeLiztSource, __LINE__, "CChangeLizt::ValidateChange() %s", read.error().Describe().c_str());
      return Refuse(changelizt::kNumbersOnly, fields[i].first);
    }
    values[i] = *read;
  }
  // Stored only after both fields have been read, so a refused field never leaves one new amount
  // beside an old one.
  m_cents = values[0];
  m_percent = values[1];
  return true;
}

bool CChangeLizt::ValidateChange() {
  plat::ControlSurface &s = Surface();
  // Taken afresh from the radio buttons, because OnMoreLess can uncheck the market ones without
  // touching m_priceCode.
  m_priceCode = 0;
  for (const ChangeLiztBasis &basis : kChangeLiztBases)
    if (s.GetCheck(basis.radio) == plat::kBstChecked) {
      m_priceCode = basis.code;
      m_priceName = basis.name;
    }
  if (m_priceCode == 0)
    return Refuse(changelizt::kMissingPrice);
  m_cents = m_percent = 0;
  if (m_bMore || m_bLess) {
    if (!ReadAmounts())
      return false;
    // Exactly one amount has to reach a whole unit. An entry of 1.5 passes because it truncates to
    // 1, and the stored amount keeps its fraction.
    const bool cents = std::trunc(m_cents) >= 1;
    const bool percent = std::trunc(m_percent) >= 1;
    if (!cents && !percent)
      return Refuse(fmt::sprintf(changelizt::kHowMuchFormat, m_bMore ? "More" : "Less"));
    if (cents && percent)
      return Refuse(changelizt::kCentsOrPercent);
    return true;
  }
  // The order's own price with neither More nor Less names no move, so there is nothing to change.
  if (m_priceCode == 'P')
    return Refuse(changelizt::kNotChanged);
  return true;
}

// Null when there is no collection or the list is gone. Callers ask again after a prompt instead
// of keeping the pointer.
Lizt *CChangeLizt::FindList(const ChangeLiztKey &key) const {
  LiztCollection *lizts = m_view.Lizts();
  return lizts ? lizts->Find(key.branch, key.station, key.listId) : nullptr;
}

void CChangeLizt::OnOK() {
  plat::ControlSurface &s = Surface();
  // The line is tested against m_listed before it is used, as no selection gives a negative one. A
  // list removed since the dialog opened comes back null and meets the same refusal.
  const int chosen = s.GetCurSel(kListChooser);
  Lizt *list = chosen >= 0 && static_cast<size_t>(chosen) < m_listed.size()
                   ? FindList(m_listed[static_cast<size_t>(chosen)])
                   : nullptr;
  if (!list) {
    Refuse(changelizt::kSelectList, kListChooser);
    return;
  }
  // The key, not the pointer, goes on to SendChangeList: the question below runs the loop, and the
  // list may be gone when it returns.
  const ChangeLiztKey key = m_listed[static_cast<size_t>(chosen)];
  m_bOnClose = s.GetCheck(kOnClose) == plat::kBstChecked;
  if (!ValidateChange())
    return;
  if (m_view.ConfirmOrderTransmit()) {
    // For midpoint, More and 5 cents the last part reads "MIDPOINT More aggressive by 5 Cents".
    std::string question = "You are about to CHANGE\n\nList ID " + list->m_ListName + "\nto PRICE\n" + m_priceName;
    if (m_bOnClose)
      question += " On Close ";
    if (m_bMore || m_bLess)
      question += m_bMore ? " More aggressive by " : " Less aggressive by ";
    if (std::trunc(m_percent) >= 1)
      question += s.GetText(kPercent) + "%";
    if (std::trunc(m_cents) >= 1)
      question += s.GetText(kCents) + " Cents";
    question += "\n\nDo you wish to continue?";
    if (MessageBox(question, changelizt::kBoxCaption, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
      return;
  }
  SendChangeList(key);
  // SendChangeList reports nothing back, so kIdOk tells the caller that the change was confirmed,
  // not that orders went out.
  EndDialog(plat::kIdOk);
}

std::vector<std::string> CChangeLizt::CollectListOrders(const Lizt &list) const {
  std::vector<std::string> keys;
  // An order reached through more than one item is taken once, at its first appearance; otherwise
  // it would be replaced twice.
  std::set<DotOrder *> seen;
  for (const auto &[name, item] : list.Items())
    for (DotOrder *order : item->m_orders)
      if (order && seen.insert(order).second)
        keys.push_back(order->GetOrderKey());
  return keys;
}

// The item's side decides first. The order's side text is searched for BUY only when the item's
// side settles nothing.
bool CChangeLizt::IsBuy(const LiztItem &item, DotOrder &order) const {
  if (item.IsBuy() || item.IsBuyToCover())
    return true;
  if (item.m_side == 'S' || item.m_side == 'H' || item.m_side == 'X')
    return false;
  return order.GetSide().find("BUY") != std::string::npos;
}

void CChangeLizt::SendChangeList(const ChangeLiztKey &key) {
  Lizt *list = FindList(key);
  if (!list)
    return;
  const std::vector<std::string> keys = m_orderKeys.empty() ? CollectListOrders(*list) : m_orderKeys;
  Securities *securities = m_view.GetSecurities();

  // First pass: open orders, the quotes their basis needs, and the credit
  // batch.
  std::vector<Pending> pending;
  std::string missingSymbols;
  int missing = 0;
  int64_t unpricedShares = 0;
  dov::CreditCheckBatch batch;
  for (const std::string &orderKey : keys) {
    // Orders that are gone, or have nothing left open, drop out here without a message.
    DotOrder *order = m_view.FindOrder(orderKey);
    if (!order)
      continue;
    const int64_t open = ChangeLiztOpen(*order);
    if (open <= 0)
      continue;
    Pending entry{.key = orderKey,
                  .symbol = order->GetDisplaySymbol(),
                  .side = order->GetSide(),
                  .open = open,
                  .buy = false,
                  .checked = false,
                  .establishing = false};
    // A selected order's symbol may not be on the list yet. The item is added because it carries
    // the reference and benchmark prices; the code below allows for a null one.
    LiztItem *item = list->FindItem(entry.symbol);
    if (!item)
      item = list->AddItem(entry.symbol, 0);
    entry.buy = item ? IsBuy(*item, *order) : order->GetSide().find("BUY") != std::string::npos;
    Security *security = item && item->m_security ? item->m_security : nullptr;
    if (!security && securities)
      security = securities->FindOrAdd(item ? item->GetSecuritySymbol() : entry.symbol, "QEL", 0, false);
    // Kept on the item so that NewPriceText can round by it and further orders in the symbol need
    // no lookup.
    if (item && security && !item->m_security)
      item->m_security = security;
    if (security) {
      if (ChangeLiztQuoted(m_priceCode) && item) {
        const double quote = ChangeLiztQuote(*security, m_priceCode, entry.buy);
        if (quote == 0)
          AddMissingSymbol(missingSymbols, missing, entry.symbol);
        // Stored even when 0, which replaces a reference from an earlier change and is the mark
        // ResolveMissingPrices looks for.
        item->m_changeRefPrice = quote;
      }
      const double valuation = LiztValuationPrice(security);
      // Counted in shares, not orders; CheckCredit holds the sum against kUnpricedShareLimit.
      if (valuation == 0)
        unpricedShares += open;
      batch.AddOrder(entry.side, static_cast<int32_t>(std::min<int64_t>(open, INT32_MAX)), entry.symbol, valuation,
                     order->GetAccount());
      // Marks membership in the batch, so CheckCredit counts the same orders the batch was built
      // from.
      entry.checked = true;
    }
    pending.push_back(std::move(entry));
  }
  if (pending.empty()) {
    MessageBox(changelizt::kNoOrders, changelizt::kBoxCaption, plat::kMbOk);
    return;
  }
  BugOutLog(4, kChangeLiztSource, __LINE__, "CChangeLizt::SendChangeList() '%ld' Orders to Change for List '%s'",
            static_cast<long>(pending.size()), list->m_ListID.c_str());

  if (missing > 0 && !ResolveMissingPrices(*list, pending, missing, missingSymbols))
    return;
  // The boxes ran the loop: the list is found again.
  list = FindList(key);
  if (!list || !CheckCredit(*list, pending, batch, unpricedShares))
    return;

  // Second pass: one cancel/replace per order.
  for (Pending &entry : pending) {
    // SendOne may ask for a confirmation that runs the loop, so the list is looked up for each
    // order. If it has gone, the remaining orders are not sent.
    list = FindList(key);
    if (!list)
      return;
    SendOne(entry, *list);
  }
  if ((list = FindList(key))) {
    LiztCollection *lizts = m_view.Lizts();
    BugOutLog(4, kChangeLiztSource, __LINE__, "CChangeLizt::SendChangeList() saving Data for Lizt %s",
              list->m_ListName.c_str());
    static_cast<void>(list->Save(lizts ? lizts->Folder() : std::string()));
  }
}

bool CChangeLizt::ResolveMissingPrices(Lizt &list, std::vector<Pending> &pending, int missing,
                                       const std::string &symbols) {
  // 3 is the cancel answer and the starting value, so running out of prompts or getting a number
  // out of range also stops the change.
  int choice = 3;
  for (int tries = 0; tries < kChangeLiztMaxPrompts; ++tries) {
    const MissingPricesResult answer = m_view.RunMissingPricesAlert(
        fmt::sprintf(changelizt::kMissingFormat, missing, symbols), changelizt::kAlertTitle, changelizt::kChoicePrompt,
        changelizt::kChoiceMarket, changelizt::kChoiceCancel);
    if (answer.Ok()) {
      choice = answer.choice >= 1 && answer.choice <= 3 ? answer.choice : 3;
      break;
    }
  }
  if (choice == 3)
    return false;
  for (const Pending &entry : pending) {
    LiztItem *item = list.FindItem(entry.symbol);
    // Two orders in the same symbol prompt once: the first answer replaces the 0, and the second
    // entry is passed over here.
    if (!item || item->m_changeRefPrice != kChangeLiztNoRef)
      continue;
    if (choice == 2) {
      item->m_changeRefPrice = kChangeLiztMarketRef;
      continue;
    }
    const std::string label =
        std::string("Enter the current ") + ChangeLiztPromptWords(m_priceCode, entry.buy) + entry.symbol;
    // Starts as skip, so a skipped prompt, or one that never gets a usable answer, leaves the
    // symbol's orders as they are.
    double answered = kChangeLiztSkipRef;
    for (int tries = 0; tries < kChangeLiztMaxPrompts; ++tries) {
      const LimitEntryResult answer = m_view.RunLimitEntry(label);
      if (answer.skipped)
        break;
      if (!answer.Ok())
        continue;
      // Tested before the number is read, since the word MKT would fail as a price.
      if (answer.priceText.find("MKT") != std::string::npos) {
        answered = kChangeLiztMarketRef;
        break;
      }
      const dov::NumberOr<double> read =
          dov::ReadNonNegativePrice(answer.priceText, "list change price", dov::ReadMode::kPrefix);
      // A 0 reads without error but is no price, so the prompt comes back without a log line.
      if (read && *read > 0) {
        answered = *read;
        break;
      }
      if (!read)
        BugOutLog(1, kChangeLiztSource, __LINE__, "CChangeLizt::SendChangeList() %s", read.error().Describe().c_str());
    }
    // The prompt may have run the loop: the item is found again.
    if (LiztItem *again = list.FindItem(entry.symbol))
      again->m_changeRefPrice = answered;
  }
  return true;
}

bool CChangeLizt::CheckCredit(const Lizt &list, std::vector<Pending> &pending, const dov::CreditCheckBatch &batch,
                              int64_t unpricedShares) {
  m_exceeded = false;
  SpreadLocalCredit *credit = m_view.LocalCredit();
  if (!credit)
    return true;
  const int64_t total =
      std::count_if(pending.begin(), pending.end(), [](const Pending &entry) { return entry.checked; });
  std::string name;
  std::string detail;
  const int result = credit->CheckCreditLimit(list.m_Customer, batch, name, detail);
  // 4 is the warning of a batch with an unknown market price.
  const bool warning = result == 2 || result == 4;
  // 2 and 4 warn and 3 is the stricter case handled further down; with other results the change
  // goes on.
  if (!warning && result != 3)
    return true;
  int64_t establishing = 0;
  for (Pending &entry : pending)
    if (entry.checked && credit->IsEstablishingTrade(name, entry.side, entry.open, entry.symbol)) {
      entry.establishing = true;
      ++establishing;
    }
  // The credit result holds the change back only on account of establishing trades; without one,
  // the orders go out and no box is shown.
  if (establishing == 0)
    return true;
  if (warning) {
    // A warning lets the change go on after its box, unless the unpriced shares exceed the limit.
    // Exactly the limit still passes.
    if (unpricedShares > changelizt::kUnpricedShareLimit) {
      MessageBox(changelizt::kApproachingUnpriced + detail, changelizt::kBoxCaption, kChangeLiztErrorBox);
      return false;
    }
    MessageBox(changelizt::kApproaching + detail, changelizt::kBoxCaption, kChangeLiztErrorBox);
    return true;
  }
  // Holding back the establishing orders would leave none of the checked ones to send, so there is
  // no question to ask.
  if (establishing == total) {
    MessageBox(changelizt::kAllEstablishing + detail, changelizt::kBoxCaption, kChangeLiztErrorBox);
    return false;
  }
  // With 5 checked orders of which 2 are establishing, the question names 3 of 5. On OK,
  // m_exceeded makes SendOne leave out the 2.
  const std::string question = fmt::sprintf(changelizt::kSomeEstablishingFormat,
                                            static_cast<long>(total - establishing), static_cast<long>(total), detail);
  if (MessageBox(question, changelizt::kBoxCaption, plat::kMbOkCancel | plat::kMbIconQuestion) != plat::kIdOk)
    return false;
  m_exceeded = true;
  return true;
}

// Gives the text of the new price, or nullopt when the order is to stay unchanged. A market mark
// on the item wins over the chosen basis.
std::optional<std::string> CChangeLizt::NewPriceText(DotOrder &order, const LiztItem &item, bool buy) const {
  if (m_priceCode == 'M' || item.m_changeRefPrice == kChangeLiztMarketRef)
    return std::string("MKT");
  if (m_priceCode == 'C')
    return std::string("MKT CLO");
  double reference = item.m_changeRefPrice;
  if (reference == kChangeLiztNoRef && m_priceCode == 'P') {
    // Without a stored reference the order's own limit is the one to move.
    if (order.IsMarketPrice()) {
      BugOutLog(3, kChangeLiztSource, __LINE__,
                "CChangeLizt::SendChangeList() market order %s-%ld '%s' has no price to change: passed over",
                order.GetBranch().c_str(), static_cast<long>(order.GetSequence()), order.GetSymbol().c_str());
      return std::nullopt;
    }
    reference = ChangeLiztPositive(order.GetLimitPrice());
  }
  // Catches a missing limit price and the negative marks before they reach the arithmetic.
  if (reference <= 0)
    return std::nullopt;
  // More aggressive means a higher price for a buy and a lower one for a sell. From 20.00 with
  // More and 5 cents, a buy goes to 20.05 and a sell to 19.95 before rounding; Less swaps the two.
  const int direction = m_bMore ? (buy ? 1 : -1) : m_bLess ? (buy ? -1 : 1) : 0;
  double price = reference;
  if (m_cents > 0)
    price = reference + m_cents * direction / 100;
  else if (m_percent > 0)
    price = reference * (1 + m_percent * direction / 100);
  if (item.m_security)
    price = item.m_security->RoundPriceForSide(price, buy ? 'B' : 'S');
  // A large amount can use up a low price: a buy at 0.50 made less aggressive by 60 cents comes to
  // -0.10.
  if (!std::isfinite(price) || price <= 0) {
    BugOutLog(1, kChangeLiztSource, __LINE__,
              "CChangeLizt::SendChangeList() no price above 0 for %s-%ld '%s': not changed", order.GetBranch().c_str(),
              static_cast<long>(order.GetSequence()), order.GetSymbol().c_str());
    return std::nullopt;
  }
  std::string text = dov::FormatPriceText(price);
  if (m_bOnClose)
    text += " CLO";
  return text;
}

void CChangeLizt::SendOne(Pending &entry, Lizt &list) {
  DotOrder *order = m_view.FindOrder(entry.key);
  LiztItem *item = list.FindItem(entry.symbol);
  if (!item)
    item = list.AddItem(entry.symbol, 0);
  if (!order || !item)
    return;
  if (item->m_changeRefPrice == kChangeLiztSkipRef)
    return;
  // A quoted basis cannot price an item that still has no reference. M and C need none, and P
  // falls back on the order's own limit in NewPriceText.
  if (item->m_changeRefPrice == kChangeLiztNoRef && m_priceCode != 'M' && m_priceCode != 'C' && m_priceCode != 'P')
    return;
  if (m_exceeded && entry.establishing) {
    BugOutLog(4, kChangeLiztSource, __LINE__,
              "CChangeLizt::SendChangeList() Customer '%s' exceeded Credit Limit, Establishing order to '%s %ld %s' "
              "not sent",
              list.m_Customer.c_str(), entry.side.c_str(), static_cast<long>(entry.open), entry.symbol.c_str());
    return;
  }
  const std::optional<std::string> price = NewPriceText(*order, *item, entry.buy);
  if (!price)
    return;
  dov::ZovevOrder record;
  order->FillZovevOrder(record);
  // The record begins as the live order, so its price type is emptied first; nothing of the old
  // type then remains beside the words parsed from the new price.
  record.priceType = dov::OrderPriceType{};
  dov::ParseOrderTypeWords(record.priceType, price->c_str());
  record.priceText = *price;
  // The cancel line names the price being replaced, as every change the
  // router reads does.
  if (order->IsMarketPrice())
    record.flags |= dov::kOrdCxlMkt;
  else
    record.cancelPrice = ChangeLiztPositive(order->GetLimitPrice());
  const std::string text = dov::FormatZovevOrderText(record);
  // Sets the benchmark only while it is 0, so later changes keep the first one. It looks the item
  // up itself because it also runs after the confirmation.
  const auto benchmark = [&] {
    if (LiztItem *again = list.FindItem(entry.symbol); again && again->m_benchPrice == 0)
      again->m_benchPrice = LiztValuationPrice(again->m_security);
  };
  if (m_bConfirmEach) {
    NewOrderRequest request;
    request.FromZovevOrder(record, m_view.Sender());
    request.SetOriginalBranch(order->GetBranch());
    request.SetOriginalSequence(order->GetSequence());
    request.SetOriginalDate(order->GetDateYyyymmdd());
    request.SetSecondLimitPrice(order->GetLimitPrice());
    const bool confirmed = m_view.ConfirmOrder(request);
    // The confirmation ran the loop: the order is found again.
    order = m_view.FindOrder(entry.key);
    // A declined order still gets its benchmark but is not sent, and SendChangeList goes on to the
    // next one.
    if (!confirmed || !order) {
      benchmark();
      return;
    }
  }
  const dov::NumberOr<double> number = dov::ReadNonNegativePrice(*price, "list change price", dov::ReadMode::kPrefix);
  // A text such as MKT gives no number, so the item's valuation price is passed along for checking
  // instead.
  double checkPrice = number ? *number : 0;
  if (checkPrice == 0)
    checkPrice = LiztValuationPrice(item->m_security);
  SendRequest send;
  send.orderText = text;
  send.side = order->GetSide();
  // Read from the order at this point, not taken from entry.open, and held between 0 and INT32_MAX
  // so the narrowing cannot wrap.
  send.quantity = static_cast<int32_t>(std::clamp<long>(order->GetLeavesQuantity(), 0, INT32_MAX));
  send.symbol = order->GetSymbol();
  send.priceText = *price;
  send.customer = order->GetAccount();
  send.route = order->GetRoute();
  send.timeInForce = order->GetTimeInForce();
  send.branch = order->GetBranch();
  send.priceNumber = checkPrice;
  send.modification = true;
  send.original = order;
  m_view.SendMessageToRouter(std::move(send));
  benchmark();
}

namespace {

WindowAnswer<> RunChangeLizt(WindowContext &context, const ChangeLiztRequest &request) {
  // Dereferenced without a test, which relies on the registration below naming ChangeLiztView
  // among the needs of this window kind.
  ChangeLiztView &view = *context.Find<ChangeLiztView>();
  CChangeLizt dialog(context.services, view, request.orderKeys);
  return WindowAnswer<>{.opened = true, .code = dialog.DoModal(context.owner), .output = {}};
}

} // namespace

void RegisterChangeLiztWindow(WindowKinds &kinds) {
  kinds.Add(kChangeLiztKind, {.open = &RunChangeLizt, .needs = NeedsViews<ChangeLiztView>()});
}

} // namespace qel
