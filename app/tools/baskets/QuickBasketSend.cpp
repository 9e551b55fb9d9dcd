/*
 * Sends what is left of a basket as one order per line, at a price base chosen for the whole
 * basket. Send refuses a second call while one is open, then SendChecked validates the request,
 * collects the lines with their accounts, checks credit and prices the lines before the first
 * order leaves. A Run carries the request, the settings, the lines and the accounts through these
 * steps. The dialogs can let other work change the basket meanwhile, so SendLine reads each line
 * again instead of relying on what was collected. Orders that have gone out are not taken back,
 * and the basket is booked with them even if a later line stops the send.
 */
#include "app/tools/baskets/QuickBasketSend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <fmt/printf.h>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/SecurityFacts.h"
#include "app/tools/baskets/Basket.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kQuickSendSource = "BasketDisplay";
// Longer price texts are cut to this length before they go into the order.
constexpr size_t kQuickSendPriceTextLength = 31;

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool QuickSendStartsWith(const std::string &text, std::string_view head) { return text.rfind(head, 0) == 0; }

// The price a letter reads of the security; 0 when it is missing or the
// line has no security. The benchmark (H) is the line's, not the quote's.
double QuickSendQuote(const Security *security, char letter) {
  if (!security)
    return 0;
  // Only the four prices are filled in; BasketQuote picks the one the letter stands for.
  SecurityFacts facts;
  facts.bid = security->GetBid();
  facts.ask = security->GetAsk();
  facts.last = security->GetLast();
  facts.previousClose = security->GetPreviousClose();
  return BasketQuote(facts, letter);
}

bool QuickSendAllDigits(const std::string &text) {
  // An empty text passes, which is how a request without a MaxShow gets through. The cast is
  // needed because isdigit is undefined for negative char values.
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Words of letters and digits only: what may stand among a line's
// instructions without changing how the router reads the rest.
bool QuickSendPlainWords(const std::string &text) {
  // The hyphen is not allowed, so instructions cannot bring in a tag of their own such as "M-500"
  // next to those SendLine adds. Empty instructions pass.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || std::isalnum(static_cast<unsigned char>(c)); });
}

} // namespace

// Moves a base price by a percentage or by cents; the percentage wins when both are given. LESS
// lowers a buy and MORE lowers a sell, while DOWN lowers either side; other directions raise the
// price. From a base of 50, a buy with LESS and 1 percent gives 50 * 0.99 = 49.50; with 0 percent
// and 5 cents it gives 49.95.
double QuickBasketModifiedPrice(double base, const std::string &side, const std::string &direction, double percent,
                                double cents) {
  if (direction.empty())
    return base;
  double p = percent;
  // Cents count only when there is no percentage, so the two are never combined.
  double c = p == 0 ? cents : 0;
  const char first = side.empty() ? 0 : side[0];
  const bool lower =
      (first == 'B' && direction == "LESS") || (first == 'S' && direction == "MORE") || direction == "DOWN";
  if (lower) {
    p = -p;
    c = -c;
  }
  const double factor = 1 + p / 100;
  const double offset = c / 100;
  double price = base;
  if (offset != 0)
    price += offset;
  if (factor != 0)
    price *= factor;
  return price;
}

// Tells whether the ids from this one on last for a number of lines. The first character is a
// fixed prefix and the letters after it are read as a base 26 number with A as 0. For "PAZ" the
// value is 25 and the capacity 676, so 651 lines fit (the last id is 675) and 652 do not.
bool PingIdsSuffice(const std::string &id, int64_t lines) {
  // 26^13 is the largest power that a 64-bit number holds with room for
  // the lines.
  constexpr size_t kMostDigits = 13;
  // At least one letter must follow the prefix. More than 13 letters are refused because the
  // capacity would overflow 64 bits.
  if (id.size() < 2 || id.size() - 1 > kMostDigits || lines < 1)
    return false;
  int64_t value = 0;
  int64_t capacity = 1;
  for (size_t i = 1; i < id.size(); ++i) {
    const char c = id[i];
    if (c < 'A' || c > 'Z')
      return false;
    value = value * 26 + (c - 'A');
    capacity *= 26;
  }
  // The last id the basket takes is value + lines - 1; the largest there is
  // capacity - 1.
  int64_t last = 0;
  // A huge line count could wrap the sum to a negative number, which would then pass the
  // comparison below.
  if (__builtin_add_overflow(value, lines - 1, &last))
    return false;
  return last <= capacity - 1;
}

