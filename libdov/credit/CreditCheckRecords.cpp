/*
 * Builds the order records of a batch, fills the results of the checks and sorts result codes into
 * passed, warning and refusal. A batch keeps a copy of each order under its symbol and another
 * under its customer, so both views hold the same number of orders.
 */
#include "libdov/credit/CreditCheckRecords.h"

namespace dov {

// A null extra becomes an empty text, since a std::string must not be built from a null pointer.
CreditCheckOrder::CreditCheckOrder(const std::string &side, int32_t quantity, const std::string &symbol, double price,
                                   const std::string &customer, const char *extra)
    : m_quantity(quantity), m_price(price), m_side(side), m_customer(customer), m_symbol(symbol),
      m_extra(extra ? extra : "") {}

void PrintTo(const CreditCheckOrder &order, std::ostream *os) {
  *os << "{" << order.GetSide() << " " << order.m_quantity << " " << order.GetSymbol() << " @" << order.m_price
      << " for " << order.GetCustomer() << " to " << order.GetExtra() << "}";
}

void CreditCheckBatch::AddOrder(const std::string &side, int32_t quantity, const std::string &symbol, double price,
                                const std::string &customer, const char *extra) {
  CreditCheckOrder order(side, quantity, symbol, price, customer, extra);
  m_bySymbol.emplace(symbol, order);
  m_byCustomer.emplace(customer, order);
}

void CreditCheckBatch::AddGroupOrder(const std::string &side, int32_t quantity, const std::string &symbol, double price,
                                     const std::string &customer, const std::string &route,
                                     const std::string &priceText) {
  AddOrder(side, quantity, symbol, price, customer);
  // The route goes only into the group line; the order's own extra stays empty. Orders added by
  // AddOrder get no line, so line positions match the orders only in a batch filled through here
  // alone.
  m_groupLines.push_back(GroupLine{customer, route, priceText});
}

void CreditCheckResult::Start(const std::string &accountText, const std::string &symbolText) {
  value = 0;
  limit = 0;
  account = accountText;
  symbol = symbolText;
}

void PrintTo(const CreditCheckResult &result, std::ostream *os) {
  *os << "{value " << result.value << ", limit " << result.limit << ", " << result.symbol << ", " << result.account
      << ", '" << result.reason << "', '" << result.detail << "'}";
}

// A code of 0 is a failure too, so a code left at zero does not read as passed.
bool IsCreditCheckFailure(int code) { return code != 1 && code != -1 && code != -2; }

bool IsCreditCheckNotPassed(int code) { return code != 1; }

// The first range takes in the warnings -1 and -2. Codes between the ranges are listed one by one:
// -23 has a limit, -24 does not.
bool CreditCheckCodeHasLimit(int code) {
  if (code >= -9 && code <= -1)
    return true;
  if (code >= -30 && code <= -25)
    return true;
  if (code >= -40 && code <= -37)
    return true;
  switch (code) {
  case -15:
  case -16:
  case -18:
  case -19:
  case -23:
  case -34:
    return true;
  default:
    return false;
  }
}

} // namespace dov
