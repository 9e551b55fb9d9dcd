#include "app/tools/baskets/IndexPosition.h"

#include <cmath>
#include <ostream>

#include "app/foundation/TextUtil.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"

namespace qel {

namespace {

constexpr std::string_view kIndexPositionGroupPrefix = "GROUP-";
constexpr size_t kIndexPositionTokenLength = 31;

// Where the text holds `token` followed by a blank as a whole token (at its
// start or after a blank), from `from` on; npos for nowhere.
size_t IndexPositionFindToken(const std::string &text, const std::string &token, size_t from = 0) {
  const std::string needle = token + " ";
  for (size_t at = text.find(needle, from); at != std::string::npos; at = text.find(needle, at + 1))
    if (at == 0 || text[at - 1] == ' ')
      return at;
  return std::string::npos;
}

bool IndexPositionBuys(char side) { return side == 'B' || side == '-'; }

} // namespace

void PrintTo(const CustomerListParse &parse, std::ostream *os) {
  *os << "{text \"" << parse.text << "\", customers";
  for (const std::string &customer : parse.customers)
    *os << " " << customer;
  *os << "}";
}

void PrintTo(const IndexSummaryRow &row, std::ostream *os) {
  *os << "{" << row.key << " " << row.underlying << " equity " << row.equity << " basket " << row.basket << " total "
      << row.totalDelta << " P/L " << row.profitLoss << "}";
}

CustomerListParse ParseCustomerList(std::string_view text, const CustomerGroupMembers &members) {
  CustomerListParse parse;
  // The walk reads the list as it was given; groups change only the text.
  const std::string walked = TrimmedCopy(std::string(text)) + " ";
  parse.text = walked;
  for (size_t start = 0; start < walked.size();) {
    const size_t end = walked.find(' ', start);
    std::string token = walked.substr(start, end - start);
    if (token.empty())
      break;
    start = end + 1;
    token.resize(std::min(token.size(), kIndexPositionTokenLength));
    if (token.compare(0, kIndexPositionGroupPrefix.size(), kIndexPositionGroupPrefix) != 0) {
      parse.customers.insert(token);
      continue;
    }
    // Only whole tokens leave: an account that merely ends with the group's
    // text stays as it is.
    for (size_t at = IndexPositionFindToken(parse.text, token); at != std::string::npos;
         at = IndexPositionFindToken(parse.text, token, at))
      parse.text.erase(at, token.size() + 1);
    const std::optional<std::vector<std::string>> accounts =
        members ? members(token.substr(kIndexPositionGroupPrefix.size())) : std::nullopt;
    if (!accounts)
      continue;
    for (const std::string &account : *accounts) {
      if (account.empty() || IndexPositionFindToken(parse.text, account) != std::string::npos)
        continue;
      parse.customers.insert(account);
      parse.text += account + " ";
    }
  }
  // Only blanks go from the ends: the walk split at blanks, so a token that
  // ends in a line end keeps it. Trimming it would leave a token the walk
  // never read (a "GROUP-" text cut from a longer token, not expanded).
  const size_t first = parse.text.find_first_not_of(' ');
  parse.text = first == std::string::npos ? std::string()
                                          : parse.text.substr(first, parse.text.find_last_not_of(' ') - first + 1);
  return parse;
}

double IndexDecompositionUnit(const BasketTemplate &basketTemplate) {
  double unit = 0;
  switch (basketTemplate.m_weighting) {
  case kCapWeighted:
  case kEqualDollarWeighted:
    unit = basketTemplate.m_delta;
    break;
  case kPriceWeighted:
    unit = basketTemplate.m_baseShares;
    break;
  default:
    break;
  }
  return unit == 0 || !std::isfinite(unit) ? 1 : unit;
}

IndexPositionFigures CalculateIndexPosition(const IndexPositionInput &input, bool decompose,
                                            const IndexTemplateLookup &templates) {
  IndexPositionFigures figures;
  for (const auto &[account, holdings] : input.holdings) {
    for (const IndexPositionHolding &holding : holdings) {
      if (!holding.hasSecurity)
        continue;
      const std::shared_ptr<const BasketTemplate> etf = templates ? templates(holding.symbol) : nullptr;
      if (!etf) {
        figures.positions[holding.symbol] += holding.shares;
        continue;
      }
      figures.etfs[holding.symbol] += holding.shares;
      if (!decompose) {
        figures.positions[holding.symbol] += holding.shares;
        continue;
      }
      const double units = holding.shares / IndexDecompositionUnit(*etf);
      for (const BasketTemplateItem &line : etf->m_items) {
        figures.positions[line.symbol] += units * line.quantity;
        figures.components[line.symbol] += units * line.quantity;
      }
    }
  }

  const auto summaryRow = [&figures](const std::string &underlying) -> IndexSummaryRow & {
    IndexSummaryRow &row = figures.summary[underlying];
    row.key = underlying;
    row.underlying = underlying;
    return row;
  };
  for (const IndexPositionBasket &basket : input.baskets) {
    if (basket.customer.empty() || basket.underlying.empty() || !input.customers.count(basket.customer))
      continue;
    IndexSummaryRow &row = summaryRow(basket.underlying);
    const double sign = IndexPositionBuys(basket.side) ? 1 : -1;
    const double delta = basket.shares * basket.delta * basket.percentDone / 100 * sign;
    row.basket += delta;
    row.totalDelta += delta;
    row.profitLoss += basket.profitLoss;
  }
  for (const auto &[symbol, shares] : figures.etfs)
    if (!figures.summary.count(symbol))
      summaryRow(symbol);

  for (auto &[key, row] : figures.summary) {
    for (const auto &[account, holdings] : input.holdings) {
      for (const IndexPositionHolding &holding : holdings) {
        if (holding.symbol != row.underlying)
          continue;
        row.equity += holding.shares;
        row.totalDelta += holding.shares;
        row.profitLoss += holding.profitLoss;
      }
    }
  }
  return figures;
}

IndexPositionInput GatherIndexPositionInput(CustomerPositionCollection &positions,
                                            const std::set<std::string> &customers,
                                            const std::function<bool(const std::string &)> &isMyCustomer,
                                            BasketCollection *baskets) {
  IndexPositionInput input;
  input.customers = customers;
  SecurityFactsSource *facts = positions.Host().GetSecurityFacts();
  for (const std::string &account : customers) {
    if (!isMyCustomer || !isMyCustomer(account))
      continue;
    CustomerIndividual *customer = positions.FindCustomer(account.c_str());
    if (!customer)
      continue;
    customer->CalculateLiquidity(nullptr);
    std::vector<IndexPositionHolding> &holdings = input.holdings[account];
    for (const auto &[symbol, item] : customer->Items()) {
      if (!item)
        continue;
      // Each read brings the stale totals up to date first.
      IndexPositionHolding holding{.symbol = symbol,
                                   .shares = static_cast<double>(item->GetStartQuantity()) +
                                             static_cast<double>(item->GetTodayNetQuantity()),
                                   .profitLoss = item->GetProfitLoss(1, 3, 0),
                                   .hasSecurity = false};
      // An item keeps the security it was first given; one made before the
      // quotes were there has none yet, and gets it here.
      holding.hasSecurity = facts && facts->FindOrAdd(symbol, account.c_str(), 0).has_value();
      holdings.push_back(std::move(holding));
    }
  }
  if (!baskets)
    return input;
  for (const auto &[key, basket] : baskets->Baskets()) {
    // A basket made only to show a template's figures holds no position.
    if (!basket || basket->IsAnalysisOnly() || basket->IsPreview())
      continue;
    // A basket no window shows keeps the totals of its last change.
    basket->Recalculate();
    double profitLoss = 0;
    for (size_t i = 0; i < basket->GetItemCount(); ++i)
      if (const BasketItem *line = basket->GetItem(i))
        profitLoss += line->GetFigures().executedPL;
    input.baskets.push_back({.customer = basket->GetCustomer(),
                             .underlying = basket->GetUnderlying(),
                             .side = basket->GetSideCode(),
                             .shares = basket->GetShares(),
                             .delta = basket->GetDelta(),
                             .percentDone = basket->GetPercentDone(),
                             .profitLoss = profitLoss});
  }
  return input;
}

} // namespace qel