// One line that takes part in the send.
struct QuickBasketSend::Line {
  // The position in the basket, not a pointer, because the item is looked up again after the
  // dialogs.
  size_t index = 0;
  std::string symbol{};
  std::string account{};
  // An index into Run::accounts; a pointer would dangle when that vector grows.
  size_t accountIndex = 0;
};

// One account the lines go to, with its part of the credit batch.
struct QuickBasketSend::Account {
  std::string account{};
  char capacity = 0;
  bool selfLocate = false;
  // Holds the orders of this account only, so each account is checked on its own total.
  dov::CreditCheckBatch batch{};
  BasketCreditVerdict verdict{};
};

// The state of one send, made anew for each call so that nothing carries over to the next basket.
struct QuickBasketSend::Run {
  QuickBasketSendRequest request{};
  StreamingBasketOrderSettings settings{};
  // The letter of the price base, 0 when there is none; M and C are the two that send at the
  // market.
  char letter = 0;
  bool atMarket = false;
  std::vector<Line> lines{};
  std::vector<Account> accounts{};
  // The number of lines whose destination starts with MASTER; PassCredit compares it with the size
  // of the basket.
  size_t parentOrderLines = 0;
  bool marketAwayFromDesk = false;
  // The supply of ping ids is checked once per send, at the first line that goes to a ping route.
  bool pingChecked = false;
  // Set after the first order that goes out, and decides whether a stopped send still has to be
  // booked.
  bool anySent = false;
};

// With maxShowOnOpening false, SendLine leaves the MaxShow off orders with the time in force OPG;
// with addCustomerChoice false, Book does not add the customer to the choices.
BasketSendWindow BasketOrderBarSendWindow() {
  return {.caller = "CBasketOrderBar",
          .alertTitle = "Basket Order Bar Alert",
          .maxShowOnOpening = false,
          .addCustomerChoice = false};
}

QuickBasketSend::QuickBasketSend(StreamingBasketOrderRoles station, StreamingBasketOrderPrompts &prompts,
                                 BasketSends::CreditCheck credit, QuickBasketSendLinks &links, BasketSendWindow window)
    : m_station(station), m_prompts(prompts), m_credit(std::move(credit)), m_links(links), m_window(std::move(window)) {
}

// Wraps SendChecked with the busy flag and the catch. A refused or failed send returns a default
// result.
QuickBasketSendResult QuickBasketSend::Send(Basket &basket, const QuickBasketSendRequest &request) {
  // The dialogs of a send run the message loop, so the user can press the button again before the
  // first send has ended; a second run would work on the same lines.
  if (m_busy) {
    BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder() a send of this window is still open: basket '%s' refused",
              m_window.caller.c_str(), basket.GetBasketId().c_str());
    return {};
  }
  m_busy = true;
  QuickBasketSendResult result;
  try {
    result = SendChecked(basket, request);
  } catch (const std::exception &e) {
    BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder() failed: %s", m_window.caller.c_str(), e.what());
  }
  // Cleared after the catch, so a send that failed with an exception does not block the next one.
  m_busy = false;
  return result;
}

