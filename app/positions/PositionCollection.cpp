// The collection of positions: accounts and groups, linking orders, start
// lines, adjustments, the credit-limit and balance messages and the local
// credit-limit check.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/printf.h>
#include <memory>
#include <sstream>

#include "app/orders/DotOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kPositionCollectionSource = "CustomerPosition.cpp";
// Eight characters, the trailing blank included. HasGroupPrefix tests that many, and the callers
// that strip the prefix cut at 8, so a change of this text must change those numbers too.
constexpr const char *kGroupPrefix = "GROUP - ";

// Letters match in either case and the blanks and the dash must match exactly: "Group - DESK1"
// passes, "GROUP-DESK1" does not. A name that is just the prefix passes as well and leaves an
// empty group name.
bool HasGroupPrefix(const std::string &name) {
  if (name.size() < 8)
    return false;
  for (size_t i = 0; i < 8; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != kGroupPrefix[i])
      return false;
  }
  return true;
}

// One to 20 letters, digits, underscores or dashes. That is shorter than the 32 characters
// GetOrAddIndividual and GetOrAddGroup keep, so a token that passes is never cut when it is filed.
bool IsAccountToken(const std::string &token) {
  if (token.empty() || token.size() > 20)
    return false;
  return std::all_of(token.begin(), token.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// A limit as decimal text: nullopt when absent, empty or not a whole
// number (it then keeps its old value; 0 would mean "no limit").
std::optional<double> ReadLimit(const dov::XmlElement &element, const char *name, const std::string &message) {
  const std::string *text = element.GetAttribute(name);
  if (!text || text->empty())
    return std::nullopt;
  const dov::NumberOr<double> read = dov::ReadMoney(*text, name);
  const double value = read ? *read : 0;
  // Logged with the whole message and answered like an absent value. A caller that must tell the
  // two apart looks at the attribute's text itself, as the replace step of ParseCreditLimit does.
  if (!read) {
    BugOutLog(1, kPositionCollectionSource, __LINE__,
              "CustomerPositionCollection::ParseCreditLimit() %s '%s' is not a number in '%s'", name, text->c_str(),
              message.c_str());
    return std::nullopt;
  }
  return value;
}

std::string Money(double value) { return dov::FormatMoney2(value, true); }

} // namespace

// The gate takes the host from the parameter because the base is built before m_host. It holds a
// reference and asks the host anew at each call, so the host must outlive the collection.
CustomerPositionCollection::CustomerPositionCollection(PositionHost &host)
    : PositionChangeNotifier([&host] { return host.AreNotificationsOn(); }), m_host(host) {}

CustomerPositionCollection::~CustomerPositionCollection() {
  // Groups first: members unsubscribe them when they go.
  for (auto &[name, individual] : m_individuals)
    individual->SetGroup(nullptr);
  m_groups.clear();
  // The index holds views of the map's keys and plain pointers to its positions, so it is emptied
  // before the map that owns both.
  m_individualIndex.clear();
  m_individuals.clear();
}

// The key is the account: the subscribers of that account are told first, then those of all
// changes. GetOrAddIndividual subscribes each new position under its own name, which is how a
// change reaches it.
void CustomerPositionCollection::Notify(const PositionChange &change) { NotifyKeyed(change.account, change); }

// Passes a change on only when the order text, account, symbol and fourth text are all filled; one
// with a gap is dropped without a log line.
void CustomerPositionCollection::OnPositionChange(const PositionChange &change) {
  if (!change.orderText.empty() && !change.account.empty() && !change.symbol.empty() && !change.fourth.empty())
    Notify(change);
}

// Covers the accounts filed at the time of the call. GetOrAddIndividual does not register the ones
// it adds later.
void CustomerPositionCollection::RegisterRiskItems() {
  for (auto &[account, individual] : m_individuals)
    if (m_host.IsRiskCustomer(account))
      individual->SetRiskCacheRegistration(true);
}

// Only looks up and never adds; a null account finds nothing.
CustomerIndividual *CustomerPositionCollection::FindCustomer(const char *account) const {
  if (!account)
    return nullptr;
  return FindIndividual(account);
}

CustomerIndividual *CustomerPositionCollection::FindIndividual(std::string_view account) const {
  const auto found = m_individualIndex.find(account);
  return found == m_individualIndex.end() ? nullptr : found->second;
}

CustomerGroup *CustomerPositionCollection::FindGroup(const std::string &name) const {
  const auto found = m_groups.find(name);
  return found == m_groups.end() ? nullptr : found->second.get();
}

// "GROUP - DESK1" looks for the group "DESK1"; a name without the prefix is looked up as an
// account. Null when there is none, and nothing is added.
CustomerPosition *CustomerPositionCollection::FindPosition(const std::string &name) const {
  if (HasGroupPrefix(name))
    return FindGroup(name.substr(8));
  return FindCustomer(name.c_str());
}

// The one place where accounts are made: map, index, subscription and host lists are filled
// together here, so an account added by another way would be missing from some of them. The
// returned pointer is owned by the collection.
CustomerIndividual *CustomerPositionCollection::GetOrAddIndividual(const std::string &account) {
  // Up to a NUL, as the account's C text reads.
  const std::string_view text = std::string_view(account.c_str()).substr(0, 32);
  if (CustomerIndividual *found = FindIndividual(text))
    return found;
  // Filed under the text it is found by: a name that went on past a NUL was
  // never found again, and the next add made another that the map refused.
  const std::string name(text);
  auto individual = std::make_unique<CustomerIndividual>(name, *this);
  CustomerIndividual *added = individual.get();
  const auto filed = m_individuals.emplace(name, std::move(individual)).first;
  // The view must come from the filed key: one of the local name would dangle as soon as this
  // method returns.
  m_individualIndex.emplace(std::string_view(filed->first), added);
  // Named with its class, so the base's version runs even if Subscribe is overridden. The
  // subscription is subject to the notifier's gate, but the account is filed either way.
  PositionChangeNotifier::Subscribe(added, name);
  if (m_host.IsHouseDeskBranch())
    m_host.AddCustomerToLists(name, true);
  return added;
}

// Finds or makes a group by its bare name, without the "GROUP - " prefix and cut to 32 characters.
// Unlike an account, a group is not subscribed here, and it goes to the host's lists whatever the
// branch.
CustomerGroup *CustomerPositionCollection::GetOrAddGroup(const std::string &groupName) {
  const std::string name = groupName.substr(0, 32);
  if (CustomerGroup *found = FindGroup(name))
    return found;
  auto group = std::make_unique<CustomerGroup>(name, *this);
  CustomerGroup *added = group.get();
  m_groups.emplace(name, std::move(group));
  m_host.AddCustomerToLists(name, true);
  return added;
}

// Files the order under its present account and that account's group, after taking it from the
// previous account if it changed. An order that went from A1 to B2 leaves A1 and A1's group, then
// enters B2 and B2's group with the moved flag true. The result is the position of the order's own
// account, even when a second account is given.
CustomerPosition *CustomerPositionCollection::AddOrder(DotOrder *order, const char *previousAccount,
                                                       const char *secondAccount) {
  if (!order)
    return nullptr;
  const std::string &account = order->GetAccount();
  if (account.empty())
    return nullptr;
  CustomerIndividual *position = GetOrAddIndividual(account);
  const std::string_view previous = previousAccount ? previousAccount : "";
  const bool moved = !previous.empty() && previous != account;
  if (moved) {
    // The old account is looked up, not added: if it was never filed there is nothing to remove.
    // Removal comes before the add, so when both accounts share a group the order is still in that
    // group at the end.
    if (CustomerIndividual *old = FindIndividual(previous)) {
      old->RemoveOrder(order);
      if (CustomerGroup *group = old->GetGroup())
        group->RemoveOrder(order);
    }
  }
  position->AddOrder(order, moved);
  if (CustomerGroup *group = position->GetGroup())
    group->AddOrder(order, moved);
  const std::string_view second = secondAccount ? secondAccount : "";
  // The second account holds the same order beside the first. Its flag compares the previous
  // account with the second one: with previous A1, account B2 and second A1, B2 is told true and
  // A1 false.
  if (!second.empty()) {
    CustomerIndividual *other = GetOrAddIndividual(std::string(second));
    const bool flag = !previous.empty() && previous != second;
    other->AddOrder(order, flag);
    if (CustomerGroup *group = other->GetGroup())
      group->AddOrder(order, flag);
  }
  return position;
}

// The line goes to the account and, if it has one, to its group. The account name travels with it,
// so that ClearStartPositions can later ask the group to remove the lines of this one member.
CustomerPosition *CustomerPositionCollection::AddStartPosition(const char *account, const char *symbol,
                                                               int64_t quantity, double money,
                                                               const std::string &currency, double sellQuantityLimit) {
  if (!account || !symbol)
    return nullptr;
  CustomerIndividual *position = GetOrAddIndividual(account);
  position->AddStartLine(account, symbol, quantity, money, currency, sellQuantityLimit);
  if (CustomerGroup *group = position->GetGroup())
    group->AddStartLine(account, symbol, quantity, money, currency, sellQuantityLimit);
  // Done for each start line, also for an account long known; the flag is true only on the house
  // desk's branch.
  m_host.AddCustomerToLists(account, m_host.IsHouseDeskBranch());
  return position;
}

// An unknown account is added, so the result is null only for a null account. The group is asked
// to drop this account's lines, not those of its other members.
CustomerIndividual *CustomerPositionCollection::ClearStartPositions(const char *account) {
  if (!account)
    return nullptr;
  CustomerIndividual *position = GetOrAddIndividual(account);
  position->RemoveStartLines(account);
  if (CustomerGroup *group = position->GetGroup())
    group->RemoveStartLines(account);
  return position;
}

// An adjustment is entered twice, in the account and in its group, so that the group's figures
// follow those of its members.
CustomerPosition *CustomerPositionCollection::AddAdjustment(const char *account, const char *symbol, int64_t quantity,
                                                            double money) {
  if (!account || !symbol)
    return nullptr;
  CustomerIndividual *position = GetOrAddIndividual(account);
  position->AddAdjustment(account, symbol, quantity, money);
  if (CustomerGroup *group = position->GetGroup())
    group->AddAdjustment(account, symbol, quantity, money);
  return position;
}

// Takes ownership of the allocation and hands it to the account alone; the group gets nothing.
// When the account is empty the allocation is destroyed with the parameter.
CustomerPosition *CustomerPositionCollection::AddAllocation(const std::string &account,
                                                            std::unique_ptr<PositionAllocation> allocation) {
  if (account.empty() || !allocation)
    return nullptr;
  CustomerIndividual *position = GetOrAddIndividual(account);
  position->AddAllocation(std::move(allocation));
  return position;
}

// --- credit-limit and balance messages

CustomerPosition *CustomerPositionCollection::SetBalances(const char *account, double buyingPower, double equity,
                                                          double usdCash) {
  if (!account)
    return nullptr;
  CustomerIndividual *position = GetOrAddIndividual(account);
  position->SetBalances(buyingPower, equity, usdCash);
  // A group takes balances only from the account it is named after. In group A1 with members A1
  // and A2, balances for A1 go to the account and the group, those for A2 to the account only, so
  // A2 does not overwrite the group's figures.
  if (CustomerGroup *group = position->GetGroup())
    if (group->GetName() == account)
      group->SetBalances(buyingPower, equity, usdCash);
  return position;
}

// Returns 0 when limits were applied and -1 when the text is no credit-limit message, does not
// parse or names no valid account; in those cases no position has been touched. One distinct
// account sets that account's limits, several set the limits of a group made of them.
int CustomerPositionCollection::ParseCreditLimit(const std::string &message) {
  if (message.find("CreditLimit") == std::string::npos)
    return -1;
  std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(message);
  if (!element)
    return -1;
  auto present = [&](const char *name) { return element->GetAttribute(name) != nullptr; };
  auto text = [&](const char *name) {
    const std::string *value = element->GetAttribute(name);
    return value ? *value : std::string();
  };
  // One balance given is enough to set all three, and the others go in as 0: Eqty="5000" alone
  // becomes an equity of 5000 with buying power and cash 0. Only the single-account branch uses
  // them.
  const bool anyBalance = present("Eqty") || present("Pwr") || present("USDCash");
  const double equity = ReadLimit(*element, "Eqty", message).value_or(0);
  const double power = ReadLimit(*element, "Pwr", message).value_or(0);
  const double usd = ReadLimit(*element, "USDCash", message).value_or(0);
  const std::string *accounts = element->GetAttribute("ACCT");
  if (!accounts)
    return -1;
  const bool noOpenPresent = present("NOOPEN");
  // The gross limit comes from GL when it has text. Otherwise the presence of NOOPEN selects GLX
  // and its absence GLO: a message with GLX="100", GLO="200", NOOPEN="Y" and no GL gives 100.
  const char *grossSource = "GL";
  if (text("GL").empty())
    grossSource = noOpenPresent ? "GLX" : "GLO";

  // The set drops repeats, so "A1 A1" counts as one account and takes the single-account branch.
  // It also sorts, which is why the name of the group is kept apart from it.
  std::set<std::string> valid;
  std::string groupName;
  bool first = true;
  std::istringstream in(*accounts);
  std::string token;
  while (in >> token) {
    if (first) {
      first = false;
      if (IsAccountToken(token))
        groupName = token;
    }
    if (!IsAccountToken(token)) {
      BugOutLog(1, kPositionCollectionSource, __LINE__,
                "CustomerPositionCollection::ParseCreditLimit() Invalid Customer '%s' from message '%s'.",
                token.c_str(), message.c_str());
      continue;
    }
    if (groupName.empty())
      groupName = token; // the first valid token names the group
    valid.insert(token);
  }
  if (valid.empty())
    return -1;

  // A limit that does not read keeps its old value; absent limits of a full
  // message become 0.
  auto replace = [&](double &field, const char *name, bool onlyWhenGiven) {
    // In a full message LL="" or no LL sets 0, LL="abc" has text but does not read and leaves the
    // field, and LL="-500" sets -500. With onlyWhenGiven an absent or empty limit leaves the field
    // too.
    const std::optional<double> value = ReadLimit(*element, name, message);
    if (value)
      field = *value;
    else if (!onlyWhenGiven && text(name).empty())
      field = 0;
  };
  auto applyLimits = [&](CustomerPosition &position, bool append) {
    // A reference into the position: the values are written straight into it, so the position has
    // to be told by SetStale that they moved.
    CreditLimits &limits = position.Limits();
    replace(limits.gross, grossSource, append);
    replace(limits.net, "NL", append);
    replace(limits.loss, "LL", append);
    replace(limits.tl, "TL", append);
    // A full message without NOOPEN clears the flag; an appending one leaves it unless NOOPEN has
    // text. Only a capital Y as first character sets it.
    if (!append || !text("NOOPEN").empty()) {
      const std::string flag = text("NOOPEN");
      limits.excludesOpenOrders = !flag.empty() && flag[0] == 'Y';
    }
    position.SetStale();
    replace(limits.grossWithOpen, "GLO", append);
    replace(limits.grossWithoutOpen, "GLX", append);
    replace(limits.grossWithOpen1, "GLO1", append);
    replace(limits.grossWithoutOpen1, "GLX1", append);
    position.SetStale();
  };

  // A message for one account is always applied as a full one: Append is not looked at, and limits
  // it leaves out become 0.
  if (valid.size() == 1) {
    const std::string account = *valid.begin();
    CustomerIndividual *position = GetOrAddIndividual(account);
    applyLimits(*position, false);
    if (anyBalance)
      SetBalances(account.c_str(), power, equity, usd);
    m_host.RefreshProfitLossWindows(account, 0);
    return 0;
  }
  // The presence of Append decides, whatever its value. Without it an existing group is cleared
  // and rebuilt from this message; with it the named accounts join the members already there.
  const bool append = present("Append");
  CustomerGroup *group = FindGroup(groupName);
  if (group && !append)
    group->Clear();
  if (!group)
    group = GetOrAddGroup(groupName);
  for (const std::string &account : valid) {
    group->AddMember(account);
    CustomerIndividual *member = GetOrAddIndividual(account);
    // From here on orders, start lines and adjustments of the member also reach the group through
    // GetGroup. What the member held before would be missing there, so the next step copies it.
    member->SetGroup(group);
    group->CopyMemberPositions(*member);
  }
  applyLimits(*group, append);
  // The windows are refreshed only after the members and limits are in place, so they do not draw
  // a half-built group.
  for (const std::string &account : valid)
    m_host.RefreshProfitLossWindows(account, 0);
  group->SetStale();
  return 0;
}

// Returns 0 in every case, also when the message is of another kind or the account is unknown; an
// unknown account is not added.
int CustomerPositionCollection::ParseSellQtyLimitChange(const std::string &message) {
  std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(message);
  if (!element || element->GetName() != "SellQtyLimitChange")
    return 0;
  const std::string *account = element->GetAttribute("Acct");
  CustomerIndividual *position = account ? FindCustomer(account->c_str()) : nullptr;
  if (!position)
    return 0;
  for (const auto &childPtr : element->GetChildren()) {
    const dov::XmlElement *child = childPtr.get();
    const std::string *limit = child ? child->GetAttribute("SlQtyLmt") : nullptr;
    const std::string *symbol = child ? child->GetAttribute("Sym") : nullptr;
    if (!limit || !symbol)
      continue;
    const dov::NumberOr<double> read = dov::ReadPrice(*limit, "SlQtyLmt");
    const double value = read ? *read : 0;
    // Only this symbol keeps its old limit; the remaining children are still applied.
    if (!read) {
      BugOutLog(1, kPositionCollectionSource, __LINE__,
                "CustomerPositionCollection::ParseSellQtyLimitChange() '%s' is not a number for %s; kept",
                limit->c_str(), symbol->c_str());
      continue;
    }
    // The limit lives on the symbol's first start line. The item is added if need be, but while it
    // has no start line there is nowhere to store the limit and it is not kept.
    CustomerPositionItem *item = position->GetOrAddItem(*symbol);
    if (StartPositionLine *line = item ? item->FirstStartLine() : nullptr)
      line->sellQuantityLimit = value;
  }
  position->SetStale();
  m_host.RefreshProfitLossWindows(*account, 0);
  return 0;
}

// Takes an account or a prefixed group name; a name that is not found answers false.
bool CustomerPositionCollection::IsExcludingOpenOrders(const std::string &name) const {
  const CustomerPosition *position = FindPosition(name);
  return position && position->Limits().excludesOpenOrders;
}

// --- the local credit check

int CustomerPositionCollection::CheckIndividualCreditLimit(const std::string &account,
                                                           const dov::CreditCheckBatch *proposed,
                                                           std::string &message) {
  // Results: 0 nothing to judge here, 1 within the limits, 2 near a limit, 3 refused. The message
  // has text for 2 and 3 and is empty for 0 and 1.
  message.clear();
  CustomerIndividual *position = FindCustomer(account.c_str());
  if (!position)
    return 0;
  // Works the proposed orders into the figures, so it must run before GetLiquidity is read below.
  position->CalculateLiquidity(proposed);
  const CreditLimits &limits = position->Limits();
  // No gross limit means 0, or a negative limit that the starting gross exactly cancels: -500 with
  // a starting gross of 500 adds up to 0.
  const bool noGross = limits.gross == 0 || limits.gross + std::fabs(position->GetStartingGross()) == 0;
  const bool noNet = limits.net == 0 || limits.net + std::fabs(position->GetNetMoney(2, 0)) == 0;
  if (noGross && noNet && limits.loss == 0) {
    // A group member without limits of its own is left to CheckGroupCreditLimit; an account
    // outside a group is refused.
    if (position->GetGroup())
      return 0;
    BugOutLog(1, kPositionCollectionSource, __LINE__, "No credit limit specified %s.", account.c_str());
    message = "No credit limit specified.";
    return 3;
  }
  const double gross = position->GetLiquidity();
  const double limit = position->GetEffectiveGrossLimit();
  const double share = m_host.GetWarningShare();
  // The finite test is needed because a comparison with NaN is false and would let such a figure
  // through. A gross equal to the limit passes.
  if (!std::isfinite(gross) || gross > limit) {
    BugOutLog(1, kPositionCollectionSource, __LINE__,
              "CustomerPositionCollection::CheckIndividualCreditLimit('%s') Your Gross Money of $%f exceeds your Gross "
              "Limit of $%f",
              account.c_str(), gross, limit);
    message = fmt::sprintf("Gross Money of $%s\r\nGross Limit of $%s\r\nExcess $%s", Money(gross), Money(limit),
                           Money(gross - limit));
    return 3;
  }
  bool warned = false;
  // With a limit of 100000 and a share of 0.9, a gross of 95000 warns. It does not return yet,
  // because the loss test below may still refuse and replace the message.
  if (gross > limit * share) {
    message = fmt::sprintf("Gross Money of $%s\r\nGross Limit of $%s,Please go to Tools->ProgramOptions->Notifications "
                           "to change the setting",
                           Money(gross), Money(limit));
    warned = true;
  }
  const double pl = position->GetTotalProfitLoss();
  // Losses are negative, so worse means smaller: with a loss limit of -10000 a total of -10001 is
  // refused and -10000 is not.
  if (!std::isfinite(pl) || pl < limits.loss) {
    BugOutLog(1, kPositionCollectionSource, __LINE__,
              "CustomerPositionCollection::CheckIndividualCreditLimit('%s') Your Total P/L Losses of $%f exceed your "
              "Loss Limit of $%f",
              account.c_str(), pl, limits.loss);
    message = fmt::sprintf("Total P/L Loss of $%s\r\nLoss Limit of $%s\r\nExcess $%s", Money(pl), Money(limits.loss),
                           Money(pl - limits.loss));
    return 3;
  }
  // With a limit of -10000 and a share of 0.8 the warning starts below -8000. Its text replaces a
  // gross warning made above.
  if (pl < limits.loss * share) {
    message = fmt::sprintf("Total P/L Loss of $%s\r\nLoss Limit of $%s, Please go to "
                           "Tools->ProgramOptions->Notifications to change the setting",
                           Money(pl), Money(limits.loss));
    return 2;
  }
  return warned ? 2 : 1;
}

// The same codes as the individual check, judged on the group's totals; 0 means that the account
// is unknown or in no group.
int CustomerPositionCollection::CheckGroupCreditLimit(const std::string &account, const dov::CreditCheckBatch *proposed,
                                                      std::string &name, std::string &message) {
  message.clear();
  CustomerIndividual *position = FindCustomer(account.c_str());
  CustomerGroup *group = position ? position->GetGroup() : nullptr;
  if (!group)
    return 0;
  const std::string groupName = group->GetName();
  // Sets the name only when there is something to report. For code 1 the caller's name stays,
  // which may already hold the account of an individual warning.
  auto named = [&](int code) {
    if (code != 1)
      name = (kGroupPrefix + groupName).substr(0, 63);
    return code;
  };
  const CreditLimits &limits = group->Limits();
  const bool noGross = limits.gross == 0 || limits.gross + std::fabs(group->GetStartingGross()) == 0;
  const bool noNet = limits.net == 0 || limits.net + std::fabs(group->GetNetMoney(2, 0)) == 0;
  // There is no further level to defer to, so a group without limits is refused, where a member
  // without limits gets 0.
  if (noGross && noNet && limits.loss == 0) {
    BugOutLog(1, kPositionCollectionSource, __LINE__, "No credit limit specified %s.", groupName.c_str());
    message = "No credit limit specified.";
    return named(3);
  }
  group->CalculateLiquidity(proposed);
  const double gross = group->GetLiquidity();
  const double limit = group->GetEffectiveGrossLimit();
  const double share = m_host.GetWarningShare();
  if (!std::isfinite(gross) || gross > limit) {
    BugOutLog(1, kPositionCollectionSource, __LINE__,
              "CustomerPositionCollection::CheckGroupCreditLimit('%s') Your Gross Money of $%f exceeds your Gross "
              "Limit of $%f",
              groupName.c_str(), gross, limit);
    message = fmt::sprintf("Gross Money of $%s\r\nGross Limit of $%s\r\nExcess $%s", Money(gross), Money(limit),
                           Money(gross - limit));
    return named(3);
  }
  // Remembered, not returned, so that a loss beyond the limit still outranks a gross warning.
  bool warned = false;
  if (gross > limit * share) {
    message = fmt::sprintf("Gross Money of $%s\r\nGross Limit of $%s, Please go to "
                           "Tools->ProgramOptions->Notifications to change the setting",
                           Money(gross), Money(limit));
    warned = true;
  }
  const double pl = group->GetTotalProfitLoss();
  if (!std::isfinite(pl) || pl < limits.loss) {
    BugOutLog(1, kPositionCollectionSource, __LINE__,
              "CustomerPositionCollection::CheckGroupCreditLimit('%s') Your Total P/L Losses of $%f exceed your Loss "
              "Limit of $%f",
              groupName.c_str(), pl, limits.loss);
    message = fmt::sprintf("Total P/L Loss of $%s\r\nLoss Limit of $%s\r\nExcess $%s", Money(pl), Money(limits.loss),
                           Money(pl - limits.loss));
    return named(3);
  }
  if (pl < limits.loss * share) {
    message = fmt::sprintf("Total P/L Loss of $%s\r\nLoss Limit of $%s,Please go to "
                           "Tools->ProgramOptions->Notifications to change the setting",
                           Money(pl), Money(limits.loss));
    return named(2);
  }
  return named(warned ? 2 : 1);
}

// Joins the account's and the group's verdicts into one code, with the name and message of the one
// that decided it. A null account gives 0 with both texts empty.
int CustomerPositionCollection::CheckCreditLimit(const char *account, const dov::CreditCheckBatch *proposed,
                                                 std::string &name, std::string &message, bool quiet) {
  name.clear();
  message.clear();
  if (!account)
    return 0;
  try {
    bool zeroPrice = false;
    if (proposed) {
      for (const auto &[symbol, order] : proposed->BySymbol())
        zeroPrice = zeroPrice || order.m_price == 0 || !std::isfinite(order.m_price);
    }
    // Files an unknown account first, so that the individual check finds a position to judge.
    GetOrAddIndividual(account);
    int result = CheckIndividualCreditLimit(account, proposed, message);
    if (result == 2 || result == 3)
      name = account;
    // A refusal of the account itself is final and the group is not asked. Otherwise a group's
    // verdict takes over, and its text replaces the account's only when it warns or refuses.
    if (result != 3) {
      std::string groupMessage;
      const int own = result;
      const int group = CheckGroupCreditLimit(account, proposed, name, groupMessage);
      if (group != 0) {
        result = group;
        if (group != 1)
          message = groupMessage;
      }
      // Keeps the account's warning when the group is fine: own 2 and group 1 made the result 1
      // above, and this restores 2, with the account's name and message still in place.
      if ((own == 2 || group == 2) && result != 3)
        result = 2;
    }
    // A proposed order without a usable price overrides both verdicts. It comes last so that
    // neither check can replace its code, name or text.
    if (zeroPrice) {
      result = 3;
      message = "Cannot obtain market price - please enter a limit order";
      name = account;
    }
    // Quiet holds back the notice and its log line only; the result, name and message are the
    // same.
    if (!quiet && (result == 2 || result == 3)) {
      dov::NoticeMessage notice;
      notice.SetAttribute("Tr", m_host.GetTraderId());
      notice.SetAttribute("Br", m_host.GetUserBranch());
      notice.SetAttribute("Cust", account);
      notice.SetAttribute("CustGrp", name == account ? std::string("N/A") : name);
      // The order's details are sent only when there is exactly one. Several orders, or a check
      // without proposed orders, are sent as "MULTI ORDER".
      if (proposed && proposed->size() == 1) {
        const dov::CreditCheckOrder &order = proposed->BySymbol().begin()->second;
        notice.SetAttribute("Sd", order.GetSide());
        notice.SetAttribute("Sym", order.GetSymbol());
        notice.SetAttribute("Prc", dov::FormatPriceText(order.m_price));
        notice.SetAttribute("Qty", fmt::sprintf("%d", order.m_quantity));
      } else {
        notice.SetAttribute("Sym", "MULTI ORDER");
      }
      notice.SetAttribute("NoticeText",
                          fmt::sprintf("QEL Credit Error - %s %s",
                                       result == 3 ? "Credit Limit Exceeded - " : "Credit Limit Warning - ", message));
      notice.SetErrLvl(result == 3 ? 4 : 2);
      BugOutLog(1, kPositionCollectionSource, __LINE__, "CustomerPositionCollection::CheckCreditLimit() %s",
                notice.Format().c_str());
      m_host.SendNotice(notice);
    }
    return result;
  } catch (...) {
    BugOutLog(1, kPositionCollectionSource, __LINE__,
              "CustomerPositionCollection::CheckCreditLimit('%s') !!!Catch In CheckCreditLimit()!!! Customer: %s",
              account, account);
    return 0;
  }
}

// Decides whether a trade builds a position or reduces one. The helpers read side[0], so the test
// for an empty side must stay ahead of them.
bool CustomerPositionCollection::IsEstablishingTrade(std::string name, std::string side, int64_t quantity,
                                                     std::string symbol) {
  if (name.empty() || side.empty() || symbol.empty())
    return false;
  if (HasGroupPrefix(name))
    return IsEstablishingGroupTrade(name.substr(8), side, quantity, symbol);
  return IsEstablishingIndividualTrade(name, side, quantity, symbol);
}

bool CustomerPositionCollection::IsEstablishingIndividualTrade(const std::string &account, const std::string &side,
                                                               int64_t quantity, const std::string &symbol) {
  CustomerIndividual *position = FindCustomer(account.c_str());
  CustomerPositionItem *item = position ? position->FindItem(symbol) : nullptr;
  const int64_t q = side[0] == 'S' ? -quantity : quantity;
  // Stays true when the account or the symbol is unknown: with nothing held, a trade can only
  // build.
  bool establishing = true;
  if (item) {
    const int64_t held = item->GetTodayNetQuantity() + item->GetStartQuantity();
    // A buy builds when the account is long already or ends long: from -100, buying 100 ends at 0
    // and liquidates, buying 150 ends at 50 and establishes. A sell mirrors this: from 300,
    // selling 400 ends at -100 and establishes.
    if (side[0] == 'B')
      establishing = held > 0 || held + q > 0;
    else if (side[0] == 'S')
      establishing = held < 0 || held + q < 0;
    else
      establishing = std::llabs(held + q) > std::llabs(held);
  }
  BugOutLog(1, kPositionCollectionSource, __LINE__,
            establishing
                ? "CustomerPositionCollection::IsEstablishingIndividualTrade(%s) '%s %ld %s' is an ESTABLISHING trade."
                : "CustomerPositionCollection::IsEstablishingIndividualTrade(%s) '%s %ld %s' is a LIQUIDATING trade.",
            account.c_str(), side.c_str(), static_cast<long>(q), symbol.c_str());
  return establishing;
}

bool CustomerPositionCollection::IsEstablishingGroupTrade(const std::string &groupName, const std::string &side,
                                                          int64_t quantity, const std::string &symbol) {
  CustomerGroup *group = FindGroup(groupName);
  const int64_t q = side[0] == 'S' ? -quantity : quantity;
  bool establishing = true;
  if (group) {
    int64_t held = 0;
    // Members are netted before judging, so +100 in one and -100 in another count as nothing held.
    // A member that is unknown or lacks the symbol adds 0.
    for (const std::string &member : group->GetMembers()) {
      CustomerIndividual *position = FindCustomer(member.c_str());
      if (CustomerPositionItem *item = position ? position->FindItem(symbol) : nullptr)
        held += item->GetTodayNetQuantity() + item->GetStartQuantity();
    }
    // A group's trade builds only when the net size grows, whichever side it ends on: from 100,
    // selling 150 ends at -50 and liquidates, selling 250 ends at -150 and establishes. The
    // individual rule would call both sells establishing.
    establishing = std::llabs(q + held) > std::llabs(held);
  }
  BugOutLog(1, kPositionCollectionSource, __LINE__,
            establishing
                ? "CustomerPositionCollection::IsEstablishingGroupTrade(%s) '%s %ld %s' is an ESTABLISHING trade."
                : "CustomerPositionCollection::IsEstablishingGroupTrade(%s) '%s %ld %s' is a LIQUIDATING trade.",
            groupName.c_str(), side.c_str(), static_cast<long>(q), symbol.c_str());
  return establishing;
}

} // namespace qel
