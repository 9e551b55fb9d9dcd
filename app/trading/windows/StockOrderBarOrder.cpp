/*
 * Turns the typed form of one order into checked values and sends it, either as a new order or as
 * the manual child of a parent order. SendStockOrderBar drives it: ValidateStockOrderBar gives the
 * checked values or the first refusal, the booth and extra text are settled next, and
 * FillStockOrderBarRequest writes the request. The trader's remaining questions follow, then the
 * send itself. Nothing is kept here between calls; results travel in the returned structs, while
 * the accounts, routes and hand-off roles hold the lasting state.
 */
#include "app/trading/windows/StockOrderBarOrder.h"

#include <algorithm>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/trading/windows/StockTicketRequest.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kStockOrderBarOrderSource = "StockOrderBarOrder.cpp";

// For the bar's own fixed texts. The focus is the id of the field at fault, or 0 where the refusal
// belongs to no single field.
StockOrderBarRefusal StockOrderBarRefuse(const std::string &text, int focus) {
  return {.text = text, .box = StockOrderBarBox::kBox, .focus = focus};
}

// For texts that come from the shared validators; they differ from the bar's own refusals just in
// the kind of box.
StockOrderBarRefusal StockOrderBarError(const std::string &text, int focus) {
  return {.text = text, .box = StockOrderBarBox::kError, .focus = focus};
}

