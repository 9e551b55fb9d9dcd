/*
 * Decides whether an order may go out for an account, by size, money value, trading permission,
 * stopped accounts and credit. The constructor hands this object to the step objects it gathers in
 * m_sendSteps. The limit checks return true to let an order on and share one prompt that refuses
 * or asks. The credit step works on a SendContext: it may first change the side, then converts the
 * price to dollars and asks either the credit server's session or the local positions. The server
 * path puts prices into the session before the check, so that order of calls must stay.
 */
#include "app/orders/transmission/AccountChecks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityFacts.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kAccountChecksSource = "doc3.cpp";
// Limits the description of the order, not the whole message: the cut is made before the closing
// sentence is added, so the question or refusal at the end is kept whole.
constexpr size_t kLimitTextMax = 255;
constexpr size_t kAccountMax = 63;

using sendpath::Trim;

std::string Thousands(int64_t value) {
  std::string text = std::to_string(value);
  dov::InsertThousandsSeparators(text);
  return text;
}

std::string Money(double value) {
  std::string text = fmt::sprintf("%.2f", value);
  dov::InsertThousandsSeparators(text);
  return text;
}

using sendpath::Contains;

// The leading number of a price text ("25.5 STP" is 25.5, "MKT" 0) for the
// checks that weigh an order; a text that is no number weighs 0 here and is
// refused by the send path's own check.
double LeadingPrice(const std::string &text) {
  const dov::NumberOr<double> read = dov::ReadPrice(text, "price", dov::ReadMode::kPrefix);
  return read ? *read : 0;
}

} // namespace

// The steps receive *this while its members are still being initialised, so a step's constructor
// may keep the reference but must not call back through it. m_sendSteps takes the addresses of the
// step members, which ties it to this very object.
AccountChecks::AccountChecks(SenderIdentity &identity, SendPathLinks &links, UserNotices &notices, MoneyFacts &money,
                             TraderAccounts &accounts, CreditSources &credit, LimitSettings settings)
    : m_identity(identity), m_links(links), m_notices(notices), m_money(money), m_accounts(accounts), m_credit(credit),
      m_settings(settings), m_permissionStep(*this, links, identity), m_registrationStep(*this),
      m_branchAuthorityStep(*this, links, identity, notices), m_limitsStep(*this, links, identity, money),
      m_stoppedAccountStep(*this), m_creditStep(*this), m_sendSteps({.permission = &m_permissionStep,
                                                                     .registration = &m_registrationStep,
                                                                     .branchAuthority = &m_branchAuthorityStep,
                                                                     .limits = &m_limitsStep,
                                                                     .stoppedAccount = &m_stoppedAccountStep,
                                                                     .credit = &m_creditStep}) {}

