/*
 * Sends a basket of stock lines as single text orders, reprices the open orders of a sent basket,
 * and backs a basket out by cancelling what is open and reversing what has executed. The three
 * commands share one order of work: ask the trader, settle missing prices, run one credit check
 * over the whole batch, then build and send one order at a time. The price basis is first reduced
 * to one letter, which then picks quotes and modifiers. Dialogs may run between steps, so orders
 * are kept as keys and looked up again after each possible wait.
 */
#include "app/orders/transmission/BasketSends.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <fmt/printf.h>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityFacts.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketSendsSource = "BarDoc.cpp";
constexpr uint32_t kSystemError = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
// A dialog that keeps coming back without an answer is taken as cancelled
// rather than holding the trader in a loop.
constexpr int kMaxReprompts = 20;
// A quote below this is no real-time price for a back-out.
constexpr double kLowestBackoutQuote = 0.125;
// The order of the texts is the meaning of the answer: choice 1 prompts, choice 2 sends at the
// market, choice 3 cancels. AskMissingPrices hands these numbers straight to its callers.
constexpr const char *kMissingChoices[] = {"Prompt for prices I do not have.",
                                           "Send to the Market those symbols whose price I do not have.",
                                           "Cancel sending/changing the basket."};

using sendpath::Contains;

std::string StationOf(DotOrder &order) { return order.GetOrderData()->itemS; }

// Uses the working figure when the order has a master order, else the leaves quantity. The clamp
// to 0..INT32_MAX turns a negative count into "nothing open" and keeps the result within a 32-bit
// quantity.
int64_t OpenOf(DotOrder &order) {
  const int64_t open = order.HasMasterOrder() ? order.GetWorkingOpenQuantity() : order.GetLeavesQuantity();
  return std::clamp<int64_t>(open, 0, INT32_MAX);
}

// Ignores the working figures of an order with a master. The credit batch of a change counts this
// quantity, while the change text itself carries OpenOf.
int64_t PlainOpenOf(DotOrder &order) { return std::clamp<int64_t>(order.GetLeavesQuantity(), 0, INT32_MAX); }

// Same choice and clamp as OpenOf, for the executed side. The back-out narrows this value to
// int32_t for the credit batch, which the upper bound makes lossless.
int64_t ExecutedOf(DotOrder &order) {
  const int64_t executed = order.HasMasterOrder() ? order.GetWorkingExecutedQuantity() : order.GetExecutedQuantity();
  return std::clamp<int64_t>(executed, 0, INT32_MAX);
}

// Prices come from parsing and arithmetic on doubles, so equality is taken within a tiny
// tolerance: 10.1 + 0.2 and 10.3 count as the same price.
bool SamePrice(double a, double b) { return std::fabs(a - b) < 1e-9; }

// The modifier words of the change and back-out questions.
std::string ModifierWords(const BasketRepriceChoice &choice) {
  // For an up move of 5 cents with on-close set the words are " Plus 5 Cents On Close ". The
  // leading blank lets them follow the price basis directly in the question.
  std::string words;
  if (choice.up || choice.down) {
    words += choice.up ? " Plus " : " Minus ";
    if (choice.percent > 0)
      words += dov::FormatMoney2(choice.percent, false) + "%";
    if (choice.cents > 0)
      words += dov::FormatWholeNumber(choice.cents, false) + " Cents";
  }
  if (choice.onClose)
    words += " On Close ";
  return words;
}

// Takes pointers so that the list of ticket strings can be built in the call without copying each
// string.
bool AnyControlCharacter(std::initializer_list<const std::string *> values) {
  return std::any_of(values.begin(), values.end(),
                     [](const std::string *value) { return HasControlCharacter(*value); });
}

} // namespace

// The label goes between "Enter the current " and the symbol, so each one ends in "for ". A letter
// without a label gives an empty string, and the prompt then names the symbol alone.
const char *BasketPriceLabel(char letter) {
  switch (letter) {
  case 'B':
    return "Bid for ";
  case 'A':
    return "Offer for ";
  case 'L':
    return "Last for ";
  case 'I':
    return "Midpoint for ";
  case 'H':
    return "Benchmark for ";
  case 'V':
    return "Previous Close for ";
  default:
    return "";
  }
}

// The list names the first 19 symbols, the 20th adds ",....", and later ones add nothing, which
// keeps the alert short. The count goes on rising, so the message still gives the true total. The
// caller starts with an empty list and a count of 0.
void AddMissingSymbol(std::string &list, int &count, const std::string &symbol) {
  ++count;
  if (count < 20) {
    if (!list.empty())
      list += ", ";
    list += symbol;
  } else if (count == 20) {
    list += ",....";
  }
}

// Returns 0 when the basis holds none of the words. The two kinds differ in one word: a send knows
// BENCH, the line's benchmark price, while a change or back-out knows ORDER, the price of the
// order itself.
char BasketPriceLetter(const std::string &basis, BasketBasisKind kind) {
  struct Word {
    const char *text;
    char letter;
  };
  // The order of the entries decides which word wins, not their place in the basis text. PREV CLO
  // must stay behind CLO, because its text contains CLO as well.
  static constexpr Word kSend[] = {{"MKT", 'M'}, {"CLO", 'C'},  {"BENCH", 'H'},    {"BID", 'B'},
                                   {"ASK", 'A'}, {"LAST", 'L'}, {"MIDPOINT", 'I'}, {"PREV CLO", 'V'}};
  static constexpr Word kReprice[] = {{"MKT", 'M'}, {"CLO", 'C'},  {"ORDER", 'P'},    {"BID", 'B'},
                                      {"ASK", 'A'}, {"LAST", 'L'}, {"MIDPOINT", 'I'}, {"PREV CLO", 'V'}};
  char letter = 0;
  // A later word overrides an earlier one: "MKT CLO" is C, "PREV CLO" is V.
  for (const Word &word :
       kind == BasketBasisKind::kSend ? std::span<const Word>(kSend) : std::span<const Word>(kReprice))
    if (basis.find(word.text) != std::string::npos)
      letter = word.letter;
  return letter;
}

