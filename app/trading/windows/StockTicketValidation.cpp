/*
 * Checks a filled-in stock ticket and turns it into the values an order needs, or into the first
 * refusal met. ValidateStockTicket takes side, symbol, quantity, price and route first, because
 * later checks compare against the quantity, price text and destination these leave behind. A
 * cross branches off after the route into CheckCross, and on into the credit check when its two
 * customers differ. The helpers return an empty optional when a field passes. Customers, price
 * words and credit answers come from the view, so the outcome depends on it as well as on the
 * form.
 */
#include "app/trading/windows/StockTicketValidation.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kStockTicketSource = "StockTicketValidation";

using Refusal = std::optional<StockTicketRefusal>;

// A focus of 0 is used where the refusal points at no single control.
Refusal TicketBox(const std::string &text, int focus = 0) {
  return StockTicketRefusal{.text = text, .box = StockTicketBox::kWindow, .focus = focus};
}
Refusal TicketError(const std::string &text, int focus) {
  return StockTicketRefusal{.text = text, .box = StockTicketBox::kError, .focus = focus};
}

// The size test has to come first: without it the subtraction would wrap round for a text shorter
// than the tail.
bool TicketEndsWith(const std::string &text, const char *tail) {
  const std::string end(tail);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
bool TicketContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// A whole number typed into an edit; none (logged) when the text holds
// none or one past an int. Empty reads as 0.
std::optional<int64_t> TicketWhole(const std::string &text, const char *field) {
  // A blank field counts as 0 and not as an error, so a caller that must tell the two apart tests
  // for blank itself.
  if (TrimmedCopy(text).empty())
    return 0;
  const auto read = dov::ReadInt32(text, field);
  // The log gets the reader's own description; the caller only learns that there is no number and
  // words the refusal itself.
  if (!read) {
    BugOutLog(1, kStockTicketSource, __LINE__, "%s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// A decimal typed into an edit; empty reads as 0.
std::optional<double> TicketDecimal(const std::string &text, const char *field) {
  if (TrimmedCopy(text).empty())
    return 0.0;
  const auto read = dov::ReadPrice(text, field);
  if (!read) {
    BugOutLog(1, kStockTicketSource, __LINE__, "%s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// The number at the start of a price text ("10.5 CLO" is 10.5); 0 when it
// starts with none.
double TicketLeadingPrice(const std::string &text) {
  // A failed read is not logged here, since a price word such as "MKT" has no number and is
  // ordinary input.
  const auto read = dov::ReadPrice(text, "price", dov::ReadMode::kPrefix);
  return read ? *read : 0.0;
}

Refusal CheckSymbol(const std::string &symbol, int focus) {
  if (symbol.empty())
    return TicketBox("Symbol must be specified.", focus);
  // 19 characters pass, 20 are refused.
  if (symbol.size() > 19)
    return TicketError("Maximum Symbol length exceeded.", focus);
  // A dash anywhere marks the symbol as foreign and opens the wider set of characters: "VOD-L"
  // passes, while "A.B" without a dash is refused for its dot.
  const bool foreign = TicketContains(symbol, "-");
  // Read as unsigned char because isalnum and isspace are undefined for negative values, which a
  // plain char can hold.
  for (unsigned char c : symbol) {
    if (std::isalnum(c) || std::isspace(c))
      continue;
    if (foreign && std::string("&*-./").find(static_cast<char>(c)) != std::string::npos)
      continue;
    std::string text = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
    if (foreign)
      text += "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
    return TicketError(text, focus);
  }
  return std::nullopt;
}

// An empty account gets the caller's own wording in the window box; a malformed one gets the
// validator's text in the error box. CheckBranchText works the same way.
Refusal CheckAccountText(const std::string &account, int focus, const char *missing) {
  if (account.empty())
    return TicketBox(missing, focus);
  if (auto refused = CustomerRefusal(account, false))
    return TicketError(*refused, focus);
  return std::nullopt;
}

Refusal CheckBranchText(const std::string &branch, int focus, const char *missing) {
  if (branch.empty())
    return TicketBox(missing, focus);
  if (auto refused = BranchRefusal(branch, false))
    return TicketError(*refused, focus);
  return std::nullopt;
}

// The credit check of a cross between two customers: refusals for an
// exceeded limit or an approaching one without a price; a warning for an
// approaching one.
Refusal CheckCrossCredit(const StockTicketForm &form, const StockTicketCrossPane &cross, int32_t quantity,
                         StockTicketValidationView &view, std::string &warning) {
  // A typed number wins. "MKT" reads as 0 and falls back to the current price, and the price stays
  // 0 when the view has none.
  double price = TicketLeadingPrice(form.priceText);
  if (price == 0) {
    if (const auto current = view.CurrentPrice(form.symbol))
      price = *current;
  }
  // Each customer gets a batch of their own, holding their side of the cross for the full
  // quantity.
  dov::CreditCheckBatch buyBatch;
  buyBatch.AddOrder("Buy", quantity, form.symbol, price, cross.buyCustomer);
  dov::CreditCheckBatch sellBatch;
  sellBatch.AddOrder("Sell", quantity, form.symbol, price, cross.sellCustomer);
  const OrderEntryCreditAnswer buy = view.CheckCreditLimit(cross.buyCustomer, buyBatch);
  const OrderEntryCreditAnswer sell = view.CheckCreditLimit(cross.sellCustomer, sellBatch);
  // As used below, 3 is an exceeded limit, 4 an approaching one without a price and 2 an
  // approaching one. Other codes let the cross through.
  auto acted = [](int code) { return code == 2 || code == 3 || code == 4; };
  if (!acted(buy.code) && !acted(sell.code))
    return std::nullopt;

  // One establishing trade on either side is enough to keep the credit answer in force. When
  // neither side establishes anything, the cross passes without even a warning.
  bool establishing = false;
  for (const auto *side : {&buy, &sell}) {
    const dov::CreditCheckBatch &batch = side == &buy ? buyBatch : sellBatch;
    for (const auto &[key, order] : batch.BySymbol())
      establishing =
          establishing || view.IsEstablishingTrade(side->name, order.GetSide(), order.m_quantity, order.GetSymbol());
  }
  if (!establishing)
    return std::nullopt;

  // Gathers the messages of just the customers whose answer has this code, so a buyer with 2 is
  // left out of the text when the seller's 3 refuses the cross.
  auto parts = [&](int code) {
    std::string text;
    if (buy.code == code)
      text += cross.buyCustomer + "\r\n" + buy.message;
    if (sell.code == code)
      text += cross.sellCustomer + "\r\n" + sell.message;
    return text;
  };
  auto any = [&](int code) { return buy.code == code || sell.code == code; };
  // The refusing codes are tested before the warning, so the worse of two different answers
  // decides.
  if (any(3))
    return TicketBox("You have exceeded your credit limit in one of your entry accounts, or these trades would make "
                     "you exceed your limit.  Cross not sent.\r\n\r\n" +
                     parts(3));
  if (any(4))
    return TicketBox("You are approaching your credit limit in one of your entry accounts, and we are unable to "
                     "determine the current market price of the cross.  Cross not sent.\r\n\r\n" +
                     parts(4));
  // Codes 3 and 4 are ruled out by now and at least one side was acted on, so one of them has code
  // 2. The warning does not stop the cross.
  warning = "You are approaching your credit limit in one of your entry accounts.\r\n\r\n" + parts(2);
  return std::nullopt;
}

Refusal CheckCross(const StockTicketForm &form, const std::string &destination, int32_t quantity,
                   StockTicketValidationView &view, std::string &warning) {
  namespace id = stockticket;
  // The form is const, so the trimming is done on a copy. The checks below and the credit check
  // have to use this copy, or padded names would count as different customers.
  StockTicketCrossPane cross = form.cross;
  cross.buyCustomer = TrimmedCopy(cross.buyCustomer);
  cross.sellCustomer = TrimmedCopy(cross.sellCustomer);
  cross.buyBranch = TrimmedCopy(cross.buyBranch);
  cross.sellBranch = TrimmedCopy(cross.sellBranch);
  if (auto refused = CheckAccountText(cross.buyCustomer, id::kBuyCustomer, "Missing Buy Customer."))
    return refused;
  if (auto refused = CheckAccountText(cross.sellCustomer, id::kSellCustomer, "Missing Sell Customer."))
    return refused;
  if (view.CanTradeAccounts() && cross.buyBranch.empty())
    return TicketBox("Missing Buy Branch.", id::kBuyBranch);
  if (auto refused = BranchRefusal(cross.buyBranch, false))
    return TicketError(*refused, id::kBuyBranch);
  if (auto refused = CheckBranchText(cross.sellBranch, id::kSellBranch, "Missing Sell Branch."))
    return refused;
  const bool pegCross = cross.bidPeg || cross.offerPeg;
  // Peg and discretion items pass on a cross only when both hold: the destination ends in CBSX and
  // the cross is pegged to the bid or the offer.
  if ((!form.pegItem.empty() || !form.discretionItem.empty()) && !(TicketEndsWith(destination, "CBSX") && pegCross))
    return TicketBox("Cannot set pegging or discretion for Cross orders.");
  // The typed text has to be exactly "MKT" once trimmed; "MKT CLO" is refused.
  if ((cross.midpoint || pegCross) && TrimmedCopy(form.priceText) != "MKT")
    return TicketBox("This cross type requires a price of MKT.");
  // Only the leading number counts: "10.5 CLO" passes with 10.5, while "MKT" reads as 0 and is
  // refused.
  if (!(cross.midpoint || pegCross) && (cross.insideNbbo || cross.qualifiedContingent || cross.sweepAndCross) &&
      TicketLeadingPrice(TrimmedCopy(form.priceText)) <= 0)
    return TicketBox("Cross type requires a numeric price.");
  // With the same customer on both sides the credit check is skipped.
  if (cross.buyCustomer == cross.sellCustomer)
    return std::nullopt;
  return CheckCrossCredit(form, cross, quantity, view, warning);
}

} // namespace

// The first failing check ends the run, so the order of the checks decides which message the user
// sees. A refused verdict still carries whatever was filled in before that point; the values are
// complete only when refusal is empty.
StockTicketVerdict ValidateStockTicket(const StockTicketForm &form, StockTicketValidationView &view) {
  namespace id = stockticket;
  StockTicketVerdict verdict;
  // A reference into the verdict: what is stored through it is already in place when the verdict
  // is returned.
  StockTicketChecked &out = verdict.checked;
  auto refuse = [&verdict](Refusal refusal) {
    verdict.refusal = std::move(refusal);
    return verdict;
  };
  // The two flags are separate: window is false for the pop-up ticket, and linked is true when
  // there is a master whose open quantity limits this order.
  const bool window = !form.popUp;
  const bool linked = form.masterRoom.has_value();

  if (form.sideText.empty())
    return refuse(TicketBox("Invalid Instruction."));
  // Only the first letter is looked at, so "SL" and "SSHRT" both count as sells in the next check.
  if (window && form.sideText[0] == 'B' && form.shortChecked)
    return refuse(TicketBox("Short Invalid with Buy Instruction."));
  if (window && form.sideText[0] == 'S' && form.coverChecked)
    return refuse(TicketBox("Cover Invalid with Sell Instruction."));
  if (auto refused = CheckSymbol(form.symbol, window ? id::kSymbol : 0))
    return refuse(refused);

  // Quantity: a positive count of shares an order can carry.
  const auto quantity = TicketDecimal(form.quantityText, "quantity");
  // The upper bound is tested on the double, because converting a value too large for int32_t is
  // undefined.
  if (!quantity || *quantity <= 0 || std::trunc(*quantity) > std::numeric_limits<int32_t>::max())
    return refuse(TicketBox("Invalid Quantity.", id::kQuantity));
  out.quantity = static_cast<int32_t>(std::trunc(*quantity));
  // Catches fractions below one: 0.5 is above 0 but is cut to 0 shares. 99.5 goes on as 99.
  if (out.quantity <= 0)
    return refuse(TicketBox("Invalid Quantity.", id::kQuantity));
  // Taking exactly what is left on the master is allowed.
  if (linked && out.quantity > *form.masterRoom)
    return refuse(TicketBox("Quantity exceeds remaining open quantity on Master.", id::kQuantity));

  // Price: the live price of a price word, then the normalised text.
  std::string price = form.priceText;
  if (window || form.ownerWindow)
    price = view.CheckRealtimePrice(price, form.sideText, form.symbol);
  if (!price.empty())
    price = view.NormalizePriceText(price);
  // Catches both an empty box and a text that normalising turned into nothing.
  if (price.empty())
    return refuse(TicketBox("Invalid Price.", id::kPrice));
  // "10.5" becomes "10.5 OB". The later checks see the price with this ending, so they search for
  // words inside it or read its leading number.
  if (!TicketContains(price, "MKT") && form.ob)
    price += " OB";
  out.priceText = price;

  // rfind from position 0 matches only at the start, and substr(5) drops those five characters:
  // "Ping-FAST" is looked up as "FAST".
  const bool ping = form.routeText.rfind("Ping-", 0) == 0;
  if (window && ping && !view.IsValidPingRoute(form.routeText.substr(5)))
    return refuse(TicketBox("The selected ping route is not valid.  Please select another destination.", id::kRoute));

  out.destination = view.ResolveDestination(form.routeText, form.symbol, linked);
  // A cross ends here, passed or refused. Time in force, account, capacity, firm and branch are
  // not set on this path, and the warning can be.
  if (window && TicketContains(form.sideText, "CROSS")) {
    if (auto refused = CheckCross(form, out.destination, out.quantity, view, out.warning))
      return refuse(refused);
    return verdict;
  }
  // The pop-up is checked on the resolved destination, the window on the text in its route box.
  // The window's test for an empty destination comes later, after account and strategy.
  if (!window) {
    if (out.destination.empty())
      return refuse(TicketBox("No route selected.", id::kRoute));
    if (out.destination.rfind("Ping-", 0) == 0 && !view.IsValidPingRoute(out.destination.substr(5)))
      return refuse(TicketBox("The selected ping route is not valid.  Please select another destination.", id::kRoute));
  }

  out.timeInForce = form.timeInForce;
  if (out.timeInForce.empty())
    return refuse(TicketBox("No Time in Force Specified", id::kTimeInForce));

  // Account and branch; the pop-up takes its owner's as typed, and skips
  // both without an owner window.
  if (window || form.ownerWindow) {
    // In the window, an account the user did not choose gives way to the default customer for the
    // symbol. The pop-up takes the form's account as it is.
    out.account = window && !form.accountChosen ? view.DefaultCustomerForSymbol(form.symbol) : form.account;
    if (auto refused = CheckAccountText(out.account, id::kAccount, "Missing Customer."))
      return refuse(refused);
    const std::optional<KtwCustomer> customer = view.FindOrAddCustomer(out.account);
    if (!customer)
      return refuse(TicketBox("Customer not added."));
    out.capacity = customer->capacity;
    out.firm = customer->clearingFirm;
    // The typed branch counts only for users who can trade accounts; for others it is replaced by
    // the current branch.
    if (view.CanTradeAccounts()) {
      out.branch = TrimmedCopy(form.branch);
      if (auto refused = CheckBranchText(out.branch, id::kBranch, "No Branch."))
        return refuse(refused);
    } else {
      out.branch = view.CurrentBranch();
    }
  }

  if (!form.strategyTemplate.empty()) {
    if (TicketContains(price, "MKT")) {
      const std::optional<std::string> className = view.StrategyTemplateClass(form.strategyTemplate);
      // Matches a class name that is "MaxShow" or a leading part of it. An empty name would match
      // too, hence the test before it.
      if (className && !className->empty() && std::string("MaxShow").compare(0, className->size(), *className) == 0)
        return refuse(TicketBox("Max Show strategy not allowed for Market Orders.", id::kTemplates));
    }
    if (view.IsAfterMarketClose())
      return refuse(TicketBox("Cannot assign strategy after the Market has closed.", id::kTemplates));
  }
  if (form.booth && form.noRouteAway)
    return refuse(TicketBox("Please select either No Route Away or Booth routing.", id::kBooth));
  if (window && out.destination.empty())
    return refuse(TicketBox("No route selected.", id::kRoute));
  if (auto refused = CustomerExtraRefusal(TrimmedCopy(form.extra)))
    return refuse(TicketBox(*refused, id::kExtra));

  const bool master = TicketEndsWith(out.destination, "MASTER");
  if (!TrimmedCopy(form.maxShowText).empty()) {
    const auto maxShow = TicketWhole(form.maxShowText, "max show");
    if (!maxShow)
      return refuse(TicketBox("Invalid Quantity.", id::kMaxShow));
    // A max show of 100 on 500 shares is refused on a destination such as "GSMASTER". It passes
    // with time in force OPG, with a price of exactly "MKT CLO", or when it is at least the full
    // quantity.
    if (out.timeInForce != "OPG" && price != "MKT CLO" && *maxShow < out.quantity && master)
      return refuse(TicketBox("MaxShow not alllowed for MASTER orders.", id::kMaxShow));
  }
  if (window && !TrimmedCopy(form.minQuantityText).empty()) {
    const auto minQuantity = TicketWhole(form.minQuantityText, "min quantity");
    if (!minQuantity)
      return refuse(TicketBox("Invalid Quantity.", id::kMinQuantity));
    // An equal minimum passes. The message quotes both boxes as typed, while the comparison uses
    // the whole share count.
    if (*minQuantity > out.quantity)
      return refuse(StockTicketRefusal{.text = "Quantity of " + form.quantityText + " is less than Min Quantity of " +
                                               form.minQuantityText + ".",
                                       .box = StockTicketBox::kMinQuantity,
                                       .focus = id::kMinQuantity});
  }
  if (form.pegDiscretion && master)
    return refuse(TicketBox("Pegging && Discretion not allowed for MASTER orders.", id::kPegDiscretion));
  if (const size_t q = form.discretionItem.find('Q'); q != std::string::npos) {
    const auto read = dov::ReadInt64(std::string_view(form.discretionItem).substr(q + 1), "discretion quantity",
                                     dov::ReadMode::kPrefix);
    // A number too long to read is certainly above the quantity, so it counts as too large. Other
    // read failures, such as no digits after the Q, are let through.
    const bool tooLarge = read ? *read > out.quantity : read.error().fault == dov::NumberFault::kOutOfRange;
    if (tooLarge)
      return refuse(TicketBox("Discretion quantity cannot be greater than total quantity", id::kPegDiscretion));
  }
  if (window) {
    const auto minVolume = TicketDecimal(form.minVolumeText, "min % volume");
    const auto maxVolume = TicketDecimal(form.maxVolumeText, "max % volume");
    if (!minVolume || !maxVolume)
      return refuse(TicketBox("Min % Volume must be less than Max % Volume", id::kMinVolume));
    // A blank box reads as 0 and sets no bound, so the two are compared only when both are above
    // 0. Equal values such as 10 and 10 are refused.
    if (*minVolume > 0 && *maxVolume > 0 && *minVolume >= *maxVolume)
      return refuse(TicketBox("Min % Volume must be less than Max % Volume", id::kMinVolume));
  }
  if (form.nyseImbalanceOnly) {
    // 250 leaves 50 over and is refused; 300 passes.
    if (out.quantity % 100 != 0)
      return refuse(TicketBox("NYSE Imbalance Only orders require round lots", id::kNyseImbalanceOnly));
    // Both halves are needed: "MKT CLO" has the close but no limit price, and "10.5" has a price
    // but no close. "10.5 CLO" passes, with or without " OB" after it.
    if (!TicketContains(price, " CLO") || TicketLeadingPrice(price) == 0)
      return refuse(TicketBox("NYSE Imbalance Only orders must be Limit On Close orders", id::kNyseImbalanceOnly));
    if (out.timeInForce != "DAY")
      return refuse(TicketBox("NYSE Imbalance Only orders must be DAY orders", id::kNyseImbalanceOnly));
  }
  return verdict;
}

} // namespace qel