// The order of the steps matters: everything that can refuse the whole basket, including the
// credit check and the question about missing prices, comes before the first order.
QuickBasketSendResult QuickBasketSend::SendChecked(Basket &basket, const QuickBasketSendRequest &request) {
  Run run;
  run.request = request;
  // Parsing and formatting again gives one spelling of the side, and the later tests on its first
  // letter and on SSHRT rely on it. A word that is no side comes out empty and is refused below.
  run.request.side = FormatBasketSideWord(ParseBasketSideWord(request.side));
  // Every line carries the side, the MaxShow and the instructions as they
  // are: a word that is no side, a MaxShow that is no number or instructions
  // of other characters would reach the router on every line.
  if (run.request.side.empty() || !QuickSendAllDigits(request.maxShow) || request.customer.empty() ||
      !QuickSendPlainWords(request.instructions)) {
    BugOutLog(1, kQuickSendSource, __LINE__,
              "%s::SendOrder() side '%s', customer '%s', MaxShow '%s' or instructions '%s' refused: basket '%s' not "
              "sent",
              m_window.caller.c_str(), request.side.c_str(), request.customer.c_str(), request.maxShow.c_str(),
              request.instructions.c_str(), basket.GetBasketId().c_str());
    return {};
  }
  run.settings = m_station.facts.GetSettings();
  // The price base is read once; M and C need no quotes, so for them PriceLines is skipped and
  // SendLine writes the price words itself.
  run.letter = BasketPriceLetter(request.priceBase, BasketBasisKind::kSend);
  run.atMarket = run.letter == 'M' || run.letter == 'C';
  if (run.letter == 0) {
    BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder() no price base: basket '%s' not sent",
              m_window.caller.c_str(), basket.GetBasketId().c_str());
    return {};
  }

  if (!CollectLines(basket, run))
    return {};
  // House desk branches go on without this connection; for the others the basket stops here,
  // before any order.
  if (!m_station.credit.IsHouseDeskBranch() && !m_station.credit.IsTarv6Available()) {
    m_station.credit.ReportTarv6Down("Tarv6 connection is down.  Basket NOT SENT.");
    return {};
  }
  if (!PassCredit(basket, run))
    return {};
  BugOutLog(4, kQuickSendSource, __LINE__, "%s::SendOrder() Send of Basket '%s'", m_window.caller.c_str(),
            basket.GetBasketId().c_str());
  if (!run.atMarket && !PriceLines(basket, run))
    return {};

  basket.Recalculate();
  basket.ClearNotYetSent();
  for (Line &line : run.lines) {
    // False means that the rest of the basket must not go. A line that is merely skipped returns
    // true.
    if (!SendLine(basket, line, run)) {
      // Orders that went out stay out: the basket is booked with them so
      // their fills find it.
      if (run.anySent)
        Book(basket, run);
      return {.completed = false, .booked = run.anySent, .resetPriceBase = false};
    }
  }
  Book(basket, run);
  // The price base is reset after a complete send unless the setting is exactly 1.
  return {.completed = true, .booked = true, .resetPriceBase = run.settings.dontResetBasketPrice != 1};
}