// Takes a percentage of what is still unsent, where cancelled shares count as unsent again. With a
// target of 1000, 400 sent and 100 cancelled, 700 remain, and 25 percent gives 175. The result is
// rounded to the nearest whole share, and 0 means that the line is not to be sent.
int32_t BasketQuantityToSend(double target, int64_t sent, int64_t cancelled, double percentOfRemainder) {
  const double remaining = target - (static_cast<double>(sent) - static_cast<double>(cancelled));
  double quantity = std::trunc(remaining * percentOfRemainder / 100 + 0.5);
  // A percentage above 100 may not oversend: with 700 remaining, 150 percent works out at 1050 and
  // is cut back to 700.
  if (quantity > remaining + 0.5)
    quantity = std::trunc(remaining + 0.5);
  // The range is tested before the cast because converting a NaN or an out-of-range double to an
  // integer is undefined. An already filled or oversent line has a remainder of 0 or less and ends
  // here too.
  if (!std::isfinite(quantity) || quantity < 1 || quantity > INT32_MAX)
    return 0;
  return static_cast<int32_t>(quantity);
}

// Cents go before percent, and with neither direction set the base comes back unchanged. From
// 50.00, up 25 cents gives 50.25 and down 2 percent gives 49.00. The bound holds only a percent
// move: 'B' never lets the result rise above the base and 'S' never lets it fall below, so up 2
// percent with 'B' stays at 50.00.
double ModifyBasketPrice(double base, bool up, bool down, int cents, double percent, char bound) {
  const int direction = up ? 1 : down ? -1 : 0;
  if (direction == 0)
    return base;
  if (cents != 0)
    return base + cents * direction / 100.0;
  if (percent <= 0)
    return base;
  const double result = base * (1 + percent * direction / 100);
  if (bound == 'B' && result > base)
    return base;
  if (bound == 'S' && result < base)
    return base;
  return result;
}

// Returns 0 for everything that cannot serve as a price: an unknown letter, a zero or negative
// quote, NaN or infinity. Callers therefore need to test only for 0 to find a missing price.
double BasketQuote(const SecurityFacts &security, char letter) {
  double quote = 0;
  switch (letter) {
  case 'B':
    quote = security.bid;
    break;
  case 'A':
    quote = security.ask;
    break;
  case 'L':
    quote = security.last;
    break;
  case 'I':
    // The midpoint needs both sides. A bid of 10.00 and an ask of 10.50 give 10.25, but with no
    // ask the result is 0 rather than half the bid.
    quote = security.bid > 0 && security.ask > 0 ? (security.bid + security.ask) / 2 : 0;
    break;
  case 'V':
    quote = security.previousClose;
    break;
  default:
    break;
  }
  return std::isfinite(quote) && quote > 0 ? quote : 0;
}

BasketSends::BasketSends(const SendRoles &roles, OrderTransmission &transmission, OrderCommands &commands,
                         TraderAccounts &accounts, CreditSources &creditSources, CreditCheck credit,
                         BasketSendSettings settings)
    : m_identity(roles.identity), m_links(roles.links), m_notices(roles.notices), m_routes(roles.routes),
      m_money(roles.money), m_transmission(transmission), m_commands(commands), m_accounts(accounts),
      m_creditSources(creditSources), m_credit(std::move(credit)), m_settings(std::move(settings)) {}

bool BasketSends::RefuseWithoutCreditServer(const std::string &text) {
  return m_commands.RefuseWithoutCreditServer(text);
}