// Returns true only when the trader answers OK. With disallowAboveLimit set there is no choice:
// the box just tells of the refusal. The text is taken by value because one of the two tails is
// added to it.
bool AccountChecks::AskOverLimit(std::string text, const char *title, const char *askTitle, const char *refusedTail,
                                 const char *askTail) {
  if (m_settings.disallowAboveLimit) {
    text += refusedTail;
    BugOutLog(4, kAccountChecksSource, __LINE__, "%s", text.c_str());
    m_notices.MessageBox(text, title, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  text += askTail;
  BugOutLog(4, kAccountChecksSource, __LINE__, "%s", text.c_str());
  // The second button is the default, so pressing Enter without reading cancels the order instead
  // of sending it.
  const int answer = m_notices.MessageBox(
      text, askTitle, plat::kMbOkCancel | plat::kMbDefButton2 | plat::kMbIconError | plat::kMbSystemModal);
  return answer == plat::kIdOk;
}

// The result says whether the order may go; overridden tells the caller that it goes only because
// the trader agreed. It is cleared first, so an order within the limit, or one refused, leaves it
// false. Currency symbols are not measured by quantity.
bool AccountChecks::CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side,
                                    const std::string &symbol, const std::string &priceText, const std::string &route,
                                    const std::string &preset, bool silent) {
  overridden = false;
  if (IsCurrencySymbol(symbol.c_str()))
    return true;
  int64_t limit = m_settings.singleOrderLimit;
  // For options the limit shrinks by whole-number division: 50000 becomes 500 and 250 becomes 2. A
  // limit under 100 becomes 0, so any positive quantity is then over it.
  if (IsOptionSymbol(symbol.c_str()))
    limit /= 100;
  // A quantity equal to the limit still passes.
  if (quantity <= limit)
    return true;
  // A silent check answers without a box, so over the limit it can only refuse.
  if (silent)
    return false;
  // A caller's preset wording replaces the built one entirely; price and route are added only to
  // the built text, and only when they are given.
  std::string text = preset;
  if (text.empty()) {
    text = fmt::sprintf("Your order for %s shares exceeds your QEL share limit.\n(%s %s %s", Thousands(quantity), side,
                        Thousands(quantity), symbol);
    if (!priceText.empty())
      text += fmt::sprintf(" at %s", priceText);
    if (!route.empty())
      text += fmt::sprintf(" to %s", route);
    text += ")\n";
  }
  if (text.size() > kLimitTextMax)
    text.resize(kLimitTextMax);
  const char *title = "QEL Quantity Limit Error!";
  if (!AskOverLimit(text, title, title, "\nYour order will not be sent.", "\nDo you still want to send it?"))
    return false;
  overridden = true;
  return true;
}

// Makes up to two measurements in turn: what an option sale could cost on assignment, then the
// amount itself. Agreeing to the first does not skip the second, so one order can bring up two
// boxes.
bool AccountChecks::CheckDollarLimits(double amount, const std::string &side, int32_t quantity,
                                      const std::string &symbol, const std::string &priceText,
                                      const std::string &preset, bool silent, const std::string &customer) {
  const bool currency = IsCurrencySymbol(symbol.c_str());
  double limit = currency ? m_settings.fxDollarLimit : m_settings.singleOrderDollarLimit;
  const bool option = IsOptionSymbol(symbol.c_str());
  // An option sale could be assigned: measure what that would cost.
  if (option && !side.empty() && side[0] == 'S' && !customer.empty()) {
    CustomerPositionCollection *positions = m_credit.GetPositions();
    CustomerIndividual *account = positions ? positions->FindCustomer(customer.c_str()) : nullptr;
    // The assignment measure is for in-house accounts found in the positions; a sale for any other
    // account goes straight to the amount limit.
    if (account && m_accounts.IsInHouseAccount(customer)) {
      int64_t held = 0;
      if (CustomerPositionItem *item = account->FindItem(symbol))
        held = item->GetQuantity(1, 0, 1);
      SecurityFactsSource *facts = m_links.GetSecurityFacts();
      const std::optional<SecurityFacts> security = facts ? facts->Find(symbol) : std::nullopt;
      // A sale covered by what the account holds is not measured: holding 10 and selling 10 skips
      // this. Holding 10 and selling 15 measures all 15, so a strike of 50 and a contract size of
      // 100 give 15 * 50 * 100 = 75000.
      if (held < quantity && security) {
        double strike = security->strike;
        // Without a usable strike the number at the start of the order's price text stands in for
        // it.
        if (strike <= 0)
          strike = LeadingPrice(priceText);
        const double value = quantity * strike * security->contractSize;
        if (value > m_settings.assignmentDollarLimit) {
          if (silent)
            return false;
          const std::string text = fmt::sprintf(
              "If this option were to be exercised, you could be assigned a transaction of %s.  ", Money(value));
          if (!AskOverLimit(text, "Assignment Money Value Limit Error!", "Assignment Money Value  Limit Error!",
                            "\n\nYour order will not be sent.",
                            "\n\nDo you want to continue?  To modify assignment limit, go to Settings\\Input and "
                            "update Option Assignment $ Limit."))
            return false;
        }
      }
    }
  }
  // Done after the assignment measure, which has a limit of its own. The limit is a double, so
  // nothing is cut off: 2550 becomes 25.5.
  if (option)
    limit /= 100;
  if (amount <= limit)
    return true;
  if (silent)
    return false;
  std::string text = preset;
  if (text.empty())
    text = fmt::sprintf("Your order for $%s exceeds your QEL dollar limit.\n(%s %s %s at %s)\n", Money(amount), side,
                        Thousands(quantity), symbol, priceText);
  if (text.size() > kLimitTextMax)
    text.resize(kLimitTextMax);
  const char *title = "QEL Dollar Limit Error!";
  return AskOverLimit(text, title, title, "\nYour order will not be sent.", "\nDo you still want to send it?");
}

// Turns the order limit from the base currency into the given one: 100000 at a rate of 1.25 is
// 125000. A rate of 0 means none is known, and the limit is then returned as it stands.
double AccountChecks::GetDollarLimitInCurrency(const std::string &currency) const {
  const double rate = m_money.GetCurrencyConversionRate(m_money.GetBaseCurrency(), currency);
  return rate != 0 ? m_settings.singleOrderDollarLimit * rate : m_settings.singleOrderDollarLimit;
}

// An empty account passes, as there is nothing to refuse yet. The allAllocation flag helps only
// when the trader's accounts also answer that all allocation accounts are allowed.
bool AccountChecks::CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent) {
  if (account.empty() || IsMyCustomer(account) || (allAllocation && m_accounts.IsAllAllocationAccounts()))
    return true;
  if (silent)
    return false;
  m_notices.MessageBox(fmt::sprintf("CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer "
                                    "account %s.  Order not sent.",
                                    account),
                       "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  return false;
}

// The answer runs opposite to the other checks: true means the account is stopped and the message
// must not go. Without a session or an account name nothing can be found stopped, so the answer is
// false.
bool AccountChecks::CheckAccountStopped(const std::string &account) {
  CreditLimitSession *session = m_credit.GetCreditSession();
  if (account.empty() || !session || !session->IsAccountStopped(account))
    return false;
  const std::string text = fmt::sprintf("Tarv6 (QEL) Credit Error - Account stopped: %s.  Message not sent.", account);
  m_notices.SendNotice(
      {.text = text, .errorLevel = 1, .branch = m_identity.GetUserBranch(), .station = m_identity.GetStationId()});
  BugOutLog(1, kAccountChecksSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", text.c_str());
  m_notices.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
  return true;
}

// The all-customers setting is asked first, so with it even an empty account counts as the
// trader's. Otherwise the name is cut to 63 characters and put in upper case before the lookup,
// which makes "abc1" and "ABC1" the same account.
bool AccountChecks::IsMyCustomer(const std::string &account) const {
  if (m_accounts.IsAllCustomers())
    return true;
  if (account.empty())
    return false;
  return m_accounts.HasCustomer(UpperCopy(account.substr(0, kAccountMax)));
}

// Cuts and upper-cases the name as IsMyCustomer does, but has no setting that accepts all
// accounts, so an empty name is always refused.
bool AccountChecks::IsMyAllocationAccount(const std::string &account) const {
  if (account.empty())
    return false;
  return m_accounts.HasAllocationAccount(UpperCopy(account.substr(0, kAccountMax)));
}

uint64_t AccountChecks::AccountListsVersion() const { return m_accounts.AccountListsVersion(); }

bool AccountChecks::IsKnownAccount(const std::string &account) const {
  return IsMyCustomer(account) || IsMyAllocationAccount(account);
}

// An empty branch asks a wider question: whether there is any branch at all the trader may change.
bool AccountChecks::CanTradeBranch(const std::string &branch) const {
  if (m_accounts.IsAllBranches())
    return true;
  return branch.empty() ? m_accounts.HasAnyChangeBranch() : m_accounts.HasChangeBranch(branch);
}

// Both the branch and the trader id must match. An order without a trader is never the user's own,
// even if the user's id is empty as well.
bool AccountChecks::IsMyOrder(const std::string &branch, const std::string &trader) const {
  if (trader.empty())
    return false;
  return m_accounts.IsMyBranch(branch) && trader == m_identity.GetTraderId();
}

// --- the credit step

void AccountChecks::ResolveSide(SendContext &context) {
  // Lets the session replace the side of a stock sale. It changes nothing without a session, for a
  // side that does not start with 'S', for a master order or for a spread.
  CreditLimitSession *session = m_credit.GetCreditSession();
  if (!session || context.credit.side.empty() || context.credit.side[0] != 'S')
    return;
  SecurityFactsSource *facts = m_links.GetSecurityFacts();
  const std::optional<SecurityFacts> security = facts ? facts->Find(context.request.symbol) : std::nullopt;
  // Only stocks: no security found counts as a stock, as the send path has it.
  if (security && !security->IsStock())
    return;
  if (context.isMaster || context.credit.isSpread)
    return;
  const char code = GetFixSideCodeBasic(context.credit.side.c_str());
  if (code == 0)
    return;
  const char resolved =
      session->ResolveOrderSide(context.request.customer, context.request.symbol, code, context.request.quantity);
  // The same code back, or 0, means the side stays as the order has it.
  if (resolved == code || resolved == 0)
    return;
  const std::string word = GetSideWordString(resolved);
  if (word.empty())
    return;
  {
    // The line ends on both sides make the search match the side only where it fills a whole line,
    // so the same letters inside a longer word are not touched.
    const std::string from = "\n" + context.credit.side + "\n";
    const std::string to = "\n" + word + "\n";
    std::string &text = context.request.orderText;
    // The search resumes on the line end that closes the replaced line, because that character may
    // also open the next match. Skipping past it would miss a second side on the line directly
    // below.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size() - 1))
      text.replace(at, from.size(), to);
  }
  BugOutLog(3, kAccountChecksSource, __LINE__, "CBarDoc::SendMessageToRouter() side of %s %s for %s is now %s",
            context.credit.side.c_str(), context.request.symbol.c_str(), context.request.customer.c_str(),
            word.c_str());
  // The credit checks that follow read the side from here, so it has to change together with the
  // order text.
  context.credit.side = word;
}

// The side is settled before the checks because both forms of check are given it. A modification
// keeps the side it has, and side resolution can run even when the credit checks are turned off.
bool AccountChecks::RunCreditStep(SendContext &context) {
  if (context.credit.runSideResolution && !context.request.modification)
    ResolveSide(context);
  if (!context.credit.runCreditChecks)
    return true;
  SecurityFactsSource *facts = m_links.GetSecurityFacts();
  const std::optional<SecurityFacts> security = facts ? facts->Find(context.request.symbol) : std::nullopt;
  // B1: the rate from the security's currency to dollars.
  static const std::string kDollars = "USD";
  const std::string &code = security ? security->currency : kDollars;
  // The rate is looked for in turn: a current one, 1 for dollars or for an unnamed currency, then
  // the last one stored. If none is found the rate stays without a positive value and the factor
  // below becomes 1.
  double rate = m_money.GetCurrencyConversionRate(code, "USD");
  if (rate > 0) {
    // Kept so that a later order in this currency still has a rate when no current one can be had.
    if (code != "USD")
      m_credit.StoreCurrencyRatio(code, rate);
  } else if (code == "USD" || code.empty()) {
    rate = 1;
  } else {
    const double stored = m_credit.LookupCurrencyRatio(code);
    if (stored > 0) {
      rate = stored;
    } else {
      // The price goes as it stands; say so, since a limit may be measured
      // in the wrong currency.
      BugOutLog(1, kAccountChecksSource, __LINE__,
                "CBarDoc::SendMessageToRouter() no conversion rate for %s in %s: prices checked unconverted",
                context.request.symbol.c_str(), code.c_str());
    }
  }
  const double factor = rate > 0 ? rate : 1;
  const double leadingPrice = LeadingPrice(context.request.priceText);
  // The two prices come from different fields: this one from the price text, the next from
  // priceNumber. "25.5 STP" at a rate of 0.8 gives 20.4. The server check gets the first and the
  // local check the second.
  const double priceInDollars = context.request.priceText.empty() ? 0 : leadingPrice * factor;
  const double moneyPrice = factor * context.request.priceNumber;
  // The server form takes stocks, options and symbols for which no security was found. Other kinds
  // of security, and any order while no session is connected, go to the local form.
  CreditLimitSession *session = m_credit.GetCreditSession();
  // The form is chosen once: a server that cannot answer refuses the order.
  if (session && session->IsServerConnected() && (!security || security->IsStock() || security->IsOption())) {
    context.credit.check = CreditForm::Check::kServer;
    return ServerCreditCheck(context, security, rate, priceInDollars, leadingPrice);
  }
  context.credit.check = CreditForm::Check::kLocal;
  return LocalCreditCheck(context, moneyPrice);
}

// Call only with a credit session in place, as it is used here without a test. A security that was
// found also implies that the facts source exists, which the price lookups below rely on.
bool AccountChecks::ServerCreditCheck(SendContext &context, const std::optional<SecurityFacts> &security, double rate,
                                      double priceInDollars, double leadingPrice) {
  CreditLimitSession &session = *m_credit.GetCreditSession();
  SecurityFactsSource *facts = m_links.GetSecurityFacts();
  const bool orderTextHasOverride = Contains(context.request.orderText, "NY OVR B-");
  // The account's own flags replace the global ones; they are not merged. Only an account with no
  // flags falls back to the global set, and the order's own bits are then added to whichever was
  // taken.
  uint32_t flags = session.GetAccountCheckFlags(context.request.customer);
  if (flags == 0)
    flags = session.GetGlobalCheckFlags();
  const bool desk = IsDeskRoute(context.request.route, orderTextHasOverride ? 1 : 0);
  const std::string &price = context.request.priceText;
  const std::string &tif = context.request.timeInForce;
  if (context.isMaster)
    flags |= 0x4;
  if (m_credit.IsQuotedByMarketMakers(context.request.symbol))
    flags |= 0x10000;
  // Matches by prefix, and a destination shorter than three characters simply does not match.
  if (context.destination.compare(0, 3, "MAN") == 0)
    flags |= 0x40000;
  if (Contains(price, "STP"))
    flags |= 0x100;
  // A price of "MKT" with "OPG" sets both 0x800 and 0x200, while a limit price with "OPG" sets
  // only 0x800 of the two.
  if (tif == "OPG") {
    flags |= 0x800;
    if (price == "MKT")
      flags |= 0x200;
  }
  // "MKT CLO" sets both 0x1000 and 0x400; "25.5 CLO" sets only the first.
  if (Contains(price, "CLO")) {
    flags |= 0x1000;
    if (price == "MKT CLO")
      flags |= 0x400;
  }
  // The price must be exactly "MKT", so "MKT CLO" does not count here. Desk routes are left out of
  // this bit and of the next.
  if (price == "MKT" && !tif.empty() && tif != "OPG" && !desk)
    flags |= 0x40;
  // Set for a price that is neither plain "MKT" nor marked " CLO" or " OB". Off a desk route
  // "25.5" sets it, and "25.5 STP" sets it together with 0x100.
  if (!price.empty() && price != "MKT" && !Contains(price, " CLO") && !Contains(price, " OB") && !desk)
    flags |= 0x4000;
  if (orderTextHasOverride)
    flags |= 0x8000;
  if (!context.request.modification)
    flags |= 0x80;

  // The engine's quote memory.
  double reference = 0;
  // The reference is the first price in the list that is not 0, so the order of the list is its
  // priority. An option with mid 0, previous close 2.40 and last 2.55 gets 2.40. Stocks and others
  // start from the last trade instead.
  if (security) {
    if (security->IsOption()) {
      for (double p : {security->mid, security->previousClose, security->last})
        if (reference == 0)
          reference = p;
      // The root is the part before the underscore: "ABC_X" gives "ABC". A symbol that begins with
      // an underscore has no root and is skipped.
      const auto underscore = context.request.symbol.find('_');
      if (underscore != std::string::npos && underscore > 0) {
        const std::string root = context.request.symbol.substr(0, underscore);
        if (const auto rootFacts = facts->FindOrAdd(root, "QEL", 2))
          session.SetSymbolPrices(root, security->underlying, rootFacts->contractSize, rootFacts->stockValue);
      }
      // The option's underlying gets its own last price, or 0 when no facts are found for it, and
      // its cached volatility.
      if (!security->underlying.empty()) {
        const auto underlying = facts->Find(security->underlying);
        session.SetLastPrice(security->underlying, underlying ? underlying->last : 0);
        session.SetReferencePrice(security->underlying, m_credit.GetCachedVolatility(security->underlying));
      }
    } else {
      for (double p : {security->last, security->previousClose, security->mid, security->bid, security->ask})
        if (reference == 0)
          reference = p;
      session.SetReferencePrice(context.request.symbol, m_credit.GetCachedVolatility(context.request.symbol));
    }
  }
  // Brings the reference into dollars like the order's price. With a rate of 0 it stays in the
  // security's currency instead of being wiped out.
  if (rate != 0)
    reference *= rate;
  // Must come before CheckOrder, which asks the session these prices were put into. If no price
  // was found, 0 is set.
  session.SetLastPrice(context.request.symbol, reference);
  // Stays at its defaults for anything but a stock or when no tier is found. A symbol with no
  // security counts as a stock, as it does in ResolveSide. The tier is looked up by the
  // unconverted price.
  PriceTier tier;
  if (!security || security->IsStock()) {
    if (const auto found = m_credit.GetPriceTier(context.request.symbol, leadingPrice))
      tier = *found;
  }

  CreditLimitSession::OrderCheck order;
  order.account = context.request.customer;
  order.symbol = context.request.symbol;
  order.route = context.request.route;
  order.quantity = context.request.quantity;
  order.side = GetFixSideCodeBasic(context.credit.side.c_str());
  order.priceInDollars = priceInDollars;
  order.flags = flags;
  order.tierValue = tier.value;
  order.tierNumber = tier.number;
  order.openClose = context.openClose;
  dov::CreditCheckResult result;
  std::string resultText;
  int code = 0;
  // An exception is logged and turned into code 0, which then goes through the same two tests as
  // an answer from the session, with a text that tells what happened.
  try {
    code = session.CheckOrder(order, result, resultText);
  } catch (const std::exception &e) {
    BugOutLog(1, kAccountChecksSource, __LINE__, "CBarDoc::SendMessageToRouter() credit check of %s for %s failed: %s",
              context.request.symbol.c_str(), context.request.customer.c_str(), e.what());
    code = 0;
    resultText = "credit check failed";
  }
  // Two separate questions are asked of the code: whether it is a failure, which stops the order,
  // and whether the check was not passed, which only sends a notice. Code -10 is no failure for
  // side "SSHRT" when the order text contains " A-", though a notice may still follow.
  bool error = dov::IsCreditCheckFailure(code);
  if (error && code == -10 && context.credit.side == "SSHRT" && Contains(context.request.orderText, " A-"))
    error = false;
  // The answer's text is written only for the trader: a passed check says
  // nothing.
  if (!error && !dov::IsCreditCheckNotPassed(code))
    return true;
  std::string priceInDollarsText = dov::FormatPriceText(priceInDollars);
  if (priceInDollarsText.size() > 32)
    priceInDollarsText.resize(32);
  const std::string text =
      fmt::sprintf("Tarv6 (QEL) Credit Check - %s: %s.  %s %ld %s order price %s (Tarv6 %s) for %s to %s.",
                   error ? " Error" : "", resultText, context.credit.side, static_cast<long>(context.request.quantity),
                   context.request.symbol, price, priceInDollarsText, context.request.customer, context.request.route);
  // This notice goes out whether or not the order does; a code that is not passed but no failure
  // is reported here and the order continues.
  if (dov::IsCreditCheckNotPassed(code)) {
    m_notices.SendNotice({.text = text,
                          .errorLevel = 1,
                          .branch = context.request.branch,
                          .station = m_identity.GetStationId(),
                          .customer = context.request.customer,
                          .symbol = context.request.symbol,
                          .price = price,
                          .quantity = context.request.quantity});
  }
  if (error) {
    BugOutLog(1, kAccountChecksSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", text.c_str());
    m_notices.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
    return false;
  }
  return true;
}

// Checks the order against the positions held here, as a batch of one. With no positions there is
// nothing to measure and the order passes.
bool AccountChecks::LocalCreditCheck(SendContext &context, double moneyPrice) {
  CustomerPositionCollection *positions = m_credit.GetPositions();
  if (!positions)
    return true;
  dov::CreditCheckBatch batch;
  batch.AddOrder(context.credit.side, context.request.quantity, context.request.symbol, moneyPrice,
                 context.request.customer);
  std::string checked;
  std::string limitText;
  // Fills checked with the account that the messages below name, and limitText with the details
  // shown to the trader.
  const int result = positions->CheckCreditLimit(context.request.customer.c_str(), &batch, checked, limitText, false);
  // Result 1 needs no further question, so the positions are asked about establishing only for
  // other results.
  const bool establishing =
      result != 1 &&
      positions->IsEstablishingTrade(checked, context.credit.side, context.request.quantity, context.request.symbol);
  bool proceed = true;
  // Only an establishing trade brings up the box: result 2 warns and lets the order go, result 3
  // stops it. A liquidating trade with result 3 goes on without a box.
  if ((result == 2 || result == 3) && establishing) {
    std::string text;
    if (result == 2) {
      text = fmt::sprintf("You are approaching your credit limit in account %s.", checked);
    } else {
      text = fmt::sprintf("You have exceeded your credit limit in account %s", checked);
      if (!positions->IsExcludingOpenOrders(checked))
        text += " or this trade would make you exceed your limit";
      text += ".\r\nYou may only enter liquidating trades.";
    }
    // The limit's details are added only for an account the trader knows; for others the box names
    // the account alone.
    if (IsKnownAccount(checked))
      text += "\r\n\r\n" + limitText;
    BugOutLog(1, kAccountChecksSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", text.c_str());
    m_notices.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
    if (result == 3)
      proceed = false;
  }
  // Sent for every result 3, including the liquidating trade that is let through, and it states
  // which of the two the trade was.
  if (result == 3) {
    m_notices.SendNotice(
        {.text = fmt::sprintf("QEL Credit limit error: %s.  %s %ld %s %s to %s.  Trade is %s.%s", checked,
                              context.credit.side, static_cast<long>(context.request.quantity), context.request.symbol,
                              context.request.priceText, context.request.route,
                              establishing ? "Establishing" : "Liquidating",
                              context.request.modification ? "  Order modification." : ""),
         .errorLevel = 1,
         .branch = context.request.branch,
         .station = m_identity.GetStationId(),
         .customer = checked,
         .symbol = context.request.symbol,
         .price = context.request.priceText});
  }
  return proceed;
}

// Registers an account for credit under its trimmed name. One that is in neither of the trader's
// lists is passed over unless forced, and a blank name is dropped even then.
void AccountChecks::AddCustomerToLists(const std::string &account, bool forced) {
  const std::string name = Trim(account);
  if (name.empty())
    return;
  if (!IsMyCustomer(name) && !IsMyAllocationAccount(name) && !forced)
    return;
  m_credit.RegisterCreditAccount(name);
}

} // namespace qel