bool StockOrderBarContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// The typed quantity without its thousands separators; none (logged) when it
// is not a whole quantity.
std::optional<int32_t> StockOrderBarQuantity(std::string text) {
  // The text is a copy, so the form keeps what was typed. Commas go wherever they stand: "1,500"
  // reads as 1500, and so does "15,00".
  std::erase(text, ',');
  const dov::NumberOr<int32_t> read = dov::ReadQuantity32(text, "stock order bar quantity");
  if (!read) {
    BugOutLog(2, kStockOrderBarOrderSource, __LINE__, "CStockOrderBar %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// Appends a word with one blank before it when the text is not empty.
void StockOrderBarAppend(std::string &text, const std::string &word) {
  if (!text.empty())
    text += ' ';
  text += word;
}

} // namespace

// Decides the Located box from side, account and its earlier state. A box already shown is
// returned unchanged, so a tick the trader removed is not set again by the default; the default
// counts only when the box first appears.
StockOrderBarLocated StockOrderBarLocatedRule(const std::string &side, const std::string &account,
                                              StockOrderBarLocated before, bool defaultToLocated,
                                              OrderEntryAccounts &accounts) {
  const std::string trimmed = TrimmedCopy(account);
  if (!StockOrderBarContains(side, "SSHRT") || trimmed.empty() || !accounts.IsSelfLocating(trimmed))
    return {};
  if (before.shown)
    return before;
  return {.shown = true, .checked = defaultToLocated};
}

// Checks run in a fixed order and the first failure wins. A refused verdict still carries the
// values checked up to then, which the sender passes back to the bar.
StockOrderBarVerdict ValidateStockOrderBar(const StockOrderBarForm &form, const OrderEntryRoles &view,
                                           StockOrderBarStation &station) {
  using namespace stockorderbar;
  StockOrderBarVerdict verdict;
  StockOrderBarChecked &c = verdict.checked;
  const auto refuse = [&verdict](StockOrderBarRefusal refusal) {
    verdict.refusal = std::move(refusal);
    return verdict;
  };

  const std::optional<int32_t> quantity = StockOrderBarQuantity(form.quantityText);
  // A negative room counts as zero: with -200 left, a quantity of 100 is refused. An unreadable
  // quantity passes here and is refused below, after the side has been checked.
  if (form.parentRoom && quantity && *quantity > std::max<int64_t>(0, *form.parentRoom))
    return refuse(StockOrderBarRefuse("Quantity exceeds remaining open quantity on Master.", kQuantity));
  const std::string side = TrimmedCopy(form.side);
  if (side.empty())
    return refuse(StockOrderBarRefuse("Missing Instruction.", kSide));
  if (!quantity || *quantity <= 0)
    return refuse(StockOrderBarRefuse("Invalid Quantity.", kQuantity));
  c.quantity = *quantity;

  const std::string symbol = TrimmedCopy(form.symbol);
  if (symbol.empty())
    return refuse(StockOrderBarRefuse("Missing Symbol.", kSymbol));
  if (const auto refused = SymbolRefusal(symbol, false))
    return refuse(StockOrderBarError(*refused, kSymbol));

  std::string price = TrimmedCopy(form.priceText);
  if (price.empty())
    return refuse(StockOrderBarRefuse("Missing Price.", kPrice));
  // The suffix is added before the price checks, so they see "25.10 OB" rather than the bare
  // price.
  if (form.orBetter) {
    if (StockOrderBarContains(price, "MKT"))
      return refuse(StockOrderBarRefuse("Or Better is not valid for Market orders.", kOrBetter));
    price += " OB";
  }
  // Either step may answer with an empty text, and both end in the same price refusal; the second
  // is skipped once the first has failed.
  price = view.handOff.CheckRealtimePrice(price, side, symbol);
  if (!price.empty())
    price = view.checks.NormalizePriceText(price, false, false);
  if (price.empty())
    return refuse(StockOrderBarRefuse("Error in Price Field.", kPrice));
  c.priceText = price;

  // Text in the account field counts only when the account was chosen; otherwise the symbol's
  // default account replaces it.
  std::string account = form.accountChosen ? form.account : view.accounts.GetDefaultAccountForSymbol(symbol);
  account = TrimmedCopy(account);
  // The rule runs again here because the default account may differ from the one the box was last
  // set for.
  const StockOrderBarLocated located =
      StockOrderBarLocatedRule(side, account, {.shown = form.locatedShown, .checked = form.located},
                               view.accounts.Settings().defaultToLocated, view.accounts);
  c.locatedShown = located.shown;
  c.located = located.checked;
  c.account = account;
  if (account.empty())
    return refuse(StockOrderBarRefuse("Missing Customer.", kAccount));
  if (const auto refused = CustomerRefusal(account, false))
    return refuse(StockOrderBarError(*refused, kAccount));
  // The account's text is checked first, so a malformed one is never looked up or added.
  const std::optional<KtwCustomer> customer = view.accounts.FindOrAddCustomer(account);
  if (!customer)
    return refuse(StockOrderBarRefuse("Customer not added.", 0));
  const std::string capacity = GetOrderCapacityCode(&*customer, side, 0, "");
  // A blank stands for no capacity, and the request then leaves that field unset.
  c.capacity = capacity.empty() ? ' ' : capacity[0];
  c.deliverTo = customer->clearingFirm;

  // A time in force good till a time or cancel is never booth routed.
  c.timeInForce = TrimmedCopy(form.timeInForce);
  // Later booth checks use this value, not the box: 50 shares "GTC" with Booth ticked is not
  // refused as an odd lot.
  c.booth = form.booth && !StockOrderBarContains(c.timeInForce, "GT");

  std::string extra = TrimmedCopy(form.extra);
  const std::string value = TrimmedCopy(form.entryValue);
  // With code "M" and value "100", the text "ABC" becomes "ABC M-100". A missing label, value or
  // code adds nothing.
  if (!form.entryLabel.empty() && !value.empty()) {
    const std::string letter = station.CustomerExtraEntryCode(form.entryLabel);
    if (!letter.empty())
      StockOrderBarAppend(extra, letter + "-" + value);
  }
  view.checks.NormalizeInstructionText(extra, form.cover);
  c.extra = extra;
  if (!extra.empty()) {
    if (const auto refused = CustomerExtraRefusal(extra))
      return refuse(StockOrderBarError(*refused, kExtra));
  }

  // The answer for an empty account decides whose branch is used: the typed one, which is then
  // required, or the station's own, with the typed one ignored.
  if (view.accounts.CanTradeAccount("")) {
    const std::string branch = TrimmedCopy(form.branch);
    if (branch.empty())
      return refuse(StockOrderBarRefuse("No Branch.", kBranch));
    if (const auto refused = BranchRefusal(branch, false))
      return refuse(StockOrderBarError(*refused, kBranch));
    c.branch = branch;
  } else {
    c.branch = view.accounts.GetBranch();
  }

  // The limit is exclusive: 99 is refused and 100 passes.
  if (c.booth && *quantity < 100)
    return refuse(StockOrderBarRefuse("Booth routing not available for Odd Lots.", kBooth));
  if (c.booth && form.noRouteAway)
    return refuse(StockOrderBarRefuse("Please select either No Route Away or Booth routing.", kBooth));
  c.destination = view.routes.ResolveDestination(TrimmedCopy(form.routeText), symbol);
  if (c.destination.empty())
    return refuse(StockOrderBarRefuse("No route selected.", kRoute));
  // The search covers the normalized extra text, so a shown quantity from the entry field is
  // caught as well as a typed one.
  if (c.destination.ends_with("MASTER") && !FindTokenValue("M", extra.c_str()).empty())
    return refuse(StockOrderBarRefuse("MaxShow not allowed for MASTER orders", 0));
  return verdict;
}

// Expects values that passed validation and tests nothing again. The extra text comes separately
// because the sender has added its own items to it.
void FillStockOrderBarRequest(const StockOrderBarForm &form, const StockOrderBarChecked &checked,
                              const std::string &extra, const std::string &traderId, NewOrderRequest &request) {
  std::string text = extra;
  if (checked.located) {
    // A self-located short sale: its locate item replaces any typed one.
    text = RemoveTokenValue(text, "A");
    StockOrderBarAppend(text, "A-SELFLOC");
  }
  // The order matters: the request is emptied, reads the text, and is then formatted back so that
  // the remaining free words can be told apart and kept as other items.
  request.Clear();
  request.ParseCustomerExtra(text);
  request.SetOtherItems(TrimmedCopy(KeepTicketFreeTokens(text, request.FormatCustomerExtra(""))));
  const std::string side = TrimmedCopy(form.side);
  request.SetDeliverTo(checked.deliverTo);
  request.SetBranch(checked.branch);
  request.SetSideText(side);
  request.SetSymbol(TrimmedCopy(form.symbol));
  request.SetQuantity(checked.quantity);
  request.SetTrader(traderId);
  request.SetPriceText(checked.priceText.c_str());
  request.SetCustomer(checked.account);
  request.SetTimeInForce(GetTifEntryName(checked.timeInForce.c_str()));
  // Only an exact "GTC" sets a flag: "BUY" gets do-not-reduce, while "SELL" or "SSHRT" gets
  // do-not-increase.
  if (checked.timeInForce == "GTC") {
    if (side.starts_with('B'))
      request.SetDoNotReduce(1);
    else
      request.SetDoNotIncrease(1);
  }
  if (checked.capacity != ' ')
    request.SetCapacity(checked.capacity);
  request.SetRoute(checked.destination);
}

// A null parent means a new order. The end tells a refusal with its text, a question the trader
// declined, and a send that was or was not taken apart from each other.
StockOrderBarSendResult SendStockOrderBar(const StockOrderBarForm &form, const OrderEntryRoles &view,
                                          StockOrderBarStation &station, StockOrderBarParent *parent) {
  StockOrderBarSendResult result;
  // The room is read from the parent at the moment of sending, since it may have shrunk after the
  // quantity was typed.
  StockOrderBarForm checkedForm = form;
  if (parent)
    checkedForm.parentRoom = parent->AvailableQuantity();
  StockOrderBarVerdict verdict = ValidateStockOrderBar(checkedForm, view, station);
  result.checked = verdict.checked;
  if (!verdict.ok()) {
    result.end = StockOrderBarSendEnd::kRefused;
    result.refusal = verdict.refusal;
    return result;
  }
  const StockOrderBarChecked &c = verdict.checked;
  const OrderEntrySettings &settings = view.accounts.Settings();
  const std::string symbol = TrimmedCopy(form.symbol);

  std::string boothId, primary, routing, boothMessage;
  // All three conditions must hold before the trader is asked for a booth; an empty answer stops
  // the order.
  if (settings.boothRouting && IsNyseOrAmexRoute(c.destination) && c.booth) {
    primary = view.routes.GetPrimaryExchange(c.destination, symbol);
    boothId = view.handOff.AskBoothRouting(symbol, primary, boothMessage);
    if (boothId.empty()) {
      result.end = StockOrderBarSendEnd::kRefused;
      result.refusal = StockOrderBarRefuse("Please specify a BoothID.", 0);
      return result;
    }
    routing = "OVR";
    if (boothMessage.size() > 31)
      boothMessage.resize(31);
  }
  std::string extra = c.extra;
  if (form.noRouteAway) {
    extra += " Z-G ";
    // This cannot overwrite the booth's exchange and routing code, because validation refuses
    // Booth together with No Route Away.
    if (IsNyseRoute(c.destination)) {
      primary = "NY";
      routing = "SOC";
    }
  }
  if (!form.uValue.empty())
    extra += " U-" + form.uValue + " ";
  extra = TrimmedCopy(extra);
  // The U value comes from the window that opened the bar: it travels in
  // the router's message and is checked as the typed text is.
  if (const auto refused = CustomerExtraRefusal(extra)) {
    result.end = StockOrderBarSendEnd::kRefused;
    result.refusal = StockOrderBarError(*refused, stockorderbar::kExtra);
    return result;
  }

  NewOrderRequest request;
  FillStockOrderBarRequest(form, c, extra, settings.traderId, request);
  if (!boothId.empty())
    request.SetBoothID(boothId);
  if (!boothMessage.empty())
    request.SetBoothMessage(boothMessage);
  if (!primary.empty())
    request.SetPrimaryExchange(primary);
  if (!routing.empty())
    request.SetRoutingID(routing);

  std::string infoSource, infoTime;
  // Asked once the request is filled, as the request is its input; declining ends the send before
  // any confirmation.
  if (!view.handOff.AskQvrInformation(request, infoSource, infoTime)) {
    result.end = StockOrderBarSendEnd::kCancelled;
    return result;
  }

  // The price warning appears whatever the confirm setting is, with No as its default button. The
  // child path returns by itself, so the symbol history and customer lists below are not touched.
  if (parent) {
    if (parent->IsPriceOutside(c.priceText) &&
        station.Ask("Your price is outside the Master Order price, are you sure you want to continue?", "QEL",
                    plat::kMbYesNo | plat::kMbDefButton2) != plat::kIdYes) {
      result.end = StockOrderBarSendEnd::kCancelled;
      return result;
    }
    if (settings.confirmOrderTransmit &&
        station.Ask("Send Manual Child Order?", "QEL", plat::kMbOkCancel | plat::kMbIconQuestion) != plat::kIdOk) {
      result.end = StockOrderBarSendEnd::kCancelled;
      return result;
    }
    SlaveOrderParams params;
    params.quantity = c.quantity;
    params.priceText = c.priceText;
    params.route = request.GetRoute();
    if (!primary.empty())
      params.primaryExchange = primary;
    if (!boothId.empty())
      params.boothId = boothId;
    if (!routing.empty())
      params.routingCode = routing;
    if (!boothMessage.empty())
      params.boothMessage = boothMessage;
    params.deliverTo = c.deliverTo;
    params.timeInForce = request.GetTimeInForce();
    // The shown quantity goes with the child only when it shows less than
    // the whole child.
    const std::string maxShow = FindTokenValue("M", request.FormatCustomerExtra("").c_str());
    if (!maxShow.empty()) {
      const dov::NumberOr<int64_t> shown = dov::ReadInt64(maxShow, "stock order bar max show");
      // For a child of 500, a shown quantity of 100 is passed on and 500 is left out, as is text
      // that does not read as a number.
      if (shown && c.quantity > *shown)
        params.maxShow = maxShow;
    }
    params.noRouteAway = form.noRouteAway;
    result.end = parent->SendChild(params) ? StockOrderBarSendEnd::kSent : StockOrderBarSendEnd::kNotSent;
    return result;
  }

  if (settings.confirmOrderTransmit && !view.handOff.ConfirmTransmit(request)) {
    result.end = StockOrderBarSendEnd::kCancelled;
    return result;
  }
  // Both history updates are independent of the outcome: the symbol is added before the send and
  // the customer after it, even when the send was not taken.
  if (!form.symbolKnown)
    view.accounts.AddToSymbolHistory(symbol);
  const bool sent = view.handOff.SendNewOrder(request, StockTicketSendArgs(request.GetRoute(), infoTime, infoSource));
  view.accounts.AddCustomerToLists(c.account);
  result.end = sent ? StockOrderBarSendEnd::kSent : StockOrderBarSendEnd::kNotSent;
  return result;
}

} // namespace qel