// Builds the list of lines to send and, in the same pass, the accounts with their credit batches,
// so that credit is asked for the same quantities the lines have left.
bool QuickBasketSend::CollectLines(Basket &basket, Run &run) {
  const std::string defaultCustomer = m_station.facts.GetDefaultCustomer();
  for (size_t i = 0; i < basket.GetItemCount(); ++i) {
    BasketItem *item = basket.GetItem(i);
    if (!item)
      continue;
    // Cancelled shares are open again: a target of 500 with 300 sent and 100 cancelled leaves 500
    // - (300 - 100) = 300. It is computed in floating point so that a remainder too large for an
    // order can still be seen and logged.
    const double remaining = item->GetTargetQuantity() - (static_cast<double>(item->GetSentQuantity()) -
                                                          static_cast<double>(item->GetCancelledQuantity()));
    const int32_t quantity =
        BasketQuantityToSend(item->GetTargetQuantity(), item->GetSentQuantity(), item->GetCancelledQuantity(), 100);
    if (quantity < 1) {
      // A quantity below 1 has two causes. A finished line is passed over quietly, while a
      // remainder of a share or more, or one that is not finite, is logged because shares stay
      // unsent.
      if (remaining >= 1 || !std::isfinite(remaining))
        BugOutLog(1, kQuickSendSource, __LINE__,
                  "%s::SendOrder() line '%s' of %.0f shares is more than one order carries: not sent",
                  m_window.caller.c_str(), item->GetSymbol().c_str(), remaining);
      continue;
    }
    Line line{.index = i, .symbol = item->GetSymbol()};
    line.account = run.request.customer;
    // Only when the chosen customer is the station's default may a symbol bring its own account.
    // An empty answer falls back to the chosen customer, so no line is left without an account.
    if (!defaultCustomer.empty() && line.account == defaultCustomer)
      line.account = m_station.facts.GetDefaultCustomerForSymbol(line.symbol);
    if (line.account.empty())
      line.account = run.request.customer;

    auto found = std::find_if(run.accounts.begin(), run.accounts.end(),
                              [&line](const Account &each) { return each.account == line.account; });
    // An account is looked up and added at its first line; later lines with the same account join
    // its batch.
    if (found == run.accounts.end()) {
      Account account;
      account.account = line.account;
      account.capacity = run.request.capacity;
      const std::optional<BasketOrderCustomer> record = m_station.facts.FindOrAddKtwCustomer(line.account);
      if (record) {
        account.selfLocate = record->selfLocate;
        // The capacity in the request was chosen for the request's customer, so an account that
        // came from the symbol uses the one in its own record.
        if (line.account != run.request.customer)
          account.capacity = record->capacity;
      }
      run.accounts.push_back(std::move(account));
      // Adding to the vector may have moved it, so the old iterator cannot be used.
      found = run.accounts.end() - 1;
    }
    line.accountIndex = static_cast<size_t>(found - run.accounts.begin());

    // Every line is checked at its last price in US dollars, whatever the
    // price base; a line without one counts as shares without a price.
    const Security *security = m_station.market.FindOrAddSecurity(line.symbol);
    double usdLast = 0;
    if (security) {
      const double rate = m_station.market.GetCurrencyConversionRate(security->GetCurrency(), "USD");
      usdLast = security->GetLast() * rate;
    }
    // A rate or price that is not finite, or is negative, would spoil the money total of the
    // batch, so it counts as 0.
    if (!std::isfinite(usdLast) || usdLast < 0)
      usdLast = 0;
    found->batch.AddOrder(run.request.side, quantity, line.symbol, usdLast, line.account);

    // The route is resolved per symbol here because the credit flags depend on where each line
    // goes; SendLine resolves it again when the order is built.
    const std::string destination = m_station.sender.ResolveDestination(run.request.route, line.symbol);
    if (QuickSendStartsWith(destination, "MASTER"))
      ++run.parentOrderLines;
    if (run.request.priceBase.find("MKT") != std::string::npos && !IsDeskRoute(destination, 0))
      run.marketAwayFromDesk = true;
    run.lines.push_back(std::move(line));
  }
  return true;
}

// Asks for credit once per account and keeps the verdict for SendLine, which may still hold back
// single orders.
bool QuickBasketSend::PassCredit(Basket &basket, Run &run) {
  uint32_t flags = 0;
  // Set only if all items of the basket go to a MASTER destination. Finished lines are in the item
  // count but not in the line count, so 9 lines out of 10 items do not set it.
  if (run.parentOrderLines > 0 && run.parentOrderLines == basket.GetItemCount())
    flags |= 4;
  if (run.marketAwayFromDesk)
    flags |= 0x40;
  // Each account the lines use is checked; a refusal of any stops the
  // whole basket before an order leaves.
  for (Account &account : run.accounts) {
    // Without a credit check nothing is let through.
    if (!m_credit) {
      BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder() no credit check: basket '%s' not sent",
                m_window.caller.c_str(), basket.GetBasketId().c_str());
      return false;
    }
    account.verdict = m_credit(account.batch, account.account, flags, BasketCreditCaller::Send);
    if (account.verdict.outcome == BasketCreditOutcome::Stop)
      return false;
  }
  return true;
}