bool BasketSends::Confirm(const std::string &question) {
  return m_notices.MessageBox(question, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes;
}

void BasketSends::ErrorBox(const std::string &text) { m_notices.MessageBox(text, "QEL", kSystemError); }

// Gives 1, 2 or 3, in the order of kMissingChoices. No dialogs, a number outside that range, or a
// dialog that never returns an answer all come out as 3, so doubt ends in a cancelled command.
int BasketSends::AskMissingPrices(const std::string &message, const std::string &title) {
  OrderEntryDialogs *dialogs = m_links.GetOrderEntryDialogs();
  for (int tries = 0; dialogs && tries < kMaxReprompts; ++tries) {
    const MissingPricesResult answer =
        dialogs->RunMissingRTPricesAlert(message, title, kMissingChoices[0], kMissingChoices[1], kMissingChoices[2]);
    if (answer.Ok())
      return answer.choice >= 1 && answer.choice <= 3 ? answer.choice : 3;
  }
  return 3;
}

// An empty result covers both a missing facts source and a symbol the source could not supply;
// callers treat either as having no price.
std::optional<SecurityFacts> BasketSends::FindOrAddSecurity(const std::string &symbol) {
  SecurityFactsSource *facts = m_links.GetSecurityFacts();
  return facts ? facts->FindOrAdd(symbol, "QEL", 0) : std::nullopt;
}

// Credit is reckoned in USD, so the last price is multiplied by the conversion rate of the
// security's own currency. A last price of 20 at a rate of 0.75 counts as 15.
double BasketSends::UsdLastPrice(const std::string &symbol) {
  const std::optional<SecurityFacts> security = FindOrAddSecurity(symbol);
  if (!security)
    return 0;
  const double rate = m_money.GetCurrencyConversionRate(security->currency, "USD");
  const double price = security->last * rate;
  // An unknown price is 0 to the credit check.
  return std::isfinite(price) && price > 0 ? price : 0;
}

// Matters only when the credit check allowed the batch on condition that no new positions are
// opened; with the other outcomes it returns false without looking at positions. The test uses the
// name that decided the verdict, which need not be the account on the order.
bool BasketSends::IsEstablishing(const BasketCreditVerdict &verdict, const std::string &side, int64_t quantity,
                                 const std::string &symbol) {
  if (verdict.outcome != BasketCreditOutcome::GoWithoutEstablishing)
    return false;
  CustomerPositionCollection *positions = m_creditSources.GetPositions();
  return positions && positions->IsEstablishingTrade(verdict.decidingName, side, quantity, symbol);
}

// Gives a price above 0 or one of the two marker values. An explicit skip ends at once, while a
// closed dialog or a text that is no positive price is asked again, up to kMaxReprompts times, and
// then counts as a skip. An answer containing MKT makes the line a market order.
double BasketSends::PromptLinePrice(const std::string &label, const std::string &symbol, BasketItemSendView &line,
                                    char letter) {
  OrderEntryDialogs *dialogs = m_links.GetOrderEntryDialogs();
  for (int tries = 0; dialogs && tries < kMaxReprompts; ++tries) {
    const LimitEntryResult answer = dialogs->RunLimitEntry("Enter the current " + label + symbol);
    if (answer.skipped)
      return kBasketPriceSkip;
    if (!answer.Ok())
      continue;
    if (Contains(answer.priceText, "MKT"))
      return kBasketPriceMarket;
    const double price = dov::ParsePriceText(answer.priceText.c_str());
    if (std::isfinite(price) && price > 0) {
      // A typed benchmark price is also kept on the line, so the pass after sending finds a
      // benchmark there and does not replace it with the last price.
      if (letter == 'H')
        line.SetBenchmarkPrice(price);
      return price;
    }
  }
  return kBasketPriceSkip;
}

// Clears the book's current basket and selects the configured default template before the ticket
// opens. DoBasketOrder on its own leaves the book's selection as it is.
void BasketSends::OnBasketOrder() {
  if (m_ports.book) {
    m_ports.book->ClearCurrent();
    if (!m_settings.defaultBasket.empty())
      m_ports.book->SelectTemplate(m_settings.defaultBasket);
  }
  DoBasketOrder();
}

// Works in passes over the same lines: credit, prices, orders, benchmarks. Nothing is sent until
// the credit verdict and every missing price are settled, so a cancel in either place leaves no
// order behind.
void BasketSends::DoBasketOrder() {
  if (RefuseWithoutCreditServer("Tarv6 connection is down.  Basket not allowed."))
    return;
  BasketDialogs *dialogs = Dialogs();
  // A true result from RaiseBasketOrdersWindow ends the command here, before a ticket is run.
  if (!dialogs || dialogs->RaiseBasketOrdersWindow())
    return;
  const BasketOrderTicket t = dialogs->RunBasketOrder();
  if (!t.Ok() || !t.basket)
    return;
  BasketSendView &basket = *t.basket;
  // Order texts are made of lines divided by line breaks, and ticket values are pasted into them
  // or into the fields sent along. A line break inside a value would move the parts behind it to
  // other lines, so the whole basket is refused before anything is checked or sent.
  if (AnyControlCharacter({&t.account, &t.side, &t.priceBasis, &t.destination, &t.basketId, &t.branch, &t.description,
                           &t.timeInForce, &t.sellerDays, &t.maxShow, &t.boothId, &t.boothExchange, &t.boothMessage})) {
    BugOutLog(1, kBasketSendsSource, __LINE__,
              "CBarDoc::DoBasketOrder() a ticket value holds a control character: refused");
    ErrorBox("A basket value holds a line break or a control character.  Basket NOT SENT.");
    return;
  }

  // First pass: the credit batch, the MASTER lines and market orders to the
  // street.
  dov::CreditCheckBatch batch;
  size_t masterLines = 0;
  bool marketToStreet = false;
  const size_t count = basket.GetItemCount();
  for (size_t i = 0; i < count; ++i) {
    BasketItemSendView *line = basket.GetItem(i);
    if (!line)
      continue;
    // The same formula and inputs as in the sending pass, so that credit is asked for the
    // quantities that will go out. Lines with nothing left to send stay out of the batch.
    const int32_t quantity = BasketQuantityToSend(line->GetTargetQuantity(), line->GetSentQuantity(),
                                                  line->GetCancelledQuantity(), t.percentOfRemainder);
    if (quantity < 1)
      continue;
    const std::string symbol = line->GetSymbol();
    batch.AddOrder(t.side, quantity, symbol, UsdLastPrice(symbol), t.account);
    const std::string destination = m_routes.ResolveDestination(t.destination, symbol, false, true, false, 0, 0);
    if (destination.size() >= 6 && destination.ends_with("MASTER"))
      ++masterLines;
    if (Contains(t.priceBasis, "MKT") && !IsDeskRoute(destination, 0))
      marketToStreet = true;
  }
  uint32_t flags = 0;
  // Holds only when each line of the basket has a quantity to send and a destination ending in
  // MASTER. In a basket of 10 lines, one line that is already complete is enough to leave this
  // flag off.
  if (masterLines == count && count > 0)
    flags |= 4;
  if (marketToStreet)
    flags |= 0x40;
  const BasketCreditVerdict verdict = m_credit(batch, t.account, flags, BasketCreditCaller::Send);
  if (verdict.outcome == BasketCreditOutcome::Stop)
    return;

  BugOutLog(4, kBasketSendsSource, __LINE__, "CBarDoc::DoBasketOrders() Send of Basket '%s'", t.basketId.c_str());
  // The letter steers everything below: M and C need no quote, H reads the line's benchmark, and
  // the others read a field of the security.
  const char letter = BasketPriceLetter(t.priceBasis, BasketBasisKind::kSend);
  const bool atMarket = letter == 'M' || letter == 'C';

  // Stores a working price on each line, with 0 as the mark for a missing one. A basis without a
  // known word leaves the letter at 0, for which BasketQuote also gives 0, so each line then
  // counts as missing and the trader is asked.
  if (!atMarket) {
    int missing = 0;
    std::string names;
    for (size_t i = 0; i < basket.GetItemCount(); ++i) {
      BasketItemSendView *line = basket.GetItem(i);
      if (!line)
        continue;
      double quote = 0;
      if (letter == 'H') {
        quote = line->GetBenchmarkPrice();
        quote = std::isfinite(quote) && quote > 0 ? quote : 0;
      } else if (const auto security = FindOrAddSecurity(line->GetSymbol())) {
        quote = BasketQuote(*security, letter);
      }
      if (quote == 0)
        AddMissingSymbol(names, missing, line->GetSymbol());
      line->SetWorkingPrice(quote);
    }
    if (missing > 0) {
      const int choice =
          AskMissingPrices(fmt::sprintf("There are %d symbols for which I don't have prices...(%s)", missing, names),
                           "BasketOrderDialog Alert");
      if (choice == 3) {
        basket.Release();
        return;
      }
      for (size_t i = 0; i < basket.GetItemCount(); ++i) {
        BasketItemSendView *line = basket.GetItem(i);
        // Only lines still at 0 are touched; those with a real quote keep it. Prompting can itself
        // leave the skip marker, which the sending pass passes over.
        if (!line || line->GetWorkingPrice() != 0)
          continue;
        if (choice == 2)
          line->SetWorkingPrice(kBasketPriceMarket);
        else
          line->SetWorkingPrice(PromptLinePrice(BasketPriceLabel(letter), line->GetSymbol(), *line, letter));
      }
    }
  }

  basket.Recalculate();
  basket.ClearNotYetSent();
  const std::string branchText = t.description.empty() ? t.branch : t.branch + " " + t.description;
  // Compared once for the whole ticket. When the ticket's account is the configured default
  // customer, the account is then chosen again for each symbol.
  const bool defaultCustomer =
      !m_transmission.Settings().defaultCustomer.empty() && t.account == m_transmission.Settings().defaultCustomer;
  const std::string tifName = GetTifEntryName(t.timeInForce.c_str());
  for (size_t i = 0; i < basket.GetItemCount(); ++i) {
    BasketItemSendView *line = basket.GetItem(i);
    if (!line)
      continue;
    const int32_t quantity = BasketQuantityToSend(line->GetTargetQuantity(), line->GetSentQuantity(),
                                                  line->GetCancelledQuantity(), t.percentOfRemainder);
    if (quantity < 1)
      continue;
    // For a limit basis this is a quote, a typed price or one of the markers. For M and C the
    // price pass did not run, which is why the zero test below leaves those letters out.
    const double working = line->GetWorkingPrice();
    // Never priced from a missing quote.
    if (working == kBasketPriceSkip || (!atMarket && (working == 0 || !std::isfinite(working))))
      continue;
    const std::string symbol = UpperCopy(line->GetSymbol());
    if (!ValidateSymbol(symbol, false, 0, false))
      continue;
    const std::string destination = m_routes.ResolveDestination(t.destination, symbol, false, true, false, 0, 0);
    if (destination.empty()) {
      BugOutLog(1, kBasketSendsSource, __LINE__,
                "CBarDoc::DoBasketOrder() Destination Queue empty for basket order '%s'", symbol.c_str());
      continue;
    }
    // The credit verdict drops single lines here rather than the basket: those that would open a
    // position are logged and skipped, the others still go.
    if (IsEstablishing(verdict, t.side, quantity, symbol)) {
      BugOutLog(1, kBasketSendsSource, __LINE__,
                "CBarDoc::DoBasketOrder() Customer '%s' exceeded Credit Limit, Establishing order to '%s %ld %s' not "
                "sent",
                t.account.c_str(), t.side.c_str(), static_cast<long>(quantity), symbol.c_str());
      continue;
    }
    std::string priceText;
    if (letter == 'C') {
      priceText = "MKT CLO";
    } else if (letter == 'M' || working == kBasketPriceMarket) {
      // Reached by a market basis, and by a limit basis whose line was marked for the market,
      // either through choice 2 or by typing MKT.
      priceText = "MKT";
    } else {
      // No bound is passed, so a percent move may go either way. A working price of 25.50 with
      // minus 10 cents gives 25.40, which is rounded to the tick for the side and gets " CLO" when
      // on-close is set. Rounding comes last because the move can land between ticks.
      double price = ModifyBasketPrice(working, t.up, t.down, t.cents, t.percent, 0);
      if (const auto security = FindOrAddSecurity(symbol))
        price = security->RoundToTick(price, t.side.empty() ? 0 : t.side[0]);
      if (!std::isfinite(price) || price <= 0) {
        BugOutLog(1, kBasketSendsSource, __LINE__, "CBarDoc::DoBasketOrder() no price for basket order '%s'",
                  symbol.c_str());
        continue;
      }
      priceText = dov::FormatPriceText(price);
      if (t.onClose)
        priceText += " CLO";
    }
    // The booth header is written only for 100 shares or more on a NYSE or Amex route. The text
    // then begins with an empty line, the header and another empty line; without it there are two
    // empty lines before the side.
    const bool boothHead = t.booth && quantity >= 100 && IsNyseOrAmexRoute(destination);
    std::string text =
        boothHead ? std::string(t.boothExchange == "AM" ? "\nAM OVR" : "\nNY OVR") + " B-" + t.boothId + "\n" : "\n";
    // The side stands on its own line, followed by quantity, symbol and price, such as "BUY" and
    // then "500 ABC 25.40". The instruction words added below share the next line, each ending in
    // a blank.
    text += fmt::sprintf("\n%s\n%ld %s %s\n", t.side, static_cast<long>(quantity), symbol, priceText);
    if (t.allOrNone)
      text += "AON ";
    text += tifName + " ";
    // Buys carry DNR and the other sides DNI, so one tick box on the ticket serves both.
    if (t.doNotReduceIncrease)
      text += t.side == "BUY" || t.side == "BUY MINUS" ? "DNR " : "DNI ";
    if (t.cash)
      text += "CASH ";
    if (t.nextDay)
      text += "ND ";
    if (!t.sellerDays.empty())
      text += "SELLER " + t.sellerDays + " ";
    if (t.tryToStop)
      text += "TTS ";

    const std::string account = defaultCustomer ? m_transmission.GetDefaultCustomerForSymbol(symbol, false) : t.account;
    // Account and basket id are joined by a dot, followed by the station: account ACC, id A1 and
    // station W1 give "ACC.A1 S-W1". The id part ties the order to its basket when a change or
    // back-out later looks for it.
    std::string customer = account + "." + t.basketId + " S-" + basket.GetStationId();
    if (t.noRouteAway && IsExchangeRoute(destination))
      customer += " Z-G";
    if (!t.maxShow.empty())
      customer += " M-" + t.maxShow;
    customer = UpperCopy(customer);
    // The account must be a self-locate account, and either the ticket says located or this is a
    // short sale with located as the default. The A value is taken out of the text before
    // A-SELFLOC is added, so the two do not stand side by side.
    if (m_accounts.IsSelfLocateAccount(account) &&
        (t.located || (Contains(t.side, "SSHRT") && m_settings.defaultToLocated)))
      customer = TrimmedCopy(RemoveTokenValue(customer, "A")) + " A-SELFLOC";

    TextOrderArgs args;
    args.orderLines = text;
    args.customer = customer;
    args.quantityText = std::to_string(quantity);
    args.side = t.side;
    args.priceText = priceText;
    args.newOrder = 1;
    args.confirm = t.confirmEach;
    args.programTrade = t.indexArbitrage;
    args.sideCheck = 1;
    args.branch = branchText;
    args.route = destination;
    args.symbol = symbol;
    args.marketMakerCapacity = t.competingMarketMaker;
    args.extraLine = boothHead ? t.boothMessage : std::string();
    args.timeInForce = tifName;
    // Only a nonzero result counts as sent. The sent quantity is what BasketQuantityToSend
    // subtracts next time, so a refused line stays in the remainder. The line is fetched again and
    // compared by address before it is written to.
    if (m_commands.SendOrderMessage(args) != 0) {
      // The line may have gone while the send step asked.
      if (BasketItemSendView *sentLine = basket.GetItem(i); sentLine == line)
        line->AddSentQuantity(quantity);
    }
  }

  for (size_t i = 0; i < basket.GetItemCount(); ++i) {
    BasketItemSendView *line = basket.GetItem(i);
    // Only lines without a benchmark get the last price, so a benchmark set by an earlier send or
    // typed by the trader stays as it was.
    if (!line || line->GetBenchmarkPrice() != 0)
      continue;
    if (SecurityFactsSource *facts = m_links.GetSecurityFacts()) {
      if (const auto security = facts->Find(line->GetSymbol()); security && std::isfinite(security->last))
        line->SetBenchmarkPrice(security->last);
    }
  }
  const double before = basket.GetCumulativePercentSent();
  // The percentage applies to what was left, not to the whole basket. With 40 percent already
  // sent, a send of 50 percent adds (1 - 0.4) * 50 = 30 and brings the total to 70. The old total
  // must be read before either setter runs.
  const double thisSend = (1 - before / 100) * t.percentOfRemainder;
  basket.SetLastPercentSent(thisSend);
  basket.SetCumulativePercentSent(before + thisSend);
  BugOutLog(4, kBasketSendsSource, __LINE__, "CBarDoc::DoBasketOrders() saving Benchmark for Basket %s",
            basket.GetName().c_str());
  basket.SaveBenchFile();
  if (m_ports.book)
    m_ports.book->SendBasketTypeXMessage(basket);
}

// An empty result means that the order is to be left unchanged. The caller must look the order up
// again afterwards, since a prompt can run in here.
std::optional<std::string> BasketSends::ChangePriceText(DotOrder &order, const BasketRepriceChoice &choice, char letter,
                                                        int missingChoice) {
  // A market or closing basis needs no number, so the trader's own words go out as the price text.
  if (letter == 'M' || letter == 'C')
    return choice.priceBasis;
  const std::string symbol = order.GetSymbol();
  const double current = dov::ParsePriceText(order.GetPriceText().c_str());
  double base = 0;
  std::optional<SecurityFacts> security;
  if (letter == 'P') {
    // With the ORDER basis the modifiers work from the order's present limit. A price text that
    // yields no positive number becomes 0 and falls into the missing-price branch.
    base = std::isfinite(current) && current > 0 ? current : 0;
  } else {
    security = FindOrAddSecurity(symbol);
    base = security ? BasketQuote(*security, letter) : 0;
  }
  std::string text;
  if (base == 0) {
    if (missingChoice == 2) {
      return std::string("MKT");
    } else if (missingChoice == 1) {
      OrderEntryDialogs *dialogs = m_links.GetOrderEntryDialogs();
      const LimitEntryResult answer =
          dialogs ? dialogs->RunLimitEntry("Enter the current " + symbol) : LimitEntryResult{};
      if (!answer.Ok())
        return std::nullopt;
      // A typed answer is final: plus, minus, cents and percent are not applied to it. MKT returns
      // at once, without the on-close words, and a price equal to the present one leaves the order
      // alone.
      if (Contains(answer.priceText, "MKT"))
        return std::string("MKT");
      const double entered = dov::ParsePriceText(answer.priceText.c_str());
      if (!std::isfinite(entered) || entered <= 0 || SamePrice(entered, current))
        return std::nullopt;
      text = dov::FormatPriceTrimmed4(entered);
    } else {
      // The quote went after the missing-price pass, or the basis has none:
      // the order stays as it is rather than be priced from 0.
      BugOutLog(1, kBasketSendsSource, __LINE__, "CBarDoc::OnChangeBasket() no price for '%s': order not changed",
                symbol.c_str());
      return std::nullopt;
    }
  } else {
    const std::string side = order.GetSide();
    const char sideLetter = side.empty() ? 0 : side[0];
    // The bound follows the order's side: a percent move cannot raise a buy above its base or
    // lower a sale below it.
    double price = ModifyBasketPrice(base, choice.up, choice.down, choice.cents, choice.percent,
                                     sideLetter == 'B'   ? 'B'
                                     : sideLetter == 'S' ? 'S'
                                                         : 0);
    // A replacement at the price the order already has would be pointless, so nothing is sent. The
    // ORDER basis without modifiers ends here for each limit order.
    if (SamePrice(price, current))
      return std::nullopt;
    if (security)
      price = security->RoundToTick(price, sideLetter);
    if (!std::isfinite(price) || price <= 0)
      return std::nullopt;
    text = dov::FormatPriceText(price);
  }
  if (choice.onClose && !Contains(text, "CLO"))
    text += " CLO";
  return text;
}

namespace {

// Gives the chosen basket's reference back when a change or back-out ends.
struct RepriceBasketRelease {
  explicit RepriceBasketRelease(BasketSendView *held) : basket(held) {}
  // A copy would give the same reference back twice, so copying is ruled out.
  RepriceBasketRelease(const RepriceBasketRelease &) = delete;
  RepriceBasketRelease &operator=(const RepriceBasketRelease &) = delete;
  ~RepriceBasketRelease() {
    if (basket)
      basket->Release();
  }
  BasketSendView *basket = nullptr;
};

} // namespace

// Runs either dialog through a member pointer, so both commands share the connection test, the
// text check and the confirmation. A returned choice holds a non-null basket whose reference now
// belongs to the caller; an empty result means there is nothing left to release.
std::optional<BasketRepriceChoice> BasketSends::AskReprice(BasketRepriceChoice (BasketDialogs::*run)(),
                                                           const std::string &notSent, const std::string &action) {
  if (RefuseWithoutCreditServer("Tarv6 connection is down.  " + notSent))
    return std::nullopt;
  BasketDialogs *dialogs = Dialogs();
  if (!dialogs)
    return std::nullopt;
  BasketRepriceChoice choice = (dialogs->*run)();
  if (!choice.basket)
    return std::nullopt;
  // The chosen basket comes with a reference of its own (the dialog's): a
  // refusal here gives it back, else the command does when it is done.
  if (!choice.Ok()) {
    choice.basket->Release();
    return std::nullopt;
  }
  if (HasControlCharacter(choice.priceBasis)) {
    ErrorBox("A basket value holds a line break or a control character.  " + notSent);
    choice.basket->Release();
    return std::nullopt;
  }
  if (m_settings.confirmOrderTransmit &&
      !Confirm("You are about to " + action + "\n\nBasket ID " + choice.basket->GetName() + "\n" +
               (run == &BasketDialogs::RunChangeBasket ? "to" : "using") + " PRICE\n" + choice.priceBasis +
               ModifierWords(choice) + "\n\nDo you wish to continue?")) {
    choice.basket->Release();
    return std::nullopt;
  }
  return choice;
}

void BasketSends::OnChangeBasket() {
  const std::optional<BasketRepriceChoice> asked =
      AskReprice(&BasketDialogs::RunChangeBasket, "Change Basket NOT SENT.", "CHANGE");
  if (!asked)
    return;
  const BasketRepriceChoice &choice = *asked;
  // Set up right after the choice is accepted, so each later return, early or late, gives the
  // basket back.
  const RepriceBasketRelease release{choice.basket};
  BasketSendView &basket = *choice.basket;
  BugOutLog(4, kBasketSendsSource, __LINE__, "CBarDoc::OnChangeBasket() Change to Basket '%s'",
            basket.GetName().c_str());
  const char letter = BasketPriceLetter(choice.priceBasis, BasketBasisKind::kReprice);

  const std::string id = basket.GetBasketId();
  // Reversing orders carry the basket id with a "B" behind it. For a basket A1 that has been
  // backed out, a change therefore works on the A1B orders and not on the original A1 ones.
  const std::string backedOutId = id + "B";
  const bool backedOut = basket.IsBackedOut();
  const std::string branch = basket.GetBranch();
  const std::string station = basket.GetStationId();
  // Keys are kept instead of pointers because the dialogs below can let orders come and go. A key
  // that no longer finds an order is skipped.
  std::vector<std::string> keys;
  DotOrderCollection *orders = m_links.GetOrders();
  if (!orders)
    return;
  for (int32_t i = 0; i < orders->GetOrderCount(); ++i) {
    DotOrder *order = orders->GetOrder(i);
    if (!order)
      continue;
    const std::string suffix = BasketOrListIdOf(*order);
    if (suffix.empty() || suffix != (backedOut ? backedOutId : id))
      continue;
    // The id alone is not enough for a match: branch and station must agree as well, and something
    // must still be open to change.
    if (order->GetBranch() != branch || StationOf(*order) != station || OpenOf(*order) < 1)
      continue;
    keys.push_back(order->GetOrderKey());
  }
  auto find = [&](const std::string &key) -> DotOrder * {
    DotOrderCollection *now = m_links.GetOrders();
    return now ? now->FindOrderByKey(key.c_str()) : nullptr;
  };

  int missingChoice = 0;
  // Only these letters read a live quote. Symbols are counted once per order here, and the single
  // answer then holds for each order whose quote is missing.
  if (letter != 0 && std::string_view("BALIV").find(letter) != std::string_view::npos) {
    int missing = 0;
    std::string names;
    for (const std::string &key : keys) {
      DotOrder *order = find(key);
      if (!order)
        continue;
      const auto security = FindOrAddSecurity(order->GetSymbol());
      if (!security || BasketQuote(*security, letter) == 0)
        AddMissingSymbol(names, missing, order->GetSymbol());
    }
    if (missing > 0) {
      missingChoice = AskMissingPrices(
          fmt::sprintf("There are %d symbols for which I don't have real-time prices.  (%s)", missing, names),
          "BasketChangeDialog Alert");
      if (missingChoice == 3)
        return;
    }
  }

  dov::CreditCheckBatch batch;
  for (const std::string &key : keys) {
    DotOrder *order = find(key);
    if (!order || PlainOpenOf(*order) < 1)
      continue;
    batch.AddOrder(order->GetSide(), static_cast<int32_t>(PlainOpenOf(*order)), order->GetSymbol(),
                   UsdLastPrice(order->GetSymbol()), order->GetAccount());
  }
  // One verdict covers all the orders of the change, and a stop leaves each of them as it was.
  const BasketCreditVerdict verdict = m_credit(batch, basket.GetCustomer(), 0, BasketCreditCaller::Change);
  if (verdict.outcome == BasketCreditOutcome::Stop)
    return;

  for (const std::string &key : keys) {
    DotOrder *order = find(key);
    if (!order)
      continue;
    const int64_t open = OpenOf(*order);
    if (open < 1)
      continue;
    const std::string side = order->GetSide();
    const std::string symbol = order->GetSymbol();
    if (IsEstablishing(verdict, side, open, symbol)) {
      BugOutLog(1, kBasketSendsSource, __LINE__,
                "CBarDoc::OnChangeBasket() Customer '%s' exceeded Credit Limit, Establishing order to '%s %ld %s' "
                "not sent",
                order->GetAccount().c_str(), side.c_str(), static_cast<long>(open), symbol.c_str());
      continue;
    }
    const std::optional<std::string> price = ChangePriceText(*order, choice, letter, missingChoice);
    // The price prompt may have run the loop.
    order = find(key);
    if (!price || !order)
      continue;
    const std::string suffix = BasketOrListIdOf(*order);
    // The text holds the new terms first, with the open quantity only. Then come a CXL line with
    // the old price, the customer line, and a RE line that names the order being replaced.
    std::string text = fmt::sprintf("\n\n%s\n%ld %s %s\n", side, static_cast<long>(open), symbol, *price);
    if (order->IsAllOrNone())
      text += "AON ";
    text += order->GetTimeInForce() + " ";
    if (order->IsDoNotIncrease())
      text += "DNI ";
    if (order->IsDoNotReduce())
      text += "DNR ";
    if (order->IsCashSettlement())
      text += "CASH ";
    if (order->IsNextDaySettlement())
      text += "ND ";
    if (order->IsTryToScale())
      text += "TTS ";
    if (const char capacity = order->GetCapacityLetter(); capacity != 0)
      text += capacity;
    text += "\nCXL " + order->GetPriceText() + "\n";
    text += "\n" + order->GetAccount() + "." + m_identity.GetTraderId() + "." + suffix + " " +
            order->GetCustomerExtra() + "\n";
    // The reference is branch, sequence number and the order's day as month, day and year, two
    // digits each, so that the text points to one particular order.
    text += fmt::sprintf("RE %s %d/%02d%02d%02d\n", order->GetBranch(), order->GetSequence(), order->GetMonth(),
                         order->GetDay(), order->GetYear() % 100);

    TextOrderArgs args;
    args.orderLines = text;
    args.customer = order->GetAccount() + "." + suffix + " S-" + m_identity.GetStationId();
    args.quantityText = std::to_string(order->GetQuantity());
    args.side = side;
    args.priceText = *price;
    args.newOrder = 0;
    args.confirm = choice.confirmEach;
    args.sideCheck = 1;
    args.branch = branch;
    args.route = order->GetRoute().empty() ? "?" : order->GetRoute();
    args.symbol = symbol;
    args.marketMakerCapacity = order->IsMarketMakerCapacity();
    args.timeInForce = order->GetTimeInForce();
    args.order = order;
    if (m_commands.SendOrderMessage(args) != 0)
      BugOutLog(4, kBasketSendsSource, __LINE__, "Sending Change %s", text.c_str());
  }
}

// Takes the reversing side rather than the side of the original order, because rounding and the
// percent bound must fit the order about to be sent. An empty result means that this order is not
// reversed.
std::optional<std::string> BasketSends::BackoutPriceText(DotOrder &order, const BasketRepriceChoice &choice,
                                                         char letter, const std::string &side) {
  if (letter == 'M' || letter == 'C')
    return choice.priceBasis;
  const std::string symbol = order.GetSymbol();
  const double average = order.GetAveragePrice();
  double base = 0;
  std::optional<SecurityFacts> security = FindOrAddSecurity(symbol);
  if (letter == 'P') {
    // For a back-out the ORDER basis means the average price at which the order executed, not its
    // limit.
    base = average;
  } else {
    base = security ? BasketQuote(*security, letter) : 0;
    if (base < kLowestBackoutQuote) {
      MissingPriceResult answer;
      // The average is put in before the dialog runs, so without dialogs it serves as the price.
      // With a dialog, the trader sees it as the suggested value and may type another.
      answer.priceText = dov::FormatPriceTrimmed4(average);
      if (BasketDialogs *dialogs = Dialogs())
        answer = dialogs->RunMissingPrice(fmt::sprintf("Error! I have no real time Price for %s\nYour "
                                                       "Executed Price is %3.3lf",
                                                       symbol, average),
                                          dov::FormatPriceTrimmed4(average));
      base = dov::ParsePriceText(answer.priceText.c_str());
    }
  }
  if (!std::isfinite(base) || base <= 0) {
    BugOutLog(1, kBasketSendsSource, __LINE__, "CBarDoc::OnBasketsBackout() no price for '%s': backout order not sent",
              symbol.c_str());
    return std::nullopt;
  }
  const char sideLetter = side.empty() ? 0 : side[0];
  double price = ModifyBasketPrice(base, choice.up, choice.down, choice.cents, choice.percent,
                                   sideLetter == 'B'   ? 'B'
                                   : sideLetter == 'S' ? 'S'
                                                       : 0);
  if (security)
    price = security->RoundToTick(price, sideLetter);
  if (!std::isfinite(price) || price <= 0)
    return std::nullopt;
  std::string text = dov::FormatPriceText(price);
  if (choice.onClose)
    text += " CLO";
  return text;
}

// Cancels the open part of each order and then reverses the executed part. An earlier back-out is
// looked for in two places, the basket's own flag and the ids of the orders, and either one ends
// the command before any order is touched.
void BasketSends::OnBasketsBackout() {
  const std::optional<BasketRepriceChoice> asked =
      AskReprice(&BasketDialogs::RunBackOutOfBasket, "Basket backout NOT SENT.", "BACKOUT of");
  if (!asked)
    return;
  const BasketRepriceChoice &choice = *asked;
  const RepriceBasketRelease release{choice.basket};
  BasketSendView &basket = *choice.basket;
  const char *already = "This Basket has already been Backed Out!";
  if (basket.IsBackedOut()) {
    ErrorBox(already);
    return;
  }
  BugOutLog(4, kBasketSendsSource, __LINE__, "CBarDoc::OnBasketsBackout() Backout of Basket '%s'",
            basket.GetName().c_str());
  const char letter = BasketPriceLetter(choice.priceBasis, BasketBasisKind::kReprice);

  // Original orders of the basket have an id suffix of at most these two characters. A longer
  // suffix with the same start, such as A1B for basket A1, belongs to a reversing order.
  const std::string idHead = basket.GetBasketId().substr(0, 2);
  const std::string branch = basket.GetBranch();
  const std::string station = basket.GetStationId();
  DotOrderCollection *orders = m_links.GetOrders();
  if (!orders)
    return;
  std::vector<std::string> keys;
  for (int32_t i = 0; i < orders->GetOrderCount(); ++i) {
    DotOrder *order = orders->GetOrder(i);
    if (!order)
      continue;
    const std::string suffix = BasketOrListIdOf(*order);
    if (suffix.empty() || order->GetBranch() != branch || StationOf(*order) != station || !suffix.starts_with(idHead))
      continue;
    if (suffix.size() > 2) {
      // A reversing order of an earlier back-out.
      ErrorBox(already);
      return;
    }
    // Taken without regard to open or executed quantity, since an open order has to be cancelled
    // and an executed one reversed, and one order can need both.
    keys.push_back(order->GetOrderKey());
  }
  auto find = [&](const std::string &key) -> DotOrder * {
    DotOrderCollection *now = m_links.GetOrders();
    return now ? now->FindOrderByKey(key.c_str()) : nullptr;
  };

  dov::CreditCheckBatch batch;
  bool selfLocateAllowed = false;
  for (const std::string &key : keys) {
    DotOrder *order = find(key);
    if (!order || ExecutedOf(*order) < 1)
      continue;
    // The batch holds the opposite trades at their executed quantities: an executed buy of 300 is
    // checked as a SELL of 300. What is still open is left out, as it will be cancelled and not
    // reversed.
    const bool bought = order->GetSide().starts_with("B");
    batch.AddOrder(bought ? "SELL" : "BUY", static_cast<int32_t>(ExecutedOf(*order)), order->GetSymbol(),
                   UsdLastPrice(order->GetSymbol()), order->GetAccount());
    // One bought order in a self-locate account is enough to offer the choice in the dialog; the
    // account is tested again for each order before A-SELFLOC is written.
    if (bought && m_accounts.IsSelfLocateAccount(order->GetAccount()))
      selfLocateAllowed = true;
  }
  const BasketCreditVerdict verdict = m_credit(batch, basket.GetCustomer(), 0, BasketCreditCaller::BackOut);
  if (verdict.outcome == BasketCreditOutcome::Stop)
    return;

  // Each executed order is reversed on its own side: a buy by a sale, a
  // sale by a buy. The trader is asked once, at the first buy, how buys are
  // sold back, and that answer holds for every buy of the basket.
  std::string sellBackSide;
  bool located = false;
  const std::string ownStation = m_identity.GetStationId();
  for (const std::string &key : keys) {
    DotOrder *order = find(key);
    if (!order)
      continue;
    if (OpenOf(*order) > 0) {
      m_commands.CancelOrder(order, choice.confirmEach);
      // The cancel may have asked the trader.
      order = find(key);
      if (!order)
        continue;
    }
    // Read after the cancel and the fresh lookup, so executions that came in during the cancel are
    // reversed too.
    const int64_t executed = ExecutedOf(*order);
    if (executed < 1)
      continue;
    std::string backoutSide;
    const std::string side = order->GetSide();
    if (side.starts_with("B")) {
      // An empty string stands for "not asked yet". It is filled with SSHRT or SL on the first
      // buy, so the dialog cannot come up a second time.
      if (sellBackSide.empty()) {
        BackoutInstructionResult answer;
        if (BasketDialogs *dialogs = Dialogs())
          answer = dialogs->RunBasketBackoutInstruction(selfLocateAllowed, m_settings.defaultToLocated);
        sellBackSide = answer.sellShort ? "SSHRT" : "SL";
        located = answer.sellShort && answer.located && selfLocateAllowed;
        order = find(key);
        if (!order)
          continue;
      }
      backoutSide = sellBackSide;
    } else if (side.starts_with("S")) {
      backoutSide = "BUY";
    } else {
      BugOutLog(1, kBasketSendsSource, __LINE__, "CBarDoc::OnBasketsBackout() order %s has no side to reverse",
                key.c_str());
      continue;
    }
    const std::string symbol = order->GetSymbol();
    if (IsEstablishing(verdict, backoutSide, executed, symbol)) {
      BugOutLog(1, kBasketSendsSource, __LINE__,
                "CBarDoc::OnBasketsBackout() Customer '%s' exceeded Credit Limit, Establishing backout order to '%s "
                "%ld %s' not sent",
                order->GetAccount().c_str(), backoutSide.c_str(), static_cast<long>(executed), symbol.c_str());
      continue;
    }
    const std::optional<std::string> price = BackoutPriceText(*order, choice, letter, backoutSide);
    // Pricing may have opened a dialog, so the old pointer is dropped and the key looked up again
    // before the order is read further.
    order = find(key);
    if (!price || !order)
      continue;
    std::string text =
        fmt::sprintf("\n\n%s\n%ld %s %s\nDAY ", backoutSide, static_cast<long>(executed), symbol, *price);
    if (order->IsCashSettlement())
      text += "CASH ";
    if (order->IsNextDaySettlement())
      text += "ND ";
    const std::string account = order->GetAccount();
    // The added "B" is what a later back-out recognises and refuses, and what a later change of
    // the backed-out basket searches for. An order with suffix A1 in account ACC gives "ACC.A1B".
    std::string customer = account + "." + BasketOrListIdOf(*order) + "B";
    if (backoutSide == "SSHRT" && located && m_accounts.IsSelfLocateAccount(account))
      customer += " A-SELFLOC";
    customer += " S-" + ownStation;
    const char capacity = order->GetCapacityLetter();

    TextOrderArgs args;
    args.orderLines = text;
    args.customer = customer;
    // The send step reads a plain number; the quantity goes in the text.
    args.quantityText = std::to_string(executed);
    args.side = backoutSide;
    args.priceText = *price;
    args.newOrder = 1;
    args.confirm = choice.confirmEach;
    args.programTrade = capacity == 'D' || capacity == 'J' || capacity == 'U' || capacity == 'M';
    args.sideCheck = 1;
    args.branch = order->GetBranch();
    // An order without a route gets "?" so that the field is never empty; a change does the same.
    args.route = order->GetRoute().empty() ? "?" : order->GetRoute();
    args.symbol = symbol;
    args.marketMakerCapacity = order->IsMarketMakerCapacity();
    args.timeInForce = order->GetTimeInForce();
    args.order = order;
    if (m_commands.SendOrderMessage(args) != 0)
      BugOutLog(4, kBasketSendsSource, __LINE__, "Sending Back Out  %s", text.c_str());
  }
}

} // namespace qel