// Writes a working price into each item, with 0 meaning that none was found, and asks the trader
// about the missing ones. Returns false only when the trader cancels the basket.
bool QuickBasketSend::PriceLines(Basket &basket, Run &run) {
  int missing = 0;
  std::string names;
  // Every line is priced and a line without a quote named, also one with
  // nothing left to send: the trader sees what the basket lacks.
  for (size_t i = 0; i < basket.GetItemCount(); ++i) {
    BasketItem *item = basket.GetItem(i);
    if (!item)
      continue;
    const std::string symbol = item->GetSymbol();
    double price = 0;
    if (run.letter == 'H') {
      price = item->GetBenchmarkPrice();
      if (!std::isfinite(price) || price <= 0)
        price = 0;
    } else {
      price = QuickSendQuote(m_station.market.FindOrAddSecurity(symbol), run.letter);
    }
    // A price of 0 is left alone: adding cents to it would make a missing quote look like a real
    // price. A price that the change takes to 0 or below counts as missing as well.
    if (price > 0) {
      price = QuickBasketModifiedPrice(price, run.request.side, run.request.direction, run.request.percent,
                                       run.request.cents);
      if (!std::isfinite(price) || price <= 0)
        price = 0;
    }
    item->SetWorkingPrice(price);
    if (price == 0)
      AddMissingSymbol(names, missing, symbol);
  }
  if (missing == 0)
    return true;

  const std::string text = fmt::sprintf("There are %d symbols for which I don't have prices...(%s)", missing, names);
  // An answer of 3 cancels the send, 2 sends the unpriced lines at the market, and anything else
  // asks for a price line by line.
  const int choice = AskMissingPricesChoice(m_prompts, text, m_window.alertTitle);
  if (choice == 3)
    return false;
  // Only lines that are to be sent are asked about, although the message names all items without a
  // price.
  for (const Line &line : run.lines) {
    BasketItem *item = basket.GetItem(line.index);
    if (!item || item->GetWorkingPrice() != 0)
      continue;
    if (choice == 2) {
      item->SetWorkingPrice(kBasketPriceMarket);
      continue;
    }
    // A typed price is used as entered; the percentage or cents of the request are not applied to
    // it.
    const double price = PromptLinePrice(line.symbol, run.letter);
    // A typed benchmark is the line's benchmark from now on.
    if (run.letter == 'H' && price > 0)
      item->SetBenchmarkPrice(price);
    item->SetWorkingPrice(price);
  }
  return true;
}

double QuickBasketSend::PromptLinePrice(const std::string &symbol, char letter) {
  return AskBasketLinePrice(m_prompts, BasketPriceLabel(letter), symbol, (m_window.caller + "::SendOrder()").c_str());
}

// Builds and sends the order of one line. True means go on with the next line, also when this one
// was skipped; false stops the basket and is returned only when ping ids are lacking.
bool QuickBasketSend::SendLine(Basket &basket, Line &line, Run &run) {
  BasketItem *item = basket.GetItem(line.index);
  if (!item)
    return true;
  // The dialogs ran the loop: the line is read again.
  const int32_t quantity =
      BasketQuantityToSend(item->GetTargetQuantity(), item->GetSentQuantity(), item->GetCancelledQuantity(), 100);
  const double working = item->GetWorkingPrice();
  // The line may have been sent or its target changed since it was collected, and the trader may
  // have chosen to skip it.
  if (quantity < 1 || working == kBasketPriceSkip)
    return true;
  // Never priced from a missing quote.
  if (!run.atMarket && (working == 0 || !std::isfinite(working)))
    return true;
  const std::string symbol = UpperCopy(line.symbol);
  if (!ValidateSymbol(symbol, false, 0, false))
    return true;
  const std::string destination = m_station.sender.ResolveDestination(run.request.route, symbol);
  if (destination.empty()) {
    BugOutLog(4, kQuickSendSource, __LINE__, "%s::SendOrder() Destination Queue empty for basket order '%s'",
              m_window.caller.c_str(), symbol.c_str());
    return true;
  }
  const Account &account = run.accounts[line.accountIndex];
  const std::string &side = run.request.side;
  // The account may trade but not open new positions, so each order is judged by itself: those
  // that would establish a position are left out and the others still go.
  if (account.verdict.outcome == BasketCreditOutcome::GoWithoutEstablishing &&
      m_station.credit.IsEstablishingTrade(account.verdict.decidingName, side, quantity, symbol)) {
    BugOutLog(4, kQuickSendSource, __LINE__,
              "%s::SendOrder() Customer '%s' exceeded Credit Limit, Establishing order to '%s %ld %s' "
              "not sent",
              m_window.caller.c_str(), run.request.customer.c_str(), side.c_str(), long{quantity}, symbol.c_str());
    return true;
  }

  std::string priceText;
  // The letter C is tested first because closing orders need their own words. A line that the
  // trader put at the market has the market value as its working price, whatever the letter.
  if (run.letter == 'C') {
    priceText = "MKT CLO";
  } else if (run.letter == 'M' || working == kBasketPriceMarket) {
    priceText = "MKT";
  } else {
    double price = working;
    // Rounded for the side before it is written, and checked again afterwards because rounding can
    // take a small price to 0.
    if (const Security *security = m_station.market.FindOrAddSecurity(symbol))
      price = security->RoundPriceForSide(price, side[0]);
    if (!std::isfinite(price) || price <= 0) {
      BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder() no price for basket order '%s'",
                m_window.caller.c_str(), symbol.c_str());
      return true;
    }
    priceText = dov::FormatPriceText(price);
    if (priceText.size() > kQuickSendPriceTextLength)
      priceText.resize(kQuickSendPriceTextLength);
  }

  const std::string station = m_station.facts.GetStationId();
  const std::string trader = m_station.facts.GetTraderId();
  // The route goes into targetLocation, while destination holds the firm. The basket id travels in
  // onBehalfOfLocation and once more in the account line below.
  dov::ZovevOrder record;
  record.destination = m_station.facts.GetFirm();
  record.branch = m_station.facts.GetBranch();
  record.side = side;
  record.quantity = quantity;
  record.symbol = symbol;
  record.priceText = priceText;
  // The order type is read from the same words that go out as the price, so the two cannot
  // disagree.
  dov::ParseOrderTypeWords(record.priceType, priceText.c_str());
  record.tif = run.request.timeInForce;
  record.account = line.account;
  record.onBehalfOfCompId = line.account;
  record.onBehalfOfLocation = basket.GetBasketId();
  record.capacity = OrderAppliers::ProgramTradeRule80A(account.capacity, run.settings.indexArb);
  record.targetLocation = destination;

  // The account line carries the trader and the basket id; the items follow.
  std::string extra = line.account + "." + trader + "." + basket.GetBasketId();
  if (!run.request.instructions.empty())
    extra += " " + run.request.instructions;
  // The tags follow in a fixed order. Account ACC1, trader T1, basket B7, station S2, underlying
  // SPX and a MaxShow of 100, with nothing else set, give "ACC1.T1.B7 S-S2 U-SPX M-100".
  extra += " S-" + station;
  std::optional<int> link;
  // The link number is taken before the order goes because the order text must carry it; the
  // strategy is registered under it only after the send has succeeded.
  if (!run.request.strategy.empty() && m_links.HasStrategyTemplate(run.request.strategy)) {
    link = m_links.NextStrategyLink();
    extra += fmt::sprintf(" Q-%i-%s", *link, m_links.GetLogonBranch());
    BugOutLog(4, kQuickSendSource, __LINE__, "%s::SendOrder(%d) Link Strategy '%s'", m_window.caller.c_str(), *link,
              run.request.strategy.c_str());
  }
  if (!basket.GetUnderlying().empty())
    extra += " U-" + basket.GetUnderlying();
  // The MaxShow is left off market-on-close orders, MASTER destinations and, unless the window
  // allows it, OPG orders.
  if (!run.request.maxShow.empty() && priceText != "MKT CLO" &&
      (m_window.maxShowOnOpening || run.request.timeInForce != "OPG") && !QuickSendStartsWith(destination, "MASTER"))
    extra += " M-" + run.request.maxShow;
  // The account must be set up to locate for itself. Then either the request says the shares are
  // located, or the side is a short sale and the setting assumes so.
  if (account.selfLocate &&
      (run.request.located || (side.find("SSHRT") != std::string::npos && run.settings.defaultToLocated)))
    extra += " A-SELFLOC";
  record.ReplaceCustomerExtra(extra);

  NewOrderRequest request;
  request.FromZovevOrder(record, {.traderId = trader, .station = station});

  const bool ping = QuickSendStartsWith(destination, "Ping-");
  std::string pingId;
  if (ping) {
    pingId = m_links.PingRouteOrderId(destination);
    // Without an id no ping order can go, and the next lines would most likely fail in the same
    // way, so the whole send stops.
    if (pingId.empty()) {
      m_prompts.ShowSystemError("Could not get Ping ID. No more orders will be sent on this basket.");
      BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder: Could not get Ping ID. Bail.", m_window.caller.c_str());
      return false;
    }
    if (!run.pingChecked) {
      run.pingChecked = true;
      // Counts all items of the basket, not just the lines left, so the check errs on the side of
      // refusing. It runs before the first ping order, though lines to other routes may already
      // have gone.
      if (!PingIdsSuffice(pingId, static_cast<int64_t>(basket.GetItemCount()))) {
        m_prompts.ShowSystemError(
            "Not enough Ping IDs to send this basket.  You cannot send this basket to a Ping route.");
        BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder: Basket order will make us run out of Ping IDs. Bail.",
                  m_window.caller.c_str());
        return false;
      }
    }
    request.SetPingID(pingId);
  }
  // Declining one order skips only that line; its sent quantity does not change, so it stays open
  // for a later send.
  if (run.settings.confirmEachOrder && !m_prompts.ConfirmTransmit(request))
    return true;

  bool sent = false;
  if (ping) {
    // Drops the five characters of "Ping-", so "Ping-ABC" looks up the route ABC.
    const std::string pingRoute = destination.substr(5);
    if (m_links.HasPingRoute(pingRoute))
      sent = m_links.NewPingOrder(pingRoute, request, pingId);
    else
      BugOutLog(1, kQuickSendSource, __LINE__, "%s::SendOrder: Could not find ping route %s", m_window.caller.c_str(),
                pingRoute.c_str());
  } else {
    sent = m_station.sender.SendNewOrder(request, destination);
  }
  // A failed send leaves the sent quantity as it was and the basket goes on with the next line.
  if (!sent)
    return true;
  // Set before anything else is recorded, so that the order counts for booking even if its line
  // has left the basket.
  run.anySent = true;
  // The dialogs ran the loop: the line may have gone meanwhile.
  if (BasketItem *still = basket.GetItem(line.index); still == item)
    item->AddSentQuantity(quantity);
  // The strategy waits under its link number with the branch and account of the order. An order
  // that was not sent never gets here, so no strategy is left waiting for it.
  if (link) {
    BugOutLog(4, kQuickSendSource, __LINE__,
              "%s::SendOrder(%d) Link Strategy '%s' Order sent, hold onto strategy for activation "
              "when we get order ack",
              m_window.caller.c_str(), *link, run.request.strategy.c_str());
    m_links.AddPreassignedStrategyReference(*link, run.request.strategy, record.branch, record.account);
  }
  return true;
}

// Called after a complete send even when all lines were skipped, and after a stopped one only if
// an order went out. The customer joins the choices only if something was really sent.
void QuickBasketSend::Book(Basket &basket, Run &run) {
  if (m_window.addCustomerChoice && run.anySent)
    m_links.AddCustomerChoice(run.request.customer);
  BookSentBasket(basket, m_station.market, m_station.sender, (m_window.caller + "::SendOrder()").c_str());
}

} // namespace qel
